// Portable dilation and erosion: the drivers of cpu/norlakMorph.h over
// 16-pixel portable runs and single pixels. The reference of the NEON
// members, with the same results.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMorph.h"

NRK_MORPH_MEMBERS(C, C, nrk::morph::Block16Lanes)
