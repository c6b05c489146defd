// Drawing a contour set (outlines or filled with holes in a hole colour)
// into one-channel, interleaved RGB and planar RGB images, and the
// foreground-mask clean-up that traces a mask's outer borders and repaints
// it as the filled union of the long ones.
//
// Contours become edges with collinear points merged (the test exact for
// any 32-bit coordinates) and a closing edge when the last point touches
// the first. A point that turns back along the line starts a new edge, so
// that every point of a one-pixel spur lies on an edge; only a hole under
// outlines merges it into the current edge. A hole's outline is drawn from
// the edges its fill has reoriented (each line from its upper end), with
// the hole's points drawn as well, which those lines can leave out. Lines
// leave out their end point.
//
// A fill paints every pixel inside or on the contour: even-odd over all
// edges of a contour and its descendants, one active edge list per scan
// line, each edge crossing each line at its exact x (from its integer end
// points), and each span from the ceiling of its left crossing to the floor
// of its right one, both included, with horizontal edges and lower ends
// added. A hole is filled so in the hole colour first; the fill of the
// contour holding it then paints the hole's border, which lies on its
// edges, so the hole colour stays on what lies strictly inside the border.
// Traced sets thus fill as the picture they were traced from, and as
// OpenCV's drawContours(FILLED, LINE_8) with the hierarchy fills them. The
// hole colour under outlines keeps the drawing's first fill rule (spans
// from the truncated left crossing up to the truncated right one, left
// out).
//
// What the drawing does with contour sets it was not made for:
// - Only pixels inside the image are written; coordinates are carried in 64
//   bits, and lines and spans are clipped to the image before they are
//   walked (same pixels inside the image as an unclipped walk).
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
//   that contour is not drawn and drawing goes on with the next.
// - The slope of an active edge is computed once, flagged apart from its
//   value: a slope of exactly -1 is a slope like any other.
// - Sorting the edges costs no more than n log n, and a line's active
//   edges, already in order when no two crossed since the line before,
//   sort in one pass (see Scan). Where the order of equal keys is seen,
//   the drawing's quicksort order is kept: a list in order in one pass, any
//   other worked out on its runs (see QuicksortOrder), so that a line whose
//   list an ending edge left out of order costs its runs, not the square of
//   its crossings.
// - The holes of a top-level contour's subtree are filled together, each
//   by its own rule, their spans merged line by line: a pixel inside nested
//   holes is painted once, not once for each hole around it (see
//   HoleFills).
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

// Edges of n >= 1 points (x, y pairs) into out; at most n. make turns two
// points into a record. A point that turns back is merged into the current
// edge, or with SplitTurns starts a new edge, so that the far end of a spur
// lies on an edge.
template <bool SplitTurns = false, class E, class Make>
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
    if (std::abs(last.x - first.x) <= 1 && std::abs(last.y - first.y) <= 1) out[count++] = make(last, first);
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

// Quicksort with the last element as pivot (the order of equal keys is that
// of this exact procedure).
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

// Sorts where the order of equal keys is not seen: an insertion sort, one
// pass on a list already in order, while its moves stay within n log2 n;
// past that the whole list by std::sort. Never more than n log n.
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

// The quicksort's order, worked out on runs of the list: a list in order
// in one pass, any other at a cost that follows its runs rather than the
// square of its length.
//
// A list already in order: the quicksort's partitions, each around the
// largest key left, move the last of every run of equal keys to the run's
// front and change nothing else (and cost the square of the list's
// length). Any other list is taken as pieces of its runs, and a partition
// of a task (the elements the quicksort sorts in one call, which end in
// the places it holds) is worked out on those pieces: each piece's elements
// less than the pivot are a prefix (found by bisection), they go left in
// scan order, and each of them, met while some not-less element has been
// seen, rotates those not-less ones by one (the partition's swap sends the
// first of them to the end); a last swap sends the first of them behind the
// rest, the pivot taking its place. So a partition costs the pieces it
// finds, not the elements it moves. Besides:
// - a task whose keys are distinct and equal none outside it ends in key
//   order, taken from a copy of the list sorted any way;
// - a task in order ends in the closed form above;
// - the last elements that exceed all others of their task stay where they
//   are (a partition around each finds all the others less).
// The tasks are taken smaller first, so that at most log2 n wait.
template <class T>
struct OrderScratch {
    // Bytes for lists of up to n elements.
    static uint64_t bytes(uint32_t n)
    {
        return uint64_t{n} * (2 * sizeof(T) + sizeof(uint32_t)) + pieceCapacity(n) * sizeof(Piece);
    }
    struct Piece {
        uint32_t b, e; // [b, e) of the list as it was
        uint32_t size() const { return e - b; }
    };
    // The pieces of the waiting tasks (each element in one at most) and
    // what a partition of a task of k pieces lays out from its own: at most
    // 8 k + 7.
    static uint64_t pieceCapacity(uint32_t n) { return 8 * uint64_t{n} + 16; }
};

template <class T, class Less>
class QuicksortOrder {
    using Piece = typename OrderScratch<T>::Piece;

  public:
    QuicksortOrder(T* a, uint32_t n, Less less, void* scratch)
        : a_(a), n_(n), less_(less), in_(static_cast<T*>(scratch)), sorted_(in_ + n),
          ties_(reinterpret_cast<uint32_t*>(sorted_ + n)),
          pieces_(reinterpret_cast<Piece*>(ties_ + n))
    {
    }

    void sort()
    {
        // Sorted any way, a list without equal keys is done.
        std::memcpy(static_cast<void*>(in_), a_, sizeof(T) * n_);
        sortAnyOrder(a_, n_, less_);
        uint32_t count = 0;
        for (uint32_t j = 0; j < n_; ++j) {
            if (j > 0 && !less_(a_[j - 1], a_[j])) ++count;
            ties_[j] = count;
        }
        if (count == 0) return;
        std::memcpy(static_cast<void*>(sorted_), a_, sizeof(T) * n_);
        uint64_t pieces = 0;
        for (uint32_t b = 0; b < n_;) {
            uint32_t e = b + 1;
            while (e < n_ && !less_(in_[e], in_[e - 1])) ++e;
            pieces_[pieces++] = {b, e};
            b = e;
        }
        solve(0, pieces, 0, n_);
    }

  private:
    const T& at(uint32_t i) const { return in_[i]; }
    // The elements of sorted places o .. o + len - 1 hold keys that equal
    // one another or the keys next to them.
    bool tied(uint32_t o, uint32_t len) const { return ties_[std::min(o + len, n_ - 1)] != ties_[o > 0 ? o - 1 : 0]; }
    // Whether x may follow the last element of p in one piece.
    bool follows(const Piece& p, const Piece& x) const { return p.e == x.b && !less_(at(x.b), at(x.b - 1)); }

    // Sorts the task of len elements whose pieces lie at pieces_[first ..
    // first + count) into a_[o .. o + len); the pieces above are free.
    void solve(uint64_t first, uint64_t count, uint32_t o, uint32_t len)
    {
        for (;;) {
            Piece* r = pieces_ + first;
            if (len == 1) a_[o] = at(r[0].b);
            if (len <= 1) return;
            if (!tied(o, len)) {
                std::memcpy(static_cast<void*>(a_ + o), sorted_ + o, sizeof(T) * len);
                return;
            }
            bool inOrder = true;
            for (uint64_t k = 1; k < count && inOrder; ++k) inOrder = !less_(at(r[k].b), at(r[k - 1].e - 1));
            if (inOrder) {
                closedForm(r, count, o);
                return;
            }
            count = peel(r, count, o, len);
            if (len <= 1) continue;
            // The partition around the last element.
            Piece& lastPiece = r[count - 1];
            const T pivot = at(--lastPiece.e);
            if (lastPiece.size() == 0) --count;
            Piece* left = r + count;
            uint64_t nLeft = 0;
            uint32_t leftLen = 0;
            // The not-less ones, a queue in a ring of cap pieces: every piece
            // of the task and every rotation adds at most one.
            const uint64_t cap = 2 * count + 4;
            Piece* ring = left + count + 1;
            uint64_t head = 0, nRing = 0;
            uint32_t ringLen = 0;
            const auto pushLeft = [&](Piece x) {
                if (nLeft > 0 && follows(left[nLeft - 1], x))
                    left[nLeft - 1].e = x.e;
                else
                    left[nLeft++] = x;
            };
            const auto pushRing = [&](Piece x) {
                Piece* back = nRing > 0 ? &ring[(head + nRing - 1) % cap] : nullptr;
                if (back && follows(*back, x)) {
                    back->e = x.e;
                } else {
                    ring[(head + nRing) % cap] = x;
                    ++nRing;
                }
            };
            const auto rotate = [&](uint32_t k) {
                for (k %= ringLen; k > 0;) {
                    Piece& f = ring[head];
                    const uint32_t moved = std::min(k, f.size());
                    const Piece x{f.b, f.b + moved};
                    f.b += moved;
                    if (f.size() == 0) {
                        head = (head + 1) % cap;
                        --nRing;
                    }
                    pushRing(x);
                    k -= moved;
                }
            };
            for (uint64_t i = 0; i < count; ++i) {
                const Piece p = r[i];
                uint32_t lo = p.b, hi = p.e;
                while (lo < hi) {
                    const uint32_t mid = lo + (hi - lo) / 2;
                    if (less_(at(mid), pivot))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                if (lo > p.b) {
                    pushLeft({p.b, lo});
                    leftLen += lo - p.b;
                    if (ringLen > 0) rotate(lo - p.b);
                }
                if (lo < p.e) {
                    pushRing({lo, p.e});
                    ringLen += p.e - lo;
                }
            }
            if (ringLen > 0) rotate(1);
            a_[o + leftLen] = pivot;
            // The larger part waits at first, the smaller is laid above it
            // and sorted now.
            Piece* right = ring + cap;
            for (uint64_t i = 0; i < nRing; ++i) right[i] = ring[(head + i) % cap];
            const bool leftSmaller = leftLen < ringLen;
            const Piece* small = leftSmaller ? left : right;
            const uint64_t nSmall = leftSmaller ? nLeft : nRing, nLarge = leftSmaller ? nRing : nLeft;
            Piece* aside = right + nRing;
            std::memcpy(static_cast<void*>(aside), small, nSmall * sizeof(Piece));
            std::memmove(static_cast<void*>(r), leftSmaller ? right : left, nLarge * sizeof(Piece));
            std::memmove(static_cast<void*>(r + nLarge), aside, nSmall * sizeof(Piece));
            const uint32_t rightO = o + leftLen + 1;
            solve(first + nLarge, nSmall, leftSmaller ? o : rightO, leftSmaller ? leftLen : ringLen);
            count = nLarge;
            if (leftSmaller) o = rightO;
            len = leftSmaller ? ringLen : leftLen;
        }
    }

    // Takes off the task's last elements that exceed all its others, in
    // place; returns the pieces left.
    uint64_t peel(Piece* r, uint64_t count, uint32_t o, uint32_t& len)
    {
        // largest[k]: the piece among 0 .. k whose last element is largest.
        uint32_t* largest = reinterpret_cast<uint32_t*>(r + count);
        for (uint64_t k = 0; k < count; ++k)
            largest[k] = k > 0 && less_(at(r[k].e - 1), at(r[largest[k - 1]].e - 1)) ? largest[k - 1]
                                                                                       : static_cast<uint32_t>(k);
        for (; count > 0; --count) {
            Piece& p = r[count - 1];
            for (; p.size() > 0; --p.e, --len) {
                const T& x = at(p.e - 1);
                if (p.size() > 1 && !less_(at(p.e - 2), x)) return count;
                if (count > 1 && !less_(at(r[largest[count - 2]].e - 1), x)) return count;
                a_[o + len - 1] = x;
            }
        }
        return 0;
    }

    // The task's pieces in order: each run of equal keys with its last first.
    void closedForm(const Piece* r, uint64_t count, uint32_t o)
    {
        uint64_t k = 0;
        uint32_t i = r[0].b;
        const auto step = [&](uint64_t& kk, uint32_t& ii) {
            if (++ii == r[kk].e && ++kk < count) ii = r[kk].b;
        };
        while (k < count) {
            const uint64_t k0 = k;
            const uint32_t i0 = i;
            uint32_t last = i, size = 1;
            for (step(k, i); k < count && !less_(at(i0), at(i)); step(k, i)) {
                last = i;
                ++size;
            }
            a_[o++] = at(last);
            uint64_t kk = k0;
            uint32_t ii = i0;
            for (uint32_t m = 1; m < size; ++m, step(kk, ii)) a_[o++] = at(ii);
        }
    }

    T* a_;
    uint32_t n_;
    Less less_;
    T* in_;        // the list as it was
    T* sorted_;    // the same in key order, equal keys in any order
    uint32_t* ties_; // ties_[j]: places i <= j whose key equals the one before
    Piece* pieces_;
};

// The quicksort's order of a[0 .. n-1], with scratch of
// OrderScratch<T>::bytes(n) (null: by the quicksort itself where the list
// is not in order).
template <class T, class Less>
void quicksortOrder(T* a, uint32_t n, Less less, void* scratch)
{
    uint32_t i = 1;
    while (i < n && !less(a[i], a[i - 1])) ++i;
    if (i < n) {
        if (scratch)
            QuicksortOrder<T, Less>(a, n, less, scratch).sort();
        else
            quicksort(a, 0, int64_t{n} - 1, less);
        return;
    }
    for (uint32_t first = 0; first < n;) {
        uint32_t last = first;
        while (last + 1 < n && !less(a[first], a[last + 1])) ++last;
        if (last > first) std::rotate(a + first, a + last, a + last + 1);
        first = last + 1;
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
struct ExactFill {
    using EdgeT = Edge;
    struct Active {
        Edge edge;
        int64_t x;       // crossing of line `line`, truncated
        int64_t line;    // the line x belongs to
        int64_t rem;     // remainder of the crossing, 0 <= rem < height
        int64_t stepX;   // floor((e.x - s.x) / height)
        int64_t stepRem; // (e.x - s.x) - stepX * height
    };
    using Slope = DoubleSlope;
    static Active activate(const Edge& e)
    {
        Active a{e, e.s.x, e.s.y, 0, 0, 0};
        const int64_t dx = e.e.x - e.s.x, height = e.e.y - e.s.y;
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
    // The ceiling of the crossing, and whether it is a whole number.
    static int64_t ceilX(const Active& a) { return a.x + (a.rem != 0); }
    static bool whole(const Active& a) { return a.rem == 0; }
    static void orient(Edge& e)
    {
        if (e.s.y > e.e.y) std::swap(e.s, e.e);
    }
    static constexpr bool kAnyOrder = true;
    static void sortByTop(Edge* e, uint32_t n, bool anyOrder, void* scratch)
    {
        const auto less = [](const Edge& a, const Edge& b) { return a.s.y < b.s.y; };
        if (anyOrder)
            std::sort(e, e + n, less);
        else
            quicksortOrder(e, n, less, scratch);
    }
    // By truncated crossing; a closed fill puts a whole crossing before the
    // others of its pixel, so that it ends a span left of them or starts one
    // (their order among themselves changes no pixel).
    template <Span S>
    static void sortByX(Active* a, uint32_t n, bool anyOrder, void* scratch)
    {
        const auto less = [](const Active& p, const Active& q) {
            if constexpr (S == Span::Closed)
                return p.x < q.x || (p.x == q.x && p.rem == 0 && q.rem != 0);
            else
                return p.x < q.x;
        };
        if (anyOrder)
            sortAnyOrder(a, n, less);
        else
            quicksortOrder(a, n, less, scratch);
    }
    // x on line y + 1 (y lies above the edge's lower end, so its height is
    // at least 1). One step from line y; an edge that was not stepped on
    // the line before (one a half-open fill left unpaired) is computed
    // afresh in 128 bits.
    static void advance(Active& a, int64_t y)
    {
        const Edge& e = a.edge;
        const int64_t height = e.e.y - e.s.y;
        if (a.line == y) {
            a.x += a.stepX;
            a.rem += a.stepRem;
            if (a.rem >= height) {
                a.rem -= height;
                ++a.x;
            }
        } else {
            const __int128 num = static_cast<__int128>(e.e.x) * height - static_cast<__int128>(e.e.y - y - 1) * (e.e.x - e.s.x);
            a.x = static_cast<int64_t>(num / height);
            a.rem = static_cast<int64_t>(num % height);
        }
        a.line = y + 1;
    }
};

// The fixed-point twin: copies of the records, s.x the current x, the slope
// as (delta, Qdelta) once known.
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
    // The twin keeps the quicksort's order throughout.
    static constexpr bool kAnyOrder = false;
    static void sortByTop(INRK_Edges_Fix* e, uint32_t n, bool, void* scratch)
    {
        sortFix(e, n, edgeCompareYFix, scratch);
    }
    template <Span>
    static void sortByX(Active* a, uint32_t n, bool, void* scratch)
    {
        sortFix(a, n, edgeCompareXFix, scratch);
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
    static void sortFix(INRK_Edges_Fix* e, uint32_t n, inrkEdgeCompareFix cmp, void* scratch)
    {
        quicksortOrder(e, n, [cmp](const INRK_Edges_Fix& a, const INRK_Edges_Fix& b) { return cmp(&a, &b) != 0; },
                       scratch);
    }
};

bool samePoint(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// Whether the edges, read in order, make closed chains: each starts where
// the one before ends, or starts a chain, and each chain ends where it
// started (a contour whose last point touches its first). Every point then
// ends an even number of edges, and every line crosses an even number.
bool closedChains(const Edge* e, uint32_t n)
{
    uint32_t first = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (i + 1 < n && samePoint(e[i + 1].s, e[i].e)) continue;
        if (!samePoint(e[i].e, e[first].s)) return false;
        first = i + 1;
    }
    return true;
}

// Scratch of the quicksort's order for n edges of a fill, as top ends and
// as active edges.
template <class F>
uint64_t orderBytes(uint32_t n)
{
    return std::max(OrderScratch<typename F::EdgeT>::bytes(n), OrderScratch<typename F::Active>::bytes(n));
}

// Even-odd scan-line fill of n edges, reordered in place (upper end first,
// sorted by it), a line at a time. An edge is active on the lines from its
// upper end to the one above its lower end; the crossings of a line pair up
// in order. A closed fill moves every active edge on, so each crossing is
// exact on each line, and paints the crossing of an edge left unpaired (an
// open contour) where it is a whole number; a half-open fill moves only the
// paired ones.
//
// What a line paints follows from its crossings in order, whichever of
// equal ones comes first, except where a half-open fill leaves one
// unpaired: that one keeps its crossing of the line before, and which of
// equal ones it is, the quicksort's order decides. So a closed fill, and a
// half-open one of closed chains (every line even), keep their active
// edges in order from line to line and sort them in any order; a half-open
// fill of open chains, and the twin, keep the quicksort's order.
template <class F, Span S>
class Scan {
  public:
    using EdgeT = typename F::EdgeT;
    using Active = typename F::Active;

    Scan(EdgeT* edges, uint32_t n) : edges_(edges), n_(n)
    {
        if constexpr (F::kAnyOrder)
            if (!empty()) anyOrder_ = S == Span::Closed || closedChains(edges, n);
    }
    // A closed fill paints a lone point's edge; a half-open one needs two.
    bool empty() const { return n_ < (S == Span::Closed ? 1u : 2u); }
    // Whether the fill keeps the quicksort's order (scratch of
    // orderBytes<F>(n) lets it do so without its square).
    bool keepsOrder() const { return !anyOrder_; }
    uint32_t size() const { return n_; }
    // Orients and sorts the edges; lines below the image are not scanned.
    void begin(int64_t height, void* order)
    {
        order_ = order;
        for (uint32_t i = 0; i < n_; ++i) {
            F::orient(edges_[i]);
            yEnd_ = std::max<int64_t>(yEnd_, edges_[i].e.y);
        }
        F::sortByTop(edges_, n_, anyOrder_, order_);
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
        const bool anyOrder = anyOrder_;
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
        if (anyOrder) {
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
        F::template sortByX<S>(active, n, anyOrder, order_);
        if constexpr (S == Span::Closed) {
            for (uint32_t i = 0; i < n; i += 2) {
                if (i + 1 < n)
                    paint(y, F::ceilX(active[i]), F::x(active[i + 1]) + 1);
                else if (F::whole(active[i]))
                    paint(y, F::x(active[i]), F::x(active[i]) + 1);
            }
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
    bool anyOrder_ = false;
    void* order_ = nullptr;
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
    // Without its scratch the order is the quicksort's own.
    ScratchBlock order;
    if (scan.keepsOrder()) order.obtainForSpeed(orderBytes<F>(n));
    scan.begin(cv.height, order.get());
    ScratchBlock block;
    if (!block.obtainUnaligned(uint64_t{n} * sizeof(typename F::Active))) {
        scratchRefused(activeLine, "activeEdges");
        return;
    }
    scan.attach(block.as<typename F::Active>());
    scanLines(scan, cv, c);
}

// The holes of a subtree, filled together: each hole's own fill (as
// fillEdges paints it) scanned line by line beside the others, and each
// line's spans of all of them merged before they are painted, so that a
// pixel inside nested holes is painted once, not once for each hole around
// it. Their scratch is one block, asked for before the edges are collected.
template <class F, Span S>
class HoleFills {
  public:
    using EdgeT = typename F::EdgeT;
    using Active = typename F::Active;
    using Run = std::pair<int64_t, int64_t>;

    // Room for `holes` holes of `points` points in all, the largest of
    // `largest`; false when it cannot be had (the holes are then filled
    // one by one as they are met).
    bool obtain(uint64_t holes, uint64_t points, uint32_t largest)
    {
        const uint64_t orderSize = S == Span::Closed && F::kAnyOrder ? 0 : orderBytes<F>(largest);
        const uint64_t bytes = holes * (sizeof(Scan<F, S>) + sizeof(uint32_t) + sizeof(Range)) +
                               points * (sizeof(Active) + 2 * sizeof(Run)) + orderSize;
        if (holes == 0 || !block_.obtainForSpeed(bytes)) return false;
        scans_ = block_.as<Scan<F, S>>();
        active_ = reinterpret_cast<Active*>(scans_ + holes);
        runs_ = reinterpret_cast<Run*>(active_ + points);
        uint8_t* order = reinterpret_cast<uint8_t*>(runs_ + 2 * points);
        order_ = orderSize ? order : nullptr;
        ranges_ = reinterpret_cast<Range*>(order + orderSize);
        live_ = reinterpret_cast<uint32_t*>(ranges_ + holes);
        return true;
    }
    // Hole edges[first .. first + count), to be filled.
    void add(uint32_t first, uint32_t count) { ranges_[nRanges_++] = {first, count}; }

    template <class L>
    void fill(const Canvas<L>& cv, EdgeT* edges, const Colour& c)
    {
        uint32_t nScans = 0;
        uint64_t used = 0;
        for (uint32_t h = 0; h < nRanges_; ++h) {
            Scan<F, S>* scan = new (scans_ + nScans) Scan<F, S>(edges + ranges_[h].first, ranges_[h].count);
            if (scan->empty()) continue;
            scan->begin(cv.height, order_);
            scan->attach(active_ + used);
            used += scan->size();
            // A hole wholly below the image paints nothing.
            if (scan->firstLine() <= scan->lastLine()) {
                live_[nScans] = nScans;
                ++nScans;
            }
        }
        // live_: the holes scanning at its front, those not yet started
        // from `started` on, by their first lines.
        std::sort(live_, live_ + nScans,
                  [&](uint32_t a, uint32_t b) { return scans_[a].firstLine() < scans_[b].firstLine(); });
        uint32_t started = 0, scanning = 0;
        int64_t y = 0;
        while (started < nScans || scanning > 0) {
            // Lines no hole crosses are skipped.
            if (scanning == 0) y = std::max(y, scans_[live_[started]].firstLine());
            for (; started < nScans && scans_[live_[started]].firstLine() <= y; ++started)
                live_[scanning++] = live_[started];
            uint64_t nRuns = 0;
            const auto gather = [&](int64_t, int64_t from, int64_t to) {
                from = std::max<int64_t>(from, 0);
                to = std::min(to, cv.width);
                if (from < to) runs_[nRuns++] = {from, to};
            };
            // A line one hole crosses alone is painted as it comes.
            const auto paint = [&](int64_t row, int64_t from, int64_t to) { cv.span(row, from, to, c); };
            uint32_t kept = 0;
            for (uint32_t i = 0; i < scanning; ++i) {
                Scan<F, S>& scan = scans_[live_[i]];
                if (scanning == 1)
                    scan.line(y, paint);
                else
                    scan.line(y, gather);
                if (scan.lastLine() > y) live_[kept++] = live_[i];
            }
            scanning = kept;
            const auto byStart = [](const Run& a, const Run& b) { return a.first < b.first; };
            sortAnyOrder(runs_, static_cast<uint32_t>(nRuns), byStart);
            for (uint64_t i = 0; i < nRuns;) {
                Run run = runs_[i];
                for (++i; i < nRuns && runs_[i].first <= run.second; ++i)
                    run.second = std::max(run.second, runs_[i].second);
                cv.span(y, run.first, run.second, c);
            }
            ++y;
        }
    }

  private:
    struct Range {
        uint32_t first, count;
    };
    ScratchBlock block_;
    Scan<F, S>* scans_ = nullptr;
    Active* active_ = nullptr;
    Run* runs_ = nullptr;
    Range* ranges_ = nullptr;
    uint32_t* live_ = nullptr;
    uint8_t* order_ = nullptr;
    uint32_t nRanges_ = 0;
};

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

// What a drawing does with the contours of a set: a fill puts every point
// on an edge (spurs included) and fills holes closed; an outline does so
// for all but the holes, whose half-open fills keep their first pixels
// (and whose outlines are drawn from those fills' records); the
// fixed-point twin keeps the first rule throughout.
enum class Style { Twin, Outline, Fill };

// How a drawing's style fills its holes.
template <Style D>
constexpr Span kHoleSpan = D == Style::Fill ? Span::Closed : Span::HalfOpen;

// Collects the edges of contour `top` and its descendants into edges, holes
// filled in the hole colour as they are met, or, with `holes`, listed there
// to be filled together; returns their number. A hole keeps its fill's
// edges, reoriented and reordered, for its outline too.
template <class F, Style D, class L, class Make>
uint32_t collectEdges(const Canvas<L>& cv, const ContourSet& set, int32_t top, typename F::EdgeT* edges,
                      const Colour& holeColour, int activeLine, Make make, HoleFills<F, kHoleSpan<D>>* holes = nullptr)
{
    uint32_t count = 0;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.pointsOf(i, pts);
        if (n == 0) return;
        const bool hole = set.holeFlag && set.holeFlag[i];
        const bool split = D == Style::Fill || (D == Style::Outline && !hole);
        const uint32_t made = split ? retrieveEdges<true>(n, pts, edges + count, make)
                                    : retrieveEdges(n, pts, edges + count, make);
        if (hole && holes)
            holes->add(count, made);
        else if (hole)
            fillEdges<F, kHoleSpan<D>>(cv, edges + count, made, holeColour, activeLine);
        count += made;
    });
    return count;
}

// The points of the holes of contour `top`'s subtree. A hole's outline is
// drawn from its fill's records, each line from its upper end, so a point
// where two lines end, and a spur's tip, would be left out.
template <class L>
void drawHolePoints(const Canvas<L>& cv, const ContourSet& set, int32_t top, const Colour& c)
{
    if (!set.holeFlag) return;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.holeFlag[i] ? set.pointsOf(i, pts) : 0;
        for (uint32_t k = 0; k < n; ++k) cv.pixel(pts[2 * size_t{k}], pts[2 * size_t{k} + 1], c);
    });
}

Edge plainEdge(const Point& s, const Point& e) { return {s, e}; }

// What a top-level contour's subtree holds: its points (one edge at most
// each), and its holes' number, points and largest one.
struct Subtree {
    uint64_t points = 0, holes = 0, holePoints = 0;
    uint32_t largestHole = 0;
};

// Collects the edges of a top-level contour's subtree, its holes filled
// together where their scratch can be had, else one by one.
template <Style D, class L>
uint32_t collectAndFillHoles(const Canvas<L>& cv, const ContourSet& set, int32_t top, const Subtree& t, Edge* edges,
                             const Colour& holeColour, int activeLine)
{
    // A lone hole paints each pixel once by itself.
    HoleFills<ExactFill, kHoleSpan<D>> fills;
    if (t.holes < 2 || !fills.obtain(t.holes, t.holePoints, t.largestHole))
        return collectEdges<ExactFill, D>(cv, set, top, edges, holeColour, activeLine, plainEdge);
    const uint32_t n = collectEdges<ExactFill, D>(cv, set, top, edges, holeColour, activeLine, plainEdge, &fills);
    fills.fill(cv, edges, holeColour);
    return n;
}

template <class L>
void drawContours(const Canvas<L>& cv, uint32_t nContours, const ContourSet& set, int32_t thickness,
                  const Colour& colour, const Colour& holeColour, int activeLine)
{
    if (nContours == 0 || set.hierarchy == nullptr) return;
    uint32_t budget = set.limit();
    for (int32_t top = 0; set.indexed(top) && budget > 0; top = set.hierarchy[top][0], --budget) {
        Subtree t;
        set.walkSubtree(top, [&](int32_t i, uint32_t) {
            const uint32_t* pts;
            const uint32_t n = set.pointsOf(i, pts);
            t.points += n;
            if (n == 0 || !set.holeFlag || !set.holeFlag[i]) return;
            ++t.holes;
            t.holePoints += n;
            t.largestHole = std::max(t.largestHole, n);
        });
        if (t.points == 0) continue;
        ScratchBlock block;
        if (!block.obtainUnaligned(t.points * sizeof(Edge))) {
            scratchRefused(__LINE__, "edgeBuffer");
            continue;
        }
        Edge* edges = block.as<Edge>();
        if (thickness != 0) {
            const uint32_t n = collectAndFillHoles<Style::Outline>(cv, set, top, t, edges, holeColour, activeLine);
            drawEdges<ExactFill>(cv, edges, n, colour);
            drawHolePoints(cv, set, top, colour);
        } else {
            // The hole colour stays on what lies strictly inside a hole's
            // border: the border's own pixels are on an edge of the subtree.
            const uint32_t n = collectAndFillHoles<Style::Fill>(cv, set, top, t, edges, holeColour, activeLine);
            fillEdges<ExactFill, Span::Closed>(cv, edges, n, colour, activeLine);
        }
    }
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
    if (left >= right) return;
    const uint32_t n = static_cast<uint32_t>(right - left + 1);
    const uint64_t bytes = OrderScratch<INRK_Edges_Fix>::bytes(n);
    ScratchBlock order;
    order.obtainForSpeed(bytes);
    FixFill::sortFix(edges + left, n, edgeCmp, order.get());
}

uint32_t inrkRetrieveEdgesFix(uint32_t nPts, const uint32_t* pointBuffer, INRK_Edges_Fix* edges)
{
    return nPts ? retrieveEdges(nPts, pointBuffer, edges, fixEdge) : 0;
}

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
    if (level == 0) return collectEdges<FixFill, Style::Twin>(cv, set, curIndex, edges, hole, 592, fixEdge);
    // Deeper levels go on along the next links of curIndex.
    uint32_t count = 0, budget = set.limit();
    for (int32_t i = curIndex; set.indexed(i) && set.contourStartPoints[i] && budget > 0; i = hierarchy[i][0], --budget)
        count += collectEdges<FixFill, Style::Twin>(cv, set, i, edges + count, hole, 592, fixEdge);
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
