// Portable 17x17 patch descriptor and rotated patch copy, the C twins of the
// NEON members and the code both share (cpu/norlakDescriptor.h).
//
// Descriptor: weighted central differences over the inner 15x15 pixels,
// band sums per column in saturating 16-bit arithmetic, 3x3 cells of four
// sums each (>> 3), clipped at V = max(1, 10 * isqrt(sum of squares) >> 6),
// then scaled by 127 / max |clipped| and truncated. The sum of squares is
// 64-bit (a 32-bit sum wraps on high-contrast patches and shrinks V), and
// the truncation maps the largest value to 126 rather than 127 for some
// maxima (127.0f / M times M can fall just short of 127).
//
// Rotated copy: the 17x17 patch of a packed 25x25 region centred on the key
// point, turned by nOri (mod 36) steps of 10 degrees, nearest neighbour
// through the committed offset table.
#include "cpu/norlakDescriptor.h"
#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cstdlib>

namespace nrk::descriptor {

const uint8_t kGradWeight[16][16] = {
    {4, 4, 6, 6, 8, 8, 8, 8, 8, 8, 8, 6, 6, 4, 4, 0},
    {4, 9, 12, 12, 10, 10, 15, 15, 15, 10, 10, 12, 12, 9, 4, 0},
    {6, 12, 16, 15, 12, 12, 18, 24, 18, 12, 12, 15, 16, 12, 6, 0},
    {6, 12, 15, 18, 12, 14, 21, 21, 21, 14, 12, 18, 15, 12, 6, 0},
    {8, 10, 12, 12, 14, 18, 18, 18, 18, 18, 14, 12, 12, 10, 8, 0},
    {8, 10, 12, 14, 18, 20, 20, 20, 20, 20, 18, 14, 12, 10, 8, 0},
    {8, 15, 18, 21, 18, 20, 30, 30, 30, 20, 18, 21, 18, 15, 8, 0},
    {8, 15, 24, 21, 18, 20, 30, 44, 30, 20, 18, 21, 24, 15, 8, 0},
    {8, 15, 18, 21, 18, 20, 30, 30, 30, 20, 18, 21, 18, 15, 8, 0},
    {8, 10, 12, 14, 18, 20, 20, 20, 20, 20, 18, 14, 12, 10, 8, 0},
    {8, 10, 12, 12, 14, 18, 18, 18, 18, 18, 14, 12, 12, 10, 8, 0},
    {6, 12, 15, 18, 12, 14, 21, 21, 21, 14, 12, 18, 15, 12, 6, 0},
    {6, 12, 16, 15, 12, 12, 18, 24, 18, 12, 12, 15, 16, 12, 6, 0},
    {4, 9, 12, 12, 10, 10, 15, 15, 15, 10, 10, 12, 12, 9, 4, 0},
    {4, 4, 6, 6, 8, 8, 8, 8, 8, 8, 8, 6, 6, 4, 4, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

void rawVector(const BandSums& b, int32_t* raw)
{
    for (uint32_t band = 0; band < 3; ++band)
        for (uint32_t cell = 0; cell < 3; ++cell) {
            int32_t sx = 0, sy = 0, ax = 0, ay = 0;
            for (uint32_t j = 5 * cell; j < 5 * cell + 5; ++j) {
                sx += b.wx[band][j];
                sy += b.wy[band][j];
                ax += b.ax[band][j];
                ay += b.ay[band][j];
            }
            int32_t* d = raw + 4 * (3 * band + cell);
            d[0] = sar32(sx, 3);
            d[1] = sar32(sy, 3);
            d[2] = ax >> 3;
            d[3] = ay >> 3;
        }
}

uint32_t isqrt64(uint64_t n)
{
    uint64_t root = 0;
    uint64_t bit = uint64_t{1} << 62;
    while (bit > n) bit >>= 2;
    while (bit) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<uint32_t>(root);
}

uint32_t clipLevel(const int32_t* raw)
{
    uint64_t n = 0;
    for (uint32_t k = 0; k < kLength; ++k) n += static_cast<uint64_t>(int64_t{raw[k]} * raw[k]);
    if (n == 0) return 0;
    const uint32_t v = static_cast<uint32_t>((uint64_t{10} * isqrt64(n)) >> 6);
    return v ? v : 1;
}

float clipAndScale(int32_t* raw, uint32_t v)
{
    const int32_t lim = static_cast<int32_t>(v);
    int32_t m = 1;
    for (uint32_t k = 0; k < kLength; ++k) {
        raw[k] = raw[k] > lim ? lim : (raw[k] < -lim ? -lim : raw[k]);
        m = std::max(m, std::abs(raw[k]));
    }
    return 127.0f / static_cast<float>(m);
}

int32_t scaleTail(const int32_t* clipped, float scale, int8_t* out, uint32_t from)
{
    int32_t norm = 0;
    for (uint32_t k = from; k < kLength; ++k) {
        out[k] = static_cast<int8_t>(cvtF32ToS32(static_cast<float>(clipped[k]) * scale));
        norm += int32_t{out[k]} * out[k];
    }
    return norm;
}

} // namespace nrk::descriptor

using namespace nrk::descriptor;

int32_t nrkDescriptor17x17u8To36s8C(const uint8_t* patch, int8_t* descriptorChar, int32_t* descriptorNormSq)
{
    BandSums b{};
    for (uint32_t band = 0; band < 3; ++band)
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t r = 1 + 5 * band + i;
            const uint8_t* row = patch + r * kSide;
            const uint8_t* up = row - kSide;
            const uint8_t* down = row + kSide;
            for (uint32_t j = 0; j < 15; ++j) {
                const uint32_t c = j + 1;
                const int32_t w = kGradWeight[r - 1][j];
                const auto wx = static_cast<int16_t>(w * (int32_t{row[c + 1]} - row[c - 1]));
                const auto wy = static_cast<int16_t>(w * (int32_t{down[c]} - up[c]));
                b.wx[band][j] = addSat(b.wx[band][j], wx);
                b.wy[band][j] = addSat(b.wy[band][j], wy);
                b.ax[band][j] = addSat(b.ax[band][j], static_cast<uint16_t>(std::abs(wx)));
                b.ay[band][j] = addSat(b.ay[band][j], static_cast<uint16_t>(std::abs(wy)));
            }
        }
    return finish(b, descriptorChar, descriptorNormSq, [](const int32_t*, float, int8_t*) { return 0u; });
}

void nrkCopyRotated17x17u8C(const uint8_t* region, uint8_t* patch, int32_t nOri)
{
    const uint16_t* offsets = nrk::rotated::kOffsets[nrk::rotated::orientation(nOri)];
    for (uint32_t i = 0; i < nrk::rotated::kPatchPixels; ++i) patch[i] = region[offsets[i]];
}
