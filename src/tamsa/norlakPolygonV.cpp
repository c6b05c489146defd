// The convex fill with NEON span stores: one-byte colours 16 and then 8
// pixels a store, three-byte colours 16 and then 8 pixels a structured
// store, the rest of a span and other pixel sizes by the portable writer.
// The outline and the edges are the shared integer geometry, so the bytes
// equal the portable member's.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakPolygon.h"
#include "tamsa/norlakV.h"

using nrk::polygon::Image;
using nrk::polygon::Point;
using nrk::polygon::WriterC;

namespace {

struct WriterV {
    static void pixel(const Image& im, uint32_t x, uint32_t y)
    {
        uint8_t* p = im.at(x, y);
        if (im.nChannel == 1) {
            p[0] = im.color[0];
        } else if (im.nChannel == 3) {
            p[0] = im.color[0];
            p[1] = im.color[1];
            p[2] = im.color[2];
        } else {
            nrk::polygon::putPixel(im, x, y);
        }
    }

    static void span(const Image& im, uint32_t y, uint32_t x1, uint32_t x2)
    {
        const size_t n = size_t{x2} - x1 + 1;
        uint8_t* p = im.at(x1, y);
        size_t i = 0;
        if (im.nChannel == 1) {
            const uint8x16_t c = vdupq_n_u8(im.color[0]);
            for (; i + 16 <= n; i += 16) vst1q_u8(p + i, c);
            if (i + 8 <= n) {
                vst1_u8(p + i, vget_low_u8(c));
                i += 8;
            }
        } else if (im.nChannel == 3) {
            const uint8x16x3_t c{{vdupq_n_u8(im.color[0]), vdupq_n_u8(im.color[1]), vdupq_n_u8(im.color[2])}};
            for (; i + 16 <= n; i += 16) vst3q_u8(p + 3 * i, c);
            if (i + 8 <= n) {
                const uint8x8x3_t h{{vget_low_u8(c.val[0]), vget_low_u8(c.val[1]), vget_low_u8(c.val[2])}};
                vst3_u8(p + 3 * i, h);
                i += 8;
            }
        }
        if (i < n) WriterC::span(im, y, x1 + static_cast<uint32_t>(i), x2);
    }
};

} // namespace

void nrkLineV(Point sPt, Point ePt, uint32_t nChannel, const uint8_t* color, uint8_t* dst, uint32_t dstWidth,
              uint32_t dstHeight, uint32_t dstStride);

void nrkLineV(Point sPt, Point ePt, uint32_t nChannel, const uint8_t* color, uint8_t* dst, uint32_t dstWidth,
              uint32_t dstHeight, uint32_t dstStride)
{
    nrk::polygon::polyLine<WriterV>(Image{dst, dstWidth, dstHeight, dstStride, nChannel, color}, sPt, ePt);
}

void nrkFillConvexPolyu8V(uint32_t nPts, const uint32_t* polygon, uint32_t nChannel, const uint8_t* color,
                          uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    nrk::polygon::fillConvexPoly<WriterV>(nPts, polygon, Image{dst, dstWidth, dstHeight, dstStride, nChannel, color});
}
