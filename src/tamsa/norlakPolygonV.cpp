// The convex fill with NEON span stores: one-byte colours 64 and then 16
// pixels a step, the last store ending at the span's end; three-byte
// colours 16 and then 8 pixels a structured store, the rest of a span and
// other pixel sizes by the portable writer.
// The outline and the edges are the shared integer geometry, so the bytes
// equal the portable member's.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakPolygon.h"
#include "tamsa/norlakV.h"

#include <cstring>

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
            // The last store of a span ends at its last byte and may overlap
            // the one before: it rewrites only bytes of the span, with the
            // same value.
            const uint8x16_t c = vdupq_n_u8(im.color[0]);
            if (n >= 16) {
                for (; i + 64 <= n; i += 64) {
                    vst1q_u8(p + i, c);
                    vst1q_u8(p + i + 16, c);
                    vst1q_u8(p + i + 32, c);
                    vst1q_u8(p + i + 48, c);
                }
                for (; i + 16 <= n; i += 16) vst1q_u8(p + i, c);
                if (i < n) vst1q_u8(p + n - 16, c);
            } else if (n >= 8) {
                vst1_u8(p, vget_low_u8(c));
                vst1_u8(p + n - 8, vget_low_u8(c));
            } else if (n >= 4) {
                const uint32_t four = 0x01010101u * im.color[0];
                std::memcpy(p, &four, 4);
                std::memcpy(p + n - 4, &four, 4);
            } else {
                for (; i < n; ++i) p[i] = im.color[0];
            }
            return;
        }
        if (im.nChannel == 3) {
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
