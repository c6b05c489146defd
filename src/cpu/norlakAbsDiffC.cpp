// Portable members of the absolute differences: of two images, of an image
// and one value, and of interleaved 3- or 4-channel pixels and one value per
// channel, for uint8, int32 and float elements. Each member is a row of
// cpu/norlakAbsDiffForms.def over the operations of cpu/norlakDiffOps.h,
// which the NEON members also use for their last columns.
//
// int32 differences beyond the int32 range store the low 32 bits of the
// exact magnitude in every column (the value of the vector lanes), so C and
// NEON agree for every input.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDiffOps.h"

using EwRows = nrk::ew::ScalarRows;
#define NRK_EW_PICK(c, v) c
#include "cpu/norlakAbsDiffForms.def"
#undef NRK_EW_PICK
