// Entry points: geometry, camera models and linear algebra; segmentation,
// contours and background models.
#include "common/norlakEntry.h"

#include <cstdint>

namespace {

using nrk::entry::anyNull;
using nrk::entry::notMultiple;
using nrk::entry::whole;

// The fusion kernel lays a block out in rows of nine voxel slots and slices
// of nine rows, so the 8x8x8 voxels it updates reach this far into the block.
// Blocks spaced closer share voxel slots, and the last one runs past the
// caller's array.
constexpr uint32_t kFusionBlockSpan = 2552;

// The fusion kernel divides through a table of 128 reciprocals indexed by the
// voxel weight, which climbs up to maxWeight.
constexpr int32_t kFusionMaxWeight = 127;

// LU pivots are recorded as bytes: a larger system cannot name its rows.
constexpr uint32_t kLuMaxOrder = 256;

// Under the portable NEON kind, systems this small are solved faster by the
// plain C loop.
constexpr uint32_t kLuScalarOrder = 4;

// This tests a single address bit and is not a test for multiples of eight. An address ending in
// hex 4 gives false, one ending in 8 or C gives true, and one ending in 0 gives false again.
// notMultiple(8, ...) disagrees on both 4 and 8, so the two cannot be swapped. The cast to
// uintptr_t is needed because C++ has no bitwise operators on pointers.
inline bool bit3Set(const void* address) { return (reinterpret_cast<uintptr_t>(address) & 8u) != 0; }

} // namespace

// ---- Affine and homography models -------------------------------------------

// The fit reads the listed pairs through from, to and indices.
void nrkGeomAffineFitf32(const nrkCorrespondences* __restrict corrs, float32_t* __restrict affine)
{
    // The frame is opened before the check and the call because both work inside it. nrkSolveLUf32
    // below shows that it holds the implementation kind chosen for this call. Functions with a
    // result also give the frame a second argument, the value handed back when a check refuses the
    // arguments.
    NRK_FRAME(GeomAffineFitf32);
    // corrs has to come first. The && chain stops at the first null, so corrs->from and the
    // members after it are read only once corrs itself is known to be non-null. The same order
    // matters in each check below that looks inside a correspondence set.
    NRK_CHECK(corrs && affine && corrs->from && corrs->to && corrs->indices);
    NRK_CALL(GeomAffineFitf32, corrs, affine);
}

// The score is the return value, while inliers and numinliers receive the pairs that were
// accepted. maxsqerr goes on to the implementation untested, unlike in the homography evaluators,
// which refuse a negative or NaN bound. A refused call gives -1.
int32_t nrkGeomAffineEvaluatef32(const nrkCorrespondences* __restrict corrs, float32_t* __restrict affine,
                                 float32_t maxsqerr, uint16_t* __restrict inliers, int32_t* numinliers)
{
    NRK_FRAME(GeomAffineEvaluatef32, -1);
    NRK_CHECK(corrs && affine && inliers && numinliers && corrs->from && corrs->to && corrs->indices);
    NRK_CALL(GeomAffineEvaluatef32, corrs, affine, maxsqerr, inliers, numinliers);
}

// Strides of 0 and 1 are refused on both sides, as a pair needs room for two coordinates. The
// function returns void, so the caller gets no sign that a fit was refused.
// nrkGeomHomographyFitf32_v2 reports it through its status and also tests the number of pairs.
void nrkGeomHomographyFitf32(const nrkCorrespondences* __restrict corrs, float32_t* __restrict homography)
{
    NRK_FRAME(GeomHomographyFitf32);
    NRK_CHECK(corrs && homography && corrs->from && corrs->to && corrs->indices && corrs->fromStride > 1 && corrs->toStride > 1);
    NRK_CALL(GeomHomographyFitf32, corrs, homography);
}

// An ordered comparison: a NaN error bound is refused, -0 accepted.
int32_t nrkGeomHomographyEvaluatef32(const nrkCorrespondences* __restrict corrs, float32_t* __restrict homography,
                                     float32_t maxsqerr, uint16_t* __restrict inliers, int32_t* numinliers)
{
    NRK_FRAME(GeomHomographyEvaluatef32, -1);
    // A bound of exactly 0 is accepted, so a caller may ask for perfect matches. numinliers is
    // required along with the list, since without it nobody could tell how much of inliers was
    // filled.
    NRK_CHECK(corrs && homography && corrs->from && corrs->to && corrs->indices && inliers && numinliers &&
              maxsqerr >= 0.0f);
    NRK_CALL(GeomHomographyEvaluatef32, corrs, homography, maxsqerr, inliers, numinliers);
}

// The difference from the first evaluator is errinliers, a float array next to the inlier list. It
// is mandatory here, so a caller that does not want the errors has to use the first evaluator
// rather than pass null.
int32_t nrkGeomHomographyEvaluatef32_v2(const nrkCorrespondences* __restrict corrs, float32_t* __restrict homography,
                                        float32_t maxsqerr, uint16_t* __restrict inliers,
                                        float32_t* __restrict errinliers, int32_t* numinliers)
{
    NRK_FRAME(GeomHomographyEvaluatef32_v2, -1);
    NRK_CHECK(corrs && homography && corrs->from && corrs->to && corrs->indices && inliers && errinliers &&
              numinliers && maxsqerr >= 0.0f);
    NRK_CALL(GeomHomographyEvaluatef32_v2, corrs, homography, maxsqerr, inliers, errinliers, numinliers);
}

nrkStatus nrkGeomHomographyFitf32_v2(const nrkCorrespondences* __restrict corr, float32_t* __restrict homography,
                                     uint32_t mode)
{
    NRK_FRAME(GeomHomographyFitf32_v2, NORLAK_EBADPARAM);
    // A homography has eight degrees of freedom and each point pair gives two equations, so four
    // pairs are the minimum: numIndices of 3 is refused and 4 is accepted. The count says nothing
    // about the geometry. Four collinear points also get past this line.
    NRK_CHECK(corr && homography && corr->from && corr->to && corr->indices && corr->numIndices > 3 &&
              corr->fromStride > 1 && corr->toStride > 1);
    // mode is handed over without a range test, so whatever an unknown value leads to is decided
    // by the implementation.
    NRK_CALL(GeomHomographyFitf32_v2, corr, homography, mode);
}

// A robust fit reads the same listed pairs as the plain one.
nrkStatus nrkGeomHomographyRobustFitf32(const nrkCorrespondences* __restrict corr, float32_t* __restrict homography,
                                        float32_t reprojThreshold)
{
    NRK_FRAME(GeomHomographyRobustFitf32, NORLAK_EBADPARAM);
    // The four-pair minimum applies here too, but the strides are not tested, in contrast to the
    // plain fits. reprojThreshold is also passed on as given.
    NRK_CHECK(corr && homography && corr->numIndices > 3 && corr->from && corr->to && corr->indices);
    NRK_CALL(GeomHomographyRobustFitf32, corr, homography, reprojThreshold);
}

// The arguments are held to the same conditions as in the function above. The addition is mode,
// which travels through unexamined. Any change to the conditions of one robust fit should be
// weighed for the other, so that callers can move between them.
nrkStatus nrkGeomHomographyRobustFitf32_v2(const nrkCorrespondences* __restrict corr,
                                           float32_t* __restrict homography, float32_t reprojThreshold,
                                           uint32_t mode)
{
    NRK_FRAME(GeomHomographyRobustFitf32_v2, NORLAK_EBADPARAM);
    NRK_CHECK(corr && homography && corr->numIndices > 3 && corr->from && corr->to && corr->indices);
    NRK_CALL(GeomHomographyRobustFitf32_v2, corr, homography, reprojThreshold, mode);
}

nrkStatus nrkInvertAffineTransformf32(const float32_t* __restrict M, float32_t* __restrict invAffineMat)
{
    NRK_FRAME(InvertAffineTransformf32, NORLAK_EBADPARAM);
    // Only the pointers are examined. A matrix without an inverse gets past this line, and the
    // returned status is the one place where the implementation can report it.
    NRK_CHECK(M && invAffineMat);
    NRK_CALL(InvertAffineTransformf32, M, invAffineMat);
}

void nrkGetPerspectiveTransformf32(const float32_t* src1, const float32_t* src2, float32_t* transformCoefficient)
{
    NRK_FRAME(GetPerspectiveTransformf32);
    // The condition is the constant true, so this rule holds for every call, whatever the
    // arguments. Elsewhere the same macro takes a condition on alignment or size.
    NRK_RULE_DSPX(true);
    NRK_CHECK(src1 && src2 && transformCoefficient);
    NRK_CALL(GetPerspectiveTransformf32, src1, src2, transformCoefficient);
}

// ---- Pose estimation and refinement -----------------------------------------

void nrkGeom3PointPoseEstimatef32(const nrkCorrespondences* __restrict corrs, float32_t* pose, int32_t* numPoses)
{
    NRK_FRAME(Geom3PointPoseEstimatef32);
    // The three-point problem can have several solutions, which is why numPoses is required
    // together with pose: the caller needs the count to know which part of pose is valid. The
    // number of listed pairs is not tested here.
    NRK_CHECK(corrs && corrs->from && corrs->to && corrs->indices && pose && numPoses);
    NRK_CALL(Geom3PointPoseEstimatef32, corrs, pose, numPoses);
}

// initpose is the starting point and refinedpose takes the result, so both buffers are needed. The
// iteration limits and stopCriteria are forwarded as they are; a minimum above the maximum is not
// caught here. The result is a float, hence a refusal value of -1.0f.
float32_t nrkGeomPoseRefineGNf32(const nrkCorrespondences* __restrict corrs, int16_t minIterations,
                                 int16_t maxIterations, float32_t stopCriteria, float32_t* initpose,
                                 float32_t* refinedpose)
{
    NRK_FRAME(GeomPoseRefineGNf32, -1.0f);
    NRK_CHECK(corrs && corrs->from && corrs->to && corrs->indices && initpose && refinedpose);
    NRK_CALL(GeomPoseRefineGNf32, corrs, minIterations, maxIterations, stopCriteria, initpose, refinedpose);
}

// The four input arrays are the ones nrkGeomPoseEvaluateErrorf32 writes: projected, reprojErr,
// invz and reprojVariance. They are const here and must describe the same numpts points. Since
// pose is not const, it is updated in place. A numpts of 0 is not refused here.
int32_t nrkGeomPoseUpdatef32(const float32_t* __restrict projected, const float32_t* __restrict reprojErr,
                             const float32_t* __restrict invz, const float32_t* __restrict reprojVariance,
                             uint32_t numpts, float32_t* __restrict pose)
{
    NRK_FRAME(GeomPoseUpdatef32, -1);
    NRK_CHECK(projected && reprojErr && invz && reprojVariance && pose);
    NRK_CALL(GeomPoseUpdatef32, projected, reprojErr, invz, reprojVariance, numpts, pose);
}

// It takes the same arrays as nrkGeomPoseUpdatef32 under the same conditions, but goes to a
// separate implementation. A change to the layout of the error arrays has to be carried through
// both functions and the evaluator that fills them.
int32_t nrkGeomPoseOptimizeGNf32(const float32_t* __restrict projected, const float32_t* __restrict reprojErr,
                                 const float32_t* __restrict invz, const float32_t* __restrict reprojVariance,
                                 uint32_t numpts, float32_t* __restrict pose)
{
    NRK_FRAME(GeomPoseOptimizeGNf32, -1);
    NRK_CHECK(projected && reprojErr && invz && reprojVariance && pose);
    NRK_CALL(GeomPoseOptimizeGNf32, projected, reprojErr, invz, reprojVariance, numpts, pose);
}

float32_t nrkGeomPoseEvaluateErrorf32(const nrkCorrespondences* __restrict corrs, const float32_t* __restrict pose,
                                      float32_t* __restrict projected, float32_t* __restrict reprojErr,
                                      float32_t* __restrict invz, float32_t* __restrict reprojVariance)
{
    NRK_FRAME(GeomPoseEvaluateErrorf32, -1.0f);
    // This is the producing half of a refinement step. The pose is only read, and four arrays are
    // filled for the update functions above. No array sizes are passed in, so the caller has to
    // provide room for each listed pair.
    NRK_CHECK(corrs && pose && projected && reprojErr && invz && reprojVariance && corrs->from && corrs->to &&
              corrs->indices);
    NRK_CALL(GeomPoseEvaluateErrorf32, corrs, pose, projected, reprojErr, invz, reprojVariance);
}

// Every listed point is projected through the pose.
int32_t nrkGeomPoseEvaluatef32(const nrkCorrespondences* __restrict corrs, const float32_t* pose, float32_t maxSquErr,
                               uint16_t* __restrict inliers, uint32_t* numInliers)
{
    NRK_FRAME(GeomPoseEvaluatef32, -1);
    // numInliers is unsigned here, while the affine and homography evaluators take a signed count.
    // The return value is signed and is -1 when the arguments are refused.
    NRK_CHECK(corrs && corrs->from && corrs->to && corrs->indices && inliers && numInliers && pose);
    NRK_CALL(GeomPoseEvaluatef32, corrs, pose, maxSquErr, inliers, numInliers);
}

// A depth row is at least depthWidth pixels long: the member reads any pixel
// a point projects onto.
nrkStatus nrkICPJacobianErrorSE3f32(const uint16_t* __restrict depthData, uint32_t depthWidth, uint32_t depthHeight,
                                    uint32_t depthStride, const float32_t* __restrict refPointsNormals,
                                    uint32_t numPoints, const float32_t* __restrict refPose,
                                    const float32_t* __restrict camera, float32_t sqDistThreshold,
                                    float32_t* __restrict sqDists, float32_t* __restrict errors,
                                    float32_t* __restrict jacobian)
{
    // Depth pixels are 16 bits wide, so a stride left at 0 stands for tightly packed rows: a width
    // of 640 gives 1280 bytes. This has to happen before the check, which would otherwise refuse
    // the 0 as too short.
    NRK_STRIDE(depthStride, depthWidth * 2);
    NRK_FRAME(ICPJacobianErrorSE3f32, NORLAK_EBADPARAM);
    // The first argument names the width whose products must not wrap. In 32 bits a depthWidth of
    // 0x80000000 times 2 becomes 0, and any stride would seem long enough. An empty image and an
    // empty point list are both refused.
    NRK_CHECK_WIDE((depthWidth), depthData && refPointsNormals && refPose && camera && sqDists && errors && jacobian &&
                                     depthWidth > 0 && depthHeight > 0 && numPoints > 0 && depthStride >= depthWidth * 2);
    NRK_CALL(ICPJacobianErrorSE3f32, depthData, depthWidth, depthHeight, depthStride, refPointsNormals, numPoints,
             refPose, camera, sqDistThreshold, sqDists, errors, jacobian);
}

// ---- Camera model: distortion and projection ---------------------------------

void nrkGeomUndistortPoint2x1f32(const float32_t* __restrict cameraCalibration, const float32_t* __restrict xyDevice,
                                 float32_t* __restrict xyCamera)
{
    NRK_FRAME(GeomUndistortPoint2x1f32);
    // A rule lists what keeps the call away from an accelerator and refuses nothing; refusing is
    // the job of the check below. For this back end the alignment of the calibration is all that
    // counts, and the two point buffers may lie anywhere.
    NRK_RULE_DSPX(notMultiple(8, cameraCalibration));
    // anyNull is needed next to the alignment test because a null address is 0, which divides
    // evenly by 16 and would pass as aligned. The rules stand before the check, so they have to
    // cope with null pointers themselves.
    NRK_RULE_GPU(anyNull(cameraCalibration, xyDevice, xyCamera) || notMultiple(16, cameraCalibration, xyDevice, xyCamera));
    NRK_CHECK(cameraCalibration && xyDevice && xyCamera);
    NRK_CALL(GeomUndistortPoint2x1f32, cameraCalibration, xyDevice, xyCamera);
}

// The strides pass unchanged (0 included): a zero stride reuses one point.
void nrkGeomUndistortPoint2xNf32(const float32_t* __restrict cameraCalibration, const float32_t* __restrict xyDevice,
                                 uint32_t srcStride, uint32_t xySize, float32_t* __restrict xyCamera,
                                 uint32_t dstStride)
{
    NRK_FRAME(GeomUndistortPoint2xNf32);
    // Small batches are kept away: 999 points still meet the condition, 1000 do not. Both strides
    // count as well, because aligned first points do not help if a stride of 12 puts the second
    // one off an 8-byte boundary.
    NRK_RULE_DSPX(notMultiple(8, cameraCalibration, xyDevice, xyCamera) || xySize <= 999 ||
                  notMultiple(8, srcStride, dstStride));
    // The buffers need 16-byte alignment here, but the strides only 8. There is no lower limit on
    // the number of points, so even a short list can qualify.
    NRK_RULE_GPU(anyNull(cameraCalibration, xyDevice, xyCamera) || notMultiple(16, cameraCalibration, xyDevice, xyCamera) ||
                 notMultiple(8, srcStride, dstStride));
    NRK_CHECK(cameraCalibration && xyDevice && xyCamera);
    NRK_CALL(GeomUndistortPoint2xNf32, cameraCalibration, xyDevice, srcStride, xySize, xyCamera, dstStride);
}

void nrkGeomDistortPoint2x1f32(const float32_t* __restrict cameraCalibration, const float32_t* __restrict xyCamera,
                               float32_t* __restrict xyDevice)
{
    NRK_FRAME(GeomDistortPoint2x1f32);
    NRK_RULE_DSPX(notMultiple(8, cameraCalibration));
    // All three pointers must be present, yet only the calibration has to be aligned.
    // nrkGeomUndistortPoint2x1f32 also demands 16-byte alignment of its two point buffers, so the
    // two rules must not be merged.
    NRK_RULE_GPU(anyNull(cameraCalibration, xyCamera, xyDevice) || notMultiple(16, cameraCalibration));
    NRK_CHECK(cameraCalibration && xyDevice && xyCamera);
    NRK_CALL(GeomDistortPoint2x1f32, cameraCalibration, xyCamera, xyDevice);
}

// This is the opposite direction to nrkGeomUndistortPoint2xNf32: xyCamera is read and xyDevice
// written. The limits on alignment, strides and batch size match that function. There is no stride
// default here either, so a 0 goes through as a real stride.
void nrkGeomDistortPoint2xNf32(const float32_t* __restrict cameraCalibration, const float32_t* __restrict xyCamera,
                               uint32_t srcStride, uint32_t xySize, float32_t* __restrict xyDevice, uint32_t dstStride)
{
    NRK_FRAME(GeomDistortPoint2xNf32);
    NRK_RULE_DSPX(notMultiple(8, cameraCalibration, xyCamera, xyDevice) || xySize <= 999 ||
                  notMultiple(8, srcStride, dstStride));
    NRK_RULE_GPU(anyNull(cameraCalibration, xyCamera, xyDevice) || notMultiple(16, cameraCalibration, xyCamera, xyDevice) ||
                 notMultiple(8, srcStride, dstStride));
    NRK_CHECK(cameraCalibration && xyDevice && xyCamera);
    NRK_CALL(GeomDistortPoint2xNf32, cameraCalibration, xyCamera, srcStride, xySize, xyDevice, dstStride);
}

int32_t nrkGeomProjectPoint3x1f32(const float32_t* __restrict pose, const float32_t* __restrict cameraCalibration,
                                  const float32_t* __restrict xyz, float32_t* __restrict xyCamera,
                                  float32_t* __restrict xyDevice)
{
    // The refusal value is 0 and not a negative number. A caller that tests the result for being
    // non-zero therefore treats refused arguments like an unsuccessful projection.
    NRK_FRAME(GeomProjectPoint3x1f32, 0);
    NRK_RULE_DSPX(notMultiple(8, cameraCalibration));
    // pose and xyz have to be non-null but may be unaligned. The version for many points below
    // asks for 16-byte alignment of those two as well.
    NRK_RULE_GPU(anyNull(pose, cameraCalibration, xyz, xyCamera, xyDevice) ||
                 notMultiple(16, cameraCalibration, xyCamera, xyDevice));
    NRK_CHECK(pose && cameraCalibration && xyz && xyCamera && xyDevice);
    NRK_CALL(GeomProjectPoint3x1f32, pose, cameraCalibration, xyz, xyCamera, xyDevice);
}

// A single call yields three outputs: the camera coordinates, the device coordinates and inFront.
// The first two share dstStride. As the function returns void, inFront takes over the role that
// the return value has in the single-point version, which is why it is required.
void nrkGeomProjectPoint3xNf32(const float32_t* __restrict pose, const float32_t* __restrict cameraCalibration,
                               const float32_t* __restrict xyz, uint32_t srcStride, uint32_t xyzSize,
                               float32_t* __restrict xyCamera, float32_t* __restrict xyDevice, uint32_t dstStride,
                               uint32_t* inFront)
{
    NRK_FRAME(GeomProjectPoint3xNf32);
    // The batch limit is 99 here, not 999 as in the distortion functions: 100 points are enough to
    // get past it. Neither xyz nor srcStride appears in this rule, so unaligned input points do
    // not matter to it.
    NRK_RULE_DSPX(notMultiple(8, pose, cameraCalibration, xyCamera, xyDevice) || xyzSize <= 99 ||
                  notMultiple(8, dstStride));
    NRK_RULE_GPU(anyNull(pose, cameraCalibration, xyz, xyCamera, xyDevice, inFront) ||
                 notMultiple(16, pose, cameraCalibration, xyz, xyCamera, xyDevice) || notMultiple(8, dstStride));
    NRK_CHECK(pose && cameraCalibration && xyz && xyDevice && xyCamera && inFront);
    NRK_CALL(GeomProjectPoint3xNf32, pose, cameraCalibration, xyz, srcStride, xyzSize, xyCamera, xyDevice, dstStride,
             inFront);
}

// ---- Depth images -------------------------------------------------------------

// The kernel projects through the calibration for every voxel.
nrkStatus nrkDepthFusion8x8x8xNs16(const nrkDepthFusionBlockConfig* __restrict configs, int16_t* __restrict volumes,
                                   uint32_t numBlocks, uint32_t volumeStride, const float32_t* __restrict depthData,
                                   uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride,
                                   const float32_t* __restrict cameraCalibration, int16_t maxWeight)
{
    // The default block distance comes from the layout of nine-slot rows and nine-row slices. The
    // last voxel of an 8x8x8 block is slot 7*81 + 7*9 + 7 = 637, so 638 slots are touched. At two
    // int16_t values each, that makes 638 * 4 = 2552 bytes.
    NRK_STRIDE(volumeStride, kFusionBlockSpan);
    NRK_STRIDE(depthStride, depthWidth * 4);
    NRK_FRAME(DepthFusion8x8x8xNs16, NORLAK_EBADPARAM);
    // A volumeStride of 2552 is the smallest that passes, for 2551 would let neighbouring blocks
    // overlap. maxWeight may be 127 at most, the last index of a 128-entry table. numBlocks is not
    // tested, so an empty batch goes through.
    NRK_CHECK_WIDE((depthWidth), configs && volumes && depthData && cameraCalibration && depthWidth > 0 &&
                                     depthHeight > 0 && volumeStride >= kFusionBlockSpan &&
                                     depthStride >= depthWidth * 4 && maxWeight <= kFusionMaxWeight);
    // This stands apart from the wide check because it concerns the form of the stride and not its
    // length. It pairs a typed pointer with its byte stride; the plain byte planes in later
    // functions do not go through it.
    NRK_CHECK(whole(depthData, depthStride));
    NRK_CALL(DepthFusion8x8x8xNs16, configs, volumes, numBlocks, volumeStride, depthData, depthWidth, depthHeight,
             depthStride, cameraCalibration, maxWeight);
}

// The disparity image is read like every other plane.
nrkStatus nrkUndistortDisparityConvertDepthf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                               uint32_t srcStride, const uint8_t* __restrict mask, uint32_t maskStride,
                                               const float32_t* __restrict pixelDistortion,
                                               uint32_t pixelDistortionStride, uint32_t convertDepth,
                                               const float32_t* __restrict imageDistortion,
                                               const float32_t* __restrict depthParam, float32_t* __restrict dst,
                                               uint32_t dstStride)
{
    // All four planes take their size from srcWidth, but the mask has one byte per pixel and the
    // others four. With a width of 640 the defaults are 2560, 640, 2560 and 2560 bytes. Each plane
    // gets its own default, so a caller can leave out one stride and set the others.
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(maskStride, srcWidth);
    NRK_STRIDE(pixelDistortionStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(UndistortDisparityConvertDepthf32, NORLAK_EBADPARAM);
    // The mask is mandatory: there is no way to run without one by passing null. convertDepth is a
    // plain option and is not tested. Each stride is compared with its own pixel size, so the mask
    // must stay the exception with a factor of 1.
    NRK_CHECK_WIDE((srcWidth), src && mask && pixelDistortion && imageDistortion && depthParam && dst && srcWidth > 0 &&
                                   srcHeight > 0 && srcStride >= srcWidth * 4 && dstStride >= srcWidth * 4 &&
                                   pixelDistortionStride >= srcWidth * 4 && maskStride >= srcWidth);
    // The mask is left out on purpose of the argument types: it consists of single bytes, for
    // which any stride is a whole number of elements.
    NRK_CHECK(whole(src, srcStride) && whole(pixelDistortion, pixelDistortionStride) && whole(dst, dstStride));
    NRK_CALL(UndistortDisparityConvertDepthf32, src, srcWidth, srcHeight, srcStride, mask, maskStride, pixelDistortion,
             pixelDistortionStride, convertDepth, imageDistortion, depthParam, dst, dstStride);
}

// The output has no dimensions of its own. Its rows are sized from srcWidth, so the registered
// image has the width of the input depth image, and the caller must provide dst accordingly. All
// four calibration arrays are required, and their contents are not examined.
nrkStatus nrkRegisterDepthImagef32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, const float32_t* __restrict Kdinv,
                                   const float32_t* __restrict Kc, const float32_t* __restrict Rd2c,
                                   const float32_t* __restrict Td2c, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(RegisterDepthImagef32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && Kdinv && Kc && Rd2c && Td2c && dst && srcWidth > 0 && srcHeight > 0 &&
                                   srcStride >= srcWidth * 4 && dstStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride) && whole(dst, dstStride));
    NRK_CALL(RegisterDepthImagef32, src, srcWidth, srcHeight, srcStride, Kdinv, Kc, Rd2c, Td2c, dst, dstStride);
}

// Three floats a pixel: the row length is compared without wrap-around.
nrkStatus nrkConvertDepthImageToPointCloudf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcStride, const float32_t* __restrict Kdinv,
                                              float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    // A point takes 12 bytes, so a row of 640 depth pixels grows to 7680 bytes of output, while
    // the input row has 2560. The two defaults must not be swapped or shared.
    NRK_STRIDE(dstStride, srcWidth * 12);
    NRK_FRAME(ConvertDepthImageToPointCloudf32, NORLAK_EBADPARAM);
    // The factor 12 wraps early. A width of 357913942 gives 4294967304, which is 8 in 32 bits, and
    // a tiny dstStride would then pass. Listing srcWidth in the first argument prevents that.
    NRK_CHECK_WIDE((srcWidth), src && Kdinv && dst && srcWidth > 0 && srcHeight > 0 && srcStride >= srcWidth * 4 &&
                                   dstStride >= srcWidth * 12);
    NRK_CHECK(whole(src, srcStride) && whole(dst, dstStride));
    NRK_CALL(ConvertDepthImageToPointCloudf32, src, srcWidth, srcHeight, srcStride, Kdinv, dst, dstStride);
}

// ---- Linear algebra and point sets -----------------------------------------------

// Signed sizes: two negative sizes in the right order must not reach the
// solver, which would take them as huge unsigned dimensions.
void nrkSolvef32(const float32_t* __restrict A, int32_t numCols, int32_t numRows, const float32_t* __restrict b,
                 float32_t* __restrict x)
{
    NRK_FRAME(Solvef32);
    // With -3 rows and -5 columns both sizes are non-zero and -3 >= -5 holds, so only numCols > 0
    // stops the call. Once numCols is positive, numRows >= numCols makes the rows positive too.
    // More rows than columns is allowed.
    NRK_CHECK(A && b && x && numRows && numCols && numRows >= numCols && numCols > 0);
    NRK_CALL(Solvef32, A, numCols, numRows, b, x);
}

void nrkSVDf32(const float32_t* __restrict A, uint32_t m, uint32_t n, float32_t* __restrict w, float32_t* __restrict U,
               float32_t* __restrict Vt, float32_t* tmpU, float32_t* tmpV)
{
    NRK_FRAME(SVDf32);
    // The limit is on the number of matrix elements: 80 by 79 gives 6320 and meets the condition,
    // 80 by 80 gives 6400 and does not.
    NRK_RULE_DSPX(m * n <= 6336);
    NRK_RULE_GPU(notMultiple(16, A, w, U, Vt, tmpU, tmpV));
    // tmpU and tmpV are work buffers supplied by the caller and are just as mandatory as the
    // results. Their sizes are not passed in, so the check can test nothing beyond their presence.
    NRK_CHECK((A != NULL) && (m > 0) && (n > 0) && (w != NULL) && (U != NULL) && (Vt != NULL) && (tmpU != NULL) && (tmpV != NULL));
    NRK_CALL(SVDf32, A, m, n, w, U, Vt, tmpU, tmpV);
}

// A and diag are not const, so the caller must expect the matrix to be changed and keep a copy if
// it is needed later. b is only read. N is not tested here, and a refused call returns -1.
int32_t nrkSolveCholeskyf32(float32_t* __restrict A, const float32_t* __restrict b, float32_t* __restrict diag,
                            uint32_t N, float32_t* __restrict x)
{
    NRK_FRAME(SolveCholeskyf32, -1);
    NRK_RULE_GPU(anyNull(A, b, diag, x) || notMultiple(16, A, b, diag, x));
    NRK_CHECK(A && b && diag && x);
    NRK_CALL(SolveCholeskyf32, A, b, diag, N, x);
}

int32_t nrkSolveLDLf32(float32_t* __restrict A, const float32_t* __restrict b, float32_t* __restrict diag, uint32_t N,
                       float32_t* __restrict x)
{
    // Refusal yields 0 here but -1 in nrkSolveCholeskyf32, although the parameter lists are the
    // same. Code that switches from one solver to the other has to change its test of the result
    // as well.
    NRK_FRAME(SolveLDLf32, 0);
    NRK_RULE_GPU(anyNull(A, b, diag, x) || notMultiple(16, A, b, diag, x));
    NRK_CHECK(A && b && diag && x);
    NRK_CALL(SolveLDLf32, A, b, diag, N, x);
}

nrkStatus nrkSolveLUf32(float32_t* __restrict A, float32_t* __restrict b, uint32_t N, uint8_t* __restrict pivot,
                        float32_t* __restrict x)
{
    NRK_FRAME(SolveLUf32, NORLAK_EBADPARAM);
    // The kind has to be changed before the call below, which uses it. An N of 4 still moves to
    // the C loop, while 5 stays with the kind already chosen. Other kinds are left alone, so an
    // accelerator that was picked keeps even a small system.
    if (nrk_frame.kind() == NRK_IMPL_Tamsa && N <= kLuScalarOrder) nrk_frame.kind() = NRK_IMPL_C;
    // An order of 256 is still fine because its rows are numbered 0 to 255, which fits a uint8_t
    // pivot; row 256 of a larger system would not. The lower bound refuses an empty system.
    NRK_CHECK(A && b && pivot && x && N > 0 && N <= kLuMaxOrder);
    NRK_CALL(SolveLUf32, A, b, N, pivot, x);
}

void nrkBoundingRectangle(const uint32_t* __restrict xy, uint32_t numPoints, uint32_t* rectTopLeftX,
                          uint32_t* rectTopLeftY, uint32_t* rectWidth, uint32_t* rectHeight)
{
    NRK_FRAME(BoundingRectangle);
    // Up to 999 points the condition holds whatever the alignment. From 1000 points on, it is the
    // address of xy that decides.
    NRK_RULE_DSPX(numPoints <= 999 || notMultiple(8, xy));
    // numPoints is not tested, so an empty list gets through to the implementation. All four
    // outputs are required; a caller interested in the corner alone still has to supply the width
    // and height.
    NRK_CHECK(xy && rectTopLeftX && rectTopLeftY && rectWidth && rectHeight);
    NRK_CALL(BoundingRectangle, xy, numPoints, rectTopLeftX, rectTopLeftY, rectWidth, rectHeight);
}

// ---- MSER regions ------------------------------------------------------------------

int32_t nrkMserInit(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea,
                    float32_t maxVariation, float32_t minDiversity, void** mserHandle)
{
    // The handle comes back through mserHandle, and the return value reports success, with 0 for a
    // refusal. The handle is then the first argument of the detection functions and finally goes
    // to nrkMserRelease. The sizes and thresholds are forwarded without a test.
    NRK_FRAME(MserInit, 0);
    NRK_CHECK(mserHandle);
    NRK_CALL(MserInit, width, height, delta, minArea, maxArea, maxVariation, minDiversity, mserHandle);
}

// Parameters and refusal value equal those of nrkMserInit, but a different implementation is
// called. The detection functions with NN8 in their names likewise have their own table entries.
// Both kinds of handle are void pointers, so the compiler cannot notice a mix-up.
int32_t nrkMserNN8Init(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea,
                       uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle)
{
    NRK_FRAME(MserNN8Init, 0);
    NRK_CHECK(mserHandle);
    NRK_CALL(MserNN8Init, width, height, delta, minArea, maxArea, maxVariation, minDiversity, mserHandle);
}

void nrkMserRelease(void* mserHandle)
{
    NRK_FRAME(MserRelease);
    // A null handle is refused here, unlike with free(), where null is an accepted no-op. The
    // handle is passed by value, so the caller's variable still holds the old address after the
    // release and has to be cleared there.
    NRK_CHECK(mserHandle);
    NRK_CALL(MserRelease, mserHandle);
}

// The MSER back ends gather rows and store results in 8-byte units; the
// handle is theirs and exempt.
void nrkMseru8(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
               uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
               uint32_t* __restrict numPointsInContour, uint32_t pointsArraySize, uint32_t* __restrict pointsArray)
{
    // The stride is filled in before the rule is evaluated, because the rule looks at its
    // alignment. A 0 would count as a multiple of 8, whereas the width that replaces it, say 100,
    // does not.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(Mseru8);
    NRK_RULE_DSPX(notMultiple(8, srcPtr, numContours, numPointsInContour, pointsArray) || notMultiple(8, srcStride));
    NRK_CHECK(mserHandle && srcPtr && numContours && numPointsInContour && pointsArray);
    NRK_CALL(Mseru8, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, numPointsInContour,
             pointsArraySize, pointsArray);
}

// pointsArray comes before pointsArraySize here, the reverse of nrkMseru8, so the call has to
// follow this function's own order. The four extra contour arrays are all required.
// contourPolarity holds int32_t values, while the later versions use int8_t.
void nrkMserExtu8(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                  uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                  uint32_t* __restrict numPointsInContour, uint32_t* __restrict pointsArray, uint32_t pointsArraySize,
                  uint32_t* __restrict contourVariation, int32_t* __restrict contourPolarity,
                  uint32_t* __restrict contourNodeId, uint32_t* __restrict contourNodeCounter)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MserExtu8);
    NRK_RULE_DSPX(notMultiple(8, srcPtr, numContours, numPointsInContour, pointsArray, contourVariation,
                              contourPolarity, contourNodeId, contourNodeCounter) ||
                  notMultiple(8, srcStride));
    NRK_CHECK(mserHandle && srcPtr && numContours && numPointsInContour && pointsArray && contourVariation && contourPolarity && contourNodeId && contourNodeCounter);
    NRK_CALL(MserExtu8, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours,
             numPointsInContour, pointsArray, pointsArraySize, contourVariation, contourPolarity, contourNodeId,
             contourNodeCounter);
}

// Compared with nrkMseru8 there is a result to test, 0 on refusal, and an additional recArray.
// Points are stored as uint16_t rather than uint32_t, so a buffer laid out for one version cannot
// be read as the other.
int32_t nrkMseru8_v2(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                     uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                     uint16_t* __restrict recArray, uint32_t* __restrict numPointsInContour, uint32_t pointsArraySize,
                     uint16_t* __restrict pointsArray)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(Mseru8_v2, 0);
    NRK_RULE_DSPX(notMultiple(8, srcStride) ||
                  notMultiple(8, srcPtr, numContours, recArray, numPointsInContour, pointsArray));
    NRK_CHECK(mserHandle && srcPtr && numContours && recArray && numPointsInContour && pointsArray);
    NRK_CALL(Mseru8_v2, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
             numPointsInContour, pointsArraySize, pointsArray);
}

int32_t nrkMserExtu8_v2(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                        uint16_t* __restrict recArray, uint32_t* __restrict numPointsInContour,
                        uint32_t pointsArraySize, uint16_t* __restrict pointsArray,
                        uint32_t* __restrict contourVariation, int8_t* __restrict contourPolarity,
                        uint32_t* __restrict contourNodeId, uint32_t* __restrict contourNodeCounter)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MserExtu8_v2, 0);
    // Every output array takes part in the 8-byte condition, including the byte-sized
    // contourPolarity. A single array at an odd position is enough to keep the whole call away
    // from this back end, so callers should align them all.
    NRK_RULE_DSPX(notMultiple(8, srcStride) ||
                  notMultiple(8, srcPtr, numContours, recArray, numPointsInContour, pointsArray, contourVariation,
                              contourPolarity, contourNodeId, contourNodeCounter));
    NRK_CHECK(mserHandle && srcPtr && numContours && recArray && numPointsInContour && pointsArray &&
              contourVariation && contourPolarity && contourNodeId && contourNodeCounter);
    NRK_CALL(MserExtu8_v2, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
             numPointsInContour, pointsArraySize, pointsArray, contourVariation, contourPolarity, contourNodeId,
             contourNodeCounter);
}

// This version describes contours through pathArray and pathArraySize in place of a point list,
// and staPointsInPath is added to numPointsInContour. Both are needed to find a contour's part of
// the shared path, so both are required.
int32_t nrkMserExtu8_v3(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                        uint16_t* __restrict recArray, uint32_t* __restrict staPointsInPath,
                        uint32_t* __restrict numPointsInContour, uint32_t pathArraySize,
                        uint16_t* __restrict pathArray, uint32_t* __restrict contourVariation,
                        int8_t* __restrict contourPolarity, uint32_t* __restrict contourNodeId,
                        uint32_t* __restrict contourNodeCounter)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MserExtu8_v3, 0);
    NRK_RULE_DSPX(notMultiple(8, srcPtr, numContours, recArray, staPointsInPath, numPointsInContour, pathArray,
                              contourVariation, contourPolarity, contourNodeId, contourNodeCounter) ||
                  notMultiple(8, srcStride));
    NRK_CHECK(mserHandle && srcPtr && numContours && recArray && staPointsInPath && numPointsInContour && pathArray &&
              contourVariation && contourPolarity && contourNodeId && contourNodeCounter);
    NRK_CALL(MserExtu8_v3, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
             staPointsInPath, numPointsInContour, pathArraySize, pathArray, contourVariation, contourPolarity,
             contourNodeId, contourNodeCounter);
}

// The conditions match those of nrkMseru8_v2, recArray included. nrkMserExtNN8u8 treats recArray
// differently, so the rule here cannot simply be copied there.
int32_t nrkMserNN8u8(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                     uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                     uint16_t* __restrict recArray, uint32_t* __restrict numPointsInContour, uint32_t pointsArraySize,
                     uint16_t* __restrict pointsArray)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MserNN8u8, 0);
    NRK_RULE_DSPX(notMultiple(8, srcStride) ||
                  notMultiple(8, srcPtr, numContours, recArray, numPointsInContour, pointsArray));
    NRK_CHECK(mserHandle && srcPtr && numContours && recArray && numPointsInContour && pointsArray);
    NRK_CALL(MserNN8u8, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
             numPointsInContour, pointsArraySize, pointsArray);
}

// This back end only minds bit 3 of recArray: 4 modulo 16 is fine, 8 is not.
int32_t nrkMserExtNN8u8(void* mserHandle, const uint8_t* __restrict srcPtr, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcStride, uint32_t maxContours, uint32_t* __restrict numContours,
                        uint16_t* __restrict recArray, uint32_t* __restrict numPointsInContour,
                        uint32_t pointsArraySize, uint16_t* __restrict pointsArray,
                        uint32_t* __restrict contourVariation, int8_t* __restrict contourPolarity,
                        uint32_t* __restrict contourNodeId, uint32_t* __restrict contourNodeCounter)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MserExtNN8u8, 0);
    // recArray is missing from the list of multiples of eight because it gets its own bit test on
    // the next lines. Adding it here would also turn away an address of 4 modulo 16, which this
    // back end accepts.
    NRK_RULE_DSPX(notMultiple(8, srcPtr, numContours, numPointsInContour, pointsArray, contourVariation,
                              contourPolarity, contourNodeId, contourNodeCounter) ||
                  bit3Set(recArray) || notMultiple(8, srcStride));
    NRK_CHECK(mserHandle && srcPtr && numContours && recArray && numPointsInContour && pointsArray &&
              contourVariation && contourPolarity && contourNodeId && contourNodeCounter);
    NRK_CALL(MserExtNN8u8, mserHandle, srcPtr, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
             numPointsInContour, pointsArraySize, pointsArray, contourVariation, contourPolarity, contourNodeId,
             contourNodeCounter);
}

// ---- Contours ---------------------------------------------------------------------

// The handle is returned as the table function made it, NULL included.
void* nrkFindContoursAllocate(uint32_t srcStride)
{
    // The cast gives the null pointer the function's return type. There is no width to derive a
    // default from, so the stride goes on exactly as given. The finders below replace a stride of
    // 0 by srcWidth, hence a caller that relies on this should pass the real row length here.
    NRK_FRAME(FindContoursAllocate, static_cast<void*>(nullptr));
    NRK_CALL(FindContoursAllocate, srcStride);
}

void nrkFindContoursDelete(void* contourHandle)
{
    NRK_FRAME(FindContoursDelete);
    // Deleting a null handle is refused. As the allocator may return null, callers should test its
    // result before using it with a finder, each of which refuses a null contourHandle as well.
    NRK_CHECK(contourHandle);
    NRK_CALL(FindContoursDelete, contourHandle);
}

// The external finder's threshold is one pixel lower than its siblings'.
void nrkFindContoursExternalu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               uint32_t maxNumContours, uint32_t* __restrict numContours,
                               uint32_t* __restrict numContourPoints, uint32_t** __restrict contourStartPoints,
                               uint32_t* __restrict pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4],
                               void* contourHandle)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(FindContoursExternalu8);
    // An image of 176 by 144 has 25344 pixels. It is one too many for this condition, but it still
    // meets the one in the three other finders, whose limit is 25344 itself.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25343);
    // src is not const, so the caller has to reckon with a changed image after the search and
    // should copy it if it is needed again. pointBufferSize and maxNumContours limit the output
    // and are passed on without a test.
    NRK_CHECK(src && numContours && numContourPoints && contourStartPoints && pointBuffer && hierarchy && contourHandle && srcWidth && srcHeight && (srcStride >= srcWidth));
    NRK_CALL(FindContoursExternalu8, src, srcWidth, srcHeight, srcStride, maxNumContours, numContours,
             numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy, contourHandle);
}

// There is neither a hierarchy nor a holeFlag parameter: contours come back as a flat list.
// contourStartPoints holds pointers, and pointBuffer is the storage for the points, so the buffer
// has to outlive any use of the list.
void nrkFindContoursListu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           uint32_t maxNumContours, uint32_t* __restrict numContours,
                           uint32_t* __restrict numContourPoints, uint32_t** __restrict contourStartPoints,
                           uint32_t* __restrict pointBuffer, uint32_t pointBufferSize, void* contourHandle)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(FindContoursListu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_CHECK(src && numContours && numContourPoints && contourStartPoints && pointBuffer && contourHandle && srcWidth && srcHeight && (srcStride >= srcWidth));
    NRK_CALL(FindContoursListu8, src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, numContourPoints,
             contourStartPoints, pointBuffer, pointBufferSize, contourHandle);
}

// Hierarchical labels are signed bytes starting at 2: at most 126 contours.
void nrkFindContoursCcompu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t maxNumContours, uint32_t* __restrict numContours, uint32_t* __restrict holeFlag,
                            uint32_t* __restrict numContourPoints, uint32_t** __restrict contourStartPoints,
                            uint32_t* __restrict pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4],
                            void* contourHandle)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(FindContoursCcompu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // The limit of 126 follows from the label range: the first contour gets 2, so the last of 126
    // gets 2 + 125 = 127, the largest int8_t value. One more would wrap to a negative label. A
    // larger maxNumContours is refused outright, not cut down to 126.
    NRK_CHECK(src && numContours && holeFlag && numContourPoints && contourStartPoints && pointBuffer && hierarchy && contourHandle && srcWidth && srcHeight && srcStride >= srcWidth && maxNumContours <= 126);
    NRK_CALL(FindContoursCcompu8, src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
             numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy, contourHandle);
}

void nrkFindContoursTreeu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           uint32_t maxNumContours, uint32_t* __restrict numContours, uint32_t* __restrict holeFlag,
                           uint32_t* __restrict numContourPoints, uint32_t** __restrict contourStartPoints,
                           uint32_t* __restrict pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4],
                           void* contourHandle)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(FindContoursTreeu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // The limit of 126 applies here for the same reason as above, since this finder also builds a
    // hierarchy. The external finder has a hierarchy parameter too, but no such limit.
    NRK_CHECK(src && numContours && holeFlag && numContourPoints && contourStartPoints && pointBuffer && hierarchy && contourHandle && srcWidth && srcHeight && srcStride >= srcWidth && maxNumContours <= 126);
    NRK_CALL(FindContoursTreeu8, src, srcWidth, srcHeight, srcStride, maxNumContours, numContours, holeFlag,
             numContourPoints, contourStartPoints, pointBuffer, pointBufferSize, hierarchy, contourHandle);
}

// The arrays have the shape that the contour finders produce, so their output can be drawn
// directly. holeFlag and hierarchy are not part of the check: nrkFindContoursListu8 supplies
// neither, and a null for them is passed on to the implementation.
void nrkDrawContouru8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint32_t nContours, const uint32_t* __restrict holeFlag,
                      const uint32_t* __restrict numContourPoints, const uint32_t** __restrict contourStartPoints,
                      uint32_t pointBufferSize, const uint32_t* __restrict pointBuffer, int32_t (*hierarchy)[4],
                      uint32_t max_level, int32_t thickness, uint8_t color, uint8_t hole_color)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(DrawContouru8);
    // This rule covers both accelerators at once. The comparison of stride and width repeats part
    // of the check below, because the rules are evaluated first and cannot rely on what the check
    // would refuse.
    NRK_RULE_DSPGPU(notMultiple(16, src, pointBuffer) || notMultiple(8, srcStride) || srcStride < srcWidth);
    NRK_CHECK(src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth);
    NRK_CALL(DrawContouru8, src, srcWidth, srcHeight, srcStride, nContours, holeFlag, numContourPoints,
             contourStartPoints, pointBufferSize, pointBuffer, hierarchy, max_level, thickness, color, hole_color);
}

// The back ends compare the stride with one byte per pixel although the
// image has three; the check holds the full row.
void nrkDrawContourInterleavedu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 uint32_t nContours, const uint32_t* __restrict holeFlag,
                                 const uint32_t* __restrict numContourPoints,
                                 const uint32_t** __restrict contourStartPoints, uint32_t pointBufferSize,
                                 const uint32_t* __restrict pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level,
                                 int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB,
                                 uint8_t hole_colorR, uint8_t hole_colorG, uint8_t hole_colorB)
{
    // Three bytes per pixel make the default row of a 640-pixel image 1920 bytes. The planar
    // version below defaults to srcWidth instead, because there the three channels are not mixed
    // within a row.
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_FRAME(DrawContourInterleavedu8);
    NRK_RULE_DSPGPU(srcStride < srcWidth || notMultiple(16, src, pointBuffer) || notMultiple(8, srcStride));
    // A width of 1431655766 times 3 is 4294967298, which leaves 2 in 32 bits. The wide form keeps
    // such a width from passing with a short stride.
    NRK_CHECK_WIDE((srcWidth), src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth*3);
    NRK_CALL(DrawContourInterleavedu8, src, srcWidth, srcHeight, srcStride, nContours, holeFlag, numContourPoints,
             contourStartPoints, pointBufferSize, pointBuffer, hierarchy, max_level, thickness, colorR, colorG, colorB,
             hole_colorR, hole_colorG, hole_colorB);
}

// The colours are given per channel as in the interleaved version, but the stride is that of a
// single plane. No product is formed for the comparison, so the ordinary check is enough.
void nrkDrawContourPlanaru8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint32_t nContours, const uint32_t* __restrict holeFlag,
                            const uint32_t* __restrict numContourPoints,
                            const uint32_t** __restrict contourStartPoints, uint32_t pointBufferSize,
                            const uint32_t* __restrict pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level,
                            int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR,
                            uint8_t hole_colorG, uint8_t hole_colorB)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(DrawContourPlanaru8);
    NRK_RULE_DSPGPU(notMultiple(16, src, pointBuffer) || notMultiple(8, srcStride) || srcStride < srcWidth);
    NRK_CHECK(src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth);
    NRK_CALL(DrawContourPlanaru8, src, srcWidth, srcHeight, srcStride, nContours, holeFlag, numContourPoints,
             contourStartPoints, pointBufferSize, pointBuffer, hierarchy, max_level, thickness, colorR, colorG, colorB,
             hole_colorR, hole_colorG, hole_colorB);
}

// No stride default: the mask is traced and repainted with the stride given.
void nrkSegmentFGMasku8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t Polygonal, uint32_t perimScale)
{
    NRK_FRAME(SegmentFGMasku8);
    // With no default, a stride of 0 is refused here, whereas most image functions in these
    // sections read it as packed rows. src is modified in place, so the caller loses the original
    // mask.
    NRK_CHECK(src && srcWidth && srcHeight && srcStride && (srcStride >=srcWidth));
    NRK_CALL(SegmentFGMasku8, src, srcWidth, srcHeight, srcStride, Polygonal, perimScale);
}

// ---- Polygons ---------------------------------------------------------------------

void nrkFillConvexPolyu8(uint32_t nPts, const uint32_t* __restrict polygon, uint32_t nChannel,
                         const uint8_t* __restrict color, uint8_t* __restrict dst, uint32_t dstWidth,
                         uint32_t dstHeight, uint32_t dstStride)
{
    // The default row length depends on two arguments, so nChannel must be right even when no
    // stride is given: 640 pixels in three channels make 1920 bytes.
    NRK_STRIDE(dstStride, dstWidth * nChannel);
    NRK_FRAME(FillConvexPolyu8);
    // dstWidth itself has to be a multiple of 8, not just the stride. A 100-pixel image in rows of
    // 104 bytes therefore still meets the condition. color must be present but may lie at any
    // address.
    NRK_RULE_DSPGPU(anyNull(polygon, color, dst) || notMultiple(16, polygon, dst) || notMultiple(8, dstWidth, dstStride));
    // Both factors are listed because either can push the product beyond 32 bits. nPts is not
    // tested, and nChannel is not limited to particular values here.
    NRK_CHECK_WIDE((dstWidth, nChannel), polygon && color && dst && dstWidth && dstHeight && dstStride >= dstWidth * nChannel);
    NRK_CALL(FillConvexPolyu8, nPts, polygon, nChannel, color, dst, dstWidth, dstHeight, dstStride);
}

void nrkPointPolygonTest(uint32_t nPts, const uint32_t* __restrict polygonContour, uint32_t px, uint32_t py,
                         float32_t* distance, int16_t* resultFlag)
{
    NRK_FRAME(PointPolygonTest);
    // A polygon with one point or none is kept away from the accelerators but not refused: the
    // check below does not look at nPts, so the remaining implementation has to deal with it.
    NRK_RULE_DSPGPU(anyNull(polygonContour) || nPts <= 1 || notMultiple(16, polygonContour));
    // distance is optional as far as this check goes, and null is passed on. resultFlag is the
    // answer itself and cannot be left out.
    NRK_CHECK(polygonContour && resultFlag);
    NRK_CALL(PointPolygonTest, nPts, polygonContour, px, py, distance, resultFlag);
}

void nrkFindConvexHull(uint32_t* __restrict polygonContour, uint32_t nPtsContour, uint32_t* __restrict convexHull,
                       uint32_t* nPtsHull, uint32_t* __restrict tmpBuff)
{
    NRK_FRAME(FindConvexHull);
    // An empty contour meets the condition and so stays off the accelerators, without being
    // refused. nPtsHull is not in the list of pointers here; it is the check below that requires
    // it.
    NRK_RULE_DSPGPU(anyNull(polygonContour, convexHull, tmpBuff) || notMultiple(16, polygonContour, convexHull, tmpBuff) ||
                    nPtsContour == 0);
    NRK_CHECK(polygonContour && convexHull && nPtsHull && tmpBuff);
    NRK_CALL(FindConvexHull, polygonContour, nPtsContour, convexHull, nPtsHull, tmpBuff);
}

// ---- Flood fill and region growing --------------------------------------------------

// The fill writes whole rows of srcWidth pixels into dst and starts from the
// seed pixel without testing it: both must lie inside the caller's image.
void nrkFloodfillSimpleu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint8_t* __restrict dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin,
                          uint8_t newVal, nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FloodfillSimpleu8);
    // The rule combines image size with alignment. An image of 176 by 144 meets it whatever its
    // alignment, and a larger one has to bring 8-byte addresses and strides for both planes.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, srcStride, dstStride) || notMultiple(8, src, dst));
    // Source and destination are treated differently: the source stride needs a multiple of 8, the
    // destination stride one of 16. A destination with rows of 1000 bytes thus fails this
    // requirement, although the same source stride would do.
    NRK_RULE_GPU(notMultiple(16, src, dst, lineBuffer) || notMultiple(8, srcStride) || notMultiple(16, dstStride) ||
                 srcStride < srcWidth || dstStride < srcWidth);
    // The seed bounds are strict, since the last valid position is srcWidth - 1, srcHeight - 1.
    // Both coordinates are unsigned, so a negative value converted by the caller becomes huge and
    // is refused as well. cc is not tested, nor is connectivity.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && lineBuffer && (xBegin < srcWidth) && (yBegin < srcHeight));
    NRK_CALL(FloodfillSimpleu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
             connectivity, lineBuffer);
}

// This fill needs no line buffer from the caller and reports a refusal through its status. The
// demands on seed and strides are those of nrkFloodfillSimpleu8, so a caller can change over
// without adjusting the image arguments.
nrkStatus nrkFloodfillMergedu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, uint32_t xBegin,
                               uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* __restrict cc,
                               uint8_t connectivity)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FloodfillMergedu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 0 && srcHeight > 0 && srcStride >= srcWidth && dstStride >= srcWidth &&
              xBegin < srcWidth && yBegin < srcHeight);
    NRK_CALL(FloodfillMergedu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
             connectivity);
}

uint32_t nrkImageSegmentationRegionGrow(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint32_t numChannel, uint32_t thresholdSplit,
                                        uint32_t thresholdMerge, uint32_t* __restrict segLabel,
                                        uint32_t segLabelStride, uint8_t* __restrict data)
{
    // The two planes differ in pixel size: the image has one byte per channel, the label plane one
    // uint32_t per pixel. For 640 pixels in three channels the defaults are 1920 and 2560 bytes.
    NRK_STRIDE(srcStride, srcWidth * numChannel);
    NRK_STRIDE(segLabelStride, srcWidth * 4);
    NRK_FRAME(ImageSegmentationRegionGrow, 1u);
    // The size here is counted in bytes including padding, not in pixels. The stride must be a
    // multiple of 24, so a single-channel image with rows of 640 bytes does not qualify, but 648 =
    // 27 * 24 does.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(24, srcStride) || notMultiple(8, srcWidth) ||
                  notMultiple(8, src) || notMultiple(16, segLabel, data));
    NRK_RULE_GPU(notMultiple(8, srcStride, segLabelStride));
    // Only one or three channels are accepted, which also excludes 0, for which any stride would
    // be long enough. data is a required buffer whose size is not passed in. A refusal returns 1,
    // so 0 must not be taken for the error value.
    NRK_CHECK_WIDE((srcWidth, numChannel), src && segLabel && data && srcWidth > 0 && srcHeight > 0 &&
                                               (numChannel == 1 || numChannel == 3) &&
                                               srcStride >= srcWidth * numChannel && segLabelStride >= srcWidth * 4);
    NRK_CHECK(whole(segLabel, segLabelStride));
    NRK_CALL(ImageSegmentationRegionGrow, src, srcWidth, srcHeight, srcStride, numChannel, thresholdSplit,
             thresholdMerge, segLabel, segLabelStride, data);
}

nrkStatus nrkImageSegmentationSeedRegionGrows16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                                uint32_t srcStride, uint32_t numChannel, uint32_t threshGrow,
                                                const uint32_t* __restrict pointVector, uint32_t numSeed,
                                                uint8_t mode, uint32_t* __restrict segLabel, uint32_t segLabelStride)
{
    // Each channel value is an int16_t, hence the extra factor of 2: 640 pixels in three channels
    // take 3840 bytes. The label plane has four bytes per pixel regardless of the channels.
    NRK_STRIDE(srcStride, srcWidth * numChannel * 2);
    NRK_STRIDE(segLabelStride, srcWidth * 4);
    NRK_FRAME(ImageSegmentationSeedRegionGrows16, NORLAK_EBADPARAM);
    // Three channels of two bytes multiply the width by 6, and 715827883 * 6 already leaves just 2
    // in 32 bits. The seed array must exist even if numSeed is 0, and mode is not tested.
    NRK_CHECK_WIDE((srcWidth, numChannel), src && pointVector && segLabel && srcWidth > 0 && srcHeight > 0 &&
                                               (numChannel == 1 || numChannel == 3) &&
                                               srcStride >= srcWidth * numChannel * 2 &&
                                               segLabelStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride) && whole(segLabel, segLabelStride));
    NRK_CALL(ImageSegmentationSeedRegionGrows16, src, srcWidth, srcHeight, srcStride, numChannel, threshGrow,
             pointVector, numSeed, mode, segLabel, segLabelStride);
}

// ---- Background code-book models ----------------------------------------------------

nrkBGCodeWord** nrkCreateBGCodeBookModel(uint32_t srcWidth, uint32_t srcHeight, void** __restrict cbmodel)
{
    // A model consists of two parts: the returned map of code words and the handle stored through
    // cbmodel. The update, diff and stale-clearing functions need both, so the caller has to keep
    // the pair together. A refusal returns null.
    NRK_FRAME(CreateBGCodeBookModel, static_cast<nrkBGCodeWord**>(nullptr));
    // The width is the one property known at creation that later decides about the accelerators.
    // The update and diff functions repeat this condition on srcWidth and add conditions on
    // addresses and strides.
    NRK_RULE_DSPGPU(notMultiple(8, srcWidth));
    NRK_CHECK(cbmodel);
    NRK_CALL(CreateBGCodeBookModel, srcWidth, srcHeight, cbmodel);
}

// The handle is passed by address, in contrast to the configuration and update functions, which
// take it by value. Passing the handle itself would compile too if it is cast, so mind the extra
// level. The check tests that address and not the handle stored there.
void nrkReleaseBGCodeBookModel(void** cbmodel)
{
    NRK_FRAME(ReleaseBGCodeBookModel);
    NRK_CHECK(cbmodel);
    NRK_CALL(ReleaseBGCodeBookModel, cbmodel);
}

void nrkConfigBGCodeBookModel(void* cbmodel, uint8_t* cbBound, uint8_t* minMod, uint8_t* maxMod)
{
    NRK_FRAME(ConfigBGCodeBookModel);
    // The three bound arrays are not tested, and a null one is passed on. They come without
    // lengths, so their size is a matter between the caller and the implementation.
    NRK_CHECK(cbmodel);
    NRK_CALL(ConfigBGCodeBookModel, cbmodel, cbBound, minMod, maxMod);
}

// The source is three interleaved channels, the mask one.
void nrkBGCodeBookUpdateu8(void* __restrict cbmodel, const uint8_t* __restrict src, uint32_t srcWidth,
                           uint32_t srcHeight, uint32_t srcStride, const uint8_t* __restrict fgMask,
                           uint32_t fgMaskStride, nrkBGCodeWord** __restrict cbMap, int32_t* __restrict updateTime)
{
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(fgMaskStride, srcWidth);
    NRK_FRAME(BGCodeBookUpdateu8);
    // Both the width and the strides must be multiples of 8. With a width divisible by 8, the
    // packed row of three channels is divisible by 8 too: 640 * 3 = 1920. The default strides
    // therefore qualify whenever the width does.
    NRK_RULE_DSPGPU(notMultiple(16, src, fgMask) || notMultiple(8, srcWidth, srcStride, fgMaskStride) ||
                    srcStride < srcWidth * 3 || fgMaskStride < srcWidth);
    // fgMask and updateTime are absent from this check, so a null for either is passed on. An
    // unset mask does not trip the alignment condition above, because address 0 is a multiple of
    // 16.
    NRK_CHECK_WIDE((srcWidth), cbmodel && src && cbMap && srcStride >= srcWidth*3);
    NRK_CALL(BGCodeBookUpdateu8, cbmodel, src, srcWidth, srcHeight, srcStride, fgMask, fgMaskStride, cbMap,
             updateTime);
}

// The mask changes its role here: in the update it is a const input, in this function it is the
// output and therefore required. numFgMask is not tested. A mask produced here has the layout that
// the update and stale-clearing functions read.
void nrkBGCodeBookDiffu8(void* __restrict cbmodel, const uint8_t* __restrict src, uint32_t srcWidth,
                         uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict fgMask, uint32_t fgMaskStride,
                         nrkBGCodeWord** __restrict cbMap, int32_t* __restrict numFgMask)
{
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(fgMaskStride, srcWidth);
    NRK_FRAME(BGCodeBookDiffu8);
    NRK_RULE_DSPGPU(notMultiple(16, src, fgMask) || notMultiple(8, srcWidth, srcStride, fgMaskStride) ||
                    srcStride < srcWidth * 3 || fgMaskStride < srcWidth);
    NRK_CHECK_WIDE((srcWidth), cbmodel && src && fgMask && cbMap && srcStride >= srcWidth*3);
    NRK_CALL(BGCodeBookDiffu8, cbmodel, src, srcWidth, srcHeight, srcStride, fgMask, fgMaskStride, cbMap, numFgMask);
}

// No source image is involved: the mask supplies the dimensions, and its default stride is its own
// width. In contrast to the update function, the mask is required here. staleThresh is signed and
// passed on without a range test.
void nrkBGCodeBookClearStaleu8(void* __restrict cbmodel, int32_t staleThresh, const uint8_t* __restrict fgMask,
                               uint32_t fgMaskWidth, uint32_t fgMaskHeight, uint32_t fgMaskStride,
                               nrkBGCodeWord** __restrict cbMap)
{
    NRK_STRIDE(fgMaskStride, fgMaskWidth);
    NRK_FRAME(BGCodeBookClearStaleu8);
    NRK_RULE_DSPGPU(notMultiple(16, fgMask) || notMultiple(8, fgMaskWidth, fgMaskStride) ||
                    fgMaskStride < fgMaskWidth);
    NRK_CHECK(cbmodel && fgMask && cbMap);
    NRK_CALL(BGCodeBookClearStaleu8, cbmodel, staleThresh, fgMask, fgMaskWidth, fgMaskHeight, fgMaskStride, cbMap);
}
