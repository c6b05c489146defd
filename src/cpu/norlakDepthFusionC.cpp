// Depth fusion, portable member: the shared block walk of
// norlakDepthFusion.h, one voxel at a time. It leaves the NEON member's bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDepthFusion.h"

nrkStatus nrkDepthFusion8x8x8xNs16C(const nrkDepthFusionBlockConfig* configs, int16_t* volumes, uint32_t numBlocks,
                                    uint32_t volumeStride, const float32_t* depthData, uint32_t depthWidth,
                                    uint32_t depthHeight, uint32_t depthStride, const float32_t* cameraCalibration,
                                    int16_t maxWeight)
{
    nrk::fusion::fuseBlocks<nrk::fusion::fuseRowScalar>(configs, volumes, numBlocks, volumeStride, depthData,
                                                        depthWidth, depthHeight, depthStride, cameraCalibration,
                                                        maxWeight);
    return NORLAK_SUCCESS;
}
