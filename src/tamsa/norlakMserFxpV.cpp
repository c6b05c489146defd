// MSER pre-processing and bounding boxes in NEON. The mask of a row's
// interior is built 16 pixels at a time: one unsigned comparison per
// neighbour gives a byte mask that selects the neighbour's bit, the wall
// edges of the row are one constant, and the 16 greys are stored
// interleaved with their mask bytes. The first and last interior pixel of a
// row (which carry the W and E wall edges), the pixels after the last whole
// block and the wall pixels come from the C kernel's pixel functions, so the
// two kernels write the same bits; images narrower than 64 pixels take the
// C kernel.
#include "common/norlakHelper.h"
#include "cpu/norlakMserFxp.h"
#include "tamsa/norlakV.h"

using namespace nrk::mser;

namespace {

constexpr uint32_t kMinWidth = 64;

inline uint8x16_t bitIf(uint8x16_t neighbour, uint8x16_t centre, bool plus, uint8_t bit)
{
    const uint8x16_t sel = plus ? vcltq_u8(neighbour, centre) : vcgtq_u8(neighbour, centre);
    return vandq_u8(sel, vdupq_n_u8(bit));
}

void preProcessV(MSER_sHandle* h, bool plus, bool nn8)
{
    if (h->nWidth < kMinWidth) {
        preProcessC(h, plus, nn8);
        return;
    }
    preProcessWith(h, plus, nn8, [plus, nn8](const ImageView& img, UNS_Word8* row, uint32_t y) {
        const uint32_t W = img.width;
        const ptrdiff_t S = img.stride;
        const UNS_Word8* src = img.image + size_t{y} * img.stride;
        const bool top = y == 1, bottom = y + 2 == img.height;
        auto pixel = [&](uint32_t x) {
            if (nn8)
                preProcessPixel8(img, reinterpret_cast<MSER_NN8_sMask*>(row), x, y, plus);
            else
                preProcessPixel4(img, reinterpret_cast<MSER_sMask*>(row), x, y, plus);
        };
        pixel(1);
        // Blocks cover x = 2 .. W-3: loads reach x-1 and x+16 <= W-2, inside
        // the row.
        uint32_t x = 2;
        if (nn8) {
            const uint8x16_t edge = vdupq_n_u8(static_cast<uint8_t>((top ? 0xE0 : 0) | (bottom ? 0x0E : 0)));
            for (; x + 16 <= W - 2; x += 16) {
                const UNS_Word8* c = src + x;
                const uint8x16_t v = vld1q_u8(c);
                uint8x16_t m = bitIf(vld1q_u8(c + 1), v, plus, 0x01);
                m = vorrq_u8(m, bitIf(vld1q_u8(c + S + 1), v, plus, 0x02));
                m = vorrq_u8(m, bitIf(vld1q_u8(c + S), v, plus, 0x04));
                m = vorrq_u8(m, bitIf(vld1q_u8(c + S - 1), v, plus, 0x08));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - 1), v, plus, 0x10));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - S - 1), v, plus, 0x20));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - S), v, plus, 0x40));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - S + 1), v, plus, 0x80));
                uint8x16x4_t out;
                out.val[0] = v;
                out.val[1] = vdupq_n_u8(0);
                out.val[2] = m;
                out.val[3] = edge;
                vst4q_u8(row + x * 4, out);
            }
        } else {
            const uint8x16_t edge = vdupq_n_u8(static_cast<uint8_t>((top ? 0x80 : 0) | (bottom ? 0x20 : 0)));
            for (; x + 16 <= W - 2; x += 16) {
                const UNS_Word8* c = src + x;
                const uint8x16_t v = vld1q_u8(c);
                uint8x16_t m = vorrq_u8(edge, bitIf(vld1q_u8(c + 1), v, plus, 0x01));
                m = vorrq_u8(m, bitIf(vld1q_u8(c + S), v, plus, 0x02));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - 1), v, plus, 0x04));
                m = vorrq_u8(m, bitIf(vld1q_u8(c - S), v, plus, 0x08));
                uint8x16x2_t out;
                out.val[0] = v;
                out.val[1] = m;
                vst2q_u8(row + x * 2, out);
            }
        }
        for (; x + 1 < W; ++x) pixel(x);
    });
}

// Box of n points: eight points per vector step, the rest one by one.
void boxOfV(const uint16_t* xy, uint32_t n, uint16_t* rec)
{
    if (n == 0) {
        rec[0] = rec[1] = rec[2] = rec[3] = 0;
        return;
    }
    Box box(xy);
    uint32_t k = 1;
    if (n >= 9) {
        uint16x8_t minX = vdupq_n_u16(box.x0), maxX = minX, minY = vdupq_n_u16(box.y0), maxY = minY;
        for (; k + 8 <= n; k += 8) {
            const uint16x8x2_t p = vld2q_u16(xy + 2 * size_t{k});
            minX = vminq_u16(minX, p.val[0]);
            maxX = vmaxq_u16(maxX, p.val[0]);
            minY = vminq_u16(minY, p.val[1]);
            maxY = vmaxq_u16(maxY, p.val[1]);
        }
        box.x0 = vminvq_u16(minX);
        box.x1 = vmaxvq_u16(maxX);
        box.y0 = vminvq_u16(minY);
        box.y1 = vmaxvq_u16(maxY);
    }
    box.grow(xy, k, n);
    box.write(rec);
}

} // namespace

void MSER_PreProcessPlusV(uintptr_t nHandle) { preProcessV(reinterpret_cast<MSER_sHandle*>(nHandle), true, false); }
void MSER_PreProcessMinusV(uintptr_t nHandle) { preProcessV(reinterpret_cast<MSER_sHandle*>(nHandle), false, false); }
void MSER_NN8_PreProcessPlusV(uintptr_t nHandle) { preProcessV(reinterpret_cast<MSER_sHandle*>(nHandle), true, true); }
void MSER_NN8_PreProcessMinusV(uintptr_t nHandle)
{
    preProcessV(reinterpret_cast<MSER_sHandle*>(nHandle), false, true);
}

void MSER_boundBoxV(const uint16_t* xy, uint32_t numContours, uint32_t* numPointsInContour, uint16_t* recArray)
{
    consecutiveBoxes(xy, numContours, numPointsInContour, recArray, boxOfV);
}

void MSER_boundBox_v3V(uint32_t numContours, uint32_t* numPointsInContour, uint32_t* staPointsInPath,
                       uint16_t* pathArray, uint16_t* recArray)
{
    indexedBoxes(numContours, numPointsInContour, staPointsInPath, pathArray, recArray, boxOfV);
}
