// Fixed-point singular value decomposition and SVD back-substitution, for
// callers that hold matrices as int32 mantissas with an int16 count of
// fractional bits per element ((m, Q) means m / 2^Q; two parallel
// row-major arrays with the same indices). The fixed-point twin of the
// float SVD: the same Jacobi iteration, every quotient a product with a
// Newton reciprocal, every root the integer square root of
// norlakBasicOp.h. Global functions of the library; no table slot or helper
// pointer refers to them.
#pragma once

#include "common/norlakLog.h"
#include "processor/norlakBasicOp.h"

#include <cstdint>

// A (m x n, read only) = U diag(w) Vt. The outputs are zeroed first, as
// sized for either shape: w and Qw n values, U and Qu m*n, Vt and Qvt n*n.
// With m >= n, U is m x n and Vt n x n; with m < n the first m values of w
// are set, U is m x m and Vt m x n. Singular values in decreasing order.
// A null pointer or a zero size logs its assertion and returns; missing
// scratch (or a work size beyond the service's 32-bit count) returns;
// neither writes an output.
NRK_INTERNAL_API void nrkSVDs32C(const int32_t* A, const int16_t* Qa, uint32_t m, uint32_t n, int32_t* w, int16_t* Qw,
                                 int32_t* U, int16_t* Qu, int32_t* Vt, int16_t* Qvt);

// One-sided Jacobi on the n rows (m long, pitch astep) of Ats: singular
// values in Ws, rotations in the n x n rows (pitch vstep) of Vts, the first
// n1 rows of Ats finished as unit vectors.
NRK_INTERNAL_API void nrkJacobiSVDFix(int32_t* Ats, int16_t* Qat, uint32_t astep, int32_t* Ws, int16_t* Qw,
                                      int32_t* Vts, int16_t* Qvt, uint32_t vstep, int32_t m, int32_t n, int32_t n1);

// (a, b) <- (c a + s b, c b - s a) element by element.
NRK_INTERNAL_API void nrkVBLASGivens_32s(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb, int32_t n, int32_t c,
                                         int16_t Qc, int32_t s, int16_t Qs);
// The same, with the squared norms of the new vectors.
NRK_INTERNAL_API void nrkVBLASGivensx_32s(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb, int32_t n, int32_t c,
                                          int16_t Qc, int32_t s, int16_t Qs, int32_t* anorm, int16_t* Qan,
                                          int32_t* bnorm, int16_t* Qbn);
NRK_INTERNAL_API int32_t nrkVBLASDot_32s(const int32_t* a, const int16_t* Qa, const int32_t* b, const int16_t* Qb,
                                         int32_t n, int16_t* Qout);
NRK_INTERNAL_API int32_t nrkhypotFix(const int32_t x, const int16_t Qx, const int32_t y, const int16_t Qy,
                                     int16_t* Qout);
NRK_INTERNAL_API void nrkSwap_fixed32(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb);

// x (n rows of nb, pitch ldx) = V diag(1/w_i) U^T b over the k = min(m, n)
// singular values above 1.2e-6 times their sum. The i-th left vector is row
// i of u when uT is non-zero, else column i (pitch ldu); the same for v.
// b is m rows of nb (pitch ldb); a null b gives the pseudo-inverse (nb = m).
// buffer and Qbf hold nb values.
NRK_INTERNAL_API void nrkSVBkSb_32s(int32_t m, int32_t n, const int32_t* w, const int16_t* Qw, int32_t incw,
                                    const int32_t* u, const int16_t* Qu, int32_t ldu, int32_t uT, const int32_t* v,
                                    const int16_t* Qv, int32_t ldv, int32_t vT, const int32_t* b, const int16_t* Qb,
                                    int32_t ldb, int32_t nb, int32_t* x, int16_t* Qx, int32_t ldx, int32_t* buffer,
                                    int16_t* Qbf);

// For each of m rows: y[j] += a[row * inca] * x[j], j < n; x advances by dx
// and y by dy per row.
NRK_INTERNAL_API void nrkMatrAXPY_32s(int32_t m, int32_t n, const int32_t* x, const int16_t* Qx, int32_t dx,
                                      const int32_t* a, const int16_t* Qa, int32_t inca, int32_t* y, int16_t* Qy,
                                      int32_t dy);
