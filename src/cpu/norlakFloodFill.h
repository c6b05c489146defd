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
// Positions are walked in 64 bits, so every side up to 2^32 - 1 is filled
// whole; a queued run keeps them as uint32 (24 bytes, the size the line
// buffer is stated in). The area is counted in 64 bits and saturates at
// UINT32_MAX in the component record: a region of 2^32 pixels or more
// cannot be told in its uint32 field, and a wrapped count would pass for a
// small region.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::flood {

// Y, L, R: the run; PL, PR: its parent's columns (PL = R + 1 for the seed's
// run, at most the width); Direction +1 or -1.
struct FloodLine {
    uint32_t Y, L, R, PL, PR;
    int32_t Direction;
};

// Every position is in [0, 2^32 - 1]: the narrowing keeps it.
inline FloodLine line(int64_t y, int64_t l, int64_t r, int64_t pl, int64_t pr, int64_t direction)
{
    return {uint32_t(y), uint32_t(l), uint32_t(r), uint32_t(pl), uint32_t(pr), int32_t(direction)};
}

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
    static bool fillable(const uint8_t* s, const uint8_t* d, int64_t x, uint8_t v)
    {
        return s[x] == v && (!CheckDst || d[x] == 0);
    }
    // First fillable column in [k, b], or b + 1.
    static int64_t next(const uint8_t* s, const uint8_t* d, int64_t k, int64_t b, uint8_t v)
    {
        while (k <= b && !fillable<true>(s, d, k, v)) ++k;
        return k;
    }
    // Smallest m <= k with [m, k) fillable.
    template <bool CheckDst>
    static int64_t left(const uint8_t* s, const uint8_t* d, int64_t k, uint8_t v)
    {
        while (k > 0 && fillable<CheckDst>(s, d, k - 1, v)) --k;
        return k;
    }
    // Largest r >= k with (k, r] fillable, r < width.
    template <bool CheckDst>
    static int64_t right(const uint8_t* s, const uint8_t* d, int64_t k, int64_t width, uint8_t v)
    {
        while (k + 1 < width && fillable<CheckDst>(s, d, k + 1, v)) ++k;
        return k;
    }
};

struct Box {
    int64_t minX, minY, maxX, maxY;
};

// The fill from (xb, yb); false when the queue could not grow (the region
// is then filled in part). Writes newVal into dst over the region.
template <class Scan>
bool floodFill(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst,
               uint32_t dstStride, uint32_t xb, uint32_t yb, uint8_t newVal, nrkConnectedComponent* cc,
               uint8_t connectivity, void* lineBuffer, size_t capacity)
{
    const int64_t w = width, h = height;
    const auto srow = [&](int64_t y) { return src + size_t(y) * srcStride; };
    const auto drow = [&](int64_t y) { return dst + size_t(y) * dstStride; };
    const bool eight = connectivity == 8;
    const int64_t x0 = xb, y0 = yb;
    const uint8_t v = srow(y0)[x0];

    // The seed's run, on the source alone.
    const int64_t L0 = Scan::template left<false>(srow(y0), drow(y0), x0, v);
    const int64_t R0 = Scan::template right<false>(srow(y0), drow(y0), x0, w, v);
    std::memset(drow(y0) + L0, newVal, size_t(R0 - L0 + 1));
    uint64_t area = uint64_t(R0 - L0 + 1);
    Box box{L0, y0, R0, y0};

    RunQueue queue(lineBuffer, capacity);
    bool complete = queue.push(line(y0, L0, R0, R0 + 1, R0, 1));
    FloodLine run;
    while (complete && queue.pop(run)) {
        const int64_t Y = run.Y, L = run.L, R = run.R, PL = run.PL, PR = run.PR, dir = run.Direction;
        const int64_t ranges[3][3] = {
            {dir, eight && L > 0 ? L - 1 : L, eight && R + 1 < w ? R + 1 : R},
            {-dir, eight && L > 0 ? L - 1 : L, PL - 1},
            {-dir, PR + 1, eight && R + 1 < w ? R + 1 : R},
        };
        for (const auto& range : ranges) {
            const int64_t y = Y + range[0];
            if (y < 0 || y >= h) continue;
            const uint8_t* s = srow(y);
            uint8_t* d = drow(y);
            for (int64_t k = range[1]; complete;) {
                k = Scan::next(s, d, k, range[2], v);
                if (k > range[2]) break;
                if (y < box.minY) box.minY = y;
                if (y > box.maxY) box.maxY = y;
                const int64_t m = Scan::template left<true>(s, d, k, v);
                const int64_t r = Scan::template right<true>(s, d, k, w, v);
                std::memset(d + m, newVal, size_t(r - m + 1));
                area += uint64_t(r - m + 1);
                if (m < box.minX) box.minX = m;
                if (r > box.maxX) box.maxX = r;
                complete = queue.push(line(y, m, r, L, R, range[0]));
                k = r + 1;
            }
        }
    }
    if (cc) {
        cc->area = area > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(area);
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
