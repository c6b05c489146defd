// Pyramidal Lucas-Kanade tracking (portable in every slot), the derivative
// kernel behind calcIxIy_32f_ and the bilinear window kernel behind
// lkBilinearWindow_ (every window whose taps lie inside the level).
//
// One engine serves the three generations. Coarse to fine over
// nPyramidLevels levels: level 0 is src1/src2, level l >= 1 is entry l of the
// level arrays, each half the previous level (either rounding). At a level
// the point and the current guess are scaled by 2^-l; the first image's
// window (odd width x height around the point) is sampled bilinearly
// (edge repeating) with its 3x3 Sobel derivatives scaled by 1/8, which form
// the 2x2 gradient matrix G (float sums in row-major window order). Then
// Gauss-Newton: sample the second image's window at the guess, solve
// G d = sum((I - J) * grad I), move the guess by d; stop at the iteration
// limit, when the step is small, or when two steps cancel (the guess then
// goes back half a step). The guess doubles into the next finer level.
//
// Status 1: tracked, output the final guess; status 0: lost, output the
// input point. Lost when the point or the guess leaves level 0 (at coarser
// levels that level is only skipped), when G is singular (determinant of
// G / area below FLT_EPSILON) at level 0, and, in the first generation, when
// the smaller eigenvalue of G / area is below minEigenvalue at level 0 or the
// mean absolute residual over the final window exceeds maxResidue.
//
// Generation differences:
// - v1 (`nrkTrackLKOpticalFlowf32C`, also serving `nrkTrackLKOpticalFlowu8_`):
//   packed levels (stride = width); when dx1Pyr and dy1Pyr are both given
//   their float planes (Sobel x 0.125, the layout of the float gradient
//   pyramid) are sampled instead of differentiating the window, clamped to
//   the planes' interior (their border row and column are not written by the
//   builder); the step stop is |d| < minDisplacement; lightingNormalized
//   compares windows brought to zero mean and unit standard deviation.
// - v2: strided levels (a zero level-0 stride is the width, defaulted by the
//   entry), stop when |d| <= 0.01 px, lost only off the image or on a
//   singular matrix.
// - v3: termination as the usual pyramidal tracker treats its criteria:
//   iterations only (limit clamped to 0..100, epsilon 0.01), epsilon only
//   (30 iterations, epsilon clamped to 0..10) or both; the guess starts at
//   featureXY_estimate when use_initial_estimate is set.
// The iteration limit of v1 and v2 is clamped to 0..100 likewise.
//
// Refusals (every feature lost; v3 NORLAK_EBADPARAM): width or height 0 or
// at least 2^31, featureLen < 0 (nothing written), a window side below 3 or even,
// nPyramidLevels < 1 or above 32, a level 0 stride below the width, a level >= 1 that is
// null, not half its predecessor, strided below its width or different in
// the two pyramids, gradient planes that are null or not the level's size.
// A scratch request that fails loses every feature (v3 NORLAK_ENORES).
#include "common/norlakHelper.h"
#include "cpu/norlakCornerSubPix.h"
#include "cpu/norlakOpticalFlow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

struct Level {
    const uint8_t* i;
    const uint8_t* j;
    uint32_t w, h, stride;
    const float* dx; // gradient planes (packed, w floats a row) or null
    const float* dy;
};

struct Params {
    uint32_t ww, wh;
    int32_t maxIterations;
    float stop;        // squared step bound
    bool strictStop;   // stop when step^2 < stop (else <=)
    bool firstGeneration;
    float minEigenvalue, maxResidue;
    bool lighting;
};

// In double: the last column as a float rounds up from 2^24 on (a width of
// 2^24 + 4 took x = 2^24 + 4, one past the image, as inside).
bool inside(float x, float y, const Level& l)
{
    return x >= 0.0f && y >= 0.0f && double{x} <= double(l.w - 1) && double{y} <= double(l.h - 1);
}

// Brings a window to zero mean and unit standard deviation; answers the
// standard deviation (0 for a flat window, which is left as it is).
float normalise(float* v, size_t n)
{
    float sum = 0;
    for (size_t k = 0; k < n; ++k) sum += v[k];
    const float mean = sum / static_cast<float>(n);
    float sq = 0;
    for (size_t k = 0; k < n; ++k) sq += (v[k] - mean) * (v[k] - mean);
    const float sd = std::sqrt(sq / static_cast<float>(n));
    if (!(sd > 0.0f)) return 0.0f;
    for (size_t k = 0; k < n; ++k) v[k] = (v[k] - mean) / sd;
    return sd;
}

// Samples a gradient plane's interior (border row and column excluded when
// the plane has one) at (x, y).
void sampleGradient(const float* plane, uint32_t w, uint32_t h, float* out, uint32_t ww, uint32_t wh, float x, float y)
{
    if (w >= 3 && h >= 3)
        nrk::subpix::getRectSubPix(plane + w + 1, w - 2, h - 2, w * 4, out, ww, wh, x - 1.0f, y - 1.0f);
    else
        nrk::subpix::getRectSubPix(plane, w, h, w * 4, out, ww, wh, x, y);
}

// The image windows: those whose taps all lie inside through the window
// kernel, those reaching past an edge through the clamping sampler.
void sampleWindow(const uint8_t* plane, const Level& l, float* out, uint32_t pw, uint32_t ph, float cx, float cy)
{
    const nrk::subpix::Bilinear g = nrk::subpix::bilinearAt(cx, cy, pw, ph);
    if (nrk::subpix::tapsInside(g, l.w, l.h, pw, ph))
        NRK_HELPER_CALL(lkBilinearWindow_)(plane + size_t(g.y0) * l.stride + size_t(g.x0), l.stride, out, pw, ph, g.w);
    else
        nrk::subpix::getRectSubPix(plane, l.w, l.h, l.stride, out, pw, ph, cx, cy);
}

struct Buffers {
    float *patch, *ix, *iy, *ixiy, *iw, *jw;
};

// Tracks one feature; answers its status and leaves the result in next.
bool trackOne(const Level* levels, int32_t nLevels, const Params& p, const Buffers& b, float px, float py,
              float& nx, float& ny)
{
    const uint32_t ww = p.ww, wh = p.wh;
    const size_t n = size_t{ww} * wh;
    const float area = static_cast<float>(n);
    const float guessX = nx, guessY = ny;
    for (int32_t L = nLevels - 1; L >= 0; --L) {
        const Level& lv = levels[L];
        const float scale = std::ldexp(1.0f, -L);
        const float x = px * scale, y = py * scale;
        if (L == nLevels - 1) {
            nx = guessX * scale;
            ny = guessY * scale;
        } else {
            nx *= 2.0f;
            ny *= 2.0f;
        }
        if (!inside(x, y, lv)) {
            if (L == 0) return false;
            continue;
        }
        if (lv.dx) {
            sampleWindow(lv.i, lv, b.iw, ww, wh, x, y);
            sampleGradient(lv.dx, lv.w, lv.h, b.ix, ww, wh, x, y);
            sampleGradient(lv.dy, lv.w, lv.h, b.iy, ww, wh, x, y);
            for (size_t k = 0; k < n; ++k) {
                b.ixiy[2 * k] = b.ix[k];
                b.ixiy[2 * k + 1] = b.iy[k];
            }
        } else {
            sampleWindow(lv.i, lv, b.patch, ww + 2, wh + 2, x, y);
            NRK_HELPER_CALL(calcIxIy_32f_)(b.patch, b.ix, b.iy, b.ixiy, static_cast<int32_t>(ww),
                                           static_cast<int32_t>(wh));
            for (uint32_t r = 0; r < wh; ++r)
                std::memcpy(b.iw + size_t{r} * ww, b.patch + size_t(r + 1) * (ww + 2) + 1, ww * sizeof(float));
        }
        if (p.lighting) {
            const float sd = normalise(b.iw, n);
            if (sd > 0.0f)
                for (size_t k = 0; k < 2 * n; ++k) b.ixiy[k] /= sd;
        }
        float g[3];
        NRK_HELPER_CALL(lkGradientMatrix_)(b.ixiy, static_cast<uint32_t>(n), g);
        const float a = g[0] / area, bb = g[1] / area, c = g[2] / area;
        const float det = a * c - bb * bb;
        const float minEig = ((a + c) - std::sqrt((a - c) * (a - c) + 4.0f * bb * bb)) * 0.5f;
        if (!(det >= FLT_EPSILON) || (p.firstGeneration && minEig < p.minEigenvalue)) {
            if (L == 0) return false;
            continue;
        }
        float pdx = 0, pdy = 0;
        for (int32_t it = 0; it < p.maxIterations; ++it) {
            if (!inside(nx, ny, lv)) {
                if (L == 0) return false;
                break;
            }
            sampleWindow(lv.j, lv, b.jw, ww, wh, nx, ny);
            if (p.lighting) normalise(b.jw, n);
            float mismatch[2] = {0, 0};
            NRK_HELPER_CALL(lkMismatch_)(b.iw, b.jw, b.ixiy, static_cast<uint32_t>(n), mismatch);
            const float b1 = mismatch[0] / area, b2 = mismatch[1] / area;
            const float dx = (c * b1 - bb * b2) / det, dy = (a * b2 - bb * b1) / det;
            nx += dx;
            ny += dy;
            const float step = dx * dx + dy * dy;
            if (p.strictStop ? step < p.stop : step <= p.stop) break;
            if (it > 0 && std::fabs(dx + pdx) < 0.01f && std::fabs(dy + pdy) < 0.01f) {
                nx -= dx * 0.5f;
                ny -= dy * 0.5f;
                break;
            }
            pdx = dx;
            pdy = dy;
        }
    }
    const Level& l0 = levels[0];
    if (!inside(nx, ny, l0)) return false;
    if (p.firstGeneration) {
        sampleWindow(l0.j, l0, b.jw, ww, wh, nx, ny);
        if (p.lighting) normalise(b.jw, n);
        float r = 0;
        for (size_t k = 0; k < n; ++k) r += std::fabs(b.iw[k] - b.jw[k]);
        if (r / area > p.maxResidue) return false;
    }
    return true;
}

// A pyramid level of either generation as (ptr, width, height, stride).
struct LevelView {
    const void* ptr;
    uint32_t w, h, stride;
};
LevelView viewOf(const nrkPyramidLevel& l) { return {l.ptr, l.width, l.height, l.width}; }
LevelView viewOf(const nrkPyramidLevel_v2& l) { return {l.ptr, l.width, l.height, l.stride}; }

bool halfOf(uint32_t v, uint32_t prev) { return v >= 1 && (v == prev / 2 || v == prev / 2 + prev % 2); }

enum class Outcome { kDone, kRefused, kNoMemory };

template <class Lv>
Outcome track(const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height, uint32_t stride,
              const Lv* pyr1, const Lv* pyr2, const nrkPyramidLevel* dxPyr, const nrkPyramidLevel* dyPyr,
              const float* featureXY, const float* guessXY, float* out, int32_t* status, int32_t featureLen,
              int32_t nLevels, Params p)
{
    auto loseAll = [&] {
        for (int32_t k = 0; k < featureLen; ++k) {
            out[2 * size_t(k)] = featureXY[2 * size_t(k)];
            out[2 * size_t(k) + 1] = featureXY[2 * size_t(k) + 1];
            status[k] = 0;
        }
    };
    if (featureLen < 0) return Outcome::kRefused;
    const bool ok = width && height && width < 0x80000000u && height < 0x80000000u && stride >= width &&
                    p.ww >= 3 && p.wh >= 3 && (p.ww & 1) && (p.wh & 1) && nLevels >= 1 && nLevels <= 32;
    if (!ok) {
        loseAll();
        return Outcome::kRefused;
    }
    Level levels[32];
    levels[0] = {src1, src2, width, height, stride, nullptr, nullptr};
    for (int32_t l = 1; l < nLevels; ++l) {
        const LevelView a = viewOf(pyr1[l]), b = viewOf(pyr2[l]);
        if (!a.ptr || !b.ptr || a.w != b.w || a.h != b.h || a.stride != b.stride || a.stride < a.w ||
            !halfOf(a.w, levels[l - 1].w) || !halfOf(a.h, levels[l - 1].h)) {
            loseAll();
            return Outcome::kRefused;
        }
        levels[l] = {static_cast<const uint8_t*>(a.ptr), static_cast<const uint8_t*>(b.ptr), a.w, a.h, a.stride,
                     nullptr, nullptr};
    }
    if (dxPyr && dyPyr)
        for (int32_t l = 0; l < nLevels; ++l) {
            if (!dxPyr[l].ptr || !dyPyr[l].ptr || uint64_t{levels[l].w} * 4 > UINT32_MAX ||
                dxPyr[l].width != levels[l].w || dyPyr[l].width != levels[l].w ||
                dxPyr[l].height != levels[l].h || dyPyr[l].height != levels[l].h) {
                loseAll();
                return Outcome::kRefused;
            }
            levels[l].dx = static_cast<const float*>(dxPyr[l].ptr);
            levels[l].dy = static_cast<const float*>(dyPyr[l].ptr);
        }
    if (featureLen == 0) return Outcome::kDone;
    const uint64_t n = uint64_t{p.ww} * p.wh;
    const uint64_t patchN = uint64_t{p.ww + 2} * (p.wh + 2);
    nrk::corners::ScratchBlock block((patchN + 6 * n) * 4, nrk::corners::ScratchBlock::kAligned16);
    if (!block) {
        loseAll();
        return Outcome::kNoMemory;
    }
    Buffers b;
    b.patch = block.as<float>();
    b.ix = b.patch + patchN;
    b.iy = b.ix + n;
    b.ixiy = b.iy + n;
    b.iw = b.ixiy + 2 * n;
    b.jw = b.iw + n;
    p.maxIterations = std::clamp(p.maxIterations, 0, 100);
    for (int32_t k = 0; k < featureLen; ++k) {
        const float px = featureXY[2 * size_t(k)], py = featureXY[2 * size_t(k) + 1];
        float nx = guessXY[2 * size_t(k)], ny = guessXY[2 * size_t(k) + 1];
        const bool tracked = trackOne(levels, nLevels, p, b, px, py, nx, ny);
        out[2 * size_t(k)] = tracked ? nx : px;
        out[2 * size_t(k) + 1] = tracked ? ny : py;
        status[k] = tracked ? 1 : 0;
    }
    return Outcome::kDone;
}

uint32_t side(int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); }

} // namespace

void calcIxIy_32fC(const float32_t* src, float32_t* ix, float32_t* iy, float32_t* ixiy, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    for (uint32_t r = 0; r < static_cast<uint32_t>(height); ++r)
        nrk::flow::ixIyRange(src, ix, iy, ixiy, static_cast<uint32_t>(width), r, 0, static_cast<uint32_t>(width));
}

void lkBilinearWindowC(const uint8_t* src, uint32_t stride, float32_t* out, uint32_t pw, uint32_t ph,
                       const float32_t* w)
{
    // Weights read once: the rows' stores could otherwise reach them.
    const float32_t w00 = w[0], w01 = w[1], w10 = w[2], w11 = w[3];
    for (uint32_t j = 0; j < ph; ++j, src += stride)
        nrk::subpix::bilinearRow(src, src + stride, out + size_t{j} * pw, 0, pw, w00, w01, w10, w11);
}

void lkGradientMatrixC(const float32_t* ixiy, uint32_t n, float32_t* g)
{
    g[0] = g[1] = g[2] = 0;
    nrk::flow::gradientRange(ixiy, 0, n, g);
}

void lkMismatchC(const float32_t* iw, const float32_t* jw, const float32_t* ixiy, uint32_t n, float32_t* b)
{
    nrk::flow::mismatchRange(iw, jw, ixiy, 0, n, b);
}

void nrkTrackLKOpticalFlowf32C(const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height,
                               const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr,
                               const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr,
                               const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus,
                               int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations,
                               int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement,
                               float32_t minEigenvalue, int32_t lightingNormalized)
{
    const Params p{side(windowWidth), side(windowHeight), maxIterations, minDisplacement * minDisplacement,
                   true, true, minEigenvalue, maxResidue, lightingNormalized != 0};
    track(src1, src2, width, height, width, src1Pyr, src2Pyr, dx1Pyr, dy1Pyr, featureXY, featureXY, featureXY_out,
          featureStatus, featureLen, nPyramidLevels, p);
}

void nrkTrackLKOpticalFlowu8_v2C(const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height,
                                 uint32_t stride, const nrkPyramidLevel_v2* src1Pyr, const nrkPyramidLevel_v2* src2Pyr,
                                 const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus,
                                 int32_t featureLen, int32_t windowWidth, int32_t windowHeight,
                                 int32_t maxIterations, int32_t nPyramidLevels)
{
    const Params p{side(windowWidth), side(windowHeight), maxIterations, 0.01f * 0.01f, false, false, 0, 0, false};
    track(src1, src2, width, height, stride, src1Pyr, src2Pyr, nullptr, nullptr, featureXY,
          featureXY, featureXY_out, featureStatus, featureLen, nPyramidLevels, p);
}

nrkStatus nrkTrackLKOpticalFlowu8_v3C(const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height,
                                      uint32_t stride, const nrkPyramidLevel_v2* src1Pyr,
                                      const nrkPyramidLevel_v2* src2Pyr, const float32_t* featureXY,
                                      const float32_t* featureXY_estimate, float32_t* featureXY_out,
                                      int32_t* featureStatus, int32_t featureLen, int32_t windowWidth,
                                      int32_t windowHeight, int32_t nPyramidLevels,
                                      nrkTerminationCriteria termCriteria, int32_t maxIterations, float32_t maxEpsilon,
                                      int32_t use_initial_estimate)
{
    int32_t iterations = 30;
    float eps = 0.01f;
    switch (termCriteria) {
    case NORLAK_TERM_CRITERIA_ITERATIONS:
        iterations = maxIterations;
        break;
    case NORLAK_TERM_CRITERIA_EPSILON:
        eps = maxEpsilon;
        break;
    case NORLAK_TERM_CRITERIA_BOTH:
        iterations = maxIterations;
        eps = maxEpsilon;
        break;
    default:
        for (int32_t k = 0; k < featureLen; ++k) {
            featureXY_out[2 * size_t(k)] = featureXY[2 * size_t(k)];
            featureXY_out[2 * size_t(k) + 1] = featureXY[2 * size_t(k) + 1];
            featureStatus[k] = 0;
        }
        return NORLAK_EBADPARAM;
    }
    // A NaN epsilon counts as 0.
    eps = eps > 0.0f ? std::min(eps, 10.0f) : 0.0f;
    const Params p{side(windowWidth), side(windowHeight), iterations, eps * eps, false, false, 0, 0, false};
    const Outcome o = track(src1, src2, width, height, stride, src1Pyr, src2Pyr, nullptr, nullptr,
                            featureXY, use_initial_estimate ? featureXY_estimate : featureXY, featureXY_out,
                            featureStatus, featureLen, nPyramidLevels, p);
    return o == Outcome::kDone ? NORLAK_SUCCESS : o == Outcome::kNoMemory ? NORLAK_ENORES : NORLAK_EBADPARAM;
}
