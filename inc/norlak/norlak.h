/*
 * Norlak image-processing and computer-vision library: public interface.
 *
 * Images are passed as a pointer to the first pixel, a width and a height in
 * pixels and a stride in bytes between the starts of two rows. Many entry
 * points accept a stride of 0 and then use the packed row length.
 */
#ifndef NORLAK_NORLAK_H
#define NORLAK_NORLAK_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__cplusplus)
#define NRK_RESTRICT __restrict
#define NRK_EXTERN_C_BEGIN extern "C" {
#define NRK_EXTERN_C_END }
#else
#define NRK_RESTRICT restrict
#define NRK_EXTERN_C_BEGIN
#define NRK_EXTERN_C_END
#endif

#define NRK_API __attribute__((visibility("default")))

/* Enumerations are 32-bit; in C++ they have a fixed underlying type so that
 * any int32 value a caller passes is a valid value of the type. */
#if defined(__cplusplus)
#define NRK_ENUM_BASE : int32_t
#else
#define NRK_ENUM_BASE
#endif

typedef float float32_t;

/* Result of status-returning functions. Any int32 value is a valid value of
 * the type: a back end may return 0x8000 to hand a call over. */
typedef enum NRK_ENUM_BASE {
    NORLAK_SUCCESS = 0,
    NORLAK_EFAIL = 1,
    NORLAK_EUNALIGNPARAM = 2,
    NORLAK_EBADPARAM = 3,
    NORLAK_EINVALSTATE = 4,
    NORLAK_ENORES = 5,
    NORLAK_EUNSUPPORTED = 6,
    NORLAK_EHWZDSP = 7,
    NORLAK_EHWGPU = 8,
    NORLAK_STATUS_RANGE_ = 0x7FFFFFFF
} nrkStatus;

typedef enum NRK_ENUM_BASE {
    NORLAK_OP_LOW_POWER = 0,
    NORLAK_OP_PERFORMANCE = 1,
    NORLAK_OP_CPU_OFFLOAD = 2,
    NORLAK_OP_CPU_PERFORMANCE = 3,
    NORLAK_OP_RESERVED = (int32_t)0x80000000
} nrkOperationMode;

typedef enum NRK_ENUM_BASE {
    NORLAK_BORDER_UNDEFINED = 0,
    NORLAK_BORDER_CONSTANT = 1,
    NORLAK_BORDER_REPLICATE = 2,
    NORLAK_BORDER_REFLECT = 3,
    NORLAK_BORDER_REFLECT_V2 = 4,
    NORLAK_BORDER_ZERO_PADDING = 5,
    NORLAK_BORDER_MAX = 6,
    NORLAK_BORDER_RANGE_ = 0x7FFFFFFF
} nrkBorderType;

typedef enum NRK_ENUM_BASE {
    NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR = 0,
    NORLAK_INTERPOLATION_TYPE_BILINEAR = 1,
    NORLAK_INTERPOLATION_TYPE_AREA = 2,
    NORLAK_INTERPOLATION_RANGE_ = 0x7FFFFFFF
} nrkInterpolationType;

typedef enum NRK_ENUM_BASE {
    NORLAK_CONVERT_POLICY_WRAP = 0,
    NORLAK_CONVERT_POLICY_SATURATE = 1,
    NORLAK_CONVERT_POLICY_RANGE_ = 0x7FFFFFFF
} nrkConvertPolicy;

typedef enum NRK_ENUM_BASE {
    NORLAK_CHANNEL_0 = 0,
    NORLAK_CHANNEL_1 = 1,
    NORLAK_CHANNEL_2 = 2,
    NORLAK_CHANNEL_3 = 3,
    NORLAK_CHANNEL_R = 4,
    NORLAK_CHANNEL_G = 5,
    NORLAK_CHANNEL_B = 6,
    NORLAK_CHANNEL_A = 7,
    NORLAK_CHANNEL_Y = 8,
    NORLAK_CHANNEL_U = 9,
    NORLAK_CHANNEL_V = 10,
    NORLAK_CHANNEL_RANGE_ = 0x7FFFFFFF
} nrkChannelType;

typedef enum NRK_ENUM_BASE {
    NORLAK_RGB = 0,
    NORLAK_RGBX = 1,
    NORLAK_NV12 = 2,
    NORLAK_NV21 = 3,
    NORLAK_UYVY = 4,
    NORLAK_YUYV = 5,
    NORLAK_IYUV = 6,
    NORLAK_YUV4 = 7,
    NORLAK_IMAGE_FORMAT_RANGE_ = 0x7FFFFFFF
} nrkImageFormat;

typedef enum NRK_ENUM_BASE {
    NORLAK_FLIP_HORIZ = 1,
    NORLAK_FLIP_VERT = 2,
    NORLAK_FLIP_BOTH = 3,
    NORLAK_FLIP_RANGE_ = 0x7FFFFFFF
} nrkFlipDir;

typedef enum NRK_ENUM_BASE {
    NORLAK_ROTATE_90 = 1,
    NORLAK_ROTATE_180 = 2,
    NORLAK_ROTATE_270 = 3,
    NORLAK_ROTATE_RANGE_ = 0x7FFFFFFF
} nrkRotateDegree;

typedef enum NRK_ENUM_BASE {
    NORLAK_NORM_L1 = 0,
    NORLAK_NORM_L2 = 1,
    NORLAK_NORM_RANGE_ = 0x7FFFFFFF
} nrkNormType;

typedef enum NRK_ENUM_BASE {
    NRK_THRESH_BINARY = 0,
    NRK_THRESH_BINARY_INV = 1,
    NRK_THRESH_RANGE_ = 0x7FFFFFFF
} nrkThreshType;

typedef enum NRK_ENUM_BASE {
    NORLAK_PYRAMID_SCALE_HALF = 0,
    NORLAK_PYRAMID_SCALE_ORB = 1,
    NORLAK_PYRAMID_SCALE_RANGE_ = 0x7FFFFFFF
} nrkPyramidScale;

typedef enum NRK_ENUM_BASE {
    NORLAK_HOG_NORM_REGULAR = 0,
    NORLAK_HOG_NORM_RENORMALIZATION = 1,
    NORLAK_HOG_NORM_FHOG = 2,
    NORLAK_HOG_NORM_RANGE_ = 0x7FFFFFFF
} nrkHOGNormMethod;

typedef enum NRK_ENUM_BASE {
    NORLAK_SVM_LINEAR = 0,
    NORLAK_SVM_POLY = 1,
    NORLAK_SVM_RBF = 2,
    NORLAK_SVM_SIGMOID = 3,
    NORLAK_SVM_RANGE_ = 0x7FFFFFFF
} nrkSVMKernelType;

typedef enum NRK_ENUM_BASE {
    NORLAK_TERM_CRITERIA_ITERATIONS = 0,
    NORLAK_TERM_CRITERIA_EPSILON = 1,
    NORLAK_TERM_CRITERIA_BOTH = 2,
    NORLAK_TERM_CRITERIA_RANGE_ = 0x7FFFFFFF
} nrkTerminationCriteria;

typedef enum NRK_ENUM_BASE {
    NORLAK_UNBIASED_VARIANCE_ESTIMATOR = 0,
    NORLAK_BIASED_VARIANCE_ESTIMATOR = 1,
    NORLAK_VARIANCE_ESTIMATOR_RANGE_ = 0x7FFFFFFF
} nrkVarianceEstimator;

typedef enum NRK_ENUM_BASE {
    NORLAK_KERNEL_GENERAL = 0,
    NORLAK_KERNEL_X_SYMM = 1,
    NORLAK_KERNEL_X_ANTISYMM = 2,
    NORLAK_KERNEL_Y_SYMM = 3,
    NORLAK_KERNEL_Y_ANTISYMM = 4,
    NORLAK_KERNEL_SYMMETRY_RANGE_ = 0x7FFFFFFF
} nrkKernelSymmetry;

typedef enum NRK_ENUM_BASE {
    NORLAK_FILTER_ALL = 0,
    NORLAK_FILTER_BORDER = 1,
    NORLAK_FILTER_INTERIOR = 2,
    NORLAK_FILTER_REGION_RANGE_ = 0x7FFFFFFF
} nrkFilterRegion;

typedef struct { void* ptr; uint32_t width; uint32_t height; } nrkPyramidLevel;
typedef struct { void* ptr; uint32_t width; uint32_t height; uint32_t stride; } nrkPyramidLevel_v2;

typedef struct { float32_t x; float32_t y; } nrkPoint2D;
typedef struct { nrkPoint2D start; nrkPoint2D end; } nrkLine;
typedef struct {
    nrkPoint2D start;
    nrkPoint2D end;
    float32_t normal[2];
    uint32_t nPoints;
    uint32_t pointsStartIndex;
    float32_t sumMag;
} nrkLineSegment;
typedef struct { int32_t x; int32_t y; int32_t radius; } nrkCircle;
typedef struct {
    uint32_t area;
    uint32_t avgValue;
    uint32_t rectTopLeftX;
    uint32_t rectTopLeftY;
    uint32_t rectWidth;
    uint32_t rectHeight;
} nrkConnectedComponent;

/* Point pairs for the model estimators; strides count floats between points,
 * and only the pairs listed in indices are read. */
typedef struct {
    const float32_t* from;
    const float32_t* to;
    uint32_t fromStride;
    uint32_t toStride;
    uint32_t numCorrespondences;
    const uint16_t* indices;
    uint32_t numIndices;
} nrkCorrespondences;

typedef struct { int32_t max_iter; float32_t epsilon; } nrkTermCriteria;
typedef struct { int32_t x; int32_t y; uint32_t width; uint32_t height; } nrkRectangleInt;
typedef struct { int32_t x; int32_t y; int32_t columns; int32_t rows; int32_t orientation; } nrkBox2D;

typedef struct {
    float32_t m00, m10, m01, m20, m11, m02, m30, m21, m12, m03;
    float32_t mu20, mu11, mu02, mu30, mu21, mu12, mu03;
    float32_t inv_sqrt_m00;
} nrkMoments;

typedef struct { float32_t divVal; int32_t divFeat; int32_t childLeft; int32_t childRight; } nrkKDTreeNodef32;
typedef struct { float32_t minDistSq; int32_t topNode; } nrkKDTreeBranchf32;
typedef struct {
    const int8_t* dataset;
    const float32_t* invLen;
    int32_t numVectors;
    int32_t* trees;
    nrkKDTreeNodef32* nodes;
    int32_t numNodes;
    int32_t maxNumNodes;
    nrkKDTreeBranchf32* heap;
    int32_t numBranches;
    int32_t maxNumBranches;
    int32_t* vind;
    int32_t checkID;
    int32_t numNNs;
} nrkKDTreeDatas8f32;

typedef struct nrkBGCodeWord {
    struct nrkBGCodeWord* next;
    int32_t tLastUpdate;
    int32_t stale;
    uint8_t min[3];
    uint8_t max[3];
    uint8_t learnLow[3];
    uint8_t learnHigh[3];
} nrkBGCodeWord;

typedef struct {
    uint32_t flags;
    float32_t ramp;
    float32_t p0[3];
    float32_t dX[3];
    float32_t dY[3];
    float32_t dZ[3];
    uint32_t volumeIndex;
} nrkDepthFusionBlockConfig;

NRK_EXTERN_C_BEGIN

/* ---- runtime ---- */
NRK_API int nrkSetOperationMode(nrkOperationMode mode);
NRK_API void nrkCleanUp(void);
NRK_API void nrkGetVersion(char* version, unsigned int len);

/* ---- memory service ---- */
NRK_API void nrkMemInit(void);
NRK_API void nrkMemDeInit(void);
/* A block of at least nBytes whose address is a multiple of alignment (at
 * least 16), or NULL. */
NRK_API void* nrkMemAlloc(uint32_t nBytes, uint32_t alignment);
NRK_API void nrkMemFree(void* ptr);
NRK_API void nrkHeapStatsGet(uint64_t* allocated, uint64_t* freed);

/* ---- geometry, camera models and linear algebra ---- */
NRK_API void nrkGeomAffineFitf32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT affine);
NRK_API int32_t nrkGeomAffineEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT affine, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, int32_t* numinliers);
NRK_API void nrkGeomHomographyFitf32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography);
NRK_API int32_t nrkGeomHomographyEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, int32_t* numinliers);
NRK_API int32_t nrkGeomHomographyEvaluatef32_v2(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, float32_t* NRK_RESTRICT errinliers, int32_t* numinliers);
NRK_API nrkStatus nrkGeomHomographyFitf32_v2(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, uint32_t mode);
NRK_API nrkStatus nrkGeomHomographyRobustFitf32(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, float32_t reprojThreshold);
NRK_API nrkStatus nrkGeomHomographyRobustFitf32_v2(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, float32_t reprojThreshold, uint32_t mode);
NRK_API nrkStatus nrkInvertAffineTransformf32(const float32_t* NRK_RESTRICT M, float32_t* NRK_RESTRICT invAffineMat);
NRK_API void nrkGetPerspectiveTransformf32(const float32_t* src1, const float32_t* src2, float32_t* transformCoefficient);
NRK_API void nrkGeom3PointPoseEstimatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* pose, int32_t* numPoses);
NRK_API float32_t nrkGeomPoseRefineGNf32(const nrkCorrespondences* NRK_RESTRICT corrs, int16_t minIterations, int16_t maxIterations, float32_t stopCriteria, float32_t* initpose, float32_t* refinedpose);
NRK_API int32_t nrkGeomPoseUpdatef32(const float32_t* NRK_RESTRICT projected, const float32_t* NRK_RESTRICT reprojErr, const float32_t* NRK_RESTRICT invz, const float32_t* NRK_RESTRICT reprojVariance, uint32_t numpts, float32_t* NRK_RESTRICT pose);
NRK_API int32_t nrkGeomPoseOptimizeGNf32(const float32_t* NRK_RESTRICT projected, const float32_t* NRK_RESTRICT reprojErr, const float32_t* NRK_RESTRICT invz, const float32_t* NRK_RESTRICT reprojVariance, uint32_t numpts, float32_t* NRK_RESTRICT pose);
NRK_API float32_t nrkGeomPoseEvaluateErrorf32(const nrkCorrespondences* NRK_RESTRICT corrs, const float32_t* NRK_RESTRICT pose, float32_t* NRK_RESTRICT projected, float32_t* NRK_RESTRICT reprojErr, float32_t* NRK_RESTRICT invz, float32_t* NRK_RESTRICT reprojVariance);
NRK_API int32_t nrkGeomPoseEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, const float32_t* pose, float32_t maxSquErr, uint16_t* NRK_RESTRICT inliers, uint32_t* numInliers);
NRK_API nrkStatus nrkICPJacobianErrorSE3f32(const uint16_t* NRK_RESTRICT depthData, uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride, const float32_t* NRK_RESTRICT refPointsNormals, uint32_t numPoints, const float32_t* NRK_RESTRICT refPose, const float32_t* NRK_RESTRICT camera, float32_t sqDistThreshold, float32_t* NRK_RESTRICT sqDists, float32_t* NRK_RESTRICT errors, float32_t* NRK_RESTRICT jacobian);
NRK_API void nrkGeomUndistortPoint2x1f32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyDevice, float32_t* NRK_RESTRICT xyCamera);
NRK_API void nrkGeomUndistortPoint2xNf32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyDevice, uint32_t srcStride, uint32_t xySize, float32_t* NRK_RESTRICT xyCamera, uint32_t dstStride);
NRK_API void nrkGeomDistortPoint2x1f32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice);
NRK_API void nrkGeomDistortPoint2xNf32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyCamera, uint32_t srcStride, uint32_t xySize, float32_t* NRK_RESTRICT xyDevice, uint32_t dstStride);
NRK_API int32_t nrkGeomProjectPoint3x1f32(const float32_t* NRK_RESTRICT pose, const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyz, float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice);
NRK_API void nrkGeomProjectPoint3xNf32(const float32_t* NRK_RESTRICT pose, const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyz, uint32_t srcStride, uint32_t xyzSize, float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice, uint32_t dstStride, uint32_t* inFront);
NRK_API nrkStatus nrkDepthFusion8x8x8xNs16(const nrkDepthFusionBlockConfig* NRK_RESTRICT configs, int16_t* NRK_RESTRICT volumes, uint32_t numBlocks, uint32_t volumeStride, const float32_t* NRK_RESTRICT depthData, uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride, const float32_t* NRK_RESTRICT cameraCalibration, int16_t maxWeight);
NRK_API nrkStatus nrkUndistortDisparityConvertDepthf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride, const float32_t* NRK_RESTRICT pixelDistortion, uint32_t pixelDistortionStride, uint32_t convertDepth, const float32_t* NRK_RESTRICT imageDistortion, const float32_t* NRK_RESTRICT depthParam, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkRegisterDepthImagef32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT Kdinv, const float32_t* NRK_RESTRICT Kc, const float32_t* NRK_RESTRICT Rd2c, const float32_t* NRK_RESTRICT Td2c, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkConvertDepthImageToPointCloudf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT Kdinv, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkSolvef32(const float32_t* NRK_RESTRICT A, int32_t numCols, int32_t numRows, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT x);
NRK_API void nrkSVDf32(const float32_t* NRK_RESTRICT A, uint32_t m, uint32_t n, float32_t* NRK_RESTRICT w, float32_t* NRK_RESTRICT U, float32_t* NRK_RESTRICT Vt, float32_t* tmpU, float32_t* tmpV);
NRK_API int32_t nrkSolveCholeskyf32(float32_t* NRK_RESTRICT A, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT diag, uint32_t N, float32_t* NRK_RESTRICT x);
NRK_API int32_t nrkSolveLDLf32(float32_t* NRK_RESTRICT A, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT diag, uint32_t N, float32_t* NRK_RESTRICT x);
NRK_API nrkStatus nrkSolveLUf32(float32_t* NRK_RESTRICT A, float32_t* NRK_RESTRICT b, uint32_t N, uint8_t* NRK_RESTRICT pivot, float32_t* NRK_RESTRICT x);
NRK_API void nrkBoundingRectangle(const uint32_t* NRK_RESTRICT xy, uint32_t numPoints, uint32_t* rectTopLeftX, uint32_t* rectTopLeftY, uint32_t* rectWidth, uint32_t* rectHeight);

/* ---- segmentation, contours and background models ---- */
NRK_API int32_t nrkMserInit(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle);
NRK_API int32_t nrkMserNN8Init(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle);
NRK_API void nrkMserRelease(void* mserHandle);
NRK_API void nrkMseru8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint32_t* NRK_RESTRICT pointsArray);
NRK_API void nrkMserExtu8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t* NRK_RESTRICT pointsArray, uint32_t pointsArraySize, uint32_t* NRK_RESTRICT contourVariation, int32_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
NRK_API int32_t nrkMseru8_v2(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray);
NRK_API int32_t nrkMserExtu8_v2(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
NRK_API int32_t nrkMserExtu8_v3(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT staPointsInPath, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pathArraySize, uint16_t* NRK_RESTRICT pathArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
NRK_API int32_t nrkMserNN8u8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray);
NRK_API int32_t nrkMserExtNN8u8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
NRK_API void* nrkFindContoursAllocate(uint32_t srcStride);
NRK_API void nrkFindContoursDelete(void* contourHandle);
NRK_API void nrkFindContoursExternalu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
NRK_API void nrkFindContoursListu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, void* contourHandle);
NRK_API void nrkFindContoursCcompu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT holeFlag, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
NRK_API void nrkFindContoursTreeu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT holeFlag, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
NRK_API void nrkDrawContouru8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t color, uint8_t hole_color);
NRK_API void nrkDrawContourInterleavedu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG, uint8_t hole_colorB);
NRK_API void nrkDrawContourPlanaru8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG, uint8_t hole_colorB);
NRK_API void nrkSegmentFGMasku8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t Polygonal, uint32_t perimScale);
NRK_API void nrkFillConvexPolyu8(uint32_t nPts, const uint32_t* NRK_RESTRICT polygon, uint32_t nChannel, const uint8_t* NRK_RESTRICT color, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkPointPolygonTest(uint32_t nPts, const uint32_t* NRK_RESTRICT polygonContour, uint32_t px, uint32_t py, float32_t* distance, int16_t* resultFlag);
NRK_API void nrkFindConvexHull(uint32_t* NRK_RESTRICT polygonContour, uint32_t nPtsContour, uint32_t* NRK_RESTRICT convexHull, uint32_t* nPtsHull, uint32_t* NRK_RESTRICT tmpBuff);
NRK_API void nrkFloodfillSimpleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer);
NRK_API nrkStatus nrkFloodfillMergedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* NRK_RESTRICT cc, uint8_t connectivity);
NRK_API uint32_t nrkImageSegmentationRegionGrow(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numChannel, uint32_t thresholdSplit, uint32_t thresholdMerge, uint32_t* NRK_RESTRICT segLabel, uint32_t segLabelStride, uint8_t* NRK_RESTRICT data);
NRK_API nrkStatus nrkImageSegmentationSeedRegionGrows16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numChannel, uint32_t threshGrow, const uint32_t* NRK_RESTRICT pointVector, uint32_t numSeed, uint8_t mode, uint32_t* NRK_RESTRICT segLabel, uint32_t segLabelStride);
NRK_API nrkBGCodeWord** nrkCreateBGCodeBookModel(uint32_t srcWidth, uint32_t srcHeight, void** NRK_RESTRICT cbmodel);
NRK_API void nrkReleaseBGCodeBookModel(void** cbmodel);
NRK_API void nrkConfigBGCodeBookModel(void* cbmodel, uint8_t* cbBound, uint8_t* minMod, uint8_t* maxMod);
NRK_API void nrkBGCodeBookUpdateu8(void* NRK_RESTRICT cbmodel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap, int32_t* NRK_RESTRICT updateTime);
NRK_API void nrkBGCodeBookDiffu8(void* NRK_RESTRICT cbmodel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap, int32_t* NRK_RESTRICT numFgMask);
NRK_API void nrkBGCodeBookClearStaleu8(void* NRK_RESTRICT cbmodel, int32_t staleThresh, const uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskWidth, uint32_t fgMaskHeight, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap);

/* ---- element-wise arithmetic and differences ---- */
NRK_API void nrkImageDiffu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkImageDiffu8_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageDiffs16(const int16_t* NRK_RESTRICT src1, const int16_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageDifff32(const float32_t* NRK_RESTRICT src1, const float32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageDiffu8f32(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageDiffu8s8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkImageDiffu8f32_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, unsigned int srcWidth, unsigned int srcHeight, unsigned int src1Stride, unsigned int src2Stride, float* NRK_RESTRICT dst, unsigned int dstStride);
NRK_API void nrkAbsDiffu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffu8_v2(const uint8_t* NRK_RESTRICT src1, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffs32(const int32_t* NRK_RESTRICT src1, const int32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffs32_v2(const int32_t* NRK_RESTRICT src1, uint32_t src1Stride, const int32_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDifff32(const float32_t* NRK_RESTRICT src1, const float32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDifff32_v2(const float32_t* NRK_RESTRICT src1, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVu8(const uint8_t* NRK_RESTRICT src, uint8_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVs32(const int32_t* NRK_RESTRICT src, int32_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVf32(const float32_t* NRK_RESTRICT src, float32_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc4u8(const uint8_t* NRK_RESTRICT src, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc4s32(const int32_t* NRK_RESTRICT src, int32_t value1, int32_t value2, int32_t value3, int32_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc4f32(const float32_t* NRK_RESTRICT src, float32_t value1, float32_t value2, float32_t value3, float32_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc3u8(const uint8_t* NRK_RESTRICT src, uint8_t value1, uint8_t value2, uint8_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc3s32(const int32_t* NRK_RESTRICT src, int32_t value1, int32_t value2, int32_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAbsDiffVc3f32(const float32_t* NRK_RESTRICT src, float32_t value1, float32_t value2, float32_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAddu8u16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdds16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAddf32(const float32_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddf32_v2(const float32_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkAdds16_v2(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddu16u8u16(const uint16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint16_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkSubtractu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkSubtracts16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkSubtractu8s16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddScalarf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t scalar, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddScalars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t scalar, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkMultiplyScalarf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t scalar, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkMultiplyScalars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t scalar, int8_t shift, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddWeightedu8(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t alpha, float32_t beta, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddWeightedu8_v2(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t alpha, float32_t beta, float32_t gamma, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkAddSquaredu8u16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint16_t* src2, uint32_t src2Stride, int8_t scaleFactor, uint16_t* dst, uint32_t dstStride);
NRK_API void nrkElementMultiplyu8u16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkElementMultiplyu8u16_v2(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkElementMultiplyf32(const float32_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkElementMultiplys16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkElementMultiplyu8s16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkElementMultiplyu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkMagnitudes16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkPhases16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- bitwise operations, element setting, transposes, flips and rotations ---- */
NRK_API void nrkSetElementsu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementss32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsf32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc4u8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc4s32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value1, int32_t value2, int32_t value3, int32_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc4f32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value1, float32_t value2, float32_t value3, float32_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc3u8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value1, uint8_t value2, uint8_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc3s32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value1, int32_t value2, int32_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkSetElementsc3f32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value1, float32_t value2, float32_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkBitwiseOru8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API void nrkBitwiseOrs32(const int32_t* NRK_RESTRICT src1, const int32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
NRK_API nrkStatus nrkBitwiseAndu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkBitwiseXoru8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride);
NRK_API nrkStatus nrkBitwiseNotu8(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst, uint32_t dstStride);
NRK_API void nrkTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkTransposeu16(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkTransposef32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkTransposeu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkTransposeu16_v2(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkTransposef32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkTransposeRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkFlipu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkFlipDir dir);
NRK_API void nrkFlipu16(const uint16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* dst, uint32_t dstStride, nrkFlipDir dir);
NRK_API nrkStatus nrkFlipRGB888u8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkFlipDir dir);
NRK_API nrkStatus nrkRotateImageu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkRotateDegree degree);
NRK_API nrkStatus nrkRotateImageInterleavedu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkRotateDegree degree);

/* ---- dot products, distances and clustering ---- */
NRK_API int32_t nrkDotProducts8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b, uint32_t abSize);
NRK_API uint32_t nrkDotProductu8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b, uint32_t abSize);
NRK_API int32_t nrkDotProduct36x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkDotProduct36x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API int32_t nrkDotProduct64x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkDotProduct64x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API int32_t nrkDotProduct128x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkDotProduct128x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API void nrkDotProduct36x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct36x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct64x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct128x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct128x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm36x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm36x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm64x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm64x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm128x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProductNorm128x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct8x8u8(const uint8_t* NRK_RESTRICT ptch, const uint8_t* NRK_RESTRICT img, uint16_t imgW, uint16_t imgH, int32_t nX, int32_t nY, uint32_t nNum, int32_t* NRK_RESTRICT dotProducts);
NRK_API void nrkDotProduct11x12u8(const uint8_t* NRK_RESTRICT ptch, const uint8_t* NRK_RESTRICT img, uint16_t imgW, uint16_t imgH, int32_t iX, int32_t iY, int32_t* NRK_RESTRICT dotProducts);
NRK_API float32_t nrkDotProductf32(const float32_t* NRK_RESTRICT a, const float32_t* NRK_RESTRICT b, uint32_t N);
NRK_API uint32_t nrkBlockDotProductu8(const uint8_t* NRK_RESTRICT src1, uint32_t blockWidth, uint32_t blockHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride);
NRK_API float32_t nrkBlockDotProductf32(const float32_t* NRK_RESTRICT src1, uint32_t blockWidth, uint32_t blockHeight, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride);
NRK_API void nrkMatrixMultiplys8s32(const int8_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const int8_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkMatrixMultiplyf32(const float32_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkMatrixMultiplyf32_v2(const float32_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkCrossProduct3x1f32(const float32_t* NRK_RESTRICT a, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT c, uint32_t N);
NRK_API uint32_t nrkBitCountu8(const uint8_t* NRK_RESTRICT src, uint32_t len);
NRK_API uint32_t nrkBitCount32x1u8(const uint8_t* NRK_RESTRICT src);
NRK_API uint32_t nrkBitCount64x1u8(const uint8_t* NRK_RESTRICT src);
NRK_API void nrkBitCount32x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, uint32_t* NRK_RESTRICT count);
NRK_API void nrkBitCount64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, uint32_t* NRK_RESTRICT count);
NRK_API uint32_t nrkBitCountu32(const uint32_t* NRK_RESTRICT src, uint32_t len);
NRK_API uint32_t nrkHammingDistanceu8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b, uint32_t len);
NRK_API uint32_t nrkHammingDistance32x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkHammingDistance32x1u8a4(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkHammingDistance64x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API uint32_t nrkHammingDistance64x1u8a4(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
NRK_API void nrkHammingDistance32x4u8a4(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
NRK_API void nrkHammingDistance64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
NRK_API void nrkHammingDistance64x4u8a4(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
NRK_API void nrkSumOfAbsoluteDiffs8x8u8(const uint8_t* NRK_RESTRICT patch, const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t pitch, uint16_t* NRK_RESTRICT dst);
NRK_API void nrkSumOfAbsoluteDiffs8x8u8_v2(const uint8_t* NRK_RESTRICT patch, uint32_t patchStride, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkSumOfSquaredDiffs36x4s8(const int8_t* NRK_RESTRICT A, float32_t invLenA, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, const float32_t* NRK_RESTRICT invLenB, float32_t* NRK_RESTRICT distances);
NRK_API void nrkSumOfSquaredDiffs36xNs8(const int8_t* NRK_RESTRICT A, float32_t invLenA, const int8_t* const* NRK_RESTRICT B, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
NRK_API void nrkSumOfSquaredDiffsu8(const uint8_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const uint8_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
NRK_API void nrkSumOfSquaredDiffss8(const int8_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const int8_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
NRK_API void nrkSumOfSquaredDiffsf32(const float32_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const float32_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
NRK_API int32_t nrkVecNormalize36s8f32(const int8_t* NRK_RESTRICT src, uint32_t srcStride, const float32_t* NRK_RESTRICT invLen, uint32_t numVecs, float32_t reqNorm, float32_t* NRK_RESTRICT dst, int32_t* stopBuild);
NRK_API int32_t nrkClusterEuclideanNormed36f32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
NRK_API int32_t nrkClusterEuclideanf32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
NRK_API int32_t nrkClusterEuclideanNormedf32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
NRK_API int32_t nrkClusterEuclideanu8(const uint8_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, int32_t numPixels, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, uint32_t* NRK_RESTRICT clusterMemberCounts, uint32_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);

/* ---- statistics, histograms and integral images ---- */
NRK_API void nrkImageIntensityStats(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin, uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance);
NRK_API nrkStatus nrkImageIntensityStats_v2(const uint8_t* NRK_RESTRICT src, unsigned int srcWidth, int xBegin, int yBegin, uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance, nrkVarianceEstimator varianceEstimator);
NRK_API void nrkImageIntensityHistogram(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin, uint32_t recWidth, uint32_t recHeight, int32_t* histogram);
NRK_API void nrkIntegrateImageu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
NRK_API void nrkIntegrateImageu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIntegrateImageu8u64(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT dstIntgrl, uint64_t* NRK_RESTRICT dstIntgrlSqrd, uint32_t dstIntgrlStride, uint32_t dstIntgrlSqrdStride);
NRK_API void nrkTiltedIntegralu8s32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIntegrateImageYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint32_t* NRK_RESTRICT integralY, uint32_t* NRK_RESTRICT integralCb, uint32_t* NRK_RESTRICT integralCr, uint32_t integralYStride, uint32_t integralCbStride, uint32_t integralCrStride);
NRK_API void nrkFindForegroundIntegrateImageYCbCr420u32(const uint32_t* NRK_RESTRICT bgIntegralY, const uint32_t* NRK_RESTRICT bgIntegralCb, const uint32_t* NRK_RESTRICT bgIntegralCr, const uint32_t* NRK_RESTRICT fgIntegralY, const uint32_t* NRK_RESTRICT fgIntegralCb, const uint32_t* NRK_RESTRICT fgIntegralCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT outputMask, uint32_t outputWidth, uint32_t outputHeight, uint32_t outputMaskStride, float32_t threshold);
NRK_API void nrkIntegrateImageLineu8(const uint8_t* NRK_RESTRICT imageIn, uint16_t numPxls, uint32_t* intgrl, uint32_t* intgrlSqrd);
NRK_API void nrkIntegrateImageLine64u8(const uint8_t* NRK_RESTRICT imageIn, uint16_t* intgrl, uint32_t* intgrlSqrd);
NRK_API void nrkIntegratePatchu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API void nrkIntegratePatchu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API nrkStatus nrkIntegratePatchu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchX, uint32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t intgrlStride, uint32_t* NRK_RESTRICT intgrlSqrdImgOut, uint32_t intgrlSqrdStride);
NRK_API void nrkIntegratePatch12x12u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API void nrkIntegratePatch12x12u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API void nrkIntegratePatch18x18u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API void nrkIntegratePatch18x18u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
NRK_API void nrkAverages32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT avgValue);
NRK_API void nrkAverageu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT avgValue);
NRK_API void nrkImageMomentsu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
NRK_API void nrkImageMomentss32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
NRK_API void nrkImageMomentsf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
NRK_API void nrkImageHistogramEqualizeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageSpatialHistogramu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y, float32_t* NRK_RESTRICT histogram);
NRK_API nrkStatus nrkImageSpatialHistogramu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y, float32_t* NRK_RESTRICT histogram, float32_t normalize_factor);
NRK_API nrkStatus nrkMinMaxLocu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT minVal, uint8_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocu16(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT minVal, uint16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT minVal, int16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocu32(const uint32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT minVal, uint32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocs32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT minVal, int32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT minVal, float32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
NRK_API nrkStatus nrkMinMaxLocu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT minVal, uint8_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
NRK_API nrkStatus nrkMinMaxLocu16_v2(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT minVal, uint16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
NRK_API nrkStatus nrkMinMaxLocs16_v2(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT minVal, int16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
NRK_API nrkStatus nrkMinMaxLocu32_v2(const uint32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT minVal, uint32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
NRK_API nrkStatus nrkMinMaxLocs32_v2(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT minVal, int32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
NRK_API nrkStatus nrkMinMaxLocf32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT minVal, float32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);

/* ---- RGB and YCbCr conversions ---- */
NRK_API void nrkColorYUV420toRGB8888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
NRK_API void nrkColorYCrCb420PseudoPlanarToRGB8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYUV420toRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
NRK_API void nrkColorYCrCbH1V1toRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkColorYCrCbH2V1toRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkColorYCrCbH1V2toRGB888u8(const uint8_t* NRK_RESTRICT ysrc, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkColorYCrCbH2V2toRGB888u8(const uint8_t* NRK_RESTRICT y_src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkColorRGB888toYCrCbu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkColorRGB888toYCrCbu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB888toYCrCbu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB565ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB565ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB565ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB888ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB888ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB888ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGBA8888ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGBA8888ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGBA8888ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorRGB565ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB565ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB565ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB888ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB888ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB888ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGBA8888ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGBA8888ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGBA8888ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorRGB565ToRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB565ToRGB888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB565ToRGBA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB565ToRGBA8888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB565ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB565ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB565ToBGR888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB565ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB565ToBGRA8888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB888ToRGB565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToRGBA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB888ToBGR565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGBA8888ToRGB565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGBA8888ToBGR565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGBA8888ToLABu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorRGB888ToGrayu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB888ToGrayu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkColorRGB888ToHSV888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- YCbCr layout conversions and YCbCr to RGB ---- */
NRK_API void nrkColorYCbCr444PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr444PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr422PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr422PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr420PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr420PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr422PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr422PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr420PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr420PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
NRK_API void nrkColorYCbCr444PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr444PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr444PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr444PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr422PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorYCbCr420PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- smoothing, correlation and morphology ---- */
NRK_API void nrkFilterMedian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkFilterMedian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterMedian3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterMedianMxNs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t M, uint32_t N, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkFilterGaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t border);
NRK_API void nrkFilterGaussian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
NRK_API nrkStatus nrkFilterGaussian3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterGaussian3x3u8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrkFilterGaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t border);
NRK_API void nrkFilterGaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
NRK_API nrkStatus nrkFilterGaussian5x5u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrkFilterGaussian11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t blurBorder);
NRK_API void nrkFilterGaussian11x11u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t blurBorder);
NRK_API void nrkFilterGaussian5x5s16(const int16_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int16_t* NRK_RESTRICT dst, int32_t border);
NRK_API void nrkFilterGaussian5x5s16_v2(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
NRK_API nrkStatus nrkFilterGaussian5x5s16_v3(const int16_t* NRK_RESTRICT src, int srcWidth, int srcHeight, int srcStride, int16_t* NRK_RESTRICT dst, int dstStride, nrkBorderType borderType, int16_t borderValue);
NRK_API void nrkFilterGaussian5x5s32(const int32_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t* NRK_RESTRICT dst, int32_t border);
NRK_API void nrkFilterGaussian5x5s32_v2(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
NRK_API nrkStatus nrkFilterGaussian5x5s32_v3(const int32_t* NRK_RESTRICT src, int srcWidth, int srcHeight, int srcStride, int32_t* NRK_RESTRICT dst, int dstStride, nrkBorderType borderType, int32_t borderValue);
NRK_API void nrkBoxFilter3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkBoxFilter5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkBoxFilter11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkBoxFilter3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkBoxFilter3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, bool normalize, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkBoxFilter5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, bool normalize, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrkBoxFilterNxNf32(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, float32_t* dst, uint32_t dstStride);
NRK_API void nrkBilateralFilter5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkBilateralFilter7x7u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkBilateralFilter9x9u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkBilateralFilter5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
NRK_API nrkStatus nrkBilateralFilter7x7u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
NRK_API nrkStatus nrkBilateralFilter9x9u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
NRK_API nrkStatus nrkBilateralFilter5x5u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
NRK_API nrkStatus nrkBilateralFilter7x7u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
NRK_API nrkStatus nrkBilateralFilter9x9u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
NRK_API nrkStatus nrkBilateralFilterRecursiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
NRK_API void nrkFilterDilate3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkFilterDilate3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterDilate3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterDilateNxNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkFilterErode3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkFilterErode3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterErode3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterErodeNxNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkFilterCorr3x3s8(const int8_t* NRK_RESTRICT kernel, const uint8_t* NRK_RESTRICT src, uint32_t w, uint32_t h, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkFilterCorr3x3s8_v2(const int8_t* NRK_RESTRICT kernel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkFilterCorrSep9x9s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
NRK_API void nrkFilterCorrSep11x11s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
NRK_API void nrkFilterCorrSep13x13s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
NRK_API void nrkFilterCorrSep15x15s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
NRK_API void nrkFilterCorrSep17x17s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
NRK_API void nrkFilterCorrSep9x9s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API void nrkFilterCorrSep11x11s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API void nrkFilterCorrSep13x13s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API void nrkFilterCorrSep15x15s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API void nrkFilterCorrSep17x17s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API void nrkFilterCorrSepNxNs16(const int16_t* NRK_RESTRICT kernel, int32_t knlSize, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
NRK_API nrkStatus nrkFilterCorrNxNu8f32(const float32_t* NRK_RESTRICT kernel, uint32_t N, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterCorrNxNu8s16(const int8_t* NRK_RESTRICT kernel, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterCorrNxNu8(const int8_t* NRK_RESTRICT kernel, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterCorrSepMxNu8(const int8_t* kernelX, uint32_t N, const int8_t* kernelY, uint32_t M, int8_t shift, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride);
NRK_API void nrkConvValids16(const int16_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Height, uint32_t src2Stride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterConvolveMxNu8s16(const int16_t* NRK_RESTRICT kernel, uint32_t M, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterConvolveMxNu8(const int16_t* NRK_RESTRICT kernel, uint32_t M, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkNormalizeLocalBoxu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, int8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkNormalizeLocalBoxf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, float32_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- edges, gradients and thresholds ---- */
NRK_API void nrkFilterSobel3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkFilterSobel3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFilterSobel3x3u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterSobel5x5u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkFilterSobel7x7u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrkFilterCanny3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t low, int32_t high);
NRK_API void nrkFilterCanny3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t low, int32_t high);
NRK_API void nrkFilterCanny3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int16_t* NRK_RESTRICT gx, int16_t* NRK_RESTRICT gy, uint32_t gradStride, int32_t low, int32_t high);
NRK_API nrkStatus nrkFilterCannyu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t kernelSize, int32_t lowThresh, int32_t highThresh, nrkNormType normType, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int16_t* NRK_RESTRICT gx, int16_t* NRK_RESTRICT gy, uint32_t gradStride);
NRK_API void nrkImageGradientInterleaveds16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients);
NRK_API void nrkImageGradientInterleaveds16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
NRK_API void nrkImageGradientInterleavedf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients);
NRK_API void nrkImageGradientInterleavedf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients, uint32_t gradStride);
NRK_API void nrkImageGradientPlanars16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy);
NRK_API void nrkImageGradientPlanars16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
NRK_API void nrkImageGradientPlanarf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dx, float32_t* NRK_RESTRICT dy);
NRK_API void nrkImageGradientPlanarf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dx, float32_t* NRK_RESTRICT dy, uint32_t dxyStride);
NRK_API void nrkImageGradientSobelInterleaveds16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients);
NRK_API void nrkImageGradientSobelInterleaveds16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
NRK_API void nrkImageGradientSobelInterleaveds16_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
NRK_API void nrkImageGradientSobelInterleavedf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients);
NRK_API void nrkImageGradientSobelInterleavedf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients, uint32_t gradStride);
NRK_API void nrkImageGradientSobelPlanars16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy);
NRK_API void nrkImageGradientSobelPlanars16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
NRK_API void nrkImageGradientSobelPlanars16_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
NRK_API void nrkImageGradientSobelPlanars8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dx, int8_t* NRK_RESTRICT dy);
NRK_API void nrkImageGradientSobelPlanars8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dx, int8_t* NRK_RESTRICT dy, uint32_t dxyStride);
NRK_API void nrkImageGradientSobelPlanarf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy);
NRK_API void nrkImageGradientSobelPlanarf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
NRK_API nrkStatus nrkImageGradientSobelPlanarf32_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
NRK_API void nrkImageGradientSobelPlanarf32f32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy);
NRK_API void nrkImageGradientSobelPlanarf32f32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
NRK_API void nrkFilterThresholdu8(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst, uint32_t threshold);
NRK_API void nrkFilterThresholdu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint32_t threshold);
NRK_API nrkStatus nrkFilterThresholdu8_v3(const uint8_t* src, unsigned int srcWidth, unsigned int srcHeight, unsigned int srcStride, uint8_t* dst, unsigned int dstStride, unsigned int threshold, uint8_t trueValue, uint8_t falseValue);
NRK_API nrkStatus nrkFilterThresholdRangeu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh);
NRK_API nrkStatus nrkFilterThresholdRangeu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh, uint8_t trueValue, uint8_t falseValue);
NRK_API void nrkFilterThresholdOtsuu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkThreshType thresholdType);
NRK_API void nrkAdaptiveThresholdGaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdaptiveThresholdGaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdaptiveThresholdGaussian11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdaptiveThresholdMean3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdaptiveThresholdMean5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkAdaptiveThresholdMean11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAdaptiveThresholdGaussian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAdaptiveThresholdGaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAdaptiveThresholdMean3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkAdaptiveThresholdMean5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkImageDetectEdgePixelsu8(const int16_t* NRK_RESTRICT gxgy, const uint32_t* NRK_RESTRICT mag, uint32_t gradStride, uint32_t topLeftX, uint32_t topLeftY, uint32_t width, uint32_t height, uint32_t gridSize, float32_t threshold, uint32_t nEdgePixelsMax, uint32_t* NRK_RESTRICT nEdgePixels, uint32_t* NRK_RESTRICT coordEdgePixels);

/* ---- scaling, pyramids, warping and remapping ---- */
NRK_API int32_t nrkScaleDownBy2u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API int32_t nrkScaleDownBy2u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API int32_t nrkScaleDownBy4u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API int32_t nrkScaleDownBy4u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API int32_t nrkScaleDown3To2u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API int32_t nrkScaleDownNNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleDownu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight);
NRK_API void nrkScaleDownu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleDownBLu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleDownMNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleDownMNInterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleUpBy2Gaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkScaleUpBy2Gaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkScaleDownBy2Gaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
NRK_API void nrkScaleDownBy2Gaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkScaleDownBy2Gaussian5x5u8_v3(const uint8_t* NRK_RESTRICT src, unsigned int srcWidth, unsigned int srcHeight, unsigned int srcStride, uint8_t* NRK_RESTRICT dst, unsigned int dstStride, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkScaleDownBy2Gaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkScaleUpPolyu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API void nrkScaleUpPolyInterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_API nrkStatus nrkScaleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation);
NRK_API nrkStatus nrkScaleu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
NRK_API int32_t nrkPyramidAllocate(nrkPyramidLevel* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase);
NRK_API int32_t nrkPyramidAllocate_v2(nrkPyramidLevel_v2* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase);
NRK_API nrkStatus nrkPyramidAllocate_v3(nrkPyramidLevel_v2* NRK_RESTRICT pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t bytesPerPixel, uint32_t alignment, uint32_t numLevels, nrkPyramidScale scale, int32_t allocateBase);
NRK_API void nrkPyramidDelete(nrkPyramidLevel* pyr, uint32_t numLevels, uint32_t startLevel);
NRK_API void nrkPyramidDelete_v2(nrkPyramidLevel_v2* pyr, uint32_t numLevels, uint32_t startLevel);
NRK_API int32_t nrkPyramidCreatef32(const float32_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels, nrkPyramidLevel* pyramid);
NRK_API int32_t nrkPyramidCreatef32_v2(const float32_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid);
NRK_API int32_t nrkPyramidCreateu8(const uint8_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels, nrkPyramidLevel* pyramid);
NRK_API int32_t nrkPyramidCreateu8_v2(const uint8_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid);
NRK_API nrkStatus nrkPyramidCreateu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale, nrkPyramidLevel_v2* NRK_RESTRICT pyramidGaussian);
NRK_API nrkStatus nrkPyramidCreateu8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale, nrkPyramidLevel_v2* NRK_RESTRICT pyramidGaussian, nrkBorderType borderType, uint8_t borderValue);
NRK_API int32_t nrkPyramidSobelGradientCreatei16(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
NRK_API int32_t nrkPyramidSobelGradientCreatei8(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
NRK_API int32_t nrkPyramidSobelGradientCreatef32(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
NRK_API int32_t nrkTransformAffine8x8u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, const int32_t* NRK_RESTRICT nPos, const int32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch);
NRK_API int32_t nrkTransformAffine8x8u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const int32_t* NRK_RESTRICT nPos, const int32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT patch, uint32_t patchStride);
NRK_API int32_t nrkTransformAffineu8(const uint8_t* NRK_RESTRICT nImage, uint32_t imageWidth, uint32_t imageHeight, const float32_t* NRK_RESTRICT nPos, const float32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch, uint32_t patchWidth, uint32_t patchHeight);
NRK_API int32_t nrkTransformAffineu8_v2(const uint8_t* NRK_RESTRICT nImage, uint32_t imageWidth, uint32_t imageHeight, uint32_t imageStride, const float32_t* NRK_RESTRICT nPos, const float32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch, uint32_t patchWidth, uint32_t patchHeight, uint32_t patchStride);
NRK_API void nrkTransformAffineClippedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder);
NRK_API nrkStatus nrkTransformAffineClippedu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder, nrkInterpolationType interpolation);
NRK_API nrkStatus nrkTransformAffineClippedu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrk3ChannelTransformAffineClippedBCu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder);
NRK_API void nrkWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcwidth, uint32_t srcheight, uint8_t* NRK_RESTRICT dst, uint32_t dstwidth, uint32_t dstheight, float32_t* NRK_RESTRICT proj);
NRK_API void nrkWarpPerspectiveu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float32_t* NRK_RESTRICT proj);
NRK_API void nrk3ChannelWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcwidth, uint32_t srcheight, uint8_t* NRK_RESTRICT dst, uint32_t dstwidth, uint32_t dstheight, float32_t* NRK_RESTRICT proj);
NRK_API void nrk3ChannelWarpPerspectiveu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float32_t* NRK_RESTRICT proj);
NRK_API nrkStatus nrkWarpPerspectiveu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation);
NRK_API nrkStatus nrkWarpPerspectiveu8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrkWarpPerspectiveu8_v5(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t cn, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
NRK_API nrkStatus nrk2PlaneWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst1, uint8_t* NRK_RESTRICT dst2, uint32_t dstWidth, uint32_t dstHeight, uint32_t dst1Stride, uint32_t dst2Stride, float32_t* NRK_RESTRICT warpmatrix);
NRK_API void nrkRemapRGBA8888NNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride);
NRK_API void nrkRemapRGBA8888BLu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride);
NRK_API nrkStatus nrkRemapu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride, nrkInterpolationType interpolation);
NRK_API nrkStatus nrkRemapu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
NRK_API void nrkJacobianSE2f32(const uint8_t* NRK_RESTRICT warpedImage, const uint16_t* NRK_RESTRICT warpedBorder, const uint8_t* NRK_RESTRICT targetImage, const int16_t* NRK_RESTRICT targetDX, const int16_t* NRK_RESTRICT targetDY, uint32_t width, uint32_t height, uint32_t stride, float32_t* NRK_RESTRICT sumJTJ, float32_t* NRK_RESTRICT sumJTE, float32_t* NRK_RESTRICT sumError, uint32_t* NRK_RESTRICT numPixels);
NRK_API nrkStatus nrkTableLookupu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT lut, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkConvertDepthu8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t shift, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkConvertDepths16u8(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t shift, nrkConvertPolicy policy, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- features, matching and tracking ---- */
NRK_API int32_t nrkDescriptor17x17u8To36s8(const uint8_t* NRK_RESTRICT patch, int8_t* NRK_RESTRICT descriptorChar, int32_t* NRK_RESTRICT descriptorNormSq);
NRK_API int32_t nrkDescriptorSampledMeanAndVar36f32(const float32_t* NRK_RESTRICT src, int32_t first, int32_t last, int32_t* vind, float32_t* NRK_RESTRICT means, float32_t* NRK_RESTRICT vars, float32_t* NRK_RESTRICT temp);
NRK_API void nrkSort8Scoresf32(float32_t* NRK_RESTRICT inScores, float32_t* NRK_RESTRICT outScores);
NRK_API void nrkCopyRotated17x17u8(const uint8_t* NRK_RESTRICT region, uint8_t* NRK_RESTRICT patch, int32_t nOri);
NRK_API void nrkCornerFast9u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
NRK_API void nrkCornerFast9InMasku8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
NRK_API void nrkCornerFast10u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners);
NRK_API void nrkCornerFast10InMasku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, const uint8_t* NRK_RESTRICT mask, uint32_t maskWidth, uint32_t maskHeight);
NRK_API void nrkCornerFast9Scoreu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
NRK_API void nrkCornerFast9InMaskScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
NRK_API void nrkCornerFast9Scoreu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
NRK_API void nrkCornerFast9InMaskScoreu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
NRK_API void nrkCornerFast10Scoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
NRK_API void nrkCornerFast10InMaskScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, const uint8_t* NRK_RESTRICT mask, uint32_t maskWidth, uint32_t maskHeight, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
NRK_API void nrkCornerHarrisu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, int32_t threshold);
NRK_API void nrkCornerHarrisInMasku8(const uint8_t* NRK_RESTRICT srcImg, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, int32_t threshold, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
NRK_API void nrkCornerHarrisAdaptiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t border, float32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, int32_t threshold);
NRK_API uint32_t nrkLocalHarrisMaxu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t posX, uint32_t posY, uint32_t* maxX, uint32_t* maxY, int32_t* maxScore);
NRK_API nrkStatus nrkCornerHarrisScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT harrisResp, uint32_t respStride, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, float32_t threshold, float32_t sensitivity, uint32_t kernelSize, uint32_t blockSize, uint32_t nmsEnabled, float32_t minDistance, uint32_t normalizeResponse);
NRK_API nrkStatus nrkGoodFeatureToTracku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t distanceMin, uint32_t border, float32_t barrier, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
NRK_API nrkStatus nrkCornerRefineSubPixu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t blockWidth, uint32_t blockHeight, uint32_t maxIterations, float32_t stopCriteria, const uint32_t* NRK_RESTRICT xyInitial, uint32_t nCorners, float32_t* NRK_RESTRICT xyOut);
NRK_API int32_t nrkNCCPatchOnCircle8x8u8(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_radius, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
NRK_API int32_t nrkNCCPatchOnSquare8x8u8(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_w, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
NRK_API int32_t nrkNCCPatchOnCircle8x8u8_v2(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_radius, int32_t filterLowVariance, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
NRK_API int32_t nrkNCCPatchOnSquare8x8u8_v2(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_w, int32_t filterLowVariance, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
NRK_API nrkStatus nrkNCCPatchesOnRectu8(const uint8_t* NRK_RESTRICT patches, uint32_t patchWidth, uint32_t patchHeight, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint32_t* NRK_RESTRICT searchCenterX, const uint32_t* NRK_RESTRICT searchCenterY, uint32_t searchWidth, uint32_t searchHeight, int32_t filterLowVariance, uint32_t* NRK_RESTRICT bestX, uint32_t* NRK_RESTRICT bestY, uint32_t* NRK_RESTRICT bestNCC, int32_t findSubPixel, float32_t* NRK_RESTRICT subX, float32_t* NRK_RESTRICT subY, uint32_t numSearches);
NRK_API void nrkTrackLKOpticalFlowu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, int32_t width, int32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr, const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue, int32_t lightingNormalized);
NRK_API void nrkTrackLKOpticalFlowu8_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* src1Pyr, const nrkPyramidLevel_v2* src2Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels);
NRK_API void nrkTrackLKOpticalFlowf32(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr, const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue, int32_t lightingNormalized);
NRK_API nrkStatus nrkTrackLKOpticalFlowu8_v3(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* NRK_RESTRICT src1Pyr, const nrkPyramidLevel_v2* NRK_RESTRICT src2Pyr, const float32_t* NRK_RESTRICT featureXY, const float32_t* NRK_RESTRICT featureXY_estimate, float32_t* NRK_RESTRICT featureXY_out, int32_t* NRK_RESTRICT featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t nPyramidLevels, nrkTerminationCriteria termCriteria, int32_t maxIterations, float32_t maxEpsilon, int32_t use_initial_estimate);
NRK_API int32_t nrkTrackBMOpticalFlow16x16u8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t roiLeft, uint32_t roiTop, uint32_t roiRight, uint32_t roiBottom, uint32_t shiftSize, uint32_t searchWidth, uint32_t searchHeight, uint32_t searchStep, uint32_t usePrevious, uint32_t* numMv, uint32_t* locX, uint32_t* locY, uint32_t* mvX, uint32_t* mvY);
NRK_API void nrkUpdateMotionHistoryu8s32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t timeStamp, int32_t maxHistory);
NRK_API uint32_t nrkKMeansTreeSearch36x10s8(const int8_t* NRK_RESTRICT nodeChildrenCenter, const uint32_t* NRK_RESTRICT nodeChildrenInvLenQ32, const uint32_t* NRK_RESTRICT nodeChildrenIndex, const uint8_t* NRK_RESTRICT nodeNumChildren, uint32_t numNodes, const int8_t* NRK_RESTRICT key);
NRK_API void nrkLinearSearch8x36s8(const uint32_t* NRK_RESTRICT dbLUT, uint32_t numDBLUT, const int8_t* NRK_RESTRICT descDB, const uint32_t* NRK_RESTRICT descDBInvLenQ38, const uint16_t* NRK_RESTRICT descDBTargetId, uint32_t numDescDB, const int8_t* NRK_RESTRICT srcDesc, const uint32_t* NRK_RESTRICT srcDescInvLenQ38, const uint32_t* NRK_RESTRICT srcDescIdx, uint32_t numSrcDesc, const uint16_t* NRK_RESTRICT targetsToIgnore, uint32_t numTargetsToIgnore, uint32_t maxDistanceQ31, uint32_t* NRK_RESTRICT correspondenceDBIdx, uint32_t* NRK_RESTRICT correspondencSrcDescIdx, uint32_t* NRK_RESTRICT correspondenceDistanceQ31, uint32_t maxNumCorrespondences, uint32_t* NRK_RESTRICT numCorrespondences);
NRK_API int32_t nrkLinearSearchPrepare8x36s8(uint32_t* NRK_RESTRICT dbLUT, uint32_t numDBLUT, int8_t* NRK_RESTRICT descDB, uint32_t* NRK_RESTRICT descDBInvLenQ38, uint16_t* NRK_RESTRICT descDBTargetId, uint32_t* NRK_RESTRICT idxLUT, uint32_t numDescDB);
NRK_API int32_t nrkKDTreeCreate36s8f32(const int8_t* NRK_RESTRICT vectors, const float32_t* NRK_RESTRICT invLengths, int32_t numVectors, nrkKDTreeDatas8f32** kdtrees);
NRK_API int32_t nrkKDTreeDestroy36s8f32(nrkKDTreeDatas8f32* kdtrees);
NRK_API int32_t nrkKDTreeQuery36s8f32(nrkKDTreeDatas8f32* kdtrees, const int8_t* NRK_RESTRICT query, float32_t queryInvLen, int32_t maxNNs, float32_t maxDist, int32_t maxChecks, const uint8_t* NRK_RESTRICT mask, int32_t* numNNsFound, int32_t* NRK_RESTRICT NNInds, float32_t* NRK_RESTRICT NNDists);
NRK_API uint32_t nrkMeanShiftu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
NRK_API uint32_t nrkMeanShifts32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
NRK_API uint32_t nrkMeanShiftf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
NRK_API uint32_t nrkConAdaTracku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
NRK_API uint32_t nrkConAdaTracks32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
NRK_API uint32_t nrkConAdaTrackf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
NRK_API void nrkHoughCircleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkCircle* circles, uint32_t* numCircle, uint32_t maxCircle, uint32_t minDist, uint32_t cannyThreshold, uint32_t accThreshold, uint32_t minRadius, uint32_t maxRadius, void* data);
NRK_API void nrkHoughLineu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t threshold, uint32_t maxLines, uint32_t* pNumLines, nrkLine* pLines);
NRK_API nrkStatus nrkFindMultipleMaximau8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT pos, const float32_t* NRK_RESTRICT normal, uint32_t maxDistance, uint32_t maxNumMaxima, int32_t minGradient, float32_t maxAngleDiff, float32_t* NRK_RESTRICT maxima, uint32_t* NRK_RESTRICT numMaxima);
NRK_API nrkStatus nrkImageDetectLineSegmentsu8(const nrkPyramidLevel_v2* NRK_RESTRICT srcPyr, uint32_t pyrLevel, uint32_t doBlurImage, float32_t maxLineAngle, uint32_t minLineLength, uint32_t minMagnitude, uint32_t maxLineNum, uint32_t* NRK_RESTRICT indexBuffer, nrkLineSegment* NRK_RESTRICT lineSegments, uint32_t* NRK_RESTRICT numLineSegments);
NRK_API nrkStatus nrkGLBPu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t radius, uint32_t neighbors, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkSVMPredict2Classf32(nrkSVMKernelType kernelType, uint32_t degree, float32_t gamma, float32_t coef0, const float32_t* NRK_RESTRICT sv, uint32_t svLen, uint32_t svNum, uint32_t svStride, const float32_t* NRK_RESTRICT svCoef, float32_t rho, const float32_t* NRK_RESTRICT vec, uint32_t vecNum, uint32_t vecStride, float32_t* NRK_RESTRICT confidence);

/* ---- frequency transforms ---- */
NRK_API void nrkEdgeWeightings16(int16_t* NRK_RESTRICT edgeMap, const uint32_t edgeMapWidth, const uint32_t edgeMapHeight, const uint32_t edgeMapStride, const uint32_t weight, const uint32_t edge_limit, const uint32_t hl_threshold, const uint32_t hh_threshold, const uint32_t edge_denoise_factor);
NRK_API void nrkDWTHaaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDWTHaars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDWTHaarTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDWTHarrTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDWTHaarTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDWTHarrTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDWT53Tabs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDWT53Tabs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDWT53TabTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDWT53TabTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDCTu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkIDCTs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkFFTu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkIFFTf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/* ---- chroma resampling, interleaving and channels ---- */
NRK_API void nrkUpsampleVerticalu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkUpsampleHorizontalu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkUpsample2Du8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkUpsampleVerticalInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkUpsampleHorizontalInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkUpsample2DInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkDeinterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst0, uint32_t dst0Stride, uint8_t* NRK_RESTRICT dst1, uint32_t dst1Stride);
NRK_API void nrkInterleaveu8(const uint8_t* NRK_RESTRICT src0, const uint8_t* NRK_RESTRICT src1, uint32_t imageWidth, uint32_t imageHeight, uint32_t src0Stride, uint32_t src1Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API void nrkColorCbCrSwapu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkChannelCombine2Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkChannelCombine3Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkChannelCombine4Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, const uint8_t* NRK_RESTRICT src4, uint32_t src4Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
NRK_API nrkStatus nrkChannelExtractu8(const uint8_t* NRK_RESTRICT src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, nrkChannelType srcChannel, nrkImageFormat srcFormat, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

NRK_EXTERN_C_END

#endif /* NORLAK_NORLAK_H */
