// Camera model, portable members: distortion, two-step undistortion and
// projection through a 3x4 pose, for one point and for N strided points.
// The projections distort through the public distortion entry, so their
// device coordinates follow the kind selected for it (both kinds give the
// same bits).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCalibrate.h"

#include <norlak/norlak.h>

using nrk::camera::pointAt;
using nrk::camera::poseRow;

void nrkGeomDistortPoint2x1f32C(const float32_t* cameraCalibration, const float32_t* xyCamera, float32_t* xyDevice)
{
    nrk::camera::distort(cameraCalibration, xyCamera[0], xyCamera[1], &xyDevice[0], &xyDevice[1]);
}

void nrkGeomUndistortPoint2x1f32C(const float32_t* cameraCalibration, const float32_t* xyDevice, float32_t* xyCamera)
{
    nrk::camera::undistort(cameraCalibration, xyDevice[0], xyDevice[1], &xyCamera[0], &xyCamera[1]);
}

void nrkGeomDistortPoint2xNf32C(const float32_t* cameraCalibration, const float32_t* xyCamera, uint32_t srcStride,
                                uint32_t xySize, float32_t* xyDevice, uint32_t dstStride)
{
    nrk::camera::mapPoints(cameraCalibration, xyCamera, srcStride, xySize, xyDevice, dstStride, nrk::camera::distort);
}

void nrkGeomUndistortPoint2xNf32C(const float32_t* cameraCalibration, const float32_t* xyDevice, uint32_t srcStride,
                                  uint32_t xySize, float32_t* xyCamera, uint32_t dstStride)
{
    nrk::camera::mapPoints(cameraCalibration, xyDevice, srcStride, xySize, xyCamera, dstStride,
                           nrk::camera::undistort);
}

// 1 in front of the camera (z > 0), 0 behind it (outputs written) and at
// z == 0 (nothing written: there is no image point).
int32_t nrkGeomProjectPoint3x1f32C(const float32_t* pose, const float32_t* cameraCalibration, const float32_t* xyz,
                                   float32_t* xyCamera, float32_t* xyDevice)
{
    const float X = xyz[0], Y = xyz[1], Z = xyz[2];
    const float z = poseRow(pose, 2, X, Y, Z);
    if (z == 0.0f) return 0;
    const float inv = 1.0f / z;
    xyCamera[0] = poseRow(pose, 0, X, Y, Z) * inv;
    xyCamera[1] = poseRow(pose, 1, X, Y, Z) * inv;
    nrkGeomDistortPoint2x1f32(cameraCalibration, xyCamera, xyDevice);
    return z > 0.0f ? 1 : 0;
}

void nrkGeomProjectPoint3xNf32C(const float32_t* pose, const float32_t* cameraCalibration, const float32_t* xyz,
                                uint32_t srcStride, uint32_t xyzSize, float32_t* xyCamera, float32_t* xyDevice,
                                uint32_t dstStride, uint32_t* inFront)
{
    for (uint32_t k = 0; k < xyzSize; ++k) {
        const float* p = pointAt(xyz, srcStride, k);
        const float X = p[0], Y = p[1], Z = p[2];
        const float z = poseRow(pose, 2, X, Y, Z);
        if (z == 0.0f) {
            inFront[k] = 0;
            continue;
        }
        const float inv = 1.0f / z;
        // The entry reads its own copy: xyCamera and xyDevice may overlap.
        const float camera[2] = {poseRow(pose, 0, X, Y, Z) * inv, poseRow(pose, 1, X, Y, Z) * inv};
        float device[2];
        nrkGeomDistortPoint2x1f32(cameraCalibration, camera, device);
        float* c = pointAt(xyCamera, dstStride, k);
        float* d = pointAt(xyDevice, dstStride, k);
        c[0] = camera[0];
        c[1] = camera[1];
        d[0] = device[0];
        d[1] = device[1];
        inFront[k] = z > 0.0f ? 1 : 0;
    }
}
