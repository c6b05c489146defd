// Entry points: dot products, distances and clustering; statistics,
// histograms and integral images.
#include "common/norlakEntry.h"

namespace {

using nrk::entry::anyNull;
using nrk::entry::mul32;
using nrk::entry::notMultiple;
using nrk::entry::whole;

// Up to a QCIF frame (176x144) the hand-over to a DSP costs more than the
// CPU needs for the whole job.
constexpr uint32_t kQcif = 25344;

// Some sizes are byte counts of four-byte elements whose pixel count is
// formed in 32 bits, as the back ends form it; only the last factor is
// widened, so a large element count is not mistaken for a small image.
inline uint64_t times4(uint32_t elements) { return uint64_t{elements} * 4u; }

// The GPU back end of the 32-bit integral images accumulates in 32 bits:
// from 0x01010101 pixels of 255 on, the sum would overflow.
constexpr uint64_t kGpuIntegralPixels = 16843009u;
// Serves the GPU rules of the two plain integral image entries. The test is inclusive: a 4104x4104
// image has 16842816 pixels and stays below the limit, while a 4112x4112 one has 16908544 and is
// reported. The largest count let through, 16843008 pixels of 255, adds up to 4294967040, which
// still fits 32 bits.
inline bool gpuIntegralOverflows(uint32_t width, uint32_t height)
{
    // The width is widened before the multiplication, so the product is exact for every pair of
    // sizes. Formed in 32 bits, 65536 x 65536 would wrap to 0 and pass as a tiny image.
    return uint64_t{width} * height >= kGpuIntegralPixels;
}

// Picks the shorter of two strides, so that a single comparison with a lower bound covers both
// chroma planes in the GPU rules further down.
inline uint32_t smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

} // namespace

// ---- Dot products of 8-bit vectors -----------------------------------------

int32_t nrkDotProducts8(const int8_t* __restrict a, const int8_t* __restrict b, uint32_t abSize)
{
    // The order of these four steps is the pattern for most entries below: the frame reads the
    // selected kind, the rules may move the call to another one, the check refuses bad arguments,
    // and the call uses what is left. The second frame argument is what a refused call returns; a
    // signed product can also take the value -1.
    NRK_FRAME(DotProducts8, -1);
    // Both vectors are weighed together. With 12672 elements they make exactly 25344 bytes and
    // stay off the DSP; with 12673 they make 25346, and the DSP is kept if both pointers are
    // multiples of 4.
    NRK_RULE_DSPX(2 * abSize <= kQcif || notMultiple(4, a, b));
    // Only the pointers are tested. A length of 0 is not refused here and goes on to the selected
    // function.
    NRK_CHECK(a && b);
    NRK_CALL(DotProducts8, a, b, abSize);
}

// Has the same size limit as the signed product but asks for pointers on multiples of 8 before a
// DSP kind is kept. A refused call returns 0, which is also the product of vectors that share no
// non-zero position.
uint32_t nrkDotProductu8(const uint8_t* __restrict a, const uint8_t* __restrict b, uint32_t abSize)
{
    NRK_FRAME(DotProductu8, 0u);
    NRK_RULE_DSPX(2 * abSize <= kQcif || notMultiple(8, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(DotProductu8, a, b, abSize);
}

// Reads no selection: the 36-element signed product always runs the NEON
// function, under every operation mode (C selected included).
int32_t nrkDotProduct36x1s8(const int8_t* __restrict a, const int8_t* __restrict b)
{
    // The kind is a constant here, so no DSP or GPU rule follows: there is no selection that a
    // rule could move.
    NRK_FRAME_FIXED(NRK_IMPL_Tamsa, -1);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct36x1s8, a, b);
}

// Fixed-length vectors are always too short for a DSP hand-over while the
// hardware constraints are enforced.
uint32_t nrkDotProduct36x1u8(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(DotProduct36x1u8, 0u);
    // A constant condition means that neither the length nor the alignment of a and b can win the
    // DSP back. There is no GPU rule either, so nothing in this entry takes a GPU kind away.
    NRK_RULE_DSPX(true);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct36x1u8, a, b);
}

// Unlike the 36-element signed product, this one does follow the selection. The sum cannot leave
// 32 bits: 64 products of -128 by -128 make 1048576.
int32_t nrkDotProduct64x1s8(const int8_t* __restrict a, const int8_t* __restrict b)
{
    NRK_FRAME(DotProduct64x1s8, -1);
    NRK_RULE_DSPX(true);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct64x1s8, a, b);
}

// The largest result is 64 x 255 x 255 = 4161600, far inside 32 bits, so the length needs no
// overflow guard.
uint32_t nrkDotProduct64x1u8(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(DotProduct64x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct64x1u8, a, b);
}

// The result lies between -2080768 (128 products of -128 by 127) and 2097152 (128 products of -128
// by -128), so -1 for a refused call falls inside the range of real results.
int32_t nrkDotProduct128x1s8(const int8_t* __restrict a, const int8_t* __restrict b)
{
    NRK_FRAME(DotProduct128x1s8, -1);
    NRK_RULE_DSPX(true);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct128x1s8, a, b);
}

// At most 128 x 255 x 255 = 8323200 is returned. A caller that must tell a refusal from a product
// of 0 has to test its own pointers first.
uint32_t nrkDotProduct128x1u8(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(DotProduct128x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_CHECK(a && b);
    NRK_CALL(DotProduct128x1u8, a, b);
}

// The logged text does not name dotProducts, but a null result array is
// refused all the same, as by the other products of four.
void nrkDotProduct36x4s8(const int8_t* __restrict A, const int8_t* __restrict B, const int8_t* __restrict C,
                         const int8_t* __restrict D, const int8_t* __restrict E, int32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct36x4s8);
    NRK_RULE_DSPX(true);
    // Only the result array matters to the GPU rule: four 32-bit products fill 16 bytes. The five
    // input vectors may start at any address without losing the GPU.
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK_TEXT("A && B && C && D && E", A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct36x4s8, A, B, C, D, E, dotProducts);
}

// One null among the six pointers refuses the whole call. The function returns nothing, so the
// caller gets no sign of it, and dotProducts keeps whatever it held before.
void nrkDotProduct36x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                         const uint8_t* __restrict D, const uint8_t* __restrict E, uint32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct36x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct36x4u8, A, B, C, D, E, dotProducts);
}

// Takes the 64-element vector A against B, C, D and E in one call. The rules are those of the
// 36-element form, because neither the longer vectors nor their alignment enters them; only the
// slot differs.
void nrkDotProduct64x4s8(const int8_t* __restrict A, const int8_t* __restrict B, const int8_t* __restrict C,
                         const int8_t* __restrict D, const int8_t* __restrict E, int32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct64x4s8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct64x4s8, A, B, C, D, E, dotProducts);
}

// The unsigned form writes uint32_t results, the signed one int32_t, so an array shared between
// the two has to be read back with the type that wrote it.
void nrkDotProduct64x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                         const uint8_t* __restrict D, const uint8_t* __restrict E, uint32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct64x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct64x4u8, A, B, C, D, E, dotProducts);
}

// Even at 128 elements the four vectors are treated as too short for the DSP, so the rule stays a
// constant and no size is worked out.
void nrkDotProduct128x4s8(const int8_t* __restrict A, const int8_t* __restrict B, const int8_t* __restrict C,
                          const int8_t* __restrict D, const int8_t* __restrict E, int32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct128x4s8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct128x4s8, A, B, C, D, E, dotProducts);
}

// The results are four unsigned sums of at most 8323200 each. A result array that is not on a
// multiple of 16 is still accepted: it only takes the call off the GPU.
void nrkDotProduct128x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                          const uint8_t* __restrict D, const uint8_t* __restrict E, uint32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct128x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(A && B && C && D && E && dotProducts);
    NRK_CALL(DotProduct128x4u8, A, B, C, D, E, dotProducts);
}

// The normalised products return floats and take inverse lengths from the caller. invLengthA comes
// by value and is not tested, so a zero, infinite or NaN factor goes straight on to the selected
// function.
void nrkDotProductNorm36x4s8(const int8_t* __restrict A, float32_t invLengthA, const int8_t* __restrict vB0,
                             const int8_t* __restrict vB1, const int8_t* __restrict vB2, const int8_t* __restrict vB3,
                             float32_t* __restrict invLengthsB, float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm36x4s8);
    NRK_RULE_DSPX(true);
    // Both float arrays take part in the GPU rule, so one of them off a multiple of 16 is enough
    // to lose the GPU. The plain products of four test a single array here.
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm36x4s8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// The vectors are unsigned, yet the results are floats as in the signed form, since the products
// are scaled by the inverse lengths. The array invLengthsB is required: a null one refuses the
// call instead of standing for factors of 1.
void nrkDotProductNorm36x4u8(const uint8_t* __restrict A, float32_t invLengthA, const uint8_t* __restrict vB0,
                             const uint8_t* __restrict vB1, const uint8_t* __restrict vB2,
                             const uint8_t* __restrict vB3, float32_t* __restrict invLengthsB,
                             float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm36x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm36x4u8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// Same rules and checks as for 36 elements. The vector length lives in the slot name alone, so a
// wrong slot here would read a different number of bytes from each vector without any check
// noticing.
void nrkDotProductNorm64x4s8(const int8_t* __restrict A, float32_t invLengthA, const int8_t* __restrict vB0,
                             const int8_t* __restrict vB1, const int8_t* __restrict vB2, const int8_t* __restrict vB3,
                             float32_t* __restrict invLengthsB, float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm64x4s8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm64x4s8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// The vectors A and vB0 to vB3 must not be null but may have any alignment; only the two float
// arrays can move the call away from the GPU.
void nrkDotProductNorm64x4u8(const uint8_t* __restrict A, float32_t invLengthA, const uint8_t* __restrict vB0,
                             const uint8_t* __restrict vB1, const uint8_t* __restrict vB2,
                             const uint8_t* __restrict vB3, float32_t* __restrict invLengthsB,
                             float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm64x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm64x4u8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// The length 128 is fixed by the slot and passed nowhere, so the caller must supply at least 128
// elements behind each of the five vector pointers.
void nrkDotProductNorm128x4s8(const int8_t* __restrict A, float32_t invLengthA, const int8_t* __restrict vB0,
                              const int8_t* __restrict vB1, const int8_t* __restrict vB2,
                              const int8_t* __restrict vB3, float32_t* __restrict invLengthsB,
                              float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm128x4s8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm128x4s8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// Ends the group of normalised products. As in the others, a refused call leaves dotProducts
// untouched, so a caller cannot read the array as fresh results after passing a null.
void nrkDotProductNorm128x4u8(const uint8_t* __restrict A, float32_t invLengthA, const uint8_t* __restrict vB0,
                              const uint8_t* __restrict vB1, const uint8_t* __restrict vB2,
                              const uint8_t* __restrict vB3, float32_t* __restrict invLengthsB,
                              float32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProductNorm128x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, invLengthsB, dotProducts));
    NRK_CHECK(A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts);
    NRK_CALL(DotProductNorm128x4u8, A, invLengthA, vB0, vB1, vB2, vB3, invLengthsB, dotProducts);
}

// ---- Dot products of a patch with image windows ----------------------------

// imgW x imgH can reach 65535^2: the area is taken as a 32-bit unsigned
// product, never as the promoted (signed) int product.
void nrkDotProduct8x8u8(const uint8_t* __restrict ptch, const uint8_t* __restrict img, uint16_t imgW, uint16_t imgH,
                        int32_t nX, int32_t nY, uint32_t nNum, int32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct8x8u8);
    // 65535 x 65535 is 4294836225, above the largest int (2147483647), while the unsigned product
    // still holds it. With the width test, a 200x150 image (30000 pixels, 200 = 25 x 8) keeps the
    // DSP; a 204x150 one does not, as 204 is no multiple of 8.
    NRK_RULE_DSPX(mul32(imgW, imgH) <= kQcif || notMultiple(8, imgW));
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    // Of the numbers only imgW is tested. A height of 0, a count of 0 and negative positions nX
    // and nY pass this check and are left to the selected function.
    NRK_CHECK(ptch && img && dotProducts && imgW);
    NRK_CALL(DotProduct8x8u8, ptch, img, imgW, imgH, nX, nY, nNum, dotProducts);
}

// Differs from the 8x8 form in what the DSP rule aligns: here it is the patch pointer, on a
// multiple of 4, and the image width is free. There is no count parameter; one position goes in.
void nrkDotProduct11x12u8(const uint8_t* __restrict ptch, const uint8_t* __restrict img, uint16_t imgW,
                          uint16_t imgH, int32_t iX, int32_t iY, int32_t* __restrict dotProducts)
{
    NRK_FRAME(DotProduct11x12u8);
    NRK_RULE_DSPX(mul32(imgW, imgH) <= kQcif || notMultiple(4, ptch));
    NRK_RULE_GPU(notMultiple(16, dotProducts));
    NRK_CHECK(ptch && img && dotProducts && imgW);
    NRK_CALL(DotProduct11x12u8, ptch, img, imgW, imgH, iX, iY, dotProducts);
}

// ---- Float dot product, block dot products, matrix products ---------------

float32_t nrkDotProductf32(const float32_t* __restrict a, const float32_t* __restrict b, uint32_t N)
{
    NRK_FRAME(DotProductf32, -1.0f);
    // There is no lower size limit: even a very short pair of float vectors keeps the DSP as long
    // as both pointers are multiples of 8.
    NRK_RULE_DSPX(notMultiple(8, a, b));
    // Address 0 is a multiple of 16, so the alignment test alone would leave a null pointer on the
    // GPU. Null is therefore named separately and moves the call off the GPU before the check
    // refuses it.
    NRK_RULE_GPU(anyNull(a, b) || notMultiple(16, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(DotProductf32, a, b, N);
}

// Blocks of every area are summed: the members add modulo 2^32, so a sum
// past 32 bits is the exact one modulo 2^32 (a 0 for a large block would
// read as a result).
uint32_t nrkBlockDotProductu8(const uint8_t* __restrict src1, uint32_t blockWidth, uint32_t blockHeight,
                              uint32_t src1Stride, const uint8_t* __restrict src2, uint32_t src2Stride)
{
    // The second argument is the length of a packed row in bytes: one byte per element here, four
    // in the float form below. The strides come first because the GPU rule and the check both read
    // them.
    NRK_STRIDE(src1Stride, blockWidth);
    NRK_STRIDE(src2Stride, blockWidth);
    NRK_FRAME(BlockDotProductu8, 0u);
    // Only the strides decide about the GPU; the addresses of the two blocks do not. No DSP rule
    // exists, so neither size nor alignment moves a DSP kind away.
    NRK_RULE_GPU(notMultiple(8, src1Stride, src2Stride));
    // Empty blocks are refused rather than summed, with the same 0 as result. A stride shorter
    // than the block would make rows overlap, so both strides are held to at least blockWidth.
    NRK_CHECK(src1 && src2 && blockWidth && blockHeight && src1Stride >= blockWidth && src2Stride >= blockWidth);
    NRK_CALL(BlockDotProductu8, src1, blockWidth, blockHeight, src1Stride, src2, src2Stride);
}

// Width counts elements and the strides count bytes, hence the factor 4: a block 16 floats wide
// needs strides of at least 64. A refused call returns 0.0f, which a real product can also be.
float32_t nrkBlockDotProductf32(const float32_t* __restrict src1, uint32_t blockWidth, uint32_t blockHeight,
                                uint32_t src1Stride, const float32_t* __restrict src2, uint32_t src2Stride)
{
    NRK_STRIDE(src1Stride, blockWidth * 4);
    NRK_STRIDE(src2Stride, blockWidth * 4);
    NRK_FRAME(BlockDotProductf32, 0.0f);
    NRK_RULE_GPU(notMultiple(8, src1Stride, src2Stride));
    // The bound blockWidth * 4 is formed in 32 bits: at a width of 1073741824 it wraps to 0 and
    // every stride would look long enough. The width is therefore also handed to the macro on its
    // own.
    NRK_CHECK_WIDE((blockWidth), src1 && src2 && blockWidth && blockHeight && src1Stride >= blockWidth * 4 &&
                                     src2Stride >= blockWidth * 4);
    NRK_CALL(BlockDotProductf32, src1, blockWidth, blockHeight, src1Stride, src2, src2Stride);
}

// The DSP keeps a matrix product as soon as either operand is large.
void nrkMatrixMultiplys8s32(const int8_t* __restrict src1, uint32_t src1Width, uint32_t src1Height,
                            uint32_t src1Stride, const int8_t* __restrict src2, uint32_t src2Width,
                            uint32_t src2Stride, int32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, src1Width);
    NRK_STRIDE(src2Stride, src2Width);
    // The sources hold one byte per element but the result holds int32_t values, so a result row
    // for src2Width = 100 takes 400 bytes while the matching row of src2 takes 100.
    NRK_STRIDE(dstStride, src2Width * 4);
    NRK_FRAME(MatrixMultiplys8s32);
    // The rows of src2 are as many as the columns of src1, so src1Width x src2Width is the size of
    // the second matrix. A 100x100 matrix times one of 300 columns gives 10000 and 30000 elements:
    // the second exceeds the limit and the DSP is kept.
    NRK_RULE_DSPX(src1Width * src1Height <= kQcif && src1Width * src2Width <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst));
    // Only src2Width is listed as a width to guard, because it alone is multiplied by the element
    // size, for dstStride. src1Width is the number of products added into one 32-bit result and is
    // the only size here with an upper limit.
    NRK_CHECK_WIDE((src2Width), src1 && src2 && dst && src1Width && src1Height && src2Width && (src1Stride >= src1Width) && (src2Stride >= src2Width) && (dstStride >= src2Width*sizeof(int32_t)) && src1Width <= 131072);
    NRK_CALL(MatrixMultiplys8s32, src1, src1Width, src1Height, src1Stride, src2, src2Width, src2Stride, dst,
             dstStride);
}

void nrkMatrixMultiplyf32(const float32_t* __restrict src1, uint32_t src1Width, uint32_t src1Height,
                          uint32_t src1Stride, const float32_t* __restrict src2, uint32_t src2Width,
                          uint32_t src2Stride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, src1Width * 4);
    NRK_STRIDE(src2Stride, src2Width * 4);
    NRK_STRIDE(dstStride, src2Width * 4);
    NRK_FRAME(MatrixMultiplyf32);
    // The limit is in bytes, so it is reached with a quarter of the elements: 79x80 floats are
    // 25280 bytes and count as small, 80x80 are 25600 and count as large. Both matrices must be
    // small for the call to leave the DSP.
    NRK_RULE_DSPX(times4(src1Width * src1Height) <= kQcif && times4(src1Width * src2Width) <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst));
    // Both widths are listed here, not only src2Width as in the 8-bit product, because src1 now
    // has four-byte elements too and its row length is also a multiplied width.
    NRK_CHECK_WIDE((src1Width, src2Width), src1 && src2 && dst && src1Width && src1Height && src2Width && (src1Stride >= src1Width*sizeof(float32_t)) && (src2Stride >= src2Width*sizeof(float32_t)) && (dstStride >= src2Width*sizeof(float32_t)));
    NRK_CALL(MatrixMultiplyf32, src1, src1Width, src1Height, src1Stride, src2, src2Width, src2Stride, dst, dstStride);
}

// Demands the same sizes and strides as the first form but reports a refusal as NORLAK_EBADPARAM,
// so the caller can tell it from a finished product. It has no DSP or GPU rule: size and alignment
// do not change the selected kind.
nrkStatus nrkMatrixMultiplyf32_v2(const float32_t* __restrict src1, uint32_t src1Width, uint32_t src1Height,
                                  uint32_t src1Stride, const float32_t* __restrict src2, uint32_t src2Width,
                                  uint32_t src2Stride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, src1Width * 4);
    NRK_STRIDE(src2Stride, src2Width * 4);
    NRK_STRIDE(dstStride, src2Width * 4);
    NRK_FRAME(MatrixMultiplyf32_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((src1Width, src2Width), src1 && src2 && dst && src1Width && src1Height && src2Width &&
                                               src1Stride >= src1Width * 4 && src2Stride >= src2Width * 4 &&
                                               dstStride >= src2Width * 4);
    NRK_CALL(MatrixMultiplyf32_v2, src1, src1Width, src1Height, src1Stride, src2, src2Width, src2Stride, dst,
             dstStride);
}

// The cross product writes no trace line and has no check: it reads its
// kind, calls the slot and keeps the hand-over to the NEON function on 0x8000.
nrkStatus nrkCrossProduct3x1f32(const float32_t* __restrict a, const float32_t* __restrict b,
                                float32_t* __restrict c, uint32_t N)
{
    // A null pointer or an N of 0 is not tested in this entry; both go on to the slot as they
    // come.
    NRK_FRAME(CrossProduct3x1f32, NORLAK_EBADPARAM);
    NRK_CALL_UNTRACED(CrossProduct3x1f32, a, b, c, N);
}

// ---- Bit counts ------------------------------------------------------------

uint32_t nrkBitCountu8(const uint8_t* __restrict src, uint32_t len)
{
    NRK_FRAME(BitCountu8, 0u);
    // One buffer is read, so its length in bytes is compared directly: 25344 bytes stay off the
    // DSP, 25345 may go there whatever the address of src.
    NRK_RULE_DSPX(len <= kQcif);
    NRK_RULE_GPU(notMultiple(4, src));
    // A null source returns 0, the same as a buffer with no bit set. An empty buffer with a valid
    // pointer is not refused.
    NRK_CHECK(src);
    NRK_CALL(BitCountu8, src, len);
}

// Counts over a fixed 32 bytes, so the result is at most 256. The GPU is kept for a source on a
// multiple of 4; the 64-byte form asks for 8.
uint32_t nrkBitCount32x1u8(const uint8_t* __restrict src)
{
    NRK_FRAME(BitCount32x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(4, src));
    NRK_CHECK(src);
    NRK_CALL(BitCount32x1u8, src);
}

// At most 512 bits can be set in 64 bytes. The caller has to provide all 64, since no length is
// passed that could shorten the read.
uint32_t nrkBitCount64x1u8(const uint8_t* __restrict src)
{
    NRK_FRAME(BitCount64x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, src));
    NRK_CHECK(src);
    NRK_CALL(BitCount64x1u8, src);
}

// Counts the four buffers separately into count, rather than adding them up. Each buffer holds 32
// bytes.
void nrkBitCount32x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                       const uint8_t* __restrict D, uint32_t* __restrict count)
{
    NRK_FRAME(BitCount32x4u8);
    NRK_RULE_DSPX(true);
    // Two alignments are asked for at once: 4 for every source and 16 for the array of four 32-bit
    // counts. A single pointer that misses its own takes the whole call off the GPU.
    NRK_RULE_GPU(notMultiple(4, A, B, C, D) || notMultiple(16, count));
    NRK_CHECK(A && B && C && D && count);
    NRK_CALL(BitCount32x4u8, A, B, C, D, count);
}

// The sources must lie on multiples of 8 here to keep the GPU, twice what the 32-byte form asks;
// the demand on count stays at 16.
void nrkBitCount64x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                       const uint8_t* __restrict D, uint32_t* __restrict count)
{
    NRK_FRAME(BitCount64x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, A, B, C, D) || notMultiple(16, count));
    NRK_CHECK(A && B && C && D && count);
    NRK_CALL(BitCount64x4u8, A, B, C, D, count);
}

// The length counts 32-bit words, not bytes, so 6336 words already make the 25344 bytes of the
// limit.
uint32_t nrkBitCountu32(const uint32_t* __restrict src, uint32_t len)
{
    NRK_FRAME(BitCountu32, 0u);
    // The widened factor matters for long inputs: 1073741824 words are 4294967296 bytes, which in
    // 32 bits would be 0 and would send the largest buffers the way of the smallest.
    NRK_RULE_DSPX(times4(len) <= kQcif);
    NRK_RULE_GPU(notMultiple(4, src));
    NRK_CHECK(src);
    NRK_CALL(BitCountu32, src, len);
}

// ---- Hamming distances -----------------------------------------------------

uint32_t nrkHammingDistanceu8(const uint8_t* __restrict a, const uint8_t* __restrict b, uint32_t len)
{
    // Only the length of one vector is weighed, although two are read. The general dot products
    // count both, so the same two buffers reach the DSP there at half the length needed here.
    NRK_FRAME(HammingDistanceu8, 0u);
    NRK_RULE_DSPX(len <= kQcif);
    NRK_RULE_GPU(notMultiple(4, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(HammingDistanceu8, a, b, len);
}

// Two fixed vectors of 32 bytes differ in at most 256 bits. Identical vectors give 0, and so does
// a refused call.
uint32_t nrkHammingDistance32x1u8(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(HammingDistance32x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(4, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(HammingDistance32x1u8, a, b);
}

// Has the same rules and check as the form without the suffix and differs in the selection it
// reads and the slot it calls. Pointers that are no multiples of 4 are not refused here; they only
// take the call off the GPU.
uint32_t nrkHammingDistance32x1u8a4(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(HammingDistance32x1u8a4, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(4, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(HammingDistance32x1u8a4, a, b);
}

// The distance over 64 bytes is at most 512. As in the bit counts, the longer fixed length asks
// for multiples of 8 where the 32-byte one asks for 4.
uint32_t nrkHammingDistance64x1u8(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(HammingDistance64x1u8, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(HammingDistance64x1u8, a, b);
}

// Although the name carries the same suffix as the 32-byte function, the GPU rule here still tests
// for multiples of 8, the value used for all the 64-byte distances.
uint32_t nrkHammingDistance64x1u8a4(const uint8_t* __restrict a, const uint8_t* __restrict b)
{
    NRK_FRAME(HammingDistance64x1u8a4, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, a, b));
    NRK_CHECK(a && b);
    NRK_CALL(HammingDistance64x1u8a4, a, b);
}

// Compares A with each of B, C, D and E and puts the results into distances. All five vectors are
// tested for the GPU, so a badly placed A affects the four comparisons together.
void nrkHammingDistance32x4u8a4(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                                const uint8_t* __restrict D, const uint8_t* __restrict E,
                                uint32_t* __restrict distances)
{
    NRK_FRAME(HammingDistance32x4u8a4);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(4, A, B, C, D, E) || notMultiple(16, distances));
    NRK_CHECK(A && B && C && D && E && distances);
    NRK_CALL(HammingDistance32x4u8a4, A, B, C, D, E, distances);
}

// The results are separate distances of at most 512 each, not one sum. The caller supplies 64
// bytes behind each of the five vector pointers and room for four 32-bit values.
void nrkHammingDistance64x4u8(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                              const uint8_t* __restrict D, const uint8_t* __restrict E, uint32_t* __restrict distances)
{
    NRK_FRAME(HammingDistance64x4u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, A, B, C, D, E) || notMultiple(16, distances));
    NRK_CHECK(A && B && C && D && E && distances);
    NRK_CALL(HammingDistance64x4u8, A, B, C, D, E, distances);
}

// Shares every rule with the form above. The two are kept as separate entries because each reads
// its own selection and calls its own slot.
void nrkHammingDistance64x4u8a4(const uint8_t* __restrict A, const uint8_t* __restrict B, const uint8_t* __restrict C,
                                const uint8_t* __restrict D, const uint8_t* __restrict E,
                                uint32_t* __restrict distances)
{
    NRK_FRAME(HammingDistance64x4u8a4);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(8, A, B, C, D, E) || notMultiple(16, distances));
    NRK_CHECK(A && B && C && D && E && distances);
    NRK_CALL(HammingDistance64x4u8a4, A, B, C, D, E, distances);
}

// ---- Sums of absolute and squared differences ------------------------------

// The first version is the second with a packed 8x8 patch and a packed row
// of 16-bit sums, and follows the second's selection.
void nrkSumOfAbsoluteDiffs8x8u8(const uint8_t* __restrict patch, const uint8_t* __restrict src, uint32_t width,
                                uint32_t height, uint32_t pitch, uint16_t* __restrict dst)
{
    NRK_STRIDE(pitch, width);
    // The frame must name the same function as the call at the end. With the first version's name
    // here, the kind would be read for one function and applied to another.
    NRK_FRAME(SumOfAbsoluteDiffs8x8u8_v2);
    NRK_RULE_DSPX(width * height <= kQcif || notMultiple(8, src, dst) || notMultiple(8, pitch));
    // As in the float dot product, null is tested by itself because address 0 passes any alignment
    // test. The patch may have any alignment; only src and dst need multiples of 16.
    NRK_RULE_GPU(anyNull(patch, src, dst) || notMultiple(16, src, dst));
    NRK_CHECK(patch && src && dst && width && height);
    // The patch rows follow each other every 8 bytes, and a result row takes two bytes per pixel:
    // 1280 bytes for a width of 640. One sum covers 64 differences of at most 255, so it never
    // exceeds 16320 and fits uint16_t.
    NRK_CALL(SumOfAbsoluteDiffs8x8u8_v2, patch, 8u, src, width, height, pitch, dst, width * 2);
}

void nrkSumOfAbsoluteDiffs8x8u8_v2(const uint8_t* __restrict patch, uint32_t patchStride,
                                   const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, uint16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(patchStride, 8);
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(SumOfAbsoluteDiffs8x8u8_v2);
    // Unlike the first version, this one has a result stride of its own, and it must be a multiple
    // of 8 as well as the source stride for the DSP to be kept.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride));
    // Strides that are too short also take the call off the GPU, ahead of the check that refuses
    // them. The bounds match those of the check: 8 for the patch, srcWidth for the source and
    // twice srcWidth for the sums.
    NRK_RULE_GPU(anyNull(patch, src, dst) || notMultiple(16, src, dst) || patchStride < 8 || srcStride < srcWidth ||
                 dstStride < srcWidth * 2);
    NRK_CHECK_WIDE((srcWidth), patch && src && dst && (patchStride >= 8) && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth*2));
    // The sums are 16-bit values, so the stride has to be a whole number of them. One of 1281
    // bytes is long enough for 640 sums but would start the next row in the middle of an element.
    NRK_CHECK(whole(dst, dstStride));
    NRK_CALL(SumOfAbsoluteDiffs8x8u8_v2, patch, patchStride, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Like the 36-element signed product: no selection read, always the NEON
// function.
void nrkSumOfSquaredDiffs36x4s8(const int8_t* __restrict A, float32_t invLenA, const int8_t* __restrict B,
                                const int8_t* __restrict C, const int8_t* __restrict D, const int8_t* __restrict E,
                                const float32_t* __restrict invLenB, float32_t* __restrict distances)
{
    NRK_FRAME_FIXED(NRK_IMPL_Tamsa);
    NRK_CHECK(A && B && C && D && E && invLenB && distances);
    NRK_CALL(SumOfSquaredDiffs36x4s8, A, invLenA, B, C, D, E, invLenB, distances);
}

void nrkSumOfSquaredDiffs36xNs8(const int8_t* __restrict A, float32_t invLenA, const int8_t* const* __restrict B,
                                const float32_t* __restrict invLenB, uint32_t numB, float32_t* __restrict distances)
{
    NRK_FRAME(SumOfSquaredDiffs36xNs8);
    // numB counts vectors, not bytes: 25344 of them already hold 912384 bytes and are still kept
    // off the DSP. The alignment of 8 applies to B itself, the list of pointers, and not to the
    // vectors the list points to.
    NRK_RULE_DSPX(numB <= kQcif || notMultiple(4, A) || notMultiple(8, B, invLenB, distances));
    // The list is tested but not its entries, so each of the numB pointers in B must be valid
    // before the call. numB may be 0 here.
    NRK_CHECK(A && B && invLenB && distances);
    NRK_CALL(SumOfSquaredDiffs36xNs8, A, invLenA, B, invLenB, numB, distances);
}

// The vector length is free in this form. Neither length nor numB enters the DSP rule: the address
// of a alone decides, and a single short vector keeps the DSP if it lies on a multiple of 8.
void nrkSumOfSquaredDiffsu8(const uint8_t* __restrict a, float32_t invLenA, uint32_t length,
                            const uint8_t* const* __restrict bList, const float32_t* __restrict invLenB, uint32_t numB,
                            float32_t* __restrict distances)
{
    NRK_FRAME(SumOfSquaredDiffsu8);
    NRK_RULE_DSPX(notMultiple(8, a));
    NRK_CHECK(a && bList && invLenB && distances);
    NRK_CALL(SumOfSquaredDiffsu8, a, invLenA, length, bList, invLenB, numB, distances);
}

// Asks for a on a multiple of 4 where the unsigned form asks for 8, as with the two general dot
// products. The entries of bList are not looked at by the rule or by the check.
void nrkSumOfSquaredDiffss8(const int8_t* __restrict a, float32_t invLenA, uint32_t length,
                            const int8_t* const* __restrict bList, const float32_t* __restrict invLenB, uint32_t numB,
                            float32_t* __restrict distances)
{
    NRK_FRAME(SumOfSquaredDiffss8);
    NRK_RULE_DSPX(notMultiple(4, a));
    NRK_CHECK(a && bList && invLenB && distances);
    NRK_CALL(SumOfSquaredDiffss8, a, invLenA, length, bList, invLenB, numB, distances);
}

// The trace line names the kind as selected, before the alignment rule may
// hand the call to the NEON function.
void nrkSumOfSquaredDiffsf32(const float32_t* __restrict a, float32_t invLenA, uint32_t length,
                             const float32_t* const* __restrict bList, const float32_t* __restrict invLenB,
                             uint32_t numB, float32_t* __restrict distances)
{
    NRK_FRAME(SumOfSquaredDiffsf32);
    NRK_CHECK(a && bList && invLenB && distances);
    // This rule stands below the check, unlike in the neighbouring entries. Moving it up would
    // change the kind shown in the trace line for a vector that is not on a multiple of 8.
    NRK_RULE_DSPX(notMultiple(8, a));
    NRK_CALL(SumOfSquaredDiffsf32, a, invLenA, length, bList, invLenB, numB, distances);
}

// ---- Vector normalisation and Euclidean clustering -------------------------

// Sizes declared int32 are multiplied as 32-bit unsigned values: a negative
// product counts as a large one and keeps the DSP kind. The new centres are
// rows clusterCenterStride bytes apart that the step zeroes and sums into:
// rows closer than a centre (or before one another) would mix the members of
// neighbouring clusters, so beyond one cluster the stride holds a whole row.
int32_t nrkVecNormalize36s8f32(const int8_t* __restrict src, uint32_t srcStride, const float32_t* __restrict invLen,
                               uint32_t numVecs, float32_t reqNorm, float32_t* __restrict dst, int32_t* stopBuild)
{
    NRK_FRAME(VecNormalize36s8f32, -1);
    // Source and result are weighed separately and both must be small. 176 vectors give 176 x 36 x
    // 4 = 25344 result bytes, just within the limit; 177 vectors with a source stride of 36 read
    // only 6372 bytes but write 25488, so the DSP is kept.
    NRK_RULE_DSPX(srcStride * numVecs <= kQcif && times4(numVecs * 36) <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src, dst));
    // stopBuild is absent from this check, so a null one is not refused and reaches the selected
    // function. A count of 0 vectors passes too.
    NRK_CHECK(src && invLen && dst);
    NRK_CALL(VecNormalize36s8f32, src, srcStride, invLen, numVecs, reqNorm, dst, stopBuild);
}

int32_t nrkClusterEuclideanNormed36f32(const float32_t* __restrict points, int32_t numPoints, int32_t pointStride,
                                       const size_t* __restrict indices, int32_t numIndices, int32_t numClusters,
                                       float32_t* __restrict clusterCenters, int32_t clusterCenterStride,
                                       float32_t* __restrict newClusterCenters, size_t* __restrict clusterMemberCounts,
                                       size_t* __restrict clusterBindings, float32_t* sumOfClusterDistances)
{
    NRK_FRAME(ClusterEuclideanNormed36f32, -1);
    // A negative size wraps as described above: -1 x 144 becomes 4294967152, far over the limit.
    // The points and the cluster centres must both be small for the call to leave the DSP.
    NRK_RULE_DSPX(mul32(numPoints, pointStride) <= kQcif && mul32(numClusters, clusterCenterStride) <= kQcif);
    // The points are reached through numIndices entries of indices, so that count has to be
    // positive. numPoints is used in the size rule and passed on, but is not tested, and the
    // values inside indices are not compared with it.
    NRK_CHECK(points && indices && clusterCenters && newClusterCenters && clusterMemberCounts && clusterBindings &&
              sumOfClusterDistances && numIndices > 0 && numClusters > 0);
    // A centre has 36 floats, or 144 bytes. With one cluster there is no second row, so any stride
    // will do; from two clusters on, a stride below 144 is refused, and so is a negative one,
    // because the comparison is signed.
    NRK_CHECK(numClusters == 1 || int64_t{clusterCenterStride} >= 36 * 4);
    NRK_CALL(ClusterEuclideanNormed36f32, points, numPoints, pointStride, indices, numIndices, numClusters,
             clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings,
             sumOfClusterDistances);
}

// Generalises the clustering to dim floats per point, so dim joins the values that must be
// positive. Everything else that the entry tests is the same as for the fixed 36.
int32_t nrkClusterEuclideanf32(const float32_t* __restrict points, int32_t numPoints, int32_t dim, int32_t pointStride,
                               const size_t* __restrict indices, int32_t numIndices, int32_t numClusters,
                               float32_t* __restrict clusterCenters, int32_t clusterCenterStride,
                               float32_t* __restrict newClusterCenters, size_t* __restrict clusterMemberCounts,
                               size_t* __restrict clusterBindings, float32_t* sumOfClusterDistances)
{
    NRK_FRAME(ClusterEuclideanf32, -1);
    NRK_RULE_DSPX(mul32(numPoints, pointStride) <= kQcif && mul32(numClusters, clusterCenterStride) <= kQcif);
    NRK_CHECK(points && indices && clusterCenters && newClusterCenters && clusterMemberCounts && clusterBindings &&
              sumOfClusterDistances && dim > 0 && numIndices > 0 && numClusters > 0);
    // dim is widened before the factor 4 is applied: 536870912 x 4 is 2147483648, one more than an
    // int can hold. For dim = 64 and several clusters the stride must be at least 256 bytes.
    NRK_CHECK(numClusters == 1 || int64_t{clusterCenterStride} >= int64_t{dim} * 4);
    NRK_CALL(ClusterEuclideanf32, points, numPoints, dim, pointStride, indices, numIndices, numClusters,
             clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings,
             sumOfClusterDistances);
}

// Takes the same arguments as the form without normalisation and applies the same rules to them;
// the entry itself does not test that the points are normalised. The difference lies in the slot
// that is called.
int32_t nrkClusterEuclideanNormedf32(const float32_t* __restrict points, int32_t numPoints, int32_t dim,
                                     int32_t pointStride, const size_t* __restrict indices, int32_t numIndices,
                                     int32_t numClusters, float32_t* __restrict clusterCenters,
                                     int32_t clusterCenterStride, float32_t* __restrict newClusterCenters,
                                     size_t* __restrict clusterMemberCounts, size_t* __restrict clusterBindings,
                                     float32_t* sumOfClusterDistances)
{
    NRK_FRAME(ClusterEuclideanNormedf32, -1);
    NRK_RULE_DSPX(mul32(numPoints, pointStride) <= kQcif && mul32(numClusters, clusterCenterStride) <= kQcif);
    NRK_CHECK(points && indices && clusterCenters && newClusterCenters && clusterMemberCounts && clusterBindings &&
              sumOfClusterDistances && dim > 0 && numIndices > 0 && numClusters > 0);
    NRK_CHECK(numClusters == 1 || int64_t{clusterCenterStride} >= int64_t{dim} * 4);
    NRK_CALL(ClusterEuclideanNormedf32, points, numPoints, dim, pointStride, indices, numIndices, numClusters,
             clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings,
             sumOfClusterDistances);
}

// Here the points are bytes and there is no index list: numPixels gives the number of points to
// use and takes the place of numPoints in the size rule. Member counts and bindings are uint32_t,
// not size_t as in the float forms.
int32_t nrkClusterEuclideanu8(const uint8_t* __restrict points, int32_t numPoints, int32_t dim, int32_t pointStride,
                              int32_t numPixels, int32_t numClusters, float32_t* __restrict clusterCenters,
                              int32_t clusterCenterStride, float32_t* __restrict newClusterCenters,
                              uint32_t* __restrict clusterMemberCounts, uint32_t* __restrict clusterBindings,
                              float32_t* sumOfClusterDistances)
{
    NRK_FRAME(ClusterEuclideanu8, -1);
    NRK_RULE_DSPX(mul32(numPixels, pointStride) <= kQcif && mul32(numClusters, clusterCenterStride) <= kQcif);
    // numPoints is passed on without a test, while numPixels, dim and numClusters must all be
    // positive. Nothing compares numPixels with numPoints.
    NRK_CHECK(points && clusterCenters && newClusterCenters && clusterMemberCounts && clusterBindings &&
              sumOfClusterDistances && dim > 0 && numPixels > 0 && numClusters > 0);
    // The centres are floats although the points are bytes, so a centre row takes four times dim
    // bytes: 512 for points of 128 bytes.
    NRK_CHECK(numClusters == 1 || int64_t{clusterCenterStride} >= int64_t{dim} * 4);
    NRK_CALL(ClusterEuclideanu8, points, numPoints, dim, pointStride, numPixels, numClusters, clusterCenters,
             clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings, sumOfClusterDistances);
}

// ---- Statistics and histogram of a rectangle -------------------------------

// A variance needs two pixels at least, counted in 64 bits (the 32-bit
// product wrapped and refused every rectangle of a multiple of 2^32 pixels).
void nrkImageIntensityStats(const uint8_t* __restrict src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin,
                            uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance)
{
    // Stands ahead of the frame, so a rectangle of 0 or 1 pixels is turned away before any
    // selection is read. 65536 x 65536 counts as 4294967296 pixels and goes through.
    NRK_PRECHECK_FAILS(uint64_t{recWidth} * recHeight < 2);
    NRK_FRAME(ImageIntensityStats);
    // The work depends on the rectangle, so its size is compared and not that of the image.
    // srcWidth enters as the distance between rows, since no stride parameter exists.
    NRK_RULE_DSPX(recWidth * recHeight <= kQcif || notMultiple(8, srcWidth));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth));
    NRK_CHECK(src && mean && variance && srcWidth && recHeight && recWidth);
    NRK_CALL(ImageIntensityStats, src, srcWidth, xBegin, yBegin, recWidth, recHeight, mean, variance);
}

// Statuses pass back unchanged, 0x8000 included: no hand-over to NEON.
nrkStatus nrkImageIntensityStats_v2(const uint8_t* __restrict src, unsigned int srcWidth, int xBegin, int yBegin,
                                    uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance,
                                    nrkVarianceEstimator varianceEstimator)
{
    NRK_FRAME(ImageIntensityStats_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(recWidth * recHeight <= kQcif || notMultiple(8, srcWidth));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth));
    // The pixel count is tested inside the check here, so too small a rectangle is answered with
    // NORLAK_EBADPARAM instead of silence. The cast bounds the estimator on both sides with one
    // comparison: -1 becomes 4294967295 and is refused like any value above the last one.
    NRK_CHECK(src && mean && variance && srcWidth > 0 && uint64_t{recWidth} * recHeight >= 2 &&
              static_cast<uint32_t>(varianceEstimator) <= NORLAK_BIASED_VARIANCE_ESTIMATOR);
    NRK_CALL_NO_RETRY(ImageIntensityStats_v2, src, srcWidth, xBegin, yBegin, recWidth, recHeight, mean, variance,
                      varianceEstimator);
}

// A DSP kind is kept only for rows that are not a multiple of 8 bytes long;
// rows that are go to the NEON function.
void nrkImageIntensityHistogram(const uint8_t* __restrict src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin,
                                uint32_t recWidth, uint32_t recHeight, int32_t* histogram)
{
    NRK_FRAME(ImageIntensityHistogram);
    // The size is a full image row times the rows of the rectangle, not the area of the rectangle.
    // A source 250 wide with 144 rows gives 36000, and since 250 is no multiple of 8 the DSP is
    // kept, provided the rectangle is at least 24 wide and both pointers are aligned.
    NRK_RULE_DSPX(srcWidth * recHeight <= kQcif || !notMultiple(8, srcWidth) || recWidth <= 23 ||
                  notMultiple(8, src) || notMultiple(16, histogram));
    NRK_RULE_GPU(notMultiple(16, src, histogram) || notMultiple(8, srcWidth));
    // The rectangle is not tested here: a recWidth or recHeight of 0 and negative start positions
    // go on to the selected function.
    NRK_CHECK(src && histogram && srcWidth);
    NRK_CALL(ImageIntensityHistogram, src, srcWidth, xBegin, yBegin, recWidth, recHeight, histogram);
}

// ---- Integral images -------------------------------------------------------

// The first version is the second with packed rows: width source bytes and
// width + 1 sums per row.
void nrkIntegrateImageu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t* __restrict dst)
{
    // Reads the selection of the second version because that is the slot called below; the two
    // entries therefore always run the same kind unless the rules part them.
    NRK_FRAME(IntegrateImageu8_v2);
    // A result on a multiple of 4 is enough here, while the second version asks for 8. The same
    // image can thus keep the DSP through this entry and lose it through the other.
    NRK_RULE_DSPX(width * height <= kQcif || notMultiple(4, dst));
    // Three separate reasons to leave the GPU: addresses, row length and the range of the sums.
    // The last one depends on the pixel count alone, not on how bright the image really is.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width) || gpuIntegralOverflows(width, height));
    NRK_CHECK(src && dst && width && height);
    // The width is passed twice, once as the width and once as the source stride. A row of 640
    // pixels yields 641 sums, so the result rows are 2564 bytes apart and the caller's buffer must
    // allow for the extra column.
    NRK_CALL(IntegrateImageu8_v2, src, width, height, width, dst, (width + 1) * 4);
}

void nrkIntegrateImageu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, (srcWidth + 1) * 4);
    NRK_FRAME(IntegrateImageu8_v2);
    // The size is formed from the stride, so the padding of the rows counts too: a 160x150 image
    // with a stride of 176 gives 26400 and is large, although it has only 24000 pixels.
    NRK_RULE_DSPX(srcStride * srcHeight <= kQcif || notMultiple(8, srcStride, dstStride) || notMultiple(8, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < (srcWidth + 1) * 4 || gpuIntegralOverflows(srcWidth, srcHeight));
    // In the GPU rule above, (srcWidth + 1) * 4 is a 32-bit value and becomes 0 at a width of
    // 1073741823, which would make any stride look sufficient. The width is listed on its own so
    // that the check does not rest on the stride comparison alone.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= (srcWidth+1)*sizeof(uint32_t)));
    NRK_CALL(IntegrateImageu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Fills two integrals in one pass over the arguments, one of the pixels and one of their squares.
// The squares need 64-bit sums: a square can be 65025, so 66052 bright pixels, fewer than a
// 320x240 image has, already exceed 32 bits.
void nrkIntegrateImageu8u64(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t* __restrict dstIntgrl, uint64_t* __restrict dstIntgrlSqrd,
                            uint32_t dstIntgrlStride, uint32_t dstIntgrlSqrdStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // No extra column is counted here, unlike in nrkIntegrateImageu8_v2: a row of 640 pixels gives
    // 2560 bytes of sums and 5120 bytes of squared sums. A buffer laid out for one function does
    // not fit the other's rows.
    NRK_STRIDE(dstIntgrlStride, srcWidth * 4);
    NRK_STRIDE(dstIntgrlSqrdStride, srcWidth * 8);
    NRK_FRAME(IntegrateImageu8u64);
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride, dstIntgrlStride, dstIntgrlSqrdStride) ||
                 srcStride < srcWidth || dstIntgrlStride < srcWidth * 4 || dstIntgrlSqrdStride < srcWidth * 8);
    NRK_CHECK_WIDE((srcWidth), src && dstIntgrl && dstIntgrlSqrd && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstIntgrlStride>=srcWidth*sizeof(uint32_t)) && (dstIntgrlSqrdStride>=srcWidth*sizeof(uint64_t)));
    NRK_CALL(IntegrateImageu8u64, src, srcWidth, srcHeight, srcStride, dstIntgrl, dstIntgrlSqrd, dstIntgrlStride,
             dstIntgrlSqrdStride);
}

void nrkTiltedIntegralu8s32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            int32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // A result row has one column more than the image, as in the plain integral: 2564 bytes for
    // 640 pixels. There is no GPU rule, so alignment and size cannot take a GPU kind away.
    NRK_STRIDE(dstStride, (srcWidth + 1) * 4);
    NRK_FRAME(TiltedIntegralu8s32);
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && srcStride >= srcWidth && dstStride >= (srcWidth+1)*sizeof(int32_t));
    // Rows of the result are stepped in bytes but hold 32-bit sums, so a stride that is long
    // enough but no multiple of 4 is refused too.
    NRK_CHECK(whole(dst, dstStride));
    NRK_CALL(TiltedIntegralu8s32, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The integrals are bordered: a row holds srcWidth + 1 luma sums and
// srcWidth/2 + 1 sums of each chroma plane, so shorter strides overlap rows
// and the last row runs past the caller's buffer.
void nrkIntegrateImageYCbCr420PseudoPlanaru8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                             uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                             uint32_t srcCStride, uint32_t* __restrict integralY,
                                             uint32_t* __restrict integralCb, uint32_t* __restrict integralCr,
                                             uint32_t integralYStride, uint32_t integralCbStride,
                                             uint32_t integralCrStride)
{
    NRK_STRIDE(srcYStride, srcWidth);
    NRK_STRIDE(srcCStride, srcWidth);
    // The lengths given here leave room for 8 extra sums, more than the one that the check
    // demands. For a width of 640 that is 2592 bytes for luma against a minimum of 2564, and 1312
    // bytes for each chroma plane against 1284; the larger values are multiples of 8, the minimums
    // are not.
    NRK_STRIDE(integralYStride, (srcWidth + 8) * 4);
    NRK_STRIDE(integralCbStride, (srcWidth / 2 + 8) * 4);
    NRK_STRIDE(integralCrStride, (srcWidth / 2 + 8) * 4);
    NRK_FRAME(IntegrateImageYCbCr420PseudoPlanaru8);
    // The size includes the border: a 176x144 frame counts as 177 x 145 = 25665 and is already
    // large, unlike in the plain integral. Any one of the other conditions is enough to leave the
    // DSP, among them frames of a single row or less than 8 pixels wide.
    NRK_RULE_DSPX((srcWidth + 1) * (srcHeight + 1) <= kQcif ||
                  notMultiple(8, srcWidth, integralYStride, integralCbStride, integralCrStride) ||
                  notMultiple(4, srcYStride, srcCStride) || notMultiple(8, integralY, integralCb, integralCr) ||
                  notMultiple(4, srcY, srcC) || srcHeight <= 1 || srcWidth <= 7);
    // The stride bounds in this rule are looser than those in the check below, so they only help
    // to choose the kind. What is refused is settled by the check.
    NRK_RULE_GPU(notMultiple(16, srcY, integralY, integralCb, integralCr) ||
                 notMultiple(16, srcWidth, srcYStride, srcCStride) ||
                 notMultiple(8, integralYStride, integralCbStride, integralCrStride) || srcYStride < srcWidth ||
                 srcCStride < srcWidth / 2 || integralYStride < srcWidth * 4 ||
                 smaller(integralCbStride, integralCrStride) < srcWidth / 16);
    // Cb and Cr share one source plane and alternate in it, half the width each, so a chroma row
    // is as long as a luma row and srcCStride is held to srcWidth. The results are split into two
    // planes, hence the bounds with srcWidth / 2 + 1.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && integralY && integralCb && integralCr && srcWidth && srcHeight && (srcYStride >= srcWidth) && (srcCStride >= srcWidth) && (integralYStride >= (srcWidth+1)*sizeof(uint32_t)) && (integralCbStride >= (srcWidth/2+1)*sizeof(uint32_t)) && (integralCrStride >= (srcWidth/2+1)*sizeof(uint32_t)));
    NRK_CALL(IntegrateImageYCbCr420PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, integralY,
             integralCb, integralCr, integralYStride, integralCbStride, integralCrStride);
}

// Reads bordered integrals (srcWidth + 1 and srcWidth/2 + 1 sums per row).
// A mask cell spans srcWidth/outputWidth by srcHeight/outputHeight pixels, so
// a mask larger than the frame would give cells of size 0 and a division by
// zero in the table function.
void nrkFindForegroundIntegrateImageYCbCr420u32(const uint32_t* __restrict bgIntegralY,
                                                const uint32_t* __restrict bgIntegralCb,
                                                const uint32_t* __restrict bgIntegralCr,
                                                const uint32_t* __restrict fgIntegralY,
                                                const uint32_t* __restrict fgIntegralCb,
                                                const uint32_t* __restrict fgIntegralCr, uint32_t srcWidth,
                                                uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                uint32_t srcCrStride, uint8_t* __restrict outputMask,
                                                uint32_t outputWidth, uint32_t outputHeight,
                                                uint32_t outputMaskStride, float32_t threshold)
{
    // The row lengths are formed as for the outputs of the function above, so integrals written
    // there with these strides can be read here with the same values.
    NRK_STRIDE(srcYStride, (srcWidth + 8) * 4);
    NRK_STRIDE(srcCbStride, (srcWidth / 2 + 8) * 4);
    NRK_STRIDE(srcCrStride, (srcWidth / 2 + 8) * 4);
    NRK_STRIDE(outputMaskStride, outputWidth);
    NRK_FRAME(FindForegroundIntegrateImageYCbCr420u32);
    // Frame and mask must both be small for the call to leave the DSP. The integral function above
    // joins its conditions with "or" instead, so a single one moves the call there.
    NRK_RULE_DSPX((srcWidth + 1) * (srcHeight + 1) <= kQcif && outputWidth * outputHeight <= kQcif);
    NRK_RULE_GPU(notMultiple(16, bgIntegralY, bgIntegralCb, bgIntegralCr, fgIntegralY, fgIntegralCb, fgIntegralCr,
                             outputMask) ||
                 notMultiple(16, srcWidth) || notMultiple(8, srcYStride, srcCbStride, srcCrStride, outputMaskStride) ||
                 srcYStride < srcWidth * 4 || smaller(srcCbStride, srcCrStride) < srcWidth / 16 ||
                 outputMaskStride < outputWidth);
    // The mask bounds guard the cell size: 640 source columns over 160 mask columns give cells of
    // 4, but over 1280 they would give 640 / 1280 = 0. Both mask sizes must also be non-zero, as
    // they are divisors. The threshold is not tested.
    NRK_CHECK_WIDE((srcWidth), bgIntegralY && bgIntegralCb && bgIntegralCr && fgIntegralY && fgIntegralCb && fgIntegralCr && outputMask && srcWidth && srcHeight && (srcYStride >= (srcWidth+1)*4) && (srcCbStride >= (srcWidth/2+1)*4) && (srcCrStride >= (srcWidth/2+1)*4) && outputWidth && outputHeight && (outputWidth <= srcWidth) && (outputHeight <= srcHeight) && (outputMaskStride >= outputWidth));
    NRK_CALL(FindForegroundIntegrateImageYCbCr420u32, bgIntegralY, bgIntegralCb, bgIntegralCr, fgIntegralY,
             fgIntegralCb, fgIntegralCr, srcWidth, srcHeight, srcYStride, srcCbStride, srcCrStride, outputMask,
             outputWidth, outputHeight, outputMaskStride, threshold);
}

// The 16-bit pixel count keeps both running sums in range: 65535 squares of 255 add up to
// 4261413375, just below the 32-bit limit. A wider type for numPxls would lose that guarantee.
void nrkIntegrateImageLineu8(const uint8_t* __restrict imageIn, uint16_t numPxls, uint32_t* intgrl,
                             uint32_t* intgrlSqrd)
{
    NRK_FRAME(IntegrateImageLineu8);
    NRK_RULE_DSPX(numPxls <= kQcif || notMultiple(4, imageIn));
    NRK_RULE_GPU(notMultiple(16, imageIn));
    NRK_CHECK(imageIn && intgrl && intgrlSqrd);
    NRK_CALL(IntegrateImageLineu8, imageIn, numPxls, intgrl, intgrlSqrd);
}

// With 64 pixels the plain sums reach at most 64 x 255 = 16320, which is why intgrl can be
// uint16_t here and not uint32_t as in the general line function. The squares reach 4161600 and
// keep 32 bits.
void nrkIntegrateImageLine64u8(const uint8_t* __restrict imageIn, uint16_t* intgrl, uint32_t* intgrlSqrd)
{
    NRK_FRAME(IntegrateImageLine64u8);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, imageIn));
    NRK_CHECK(imageIn && intgrl && intgrlSqrd);
    NRK_CALL(IntegrateImageLine64u8, imageIn, intgrl, intgrlSqrd);
}

// ---- Integral images of a patch --------------------------------------------

// First versions: the image rows are packed (stride = width), and each
// follows the selection of its second version.
void nrkIntegratePatchu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, int32_t patchX,
                         int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* __restrict intgrlImgOut,
                         uint32_t* __restrict intgrlSqrdImgOut)
{
    NRK_FRAME(IntegratePatchu8_v2);
    // The size compared is that of the whole image, although only a patch of it is integrated.
    // Both output arrays must be on multiples of 8 to keep the DSP; the source address does not
    // matter to this rule.
    NRK_RULE_DSPX(width * height <= kQcif || notMultiple(8, intgrlImgOut, intgrlSqrdImgOut));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, width));
    // The position and size of the patch are not tested in this entry. patchX and patchY are
    // signed, so negative values can reach the selected function.
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && width && height);
    NRK_CALL(IntegratePatchu8_v2, src, width, height, width, patchX, patchY, patchW, patchH, intgrlImgOut,
             intgrlSqrdImgOut);
}

void nrkIntegratePatchu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH,
                            uint32_t* __restrict intgrlImgOut, uint32_t* __restrict intgrlSqrdImgOut)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(IntegratePatchu8_v2);
    // Padding counts as in the plain integral with strides, and the stride must be a multiple of
    // 8. A packed image whose width is no multiple of 8 can keep the DSP through the first version
    // but not through this one.
    NRK_RULE_DSPX(srcStride * srcHeight <= kQcif || notMultiple(8, srcStride) ||
                  notMultiple(8, intgrlImgOut, intgrlSqrdImgOut));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < srcWidth);
    // Adds the demand that the stride covers a row. The outputs have no strides of their own in
    // this version, so there is nothing further to compare.
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight && (srcStride >= srcWidth));
    NRK_CALL(IntegratePatchu8_v2, src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, intgrlImgOut,
             intgrlSqrdImgOut);
}

// Gives each output its own stride and takes the patch position as unsigned, where the earlier
// versions accept signed values. It has no DSP or GPU rule, and it answers refused arguments with
// NORLAK_EBADPARAM.
nrkStatus nrkIntegratePatchu8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint32_t patchX, uint32_t patchY, uint32_t patchW, uint32_t patchH,
                                 uint32_t* __restrict intgrlImgOut, uint32_t intgrlStride,
                                 uint32_t* __restrict intgrlSqrdImgOut, uint32_t intgrlSqrdStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(intgrlStride, (patchW + 1) * 4);
    NRK_STRIDE(intgrlSqrdStride, (patchW + 1) * 4);
    NRK_FRAME(IntegratePatchu8_v3, NORLAK_EBADPARAM);
    // patchW is the width listed here, not srcWidth, because the output rows depend on the patch:
    // a patch 12 wide needs 13 sums, or 52 bytes, per row. Whether the patch lies inside the image
    // is not tested.
    NRK_CHECK_WIDE((patchW), src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight &&
                                 srcStride >= srcWidth && intgrlStride >= (patchW + 1) * 4 &&
                                 intgrlSqrdStride >= (patchW + 1) * 4);
    NRK_CALL(IntegratePatchu8_v3, src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, intgrlImgOut,
             intgrlStride, intgrlSqrdImgOut, intgrlSqrdStride);
}

void nrkIntegratePatch12x12u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, int32_t patchX,
                              int32_t patchY, uint32_t* __restrict intgrlImgOut, uint32_t* __restrict intgrlSqrdImgOut)
{
    // The patch size is part of the slot, so no patchW or patchH is passed. As in the other first
    // versions, the frame and the call both name the second one.
    NRK_FRAME(IntegratePatch12x12u8_v2);
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth));
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight);
    // srcWidth appears a second time in the place of the stride, which states that the rows of src
    // follow each other without padding.
    NRK_CALL(IntegratePatch12x12u8_v2, src, srcWidth, srcHeight, srcWidth, patchX, patchY, intgrlImgOut,
             intgrlSqrdImgOut);
}

void nrkIntegratePatch12x12u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* __restrict intgrlImgOut,
                                 uint32_t* __restrict intgrlSqrdImgOut)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(IntegratePatch12x12u8_v2);
    // The size is taken from the width here, so padding does not count, unlike in
    // nrkIntegratePatchu8_v2.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif);
    // Width and stride must both be multiples of 8 for the GPU; the version with a free patch size
    // looks at the stride only.
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth, srcStride) || srcStride < srcWidth);
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight && (srcStride >= srcWidth));
    NRK_CALL(IntegratePatch12x12u8_v2, src, srcWidth, srcHeight, srcStride, patchX, patchY, intgrlImgOut,
             intgrlSqrdImgOut);
}

// Repeats the 12x12 entry for a patch of 18x18, with the same packed rows. At 25344 pixels an
// image still stays off the DSP here.
void nrkIntegratePatch18x18u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, int32_t patchX,
                              int32_t patchY, uint32_t* __restrict intgrlImgOut, uint32_t* __restrict intgrlSqrdImgOut)
{
    NRK_FRAME(IntegratePatch18x18u8_v2);
    NRK_RULE_DSPX(width * height <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, width));
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && width && height);
    NRK_CALL(IntegratePatch18x18u8_v2, src, width, height, width, patchX, patchY, intgrlImgOut, intgrlSqrdImgOut);
}

// Unlike its first version, this one keeps images below QCIF away from the
// DSP even while the hardware constraints are off, and a QCIF image itself
// goes to the DSP.
void nrkIntegratePatch18x18u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* __restrict intgrlImgOut,
                                 uint32_t* __restrict intgrlSqrdImgOut)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(IntegratePatch18x18u8_v2);
    NRK_RULE_DSP(srcWidth * srcHeight < kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth, srcStride) || srcStride < srcWidth);
    // The strides are checked after the rules, so a stride shorter than the width first takes the
    // call off the GPU and is then refused on any kind.
    NRK_CHECK(src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight && (srcStride >= srcWidth));
    NRK_CALL(IntegratePatch18x18u8_v2, src, srcWidth, srcHeight, srcStride, patchX, patchY, intgrlImgOut,
             intgrlSqrdImgOut);
}

// ---- Averages and moments --------------------------------------------------

void nrkAverages32(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                   float32_t* __restrict avgValue)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(Averages32);
    // The limit is in bytes, so 6336 pixels reach it. For the DSP the width must be a multiple of
    // 8 in addition to the stride, which means the count of 32-bit pixels and not only the bytes
    // of a row.
    NRK_RULE_DSPX(times4(srcWidth * srcHeight) <= kQcif || notMultiple(8, src) || notMultiple(8, srcWidth, srcStride));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < times4(srcWidth));
    // Width and height are not tested for 0, so an empty image is not refused here and what
    // avgValue then holds is up to the selected function.
    NRK_CHECK_WIDE((srcWidth), src && avgValue && ( srcStride >= srcWidth * sizeof(uint32_t) ));
    // The stride has to be a multiple of the four-byte pixel size; 2562 bytes would cover 640
    // pixels but put the second row between two elements.
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(Averages32, src, srcWidth, srcHeight, srcStride, avgValue);
}

// The 8-bit average needs no test for whole elements, since every byte stride is one, and no list
// of widths, since srcWidth is compared without being multiplied.
void nrkAverageu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  float32_t* __restrict avgValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(Averageu8);
    // Narrow images stay off the DSP whatever their height: 8 x 4000 is 32000 pixels, over the
    // size limit, but the width is below 16.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif || notMultiple(8, src) || notMultiple(8, srcWidth, srcStride) ||
                  srcWidth <= 15);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < srcWidth);
    NRK_CHECK(src && avgValue && ( srcStride >= srcWidth ));
    NRK_CALL(Averageu8, src, srcWidth, srcHeight, srcStride, avgValue);
}

// The moments keep a QCIF image itself on the DSP; only smaller ones fall
// back.
void nrkImageMomentsu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       nrkMoments* moments, uint8_t binary)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageMomentsu8);
    // The comparison is strict, so 176x144 is large here while 175x144 (25200) is small. Source
    // address and stride each need to be a multiple of 4 only.
    NRK_RULE_DSPX(srcWidth * srcHeight < kQcif || notMultiple(4, src, srcStride));
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < srcWidth);
    // The moments go into one nrkMoments structure, which must not be null. An empty image passes
    // this check, and the flag binary is passed on with whatever value it has.
    NRK_CHECK(src && moments && srcStride >= srcWidth);
    NRK_CALL(ImageMomentsu8, src, srcWidth, srcHeight, srcStride, moments, binary);
}

// The size limit counts pixels, not bytes as in nrkAverages32: 176x144 pixels of four bytes are
// 101376 bytes, and it is the 25344 pixels that are compared. No alignment is asked for on the
// DSP.
void nrkImageMomentss32(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        nrkMoments* moments, uint8_t binary)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(ImageMomentss32);
    NRK_RULE_DSPX(srcWidth * srcHeight < kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < srcWidth * 4);
    NRK_CHECK_WIDE((srcWidth), src && moments && srcStride >= srcWidth * sizeof(int32_t));
    // Comes after the length test because it answers a different question: the row may be long
    // enough and still not end on a pixel boundary.
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(ImageMomentss32, src, srcWidth, srcHeight, srcStride, moments, binary);
}

// The float form takes the same sizes, strides and alignments as the one for 32-bit integers,
// since both have four-byte pixels. Changing a bound in one usually calls for the same change in
// the other.
void nrkImageMomentsf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        nrkMoments* moments, uint8_t binary)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(ImageMomentsf32);
    NRK_RULE_DSPX(srcWidth * srcHeight < kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride) || srcStride < srcWidth * 4);
    NRK_CHECK_WIDE((srcWidth), src && moments && srcStride >= srcWidth * sizeof(float32_t));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(ImageMomentsf32, src, srcWidth, srcHeight, srcStride, moments, binary);
}

// ---- Histogram equalisation and spatial histograms -------------------------

void nrkImageHistogramEqualizeu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(ImageHistogramEqualizeu8);
    // Source and result share all their demands: addresses and strides on multiples of 8 for the
    // DSP, and 16 for the addresses on the GPU. The result has the size of the source, so a single
    // width bounds both strides.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // Unlike the averages and moments, equalisation refuses an empty image, with srcWidth and
    // srcHeight both tested for 0.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride>=srcWidth) && (dstStride>=srcWidth));
    NRK_CALL(ImageHistogramEqualizeu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkImageSpatialHistogramu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y,
                                float32_t* __restrict histogram)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageSpatialHistogramu8);
    // The area of the image alone decides; the number of patterns and grid cells does not count as
    // work here.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kQcif);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride));
    // The grid sizes, numPatterns and srcHeight are not tested, so a 0 in any of them reaches the
    // selected function. The caller must size histogram itself, as no length for it is passed.
    NRK_CHECK(src && histogram && srcWidth && (srcStride>=srcWidth));
    NRK_CALL(ImageSpatialHistogramu8, src, srcWidth, srcHeight, srcStride, numPatterns, grid_x, grid_y, histogram);
}

// A NaN factor fails the comparison and is refused with the negative ones.
nrkStatus nrkImageSpatialHistogramu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y,
                                        float32_t* __restrict histogram, float32_t normalize_factor)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageSpatialHistogramu8_v2, NORLAK_EBADPARAM);
    // A factor of exactly 0 is accepted, as is infinity, because only the lower bound is tested.
    // The form has no DSP or GPU rule and reports refusals with a status, which the first form
    // cannot do.
    NRK_CHECK(src && histogram && srcWidth && srcStride >= srcWidth && normalize_factor >= 0.0f);
    NRK_CALL(ImageSpatialHistogramu8_v2, src, srcWidth, srcHeight, srcStride, numPatterns, grid_x, grid_y, histogram,
             normalize_factor);
}

// ---- Minimum and maximum with their locations ------------------------------

// The 8-bit search of the first form works on rows of at most 4096 pixels.
nrkStatus nrkMinMaxLocu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         uint8_t* __restrict minVal, uint8_t* __restrict maxVal, uint32_t* __restrict minLocX,
                         uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MinMaxLocu8, NORLAK_EBADPARAM);
    // A row of 4096 pixels is accepted and one of 4097 is refused; nrkMinMaxLocu8_v2 has no such
    // limit. All six result pointers are required, even when the caller wants only the values or
    // only the locations.
    NRK_CHECK(src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth >= 1 &&
              srcWidth <= 4096 && srcHeight > 0 && srcStride >= srcWidth);
    NRK_CALL(MinMaxLocu8, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// The width counts pixels and the stride bytes, so 640 pixels need a stride of at least 1280. The
// limit of 4096 pixels per row from the 8-bit form does not apply to this or the wider types.
nrkStatus nrkMinMaxLocu16(const uint16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint16_t* __restrict minVal, uint16_t* __restrict maxVal, uint32_t* __restrict minLocX,
                          uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_FRAME(MinMaxLocu16, NORLAK_EBADPARAM);
    // At a width of 2147483648 the bound srcWidth * 2 wraps to 0 in 32 bits, and a stride
    // comparison alone would accept anything. The width is therefore given to the macro
    // separately.
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth &&
                                   srcHeight && srcStride >= srcWidth * 2);
    NRK_CALL(MinMaxLocu16, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// Differs from the unsigned form in the type of the values found; the locations stay unsigned
// column and row numbers. The selection is its own, so the two types can run on different kinds.
nrkStatus nrkMinMaxLocs16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          int16_t* __restrict minVal, int16_t* __restrict maxVal, uint32_t* __restrict minLocX,
                          uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_FRAME(MinMaxLocs16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth &&
                                   srcHeight && srcStride >= srcWidth * 2);
    NRK_CALL(MinMaxLocs16, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// With four-byte pixels the wrap of the row length comes earlier, at a width of 1073741824, and
// the same guard covers it.
nrkStatus nrkMinMaxLocu32(const uint32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint32_t* __restrict minVal, uint32_t* __restrict maxVal, uint32_t* __restrict minLocX,
                          uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocu32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth &&
                                   srcHeight && srcStride >= srcWidth * 4);
    NRK_CALL(MinMaxLocu32, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// Negative pixels need the signed slot: the bit pattern of -1 would be the largest value,
// 4294967295, in the unsigned search.
nrkStatus nrkMinMaxLocs32(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          int32_t* __restrict minVal, int32_t* __restrict maxVal, uint32_t* __restrict minLocX,
                          uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocs32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth &&
                                   srcHeight && srcStride >= srcWidth * 4);
    NRK_CALL(MinMaxLocs32, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// Applies the same tests as the integer forms, none of which looks at the pixels, so NaN values in
// src are not filtered out here.
nrkStatus nrkMinMaxLocf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t* __restrict minVal, float32_t* __restrict maxVal, uint32_t* __restrict minLocX,
                          uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocf32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && srcWidth &&
                                   srcHeight && srcStride >= srcWidth * 4);
    NRK_CALL(MinMaxLocf32, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY);
}

// The second form lists the locations of every minimum and maximum, up to
// nMinLocSize and nMaxLocSize of them; rows of any length.
nrkStatus nrkMinMaxLocu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict minVal, uint8_t* __restrict maxVal, uint32_t* __restrict minLocX,
                            uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY,
                            uint32_t* __restrict minCount, uint32_t* __restrict maxCount, uint32_t nMinLocSize,
                            uint32_t nMaxLocSize)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MinMaxLocu8_v2, NORLAK_EBADPARAM);
    // A capacity of 0 is refused for either list, so there is room for at least one location of
    // each extreme. minCount and maxCount are required as well, because without them the caller
    // could not know how many entries to read.
    NRK_CHECK(src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount && maxCount && srcWidth &&
              srcHeight && nMinLocSize && nMaxLocSize && srcStride >= srcWidth);
    // The capacities are passed as element counts, not bytes. The X and Y arrays of a list are
    // parallel, so both must have room for that many uint32_t entries.
    NRK_CALL(MinMaxLocu8_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}

nrkStatus nrkMinMaxLocu16_v2(const uint16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint16_t* __restrict minVal, uint16_t* __restrict maxVal,
                             uint32_t* __restrict minLocX, uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX,
                             uint32_t* __restrict maxLocY, uint32_t* __restrict minCount,
                             uint32_t* __restrict maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize)
{
    // The stride stays in bytes for all the listing forms, whatever the pixel type; the values in
    // the location lists are pixel positions and are independent of it.
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_FRAME(MinMaxLocu16_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount &&
                                   maxCount && srcWidth && srcHeight && nMinLocSize && nMaxLocSize &&
                                   srcStride >= srcWidth * 2);
    // Tested in the listing forms for pixels wider than a byte. A stride of 1281 covers 640 pixels
    // of two bytes but is odd and would split a pixel at the start of the second row.
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MinMaxLocu16_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}

// Shares all its tests with the unsigned 16-bit form. Minimum and maximum have separate
// capacities, since one of them can occur far more often than the other, as the 0 in a mostly
// empty image.
nrkStatus nrkMinMaxLocs16_v2(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             int16_t* __restrict minVal, int16_t* __restrict maxVal, uint32_t* __restrict minLocX,
                             uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY,
                             uint32_t* __restrict minCount, uint32_t* __restrict maxCount, uint32_t nMinLocSize,
                             uint32_t nMaxLocSize)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_FRAME(MinMaxLocs16_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount &&
                                   maxCount && srcWidth && srcHeight && nMinLocSize && nMaxLocSize &&
                                   srcStride >= srcWidth * 2);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MinMaxLocs16_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}

// The pixels and the locations have the same type here, so a swap of minVal with minLocX in the
// call would compile without complaint. The order of the arguments has to be kept with care.
nrkStatus nrkMinMaxLocu32_v2(const uint32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint32_t* __restrict minVal, uint32_t* __restrict maxVal,
                             uint32_t* __restrict minLocX, uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX,
                             uint32_t* __restrict maxLocY, uint32_t* __restrict minCount,
                             uint32_t* __restrict maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocu32_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount &&
                                   maxCount && srcWidth && srcHeight && nMinLocSize && nMaxLocSize &&
                                   srcStride >= srcWidth * 4);
    // For four-byte pixels the stride must be a multiple of 4: 2560 and 2564 are accepted for a
    // width of 640, while 2562 is refused although it is long enough.
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MinMaxLocu32_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}

// In an image of one single value every pixel is both minimum and maximum, so a 640x480 frame has
// 307200 candidates for each list; the two capacities bound how many locations are listed.
nrkStatus nrkMinMaxLocs32_v2(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             int32_t* __restrict minVal, int32_t* __restrict maxVal, uint32_t* __restrict minLocX,
                             uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX, uint32_t* __restrict maxLocY,
                             uint32_t* __restrict minCount, uint32_t* __restrict maxCount, uint32_t nMinLocSize,
                             uint32_t nMaxLocSize)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocs32_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount &&
                                   maxCount && srcWidth && srcHeight && nMinLocSize && nMaxLocSize &&
                                   srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MinMaxLocs32_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}

// The last of the listing forms keeps the tests of the 32-bit integer ones. As there, a refusal
// comes back as NORLAK_EBADPARAM before the slot is called, so the result arrays still hold what
// the caller left in them.
nrkStatus nrkMinMaxLocf32_v2(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, float32_t* __restrict minVal, float32_t* __restrict maxVal,
                             uint32_t* __restrict minLocX, uint32_t* __restrict minLocY, uint32_t* __restrict maxLocX,
                             uint32_t* __restrict maxLocY, uint32_t* __restrict minCount,
                             uint32_t* __restrict maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MinMaxLocf32_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && minVal && maxVal && minLocX && minLocY && maxLocX && maxLocY && minCount &&
                                   maxCount && srcWidth && srcHeight && nMinLocSize && nMaxLocSize &&
                                   srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MinMaxLocf32_v2, src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY,
             minCount, maxCount, nMinLocSize, nMaxLocSize);
}
