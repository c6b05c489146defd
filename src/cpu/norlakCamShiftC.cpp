// Mean shift and continuously adaptive mean shift (CamShift) over a
// probability image of bytes, 32-bit integers or floats, written once as
// templates over the pixel type; portable only.
//
// Mean shift: the window, clipped to the image, moves to the centre of mass
// of the pixels it covers, the shift rounded to the nearest integer (ties to
// even) and the window kept inside the image; it stops after criteria.max_iter
// iterations (at least 1), when the window holds no mass, or when the squared
// shift falls below round(epsilon^2): of any finite epsilon, so that -5 stops
// as 5; an infinite one after the first step, a NaN on no shift (as 0). The
// window written back is the last
// one, clipped; the result counts the iterations run, from 1 (0: refused).
// A window the image does not meet restarts at the image centre as a 1x1
// window, as the usual definition does.
//
// CamShift: mean shift, then the window grown by 10 pixels on every side
// (clipped), its moments give the centre, the orientation and the two axes
// of the equivalent ellipse (axes four standard deviations long); the window
// becomes the box around them, clipped to the image, and circuBox the
// oriented box rounded to integers: centre, size (columns across, rows
// along the main axis), angle in degrees in [0, 180).
//
// Moments: byte images are summed exactly in 64-bit integers (exact while
// the second moments fit, i.e. for any image that fits in memory below about
// a million columns), 32-bit images in 128-bit integers, float images in
// double. The mean-shift steps of a 32-bit image take 64-bit sums where no
// window of the call can overflow them (see sumsFit64), the same integers
// at about half the cost. For the integer images the shift is rounded from
// the exact quotient (a double quotient of sums past 2^53 can leave a tie).
// Every size and position is handled in 64 bits, so a window or stride at
// the type limits cannot overflow; an image or window of zero width or
// height is refused (0) with nothing written.
#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

struct Rect {
    int64_t x, y, w, h;
};

Rect intersect(Rect a, int64_t width, int64_t height)
{
    const int64_t x1 = std::max<int64_t>(a.x, 0), y1 = std::max<int64_t>(a.y, 0);
    const int64_t w = std::min(a.x + a.w, width) - x1, h = std::min(a.y + a.h, height) - y1;
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    return {x1, y1, w, h};
}

// Nearest integer, ties to even, saturated to +-2^60 so that the sums and
// doublings of positions below cannot overflow (a NaN gives 0).
int64_t roundEven(double v)
{
    if (!(v == v)) return 0;
    if (v >= 0x1p60) return int64_t{1} << 60;
    if (v <= -0x1p60) return -(int64_t{1} << 60);
    return static_cast<int64_t>(std::nearbyint(v));
}

template <class T>
using MomentSum = std::conditional_t<std::is_same_v<T, uint8_t>, uint64_t,
                                     std::conditional_t<std::is_same_v<T, int32_t>, __int128, double>>;

template <class Acc>
struct Moments {
    Acc m00, m10, m01, m20, m11, m02;
};

// The moments of the pixels of r; with Second false only m00, m10 and m01
// (what a mean-shift step uses), the others left 0. Each moment is summed
// by itself in the same order either way, so both give the same first-order
// values. Acc is the type's own sum unless the caller has shown a narrower
// one exact (sumsFit64).
template <bool Second = true, class T, class Acc = MomentSum<T>>
Moments<Acc> momentsOf(const T* src, uint32_t stride, Rect r)
{
    Acc m00 = 0, m10 = 0, m01 = 0, m20 = 0, m11 = 0, m02 = 0;
    for (int64_t j = 0; j < r.h; ++j) {
        // Rows advance by the stride rounded down to whole elements.
        const T* row = src + size_t(r.y + j) * (stride / sizeof(T)) + size_t(r.x);
        Acc s0 = 0, s1 = 0, s2 = 0;
        if constexpr (std::is_same_v<T, uint8_t>) {
            // Byte rows up to 4096 columns: a row's s0 and s1 fit 32 bits
            // (255 x 4096 x 4095 / 2 < 2^32), so they are summed in 32-bit
            // lanes; s2 needs 64.
            if (r.w <= 4096) {
                uint32_t t0 = 0, t1 = 0;
                for (int64_t i = 0; i < r.w; ++i) {
                    const uint32_t v = row[i];
                    t0 += v;
                    t1 += v * static_cast<uint32_t>(i);
                    if constexpr (Second) s2 += uint64_t{v * static_cast<uint32_t>(i)} * static_cast<uint64_t>(i);
                }
                s0 = t0;
                s1 = t1;
            } else {
                for (int64_t i = 0; i < r.w; ++i) {
                    const Acc v = row[i];
                    const Acc xv = v * static_cast<Acc>(i);
                    s0 += v;
                    s1 += xv;
                    if constexpr (Second) s2 += xv * static_cast<Acc>(i);
                }
            }
        } else {
            for (int64_t i = 0; i < r.w; ++i) {
                const Acc v = static_cast<Acc>(row[i]);
                const Acc xv = v * static_cast<Acc>(i);
                s0 += v;
                s1 += xv;
                if constexpr (Second) s2 += xv * static_cast<Acc>(i);
            }
        }
        const Acc y = static_cast<Acc>(j);
        m00 += s0;
        m10 += s1;
        m01 += s0 * y;
        if constexpr (Second) {
            m20 += s2;
            m11 += s1 * y;
            m02 += s0 * y * y;
        }
    }
    return {m00, m10, m01, m20, m11, m02};
}

template <class Acc>
Moments<double> inDouble(const Moments<Acc>& m)
{
    return {double(m.m00), double(m.m10), double(m.m01), double(m.m20), double(m.m11), double(m.m02)};
}

// The shift that brings a window of width w (or height) to the centre of
// mass m1 / m0: m1 / m0 - w / 2 rounded to nearest, ties to even. Integer
// sums give it exactly, as (2 m1 - w m0) / (2 m0); float sums in double.
inline int64_t shiftOf(double m1, double m0, int64_t w) { return roundEven(m1 / m0 - double(w) * 0.5); }

template <class Acc>
int64_t shiftOf(Acc m1, Acc m0, int64_t w)
{
    __int128 num = 2 * static_cast<__int128>(m1) - static_cast<__int128>(w) * static_cast<__int128>(m0);
    __int128 den = 2 * static_cast<__int128>(m0);
    if (den < 0) num = -num, den = -den;
    __int128 q = num / den, r = num % den;
    if (r < 0) q -= 1, r += den;
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) q += 1;
    return static_cast<int64_t>(std::clamp<__int128>(q, -(__int128{1} << 60), __int128{1} << 60));
}

// Every squared shift lies below 2^66: a shift stays within the image, whose
// sides are below 2^32. Any larger threshold stops on every shift alike.
constexpr __int128 kStopsAll = __int128{1} << 66;

// The squared shift below which the iteration stops: round(epsilon^2), the
// square exact in double (a float's 24-bit significand squared fits 53 bits,
// so no square lies on a half and the rounding has no tie). A negative
// epsilon stops as its magnitude, an infinite one on every shift; a NaN, no
// threshold, stops on none, as 0.
__int128 stopBelow(float epsilon)
{
    if (!(epsilon == epsilon)) return 0;
    const double square = double(epsilon) * double(epsilon);
    if (square >= double(kStopsAll)) return kStopsAll;
    return static_cast<__int128>(std::nearbyint(square));
}

// 64-bit sums hold every first-order moment of a w x h window over 32-bit
// values: |value| <= 2^31, so |m00| <= 2^31 w h, |m10| <= 2^31 h w(w-1)/2 and
// |m01| <= 2^31 w h(h-1)/2, and every partial sum, row sums included, is
// bounded by these. True for windows up to about 1600 x 1600.
bool sumsFit64(int64_t w, int64_t h)
{
    using U = unsigned __int128;
    const U most = U{1} << 31, area = U(w) * U(h);
    const U column = U(h) * (U(w) * U(w - 1) / 2), row = U(w) * (U(h) * U(h - 1) / 2);
    return most * std::max({area, column, row}) <= U(INT64_MAX);
}

template <class Acc, class T>
uint32_t meanShiftWith(const T* src, int64_t W, int64_t H, uint32_t stride, nrkRectangleInt* window,
                       nrkTermCriteria criteria, Rect cur, Rect clipped)
{
    const __int128 eps = stopBelow(criteria.epsilon);
    const int64_t iters = std::max<int32_t>(criteria.max_iter, 1);
    int64_t i = 0;
    for (; i < iters; ++i) {
        cur = intersect(cur, W, H);
        if (cur.w == 0) cur = {W / 2, H / 2, 1, 1};
        const auto m = momentsOf<false, T, Acc>(src, stride, cur);
        if (std::fabs(double(m.m00)) < DBL_EPSILON) break;
        int64_t dx = shiftOf(m.m10, m.m00, clipped.w);
        int64_t dy = shiftOf(m.m01, m.m00, clipped.h);
        const int64_t nx = std::min(std::max<int64_t>(cur.x + dx, 0), W - cur.w);
        const int64_t ny = std::min(std::max<int64_t>(cur.y + dy, 0), H - cur.h);
        dx = nx - cur.x;
        dy = ny - cur.y;
        cur.x = nx;
        cur.y = ny;
        if (__int128{dx} * dx + __int128{dy} * dy < eps) break;
        // A window that did not move stays where it is in every further
        // iteration: end the loop as if they had run (same window, same count).
        if (dx == 0 && dy == 0) {
            i = iters;
            break;
        }
    }
    window->x = static_cast<int32_t>(cur.x);
    window->y = static_cast<int32_t>(cur.y);
    window->width = static_cast<uint32_t>(cur.w);
    window->height = static_cast<uint32_t>(cur.h);
    return static_cast<uint32_t>(std::min(i + 1, iters));
}

template <class T>
uint32_t meanShift(const T* src, uint32_t width, uint32_t height, uint32_t stride, nrkRectangleInt* window,
                   nrkTermCriteria criteria)
{
    if (!width || !height || !window->width || !window->height) return 0;
    const int64_t W = width, H = height;
    const Rect cur{window->x, window->y, window->width, window->height};
    const Rect clipped = intersect(cur, W, H);
    // Every step covers the clipped window moved, or a 1x1 window when the
    // first misses the image: its size decides the sums once for the call.
    if constexpr (std::is_same_v<T, int32_t>)
        if (sumsFit64(std::max<int64_t>(clipped.w, 1), std::max<int64_t>(clipped.h, 1)))
            return meanShiftWith<int64_t>(src, W, H, stride, window, criteria, cur, clipped);
    return meanShiftWith<MomentSum<T>>(src, W, H, stride, window, criteria, cur, clipped);
}

int32_t saturate32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

template <class T>
uint32_t camShift(const T* src, uint32_t width, uint32_t height, uint32_t stride, nrkRectangleInt* window,
                  nrkTermCriteria criteria, nrkBox2D* box)
{
    const uint32_t iterations = meanShift(src, width, height, stride, window, criteria);
    if (!iterations) return 0;
    const int64_t W = width, H = height;
    constexpr int64_t kTolerance = 10;
    Rect r{window->x, window->y, window->width, window->height};
    r.x = std::max<int64_t>(r.x - kTolerance, 0);
    r.y = std::max<int64_t>(r.y - kTolerance, 0);
    r.w += 2 * kTolerance;
    if (r.x + r.w > W) r.w = W - r.x;
    r.h += 2 * kTolerance;
    if (r.y + r.h > H) r.h = H - r.y;

    const Moments<double> m = inDouble(momentsOf(src, stride, r));
    if (std::fabs(m.m00) < DBL_EPSILON) {
        window->x = static_cast<int32_t>(r.x);
        window->y = static_cast<int32_t>(r.y);
        window->width = static_cast<uint32_t>(r.w);
        window->height = static_cast<uint32_t>(r.h);
        *box = {0, 0, 0, 0, 0};
        return iterations;
    }
    const double inv = 1.0 / m.m00;
    const double cx = m.m10 * inv, cy = m.m01 * inv;
    const double mu20 = m.m20 - m.m10 * cx, mu11 = m.m11 - m.m10 * cy, mu02 = m.m02 - m.m01 * cy;
    const int64_t xc = roundEven(cx + double(r.x)), yc = roundEven(cy + double(r.y));
    const double a = mu20 * inv, b = mu11 * inv, c = mu02 * inv;
    const double square = std::sqrt(4 * b * b + (a - c) * (a - c));
    double theta = std::atan2(2 * b, a - c + square);
    double cs = std::cos(theta), sn = std::sin(theta);
    double rotateA = cs * cs * mu20 + 2 * cs * sn * mu11 + sn * sn * mu02;
    double rotateC = sn * sn * mu20 - 2 * cs * sn * mu11 + cs * cs * mu02;
    rotateA = std::max(0.0, rotateA);
    rotateC = std::max(0.0, rotateC);
    double length = std::sqrt(rotateA * inv) * 4, across = std::sqrt(rotateC * inv) * 4;
    if (length < across) {
        std::swap(length, across);
        std::swap(cs, sn);
        theta = M_PI * 0.5 - theta;
    }
    int64_t t0 = std::max(roundEven(std::fabs(length * cs)), roundEven(std::fabs(across * sn))) + 2;
    r.w = std::min(t0, (W - xc) * 2);
    t0 = std::max(roundEven(std::fabs(length * sn)), roundEven(std::fabs(across * cs))) + 2;
    r.h = std::min(t0, (H - yc) * 2);
    r.x = std::max<int64_t>(0, xc - r.w / 2);
    r.y = std::max<int64_t>(0, yc - r.h / 2);
    r.w = std::min(W - r.x, r.w);
    r.h = std::min(H - r.y, r.h);
    window->x = saturate32(r.x);
    window->y = saturate32(r.y);
    window->width = static_cast<uint32_t>(std::max<int64_t>(r.w, 0));
    window->height = static_cast<uint32_t>(std::max<int64_t>(r.h, 0));

    float angle = static_cast<float>((M_PI * 0.5 + theta) * 180.0 / M_PI);
    while (angle < 0) angle += 360;
    while (angle >= 360) angle -= 360;
    if (angle >= 180) angle -= 180;
    const float centreX = static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f;
    const float centreY = static_cast<float>(r.y) + static_cast<float>(r.h) * 0.5f;
    box->x = saturate32(roundEven(centreX));
    box->y = saturate32(roundEven(centreY));
    box->columns = saturate32(roundEven(static_cast<float>(across)));
    box->rows = saturate32(roundEven(static_cast<float>(length)));
    box->orientation = saturate32(roundEven(angle));
    return iterations;
}

} // namespace

uint32_t nrkMeanShiftu8C(const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                         nrkTermCriteria criteria)
{
    return meanShift(src, w, h, stride, window, criteria);
}
uint32_t nrkMeanShifts32C(const int32_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                          nrkTermCriteria criteria)
{
    return meanShift(src, w, h, stride, window, criteria);
}
uint32_t nrkMeanShiftf32C(const float32_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                          nrkTermCriteria criteria)
{
    return meanShift(src, w, h, stride, window, criteria);
}
uint32_t nrkConAdaTracku8C(const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                           nrkTermCriteria criteria, nrkBox2D* box)
{
    return camShift(src, w, h, stride, window, criteria, box);
}
uint32_t nrkConAdaTracks32C(const int32_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                            nrkTermCriteria criteria, nrkBox2D* box)
{
    return camShift(src, w, h, stride, window, criteria, box);
}
uint32_t nrkConAdaTrackf32C(const float32_t* src, uint32_t w, uint32_t h, uint32_t stride, nrkRectangleInt* window,
                            nrkTermCriteria criteria, nrkBox2D* box)
{
    return camShift(src, w, h, stride, window, criteria, box);
}
