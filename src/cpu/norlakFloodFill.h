// Scan-line flood fill shared by the portable and NEON members: one driver,
// two pixel scanners (Scan) that find and extend runs of fillable pixels,
// the NEON one in blocks of 16 and 8 with the portable loop for the rest,
// so both give the same runs in the same order.
//
// A pixel is fillable when its source value equals the seed's and its
// output value is 0 (the seed's own run looks at the source only). Runs are
// processed first in, first out: each continues in its own direction over
// its whole width and turns back only over the parts its parent did not
// cover (one column wider each side for 8-connectivity).
//
// The run queue starts in the caller's line buffer (2 x max(width, height)
// runs) and, when more runs are pending than it holds, continues in a
// scratch block of twice the room, runs kept in order: no pending run is
// overwritten, so the region is always filled completely or the fill
// reports that it could not get the memory (region then partly filled).
//
// The component's value sum is kept in 64 bits: every filled pixel holds
// the seed value, so the mean is exactly that value.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::flood {

struct FloodLine {
    int32_t Y, L, R, PL, PR, Direction;
};

inline constexpr size_t kLineBytes = sizeof(FloodLine);

// Runs in a circular array; bytes copied in and out so that the caller's
// buffer needs no alignment.
class RunQueue {
  public:
    RunQueue(void* buffer, size_t capacity) : buf_(static_cast<uint8_t*>(buffer)), cap_(capacity) {}
    ~RunQueue()
    {
        if (own_) loadRelaxed(nrkReleaseScratchBuffer_)(own_);
    }
    RunQueue(const RunQueue&) = delete;
    RunQueue& operator=(const RunQueue&) = delete;

    bool push(const FloodLine& line)
    {
        if (count_ == cap_ && !grow()) return false;
        std::memcpy(buf_ + head_ * kLineBytes, &line, kLineBytes);
        head_ = head_ + 1 == cap_ ? 0 : head_ + 1;
        ++count_;
        return true;
    }
    bool pop(FloodLine& line)
    {
        if (count_ == 0) return false;
        std::memcpy(&line, buf_ + tail_ * kLineBytes, kLineBytes);
        tail_ = tail_ + 1 == cap_ ? 0 : tail_ + 1;
        --count_;
        return true;
    }

  private:
    bool grow()
    {
        if (cap_ == 0) return false;
        auto* next = static_cast<uint8_t*>(obtainScratchAligned(uint64_t{cap_} * 2 * kLineBytes, 16));
        if (!next) return false;
        for (size_t i = 0, t = tail_; i < count_; ++i, t = t + 1 == cap_ ? 0 : t + 1)
            std::memcpy(next + i * kLineBytes, buf_ + t * kLineBytes, kLineBytes);
        if (own_) loadRelaxed(nrkReleaseScratchBuffer_)(own_);
        own_ = buf_ = next;
        tail_ = 0;
        head_ = count_;
        cap_ *= 2;
        return true;
    }

    uint8_t* buf_;
    uint8_t* own_ = nullptr;
    size_t cap_, head_ = 0, tail_ = 0, count_ = 0;
};

// Portable scanner. CheckDst false for the seed's run.
struct ScanC {
    template <bool CheckDst>
    static bool fillable(const uint8_t* s, const uint8_t* d, int32_t x, uint8_t v)
    {
        return s[x] == v && (!CheckDst || d[x] == 0);
    }
    // First fillable column in [k, b], or b + 1.
    static int32_t next(const uint8_t* s, const uint8_t* d, int32_t k, int32_t b, uint8_t v)
    {
        while (k <= b && !fillable<true>(s, d, k, v)) ++k;
        return k;
    }
    // Smallest m <= k with [m, k) fillable.
    template <bool CheckDst>
    static int32_t left(const uint8_t* s, const uint8_t* d, int32_t k, uint8_t v)
    {
        while (k > 0 && fillable<CheckDst>(s, d, k - 1, v)) --k;
        return k;
    }
    // Largest r >= k with (k, r] fillable, r < width.
    template <bool CheckDst>
    static int32_t right(const uint8_t* s, const uint8_t* d, int32_t k, int32_t width, uint8_t v)
    {
        while (k + 1 < width && fillable<CheckDst>(s, d, k + 1, v)) ++k;
        return k;
    }
};

struct Box {
    int32_t minX, minY, maxX, maxY;
};

// The fill from (xb, yb); false when the queue could not grow (the region
// is then filled in part). Writes newVal into dst over the region.
template <class Scan>
bool floodFill(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst,
               uint32_t dstStride, uint32_t xb, uint32_t yb, uint8_t newVal, nrkConnectedComponent* cc,
               uint8_t connectivity, void* lineBuffer, size_t capacity)
{
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    const auto srow = [&](int32_t y) { return src + size_t(y) * srcStride; };
    const auto drow = [&](int32_t y) { return dst + size_t(y) * dstStride; };
    const bool eight = connectivity == 8;
    const int32_t x0 = static_cast<int32_t>(xb), y0 = static_cast<int32_t>(yb);
    const uint8_t v = srow(y0)[x0];

    // The seed's run, on the source alone.
    const int32_t L0 = Scan::template left<false>(srow(y0), drow(y0), x0, v);
    const int32_t R0 = Scan::template right<false>(srow(y0), drow(y0), x0, w, v);
    std::memset(drow(y0) + L0, newVal, size_t(R0 - L0 + 1));
    uint64_t area = uint64_t(R0 - L0 + 1);
    Box box{L0, y0, R0, y0};

    RunQueue queue(lineBuffer, capacity);
    bool complete = queue.push({y0, L0, R0, R0 + 1, R0, 1});
    FloodLine cur;
    while (complete && queue.pop(cur)) {
        const int32_t ranges[3][3] = {
            {cur.Direction, eight && cur.L > 0 ? cur.L - 1 : cur.L, eight && cur.R + 1 < w ? cur.R + 1 : cur.R},
            {-cur.Direction, eight && cur.L > 0 ? cur.L - 1 : cur.L, cur.PL - 1},
            {-cur.Direction, cur.PR + 1, eight && cur.R + 1 < w ? cur.R + 1 : cur.R},
        };
        for (const auto& range : ranges) {
            const int32_t y = cur.Y + range[0];
            if (y < 0 || y >= h) continue;
            const uint8_t* s = srow(y);
            uint8_t* d = drow(y);
            for (int32_t k = range[1]; complete;) {
                k = Scan::next(s, d, k, range[2], v);
                if (k > range[2]) break;
                if (y < box.minY) box.minY = y;
                if (y > box.maxY) box.maxY = y;
                const int32_t m = Scan::template left<true>(s, d, k, v);
                const int32_t r = Scan::template right<true>(s, d, k, w, v);
                std::memset(d + m, newVal, size_t(r - m + 1));
                area += uint64_t(r - m + 1);
                if (m < box.minX) box.minX = m;
                if (r > box.maxX) box.maxX = r;
                complete = queue.push({y, m, r, cur.L, cur.R, range[0]});
                k = r + 1;
            }
        }
    }
    if (cc) {
        cc->area = static_cast<uint32_t>(area);
        cc->avgValue = v;
        cc->rectTopLeftX = static_cast<uint32_t>(box.minX);
        cc->rectTopLeftY = static_cast<uint32_t>(box.minY);
        cc->rectWidth = static_cast<uint32_t>(box.maxX + 1 - box.minX);
        cc->rectHeight = static_cast<uint32_t>(box.maxY + 1 - box.minY);
    }
    return complete;
}

// Runs the line buffer of the Simple members holds.
inline size_t lineCapacity(uint32_t width, uint32_t height) { return 2 * size_t{width > height ? width : height}; }

} // namespace nrk::flood
