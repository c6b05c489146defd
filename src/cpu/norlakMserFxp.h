// Fixed-point MSER detector: the handle, its working records and what
// the C and NEON modules share. A handle is made for one image size and one
// parameter set and serves one detection call at a time; the two polarity
// passes of a call write disjoint halves of it (index 1 / "Plus" fields for
// the pass that floods from dark to bright, index 0 / "Minus" fields for the
// other), so they can run on two threads without locks.
#pragma once

#include "common/norlakLog.h"
#include "processor/norlakBasicOp.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

// Flood step at a pixel, looked up from its mask word: explore the edge
// toward direction d (BOUNDARY_d, the neighbour is not lower), descend
// through it (DOWNHILL_d), or nothing is left to explore.
enum MSER_eFloodOperation : int32_t {
    BOUNDARY_E = 0,
    BOUNDARY_SE = 1,
    BOUNDARY_S = 2,
    BOUNDARY_SW = 3,
    BOUNDARY_W = 4,
    BOUNDARY_NW = 5,
    BOUNDARY_N = 6,
    BOUNDARY_NE = 7,
    DOWNHILL_E = 8,
    DOWNHILL_SE = 9,
    DOWNHILL_S = 10,
    DOWNHILL_SW = 11,
    DOWNHILL_W = 12,
    DOWNHILL_NW = 13,
    DOWNHILL_N = 14,
    DOWNHILL_NE = 15,
    ALL_EDGES_ACCESSED = 16
};

// Mask pixel of a 4-connected handle: comparison bits E, S, W, N in bits
// 0-3 (the neighbour lies downhill), reached-edge bits in the same order in
// bits 4-7.
struct MSER_sMask {
    UNS_Word8 nGreyLevel;
    UNS_Word8 uMask;
};

// Mask pixel of an 8-connected handle: comparison bits E, SE, S, SW, W, NW,
// N, NE in bits 0-7, reached-edge bits in bits 8-15.
struct MSER_NN8_sMask {
    UNS_Word8 nGreyLevel;
    UNS_Word8 placeHolder;
    UNS_Word16 uMask;
};
static_assert(sizeof(MSER_sMask) == 2 && sizeof(MSER_NN8_sMask) == 4, "mask pixel layout");

struct MSER_sPosition {
    UNS_Word32 nPosition; // y * nStride + x
    MSER_sPosition* pNext;
};

struct MSER_sHistory {
    Word32 nGreyLevel;
    UNS_Word32 nSize;
    MSER_sHistory* pPrev;
};

// A component of the tree while it grows. Its history holds one record per
// level it has left, newest first: the level and the size of the whole
// connected component there (no record for the current level, however many
// smaller components merge in at it).
struct MSER_sComponent {
    Word32 nGreyLevel;
    UNS_Word32 nSize;
    UNS_Word32 nPrevMserSize;      // largest region reported inside the component, 0 if none
    UNS_Word32 nPrevMserSizeBelow; // the same inside the component of its previous level
    MSER_sPosition* pHead;
    MSER_sPosition* pTail;
    MSER_sHistory* pHistory;
    UNS_Word32 nSizeBase;
    float nSizeIncrement;
    UNS_Word32 bVarCmpFlag;
    UNS_Word32 nNodeID;
    UNS_Word32 nPendingBase; // its records in the pass's pending stack start here
};

// A region whose history ended at a merge into a component at that
// component's level (the smaller side, or the component that went on with
// the other side's history) and that is reported if the variation along its
// own levels rises at the merge level: its size and list, the size of its
// reference record for that level, the variation the growth there must
// exceed (its own at its level, or -1 when it skips a level to the merge)
// and its node. Held until the merged component leaves the level, when its
// size there is known. A record needs a fall of the variation into the
// region's level, so three nodes of its own history, each with pixels of
// its own level, and no two records share a node: a pass holds at most one
// per three pixels.
struct MSER_sPending {
    MSER_sPosition* pHead;
    UNS_Word32 nSize;
    UNS_Word32 nRefSize;
    float nRiseAbove;
    UNS_Word32 nNodeID;
};

// One reported region: its first nSize pixels along the list from pHead.
struct MSER_sOutputComponent {
    UNS_Word32 nSize;
    MSER_sPosition* pHead;
};

struct MSER_sHandle {
    UNS_Word32 nNumPixels;
    UNS_Word32 nStride;
    UNS_Word32 nMinSize;
    UNS_Word32 nMaxSize;
    float nMaxVar;
    float nMinDiv;
    MSER_sPosition* pPositionPoolPlus;
    void* pMaskPlus;
    MSER_sPosition* pPositionPoolMinus;
    void* pMaskMinus;
    MSER_sHistory* pHistoryPoolPlus;
    MSER_sHistory* pHistoryPoolMinus;
    MSER_sPending* pPendingPoolPlus;  // nNumPixels / 3 + 1 records each
    MSER_sPending* pPendingPoolMinus;
    UNS_Word32 nWidth;
    UNS_Word32 nHeight;
    void** ppBoundaryQueuePlus;
    void** ppBoundaryQueueMinus;
    Word32 nDelta;
    UNS_Word32 nPlaceHolder;
    void** apBoundaryQueuePlus[256];
    void** apBoundaryQueueMinus[256];
    MSER_sComponent asComponentPlus[257];
    MSER_sComponent asComponentMinus[257];
    UNS_Word32 bImgCopied;
    size_t nImgAlignedSize;
    UNS_Word8* pImgAligned;
    UNS_Word32* pComponentBufferPlus;
    UNS_Word32* pComponentBufferMinus;
    UNS_Word32 nNumComponentsPlus;
    UNS_Word32 nNumComponentsMinus;
    UNS_Word32 nMaxNumComponents;
    UNS_Word32 isMserExt;
    UNS_Word32 nodeCounter[2];
    UNS_Word32* contourVariation[2];
    void* contourPolarity[2];
    UNS_Word32* contourNodeId[2];
    UNS_Word32* contourNodeCounter[2];
    UNS_Word32 isNN8;
    MSER_eFloodOperation* aeFloodOperationNN8;
    UNS_Word32 isV2;
    // Elements the region record buffers and the plus pass's extended
    // scratch buffers really hold: what a later call may reuse.
    UNS_Word32 nRecordCapacity;
    UNS_Word32 nExtCapacity;
};

namespace nrk::mser {

// num / den of two region sizes, the quotient rounded once to float. Sizes
// reach 2^29 (8160 x 65535 pixels); as floats, those past 2^24 would round
// first (2^24 + 1 and 2^24 became equal). In double both are exact, and the
// double quotient rounded to float is the correctly rounded quotient of
// sizes below 2^24, so that every smaller image keeps its variations.
inline float sizeRatio(uint32_t num, uint32_t den)
{
    return static_cast<float>(static_cast<double>(num) / static_cast<double>(den));
}

// Flood operation of a 4-connected mask byte (the table of every 4-connected
// handle) and of an 8-connected mask word (each 8-connected handle fills its
// own 65,536-entry table from the same rule at creation).
NRK_INTERNAL_API extern const MSER_eFloodOperation kFloodOperation4[256];
NRK_INTERNAL_API MSER_eFloodOperation floodOperationNN8(uint32_t mask);

// Pre-processing shared by the C and NEON kernels. The C kernel builds the
// whole mask; the NEON kernels build the interior in blocks and take the
// wall pixels, the first and last interior pixel of a row and the bucket
// layout from here. Every comparison bit is written from the real
// neighbour (also toward the wall, where the flood never reads it), so the
// two kernels agree in every bit.
struct ImageView {
    UNS_Word32 width;
    UNS_Word32 height;
    UNS_Word32 stride;
    const UNS_Word8* image;
};
NRK_INTERNAL_API void preProcessC(MSER_sHandle* h, bool plus, bool nn8);
NRK_INTERNAL_API void wallPixels(void* mask, uint32_t count, bool plus, bool nn8);
NRK_INTERNAL_API void preProcessPixel4(const ImageView& img, MSER_sMask* row, uint32_t x, uint32_t y, bool plus);
NRK_INTERNAL_API void preProcessPixel8(const ImageView& img, MSER_NN8_sMask* row, uint32_t x, uint32_t y, bool plus);
// Lays out the 256 buckets of a pass's queue from its histogram.
NRK_INTERNAL_API void layOutBuckets(void** queue, void*** buckets, const uint32_t* histogram);

// One pass's pre-processing around a row kernel: wall rows, the wall pixels
// of each row, interior(img, maskRow, y) for pixels 1 .. W-2 of row y, the
// histogram of the interior and the bucket layout.
template <class Interior>
inline void preProcessWith(MSER_sHandle* h, bool plus, bool nn8, Interior interior)
{
    const ImageView img{h->nWidth, h->nHeight, h->nStride, h->pImgAligned};
    const uint32_t W = img.width, H = img.height;
    const size_t pixelBytes = nn8 ? 4 : 2;
    UNS_Word8* const mask = static_cast<UNS_Word8*>(plus ? h->pMaskPlus : h->pMaskMinus);
    uint32_t histogram[256] = {};
    wallPixels(mask, W, plus, nn8);
    for (uint32_t y = 1; y + 1 < H; ++y) {
        UNS_Word8* row = mask + size_t{y} * img.stride * pixelBytes;
        wallPixels(row, 1, plus, nn8);
        wallPixels(row + (W - 1) * pixelBytes, 1, plus, nn8);
        interior(img, row, y);
        const UNS_Word8* src = img.image + size_t{y} * img.stride;
        for (uint32_t x = 1; x + 1 < W; ++x) ++histogram[src[x]];
    }
    wallPixels(mask + size_t{H - 1} * img.stride * pixelBytes, W, plus, nn8);
    layOutBuckets(plus ? h->ppBoundaryQueuePlus : h->ppBoundaryQueueMinus,
                  plus ? h->apBoundaryQueuePlus : h->apBoundaryQueueMinus, histogram);
}

// Bounding box {xMin, xMax, yMax, yMin} of points given as x, y pairs;
// grow() takes points from .. n-1 one at a time.
struct Box {
    uint16_t x0, x1, y0, y1;
    explicit Box(const uint16_t* xy) : x0(xy[0]), x1(xy[0]), y0(xy[1]), y1(xy[1]) {}
    void grow(const uint16_t* xy, uint32_t from, uint32_t n)
    {
        for (uint32_t k = from; k < n; ++k) {
            const uint16_t x = xy[2 * size_t{k}], y = xy[2 * size_t{k} + 1];
            x0 = x < x0 ? x : x0;
            x1 = x > x1 ? x : x1;
            y0 = y < y0 ? y : y0;
            y1 = y > y1 ? y : y1;
        }
    }
    void write(uint16_t* rec) const
    {
        rec[0] = x0;
        rec[1] = x1;
        rec[2] = y1;
        rec[3] = y0;
    }
};

// Boxes of consecutive point lists (xy advances by each region's points)
// or of lists given by start index, with the box kernel of the module.
template <class BoxOf>
inline void consecutiveBoxes(const uint16_t* xy, uint32_t numContours, const uint32_t* numPoints, uint16_t* rec,
                             BoxOf boxOf)
{
    for (uint32_t i = 0; i < numContours; ++i) {
        boxOf(xy, numPoints[i], rec + 4 * size_t{i});
        xy += 2 * size_t{numPoints[i]};
    }
}
template <class BoxOf>
inline void indexedBoxes(uint32_t numContours, const uint32_t* numPoints, const uint32_t* start,
                         const uint16_t* path, uint16_t* rec, BoxOf boxOf)
{
    for (uint32_t i = 0; i < numContours; ++i) boxOf(path + start[i], numPoints[i], rec + 4 * size_t{i});
}

// Column and row of pixel index p from the reciprocal, the quotient
// corrected so that 0 <= x < stride.
struct IndexToXY {
    Word32 inverse;
    Word16 shift;
    UNS_Word32 stride;
    inline void operator()(UNS_Word32 p, UNS_Word32& x, UNS_Word32& y) const
    {
        int64_t q = (static_cast<int64_t>(p) * inverse) >> shift;
        int64_t r = static_cast<int64_t>(p) - static_cast<int64_t>(stride) * q;
        while (r < 0) {
            --q;
            r += stride;
        }
        while (r >= static_cast<int64_t>(stride)) {
            ++q;
            r -= stride;
        }
        x = static_cast<UNS_Word32>(r);
        y = static_cast<UNS_Word32>(q);
    }
};
NRK_INTERNAL_API IndexToXY indexToXY(UNS_Word32 stride);

// Thread start of the detector, a seam for tests that make a start fail:
// returns 0 when the thread runs, as pthread_create does.
using ThreadStart = int (*)(pthread_t* thread, void* (*routine)(void*), void* argument);
NRK_INTERNAL_API ThreadStart setThreadStart(ThreadStart start); // null restores pthread_create

} // namespace nrk::mser

// Fixed-point reciprocal of a positive value: with q the exponent written
// to pResultQ, v / input is (v * result) >> q, up to the rounding of the
// three Newton steps.
extern "C" {
NRK_INTERNAL_API Word32 nrk_approx_inv_newt(Word32 input, Word16 iter, Word16* pResultQ);
}
