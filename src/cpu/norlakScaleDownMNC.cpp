// Portable M/N box down-scalers: the planar member and its core (the NEON
// core is tamsa/norlakScaleDownMNV), and the interleaved two-channel
// member, which has no NEON form.
//
// Planar: one unaligned scratch block of 31 + ((dstWidth + 31) & ~31) +
// 2*srcWidth bytes holds the column counts (from its first 32-byte
// boundary) and the 16-bit raster ((dstWidth + 31) & ~31 bytes after them,
// srcWidth entries); the core behind the
// helper pointer ScaleDownMNu8Core_ sums each box's rows into the raster
// and each box's columns from it. Means round down.
//
// Interleaved: the box sums across each source line (per channel) are
// added into a 16-bit accumulator line until the row box closes; a box of
// at most 16 x 16 pixels sums to at most 65280, which the line holds. Each
// channel is then the ceiling of the whole box's mean, ceil(total / (n b))
// for n columns and b lines, rounded once (the ceiling of the mean of the
// rows' ceilings rounds up twice: a 2x2 box 0, 1 over 1, 2, mean 1, would
// give 2; it agrees where every row's sum divides by n). The ceiling is
// exact: a Q10 reciprocal formula, (total * round(1024 / n) + 1023) >> 10,
// gives it for n = 1, 2, 3, 4, 8 and 16 only and is one off for the other
// counts up to 16 (five 1s would give 2, six 255s 256).
// Scratch is sized by what is used (never by a stride), counted in 64 bits;
// a size that does not fit the service's 32-bit count is refused like a
// missing block, and a refused block leaves the destination unwritten (the
// entry frame logs the refusal).
#include "common/norlakHelper.h"
#include "cpu/norlakScale.h"
#include "cpu/norlakScaleDownMN.h"

#include <cstring>

using namespace nrk::mn;
using nrk::scale::Scratch;

namespace {

struct RowsC {
    void rows(const uint8_t* src, uint32_t srcStride, size_t first, uint32_t count, uint16_t* raster,
                     size_t width) const
    {
        copyRowFrom(src + first * srcStride, raster, 0, width);
        for (size_t r = 1; r < count; ++r) addRowFrom(src + (first + r) * srcStride, raster, 0, width);
    }
    void boxes(const uint16_t* raster, const uint8_t* counts, uint32_t boxHeight, uint8_t* out, size_t width) const
    {
        boxesFrom(raster, counts, boxHeight, out, 0, width, 0);
    }
};

// ---- Interleaved -----------------------------------------------------------------

// The vertical state: source and destination heights, lines summed minus
// one, the walk's accumulator and the accumulator line (one box sum per
// destination byte).
struct ppf_scale_mn_v_info_t {
    uint32_t height;
    uint32_t output_height;
    uint32_t step;
    uint32_t count;
    uint16_t* p_v_accum_line;
};

struct BlockParamMN {
    ppf_scale_mn_v_info_t vInfo;
};

// Adds the box sums across one line of two-channel pixels to the
// accumulator line.
void inrk_scale_mn_hscale_2bytes(uint16_t* p_accum_line, uint32_t output_width, const uint8_t* p_input_line,
                                 uint32_t input_width)
{
    BoxWidths widths(input_width, output_width);
    const uint8_t* p = p_input_line;
    for (size_t j = 0; j < output_width; ++j) {
        uint32_t sum0 = 0, sum1 = 0;
        for (const uint8_t* const end = p + 2 * size_t{widths.next()}; p != end; p += 2) {
            sum0 += p[0];
            sum1 += p[1];
        }
        p_accum_line[2 * j] = static_cast<uint16_t>(p_accum_line[2 * j] + sum0);
        p_accum_line[2 * j + 1] = static_cast<uint16_t>(p_accum_line[2 * j + 1] + sum1);
    }
}

// Counts a line into the row box; when the box closes writes the ceiling of
// each box's mean to p_output_line (ceil(total / (columns * lines))),
// clears the accumulator line and returns 1.
int inrk_scale_mn_vscale_2bytes(ppf_scale_mn_v_info_t* p_v_info, uint8_t* p_output_line, uint32_t output_width,
                                uint32_t input_width)
{
    const uint64_t count = uint64_t{p_v_info->count} + p_v_info->output_height;
    if (count < p_v_info->height) {
        p_v_info->count = static_cast<uint32_t>(count);
        ++p_v_info->step;
        return 0;
    }
    const uint32_t lines = p_v_info->step + 1;
    uint16_t* accum = p_v_info->p_v_accum_line;
    BoxWidths widths(input_width, output_width);
    for (size_t j = 0; j < output_width; ++j) {
        const uint32_t area = widths.next() * lines;
        p_output_line[2 * j] = static_cast<uint8_t>(ceilMean(accum[2 * j], area));
        p_output_line[2 * j + 1] = static_cast<uint8_t>(ceilMean(accum[2 * j + 1], area));
    }
    std::memset(accum, 0, size_t{output_width} * 2 * sizeof(uint16_t));
    p_v_info->step = 0;
    p_v_info->count = static_cast<uint32_t>(count - p_v_info->height);
    return 1;
}

// The vertical state over an accumulator line of 2 * dstWidth entries
// (zeroed); false when the line was not obtained.
bool scalingInitMN(BlockParamMN* pBlockParam, const Scratch& accumLine, uint32_t srcHeight, uint32_t dstHeight,
                   uint32_t dstWidth)
{
    if (!accumLine) return false;
    std::memset(accumLine.as<uint8_t>(), 0, size_t{dstWidth} * 4);
    pBlockParam->vInfo = {srcHeight, dstHeight, 0, 0, accumLine.as<uint16_t>()};
    return true;
}

} // namespace

void ScaleDownMNu8CoreC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint16_t* raster, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                        uint8_t* horiz_input_pixels)
{
    core(RowsC{}, src, srcWidth, srcHeight, srcStride, raster, dst, dstWidth, dstHeight, dstStride, horiz_input_pixels);
}

void nrkScaleDownMNu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    if (srcStride == 0) srcStride = srcWidth;
    if (dstStride == 0) dstStride = dstWidth;
    const uint64_t countBytes = (uint64_t{dstWidth} + 31) & ~uint64_t{31};
    const Scratch block(31 + countBytes + 2 * uint64_t{srcWidth});
    if (!block) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(block.as<uint8_t>());
    uint8_t* counts = block.as<uint8_t>() + ((32 - (at & 31)) & 31);
    uint16_t* raster = reinterpret_cast<uint16_t*>(counts + countBytes);
    columnCounts(srcWidth, dstWidth, counts);
    NRK_HELPER_CALL(ScaleDownMNu8Core_)
    (src, srcWidth, srcHeight, srcStride, raster, dst, dstWidth, dstHeight, dstStride, counts);
}

void nrkScaleDownMNInterleaveu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    const size_t inStride = srcStride ? size_t{srcStride} : size_t{srcWidth} * 2;
    const size_t outStride = dstStride ? size_t{dstStride} : size_t{dstWidth} * 2;
    const Scratch accumLine(uint64_t{dstWidth} * 2 * sizeof(uint16_t));
    BlockParamMN block;
    if (!scalingInitMN(&block, accumLine, srcHeight, dstHeight, dstWidth)) return;
    uint8_t* out = dst;
    size_t written = 0;
    for (size_t y = 0; y < srcHeight && written < dstHeight; ++y) {
        inrk_scale_mn_hscale_2bytes(block.vInfo.p_v_accum_line, dstWidth, src + y * inStride, srcWidth);
        if (inrk_scale_mn_vscale_2bytes(&block.vInfo, out, dstWidth, srcWidth)) {
            ++written;
            out += outStride;
        }
    }
}
