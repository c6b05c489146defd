// Hough circles by the gradient method (the scheme of a gradient Hough
// transform at full accumulator resolution):
// 1. The image smoothed by the public 3x3 Gaussian (replicated border), which
//    steadies the gradient directions of rasterised edges; edges and
//    gradients of it from the public general Canny (3x3 Sobel, L1 norm, low
//    threshold cannyThreshold/2 but at least 1, high cannyThreshold).
// 2. Every edge pixel with a non-zero gradient votes along its gradient
//    line, both ways, at the distances minRadius .. maxRadius (0: the larger
//    image side) from it, positions stepped in Q10 until they leave the
//    image; the ray is the helper kernel calc_accumData_.
// 3. Centres: accumulator cells of at least accThreshold votes that are
//    local maxima (above the left and upper neighbours, not below the right
//    and lower ones), strongest first (raster order on ties).
// 4. Each centre farther than minDist from every circle already accepted
//    takes the radius r in [minRadius, maxRadius] (r > 0) with the most
//    edge pixels at rounded distance r per unit of r (ties to the smaller
//    r) and is accepted when that radius has at least accThreshold pixels.
// Up to maxCircle circles are written; *numCircle counts them. data, whose
// size no caller states, is never touched. Images wider or taller than 2^19
// (Q10 positions must stay below 2^31) and a refused scratch block give no
// circle, each with a record (the entry frame's for the scratch); every
// work plane is a block of its own.
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kShift = 10;

struct Centre {
    int32_t votes;
    uint32_t index;
};

} // namespace

// Votes along (x, y) + r * (sx, sy) / 2^10 and the opposite ray, r from
// minRadius to maxRadius; cell (cx, cy) at accum[(cy + 1) * accStep + cx +
// 1]; a ray stops at its first position outside width x height.
void calc_accumDataC(int32_t x, int32_t y, int32_t sx, int32_t sy, uint32_t minRadius, uint32_t maxRadius,
                     int32_t width, int32_t* accum, int32_t height, int32_t accStep)
{
    for (int dir = 0; dir < 2; ++dir) {
        const int64_t stepX = dir ? -int64_t{sx} : sx, stepY = dir ? -int64_t{sy} : sy;
        int64_t px = (int64_t{x} << kShift) + int64_t{minRadius} * stepX;
        int64_t py = (int64_t{y} << kShift) + int64_t{minRadius} * stepY;
        for (uint64_t r = minRadius; r <= maxRadius; ++r, px += stepX, py += stepY) {
            const int64_t cx = px >> kShift, cy = py >> kShift;
            if (cx < 0 || cy < 0 || cx >= width || cy >= height) break;
            ++accum[(cy + 1) * accStep + cx + 1];
        }
    }
}

void nrkHoughCircleu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       nrkCircle* circles, uint32_t* numCircle, uint32_t maxCircle, uint32_t minDist,
                       uint32_t cannyThreshold, uint32_t accThreshold, uint32_t minRadius, uint32_t maxRadius,
                       void* /*data: never written*/)
{
    *numCircle = 0;
    const uint32_t w = srcWidth, h = srcHeight;
    if (maxCircle == 0 || w < 3 || h < 3) return;
    if (w > (1u << 19) || h > (1u << 19)) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: images wider or taller than 2^19 are not searched, no circle\n",
                       nrk::callerEntry());
        return;
    }
    // No edge pixel lies farther than w + h from a centre inside the image.
    const uint32_t farthest = w + h;
    uint32_t maxR = maxRadius ? maxRadius : std::max(w, h);
    if (maxR > farthest) maxR = farthest;
    if (minRadius > maxR) return;

    // Each work plane is a scratch request of its own (the service counts
    // each in 32 bits), the largest first: the centre list and the edge
    // detector's own stack take 8 bytes a pixel, so from 2^29 pixels on no
    // circle is found, whatever the image's shape.
    const uint64_t P = uint64_t{w} * h;
    const uint64_t accStep = uint64_t{w} + 2;
    const uint64_t accBytes = 4 * accStep * (uint64_t{h} + 2);
    nrk::ScratchBlock centreBlock, accBlock, ptsBlock, gxBlock, gyBlock, edgeBlock, blurBlock, histBlock;
    if (!centreBlock.obtainAligned(sizeof(Centre) * P, 16) || !accBlock.obtainAligned(accBytes, 16) ||
        !ptsBlock.obtainAligned(4 * P, 16) || !gxBlock.obtainAligned(2 * P, 16) || !gyBlock.obtainAligned(2 * P, 16) ||
        !edgeBlock.obtainAligned(P, 16) || !blurBlock.obtainAligned(P, 16) ||
        !histBlock.obtainAligned(4 * (uint64_t{maxR} + 1), 16))
        return;
    uint8_t* edges = edgeBlock.get();
    int16_t* gx = gxBlock.as<int16_t>();
    int16_t* gy = gyBlock.as<int16_t>();
    int32_t* acc = accBlock.as<int32_t>();
    uint32_t* pts = ptsBlock.as<uint32_t>();
    Centre* centres = centreBlock.as<Centre>();
    uint32_t* hist = histBlock.as<uint32_t>();
    uint8_t* blurred = blurBlock.get();

    const int32_t high = cannyThreshold > INT32_MAX ? INT32_MAX : static_cast<int32_t>(cannyThreshold);
    const int32_t low = std::max(high / 2, 1);
    if (nrkFilterGaussian3x3u8_v3(src, w, h, srcStride, blurred, w, NORLAK_BORDER_REPLICATE, 0) != NORLAK_SUCCESS ||
        nrkFilterCannyu8(blurred, w, h, w, 3, std::min(low, high), high, NORLAK_NORM_L1, edges, w, gx, gy, 2 * w) !=
        NORLAK_SUCCESS)
        return;

    std::memset(acc, 0, static_cast<size_t>(accBytes));
    const pfncalc_accumData vote = NRK_HELPER_CALL(calc_accumData_);
    size_t nz = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const size_t i = size_t{y} * w + x;
            if (!edges[i]) continue;
            const int32_t vx = gx[i], vy = gy[i];
            if (vx == 0 && vy == 0) continue;
            const float mag = std::sqrt(static_cast<float>(vx * vx + vy * vy));
            const int32_t sx = static_cast<int32_t>(std::lround(static_cast<float>(vx) * (1 << kShift) / mag));
            const int32_t sy = static_cast<int32_t>(std::lround(static_cast<float>(vy) * (1 << kShift) / mag));
            vote(static_cast<int32_t>(x), static_cast<int32_t>(y), sx, sy, minRadius, maxR, static_cast<int32_t>(w),
                 acc, static_cast<int32_t>(h), static_cast<int32_t>(accStep));
            pts[nz++] = static_cast<uint32_t>(i);
        }

    size_t nc = 0;
    const int64_t threshold = accThreshold;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int32_t* c = acc + (size_t{y} + 1) * accStep + x + 1;
            const int32_t v = *c;
            if (v > 0 && v >= threshold && v > c[-1] && v >= c[1] && v > c[-static_cast<ptrdiff_t>(accStep)] &&
                v >= c[accStep])
                centres[nc++] = Centre{v, y * w + x};
        }
    std::sort(centres, centres + nc, [](const Centre& a, const Centre& b) {
        return a.votes != b.votes ? a.votes > b.votes : a.index < b.index;
    });

    const uint64_t minR2 = uint64_t{minRadius} * minRadius, maxR2 = uint64_t{maxR} * maxR;
    const uint64_t minDist2 = uint64_t{minDist} * minDist;
    uint32_t found = 0;
    for (size_t k = 0; k < nc && found < maxCircle; ++k) {
        const int64_t cx = centres[k].index % w, cy = centres[k].index / w;
        bool near = false;
        for (uint32_t j = 0; j < found && !near; ++j) {
            const int64_t dx = circles[j].x - cx, dy = circles[j].y - cy;
            near = static_cast<uint64_t>(dx * dx + dy * dy) < minDist2;
        }
        if (near) continue;
        std::memset(hist, 0, 4 * (size_t{maxR} + 1));
        // Edge pixels are listed in raster order: only the rows within
        // maxR of the centre can lie in the ring.
        const uint64_t rowLo = cy > int64_t{maxR} ? static_cast<uint64_t>(cy) - maxR : 0;
        const uint64_t rowHi = static_cast<uint64_t>(cy) + maxR + 1;
        const size_t pLo = static_cast<size_t>(std::lower_bound(pts, pts + nz, rowLo * w) - pts);
        const size_t pHi = rowHi >= h ? nz : static_cast<size_t>(std::lower_bound(pts, pts + nz, rowHi * w) - pts);
        for (size_t p = pLo; p < pHi; ++p) {
            const int64_t dx = int64_t{pts[p] % w} - cx, dy = int64_t{pts[p] / w} - cy;
            const uint64_t d2 = static_cast<uint64_t>(dx * dx + dy * dy);
            if (d2 < minR2 || d2 > maxR2) continue;
            const uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(d2)) + 0.5);
            if (r <= maxR) ++hist[r];
        }
        uint32_t bestR = 0;
        uint64_t bestCount = 0;
        for (uint32_t r = std::max(minRadius, 1u); r <= maxR; ++r)
            if (hist[r] && (bestR == 0 || uint64_t{hist[r]} * bestR > bestCount * r)) {
                bestR = r;
                bestCount = hist[r];
            }
        if (bestR == 0 || bestCount < accThreshold) continue;
        circles[found++] = nrkCircle{static_cast<int32_t>(cx), static_cast<int32_t>(cy), static_cast<int32_t>(bestR)};
    }
    *numCircle = found;
}
