// Portable members of the element-wise arithmetic family: sums and
// differences with and without a conversion policy, exact widening sums and
// products, scaled products, scalar, squared and weighted forms, magnitude
// and phase. Each member is a row of cpu/norlakArithForms.def; the element
// operations are in cpu/norlakArithOps.h and are exactly what the NEON
// members compute, so both give the same bits for every input.
//
// Choices where the NEON arithmetic leaves a result open: scale factors and
// shifts take their exact meaning for the whole int8 range (the NEON members
// clamp the count to +-32, where every product's result is already fixed);
// under saturation nrkElementMultiplys16 clamps the exact scaled product, also
// after a left shift that leaves 32 bits. Phase mirrors the NEON member's
// split into vector columns (the first 8 x floor(width / 8) of each row) and
// last columns (nrkAtan2).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakArithOps.h"

using EwRows = nrk::ew::ScalarRows;
#define NRK_EW_PICK(c, v) c
#include "cpu/norlakArithForms.def"
#undef NRK_EW_PICK
