// Region growing: seeded growth on 16-bit images and the unseeded
// split-and-merge segmentation of 8-bit images (1 or 3 interleaved
// channels each).
//
// Seeded growth (cpu/norlakSeedGrow.h): regions grow through 4-neighbour
// steps that pass the similarity test against the seed pixel (mode
// non-zero) or against the pixel they are reached from (mode 0); labels
// are numbered in the order of the start positions.
//
// Choices where the plain rules would be unsound:
// - Three-channel squared differences are summed in 64 bits (an int16
//   difference squared three times does not fit 32 bits).
// - With mode non-zero every seed is read as the reference pixel, so a
//   seed outside the image is refused (NORLAK_EBADPARAM) before anything
//   is written; with mode 0 such a seed only has no in-image positions.
// - The pending runs get a block of 8 (n + 1) bytes, what a queue of
//   every pixel's x and y would take: an image too large for that is
//   refused (NORLAK_ENORES) once its labels are cleared.
//
// The unseeded segmentation walks its regions with a pixel queue: the
// queue discipline fixes its label numbers: slot 1 first; a joining left
// or right neighbour takes the slot being expanded and the queue's start
// steps back (so a row is followed before the rows above and below), a
// joining up or down neighbour is appended.
//
// Unseeded segmentation: link similar neighbours, label the linked
// components, then merge small or close regions with their nearest
// neighbouring region until a pass removes fewer than 5 % of the regions.
// Everything lives in the caller's work area (layout below). Choices:
// - The first labelling keeps its small-region flags in the bytes of the
//   nearest-label array (unused until the merge) and moves them, exactly 0
//   or 1, to their own array when the labelling ends, so they never act as
//   down links of the pixels still to be labelled.
// - Per-label arrays are indexed by label - 1: labels run from 1 to n and
//   every one stays inside its n-entry array.
// - The queues are int16: a side above 32767 returns 1 without writing.
//   They can reach index n only when one region covers the whole image
//   (every entry appended), and that one entry falls on bytes that are not
//   in use at that moment (slot 0 of the other queue, the means of labels
//   1 and 2, written when the region is complete).
//
// Both: label rows (and the old-label rows of the work area, laid out like
// them) lie segLabelStride bytes apart and 16-bit source rows srcStride bytes
// apart, whole numbers of labels and samples (the entries refuse others), so
// that every label and sample lies at an address of its own alignment. The work area
// is a byte array at any address whose arrays start at byte offsets (the
// old labels take srcHeight x segLabelStride bytes, odd or not): its labels
// and queue entries are read and written as bytes.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakResample.h"
#include "cpu/norlakSeedGrow.h"

#include <cstring>

uint32_t seedRunRightC(const int16_t* s, uint32_t* lab, uint32_t x, uint32_t last, int32_t lo, uint32_t count,
                       uint32_t label)
{
    return nrk::seedgrow::runRightGray(s, lab, x, last, lo, count, label);
}

namespace {

// Elements of type T from a byte address of any alignment.
template <class T>
struct Cells {
    uint8_t* base;
    T get(size_t i) const
    {
        T v;
        std::memcpy(&v, base + i * sizeof(T), sizeof v);
        return v;
    }
    void set(size_t i, T v) const { std::memcpy(base + i * sizeof(T), &v, sizeof v); }
};

// Bytes from one row to the next of elements of type T.
template <class T>
size_t pitchOf(uint32_t stride)
{
    return stride - stride % sizeof(T);
}

constexpr int32_t nDx[4] = {-1, 1, 0, 0};
constexpr int32_t nDy[4] = {0, 0, -1, 1};

// One region grown from (x, y) with the shared queue discipline, queues
// used from slot 1: join(cx, cy, ex, ey, direction) says whether neighbour
// e of region pixel c joins, mark(e) labels it, visit(c) sees every pixel
// as it is expanded.
template <class Q, class Join, class Mark, class Visit>
void growQueued(Cells<Q> qx, Cells<Q> qy, int64_t x, int64_t y, uint32_t w, uint32_t h, Join join, Mark mark,
                Visit visit)
{
    int64_t nStart = 1, nEnd = 1;
    qx.set(1, static_cast<Q>(x));
    qy.set(1, static_cast<Q>(y));
    mark(x, y);
    while (nStart <= nEnd) {
        const int64_t cx = qx.get(static_cast<size_t>(nStart)), cy = qy.get(static_cast<size_t>(nStart));
        visit(cx, cy);
        for (int d = 0; d < 4; ++d) {
            const int64_t ex = cx + nDx[d], ey = cy + nDy[d];
            if (ex < 0 || ey < 0 || ex >= w || ey >= h || !join(cx, cy, ex, ey, d)) continue;
            mark(ex, ey);
            if (d < 2) {
                qx.set(static_cast<size_t>(nStart), static_cast<Q>(ex));
                qy.set(static_cast<size_t>(nStart), static_cast<Q>(ey));
                --nStart;
            } else {
                ++nEnd;
                qx.set(static_cast<size_t>(nEnd), static_cast<Q>(ex));
                qy.set(static_cast<size_t>(nEnd), static_cast<Q>(ey));
            }
        }
        ++nStart;
    }
}

} // namespace

nrkStatus nrkImageSegmentationSeedRegionGrows16C(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                                 uint32_t srcStride, uint32_t numChannel, uint32_t threshGrow,
                                                 const uint32_t* pointVector, uint32_t numSeed, uint8_t mode,
                                                 uint32_t* segLabel, uint32_t segLabelStride)
{
    if (mode != 0)
        for (uint32_t i = 0; i < numSeed; ++i)
            if (pointVector[2 * size_t{i}] >= srcWidth || pointVector[2 * size_t{i} + 1] >= srcHeight)
                return NORLAK_EBADPARAM;
    std::memset(segLabel, 0, size_t{srcHeight} * segLabelStride);
    const uint64_t n = uint64_t{srcWidth} * srcHeight;
    nrk::resample::ScratchBlock stack;
    const uint64_t stackBytes = (n + 1) * 2 * sizeof(int32_t);
    if (!stack.obtainAligned(stackBytes, 16)) return NORLAK_ENORES;
    if (numChannel != 1 && numChannel != 3) return NORLAK_SUCCESS;
    const nrk::seedgrow::Plane plane{reinterpret_cast<const uint8_t*>(src), pitchOf<int16_t>(srcStride), numChannel,
                                     reinterpret_cast<uint8_t*>(segLabel), pitchOf<uint32_t>(segLabelStride),
                                     srcWidth, srcHeight, stack.as<nrk::seedgrow::Request>(),
                                     static_cast<size_t>(stackBytes / sizeof(nrk::seedgrow::Request)),
                                     NRK_HELPER_CALL(seedRunRight_)};
    nrk::seedgrow::growSeeds(plane, threshGrow, pointVector, numSeed, mode);
    return NORLAK_SUCCESS;
}

namespace {

// Per-pixel source access and the split similarity rule.
struct SplitImage {
    const uint8_t* src;
    uint32_t w, h, stride, cn;
    const uint8_t* at(int64_t x, int64_t y) const { return src + size_t(y) * stride + size_t(x) * cn; }
    bool similar(const uint8_t* a, const uint8_t* b, uint32_t t) const
    {
        if (cn == 1) return static_cast<uint32_t>(a[0] > b[0] ? a[0] - b[0] : b[0] - a[0]) < t;
        uint32_t mn = 255, sq = 0;
        for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t d = a[c] > b[c] ? a[c] - b[c] : b[c] - a[c];
            mn = d < mn ? d : mn;
            sq += d * d;
        }
        return mn < t && sq < t;
    }
};

// The work area's arrays.
struct WorkArea {
    uint8_t* base;
    size_t len, n;
    uint32_t cn;
    Cells<uint32_t> oldLabels(size_t pitch, int64_t y) const { return {base + size_t(y) * pitch}; }
    Cells<uint32_t> minDistLabel() const { return {base + len}; }
    Cells<int16_t> queX() const { return {base + len + 4 * n}; }
    Cells<int16_t> queY() const { return {base + len + 6 * n}; }
    uint8_t* mean(uint32_t c) const { return base + len + (8 + c) * n; }
    uint8_t* area() const { return base + len + (cn == 1 ? 9 : 11) * n; }
    uint8_t* minDist() const { return base + len + (cn == 1 ? 10 : 12) * n; }
    size_t bytes() const { return len + (cn == 1 ? 11 : 13) * n; }
};

// Grows one region from (x, y) with the shared queue discipline; join(c, q,
// direction) says whether neighbour q of region pixel c joins, mark(q)
// labels it. Returns the pixel count and the channel sums.
template <class Join, class Mark>
uint64_t growRegion(const WorkArea& wa, int64_t x, int64_t y, uint32_t w, uint32_t h, Join join, Mark mark,
                    const SplitImage& img, uint64_t sums[3])
{
    uint64_t count = 0;
    sums[0] = sums[1] = sums[2] = 0;
    growQueued(wa.queX(), wa.queY(), x, y, w, h, join, mark, [&](int64_t cx, int64_t cy) {
        ++count;
        for (uint32_t c = 0; c < img.cn; ++c) sums[c] += img.at(cx, cy)[c];
    });
    return count;
}

} // namespace

uint32_t nrkImageSegmentationRegionGrowC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                         uint32_t numChannel, uint32_t thresholdSplit, uint32_t thresholdMerge,
                                         uint32_t* segLabel, uint32_t segLabelStride, uint8_t* data)
{
    if (srcWidth > 32767 || srcHeight > 32767 || (numChannel != 1 && numChannel != 3)) return 1;
    const uint32_t w = srcWidth, h = srcHeight, T = thresholdSplit;
    const size_t n = size_t{w} * h, len = size_t{h} * segLabelStride;
    const WorkArea wa{data, len, n, numChannel};
    const SplitImage img{src, w, h, srcStride, numChannel};
    std::memset(data, 0, len);
    for (uint32_t c = 0; c < numChannel; ++c) std::memset(wa.mean(c), 0, n);
    std::memset(wa.area(), 0, n);
    std::memset(wa.minDist(), 0, n);
    uint8_t* leftLink = wa.minDist();
    uint8_t* downLink = wa.area();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const size_t p = size_t{y} * w + x;
            leftLink[p] = x > 0 && img.similar(img.at(x, y), img.at(x - 1, y), T);
            downLink[p] = y + 1 < h && img.similar(img.at(x, y), img.at(x, y + 1), T);
        }
    const size_t labelPitch = pitchOf<uint32_t>(segLabelStride);
    const auto oldLabel = [&](int64_t x, int64_t y) { return wa.oldLabels(labelPitch, y).get(size_t(x)); };
    const auto setOldLabel = [&](int64_t x, int64_t y, uint32_t v) { wa.oldLabels(labelPitch, y).set(size_t(x), v); };
    const auto newLabel = [&](int64_t x, int64_t y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(segLabel) + size_t(y) * labelPitch)[x];
    };
    const auto storeMeans = [&](uint32_t label, uint64_t count, const uint64_t sums[3]) {
        for (uint32_t c = 0; c < numChannel; ++c) wa.mean(c)[label - 1] = static_cast<uint8_t>(sums[c] / count);
    };

    // First labelling; small flags parked in the nearest-label bytes.
    uint8_t* smallFlags = wa.minDistLabel().base;
    uint32_t kOld = 0;
    uint64_t sums[3];
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            if (oldLabel(x, y) != 0) continue;
            const uint32_t label = ++kOld;
            const uint64_t count = growRegion(
                wa, x, y, w, h,
                [&](int64_t cx, int64_t cy, int64_t ex, int64_t ey, int d) {
                    if (oldLabel(ex, ey) != 0) return false;
                    switch (d) {
                    case 0: return leftLink[size_t(cy) * w + cx] != 0;
                    case 1: return leftLink[size_t(ey) * w + ex] != 0;
                    case 2: return downLink[size_t(ey) * w + ex] != 0;
                    default: return downLink[size_t(cy) * w + cx] != 0;
                    }
                },
                [&](int64_t mx, int64_t my) { setOldLabel(mx, my, label); }, img, sums);
            storeMeans(label, count, sums);
            smallFlags[label - 1] = count < thresholdMerge;
        }
    std::memcpy(wa.area(), smallFlags, n);
    uint8_t* area = wa.area();
    uint8_t* minDist = wa.minDist();
    const Cells<uint32_t> minDistLabel = wa.minDistLabel();

    for (;;) {
        std::memset(minDist, 0, n);
        std::memset(minDistLabel.base, 0, 4 * n);
        for (uint32_t y = 1; y + 1 < h; ++y)
            for (uint32_t x = 1; x + 1 < w; ++x) {
                const uint32_t c = oldLabel(x, y);
                uint32_t t = 2000;
                const int64_t order[4][2] = {{x, int64_t{y} - 1}, {x, int64_t{y} + 1}, {int64_t{x} - 1, y}, {int64_t{x} + 1, y}};
                for (const auto& nb : order) {
                    const uint32_t L = oldLabel(nb[0], nb[1]);
                    if (L == c || L == minDistLabel.get(c - 1)) continue;
                    uint32_t dist = 0;
                    for (uint32_t ch = 0; ch < numChannel; ++ch) {
                        const int32_t d = int32_t{wa.mean(ch)[c - 1]} - wa.mean(ch)[L - 1];
                        dist += numChannel == 1 ? static_cast<uint32_t>(d < 0 ? -d : d) : static_cast<uint32_t>(d * d);
                    }
                    if (dist < t) {
                        minDistLabel.set(c - 1, L);
                        t = dist;
                    }
                }
                if (t < T) minDist[c - 1] = 1;
            }
        std::memset(segLabel, 0, len);
        const auto closeTo = [&](uint32_t b, uint32_t a) {
            return minDistLabel.get(b - 1) == a && (area[b - 1] != 0 || minDist[b - 1] != 0);
        };
        uint32_t kNew = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                if (newLabel(x, y) != 0) continue;
                const uint32_t label = ++kNew;
                const uint64_t count = growRegion(
                    wa, x, y, w, h,
                    [&](int64_t cx, int64_t cy, int64_t ex, int64_t ey, int) {
                        if (newLabel(ex, ey) != 0) return false;
                        const uint32_t A = oldLabel(cx, cy), B = oldLabel(ex, ey);
                        return A == B || closeTo(B, A) || closeTo(A, B);
                    },
                    [&](int64_t mx, int64_t my) { newLabel(mx, my) = label; }, img, sums);
                storeMeans(label, count, sums);
                area[label - 1] = count < thresholdMerge;
            }
        std::memcpy(data, segLabel, len);
        const double removed = static_cast<double>(static_cast<float>(kOld - kNew));
        if (removed < static_cast<double>(static_cast<float>(kOld)) * 0.05) break;
        kOld = kNew;
    }
    return 0;
}
