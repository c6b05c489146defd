// Convex polygon fill: the clipped outline and the two-edge scan-line fill
// shared by the portable and NEON members. They differ only in how a pixel
// and a span of pixels are written (the Writer); the geometry is one code.
//
// Geometry, all in integers:
// - Outline segments are clipped to the image (y limits first, then x, each
//   end moved along the segment with a 64-bit product and a division
//   truncating toward zero) and walked by Bresenham from the end with the
//   smaller x, both end points included.
// - The fill walks two edges down from the first topmost vertex, x in
//   fixed point with 16 fraction bits, one truncating division per edge
//   and spans rounded to the nearest column. Positions and steps are held
//   in 64 bits: in 32 bits a position wraps from column 32768 on (a vertex
//   at x = 40000 left rows empty), while below that both give the same
//   bits. Vertices are read as the unsigned values they are (a vertex at
//   3e9 lies far to the right, not left of the image), so every uint32
//   coordinate is exact, and every span is clamped to the row, so no write
//   leaves the image whatever the vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::polygon {

// Wide enough for any uint32 vertex and for the differences of two.
struct Point {
    int64_t x, y;
};

// Where pixels go: the image and its pixel size.
struct Image {
    uint8_t* dst;
    uint32_t width, height, stride, nChannel;
    const uint8_t* color;

    uint8_t* at(uint32_t x, uint32_t y) const { return dst + size_t{y} * stride + size_t{x} * nChannel; }
};

// One pixel, any size.
inline void putPixel(const Image& im, uint32_t x, uint32_t y)
{
    std::memcpy(im.at(x, y), im.color, im.nChannel);
}

// Clips the segment p1-p2 to the image; false when nothing of it is left.
// Differences are taken in 64 bits and their products in 128 (two
// differences of uint32 values reach 2^64), so the moved ends lie on the
// image's limits for any input.
inline bool clipLine(uint32_t width, uint32_t height, Point& p1, Point& p2)
{
    // a + b c / d, truncated toward zero; lies between a and a + b.
    const auto along = [](int64_t a, int64_t b, int64_t c, int64_t d) {
        return a + static_cast<int64_t>(static_cast<__int128>(b) * c / d);
    };
    const int64_t right = int64_t{width} - 1, bottom = int64_t{height} - 1;
    int64_t x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const auto xCode = [right](int64_t x) { return (x < 0 ? 1 : 0) | (x > right ? 2 : 0); };
    const auto yCode = [bottom](int64_t y) { return (y < 0 ? 4 : 0) | (y > bottom ? 8 : 0); };
    int c1 = xCode(x1) | yCode(y1), c2 = xCode(x2) | yCode(y2);
    if (c1 & c2) return false;
    // y limits: each end moved onto the row limit it lies beyond.
    if (c1 & 12) {
        const int64_t y = (c1 & 4) ? 0 : bottom;
        x1 = along(x1, x2 - x1, y - y1, y2 - y1);
        y1 = y;
        c1 = xCode(x1);
    }
    if (c1 & c2) return false;
    if (c2 & 12) {
        const int64_t y = (c2 & 4) ? 0 : bottom;
        x2 = along(x2, x1 - x2, y - y2, y1 - y2);
        y2 = y;
        c2 = xCode(x2);
    }
    if (c1 & c2) return false;
    // x limits.
    if (c1 & 3) {
        const int64_t x = (c1 & 1) ? 0 : right;
        y1 = along(y1, y2 - y1, x - x1, x2 - x1);
        x1 = x;
    }
    if (c2 & 3) {
        const int64_t x = (c2 & 1) ? 0 : right;
        y2 = along(y2, y1 - y2, x - x2, x1 - x2);
        x2 = x;
    }
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0 || x1 > right || x2 > right || y1 > bottom || y2 > bottom) return false;
    p1 = {x1, y1};
    p2 = {x2, y2};
    return true;
}

// Bresenham from the end with the smaller x (the first at equal x),
// major + 1 pixels with both ends.
template <class Writer>
void polyLine(const Image& im, Point s, Point e)
{
    const auto inside = [&im](Point p) {
        return p.x >= 0 && p.y >= 0 && p.x < int64_t{im.width} && p.y < int64_t{im.height};
    };
    if (!(inside(s) && inside(e)) &&
        !clipLine(im.width, im.height, s, e))
        return;
    if (e.x < s.x) {
        const Point t = s;
        s = e;
        e = t;
    }
    // 64-bit walk: the clipped ends lie in the image, whose sides may reach 2^32 - 1.
    const int64_t dx = e.x - s.x, dy = e.y - s.y;
    const int64_t ady = dy < 0 ? -dy : dy, sy = dy < 0 ? -1 : 1;
    const bool xMajor = dx >= ady;
    const int64_t major = xMajor ? dx : ady, minor = xMajor ? ady : dx;
    int64_t err = major - 2 * minor;
    uint32_t x = static_cast<uint32_t>(s.x), y = static_cast<uint32_t>(s.y);
    for (int64_t k = 0; k <= major; ++k) {
        Writer::pixel(im, x, y);
        if (err < 0) {
            x += 1;
            y += static_cast<uint32_t>(sy);
            err += 2 * major - 2 * minor;
        } else {
            if (xMajor)
                x += 1;
            else
                y += static_cast<uint32_t>(sy);
            err -= 2 * minor;
        }
    }
}

// Edge of the convex fill, x and its step per row with 16 fraction bits.
struct Edge {
    int32_t idx, di;
    int64_t x, dx;
    int64_t ye;
};

template <class Writer>
void fillConvexPoly(uint32_t nPts, const uint32_t* polygon, const Image& im)
{
    if (nPts == 0) return;
    const auto vertex = [polygon](uint32_t i) {
        return Point{int64_t{polygon[2 * size_t{i}]}, int64_t{polygon[2 * size_t{i} + 1]}};
    };
    Point prev = vertex(nPts - 1);
    int64_t xmin = prev.x, xmax = prev.x, ymin = INT64_MAX, ymax = prev.y;
    uint32_t imin = 0;
    for (uint32_t i = 0; i < nPts; ++i) {
        const Point p = vertex(i);
        if (p.y < ymin) {
            ymin = p.y;
            imin = i;
        }
        if (p.y > ymax) ymax = p.y;
        if (p.x < xmin) xmin = p.x;
        if (p.x > xmax) xmax = p.x;
        polyLine<Writer>(im, prev, p);
        prev = p;
    }
    if (nPts <= 2 || xmin >= int64_t{im.width} || ymin >= int64_t{im.height}) return;

    const int64_t last = ymax < int64_t{im.height} - 1 ? ymax : int64_t{im.height} - 1;
    Edge edge[2] = {{static_cast<int32_t>(imin), 1, 0, 0, ymin},
                    {static_cast<int32_t>(imin), static_cast<int32_t>(nPts - 1), 0, 0, ymin}};
    int64_t budget = nPts;
    int left = 0, right = 1;
    for (int64_t y = ymin; y <= last; ++y) {
        if (y == ymin || y < last) {
            for (Edge& ed : edge) {
                if (y < ed.ye) continue;
                uint32_t idx0 = static_cast<uint32_t>(ed.idx);
                uint32_t idx = idx0 + static_cast<uint32_t>(ed.di);
                if (idx >= nPts) idx -= nPts;
                bool found = false;
                while (budget-- > 0) {
                    const Point v = vertex(idx);
                    if (v.y > y) {
                        const int64_t rows = v.y - y;
                        const int64_t x = vertex(idx0).x * 65536;
                        ed.x = x;
                        ed.dx = (2 * (v.x * 65536 - x) + rows) / (2 * rows);
                        ed.ye = v.y;
                        ed.idx = static_cast<int32_t>(idx);
                        found = true;
                        break;
                    }
                    idx0 = idx;
                    idx += static_cast<uint32_t>(ed.di);
                    if (idx >= nPts) idx -= nPts;
                }
                if (!found) return;
            }
        }
        if (edge[left].x > edge[right].x) {
            left ^= 1;
            right ^= 1;
        }
        // Rounded to the nearest column: a floor division by 65536.
        int64_t x1 = (edge[left].x + 32768) >> 16;
        int64_t x2 = (edge[right].x + 32768) >> 16;
        if (x2 >= 0 && x1 < int64_t{im.width}) {
            if (x1 < 0) x1 = 0;
            if (x2 >= int64_t{im.width}) x2 = int64_t{im.width} - 1;
            Writer::span(im, static_cast<uint32_t>(y), static_cast<uint32_t>(x1), static_cast<uint32_t>(x2));
        }
        for (Edge& ed : edge) ed.x += ed.dx;
    }
}

// The portable pixel writers: one pixel, then a span [x1, x2] of a row.
struct WriterC {
    static void pixel(const Image& im, uint32_t x, uint32_t y) { putPixel(im, x, y); }
    static void span(const Image& im, uint32_t y, uint32_t x1, uint32_t x2)
    {
        uint8_t* p = im.at(x1, y);
        if (im.nChannel == 1) {
            std::memset(p, im.color[0], size_t{x2} - x1 + 1);
            return;
        }
        for (uint32_t x = x1; x <= x2; ++x, p += im.nChannel) std::memcpy(p, im.color, im.nChannel);
    }
};

} // namespace nrk::polygon
