// Portable dot products, distances, sums of absolute differences, vector
// normalisation and cross products: the scalar bodies of
// cpu/norlakDotProduct.h, in the summation order the NEON members share.
#include "cpu/norlakDotProduct.h"

NRK_DOT_MEMBERS(C, nrk::dot::ScalarKernels)
