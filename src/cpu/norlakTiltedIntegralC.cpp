// Tilted (45-degree rotated) integral image, C member only, with OpenCV's
// definition: T(X, Y) is the sum of the pixels (x, y) with y < Y and
// |x - X + 1| <= Y - 1 - y, the triangle above (X - 1, Y) opening upwards,
// pixels outside the image counting 0; X = 0 .. W, Y = 0 .. H, row 0 zero.
// Sums are int32, wrapping modulo 2^32.
//
// With R_y(k) the prefix sum of row y up to column k (0 for k < 0, the row
// sum from k = W - 1 on), T = A - B where
//   A(X, Y) = sum over y < Y of R_y(X + Y - 2 - y)   (right edges)
//   B(X, Y) = sum over y < Y of R_y(X - Y - 1 + y)   (left edges),
// and from one row to the next
//   A(X, Y + 1) = A(X + 1, Y) + R_Y(X - 1),  A(W + 1, Y) = sum of rows < Y,
//   B(X, Y + 1) = B(X - 1, Y) + R_Y(X - 2),  B(-1, Y) = 0,
// so one pass over each row updates both in place, left to right.
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

void nrkTiltedIntegralu8s32C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             int32_t* dst, uint32_t dstStride)
{
    const uint64_t bytes = 2 * (uint64_t{srcWidth} + 1) * sizeof(uint32_t);
    auto* a = static_cast<uint32_t*>(nrk::obtainScratchAligned(bytes, 16));
    if (!a) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: no scratch memory for %u columns, nothing written\n",
                       nrk::callerEntry(), srcWidth);
        return;
    }
    uint32_t* b = a + srcWidth + 1;
    std::memset(a, 0, static_cast<size_t>(bytes));
    const size_t step = dstStride / sizeof(int32_t);
    std::memset(dst, 0, (size_t{srcWidth} + 1) * sizeof(int32_t));
    uint32_t above = 0; // sum of the rows above
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const uint8_t* row = src + size_t{y} * srcStride;
        int32_t* out = dst + (size_t{y} + 1) * step;
        uint32_t r1 = 0, r2 = 0; // R(X - 1), R(X - 2)
        uint32_t bLeft = 0;      // B(X - 1) of the row above
        for (uint32_t x = 0; x <= srcWidth; ++x) {
            a[x] = (x < srcWidth ? a[x + 1] : above) + r1;
            const uint32_t old = b[x];
            b[x] = bLeft + r2;
            bLeft = old;
            out[x] = static_cast<int32_t>(a[x] - b[x]);
            r2 = r1;
            if (x < srcWidth) r1 += row[x];
        }
        above += r1;
    }
    nrk::loadRelaxed(nrkReleaseScratchBuffer_)(a);
}
