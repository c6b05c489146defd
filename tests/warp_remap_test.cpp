// Perspective and affine warps, patch extraction, the SE2 Jacobian, remaps,
// table look-up and depth conversion: C against NEON on awkward sizes with
// sources that end where their heap blocks end, hand-computed fixtures and
// the stated values of each rule, NaN coordinates, zero sizes, refused
// scratch memory, and OpenCV as a peer where it computes the same thing.
#include "common/norlakArith.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "tamsa/norlakV.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr nrkInterpolationType NN = NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR;
constexpr nrkInterpolationType BL = NORLAK_INTERPOLATION_TYPE_BILINEAR;
// The perspective tests below expect AREA to produce the bilinear bytes (v4 and v5 both), while
// nrkRemapu8_v2 is expected to refuse it with NORLAK_EUNSUPPORTED and leave the destination alone.
// A new test cannot assume one meaning for it across the entry points.
constexpr nrkInterpolationType AREA = NORLAK_INTERPOLATION_TYPE_AREA;
// What lands on a destination pixel whose sample is outside differs by entry point under UNDEF,
// and the expectations here depend on it: nrkWarpPerspectiveu8_v4 and the clipped affine warp give
// 0, nrkRemapu8_v2 blends or fills with 0, and nrkWarpPerspectiveu8_v5 leaves the byte that was
// there before the call.
constexpr nrkBorderType UNDEF = NORLAK_BORDER_UNDEFINED;
constexpr nrkBorderType CONST = NORLAK_BORDER_CONSTANT;
constexpr nrkBorderType REPL = NORLAK_BORDER_REPLICATE;
// A comparison with NaN is false, so a range test accepts or rejects it depending on how it is
// phrased. The fixtures feed it in to hold the rule that a NaN coordinate counts as outside.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Row-major 3x3 that maps a destination pixel to its source point: X = m0 x + m1 y + m2, Y = m3 x
// + m4 y + m5, W = m6 x + m7 y + m8, sampled at (X/W, Y/W). A struct can be passed by value, which
// a bare array cannot, so the wrappers below work on their own copy.
struct Mat9 {
    float m[9];
};
// Row-major 2x3, also destination to source: the sample is (m0 x + m1 y + m2, m3 x + m4 y + m5).
// For example {1, 0, 0.5, 0, 1, 0} reads half a pixel to the right of each destination pixel.
struct Mat6 {
    float m[6];
};

// A source plane (ending at its heap block's end) from a pixel function.
Plane image(uint32_t rowBytes, uint32_t rows, const std::function<uint8_t(uint32_t, uint32_t)>& f,
            Layout layout = kPadded)
{
    // Arguments and callback work in bytes, not pixels: a three-channel image of w pixels passes 3
    // * w as rowBytes, and its function finds the pixel as x / 3 and the channel as x % 3. The
    // loops overwrite the whole payload, so the fill seed has no effect on the pixels.
    Plane p(rowBytes, rows, layout, 3, Plane::kSource);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < rowBytes; ++x) p.row(y)[x] = f(x, y);
    return p;
}

// Smooth content (neighbours differ by at most a few levels) for the
// comparisons with OpenCV, which quantises positions to 1/32 pixel.
[[maybe_unused]] uint8_t smooth(uint32_t x, uint32_t y)
{
    // The product of sine and cosine stays within -1 and 1, so values run from 88 to 168 and the
    // cast to a byte cannot wrap. A wrap would put a step of 255 into the image, and a small
    // position difference would then exceed the tolerances of a few levels.
    return static_cast<uint8_t>(128.0 + 40.0 * std::sin(x / 7.0 + 0.3) * std::cos(y / 9.0 - 0.2));
}

// Adds the geometry to a failure label, since the same lambda is repeated over many sizes and
// layouts and the failing one could not be told from the source line.
std::string named(const std::string& what, const Geometry& g) { return what + " " + g.name(); }

// Destination-to-source matrices: the identity, a rotation with perspective
// that leaves the source, a zoom inside it, and one whose second row has
// W = 0 (NaN and infinite sample points).
std::vector<Mat9> perspectives()
{
    // The last matrix gives X = 0.5 x, Y = 0, W = 1 - y. Row 0 samples (0.5 x, 0); in row 1 column
    // 0 divides 0 by 0 while later columns have an infinite X/W; row 2 has W = -1, so x = 2 lands
    // at -1. One small warp thus covers finite, NaN, infinite and sign-flipped points.
    return {{{1, 0, 0, 0, 1, 0, 0, 0, 1}},
            {{0.95f, -0.31f, 1.5f, 0.29f, 0.97f, -2.0f, 0.004f, -0.006f, 1.02f}},
            {{0.43f, 0.05f, 0.3f, -0.04f, 0.47f, 0.6f, 0.001f, 0.002f, 0.93f}},
            {{0.5f, 0, 0, 0, 0, 0, 0, -1, 1}}};
}

std::vector<Mat6> affines()
{
    // These differ in how the blend runs along a row. The fourth, {1.25, 0, 0.5, 0, 1, 1}, keeps
    // the source row whole (row y reads y + 1), which ClippedModel treats as a purely horizontal
    // blend; the second and third have a fractional m3, so the vertical fraction changes from
    // pixel to pixel.
    return {{{1, 0, 0, 0, 1, 0}},
            {{0.9f, -0.3f, 1.7f, 0.35f, 0.95f, -1.2f}},
            {{1.7f, 0.1f, -2.3f, -0.05f, 1.4f, 0.6f}},
            {{1.25f, 0, 0.5f, 0, 1, 1}},
            {{1, 0, 0.5f, 0, 1, 0}}};
}

// Sizes are given apart from the planes because the warp counts pixels while a Plane knows only
// bytes and rows. Taking the matrix by value lets callers pass const matrices and reuse them
// afterwards.
nrkStatus warp4(const Plane& src, uint32_t sw, uint32_t sh, Plane& dst, uint32_t dw, uint32_t dh, Mat9 m,
                nrkInterpolationType interpolation, nrkBorderType border, uint8_t value)
{
    return nrkWarpPerspectiveu8_v4(src.data(), sw, sh, src.stride(), dst.data(), dw, dh, dst.stride(), m.m,
                                   interpolation, border, value);
}

// sw and dw count pixels of cn interleaved bytes, so the planes must be at least sw * cn and dw *
// cn bytes wide; the strides remain in bytes.
nrkStatus warp5(const Plane& src, uint32_t sw, uint32_t sh, uint32_t cn, Plane& dst, uint32_t dw, uint32_t dh, Mat9 m,
                nrkInterpolationType interpolation, nrkBorderType border, uint8_t value)
{
    return nrkWarpPerspectiveu8_v5(src.data(), sw, sh, src.stride(), cn, dst.data(), dw, dh, dst.stride(), m.m,
                                   interpolation, border, value);
}

// The remap wrapper is defined near the remap fixtures but called by the binding tests before
// that. Unnamed namespaces of one source file are the same namespace, so this declaration and the
// later definition name one function; an incomplete Maps is enough for a reference parameter.
struct Maps;
nrkStatus remap(const Plane& src, uint32_t sw, uint32_t sh, Plane& dst, const Maps& maps,
                nrkInterpolationType interpolation, nrkBorderType border, uint8_t value);

// border receives two uint32_t for each destination row, the first column inside and the one past
// the last, so it needs room for 2 * dh values. Passing nullptr asks for the pixels alone, which
// several tests do.
nrkStatus clipped(const Plane& src, uint32_t sw, uint32_t sh, Mat6 m, Plane& dst, uint32_t dw, uint32_t dh,
                  uint32_t* border, nrkInterpolationType interpolation, nrkBorderType type, uint8_t value)
{
    return nrkTransformAffineClippedu8_v3(src.data(), sw, sh, src.stride(), m.m, dst.data(), dw, dh, dst.stride(),
                                          border, interpolation, type, value);
}

// Maps of w x h floats, rows mapStride bytes apart (padding after each row).
struct Maps {
    // w and h count samples, while stride counts bytes, as the remap entry points take it: a width
    // of 10 with 3 floats of padding gives 4 * 13 = 52.
    uint32_t w, h, stride;
    // x must stay declared before y: members are initialised in declaration order and the
    // constructor sizes y from x.size(). The one float added beyond the rows keeps data() on a
    // real element even for maps of no rows.
    std::vector<float> x, y;
    Maps(uint32_t width, uint32_t height, uint32_t padFloats = 3)
        : w(width), h(height), stride(4 * (width + padFloats)), x(size_t{height} * (width + padFloats) + 1),
          y(x.size())
    {
    }
    // Turns the byte stride back into floats before indexing. Going through the stride rather than
    // w skips the padding: with w = 10 and padding 3, sample (2, 1) is element 15, not 12.
    float& at(std::vector<float>& m, uint32_t c, uint32_t r) { return m[size_t{r} * (stride / 4) + c]; }
    void set(uint32_t c, uint32_t r, float mx, float my)
    {
        at(x, c, r) = mx;
        at(y, c, r) = my;
    }
};

// Coordinates over [-2, size + 1], with exact halves, integers, NaN and
// far-away values mixed in.
Maps randomMaps(uint32_t w, uint32_t h, uint32_t sw, uint32_t sh, uint32_t seed)
{
    // Each seed gives a fixed map, since the generator is seeded here and x is drawn before y in
    // separate initialisers. Both bindings therefore see the same coordinates, and a failure can
    // be run again.
    Maps maps(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(-2.0f, sw + 1.0f), uy(-2.0f, sh + 1.0f);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) {
            float mx = ux(rng), my = uy(rng);
            // Half of the twelve outcomes (6 to 11) keep the random point. The others plant values
            // where rounding rules differ: exact halves, whole pixels, NaN, a y of 3e9 that does
            // not fit a 32-bit integer, and 0.49999997, the float just below one half, whose sum
            // with 0.5 rounds to 1 in single precision.
            switch (rng() % 12) {
            case 0: mx = std::floor(mx) + 0.5f; break;
            case 1: my = std::floor(my) - 0.5f; break;
            case 2: mx = std::floor(mx); my = std::floor(my); break;
            case 3: mx = kNaN; break;
            case 4: my = 3e9f; break;
            case 5: mx = 0.49999997f; break;
            default: break;
            }
            maps.set(c, r, mx, my);
        }
    return maps;
}

} // namespace

// ---- C against NEON ----------------------------------------------------------------

TEST(WarpBindings, SingleChannelPerspectiveAgreesInEveryMode)
{
    // The source is a few pixels larger than the destination, so the identity stays inside while
    // the rotation leaves it. With four matrices, three interpolations and three borders, each
    // geometry is put through 36 comparisons.
    for (const Geometry& g : awkwardGeometries()) {
        const uint32_t sw = g.width + 3, sh = g.height + 2;
        const Plane src(sw, sh, g.layout, 7, Plane::kSource);
        for (const Mat9& m : perspectives())
            for (nrkInterpolationType interpolation : {NN, BL, AREA})
                for (nrkBorderType border : {UNDEF, CONST, REPL})
                    expectSameUnderBothBindings(named("v4", g), {{g.width, g.height, g.layout}},
                                                [&](std::vector<Plane>& out) {
                                                    // The status is checked inside the lambda so that
                                                    // both bindings have to succeed. Two calls that
                                                    // failed alike and wrote nothing would otherwise
                                                    // compare equal.
                                                    EXPECT_EQ(warp4(src, sw, sh, out[0], g.width, g.height, m,
                                                                    interpolation, border, 77),
                                                              NORLAK_SUCCESS);
                                                });
    }
}

TEST(WarpBindings, ChannelPerspectiveAgreesForEveryChannelCount)
{
    // Takes every third geometry only. Each one costs 4 channel counts x 4 matrices x 2
    // interpolations x 3 borders = 96 comparisons, against 36 in the single-channel test.
    const auto& all = awkwardGeometries();
    for (size_t i = 0; i < all.size(); i += 3) {
        const Geometry& g = all[i];
        const uint32_t sw = g.width + 2, sh = g.height + 3;
        for (uint32_t cn : {1u, 2u, 3u, 4u}) {
            // The plane is sw * cn bytes wide while the call below is told sw pixels. With cn = 3
            // and a geometry 5 wide, sw is 7 and a source row holds 21 bytes.
            const Plane src(sw * cn, sh, g.layout, 9, Plane::kSource);
            for (const Mat9& m : perspectives())
                for (nrkInterpolationType interpolation : {NN, BL})
                    for (nrkBorderType border : {UNDEF, CONST, REPL})
                        expectSameUnderBothBindings(named("v5 cn " + std::to_string(cn), g),
                                                    {{g.width * cn, g.height, g.layout}}, [&](std::vector<Plane>& out) {
                                                        EXPECT_EQ(warp5(src, sw, sh, cn, out[0], g.width, g.height, m,
                                                                        interpolation, border, 200),
                                                                  NORLAK_SUCCESS);
                                                    });
        }
    }
}

TEST(WarpBindings, ThreeChannelAndTwoPlaneWarpsAgree)
{
    for (const Geometry& g : awkwardGeometries()) {
        // One pixel more than the destination each way is enough for the identity to have a right
        // and a lower neighbour for its last pixels, while the other matrices still run off the
        // source.
        const uint32_t sw = g.width + 1, sh = g.height + 1;
        // The second plane has a layout of its own, so the two-plane warp cannot get away with
        // using one stride for both sources; the two destinations below differ in layout for the
        // same reason.
        const Plane rgb(3 * sw, sh, g.layout, 4, Plane::kSource), a(sw, sh, g.layout, 5, Plane::kSource),
            b(sw, sh, kMisaligned, 6, Plane::kSource);
        for (Mat9 m : perspectives()) {
            // This entry point returns nothing, so the agreement of the bytes and whatever the
            // helper checks around them are the only evidence here. The stated values are tested
            // further down.
            expectSameUnderBothBindings(named("3 channels", g), {{3 * g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            nrk3ChannelWarpPerspectiveu8_v2(rgb.data(), sw, sh, rgb.stride(),
                                                                            out[0].data(), g.width, g.height,
                                                                            out[0].stride(), m.m);
                                        });
            expectSameUnderBothBindings(named("2 planes", g), {{g.width, g.height, g.layout}, {g.width, g.height, kPacked}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(nrk2PlaneWarpPerspectiveu8(a.data(), b.data(), sw, sh, a.stride(),
                                                                                 b.stride(), out[0].data(), out[1].data(),
                                                                                 g.width, g.height, out[0].stride(),
                                                                                 out[1].stride(), m.m),
                                                      NORLAK_SUCCESS);
                                        });
        }
    }
}

TEST(WarpBindings, ClippedAffineAgreesOnPixelsAndSpans)
{
    for (const Geometry& g : awkwardGeometries()) {
        const uint32_t sw = g.width + 2, sh = g.height + 1;
        const Plane src(sw, sh, g.layout, 8, Plane::kSource);
        for (const Mat6& m : affines())
            for (nrkInterpolationType interpolation : {NN, BL})
                for (nrkBorderType border : {UNDEF, CONST})
                    expectSameUnderBothBindings(named("clipped", g), {{g.width, g.height, g.layout}, {8, g.height, kPacked}},
                                                [&](std::vector<Plane>& out) {
                                                    // Room for 17 rows of two values. A geometry taller
                                                    // than 17 rows added to the shared list would make
                                                    // the warp write past this array, so the two have to
                                                    // grow together.
                                                    uint32_t pairs[2 * 17];
                                                    EXPECT_EQ(clipped(src, sw, sh, m, out[0], g.width, g.height, pairs,
                                                                      interpolation, border, 9),
                                                              NORLAK_SUCCESS);
                                                    // Copies each row's pair into the second output
                                                    // plane, 8 bytes for two uint32_t, so the comparison
                                                    // of planes covers the spans as well as the pixels.
                                                    for (uint32_t y = 0; y < g.height; ++y)
                                                        std::memcpy(out[1].row(y), pairs + 2 * y, 8);
                                                });
    }
}

TEST(WarpBindings, PatchesAgree)
{
    // One fixed source is shared by sixty random trials. The fixed generator seed makes the trial
    // number in the label enough to find a failing patch again.
    const Plane src(40, 30, kPadded, 11, Plane::kSource);
    std::mt19937 rng(5);
    for (int trial = 0; trial < 60; ++trial) {
        // Positions are in Q16, 65536 to a pixel, and spread over the whole 40 x 30 source. Many
        // patches around such centres cross the border and are refused, which is wanted: both
        // bindings must refuse the same ones.
        const int32_t pos[2] = {static_cast<int32_t>(rng() % (40 << 16)), static_cast<int32_t>(rng() % (30 << 16))};
        // Diagonal entries run from -20000 to 99999, about -0.31 to 1.53 in Q16, and the others
        // within about 0.31 of zero. The set includes shrinking, enlarging and mirrored patches
        // besides near-rotations.
        const int32_t affine[4] = {static_cast<int32_t>(rng() % 120000) - 20000, static_cast<int32_t>(rng() % 40000) - 20000,
                                   static_cast<int32_t>(rng() % 40000) - 20000, static_cast<int32_t>(rng() % 120000) - 20000};
        // Collects the return value of each binding's run, 0 for a patch taken and 1 for one
        // refused. Equal pixels would not reveal a disagreement if one side refused and the other
        // happened to write the same bytes.
        std::vector<int32_t> results;
        expectSameUnderBothBindings("8x8 patch " + std::to_string(trial), {{8, 8, kPadded}}, [&](std::vector<Plane>& out) {
            results.push_back(nrkTransformAffine8x8u8_v2(src.data(), 40, 30, src.stride(), pos, affine, out[0].data(),
                                                         out[0].stride()));
        });
        EXPECT_EQ(results[0], results[1]);
        // The widths cycle through values below, at and above multiples of eight, so runs with and
        // without a remainder are both met; the height is 1 to 9.
        const uint32_t pw = std::vector<uint32_t>{1, 7, 8, 9, 17, 33}[trial % 6], ph = 1 + rng() % 9;
        // This version takes its centre and matrix as floats in pixels, not in Q16. Centres lie in
        // 5 to 34.99 by 4 to 25.99 with moderate matrices, so a larger share of the patches is
        // inside than in the Q16 half of the test.
        const float fpos[2] = {5.0f + (rng() % 3000) / 100.0f, 4.0f + (rng() % 2200) / 100.0f};
        const float fa[4] = {0.3f + (rng() % 100) / 100.0f, (rng() % 60) / 100.0f - 0.3f, (rng() % 60) / 100.0f - 0.3f,
                             0.3f + (rng() % 100) / 100.0f};
        expectSameUnderBothBindings("any-size patch " + std::to_string(trial), {{pw, ph, kMisaligned}},
                                    [&](std::vector<Plane>& out) {
                                        nrkTransformAffineu8_v2(src.data(), 40, 30, src.stride(), fpos, fa, out[0].data(),
                                                                pw, ph, out[0].stride());
                                    });
    }
}

TEST(WarpBindings, JacobianSumsAgreeBitForBit)
{
    struct Size {
        uint32_t w, h;
    };
    // All sizes are even because odd ones are expected to write nothing (see the odd-size
    // fixture), which would make the comparison empty. The widths are chosen so that the inner
    // columns do not always fill whole vector steps.
    for (Size s : {Size{4, 4}, Size{18, 10}, Size{34, 6}, Size{64, 12}}) {
        // Six elements of padding follow each row, and they hold random data like the rest. Sums
        // that strayed into the padding would differ from those that did not.
        const uint32_t stride = s.w + 6;
        std::mt19937 rng(s.w);
        std::vector<uint8_t> warped(stride * s.h), target(stride * s.h);
        std::vector<int16_t> dx(stride * s.h), dy(stride * s.h);
        for (auto& v : warped) v = static_cast<uint8_t>(rng());
        for (auto& v : target) v = static_cast<uint8_t>(rng());
        for (auto& v : dx) v = static_cast<int16_t>(rng());
        for (auto& v : dy) v = static_cast<int16_t>(rng());
        std::vector<uint16_t> border(2 * s.h);
        for (uint32_t y = 0; y < s.h; ++y) {
            // The left bound is below w / 2 and the right one from w / 2 up to w, so left < right
            // in each row and no row is empty. For w = 18 they fall in 0 to 8 and 9 to 18.
            border[2 * y] = static_cast<uint16_t>(rng() % (s.w / 2));
            border[2 * y + 1] = static_cast<uint16_t>(s.w / 2 + rng() % (s.w / 2 + 1));
        }
        std::vector<float> results[2];
        uint32_t counts[2];
        forEachBinding([&](Binding b) {
            // One buffer takes the thirteen float results: nine of the matrix, three of the vector
            // at offset 9 and the error at 12. It starts at -1 so that an output left unwritten by
            // one kind only shows up.
            std::vector<float> out(13, -1.0f);
            nrkJacobianSE2f32(warped.data(), border.data(), target.data(), dx.data(), dy.data(), s.w, s.h, stride,
                              out.data(), out.data() + 9, out.data() + 12, &counts[static_cast<int>(b)]);
            results[static_cast<int>(b)] = out;
        });
        EXPECT_EQ(counts[0], counts[1]);
        // Bit patterns are compared rather than values, which also tells -0 from 0 and would treat
        // equal NaNs as equal. The float sums are thus required to be identical, not merely close.
        for (size_t i = 0; i < 13; ++i)
            EXPECT_EQ(nrk::bitsOf(results[0][i]), nrk::bitsOf(results[1][i])) << s.w << "x" << s.h << " output " << i;
    }
}

TEST(RemapBindings, SingleChannelAndRgbaRemapsAgree)
{
    for (const Geometry& g : awkwardGeometries()) {
        // The margin of 5 columns and 3 rows also fixes the range of the random map, which reaches
        // from 2 pixels before the source to 1 past it, so both sides of each edge are sampled.
        const uint32_t sw = g.width + 5, sh = g.height + 3;
        const Plane src(sw, sh, g.layout, 12, Plane::kSource), rgba(4 * sw, sh, g.layout, 13, Plane::kSource);
        const Maps maps = randomMaps(g.width, g.height, sw, sh, g.width * 31 + g.height);
        // Nearest neighbour agrees exactly, 0.49999997 included.
        const Maps& plain = maps;
        for (nrkBorderType border : {UNDEF, CONST})
            expectSameUnderBothBindings(named("remap nearest", g), {{g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(remap(src, sw, sh, out[0], plain, NN, border, 66), NORLAK_SUCCESS);
                                        });
        // The RGBA remap has neither a border argument nor a status, so there is one comparison
        // for each geometry, on bytes, with four bytes to a destination pixel.
        expectSameUnderBothBindings(named("RGBA nearest", g), {{4 * g.width, g.height, g.layout}},
                                    [&](std::vector<Plane>& out) {
                                        nrkRemapRGBA8888NNu8(rgba.data(), sw, sh, rgba.stride(), out[0].data(), g.width,
                                                             g.height, out[0].stride(), plain.x.data(), plain.y.data(),
                                                             plain.stride);
                                    });
        // Bilinear: the two formulas may part by one where the value lies
        // within rounding of a half; outside samples agree exactly.
        for (nrkBorderType border : {UNDEF, CONST}) {
            // The planes are gathered by hand because the shared helper asks for equality. Both
            // start from the same seed, so a pixel that one kind skipped would still be compared
            // with equal old content on the other side.
            std::vector<Plane> outs;
            forEachBinding([&](Binding) {
                outs.emplace_back(g.width, g.height, g.layout, 21);
                EXPECT_EQ(remap(src, sw, sh, outs.back(), maps, BL, border, 66), NORLAK_SUCCESS);
                EXPECT_EQ(outs.back().guardReport(), "") << g.name();
            });
            for (uint32_t y = 0; y < g.height; ++y)
                for (uint32_t x = 0; x < g.width; ++x)
                    EXPECT_LE(std::abs(outs[0].row(y)[x] - outs[1].row(y)[x]), 1) << g.name() << " " << x << "," << y;
        }
    }
}

TEST(RemapBindings, RgbaBilinearAgreesOffTheFastPath)
{
    // Samples whose four neighbours are not all inside follow the C rule in
    // both kinds; inside, the NEON rounding differs only within rounding of
    // a half (pinned below), so a map of the edges and beyond compares
    // exactly.
    for (const Geometry& g : awkwardGeometries()) {
        // The sources are one pixel larger than the map, and the edge values below are taken from
        // these sizes, so a map of any geometry lands on the borders of its own source.
        const uint32_t sw = g.width + 1, sh = g.height + 1;
        const Plane rgba(4 * sw, sh, g.layout, 14, Plane::kSource);
        Maps maps(g.width, g.height);
        std::mt19937 rng(g.width + 7 * g.height);
        for (uint32_t r = 0; r < g.height; ++r)
            for (uint32_t c = 0; c < g.width; ++c) {
                // Bilinear needs columns floor(x) and floor(x) + 1. For the three negative values
                // the left one is missing; for sw - 1 and beyond the right one is, even at sw - 1
                // exactly, where its weight is 0. Any entry therefore keeps the sample off the
                // path for four present neighbours.
                const float edge[] = {-1.5f, -0.75f, -0.25f, sw - 1.0f, sw - 0.5f, sw + 0.25f};
                const float edgeY[] = {-1.5f, -0.75f, -0.25f, sh - 1.0f, sh - 0.5f, sh + 0.25f};
                // One axis takes a value from the edge list and the other one a free value, so
                // each sample misses a neighbour in at least one direction. Taking both from the
                // lists would leave out blends along an edge.
                const bool alongX = rng() & 1;
                const float free = (rng() % 1000) / 1000.0f * (alongX ? sh : sw);
                maps.set(c, r, alongX ? free : edge[rng() % 6], alongX ? edgeY[rng() % 6] : free);
                if (rng() % 9 == 0) maps.set(c, r, kNaN, 1.0f);
            }
        expectSameUnderBothBindings(named("RGBA bilinear", g), {{4 * g.width, g.height, g.layout}},
                                    [&](std::vector<Plane>& out) {
                                        nrkRemapRGBA8888BLu8(rgba.data(), sw, sh, rgba.stride(), out[0].data(), g.width,
                                                             g.height, out[0].stride(), maps.x.data(), maps.y.data(),
                                                             maps.stride);
                                    });
    }
}

TEST(RemapBindings, LookupAndDepthConversionsAgree)
{
    Bytes lut(256);
    // Since 151 is odd, i * 151 + 7 modulo 256 takes each byte value exactly once. Two different
    // inputs never share an output, so an entry fetched from the wrong place cannot go unnoticed.
    for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(i * 151 + 7);
    for (const Geometry& g : awkwardGeometries()) {
        // The 16-bit source is a plane of twice the width in bytes, read as int16_t. Its random
        // bytes cover the signed range, so saturation at both ends and wrapping are exercised.
        const Plane src(g.width, g.height, g.layout, 15, Plane::kSource), wide(2 * g.width, g.height, g.layout, 16,
                                                                              Plane::kSource);
        expectSameUnderBothBindings(named("look-up", g), {{g.width, g.height, g.layout}}, [&](std::vector<Plane>& out) {
            EXPECT_EQ(nrkTableLookupu8(src.data(), g.width, g.height, src.stride(), lut.data(), out[0].data(),
                                       out[0].stride()),
                      NORLAK_SUCCESS);
        });
        // Shift 8 is the one that leaves the signed range when widening: 255 << 8 is 65280, while
        // 255 << 7 is 32640 and still fits. Shift 0 checks the plain conversion.
        for (uint8_t shift : {0, 3, 7, 8}) {
            expectSameUnderBothBindings(named("u8 to s16", g), {{2 * g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(nrkConvertDepthu8s16(src.data(), g.width, g.height, src.stride(),
                                                                           shift,
                                                                           reinterpret_cast<int16_t*>(out[0].data()),
                                                                           out[0].stride()),
                                                      NORLAK_SUCCESS);
                                        });
            for (nrkConvertPolicy policy : {NORLAK_CONVERT_POLICY_WRAP, NORLAK_CONVERT_POLICY_SATURATE})
                expectSameUnderBothBindings(named("s16 to u8", g), {{g.width, g.height, g.layout}},
                                            [&](std::vector<Plane>& out) {
                                                EXPECT_EQ(nrkConvertDepths16u8(
                                                              reinterpret_cast<const int16_t*>(wide.data()), g.width,
                                                              g.height, wide.stride(), shift, policy, out[0].data(),
                                                              out[0].stride()),
                                                          NORLAK_SUCCESS);
                                            });
        }
    }
}

// ---- Perspective warps: stated values -------------------------------------------------

// The identity copies the whole image in every mode and version: a bilinear
// point on the last column or row has fraction 0 there and is that pixel.
TEST(WarpPerspectiveFixture, IdentityCopiesTheWholeImageInEveryMode)
{
    const uint32_t w = 9, h = 5; // eight pixels in groups, one in the tail
    const Plane src = image(w, h, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 + 20 * y + x); });
    // Channel c of a pixel is the grey value plus c, so the three channels of a pixel differ and a
    // swap of channels or a step of the wrong size changes the result.
    const Plane rgb = image(3 * w, h, [&](uint32_t x, uint32_t y) { return static_cast<uint8_t>(src.row(y)[x / 3] + x % 3); });
    const Mat9 identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {BL, AREA, NN})
            for (nrkBorderType border : {UNDEF, CONST, REPL}) {
                SCOPED_TRACE(std::to_string(interpolation) + " border " + std::to_string(border));
                // Three layouts and three fill seeds are used, and the sizes equal the source's.
                // No sample is outside, so the border value 50 must not appear and the payload
                // must match the source completely.
                Plane v4(w, h, kPadded, 1), v5(w, h, kMisaligned, 2), v5c3(3 * w, h, kPadded, 3);
                EXPECT_EQ(warp4(src, w, h, v4, w, h, identity, interpolation, border, 50), NORLAK_SUCCESS);
                EXPECT_EQ(warp5(src, w, h, 1, v5, w, h, identity, interpolation, border, 50), NORLAK_SUCCESS);
                EXPECT_EQ(warp5(rgb, w, h, 3, v5c3, w, h, identity, interpolation, border, 50), NORLAK_SUCCESS);
                EXPECT_EQ(payloadOf(v4), payloadOf(src));
                EXPECT_EQ(payloadOf(v5), payloadOf(src));
                EXPECT_EQ(payloadOf(v5c3), payloadOf(rgb));
            }
        Mat9 m = identity;
        Plane three(3 * w, h, kPadded, 3), p1(w, h, kPadded, 4), p2(w, h, kMisaligned, 5);
        nrk3ChannelWarpPerspectiveu8_v2(rgb.data(), w, h, rgb.stride(), three.data(), w, h, three.stride(), m.m);
        EXPECT_EQ(payloadOf(three), payloadOf(rgb));
        // The rgb plane serves as a second grey source here: the warp is told it is w wide, so it
        // reads the first w bytes of each row. That is why the check below compares p2 with only
        // that part of the row.
        EXPECT_EQ(nrk2PlaneWarpPerspectiveu8(src.data(), rgb.data(), w, h, src.stride(), rgb.stride(), p1.data(),
                                             p2.data(), w, h, p1.stride(), p2.stride(), m.m),
                  NORLAK_SUCCESS);
        EXPECT_EQ(payloadOf(p1), payloadOf(src));
        for (uint32_t y = 0; y < h; ++y) EXPECT_EQ(rowOf(p2, y), Bytes(rgb.row(y), rgb.row(y) + w)) << y;
    });
}

// Bilinear points on and beside the last column and row, by hand, through
// every bilinear version that samples the image itself: -1 marks a point
// outside (0 there; left as it was by the channel version under UNDEFINED).
// Sources end where their heap blocks end, so a tap read past the last row
// is a sanitizer report. The three-channel and two-plane sources add c + 1
// to channel (plane) c, which every blend here carries through exactly.
struct EdgeCase {
    const char* name;
    // The source size is not stored: the test takes the height from the number of rows and the
    // width from the first row, so the rows must have equal lengths and there must be at least
    // one.
    std::vector<Bytes> src;
    Mat9 m;
    // Its shape also sets the destination size, which is how one list can hold crops, enlargements
    // and destinations of the source's own size.
    std::vector<std::vector<int>> expected; // destination rows
};

const std::vector<EdgeCase>& edgeCases()
{
    // Built on the first call and handed out by reference afterwards. Shapes are picked so that
    // points on the last column or row fall both in groups of four and in the remainder: the
    // 9-column zoom, for example, has two groups and one pixel left, which lands on source column
    // 4.
    static const std::vector<EdgeCase> cases = {
        {"identity of 4x3 (10..120)",
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}},
         {{1, 0, 0, 0, 1, 0, 0, 0, 1}},
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}}},
        {"identity of 1x1", {{200}}, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}, {{200}}},
        {"1x1 sampled at its pixel by a group and a tail",
         {{200}},
         {{0, 0, 0, 0, 0, 0, 0, 0, 1}},
         {{200, 200, 200, 200, 200, 200}, {200, 200, 200, 200, 200, 200}}},
        {"1x1 into 5x2 by the identity",
         {{200}},
         {{1, 0, 0, 0, 1, 0, 0, 0, 1}},
         {{200, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}},
        {"column of 1x4 into 5x4",
         {{11}, {22}, {33}, {44}},
         {{1, 0, 0, 0, 1, 0, 0, 0, 1}},
         {{11, -1, -1, -1, -1}, {22, -1, -1, -1, -1}, {33, -1, -1, -1, -1}, {44, -1, -1, -1, -1}}},
        {"row of 9x1 into 9x2",
         {{10, 20, 30, 40, 50, 60, 70, 80, 90}},
         {{1, 0, 0, 0, 1, 0, 0, 0, 1}},
         {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}}},
        {"shift by one column left",
         {{10, 20, 30, 40, 50}, {60, 70, 80, 90, 100}},
         {{1, 0, 1, 0, 1, 0, 0, 0, 1}},
         {{20, 30, 40, 50, -1}, {70, 80, 90, 100, -1}}},
        {"shift by one column right and one row down",
         {{10, 20, 30, 40, 50}, {60, 70, 80, 90, 100}},
         {{1, 0, -1, 0, 1, -1, 0, 0, 1}},
         {{-1, -1, -1, -1, -1}, {-1, 10, 20, 30, 40}}},
        {"crop of the bottom right 2x2",
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}},
         {{1, 0, 2, 0, 1, 1, 0, 0, 1}},
         {{70, 80}, {110, 120}}},
        // 1/1024 right of and below the pixels: the last column and row
        // are beyond the image; elsewhere p + (10 + 40 / 1024) / 1024.
        {"1/1024 past the last column and row",
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}},
         {{1, 0, 1.0f / 1024, 0, 1, 1.0f / 1024, 0, 0, 1}},
         {{10, 20, 30, -1}, {50, 60, 70, -1}, {-1, -1, -1, -1}}},
        // Half steps over the ramp 10 + 10 x + 50 y: 10 + 5 x + 25 y, the
        // last pixel of the rows and the last row landing on the image's.
        {"zoom by two onto the last column and row",
         {{10, 20, 30, 40, 50}, {60, 70, 80, 90, 100}, {110, 120, 130, 140, 150}},
         {{0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 1}},
         {{10, 15, 20, 25, 30, 35, 40, 45, 50},
          {35, 40, 45, 50, 55, 60, 65, 70, 75},
          {60, 65, 70, 75, 80, 85, 90, 95, 100},
          {85, 90, 95, 100, 105, 110, 115, 120, 125},
          {110, 115, 120, 125, 130, 135, 140, 145, 150}}},
    };
    return cases;
}

TEST(WarpPerspectiveFixture, BilinearPointsOnTheLastColumnOrRowAreInside)
{
    for (const EdgeCase& e : edgeCases()) {
        SCOPED_TRACE(e.name);
        const uint32_t sw = static_cast<uint32_t>(e.src[0].size()), sh = static_cast<uint32_t>(e.src.size());
        const uint32_t dw = static_cast<uint32_t>(e.expected[0].size()), dh = static_cast<uint32_t>(e.expected.size());
        // Source and expected rows of cn channels, channel c adding c + add.
        auto widen = [](const std::vector<Bytes>& rows, uint32_t cn, int add) {
            // Makes a source of cn channels by repeating each value and adding c + add. Bilinear
            // weights sum to 1, so a constant added to the four neighbours is added to the blend,
            // and the expected rows need no separate list for each channel count.
            std::vector<Bytes> out;
            for (const Bytes& r : rows) {
                Bytes o;
                for (uint8_t v : r)
                    for (uint32_t c = 0; c < cn; ++c) o.push_back(static_cast<uint8_t>(v + c + add));
                out.push_back(o);
            }
            return out;
        };
        // untouched: the payload before the call, for the points left as they were.
        auto expectRows = [&](const Plane& out, uint32_t cn, int add, const Bytes* untouched) {
            // One checker serves both outcomes for a point outside: 0 when untouched is null,
            // otherwise the old byte at the same place in the payload. A non-negative entry
            // becomes e0 + channel + add, so 20 with add 1 is expected as 21, 22, 23 in three
            // channels.
            for (uint32_t y = 0; y < dh; ++y)
                for (uint32_t x = 0; x < dw * cn; ++x) {
                    const int e0 = e.expected[y][x / cn];
                    const int want = e0 >= 0    ? e0 + static_cast<int>(x % cn) + add
                                     : untouched ? (*untouched)[size_t{y} * dw * cn + x]
                                                 : 0;
                    EXPECT_EQ(out.row(y)[x], want) << "byte " << x << ", row " << y;
                }
            EXPECT_TRUE(out.guardsIntact()) << out.guardReport();
        };
        // The packed copy is for the versions that take no stride and so assume rows that follow
        // one another directly. The same pixels in other layouts go to the versions that do take
        // one.
        const Plane packed = planeOf(e.src, kPacked), padded = planeOf(e.src, kPadded);
        const Plane rgb = planeOf(widen(e.src, 3, 1), kMisaligned), second = planeOf(widen(e.src, 1, 1), kPadded);
        forEachBinding([&](Binding) {
            Mat9 m = e.m;
            // Each output starts from a different seed, so leftovers cannot match between
            // versions. Only v1 has to be packed, because its entry point has no destination
            // stride.
            Plane v1(dw, dh, kPacked, 1), v2(dw, dh, kPadded, 2), v3(dw, dh, kMisaligned, 3), v4(dw, dh, kPadded, 4);
            nrkWarpPerspectiveu8(packed.data(), sw, sh, v1.data(), dw, dh, m.m);
            nrkWarpPerspectiveu8_v2(padded.data(), sw, sh, padded.stride(), v2.data(), dw, dh, v2.stride(), m.m);
            EXPECT_EQ(nrkWarpPerspectiveu8_v3(padded.data(), sw, sh, padded.stride(), v3.data(), dw, dh, v3.stride(),
                                              m.m, BL),
                      NORLAK_SUCCESS);
            // AREA is passed on purpose: this version is expected to treat it as bilinear, and
            // under UNDEF to write 0 outside, so it shares the expectations of the three older
            // versions.
            EXPECT_EQ(warp4(padded, sw, sh, v4, dw, dh, e.m, AREA, UNDEF, 9), NORLAK_SUCCESS);
            for (const Plane* p : {&v1, &v2, &v3, &v4}) expectRows(*p, 1, 0, nullptr);

            Plane v5(dw, dh, kPadded, 5), v5c3(3 * dw, dh, kMisaligned, 6);
            // The payloads must be saved before the calls: under UNDEF the channel version leaves
            // outside pixels as they were, and these copies are what those pixels are compared
            // with.
            const Bytes before5 = payloadOf(v5), before5c3 = payloadOf(v5c3);
            EXPECT_EQ(warp5(padded, sw, sh, 1, v5, dw, dh, e.m, BL, UNDEF, 9), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(rgb, sw, sh, 3, v5c3, dw, dh, e.m, BL, UNDEF, 9), NORLAK_SUCCESS);
            expectRows(v5, 1, 0, &before5);
            expectRows(v5c3, 3, 1, &before5c3);

            Plane c1(3 * dw, dh, kPacked, 7), c2(3 * dw, dh, kPadded, 8), p1(dw, dh, kMisaligned, 9),
                p2(dw, dh, kPacked, 10);
            const Plane rgbPacked = planeOf(widen(e.src, 3, 1), kPacked);
            nrk3ChannelWarpPerspectiveu8(rgbPacked.data(), sw, sh, c1.data(), dw, dh, m.m);
            nrk3ChannelWarpPerspectiveu8_v2(rgb.data(), sw, sh, rgb.stride(), c2.data(), dw, dh, c2.stride(), m.m);
            EXPECT_EQ(nrk2PlaneWarpPerspectiveu8(padded.data(), second.data(), sw, sh, padded.stride(),
                                                 second.stride(), p1.data(), p2.data(), dw, dh, p1.stride(),
                                                 p2.stride(), m.m),
                      NORLAK_SUCCESS);
            expectRows(c1, 3, 1, nullptr);
            expectRows(c2, 3, 1, nullptr);
            // The second plane was built with add = 1 and the first with 0, so outputs exchanged
            // between the two planes would be off by one here.
            expectRows(p1, 1, 0, nullptr);
            expectRows(p2, 1, 1, nullptr);
        });
    }
}

TEST(WarpPerspectiveFixture, NearestHalfPixelBeforeColumnZeroIsOutsideInGroupsAndTail)
{
    const Plane src = image(4, 3, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(100 + 10 * y + x); });
    forEachBinding([&](Binding) {
        // The two offsets straddle the limit. At -0.5 the sample counts as outside and takes the
        // border value 7; -0.49 lies within half a pixel of column 0 and reads it, giving 100, 110
        // and 120 in the three rows.
        for (float offset : {-0.5f, -0.49f}) {
            // Every pixel of a row samples (offset, y): six pixels, four in
            // a group and two in the tail.
            const Mat9 m{{0, 0, offset, 0, 1, 0, 0, 0, 1}};
            Plane v4(6, 3, kPadded, 1), v5(6, 3, kPadded, 1);
            EXPECT_EQ(warp4(src, 4, 3, v4, 6, 3, m, NN, CONST, 7), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(src, 4, 3, 1, v5, 6, 3, m, NN, CONST, 7), NORLAK_SUCCESS);
            for (uint32_t y = 0; y < 3; ++y) {
                // The float comparison is exact and meant to be: offset was initialised from the
                // same literal, and -0.5 has an exact binary form.
                const Bytes expected(6, offset == -0.5f ? 7 : src.row(y)[0]);
                EXPECT_EQ(rowOf(v4, y), expected) << offset;
                EXPECT_EQ(rowOf(v5, y), expected) << offset;
            }
        }
    });
}

TEST(WarpPerspectiveFixture, PaddedSampleHalfAPixelOutsideBlendsBorderAndEdgeEvenly)
{
    // A flat source leaves the weight of the border as the one thing that can change the result. Y
    // is a whole row, so the vertical blend adds nothing.
    const Plane src = image(3, 2, [](uint32_t, uint32_t) { return uint8_t{200}; });
    // Every pixel samples x = -0.5, half-way between the border column (100) and column 0 (200):
    // 100 + (200 - 100) * 0.5 = 150. Five pixels make one group of four and one left over.
    const Mat9 m{{0, 0, -0.5f, 0, 1, 0, 0, 0, 1}};
    forEachBinding([&](Binding) {
        Plane v4(5, 2, kPadded, 1), v5(5, 2, kPadded, 1);
        EXPECT_EQ(warp4(src, 3, 2, v4, 5, 2, m, BL, CONST, 100), NORLAK_SUCCESS);
        EXPECT_EQ(warp5(src, 3, 2, 1, v5, 5, 2, m, BL, CONST, 100), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < 2; ++y) {
            EXPECT_EQ(rowOf(v4, y), Bytes(5, 150));
            EXPECT_EQ(rowOf(v5, y), Bytes(5, 150));
        }
    });
}

TEST(WarpPerspectiveFixture, ReplicateTakesTheEdgeInBothBorderedVersions)
{
    // The last column holds 53, 93 and 133 in the three rows. They differ, so a sample clamped in
    // x that also lost its row would be caught.
    const Plane src = image(4, 3, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(50 + 40 * y + x); });
    const Mat9 far{{1, 0, 100, 0, 1, 0, 0, 0, 1}}; // every sample far right of the image
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {BL, NN}) {
            Plane v4(6, 3, kPadded, 1), v5(6, 3, kPadded, 1);
            // The border value 9 is passed although REPLICATE is selected. It occurs nowhere in
            // the source, so it would show if the warp fell back to the constant border.
            EXPECT_EQ(warp4(src, 4, 3, v4, 6, 3, far, interpolation, REPL, 9), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(src, 4, 3, 1, v5, 6, 3, far, interpolation, REPL, 9), NORLAK_SUCCESS);
            for (uint32_t y = 0; y < 3; ++y) {
                EXPECT_EQ(rowOf(v4, y), Bytes(6, src.row(y)[3])) << interpolation;
                EXPECT_EQ(rowOf(v5, y), Bytes(6, src.row(y)[3])) << interpolation;
            }
        }
        // Above the image (y = -4.75): the first row, whatever the
        // fraction of y.
        const Mat9 above{{1, 0, 0, 0, 0, -4.75f, 0, 0, 1}};
        Plane up(4, 1, kPadded, 1);
        // Y is clamped to row 0 for the four pixels while X stays 0 to 3 and inside, so the answer
        // is the first row, 50 to 53. A warp that treated the whole point as far outside would
        // give one corner value four times.
        EXPECT_EQ(warp5(src, 4, 3, 1, up, 4, 1, above, BL, REPL, 9), NORLAK_SUCCESS);
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(up.row(0)[x], 50 + x) << x;
    });
}

// A ramp 10 x + 20 y shifted by whole and half fractions: bilinear under
// REPLICATE is the ramp at the point clamped to the image (exact in binary
// fractions, then truncated), so a point outside in both directions takes
// the corner pixel and one outside in one direction keeps its blend along
// the other. Ten columns: two groups of four and a tail of two.
TEST(WarpPerspectiveFixture, ReplicateBilinearSamplesTheClampedPoint)
{
    const uint32_t w = 8, h = 8, dw = 10, dh = 12;
    // The largest value is 10 * 7 + 20 * 7 = 210, so the ramp does not wrap in a byte. A wrapped
    // ramp would no longer be linear and the formula below would not describe its blends.
    const Plane ramp = image(w, h, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 * x + 20 * y); });
    const Plane ramp3 = image(3 * w, h, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 * (x / 3) + 20 * y); });
    const struct {
        // The shifts reach above, left of, right of and below the image, alone and together. Their
        // fractions are quarters and halves, exact in binary, so the expected value is free of
        // rounding until the final truncation.
        float dx, dy;
    } shifts[] = {{0.5f, -2.75f}, {-2.25f, 1.5f}, {-1.5f, -1.25f}, {1.75f, 2.5f}, {0.5f, -0.75f}};
    forEachBinding([&](Binding) {
        for (const auto& s : shifts) {
            const Mat9 m{{1, 0, s.dx, 0, 1, s.dy, 0, 0, 1}};
            Plane v4(dw, dh, kPadded, 1), v5(dw, dh, kPadded, 2), v5c3(3 * dw, dh, kMisaligned, 3);
            EXPECT_EQ(warp4(ramp, w, h, v4, dw, dh, m, BL, REPL, 9), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(ramp, w, h, 1, v5, dw, dh, m, BL, REPL, 9), NORLAK_SUCCESS);
            // AREA here again stands in for bilinear, in the channel version this time, and the
            // three channels hold the same ramp so that one expectation serves them.
            EXPECT_EQ(warp5(ramp3, w, h, 3, v5c3, dw, dh, m, AREA, REPL, 9), NORLAK_SUCCESS);
            for (uint32_t y = 0; y < dh; ++y)
                for (uint32_t x = 0; x < dw; ++x) {
                    // Clamping the point first and blending afterwards is the rule under test.
                    // With shift (0.5, -2.75), pixel (2, 4) samples (2.5, 1.25), giving 25 + 25 =
                    // 50; pixel (9, 0) is clamped to (7, 0), the corner, giving 70.
                    const float cx = std::clamp(static_cast<float>(x) + s.dx, 0.0f, float(w - 1));
                    const float cy = std::clamp(static_cast<float>(y) + s.dy, 0.0f, float(h - 1));
                    // Truncated, not rounded: with shift (-2.25, 1.5), pixel (3, 0) lies at (0.75,
                    // 1.5), where the ramp is 7.5 + 30 = 37.5 and 37 is expected.
                    const int expected = static_cast<int>(10 * cx + 20 * cy);
                    SCOPED_TRACE(std::to_string(s.dx) + ", " + std::to_string(s.dy) + " at " + std::to_string(x) +
                                 ", " + std::to_string(y));
                    EXPECT_EQ(v4.row(y)[x], expected);
                    EXPECT_EQ(v5.row(y)[x], expected);
                    for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(v5c3.row(y)[3 * x + c], expected);
                }
        }
    });
}

// The two versions treat an interpolation value of 3 differently, and both behaviours are pinned:
// v5 returns NORLAK_EFAIL before writing anything, v4 succeeds with the bytes of its bilinear
// mode.
TEST(WarpPerspectiveFixture, UnknownInterpolationFailsInTheChannelVersionOnly)
{
    const Plane src(8, 4, kPadded, 2, Plane::kSource);
    const Mat9 m{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    forEachBinding([&](Binding) {
        Plane out(8, 4, kPadded, 3);
        const Bytes before = payloadOf(out);
        EXPECT_EQ(warp5(src, 8, 4, 1, out, 8, 4, m, static_cast<nrkInterpolationType>(3), CONST, 1), NORLAK_EFAIL);
        EXPECT_EQ(payloadOf(out), before);
        // The single-channel version takes it as bilinear.
        Plane bilinear(8, 4, kPadded, 3), unknown(8, 4, kPadded, 3);
        EXPECT_EQ(warp4(src, 8, 4, bilinear, 8, 4, m, BL, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(warp4(src, 8, 4, unknown, 8, 4, m, static_cast<nrkInterpolationType>(3), UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(payloadOf(unknown), payloadOf(bilinear));
    });
}

TEST(WarpPerspectiveFixture, GroupsUseTheRefinedEstimateAndTheTailDivides)
{
    // W = 0.3 everywhere: the refined estimate 0x1.aaaaa8p+1 lies below the
    // quotient 1/0.3 = 0x1.aaaaaap+1, so a group pixel whose X is 0.3·k
    // samples just left of column k (fraction 0.99999952 from k - 1) while
    // the tail samples k itself. Columns alternate 200 and 0.
    const Plane src = image(16, 2, [](uint32_t x, uint32_t) { return static_cast<uint8_t>(x % 2 ? 0 : 200); });
    const Mat9 m{{0.3f, 0, 0, 0, 0.3f, 0, 0, 0, 0.3f}};
    forEachBinding([&](Binding) {
        // Twelve pixels are three whole groups with no remainder; nine are two groups and a single
        // pixel. Comparing the two rows shows which formula a pixel got, as pixel 8 is in a group
        // in the first and left over in the second.
        Plane twelve(12, 1, kPadded, 1), nine(9, 1, kPadded, 1);
        EXPECT_EQ(warp4(src, 16, 2, twelve, 12, 1, m, BL, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(warp4(src, 16, 2, nine, 9, 1, m, BL, UNDEF, 0), NORLAK_SUCCESS);
        // Pixel 2 sits just left of column 2, between 0 at column 1 and 200 at column 2: the blend
        // is 199.9999 and truncates to 199. Odd pixels blend from 200 almost entirely to 0 and
        // truncate to 0. Pixel 0 has X = 0, so the size of the reciprocal does not matter.
        EXPECT_EQ(rowOf(twelve, 0), (Bytes{200, 0, 199, 0, 199, 0, 199, 0, 199, 0, 199, 0}));
        // Differs from the twelve-pixel row only at pixel 8, which is divided exactly and so reads
        // column 8 itself: 200 instead of 199.
        EXPECT_EQ(rowOf(nine, 0), (Bytes{200, 0, 199, 0, 199, 0, 199, 0, 200}));
        // Nearest neighbour divides in the groups too.
        Plane nearest(12, 1, kPadded, 1);
        EXPECT_EQ(warp4(src, 16, 2, nearest, 12, 1, m, NN, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(nearest, 0), (Bytes{200, 0, 200, 0, 200, 0, 200, 0, 200, 0, 200, 0}));
        // The first bordered version computes its points the same way.
        Plane v3(12, 1, kPadded, 1), v3Nine(9, 1, kPadded, 1), v3Nearest(12, 1, kPadded, 1);
        Mat9 m3 = m;
        EXPECT_EQ(nrkWarpPerspectiveu8_v3(src.data(), 16, 2, src.stride(), v3.data(), 12, 1, v3.stride(), m3.m, BL),
                  NORLAK_SUCCESS);
        EXPECT_EQ(nrkWarpPerspectiveu8_v3(src.data(), 16, 2, src.stride(), v3Nine.data(), 9, 1, v3Nine.stride(),
                                          m3.m, BL),
                  NORLAK_SUCCESS);
        EXPECT_EQ(nrkWarpPerspectiveu8_v3(src.data(), 16, 2, src.stride(), v3Nearest.data(), 12, 1,
                                          v3Nearest.stride(), m3.m, NN),
                  NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(v3, 0), rowOf(twelve, 0));
        EXPECT_EQ(rowOf(v3Nine, 0), rowOf(nine, 0));
        EXPECT_EQ(rowOf(v3Nearest, 0), rowOf(nearest, 0));
    });
}

// The first versions, the three-channel and the two-plane warp against a
// model of the walk their comments state: X, Y, W accumulated per row and in
// groups of four (lane k from the row's value + k m, 4 m a group), the tail
// from lane 0 of the next group adding m, r the estimate refined twice in the
// groups and 1/W in the tail, then bilinear truncated, 0 where the point
// leaves [0, w - 1] x [0, h - 1] (on the last column or row the tap beyond
// weighs 0 and the model reads the edge pixel in its place). The estimate
// and its step are the scalar
// mirrors of FRECPE and FRECPS (runtime_numeric_test holds them to the
// instructions). Widths 13 and 7 end their rows with tails of 1 and 3.
Bytes walkModel(const Plane& src, uint32_t sw, uint32_t sh, uint32_t cn, uint32_t dw, uint32_t dh, const Mat9& mat)
{
    // The model repeats the order of the float operations, not just the mathematics. Each addition
    // and product rounds in single precision, so rearranging a formula here can move a sample
    // across a pixel boundary and break the byte-for-byte comparison.
    const float* m = mat.m;
    Bytes out(size_t{dw} * dh * cn);
    // sw and sh must be at least 1, because sw - 1 is unsigned and would wrap for 0. The only
    // caller passes 29 x 17.
    auto sample = [&](float sx, float sy, uint8_t* px) {
        // Written as the negation of an inside test so that NaN falls into it: each comparison
        // with NaN is false, the conjunction is false and the pixel becomes 0. Testing sx < 0 ||
        // sx > sw - 1 instead would let NaN through to the index.
        if (!(sx >= 0 && sx <= float(sw - 1) && sy >= 0 && sy <= float(sh - 1))) {
            std::memset(px, 0, cn);
            return;
        }
        const float x0 = std::floor(sx), y0 = std::floor(sy);
        const float fx = sx - x0, fy = sy - y0;
        for (uint32_t c = 0; c < cn; ++c) {
            // The min keeps the right and lower neighbour in range for a point exactly on the last
            // column or row. There the fraction is 0, so the value read in its place is multiplied
            // by 0 and cannot change the blend.
            auto p = [&](float x, float y) {
                return float(src.row(std::min<size_t>(size_t(y), sh - 1))[std::min<size_t>(size_t(x), sw - 1) * cn + c]);
            };
            // Blends along the two rows first and then between them, in the form (b - a) * f + a.
            // The other usual form, a * (1 - f) + b * f, rounds differently and could truncate to
            // a neighbouring level.
            const float top = (p(x0 + 1, y0) - p(x0, y0)) * fx + p(x0, y0);
            const float bottom = (p(x0 + 1, y0 + 1) - p(x0, y0 + 1)) * fx + p(x0, y0 + 1);
            // The conversion drops the fraction. A blend of 199.9999 becomes 199, which is what
            // makes the rounding of the coordinates visible in whole levels.
            px[c] = static_cast<uint8_t>((bottom - top) * fy + top);
        }
    };
    // Starting values of the row, carried across rows by repeated addition at the bottom of the
    // loop. For row 3 this adds m[1] three times rather than computing 3 * m[1], and the two may
    // differ in the last bit.
    float rowX = m[2], rowY = m[5], rowW = m[8];
    for (uint32_t y = 0; y < dh; ++y) {
        float X[4], Y[4], W[4];
        // Lane k starts from the row's value plus k steps, as one multiplication and one addition,
        // so lanes 1 to 3 are not built by adding m[0] repeatedly. Groups after the first advance
        // by four steps at once.
        for (int k = 0; k < 4; ++k) {
            X[k] = rowX + float(k) * m[0];
            Y[k] = rowY + float(k) * m[3];
            W[k] = rowW + float(k) * m[6];
        }
        uint32_t x = 0;
        for (; x + 4 <= dw; x += 4)
            for (int k = 0; k < 4; ++k) {
                // Two Newton steps refine the estimate: each multiplies r by 2 - W r, which is
                // what FRECPS computes. The result may still be an ulp away from 1 / W, and that
                // difference is what the group pixels show.
                float r = nrk::recipEstimate(W[k]);
                r = nrk::recipStep(W[k], r) * r;
                r = nrk::recipStep(W[k], r) * r;
                sample(r * X[k], r * Y[k], &out[(size_t{y} * dw + x + k) * cn]);
                X[k] += m[0] * 4.0f;
                Y[k] += m[3] * 4.0f;
                W[k] += m[6] * 4.0f;
            }
        // After the last group lane 0 holds the coordinate of the next pixel, so it is the right
        // start: with dw = 13 three groups leave X[0] at pixel 12. When dw is below 4 no group
        // runs and lane 0 is still pixel 0.
        for (float tx = X[0], ty = Y[0], tw = W[0]; x < dw; ++x, tx += m[0], ty += m[3], tw += m[6]) {
            // Here the reciprocal is a true division, unlike in the groups, but the coordinate is
            // still multiplied by it rather than divided by W; X * (1 / W) and X / W can round
            // differently.
            const float r = 1.0f / tw;
            sample(r * tx, r * ty, &out[(size_t{y} * dw + x) * cn]);
        }
        rowX += m[1];
        rowY += m[4];
        rowW += m[7];
    }
    return out;
}

TEST(WarpPerspectiveFixture, BilinearOnlyVersionsFollowTheStatedWalk)
{
    // Beside the shared matrices, two whose points land on whole columns and
    // rows of a source that alternates 250 with darker levels pixel by pixel:
    // there the walk takes other values than a division everywhere (1 to 4
    // pixels of a warp) and than X/W, Y/W evaluated afresh (1 to 7). Two
    // more reach the last column (28) and row (16) exactly, in the tail of
    // a row (x = 12) and in a group (x = 11), on the last destination row.
    std::vector<Mat9> matrices = perspectives();
    matrices.push_back({{0.8f, 0.2f, 0.4f, 0.6f, 1.3f, 1.9f, 0.02f, 0, 1.2f}});
    matrices.push_back({{1.5f, 0.9f, 0.1f, 0.6f, 1.2f, 1.2f, 0, 0.02f, 0.6f}});
    matrices.push_back({{2, 0, 4, 0, 2, 0, 0, 0, 1}});
    matrices.push_back({{2, 0, 6, 0, 2, 0, 0, 0, 1}});
    const uint32_t sw = 29, sh = 17;
    // Neighbouring pixels alternate between 250 and a value below 40, so a sample moved by the
    // smallest amount across a column changes the truncated blend. It is packed because the first
    // version takes no stride.
    const Plane gray = image(
        sw, sh, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>((x + y) % 2 ? 250 : (x * 7 + y * 3) % 40); },
        kPacked);
    // The complementary pattern: bright where gray is dark. The second plane of the two-plane warp
    // thus gets different values, and reading either plane twice would be seen.
    const Plane other = image(sw, sh, [](uint32_t x, uint32_t y) {
        return static_cast<uint8_t>((x + y) % 2 ? (x * 7 + y * 3) % 40 : 250 - x);
    });
    const Plane rgb = image(
        3 * sw, sh,
        [](uint32_t b, uint32_t y) {
            const uint32_t x = b / 3, c = b % 3;
            // Adding c to the chequer phase makes adjacent channels of a pixel opposite in
            // brightness, which exposes mixing between channels as well as between pixels.
            return static_cast<uint8_t>((x + y + c) % 2 ? 250 - c : (x * 7 + y * 3 + c) % 40);
        },
        kPacked);
    forEachBinding([&](Binding b) {
        for (size_t i = 0; i < matrices.size(); ++i)
            for (uint32_t dw : {13u, 7u}) {
                SCOPED_TRACE("matrix " + std::to_string(i) + ", width " + std::to_string(dw) + ", " + nameOf(b));
                // Nine rows let the two matrices that double the coordinates reach row 2 * 8 = 16,
                // the last row of the source.
                const uint32_t dh = 9;
                // The models use no binding, so the same bytes are the reference for C and NEON.
                // This ties both to the stated walk, where a comparison between the two would
                // accept a mistake they share.
                const Bytes one = walkModel(gray, sw, sh, 1, dw, dh, matrices[i]);
                const Bytes three = walkModel(rgb, sw, sh, 3, dw, dh, matrices[i]);
                Mat9 m = matrices[i];
                Plane v1(dw, dh, kPacked, 4), v2(dw, dh, kMisaligned, 4), c1(3 * dw, dh, kPacked, 4),
                    c2(3 * dw, dh, kPadded, 4), p1(dw, dh, kPadded, 4), p2(dw, dh, kMisaligned, 4);
                nrkWarpPerspectiveu8(gray.data(), sw, sh, v1.data(), dw, dh, m.m);
                nrkWarpPerspectiveu8_v2(gray.data(), sw, sh, gray.stride(), v2.data(), dw, dh, v2.stride(), m.m);
                nrk3ChannelWarpPerspectiveu8(rgb.data(), sw, sh, c1.data(), dw, dh, m.m);
                nrk3ChannelWarpPerspectiveu8_v2(rgb.data(), sw, sh, rgb.stride(), c2.data(), dw, dh, c2.stride(), m.m);
                EXPECT_EQ(nrk2PlaneWarpPerspectiveu8(gray.data(), other.data(), sw, sh, gray.stride(), other.stride(),
                                                     p1.data(), p2.data(), dw, dh, p1.stride(), p2.stride(), m.m),
                          NORLAK_SUCCESS);
                EXPECT_EQ(payloadOf(v1), one);
                EXPECT_EQ(payloadOf(v2), one);
                EXPECT_EQ(payloadOf(c1), three);
                EXPECT_EQ(payloadOf(c2), three);
                EXPECT_EQ(payloadOf(p1), one);
                EXPECT_EQ(payloadOf(p2), walkModel(other, sw, sh, 1, dw, dh, matrices[i]));
                for (const Plane* p : {&v1, &v2, &c1, &c2, &p1, &p2}) EXPECT_TRUE(p->guardsIntact());
            }
    });
}

// The channel version's nearest neighbour takes the refined estimate in the
// groups as well. With W = 0.3 and X = 0.3 x + 0.15, X/W lies at x + 1/2:
// the estimate 0x1.aaaaa8p+1 (below 1/0.3 = 0x1.aaaaaap+1) puts pixels 1, 2,
// 4, 6 and 7 just below their halves (1.49999988, 2.49999976, ...), so they
// take column x, where the division (the single-channel versions, and pixel
// 8 in the tail) gives exactly x + 1/2 and column x + 1. Pixels 0, 3 and 5
// meet the half in both (0.49999997 + 0.5 rounds to 1 in single precision,
// 3.5 and 5.5 come out exact). Column c holds 10 c.
TEST(WarpPerspectiveFixture, ChannelNearestTakesTheEstimateInTheGroups)
{
    // Ten levels a column make the chosen column readable from the result: 40 means column 4. The
    // largest value, 150, fits in a byte.
    const Plane src = image(16, 1, [](uint32_t x, uint32_t) { return static_cast<uint8_t>(10 * x); });
    const Mat9 m{{0.3f, 0, 0.15f, 0, 0, 0, 0, 0, 0.3f}};
    forEachBinding([&](Binding b) {
        // Nine pixels put 0 to 7 in two groups and pixel 8 in the remainder, so the first row
        // expected below mixes both ways of finding the reciprocal.
        Plane v5(9, 1, kPadded, 1), v4(9, 1, kPadded, 1), v3(9, 1, kPadded, 1);
        Mat9 m3 = m;
        EXPECT_EQ(warp5(src, 16, 1, 1, v5, 9, 1, m, NN, CONST, 7), NORLAK_SUCCESS);
        EXPECT_EQ(warp4(src, 16, 1, v4, 9, 1, m, NN, CONST, 7), NORLAK_SUCCESS);
        EXPECT_EQ(nrkWarpPerspectiveu8_v3(src.data(), 16, 1, src.stride(), v3.data(), 9, 1, v3.stride(), m3.m, NN),
                  NORLAK_SUCCESS);
        // Pixels 1, 2, 4, 6 and 7 hold ten times their own index, column x, and the rest ten times
        // the next one. The v4 row below holds column x + 1 throughout, so the two lists differ at
        // exactly those five places.
        EXPECT_EQ(rowOf(v5, 0), (Bytes{10, 10, 20, 40, 40, 60, 60, 70, 90})) << nameOf(b);
        EXPECT_EQ(rowOf(v4, 0), (Bytes{10, 20, 30, 40, 50, 60, 70, 80, 90})) << nameOf(b);
        EXPECT_EQ(rowOf(v3, 0), rowOf(v4, 0)) << nameOf(b);
        // A coordinate of 0.49999997 (W = 1: r is exactly 1 in the groups
        // and the tail) takes pixel 1 in every version.
        const Mat9 justBelowHalf{{0, 0, 0.49999997f, 0, 0, 0, 0, 0, 1}};
        Mat9 m3b = justBelowHalf;
        Plane a(5, 1, kPadded, 1), c(5, 1, kPadded, 1), d(5, 1, kPadded, 1);
        EXPECT_EQ(warp5(src, 16, 1, 1, a, 5, 1, justBelowHalf, NN, CONST, 7), NORLAK_SUCCESS);
        EXPECT_EQ(warp4(src, 16, 1, c, 5, 1, justBelowHalf, NN, CONST, 7), NORLAK_SUCCESS);
        EXPECT_EQ(nrkWarpPerspectiveu8_v3(src.data(), 16, 1, src.stride(), d.data(), 5, 1, d.stride(), m3b.m, NN),
                  NORLAK_SUCCESS);
        for (const Plane* p : {&a, &c, &d}) EXPECT_EQ(rowOf(*p, 0), Bytes(5, 10)) << nameOf(b);
    });
}

// Coordinates are accumulated as the warp walks a row, not evaluated afresh:
// with X = 1.3 x + 0.5 and W = 1, pixel 10 (group 2, lane 2) holds
// (0.5 + 2 x 1.3) + 5.2 + 5.2 = 13.499999 in single precision and takes
// column 13, where 1.3 x 10 + 0.5 = 13.5 would round to column 14; the other
// pixels agree with the formula.
TEST(WarpPerspectiveFixture, NearestTakesTheAccumulatedCoordinate)
{
    // The row number is added as the last digit so that a sample from row 1 would be off by one;
    // the destination has only row 0.
    const Plane src = image(16, 2, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 * x + y); });
    const Mat9 m{{1.3f, 0, 0.5f, 0, 1, 0, 0, 0, 1}};
    forEachBinding([&](Binding b) {
        Plane out(12, 1, kPadded, 1);
        EXPECT_EQ(warp4(src, 16, 2, out, 12, 1, m, NN, CONST, 7), NORLAK_SUCCESS);
        // Reading the list: pixel 4 lies at 1.3 * 4 + 0.5 = 5.7 and takes column 6, pixel 7 at 9.6
        // takes column 10. Pixel 10 is the one that tells accumulation apart, with 130 where a
        // fresh evaluation would give 140.
        EXPECT_EQ(rowOf(out, 0), (Bytes{10, 20, 30, 40, 60, 70, 80, 100, 110, 120, 130, 150})) << nameOf(b);
    });
}

TEST(WarpPerspectiveFixture, NaNSamplePointsAreOutsideInEveryMode)
{
    // X = Y = W = 0: every sample point is 0·(1/0), NaN.
    const Plane src = image(6, 3, [](uint32_t, uint32_t) { return uint8_t{123}; });
    const Mat9 zero{{0, 0, 0, 0, 0, 0, 0, 0, 0}};
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {NN, BL}) {
            Plane v4(6, 3, kPadded, 1), skipped(6, 3, kPadded, 1), constant(6, 3, kPadded, 1);
            // The payload is saved because UNDEF in the channel version must leave it as it is.
            // The other two outputs are filled with the border value 9, eighteen bytes for 6 x 3
            // pixels.
            const Bytes before = payloadOf(skipped);
            EXPECT_EQ(warp4(src, 6, 3, v4, 6, 3, zero, interpolation, CONST, 9), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(src, 6, 3, 1, skipped, 6, 3, zero, interpolation, UNDEF, 9), NORLAK_SUCCESS);
            EXPECT_EQ(warp5(src, 6, 3, 1, constant, 6, 3, zero, interpolation, CONST, 9), NORLAK_SUCCESS);
            EXPECT_EQ(payloadOf(v4), Bytes(18, 9));
            EXPECT_EQ(payloadOf(skipped), before);
            EXPECT_EQ(payloadOf(constant), Bytes(18, 9));
        }
    });
}

// ---- Clipped affine warps -----------------------------------------------------------------

TEST(ClippedAffineFixture, IdentityCopiesTheSourceAndReportsItsSpan)
{
    // Each source value leaves remainder 1 when divided by 3, so none equals either background, 0
    // or 9. A background pixel inside the span or an image pixel outside it cannot pass by
    // coincidence.
    const Plane src = image(5, 3, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(30 * y + 3 * x + 1); });
    const Mat6 identity{{1, 0, 0, 0, 1, 0}};
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {NN, BL})
            for (nrkBorderType border : {UNDEF, CONST}) {
                // Only CONST uses the value handed in; under UNDEF the clipped warp is expected to
                // fill with 0.
                const uint8_t bg = border == CONST ? 9 : 0;
                // Two columns and one row larger than the source, so a single call shows a span
                // shorter than the row and a row that misses the source entirely.
                Plane out(7, 4, kPadded, 1);
                uint32_t pairs[8];
                EXPECT_EQ(clipped(src, 5, 3, identity, out, 7, 4, pairs, interpolation, border, 9), NORLAK_SUCCESS);
                for (uint32_t y = 0; y < 3; ++y) {
                    Bytes expected(7, bg);
                    std::memcpy(expected.data(), src.row(y), 5);
                    EXPECT_EQ(rowOf(out, y), expected);
                    // The pair is half open: first column inside, then one past the last. Five
                    // columns from 0 give 0 and 5, and their difference is the number of pixels
                    // sampled.
                    EXPECT_EQ(pairs[2 * y], 0u);
                    EXPECT_EQ(pairs[2 * y + 1], 5u);
                }
                EXPECT_EQ(rowOf(out, 3), Bytes(7, bg));
                // An empty row reports the destination width twice, not 0 and 0. Code that loops
                // from the first value to the second does nothing either way, but a test for
                // emptiness should compare the two values.
                EXPECT_EQ(pairs[6], 7u);
                EXPECT_EQ(pairs[7], 7u);
            }
    });
}

// A shift by 100 columns puts the whole destination to the right of a 6-column source. The pixels
// become the constant 44 and the six span values all become the width, 10.
TEST(ClippedAffineFixture, RowsMappingOutsideKeepTheBackground)
{
    const Plane src(6, 4, kPadded, 2, Plane::kSource);
    const Mat6 away{{1, 0, 100, 0, 1, 0}};
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {NN, BL}) {
            Plane out(10, 3, kPadded, 1);
            uint32_t pairs[6];
            EXPECT_EQ(clipped(src, 6, 4, away, out, 10, 3, pairs, interpolation, CONST, 44), NORLAK_SUCCESS);
            EXPECT_EQ(payloadOf(out), Bytes(30, 44));
            for (uint32_t v : pairs) EXPECT_EQ(v, 10u);
        }
    });
}

TEST(ClippedAffineFixture, HalfPixelShiftAveragesNeighboursRoundingUp)
{
    const uint32_t w = 21, h = 3; // a span of 20: its first pixel, two steps of eight, a tail of three
    const Plane src = image(w, h, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>((x * 37 + y * 11) % 256); });
    const Mat6 shift{{1, 0, 0.5f, 0, 1, 0}};
    forEachBinding([&](Binding) {
        Plane out(w, h, kPadded, 1);
        // No span array is passed, so this also covers the call that wants pixels only.
        EXPECT_EQ(clipped(src, w, h, shift, out, w, h, nullptr, BL, UNDEF, 0), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < h; ++y) {
            Bytes expected(w, 0);
            for (uint32_t x = 0; x + 1 < w; ++x)
                expected[x] = static_cast<uint8_t>((src.row(y)[x] + src.row(y)[x + 1] + 1) >> 1);
            EXPECT_EQ(rowOf(out, y), expected) << y;
        }
    });
}

TEST(ClippedAffineFixture, SevenBitBlendAndNearestRoundingByHand)
{
    // 2x2 source, one destination pixel at (0.25, 0.75): t = (0 << 7) +
    // ((16384·100 + 256) >> 9) = 3200, b = (200 << 7) + ((16384·(-200) +
    // 256) >> 9) = 19200, value = (3200 + ((16000·49152 + 32768) >> 16) +
    // 64) >> 7 = (3200 + 12000 + 64) >> 7 = 119.
    const Plane src = planeOf({{0, 100}, {200, 0}});
    forEachBinding([&](Binding) {
        // The first pixel of a span uses the case formula; put the sample
        // second by starting the row outside.
        const Mat6 m{{1.25f, 0, -1.0f, 0, 1, 0.75f}};
        // Column 0 maps to 1.25 * 0 - 1 = -1 and is outside; column 1 maps to 0.25. The wanted
        // sample is therefore inside, but the span begins with it, which is why pairs[0] is 1.
        Plane out(2, 1, kPadded, 1);
        uint32_t pairs[2];
        EXPECT_EQ(clipped(src, 2, 2, m, out, 2, 1, pairs, BL, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(pairs[0], 1u);
        EXPECT_EQ(out.row(0)[1], 119);
        // Nearest neighbour rounds half up: 0.5 reads column 1.
        const Mat6 half{{1, 0, 0.5f, 0, 1, 0}};
        Plane nearest(2, 1, kPadded, 1);
        EXPECT_EQ(clipped(src, 2, 2, half, nearest, 2, 1, pairs, NN, CONST, 5), NORLAK_SUCCESS);
        // Pixel 0 samples x = 0.5 and takes column 1, value 100. Pixel 1 samples 1.5, which rounds
        // to column 2, past the two-column source, and gets the constant 5, so the span ends at 1.
        EXPECT_EQ(rowOf(nearest, 0), (Bytes{100, 5}));
        EXPECT_EQ(pairs[1], 1u);
    });
}

TEST(ClippedAffineFixture, ZeroSizesReachingTheFirstVersion)
{
    const Plane src(4, 4, kPadded, 2, Plane::kSource);
    Mat6 identity{{1, 0, 0, 0, 1, 0}};
    forEachBinding([&](Binding) {
        // No source pixel: nothing is inside.
        Plane out(5, 2, kPadded, 1);
        // The pairs start at 1 so that the 5 expected in each place, the destination width, can
        // only come from the call: a source without columns must still produce complete, empty
        // spans.
        uint32_t pairs[4] = {1, 1, 1, 1};
        nrkTransformAffineClippedu8(src.data(), 0, 4, src.stride(), identity.m, out.data(), 5, 2, out.stride(), pairs);
        EXPECT_EQ(payloadOf(out), Bytes(10, 0));
        for (uint32_t v : pairs) EXPECT_EQ(v, 5u);
        // No destination pixel: nothing is written, the pairs included.
        Plane none(5, 2, kPadded, 1);
        const Bytes before = payloadOf(none);
        // Four different values tell whether any pair was touched; the height is 2 but the width
        // 0, so there are rows to report on but no pixels, and the call is expected to do neither.
        uint32_t untouched[4] = {1, 2, 3, 4};
        nrkTransformAffineClippedu8(src.data(), 4, 4, src.stride(), identity.m, none.data(), 0, 2, none.stride(),
                                    untouched);
        EXPECT_EQ(payloadOf(none), before);
        EXPECT_EQ(untouched[3], 4u);
    });
}

TEST(ClippedAffineFixture, UnknownInterpolationIsRefused)
{
    const Plane src(4, 4, kPadded, 2, Plane::kSource);
    forEachBinding([&](Binding) {
        Plane out(4, 4, kPadded, 1);
        const Bytes before = payloadOf(out);
        // An unknown interpolation is answered with NORLAK_EBADPARAM here, whereas the channel
        // perspective warp answers NORLAK_EFAIL and the single-channel one carries on as bilinear.
        EXPECT_EQ(clipped(src, 4, 4, {{1, 0, 0, 0, 1, 0}}, out, 4, 4, nullptr, static_cast<nrkInterpolationType>(7),
                          UNDEF, 0),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(payloadOf(out), before);
    });
}

TEST(ClippedAffineFixture, BicubicIdentityCopiesThreeChannelPixels)
{
    const Plane src = image(3 * 6, 4, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 13 + y * 57); });
    Mat6 identity{{1, 0, 0, 0, 1, 0}};
    forEachBinding([&](Binding) {
        Plane out(3 * 8, 5, kPadded, 1);
        // Two values for each of the five destination rows. They count pixels, not bytes: a row
        // copied whole reports 6 although it holds 18 bytes, and the empty last row reports 8
        // although it is 24 bytes long.
        uint32_t pairs[10];
        nrk3ChannelTransformAffineClippedBCu8(src.data(), 6, 4, src.stride(), identity.m, out.data(), 8, 5,
                                              out.stride(), pairs);
        for (uint32_t y = 0; y < 4; ++y) {
            Bytes expected(24, 0);
            // A bicubic kernel at fraction 0 gives weight 1 to the pixel itself and 0 to the
            // others, so the identity must return the source exactly, including the edge pixels
            // that lack neighbours on one side.
            std::memcpy(expected.data(), src.row(y), 18);
            EXPECT_EQ(rowOf(out, y), expected);
            EXPECT_EQ(pairs[2 * y], 0u);
            EXPECT_EQ(pairs[2 * y + 1], 6u);
        }
        EXPECT_EQ(rowOf(out, 4), Bytes(24, 0));
        EXPECT_EQ(pairs[8], 8u);
    });
}

// The documented walk, by hand: A = trunc(a·65536) saturated to 32 bits
// (NaN 0), destination (x, y) at the exact Q16 point (A2 + x A0 + y A1,
// A5 + x A3 + y A4), inside as stated per interpolation, the span's first
// pixel in its one-axis form, later ones horizontal or seven-bit.
struct ClippedModel {
    // Matrix entries in Q16, already limited to the 32-bit range but kept in 64 bits. Positions
    // are formed from them in 128 bits, so the model cannot wrap where a 32-bit walk would.
    int64_t A[6];
    uint32_t sw, sh;
    // Selects both the inside rule and the way a pixel is read, so one model object answers for
    // one interpolation only.
    bool nearest;

    ClippedModel(const Mat6& m, uint32_t w, uint32_t h, bool nn) : sw(w), sh(h), nearest(nn)
    {
        for (int i = 0; i < 6; ++i) {
            // A double holds the product exactly, since scaling by 65536 only moves the exponent.
            // Doing it in float would be exact as well but would leave the range checks below to
            // be made against rounded limits.
            const double v = static_cast<double>(m.m[i]) * 65536.0;
            // NaN has to be tested first, because it fails both range comparisons and would reach
            // a cast with no defined result. The cast drops the fraction towards zero: 0.35f
            // becomes 22937, and -0.00002f becomes -1.
            A[i] = std::isnan(v) ? 0 : v >= 2147483648.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN
                                                                                          : static_cast<int64_t>(v);
        }
    }
    // Evaluated from the entries for each pixel instead of being stepped along the row. With
    // integers both give the same number, and no order of additions has to be matched, unlike in
    // walkModel.
    __int128 px(uint32_t x, uint32_t y) const { return __int128{A[2]} + __int128{A[0]} * x + __int128{A[1]} * y; }
    __int128 py(uint32_t x, uint32_t y) const { return __int128{A[5]} + __int128{A[3]} * x + __int128{A[4]} * y; }
    bool inside(__int128 p, uint32_t size) const
    {
        // Nearest adds half a pixel and floors, so -0.5 exactly is inside and reads column 0,
        // while size - 0.5 exactly rounds to size and is outside. For five columns the range is
        // [-0.5, 4.5).
        if (nearest) return p + 0x8000 >= 0 && ((p + 0x8000) >> 16) < size;
        // Bilinear accepts whole positions from 0 to size - 1 inclusive: for five columns up to 4
        // * 65536 = 262144. For size 0 the upper limit is negative, so nothing is inside.
        return p >= 0 && p <= (__int128{size} - 1) * 65536;
    }
    bool inside(uint32_t x, uint32_t y) const { return inside(px(x, y), sw) && inside(py(x, y), sh); }

    // One destination row: the bytes and the span.
    Bytes row(const Plane& src, uint32_t y, uint32_t dw, uint8_t background, uint32_t& left, uint32_t& right) const
    {
        // The row starts as background, so pixels skipped below need no writing. An empty span is
        // reported as dw and dw, the convention the warps are held to.
        Bytes out(dw, background);
        left = right = dw;
        for (uint32_t x = 0; x < dw; ++x) {
            if (!inside(x, y)) continue;
            if (left == dw) left = x;
            // Moving the end along with each inside pixel is enough because both coordinates are
            // linear in x: the inside columns of a row form one unbroken run, and the pair
            // describes them without gaps.
            right = x + 1;
            // Narrowing to 64 bits is exact at this point: the inside test has already bounded
            // both positions by the image size in Q16.
            const int64_t P = static_cast<int64_t>(px(x, y)), Q = static_cast<int64_t>(py(x, y));
            if (nearest) {
                out[x] = src.row(static_cast<size_t>((Q + 0x8000) >> 16))[(P + 0x8000) >> 16];
                continue;
            }
            const int32_t fx = static_cast<int32_t>(P & 0xFFFF), fy = static_cast<int32_t>(Q & 0xFFFF);
            const uint8_t* r0 = src.row(static_cast<size_t>(Q >> 16)) + (P >> 16);
            // When the vertical fraction is 0 the lower row is replaced by the same row, and two
            // lines down the right neighbour by the pixel itself when fx is 0. On the last row or
            // column those neighbours lie outside the plane, so reading them, even for a weight of
            // 0, must be avoided.
            const uint8_t* r1 = fy ? r0 + src.stride() : r0;
            const int32_t c00 = r0[0], c01 = fx ? r0[1] : c00, c10 = r1[0], c11 = fx ? r1[1] : c10;
            // One-axis blend with the full 16-bit fraction, rounded half up by adding 0x8000. The
            // largest product, 65535 * 255, stays far within 32 bits.
            auto across = [](int32_t a, int32_t b, int32_t f) { return a + ((f * (b - a) + 0x8000) >> 16); };
            // Keeps seven fraction bits after the horizontal step (16 - 9 = 7), then uses the full
            // vertical fraction and removes the seven bits at the end, rounding at each stage. The
            // widest product is 32640 * 65535 = 2139062400, which still fits in a signed 32-bit
            // integer; one more fraction bit would not.
            auto seven = [&] {
                const int32_t top = (c00 << 7) + ((fx * (c01 - c00) + 256) >> 9);
                const int32_t bottom = (c10 << 7) + ((fx * (c11 - c10) + 256) >> 9);
                return (top + (((bottom - top) * fy + 0x8000) >> 16) + 64) >> 7;
            };
            int32_t v;
            if (x == left) {
                // The first pixel of a span picks the simplest form its own fractions allow: a
                // copy, a blend along one axis, or the seven-bit blend. Results of these forms can
                // differ by one level, so the choice is part of what is compared.
                v = fx == 0 && fy == 0 ? c00 : fy == 0 ? across(c00, c01, fx) : fx == 0 ? across(c00, c10, fy) : seven();
            } else {
                // For later pixels the choice is made once for the row: if the step m3 is whole
                // and the second pixel's vertical fraction is 0, the fraction stays 0 along the
                // row and the horizontal form applies. Otherwise the seven-bit form is used
                // throughout, even for a pixel whose own fractions happen to be 0.
                const bool horizontal = (A[3] & 0xFFFF) == 0 && (py(left + 1, y) & 0xFFFF) == 0;
                v = horizontal ? across(c00, c01, fx) : seven();
            }
            out[x] = static_cast<uint8_t>(v);
        }
        return out;
    }
};

// A case describes only sizes and a matrix; the expected pixels and spans come from ClippedModel.
// As an example of the sizes, column 69999 in Q16 is 69999 * 65536 = 4587454464, above both 2^31
// and 2^32.
struct WideClippedCase {
    const char* name;
    uint32_t sw, sh, dw, dh;
    Mat6 m;
};

// Positions that 32 bits would wrap: wide destinations and sources (past
// 32768 and 65536 columns), large, negative and non-finite entries. Heights
// stay small to keep the run short.
const WideClippedCase kWideClippedCases[] = {
    {"identity into 70000 columns", 100, 3, 70000, 3, {{1, 0, 0, 0, 1, 0}}},
    {"scale 2 into 40000 columns", 100, 3, 40000, 3, {{2, 0, 0, 0, 2, 0}}},
    {"mirrored from the far end", 100, 3, 70000, 2, {{-1, 0, 69999.5f, 0, 1, 0.25f}}},
    {"70000-wide source copied whole", 70000, 2, 70001, 2, {{1, 0, 0, 0, 1, 0}}},
    {"70000-wide source shifted by a fraction", 70000, 2, 70000, 2, {{1, 0, 0.375f, 0, 1, 0.5f}}},
    {"30000 pixels a column", 70000, 1, 40, 1, {{30000, 0, 3, 0, 0, 0}}},
    {"a column step past the 32-bit range", 200, 2, 40, 2, {{1e6f, 0, 7, 0, 1, 0}}},
    {"rows 20000 pixels apart", 66000, 1, 40, 3, {{0.5f, 20000, 1, 0, 0, 0}}},
    {"rows whose start saturates", 100, 2, 200, 3, {{1, 3e9f, 2, 0, 1, 0}}},
    {"negative steps from the right end", 100, 3, 70000, 3, {{-0.25f, -1, 17000, -0.00002f, 1, 0}}},
    {"NaN column step", 100, 2, 300, 2, {{kNaN, 0, 5.5f, 0, 1, 0}}},
    {"infinite offset into a 40000-wide source", 40000, 2, 33000, 2,
     {{-1, 0, std::numeric_limits<float>::infinity(), 0, 1, 0}}},
    {"minus infinity down", 100, 3, 40, 3, {{1, 0, 0, -std::numeric_limits<float>::infinity(), 1, 0}}},
    {"infinite row step", 100, 3, 200, 3, {{1, 0, 0, 0, std::numeric_limits<float>::infinity(), 0}}},
};

TEST(ClippedAffineWide, PositionsDoNotWrapInAnyVersion)
{
    for (const WideClippedCase& c : kWideClippedCases) {
        // The term x / 251 breaks the repetition of x * 7 every 256 columns. Columns 65536 apart
        // differ by 5 or 6 modulo 256, so a position that wrapped around would return a different
        // value rather than the right one by chance.
        const Plane src = image(c.sw, c.sh, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 7 + y * 91 + x / 251); });
        for (bool nearest : {false, true}) {
            const ClippedModel model(c.m, c.sw, c.sh, nearest);
            // The model's rows are computed once for a background of 0 and reused across versions
            // and bindings; the background is exchanged outside the span when a version uses
            // another one.
            std::vector<Bytes> rows;
            std::vector<uint32_t> spans;
            for (uint32_t y = 0; y < c.dh; ++y) {
                uint32_t l, r;
                rows.push_back(model.row(src, y, c.dw, 0, l, r));
                spans.push_back(l);
                spans.push_back(r);
            }
            forEachBinding([&](Binding b) {
                for (int version = 1; version <= 3; ++version) {
                    // The first version has no interpolation argument and is held to the bilinear
                    // model, so the nearest round skips it.
                    if (version == 1 && nearest) continue;
                    // Only the third version takes a background value. The others are expected to
                    // fill with 0.
                    const uint8_t bg = version == 3 ? 77 : 0;
                    const std::string what = std::string(c.name) + (nearest ? " NN" : " BL") + " v" +
                                             std::to_string(version) + " " + nameOf(b);
                    Plane out(c.dw, c.dh, kPadded, 1);
                    // One element more than the rows need, and a marker value in all of them. The
                    // last must still hold the marker after the call, which would reveal a pair
                    // written for a row too many.
                    std::vector<uint32_t> pairs(2 * c.dh + 1, 0xA5A5A5A5u);
                    const nrkInterpolationType interpolation = nearest ? NN : BL;
                    if (version == 1)
                        nrkTransformAffineClippedu8(src.data(), c.sw, c.sh, src.stride(), c.m.m, out.data(), c.dw, c.dh,
                                                    out.stride(), pairs.data());
                    else if (version == 2)
                        EXPECT_EQ(nrkTransformAffineClippedu8_v2(src.data(), c.sw, c.sh, src.stride(), c.m.m,
                                                                 out.data(), c.dw, c.dh, out.stride(), pairs.data(),
                                                                 interpolation),
                                  NORLAK_SUCCESS);
                    else
                        EXPECT_EQ(clipped(src, c.sw, c.sh, c.m, out, c.dw, c.dh, pairs.data(), interpolation, CONST,
                                          bg),
                                  NORLAK_SUCCESS);
                    for (uint32_t y = 0; y < c.dh; ++y) {
                        Bytes expected = rows[y];
                        // Replaces the model's zeros outside the span by this version's
                        // background. Pixels inside the span keep their values, including those
                        // that are 0.
                        for (uint32_t x = 0; x < c.dw; ++x)
                            if (x < spans[2 * y] || x >= spans[2 * y + 1]) expected[x] = bg;
                        const Bytes got = rowOf(out, y);
                        // Rows are compared whole and only the first difference is reported. A
                        // check for each pixel would print up to 70000 failures for one wrong row.
                        // The search ends inside the row because the two are known to differ and
                        // have equal length.
                        if (got != expected) {
                            uint32_t x = 0;
                            while (got[x] == expected[x]) ++x;
                            ADD_FAILURE() << what << ": row " << y << " column " << x << " is " << int{got[x]}
                                          << ", expected " << int{expected[x]};
                        }
                        EXPECT_EQ(pairs[2 * y], spans[2 * y]) << what << " row " << y;
                        EXPECT_EQ(pairs[2 * y + 1], spans[2 * y + 1]) << what << " row " << y;
                    }
                    EXPECT_EQ(pairs[2 * c.dh], 0xA5A5A5A5u) << what;
                    EXPECT_TRUE(out.guardsIntact()) << what << ": " << out.guardReport();
                }
                // The bicubic warp clips to the bilinear spans; an identity
                // copies, 0 elsewhere.
                if (nearest) return;
                // For the bicubic warp only the spans, the zeros around them and the identity are
                // checked, as the model has no cubic kernel. Three times the 70000 columns also
                // puts the byte offsets of a row well past 16 bits.
                const Plane rgb = image(3 * c.sw, c.sh, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 5 + y); });
                Plane out(3 * size_t{c.dw}, c.dh, kPadded, 1);
                std::vector<uint32_t> pairs(2 * c.dh + 1, 0xA5A5A5A5u);
                nrk3ChannelTransformAffineClippedBCu8(rgb.data(), c.sw, c.sh, rgb.stride(), c.m.m, out.data(), c.dw,
                                                      c.dh, out.stride(), pairs.data());
                // Exact float comparison is right here: the table writes these entries as whole
                // numbers. The test decides whether the pixels themselves can be predicted by a
                // plain copy.
                const bool identity = c.m.m[0] == 1 && c.m.m[1] == 0 && c.m.m[2] == 0 && c.m.m[3] == 0 &&
                                      c.m.m[4] == 1 && c.m.m[5] == 0;
                for (uint32_t y = 0; y < c.dh; ++y) {
                    EXPECT_EQ(pairs[2 * y], spans[2 * y]) << c.name << " bicubic row " << y;
                    EXPECT_EQ(pairs[2 * y + 1], spans[2 * y + 1]) << c.name << " bicubic row " << y;
                    const Bytes got = rowOf(out, y);
                    bool zeros = true;
                    // Span values are in pixels, so they are multiplied by 3 to reach bytes, in
                    // size_t so that wide rows do not limit the product. For an empty row both
                    // ends equal the width, this loop does nothing and the next one covers the
                    // entire row.
                    for (size_t x = 3 * size_t{spans[2 * y + 1]}; x < got.size(); ++x) zeros = zeros && got[x] == 0;
                    for (size_t x = 0; x < 3 * size_t{spans[2 * y]}; ++x) zeros = zeros && got[x] == 0;
                    EXPECT_TRUE(zeros) << c.name << " bicubic row " << y << ": outside the span not 0";
                    if (identity && y < c.sh) {
                        // An identity span begins at column 0, so the comparison may run from the
                        // start of the row to the span's end. Rows from c.sh on have no source row
                        // and must not be read, hence the condition above.
                        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 3 * size_t{spans[2 * y + 1]}, rgb.row(y)))
                            << c.name << " bicubic row " << y;
                    }
                }
                EXPECT_EQ(pairs[2 * c.dh], 0xA5A5A5A5u) << c.name << " bicubic";
                EXPECT_TRUE(out.guardsIntact()) << c.name << " bicubic: " << out.guardReport();
            });
        }
    }
}

// ---- Patches -------------------------------------------------------------------------------

TEST(PatchFixture, EightByEightAcceptsCornersOnTheBorderAndRefusesOneUnitBeyond)
{
    // An 8x8 image read whole by the identity patch centred at (4, 4): the
    // right and bottom corners lie on the last column and row, whose missing
    // neighbours (weight 0) lie past the end of the heap block.
    const Plane src = image(8, 8, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(8 * y + x); }, kPacked);
    // Matrix and centre are both Q16: 65536 is 1.0. The patch covers the offsets -4 to 3 around
    // its centre, so a centre of 4 makes it read columns and rows 0 to 7.
    const int32_t identity[4] = {65536, 0, 0, 65536};
    forEachBinding([&](Binding) {
        Plane patch(8, 8, kPadded, 1);
        const int32_t centre[2] = {4 << 16, 4 << 16};
        // A return of 0 means the patch was taken and 1 that it was refused; these are plain
        // integers here, not the status codes used elsewhere in the tests.
        EXPECT_EQ(nrkTransformAffine8x8u8_v2(src.data(), 8, 8, 8, centre, identity, patch.data(), patch.stride()), 0);
        EXPECT_EQ(payloadOf(patch), payloadOf(src));
        // The last position is the centre in pixels rather than Q16: (4/65536, 4/65536),
        // whose corners lie 4 pixels left of and above the image.
        for (const auto& beyond : {std::vector<int32_t>{(4 << 16) - 1, 4 << 16}, {(4 << 16) + 1, 4 << 16},
                                   {4 << 16, (4 << 16) - 1}, {4 << 16, (4 << 16) + 1}, {4, 4}}) {
            // A refused patch must leave its destination alone, so the content is saved and
            // compared. One unit less moves the left corner to -1/65536, one unit more moves the
            // right corner to 7 + 1/65536, and both are outside.
            Plane untouched(8, 8, kPadded, 2);
            const Bytes before = payloadOf(untouched);
            EXPECT_EQ(nrkTransformAffine8x8u8_v2(src.data(), 8, 8, 8, beyond.data(), identity, untouched.data(),
                                                 untouched.stride()),
                      1);
            EXPECT_EQ(payloadOf(untouched), before);
        }
    });
}

TEST(PatchFixture, EightByEightPastColumn32768KeepsExactPositions)
{
    // A 40000 x 10 source, patches whose right columns lie past 2^31 in Q16:
    // the identity copies, half a pixel across blends (p0 + p1) >> 1 by the
    // formula top = p00 + ((128 (p01 - p00)) >> 8).
    const uint32_t w = 40000, h = 10;
    // Neighbouring columns differ by about 3, and the term x / 256 changes the pattern every 256
    // columns, so reading a block at a wrapped position does not give the same bytes.
    const Plane src = image(w, h, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 3 + y * 17 + x / 256); },
                            kPacked);
    const int32_t identity[4] = {65536, 0, 0, 65536};
    forEachBinding([&](Binding) {
        // The patch around 32764 reads columns 32760 to 32767 and, with the half pixel added,
        // needs column 32768. The one around 32767 reaches column 32770, where a Q16 position no
        // longer fits in a signed 32-bit integer.
        for (int32_t centre : {32764, 32767}) {
            for (int32_t half : {0, 0x8000}) {
                // The centre itself still fits: 32767 * 65536 + 0x8000 = 2147450880, just under
                // 2^31. Only positions derived from it pass the limit, so the input is valid and
                // the arithmetic inside is what is tested.
                const int32_t pos[2] = {centre * 65536 + half, 5 << 16};
                Plane patch(8, 8, kPadded, 1);
                ASSERT_EQ(nrkTransformAffine8x8u8_v2(src.data(), w, h, w, pos, identity, patch.data(), patch.stride()), 0);
                for (uint32_t v = 0; v < 8; ++v)
                    for (uint32_t u = 0; u < 8; ++u) {
                        const uint8_t* p = src.row(1 + v) + (centre - 4 + u);
                        // The fraction is cut to eight bits, so half a pixel is 128 of 256, and
                        // the shift rounds down: for neighbours 10 and 13 the result is 10 + (384
                        // >> 8) = 11.
                        const int32_t e = half ? p[0] + ((128 * (p[1] - p[0])) >> 8) : p[0];
                        EXPECT_EQ(patch.row(v)[u], e) << centre << " " << half << " at " << u << "," << v;
                    }
                EXPECT_TRUE(patch.guardsIntact());
                uint8_t packed[64];
                // The version without strides writes 64 bytes in a row and takes source rows as w
                // bytes apart, which is why the source above is packed. It must give the same
                // patch as the strided one.
                ASSERT_EQ(nrkTransformAffine8x8u8(src.data(), w, h, pos, identity, packed), 0);
                EXPECT_TRUE(std::equal(packed, packed + 64, payloadOf(patch).begin()));
            }
        }
    });
}

TEST(PatchFixture, EightByEightBlendsWithEightBitFractions)
{
    // Columns 0, 255, 0, 255 ...: fx = 255/256 between 0 and 255 gives
    // (255·255) >> 8 = 254; between 255 and 0, 255 + (-65025 >> 8) = 0.
    const Plane src = image(10, 9, [](uint32_t x, uint32_t) { return static_cast<uint8_t>(x % 2 ? 255 : 0); });
    const int32_t identity[4] = {65536, 0, 0, 65536};
    // The fraction 255 << 8 is 65280 of 65536, the largest that eight bits can hold. The ninth
    // source column is needed as right neighbour of the last patch column, and the ten columns
    // supply it.
    const int32_t pos[2] = {(4 << 16) + (255 << 8), 4 << 16};
    forEachBinding([&](Binding) {
        Plane patch(8, 8, kPadded, 1);
        EXPECT_EQ(nrkTransformAffine8x8u8_v2(src.data(), 10, 9, src.stride(), pos, identity, patch.data(),
                                             patch.stride()),
                  0);
        for (uint32_t v = 0; v < 8; ++v) EXPECT_EQ(rowOf(patch, v), (Bytes{254, 0, 254, 0, 254, 0, 254, 0}));
    });
}

// Unlike the 8x8 version, this one is expected to accept a corner up to the image width itself,
// one pixel beyond the last column, and to read the last column there.
TEST(PatchFixture, AnySizeSamplesTheGridAndSuppliesTheLastColumnAtTheFarEdge)
{
    const Plane src = image(8, 8, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(20 * y + x); }, kPacked);
    const float identity[4] = {1, 0, 0, 1};
    forEachBinding([&](Binding) {
        Plane patch(4, 4, kPadded, 1);
        // Position in pixels as floats. A 4 x 4 patch spans the offsets -2 to 1, so a centre of 5
        // reads columns and rows 3 to 6.
        const float centre[2] = {5, 5};
        EXPECT_EQ(nrkTransformAffineu8_v2(src.data(), 8, 8, 8, centre, identity, patch.data(), 4, 4, patch.stride()), 0);
        for (uint32_t v = 0; v < 4; ++v) EXPECT_EQ(rowOf(patch, v), (Bytes(src.row(3 + v) + 3, src.row(3 + v) + 7)));
        // Corners at x = 8 (the image width) and at 7.5: the last column
        // stands in for column 8, which lies past the end of the block.
        for (float x : {7.0f, 6.5f}) {
            const float pos[2] = {x, 6.0f};
            Plane edge(4, 4, kPadded, 1);
            EXPECT_EQ(nrkTransformAffineu8_v2(src.data(), 8, 8, 8, pos, identity, edge.data(), 4, 4, edge.stride()), 0);
            // The bottom right sample is at column 7 + 1 = 8, or at 7.5, and row 7. With column 7
            // standing in for the missing one, both neighbours are equal and the blend is that
            // pixel, 147, whatever the fraction.
            EXPECT_EQ(edge.row(3)[3], src.row(7)[7]) << x;
        }
        // Moves the right corner to 8.01, past the width, and the patch is refused with 1 and
        // nothing written.
        const float beyond[2] = {7.01f, 6.0f};
        Plane untouched(4, 4, kPadded, 2);
        const Bytes before = payloadOf(untouched);
        EXPECT_EQ(nrkTransformAffineu8_v2(src.data(), 8, 8, 8, beyond, identity, untouched.data(), 4, 4,
                                          untouched.stride()),
                  1);
        EXPECT_EQ(payloadOf(untouched), before);
    });
}

// ---- SE2 Jacobian ---------------------------------------------------------------------------

namespace {

// Collects the four outputs of the Jacobian call: the 3x3 matrix row by row, the 3-vector, the
// error and the number of pixels that contributed.
struct Jacobian {
    float jtj[9], jte[3], error;
    uint32_t count;
};

Jacobian jacobian(const std::vector<uint8_t>& w, const std::vector<uint16_t>& border, const std::vector<uint8_t>& t,
                  const std::vector<int16_t>& dx, const std::vector<int16_t>& dy, uint32_t width, uint32_t height,
                  uint32_t stride)
{
    Jacobian j;
    // Values the function would not produce are stored first, so a test can tell an output set to
    // zero from one that was not written. The refused sizes are recognised by -7 and 12345
    // surviving.
    std::fill(std::begin(j.jtj), std::end(j.jtj), -7.0f);
    std::fill(std::begin(j.jte), std::end(j.jte), -7.0f);
    j.error = -7.0f;
    j.count = 12345;
    nrkJacobianSE2f32(w.data(), border.data(), t.data(), dx.data(), dy.data(), width, height, stride, j.jtj, j.jte,
                      &j.error, &j.count);
    return j;
}

// Two factors of 1/255, as products of two gradients or of a gradient and a difference are scaled
// twice; 65025 is 255 squared. The sum becomes a float first and is then multiplied by a float
// reciprocal, an order the exact comparisons depend on.
float scaled(double sum) { return static_cast<float>(sum) * (1.0f / 65025.0f); }

} // namespace

TEST(JacobianFixture, FourByFourVisitsTheInnerTwoByTwo)
{
    // Hand computation (cx = cy = 2, target and gradients 0):
    // (1,1): gx 20, gy 30, e 10, gθ -10; (2,1): gx -10, gy 40, e 20, gθ -10;
    // (1,2): gx 40, gy -10, e 30, gθ 10; (2,2): gx -30, gy -20, e 40, gθ 0.
    const std::vector<uint8_t> w = {0, 0, 0, 0, 0, 10, 20, 0, 0, 30, 40, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> t(16, 0);
    const std::vector<int16_t> zero(16, 0);
    // Full-width borders are given for the four rows, yet only four pixels are counted: the
    // outermost rows and columns are left out regardless, as the gradients need a neighbour on
    // each side.
    const std::vector<uint16_t> border = {0, 4, 0, 4, 0, 4, 0, 4};
    forEachBinding([&](Binding) {
        const Jacobian j = jacobian(w, border, t, zero, zero, 4, 4, 4);
        EXPECT_EQ(j.count, 4u);
        // Only the diagonal and the upper triangle carry sums; the three entries below are
        // expected to be 0, not mirrored. For instance gx squared sums to 400 + 100 + 1600 + 900 =
        // 3000, and gx times gy to 600 - 400 - 400 + 600 = 400.
        const float expected[9] = {scaled(3000), scaled(400), scaled(300), 0, scaled(3000), scaled(-800), 0, 0,
                                   scaled(300)};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(j.jtj[i], expected[i]) << i;
        // The vector vanishes by cancellation, not for lack of contributions: e times gx is 200 -
        // 200 + 1200 - 1200 = 0, and the other two sums cancel in the same way.
        for (float v : j.jte) EXPECT_EQ(v, 0.0f);
        // The error is the sum of absolute differences, 10 + 20 + 30 + 40 = 100, scaled once by
        // 1/255 instead of twice.
        EXPECT_EQ(j.error, 100.0f * (1.0f / 255.0f));
    });
}

TEST(JacobianFixture, OddSizesAndShortStridesWriteNothingAndNoInteriorGivesZeros)
{
    const std::vector<uint8_t> img(64, 5);
    const std::vector<int16_t> zero(64, 0);
    const std::vector<uint16_t> border(16, 4);
    forEachBinding([&](Binding) {
        // An odd width and an odd height in turn, with a stride that is long enough, so the size
        // is the only reason for refusal. The outputs keep their markers, so a caller cannot read
        // a result from them.
        for (auto size : {std::pair<uint32_t, uint32_t>{5, 4}, {4, 5}}) {
            const Jacobian j = jacobian(img, border, img, zero, zero, size.first, size.second, 8);
            EXPECT_EQ(j.count, 12345u);
            EXPECT_EQ(j.error, -7.0f);
            EXPECT_EQ(j.jtj[0], -7.0f);
        }
        // Height 0 and 2, width 0: no interior row or column.
        for (auto size : {std::pair<uint32_t, uint32_t>{4, 0}, {4, 2}, {0, 4}}) {
            const Jacobian j = jacobian(img, border, img, zero, zero, size.first, size.second, 8);
            EXPECT_EQ(j.count, 0u);
            EXPECT_EQ(j.error, 0.0f);
            for (float v : j.jtj) EXPECT_EQ(v, 0.0f);
        }
        // Rows closer than the width are refused by the entry.
        EXPECT_EQ(jacobian(img, border, img, zero, zero, 4, 4, 3).count, 12345u);
        // Borders wider than the image keep the columns inside it.
        const std::vector<uint16_t> wide = {0, 900, 0, 900, 0, 900, 0, 900};
        const Jacobian j = jacobian(img, wide, img, zero, zero, 4, 4, 8);
        // A right border of 900 is far beyond the four columns, and the count stays at the four
        // interior pixels, so the border is cut to the image before it is used.
        EXPECT_EQ(j.count, 4u);
    });
}

TEST(JacobianFixture, SumsPastThirtyTwoBitsStayExactOnVga)
{
    // Constant images (e = 10) with gradients gx = gy = 1000: gθ reaches
    // 560000 and a row's sum of gθ² passes 2^32 many times over.
    const uint32_t w = 640, h = 480;
    const std::vector<uint8_t> warped(w * h, 100), target(w * h, 90);
    const std::vector<int16_t> grad(w * h, 1000);
    std::vector<uint16_t> border(2 * h);
    // Only the right bounds are set; the left ones are 0 from the vector's initialisation. Each
    // row therefore offers its full width.
    for (uint32_t y = 0; y < h; ++y) border[2 * y + 1] = static_cast<uint16_t>(w);
    int64_t tt = 0, xt = 0;
    for (int64_t y = 1; y + 1 < h; ++y)
        for (int64_t x = 1; x + 1 < w; ++x) {
            // The angular gradient is (x - cx) gy - (y - cy) gx with the centre at half the width
            // and height. It is summed in 64-bit integers, which hold these totals exactly, so the
            // reference has no rounding of its own.
            const int64_t gt = (x - 320) * 1000 - (y - 240) * 1000;
            tt += gt * gt;
            xt += 1000 * gt;
        }
    // The interior is 638 x 478 = 304964 pixels. The sum of gx squared alone is then about
    // 3.05e11, beyond 32 bits.
    const int64_t n = int64_t{w - 2} * (h - 2);
    forEachBinding([&](Binding) {
        const Jacobian j = jacobian(warped, border, target, grad, grad, w, h, w);
        EXPECT_EQ(j.count, static_cast<uint32_t>(n));
        EXPECT_EQ(j.jtj[0], scaled(static_cast<double>(n * 1000000)));
        // The terms of xt cancel to exactly 0 over the interior, since x - 320 and y - 240 both
        // average -0.5 there. An error in a single pixel or row would leave a remainder.
        EXPECT_EQ(j.jtj[2], static_cast<float>(xt) * (1.0f / 65025.0f));
        // Converted to float straight from the integer rather than through scaled(), because this
        // total is about 1.6e16 and exceeds 2^53: passing through double could round twice.
        EXPECT_EQ(j.jtj[8], static_cast<float>(tt) * (1.0f / 65025.0f));
        EXPECT_EQ(j.jte[0], scaled(static_cast<double>(n * 10000)));
        EXPECT_EQ(j.error, static_cast<float>(n * 10) * (1.0f / 255.0f));
    });
}

// ---- Remaps ---------------------------------------------------------------------------------

namespace {

nrkStatus remap(const Plane& src, uint32_t sw, uint32_t sh, Plane& dst, const Maps& maps,
                nrkInterpolationType interpolation, nrkBorderType border, uint8_t value)
{
    // The destination size is taken from the maps, not from the plane, so a plane larger than the
    // maps keeps its remaining bytes. The map stride is in bytes, like the image strides.
    return nrkRemapu8_v2(src.data(), sw, sh, src.stride(), dst.data(), maps.w, maps.h, dst.stride(), maps.x.data(),
                         maps.y.data(), maps.stride, interpolation, border, value);
}

Maps pointMaps(const std::vector<std::pair<float, float>>& points)
{
    // One destination row with a column for each point, in the order given, so expected bytes can
    // be listed next to the points.
    Maps maps(static_cast<uint32_t>(points.size()), 1);
    for (size_t i = 0; i < points.size(); ++i) maps.set(static_cast<uint32_t>(i), 0, points[i].first, points[i].second);
    return maps;
}

} // namespace

TEST(RemapFixture, NearestNeighbourBoundsAndBilinearEdges)
{
    const Plane src = planeOf({{200, 20, 30}, {40, 50, 60}});
    const Maps nearest = pointMaps({{-0.5f, 0}, {-0.49f, 0}, {2.5f, 0}, {2.49f, 1}, {1, -0.5f}, {kNaN, 0}});
    const Maps bilinear = pointMaps({{-0.5f, 0}, {2, 0}, {2, 1}, {kNaN, 1}, {0.5f, kNaN}});
    forEachBinding([&](Binding) {
        Plane out(6, 1, kPadded, 1);
        EXPECT_EQ(remap(src, 3, 2, out, nearest, NN, CONST, 9), NORLAK_SUCCESS);
        // In order: -0.5 is outside, -0.49 rounds to column 0, 2.5 would be column 3 and is
        // outside, (2.49, 1) reads column 2 of row 1, a y of -0.5 is outside, and NaN is outside.
        // Six points also put two in the remainder after a group of four.
        EXPECT_EQ(rowOf(out, 0), (Bytes{9, 200, 9, 60, 9, 9}));
        Plane constant(5, 1, kPadded, 1), undefined(5, 1, kPadded, 1);
        EXPECT_EQ(remap(src, 3, 2, constant, bilinear, BL, CONST, 100), NORLAK_SUCCESS);
        EXPECT_EQ(remap(src, 3, 2, undefined, bilinear, BL, UNDEF, 100), NORLAK_SUCCESS);
        // (-0.5, 0) halves 200 with the border; (2, y) is the last column
        // with the padding at weight 0.
        EXPECT_EQ(rowOf(constant, 0), (Bytes{150, 30, 60, 100, 100}));
        // UNDEF behaves as a border of 0 in the blend: (-0.5, 0) gives half of 200, not 0, and the
        // two NaN points give 0.
        EXPECT_EQ(rowOf(undefined, 0), (Bytes{100, 30, 60, 0, 0}));
        // The first version leaves the border undefined.
        Plane first(5, 1, kPadded, 1);
        EXPECT_EQ(nrkRemapu8(src.data(), 3, 2, src.stride(), first.data(), 5, 1, first.stride(), bilinear.x.data(),
                             bilinear.y.data(), bilinear.stride, BL),
                  NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(first, 0), rowOf(undefined, 0));
        Plane area(5, 1, kPadded, 1);
        const Bytes before = payloadOf(area);
        // AREA is refused here, although the perspective warps take it as bilinear, and the
        // destination must be left alone.
        EXPECT_EQ(remap(src, 3, 2, area, bilinear, AREA, CONST, 1), NORLAK_EUNSUPPORTED);
        EXPECT_EQ(payloadOf(area), before);
    });
}

TEST(RemapFixture, TheKindsRoundAsTheirDefinitionsSay)
{
    // 0.49999997 + 0.5 is 0.99999997 exactly (1 in single precision): both
    // kinds pick pixel 0, in the vector groups and the tails alike.
    const Plane src = planeOf({{10, 20}, {30, 40}});
    const Maps tie = pointMaps({{0.49999997f, 0}});
    const Maps ties = pointMaps({{0.49999997f, 0}, {1.49999988f, 0}, {0.49999997f, 0.49999997f}, {0.5f, 0},
                                 {1.4999999f, 0.49999997f}, {0.49999997f, 1}});
    // A blend within rounding of a half, where the two formulas part (found
    // by a search over both).
    const Plane taps = planeOf({{152, 27}, {236, 112}});
    // Hexadecimal literals give the two coordinates bit for bit. They are about 0.339 and 0.248,
    // where the blend comes to almost exactly 130.5; a decimal rounding could move it clear of the
    // half and the two kinds would agree.
    const Maps blend = pointMaps({{0x1.5b74c6p-2f, 0x1.fbda8ep-3f}});
    const Plane rgba = planeOf({{0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}});
    forEachBinding([&](Binding b) {
        const bool neon = b == Binding::Neon;
        Plane one(1, 1, kPadded, 1);
        EXPECT_EQ(remap(src, 2, 2, one, tie, NN, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(one.row(0)[0], 10);
        Plane six(6, 1, kPadded, 1);
        EXPECT_EQ(remap(src, 2, 2, six, ties, NN, UNDEF, 0), NORLAK_SUCCESS);
        // The point 1.49999988 reads column 1, as does 0.5, while the values just below a half
        // stay on pixel 0. The last point has y = 1 and returns 30, row 1 of column 0.
        EXPECT_EQ(rowOf(six, 0), (Bytes{10, 20, 10, 20, 20, 30}));
        Plane px(4, 1, kPadded, 1);
        nrkRemapRGBA8888NNu8(rgba.data(), 2, 2, rgba.stride(), px.data(), 1, 1, px.stride(), tie.x.data(), tie.y.data(),
                             tie.stride);
        EXPECT_EQ(rowOf(px, 0), Bytes(4, 0));
        EXPECT_EQ(remap(taps, 2, 2, one, blend, BL, UNDEF, 0), NORLAK_SUCCESS);
        // The one place where the expectation depends on the binding. The value is within rounding
        // of 130.5, so the order of the float operations decides between 130 and 131; the binding
        // test above allows for this with its tolerance of one.
        EXPECT_EQ(one.row(0)[0], neon ? 130 : 131);
        // RGBA fast path: 1 × 0.49999997 rounds in single precision.
        nrkRemapRGBA8888BLu8(rgba.data(), 2, 2, rgba.stride(), px.data(), 1, 1, px.stride(), tie.x.data(),
                             tie.y.data(), tie.stride);
        EXPECT_EQ(rowOf(px, 0), Bytes(4, neon ? 1 : 0));
    });
}

TEST(RemapFixture, RgbaBilinearDropsMissingNeighboursWithoutRenormalising)
{
    const Plane rgba = planeOf({{200, 100, 50, 0, 10, 20, 30, 40}});
    const Maps maps = pointMaps({{-0.5f, 0}, {1, 0}, {kNaN, 0}, {0.5f, 0}});
    forEachBinding([&](Binding) {
        Plane out(16, 1, kPadded, 1);
        nrkRemapRGBA8888BLu8(rgba.data(), 2, 1, rgba.stride(), out.data(), 4, 1, out.stride(), maps.x.data(),
                             maps.y.data(), maps.stride);
        // At x = -0.5 the left neighbour is missing and pixel 0 has weight one half, so 200, 100,
        // 50 become 100, 50, 25 and are not scaled back up. The last point averages the two
        // pixels: (200 + 10) / 2 = 105. The source has one row, so the lower neighbours are
        // missing too, with weight 0.
        EXPECT_EQ(rowOf(out, 0), (Bytes{100, 50, 25, 0, 10, 20, 30, 40, 0, 0, 0, 0, 105, 60, 40, 20}));
        Plane nearest(16, 1, kPadded, 1);
        nrkRemapRGBA8888NNu8(rgba.data(), 2, 1, rgba.stride(), nearest.data(), 4, 1, nearest.stride(), maps.x.data(),
                             maps.y.data(), maps.stride);
        // Nearest takes the same four points: -0.5 is outside and gives zeros, and 0.5 rounds up
        // to pixel 1.
        EXPECT_EQ(rowOf(nearest, 0), (Bytes{0, 0, 0, 0, 10, 20, 30, 40, 0, 0, 0, 0, 10, 20, 30, 40}));
    });
}

TEST(RemapFixture, ZeroSizes)
{
    const Plane src(4, 4, kPadded, 2, Plane::kSource);
    const Maps maps = pointMaps({{1, 1}, {2, 2}, {0, 0}});
    forEachBinding([&](Binding) {
        for (nrkInterpolationType interpolation : {NN, BL}) {
            // No source pixel: every destination pixel is outside.
            Plane out(3, 1, kPadded, 1);
            EXPECT_EQ(remap(src, 0, 4, out, maps, interpolation, CONST, 77), NORLAK_SUCCESS);
            EXPECT_EQ(rowOf(out, 0), Bytes(3, 77));
            // The same plane is reused after being filled with 77, so the zeros expected next show
            // that this call wrote to it.
            EXPECT_EQ(remap(src, 4, 0, out, maps, interpolation, UNDEF, 77), NORLAK_SUCCESS);
            EXPECT_EQ(rowOf(out, 0), Bytes(3, 0));
            // No destination pixel: nothing written.
            Plane none(3, 1, kPadded, 1);
            const Bytes before = payloadOf(none);
            // Width 0 is tried on the second version and height 0 on the first. Both are successes
            // with nothing to do, not errors.
            EXPECT_EQ(nrkRemapu8_v2(src.data(), 4, 4, src.stride(), none.data(), 0, 1, none.stride(), maps.x.data(),
                                    maps.y.data(), maps.stride, interpolation, CONST, 1),
                      NORLAK_SUCCESS);
            EXPECT_EQ(nrkRemapu8(src.data(), 4, 4, src.stride(), none.data(), 3, 0, none.stride(), maps.x.data(),
                                 maps.y.data(), maps.stride, interpolation),
                      NORLAK_SUCCESS);
            EXPECT_EQ(payloadOf(none), before);
        }
        // Points within half a pixel before column and row 0 round to pixel
        // 0, which an image of no columns or no rows does not have.
        const Maps nearZero = pointMaps({{-0.25f, -0.25f}, {-0.25f, 0.0f}, {0.0f, -0.25f}});
        Plane out(3, 1, kPadded, 1);
        EXPECT_EQ(remap(src, 0, 4, out, nearZero, NN, CONST, 77), NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(out, 0), Bytes(3, 77));
        EXPECT_EQ(remap(src, 4, 0, out, nearZero, NN, CONST, 78), NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(out, 0), Bytes(3, 78));
        // Gives a source of 0 x 1 and then of 1 x 0, so each missing dimension is tested with the
        // other one present.
        for (uint32_t w : {0u, 1u}) {
            Plane rgba(12, 1, kPadded, 1);
            nrkRemapRGBA8888NNu8(src.data(), w, 1 - w, 16, rgba.data(), 3, 1, rgba.stride(), nearZero.x.data(),
                                 nearZero.y.data(), nearZero.stride);
            EXPECT_EQ(rowOf(rgba, 0), Bytes(12, 0));
        }
        // The two functions share a signature, so both go through the same calls by pointer. The
        // first call has neither columns nor rows in the source and must clear the twelve bytes.
        for (auto rgbaRemap : {nrkRemapRGBA8888NNu8, nrkRemapRGBA8888BLu8}) {
            Plane rgba(12, 1, kPadded, 1);
            rgbaRemap(src.data(), 0, 0, 16, rgba.data(), 3, 1, rgba.stride(), maps.x.data(), maps.y.data(), maps.stride);
            EXPECT_EQ(rowOf(rgba, 0), Bytes(12, 0));
            const Bytes before = payloadOf(rgba);
            rgbaRemap(src.data(), 1, 4, 16, rgba.data(), 0, 1, rgba.stride(), maps.x.data(), maps.y.data(), maps.stride);
            // Billions of rows of no pixels are not walked.
            rgbaRemap(src.data(), 1, 4, 16, rgba.data(), 0, 0xFFFFFFFFu, 0x7FFFFFFFu, maps.x.data(), maps.y.data(),
                      0x7FFFFFFFu);
            EXPECT_EQ(payloadOf(rgba), before);
        }
    });
}

// No rows of the widest destination the strides allow: nothing is taken,
// written or logged (the NEON tables are sized by the width, gigabytes here).
TEST(RemapFixture, NoRowsTakeNoTablesHoweverWide)
{
    const Plane src(16, 4, kPadded, 2, Plane::kSource);
    const Maps maps = pointMaps({{1, 1}});
    // The width is the largest whose four bytes a column still fit a 32-bit stride: 4 * 0x3FFFFFFF
    // = 0xFFFFFFFC. One more would wrap to 0.
    const uint32_t wide = 0x3FFFFFFFu, stride = 4 * wide; // mapStride >= 4 dstWidth
    forEachBinding([&](Binding b) {
        Plane none(4, 1, kPadded, 1);
        const Bytes before = payloadOf(none);
        // Log and scratch memory are both watched, because the status alone does not show a
        // request that was made and refused or a message that was written.
        LogCapture log;
        ScratchFault probe(0, ScratchFault::kAll); // a regression is refused, not handed gigabytes
        for (nrkInterpolationType interpolation : {NN, BL})
            EXPECT_EQ(nrkRemapu8_v2(src.data(), 4, 4, src.stride(), none.data(), wide, 0, wide, maps.x.data(),
                                    maps.y.data(), stride, interpolation, CONST, 1),
                      NORLAK_SUCCESS);
        for (auto rgbaRemap : {nrkRemapRGBA8888NNu8, nrkRemapRGBA8888BLu8})
            rgbaRemap(src.data(), 4, 4, src.stride(), none.data(), wide, 0, stride, maps.x.data(), maps.y.data(),
                      stride);
        EXPECT_EQ(probe.requests(), 0) << nameOf(b);
        EXPECT_TRUE(log.records().empty()) << nameOf(b);
        EXPECT_EQ(payloadOf(none), before) << nameOf(b);
        EXPECT_EQ(none.guardReport(), "") << nameOf(b);
    });
}

// ---- Look-up and depth conversion -----------------------------------------------------------

TEST(DepthFixture, StatedValues)
{
    const Plane src = planeOf({{0, 1, 100, 200, 255}});
    std::vector<int16_t> narrowIn = {-300, 1000, -1, 32767, -32768, 511};
    forEachBinding([&](Binding) {
        int16_t wide[5];
        EXPECT_EQ(nrkConvertDepthu8s16(src.data(), 5, 1, 0, 8, wide, 0), NORLAK_SUCCESS);
        // With shift 8, 100 becomes 25600, while 200 and 255 would be 51200 and 65280 and are held
        // at 32767. With shift 7 the largest result is 32640 and nothing saturates.
        EXPECT_EQ(std::vector<int16_t>(wide, wide + 5), (std::vector<int16_t>{0, 256, 25600, 32767, 32767}));
        EXPECT_EQ(nrkConvertDepthu8s16(src.data(), 5, 1, 0, 7, wide, 0), NORLAK_SUCCESS);
        EXPECT_EQ(std::vector<int16_t>(wide, wide + 5), (std::vector<int16_t>{0, 128, 12800, 25600, 32640}));
        uint8_t out[6];
        EXPECT_EQ(nrkConvertDepths16u8(narrowIn.data(), 6, 1, 0, 1, NORLAK_CONVERT_POLICY_WRAP, out, 0), NORLAK_SUCCESS);
        // The shift comes first and keeps the sign, then the low byte is taken: -300 >> 1 = -150
        // gives 106, 1000 >> 1 = 500 gives 244, and -32768 >> 1 = -16384 gives 0.
        EXPECT_EQ(Bytes(out, out + 6), (Bytes{106, 244, 255, 255, 0, 255}));
        EXPECT_EQ(nrkConvertDepths16u8(narrowIn.data(), 6, 1, 0, 1, NORLAK_CONVERT_POLICY_SATURATE, out, 0),
                  NORLAK_SUCCESS);
        // Same shifted values, now limited to 0 to 255: negatives become 0 and 500 becomes 255.
        // The last input, 511 >> 1 = 255, is exactly at the limit and comes out the same under
        // both policies.
        EXPECT_EQ(Bytes(out, out + 6), (Bytes{0, 255, 0, 255, 0, 255}));
        const Bytes before(out, out + 6);
        // The value 2 is neither wrap nor saturate. It is refused before any output, and the bytes
        // of the previous call serve as the content that must survive.
        EXPECT_EQ(nrkConvertDepths16u8(narrowIn.data(), 6, 1, 0, 1, static_cast<nrkConvertPolicy>(2), out, 0),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(Bytes(out, out + 6), before);
    });
}

TEST(DepthFixture, SixteenBitRowsAtOddStrides)
{
    // Rows 2·width + 1 bytes apart: the 16-bit rows lie at odd addresses.
    std::vector<uint8_t> wideBytes(2 * (2 * 19 + 1) + 2);
    const Plane src = image(19, 2, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 9 + y); });
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkConvertDepthu8s16(src.data(), 19, 2, src.stride(), 3,
                                       reinterpret_cast<int16_t*>(wideBytes.data() + 1), 2 * 19 + 1),
                  NORLAK_SUCCESS);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 19; ++x) {
                int16_t v;
                // Read through memcpy because the address need not be a multiple of two, and
                // loading an int16_t through a pointer there would be undefined in the test
                // itself.
                std::memcpy(&v, wideBytes.data() + 1 + y * 39 + 2 * x, 2);
                EXPECT_EQ(v, src.row(y)[x] << 3);
            }
        uint8_t back[2 * 19];
        EXPECT_EQ(nrkConvertDepths16u8(reinterpret_cast<const int16_t*>(wideBytes.data() + 1), 19, 2, 39, 3,
                                       NORLAK_CONVERT_POLICY_SATURATE, back, 19),
                  NORLAK_SUCCESS);
        // Shifting left by 3 and back by 3 restores each byte, since the largest value, 163 << 3 =
        // 1304, is far from the 16-bit limit.
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 19; ++x) EXPECT_EQ(back[y * 19 + x], src.row(y)[x]);
    });
}

// ---- Refused scratch memory -----------------------------------------------------------------

namespace {

// A pattern no call here writes whole, so that "untouched" means something
// after a previous call has filled the plane.
void scribble(Plane& p)
{
    // The values depend on both x and y, so a row or block filled with one value, as a border fill
    // would leave, differs from it.
    for (size_t y = 0; y < p.rows(); ++y)
        for (size_t x = 0; x < p.rowBytes(); ++x) p.row(y)[x] = static_cast<uint8_t>(0xA7 + 7 * x + 13 * y);
}

// Runs call once to count its scratch requests, then once refusing each of
// them; check(result of the refused call, refused index) judges the outcome,
// and every obtained block must be back.
void refuseEach(const std::string& what, const std::function<int()>& call,
                const std::function<void(int result, int refused)>& check)
{
    // The first run counts only: with nothing refused, the number of requests tells how many
    // refusals there are to try, and it is valid for the later runs only if call does the same
    // work each time.
    int requests;
    {
        ScratchFault probe;
        call();
        requests = probe.requests();
        EXPECT_EQ(probe.outstanding(), 0) << what;
    }
    // Without this the loop below could run zero times and the test would pass having refused
    // nothing. It also means that refuseEach is not for calls that take no scratch memory.
    EXPECT_GT(requests, 0) << what;
    for (int i = 0; i < requests; ++i) {
        // A new object for each index limits the refusal to one call. The balance is checked
        // before the result: requests granted ahead of the refused one must have been given back
        // on the way out.
        ScratchFault fault(i);
        const int result = call();
        EXPECT_EQ(fault.outstanding(), 0) << what << ", refusing request " << i;
        check(result, i);
    }
}

} // namespace

TEST(WarpRefusal, PaddedCopiesEndWithNoResourcesAndTheDestinationUntouched)
{
    const Plane src(10, 6, kPadded, 2, Plane::kSource), rgb(30, 6, kPadded, 3, Plane::kSource);
    const Mat9 m{{0.9f, 0.1f, 0.5f, -0.1f, 0.9f, 0.3f, 0, 0, 1}};
    forEachBinding([&](Binding b) {
        Plane out(12, 5, kPadded, 1), out3(36, 5, kPadded, 1);
        // Filled inside the call lambda and read inside the check lambda. The call runs several
        // times, and each run renews both the pattern and its copy, so the check always compares
        // with the state just before the refused call.
        Bytes before, before3;
        const std::string kind = nameOf(b);
        // Only the two borders that need a padded copy are used; refuseEach requires at least one
        // request.
        for (nrkBorderType border : {CONST, REPL}) {
            refuseEach(kind + " v4",
                       [&] {
                           scribble(out);
                           before = payloadOf(out);
                           return static_cast<int>(warp4(src, 10, 6, out, 12, 5, m, BL, border, 4));
                       },
                       [&](int r, int) {
                           // A refused request ends in NORLAK_ENORES, and no pixel may have been
                           // written by then, so the memory must be obtained before the first
                           // output. The clipped warp is held to a different rule below.
                           EXPECT_EQ(r, NORLAK_ENORES);
                           EXPECT_EQ(payloadOf(out), before);
                       });
            refuseEach(kind + " v5",
                       [&] {
                           scribble(out3);
                           before3 = payloadOf(out3);
                           return static_cast<int>(warp5(rgb, 10, 6, 3, out3, 12, 5, m, BL, border, 4));
                       },
                       [&](int r, int) {
                           EXPECT_EQ(r, NORLAK_ENORES);
                           EXPECT_EQ(payloadOf(out3), before3);
                       });
        }
    });
}

TEST(WarpRefusal, ClippedNeonTablesRefusedHandTheCallToThePortableWarp)
{
    const Plane src(20, 12, kPadded, 5, Plane::kSource);
    const Mat6 m{{0.9f, -0.3f, 3.7f, 0.35f, 0.95f, -2.2f}};
    for (nrkInterpolationType interpolation : {NN, BL})
        for (bool withPairs : {true, false}) {
            // The reference comes from the C binding without any refusal. Its seed differs from
            // that of the NEON output, so equal planes have to come from the warp.
            Plane expected(17, 9, kPadded, 1);
            uint32_t expectedPairs[18];
            bind(Binding::C);
            EXPECT_EQ(clipped(src, 20, 12, m, expected, 17, 9, expectedPairs, interpolation, CONST, 3), NORLAK_SUCCESS);
            bind(Binding::Neon);
            Plane out(17, 9, kPadded, 2);
            uint32_t pairs[18];
            refuseEach("clipped", [&] {
                scribble(out);
                // The pairs are reset in each run; otherwise correct values left by an earlier run
                // would hide a refused call that forgot to write them.
                std::memset(pairs, 0xEE, sizeof pairs);
                return static_cast<int>(clipped(src, 20, 12, m, out, 17, 9, withPairs ? pairs : nullptr, interpolation,
                                                CONST, 3));
            },
                       [&](int r, int) {
                           // Here a refusal is not an error: the call must still succeed with the
                           // pixels and spans of the portable warp, whichever of its requests was
                           // turned down.
                           EXPECT_EQ(r, NORLAK_SUCCESS);
                           EXPECT_EQ(firstDifference(out, expected), "");
                           if (withPairs) {
                               EXPECT_EQ(0, std::memcmp(pairs, expectedPairs, sizeof pairs));
                           }
                       });
            // Leaves the C binding selected, so the forced NEON binding does not carry over to
            // whatever runs next.
            bind(Binding::C);
        }
}

TEST(RemapRefusal, TablesAndPaddedCopiesRefused)
{
    const Plane src(9, 7, kPadded, 2, Plane::kSource), rgba(36, 7, kPadded, 3, Plane::kSource);
    // The map is 11 wide, so it has whole groups and a remainder, and its values come from a fixed
    // seed, NaN and far-away points included where the draw gives them.
    const Maps maps = randomMaps(11, 4, 9, 7, 3);
    forEachBinding([&](Binding b) {
        const std::string kind = nameOf(b);
        Plane out(11, 4, kPadded, 1), out4(44, 4, kPadded, 1);
        Bytes before, before4;
        for (nrkInterpolationType interpolation : {NN, BL}) {
            if (b == Binding::C && interpolation == NN) continue; // the portable nearest neighbour takes no scratch
            refuseEach(kind + " remap",
                       [&] {
                           scribble(out);
                           before = payloadOf(out);
                           return static_cast<int>(remap(src, 9, 7, out, maps, interpolation, CONST, 8));
                       },
                       [&](int r, int) {
                           EXPECT_EQ(r, NORLAK_ENORES);
                           EXPECT_EQ(payloadOf(out), before);
                       });
        }
        // The RGBA case is limited to NEON because refuseEach insists on at least one scratch
        // request, and this block is about the tables that kind takes.
        if (b == Binding::Neon)
            for (bool nearest : {true, false})
                refuseEach(kind + " RGBA", [&] {
                    scribble(out4);
                    before4 = payloadOf(out4);
                    (nearest ? nrkRemapRGBA8888NNu8 : nrkRemapRGBA8888BLu8)(rgba.data(), 9, 7, rgba.stride(),
                                                                             out4.data(), 11, 4, out4.stride(),
                                                                             maps.x.data(), maps.y.data(), maps.stride);
                    // The RGBA remaps return nothing, so a constant stands in for the result and
                    // the check looks at the destination alone: a refusal can only be seen there
                    // as old content.
                    return 0;
                },
                           [&](int, int) { EXPECT_EQ(payloadOf(out4), before4); });
    });
}

// ---- The floor conversion of the NEON layer -------------------------------------------------

TEST(NeonExact, FloorConversionSaturatesAndZeroesNaN)
{
    // The edges of the conversion: NaN, values beyond both ends of the range, negative fractions
    // that must go down and not towards zero, -0, the smallest subnormal (-1e-45f) and 2147483520,
    // the largest float below 2^31.
    const float in[8] = {kNaN, 3e9f, -3e9f, -2.5f, -0.0f, 2.5f, -1e-45f, 2147483520.0f};
    for (int half = 0; half < 2; ++half) {
        int32_t out[4];
        // The scalar function is held to the instruction itself, four values at a time, so code
        // that uses the scalar form in a remainder agrees with the vector part.
        vst1q_s32(out, vcvtmq_s32_f32(vld1q_f32(in + 4 * half)));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], nrk::cvtFloorF32ToS32(in[4 * half + k])) << in[4 * half + k];
    }
    EXPECT_EQ(nrk::cvtFloorF32ToS32(kNaN), 0);
    EXPECT_EQ(nrk::cvtFloorF32ToS32(3e9f), INT32_MAX);
    EXPECT_EQ(nrk::cvtFloorF32ToS32(-3e9f), INT32_MIN);
    EXPECT_EQ(nrk::cvtFloorF32ToS32(-2.5f), -3);
    // The floor of a tiny negative number is -1. It would be 0 if subnormal inputs were flushed to
    // zero first.
    EXPECT_EQ(nrk::cvtFloorF32ToS32(-1e-45f), -1);
    EXPECT_EQ(nrk::cvtFloorF32ToS32(2.5f), 2);
}

// ---- OpenCV as a peer ---------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

cv::Mat matOf(const Plane& p, uint32_t width, int type)
{
    // The matrix is a view of the plane's memory, not a copy, so the plane must outlive it. The
    // const_cast is needed because cv::Mat has no read-only form; the tests only use these views
    // as inputs.
    return cv::Mat(static_cast<int>(p.rows()), static_cast<int>(width), type, const_cast<uint8_t*>(p.data()), p.stride());
}

// Largest and smallest of peer - ours over the pixels that keep is true for.
std::pair<int, int> differenceRange(const cv::Mat& peer, const Plane& ours, const std::function<bool(int, int)>& keep)
{
    // The start values are reversed, so if keep accepts no pixel the result is 255 and -255. Tests
    // that expect zeros on both sides then fail, but a plain tolerance check on each end would
    // pass.
    int lo = 255, hi = -255;
    for (int y = 0; y < peer.rows; ++y)
        for (int x = 0; x < peer.cols * peer.channels(); ++x) {
            // x runs over bytes, so it is divided by the channel count before asking keep, which
            // thinks in pixels.
            if (!keep(x / peer.channels(), y)) continue;
            const int d = peer.at<uint8_t>(y, x) - ours.row(y)[x];
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    return {lo, hi};
}

} // namespace

TEST(WarpOpenCV, PerspectiveAgreesWithinOpenCVsQuantisation)
{
    cv::setNumThreads(1);
    const uint32_t sw = 97, sh = 61, dw = 83, dh = 57;
    const Plane src = image(sw, sh, smooth);
    const Mat9 m{{0.93f, -0.27f, 12.5f, 0.24f, 0.91f, -6.25f, 0.0011f, -0.0007f, 1.03f}};
    // Wraps the same nine floats for OpenCV. WARP_INVERSE_MAP below is needed because the matrix
    // already goes from destination to source; without it OpenCV would invert it first.
    const cv::Mat M(3, 3, CV_32F, const_cast<float*>(m.m));
    forEachBinding([&](Binding) {
        Plane ours(dw, dh, kPadded, 1);
        EXPECT_EQ(warp4(src, sw, sh, ours, dw, dh, m, BL, CONST, 128), NORLAK_SUCCESS);
        cv::Mat peer;
        cv::warpPerspective(matOf(src, sw, CV_8U), peer, M, cv::Size(dw, dh), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_CONSTANT, cv::Scalar(128));
        const auto [lo, hi] = differenceRange(peer, ours, [](int, int) { return true; });
        // The band is lopsided because our blend is truncated and OpenCV's is rounded: its value
        // tends to be the higher one, by up to one level, before position quantisation adds its
        // share.
        EXPECT_GE(lo, -1);
        EXPECT_LE(hi, 2);

        // Nearest neighbour: equal except where the point is within
        // rounding of a half (OpenCV rounds halves to even, in double).
        Plane nearest(dw, dh, kPadded, 1);
        EXPECT_EQ(warp4(src, sw, sh, nearest, dw, dh, m, NN, CONST, 128), NORLAK_SUCCESS);
        cv::warpPerspective(matOf(src, sw, CV_8U), peer, M, cv::Size(dw, dh), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                            cv::BORDER_CONSTANT, cv::Scalar(128));
        // Leaves out pixels where either source coordinate is within 0.002 of a half, since the
        // two libraries may break such ties differently. W stays positive over this destination,
        // so the division is harmless.
        auto awayFromTies = [&](int x, int y) {
            const double W = m.m[6] * x + m.m[7] * y + m.m[8];
            for (int k : {0, 3}) {
                const double s = (m.m[k] * x + m.m[k + 1] * y + m.m[k + 2]) / W;
                if (std::fabs(s - std::floor(s) - 0.5) < 2e-3) return false;
            }
            return true;
        };
        const auto [nlo, nhi] = differenceRange(peer, nearest, awayFromTies);
        EXPECT_EQ(nlo, 0);
        EXPECT_EQ(nhi, 0);
    });
}

// Under REPLICATE OpenCV clamps each tap to the image, which is bilinear at
// the clamped point: the destination is twice the source and the matrix
// sends its corners well past every side, so most points lie outside, many
// in both directions.
TEST(WarpOpenCV, PerspectiveReplicateAgreesOutsideTheSourceToo)
{
    cv::setNumThreads(1);
    const uint32_t sw = 29, sh = 23, dw = 58, dh = 47;
    const Mat9 m{{0.83f, -0.21f, -9.5f, 0.19f, 0.77f, -11.25f, 0.0021f, -0.0013f, 0.97f}};
    const cv::Mat M(3, 3, CV_32F, const_cast<float*>(m.m));
    for (uint32_t cn : {1u, 3u}) {
        // Each channel is the same wave moved by five columns, so the channels differ by more than
        // the tolerance in many places and an exchange of channels would show.
        const Plane src = image(sw * cn, sh, [cn](uint32_t x, uint32_t y) { return smooth(x / cn + 5 * (x % cn), y); });
        cv::Mat peer;
        // The peer image does not depend on our binding, so it is made once for each channel count
        // and compared with both.
        cv::warpPerspective(matOf(src, sw, CV_8UC(static_cast<int>(cn))), peer, M, cv::Size(dw, dh),
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
        forEachBinding([&](Binding) {
            Plane ours(dw * cn, dh, kPadded, 1);
            EXPECT_EQ(warp5(src, sw, sh, cn, ours, dw, dh, m, BL, REPL, 0), NORLAK_SUCCESS);
            const auto [lo, hi] = differenceRange(peer, ours, [](int, int) { return true; });
            EXPECT_GE(lo, -1) << cn;
            EXPECT_LE(hi, 2) << cn;
            if (cn == 1) {
                Plane v4(dw, dh, kPadded, 2);
                EXPECT_EQ(warp4(src, sw, sh, v4, dw, dh, m, BL, REPL, 0), NORLAK_SUCCESS);
                // For one channel the two versions are required to agree with each other exactly,
                // a stricter demand than the tolerance against OpenCV.
                EXPECT_EQ(payloadOf(v4), payloadOf(ours));
            }
        });
    }
}

// Identity, whole-pixel shifts and crops (every fraction 0) give OpenCV's
// bits at every size, the last column and row included: CONSTANT against
// its constant border (the versions without a border argument and UNDEFINED
// against 0), REPLICATE against its replicated border, and the channel
// version under UNDEFINED writes exactly the pixels whose point lies on the
// image, leaving the rest as they were.
TEST(WarpOpenCV, WholePixelShiftsAndCropsGiveOpenCVsBitsAtEverySize)
{
    cv::setNumThreads(1);
    struct Shift {
        const char* name;
        int dx, dy, dw, dh; // source point (x + dx, y + dy); destination size added to the source's
    };
    // Positive offsets read further right or down, so the picture moves left or up; the names
    // describe how it moves. The last three also change the destination size.
    const Shift shifts[] = {{"identity", 0, 0, 0, 0},     {"left", 1, 0, 0, 0},       {"right", -1, 0, 0, 0},
                            {"up", 0, 1, 0, 0},           {"down", 0, -1, 0, 0},      {"diagonal", 3, -2, 0, 0},
                            {"larger", -2, -1, 5, 3},     {"crop bottom right", 1, 1, -1, -1},
                            {"crop top left", 0, 0, -1, -1}};
    const struct {
        uint32_t w, h;
    } sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {13, 9}, {37, 23}};
    for (const auto& size : sizes)
        for (const Shift& sh : shifts) {
            const uint32_t w = size.w, h = size.h;
            const int dwi = static_cast<int>(w) + sh.dw, dhi = static_cast<int>(h) + sh.dh;
            // Cropping a one-pixel dimension would leave a destination without pixels, which
            // OpenCV does not accept as an output size.
            if (dwi < 1 || dhi < 1) continue;
            const uint32_t dw = static_cast<uint32_t>(dwi), dh = static_cast<uint32_t>(dhi);
            SCOPED_TRACE(std::string(sh.name) + " of " + std::to_string(w) + "x" + std::to_string(h));
            const Mat9 m{{1, 0, float(sh.dx), 0, 1, float(sh.dy), 0, 0, 1}};
            const cv::Mat M(3, 3, CV_32F, const_cast<float*>(m.m));
            // Tells whether the source point of a destination pixel is an actual pixel. All shifts
            // are whole, so no point lies between pixels and this integer test is exact.
            auto onImage = [&](int x, int y) {
                return x + sh.dx >= 0 && x + sh.dx < int(w) && y + sh.dy >= 0 && y + sh.dy < int(h);
            };
            for (uint32_t cn : {1u, 3u}) {
                // The same pixels are stored twice, with and without padding, because some entry
                // points take no stride. Coordinates are stretched by 3 and 5 to make neighbours
                // differ clearly, as equality is demanded here.
                const Plane src = image(w * cn, h, [](uint32_t x, uint32_t y) { return smooth(3 * x, 5 * y); });
                const Plane packed = image(w * cn, h, [](uint32_t x, uint32_t y) { return smooth(3 * x, 5 * y); },
                                           kPacked);
                auto peer = [&](int border, uint8_t value) {
                    cv::Mat out;
                    cv::warpPerspective(matOf(src, w, CV_8UC(int(cn))), out, M, cv::Size(int(dw), int(dh)),
                                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, border, cv::Scalar::all(value));
                    return out;
                };
                // Zero stands for both the versions without a border argument and UNDEF, and is
                // also the reference for the on-image pixels of the channel version.
                const cv::Mat zero = peer(cv::BORDER_CONSTANT, 0), constant = peer(cv::BORDER_CONSTANT, 77),
                              replicate = peer(cv::BORDER_REPLICATE, 0);
                auto expectEqual = [&](const cv::Mat& want, const Plane& got, const Bytes* untouched) {
                    for (uint32_t y = 0; y < dh; ++y)
                        for (uint32_t x = 0; x < dw * cn; ++x) {
                            // With untouched given, a pixel off the image must keep its old byte;
                            // otherwise OpenCV's value applies everywhere. The byte index is
                            // divided by cn to get the column.
                            const bool leftAlone = untouched && !onImage(int(x / cn), int(y));
                            const int e = leftAlone ? (*untouched)[size_t{y} * dw * cn + x] : want.at<uint8_t>(int(y), int(x));
                            ASSERT_EQ(got.row(y)[x], e) << "byte " << x << ", row " << y << ", cn " << cn;
                        }
                };
                forEachBinding([&](Binding) {
                    Mat9 mm = m;
                    Plane v5z(dw * cn, dh, kPadded, 1), v5c(dw * cn, dh, kMisaligned, 2), v5r(dw * cn, dh, kPadded, 3);
                    // Taken before the UNDEF call, whose outside pixels are compared with this
                    // copy.
                    const Bytes before = payloadOf(v5z);
                    EXPECT_EQ(warp5(src, w, h, cn, v5z, dw, dh, m, BL, UNDEF, 0), NORLAK_SUCCESS);
                    EXPECT_EQ(warp5(src, w, h, cn, v5c, dw, dh, m, BL, CONST, 77), NORLAK_SUCCESS);
                    EXPECT_EQ(warp5(src, w, h, cn, v5r, dw, dh, m, BL, REPL, 0), NORLAK_SUCCESS);
                    expectEqual(zero, v5z, &before);
                    expectEqual(constant, v5c, nullptr);
                    expectEqual(replicate, v5r, nullptr);
                    if (cn == 1) {
                        Plane v1(dw, dh, kPacked, 4), v4z(dw, dh, kPadded, 5), v4c(dw, dh, kPadded, 6),
                            v4r(dw, dh, kMisaligned, 7), p1(dw, dh, kPadded, 8), p2(dw, dh, kPacked, 9);
                        nrkWarpPerspectiveu8(packed.data(), w, h, v1.data(), dw, dh, mm.m);
                        EXPECT_EQ(warp4(src, w, h, v4z, dw, dh, m, BL, UNDEF, 0), NORLAK_SUCCESS);
                        EXPECT_EQ(warp4(src, w, h, v4c, dw, dh, m, BL, CONST, 77), NORLAK_SUCCESS);
                        EXPECT_EQ(warp4(src, w, h, v4r, dw, dh, m, BL, REPL, 0), NORLAK_SUCCESS);
                        // Both planes hold the same picture, one padded and one packed, so one
                        // reference serves both outputs while each is read with its own stride.
                        EXPECT_EQ(nrk2PlaneWarpPerspectiveu8(src.data(), packed.data(), w, h, src.stride(),
                                                             packed.stride(), p1.data(), p2.data(), dw, dh,
                                                             p1.stride(), p2.stride(), mm.m),
                                  NORLAK_SUCCESS);
                        for (const Plane* p : {&v1, &v4z, &p1, &p2}) expectEqual(zero, *p, nullptr);
                        expectEqual(constant, v4c, nullptr);
                        expectEqual(replicate, v4r, nullptr);
                    } else {
                        Plane c1(3 * dw, dh, kPacked, 4), c2(3 * dw, dh, kPadded, 5);
                        nrk3ChannelWarpPerspectiveu8(packed.data(), w, h, c1.data(), dw, dh, mm.m);
                        nrk3ChannelWarpPerspectiveu8_v2(src.data(), w, h, src.stride(), c2.data(), dw, dh,
                                                        c2.stride(), mm.m);
                        expectEqual(zero, c1, nullptr);
                        expectEqual(zero, c2, nullptr);
                    }
                });
            }
        }
}

TEST(WarpOpenCV, ClippedBilinearAndBicubicAgreeWithinTheirSpans)
{
    cv::setNumThreads(1);
    const uint32_t sw = 90, sh = 70, dw = 101, dh = 66;
    const Plane src = image(sw, sh, smooth);
    const Plane rgb = image(3 * sw, sh, [](uint32_t x, uint32_t y) { return smooth(x / 3 + 5 * (x % 3), y); });
    Mat6 m{{0.87f, -0.41f, 20.3f, 0.38f, 0.83f, -11.6f}};
    const cv::Mat M(2, 3, CV_32F, m.m);
    forEachBinding([&](Binding) {
        Plane ours(dw, dh, kPadded, 1);
        std::vector<uint32_t> pairs(2 * dh);
        EXPECT_EQ(clipped(src, sw, sh, m, ours, dw, dh, pairs.data(), BL, UNDEF, 0), NORLAK_SUCCESS);
        // The span array is captured by reference, so the predicate follows whichever warp filled
        // it last. The bicubic call below refills it before its own comparison.
        auto inSpan = [&](int x, int y) { return x >= int(pairs[2 * y]) && x < int(pairs[2 * y + 1]); };
        cv::Mat peer;
        cv::warpAffine(matOf(src, sw, CV_8U), peer, M, cv::Size(dw, dh), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT, cv::Scalar(0));
        const auto [lo, hi] = differenceRange(peer, ours, inSpan);
        // Symmetric, unlike the perspective test: the clipped warp rounds to nearest, so neither
        // side is systematically higher.
        EXPECT_GE(lo, -1);
        EXPECT_LE(hi, 1);

        Plane cubic(3 * dw, dh, kPadded, 1);
        nrk3ChannelTransformAffineClippedBCu8(rgb.data(), sw, sh, rgb.stride(), m.m, cubic.data(), dw, dh,
                                              cubic.stride(), pairs.data());
        // REPLICATE only affects pixels whose 4x4 kernel crosses the border, and the comparison is
        // limited to the span. The allowance is 2 because OpenCV also quantises the cubic weights.
        cv::warpAffine(matOf(rgb, sw, CV_8UC3), peer, M, cv::Size(dw, dh), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REPLICATE);
        const auto [clo, chi] = differenceRange(peer, cubic, inSpan);
        EXPECT_GE(clo, -2);
        EXPECT_LE(chi, 2);
    });
}

TEST(RemapOpenCV, RemapLookupAndWideningAgree)
{
    cv::setNumThreads(1);
    const uint32_t sw = 64, sh = 48, dw = 71, dh = 39;
    const Plane src = image(sw, sh, smooth);
    // No padding, since both the cv::Mat views below and the index y * dw + x in awayFromTies take
    // the rows as directly following one another.
    Maps maps(dw, dh, 0);
    // A slightly tilted and rippled grid: x starts at -3 and passes the last column, y starts at
    // -2 and goes down to negative values along the row, so inside, edge and outside samples all
    // occur.
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            maps.set(x, y, -3.0f + x * 0.97f + y * 0.113f + 0.01f * std::sin(x * 1.7f), -2.0f + y * 1.31f - x * 0.07f);
    const cv::Mat mx(dh, dw, CV_32F, maps.x.data()), my(dh, dw, CV_32F, maps.y.data());
    forEachBinding([&](Binding) {
        Plane ours(dw, dh, kPadded, 1);
        EXPECT_EQ(remap(src, sw, sh, ours, maps, BL, CONST, 128), NORLAK_SUCCESS);
        cv::Mat peer;
        cv::remap(matOf(src, sw, CV_8U), peer, mx, my, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        const auto [lo, hi] = differenceRange(peer, ours, [](int, int) { return true; });
        EXPECT_GE(lo, -1);
        EXPECT_LE(hi, 1);
        Plane nearest(dw, dh, kPadded, 1);
        EXPECT_EQ(remap(src, sw, sh, nearest, maps, NN, CONST, 128), NORLAK_SUCCESS);
        cv::remap(matOf(src, sw, CV_8U), peer, mx, my, cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(128));
        // Skips samples whose coordinate is within 1e-4 of a half, where OpenCV may round the
        // other way. The margin can be narrower than in the perspective test because both sides
        // get the coordinate ready-made.
        auto awayFromTies = [&](int x, int y) {
            for (const std::vector<float>* m : {&maps.x, &maps.y}) {
                const float s = (*m)[size_t(y) * dw + x];
                if (std::fabs(s - std::floor(s) - 0.5f) < 1e-4f) return false;
            }
            return true;
        };
        const auto [nlo, nhi] = differenceRange(peer, nearest, awayFromTies);
        EXPECT_EQ(nlo, 0);
        EXPECT_EQ(nhi, 0);

        Bytes lut(256);
        // The square divided by 256 runs from 0 to 254 and is strongly non-linear, so a table
        // indexed wrongly gives visibly different values.
        for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>((i * i) >> 8);
        Plane looked(sw, sh, kPadded, 1);
        EXPECT_EQ(nrkTableLookupu8(src.data(), sw, sh, src.stride(), lut.data(), looked.data(), looked.stride()),
                  NORLAK_SUCCESS);
        cv::LUT(matOf(src, sw, CV_8U), cv::Mat(1, 256, CV_8U, lut.data()), peer);
        EXPECT_EQ(differenceRange(peer, looked, [](int, int) { return true; }), std::make_pair(0, 0));

        for (uint8_t shift : {0, 4, 7, 8}) {
            // Shift 8 saturates for part of this image: from 128 on, v * 256 is past 32767, and
            // the source reaches 168. OpenCV's conversion saturates as well, so equality is
            // expected there too.
            Plane wide(2 * sw, sh, kPadded, 1);
            EXPECT_EQ(nrkConvertDepthu8s16(src.data(), sw, sh, src.stride(), shift,
                                           reinterpret_cast<int16_t*>(wide.data()), wide.stride()),
                      NORLAK_SUCCESS);
            cv::Mat converted;
            matOf(src, sw, CV_8U).convertTo(converted, CV_16S, 1 << shift);
            // A byte view of OpenCV's 16-bit result, twice as wide with the same row step, so the
            // byte-wise comparison can be used. Equal bytes mean equal 16-bit values.
            const cv::Mat bytes(converted.rows, 2 * converted.cols, CV_8U, converted.data, converted.step);
            EXPECT_EQ(differenceRange(bytes, wide, [](int, int) { return true; }), std::make_pair(0, 0)) << int(shift);
        }
    });
}

#endif
