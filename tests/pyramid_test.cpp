// Gaussian scaling by two and image pyramids. The down- and up-scalers are
// checked pixel by pixel against their definition written out tap by tap
// (renormalised windows through the multiplier table, border types by
// index mapping, the 3x3 edges' exact division rounded half up, the
// up-scaler's edge rule) on sizes that take every border case, both bindings, guarded
// planes; hand-computed fixtures of the stated values; constant images;
// C against NEON on awkward geometries; OpenCV's pyrDown, pyrUp,
// buildPyramid and Sobel as peers. The pyramid builders: the stated sizes,
// failures and messages, level contents against the scalers and against
// their composition, scratch refusals, allocation and deletion.
#include "common/norlakEntry.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakPyramid.h"
#include "support/bothBindings.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/slotPlanes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

constexpr auto UNDEF = NORLAK_BORDER_UNDEFINED;
constexpr auto CONST = NORLAK_BORDER_CONSTANT;
constexpr auto REPL = NORLAK_BORDER_REPLICATE;
constexpr auto REFL = NORLAK_BORDER_REFLECT;
constexpr auto REFL101 = NORLAK_BORDER_REFLECT_V2;
constexpr auto HALF = NORLAK_PYRAMID_SCALE_HALF;
constexpr auto ORB = NORLAK_PYRAMID_SCALE_ORB;

// ---- Images and references -------------------------------------------------------------

struct Image {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> px;
    int at(ptrdiff_t x, ptrdiff_t y) const { return px[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; }
    bool operator==(const Image&) const = default;
};

void PrintTo(const Image& m, std::ostream* os)
{
    *os << m.w << "x" << m.h << ":";
    for (uint32_t y = 0; y < m.h; ++y) {
        *os << "\n ";
        for (uint32_t x = 0; x < m.w; ++x) *os << " " << m.at(x, y);
    }
}

Image randomImage(uint32_t w, uint32_t h, uint32_t seed)
{
    const Plane p(w, h, kPacked, seed);
    return {w, h, payloadOf(p)};
}

Image filled(uint32_t w, uint32_t h, uint8_t v) { return {w, h, std::vector<uint8_t>(size_t{w} * h, v)}; }

Image imageOf(const Plane& p, uint32_t w, uint32_t h)
{
    Image m{w, h, {}};
    for (uint32_t y = 0; y < h; ++y) {
        const std::vector<uint8_t> r = rowOf(p, y);
        m.px.insert(m.px.end(), r.begin(), r.begin() + w);
    }
    return m;
}

Plane sourceOf(const Image& m, Layout layout = kPadded)
{
    Plane p(m.w, m.h, layout, 1, Plane::kSource);
    for (uint32_t y = 0; y < m.h; ++y) std::memcpy(p.row(y), m.px.data() + size_t{y} * m.w, m.w);
    return p;
}

constexpr int k5[5] = {1, 4, 6, 4, 1};
constexpr int k3[3] = {1, 2, 1};

// The 5x5 multipliers by in-image weight (100 is not in the table: 1/100).
double m5(int weight)
{
    switch (weight) {
    case 110: return 0.0090909088;
    case 160: return 0.0062500001;
    case 150: return 0.0066666668;
    case 121: return 0.0082644625;
    case 176: return 0.0056818184;
    case 165: return 0.0060606059;
    case 240: return 0.0041666669;
    case 225: return 0.0044444446;
    default: return 1.0 / weight;
    }
}

// Taps outside dropped; a full window rounds (S + 128) >> 8, any other
// trunc(S * m(W) + 0.5) in double.
uint8_t renormalised5(const Image& s, int x, int y)
{
    int64_t sum = 0;
    int weight = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int c = 2 * x + dx, r = 2 * y + dy;
            if (c < 0 || r < 0 || c >= int(s.w) || r >= int(s.h)) continue;
            const int k = k5[dx + 2] * k5[dy + 2];
            sum += k * s.at(c, r);
            weight += k;
        }
    if (weight == 256) return static_cast<uint8_t>((sum + 128) >> 8);
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<double>(sum) * m5(weight) + 0.5));
}

int mapped(int i, int n, nrkBorderType t)
{
    if (i >= 0 && i < n) return i;
    if (t == REPL) return i < 0 ? 0 : n - 1;
    if (t == REFL) return i < 0 ? -i - 1 : 2 * n - 1 - i;
    return i < 0 ? -i : 2 * n - 2 - i;
}

// The full window with outside pixels from the border type; -1 where
// UNDEFINED leaves the pixel.
int bordered5(const Image& s, int x, int y, nrkBorderType t, uint8_t value)
{
    int64_t sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int c = 2 * x + dx, r = 2 * y + dy;
            const bool inside = c >= 0 && r >= 0 && c < int(s.w) && r < int(s.h);
            if (!inside && t == UNDEF) return -1;
            const int p = inside || t != CONST ? s.at(mapped(c, s.w, t), mapped(r, s.h, t)) : value;
            sum += k5[dx + 2] * k5[dy + 2] * p;
        }
    return static_cast<int>((sum + 128) >> 8);
}

// The 3x3 window's sum S over its in-image taps and their weight W.
struct Window3 {
    int sum = 0, weight = 0;
};
Window3 window3(const Image& s, int x, int y)
{
    Window3 w;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int c = 2 * x + dx, r = 2 * y + dy;
            if (c < 0 || r < 0 || c >= int(s.w) || r >= int(s.h)) continue;
            w.sum += k3[dx + 1] * k3[dy + 1] * s.at(c, r);
            w.weight += k3[dx + 1] * k3[dy + 1];
        }
    return w;
}

// 3x3: (S + 8) >> 4 for a full window, else S / W rounded half up: the
// quotient, plus one where the remainder is at least half of W.
uint8_t renormalised3(const Image& s, int x, int y)
{
    const auto [sum, weight] = window3(s, x, y);
    if (weight == 16) return static_cast<uint8_t>((sum + 8) >> 4);
    return static_cast<uint8_t>(sum / weight + (2 * (sum % weight) >= weight ? 1 : 0));
}

// Up-scaling: even phase taps (-1, 0, +1) weights (1, 6, 1), odd phase
// (0, +1) weights (4, 4); -1 is read as 1 and n as n - 1 (then clamped).
uint8_t upscaled(const Image& s, int X, int Y)
{
    const auto index = [](int i, int n) { return std::min(i < 0 ? 1 : i, n - 1); };
    struct Tap {
        int offset, weight;
    };
    const std::vector<Tap> even{{-1, 1}, {0, 6}, {1, 1}}, odd{{0, 4}, {1, 4}};
    int sum = 0;
    for (const Tap& ty : (Y & 1) ? odd : even)
        for (const Tap& tx : (X & 1) ? odd : even)
            sum += ty.weight * tx.weight * s.at(index(X / 2 + tx.offset, s.w), index(Y / 2 + ty.offset, s.h));
    return static_cast<uint8_t>((sum + 32) >> 6);
}

// ---- Running the 8-bit members through their entries -------------------------------------

enum class Op { Even, Strided, Bordered, Gauss3, Up };

struct Scaled {
    nrkStatus status;
    Image out;
};

// One call on a guarded padded destination pre-filled with a pattern; the
// image of the destination size is returned (unwritten pixels keep the
// pattern).
Scaled run(Op op, const Image& src, nrkBorderType type = UNDEF, uint8_t value = 0, Layout layout = kPadded)
{
    if (op == Op::Even) layout = kPacked; // rows packed on both sides
    const Plane s = sourceOf(src, layout);
    uint32_t dw = (src.w + 1) / 2, dh = (src.h + 1) / 2;
    if (op == Op::Even) dw = src.w / 2, dh = src.h / 2;
    if (op == Op::Up) dw = 2 * src.w, dh = 2 * src.h;
    Plane d(dw ? dw : 1, dh ? dh : 1, layout, 42);
    nrkStatus status = NORLAK_SUCCESS;
    switch (op) {
    case Op::Even: nrkScaleDownBy2Gaussian5x5u8(s.data(), src.w, src.h, d.data()); break;
    case Op::Strided: nrkScaleDownBy2Gaussian5x5u8_v2(s.data(), src.w, src.h, s.stride(), d.data(), d.stride()); break;
    case Op::Bordered:
        status = nrkScaleDownBy2Gaussian5x5u8_v3(s.data(), src.w, src.h, s.stride(), d.data(), d.stride(), type, value);
        break;
    case Op::Gauss3: status = nrkScaleDownBy2Gaussian3x3u8(s.data(), src.w, src.h, s.stride(), d.data(), d.stride()); break;
    case Op::Up: nrkScaleUpBy2Gaussian5x5u8_v2(s.data(), src.w, src.h, s.stride(), d.data(), d.stride()); break;
    }
    EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
    return {status, imageOf(d, dw, dh)};
}

// The destination's pattern before a call (the same for every layout).
Image initialOf(uint32_t dw, uint32_t dh, Layout layout = kPadded) { return imageOf(Plane(dw, dh, layout, 42), dw, dh); }

// The expected destination of an operation by the reference.
Image expected(Op op, const Image& src, nrkBorderType type = UNDEF, uint8_t value = 0)
{
    if (op == Op::Up) {
        Image e{2 * src.w, 2 * src.h, {}};
        for (uint32_t y = 0; y < e.h; ++y)
            for (uint32_t x = 0; x < e.w; ++x) e.px.push_back(upscaled(src, x, y));
        return e;
    }
    const uint32_t dw = op == Op::Even ? src.w / 2 : (src.w + 1) / 2, dh = op == Op::Even ? src.h / 2 : (src.h + 1) / 2;
    Image e = initialOf(dw, dh);
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x) {
            int v = op == Op::Gauss3 ? renormalised3(src, x, y)
                    : op == Op::Bordered ? bordered5(src, x, y, type, value)
                                          : renormalised5(src, x, y);
            if (v >= 0) e.px[size_t{y} * dw + x] = static_cast<uint8_t>(v);
        }
    return e;
}

struct Dims {
    uint32_t w, h;
};

// Sizes that take every border case: two-row sources (even and odd widths),
// widths 2 to 4, odd and even last rows and columns, and widths where the
// vector kernels run (whole steps, the running block, the last overlapping
// step).
const std::vector<Dims> kEvenSizes{{2, 2}, {4, 2}, {6, 2}, {2, 4}, {2, 6}, {4, 4}, {6, 6}, {10, 4}, {40, 6}, {74, 4}, {130, 2}};
const std::vector<Dims> kStridedSizes{{3, 2}, {5, 2}, {7, 2}, {3, 3}, {4, 3}, {3, 4}, {4, 5}, {5, 3}, {6, 6}, {7, 7},
                                      {7, 5}, {13, 9}, {37, 3}, {67, 5}, {100, 2}, {131, 4}};
const std::vector<Dims> kGauss3Sizes{{3, 3}, {4, 3}, {3, 5}, {7, 7}, {8, 8}, {7, 5}, {35, 4}, {67, 3}, {69, 7}, {132, 5}};
const std::vector<Dims> kBorderedSizes{{5, 5}, {6, 5}, {7, 5}, {10, 10}, {13, 9}, {39, 6}, {68, 7}, {130, 5}};
const std::vector<Dims> kUpSizes{{1, 1}, {1, 4}, {4, 1}, {2, 2}, {3, 5}, {17, 3}, {18, 2}, {19, 3}, {40, 5}, {100, 3}};

// ---- Gaussian scaling by two ------------------------------------------------------------------

TEST(ScaleBy2, DownScalersFollowTheirDefinitionOnEverySize)
{
    const auto check = [](Op op, const std::vector<Dims>& sizes, const char* name) {
        for (const Dims& d : sizes) {
            const Image src = randomImage(d.w, d.h, d.w * 31 + d.h);
            forEachBinding([&](Binding b) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(d.w) + "x" + std::to_string(d.h) + " " +
                             nameOf(b));
                const Scaled r = run(op, src);
                EXPECT_EQ(r.status, NORLAK_SUCCESS);
                EXPECT_EQ(r.out, expected(op, src));
            });
        }
    };
    check(Op::Even, kEvenSizes, "even");
    check(Op::Strided, kStridedSizes, "strided");
    check(Op::Gauss3, kGauss3Sizes, "3x3");
}

TEST(ScaleBy2, BorderedDownScalerTakesEveryBorderType)
{
    for (const Dims& d : kBorderedSizes) {
        const Image src = randomImage(d.w, d.h, d.w * 7 + d.h);
        for (nrkBorderType t : {UNDEF, CONST, REPL, REFL, REFL101})
            forEachBinding([&](Binding b) {
                SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " border " + std::to_string(t) + " " +
                             nameOf(b));
                const Scaled r = run(Op::Bordered, src, t, 77);
                EXPECT_EQ(r.status, NORLAK_SUCCESS);
                EXPECT_EQ(r.out, expected(Op::Bordered, src, t, 77));
            });
    }
}

TEST(ScaleBy2, UpScalerFollowsItsDefinitionOnEverySize)
{
    for (const Dims& d : kUpSizes) {
        const Image src = randomImage(d.w, d.h, d.w * 13 + d.h);
        forEachBinding([&](Binding b) {
            SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h) + " " + nameOf(b));
            EXPECT_EQ(run(Op::Up, src).out, expected(Op::Up, src));
        });
    }
}

// Hand-computed values.
TEST(ScaleBy2, StatedValues)
{
    forEachBinding([](Binding) {
        // 4x2: W = 11 * 10 = 110 and 15 * 10 = 150. Pixel 0: 6 (6*10 + 4*20
        // + 30) + 4 (6*50 + 4*60 + 70) = 3460, 3460 / 110 = 31.45 -> 31;
        // pixel 1: 6 (10 + 80 + 180 + 160) + 4 (50 + 240 + 420 + 320) = 6700,
        // 6700 / 150 = 44.67 -> 45.
        EXPECT_EQ(run(Op::Even, {4, 2, {10, 20, 30, 40, 50, 60, 70, 80}}).out, (Image{2, 1, {31, 45}}));
        // 2x2 (W = 10 * 10 = 100): (36 + 24) * 10 + (24 + 16) * 20 = 1400,
        // 1400 * 0.01 + 0.5 -> 14.
        EXPECT_EQ(run(Op::Even, {2, 2, {10, 20, 10, 20}}).out, (Image{1, 1, {14}}));
        // 3x3 on 5x5 with 3 at (1, 0): corner (0, 0) has W = 9 and S = 2 * 3,
        // 6 / 9 -> 1; top pixel 1 has W = 12 and S = 6, an exact half -> 1.
        Image src = filled(5, 5, 0);
        src.px[1] = 3;
        EXPECT_EQ(run(Op::Gauss3, src).out, (Image{3, 3, {1, 1, 0, 0, 0, 0, 0, 0, 0}}));
        // Up-scaling 2x2 a b / c d: (0,0) = (36a + 12b + 12c + 4d + 32) >> 6
        // = (360 + 240 + 360 + 160 + 32) >> 6 = 18; (3,3) = d.
        const Image up = run(Op::Up, {2, 2, {10, 20, 30, 40}}).out;
        EXPECT_EQ(up.at(0, 0), 18);
        EXPECT_EQ(up.at(3, 3), 40);
    });
}

// The 3x3 edges divide S by W = 12 (or 9 at a corner) and round an exact
// half up, at every value: hand-computed fixtures where S / 12 ends in .5
// (which a single-precision reciprocal brought one low), then random images
// against the model, counting the exact halves they hold.
TEST(ScaleBy2, ThreeByThreeEdgesRoundExactHalvesUp)
{
    struct Fixture {
        const char* what;
        Image src, out;
    };
    const auto with = [](uint32_t w, uint32_t h, uint8_t base, std::initializer_list<std::array<int, 3>> set) {
        Image m = filled(w, h, base);
        for (const auto& [x, y, v] : set) m.px[size_t(y) * w + size_t(x)] = static_cast<uint8_t>(v);
        return m;
    };
    const Fixture fixtures[] = {
        // Corner S = 6, W = 9 -> 1; top and left S = 6 (tap weight 1),
        // W = 12 -> 0.5 -> 1; the inner pixel (W = 16) (6 + 8) >> 4 = 0.
        {"4x4 zeros, 6 at (1, 1)", with(4, 4, 0, {{1, 1, 6}}), {2, 2, {1, 1, 1, 0}}},
        // Top pixel 1 (centre column 2): tap (3, 0) weighs 1 * 2, S = 18,
        // W = 12 -> 1.5 -> 2; corner 2 (W = 9): 18 / 9 = 2; row 1 misses it.
        {"5x3 zeros, 9 at (3, 0)", with(5, 3, 0, {{3, 0, 9}}), {3, 2, {0, 2, 2, 0, 0, 0}}},
        // 255 but for 252 at (1, 0) (weight 2 in both windows): top pixel 1
        // S = 12 * 255 - 6 = 3054 -> 254.5 -> 255, corner 2289 / 9 = 254.3.
        {"4x4 of 255, 252 at (1, 0)", with(4, 4, 255, {{1, 0, 252}}), {2, 2, {254, 255, 255, 255}}},
        // Left column of a 3x5 (odd height): pixel (0, 1) S = 2 * 3 over
        // W = 12 -> 1, the bottom corner (0, 2) 6 / 9 -> 1.
        {"3x5 zeros, 3 at (0, 3)", with(3, 5, 0, {{0, 3, 3}}), {2, 3, {0, 0, 1, 0, 1, 0}}},
    };
    forEachBinding([&](Binding b) {
        for (const Fixture& f : fixtures) {
            const Scaled r = run(Op::Gauss3, f.src);
            EXPECT_EQ(r.status, NORLAK_SUCCESS);
            EXPECT_EQ(r.out, f.out) << f.what << " " << nameOf(b);
        }
    });
    // Random images at odd and even sizes (the vector kernels run on the
    // wide ones) against the model.
    size_t halves = 0;
    for (const Dims d : {Dims{9, 7}, Dims{10, 11}, Dims{41, 5}, Dims{70, 9}, Dims{131, 12}})
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            const Image src = randomImage(d.w, d.h, seed * 1000 + d.w);
            const Image want = expected(Op::Gauss3, src);
            for (uint32_t y = 0; y < want.h; ++y)
                for (uint32_t x = 0; x < want.w; ++x) {
                    const Window3 w = window3(src, int(x), int(y));
                    if (w.weight == 12 && w.sum % 12 == 6) ++halves;
                }
            forEachBinding([&](Binding b) {
                EXPECT_EQ(run(Op::Gauss3, src).out, want) << d.w << "x" << d.h << " seed " << seed << " " << nameOf(b);
            });
        }
    EXPECT_GT(halves, 20u);
}

// Every renormalised window of a constant image gives the constant back,
// through every multiplier of both tables and every border rule.
TEST(ScaleBy2, ConstantImagesStayConstant)
{
    struct Case {
        Op op;
        Dims d;
        nrkBorderType t;
    };
    const Case cases[] = {{Op::Even, {4, 2}, UNDEF},    {Op::Even, {2, 2}, UNDEF},    {Op::Even, {6, 6}, UNDEF},
                          {Op::Strided, {7, 7}, UNDEF}, {Op::Strided, {5, 2}, UNDEF}, {Op::Gauss3, {7, 7}, UNDEF},
                          {Op::Gauss3, {8, 6}, UNDEF},  {Op::Bordered, {7, 5}, CONST}, {Op::Bordered, {8, 6}, REFL}};
    forEachBinding([&](Binding) {
        for (const Case& c : cases)
            for (int v = 0; v < 256; ++v) {
                const Scaled r = run(c.op, filled(c.d.w, c.d.h, static_cast<uint8_t>(v)), c.t, static_cast<uint8_t>(v));
                ASSERT_EQ(r.out, filled(r.out.w, r.out.h, static_cast<uint8_t>(v)))
                    << "op " << int(c.op) << " " << c.d.w << "x" << c.d.h << " value " << v;
            }
    });
}

// Border types from ZERO_PADDING on are refused, not reported as success
// over an untouched destination.
TEST(ScaleBy2, BorderedDownScalerRefusesOtherBorderTypes)
{
    const Image src = randomImage(9, 7, 3);
    forEachBinding([&](Binding) {
        for (int t : {5, 6, 100}) {
            const Scaled r = run(Op::Bordered, src, static_cast<nrkBorderType>(t));
            EXPECT_EQ(r.status, NORLAK_EBADPARAM) << t;
            EXPECT_EQ(r.out, initialOf(5, 4)) << t;
        }
    });
}

// Widths below 3 and a single row have no window for the strided operation:
// nothing is written, and the entry's refusal leaves a record.
TEST(ScaleBy2, StridedDownScalerLeavesSizesWithoutWindow)
{
    forEachBinding([](Binding) {
        for (Dims d : {Dims{2, 6}, Dims{1, 5}, Dims{9, 1}}) {
            LogCapture log;
            const Scaled r = run(Op::Strided, randomImage(d.w, d.h, 5));
            EXPECT_EQ(r.out, initialOf((d.w + 1) / 2, (d.h + 1) / 2)) << d.w << "x" << d.h;
            EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << d.w << "x" << d.h;
        }
    });
}

TEST(ScaleBy2, CAgainstNeonOnAwkwardGeometries)
{
    std::vector<Geometry> geometries = awkwardGeometries();
    geometries.push_back({129, 3, kMisaligned});
    geometries.push_back({200, 6, kPadded});
    for (const Geometry& g : geometries) {
        const Plane src(g.width, g.height, g.layout, 9, Plane::kSource);
        const uint32_t dw = (g.width + 1) / 2, dh = (g.height + 1) / 2;
        const std::string name = g.name();
        expectSameUnderBothBindings("even " + name, {{dw, dh, kPacked}}, [&](std::vector<Plane>& out) {
            nrkScaleDownBy2Gaussian5x5u8(src.data(), g.width, g.height, out[0].data());
        });
        expectSameUnderBothBindings("strided " + name, {{dw, dh, g.layout}}, [&](std::vector<Plane>& out) {
            nrkScaleDownBy2Gaussian5x5u8_v2(src.data(), g.width, g.height, src.stride(), out[0].data(), out[0].stride());
        });
        expectSameUnderBothBindings("3x3 " + name, {{dw, dh, g.layout}}, [&](std::vector<Plane>& out) {
            nrkScaleDownBy2Gaussian3x3u8(src.data(), g.width, g.height, src.stride(), out[0].data(), out[0].stride());
        });
        for (nrkBorderType t : {UNDEF, CONST, REPL, REFL, REFL101})
            expectSameUnderBothBindings("bordered " + name, {{dw, dh, g.layout}}, [&](std::vector<Plane>& out) {
                nrkScaleDownBy2Gaussian5x5u8_v3(src.data(), g.width, g.height, src.stride(), out[0].data(),
                                                out[0].stride(), t, 200);
            });
        expectSameUnderBothBindings("up " + name, {{2 * size_t{g.width}, 2 * size_t{g.height}, g.layout}},
                                    [&](std::vector<Plane>& out) {
                                        nrkScaleUpBy2Gaussian5x5u8_v2(src.data(), g.width, g.height, src.stride(),
                                                                      out[0].data(), out[0].stride());
                                    });
    }
}

// ---- Float down-scalers -------------------------------------------------------------------

// A float image of random values in [-100, 100).
std::vector<float> randomFloats(size_t n, uint32_t seed)
{
    std::vector<float> v(n);
    uint32_t x = seed * 2654435761u + 7;
    for (float& f : v) {
        x = x * 1664525u + 1013904223u;
        f = static_cast<float>(x >> 8) / 16777216.0f * 200.0f - 100.0f;
    }
    return v;
}

// The float operation in exact arithmetic: in-image taps over their weight;
// scale: the weighted mean of the taps' magnitudes, which bounds the
// rounding error of the single-precision sums.
double floatReference(const std::vector<float>& s, size_t step, uint32_t w, uint32_t h, int x, int y,
                      double* scale)
{
    double sum = 0, magnitude = 0;
    int weight = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int c = 2 * x + dx, r = 2 * y + dy;
            if (c < 0 || r < 0 || c >= int(w) || r >= int(h)) continue;
            sum += k5[dx + 2] * k5[dy + 2] * static_cast<double>(s[size_t(r) * step + size_t(c)]);
            magnitude += k5[dx + 2] * k5[dy + 2] * std::fabs(static_cast<double>(s[size_t(r) * step + size_t(c)]));
            weight += k5[dx + 2] * k5[dy + 2];
        }
    *scale = magnitude / weight;
    return sum / weight;
}

struct FloatRun {
    std::vector<float> out;
    size_t step;
};

// The packed or strided float member of a slot (strides in bytes, rows 3
// floats of padding when strided).
FloatRun runFloat(int slot, bool strided, const std::vector<float>& src, uint32_t w, uint32_t h, size_t srcStep)
{
    const size_t dstStep = strided ? w / 2 + 3 : w / 2;
    std::vector<float> out(dstStep * (h / 2) + 1, -7.0f);
    if (strided)
        nrkInternalFuncTable.nrkScaleDownBy2Gaussian5x5f32_v2_[slot](src.data(), w, h, uint32_t(srcStep * 4),
                                                                     out.data(), uint32_t(dstStep * 4));
    else
        nrkInternalFuncTable.nrkScaleDownBy2Gaussian5x5f32_[slot](src.data(), w, h, out.data());
    EXPECT_EQ(out.back(), -7.0f) << "written past the destination";
    return {out, dstStep};
}

TEST(ScaleBy2Float, FollowsTheDefinitionAndBothSlotsAgree)
{
    const Dims sizes[] = {{2, 2}, {4, 2}, {6, 6}, {12, 8}, {2, 6}, {40, 6}, {66, 4}};
    for (const Dims& d : sizes)
        for (bool strided : {false, true}) {
            const size_t srcStep = strided ? d.w + 5 : d.w;
            const std::vector<float> src = randomFloats(srcStep * d.h, d.w + d.h);
            const FloatRun c = runFloat(NRK_IMPL_C, strided, src, d.w, d.h, srcStep);
            const FloatRun v = runFloat(slots()[1], strided, src, d.w, d.h, srcStep);
            for (uint32_t y = 0; y < d.h / 2; ++y)
                for (uint32_t x = 0; x < d.w / 2; ++x) {
                    const float got = c.out[y * c.step + x];
                    double scale = 0;
                    const double want = floatReference(src, srcStep, d.w, d.h, x, y, &scale);
                    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, scale))
                        << d.w << "x" << d.h << " (" << x << ", " << y << ")";
                    // Both slots sum in the same order.
                    EXPECT_EQ(bits(got), bits(v.out[y * v.step + x])) << d.w << "x" << d.h << " (" << x << ", " << y << ")";
                }
        }
}

// ---- Pyramids: helpers -------------------------------------------------------------------

// Level buffers of a pyramid as guarded planes; sizes by the caller.
struct LevelPlanes {
    std::vector<Plane> planes;
    std::vector<nrkPyramidLevel_v2> levels;

    std::vector<std::vector<uint8_t>> before;

    LevelPlanes(const std::vector<Dims>& sizes, Layout layout, size_t elementSize = 1)
    {
        for (const Dims& d : sizes) planes.emplace_back(size_t{d.w ? d.w : 1} * elementSize, d.h ? d.h : 1, layout, 77);
        for (Plane& p : planes) {
            levels.push_back({p.data(), 0, 0, p.stride()});
            before.push_back(payloadOf(p));
        }
    }
    bool untouched(size_t i) const { return payloadOf(planes[i]) == before[i]; }
    std::vector<nrkPyramidLevel> v1() const
    {
        std::vector<nrkPyramidLevel> l;
        for (const auto& v : levels) l.push_back({v.ptr, v.width, v.height});
        return l;
    }
    Image level(size_t i) const { return imageOf(planes[i], levels[i].width, levels[i].height); }
    void expectGuards() const
    {
        for (const Plane& p : planes) EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    }
};

std::vector<Dims> halvedDown(Dims base, uint32_t n)
{
    std::vector<Dims> s{base};
    while (s.size() < n) s.push_back({s.back().w >> 1, s.back().h >> 1});
    return s;
}
std::vector<Dims> halvedUp(Dims base, uint32_t n)
{
    std::vector<Dims> s{base};
    while (s.size() < n) s.push_back({(s.back().w + 1) / 2, (s.back().h + 1) / 2});
    return s;
}

// The strided 5x5 down-scaler of the reference, for expected levels.
Image halve(const Image& s, Op op = Op::Strided, nrkBorderType t = UNDEF)
{
    const uint32_t dw = op == Op::Even ? s.w / 2 : (s.w + 1) / 2, dh = op == Op::Even ? s.h / 2 : (s.h + 1) / 2;
    Image e{dw, dh, {}};
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            e.px.push_back(static_cast<uint8_t>(op == Op::Bordered ? bordered5(s, x, y, t, 0) : renormalised5(s, x, y)));
    return e;
}

// The member of the binding's kind, called directly (no entry checks, no
// trace) as the entry nrk<name> calls it, so that its records name that
// entry; under the NEON binding its slot is filled.
template <class R, class... P>
std::function<R(P...)> asEntry(R (*(&slots)[NRK_IMPL_MAX])(P...), Binding b, const char* entry)
{
    R (*fn)(P...) = slots[b == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa];
    return [fn, entry](P... p) {
        const nrk::entry::MemberScope as(entry);
        return fn(p...);
    };
}
#define AS_ENTRY(name, b) asEntry(nrkFuncTable.nrk##name##_, b, "nrk" #name)

// ---- Pyramids: first and second generations ---------------------------------------------

TEST(PyramidHalving, LevelsAreTheHalvedLevelsBefore)
{
    const Image base = randomImage(24, 16, 11);
    const std::vector<Dims> sizes = halvedDown({24, 16}, 4);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base, kPacked);
        LevelPlanes first(sizes, kPacked);
        std::vector<nrkPyramidLevel> l1 = first.v1();
        ASSERT_EQ(nrkPyramidCreateu8(src.data(), 24, 16, 4, l1.data()), 0);
        const Plane srcV2 = sourceOf(base, kPadded);
        LevelPlanes second(sizes, kPacked);
        ASSERT_EQ(nrkPyramidCreateu8_v2(srcV2.data(), 24, 16, srcV2.stride(), 4, second.levels.data()), 0);
        EXPECT_EQ(l1[0].ptr, src.data());
        EXPECT_EQ(second.levels[0].ptr, srcV2.data());
        EXPECT_EQ(second.levels[0].stride, srcV2.stride());
        Image expect = base;
        for (size_t i = 1; i < 4; ++i) {
            expect = halve(expect, Op::Even);
            first.levels[i].width = l1[i].width;
            first.levels[i].height = l1[i].height;
            EXPECT_EQ(first.level(i), expect) << "first generation, level " << i;
            EXPECT_EQ(second.level(i), expect) << "second generation, level " << i;
            EXPECT_EQ(second.levels[i].stride, expect.w);
        }
        first.expectGuards();
        second.expectGuards();
    });
}

// 640x480 with 7 levels: 480 is not a multiple of 64 (lines 149 and 184,
// logged only while logging is on; a zero size or null base 147 and 182);
// 6 levels end at 20x15.
TEST(PyramidHalving, StatedLevelTestAndMessages)
{
    static uint8_t image[640 * 480];
    forEachBinding([&](Binding b) {
        nrkPyramidLevel levels[7] = {};
        LogCapture log;
        {
            Tracing on(true);
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8, b)(image, 640, 480, 7, levels), -1);
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8, b)(nullptr, 640, 480, 2, levels), -1);
            nrkPyramidLevel_v2 second[7] = {};
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v2, b)(image, 640, 480, 640, 7, second), -1);
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v2, b)(image, 640, 0, 640, 2, second), -1);
        }
        EXPECT_EQ(AS_ENTRY(PyramidCreateu8, b)(image, 640, 480, 7, levels), -1);
        const std::string name = "nrkPyramidCreateu8", name2 = "nrkPyramidCreateu8_v2";
        EXPECT_EQ(log.messages("norlak_runtime_log"),
                  (std::vector<std::string>{"Assert failure in " + name + " : line no: 149",
                                            "Assert failure in " + name + " : line no: 147",
                                            "Assert failure in " + name2 + " : line no: 184",
                                            "Assert failure in " + name2 + " : line no: 182"}));
        EXPECT_EQ(levels[0].ptr, nullptr);

        const std::vector<Dims> sizes = halvedDown({640, 480}, 6);
        LevelPlanes p(sizes, kPacked);
        std::vector<nrkPyramidLevel> l = p.v1();
        EXPECT_EQ(nrkPyramidCreateu8(image, 640, 480, 6, l.data()), 0);
        EXPECT_EQ(l[5].width, 20u);
        EXPECT_EQ(l[5].height, 15u);
    });
}

// A null level 3 of 5: levels 1 and 2 built, level 3's sizes written, -1
// and the null-level line.
TEST(PyramidHalving, NullLevelStopsAfterTheLevelsBefore)
{
    const Image base = randomImage(32, 16, 4);
    const std::vector<Dims> sizes = halvedDown({32, 16}, 5);
    forEachBinding([&](Binding b) {
        const Plane src = sourceOf(base, kPacked);
        LevelPlanes p(sizes, kPacked), q(sizes, kPacked);
        p.levels[3].ptr = q.levels[3].ptr = nullptr;
        std::vector<nrkPyramidLevel> l = p.v1();
        LogCapture log;
        Tracing on(true);
        EXPECT_EQ(AS_ENTRY(PyramidCreateu8, b)(src.data(), 32, 16, 5, l.data()), -1);
        EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v2, b)(src.data(), 32, 16, 32, 5, q.levels.data()), -1);
        EXPECT_EQ(l[3].width, 4u);
        EXPECT_EQ(l[3].height, 2u);
        EXPECT_EQ(q.levels[3].width, 4u);
        EXPECT_EQ(q.levels[3].height, 2u);
        p.levels[2].width = l[2].width;
        p.levels[2].height = l[2].height;
        const Image level2 = halve(halve(base, Op::Even), Op::Even);
        EXPECT_EQ(p.level(2), level2);
        EXPECT_EQ(q.level(2), level2);
        EXPECT_EQ(l[4].width, 0u) << "level 4 untouched";
        EXPECT_EQ(log.messages("norlak_runtime_log"),
                  (std::vector<std::string>{
                      "Null pointer exception in nrkPyramidCreateu8 : line no: 164",
                      "Null pointer exception in nrkPyramidCreateu8_v2 : line no: 204"}));
    });
}

// A 2-wide level has no window for the strided down-scaler: the second
// generation fails instead of leaving the next level unwritten.
TEST(PyramidHalving, SecondGenerationRefusesALevelItCannotWrite)
{
    const Image base = randomImage(8, 8, 2);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base, kPacked);
        LevelPlanes p(halvedDown({8, 8}, 4), kPacked);
        EXPECT_EQ(nrkPyramidCreateu8_v2(src.data(), 8, 8, 8, 4, p.levels.data()), -1);
        EXPECT_EQ(p.level(1), halve(base, Op::Even));
        EXPECT_TRUE(p.untouched(3));
    });
}

// The level test is exact: numLevels levels need sizes that are multiples of
// 2^(numLevels - 1), and from 33 levels on no size is (the count taken
// modulo 32 let every size pass 33 and 65 levels; the levels, sized by
// halving down, were then written as the down-scaler halves them, up: a 9x4
// base wrote a byte past level 1, 640x480 past every level from 6 on). A
// refused call writes nothing: no level, no level entry. Entries (both
// bindings) and the builders of both kinds, over guarded levels sized by
// halving down.
TEST(PyramidHalving, LevelTestIsExactForEveryLevelCount)
{
    const struct {
        uint32_t w, h, levels;
        bool accepted;
    } cases[] = {
        {9, 4, 33, false},  {640, 480, 33, false}, {64, 32, 65, false}, {1u << 31, 1u << 31, 33, false},
        {1u << 30, 1u << 30, 32, false}, {640, 480, 7, false}, {640, 480, 6, true}, {9, 4, 1, true},
    };
    const Image base = randomImage(640, 480, 5);
    const std::vector<float> floats(640 * 480, 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << c.levels << " levels");
        // Only the accepted cases read the base and write levels: the
        // others get small levels (their sizes exceed the base).
        const std::vector<Dims> sizes =
            c.accepted ? halvedDown({c.w, c.h}, c.levels) : std::vector<Dims>(std::min(c.levels, 6u), Dims{8, 8});
        const auto fresh = [&] {
            LevelPlanes p(sizes, kPacked);
            p.levels.resize(c.levels, nrkPyramidLevel_v2{nullptr, 0xAB, 0xCD, 0xEF});
            return p;
        };
        const auto untouched = [&](const LevelPlanes& p, uint32_t from) {
            for (uint32_t i = from; i < c.levels; ++i) {
                EXPECT_EQ(p.levels[i].width, i < sizes.size() ? 0u : 0xABu) << i;
                EXPECT_EQ(p.levels[i].stride, i < sizes.size() ? p.planes[i].stride() : 0xEFu) << i;
            }
            for (size_t i = 0; i < sizes.size(); ++i) EXPECT_TRUE(p.untouched(i)) << i;
            EXPECT_EQ(p.levels[0].ptr, p.planes[0].data());
        };
        forEachBinding([&](Binding b) {
            const int32_t want = c.accepted ? 0 : -1;
            LevelPlanes second = fresh(), secondMember = fresh(), first = fresh();
            std::vector<nrkPyramidLevel> l1 = first.v1();
            const uint32_t stride = c.accepted ? c.w : 640;
            EXPECT_EQ(nrkPyramidCreateu8_v2(base.px.data(), c.w, c.h, stride, c.levels, second.levels.data()), want);
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v2, b)(base.px.data(), c.w, c.h, stride, c.levels,
                                                                     secondMember.levels.data()),
                      want);
            EXPECT_EQ(AS_ENTRY(PyramidCreateu8, b)(base.px.data(), c.w, c.h, c.levels, l1.data()), want);
            EXPECT_EQ(nrkPyramidCreateu8(base.px.data(), c.w, c.h, c.levels, l1.data()), want);
            if (c.accepted) {
                for (size_t i = 1; i < sizes.size(); ++i) {
                    EXPECT_EQ(second.levels[i].width, sizes[i].w) << i;
                    EXPECT_EQ(l1[i].height, sizes[i].h) << i;
                }
            } else {
                untouched(second, 0);
                untouched(secondMember, 0);
                EXPECT_EQ(l1[0].ptr, first.levels[0].ptr);
                nrkPyramidLevel f1[2] = {};
                nrkPyramidLevel_v2 f2[2] = {};
                EXPECT_EQ(nrkPyramidCreatef32(floats.data(), c.w, c.h, c.levels, f1), -1);
                EXPECT_EQ(nrkPyramidCreatef32_v2(floats.data(), c.w, c.h, 0, c.levels, f2), -1);
                EXPECT_EQ(f1[0].ptr, nullptr);
                EXPECT_EQ(f2[0].ptr, nullptr);
            }
            second.expectGuards();
            secondMember.expectGuards();
            first.expectGuards();
        });
    }
}

// ---- Pyramids: third and fourth generations -----------------------------------------------

TEST(PyramidGaussian, HalfScaleLevelsOfAnOddSource)
{
    const Image base = randomImage(13, 9, 8);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        LevelPlanes p(halvedUp({13, 9}, 3), kPadded);
        p.levels[0].ptr = nullptr;
        ASSERT_EQ(nrkPyramidCreateu8_v3(src.data(), 13, 9, src.stride(), 3, HALF, p.levels.data()), NORLAK_SUCCESS);
        EXPECT_EQ(p.levels[0].ptr, src.data());
        const Dims want[] = {{13, 9}, {7, 5}, {4, 3}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.levels[i].width, want[i].w);
            EXPECT_EQ(p.levels[i].height, want[i].h);
        }
        EXPECT_EQ(p.level(1), halve(base));
        EXPECT_EQ(p.level(2), halve(halve(base)));

        LevelPlanes q(halvedUp({13, 9}, 3), kPadded);
        q.levels[0].ptr = nullptr;
        ASSERT_EQ(nrkPyramidCreateu8_v4(src.data(), 13, 9, src.stride(), 2, HALF, q.levels.data(), REFL, 0),
                  NORLAK_SUCCESS);
        EXPECT_EQ(q.level(1), halve(base, Op::Bordered, REFL));
        p.expectGuards();
        q.expectGuards();
    });
}

// The fourth generation returns the down-scaler's refusal of a level below
// 5 (after building the levels before it); the third refuses a single-row
// level instead of leaving the next one unwritten.
TEST(PyramidGaussian, LevelsTooSmallForTheDownScaler)
{
    const Image base = randomImage(20, 12, 3);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        LevelPlanes p(halvedUp({20, 12}, 4), kPadded);
        p.levels[0].ptr = nullptr;
        EXPECT_EQ(nrkPyramidCreateu8_v4(src.data(), 20, 12, src.stride(), 4, HALF, p.levels.data(), REPL, 0),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(p.level(1), halve(base, Op::Bordered, REPL));
        EXPECT_EQ(p.levels[2].width, 5u);
        EXPECT_EQ(p.levels[2].height, 3u);

        const Image row = randomImage(12, 1, 4);
        const Plane one = sourceOf(row);
        LevelPlanes q(halvedUp({12, 1}, 2), kPadded);
        q.levels[0].ptr = nullptr;
        EXPECT_EQ(nrkPyramidCreateu8_v3(one.data(), 12, 1, one.stride(), 2, HALF, q.levels.data()), NORLAK_EBADPARAM);
        EXPECT_TRUE(q.untouched(1));
    });
}

// A level of an UNDEFINED pyramid by the definition: a pixel whose 25 taps
// are all known in the level before is its full window, (S + 128) >> 8; any
// other is unknown (-1). Level 0 is known throughout.
struct KnownLevel {
    uint32_t w, h;
    std::vector<int> px;
    int at(ptrdiff_t x, ptrdiff_t y) const { return px[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; }
};

KnownLevel halveKnown(const KnownLevel& s)
{
    KnownLevel d{(s.w + 1) / 2, (s.h + 1) / 2, {}};
    for (uint32_t y = 0; y < d.h; ++y)
        for (uint32_t x = 0; x < d.w; ++x) {
            int64_t sum = 0;
            bool known = true;
            for (int dy = -2; dy <= 2 && known; ++dy)
                for (int dx = -2; dx <= 2 && known; ++dx) {
                    const int c = 2 * int(x) + dx, r = 2 * int(y) + dy;
                    known = c >= 0 && r >= 0 && c < int(s.w) && r < int(s.h) && s.at(c, r) >= 0;
                    if (known) sum += k5[dx + 2] * k5[dy + 2] * s.at(c, r);
                }
            d.px.push_back(known ? static_cast<int>((sum + 128) >> 8) : -1);
        }
    return d;
}

// Under UNDEFINED no written pixel may depend on a byte the call did not
// write: the levels are pre-filled with 0 and then with 255, the written
// pixels must be the definition's both times (so the same) and every other
// pixel must keep the fill. The written rectangle of each level is checked
// by hand: level 1 leaves one row or column at either end, a deeper level
// two at the start and one at the end while the sizes of the levels from 1
// before it are even, two after an odd one. 40x40 is the audit's case: its
// level 2 pixel (1, 1) used to be 110 over 0-filled levels and 140 over
// 255-filled ones.
TEST(PyramidGaussian, UndefinedBorderReadsOnlyWrittenPixels)
{
    struct Rect {
        uint32_t x0, x1, y0, y1; // written columns x0 .. x1-1, rows y0 .. y1-1
    };
    struct Case {
        Dims base;
        std::vector<Rect> written; // levels 1 on
    };
    const Case cases[] = {
        // 20x20, 10x10, 5x5: all sizes even until the last.
        {{40, 40}, {{1, 19, 1, 19}, {2, 9, 2, 9}, {2, 4, 2, 4}}},
        // 22x14, 11x7, 6x4: width 11 odd, so level 3 ends two short; heights
        // 14 then 7 leave level 3 no row at all.
        {{43, 27}, {{1, 21, 1, 13}, {2, 10, 2, 6}, {2, 4, 2, 2}}},
        // 19x25, 10x13, 5x7: odd level-1 sizes, two short from level 2 on.
        {{37, 50}, {{1, 18, 1, 24}, {2, 8, 2, 11}, {2, 3, 2, 5}}},
    };
    for (const Case& c : cases) {
        const Image base = randomImage(c.base.w, c.base.h, c.base.w);
        const std::vector<Dims> sizes = halvedUp(c.base, uint32_t(c.written.size() + 1));
        std::vector<KnownLevel> want{{base.w, base.h, std::vector<int>(base.px.begin(), base.px.end())}};
        for (size_t i = 1; i < sizes.size(); ++i) want.push_back(halveKnown(want.back()));
        forEachBinding([&](Binding b) {
            const Plane src = sourceOf(base);
            for (const uint8_t fill : {uint8_t{0}, uint8_t{255}}) {
                SCOPED_TRACE(testing::Message() << c.base.w << "x" << c.base.h << " " << nameOf(b) << " fill "
                                                << int(fill));
                LevelPlanes p(sizes, kMisaligned);
                p.levels[0].ptr = nullptr;
                for (size_t i = 1; i < sizes.size(); ++i)
                    for (uint32_t y = 0; y < sizes[i].h; ++y) std::memset(p.planes[i].row(y), fill, sizes[i].w);
                ASSERT_EQ(nrkPyramidCreateu8_v4(src.data(), base.w, base.h, src.stride(), uint32_t(sizes.size()), HALF,
                                                p.levels.data(), UNDEF, 0),
                          NORLAK_SUCCESS);
                for (size_t i = 1; i < sizes.size(); ++i) {
                    const Rect& r = c.written[i - 1];
                    const Image got = p.level(i);
                    for (uint32_t y = 0; y < got.h; ++y)
                        for (uint32_t x = 0; x < got.w; ++x) {
                            const bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                            EXPECT_EQ(want[i].at(x, y) >= 0, inside) << "level " << i << " (" << x << "," << y << ")";
                            EXPECT_EQ(got.at(x, y), inside ? want[i].at(x, y) : fill)
                                << "level " << i << " (" << x << "," << y << ")";
                        }
                }
                p.expectGuards();
            }
        });
    }
}

// A level 0 of the caller's: its sizes and stride must be the source's
// (else EFAIL, nothing copied, line 231 / 333); a match copies the image's
// bytes, the last row without its padding (the source ends with that row).
TEST(PyramidGaussian, CallersLevelZeroIsCheckedAndCopied)
{
    const Image base = randomImage(11, 7, 6);
    forEachBinding([&](Binding b) {
        const Plane src = sourceOf(base);
        LevelPlanes p(halvedUp({11, 7}, 2), kPadded);
        p.levels[0] = {p.planes[0].data(), 11, 7, src.stride() + 1};
        LogCapture log;
        Tracing on(true);
        EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v3, b)(src.data(), 11, 7, src.stride(), 2, HALF,
                                                                 p.levels.data()),
                  NORLAK_EFAIL);
        EXPECT_EQ(AS_ENTRY(PyramidCreateu8_v4, b)(src.data(), 11, 7, src.stride(), 2, HALF,
                                                                 p.levels.data(), REFL101, 0),
                  NORLAK_EFAIL);
        EXPECT_TRUE(p.untouched(0));
        EXPECT_EQ(log.messages("norlak_runtime_log"),
                  (std::vector<std::string>{
                      "Source Width/Height/Stride mismatch with Pyramid base in nrkPyramidCreateu8_v3 : line no: 231",
                      "Source Width/Height/Stride mismatch with Pyramid base in nrkPyramidCreateu8_v4 : line no: 333"}));

        // The same stride as the source's (the planes share the layout).
        p.levels[0].stride = src.stride();
        ASSERT_EQ(p.planes[0].stride(), src.stride());
        EXPECT_EQ(nrkPyramidCreateu8_v3(src.data(), 11, 7, src.stride(), 2, HALF, p.levels.data()), NORLAK_SUCCESS);
        EXPECT_EQ(p.level(0), base);
        EXPECT_EQ(p.level(1), halve(base));
        p.expectGuards();
    });
}

// A caller's level 0 that is a window of a wider image: its rows are copied,
// the columns beside them keep their bytes.
TEST(PyramidGaussian, LevelZeroCopyKeepsTheBytesBetweenRows)
{
    constexpr uint32_t w = 6, h = 4, stride = 10;
    std::vector<uint8_t> src(stride * h);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
    forEachBinding([&](Binding) {
        for (const bool fourth : {false, true}) {
            std::vector<uint8_t> wide(stride * h, 0xEE);
            nrkPyramidLevel_v2 level0{wide.data(), w, h, stride};
            EXPECT_EQ(fourth ? nrkPyramidCreateu8_v4(src.data(), w, h, stride, 1, HALF, &level0, REFL101, 0)
                             : nrkPyramidCreateu8_v3(src.data(), w, h, stride, 1, HALF, &level0),
                      NORLAK_SUCCESS);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < stride; ++x)
                    EXPECT_EQ(wide[y * stride + x], x < w ? src[y * stride + x] : 0xEE) << x << "," << y;
        }
    });
}

// A null level 3 of 5, HALF and ORB: levels 1 and 2 built, level 3's sizes
// written, NORLAK_ENORES and the line of the generation and scale.
TEST(PyramidGaussian, NullLevelStopsAfterTheLevelsBefore)
{
    const Image base = randomImage(40, 30, 9);
    struct Case {
        bool fourth;
        nrkPyramidScale scale;
        int line;
        Dims level3;
    };
    const Case cases[] = {{false, HALF, 260, {5, 4}},
                          {true, HALF, 362, {5, 4}},
                          {false, ORB, 293, {24, 18}},
                          {true, ORB, 399, {24, 18}}};
    forEachBinding([&](Binding b) {
        const Plane src = sourceOf(base);
        for (const Case& c : cases) {
            LevelPlanes p(std::vector<Dims>(5, Dims{40, 30}), kPadded);
            p.levels[0].ptr = nullptr;
            p.levels[3].ptr = nullptr;
            LogCapture log;
            Tracing on(true);
            const nrkStatus st =
                c.fourth ? AS_ENTRY(PyramidCreateu8_v4, b)(src.data(), 40, 30, src.stride(), 5, c.scale,
                                                                          p.levels.data(), REFL101, 0)
                         : AS_ENTRY(PyramidCreateu8_v3, b)(src.data(), 40, 30, src.stride(), 5,
                                                                          c.scale, p.levels.data());
            EXPECT_EQ(st, NORLAK_ENORES);
            EXPECT_EQ(p.levels[3].width, c.level3.w);
            EXPECT_EQ(p.levels[3].height, c.level3.h);
            EXPECT_EQ(p.levels[4].width, 0u);
            const Op op = c.fourth ? Op::Bordered : Op::Strided;
            if (c.scale == HALF) {
                EXPECT_EQ(p.level(2), halve(halve(base, op, REFL101), op, REFL101));
            }
            const std::string name = std::string(c.fourth ? "nrkPyramidCreateu8_v4" : "nrkPyramidCreateu8_v3");
            EXPECT_EQ(log.messages("norlak_runtime_log"),
                      (std::vector<std::string>{"Null pointer exception in " + name +
                                                " : line no: " + std::to_string(c.line)}));
        }
    });
}

// ceil(size 2^(-k/4)): the smallest n with n^4 2^k >= size^4, by bisection.
uint32_t orbCeil(uint32_t size, uint32_t k)
{
    using U = unsigned __int128;
    const auto fourth = [](uint64_t n) { return U{n} * n * n * n; };
    // n^4 2^k >= size^4 as n^4 >= size^4 / 2^k rounded up (n^4 2^k can
    // pass 2^128).
    const U s4 = fourth(size), bound = (s4 >> k) + ((s4 & ((U{1} << k) - 1)) != 0);
    uint64_t lo = 1, hi = size;
    while (lo < hi) {
        const uint64_t mid = (lo + hi) / 2;
        if (fourth(mid) >= bound)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<uint32_t>(lo);
}

std::vector<Dims> orbSizes(Dims base, uint32_t n)
{
    // The stated chain: ceil(octave base * 2^(-i/4)), the octave base
    // renewed every fourth level.
    std::vector<Dims> s{base};
    Dims octave = base;
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t k = i % 4 ? i % 4 : 4;
        s.push_back({orbCeil(octave.w, k), orbCeil(octave.h, k)});
        if (i % 4 == 0) octave = s.back();
    }
    return s;
}

TEST(PyramidGaussian, OrbLevelSizes)
{
    static uint8_t image[640 * 480];
    const Dims want[] = {{640, 480}, {539, 404}, {453, 340}, {381, 286}, {320, 240}, {270, 202}};
    std::vector<Dims> sizes(std::begin(want), std::end(want));
    LevelPlanes p(sizes, kPacked);
    p.levels[0].ptr = nullptr;
    ASSERT_EQ(nrkPyramidCreateu8_v3(image, 640, 480, 640, 6, ORB, p.levels.data()), NORLAK_SUCCESS);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p.levels[i].width, want[i].w) << i;
        EXPECT_EQ(p.levels[i].height, want[i].h) << i;
    }
    p.expectGuards();
}

// The ORB sizes are the exact ceilings: a single-precision product was one
// off either way for about 4 % of sizes from 8119 on (8119 gave level 2 of
// 5742, 10754 level 1 of 9043), and a 64x8119 source wrote 46 bytes past a
// level sized by the definition. Sizes up to 2^32 take the exact ceilings, the allocator gives them, and the builders fill
// levels of exactly those sizes.
TEST(PyramidGaussian, OrbLevelSizesAreExactCeilings)
{
    const struct {
        uint32_t size, level, want;
    } stated[] = {{8119, 2, 5741}, {10754, 1, 9044}, {640, 3, 381}, {8119, 5, 3415}};
    for (const auto& c : stated) EXPECT_EQ(orbSizes({c.size, c.size}, c.level + 1)[c.level].w, c.want) << c.size;
    // Every size up to 2^15 and one in a hundred on to 2^32, then the
    // allocator over the sizes around the first wrong ones, both directions.
    for (uint64_t n = 1; n < (uint64_t{1} << 32); n = n < (1u << 15) ? n + 1 : n + n / 100)
        for (uint32_t k = 0; k < 4; ++k)
            if (nrk::pyramid::orbSize(uint32_t(n), k) != orbCeil(uint32_t(n), k ? k : 4)) {
                ADD_FAILURE() << "size " << n << " times 2^(-" << (k ? k : 4) << "/4)";
                break;
            }
    nrkPyramidLevel_v2 l[9];
    for (uint32_t n = 8000; n <= 9000; ++n)
        for (const Dims base : {Dims{n, 1}, Dims{1, n}}) {
            ASSERT_EQ(nrkPyramidAllocate_v3(l, base.w, base.h, 0, 1, 0, 9, ORB, 0), NORLAK_SUCCESS);
            const std::vector<Dims> want = orbSizes(base, 9);
            for (int i = 1; i < 9; ++i)
                if (l[i].width != want[i].w || l[i].height != want[i].h) {
                    ADD_FAILURE() << "base " << base.w << "x" << base.h << " level " << i << ": " << l[i].width
                                  << "x" << l[i].height;
                    break;
                }
            nrkPyramidDelete_v2(l, 9, 1);
        }
    const Image base = randomImage(64, 8119, 3);
    const std::vector<Dims> sizes = orbSizes({64, 8119}, 4);
    forEachBinding([&](Binding) {
        for (bool fourth : {false, true}) {
            LevelPlanes p(sizes, kPacked);
            p.levels[0].ptr = nullptr;
            const Plane src = sourceOf(base);
            ASSERT_EQ(fourth ? nrkPyramidCreateu8_v4(src.data(), 64, 8119, src.stride(), 4, ORB, p.levels.data(), CONST, 0)
                             : nrkPyramidCreateu8_v3(src.data(), 64, 8119, src.stride(), 4, ORB, p.levels.data()),
                      NORLAK_SUCCESS);
            for (size_t i = 1; i < sizes.size(); ++i) {
                EXPECT_EQ(p.levels[i].width, sizes[i].w) << i;
                EXPECT_EQ(p.levels[i].height, sizes[i].h) << i;
            }
            p.expectGuards();
        }
    });
}

// Each ORB level is the level before smoothed (5x5, border renormalised)
// and resampled by nearest neighbour; the border type plays no part.
TEST(PyramidGaussian, OrbLevelsAreSmoothedAndResampled)
{
    const Image base = randomImage(64, 45, 12);
    const std::vector<Dims> sizes = orbSizes({64, 45}, 6);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        LevelPlanes p(sizes, kPadded), q(sizes, kMisaligned);
        p.levels[0].ptr = q.levels[0].ptr = nullptr;
        ASSERT_EQ(nrkPyramidCreateu8_v3(src.data(), 64, 45, src.stride(), 6, ORB, p.levels.data()), NORLAK_SUCCESS);
        ASSERT_EQ(nrkPyramidCreateu8_v4(src.data(), 64, 45, src.stride(), 6, ORB, q.levels.data(), CONST, 9),
                  NORLAK_SUCCESS);
        Image prev = base;
        for (size_t i = 1; i < sizes.size(); ++i) {
            Image smooth = prev;
            nrkFilterGaussian5x5u8_v2(prev.px.data(), prev.w, prev.h, prev.w, smooth.px.data(), prev.w, 1);
            Image next{sizes[i].w, sizes[i].h, std::vector<uint8_t>(size_t{sizes[i].w} * sizes[i].h)};
            ASSERT_EQ(nrkScaleu8(smooth.px.data(), prev.w, prev.h, prev.w, next.px.data(), next.w, next.h, next.w,
                                 NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR),
                      NORLAK_SUCCESS);
            EXPECT_EQ(p.level(i), next) << "level " << i;
            EXPECT_EQ(q.level(i), next) << "level " << i;
            prev = next;
        }
        p.expectGuards();
        q.expectGuards();
    });
}

// Every scratch request refused in turn: the builder's own (nothing
// written) and the resampler's (its failure returned); nothing outstanding.
TEST(PyramidGaussian, OrbScratchRefusalsEndInOrder)
{
    const Image base = randomImage(50, 40, 2);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        for (int n = 1; n <= 4; ++n) {
            LevelPlanes p(orbSizes({50, 40}, 3), kPadded);
            p.levels[0].ptr = nullptr;
            RefuseScratch scratch(n);
            const nrkStatus st = nrkPyramidCreateu8_v3(src.data(), 50, 40, src.stride(), 3, ORB, p.levels.data());
            EXPECT_EQ(scratch.outstanding(), 0) << n;
            if (n == 1) {
                EXPECT_EQ(st, NORLAK_ENORES);
                EXPECT_EQ(scratch.sizes()[0], 50u * 40u);
                EXPECT_EQ(p.levels[1].width, 0u);
                EXPECT_TRUE(p.untouched(1));
            } else if (n <= scratch.requests()) {
                EXPECT_NE(st, NORLAK_SUCCESS) << n;
            } else {
                EXPECT_EQ(st, NORLAK_SUCCESS) << n;
            }
        }
        // One level: the scratch is still taken and given back.
        LevelPlanes one(orbSizes({50, 40}, 1), kPadded);
        one.levels[0].ptr = nullptr;
        RefuseScratch none(0);
        EXPECT_EQ(nrkPyramidCreateu8_v3(src.data(), 50, 40, src.stride(), 1, ORB, one.levels.data()), NORLAK_SUCCESS);
        EXPECT_EQ(none.requests(), 1);
        EXPECT_EQ(none.outstanding(), 0);
    });
}

// Strides below a level's width would overlap its rows.
TEST(PyramidGaussian, RefusesALevelStrideBelowItsWidth)
{
    const Image base = randomImage(20, 10, 2);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        for (nrkPyramidScale scale : {HALF, ORB}) {
            LevelPlanes p(std::vector<Dims>(2, Dims{20, 10}), kPadded);
            p.levels[0].ptr = nullptr;
            p.levels[1].stride = 9;
            EXPECT_EQ(nrkPyramidCreateu8_v4(src.data(), 20, 10, src.stride(), 2, scale, p.levels.data(), REPL, 0),
                      NORLAK_EBADPARAM);
            EXPECT_TRUE(p.untouched(1));
        }
    });
}

// ---- Gradient pyramids ---------------------------------------------------------------------------

// 3x3 Sobel of the level, floor-shifted by 3 (int) or times 0.125 (float),
// rows and columns 1 .. size-2 only.
template <class E>
void expectGradients(const Image& img, const Plane& dx, const Plane& dy, const Plane& dxBefore, const Plane& dyBefore)
{
    for (uint32_t y = 0; y < img.h; ++y)
        for (uint32_t x = 0; x < img.w; ++x) {
            const bool inner = x > 0 && y > 0 && x + 1 < img.w && y + 1 < img.h;
            if (!inner) {
                EXPECT_EQ(std::memcmp(dx.row(y) + x * sizeof(E), dxBefore.row(y) + x * sizeof(E), sizeof(E)), 0);
                EXPECT_EQ(std::memcmp(dy.row(y) + x * sizeof(E), dyBefore.row(y) + x * sizeof(E), sizeof(E)), 0);
                continue;
            }
            const auto p = [&](int dxo, int dyo) { return img.at(x + dxo, y + dyo); };
            const int gx = (p(1, -1) + 2 * p(1, 0) + p(1, 1)) - (p(-1, -1) + 2 * p(-1, 0) + p(-1, 1));
            const int gy = (p(-1, 1) + 2 * p(0, 1) + p(1, 1)) - (p(-1, -1) + 2 * p(0, -1) + p(1, -1));
            if constexpr (std::is_floating_point_v<E>) {
                EXPECT_EQ(at<E>(dx, x, y), static_cast<float>(gx) * 0.125f);
                EXPECT_EQ(at<E>(dy, x, y), static_cast<float>(gy) * 0.125f);
            } else {
                EXPECT_EQ(at<E>(dx, x, y), static_cast<E>(gx >> 3)) << x << "," << y;
                EXPECT_EQ(at<E>(dy, x, y), static_cast<E>(gy >> 3)) << x << "," << y;
            }
        }
}

template <class E, class Entry>
void gradientPyramidCase(Entry entry)
{
    const Image base = randomImage(22, 13, 5);
    const std::vector<Dims> sizes = halvedDown({22, 13}, 4);
    std::vector<Image> images{base};
    for (size_t i = 1; i < sizes.size(); ++i) images.push_back(randomImage(sizes[i].w, sizes[i].h, 40 + i));
    forEachBinding([&](Binding) {
        std::vector<nrkPyramidLevel> img, dx, dy;
        std::vector<Plane> planes, dxs, dys, dxBefore, dyBefore;
        for (size_t i = 0; i < sizes.size(); ++i) {
            planes.push_back(sourceOf(images[i], kPacked));
            for (auto* v : {&dxs, &dys, &dxBefore, &dyBefore})
                v->emplace_back(size_t{sizes[i].w} * sizeof(E), sizes[i].h, kPacked, 60 + i);
        }
        for (size_t i = 0; i < sizes.size(); ++i) {
            img.push_back({planes[i].data(), 999, 999}); // levels past 0 give no sizes
            dx.push_back({dxs[i].data(), 0, 0});
            dy.push_back({dys[i].data(), 0, 0});
        }
        img[0].width = 22;
        img[0].height = 13;
        ASSERT_EQ(entry(img.data(), dx.data(), dy.data(), 4), 0);
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(dx[i].width, sizes[i].w);
            EXPECT_EQ(dy[i].height, sizes[i].h);
            expectGradients<E>(images[i], dxs[i], dys[i], dxBefore[i], dyBefore[i]);
            EXPECT_TRUE(dxs[i].guardsIntact() && dys[i].guardsIntact());
        }
        // A null dy level 2: levels 0 and 1 done, level 2's sizes set, -1;
        // a null image level likewise.
        for (int which = 0; which < 2; ++which) {
            for (auto& l : dx) l.width = l.height = 0;
            std::vector<nrkPyramidLevel> dy2 = dy, img2 = img;
            (which == 0 ? dy2 : img2)[2].ptr = nullptr;
            EXPECT_EQ(entry(img2.data(), dx.data(), dy2.data(), 4), -1);
            EXPECT_EQ(dx[2].width, sizes[2].w);
            EXPECT_EQ(dx[3].width, 0u);
        }
        EXPECT_EQ(entry(img.data(), dx.data(), dy.data(), 0), 0);
    });
}

TEST(PyramidGradient, LevelsHoldTheSobelGradients)
{
    gradientPyramidCase<int8_t>(nrkPyramidSobelGradientCreatei8);
    gradientPyramidCase<int16_t>(nrkPyramidSobelGradientCreatei16);
    gradientPyramidCase<float>(nrkPyramidSobelGradientCreatef32);
}

// ---- Float pyramids ------------------------------------------------------------------------

TEST(PyramidFloat, LevelsAreTheFloatDownScalersLevels)
{
    const uint32_t w = 16, h = 12;
    const std::vector<float> base = randomFloats(size_t{w} * h, 3);
    std::vector<std::vector<float>> bufs;
    for (const Dims& d : halvedDown({w, h}, 3)) bufs.emplace_back(size_t{d.w} * d.h + 1, -5.0f);
    nrkPyramidLevel l1[3];
    nrkPyramidLevel_v2 l2[3];
    for (int i = 0; i < 3; ++i) {
        l1[i] = {bufs[i].data(), 0, 0};
        l2[i] = {bufs[i].data(), 0, 0, 0};
    }
    ASSERT_EQ(nrkPyramidCreatef32(base.data(), w, h, 3, l1), 0);
    const std::vector<float> level1(bufs[1].begin(), bufs[1].end() - 1), level2(bufs[2].begin(), bufs[2].end() - 1);
    EXPECT_EQ(l1[2].width, 4u);
    EXPECT_EQ(bufs[2].back(), -5.0f);
    const FloatRun one = runFloat(NRK_IMPL_C, false, base, w, h, w);
    EXPECT_EQ(level1, std::vector<float>(one.out.begin(), one.out.end() - 1));
    const FloatRun two = runFloat(NRK_IMPL_C, false, level1, w / 2, h / 2, w / 2);
    EXPECT_EQ(level2, std::vector<float>(two.out.begin(), two.out.end() - 1));

    std::vector<float> strided(size_t{w + 4} * h);
    for (uint32_t y = 0; y < h; ++y) std::copy_n(base.begin() + y * w, w, strided.begin() + y * (w + 4));
    for (auto& b : bufs) std::fill(b.begin(), b.end(), -5.0f);
    ASSERT_EQ(nrkPyramidCreatef32_v2(strided.data(), w, h, (w + 4) * 4, 3, l2), 0);
    EXPECT_EQ(l2[0].stride, (w + 4) * 4);
    EXPECT_EQ(l2[1].stride, w / 2 * 4);
    EXPECT_EQ(std::vector<float>(bufs[1].begin(), bufs[1].end() - 1), level1);
    EXPECT_EQ(std::vector<float>(bufs[2].begin(), bufs[2].end() - 1), level2);

    l1[1].ptr = nullptr;
    EXPECT_EQ(nrkPyramidCreatef32(base.data(), w, h, 3, l1), -1);
}

// The stated range: a level is finite for inputs up to FLT_MAX / 256 in
// magnitude (a flat window gives its value back), and a full flat window of
// a larger value sums past FLT_MAX, whatever the member (level pixel (1, 1)
// has the source's 5x5 window at (0, 0); edge windows weigh less).
TEST(PyramidFloat, InputRangeOfFiniteLevels)
{
    const uint32_t w = 8, h = 8;
    for (const float v : {1.3e36f, -1.3e36f, 1.4e36f, -3e38f}) {
        const std::vector<float> base(size_t{w} * h, v);
        std::vector<float> level(size_t{w / 2} * h / 2);
        forEachBinding([&](Binding b) {
            std::fill(level.begin(), level.end(), 0.0f);
            nrkPyramidLevel l[2] = {{nullptr, 0, 0}, {level.data(), 0, 0}};
            ASSERT_EQ(nrkPyramidCreatef32(base.data(), w, h, 2, l), 0);
            if (std::fabs(v) <= 1.3e36f)
                for (float p : level) EXPECT_NEAR(p, v, std::fabs(v) * 1e-6f) << v << nameOf(b);
            else
                EXPECT_FALSE(std::isfinite(level[w / 2 + 1])) << v << nameOf(b);
        });
    }
}

// ---- Allocation and deletion ---------------------------------------------------------------

TEST(PyramidAllocation, LevelSizesStridesAndBuffers)
{
    nrkPyramidLevel l1[34];
    ASSERT_EQ(nrkPyramidAllocate(l1, 640, 480, 2, 34, 0), 0);
    EXPECT_EQ(l1[0].ptr, nullptr);
    for (int i = 1; i < 34; ++i) {
        EXPECT_EQ(l1[i].width, i < 32 ? 640u >> i : 0u) << i;
        EXPECT_EQ(l1[i].height, i < 32 ? 480u >> i : 0u) << i;
        ASSERT_NE(l1[i].ptr, nullptr);
    }
    std::memset(l1[1].ptr, 1, 320 * 240 * 2);
    nrkPyramidDelete(l1, 34, 1);
    for (const auto& l : l1) EXPECT_EQ(l.ptr, nullptr);

    nrkPyramidLevel_v2 l2[3];
    ASSERT_EQ(nrkPyramidAllocate_v2(l2, 20, 10, 32, 1, 3, 1), 0);
    EXPECT_EQ(l2[0].stride, 32u);
    EXPECT_EQ(l2[1].stride, 10u);
    EXPECT_EQ(l2[2].stride, 5u);
    std::memset(l2[0].ptr, 1, 32 * 10);
    nrkPyramidDelete_v2(l2, 3, 0);
    EXPECT_EQ(l2[0].ptr, nullptr);

    // Third generation: HALF and ORB sizes, strides rounded to the
    // alignment, buffers aligned to it.
    nrkPyramidLevel_v2 l3[6];
    ASSERT_EQ(nrkPyramidAllocate_v3(l3, 13, 9, 0, 1, 64, 3, HALF, 1), NORLAK_SUCCESS);
    EXPECT_EQ(l3[0].stride, 13u);
    EXPECT_EQ(l3[1].width, 7u);
    EXPECT_EQ(l3[2].height, 3u);
    EXPECT_EQ(l3[1].stride, 64u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(l3[1].ptr) % 64, 0u);
    nrkPyramidDelete_v2(l3, 3, 0);
    const std::vector<Dims> orb = orbSizes({640, 480}, 6);
    ASSERT_EQ(nrkPyramidAllocate_v3(l3, 640, 480, 0, 1, 0, 6, ORB, 0), NORLAK_SUCCESS);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(l3[i].width, orb[i].w);
        EXPECT_EQ(l3[i].height, orb[i].h);
        EXPECT_EQ(l3[i].stride, orb[i].w);
    }
    // The allocated levels take a whole ORB pyramid.
    static uint8_t image[640 * 480];
    EXPECT_EQ(nrkPyramidCreateu8_v3(image, 640, 480, 640, 6, ORB, l3), NORLAK_SUCCESS);
    nrkPyramidDelete_v2(l3, 6, 1);
}

// Failures leave no memory taken and no pointer set.
TEST(PyramidAllocation, FailuresTakeNothing)
{
    nrkPyramidLevel_v2 l[3];
    EXPECT_EQ(nrkPyramidAllocate_v3(nullptr, 8, 8, 0, 1, 8, 3, HALF, 1), NORLAK_EBADPARAM);
    // An alignment the memory service cannot give.
    EXPECT_EQ(nrkPyramidAllocate_v3(l, 8, 8, 0, 1, 1u << 24, 3, HALF, 1), NORLAK_ENORES);
    for (const auto& v : l) EXPECT_EQ(v.ptr, nullptr);
    // Sizes whose byte count does not fit 64 bits.
    nrkPyramidLevel k[2];
    EXPECT_EQ(nrkPyramidAllocate(k, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, 1), -1);
    for (const auto& v : k) EXPECT_EQ(v.ptr, nullptr);
}

#if NORLAK_HAVE_OPENCV

// ---- OpenCV as a peer ----------------------------------------------------------------------------

cv::Mat matOf(const Image& m) { return cv::Mat(int(m.h), int(m.w), CV_8UC1, const_cast<uint8_t*>(m.px.data())).clone(); }
Image imageOfMat(const cv::Mat& m)
{
    Image r{uint32_t(m.cols), uint32_t(m.rows), {}};
    for (int y = 0; y < m.rows; ++y) r.px.insert(r.px.end(), m.ptr<uint8_t>(y), m.ptr<uint8_t>(y) + m.cols);
    return r;
}

TEST(PyramidOpenCV, PyrDownEqualsTheBorderedDownScaler)
{
    const Dims sizes[] = {{5, 5}, {7, 5}, {13, 9}, {40, 33}, {64, 31}, {101, 17}};
    const std::pair<nrkBorderType, int> types[] = {{REPL, cv::BORDER_REPLICATE},
                                                   {REFL, cv::BORDER_REFLECT},
                                                   {REFL101, cv::BORDER_REFLECT_101}};
    for (const Dims& d : sizes) {
        const Image src = randomImage(d.w, d.h, d.w + 3 * d.h);
        for (auto [ours, theirs] : types) {
            cv::Mat down;
            cv::pyrDown(matOf(src), down, cv::Size(), theirs);
            forEachBinding([&](Binding b) {
                EXPECT_EQ(run(Op::Bordered, src, ours).out, imageOfMat(down))
                    << d.w << "x" << d.h << " border " << ours << " " << nameOf(b);
            });
        }
        // CONSTANT: pyrDown of the source padded by 2, cropped by 1.
        cv::Mat padded, down;
        cv::copyMakeBorder(matOf(src), padded, 2, 2, 2, 2, cv::BORDER_CONSTANT, cv::Scalar(200));
        cv::pyrDown(padded, down);
        const cv::Mat crop = down(cv::Rect(1, 1, int(d.w + 1) / 2, int(d.h + 1) / 2));
        forEachBinding([&](Binding) { EXPECT_EQ(run(Op::Bordered, src, CONST, 200).out, imageOfMat(crop)); });
    }
}

TEST(PyramidOpenCV, PyrUpEqualsTheUpScaler)
{
    for (const Dims& d : kUpSizes) {
        const Image src = randomImage(d.w, d.h, d.w * 5 + d.h);
        cv::Mat up;
        cv::pyrUp(matOf(src), up);
        forEachBinding([&](Binding) { EXPECT_EQ(run(Op::Up, src).out, imageOfMat(up)) << d.w << "x" << d.h; });
    }
}

TEST(PyramidOpenCV, BuildPyramidEqualsHalfReflect101)
{
    const Image base = randomImage(77, 45, 21);
    std::vector<cv::Mat> cvLevels;
    cv::buildPyramid(matOf(base), cvLevels, 3);
    forEachBinding([&](Binding) {
        const Plane src = sourceOf(base);
        LevelPlanes p(halvedUp({77, 45}, 4), kMisaligned);
        p.levels[0].ptr = nullptr;
        ASSERT_EQ(nrkPyramidCreateu8_v4(src.data(), 77, 45, src.stride(), 4, HALF, p.levels.data(), REFL101, 0),
                  NORLAK_SUCCESS);
        for (size_t i = 1; i < 4; ++i) EXPECT_EQ(p.level(i), imageOfMat(cvLevels[i])) << "level " << i;
    });
}

TEST(PyramidOpenCV, GradientsEqualSobelInTheInterior)
{
    const Image base = randomImage(30, 21, 17);
    cv::Mat gx, gy;
    cv::Sobel(matOf(base), gx, CV_16S, 1, 0, 3);
    cv::Sobel(matOf(base), gy, CV_16S, 0, 1, 3);
    std::vector<int16_t> dx(30 * 21), dy(30 * 21);
    std::vector<float> fx(30 * 21), fy(30 * 21);
    nrkPyramidLevel img{const_cast<uint8_t*>(base.px.data()), 30, 21}, lx{dx.data(), 0, 0}, ly{dy.data(), 0, 0},
        lfx{fx.data(), 0, 0}, lfy{fy.data(), 0, 0};
    forEachBinding([&](Binding) {
        ASSERT_EQ(nrkPyramidSobelGradientCreatei16(&img, &lx, &ly, 1), 0);
        ASSERT_EQ(nrkPyramidSobelGradientCreatef32(&img, &lfx, &lfy, 1), 0);
        for (int y = 1; y < 20; ++y)
            for (int x = 1; x < 29; ++x) {
                EXPECT_EQ(dx[y * 30 + x], gx.at<int16_t>(y, x) >> 3);
                EXPECT_EQ(dy[y * 30 + x], gy.at<int16_t>(y, x) >> 3);
                EXPECT_EQ(fx[y * 30 + x], gx.at<int16_t>(y, x) * 0.125f);
                EXPECT_EQ(fy[y * 30 + x], gy.at<int16_t>(y, x) * 0.125f);
            }
    });
}

#endif

// ---- C against NEON: the builders ---------------------------------------------------------

TEST(Pyramid, BuildersGiveTheSameLevelsUnderBothBindings)
{
    const Plane src(67, 39, kMisaligned, 3, Plane::kSource);
    const auto shapes = [](const std::vector<Dims>& s, Layout l) {
        std::vector<PlaneShape> out;
        for (size_t i = 1; i < s.size(); ++i) out.push_back({s[i].w, s[i].h, l});
        return out;
    };
    const auto levelsOf = [](std::vector<Plane>& out) {
        std::vector<nrkPyramidLevel_v2> l{{nullptr, 0, 0, 0}};
        for (Plane& p : out) l.push_back({p.data(), 0, 0, p.stride()});
        return l;
    };
    for (nrkPyramidScale scale : {HALF, ORB}) {
        const std::vector<Dims> sizes = scale == HALF ? halvedUp({67, 39}, 4) : orbSizes({67, 39}, 6);
        expectSameUnderBothBindings("v3", shapes(sizes, kPadded), [&](std::vector<Plane>& out) {
            std::vector<nrkPyramidLevel_v2> l = levelsOf(out);
            EXPECT_EQ(nrkPyramidCreateu8_v3(src.data(), 67, 39, src.stride(), uint32_t(l.size()), scale, l.data()),
                      NORLAK_SUCCESS);
        });
        for (nrkBorderType t : {UNDEF, CONST, REPL, REFL, REFL101})
            expectSameUnderBothBindings("v4", shapes(sizes, kMisaligned), [&](std::vector<Plane>& out) {
                std::vector<nrkPyramidLevel_v2> l = levelsOf(out);
                EXPECT_EQ(nrkPyramidCreateu8_v4(src.data(), 67, 39, src.stride(), uint32_t(l.size()), scale, l.data(),
                                                t, 31),
                          NORLAK_SUCCESS);
            });
    }
    // UNDEFINED over sizes whose written parts start and end at every
    // parity and run across whole vectors and tails.
    for (const Dims base : {Dims{133, 45}, Dims{140, 23}, Dims{36, 70}}) {
        const Plane s(base.w, base.h, kPadded, base.w, Plane::kSource);
        const std::vector<Dims> sizes = halvedUp(base, 4);
        expectSameUnderBothBindings("v4 undefined " + std::to_string(base.w) + "x" + std::to_string(base.h),
                                    shapes(sizes, kMisaligned), [&](std::vector<Plane>& out) {
                                        std::vector<nrkPyramidLevel_v2> l = levelsOf(out);
                                        EXPECT_EQ(nrkPyramidCreateu8_v4(s.data(), base.w, base.h, s.stride(), 4, HALF,
                                                                        l.data(), UNDEF, 0),
                                                  NORLAK_SUCCESS);
                                    });
    }
}

} // namespace
