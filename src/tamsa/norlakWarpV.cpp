// Perspective and affine warps, patch extraction and the SE2 Jacobian in
// NEON registers. Coordinates, reciprocals, inside tests, fractions and the
// blends run on whole vectors (four pixels, eight for the fixed-point
// paths); the source taps are gathered lane by lane through the addresses
// the vectors computed, an outside lane having no address and taking its
// border rule. The pixels after the last whole vector go to the scalar
// forms the C members use, so both kinds give the same bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakResample.h"
#include "cpu/norlakWarpAffine.h"
#include "cpu/norlakWarpPerspective.h"
#include "tamsa/norlakScaleLanesV.h"
#include "tamsa/norlakV.h"

namespace {

using namespace nrk::affine;
using nrk::resample::ScratchBlock;
using nrk::warp::Matrix;
using nrk::warp::Outside;
using nrk::warp::Sampler;
using nrk::warp::Targets;

// ---- Perspective ---------------------------------------------------------------

alignas(16) constexpr float kLanes[4] = {0.0f, 1.0f, 2.0f, 3.0f};

// The maxnm step must come first: it returns the number when one operand is NaN, so a NaN position
// gets fraction 0, whereas vminq alone would pass the NaN on. The clamp also bounds the difference
// when the integer conversion saturated.
inline float32x4_t fractionV(float32x4_t s, int32x4_t i)
{
    const float32x4_t f = vsubq_f32(s, vcvtq_f32_s32(i));
    return vminq_f32(vmaxnmq_f32(f, vdupq_n_f32(0.0f)), vdupq_n_f32(1.0f));
}

// Adds or subtracts a half by sign and lets the conversion truncate toward zero, so 2.5 gives 3
// and -2.5 gives -3. NaN converts to 0, a plausible index, so the caller has to reject NaN lanes
// itself.
inline int32x4_t roundHalfAwayV(float32x4_t v)
{
    const float32x4_t half = vdupq_n_f32(0.5f);
    return vcvtq_s32_f32(vbslq_f32(vcgeq_f32(v, vdupq_n_f32(0.0f)), vaddq_f32(v, half), vsubq_f32(v, half)));
}

// Half-open test, lo <= v < hi, on integer indices; inSpanV below includes its upper end.
inline uint32x4_t within(int32x4_t v, int32_t lo, int32_t hi)
{
    return vandq_u32(vcgeq_s32(v, vdupq_n_s32(lo)), vcltq_s32(v, vdupq_n_s32(hi)));
}

// Whether each lane lies in the closed span [lo, hi] (false for NaN).
inline uint32x4_t inSpanV(float32x4_t v, float lo, float hi)
{
    return vandq_u32(vcgeq_f32(v, vdupq_n_f32(lo)), vcleq_f32(v, vdupq_n_f32(hi)));
}

// The bilinear blends of four lanes, cn channels each, from the lanes' tap
// addresses (null: outside). With kEdgeTaps a lane on the image's last
// column (row) has fraction 0 there and reads that pixel for its missing
// neighbour, so nothing past the row or the last row is read.
template <bool kEdgeTaps>
inline void blendGroup(const Sampler& s, const uint8_t* const (&at)[4], int32x4_t ix, int32x4_t iy, float32x4_t fx,
                       float32x4_t fy, uint32x4_t inside, uint8_t* out)
{
    const size_t cn = s.cn, stride = s.stride;
    const bool constant = s.outside == Outside::kConstant;
    // Widened to 32 bits so that it can be selected against the blended lanes before they are cut
    // down to bytes.
    const uint32x4_t border = vdupq_n_u32(s.border);
    // Filled only when kEdgeTaps is set; the other instantiation never reads them, because
    // !kEdgeTaps short-circuits both tests below.
    uint32_t notLastX[4], notLastY[4];
    if constexpr (kEdgeTaps) {
        vst1q_u32(notLastX, vcltq_s32(ix, vdupq_n_s32(s.lastX)));
        vst1q_u32(notLastY, vcltq_s32(iy, vdupq_n_s32(s.lastY)));
    }
    for (size_t c = 0; c < cn; ++c) {
        // Zeroed so that a lane without an address still blends defined values; its result is then
        // replaced by the border or not stored at all.
        uint8_t taps[16] = {};
        for (int k = 0; k < 4; ++k) {
            if (!at[k]) continue;
            const uint8_t* p = at[k] + c;
            // On the last column the step to the right neighbour becomes 0, so p01 repeats p00 and
            // p11 repeats p10. The row step does the same on the last row.
            const size_t right = !kEdgeTaps || notLastX[k] ? cn : 0;
            const size_t below = !kEdgeTaps || notLastY[k] ? stride : 0;
            // The sixteen bytes are grouped by corner, not by pixel: four upper-left taps, then
            // upper-right, lower-left and lower-right, which is the order px.val is read in below.
            taps[k] = p[0];
            taps[4 + k] = p[right];
            taps[8 + k] = p[below];
            taps[12 + k] = p[below + right];
        }
        const float32x4x4_t px = nrk::scale::widenTaps(taps);
        const float32x4_t p00 = px.val[0], p01 = px.val[1], p10 = px.val[2], p11 = px.val[3];
        // Multiply and add are written as separate steps, each with its own rounding; a fused form
        // could change the last bit and with it the truncated byte. With taps 10, 20, 30, 40, fx
        // 0.5 and fy 0.25, top is 15, bottom is 35 and the result is 20.
        const float32x4_t top = vaddq_f32(vmulq_f32(vsubq_f32(p01, p00), fx), p00);
        const float32x4_t bottom = vaddq_f32(vmulq_f32(vsubq_f32(p11, p10), fx), p10);
        // The conversion truncates, so 20.9 is stored as 20; no half is added.
        uint32x4_t v = vcvtq_u32_f32(vaddq_f32(vmulq_f32(vsubq_f32(bottom, top), fy), top));
        if (constant) v = vbslq_u32(inside, v, border);
        uint32_t values[4];
        vst1q_u32(values, v);
        // A lane with no address is stored only under the constant rule. Otherwise its destination
        // bytes keep what they held before the call.
        for (int k = 0; k < 4; ++k)
            if (at[k] || constant) out[k * cn + c] = static_cast<uint8_t>(values[k]);
    }
}

// Four destination pixels (cn bytes each at out) from four sample points.
// Inlined into the walk over a local copy of the sampler, whose fields and
// the vectors made from them then stay in registers across the row.
[[gnu::always_inline]] inline void sampleGroup(const Sampler& s, float32x4_t sx, float32x4_t sy, uint8_t* out)
{
    const float32x4_t zero = vdupq_n_f32(0.0f);
    int32x4_t ix, iy;
    float32x4_t fx = zero, fy = zero;
    uint32x4_t spanX, spanY, inside;
    // Nearest tests the rounded integer index against a half-open range, while bilinear tests the
    // unrounded position against a closed one. Each mode therefore uses its own sampler limits,
    // and they can't be swapped.
    if (s.nearest) {
        ix = roundHalfAwayV(sx);
        iy = roundHalfAwayV(sy);
        spanX = within(ix, s.loX, s.hiX);
        spanY = within(iy, s.loY, s.hiY);
        // A value that differs from itself is NaN. The rounding turned such a lane into index 0,
        // which could pass the range tests, so it is excluded here.
        const uint32x4_t numbers = vandq_u32(vceqq_f32(sx, sx), vceqq_f32(sy, sy));
        inside = vandq_u32(numbers, vandq_u32(spanX, spanY));
    } else {
        // Floor, not truncation, keeps the fraction right below zero: -0.25 gives index -1 and
        // fraction 0.75.
        ix = vcvtmq_s32_f32(sx);
        iy = vcvtmq_s32_f32(sy);
        fx = fractionV(sx, ix);
        fy = fractionV(sy, iy);
        spanX = inSpanV(sx, s.minX, s.maxX);
        spanY = inSpanV(sy, s.minY, s.maxY);
        inside = vandq_u32(spanX, spanY);
    }
    const bool replicate = s.outside == Outside::kReplicate, constant = s.outside == Outside::kConstant;
    if (replicate) {
        // As samplePixel: an outside lane clamps each axis whose position
        // leaves the sampler's span, and drops that axis's fraction.
        const int32x4_t z = vdupq_n_s32(0);
        // The masks are per axis. With lastX 9, a lane at x 12.3 and y 3.4 whose y is in span
        // becomes column 9 with fraction 0, but keeps row 3 and fraction 0.4.
        const uint32x4_t clampX = vbicq_u32(vmvnq_u32(spanX), inside);
        const uint32x4_t clampY = vbicq_u32(vmvnq_u32(spanY), inside);
        ix = vbslq_s32(clampX, vminq_s32(vmaxq_s32(ix, z), vdupq_n_s32(s.lastX)), ix);
        iy = vbslq_s32(clampY, vminq_s32(vmaxq_s32(iy, z), vdupq_n_s32(s.lastY)), iy);
        // A zero fraction makes the blend return the clamped pixel itself; the old fraction would
        // mix in a neighbour of the wrong column.
        fx = vbslq_f32(clampX, zero, fx);
        fy = vbslq_f32(clampY, zero, fy);
    }
    int32_t xs[4], ys[4];
    uint32_t in[4];
    vst1q_s32(xs, ix);
    vst1q_s32(ys, iy);
    vst1q_u32(in, inside);
    // A null entry is how the code below recognises an outside lane. Under replicate each lane
    // gets an address, since its indices were clamped above. The products are formed in signed
    // pointer width so that large images do not overflow 32 bits.
    const uint8_t* at[4];
    for (int k = 0; k < 4; ++k)
        at[k] = in[k] || replicate ? s.src + static_cast<ptrdiff_t>(ys[k]) * static_cast<ptrdiff_t>(s.stride) +
                                         static_cast<ptrdiff_t>(xs[k]) * static_cast<ptrdiff_t>(s.cn)
                                   : nullptr;
    if (s.nearest) {
        const size_t cn = s.cn;
        // Whole pixels of cn bytes are copied. When the lane is outside and the rule is not
        // constant, neither branch runs and the destination pixel stays as it was.
        for (int k = 0; k < 4; ++k) {
            if (at[k])
                std::memcpy(out + k * cn, at[k], cn);
            else if (constant)
                std::memset(out + k * cn, s.border, cn);
        }
        return;
    }
    // Only a group with a lane on the last column or row of the image
    // takes the per-lane tap offsets.
    if (s.edgeTaps &&
        vmaxvq_u32(vorrq_u32(vceqq_s32(ix, vdupq_n_s32(s.lastX)), vceqq_s32(iy, vdupq_n_s32(s.lastY)))) != 0)
        blendGroup<true>(s, at, ix, iy, fx, fy, inside, out);
    else
        blendGroup<false>(s, at, ix, iy, fx, fy, inside, out);
}

// Row walker for the perspective warps. It handles whole groups of four, returns the number of
// columns done, and hands back through tx, ty and tw the undivided coordinates of the next column,
// from which the rest of the row can continue.
struct GroupsV {
    template <size_t P>
    static uint32_t row(const Matrix& M, const Targets<P>& t, uint8_t* const (&row)[P], uint32_t width, float rowX,
                        float rowY, float rowW, bool estimate, float& tx, float& ty, float& tw)
    {
        const float* m = M.m;
        // Local copies matter because writes through a uint8_t pointer may alias any object;
        // sampler fields read through t might have to be reloaded after each store.
        Sampler samplers[P];
        for (size_t p = 0; p < P; ++p) samplers[p] = t.sampler[p];
        const float32x4_t lanes = vld1q_f32(kLanes);
        // Lane k starts at rowX + k·m[0]. With rowX 10 and m[0] 1.5 the lanes hold 10, 11.5, 13
        // and 14.5, and each group then adds 6.
        float32x4_t X = vaddq_f32(vdupq_n_f32(rowX), vmulq_f32(lanes, vdupq_n_f32(m[0])));
        float32x4_t Y = vaddq_f32(vdupq_n_f32(rowY), vmulq_f32(lanes, vdupq_n_f32(m[3])));
        float32x4_t W = vaddq_f32(vdupq_n_f32(rowW), vmulq_f32(lanes, vdupq_n_f32(m[6])));
        // Positions advance by repeated addition, so their rounding accumulates along the row.
        // Recomputing them from x would give slightly different coordinates and could change
        // output bytes.
        const float32x4_t stepX = vdupq_n_f32(m[0] * 4.0f), stepY = vdupq_n_f32(m[3] * 4.0f),
                          stepW = vdupq_n_f32(m[6] * 4.0f);
        uint32_t x = 0;
        for (; x + 4 <= width; x += 4) {
            float32x4_t r;
            // The two modes do not give identical reciprocals: the estimate path ends close to
            // 1/W, the other path is a correctly rounded division.
            if (estimate) {
                r = vrecpeq_f32(W);
                // One Newton step, r·(2 - W·r), which roughly doubles the number of correct bits.
                // For W 4 and r 0.24 it gives 0.2496, and the second step gives 0.24999936.
                r = vmulq_f32(vrecpsq_f32(W, r), r);
                r = vmulq_f32(vrecpsq_f32(W, r), r);
            } else {
                r = vdivq_f32(vdupq_n_f32(1.0f), W);
            }
            const float32x4_t sx = vmulq_f32(r, X), sy = vmulq_f32(r, Y);
            // All P planes share one position per pixel, but each has its own channel count, so
            // the byte offset is computed per plane.
            for (size_t p = 0; p < P; ++p) sampleGroup(samplers[p], sx, sy, row[p] + size_t{x} * samplers[p].cn);
            X = vaddq_f32(X, stepX);
            Y = vaddq_f32(Y, stepY);
            W = vaddq_f32(W, stepW);
        }
        // After the loop lane 0 holds the coordinates of column x, the first one not yet written,
        // including the rounding accumulated so far.
        tx = vgetq_lane_f32(X, 0);
        ty = vgetq_lane_f32(Y, 0);
        tw = vgetq_lane_f32(W, 0);
        return x;
    }
};

// ---- Clipped affine ---------------------------------------------------------------

// Four Q16 positions p + k·step, k = 0..3, wrapping.
inline uint32x4_t positions4(int32_t p, int32_t step)
{
    // The wrapping helpers avoid signed overflow, which is undefined in C++. With p 32768 and step
    // 98304 (0.5 and 1.5) the lanes are 32768, 131072, 229376 and 327680, that is 0.5, 2, 3.5 and
    // 5.
    const uint32_t lanes[4] = {static_cast<uint32_t>(p), static_cast<uint32_t>(wrapAdd(p, step)),
                               static_cast<uint32_t>(wrapAdd(p, wrapMul(step, 2))),
                               static_cast<uint32_t>(wrapAdd(p, wrapMul(step, 3)))};
    return vld1q_u32(lanes);
}

// The lanes are stepped as unsigned so they wrap, but compared as signed, so a position just below
// zero clamps to 0 and not to hi.
inline int32x4_t clampV(uint32x4_t p, int32_t hi)
{
    return vminq_s32(vmaxq_s32(vreinterpretq_s32_u32(p), vdupq_n_s32(0)), vdupq_n_s32(hi));
}

// Works in two passes over the rows. The first fills the background and records each row's span
// and starting position; the second reads those tables and samples only inside the spans.
nrkStatus clippedNearestV(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          const float* matrix, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                          uint32_t* dstBorder, nrkBorderType borderType, uint8_t borderValue)
{
    if (dstWidth == 0 || dstHeight == 0) return NORLAK_SUCCESS;
    const ClipFrame f(matrix, srcWidth, srcHeight, true);
    // The tables only speed the walk up: without them (or past a narrow
    // source) the portable member gives the same bits.
    ScratchBlock positions, borders;
    // Each row needs two 32-bit entries in either table. The product is taken in 64 bits so a
    // large height cannot wrap it.
    const uint64_t tableBytes = uint64_t{dstHeight} * 8;
    if (!f.narrow || !positions.obtainAlignedForSpeed(tableBytes, 16) ||
        (!dstBorder && !borders.obtainAlignedForSpeed(tableBytes, 16))) {
        // One block may have been obtained although the other failed, so both are given back
        // before the portable member runs and needs memory of its own.
        positions.release();
        borders.release();
        return nrkTransformAffineClippedu8_v3C(src, srcWidth, srcHeight, srcStride, matrix, dst, dstWidth, dstHeight,
                                               dstStride, dstBorder, NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR,
                                               borderType, borderValue);
    }
    int32_t* left = positions.as<int32_t>();
    // When the caller wants the borders, its array doubles as the span table, and the second pass
    // reads the pairs back from it. It must hold two entries per destination row.
    uint32_t* pairs = dstBorder ? dstBorder : borders.as<uint32_t>();
    const uint8_t background = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    for (uint32_t y = 0; y < dstHeight; ++y) {
        // The entire row gets the background first and the span overwrites its part later. Only
        // dstWidth bytes are set, so padding up to the stride is untouched.
        std::memset(dst + size_t{y} * dstStride, background, dstWidth);
        const Span s = searchRow(f, dstWidth, f.rowX(y), f.rowY(y));
        pairs[2 * size_t{y}] = s.left;
        pairs[2 * size_t{y} + 1] = s.right;
        // Inside positions of a narrow source fit 32 bits.
        left[2 * size_t{y}] = static_cast<int32_t>(s.px);
        left[2 * size_t{y} + 1] = static_cast<int32_t>(s.py);
    }
    const int32x4_t lastX = vdupq_n_s32(lastIndex(srcWidth));
    const int32x4_t lastY = vdupq_n_s32(lastIndex(srcHeight));
    // Four pixels' worth of movement per vector step; the vector additions wrap just as the scalar
    // helpers do.
    const uint32x4_t half = vdupq_n_u32(0x8000), stepX = vdupq_n_u32(static_cast<uint32_t>(wrapMul(f.a[0], 4))),
                     stepY = vdupq_n_u32(static_cast<uint32_t>(wrapMul(f.a[3], 4)));
    const int32x4_t zero = vdupq_n_s32(0);
    for (uint32_t y = 0; y < dstHeight; ++y) {
        const Span s{pairs[2 * size_t{y}], pairs[2 * size_t{y} + 1], left[2 * size_t{y}], left[2 * size_t{y} + 1]};
        uint8_t* out = dst + size_t{y} * dstStride;
        uint32x4_t px = positions4(left[2 * size_t{y}], f.a[0]), py = positions4(left[2 * size_t{y} + 1], f.a[3]);
        uint32_t x = s.left;
        for (; x + 4 <= s.right; x += 4) {
            // Rounded half up, clamped into the source.
            const int32x4_t rx = vshrq_n_s32(vreinterpretq_s32_u32(vaddq_u32(px, half)), 16);
            // The arithmetic shift floors after the half is added: 2.5 is 163840, plus 32768 is
            // 196608, giving 3, while -1.5 gives -1. Ties therefore go upward, unlike in
            // roundHalfAwayV.
            const int32x4_t ry = vshrq_n_s32(vreinterpretq_s32_u32(vaddq_u32(py, half)), 16);
            // Rounding can reach one past the last index, or below 0, for a position near the
            // edge; the clamp keeps the reads below within the source.
            const int32x4_t ix = vminq_s32(vmaxq_s32(rx, zero), lastX), iy = vminq_s32(vmaxq_s32(ry, zero), lastY);
            int32_t xs[4], ys[4];
            vst1q_s32(xs, ix);
            vst1q_s32(ys, iy);
            for (int k = 0; k < 4; ++k)
                out[x + k] = src[static_cast<size_t>(ys[k]) * srcStride + static_cast<size_t>(xs[k])];
            px = vaddq_u32(px, stepX);
            py = vaddq_u32(py, stepY);
        }
        // Finishes columns x up to s.right, at most three when the vector loop ran. It gets the
        // original span s as well as x, so it does not depend on the vector positions.
        spanTailC(src, srcStride, f, s, x, out, false);
    }
    return NORLAK_SUCCESS;
}

// Eight later pixels of a span from their table entries.
inline void blendEight(const uint8_t* src, size_t stride, const uint64_t* offsets, const int32_t* fractions,
                       bool horizontal, uint8_t* out)
{
    uint8_t c00[8], c01[8], c10[8], c11[8];
    for (int k = 0; k < 8; ++k) {
        const uint8_t* p = src + offsets[k];
        // With a zero fraction the neighbour is the pixel itself. Its weight would be zero anyway,
        // and a position exactly on the last column or row then reads nothing beyond it.
        const size_t right = fractions[2 * k] ? 1 : 0, below = fractions[2 * k + 1] ? stride : 0;
        c00[k] = p[0];
        c01[k] = p[right];
        c10[k] = p[below];
        c11[k] = p[below + right];
    }
    // Signed lanes are needed because the tap differences below may be negative.
    const int16x8_t a = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(c00)));
    const int16x8_t b = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(c01)));
    const int16x8_t c = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(c10)));
    const int16x8_t d = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(c11)));
    int16x4_t halves[2];
    for (int h = 0; h < 2; ++h) {
        // The table holds fx and fy alternately, and vld2q separates them again. Each half takes
        // four pairs, hence the step of 8 entries.
        const int32x4x2_t f = vld2q_s32(fractions + 8 * h);
        const int32x4_t fx = f.val[0], fy = f.val[1];
        const int32x4_t p00 = vmovl_s16(h ? vget_high_s16(a) : vget_low_s16(a));
        const int32x4_t p01 = vmovl_s16(h ? vget_high_s16(b) : vget_low_s16(b));
        int32x4_t v;
        // A horizontal row ignores fy and the lower taps, and rounds once. For 10 and 20 with fx
        // 0x8000 the product is 327680, plus 32768, shifted by 16 is 5, giving 15.
        if (horizontal) {
            v = vaddq_s32(p00, vshrq_n_s32(vaddq_s32(vmulq_s32(fx, vsubq_s32(p01, p00)), vdupq_n_s32(0x8000)), 16));
        } else {
            const int32x4_t p10 = vmovl_s16(h ? vget_high_s16(c) : vget_low_s16(c));
            const int32x4_t p11 = vmovl_s16(h ? vget_high_s16(d) : vget_low_s16(d));
            const int32x4_t r256 = vdupq_n_s32(256);
            // The horizontal blends keep seven extra bits. With p00 10, p01 20 and fx 0x8000, top
            // is 1280 + 640 = 1920, which is 15 times 128.
            const int32x4_t top =
                vaddq_s32(vshlq_n_s32(p00, 7), vshrq_n_s32(vaddq_s32(vmulq_s32(fx, vsubq_s32(p01, p00)), r256), 9));
            const int32x4_t bottom =
                vaddq_s32(vshlq_n_s32(p10, 7), vshrq_n_s32(vaddq_s32(vmulq_s32(fx, vsubq_s32(p11, p10)), r256), 9));
            // Seven extra bits are what the 32-bit product can carry: the largest difference is
            // 255·128 = 32640, and 32640·65535 plus the rounding term is 2139095168, just below
            // 2^31. An eighth bit would overflow.
            const int32x4_t mid =
                vshrq_n_s32(vaddq_s32(vmulq_s32(vsubq_s32(bottom, top), fy), vdupq_n_s32(0x8000)), 16);
            // Removes the seven bits with rounding. For top 1920, bottom 4480 and fy 0x4000, mid
            // is 640, and 2560 + 64 shifted by 7 gives 20.
            v = vshrq_n_s32(vaddq_s32(vaddq_s32(top, mid), vdupq_n_s32(64)), 7);
        }
        halves[h] = vmovn_s32(v);
    }
    vst1_u8(out, vqmovun_s16(vcombine_s16(halves[0], halves[1])));
}

// Handles one row at a time: background, span search, the first pixel by its own rule, then a
// table pass that computes offsets and fractions, a blend pass that reads them, and a scalar tail.
// The tables are one row long and reused for each row.
nrkStatus transformAffineClippedBLu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                      const float* matrix, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight,
                                      uint32_t dstStride, uint32_t* dstBorder, nrkBorderType borderType,
                                      uint8_t borderValue)
{
    if (dstWidth == 0 || dstHeight == 0) return NORLAK_SUCCESS;
    // Tables for speed only, as above.
    ScratchBlock addresses, fractions;
    const uint64_t tableBytes = uint64_t{dstWidth} * 8;
    const ClipFrame f(matrix, srcWidth, srcHeight, false);
    if (!f.narrow || !addresses.obtainForSpeed(tableBytes) || !fractions.obtainForSpeed(tableBytes)) {
        addresses.release();
        fractions.release();
        return nrkTransformAffineClippedu8_v3C(src, srcWidth, srcHeight, srcStride, matrix, dst, dstWidth, dstHeight,
                                               dstStride, dstBorder, NORLAK_INTERPOLATION_TYPE_BILINEAR, borderType,
                                               borderValue);
    }
    uint64_t* offsets = addresses.as<uint64_t>();
    int32_t* fxy = fractions.as<int32_t>();
    // These casts rely on f.narrow having been tested above.
    const int32_t clampX = static_cast<int32_t>(f.clampX), clampY = static_cast<int32_t>(f.clampY);
    const uint8_t background = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    const uint32x4_t stepX = vdupq_n_u32(static_cast<uint32_t>(wrapMul(f.a[0], 4))),
                     stepY = vdupq_n_u32(static_cast<uint32_t>(wrapMul(f.a[3], 4)));
    const int32x4_t low16 = vdupq_n_s32(0xFFFF);
    // Kept at 32 bits because vmull_u32 below widens the product to 64, so row offsets are not cut
    // off in large images.
    const uint32x2_t rowBytes = vdup_n_u32(srcStride);
    for (uint32_t y = 0; y < dstHeight; ++y) {
        uint8_t* out = dst + size_t{y} * dstStride;
        std::memset(out, background, dstWidth);
        const Span s = searchRow(f, dstWidth, f.rowX(y), f.rowY(y));
        // Written before the empty-row test, so a row without inside pixels still gets its pair.
        if (dstBorder) {
            dstBorder[2 * size_t{y}] = s.left;
            dstBorder[2 * size_t{y} + 1] = s.right;
        }
        // A left end equal to dstWidth marks an empty span. The test has to precede the next
        // store, which would otherwise write one byte past the row.
        if (s.left == dstWidth) continue;
        // The first pixel goes through firstOfSpan instead of the blend used for the later ones,
        // so the vectors start one column and one step further on.
        out[s.left] = firstOfSpan(tapsAt(src, srcStride, f, s.px, s.py));
        const bool horizontal = rowIsHorizontal(f, s);
        // The subtraction is unsigned and needs s.right to be at least s.left + 1, which holds
        // only for a span that is not empty.
        const uint32_t first = s.left + 1, count = s.right - first;
        // Rounded down to a multiple of 8: a count of 21 gives 16 here and leaves 5 for the tail.
        // The table loop in fours and the blend loop in eights thus end at the same pixel.
        const uint32_t whole = count & ~7u;
        // Positions, clamped into the source, as offsets and fraction pairs
        // (inside positions of a narrow source fit 32 bits).
        uint32x4_t px = positions4(static_cast<int32_t>(s.px + f.a[0]), f.a[0]),
                   py = positions4(static_cast<int32_t>(s.py + f.a[3]), f.a[3]);
        for (uint32_t k = 0; k < whole; k += 4) {
            const int32x4_t cx = clampV(px, clampX), cy = clampV(py, clampY);
            const uint32x4_t ix = vreinterpretq_u32_s32(vshrq_n_s32(cx, 16));
            const uint32x4_t iy = vreinterpretq_u32_s32(vshrq_n_s32(cy, 16));
            // Offset is iy·stride + ix in 64 bits; row 3, stride 640 and column 5 give 1925. The
            // fractions below come from the same clamped positions, so a position beyond the limit
            // loses its old fraction too.
            vst1q_u64(offsets + k, vaddw_u32(vmull_u32(vget_low_u32(iy), rowBytes), vget_low_u32(ix)));
            vst1q_u64(offsets + k + 2, vaddw_u32(vmull_u32(vget_high_u32(iy), rowBytes), vget_high_u32(ix)));
            int32x4x2_t pair;
            pair.val[0] = vandq_s32(cx, low16);
            pair.val[1] = vandq_s32(cy, low16);
            // Stores fx and fy alternately, the layout blendEight loads; pixel k has its pair at
            // 2k and 2k + 1.
            vst2q_s32(fxy + 2 * k, pair);
            px = vaddq_u32(px, stepX);
            py = vaddq_u32(py, stepY);
        }
        for (uint32_t k = 0; k < whole; k += 8)
            blendEight(src, srcStride, offsets + k, fxy + 2 * k, horizontal, out + first + k);
        spanTailC(src, srcStride, f, s, first + whole, out, horizontal);
    }
    return NORLAK_SUCCESS;
}

// ---- 8x8 patch --------------------------------------------------------------------

// value = a + ((f·(b - a)) >> 8), eight lanes, the products in 32 bits.
inline int16x8_t blend8(int16x8_t a, int16x8_t b, int16x8_t f)
{
    // The difference of two bytes fits 16 bits, but 255·255 = 65025 does not fit a signed 16-bit
    // lane, hence the widening products. The shift floors, so falling values round downward: a 20,
    // b 10 and f 1 give 19.
    const int16x8_t d = vsubq_s16(b, a);
    const int16x4_t lo = vshrn_n_s32(vmull_s16(vget_low_s16(f), vget_low_s16(d)), 8);
    const int16x4_t hi = vshrn_n_s32(vmull_s16(vget_high_s16(f), vget_high_s16(d)), 8);
    return vaddq_s16(a, vcombine_s16(lo, hi));
}

// ---- Any-size patch ------------------------------------------------------------------

// Eight pixels from two groups of four positions.
inline void patchEight(const uint8_t* src, size_t stride, int32_t lastX, int32_t lastY, const float32x4_t (&x)[2],
                       const float32x4_t (&y)[2], uint8_t* out)
{
    // Indexed by corner first and pixel second, so that each corner loads as one vector of eight.
    uint8_t taps[4][8];
    float32x4_t fx[2], fy[2];
    for (int g = 0; g < 2; ++g) {
        // The conversion truncates toward zero, which equals floor only for positions that are not
        // negative. The fractions are taken from these indices before clamping.
        const int32x4_t i = vcvtq_s32_f32(x[g]), j = vcvtq_s32_f32(y[g]);
        fx[g] = vsubq_f32(x[g], vcvtq_f32_s32(i));
        fy[g] = vsubq_f32(y[g], vcvtq_f32_s32(j));
        const int32x4_t zero = vdupq_n_s32(0), lx = vdupq_n_s32(lastX), ly = vdupq_n_s32(lastY);
        const int32x4_t i0 = vminq_s32(vmaxq_s32(i, zero), lx), j0 = vminq_s32(vmaxq_s32(j, zero), ly);
        const int32x4_t one = vdupq_n_s32(1);
        // The neighbour is also limited to the last index. On the last column both taps are the
        // same pixel, so the fraction has no effect and nothing past the row is read.
        const int32x4_t i1 = vminq_s32(vaddq_s32(i0, one), lx), j1 = vminq_s32(vaddq_s32(j0, one), ly);
        int32_t c0[4], c1[4], r0[4], r1[4];
        vst1q_s32(c0, i0);
        vst1q_s32(c1, i1);
        vst1q_s32(r0, j0);
        vst1q_s32(r1, j1);
        for (int k = 0; k < 4; ++k) {
            const uint8_t* a = src + static_cast<size_t>(r0[k]) * stride;
            const uint8_t* b = src + static_cast<size_t>(r1[k]) * stride;
            taps[0][4 * g + k] = a[c0[k]];
            taps[1][4 * g + k] = a[c1[k]];
            taps[2][4 * g + k] = b[c0[k]];
            taps[3][4 * g + k] = b[c1[k]];
        }
    }
    uint16x8_t wide[4];
    for (int t = 0; t < 4; ++t) wide[t] = vmovl_u8(vld1_u8(taps[t]));
    uint16x4_t v[2];
    for (int g = 0; g < 2; ++g) {
        // Returns corner t of the current group of four as floats, taken from the low or high half
        // of the eight widened bytes.
        auto lane = [&](int t) {
            return vcvtq_f32_u32(vmovl_u16(g ? vget_high_u16(wide[t]) : vget_low_u16(wide[t])));
        };
        const float32x4_t p00 = lane(0), p01 = lane(1), p10 = lane(2), p11 = lane(3);
        const float32x4_t top = vaddq_f32(vmulq_f32(vsubq_f32(p01, p00), fx[g]), p00);
        const float32x4_t bottom = vaddq_f32(vmulq_f32(vsubq_f32(p11, p10), fx[g]), p10);
        // The result is truncated, not rounded. This narrowing and the one to bytes both saturate,
        // so an out-of-range value ends at 0 or 255 and does not wrap.
        v[g] = vqmovn_u32(vcvtq_u32_f32(vaddq_f32(vmulq_f32(vsubq_f32(bottom, top), fy[g]), top)));
    }
    vst1_u8(out, vqmovn_u16(vcombine_u16(v[0], v[1])));
}

// ---- SE2 Jacobian ---------------------------------------------------------------------

// The ten sums of one row, eight columns a step, in 64-bit lanes.
void se2RowV(const Se2Row& r, uint32_t from, uint32_t to, Se2Sums& s)
{
    int64x2_t xx = vdupq_n_s64(0), xy = xx, xt = xx, yy = xx, yt = xx, tt = xx, xe = xx, ye = xx, te = xx;
    uint64x2_t absE = vdupq_n_u64(0);
    alignas(16) const int32_t lanes[4] = {0, 1, 2, 3};
    const uint32x4_t dyc = vdupq_n_u32(static_cast<uint32_t>(r.dyc));
    uint32_t x = from;
    for (; x + 8 <= to; x += 8) {
        // The neighbour loads span r.w[x - 1] to r.w[x + 8], so the range from..to needs one
        // readable column on either side.
        const uint8x8_t wl = vld1_u8(r.w + x - 1), wr = vld1_u8(r.w + x + 1), wu = vld1_u8(r.up + x),
                        wd = vld1_u8(r.down + x), wc = vld1_u8(r.w + x), tc = vld1_u8(r.t + x);
        // The widening subtraction is unsigned and wraps modulo 65536; read as signed, it gives
        // the true difference from -255 to 255.
        const int16x8_t hx = vreinterpretq_s16_u16(vsubl_u8(wr, wl)), hy = vreinterpretq_s16_u16(vsubl_u8(wd, wu));
        const int16x8_t he = vreinterpretq_s16_u16(vsubl_u8(wc, tc));
        const int16x8_t dx = vld1q_s16(r.dx + x), dy = vld1q_s16(r.dy + x);
        // Absolute differences are summed in pairs to 32 and then 64 bits, so the total cannot
        // overflow on a long row.
        absE = vpadalq_u32(absE, vpaddlq_u16(vabdl_u8(wc, tc)));
        for (int h = 0; h < 2; ++h) {
            auto half = [h](int16x8_t v) { return h ? vget_high_s16(v) : vget_low_s16(v); };
            // Each gradient adds the central difference of the warped image to the target's stored
            // derivative. The sum is widened to 32 bits because a 16-bit derivative plus 255 might
            // not fit.
            const int32x4_t gx = vaddl_s16(half(hx), half(dx)), gy = vaddl_s16(half(hy), half(dy));
            const int32x4_t e = vmovl_s16(half(he));
            // (x - cx)·gy - (y - cy)·gx, wrapping in 32 bits.
            const int32_t x0 = wrapSub(static_cast<int32_t>(x + 4 * h), r.cx);
            const uint32x4_t xc = vreinterpretq_u32_s32(vaddq_s32(vdupq_n_s32(x0), vld1q_s32(lanes)));
            // Computed on unsigned lanes, since the low 32 bits of a product are the same for
            // either sign and the wrap is then well defined.
            const int32x4_t gt = vreinterpretq_s32_u32(
                vsubq_u32(vmulq_u32(xc, vreinterpretq_u32_s32(gy)), vmulq_u32(dyc, vreinterpretq_u32_s32(gx))));
            const int32x2_t gxl = vget_low_s32(gx), gyl = vget_low_s32(gy), gtl = vget_low_s32(gt);
            const int32x2_t el = vget_low_s32(e);
            // Each line adds the low pair of products and then the high pair, so all four columns
            // enter the two 64-bit lanes.
            xx = vmlal_high_s32(vmlal_s32(xx, gxl, gxl), gx, gx);
            xy = vmlal_high_s32(vmlal_s32(xy, gxl, gyl), gx, gy);
            xt = vmlal_high_s32(vmlal_s32(xt, gxl, gtl), gx, gt);
            yy = vmlal_high_s32(vmlal_s32(yy, gyl, gyl), gy, gy);
            yt = vmlal_high_s32(vmlal_s32(yt, gyl, gtl), gy, gt);
            tt = vmlal_high_s32(vmlal_s32(tt, gtl, gtl), gt, gt);
            xe = vmlal_high_s32(vmlal_s32(xe, gxl, el), gx, e);
            ye = vmlal_high_s32(vmlal_s32(ye, gyl, el), gy, e);
            te = vmlal_high_s32(vmlal_s32(te, gtl, el), gt, e);
        }
    }
    auto add = [](uint64_t& total, int64x2_t v) {
        // Adding as unsigned gives the right result for negative sums modulo 2^64: a lane of -5
        // adds 2^64 - 5, which lowers the total by 5.
        total += static_cast<uint64_t>(vgetq_lane_s64(v, 0)) + static_cast<uint64_t>(vgetq_lane_s64(v, 1));
    };
    add(s.xx, xx);
    add(s.xy, xy);
    add(s.xt, xt);
    add(s.yy, yy);
    add(s.yt, yt);
    add(s.tt, tt);
    add(s.xe, xe);
    add(s.ye, ye);
    add(s.te, te);
    s.absE += vgetq_lane_u64(absE, 0) + vgetq_lane_u64(absE, 1);
    // The remaining columns, fewer than eight, add into the same sums; a range shorter than eight
    // is done entirely here.
    for (; x < to; ++x) se2Column(r, x, s);
}

} // namespace

NRK_WARP_PERSPECTIVE_MEMBERS(V, GroupsV);

// Chooses the walk by interpolation type. Any type not listed returns NORLAK_EBADPARAM without
// touching the destination or dstBorder.
nrkStatus nrkTransformAffineClippedu8_v3V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                          uint32_t srcStride, const float32_t* affineMatrix, uint8_t* dst,
                                          uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                                          uint32_t* dstBorder, nrkInterpolationType interpolation,
                                          nrkBorderType borderType, uint8_t borderValue)
{
    if (interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR)
        return clippedNearestV(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight, dstStride,
                               dstBorder, borderType, borderValue);
    // Area requests take the bilinear path and get identical output.
    if (interpolation == NORLAK_INTERPOLATION_TYPE_BILINEAR || interpolation == NORLAK_INTERPOLATION_TYPE_AREA)
        return transformAffineClippedBLu8V(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth,
                                           dstHeight, dstStride, dstBorder, borderType, borderValue);
    return NORLAK_EBADPARAM;
}

NRK_CLIPPED_AFFINE_EARLIER_MEMBERS(V);

// The bicubic warp has one implementation, the portable one.
void nrk3ChannelTransformAffineClippedBCu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, const float32_t* affineMatrix, uint8_t* dst,
                                            uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                                            uint32_t* dstBorder)
{
    nrk3ChannelTransformAffineClippedBCu8C(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth,
                                           dstHeight, dstStride, dstBorder);
}

// Extracts an 8x8 patch with Q16 positions and matrix. Returns 1 with the patch unwritten when
// patch8x8Inside rejects the request, and 0 on success.
int32_t nrkTransformAffine8x8u8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                    const int32_t* nPos, const int32_t* nAffine, uint8_t* patch, uint32_t patchStride)
{
    if (!patch8x8Inside(srcWidth, srcHeight, nPos, nAffine)) return 1;
    // Positions inside a source of at most 32768 pixels a side fit the
    // 32-bit lanes; larger sources take the portable 64-bit walk.
    if (srcWidth > 32768 || srcHeight > 32768)
        return nrkTransformAffine8x8u8C(src, srcWidth, srcHeight, srcStride, nPos, nAffine, patch, patchStride);
    const int32_t a = nAffine[0], b = nAffine[1], c = nAffine[2], d = nAffine[3];
    // nPos is the source position of patch pixel (4, 4), so the walk starts four columns and four
    // rows earlier. With nPos[0] at 100·65536, a 65536 and b 0, column 0 samples x 96 and column 4
    // samples x 100.
    int32_t rowX = wrapSub(wrapSub(nPos[0], wrapMul(a, 4)), wrapMul(b, 4));
    int32_t rowY = wrapSub(wrapSub(nPos[1], wrapMul(c, 4)), wrapMul(d, 4));
    // The column offsets are the same in each row, so they are built once and only the row start
    // is added inside the loop.
    const uint32x4_t ua0 = positions4(0, a), ua1 = positions4(wrapMul(a, 4), a);
    const uint32x4_t uc0 = positions4(0, c), uc1 = positions4(wrapMul(c, 4), c);
    const int32x4_t low8 = vdupq_n_s32(0xFF);
    for (uint32_t v = 0; v < 8; ++v) {
        const uint32x4_t rx = vdupq_n_u32(static_cast<uint32_t>(rowX)), ry = vdupq_n_u32(static_cast<uint32_t>(rowY));
        const int32x4_t X[2] = {vreinterpretq_s32_u32(vaddq_u32(rx, ua0)), vreinterpretq_s32_u32(vaddq_u32(rx, ua1))};
        const int32x4_t Y[2] = {vreinterpretq_s32_u32(vaddq_u32(ry, uc0)), vreinterpretq_s32_u32(vaddq_u32(ry, uc1))};
        int32_t ix[8], iy[8], fx[8], fy[8];
        for (int h = 0; h < 2; ++h) {
            vst1q_s32(ix + 4 * h, vshrq_n_s32(X[h], 16));
            vst1q_s32(iy + 4 * h, vshrq_n_s32(Y[h], 16));
            // Only the upper eight of the sixteen fraction bits are used: position 0x00028040
            // gives index 2 and fraction 0x80.
            vst1q_s32(fx + 4 * h, vandq_s32(vshrq_n_s32(X[h], 8), low8));
            vst1q_s32(fy + 4 * h, vandq_s32(vshrq_n_s32(Y[h], 8), low8));
        }
        uint8_t t[4][8];
        for (int k = 0; k < 8; ++k) {
            const uint8_t* p = src + static_cast<size_t>(iy[k]) * srcStride + static_cast<size_t>(ix[k]);
            // The test is on the reduced eight-bit fraction, the weight blend8 actually uses, so a
            // neighbour is skipped exactly when its weight is zero.
            const size_t right = fx[k] ? 1 : 0, below = fy[k] ? srcStride : 0;
            t[0][k] = p[0];
            t[1][k] = p[right];
            t[2][k] = p[below];
            t[3][k] = p[below + right];
        }
        const int16x8_t f = vcombine_s16(vmovn_s32(vld1q_s32(fx)), vmovn_s32(vld1q_s32(fx + 4)));
        const int16x8_t g = vcombine_s16(vmovn_s32(vld1q_s32(fy)), vmovn_s32(vld1q_s32(fy + 4)));
        auto taps = [&](int i) { return vreinterpretq_s16_u16(vmovl_u8(vld1_u8(t[i]))); };
        // Each blend stays between its two inputs, so the intermediate rows remain within 0 to 255
        // and the final narrowing loses nothing.
        const int16x8_t top = blend8(taps(0), taps(1), f), bottom = blend8(taps(2), taps(3), f);
        vst1_u8(patch + size_t{v} * patchStride, vqmovun_s16(blend8(top, bottom, g)));
        rowX = wrapAdd(rowX, b);
        rowY = wrapAdd(rowY, d);
    }
    return 0;
}

// patchCorners both validates the request and supplies the position of the first patch pixel in
// start; on rejection the function returns 1 and nPatch is not written.
int32_t nrkTransformAffineu8_v2V(const uint8_t* nImage, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 const float32_t* nPos, const float32_t* nAffine, uint8_t* nPatch, uint32_t patchWidth,
                                 uint32_t patchHeight, uint32_t patchStride)
{
    float start[2];
    if (!patchCorners(srcWidth, srcHeight, nPos, nAffine, patchWidth, patchHeight, start)) return 1;
    const int32_t lastX = lastIndex(srcWidth);
    const int32_t lastY = lastIndex(srcHeight);
    const float a0 = nAffine[0], a1 = nAffine[1], a2 = nAffine[2], a3 = nAffine[3];
    const float32x4_t lanes = vld1q_f32(kLanes);
    const float32x4_t stepX = vdupq_n_f32(a0 * 4.0f), stepY = vdupq_n_f32(a2 * 4.0f);
    // The number of columns the eight-wide loop covers, as a float: a width of 21 gives 16.
    const float tailAt = static_cast<float>(patchWidth & ~7u);
    float rowX = start[0], rowY = start[1];
    for (uint32_t v = 0; v < patchHeight; ++v) {
        uint8_t* out = nPatch + size_t{v} * patchStride;
        float32x4_t lx = vaddq_f32(vdupq_n_f32(rowX), vmulq_f32(lanes, vdupq_n_f32(a0)));
        float32x4_t ly = vaddq_f32(vdupq_n_f32(rowY), vmulq_f32(lanes, vdupq_n_f32(a2)));
        uint32_t u = 0;
        for (; u + 8 <= patchWidth; u += 8) {
            // The second group is the first plus one step, and the next lx continues from the
            // second, so the positions accumulate by addition.
            const float32x4_t x[2] = {lx, vaddq_f32(lx, stepX)}, y[2] = {ly, vaddq_f32(ly, stepY)};
            patchEight(nImage, srcStride, lastX, lastY, x, y, out + u);
            lx = vaddq_f32(x[1], stepX);
            ly = vaddq_f32(y[1], stepY);
        }
        // The tail position is computed anew from the row start, not taken from lx and ly, whose
        // accumulated rounding could differ. For a width of 21 it starts at rowX + 16·a0.
        float tx = rowX + tailAt * a0, ty = rowY + tailAt * a2;
        for (; u < patchWidth; ++u) {
            out[u] = patchPixel(nImage, srcStride, lastX, lastY, tx, ty);
            tx += a0;
            ty += a2;
        }
        // The second matrix column, a1 and a3, moves the start down one patch row.
        rowX += a1;
        rowY += a3;
    }
    return 0;
}

void nrkJacobianSE2f32V(const uint8_t* warpedImage, const uint16_t* warpedBorder, const uint8_t* targetImage,
                        const int16_t* targetDX, const int16_t* targetDY, uint32_t width, uint32_t height,
                        uint32_t stride, float32_t* sumJTJ, float32_t* sumJTE, float32_t* sumError,
                        uint32_t* numPixels)
{
    // Everything but the per-row summation is left to the shared driver, which receives se2RowV as
    // its row routine.
    jacobianSE2(warpedImage, warpedBorder, targetImage, targetDX, targetDY, width, height, stride, sumJTJ, sumJTE,
                sumError, numPixels, se2RowV);
}
