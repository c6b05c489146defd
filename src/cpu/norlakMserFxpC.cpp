// Fixed-point MSER detector: handle, pre-processing (C), the two flood
// passes that build the component tree in linear time, the drivers and the
// output of regions as point lists, boxes, extended values or shared paths.
//
// Choices made where the behaviour is open or would be unsafe:
// - widths or heights of 65,536 or more are refused with the size message
//   (a 16-bit reduction would make a handle for another image and report
//   success);
// - sources below 4 x 4 pixels are refused (result 0, nothing written);
// - a stability test whose single-precision sizes round equal (variation
//   not above 0, only possible above 2^24 pixels) reports no region instead
//   of ending the process;
// - byte counts are 64-bit; region buffers hold at least one record and at
//   most one per interior pixel (a pass cannot report more), the extended
//   scratch buffers are refused when their size does not fit the 32-bit
//   scratch request; point indices of the output are 64-bit;
// - what a kept buffer really holds is tracked per buffer, so a call that
//   failed half-way never leaves a buffer smaller than a later call assumes.
#include "cpu/norlakMserFxp.h"

#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <atomic>
#include <cstring>

using namespace nrk::basicop;

namespace nrk::mser {

namespace {

constexpr MSER_eFloodOperation floodRule(uint32_t mask, int dirs)
{
    // Directions are tried in the order E, (SE,) S, (SW,) W, (NW,) N (, NE);
    // bit i of a 4-connected mask is direction 2i of the 8-direction order.
    for (int i = 0; i < dirs; ++i) {
        if (!((mask >> (dirs + i)) & 1)) {
            const int d = dirs == 4 ? 2 * i : i;
            return static_cast<MSER_eFloodOperation>(((mask >> i) & 1) ? 8 + d : d);
        }
    }
    return ALL_EDGES_ACCESSED;
}

struct Table4 {
    MSER_eFloodOperation op[256];
    constexpr Table4() : op()
    {
        for (uint32_t m = 0; m < 256; ++m) op[m] = floodRule(m, 4);
    }
};
constexpr Table4 kTable4{};

std::atomic<ThreadStart>* threadStartSlot()
{
    static std::atomic<ThreadStart> slot{nullptr};
    return &slot;
}

int startThread(pthread_t* thread, void* (*routine)(void*), void* argument)
{
    const ThreadStart start = threadStartSlot()->load(std::memory_order_acquire);
    if (start) return start(thread, routine, argument);
    return pthread_create(thread, nullptr, routine, argument);
}

} // namespace

const MSER_eFloodOperation kFloodOperation4[256] = {
#define NRK_OP4(m) kTable4.op[m]
#define NRK_OP4_16(b) NRK_OP4(b), NRK_OP4(b + 1), NRK_OP4(b + 2), NRK_OP4(b + 3), NRK_OP4(b + 4), NRK_OP4(b + 5), \
                      NRK_OP4(b + 6), NRK_OP4(b + 7), NRK_OP4(b + 8), NRK_OP4(b + 9), NRK_OP4(b + 10), \
                      NRK_OP4(b + 11), NRK_OP4(b + 12), NRK_OP4(b + 13), NRK_OP4(b + 14), NRK_OP4(b + 15)
    NRK_OP4_16(0),   NRK_OP4_16(16),  NRK_OP4_16(32),  NRK_OP4_16(48),  NRK_OP4_16(64),  NRK_OP4_16(80),
    NRK_OP4_16(96),  NRK_OP4_16(112), NRK_OP4_16(128), NRK_OP4_16(144), NRK_OP4_16(160), NRK_OP4_16(176),
    NRK_OP4_16(192), NRK_OP4_16(208), NRK_OP4_16(224), NRK_OP4_16(240)
#undef NRK_OP4_16
#undef NRK_OP4
};

MSER_eFloodOperation floodOperationNN8(uint32_t mask) { return floodRule(mask & 0xFFFF, 8); }

ThreadStart setThreadStart(ThreadStart start)
{
    return threadStartSlot()->exchange(start, std::memory_order_acq_rel);
}

IndexToXY indexToXY(UNS_Word32 stride)
{
    IndexToXY m;
    m.stride = stride;
    m.inverse = nrk_approx_inv_newt(static_cast<Word32>(stride), 3, &m.shift);
    return m;
}

// ---- Pre-processing ------------------------------------------------------------------

void wallPixels(void* mask, uint32_t count, bool plus, bool nn8)
{
    const UNS_Word8 grey = plus ? 255 : 0;
    if (nn8) {
        MSER_NN8_sMask* m = static_cast<MSER_NN8_sMask*>(mask);
        for (uint32_t i = 0; i < count; ++i) m[i] = {grey, 0, 0xFFFF};
    } else {
        MSER_sMask* m = static_cast<MSER_sMask*>(mask);
        for (uint32_t i = 0; i < count; ++i) m[i] = {grey, 0xFF};
    }
}

namespace {

inline uint32_t downhill(UNS_Word8 neighbour, UNS_Word8 centre, bool plus)
{
    return plus ? (neighbour < centre) : (neighbour > centre);
}

} // namespace

void preProcessPixel4(const ImageView& img, MSER_sMask* row, uint32_t x, uint32_t y, bool plus)
{
    const size_t s = img.stride;
    const UNS_Word8* c = img.image + y * s + x;
    const UNS_Word8 v = *c;
    uint32_t m = downhill(c[1], v, plus) | downhill(c[s], v, plus) << 1 | downhill(c[-1], v, plus) << 2 |
                 downhill(c[-static_cast<ptrdiff_t>(s)], v, plus) << 3;
    const bool e = x == img.width - 2, w = x == 1, n = y == 1, so = y == img.height - 2;
    m |= (uint32_t{e} << 4) | (uint32_t{so} << 5) | (uint32_t{w} << 6) | (uint32_t{n} << 7);
    row[x] = {v, static_cast<UNS_Word8>(m)};
}

void preProcessPixel8(const ImageView& img, MSER_NN8_sMask* row, uint32_t x, uint32_t y, bool plus)
{
    const ptrdiff_t s = img.stride;
    const UNS_Word8* c = img.image + y * s + x;
    const UNS_Word8 v = *c;
    uint32_t m = downhill(c[1], v, plus) | downhill(c[s + 1], v, plus) << 1 | downhill(c[s], v, plus) << 2 |
                 downhill(c[s - 1], v, plus) << 3 | downhill(c[-1], v, plus) << 4 |
                 downhill(c[-s - 1], v, plus) << 5 | downhill(c[-s], v, plus) << 6 |
                 downhill(c[-s + 1], v, plus) << 7;
    const uint32_t e = x == img.width - 2, w = x == 1, n = y == 1, so = y == img.height - 2;
    m |= (e | (e | so) << 1 | so << 2 | (w | so) << 3 | w << 4 | (w | n) << 5 | n << 6 | (e | n) << 7) << 8;
    row[x] = {v, 0, static_cast<UNS_Word16>(m)};
}

void layOutBuckets(void** queue, void*** buckets, const uint32_t* histogram)
{
    buckets[0] = queue;
    queue[0] = nullptr;
    for (int g = 1; g < 256; ++g) {
        buckets[g] = buckets[g - 1] + histogram[g - 1] + 1;
        *buckets[g] = nullptr;
    }
}

void preProcessC(MSER_sHandle* h, bool plus, bool nn8)
{
    preProcessWith(h, plus, nn8, [plus, nn8](const ImageView& img, UNS_Word8* row, uint32_t y) {
        for (uint32_t x = 1; x + 1 < img.width; ++x) {
            if (nn8)
                preProcessPixel8(img, reinterpret_cast<MSER_NN8_sMask*>(row), x, y, plus);
            else
                preProcessPixel4(img, reinterpret_cast<MSER_sMask*>(row), x, y, plus);
        }
    });
}

} // namespace nrk::mser

using namespace nrk::mser;

void MSER_PreProcessPlusC(uintptr_t nHandle) { preProcessC(reinterpret_cast<MSER_sHandle*>(nHandle), true, false); }
void MSER_PreProcessMinusC(uintptr_t nHandle) { preProcessC(reinterpret_cast<MSER_sHandle*>(nHandle), false, false); }
void MSER_NN8_PreProcessPlusC(uintptr_t nHandle) { preProcessC(reinterpret_cast<MSER_sHandle*>(nHandle), true, true); }
void MSER_NN8_PreProcessMinusC(uintptr_t nHandle)
{
    preProcessC(reinterpret_cast<MSER_sHandle*>(nHandle), false, true);
}

// ---- Reciprocal and boxes ------------------------------------------------------------

extern "C" Word32 nrk_approx_inv_newt(Word32 input, Word16 iter, Word16* pResultQ)
{
    if (input <= 0) {
        *pResultQ = 0;
        return kMax32;
    }
    const Word16 e = norm_l(input);
    const uint32_t f = static_cast<uint32_t>(input) << e;
    *pResultQ = static_cast<Word16>(61 - e);
    uint32_t x = 0x7504816Fu - 2u * f;
    const uint32_t d = 2u * f;
    for (int i = 0; i < iter; ++i) {
        uint64_t t = (static_cast<uint64_t>(x) * d) >> 32;
        t = (t * static_cast<uint32_t>(x << i)) >> 32;
        x -= static_cast<uint32_t>(t);
    }
    return L_shl(static_cast<Word32>(x), 2);
}

namespace {

void boxOf(const uint16_t* xy, uint32_t n, uint16_t* rec)
{
    if (n == 0) {
        rec[0] = rec[1] = rec[2] = rec[3] = 0;
        return;
    }
    Box box(xy);
    box.grow(xy, 1, n);
    box.write(rec);
}

} // namespace

void MSER_boundBoxC(const uint16_t* xy, uint32_t numContours, uint32_t* numPointsInContour, uint16_t* recArray)
{
    consecutiveBoxes(xy, numContours, numPointsInContour, recArray, boxOf);
}

void MSER_boundBox_v3C(uint32_t numContours, uint32_t* numPointsInContour, uint32_t* staPointsInPath,
                       uint16_t* pathArray, uint16_t* recArray)
{
    indexedBoxes(numContours, numPointsInContour, staPointsInPath, pathArray, recArray, boxOf);
}

// ---- Handle --------------------------------------------------------------------------

namespace {

constexpr const char* kParamCheck =
    "( ( pHandle->nStride&(32-1)) == 0 ) && ( pHandle->nStride <= ((1<<8)-1)*32) && ( 0<pHandle->nDelta && "
    "pHandle->nDelta<256) && ( pHandle->nMinSize < pHandle->nNumPixels) && ( pHandle->nMaxSize > 1) && ( "
    "pHandle->nMinSize+1 < pHandle->nMaxSize) && ( pHandle->nMaxVar > 0) && ( pHandle->nMinDiv < (1<<8))";

void logError(const char* message) { nrk::logMessage(nrk::kLogError, nrk::kTagLib, message); }

template <class T>
T* zeroedBlock(size_t count)
{
    const size_t bytes = count * sizeof(T);
    void* p = nrkMalloc(bytes);
    if (p) std::memset(p, 0, bytes);
    return static_cast<T*>(p);
}

void freeBlock(void* p)
{
    if (p) nrkFree(p);
}

void releaseScratch(void* p)
{
    if (p) NRK_HELPER_CALL(nrkReleaseScratchBuffer_)(p);
}

void MSER_Release(uintptr_t nHandle)
{
    MSER_sHandle* h = reinterpret_cast<MSER_sHandle*>(nHandle);
    if (!h) return;
    if (h->pMaskPlus) nrkMemAlignFree(h->pMaskPlus);
    if (h->pMaskMinus) nrkMemAlignFree(h->pMaskMinus);
    freeBlock(h->pPositionPoolPlus);
    freeBlock(h->pPositionPoolMinus);
    freeBlock(h->ppBoundaryQueuePlus);
    freeBlock(h->ppBoundaryQueueMinus);
    freeBlock(h->pHistoryPoolPlus);
    freeBlock(h->pHistoryPoolMinus);
    freeBlock(h->pPendingPoolPlus);
    freeBlock(h->pPendingPoolMinus);
    if (h->bImgCopied && h->pImgAligned) nrkMemAlignFree(h->pImgAligned);
    freeBlock(h->pComponentBufferPlus);
    freeBlock(h->pComponentBufferMinus);
    if (h->isNN8) freeBlock(h->aeFloodOperationNN8);
    releaseScratch(h->contourNodeId[1]);
    releaseScratch(h->contourPolarity[1]);
    releaseScratch(h->contourNodeCounter[1]);
    releaseScratch(h->contourVariation[1]);
    std::memset(h, 0, sizeof *h);
    nrkFree(h);
}

uintptr_t MSER_Initialize(UNS_Word32 nWidth, UNS_Word32 nHeight, UNS_Word32 nStride, Word32 nDelta,
                          UNS_Word32 nMinSize, UNS_Word32 nMaxSize, float nMaxVariation, float nMinDiversity,
                          UNS_Word32 isNN8)
{
    MSER_sHandle* h = static_cast<MSER_sHandle*>(nrkMalloc(sizeof(MSER_sHandle)));
    if (!h) {
        logError("ERROR: Cannot allocate MSER handle.\n");
        return 0;
    }
    std::memset(h, 0, sizeof *h);
    const uintptr_t handle = reinterpret_cast<uintptr_t>(h);
    h->isNN8 = isNN8;
    h->nMinSize = nMinSize;
    h->nMaxSize = nMaxSize;
    h->nMaxVar = nMaxVariation;
    h->nMinDiv = nMinDiversity;
    h->nStride = nStride;
    h->nWidth = nWidth;
    h->nHeight = nHeight;
    h->nDelta = nDelta;
    // Sizes of 65,536 and more would need a 16-bit reduction, which makes a
    // handle for another image: refused like a too small size.
    if (nWidth <= 50 || nWidth >= 65536) {
        logError("ERROR: image width must be greater than 50 for MSER.\n");
        MSER_Release(handle);
        return 0;
    }
    if (nHeight <= 5 || nHeight >= 65536) {
        logError("ERROR: image height must be greater than 5 for MSER.\n");
        MSER_Release(handle);
        return 0;
    }
    h->nNumPixels = (nWidth - 2) * (nHeight - 2);
    if (!((nStride & 31) == 0 && nStride <= 255 * 32 && 0 < nDelta && nDelta < 256 && nMinSize < h->nNumPixels &&
          nMaxSize > 1 && nMinSize + 1 < nMaxSize && nMaxVariation > 0 && nMinDiversity < 256.0f)) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakMserFxpC", 203,
                       kParamCheck);
        MSER_Release(handle);
        return 0;
    }
    const size_t N = h->nNumPixels;
    const size_t maskBytes = size_t{nHeight} * nStride * (isNN8 ? 4 : 2);
    for (void** mask : {&h->pMaskPlus, &h->pMaskMinus}) {
        *mask = nrkMemAlign(maskBytes, 32);
        if (!*mask) {
            logError("ERROR: out of memory initializing MSER.\n");
            MSER_Release(handle);
            return 0;
        }
        std::memset(*mask, 0, maskBytes);
    }
    if (isNN8) {
        h->aeFloodOperationNN8 = static_cast<MSER_eFloodOperation*>(nrkMalloc(65536 * sizeof(MSER_eFloodOperation)));
        if (!h->aeFloodOperationNN8) {
            MSER_Release(handle);
            return 0;
        }
        for (uint32_t m = 0; m < 65536; ++m) h->aeFloodOperationNN8[m] = floodOperationNN8(m);
    }
    h->pPositionPoolPlus = zeroedBlock<MSER_sPosition>(N);
    h->pPositionPoolMinus = zeroedBlock<MSER_sPosition>(N);
    h->ppBoundaryQueuePlus = zeroedBlock<void*>(N + 256);
    h->ppBoundaryQueueMinus = zeroedBlock<void*>(N + 256);
    h->pHistoryPoolPlus = zeroedBlock<MSER_sHistory>(N);
    h->pHistoryPoolMinus = zeroedBlock<MSER_sHistory>(N);
    h->pPendingPoolPlus = zeroedBlock<MSER_sPending>(N / 3 + 1);
    h->pPendingPoolMinus = zeroedBlock<MSER_sPending>(N / 3 + 1);
    if (!h->pPositionPoolPlus || !h->pPositionPoolMinus || !h->ppBoundaryQueuePlus || !h->ppBoundaryQueueMinus ||
        !h->pHistoryPoolPlus || !h->pHistoryPoolMinus || !h->pPendingPoolPlus || !h->pPendingPoolMinus) {
        logError("ERROR: out of memory initializing MSER.\n");
        MSER_Release(handle);
        return 0;
    }
    return handle;
}

int32_t initHandle(uint32_t width, uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea,
                   float32_t maxVariation, float32_t minDiversity, void** mserHandle, UNS_Word32 nn8)
{
    const uint64_t stride = (uint64_t{width} + 31) & ~uint64_t{31};
    const uintptr_t h = MSER_Initialize(width, height, static_cast<UNS_Word32>(stride > 0xFFFFFFFFu ? 0xFFFFFFE0u : stride),
                                        static_cast<Word32>(delta), minArea, maxArea, maxVariation, minDiversity, nn8);
    if (!h) {
        logError("Failed to initialize MSER handle!\n");
        return 0;
    }
    *mserHandle = reinterpret_cast<void*>(h);
    return 1;
}

} // namespace

int32_t nrkMserInitFxpC(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea,
                        uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle)
{
    return initHandle(width, height, delta, minArea, maxArea, maxVariation, minDiversity, mserHandle, 0);
}

int32_t nrkMserNN8InitC(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea,
                        uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle)
{
    return initHandle(width, height, delta, minArea, maxArea, maxVariation, minDiversity, mserHandle, 1);
}

void nrkMserReleaseFxpC(void* mserHandle) { MSER_Release(reinterpret_cast<uintptr_t>(mserHandle)); }

// ---- Component tree ------------------------------------------------------------------

namespace {

template <bool NN8>
struct Conn;

template <>
struct Conn<false> {
    using Pixel = MSER_sMask;
    static constexpr int kDirs = 4;
    static constexpr int kEdgeShift = 4;
    static constexpr int dirOfBit(int i) { return 2 * i; }
    static constexpr int oppositeBit(int i) { return (i + 2) & 3; }
};

template <>
struct Conn<true> {
    using Pixel = MSER_NN8_sMask;
    static constexpr int kDirs = 8;
    static constexpr int kEdgeShift = 8;
    static constexpr int dirOfBit(int i) { return i; }
    static constexpr int oppositeBit(int i) { return (i + 4) & 7; }
};

void initComponent(MSER_sComponent* c, Word32 grey, UNS_Word32* nodeCounter, UNS_Word32 pendingBase)
{
    c->nGreyLevel = grey;
    c->nSize = 0;
    c->nPrevMserSize = 0;
    c->nPrevMserSizeBelow = 0;
    c->pHead = c->pTail = nullptr;
    c->pHistory = nullptr;
    c->nSizeBase = 1;
    c->nSizeIncrement = 0.0f;
    c->bVarCmpFlag = 1;
    c->nNodeID = (*nodeCounter)++;
    c->nPendingBase = pendingBase;
}

// Variation in the extended outputs: var x 10000 in double, truncated,
// saturating.
UNS_Word32 variationOf(float var)
{
    const double v = static_cast<double>(var) * 10000.0;
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<UNS_Word32>(v);
}

// The reference record of the variation at level g of a component whose
// newest record is `newest`: walking back, the first record at or below
// g - delta (minus: at or above g + delta), or the oldest; when the newest
// is already there (the component came to g from that far in one step),
// the one before it, or the newest when there is none.
template <bool Plus>
const MSER_sHistory* referenceRecord(const MSER_sHistory* newest, Word32 g, Word32 delta)
{
    const Word32 threshold = Plus ? g - delta : g + delta;
    auto beyond = [threshold](Word32 grey) { return Plus ? grey > threshold : grey < threshold; };
    if (!beyond(newest->nGreyLevel)) return newest->pPrev ? newest->pPrev : newest;
    const MSER_sHistory* r = newest;
    while (beyond(r->nGreyLevel) && r->pPrev) r = r->pPrev;
    return r;
}

// Stability of the component's previous level, tested before it leaves
// level g (raised, or merged into the component below as either side):
// the variation against the reference level g -/+ delta must have fallen
// and now rise again. Every size read is that of the whole component
// at the level in question: nSize at g, the history records below it; the
// region, the whole component of the previous level (the newest record),
// is the first a pixels of the list. On a region, *pSize receives a.
template <bool Plus>
UNS_Word8 checkStable(const MSER_sHandle* h, MSER_sComponent* T, float* pCurDiv, UNS_Word32* pSize)
{
    const MSER_sHistory* hist = T->pHistory;
    if (!hist) return 0;
    const UNS_Word32 a = hist->nSize;
    if (a <= h->nMinSize || a >= h->nMaxSize) return 0;
    const Word32 g = T->nGreyLevel;
    const MSER_sHistory* const r = referenceRecord<Plus>(hist, g, h->nDelta);
    const float var = nrk::mser::sizeRatio(T->nSize - r->nSize, r->nSize);
    const float prev = T->nSizeIncrement;
    const bool jump = Plus ? g > hist->nGreyLevel + 1 : g < hist->nGreyLevel - 1;
    T->nSizeBase = r->nSize;
    T->nSizeIncrement = var;
    if (prev < var || jump) {
        // Diversity against the largest region inside the region itself:
        // those reported from components that joined it at or below its
        // level, not from those that merged in at g.
        const bool stable = T->bVarCmpFlag == 0 && prev < h->nMaxVar &&
                            h->nMinDiv < nrk::mser::sizeRatio(a - T->nPrevMserSizeBelow, a) &&
                            var > 0.0f;
        T->bVarCmpFlag = 1;
        if (stable) {
            if (T->nPrevMserSize < a) T->nPrevMserSize = a;
            *pCurDiv = var;
            *pSize = a;
            return 1;
        }
        return 0;
    }
    T->bVarCmpFlag = 0;
    return 0;
}

// One flood pass. Plus floods from dark to bright and reports dark regions;
// minus is its mirror image.
template <bool NN8, bool Plus>
UNS_Word32 extractPass(MSER_sHandle* h)
{
    using C = Conn<NN8>;
    using Pixel = typename C::Pixel;
    const uintptr_t nHandle = reinterpret_cast<uintptr_t>(h);
    if constexpr (NN8)
        NRK_HELPER_CALL(Plus ? MSER_NN8_PreProcessPlus_ : MSER_NN8_PreProcessMinus_)(nHandle);
    else
        NRK_HELPER_CALL(Plus ? MSER_PreProcessPlus_ : MSER_PreProcessMinus_)(nHandle);

    const int p = Plus ? 1 : 0;
    Pixel* const mask = static_cast<Pixel*>(Plus ? h->pMaskPlus : h->pMaskMinus);
    void*** const buckets = Plus ? h->apBoundaryQueuePlus : h->apBoundaryQueueMinus;
    MSER_sComponent* const stack = Plus ? h->asComponentPlus : h->asComponentMinus;
    MSER_sPosition* position = Plus ? h->pPositionPoolPlus : h->pPositionPoolMinus;
    MSER_sHistory* history = Plus ? h->pHistoryPoolPlus : h->pHistoryPoolMinus;
    const UNS_Word32 N = h->nNumPixels;
    MSER_sHistory* const historyEnd = history + N;
    MSER_sOutputComponent* const out =
        reinterpret_cast<MSER_sOutputComponent*>(Plus ? h->pComponentBufferPlus : h->pComponentBufferMinus);
    UNS_Word32& numOut = Plus ? h->nNumComponentsPlus : h->nNumComponentsMinus;
    UNS_Word32* const nodeCounter = &h->nodeCounter[p];
    const UNS_Word32 capacity = h->nMaxNumComponents;
    const bool ext = h->isMserExt != 0;
    const bool v2 = h->isV2 != 0;
    const ptrdiff_t S = h->nStride;
    const ptrdiff_t offset[8] = {1, S + 1, S, S - 1, -1, -S - 1, -S, -S + 1};
    ptrdiff_t neighbour[C::kDirs];
    uint32_t backEdge[C::kDirs];
    for (int i = 0; i < C::kDirs; ++i) {
        neighbour[i] = offset[C::dirOfBit(i)];
        backEdge[i] = 1u << (C::kEdgeShift + C::oppositeBit(i));
    }
    const MSER_eFloodOperation* const table = NN8 ? h->aeFloodOperationNN8 : kFloodOperation4;

    // Q can be entered once: every neighbour stops looking at it.
    auto markReached = [&](Pixel* q) {
        for (int i = 0; i < C::kDirs; ++i) q[neighbour[i]].uMask |= backEdge[i];
    };
    auto push = [&](Pixel* q) {
        void**& top = buckets[q->nGreyLevel];
        *++top = q;
    };

    // Records a region found; false when the region records are full.
    auto record = [&](UNS_Word32 size, MSER_sPosition* head, float var, UNS_Word32 nodeId) {
        if (numOut >= capacity) {
            nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                           "ERROR: maxContours = %i,  detected more MSER regions beyond this capacity. "
                           "Please consider increasing maxContours.\n",
                           static_cast<int>(capacity));
            return false;
        }
        out[numOut] = {size, head};
        if (ext) {
            h->contourNodeId[p][numOut] = nodeId;
            h->contourNodeCounter[p][numOut] = *nodeCounter;
            h->contourVariation[p][numOut] = variationOf(var);
            if (void* pol = h->contourPolarity[p]) {
                if (v2)
                    static_cast<int8_t*>(pol)[numOut] = Plus ? 1 : -1;
                else
                    static_cast<int32_t*>(pol)[numOut] = Plus ? 1 : -1;
            }
        }
        ++numOut;
        return true;
    };

    // The pending records of a component lie on one stack above those of
    // the components below it.
    MSER_sPending* const pending = Plus ? h->pPendingPoolPlus : h->pPendingPoolMinus;
    const UNS_Word32 pendingCapacity = N / 3 + 1;
    UNS_Word32 pendingTop = 0;

    // A component leaves its level, raised or merged into the component
    // below as either side: the stability test of its previous level, then
    // its pending records, whose growth at this level is now known; the
    // regions found count as reported inside it. false when the region
    // records are full.
    auto leave = [&](MSER_sComponent* c) {
        float var = 0.0f;
        UNS_Word32 size = 0;
        if (checkStable<Plus>(h, c, &var, &size) && !record(size, c->pHead, var, c->nNodeID)) return false;
        for (UNS_Word32 i = c->nPendingBase; i < pendingTop; ++i) {
            const MSER_sPending& s = pending[i];
            const float v = nrk::mser::sizeRatio(c->nSize - s.nRefSize, s.nRefSize);
            if (!(s.nRiseAbove < v && v > 0.0f)) continue;
            if (!record(s.nSize, s.pHead, v, s.nNodeID)) return false;
            if (c->nPrevMserSize < s.nSize) c->nPrevMserSize = s.nSize;
        }
        pendingTop = c->nPendingBase;
        return true;
    };

    // A merge into a component at level g ends the history of one side:
    // that of T, merging as the smaller side after its stability test, or
    // that of B, which goes on with T's. Its newest level is then a region
    // when its variation fell into that level, below maxVariation, the
    // region lies within the area limits and adds enough to the largest
    // region reported inside it, and the variation along its own levels
    // rises at g, or it skips a level to g: all but the rise is known now,
    // the rise when the merged component leaves g. `newest` is the
    // region's level and size followed by its history, c the component
    // whose variation state it has. false when the pending stack is full
    // (cannot happen, see MSER_sPending).
    auto defer = [&](const MSER_sHistory* newest, const MSER_sComponent* c, UNS_Word32 inside, Word32 g) {
        const UNS_Word32 a = newest->nSize;
        if (a <= h->nMinSize || a >= h->nMaxSize || c->bVarCmpFlag != 0 || !(c->nSizeIncrement < h->nMaxVar) ||
            !(h->nMinDiv < nrk::mser::sizeRatio(a - inside, a)))
            return true;
        if (pendingTop == pendingCapacity) return false;
        const MSER_sHistory* const r = referenceRecord<Plus>(newest, g, h->nDelta);
        const bool jump = Plus ? g > newest->nGreyLevel + 1 : g < newest->nGreyLevel - 1;
        pending[pendingTop++] = {c->pHead, a, r->nSize, jump ? -1.0f : c->nSizeIncrement, c->nNodeID};
        return true;
    };

    Pixel* P = mask + S + 1;
    markReached(P);
    UNS_Word32 unused = *nodeCounter;
    initComponent(&stack[0], Plus ? 256 : -1, &unused, 0);
    *nodeCounter = 0;
    MSER_sComponent* T = &stack[1];
    initComponent(T, P->nGreyLevel, nodeCounter, 0);
    numOut = 0;

    for (UNS_Word32 accumulated = 0; accumulated < N; ++accumulated) {
        for (int op = table[P->uMask]; op != ALL_EDGES_ACCESSED; op = table[P->uMask]) {
            Pixel* const Q = P + offset[op & 7];
            markReached(Q);
            if (op < DOWNHILL_E) {
                push(Q);
            } else {
                push(P);
                ++T;
                initComponent(T, Q->nGreyLevel, nodeCounter, pendingTop);
                P = Q;
            }
        }
        MSER_sPosition* const rec = position++;
        rec->nPosition = static_cast<UNS_Word32>(P - mask);
        rec->pNext = nullptr;
        if (T->pTail)
            T->pTail->pNext = rec;
        else
            T->pHead = rec;
        T->pTail = rec;
        ++T->nSize;

        const int g = P->nGreyLevel;
        if (*buckets[g]) {
            P = static_cast<Pixel*>(*buckets[g]--);
            continue;
        }
        int k = g;
        do
            k += Plus ? 1 : -1;
        while (k >= 0 && k <= 255 && !*buckets[k]);
        if (k < 0 || k > 255) return 1;
        P = static_cast<Pixel*>(*buckets[k]--);

        while (T->nGreyLevel != k) {
            MSER_sComponent* const B = T - 1;
            if (history == historyEnd) return 0; // cannot happen: one record per level change
            if (!leave(T)) return 2;
            if (Plus ? k < B->nGreyLevel : k > B->nGreyLevel) {
                MSER_sHistory* const H = history++;
                *H = {T->nGreyLevel, T->nSize, T->pHistory};
                T->pHistory = H;
                T->nGreyLevel = k;
                T->nPrevMserSizeBelow = T->nPrevMserSize;
            } else {
                if (T->nSize < B->nSize) {
                    // B goes on with its own history: a record of its size
                    // before the merge would be the component at no level,
                    // so none is made. T's list stays a run of B's.
                    const MSER_sHistory whole{T->nGreyLevel, T->nSize, T->pHistory};
                    if (!defer(&whole, T, T->nPrevMserSize, B->nGreyLevel)) return 0;
                    if (T->pHead) {
                        B->pTail->pNext = T->pHead;
                        B->pTail = T->pTail;
                    }
                } else {
                    // B goes on with T's history and state: T left its
                    // level whole and had the test a raise gives, so the
                    // next test reads the variation of this level and the
                    // region it may report is T at it. B, raised to its
                    // level earlier, has its previous level left to test.
                    if (B->pHistory && !defer(B->pHistory, B, B->nPrevMserSizeBelow, B->nGreyLevel)) return 0;
                    if (T->pHead) {
                        if (B->pHead)
                            T->pTail->pNext = B->pHead;
                        else
                            B->pTail = T->pTail;
                        B->pHead = T->pHead;
                    }
                    MSER_sHistory* const H = history++;
                    *H = {T->nGreyLevel, T->nSize, T->pHistory};
                    B->pHistory = H;
                    B->nSizeBase = T->nSizeBase;
                    B->nSizeIncrement = T->nSizeIncrement;
                    B->bVarCmpFlag = T->bVarCmpFlag;
                    B->nPrevMserSizeBelow = T->nPrevMserSize;
                }
                B->nSize += T->nSize;
                B->nPrevMserSize = T->nPrevMserSize > B->nPrevMserSize ? T->nPrevMserSize : B->nPrevMserSize;
                T = B;
            }
        }
    }
    return 1;
}

struct MSER_sThreadData {
    uintptr_t nHandle;
    UNS_Word32 bThreaded;
    int nResult;
};

template <bool Plus>
int runPass(void* lpParam)
{
    MSER_sThreadData* data = static_cast<MSER_sThreadData*>(lpParam);
    MSER_sHandle* h = reinterpret_cast<MSER_sHandle*>(data->nHandle);
    const UNS_Word32 r = h->isNN8 ? extractPass<true, Plus>(h) : extractPass<false, Plus>(h);
    if (r != 1) logError(Plus ? "ERROR: failed to extract MSER+.\n" : "ERROR: failed to extract MSER-.\n");
    data->nResult = static_cast<int>(r);
    return data->nResult;
}

int MSER_ThreadPlus(void* lpParam) { return runPass<true>(lpParam); }
int MSER_ThreadMinus(void* lpParam) { return runPass<false>(lpParam); }

void* threadMinusRoutine(void* lpParam)
{
    MSER_ThreadMinus(lpParam);
    return nullptr;
}

// 0 when a pass failed, 2 when a pass stopped at maxContours (its set holds
// the first maxContours regions it found, more were there), else 1.
UNS_Word32 MSER_Extract(uintptr_t nHandle, UNS_Word32 bThreaded)
{
    MSER_sThreadData minus{nHandle, bThreaded, 0};
    MSER_sThreadData plus{nHandle, 0, 0};
    pthread_t worker;
    if (bThreaded && startThread(&worker, threadMinusRoutine, &minus) == 0) {
        MSER_ThreadPlus(&plus);
        pthread_join(worker, nullptr);
    } else {
        minus.bThreaded = 0;
        MSER_ThreadMinus(&minus);
        MSER_ThreadPlus(&plus);
    }
    if (minus.nResult == 0 || plus.nResult == 0) return 0;
    return minus.nResult == 2 || plus.nResult == 2 ? 2 : 1;
}

// ---- Drivers -------------------------------------------------------------------------

// Steps every detection shares before the passes: the source checked against
// the handle, the handle narrowed to a smaller source (restored on every
// path), the working image and the kept buffers.
class Detection {
  public:
    Detection(void* mserHandle, bool nn8, const uint8_t* src, uint32_t w, uint32_t hgt, uint32_t stride)
        : h_(static_cast<MSER_sHandle*>(mserHandle))
    {
        refused_ = !h_ || (h_->isNN8 != 0) != nn8 || hgt > h_->nHeight || w > stride || w > h_->nWidth || w < 4 ||
                   hgt < 4 || !src;
        // The entries refuse null pointers themselves; the rest would
        // otherwise pass without a word.
        if (refused_ && h_ && src)
            nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                           "Error: MSER handle for %u x %u (%s-connected) cannot serve a %u x %u image of stride %u "
                           "(%s-connected detector); nothing written.\n",
                           static_cast<unsigned>(h_->nWidth), static_cast<unsigned>(h_->nHeight),
                           h_->isNN8 ? "8" : "4", w, hgt, stride, nn8 ? "8" : "4");
        src_ = src;
        w_ = w;
        hgt_ = hgt;
        stride_ = stride;
    }
    ~Detection() { restore(); }
    Detection(const Detection&) = delete;
    Detection& operator=(const Detection&) = delete;

    bool refused() const { return refused_; }
    bool stopped() const { return stopped_; }
    MSER_sHandle* handle() const { return h_; }
    uintptr_t nHandle() const { return reinterpret_cast<uintptr_t>(h_); }

    // Narrows the handle for a smaller source; from here on the destructor
    // restores it.
    void narrow()
    {
        if (w_ >= h_->nWidth && hgt_ >= h_->nHeight) return;
        narrowed_ = true;
        kept_ = {h_->nNumPixels, h_->nStride, h_->nMaxSize, h_->nWidth, h_->nHeight};
        // maxArea x (w x h) / (width x height), truncated, in integers: in
        // float the quotient was a unit off for about one large area in 40.
        // Below 2^32 x 2^30, so the product fits 64 bits; at most maxArea.
        const uint64_t maxSize = uint64_t{h_->nMaxSize} * (uint64_t{w_} * hgt_) / (uint64_t{h_->nWidth} * h_->nHeight);
        h_->nNumPixels = (w_ - 2) * (hgt_ - 2);
        h_->nStride = (w_ + 31) & ~31u;
        h_->nWidth = w_;
        h_->nHeight = hgt_;
        h_->nMaxSize = static_cast<UNS_Word32>(maxSize);
    }

    // Region record buffers, extended scratch buffers and the working image.
    bool prepare(uint32_t maxContours, bool ext);

    // After the refusals: the flags, the narrowing, the buffers, the
    // extended outputs of the pass that writes into the caller's arrays
    // (polarity may be null: not kept), and both passes. false when a
    // pass failed; stopped() then tells whether a pass was cut at
    // maxContours.
    bool extract(uint32_t maxContours, bool v2, uint32_t* variation, void* polarity, uint32_t* nodeId,
                 uint32_t* nodeCounter, UNS_Word32 bThreaded);

  private:
    struct Kept {
        UNS_Word32 numPixels, stride, maxSize, width, height;
    };
    void restore()
    {
        if (refused_) return;
        if (narrowed_) {
            h_->nNumPixels = kept_.numPixels;
            h_->nStride = kept_.stride;
            h_->nMaxSize = kept_.maxSize;
            h_->nWidth = kept_.width;
            h_->nHeight = kept_.height;
            narrowed_ = false;
        }
        // Nothing of the caller's stays referenced after the call.
        if (!h_->bImgCopied) h_->pImgAligned = nullptr;
        h_->contourVariation[0] = nullptr;
        h_->contourPolarity[0] = nullptr;
        h_->contourNodeId[0] = nullptr;
        h_->contourNodeCounter[0] = nullptr;
    }

    MSER_sHandle* h_;
    const uint8_t* src_ = nullptr;
    uint32_t w_ = 0, hgt_ = 0, stride_ = 0;
    bool refused_ = true;
    bool narrowed_ = false;
    bool stopped_ = false;
    Kept kept_{};
};

bool Detection::prepare(uint32_t maxContours, bool ext)
{
    MSER_sHandle* h = h_;
    // A pass reports at most one region per level change and has N history
    // records, so N records always suffice however large maxContours is;
    // at least one, so that maxContours 0 asks for no empty block.
    const UNS_Word32 records = maxContours == 0 ? 1 : maxContours < h->nNumPixels ? maxContours : h->nNumPixels;
    for (UNS_Word32** buffer : {&h->pComponentBufferPlus, &h->pComponentBufferMinus}) {
        if (*buffer && h->nRecordCapacity >= records) continue;
        freeBlock(*buffer);
        *buffer = nullptr;
        const uint64_t bytes = uint64_t{records} * sizeof(MSER_sOutputComponent);
        *buffer = static_cast<UNS_Word32*>(nrkMalloc(bytes));
        if (!*buffer) {
            nrk::logFormat(nrk::kLogError, nrk::kTagLib, "ERROR: Failed to allocate memory of %llu bytes.\n",
                           static_cast<unsigned long long>(bytes));
            return false;
        }
    }
    h->nRecordCapacity = records;
    if (ext) {
        void** scratch[4] = {reinterpret_cast<void**>(&h->contourVariation[1]), &h->contourPolarity[1],
                             reinterpret_cast<void**>(&h->contourNodeId[1]),
                             reinterpret_cast<void**>(&h->contourNodeCounter[1])};
        if (h->nExtCapacity < records) {
            for (void** s : scratch) {
                releaseScratch(*s);
                *s = nullptr;
            }
            h->nExtCapacity = 0;
        }
        const uint64_t bytes = uint64_t{records} * 4;
        bool complete = true;
        for (void** s : scratch) {
            if (!*s && complete) *s = nrk::obtainScratch(bytes);
            complete = complete && *s;
        }
        if (!complete) {
            for (void** s : scratch) {
                releaseScratch(*s);
                *s = nullptr;
            }
            h->nExtCapacity = 0;
            logError("ERROR: Failed to allocate memory for ext information.\n");
            return false;
        }
        h->nExtCapacity = records;
    }
    h->nMaxNumComponents = maxContours;

    if (w_ == h->nStride && stride_ == h->nStride && (reinterpret_cast<uintptr_t>(src_) & 31) == 0) {
        if (h->bImgCopied && h->pImgAligned) nrkMemAlignFree(h->pImgAligned);
        h->bImgCopied = 0;
        h->nImgAlignedSize = 0;
        h->pImgAligned = const_cast<UNS_Word8*>(src_);
        return true;
    }
    const size_t n = size_t{h->nStride} * hgt_;
    if (!(h->bImgCopied && h->pImgAligned && h->nImgAlignedSize >= n)) {
        if (h->bImgCopied && h->pImgAligned) nrkMemAlignFree(h->pImgAligned);
        h->bImgCopied = 0;
        h->nImgAlignedSize = 0;
        h->pImgAligned = static_cast<UNS_Word8*>(nrkMemAlign(n, 32));
        if (!h->pImgAligned) {
            nrk::logFormat(nrk::kLogError, nrk::kTagLib, "ERROR: Failed to allocate memory of %llu bytes.\n",
                           static_cast<unsigned long long>(n));
            return false;
        }
        h->nImgAlignedSize = n;
        h->bImgCopied = 1;
    }
    for (uint32_t r = 0; r < hgt_; ++r)
        std::memcpy(h->pImgAligned + size_t{r} * h->nStride, src_ + size_t{r} * stride_, w_);
    return true;
}

// Extended-output pointers of the pass that writes straight into the
// caller's arrays.
void pointExtAtCaller(MSER_sHandle* h, uint32_t* variation, void* polarity, uint32_t* nodeId, uint32_t* nodeCounter)
{
    h->nodeCounter[0] = h->nodeCounter[1] = 0;
    h->contourVariation[0] = variation;
    h->contourPolarity[0] = polarity;
    h->contourNodeId[0] = nodeId;
    h->contourNodeCounter[0] = nodeCounter;
}

bool Detection::extract(uint32_t maxContours, bool v2, uint32_t* variation, void* polarity, uint32_t* nodeId,
                        uint32_t* nodeCounter, UNS_Word32 bThreaded)
{
    const bool ext = variation != nullptr;
    h_->isMserExt = ext;
    h_->isV2 = v2;
    narrow();
    if (!prepare(maxContours, ext)) return false;
    if (ext) pointExtAtCaller(h_, variation, polarity, nodeId, nodeCounter);
    const UNS_Word32 r = MSER_Extract(nHandle(), bThreaded);
    stopped_ = r == 2;
    return r != 0;
}

// Cuts the two sets to maxContours in all. A pass stops at maxContours
// regions, so a set that stopped lost regions even when the two sets fit
// together (maxContours 0, or the other set empty): that is a cut too, and
// its record is the pass's own. When both sets reach maxContours the bright
// (minus) set, listed first, keeps the odd region: ceil(m / 2) bright and
// floor(m / 2) dark.
int32_t MSER_trimOutput(MSER_sHandle* h, uint32_t* numContours, bool passStopped)
{
    const UNS_Word32 m = h->nMaxNumComponents;
    UNS_Word32& minus = h->nNumComponentsMinus;
    UNS_Word32& plus = h->nNumComponentsPlus;
    const uint64_t total = uint64_t{minus} + plus;
    *numContours = static_cast<uint32_t>(total);
    if (total <= m) return passStopped ? 2 : 1;
    nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                   "ERROR: extracted contours exceed the maximum number allowed of %i. Please increase "
                   "maxContours.\n",
                   static_cast<int>(m));
    if (minus >= m && plus >= m) {
        plus = m / 2;
        minus = m - plus;
        *numContours = m;
    } else {
        if (minus < plus)
            plus = m - minus;
        else
            minus = m - plus;
        *numContours = m;
    }
    return 2;
}

// One copy job: the job's regions, its first output index and its first
// value in the point array; copy is the job's copy function.
typedef int (*pfnMSER_CopyOutput)(void*);

struct MSER_sOutputThreadData {
    const MSER_sOutputComponent* pOutputComponent;
    UNS_Word32 nNumComponents;
    void* pointsArray;
    UNS_Word32* numPointsInContour;
    IndexToXY toXY;
    UNS_Word32 contourIndx;
    size_t ptArrayIndx;
    UNS_Word32 bThreaded;
    uint16_t* recArray;
    pfnMSER_CopyOutput copy;
};

template <class T>
void copyPoints(const MSER_sOutputThreadData* job)
{
    T* out = static_cast<T*>(job->pointsArray) + job->ptArrayIndx;
    for (UNS_Word32 i = 0; i < job->nNumComponents; ++i) {
        const MSER_sPosition* pos = job->pOutputComponent[i].pHead;
        for (UNS_Word32 n = job->pOutputComponent[i].nSize; n && pos; --n, pos = pos->pNext) {
            UNS_Word32 x, y;
            job->toXY(pos->nPosition, x, y);
            *out++ = static_cast<T>(x);
            *out++ = static_cast<T>(y);
        }
    }
}

int MSER_CopyOutput(void* p)
{
    copyPoints<uint32_t>(static_cast<const MSER_sOutputThreadData*>(p));
    return 1;
}

int MSER_CopyOutput_v2(void* p)
{
    const MSER_sOutputThreadData* job = static_cast<const MSER_sOutputThreadData*>(p);
    copyPoints<uint16_t>(job);
    if (job->recArray)
        NRK_HELPER_CALL(MSER_boundBox_)(static_cast<const uint16_t*>(job->pointsArray) + job->ptArrayIndx,
                                        job->nNumComponents, job->numPointsInContour + job->contourIndx,
                                        job->recArray);
    return 1;
}

void* copyJobRoutine(void* p)
{
    MSER_sOutputThreadData* job = static_cast<MSER_sOutputThreadData*>(p);
    job->copy(job);
    return nullptr;
}

// Jobs 0-6 on threads as long as they start, the rest on the calling
// thread, then every started thread joined.
void runJobs(MSER_sOutputThreadData (&jobs)[8], UNS_Word32 bThreaded)
{
    pthread_t threads[7];
    int started = 0;
    if (bThreaded) {
        for (; started < 7; ++started) {
            jobs[started].bThreaded = 1;
            if (startThread(&threads[started], copyJobRoutine, &jobs[started]) != 0) {
                jobs[started].bThreaded = 0;
                break;
            }
        }
    }
    for (int j = started; j < 8; ++j) {
        jobs[j].bThreaded = 0;
        jobs[j].copy(&jobs[j]);
    }
    for (int j = 0; j < started; ++j) pthread_join(threads[j], nullptr);
}

// Where a pass's outputs go: its point counts, points and boxes (or null),
// and the output index of its first region.
struct PassOutputs {
    uint32_t* numPoints;
    void* points;
    uint16_t* boxes;
    UNS_Word32 firstIndex;
};

// Splits each pass's regions (after trimming) over four jobs, the last
// taking the remainder, writes the point counts and returns the total
// points of each pass; job values are counted from the pass's array.
void setUpJobs(MSER_sOutputThreadData (&jobs)[8], const MSER_sHandle* h, const PassOutputs (&out)[2],
               pfnMSER_CopyOutput copy, uint64_t (&totals)[2])
{
    const IndexToXY toXY = indexToXY(h->nStride);
    const MSER_sOutputComponent* const records[2] = {
        reinterpret_cast<const MSER_sOutputComponent*>(h->pComponentBufferMinus),
        reinterpret_cast<const MSER_sOutputComponent*>(h->pComponentBufferPlus)};
    const UNS_Word32 counts[2] = {h->nNumComponentsMinus, h->nNumComponentsPlus};
    for (int pass = 0; pass < 2; ++pass) {
        UNS_Word32 region = 0;
        uint64_t pointsSoFar = 0;
        for (int j = 0; j < 4; ++j) {
            MSER_sOutputThreadData& job = jobs[4 * pass + j];
            const UNS_Word32 count = j < 3 ? counts[pass] / 4 : counts[pass] - 3 * (counts[pass] / 4);
            const UNS_Word32 index = out[pass].firstIndex + region;
            job = {records[pass] + region, count, out[pass].points, out[pass].numPoints, toXY, index,
                   static_cast<size_t>(2 * pointsSoFar), 0,
                   out[pass].boxes ? out[pass].boxes + 4 * size_t{index} : nullptr, copy};
            for (UNS_Word32 r = 0; r < count; ++r) {
                const UNS_Word32 n = records[pass][region + r].nSize;
                out[pass].numPoints[index + r] = n;
                pointsSoFar += n;
            }
            region += count;
        }
        totals[pass] = pointsSoFar;
    }
}

void MSER_combineExt(MSER_sHandle* h)
{
    if (!h->isMserExt) return;
    const UNS_Word32 m0 = h->nNumComponentsMinus, m1 = h->nNumComponentsPlus, base = h->nodeCounter[0];
    for (UNS_Word32 i = 0; i < m1; ++i) {
        h->contourVariation[0][m0 + i] = h->contourVariation[1][i];
        h->contourNodeId[0][m0 + i] = h->contourNodeId[1][i] + base;
        h->contourNodeCounter[0][m0 + i] = h->contourNodeCounter[1][i] + base;
        if (h->isV2)
            static_cast<int8_t*>(h->contourPolarity[0])[m0 + i] = static_cast<int8_t*>(h->contourPolarity[1])[i];
        else
            static_cast<int32_t*>(h->contourPolarity[0])[m0 + i] = static_cast<int32_t*>(h->contourPolarity[1])[i];
    }
}

void logTooManyPoints(uint64_t total, uint32_t pointsArraySize)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                   "ERROR: %llu contour points extracted. Exceeds the maximum number of %u points allowed in the "
                   "contour output buffers. Please increase pointsArraySize.\n",
                   static_cast<unsigned long long>(total), pointsArraySize);
}

// Keeps whole regions in output order (the minus pass's, then the plus
// pass's) while their points fit pointsArraySize, cutting the passes' counts
// to them: a caller tells a full array from an image without regions by
// numContours, and nothing is written past the array. false (logged) when
// some region was dropped.
bool keepWhatFits(MSER_sHandle* h, uint32_t pointsArraySize)
{
    UNS_Word32* const counts[2] = {&h->nNumComponentsMinus, &h->nNumComponentsPlus};
    const MSER_sOutputComponent* const records[2] = {
        reinterpret_cast<const MSER_sOutputComponent*>(h->pComponentBufferMinus),
        reinterpret_cast<const MSER_sOutputComponent*>(h->pComponentBufferPlus)};
    uint64_t total = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (UNS_Word32 r = 0; r < *counts[pass]; ++r) total += records[pass][r].nSize;
    if (total <= pointsArraySize) return true;
    logTooManyPoints(total, pointsArraySize);
    uint64_t kept = 0;
    bool full = false;
    for (int pass = 0; pass < 2; ++pass) {
        UNS_Word32 r = 0;
        while (!full && r < *counts[pass]) {
            full = kept + records[pass][r].nSize > pointsArraySize;
            if (!full) kept += records[pass][r++].nSize;
        }
        *counts[pass] = r;
    }
    return false;
}

int32_t MSER_toNRKapi(MSER_sHandle* h, uint32_t* numContours, uint32_t* numPointsInContour, uint32_t pointsArraySize,
                      void* pointsArray, UNS_Word32 bThreaded, uint16_t* recArray, pfnMSER_CopyOutput copy,
                      bool passStopped)
{
    const int32_t trimmed = MSER_trimOutput(h, numContours, passStopped);
    const bool fits = keepWhatFits(h, pointsArraySize);
    *numContours = h->nNumComponentsMinus + h->nNumComponentsPlus;
    MSER_sOutputThreadData jobs[8];
    // The plus jobs start after every minus point: set up both passes from
    // the array's start, then shift the plus jobs.
    const PassOutputs out[2] = {{numPointsInContour, pointsArray, recArray, 0},
                                {numPointsInContour, pointsArray, recArray, h->nNumComponentsMinus}};
    uint64_t totals[2];
    setUpJobs(jobs, h, out, copy, totals);
    for (int j = 4; j < 8; ++j) jobs[j].ptArrayIndx += static_cast<size_t>(2 * totals[0]);
    runJobs(jobs, bThreaded);
    MSER_combineExt(h);
    return fits ? trimmed : 0;
}

// Points, boxes and (for the extended variants) the per-region values.
struct Outputs {
    uint32_t maxContours;
    uint32_t* numContours;
    uint32_t* numPointsInContour;
    uint32_t pointsArraySize;
    void* pointsArray;
    uint16_t* recArray;
    uint32_t* variation;
    void* polarity;
    uint32_t* nodeId;
    uint32_t* nodeCounter;
};

int32_t detectPoints(void* mserHandle, const uint8_t* src, uint32_t w, uint32_t hgt, uint32_t stride, bool nn8,
                     bool v2, const Outputs& o, UNS_Word32 bThreaded)
{
    Detection d(mserHandle, nn8, src, w, hgt, stride);
    if (d.refused()) return 0;
    *o.numContours = 0;
    if (!d.extract(o.maxContours, v2, o.variation, o.polarity, o.nodeId, o.nodeCounter, bThreaded)) return 0;
    return MSER_toNRKapi(d.handle(), o.numContours, o.numPointsInContour, o.pointsArraySize, o.pointsArray, bThreaded,
                         o.recArray, v2 ? MSER_CopyOutput_v2 : MSER_CopyOutput, d.stopped()) == 1;
}

int32_t privateMserExtu8_splitC(void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint32_t pointsArraySize, uint16_t* pointsArrayMinus,
                                uint16_t* pointsArrayPlus, uint32_t maxContours, uint32_t* numContoursMinus,
                                uint32_t* numPointsInContourMinus, uint16_t* recArrayMinus,
                                uint32_t* contourVariationMinus, uint32_t* contourNodeIdMinus,
                                uint32_t* contourNodeCounterMinus, uint32_t* numContoursPlus,
                                uint32_t* numPointsInContourPlus, uint16_t* recArrayPlus,
                                uint32_t* contourVariationPlus, uint32_t* contourNodeIdPlus,
                                uint32_t* contourNodeCounterPlus, UNS_Word32 bThreaded)
{
    Detection d(mserHandle, false, srcPtr, srcWidth, srcHeight, srcStride);
    if (d.refused() || !numContoursMinus || !numContoursPlus || !numPointsInContourMinus || !numPointsInContourPlus ||
        !pointsArrayMinus || !pointsArrayPlus || !contourVariationMinus || !contourNodeIdMinus ||
        !contourNodeCounterMinus || !contourVariationPlus || !contourNodeIdPlus || !contourNodeCounterPlus)
        return 0;
    // No polarity output: the minus pass writes none, the plus pass's goes
    // to its scratch buffer and stays there.
    if (!d.extract(maxContours, true, contourVariationMinus, nullptr, contourNodeIdMinus, contourNodeCounterMinus,
                   bThreaded))
        return 0;
    MSER_sHandle* h = d.handle();

    MSER_sOutputThreadData jobs[8];
    *numContoursMinus = h->nNumComponentsMinus;
    *numContoursPlus = h->nNumComponentsPlus;
    const PassOutputs out[2] = {{numPointsInContourMinus, pointsArrayMinus, recArrayMinus, 0},
                                {numPointsInContourPlus, pointsArrayPlus, recArrayPlus, 0}};
    uint64_t totals[2];
    setUpJobs(jobs, h, out, MSER_CopyOutput_v2, totals);
    for (int pass = 0; pass < 2; ++pass) {
        if (totals[pass] > pointsArraySize) {
            *numContoursMinus = *numContoursPlus = 0;
            logTooManyPoints(totals[pass], pointsArraySize);
            return 0;
        }
    }
    runJobs(jobs, bThreaded);
    const UNS_Word32 base = h->nodeCounter[0];
    for (UNS_Word32 i = 0; i < h->nNumComponentsPlus; ++i) {
        contourNodeIdPlus[i] = h->contourNodeId[1][i] + base;
        contourNodeCounterPlus[i] = h->contourNodeCounter[1][i] + base;
        contourVariationPlus[i] = h->contourVariation[1][i];
    }
    return 1;
}

// Shared-path output: regions of a pass written from the last found to the
// first, so a region nested in a later one finds its pixels already in the
// path and adds none.
int32_t privateMserExtu8_v3C(void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint32_t maxContours, uint32_t* numContours, uint16_t* recArray,
                             uint32_t* staPointsInPath, uint32_t* numPointsInContour, uint32_t pathArraySize,
                             uint16_t* pathArray, uint32_t* contourVariation, int8_t* contourPolarity,
                             uint32_t* contourNodeId, uint32_t* contourNodeCounter, UNS_Word32 bThreaded)
{
    Detection d(mserHandle, false, srcPtr, srcWidth, srcHeight, srcStride);
    if (d.refused()) return 0;
    if (uint64_t{srcWidth} * srcHeight * 4 != pathArraySize) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                       "Error: pathArraySize %d is not equal to srcWidth*srcHeight*4 (=%d*%d*4) .\n",
                       static_cast<int>(pathArraySize), static_cast<int>(srcWidth), static_cast<int>(srcHeight));
        return 0;
    }
    *numContours = 0;
    if (!d.extract(maxContours, true, contourVariation, contourPolarity, contourNodeId, contourNodeCounter,
                   bThreaded))
        return 0;
    MSER_sHandle* h = d.handle();
    const int32_t trimmed = MSER_trimOutput(h, numContours, d.stopped());
    const IndexToXY toXY = indexToXY(h->nStride);
    const uint64_t mapBytes = uint64_t{h->nStride} * h->nHeight * 4;
    auto* map = static_cast<int32_t*>(nrk::obtainScratchAligned(mapBytes, 32));
    if (!map) {
        logError("Out of memory.\n");
        return 0;
    }
    const size_t mapCount = static_cast<size_t>(mapBytes / 4);
    const size_t half = pathArraySize / 2;
    const UNS_Word32 m0 = h->nNumComponentsMinus, m1 = h->nNumComponentsPlus;
    for (int pass = 0; pass < 2; ++pass) {
        std::memset(map, 0xFF, mapCount * 4);
        const MSER_sOutputComponent* records =
            reinterpret_cast<const MSER_sOutputComponent*>(pass == 0 ? h->pComponentBufferMinus : h->pComponentBufferPlus);
        const UNS_Word32 count = pass == 0 ? m0 : m1;
        const UNS_Word32 first = pass == 0 ? 0 : m0;
        size_t w = pass == 0 ? 0 : half;
        const size_t end = pass == 0 ? half : 2 * half;
        for (UNS_Word32 r = count; r-- > 0;) {
            const MSER_sOutputComponent& region = records[r];
            const UNS_Word32 i = first + r;
            numPointsInContour[i] = region.nSize;
            const int32_t known = region.pHead ? map[region.pHead->nPosition] : 0;
            if (known >= 0) {
                staPointsInPath[i] = static_cast<uint32_t>(known);
                continue;
            }
            staPointsInPath[i] = static_cast<uint32_t>(w);
            const MSER_sPosition* pos = region.pHead;
            for (UNS_Word32 n = region.nSize; n && pos && w + 2 <= end; --n, pos = pos->pNext) {
                UNS_Word32 x, y;
                toXY(pos->nPosition, x, y);
                map[pos->nPosition] = static_cast<int32_t>(w);
                pathArray[w] = static_cast<uint16_t>(x);
                pathArray[w + 1] = static_cast<uint16_t>(y);
                w += 2;
            }
        }
    }
    NRK_HELPER_CALL(nrkReleaseScratchBuffer_)(map);
    if (recArray)
        NRK_HELPER_CALL(MSER_boundBox_v3_)(*numContours, numPointsInContour, staPointsInPath, pathArray, recArray);
    MSER_combineExt(h);
    return trimmed == 1;
}

} // namespace

// ---- Table members -------------------------------------------------------------------

// Each member pair (single-threaded C slot, threaded Tamsa slot) shares one
// body; bThreaded tells them apart.
#define NRK_MSER_MEMBERS(st, mt, ret, params, ...) \
    ret st params \
    { \
        constexpr UNS_Word32 bThreaded = 0; \
        __VA_ARGS__ \
    } \
    ret mt params \
    { \
        constexpr UNS_Word32 bThreaded = 1; \
        __VA_ARGS__ \
    }

NRK_MSER_MEMBERS(nrkMseru8FxpSTC, nrkMseru8MTC, void,
                 (void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  uint32_t maxContours, uint32_t* numContours, uint32_t* numPointsInContour, uint32_t pointsArraySize,
                  uint32_t* pointsArray),
                 detectPoints(mserHandle, srcPtr, srcWidth, srcHeight, srcStride, false, false,
                              Outputs{maxContours, numContours, numPointsInContour, pointsArraySize, pointsArray,
                                      nullptr, nullptr, nullptr, nullptr, nullptr},
                              bThreaded);)

NRK_MSER_MEMBERS(nrkMserExtu8FxpSTC, nrkMserExtu8MTC, void,
                 (void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  uint32_t maxContours, uint32_t* numContours, uint32_t* numPointsInContour, uint32_t* pointsArray,
                  uint32_t pointsArraySize, uint32_t* contourVariation, int32_t* contourPolarity,
                  uint32_t* contourNodeId, uint32_t* contourNodeCounter),
                 detectPoints(mserHandle, srcPtr, srcWidth, srcHeight, srcStride, false, false,
                              Outputs{maxContours, numContours, numPointsInContour, pointsArraySize, pointsArray,
                                      nullptr, contourVariation, contourPolarity, contourNodeId, contourNodeCounter},
                              bThreaded);)

// The v2 members (4- and 8-connected) and their extended twins share one
// parameter list head and one call.
#define NRK_MSER_V2_HEAD \
    void *mserHandle, const uint8_t *srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
        uint32_t maxContours, uint32_t *numContours, uint16_t *recArray, uint32_t *numPointsInContour, \
        uint32_t pointsArraySize, uint16_t *pointsArray
#define NRK_MSER_V2_CALL(nn8, variation, polarity, nodeId, nodeCounter) \
    return detectPoints(mserHandle, srcPtr, srcWidth, srcHeight, srcStride, nn8, true, \
                        Outputs{maxContours, numContours, numPointsInContour, pointsArraySize, pointsArray, recArray, \
                                variation, polarity, nodeId, nodeCounter}, \
                        bThreaded);
#define NRK_MSER_EXT_PARAMS \
    (NRK_MSER_V2_HEAD, uint32_t* contourVariation, int8_t* contourPolarity, uint32_t* contourNodeId, \
     uint32_t* contourNodeCounter)
#define NRK_MSER_EXT_CALL(nn8) NRK_MSER_V2_CALL(nn8, contourVariation, contourPolarity, contourNodeId, contourNodeCounter)
NRK_MSER_MEMBERS(nrkMseru8_v2STC, nrkMseru8_v2MTC, int32_t, (NRK_MSER_V2_HEAD),
                 NRK_MSER_V2_CALL(false, nullptr, nullptr, nullptr, nullptr))
NRK_MSER_MEMBERS(nrkMserNN8u8STC, nrkMserNN8u8MTC, int32_t, (NRK_MSER_V2_HEAD),
                 NRK_MSER_V2_CALL(true, nullptr, nullptr, nullptr, nullptr))
NRK_MSER_MEMBERS(nrkMserExtu8_v2STC, nrkMserExtu8_v2MTC, int32_t, NRK_MSER_EXT_PARAMS, NRK_MSER_EXT_CALL(false))
NRK_MSER_MEMBERS(nrkMserExtNN8u8STC, nrkMserExtNN8u8MTC, int32_t, NRK_MSER_EXT_PARAMS, NRK_MSER_EXT_CALL(true))
#undef NRK_MSER_EXT_CALL
#undef NRK_MSER_EXT_PARAMS
#undef NRK_MSER_V2_CALL
#undef NRK_MSER_V2_HEAD

NRK_MSER_MEMBERS(nrkMserExtu8_v3STC, nrkMserExtu8_v3MTC, int32_t,
                 (void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  uint32_t maxContours, uint32_t* numContours, uint16_t* recArray, uint32_t* staPointsInPath,
                  uint32_t* numPointsInContour, uint32_t pathArraySize, uint16_t* pathArray,
                  uint32_t* contourVariation, int8_t* contourPolarity, uint32_t* contourNodeId,
                  uint32_t* contourNodeCounter),
                 return privateMserExtu8_v3C(mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours,
                                             numContours, recArray, staPointsInPath, numPointsInContour,
                                             pathArraySize, pathArray, contourVariation, contourPolarity,
                                             contourNodeId, contourNodeCounter, bThreaded);)

NRK_MSER_MEMBERS(nrkMserSplitExtu8STC, nrkMserSplitExtu8MTC, int,
                 (void* mserHandle, const uint8_t* srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  uint32_t pointsArraySize, uint16_t* pointsArrayMinus, uint16_t* pointsArrayPlus,
                  uint32_t maxContours, uint32_t* numContoursMinus, uint32_t* numPointsInContourMinus,
                  uint16_t* recArrayMinus, uint32_t* contourVariationMinus, uint32_t* contourNodeIdMinus,
                  uint32_t* contourNodeCounterMinus, uint32_t* numContoursPlus, uint32_t* numPointsInContourPlus,
                  uint16_t* recArrayPlus, uint32_t* contourVariationPlus, uint32_t* contourNodeIdPlus,
                  uint32_t* contourNodeCounterPlus),
                 return privateMserExtu8_splitC(
                     mserHandle, srcPtr, srcWidth, srcHeight, srcStride, pointsArraySize, pointsArrayMinus,
                     pointsArrayPlus, maxContours, numContoursMinus, numPointsInContourMinus, recArrayMinus,
                     contourVariationMinus, contourNodeIdMinus, contourNodeCounterMinus, numContoursPlus,
                     numPointsInContourPlus, recArrayPlus, contourVariationPlus, contourNodeIdPlus,
                     contourNodeCounterPlus, bThreaded);)

#undef NRK_MSER_MEMBERS
