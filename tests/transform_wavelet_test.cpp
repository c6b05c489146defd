// Haar and 5/3 wavelets: the NEON line kernels against the portable ones
// (lengths around the eight-coefficient step, several increments, extreme
// samples, guard bytes), multi-line kernels against the single-line ones,
// hand-computed lines, the eight drivers against a reference built from
// the line formulas (natural and transposed layouts, odd and tiny sizes,
// padded strides), round trips (the 5/3 pairs within their stated bounds on
// a large image, and samples that reach them; Haar blocks that come back 2
// levels off), the Haar drivers' Q15 constants,
// the older entry names, and missing scratch memory (one log line for the
// portable drivers, none for NEON, nothing written, everything released).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakWavelet.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

using namespace nrktest;

namespace {

using Values = std::vector<int64_t>;

// ---- Reference: the line formulas in 64-bit arithmetic ----------------------

int64_t q15(int64_t v) { return (v + (1 << 14)) >> 15; }
int64_t q14(int64_t v) { return (v + (1 << 13)) >> 14; }
int64_t sat16(int64_t v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }
int64_t exact(int64_t v) { return v; }
int64_t clamp8(int64_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Whole-sample symmetric extension: index i of a line of n samples.
int64_t at(const Values& x, int64_t i)
{
    const int64_t n = static_cast<int64_t>(x.size());
    if (n == 1) return x[0];
    const int64_t period = 2 * (n - 1);
    int64_t m = ((i % period) + period) % period;
    return x[m < n ? m : period - m];
}

int64_t low53(const Values& x, int64_t c)
{
    return q14((at(x, c - 1) + at(x, c + 1)) * 5793 + at(x, c) * 17378 - (at(x, c - 2) + at(x, c + 2)) * 2896);
}
int64_t high53(const Values& x, int64_t c) { return q15(at(x, c) * 23170 - (at(x, c - 1) + at(x, c + 1)) * 11585); }

// Forward lines: low band, then high band.
Values haarForward(const Values& x)
{
    const size_t n = x.size(), lows = (n + 1) / 2;
    Values out(n);
    for (size_t k = 0; k < n / 2; ++k) {
        out[k] = q15((x[2 * k] + x[2 * k + 1]) * 23170);
        out[lows + k] = q15((x[2 * k] - x[2 * k + 1]) * 23170);
    }
    if (n & 1) out[n / 2] = q15(x[n - 1] * 46340);
    return out;
}

Values forward53(const Values& x)
{
    const size_t n = x.size(), lows = (n + 1) / 2;
    Values out(n);
    for (size_t k = 0; k < lows; ++k) out[k] = low53(x, 2 * k);
    for (size_t k = 0; k < n / 2; ++k) out[lows + k] = high53(x, 2 * k + 1);
    return out;
}

// Inverse lines from a coefficient line (low band, then high band). A lone
// low coefficient (odd n) goes back through 1/sqrt(2).
Values interleaved(const Values& c)
{
    const size_t n = c.size(), lows = (n + 1) / 2;
    Values y(n);
    for (size_t k = 0; k < lows; ++k) y[2 * k] = c[k];
    for (size_t k = 0; k < n / 2; ++k) y[2 * k + 1] = c[lows + k];
    return y;
}

Values haarInverse(const Values& c)
{
    const Values y = interleaved(c);
    const size_t n = y.size();
    Values out(n);
    for (size_t k = 0; k < n / 2; ++k) {
        out[2 * k] = q15((y[2 * k] + y[2 * k + 1]) * 23170);
        out[2 * k + 1] = q15((y[2 * k] - y[2 * k + 1]) * 23170);
    }
    if (n & 1) out[n - 1] = q15(y[n - 1] * 23170);
    return out;
}

Values inverse53(const Values& c)
{
    const Values y = interleaved(c);
    const size_t n = y.size();
    Values out(n);
    if (n == 1) return {q15(y[0] * 23170)};
    for (size_t k = 0; k < n / 2; ++k) {
        out[2 * k] = high53(y, 2 * k);
        out[2 * k + 1] = low53(y, 2 * k + 1);
    }
    if (n & 1) out[n - 1] = high53(y, n - 1);
    return out;
}

using LineFn = Values (*)(const Values&);
using Store = int64_t (*)(int64_t);
using Grid = std::vector<Values>; // rows

Values mapped(const Values& v, int64_t (*f)(int64_t))
{
    Values out(v);
    for (int64_t& e : out) e = f(e);
    return out;
}

Grid transposed(const Grid& g)
{
    Grid t(g.empty() ? 0 : g[0].size(), Values(g.size()));
    for (size_t r = 0; r < g.size(); ++r)
        for (size_t c = 0; c < g[r].size(); ++c) t[c][r] = g[r][c];
    return t;
}

// Rows through `first`, then columns through `second`; int16 in between
// (saturated, unless `between` says otherwise).
Grid separable(const Grid& g, LineFn first, LineFn second, int64_t (*store)(int64_t),
               int64_t (*between)(int64_t) = sat16)
{
    Grid rows;
    for (const Values& r : g) rows.push_back(mapped(first(r), between));
    Grid cols;
    for (const Values& c : transposed(rows)) cols.push_back(mapped(second(c), store));
    return transposed(cols);
}

// ---- Images -----------------------------------------------------------------

constexpr Layout kEven16{6, 0, "padded+6"};
constexpr Layout kEvenOffset{10, 2, "offset+2"};

Grid gridOf(const Plane& p, size_t w, size_t h, bool wide)
{
    Grid g(h, Values(w));
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            if (wide) {
                int16_t v;
                std::memcpy(&v, p.row(y) + 2 * x, 2);
                g[y][x] = v;
            } else {
                g[y][x] = p.row(y)[x];
            }
        }
    return g;
}

void fill(Plane& p, const Grid& g, bool wide)
{
    for (size_t y = 0; y < g.size(); ++y)
        for (size_t x = 0; x < g[y].size(); ++x) {
            if (wide) {
                const int16_t v = static_cast<int16_t>(g[y][x]);
                std::memcpy(p.row(y) + 2 * x, &v, 2);
            } else {
                p.row(y)[x] = static_cast<uint8_t>(g[y][x]);
            }
        }
}

// Random samples: pixels, or int16 with a share of the extremes.
Grid randomGrid(size_t w, size_t h, bool wide, uint32_t seed)
{
    Lcg r(seed);
    Grid g(h, Values(w));
    for (Values& row : g)
        for (int64_t& v : row) {
            if (!wide) {
                v = r.below(256);
            } else {
                const uint32_t pick = r.below(10);
                v = pick == 0 ? 32767 : pick == 1 ? -32768 : static_cast<int64_t>(r.below(65536)) - 32768;
            }
        }
    return g;
}

// ---- Line kernels -------------------------------------------------------------

const uint32_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 15, 16, 17, 18, 19, 31, 32, 33, 34, 40, 47, 64, 67};

// A guarded int16 output area large enough for the increments used.
struct Out16 {
    std::vector<int16_t> v;
    explicit Out16(size_t n) : v(n + 64, static_cast<int16_t>(0x5A5A)) {}
    int16_t* data() { return v.data() + 32; }
};

struct KernelCase {
    const char* name;
    // Runs the C (neon false) or NEON kernel on a fresh copy of the input
    // line(s) and returns the output area and the line buffer afterwards.
    std::function<std::vector<int16_t>(bool neon, const std::vector<int16_t>& input, uint32_t n, size_t inc)> run;
    std::function<size_t(uint32_t n)> inputSize;
    // Increments under which no two outputs share an element.
    std::vector<size_t> increments;
};

template <class Out>
std::vector<int16_t> widened(const std::vector<Out>& v)
{
    return std::vector<int16_t>(v.begin(), v.end());
}

// Output area for n values of `lines` lines written at increment inc.
size_t outSize(uint32_t n, size_t inc, size_t lines) { return (size_t{n} + 1) * inc + lines + 8; }

std::vector<KernelCase> kernelCases()
{
    using K16 = void (*)(int16_t*, const int16_t*, uint32_t, size_t);
    using K16x4 = void (*)(int16_t*, const int16_t*, uint32_t, size_t, size_t);
    using KGuard = void (*)(int16_t*, int16_t*, uint32_t, size_t);
    using KU8 = void (*)(int16_t*, const uint8_t*, uint32_t, size_t);
    using KU8x4 = void (*)(int16_t*, const uint8_t*, uint32_t, size_t, size_t);
    using KOut8 = void (*)(uint8_t*, const int16_t*, uint32_t, size_t);
    using KOut8x4 = void (*)(uint8_t*, const int16_t*, uint32_t, size_t, size_t);

    const auto plain16 = [](K16 c, K16 v, size_t lines) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            Out16 out(outSize(n, inc, lines));
            (neon ? v : c)(out.data(), in.data(), n, inc);
            return out.v;
        };
    };
    const auto guarded = [](KGuard c, KGuard v, size_t lines) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            std::vector<int16_t> line(in);
            Out16 out(outSize(n, inc, lines));
            (neon ? v : c)(out.data(), line.data(), n, inc);
            out.v.insert(out.v.end(), line.begin(), line.end());
            return out.v;
        };
    };
    const auto fourRows16 = [](K16x4 c, K16x4 v) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            Out16 out(outSize(n, inc, 4));
            // Rows n + 3 samples apart, an odd byte stride rounded down.
            (neon ? v : c)(out.data(), in.data(), n, inc, 2 * (size_t{n} + 3) + 1);
            return out.v;
        };
    };
    const auto fromBytes = [](const std::vector<int16_t>& in) {
        std::vector<uint8_t> b(in.size());
        for (size_t i = 0; i < in.size(); ++i) b[i] = static_cast<uint8_t>(in[i]);
        return b;
    };
    const auto bytes1 = [=](KU8 c, KU8 v) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            const std::vector<uint8_t> b = fromBytes(in);
            Out16 out(outSize(n, inc, 1));
            (neon ? v : c)(out.data(), b.data(), n, inc);
            return out.v;
        };
    };
    const auto bytes4 = [=](KU8x4 c, KU8x4 v) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            const std::vector<uint8_t> b = fromBytes(in);
            Out16 out(outSize(n, inc, 4));
            (neon ? v : c)(out.data(), b.data(), n, inc, size_t{n} + 5);
            return out.v;
        };
    };
    const auto pixels = [](auto c, auto v, bool four) {
        return [=](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t inc) {
            std::vector<uint8_t> out(outSize(n, inc, 4) + 64, 0xA5);
            if constexpr (std::is_same_v<decltype(c), KOut8x4>)
                (neon ? v : c)(out.data() + 32, in.data(), n, inc, 2 * (size_t{n} + 3) + 1);
            else
                (neon ? v : c)(out.data() + 32, in.data(), n, inc);
            (void)four;
            return widened(out);
        };
    };
    const auto single = [](size_t extra) { return [=](uint32_t n) { return size_t{n} + extra; }; };
    const auto rows4 = [](uint32_t n) { return 4 * (size_t{n} + 3); };

    return {
        {"haar_uint8", bytes1(inrk_dwt_haar_uint8_randomwrite, inrk_dwt_haar_uint8_randomwriteV), single(0), {1, 2, 3, 7}},
        {"haar_uint8_4lines",
         bytes4(inrk_dwt_haar_uint8_randomwrite_4lines, inrk_dwt_haar_uint8_randomwrite_4linesV),
         [](uint32_t n) { return 4 * (size_t{n} + 5); }, {4, 5, 11}},
        {"haar_int16_seq", plain16(inrk_dwt_haar_int16_seqwrite, inrk_dwt_haar_int16_seqwriteV, 1), single(0), {1, 2, 3, 7}},
        {"haar_int16_random", plain16(dwt_haar_int16_randomwrite, dwt_haar_int16_randomwriteV, 1), single(0), {1, 2, 3, 7}},
        {"haar_int16_4lines", fourRows16(dwt_haar_int16_randomwrite_4lines, dwt_haar_int16_randomwrite_4linesV),
         rows4, {4, 5, 11}},
        {"53_forward", guarded(inrk_dwt_53tab_int16_randomwrite, inrk_dwt_53tab_int16_randomwriteV, 1), single(4), {1, 2, 3, 7}},
        {"53_forward_2lines",
         guarded(inrk_dwt_53tab_int16_randomwrite_2lines, inrk_dwt_53tab_int16_randomwrite_2linesV, 2),
         [](uint32_t n) { return 2 * (size_t{n} + 4); }, {2, 3, 7}},
        {"53_inverse",
         guarded(inrk_wavelet_transform_inverse_1d_int16, inrk_wavelet_transform_inverse_1d_int16V, 1), single(4), {2, 3, 4, 7}},
        {"53_inverse_2lines",
         guarded(inrk_wavelet_transform_inverse_1d_int16_2lines, inrk_wavelet_transform_inverse_1d_int16_2linesV,
                 2),
         [](uint32_t n) { return 2 * (size_t{n} + 4); }, {4, 5, 9}},
        {"haar_inverse",
         plain16(inrk_wavelet_transform_inverse_1d_int16_haar, inrk_wavelet_transform_inverse_1d_int16_haarV, 1),
         single(0), {2, 3, 4, 7}},
        {"haar_inverse_4lines",
         plain16(inrk_wavelet_transform_inverse_1d_int16_haar_4lines,
                 inrk_wavelet_transform_inverse_1d_int16_haar_4linesV, 4),
         [](uint32_t n) { return 4 * size_t{n}; }, {8, 9, 13}},
        {"haar_inverse_uint8_line",
         [](bool neon, const std::vector<int16_t>& in, uint32_t n, size_t) {
             std::vector<uint8_t> out(size_t{n} + 64, 0xA5);
             (neon ? inrk_wavelet_transform_inverse_1d_uint8_haarV : inrk_wavelet_transform_inverse_1d_uint8_haar)(
                 out.data() + 32, in.data(), n);
             return widened(out);
         },
         single(0), {2}},
        {"haar_inverse_uint8", pixels(KOut8{idwt_haar_uint8_randomwrite}, KOut8{idwt_haar_uint8_randomwriteV}, false),
         single(0), {2, 3, 4, 7}},
        {"haar_inverse_uint8_4lines",
         pixels(KOut8x4{idwt_haar_uint8_randomwrite_4lines}, KOut8x4{idwt_haar_uint8_randomwrite_4linesV}, true),
         rows4, {8, 9, 13}},
    };
}

class WaveletLineKernel : public ::testing::TestWithParam<KernelCase> {};

TEST_P(WaveletLineKernel, NeonTwinMatchesPortableKernel)
{
    const KernelCase& k = GetParam();
    Lcg r(7);
    for (uint32_t n : kLengths)
        for (size_t inc : k.increments) {
            std::vector<int16_t> in(k.inputSize(n) + 1);
            for (int16_t& v : in) {
                const uint32_t pick = r.below(8);
                v = static_cast<int16_t>(pick == 0 ? 32767 : pick == 1 ? -32768 : r.below(65536));
            }
            EXPECT_EQ(k.run(false, in, n, inc), k.run(true, in, n, inc)) << k.name << " n " << n << " inc " << inc;
        }
}

INSTANTIATE_TEST_SUITE_P(Wavelet, WaveletLineKernel, ::testing::ValuesIn(kernelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The portable forward Haar kernels without the clamp, which the 8-bit
// drivers' second pass takes, give the saturating kernels' results (C and
// NEON) on every line whose results fit int16: samples within +-23170, the
// bounds themselves included.
TEST(WaveletLineKernels, UnclampedHaarMatchesSaturatingWhereResultsFit)
{
    using K16 = void (*)(int16_t*, const int16_t*, uint32_t, size_t);
    using K16x4 = void (*)(int16_t*, const int16_t*, uint32_t, size_t, size_t);
    const struct {
        const char* name;
        K16 fit, c, v;
    } singles[] = {{"seq", inrk_dwt_haar_int16_seqwriteFit, inrk_dwt_haar_int16_seqwrite, inrk_dwt_haar_int16_seqwriteV},
                   {"random", dwt_haar_int16_randomwriteFit, dwt_haar_int16_randomwrite, dwt_haar_int16_randomwriteV}};
    const K16x4 four[] = {dwt_haar_int16_randomwrite_4linesFit, dwt_haar_int16_randomwrite_4lines,
                          dwt_haar_int16_randomwrite_4linesV};
    Lcg r(23);
    for (uint32_t n : kLengths)
        for (size_t inc : {4, 5, 11}) {
            const size_t lineStep = size_t{n} + 3;
            std::vector<int16_t> in(4 * lineStep + 1);
            for (int16_t& v : in) {
                const uint32_t pick = r.below(6);
                v = static_cast<int16_t>(pick == 0 ? 23170 : pick == 1 ? -23170 : int32_t(r.below(46341)) - 23170);
            }
            for (const auto& k : singles) {
                Out16 fit(outSize(n, inc, 1)), c(outSize(n, inc, 1)), v(outSize(n, inc, 1));
                k.fit(fit.data(), in.data(), n, inc);
                k.c(c.data(), in.data(), n, inc);
                k.v(v.data(), in.data(), n, inc);
                EXPECT_EQ(fit.v, c.v) << k.name << " n " << n << " inc " << inc;
                EXPECT_EQ(fit.v, v.v) << k.name << " n " << n << " inc " << inc;
            }
            std::vector<Out16> outs;
            for (K16x4 k : four) {
                outs.emplace_back(outSize(n, inc, 4));
                k(outs.back().data(), in.data(), n, inc, 2 * lineStep + 1);
            }
            EXPECT_EQ(outs[0].v, outs[1].v) << "4 lines n " << n << " inc " << inc;
            EXPECT_EQ(outs[0].v, outs[2].v) << "4 lines n " << n << " inc " << inc;
        }
}

// The multi-line kernels give the single-line results, line by line (the
// portable two-line forward 5/3 in blocks of 512 pairs: lines past 1024
// samples take more than one).
TEST(WaveletLineKernels, MultiLineFormsAreSingleLinesSideBySide)
{
    for (bool neon : {false, true})
        for (uint32_t n : {1u, 6u, 17u, 40u, 1024u, 1025u, 2051u}) {
            SCOPED_TRACE(std::string(neon ? "NEON" : "C") + " n " + std::to_string(n));
            const size_t inc = 9, lineStep = size_t{n} + 4;
            Lcg r(n);
            std::vector<int16_t> lines(2 * lineStep);
            for (int16_t& v : lines) v = static_cast<int16_t>(r.below(65536));
            for (int inverse = 0; inverse < 2; ++inverse) {
                std::vector<int16_t> pair(lines), one(lines);
                Out16 both(outSize(n, inc, 2)), each(outSize(n, inc, 2));
                const auto two = inverse ? (neon ? inrk_wavelet_transform_inverse_1d_int16_2linesV
                                                 : inrk_wavelet_transform_inverse_1d_int16_2lines)
                                         : (neon ? inrk_dwt_53tab_int16_randomwrite_2linesV
                                                 : inrk_dwt_53tab_int16_randomwrite_2lines);
                const auto single = inverse ? (neon ? inrk_wavelet_transform_inverse_1d_int16V
                                                    : inrk_wavelet_transform_inverse_1d_int16)
                                            : (neon ? inrk_dwt_53tab_int16_randomwriteV
                                                    : inrk_dwt_53tab_int16_randomwrite);
                two(both.data(), pair.data(), n, inc);
                single(each.data(), one.data(), n, inc);
                single(each.data() + 1, one.data() + lineStep, n, inc);
                EXPECT_EQ(both.v, each.v) << (inverse ? "inverse" : "forward");
            }
            std::vector<int16_t> quad(4 * size_t{n});
            for (int16_t& v : quad) v = static_cast<int16_t>(r.below(65536));
            Out16 four(outSize(n, inc, 4)), each(outSize(n, inc, 4));
            (neon ? inrk_wavelet_transform_inverse_1d_int16_haar_4linesV
                  : inrk_wavelet_transform_inverse_1d_int16_haar_4lines)(four.data(), quad.data(), n, inc);
            for (size_t j = 0; j < 4; ++j)
                (neon ? inrk_wavelet_transform_inverse_1d_int16_haarV : inrk_wavelet_transform_inverse_1d_int16_haar)(
                    each.data() + j, quad.data() + j * n, n, inc);
            EXPECT_EQ(four.v, each.v) << "inverse Haar";
        }
}

// Hand-computed lines (Q15 1/sqrt(2) = 23170, sqrt(2) = 46340).
TEST(WaveletLineKernels, HandComputedLines)
{
    for (bool neon : {false, true}) {
        SCOPED_TRACE(neon ? "NEON" : "C");
        // Haar of 10 20 30: low (30 * 23170 + 16384) >> 15 = 21, the lone 30
        // times sqrt(2): 42, high (-10 * 23170 + 16384) >> 15 = -7.
        const uint8_t pixels[] = {10, 20, 30};
        Out16 haar(8);
        (neon ? inrk_dwt_haar_uint8_randomwriteV : inrk_dwt_haar_uint8_randomwrite)(haar.data(), pixels, 3, 1);
        EXPECT_EQ(std::vector<int16_t>(haar.data(), haar.data() + 3), (std::vector<int16_t>{21, 42, -7}));

        // One 5/3 sample is a constant line: 100 * (2 * 5793 + 17378 - 2 * 2896)
        // / 16384 = 141.4 -> 141; and back: 141 * 23170 / 32768 = 99.7 -> 100.
        std::vector<int16_t> one = {0, 0, 100, 0, 0};
        Out16 low(4);
        (neon ? inrk_dwt_53tab_int16_randomwriteV : inrk_dwt_53tab_int16_randomwrite)(low.data(), one.data(), 1, 1);
        EXPECT_EQ(low.data()[0], 141);
        EXPECT_EQ(one, (std::vector<int16_t>{100, 100, 100, 100, 100})) << "every guard is the sample";
        std::vector<int16_t> back = {0, 0, 141, 0, 0};
        (neon ? inrk_wavelet_transform_inverse_1d_int16V : inrk_wavelet_transform_inverse_1d_int16)(
            low.data(), back.data(), 1, 2);
        EXPECT_EQ(low.data()[0], 100);

        // Two 5/3 samples 4, 8: the guards are the samples (8 4 | 4 8 | 4 8),
        // low (2 * 8 * 5793 + 4 * 17378 - 2 * 4 * 2896 + 8192) >> 14 = 8,
        // high (8 * 23170 - 2 * 4 * 11585 + 16384) >> 15 = 3.
        std::vector<int16_t> two = {0, 0, 4, 8, 0, 0};
        Out16 lh(4);
        (neon ? inrk_dwt_53tab_int16_randomwriteV : inrk_dwt_53tab_int16_randomwrite)(lh.data(), two.data(), 2, 1);
        EXPECT_EQ(std::vector<int16_t>(lh.data(), lh.data() + 2), (std::vector<int16_t>{8, 3}));
        EXPECT_EQ(two, (std::vector<int16_t>{4, 8, 4, 8, 4, 8}));

        // int16 results saturate: (65534 * 23170 + 16384) >> 15 = 46339 -> 32767,
        // (-65536 * 23170 + 16384) >> 15 = -46340 -> -32768.
        const int16_t extreme[] = {32767, 32767, -32768, -32768};
        Out16 saturated(4);
        (neon ? inrk_dwt_haar_int16_seqwriteV : inrk_dwt_haar_int16_seqwrite)(saturated.data(), extreme, 4, 1);
        EXPECT_EQ(std::vector<int16_t>(saturated.data(), saturated.data() + 4),
                  (std::vector<int16_t>{32767, -32768, 0, 0}));

        // Pixels clamp: (400 * 23170 + 16384) >> 15 = 283 -> 255 and -283 -> 0;
        // a lone 100 goes back through 1/sqrt(2): 71.
        const int16_t coefficients[] = {0, 400, 100};
        uint8_t samples[3] = {};
        (neon ? inrk_wavelet_transform_inverse_1d_uint8_haarV : inrk_wavelet_transform_inverse_1d_uint8_haar)(
            samples, coefficients, 3);
        EXPECT_EQ(std::vector<int>(samples, samples + 3), (std::vector<int>{255, 0, 71}));
    }
}

// ---- Drivers ----------------------------------------------------------------

enum class Kind { HaarU8, Transform53, IHaar, I53 };

struct DriverCase {
    const char* name;
    NRK_API_INDEX index;
    bool wideSource, wideDest, transposed, inverse;
    // Reference from the source grid (image orientation for forward,
    // coefficient layout for inverse); int16 values, the intermediate
    // included, pass through m (sat16, or exact to see what saturates).
    std::function<Grid(const Grid&, Store m)> reference;
    std::function<void(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)> call;
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

template <class S, class D>
auto memberCall(void (*entry)(const S*, uint32_t, uint32_t, uint32_t, D*, uint32_t))
{
    return [entry](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        entry(reinterpret_cast<const S*>(s), w, h, ss, reinterpret_cast<D*>(d), ds);
    };
}

std::vector<DriverCase> driverCases()
{
    // Natural inverse: rows (horizontal) first; transposed inverse: the
    // source rows hold columns, so vertical first.
    return {
        {"DWTHaaru8", NRK_API_DWTHaaru8, false, true, false, false,
         [](const Grid& g, Store m) { return separable(g, haarForward, haarForward, m, m); }, memberCall(nrkDWTHaaru8)},
        {"DWTHaarTransposeu8", NRK_API_DWTHaarTransposeu8, false, true, true, false,
         [](const Grid& g, Store m) { return transposed(separable(g, haarForward, haarForward, m, m)); },
         memberCall(nrkDWTHaarTransposeu8)},
        {"DWT53Tabs16", NRK_API_DWT53Tabs16, true, true, false, false,
         [](const Grid& g, Store m) { return separable(g, forward53, forward53, m, m); }, memberCall(nrkDWT53Tabs16)},
        {"DWT53TabTransposes16", NRK_API_DWT53TabTransposes16, true, true, true, false,
         [](const Grid& g, Store m) { return transposed(separable(g, forward53, forward53, m, m)); },
         memberCall(nrkDWT53TabTransposes16)},
        {"IDWTHaars16", NRK_API_IDWTHaars16, true, false, false, true,
         [](const Grid& g, Store m) { return separable(g, haarInverse, haarInverse, clamp8, m); }, memberCall(nrkIDWTHaars16)},
        {"IDWTHaarTransposes16", NRK_API_IDWTHaarTransposes16, true, false, true, true,
         [](const Grid& g, Store m) { return transposed(separable(g, haarInverse, haarInverse, clamp8, m)); },
         memberCall(nrkIDWTHaarTransposes16)},
        {"IDWT53Tabs16", NRK_API_IDWT53Tabs16, true, true, false, true,
         [](const Grid& g, Store m) { return separable(g, inverse53, inverse53, m, m); }, memberCall(nrkIDWT53Tabs16)},
        {"IDWT53TabTransposes16", NRK_API_IDWT53TabTransposes16, true, true, true, true,
         [](const Grid& g, Store m) { return transposed(separable(g, inverse53, inverse53, m, m)); },
         memberCall(nrkIDWT53TabTransposes16)},
    };
}

class WaveletDriver : public ::testing::TestWithParam<DriverCase> {};

// Source w x h (as the call's srcWidth, srcHeight); the destination of a
// transposed form has w rows of h values.
struct Sizes {
    uint32_t w, h;
};
const Sizes kSizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 7}, {8, 9}, {17, 6}, {33, 18}, {2, 40}};

// The driver on the source grid `in` (s.w x s.h as the call's srcWidth,
// srcHeight), C and NEON, against the exact model saturated.
void expectDriverGives(const DriverCase& c, const Grid& in, Sizes s, const Layout& layout, const std::string& what)
{
    const size_t es = c.wideSource ? 2 : 1, ed = c.wideDest ? 2 : 1;
    const uint32_t rows = c.transposed ? s.w : s.h, cols = c.transposed ? s.h : s.w;
    Plane src(s.w * es, s.h, layout, 1, Plane::kSource);
    fill(src, in, c.wideSource);
    const Grid expected = c.reference(in, sat16);
    const bool packed = layout.pad == 0;
    expectSameUnderBothBindings(
        std::string(c.name) + " " + what + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " " + layout.name,
        {{cols * ed, rows, layout}}, [&](std::vector<Plane>& out) {
            c.call(src.data(), s.w, s.h, packed ? 0 : src.stride(), out[0].data(), packed ? 0 : out[0].stride());
            EXPECT_EQ(gridOf(out[0], cols, rows, c.wideDest), expected);
        });
}

TEST_P(WaveletDriver, MatchesTheLineFormulasUnderBothBindings)
{
    const DriverCase& c = GetParam();
    uint32_t seed = 1;
    for (const Sizes& s : kSizes)
        for (const Layout& layout : {kPacked, kEven16, kEvenOffset}) {
            if (c.transposed && !c.inverse && s.h < 2 && c.wideSource) continue; // the entry refuses srcHeight 1
            if (c.transposed && c.inverse && c.wideDest && s.h < 2) continue;
            expectDriverGives(c, randomGrid(s.w, s.h, c.wideSource, ++seed), s, layout, "random");
        }
}

// Full-scale inputs, where the passes' int16 values saturate (they wrapped
// once: LL = HL = 32767 gave black pixels, a constant 20000 a negative LL),
// and in-range ones, where nothing saturates, so the results are the exact
// formulas' (and those that wrapping gave). Sides even and odd, past the
// NEON kernels' steps.
TEST_P(WaveletDriver, FullScaleInputsSaturateAsTheExactModel)
{
    const DriverCase& c = GetParam();
    const int64_t hi = c.wideSource ? 32767 : 255, lo = c.wideSource ? -32768 : 0;
    struct ImageCase {
        const char* name;
        Sizes size;
        std::function<int64_t(size_t x, size_t y)> value;
    };
    const ImageCase cases[] = {
        {"first row full", {2, 2}, [&](size_t, size_t y) { return y == 0 ? hi : 0; }},
        {"first column full", {2, 2}, [&](size_t x, size_t) { return x == 0 ? hi : 0; }},
        {"first row full", {5, 3}, [&](size_t, size_t y) { return y == 0 ? hi : 0; }},
        {"constant 20000", {4, 4}, [&](size_t, size_t) { return c.wideSource ? 20000 : 200; }},
        {"constant 20000", {5, 3}, [&](size_t, size_t) { return c.wideSource ? 20000 : 200; }},
        {"constant high", {6, 4}, [&](size_t, size_t) { return hi; }},
        {"constant low", {7, 5}, [&](size_t, size_t) { return lo; }},
        {"checkerboard", {8, 6}, [&](size_t x, size_t y) { return (x + y) & 1 ? lo : hi; }},
        {"checkerboard", {33, 7}, [&](size_t x, size_t y) { return (x + y) & 1 ? hi : lo; }},
        {"alternating columns", {17, 5}, [&](size_t x, size_t) { return x & 1 ? lo : hi; }},
        {"alternating rows", {16, 19}, [&](size_t, size_t y) { return y & 1 ? lo : hi; }},
    };
    for (const ImageCase& k : cases) {
        if (c.transposed && k.size.h < 2) continue;
        Grid in(k.size.h, Values(k.size.w));
        for (size_t y = 0; y < k.size.h; ++y)
            for (size_t x = 0; x < k.size.w; ++x) in[y][x] = k.value(x, y);
        expectDriverGives(c, in, k.size, kEven16, k.name);
    }
    // In range (int16 values within -7281..7281): the model never saturates.
    for (const Sizes& s : {Sizes{33, 18}, Sizes{40, 17}}) {
        Lcg r(s.w);
        Grid in(s.h, Values(s.w));
        for (Values& row : in)
            for (int64_t& v : row) v = c.wideSource ? int64_t{r.below(2 * 7281 + 1)} - 7281 : r.below(256);
        EXPECT_EQ(c.reference(in, exact), c.reference(in, sat16)) << c.name;
        expectDriverGives(c, in, s, kEvenOffset, "in range");
    }
}

INSTANTIATE_TEST_SUITE_P(Wavelet, WaveletDriver, ::testing::ValuesIn(driverCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Forward then inverse restores pixels (Haar, from uint8) and samples (5/3)
// within rounding, odd and one-sample sides included.
TEST(WaveletDrivers, RoundTripsRestoreTheImage)
{
    const Sizes sizes[] = {{1, 1}, {1, 5}, {5, 1}, {3, 3}, {7, 5}, {16, 9}, {21, 12}};
    forEachBinding([&](Binding) {
        for (const Sizes& s : sizes)
            for (int transpose = 0; transpose < 2; ++transpose) {
                SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (transpose ? " transposed" : ""));
                const Grid pixels = randomGrid(s.w, s.h, false, s.w * 31 + s.h);
                std::vector<uint8_t> image(size_t{s.w} * s.h), back(image.size());
                std::vector<int16_t> samples(image.size()), coefficients(image.size()), restored(image.size());
                for (size_t i = 0; i < image.size(); ++i) {
                    image[i] = static_cast<uint8_t>(pixels[i / s.w][i % s.w]);
                    samples[i] = static_cast<int16_t>(16 * image[i] - 2000);
                }
                if (transpose) {
                    nrkDWTHaarTransposeu8(image.data(), s.w, s.h, 0, coefficients.data(), 0);
                    nrkIDWTHaarTransposes16(coefficients.data(), s.h, s.w, 0, back.data(), 0);
                } else {
                    nrkDWTHaaru8(image.data(), s.w, s.h, 0, coefficients.data(), 0);
                    nrkIDWTHaars16(coefficients.data(), s.w, s.h, 0, back.data(), 0);
                }
                for (size_t i = 0; i < image.size(); ++i) EXPECT_NEAR(back[i], image[i], 1) << "Haar at " << i;
                // The transposed 5/3 entries need two source rows both ways.
                if (transpose && (s.w < 2 || s.h < 2)) continue;
                if (transpose) {
                    nrkDWT53TabTransposes16(samples.data(), s.w, s.h, 0, coefficients.data(), 0);
                    nrkIDWT53TabTransposes16(coefficients.data(), s.h, s.w, 0, restored.data(), 0);
                } else {
                    nrkDWT53Tabs16(samples.data(), s.w, s.h, 0, coefficients.data(), 0);
                    nrkIDWT53Tabs16(coefficients.data(), s.w, s.h, 0, restored.data(), 0);
                }
                for (size_t i = 0; i < image.size(); ++i) EXPECT_NEAR(restored[i], samples[i], 2) << "5/3 at " << i;
            }
    });
}

// ---- The 5/3 round trip's bound ---------------------------------------------
//
// The first three passes round once each, by at most 1/2, and the synthesis
// filters carry those roundings into a sample by at most 4.372 in all (an
// odd row and column); the Q14/Q15 constants miss perfect reconstruction by
// at most 3.07e-4 of the largest input magnitude M; the last pass rounds
// once more. So a sample comes back within 4.372 + 3.07e-4 M + 1/2 rounded
// down: 4 up to M = 400, 5 up to 3600, 6 up to 6900, 7 up to 7281 (beyond it
// the forward transform's coefficients may saturate).
int64_t roundTripBound(int64_t m) { return m <= 400 ? 4 : m <= 3600 ? 5 : m <= 6900 ? 6 : 7; }

// The transposed inverse undoes the forward's column pass first. The row
// pass left whole numbers R, so the column pass's roundings and the first
// inverse pass's come back only as whole shifts N = round(E R + I e2) of R
// (I e2: those roundings through the column synthesis filter, at most 1.061;
// E R: the filters' miss of perfect reconstruction, at most 1.533e-4 of
// 2.122 M + 0.5): N is at most 1 while M <= 1300. With the row pass's
// roundings (1.061), the shifts (2.122) and the row filters' miss
// (1.533e-4 M) through the row synthesis filter and the last rounding, a
// sample comes back within 3.683 + 1.533e-4 M rounded down, 3 up to 1300;
// beyond that the natural order's derivation holds here too.
int64_t transposedRoundTripBound(int64_t m) { return m <= 1300 ? 3 : roundTripBound(m); }

// Forward, then inverse, natural or transposed, under the current binding.
std::vector<int16_t> roundTrip53(const std::vector<int16_t>& samples, uint32_t w, uint32_t h, bool transposed = false)
{
    std::vector<int16_t> coefficients(samples.size()), back(samples.size());
    if (transposed) {
        nrkDWT53TabTransposes16(samples.data(), w, h, 0, coefficients.data(), 0);
        nrkIDWT53TabTransposes16(coefficients.data(), h, w, 0, back.data(), 0);
    } else {
        nrkDWT53Tabs16(samples.data(), w, h, 0, coefficients.data(), 0);
        nrkIDWT53Tabs16(coefficients.data(), w, h, 0, back.data(), 0);
    }
    return back;
}

int64_t worstError(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    int64_t worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max<int64_t>(worst, std::abs(int64_t{a[i]} - b[i]));
    return worst;
}

// Samples within -m..m, a quarter of them at the extremes, where the
// constants err most.
std::vector<int16_t> extremeSamples(uint32_t w, uint32_t h, int64_t m)
{
    Lcg r(static_cast<uint32_t>(m));
    std::vector<int16_t> samples(size_t{w} * h);
    for (int16_t& v : samples) {
        const uint32_t pick = r.below(8);
        v = static_cast<int16_t>(pick == 0   ? m
                                 : pick == 1 ? -m
                                             : int64_t{r.below(static_cast<uint32_t>(2 * m + 1))} - m);
    }
    return samples;
}

TEST(WaveletDrivers, RoundTrip53StaysWithinItsBoundOnALargeImage)
{
    const uint32_t w = 321, h = 243;
    for (const int64_t m : {int64_t{2000}, int64_t{7281}}) {
        const std::vector<int16_t> samples = extremeSamples(w, h, m);
        forEachBinding([&](Binding b) {
            EXPECT_LE(worstError(roundTrip53(samples, w, h), samples), roundTripBound(m)) << nameOf(b) << " M " << m;
        });
    }
}

TEST(WaveletDrivers, TransposedRoundTrip53StaysWithinItsBoundOnALargeImage)
{
    const uint32_t w = 243, h = 161;
    for (const int64_t m : {int64_t{1300}, int64_t{7281}}) {
        const std::vector<int16_t> samples = extremeSamples(w, h, m);
        forEachBinding([&](Binding b) {
            EXPECT_LE(worstError(roundTrip53(samples, w, h, true), samples), transposedRoundTripBound(m))
                << nameOf(b) << " M " << m;
        });
    }
}

// Blocks of 7x7 samples that a search for the worst round trip found, of
// magnitudes up to 400, 2000 and 7281: at the centre (an odd row and column)
// the roundings and the constants' error line up, and the sample comes back
// 4, 5 and 6 too high, the first two the bounds of their ranges. Through the
// transposed pair the first two come back 3 too high, the transposed bound
// up to 1300, and the third 5; the fourth, the third with one sample changed
// (a search for the transposed pair), comes back 6 too high through both.
// The library's round trips are the line formulas' exactly.
TEST(WaveletDrivers, RoundTrip53ReachesItsBound)
{
    struct Block {
        int64_t magnitude, error, transposedError;
        int16_t samples[7][7];
    };
    const Block blocks[] = {
        {400,
         4,
         3,
         {{93, 261, 316, -384, -157, -378, -395},
          {397, 400, 400, 395, -66, 400, 218},
          {-99, 399, -87, -93, -341, 243, -400},
          {-389, 394, 262, 166, 210, 374, -278},
          {218, -400, -400, 134, 281, -400, 400},
          {380, 379, -338, 400, 400, -400, -400},
          {400, -400, -58, -400, 67, -400, 400}}},
        {2000,
         5,
         3,
         {{709, 1999, 1945, -1993, -1452, 2000, -1102},
          {1986, 2000, -1827, 2000, -1999, 2000, -960},
          {-1873, 1585, 1022, 2000, -647, 2000, -1485},
          {-2000, 1989, 2000, 1901, 1843, 1987, -2000},
          {1846, -2000, -1646, 2000, -1772, 1999, 1996},
          {-1120, -1989, -114, 1986, 381, -2000, -311},
          {470, -1982, 985, -2000, -1084, 1939, -1122}}},
        {7281,
         6,
         5,
         {{-3441, 7281, -3990, -6828, 287, -7250, 7252},
          {-7281, 7270, -999, 7281, -161, 7252, -5333},
          {-7281, 6722, 1424, 7262, -2387, -228, -5352},
          {-7281, 7221, 7104, 7261, 7162, 7281, -7281},
          {6240, 5409, 3078, 6244, -2416, -401, 3197},
          {-1849, 7006, -5801, 7281, -265, 161, 5304},
          {-7279, -7147, 5260, -7278, -6283, 7281, -7281}}},
    };
    Block changed = blocks[2];
    changed.transposedError = 6;
    changed.samples[0][4] = -7233;
    std::vector<Block> all(std::begin(blocks), std::end(blocks));
    all.push_back(changed);
    // Centred on (5, 5) and on (9, 7) of zero images, odd and even sized.
    struct Place {
        uint32_t w, h, x, y;
    };
    for (const Block& block : all)
        for (const Place& at : {Place{13, 11, 5, 5}, Place{16, 12, 9, 7}}) {
            SCOPED_TRACE("magnitude " + std::to_string(block.magnitude) + " at " + std::to_string(at.x) + ", " +
                         std::to_string(at.y));
            Grid g(at.h, Values(at.w, 0));
            for (uint32_t i = 0; i < 7; ++i)
                for (uint32_t j = 0; j < 7; ++j) g[at.y - 3 + i][at.x - 3 + j] = block.samples[i][j];
            const Grid expected =
                separable(separable(g, forward53, forward53, sat16), inverse53, inverse53, sat16);
            // The transposed layout's inverse takes the image's columns first.
            const Grid expectedTransposed = transposed(separable(
                transposed(separable(g, forward53, forward53, sat16)), inverse53, inverse53, sat16));
            std::vector<int16_t> samples, want, wantTransposed;
            for (uint32_t y = 0; y < at.h; ++y)
                for (uint32_t x = 0; x < at.w; ++x) {
                    samples.push_back(static_cast<int16_t>(g[y][x]));
                    want.push_back(static_cast<int16_t>(expected[y][x]));
                    wantTransposed.push_back(static_cast<int16_t>(expectedTransposed[y][x]));
                }
            const size_t centre = size_t{at.y} * at.w + at.x;
            EXPECT_EQ(want[centre] - samples[centre], block.error);
            EXPECT_EQ(wantTransposed[centre] - samples[centre], block.transposedError);
            forEachBinding([&](Binding b) {
                const std::vector<int16_t> back = roundTrip53(samples, at.w, at.h);
                EXPECT_EQ(back, want) << nameOf(b);
                EXPECT_LE(worstError(back, samples), roundTripBound(block.magnitude)) << nameOf(b);
                const std::vector<int16_t> backTransposed = roundTrip53(samples, at.w, at.h, true);
                EXPECT_EQ(backTransposed, wantTransposed) << nameOf(b);
                EXPECT_LE(worstError(backTransposed, samples), transposedRoundTripBound(block.magnitude)) << nameOf(b);
            });
        }
}

// The two probes by hand: coefficients LL = HL = 32767 go back to 255, 0
// over 255, 0 (the row pass's (65534 x 23170 + 2^14) >> 15 = 46339
// saturates to 32767, then (32767 x 23170 + 2^14) >> 15 = 23169 clamps to
// 255); a constant 20000 image gives LL 32767 (about 40000 saturated), no
// details, and its round trip about 16384 (32767 / 2) where it gave
// -12765: the LL quarter (65534 x 5793 + 2^13) >> 14 = 23171 for odd
// samples, (32767 x 23170 + 2^14) >> 15 = 23169 for even ones, and again
// down the columns.
TEST(WaveletDrivers, FullScaleProbesByHand)
{
    forEachBinding([&](Binding b) {
        const int16_t haar[] = {32767, 32767, 0, 0};
        uint8_t pixels[4] = {};
        nrkIDWTHaars16(haar, 2, 2, 0, pixels, 0);
        EXPECT_EQ(std::vector<int>(pixels, pixels + 4), (std::vector<int>{255, 0, 255, 0})) << nameOf(b);
        // Transposed coefficients (HL below LL) give the same image.
        const int16_t haarT[] = {32767, 0, 32767, 0};
        nrkIDWTHaarTransposes16(haarT, 2, 2, 0, pixels, 0);
        EXPECT_EQ(std::vector<int>(pixels, pixels + 4), (std::vector<int>{255, 0, 255, 0})) << nameOf(b);

        const std::vector<int16_t> constant(16, 20000);
        std::vector<int16_t> coefficients(16);
        nrkDWT53Tabs16(constant.data(), 4, 4, 0, coefficients.data(), 0);
        std::vector<int16_t> want(16, 0);
        want[0] = want[1] = want[4] = want[5] = 32767;
        EXPECT_EQ(coefficients, want) << nameOf(b);
        const std::vector<int16_t> back = {16383, 16384, 16383, 16384, 16384, 16385, 16384, 16385,
                                           16383, 16384, 16383, 16384, 16384, 16385, 16384, 16385};
        EXPECT_EQ(roundTrip53(constant, 4, 4), back) << nameOf(b);
        EXPECT_EQ(roundTrip53(constant, 4, 4, true), back) << nameOf(b);
    });
}

// The Haar factors are the Q15 constants 23170 and 46340, a little below
// 1/sqrt(2) and sqrt(2). Pixels 100, 69 over 0, 0: the row pair sums to 169,
// (169 x 23170 + 2^14) >> 15 = 119 where 169 / sqrt(2) = 119.501 would
// round to 120, and down the column (119 x 23170 + 2^14) >> 15 = 84 (85 from
// 120). One row 255, 174: the sum 429 gives 303, and the column's lone
// sample (303 x 46340 + 2^14) >> 15 = 428 where 303 sqrt(2) = 428.507 would
// give 429.
TEST(WaveletDrivers, HaarTakesTheQ15Constants)
{
    const uint8_t square[4] = {100, 69, 0, 0}, row[2] = {255, 174};
    forEachBinding([&](Binding b) {
        int16_t c[4] = {};
        nrkDWTHaaru8(square, 2, 2, 0, c, 0);
        EXPECT_EQ(std::vector<int16_t>(c, c + 4), (std::vector<int16_t>{84, 16, 84, 16})) << nameOf(b);
        nrkDWTHaaru8(row, 2, 1, 0, c, 0);
        EXPECT_EQ(std::vector<int16_t>(c, c + 2), (std::vector<int16_t>{428, 81})) << nameOf(b);
    });
}

// The inverse takes the same constant: coefficients LL 100, HL 69 over
// LH 0, HH 0 (natural quadrants) go back along the rows to 119, 22 over
// 0, 0 ((169 x 23170 + 2^14) >> 15 = 119 where 169 / sqrt(2) = 119.501
// would give 120; 31 gives 22), then down the columns to 84, 16 over
// 84, 16 (85 from 120). The transposed inverse takes the image's columns
// first: 100 and 69 each over 0 give 71 and 49, and the row pair 71, 49
// sums to 120: 85, 16 over 85, 16.
TEST(WaveletDrivers, InverseHaarTakesTheQ15ConstantsInItsOrder)
{
    const int16_t natural[4] = {100, 69, 0, 0}, transposedLayout[4] = {100, 0, 69, 0};
    forEachBinding([&](Binding b) {
        uint8_t p[4] = {};
        nrkIDWTHaars16(natural, 2, 2, 0, p, 0);
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{84, 16, 84, 16})) << nameOf(b);
        nrkIDWTHaarTransposes16(transposedLayout, 2, 2, 0, p, 0);
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{85, 16, 85, 16})) << nameOf(b);
    });
}

// Haar round trips come back within 2 levels, and reach 2. Pixels 0, 0 over
// 0, 3: the row pair 0, 3 gives 2, -2 (3 / sqrt(2) = 2.12), the columns
// 0, 2 and 0, -2 give LL 1, LH -1 and HL -1, HH 1; back along the rows 0, 1
// over 0, -1 and down the columns 0, 0 over 0, 1 (2 / sqrt(2) = 1.41), in
// either order. Pixels 0, 0 over 2, 5 give LL 4, HL -1 over LH -4, HH 1:
// rows first 2, 4 over -2, -4, then 0, 0 over 3, 6 (1 off); columns first
// 0, 0 over 6, -1, then 0, 0 over 4, 5 (2 off).
TEST(WaveletDrivers, HaarRoundTripsComeBackWithinTwoLevels)
{
    struct Case {
        uint8_t pixels[4], natural[4], transposed[4];
    };
    const Case cases[] = {{{0, 0, 0, 3}, {0, 0, 0, 1}, {0, 0, 0, 1}}, {{0, 0, 2, 5}, {0, 0, 3, 6}, {0, 0, 4, 5}}};
    forEachBinding([&](Binding b) {
        for (const Case& c : cases) {
            int16_t coefficients[4] = {};
            uint8_t back[4] = {};
            nrkDWTHaaru8(c.pixels, 2, 2, 0, coefficients, 0);
            nrkIDWTHaars16(coefficients, 2, 2, 0, back, 0);
            EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(c.natural, c.natural + 4))
                << nameOf(b);
            nrkDWTHaarTransposeu8(c.pixels, 2, 2, 0, coefficients, 0);
            nrkIDWTHaarTransposes16(coefficients, 2, 2, 0, back, 0);
            EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(c.transposed, c.transposed + 4))
                << nameOf(b);
        }
    });
}

TEST(WaveletDrivers, OlderEntryNamesGiveTheSameResults)
{
    const uint32_t w = 13, h = 7;
    const Grid pixels = randomGrid(w, h, false, 5);
    std::vector<uint8_t> image(w * h), a(w * h), b(w * h);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(pixels[i / w][i % w]);
    std::vector<int16_t> c1(w * h), c2(w * h);
    forEachBinding([&](Binding) {
        nrkDWTHaarTransposeu8(image.data(), w, h, 0, c1.data(), 0);
        nrkDWTHarrTransposeu8(image.data(), w, h, 0, c2.data(), 0);
        EXPECT_EQ(c1, c2);
        nrkIDWTHaarTransposes16(c1.data(), h, w, 0, a.data(), 0);
        nrkIDWTHarrTransposes16(c1.data(), h, w, 0, b.data(), 0);
        EXPECT_EQ(a, b);
    });
}

// ---- Missing scratch memory ---------------------------------------------------

int g_requests = 0, g_refuse = 0, g_outstanding = 0;

void* countingScratch(uint32_t bytes)
{
    if (++g_requests == g_refuse) return nullptr;
    ++g_outstanding;
    return std::malloc(bytes ? bytes : 1);
}

void countingRelease(void* p)
{
    if (p) --g_outstanding;
    std::free(p);
}

class RefuseUnalignedScratch {
  public:
    explicit RefuseUnalignedScratch(int n) : obtain_(nrkGetScratchBufferUnaligned_), release_(nrkReleaseScratchBuffer_)
    {
        g_requests = g_outstanding = 0;
        g_refuse = n;
        nrkGetScratchBufferUnaligned_ = countingScratch;
        nrkReleaseScratchBuffer_ = countingRelease;
    }
    ~RefuseUnalignedScratch()
    {
        nrkGetScratchBufferUnaligned_ = obtain_;
        nrkReleaseScratchBuffer_ = release_;
    }

  private:
    pfnnrkGetScratchBufferUnaligned obtain_;
    pfnnrkReleaseScratchBuffer release_;
};

// Refused scratch writes nothing and is logged: by the portable driver in
// its module's words, for the NEON driver by the entry's frame (the entries
// have no status to report it through).
TEST(WaveletDrivers, MissingScratchWritesNothingAndIsLogged)
{
    // Per member: the buffers in request order, as the portable module names
    // them.
    struct Expect {
        const char* member;
        std::vector<std::string> messages;
    };
    const auto msg = [](int line, const char* name) {
        return "src/cpu/norlakPrimTransformC@" + std::to_string(line) + ": " + name + " Assertion failed\n";
    };
    const std::vector<Expect> expects = {
        {"DWTHaaru8", {msg(2592, "pIntermediateBuf")}},
        {"DWTHaarTransposeu8", {msg(2105, "pLineBuf")}},
        {"DWT53Tabs16", {msg(2729, "pLineBuf"), msg(2735, "pIntermediateBuf")}},
        {"DWT53TabTransposes16", {msg(2215, "pLineBuf")}},
        {"IDWTHaars16", {msg(3044, "pLineBuf"), msg(3050, "pIntermediateBuf")}},
        {"IDWTHaarTransposes16", {msg(2449, "pLineBuf"), msg(2455, "pIntermediateBuf")}},
        {"IDWT53Tabs16", {msg(2882, "pLineBuf"), msg(2888, "pIntermediateBuf")}},
        {"IDWT53TabTransposes16", {msg(2327, "pLineBuf")}},
    };
    const std::vector<DriverCase> cases = driverCases();
    LogCapture log;
    for (size_t i = 0; i < cases.size(); ++i) {
        const DriverCase& c = cases[i];
        ASSERT_EQ(std::string(expects[i].member), c.name);
        const Plane src(24, 6, kPacked, 3, Plane::kSource);
        forEachBinding([&](Binding b) {
            for (size_t refuse = 1; refuse <= expects[i].messages.size(); ++refuse) {
                SCOPED_TRACE(std::string(c.name) + " refusing request " + std::to_string(refuse));
                Plane out(24, 12, kPacked, 4);
                const std::vector<uint8_t> before = payloadOf(out);
                log.clear();
                {
                    RefuseUnalignedScratch refusal(static_cast<int>(refuse));
                    c.call(src.data(), 12, 6, 24, out.data(), 24);
                    EXPECT_EQ(g_outstanding, 0) << "every buffer obtained is released";
                }
                EXPECT_EQ(payloadOf(out), before);
                const std::vector<std::string> expected =
                    b == Binding::C ? std::vector<std::string>{expects[i].messages[refuse - 1]}
                                    : std::vector<std::string>{"No scratch memory @nrk" + std::string(c.name) +
                                                               ": output not written or incomplete\n"};
                EXPECT_EQ(log.messages("norlak_lib_log"), expected);
            }
        });
    }
}

} // namespace
