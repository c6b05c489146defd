// Hand-written shapes of the contour, descriptor-statistics and line-segment
// entries: handles made and freed around the call, contour sets whose
// arrays point into a point buffer, index lists that address the rows of a
// source, and pyramid levels that carry their own pixels.
//
// Contour tracing: the handle is made by nrkFindContoursAllocate inside the
// call (for the tracer's stride, now and then for another one or not at
// all) and freed after it, so every run leaves nothing behind. The output
// arrays hold maxNumContours rows each, the point buffer pointBufferSize
// values: what the caller must provide.
//
// Contour drawing: the caller owns a set of K contours (K drawn apart from
// nContours, which the drawing does not use as a bound; at least contour 0
// when nContours is not 0). A consistent set
// splits the point buffer among its contours (at least one point each) and
// links them as a forest rooted at contour 0; an inconsistent one draws its
// links, counts and start pointers at random, with link values that name
// rows of the set or lie where the drawing rejects them (negative, or at or
// beyond pointBufferSize / 2, the most contours a set can hold). A link
// inside that bound but beyond the caller's K rows would break the caller's
// side of the contract, which the drawing cannot see: it is not drawn.
//
// Descriptor statistics: vind indexes rows of src; src is given as many
// rows as the largest index the call reads needs, so the indices stay below
// the caller's row count (their contract).
//
// Line segments: level 0 (and level 1 when pyrLevel > 1) are guarded blocks
// of their own, with packed, padded, zero or short strides, now and then
// without pixels; the index buffer holds maxLineNum x (width + height) of
// level 0 entries, the segment array the maxLineNum - 1 segments kept.
#include "fuzzEngine.h"

#include "common/norlakMem.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace nrkfuzz {
namespace {

// The contour arrays a shape lays out; larger sets are not run.
constexpr Z kMaxSet = 4096;
// Library scratch one line-segment call may take in a run.
constexpr Z kMaxLibraryBytes = Z(4) << 20;

template <class T>
T* block(Run& run, const char* name, bool source, Z count, bool floating = false)
{
    const Z bytes = count < 0 ? Z(0) : count * Z(sizeof(T));
    return static_cast<T*>(run.area(name, source, 1, bytes, bytes, alignof(T), floating));
}

// Elements of a block as laid out (0 for null); the block's initial bytes
// are the fuzzer's draws.
template <class T>
size_t elements(const Run& run, const T* p)
{
    return run.sizeOf(p) / sizeof(T);
}

template <class T>
T read(const T* p, size_t i)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(p) + i * sizeof(T), sizeof v);
    return v;
}

template <class T>
void write(Run& run, T* p, size_t i, T v)
{
    run.store(reinterpret_cast<uint8_t*>(p) + i * sizeof(T), &v, sizeof v);
}

// ---- Contour handles ---------------------------------------------------------------------

Outcome deleteHandle(Run& run)
{
    const uint32_t srcStride = run.integer<uint32_t>("handle srcStride");
    const bool none = run.integer<uint8_t>("null handle") % 8 == 7;
    return run.call([&] {
        void* handle = none ? nullptr : nrkFindContoursAllocate(srcStride);
        // Under the probe the member is a fake that frees nothing: the
        // handle is freed here then.
        const int was = g_fakeSlot;
        g_fakeSlot = -2;
        nrkFindContoursDelete(handle);
        if (g_fakeSlot >= 0) {
            nrkMemAlignFree(handle);
        } else {
            g_fakeSlot = was;
        }
    });
}

// ---- Contour tracing -------------------------------------------------------------------------

enum class Trace { External, List, Ccomp, Tree };

template <Trace M>
Outcome findContours(Run& run)
{
    constexpr bool holes = M == Trace::Ccomp || M == Trace::Tree;
    constexpr bool linked = M != Trace::List;
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    // Counts mostly among a few (around the 126 contours a hierarchy can
    // label), now and then any, so that most calls are run.
    const uint32_t maxNumContours = run.likely<uint32_t>("maxNumContours", {0, 1, 2, 5, 16, 126, 127, 300});
    const uint32_t pointBufferSize = run.likely<uint32_t>("pointBufferSize", {0, 1, 2, 3, 8, 33, 256, 4096});
    // 0-4: a handle for the tracer's stride; 5: for srcWidth; 6: for
    // another stride; 7: none.
    const uint32_t handlePick = run.integer<uint32_t>("handle") % 8;
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", srcWidth, 1);
    const uint32_t stride = srcStride ? srcStride : srcWidth;
    auto* src = static_cast<uint8_t*>(run.area("src", false, srcHeight, srcWidth, stride, 1, false));
    auto* numContours = block<uint32_t>(run, "numContours", false, 1);
    const Z rows = maxNumContours;
    uint32_t* holeFlag = holes ? block<uint32_t>(run, "holeFlag", false, rows) : nullptr;
    auto* numContourPoints = block<uint32_t>(run, "numContourPoints", false, rows);
    auto* contourStartPoints = block<uint32_t*>(run, "contourStartPoints", false, rows);
    auto* pointBuffer = block<uint32_t>(run, "pointBuffer", false, pointBufferSize);
    auto* hierarchy = linked ? reinterpret_cast<int32_t(*)[4]>(block<int32_t>(run, "hierarchy", false, rows * 4))
                             : nullptr;
    const uint32_t handleStride = handlePick < 5 ? stride : handlePick == 5 ? srcWidth : stride + 1;
    return run.call([&] {
        void* handle = handlePick == 7 ? nullptr : nrkFindContoursAllocate(handleStride);
        if constexpr (M == Trace::External)
            nrkFindContoursExternalu8(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours,
                                      numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                                      handle);
        else if constexpr (M == Trace::List)
            nrkFindContoursListu8(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, numContourPoints,
                                  contourStartPoints, pointBuffer, pointBufferSize, handle);
        else if constexpr (M == Trace::Ccomp)
            nrkFindContoursCcompu8(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
                                   numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                                   handle);
        else
            nrkFindContoursTreeu8(src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
                                  numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy,
                                  handle);
        if (handle) nrkFindContoursDelete(handle);
    });
}

// ---- Contour drawing -------------------------------------------------------------------------

enum class Paint { Gray, Interleaved, Planar };

struct Set {
    uint32_t* holeFlag = nullptr;
    uint32_t* numContourPoints = nullptr;
    const uint32_t** contourStartPoints = nullptr;
    uint32_t* pointBuffer = nullptr;
    int32_t (*hierarchy)[4] = nullptr;
};

// A link of an inconsistent set: a row of the set, none, or a value the
// drawing rejects.
int32_t strayLink(uint32_t r, size_t k, uint32_t limit)
{
    switch (r % 8) {
    case 0: return -1;
    case 1: return -2 - static_cast<int32_t>(r >> 8 & 0xFFFF);
    case 2: return static_cast<int32_t>(std::min<int64_t>(int64_t{limit} + (r >> 8 & 7), INT32_MAX));
    case 3: return INT32_MIN;
    default: return k ? static_cast<int32_t>((r >> 8) % k) : -1;
    }
}

// Fills the set laid out in its blocks: points mostly inside the image (one
// pixel beyond now and then), contours consistent or not as `layout` says.
void layOut(Run& run, const Set& s, size_t k, uint32_t pointBufferSize, uint32_t w, uint32_t h, uint32_t layout)
{
    const size_t values = elements(run, s.pointBuffer);
    for (size_t i = 0; i < values; ++i) {
        const uint32_t r = read(s.pointBuffer, i);
        if (r % 16 == 15) continue;  // a coordinate far outside
        write(run, s.pointBuffer, i, static_cast<uint32_t>((r >> 4) % (uint64_t{i % 2 ? h : w} + 2)));
    }
    const uintptr_t base = reinterpret_cast<uintptr_t>(s.pointBuffer);
    const auto pointerAt = [base](int64_t value) {
        return reinterpret_cast<const uint32_t*>(base + static_cast<uintptr_t>(value * 4));
    };
    const size_t counts = elements(run, s.numContourPoints), starts = elements(run, s.contourStartPoints);
    const size_t flags = elements(run, s.holeFlag), links = elements(run, s.hierarchy);
    const uint32_t limit = pointBufferSize / 2;
    if (layout % 4 == 3) {
        // Inconsistent: counts, starts and links at random.
        for (size_t i = 0; i < counts; ++i) {
            const uint32_t r = read(s.numContourPoints, i);
            write(run, s.numContourPoints, i, r % 4 == 3 ? r : (r >> 2) % (limit + 2));
        }
        for (size_t i = 0; i < starts; ++i) {
            const uint32_t r = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(read(s.contourStartPoints, i)));
            const int64_t at = r % 8 == 0 ? -2 : r % 8 == 1 ? int64_t{pointBufferSize} : (r >> 3) % (values + 1);
            write(run, s.contourStartPoints, i, r % 16 == 15 ? nullptr : pointerAt(at));
        }
        for (size_t i = 0; i < flags; ++i) write(run, s.holeFlag, i, read(s.holeFlag, i) % 3);
        for (size_t i = 0; i < links; ++i)
            for (int c = 0; c < 4; ++c) {
                const auto* row = reinterpret_cast<const uint32_t*>(s.hierarchy[i]);
                write(run, reinterpret_cast<int32_t*>(s.hierarchy[i]), static_cast<size_t>(c),
                      strayLink(read(row, static_cast<size_t>(c)), k, limit));
            }
        return;
    }
    // Consistent: contour i takes the next 1.. points of the buffer, while
    // they last (a contour without points has no start); a forest rooted at
    // contour 0, each contour under an earlier one or on the top level.
    std::vector<int32_t> parent(k, -1);
    size_t used = 0;
    for (size_t i = 0; i < k; ++i) {
        const uint32_t r = i < counts ? read(s.numContourPoints, i) : 0;
        const size_t room = values / 2 - used / 2;
        const uint32_t n = room == 0 ? 0 : 1 + static_cast<uint32_t>(r % std::min<size_t>(room, 12 + (r >> 28)));
        if (i < counts) write(run, s.numContourPoints, i, n);
        if (i < starts) write(run, s.contourStartPoints, i, n ? pointerAt(static_cast<int64_t>(used)) : nullptr);
        // A closed outline now and then: the last point next to the first.
        if (n > 2 && r % 2) {
            write(run, s.pointBuffer, used + 2 * (n - 1), read(s.pointBuffer, used));
            write(run, s.pointBuffer, used + 2 * (n - 1) + 1, read(s.pointBuffer, used + 1));
        }
        used += 2 * size_t{n};
        if (i > 0 && (r >> 8) % 3 != 0) parent[i] = static_cast<int32_t>((r >> 10) % i);
        if (i < flags) write(run, s.holeFlag, i, parent[i] >= 0 && (r >> 12) % 2 ? 1u : 0u);
    }
    if (!links) return;
    std::vector<int32_t> last(k, -1), lastChild(k, -1);
    int32_t lastTop = -1;
    for (size_t i = 0; i < k; ++i) {
        int32_t row[4] = {-1, -1, -1, parent[i]};
        int32_t& previous = parent[i] < 0 ? lastTop : lastChild[static_cast<size_t>(parent[i])];
        row[1] = previous;
        if (previous >= 0) {
            write(run, reinterpret_cast<int32_t*>(s.hierarchy[previous]), 0, static_cast<int32_t>(i));
        } else if (parent[i] >= 0) {
            write(run, reinterpret_cast<int32_t*>(s.hierarchy[parent[i]]), 2, static_cast<int32_t>(i));
        }
        previous = static_cast<int32_t>(i);
        run.store(s.hierarchy[i], row, sizeof row);
    }
}

// What the drawing does with a set, counted in parts, each weighed by what
// it costs. The weights were fitted to the processor time of the calls the
// replay's sweep runs (90,000 inputs of the three forms, consistent and
// inconsistent sets, fills and outlines, native build with ASan and UBSan):
// over the 708 calls of 200,000 units and more a unit took 3.6 ns at the
// median, 1.7 to 6.4 ns for 80 % of them, 0.5 to 9.0 ns for 98 %, 17 ns at
// most.
enum Part : size_t {
    kVisits,  // a contour visited by one walk of a subtree
    kTops,    // a top-level contour reached along the chain by one pass
    kBlocks,  // a scratch block obtained and released
    kEdges,   // an edge collected, oriented, activated and retired
    kSorted,  // an edge's share of the sort by upper end (n log n)
    kRows,    // an edge active on a line of a fill
    kLines,   // a line a fill scans
    kPixels,  // 64 bytes of a line a fill may paint
    kSteps,   // a step of an outline's line
    kColours, // a step of an outline's line in a three-channel image
    kDots,    // a hole's point an outline draws
    kParts
};
using Parts = std::array<Z, kParts>;
constexpr Parts kWeight = {3, 2, 85, 20, 1, 5, 1, 3, 1, 3, 4};

// The lines from yMin to yEnd, none where yEnd lies above yMin.
Z linesBetween(int64_t yMin, int64_t yEnd) { return yEnd >= yMin ? Z(yEnd - yMin + 1) : Z(0); }

Z weighed(const Parts& p)
{
    Z work = 0;
    for (size_t i = 0; i < kParts; ++i) work += p[i] * kWeight[i];
    return work;
}

// The drawing's work on the set as laid out (none in an image without
// pixels), walked as the drawing walks it: along the top-level chain from
// contour 0, once to fill the holes of every subtree (when there are hole
// flags) and once to draw, and through each top-level contour's subtree
// (depth first, cut below 1024 levels), at most pointBufferSize / 2
// contours each, so that a set that links back to itself is counted as
// often as it is drawn. Each pass walks a subtree to measure it and again
// to collect its edges (and under outlines its holes' points). Under each
// top-level contour that has points: its scratch blocks; every point an
// edge, sorted by its upper end, a hole's once more in its own fill; in a
// fill every edge the rows it is active on (a hole's in its own fill too)
// and every line a fill scans (the contour's, each hole's apart) with the
// bytes it may paint; in an outline the steps of every line, the closing
// one only where the contour is closed. An edge's rows and steps are those
// of its points, clipped to the image.
//
// The estimate's own work stays a small part of what it admits: a
// contour's parts are summed from its points once, a chain that comes back
// to a top-level contour is counted round without walking it again, and
// the count stops as soon as it passes what any call may cost, inside a
// walk too (the longest estimate, 22 million visits, takes 0.13 s under
// ASan and 0.28 s under qemu-aarch64).
Z drawingWork(const Run& run, const Set& s, uint32_t pointBufferSize, uint32_t nContours, uint32_t w, uint32_t h,
              bool fill, Z channels)
{
    if (nContours == 0 || w == 0 || h == 0 || !s.hierarchy || !s.numContourPoints || !s.contourStartPoints ||
        !s.pointBuffer)
        return 0;
    const size_t k = std::min({elements(run, s.numContourPoints), elements(run, s.contourStartPoints),
                               elements(run, s.hierarchy)});
    const size_t flags = elements(run, s.holeFlag);
    const bool flagged = s.holeFlag != nullptr;
    const uint32_t limit = pointBufferSize / 2;
    constexpr Z kCap = Run::kMaxWork;
    const Z kTooMuch = kCap + 1;
    // Points not laid out (a block too large): the call is not run.
    if (elements(run, s.pointBuffer) < pointBufferSize) return kTooMuch;
    const auto indexed = [&](int32_t i) {
        return i >= 0 && static_cast<uint32_t>(i) < limit && static_cast<size_t>(i) < k;
    };
    const auto link = [&](int32_t i, size_t c) { return read(reinterpret_cast<const int32_t*>(s.hierarchy[i]), c); };
    const auto start = [&](int32_t i) { return read(s.contourStartPoints, static_cast<size_t>(i)); };
    const auto hole = [&](int32_t i) {
        return static_cast<size_t>(i) < flags && read(s.holeFlag, static_cast<size_t>(i)) != 0;
    };
    // The first value of contour i in the buffer and its points, as the
    // drawing takes them (none unless they lie inside the buffer).
    const auto pointsOf = [&](int32_t i, uint64_t& first) -> uint32_t {
        const uint32_t n = read(s.numContourPoints, static_cast<size_t>(i));
        const uintptr_t offset = reinterpret_cast<uintptr_t>(start(i)) - reinterpret_cast<uintptr_t>(s.pointBuffer);
        first = offset / sizeof(uint32_t);
        if (n == 0 || offset % sizeof(uint32_t) != 0) return 0;
        return first >= pointBufferSize || 2 * uint64_t{n} > pointBufferSize - first ? 0 : n;
    };
    // A contour's edges (one a point, the closing one included), the rows
    // they are active on, the steps of their lines (the closing one apart)
    // and the lines a fill of them scans, all within the image.
    struct Contour {
        bool known = false, touching = false;
        Z points = 0, rows = 0, steps = 0, closingSteps = 0;
        int64_t yMin = INT64_MAX, yEnd = -1;
        Z lines() const { return linesBetween(yMin, yEnd); }
        Z outlineSteps() const { return steps + (touching ? closingSteps : 0); }
    };
    std::vector<Contour> contours(std::min<size_t>(k, limit));
    const auto contourOf = [&](int32_t i) -> const Contour& {
        Contour& c = contours[static_cast<size_t>(i)];
        if (c.known) return c;
        c.known = true;
        uint64_t first = 0;
        const uint32_t n = pointsOf(i, first);
        c.points = n;
        for (uint32_t q = 0; q < n; ++q) {
            const size_t a = first + 2 * size_t{q}, b = first + 2 * size_t{q + 1 < n ? q + 1 : 0};
            const int64_t x0 = read(s.pointBuffer, a), y0 = read(s.pointBuffer, a + 1);
            const int64_t x1 = read(s.pointBuffer, b), y1 = read(s.pointBuffer, b + 1);
            const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
            (q + 1 < n ? c.steps : c.closingSteps) += std::min<int64_t>(std::max(dx, dy), dx > dy ? w : h) + 1;
            if (q + 1 == n) c.touching = dx <= 1 && dy <= 1;
            const int64_t upper = std::min(y0, y1), lower = std::min<int64_t>(std::max(y0, y1), int64_t{h} - 1);
            c.rows += lower >= upper ? Z(lower - upper + 1) : Z(0);
            c.yMin = std::min(c.yMin, upper);
            c.yEnd = std::max(c.yEnd, lower);
        }
        return c;
    };
    const Z bytes = Z(w) * channels / 64;
    Z work = 0;
    // What a walk reads of a contour, laid out once: its links (or -1 where
    // the walk does not go on), its points, whether it is reached at all.
    struct Node {
        int32_t next, child;
        uint32_t points;
        bool reached, hole;
    };
    std::vector<Node> nodes(contours.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        uint64_t first = 0;
        nodes[i] = {indexed(link(at, 0)) ? link(at, 0) : -1, indexed(link(at, 2)) ? link(at, 2) : -1,
                    pointsOf(at, first), start(at) != nullptr, hole(at)};
    }
    std::vector<int32_t> resume;
    // False when the subtree's parts pass the cap (nothing more is counted).
    const auto walkSubtree = [&](int32_t top, Parts& p) -> bool {
        // At least this much of the cap is left to the visits and points of
        // the walk (both fit 64 bits well before they pass it).
        const uint64_t left = static_cast<uint64_t>(kCap - work);
        uint64_t visits = 0, points = 0;
        Z rows = 0, steps = 0, holes = 0, holePoints = 0;
        int64_t yMin = INT64_MAX, yEnd = -1;
        uint32_t budget = limit;
        resume.clear();
        for (int32_t cur = top;;) {
            if (cur >= 0 && nodes[static_cast<size_t>(cur)].reached && budget > 0) {
                const Node& node = nodes[static_cast<size_t>(cur)];
                --budget;
                ++visits;
                points += node.points;
                // What the subtree costs at least so far, this contour
                // included: past the cap, nothing more is walked.
                if (visits * kWeight[kVisits] + points * kWeight[kEdges] > left) return false;
                if (node.points > 0) {
                    const Contour& c = contourOf(cur);
                    rows += c.rows;
                    steps += c.outlineSteps();
                    yMin = std::min(yMin, c.yMin);
                    yEnd = std::max(yEnd, c.yEnd);
                    if (node.hole) {
                        // Its own fill, a block for its active edges.
                        ++holes;
                        holePoints += c.points;
                        p[kBlocks] += 1;
                        p[kEdges] += c.points;
                        p[kSorted] += c.points * sortSteps(c.points);
                        p[kRows] += c.rows;
                        p[kLines] += c.lines();
                        p[kPixels] += c.lines() * bytes;
                    }
                }
                const int32_t sibling = resume.empty() ? -1 : node.next;
                if (resume.size() < 1024) {
                    resume.push_back(sibling);
                    cur = node.child;
                } else {
                    cur = sibling;
                }
                continue;
            }
            if (resume.empty()) break;
            cur = resume.back();
            resume.pop_back();
        }
        // Walks: each pass measures, the drawing's collects where there are
        // points, the holes' where there are holes, outlines draw the holes'
        // points.
        p[kVisits] = Z(visits) * (1 + (points > 0) + (flagged ? 1 + (holes > 0) + (!fill && holes > 0) : 0));
        p[kBlocks] += (holes > 0) + (points > 0) * (1 + fill);
        p[kEdges] += Z(points);
        p[kSorted] += Z(points) * sortSteps(Z(points));
        const Z scanned = linesBetween(yMin, yEnd);
        if (fill) {
            p[kRows] += rows;
            p[kLines] += points > 0 ? scanned : 0;
            p[kPixels] += points > 0 ? scanned * bytes : 0;
        } else {
            p[channels > 1 ? kColours : kSteps] += steps;
            p[kDots] += holePoints;
        }
        return true;
    };
    // The chain, limit() steps at most: once it comes back to a contour it
    // reached before, it goes round the same cycle until the steps run out,
    // which is counted without going round.
    std::vector<uint32_t> reachedAt(contours.size(), UINT32_MAX);
    std::vector<Z> workBefore(contours.size());
    uint32_t step = 0;
    for (int32_t top = nodes.empty() ? -1 : 0; top >= 0 && step < limit;
         top = nodes[static_cast<size_t>(top)].next, ++step) {
        const size_t t = static_cast<size_t>(top);
        if (reachedAt[t] != UINT32_MAX) {
            const uint32_t cycle = step - reachedAt[t], left = limit - step;
            const Z perCycle = work - workBefore[t];
            // Whole cycles, then the first steps of one more.
            Z total = work + perCycle * (left / cycle);
            size_t u = t;
            for (uint32_t r = left % cycle; r > 0; --r) u = static_cast<size_t>(nodes[u].next);
            total += workBefore[u] - workBefore[t];
            return total > kCap ? kTooMuch : total;
        }
        reachedAt[t] = step;
        workBefore[t] = work;
        // Each pass along the chain reaches the top-level contour.
        Parts p{};
        p[kTops] = 1 + flagged;
        if (nodes[t].reached && !walkSubtree(top, p)) return kTooMuch;
        work += weighed(p);
        if (work > kCap) return kTooMuch;
    }
    return work;
}

template <Paint P>
Outcome drawContours(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    // Counts mostly small (an inconsistent set that links back to itself is
    // drawn as often as the point buffer's contours allow, each time with
    // its subtree), now and then any, so that most calls are run.
    const uint32_t nContours = run.dim<uint32_t>("nContours");
    const uint32_t pointBufferSize = run.likely<uint32_t>("pointBufferSize", {0, 1, 2, 3, 6, 16, 33, 100});
    const uint32_t setSize = run.likely<uint32_t>("contours in the set", {0, 1, 2, 3, 5, 8, 16});
    // Bits 0-1 both set: an inconsistent set; bit 2: no hole flags; bits 3-6
    // all set: no hierarchy.
    const uint32_t layout = run.integer<uint32_t>("setLayout");
    const uint32_t max_level = run.integer<uint32_t>("max_level");
    // Half the calls fill (thickness 0), the others draw outlines.
    const int32_t thickness = layout >> 7 & 1 ? run.fixed<int32_t>("thickness", 0) : run.integer<int32_t>("thickness");
    uint8_t colour[6];
    for (auto& c : colour) c = run.integer<uint8_t>("colour");
    const Z row = P == Paint::Interleaved ? Z(srcWidth) * 3 : Z(srcWidth);
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", row, 1);
    const Z stride = srcStride ? Z(srcStride) : Z(u32(row));
    // Rows lie exactly a stride apart, odd strides of interleaved images
    // included; planar images are three planes of srcHeight rows one after
    // the other.
    auto* src = run.buffer<uint8_t*>("src", P == Paint::Planar ? Z(srcHeight) * 3 : Z(srcHeight), row, stride, true);
    // A drawing that draws anything starts at contour 0: the set holds it.
    const Z k = setSize > kMaxSet ? Z(0) : max2(Z(setSize), Z(nContours != 0));
    if (setSize > kMaxSet) run.notRun("more contours than laid out");
    Set s;
    s.holeFlag = layout & 4 ? nullptr : block<uint32_t>(run, "holeFlag", true, k);
    s.numContourPoints = block<uint32_t>(run, "numContourPoints", true, k);
    s.contourStartPoints = block<const uint32_t*>(run, "contourStartPoints", true, k);
    s.pointBuffer = block<uint32_t>(run, "pointBuffer", true, pointBufferSize);
    s.hierarchy = (layout & 0x78) == 0x78 ? nullptr
                                          : reinterpret_cast<int32_t(*)[4]>(block<int32_t>(run, "hierarchy", true, k * 4));
    layOut(run, s, static_cast<size_t>(k), pointBufferSize, srcWidth, srcHeight, layout);
    run.work(drawingWork(run, s, pointBufferSize, nContours, srcWidth, srcHeight, thickness == 0,
                         P == Paint::Gray ? 1 : 3));
    return run.call([&] {
        if constexpr (P == Paint::Gray)
            nrkDrawContouru8(src, srcWidth, srcHeight, srcStride, nContours, s.holeFlag, s.numContourPoints,
                             s.contourStartPoints, pointBufferSize, s.pointBuffer, s.hierarchy, max_level, thickness,
                             colour[0], colour[3]);
        else if constexpr (P == Paint::Interleaved)
            nrkDrawContourInterleavedu8(src, srcWidth, srcHeight, srcStride, nContours, s.holeFlag,
                                        s.numContourPoints, s.contourStartPoints, pointBufferSize, s.pointBuffer,
                                        s.hierarchy, max_level, thickness, colour[0], colour[1], colour[2], colour[3],
                                        colour[4], colour[5]);
        else
            nrkDrawContourPlanaru8(src, srcWidth, srcHeight, srcStride, nContours, s.holeFlag, s.numContourPoints,
                                   s.contourStartPoints, pointBufferSize, s.pointBuffer, s.hierarchy, max_level,
                                   thickness, colour[0], colour[1], colour[2], colour[3], colour[4], colour[5]);
    });
}

// ---- Flood fill ------------------------------------------------------------------------------

// The seed mostly inside the image; the simple form clears srcHeight whole
// rows of dstStride bytes and queues its runs in the caller's line buffer of
// 2 x max(width, height) runs of 24 bytes.
template <bool Simple>
Outcome floodFill(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    const uint32_t xPick = run.integer<uint32_t>("xBegin pick");
    const uint32_t yPick = run.integer<uint32_t>("yBegin pick");
    const uint32_t xBegin = xPick % 16 == 15 || !srcWidth ? xPick >> 4 : (xPick >> 4) % srcWidth;
    const uint32_t yBegin = yPick % 16 == 15 || !srcHeight ? yPick >> 4 : (yPick >> 4) % srcHeight;
    const uint8_t newVal = run.integer<uint8_t>("newVal");
    const uint8_t connectivity = run.integer<uint8_t>("connectivity pick") % 2 ? 8 : run.integer<uint8_t>("connectivity");
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", srcWidth, 1);
    const uint32_t dstStride = run.stride<uint32_t>("dstStride", srcWidth, 1);
    const Z ss = srcStride ? srcStride : srcWidth, ds = dstStride ? dstStride : srcWidth;
    const auto* src = run.buffer<const uint8_t*>("src", srcHeight, srcWidth, ss, true);
    auto* dst = run.buffer<uint8_t*>("dst", srcHeight, Simple ? ds : Z(srcWidth), ds, true);
    auto* cc = block<nrkConnectedComponent>(run, "cc", false, 1);
    void* lineBuffer = Simple ? block<uint8_t>(run, "lineBuffer", false, 48 * max2(srcWidth, srcHeight)) : nullptr;
    return run.call([&] {
        if constexpr (Simple)
            nrkFloodfillSimpleu8(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                                 connectivity, lineBuffer);
        else
            return nrkFloodfillMergedu8(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal,
                                        cc, connectivity);
    });
}

// ---- Descriptor statistics ------------------------------------------------------------------

Outcome sampledMeanAndVar(Run& run)
{
    const int32_t first = run.integer<int32_t>("first");
    // Drawn around first as a stride is around a row: equal, a little
    // beyond or before, 0, now and then anywhere.
    const int32_t last = run.stride<int32_t>("last", Z(first), 1);
    const uint32_t rowsDrawn = run.dim<uint32_t>("src rows");
    // vind[first .. min(last, first + 100)] are read (none for first < 0
    // or first > last).
    const Z end = first < 0 || first > last ? Z(-1) : Z(last) - Z(first) > 100 ? Z(first) + 100 : Z(last);
    auto* vind = block<int32_t>(run, "vind", true, end + 1);
    const uint32_t bound = rowsDrawn ? rowsDrawn : 1;
    Z rows = 1;
    const size_t n = elements(run, vind);
    for (size_t i = static_cast<size_t>(first < 0 ? 0 : first); i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(read(vind, i)) % bound;
        write(run, vind, i, static_cast<int32_t>(v));
        rows = max2(rows, Z(v) + 1);
    }
    const auto* src = block<float32_t>(run, "src", true, rows * 36, true);
    auto* means = block<float32_t>(run, "means", false, 36, true);
    auto* vars = block<float32_t>(run, "vars", false, 36, true);
    auto* temp = block<float32_t>(run, "temp", false, end >= 0 ? (end - Z(first) + 1) * 36 : Z(0), true);
    return run.call([&] { return nrkDescriptorSampledMeanAndVar36f32(src, first, last, vind, means, vars, temp); });
}

// ---- Line segments ---------------------------------------------------------------------------

Outcome detectLineSegments(Run& run)
{
    const uint32_t pyrLevel = run.dim<uint32_t>("pyrLevel");
    const uint32_t doBlurImage = run.integer<uint32_t>("doBlurImage (modulo 3)") % 3;
    const uint8_t anglePick = run.integer<uint8_t>("maxLineAngle pick");
    const float drawn = run.real<float>("maxLineAngle");
    // Mostly an angle the entry accepts.
    const float maxLineAngle = anglePick % 4 ? 0.5f + static_cast<float>(anglePick % 64) / 128.0f : drawn;
    const uint32_t minLineLength = run.dim<uint32_t>("minLineLength");
    const uint32_t minMagnitude = run.dim<uint32_t>("minMagnitude");
    const uint32_t maxLineNum = run.dim<uint32_t>("maxLineNum");
    const uint32_t w0 = run.dim<uint32_t>("srcPyr[0].width");
    const uint32_t h0 = run.dim<uint32_t>("srcPyr[0].height");
    // Bits 0-1: level 1 halves level 0, is drawn apart, or equals it; bits
    // 2-3 (level 0) and 4-5 (level 1): packed, padded, zero or short stride;
    // bits 6-8 all set: the level of bit 9 has no pixels; bits 10-11 both
    // set: no index buffer.
    const uint32_t layout = run.integer<uint32_t>("levelLayout");
    const uint32_t w1d = run.dim<uint32_t>("srcPyr[1].width");
    const uint32_t h1d = run.dim<uint32_t>("srcPyr[1].height");
    const size_t count = pyrLevel > 1 ? 2 : 1;
    const Z bytes = Z(count) * Z(sizeof(nrkPyramidLevel_v2));
    auto* srcPyr = static_cast<nrkPyramidLevel_v2*>(run.area("srcPyr", true, 1, bytes, bytes,
                                                             alignof(nrkPyramidLevel_v2), false));
    const size_t levels = run.sizeOf(srcPyr) / sizeof(nrkPyramidLevel_v2);
    uint32_t ws[2] = {w0, layout % 4 == 0 ? w0 / 2 : layout % 4 == 1 ? w1d : w0};
    uint32_t hs[2] = {h0, layout % 4 == 0 ? h0 / 2 : layout % 4 == 1 ? h1d : h0};
    Z scratch = 0;
    for (size_t i = 0; i < levels; ++i) {
        const uint32_t w = ws[i], h = hs[i];
        const uint32_t pick = (layout >> (2 + 2 * i)) % 4;
        const uint64_t s = pick == 0 ? w : pick == 1 ? uint64_t{w} + 1 + (layout >> 8) % 17 : pick == 2 ? 0 : w ? w - 1 : 0;
        const bool none = (layout >> 6) % 8 == 7 && (layout >> 9) % 2 == i;
        void* p = none ? nullptr
                       : run.area(std::string("srcPyr[") + std::to_string(i) + "]", true, h, w, Z(s), 1, false);
        nrkPyramidLevel_v2 l{p, w, h, static_cast<uint32_t>(s)};
        run.store(&srcPyr[i], &l, sizeof l);
        if (i + 1 == count) scratch += Z(w) * Z(h) * 8 + Z(h) * Z(static_cast<uint32_t>(s));
    }
    const Z maxLength = Z(w0) + Z(h0);
    scratch += Z(maxLineNum) * (maxLength * 4 + Z(sizeof(nrkLineSegment)));
    if (scratch > kMaxLibraryBytes) run.notRun("scratch too large");
    auto* indexBuffer = (layout >> 10) % 4 == 3 ? nullptr
                                                 : block<uint32_t>(run, "indexBuffer", false, Z(maxLineNum) * maxLength);
    // At most maxLineNum - 1 segments are kept.
    auto* lineSegments =
        block<nrkLineSegment>(run, "lineSegments", false, maxLineNum ? Z(maxLineNum) - 1 : Z(0), true);
    auto* numLineSegments = block<uint32_t>(run, "numLineSegments", false, 1);
    return run.call([&] {
        return nrkImageDetectLineSegmentsu8(srcPyr, pyrLevel, doBlurImage, maxLineAngle, minLineLength, minMagnitude,
                                            maxLineNum, indexBuffer, lineSegments, numLineSegments);
    });
}

} // namespace

Outcome findContoursDelete(Run& run) { return deleteHandle(run); }
Outcome findContoursExternalu8(Run& run) { return findContours<Trace::External>(run); }
Outcome findContoursListu8(Run& run) { return findContours<Trace::List>(run); }
Outcome findContoursCcompu8(Run& run) { return findContours<Trace::Ccomp>(run); }
Outcome findContoursTreeu8(Run& run) { return findContours<Trace::Tree>(run); }
Outcome drawContouru8(Run& run) { return drawContours<Paint::Gray>(run); }
Outcome drawContourInterleavedu8(Run& run) { return drawContours<Paint::Interleaved>(run); }
Outcome drawContourPlanaru8(Run& run) { return drawContours<Paint::Planar>(run); }
Outcome floodfillSimpleu8(Run& run) { return floodFill<true>(run); }
Outcome floodfillMergedu8(Run& run) { return floodFill<false>(run); }
Outcome descriptorSampledMeanAndVar36f32(Run& run) { return sampledMeanAndVar(run); }
Outcome imageDetectLineSegmentsu8(Run& run) { return detectLineSegments(run); }

} // namespace nrkfuzz
