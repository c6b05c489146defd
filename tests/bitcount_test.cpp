// Bit counts and Hamming distances: the stated values, every length class
// of the NEON string loop (256-byte blocks, 8-byte chunks, single bytes) at
// odd offsets against std::popcount, the fixed-size and four-vector forms,
// the shared Tamsa slots, and OpenCV's Hamming norm.
#include "common/norlakRemoteApi.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t popcount(const uint8_t* p, size_t n)
{
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += std::popcount(p[i]);
    return s;
}

uint32_t differing(const uint8_t* a, const uint8_t* b, size_t n)
{
    uint32_t s = 0;
    // The XOR is promoted to int and std::popcount takes unsigned types only, so the result is
    // cast back to a byte before counting.
    for (size_t i = 0; i < n; ++i) s += std::popcount(uint8_t(a[i] ^ b[i]));
    return s;
}

Bytes randomBytes(size_t n, uint32_t seed)
{
    Lcg rng(seed);
    Bytes b(n);
    for (auto& v : b) v = uint8_t(rng.next());
    return b;
}

} // namespace

TEST(BitCount, StatedValues)
{
    const Bytes ff(256, 0xFF), ones(300, 0x01), zeros257(257, 0x00), ff257(257, 0xFF);
    // 13 words: one 8-word step, one 4-word step, one single word.
    std::vector<uint32_t> words(13, 0x80000001u);
    // Each word 0x80000001 has bits 31 and 0 set, so 13 words give 26. The 257-byte strings put
    // one byte after a full 256-byte block: 257 * 8 = 2056 differing bits.
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkBitCountu8(ff.data(), 0), 0u);
        EXPECT_EQ(nrkBitCountu8(ff.data(), 256), 2048u);
        EXPECT_EQ(nrkBitCountu8(ones.data(), 300), 300u);
        EXPECT_EQ(nrkHammingDistanceu8(ff257.data(), ff257.data(), 257), 0u);
        EXPECT_EQ(nrkHammingDistanceu8(zeros257.data(), ff257.data(), 257), 2056u);
        EXPECT_EQ(nrkBitCountu32(words.data(), 13), 26u);
    });
}

// B equal to A, C its complement, D one bit away, E different in the last
// byte only.
TEST(BitCount, HammingOneAgainstFourStatedCase)
{
    for (size_t n : {32u, 64u}) {
        // Sized for the longer form; with n = 32 the first half is used. The alignment serves the
        // a4 calls below.
        alignas(16) uint8_t A[64], B[64], C[64], D[64], E[64];
        const Bytes a = randomBytes(n, 3);
        std::memcpy(A, a.data(), n);
        std::memcpy(B, A, n);
        std::memcpy(D, A, n);
        std::memcpy(E, A, n);
        for (size_t i = 0; i < n; ++i) C[i] = uint8_t(~A[i]);
        // XOR with a one-bit value flips one bit whatever random byte is there, so the distance is
        // 1 on any data.
        D[n / 2] ^= 0x10;
        // The change sits in the last byte, so a form that stopped short would report 0 instead of
        // 4.
        E[n - 1] ^= 0xA5;
        forEachBinding([&](Binding) {
            // Preset to 9, which is none of the expected results (0, 8 * n, 1, 4), so a slot left
            // unwritten shows up.
            uint32_t d[4] = {9, 9, 9, 9};
            if (n == 32) {
                nrkHammingDistance32x4u8a4(A, B, C, D, E, d);
            } else {
                nrkHammingDistance64x4u8(A, B, C, D, E, d);
            }
            EXPECT_EQ(d[0], 0u);
            EXPECT_EQ(d[1], 8 * n);
            EXPECT_EQ(d[2], 1u);
            EXPECT_EQ(d[3], 4u); // 0xA5 has four bits set
            if (n == 64) {
                uint32_t e[4] = {};
                nrkHammingDistance64x4u8a4(A, B, C, D, E, e);
                EXPECT_EQ(std::vector<uint32_t>(e, e + 4), std::vector<uint32_t>(d, d + 4));
            }
        });
    }
}

// Lengths around every boundary of the NEON loop, at offsets 0 to 3 from an
// aligned start, each string ending where its heap block ends.
TEST(BitCount, StringsOfEveryLengthClass)
{
    // 263 is a block plus seven single bytes, 264 a block plus one 8-byte chunk, and 2057 is eight
    // blocks, one chunk and one byte.
    const size_t lengths[] = {1, 7, 8, 9, 15, 16, 17, 63, 64, 248, 255, 256, 257, 263, 264, 511, 512, 513, 1000, 2057};
    uint32_t seed = 1;
    for (size_t len : lengths)
        for (size_t offset : {0u, 1u, 3u}) {
            // a is initialised before b, so the seeds are taken in order: 1 and 2 on the first
            // pass, then 3 and 4.
            const Bytes a = randomBytes(offset + len, seed++), b = randomBytes(offset + len, seed++);
            const uint8_t* pa = a.data() + offset;
            const uint8_t* pb = b.data() + offset;
            const uint32_t count = popcount(pa, len), diff = differing(pa, pb, len);
            forEachBinding([&](Binding) {
                EXPECT_EQ(nrkBitCountu8(pa, uint32_t(len)), count) << len << "+" << offset;
                EXPECT_EQ(nrkHammingDistanceu8(pa, pb, uint32_t(len)), diff) << len << "+" << offset;
            });
            // The word form counts len / 4 words, so it needs whole words. Copying into a uint32_t
            // vector gives aligned storage, and byte order does not change the number of set bits,
            // so the byte reference serves again: 1000 bytes become 250 words.
            if (offset == 0 && len % 4 == 0) {
                std::vector<uint32_t> words(len / 4);
                std::memcpy(words.data(), pa, len);
                forEachBinding([&](Binding) { EXPECT_EQ(nrkBitCountu32(words.data(), uint32_t(len / 4)), count) << len; });
            }
        }

    // All bits set in long strings: the 8-bit lanes of a 256-byte block and
    // of the 31 trailing chunks reach their largest sums.
    const Bytes full(256 * 3 + 31 * 8 + 7, 0xFF);
    // 768 + 248 + 7 = 1023 bytes, so 8184 bits. At most 31 chunks can follow the blocks, as 32
    // would make another block.
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkBitCountu8(full.data(), uint32_t(full.size())), 8 * full.size());
        EXPECT_EQ(nrkHammingDistanceu8(full.data(), Bytes(full.size(), 0).data(), uint32_t(full.size())),
                  8 * full.size());
    });
}

TEST(BitCount, FixedSizeFormsAtAnyAlignment)
{
    for (size_t offset : {0u, 1u, 5u}) {
        std::vector<Bytes> v;
        for (uint32_t s = 0; s < 5; ++s) v.push_back(randomBytes(offset + 64, 40 + s));
        const uint8_t* p[5];
        // The pointers are taken once v is complete and v does not change afterwards, so they stay
        // valid. p[0] is the common first operand of the distances, p[1] to p[4] the four vectors
        // compared with it.
        for (int k = 0; k < 5; ++k) p[k] = v[k].data() + offset;
        forEachBinding([&](Binding) {
            EXPECT_EQ(nrkBitCount32x1u8(p[0]), popcount(p[0], 32));
            EXPECT_EQ(nrkBitCount64x1u8(p[0]), popcount(p[0], 64));
            EXPECT_EQ(nrkHammingDistance32x1u8(p[0], p[1]), differing(p[0], p[1], 32));
            EXPECT_EQ(nrkHammingDistance64x1u8(p[0], p[1]), differing(p[0], p[1], 64));
            if (offset == 0) {
                EXPECT_EQ(nrkHammingDistance32x1u8a4(p[0], p[1]), differing(p[0], p[1], 32));
                EXPECT_EQ(nrkHammingDistance64x1u8a4(p[0], p[1]), differing(p[0], p[1], 64));
            }
            for (size_t n : {32u, 64u}) {
                uint32_t c[4] = {}, d[4] = {};
                (n == 32 ? nrkBitCount32x4u8 : nrkBitCount64x4u8)(p[0], p[1], p[2], p[3], c);
                (n == 32 ? nrkHammingDistance32x4u8a4 : nrkHammingDistance64x4u8)(p[0], p[1], p[2], p[3], p[4], d);
                // c[k] belongs to p[k], but d[k] compares p[0] with p[k + 1], hence the shifted
                // index in the second check.
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(c[k], popcount(p[k], n)) << n << " count " << k;
                    EXPECT_EQ(d[k], differing(p[0], p[k + 1], n)) << n << " distance " << k;
                }
            }
        });
    }
    // Every bit set: the four-vector reductions reach 256 and 512 per vector.
    const Bytes ff(64, 0xFF), zero(64, 0);
    // 256 and 512 do not fit in 8 bits, so a reduction kept in byte lanes would wrap. The one
    // differing result in second place also shows that the results come back in argument order.
    forEachBinding([&](Binding) {
        uint32_t c[4] = {}, d[4] = {};
        nrkBitCount64x4u8(ff.data(), zero.data(), ff.data(), ff.data(), c);
        EXPECT_EQ(std::vector<uint32_t>(c, c + 4), (std::vector<uint32_t>{512, 0, 512, 512}));
        nrkHammingDistance32x4u8a4(ff.data(), zero.data(), ff.data(), zero.data(), zero.data(), d);
        EXPECT_EQ(std::vector<uint32_t>(d, d + 4), (std::vector<uint32_t>{256, 0, 256, 256}));
    });
}

// The aligned and unaligned 32-byte distances share one NEON function.
TEST(BitCount, ThirtyTwoByteDistancesShareTheirTamsaFunction)
{
    // NEON is bound first because that fills the Tamsa slots read below.
    bind(Binding::Neon);
    EXPECT_EQ(nrkFuncTable.nrkHammingDistance32x1u8_[NRK_IMPL_Tamsa],
              nrkFuncTable.nrkHammingDistance32x1u8a4_[NRK_IMPL_Tamsa]);
    // Rules out that the two slots match merely because both hold a C function.
    EXPECT_NE(nrkFuncTable.nrkHammingDistance32x1u8_[NRK_IMPL_Tamsa],
              nrkFuncTable.nrkHammingDistance32x1u8_[NRK_IMPL_C]);
    bind(Binding::C);
}

#if NORLAK_HAVE_OPENCV
TEST(BitCountOpenCV, HammingNorm)
{
    for (size_t len : {5u, 32u, 64u, 300u, 4099u}) {
        const Bytes a = randomBytes(len, uint32_t(len)), b = randomBytes(len, uint32_t(len) + 1);
        // cv::Mat wraps the vector's memory without copying it, so a and b must outlive the views.
        // The const_cast satisfies its void* parameter; norm only reads.
        const cv::Mat ma(1, int(len), CV_8U, const_cast<uint8_t*>(a.data()));
        const cv::Mat mb(1, int(len), CV_8U, const_cast<uint8_t*>(b.data()));
        // cv::norm returns a double; at most 4099 * 8 = 32792 bits are counted, which a double
        // holds exactly, so the cast loses nothing.
        const auto count = uint32_t(cv::norm(ma, cv::NORM_HAMMING));
        const auto diff = uint32_t(cv::norm(ma, mb, cv::NORM_HAMMING));
        forEachBinding([&](Binding) {
            EXPECT_EQ(nrkBitCountu8(a.data(), uint32_t(len)), count);
            EXPECT_EQ(nrkHammingDistanceu8(a.data(), b.data(), uint32_t(len)), diff);
            if (len == 32) {
                EXPECT_EQ(nrkHammingDistance32x1u8(a.data(), b.data()), diff);
            }
            if (len == 64) {
                EXPECT_EQ(nrkHammingDistance64x1u8(a.data(), b.data()), diff);
            }
        });
    }
}
#endif
