// NEON Harris corners: the ring detectors, the local maximum, the adaptive
// detector and the response image, over the NEON kernels below and the
// walks of cpu/norlakHarris.h. Every kernel finishes the elements after its
// last whole vector with the portable scalar step, and every vector step
// computes exactly what the scalar one does (integer arithmetic, or one
// float operation per scalar operation), so the corners and responses are
// those of the portable members. The response image calls the NEON Sobel,
// box and min/max members directly.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakHarris.h"
#include "tamsa/norlakV.h"

using namespace nrk::harris;
using nrk::corners::MaskMap;
using nrk::corners::ScratchBlock;

namespace {

// ---- Ring detectors ---------------------------------------------------------

inline int32x4_t widenS16(const int16_t* p) { return vmovl_s16(vld1_s16(p)); }

// One blurred row of one plane from its 5-row ring (row r at ring + r *
// width): four outputs from 32-bit lanes, vertical sums V(c-2 .. c+5), the
// horizontal taps by lane extraction and a plain narrowing shift by 8.
void blurRow5x5V(const int16_t* ring, int16_t* dst, uint32_t width, int32_t flush)
{
    // Slot flush holds the top row of the window, and the modulo walks on from there, so P runs
    // top to bottom whatever the write position. With flush = 3 the ring rows are taken as 3, 4,
    // 0, 1, 2, and slot 0 gets the centre weight 6.
    const int16_t* P[5];
    for (int32_t k = 0; k < 5; ++k) P[k] = ring + size_t((flush + k) % 5) * width;
    // Weights 1 4 6 4 1 down four columns, left unscaled at 16 times the mean. The only division
    // is the shift by 8 after the horizontal pass (16 * 16 = 256), so rounding down happens once.
    auto vertical = [&](uint32_t c) {
        const int32x4_t s = vaddq_s32(vaddl_s16(vld1_s16(P[0] + c), vld1_s16(P[4] + c)),
                                      vshlq_n_s32(vaddl_s16(vld1_s16(P[1] + c), vld1_s16(P[3] + c)), 2));
        return vmlal_n_s16(s, vld1_s16(P[2] + c), 6);
    };
    // a holds V(c-2 .. c+1) and b holds V(c+2 .. c+5), so extracting by 1, 2 and 3 lanes gives the
    // neighbours at -1, 0 and +1, while a and b themselves are the outer taps. The result is a
    // weighted mean of int16 inputs, so it fits int16 and the plain narrowing drops nothing.
    auto horizontal = [](int32x4_t a, int32x4_t b) {
        const int32x4_t s =
            vaddq_s32(vaddq_s32(a, b), vshlq_n_s32(vaddq_s32(vextq_s32(a, b, 1), vextq_s32(a, b, 3)), 2));
        return vshrn_n_s32(vmlaq_n_s32(s, vextq_s32(a, b, 2), 6), 8);
    };
    // Outputs are columns 3 .. width - 4. The two taps on either side then reach columns 1 ..
    // width - 2, exactly those that the gradient step fills. The subtraction is unsigned, so width
    // must be at least 3.
    const uint32_t end = width - 3;
    uint32_t c = 3;
    // Eight outputs read V up to c + 9 <= width - 2.
    for (; c + 8 <= end; c += 8) {
        // The middle vector b is the right half of the first four outputs and the left half of the
        // next four, so eight outputs cost three vertical sums instead of four.
        const int32x4_t a = vertical(c - 2), b = vertical(c + 2), d = vertical(c + 6);
        vst1q_s16(dst + c, vcombine_s16(horizontal(a, b), horizontal(b, d)));
    }
    // At most one group of four can remain after the steps of eight. It reads V up to c + 5, which
    // is again at most width - 2.
    if (c + 4 <= end) {
        vst1_s16(dst + c, horizontal(vertical(c - 2), vertical(c + 2)));
        c += 4;
    }
    blurColumns(P, dst, c, end);
}

// Lane operations by element type, so that select is written once for int32 and float responses.
// The primary template has no definition, so using another type fails to compile instead of
// picking wrong lanes.
template <class T>
struct SelectLanes;

// The extraction distance n is a template parameter because the vext intrinsics take only a
// compile-time constant.
#define NRK_SELECT_LANES(T, VT, s)                                       \
    template <>                                                          \
    struct SelectLanes<T> {                                              \
        using V = VT;                                                    \
        static V load(const T* p) { return vld1q_##s(p); }               \
        static V dup(T v) { return vdupq_n_##s(v); }                     \
        static V max(V a, V b) { return vmaxq_##s(a, b); }               \
        static uint32x4_t gt(V a, V b) { return vcgtq_##s(a, b); }       \
        template <int n>                                                 \
        static V ext(V a, V b)                                           \
        {                                                                \
            return vextq_##s(a, b, n);                                   \
        }                                                                \
    };
NRK_SELECT_LANES(int32_t, int32x4_t, s32)
NRK_SELECT_LANES(float, float32x4_t, f32)
#undef NRK_SELECT_LANES

struct RingKernels {
    // Eight columns a step while column x + 8 (the right neighbour of the
    // last) is inside the row.
    static void gradients(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint32_t width, int16_t* xx,
                          int16_t* yy, int16_t* xy)
    {
        // Columns 0 and width - 1 lack a neighbour on one side, so they get no products and keep
        // whatever the row buffers held.
        uint32_t x = 1;
        for (; x + 8 <= width - 1; x += 8) {
            // The widening subtraction wraps in uint16 and the reinterpretation recovers the sign:
            // 10 - 15 is stored as 65531 and read as -5. The arithmetic shift then halves towards
            // minus infinity, so -5 becomes -3 while 5 becomes 2.
            const int16x8_t ix =
                vshrq_n_s16(vreinterpretq_s16_u16(vsubl_u8(vld1_u8(mid + x + 1), vld1_u8(mid + x - 1))), 1);
            const int16x8_t iy = vshrq_n_s16(vreinterpretq_s16_u16(vsubl_u8(vld1_u8(down + x), vld1_u8(up + x))), 1);
            // The halved differences lie in -128 .. 127, so a product is at most 128 * 128 = 16384
            // and fits int16. Without the halving, 255 * 255 would overflow the lane.
            vst1q_s16(xx + x, vmulq_s16(ix, ix));
            vst1q_s16(yy + x, vmulq_s16(iy, iy));
            vst1q_s16(xy + x, vmulq_s16(ix, iy));
        }
        gradientProducts(up, mid, down, x, width - 1, xx, yy, xy);
    }
    static void blur(const PlaneRing& grads, int16_t* const blurred[3], uint32_t width, uint32_t flush)
    {
        // One flush value serves the three planes, so their rings must be advanced together.
        for (int p = 0; p < 3; ++p) blurRow5x5V(grads.plane[p], blurred[p], width, static_cast<int32_t>(flush));
    }
    // Harris response a * b - d * d - (a + b)^2 / 16, with the division done as a shift. For a =
    // 100, b = 80, d = 20 it is 8000 - 400 - (32400 >> 4 = 2025) = 5575. The blurred squares stay
    // at or below 16384, so (a + b)^2 is at most 2^30 and 32-bit lanes suffice.
    static void response(int16_t* const G[3], int32_t* out, uint32_t width)
    {
        uint32_t c = 3;
        for (; c + 4 <= width - 3; c += 4) {
            const int32x4_t a = widenS16(G[0] + c), b = widenS16(G[1] + c), d = widenS16(G[2] + c);
            const int32x4_t t = vaddq_s32(a, b);
            vst1q_s32(out + c, vsubq_s32(vsubq_s32(vmulq_s32(a, b), vmulq_s32(d, d)), vshrq_n_s32(vmulq_s32(t, t), 4)));
        }
        responses(G, out, c, width - 3);
    }
    // Smaller eigenvalue of the matrix (a, d; d, b), the good-features score: the half trace minus
    // the root of the squared half difference plus d * d. With a = 100, b = 40, d = 40 that is 50
    // + 20 - sqrt(900 + 1600) = 20. The overload is chosen by the type of the response row.
    static void response(int16_t* const G[3], float* out, uint32_t width)
    {
        uint32_t c = 3;
        for (; c + 4 <= width - 3; c += 4) {
            const float32x4_t a = vmulq_n_f32(vcvtq_f32_s32(widenS16(G[0] + c)), 0.5f);
            const float32x4_t b = vmulq_n_f32(vcvtq_f32_s32(widenS16(G[1] + c)), 0.5f);
            const float32x4_t d = vcvtq_f32_s32(widenS16(G[2] + c));
            const float32x4_t e = vsubq_f32(a, b);
            vst1q_f32(out + c, vsubq_f32(vaddq_f32(a, b), vsqrtq_f32(vaddq_f32(vmulq_f32(e, e), vmulq_f32(d, d)))));
        }
        responses(G, out, c, width - 3);
    }
    // Four centres a step: the maximum of the 24 neighbours of each (rows
    // above and below reduced first, then five columns; the centre row
    // without its centre), compared with the centres and the threshold
    // separately. Reads columns x - 2 .. x + 5, inside the responses while
    // x + 3 < width - boundary.
    template <class T, class Accept>
    static bool select(const T* const R[5], T threshold, uint32_t from, uint32_t to, uint32_t y, Accept& accept)
    {
        using L = SelectLanes<T>;
        using V = typename L::V;
        // The threshold is tested with a strict comparison, so a response equal to it is rejected.
        const V limit = L::dup(threshold);
        // Vertical maximum of the two rows above and the two below for four columns. The centre
        // row is left out because its own column must not be compared with itself.
        auto around = [&](uint32_t c) {
            return L::max(L::max(L::load(R[0] + c), L::load(R[1] + c)), L::max(L::load(R[3] + c), L::load(R[4] + c)));
        };
        uint32_t x = from;
        for (; x + 4 <= to; x += 4) {
            // lo covers columns x - 2 .. x + 1 and hi covers x + 2 .. x + 5, together the window
            // columns of all four centres.
            const V lo = around(x - 2), hi = around(x + 2);
            const V cl = L::load(R[2] + x - 2), ch = L::load(R[2] + x + 2);
            V m = L::max(L::max(lo, hi), L::max(L::template ext<1>(lo, hi), L::template ext<3>(lo, hi)));
            // The extraction by 2 is the centre column itself. It is included here because these
            // maxima come from the other four rows, whereas the centre-row maximum below omits it.
            m = L::max(m, L::template ext<2>(lo, hi));
            m = L::max(m, L::max(L::max(cl, ch), L::max(L::template ext<1>(cl, ch), L::template ext<3>(cl, ch))));
            const V centre = L::template ext<2>(cl, ch);
            // The comparison with the neighbours is strict too: two equal peaks within two rows
            // and two columns of each other reject one another, and a flat plateau yields no
            // corner.
            const uint32x4_t pass = vandq_u32(L::gt(centre, limit), L::gt(centre, m));
            // Leaves the step early when no lane passes, which avoids storing and testing the
            // lanes one by one.
            if (vmaxvq_u32(pass) == 0) continue;
            uint32_t lanes[4];
            vst1q_u32(lanes, pass);
            // Lanes are offered in ascending x, so accept sees the corners of a row from left to
            // right, as in a column-by-column walk. When accept returns false the scan ends at
            // once and false goes back to the caller.
            for (uint32_t j = 0; j < 4; ++j)
                if (lanes[j] && !accept(x + j, y)) return false;
        }
        return selectColumns(R, threshold, x, to, y, accept);
    }
};

// Scratch: a 5-row ring of 10 width bytes per plane, one blurred row of 2
// width bytes per plane, the response ring of 20 width bytes (aligned and
// taken first for good features, unaligned and last for Harris). False
// when a request failed.
template <class T, class Accept>
bool ringDetect(const uint8_t* src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, T threshold,
                Accept&& accept)
{
    const uint64_t boundary = boundaryOf(border);
    // Returning true here reports success with no corners, and it comes before any scratch
    // request, so an image too small for the border cannot fail for lack of memory.
    if (!examinesAny(width, height, boundary)) return true;
    // The element type selects the detector: float responses mean good features, int32 responses
    // mean Harris.
    constexpr bool goodFeatures = std::is_same_v<T, float>;
    // Sizes are computed in 64 bits, since w * 20 could wrap in 32 bits for a very large width.
    const uint64_t w = width;
    // Requests follow declaration order, so the response ring has one declaration before the plane
    // buffers and one after them, and the detector not in use asks for zero bytes. Its 20 bytes
    // per column are five rows of 4-byte responses.
    const ScratchBlock respFirst(goodFeatures ? w * 20 : 0, ScratchBlock::kAligned16);
    const ScratchBlock g0(w * 10, ScratchBlock::kUnaligned), g1(w * 10, ScratchBlock::kUnaligned),
        g2(w * 10, ScratchBlock::kUnaligned), b0(w * 2, ScratchBlock::kUnaligned), b1(w * 2, ScratchBlock::kUnaligned),
        b2(w * 2, ScratchBlock::kUnaligned);
    const ScratchBlock respLast(goodFeatures ? 0 : w * 20, ScratchBlock::kUnaligned);
    // Only the block in use is bound and tested, so the state of the zero-byte block does not
    // matter.
    const ScratchBlock& resp = goodFeatures ? respFirst : respLast;
    // Every buffer is checked before the walk starts, so on failure accept has not been called and
    // no partial corner list exists.
    if (!resp || !g0 || !g1 || !g2 || !b0 || !b1 || !b2) return false;
    const PlaneRing ring{{g0.as<int16_t>(), g1.as<int16_t>(), g2.as<int16_t>()}, size_t{width}};
    int16_t* const blurred[3] = {b0.as<int16_t>(), b1.as<int16_t>(), b2.as<int16_t>()};
    detectRows<RingKernels>(src, width, height, stride, boundary, threshold, ring, blurred, resp.as<T>(), accept);
    return true;
}

// ---- Adaptive detector ------------------------------------------------------

void zeroBytes(uint8_t* p, size_t n)
{
    const uint8x16_t z = vdupq_n_u8(0);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) vst1q_u8(p + i, z);
    for (; i < n; ++i) p[i] = 0;
}

// floor(q / 25) and floor(q / 40000) of uint32 lanes by multiply-high:
// 0x51EB851F = ceil(2^35 / 25) and 54975582 = ceil(2^35 / 625) err by 7 and
// 382 parts in 2^35, too little to move any quotient of a 32-bit (26-bit
// after the shift by 6) dividend.
template <int shift>
inline uint32x4_t mulHigh(uint32x4_t q, uint32_t magic)
{
    // Each half is multiplied to 64 bits, shifted and narrowed. The quotient must fit 32 bits,
    // which holds for both divisors below.
    const uint32x2_t m = vdup_n_u32(magic);
    return vcombine_u32(vmovn_u64(vshrq_n_u64(vmull_u32(vget_low_u32(q), m), shift)),
                        vmovn_u64(vshrq_n_u64(vmull_u32(vget_high_u32(q), m), shift)));
}
// For example, 74 * 0x51EB851F is about 2.96 * 2^35, so the shift gives 2, the floor of 74 / 25.
inline uint32x4_t div25(uint32x4_t q) { return mulHigh<35>(q, 0x51EB851Fu); }
// 40000 = 64 * 625, and flooring in two stages equals flooring once: 80000 >> 6 = 1250, and 1250 /
// 625 = 2. The first shift also brings the dividend down to the 26 bits that the second constant
// relies on.
inline uint32x4_t div40000(uint32x4_t q) { return mulHigh<35>(vshrq_n_u32(q, 6), 54975582u); }

inline uint32x4_t squareOfSum(int32x4_t a, int32x4_t b)
{
    // The square is taken unsigned because it can pass the int32 range: 32767 + 32767 = 65534,
    // whose square 4294705156 still fits uint32.
    const uint32x4_t s = vreinterpretq_u32_s32(vaddq_s32(a, b));
    return vmulq_u32(s, s);
}

// r / e truncated, through double: |r| < 2^31 and e < 2^17, so the rounded
// quotient lies on the same side of every integer as the exact one.
inline int32x2_t divide(int32x2_t r, uint32x2_t e)
{
    // The conversion to integer truncates towards zero as C division does, so -60 / 25 gives -2.
    // The divisor must not be zero; normalise raises it to at least 1 first.
    return vmovn_s64(vcvtq_s64_f64(vdivq_f64(vcvtq_f64_s64(vmovl_s32(r)), vcvtq_f64_u64(vmovl_u32(e)))));
}

// Vector steps for the adaptive detector's walk. Several work in place: products replaces the two
// gradients by their squares, and normalise divides the values that response wrote, so response
// has to run first. max5Rows reduces the window vertically and mapRow finishes it horizontally.
struct AdaptiveKernels {
    static void widen(const uint8_t* src, int16_t* dst, uint32_t n)
    {
        uint32_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const uint8x16_t v = vld1q_u8(src + i);
            vst1q_s16(dst + i, vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(v))));
            vst1q_s16(dst + i + 8, vreinterpretq_s16_u16(vmovl_high_u8(v)));
        }
        for (; i < n; ++i) dst[i] = src[i];
    }
    static void resetBorder(uint8_t* buf, int32_t w, int32_t h, int32_t border, int32_t element)
    {
        resetBorderV(buf, w, h, border, element);
    }
    static void convL(const int16_t* L, const int16_t h1[5], int32_t* tmp, const int16_t h2[5], int16_t* out,
                      int32_t rows, int32_t cols)
    {
        convLV(L, h1, tmp, h2, out, rows, cols);
    }
    static void products(int16_t* lx, int16_t* ly, int16_t* xyOut, size_t n)
    {
        // Q14 product: a rounding shift by 14, then a saturating narrowing. 16384 * 16384 gives
        // 16384, while -32768 squared would give 65536 and is held at 32767.
        auto q14 = [](int32x4_t lo, int32x4_t hi) {
            return vcombine_s16(vqmovn_s32(vrshrq_n_s32(lo, 14)), vqmovn_s32(vrshrq_n_s32(hi, 14)));
        };
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            // Both inputs are loaded before anything is stored, because lx and ly are overwritten
            // with their squares while the cross product still needs the original gradients.
            const int16x8_t a = vld1q_s16(lx + i), b = vld1q_s16(ly + i);
            const int16x4_t al = vget_low_s16(a), bl = vget_low_s16(b);
            vst1q_s16(lx + i, q14(vmull_s16(al, al), vmull_high_s16(a, a)));
            vst1q_s16(ly + i, q14(vmull_s16(bl, bl), vmull_high_s16(b, b)));
            vst1q_s16(xyOut + i, q14(vmull_s16(al, bl), vmull_high_s16(a, b)));
        }
        for (; i < n; ++i) {
            // Copies are taken for the same reason as in the vector step: lx[i] and ly[i] are
            // replaced before the cross product is formed.
            const int16_t a = lx[i], b = ly[i];
            lx[i] = scalar::productQ14(a, a);
            ly[i] = scalar::productQ14(b, b);
            xyOut[i] = scalar::productQ14(a, b);
        }
    }
    // Response a * b - c * c - floor((a + b)^2 / 25), a Harris factor of 0.04 in integers. For a =
    // 100, b = 50, c = 20 it is 5000 - 400 - 22500 / 25 = 3700.
    static void response(const int16_t* a, const int16_t* b, const int16_t* c, int32_t* r, size_t n)
    {
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const int32x4_t va = widenS16(a + i), vb = widenS16(b + i), vc = widenS16(c + i);
            const int32x4_t det = vsubq_s32(vmulq_s32(va, vb), vmulq_s32(vc, vc));
            vst1q_s32(r + i, vsubq_s32(det, vreinterpretq_s32_u32(div25(squareOfSum(va, vb)))));
        }
        for (; i < n; ++i) r[i] = scalar::adaptiveResponse(a[i], b[i], c[i]);
    }
    static void normalise(const int16_t* xx, const int16_t* yy, int32_t* r, size_t n)
    {
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            // The divisor is (xx + yy)^2 / 40000, raised to at least 1. A sum of 1000 gives 25,
            // turning a response of 3700 into 148. Sums below 200 would give 0, so the maximum
            // prevents a division by zero and leaves the response unchanged there.
            const uint32x4_t e = vmaxq_u32(div40000(squareOfSum(widenS16(xx + i), widenS16(yy + i))), vdupq_n_u32(1));
            const int32x4_t v = vld1q_s32(r + i);
            vst1q_s32(r + i, vcombine_s32(divide(vget_low_s32(v), vget_low_u32(e)),
                                          divide(vget_high_s32(v), vget_high_u32(e))));
        }
        for (; i < n; ++i) r[i] = scalar::energyNormalised(r[i], xx[i], yy[i]);
    }
    static void max5Rows(const int32_t* first, size_t step, int32_t* out, size_t n)
    {
        // step counts elements, not bytes, and first points at the top row of the five. The result
        // belongs to the third row, the centre of the window.
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const int32_t* p = first + i;
            const int32x4_t m = vmaxq_s32(vmaxq_s32(vld1q_s32(p), vld1q_s32(p + step)),
                                          vmaxq_s32(vld1q_s32(p + 2 * step), vld1q_s32(p + 3 * step)));
            vst1q_s32(out + i, vmaxq_s32(m, vld1q_s32(p + 4 * step)));
        }
        for (; i < n; ++i)
            out[i] = std::max({first[i], first[i + step], first[i + 2 * step], first[i + 3 * step],
                               first[i + 4 * step]});
    }
    // Eight map bytes a step, reading the 5-row maxima up to x + 9 <= wd - 1.
    static void mapRow(const int32_t* r, const int32_t* v, uint8_t* map, float limit, size_t wd)
    {
        const float32x4_t lim = vdupq_n_f32(limit);
        // a starts two columns left of the first output, so a, its extractions by 1, 2 and 3
        // lanes, and b are the five columns around each output.
        auto max5 = [](int32x4_t a, int32x4_t b) {
            return vmaxq_s32(vmaxq_s32(vmaxq_s32(a, b), vmaxq_s32(vextq_s32(a, b, 1), vextq_s32(a, b, 3))),
                             vextq_s32(a, b, 2));
        };
        // A pixel is marked when it equals the window maximum and that maximum, converted to
        // float, exceeds the limit. Equality accepts ties, so every pixel of a flat peak is
        // marked, unlike the strict comparison of the ring detectors.
        auto marks = [&](const int32_t* rr, int32x4_t m) {
            return vmovn_u32(vandq_u32(vceqq_s32(vld1q_s32(rr), m), vcltq_f32(lim, vcvtq_f32_s32(m))));
        };
        size_t x = 2;
        // Only columns 2 .. wd - 3 are written, since the window needs two columns on each side.
        // wd - 2 is unsigned, so wd must be at least 2.
        for (; x + 8 <= wd - 2; x += 8) {
            const int32x4_t a = vld1q_s32(v + x - 2), b = vld1q_s32(v + x + 2), c = vld1q_s32(v + x + 6);
            const uint16x8_t m16 = vcombine_u16(marks(r + x, max5(a, b)), marks(r + x + 4, max5(b, c)));
            // The all-ones lanes narrow to 0xFF, and the mask reduces them to the map values 0 and
            // 1.
            vst1_u8(map + x, vand_u8(vmovn_u16(m16), vdup_n_u8(1)));
        }
        scalar::mapColumns(r, v, map, limit, x, wd - 2);
    }
};

// ---- Response image ---------------------------------------------------------

struct ScoreKernels {
    static pfnnrkFilterSobel3x3u8s16 sobel(uint32_t kernelSize)
    {
        return sobelOfSize(kernelSize, nrkFilterSobel3x3u8s16V, nrkFilterSobel5x5u8s16V, nrkFilterSobel7x7u8s16V);
    }
    static void products(const int16_t* dx, const int16_t* dy, float* ixx, float* iyy, float* ixy, size_t n, float m)
    {
        // The product is formed exactly in 32 bits, then converted to float and scaled. Scaling
        // the gradients beforehand would round at other points and change the result.
        auto scaled = [m](int32x4_t p) { return vmulq_n_f32(vcvtq_f32_s32(p), m); };
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const int16x8_t a = vld1q_s16(dx + i), b = vld1q_s16(dy + i);
            const int16x4_t al = vget_low_s16(a), bl = vget_low_s16(b);
            vst1q_f32(ixx + i, scaled(vmull_s16(al, al)));
            vst1q_f32(ixx + i + 4, scaled(vmull_high_s16(a, a)));
            vst1q_f32(iyy + i, scaled(vmull_s16(bl, bl)));
            vst1q_f32(iyy + i + 4, scaled(vmull_high_s16(b, b)));
            vst1q_f32(ixy + i, scaled(vmull_s16(al, bl)));
            vst1q_f32(ixy + i + 4, scaled(vmull_high_s16(a, b)));
        }
        scoreProducts(dx, dy, ixx, iyy, ixy, i, n, m);
    }
    // Column sums in 16-bit lanes (exact: the smoothing stays below 2^14,
    // the derivative's wrapping terms end within int16).
    static void sobel7Columns(const uint8_t* const r[7], int16_t* s, int16_t* d, size_t w)
    {
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            uint8x8_t v[7];
            for (int i = 0; i < 7; ++i) v[i] = vld1_u8(r[i] + x);
            // Smoothing weights 1 6 15 20 15 6 1 add up to 64, so the largest sum is 255 * 64 =
            // 16320. Pairing rows with equal weights saves multiplications.
            uint16x8_t sum = vaddl_u8(v[0], v[6]);
            sum = vmlaq_n_u16(sum, vaddl_u8(v[1], v[5]), 6);
            sum = vmlaq_n_u16(sum, vaddl_u8(v[2], v[4]), 15);
            sum = vmlaq_n_u16(sum, vmovl_u8(v[3]), 20);
            // Derivative weights -1 -4 -5 0 5 4 1 as three differences. Negative terms wrap in
            // uint16, but arithmetic modulo 2^16 still ends at the right value, since the total
            // lies within 10 * 255 = 2550 of zero.
            uint16x8_t dif = vsubl_u8(v[6], v[0]);
            dif = vmlaq_n_u16(dif, vsubl_u8(v[5], v[1]), 4);
            dif = vmlaq_n_u16(dif, vsubl_u8(v[4], v[2]), 5);
            vst1q_s16(s + x, vreinterpretq_s16_u16(sum));
            vst1q_s16(d + x, vreinterpretq_s16_u16(dif));
        }
        nrk::harris::sobel7Columns(r, s, d, x, w);
    }
    // Row pass: the differences and pair sums fit int16, the weighted sums
    // widen to 32 bits and convert to float exactly.
    static void sobel7Products(const int16_t* s, const int16_t* d, float* ixx, float* iyy, float* ixy, size_t w,
                               float m)
    {
        auto scaled = [m](float32x4_t a, float32x4_t b) { return vmulq_n_f32(vmulq_f32(a, b), m); };
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            int16x8_t p[7], q[7];
            // Lane i of the input is tap i, so output x is centred on input column x + 3. The last
            // step reads up to column w + 5, so s and d must each hold w + 6 values.
            for (int i = 0; i < 7; ++i) p[i] = vld1q_s16(s + x + i), q[i] = vld1q_s16(d + x + i);
            const int16x8_t e3 = vsubq_s16(p[6], p[0]), e2 = vsubq_s16(p[5], p[1]), e1 = vsubq_s16(p[4], p[2]);
            const int16x8_t t3 = vaddq_s16(q[0], q[6]), t2 = vaddq_s16(q[1], q[5]), t1 = vaddq_s16(q[2], q[4]);
            // The horizontal gradient applies the derivative taps to the smoothed columns and the
            // vertical one applies the smoothing taps to the derivative columns. The first can
            // reach 10 * 16320 = 163200, too large for int16 but well below 2^24, so its float
            // conversion is exact.
            int32x4_t gxl = vmlal_n_s16(vmovl_s16(vget_low_s16(e3)), vget_low_s16(e2), 4);
            int32x4_t gxh = vmlal_high_n_s16(vmovl_high_s16(e3), e2, 4);
            gxl = vmlal_n_s16(gxl, vget_low_s16(e1), 5), gxh = vmlal_high_n_s16(gxh, e1, 5);
            int32x4_t gyl = vmlal_n_s16(vmovl_s16(vget_low_s16(t3)), vget_low_s16(t2), 6);
            int32x4_t gyh = vmlal_high_n_s16(vmovl_high_s16(t3), t2, 6);
            gyl = vmlal_n_s16(gyl, vget_low_s16(t1), 15), gyh = vmlal_high_n_s16(gyh, t1, 15);
            gyl = vmlal_n_s16(gyl, vget_low_s16(q[3]), 20), gyh = vmlal_high_n_s16(gyh, q[3], 20);
            const float32x4_t al = vcvtq_f32_s32(gxl), ah = vcvtq_f32_s32(gxh);
            const float32x4_t bl = vcvtq_f32_s32(gyl), bh = vcvtq_f32_s32(gyh);
            vst1q_f32(ixx + x, scaled(al, al)), vst1q_f32(ixx + x + 4, scaled(ah, ah));
            vst1q_f32(iyy + x, scaled(bl, bl)), vst1q_f32(iyy + x + 4, scaled(bh, bh));
            vst1q_f32(ixy + x, scaled(al, bl)), vst1q_f32(ixy + x + 4, scaled(ah, bh));
        }
        nrk::harris::sobel7Products(s, d, ixx, iyy, ixy, x, w, m);
    }
    static void box(float* plane, uint32_t w, uint32_t h, uint32_t n)
    {
        // Source and destination are the same plane, so the filter used here must work in place.
        // Strides are in bytes, hence 4 * w for packed floats.
        nrkBoxFilterNxNf32V(plane, w, h, 4 * w, n, plane, 4 * w);
    }
    static void response(const float* a, const float* b, const float* c, float* out, uint32_t w, float sensitivity)
    {
        uint32_t x = 0;
        for (; x + 4 <= w; x += 4) {
            const float32x4_t va = vld1q_f32(a + x), vb = vld1q_f32(b + x), vc = vld1q_f32(c + x);
            // Determinant minus sensitivity times the squared trace: for a = 4, b = 2, c = 1 and
            // 0.04 it is 7 - 0.04 * 36 = 5.56. The products and the subtraction stay separate
            // operations, because a fused step would round once less than the scalar tail.
            const float32x4_t s = vaddq_f32(va, vb);
            const float32x4_t det = vsubq_f32(vmulq_f32(va, vb), vmulq_f32(vc, vc));
            vst1q_f32(out + x, vsubq_f32(det, vmulq_n_f32(vmulq_f32(s, s), sensitivity)));
        }
        for (; x < w; ++x) out[x] = scoreResponse(a[x], b[x], c[x], sensitivity);
    }
    static nrkStatus minMax(const float* src, uint32_t w, uint32_t h, uint32_t stride, float* mn, float* mx,
                            uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d)
    {
        return nrkMinMaxLocf32V(src, w, h, stride, mn, mx, a, b, c, d);
    }
    static void rescale(float* v, uint32_t w, float scale, float offset)
    {
        const float32x4_t off = vdupq_n_f32(offset);
        uint32_t x = 0;
        for (; x + 4 <= w; x += 4) vst1q_f32(v + x, vaddq_f32(vmulq_n_f32(vld1q_f32(v + x), scale), off));
        for (; x < w; ++x) v[x] = scale * v[x] + offset;
    }
};

// The 11x11 patch is copied into 16-byte rows (zero past column 10), so
// every vector reads inside the copy; columns past the 9 inner ones carry
// values that no output uses.
void patchScores(const uint8_t* src, uint32_t srcStride, uint32_t posX, uint32_t posY, int32_t score[25])
{
    uint8_t patch[11][16] = {};
    // The patch covers five pixels on each side of (posX, posY). The position is unsigned, so both
    // coordinates must be at least 5, and the five pixels to the right and below must lie in the
    // image.
    for (uint32_t r = 0; r < 11; ++r) std::memcpy(patch[r], src + size_t{posY - 5 + r} * srcStride + (posX - 5), 11);
    const int16x8_t zero = vdupq_n_s16(0);
    auto lanes = [](const uint8_t* row, int16x8_t& lo, int16x8_t& hi) {
        const uint8x16_t v = vld1q_u8(row);
        lo = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(v)));
        hi = vreinterpretq_s16_u16(vmovl_high_u8(v));
    };
    // Products of the 9x9 inner positions, columns 0..11 as three vectors.
    int32x4_t d[3][9][3];
    for (int r = 0; r < 9; ++r) {
        int16x8_t uLo, uHi, mLo, mHi, bLo, bHi;
        lanes(patch[r], uLo, uHi);
        lanes(patch[r + 1], mLo, mHi);
        lanes(patch[r + 2], bLo, bHi);
        // Differences are left minus right and, for dy, upper minus lower. The order must be kept,
        // because the shift floors: a difference of 5 becomes 2 but -5 becomes -3, so swapping the
        // operands would change the squares.
        const int16x8_t dxLo = vshrq_n_s16(vsubq_s16(mLo, vextq_s16(mLo, mHi, 2)), 1);
        // The zero fill only reaches columns past the inner nine: column 8 still uses patch
        // columns 8 and 10, the last real one.
        const int16x8_t dxHi = vshrq_n_s16(vsubq_s16(mHi, vextq_s16(mHi, zero, 2)), 1);
        const int16x8_t dyLo = vshrq_n_s16(vsubq_s16(vextq_s16(uLo, uHi, 1), vextq_s16(bLo, bHi, 1)), 1);
        const int16x8_t dyHi = vshrq_n_s16(vsubq_s16(vextq_s16(uHi, zero, 1), vextq_s16(bHi, zero, 1)), 1);
        const int16x4_t dx[3] = {vget_low_s16(dxLo), vget_high_s16(dxLo), vget_low_s16(dxHi)};
        const int16x4_t dy[3] = {vget_low_s16(dyLo), vget_high_s16(dyLo), vget_low_s16(dyHi)};
        for (int q = 0; q < 3; ++q) {
            d[0][r][q] = vmull_s16(dx[q], dx[q]);
            d[1][r][q] = vmull_s16(dy[q], dy[q]);
            d[2][r][q] = vmull_s16(dx[q], dy[q]);
        }
    }
    // The 1 4 6 4 1 taps, used first down the rows and then along them. As in the ring blur, the
    // result is divided by 256 only once, after the second pass.
    auto taps = [](int32x4_t a, int32x4_t b, int32x4_t c, int32x4_t dd, int32x4_t e) {
        return vaddq_s32(vaddq_s32(a, e), vmlaq_n_s32(vshlq_n_s32(vaddq_s32(b, dd), 2), c, 6));
    };
    int32_t g[3][5][8];
    // Five taps over nine rows leave five output rows, with row i using rows i .. i + 4. Along a
    // row, outputs 0 .. 4 use inner columns 0 .. 8, while outputs 5 .. 7 also touch the unused
    // columns.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 5; ++i) {
            int32x4_t v[3];
            for (int q = 0; q < 3; ++q)
                v[q] = taps(d[k][i][q], d[k][i + 1][q], d[k][i + 2][q], d[k][i + 3][q], d[k][i + 4][q]);
            for (int q = 0; q < 2; ++q) {
                const int32x4_t a = v[q], b = v[q + 1];
                vst1q_s32(&g[k][i][4 * q],
                          vshrq_n_s32(taps(a, vextq_s32(a, b, 1), vextq_s32(a, b, 2), vextq_s32(a, b, 3), b), 8));
            }
        }
    for (int i = 0; i < 5; ++i) {
        int32_t s[8];
        for (int q = 0; q < 2; ++q) {
            const int32x4_t a = vld1q_s32(&g[0][i][4 * q]), b = vld1q_s32(&g[1][i][4 * q]),
                            c = vld1q_s32(&g[2][i][4 * q]);
            // The same integer formula as the int32 ring response, including the shift by 4,
            // applied to the blurred patch.
            const int32x4_t t = vaddq_s32(a, b);
            vst1q_s32(s + 4 * q,
                      vsubq_s32(vsubq_s32(vmulq_s32(a, b), vmulq_s32(c, c)), vshrq_n_s32(vmulq_s32(t, t), 4)));
        }
        // Of the eight lanes only the first five are scores. The output is row by row, so
        // score[12] belongs to (posX, posY) itself.
        std::memcpy(score + 5 * i, s, 5 * sizeof(int32_t));
    }
}

// The NEON ring detectors report no scratch failure.
void scratchFailed(int) {}

} // namespace

// ---- Adaptive detector ------------------------------------------------------

void resetBorderV(uint8_t* buf, int32_t roiWidth, int32_t roiHeight, int32_t border, int32_t elementSize)
{
    // Sizes are in bytes over a buffer that includes the border. For roiWidth 10, border 2 and
    // 4-byte elements, side is 8 and a row is 56 bytes. The arguments must not be negative, since
    // the conversion to size_t would make them huge.
    const size_t e = size_t(elementSize), side = size_t(border) * e;
    const size_t rowBytes = (size_t(roiWidth) + 2 * size_t(border)) * e;
    zeroBytes(buf, rowBytes * size_t(border));
    // Rows of the inner region lose only their left and right margins; the pixels between keep
    // their contents.
    for (size_t y = size_t(border); y < size_t(border) + size_t(roiHeight); ++y) {
        zeroBytes(buf + y * rowBytes, side);
        zeroBytes(buf + y * rowBytes + rowBytes - side, side);
    }
    zeroBytes(buf + (size_t(border) + size_t(roiHeight)) * rowBytes, rowBytes * size_t(border));
}

// Rows: eight outputs a step from int16 loads at x - 2 .. x + 2 (the last
// reads column x + 9 <= cols - 1). Columns: eight a step in 32-bit lanes,
// the rounding shift (sum + 4096) >> 13 and a narrowing that keeps every
// value (they lie within int16).
void convLV(const int16_t* L, const int16_t h1[5], int32_t* tmpBuf, const int16_t h2[5], int16_t* Lx, int32_t rowsx,
            int32_t colsx)
{
    // The row pass fills tmpBuf in columns 2 .. cols - 3 of every row, yet the column pass reads
    // all columns. The outer two on each side must therefore be set beforehand, for instance
    // zeroed, or their old contents reach Lx.
    const size_t rows = size_t(rowsx), cols = size_t(colsx);
    for (size_t y = 0; y < rows; ++y) {
        const int16_t* in = L + y * cols;
        int32_t* out = tmpBuf + y * cols;
        size_t x = 2;
        for (; x + 8 <= cols - 2; x += 8) {
            // Tap k multiplies column x - 2 + k, so the kernel is applied without being reversed.
            // This matters for antisymmetric taps, where reversal flips the sign.
            int16x8_t v = vld1q_s16(in + x - 2);
            int32x4_t lo = vmull_n_s16(vget_low_s16(v), h1[0]), hi = vmull_n_s16(vget_high_s16(v), h1[0]);
            for (int k = 1; k < 5; ++k) {
                v = vld1q_s16(in + x - 2 + k);
                lo = vmlal_n_s16(lo, vget_low_s16(v), h1[k]);
                hi = vmlal_n_s16(hi, vget_high_s16(v), h1[k]);
            }
            vst1q_s32(out + x, lo);
            vst1q_s32(out + x + 4, hi);
        }
        scalar::convRowRun(in, h1, out, x, cols - 2);
    }
    // The first two and last two rows of Lx are not written. Writing the bound as y + 2 < rows
    // keeps it correct for fewer than two rows, where rows - 2 would wrap.
    for (size_t y = 2; y + 2 < rows; ++y) {
        const int32_t* t[5];
        for (size_t k = 0; k < 5; ++k) t[k] = tmpBuf + (y - 2 + k) * cols;
        int16_t* out = Lx + y * cols;
        size_t x = 0;
        for (; x + 8 <= cols; x += 8) {
            int32x4_t lo = vmulq_n_s32(vld1q_s32(t[0] + x), h2[0]), hi = vmulq_n_s32(vld1q_s32(t[0] + x + 4), h2[0]);
            for (int k = 1; k < 5; ++k) {
                lo = vmlaq_n_s32(lo, vld1q_s32(t[k] + x), h2[k]);
                hi = vmlaq_n_s32(hi, vld1q_s32(t[k] + x + 4), h2[k]);
            }
            // Halves round upwards: a sum of 20480, which is 2.5 * 8192, gives 3, and -20480 gives
            // -2.
            vst1q_s16(out + x, vcombine_s16(vmovn_s32(vrshrq_n_s32(lo, 13)), vmovn_s32(vrshrq_n_s32(hi, 13))));
        }
        scalar::convColumnRun(t, h2, out, x, cols);
    }
}

NRK_HARRIS_MEMBERS(V)
