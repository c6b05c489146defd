// Hand-written shapes of the pyramidal Lucas-Kanade trackers: level arrays
// whose entries point to the caller's level images.
//
// A tracker reads nPyramidLevels entries of each level array: level 0 is
// the pair of images themselves (entry 0 of an image pyramid is not read),
// level l >= 1 entry l, a halving of level l - 1. The first generation's
// gradient pyramids, when both are given, hold a float plane of each
// level's size, level 0 included. The level count is drawn (mostly 1 to 5,
// now and then any count); every array holds exactly that many entries (or,
// once the input's memory budget is spent, none: the call is then not run)
// and every level image is its own guarded block, so a tracker that read
// one entry or one row more than a caller provides is caught. Levels are now
// and then of a size that is no halving, null, or different between the
// two pyramids, which the trackers refuse by losing every feature.
//
// Feature points lie inside the image unless the input says otherwise, so
// that the trackers walk their levels rather than lose every point at once.
//
// Mean shift and CamShift: a window's steps each cover the window clipped
// to the image, up to criteria.max_iter of them (a window that cycles runs
// them all), and CamShift then the window grown by 10 pixels each way. A
// step costs its pixels and a constant besides (see meanShift). The count
// is drawn mostly among small ones, now and then as a dimension (a count
// whose steps pass the work cap is not run); epsilon as any float.
#include "fuzzEngine.h"
#include "levelShapes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nrkfuzz {
namespace {

enum class Gen { First, FirstFloat, Second, Third };

// Feature points (x, y) inside a w x h image, and guesses a few pixels off.
void placePoints(Run& run, const float32_t* xy, const float32_t* guess, int32_t n, uint32_t w, uint32_t h,
                 uint32_t seed)
{
    if (n <= 0 || w == 0 || h == 0) return;
    uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 3;
    auto next = [&](uint64_t m) {
        state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
        return ((state * 0x2545F4914F6CDD1DULL) >> 20) % m;
    };
    // As many points as the blocks hold (none when they were too large to lay out).
    const size_t held = std::min(xy ? run.sizeOf(xy) / 8 : 0, guess ? run.sizeOf(guess) / 8 : SIZE_MAX);
    const size_t count = std::min(static_cast<size_t>(n), held);
    for (size_t k = 0; k < count; ++k) {
        const float p[2] = {static_cast<float>(next(uint64_t{w} * 4)) / 4.0f,
                            static_cast<float>(next(uint64_t{h} * 4)) / 4.0f};
        run.store(const_cast<float32_t*>(xy) + 2 * k, p, sizeof p);
        const float q[2] = {p[0] + static_cast<float>(next(9)) - 4.0f, p[1] + static_cast<float>(next(9)) - 4.0f};
        if (guess) run.store(const_cast<float32_t*>(guess) + 2 * k, q, sizeof q);
    }
}

template <Gen G>
Outcome trackLK(Run& run)
{
    using Level = std::conditional_t<G == Gen::Second || G == Gen::Third, nrkPyramidLevel_v2, nrkPyramidLevel>;
    using Side = std::conditional_t<G == Gen::First, int32_t, uint32_t>;
    constexpr bool strided = G == Gen::Second || G == Gen::Third;
    constexpr bool gradients = G == Gen::First || G == Gen::FirstFloat;

    const Side width = run.dim<Side>("width");
    const Side height = run.dim<Side>("height");
    const uint32_t stride = strided ? run.stride<uint32_t>("stride", Z(width), 1) : 0;
    const int32_t featureLen = run.dim<int32_t>("featureLen");
    // Windows mostly odd (the entries refuse even sides), now and then any size.
    const int32_t windowWidth = run.likely<int32_t>("windowWidth", {3, 5, 7, 9, 15, 21});
    const int32_t windowHeight = run.likely<int32_t>("windowHeight", {3, 5, 7, 9, 15, 21});
    const int32_t nPyramidLevels = run.likely<int32_t>("nPyramidLevels", {1, 2, 3, 4, 5});
    const int32_t maxIterations = run.dim<int32_t>("maxIterations");
    // Level sizes: bit 0 rounds halvings up, bits 1-2 spoil one level (its
    // width, a null image, the second pyramid's width or stride), bits 3-4
    // pad the strides; bits 5.. pick the spoilt level and the padding.
    const uint32_t layout = run.integer<uint32_t>("levelLayout");
    // Gradient pyramids: 0 modulo 4 both, 1 one of them, else none.
    const uint32_t withGradients = gradients ? run.integer<uint32_t>("gradients") : 1;
    const uint32_t scene = run.integer<uint32_t>("scene");

    // A negative side (the first generation's signed sizes) is an empty image.
    const Z w = Z(width) > 0 ? Z(width) : Z(0), h = Z(height) > 0 ? Z(height) : Z(0);
    // Each point, up to 101 steps a level over its window; every factor capped
    // so that the product stays within 127 bits.
    const auto capped = [](int32_t v) { return min2(Z(std::max(v, 0)), Z(1) << 25); };
    run.work(capped(featureLen) * capped(windowWidth) * capped(windowHeight) * 101 *
             min2(Z(std::max(nPyramidLevels, 1)), 64));
    if (nPyramidLevels > kMaxLevels) run.notRun("more levels than laid out");

    const Z rowStep = strided && stride ? Z(stride) : w;
    const auto* src1 = static_cast<const uint8_t*>(run.area("src1", true, h, w, rowStep, 1, false));
    const auto* src2 = static_cast<const uint8_t*>(run.area("src2", true, h, w, rowStep, 1, false));
    auto* src1Pyr = levelArray<Level>(run, "src1Pyr", true, nPyramidLevels);
    auto* src2Pyr = levelArray<Level>(run, "src2Pyr", true, nPyramidLevels);
    Level* dxyPyr[2] = {nullptr, nullptr};
    if constexpr (gradients) {
        dxyPyr[0] = levelArray<Level>(run, "dx1Pyr", true, nPyramidLevels);
        dxyPyr[1] = levelArray<Level>(run, "dy1Pyr", true, nPyramidLevels);
    }

    // Levels of a call that is not run are not laid out, and an entry is
    // stored only into an array that holds it (a large image can spend the
    // memory budget before the arrays: they are then laid out empty).
    const int32_t n = nPyramidLevels > kMaxLevels ? 0 : std::max<int32_t>(nPyramidLevels, 0);
    const size_t held1 = levelsHeld(run, src1Pyr), held2 = levelsHeld(run, src2Pyr);
    const size_t heldGradients[2] = {levelsHeld(run, dxyPyr[0]), levelsHeld(run, dxyPyr[1])};
    const int32_t spoilt = n > 1 ? 1 + static_cast<int32_t>((layout >> 5) % static_cast<uint32_t>(n - 1)) : 0;
    const uint32_t pad = (layout >> 3) % 4 == 1 ? 1 + (layout >> 8) % 17 : 0;
    const std::vector<Dims> sizes = levelSizes(layout & 1 ? Rule::HalfUp : Rule::HalfDown, static_cast<uint32_t>(w),
                                               static_cast<uint32_t>(h), static_cast<size_t>(n));
    for (int32_t l = 0; l < n; ++l) {
        const Dims d = sizes[static_cast<size_t>(l)];
        const bool spoil = l == spoilt && l > 0 && (layout >> 1) % 4 != 0;
        const uint32_t levelStride = l == 0 ? static_cast<uint32_t>(rowStep) : strided ? d.w + pad : d.w;
        if (l == 0) {
            // Level 0 is the images; entry 0 describes them, as a pyramid builder leaves it.
            if (held1 > 0) setLevel(run, src1Pyr, 0, src1, d.w, d.h, levelStride);
            if (held2 > 0) setLevel(run, src2Pyr, 0, src2, d.w, d.h, levelStride);
        } else {
            const void* a = run.area(at("src1Pyr", size_t(l)), true, d.h, d.w, levelStride, 1, false);
            const void* b = run.area(at("src2Pyr", size_t(l)), true, d.h, d.w, levelStride, 1, false);
            const uint32_t kind = spoil ? (layout >> 1) % 4 : 0;
            if (size_t(l) < held1)
                setLevel(run, src1Pyr, size_t(l), kind == 2 ? nullptr : a, kind == 1 ? d.w + 1 : d.w, d.h, levelStride);
            if (size_t(l) < held2)
                setLevel(run, src2Pyr, size_t(l), b, kind == 3 && !strided ? d.w ^ 1 : d.w, d.h,
                         kind == 3 && strided ? levelStride + 1 : levelStride);
        }
        if constexpr (gradients)
            for (int k = 0; k < 2; ++k)
                if (dxyPyr[k]) {
                    const Z row = Z(d.w) * 4;
                    const void* g = run.area(at(k ? "dy1Pyr" : "dx1Pyr", size_t(l)), true, d.h, row, row, 4, true);
                    if (size_t(l) < heldGradients[k]) setLevel(run, dxyPyr[k], size_t(l), g, d.w, d.h, 0);
                }
    }

    const Z points = featureLen > 0 ? Z(featureLen) * 2 : 0;
    const auto* featureXY = run.buffer<const float32_t*>("featureXY", 1, points * 4, points * 4, false);
    const float32_t* featureXY_estimate = nullptr;
    if constexpr (G == Gen::Third)
        featureXY_estimate = run.buffer<const float32_t*>("featureXY_estimate", 1, points * 4, points * 4, false);
    auto* featureXY_out = run.buffer<float32_t*>("featureXY_out", 1, points * 4, points * 4, false);
    const Z statuses = featureLen > 0 ? Z(featureLen) * 4 : 0;
    auto* featureStatus = run.buffer<int32_t*>("featureStatus", 1, statuses, statuses, false);
    if (scene % 4 != 0)
        placePoints(run, featureXY, featureXY_estimate, featureLen, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                    scene);

    const Level* dx1Pyr = withGradients % 4 <= 1 ? dxyPyr[0] : nullptr;
    const Level* dy1Pyr = withGradients % 4 == 0 ? dxyPyr[1] : nullptr;
    if constexpr (gradients) {
        const float32_t maxResidue = run.real<float32_t>("maxResidue");
        const float32_t minDisplacement = run.real<float32_t>("minDisplacement");
        const float32_t minEigenvalue = run.real<float32_t>("minEigenvalue");
        const int32_t lightingNormalized = run.integer<int32_t>("lightingNormalized");
        const auto track = [&](auto entry) {
            return run.call([&] {
                entry(src1, src2, width, height, src1Pyr, src2Pyr, dx1Pyr, dy1Pyr, featureXY, featureXY_out,
                      featureStatus, featureLen, windowWidth, windowHeight, maxIterations, nPyramidLevels, maxResidue,
                      minDisplacement, minEigenvalue, lightingNormalized);
            });
        };
        if constexpr (G == Gen::First)
            return track(nrkTrackLKOpticalFlowu8);
        else
            return track(nrkTrackLKOpticalFlowf32);
    } else if constexpr (G == Gen::Second) {
        return run.call([&] {
            nrkTrackLKOpticalFlowu8_v2(src1, src2, width, height, stride, src1Pyr, src2Pyr, featureXY, featureXY_out,
                                       featureStatus, featureLen, windowWidth, windowHeight, maxIterations,
                                       nPyramidLevels);
        });
    } else {
        const auto termCriteria = run.enumeration<nrkTerminationCriteria>("termCriteria");
        const float32_t maxEpsilon = run.real<float32_t>("maxEpsilon");
        const int32_t useInitialEstimate = run.integer<int32_t>("use_initial_estimate");
        return run.call([&] {
            return nrkTrackLKOpticalFlowu8_v3(src1, src2, width, height, stride, src1Pyr, src2Pyr, featureXY,
                                              featureXY_estimate, featureXY_out, featureStatus, featureLen,
                                              windowWidth, windowHeight, nPyramidLevels, termCriteria, maxIterations,
                                              maxEpsilon, useInitialEstimate);
        });
    }
}

template <class T, bool Cam>
Outcome meanShift(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    nrkTermCriteria criteria;
    criteria.max_iter = run.likely<int32_t>("criteria.max_iter", {1, 2, 3, 10, 100, 0, -1});
    criteria.epsilon = run.real<float32_t>("criteria.epsilon");
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", Z(srcWidth) * Z(sizeof(T)), sizeof(T));
    const Z rowStep = srcStride ? Z(srcStride) : Z(u32(Z(srcWidth) * Z(sizeof(T))));
    const auto* src = run.buffer<const T*>("src", srcHeight, Z(srcWidth) * Z(sizeof(T)), rowStep, true);
    auto* window = run.buffer<nrkRectangleInt*>("window", 1, sizeof(nrkRectangleInt), sizeof(nrkRectangleInt), false);
    nrkBox2D* circuBox = Cam ? run.buffer<nrkBox2D*>("circuBox", 1, sizeof(nrkBox2D), sizeof(nrkBox2D), false) : nullptr;

    // The pixels of one step: the window clipped to the image (at least one,
    // the restart of a window that misses it). A step also clips the window
    // and divides its sums exactly (128-bit quotients): under qemu-aarch64
    // about what the sums of 130 32-bit pixels cost (15 float pixels), so a
    // step counts as its pixels plus 128, and a tiny window that cycles
    // through every step costs per unit what a large one does.
    constexpr Z kStepCost = 128;
    const Z W = srcWidth, H = srcHeight;
    const Z w = window && run.sizeOf(window) ? min2(Z(window->width), W) : W;
    const Z h = window && run.sizeOf(window) ? min2(Z(window->height), H) : H;
    const Z steps = max2(Z(criteria.max_iter), 1);
    run.work(steps * (max2(w * h, 1) + kStepCost) + (Cam ? min2(w + 20, W) * min2(h + 20, H) : 0));
    return run.call([&] {
        if constexpr (Cam) {
            if constexpr (std::is_same_v<T, uint8_t>)
                return nrkConAdaTracku8(src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
            else if constexpr (std::is_same_v<T, int32_t>)
                return nrkConAdaTracks32(src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
            else
                return nrkConAdaTrackf32(src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
        } else {
            (void)circuBox;
            if constexpr (std::is_same_v<T, uint8_t>)
                return nrkMeanShiftu8(src, srcWidth, srcHeight, srcStride, window, criteria);
            else if constexpr (std::is_same_v<T, int32_t>)
                return nrkMeanShifts32(src, srcWidth, srcHeight, srcStride, window, criteria);
            else
                return nrkMeanShiftf32(src, srcWidth, srcHeight, srcStride, window, criteria);
        }
    });
}

} // namespace

Outcome meanShiftu8(Run& run) { return meanShift<uint8_t, false>(run); }
Outcome meanShifts32(Run& run) { return meanShift<int32_t, false>(run); }
Outcome meanShiftf32(Run& run) { return meanShift<float32_t, false>(run); }
Outcome conAdaTracku8(Run& run) { return meanShift<uint8_t, true>(run); }
Outcome conAdaTracks32(Run& run) { return meanShift<int32_t, true>(run); }
Outcome conAdaTrackf32(Run& run) { return meanShift<float32_t, true>(run); }

Outcome trackLKu8(Run& run) { return trackLK<Gen::First>(run); }
Outcome trackLKf32(Run& run) { return trackLK<Gen::FirstFloat>(run); }
Outcome trackLKu8_v2(Run& run) { return trackLK<Gen::Second>(run); }
Outcome trackLKu8_v3(Run& run) { return trackLK<Gen::Third>(run); }

} // namespace nrkfuzz
