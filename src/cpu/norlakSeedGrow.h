// Seeded region growing on 16-bit images (1 or 3 interleaved channels) by
// scan-line runs.
//
// A region is the start pixel and every pixel reached from it through
// 4-neighbour steps whose target is unlabelled and passes the similarity
// test (against the seed pixel in the fixed mode, against the pixel it is
// reached from in the relative one). The test is symmetric and the label
// states only grow, so the pixel set of a region, and the label numbers
// given in start order, do not depend on the order in which the region is
// walked: runs give the same labels as a pixel queue.
//
// Pending runs wait on a stack of requests "examine row y over [x1, x2],
// the pixels of row y - dy there being in the region" (each filled run
// requests the row ahead over its width and the row behind only where it
// overhangs its parent). The stack lives in a fixed block; a request that
// finds it full is dropped and noted, and once the stack is empty a sweep
// over the region's pixels restarts the growth from every neighbour that
// still joins, until no request was dropped. The region is therefore
// always complete, however small the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrk::seedgrow {

struct Request {
    uint32_t y, x1, x2;
    int32_t dy;
};

// |a - b| < threshold for int16 a, b as one unsigned comparison: the
// threshold is capped at 65536 (every difference is below it from there),
// and a zero threshold gives a count of 0 that no value is below.
struct Window {
    int32_t bias;
    uint32_t count;
    explicit Window(uint32_t thresh)
    {
        const uint32_t t = thresh > 65536 ? 65536 : thresh;
        bias = t > 0 ? static_cast<int32_t>(t - 1) : 0;
        count = t > 0 ? 2 * t - 1 : 0;
    }
    bool holds(int32_t d) const { return static_cast<uint32_t>(d + bias) < count; }
};

// The similarity rules: same(e, c) for pixel e reached from pixel c.
// Fixed rules ignore c.
struct FixedGray {
    static constexpr bool kRelative = false;
    int32_t lo;
    uint32_t count;
    FixedGray(int16_t ref, uint32_t thresh)
    {
        const Window win(thresh);
        lo = int32_t{ref} - win.bias;
        count = win.count;
    }
    bool same(const int16_t* e, const int16_t*) const { return static_cast<uint32_t>(int32_t{e[0]} - lo) < count; }
};

struct RelativeGray {
    static constexpr bool kRelative = true;
    Window win;
    bool same(const int16_t* e, const int16_t* c) const { return win.holds(int32_t{e[0]} - c[0]); }
};

// Three channels: squared differences summed in 64 bits (an int16
// difference squared three times does not fit 32 bits).
inline bool closeRgb(const int16_t* a, const int16_t* b, uint32_t thresh)
{
    int64_t sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int64_t d = int64_t{a[c]} - b[c];
        sum += d * d;
    }
    return sum < int64_t{thresh};
}

struct FixedRgb {
    static constexpr bool kRelative = false;
    const int16_t* ref;
    uint32_t thresh;
    bool same(const int16_t* e, const int16_t*) const { return closeRgb(e, ref, thresh); }
};

struct RelativeRgb {
    static constexpr bool kRelative = true;
    uint32_t thresh;
    bool same(const int16_t* e, const int16_t* c) const { return closeRgb(e, c, thresh); }
};

// The fixed gray run to the right: from labelled column x, the pixels
// x+1 .. last that are unlabelled with (uint32)(s - lo) < count take label,
// up to the first that is not; answers the run's last column. The kernel
// behind seedRunRight_ (this, or NEON blocks of 8 with this for the rest).
inline uint32_t runRightGray(const int16_t* s, uint32_t* lab, uint32_t x, uint32_t last, int32_t lo, uint32_t count,
                             uint32_t label)
{
    // Two pixels a step while both join (their labels read as one word),
    // then one at a time to the exact end.
    const uint64_t pair = uint64_t{label} * 0x100000001u;
    while (last - x >= 2) {
        uint64_t labels;
        std::memcpy(&labels, lab + x + 1, sizeof labels);
        const uint32_t d0 = static_cast<uint32_t>(int32_t{s[x + 1]} - lo);
        const uint32_t d1 = static_cast<uint32_t>(int32_t{s[x + 2]} - lo);
        if ((labels != 0) | (d0 >= count) | (d1 >= count)) break;
        std::memcpy(lab + x + 1, &pair, sizeof pair);
        x += 2;
    }
    while (x < last && lab[x + 1] == 0 && static_cast<uint32_t>(int32_t{s[x + 1]} - lo) < count) lab[++x] = label;
    return x;
}
using RunRight = uint32_t (*)(const int16_t*, uint32_t*, uint32_t, uint32_t, int32_t, uint32_t, uint32_t);

// The image, its labels (rows pitch bytes apart, already cleared) and the
// request stack of one call.
struct Plane {
    const uint8_t* src;
    size_t srcPitch;
    uint32_t cn;
    uint8_t* labels;
    size_t labelPitch;
    uint32_t w, h;
    Request* stack;
    size_t capacity;
    RunRight runRight;

    const int16_t* pixels(uint32_t y) const { return reinterpret_cast<const int16_t*>(src + size_t{y} * srcPitch); }
    uint32_t* labelRow(uint32_t y) const { return reinterpret_cast<uint32_t*>(labels + size_t{y} * labelPitch); }
};

template <class Rule>
class Grower {
  public:
    Grower(const Plane& p, const Rule& rule, uint32_t label) : p_(p), rule_(rule), label_(label) {}

    // The region of the start pixel, which joins unconditionally.
    void grow(uint32_t x, uint32_t y)
    {
        p_.labelRow(y)[x] = label_;
        seedRun(x, y);
        drain();
        while (dropped_) {
            dropped_ = false;
            sweep();
        }
    }

  private:
    const int16_t* at(const int16_t* row, uint32_t x) const { return row + size_t{x} * p_.cn; }

    // First column of the run through x (labelled) on its row.
    uint32_t extendLeft(const int16_t* s, uint32_t* lab, uint32_t x) const
    {
        while (x > 0 && lab[x - 1] == 0 && rule_.same(at(s, x - 1), at(s, x))) lab[--x] = label_;
        return x;
    }
    // Last column of the run through x: a pixel joins from its left
    // neighbour or, up to column x2, from its parent in row ps.
    uint32_t extendRight(const int16_t* s, uint32_t* lab, uint32_t x, const int16_t* ps, uint32_t x2) const
    {
        const uint32_t last = p_.w - 1;
        if constexpr (Rule::kRelative) {
            while (x < last && lab[x + 1] == 0 &&
                   (rule_.same(at(s, x + 1), at(s, x)) || (ps && x + 1 <= x2 && rule_.same(at(s, x + 1), at(ps, x + 1)))))
                lab[++x] = label_;
        } else {
            (void)ps;
            (void)x2;
            if constexpr (std::is_same_v<Rule, FixedGray>)
                x = p_.runRight(s, lab, x, last, rule_.lo, rule_.count, label_);
            else
                while (x < last && lab[x + 1] == 0 && rule_.same(at(s, x + 1), nullptr)) lab[++x] = label_;
        }
        return x;
    }

    void push(int64_t y, uint32_t x1, uint32_t x2, int32_t dy)
    {
        if (y < 0 || y >= p_.h) return;
        if (top_ == p_.capacity) {
            dropped_ = true;
            return;
        }
        p_.stack[top_++] = Request{static_cast<uint32_t>(y), x1, x2, dy};
    }

    // A run grown from labelled pixel (x, y) with no parent: both rows next
    // to it are examined over its whole width.
    void seedRun(uint32_t x, uint32_t y)
    {
        const int16_t* s = p_.pixels(y);
        uint32_t* lab = p_.labelRow(y);
        const uint32_t l = extendLeft(s, lab, x), r = extendRight(s, lab, x, nullptr, 0);
        push(int64_t{y} - 1, l, r, -1);
        push(int64_t{y} + 1, l, r, 1);
    }

    void examine(const Request q)
    {
        const int16_t* s = p_.pixels(q.y);
        const int16_t* ps = p_.pixels(static_cast<uint32_t>(int64_t{q.y} - q.dy));
        uint32_t* lab = p_.labelRow(q.y);
        for (uint32_t x = q.x1; x <= q.x2; ++x) {
            if (lab[x] != 0 || !rule_.same(at(s, x), at(ps, x))) continue;
            lab[x] = label_;
            const uint32_t l = extendLeft(s, lab, x), r = extendRight(s, lab, x, ps, q.x2);
            // Behind: only the overhangs (the parent run covers the rest).
            if (l < q.x1) push(int64_t{q.y} - q.dy, l, q.x1 - 1, -q.dy);
            if (r > q.x2) push(int64_t{q.y} - q.dy, q.x2 + 1, r, -q.dy);
            push(int64_t{q.y} + q.dy, l, r, q.dy);
            x = r + 1; // r + 1 is outside, labelled or does not join
        }
    }

    void drain()
    {
        // A copy: the request's slot is the next push's.
        while (top_ > 0) {
            const Request q = p_.stack[--top_];
            examine(q);
        }
    }

    // After dropped requests: every unlabelled neighbour that joins a
    // region pixel starts a run again.
    void sweep()
    {
        for (uint32_t y = 0; y < p_.h; ++y) {
            for (uint32_t x = 0; x < p_.w; ++x) {
                if (p_.labelRow(y)[x] != label_) continue;
                const int16_t* c = at(p_.pixels(y), x);
                const int64_t nb[4][2] = {{int64_t{x} - 1, y}, {int64_t{x} + 1, y}, {x, int64_t{y} - 1}, {x, int64_t{y} + 1}};
                for (const auto& e : nb) {
                    if (e[0] < 0 || e[1] < 0 || e[0] >= p_.w || e[1] >= p_.h) continue;
                    const uint32_t ex = static_cast<uint32_t>(e[0]), ey = static_cast<uint32_t>(e[1]);
                    uint32_t& l = p_.labelRow(ey)[ex];
                    if (l != 0 || !rule_.same(at(p_.pixels(ey), ex), c)) continue;
                    l = label_;
                    seedRun(ex, ey);
                    drain();
                }
            }
        }
    }

    const Plane& p_;
    Rule rule_;
    uint32_t label_;
    size_t top_ = 0;
    bool dropped_ = false;
};

// Every region of the call: the in-image, unlabelled positions of each
// seed's 3 x 3 neighbourhood in order, rows first, each starting the next
// label. Mode non-zero needs every seed inside the image (the caller checks).
inline void growSeeds(const Plane& p, uint32_t threshGrow, const uint32_t* seeds, uint32_t numSeed, uint8_t mode)
{
    uint32_t next = 0;
    for (uint32_t i = 0; i < numSeed; ++i) {
        const int64_t sx = seeds[2 * size_t{i}], sy = seeds[2 * size_t{i} + 1];
        for (int64_t py = sy - 1; py <= sy + 1; ++py)
            for (int64_t px = sx - 1; px <= sx + 1; ++px) {
                if (px < 0 || py < 0 || px >= p.w || py >= p.h) continue;
                const uint32_t x = static_cast<uint32_t>(px), y = static_cast<uint32_t>(py);
                if (p.labelRow(y)[x] != 0) continue;
                const uint32_t label = ++next;
                if (mode != 0) {
                    const int16_t* ref = p.pixels(static_cast<uint32_t>(sy)) + size_t(sx) * p.cn;
                    if (p.cn == 1)
                        Grower<FixedGray>(p, FixedGray(ref[0], threshGrow), label).grow(x, y);
                    else
                        Grower<FixedRgb>(p, FixedRgb{ref, threshGrow}, label).grow(x, y);
                } else if (p.cn == 1) {
                    Grower<RelativeGray>(p, RelativeGray{Window(threshGrow)}, label).grow(x, y);
                } else {
                    Grower<RelativeRgb>(p, RelativeRgb{threshGrow}, label).grow(x, y);
                }
            }
    }
}

} // namespace nrk::seedgrow
