// Perspective and affine warps, patch extraction and the SE2 Jacobian,
// portable. The perspective members walk the same four-pixel lanes as the
// NEON kernels (scalar mirrors of the reciprocal estimate and step), the
// clipped affine members the same Q16 spans without scratch tables, so both
// kinds give the same bits.
//
// The three-channel bicubic clipped warp exists only here (its NEON slot
// hands the call over): the clipped frame of the single-channel warps with
// the bilinear span test, 0 outside the span, and in the span cubic
// convolution (a = -0.75) at the position rounded to 1/32 pixel, separable
// Q11 weights that sum to 2048 exactly, edge taps replicated, the result
// rounded and saturated.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakWarpAffine.h"
#include "cpu/norlakWarpPerspective.h"

#include <array>

namespace {

using namespace nrk::affine;
using nrk::warp::Matrix;
using nrk::warp::Targets;

// The four-pixel groups of a row, lane by lane.
struct GroupsC {
    // Fills the whole groups of four and returns how many columns are done. tx, ty and tw come
    // back as the homogeneous position of the first column left over, so the row can be finished
    // from there. Width 10 returns 8 with two pixels remaining; a width below 4 writes nothing and
    // returns the row start.
    template <size_t P>
    static uint32_t row(const Matrix& M, const Targets<P>& t, uint8_t* const (&row)[P], uint32_t width, float rowX,
                        float rowY, float rowW, bool estimate, float& tx, float& ty, float& tw)
    {
        const float* m = M.m;
        const float stepX = m[0] * 4.0f, stepY = m[3] * 4.0f, stepW = m[6] * 4.0f;
        float lx[4], ly[4], lw[4];
        for (int k = 0; k < 4; ++k) {
            // Each lane starts from its own product and later moves by four columns at a time.
            // Adding m[0] pixel by pixel would round differently in float and change the output
            // bits.
            lx[k] = rowX + static_cast<float>(k) * m[0];
            ly[k] = rowY + static_cast<float>(k) * m[3];
            lw[k] = rowW + static_cast<float>(k) * m[6];
        }
        uint32_t x = 0;
        for (; x + 4 <= width; x += 4)
            for (int k = 0; k < 4; ++k) {
                const float r = estimate ? nrk::warp::refinedReciprocal(lw[k]) : 1.0f / lw[k];
                const float sx = r * lx[k], sy = r * ly[k];
                // The planes share one position per column; only the byte offset differs, scaled
                // by the sampler's cn.
                for (size_t p = 0; p < P; ++p)
                    nrk::warp::samplePixel(t.sampler[p], sx, sy, row[p] + (size_t{x} + k) * t.sampler[p].cn);
                lx[k] += stepX;
                ly[k] += stepY;
                lw[k] += stepW;
            }
        tx = lx[0];
        ty = ly[0];
        tw = lw[0];
        return x;
    }
};

// ---- Clipped affine -------------------------------------------------------------

nrkStatus clippedC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, size_t srcStride, const float* matrix,
                   uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, size_t dstStride, uint32_t* dstBorder,
                   bool nearest, uint8_t background)
{
    // Leaves before any write, so dstBorder keeps its old contents for an empty destination.
    if (dstWidth == 0 || dstHeight == 0) return NORLAK_SUCCESS;
    const ClipFrame f(matrix, srcWidth, srcHeight, nearest);
    for (uint32_t y = 0; y < dstHeight; ++y) {
        uint8_t* out = dst + size_t{y} * dstStride;
        // Only dstWidth bytes are filled; padding up to the stride stays untouched.
        std::memset(out, background, dstWidth);
        const Span s = searchRow(f, dstWidth, f.rowX(y), f.rowY(y));
        if (dstBorder) {
            dstBorder[2 * size_t{y}] = s.left;
            dstBorder[2 * size_t{y} + 1] = s.right;
        }
        // An empty span has left equal to dstWidth, and the first-pixel write below would then
        // land past the row. An empty source also ends here, because its inside range is empty.
        if (s.left < dstWidth) {
            if (nearest) {
                spanTailC(src, srcStride, f, s, s.left, out, false);
            } else {
                // The first pixel chooses its formula from its own fractions, the rest from one
                // test for the row. The choice shows in the bits: with taps 10 and 11, fx = 0x7F00
                // and fy = 0, the horizontal blend gives 10 and the seven-bit one 11.
                out[s.left] = firstOfSpan(tapsAt(src, srcStride, f, s.px, s.py));
                spanTailC(src, srcStride, f, s, s.left + 1, out, rowIsHorizontal(f, s));
            }
        }
    }
    return NORLAK_SUCCESS;
}

// ---- Bicubic ------------------------------------------------------------------

constexpr int32_t kCubicOne = 2048;

// Scales to Q11 and rounds half up. The cast truncates toward zero, so a negative value needs the
// extra step down to become a floor: a scaled -2.25 gives s = -1.75, is cast to -1 and corrected
// to -2.
constexpr int32_t roundToInt(double v)
{
    const double s = v * kCubicOne + 0.5;
    int32_t i = static_cast<int32_t>(s);
    if (s < i) --i;
    return i;
}

// Weights of the taps at -1, 0, 1, 2 for the fraction k/32; the rounding
// residue goes to the largest weight.
constexpr std::array<std::array<int32_t, 4>, 32> kCubic = [] {
    std::array<std::array<int32_t, 4>, 32> table{};
    constexpr double A = -0.75;
    for (int k = 0; k < 32; ++k) {
        const double x = k / 32.0;
        double c[4];
        c[0] = ((A * (x + 1) - 5 * A) * (x + 1) + 8 * A) * (x + 1) - 4 * A;
        c[1] = ((A + 2) * x - (A + 3)) * x * x + 1;
        c[2] = ((A + 2) * (1 - x) - (A + 3)) * (1 - x) * (1 - x) + 1;
        c[3] = 1 - c[0] - c[1] - c[2];
        int32_t sum = 0;
        for (int i = 0; i < 4; ++i) sum += table[k][i] = roundToInt(c[i]);
        // Without this, flat areas would change brightness. For k = 1 the rounded weights are -45,
        // 2044, 51, -1 with sum 2049, so the second becomes 2043. At k = 16 they are -192, 1216,
        // 1216, -192 and need no correction.
        table[k][x < 0.5 ? 1 : 2] += kCubicOne - sum;
    }
    return table;
}();

void bicubicPixel(const uint8_t* src, size_t stride, const ClipFrame& f, int64_t px, int64_t py, uint8_t* out)
{
    px = std::clamp<int64_t>(px, 0, f.clampX);
    py = std::clamp<int64_t>(py, 0, f.clampY);
    // Nearest 1/32 of a pixel.
    const int64_t qx = (px + 1024) >> 11, qy = (py + 1024) >> 11;
    // Rounding can carry into the next pixel: px = 0x1FC00 gives qx = 64, hence column 2 with
    // fraction 0. It cannot pass the last column, as the clamp limit is a whole pixel.
    const int64_t ix = qx >> 5, iy = qy >> 5;
    const auto& wx = kCubic[qx & 31];
    const auto& wy = kCubic[qy & 31];
    size_t col[4];
    const uint8_t* rows[4];
    for (int i = 0; i < 4; ++i) {
        // Column offsets are in bytes, three per pixel. At ix = 0 the taps read columns 0, 0, 1, 2
        // in a source at least three wide.
        col[i] = 3 * static_cast<size_t>(std::clamp<int64_t>(ix + i - 1, 0, int64_t{f.srcWidth} - 1));
        rows[i] = src + static_cast<size_t>(std::clamp<int64_t>(iy + i - 1, 0, int64_t{f.srcHeight} - 1)) * stride;
    }
    for (int c = 0; c < 3; ++c) {
        int64_t sum = 0;
        for (int i = 0; i < 4; ++i) {
            int32_t across = 0;
            for (int j = 0; j < 4; ++j) across += wx[j] * rows[i][col[j] + c];
            sum += int64_t{wy[i]} * across;
        }
        // Two Q11 weights make the sum Q22, so 1 << 21 is one half. The negative outer weights can
        // overshoot: a row 0, 255, 255, 0 sampled midway, equal in all four rows, comes to 303 and
        // is clamped to 255.
        out[c] = static_cast<uint8_t>(std::clamp<int64_t>((sum + (int64_t{1} << 21)) >> 22, 0, 255));
    }
}

} // namespace

NRK_WARP_PERSPECTIVE_MEMBERS(C, GroupsC);

// Area interpolation is accepted but sampled as bilinear, and every border type except constant
// fills with 0. The interpolation is checked first, so a bad value is reported even for an empty
// destination.
nrkStatus nrkTransformAffineClippedu8_v3C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                          uint32_t srcStride, const float32_t* affineMatrix, uint8_t* dst,
                                          uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                                          uint32_t* dstBorder, nrkInterpolationType interpolation,
                                          nrkBorderType borderType, uint8_t borderValue)
{
    if (interpolation != NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR &&
        interpolation != NORLAK_INTERPOLATION_TYPE_BILINEAR && interpolation != NORLAK_INTERPOLATION_TYPE_AREA)
        return NORLAK_EBADPARAM;
    return clippedC(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight, dstStride, dstBorder,
                    interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR,
                    borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0);
}

NRK_CLIPPED_AFFINE_EARLIER_MEMBERS(C);

// dstBorder counts pixels, not bytes. The span test keeps only the position itself inside the
// image; the outer taps may still fall beyond it and are clamped in bicubicPixel.
void nrk3ChannelTransformAffineClippedBCu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, const float32_t* affineMatrix, uint8_t* dst,
                                            uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                                            uint32_t* dstBorder)
{
    if (dstWidth == 0 || dstHeight == 0) return;
    const ClipFrame f(affineMatrix, srcWidth, srcHeight, false);
    for (uint32_t y = 0; y < dstHeight; ++y) {
        uint8_t* out = dst + size_t{y} * dstStride;
        std::memset(out, 0, 3 * size_t{dstWidth});
        const Span s = searchRow(f, dstWidth, f.rowX(y), f.rowY(y));
        if (dstBorder) {
            dstBorder[2 * size_t{y}] = s.left;
            dstBorder[2 * size_t{y} + 1] = s.right;
        }
        int64_t px = s.px, py = s.py;
        for (uint32_t x = s.left; x < s.right; ++x) {
            bicubicPixel(src, srcStride, f, px, py, out + 3 * size_t{x});
            px += f.a[0];
            py += f.a[3];
        }
    }
}

// Returns 1 with the patch untouched when a corner falls outside, else 0. Testing four corners is
// enough because the mapping is affine: the other pixels lie between them.
int32_t nrkTransformAffine8x8u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 const int32_t* nPos, const int32_t* nAffine, uint8_t* patch, uint32_t patchStride)
{
    if (!patch8x8Inside(srcWidth, srcHeight, nPos, nAffine)) return 1;
    // 64 bits: a patch of a source wider or taller than 32768 pixels can
    // reach past 2^31.
    const int64_t a = nAffine[0], b = nAffine[1], c = nAffine[2], d = nAffine[3];
    // Patch pixel (4, 4) lands on nPos. With unit scale, no shear and nPos at pixel (10, 10), the
    // samples run from 6 to 13 on both axes.
    int64_t rowX = nPos[0] - 4 * a - 4 * b, rowY = nPos[1] - 4 * c - 4 * d;
    for (uint32_t v = 0; v < 8; ++v) {
        int64_t X = rowX, Y = rowY;
        for (uint32_t u = 0; u < 8; ++u) {
            patch[size_t{v} * patchStride + u] = patch8x8Pixel(src, srcStride, X, Y);
            X += a;
            Y += c;
        }
        rowX += b;
        rowY += d;
    }
    return 0;
}

int32_t nrkTransformAffineu8_v2C(const uint8_t* nImage, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 const float32_t* nPos, const float32_t* nAffine, uint8_t* nPatch, uint32_t patchWidth,
                                 uint32_t patchHeight, uint32_t patchStride)
{
    float start[2];
    // On success start holds the position of patch pixel (0, 0); on failure nothing is written to
    // the patch.
    if (!patchCorners(srcWidth, srcHeight, nPos, nAffine, patchWidth, patchHeight, start)) return 1;
    const int32_t lastX = lastIndex(srcWidth);
    const int32_t lastY = lastIndex(srcHeight);
    const float a0 = nAffine[0], a1 = nAffine[1], a2 = nAffine[2], a3 = nAffine[3];
    const float stepX = a0 * 4.0f, stepY = a2 * 4.0f;
    // Lanes cover the width rounded down to a multiple of 8, even where another four would fit:
    // width 13 takes 8 pixels from lanes and 5 from the tail.
    const float tailAt = static_cast<float>(patchWidth & ~7u);
    float rowX = start[0], rowY = start[1];
    for (uint32_t v = 0; v < patchHeight; ++v) {
        uint8_t* out = nPatch + size_t{v} * patchStride;
        float lx[4], ly[4];
        for (int k = 0; k < 4; ++k) {
            lx[k] = rowX + static_cast<float>(k) * a0;
            ly[k] = rowY + static_cast<float>(k) * a2;
        }
        uint32_t u = 0;
        for (; u + 4 <= (patchWidth & ~7u); u += 4)
            for (int k = 0; k < 4; ++k) {
                out[u + k] = patchPixel(nImage, srcStride, lastX, lastY, lx[k], ly[k]);
                lx[k] += stepX;
                ly[k] += stepY;
            }
        // The tail restarts from a product instead of continuing lane 0, whose repeated additions
        // may have rounded differently.
        float tx = rowX + tailAt * a0, ty = rowY + tailAt * a2;
        for (; u < patchWidth; ++u) {
            out[u] = patchPixel(nImage, srcStride, lastX, lastY, tx, ty);
            tx += a0;
            ty += a2;
        }
        rowX += a1;
        rowY += a3;
    }
    return 0;
}

// An odd width or height returns with the outputs unwritten; even sizes without usable columns
// write zeros. warpedBorder holds 16-bit left and right pairs per row, whereas the clipped warps
// write 32-bit ones, so their borders need converting first.
void nrkJacobianSE2f32C(const uint8_t* warpedImage, const uint16_t* warpedBorder, const uint8_t* targetImage,
                        const int16_t* targetDX, const int16_t* targetDY, uint32_t width, uint32_t height,
                        uint32_t stride, float32_t* sumJTJ, float32_t* sumJTE, float32_t* sumError,
                        uint32_t* numPixels)
{
    jacobianSE2(warpedImage, warpedBorder, targetImage, targetDX, targetDY, width, height, stride, sumJTJ, sumJTE,
                sumError, numPixels, [](const Se2Row& r, uint32_t from, uint32_t to, Se2Sums& s) {
                    // The sums are wrapping integers, so the order in which columns are added
                    // cannot change the result.
                    for (uint32_t x = from; x < to; ++x) se2Column(r, x, s);
                });
}
