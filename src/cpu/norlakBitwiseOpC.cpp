// Bitwise operations on images, portable: byte by byte (the OR of int32
// images is the OR of their bytes).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBitwiseRows.h"

NRK_BITWISE_MEMBERS(C, nrk::bitwise::RowsC)
