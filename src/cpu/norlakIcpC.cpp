// ICP residuals, portable member: one point at a time with the operations of
// norlakIcp.h; it leaves the NEON member's bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakIcp.h"

nrkStatus nrkICPJacobianErrorSE3f32C(const uint16_t* depthData, uint32_t depthWidth, uint32_t depthHeight,
                                     uint32_t depthStride, const float32_t* refPointsNormals, uint32_t numPoints,
                                     const float32_t* refPose, const float32_t* camera, float32_t sqDistThreshold,
                                     float32_t* sqDists, float32_t* errors, float32_t* jacobian)
{
    const nrk::icp::Setup s =
        nrk::icp::makeSetup(depthData, depthWidth, depthHeight, depthStride, refPose, camera, sqDistThreshold);
    nrk::icp::residualsScalar(s, refPointsNormals, 0, numPoints, sqDists, errors, jacobian);
    return NORLAK_SUCCESS;
}
