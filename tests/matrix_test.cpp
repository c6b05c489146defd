// Matrix products and block dot products: the float summation order on
// values where it decides the result, hand-computed integer fixtures, the
// wrap of the int8 product and the largest u8 block, C against NEON and
// against exact or order-following references on awkward sizes and strides,
// the scratch block (not obtained, too large for the service, always
// released), and OpenCV's gemm as a peer.
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

constexpr float kBig = 1e8f; // unit in the last place: 8

// A matrix of T in a guarded plane whose rows are `pad` bytes longer than
// the row (pad a multiple of 4: typed rows stay aligned).
template <class T>
struct Matrix {
    Plane plane;
    uint32_t cols;

    Matrix(uint32_t rows, uint32_t c, uint32_t pad, uint32_t seed, Plane::Kind kind = Plane::kDestination)
        : plane(size_t{c} * sizeof(T), rows, Layout{pad, 0, "matrix"}, seed, kind), cols(c)
    {
    }
    T* row(size_t r) { return reinterpret_cast<T*>(plane.row(r)); }
    const T* row(size_t r) const { return reinterpret_cast<const T*>(plane.row(r)); }
    T at(size_t r, size_t c) const { return row(r)[c]; }
    uint32_t stride() const { return plane.stride(); }
    const T* data() const { return row(0); }
    T* data() { return row(0); }
};

// Small floats of varied magnitude (exponents across 2^-6 .. 2^10), so that
// the order of additions shows in the low bits.
float valueAt(uint32_t i)
{
    const int32_t m = static_cast<int32_t>((i * 2654435761u) >> 20) % 2001 - 1000;
    return static_cast<float>(m) / 64.0f * static_cast<float>(1 + (i % 3) * 97);
}

template <class T>
void fill(Matrix<T>& m, uint32_t seed)
{
    for (size_t r = 0; r < m.plane.rows(); ++r)
        for (uint32_t c = 0; c < m.cols; ++c) {
            const uint32_t i = seed * 7919 + static_cast<uint32_t>(r) * 131 + c;
            if constexpr (std::is_floating_point_v<T>)
                m.row(r)[c] = valueAt(i);
            else
                m.row(r)[c] = static_cast<T>((i * 2654435761u) >> 24);
        }
}

// The stated order for one output of a product with n terms p(k):
// grouped (columns in a group of four) or sequential (the others).
float groupedOrder(const std::vector<float>& p)
{
    const size_t n = p.size(), q4 = n / 4 * 4;
    float lane[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < q4; ++k) lane[k % 4] = lane[k % 4] + p[k];
    float s = (lane[0] + lane[1]) + (lane[2] + lane[3]);
    if (n % 4 >= 2) s = s + (p[q4] + p[q4 + 1]);
    if (n % 2) s = s + p[n - 1];
    return s;
}

float sequentialOrder(const std::vector<float>& p)
{
    float s = 0;
    for (float v : p) s = s + v;
    return s;
}

// Scratch service that fails, or counts what it hands out and takes back.
struct ScratchStub {
    static inline bool fail = false;
    static inline int obtained = 0, released = 0, requests = 0;
    pfnnrkGetScratchBufferAligned savedGet = nrkGetScratchBufferAligned_;
    pfnnrkReleaseScratchBuffer savedRelease = nrkReleaseScratchBuffer_;

    explicit ScratchStub(bool failing)
    {
        fail = failing;
        obtained = released = requests = 0;
        nrkGetScratchBufferAligned_ = [](uint32_t bytes, uint32_t alignment) -> void* {
            ++requests;
            if (fail) return nullptr;
            void* p = nullptr;
            if (posix_memalign(&p, alignment < 16 ? 16 : alignment, bytes ? bytes : 1) != 0) return nullptr;
            ++obtained;
            return p;
        };
        nrkReleaseScratchBuffer_ = [](void* p) {
            if (p) ++released;
            std::free(p);
        };
    }
    ~ScratchStub()
    {
        nrkGetScratchBufferAligned_ = savedGet;
        nrkReleaseScratchBuffer_ = savedRelease;
    }
};

} // namespace

// ---- The float order ------------------------------------------------------------

// One row of n terms against n x 5 ones: columns 0-3 form a group of four,
// column 4 is summed in order. The values cancel so that the order decides:
// 1e8 + 1 rounds to 1e8.
TEST(MatrixOrder, GroupedAndRemainingColumnsFollowTheirOrders)
{
    const float B = kBig;
    struct Case {
        std::vector<float> p;
        float grouped, sequential;
    };
    const Case cases[] = {
        {{1, B, -B, 1, 1}, 1, 2},          // (L0+L1)+(L2+L3) = 0, + p4
        {{B, 1, -B, 1, 1, 1}, 2, 3},       // + (p4 + p5)
        {{1, B, -B, 1, 1, 1, 1}, 3, 4},    // + (p4 + p5), + p6
        {{-B, 0, 0, 0, B, 1}, 0, 1},       // s + (p4 + p5), not (s + p4) + p5
        {{1, 2, 3}, 6, 6},                 // no group: (0 + (p0 + p1)) + p2
        {{5}, 5, 5},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            const uint32_t n = static_cast<uint32_t>(c.p.size());
            SCOPED_TRACE("n = " + std::to_string(n));
            EXPECT_EQ(groupedOrder(c.p), c.grouped);
            EXPECT_EQ(sequentialOrder(c.p), c.sequential);
            const std::vector<float> ones(n * 5, 1.0f);
            float dst[5], dst2[5];
            nrkMatrixMultiplyf32(c.p.data(), n, 1, 0, ones.data(), 5, 0, dst, 0);
            ASSERT_EQ(nrkMatrixMultiplyf32_v2(c.p.data(), n, 1, 0, ones.data(), 5, 0, dst2, 0), NORLAK_SUCCESS);
            for (int j = 0; j < 4; ++j) EXPECT_EQ(dst[j], c.grouped) << "column " << j;
            EXPECT_EQ(dst[4], c.sequential);
            EXPECT_EQ(std::memcmp(dst, dst2, sizeof dst), 0);
        }
    });
}

// Lane sums run over all rows of the block, the columns past the last four
// go to a separate sum, and the result is ((L2 + L3) + (L0 + L1)) + t.
TEST(MatrixOrder, FloatBlockKeepsLanesAcrossRowsAndTheTailApart)
{
    const float B = kBig;
    forEachBinding([&](Binding) {
        // L0 = B + 3 -> B, L1 = L2 = L3 = 3: (3 + 3) + (B + 3) -> B + 8;
        // t = 3 + 3: B + 14 -> B + 16. In row order it would stay B.
        const float a[2][5] = {{B, 0, 0, 0, 3}, {3, 3, 3, 3, 3}};
        const float ones[2][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
        EXPECT_EQ(nrkBlockDotProductf32(&a[0][0], 5, 2, 0, &ones[0][0], 0), 100000016.0f);
        // Narrower than four: t alone, in row order: 1 + B -> B, + 3 -> B,
        // - B, + 3, + 3.
        const float n[2][3] = {{1, B, 3}, {-B, 3, 3}};
        EXPECT_EQ(nrkBlockDotProductf32(&n[0][0], 3, 2, 0, &ones[0][0], 0), 6.0f);
    });
}

// ---- Integer values ---------------------------------------------------------------

TEST(MatrixFixture, Int8ProductOfTwoByThreeAndThreeByTwo)
{
    const int8_t a[6] = {1, -2, 3, -4, 5, -6};
    const int8_t b[6] = {7, -8, 9, 10, -11, 12};
    forEachBinding([&](Binding) {
        int32_t d[2][3] = {{0, 0, 99}, {0, 0, 99}}; // a padded destination row
        nrkMatrixMultiplys8s32(a, 3, 2, 0, b, 2, 0, &d[0][0], 12);
        EXPECT_EQ(d[0][0], -44);
        EXPECT_EQ(d[0][1], 8);
        EXPECT_EQ(d[1][0], 83);
        EXPECT_EQ(d[1][1], 10);
        EXPECT_EQ(d[0][2], 99);
        EXPECT_EQ(d[1][2], 99);
    });
}

// Float strides count whole elements: 11, 9 and 10 bytes are rows of two
// floats, so these 2x2 matrices are packed.
TEST(MatrixFixture, FloatStridesStepRowsByWholeElements)
{
    const float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    forEachBinding([&](Binding) {
        float d[4] = {};
        nrkMatrixMultiplyf32(a, 2, 2, 11, b, 2, 9, d, 10);
        EXPECT_EQ(std::vector<float>(d, d + 4), (std::vector<float>{19, 22, 43, 50}));
        EXPECT_EQ(nrkBlockDotProductf32(a, 2, 2, 11, b, 9), 70.0f);
    });
}

// At the widest src1 (131072) the sums reach both ends of their range:
// 131072 products of 16384 sum to 2^31, the one sum past int32, which is
// saturated (it used to wrap to -2^31); every other sum is exact. Column j
// of src2 holds the value bj in every row, src1 the value a.
TEST(MatrixFixture, Int8SumsAtTheWidestRowAreExactOrSaturated)
{
    const uint32_t n = 131072;
    struct Case {
        int a;
        int b[5];
        int32_t expected[5]; // by hand: n a bj, clamped to int32
    };
    const Case cases[] = {
        {-128, {-128, 127, 0, 1, -1}, {INT32_MAX, -2130706432, 0, -16777216, 16777216}},
        {127, {127, -128, 127, -127, 2}, {2114060288, -2130706432, 2114060288, -2114060288, 33292288}},
    };
    for (const Case& c : cases) {
        const std::vector<int8_t> a(n, int8_t(c.a));
        std::vector<int8_t> b(size_t{n} * 5);
        for (size_t k = 0; k < b.size(); ++k) b[k] = int8_t(c.b[k % 5]);
        forEachBinding([&](Binding) {
            int32_t d[5] = {};
            nrkMatrixMultiplys8s32(a.data(), n, 1, 0, b.data(), 5, 0, d, 0);
            for (int j = 0; j < 5; ++j) EXPECT_EQ(d[j], c.expected[j]) << c.a << " x " << c.b[j];
        });
    }
}

TEST(MatrixFixture, LargestByteBlock)
{
    const std::vector<uint8_t> a(65536, 255);
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkBlockDotProductu8(a.data(), 256, 256, 0, a.data(), 0), 4261478400u);
        // One row of 65536, 65536 rows of one.
        EXPECT_EQ(nrkBlockDotProductu8(a.data(), 65536, 1, 0, a.data(), 0), 4261478400u);
        EXPECT_EQ(nrkBlockDotProductu8(a.data(), 1, 65536, 1, a.data(), 1), 4261478400u);
    });
}

// Blocks of any area are summed, modulo 2^32 beyond it: two 257 x 256 blocks
// of 200 (2,631,680,000, exact), 300 x 300 of 255 (5,852,250,000, which
// leaves 1,557,282,704), and a 320 x 240 crop of a noise image against itself
// one row down, strided, against a 64-bit sum (no block of these was summed
// before: the area was capped at 65,536).
TEST(MatrixFixture, ByteBlocksOfAnyArea)
{
    const std::vector<uint8_t> twos(257 * 256, 200), full(300 * 300, 255);
    const uint32_t w = 320, h = 240, stride = 333;
    std::vector<uint8_t> img(size_t{stride} * (h + 1));
    uint32_t seed = 12345;
    for (uint8_t& v : img) v = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    uint64_t exact = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) exact += uint64_t{img[y * stride + x]} * img[(y + 1) * stride + x];
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkBlockDotProductu8(twos.data(), 257, 256, 0, twos.data(), 0), 2631680000u);
        EXPECT_EQ(nrkBlockDotProductu8(twos.data(), 256, 257, 0, twos.data(), 0), 2631680000u);
        EXPECT_EQ(nrkBlockDotProductu8(full.data(), 300, 300, 0, full.data(), 0), 1557282704u);
        EXPECT_EQ(nrkBlockDotProductu8(img.data(), w, h, stride, img.data() + stride, stride), uint32_t(exact));
    });
}

// ---- C against NEON and references on awkward sizes -----------------------------

namespace {

const uint32_t kInner[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 33};
const uint32_t kOuter[] = {1, 2, 3, 4, 5, 6, 7, 9};

} // namespace

// Every output equals the exact sum (int8) or the stated order (float),
// under both bindings, and nothing past the destination rows is written.
TEST(MatrixProducts, FollowTheReferenceOnAwkwardSizes)
{
    forEachBinding([&](Binding) {
        for (uint32_t n : kInner)
            for (uint32_t w2 : kOuter) {
                const uint32_t h1 = 3;
                SCOPED_TRACE("n " + std::to_string(n) + " w2 " + std::to_string(w2));
                Matrix<int8_t> a(h1, n, 4, 1, Plane::kSource), b(n, w2, 8, 2, Plane::kSource);
                fill(a, n);
                fill(b, w2);
                Matrix<int32_t> d(h1, w2, 12, 3);
                nrkMatrixMultiplys8s32(a.data(), n, h1, a.stride(), b.data(), w2, b.stride(), d.data(), d.stride());
                for (uint32_t i = 0; i < h1; ++i)
                    for (uint32_t j = 0; j < w2; ++j) {
                        int64_t s = 0;
                        for (uint32_t k = 0; k < n; ++k) s += int64_t{a.at(i, k)} * b.at(k, j);
                        ASSERT_EQ(d.at(i, j), s) << i << "," << j;
                    }
                ASSERT_EQ(d.plane.guardReport(), "");

                Matrix<float> fa(h1, n, 8, 4, Plane::kSource), fb(n, w2, 4, 5, Plane::kSource);
                fill(fa, n + 1);
                fill(fb, w2 + 2);
                Matrix<float> fd(h1, w2, 4, 6), fd2(h1, w2, 16, 7);
                nrkMatrixMultiplyf32(fa.data(), n, h1, fa.stride(), fb.data(), w2, fb.stride(), fd.data(), fd.stride());
                ASSERT_EQ(nrkMatrixMultiplyf32_v2(fa.data(), n, h1, fa.stride(), fb.data(), w2, fb.stride(),
                                                  fd2.data(), fd2.stride()),
                          NORLAK_SUCCESS);
                for (uint32_t i = 0; i < h1; ++i)
                    for (uint32_t j = 0; j < w2; ++j) {
                        std::vector<float> p(n);
                        for (uint32_t k = 0; k < n; ++k) p[k] = fa.at(i, k) * fb.at(k, j);
                        const float want = j < w2 / 4 * 4 ? groupedOrder(p) : sequentialOrder(p);
                        ASSERT_EQ(fd.at(i, j), want) << i << "," << j;
                        ASSERT_EQ(fd2.at(i, j), want) << i << "," << j;
                    }
                ASSERT_EQ(fd.plane.guardReport(), "");
                ASSERT_EQ(fd2.plane.guardReport(), "");
            }
    });
}

TEST(MatrixBlocks, FollowTheReferenceOnAwkwardSizes)
{
    forEachBinding([&](Binding) {
        for (uint32_t w : {1u, 3u, 4u, 7u, 8u, 9u, 16u, 31u, 32u, 33u, 47u, 100u})
            for (uint32_t h : {1u, 2u, 5u}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
                Matrix<uint8_t> a(h, w, 3, w, Plane::kSource), b(h, w, 9, h, Plane::kSource);
                uint64_t exact = 0;
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) exact += uint64_t{a.at(y, x)} * b.at(y, x);
                EXPECT_EQ(nrkBlockDotProductu8(a.data(), w, h, a.stride(), b.data(), b.stride()), exact);

                Matrix<float> fa(h, w, 4, w + 1, Plane::kSource), fb(h, w, 12, h + 2, Plane::kSource);
                fill(fa, w);
                fill(fb, h);
                float lane[4] = {0, 0, 0, 0}, t = 0;
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) {
                        const float p = fa.at(y, x) * fb.at(y, x);
                        if (x < w / 4 * 4)
                            lane[x % 4] = lane[x % 4] + p;
                        else
                            t = t + p;
                    }
                EXPECT_EQ(nrkBlockDotProductf32(fa.data(), w, h, fa.stride(), fb.data(), fb.stride()),
                          ((lane[2] + lane[3]) + (lane[0] + lane[1])) + t);
            }
    });
}

// ---- The scratch block ------------------------------------------------------------

TEST(MatrixScratch, NoBlockWritesNothing)
{
    const float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    const int8_t c[4] = {1, 2, 3, 4};
    forEachBinding([&](Binding) {
        ScratchStub stub(true);
        LogCapture log;
        float d[4] = {-1, -1, -1, -1};
        int32_t e[4] = {-1, -1, -1, -1};
        nrkMatrixMultiplyf32(a, 2, 2, 0, b, 2, 0, d, 0);
        nrkMatrixMultiplys8s32(c, 2, 2, 0, c, 2, 0, e, 0);
        EXPECT_EQ(log.messages("norlak_lib_log"),
                  (std::vector<std::string>{"NULL storage pointer\n", "NULL storage pointer\n"}));
        log.clear();
        EXPECT_EQ(nrkMatrixMultiplyf32_v2(a, 2, 2, 0, b, 2, 0, d, 0), NORLAK_ENORES);
        EXPECT_TRUE(log.records().empty());
        for (float v : d) EXPECT_EQ(v, -1.0f);
        for (int32_t v : e) EXPECT_EQ(v, -1);
        EXPECT_EQ(ScratchStub::requests, 3);
    });
}

// The transposed second operand holds src2Width packed rows of src1Width
// elements, whatever the stride of src1: with src1Stride 2^20 and 4096
// columns a block sized by the stride (2^32 bytes) could not be asked for,
// this one is 4096 x 4 bytes and the product is computed. A block beyond
// the service's 32-bit size (2^18 columns of 2^12 floats) is no block, not
// a short one: nothing is written, the void form logs.
TEST(MatrixScratch, BlockFollowsTheRowsNotTheStride)
{
    const uint32_t w2 = 4096, s1 = 1u << 20;
    const std::vector<float> a(1, 2.0f), b(w2, 3.0f);
    forEachBinding([&](Binding) {
        ScratchStub stub(false);
        LogCapture log;
        std::vector<float> d(w2, -1.0f);
        EXPECT_EQ(nrkMatrixMultiplyf32_v2(a.data(), 1, 1, s1, b.data(), w2, 0, d.data(), 0), NORLAK_SUCCESS);
        for (float v : d) ASSERT_EQ(v, 6.0f);
        std::fill(d.begin(), d.end(), -1.0f);
        nrkMatrixMultiplyf32(a.data(), 1, 1, s1, b.data(), w2, 0, d.data(), 0);
        for (float v : d) ASSERT_EQ(v, 6.0f);
        EXPECT_TRUE(log.records().empty());
        EXPECT_EQ(ScratchStub::requests, 2);
    });
    // src2: w1 rows of `wide` floats (4 GiB, mapped, never touched).
    const uint32_t w1 = 1u << 12, wide = 1u << 18;
    const SparseBlock src2(size_t{w1} * wide * 4);
    if (!src2.data()) GTEST_SKIP() << "no sparse mapping";
    const std::vector<float> row(w1, 1.0f);
    forEachBinding([&](Binding) {
        ScratchStub stub(false);
        LogCapture log;
        std::vector<float> d(wide, -1.0f);
        const float* b2 = reinterpret_cast<const float*>(src2.data());
        EXPECT_EQ(nrkMatrixMultiplyf32_v2(row.data(), w1, 1, w1 * 4, b2, wide, wide * 4, d.data(), wide * 4),
                  NORLAK_ENORES);
        nrkMatrixMultiplyf32(row.data(), w1, 1, w1 * 4, b2, wide, wide * 4, d.data(), wide * 4);
        EXPECT_EQ(log.messages("norlak_lib_log"), (std::vector<std::string>{"NULL storage pointer\n"}));
        EXPECT_EQ(ScratchStub::requests, 0);
        for (float v : d) ASSERT_EQ(v, -1.0f);
    });
}

TEST(MatrixScratch, EveryBlockIsReleased)
{
    const float a[6] = {1, 2, 3, 4, 5, 6};
    const int8_t c[6] = {1, 2, 3, 4, 5, 6};
    forEachBinding([&](Binding) {
        ScratchStub stub(false);
        float d[9];
        int32_t e[9];
        nrkMatrixMultiplyf32(a, 2, 3, 0, a, 3, 0, d, 0);
        EXPECT_EQ(nrkMatrixMultiplyf32_v2(a, 2, 3, 0, a, 3, 0, d, 0), NORLAK_SUCCESS);
        nrkMatrixMultiplys8s32(c, 2, 3, 0, c, 3, 0, e, 0);
        EXPECT_EQ(ScratchStub::obtained, 3);
        EXPECT_EQ(ScratchStub::released, 3);
    });
}

// ---- OpenCV as a peer --------------------------------------------------------------

#if NORLAK_HAVE_OPENCV
// gemm sums in its own order: equal within a few units of the largest term.
TEST(MatrixOpenCV, FloatProductAgreesWithGemm)
{
    for (uint32_t n : {3u, 17u, 64u})
        for (uint32_t w2 : {5u, 64u}) {
            const uint32_t h1 = 7;
            Matrix<float> a(h1, n, 0, 1, Plane::kSource), b(n, w2, 0, 2, Plane::kSource);
            fill(a, n);
            fill(b, w2);
            cv::Mat ca(int(h1), int(n), CV_32F, a.data(), a.stride()), cb(int(n), int(w2), CV_32F, b.data(), b.stride());
            cv::Mat ref;
            cv::gemm(ca, cb, 1.0, cv::Mat(), 0.0, ref);
            forEachBinding([&](Binding) {
                std::vector<float> d(size_t{h1} * w2);
                nrkMatrixMultiplyf32(a.data(), n, h1, a.stride(), b.data(), w2, b.stride(), d.data(), 0);
                for (uint32_t i = 0; i < h1; ++i)
                    for (uint32_t j = 0; j < w2; ++j) {
                        float scale = 0;
                        for (uint32_t k = 0; k < n; ++k) scale += std::abs(a.at(i, k) * b.at(k, j));
                        EXPECT_NEAR(d[i * w2 + j], ref.at<float>(int(i), int(j)), 4e-7f * n * scale + 1e-6f)
                            << n << " " << w2 << " " << i << "," << j;
                    }
            });
        }
}
#endif
