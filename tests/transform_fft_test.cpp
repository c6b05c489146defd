// Fixed-point two-dimensional FFT: the twiddle tables against their
// definitions, constant images (exact), the forward transform against the
// DFT in double precision within the twiddle precision (8- and 16-bit
// inputs, the shift-15, shift-0 and pre-divided scalings), round trips,
// which spectrum rows the inverse reads, saturation, one-point axes,
// float-row strides, missing scratch memory, NEON against C bit for bit,
// and OpenCV's dft on larger sizes.
#include "common/norlakHelper.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakFftTables.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using cd = std::complex<double>;
const double kPi = std::acos(-1.0);

struct Size {
    uint32_t w, h;
};
std::string nameOf(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Exact 2-D DFT, rows then columns (roots of unity tabulated once).
std::vector<cd> roots(uint32_t n)
{
    std::vector<cd> r(n);
    for (uint32_t k = 0; k < n; ++k) r[k] = std::polar(1.0, -2 * kPi * k / n);
    return r;
}

std::vector<cd> dft(const std::vector<double>& img, uint32_t W, uint32_t H)
{
    const std::vector<cd> rw = roots(W), rh = roots(H);
    std::vector<cd> rows(size_t{W} * H), out(size_t{W} * H);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t k = 0; k < W; ++k) {
            cd a = 0;
            for (uint32_t x = 0; x < W; ++x) a += img[y * W + x] * rw[uint64_t{k} * x % W];
            rows[y * W + k] = a;
        }
    for (uint32_t m = 0; m < H; ++m)
        for (uint32_t k = 0; k < W; ++k) {
            cd a = 0;
            for (uint32_t y = 0; y < H; ++y) a += rows[y * W + k] * rh[uint64_t{m} * y % H];
            out[m * W + k] = a;
        }
    return out;
}

cd at(const std::vector<float>& spectrum, size_t i) { return {spectrum[2 * i], spectrum[2 * i + 1]}; }

// The twiddle precision: Q15 factors over up to 14 product stages. Errors
// that add like noise stay under 5e-4 of the image's L2 norm, those that
// follow the spectrum's shape under 1.5e-4 of its largest value (measured
// over sizes 2 .. 4096 per side, noise and smooth images, 8- and 16-bit);
// plus the rounding of each value.
double bound(const std::vector<double>& img, const std::vector<cd>& spectrum)
{
    double energy = 0, peak = 0;
    for (double v : img) energy += v * v;
    for (const cd& v : spectrum) peak = std::max(peak, std::abs(v));
    return 1.0 + 5e-4 * std::sqrt(energy) + 1.5e-4 * peak;
}

template <class T>
std::vector<T> randomImage(Size s, uint32_t seed, int lo, int hi)
{
    Lcg r(seed);
    std::vector<T> v(size_t{s.w} * s.h);
    for (T& e : v) e = static_cast<T>(lo + static_cast<int>(r.below(static_cast<uint32_t>(hi - lo + 1))));
    return v;
}

nrkStatus forward16(const int16_t* src, uint32_t w, uint32_t h, uint32_t ss, float* dst, uint32_t ds)
{
    return NRK_HELPER_CALL(nrkFFTs16_)(src, w, h, ss, dst, ds);
}
nrkStatus inverse16(const float* src, uint32_t w, uint32_t h, uint32_t ss, int16_t* dst, uint32_t ds)
{
    return NRK_HELPER_CALL(nrkIFFTf32s16_)(src, w, h, ss, dst, ds);
}

TEST(Fft, TwiddleTablesMatchTheirDefinitions)
{
    using nrk::fft::Wtwiddles;
    using nrk::fft::Wtwiddles2;
    const auto part = [](uint32_t w, bool im) { return static_cast<int16_t>(im ? w >> 16 : w & 0xFFFF); };
    // The first three groups as stated.
    const int first[3][6] = {{32767, 0, 0, -32768, 0, -32768},
                             {0, -32768, -23170, -23170, -23170, 23170},
                             {23170, -23170, -12539, -30273, -30273, -12539}};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(part(Wtwiddles[3 * g + i / 2], i % 2), first[g][i]) << g << "," << i;
    // Wa = W^(2p), Wb = -i W^p, Wc = -i W^(3p), p the 10-bit reversal of g,
    // truncated toward zero (+1 as 32767).
    const auto q15 = [](long double v) {
        const long double s = v * 32768;
        if (std::fabs(s - std::nearbyint(s)) < 1e-9L) return static_cast<int>(std::min(32767.0L, std::nearbyint(s)));
        return static_cast<int>(std::trunc(s));
    };
    for (uint32_t g = 0; g < 1024; ++g) {
        uint32_t p = 0;
        for (uint32_t b = 0; b < 10; ++b) p |= ((g >> b) & 1) << (9 - b);
        const long double t[3] = {-2 * kPi * 2 * p / 4096.0L, -2 * kPi * p / 4096.0L, -2 * kPi * 3 * p / 4096.0L};
        for (int i = 0; i < 3; ++i) {
            // W^e, then -i W^e for Wb and Wc: (sin, -cos).
            const long double re = i == 0 ? std::cos(t[0]) : std::sin(t[i]);
            const long double im = i == 0 ? std::sin(t[0]) : -std::cos(t[i]);
            ASSERT_EQ(part(Wtwiddles[3 * g + i], false), q15(re)) << "group " << g << " factor " << i;
            ASSERT_EQ(part(Wtwiddles[3 * g + i], true), q15(im)) << "group " << g << " factor " << i;
        }
    }
    for (uint32_t k = 0; k <= 1024; ++k) {
        const long double a = 2 * kPi * k / 4096.0L;
        ASSERT_EQ(part(Wtwiddles2[k], true), std::lround(32767 * std::cos(a))) << k;
        ASSERT_EQ(part(Wtwiddles2[k], false), std::lround(32767 * std::sin(a))) << k;
    }
}

// A constant c: X[0][0] = W H c exactly, nothing elsewhere; the inverse
// gives c back. The 16-bit sizes take the shift-0 (W H = 2^15) and the
// pre-divided (W H > 2^15) scalings.
TEST(Fft, ConstantImagesAreExact)
{
    const Size sizes8[] = {{1, 1}, {2, 1}, {1, 2}, {8, 8}, {16, 4}, {64, 32}, {4, 256}};
    const Size sizes16[] = {{8, 8}, {256, 128}, {128, 512}, {1024, 64}};
    forEachBinding([&](Binding) {
        for (const Size& s : sizes8) {
            const size_t n = size_t{s.w} * s.h;
            const std::vector<uint8_t> img(n, 201);
            std::vector<float> spectrum(2 * n, -1.0f);
            ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            std::vector<float> expected(2 * n, 0.0f);
            expected[0] = static_cast<float>(201.0 * n);
            EXPECT_EQ(spectrum, expected) << nameOf(s);
            std::vector<uint8_t> back(n, 0);
            ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
            EXPECT_EQ(back, img) << nameOf(s);
        }
        for (const Size& s : sizes16) {
            const size_t n = size_t{s.w} * s.h;
            const std::vector<int16_t> img(n, -1234);
            std::vector<float> spectrum(2 * n, -1.0f);
            ASSERT_EQ(forward16(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            EXPECT_EQ(spectrum[0], -1234.0f * static_cast<float>(n)) << nameOf(s);
            EXPECT_EQ(std::count(spectrum.begin(), spectrum.end(), 0.0f), static_cast<ptrdiff_t>(2 * n - 1)) << nameOf(s);
            std::vector<int16_t> back(n, 0);
            ASSERT_EQ(inverse16(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
            EXPECT_EQ(back, img) << nameOf(s);
        }
    });
}

TEST(Fft, ForwardAgainstTheExactDft)
{
    const Size sizes[] = {{2, 2}, {4, 1}, {1, 8}, {8, 8}, {32, 4}, {4, 32}, {16, 16}, {64, 16}, {1024, 2}, {2, 512}};
    forEachBinding([&](Binding) {
        for (const Size& s : sizes) {
            const size_t n = size_t{s.w} * s.h;
            const std::vector<uint8_t> img = randomImage<uint8_t>(s, s.w + 3 * s.h, 0, 255);
            const std::vector<int16_t> img16 = randomImage<int16_t>(s, s.w * 5 + s.h, -32768, 32767);
            std::vector<float> spectrum(2 * n), spectrum16(2 * n);
            ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            ASSERT_EQ(forward16(img16.data(), s.w, s.h, 0, spectrum16.data(), 0), NORLAK_SUCCESS);
            const std::vector<double> x(img.begin(), img.end()), x16(img16.begin(), img16.end());
            const std::vector<cd> ref = dft(x, s.w, s.h), ref16 = dft(x16, s.w, s.h);
            const double limit = bound(x, ref), limit16 = bound(x16, ref16);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_LE(std::abs(at(spectrum, i) - ref[i]), limit) << nameOf(s) << " 8-bit at " << i;
                ASSERT_LE(std::abs(at(spectrum16, i) - ref16[i]), limit16) << nameOf(s) << " 16-bit at " << i;
            }
        }
    });
}

// Structured images, whose errors follow the spectrum's shape: within the
// stated bound for any image, 2^-15 (log2 W + log2 H + 3) S plus the
// rounding (W / 3 + 4) H 2^-s + 1/2 (S the pixel sum, 2^s the input
// scaling), and within the 1 + 6e-5 S measured on such images.
TEST(Fft, StructuredImagesWithinTheStatedBounds)
{
    const Size sizes[] = {{64, 64}, {128, 32}, {32, 128}, {256, 16}};
    const struct {
        const char* name;
        double (*pixel)(uint32_t x, uint32_t y, Size s);
    } images[] = {
        {"half-plane", [](uint32_t x, uint32_t, Size s) { return x < s.w / 2 ? 255.0 : 0.0; }},
        {"cosine", [](uint32_t x, uint32_t y, Size s) {
             return std::round(127.5 + 127.5 * std::cos(2 * kPi * (3.0 * x / s.w + 5.0 * y / s.h)));
         }},
        {"8x8 blocks", [](uint32_t x, uint32_t y, Size) { return ((x / 8 + y / 8) & 1) ? 255.0 : 0.0; }},
        {"disc", [](uint32_t x, uint32_t y, Size s) {
             const double dx = x - s.w / 2.0, dy = y - s.h / 2.0;
             return dx * dx + dy * dy < s.w * s.h / 9.0 ? 255.0 : 0.0;
         }},
    };
    for (const Size& s : sizes)
        for (const auto& image : images) {
            const size_t n = size_t{s.w} * s.h;
            std::vector<uint8_t> img(n);
            std::vector<double> x(n);
            double sum = 0;
            for (uint32_t y = 0; y < s.h; ++y)
                for (uint32_t c = 0; c < s.w; ++c) {
                    x[y * s.w + c] = image.pixel(c, y, s);
                    img[y * s.w + c] = static_cast<uint8_t>(x[y * s.w + c]);
                    sum += x[y * s.w + c];
                }
            const std::vector<cd> ref = dft(x, s.w, s.h);
            const double lw = std::log2(s.w), lh = std::log2(s.h), scale = std::min(15.0, 23 - lw - lh);
            const double stated =
                std::ldexp(sum * (lw + lh + 3), -15) + (s.w / 3.0 + 4) * s.h * std::ldexp(1, -int(scale)) + 0.5;
            const double measured = 1 + 6e-5 * sum;
            forEachBinding([&](Binding) {
                std::vector<float> spectrum(2 * n);
                ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
                double worst = 0;
                for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(at(spectrum, i) - ref[i]));
                EXPECT_LE(worst, stated) << nameOf(s) << " " << image.name;
                EXPECT_LE(worst, measured) << nameOf(s) << " " << image.name;
            });
        }
}

// The 16-bit forms scale their input by 2^(15 - log2 W - log2 H) only:
// full-range samples come back within 2^-11 of the range (measured up to
// 13), 8-bit pixels within 1.
constexpr int kRoundTrip16 = 16;

// The 16-bit forms at the scalings of the largest 8-bit images: W H = 2^15
// (shift 0, no rounding constant) and W H = 2^16, 2^17 (columns divided by
// H first, results scaled by 2 and 4).
TEST(Fft, SixteenBitScalingsAgainstTheExactDft)
{
    const Size sizes[] = {{256, 128}, {128, 512}, {512, 256}};
    forEachBinding([&](Binding) {
        for (const Size& s : sizes) {
            const size_t n = size_t{s.w} * s.h;
            // A smooth image plus noise: its spectrum has both large and
            // small values. Only the first rows are compared (the exact DFT
            // of every value would be slow).
            std::vector<int16_t> img = randomImage<int16_t>(s, 9, -2000, 2000);
            for (size_t i = 0; i < n; ++i) img[i] = static_cast<int16_t>(img[i] + 20000 * std::sin(i % s.w * 0.05));
            std::vector<float> spectrum(2 * n);
            ASSERT_EQ(forward16(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            const std::vector<double> x(img.begin(), img.end());
            std::vector<cd> rowDft(n);
            for (uint32_t y = 0; y < s.h; ++y)
                for (uint32_t k = 0; k < 3; ++k) {
                    cd a = 0;
                    for (uint32_t c = 0; c < s.w; ++c) a += x[y * s.w + c] * std::polar(1.0, -2 * kPi * double(k * c % s.w) / s.w);
                    rowDft[y * s.w + k] = a;
                }
            std::vector<cd> ref(9);
            for (uint32_t m = 0; m < 3; ++m)
                for (uint32_t k = 0; k < 3; ++k)
                    for (uint32_t y = 0; y < s.h; ++y)
                        ref[3 * m + k] += rowDft[y * s.w + k] * std::polar(1.0, -2 * kPi * double(m * y % s.h) / s.h);
            const double limit = bound(x, ref);
            for (uint32_t m = 0; m < 3; ++m)
                for (uint32_t k = 0; k < 3; ++k)
                    EXPECT_LE(std::abs(at(spectrum, m * s.w + k) - ref[3 * m + k]), limit)
                        << nameOf(s) << " (" << m << "," << k << ")";
            std::vector<int16_t> back(n);
            ASSERT_EQ(inverse16(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
            int worst = 0;
            for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(back[i] - img[i]));
            EXPECT_LE(worst, kRoundTrip16) << nameOf(s);
        }
    });
}

TEST(Fft, InverseRestoresTheImage)
{
    const Size sizes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {8, 8}, {16, 4}, {4, 16}, {1, 32}, {32, 1}, {64, 64}};
    forEachBinding([&](Binding) {
        for (const Size& s : sizes) {
            const size_t n = size_t{s.w} * s.h;
            const std::vector<uint8_t> img = randomImage<uint8_t>(s, s.w * 7 + s.h, 0, 255);
            const std::vector<int16_t> img16 = randomImage<int16_t>(s, s.w * 3 + s.h, -32768, 32767);
            std::vector<float> spectrum(2 * n), spectrum16(2 * n);
            std::vector<uint8_t> back(n);
            std::vector<int16_t> back16(n);
            ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
            ASSERT_EQ(forward16(img16.data(), s.w, s.h, 0, spectrum16.data(), 0), NORLAK_SUCCESS);
            ASSERT_EQ(inverse16(spectrum16.data(), 2 * s.w, s.h, 0, back16.data(), 0), NORLAK_SUCCESS);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_LE(std::abs(back[i] - img[i]), 1) << nameOf(s) << " at " << i;
                ASSERT_LE(std::abs(back16[i] - img16[i]), kRoundTrip16) << nameOf(s) << " at " << i;
            }
        }
    });
}

// The inverse reads rows 0 .. H/2 only; with H = 2 that is both rows.
TEST(Fft, InverseReadsSpectrumRowsUpToHalfTheHeight)
{
    forEachBinding([&](Binding) {
        for (uint32_t h : {2u, 8u}) {
            const uint32_t w = 8;
            const Size s{w, h};
            const std::vector<uint8_t> img = randomImage<uint8_t>(s, h, 0, 255);
            std::vector<float> spectrum(2 * w * h);
            ASSERT_EQ(nrkFFTu8(img.data(), w, h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            std::vector<uint8_t> reference(w * h), poisoned(w * h);
            ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * w, h, 0, reference.data(), 0), NORLAK_SUCCESS);
            std::vector<float> rest(spectrum);
            for (size_t i = 2 * w * (h / 2 + 1); i < rest.size(); ++i) rest[i] = std::numeric_limits<float>::quiet_NaN();
            ASSERT_EQ(nrkIFFTf32(rest.data(), 2 * w, h, 0, poisoned.data(), 0), NORLAK_SUCCESS);
            EXPECT_EQ(poisoned, reference) << "height " << h;
            if (h == 2) {
                std::vector<float> changed(spectrum);
                changed[2 * w + 2] += 64.0f;
                ASSERT_EQ(nrkIFFTf32(changed.data(), 2 * w, h, 0, poisoned.data(), 0), NORLAK_SUCCESS);
                EXPECT_NE(poisoned, reference) << "row 1 of 2 is read";
            }
        }
    });
}

// Images past the output range saturate. The spectrum of 4x4 columns
// alternating between mean + a and mean - a is 16 mean at (0, 0) and 16 a
// at (0, 2); a NaN converts to 0 (the hardware conversion).
TEST(Fft, InverseSaturates)
{
    const uint32_t w = 4, h = 4, n = w * h;
    const auto spectrumOf = [&](float mean, float a) {
        std::vector<float> spectrum(2 * n, 0.0f);
        spectrum[0] = 16 * mean;
        spectrum[4] = 16 * a;
        return spectrum;
    };
    const auto alternating = [&](int even, int odd) {
        std::vector<int> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = i % 2 ? odd : even;
        return v;
    };
    forEachBinding([&](Binding) {
        std::vector<uint8_t> p(n);
        std::vector<int16_t> q(n);
        // 255.75 rounds to 256 (the 8-bit scaling leaves no room for more).
        ASSERT_EQ(nrkIFFTf32(spectrumOf(107.875f, 147.875f).data(), 2 * w, h, 0, p.data(), 0), NORLAK_SUCCESS);
        EXPECT_EQ(std::vector<int>(p.begin(), p.end()), alternating(255, 0)) << "255.75 and -40";
        ASSERT_EQ(inverse16(spectrumOf(20000, 20000).data(), 2 * w, h, 0, q.data(), 0), NORLAK_SUCCESS);
        EXPECT_EQ(std::vector<int>(q.begin(), q.end()), alternating(32767, 0)) << "40000 and 0";
        ASSERT_EQ(inverse16(spectrumOf(-20000, -20000).data(), 2 * w, h, 0, q.data(), 0), NORLAK_SUCCESS);
        EXPECT_EQ(std::vector<int>(q.begin(), q.end()), alternating(-32768, 0)) << "-40000 and 0";
        std::vector<float> nan = spectrumOf(0, 0);
        nan[0] = std::numeric_limits<float>::quiet_NaN();
        ASSERT_EQ(nrkIFFTf32(nan.data(), 2 * w, h, 0, p.data(), 0), NORLAK_SUCCESS);
        EXPECT_EQ(p, std::vector<uint8_t>(n, 0));
    });
}

// Spectra whose images leave the output range, up to the conversion's
// limits, through both forms (8-bit pixels, and the 16-bit kernel): each
// pixel is the exact inverse DFT of the truncated spectrum (rows past H/2
// the conjugates of rows 0 .. H/2; values past the 32-bit range, infinities
// included, read as -2^31 or 2^31 - 1, NaN as 0), rounded and clamped,
// within the fixed-point precision: one level plus 3e-4 of the image's
// largest magnitude. The 32-bit sums of these spectra leave 32 bits (8x8
// with DC 16384 gave 0, DC 1e7 gave 90, where 255 is right).
TEST(Fft, InverseClampsImagesPastTheRange)
{
    struct Term {
        uint32_t m, k;
        float re, im;
    };
    struct Case {
        const char* name;
        Size s;
        std::vector<Term> terms;
        float gain; // > 0: the spectrum of a random image, AC terms times gain, then the terms
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const auto column = [](uint32_t rows, float v) {
        std::vector<Term> t;
        for (uint32_t m = 0; m < rows; ++m) t.push_back({m, 0, v, 0});
        return t;
    };
    const Case cases[] = {
        {"DC 16383 (pixel 255.98)", {8, 8}, {{0, 0, 16383, 0}}, 0},
        {"DC 16384 (pixel 256, the input shift's edge)", {8, 8}, {{0, 0, 16384, 0}}, 0},
        {"DC 16375 and 16376 (row results 2^31 - 2^20 apart)", {8, 8}, {{0, 0, 16376, 0}, {4, 0, 16375, 0}}, 0},
        {"DC 16448 (pixel 257)", {8, 8}, {{0, 0, 16448, 0}}, 0},
        {"DC 1e7", {8, 8}, {{0, 0, 1e7f, 0}}, 0},
        {"DC -16384", {8, 8}, {{0, 0, -16384, 0}}, 0},
        {"DC -16385", {8, 8}, {{0, 0, -16385, 0}}, 0},
        {"DC -1e9", {64, 64}, {{0, 0, -1e9f, 0}}, 0},
        // Row H/2, the one left over after the four-row groups, at -2^31.
        {"row H/2 at the edge", {8, 8}, {{0, 0, 8000, 0}, {4, 0, -16384, 0}}, 0},
        {"DC 65536 (pixel 256) and an AC term", {16, 16}, {{0, 0, 65536, 0}, {1, 1, -2000, 300}}, 0},
        {"large AC", {32, 32}, {{0, 0, 131072, 0}, {0, 1, 1e6f, 0}, {3, 2, -2e5f, 4e5f}}, 0},
        {"row H/2 and column W/2", {16, 8}, {{0, 0, 30000, 0}, {4, 8, -90000, 0}, {4, 3, 5e4f, -7e4f}}, 0},
        // Row results inside 32 bits whose columns sum past them.
        {"columns past the edge", {8, 8}, column(5, 16000), 0},
        // (1e6 + 2 x 496800 cos(2 pi x / 8)) / 64: column 4 is 100, the
        // others 4647 and more.
        {"large opposing terms, column 4 in range", {8, 8}, {{0, 0, 1e6f, 0}, {0, 1, 496800, 0}}, 0},
        {"large opposing terms, 64x64", {64, 64}, {{0, 0, 1e9f, 0}, {0, 1, 499795200, 0}, {5, 3, -3e6f, 1e6f}}, 0},
        {"near the conversion limit", {64, 64}, {{0, 0, 2.1e9f, 0}, {1, 0, -2.1e9f, 0}, {0, 3, 3e9f, -3e9f}}, 0},
        {"infinite and NaN", {32, 16}, {{0, 0, inf, 0}, {2, 5, nan, -inf}, {8, 0, -inf, 0}}, 0},
        {"NaN DC, finite rest", {8, 4}, {{0, 0, nan, 0}, {1, 1, 3000, -500}}, 0},
        {"sharpened noise", {16, 16}, {}, 3},
        {"sharpened noise, 64x32", {64, 32}, {}, 2},
        {"two rows", {8, 2}, {{0, 0, 1e5f, 0}, {1, 2, -4e4f, 2e4f}}, 0},
        {"one row: DC 1200 (pixel 300)", {4, 1}, {{0, 0, 1200, 0}}, 0},
        {"one row, large AC", {16, 1}, {{0, 0, 4e6f, 0}, {0, 3, -3e6f, 5e5f}}, 0},
        {"one pixel: 300", {1, 1}, {{0, 0, 300, 0}}, 0},
        {"one column, DC 1e6", {1, 16}, {{0, 0, 1e6f, 0}, {3, 0, -2e5f, 7e4f}}, 0},
    };
    const auto truncated = [](float f) -> double {
        if (std::isnan(f)) return 0;
        return std::clamp(std::trunc(static_cast<double>(f)), -2147483648.0, 2147483647.0);
    };
    for (const Case& c : cases) {
        const uint32_t W = c.s.w, H = c.s.h;
        const size_t n = size_t{W} * H;
        std::vector<cd> X(n, 0.0);
        const auto partner = [&](size_t i) { return (H - i / W) % H * W + (W - i % W) % W; };
        if (c.gain > 0) {
            const std::vector<uint8_t> img = randomImage<uint8_t>(c.s, W + H, 0, 255);
            X = dft(std::vector<double>(img.begin(), img.end()), W, H);
            for (size_t i = 1; i < n; ++i) X[i] *= c.gain;
        }
        std::vector<float> spectrum(2 * n);
        for (size_t i = 0; i < n; ++i) {
            spectrum[2 * i] = static_cast<float>(X[i].real());
            spectrum[2 * i + 1] = static_cast<float>(X[i].imag());
        }
        // Each term and its conjugate partner, as in the spectrum of a real
        // image (the imaginary part of a self-partnered term stays: the
        // model reads it as the inverse does).
        for (const Term& t : c.terms) {
            const size_t i = t.m * W + t.k, j = partner(i);
            spectrum[2 * i] = t.re;
            spectrum[2 * i + 1] = t.im;
            if (j != i) {
                spectrum[2 * j] = t.re;
                spectrum[2 * j + 1] = -t.im;
            }
        }
        // The model: the truncated spectrum (rows 0 .. H/2 and their
        // conjugates), real part of the inverse DFT in double.
        std::vector<cd> T(n);
        for (size_t i = 0; i < n; ++i) {
            const size_t src = i / W <= H / 2 ? i : partner(i);
            const cd v(truncated(spectrum[2 * src]), truncated(spectrum[2 * src + 1]));
            T[i] = src == i ? v : std::conj(v);
        }
        const std::vector<cd> rw = roots(W), rh = roots(H);
        std::vector<cd> rows(n);
        for (uint32_t m = 0; m < H; ++m)
            for (uint32_t x = 0; x < W; ++x) {
                cd a = 0;
                for (uint32_t k = 0; k < W; ++k) a += T[m * W + k] * std::conj(rw[uint64_t{k} * x % W]);
                rows[m * W + x] = a;
            }
        std::vector<double> exact(n);
        double peak = 0;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                cd a = 0;
                for (uint32_t m = 0; m < H; ++m) a += rows[m * W + x] * std::conj(rh[uint64_t{m} * y % H]);
                exact[y * W + x] = a.real() / static_cast<double>(n);
                peak = std::max(peak, std::abs(exact[y * W + x]));
            }
        const double tolerance = 1 + 3e-4 * peak;
        const auto level = [](double v, double lo, double hi) { return std::clamp(std::floor(v + 0.5), lo, hi); };
        forEachBinding([&](Binding) {
            std::vector<uint8_t> p(n, 0xCC);
            std::vector<int16_t> q(n, 0x5A5A);
            ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * W, H, 0, p.data(), 0), NORLAK_SUCCESS) << c.name;
            ASSERT_EQ(inverse16(spectrum.data(), 2 * W, H, 0, q.data(), 0), NORLAK_SUCCESS) << c.name;
            for (size_t i = 0; i < n; ++i) {
                const double e = exact[i];
                ASSERT_GE(p[i], level(e - tolerance, 0, 255)) << c.name << " at " << i << ": exact " << e;
                ASSERT_LE(p[i], level(e + tolerance, 0, 255)) << c.name << " at " << i << ": exact " << e;
                ASSERT_GE(q[i], level(e - tolerance, -32768, 32767)) << c.name << " 16-bit at " << i << ": exact " << e;
                ASSERT_LE(q[i], level(e + tolerance, -32768, 32767)) << c.name << " 16-bit at " << i << ": exact " << e;
            }
        });
        expectSameUnderBothBindings(std::string(c.name) + " C and NEON", {{W, H, kPacked}, {2 * size_t{W}, H, kPacked}},
                                    [&](std::vector<Plane>& out) {
                                        EXPECT_EQ(nrkIFFTf32(spectrum.data(), 2 * W, H, 0, out[0].data(), out[0].stride()),
                                                  NORLAK_SUCCESS);
                                        EXPECT_EQ(inverse16(spectrum.data(), 2 * W, H, 0,
                                                            reinterpret_cast<int16_t*>(out[1].data()), out[1].stride()),
                                                  NORLAK_SUCCESS);
                                    });
    }
}

// Full-scale images bring the inverse's 32-bit sums next to their edge (a
// white image's row results are 255 x 2^23, 2^31 - 2^23): they come back
// exactly, in every size class (one row, one column, four-line groups and
// lines left over).
TEST(Fft, FullScaleImagesComeBackExactly)
{
    const Size sizes[] = {{1, 1}, {2, 2}, {8, 8}, {64, 16}, {16, 64}, {256, 256}, {4096, 2}, {2, 4096}, {32, 1}, {1, 32}};
    const auto pattern = [](int kind, uint32_t x, uint32_t y) -> uint8_t {
        switch (kind) {
        case 0: return 255;
        case 1: return 0;
        case 2: return (x + y) % 2 ? 255 : 0; // checkerboard
        case 3: return x % 2 ? 0 : 255;       // columns
        default: return y % 2 ? 0 : 255;      // rows
        }
    };
    forEachBinding([&](Binding) {
        for (const Size& s : sizes)
            for (int kind = 0; kind < 5; ++kind) {
                const size_t n = size_t{s.w} * s.h;
                std::vector<uint8_t> img(n), back(n, 0xCC);
                for (size_t i = 0; i < n; ++i) img[i] = pattern(kind, static_cast<uint32_t>(i % s.w), static_cast<uint32_t>(i / s.w));
                std::vector<float> spectrum(2 * n);
                ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
                ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
                ASSERT_EQ(back, img) << nameOf(s) << " pattern " << kind;
            }
    });
}

// One-point axes are the identity, as for the DFT; an inverse row of one
// float holds no complex value and is refused with nothing written.
TEST(Fft, OnePointAxes)
{
    forEachBinding([&](Binding) {
        const uint8_t one = 77;
        float pair[2] = {-1, -1};
        ASSERT_EQ(nrkFFTu8(&one, 1, 1, 0, pair, 0), NORLAK_SUCCESS);
        EXPECT_EQ(pair[0], 77.0f);
        EXPECT_EQ(pair[1], 0.0f);
        uint8_t back = 0;
        ASSERT_EQ(nrkIFFTf32(pair, 2, 1, 0, &back, 0), NORLAK_SUCCESS);
        EXPECT_EQ(back, 77);
        back = 5;
        EXPECT_EQ(nrkIFFTf32(pair, 1, 1, 0, &back, 0), NORLAK_EBADPARAM);
        EXPECT_EQ(back, 5);
        int16_t back16 = 5;
        EXPECT_EQ(inverse16(pair, 1, 4, 0, &back16, 0), NORLAK_EBADPARAM);
        EXPECT_EQ(back16, 5);
        // A column (width 1) transforms along its height only.
        const Size s{1, 16};
        const std::vector<uint8_t> column = randomImage<uint8_t>(s, 3, 0, 255);
        std::vector<float> spectrum(32);
        ASSERT_EQ(nrkFFTu8(column.data(), 1, 16, 0, spectrum.data(), 0), NORLAK_SUCCESS);
        const std::vector<cd> ref = dft(std::vector<double>(column.begin(), column.end()), 1, 16);
        for (size_t i = 0; i < 16; ++i) EXPECT_LE(std::abs(at(spectrum, i) - ref[i]), 1.0) << i;
        std::vector<uint8_t> restored(16);
        ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2, 16, 0, restored.data(), 0), NORLAK_SUCCESS);
        EXPECT_EQ(restored, column);
    });
}

// The spectrum's rows advance by the byte stride rounded down to whole
// floats; the inverse takes float rows only a whole number of floats apart
// (it refuses other strides, nothing written). Sample rows use the byte
// stride as it is.
TEST(Fft, FloatRowsAreWholeFloatsApart)
{
    const uint32_t w = 4, h = 4;
    const Size s{w, h};
    const std::vector<uint8_t> img = randomImage<uint8_t>(s, 1, 0, 255);
    forEachBinding([&](Binding) {
        std::vector<float> packed(2 * w * h), wide(3 * w * h, 9.0f);
        ASSERT_EQ(nrkFFTu8(img.data(), w, h, 0, packed.data(), 0), NORLAK_SUCCESS);
        ASSERT_EQ(nrkFFTu8(img.data(), w, h, 0, wide.data(), 4 * 9 + 3), NORLAK_SUCCESS); // rows 9 floats apart
        for (uint32_t y = 0; y < h; ++y) {
            EXPECT_EQ(std::vector<float>(wide.begin() + 9 * y, wide.begin() + 9 * y + 8),
                      std::vector<float>(packed.begin() + 8 * y, packed.begin() + 8 * y + 8))
                << "row " << y;
            if (y + 1 < h) {
                EXPECT_EQ(wide[9 * y + 8], 9.0f) << "gap after row " << y;
            }
        }
        std::vector<uint8_t> back(5 * h, 0xCC);
        EXPECT_EQ(nrkIFFTf32(wide.data(), 2 * w, h, 4 * 9 + 3, back.data(), 5), NORLAK_EBADPARAM);
        EXPECT_EQ(back, std::vector<uint8_t>(5 * h, 0xCC));
        ASSERT_EQ(nrkIFFTf32(wide.data(), 2 * w, h, 4 * 9, back.data(), 5), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < h; ++y) {
            EXPECT_EQ(std::vector<uint8_t>(back.begin() + 5 * y, back.begin() + 5 * y + 4),
                      std::vector<uint8_t>(img.begin() + w * y, img.begin() + w * y + 4));
            EXPECT_EQ(back[5 * y + 4], 0xCC);
        }
    });
}

int g_refused = 0;
void* refuseAligned(uint32_t, uint32_t)
{
    ++g_refused;
    return nullptr;
}

TEST(Fft, MissingScratchMemoryIsReportedWithNothingWritten)
{
    const pfnnrkGetScratchBufferAligned saved = nrkGetScratchBufferAligned_;
    forEachBinding([&](Binding) {
        for (uint32_t h : {1u, 8u}) {
            std::vector<uint8_t> img(8 * h, 100);
            std::vector<float> spectrum(16 * h, 3.0f);
            std::vector<int16_t> samples(8 * h, 7);
            nrkGetScratchBufferAligned_ = refuseAligned;
            g_refused = 0;
            EXPECT_EQ(nrkFFTu8(img.data(), 8, h, 0, spectrum.data(), 0), NORLAK_ENORES);
            EXPECT_EQ(nrkIFFTf32(spectrum.data(), 16, h, 0, img.data(), 0), NORLAK_ENORES);
            EXPECT_EQ(inverse16(spectrum.data(), 16, h, 0, samples.data(), 0), NORLAK_ENORES);
            nrkGetScratchBufferAligned_ = saved;
            EXPECT_EQ(g_refused, 3);
            EXPECT_EQ(spectrum, std::vector<float>(16 * h, 3.0f));
            EXPECT_EQ(img, std::vector<uint8_t>(8 * h, 100));
            EXPECT_EQ(samples, std::vector<int16_t>(8 * h, 7));
        }
    });
}

// NEON against C: every float bit and sample, with rows left over after the
// four-row groups, columns left over after the four-column groups, padded
// strides with guard bytes, extreme and non-finite inverse inputs.
TEST(Fft, NeonMatchesPortable)
{
    const Size sizes[] = {{1, 4}, {2, 4}, {4, 4}, {8, 2}, {8, 8}, {16, 8}, {32, 4}, {4, 64}, {128, 8}, {128, 128}};
    constexpr Layout kQuad{12, 4, "padded+12"};
    for (const Size& s : sizes)
        for (const Layout& layout : {kPacked, kQuad}) {
            const std::string name = nameOf(s) + " " + layout.name;
            const Plane src(s.w, s.h, layout, s.w + s.h, Plane::kSource);
            const Plane src16(2 * size_t{s.w}, s.h, layout, s.w * s.h, Plane::kSource);
            expectSameUnderBothBindings(name + " forward", {{8 * size_t{s.w}, s.h, layout}, {8 * size_t{s.w}, s.h, layout}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(nrkFFTu8(src.data(), s.w, s.h, src.stride(),
                                                               reinterpret_cast<float*>(out[0].data()), out[0].stride()),
                                                      NORLAK_SUCCESS);
                                            EXPECT_EQ(forward16(reinterpret_cast<const int16_t*>(src16.data()), s.w,
                                                                s.h, src16.stride(),
                                                                reinterpret_cast<float*>(out[1].data()),
                                                                out[1].stride()),
                                                      NORLAK_SUCCESS);
                                        });
            // Spectra of images, and raw floats over the whole range.
            Plane spectrum(8 * size_t{s.w}, s.h, layout, 1);
            bind(Binding::C);
            ASSERT_EQ(nrkFFTu8(src.data(), s.w, s.h, src.stride(), reinterpret_cast<float*>(spectrum.data()),
                               spectrum.stride()),
                      NORLAK_SUCCESS);
            Plane raw(8 * size_t{s.w}, s.h, layout, 2);
            Lcg r(s.w);
            for (size_t y = 0; y < s.h; ++y)
                for (size_t i = 0; i < 2 * size_t{s.w}; ++i) {
                    const uint32_t pick = r.below(16);
                    const float f = pick == 0   ? std::numeric_limits<float>::quiet_NaN()
                                    : pick == 1 ? 3e9f
                                    : pick == 2 ? -3e9f
                                                : static_cast<float>(static_cast<int32_t>(r.next())) / 16.0f;
                    std::memcpy(raw.row(y) + 4 * i, &f, 4);
                }
            for (const Plane* in : {&spectrum, &raw})
                expectSameUnderBothBindings(name + (in == &raw ? " inverse raw" : " inverse"),
                                            {{s.w, s.h, layout}, {2 * size_t{s.w}, s.h, layout}},
                                            [&](std::vector<Plane>& out) {
                                                const auto* f = reinterpret_cast<const float*>(in->data());
                                                EXPECT_EQ(nrkIFFTf32(f, 2 * s.w, s.h, in->stride(), out[0].data(),
                                                                     out[0].stride()),
                                                          NORLAK_SUCCESS);
                                                EXPECT_EQ(inverse16(f, 2 * s.w, s.h, in->stride(),
                                                                    reinterpret_cast<int16_t*>(out[1].data()),
                                                                    out[1].stride()),
                                                          NORLAK_SUCCESS);
                                            });
        }
}

#if NORLAK_HAVE_OPENCV
// cv::dft of the image as CV_64F with a complex output, on larger sizes and
// the 4096-point reach of the tables; forward then inverse within 1.
TEST(Fft, AgreesWithOpenCV)
{
    const Size sizes[] = {{512, 512}, {4096, 2}, {2, 4096}, {256, 64}};
    forEachBinding([&](Binding) {
        for (const Size& s : sizes) {
            const size_t n = size_t{s.w} * s.h;
            const std::vector<uint8_t> img = randomImage<uint8_t>(s, s.w ^ s.h, 0, 255);
            cv::Mat m(static_cast<int>(s.h), static_cast<int>(s.w), CV_64F), ref;
            for (size_t i = 0; i < n; ++i) m.at<double>(static_cast<int>(i / s.w), static_cast<int>(i % s.w)) = img[i];
            cv::dft(m, ref, cv::DFT_COMPLEX_OUTPUT);
            std::vector<float> spectrum(2 * n);
            ASSERT_EQ(nrkFFTu8(img.data(), s.w, s.h, 0, spectrum.data(), 0), NORLAK_SUCCESS);
            std::vector<cd> reference(n);
            for (size_t i = 0; i < n; ++i) {
                const cv::Vec2d e = ref.at<cv::Vec2d>(static_cast<int>(i / s.w), static_cast<int>(i % s.w));
                reference[i] = cd(e[0], e[1]);
            }
            const double limit = bound(std::vector<double>(img.begin(), img.end()), reference);
            for (size_t i = 0; i < n; ++i) {
                const cv::Vec2d e = ref.at<cv::Vec2d>(static_cast<int>(i / s.w), static_cast<int>(i % s.w));
                ASSERT_LE(std::abs(at(spectrum, i) - cd(e[0], e[1])), limit) << nameOf(s) << " at " << i;
            }
            std::vector<uint8_t> back(n);
            ASSERT_EQ(nrkIFFTf32(spectrum.data(), 2 * s.w, s.h, 0, back.data(), 0), NORLAK_SUCCESS);
            for (size_t i = 0; i < n; ++i) ASSERT_LE(std::abs(back[i] - img[i]), 1) << nameOf(s) << " at " << i;
        }
    });
}
#endif

} // namespace
