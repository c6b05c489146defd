// Hough line detector over 32x32 tiles: per-tile votes (through the helper
// pointer houghCPUAccumInArea_, the only kind-dependent kernel), at most
// three peaks per tile, and the merge that chains the peaks of neighbouring
// tiles into image-wide segments fitted by least squares.
//
// Inside the merge points are (y, x) pairs; lineCoords and the output are
// (x, y). Float expressions follow the order the results depend on;
// comparisons said to be taken in double convert the float operand.
//
// Mended faults: the count is written 0 before anything can fail, so a
// refused buffer never leaves a stale count; images wider or taller than
// 32767 (the merge keeps sizes in int16) and strides above INT32_MAX (the
// vote kernel's stride is int32_t) give 0 lines, with a record that tells
// them from an image without lines; a maxLines above
// INT32_MAX is taken as INT32_MAX rather than as a negative limit; a tile
// peak whose line does not cross its tile (no-crossing points (-1, -1))
// adds no points to any fit, and a tile whose matched peaks give no point
// matches nothing; an extension matched by a zero-length segment (distance
// -1) is refused like a distant one.
#include "cpu/norlakHoughLine.h"

#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakScratch.h"

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace nrk::hough;

namespace {

// As a float this is slightly above pi, so seedAngle(32) = kPi / 2 is about 1.57079637 and lies
// just above the double kHalfPi. Angle index 32 therefore takes the >= kHalfPi branches, which
// matches the votes: indices 32 to 63 measure from the upper-right corner.
constexpr float kPi = 3.14159265358979323846f;
constexpr double kHalfPi = 1.5707963267948966;

// One tile peak. lineAngle is an angle index 0..63, lineDist the rounded distance in pixels from
// the corner that goes with that index, and accumAmp its votes. lineData is the used flag: 0 after
// the peak search, 1 once the merge has consumed the peak.
struct LineParams {
    uint16_t lineAngle, lineDist, accumAmp, lineData, lineID;
};

// Filled by position in mergeLineSegments, so the order of the fields matters.
struct MergeInfo {
    int16_t numTilesX, numTilesY, tileW, tileH, numAngles, imageW, imageH, maxLinesInTile;
};

// The active size is smaller than the nominal tile in the last column or row: an image 70 pixels
// wide gives active widths 32, 32 and 6.
struct MergeTileInfo {
    uint16_t activeTileW, activeTileH, tileIdX, tileIdY;
};

// Clockwise from the upper-left corner. The first eight values index the rows of kPatterns in
// extendGlobalLine, so the order must stay in step with that table; EDGE_NONE stops an extension.
enum EdgeType : uint16_t {
    UPPER_LEFT_CORNER = 0,
    UPPER_EDGE,
    UPPER_RIGHT_CORNER,
    RIGHT_EDGE,
    LOWER_RIGHT_CORNER,
    LOWER_EDGE,
    LOWER_LEFT_CORNER,
    LEFT_EDGE,
    EDGE_NONE
};

// Indexes kDx and kDy in extendGlobalLine, again clockwise from the upper left.
enum SearchLoc { DIR_UP_LEFT = 0, DIR_UP, DIR_UP_RIGHT, DIR_RIGHT, DIR_DOWN_RIGHT, DIR_DOWN, DIR_DOWN_LEFT, DIR_LEFT };

enum LineEdgeType { PNT_START = 0, PNT_END = 1 };

// Two points per tile give 512 points, the same cap that linearRegression and meanOf use.
constexpr int kMaxStoredTiles = 256;

// A line under construction. Index 0 and 1 of the small arrays are its two ends, each with its own
// tile and the tile edge it leaves through. The point arrays take over 4 KB, which is why
// instances live in scratch memory and not on the stack.
struct MergeLineParams {
    nrkPoint2D lineCoords[2];
    // lineLength holds accumulated votes, not a length in pixels.
    float lineAngle, lineLength, lineDist;
    float fPointsArrX[2 * kMaxStoredTiles];
    float fPointsArrY[2 * kMaxStoredTiles];
    uint16_t tileIdX[2], tileIdY[2];
    uint16_t edgeType[2];
    uint16_t numTiles;
};

void logAssert(int line, const char* what)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakHoughLineC", line,
                   what);
}

void* scratch(size_t bytes) { return bytes == 0 ? nullptr : nrk::obtainScratch(bytes); }

void release(void* p) { nrk::loadRelaxed(nrkReleaseScratchBuffer_)(p); }

// ---- Peaks ----------------------------------------------------------------------

void addLineIdxToList(uint16_t accumAmp, int32_t iBinIdx, uint32_t* linesIdx)
{
    // Votes in the high half, accumulator index in the low half, so one integer comparison ranks
    // by votes and breaks ties in favour of the higher index. The largest index is 67 * 48 - 1 =
    // 3215, which fits 16 bits.
    const uint32_t key = (static_cast<uint32_t>(accumAmp) << 16) | static_cast<uint32_t>(iBinIdx);
    for (int j = 0; j < kMaxLinesPerTile; ++j) {
        if (key > linesIdx[j]) {
            // Shifting from the tail keeps the list sorted in descending order and drops the
            // weakest entry.
            for (int k = kMaxLinesPerTile - 1; k > j; --k) linesIdx[k] = linesIdx[k - 1];
            linesIdx[j] = key;
            return;
        }
    }
}

// Finds the strongest local maxima of one tile's accumulator and turns their bin indices back into
// angle and distance. Needs the layout the vote kernels write: a one-bin border around each half
// of the angles.
void localMaxSearchInArea(const uint16_t* accum, int32_t numAngles, int32_t numRho, LineParams* detectedLines,
                          uint16_t* numLinesInTile, int64_t threshold, int32_t maxLinesPerTile)
{
    const int32_t len = numRho + 2;
    const int32_t half = numAngles / 2;
    uint32_t keys[kMaxLinesPerTile] = {};
    auto scanRows = [&](int32_t r0, int32_t r1) {
        for (int32_t row = r0; row <= r1; ++row)
            for (int32_t b = 1; b <= numRho; ++b) {
                const int32_t i = row * len + b;
                const uint16_t a = accum[i];
                // Strict against the earlier neighbours and non-strict against the later ones, so
                // two equal adjacent bins give one peak, the first of them. With >= on both sides
                // a plateau would take several of the few slots.
                if (a > threshold && a > accum[i - len] && a > accum[i - 1] && a >= accum[i + len] &&
                    a >= accum[i + 1])
                    addLineIdxToList(a, i, keys);
            }
    };
    // With 64 angles the votes lie in rows 1..32 and 34..65. Rows 0, 33 and 66 stay zero, so the
    // neighbour tests never leave the buffer, and the last angle of the first half is not compared
    // with the first of the second half, whose distances start from another corner.
    scanRows(1, half);
    scanRows(half + 2, numAngles + 1);
    uint16_t count = 0;
    for (int j = 0; j < maxLinesPerTile && j < kMaxLinesPerTile; ++j) {
        // Zero means an empty slot: a scanned bin has an index of at least len + 1, so a real key
        // cannot be 0.
        if (keys[j] == 0) continue;
        const int32_t idx = static_cast<int32_t>(keys[j] & 0xFFFF);
        const int32_t row = idx / len;
        LineParams& p = detectedLines[count];
        // Undoes the row shift of the votes. Index 1638 with len 48 is row 34, column 6: angle 34
        // - 2 = 32 and distance 6 - 1 = 5.
        p.lineAngle = static_cast<uint16_t>(row > half ? row - 2 : row - 1);
        p.lineDist = static_cast<uint16_t>(idx % len - 1);
        p.accumAmp = static_cast<uint16_t>(keys[j] >> 16);
        p.lineData = 0;
        p.lineID = static_cast<uint16_t>(j);
        ++count;
    }
    *numLinesInTile = count;
}

// ---- Merge geometry ---------------------------------------------------------------

float seedAngle(uint16_t index) { return static_cast<float>(index) * kPi * (1.0f / 64); }

void convertDistFromUpLeftToUpRightCorner(float angle, float origLineDist, float* fNewDist,
                                          const MergeTileInfo& tile)
{
    *fNewDist = std::fabs(origLineDist - static_cast<float>(tile.activeTileW) * std::cos(angle));
}

// The inverse step: near angle pi the cosine is -1, so distance 2 becomes |-32 + 2| = 30. The
// absolute value keeps the result comparable with the stored distances, which are not negative.
void convertDistFromUpRightToUpLeftCorner(float angle, float origLineDist, float* fNewDist,
                                          const MergeTileInfo& tile)
{
    *fNewDist = std::fabs(static_cast<float>(tile.activeTileW) * std::cos(angle) + origLineDist);
}

// Returns false (both points (-1, -1)) when the line does not cross the tile.
bool getLineCoordsInTileFromUpperLeft(float th, float r, const MergeTileInfo& tile, float* s, float* e)
{
    // Works from (px, py), the foot of the perpendicular from the upper-left corner. The line is x
    // = r / c - y * t, so for angles below pi/2 it runs from upper right to lower left. s becomes
    // the upper crossing and e the lower one, both as (y, x) local to the tile.
    const float W = tile.activeTileW, H = tile.activeTileH;
    const float t = std::tan(th), c = std::cos(th), sn = std::sin(th);
    const float px = r * c, py = r * sn;
    auto set = [](float* p, float y, float x) {
        p[0] = y;
        p[1] = x;
    };
    if (px >= 0 && px <= W) {
        // A vertical line has t == 0 and must be handled before the divisions by t below.
        if (th == 0) {
            set(s, 0, px);
            set(e, H, px);
        } else if (py >= 0 && py <= H) {
            // x0 is where the line meets the top edge; beyond W it enters through the right edge
            // instead. For th = pi/4, r = 30 and a 32x32 tile, x0 is about 42.4, so the line
            // enters at y = 10.4 on the right edge.
            const float x0 = r / c;
            if (x0 <= W)
                set(s, 0, x0);
            else
                set(s, (x0 - W) / t, W);
            // The lower end is on the bottom edge if x is still non-negative there, otherwise on
            // the left edge at y = r / sn. In the example above x at y = 32 is about 10.4, so it
            // is the bottom edge.
            if ((H - py) * t <= px)
                set(e, H, px + (py - H) * t);
            else
                set(e, r / sn, 0);
        } else if (py > H) {
            // The foot lies below the tile, so the walk starts at the bottom edge and goes up and
            // to the right until it meets the right or the top edge.
            const float xH = (py - H) * t + px;
            set(e, H, xH);
            if (H > (W - xH) / t)
                set(s, H - (W - xH) / t, W);
            else
                set(s, 0, xH + H * t);
        } else {
            set(s, -1, -1);
            set(e, -1, -1);
            return false;
        }
        return true;
    }
    if (py >= 0 && py <= H) {
        if (th == 0) {
            set(s, 0, px);
            set(e, H, px);
            return true;
        }
        if (px > W) {
            // The foot lies to the right of the tile: the line enters at yW on the right edge,
            // then leaves through the bottom or, if it is flat enough, the left edge.
            const float yW = (px - W) / t + py;
            set(s, yW, W);
            if ((H - yW) * t < W)
                set(e, H, (yW - H) * t + W);
            else
                set(e, (W - (H - yW) * t) / t + H, 0);
            return true;
        }
    }
    set(s, -1, -1);
    set(e, -1, -1);
    return false;
}

// Counterpart for angles from pi/2 upwards, with r measured from the upper-right corner. The
// cosine is not positive here, so px is at most W, and with t negative the line runs from upper
// left to lower right.
bool getLineCoordsInTileFromUpperRight(float th, float r, const MergeTileInfo& tile, float* s, float* e)
{
    const float W = tile.activeTileW, H = tile.activeTileH;
    const float t = std::tan(th);
    const float px = W + r * std::cos(th), py = r * std::sin(th);
    // tan is huge near pi/2, so horizontal lines get their ends directly. The tolerance is far
    // below the angle step of about 0.049, so of the 64 seed angles only index 32 qualifies.
    const bool horizontal = std::fabs(static_cast<double>(th) - kHalfPi) < 1e-5;
    auto set = [](float* p, float y, float x) {
        p[0] = y;
        p[1] = x;
    };
    if (px >= 0 && px <= W) {
        if (horizontal) {
            set(s, py, 0);
            set(e, py, W);
        } else if (py >= 0 && py <= H) {
            // Follows the line upwards from the foot: to the top edge if x is still positive
            // there, otherwise to the left edge.
            if (-py * t < px)
                set(s, 0, px + py * t);
            else
                set(s, py + px / t, 0);
            if ((py - H) * t <= W - px)
                set(e, H, (py - H) * t + px);
            else
                set(e, (px - W) / t + py, W);
        } else if (py > H) {
            const float xH = (py - H) * t + px;
            set(e, H, xH);
            if (-xH / t < H)
                set(s, H + xH / t, 0);
            else
                set(s, 0, xH + H * t);
        } else {
            set(s, -1, -1);
            set(e, -1, -1);
            return false;
        }
        return true;
    }
    if (py >= 0 && py <= H) {
        if (horizontal) {
            set(s, py, 0);
            set(e, py, W);
            return true;
        }
        if (px < 0) {
            // The foot lies to the left of the tile. For th = 5pi/6, r = 40 and a 32x32 tile, px
            // is about -2.6 and py is 20, so the line enters the left edge at y0 = 24.6 and leaves
            // through the bottom at x = 4.3.
            const float y0 = px / t + py;
            set(s, y0, 0);
            if (W > (y0 - H) * t)
                set(e, H, (y0 - H) * t);
            else
                set(e, y0 - W / t, W);
            return true;
        }
    }
    set(s, -1, -1);
    set(e, -1, -1);
    return false;
}

// Takes a tile-local (y, x) point that is already on the border and names the edge, with half a
// pixel of tolerance around the corners. In a 32-wide tile x = 31.7 counts as the right side
// because wb is 31.5.
uint16_t classifyEdgeType(const float* yx, const MergeTileInfo& tile)
{
    const double y = yx[0], x = yx[1];
    const double wb = tile.activeTileW - 0.5, hb = tile.activeTileH - 0.5;
    // Between the corners only an exact y == 0 is the upper edge and any other y the lower one.
    // Callers must therefore pass border points whose top coordinate is exactly 0, not an
    // approximation.
    if (x >= 0.5 && x <= wb) return y == 0 ? UPPER_EDGE : LOWER_EDGE;
    if (x < 0.5) return y < 0.5 ? UPPER_LEFT_CORNER : (y <= hb ? LEFT_EDGE : LOWER_LEFT_CORNER);
    if (x > wb) return y < 0.5 ? UPPER_RIGHT_CORNER : (y <= hb ? RIGHT_EDGE : LOWER_RIGHT_CORNER);
    return EDGE_NONE; // NaN
}

// Crossing points of line's (angle, distance) with its tile, in image
// coordinates, ordered so that edgeType[0] <= edgeType[1].
bool computeGlobLineCoords(const MergeInfo& glob, const MergeTileInfo& tile, MergeLineParams& line)
{
    float s[2], e[2];
    const bool crosses = static_cast<double>(line.lineAngle) < kHalfPi
                             ? getLineCoordsInTileFromUpperLeft(line.lineAngle, line.lineDist, tile, s, e)
                             : getLineCoordsInTileFromUpperRight(line.lineAngle, line.lineDist, tile, s, e);
    // Leaves lineCoords and edgeType as they were, so a caller that ignores the result would read
    // the crossings of an earlier peak.
    if (!crosses) return false;
    uint16_t es = classifyEdgeType(s, tile), ee = classifyEdgeType(e, tile);
    const float ox0 = static_cast<float>(line.tileIdX[0] * glob.tileW), oy0 = static_cast<float>(line.tileIdY[0] * glob.tileH);
    const float ox1 = static_cast<float>(line.tileIdX[1] * glob.tileW), oy1 = static_cast<float>(line.tileIdY[1] * glob.tileH);
    nrkPoint2D a{s[1] + ox0, s[0] + oy0}, b{e[1] + ox1, e[0] + oy1};
    // Points and edge types swap together; extendGlobalLine relies on edgeType[i] describing the
    // edge at lineCoords[i].
    if (ee < es) {
        const nrkPoint2D tp = a;
        a = b;
        b = tp;
        const uint16_t te = es;
        es = ee;
        ee = te;
    }
    line.lineCoords[0] = a;
    line.lineCoords[1] = b;
    line.edgeType[0] = es;
    line.edgeType[1] = ee;
    return true;
}

// Least-squares v = slope*u + b over min(n, 512) points, n dividing. False
// (both FLT_MAX) for n == 0 or a zero denominator.
bool linearRegression(const float* v, const float* u, uint16_t n, float* slope, float* b)
{
    float su = 0, sv = 0, suu = 0, suv = 0;
    const int m = n < 512 ? n : 512;
    for (int i = 0; i < m; ++i) {
        su += u[i];
        sv += v[i];
        suu += u[i] * u[i];
        suv += u[i] * v[i];
    }
    const float fn = static_cast<float>(n);
    // Zero when all u are equal: for u = {5, 5} it is 2 * 50 - 10 * 10 = 0.
    const float den = fn * suu - su * su;
    if (n == 0 || den == 0) {
        *slope = *b = FLT_MAX;
        return false;
    }
    *slope = (fn * suv - su * sv) / den;
    *b = (sv - *slope * su) / fn;
    return true;
}

// n must not be 0. The fallback that calls this has at least one tile crossing, hence two points.
float meanOf(const float* p, uint16_t n)
{
    float s = 0;
    const int m = n < 512 ? n : 512;
    for (int i = 0; i < m; ++i) s += p[i];
    return s / static_cast<float>(n);
}

// The ends of v = slope*u + b at u = offU and offU + sizeU, each v outside
// [offV, offV + sizeV] clamped to the nearer bound with its u moved along the
// line (kept when slope == 0); ends are (u, v). False for a failed fit.
bool fitEnds(const float* v, const float* u, uint16_t n, float offU, float sizeU, float offV, float sizeV, float* s,
             float* e)
{
    // Example of the clamp: with slope 2, b 0 and both ranges [0, 32], u = 32 gives v = 64, which
    // is pulled back to v = 32 and u = 16. The end stays on the line and inside the block.
    float slope, b;
    if (!linearRegression(v, u, n, &slope, &b)) return false;
    auto at = [&](float uu, float* p) {
        float vv = slope * uu + b;
        const float lo = offV, hi = offV + sizeV;
        if (vv < lo || vv > hi) {
            vv = vv < lo ? lo : hi;
            if (slope != 0) uu = (vv - b) / slope;
        }
        p[0] = uu;
        p[1] = vv;
    };
    at(offU, s);
    at(offU + sizeU, e);
    return true;
}

// off and size are (y, x); start and end come back as (y, x). A flat line
// (pi/4 < angle < 3pi/4) regresses y on x, a steep one x on y; a failed fit
// gives the segment through the mean of the independent coordinate across
// the block.
void getLineCoordsByLinearRegression(const float* pY, const float* pX, const float* off, const float* size, float angle,
                                     uint16_t n, float* start, float* end)
{
    const double a = angle;
    // Regressing on the coordinate that varies more keeps the slope moderate and the denominator
    // away from zero.
    const bool flat = a > kHalfPi / 2 && a < 3 * kHalfPi / 2;
    const float* pu = flat ? pX : pY;
    const float* pv = flat ? pY : pX;
    const int iu = flat ? 1 : 0, iv = 1 - iu;
    float s[2], e[2]; // (u, v)
    if (!fitEnds(pv, pu, n, off[iu], size[iu], off[iv], size[iv], s, e)) {
        s[0] = e[0] = meanOf(pu, n);
        s[1] = off[iv];
        e[1] = off[iv] + size[iv];
    }
    // iu and iv map (u, v) back to positions in the (y, x) pair, whichever axis was the
    // independent one.
    start[iu] = s[0];
    start[iv] = s[1];
    end[iu] = e[0];
    end[iv] = e[1];
}

// Angle of the line's normal, the same convention as the seed angles, and independent of the order
// of the ends. From (0, 0) to (32, 32) atan(-1) is -pi/4, which becomes 3pi/4. Equal y values
// would divide by zero and give pi/2 directly.
float angleOfEndPoints(const nrkPoint2D* c)
{
    const float xs = c[0].x, ys = c[0].y, xe = c[1].x, ye = c[1].y;
    if (ys == ye) return kPi / 2;
    float a = std::atan((xs - xe) / (ye - ys));
    if (a < 0) a += kPi;
    return a;
}

// -1 for a segment of zero length.
float calcDistOfPointFromLine(const float* yx, const MergeLineParams& l)
{
    // yx is a (y, x) pair while lineCoords is (x, y), hence yx[1] with the y difference.
    const float xs = l.lineCoords[0].x, ys = l.lineCoords[0].y, xe = l.lineCoords[1].x, ye = l.lineCoords[1].y;
    const float dx = xe - xs, dy = ye - ys;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return -1;
    return std::fabs((ys - ye) * yx[1] + (xe - xs) * yx[0] + (ye * xs - ys * xe)) / length;
}

// Squared distance, enough for the comparison it serves. a is (y, x), the other point comes as
// separate x and y.
float calcDistBtwPoints(const float* a, float bX, float bY)
{
    const float dx = a[1] - bX, dy = a[0] - bY;
    return dx * dx + dy * dy;
}

// ---- Merge ------------------------------------------------------------------------

struct Merge {
    // raw and counts belong to the caller. The methods are const but still write the used flags
    // through raw, and every method that reads a tile's peaks depends on those flags.
    MergeInfo glob;
    LineParams* raw;
    const uint16_t* counts;

    void setTile(MergeTileInfo& tile, int tx, int ty) const
    {
        tile.tileIdX = static_cast<uint16_t>(tx);
        tile.tileIdY = static_cast<uint16_t>(ty);
        const int w = glob.imageW - tx * glob.tileW, h = glob.imageH - ty * glob.tileH;
        tile.activeTileW = static_cast<uint16_t>(w < glob.tileW ? w : glob.tileW);
        tile.activeTileH = static_cast<uint16_t>(h < glob.tileH ? h : glob.tileH);
    }

    // Collects a tile's unused peaks that fit the line in merged and fits one segment through
    // their crossings. With recompute false it compares against merged.lineDist in the seed's own
    // tile and P is not read; with recompute true P, an image (y, x) point, stands for the line's
    // open end and the tile is a neighbour.
    bool searchSimilarLinesInTile(const MergeTileInfo& tile, const MergeLineParams& merged, MergeLineParams& matched,
                                  uint16_t* ids, const float* P, bool recompute) const
    {
        // 0xFFFF marks an empty slot. Set before the early returns so that markUsed can take ids
        // even after a failed search.
        ids[0] = ids[1] = ids[2] = 0xFFFF;
        matched.tileIdX[0] = matched.tileIdX[1] = tile.tileIdX;
        matched.tileIdY[0] = matched.tileIdY[1] = tile.tileIdY;
        const size_t t = static_cast<size_t>(tile.tileIdY) * static_cast<size_t>(glob.numTilesX) + tile.tileIdX;
        const int count = counts[t];
        if (count == 0) return false;
        const float th = merged.lineAngle, rho = merged.lineDist;
        const float W = tile.activeTileW;
        float ptsX[6], ptsY[6];
        uint16_t nPts = 0;
        int nm = 0;
        float votes = 0;
        for (int j = 0; j < count && nm < kMaxLinesPerTile; ++j) {
            const LineParams& rec = raw[3 * t + static_cast<size_t>(j)];
            if (rec.lineData) continue;
            const float thr = seedAngle(rec.lineAngle);
            const float rr = rec.lineDist;
            const double da = std::fabs(th - thr);
            // The limits are 3 and 61 steps of pi/64. The second one catches the wrap at pi:
            // indices 1 and 63 are 62 steps apart, yet both describe a nearly vertical line.
            if (!(da < 0.14726215563702155 || da > 2.9943304979527716)) continue;
            bool match;
            if (!recompute) {
                float d = rr;
                // Distances from different corners cannot be compared, so when the two angles lie
                // on either side of pi/2 the peak's distance is moved to the seed's corner first.
                if (static_cast<double>(th) < kHalfPi && static_cast<double>(thr) >= kHalfPi)
                    convertDistFromUpRightToUpLeftCorner(thr, rr, &d, tile);
                else if (static_cast<double>(thr) < kHalfPi && static_cast<double>(th) >= kHalfPi)
                    convertDistFromUpLeftToUpRightCorner(thr, rr, &d, tile);
                match = std::fabs(rho - d) < 4;
            } else {
                // Distances of the seed's tile mean nothing here. The code places P in the new
                // tile's local coordinates and computes the distance that a line of angle th
                // through P would have there, then moves it to the corner of the peak's angle if
                // needed.
                const float x = P[1] - static_cast<float>(tile.tileIdX * glob.tileW);
                const float y = P[0] - static_cast<float>(tile.tileIdY * glob.tileH);
                float d;
                if (static_cast<double>(th) < kHalfPi) {
                    d = x * std::cos(th) + y * std::sin(th);
                    if (static_cast<double>(thr) >= kHalfPi) convertDistFromUpLeftToUpRightCorner(th, d, &d, tile);
                } else {
                    d = (x - W) * std::cos(th) + y * std::sin(th);
                    if (static_cast<double>(thr) < kHalfPi) convertDistFromUpRightToUpLeftCorner(th, d, &d, tile);
                }
                match = std::fabs(d - rr) < 4;
            }
            if (!match) continue;
            // Recorded before the crossing test, so a matching peak without crossing points still
            // counts in the mean votes and is used up along with the others.
            ids[nm++] = static_cast<uint16_t>(j);
            matched.lineAngle = thr;
            matched.lineDist = rr;
            matched.lineLength = rec.accumAmp;
            if (computeGlobLineCoords(glob, tile, matched)) {
                // At most three matches with two points each, which is exactly the size of ptsX
                // and ptsY.
                ptsX[nPts] = matched.lineCoords[0].x;
                ptsX[nPts + 1] = matched.lineCoords[1].x;
                ptsY[nPts] = matched.lineCoords[0].y;
                ptsY[nPts + 1] = matched.lineCoords[1].y;
                nPts = static_cast<uint16_t>(nPts + 2);
            }
            votes += rec.accumAmp;
        }
        if (nm == 0 || nPts == 0) return false;
        const float off[2] = {static_cast<float>(tile.tileIdY * glob.tileH), static_cast<float>(tile.tileIdX * glob.tileW)};
        const float size[2] = {static_cast<float>(tile.activeTileH), static_cast<float>(tile.activeTileW)};
        float s[2], e[2];
        // th, the angle of the line being built, decides which axis is independent, so the choice
        // does not depend on which peak matched last.
        getLineCoordsByLinearRegression(ptsY, ptsX, off, size, th, nPts, s, e);
        matched.lineCoords[0] = nrkPoint2D{s[1], s[0]};
        matched.lineCoords[1] = nrkPoint2D{e[1], e[0]};
        // Replaces the quantized peak angle by the one of the fitted segment.
        matched.lineAngle = angleOfEndPoints(matched.lineCoords);
        matched.lineLength = votes / static_cast<float>(nm);
        // classifyEdgeType needs tile-local points, while the fit works in image coordinates.
        const float ls[2] = {s[0] - off[0], s[1] - off[1]}, le[2] = {e[0] - off[0], e[1] - off[1]};
        matched.edgeType[0] = classifyEdgeType(ls, tile);
        matched.edgeType[1] = classifyEdgeType(le, tile);
        return true;
    }

    void markUsed(const MergeTileInfo& tile, const uint16_t* ids) const
    {
        const size_t t = static_cast<size_t>(tile.tileIdY) * static_cast<size_t>(glob.numTilesX) + tile.tileIdX;
        for (int k = 0; k < glob.maxLinesInTile && k < kMaxLinesPerTile; ++k)
            if (ids[k] != 0xFFFF) raw[3 * t + ids[k]].lineData = 1;
    }

    // Tries to grow one end of merged by one tile and returns true if it did. Each success
    // consumes at least one unused peak, so the caller's loop ends.
    bool extendGlobalLine(MergeTileInfo& tile, MergeLineParams& merged, MergeLineParams& matched, int side) const
    {
        // For each edge the first choice is the tile straight across it, followed by two
        // neighbours, because rounding may place the crossing just beside a corner.
        static const SearchLoc kPatterns[8][3] = {
            {DIR_UP_LEFT, DIR_LEFT, DIR_UP},         {DIR_UP, DIR_UP_LEFT, DIR_UP_RIGHT},
            {DIR_UP_RIGHT, DIR_RIGHT, DIR_UP},       {DIR_RIGHT, DIR_UP_RIGHT, DIR_DOWN_RIGHT},
            {DIR_DOWN_RIGHT, DIR_RIGHT, DIR_DOWN},   {DIR_DOWN, DIR_DOWN_RIGHT, DIR_DOWN_LEFT},
            {DIR_DOWN_LEFT, DIR_LEFT, DIR_DOWN},     {DIR_LEFT, DIR_UP_LEFT, DIR_DOWN_LEFT},
        };
        static const int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
        static const int kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
        const uint16_t edge = merged.edgeType[side];
        if (edge >= 8) return false;
        for (const SearchLoc dir : kPatterns[edge]) {
            // True for lines leaning from upper right to lower left, whatever their slope. Such a
            // line cannot continue to the upper left or lower right, and the opposite lean cannot
            // continue to the other two diagonals.
            const bool steep = static_cast<double>(merged.lineAngle) < kHalfPi;
            if ((dir == DIR_UP_RIGHT || dir == DIR_DOWN_LEFT) && !steep) continue;
            if ((dir == DIR_UP_LEFT || dir == DIR_DOWN_RIGHT) && steep) continue;
            const int tx = merged.tileIdX[side] + kDx[dir], ty = merged.tileIdY[side] + kDy[dir];
            if (tx < 0 || ty < 0 || tx >= glob.numTilesX || ty >= glob.numTilesY) continue;
            // Overwrites the caller's tile even if the search then fails; mergeLineSegments sets
            // it again before each seed.
            setTile(tile, tx, ty);
            const float P[2] = {merged.lineCoords[side].y, merged.lineCoords[side].x};
            uint16_t ids[3];
            if (!searchSimilarLinesInTile(tile, merged, matched, ids, P, true)) continue;
            const float dist = calcDistOfPointFromLine(P, matched);
            // The peaks matched on quantized values; this checks that the fitted segment itself
            // passes within 4 pixels of the open end. Written as a negation so that NaN is refused
            // too.
            if (!(dist >= 0 && dist < 4)) continue;
            merged.lineLength += matched.lineLength;
            merged.tileIdX[side] = static_cast<uint16_t>(tx);
            merged.tileIdY[side] = static_cast<uint16_t>(ty);
            const bool startNearer = calcDistBtwPoints(P, matched.lineCoords[0].x, matched.lineCoords[0].y) <
                                     calcDistBtwPoints(P, matched.lineCoords[1].x, matched.lineCoords[1].y);
            // The end nearer to P is the joint, so the other one becomes the new open end, with
            // its edge selecting the next search directions.
            const int far = startNearer ? 1 : 0;
            merged.lineCoords[side] = matched.lineCoords[far];
            merged.edgeType[side] = matched.edgeType[far];
            // Taken over the whole chain, so the direction used for the next tile gets steadier as
            // the line grows.
            merged.lineAngle = angleOfEndPoints(merged.lineCoords);
            // Past 256 tiles the line keeps growing but its later points no longer enter the final
            // fit.
            if (merged.numTiles < kMaxStoredTiles) {
                const size_t k = 2 * static_cast<size_t>(merged.numTiles);
                merged.fPointsArrX[k] = matched.lineCoords[0].x;
                merged.fPointsArrX[k + 1] = matched.lineCoords[1].x;
                merged.fPointsArrY[k] = matched.lineCoords[0].y;
                merged.fPointsArrY[k + 1] = matched.lineCoords[1].y;
                ++merged.numTiles;
            }
            // Without this the next step could take the same peaks again, and they would later
            // seed a duplicate line.
            markUsed(tile, ids);
            return true;
        }
        return false;
    }

    // 1 built, 0 nothing to build (the seed is marked used), -1 no scratch.
    int buildLineFromSegments(MergeTileInfo& tile, uint16_t id, MergeLineParams& merged) const
    {
        MergeLineParams* matched = static_cast<MergeLineParams*>(scratch(sizeof(MergeLineParams)));
        if (!matched) {
            logAssert(351, "strMatchedLineParams");
            return -1;
        }
        const size_t t = static_cast<size_t>(tile.tileIdY) * static_cast<size_t>(glob.numTilesX) + tile.tileIdX;
        LineParams& seed = raw[3 * t + id];
        // Only these seed fields are needed for the first search; the fitted values replace them
        // once it succeeds.
        merged.lineAngle = seedAngle(seed.lineAngle);
        merged.lineDist = seed.lineDist;
        merged.lineLength = seed.accumAmp;
        merged.tileIdX[0] = merged.tileIdX[1] = tile.tileIdX;
        merged.tileIdY[0] = merged.tileIdY[1] = tile.tileIdY;
        uint16_t ids[3];
        // The seed is still unused and equals itself in angle and distance, so it is always among
        // the matches. The search fails only when none of the matching peaks crosses the tile.
        if (!searchSimilarLinesInTile(tile, merged, *matched, ids, nullptr, false)) {
            seed.lineData = 1;
            markUsed(tile, ids);
            release(matched);
            return 0;
        }
        merged.lineCoords[0] = matched->lineCoords[0];
        merged.lineCoords[1] = matched->lineCoords[1];
        merged.lineAngle = matched->lineAngle;
        merged.lineDist = matched->lineDist;
        merged.lineLength = matched->lineLength;
        merged.edgeType[0] = matched->edgeType[0];
        merged.edgeType[1] = matched->edgeType[1];
        // Resets the point store, since merged is reused from seed to seed.
        merged.numTiles = 1;
        merged.fPointsArrX[0] = merged.lineCoords[0].x;
        merged.fPointsArrX[1] = merged.lineCoords[1].x;
        merged.fPointsArrY[0] = merged.lineCoords[0].y;
        merged.fPointsArrY[1] = merged.lineCoords[1].y;
        markUsed(tile, ids);
        // The start side grows first, and the angle it leaves behind guides the growth of the end
        // side.
        while (extendGlobalLine(tile, merged, *matched, PNT_START)) {
        }
        while (extendGlobalLine(tile, merged, *matched, PNT_END)) {
        }
        // Block of tiles spanned by the two end tiles. The ends may lie in either order, hence the
        // minimum and maximum.
        const int minY = merged.tileIdY[0] < merged.tileIdY[1] ? merged.tileIdY[0] : merged.tileIdY[1];
        const int maxY = merged.tileIdY[0] < merged.tileIdY[1] ? merged.tileIdY[1] : merged.tileIdY[0];
        const int minX = merged.tileIdX[0] < merged.tileIdX[1] ? merged.tileIdX[0] : merged.tileIdX[1];
        const int maxX = merged.tileIdX[0] < merged.tileIdX[1] ? merged.tileIdX[1] : merged.tileIdX[0];
        // Clips the block to the image: with a width of 70 and end tile column 2, right is min(96,
        // 70) = 70.
        const int bottom = glob.tileH * (maxY + 1) < glob.imageH ? glob.tileH * (maxY + 1) : glob.imageH;
        const int right = glob.tileW * (maxX + 1) < glob.imageW ? glob.tileW * (maxX + 1) : glob.imageW;
        const float off[2] = {static_cast<float>(glob.tileH * minY), static_cast<float>(glob.tileW * minX)};
        const float size[2] = {static_cast<float>(bottom - glob.tileH * minY), static_cast<float>(right - glob.tileW * minX)};
        float s[2], e[2];
        // Refits over the points of all stored tiles, so the result spans the whole block instead
        // of joining the ends found on the way.
        getLineCoordsByLinearRegression(merged.fPointsArrY, merged.fPointsArrX, off, size, merged.lineAngle,
                                        static_cast<uint16_t>(2 * merged.numTiles), s, e);
        merged.lineCoords[0] = nrkPoint2D{s[1], s[0]};
        merged.lineCoords[1] = nrkPoint2D{e[1], e[0]};
        merged.lineAngle = angleOfEndPoints(merged.lineCoords);
        release(matched);
        return 1;
    }
};

// Takes each unused peak in row-major tile order, strongest first within a tile, as the seed of a
// line. *pNumLines must be 0 on entry, since it is also the write position in out.
void mergeLineSegments(int16_t numTilesX, int16_t numTilesY, uint32_t imWidth, uint32_t imHeight, LineParams* raw,
                       const uint16_t* counts, nrkLine* out, uint32_t* pNumLines, int32_t maxLines)
{
    MergeLineParams* merged = static_cast<MergeLineParams*>(scratch(sizeof(MergeLineParams)));
    if (!merged) {
        logAssert(278, "strMergeLineParams");
        return;
    }
    // The narrowing to int16_t holds because the caller limits both sizes to 32767, which also
    // keeps the tile counts at 1024 or below.
    Merge m{{numTilesX, numTilesY, kTile, kTile, kNumAngles, static_cast<int16_t>(imWidth),
             static_cast<int16_t>(imHeight), kMaxLinesPerTile},
            raw, counts};
    MergeTileInfo tile{};
    for (int ty = 0; ty < numTilesY; ++ty)
        for (int tx = 0; tx < numTilesX; ++tx) {
            const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(numTilesX) + static_cast<size_t>(tx);
            for (int j = 0; j < counts[t]; ++j) {
                // Peaks absorbed by an earlier line do not start a new one.
                if (raw[3 * t + static_cast<size_t>(j)].lineData) continue;
                m.setTile(tile, tx, ty);
                const int built = m.buildLineFromSegments(tile, static_cast<uint16_t>(j), *merged);
                if (built < 0) {
                    // Lines already written to out stay counted.
                    release(merged);
                    return;
                }
                if (built && static_cast<int64_t>(*pNumLines) < maxLines) {
                    out[*pNumLines] = nrkLine{merged->lineCoords[0], merged->lineCoords[1]};
                    ++*pNumLines;
                }
            }
        }
    release(merged);
}

} // namespace

// Portable vote kernel. It only increments, so the caller must clear accum first. A bin gets at
// most one vote per pixel and angle, so a 32x32 tile cannot exceed 1024 and uint16_t suffices.
void houghCPUAccumInAreaC(const uint8_t* pImage, int32_t imStep, uint16_t* accum, int32_t offsetX, int32_t offsetY,
                          int32_t sizeX, int32_t sizeY, int32_t numAngles, int32_t numRho, float32_t* tabCos,
                          float32_t* tabSin)
{
    if (sizeX <= 0 || sizeY <= 0) return;
    for (int32_t y = 0; y < sizeY; ++y) {
        // The row offset is computed in ptrdiff_t because offsetY * imStep can exceed 32 bits. y
        // itself stays local to the tile, as the distances are.
        const uint8_t* row = pImage + static_cast<ptrdiff_t>(offsetY + y) * imStep + offsetX;
        votePixelsScalar(row, 0, sizeX, y, accum, sizeX, numAngles, numRho, tabCos, tabSin);
    }
}

// Runs in two passes: votes and peak search for every tile, then one merge over all peaks. The
// merge needs the neighbours' peaks, so it cannot start before the last tile is done.
void nrkHoughLineu8C(const uint8_t* srcImage, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     float32_t threshold, uint32_t maxLines, uint32_t* pNumLines, nrkLine* pLines)
{
    *pNumLines = 0;
    // The vote kernel takes the stride as int32_t.
    if (srcWidth == 0 || srcHeight == 0) return;
    if (srcWidth > 32767 || srcHeight > 32767 || srcStride > INT32_MAX) {
        logAssert(__LINE__, "srcWidth <= 32767 && srcHeight <= 32767 && srcStride <= INT32_MAX");
        return;
    }
    // 0.03125 is exactly 1/32, so a width of 70 gives 2.1875 and thus 3 tiles, while 64 gives
    // exactly 2.
    const uint32_t numTilesX = static_cast<uint32_t>(std::ceil(srcWidth * 0.03125));
    const uint32_t numTilesY = static_cast<uint32_t>(std::ceil(srcHeight * 0.03125));
    const size_t numTiles = size_t{numTilesX} * numTilesY;
    // Each request is made only if the previous one succeeded, so testing tabCos alone covers all
    // five.
    uint16_t* accum = static_cast<uint16_t*>(scratch(kAccumRows * kAccumRowLen * sizeof(uint16_t)));
    uint16_t* counts = accum ? static_cast<uint16_t*>(scratch(numTiles * 2)) : nullptr;
    LineParams* params = counts ? static_cast<LineParams*>(scratch(numTiles * 3 * sizeof(LineParams))) : nullptr;
    float* tabSin = params ? static_cast<float*>(scratch(kNumAngles * sizeof(float))) : nullptr;
    float* tabCos = tabSin ? static_cast<float*>(scratch(kNumAngles * sizeof(float))) : nullptr;
    if (!tabCos) {
        release(tabSin);
        release(params);
        release(counts);
        release(accum);
        nrk::logMessage(nrk::kLogError, nrk::kTagLib, "NULL storage pointer\n");
        return;
    }
    const float step = kPi / 64;
    tabSin[0] = 0;
    tabCos[0] = 1;
    float a = 0;
    for (int j = 1; j < kNumAngles; ++j) {
        // The table angle is accumulated step by step, so its rounding differs slightly from
        // seedAngle, which multiplies the index.
        a += step;
        sincosf(a, &tabSin[j], &tabCos[j]);
    }
    // The peak test is strict: a threshold of 2 gives 2 * 8 + 8 = 24, so a peak needs at least 25
    // votes. Adding in int64_t keeps the + 8 from overflowing at the top of the int32_t range.
    const int64_t iThreshold = int64_t{nrk::cvtF32ToS32(threshold * 8)} + 8;
    // Read once, so all tiles of an image go through the same kernel.
    const pfnHoughCPUAccumInArea vote = NRK_HELPER_CALL(houghCPUAccumInArea_);
    for (uint32_t ty = 0; ty < numTilesY; ++ty)
        for (uint32_t tx = 0; tx < numTilesX; ++tx) {
            const uint32_t offX = kTile * tx, offY = kTile * ty;
            const uint32_t w = (srcWidth < offX + kTile ? srcWidth : offX + kTile) - offX;
            const uint32_t h = (srcHeight < offY + kTile ? srcHeight : offY + kTile) - offY;
            // Clears the border rows and columns as well; the peak search relies on them being
            // zero.
            std::memset(accum, 0, kAccumRows * kAccumRowLen * sizeof(uint16_t));
            vote(srcImage, static_cast<int32_t>(srcStride), accum, static_cast<int32_t>(offX),
                 static_cast<int32_t>(offY), static_cast<int32_t>(w), static_cast<int32_t>(h), kNumAngles, kNumRho,
                 tabCos, tabSin);
            const size_t t = size_t{ty} * numTilesX + tx;
            // The three record slots of tile t start at 3 * t, the same indexing the merge uses;
            // slots beyond counts[t] are left unwritten and must not be read.
            localMaxSearchInArea(accum, kNumAngles, kNumRho, params + 3 * t, counts + t, iThreshold, kMaxLinesPerTile);
        }
    mergeLineSegments(static_cast<int16_t>(numTilesX), static_cast<int16_t>(numTilesY), srcWidth, srcHeight, params,
                      counts, pLines, pNumLines, maxLines > INT32_MAX ? INT32_MAX : static_cast<int32_t>(maxLines));
    release(params);
    release(tabSin);
    release(tabCos);
    release(counts);
    release(accum);
}
