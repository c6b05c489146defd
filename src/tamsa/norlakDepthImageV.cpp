// Depth images, NEON members: four pixels a vector, the scalar steps of
// norlakDepthImage.h after the last whole vector of a row.
//
// Undistortion: sixteen pixels an iteration, classified by four-pixel groups
// from column 0. The corrected disparity is the scalar one lane by lane
// (the bounded bit-pattern exponential included). With the depth
// conversion, a group whose four mask bytes are all set takes 1/x as the
// reciprocal estimate refined by two Newton steps (FRECPE, FRECPS twice),
// which may differ from the division in the last bits, unless a lane of the
// result is infinite (1/x overflows: the steps give the wrong sign there),
// when the group divides; a group with no mask
// byte set is zeros; a mixed group and the columns after the last whole
// group divide, as the C member does.
//
// Registration: the projection runs in lanes and ends in the same float
// values as the C member, the fast test of norlakDepthPosition.h in lanes
// (on the float coordinates only where the call has affine ones, whose
// targets come from 64-bit lanes); the depth buffer is then updated lane by
// lane in raster order, since two pixels of one vector may reach the same
// target. A vector with a lane the fast test leaves open goes out of line:
// lanes nearer than zMin meet their tier's test in lanes, and the lanes
// still open go through the scalar exact settlement. Every lane lands where
// its exact position puts it, as in the C member.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDepthImage.h"
#include "tamsa/norlakExpLanesV.h"
#include "tamsa/norlakV.h"

#include <cstring>
#include <limits>

namespace {

using namespace nrk::depth;

inline float32x4_t keepLanes(float32x4_t a, uint32x4_t keep)
{
    return vreinterpretq_f32_u32(vandq_u32(vreinterpretq_u32_f32(a), keep));
}

// Lane masks of four mask bytes (0xFF where set) widened to 32 bits.
inline uint32x4_t widenMask(uint8x8_t set)
{
    return vreinterpretq_u32_s32(vmovl_s16(vget_low_s16(vmovl_s8(vreinterpret_s8_u8(set)))));
}

// The columns of successive four-pixel vectors of a row from column 0,
// converted to float as the scalar code converts them.
class ColumnLanes {
  public:
    ColumnLanes()
    {
        static const uint32_t first[4] = {0, 1, 2, 3};
        columns_ = vld1q_u32(first);
    }
    float32x4_t next()
    {
        const float32x4_t fx = vcvtq_f32_u32(columns_);
        columns_ = vaddq_u32(columns_, vdupq_n_u32(4));
        return fx;
    }

  private:
    uint32x4_t columns_;
};

// ---- Undistortion and depth ------------------------------------------------

struct DisparityLanes {
    float32x4_t offset, slope, scale, bias;
    bool convert;
    explicit DisparityLanes(const Disparity& p)
        : offset(vdupq_n_f32(p.offset)), slope(vdupq_n_f32(p.slope)), scale(vdupq_n_f32(p.scale)),
          bias(vdupq_n_f32(p.bias)), convert(p.convert)
    {
    }
};

// One four-pixel group; groupSet is its four mask bytes after the set test
// (all ones: every pixel valid; 0: none).
inline void disparityGroupV(const float* src, const float* distortion, float* dst, uint32x4_t valid,
                            uint32_t groupSet, const DisparityLanes& l)
{
    const float32x4_t d = vld1q_f32(src);
    const uint32x4_t e = vminq_u32(nrk::expBitsLanes(vsubq_f32(l.offset, vmulq_f32(d, l.slope))),
                                   vdupq_n_u32(kExpBitsMax));
    const float32x4_t v = vaddq_f32(vmulq_f32(vld1q_f32(distortion), vreinterpretq_f32_u32(e)), d);
    if (!l.convert) {
        vst1q_f32(dst, keepLanes(v, valid));
        return;
    }
    if (groupSet == 0) {
        vst1q_f32(dst, vdupq_n_f32(0.0f));
        return;
    }
    const float32x4_t x = vaddq_f32(vmulq_f32(l.scale, v), l.bias);
    if (groupSet == 0xFFFFFFFFu) {
        float32x4_t r = vrecpeq_f32(x);
        r = vmulq_f32(r, vrecpsq_f32(x, r));
        r = vmulq_f32(r, vrecpsq_f32(x, r));
        // Where 1/x overflows the steps turn the estimate's infinity into
        // one of the other sign (2 - x inf); such a group divides.
        if (vmaxvq_u32(vceqq_f32(vabsq_f32(r), vdupq_n_f32(std::numeric_limits<float>::infinity()))) == 0) {
            vst1q_f32(dst, r);
            return;
        }
    }
    vst1q_f32(dst, keepLanes(vdivq_f32(vdupq_n_f32(1.0f), x), valid));
}

void disparityRowV(const float* src, const uint8_t* mask, const float* distortion, const Disparity& p, float* dst,
                   size_t n)
{
    const DisparityLanes l(p);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const uint8x16_t m = vld1q_u8(mask + i);
        const uint8x16_t set = vtstq_u8(m, m);
        uint32_t groups[4];
        vst1q_u32(groups, vreinterpretq_u32_u8(set));
        const uint8x8_t lo = vget_low_u8(set), hi = vget_high_u8(set);
        disparityGroupV(src + i, distortion + i, dst + i, widenMask(lo), groups[0], l);
        disparityGroupV(src + i + 4, distortion + i + 4, dst + i + 4, widenMask(vext_u8(lo, lo, 4)), groups[1], l);
        disparityGroupV(src + i + 8, distortion + i + 8, dst + i + 8, widenMask(hi), groups[2], l);
        disparityGroupV(src + i + 12, distortion + i + 12, dst + i + 12, widenMask(vext_u8(hi, hi, 4)), groups[3],
                        l);
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t bytes;
        std::memcpy(&bytes, mask + i, sizeof bytes);
        const uint8x8_t m = vreinterpret_u8_u32(vdup_n_u32(bytes));
        const uint8x8_t set = vtst_u8(m, m);
        disparityGroupV(src + i, distortion + i, dst + i, widenMask(set), vget_lane_u32(vreinterpret_u32_u8(set), 0),
                        l);
    }
    disparityRowFrom(i, n, src, mask, distortion, p, dst);
}

// ---- Back-projection -------------------------------------------------------

// One matrix row applied to four columns: (m[r][0] x + m[r][1] y) + m[r][2].
struct RayLanes {
    float32x4_t mx[3], my[3], m1[3];
    explicit RayLanes(const Rays& k)
    {
        for (int r = 0; r < 3; ++r) {
            mx[r] = vdupq_n_f32(k.m[3 * r]);
            my[r] = vdupq_n_f32(k.my[r]);
            m1[r] = vdupq_n_f32(k.m[3 * r + 2]);
        }
    }
    float32x4_t at(int r, float32x4_t fx) const { return vaddq_f32(vaddq_f32(vmulq_f32(mx[r], fx), my[r]), m1[r]); }
};

void cloudRowV(const float* src, const Rays& k, float* dst, size_t n)
{
    const RayLanes rays(k);
    const float32x4_t invalid = vdupq_n_f32(kInvalid), zero = vdupq_n_f32(0.0f);
    ColumnLanes columns;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const float32x4_t z = vld1q_f32(src + i);
        const float32x4_t fx = columns.next();
        const uint32x4_t valid = vcgtq_f32(z, zero);
        float32x4x3_t out;
        for (int r = 0; r < 3; ++r) out.val[r] = vbslq_f32(valid, vmulq_f32(z, rays.at(r, fx)), invalid);
        vst3q_f32(dst + 3 * i, out);
    }
    cloudRowFrom(i, n, src, k, dst);
}

// The open lanes (depth z, off: the distance of their float coordinates
// from a whole number) that meet the test with their tier's window, each
// valid from its depth on: the first one the depth reaches (the float
// depth is then positive). Out of line, like the landing of such lanes.
[[gnu::noinline]] uint32x4_t nearLanes(const NearTiers& near, float32x4_t z, float32x4_t off, uint32x4_t open)
{
    float32x4_t window = vdupq_n_f32(std::numeric_limits<float>::infinity());
    for (int k = NearTiers::kCount - 1; k >= 0; --k)
        window = vbslq_f32(vcgeq_f32(z, vdupq_n_f32(near.z[k])), vdupq_n_f32(near.window[k]), window);
    return vandq_u32(open, vcgtq_f32(off, window));
}

// A vector with lanes the fast test leaves open (off as above, NaN where
// both targets are exact): lanes nearer than zMin first meet their tier's
// test, then accepted lanes land and the lanes still open are settled, in
// raster order. Out of line, so that the vector loop's registers are saved
// only on this rare path.
[[gnu::noinline]] void landOpenLanes(const Landing to, const Registration& reg, const float* src, size_t i,
                                     uint32x4_t ok, uint32x4_t open, uint32x4_t tx, uint32x4_t ty, float32x4_t Pz,
                                     float32x4_t u, float32x4_t v, float32x4_t off)
{
    const float32x4_t z = vld1q_f32(src + i);
    if (vmaxvq_u32(vandq_u32(open, vcltq_f32(z, vdupq_n_f32(reg.fast.zMin)))) != 0) {
        const uint32x4_t near = nearLanes(*reg.near, z, off, open);
        const uint32x4_t inside =
            vandq_u32(vcltq_u32(tx, vdupq_n_u32(to.width)), vcltq_u32(ty, vdupq_n_u32(to.height)));
        open = vbicq_u32(open, near);
        ok = vorrq_u32(ok, vandq_u32(near, inside));
    }
    uint32_t X[4], Y[4], accepted[4], settled[4];
    float Z[4], U[4], V[4];
    vst1q_u32(X, tx);
    vst1q_u32(Y, ty);
    vst1q_u32(accepted, ok);
    vst1q_u32(settled, open);
    vst1q_f32(Z, Pz);
    vst1q_f32(U, u);
    vst1q_f32(V, v);
    const DepthBuffer buffer = to.buffer();
    for (int k = 0; k < 4; ++k) {
        if (accepted[k])
            buffer.land(Z[k], X[k], Y[k]);
        else if (settled[k])
            settle(to, Z[k], src[i + k], U[k], V[k], i + k);
    }
}

// The scalar columns after the last whole vector.
[[gnu::noinline]] void registerTailV(const Registration& reg, const float* src, size_t i, size_t n)
{
    const Registration local = reg;
    local.rowFrom(i, n, src);
}

// The exact targets of an affine axis for successive four-pixel vectors of
// a row: N in two 64-bit lanes a half, the truncation an arithmetic shift,
// the range one unsigned comparison (AffineAxis::target, lane by lane).
class AxisLanes {
  public:
    AxisLanes(const AffineAxis& a, int64_t rowStart, size_t i)
        : step_(vdupq_n_u64(static_cast<uint64_t>(a.perColumn) * 4)), below_(vdupq_n_u64(a.below)),
          span_(vdupq_n_u64(a.span)), shift_(vdupq_n_s64(-static_cast<int64_t>(a.shift)))
    {
        const uint64_t n0 = static_cast<uint64_t>(a.at(rowStart, i)), d = static_cast<uint64_t>(a.perColumn);
        const uint64_t first[4] = {n0, n0 + d, n0 + 2 * d, n0 + 3 * d};
        low_ = vld1q_u64(first);
        high_ = vld1q_u64(first + 2);
    }
    uint32x4_t next()
    {
        const uint32x4_t t = vcombine_u32(half(low_), half(high_));
        low_ = vaddq_u64(low_, step_);
        high_ = vaddq_u64(high_, step_);
        return t;
    }

  private:
    uint32x2_t half(uint64x2_t n) const
    {
        const uint64x2_t inside = vcltq_u64(vaddq_u64(n, below_), span_);
        int64x2_t t = vshlq_s64(vreinterpretq_s64_u64(n), shift_);
        t = vbicq_s64(t, vshrq_n_s64(t, 63)); // (-1, 0) truncates to 0
        return vmovn_u64(vornq_u64(vreinterpretq_u64_s64(t), inside));
    }

    uint64x2_t low_, high_, step_, below_, span_;
    int64x2_t shift_;
};

template <Axes kKind>
void registerRowAxesV(const Registration& reg, const float* src, size_t n)
{
    constexpr bool exactU = kKind == Axes::kExactU || kKind == Axes::kExact;
    constexpr bool exactV = kKind == Axes::kExactV || kKind == Axes::kExact;
    const Landing to = reg.to;
    const DepthBuffer buffer = to.buffer();
    const RayLanes rays(reg.rk);
    float32x4_t t[3], kc[9];
    for (int r = 0; r < 3; ++r) t[r] = vdupq_n_f32(reg.t[r]);
    for (int j = 0; j < 9; ++j) kc[j] = vdupq_n_f32(reg.kc[j]);
    const float32x4_t zMin = vdupq_n_f32(reg.fast.zMin), window = vdupq_n_f32(reg.fast.window);
    const float32x4_t zero = vdupq_n_f32(0.0f), infinity = vdupq_n_f32(std::numeric_limits<float>::infinity());
    const uint32x4_t width = vdupq_n_u32(to.width), height = vdupq_n_u32(to.height);
    AxisLanes exactX(reg.axes.axis[0], reg.rowStart[0], 0), exactY(reg.axes.axis[1], reg.rowStart[1], 0);
    ColumnLanes columns;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const float32x4_t z = vld1q_f32(src + i);
        const float32x4_t fx = columns.next();
        float32x4_t P[3];
        for (int r = 0; r < 3; ++r) P[r] = vaddq_f32(vmulq_f32(z, rays.at(r, fx)), t[r]);
        float32x4_t u = vdupq_n_f32(std::numeric_limits<float>::quiet_NaN()), v = u, off = u;
        uint32x4_t fast, tx, ty;
        if constexpr (exactU && exactV) {
            // Both targets exact: the float depth has only to be positive.
            fast = vandq_u32(vcltq_f32(z, infinity), vcgtq_f32(P[2], zero));
        } else {
            float32x4_t p[3];
            for (int r = 0; r < 3; ++r)
                p[r] = vaddq_f32(vaddq_f32(vmulq_f32(kc[3 * r], P[0]), vmulq_f32(kc[3 * r + 1], P[1])),
                                 vmulq_f32(kc[3 * r + 2], P[2]));
            if constexpr (!exactU) u = vdivq_f32(p[0], p[2]);
            if constexpr (!exactV) v = vdivq_f32(p[1], p[2]);
            // The scalar fast test, both float coordinates at once (the
            // minimum keeps a NaN, which fails it).
            if constexpr (exactU)
                off = vabdq_f32(v, vrndnq_f32(v));
            else if constexpr (exactV)
                off = vabdq_f32(u, vrndnq_f32(u));
            else
                off = vminq_f32(vabdq_f32(u, vrndnq_f32(u)), vabdq_f32(v, vrndnq_f32(v)));
            fast = vandq_u32(vcgeq_f32(z, zMin), vcgtq_f32(off, window));
        }
        // Fast lanes are not near a whole number: the saturating truncation
        // compared as unsigned with the size is the range test ((-1, 0)
        // truncates to 0, -1 and below wrap past it).
        if constexpr (exactU)
            tx = exactX.next();
        else
            tx = vreinterpretq_u32_s32(vcvtq_s32_f32(u));
        if constexpr (exactV)
            ty = exactY.next();
        else
            ty = vreinterpretq_u32_s32(vcvtq_s32_f32(v));
        const uint32x4_t open = vbicq_u32(vcgtq_f32(z, zero), fast);
        const uint32x4_t ok = vandq_u32(fast, vandq_u32(vcltq_u32(tx, width), vcltq_u32(ty, height)));
        if (vmaxvq_u32(open) != 0) {
            landOpenLanes(to, reg, src, i, ok, open, tx, ty, P[2], u, v, off);
            continue;
        }
        if (vmaxvq_u32(ok) == 0) continue;
        uint32_t X[4], Y[4], accepted[4];
        float Z[4];
        vst1q_u32(X, tx);
        vst1q_u32(Y, ty);
        vst1q_f32(Z, P[2]);
        vst1q_u32(accepted, ok);
        for (int k = 0; k < 4; ++k)
            if (accepted[k]) buffer.land(Z[k], X[k], Y[k]);
    }
    if (i < n) registerTailV(reg, src, i, n);
}

void registerRowV(const Registration& reg, const float* src, size_t n)
{
    switch (reg.kind) {
    case Axes::kFloat: return registerRowAxesV<Axes::kFloat>(reg, src, n);
    case Axes::kExactU: return registerRowAxesV<Axes::kExactU>(reg, src, n);
    case Axes::kExactV: return registerRowAxesV<Axes::kExactV>(reg, src, n);
    case Axes::kExact: return registerRowAxesV<Axes::kExact>(reg, src, n);
    }
}

void fillInvalidV(float* row, size_t n)
{
    const float32x4_t invalid = vdupq_n_f32(kInvalid);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        vst1q_f32(row + i, invalid);
        vst1q_f32(row + i + 4, invalid);
    }
    for (; i < n; ++i) row[i] = kInvalid;
}

} // namespace

NRK_DEPTH_IMAGE_MEMBERS(V, disparityRowV, registerRowV, fillInvalidV, cloudRowV)
