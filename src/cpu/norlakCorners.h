// What the corner detectors (Harris and FAST) share: the corner list they
// append to, their scratch blocks and the exclusion masks of the masked
// forms.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>

namespace nrk::corners {

// (x, y) pairs in detection order, counted through the caller's counter.
// The limit is tested before a corner is written, so a limit of 0 writes
// nothing; add() answers whether there is room for another corner.
struct CornerList {
    uint32_t* xy;
    uint32_t* scores; // null when the detector reports no scores
    uint32_t max;
    uint32_t* count;

    bool add(uint32_t x, uint32_t y, uint32_t score = 0)
    {
        const uint32_t n = *count;
        if (n >= max) return false;
        xy[2 * size_t{n}] = x;
        xy[2 * size_t{n} + 1] = y;
        if (scores) scores[n] = score;
        *count = n + 1;
        return n + 1 < max;
    }
};

// A scratch block released when it goes out of scope. Sizes are counted in
// 64 bits: a request the service cannot express in its 32-bit count is
// refused like one it has no memory for.
class ScratchBlock {
  public:
    enum Alignment { kUnaligned = 0, kAligned16 = 16 };
    ScratchBlock(uint64_t bytes, Alignment alignment) : p_(nullptr)
    {
        if (bytes == 0) return;
        p_ = alignment == kUnaligned ? obtainScratch(bytes) : obtainScratchAligned(bytes, alignment);
    }
    ~ScratchBlock()
    {
        if (p_) loadRelaxed(nrkReleaseScratchBuffer_)(p_);
    }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;
    explicit operator bool() const { return p_ != nullptr; }
    template <class T>
    T* as() const
    {
        return static_cast<T*>(p_);
    }

  private:
    void* p_;
};

// Exclusion masks of the masked detectors: one bit per mask pixel, most
// significant bit first, rows of ceil(maskWidth / 8) bytes; a set bit
// excludes the pixel. The mask may be 1, 2, 4 or 8 times the image or 1/2,
// 1/4, 1/8 of it, with the same ratio in both directions; the FAST
// detectors also take a mask 8 times as wide as the image and as high
// (one byte per pixel, its bit 7 read).

struct MaskMap {
    const uint8_t* bits;
    size_t stride; // bytes per mask row
    int shiftX, shiftY;

    static size_t scale(uint32_t v, int shift)
    {
        return shift >= 0 ? size_t{v} >> shift : size_t{v} << -shift;
    }
    // Every pixel of the image maps inside a mask of the size the ladder
    // matched, so the byte read lies inside the caller's mask.
    bool excludes(uint32_t x, uint32_t y) const
    {
        const size_t xm = scale(x, shiftX), ym = scale(y, shiftY);
        return ((bits[ym * stride + (xm >> 3)] << (xm & 7)) & 0x80) != 0;
    }
};

// The ratio ladder, tested in order; false for a size on no rung. Sizes are
// compared in 64 bits, so no product wraps and a negative mask size (the
// Harris member takes them signed) matches nothing. byteRow adds the FAST
// rung of a mask 8 times as wide as the image and as high.
inline bool maskMapFor(uint64_t w, uint64_t h, int64_t maskWidth, int64_t maskHeight, bool byteRow,
                       const uint8_t* bits, MaskMap& map)
{
    if (maskWidth <= 0 || maskHeight <= 0) return false;
    const uint64_t mw = static_cast<uint64_t>(maskWidth), mh = static_cast<uint64_t>(maskHeight);
    int sx, sy;
    if (mw == w && mh == h)
        sx = sy = 0;
    else if (mw == 2 * w && mh == 2 * h)
        sx = sy = -1;
    else if (w == 2 * mw && h == 2 * mh)
        sx = sy = 1;
    else if (mw == 4 * w && mh == 4 * h)
        sx = sy = -2;
    else if (w == 4 * mw && h == 4 * mh)
        sx = sy = 2;
    else if (mw == 8 * w && mh == 8 * h)
        sx = sy = -3;
    else if (byteRow && mw == 8 * w && mh == h)
        sx = -3, sy = 0;
    else if (w == 8 * mw && h == 8 * mh)
        sx = sy = 3;
    else
        return false;
    map = MaskMap{bits, static_cast<size_t>((mw + 7) / 8), sx, sy};
    return true;
}

// A mask on no rung finds no corner; the record tells that call from one
// that found none.
inline void logMaskOffLadder(int64_t maskWidth, int64_t maskHeight, uint32_t w, uint32_t h)
{
    logFormat(kLogError, kTagLib, "Error - mask of %lld x %lld fits no size ratio of the %u x %u image for %s\n",
              static_cast<long long>(maskWidth), static_cast<long long>(maskHeight), w, h, callerEntry());
}

} // namespace nrk::corners
