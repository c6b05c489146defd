// NEON general resize (nearest neighbour, bilinear, area), the
// nearest-neighbour and the fixed-point bilinear down-scalers: the walks and
// tables of cpu/norlakScale.h with vector row kernels, 16 destination pixels
// a step, the portable kernels' scalar loops finishing each row.
//
// Gathers. Sixteen source bytes picked by an index table are read as one
// 64-byte window and a four-register table look-up when the indices span
// fewer than 64 bytes (every enlargement and reductions up to about 4:1);
// the window is moved back from the row end so that it never leaves the
// columns the table reaches. Wider spans load byte by byte. Every row
// shares the column table, so the window starts and byte offsets are
// worked out once per call (the gather plan), in the same scratch block as
// the table or row buffer that the portable member requests, made larger.
//
// The area path differs from the portable member where one direction is
// enlarged and the other reduced: the sums are grouped by source column
// (vertical first) or by source row (horizontal first), which can move a
// result lying within rounding of a half by one. Its integer-ratio path
// sums blocks through a row of 32-bit column sums from the scratch service;
// when that row is refused it computes the pixels by the coverage method.
#include "cpu/norlakScale.h"
#include "tamsa/norlakScaleLanesV.h"

using namespace nrk;
using namespace nrk::scale;

namespace {

// ---- Byte gathers ----------------------------------------------------------------

// Window starts and byte offsets of the 16-column groups of an index table
// (one or two index sets, e.g. left and right columns), computed once per
// call: every row gathers through the same table. A group whose indices
// span 64 bytes or more has no window and is gathered byte by byte.
class GatherPlan {
  public:
    static constexpr int32_t kNoWindow = INT32_MIN;
    static constexpr uint64_t bytes(uint64_t n, int sets) { return n / 16 * (4 + 16 * uint64_t(sets)); }

    // index(s, j): index of column j in set s; every index lies in reach.
    template <class Index>
    GatherPlan(void* memory, size_t n, int sets, Reach reach, Index index)
        : groups_(n / 16), sets_(static_cast<size_t>(sets)), bytes_(static_cast<uint8_t*>(memory))
    {
        for (size_t g = 0; g < groups_; ++g) {
            int64_t lo = INT64_MAX, hi = INT64_MIN;
            for (int set = 0; set < sets; ++set)
                for (size_t k = 0; k < 16; ++k) {
                    lo = std::min<int64_t>(lo, index(set, 16 * g + k));
                    hi = std::max<int64_t>(hi, index(set, 16 * g + k));
                }
            // The window ends inside the reach: moved back from its end.
            const int64_t start = std::min(lo, reach.hi - 63);
            const int32_t s = hi - lo < 64 && start >= reach.lo ? static_cast<int32_t>(start) : kNoWindow;
            std::memcpy(bytes_ + 4 * g, &s, 4);
            if (s == kNoWindow) continue;
            for (int set = 0; set < sets; ++set)
                for (size_t k = 0; k < 16; ++k) offsetsOf(g, set)[k] = static_cast<uint8_t>(index(set, 16 * g + k) - s);
        }
    }

    size_t groups() const { return groups_; }
    int32_t start(size_t g) const
    {
        int32_t s;
        std::memcpy(&s, bytes_ + 4 * g, 4);
        return s;
    }
    // The 16 bytes of set `set` of group g from its window.
    uint8x16_t pick(const uint8x16x4_t& window, size_t g, int set) const
    {
        return lookup64(window, vld1q_u8(offsetsOf(g, set)));
    }

  private:
    uint8_t* offsetsOf(size_t g, int set) const { return bytes_ + 4 * groups_ + (g * sets_ + set) * 16; }

    size_t groups_, sets_;
    uint8_t* bytes_;
};

// row[cols[j]] for the row, 16 columns a step through the plan.
template <class I>
void gatherRow(const uint8_t* row, const I* cols, const GatherPlan& plan, uint8_t* dst, uint32_t n)
{
    for (size_t g = 0; g < plan.groups(); ++g) {
        const int32_t s = plan.start(g);
        if (s != GatherPlan::kNoWindow)
            vst1q_u8(dst + 16 * g, plan.pick(load64(row + s), g, 0));
        else
            for (size_t j = 16 * g; j < 16 * g + 16; ++j) dst[j] = row[cols[j]];
    }
    for (size_t j = 16 * plan.groups(); j < n; ++j) dst[j] = row[cols[j]];
}

// The two sets (left, right) of group g: from the window, or byte by byte.
template <class Left, class Right>
inline void pickPair(const uint8_t* row, const GatherPlan& plan, size_t g, Left left, Right right, uint8x16_t* l,
                     uint8x16_t* r)
{
    const int32_t s = plan.start(g);
    if (s != GatherPlan::kNoWindow) {
        const uint8x16x4_t window = load64(row + s);
        *l = plan.pick(window, g, 0);
        *r = plan.pick(window, g, 1);
        return;
    }
    uint8_t a[16], b[16];
    for (size_t k = 0; k < 16; ++k) {
        a[k] = row[left(16 * g + k)];
        b[k] = row[right(16 * g + k)];
    }
    *l = vld1q_u8(a);
    *r = vld1q_u8(b);
}

// ---- Lane conversions --------------------------------------------------------------

struct Lanes16 {
    uint32x4_t q[4];
};

inline Lanes16 widen(uint8x16_t v)
{
    const uint16x8_t lo = vmovl_u8(vget_low_u8(v)), hi = vmovl_high_u8(v);
    return {{vmovl_u16(vget_low_u16(lo)), vmovl_high_u16(lo), vmovl_u16(vget_low_u16(hi)), vmovl_high_u16(hi)}};
}

// Truncated and saturated to bytes, as byteOf: the signed conversion
// saturates at 2^31 - 1 and the unsigned narrowing takes negatives to 0, so
// every float (NaN included) gives the byte of the unsigned conversion.
inline uint8x8_t bytesOf(float32x4_t a, float32x4_t b)
{
    return vqmovn_u16(vcombine_u16(vqmovun_s32(vcvtq_s32_f32(a)), vqmovun_s32(vcvtq_s32_f32(b))));
}

// Lanes below 2^31 (pixels, block sums) to float.
inline float32x4_t floatOf(uint32x4_t v) { return vcvtq_f32_s32(vreinterpretq_s32_u32(v)); }
// Sixteen at once: the conversion with 24 fraction bits truncates v * 2^24
// and saturates (negatives and NaN to 0, 2^32 and more to 2^32 - 1), so
// the top byte of each lane is the truncated value below 256 and 255 from
// 256 on, byteOf's byte; two unzips of the high halves collect them.
inline uint8x16_t bytesOf(float32x4_t a, float32x4_t b, float32x4_t c, float32x4_t d)
{
    const auto top = [](float32x4_t v) { return vreinterpretq_u16_u32(vcvtq_n_u32_f32(v, 24)); };
    return vuzp2q_u8(vreinterpretq_u8_u16(vuzp2q_u16(top(a), top(b))), vreinterpretq_u8_u16(vuzp2q_u16(top(c), top(d))));
}

// n (at most 4) bytes of one float vector.
inline void storeBytes(uint8_t* dst, float32x4_t v, size_t n)
{
    uint8_t b[8];
    vst1_u8(b, bytesOf(v, v));
    std::memcpy(dst, b, n);
}

struct LaneOps {
    using V = float32x4_t;
    static float32x4_t add(float32x4_t a, float32x4_t b) { return vaddq_f32(a, b); }
    static float32x4_t mul(float32x4_t a, float32x4_t b) { return vmulq_f32(a, b); }
    static float32x4_t dup(float v) { return vdupq_n_f32(v); }
};

// ---- Column sums and block means -----------------------------------------------------

// Block sums of 255 * area up to this stay below 2^31 in the 32-bit lanes.
constexpr uint64_t kLaneSumRows = INT32_MAX / 255;

// sums[c] = sum of `count` rows from row `first`, columns below width.
void columnSums(const uint8_t* src, uint32_t stride, size_t first, size_t count, uint32_t* sums, uint32_t width)
{
    size_t c = 0;
    for (; c + 16 <= width; c += 16) {
        uint32x4_t a0 = vdupq_n_u32(0), a1 = a0, a2 = a0, a3 = a0;
        size_t r = 0;
        for (; r + 2 <= count; r += 2) {
            const uint8x16_t x = vld1q_u8(rowAt(src, first + r, stride) + c);
            const uint8x16_t y = vld1q_u8(rowAt(src, first + r + 1, stride) + c);
            const uint16x8_t lo = vaddl_u8(vget_low_u8(x), vget_low_u8(y)), hi = vaddl_high_u8(x, y);
            a0 = vaddw_u16(a0, vget_low_u16(lo));
            a1 = vaddw_high_u16(a1, lo);
            a2 = vaddw_u16(a2, vget_low_u16(hi));
            a3 = vaddw_high_u16(a3, hi);
        }
        if (r < count) {
            const Lanes16 x = widen(vld1q_u8(rowAt(src, first + r, stride) + c));
            a0 = vaddq_u32(a0, x.q[0]);
            a1 = vaddq_u32(a1, x.q[1]);
            a2 = vaddq_u32(a2, x.q[2]);
            a3 = vaddq_u32(a3, x.q[3]);
        }
        vst1q_u32(sums + c, a0);
        vst1q_u32(sums + c + 4, a1);
        vst1q_u32(sums + c + 8, a2);
        vst1q_u32(sums + c + 12, a3);
    }
    for (; c < width; ++c) {
        uint32_t s = 0;
        for (size_t r = 0; r < count; ++r) s += rowAt(src, first + r, stride)[c];
        sums[c] = s;
    }
}

inline uint32_t runSum(const uint32_t* p, size_t n)
{
    uint32x4_t acc = vdupq_n_u32(0);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) acc = vaddq_u32(acc, vld1q_u32(p + i));
    uint32_t s = vaddvq_u32(acc);
    for (; i < n; ++i) s += p[i];
    return s;
}

// out[j] = the mean of the `count` pixels summing to s_j, rounded half up,
// s_j the sum of `step` consecutive column sums. In lanes the float mean
// trunc(s_j * (1/count) + 0.5) where it is the rounded mean for every sum
// (floatMeansExact, decided once per call), in integers otherwise.
void blockMeans(const uint32_t* sums, uint32_t step, uint64_t count, bool floatExact, uint8_t* out, uint32_t n)
{
    size_t j = 0;
    if (floatExact) {
        const float recip = reciprocal(count);
        const float32x4_t r = vdupq_n_f32(recip), h = vdupq_n_f32(0.5f);
        const auto mean = [&](uint32x4_t s) { return vaddq_f32(vmulq_f32(floatOf(s), r), h); };
        // Sums of four destination pixels from q*4 on, for the structure loads.
        const auto four = [&](size_t i) -> uint32x4_t {
            switch (step) {
            case 1: return vld1q_u32(sums + i);
            case 2: {
                const uint32x4x2_t v = vld2q_u32(sums + 2 * i);
                return vaddq_u32(v.val[0], v.val[1]);
            }
            case 3: {
                const uint32x4x3_t v = vld3q_u32(sums + 3 * i);
                return vaddq_u32(vaddq_u32(v.val[0], v.val[1]), v.val[2]);
            }
            default: {
                const uint32x4x4_t v = vld4q_u32(sums + 4 * i);
                return vaddq_u32(vaddq_u32(v.val[0], v.val[1]), vaddq_u32(v.val[2], v.val[3]));
            }
            }
        };
        if (step <= 4) {
            for (; j + 16 <= n; j += 16)
                vst1q_u8(out + j, bytesOf(mean(four(j)), mean(four(j + 4)), mean(four(j + 8)), mean(four(j + 12))));
        } else {
            for (; j + 4 <= n; j += 4) {
                uint32_t s[4];
                for (size_t k = 0; k < 4; ++k) s[k] = runSum(sums + (j + k) * step, step);
                storeBytes(out + j, mean(vld1q_u32(s)), 4);
            }
        }
    }
    for (; j < n; ++j) out[j] = meanOf(runSum(sums + j * step, step), count);
}

// 2x2 block means of two source rows, in registers: the rounding shift
// (s + 2) >> 2. The last columns (fewer than 16) are out of line: inlined
// into the area driver, their vectorised loop took registers from the row
// loop, which then copied a vector every step and reloaded its bounds from
// the stack every row.
[[gnu::noinline]] void halveTail(const uint8_t* r0, const uint8_t* r1, uint8_t* out, size_t j, uint32_t n)
{
    for (; j < n; ++j) out[j] = meanOf(uint32_t{r0[2 * j]} + r0[2 * j + 1] + r1[2 * j] + r1[2 * j + 1], 4);
}
void halveRowsRounded(const uint8_t* r0, const uint8_t* r1, uint8_t* out, uint32_t n)
{
    const size_t j = halveRows<true>(r0, r1, out, n);
    if (j < n) halveTail(r0, r1, out, j, n);
}

// Each of n bytes written k times.
void repeatBytes(const uint8_t* v, uint32_t n, uint32_t k, uint8_t* out)
{
    size_t x = 0;
    if (k == 2) {
        for (; x + 16 <= n; x += 16) {
            uint8x16x2_t p;
            p.val[0] = p.val[1] = vld1q_u8(v + x);
            vst2q_u8(out + 2 * x, p);
        }
    } else if (k == 3) {
        for (; x + 16 <= n; x += 16) {
            uint8x16x3_t p;
            p.val[0] = p.val[1] = p.val[2] = vld1q_u8(v + x);
            vst3q_u8(out + 3 * x, p);
        }
    } else if (k == 4) {
        for (; x + 16 <= n; x += 16) {
            uint8x16x4_t p;
            p.val[0] = p.val[1] = p.val[2] = p.val[3] = vld1q_u8(v + x);
            vst4q_u8(out + 4 * x, p);
        }
    }
    for (; x < n; ++x) std::memset(out + x * k, v[x], k);
}

// ---- Coverage with one direction enlarged: the NEON groupings ------------------------

// Vertical first, per source column: vL = B[L]wB + (f colL + T[L]wT).
float32x4_t coverageColumnsV(const CoverageRow<float32x4_t>& r, const CoveragePixel<float32x4_t>& p)
{
    const float32x4_t vL = vaddq_f32(vmulq_f32(p.bl, r.wB), vaddq_f32(vmulq_f32(r.f, p.colL), vmulq_f32(p.tl, r.wT)));
    const float32x4_t vR = vaddq_f32(vmulq_f32(p.br, r.wB), vaddq_f32(vmulq_f32(r.f, p.colR), vmulq_f32(p.tr, r.wT)));
    return vaddq_f32(vaddq_f32(vmulq_f32(vL, p.wL), vmulq_f32(vR, p.wR)), r.half);
}

// Horizontal first, per source row: hT = T[R]wR + (midT e + T[L]wL).
float32x4_t coverageRowsV(const CoverageRow<float32x4_t>& r, const CoveragePixel<float32x4_t>& p, bool oneRow)
{
    const float32x4_t hT = vaddq_f32(vmulq_f32(p.tr, p.wR), vaddq_f32(vmulq_f32(p.midT, r.e), vmulq_f32(p.tl, p.wL)));
    if (oneRow) return vaddq_f32(hT, r.half);
    const float32x4_t hB = vaddq_f32(vmulq_f32(p.br, p.wR), vaddq_f32(vmulq_f32(p.bl, p.wL), vmulq_f32(p.midB, r.e)));
    return vaddq_f32(vaddq_f32(vmulq_f32(hB, r.wB), vmulq_f32(hT, r.wT)), r.half);
}

// ---- General resize kernels --------------------------------------------------------

// The horizontal pass's plan, built once per call: for each group of 16
// destination columns (a last group moved back to end at the row end) whose
// left and right columns lie in one 64-byte window, the window start, the
// columns' byte offsets spread to the low bytes of 32-bit lanes (the other
// bytes 0xFF, which the look-up turns into 0: the pixels arrive widened)
// and the group's weights split into left and right. Groups whose columns
// span more are listed after the others and computed by the scalar body,
// as are rows narrower than 16 and rows wider than 2^24 (with their plan
// the row block could pass the scratch service's 32-bit count below the
// widths whose tables it still takes, and the member would refuse a size
// the portable one converts).
class HorizontalPlan {
  public:
    static constexpr uint64_t kWidest = uint64_t{1} << 24;
    static constexpr uint64_t groupsOf(uint64_t n) { return n < 16 || n > kWidest ? 0 : (n + 15) / 16; }
    static constexpr uint64_t bytes(uint64_t n) { return groupsOf(n) * (kRecord + sizeof(Head)); }

    struct Head {
        int32_t start;  // window start (column)
        int32_t column; // first destination column (below 2^24)
    };
    // Per windowed group: left offsets, right offsets (64 bytes each), then
    // 16 left and 16 right weights.
    static constexpr size_t kRecord = 256;

    // index(side, j): left (side 0) or right (side 1) column of destination
    // column j, every one in reach; weight(side, j): its weight, 4 bytes.
    template <class Index, class Weight>
    HorizontalPlan(void* memory, uint32_t n, Reach reach, Index index, Weight weight)
        : records_(static_cast<uint8_t*>(memory)), groups_(groupsOf(n)),
          heads_(reinterpret_cast<Head*>(records_ + groups_ * kRecord))
    {
        size_t back = groups_;
        for (size_t g = 0; g < groups_; ++g) {
            const size_t first = std::min<size_t>(16 * g, n - 16);
            int64_t lo = INT64_MAX, hi = INT64_MIN;
            for (int side = 0; side < 2; ++side)
                for (size_t k = 0; k < 16; ++k) {
                    lo = std::min<int64_t>(lo, index(side, first + k));
                    hi = std::max<int64_t>(hi, index(side, first + k));
                }
            // The window ends inside the reach: moved back from its end.
            const int64_t start = std::min(lo, reach.hi - 63);
            if (hi - lo >= 64 || start < reach.lo) {
                heads_[--back] = {0, static_cast<int32_t>(first)};
                continue;
            }
            uint8_t* r = records_ + windowed_ * kRecord;
            std::memset(r, 0xFF, 128);
            for (int side = 0; side < 2; ++side)
                for (size_t k = 0; k < 16; ++k) {
                    r[64 * side + 4 * k] = static_cast<uint8_t>(index(side, first + k) - start);
                    const auto w = weight(side, first + k);
                    static_assert(sizeof w == 4);
                    std::memcpy(r + 128 + 64 * side + 4 * k, &w, 4);
                }
            heads_[windowed_++] = {static_cast<int32_t>(start), static_cast<int32_t>(first)};
        }
    }

    size_t groups() const { return groups_; }
    size_t windowed() const { return windowed_; }
    const Head* heads() const { return heads_; }
    const uint8_t* record(size_t i) const { return records_ + i * kRecord; }

  private:
    uint8_t* records_;
    size_t groups_, windowed_ = 0;
    Head* heads_;
};

inline float32x4_t floatLanes(const uint8x16_t& v) { return vreinterpretq_f32_u8(v); }

struct ResizeV {
    struct Plan : HorizontalPlan {
        Plan(void* memory, const int32_t* xRange, const float* wx, uint32_t n, Reach reach)
            : HorizontalPlan(
                  memory, n, reach, [xRange](int side, size_t j) { return xRange[2 * j + side]; },
                  [wx](int side, size_t j) { return wx[2 * j + side]; })
        {
        }
    };
    static constexpr uint64_t planBytes(uint64_t n) { return HorizontalPlan::bytes(n); }

    // The rows' windowed groups, 16 columns a step, widened by the look-up;
    // with several rows each group's offsets and weights are loaded once.
    template <size_t Rows>
    static void rowsPass(const uint8_t* const* rowsIn, float* const* outsIn, const int32_t* xRange, const float* wx,
                         uint32_t n, const Plan& plan)
    {
        // Locals: the stores to the rows could otherwise alias the plan and
        // the arrays.
        const uint8_t* rows[Rows];
        float* outs[Rows];
        for (size_t k = 0; k < Rows; ++k) {
            rows[k] = rowsIn[k];
            outs[k] = outsIn[k];
        }
        if (plan.groups() == 0) {
            for (size_t k = 0; k < Rows; ++k) horizontalFrom(rows[k], xRange, wx, outs[k], 0, n);
            return;
        }
        const uint8_t* r = plan.record(0);
        for (const Plan::Head *h = plan.heads(), *const end = h + plan.windowed(); h != end; ++h) {
            const uint8x16x4_t left = load64(r), right = load64(r + 64), wl = load64(r + 128), wr = load64(r + 192);
            r += Plan::kRecord;
            const int32_t start = h->start, column = h->column;
            const auto row = [&](size_t k) __attribute__((always_inline)) {
                const uint8x16x4_t window = load64(rows[k] + start);
                float* const o = outs[k] + column;
                for (int q = 0; q < 4; ++q) {
                    const float32x4_t pl = floatOf(vreinterpretq_u32_u8(lookup64(window, left.val[q])));
                    const float32x4_t pr = floatOf(vreinterpretq_u32_u8(lookup64(window, right.val[q])));
                    vst1q_f32(o + 4 * q,
                              vaddq_f32(vmulq_f32(pl, floatLanes(wl.val[q])), vmulq_f32(pr, floatLanes(wr.val[q]))));
                }
            };
            row(0);
            if constexpr (Rows > 1) row(1);
            if constexpr (Rows > 2) row(2);
        }
        for (size_t i = plan.windowed(); i < plan.groups(); ++i) {
            const size_t first = size_t(plan.heads()[i].column);
            for (size_t k = 0; k < Rows; ++k) horizontalFrom(rows[k], xRange, wx, outs[k], first, first + 16);
        }
    }

    static void horizontal(const uint8_t* row, const int32_t* xRange, const float* wx, float* out, uint32_t n,
                           const Plan& plan)
    {
        rowsPass<1>(&row, &out, xRange, wx, n, plan);
    }
    static void horizontalRows(const uint8_t* const* rows, float* const* outs, size_t count, const int32_t* xRange,
                               const float* wx, uint32_t n, const Plan& plan)
    {
        if (count == 3)
            rowsPass<3>(rows, outs, xRange, wx, n, plan);
        else if (count == 2)
            rowsPass<2>(rows, outs, xRange, wx, n, plan);
        else
            rowsPass<1>(rows, outs, xRange, wx, n, plan);
    }

    // The 16 floats from p on, in four registers.
    static uint8x16x4_t floats16(const float* p) { return load64(reinterpret_cast<const uint8_t*>(p)); }

    // 16 pixels a step; a row of 16 or more ends with the 16 pixels that end
    // it (rewriting a few with the same bytes). A zero rounding term is left
    // out: adding it changes only -0 to +0, whose byte is 0 either way.
    template <bool Rounded>
    static void blendRow(const float* top, const float* bottom, float wT, float wB, float rd, uint8_t* dst, uint32_t n)
    {
        const float32x4_t vT = vdupq_n_f32(wT), vB = vdupq_n_f32(wB), vR = vdupq_n_f32(rd);
        const auto step = [=](const float* t16, const float* b16, uint8_t* d) __attribute__((always_inline)) {
            const uint8x16x4_t t = floats16(t16), b = floats16(b16);
            float32x4_t v[4];
            for (int q = 0; q < 4; ++q) {
                v[q] = vaddq_f32(vmulq_f32(vT, floatLanes(t.val[q])), vmulq_f32(vB, floatLanes(b.val[q])));
                if constexpr (Rounded) v[q] = vaddq_f32(v[q], vR);
            }
            vst1q_u8(d, bytesOf(v[0], v[1], v[2], v[3]));
        };
        const float *t = top, *b = bottom;
        for (uint8_t *d = dst, *const end = dst + n / 16 * 16; d != end; d += 16, t += 16, b += 16) step(t, b, d);
        if (n % 16) step(top + n - 16, bottom + n - 16, dst + n - 16);
    }

    static void vertical(const float* top, const float* bottom, float wT, float wB, float rd, uint8_t* dst, uint32_t n)
    {
        if (n < 16)
            verticalFrom(top, bottom, wT, wB, rd, dst, 0, n);
        else if (rd == 0.0f)
            blendRow<false>(top, bottom, wT, wB, rd, dst, n);
        else
            blendRow<true>(top, bottom, wT, wB, rd, dst, n);
    }

    // As vertical, with one row.
    template <bool Rounded>
    static void singleRow(const float* h, float rd, uint8_t* dst, uint32_t n)
    {
        const float32x4_t vR = vdupq_n_f32(rd);
        const auto step = [=](const float* h16, uint8_t* d) __attribute__((always_inline)) {
            const uint8x16x4_t a = floats16(h16);
            float32x4_t v[4];
            for (int q = 0; q < 4; ++q) {
                v[q] = floatLanes(a.val[q]);
                if constexpr (Rounded) v[q] = vaddq_f32(v[q], vR);
            }
            vst1q_u8(d, bytesOf(v[0], v[1], v[2], v[3]));
        };
        const float* p = h;
        for (uint8_t *d = dst, *const end = dst + n / 16 * 16; d != end; d += 16, p += 16) step(p, d);
        if (n % 16) step(h + n - 16, dst + n - 16);
    }

    static void single(const float* h, float rd, uint8_t* dst, uint32_t n)
    {
        if (n < 16)
            singleFrom(h, rd, dst, 0, n);
        else if (rd == 0.0f)
            singleRow<false>(h, rd, dst, n);
        else
            singleRow<true>(h, rd, dst, n);
    }

    static constexpr WeightedFn weighted = scaleBy4ptWeightedV;

    // Four destination pixels a step: their sums gathered from the column
    // sums of the rows between top and bottom (or, past 2^24 such rows,
    // summed directly in 64 bits), then the formula in lanes.
    static nrkStatus coverageRows(const CoverageJob& j)
    {
        const Scratch sumsBlock(uint64_t{j.srcWidth} * 4, 16);
        if (!sumsBlock) return NORLAK_ENORES;
        uint32_t* sums = sumsBlock.as<uint32_t>();
        const Tables& t = *j.t;
        return coverageWalk(j, [&](size_t iy, uint8_t* out, int32_t top, int32_t bottom, const uint8_t* rowT,
                                   const uint8_t* rowB) {
            const int64_t middle = int64_t{bottom} - top - 1;
            const bool fromSums = middle > 0 && uint64_t(middle) <= kLaneSumRows;
            if (fromSums) columnSums(j.src, j.srcStride, size_t(top) + 1, size_t(middle), sums, j.srcWidth);
            const CoverageRow<float32x4_t> r = coverageRowOf<LaneOps>(j, iy);
            EdgeColumnSums columns(j.src, j.srcStride, top, bottom);
            for (size_t ix = 0; ix < j.dstWidth; ix += 4) {
                const size_t n = std::min<size_t>(4, j.dstWidth - ix);
                CoveragePixel<float> px[4] = {};
                for (size_t k = 0; k < n; ++k) {
                    const int32_t left = t.xRange[2 * (ix + k)], right = t.xRange[2 * (ix + k) + 1];
                    CoverageSums s{0, 0, 0, 0, 0};
                    if (fromSums || middle <= 0) {
                        for (int64_t c = int64_t{left} + 1; c < right; ++c) {
                            s.midT += rowT[c];
                            s.midB += rowB[c];
                        }
                        if (fromSums) {
                            s.colL = sums[left];
                            s.colR = sums[right];
                            if (right > left + 1) s.inner = runSum(sums + left + 1, size_t(right - left - 1));
                        }
                    } else {
                        s = directSums(rowT, rowB, j.src, j.srcStride, top, bottom, left, right, columns);
                    }
                    px[k] = coverageInputs(j, rowT, rowB, s, ix + k);
                }
                using P = CoveragePixel<float>;
                const auto lanes = [&](float P::*f) {
                    const float v[4] = {px[0].*f, px[1].*f, px[2].*f, px[3].*f};
                    return vld1q_f32(v);
                };
                const CoveragePixel<float32x4_t> p{lanes(&P::tl),    lanes(&P::tr),   lanes(&P::bl),   lanes(&P::br),
                                                   lanes(&P::midT),  lanes(&P::midB), lanes(&P::colL), lanes(&P::colR),
                                                   lanes(&P::inner), lanes(&P::wL),   lanes(&P::wR)};
                storeBytes(out + ix,
                           j.reduceX && j.reduceY ? coverageBoth<LaneOps>(r, p)
                           : j.reduceY            ? coverageColumnsV(r, p)
                                                  : coverageRowsV(r, p, top == bottom),
                           n);
            }
        });
    }

    // Integer ratios. Reductions sum blocks through a row of column sums
    // (2x2 blocks in registers); without that row a reduction in both
    // directions declines (coverage method), the others take the portable
    // loops, which give the same bytes.
    static bool packed(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const Packed& p)
    {
        const uint32_t rows = std::max(p.srcRowStep, 1u), cols = std::max(p.srcColStep, 1u);
        if (uint64_t{rows} * cols > kLaneSumRows) {
            scaleu8AreaPackedC(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, p);
            return true;
        }
        const bool reduceX = srcWidth >= dstWidth, reduceY = srcHeight >= dstHeight;
        if (srcWidth == dstWidth && srcHeight == dstHeight) {
            for (size_t y = 0; y < dstHeight; ++y)
                std::memcpy(rowAt(dst, y, dstStride), rowAt(src, y, srcStride), dstWidth);
            return true;
        }
        if (!reduceX && !reduceY) {
            for (size_t y = 0; y < srcHeight; ++y) {
                uint8_t* out = rowAt(dst, y * p.dstRowStep, dstStride);
                repeatBytes(rowAt(src, y, srcStride), srcWidth, p.dstColStep, out);
                for (size_t k = 1; k < p.dstRowStep; ++k) std::memcpy(out + k * size_t{dstStride}, out, dstWidth);
            }
            return true;
        }
        if (reduceX && reduceY && rows == 2 && cols == 2) {
            for (size_t iy = 0; iy < dstHeight; ++iy)
                halveRowsRounded(rowAt(src, 2 * iy, srcStride), rowAt(src, 2 * iy + 1, srcStride),
                                 rowAt(dst, iy, dstStride), dstWidth);
            return true;
        }
        const Scratch block(uint64_t{srcWidth} * 5, 16);
        if (!block) {
            if (reduceX && reduceY) return false;
            scaleu8AreaPackedC(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, p);
            return true;
        }
        uint32_t* sums = block.as<uint32_t>();
        uint8_t* means = reinterpret_cast<uint8_t*>(sums + srcWidth);
        const uint64_t count = uint64_t{rows} * cols;
        const bool floatExact = floatMeansExact(count);
        if (reduceY) {
            for (size_t iy = 0; iy < dstHeight; ++iy) {
                uint8_t* out = rowAt(dst, iy, dstStride);
                columnSums(src, srcStride, iy * rows, rows, sums, srcWidth);
                if (reduceX) {
                    blockMeans(sums, cols, count, floatExact, out, dstWidth);
                } else {
                    blockMeans(sums, 1, count, floatExact, means, srcWidth);
                    repeatBytes(means, srcWidth, p.dstColStep, out);
                }
            }
            return true;
        }
        for (size_t y = 0; y < srcHeight; ++y) {
            uint8_t* out = rowAt(dst, y * p.dstRowStep, dstStride);
            columnSums(src, srcStride, y, 1, sums, srcWidth);
            blockMeans(sums, cols, count, floatExact, out, dstWidth);
            for (size_t k = 1; k < p.dstRowStep; ++k) std::memcpy(out + k * size_t{dstStride}, out, dstWidth);
        }
        return true;
    }

    static constexpr PathFn nearest = scaleu8NearestNeighborV;
};

// ---- Down-scaler kernels -------------------------------------------------------------

struct DownV {
    // floor(j src / dst) for eight destination columns a step: each lane
    // steps its quotient and remainder by 8 src / dst, as ExactSteps steps
    // by src / dst, in 16-bit lanes. From 16 columns on the quotient of the
    // step, 8 src / dst, is below 2^15; remainders stay below dst < 2^16,
    // and where r + stepR wraps the carry's subtraction of dst undoes it.
    static void indices(uint32_t src, uint32_t dst, uint16_t* cols)
    {
        if (dst < 16) {
            nearestDownIndices(src, dst, cols);
            return;
        }
        const uint64_t step = 8 * uint64_t{src};
        alignas(16) uint16_t q0[8], r0[8];
        for (uint32_t k = 0; k < 8; ++k) {
            const ExactSteps lane(src, int64_t{src} * k, dst);
            q0[k] = static_cast<uint16_t>(lane.floor());
            r0[k] = static_cast<uint16_t>(lane.remainder());
        }
        uint16x8_t q = vld1q_u16(q0), r = vld1q_u16(r0);
        const uint16x8_t stepQ = vdupq_n_u16(static_cast<uint16_t>(step / dst));
        const uint16x8_t stepR = vdupq_n_u16(static_cast<uint16_t>(step % dst));
        const uint16x8_t den = vdupq_n_u16(static_cast<uint16_t>(dst));
        // A lane carries where r + stepR >= dst, that is r >= dst - stepR.
        const uint16x8_t carryFrom = vsubq_u16(den, stepR);
        size_t j = 0;
        for (; j + 8 <= dst; j += 8) {
            vst1q_u16(cols + j, q);
            const uint16x8_t carry = vcgeq_u16(r, carryFrom);
            r = vsubq_u16(vaddq_u16(r, stepR), vandq_u16(carry, den));
            q = vsubq_u16(vaddq_u16(q, stepQ), carry);
        }
        nearestDownIndices(src, dst, cols, j);
    }

    // The nearest-neighbour scaler's columns.
    struct Plan : GatherPlan {
        Plan(void* memory, const uint16_t* cols, uint32_t n, uint32_t srcWidth)
            : GatherPlan(memory, n, 1, Reach{0, int64_t{srcWidth} - 1}, [cols](int, size_t j) { return cols[j]; })
        {
        }
    };
    static constexpr uint64_t planBytes(uint64_t n) { return GatherPlan::bytes(n, 1); }

    // The bilinear scaler's left columns and their right neighbours, clamped
    // to the row (where that clamps, the right weight is 0), with the
    // weights.
    struct BilinearPlan : HorizontalPlan {
        BilinearPlan(void* memory, const int32_t* xDim, const int32_t* bufX, uint32_t n, uint32_t srcWidth)
            : HorizontalPlan(
                  memory, n, Reach{0, int64_t{srcWidth} - 1},
                  [xDim, srcWidth](int side, size_t j) { return rightOf(int64_t{xDim[j]} + side, srcWidth); },
                  [bufX](int side, size_t j) { return bufX[2 * j + side]; })
        {
        }
    };
    static constexpr uint64_t bilinearPlanBytes(uint64_t n) { return HorizontalPlan::bytes(n); }
    static int64_t rightOf(int64_t x, uint32_t srcWidth) { return std::min<int64_t>(x, int64_t{srcWidth} - 1); }

    static void gather(const uint8_t* row, const uint16_t* cols, uint8_t* dst, uint32_t n, const Plan& plan)
    {
        gatherRow(row, cols, plan, dst, n);
    }

    // The windowed groups, 16 columns a step, widened by the look-up; the
    // right neighbour of the last column is never read (its weight is 0 and
    // the scalar body reads row[x] for it).
    static void hScale(const uint8_t* row, const int32_t* xDim, const int32_t* bufX, int32_t* out, uint32_t n,
                       const BilinearPlan& plan)
    {
        if (plan.groups() == 0) {
            hScaleFrom(row, xDim, bufX, out, 0, n);
            return;
        }
        const uint8_t* r = plan.record(0);
        for (const HorizontalPlan::Head *h = plan.heads(), *const end = h + plan.windowed(); h != end; ++h) {
            const uint8x16x4_t left = load64(r), right = load64(r + 64), wl = load64(r + 128), wr = load64(r + 192);
            r += HorizontalPlan::kRecord;
            const uint8x16x4_t window = load64(row + h->start);
            int32_t* const o = out + h->column;
            for (int q = 0; q < 4; ++q) {
                const int32x4_t pl = vreinterpretq_s32_u8(lookup64(window, left.val[q]));
                const int32x4_t pr = vreinterpretq_s32_u8(lookup64(window, right.val[q]));
                vst1q_s32(o + 4 * q, vaddq_s32(vmulq_s32(vreinterpretq_s32_u8(wl.val[q]), pl),
                                               vmulq_s32(vreinterpretq_s32_u8(wr.val[q]), pr)));
            }
        }
        for (size_t i = plan.windowed(); i < plan.groups(); ++i) {
            const size_t first = size_t(plan.heads()[i].column);
            hScaleFrom(row, xDim, bufX, out, first, first + 16);
        }
    }

    // 16 pixels a step through pointers (four-register loads), a row of 16
    // or more ending with the 16 pixels that end it; the rows' products
    // accumulate in one multiply-add, the same 32-bit sums.
    static void vScale(const int32_t* r0, const int32_t* r1, int32_t upper, int32_t lower, uint8_t* dst, uint32_t n)
    {
        if (n < 16) {
            vScaleFrom(r0, r1, upper, lower, dst, 0, n);
            return;
        }
        const int32x4_t u = vdupq_n_s32(upper), l = vdupq_n_s32(lower), round = vdupq_n_s32(1 << 21);
        const auto step = [=](const int32_t* a, const int32_t* b, uint8_t* d) __attribute__((always_inline)) {
            const uint8x16x4_t x = load64(reinterpret_cast<const uint8_t*>(a));
            const uint8x16x4_t y = load64(reinterpret_cast<const uint8_t*>(b));
            uint16x4_t v[4];
            for (int q = 0; q < 4; ++q)
                v[q] = vqmovun_s32(vshrq_n_s32(vaddq_s32(vmlaq_s32(vmulq_s32(u, vreinterpretq_s32_u8(x.val[q])), l,
                                                                   vreinterpretq_s32_u8(y.val[q])),
                                                         round),
                                               22));
            vst1q_u8(d, vcombine_u8(vqmovn_u16(vcombine_u16(v[0], v[1])), vqmovn_u16(vcombine_u16(v[2], v[3]))));
        };
        const int32_t *a = r0, *b = r1;
        for (uint8_t *d = dst, *const end = dst + n / 16 * 16; d != end; d += 16, a += 16, b += 16) step(a, b, d);
        if (n % 16) step(r0 + n - 16, r1 + n - 16, dst + n - 16);
    }
};

} // namespace

// ---- General resize ------------------------------------------------------------

// The column table once (the portable member walks the same positions on
// every row), then one gather per row; a row that repeats the
// source row of the row before is copied.
nrkStatus scaleu8NearestNeighborV(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    const Scratch table(uint64_t{dstWidth} * 4 + GatherPlan::bytes(dstWidth, 1), 16);
    if (!table) return NORLAK_ENORES;
    uint32_t* srcColTbl = table.as<uint32_t>();
    NearestAxis cols(srcWidth, dstWidth);
    for (size_t ix = 0; ix < dstWidth; ++ix) srcColTbl[ix] = cols.next();
    const GatherPlan plan(srcColTbl + dstWidth, dstWidth, 1, Reach{0, int64_t{srcWidth} - 1},
                          [srcColTbl](int, size_t j) { return srcColTbl[j]; });
    NearestAxis rows(srcHeight, dstHeight);
    uint32_t prev = 0;
    for (size_t iy = 0; iy < dstHeight; ++iy) {
        const uint32_t y = rows.next();
        uint8_t* out = rowAt(dst, iy, dstStride);
        if (iy > 0 && y == prev)
            std::memcpy(out, out - dstStride, dstWidth);
        else
            gatherRow(rowAt(src, y, srcStride), srcColTbl, plan, out, dstWidth);
        prev = y;
    }
    return NORLAK_SUCCESS;
}

NRK_SCALE_MEMBERS(V, ResizeV, DownV, "src/tamsa/norlakScaleV", 3618)
