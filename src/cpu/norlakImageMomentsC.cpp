// Spatial and central image moments up to order 3 (C members only), as
// OpenCV's moments computes them.
//
// The image is cut into tiles of 32 x 32 pixels (smaller at the right and
// bottom edges). Each tile's raw moments are exact sums in its own
// coordinates: 64-bit integers for 8-bit and 32-bit images (x, y < 32, so
// no tile sum of a 32-bit image exceeds 2^57 in magnitude), doubles for
// float images. The tile moments are moved to the tile's
// position (binomial shifts) and added in double, tile by tile in
// row-major order; the central moments follow from the raw ones in double,
// and every field is rounded to float once at the end. With binary set,
// every non-zero pixel (NaN included) counts as 1. An image without pixels
// gives zero moments; inv_sqrt_m00 is sqrt(|1 / m00|), 0 when m00 is 0.
#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

constexpr uint32_t kTile = 32;

enum { kM00, kM10, kM01, kM20, kM11, kM02, kM30, kM21, kM12, kM03, kCount };

template <class T>
using Acc = std::conditional_t<std::is_floating_point_v<T>, double, int64_t>;

template <class T>
inline Acc<T> valueOf(T v, bool binary)
{
    if (binary) return v != 0 ? 1 : 0;
    return static_cast<Acc<T>>(v);
}

// Raw moments of the w x h tile at src (rows step elements apart), in tile
// coordinates.
template <class T>
void tileMoments(const T* src, size_t step, uint32_t w, uint32_t h, bool binary, double out[kCount])
{
    using A = Acc<T>;
    A m[kCount] = {};
    for (uint32_t y = 0; y < h; ++y) {
        const T* row = src + y * step;
        A s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (uint32_t x = 0; x < w; ++x) {
            const A v = valueOf(row[x], binary), ax = static_cast<A>(x);
            s0 += v;
            s1 += ax * v;
            s2 += ax * ax * v;
            s3 += ax * ax * ax * v;
        }
        const A ay = static_cast<A>(y);
        m[kM00] += s0;
        m[kM10] += s1;
        m[kM01] += ay * s0;
        m[kM20] += s2;
        m[kM11] += ay * s1;
        m[kM02] += ay * ay * s0;
        m[kM30] += s3;
        m[kM21] += ay * s2;
        m[kM12] += ay * ay * s1;
        m[kM03] += ay * ay * ay * s0;
    }
    for (int k = 0; k < kCount; ++k) out[k] = static_cast<double>(m[k]);
}

// Adds the moments t of a tile whose origin is (x, y) to m.
void addShifted(double m[kCount], const double t[kCount], double x, double y)
{
    const double xm = x * t[kM00], ym = y * t[kM00];
    m[kM00] += t[kM00];
    m[kM10] += t[kM10] + xm;
    m[kM01] += t[kM01] + ym;
    m[kM20] += t[kM20] + x * (t[kM10] * 2 + xm);
    m[kM11] += t[kM11] + x * (t[kM01] + ym) + y * t[kM10];
    m[kM02] += t[kM02] + y * (t[kM01] * 2 + ym);
    m[kM30] += t[kM30] + x * (3. * t[kM20] + x * (3. * t[kM10] + xm));
    m[kM21] += t[kM21] + x * (2 * (t[kM11] + y * t[kM10]) + x * (t[kM01] + ym)) + y * t[kM20];
    m[kM12] += t[kM12] + y * (2 * (t[kM11] + x * t[kM01]) + y * (t[kM10] + xm)) + x * t[kM02];
    m[kM03] += t[kM03] + y * (3. * t[kM02] + y * (3. * t[kM01] + ym));
}

void store(const double m[kCount], nrkMoments* out)
{
    double cx = 0, cy = 0, invM00 = 0;
    if (std::fabs(m[kM00]) > DBL_EPSILON) {
        invM00 = 1. / m[kM00];
        cx = m[kM10] * invM00;
        cy = m[kM01] * invM00;
    }
    const double mu20 = m[kM20] - m[kM10] * cx, mu11 = m[kM11] - m[kM10] * cy, mu02 = m[kM02] - m[kM01] * cy;
    out->m00 = static_cast<float>(m[kM00]);
    out->m10 = static_cast<float>(m[kM10]);
    out->m01 = static_cast<float>(m[kM01]);
    out->m20 = static_cast<float>(m[kM20]);
    out->m11 = static_cast<float>(m[kM11]);
    out->m02 = static_cast<float>(m[kM02]);
    out->m30 = static_cast<float>(m[kM30]);
    out->m21 = static_cast<float>(m[kM21]);
    out->m12 = static_cast<float>(m[kM12]);
    out->m03 = static_cast<float>(m[kM03]);
    out->mu20 = static_cast<float>(mu20);
    out->mu11 = static_cast<float>(mu11);
    out->mu02 = static_cast<float>(mu02);
    out->mu30 = static_cast<float>(m[kM30] - cx * (3 * mu20 + cx * m[kM10]));
    out->mu21 = static_cast<float>(m[kM21] - cx * (2 * mu11 + cx * m[kM01]) - cy * mu20);
    out->mu12 = static_cast<float>(m[kM12] - cy * (2 * mu11 + cy * m[kM10]) - cx * mu02);
    out->mu03 = static_cast<float>(m[kM03] - cy * (3 * mu02 + cy * m[kM01]));
    out->inv_sqrt_m00 = static_cast<float>(std::sqrt(std::fabs(invM00)));
}

template <class T>
void imageMoments(const T* src, uint32_t width, uint32_t height, uint32_t strideBytes, nrkMoments* moments,
                  uint8_t binary)
{
    const size_t step = strideBytes / sizeof(T);
    double m[kCount] = {};
    // An empty image has zero moments: no walk over its empty rows.
    for (uint32_t y = 0; width != 0 && y < height; y += kTile)
        for (uint32_t x = 0; x < width; x += kTile) {
            double t[kCount];
            tileMoments(src + y * step + x, step, std::min(kTile, width - x), std::min(kTile, height - y),
                        binary != 0, t);
            addShifted(m, t, x, y);
        }
    store(m, moments);
}

} // namespace

void nrkImageMomentsu8C(const uint8_t* src, uint32_t w, uint32_t h, uint32_t s, nrkMoments* m, uint8_t binary)
{
    imageMoments(src, w, h, s, m, binary);
}

void nrkImageMomentss32C(const int32_t* src, uint32_t w, uint32_t h, uint32_t s, nrkMoments* m, uint8_t binary)
{
    imageMoments(src, w, h, s, m, binary);
}

void nrkImageMomentsf32C(const float32_t* src, uint32_t w, uint32_t h, uint32_t s, nrkMoments* m, uint8_t binary)
{
    imageMoments(src, w, h, s, m, binary);
}
