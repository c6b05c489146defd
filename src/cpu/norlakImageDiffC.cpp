// Portable members of the image differences: a - b clamped at 0 (bytes),
// saturated (int16), as float (float, and bytes to float), and halved into a
// signed byte. Each member is a row of cpu/norlakImageDiffForms.def over the
// operations of cpu/norlakArithOps.h and cpu/norlakDiffOps.h, which the NEON
// members also use for their last columns.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDiffOps.h"

using EwRows = nrk::ew::ScalarRows;
#define NRK_EW_PICK(c, v) c
#include "cpu/norlakImageDiffForms.def"
#undef NRK_EW_PICK
