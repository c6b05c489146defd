// Fixed-point twin of the one-channel contour drawing
// (cpu/norlakSegmentMaskC.cpp): the same edge, line and sorting rules and
// the drawing's first fill rule (points that turn back merged into the
// edge they reverse; spans from the truncated left crossing up to the
// truncated right one, left out), which the drawing keeps for the hole
// colour under outlines, on records whose slopes are mantissa and exponent
// pairs, (m, Q) meaning m / 2^Q, formed as the numerator times the Newton
// reciprocal of the denominator (four steps, processor/norlakBasicOp.h).
// Nothing in the library calls it.
//
// Where it paints other pixels than the exact first rule: the Newton
// reciprocal converges from below (for a power of two by about 2e-8), so a
// slope nearly always comes out a hair smaller in magnitude than its exact
// value. Where the exact position is a whole number, the truncation then
// falls one pixel short of it: on a line, back toward the line's start (a
// line of slope 1 or 1/2 lags one step at each whole position); in a fill,
// where x is taken back from the lower end, an edge running down to the
// left lies one pixel further left on the rows between its ends, while one
// running down to the right is not affected. Where the double slope of the
// drawing's lines rounds below the exact one it is the drawing's line that
// falls short; where no position is whole, both paint the same pixels.
//
// Like the float drawing, pixels are written only inside the image, and
// edges of points beyond 2^31 are carried modulo 2^32.
#pragma once

#include "common/norlakLog.h"

#include <cstdint>

struct INRK_Points {
    int32_t x, y;
};

// During a fill, s is the upper end and s.x the edge's x on the current
// scan line; delta is -1 until the slope is known (a normalised mantissa,
// or 0 for a vertical edge, is never -1).
struct INRK_Edges_Fix {
    INRK_Points s, e;
    int32_t delta;
    int16_t Qdelta;
};

using inrkEdgeCompareFix = int32_t (*)(const INRK_Edges_Fix*, const INRK_Edges_Fix*);

// 1 when a's s.x (s.y) is smaller than b's.
NRK_INTERNAL_API int32_t edgeCompareXFix(const INRK_Edges_Fix* a, const INRK_Edges_Fix* b);
NRK_INTERNAL_API int32_t edgeCompareYFix(const INRK_Edges_Fix* a, const INRK_Edges_Fix* b);
NRK_INTERNAL_API void inrkCopyEdgeFix(INRK_Edges_Fix* dst, const INRK_Edges_Fix* src);
// Exchanges s and e of one record.
NRK_INTERNAL_API void inrkSwapEdgeFix(INRK_Edges_Fix* edge);
// Exchanges two records.
NRK_INTERNAL_API void inrkSwapEdgeValueFix(INRK_Edges_Fix* a, INRK_Edges_Fix* b);
// Lomuto partition of left .. right around the last record; the pivot's place.
NRK_INTERNAL_API int32_t inrkQuicksortPartitionEdgesFix(INRK_Edges_Fix* edges, int32_t left, int32_t right,
                                                        inrkEdgeCompareFix edgeCmp);
NRK_INTERNAL_API void inrkQuicksortEdgesFix(INRK_Edges_Fix* edges, int32_t left, int32_t right,
                                            inrkEdgeCompareFix edgeCmp);

// Edges of nPts >= 1 points (x, y pairs), at most nPts.
NRK_INTERNAL_API uint32_t inrkRetrieveEdgesFix(uint32_t nPts, const uint32_t* pointBuffer, INRK_Edges_Fix* edges);
// Edges of contour curIndex and its descendants (holes filled in hole_color
// as they are met, when holeFlag marks them); at level 0 the contour's
// siblings are not followed. edges holds one record per point of the
// subtree. Contours whose points do not lie in the pointBufferSize values
// of pointBuffer give none.
NRK_INTERNAL_API uint32_t inrkRetrieveAllEdgesFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                                  uint32_t srcStride, int32_t curIndex, uint32_t level,
                                                  uint32_t pointBufferSize, const uint32_t* pointBuffer,
                                                  const uint32_t* holeFlag, const uint32_t* numContourPoints,
                                                  const uint32_t** contourStartPoints, int32_t (*hierarchy)[4],
                                                  INRK_Edges_Fix* edges, uint8_t hole_color);
// Line without its end point (a zero-length line writes sPt); one pixel wide
// whatever the thickness.
NRK_INTERNAL_API void inrkDrawLineFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                      INRK_Points sPt, INRK_Points ePt, int32_t thickness, uint8_t color);
NRK_INTERNAL_API void inrkDrawEgdeBufferFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                            const INRK_Edges_Fix* edgeBuffer, uint32_t nEdges, int32_t thickness,
                                            uint8_t color);
// Even-odd scan-line fill; reorders the records.
NRK_INTERNAL_API void inrkFillEgdeBufferFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                            INRK_Edges_Fix* edgeBuffer, uint32_t nEdges, int32_t thickness,
                                            uint8_t color);
