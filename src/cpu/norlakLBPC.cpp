// Portable generalised local binary patterns, the C twin of the NEON member
// (cpu/norlakLBP.h holds the walk and the sampling both use) and the
// neighbour tables.
#include "cpu/norlakLBP.h"
#include "common/norlakRemoteApi.h"

namespace nrk::lbp {

const int16_t kIndT[8] = {0, 1, 3, 6, 10, 15, 21, 28};

const int16_t kCosQ[36] = {
    32767,                                                           // n = 1
    32767,  -32767,                                                  // n = 2
    32767,  -16384, -16384,                                          // n = 3
    32767,  0,      -32767, 0,                                       // n = 4
    32767,  10126,  -26509, -26509, 10126,                           // n = 5
    32767,  16384,  -16384, -32767, -16384, 16384,                   // n = 6
    32767,  20430,  -7291,  -29522, -29522, -7291, 20430,            // n = 7
    32767,  23170,  0,      -23170, -32767, -23170, 0,     23170,    // n = 8
};

const int16_t kSinQ[36] = {
    0,                                                               // n = 1
    0,      0,                                                       // n = 2
    0,      28377,  -28377,                                          // n = 3
    0,      32767,  0,      -32767,                                  // n = 4
    0,      31163,  19260,  -19260, -31163,                          // n = 5
    0,      28377,  28377,  0,      -28377, -28377,                  // n = 6
    0,      25618,  31945,  14217,  -14217, -31945, -25618,          // n = 7
    0,      23170,  32767,  23170,  0,      -23170, -32767, -23170,  // n = 8
};

} // namespace nrk::lbp

nrkStatus nrkGLBPu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t radius,
                     uint32_t neighbors, uint8_t* dst, uint32_t dstStride)
{
    nrk::lbp::walk(src, srcWidth, srcHeight, srcStride, radius, neighbors, dst, dstStride,
                   [](const nrk::lbp::RowTaps& t, uint8_t* d, size_t n) { nrk::lbp::rowC(t, d, 0, n); });
    return NORLAK_SUCCESS;
}
