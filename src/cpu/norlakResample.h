// Code shared by the resamplers (perspective and affine warps, remaps):
// scratch blocks that are released on every path, and the padded copies of
// a source image that let the samplers accept points up to one pixel
// outside it.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::resample {

using ScratchBlock = ::nrk::ScratchBlock;

// A copy of a w x h image of cn-byte pixels with one extra pixel on every
// side: pixel (x, y) of the image lies at (x + 1, y + 1). The padding holds
// a constant, or (replicate) the nearest edge pixel, corners included.
class PaddedCopy {
  public:
    enum Fill { kConstant, kReplicate };

    // False (nothing obtained) when the scratch service refuses the block.
    bool build(const uint8_t* src, uint32_t w, uint32_t h, size_t srcStride, uint32_t cn, Fill fill, uint8_t value)
    {
        cn_ = cn;
        stride_ = size_t{cn} * (size_t{w} + 2);
        if (!block_.obtainUnaligned(uint64_t{stride_} * (uint64_t{h} + 2))) return false;
        uint8_t* out = block_.as();
        const size_t rowBytes = size_t{cn} * w;
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* row = out + (size_t{y} + 1) * stride_;
            const uint8_t* in = src + size_t{y} * srcStride;
            std::memcpy(row + cn, in, rowBytes);
            if (fill == kConstant) {
                std::memset(row, value, cn);
                std::memset(row + cn + rowBytes, value, cn);
            } else {
                std::memcpy(row, in, cn);
                std::memcpy(row + cn + rowBytes, in + rowBytes - cn, cn);
            }
        }
        uint8_t* top = out;
        uint8_t* bottom = out + (size_t{h} + 1) * stride_;
        if (fill == kConstant || h == 0) {
            std::memset(top, value, stride_);
            std::memset(bottom, value, stride_);
        } else {
            std::memcpy(top, out + stride_, stride_);
            std::memcpy(bottom, out + size_t{h} * stride_, stride_);
        }
        return true;
    }

    // Pixel (0, 0) of the image inside the copy.
    const uint8_t* origin() const { return block_.as() + stride_ + cn_; }
    size_t stride() const { return stride_; }

  private:
    ScratchBlock block_;
    size_t stride_ = 0;
    size_t cn_ = 0;
};

} // namespace nrk::resample
