// NEON minimum and maximum location of the six element types. The widest
// left part of the image whose width is a multiple of the lane count L (the
// vector region, a columns) is scanned in chunks of L elements; the r < L
// columns to its right (the strip) go to the portable member of the same
// type, and the two results are merged (cpu/norlakMinMaxLoc.h).
//
// Each lane keeps its running minimum and maximum and the chunk counter at
// which it last strictly improved them, so that a lane holds the first
// occurrence among the elements it saw; at the end the smallest (counter, lane)
// among the lanes that hold the extreme is the first occurrence in row-major
// order within the vector region. The counters have the lanes' own width
// (8 bits for u8, 16 for the 16-bit types, 32 for the others), so the scan
// runs in batches of at most 2^8, 2^16 or 2^32 chunks: after each batch the
// lanes' extremes are compared with the running result, and only a lane
// that strictly beats it (and so reached its value inside this batch) can
// move it. Batches may end inside a row; locations are formed in 64 bits,
// so they are exact for every image the entries accept. Two lane sets take
// alternate chunks so that consecutive selections do not wait on each
// other.
//
// The strip's result replaces the vector region's where it is strictly
// better or equal in an earlier row, so that both members report the first
// occurrence in row-major order.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMinMaxLoc.h"
#include "tamsa/norlakV.h"

#include <algorithm>
#include <type_traits>

using namespace nrk::minmax;

namespace {

template <class T>
struct Lanes;

#define NRK_MINMAX_LANES(T, VecT, PosElem, PosT, L, s, ps) \
    template <> \
    struct Lanes<T> { \
        using Vec = VecT; \
        using Pos = PosT; \
        using PosE = PosElem; \
        static constexpr uint32_t kL = L; \
        static Vec load(const T* p) { return vld1q_##s(p); } \
        static Vec dup(T v) { return vdupq_n_##s(v); } \
        static Pos gt(Vec a, Vec b) { return vcgtq_##s(a, b); } \
        static Pos lt(Vec a, Vec b) { return vcltq_##s(a, b); } \
        static Vec sel(Pos m, Vec a, Vec b) { return vbslq_##s(m, a, b); } \
        static Vec max(Vec a, Vec b) { return vmaxq_##s(a, b); } \
        static Vec min(Vec a, Vec b) { return vminq_##s(a, b); } \
        static T hmax(Vec v) { return vmaxvq_##s(v); } \
        static T hmin(Vec v) { return vminvq_##s(v); } \
        static void store(T* d, Vec v) { vst1q_##s(d, v); } \
        static Pos selPos(Pos m, Pos a, Pos b) { return vbslq_##ps(m, a, b); } \
        static Pos dupPos(PosE c) { return vdupq_n_##ps(c); } \
        static Pos addPos(Pos a, Pos b) { return vaddq_##ps(a, b); } \
        static void storePos(PosE* d, Pos p) { vst1q_##ps(d, p); } \
    };

NRK_MINMAX_LANES(uint8_t, uint8x16_t, uint8_t, uint8x16_t, 16, u8, u8)
NRK_MINMAX_LANES(uint16_t, uint16x8_t, uint16_t, uint16x8_t, 8, u16, u16)
NRK_MINMAX_LANES(int16_t, int16x8_t, uint16_t, uint16x8_t, 8, s16, u16)
NRK_MINMAX_LANES(uint32_t, uint32x4_t, uint32_t, uint32x4_t, 4, u32, u32)
NRK_MINMAX_LANES(int32_t, int32x4_t, uint32_t, uint32x4_t, 4, s32, u32)
NRK_MINMAX_LANES(float32_t, float32x4_t, uint32_t, uint32x4_t, 4, f32, u32)
#undef NRK_MINMAX_LANES

template <class T>
struct LaneSet {
    using W = Lanes<T>;
    typename W::Vec mx, mn;
    typename W::Pos pmx, pmn;

    // Equal values never replace: each lane keeps its first occurrence.
    // Integer extremes are the lane maximum and minimum themselves; float
    // ones are selected, so that a -0 never replaces a +0 (or back).
    void step(typename W::Vec v, typename W::Pos counter)
    {
        const typename W::Pos g = W::gt(v, mx), l = W::lt(v, mn);
        if constexpr (std::is_integral_v<T>) {
            mx = W::max(v, mx);
            mn = W::min(v, mn);
        } else {
            mx = W::sel(g, v, mx);
            mn = W::sel(l, v, mn);
        }
        pmx = W::selPos(g, counter, pmx);
        pmn = W::selPos(l, counter, pmn);
    }
};

template <class T>
class VectorScan {
    using W = Lanes<T>;
    using PosE = typename W::PosE;
    static constexpr uint32_t kL = W::kL;
    static constexpr uint64_t kBatch = uint64_t(1) << (8 * sizeof(PosE));

  public:
    // n chunks per row; first is the first comparable element, at (x0, y0).
    VectorScan(uint32_t n, T first, uint32_t x0, uint32_t y0) : n_(n), best_{first, first, x0, y0, x0, y0}
    {
        a_.mx = a_.mn = b_.mx = b_.mn = W::dup(first);
        beginBatch(0);
    }

    void row(const T* p, uint32_t y)
    {
        for (uint32_t k = 0; k < n_;) {
            const uint64_t seg = std::min<uint64_t>(n_ - k, left_);
            run(p + size_t(k) * kL, seg);
            k += static_cast<uint32_t>(seg);
            left_ -= seg;
            if (left_ == 0) {
                endBatch();
                beginBatch(uint64_t(y) * n_ + k);
            }
        }
    }

    Extremes<T> finish()
    {
        if (left_ != kBatch) endBatch();
        return best_;
    }

  private:
    void beginBatch(uint64_t firstChunk)
    {
        a_.pmx = a_.pmn = b_.pmx = b_.pmn = W::dupPos(0);
        batchStart_ = firstChunk;
        counter_ = 0;
        left_ = kBatch;
    }

    void run(const T* p, uint64_t seg)
    {
        typename W::Pos ca = W::dupPos(counter_), cb = W::dupPos(PosE(counter_ + 1));
        const typename W::Pos two = W::dupPos(2);
        uint64_t i = 0;
        for (; i + 2 <= seg; i += 2) {
            a_.step(W::load(p + i * kL), ca);
            b_.step(W::load(p + (i + 1) * kL), cb);
            ca = W::addPos(ca, two);
            cb = W::addPos(cb, two);
        }
        if (i < seg) a_.step(W::load(p + i * kL), ca);
        counter_ = PosE(counter_ + seg);
    }

    // Lane of the extreme with the smallest (counter, lane), over both sets.
    // better(v, w): v strictly beats w.
    template <class Better>
    bool firstLane(typename W::Vec va, typename W::Pos pa, typename W::Vec vb, typename W::Pos pb, T& value,
                   uint32_t& x, uint32_t& y, Better better)
    {
        T vals[2][kL];
        PosE pos[2][kL];
        W::store(vals[0], va);
        W::store(vals[1], vb);
        W::storePos(pos[0], pa);
        W::storePos(pos[1], pb);
        T bestV = vals[0][0];
        uint64_t bestKey = UINT64_MAX;
        for (int s = 0; s < 2; ++s)
            for (uint32_t j = 0; j < kL; ++j) {
                const T v = vals[s][j];
                const uint64_t key = uint64_t(pos[s][j]) * kL + j;
                if (bestKey == UINT64_MAX || better(v, bestV) || (!better(bestV, v) && key < bestKey)) {
                    bestV = v;
                    bestKey = key;
                }
            }
        if (!better(bestV, value)) return false;
        const uint64_t chunk = batchStart_ + bestKey / kL;
        value = bestV;
        y = static_cast<uint32_t>(chunk / n_);
        x = static_cast<uint32_t>((chunk % n_) * kL + bestKey % kL);
        return true;
    }

    // Only a lane that strictly beats the running result reached its value
    // in this batch, so only then are the counters looked at.
    void endBatch()
    {
        if (W::hmax(W::max(a_.mx, b_.mx)) > best_.maxVal)
            firstLane(a_.mx, a_.pmx, b_.mx, b_.pmx, best_.maxVal, best_.maxX, best_.maxY,
                      [](T v, T w) { return v > w; });
        if (W::hmin(W::min(a_.mn, b_.mn)) < best_.minVal)
            firstLane(a_.mn, a_.pmn, b_.mn, b_.pmn, best_.minVal, best_.minX, best_.minY,
                      [](T v, T w) { return v < w; });
    }

    uint32_t n_;
    Extremes<T> best_;
    LaneSet<T> a_, b_;
    uint64_t batchStart_ = 0, left_ = 0;
    PosE counter_ = 0;
};

// The portable member of each type, which scans the strip.
template <class T>
struct Strip;
#define NRK_MINMAX_STRIP(suffix, T) \
    template <> \
    struct Strip<T> { \
        static constexpr auto scan = nrkMinMaxLoc##suffix##C; \
    };
NRK_MINMAX_TYPES(NRK_MINMAX_STRIP)
#undef NRK_MINMAX_STRIP

template <class T>
nrkStatus minMaxLocV(NRK_MINMAX_PARAMS(T))
{
    constexpr uint32_t kL = Lanes<T>::kL;
    const uint32_t a = srcWidth - srcWidth % kL;
    const size_t step = rowStep<T>(srcStride);

    Extremes<T> e{src[0], src[0], 0, 0, 0, 0};
    bool hasValue = false;
    uint32_t x = 0, y = 0;
    if (a > 0 && seekValue(src, a, srcHeight, step, x, y)) {
        VectorScan<T> scan(a / kL, src[y * step + x], x, y);
        for (uint32_t r = 0; r < srcHeight; ++r) scan.row(src + r * step, r);
        e = scan.finish();
        hasValue = true;
    }

    nrkStatus status = NORLAK_SUCCESS;
    if (a < srcWidth)
        status = mergeStrip(e, hasValue, a, [&](T* m, T* M, uint32_t* mx, uint32_t* my, uint32_t* Mx, uint32_t* My) {
            return Strip<T>::scan(src + a, srcWidth - a, srcHeight, srcStride, m, M, mx, my, Mx, My);
        });
    store(e, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
    return status;
}

} // namespace

#define NRK_MINMAX_V(suffix, T) \
    nrkStatus nrkMinMaxLoc##suffix##V(NRK_MINMAX_PARAMS(T)) { return minMaxLocV<T>(NRK_MINMAX_ARGS); }
NRK_MINMAX_TYPES(NRK_MINMAX_V)
#undef NRK_MINMAX_V
