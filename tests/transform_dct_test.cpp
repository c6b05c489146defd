// 8x8 cosine transforms: the stated constant blocks (the portable and NEON
// kernels differ by design and each is pinned), both kernels against the
// exact transform in double precision, the NEON kernels against a model of
// their own integer formulas (a direct matrix product forward, the 16-bit
// saturating scaled form inverse), odd coefficient strides (honoured by both
// kinds), partial blocks that read
// nothing outside the image, whole-block refusals, round trips and OpenCV.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDct.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using Block = std::array<std::array<int, 8>, 8>; // [row][column]

const double kPi = std::acos(-1.0);
double scale(int k) { return k == 0 ? std::sqrt(0.5) : 1.0; }

// JPEG normalisation: F(u, v) = C(u) C(v) / 4 * sum (p - 128) cos cos.
std::array<std::array<double, 8>, 8> exactForward(const Block& p)
{
    std::array<std::array<double, 8>, 8> f{};
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            double s = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    s += (p[y][x] - 128) * std::cos((2 * y + 1) * u * kPi / 16) * std::cos((2 * x + 1) * v * kPi / 16);
            f[u][v] = scale(u) * scale(v) / 4 * s;
        }
    return f;
}

// Pixel (y, x) of the inverse formula before its rounding.
double inverseAt(const Block& c, int y, int x)
{
    double s = 0;
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v)
            s += scale(u) * scale(v) * c[u][v] * std::cos((2 * y + 1) * u * kPi / 16) *
                 std::cos((2 * x + 1) * v * kPi / 16);
    return s / 4 + 128;
}

Block exactInverse(const Block& c)
{
    Block p{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const long r = std::lround(inverseAt(c, y, x));
            p[y][x] = static_cast<int>(r < 0 ? 0 : (r > 255 ? 255 : r));
        }
    return p;
}

// The NEON forward kernel as a direct matrix product: A[v][i] = round(16384
// C(v) cos((2i + 1) v pi / 16)), truncating shifts by 12 and 18.
Block neonForwardModel(const Block& p)
{
    int a[8][8];
    for (int v = 0; v < 8; ++v)
        for (int i = 0; i < 8; ++i) a[v][i] = static_cast<int>(std::lround(16384 * scale(v) * std::cos((2 * i + 1) * v * kPi / 16)));
    int r[8][8];
    for (int y = 0; y < 8; ++y)
        for (int v = 0; v < 8; ++v) {
            int32_t s = 0;
            for (int i = 0; i < 8; ++i) s += a[v][i] * p[y][i];
            r[y][v] = static_cast<int16_t>(s >> 12);
        }
    Block f{};
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            int32_t s = 0;
            for (int y = 0; y < 8; ++y) s += a[u][y] * r[y][v];
            f[u][v] = static_cast<int16_t>(s >> 18);
        }
    f[0][0] -= 1024;
    return f;
}

// The NEON inverse kernel's 16-bit scaled form.
int sat16(int64_t v) { return static_cast<int>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }
int rmul(int a, int b) { return sat16((int64_t{a} * b + 16384) >> 15); }
int adds(int a, int b) { return sat16(int64_t{a} + b); }
int subs(int a, int b) { return sat16(int64_t{a} - b); }
int addw(int a, int b) { return static_cast<int16_t>(static_cast<uint16_t>(a + b)); }

void neonPass(const int* p, int* y)
{
    const int T1 = 6518, T2 = 13573, T3 = 21895, C4 = 23170;
    const int tp17 = adds(p[1], rmul(p[7], T1)), tm17 = subs(rmul(p[1], T1), p[7]);
    const int tp35 = addw(p[3], rmul(p[5], T3)), tm35 = addw(p[5], rmul(p[3], -T3));
    const int b0 = adds(tp17, tp35), d = subs(tp17, tp35), b3 = adds(tm17, tm35), e = subs(tm17, tm35);
    const int b1 = rmul(adds(e, d), C4), b2 = rmul(subs(d, e), C4);
    const int tp04 = adds(p[4], p[0]), tm04 = subs(p[0], p[4]);
    const int tp26 = adds(p[2], rmul(p[6], T2)), tm26 = subs(rmul(p[2], T2), p[6]);
    const int a0 = adds(tp04, tp26), a3 = subs(tp04, tp26), a1 = adds(tm04, tm26), a2 = subs(tm04, tm26);
    const int out[8] = {adds(a0, b0), adds(a1, b1), adds(a2, b2), adds(a3, b3),
                        subs(a3, b3), subs(a2, b2), subs(a1, b1), subs(a0, b0)};
    std::memcpy(y, out, sizeof out);
}

Block neonInverseModel(const Block& c)
{
    // k_0 = k_4 = 1, k_n = k_(8-n) = sqrt(2) cos(n pi / 16).
    const auto k = [](int n) { return n % 4 == 0 ? 1.0 : std::sqrt(2.0) * std::cos(std::min(n, 8 - n) * kPi / 16); };
    int rows[8][8];
    for (int u = 0; u < 8; ++u) {
        int p[8];
        for (int v = 0; v < 8; ++v)
            p[v] = rmul(sat16(int64_t{c[u][v]} * 16), static_cast<int>(std::lround(16384 * k(u) * k(v))));
        neonPass(p, rows[u]);
    }
    Block out{};
    for (int n = 0; n < 8; ++n) {
        int col[8], y[8];
        for (int u = 0; u < 8; ++u) col[u] = rows[u][n];
        col[0] = addw(col[0], n % 2 ? 8224 : 8223);
        neonPass(col, y);
        for (int m = 0; m < 8; ++m) out[m][n] = std::clamp(y[m] >> 6, 0, 255);
    }
    return out;
}

Block randomBlock(Lcg& r, int lo, int hi)
{
    Block b{};
    for (auto& row : b)
        for (int& v : row) v = lo + static_cast<int>(r.below(static_cast<uint32_t>(hi - lo + 1)));
    return b;
}

// Through the entries under the current binding.
Block forward(const Block& p)
{
    uint8_t px[64];
    int16_t c[64];
    for (int i = 0; i < 64; ++i) px[i] = static_cast<uint8_t>(p[i / 8][i % 8]);
    nrkDCTu8(px, 8, 8, 0, c, 0);
    Block out{};
    for (int i = 0; i < 64; ++i) out[i / 8][i % 8] = c[i];
    return out;
}

Block inverse(const Block& cf)
{
    int16_t c[64];
    uint8_t px[64];
    for (int i = 0; i < 64; ++i) c[i] = static_cast<int16_t>(cf[i / 8][i % 8]);
    nrkIDCTs16(c, 8, 8, 0, px, 0);
    Block out{};
    for (int i = 0; i < 64; ++i) out[i / 8][i % 8] = px[i];
    return out;
}

int maxDistance(const Block& a, const std::array<std::array<double, 8>, 8>& exact)
{
    int worst = 0;
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) worst = std::max(worst, static_cast<int>(std::abs(a[u][v] - std::lround(exact[u][v]))));
    return worst;
}

int maxDistance(const Block& a, const Block& b)
{
    int worst = 0;
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) worst = std::max(worst, std::abs(a[u][v] - b[u][v]));
    return worst;
}

TEST(Dct, ConstantBlocksGiveTheStatedDC)
{
    struct Case {
        int c, dcC, dcNeon;
    };
    // C: 8c - 1024; NEON truncates 92680 c >> 12 and its product >> 18.
    const Case cases[] = {{128, 0, -1}, {255, 1016, 1015}, {0, -1024, -1024}};
    forEachBinding([&](Binding b) {
        for (const Case& k : cases) {
            Block p{};
            for (auto& row : p) row.fill(k.c);
            Block expected{};
            expected[0][0] = b == Binding::C ? k.dcC : k.dcNeon;
            EXPECT_EQ(forward(p), expected) << "constant " << k.c;
        }
    });
}

TEST(Dct, ForwardKernelsAgainstTheExactTransform)
{
    Lcg r(3);
    forEachBinding([&](Binding b) {
        for (int t = 0; t < 40; ++t) {
            const Block p = randomBlock(r, t % 2 ? 0 : 100, t % 2 ? 255 : 140);
            const Block f = forward(p);
            EXPECT_LE(maxDistance(f, exactForward(p)), b == Binding::C ? 1 : 2);
            if (b == Binding::Neon) {
                EXPECT_EQ(f, neonForwardModel(p));
            }
        }
    });
}

TEST(Dct, InverseKernelsAgainstTheExactTransform)
{
    Lcg r(4);
    forEachBinding([&](Binding b) {
        for (int t = 0; t < 40; ++t) {
            // Spectra of images (rounded exact coefficients), and random
            // small coefficients whose images leave 0..255.
            Block c{};
            if (t % 2) {
                const auto e = exactForward(randomBlock(r, 0, 255));
                for (int i = 0; i < 64; ++i) c[i / 8][i % 8] = static_cast<int>(std::lround(e[i / 8][i % 8]));
            } else {
                c = randomBlock(r, -60, 60);
            }
            const Block p = inverse(c);
            EXPECT_LE(maxDistance(p, exactInverse(c)), 1);
            if (b == Binding::Neon) {
                EXPECT_EQ(p, neonInverseModel(c));
            }
        }
        // Extreme coefficients, whose exact pixels reach 2^18: C's sums never
        // wrap, so every pixel clamps as the exact one does; NEON saturates
        // its 16-bit sums as its model does.
        Block full{}, corner{}, alternating{}, dcOnly{};
        for (auto& row : full) row.fill(32767);
        corner = full;
        corner[0][0] = -32768;
        for (int i = 0; i < 64; ++i) alternating[i / 8][i % 8] = (i / 8 + i % 8) % 2 ? -32768 : 32767;
        dcOnly[0][0] = 32767;
        for (const Block& extreme : {full, corner, alternating, dcOnly}) {
            const Block p = inverse(extreme);
            if (b == Binding::Neon) {
                EXPECT_EQ(p, neonInverseModel(extreme));
            } else {
                EXPECT_LE(maxDistance(p, exactInverse(extreme)), 1);
            }
        }
    });
}

// The stated bounds against the formula in double precision: C within
// floor(E) + 1 levels, E = 0.12 + min(6.6e-4 M, 2.8e-5 S) (M the largest
// |F|, S the sum of all |F|), and within E + 1/2 of the clamped formula
// itself; NEON within 1 level wherever every exact pixel lies within
// -200..455. The table: the issue's three large coefficients, single and
// sparse full-scale coefficients, spectra of images (rounded, and
// quantised coarsely as a decoder dequantises them), and random blocks of
// growing size.
TEST(Dct, InverseKernelsWithinTheStatedBounds)
{
    std::vector<Block> blocks;
    Block issue{};
    issue[1][3] = -31372;
    issue[4][2] = -18701;
    issue[5][4] = -28808;
    blocks.push_back(issue);
    Lcg r(67);
    for (int t = 0; t < 24; ++t) {
        Block c{};
        const int amplitude = t < 8 ? 32767 : t < 16 ? 4096 : 1344;
        for (int k = 0; k <= t % 4; ++k)
            c[r.below(8)][r.below(8)] = static_cast<int>(r.below(2 * amplitude + 1)) - amplitude;
        blocks.push_back(c);
        Block dense{};
        for (auto& row : dense)
            for (int& v : row) v = static_cast<int>(r.below(2 * (t + 1) * 20 + 1)) - (t + 1) * 20;
        blocks.push_back(dense);
        const auto e = exactForward(randomBlock(r, t % 3 ? 0 : 60, t % 3 ? 255 : 200));
        const int q = 1 + 7 * (t % 5);
        Block spectrum{};
        for (int i = 0; i < 64; ++i)
            spectrum[i / 8][i % 8] = q * static_cast<int>(std::lround(e[i / 8][i % 8] / q));
        blocks.push_back(spectrum);
    }
    forEachBinding([&](Binding b) {
        for (const Block& c : blocks) {
            double exact[8][8], lo = 1e30, hi = -1e30, M = 0, S = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    exact[y][x] = inverseAt(c, y, x);
                    lo = std::min(lo, exact[y][x]);
                    hi = std::max(hi, exact[y][x]);
                }
            for (const auto& row : c)
                for (int v : row) {
                    M = std::max(M, std::abs(double(v)));
                    S += std::abs(v);
                }
            const double E = 0.12 + std::min(6.6e-4 * M, 2.8e-5 * S);
            const Block p = inverse(c), rounded = exactInverse(c);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int off = std::abs(p[y][x] - rounded[y][x]);
                    if (b == Binding::C) {
                        EXPECT_LE(off, static_cast<int>(E) + 1) << "M " << M << " S " << S << " at " << y << "," << x;
                        EXPECT_LE(std::abs(p[y][x] - std::clamp(exact[y][x], 0.0, 255.0)), E + 0.5);
                    } else if (lo >= -200 && hi <= 455) {
                        EXPECT_LE(off, 1) << "M " << M << " at " << y << "," << x;
                    }
                }
            if (b == Binding::C && c == issue) {
                EXPECT_NEAR(exact[0][6], 191.48, 0.005);
                EXPECT_EQ(p[0][6], 193); // E = 2.3: within 3 levels
            }
            if (b == Binding::Neon) {
                EXPECT_EQ(p, neonInverseModel(c));
            }
        }
    });
}

// The NEON forward kernel truncates every coefficient (up to 2 below the
// exact value); through the inverse that adds up to 5 levels (measured over
// 20000 random, narrow-range and two-level blocks), against 1 for C.
TEST(Dct, RoundTripRestoresTheImage)
{
    Lcg r(5);
    forEachBinding([&](Binding b) {
        for (int t = 0; t < 20; ++t) {
            const Block p = randomBlock(r, 0, 255);
            EXPECT_LE(maxDistance(inverse(forward(p)), p), b == Binding::C ? 1 : 5);
        }
    });
}

// Coefficient rows an odd number of bytes apart: both kinds use the stride
// as it is.
TEST(Dct, OddCoefficientStrides)
{
    Lcg r(6);
    const Block p = randomBlock(r, 0, 255);
    uint8_t px[64];
    for (int i = 0; i < 64; ++i) px[i] = static_cast<uint8_t>(p[i / 8][i % 8]);
    forEachBinding([&](Binding) {
        const Block f = forward(p);
        const size_t step = 17;
        std::vector<uint8_t> odd(8 * 17 + 2, 0xEE);
        nrkDCTu8(px, 8, 8, 0, reinterpret_cast<int16_t*>(odd.data()), 17);
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v) {
                int16_t c;
                std::memcpy(&c, odd.data() + u * step + 2 * v, 2);
                EXPECT_EQ(c, f[u][v]) << u << "," << v;
            }
        uint8_t back[64];
        nrkIDCTs16(reinterpret_cast<const int16_t*>(odd.data()), 8, 8, 17, back, 0);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 64), [&] {
            std::vector<uint8_t> v(64);
            const Block q = inverse(f);
            for (int i = 0; i < 64; ++i) v[i] = static_cast<uint8_t>(q[i / 8][i % 8]);
            return v;
        }());
    });
}

// A W x H image whose last blocks cross its edges is read only inside W x H
// (the source ends at its heap block); those blocks are the transforms of
// the image with its last column and row repeated, the coefficients keep
// whole blocks, and both kinds write only the padded coefficient area.
TEST(Dct, PartialBlocksReadOnlyTheImage)
{
    const struct {
        uint32_t w, h;
    } sizes[] = {{13, 10}, {8, 3}, {1, 1}, {17, 16}, {5, 24}};
    for (const auto& s : sizes) {
        const uint32_t pw = (s.w + 7) / 8 * 8, ph = (s.h + 7) / 8 * 8;
        const Plane src(s.w, s.h, kPadded, s.w * 7 + s.h, Plane::kSource);
        std::vector<uint8_t> padded(size_t{pw} * ph);
        for (uint32_t y = 0; y < ph; ++y)
            for (uint32_t x = 0; x < pw; ++x) padded[y * pw + x] = src.row(std::min(y, s.h - 1))[std::min(x, s.w - 1)];
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        constexpr Layout kEvenPad{6, 2, "padded+6"}; // coefficient rows an even stride apart
        // The kinds differ in their coefficients by design: each is compared
        // with itself on the repeated image.
        forEachBinding([&](Binding) {
            Plane out(2 * size_t{pw}, ph, kEvenPad, 9);
            std::vector<int16_t> whole(size_t{pw} * ph);
            nrkDCTu8(padded.data(), pw, ph, 0, whole.data(), 0);
            nrkDCTu8(src.data(), s.w, s.h, src.stride(), reinterpret_cast<int16_t*>(out.data()), out.stride());
            for (uint32_t y = 0; y < ph; ++y)
                EXPECT_EQ(std::memcmp(out.row(y), whole.data() + y * pw, 2 * size_t{pw}), 0) << name << " row " << y;
            EXPECT_TRUE(out.guardsIntact()) << name << ": " << out.guardReport();
        });
    }
}

// What only the members decide: a coefficient stride below the padded row
// and an inverse of partial blocks write nothing (the entries refuse both);
// zero strides are the packed rows.
TEST(Dct, MembersWriteNothingForShortStridesOrPartialInverseBlocks)
{
    forEachBinding([](Binding b) {
        const uint32_t slot = b == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa;
        std::vector<uint8_t> px(16 * 16, 77);
        std::vector<int16_t> c(16 * 16, 0x1234);
        nrkFuncTable.nrkDCTu8_[slot](px.data(), 12, 8, 0, c.data(), 24);
        EXPECT_EQ(c, std::vector<int16_t>(16 * 16, 0x1234));
        nrkFuncTable.nrkIDCTs16_[slot](c.data(), 8, 12, 0, px.data(), 0);
        EXPECT_EQ(px, std::vector<uint8_t>(16 * 16, 77));
        // Zero strides: the 12-wide image's coefficient rows are 32 bytes.
        nrkFuncTable.nrkDCTu8_[slot](px.data(), 12, 8, 0, c.data(), 0);
        EXPECT_EQ(c[8], -1024 + 8 * 77 - (slot == NRK_IMPL_C ? 0 : 1)) << "second block's DC at column 8";
        EXPECT_EQ(c[16 * 8], 0x1234) << "eight rows only";
    });
}

#if NORLAK_HAVE_OPENCV
// cv::dct of the level-shifted block (orthonormal, which is the JPEG
// normalisation for 8x8) and cv::idct back.
TEST(Dct, AgreesWithOpenCV)
{
    Lcg r(8);
    forEachBinding([&](Binding b) {
        for (int t = 0; t < 20; ++t) {
            const Block p = randomBlock(r, 0, 255);
            cv::Mat m(8, 8, CV_32F), f;
            for (int i = 0; i < 64; ++i) m.at<float>(i / 8, i % 8) = static_cast<float>(p[i / 8][i % 8] - 128);
            cv::dct(m, f);
            const Block ours = forward(p);
            Block coefficients{};
            for (int i = 0; i < 64; ++i) {
                EXPECT_LE(std::abs(ours[i / 8][i % 8] - std::lround(f.at<float>(i / 8, i % 8))), b == Binding::C ? 1 : 2);
                coefficients[i / 8][i % 8] = static_cast<int>(std::lround(f.at<float>(i / 8, i % 8)));
            }
            cv::Mat c(8, 8, CV_32F), back;
            for (int i = 0; i < 64; ++i) c.at<float>(i / 8, i % 8) = static_cast<float>(coefficients[i / 8][i % 8]);
            cv::idct(c, back);
            const Block pixels = inverse(coefficients);
            for (int i = 0; i < 64; ++i) {
                const long ref = std::clamp(std::lround(back.at<float>(i / 8, i % 8) + 128), 0L, 255L);
                EXPECT_LE(std::abs(pixels[i / 8][i % 8] - ref), 1);
            }
        }
    });
}
#endif

} // namespace
