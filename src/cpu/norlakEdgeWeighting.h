// Wavelet-domain edge weighting of a one-level map in the natural layout:
// the pieces shared by the portable worker (norlakImagePostProcC.cpp) and
// the NEON worker (norlakImagePostProcV.cpp).
//
// LL is the top-left cw x ch block (cw = ceil(w/2), ch = ceil(h/2)); for an
// LL position (i, j) the detail coefficients are top-right (i, cw + j) and
// bottom-left (ch + i, j), weighted with the HL threshold, and bottom-right
// (ch + i, cw + j), weighted with the HH threshold. LL is only read, the
// details only written, so positions may be taken in any order.
//
// Gradients of LL at (i, j), in 32 bits (they reach 4 * 65535):
//   s(r, j) = x[r][j-1] + 2 x[r][j] + x[r][j+1]   (x[r][-1] = x[r][1], x[r][cw] = x[r][cw-1])
//   u(i, c) = x[i-1][c] + 2 x[i][c] + x[i+1][c]   (x[-1] = x[1], x[ch] = x[ch-1])
//   gv = |s(i, j) - s(i+1, j)|,  gh = |u(i, j) - u(i, j+1)|
// With those edge rules the last LL row has gv = 0 and the last LL column
// gh = 0. An odd-sized map has fewer detail rows or columns than LL: with an
// odd width the last LL column has its bottom-left coefficients alone
// (weighted from gv), with an odd height the last LL row its top-right ones
// alone (weighted from gh), and the corner LL position of a map odd both
// ways has none.
#pragma once

#include "common/norlakLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

NRK_INTERNAL_API void dwt_edge_weighting(int16_t* p_input, uint32_t width, uint32_t height, size_t stride,
                                         uint32_t weight, uint32_t edge_limit, uint32_t hl_threshold,
                                         uint32_t hh_threshold, uint32_t edge_denoise_factor);
NRK_INTERNAL_API void dwt_edge_weightingV(int16_t* p_input, uint32_t width, uint32_t height, size_t stride,
                                          uint32_t weight, uint32_t edge_limit, uint32_t hl_threshold,
                                          uint32_t hh_threshold, uint32_t edge_denoise_factor);

namespace nrk::edge {

inline int32_t min1(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t max1(int32_t a, int32_t b) { return a > b ? a : b; }

struct Weights {
    uint32_t weight, factor;
    // Thresholds and the edge limit of 2^31 and more mean "no bound" and "no
    // cap": they are held at 2^31 - 1, beyond any magnitude (32768) and any
    // gradient (4 * 65535), so that m - T and min(G, limit) stay in int32.
    uint32_t hlThreshold, hhThreshold;
    int32_t edgeLimit;

    Weights(uint32_t wt, uint32_t f, uint32_t hl, uint32_t hh, uint32_t limit)
        : weight(wt), factor(f), hlThreshold(hold(hl)), hhThreshold(hold(hh)),
          edgeLimit(static_cast<int32_t>(hold(limit)))
    {
    }
    static uint32_t hold(uint32_t v) { return v > 0x7FFFFFFFu ? 0x7FFFFFFFu : v; }
};

// New value of coefficient c for gradient G (0 .. 4 * 65535) and threshold T
// (below 2^31): m = |c| (-32768 gives 32768); the gain weight + factor G and
// a = (m gain + 2^14) >> 15 are exact, held at 2^32 - 1 and 32768 (either
// hold only happens where the result saturates anyway); the result is
// max(a, m - T) with c's sign, saturated to int16: a weighting never turns a
// coefficient's sign.
inline int16_t weigh(int16_t c, int32_t G, uint32_t T, const Weights& w)
{
    const uint64_t m = static_cast<uint16_t>(c < 0 ? -static_cast<int32_t>(c) : c);
    uint64_t gain = w.weight + static_cast<uint64_t>(w.factor) * static_cast<uint32_t>(G);
    if (gain > 0xFFFFFFFFu) gain = 0xFFFFFFFFu;
    uint64_t a = (m * gain + 0x4000u) >> 15;
    if (a > 32768) a = 32768;
    const int32_t v = max1(static_cast<int32_t>(a), static_cast<int32_t>(m) - static_cast<int32_t>(T));
    return static_cast<int16_t>(c > 0 ? min1(v, 32767) : -v);
}

// The map and its LL geometry; valid only for cw, ch >= 2.
struct Map {
    int16_t* p;
    size_t stride; // elements
    size_t cw, ch;
    size_t rows, cols; // LL rows with bottom-left coefficients, LL columns with top-right ones

    Map(int16_t* base, uint64_t w, uint64_t h, size_t s)
        : p(base), stride(s), cw((w + 1) / 2), ch((h + 1) / 2), rows(h / 2), cols(w / 2)
    {
    }
    bool usable() const { return cw >= 2 && ch >= 2; }

    // LL rows and columns with the edge rules above.
    size_t row(ptrdiff_t i) const { return i < 0 ? 1 : (static_cast<size_t>(i) >= ch ? ch - 1 : i); }
    size_t col(ptrdiff_t j) const { return j < 0 ? 1 : (static_cast<size_t>(j) >= cw ? cw - 1 : j); }
    int32_t x(size_t r, ptrdiff_t j) const { return p[r * stride + col(j)]; }
    int16_t* line(size_t r) { return p + r * stride; }
};

// Gradients of LL at (i, j).
inline int32_t gradientV(const Map& map, size_t i, size_t j)
{
    const ptrdiff_t jj = static_cast<ptrdiff_t>(j);
    const auto s = [&](size_t r) { return map.x(r, jj - 1) + 2 * map.x(r, jj) + map.x(r, jj + 1); };
    return std::abs(s(i) - s(map.row(static_cast<ptrdiff_t>(i) + 1)));
}
inline int32_t gradientH(const Map& map, size_t i, size_t j)
{
    const size_t up = map.row(static_cast<ptrdiff_t>(i) - 1), down = map.row(static_cast<ptrdiff_t>(i) + 1);
    const auto u = [&](ptrdiff_t c) { return map.x(up, c) + 2 * map.x(i, c) + map.x(down, c); };
    return std::abs(u(static_cast<ptrdiff_t>(j)) - u(static_cast<ptrdiff_t>(j) + 1));
}

// Positions j0 .. j1-1 (j1 <= cols) of LL row i: all three coefficients, or
// the top-right one alone in the last LL row of an odd-height map.
inline void weighRow(Map& map, size_t i, size_t j0, size_t j1, const Weights& w)
{
    int16_t* top = map.line(i) + map.cw;
    if (i >= map.rows) {
        for (size_t j = j0; j < j1; ++j) top[j] = weigh(top[j], min1(gradientH(map, i, j), w.edgeLimit), w.hlThreshold, w);
        return;
    }
    int16_t* bottom = map.line(map.ch + i);
    for (size_t j = j0; j < j1; ++j) {
        const int32_t gv = gradientV(map, i, j), gh = gradientH(map, i, j);
        bottom[j] = weigh(bottom[j], min1(gv, w.edgeLimit), w.hlThreshold, w);
        top[j] = weigh(top[j], min1(gh, w.edgeLimit), w.hlThreshold, w);
        bottom[map.cw + j] = weigh(bottom[map.cw + j], min1((gv + gh) >> 1, w.edgeLimit), w.hhThreshold, w);
    }
}

// The last LL column of an odd-width map: its bottom-left coefficients.
inline void weighLastColumn(Map& map, const Weights& w)
{
    if (map.cols == map.cw) return;
    const size_t j = map.cw - 1;
    for (size_t i = 0; i < map.rows; ++i) {
        int16_t* c = map.line(map.ch + i) + j;
        *c = weigh(*c, min1(gradientV(map, i, j), w.edgeLimit), w.hlThreshold, w);
    }
}

// The member: a zero byte stride is 2 * width; the worker takes elements.
template <void (*Worker)(int16_t*, uint32_t, uint32_t, size_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)>
inline void weighMap(int16_t* edgeMap, uint32_t width, uint32_t height, uint32_t strideBytes, uint32_t weight,
                     uint32_t edge_limit, uint32_t hl_threshold, uint32_t hh_threshold, uint32_t edge_denoise_factor)
{
    const size_t stride = (strideBytes ? strideBytes : 2 * static_cast<size_t>(width)) >> 1;
    Worker(edgeMap, width, height, stride, weight, edge_limit, hl_threshold, hh_threshold, edge_denoise_factor);
}

} // namespace nrk::edge
