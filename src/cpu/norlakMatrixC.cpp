// Matrix products and block dot products, portable, in the float order the
// NEON members fix (see norlakMatrixSums.h), so both kinds give the same
// bits.
#include "cpu/norlakMatrixSums.h"

NRK_MATRIX_MEMBERS(C, nrk::matrix::RowsC)
