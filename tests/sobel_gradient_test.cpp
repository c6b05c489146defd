// Separable convolution engine, Sobel u8-to-s16 filters and 3x3 gradient
// operators: every member against a model of its definition (exact 2-D
// separable convolution with its border; per-pixel gradient formulas) under
// the C and the NEON slot on awkward geometries with guard bytes, the
// stated values, the refusals and their untouched outputs, and OpenCV as a
// peer where it computes the same thing.
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/slotPlanes.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Recomputes what filter and gradient functions should produce with slow scalar models and
// compares the results element by element. A test seeds a source Plane, makes an output Plane and
// a twin from the same seed, calls a function through a slot of the function tables or through its
// entry point inside forEachBinding, then hands the planes to expectConvolution or expectGradient.
// Pixels a call should write are compared with the model, the others with the twin, so the two
// seeds and layouts must stay equal. The function tables and scratch getters are process-wide;
// ScratchSwap replaces a getter and restores it on scope exit.
int16_t saturate16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// ---- Model of the separable convolution ------------------------------------

using Kernel = std::vector<int16_t>;

// sum over j, i of y[Ky-1-j] * x[Kx-1-i] * P(x - cx + i, y - cy + j): both
// kernels mirrored, pixels outside taken from the border (clamped for
// replicate, the constant otherwise).
int64_t separable(const Plane& src, uint32_t w, uint32_t h, const Kernel& xk, const Kernel& yk, int64_t x, int64_t y,
                  nrkBorderType border, uint8_t constant)
{
    // The sizes are signed 64-bit so that x - kx / 2 can go negative at the left and top edges;
    // unsigned arithmetic would wrap and the range test below would misjudge the pixel.
    const int64_t kx = static_cast<int64_t>(xk.size()), ky = static_cast<int64_t>(yk.size());
    int64_t sum = 0;
    for (int64_t j = 0; j < ky; ++j)
        for (int64_t i = 0; i < kx; ++i) {
            // An even size puts the centre right of the middle: with 4 taps kx / 2 is 2 and the
            // offsets run from -2 to 1. With 3 taps they run from -1 to 1.
            int64_t px = x - kx / 2 + i, py = y - ky / 2 + j;
            int64_t v;
            // The comparisons with w and h happen in int64_t, since uint32_t widens to it, so a
            // negative px fails the first test and is not turned into a huge number.
            if (px >= 0 && px < w && py >= 0 && py < h)
                v = src.row(py)[px];
            else if (border == NORLAK_BORDER_REPLICATE)
                v = src.row(std::clamp<int64_t>(py, 0, h - 1))[std::clamp<int64_t>(px, 0, w - 1)];
            else
                v = constant;
            // Mirroring makes {1, 0, -1} a right-minus-left difference: i = 0, the left neighbour,
            // takes xk[2] = -1 and i = 2 takes xk[0] = 1. The first factor is widened so that the
            // whole product is computed in 64 bits.
            sum += int64_t{yk[ky - 1 - j]} * xk[kx - 1 - i] * v;
        }
    // The sum is returned unsaturated. The 7x7 Sobel kernels can reach 10 * 64 * 255 = 163200, far
    // outside int16, so a caller that may exceed the range has to apply saturate16 itself.
    return sum;
}

// Names the pixels a call is expected to change. This is kept apart from the region argument
// passed to the engine because the two can differ: region ALL with an undefined border writes the
// interior only.
enum class Written { kAll, kBorder, kInterior };

// Expects the model's (saturated) value where the region writes and the
// bytes of `before` everywhere else.
void expectConvolution(const std::string& context, const Plane& out, const Plane& before, const Plane& src,
                       uint32_t w, uint32_t h, const Kernel& xk, const Kernel& yk, nrkBorderType border,
                       uint8_t constant, Written region)
{
    // The same centre as in separable, rounded down, so a 4-tap kernel has cx = 2 and a 3-tap
    // kernel cx = 1.
    const int64_t cx = static_cast<int64_t>(xk.size()) / 2, cy = static_cast<int64_t>(yk.size()) / 2;
    // Checked before the pixels, so a write outside the payload is reported even when the loop
    // below stops at an early mismatch.
    EXPECT_EQ(out.guardReport(), "") << context;
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            // The test uses cx on both sides, which for an even kernel is one column stricter than
            // the reads need. With 4 taps and w = 10, x = 8 reads columns 6 to 9 yet counts as
            // border, because 8 + 2 is not below 10. An image no wider than 2 * cx has no interior
            // at all.
            const bool interior = x >= cx && x + cx < w && y >= cy && y + cy < h;
            // Outside kAll the two sides must agree: for kInterior the left one is true and
            // interior pixels match, for kBorder it is false and the pixels that are not interior
            // match.
            const bool written = region == Written::kAll || (region == Written::kInterior) == interior;
            // The model runs only for written pixels. With an undefined border these are interior
            // ones, whose window lies fully inside the image, so the constant is not read by
            // mistake.
            const int16_t expected =
                written ? saturate16(separable(src, w, h, xk, yk, x, y, border, constant)) : at<int16_t>(before, x, y);
            if (at<int16_t>(out, x, y) != expected) {
                // Only the first wrong pixel is reported. A broken path tends to spoil whole rows,
                // and one coordinate with both values is easier to use than thousands of failures.
                ADD_FAILURE() << context << ": (" << x << ", " << y << ") is " << at<int16_t>(out, x, y)
                              << ", expected " << expected << (written ? "" : " (untouched)");
                return;
            }
        }
}

using EngineFn = pfnnrkFilterConvSepMxNs16;
// Picks the implementation directly by slot, so a test can run both without changing which one is
// bound.
EngineFn engine(int slot) { return nrkInternalFuncTable.nrkFilterConvSepMxNs16_[slot]; }

// The symmetry values belong to an axis: xs takes an X form or GENERAL, ys a Y form or GENERAL.
// The taps are stored as the engine receives them, before mirroring, and the model uses the same
// vectors.
struct KernelPair {
    const char* name;
    Kernel x;
    nrkKernelSymmetry xs;
    Kernel y;
    nrkKernelSymmetry ys;
};

// One pair per arithmetic path, both symmetric forms on each axis, and
// general kernels of odd and even size (short and long term lists).
const std::vector<KernelPair>& kernelPairs()
{
    // The tap sizes choose the arithmetic. The 3-tap pair peaks at 4 * 255 = 1020 and fits 16
    // bits, the 7-tap pair can reach 163200 and must saturate, and a single tap of 2000 already
    // gives 510000, which needs 32 bits. Changing taps here can silently move a pair to another
    // path.
    static const std::vector<KernelPair> pairs = {
        {"sobel3 dx, 16-bit wrapping", {1, 0, -1}, NORLAK_KERNEL_X_ANTISYMM, {1, 2, 1}, NORLAK_KERNEL_Y_SYMM},
        {"sobel7 dy, 16-bit saturating",
         {1, 6, 15, 20, 15, 6, 1},
         NORLAK_KERNEL_X_SYMM,
         {1, 4, 5, 0, -5, -4, -1},
         NORLAK_KERNEL_Y_ANTISYMM},
        {"large taps, 32-bit", {-3, 1, 4, 1, -3}, NORLAK_KERNEL_X_SYMM, {-900, 2000, -900}, NORLAK_KERNEL_Y_SYMM},
        {"general 4x3", {7, -2, 1, 3}, NORLAK_KERNEL_GENERAL, {5, -1, 2}, NORLAK_KERNEL_GENERAL},
        {"general 5x5", {1, -2, 3, 0, 2}, NORLAK_KERNEL_GENERAL, {2, 0, -1, 1, 1}, NORLAK_KERNEL_GENERAL},
    };
    return pairs;
}

// One engine request together with the region the checker should expect from it. Both fields are
// needed because written does not follow from region alone.
struct Call {
    nrkBorderType border;
    uint8_t constant;
    nrkFilterRegion region;
    Written written;
    const char* name;
};

// Chooses an output layout for int16 rows from the source's layout. A pad of 0 is tested first and
// gives kPacked whatever misalign says; only padded layouts distinguish kMisaligned16 from
// kPadded16.
Layout layoutFor(const Geometry& g) { return g.layout.pad == 0 ? kPacked : (g.layout.misalign ? kMisaligned16 : kPadded16); }

} // namespace

// ---- Separable convolution engine ------------------------------------------

TEST(ConvSepEngine, EveryPathBorderAndRegionMatchesTheModelUnderBothSlots)
{
    // The constants 201 and 9 differ from the 0 passed with the other borders, so an engine that
    // confused border types or dropped the constant would produce visibly different edge pixels.
    const Call calls[] = {
        {NORLAK_BORDER_REPLICATE, 0, NORLAK_FILTER_ALL, Written::kAll, "replicate, all"},
        {NORLAK_BORDER_CONSTANT, 201, NORLAK_FILTER_ALL, Written::kAll, "constant 201, all"},
        {NORLAK_BORDER_CONSTANT, 9, NORLAK_FILTER_BORDER, Written::kBorder, "constant 9, border"},
        {NORLAK_BORDER_REPLICATE, 0, NORLAK_FILTER_INTERIOR, Written::kInterior, "interior"},
        {NORLAK_BORDER_UNDEFINED, 0, NORLAK_FILTER_ALL, Written::kInterior, "undefined, all"},
    };
    for (const Geometry& g : awkwardGeometries()) {
        // The seed is derived from the geometry, so the noise differs between sizes but a failing
        // case can be repeated exactly.
        const Plane src(g.width, g.height, g.layout, g.width * 31 + g.height, Plane::kSource);
        const Layout layout = layoutFor(g);
        for (const KernelPair& k : kernelPairs())
            for (const Call& c : calls)
                for (int slot : slots()) {
                    // The context is built before the call because both the status assertion and
                    // the pixel check print it; without the slot and geometry a failure in these
                    // nested loops could not be located.
                    const std::string context =
                        std::string(k.name) + ", " + c.name + ", " + g.name() + ", " + slotName(slot);
                    // Plane widths are in bytes, hence 2 * g.width for int16 elements. The seed 77
                    // must match the one of the twin below, or untouched pixels would be reported
                    // as changed.
                    Plane out(2 * g.width, g.height, layout, 77);
                    const Plane before(2 * g.width, g.height, layout, 77);
                    // A fatal assertion: if the call fails, the output holds nothing worth
                    // comparing and the test ends here. Kernel sizes are passed as tap counts,
                    // strides in bytes.
                    ASSERT_EQ(engine(slot)(src.data(), g.width, g.height, src.stride(), k.x.data(),
                                           static_cast<uint32_t>(k.x.size()), k.xs, k.y.data(),
                                           static_cast<uint32_t>(k.y.size()), k.ys,
                                           reinterpret_cast<int16_t*>(out.data()), out.stride(), c.border, c.constant,
                                           c.region),
                              NORLAK_SUCCESS)
                        << context;
                    expectConvolution(context, out, before, src, g.width, g.height, k.x, k.y, c.border, c.constant,
                                      c.written);
                }
    }
}

// A kernel named symmetric that is not: the interior reads only the centre
// tap and those after it, the border the whole kernel. Both slots agree.
TEST(ConvSepEngine, NamedFormsOfAsymmetricKernelsAgreeBetweenSlots)
{
    // Neither kernel is symmetric or antisymmetric about its centre, so what is computed depends
    // on which taps are read. The scalar model would not describe the interior here, and the test
    // therefore compares the slots with each other.
    const Kernel xk = {1, 2, 3, 4, 5}, yk = {-7, 1, 3};
    const nrkKernelSymmetry xs[] = {NORLAK_KERNEL_X_SYMM, NORLAK_KERNEL_X_ANTISYMM};
    const nrkKernelSymmetry ys[] = {NORLAK_KERNEL_Y_SYMM, NORLAK_KERNEL_Y_ANTISYMM};
    // The 17x5 image is only two rows taller than the 3-row kernel needs and has misaligned rows,
    // so border and partial-step code carries most of the work there.
    for (const Geometry& g : {Geometry{33, 17, kPadded16}, Geometry{17, 5, kMisaligned16}})
        for (int i = 0; i < 2; ++i)
            for (nrkBorderType border : {NORLAK_BORDER_CONSTANT, NORLAK_BORDER_REPLICATE}) {
                const Plane src(g.width, g.height, g.layout, 5, Plane::kSource);
                // The helper gets the output shape and a callback that fills the planes; the
                // comparison of the runs is left to it. The width is again in bytes.
                expectSameUnderBothBindings(g.name(), {{2 * g.width, g.height, g.layout}}, [&](std::vector<Plane>& out) {
                    // The slot is looked up inside the callback, so it follows the binding in
                    // force during that run. Reading it once outside would run the same
                    // implementation twice and the comparison would prove nothing.
                    const int slot = static_cast<int>(nrkInternalImplTable[NRK_INTERNAL_API_FilterConvSepMxNs16]);
                    EXPECT_EQ(engine(slot)(src.data(), g.width, g.height, src.stride(), xk.data(), 5, xs[i], yk.data(),
                                           3, ys[i], reinterpret_cast<int16_t*>(out[0].data()), out[0].stride(),
                                           border, 40, NORLAK_FILTER_ALL),
                              NORLAK_SUCCESS);
                });
            }
}

namespace {

// One engine request with the status it should return. Apart from the kernels, sizes and constant,
// which runEngine fixes, it holds what decides whether a request is accepted. The result may also
// be NORLAK_SUCCESS, for requests that are accepted but have nothing to write.
struct Refusal {
    const char* name;
    nrkBorderType border;
    nrkKernelSymmetry xs, ys;
    nrkFilterRegion region;
    nrkStatus result;
};

// Runs the 3x3 dx kernels with the border, symmetries and region of r. Nothing but those fields
// varies, so a status other than success can be put down to them. The expected result in r is left
// for the caller to check.
nrkStatus runEngine(int slot, const Plane& src, Plane& out, uint32_t w, uint32_t h, const Refusal& r)
{
    static const int16_t deriv[3] = {1, 0, -1}, smooth[3] = {1, 2, 1};
    return engine(slot)(src.data(), w, h, src.stride(), deriv, 3, r.xs, smooth, 3, r.ys,
                        reinterpret_cast<int16_t*>(out.data()), out.stride(), r.border, 0, r.region);
}

void* noAligned(uint32_t, uint32_t) { return nullptr; }
void* noUnaligned(uint32_t) { return nullptr; }

// Swaps one scratch pointer for the lifetime of the guard.
template <class P>
class ScratchSwap {
  public:
    // saved_ is initialised from the pointer before the constructor body overwrites it, so the
    // original value is what gets kept.
    ScratchSwap(P& pointer, P replacement) : pointer_(pointer), saved_(pointer) { pointer_ = replacement; }
    // Restoring in the destructor also covers a fatal assertion that returns early; otherwise
    // later tests would inherit a getter that returns null.
    ~ScratchSwap() { pointer_ = saved_; }

  private:
    // A reference to the swapped variable itself, which therefore has to outlive the guard. The
    // users here pass global pointers.
    P& pointer_;
    P saved_;
};

} // namespace

// Every refusal settles before the first destination pixel is written.
TEST(ConvSepEngine, RefusalsLeaveTheDestinationUntouched)
{
    // The valid symmetries for the kernels runEngine uses. A row that tests another field keeps
    // these, so that it has a single reason to be refused.
    const auto anti = NORLAK_KERNEL_X_ANTISYMM;
    const auto symm = NORLAK_KERNEL_Y_SYMM;
    // The rows vary the border type, the symmetry of each axis and the region in turn. The last
    // row is accepted instead: with an undefined border there is no border value to compute, so
    // region BORDER succeeds and writes nothing.
    const Refusal refusals[] = {
        {"reflect", NORLAK_BORDER_REFLECT, anti, symm, NORLAK_FILTER_ALL, NORLAK_EBADPARAM},
        {"reflect v2", NORLAK_BORDER_REFLECT_V2, anti, symm, NORLAK_FILTER_BORDER, NORLAK_EBADPARAM},
        {"zero padding", NORLAK_BORDER_ZERO_PADDING, anti, symm, NORLAK_FILTER_ALL, NORLAK_EBADPARAM},
        {"border type 9", static_cast<nrkBorderType>(9), anti, symm, NORLAK_FILTER_ALL, NORLAK_EBADPARAM},
        {"y symmetry on x", NORLAK_BORDER_REPLICATE, NORLAK_KERNEL_Y_SYMM, symm, NORLAK_FILTER_ALL, NORLAK_EBADPARAM},
        {"x symmetry on y", NORLAK_BORDER_REPLICATE, anti, NORLAK_KERNEL_X_SYMM, NORLAK_FILTER_INTERIOR,
         NORLAK_EBADPARAM},
        {"symmetry 7", NORLAK_BORDER_CONSTANT, static_cast<nrkKernelSymmetry>(7), symm, NORLAK_FILTER_ALL,
         NORLAK_EBADPARAM},
        {"region 3", NORLAK_BORDER_REPLICATE, anti, symm, static_cast<nrkFilterRegion>(3), NORLAK_EBADPARAM},
        {"undefined border, border region", NORLAK_BORDER_UNDEFINED, anti, symm, NORLAK_FILTER_BORDER, NORLAK_SUCCESS},
    };
    const Plane src(20, 6, kPadded, 3, Plane::kSource);
    for (const Refusal& r : refusals)
        for (int slot : slots()) {
            // 40 bytes hold the 20 int16 elements of a row. Output and twin are rebuilt for every
            // slot, so a stray write by one slot cannot hide or cause a failure in the other.
            Plane out(40, 6, kPadded16, 8);
            const Plane before(40, 6, kPadded16, 8);
            EXPECT_EQ(runEngine(slot, src, out, 20, 6, r), r.result) << r.name << ", " << slotName(slot);
            // An empty string means no difference. This check also covers the accepted row, which
            // must leave the pixels alone just like the refusals.
            EXPECT_EQ(firstDifference(out, before), "") << r.name << ", " << slotName(slot);
            EXPECT_EQ(out.guardReport(), "") << r.name;
        }
    // Region BORDER looks at no symmetry.
    const Refusal border = {"border region, any symmetry", NORLAK_BORDER_REPLICATE,
                            static_cast<nrkKernelSymmetry>(7), static_cast<nrkKernelSymmetry>(7), NORLAK_FILTER_BORDER,
                            NORLAK_SUCCESS};
    for (int slot : slots()) {
        // Only the status is of interest here, so no twin is made.
        Plane out(40, 6, kPadded16, 8);
        EXPECT_EQ(runEngine(slot, src, out, 20, 6, border), NORLAK_SUCCESS);
    }
}

TEST(ConvSepEngine, MissingScratchMemoryIsReportedWithNothingWritten)
{
    // With 40 columns and 9 rows under 3x3 kernels both border and interior exist, so region ALL
    // has real work that needs the scratch buffers.
    const Plane src(40, 9, kPadded, 3, Plane::kSource);
    // A request that is valid in itself, which leaves the missing buffer as the only cause for an
    // error status.
    const Refusal ok = {"", NORLAK_BORDER_REPLICATE, NORLAK_KERNEL_X_ANTISYMM, NORLAK_KERNEL_Y_SYMM,
                        NORLAK_FILTER_ALL, NORLAK_SUCCESS};
    for (int slot : slots()) {
        // The getters fail one at a time. An error in both rounds shows that the engine asks for
        // both kinds of buffer, and the untouched output shows that both requests come before the
        // first write.
        for (int which = 0; which < 2; ++which) {
            Plane out(80, 9, kPadded16, 8);
            const Plane before(80, 9, kPadded16, 8);
            nrkStatus result;
            if (which == 0) {
                // The guard lives only for this block, so the real getter is back before the
                // expectations run.
                ScratchSwap swap(nrkGetScratchBufferAligned_, &noAligned);
                result = runEngine(slot, src, out, 40, 9, ok);
            } else {
                ScratchSwap swap(nrkGetScratchBufferUnaligned_, &noUnaligned);
                result = runEngine(slot, src, out, 40, 9, ok);
            }
            EXPECT_EQ(result, NORLAK_ENORES) << slotName(slot) << " scratch " << which;
            EXPECT_EQ(firstDifference(out, before), "") << slotName(slot) << " scratch " << which;
        }
    }
}

// A row of 2^30 int32 intermediates is 4 GiB: more than the scratch service
// can be asked for in 32 bits. The engine refuses instead of asking for the
// wrapped (zero) size; nothing is read or written.
TEST(ConvSepEngine, ScratchSizesBeyond32BitsAreRefused)
{
    const int16_t xk[3] = {1, 2, 1}, yk[3] = {1000, 2000, 1000};
    // Sixteen bytes back a claimed width of 2^30. That works only because the refusal must come
    // before a pixel is read; an engine that went on would run off this array at once.
    uint8_t src[16] = {};
    // Distinct non-zero values, so that even a clearing write to the first or last element shows
    // up.
    int16_t dst[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 2^30 * 4 bytes is exactly 2^32, which truncates to 0 in 32 bits. The destination stride 2 *
    // w is 2^31 and still fits uint32_t, so the stride argument itself does not wrap.
    const uint32_t w = 0x40000000u;
    for (int slot : slots()) {
        EXPECT_EQ(engine(slot)(src, w, 1, w, xk, 3, NORLAK_KERNEL_X_SYMM, yk, 3, NORLAK_KERNEL_Y_SYMM, dst, 2 * w,
                               NORLAK_BORDER_REPLICATE, 0, NORLAK_FILTER_ALL),
                  NORLAK_ENORES)
            << slotName(slot);
        EXPECT_EQ(dst[0], 1);
        EXPECT_EQ(dst[7], 8);
    }
}

// ---- Sobel u8 -> s16 ----------------------------------------------------------

namespace {

using SobelEntry = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, int16_t*, int16_t*, uint32_t,
                                 nrkBorderType, uint8_t);

// A filter size with its entry point and the two 1-D kernels of the model. dx applies derivative
// along x and smoothing along y; dy swaps the two.
struct SobelSize {
    uint32_t size;
    SobelEntry entry;
    Kernel derivative, smoothing;
};

const std::vector<SobelSize>& sobelSizes()
{
    // The derivatives begin with their positive taps because the model mirrors them, which makes
    // dx right minus left and dy lower minus upper. The smoothing sums are 4, 16 and 64, the gains
    // that the stated values below rely on.
    static const std::vector<SobelSize> sizes = {
        {3, nrkFilterSobel3x3u8s16, {1, 0, -1}, {1, 2, 1}},
        {5, nrkFilterSobel5x5u8s16, {1, 2, 0, -2, -1}, {1, 4, 6, 4, 1}},
        {7, nrkFilterSobel7x7u8s16, {1, 4, 5, 0, -5, -4, -1}, {1, 6, 15, 20, 15, 6, 1}},
    };
    return sizes;
}

// Columns left of x0 are 0, the others 255.
Plane stepImage(uint32_t w, uint32_t h, uint32_t x0)
{
    // The seed matters only for bytes outside the payload, as the loops overwrite every pixel.
    Plane p(w, h, kPadded, 1, Plane::kSource);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) p.row(y)[x] = x < x0 ? 0 : 255;
    return p;
}

} // namespace

// Through the entry points under both bindings: dx and dy against the
// model for every border type that writes, on awkward geometries.
TEST(SobelU8S16, BothPlanesMatchTheModelUnderBothBindings)
{
    for (const SobelSize& s : sobelSizes())
        for (const Geometry& g : awkwardGeometries()) {
            // The filter size enters the seed, so the three sizes do not all see the same noise.
            const Plane src(g.width, g.height, g.layout, g.height * 7 + s.size, Plane::kSource);
            const Layout layout = layoutFor(g);
            for (nrkBorderType border : {NORLAK_BORDER_REPLICATE, NORLAK_BORDER_CONSTANT, NORLAK_BORDER_UNDEFINED})
                forEachBinding([&](Binding b) {
                    const std::string context = std::to_string(s.size) + "x" + std::to_string(s.size) + " border " +
                                                std::to_string(border) + ", " + g.name() + ", " + nameOf(b);
                    Plane dx(2 * g.width, g.height, layout, 11), dy(2 * g.width, g.height, layout, 12);
                    const Plane dx0(2 * g.width, g.height, layout, 11), dy0(2 * g.width, g.height, layout, 12);
                    // The entry points take a single stride for both planes. If the two
                    // allocations differed in stride, the dy rows would land in the wrong places,
                    // so this is asserted before the call.
                    ASSERT_EQ(dx.stride(), dy.stride());
                    // The constant 250 is passed for each border type. Replicate and undefined
                    // must ignore it, and the model does so as well, so a leak of the constant
                    // shows at the edges.
                    ASSERT_EQ(s.entry(src.data(), g.width, g.height, src.stride(), reinterpret_cast<int16_t*>(dx.data()),
                                      reinterpret_cast<int16_t*>(dy.data()), dx.stride(), border, 250),
                              NORLAK_SUCCESS)
                        << context;
                    // An undefined border leaves the edge pixels as they were, and only the
                    // interior is compared with the model.
                    const Written w = border == NORLAK_BORDER_UNDEFINED ? Written::kInterior : Written::kAll;
                    // dx and dy start from different seeds, 11 and 12, so exchanged planes would
                    // show even in untouched pixels. The kernel arguments are swapped between the
                    // two checks.
                    expectConvolution(context + " dx", dx, dx0, src, g.width, g.height, s.derivative, s.smoothing,
                                      border, 250, w);
                    expectConvolution(context + " dy", dy, dy0, src, g.width, g.height, s.smoothing, s.derivative,
                                      border, 250, w);
                });
        }
}

TEST(SobelU8S16, StepGivesTheStatedValuesAndTheSevenBySevenSaturates)
{
    // Each value is smoothing sum times the positive derivative taps times 255: 4 * 1 * 255 =
    // 1020, 16 * 3 * 255 = 12240, and 64 * 10 * 255 = 163200, which saturates to 32767.
    const int16_t stated[] = {1020, 12240, 32767};
    // With the step at column 8, columns 7 and 8 both have zeros to their left and 255 to their
    // right. The own column has weight 0 in the derivative, so the two results are equal.
    const Plane src = stepImage(16, 9, 8);
    for (size_t i = 0; i < 3; ++i)
        forEachBinding([&](Binding) {
            // The fill of -1 is neither 0 nor a stated value, so a zero found below must have been
            // written.
            std::vector<int16_t> dx(16 * 9, -1), dy(16 * 9, -1);
            // The output stride is passed as 0 and the results are read at y * 16 + x: a stride of
            // 0 stands for packed rows.
            ASSERT_EQ(sobelSizes()[i].entry(src.data(), 16, 9, src.stride(), dx.data(), dy.data(), 0,
                                            NORLAK_BORDER_REPLICATE, 0),
                      NORLAK_SUCCESS);
            for (uint32_t y = 0; y < 9; ++y) {
                EXPECT_EQ(dx[y * 16 + 7], stated[i]) << "size " << sobelSizes()[i].size << " row " << y;
                EXPECT_EQ(dx[y * 16 + 8], stated[i]) << "size " << sobelSizes()[i].size << " row " << y;
                // Even the 7-tap window at column 0 reaches only column 3, and the replicated
                // pixels on the left are 0 too.
                EXPECT_EQ(dx[y * 16 + 0], 0);
                // All rows are alike and the top and bottom are replicated, so the vertical
                // difference vanishes in each column.
                for (uint32_t x = 0; x < 16; ++x) EXPECT_EQ(dy[y * 16 + x], 0);
            }
        });
}

TEST(SobelU8S16, FlatImagesAndDegenerateShapes)
{
    // A constant image: 0 everywhere with the replicated border and with a
    // constant border equal to the image value.
    const Plane flat = planeOf(std::vector<std::vector<uint8_t>>(6, std::vector<uint8_t>(11, 77)));
    // One row: dy = 0, and for the 3x3 dx = 4 (right - left).
    const Plane row = planeOf({{10, 20, 50, 40, 0}});
    // One column: dx = 0.
    const Plane column = planeOf({{10}, {200}, {30}, {90}});
    for (const SobelSize& s : sobelSizes())
        forEachBinding([&](Binding) {
            for (nrkBorderType border : {NORLAK_BORDER_REPLICATE, NORLAK_BORDER_CONSTANT}) {
                // The buffers are filled afresh for each border type. Reusing them would let zeros
                // from the first run satisfy the second.
                std::vector<int16_t> dx(66, -1), dy(66, -1);
                ASSERT_EQ(s.entry(flat.data(), 11, 6, flat.stride(), dx.data(), dy.data(), 0, border, 77),
                          NORLAK_SUCCESS);
                // The taps of the derivative kernels add up to 0, so on equal pixels the sum
                // cancels exactly and the test can demand 0 without a tolerance.
                EXPECT_EQ(std::count(dx.begin(), dx.end(), 0), 66) << s.size << " border " << border;
                EXPECT_EQ(std::count(dy.begin(), dy.end(), 0), 66) << s.size << " border " << border;
            }
            std::vector<int16_t> dx(5, -1), dy(5, -1);
            ASSERT_EQ(s.entry(row.data(), 5, 1, row.stride(), dx.data(), dy.data(), 0, NORLAK_BORDER_REPLICATE, 0),
                      NORLAK_SUCCESS);
            EXPECT_EQ(std::count(dy.begin(), dy.end(), 0), 5);
            if (s.size == 3) {
                // Traced from the row {10, 20, 50, 40, 0}: 4 * (20 - 10), 4 * (50 - 10), 4 * (40 -
                // 20), 4 * (0 - 50) and 4 * (0 - 40). At the ends the missing neighbour is the end
                // pixel itself.
                EXPECT_EQ(dx, (std::vector<int16_t>{40, 160, 80, -200, -160}));
            }
            // Separate short buffers, since this image is 1 wide and 4 high and its packed output
            // has 4 elements.
            std::vector<int16_t> cx(4, -1), cy(4, -1);
            ASSERT_EQ(s.entry(column.data(), 1, 4, column.stride(), cx.data(), cy.data(), 0, NORLAK_BORDER_REPLICATE,
                              0),
                      NORLAK_SUCCESS);
            EXPECT_EQ(std::count(cx.begin(), cx.end(), 0), 4);
        });
}

TEST(SobelU8S16, UnsupportedBordersWriteNothingAndOnePlaneMayBeMissing)
{
    const Plane src(13, 8, kMisaligned, 4, Plane::kSource);
    for (const SobelSize& s : sobelSizes())
        forEachBinding([&](Binding b) {
            // Taken as integers and cast, so the list can include 100, which is no border type at
            // all, beside other values the Sobel entries do not support.
            for (int border : {3, 4, 5, 6, 100}) {
                // Different fills for the two planes, so neither a write nor a mix-up between them
                // could go unnoticed.
                std::vector<int16_t> dx(13 * 8, 5), dy(13 * 8, 6);
                EXPECT_EQ(s.entry(src.data(), 13, 8, src.stride(), dx.data(), dy.data(), 0,
                                  static_cast<nrkBorderType>(border), 0),
                          NORLAK_EBADPARAM)
                    << s.size << " border " << border << " " << nameOf(b);
                EXPECT_EQ(std::count(dx.begin(), dx.end(), 5), 13 * 8);
                EXPECT_EQ(std::count(dy.begin(), dy.end(), 6), 13 * 8);
            }
            // dy alone equals dy of the pair; dx alone equals dx of the pair.
            std::vector<int16_t> dx(13 * 8), dy(13 * 8), only(13 * 8);
            ASSERT_EQ(s.entry(src.data(), 13, 8, src.stride(), dx.data(), dy.data(), 0, NORLAK_BORDER_CONSTANT, 3),
                      NORLAK_SUCCESS);
            // A null plane means the caller does not want it. The plane that remains must be
            // identical to the one computed in the pair, border pixels included, as the constant
            // border writes them all.
            ASSERT_EQ(s.entry(src.data(), 13, 8, src.stride(), nullptr, only.data(), 0, NORLAK_BORDER_CONSTANT, 3),
                      NORLAK_SUCCESS);
            EXPECT_EQ(only, dy);
            // The buffer still holds dy from the call before, so equality with dx requires this
            // call to overwrite every element.
            ASSERT_EQ(s.entry(src.data(), 13, 8, src.stride(), only.data(), nullptr, 0, NORLAK_BORDER_CONSTANT, 3),
                      NORLAK_SUCCESS);
            EXPECT_EQ(only, dx);
        });
}

// One plane alone on rows of one partial step (18, 19 wide), whole steps
// and a last partial one (34, 50), and whole steps only (66): the plane
// asked for equals the model, guards intact.
TEST(SobelU8S16, OnePlaneAloneMatchesTheModelOnRowsOfWholeAndPartialSteps)
{
    // The 3x3 entry alone; the step widths described above refer to it.
    const SobelSize& s = sobelSizes()[0];
    for (uint32_t w : {18u, 19u, 34u, 50u, 66u})
        for (uint32_t h : {3u, 6u}) {
            // Misaligned source rows combined with widths at and around multiples of 16 make a
            // load past the end of a partial step more likely to be noticed.
            const Plane src(w, h, kMisaligned, w * 3 + h, Plane::kSource);
            for (nrkBorderType border : {NORLAK_BORDER_REPLICATE, NORLAK_BORDER_UNDEFINED})
                forEachBinding([&](Binding b) {
                    const std::string context = std::to_string(w) + "x" + std::to_string(h) + " border " +
                                                std::to_string(border) + " " + nameOf(b);
                    const Written region = border == NORLAK_BORDER_UNDEFINED ? Written::kInterior : Written::kAll;
                    // The output and its twin are created inside this loop, so the dy run does not
                    // start from the dx results.
                    for (bool wantDx : {true, false}) {
                        Plane out(2 * w, h, kPadded16, 21);
                        const Plane before(2 * w, h, kPadded16, 21);
                        int16_t* plane = reinterpret_cast<int16_t*>(out.data());
                        // Exactly one of the two pointers is null in each round, chosen by the
                        // same flag that selects the kernels below.
                        ASSERT_EQ(s.entry(src.data(), w, h, src.stride(), wantDx ? plane : nullptr,
                                          wantDx ? nullptr : plane, out.stride(), border, 0),
                                  NORLAK_SUCCESS)
                            << context;
                        if (wantDx)
                            expectConvolution(context + " dx alone", out, before, src, w, h, s.derivative,
                                              s.smoothing, border, 0, region);
                        else
                            expectConvolution(context + " dy alone", out, before, src, w, h, s.smoothing,
                                              s.derivative, border, 0, region);
                    }
                });
        }
}

// Rows of 1 .. 40 columns (around the 16-column steps: one step, whole
// steps, a last step ending at the last column) and of 1 .. 9 rows (output
// rows in bands of four or three, two and one), on noise and on 0/255
// noise that reaches +-1020: every plane set and border type of both slots
// against the model, guards intact, a plane not asked for untouched.
TEST(SobelU8S16, EveryWidthAndHeightAroundTheStepsMatchesTheModel)
{
    // Restricted to the 3x3 filter because the nested loops are already long: 40 widths, 9
    // heights, 2 kinds of image, 3 borders and 3 plane sets make 6480 calls for each slot.
    const SobelSize& s = sobelSizes()[0];
    struct PlaneSet {
        bool dx, dy;
        const char* name;
    };
    // Both planes, or either one alone. The case with neither is not exercised here.
    const PlaneSet sets[] = {{true, true, "both"}, {true, false, "dx alone"}, {false, true, "dy alone"}};
    for (uint32_t w = 1; w <= 40; ++w)
        for (uint32_t h = 1; h <= 9; ++h)
            for (bool binary : {false, true}) {
                // Neighbouring sizes alternate between misaligned and padded rows, so both layouts
                // meet widths and heights of either parity without doubling the loops.
                const bool odd = (w + h) % 2 == 1;
                Plane src(w, h, odd ? kMisaligned : kPadded, w * 61 + h, Plane::kSource);
                // The low bit of the noise decides between 255 and 0. This keeps the pattern
                // random but forces full-range differences, up to 4 * 255 in magnitude, which
                // plain noise would rarely reach.
                if (binary)
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x) src.row(y)[x] = src.row(y)[x] & 1 ? 255 : 0;
                const Layout outLayout = odd ? kMisaligned16 : kPadded16;
                for (nrkBorderType border : {NORLAK_BORDER_REPLICATE, NORLAK_BORDER_CONSTANT, NORLAK_BORDER_UNDEFINED})
                    for (const PlaneSet& set : sets)
                        for (int slot : slots()) {
                            const std::string context = std::to_string(w) + "x" + std::to_string(h) +
                                                        (binary ? " 0/255" : " noise") + " border " +
                                                        std::to_string(border) + " " + set.name + " " + slotName(slot);
                            // Both planes exist even if only one is requested, so there is always
                            // something to hold against its twin.
                            Plane dx(2 * w, h, outLayout, 31), dy(2 * w, h, outLayout, 32);
                            const Plane dx0(2 * w, h, outLayout, 31), dy0(2 * w, h, outLayout, 32);
                            // Goes through the public function table by slot and not through the
                            // entry point, which avoids rebinding in so long a loop.
                            ASSERT_EQ(nrkFuncTable.nrkFilterSobel3x3u8s16_[slot](
                                          src.data(), w, h, src.stride(),
                                          set.dx ? reinterpret_cast<int16_t*>(dx.data()) : nullptr,
                                          set.dy ? reinterpret_cast<int16_t*>(dy.data()) : nullptr, dx.stride(),
                                          border, 201),
                                      NORLAK_SUCCESS)
                                << context;
                            const Written written =
                                border == NORLAK_BORDER_UNDEFINED ? Written::kInterior : Written::kAll;
                            if (set.dx)
                                expectConvolution(context + " dx", dx, dx0, src, w, h, s.derivative, s.smoothing,
                                                  border, 201, written);
                            else
                                EXPECT_EQ(firstDifference(dx, dx0), "") << context;
                            // A plane that was not requested was passed as null, so a change in it
                            // would come from a write that strayed out of elsewhere.
                            if (set.dy)
                                expectConvolution(context + " dy", dy, dy0, src, w, h, s.smoothing, s.derivative,
                                                  border, 201, written);
                            else
                                EXPECT_EQ(firstDifference(dy, dy0), "") << context;
                        }
            }
}

// When the second plane cannot be computed, the first stays written and
// the failure is reported.
TEST(SobelU8S16, ScratchFailureOfTheDerivativesIsReported)
{
    const Plane src(24, 6, kPadded, 9, Plane::kSource);
    for (const SobelSize& s : sobelSizes())
        forEachBinding([&](Binding) {
            // Distinct fills, 5 and 6, stand for planes that were not written.
            std::vector<int16_t> dx(24 * 6, 5), dy(24 * 6, 6);
            // The getter already fails when the entry is called, so the first request for aligned
            // scratch is refused. The expectations below then require both planes to keep their
            // fills. The guard is destroyed at the end of the callback, after the counts.
            ScratchSwap swap(nrkGetScratchBufferAligned_, &noAligned);
            EXPECT_EQ(s.entry(src.data(), 24, 6, src.stride(), dx.data(), dy.data(), 0, NORLAK_BORDER_REPLICATE, 0),
                      NORLAK_ENORES);
            EXPECT_EQ(std::count(dx.begin(), dx.end(), 5), 24 * 6);
            EXPECT_EQ(std::count(dy.begin(), dy.end(), 6), 24 * 6);
        });
}

#if NORLAK_HAVE_OPENCV
// cv::Sobel computes the same exact integer derivatives (saturated to
// int16); a constant border is its replicated result on a padded image.
TEST(SobelU8S16, MatchesOpenCV)
{
    // The 2x3 image is smaller than the 5x5 and 7x7 kernels, so there every output pixel depends
    // on the border.
    for (const SobelSize& s : sobelSizes())
        for (const Geometry& g : {Geometry{37, 23, kPadded}, Geometry{9, 5, kMisaligned}, Geometry{2, 3, kPacked}})
            for (nrkBorderType border : {NORLAK_BORDER_REPLICATE, NORLAK_BORDER_CONSTANT})
                forEachBinding([&](Binding b) {
                    const std::string context = std::to_string(s.size) + " " + g.name() + " border " +
                                                std::to_string(border) + " " + nameOf(b);
                    Plane src(g.width, g.height, g.layout, 21, Plane::kSource);
                    // The header wraps the pixels of src without copying them, so src has to
                    // outlive image and input.
                    const cv::Mat image(static_cast<int>(g.height), static_cast<int>(g.width), CV_8UC1, src.data(),
                                        src.stride());
                    cv::Mat input = image;
                    // The kernel radius: 1, 2 or 3.
                    const int pad = static_cast<int>(s.size / 2);
                    // Padding by the radius lets the windows of the original pixels end inside the
                    // padded image. The replicated border that cv::Sobel then applies affects only
                    // the added ring, which is cropped away below.
                    if (border == NORLAK_BORDER_CONSTANT)
                        cv::copyMakeBorder(image, input, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar(123));
                    // Allocated up front, because the entry writes through the raw pointers. The
                    // matrix step is passed as the stride since it is in bytes too.
                    cv::Mat dx(static_cast<int>(g.height), static_cast<int>(g.width), CV_16SC1);
                    cv::Mat dy(static_cast<int>(g.height), static_cast<int>(g.width), CV_16SC1);
                    ASSERT_EQ(s.entry(src.data(), g.width, g.height, src.stride(), dx.ptr<int16_t>(),
                                      dy.ptr<int16_t>(), static_cast<uint32_t>(dx.step), border, 123),
                              NORLAK_SUCCESS);
                    for (int order = 0; order < 2; ++order) {
                        cv::Mat peer;
                        // The comparison order == 0 yields the x order and order == 1 the y order,
                        // so the first pass computes dx and the second dy.
                        cv::Sobel(input, peer, CV_16S, order == 0, order == 1, static_cast<int>(s.size), 1, 0,
                                  cv::BORDER_REPLICATE);
                        // Cropping moves the origin back by pad, so element (0, 0) of the view is
                        // the first pixel of the unpadded image.
                        if (border == NORLAK_BORDER_CONSTANT)
                            peer = peer(cv::Rect(pad, pad, static_cast<int>(g.width), static_cast<int>(g.height)));
                        // NORM_INF is the largest absolute difference; requiring 0 demands
                        // equality in every element.
                        EXPECT_EQ(cv::norm(peer, order == 0 ? dx : dy, cv::NORM_INF), 0.0)
                            << context << (order == 0 ? " dx" : " dy");
                    }
                });
}
#endif

// ---- 3x3 gradients --------------------------------------------------------------

namespace {

// The operators gradientAt implements. The central difference is the plain difference of two
// opposite neighbours, without a division by 2.
enum class Op { kCentral, kSobel, kScharr };
// The output arrangements. Planar fills two planes of the source's size, interleaved stores gx, gy
// pairs for interior pixels only and so starts at pixel (1, 1), and strength is a single plane
// holding |gx| + |gy| capped at 255.
enum class Shape { kPlanar, kInterleaved, kStrength };
enum class Type { kS8, kS16, kF32, kU8 };

// Size in bytes of one stored element; an interleaved pixel takes two of them.
size_t sizeOf(Type t) { return t == Type::kS16 ? 2 : (t == Type::kF32 ? 4 : 1); }

using GradientCall = std::function<void(int slot, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride,
                                        void* out0, void* out1, uint32_t outStride)>;

// Describes one library member by its operator, output arrangement, element type and scaling, so
// expectGradient can check members with different signatures in the same way.
struct GradientCase {
    const char* name;
    Op op;
    Shape shape;
    Type type;
    int shift;    // integer outputs: arithmetic shift right
    float scale;  // float outputs
    GradientCall call;
};

// Adapts a two-plane member to the common signature. The table entry is captured by reference and
// indexed on each call, so the array must live as long as the callable, which holds for the global
// tables.
template <class T, class Member>
GradientCall planarCall(Member& member)
{
    return [&member](int slot, const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, void* a, void* b, uint32_t st) {
        member[slot](s, w, h, ss, static_cast<T*>(a), static_cast<T*>(b), st);
    };
}

// For members with a single output pointer, whether interleaved or strength; the second pointer of
// the common signature is ignored.
template <class T, class Member>
GradientCall singleCall(Member& member)
{
    return [&member](int slot, const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, void* a, void*, uint32_t st) {
        member[slot](s, w, h, ss, static_cast<T*>(a), st);
    };
}

const std::vector<GradientCase>& gradientCases()
{
    // This has to be a reference. The callables in the static list keep references to the members,
    // and a local copy of the table would leave them dangling once the function returns.
    auto& t = nrkFuncTable;
    static const std::vector<GradientCase> cases = {
        {"central interleaved s16", Op::kCentral, Shape::kInterleaved, Type::kS16, 0, 1,
         singleCall<int16_t>(t.nrkImageGradientInterleaveds16_v2_)},
        {"central interleaved f32", Op::kCentral, Shape::kInterleaved, Type::kF32, 0, 1,
         singleCall<float>(t.nrkImageGradientInterleavedf32_v2_)},
        {"central planar s16", Op::kCentral, Shape::kPlanar, Type::kS16, 0, 1,
         planarCall<int16_t>(t.nrkImageGradientPlanars16_v2_)},
        {"central planar f32", Op::kCentral, Shape::kPlanar, Type::kF32, 0, 1,
         planarCall<float>(t.nrkImageGradientPlanarf32_v2_)},
        {"sobel strength u8", Op::kSobel, Shape::kStrength, Type::kU8, 0, 1, singleCall<uint8_t>(t.nrkFilterSobel3x3u8_v2_)},
        {"sobel planar s8 >> 3", Op::kSobel, Shape::kPlanar, Type::kS8, 3, 1,
         planarCall<int8_t>(t.nrkImageGradientSobelPlanars8_v2_)},
        {"sobel planar s16 >> 3", Op::kSobel, Shape::kPlanar, Type::kS16, 3, 1,
         planarCall<int16_t>(t.nrkImageGradientSobelPlanars16_v2_)},
        {"sobel planar s16", Op::kSobel, Shape::kPlanar, Type::kS16, 0, 1,
         planarCall<int16_t>(t.nrkImageGradientSobelPlanars16_v3_)},
        {"sobel planar f32 / 8", Op::kSobel, Shape::kPlanar, Type::kF32, 0, 0.125f,
         planarCall<float>(t.nrkImageGradientSobelPlanarf32_v2_)},
        {"sobel planar f32", Op::kSobel, Shape::kPlanar, Type::kF32, 0, 1,
         [](int slot, const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, void* a, void* b, uint32_t st) {
             // The only member in the list that is checked for a status, so it has its own
             // callable here instead of going through planarCall, which discards the result.
             EXPECT_EQ(nrkFuncTable.nrkImageGradientSobelPlanarf32_v3_[slot](s, w, h, ss, static_cast<float*>(a),
                                                                             static_cast<float*>(b), st),
                       NORLAK_SUCCESS);
         }},
        {"sobel interleaved s16 >> 3", Op::kSobel, Shape::kInterleaved, Type::kS16, 3, 1,
         singleCall<int16_t>(t.nrkImageGradientSobelInterleaveds16_v2_)},
        {"sobel interleaved s16", Op::kSobel, Shape::kInterleaved, Type::kS16, 0, 1,
         singleCall<int16_t>(t.nrkImageGradientSobelInterleaveds16_v3_)},
        {"sobel interleaved f32 / 8", Op::kSobel, Shape::kInterleaved, Type::kF32, 0, 0.125f,
         singleCall<float>(t.nrkImageGradientSobelInterleavedf32_v2_)},
        {"scharr interleaved s16", Op::kScharr, Shape::kInterleaved, Type::kS16, 0, 1,
         singleCall<int16_t>(nrkInternalFuncTable.nrkImageGradientScharrInterleaveds16_)},
    };
    return cases;
}

// The operator at interior pixel (x, y), from its definition.
void gradientAt(const Plane& src, Op op, size_t x, size_t y, int32_t* gx, int32_t* gy)
{
    // Coordinates are unsigned, so x and y must be at least 1 and have a neighbour on the far
    // side. Callers loop over interior pixels only.
    auto I = [&](size_t c, size_t r) { return static_cast<int32_t>(src.row(r)[c]); };
    if (op == Op::kCentral) {
        *gx = I(x + 1, y) - I(x - 1, y);
        *gy = I(x, y + 1) - I(x, y - 1);
        return;
    }
    // Weights 1, 2, 1 for Sobel and 3, 10, 3 for Scharr. The largest magnitudes are 4 * 255 = 1020
    // and 16 * 255 = 4080, so unshifted results fit int16.
    const int32_t side = op == Op::kSobel ? 1 : 3, middle = op == Op::kSobel ? 2 : 10;
    *gx = side * (I(x + 1, y - 1) - I(x - 1, y - 1)) + middle * (I(x + 1, y) - I(x - 1, y)) +
          side * (I(x + 1, y + 1) - I(x - 1, y + 1));
    *gy = side * (I(x - 1, y + 1) - I(x - 1, y - 1)) + middle * (I(x, y + 1) - I(x, y - 1)) +
          side * (I(x + 1, y + 1) - I(x + 1, y - 1));
}

// floor(g / 2^shift) written out, not as a shift.
int32_t floorDiv(int32_t g, int shift)
{
    // C++ division truncates toward zero, so negative values are rounded away from it by hand.
    // With shift 3, -1 gives -((1 + 7) / 8) = -1, and -1020 gives -(1027 / 8) = -128, whereas
    // plain division would give 0 and -127.
    const int32_t d = 1 << shift;
    return g >= 0 ? g / d : -((-g + d - 1) / d);
}

// The bytes an element of the case's type holds for the value g.
std::vector<uint8_t> stored(const GradientCase& c, int32_t g)
{
    // Results are compared as raw bytes, so one comparison serves all the element types, floats
    // included.
    std::vector<uint8_t> bytes(sizeOf(c.type));
    if (c.type == Type::kF32) {
        // The scales used are 1 and 0.125. Both are powers of two and g is a small integer, so the
        // product is exact and comparing bits is fair.
        const float f = static_cast<float>(g) * c.scale;
        std::memcpy(bytes.data(), &f, 4);
    } else if (c.type == Type::kS16) {
        const int16_t v = static_cast<int16_t>(floorDiv(g, c.shift));
        std::memcpy(bytes.data(), &v, 2);
    } else {
        // Conversion to uint8_t keeps the two's complement pattern, so -128 is stored as 0x80, the
        // byte an int8 output holds. Strength values do not pass through here.
        bytes[0] = static_cast<uint8_t>(floorDiv(g, c.shift));
    }
    return bytes;
}

// Gives the output a layout suited to its element size. One-byte types keep the source's layout,
// while padded int16 and float outputs switch to layouts meant for those types.
Layout layoutOf(Type t, Layout source)
{
    if (t == Type::kS16) return source.pad == 0 ? kPacked : (source.misalign ? kMisaligned16 : kPadded16);
    if (t == Type::kF32) return source.pad == 0 ? kPacked : kPaddedF32;
    return source;
}

// Runs the case on one image under one slot and checks every output byte:
// the formula at the elements of interior pixels, the initial bytes at all
// others (border elements, bytes after a packed interleaved row, guards).
void expectGradient(const GradientCase& c, const Plane& src, uint32_t w, uint32_t h, Layout layout, int slot,
                    uint32_t extraStride = 0)
{
    const size_t es = sizeOf(c.type);
    const bool interleaved = c.shape == Shape::kInterleaved;
    // An interleaved row has 2 * (w - 2) elements: w = 5 in int16 gives 20 - 8 = 12 bytes, three
    // pairs. Clamping w to 3 first avoids a wrapped size for narrow images, which get room for one
    // pair that must stay untouched.
    const size_t rowBytes = interleaved ? std::max<size_t>(w, 3) * 2 * es - 4 * es : w * es;
    // Interleaved output drops the first and last source row. The same clamp keeps at least one
    // row for images less than 3 high.
    const size_t rows = interleaved ? std::max<uint32_t>(h, 3) - 2 : h;
    // Extra stride is added to the pad, so the surplus bytes lie outside the payload and fall
    // under the guard check.
    const Layout outLayout{layout.pad + extraStride, layout.misalign, layout.name};
    Plane o0(rowBytes, rows, outLayout, 41), o1(rowBytes, rows, outLayout, 42);
    // The second pointer is null unless the shape is planar, yet o1 is still compared below and
    // has to stay at its initial bytes.
    c.call(slot, src.data(), w, h, src.stride(), o0.data(), c.shape == Shape::kPlanar ? o1.data() : nullptr,
           o0.stride());
    const std::string context = std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h) + " " +
                                outLayout.name + " " + slotName(slot);
    EXPECT_EQ(o0.guardReport(), "") << context;
    EXPECT_EQ(o1.guardReport(), "") << context;
    // Expected payloads: the initial bytes with the interior results laid in.
    Plane e0(rowBytes, rows, outLayout, 41), e1(rowBytes, rows, outLayout, 42);
    // The w >= 3 test and y + 1 < h together skip images without an interior, leaving the expected
    // planes as they were seeded.
    for (size_t y = 1; w >= 3 && y + 1 < h; ++y)
        for (size_t x = 1; x + 1 < w; ++x) {
            int32_t gx, gy;
            gradientAt(src, c.op, x, y, &gx, &gy);
            if (c.shape == Shape::kStrength) {
                // The cap is applied to the sum and not to the two parts: |gx| = 200 and |gy| =
                // 100 give 255, not 300 truncated to a byte.
                e0.row(y)[x] = static_cast<uint8_t>(std::min(std::abs(gx) + std::abs(gy), 255));
            } else if (c.shape == Shape::kPlanar) {
                // Copied bytewise because rows may be misaligned for the element type.
                std::memcpy(e0.row(y) + x * es, stored(c, gx).data(), es);
                std::memcpy(e1.row(y) + x * es, stored(c, gy).data(), es);
            } else {
                // The pair for pixel (x, y) goes to row y - 1, elements 2 * (x - 1) and the one
                // after it. Pixel (3, 2) thus lands in row 1 at elements 4 and 5.
                std::memcpy(e0.row(y - 1) + 2 * (x - 1) * es, stored(c, gx).data(), es);
                std::memcpy(e0.row(y - 1) + (2 * (x - 1) + 1) * es, stored(c, gy).data(), es);
            }
        }
    EXPECT_EQ(firstDifference(o0, e0), "") << context;
    EXPECT_EQ(firstDifference(o1, e1), "") << context;
}

} // namespace

TEST(Gradient3x3, EveryMemberMatchesItsFormulaUnderBothSlots)
{
    // Widths 9 + 16k end a row exactly after one 8-column step.
    std::vector<Geometry> geometries = awkwardGeometries();
    // These sizes are added to the shared list because their column counts sit right at the end of
    // a step, where a loop bound that is off by one would show.
    geometries.insert(geometries.end(), {{9, 4, kPacked}, {25, 3, kPadded}, {41, 5, kMisaligned}});
    for (const GradientCase& c : gradientCases())
        for (const Geometry& g : geometries) {
            const Plane src(g.width, g.height, g.layout, g.width + 100 * g.height, Plane::kSource);
            // The output layout is derived anew for each case, since the same source geometry
            // serves 1-, 2- and 4-byte elements.
            for (int slot : slots()) expectGradient(c, src, g.width, g.height, layoutOf(c.type, g.layout), slot);
        }
}

// Extreme sources: steps of 0 and 255 reach the ends of every range
// (|Gx| = 1020, Gx >> 3 = 127 and -128, strength 255).
TEST(Gradient3x3, StepsReachTheEndsOfTheRanges)
{
    std::vector<std::vector<uint8_t>> rows(6, std::vector<uint8_t>(37));
    // Blocks five columns wide that swap at row 3. At (4, 1) the right side is 0 and the left 255,
    // giving -1020; at (9, 1) it is the reverse. At (2, 2) the rows above and below differ, which
    // gives gy = -1020 with gx = 0.
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < 37; ++x) rows[y][x] = ((x / 5) % 2 == 0) != (y >= 3) ? 255 : 0;
    const Plane src = planeOf(rows);
    for (const GradientCase& c : gradientCases())
        for (int slot : slots()) expectGradient(c, src, 37, 6, layoutOf(c.type, kPadded), slot);
}

TEST(Gradient3x3, StatedValues)
{
    forEachBinding([](Binding) {
        // A vertical step from 0 to 255: strength 255 (|Gx| = 1020), int8
        // 1020 >> 3 = 127; the opposite step -1020 >> 3 = -128 (floor).
        const Plane up = planeOf({{0, 255, 255}, {0, 255, 255}, {0, 255, 255}});
        const Plane down = planeOf({{255, 0, 0}, {255, 0, 0}, {255, 0, 0}});
        uint8_t strength[9] = {};
        // Index 4 is the centre of a packed 3x3 output, its single interior pixel.
        nrkFilterSobel3x3u8_v2(up.data(), 3, 3, up.stride(), strength, 3);
        EXPECT_EQ(strength[4], 255);
        int8_t dx[9] = {}, dy[9] = {};
        nrkImageGradientSobelPlanars8_v2(up.data(), 3, 3, up.stride(), dx, dy, 3);
        EXPECT_EQ(dx[4], 127);
        EXPECT_EQ(dy[4], 0);
        // -1020 / 8 is -127.5, which floors to -128 and just fits int8. The arrays still hold the
        // results of the call before, so a pixel left unwritten would read 127.
        nrkImageGradientSobelPlanars8_v2(down.data(), 3, 3, down.stride(), dx, dy, 3);
        EXPECT_EQ(dx[4], -128);
        int16_t dx16[9] = {}, dy16[9] = {};
        // Strides are in bytes, so three int16 elements need 6.
        nrkImageGradientSobelPlanars16_v2(down.data(), 3, 3, down.stride(), dx16, dy16, 6);
        EXPECT_EQ(dx16[4], -128);
        // -1 >> 3 is -1, not 0.
        const Plane tiny = planeOf({{1, 0, 0}, {0, 0, 0}, {0, 0, 0}});
        // The lone 1 sits at the top left, where both sums give it weight -1, so gx and gy are
        // both -1 before the shift.
        nrkImageGradientSobelPlanars16_v2(tiny.data(), 3, 3, tiny.stride(), dx16, dy16, 6);
        EXPECT_EQ(dx16[4], -1);
        EXPECT_EQ(dy16[4], -1);

        // A 3x3 image gives one pair; a 4x3 image two pairs at the start.
        const Plane ramp = planeOf({{0, 1, 2, 3}, {10, 12, 14, 16}, {20, 21, 22, 23}});
        int16_t pairs[6] = {-1, -1, -1, -1, -1, -1};
        // At (1, 1) gx = 14 - 10 = 4 and gy = 21 - 1 = 20. Only one pair is written, and the -1
        // fill after it shows where the output ends. The plane is 4 wide; its own stride lets a
        // 3-wide part be processed.
        nrkImageGradientInterleaveds16_v2(ramp.data(), 3, 3, ramp.stride(), pairs, 0);
        EXPECT_EQ((std::vector<int16_t>(pairs, pairs + 6)), (std::vector<int16_t>{4, 20, -1, -1, -1, -1}));
        // The second pair comes from (2, 1): 16 - 12 = 4 and 22 - 2 = 20. The stride of 0 again
        // means packed rows, two pairs in this case.
        nrkImageGradientInterleaveds16_v2(ramp.data(), 4, 3, ramp.stride(), pairs, 0);
        EXPECT_EQ((std::vector<int16_t>(pairs, pairs + 6)), (std::vector<int16_t>{4, 20, 4, 20, -1, -1}));
        // Sobel of the same ramp: Gx = 2 + 2 * 4 + 2 = 12, Gy = 20 + 2 * 20 + 20 = 80.
        nrkImageGradientSobelInterleaveds16_v3(ramp.data(), 4, 3, ramp.stride(), pairs, 0);
        EXPECT_EQ((std::vector<int16_t>(pairs, pairs + 4)), (std::vector<int16_t>{12, 80, 12, 80}));
    });
}

// No interior (fewer than 3 columns or rows): nothing is written. The first
// version accepts every such size; the later ones refuse a width of 1, whose
// bound (srcWidth - 2) * 4 wraps past every stride, and accept the others.
TEST(Gradient3x3, SobelInterleavedWithoutAnInteriorWritesNothing)
{
    // In uint32_t (1 - 2) * 4 is 4294967292, so a stride of 64 is refused like a stride of 0.
    // Width 2 gives a bound of 0, which a stride of 0 or 8 satisfies. Height does not enter the
    // bound, so the 5x1 cases pass.
    const struct {
        int version;
        uint32_t w, h, gradStride;
        bool refused;
    } cases[] = {{1, 1, 5, 0, false}, {1, 5, 1, 0, false}, {1, 2, 2, 0, false}, {2, 1, 5, 0, true},
                 {2, 1, 5, 64, true}, {2, 5, 1, 0, false},  {2, 2, 5, 8, false},  {3, 1, 5, 64, true},
                 {3, 5, 2, 0, false}};
    const Plane src(5, 5, kPadded, 3, Plane::kSource);
    forEachBinding([&](Binding) {
        for (const auto& c : cases) {
            SCOPED_TRACE("v" + std::to_string(c.version) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                         " stride " + std::to_string(c.gradStride));
            // More elements than a 5x5 image could use, filled with a recognisable pattern, so a
            // write made in spite of the missing interior is found wherever it lands in the
            // buffer.
            std::vector<int16_t> out(64, 0x5A5A);
            // Created before the call, so a message logged by it is captured, and fresh for each
            // case, so the count does not include earlier refusals.
            LogCapture log;
            if (c.version == 1)
                nrkImageGradientSobelInterleaveds16(src.data(), c.w, c.h, src.stride(), out.data());
            else if (c.version == 2)
                nrkImageGradientSobelInterleaveds16_v2(src.data(), c.w, c.h, src.stride(), out.data(), c.gradStride);
            else
                nrkImageGradientSobelInterleaveds16_v3(src.data(), c.w, c.h, src.stride(), out.data(), c.gradStride);
            EXPECT_EQ(out, std::vector<int16_t>(64, 0x5A5A));
            const auto messages = log.messages("norlak_lib_log");
            // These calls are made without looking at a status, so the log is how a refusal is
            // told from a call that simply had nothing to do. rfind with position 0 tests for a
            // prefix.
            const auto refusals = std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
                return m.rfind("Assertion failed", 0) == 0;
            });
            EXPECT_EQ(refusals, c.refused ? 1 : 0);
        }
    });
}

// A gradient stride of 103 bytes over int16 elements is 51 elements a row.
TEST(Gradient3x3, OddByteStridesStepWholeElements)
{
    // 103 / 2 is 51 in integer division, so row y starts at element 51 * y and not at byte 103 *
    // y, which for odd y would split an element.
    const uint32_t w = 40, h = 4, stride = 103;
    const Plane src(w, h, kPadded, 6, Plane::kSource);
    for (int slot : slots()) {
        std::vector<int16_t> dx(51 * h, 7), dy(51 * h, 7);
        nrkFuncTable.nrkImageGradientSobelPlanars16_v3_[slot](src.data(), w, h, src.stride(), dx.data(), dy.data(),
                                                              stride);
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < 51; ++x) {
                // The column loop runs to 50 while the image has 40 columns, so the elements
                // between image and next row are checked as well and must keep the fill of 7.
                const bool interior = y >= 1 && y + 1 < h && x >= 1 && x + 1 < w;
                // The fill value doubles as the expectation for elements outside the interior;
                // gradientAt replaces it for the others.
                int32_t gx = 7, gy = 7;
                if (interior) gradientAt(src, Op::kSobel, x, y, &gx, &gy);
                EXPECT_EQ(dx[y * 51 + x], gx) << slotName(slot) << " (" << x << ", " << y << ")";
                EXPECT_EQ(dy[y * 51 + x], gy) << slotName(slot) << " (" << x << ", " << y << ")";
            }
    }
}

TEST(Gradient3x3, InterleavedStrideBeyondThePackedRowLeavesTheRestUntouched)
{
    // Width 21 leaves 19 pairs a row, which is not a multiple of 8, so the rows end in a partial
    // step right before the 16 surplus bytes that must survive.
    const Plane src(21, 7, kMisaligned, 13, Plane::kSource);
    for (const GradientCase& c : gradientCases())
        if (c.shape == Shape::kInterleaved)
            for (int slot : slots()) expectGradient(c, src, 21, 7, layoutOf(c.type, kPacked), slot, 16);
}

// The Sobel and central-difference int16 members on rows of 16 .. 40
// columns and 3 .. 11 rows: interior rows in bands of four or three, two
// and one, a last step ending at column width-2.
TEST(Gradient3x3, Int16MembersMatchTheirFormulaAroundTheSteps)
{
    // Scharr and the other element types are left out: the steps and bands described above are
    // those of the int16 Sobel and central members. The inner loops cover 25 widths and 9 heights
    // for each case and slot.
    for (const GradientCase& c : gradientCases())
        if (c.op != Op::kScharr && c.type == Type::kS16)
            for (uint32_t w = 16; w <= 40; ++w)
                for (uint32_t h = 3; h <= 11; ++h) {
                    const Layout layout = (w + h) % 2 == 1 ? kMisaligned : kPadded;
                    const Plane src(w, h, layout, w * 7 + h, Plane::kSource);
                    for (int slot : slots()) expectGradient(c, src, w, h, layoutOf(c.type, layout), slot);
                }
}

TEST(Gradient3x3, Planars8TakesAZeroSourceStrideAsTheWidth)
{
    // The source has to be packed. With padding, a stride of 0 read as the width would address
    // different pixels than the plane's real stride.
    const Plane src = planeOf({{9, 8, 7, 6}, {0, 50, 100, 150}, {30, 60, 90, 120}}, kPacked);
    for (int slot : slots()) {
        int8_t a[12] = {}, b[12] = {}, c[12] = {}, d[12] = {};
        nrkFuncTable.nrkImageGradientSobelPlanars8_v2_[slot](src.data(), 4, 3, 0, a, b, 4);
        nrkFuncTable.nrkImageGradientSobelPlanars8_v2_[slot](src.data(), 4, 3, 4, c, d, 4);
        EXPECT_EQ(0, std::memcmp(a, c, 12));
        EXPECT_EQ(0, std::memcmp(b, d, 12));
        // Two all-zero outputs would also compare equal, so one known pixel is checked: gx at (1,
        // 1) is (7 - 9) + 2 * (100 - 0) + (90 - 30) = 258, and 258 >> 3 is 32.
        EXPECT_NE(a[5], 0);
    }
}

#if NORLAK_HAVE_OPENCV
// Interior against cv::Sobel (ksize 1: central differences; ksize 3) and
// cv::Scharr, which agree with the definitions exactly.
TEST(Gradient3x3, InteriorMatchesOpenCV)
{
    const uint32_t w = 45, h = 11;
    Plane src(w, h, kPadded, 17, Plane::kSource);
    const cv::Mat image(h, w, CV_8UC1, src.data(), src.stride());
    // A ksize of 0 is a marker local to this test that selects cv::Scharr; the other values are
    // passed on to cv::Sobel.
    auto peer = [&](int ksize, int order) {
        cv::Mat out;
        if (ksize == 0)
            cv::Scharr(image, out, CV_16S, order == 0, order == 1);
        else
            cv::Sobel(image, out, CV_16S, order == 0, order == 1, ksize);
        return out;
    };
    struct Check {
        const char* name;
        int ksize;  // 0: Scharr
        std::function<void(int slot, int16_t* dx, int16_t* dy)> run;
    };
    const Check checks[] = {
        {"central", 1,
         [&](int slot, int16_t* dx, int16_t* dy) {
             // The 2 * w stride equals the row size of the freshly created matrices, which OpenCV
             // allocates without gaps between rows.
             nrkFuncTable.nrkImageGradientPlanars16_v2_[slot](src.data(), w, h, src.stride(), dx, dy, 2 * w);
         }},
        {"sobel", 3,
         [&](int slot, int16_t* dx, int16_t* dy) {
             nrkFuncTable.nrkImageGradientSobelPlanars16_v3_[slot](src.data(), w, h, src.stride(), dx, dy, 2 * w);
         }},
        {"scharr", 0,
         [&](int slot, int16_t* dx, int16_t* dy) {
             // The member yields 43 x 9 pairs for the 45 x 11 image. They are spread back to
             // full-size planes, so the comparison below can treat all three operators alike.
             std::vector<int16_t> pairs(2 * (w - 2) * (h - 2));
             nrkInternalFuncTable.nrkImageGradientScharrInterleaveds16_[slot](src.data(), w, h, src.stride(),
                                                                               pairs.data(), 4 * (w - 2));
             for (size_t y = 1; y + 1 < h; ++y)
                 for (size_t x = 1; x + 1 < w; ++x) {
                     // The inverse of the interleaved placement: pixel (1, 1) is read from
                     // elements 0 and 1, and a row advances by 2 * (w - 2) elements.
                     dx[y * w + x] = pairs[(y - 1) * 2 * (w - 2) + 2 * (x - 1)];
                     dy[y * w + x] = pairs[(y - 1) * 2 * (w - 2) + 2 * (x - 1) + 1];
                 }
         }},
    };
    // The outermost pixels are excluded because OpenCV extends the image there while these members
    // leave them alone.
    const cv::Rect interior(1, 1, w - 2, h - 2);
    for (const Check& c : checks)
        for (int slot : slots()) {
            // Zero-filled and newly allocated for each slot, so results of the other slot cannot
            // stand in for missing ones.
            cv::Mat dx = cv::Mat::zeros(h, w, CV_16SC1), dy = cv::Mat::zeros(h, w, CV_16SC1);
            c.run(slot, dx.ptr<int16_t>(), dy.ptr<int16_t>());
            EXPECT_EQ(cv::norm(dx(interior), peer(c.ksize, 0)(interior), cv::NORM_INF), 0.0) << c.name << " dx";
            EXPECT_EQ(cv::norm(dy(interior), peer(c.ksize, 1)(interior), cv::NORM_INF), 0.0) << c.name << " dy";
        }
}
#endif

// ---- Float-source Sobel ----------------------------------------------------------

namespace {

// The two evaluation orders, written out from their definitions.
void groupOrder(const float* t, const float* m, const float* b, size_t x, float* dx, float* dy)
{
    // The outer rows are added first and the doubled middle row last, and the sides are subtracted
    // only at the end. A small outer value can therefore vanish next to a large middle one. The
    // parentheses are part of the definition; regrouping them changes the rounding.
    const float sl = (b[x - 1] + t[x - 1]) + m[x - 1] * 2.0f, sr = (b[x + 1] + t[x + 1]) + m[x + 1] * 2.0f;
    *dx = (sr - sl) * 0.125f;
    *dy = (((b[x - 1] - t[x - 1]) + (b[x + 1] - t[x + 1])) + (b[x] - t[x]) * 2.0f) * 0.125f;
}

void tailOrder(const float* t, const float* m, const float* b, size_t x, float* dx, float* dy)
{
    // Here opposite neighbours are subtracted first, so large equal values cancel before anything
    // small is added. The doubling is written as a sum, and the middle difference enters first.
    const float mm = m[x + 1] - m[x - 1], bt = b[x] - t[x];
    *dx = (((mm + mm) + (t[x + 1] - t[x - 1])) + (b[x + 1] - b[x - 1])) * 0.125f;
    *dy = (((bt + bt) + (b[x + 1] - t[x + 1])) + (b[x - 1] - t[x - 1])) * 0.125f;
}

uint32_t bitsOf(float f)
{
    // Comparing bit patterns tells -0.0 from 0.0, which == does not, and leaves no room for a
    // tolerance.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

// Groups of four columns from column 1 in the group order, the rest in the
// tail order, under both slots, bit for bit; borders untouched.
TEST(SobelF32Source, GroupAndTailOrdersAsDefined)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1e6f, 1e6f);
    for (uint32_t w : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 13u, 18u}) {
        // Strides in bytes: three spare floats per source row and two per output row, so mixing up
        // the two strides would shift the rows.
        const uint32_t h = 5, srcStride = (w + 3) * 4, outStride = (w + 2) * 4;
        std::vector<float> src(srcStride / 4 * h);
        // About a third of the values are made a million times smaller. Sums over such mixed
        // magnitudes round differently in the two orders, so using the wrong one is likely to
        // change bits.
        for (float& f : src) f = value(random) * (random() % 3 == 0 ? 1e-6f : 1.0f);
        for (int slot : slots()) {
            // The fill of -7 is also the expected value for borders and for the two spare floats
            // after each row.
            std::vector<float> dx(outStride / 4 * h, -7.0f), dy(outStride / 4 * h, -7.0f);
            nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_[slot](src.data(), w, h, srcStride, dx.data(), dy.data(),
                                                                     outStride);
            for (size_t y = 0; y < h; ++y)
                for (size_t x = 0; x < outStride / 4; ++x) {
                    float ex = -7.0f, ey = -7.0f;
                    if (w >= 3 && y >= 1 && y + 1 < h && x >= 1 && x + 1 < w) {
                        const float* t = &src[(y - 1) * srcStride / 4];
                        // The number of whole groups is (w - 2) / 4. For w = 6 that is 1 and
                        // columns 1 to 4 are in it; for w = 7 it is still 1, so column 5 uses the
                        // tail order; for w = 5 it is 0. The w >= 3 test above keeps w - 2 from
                        // wrapping.
                        const bool inGroup = x < 1 + 4 * ((w - 2) / 4);
                        (inGroup ? groupOrder : tailOrder)(t, t + srcStride / 4, t + srcStride / 2, x, &ex, &ey);
                    }
                    const size_t i = y * outStride / 4 + x;
                    ASSERT_EQ(bitsOf(dx[i]), bitsOf(ex)) << slotName(slot) << " w " << w << " (" << x << ", " << y << ")";
                    ASSERT_EQ(bitsOf(dy[i]), bitsOf(ey)) << slotName(slot) << " w " << w << " (" << x << ", " << y << ")";
                }
        }
    }
}

// Middle row 1e8 and a 3 two columns to the right in the top row: the group
// order loses the 3 in (3 + 2e8) and gives dx 0, the tail order keeps it
// and gives 3 * 0.125. Width 6: column 4 is in the group; width 7: column 5
// is after it.
TEST(SobelF32Source, TheTwoOrdersDifferWhereStated)
{
    for (uint32_t w : {6u, 7u}) {
        // The last interior column. It is the one that changes from group to tail when the width
        // goes from 6 to 7.
        const size_t x = w - 2;
        std::vector<float> src(3 * w, 0.0f);
        for (size_t c = 0; c < w; ++c) src[w + c] = 1e8f;
        src[x + 1] = 3.0f;
        for (int slot : slots()) {
            std::vector<float> dx(3 * w, -1.0f), dy(3 * w, -1.0f);
            nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_[slot](src.data(), w, 3, 4 * w, dx.data(), dy.data(),
                                                                     4 * w);
            // Near 2e8 neighbouring floats are 16 apart, so adding 3 to it changes nothing and the
            // group order subtracts two equal sums. The tail order first forms 1e8 - 1e8 = 0 and
            // then keeps the 3.
            EXPECT_EQ(dx[w + x], w == 6 ? 0.0f : 0.375f) << slotName(slot) << " width " << w;
            // The middle row does not enter dy, so both orders see only 0 - 3 and give -3 * 0.125.
            EXPECT_EQ(dy[w + x], -0.375f) << slotName(slot) << " width " << w;
        }
    }
}

// The sums reach 8 times the largest magnitude A before the scaling: up to
// A = FLT_MAX / 8 every output is finite, from 2^125 (the next float) an
// image can give inf, and a constant image gives NaN (inf - inf) from 2^126
// in the columns of the groups of four. Width 8: columns 1 .. 4 in a group,
// 5 and 6 after it.
TEST(SobelF32Source, OverflowStartsAboveAnEighthOfFloatMax)
{
    constexpr uint32_t w = 8, h = 6;
    // Dividing by 8 only lowers the exponent, so eight times this value is exactly FLT_MAX and the
    // largest possible sum stays finite.
    const float eighth = FLT_MAX / 8, next = std::nextafter(eighth, INFINITY);
    ASSERT_EQ(next, std::ldexp(1.0f, 125));
    // Columns (rows) of -a, 0, a, 0, ...: the odd ones see -a on one side
    // and a on the other, the sums +-8a.
    auto stripes = [](float a, bool acrossRows) {
        std::vector<float> v(w * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                // At column 1 the left side is -a and the right side a, so the weighted sum is 4a
                // + 4a = 8a; at column 3 the signs are reversed. Even columns have 0 on both
                // sides.
                const uint32_t i = (acrossRows ? y : x) % 4;
                v[y * w + x] = i == 0 ? -a : i == 2 ? a : 0.0f;
            }
        return v;
    };
    std::mt19937 random(5);
    std::vector<float> signs(w * h);
    // Each pixel has full magnitude with a random sign, so intermediate sums are tried with many
    // sign patterns and not only with the regular stripes.
    for (float& f : signs) f = random() % 2 ? eighth : -eighth;
    struct Case {
        const char* name;
        std::vector<float> src;
        int nonFinite; // 0 none, 1 inf in dx at odd columns, 2 inf in dy at odd rows, 3 NaN in group columns
    };
    // The constant just below 2^126 stays finite because four times it is exactly FLT_MAX. At
    // 2^126 the sum of each side becomes inf before the subtraction.
    const Case cases[] = {
        {"columns at FLT_MAX/8", stripes(eighth, false), 0},
        {"rows at FLT_MAX/8", stripes(eighth, true), 0},
        {"random signs at FLT_MAX/8", signs, 0},
        {"constant 2^126 - ulp", std::vector<float>(w * h, std::nextafter(std::ldexp(1.0f, 126), 0.0f)), 0},
        {"columns at 2^125", stripes(next, false), 1},
        {"rows at 2^125", stripes(next, true), 2},
        {"constant 2^126", std::vector<float>(w * h, std::ldexp(1.0f, 126)), 3},
    };
    for (const Case& c : cases)
        for (int slot : slots()) {
            std::vector<float> dx(w * h, 0.0f), dy(w * h, 0.0f);
            nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_[slot](c.src.data(), w, h, 4 * w, dx.data(), dy.data(),
                                                                     4 * w);
            // Interior pixels only; the results outside are not looked at here.
            for (uint32_t y = 1; y + 1 < h; ++y)
                for (uint32_t x = 1; x + 1 < w; ++x) {
                    const float gx = dx[y * w + x], gy = dy[y * w + x];
                    const std::string at = std::string(c.name) + " (" + std::to_string(x) + ", " +
                                           std::to_string(y) + ") " + slotName(slot);
                    switch (c.nonFinite) {
                    case 0:
                        EXPECT_TRUE(std::isfinite(gx) && std::isfinite(gy)) << at;
                        break;
                    case 1:
                        // Column 1 and column 5 see -a on the left and a on the right, giving
                        // +inf, column 3 the reverse. The signs are the same in the group and tail
                        // columns, so no distinction by x <= 4 is needed.
                        EXPECT_EQ(gx, x % 2 ? (x % 4 == 1 ? INFINITY : -INFINITY) : 0.0f) << at;
                        break;
                    case 2:
                        // The same pattern turned by 90 degrees: rows 1 and 3 lie between -a and
                        // a, in opposite directions.
                        EXPECT_EQ(gy, y % 2 ? (y % 4 == 1 ? INFINITY : -INFINITY) : 0.0f) << at;
                        break;
                    default:
                        // Group columns compute inf - inf. The tail order subtracts equal pixels
                        // before summing, so columns 5 and 6 give a finite 0.
                        EXPECT_EQ(std::isnan(gx), x <= 4) << at;
                        // Both orders take dy from differences of equal pixels, so it stays 0 even
                        // where dx is NaN.
                        EXPECT_EQ(gy, 0.0f) << at;
                    }
                }
        }
}

// Source rows 3 GiB apart: row 2 lies 6 GiB in, where a 32-bit product of
// row and stride would point 2 GiB in.
TEST(SobelGradientLargeImage, RowsBeyondFourGiB)
{
    // 3 GiB is 3221225472, which still fits the 32-bit stride parameter; only its product with a
    // row number needs 64 bits.
    const size_t stride = size_t{3} << 30;
    const uint32_t w = 24, h = 3;
    // Rows 0 and 1 span two strides and the 4096 bytes at the end hold the 24 pixels of row 2. The
    // mapping is sparse, so the gaps between rows need not be backed by memory.
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(w));
    // The same value goes to the wide block and to the compact rows, cut to 8 bits: row 2, column
    // 23 gives 74 + 529 = 603, stored as 91. The row term makes the rows differ, so reading a
    // wrong one changes the result.
    for (size_t r = 0; r < h; ++r)
        for (size_t i = 0; i < w; ++i) block.data()[r * stride + i] = rows[r][i] = static_cast<uint8_t>(37 * r + i * i);
    // The models read this small copy with equal pixels, which keeps the address arithmetic under
    // test out of the expected values.
    const Plane compact = planeOf(rows);
    // With a radius of 2 on three replicated rows, the window of each output row includes row 2,
    // so all of them depend on the far address.
    const SobelSize& five = sobelSizes()[1];
    forEachBinding([&](Binding b) {
        std::vector<int16_t> dx(w * h), dy(w * h);
        ASSERT_EQ(five.entry(block.data(), w, h, static_cast<uint32_t>(stride), dx.data(), dy.data(), 0,
                             NORLAK_BORDER_REPLICATE, 0),
                  NORLAK_SUCCESS);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                // Compared without saturate16, since the 5x5 result cannot exceed 12240.
                EXPECT_EQ(dx[y * w + x], separable(compact, w, h, five.derivative, five.smoothing, x, y,
                                                   NORLAK_BORDER_REPLICATE, 0))
                    << nameOf(b) << " (" << x << ", " << y << ")";
                EXPECT_EQ(dy[y * w + x], separable(compact, w, h, five.smoothing, five.derivative, x, y,
                                                   NORLAK_BORDER_REPLICATE, 0))
                    << nameOf(b) << " (" << x << ", " << y << ")";
            }
        std::vector<int16_t> gx(w * h), gy(w * h);
        nrkImageGradientSobelPlanars16_v3(block.data(), w, h, static_cast<uint32_t>(stride), gx.data(), gy.data(), 0);
        // With three rows the only interior row is row 1. Its gradient reads row 2, so the 3x3
        // member is tested at the far offset too.
        for (uint32_t x = 1; x + 1 < w; ++x) {
            int32_t ex, ey;
            gradientAt(compact, Op::kSobel, x, 1, &ex, &ey);
            EXPECT_EQ(gx[w + x], ex) << nameOf(b) << " column " << x;
            EXPECT_EQ(gy[w + x], ey) << nameOf(b) << " column " << x;
        }
    });
}
