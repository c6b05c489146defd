// Drawing a contour set (outlines or filled with holes in a hole colour)
// into one-channel, interleaved RGB and planar RGB images, and the
// foreground-mask clean-up that traces a mask's outer borders and repaints
// it as the filled union of the long ones.
//
// Contours become edges with collinear points merged (the test exact for
// any 32-bit coordinates). A fill closes every contour with an edge from its
// last point back to its first: a vertex list, or a contour of corners only
// (as OpenCV's CHAIN_APPROX_SIMPLE lists them), fills as its polygon. An
// outline closes a contour only where its last point touches its first. A
// point that turns back along the line starts a new edge, so that every
// point of a one-pixel spur lies on an edge; only a hole under outlines
// merges it into the current edge. A hole's outline is drawn with each line
// from its upper end, with the hole's points drawn as well, which those
// lines can leave out. Lines leave out their end point.
//
// The holes of the whole set are filled in the hole colour before any
// contour is filled or outlined in the colour, so that what a contour
// paints is never covered by another's hole, whatever the order of the
// top-level chain (a two-level set lists an outer border that lies inside a
// hole on the top level, before or after the border around the hole).
//
// A fill paints every pixel inside or on the contour: even-odd over all
// edges of a contour and its descendants, one active edge list per scan
// line, each edge crossing each line at its exact x (from its integer end
// points), and each span from the ceiling of its left crossing to the floor
// of its right one, both included, with horizontal edges and lower ends
// added. A hole is filled so in the hole colour; the fill of the contour
// holding it then paints the hole's border, which lies on its edges, so the
// hole colour stays on what lies strictly inside the border. Traced sets
// thus fill as the picture they were traced from, and as OpenCV's
// drawContours(FILLED, LINE_8) with the hierarchy fills them. The hole
// colour under outlines keeps the drawing's first fill rule (spans from the
// truncated left crossing up to the truncated right one, left out), over
// the hole closed as a fill closes it.
//
// What the drawing does with contour sets it was not made for:
// - Only pixels inside the image are written; coordinates are carried in 64
//   bits, and lines and spans are clipped to the image before they are
//   walked (same pixels inside the image as an unclipped walk). An image of
//   no width or no height is not drawn at all.
// - A NULL hierarchy draws nothing. Every walk along the links (the
//   top-level chain, and each contour's subtree) visits at most
//   pointBufferSize / 2 contours and only indices below that, since every
//   contour of a set holds at least one point of the buffer; a cycle in the
//   links ends there. Subtrees deeper than kMaxDepth levels are cut (a traced
//   set nests at most 126 deep).
// - A contour whose points do not lie inside pointBuffer, or that has none,
//   gives no edges.
// - The edge buffer of a top-level contour holds exactly the edges its
//   subtree can give (at most one per point); when it cannot be obtained
//   that contour's holes, or the contour, are not drawn and drawing goes on
//   with the next.
// - Every chain a fill scans is closed, so every line pairs all its
//   crossings: sorting the edges costs no more than n log n, and a line's
//   active edges, already in order when no two crossed since the line
//   before, sort in one pass.
// - A hole and the holes nested in it (through the islands between) are
//   filled together, their spans merged line by line: a pixel inside nested
//   holes is painted once, not once for each hole around it. Sibling holes
//   are filled one by one (see fillHoles).
//
// The mask function traces with capacity for every outer border the image
// can hold (one per 2x2 block of its interior), so no blob is dropped, and
// repaints from pixels, not polygons: every pixel of a kept blob and all it
// encloses comes back, the frame is cleared. It counts its buffers in 64
// bits and refuses (as a scratch refusal) what a 32-bit request cannot
// hold; it asks for all its memory before it changes the image, which it
// leaves unchanged on every failure, a tracing call that could not run
// included; and it writes only the pixels of each row, never the padding
// after them.
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakContourFix.h"
#include "cpu/norlakResample.h"
#include "processor/norlakBasicOp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace {

using nrk::resample::ScratchBlock;

constexpr const char* kModule = "src/cpu/norlakSegmentMaskC";
constexpr uint32_t kMaxDepth = 1024;

void scratchRefused(int line, const char* text)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", kModule, line, text);
}

using Colour = std::array<uint8_t, 3>;

// ---- Pixel layouts ------------------------------------------------------------------

// Runs of pixels [x0, x0 + n) of one row, already inside the image.
struct Gray {
    static void put(uint8_t* row, size_t, int64_t x0, int64_t n, const Colour& c)
    {
        // Single pixels (line steps, lower ends) are the commonest runs.
        if (n == 1)
            row[x0] = c[0];
        else
            std::memset(row + x0, c[0], static_cast<size_t>(n));
    }
};
struct Interleaved {
    static void put(uint8_t* row, size_t, int64_t x0, int64_t n, const Colour& c)
    {
        uint8_t* p = row + 3 * x0;
        for (int64_t i = 0; i < n; ++i, p += 3) {
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
};
struct Planar {
    static void put(uint8_t* row, size_t plane, int64_t x0, int64_t n, const Colour& c)
    {
        for (size_t k = 0; k < 3; ++k) std::memset(row + k * plane + x0, c[k], static_cast<size_t>(n));
    }
};

template <class L>
struct Canvas {
    uint8_t* base;
    int64_t width, height;
    size_t pitch; // bytes from row to row
    size_t plane; // bytes from plane to plane (planar)

    // Pixels [from, to) of row y, clipped to the image.
    void span(int64_t y, int64_t from, int64_t to, const Colour& c) const
    {
        if (y < 0 || y >= height) return;
        from = std::max<int64_t>(from, 0);
        to = std::min(to, width);
        if (from < to) L::put(base + static_cast<size_t>(y) * pitch, plane, from, to - from, c);
    }
    void pixel(int64_t x, int64_t y, const Colour& c) const { span(y, x, x + 1, c); }
};

// Minor coordinate of a line step k: the start plus the slope times the
// step, truncated toward zero. The drawing's lines: the slope in double.
struct DoubleSlope {
    double slope;
    DoubleSlope(int64_t num, int64_t den) : slope(static_cast<double>(num) / static_cast<double>(den)) {}
    int64_t at(int64_t k) const { return static_cast<int64_t>(static_cast<double>(k) * slope); }
};

// Fixed-point twin: num / den (den > 0) as a normalised mantissa m and
// exponent Q, the numerator times the Newton reciprocal of the
// denominator (about 2^(61 - N) / den with N = norm_l(den)); the operands
// are held within 32 bits.
struct FixSlope {
    Word32 m = 0;
    Word16 q = 0;
    FixSlope() = default;
    FixSlope(int64_t num64, int64_t den64)
    {
        using namespace nrk::basicop;
        const Word32 num = saturate32(num64), den = saturate32(std::max<int64_t>(den64, 1));
        if (num == 0) return;
        Word16 nDen = 0;
        const Word32 inverse = invert_newton_64(den, 4, &nDen);
        const Word16 nNum = norm_l(num);
        const Word32 product = multh_32(L_shl(num, nNum), inverse);
        const Word16 nProduct = norm_l(product);
        m = L_shl(product, nProduct);
        q = static_cast<Word16>(nNum + 29 - nDen + nProduct);
        // A slope of 2^30 and more (coordinates far outside any image)
        // saturates rather than take a negative exponent.
        if (q < 0) {
            m = L_shl(m, -q);
            q = 0;
        }
    }
    // trunc(base - k m / 2^Q), exactly.
    int64_t offsetFrom(int64_t base, int64_t k) const
    {
        const __int128 scaled = (static_cast<__int128>(base) << q) - static_cast<__int128>(k) * m;
        const __int128 v = scaled / (static_cast<__int128>(1) << q);
        return v > (int64_t{1} << 62) ? int64_t{1} << 62 : v < -(int64_t{1} << 62) ? -(int64_t{1} << 62) : int64_t(v);
    }
    int64_t at(int64_t k) const { return -offsetFrom(0, k); }
};

// Line from s to e without its end point (a zero-length line writes s):
// the major coordinate steps by one, the minor one is the start plus the
// slope times the step, truncated. Only steps whose major coordinate lies
// inside the image are walked.
template <class Slope = DoubleSlope, class L>
void drawLine(const Canvas<L>& cv, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Colour& c)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) {
        cv.pixel(x0, y0, c);
        return;
    }
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx > ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t start = xMajor ? x0 : y0, other = xMajor ? y0 : x0;
    const int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t limit = xMajor ? cv.width : cv.height;
    const Slope slope(xMajor ? dy : dx, major);
    // Steps k with 0 <= start + k * step < limit.
    int64_t kLo = 0, kHi = major - 1;
    if (step > 0) {
        kLo = std::max<int64_t>(kLo, -start);
        kHi = std::min(kHi, limit - 1 - start);
    } else {
        kLo = std::max<int64_t>(kLo, start - (limit - 1));
        kHi = std::min(kHi, start);
    }
    for (int64_t k = kLo; k <= kHi; ++k) {
        const int64_t m = start + k * step;
        const int64_t n = other + slope.at(k);
        if (xMajor)
            cv.pixel(m, n, c);
        else
            cv.pixel(n, m, c);
    }
}

// ---- Edges ---------------------------------------------------------------------------

struct Point {
    int64_t x, y;
};
struct Edge {
    Point s, e;
};
// Records of the fixed-point twin, with the slope not yet known.
INRK_Edges_Fix fixEdge(const Point& s, const Point& e)
{
    const auto w = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    return {{w(s.x), w(s.y)}, {w(e.x), w(e.y)}, -1, 0};
}
Edge plainEdge(const Point& s, const Point& e) { return {s, e}; }

// (y1-y0)(x2-x0) == (y2-y0)(x1-x0), exactly: differences of 32-bit
// coordinates reach 2^32 and their products 2^64, which wrapped in 32 bits
// had merged a far vertex's sides into one slanted edge.
bool collinear(const Point& a, const Point& b, const Point& p)
{
    using Wide = __int128;
    return Wide{b.y - a.y} * (p.x - a.x) == Wide{p.y - a.y} * (b.x - a.x);
}

// p turns back along the edge a-b it is collinear with.
bool turnsBack(const Point& a, const Point& b, const Point& p)
{
    const auto opposed = [](int64_t u, int64_t v) { return (u < 0 && v > 0) || (u > 0 && v < 0); };
    return opposed(b.x - a.x, p.x - b.x) || opposed(b.y - a.y, p.y - b.y);
}

// Whether a contour's chain is closed back to its first point: always (a
// fill, which has no use for an open chain), or only where the last point
// is next to the first or on it (an outline).
enum class Close { Always, Touching };

// Edges of n >= 1 points (x, y pairs) into out; at most n. make turns two
// points into a record. A point that turns back is merged into the current
// edge, or with SplitTurns starts a new edge, so that the far end of a spur
// lies on an edge. A closed chain ends with an edge from the last point to
// the first.
template <bool SplitTurns, Close C, class E, class Make>
uint32_t retrieveEdges(uint32_t n, const uint32_t* pts, E* out, Make make)
{
    const auto at = [pts](uint32_t i) { return Point{pts[2 * size_t{i}], pts[2 * size_t{i} + 1]}; };
    const Point first = at(0);
    if (n == 1) {
        out[0] = make(first, first);
        return 1;
    }
    uint32_t count = 0;
    Edge cur{first, at(1)};
    for (uint32_t i = 2; i < n; ++i) {
        const Point p = at(i);
        if (!collinear(cur.s, cur.e, p) || (SplitTurns && turnsBack(cur.s, cur.e, p))) {
            out[count++] = make(cur.s, cur.e);
            cur.s = cur.e;
        }
        cur.e = p;
    }
    out[count++] = make(cur.s, cur.e);
    const Point last = at(n - 1);
    if (C == Close::Always || (std::abs(last.x - first.x) <= 1 && std::abs(last.y - first.y) <= 1))
        out[count++] = make(last, first);
    return count;
}

// Lomuto partition of left .. right around the last element: the elements
// less than it move to the front in scan order, then it follows them.
template <class T, class Less>
int64_t partition(T* a, int64_t left, int64_t right, Less less)
{
    const T pivot = a[right];
    int64_t i = left;
    for (int64_t j = left; j < right; ++j)
        if (less(a[j], pivot)) std::swap(a[i++], a[j]);
    std::swap(a[i], a[right]);
    return i;
}

// Quicksort with the last element as pivot, the smaller part first (the
// fixed-point twin's sort: the order of equal keys is that of this exact
// procedure).
template <class T, class Less>
void quicksort(T* a, int64_t left, int64_t right, Less less)
{
    while (left < right) {
        const int64_t i = partition(a, left, right, less);
        if (i - left < right - i) {
            quicksort(a, left, i - 1, less);
            left = i + 1;
        } else {
            quicksort(a, i + 1, right, less);
            right = i - 1;
        }
    }
}

// An insertion sort, one pass on a list already in order, while its moves
// stay within n log2 n; past that the whole list by std::sort. Never more
// than n log n; the order of equal keys is not kept.
template <class T, class Less>
void sortAnyOrder(T* a, uint32_t n, Less less)
{
    const uint64_t budget = uint64_t{n} * static_cast<uint64_t>(std::bit_width(n));
    uint64_t moves = 0;
    for (uint32_t i = 1; i < n; ++i) {
        if (!less(a[i], a[i - 1])) continue;
        const T v = a[i];
        uint32_t j = i;
        do {
            a[j] = a[j - 1];
            --j;
        } while (j > 0 && less(v, a[j - 1]));
        a[j] = v;
        moves += i - j;
        if (moves > budget) {
            std::sort(a, a + n, less);
            return;
        }
    }
}

// Which pixels of a line a fill paints.
// - Closed (the drawing's fills): every pixel inside or on the edges. A pair
//   of crossings paints from the ceiling of the left one to the floor of the
//   right one, both ends included; a horizontal edge is painted whole, and
//   every edge's lower end on the line where the edge ends.
// - HalfOpen (the hole colour under outlines, and the fixed-point twin): the
//   first rule, from the truncated left crossing up to the truncated right
//   one, which is left out (a pair on one pixel paints it); a horizontal edge
//   as a line without its end point.
enum class Span { HalfOpen, Closed };

// How a fill keeps its active edges. The drawing: a record with the edge and
// its x on the current line, the exact crossing of that line truncated
// (coordinates are never negative, so truncation is the floor). The
// crossing of line y is e.x - (e.y - y) (e.x - s.x) / (e.y - s.y); it is
// held as floor and remainder over the edge's height and stepped by the
// slope's floor and remainder from line to line, so a far end point (up to
// 2^32 - 1) costs nothing more than a near one and no rounding enters.
//
// The drawing fills closed chains only, so every line crosses an even
// number of edges and every active edge is paired, and moved on, on every
// line: what a line paints follows from its crossings in order, whichever
// of equal ones comes first, so the edges are sorted in any order.
struct ExactFill {
    using EdgeT = Edge;
    struct Active {
        Edge edge;
        int64_t x;       // crossing of the current line, truncated
        int64_t rem;     // remainder of the crossing, 0 <= rem < height
        int64_t height;  // e.y - s.y
        int64_t stepX;   // floor((e.x - s.x) / height)
        int64_t stepRem; // (e.x - s.x) - stepX * height
    };
    using Slope = DoubleSlope;
    static Active activate(const Edge& e)
    {
        const int64_t dx = e.e.x - e.s.x, height = e.e.y - e.s.y;
        Active a{e, e.s.x, 0, height, 0, 0};
        if (height > 0) {
            // Floor division: dx may be negative, height is positive.
            a.stepX = dx / height;
            a.stepRem = dx % height;
            if (a.stepRem < 0) {
                a.stepRem += height;
                --a.stepX;
            }
        }
        return a;
    }
    static const Edge& edge(const Active& a) { return a.edge; }
    static int64_t x(const Active& a) { return a.x; }
    // The ceiling of the crossing.
    static int64_t ceilX(const Active& a) { return a.x + (a.rem != 0); }
    static void orient(Edge& e)
    {
        if (e.s.y > e.e.y) std::swap(e.s, e.e);
    }
    static constexpr bool kAnyOrder = true;
    static void sortByTop(Edge* e, uint32_t n)
    {
        std::sort(e, e + n, [](const Edge& a, const Edge& b) { return a.s.y < b.s.y; });
    }
    // By truncated crossing; a closed fill puts a whole crossing before the
    // others of its pixel, so that it ends a span left of them or starts one
    // (their order among themselves changes no pixel).
    template <Span S>
    static void sortByX(Active* a, uint32_t n)
    {
        sortAnyOrder(a, n, [](const Active& p, const Active& q) {
            if constexpr (S == Span::Closed)
                return p.x < q.x || (p.x == q.x && p.rem == 0 && q.rem != 0);
            else
                return p.x < q.x;
        });
    }
    // From the line before to the next (the edge's height is at least 1:
    // the line lies above its lower end).
    static void advance(Active& a, int64_t)
    {
        a.x += a.stepX;
        a.rem += a.stepRem;
        if (a.rem >= a.height) {
            a.rem -= a.height;
            ++a.x;
        }
    }
};

// The fixed-point twin: copies of the records, s.x the current x, the slope
// as (delta, Qdelta) once known. Its chains may be open, so a line may
// leave an edge unpaired, which keeps its x of the line before; which of
// equal crossings that is, the quicksort's order decides, kept throughout.
struct FixFill {
    using EdgeT = INRK_Edges_Fix;
    using Active = INRK_Edges_Fix;
    using Slope = FixSlope;
    static Active activate(const INRK_Edges_Fix& e)
    {
        Active a;
        inrkCopyEdgeFix(&a, &e);
        a.delta = -1;
        return a;
    }
    static const INRK_Edges_Fix& edge(const Active& a) { return a; }
    static int64_t x(const Active& a) { return a.s.x; }
    static void orient(INRK_Edges_Fix& e)
    {
        if (e.s.y > e.e.y) inrkSwapEdgeFix(&e);
    }
    static constexpr bool kAnyOrder = false;
    static void sortByTop(INRK_Edges_Fix* e, uint32_t n) { sortFix(e, n, edgeCompareYFix); }
    template <Span>
    static void sortByX(Active* a, uint32_t n)
    {
        sortFix(a, n, edgeCompareXFix);
    }
    static void advance(Active& a, int64_t y)
    {
        FixSlope slope;
        if (a.delta == -1) {
            slope = FixSlope(int64_t{a.e.x} - a.s.x, int64_t{a.e.y} - a.s.y);
            a.delta = slope.m;
            a.Qdelta = slope.q;
        }
        slope.m = a.delta;
        slope.q = a.Qdelta;
        a.s.x = static_cast<int32_t>(std::clamp<int64_t>(slope.offsetFrom(a.e.x, int64_t{a.e.y} - y - 1), INT32_MIN, INT32_MAX));
    }
    static void sortFix(INRK_Edges_Fix* e, uint32_t n, inrkEdgeCompareFix cmp)
    {
        quicksort(e, 0, int64_t{n} - 1,
                  [cmp](const INRK_Edges_Fix& a, const INRK_Edges_Fix& b) { return cmp(&a, &b) != 0; });
    }
};

// Even-odd scan-line fill of n edges, reordered in place (upper end first,
// sorted by it), a line at a time. An edge is active on the lines from its
// upper end to the one above its lower end; the crossings of a line pair up
// in order. A closed fill moves every active edge on; a half-open fill
// moves the paired ones (all of them, in the drawing's closed chains).
template <class F, Span S>
class Scan {
  public:
    using EdgeT = typename F::EdgeT;
    using Active = typename F::Active;

    Scan(EdgeT* edges, uint32_t n) : edges_(edges), n_(n) {}
    // A closed fill paints a lone point's edge; a half-open one needs two.
    bool empty() const { return n_ < (S == Span::Closed ? 1u : 2u); }
    uint32_t size() const { return n_; }
    // Orients and sorts the edges; lines below the image are not scanned.
    void begin(int64_t height)
    {
        for (uint32_t i = 0; i < n_; ++i) {
            F::orient(edges_[i]);
            yEnd_ = std::max<int64_t>(yEnd_, edges_[i].e.y);
        }
        F::sortByTop(edges_, n_);
        yEnd_ = std::min(yEnd_, height - 1);
    }
    int64_t firstLine() const { return edges_[0].s.y; }
    int64_t lastLine() const { return yEnd_; }
    // The active list: room for n records.
    void attach(Active* active) { active_ = active; }

    // Line y, the one after the line before; paint(y, from, to) takes the
    // pixels [from, to) of the line, not yet clipped to the image.
    template <class Paint>
    void line(int64_t y, Paint paint)
    {
        // Held in locals: painting calls out, which would have the members
        // read again after each call.
        Active* active = active_;
        const EdgeT* edges = edges_;
        uint32_t nActive = nActive_, next = next_;
        for (; next < n_ && edges[next].s.y <= y; ++next) active[nActive++] = F::activate(edges[next]);
        next_ = next;
        // An edge that ends on the line paints its end (a horizontal one,
        // its run; under the half-open rule a line without its end point
        // from the edge's x) and leaves the list.
        const auto leave = [&](const Active& a) {
            const auto& e = F::edge(a);
            if constexpr (S == Span::Closed) {
                if (e.s.y == y)
                    paint(y, std::min<int64_t>(e.s.x, e.e.x), std::max<int64_t>(e.s.x, e.e.x) + 1);
                else
                    paint(y, e.e.x, int64_t{e.e.x} + 1);
            } else if (e.s.y == y) {
                const int64_t from = F::x(a), to = e.e.x;
                if (to >= from)
                    paint(y, from, std::max(to, from + 1));
                else
                    paint(y, to + 1, from + 1);
            }
        };
        if constexpr (F::kAnyOrder) {
            // The others keep their order.
            uint32_t kept = 0;
            for (uint32_t i = 0; i < nActive; ++i) {
                if (F::edge(active[i]).e.y == y) {
                    leave(active[i]);
                    continue;
                }
                if (kept != i) active[kept] = active[i];
                ++kept;
            }
            nActive = kept;
        } else {
            // The last takes its place (the quicksort's order follows from it).
            for (uint32_t i = 0; i < nActive;) {
                if (F::edge(active[i]).e.y != y) {
                    ++i;
                    continue;
                }
                leave(active[i]);
                active[i] = active[--nActive];
            }
        }
        nActive_ = nActive;
        const uint32_t n = nActive;
        F::template sortByX<S>(active, n);
        if constexpr (S == Span::Closed) {
            for (uint32_t i = 0; i + 1 < n; i += 2) paint(y, F::ceilX(active[i]), F::x(active[i + 1]) + 1);
            for (uint32_t i = 0; i < n; ++i) F::advance(active[i], y);
        } else {
            for (uint32_t i = 0; i + 1 < n; i += 2) {
                const int64_t from = F::x(active[i]), to = F::x(active[i + 1]);
                paint(y, from, std::max(to, from + 1));
                F::advance(active[i], y);
                F::advance(active[i + 1], y);
            }
        }
    }

  private:
    EdgeT* edges_;
    uint32_t n_;
    Active* active_ = nullptr;
    uint32_t nActive_ = 0, next_ = 0;
    int64_t yEnd_ = 0;
};

// The lines of one fill, painted as they come.
template <class F, Span S, class L>
[[gnu::flatten]] void scanLines(Scan<F, S>& scan, const Canvas<L>& cv, const Colour& c)
{
    for (int64_t y = scan.firstLine(); y <= scan.lastLine(); ++y)
        scan.line(y, [&](int64_t row, int64_t from, int64_t to) { cv.span(row, from, to, c); });
}

// One fill of n edges (see Scan); activeLine is the line reported when the
// active list cannot be obtained.
template <class F, Span S = Span::HalfOpen, class L>
void fillEdges(const Canvas<L>& cv, typename F::EdgeT* edges, uint32_t n, const Colour& c, int activeLine)
{
    Scan<F, S> scan(edges, n);
    if (scan.empty()) return;
    scan.begin(cv.height);
    ScratchBlock block;
    if (!block.obtainUnaligned(uint64_t{n} * sizeof(typename F::Active))) {
        scratchRefused(activeLine, "activeEdges");
        return;
    }
    scan.attach(block.as<typename F::Active>());
    scanLines(scan, cv, c);
}

// Holes [first, first + count) of an edge list.
struct Range {
    uint32_t first, count;
};

// Holes nested in one another, filled together: each hole's own fill (as
// fillEdges paints it) scanned line by line beside the others, and each
// line's spans of all of them merged before they are painted, so that a
// pixel inside nested holes is painted once, not once for each hole around
// it. False, nothing painted, when its scratch cannot be had (the holes are
// then filled one by one).
template <Span S, class L>
bool fillTogether(const Canvas<L>& cv, Edge* edges, const Range* holes, uint32_t nHoles, uint32_t nEdges,
                  const Colour& c)
{
    using Active = ExactFill::Active;
    using Run = std::pair<int64_t, int64_t>;
    using HoleScan = Scan<ExactFill, S>;
    // Runs of a line: at most one a pair of crossings and one an ending edge.
    ScratchBlock block;
    if (!block.obtainForSpeed(uint64_t{nHoles} * (sizeof(HoleScan) + sizeof(uint32_t)) +
                              uint64_t{nEdges} * (sizeof(Active) + 2 * sizeof(Run))))
        return false;
    HoleScan* scans = block.as<HoleScan>();
    Active* active = reinterpret_cast<Active*>(scans + nHoles);
    Run* runs = reinterpret_cast<Run*>(active + nEdges);
    // live: the holes scanning at its front, those not yet started from
    // `started` on, by their first lines.
    uint32_t* live = reinterpret_cast<uint32_t*>(runs + 2 * size_t{nEdges});
    uint32_t nScans = 0;
    uint64_t used = 0;
    for (uint32_t h = 0; h < nHoles; ++h) {
        HoleScan* scan = new (scans + nScans) HoleScan(edges + holes[h].first, holes[h].count);
        if (scan->empty()) continue;
        scan->begin(cv.height);
        scan->attach(active + used);
        used += scan->size();
        // A hole wholly below the image paints nothing.
        if (scan->firstLine() <= scan->lastLine()) {
            live[nScans] = nScans;
            ++nScans;
        }
    }
    std::sort(live, live + nScans, [&](uint32_t a, uint32_t b) { return scans[a].firstLine() < scans[b].firstLine(); });
    uint32_t started = 0, scanning = 0;
    int64_t y = 0;
    while (started < nScans || scanning > 0) {
        // Lines no hole crosses are skipped.
        if (scanning == 0) y = std::max(y, scans[live[started]].firstLine());
        for (; started < nScans && scans[live[started]].firstLine() <= y; ++started) live[scanning++] = live[started];
        uint64_t nRuns = 0;
        const auto gather = [&](int64_t, int64_t from, int64_t to) {
            from = std::max<int64_t>(from, 0);
            to = std::min(to, cv.width);
            if (from < to) runs[nRuns++] = {from, to};
        };
        // A line one hole crosses alone is painted as it comes.
        const auto paint = [&](int64_t row, int64_t from, int64_t to) { cv.span(row, from, to, c); };
        uint32_t kept = 0;
        for (uint32_t i = 0; i < scanning; ++i) {
            HoleScan& scan = scans[live[i]];
            if (scanning == 1)
                scan.line(y, paint);
            else
                scan.line(y, gather);
            if (scan.lastLine() > y) live[kept++] = live[i];
        }
        scanning = kept;
        sortAnyOrder(runs, static_cast<uint32_t>(nRuns), [](const Run& a, const Run& b) { return a.first < b.first; });
        for (uint64_t i = 0; i < nRuns;) {
            Run run = runs[i];
            for (++i; i < nRuns && runs[i].first <= run.second; ++i) run.second = std::max(run.second, runs[i].second);
            cv.span(y, run.first, run.second, c);
        }
        ++y;
    }
    return true;
}

template <class F, class L>
void drawEdges(const Canvas<L>& cv, const typename F::EdgeT* edges, uint32_t n, const Colour& c)
{
    for (uint32_t i = 0; i < n; ++i)
        drawLine<typename F::Slope>(cv, edges[i].s.x, edges[i].s.y, edges[i].e.x, edges[i].e.y, c);
}

// ---- Contour sets --------------------------------------------------------------------

struct ContourSet {
    const uint32_t* holeFlag;
    const uint32_t* numContourPoints;
    const uint32_t** contourStartPoints;
    uint32_t pointBufferSize;
    const uint32_t* pointBuffer;
    int32_t (*hierarchy)[4];

    // Contours of a consistent set number at most pointBufferSize / 2.
    uint32_t limit() const { return pointBufferSize / 2; }
    bool indexed(int32_t i) const { return i >= 0 && static_cast<uint32_t>(i) < limit(); }
    bool hole(int32_t i) const { return holeFlag && holeFlag[i]; }

    // The points of contour i when they lie inside the buffer, else none.
    uint32_t pointsOf(int32_t i, const uint32_t*& pts) const
    {
        pts = contourStartPoints[i];
        const uint32_t n = numContourPoints[i];
        const uintptr_t offset = reinterpret_cast<uintptr_t>(pts) - reinterpret_cast<uintptr_t>(pointBuffer);
        if (n == 0 || offset % sizeof(uint32_t) != 0) return 0;
        const uint64_t first = offset / sizeof(uint32_t);
        if (first >= pointBufferSize || 2 * uint64_t{n} > pointBufferSize - first) return 0;
        return n;
    }

    // Visits the top-level contours along the next links from contour 0, at
    // most limit() of them.
    template <class Visit>
    void walkTop(Visit visit) const
    {
        uint32_t budget = limit();
        for (int32_t top = 0; indexed(top) && budget > 0; top = hierarchy[top][0], --budget) visit(top);
    }

    // Visits contour `top` and, depth first, its descendants (children of a
    // contour are its first child and that child's next links), as
    // visit(index, level); at most limit() visits.
    template <class Visit>
    void walkSubtree(int32_t top, Visit visit) const
    {
        std::array<int32_t, kMaxDepth> resume; // where each open level goes on
        uint32_t depth = 0, budget = limit();
        int32_t cur = top;
        for (;;) {
            if (indexed(cur) && contourStartPoints[cur] != nullptr && budget > 0) {
                --budget;
                visit(cur, depth);
                const int32_t sibling = depth == 0 ? -1 : hierarchy[cur][0];
                if (depth < kMaxDepth) {
                    resume[depth++] = sibling;
                    cur = hierarchy[cur][2];
                } else {
                    cur = sibling;
                }
                continue;
            }
            if (depth == 0) return;
            cur = resume[--depth];
        }
    }
};

// What a top-level contour's subtree holds: its points (one edge at most
// each), and its holes' number and points.
struct Subtree {
    uint64_t points = 0, holes = 0, holePoints = 0;
};

Subtree measure(const ContourSet& set, int32_t top)
{
    Subtree t;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.pointsOf(i, pts);
        t.points += n;
        if (n == 0 || !set.hole(i)) return;
        ++t.holes;
        t.holePoints += n;
    });
    return t;
}

// Fills the holes of contour `top`'s subtree in the hole colour, each
// closed as a fill closes it: a hole with the holes below it in the subtree
// (nested in it, through the contours between) together, each pixel once;
// a hole with none below it by itself, as sibling holes are.
template <Span S, class L>
void fillHoles(const Canvas<L>& cv, const ContourSet& set, int32_t top, const Subtree& t, const Colour& c,
               int activeLine)
{
    ScratchBlock block;
    if (!block.obtainUnaligned(t.holePoints * sizeof(Edge) + t.holes * sizeof(Range))) {
        scratchRefused(__LINE__, "edgeBuffer");
        return;
    }
    Edge* edges = block.as<Edge>();
    Range* holes = reinterpret_cast<Range*>(edges + t.holePoints);
    uint32_t nHoles = 0, nEdges = 0, groupDepth = 0;
    const auto flush = [&] {
        if (nHoles == 1) {
            fillEdges<ExactFill, S>(cv, edges, nEdges, c, activeLine);
        } else if (nHoles > 1 && !fillTogether<S>(cv, edges, holes, nHoles, nEdges, c)) {
            for (uint32_t h = 0; h < nHoles; ++h)
                fillEdges<ExactFill, S>(cv, edges + holes[h].first, holes[h].count, c, activeLine);
        }
        nHoles = nEdges = 0;
    };
    set.walkSubtree(top, [&](int32_t i, uint32_t depth) {
        // The walk leaves a group's subtree at a contour no deeper than its
        // first hole.
        if (nHoles > 0 && depth <= groupDepth) flush();
        const uint32_t* pts;
        const uint32_t n = set.hole(i) ? set.pointsOf(i, pts) : 0;
        if (n == 0) return;
        if (nHoles == 0) groupDepth = depth;
        // A closed fill puts a spur's far end on an edge too.
        const uint32_t made = retrieveEdges<S == Span::Closed, Close::Always>(n, pts, edges + nEdges, plainEdge);
        holes[nHoles++] = {nEdges, made};
        nEdges += made;
    });
    flush();
}

// The points of the holes of contour `top`'s subtree. A hole's outline is
// drawn with each line from its upper end, so a point where two lines end,
// and a spur's tip, would be left out.
template <class L>
void drawHolePoints(const Canvas<L>& cv, const ContourSet& set, int32_t top, const Colour& c)
{
    if (!set.holeFlag) return;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.hole(i) ? set.pointsOf(i, pts) : 0;
        for (uint32_t k = 0; k < n; ++k) cv.pixel(pts[2 * size_t{k}], pts[2 * size_t{k} + 1], c);
    });
}

// Fills or outlines contour `top` with its descendants in the colour. A fill
// closes every contour and puts every point on an edge (spurs included).
// An outline closes a contour whose last point touches its first; a hole's
// edges are drawn as its first-rule fill has always left them, each from
// its upper end (a hole of one edge as it runs), with the hole's points.
template <class L>
void drawSubtree(const Canvas<L>& cv, const ContourSet& set, int32_t top, const Subtree& t, bool outline,
                 const Colour& c, int activeLine)
{
    ScratchBlock block;
    if (!block.obtainUnaligned(t.points * sizeof(Edge))) {
        scratchRefused(__LINE__, "edgeBuffer");
        return;
    }
    Edge* edges = block.as<Edge>();
    uint32_t n = 0;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t k = set.pointsOf(i, pts);
        if (k == 0) return;
        Edge* out = edges + n;
        if (!outline) {
            n += retrieveEdges<true, Close::Always>(k, pts, out, plainEdge);
        } else if (!set.hole(i)) {
            n += retrieveEdges<true, Close::Touching>(k, pts, out, plainEdge);
        } else {
            const uint32_t made = retrieveEdges<false, Close::Touching>(k, pts, out, plainEdge);
            if (made >= 2)
                for (uint32_t e = 0; e < made; ++e) ExactFill::orient(out[e]);
            n += made;
        }
    });
    if (outline) {
        drawEdges<ExactFill>(cv, edges, n, c);
        drawHolePoints(cv, set, top, c);
    } else {
        fillEdges<ExactFill, Span::Closed>(cv, edges, n, c, activeLine);
    }
}

// Every hole of the set in the hole colour first, then every contour in the
// colour: a pixel takes the hole colour only where no contour's fill or
// outline paints it, whatever the order of the top-level chain (a set
// listed with an outer border inside a hole before the border around the
// hole fills as one listed the other way).
template <class L>
void drawContours(const Canvas<L>& cv, uint32_t nContours, const ContourSet& set, int32_t thickness,
                  const Colour& colour, const Colour& holeColour, int activeLine)
{
    // An image without pixels takes none: nothing is walked.
    if (nContours == 0 || set.hierarchy == nullptr || cv.width == 0 || cv.height == 0) return;
    const bool outline = thickness != 0;
    if (set.holeFlag)
        set.walkTop([&](int32_t top) {
            const Subtree t = measure(set, top);
            if (t.holes == 0) return;
            // The hole colour keeps the first fill rule under outlines.
            if (outline)
                fillHoles<Span::HalfOpen>(cv, set, top, t, holeColour, activeLine);
            else
                fillHoles<Span::Closed>(cv, set, top, t, holeColour, activeLine);
        });
    set.walkTop([&](int32_t top) {
        const Subtree t = measure(set, top);
        if (t.points > 0) drawSubtree(cv, set, top, t, outline, colour, activeLine);
    });
}

} // namespace

void nrkDrawContouru8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours,
                       const uint32_t* holeFlag, const uint32_t* numContourPoints,
                       const uint32_t** contourStartPoints, uint32_t pointBufferSize, const uint32_t* pointBuffer,
                       int32_t (*hierarchy)[4], uint32_t, int32_t thickness, uint8_t color, uint8_t hole_color)
{
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {color, color, color}, {hole_color, hole_color, hole_color}, 592);
}

// Rows are srcStride bytes apart, whatever the stride: padding after a row's
// 3 x srcWidth bytes is never touched.
void nrkDrawContourInterleavedu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t nContours, const uint32_t* holeFlag, const uint32_t* numContourPoints,
                                  const uint32_t** contourStartPoints, uint32_t pointBufferSize,
                                  const uint32_t* pointBuffer, int32_t (*hierarchy)[4], uint32_t, int32_t thickness,
                                  uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR,
                                  uint8_t hole_colorG, uint8_t hole_colorB)
{
    const Canvas<Interleaved> cv{src, srcWidth, srcHeight, srcStride, 0};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {colorR, colorG, colorB}, {hole_colorR, hole_colorG, hole_colorB},
                 848);
}

// Planes R, G, B of srcHeight rows each, one after the other.
void nrkDrawContourPlanaru8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t nContours, const uint32_t* holeFlag, const uint32_t* numContourPoints,
                             const uint32_t** contourStartPoints, uint32_t pointBufferSize,
                             const uint32_t* pointBuffer, int32_t (*hierarchy)[4], uint32_t, int32_t thickness,
                             uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG,
                             uint8_t hole_colorB)
{
    const Canvas<Planar> cv{src, srcWidth, srcHeight, srcStride, size_t{srcHeight} * srcStride};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {colorR, colorG, colorB}, {hole_colorR, hole_colorG, hole_colorB},
                 957);
}

// ---- Fixed-point twin (cpu/norlakContourFix.h) --------------------------------------

int32_t edgeCompareXFix(const INRK_Edges_Fix* a, const INRK_Edges_Fix* b) { return a->s.x < b->s.x; }

int32_t edgeCompareYFix(const INRK_Edges_Fix* a, const INRK_Edges_Fix* b) { return a->s.y < b->s.y; }

void inrkCopyEdgeFix(INRK_Edges_Fix* dst, const INRK_Edges_Fix* src) { *dst = *src; }

void inrkSwapEdgeFix(INRK_Edges_Fix* edge) { std::swap(edge->s, edge->e); }

void inrkSwapEdgeValueFix(INRK_Edges_Fix* a, INRK_Edges_Fix* b) { std::swap(*a, *b); }

int32_t inrkQuicksortPartitionEdgesFix(INRK_Edges_Fix* edges, int32_t left, int32_t right, inrkEdgeCompareFix edgeCmp)
{
    return static_cast<int32_t>(partition(edges, left, right, [edgeCmp](const INRK_Edges_Fix& a, const INRK_Edges_Fix& b) {
        return edgeCmp(&a, &b) != 0;
    }));
}

void inrkQuicksortEdgesFix(INRK_Edges_Fix* edges, int32_t left, int32_t right, inrkEdgeCompareFix edgeCmp)
{
    if (left < right) FixFill::sortFix(edges + left, static_cast<uint32_t>(right - left + 1), edgeCmp);
}

uint32_t inrkRetrieveEdgesFix(uint32_t nPts, const uint32_t* pointBuffer, INRK_Edges_Fix* edges)
{
    return nPts ? retrieveEdges<false, Close::Touching>(nPts, pointBuffer, edges, fixEdge) : 0;
}

namespace {

// The twin's edges of contour `top` and its descendants, one contour after
// another, each hole filled in the hole colour as it is met (its records
// left as its fill reorders them).
uint32_t collectFixEdges(const Canvas<Gray>& cv, const ContourSet& set, int32_t top, INRK_Edges_Fix* edges,
                         const Colour& holeColour)
{
    uint32_t count = 0;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.pointsOf(i, pts);
        if (n == 0) return;
        const uint32_t made = retrieveEdges<false, Close::Touching>(n, pts, edges + count, fixEdge);
        if (set.hole(i)) fillEdges<FixFill>(cv, edges + count, made, holeColour, 592);
        count += made;
    });
    return count;
}

} // namespace

uint32_t inrkRetrieveAllEdgesFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 int32_t curIndex, uint32_t level, uint32_t pointBufferSize, const uint32_t* pointBuffer,
                                 const uint32_t* holeFlag, const uint32_t* numContourPoints,
                                 const uint32_t** contourStartPoints, int32_t (*hierarchy)[4], INRK_Edges_Fix* edges,
                                 uint8_t hole_color)
{
    if (!src || !pointBuffer || !numContourPoints || !contourStartPoints || !hierarchy || !edges) return 0;
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    const Colour hole{hole_color, hole_color, hole_color};
    if (level == 0) return collectFixEdges(cv, set, curIndex, edges, hole);
    // Deeper levels go on along the next links of curIndex.
    uint32_t count = 0, budget = set.limit();
    for (int32_t i = curIndex; set.indexed(i) && set.contourStartPoints[i] && budget > 0; i = hierarchy[i][0], --budget)
        count += collectFixEdges(cv, set, i, edges + count, hole);
    return count;
}

void inrkDrawLineFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, INRK_Points sPt,
                     INRK_Points ePt, int32_t, uint8_t color)
{
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    drawLine<FixSlope>(cv, sPt.x, sPt.y, ePt.x, ePt.y, {color, color, color});
}

void inrkDrawEgdeBufferFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           const INRK_Edges_Fix* edgeBuffer, uint32_t nEdges, int32_t, uint8_t color)
{
    if (!src || !edgeBuffer) return;
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    drawEdges<FixFill>(cv, edgeBuffer, nEdges, {color, color, color});
}

void inrkFillEgdeBufferFix(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           INRK_Edges_Fix* edgeBuffer, uint32_t nEdges, int32_t, uint8_t color)
{
    if (!src || !edgeBuffer) return;
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    fillEdges<FixFill>(cv, edgeBuffer, nEdges, {color, color, color}, 592);
}

// ---- Foreground mask -----------------------------------------------------------------

namespace {

// Outer borders of distinct 8-connected blobs cannot share a 2x2 block of
// the image's interior.
uint64_t maxOuterBorders(uint32_t w, uint32_t h)
{
    if (w <= 2 || h <= 2) return 1;
    return (uint64_t{w - 2} + 1) / 2 * ((uint64_t{h - 2} + 1) / 2);
}

// Marks written over the traced label plane, whose values are 0, 1 and the
// tracer's labels 2 and 254: a pixel of a kept blob, and background reached
// from the frame.
constexpr uint8_t kKept = 255;
constexpr uint8_t kOutside = 3;

// Flood over the label plane with a work list of (x, y) pairs. A pixel is
// marked as it is listed, so a flood lists each pixel once at most and the
// list never holds more than width x height pairs.
class Flood {
  public:
    Flood(uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, uint32_t* list)
        : src_(src), w_(w), h_(h), stride_(stride), list_(list)
    {
    }

    // Lists (x, y), marked, when it lies in the image and enters(its value).
    template <class Enters>
    void visit(int64_t x, int64_t y, uint8_t mark, Enters enters)
    {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t& v = src_[static_cast<size_t>(y) * stride_ + static_cast<size_t>(x)];
        if (!enters(v)) return;
        v = mark;
        list_[2 * n_] = static_cast<uint32_t>(x);
        list_[2 * n_ + 1] = static_cast<uint32_t>(y);
        ++n_;
    }

    // Spreads from the listed pixels to their 4 (or 8) neighbours until
    // nothing more enters.
    template <bool Eight, class Enters>
    void spread(uint8_t mark, Enters enters)
    {
        while (n_ > 0) {
            --n_;
            const int64_t x = list_[2 * n_], y = list_[2 * n_ + 1];
            visit(x + 1, y, mark, enters);
            visit(x - 1, y, mark, enters);
            visit(x, y + 1, mark, enters);
            visit(x, y - 1, mark, enters);
            if (Eight) {
                visit(x + 1, y + 1, mark, enters);
                visit(x - 1, y + 1, mark, enters);
                visit(x + 1, y - 1, mark, enters);
                visit(x - 1, y - 1, mark, enters);
            }
        }
    }

  private:
    uint8_t* src_;
    int64_t w_, h_;
    size_t stride_;
    uint32_t* list_;
    size_t n_ = 0;
};

} // namespace

// The repaint is done on pixels, by floods over the label plane rather
// than by filling the kept borders as polygons. Each kept border starts on
// a pixel of its blob; the blob is the 8-connected set of non-zero pixels
// around it. What a kept blob
// encloses is what the background, 4-connected as the tracer sees it,
// cannot reach from the cleared frame without crossing a kept blob.
void nrkSegmentFGMasku8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t,
                         uint32_t perimScale)
{
    const uint64_t capacity = maxOuterBorders(srcWidth, srcHeight);
    ScratchBlock counts, starts, hier;
    // Every block is asked for, whether or not one before it was refused.
    bool small = counts.obtainUnaligned(capacity * sizeof(uint32_t));
    small &= starts.obtainUnaligned(capacity * sizeof(uint32_t*));
    small &= hier.obtainUnaligned(capacity * 4 * sizeof(int32_t));
    if (!small || capacity > UINT32_MAX) {
        // The record the mask has always written for its small blocks.
        scratchRefused(1636, "numContourPoints && contourStartPoints && newNumContourPoints && newContourStartPoints "
                             "&& hierarchy && newHierarchy");
        return;
    }
    std::memset(counts.as(), 0, capacity * sizeof(uint32_t));
    std::memset(starts.as(), 0, capacity * sizeof(uint32_t*));
    std::memset(hier.as(), 0, capacity * 4 * sizeof(int32_t));

    // Up to four visits of every pixel.
    const uint64_t values = uint64_t{srcWidth} * srcHeight * 8;
    ScratchBlock pointBlock, listBlock;
    if (values > UINT32_MAX || !pointBlock.obtainUnaligned(values * sizeof(uint32_t))) {
        scratchRefused(1652, "pointBuffer");
        return;
    }
    void* handle = nrkFindContoursAllocate(srcStride);
    // The floods' work list, asked for where the kept contours' point buffer
    // used to be (and refused under its record).
    if (!listBlock.obtainUnaligned(uint64_t{srcWidth} * srcHeight * 2 * sizeof(uint32_t))) {
        scratchRefused(1661, "newPointBuffer");
        if (handle) nrkFindContoursDelete(handle);
        return;
    }

    const uint32_t pointBufferSize = static_cast<uint32_t>(values);
    auto* traced = hier.as<int32_t[4]>();
    // Left as it is by a tracing call that did not run.
    constexpr uint32_t kNotTraced = UINT32_MAX;
    uint32_t numContours = kNotTraced;
    nrkFindContoursExternalu8(src, srcWidth, srcHeight, srcStride, static_cast<uint32_t>(capacity), &numContours,
                              counts.as<uint32_t>(), starts.as<uint32_t*>(), pointBlock.as<uint32_t>(),
                              pointBufferSize, traced, handle);
    if (numContours != kNotTraced) {
        Flood flood(src, srcWidth, srcHeight, srcStride, listBlock.as<uint32_t>());
        const auto inBlob = [](uint8_t v) { return v != 0 && v != kKept; };
        int32_t cur = 0;
        for (uint32_t steps = 0; cur >= 0 && static_cast<uint32_t>(cur) < numContours && steps < numContours;
             ++steps, cur = traced[cur][0]) {
            const uint32_t n = counts.as<uint32_t>()[cur];
            if (n == 0 || n < perimScale) continue;
            const uint32_t* start = starts.as<uint32_t*>()[cur];
            flood.visit(start[0], start[1], kKept, inBlob);
            flood.spread<true>(kKept, inBlob);
        }
        const auto open = [](uint8_t v) { return v != kKept && v != kOutside; };
        for (uint32_t x = 0; x < srcWidth; ++x) {
            flood.visit(x, 0, kOutside, open);
            flood.visit(x, int64_t{srcHeight} - 1, kOutside, open);
        }
        for (uint32_t y = 0; y < srcHeight; ++y) {
            flood.visit(0, y, kOutside, open);
            flood.visit(int64_t{srcWidth} - 1, y, kOutside, open);
        }
        flood.spread<false>(kOutside, open);
        for (uint32_t y = 0; y < srcHeight; ++y) {
            uint8_t* row = src + size_t{y} * srcStride;
            for (uint32_t x = 0; x < srcWidth; ++x) row[x] = row[x] == kOutside ? 0 : 255;
        }
    }
    nrkFindContoursDelete(handle);
}
