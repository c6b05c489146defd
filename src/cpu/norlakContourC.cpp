// Contour tracing by border following (Suzuki and Abe) on the caller's
// image, which becomes the label plane: the pre-pass leaves 0 and 1 with a
// cleared frame, and the follower writes signed 8-bit labels into border
// pixels (+nbd, or -nbd where the east neighbour was examined as a 0-pixel
// while the border was followed). External and List use the one label 2;
// Ccomp and Tree number the contours (label k+2 for contour k, at most 126
// contours so that the labels stay positive bytes).
//
// The contour handle holds the 16 neighbour offsets (directions 0..7 from
// east counter-clockwise, then repeated) for one row stride. A tracer
// refuses a handle made for another stride (logged, numContours 0, image
// untouched): its offsets would step through the wrong rows. A handle for
// stride 0 is never made (NULL), since the tracers read a 0 stride as the
// width. The tracers step with the handle's offsets widened to pointer
// width from the direction tables, which equal them for every stride below
// 2^31 and stay right beyond.
//
// The raster scan skips runs equal to the pixel on their left eight bytes
// at a time; nothing happens on such pixels, so the result is the same.
#include "cpu/norlakContour.h"

#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"

#include <cstring>

namespace {

using nrk::contour::binariseRowC;

constexpr const char* kModule = "src/cpu/norlakContourC";

// Coordinate steps of directions 0..7 (y grows downwards).
constexpr int8_t neighborOffsetX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int8_t neighborOffsetY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

constexpr uint32_t kMaxLabelledContours = 126;

void fillOffsets(int32_t* offsets, uint32_t stride)
{
    for (int d = 0; d < 8; ++d) {
        // dx + dy * stride, wrapped to 32 bits as the handle stores it.
        const uint32_t o = static_cast<uint32_t>(static_cast<int32_t>(neighborOffsetX[d])) +
                           static_cast<uint32_t>(static_cast<int32_t>(neighborOffsetY[d])) * stride;
        offsets[d] = offsets[d + 8] = static_cast<int32_t>(o);
    }
}

bool handleMatches(const void* handle, uint32_t stride)
{
    int32_t expected[16];
    fillOffsets(expected, stride);
    return std::memcmp(handle, expected, sizeof expected) == 0;
}

struct RowC {
    static void binarise(uint8_t* row, uint32_t width) { binariseRowC(row, width); }
};

enum class Mode { External, List, Ccomp, Tree };

constexpr bool numbered(Mode m) { return m == Mode::Ccomp || m == Mode::Tree; }

// Index of the contour of label L (|L| - 2), or -1 when L names no contour
// started before `current`.
int32_t contourOfLabel(int8_t label, uint32_t current)
{
    const int32_t index = (label < 0 ? -static_cast<int32_t>(label) : label) - 2;
    return index >= 0 && static_cast<uint32_t>(index) < current ? index : -1;
}

// Appends contour i to the sibling chain that starts at `first`.
void appendSibling(int32_t (*hierarchy)[4], int32_t first, uint32_t i)
{
    int32_t last = first;
    for (uint32_t steps = 0; steps < i && hierarchy[last][0] != -1; ++steps) last = hierarchy[last][0];
    hierarchy[last][0] = static_cast<int32_t>(i);
    hierarchy[i][1] = last;
}

void appendTopLevel(int32_t (*hierarchy)[4], uint32_t i)
{
    hierarchy[i][3] = -1;
    if (i == 0)
        hierarchy[i][1] = -1;
    else
        appendSibling(hierarchy, 0, i);
}

void appendChild(int32_t (*hierarchy)[4], int32_t parent, uint32_t i)
{
    hierarchy[i][3] = parent;
    if (hierarchy[parent][2] == -1) {
        hierarchy[i][1] = -1;
        hierarchy[parent][2] = static_cast<int32_t>(i);
    } else {
        appendSibling(hierarchy, hierarchy[parent][2], i);
    }
}

} // namespace

// Two-level hierarchy: outer borders on the top-level chain, each hole the
// child of the outer border it lies in.
void nrkUpdateHierarchyCcomp(int32_t (*hierarchy)[4], int8_t lnbd, uint32_t currContour, uint32_t isHole,
                             uint32_t* holeFlag)
{
    if (!(hierarchy && holeFlag)) nrk::internalAssertFailed(kModule, 100, "hierarchy && holeFlag");
    hierarchy[currContour][0] = -1;
    hierarchy[currContour][2] = -1;
    int32_t parent = -1;
    if (isHole) {
        const int32_t b = contourOfLabel(lnbd, currContour);
        if (b >= 0) parent = holeFlag[b] == 0 ? b : hierarchy[b][3];
    }
    if (parent < 0)
        appendTopLevel(hierarchy, currContour);
    else
        appendChild(hierarchy, parent, currContour);
}

// Full nesting: a border of the same kind as the last border met on its
// row is that border's sibling, of the other kind its child; with no
// border met the frame encloses it.
void nrkUpdateHierarchyTree(int32_t (*hierarchy)[4], int8_t lnbd, uint32_t currContour, uint32_t isHole,
                            uint32_t* holeFlag)
{
    if (!(hierarchy && holeFlag)) nrk::internalAssertFailed(kModule, 159, "hierarchy && holeFlag");
    hierarchy[currContour][0] = -1;
    hierarchy[currContour][2] = -1;
    int32_t parent = -1;
    const int32_t b = currContour == 0 || lnbd == 0 ? -1 : contourOfLabel(lnbd, currContour);
    if (b >= 0) parent = (holeFlag[b] != 0) == (isHole != 0) ? hierarchy[b][3] : b;
    if (parent < 0)
        appendTopLevel(hierarchy, currContour);
    else
        appendChild(hierarchy, parent, currContour);
}

namespace {

struct Output {
    uint32_t* pointBuffer;
    uint32_t pointBufferSize;
    size_t written; // uint32_t values
    bool append(uint32_t x, uint32_t y)
    {
        // The last pair of the buffer is never filled.
        if (written + 2 >= pointBufferSize) return false;
        pointBuffer[written] = x;
        pointBuffer[written + 1] = y;
        written += 2;
        return true;
    }
};

// Follows the border through S (at (sx, sy)) from start direction d0;
// false when the point buffer ran out.
bool followBorder(uint8_t* S, uint32_t sx, uint32_t sy, int d0, int8_t nbd, const ptrdiff_t* offsets, Output& out,
                  uint32_t& numPoints)
{
    const uint8_t positive = static_cast<uint8_t>(nbd);
    const uint8_t negative = static_cast<uint8_t>(-nbd);
    int d1 = -1;
    for (int k = 1; k < 8; ++k) {
        const int d = (d0 - k) & 7;
        if (S[offsets[d]] != 0) {
            d1 = d;
            break;
        }
    }
    if (d1 < 0) {
        *S = negative;
        if (!out.append(sx, sy)) return false;
        numPoints = 1;
        return true;
    }
    const uint8_t* P1 = S + offsets[d1];
    uint8_t* C = S;
    uint32_t cx = sx, cy = sy;
    int b = d1;
    for (;;) {
        // Every pixel visited is non-zero, so direction b itself ends the look.
        int look = b + 1;
        while (look < b + 8 && C[offsets[look]] == 0) ++look;
        const int d = look & 7;
        if (d >= 1 && d <= b)
            *C = negative;
        else if (*C == 1)
            *C = positive;
        if (!out.append(cx, cy)) return false;
        ++numPoints;
        uint8_t* N = C + offsets[d];
        if (N == S && C == P1) return true;
        C = N;
        cx += static_cast<uint32_t>(static_cast<int32_t>(neighborOffsetX[d]));
        cy += static_cast<uint32_t>(static_cast<int32_t>(neighborOffsetY[d]));
        b = (d + 4) & 7;
    }
}

// Index of the first pixel at or after x that differs from prev, or width.
uint32_t skipRun(const uint8_t* row, uint32_t x, uint32_t width, int8_t prev)
{
    const uint64_t pattern = 0x0101010101010101ull * static_cast<uint8_t>(prev);
    for (; x + 8 <= width; x += 8) {
        uint64_t v;
        std::memcpy(&v, row + x, sizeof v);
        if (v != pattern) break;
    }
    while (x < width && static_cast<int8_t>(row[x]) == prev) ++x;
    return x;
}

template <Mode M>
void traceContours(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours,
                   uint32_t* numContours, uint32_t* holeFlag, uint32_t* numContourPoints,
                   uint32_t** contourStartPoints, uint32_t* pointBuffer, uint32_t pointBufferSize,
                   int32_t (*hierarchy)[4], const void* contourHandle)
{
    if (srcStride == 0) srcStride = srcWidth;
    if (!handleMatches(contourHandle, srcStride)) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", kModule, __LINE__,
                       "contourHandle made for srcStride");
        *numContours = 0;
        return;
    }
    NRK_HELPER_CALL(nrkPreProcessu8_)(src, srcWidth, srcHeight, srcStride);
    *numContours = 0;
    if (srcHeight <= 2 || srcWidth <= 1) return;
    if (numbered(M) && maxNumContours > kMaxLabelledContours) maxNumContours = kMaxLabelledContours;

    ptrdiff_t offsets[16];
    for (int d = 0; d < 16; ++d)
        offsets[d] = neighborOffsetX[d & 7] + neighborOffsetY[d & 7] * static_cast<ptrdiff_t>(srcStride);

    Output out{pointBuffer, pointBufferSize, 0};
    uint32_t count = 0;
    int8_t nbd = 2;
    for (uint32_t y = 1; y + 1 < srcHeight; ++y) {
        uint8_t* row = src + size_t{y} * srcStride;
        int8_t prev = 0, lnbd = 0;
        for (uint32_t x = 1; x < srcWidth; ++x) {
            x = skipRun(row, x, srcWidth, prev);
            if (x >= srcWidth) break;
            const int8_t curr = static_cast<int8_t>(row[x]);
            const bool outer = prev == 0 && curr == 1;
            const bool hole = M != Mode::External && curr == 0 && prev > 0;
            if (!outer && !hole) {
                if (numbered(M) ? (curr != 0 && curr != 1) : (M == Mode::External && curr != 0)) lnbd = curr;
                prev = curr;
                continue;
            }
            if (M == Mode::External && lnbd > 0) {
                lnbd = 1;
                prev = curr;
                continue;
            }
            if (hole && numbered(M) && prev != 1) lnbd = prev;
            if (count == maxNumContours) {
                *numContours = count;
                return;
            }
            const uint32_t i = count;
            contourStartPoints[i] = pointBuffer + out.written;
            numContourPoints[i] = 0;
            if constexpr (numbered(M)) holeFlag[i] = hole ? 1 : 0;
            if constexpr (M == Mode::External) {
                hierarchy[i][0] = -1;
                hierarchy[i][1] = i == 0 ? -1 : static_cast<int32_t>(i - 1);
                hierarchy[i][2] = -1;
                hierarchy[i][3] = -1;
                if (i > 0) hierarchy[i - 1][0] = static_cast<int32_t>(i);
            } else if constexpr (M == Mode::Ccomp) {
                nrkUpdateHierarchyCcomp(hierarchy, lnbd, i, hole, holeFlag);
            } else if constexpr (M == Mode::Tree) {
                nrkUpdateHierarchyTree(hierarchy, lnbd, i, hole, holeFlag);
            }
            const uint32_t sx = outer ? x : x - 1;
            uint8_t* S = row + sx;
            if (!followBorder(S, sx, y, outer ? 4 : 0, nbd, offsets, out, numContourPoints[i])) {
                *numContours = count;
                return;
            }
            ++count;
            if (M != Mode::List) lnbd = static_cast<int8_t>(*S);
            if (numbered(M)) nbd = static_cast<int8_t>(static_cast<uint8_t>(nbd) + 1);
            prev = static_cast<int8_t>(row[x]);
        }
    }
    *numContours = count;
}

} // namespace

void nrkPreProcessu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride)
{
    if (!(src && srcWidth && srcHeight && (srcStride >= srcWidth)))
        nrk::internalAssertFailed(kModule, 71, "src && srcWidth && srcHeight && (srcStride >= srcWidth)");
    nrk::contour::prePass<RowC>(src, srcWidth, srcHeight, srcStride);
}

void* nrkFindContoursAllocateC(uint32_t srcStride)
{
    if (srcStride == 0) return nullptr;
    auto* offsets = static_cast<int32_t*>(nrkMemAlign(16 * sizeof(int32_t), 16));
    if (offsets) fillOffsets(offsets, srcStride);
    return offsets;
}

void nrkFindContoursDeleteC(void* contourHandle) { nrkMemAlignFree(contourHandle); }

void nrkFindContoursExternalu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                uint32_t maxNumContours, uint32_t* numContours, uint32_t* numContourPoints,
                                uint32_t** contourStartPoints, uint32_t* pointBuffer, uint32_t pointBufferSize,
                                int32_t (*hierarchy)[4], void* contourHandle)
{
    traceContours<Mode::External>(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, nullptr,
                                  numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                                  contourHandle);
}

void nrkFindContoursListu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t maxNumContours, uint32_t* numContours, uint32_t* numContourPoints,
                            uint32_t** contourStartPoints, uint32_t* pointBuffer, uint32_t pointBufferSize,
                            void* contourHandle)
{
    traceContours<Mode::List>(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, nullptr,
                              numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, nullptr,
                              contourHandle);
}

void nrkFindContoursCcompu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t maxNumContours, uint32_t* numContours, uint32_t* holeFlag,
                             uint32_t* numContourPoints, uint32_t** contourStartPoints, uint32_t* pointBuffer,
                             uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle)
{
    traceContours<Mode::Ccomp>(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
                               numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                               contourHandle);
}

void nrkFindContoursTreeu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t maxNumContours, uint32_t* numContours, uint32_t* holeFlag,
                            uint32_t* numContourPoints, uint32_t** contourStartPoints, uint32_t* pointBuffer,
                            uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle)
{
    traceContours<Mode::Tree>(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
                              numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                              contourHandle);
}
