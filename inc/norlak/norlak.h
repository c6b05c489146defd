/**
 * @file norlak.h
 * @brief Norlak image-processing and computer-vision library: public interface.
 *
 * Images are passed as a pointer to the first pixel, a width and a height in
 * pixels and a stride in bytes between the starts of two rows. Many entry
 * points accept a stride of 0 and then use the packed row length; each
 * function says which strides may be 0 and what they then mean. Rows lie
 * exactly stride bytes apart, whatever the pixel: an image of 16-bit, 32-bit
 * or float elements whose stride is not a whole number of elements is
 * refused, unless its function states that its rows advance by the stride
 * rounded down to a multiple of the element size (its buffer list says so).
 *
 * Every entry point checks its arguments before it touches a buffer. A call
 * that fails the check writes nothing: a function returning nrkStatus returns
 * NORLAK_EBADPARAM, one returning another type returns the failure value its
 * comment gives, and a void function writes an "Assertion failed" record
 * under the syslog tag "norlak_lib_log". An implementation may refuse further
 * cases past the entry check (a status function then returns that status,
 * such as NORLAK_ENORES when scratch memory cannot be had); the comments
 * name the ones a caller can meet with valid-looking arguments. A void
 * function that cannot have the scratch memory it needs leaves its outputs
 * unwritten or incomplete and a "No scratch memory @<entry>" record under
 * "norlak_lib_log" (unless it logs the refusal in its own words). When the
 * implementation selected for an entry point is not built, the call is
 * refused the same way, with NORLAK_EUNSUPPORTED for nrkStatus results (an
 * "Unsupported" record under "norlak_lib_log").
 *
 * Buffers marked restrict must not overlap unless the comment says the
 * function works in place.
 */
#ifndef NORLAK_NORLAK_H
#define NORLAK_NORLAK_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__cplusplus)
/** The restrict qualifier (C restrict, C++ __restrict): such buffers must not overlap. */
#define NRK_RESTRICT __restrict
/** Opens C linkage in C++ (empty in C). */
#define NRK_EXTERN_C_BEGIN extern "C" {
/** Closes C linkage in C++ (empty in C). */
#define NRK_EXTERN_C_END }
#else
#define NRK_RESTRICT restrict
#define NRK_EXTERN_C_BEGIN
#define NRK_EXTERN_C_END
#endif

/** Marks a declaration exported from the shared library. */
#define NRK_API __attribute__((visibility("default")))

/* Enumerations are 32-bit; in C++ they have a fixed underlying type so that
 * any int32 value a caller passes is a valid value of the type. */
#if defined(__cplusplus)
/** The 32-bit underlying type of the enumerations in C++ (empty in C). */
#define NRK_ENUM_BASE : int32_t
#else
#define NRK_ENUM_BASE
#endif

/** Single-precision float, as the NEON headers name it. */
typedef float float32_t;

/**
 * Result of the status-returning functions. Any int32 value is a valid value of the type: an
 * implementation may return 0x8000 to hand a call over to the NEON implementation.
 */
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

/** Operation modes of nrkSetOperationMode. */
typedef enum NRK_ENUM_BASE {
    NORLAK_OP_LOW_POWER = 0,
    NORLAK_OP_PERFORMANCE = 1,
    NORLAK_OP_CPU_OFFLOAD = 2,
    NORLAK_OP_CPU_PERFORMANCE = 3,
    NORLAK_OP_RESERVED = (int32_t)0x80000000
} nrkOperationMode;

/**
 * How a filter treats the pixels outside the image. The pictures show the three positions left
 * and right of a row `abcd`; columns are extended the same way, and a window tap outside in both
 * directions takes the extended row of the extended column. Each function says which values it
 * accepts, what the others return, and where its rule differs from the one given here.
 */
typedef enum NRK_ENUM_BASE {
    /** The operation decides: most newer filters leave the pixels whose window reaches outside the
     *  image unwritten, some renormalise them or count outside pixels as 0; each function says
     *  which. */
    NORLAK_BORDER_UNDEFINED = 0,
    /** Outside pixels take the border value argument k: `kkk|abcd|kkk`. */
    NORLAK_BORDER_CONSTANT = 1,
    /** Outside pixels repeat the nearest edge pixel: `aaa|abcd|ddd`. */
    NORLAK_BORDER_REPLICATE = 2,
    /** Mirror that repeats the edge pixel (position -1 reads 0): `cba|abcd|dcb`. */
    NORLAK_BORDER_REFLECT = 3,
    /** Mirror that does not repeat it (position -1 reads 1): `dcb|abcd|cba`. */
    NORLAK_BORDER_REFLECT_V2 = 4,
    /** Outside taps are dropped and the result is renormalised by the weight that remains: the
     *  weighted sum of the taps inside divided by the sum of their weights (each function gives
     *  its rounding). */
    NORLAK_BORDER_ZERO_PADDING = 5,
    /** Not a rule: one past the last one. */
    NORLAK_BORDER_MAX = 6,
    /** Not a rule: keeps the type 32 bits wide. */
    NORLAK_BORDER_RANGE_ = 0x7FFFFFFF
} nrkBorderType;

/** Interpolation of the resizes, warps and remaps. */
typedef enum NRK_ENUM_BASE {
    NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR = 0,
    NORLAK_INTERPOLATION_TYPE_BILINEAR = 1,
    NORLAK_INTERPOLATION_TYPE_AREA = 2,
    NORLAK_INTERPOLATION_RANGE_ = 0x7FFFFFFF
} nrkInterpolationType;

/**
 * What happens to a result outside the destination range: wrap (keep the low bits) or saturate
 * (clamp).
 */
typedef enum NRK_ENUM_BASE {
    NORLAK_CONVERT_POLICY_WRAP = 0,
    NORLAK_CONVERT_POLICY_SATURATE = 1,
    NORLAK_CONVERT_POLICY_RANGE_ = 0x7FFFFFFF
} nrkConvertPolicy;

/** A channel of nrkChannelExtractu8: by position (0 to 3) or by name. */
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

/** Source formats of nrkChannelExtractu8. */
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

/** Directions of the flips. */
typedef enum NRK_ENUM_BASE {
    NORLAK_FLIP_HORIZ = 1,
    NORLAK_FLIP_VERT = 2,
    NORLAK_FLIP_BOTH = 3,
    NORLAK_FLIP_RANGE_ = 0x7FFFFFFF
} nrkFlipDir;

/** Clockwise rotations of the image rotations. */
typedef enum NRK_ENUM_BASE {
    NORLAK_ROTATE_90 = 1,
    NORLAK_ROTATE_180 = 2,
    NORLAK_ROTATE_270 = 3,
    NORLAK_ROTATE_RANGE_ = 0x7FFFFFFF
} nrkRotateDegree;

/** Gradient magnitude norm of the general Canny detector. */
typedef enum NRK_ENUM_BASE {
    NORLAK_NORM_L1 = 0,
    NORLAK_NORM_L2 = 1,
    NORLAK_NORM_RANGE_ = 0x7FFFFFFF
} nrkNormType;

/** Threshold rule: binary (the value where the rule holds) or inverted. */
typedef enum NRK_ENUM_BASE {
    NRK_THRESH_BINARY = 0,
    NRK_THRESH_BINARY_INV = 1,
    NRK_THRESH_RANGE_ = 0x7FFFFFFF
} nrkThreshType;

/** Level sizes of a pyramid: halving, or the ORB chain (2^(-1/4) per level). */
typedef enum NRK_ENUM_BASE {
    NORLAK_PYRAMID_SCALE_HALF = 0,
    NORLAK_PYRAMID_SCALE_ORB = 1,
    NORLAK_PYRAMID_SCALE_RANGE_ = 0x7FFFFFFF
} nrkPyramidScale;

/** Block normalisations of the HOG descriptor. */
typedef enum NRK_ENUM_BASE {
    NORLAK_HOG_NORM_REGULAR = 0,
    NORLAK_HOG_NORM_RENORMALIZATION = 1,
    NORLAK_HOG_NORM_FHOG = 2,
    NORLAK_HOG_NORM_RANGE_ = 0x7FFFFFFF
} nrkHOGNormMethod;

/** Kernel of the SVM prediction. */
typedef enum NRK_ENUM_BASE {
    NORLAK_SVM_LINEAR = 0,
    NORLAK_SVM_POLY = 1,
    NORLAK_SVM_RBF = 2,
    NORLAK_SVM_SIGMOID = 3,
    NORLAK_SVM_RANGE_ = 0x7FFFFFFF
} nrkSVMKernelType;

/** Which termination criteria apply. */
typedef enum NRK_ENUM_BASE {
    NORLAK_TERM_CRITERIA_ITERATIONS = 0,
    NORLAK_TERM_CRITERIA_EPSILON = 1,
    NORLAK_TERM_CRITERIA_BOTH = 2,
    NORLAK_TERM_CRITERIA_RANGE_ = 0x7FFFFFFF
} nrkTerminationCriteria;

/**
 * Variance estimator of nrkImageIntensityStats_v2: unbiased (divides by n (n - 1)) or biased
 * (n^2).
 */
typedef enum NRK_ENUM_BASE {
    NORLAK_UNBIASED_VARIANCE_ESTIMATOR = 0,
    NORLAK_BIASED_VARIANCE_ESTIMATOR = 1,
    NORLAK_VARIANCE_ESTIMATOR_RANGE_ = 0x7FFFFFFF
} nrkVarianceEstimator;

/** Symmetry of a filter kernel. */
typedef enum NRK_ENUM_BASE {
    NORLAK_KERNEL_GENERAL = 0,
    NORLAK_KERNEL_X_SYMM = 1,
    NORLAK_KERNEL_X_ANTISYMM = 2,
    NORLAK_KERNEL_Y_SYMM = 3,
    NORLAK_KERNEL_Y_ANTISYMM = 4,
    NORLAK_KERNEL_SYMMETRY_RANGE_ = 0x7FFFFFFF
} nrkKernelSymmetry;

/** The part of an image a filter writes: all, the border or the interior. */
typedef enum NRK_ENUM_BASE {
    NORLAK_FILTER_ALL = 0,
    NORLAK_FILTER_BORDER = 1,
    NORLAK_FILTER_INTERIOR = 2,
    NORLAK_FILTER_REGION_RANGE_ = 0x7FFFFFFF
} nrkFilterRegion;

/** One level of an image pyramid: its buffer and size in pixels; rows are packed. */
typedef struct { void* ptr; uint32_t width; uint32_t height; } nrkPyramidLevel;
/** One level of an image pyramid: its buffer, size in pixels and stride in bytes. */
typedef struct { void* ptr; uint32_t width; uint32_t height; uint32_t stride; } nrkPyramidLevel_v2;

/** A point (x, y). */
typedef struct { float32_t x; float32_t y; } nrkPoint2D;
/** A line segment from start to end. */
typedef struct { nrkPoint2D start; nrkPoint2D end; } nrkLine;
/**
 * A detected line segment: its end points, unit normal, number of points, first index of its
 * points in the point buffer and sumMag, the sum of the squared gradient magnitudes gx^2 + gy^2
 * of its points after the seed (nrkImageDetectLineSegmentsu8 defines the gradients).
 */
typedef struct {
    nrkPoint2D start;
    nrkPoint2D end;
    float32_t normal[2];
    uint32_t nPoints;
    uint32_t pointsStartIndex;
    float32_t sumMag;
} nrkLineSegment;
/** A circle: centre (x, y) and radius, in pixels. */
typedef struct { int32_t x; int32_t y; int32_t radius; } nrkCircle;
/** A region found by a flood fill: its area in pixels, average value and bounding rectangle. */
typedef struct {
    uint32_t area;
    uint32_t avgValue;
    uint32_t rectTopLeftX;
    uint32_t rectTopLeftY;
    uint32_t rectWidth;
    uint32_t rectHeight;
} nrkConnectedComponent;

/**
 * Point pairs for the model estimators: from and to hold points (2 or 3 floats each, fromStride
 * and toStride floats apart), and only the numIndices pairs listed in indices are read
 * (nrkGeom3PointPoseEstimatef32 reads the first three pairs instead); numCorrespondences is not
 * read.
 */
typedef struct {
    const float32_t* from;
    const float32_t* to;
    uint32_t fromStride;
    uint32_t toStride;
    uint32_t numCorrespondences;
    const uint16_t* indices;
    uint32_t numIndices;
} nrkCorrespondences;

/** Termination of an iteration: at most max_iter steps, or a step below epsilon. */
typedef struct { int32_t max_iter; float32_t epsilon; } nrkTermCriteria;
/** A rectangle: top-left corner (x, y) and size in pixels. */
typedef struct { int32_t x; int32_t y; uint32_t width; uint32_t height; } nrkRectangleInt;
/**
 * An oriented box: centre (x, y), size (columns across, rows along the main axis) and angle in
 * degrees.
 */
typedef struct { int32_t x; int32_t y; int32_t columns; int32_t rows; int32_t orientation; } nrkBox2D;

/** Spatial moments m00 .. m03, central moments mu20 .. mu03, and 1/sqrt(m00) (0 when m00 is 0). */
typedef struct {
    float32_t m00, m10, m01, m20, m11, m02, m30, m21, m12, m03;
    float32_t mu20, mu11, mu02, mu30, mu21, mu12, mu03;
    float32_t inv_sqrt_m00;
} nrkMoments;

/** A node of a KD-tree: split value and dimension, and its children. */
typedef struct { float32_t divVal; int32_t divFeat; int32_t childLeft; int32_t childRight; } nrkKDTreeNodef32;
/** A pending branch of a KD-tree query: its lower distance bound and node. */
typedef struct { float32_t minDistSq; int32_t topNode; } nrkKDTreeBranchf32;
/**
 * A KD-tree of 36-element signed 8-bit vectors, made by nrkKDTreeCreate36s8f32 and freed by
 * nrkKDTreeDestroy36s8f32; its fields belong to the library.
 */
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

/**
 * A code word of the code-book background model: a list link, the time of its last update, how
 * long it went stale, its value box (min, max) and learning box per channel.
 */
typedef struct nrkBGCodeWord {
    struct nrkBGCodeWord* next;
    int32_t tLastUpdate;
    int32_t stale;
    uint8_t min[3];
    uint8_t max[3];
    uint8_t learnLow[3];
    uint8_t learnHigh[3];
} nrkBGCodeWord;

/**
 * One 8x8x8 block of nrkDepthFusion8x8x8xNs16: flags (not read: every projection is tested against
 * the depth image), the truncation ramp, the block origin p0 and the steps dX, dY, dZ between
 * voxels, and the index of its block in the volume array.
 */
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

/**
 * @defgroup runtime Runtime
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkSetOperationMode() | Selects the implementations the entry points call from now on | nrkSetOperationMode() |
 * | nrkCleanUp() | Releases what the library holds for the DSP and GPU back ends | nrkCleanUp() |
 * | nrkGetVersion() | Writes the package version of the library (the project version, "1.7.1" for this release) into version as a NUL-terminated string | nrkGetVersion() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Selects the implementations the entry points call from now on.
 *
 * Before the first call every entry point runs its C implementation. NORLAK_OP_CPU_PERFORMANCE
 * selects the NEON implementation wherever one is built; this build has no DSP or GPU back end, so
 * NORLAK_OP_LOW_POWER, NORLAK_OP_PERFORMANCE and NORLAK_OP_CPU_OFFLOAD select the same. A mode with
 * the top bit set names a processing unit of norlak_.h in its low bits: NORLAK_UNIT_ARM keeps C,
 * any other unit selects NEON. Values from 4 up without the top bit keep C. On a chip known to be
 * CPU-only (by the "Hardware" line of /proc/cpuinfo or the configured chip identifier) every mode
 * other than 0x80000000 | NORLAK_UNIT_ARM becomes NORLAK_OP_CPU_PERFORMANCE, with a
 * "norlak_lib_log" record. Every call drops the per-function choices made with
 * nrkSetFunctionApiToCore. Serialised by a lock.
 * @return 0.
 */
NRK_API int nrkSetOperationMode(nrkOperationMode mode);
/**
 * @brief Releases what the library holds for the DSP and GPU back ends.
 *
 * On this build there is nothing to release; the selected implementations stay as they are.
 */
NRK_API void nrkCleanUp(void);
/**
 * @brief Writes the package version of the library (the project version, "1.7.1" for this release)
 *   into version as a NUL-terminated string.
 *
 * version holds len bytes. A buffer too short for the whole string (len below its length plus one,
 * 6 for "1.7.1") gets len zero bytes instead; a null version writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - not tabulated: a runtime entry the fuzzer does not call; the description above states what it
 *   reads and writes
 */
NRK_API void nrkGetVersion(char* version, unsigned int len);

/** @} */

/**
 * @defgroup memory Memory service
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkMemInit() | Starts the memory service; nothing to do here, kept for callers that pair it with nrkMemDeInit | nrkMemInit() |
 * | nrkMemDeInit() | Stops the memory service; nothing to do here | nrkMemDeInit() |
 * | nrkMemAlloc() | Allocates a block of at least nBytes (1 when nBytes is 0) from the C heap | nrkMemAlloc() |
 * | nrkMemFree() | Releases a block from nrkMemAlloc; NULL does nothing | nrkMemFree() |
 * | nrkHeapStatsGet() | Reads the heap statistics: the bytes counted as allocated and as freed | nrkHeapStatsGet() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Starts the memory service; nothing to do here, kept for callers that pair it with
 *   nrkMemDeInit.
 */
NRK_API void nrkMemInit(void);
/**
 * @brief Stops the memory service; nothing to do here.
 */
NRK_API void nrkMemDeInit(void);
/**
 * @brief Allocates a block of at least nBytes (1 when nBytes is 0) from the C heap.
 *
 * The address is a multiple of alignment rounded up to a power of two, and of 16 at least. Release
 * it with nrkMemFree.
 * @return the block, or NULL when the heap cannot give it or alignment is above 2^20.
 */
NRK_API void* nrkMemAlloc(uint32_t nBytes, uint32_t alignment);
/**
 * @brief Releases a block from nrkMemAlloc; NULL does nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - not tabulated: a runtime entry the fuzzer does not call; the description above states what it
 *   reads and writes
 */
NRK_API void nrkMemFree(void* ptr);
/**
 * @brief Reads the heap statistics: the bytes counted as allocated and as freed.
 *
 * A null pointer is skipped. Only the KD-trees (nrkKDTreeCreate36s8f32, nrkKDTreeDestroy36s8f32)
 * report their blocks to the counters; nrkMemAlloc and the other allocations are not counted.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - not tabulated: a runtime entry the fuzzer does not call; the description above states what it
 *   reads and writes
 */
NRK_API void nrkHeapStatsGet(uint64_t* allocated, uint64_t* freed);

/** @} */

/**
 * @defgroup geometry Geometry, camera models and linear algebra
 *
 * Of several versions, call the newest that returns nrkStatus, else the newest:
 * - nrkGeomHomographyFitf32_v2 adds the choice of fit (mode 0 float, 1 double) and a status
 *   (NORLAK_EFAIL for a failed fit, fewer than 4 pairs refused).
 * - nrkGeomHomographyRobustFitf32_v2 adds that choice for the refit of the consensus.
 * - nrkGeomHomographyEvaluatef32_v2 also writes the error of each inlier.
 *
 * Conventions: matrices are float and row-major. The affine transforms ([a b c; d e f; 0 0 1])
 * and homographies (h0 .. h8) fitted and tested here map the from point (x, y) of a pair to its to
 * point (u, v): (X, Y, W) = H (x, y, 1) and (u, v) = (X / W, Y / W); every fit writes h8 = 1. A
 * pose is 3x4 [R | t] and takes a world point P to the camera point R P + t; normalised coordinates
 * are (Xc / Zc, Yc / Zc) of a camera point, device coordinates the pixels after lens distortion.
 * cameraCalibration is [fx, fy, cx, cy, k1, k2, p1, p2] (pixels), the undistortion reading the
 * first two as 1/fx and 1/fy.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkGeomAffineFitf32() | Least-squares affine transform (3x3 row-major, last row 0 0 1) mapping the from points of the listed pairs to the to points: [a b c; d e f] minimises the sum of (a x + b y + c - u)^2 + (d x + e y + f - v)^2, from the 6x6 float normal equations solved by Cholesky | nrkGeomAffineFitf32() |
 * | nrkGeomAffineEvaluatef32() | Inlier test of an affine transform: lists the indices of the pairs whose squared distance in the to coordinates, (a x + b y + c - u)^2 + (d x + e y + f - v)^2, is below maxsqerr in inliers and their number in *numinliers | nrkGeomAffineEvaluatef32() |
 * | nrkGeomHomographyFitf32() (_v2) | Homography fit of the listed pairs: mode 0 the float fit (with its double-precision fallback), mode 1 the double-precision fit | nrkGeomHomographyFitf32_v2() |
 * | nrkGeomHomographyEvaluatef32() (_v2) | Inlier test of a homography: lists the indices of the pairs whose squared reprojection error is below maxsqerr in inliers, their errors in errinliers and their number in *numinliers; an error is (X - W u)^2 + (Y - W v)^2 for the model's (X, Y, W), not divided by W^2 | nrkGeomHomographyEvaluatef32_v2() |
 * | nrkGeomHomographyRobustFitf32() (_v2) | Robust (RANSAC) homography fit of the listed pairs as nrkGeomHomographyRobustFitf32, the consensus refitted by the float fit (mode 0) or the double-precision fit (mode 1) of nrkGeomHomographyFitf32_v2 | nrkGeomHomographyRobustFitf32_v2() |
 * | nrkInvertAffineTransformf32() | Inverts the 2x3 affine transform M (row-major) into invAffineMat; a singular matrix gives zero upper rows | nrkInvertAffineTransformf32() |
 * | nrkGetPerspectiveTransformf32() | Perspective transform (3x3, row-major, h8 = 1) mapping the four (x, y) points of src1 to those of src2, solved in double with partial pivoting; degenerate points (three collinear, coincident) or a non-finite result give nine zeros | nrkGetPerspectiveTransformf32() |
 * | nrkGeom3PointPoseEstimatef32() | Three-point absolute pose: from the first three pairs of world points and normalised image points (corrs->indices is not read), the real roots of the quartic give up to four poses (3x4 each, written one after another to pose) and their number to *numPoses | nrkGeom3PointPoseEstimatef32() |
 * | nrkGeomPoseRefineGNf32() | Robust Gauss-Newton refinement of a 3x4 pose from the listed 3-D to normalised 2-D correspondences: from initpose, at most maxIterations steps, stopping after minIterations once a step improves the error by 5 % or less (stopCriteria is not read) or a step cannot be solved; the best pose found goes to refinedpose | nrkGeomPoseRefineGNf32() |
 * | nrkGeomPoseUpdatef32() | One robust Gauss-Newton step from numpts projected points, reprojection errors, inverse depths and variances (as nrkGeomPoseEvaluateErrorf32 writes them): the increment pose (3x4) is written to pose; it does not update a pose (nrkGeomPoseOptimizeGNf32 does) | nrkGeomPoseUpdatef32() |
 * | nrkGeomPoseOptimizeGNf32() | One robust Gauss-Newton step applied to a 3x4 pose in place (pose = increment x pose) from numpts projected points, reprojection errors, inverse depths and variances | nrkGeomPoseOptimizeGNf32() |
 * | nrkGeomPoseEvaluateErrorf32() | Projects the listed 3-D points through a 3x4 pose and writes, per pair k of n, the projected point (projected[k], projected[n + k]), the reprojection error observed - projected (reprojErr[k], reprojErr[n + k]), the inverse depth and the squared error (reprojVariance) | nrkGeomPoseEvaluateErrorf32() |
 * | nrkGeomPoseEvaluatef32() | Inlier test of a 3x4 pose: lists the indices of the pairs whose squared reprojection error is below maxSquErr in inliers and their number in *numInliers | nrkGeomPoseEvaluatef32() |
 * | nrkICPJacobianErrorSE3f32() | Point-to-plane ICP residuals of numPoints reference points against a 16-bit depth image in millimetres: each point (6 floats: point, normal) is moved by refPose (3x4) and projected through camera (fx, fy, cx, cy, 1/fx, 1/fy) to the nearest pixel; the squared distance to the measured point, the error along the moved normal and a 6-element Jacobian row are written per point, error and Jacobian 0 when the squared distance is not below sqDistThreshold | nrkICPJacobianErrorSE3f32() |
 * | nrkGeomUndistortPoint2x1f32() | Undistorts one device point (u, v) to normalised camera coordinates (x, y) with the pinhole model with radial (k1, k2) and tangential (p1, p2) distortion, inverted by two fixed-point iteration steps (strong distortion is not undone exactly) | nrkGeomUndistortPoint2x1f32() |
 * | nrkGeomUndistortPoint2xNf32() | Undistorts xySize device points as nrkGeomUndistortPoint2x1f32 does; points lie srcStride and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one point) | nrkGeomUndistortPoint2xNf32() |
 * | nrkGeomDistortPoint2x1f32() | Distorts one normalised camera point (x, y) to device coordinates (u, v) with the pinhole model with radial (k1, k2) and tangential (p1, p2) distortion | nrkGeomDistortPoint2x1f32() |
 * | nrkGeomDistortPoint2xNf32() | Distorts xySize normalised points as nrkGeomDistortPoint2x1f32 does; points lie srcStride and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one point) | nrkGeomDistortPoint2xNf32() |
 * | nrkGeomProjectPoint3x1f32() | Projects one 3-D point xyz through a 3x4 pose to normalised coordinates (xyCamera) and, with distortion, to device coordinates (xyDevice); cameraCalibration is [fx, fy, cx, cy, k1, k2, p1, p2] | nrkGeomProjectPoint3x1f32() |
 * | nrkGeomProjectPoint3xNf32() | Projects xyzSize 3-D points through a 3x4 pose as nrkGeomProjectPoint3x1f32 does; points lie srcStride and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one point); inFront receives one flag per point, 1 for z > 0 and 0 otherwise (0 and no output for a point at z = 0) | nrkGeomProjectPoint3xNf32() |
 * | nrkDepthFusion8x8x8xNs16() | Fuses a float depth image into numBlocks 8x8x8 voxel blocks of a truncated signed-distance volume: each voxel of configs[k] (origin p0, steps dX, dY, dZ, ramp) is projected through cameraCalibration (fx, fy, cx, cy; pixel truncated); where the image holds a non-zero depth and the distance d = (depth - Z) x a ray factor / ramp is above -1, its int16 pair (sdf, weight) becomes sdf = ((sdf x weight + trunc(min(d, 1) x 32766)) x floor(65536 / (weight + 1))) >> 16 and weight + 1 while below maxWeight | nrkDepthFusion8x8x8xNs16() |
 * | nrkUndistortDisparityConvertDepthf32() | Undistorts a float disparity image, d' = d + pixelDistortion x exp(imageDistortion[0] - d x imageDistortion[1]) (a fast exponential), and, when convertDepth is non-zero, converts it to depth 1 / (depthParam[0] x d' + depthParam[1]); a pixel whose mask byte is 0 gives 0 | nrkUndistortDisparityConvertDepthf32() |
 * | nrkRegisterDepthImagef32() | Registers a float depth image into the colour camera: each pixel is back-projected with Kdinv, moved by Rd2c, Td2c and projected with Kc; dst holds the nearest depth that lands on each target pixel and -10000 where no point lands | nrkRegisterDepthImagef32() |
 * | nrkConvertDepthImageToPointCloudf32() | Back-projects a float depth image with the inverse intrinsics Kdinv into a point cloud: three floats (X, Y, Z) = depth x Kdinv (x, y, 1) per pixel (x, y) (column, row; Kdinv row-major); a depth that is not positive (or NaN) gives (-10000, -10000, -10000) | nrkConvertDepthImageToPointCloudf32() |
 * | nrkSolvef32() | Least-squares solution x of A x = b for a numRows x numCols matrix A (row-major) through the singular value decomposition, singular values at or below 1.2e-6 times their sum dropped | nrkSolvef32() |
 * | nrkSVDf32() | Singular value decomposition A = U diag(w) Vt of an m x n float matrix (row-major) by one-sided Jacobi rotations. tmpU and tmpV are scratch buffers | nrkSVDf32() |
 * | nrkSolveCholeskyf32() | Solves A x = b for a symmetric positive-definite N x N matrix by Cholesky factorisation A = R^T R, read from the diagonal and the strict upper triangle (R above its diagonal replaces the strict upper triangle, the pivots R_kk^2 the diagonal; the lower triangle is not touched). diag receives the reciprocals 1 / R_kk | nrkSolveCholeskyf32() |
 * | nrkSolveLDLf32() | Solves A x = b for a symmetric N x N matrix by the factorisation A = L D L^T, read from the diagonal and the strict lower triangle (the factor replaces them; the upper triangle is not touched); diag is work space and ends as D^-1 L^-1 b | nrkSolveLDLf32() |
 * | nrkSolveLUf32() | Solves A x = b for an N x N matrix (N at most 256) by LU factorisation with partial pivoting; A is overwritten, pivot receives the row order, b is restored before success | nrkSolveLUf32() |
 * | nrkBoundingRectangle() | Bounding rectangle of numPoints (x, y) uint32 points: top-left corner and inclusive width and height (maxX - minX + 1, saturating at 2^32 - 1); no point gives an all-zero rectangle | nrkBoundingRectangle() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Least-squares affine transform (3x3 row-major, last row 0 0 1) mapping the from points of
 *   the listed pairs to the to points: [a b c; d e f] minimises the sum of (a x + b y + c - u)^2 +
 *   (d x + e y + f - v)^2, from the 6x6 float normal equations solved by Cholesky. A refused solve
 *   leaves [0 0 0; 0 0 0; 0 0 1]; fewer than 3 listed pairs give nine zeros.
 *
 * A solve is refused for a pivot that is not positive (NaN included). Coincident or collinear
 * sources often leave a pivot of rounding noise instead and then give an arbitrary finite matrix:
 * the fit does not detect them. The C implementation also refuses a system whose diagonal sums (of
 * x^2, y^2 and 1) lie more than about 1e8 apart, as with coordinates of ten thousand and more; the
 * NEON one has no such guard and sums in four lanes, so the two agree only to rounding, and only on
 * well-conditioned pairs.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `affine` (out): 9 float32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `affine`: the NEON fit sums in lanes and has no conditioning guard; no bound.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `corrs`, `affine`, `corrs->from`, `corrs->to`, `corrs->indices`.
 */
NRK_API void nrkGeomAffineFitf32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT affine);
/**
 * @brief Inlier test of an affine transform: lists the indices of the pairs whose squared distance
 *   in the to coordinates, (a x + b y + c - u)^2 + (d x + e y + f - v)^2, is below maxsqerr in
 *   inliers and their number in *numinliers.
 *
 * maxsqerr is a squared distance (the square of a distance threshold); a NaN error is an
 * outlier. Only affine[0 .. 5] are read. inliers receives pair indices (values of corrs->indices,
 * not list positions) in list order and must hold numIndices entries.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats). The NEON implementation sums a x + b y + c in another order over the whole groups
 * of four pairs, so a pair within rounding of maxsqerr can be classified differently.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `affine` (in): 6 float32_t
 * - `inliers` (out): `corrs->numIndices` uint16_t
 * - `numinliers` (out): 1 int32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in every output and the result:
 * - the NEON test adds c first: a pair within rounding of maxsqerr may be judged apart (no bound).
 *
 * @return 0 when every listed pair is an inlier, -1 otherwise; -1, nothing computed, unless:
 *   non-null `corrs`, `affine`, `inliers`, `numinliers`, `corrs->from`, `corrs->to`,
 *   `corrs->indices`.
 */
NRK_API int32_t nrkGeomAffineEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT affine, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, int32_t* numinliers);
/**
 * @brief Least-squares homography (3x3 row-major, h8 = 1) mapping the from points of the listed
 *   pairs to the to points: the 8x8 normal equations solved in float by Cholesky, or in double
 *   precision (Hartley-normalised) when the float solve is refused. Fewer than 4 listed pairs or a
 *   failed fit give nine zeros.
 *
 * H maps (x, y) to (X / W, Y / W), (X, Y, W) = H (x, y, 1). h8 is fixed at 1 and h0 .. h7 minimise
 * the algebraic error, the sum of (X - W u)^2 + (Y - W v)^2 over the pairs, not the distances in
 * the to coordinates; a homography whose h8 is 0 cannot be fitted. The float solve is refused for a
 * pivot that is not positive and for diagonal entries of the normal matrix more than 1e8 apart, as
 * with coordinates of more than about a hundred units (pixel coordinates, typically). The
 * double-precision fit centres and scales each point set to a mean distance of sqrt(2) from the
 * origin, fixes h8 = 1 there and divides the model brought back to the caller's coordinates by its
 * h8; it fails for a point set whose points coincide, a singular system, an h8 of 0 or a
 * non-finite result.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (out): 9 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `corrs`, `homography`, `corrs->from`, `corrs->to`, `corrs->indices`; `corrs->fromStride > 1`;
 * `corrs->toStride > 1`.
 */
NRK_API void nrkGeomHomographyFitf32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography);
/**
 * @brief Inlier test of a homography: lists the indices of the pairs whose squared reprojection
 *   error in the to coordinates, (X / W - u)^2 + (Y / W - v)^2 with (X, Y, W) = H (x, y, 1), is
 *   below maxsqerr in inliers and their number in *numinliers.
 *
 * The test is (X - W u)^2 + (Y - W v)^2 < W^2 maxsqerr, without a division: H may have any scale
 * (h8 need not be 1), and a pair with W = 0 or a NaN error is an outlier. maxsqerr is a squared
 * distance. inliers receives pair indices (values of corrs->indices) in list order and must hold
 * numIndices entries.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (in): 9 float32_t
 * - `inliers` (out): `corrs->numIndices` uint16_t
 * - `numinliers` (out): 1 int32_t
 *
 * @return 0 when every listed pair is an inlier, -1 otherwise; -1, nothing computed, unless:
 *   non-null `corrs`, `homography`, `corrs->from`, `corrs->to`, `corrs->indices`, `inliers`,
 *   `numinliers`; `maxsqerr >= 0.0`.
 */
NRK_API int32_t nrkGeomHomographyEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, int32_t* numinliers);
/**
 * @brief Inlier test of a homography: lists the indices of the pairs whose squared reprojection
 *   error is below maxsqerr in inliers, their errors in errinliers and their number in *numinliers;
 *   an error is (X - W u)^2 + (Y - W v)^2 for the model's (X, Y, W), not divided by W^2.
 *
 * The test is that of nrkGeomHomographyEvaluatef32, error < W^2 maxsqerr (maxsqerr a squared
 * distance in the to coordinates); an error is the squared distance only where W is 1, and
 * (error / W^2) gives it elsewhere. inliers and errinliers must hold numIndices entries each.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (in): 9 float32_t
 * - `inliers` (out): `corrs->numIndices` uint16_t
 * - `errinliers` (out): `corrs->numIndices` float32_t
 * - `numinliers` (out): 1 int32_t
 *
 * @return 0 when every listed pair is an inlier, -1 otherwise; -1, nothing computed, unless:
 *   non-null `corrs`, `homography`, `corrs->from`, `corrs->to`, `corrs->indices`, `inliers`,
 *   `errinliers`, `numinliers`; `maxsqerr >= 0.0`.
 */
NRK_API int32_t nrkGeomHomographyEvaluatef32_v2(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* NRK_RESTRICT homography, float32_t maxsqerr, uint16_t* NRK_RESTRICT inliers, float32_t* NRK_RESTRICT errinliers, int32_t* numinliers);
/**
 * @brief Homography fit of the listed pairs: mode 0 the float fit (with its double-precision
 *   fallback), mode 1 the double-precision fit. The result is 3x3, row-major, with h8 = 1, and
 *   maps the from points to the to points.
 *
 * H maps (x, y) to (X / W, Y / W), (X, Y, W) = H (x, y, 1); homography[8] is 1 on success. Both
 * modes minimise an algebraic error, not the distances in the to coordinates, and neither can fit
 * a homography whose h8 is 0. Mode 0 (nrkGeomHomographyFitf32) fixes h8 = 1 and solves for h0 ..
 * h7 in float; mode 1 centres and scales each point set to a mean distance of sqrt(2) from the
 * origin, fixes h8 = 1 there, and divides the model brought back to the caller's coordinates by
 * its h8. Mode 0 takes the double-precision fit itself when its float solve is refused, as for
 * coordinates of more than about a hundred units: the two modes then give the same bits.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corr` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (out): 9 float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for another mode; NORLAK_EFAIL, nine
 *   zeros written, when the fit fails (no finite model that is not all zero); NORLAK_EBADPARAM,
 *   nothing written, unless: non-null `corr`, `homography`, `corr->from`, `corr->to`,
 *   `corr->indices`; `corr->numIndices > 3`; `corr->fromStride > 1`; `corr->toStride > 1`.
 */
NRK_API nrkStatus nrkGeomHomographyFitf32_v2(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, uint32_t mode);
/**
 * @brief Robust (RANSAC) homography fit of the listed pairs: repeatable random samples of four
 *   pairs (at most 2000 trials, fewer as the consensus grows, confidence 0.995), inliers within
 *   reprojThreshold in the to coordinates, the largest consensus refitted by the float fit.
 *
 * reprojThreshold is a distance, not squared: a pair is an inlier of a model when
 * nrkGeomHomographyEvaluatef32 with maxsqerr = reprojThreshold^2 accepts it. Each sample's model is
 * the exact four-point homography (a sample with three collinear from or to points is skipped);
 * the same pairs give the same result on every call. The result is 3x3, row-major, with h8 = 1,
 * and maps the from points to the to points as nrkGeomHomographyFitf32 describes; the consensus
 * itself is not returned (nrkGeomHomographyEvaluatef32 on the result lists it).
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corr` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (out): 9 float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a threshold that is not positive
 *   (NaN included); NORLAK_EFAIL, nine zeros written, for fewer than four inliers or a failed
 *   refit; NORLAK_ENORES, nine zeros written, when scratch memory cannot be had; NORLAK_EBADPARAM,
 *   nothing written, unless: non-null `corr`, `homography`, `corr->from`, `corr->to`,
 *   `corr->indices`; `corr->numIndices > 3`.
 */
NRK_API nrkStatus nrkGeomHomographyRobustFitf32(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, float32_t reprojThreshold);
/**
 * @brief Robust (RANSAC) homography fit of the listed pairs as nrkGeomHomographyRobustFitf32, the
 *   consensus refitted by the float fit (mode 0) or the double-precision fit (mode 1) of
 *   nrkGeomHomographyFitf32_v2.
 *
 * reprojThreshold is a distance in the to coordinates, not squared. The result is 3x3, row-major,
 * with h8 = 1, and maps the from points to the to points.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corr` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from and to hold 2 floats at i x fromStride and i x toStride floats
 * - `homography` (out): 9 float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a threshold that is not positive
 *   (NaN included) or a mode other than 0 and 1; NORLAK_EFAIL, nine zeros written, for fewer than
 *   four inliers or a failed refit; NORLAK_ENORES, nine zeros written, when scratch memory cannot
 *   be had; NORLAK_EBADPARAM, nothing written, unless: non-null `corr`, `homography`, `corr->from`,
 *   `corr->to`, `corr->indices`; `corr->numIndices > 3`.
 */
NRK_API nrkStatus nrkGeomHomographyRobustFitf32_v2(const nrkCorrespondences* NRK_RESTRICT corr, float32_t* NRK_RESTRICT homography, float32_t reprojThreshold, uint32_t mode);
/**
 * @brief Inverts the 2x3 affine transform M (row-major) into invAffineMat; a singular matrix gives
 *   zero upper rows.
 *
 * M = [a b c; d e f] maps (x, y) to (a x + b y + c, d x + e y + f); invAffineMat is the 3x3
 * row-major inverse with last row 0 0 1, formed in float through 1 / (a e - b d). Only a
 * determinant of exactly 0 counts as singular (its zeros may be negative zeros).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `M` (in): 6 float32_t
 * - `invAffineMat` (out): 9 float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `M`, `invAffineMat`.
 */
NRK_API nrkStatus nrkInvertAffineTransformf32(const float32_t* NRK_RESTRICT M, float32_t* NRK_RESTRICT invAffineMat);
/**
 * @brief Perspective transform (3x3, row-major, h8 = 1) mapping the four (x, y) points of src1 to
 *   those of src2, solved in double with partial pivoting; degenerate points (three collinear,
 *   coincident) or a non-finite result give nine zeros.
 *
 * src1 and src2 hold x0, y0, .. x3, y3. H maps a point of src1 to (X / W, Y / W), (X, Y, W) = H (x,
 * y, 1), which is the matching point of src2 up to rounding. The perspective warps take the matrix
 * that maps destination pixels to source pixels: for them pass the destination corners as src1.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): 8 float32_t
 * - `src2` (in): 8 float32_t
 * - `transformCoefficient` (out): 9 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `transformCoefficient`.
 */
NRK_API void nrkGetPerspectiveTransformf32(const float32_t* src1, const float32_t* src2, float32_t* transformCoefficient);
/**
 * @brief Three-point absolute pose: from the first three pairs of world points and normalised image
 *   points (corrs->indices is not read), the real roots of the quartic give up to four poses (3x4
 *   each, written one after another to pose) and their number to *numPoses. Coincident or collinear
 *   world or image points give no pose.
 *
 * The from points are 3-D world points, the to points their normalised image coordinates (Xc / Zc,
 * Yc / Zc: undistorted, not pixels). Each pose [R | t] maps the world points into the camera frame;
 * pose must hold 48 floats. Image points spanning a triangle of area below 5e-6 count as collinear,
 * and a pose with a non-finite entry is not reported.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; for i = 0, 1, 2, from holds 3 floats at i x fromStride
 *   floats, to 2 floats at i x toStride; indices is not read
 * - `pose` (out): 48 float32_t; up to four poses of 12
 * - `numPoses` (out): 1 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `corrs`, `corrs->from`, `corrs->to`, `corrs->indices`, `pose`, `numPoses`.
 */
NRK_API void nrkGeom3PointPoseEstimatef32(const nrkCorrespondences* NRK_RESTRICT corrs, float32_t* pose, int32_t* numPoses);
/**
 * @brief Robust Gauss-Newton refinement of a 3x4 pose from the listed 3-D to normalised 2-D
 *   correspondences: from initpose, at most maxIterations steps, stopping after minIterations once
 *   a step improves the error by 5 % or less (stopCriteria is not read) or a step cannot be solved;
 *   the best pose found goes to refinedpose.
 *
 * The poses map the from points (world) into the camera frame, and the error is measured in
 * normalised coordinates against the to points, as nrkGeomPoseEvaluateErrorf32 does. Each step is
 * that of nrkGeomPoseOptimizeGNf32. A step stops the refinement when 1 - error / previous error
 * <= 0.05, a worse error included; maxIterations <= 0 gives initpose and its error.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from holds 3 floats at i x fromStride floats, to 2 floats at i x toStride
 * - `initpose` (in): 12 float32_t
 * - `refinedpose` (out): 12 float32_t
 *
 * @return the error of the best pose (its root mean square reprojection error); -1 for 5 listed
 *   pairs or fewer or when scratch memory cannot be had; -1.0, nothing computed, unless: non-null
 *   `corrs`, `corrs->from`, `corrs->to`, `corrs->indices`, `initpose`, `refinedpose`.
 */
NRK_API float32_t nrkGeomPoseRefineGNf32(const nrkCorrespondences* NRK_RESTRICT corrs, int16_t minIterations, int16_t maxIterations, float32_t stopCriteria, float32_t* initpose, float32_t* refinedpose);
/**
 * @brief One robust Gauss-Newton step from numpts projected points, reprojection errors, inverse
 *   depths and variances (as nrkGeomPoseEvaluateErrorf32 writes them): the increment pose (3x4) is
 *   written to pose; it does not update a pose (nrkGeomPoseOptimizeGNf32 does).
 *
 * The inputs are in normalised coordinates, x values before y values (projected[k],
 * projected[numpts + k]; reprojErr = observed - projected), with 1/z and the squared error e of
 * each point. The 6x6 normal equations in (rotation, translation) weight a point by Tukey's
 * biweight, (1 - e / c^2)^2 with c = 4.6851 x 1.4826 x (1 + 5 / (2 numpts - 6)) x sqrt(median of
 * e); a point with e above c^2 does not count. The solution becomes a rigid increment through the
 * exponential map; applied on the left (increment x pose) it moves the pose towards the
 * observations.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `projected` (in): `numpts * 2` float32_t
 * - `reprojErr` (in): `numpts * 2` float32_t
 * - `invz` (in): `numpts` float32_t
 * - `reprojVariance` (in): `numpts` float32_t
 * - `pose` (out): 12 float32_t
 *
 * @return 0 when the increment was written; 1, nothing written, when the normal equations cannot be
 *   solved (no point, or scratch memory missing, included) or the increment is not finite; -1,
 *   nothing computed, unless: non-null `projected`, `reprojErr`, `invz`, `reprojVariance`, `pose`.
 */
NRK_API int32_t nrkGeomPoseUpdatef32(const float32_t* NRK_RESTRICT projected, const float32_t* NRK_RESTRICT reprojErr, const float32_t* NRK_RESTRICT invz, const float32_t* NRK_RESTRICT reprojVariance, uint32_t numpts, float32_t* NRK_RESTRICT pose);
/**
 * @brief One robust Gauss-Newton step applied to a 3x4 pose in place (pose = increment x pose) from
 *   numpts projected points, reprojection errors, inverse depths and variances.
 *
 * The inputs and the increment are those of nrkGeomPoseUpdatef32; the product treats both as 4x4
 * with last row 0 0 0 1 (R' = dR R, t' = dR t + dt).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `projected` (in): `numpts * 2` float32_t
 * - `reprojErr` (in): `numpts * 2` float32_t
 * - `invz` (in): `numpts` float32_t
 * - `reprojVariance` (in): `numpts` float32_t
 * - `pose` (out): 12 float32_t
 *
 * @return 0 when the pose was updated; 1, pose untouched, when the step cannot be solved or is not
 *   finite; -1, nothing computed, unless: non-null `projected`, `reprojErr`, `invz`,
 *   `reprojVariance`, `pose`.
 */
NRK_API int32_t nrkGeomPoseOptimizeGNf32(const float32_t* NRK_RESTRICT projected, const float32_t* NRK_RESTRICT reprojErr, const float32_t* NRK_RESTRICT invz, const float32_t* NRK_RESTRICT reprojVariance, uint32_t numpts, float32_t* NRK_RESTRICT pose);
/**
 * @brief Projects the listed 3-D points through a 3x4 pose and writes, per pair k of n, the
 *   projected point (projected[k], projected[n + k]), the reprojection error observed - projected
 *   (reprojErr[k], reprojErr[n + k]), the inverse depth and the squared error (reprojVariance).
 *
 * n is numIndices; projected and reprojErr hold 2 n floats, invz and reprojVariance n. The from
 * point P becomes the camera point R P + t = (Xc, Yc, Zc), projected to (Xc / Zc, Yc / Zc) and
 * compared with the to point: all values are in normalised coordinates, invz is 1 / Zc. A point
 * behind the camera is projected as well (invz negative). For the pairs of whole groups of four,
 * 1 / Zc is a reciprocal estimate refined by two Newton steps, for the rest a division (in C and
 * NEON alike).
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from holds 3 floats at i x fromStride floats, to 2 floats at i x toStride
 * - `pose` (in): 12 float32_t
 * - `projected` (out): `corrs->numIndices * 2` float32_t
 * - `reprojErr` (out): `corrs->numIndices * 2` float32_t
 * - `invz` (out): `corrs->numIndices` float32_t
 * - `reprojVariance` (out): `corrs->numIndices` float32_t
 *
 * @return the root mean square reprojection error, sqrt(sum of squared errors / n) (0 for no listed
 *   pair); -1.0, nothing computed, unless: non-null `corrs`, `pose`, `projected`, `reprojErr`,
 *   `invz`, `reprojVariance`, `corrs->from`, `corrs->to`, `corrs->indices`.
 */
NRK_API float32_t nrkGeomPoseEvaluateErrorf32(const nrkCorrespondences* NRK_RESTRICT corrs, const float32_t* NRK_RESTRICT pose, float32_t* NRK_RESTRICT projected, float32_t* NRK_RESTRICT reprojErr, float32_t* NRK_RESTRICT invz, float32_t* NRK_RESTRICT reprojVariance);
/**
 * @brief Inlier test of a 3x4 pose: lists the indices of the pairs whose squared reprojection error
 *   is below maxSquErr in inliers and their number in *numInliers.
 *
 * The error is that of nrkGeomPoseEvaluateErrorf32, in normalised coordinates: maxSquErr is a
 * squared distance there (a pixel threshold t becomes about (t / f)^2 for a focal length f in
 * pixels). A NaN error is an outlier. inliers receives pair indices (values of corrs->indices) in
 * list order and must hold numIndices entries.
 *
 * Pairs are read from corrs through its index list (corrs->indices, numIndices entries; strides
 * count floats).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `corrs` (in): 1 nrkCorrespondences; indices holds numIndices entries; for each listed index i,
 *   from holds 3 floats at i x fromStride floats, to 2 floats at i x toStride
 * - `pose` (in): 12 float32_t
 * - `inliers` (out): `corrs->numIndices` uint16_t
 * - `numInliers` (out): 1 uint32_t
 *
 * @return 0 when every listed pair is an inlier, -1 otherwise; -1, nothing computed, unless:
 *   non-null `corrs`, `corrs->from`, `corrs->to`, `corrs->indices`, `inliers`, `numInliers`,
 *   `pose`.
 */
NRK_API int32_t nrkGeomPoseEvaluatef32(const nrkCorrespondences* NRK_RESTRICT corrs, const float32_t* pose, float32_t maxSquErr, uint16_t* NRK_RESTRICT inliers, uint32_t* numInliers);
/**
 * @brief Point-to-plane ICP residuals of numPoints reference points against a 16-bit depth image in
 *   millimetres: each point (6 floats: point, normal) is moved by refPose (3x4) and projected
 *   through camera (fx, fy, cx, cy, 1/fx, 1/fy) to the nearest pixel; the squared distance to the
 *   measured point, the error along the moved normal and a 6-element Jacobian row are written per
 *   point, error and Jacobian 0 when the squared distance is not below sqDistThreshold. A point
 *   behind the camera, projecting outside the image or onto a depth of 0 gets sqDists =
 *   sqDistThreshold + 1, its error and Jacobian left as they are.
 *
 * Lengths are metres (a depth sample is millimetres, scaled by 0.001): the points, the translation
 * of refPose and errors are metres, sqDists and sqDistThreshold square metres. With P = R p + t
 * the moved point, N = R n the moved normal, (u, v) the pixel nearest to (fx Px / Pz + cx, fy Py /
 * Pz + cy) and d its depth, the measured point is L = ((u - cx) d / fx, (v - cy) d / fy, d) (1/fx
 * and 1/fy taken from camera); sqDists = |L - P|^2, errors = (L - P) . N, and the Jacobian row is
 * (N, P x N).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `depthData` (in): `depthHeight` rows x `depthWidth * 2` bytes, stride `depthStride` rounded
 *   down to a multiple of 2 bytes
 * - `refPointsNormals` (in): `numPoints * 6` float32_t
 * - `refPose` (in): 12 float32_t
 * - `camera` (in): 6 float32_t
 * - `sqDists` (out): `numPoints` float32_t
 * - `errors` (out): `numPoints` float32_t
 * - `jacobian` (out): `numPoints * 6` float32_t
 *
 * A zero stride stands for `depthStride` = `depthWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `depthData`,
 *   `refPointsNormals`, `refPose`, `camera`, `sqDists`, `errors`, `jacobian`; `depthWidth > 0`;
 *   `depthHeight > 0`; `numPoints > 0`; `depthStride == 0 || depthStride >= depthWidth * 2`.
 */
NRK_API nrkStatus nrkICPJacobianErrorSE3f32(const uint16_t* NRK_RESTRICT depthData, uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride, const float32_t* NRK_RESTRICT refPointsNormals, uint32_t numPoints, const float32_t* NRK_RESTRICT refPose, const float32_t* NRK_RESTRICT camera, float32_t sqDistThreshold, float32_t* NRK_RESTRICT sqDists, float32_t* NRK_RESTRICT errors, float32_t* NRK_RESTRICT jacobian);
/**
 * @brief Undistorts one device point (u, v) to normalised camera coordinates (x, y) with the
 *   pinhole model with radial (k1, k2) and tangential (p1, p2) distortion, inverted by two
 *   fixed-point iteration steps (strong distortion is not undone exactly).
 *
 * cameraCalibration is [1/fx, 1/fy, cx, cy, k1, k2, p1, p2]. Starting from (x0, y0) = ((u - cx) /
 * fx, (v - cy) / fy), each of the two steps sets (x, y) = ((x0, y0) - tangential(x, y)) /
 * radial(x, y), with the terms of the model of nrkGeomDistortPoint2x1f32; there is no convergence
 * test.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyDevice` (in): 2 float32_t
 * - `xyCamera` (out): 2 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cameraCalibration`, `xyDevice`, `xyCamera`.
 */
NRK_API void nrkGeomUndistortPoint2x1f32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyDevice, float32_t* NRK_RESTRICT xyCamera);
/**
 * @brief Undistorts xySize device points as nrkGeomUndistortPoint2x1f32 does; points lie srcStride
 *   and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one point).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyDevice` (in): `xySize` rows x 8 bytes, stride `srcStride` rounded down to a multiple of 4
 *   bytes
 * - `xyCamera` (out): `xySize` rows x 8 bytes, stride `dstStride` rounded down to a multiple of 4
 *   bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cameraCalibration`, `xyDevice`, `xyCamera`.
 */
NRK_API void nrkGeomUndistortPoint2xNf32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyDevice, uint32_t srcStride, uint32_t xySize, float32_t* NRK_RESTRICT xyCamera, uint32_t dstStride);
/**
 * @brief Distorts one normalised camera point (x, y) to device coordinates (u, v) with the pinhole
 *   model with radial (k1, k2) and tangential (p1, p2) distortion.
 *
 * cameraCalibration is [fx, fy, cx, cy, k1, k2, p1, p2]. With r^2 = x^2 + y^2 and the radial factor
 * 1 + k1 r^2 + k2 r^4: xd = x (radial) + 2 p1 x y + p2 (r^2 + 2 x^2), yd = y (radial) + p1 (r^2 + 2
 * y^2) + 2 p2 x y, u = fx xd + cx and v = fy yd + cy.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyCamera` (in): 2 float32_t
 * - `xyDevice` (out): 2 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cameraCalibration`, `xyDevice`, `xyCamera`.
 */
NRK_API void nrkGeomDistortPoint2x1f32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice);
/**
 * @brief Distorts xySize normalised points as nrkGeomDistortPoint2x1f32 does; points lie srcStride
 *   and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one point).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyCamera` (in): `xySize` rows x 8 bytes, stride `srcStride` rounded down to a multiple of 4
 *   bytes
 * - `xyDevice` (out): `xySize` rows x 8 bytes, stride `dstStride` rounded down to a multiple of 4
 *   bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cameraCalibration`, `xyDevice`, `xyCamera`.
 */
NRK_API void nrkGeomDistortPoint2xNf32(const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyCamera, uint32_t srcStride, uint32_t xySize, float32_t* NRK_RESTRICT xyDevice, uint32_t dstStride);
/**
 * @brief Projects one 3-D point xyz through a 3x4 pose to normalised coordinates (xyCamera) and,
 *   with distortion, to device coordinates (xyDevice); cameraCalibration is [fx, fy, cx, cy, k1,
 *   k2, p1, p2].
 *
 * pose [R | t] moves xyz to (Xc, Yc, Zc) = R xyz + t; xyCamera = (Xc / Zc, Yc / Zc) and xyDevice is
 * that point through nrkGeomDistortPoint2x1f32. A point behind the camera is projected as well.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pose` (in): 12 float32_t
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyz` (in): 3 float32_t
 * - `xyCamera` (out): 2 float32_t
 * - `xyDevice` (out): 2 float32_t
 *
 * @return 1 when the point lies in front of the camera (z > 0); 0 behind it (outputs written) and
 *   at z = 0 (nothing written); 0, nothing computed, unless: non-null `pose`, `cameraCalibration`,
 *   `xyz`, `xyCamera`, `xyDevice`.
 */
NRK_API int32_t nrkGeomProjectPoint3x1f32(const float32_t* NRK_RESTRICT pose, const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyz, float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice);
/**
 * @brief Projects xyzSize 3-D points through a 3x4 pose as nrkGeomProjectPoint3x1f32 does; points
 *   lie srcStride and dstStride bytes apart (rounded down to whole floats; a zero stride reuses one
 *   point); inFront receives one flag per point, 1 for z > 0 and 0 otherwise (0 and no output for a
 *   point at z = 0).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pose` (in): 12 float32_t
 * - `cameraCalibration` (in): 8 float32_t
 * - `xyz` (in): `xyzSize` rows x 12 bytes, stride `srcStride` rounded down to a multiple of 4 bytes
 * - `xyCamera` (out): `xyzSize` rows x 8 bytes, stride `dstStride` rounded down to a multiple of 4
 *   bytes
 * - `xyDevice` (out): `xyzSize` rows x 8 bytes, stride `dstStride` rounded down to a multiple of 4
 *   bytes
 * - `inFront` (out): `xyzSize` uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `pose`, `cameraCalibration`, `xyz`, `xyDevice`, `xyCamera`, `inFront`.
 */
NRK_API void nrkGeomProjectPoint3xNf32(const float32_t* NRK_RESTRICT pose, const float32_t* NRK_RESTRICT cameraCalibration, const float32_t* NRK_RESTRICT xyz, uint32_t srcStride, uint32_t xyzSize, float32_t* NRK_RESTRICT xyCamera, float32_t* NRK_RESTRICT xyDevice, uint32_t dstStride, uint32_t* inFront);
/**
 * @brief Fuses a float depth image into numBlocks 8x8x8 voxel blocks of a truncated signed-distance
 *   volume: each voxel of configs[k] (origin p0, steps dX, dY, dZ, ramp) is projected through
 *   cameraCalibration (fx, fy, cx, cy; pixel truncated); where the image holds a non-zero depth and
 *   the distance d = (depth - Z) x a ray factor / ramp is above -1, its int16 pair (sdf, weight)
 *   becomes sdf = ((sdf x weight + trunc(min(d, 1) x 32766)) x floor(65536 / (weight + 1))) >> 16
 *   and weight + 1 while below maxWeight. Other voxels are left as they are.
 *
 * Voxel (x, y, z) of a block lies at p0 + x dX + y dY + z dZ in the camera frame, in the unit of
 * the depth values (no pose is applied). Its 1/Z is interpolated linearly between the values at
 * voxel offsets 0, 4 and 8 along each axis, and its pixel is (fx X / Z + cx, fy Y / Z + cy)
 * truncated toward zero. The ray factor is 1.002838 + 0.4494898 (x^2 + y^2) for x = X / Z, y = Y /
 * Z, a fit of sqrt(1 + x^2 + y^2), so d is the distance along the ray in units of ramp, positive
 * for a voxel in front of the measured surface; sdf 32766 stands for one ramp or more. A stored
 * weight outside 0 .. 127 is first clamped to that range.
 *
 * Block configs[k] starts configs[k].volumeIndex x volumeStride (rounded down to even) bytes into
 * volumes; voxel (x, y, z) is the pair at element 2 (x + 9 y + 81 z) of its block.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `configs` (in): `numBlocks` nrkDepthFusionBlockConfig
 * - `volumes` (out): not tabulated: 2552-byte blocks volumeStride (rounded down to even) apart, up
 *   to the largest configs[k].volumeIndex: the indices are configs' own
 * - `depthData` (in): `depthHeight` rows x `depthWidth * 4` bytes, stride `depthStride`
 * - `cameraCalibration` (in): 4 float32_t
 *
 * A zero stride stands for `volumeStride` = 2552, `depthStride` = `depthWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `configs`, `volumes`,
 *   `depthData`, `cameraCalibration`; `depthWidth > 0`; `depthHeight > 0`;
 *   `volumeStride == 0 || volumeStride >= 2552`; `depthStride == 0 || depthStride >= depthWidth *
 *   4`; `maxWeight <= 127`; `depthStride % 4 == 0`.
 */
NRK_API nrkStatus nrkDepthFusion8x8x8xNs16(const nrkDepthFusionBlockConfig* NRK_RESTRICT configs, int16_t* NRK_RESTRICT volumes, uint32_t numBlocks, uint32_t volumeStride, const float32_t* NRK_RESTRICT depthData, uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride, const float32_t* NRK_RESTRICT cameraCalibration, int16_t maxWeight);
/**
 * @brief Undistorts a float disparity image, d' = d + pixelDistortion x exp(imageDistortion[0] - d
 *   x imageDistortion[1]) (a fast exponential), and, when convertDepth is non-zero, converts it to
 *   depth 1 / (depthParam[0] x d' + depthParam[1]); a pixel whose mask byte is 0 gives 0.
 *
 * pixelDistortion is a plane of per-pixel coefficients. The exponential is a bit-pattern
 * approximation, within about -4 % .. +2 % of e^a, capped at the largest finite float.
 *
 * The NEON implementation takes the depth of a row's four-pixel group with four non-zero mask bytes
 * from a reciprocal estimate: it may differ from the C result in the last bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `mask` (in): `srcHeight` rows x `srcWidth` bytes, stride `maskStride`
 * - `pixelDistortion` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `pixelDistortionStride`
 * - `imageDistortion` (in): 2 float32_t
 * - `depthParam` (in): 2 float32_t
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except when `convertDepth != 0`, in:
 * - `dst`: NEON reciprocal steps differ in the last bits; elements at most 1 ulp apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `maskStride` = `srcWidth`,
 * `pixelDistortionStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `mask`,
 *   `pixelDistortion`, `imageDistortion`, `depthParam`, `dst`; `srcWidth > 0`; `srcHeight > 0`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `dstStride == 0 || dstStride >= srcWidth * 4`;
 *   `pixelDistortionStride == 0 || pixelDistortionStride >= srcWidth * 4`;
 *   `maskStride == 0 || maskStride >= srcWidth`; `srcStride % 4 == 0`;
 *   `pixelDistortionStride % 4 == 0`; `dstStride % 4 == 0`.
 */
NRK_API nrkStatus nrkUndistortDisparityConvertDepthf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride, const float32_t* NRK_RESTRICT pixelDistortion, uint32_t pixelDistortionStride, uint32_t convertDepth, const float32_t* NRK_RESTRICT imageDistortion, const float32_t* NRK_RESTRICT depthParam, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Registers a float depth image into the colour camera: each pixel is back-projected with
 *   Kdinv, moved by Rd2c, Td2c and projected with Kc; dst holds the nearest depth that lands on
 *   each target pixel and -10000 where no point lands.
 *
 * Pixel (x, y) (column, row) with a depth z > 0 becomes P = Rd2c z Kdinv (x, y, 1) + Td2c in the
 * colour camera frame (matrices row-major, Td2c in the unit of the depth values); with (U, V, S) =
 * Kc P it lands on pixel (U / S, V / S) truncated toward zero, when Pz > 0 and that pixel lies in
 * dst, which has the source's size. The value kept is Pz, the depth in the colour camera: the
 * smallest of the points that land on a pixel, the first in raster order among equals.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `Kdinv` (in): 9 float32_t
 * - `Kc` (in): 9 float32_t
 * - `Rd2c` (in): 9 float32_t
 * - `Td2c` (in): 3 float32_t
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `Kdinv`, `Kc`, `Rd2c`, `Td2c`,
 *   `dst`; `srcWidth > 0`; `srcHeight > 0`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`; `srcStride % 4 == 0`; `dstStride % 4 == 0`.
 */
NRK_API nrkStatus nrkRegisterDepthImagef32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT Kdinv, const float32_t* NRK_RESTRICT Kc, const float32_t* NRK_RESTRICT Rd2c, const float32_t* NRK_RESTRICT Td2c, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Back-projects a float depth image with the inverse intrinsics Kdinv into a point cloud:
 *   three floats (X, Y, Z) = depth x Kdinv (x, y, 1) per pixel (x, y) (column, row; Kdinv
 *   row-major); a depth that is not positive (or NaN) gives (-10000, -10000, -10000).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `Kdinv` (in): 9 float32_t
 * - `dst` (out): `srcHeight` rows x `srcWidth * 12` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 12` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `Kdinv`,
 *   `dst`; `srcWidth > 0`; `srcHeight > 0`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 12`; `srcStride % 4 == 0`; `dstStride % 4 == 0`.
 */
NRK_API nrkStatus nrkConvertDepthImageToPointCloudf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT Kdinv, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Least-squares solution x of A x = b for a numRows x numCols matrix A (row-major) through
 *   the singular value decomposition, singular values at or below 1.2e-6 times their sum dropped.
 *   When scratch memory cannot be had x is not written.
 *
 * Note the order of the sizes: numCols comes first. x = V diag(1 / w_i) U^T b over the singular
 * values kept (accumulated in double), the least-squares solution of least norm. The decomposition
 * is nrkSVDf32 of the selected implementation, so C and NEON results differ by rounding: on
 * well-conditioned systems by about 1e-6 of the largest element of x, more as the condition number
 * grows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): `numRows < 0 || numCols < 0 ? 0 : numRows * numCols` float32_t
 * - `b` (in): `numRows < 0 ? 0 : numRows` float32_t
 * - `x` (out): `numCols < 0 ? 0 : numCols` float32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `x`: summation orders differ; each solves `A` x = `b` (as passed) with a residual within 1e-3 x
 *   the system's scale (|A| |x| + |b|, max norms; least squares: of the normal equations), or
 *   NEON's within 16 times C's.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `b`, `x`; non-zero `numRows`, `numCols`; `numRows >= numCols`; `numCols > 0`.
 */
NRK_API void nrkSolvef32(const float32_t* NRK_RESTRICT A, int32_t numCols, int32_t numRows, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT x);
/**
 * @brief Singular value decomposition A = U diag(w) Vt of an m x n float matrix (row-major) by
 *   one-sided Jacobi rotations. tmpU and tmpV are scratch buffers.
 *
 * w receives k = min(m, n) singular values (not negative), U is m x k and Vt is k x n, both
 * row-major, with A = U diag(w) Vt to rounding. Sweeps of rotations run until every pair of
 * columns is orthogonal to about 1.2e-6 relative, at most min(max(m, n), 30) sweeps; the vectors
 * of zero singular values are completed to an orthonormal set.
 *
 * The C implementation returns the singular values in decreasing order (equal ones in column
 * order), the NEON one unsorted, in the order the rotations leave the columns of A (of its rows
 * when m < n), the vectors matching; the two also sum in different orders, so the values agree to
 * rounding once sorted.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): `m * n` float32_t
 * - `w` (out): `min(m, n)` float32_t
 * - `U` (out): `m * min(m, n)` float32_t
 * - `Vt` (out): `min(m, n) * n` float32_t
 * - `tmpU` (out): `m * n` float32_t
 * - `tmpV` (out): `min(m, n) * min(m, n)` float32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `w`: summation orders and the order of the values differ; elements within 1e-3 x the larger
 *   magnitude; compared as sorted values (the order may differ).
 * - `U`, `Vt`, `tmpU`, `tmpV`: singular vectors in the iteration's order and sign; no bound.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `w`, `U`, `Vt`, `tmpU`, `tmpV`; `m > 0`; `n > 0`.
 */
NRK_API void nrkSVDf32(const float32_t* NRK_RESTRICT A, uint32_t m, uint32_t n, float32_t* NRK_RESTRICT w, float32_t* NRK_RESTRICT U, float32_t* NRK_RESTRICT Vt, float32_t* tmpU, float32_t* tmpV);
/**
 * @brief Solves A x = b for a symmetric positive-definite N x N matrix by Cholesky factorisation A
 *   = R^T R, read from the diagonal and the strict upper triangle (R above its diagonal replaces
 *   the strict upper triangle, the pivots R_kk^2 the diagonal; the lower triangle is not touched).
 *   diag receives the reciprocals 1 / R_kk. A system whose largest diagonal entry exceeds about 1e8
 *   times the smallest is refused like a bad pivot.
 *
 * A refused system may leave A and diag partly written. NEON sums the back substitution in
 * another order from N = 5 on, so C and NEON agree to rounding (x within a few units in the last
 * place on well-conditioned systems).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (out): `N * N` float32_t
 * - `b` (in): `N` float32_t
 * - `diag` (out): `N` float32_t
 * - `x` (out): `N` float32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `x`: summation orders differ; each solves `A` x = `b` (as passed) with a residual within 1e-3 x
 *   the system's scale (|A| |x| + |b|, max norms; least squares: of the normal equations), or
 *   NEON's within 16 times C's.
 *
 * @return 1 when solved (N = 0: nothing written); 0, x unwritten, for a zero, negative or NaN
 *   pivot; -1, nothing computed, unless: non-null `A`, `b`, `diag`, `x`.
 */
NRK_API int32_t nrkSolveCholeskyf32(float32_t* NRK_RESTRICT A, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT diag, uint32_t N, float32_t* NRK_RESTRICT x);
/**
 * @brief Solves A x = b for a symmetric N x N matrix by the factorisation A = L D L^T, read from
 *   the diagonal and the strict lower triangle (the factor replaces them; the upper triangle is not
 *   touched); diag is work space and ends as D^-1 L^-1 b.
 *
 * There is no pivoting: an indefinite matrix is solved as long as no pivot of D is 0. On success
 * the diagonal holds D and the strict lower triangle the unit-diagonal L; a refused system may
 * leave A and diag partly written. The factorisation's sums go through nrkDotProductf32 of the
 * selected implementation and NEON sums the forward substitution in lanes, so the C and NEON
 * factors and x agree to rounding (a few units in the last place on well-conditioned systems).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (out): `N * N` float32_t
 * - `b` (in): `N` float32_t
 * - `diag` (out): `N` float32_t
 * - `x` (out): `N` float32_t
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `A`, `diag`: the factorisation sums in another order (through the dispatched dot product); no
 *   bound.
 * - `x`: summation orders differ; each solves `A` x = `b` (as passed) with a residual within 1e-3 x
 *   the system's scale (|A| |x| + |b|, max norms; least squares: of the normal equations), or
 *   NEON's within 16 times C's.
 *
 * @return 1 when solved (N = 0: nothing written); 0, x unwritten, for a zero or NaN pivot; 0,
 *   nothing computed, unless: non-null `A`, `b`, `diag`, `x`.
 */
NRK_API int32_t nrkSolveLDLf32(float32_t* NRK_RESTRICT A, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT diag, uint32_t N, float32_t* NRK_RESTRICT x);
/**
 * @brief Solves A x = b for an N x N matrix (N at most 256) by LU factorisation with partial
 *   pivoting; A is overwritten, pivot receives the row order, b is restored before success.
 *
 * pivot[k] is the row exchanged with row k at step k (k itself when none was). A ends as the
 * factors of the exchanged rows: L with the pivots on the diagonal and below it, U with a unit
 * diagonal above it. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (out): `N * N` float32_t
 * - `b` (out): `N` float32_t
 * - `pivot` (out): `N` uint8_t
 * - `x` (out): `N` float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EFAIL, b and x untouched, for a zero or NaN pivot;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `A`, `b`, `pivot`, `x`; `N > 0`;
 *   `N <= 256`.
 */
NRK_API nrkStatus nrkSolveLUf32(float32_t* NRK_RESTRICT A, float32_t* NRK_RESTRICT b, uint32_t N, uint8_t* NRK_RESTRICT pivot, float32_t* NRK_RESTRICT x);
/**
 * @brief Bounding rectangle of numPoints (x, y) uint32 points: top-left corner and inclusive width
 *   and height (maxX - minX + 1, saturating at 2^32 - 1); no point gives an all-zero rectangle.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `xy` (in): `numPoints * 2` uint32_t
 * - `rectTopLeftX` (out): 1 uint32_t
 * - `rectTopLeftY` (out): 1 uint32_t
 * - `rectWidth` (out): 1 uint32_t
 * - `rectHeight` (out): 1 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `xy`, `rectTopLeftX`, `rectTopLeftY`, `rectWidth`, `rectHeight`.
 */
NRK_API void nrkBoundingRectangle(const uint32_t* NRK_RESTRICT xy, uint32_t numPoints, uint32_t* rectTopLeftX, uint32_t* rectTopLeftY, uint32_t* rectWidth, uint32_t* rectHeight);

/** @} */

/**
 * @defgroup segmentation Segmentation, contours and background models
 *
 * Of several versions, call the newest (none returns nrkStatus):
 * - nrkMseru8_v2 writes uint16 points, adds bounding boxes and a result (1 complete, 0 refused or
 *   cut).
 * - nrkMserExtu8_v2 does the same for the extended outputs (int8 polarity); nrkMserExtu8_v3 stores
 *   the points of nested regions once, in a shared path.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkMserInit() | Creates a handle for 4-connected fixed-point MSER detection on images of up to width x height; *mserHandle receives it (free it with nrkMserRelease) | nrkMserInit() |
 * | nrkMserNN8Init() | Creates a handle for 8-connected fixed-point MSER detection on images of up to width x height; *mserHandle receives it (free it with nrkMserRelease) | nrkMserNN8Init() |
 * | nrkMserRelease() | Frees an MSER handle | nrkMserRelease() |
 * | nrkMseru8() (_v2) | Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at least), dark and bright: up to maxContours regions; their number goes to *numContours, their bounding boxes to recArray (4 uint16 values each), the point count of each to numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray | nrkMseru8_v2() |
 * | nrkMserExtu8() (_v2, _v3) | Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at least), dark and bright with shared paths: regions nested in one another share their points in pathArray, each region starting at staPointsInPath; also bounding boxes, point counts, variation, polarity, node id and node counter per region | nrkMserExtu8_v3() |
 * | nrkMserNN8u8() | Maximally stable extremal regions of an 8-bit image (8-connected handle) of at most the handle's size (4 x 4 at least), dark and bright: up to maxContours regions; their number goes to *numContours, their bounding boxes to recArray (4 uint16 values each), the point count of each to numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray | nrkMserNN8u8() |
 * | nrkMserExtNN8u8() | Maximally stable extremal regions of an 8-bit image (8-connected handle) of at most the handle's size (4 x 4 at least), dark and bright: up to maxContours regions; their number goes to *numContours, their bounding boxes to recArray (4 uint16 values each), the point count of each to numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray | nrkMserExtNN8u8() |
 * | nrkFindContoursAllocate() | Creates a contour handle for images whose rows are srcStride bytes apart (free it with nrkFindContoursDelete) | nrkFindContoursAllocate() |
 * | nrkFindContoursDelete() | Frees a contour handle | nrkFindContoursDelete() |
 * | nrkFindContoursExternalu8() | Outer contours only | nrkFindContoursExternalu8() |
 * | nrkFindContoursListu8() | All contours without hierarchy | nrkFindContoursListu8() |
 * | nrkFindContoursCcompu8() | All contours in a two-level hierarchy (outer borders, and holes as their children; at most 126 contours) | nrkFindContoursCcompu8() |
 * | nrkFindContoursTreeu8() | All contours with their full nesting (at most 126 contours) | nrkFindContoursTreeu8() |
 * | nrkDrawContouru8() | Draws the contours of a traced set (as the contour finders list them) into a one-channel 8-bit image: one-pixel outlines in color when thickness is non-zero, else the even-odd fill of each contour with its descendants; holes (the contours holeFlag marks, none when it is NULL) are first filled in hole_color, in both cases | nrkDrawContouru8() |
 * | nrkDrawContourInterleavedu8() | Draws the contours of a traced set (as the contour finders list them) into an interleaved RGB888 image: one-pixel outlines in (colorR, colorG, colorB) when thickness is non-zero, else the even-odd fill of each contour with its descendants; holes (the contours holeFlag marks, none when it is NULL) are first filled in the hole colour, in both cases | nrkDrawContourInterleavedu8() |
 * | nrkDrawContourPlanaru8() | Draws the contours of a traced set (as the contour finders list them) into a planar RGB image (planes R, G, B of srcHeight rows each, one after another): one-pixel outlines in (colorR, colorG, colorB) when thickness is non-zero, else the even-odd fill of each contour with its descendants; holes (the contours holeFlag marks, none when it is NULL) are first filled in the hole colour, in both cases | nrkDrawContourPlanaru8() |
 * | nrkSegmentFGMasku8() | Cleans a binary foreground mask in place: traces its outer borders, clears the image and redraws, filled with 255, the outer contours of at least perimScale points with all they enclose (holes included) | nrkSegmentFGMasku8() |
 * | nrkFillConvexPolyu8() | Fills the convex polygon of nPts (x, y) uint32 vertices with color (nChannel bytes) in an image of nChannel-byte pixels; outline and spans are clipped to the image; fewer than 3 vertices draw the outline only | nrkFillConvexPolyu8() |
 * | nrkPointPolygonTest() | Tests the point (px, py) against the polygon of nPts / 2 (x, y) vertices (nPts counts values; an odd nPts leaves out the closing edge): *resultFlag is 1 inside, -1 outside, 0 on an edge; *distance, when distance is not NULL, the distance to the nearest edge, positive inside and negative outside | nrkPointPolygonTest() |
 * | nrkFindConvexHull() | Convex hull of a simple polygon of nPtsContour / 2 (x, y) uint32 points (nPtsContour counts values) by Melkman's deque: the hull vertices go to convexHull, its first vertex repeated at the end, and their number of values to *nPtsHull; tmpBuff (2 x nPtsContour values) is the work area | nrkFindConvexHull() |
 * | nrkFloodfillSimpleu8() | Scan-line flood fill from the seed (xBegin, yBegin) over the pixels of src equal to the seed's, 4- or 8-connected (connectivity 8, else 4): dst is cleared (srcHeight rows of dstStride bytes) and the region set to newVal; cc, when not NULL, receives the area, value and bounding rectangle of the region. newVal 0 and a seed outside the image are refused (logged, nothing written) | nrkFloodfillSimpleu8() |
 * | nrkFloodfillMergedu8() | Flood fill into a copy of the source: dst takes src (srcWidth bytes a row), then, from the seed (xBegin, yBegin), the seed's run of pixels equal to it and every pixel 4- or 8-connected (connectivity 8, else 4) to them that is 0 in dst and equal to the seed in src becomes newVal: a zero seed fills its zero region up to the non-zero pixels, another seed only its own run. cc, when not NULL, receives the area, value and bounding rectangle of the region | nrkFloodfillMergedu8() |
 * | nrkImageSegmentationRegionGrow() | Unseeded split-and-merge segmentation of an 8-bit image of 1 or 3 interleaved channels: similar 4-neighbours are linked and the linked components labelled, then merge passes join small or close regions to a neighbouring one until a pass removes fewer than 5 % of the regions | nrkImageSegmentationRegionGrow() |
 * | nrkImageSegmentationSeedRegionGrows16() | Seeded region growing on a 16-bit image of 1 or 3 interleaved channels: around each of numSeed seeds ((x, y) pairs in pointVector) every unlabelled pixel of its 3 x 3 neighbourhood starts a region (labels from 1, seed by seed, the 3 x 3 positions row by row; the pixel itself joins whatever its value) that grows through 4-neighbours similar to the seed pixel (mode non-zero) or to the pixel they are reached from (mode 0): \|a - b\| < threshGrow, for 3 channels the sum of the squared differences < threshGrow | nrkImageSegmentationSeedRegionGrows16() |
 * | nrkCreateBGCodeBookModel() | Creates a code-book background model for srcWidth x srcHeight three-channel 8-bit video: stores the model in *cbmodel (bounds cbBound 10, minMod 3, maxMod 10 per channel) and returns the map of per-pixel code-word lists, all empty | nrkCreateBGCodeBookModel() |
 * | nrkReleaseBGCodeBookModel() | Frees a code-book model, its map and every code word; *cbmodel becomes NULL | nrkReleaseBGCodeBookModel() |
 * | nrkConfigBGCodeBookModel() | Sets the bounds of a code-book model: each given triple (cbBound, minMod, maxMod, one value per channel) is copied; a NULL pointer keeps that triple | nrkConfigBGCodeBookModel() |
 * | nrkBGCodeBookUpdateu8() | Learns one RGB888 frame into the code-book model: the model time advances by one and every pixel whose fgMask byte is 0 (all pixels without a mask) updates the first word whose learning box holds it, or starts a new word. *updateTime, when given, receives the model time | nrkBGCodeBookUpdateu8() |
 * | nrkBGCodeBookDiffu8() | Foreground mask of an RGB888 frame against the code-book model: fgMask is 255 where no word's box (min - minMod .. max + maxMod) holds the pixel in every channel, 0 elsewhere; *numFgMask, when given, counts the 255s | nrkBGCodeBookDiffu8() |
 * | nrkBGCodeBookClearStaleu8() | Drops, at pixels whose fgMask byte is 0, the code words that went without an update longer than staleThresh; the others restart | nrkBGCodeBookClearStaleu8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Creates a handle for 4-connected fixed-point MSER detection on images of up to width x
 *   height; *mserHandle receives it (free it with nrkMserRelease). The parameters choose the
 *   regions the detectors report.
 *
 * A dark region R(g) is a 4-connected set of pixels of grey <= g whose neighbours outside it
 * are all > g; a bright one has greys >= g and neighbours < g. |R| is its size in pixels.
 * - delta (grey levels): the step of the stability measure, the variation
 *   v(g) = (|R(g)| - |R(g')|) / |R(g')|, g' being the region's last level at or below g - delta
 *   (bright: at or above g + delta), or its first level when it appeared later (one level further
 *   back when it came to g from beyond g - delta in one step). Useful: 1 to about 10, 2 to 5
 *   usual.
 * - minArea, maxArea (pixels): only regions with minArea < |R| < maxArea are reported. For an
 *   image smaller than the handle the detectors scale maxArea by the ratio of the areas,
 *   (srcWidth x srcHeight) / (width x height), truncated; minArea stays.
 * - maxVariation (a fraction: 0.25 is 25 % growth over delta levels): R(g) is reported where v
 *   has a local minimum below maxVariation (v fell into level g and rises, or the region skips a
 *   level, after it). Useful: about 0.1 to 1.
 * - minDiversity (a fraction): R is reported only when (|R| - |P|) / |R| > minDiversity, P being
 *   the last region reported from the same growing component (|P| = 0 before the first), so that
 *   a region must add that fraction of its size to the nested region reported before it. Useful:
 *   0 to about 0.5, 0.2 usual; a negative value keeps every nested region, 1 or more reports
 *   nothing at all.
 *
 * The check admits every delta from 1 to 255, every maxVariation above 0 and every minDiversity
 * below 256 (negative ones too): values outside the useful ranges are accepted and only change
 * which regions are found.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): 1 void*; receives the handle
 *
 * @return 1; 0 (logged, *mserHandle untouched) when memory cannot be had or unless:
 *   `51 <= width <= 8160`; `6 <= height <= 65535`; `1 <= delta <= 255`; `minArea + 1 < maxArea`;
 *   `minArea < (width - 2) * (height - 2)`; `maxVariation > 0`; `minDiversity < 256`; 0, nothing
 *   computed, unless: non-null `mserHandle`.
 */
NRK_API int32_t nrkMserInit(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle);
/**
 * @brief Creates a handle for 8-connected fixed-point MSER detection on images of up to width x
 *   height; *mserHandle receives it (free it with nrkMserRelease). The parameters choose the
 *   regions the detectors report.
 *
 * A dark region R(g) is an 8-connected set of pixels of grey <= g whose neighbours outside it
 * are all > g; a bright one has greys >= g and neighbours < g. |R| is its size in pixels.
 * - delta (grey levels): the step of the stability measure, the variation
 *   v(g) = (|R(g)| - |R(g')|) / |R(g')|, g' being the region's last level at or below g - delta
 *   (bright: at or above g + delta), or its first level when it appeared later (one level further
 *   back when it came to g from beyond g - delta in one step). Useful: 1 to about 10, 2 to 5
 *   usual.
 * - minArea, maxArea (pixels): only regions with minArea < |R| < maxArea are reported. For an
 *   image smaller than the handle the detectors scale maxArea by the ratio of the areas,
 *   (srcWidth x srcHeight) / (width x height), truncated; minArea stays.
 * - maxVariation (a fraction: 0.25 is 25 % growth over delta levels): R(g) is reported where v
 *   has a local minimum below maxVariation (v fell into level g and rises, or the region skips a
 *   level, after it). Useful: about 0.1 to 1.
 * - minDiversity (a fraction): R is reported only when (|R| - |P|) / |R| > minDiversity, P being
 *   the last region reported from the same growing component (|P| = 0 before the first), so that
 *   a region must add that fraction of its size to the nested region reported before it. Useful:
 *   0 to about 0.5, 0.2 usual; a negative value keeps every nested region, 1 or more reports
 *   nothing at all.
 *
 * The check admits every delta from 1 to 255, every maxVariation above 0 and every minDiversity
 * below 256 (negative ones too): values outside the useful ranges are accepted and only change
 * which regions are found.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): 1 void*; receives the handle
 *
 * @return 1; 0 (logged, *mserHandle untouched) when memory cannot be had or unless:
 *   `51 <= width <= 8160`; `6 <= height <= 65535`; `1 <= delta <= 255`; `minArea + 1 < maxArea`;
 *   `minArea < (width - 2) * (height - 2)`; `maxVariation > 0`; `minDiversity < 256`; 0, nothing
 *   computed, unless: non-null `mserHandle`.
 */
NRK_API int32_t nrkMserNN8Init(const uint32_t width, const uint32_t height, uint32_t delta, uint32_t minArea, uint32_t maxArea, float32_t maxVariation, float32_t minDiversity, void** mserHandle);
/**
 * @brief Frees an MSER handle.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit or nrkMserNN8Init (library memory)
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `mserHandle`.
 */
NRK_API void nrkMserRelease(void* mserHandle);
/**
 * @brief Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at
 *   least), dark and bright: up to maxContours regions; their number goes to *numContours, the
 *   point count of each to numPointsInContour and their points, as (x, y) uint32 pairs one region
 *   after another, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region).
 * numPointsInContour holds maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged): *numContours counts the regions kept, and
 * nothing is written past pointsArraySize points. An image smaller than the handle is served with
 * maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider than srcStride,
 * or a handle of the other connectivity, writes nothing. C and NEON find the same regions; a NEON
 * mode runs the bright pass and the output copy on extra threads.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `mserHandle`, `srcPtr`, `numContours`, `numPointsInContour`, `pointsArray`.
 */
NRK_API void nrkMseru8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint32_t* NRK_RESTRICT pointsArray);
/**
 * @brief Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at
 *   least), dark and bright: up to maxContours regions; their number goes to *numContours, the
 *   point count of each to numPointsInContour and their points, as (x, y) uint32 pairs one region
 *   after another, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region).
 * numPointsInContour holds maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged): *numContours counts the regions kept, and
 * nothing is written past pointsArraySize points. An image smaller than the handle is served with
 * maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider than srcStride,
 * or a handle of the other connectivity, writes nothing. C and NEON find the same regions; a NEON
 * mode runs the bright pass and the output copy on extra threads.
 *
 * Also per region, maxContours values each: contourVariation, 10000 times the variation v (see
 * nrkMserInit), truncated, taken at the level after the region's (where v rose again, so it may
 * exceed 10000 x maxVariation); contourPolarity, -1 bright and +1 dark; contourNodeId, the number
 * of the component-tree node the region was found on (nodes numbered in creation order), and
 * contourNodeCounter, the number of nodes made by then; the dark set's numbers follow all of the
 * bright set's.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint32_t
 * - `contourVariation` (out): `maxContours` uint32_t
 * - `contourPolarity` (out): `maxContours` int32_t
 * - `contourNodeId` (out): `maxContours` uint32_t
 * - `contourNodeCounter` (out): `maxContours` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `mserHandle`, `srcPtr`, `numContours`, `numPointsInContour`, `pointsArray`, `contourVariation`,
 * `contourPolarity`, `contourNodeId`, `contourNodeCounter`.
 */
NRK_API void nrkMserExtu8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t* NRK_RESTRICT pointsArray, uint32_t pointsArraySize, uint32_t* NRK_RESTRICT contourVariation, int32_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
/**
 * @brief Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at
 *   least), dark and bright: up to maxContours regions; their number goes to *numContours, their
 *   bounding boxes to recArray (4 uint16 values each), the point count of each to
 *   numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region); a
 * box is (xMin, xMax, yMax, yMin), inclusive. recArray holds 4 x maxContours values,
 * numPointsInContour maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged, result 0): *numContours counts the regions
 * kept, and nothing is written past pointsArraySize points. An image smaller than the handle is
 * served with maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider
 * than srcStride, or a handle of the other connectivity, writes nothing. C and NEON find the same
 * regions; a NEON mode runs the bright pass and the output copy on extra threads.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `recArray` (out): `maxContours * 4` uint16_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint16_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1; 0 when the call is refused, or cut as above (the regions kept are written and
 *   counted), or memory cannot be had; 0, nothing computed, unless: non-null `mserHandle`,
 *   `srcPtr`, `numContours`, `recArray`, `numPointsInContour`, `pointsArray`.
 */
NRK_API int32_t nrkMseru8_v2(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray);
/**
 * @brief Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at
 *   least), dark and bright: up to maxContours regions; their number goes to *numContours, their
 *   bounding boxes to recArray (4 uint16 values each), the point count of each to
 *   numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region); a
 * box is (xMin, xMax, yMax, yMin), inclusive. recArray holds 4 x maxContours values,
 * numPointsInContour maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged, result 0): *numContours counts the regions
 * kept, and nothing is written past pointsArraySize points. An image smaller than the handle is
 * served with maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider
 * than srcStride, or a handle of the other connectivity, writes nothing. C and NEON find the same
 * regions; a NEON mode runs the bright pass and the output copy on extra threads.
 *
 * Also per region, maxContours values each: contourVariation, 10000 times the variation v (see
 * nrkMserInit), truncated, taken at the level after the region's (where v rose again, so it may
 * exceed 10000 x maxVariation); contourPolarity, -1 bright and +1 dark; contourNodeId, the number
 * of the component-tree node the region was found on (nodes numbered in creation order), and
 * contourNodeCounter, the number of nodes made by then; the dark set's numbers follow all of the
 * bright set's.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `recArray` (out): `maxContours * 4` uint16_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint16_t
 * - `contourVariation` (out): `maxContours` uint32_t
 * - `contourPolarity` (out): `maxContours` int8_t
 * - `contourNodeId` (out): `maxContours` uint32_t
 * - `contourNodeCounter` (out): `maxContours` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1; 0 when the call is refused, or cut as above (the regions kept are written and
 *   counted), or memory cannot be had; 0, nothing computed, unless: non-null `mserHandle`,
 *   `srcPtr`, `numContours`, `recArray`, `numPointsInContour`, `pointsArray`, `contourVariation`,
 *   `contourPolarity`, `contourNodeId`, `contourNodeCounter`.
 */
NRK_API int32_t nrkMserExtu8_v2(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
/**
 * @brief Maximally stable extremal regions of an 8-bit image of at most the handle's size (4 x 4 at
 *   least), dark and bright with shared paths: regions nested in one another share their points in
 *   pathArray, each region starting at staPointsInPath; also bounding boxes, point counts,
 *   variation, polarity, node id and node counter per region.
 *
 * pathArraySize must be srcWidth x srcHeight x 4 values (else the call is refused, logged): the
 * bright regions' points start at value 0, the dark ones' at pathArraySize / 2, as (x, y) uint16
 * pairs in image coordinates (x from 1 to srcWidth - 2, y from 1 to srcHeight - 2). A region's
 * points are numPointsInContour pairs from value staPointsInPath; a region inside a later one of
 * its set lies within that one's run, so each pixel is stored at most once per set. Regions come
 * bright (polarity -1) first, then dark, each set in the order found (a region before those of its
 * set that contain it); a box is (xMin, xMax, yMax, yMin), inclusive; the per-region arrays hold
 * maxContours entries (recArray 4 each). More regions than maxContours are cut as by
 * nrkMserExtu8_v2 (logged, result 0). An image smaller than the handle is served with maxArea
 * scaled to its area (see nrkMserInit). Variation, polarity, node id and node counter are those of
 * nrkMserExtu8_v2. C and NEON find the same regions; a NEON mode runs the bright pass on an extra
 * thread.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserInit (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `recArray` (out): `maxContours * 4` uint16_t
 * - `staPointsInPath` (out): `maxContours` uint32_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pathArray` (out): `pathArraySize` uint16_t
 * - `contourVariation` (out): `maxContours` uint32_t
 * - `contourPolarity` (out): `maxContours` int8_t
 * - `contourNodeId` (out): `maxContours` uint32_t
 * - `contourNodeCounter` (out): `maxContours` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1; 0 when the call is refused (an image the handle cannot serve, as for nrkMserExtu8_v2,
 *   or a wrong pathArraySize) or cut, or memory cannot be had; 0, nothing computed, unless:
 *   non-null `mserHandle`, `srcPtr`, `numContours`, `recArray`, `staPointsInPath`,
 *   `numPointsInContour`, `pathArray`, `contourVariation`, `contourPolarity`, `contourNodeId`,
 *   `contourNodeCounter`.
 */
NRK_API int32_t nrkMserExtu8_v3(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT staPointsInPath, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pathArraySize, uint16_t* NRK_RESTRICT pathArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
/**
 * @brief Maximally stable extremal regions of an 8-bit image (8-connected handle) of at most the
 *   handle's size (4 x 4 at least), dark and bright: up to maxContours regions; their number goes
 *   to *numContours, their bounding boxes to recArray (4 uint16 values each), the point count of
 *   each to numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region); a
 * box is (xMin, xMax, yMax, yMin), inclusive. recArray holds 4 x maxContours values,
 * numPointsInContour maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged, result 0): *numContours counts the regions
 * kept, and nothing is written past pointsArraySize points. An image smaller than the handle is
 * served with maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider
 * than srcStride, or a handle of the other connectivity, writes nothing. C and NEON find the same
 * regions; a NEON mode runs the bright pass and the output copy on extra threads.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserNN8Init (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `recArray` (out): `maxContours * 4` uint16_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint16_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1; 0 when the call is refused, or cut as above (the regions kept are written and
 *   counted), or memory cannot be had; 0, nothing computed, unless: non-null `mserHandle`,
 *   `srcPtr`, `numContours`, `recArray`, `numPointsInContour`, `pointsArray`.
 */
NRK_API int32_t nrkMserNN8u8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray);
/**
 * @brief Maximally stable extremal regions of an 8-bit image (8-connected handle) of at most the
 *   handle's size (4 x 4 at least), dark and bright: up to maxContours regions; their number goes
 *   to *numContours, their bounding boxes to recArray (4 uint16 values each), the point count of
 *   each to numPointsInContour and their points, as (x, y) uint16 pairs, to pointsArray.
 *
 * Regions come bright (polarity -1) first, then dark, each set in the order found (a region before
 * those of its set that contain it). A region's points are its pixels in image coordinates, x from
 * 1 to srcWidth - 2 and y from 1 to srcHeight - 2 (the outer ring is never part of a region); a
 * box is (xMin, xMax, yMax, yMin), inclusive. recArray holds 4 x maxContours values,
 * numPointsInContour maxContours counts, pointsArray pointsArraySize points (twice as many
 * values). More than maxContours regions are cut to maxContours, each set keeping those it found
 * first (maxContours / 2 each when both sets reach maxContours, else the larger set gives up the
 * excess); of those, regions are kept whole and in that order while their points fit in
 * pointsArraySize, the rest dropped (each cut logged, result 0): *numContours counts the regions
 * kept, and nothing is written past pointsArraySize points. An image smaller than the handle is
 * served with maxArea scaled to its area (see nrkMserInit); one larger than the handle or wider
 * than srcStride, or a handle of the other connectivity, writes nothing. C and NEON find the same
 * regions; a NEON mode runs the bright pass and the output copy on extra threads.
 *
 * Also per region, maxContours values each: contourVariation, 10000 times the variation v (see
 * nrkMserInit), truncated, taken at the level after the region's (where v rose again, so it may
 * exceed 10000 x maxVariation); contourPolarity, -1 bright and +1 dark; contourNodeId, the number
 * of the component-tree node the region was found on (nodes numbered in creation order), and
 * contourNodeCounter, the number of nodes made by then; the dark set's numbers follow all of the
 * bright set's.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `mserHandle` (out): not tabulated: a handle from nrkMserNN8Init (library memory)
 * - `srcPtr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `recArray` (out): `maxContours * 4` uint16_t
 * - `numPointsInContour` (out): `maxContours` uint32_t
 * - `pointsArray` (out): `pointsArraySize * 2` uint16_t
 * - `contourVariation` (out): `maxContours` uint32_t
 * - `contourPolarity` (out): `maxContours` int8_t
 * - `contourNodeId` (out): `maxContours` uint32_t
 * - `contourNodeCounter` (out): `maxContours` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1; 0 when the call is refused, or cut as above (the regions kept are written and
 *   counted), or memory cannot be had; 0, nothing computed, unless: non-null `mserHandle`,
 *   `srcPtr`, `numContours`, `recArray`, `numPointsInContour`, `pointsArray`, `contourVariation`,
 *   `contourPolarity`, `contourNodeId`, `contourNodeCounter`.
 */
NRK_API int32_t nrkMserExtNN8u8(void* mserHandle, const uint8_t* NRK_RESTRICT srcPtr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxContours, uint32_t* NRK_RESTRICT numContours, uint16_t* NRK_RESTRICT recArray, uint32_t* NRK_RESTRICT numPointsInContour, uint32_t pointsArraySize, uint16_t* NRK_RESTRICT pointsArray, uint32_t* NRK_RESTRICT contourVariation, int8_t* NRK_RESTRICT contourPolarity, uint32_t* NRK_RESTRICT contourNodeId, uint32_t* NRK_RESTRICT contourNodeCounter);
/**
 * @brief Creates a contour handle for images whose rows are srcStride bytes apart (free it with
 *   nrkFindContoursDelete).
 *
 * @return the handle; NULL for a zero stride or when memory cannot be had.
 */
NRK_API void* nrkFindContoursAllocate(uint32_t srcStride);
/**
 * @brief Frees a contour handle.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `contourHandle` (out): not tabulated: a handle from nrkFindContoursAllocate (library memory)
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `contourHandle`.
 */
NRK_API void nrkFindContoursDelete(void* contourHandle);
/**
 * @brief Outer contours only. Traces the contours of a binary 8-bit image by border following; the
 *   image is used as the label plane and overwritten (binarised, its one-pixel frame cleared:
 *   border pixels are never on a contour). numContourPoints receives the point count of each
 *   contour, contourStartPoints a pointer into pointBuffer (pointBufferSize uint32, (x, y) pairs)
 *   for each, *numContours their number (up to maxNumContours); the trace stops without counting
 *   the contour it is on when that would fill the last pair of pointBuffer. A handle made for
 *   another stride is refused (logged, numContours 0). hierarchy receives (next, previous, first
 *   child, parent) per contour, -1 for none.
 *
 * Only the outermost borders are traced, nothing inside a hole; in hierarchy they are all top-level
 * siblings (first child and parent -1). Contours are numbered in the raster order in which the scan
 * meets them. An outer border starts at its topmost-leftmost pixel and runs counter-clockwise on
 * the screen (down its left side first). Points are pixel positions, x from 1 to srcWidth - 2 and y
 * from 1 to srcHeight - 2, one per step of the 8-connected walk: the first is not repeated at the
 * end, a pixel passed twice (a one-pixel-wide line) is listed twice, a lone pixel gives one point.
 * pointBuffer needs more than 2 values per point of all contours. The per-contour arrays hold
 * maxNumContours entries; the trace stops (not logged) when another contour would start after
 * maxNumContours of them. Afterwards the image holds 0 and 1, with the traced border pixels
 * labelled 2, or 254 where the walk found background east of them.
 * A contour the point buffer cuts keeps, at index *numContours, its start pointer, its partial
 * point count and its hierarchy row, and a row of an earlier contour may link to it (none does
 * when the first contour is cut); its pixels keep the labels traced so far. A link equal to
 * *numContours thus shows the cut; follow only the links below it.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `numContourPoints` (out): `maxNumContours` uint32_t
 * - `contourStartPoints` (out): `maxNumContours` uint32_t*; pointers, each set to its contour's
 *   first value in pointBuffer
 * - `pointBuffer` (out): `pointBufferSize` uint32_t
 * - `hierarchy` (out): `maxNumContours` int32_t[4]
 * - `contourHandle` (out): not tabulated: a handle from nrkFindContoursAllocate for srcStride
 *   (library memory)
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContours`, `numContourPoints`, `contourStartPoints`, `pointBuffer`, `hierarchy`,
 * `contourHandle`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkFindContoursExternalu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
/**
 * @brief All contours without hierarchy. Traces the contours of a binary 8-bit image by border
 *   following; the image is used as the label plane and overwritten (binarised, its one-pixel frame
 *   cleared: border pixels are never on a contour). numContourPoints receives the point count of
 *   each contour, contourStartPoints a pointer into pointBuffer (pointBufferSize uint32, (x, y)
 *   pairs) for each, *numContours their number (up to maxNumContours); the trace stops without
 *   counting the contour it is on when that would fill the last pair of pointBuffer. A handle made
 *   for another stride is refused (logged, numContours 0).
 *
 * Every outer and hole border is traced, without telling them apart. Contours are numbered in the
 * raster order in which the scan meets them. An outer border starts at its topmost-leftmost pixel
 * and runs counter-clockwise on the screen (down its left side first); a hole border lists the
 * foreground pixels around the hole clockwise, from the one left of the hole's topmost-leftmost
 * pixel. Points are pixel positions, x from 1 to srcWidth - 2 and y from 1 to srcHeight - 2, one
 * per step of the 8-connected walk: the first is not repeated at the end, a pixel passed twice (a
 * one-pixel-wide line) is listed twice, a lone pixel gives one point. pointBuffer needs more than 2
 * values per point of all contours. The per-contour arrays hold maxNumContours entries; the trace
 * stops (not logged) when another contour would start after maxNumContours of them. Afterwards the
 * image holds 0 and 1, with the traced border pixels labelled 2, or 254 where the walk found
 * background east of them.
 * A contour the point buffer cuts keeps its start pointer and its partial point count at index
 * *numContours; its pixels keep the labels traced so far.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `numContourPoints` (out): `maxNumContours` uint32_t
 * - `contourStartPoints` (out): `maxNumContours` uint32_t*; pointers, each set to its contour's
 *   first value in pointBuffer
 * - `pointBuffer` (out): `pointBufferSize` uint32_t
 * - `contourHandle` (out): not tabulated: a handle from nrkFindContoursAllocate for srcStride
 *   (library memory)
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContours`, `numContourPoints`, `contourStartPoints`, `pointBuffer`, `contourHandle`;
 * non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkFindContoursListu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, void* contourHandle);
/**
 * @brief All contours in a two-level hierarchy (outer borders, and holes as their children; at most
 *   126 contours). Traces the contours of a binary 8-bit image by border following; the image is
 *   used as the label plane and overwritten (binarised, its one-pixel frame cleared: border pixels
 *   are never on a contour). numContourPoints receives the point count of each contour,
 *   contourStartPoints a pointer into pointBuffer (pointBufferSize uint32, (x, y) pairs) for each,
 *   *numContours their number (up to maxNumContours); the trace stops without counting the contour
 *   it is on when that would fill the last pair of pointBuffer. A handle made for another stride is
 *   refused (logged, numContours 0). holeFlag marks holes; hierarchy receives (next, previous,
 *   first child, parent) per contour, -1 for none.
 *
 * holeFlag is 1 for a hole border, 0 for an outer one. Outer borders are top-level siblings, each
 * hole a child of the outer border around it; an outer border inside a hole is top-level again.
 * Contours are numbered in the raster order in which the scan meets them. An outer border starts at
 * its topmost-leftmost pixel and runs counter-clockwise on the screen (down its left side first); a
 * hole border lists the foreground pixels around the hole clockwise, from the one left of the
 * hole's topmost-leftmost pixel. Points are pixel positions, x from 1 to srcWidth - 2 and y from 1
 * to srcHeight - 2, one per step of the 8-connected walk: the first is not repeated at the end, a
 * pixel passed twice (a one-pixel-wide line) is listed twice, a lone pixel gives one point.
 * pointBuffer needs more than 2 values per point of all contours. The per-contour arrays hold
 * maxNumContours entries; the trace stops (not logged) when another contour would start after
 * maxNumContours of them. Afterwards the image holds 0 and 1, with the border pixels of contour k
 * labelled k + 2, or 254 - k where the walk found background east of them.
 * A contour the point buffer cuts keeps, at index *numContours, its start pointer, its partial
 * point count, its hole flag and its hierarchy row, and a row of an earlier contour may link to
 * it (none does when the first contour is cut); its pixels keep the labels traced so far. A link
 * equal to *numContours thus shows the cut; follow only the links below it.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `holeFlag` (out): `maxNumContours` uint32_t
 * - `numContourPoints` (out): `maxNumContours` uint32_t
 * - `contourStartPoints` (out): `maxNumContours` uint32_t*; pointers, each set to its contour's
 *   first value in pointBuffer
 * - `pointBuffer` (out): `pointBufferSize` uint32_t
 * - `hierarchy` (out): `maxNumContours` int32_t[4]
 * - `contourHandle` (out): not tabulated: a handle from nrkFindContoursAllocate for srcStride
 *   (library memory)
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContours`, `holeFlag`, `numContourPoints`, `contourStartPoints`, `pointBuffer`,
 * `hierarchy`, `contourHandle`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `maxNumContours <= 126`.
 */
NRK_API void nrkFindContoursCcompu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT holeFlag, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
/**
 * @brief All contours with their full nesting (at most 126 contours). Traces the contours of a
 *   binary 8-bit image by border following; the image is used as the label plane and overwritten
 *   (binarised, its one-pixel frame cleared: border pixels are never on a contour).
 *   numContourPoints receives the point count of each contour, contourStartPoints a pointer into
 *   pointBuffer (pointBufferSize uint32, (x, y) pairs) for each, *numContours their number (up to
 *   maxNumContours); the trace stops without counting the contour it is on when that would fill the
 *   last pair of pointBuffer. A handle made for another stride is refused (logged, numContours 0).
 *   holeFlag marks holes; hierarchy receives (next, previous, first child, parent) per contour, -1
 *   for none.
 *
 * holeFlag is 1 for a hole border, 0 for an outer one. A contour's parent is the border directly
 * around it (the outer border around a hole, the hole around an island); contours with none are
 * top-level. Contours are numbered in the raster order in which the scan meets them. An outer
 * border starts at its topmost-leftmost pixel and runs counter-clockwise on the screen (down its
 * left side first); a hole border lists the foreground pixels around the hole clockwise, from the
 * one left of the hole's topmost-leftmost pixel. Points are pixel positions, x from 1 to
 * srcWidth - 2 and y from 1 to srcHeight - 2, one per step of the 8-connected walk: the first is
 * not repeated at the end, a pixel passed twice (a one-pixel-wide line) is listed twice, a lone
 * pixel gives one point. pointBuffer needs more than 2 values per point of all contours. The
 * per-contour arrays hold maxNumContours entries; the trace stops (not logged) when another contour
 * would start after maxNumContours of them. Afterwards the image holds 0 and 1, with the border
 * pixels of contour k labelled k + 2, or 254 - k where the walk found background east of them.
 * A contour the point buffer cuts keeps, at index *numContours, its start pointer, its partial
 * point count, its hole flag and its hierarchy row, and a row of an earlier contour may link to
 * it (none does when the first contour is cut); its pixels keep the labels traced so far. A link
 * equal to *numContours thus shows the cut; follow only the links below it.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numContours` (out): 1 uint32_t
 * - `holeFlag` (out): `maxNumContours` uint32_t
 * - `numContourPoints` (out): `maxNumContours` uint32_t
 * - `contourStartPoints` (out): `maxNumContours` uint32_t*; pointers, each set to its contour's
 *   first value in pointBuffer
 * - `pointBuffer` (out): `pointBufferSize` uint32_t
 * - `hierarchy` (out): `maxNumContours` int32_t[4]
 * - `contourHandle` (out): not tabulated: a handle from nrkFindContoursAllocate for srcStride
 *   (library memory)
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContours`, `holeFlag`, `numContourPoints`, `contourStartPoints`, `pointBuffer`,
 * `hierarchy`, `contourHandle`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `maxNumContours <= 126`.
 */
NRK_API void nrkFindContoursTreeu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t maxNumContours, uint32_t* NRK_RESTRICT numContours, uint32_t* NRK_RESTRICT holeFlag, uint32_t* NRK_RESTRICT numContourPoints, uint32_t** NRK_RESTRICT contourStartPoints, uint32_t* NRK_RESTRICT pointBuffer, uint32_t pointBufferSize, int32_t (*hierarchy)[4], void* contourHandle);
/**
 * @brief Draws the contours of a traced set (as the contour finders list them) into a one-channel
 *   8-bit image: one-pixel outlines in color when thickness is non-zero, else the even-odd fill of
 *   each contour with its descendants; holes (the contours holeFlag marks, none when it is NULL)
 *   are first filled in hole_color, in both cases.
 *
 * Contours are taken along the top-level chain of hierarchy from contour 0, each with its subtree;
 * nContours 0 or a NULL hierarchy draws nothing (any other nContours draws the whole chain),
 * max_level is not read, and a top-level contour whose scratch memory cannot be had is not drawn.
 * Points are (x, y) pixel positions, two uint32 values each, as the finders write them: a run of
 * collinear points makes one edge, a contour whose last point is next to (or on) its first is
 * closed, else left open, and a contour whose points do not lie within the pointBufferSize values
 * of pointBuffer is skipped. Only pixels inside the image are written; lines and spans leave out
 * their end pixel, so the fill of a traced rectangle with corners (x0, y0) and (x1, y1) covers
 * columns x0 to x1 - 1 of rows y0 to y1 and the pixel (x1, y0), and a one-point contour shows only
 * as an outline. The outline of a traced contour covers all its points, where the border turns
 * back along a one-pixel line and around a hole too; a fill merges such a turn into the edge it
 * reverses, so a traced one-pixel line fills as its first two pixels. A hole border runs through the foreground
 * pixels around the hole, so the hole colour can cover some of them.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `holeFlag` (in): not tabulated: a flag per contour of the set (the rows hierarchy's links reach
 *   from contour 0; nContours does not bound them), or NULL
 * - `numContourPoints` (in): not tabulated: a count per contour of the set (the rows hierarchy's
 *   links reach from contour 0; nContours does not bound them)
 * - `contourStartPoints` (in): not tabulated: a pointer into pointBuffer per contour of the set
 *   (the rows hierarchy's links reach from contour 0; nContours does not bound them)
 * - `pointBuffer` (in): `pointBufferSize` uint32_t
 * - `hierarchy` (out): not tabulated: 4 links per contour of the set (the rows its links reach from
 *   contour 0; nContours does not bound them), or NULL: nothing drawn
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContourPoints`, `contourStartPoints`, `pointBuffer`;
 * `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkDrawContouru8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t color, uint8_t hole_color);
/**
 * @brief Draws the contours of a traced set (as the contour finders list them) into an interleaved
 *   RGB888 image: one-pixel outlines in (colorR, colorG, colorB) when thickness is non-zero, else
 *   the even-odd fill of each contour with its descendants; holes (the contours holeFlag marks,
 *   none when it is NULL) are first filled in the hole colour, in both cases.
 *
 * Contours are taken along the top-level chain of hierarchy from contour 0, each with its subtree;
 * nContours 0 or a NULL hierarchy draws nothing (any other nContours draws the whole chain),
 * max_level is not read, and a top-level contour whose scratch memory cannot be had is not drawn.
 * Points are (x, y) pixel positions, two uint32 values each, as the finders write them: a run of
 * collinear points makes one edge, a contour whose last point is next to (or on) its first is
 * closed, else left open, and a contour whose points do not lie within the pointBufferSize values
 * of pointBuffer is skipped. Only pixels inside the image are written; lines and spans leave out
 * their end pixel, so the fill of a traced rectangle with corners (x0, y0) and (x1, y1) covers
 * columns x0 to x1 - 1 of rows y0 to y1 and the pixel (x1, y0), and a one-point contour shows only
 * as an outline. The outline of a traced contour covers all its points, where the border turns
 * back along a one-pixel line and around a hole too; a fill merges such a turn into the edge it
 * reverses, so a traced one-pixel line fills as its first two pixels. A hole border runs through the foreground
 * pixels around the hole, so the hole colour can cover some of them. Pixel (x, y) starts
 * y * srcStride + 3 * x bytes in, whatever the stride; the bytes after a row's 3 * srcWidth are
 * not touched.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `holeFlag` (in): not tabulated: a flag per contour of the set (the rows hierarchy's links reach
 *   from contour 0; nContours does not bound them), or NULL
 * - `numContourPoints` (in): not tabulated: a count per contour of the set (the rows hierarchy's
 *   links reach from contour 0; nContours does not bound them)
 * - `contourStartPoints` (in): not tabulated: a pointer into pointBuffer per contour of the set
 *   (the rows hierarchy's links reach from contour 0; nContours does not bound them)
 * - `pointBuffer` (in): `pointBufferSize` uint32_t
 * - `hierarchy` (out): not tabulated: 4 links per contour of the set (the rows its links reach from
 *   contour 0; nContours does not bound them), or NULL: nothing drawn
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContourPoints`, `contourStartPoints`, `pointBuffer`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`.
 */
NRK_API void nrkDrawContourInterleavedu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG, uint8_t hole_colorB);
/**
 * @brief Draws the contours of a traced set (as the contour finders list them) into a planar RGB
 *   image (planes R, G, B of srcHeight rows each, one after another): one-pixel outlines in
 *   (colorR, colorG, colorB) when thickness is non-zero, else the even-odd fill of each contour
 *   with its descendants; holes (the contours holeFlag marks, none when it is NULL) are first
 *   filled in the hole colour, in both cases.
 *
 * Contours are taken along the top-level chain of hierarchy from contour 0, each with its subtree;
 * nContours 0 or a NULL hierarchy draws nothing (any other nContours draws the whole chain),
 * max_level is not read, and a top-level contour whose scratch memory cannot be had is not drawn.
 * Points are (x, y) pixel positions, two uint32 values each, as the finders write them: a run of
 * collinear points makes one edge, a contour whose last point is next to (or on) its first is
 * closed, else left open, and a contour whose points do not lie within the pointBufferSize values
 * of pointBuffer is skipped. Only pixels inside the image are written; lines and spans leave out
 * their end pixel, so the fill of a traced rectangle with corners (x0, y0) and (x1, y1) covers
 * columns x0 to x1 - 1 of rows y0 to y1 and the pixel (x1, y0), and a one-point contour shows only
 * as an outline. The outline of a traced contour covers all its points, where the border turns
 * back along a one-pixel line and around a hole too; a fill merges such a turn into the edge it
 * reverses, so a traced one-pixel line fills as its first two pixels. A hole border runs through the foreground
 * pixels around the hole, so the hole colour can cover some of them.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight * 3` rows x `srcWidth` bytes, stride `srcStride`; planes R, G and B of
 *   srcHeight rows each
 * - `holeFlag` (in): not tabulated: a flag per contour of the set (the rows hierarchy's links reach
 *   from contour 0; nContours does not bound them), or NULL
 * - `numContourPoints` (in): not tabulated: a count per contour of the set (the rows hierarchy's
 *   links reach from contour 0; nContours does not bound them)
 * - `contourStartPoints` (in): not tabulated: a pointer into pointBuffer per contour of the set
 *   (the rows hierarchy's links reach from contour 0; nContours does not bound them)
 * - `pointBuffer` (in): `pointBufferSize` uint32_t
 * - `hierarchy` (out): not tabulated: 4 links per contour of the set (the rows its links reach from
 *   contour 0; nContours does not bound them), or NULL: nothing drawn
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `numContourPoints`, `contourStartPoints`, `pointBuffer`;
 * `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkDrawContourPlanaru8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours, const uint32_t* NRK_RESTRICT holeFlag, const uint32_t* NRK_RESTRICT numContourPoints, const uint32_t** NRK_RESTRICT contourStartPoints, uint32_t pointBufferSize, const uint32_t* NRK_RESTRICT pointBuffer, int32_t (*hierarchy)[4], uint32_t max_level, int32_t thickness, uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG, uint8_t hole_colorB);
/**
 * @brief Cleans a binary foreground mask in place: traces its outer borders, clears the image and
 *   redraws, filled with 255, the outer contours of at least perimScale points with all they
 *   enclose (holes included). Polygonal is not read; on any failure the image is left unchanged.
 *
 * Any non-zero pixel is foreground; blobs are 8-connected, pixels on the one-pixel image border are
 * dropped, and perimScale counts contour points (a border pixel passed twice counts twice). The
 * result is 0 and 255: every pixel of a blob whose outermost border is kept comes back, lone pixels
 * and one-pixel lines included, with its holes and whatever lies in them (the background is
 * 4-connected, as the tracer sees it); a blob whose border is dropped goes with all it encloses.
 * Only the srcWidth bytes of each row are written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`, `srcStride`; `srcStride >= srcWidth`.
 */
NRK_API void nrkSegmentFGMasku8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t Polygonal, uint32_t perimScale);
/**
 * @brief Fills the convex polygon of nPts (x, y) uint32 vertices with color (nChannel bytes) in an
 *   image of nChannel-byte pixels; outline and spans are clipped to the image; fewer than 3
 *   vertices draw the outline only.
 *
 * nPts counts vertices (polygon holds 2 x nPts values, in pixels). The closed outline is drawn with
 * both end points of every side, then each row from the topmost vertex down is filled between the
 * two sides met walking both ways round from it, ends rounded to the nearest column and included;
 * the polygon must be convex. A vertex coordinate of 2^31 or more (negative as int32) leaves the
 * fill out (outline only); every coordinate below 2^31 is exact (edge positions are carried in 64
 * bits, with 16 fraction bits). C and NEON write the same pixels.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `polygon` (in): `nPts * 2` uint32_t
 * - `color` (in): `nChannel` uint8_t
 * - `dst` (out): `dstHeight` rows x `dstWidth * nChannel` bytes, stride `dstStride`
 *
 * A zero stride stands for `dstStride` = `dstWidth * nChannel` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `polygon`, `color`, `dst`; non-zero `dstWidth`, `dstHeight`;
 * `dstStride == 0 || dstStride >= dstWidth * nChannel`.
 */
NRK_API void nrkFillConvexPolyu8(uint32_t nPts, const uint32_t* NRK_RESTRICT polygon, uint32_t nChannel, const uint8_t* NRK_RESTRICT color, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief Tests the point (px, py) against the polygon of nPts / 2 (x, y) vertices (nPts counts
 *   values; an odd nPts leaves out the closing edge): *resultFlag is 1 inside, -1 outside, 0 on an
 *   edge; *distance, when distance is not NULL, the distance to the nearest edge, positive inside
 *   and negative outside.
 *
 * Coordinates are pixels; the distance is Euclidean (not squared), to the nearest point of any
 * edge. Products are taken in 32 bits: coordinates below 32768 are exact.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `polygonContour` (in): `nPts` uint32_t
 * - `distance` (out): 1 float32_t
 * - `resultFlag` (out): 1 int16_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `polygonContour`, `resultFlag`.
 */
NRK_API void nrkPointPolygonTest(uint32_t nPts, const uint32_t* NRK_RESTRICT polygonContour, uint32_t px, uint32_t py, float32_t* distance, int16_t* resultFlag);
/**
 * @brief Convex hull of a simple polygon of nPtsContour / 2 (x, y) uint32 points (nPtsContour
 *   counts values) by Melkman's deque: the hull vertices go to convexHull, its first vertex
 *   repeated at the end, and their number of values to *nPtsHull; tmpBuff (2 x nPtsContour values)
 *   is the work area. Fewer than three vertices (after collinear runs are pruned), or scratch
 *   memory that cannot be had, give *nPtsHull = 0 with the hull untouched.
 *
 * The hull runs counter-clockwise on the screen (y down). Only interior points of collinear runs
 * are pruned (never the first or last vertex), so the hull can hold a point in the middle of one of
 * its sides (a traced rectangle gives its corners and the last contour point). Products are taken
 * in 32 bits: coordinates below 32768 are exact.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `polygonContour` (in): `nPtsContour` uint32_t
 * - `convexHull` (out): `nPtsContour + 2` uint32_t
 * - `nPtsHull` (out): 1 uint32_t
 * - `tmpBuff` (out): `nPtsContour * 2` uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `polygonContour`, `convexHull`, `nPtsHull`, `tmpBuff`.
 */
NRK_API void nrkFindConvexHull(uint32_t* NRK_RESTRICT polygonContour, uint32_t nPtsContour, uint32_t* NRK_RESTRICT convexHull, uint32_t* nPtsHull, uint32_t* NRK_RESTRICT tmpBuff);
/**
 * @brief Scan-line flood fill from the seed (xBegin, yBegin) over the pixels of src equal to the
 *   seed's, 4- or 8-connected (connectivity 8, else 4): dst is cleared (srcHeight rows of dstStride
 *   bytes) and the region set to newVal; cc, when not NULL, receives the area, value and bounding
 *   rectangle of the region. newVal 0 and a seed outside the image are refused (logged, nothing
 *   written).
 *
 * lineBuffer holds the run queue (48 x max(srcWidth, srcHeight) bytes); when more runs are pending
 * it moves to scratch memory, and without it the region is filled in part (logged).
 *
 * cc->area is the region's size in pixels, cc->avgValue the seed's source value (every pixel of the
 * region has it), cc->rectTopLeftX, cc->rectTopLeftY, cc->rectWidth and cc->rectHeight its bounding
 * box in pixels (width and height counting both edge pixels). C and NEON fill the same pixels.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `dstStride ? dstStride : srcWidth` bytes, stride `dstStride`
 * - `cc` (out): 1 nrkConnectedComponent; or NULL
 * - `lineBuffer` (out): 1 row x `48 * max(srcWidth, srcHeight)` bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `lineBuffer`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 * `xBegin < srcWidth`; `yBegin < srcHeight`.
 */
NRK_API void nrkFloodfillSimpleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer);
/**
 * @brief Flood fill into a copy of the source: dst takes src (srcWidth bytes a row), then, from the
 *   seed (xBegin, yBegin), the seed's run of pixels equal to it and every pixel 4- or 8-connected
 *   (connectivity 8, else 4) to them that is 0 in dst and equal to the seed in src becomes newVal:
 *   a zero seed fills its zero region up to the non-zero pixels, another seed only its own run. cc,
 *   when not NULL, receives the area, value and bounding rectangle of the region.
 *
 * cc->area is the region's size in pixels, cc->avgValue the seed's source value, cc->rectTopLeftX,
 * cc->rectTopLeftY, cc->rectWidth and cc->rectHeight its bounding box in pixels (width and height
 * counting both edge pixels). C and NEON fill the same pixels.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 * - `cc` (out): 1 nrkConnectedComponent; or NULL
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for newVal 0 or a seed outside the
 *   image; NORLAK_ENORES when scratch memory cannot be had (dst untouched, or the region filled in
 *   part); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; `srcWidth > 0`;
 *   `srcHeight > 0`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `xBegin < srcWidth`; `yBegin < srcHeight`.
 */
NRK_API nrkStatus nrkFloodfillMergedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* NRK_RESTRICT cc, uint8_t connectivity);
/**
 * @brief Unseeded split-and-merge segmentation of an 8-bit image of 1 or 3 interleaved channels:
 *   similar 4-neighbours are linked and the linked components labelled, then merge passes join
 *   small or close regions to a neighbouring one until a pass removes fewer than 5 % of the
 *   regions. Labels from 1, in raster order of each region's first pixel, go to every pixel of
 *   segLabel (uint32, segLabelStride bytes a row); data is the work area.
 *
 * Two pixels are similar when |a - b| < thresholdSplit (3 channels: the sum of the squared channel
 * differences < thresholdSplit). A region is small when it has fewer than thresholdMerge pixels,
 * close when the mean of a neighbouring region lies within thresholdSplit of its own (means
 * truncated to integers; distance |difference|, for 3 channels the sum of squared differences; only
 * distances below 2000 count). A pass joins each small or close region to a neighbouring region
 * picked by the distance of the means (not always the nearest); only interior pixels are looked at
 * for neighbours.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * numChannel` bytes, stride `srcStride`
 * - `segLabel` (out): `srcHeight` rows x `segLabelStride ? segLabelStride : srcWidth * 4` bytes,
 *   stride `segLabelStride`
 * - `data` (out): `srcHeight * (segLabelStride ? segLabelStride : srcWidth * 4) + (numChannel ==
 *   3 ? 13 : 11) * srcWidth * srcHeight` uint8_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * numChannel`, `segLabelStride` = `srcWidth * 4`
 * bytes.
 * @return 0; 1, nothing written, for a side above 32767 or a channel count other than 1 and 3; 1,
 *   nothing computed, unless: non-null `src`, `segLabel`, `data`; `srcWidth > 0`; `srcHeight > 0`;
 *   `numChannel == 1 || numChannel == 3`; `srcStride == 0 || srcStride >= srcWidth * numChannel`;
 *   `segLabelStride == 0 || segLabelStride >= srcWidth * 4`; `segLabelStride % 4 == 0`.
 */
NRK_API uint32_t nrkImageSegmentationRegionGrow(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numChannel, uint32_t thresholdSplit, uint32_t thresholdMerge, uint32_t* NRK_RESTRICT segLabel, uint32_t segLabelStride, uint8_t* NRK_RESTRICT data);
/**
 * @brief Seeded region growing on a 16-bit image of 1 or 3 interleaved channels: around each of
 *   numSeed seeds ((x, y) pairs in pointVector) every unlabelled pixel of its 3 x 3 neighbourhood
 *   starts a region (labels from 1, seed by seed, the 3 x 3 positions row by row; the pixel itself
 *   joins whatever its value) that grows through 4-neighbours similar to the seed pixel (mode
 *   non-zero) or to the pixel they are reached from (mode 0): |a - b| < threshGrow, for 3 channels
 *   the sum of the squared differences < threshGrow. The labels go to segLabel (uint32,
 *   segLabelStride bytes a row), 0 where no region reaches.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * numChannel * 2` bytes, stride `srcStride`
 * - `pointVector` (in): `numSeed * 2` uint32_t
 * - `segLabel` (out): `srcHeight` rows x `segLabelStride ? segLabelStride : srcWidth * 4` bytes,
 *   stride `segLabelStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * numChannel * 2`, `segLabelStride` =
 * `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a seed outside the image with mode
 *   non-zero; NORLAK_ENORES, the labels cleared, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `pointVector`, `segLabel`;
 *   `srcWidth > 0`; `srcHeight > 0`; `numChannel == 1 || numChannel == 3`;
 *   `srcStride == 0 || srcStride >= srcWidth * numChannel * 2`;
 *   `segLabelStride == 0 || segLabelStride >= srcWidth * 4`; `srcStride % 2 == 0`;
 *   `segLabelStride % 4 == 0`.
 */
NRK_API nrkStatus nrkImageSegmentationSeedRegionGrows16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numChannel, uint32_t threshGrow, const uint32_t* NRK_RESTRICT pointVector, uint32_t numSeed, uint8_t mode, uint32_t* NRK_RESTRICT segLabel, uint32_t segLabelStride);
/**
 * @brief Creates a code-book background model for srcWidth x srcHeight three-channel 8-bit video:
 *   stores the model in *cbmodel (bounds cbBound 10, minMod 3, maxMod 10 per channel) and returns
 *   the map of per-pixel code-word lists, all empty.
 *
 * The map holds srcWidth x srcHeight list heads, row after row (pixel (x, y) at entry
 * y * srcWidth + x); pass it, and the same size, to the other code-book calls. The model time
 * starts at 0 and counts nrkBGCodeBookUpdateu8 calls.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (out): 1 void*; receives the model
 *
 * @return the map; NULL (and *cbmodel NULL) for a zero size or when memory cannot be had; NULL,
 *   nothing computed, unless: non-null `cbmodel`.
 */
NRK_API nrkBGCodeWord** nrkCreateBGCodeBookModel(uint32_t srcWidth, uint32_t srcHeight, void** NRK_RESTRICT cbmodel);
/**
 * @brief Frees a code-book model, its map and every code word; *cbmodel becomes NULL.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (out): 1 void*; holding a model from nrkCreateBGCodeBookModel, or NULL; set to NULL
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cbmodel`.
 */
NRK_API void nrkReleaseBGCodeBookModel(void** cbmodel);
/**
 * @brief Sets the bounds of a code-book model: each given triple (cbBound, minMod, maxMod, one
 *   value per channel) is copied; a NULL pointer keeps that triple.
 *
 * All in grey levels: cbBound is how far a word's learning box reaches past the values it has
 * learnt (nrkBGCodeBookUpdateu8), minMod and maxMod how far below min and above max a pixel still
 * counts as background (nrkBGCodeBookDiffu8).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (out): not tabulated: a model from nrkCreateBGCodeBookModel (library memory)
 * - `cbBound` (in): 3 uint8_t; or NULL (that triple kept)
 * - `minMod` (in): 3 uint8_t; or NULL (that triple kept)
 * - `maxMod` (in): 3 uint8_t; or NULL (that triple kept)
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cbmodel`.
 */
NRK_API void nrkConfigBGCodeBookModel(void* cbmodel, uint8_t* cbBound, uint8_t* minMod, uint8_t* maxMod);
/**
 * @brief Learns one RGB888 frame into the code-book model: the model time advances by one and every
 *   pixel whose fgMask byte is 0 (all pixels without a mask) updates the first word whose learning
 *   box holds it, or starts a new word. *updateTime, when given, receives the model time.
 *
 * A map or size that is not the model's is refused (logged, nothing changed); a word that finds no
 * memory is not added (logged).
 *
 * A word that takes the pixel gets the model time, widens min and max to it and moves learnLow down
 * by one where it lies above pixel - cbBound and learnHigh up by one where it lies below
 * pixel + cbBound (within 0..255); a new word, put first in the list, has min and max at the pixel
 * and learnLow, learnHigh at pixel - cbBound, pixel + cbBound (saturated). Every word of an updated
 * pixel's list keeps in stale the longest time (in model time) it has gone without taking a pixel.
 * The three channels are interleaved bytes of any order; fgMask has one byte per pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (out): not tabulated: a model from nrkCreateBGCodeBookModel (library memory)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `fgMask` (in): `srcHeight` rows x `srcWidth` bytes, stride `fgMaskStride`; or NULL
 * - `cbMap` (out): not tabulated: the map nrkCreateBGCodeBookModel returned with cbmodel (library
 *   memory); another is refused
 * - `updateTime` (out): 1 int32_t; or NULL
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `fgMaskStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cbmodel`, `src`, `cbMap`; `srcStride == 0 || srcStride >= srcWidth * 3`.
 */
NRK_API void nrkBGCodeBookUpdateu8(void* NRK_RESTRICT cbmodel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap, int32_t* NRK_RESTRICT updateTime);
/**
 * @brief Foreground mask of an RGB888 frame against the code-book model: fgMask is 255 where no
 *   word's box (min - minMod .. max + maxMod) holds the pixel in every channel, 0 elsewhere;
 *   *numFgMask, when given, counts the 255s. A map or size that is not the model's is refused
 *   (logged, nothing written).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (in): not tabulated: a model from nrkCreateBGCodeBookModel (library memory)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `fgMask` (out): `srcHeight` rows x `srcWidth` bytes, stride `fgMaskStride`
 * - `cbMap` (in): not tabulated: the map nrkCreateBGCodeBookModel returned with cbmodel (library
 *   memory); another is refused
 * - `numFgMask` (out): 1 int32_t; or NULL
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `fgMaskStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cbmodel`, `src`, `fgMask`, `cbMap`; `srcStride == 0 || srcStride >= srcWidth * 3`.
 */
NRK_API void nrkBGCodeBookDiffu8(void* NRK_RESTRICT cbmodel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap, int32_t* NRK_RESTRICT numFgMask);
/**
 * @brief Drops, at pixels whose fgMask byte is 0, the code words that went without an update longer
 *   than staleThresh; the others restart. A map or size that is not the model's is refused (logged,
 *   nothing changed).
 *
 * A word goes when its stale (model time, see nrkBGCodeBookUpdateu8) exceeds staleThresh; the
 * others get stale 0 and the current model time. fgMaskWidth and fgMaskHeight are the model's size,
 * fgMask one byte per pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `cbmodel` (out): not tabulated: a model from nrkCreateBGCodeBookModel (library memory)
 * - `fgMask` (in): `fgMaskHeight` rows x `fgMaskWidth` bytes, stride `fgMaskStride`
 * - `cbMap` (out): not tabulated: the map nrkCreateBGCodeBookModel returned with cbmodel (library
 *   memory); another is refused
 *
 * A zero stride stands for `fgMaskStride` = `fgMaskWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `cbmodel`, `fgMask`, `cbMap`.
 */
NRK_API void nrkBGCodeBookClearStaleu8(void* NRK_RESTRICT cbmodel, int32_t staleThresh, const uint8_t* NRK_RESTRICT fgMask, uint32_t fgMaskWidth, uint32_t fgMaskHeight, uint32_t fgMaskStride, nrkBGCodeWord** NRK_RESTRICT cbMap);

/** @} */

/**
 * @defgroup arithmetic Element-wise arithmetic and differences
 *
 * Of several versions, call the newest that returns nrkStatus, else the newest:
 * - nrkImageDiffu8_v2 adds strides; nrkImageDiffu8f32_v2 a stride per source and a status.
 * - nrkAbsDiffu8_v2, nrkAbsDiffs32_v2, nrkAbsDifff32_v2 add a stride per source.
 * - nrkAddf32_v2 and nrkElementMultiplyu8u16_v2 add a status.
 * - nrkAdds16_v2 adds the conversion policy (nrkAdds16 always saturates) and a status.
 * - nrkAddWeightedu8_v2 adds the offset gamma and rounds half to even (nrkAddWeightedu8: half up).
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkImageDiffu8() (_v2) | Saturating difference of two 8-bit images: dst = max(src1 - src2, 0) | nrkImageDiffu8_v2() |
 * | nrkImageDiffs16() | Saturating difference of two signed 16-bit images: dst = src1 - src2 clamped to -32768..32767 | nrkImageDiffs16() |
 * | nrkImageDifff32() | Difference of two float images: dst = src1 - src2 in single precision | nrkImageDifff32() |
 * | nrkImageDiffu8f32() (_v2) | Difference of two 8-bit images as floats: dst = (float)src1 - (float)src2 (exact), each source with its own stride | nrkImageDiffu8f32_v2() |
 * | nrkImageDiffu8s8() | Halved difference of two 8-bit images: dst = (src1 >> 1) - (src2 >> 1), in -127..127 | nrkImageDiffu8s8() |
 * | nrkAbsDiffu8() (_v2) | Absolute difference of two 8-bit images: dst = \|src1 - src2\|, each source with its own stride | nrkAbsDiffu8_v2() |
 * | nrkAbsDiffs32() (_v2) | Absolute difference of two signed 32-bit images: dst = \|src1 - src2\|, each source with its own stride | nrkAbsDiffs32_v2() |
 * | nrkAbsDifff32() (_v2) | Absolute difference of two float images: dst = \|src1 - src2\|, each source with its own stride | nrkAbsDifff32_v2() |
 * | nrkAbsDiffVu8() | Absolute difference of a 8-bit image from one value: dst = \|src - value\| | nrkAbsDiffVu8() |
 * | nrkAbsDiffVs32() | Absolute difference of a signed 32-bit image from one value: dst = \|src - value\| | nrkAbsDiffVs32() |
 * | nrkAbsDiffVf32() | Absolute difference of a float image from one value: dst = \|src - value\| | nrkAbsDiffVf32() |
 * | nrkAbsDiffVc4u8() | Absolute difference of an interleaved 4-channel 8-bit image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc4u8() |
 * | nrkAbsDiffVc4s32() | Absolute difference of an interleaved 4-channel signed 32-bit image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc4s32() |
 * | nrkAbsDiffVc4f32() | Absolute difference of an interleaved 4-channel float image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc4f32() |
 * | nrkAbsDiffVc3u8() | Absolute difference of an interleaved 3-channel 8-bit image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc3u8() |
 * | nrkAbsDiffVc3s32() | Absolute difference of an interleaved 3-channel signed 32-bit image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc3s32() |
 * | nrkAbsDiffVc3f32() | Absolute difference of an interleaved 3-channel float image from one value per channel: channel k of a pixel is compared with value(k+1) | nrkAbsDiffVc3f32() |
 * | nrkAddu8u16() | Sum of two 8-bit images into 16 bits: dst = src1 + src2 (exact) | nrkAddu8u16() |
 * | nrkAdds16() (_v2) | Sum of two signed 16-bit images: dst = src1 + src2; policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkAdds16_v2() |
 * | nrkAddf32() (_v2) | Sum of two float images: dst = src1 + src2 in single precision | nrkAddf32_v2() |
 * | nrkAddu8() | Sum of two 8-bit images: dst = src1 + src2; policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkAddu8() |
 * | nrkAddu16u8u16() | Sum of a 16-bit and an 8-bit image: dst = src1 + src2 as 16 bits; policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkAddu16u8u16() |
 * | nrkSubtractu8() | Difference of two 8-bit images: dst = src1 - src2; policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkSubtractu8() |
 * | nrkSubtracts16() | Difference of two signed 16-bit images: dst = src1 - src2; policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkSubtracts16() |
 * | nrkSubtractu8s16() | Difference of two 8-bit images into signed 16 bits: dst = src1 - src2 (exact) | nrkSubtractu8s16() |
 * | nrkAddScalarf32() | Adds a scalar to a float image: dst = src + scalar | nrkAddScalarf32() |
 * | nrkAddScalars16() | Adds a scalar to a signed 16-bit image: dst = src + scalar, clamped to -32768..32767 | nrkAddScalars16() |
 * | nrkMultiplyScalarf32() | Multiplies a float image by a scalar: dst = src x scalar | nrkMultiplyScalarf32() |
 * | nrkMultiplyScalars16() | Multiplies a signed 16-bit image by an 8-bit scalar and shifts: dst = src x scalar divided by 2^shift rounding halves up (a negative shift multiplies by 2^-shift), the exact value clamped to -32768..32767 | nrkMultiplyScalars16() |
 * | nrkAddWeightedu8() (_v2) | Weighted sum of two 8-bit images with an offset: dst = (A x src1 + B x src2 + G) / 256 rounded half to even and clamped to 0..255, with A, B, G the weights alpha, beta and gamma in Q8 | nrkAddWeightedu8_v2() |
 * | nrkAddSquaredu8u16() | Accumulates squares: dst = src2 + src1 x src1 divided by 2^scaleFactor rounding halves up (a negative factor multiplies), the exact value clamped to 0..65535 | nrkAddSquaredu8u16() |
 * | nrkElementMultiplyu8u16() (_v2) | Product of two 8-bit images into 16 bits: dst = src1 x src2 (exact) | nrkElementMultiplyu8u16_v2() |
 * | nrkElementMultiplyf32() | Product of two float images: dst = src1 x src2 in single precision | nrkElementMultiplyf32() |
 * | nrkElementMultiplys16() | Scaled product of two signed 16-bit images into signed 16 bits: dst = src1 x src2 divided by 2^scaleFactor rounding halves up (a negative factor multiplies by 2^-scaleFactor); policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkElementMultiplys16() |
 * | nrkElementMultiplyu8s16() | Scaled product of two 8-bit images into signed 16 bits: dst = src1 x src2 divided by 2^scaleFactor rounding halves up (a negative factor multiplies by 2^-scaleFactor); policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkElementMultiplyu8s16() |
 * | nrkElementMultiplyu8() | Scaled product of two 8-bit images: dst = src1 x src2 divided by 2^scaleFactor rounding halves up (a negative factor multiplies by 2^-scaleFactor); policy NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits | nrkElementMultiplyu8() |
 * | nrkMagnitudes16() | Gradient magnitude of two signed 16-bit images: floor(sqrt(src1^2 + src2^2)), exact, clamped to 0..32767 | nrkMagnitudes16() |
 * | nrkPhases16() | Gradient angle of two signed 16-bit images: the angle of (src1, src2) counter-clockwise from the positive src1 axis in 256 steps per turn (0..255; 64 is a quarter turn), from a fast arctangent approximation rounded to the nearest step (a full turn gives 0); (0, 0) gives 0 | nrkPhases16() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Saturating difference of two 8-bit images: dst = max(src1 - src2, 0).
 *
 * Packed images: every row is srcWidth bytes, without padding.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, packed
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, packed
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`.
 */
NRK_API void nrkImageDiffu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Saturating difference of two 8-bit images: dst = max(src1 - src2, 0).
 *
 * src1 and src2 share srcStride; every row holds srcWidth bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkImageDiffu8_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Saturating difference of two signed 16-bit images: dst = src1 - src2 clamped to
 *   -32768..32767.
 *
 * src1 and src2 share srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkImageDiffs16(const int16_t* NRK_RESTRICT src1, const int16_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Difference of two float images: dst = src1 - src2 in single precision.
 *
 * src1 and src2 share srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkImageDifff32(const float32_t* NRK_RESTRICT src1, const float32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Difference of two 8-bit images as floats: dst = (float)src1 - (float)src2 (exact).
 *
 * src1 and src2 share srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkImageDiffu8f32(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Halved difference of two 8-bit images: dst = (src1 >> 1) - (src2 >> 1), in -127..127.
 *
 * src1 and src2 share srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkImageDiffu8s8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Difference of two 8-bit images as floats: dst = (float)src1 - (float)src2 (exact), each
 *   source with its own stride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `src2Stride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `srcWidth`, `src2Stride` = `srcWidth`, `dstStride` =
 * `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `src1Stride == 0 || src1Stride >= srcWidth`;
 *   `src2Stride == 0 || src2Stride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkImageDiffu8f32_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, unsigned int srcWidth, unsigned int srcHeight, unsigned int src1Stride, unsigned int src2Stride, float* NRK_RESTRICT dst, unsigned int dstStride);
/**
 * @brief Absolute difference of two 8-bit images: dst = |src1 - src2|.
 *
 * src1 and src2 share srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkAbsDiffu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of two 8-bit images: dst = |src1 - src2|, each source with its own
 *   stride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `src2Stride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `srcWidth`, `src2Stride` = `srcWidth`, `dstStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `src1Stride == 0 || src1Stride >= srcWidth`; `src2Stride == 0 || src2Stride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkAbsDiffu8_v2(const uint8_t* NRK_RESTRICT src1, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of two signed 32-bit images: dst = |src1 - src2|.
 *
 * src1 and src2 share srcStride. For int32 the result is the low 32 bits of the exact magnitude
 * (|INT32_MIN - 0| stays INT32_MIN).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDiffs32(const int32_t* NRK_RESTRICT src1, const int32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of two signed 32-bit images: dst = |src1 - src2|, each source with its
 *   own stride. For int32 the result is the low 32 bits of the exact magnitude (|INT32_MIN - 0|
 *   stays INT32_MIN).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `src1Stride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `src2Stride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `srcWidth * 4`, `src2Stride` = `srcWidth * 4`,
 * `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `src1Stride == 0 || src1Stride >= srcWidth * 4`; `src2Stride == 0 || src2Stride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDiffs32_v2(const int32_t* NRK_RESTRICT src1, uint32_t src1Stride, const int32_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of two float images: dst = |src1 - src2|.
 *
 * src1 and src2 share srcStride. The float difference is rounded once; NaN stays NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDifff32(const float32_t* NRK_RESTRICT src1, const float32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of two float images: dst = |src1 - src2|, each source with its own
 *   stride. The float difference is rounded once; NaN stays NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `src1Stride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `src2Stride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `srcWidth * 4`, `src2Stride` = `srcWidth * 4`,
 * `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `src1Stride == 0 || src1Stride >= srcWidth * 4`; `src2Stride == 0 || src2Stride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDifff32_v2(const float32_t* NRK_RESTRICT src1, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of a 8-bit image from one value: dst = |src - value|.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkAbsDiffVu8(const uint8_t* NRK_RESTRICT src, uint8_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of a signed 32-bit image from one value: dst = |src - value|. For
 *   int32 the result is the low 32 bits of the exact magnitude (|INT32_MIN - 0| stays INT32_MIN).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDiffVs32(const int32_t* NRK_RESTRICT src, int32_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of a float image from one value: dst = |src - value|. The float
 *   difference is rounded once; NaN stays NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDiffVf32(const float32_t* NRK_RESTRICT src, float32_t value, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 4-channel 8-bit image from one value per channel:
 *   channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 4 elements.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkAbsDiffVc4u8(const uint8_t* NRK_RESTRICT src, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 4-channel signed 32-bit image from one value per
 *   channel: channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 4 elements. For int32 the result is the low 32 bits of the exact
 * magnitude (|INT32_MIN - 0| stays INT32_MIN).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 16` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 16` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 16`, `dstStride` = `srcWidth * 16` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4 *
 * 4`; `dstStride == 0 || dstStride >= srcWidth * 4 * 4`.
 */
NRK_API void nrkAbsDiffVc4s32(const int32_t* NRK_RESTRICT src, int32_t value1, int32_t value2, int32_t value3, int32_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 4-channel float image from one value per channel:
 *   channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 4 elements. The float difference is rounded once; NaN stays NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 16` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 16` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 16`, `dstStride` = `srcWidth * 16` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4 *
 * 4`; `dstStride == 0 || dstStride >= srcWidth * 4 * 4`.
 */
NRK_API void nrkAbsDiffVc4f32(const float32_t* NRK_RESTRICT src, float32_t value1, float32_t value2, float32_t value3, float32_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 3-channel 8-bit image from one value per channel:
 *   channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 3 elements.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkAbsDiffVc3u8(const uint8_t* NRK_RESTRICT src, uint8_t value1, uint8_t value2, uint8_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 3-channel signed 32-bit image from one value per
 *   channel: channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 3 elements. For int32 the result is the low 32 bits of the exact
 * magnitude (|INT32_MIN - 0| stays INT32_MIN).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 12` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 12` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 12`, `dstStride` = `srcWidth * 12` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3 *
 * 4`; `dstStride == 0 || dstStride >= srcWidth * 3 * 4`.
 */
NRK_API void nrkAbsDiffVc3s32(const int32_t* NRK_RESTRICT src, int32_t value1, int32_t value2, int32_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Absolute difference of an interleaved 3-channel float image from one value per channel:
 *   channel k of a pixel is compared with value(k+1).
 *
 * srcWidth counts pixels of 3 elements. The float difference is rounded once; NaN stays NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 12` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 12` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 12`, `dstStride` = `srcWidth * 12` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3 *
 * 4`; `dstStride == 0 || dstStride >= srcWidth * 3 * 4`.
 */
NRK_API void nrkAbsDiffVc3f32(const float32_t* NRK_RESTRICT src, float32_t value1, float32_t value2, float32_t value3, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Sum of two 8-bit images into 16 bits: dst = src1 + src2 (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 * `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API void nrkAddu8u16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Saturating sum of two signed 16-bit images: dst = src1 + src2 clamped to -32768..32767.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 * `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API void nrkAdds16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Sum of two float images: dst = src1 + src2 in single precision.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 4` bytes, stride `src1Stride` rounded down to a multiple
 *   of 4 bytes
 * - `src2` (in): `height` rows x `width * 4` bytes, stride `src2Stride` rounded down to a multiple
 *   of 4 bytes
 * - `dst` (out): `height` rows x `width * 4` bytes, stride `dstStride` rounded down to a multiple
 *   of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 4`, `src2Stride` = `width * 4`, `dstStride` =
 * `width * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 4`;
 * `src2Stride == 0 || src2Stride >= width * 4`; `dstStride == 0 || dstStride >= width * 4`.
 */
NRK_API void nrkAddf32(const float32_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Sum of two float images: dst = src1 + src2 in single precision.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 4` bytes, stride `src1Stride` rounded down to a multiple
 *   of 4 bytes
 * - `src2` (in): `height` rows x `width * 4` bytes, stride `src2Stride` rounded down to a multiple
 *   of 4 bytes
 * - `dst` (out): `height` rows x `width * 4` bytes, stride `dstStride` rounded down to a multiple
 *   of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 4`, `src2Stride` = `width * 4`, `dstStride` =
 * `width * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 4`;
 *   `src2Stride == 0 || src2Stride >= width * 4`; `dstStride == 0 || dstStride >= width * 4`.
 */
NRK_API nrkStatus nrkAddf32_v2(const float32_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Sum of two 8-bit images: dst = src1 + src2; policy NORLAK_CONVERT_POLICY_SATURATE clamps
 *   to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits.
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` = `width`
 * bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width`; `src2Stride == 0 || src2Stride >= width`;
 *   `dstStride == 0 || dstStride >= width`.
 */
NRK_API nrkStatus nrkAddu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Sum of two signed 16-bit images: dst = src1 + src2; policy NORLAK_CONVERT_POLICY_SATURATE
 *   clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits.
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkAdds16_v2(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst, uint32_t dstStride);
/**
 * @brief Sum of a 16-bit and an 8-bit image: dst = src1 + src2 as 16 bits; policy
 *   NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP
 *   keeps the low bits.
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkAddu16u8u16(const uint16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint16_t* dst, uint32_t dstStride);
/**
 * @brief Difference of two 8-bit images: dst = src1 - src2; policy NORLAK_CONVERT_POLICY_SATURATE
 *   clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP keeps the low bits.
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` = `width`
 * bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width`; `src2Stride == 0 || src2Stride >= width`;
 *   `dstStride == 0 || dstStride >= width`.
 */
NRK_API nrkStatus nrkSubtractu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Difference of two signed 16-bit images: dst = src1 - src2; policy
 *   NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP
 *   keeps the low bits.
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkSubtracts16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst, uint32_t dstStride);
/**
 * @brief Difference of two 8-bit images into signed 16 bits: dst = src1 - src2 (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkSubtractu8s16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adds a scalar to a float image: dst = src + scalar.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkAddScalarf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t scalar, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adds a scalar to a signed 16-bit image: dst = src + scalar, clamped to -32768..32767.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkAddScalars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t scalar, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Multiplies a float image by a scalar: dst = src x scalar.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkMultiplyScalarf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t scalar, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Multiplies a signed 16-bit image by an 8-bit scalar and shifts: dst = src x scalar divided
 *   by 2^shift rounding halves up (a negative shift multiplies by 2^-shift), the exact value
 *   clamped to -32768..32767.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkMultiplyScalars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t scalar, int8_t shift, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Weighted sum of two 8-bit images: dst = (A x src1 + B x src2 + 128) >> 8 clamped to
 *   0..255, with A and B the weights alpha and beta in Q8 (x 256, rounded half away from zero).
 *
 * The sum is exact for every weight: none wraps. A weight of magnitude 2^23 or more counts as
 * the Q8 value of its sign that is largest in 32 bits (2^31 - 1 or -2^31).
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `src2Stride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `srcWidth`, `src2Stride` = `srcWidth`, `dstStride` =
 * `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `src1Stride == 0 || src1Stride >= srcWidth`;
 *   `src2Stride == 0 || src2Stride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 *   `isfinite(alpha)`; `isfinite(beta)`.
 */
NRK_API nrkStatus nrkAddWeightedu8(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t alpha, float32_t beta, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Weighted sum of two 8-bit images with an offset: dst = (A x src1 + B x src2 + G) / 256
 *   rounded half to even and clamped to 0..255, with A, B, G the weights alpha, beta and gamma in
 *   Q8.
 *
 * Q8 is x 256 rounded half away from zero. The sum is exact for every weight: none wraps, and
 * neither does the sum with G. A weight of magnitude 2^23 or more counts as the Q8 value of its
 * sign that is largest in 32 bits (2^31 - 1 or -2^31).
 *
 * dst may be src1 with the same stride (in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `src2Stride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `srcWidth`, `src2Stride` = `srcWidth`, `dstStride` =
 * `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `src1Stride == 0 || src1Stride >= srcWidth`;
 *   `src2Stride == 0 || src2Stride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 *   `isfinite(alpha)`; `isfinite(beta)`; `isfinite(gamma)`.
 */
NRK_API nrkStatus nrkAddWeightedu8_v2(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, float32_t alpha, float32_t beta, float32_t gamma, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Accumulates squares: dst = src2 + src1 x src1 divided by 2^scaleFactor rounding halves up
 *   (a negative factor multiplies), the exact value clamped to 0..65535.
 *
 * dst may be src2 with the same stride (accumulation in place).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkAddSquaredu8u16(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint16_t* src2, uint32_t src2Stride, int8_t scaleFactor, uint16_t* dst, uint32_t dstStride);
/**
 * @brief Product of two 8-bit images into 16 bits: dst = src1 x src2 (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 * `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API void nrkElementMultiplyu8u16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Product of two 8-bit images into 16 bits: dst = src1 x src2 (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkElementMultiplyu8u16_v2(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Product of two float images: dst = src1 x src2 in single precision.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 4` bytes, stride `src1Stride` rounded down to a multiple
 *   of 4 bytes
 * - `src2` (in): `height` rows x `width * 4` bytes, stride `src2Stride` rounded down to a multiple
 *   of 4 bytes
 * - `dst` (out): `height` rows x `width * 4` bytes, stride `dstStride` rounded down to a multiple
 *   of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 4`, `src2Stride` = `width * 4`, `dstStride` =
 * `width * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 4`;
 * `src2Stride == 0 || src2Stride >= width * 4`; `dstStride == 0 || dstStride >= width * 4`.
 */
NRK_API void nrkElementMultiplyf32(const float32_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const float32_t* src2, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Scaled product of two signed 16-bit images into signed 16 bits: dst = src1 x src2 divided
 *   by 2^scaleFactor rounding halves up (a negative factor multiplies by 2^-scaleFactor); policy
 *   NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP
 *   keeps the low bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkElementMultiplys16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Scaled product of two 8-bit images into signed 16 bits: dst = src1 x src2 divided by
 *   2^scaleFactor rounding halves up (a negative factor multiplies by 2^-scaleFactor); policy
 *   NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP
 *   keeps the low bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width`; `src2Stride == 0 || src2Stride >= width`;
 *   `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkElementMultiplyu8s16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Scaled product of two 8-bit images: dst = src1 x src2 divided by 2^scaleFactor rounding
 *   halves up (a negative factor multiplies by 2^-scaleFactor); policy
 *   NORLAK_CONVERT_POLICY_SATURATE clamps to the destination range, NORLAK_CONVERT_POLICY_WRAP
 *   keeps the low bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` = `width`
 * bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for any other policy;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`, `dst`; non-zero `width`,
 *   `height`; `src1Stride == 0 || src1Stride >= width`; `src2Stride == 0 || src2Stride >= width`;
 *   `dstStride == 0 || dstStride >= width`.
 */
NRK_API nrkStatus nrkElementMultiplyu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Gradient magnitude of two signed 16-bit images: floor(sqrt(src1^2 + src2^2)), exact, clamped
 *   to 0..32767.
 *
 * Every column gives the same exact value ((3, 4) gives 5, (1, 0) gives 1, (300, 400) gives 500).
 * Lengths of 32768 and more, up to 46340.95 for (-32768, -32768), give 32767.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride` rounded down to a multiple
 *   of 2 bytes
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkMagnitudes16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Gradient angle of two signed 16-bit images: the angle of (src1, src2) counter-clockwise
 *   from the positive src1 axis in 256 steps per turn (0..255; 64 is a quarter turn), from a fast
 *   arctangent approximation rounded to the nearest step (a full turn gives 0); (0, 0) gives 0.
 *
 * The last width mod 8 columns of a row use another approximation that may differ by 1.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width * 2` bytes, stride `src1Stride` rounded down to a multiple
 *   of 2 bytes
 * - `src2` (in): `height` rows x `width * 2` bytes, stride `src2Stride` rounded down to a multiple
 *   of 2 bytes
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width * 2`, `src2Stride` = `width * 2`, `dstStride` =
 * `width` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width * 2`;
 *   `src2Stride == 0 || src2Stride >= width * 2`; `dstStride == 0 || dstStride >= width`.
 */
NRK_API nrkStatus nrkPhases16(const int16_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup bitwise Bitwise operations, element setting, transposes, flips and rotations
 *
 * Of several versions, call the newest that returns nrkStatus: nrkTransposeu8_v2,
 * nrkTransposeu16_v2 and nrkTransposef32_v2 add a status to the transposes of the same name.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkSetElementsu8() | Sets the elements of a 8-bit image to value, in place: every element when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsu8() |
 * | nrkSetElementss32() | Sets the elements of a signed 32-bit image to value, in place: every element when mask is NULL, else those whose mask byte is not 0 | nrkSetElementss32() |
 * | nrkSetElementsf32() | Sets the elements of a float image to value, in place: every element when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsf32() |
 * | nrkSetElementsc4u8() | Sets the pixels of an interleaved 4-channel 8-bit image to (value1 .. value4), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc4u8() |
 * | nrkSetElementsc4s32() | Sets the pixels of an interleaved 4-channel signed 32-bit image to (value1 .. value4), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc4s32() |
 * | nrkSetElementsc4f32() | Sets the pixels of an interleaved 4-channel float image to (value1 .. value4), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc4f32() |
 * | nrkSetElementsc3u8() | Sets the pixels of an interleaved 3-channel 8-bit image to (value1 .. value3), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc3u8() |
 * | nrkSetElementsc3s32() | Sets the pixels of an interleaved 3-channel signed 32-bit image to (value1 .. value3), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc3s32() |
 * | nrkSetElementsc3f32() | Sets the pixels of an interleaved 3-channel float image to (value1 .. value3), in place: every pixel when mask is NULL, else those whose mask byte is not 0 | nrkSetElementsc3f32() |
 * | nrkBitwiseOru8() | Bitwise OR of two 8-bit images: dst = src1 \| src2 where the mask byte is not 0 and 0 elsewhere; a null mask ORs every element | nrkBitwiseOru8() |
 * | nrkBitwiseOrs32() | Bitwise OR of two 32-bit images: dst = src1 \| src2 where the element's mask byte is not 0 and 0 elsewhere; a null mask ORs every element | nrkBitwiseOrs32() |
 * | nrkBitwiseAndu8() | Bitwise AND of two 8-bit images: dst = src1 & src2; in place when dst is src1 and the strides are equal | nrkBitwiseAndu8() |
 * | nrkBitwiseXoru8() | Bitwise exclusive OR of two 8-bit images: dst = src1 ^ src2; in place when dst is src1 and the strides are equal | nrkBitwiseXoru8() |
 * | nrkBitwiseNotu8() | Bitwise NOT of an 8-bit image: dst = ~src; in place when dst is src and the strides are equal | nrkBitwiseNotu8() |
 * | nrkTransposeu8() (_v2) | Transposes a 8-bit image: source pixel (row y, column x) goes to destination (row x, column y) | nrkTransposeu8_v2() |
 * | nrkTransposeu16() (_v2) | Transposes a 16-bit image: source pixel (row y, column x) goes to destination (row x, column y) | nrkTransposeu16_v2() |
 * | nrkTransposef32() (_v2) | Transposes a float image: source pixel (row y, column x) goes to destination (row x, column y) | nrkTransposef32_v2() |
 * | nrkTransposeRGB888u8() | Transposes an interleaved RGB888 image (3-byte pixels): source pixel (y, x) goes to destination (x, y) | nrkTransposeRGB888u8() |
 * | nrkFlipu8() | Flips an 8-bit image horizontally, vertically or both (dir); in place when src == dst and the strides are equal | nrkFlipu8() |
 * | nrkFlipu16() | Flips a 16-bit image horizontally, vertically or both (dir); in place when src == dst and the strides are equal | nrkFlipu16() |
 * | nrkFlipRGB888u8() | Flips an interleaved RGB888 image horizontally, vertically or both (dir); in place when src == dst and the strides are equal | nrkFlipRGB888u8() |
 * | nrkRotateImageu8() | Rotates an 8-bit image clockwise by 90, 180 or 270 degrees (degree) | nrkRotateImageu8() |
 * | nrkRotateImageInterleavedu8() | Rotates an interleaved 2-channel 8-bit image (2-byte pixels, such as CbCr) clockwise by 90, 180 or 270 degrees (degree) | nrkRotateImageInterleavedu8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Sets the elements of a 8-bit image to value, in place: every element when mask is NULL,
 *   else those whose mask byte is not 0.
 *
 * mask is srcWidth bytes a row; a zero maskStride reads its first row for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkSetElementsu8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the elements of a signed 32-bit image to value, in place: every element when mask is
 *   NULL, else those whose mask byte is not 0.
 *
 * mask is srcWidth bytes a row; a zero maskStride reads its first row for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API void nrkSetElementss32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the elements of a float image to value, in place: every element when mask is NULL,
 *   else those whose mask byte is not 0.
 *
 * mask is srcWidth bytes a row; a zero maskStride reads its first row for every row. Floats are
 * stored by bit pattern.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API void nrkSetElementsf32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 4-channel 8-bit image to (value1 .. value4), in place:
 *   every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API void nrkSetElementsc4u8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 4-channel signed 32-bit image to (value1 .. value4), in
 *   place: every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 4 * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 16` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4 * 4`.
 */
NRK_API void nrkSetElementsc4s32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value1, int32_t value2, int32_t value3, int32_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 4-channel float image to (value1 .. value4), in place:
 *   every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row. Floats are stored by bit pattern.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 4 * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 16` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4 * 4`.
 */
NRK_API void nrkSetElementsc4f32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value1, float32_t value2, float32_t value3, float32_t value4, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 3-channel 8-bit image to (value1 .. value3), in place:
 *   every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`.
 */
NRK_API void nrkSetElementsc3u8(uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t value1, uint8_t value2, uint8_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 3-channel signed 32-bit image to (value1 .. value3), in
 *   place: every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 3 * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 12` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3 * 4`.
 */
NRK_API void nrkSetElementsc3s32(int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t value1, int32_t value2, int32_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Sets the pixels of an interleaved 3-channel float image to (value1 .. value3), in place:
 *   every pixel when mask is NULL, else those whose mask byte is not 0.
 *
 * srcWidth counts pixels; mask holds one byte per pixel, and a zero maskStride reads its first row
 * for every row. Floats are stored by bit pattern.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (out): `srcHeight` rows x `srcWidth * 3 * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 12` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3 * 4`.
 */
NRK_API void nrkSetElementsc3f32(float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t value1, float32_t value2, float32_t value3, const uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Bitwise OR of two 8-bit images: dst = src1 | src2 where the mask byte is not 0 and 0
 *   elsewhere; a null mask ORs every element.
 *
 * src1, src2 share srcStride; a zero maskStride reads the first mask row for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride >= srcWidth`;
 * `dstStride >= srcWidth`.
 */
NRK_API void nrkBitwiseOru8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Bitwise OR of two 32-bit images: dst = src1 | src2 where the element's mask byte is not 0
 *   and 0 elsewhere; a null mask ORs every element.
 *
 * src1, src2 share srcStride; mask has one byte per element, and a zero maskStride reads its first
 * row for every row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 * - `mask` (in): `maskStride ? srcHeight : 1` rows x `srcWidth` bytes, stride `maskStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride >= srcWidth * 4`;
 * `dstStride >= srcWidth * 4`.
 */
NRK_API void nrkBitwiseOrs32(const int32_t* NRK_RESTRICT src1, const int32_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, uint8_t* NRK_RESTRICT mask, uint32_t maskStride);
/**
 * @brief Bitwise AND of two 8-bit images: dst = src1 & src2; in place when dst is src1 and the
 *   strides are equal.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` = `width`
 * bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width`;
 *   `src1 != dst || dstStride == src1Stride` (a zero `dstStride` stands for `width`, a zero
 *   `src1Stride` stands for `width`).
 */
NRK_API nrkStatus nrkBitwiseAndu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Bitwise exclusive OR of two 8-bit images: dst = src1 ^ src2; in place when dst is src1 and
 *   the strides are equal.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` = `width`
 * bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width`;
 *   `src1 != dst || dstStride == src1Stride` (a zero `dstStride` stands for `width`, a zero
 *   `src1Stride` stands for `width`).
 */
NRK_API nrkStatus nrkBitwiseXoru8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Bitwise NOT of an 8-bit image: dst = ~src; in place when dst is src and the strides are
 *   equal.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `srcStride`
 * - `dst` (out): `height` rows x `width` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `width`, `dstStride` = `width` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `width`, `height`; `srcStride == 0 || srcStride >= width`;
 *   `dstStride == 0 || dstStride >= width`; `src != dst || dstStride == srcStride` (a zero
 *   `dstStride` stands for `width`, a zero `srcStride` stands for `width`).
 */
NRK_API nrkStatus nrkBitwiseNotu8(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Transposes a 8-bit image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcHeight` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcHeight`.
 */
NRK_API void nrkTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes a 16-bit image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcHeight * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcHeight * 2`.
 */
NRK_API void nrkTransposeu16(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes a float image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcWidth` rows x `srcHeight * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcHeight * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcHeight * 4`.
 */
NRK_API void nrkTransposef32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes a 8-bit image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcHeight` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcHeight`.
 */
NRK_API nrkStatus nrkTransposeu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes a 16-bit image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcHeight * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcHeight * 2`.
 */
NRK_API nrkStatus nrkTransposeu16_v2(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes a float image: source pixel (row y, column x) goes to destination (row x,
 *   column y).
 *
 * The destination has srcHeight columns and srcWidth rows. Pixels are moved as bytes (float bit
 * patterns unchanged).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcWidth` rows x `srcHeight * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcHeight * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcHeight * 4`.
 */
NRK_API nrkStatus nrkTransposef32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Transposes an interleaved RGB888 image (3-byte pixels): source pixel (y, x) goes to
 *   destination (x, y).
 *
 * The destination has srcHeight pixels a row and srcWidth rows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcHeight * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 *   `dstStride == 0 || dstStride >= srcHeight * 3`.
 */
NRK_API nrkStatus nrkTransposeRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Flips an 8-bit image horizontally, vertically or both (dir); in place when src == dst and
 *   the strides are equal.
 *
 * An in-place call with two strides writes nothing (an "Error: nrkFlipu8 - Try to do in place but
 * srcStride != dstStride" record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `dir >= 1`; `dir <= 3`.
 */
NRK_API void nrkFlipu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkFlipDir dir);
/**
 * @brief Flips a 16-bit image horizontally, vertically or both (dir); in place when src == dst and
 *   the strides are equal.
 *
 * An in-place call with two strides writes nothing (an "Error: nrkFlipu16 - Try to do in place but
 * srcStride != dstStride" record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `dir >= 1`; `dir <= 3`.
 */
NRK_API void nrkFlipu16(const uint16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* dst, uint32_t dstStride, nrkFlipDir dir);
/**
 * @brief Flips an interleaved RGB888 image horizontally, vertically or both (dir); in place when
 *   src == dst and the strides are equal.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an unknown direction or an
 *   in-place call with two strides (the latter logged); NORLAK_EBADPARAM, nothing written, unless:
 *   non-null `src`, `dst`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 3`; `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API nrkStatus nrkFlipRGB888u8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkFlipDir dir);
/**
 * @brief Rotates an 8-bit image clockwise by 90, 180 or 270 degrees (degree).
 *
 * For 90 and 270 the destination has srcHeight columns and srcWidth rows and must not be the
 * source; 180 may work in place with one stride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `degree == 2 ? srcHeight : srcWidth` rows x `degree == 2 ? srcWidth : srcHeight`
 *   bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `degree == NORLAK_ROTATE_180 ?
 * srcWidth : srcHeight` bytes (the packed destination row).
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an in-place quarter turn or an
 *   in-place half turn with two strides; NORLAK_EBADPARAM, nothing written, unless: non-null `src`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `degree >= 1 && degree <= 3`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= (degree ==
 *   NORLAK_ROTATE_180 ? srcWidth : srcHeight)`.
 */
NRK_API nrkStatus nrkRotateImageu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkRotateDegree degree);
/**
 * @brief Rotates an interleaved 2-channel 8-bit image (2-byte pixels, such as CbCr) clockwise by
 *   90, 180 or 270 degrees (degree).
 *
 * srcWidth counts pixels. For 90 and 270 the destination has srcHeight pixels a row and srcWidth
 * rows and must not be the source; 180 may work in place with one stride. Strides are bytes, used
 * as given (odd ones too): pixel (x, y) starts y x stride + 2 x bytes in. A 180-degree turn with
 * two even strides is done by nrkFlipu16 (its checks and trace record); with an odd one, here.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `degree == 2 ? srcHeight : srcWidth` rows x
 *   `(degree == 2 ? srcWidth : srcHeight) * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `(degree ==
 * NORLAK_ROTATE_180 ? srcWidth : srcHeight) * 2` bytes (the packed destination row).
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an in-place quarter turn or an
 *   in-place half turn with two strides; NORLAK_EBADPARAM, nothing written, unless: non-null `src`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `degree >= 1 && degree <= 3`; `dstStride == 0 || dstStride >= (degree == NORLAK_ROTATE_180 ?
 *   srcWidth : srcHeight) * 2`.
 */
NRK_API nrkStatus nrkRotateImageInterleavedu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkRotateDegree degree);

/** @} */

/**
 * @defgroup dotproducts Dot products, distances and clustering
 *
 * Families with several versions:
 * - nrkMatrixMultiplyf32_v2: call it; it returns a status (NORLAK_ENORES without scratch
 *   memory) where nrkMatrixMultiplyf32 only logs.
 * - nrkSumOfAbsoluteDiffs8x8u8_v2: call it; it adds the patch and output strides (no status).
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkDotProducts8() | Dot product of two signed 8-bit vectors of abSize elements (exact, modulo 2^32) | nrkDotProducts8() |
 * | nrkDotProductu8() | Dot product of two unsigned 8-bit vectors of abSize elements (exact, modulo 2^32) | nrkDotProductu8() |
 * | nrkDotProduct36x1s8() | Dot product of two signed 8-bit vectors of 36 elements (exact) | nrkDotProduct36x1s8() |
 * | nrkDotProduct36x1u8() | Dot product of two unsigned 8-bit vectors of 36 elements (exact) | nrkDotProduct36x1u8() |
 * | nrkDotProduct64x1s8() | Dot product of two signed 8-bit vectors of 64 elements (exact) | nrkDotProduct64x1s8() |
 * | nrkDotProduct64x1u8() | Dot product of two unsigned 8-bit vectors of 64 elements (exact) | nrkDotProduct64x1u8() |
 * | nrkDotProduct128x1s8() | Dot product of two signed 8-bit vectors of 128 elements (exact) | nrkDotProduct128x1s8() |
 * | nrkDotProduct128x1u8() | Dot product of two unsigned 8-bit vectors of 128 elements (exact) | nrkDotProduct128x1u8() |
 * | nrkDotProduct36x4s8() | Dot products of the signed 8-bit vector A with B, C, D and E (36 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct36x4s8() |
 * | nrkDotProduct36x4u8() | Dot products of the unsigned 8-bit vector A with B, C, D and E (36 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct36x4u8() |
 * | nrkDotProduct64x4s8() | Dot products of the signed 8-bit vector A with B, C, D and E (64 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct64x4s8() |
 * | nrkDotProduct64x4u8() | Dot products of the unsigned 8-bit vector A with B, C, D and E (64 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct64x4u8() |
 * | nrkDotProduct128x4s8() | Dot products of the signed 8-bit vector A with B, C, D and E (128 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct128x4s8() |
 * | nrkDotProduct128x4u8() | Dot products of the unsigned 8-bit vector A with B, C, D and E (128 elements each), written to dotProducts[0..3] (exact) | nrkDotProduct128x4u8() |
 * | nrkDotProductNorm36x4s8() | Normalised dot products of the signed 8-bit vector A with vB0..vB3 (36 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm36x4s8() |
 * | nrkDotProductNorm36x4u8() | Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (36 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm36x4u8() |
 * | nrkDotProductNorm64x4s8() | Normalised dot products of the signed 8-bit vector A with vB0..vB3 (64 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm64x4s8() |
 * | nrkDotProductNorm64x4u8() | Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (64 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm64x4u8() |
 * | nrkDotProductNorm128x4s8() | Normalised dot products of the signed 8-bit vector A with vB0..vB3 (128 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm128x4s8() |
 * | nrkDotProductNorm128x4u8() | Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (128 elements each): dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k] | nrkDotProductNorm128x4u8() |
 * | nrkDotProduct8x8u8() | Dot products of an 8x8 patch with nNum image windows: window k is centred at (nX + k, nY), its top-left pixel at (nX + k - 4, nY - 4) | nrkDotProduct8x8u8() |
 * | nrkDotProduct11x12u8() | Dot product of an 11-row, 12-column patch with the image window whose top-left pixel is (iX - 6, iY - 5), into dotProducts[0] | nrkDotProduct11x12u8() |
 * | nrkDotProductf32() | Dot product of two float vectors of N elements, summed in a fixed order (16 lanes, then 4, then the tail) so that C and NEON agree | nrkDotProductf32() |
 * | nrkBlockDotProductu8() | Sum of the products of two 8-bit blocks of blockWidth x blockHeight elements (exact, modulo 2^32) | nrkBlockDotProductu8() |
 * | nrkBlockDotProductf32() | Sum of the products of two float blocks of blockWidth x blockHeight elements | nrkBlockDotProductf32() |
 * | nrkMatrixMultiplys8s32() | Matrix product dst = src1 x src2 of signed 8-bit matrices into signed 32 bits | nrkMatrixMultiplys8s32() |
 * | nrkMatrixMultiplyf32() (_v2) | Matrix product dst = src1 x src2 of float matrices | nrkMatrixMultiplyf32_v2() |
 * | nrkCrossProduct3x1f32() | Cross products of N pairs of 3-vectors: c[3i..3i+2] = a[3i..3i+2] x b[3i..3i+2], each product rounded | nrkCrossProduct3x1f32() |
 * | nrkBitCountu8() | Number of set bits in len bytes | nrkBitCountu8() |
 * | nrkBitCount32x1u8() | Number of set bits in 32 bytes | nrkBitCount32x1u8() |
 * | nrkBitCount64x1u8() | Number of set bits in 64 bytes | nrkBitCount64x1u8() |
 * | nrkBitCount32x4u8() | Numbers of set bits in the 32-byte vectors A, B, C and D, written to count[0..3] | nrkBitCount32x4u8() |
 * | nrkBitCount64x4u8() | Numbers of set bits in the 64-byte vectors A, B, C and D, written to count[0..3] | nrkBitCount64x4u8() |
 * | nrkBitCountu32() | Number of set bits in len 32-bit words | nrkBitCountu32() |
 * | nrkHammingDistanceu8() | Hamming distance (number of differing bits) of two bit strings of len bytes | nrkHammingDistanceu8() |
 * | nrkHammingDistance32x1u8() | Hamming distance of two 32-byte bit strings | nrkHammingDistance32x1u8() |
 * | nrkHammingDistance32x1u8a4() | Hamming distance of two 32-byte bit strings (the name promises 4-byte aligned vectors; any address works) | nrkHammingDistance32x1u8a4() |
 * | nrkHammingDistance64x1u8() | Hamming distance of two 64-byte bit strings | nrkHammingDistance64x1u8() |
 * | nrkHammingDistance64x1u8a4() | Hamming distance of two 64-byte bit strings (the name promises 4-byte aligned vectors; any address works) | nrkHammingDistance64x1u8a4() |
 * | nrkHammingDistance32x4u8a4() | Hamming distances of the 32-byte bit string A to B, C, D and E, written to distances[0..3] | nrkHammingDistance32x4u8a4() |
 * | nrkHammingDistance64x4u8() | Hamming distances of the 64-byte bit string A to B, C, D and E, written to distances[0..3] | nrkHammingDistance64x4u8() |
 * | nrkHammingDistance64x4u8a4() | Hamming distances of the 64-byte bit string A to B, C, D and E, written to distances[0..3] | nrkHammingDistance64x4u8a4() |
 * | nrkSumOfAbsoluteDiffs8x8u8() (_v2) | Sum of absolute differences of an 8x8 patch with the window centred at every pixel of an image, one uint16 per pixel; the window of (x, y) has its top-left pixel at (x - 4, y - 4) | nrkSumOfAbsoluteDiffs8x8u8_v2() |
 * | nrkSumOfSquaredDiffs36x4s8() | Squared distances of the scaled 36-element vector A to B, C, D and E: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2), each difference squared after rounding | nrkSumOfSquaredDiffs36x4s8() |
 * | nrkSumOfSquaredDiffs36xNs8() | Squared distances of the scaled 36-element vector A to the numB vectors B[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2) | nrkSumOfSquaredDiffs36xNs8() |
 * | nrkSumOfSquaredDiffsu8() | Squared distances of the scaled 8-bit vector a (length elements) to the numB vectors bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2) | nrkSumOfSquaredDiffsu8() |
 * | nrkSumOfSquaredDiffss8() | Squared distances of the scaled signed 8-bit vector a (length elements) to the numB vectors bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2) | nrkSumOfSquaredDiffss8() |
 * | nrkSumOfSquaredDiffsf32() | Squared distances of the scaled float vector a (length elements) to the numB vectors bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2) | nrkSumOfSquaredDiffsf32() |
 * | nrkVecNormalize36s8f32() | Scales numVecs signed 8-bit vectors of 36 elements to floats of norm reqNorm: dst[36k + i] = float(src[i]) x (invLen[k] x reqNorm) | nrkVecNormalize36s8f32() |
 * | nrkClusterEuclideanNormed36f32() | One k-means step on 36-element float points of unit length (chord distance): assigns every listed point to its nearest centre, then writes the new centres (the members' means, scaled to unit length), the member counts, the bindings and the sums of distances | nrkClusterEuclideanNormed36f32() |
 * | nrkClusterEuclideanf32() | One k-means step on float points of dim elements (Euclidean distance): assigns every listed point to its nearest centre, then writes the new centres (the members' means), the member counts, the bindings and the sums of distances | nrkClusterEuclideanf32() |
 * | nrkClusterEuclideanNormedf32() | One k-means step on float points of dim elements and unit length (chord distance sqrt(max(0, 2 - 2 a.b))): assigns every listed point to its nearest centre, then writes the new centres (the members' means scaled to unit length), the member counts, the bindings and the sums of distances | nrkClusterEuclideanNormedf32() |
 * | nrkClusterEuclideanu8() | One k-means step on 8-bit points of dim elements (Euclidean distance to float centres): assigns points 0..numPixels-1 to their nearest centre, then writes the new centres (the members' means), the member counts, the bindings and the sums of distances | nrkClusterEuclideanu8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Dot product of two signed 8-bit vectors of abSize elements (exact, modulo 2^32).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `abSize` int8_t
 * - `b` (in): `abSize` int8_t
 *
 * @return the dot product; -1, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API int32_t nrkDotProducts8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b, uint32_t abSize);
/**
 * @brief Dot product of two unsigned 8-bit vectors of abSize elements (exact, modulo 2^32).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `abSize` uint8_t
 * - `b` (in): `abSize` uint8_t
 *
 * @return the dot product; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkDotProductu8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b, uint32_t abSize);
/**
 * @brief Dot product of two signed 8-bit vectors of 36 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 36 int8_t
 * - `b` (in): 36 int8_t
 *
 * @return the dot product; -1, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API int32_t nrkDotProduct36x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
/**
 * @brief Dot product of two unsigned 8-bit vectors of 36 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 36 uint8_t
 * - `b` (in): 36 uint8_t
 *
 * @return the dot product; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkDotProduct36x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Dot product of two signed 8-bit vectors of 64 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 64 int8_t
 * - `b` (in): 64 int8_t
 *
 * @return the dot product; -1, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API int32_t nrkDotProduct64x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
/**
 * @brief Dot product of two unsigned 8-bit vectors of 64 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 64 uint8_t
 * - `b` (in): 64 uint8_t
 *
 * @return the dot product; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkDotProduct64x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Dot product of two signed 8-bit vectors of 128 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 128 int8_t
 * - `b` (in): 128 int8_t
 *
 * @return the dot product; -1, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API int32_t nrkDotProduct128x1s8(const int8_t* NRK_RESTRICT a, const int8_t* NRK_RESTRICT b);
/**
 * @brief Dot product of two unsigned 8-bit vectors of 128 elements (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 128 uint8_t
 * - `b` (in): 128 uint8_t
 *
 * @return the dot product; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkDotProduct128x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Dot products of the signed 8-bit vector A with B, C, D and E (36 elements each), written
 *   to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 int8_t
 * - `B` (in): 36 int8_t
 * - `C` (in): 36 int8_t
 * - `D` (in): 36 int8_t
 * - `E` (in): 36 int8_t
 * - `dotProducts` (out): 4 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct36x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of the unsigned 8-bit vector A with B, C, D and E (36 elements each), written
 *   to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 uint8_t
 * - `B` (in): 36 uint8_t
 * - `C` (in): 36 uint8_t
 * - `D` (in): 36 uint8_t
 * - `E` (in): 36 uint8_t
 * - `dotProducts` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct36x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of the signed 8-bit vector A with B, C, D and E (64 elements each), written
 *   to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 int8_t
 * - `B` (in): 64 int8_t
 * - `C` (in): 64 int8_t
 * - `D` (in): 64 int8_t
 * - `E` (in): 64 int8_t
 * - `dotProducts` (out): 4 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct64x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of the unsigned 8-bit vector A with B, C, D and E (64 elements each), written
 *   to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 uint8_t
 * - `B` (in): 64 uint8_t
 * - `C` (in): 64 uint8_t
 * - `D` (in): 64 uint8_t
 * - `E` (in): 64 uint8_t
 * - `dotProducts` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of the signed 8-bit vector A with B, C, D and E (128 elements each), written
 *   to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 128 int8_t
 * - `B` (in): 128 int8_t
 * - `C` (in): 128 int8_t
 * - `D` (in): 128 int8_t
 * - `E` (in): 128 int8_t
 * - `dotProducts` (out): 4 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct128x4s8(const int8_t* NRK_RESTRICT A, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, int32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of the unsigned 8-bit vector A with B, C, D and E (128 elements each),
 *   written to dotProducts[0..3] (exact).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 128 uint8_t
 * - `B` (in): 128 uint8_t
 * - `C` (in): 128 uint8_t
 * - `D` (in): 128 uint8_t
 * - `E` (in): 128 uint8_t
 * - `dotProducts` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `dotProducts`.
 */
NRK_API void nrkDotProduct128x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the signed 8-bit vector A with vB0..vB3 (36 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 int8_t
 * - `vB0` (in): 36 int8_t
 * - `vB1` (in): 36 int8_t
 * - `vB2` (in): 36 int8_t
 * - `vB3` (in): 36 int8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm36x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (36 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 uint8_t
 * - `vB0` (in): 36 uint8_t
 * - `vB1` (in): 36 uint8_t
 * - `vB2` (in): 36 uint8_t
 * - `vB3` (in): 36 uint8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm36x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the signed 8-bit vector A with vB0..vB3 (64 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 int8_t
 * - `vB0` (in): 64 int8_t
 * - `vB1` (in): 64 int8_t
 * - `vB2` (in): 64 int8_t
 * - `vB3` (in): 64 int8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm64x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (64 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 uint8_t
 * - `vB0` (in): 64 uint8_t
 * - `vB1` (in): 64 uint8_t
 * - `vB2` (in): 64 uint8_t
 * - `vB3` (in): 64 uint8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm64x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the signed 8-bit vector A with vB0..vB3 (128 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 128 int8_t
 * - `vB0` (in): 128 int8_t
 * - `vB1` (in): 128 int8_t
 * - `vB2` (in): 128 int8_t
 * - `vB3` (in): 128 int8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm128x4s8(const int8_t* NRK_RESTRICT A, float32_t invLengthA, const int8_t* NRK_RESTRICT vB0, const int8_t* NRK_RESTRICT vB1, const int8_t* NRK_RESTRICT vB2, const int8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Normalised dot products of the unsigned 8-bit vector A with vB0..vB3 (128 elements each):
 *   dotProducts[k] = (float(A . vBk) x invLengthA) x invLengthsB[k].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 128 uint8_t
 * - `vB0` (in): 128 uint8_t
 * - `vB1` (in): 128 uint8_t
 * - `vB2` (in): 128 uint8_t
 * - `vB3` (in): 128 uint8_t
 * - `invLengthsB` (in): 4 float32_t
 * - `dotProducts` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `vB0`, `vB1`, `vB2`, `vB3`, `invLengthsB`, `dotProducts`.
 */
NRK_API void nrkDotProductNorm128x4u8(const uint8_t* NRK_RESTRICT A, float32_t invLengthA, const uint8_t* NRK_RESTRICT vB0, const uint8_t* NRK_RESTRICT vB1, const uint8_t* NRK_RESTRICT vB2, const uint8_t* NRK_RESTRICT vB3, float32_t* NRK_RESTRICT invLengthsB, float32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot products of an 8x8 patch with nNum image windows: window k is centred at (nX + k, nY),
 *   its top-left pixel at (nX + k - 4, nY - 4).
 *
 * ptch is packed (8 rows of 8 bytes); img rows are imgW bytes apart; pixels outside the image are
 * mirrored at its edges without repeating the edge pixel (the rule of NORLAK_BORDER_REFLECT_V2).
 * Results go to dotProducts[0..nNum-1], all 0 when imgH is 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `ptch` (in): 64 uint8_t
 * - `img` (in): `imgH` rows x `imgW` bytes, packed
 * - `dotProducts` (out): `nNum` int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `ptch`, `img`, `dotProducts`; non-zero `imgW`.
 */
NRK_API void nrkDotProduct8x8u8(const uint8_t* NRK_RESTRICT ptch, const uint8_t* NRK_RESTRICT img, uint16_t imgW, uint16_t imgH, int32_t nX, int32_t nY, uint32_t nNum, int32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot product of an 11-row, 12-column patch with the image window whose top-left pixel is
 *   (iX - 6, iY - 5), into dotProducts[0].
 *
 * ptch is packed (11 rows of 12 bytes); img rows are imgW bytes apart; pixels outside the image are
 * mirrored at its edges without repeating the edge pixel (the rule of NORLAK_BORDER_REFLECT_V2).
 * The result is 0 when imgH is 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `ptch` (in): `11 * 12` uint8_t
 * - `img` (in): `imgH` rows x `imgW` bytes, packed
 * - `dotProducts` (out): 1 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `ptch`, `img`, `dotProducts`; non-zero `imgW`.
 */
NRK_API void nrkDotProduct11x12u8(const uint8_t* NRK_RESTRICT ptch, const uint8_t* NRK_RESTRICT img, uint16_t imgW, uint16_t imgH, int32_t iX, int32_t iY, int32_t* NRK_RESTRICT dotProducts);
/**
 * @brief Dot product of two float vectors of N elements, summed in a fixed order (16 lanes, then 4,
 *   then the tail) so that C and NEON agree.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `N` float32_t
 * - `b` (in): `N` float32_t
 *
 * @return the dot product; -1.0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API float32_t nrkDotProductf32(const float32_t* NRK_RESTRICT a, const float32_t* NRK_RESTRICT b, uint32_t N);
/**
 * @brief Sum of the products of two 8-bit blocks of blockWidth x blockHeight elements (exact,
 *   modulo 2^32).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `blockHeight` rows x `blockWidth` bytes, stride `src1Stride`
 * - `src2` (in): `blockHeight` rows x `blockWidth` bytes, stride `src2Stride`
 *
 * A zero stride stands for `src1Stride` = `blockWidth`, `src2Stride` = `blockWidth` bytes.
 * @return the sum; 0, nothing computed, unless: non-null `src1`, `src2`; non-zero `blockWidth`,
 *   `blockHeight`; `src1Stride == 0 || src1Stride >= blockWidth`;
 *   `src2Stride == 0 || src2Stride >= blockWidth`; `blockWidth * blockHeight <= 65536`.
 */
NRK_API uint32_t nrkBlockDotProductu8(const uint8_t* NRK_RESTRICT src1, uint32_t blockWidth, uint32_t blockHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride);
/**
 * @brief Sum of the products of two float blocks of blockWidth x blockHeight elements.
 *
 * Every product is rounded before it is added: four lane sums L0..L3 take the columns k below
 * 4 floor(blockWidth/4) of every row (lane k mod 4), one sum t the others; the result is
 * ((L2 + L3) + (L0 + L1)) + t.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `blockHeight` rows x `blockWidth * 4` bytes, stride `src1Stride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `blockHeight` rows x `blockWidth * 4` bytes, stride `src2Stride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `blockWidth * 4`, `src2Stride` = `blockWidth * 4` bytes.
 * @return the sum; 0.0, nothing computed, unless: non-null `src1`, `src2`; non-zero `blockWidth`,
 *   `blockHeight`; `src1Stride == 0 || src1Stride >= blockWidth * 4`;
 *   `src2Stride == 0 || src2Stride >= blockWidth * 4`.
 */
NRK_API float32_t nrkBlockDotProductf32(const float32_t* NRK_RESTRICT src1, uint32_t blockWidth, uint32_t blockHeight, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Stride);
/**
 * @brief Matrix product dst = src1 x src2 of signed 8-bit matrices into signed 32 bits.
 *
 * src1 is src1Height x src1Width, src2 is src1Width x src2Width, dst is src1Height x src2Width;
 * strides in bytes. Sums are exact modulo 2^32. The call needs src1Width x src2Width bytes of
 * scratch memory; without them it logs "NULL storage pointer" and writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `src1Height` rows x `src1Width` bytes, stride `src1Stride`
 * - `src2` (in): `src1Width` rows x `src2Width` bytes, stride `src2Stride`
 * - `dst` (out): `src1Height` rows x `src2Width * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `src1Width`, `src2Stride` = `src2Width`, `dstStride` =
 * `src2Width * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `src1Width`, `src1Height`, `src2Width`;
 * `src1Stride == 0 || src1Stride >= src1Width`; `src2Stride == 0 || src2Stride >= src2Width`;
 * `dstStride == 0 || dstStride >= src2Width * 4`; `src1Width <= 131072`.
 */
NRK_API void nrkMatrixMultiplys8s32(const int8_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const int8_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Matrix product dst = src1 x src2 of float matrices.
 *
 * src1 is src1Height x src1Width, src2 is src1Width x src2Width, dst is src1Height x src2Width;
 * strides in bytes; every product is rounded before it is added, in a fixed order (C and NEON
 * agree). The call needs src1Width x src2Width x 4 bytes of scratch memory; without them it logs
 * "NULL storage pointer" and writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `src1Height` rows x `src1Width * 4` bytes, stride `src1Stride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `src1Width` rows x `src2Width * 4` bytes, stride `src2Stride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `src1Height` rows x `src2Width * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `src1Width * 4`, `src2Stride` = `src2Width * 4`,
 * `dstStride` = `src2Width * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `src1Width`, `src1Height`, `src2Width`;
 * `src1Stride == 0 || src1Stride >= src1Width * 4`;
 * `src2Stride == 0 || src2Stride >= src2Width * 4`; `dstStride == 0 || dstStride >= src2Width * 4`.
 */
NRK_API void nrkMatrixMultiplyf32(const float32_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Matrix product dst = src1 x src2 of float matrices.
 *
 * src1 is src1Height x src1Width, src2 is src1Width x src2Width, dst is src1Height x src2Width;
 * strides in bytes; the same sums as nrkMatrixMultiplyf32.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `src1Height` rows x `src1Width * 4` bytes, stride `src1Stride` rounded down to a
 *   multiple of 4 bytes
 * - `src2` (in): `src1Width` rows x `src2Width * 4` bytes, stride `src2Stride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `src1Height` rows x `src2Width * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `src1Width * 4`, `src2Stride` = `src2Width * 4`,
 * `dstStride` = `src2Width * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when the src1Width x src2Width x 4
 *   bytes of scratch memory cannot be had; NORLAK_EBADPARAM, nothing written, unless: non-null
 *   `src1`, `src2`, `dst`; non-zero `src1Width`, `src1Height`, `src2Width`;
 *   `src1Stride == 0 || src1Stride >= src1Width * 4`;
 *   `src2Stride == 0 || src2Stride >= src2Width * 4`;
 *   `dstStride == 0 || dstStride >= src2Width * 4`.
 */
NRK_API nrkStatus nrkMatrixMultiplyf32_v2(const float32_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const float32_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Stride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Cross products of N pairs of 3-vectors: c[3i..3i+2] = a[3i..3i+2] x b[3i..3i+2], each
 *   product rounded.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `N * 3` float32_t
 * - `b` (in): `N * 3` float32_t
 * - `c` (out): `N * 3` float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a null a, b or c (the entry itself
 *   checks nothing).
 */
NRK_API nrkStatus nrkCrossProduct3x1f32(const float32_t* NRK_RESTRICT a, const float32_t* NRK_RESTRICT b, float32_t* NRK_RESTRICT c, uint32_t N);
/**
 * @brief Number of set bits in len bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `len` uint8_t
 *
 * @return the count; 0, nothing computed, unless: non-null `src`.
 */
NRK_API uint32_t nrkBitCountu8(const uint8_t* NRK_RESTRICT src, uint32_t len);
/**
 * @brief Number of set bits in 32 bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): 32 uint8_t
 *
 * @return the count; 0, nothing computed, unless: non-null `src`.
 */
NRK_API uint32_t nrkBitCount32x1u8(const uint8_t* NRK_RESTRICT src);
/**
 * @brief Number of set bits in 64 bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): 64 uint8_t
 *
 * @return the count; 0, nothing computed, unless: non-null `src`.
 */
NRK_API uint32_t nrkBitCount64x1u8(const uint8_t* NRK_RESTRICT src);
/**
 * @brief Numbers of set bits in the 32-byte vectors A, B, C and D, written to count[0..3].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 32 uint8_t
 * - `B` (in): 32 uint8_t
 * - `C` (in): 32 uint8_t
 * - `D` (in): 32 uint8_t
 * - `count` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `count`.
 */
NRK_API void nrkBitCount32x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, uint32_t* NRK_RESTRICT count);
/**
 * @brief Numbers of set bits in the 64-byte vectors A, B, C and D, written to count[0..3].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 uint8_t
 * - `B` (in): 64 uint8_t
 * - `C` (in): 64 uint8_t
 * - `D` (in): 64 uint8_t
 * - `count` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `count`.
 */
NRK_API void nrkBitCount64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, uint32_t* NRK_RESTRICT count);
/**
 * @brief Number of set bits in len 32-bit words.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `len` uint32_t
 *
 * @return the count; 0, nothing computed, unless: non-null `src`.
 */
NRK_API uint32_t nrkBitCountu32(const uint32_t* NRK_RESTRICT src, uint32_t len);
/**
 * @brief Hamming distance (number of differing bits) of two bit strings of len bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `len` uint8_t
 * - `b` (in): `len` uint8_t
 *
 * @return the distance; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkHammingDistanceu8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b, uint32_t len);
/**
 * @brief Hamming distance of two 32-byte bit strings.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 32 uint8_t
 * - `b` (in): 32 uint8_t
 *
 * @return the distance; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkHammingDistance32x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Hamming distance of two 32-byte bit strings (the name promises 4-byte aligned vectors; any
 *   address works).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 32 uint8_t, aligned to 4 bytes
 * - `b` (in): 32 uint8_t, aligned to 4 bytes
 *
 * @return the distance; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkHammingDistance32x1u8a4(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Hamming distance of two 64-byte bit strings.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 64 uint8_t
 * - `b` (in): 64 uint8_t
 *
 * @return the distance; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkHammingDistance64x1u8(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Hamming distance of two 64-byte bit strings (the name promises 4-byte aligned vectors; any
 *   address works).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): 64 uint8_t, aligned to 4 bytes
 * - `b` (in): 64 uint8_t, aligned to 4 bytes
 *
 * @return the distance; 0, nothing computed, unless: non-null `a`, `b`.
 */
NRK_API uint32_t nrkHammingDistance64x1u8a4(const uint8_t* NRK_RESTRICT a, const uint8_t* NRK_RESTRICT b);
/**
 * @brief Hamming distances of the 32-byte bit string A to B, C, D and E, written to
 *   distances[0..3].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 32 uint8_t, aligned to 4 bytes
 * - `B` (in): 32 uint8_t, aligned to 4 bytes
 * - `C` (in): 32 uint8_t, aligned to 4 bytes
 * - `D` (in): 32 uint8_t, aligned to 4 bytes
 * - `E` (in): 32 uint8_t, aligned to 4 bytes
 * - `distances` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `distances`.
 */
NRK_API void nrkHammingDistance32x4u8a4(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
/**
 * @brief Hamming distances of the 64-byte bit string A to B, C, D and E, written to
 *   distances[0..3].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 uint8_t
 * - `B` (in): 64 uint8_t
 * - `C` (in): 64 uint8_t
 * - `D` (in): 64 uint8_t
 * - `E` (in): 64 uint8_t
 * - `distances` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `distances`.
 */
NRK_API void nrkHammingDistance64x4u8(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
/**
 * @brief Hamming distances of the 64-byte bit string A to B, C, D and E, written to
 *   distances[0..3].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 64 uint8_t, aligned to 4 bytes
 * - `B` (in): 64 uint8_t, aligned to 4 bytes
 * - `C` (in): 64 uint8_t, aligned to 4 bytes
 * - `D` (in): 64 uint8_t, aligned to 4 bytes
 * - `E` (in): 64 uint8_t, aligned to 4 bytes
 * - `distances` (out): 4 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `distances`.
 */
NRK_API void nrkHammingDistance64x4u8a4(const uint8_t* NRK_RESTRICT A, const uint8_t* NRK_RESTRICT B, const uint8_t* NRK_RESTRICT C, const uint8_t* NRK_RESTRICT D, const uint8_t* NRK_RESTRICT E, uint32_t* NRK_RESTRICT distances);
/**
 * @brief Sum of absolute differences of an 8x8 patch with the window centred at every pixel of an
 *   image: dst[y x width + x] for the window whose top-left pixel is (x - 4, y - 4).
 *
 * patch is packed (8 rows of 8 bytes); src rows are pitch bytes apart; dst is packed, one uint16
 * per pixel; pixels outside the image are mirrored at its edges without repeating the edge pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch` (in): 64 uint8_t
 * - `src` (in): `height` rows x `width` bytes, stride `pitch`
 * - `dst` (out): `height` rows x `width * 2` bytes, packed
 *
 * A zero stride stands for `pitch` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `patch`, `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkSumOfAbsoluteDiffs8x8u8(const uint8_t* NRK_RESTRICT patch, const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t pitch, uint16_t* NRK_RESTRICT dst);
/**
 * @brief Sum of absolute differences of an 8x8 patch with the window centred at every pixel of an
 *   image, one uint16 per pixel; the window of (x, y) has its top-left pixel at (x - 4, y - 4).
 *
 * Pixels outside the image are mirrored at its edges without repeating the edge pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch` (in): 8 rows x 8 bytes, stride `patchStride`
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `patchStride` = `8`, `srcStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `patch`, `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `patchStride == 0 || patchStride >= 8`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 2`;
 * `dstStride % 2 == 0`.
 */
NRK_API void nrkSumOfAbsoluteDiffs8x8u8_v2(const uint8_t* NRK_RESTRICT patch, uint32_t patchStride, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Squared distances of the scaled 36-element vector A to B, C, D and E: distances[k] =
 *   sum((float(a) x invLenA - float(b) x invLenB[k])^2), each difference squared after rounding.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 int8_t
 * - `B` (in): 36 int8_t
 * - `C` (in): 36 int8_t
 * - `D` (in): 36 int8_t
 * - `E` (in): 36 int8_t
 * - `invLenB` (in): 4 float32_t
 * - `distances` (out): 4 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `C`, `D`, `E`, `invLenB`, `distances`.
 */
NRK_API void nrkSumOfSquaredDiffs36x4s8(const int8_t* NRK_RESTRICT A, float32_t invLenA, const int8_t* NRK_RESTRICT B, const int8_t* NRK_RESTRICT C, const int8_t* NRK_RESTRICT D, const int8_t* NRK_RESTRICT E, const float32_t* NRK_RESTRICT invLenB, float32_t* NRK_RESTRICT distances);
/**
 * @brief Squared distances of the scaled 36-element vector A to the numB vectors B[k]: distances[k]
 *   = sum((float(a) x invLenA - float(b) x invLenB[k])^2). A null B[k] gets NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `A` (in): 36 int8_t
 * - `B` (in): `numB` pointers, each to 36 int8_t (in)
 * - `invLenB` (in): `numB` float32_t
 * - `distances` (out): `numB` float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `A`, `B`, `invLenB`, `distances`.
 */
NRK_API void nrkSumOfSquaredDiffs36xNs8(const int8_t* NRK_RESTRICT A, float32_t invLenA, const int8_t* const* NRK_RESTRICT B, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
/**
 * @brief Squared distances of the scaled 8-bit vector a (length elements) to the numB vectors
 *   bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2). A null bList[k]
 *   gets NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `length` uint8_t
 * - `bList` (in): `numB` pointers, each to `length` uint8_t (in)
 * - `invLenB` (in): `numB` float32_t
 * - `distances` (out): `numB` float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `a`, `bList`, `invLenB`, `distances`.
 */
NRK_API void nrkSumOfSquaredDiffsu8(const uint8_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const uint8_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
/**
 * @brief Squared distances of the scaled signed 8-bit vector a (length elements) to the numB
 *   vectors bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2). A null
 *   bList[k] gets NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `length` int8_t
 * - `bList` (in): `numB` pointers, each to `length` int8_t (in)
 * - `invLenB` (in): `numB` float32_t
 * - `distances` (out): `numB` float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `a`, `bList`, `invLenB`, `distances`.
 */
NRK_API void nrkSumOfSquaredDiffss8(const int8_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const int8_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
/**
 * @brief Squared distances of the scaled float vector a (length elements) to the numB vectors
 *   bList[k]: distances[k] = sum((float(a) x invLenA - float(b) x invLenB[k])^2). A null bList[k]
 *   gets NaN.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `a` (in): `length` float32_t
 * - `bList` (in): `numB` pointers, each to `length` float32_t (in)
 * - `invLenB` (in): `numB` float32_t
 * - `distances` (out): `numB` float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `a`, `bList`, `invLenB`, `distances`.
 */
NRK_API void nrkSumOfSquaredDiffsf32(const float32_t* NRK_RESTRICT a, float32_t invLenA, uint32_t length, const float32_t* const* NRK_RESTRICT bList, const float32_t* NRK_RESTRICT invLenB, uint32_t numB, float32_t* NRK_RESTRICT distances);
/**
 * @brief Scales numVecs signed 8-bit vectors of 36 elements to floats of norm reqNorm: dst[36k + i]
 *   = float(src[i]) x (invLen[k] x reqNorm).
 *
 * src vectors are srcStride bytes apart; dst is packed (36 floats per vector). stopBuild, when not
 * NULL, is read before each vector and stops the work when non-zero.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `numVecs` rows x 36 bytes, stride `srcStride`
 * - `invLen` (in): `numVecs` float32_t
 * - `dst` (out): `numVecs * 36` float32_t
 * - `stopBuild` (in): 1 int32_t
 *
 * @return 0 when every vector was written, 1 when stopBuild stopped it (the vectors before the
 *   stop written, the others untouched); -1, nothing computed,
 *   unless: non-null `src`, `invLen`, `dst`.
 */
NRK_API int32_t nrkVecNormalize36s8f32(const int8_t* NRK_RESTRICT src, uint32_t srcStride, const float32_t* NRK_RESTRICT invLen, uint32_t numVecs, float32_t reqNorm, float32_t* NRK_RESTRICT dst, int32_t* stopBuild);
/**
 * @brief One k-means step on 36-element float points of unit length (chord distance): assigns every
 *   listed point to its nearest centre, then writes the new centres (the members' means, scaled to
 *   unit length), the member counts, the bindings and the sums of distances.
 *
 * points lie pointStride bytes apart, centres clusterCenterStride bytes apart; indices lists the
 * points to use. On a tie the lower cluster number wins; a cluster without members gets count 0
 * and a zero centre. Point k is the 36 floats at points + k x pointStride bytes, a signed byte
 * distance that need not be a whole number of floats and may be below 36 x 4: neighbouring points
 * then share floats (with 0 every point is the first), and a negative pointStride lays the points
 * out before points (point k at k x |pointStride| bytes below it). The points are only read, so
 * every such layout clusters the points it describes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `points` (in): `numPoints` rows x `36 * 4` bytes, stride `pointStride`
 * - `indices` (in): `numIndices` size_t
 * - `clusterCenters` (in): `numClusters` rows x `36 * 4` bytes, stride `clusterCenterStride`
 * - `newClusterCenters` (out): `numClusters` rows x `36 * 4` bytes, stride `clusterCenterStride`
 * - `clusterMemberCounts` (out): `numClusters` size_t
 * - `clusterBindings` (out): `numIndices` size_t
 * - `sumOfClusterDistances` (out): `numClusters` float32_t
 *
 * @return 0, or -1 (nothing written) when an index is not below numPoints; -1, nothing computed,
 *   unless: non-null `points`, `indices`, `clusterCenters`, `newClusterCenters`,
 *   `clusterMemberCounts`, `clusterBindings`, `sumOfClusterDistances`; `numIndices > 0`;
 *   `numClusters > 0`; `numClusters == 1 || clusterCenterStride >= 36 * 4`.
 */
NRK_API int32_t nrkClusterEuclideanNormed36f32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
/**
 * @brief One k-means step on float points of dim elements (Euclidean distance): assigns every
 *   listed point to its nearest centre, then writes the new centres (the members' means), the
 *   member counts, the bindings and the sums of distances.
 *
 * points lie pointStride bytes apart, centres clusterCenterStride bytes apart; indices lists the
 * points to use. On a tie the lower cluster number wins; a cluster without members gets count 0
 * and a zero centre. Point k is the dim floats at points + k x pointStride bytes, a signed byte
 * distance that need not be a whole number of floats and may be below dim x 4: neighbouring points
 * then share floats (with 0 every point is the first), and a negative pointStride lays the points
 * out before points (point k at k x |pointStride| bytes below it). The points are only read, so
 * every such layout clusters the points it describes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `points` (in): `numPoints` rows x `dim * 4` bytes, stride `pointStride`
 * - `indices` (in): `numIndices` size_t
 * - `clusterCenters` (in): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `newClusterCenters` (out): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `clusterMemberCounts` (out): `numClusters` size_t
 * - `clusterBindings` (out): `numIndices` size_t
 * - `sumOfClusterDistances` (out): `numClusters` float32_t
 *
 * @return 0, or -1 (nothing written) when an index is not below numPoints; -1, nothing computed,
 *   unless: non-null `points`, `indices`, `clusterCenters`, `newClusterCenters`,
 *   `clusterMemberCounts`, `clusterBindings`, `sumOfClusterDistances`; `dim > 0`; `numIndices > 0`;
 *   `numClusters > 0`; `numClusters == 1 || clusterCenterStride >= dim * 4`.
 */
NRK_API int32_t nrkClusterEuclideanf32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
/**
 * @brief One k-means step on float points of dim elements and unit length (chord distance
 *   sqrt(max(0, 2 - 2 a.b))): assigns every listed point to its nearest centre, then writes the new
 *   centres (the members' means scaled to unit length), the member counts, the bindings and the
 *   sums of distances.
 *
 * points lie pointStride bytes apart, centres clusterCenterStride bytes apart; indices lists the
 * points to use. On a tie the lower cluster number wins; a cluster without members gets count 0
 * and a zero centre. Point k is the dim floats at points + k x pointStride bytes, a signed byte
 * distance that need not be a whole number of floats and may be below dim x 4: neighbouring points
 * then share floats (with 0 every point is the first), and a negative pointStride lays the points
 * out before points (point k at k x |pointStride| bytes below it). The points are only read, so
 * every such layout clusters the points it describes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `points` (in): `numPoints` rows x `dim * 4` bytes, stride `pointStride`
 * - `indices` (in): `numIndices` size_t
 * - `clusterCenters` (in): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `newClusterCenters` (out): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `clusterMemberCounts` (out): `numClusters` size_t
 * - `clusterBindings` (out): `numIndices` size_t
 * - `sumOfClusterDistances` (out): `numClusters` float32_t
 *
 * @return 0, or -1 (nothing written) when an index is not below numPoints; -1, nothing computed,
 *   unless: non-null `points`, `indices`, `clusterCenters`, `newClusterCenters`,
 *   `clusterMemberCounts`, `clusterBindings`, `sumOfClusterDistances`; `dim > 0`; `numIndices > 0`;
 *   `numClusters > 0`; `numClusters == 1 || clusterCenterStride >= dim * 4`.
 */
NRK_API int32_t nrkClusterEuclideanNormedf32(const float32_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t* NRK_RESTRICT indices, int32_t numIndices, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, size_t* NRK_RESTRICT clusterMemberCounts, size_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);
/**
 * @brief One k-means step on 8-bit points of dim elements (Euclidean distance to float centres):
 *   assigns points 0..numPixels-1 to their nearest centre, then writes the new centres (the
 *   members' means), the member counts, the bindings and the sums of distances.
 *
 * points lie pointStride bytes apart, centres clusterCenterStride bytes apart; numPoints is not
 * read. On a tie the lower cluster number wins; a cluster without members gets count 0 and a zero
 * centre. Point k is the dim bytes at points + k x pointStride, a signed byte distance that may be
 * below dim: neighbouring points then share bytes (with 0 every point is the first), and a negative
 * pointStride lays the points out before points (point k at k x |pointStride| bytes below it). The
 * points are only read, so every such layout clusters the points it describes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `points` (in): `numPixels` rows x `dim` bytes, stride `pointStride`
 * - `clusterCenters` (in): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `newClusterCenters` (out): `numClusters` rows x `dim * 4` bytes, stride `clusterCenterStride`
 * - `clusterMemberCounts` (out): `numClusters` uint32_t
 * - `clusterBindings` (out): `numPixels` uint32_t
 * - `sumOfClusterDistances` (out): `numClusters` float32_t
 *
 * @return 0; -1, nothing computed, unless: non-null `points`, `clusterCenters`,
 *   `newClusterCenters`, `clusterMemberCounts`, `clusterBindings`, `sumOfClusterDistances`;
 *   `dim > 0`; `numPixels > 0`; `numClusters > 0`;
 *   `numClusters == 1 || clusterCenterStride >= dim * 4`.
 */
NRK_API int32_t nrkClusterEuclideanu8(const uint8_t* NRK_RESTRICT points, int32_t numPoints, int32_t dim, int32_t pointStride, int32_t numPixels, int32_t numClusters, float32_t* NRK_RESTRICT clusterCenters, int32_t clusterCenterStride, float32_t* NRK_RESTRICT newClusterCenters, uint32_t* NRK_RESTRICT clusterMemberCounts, uint32_t* NRK_RESTRICT clusterBindings, float32_t* sumOfClusterDistances);

/** @} */

/**
 * @defgroup statistics Statistics, histograms and integral images
 *
 * Families with several versions:
 * - nrkImageIntensityStats_v2: call it; it returns a status and offers the unbiased variance.
 * - nrkIntegrateImageu8_v2: call it; it adds the source and output strides (no status).
 * - nrkIntegratePatchu8_v3: call it; it returns a status and takes output strides; _v2 adds the
 *   source stride to the first version.
 * - nrkIntegratePatch12x12u8_v2, nrkIntegratePatch18x18u8_v2: call them; they add the source
 *   stride (no status).
 * - nrkImageSpatialHistogramu8_v2: call it; it returns a status and scales the bins by
 *   normalize_factor.
 * - nrkMinMaxLoc*_v2 is not a successor of nrkMinMaxLoc*: it lists every occurrence and counts
 *   them.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkImageIntensityStats() (_v2) | Mean and variance of the 8-bit pixels of the rectangle (xBegin, yBegin, recWidth, recHeight) of an image whose rows are srcWidth bytes apart | nrkImageIntensityStats_v2() |
 * | nrkImageIntensityHistogram() | Histogram of the 8-bit pixels of the rectangle (xBegin, yBegin, recWidth, recHeight) of an image whose rows are srcWidth bytes apart: replaces the 256 counts of histogram | nrkImageIntensityHistogram() |
 * | nrkIntegrateImageu8() (_v2) | Integral image of an 8-bit image: dst has (srcWidth + 1) x (srcHeight + 1) uint32 values, row 0 and column 0 zero, dst[y][x] the sum of the pixels above and left of (x, y) | nrkIntegrateImageu8_v2() |
 * | nrkIntegrateImageu8u64() | Integral image and squared integral of an 8-bit image without a zero border: srcWidth x srcHeight values each, [y][x] the sum over rows 0..y and columns 0..x (inclusive); the sums are uint32 (modulo 2^32), the squared sums uint64 | nrkIntegrateImageu8u64() |
 * | nrkTiltedIntegralu8s32() | Tilted (45 degree) integral image of an 8-bit image: (srcWidth + 1) x (srcHeight + 1) int32 values, row 0 zero; T(X, Y) is the sum of the pixels (x, y) with y < Y and \|x - X + 1\| <= Y - 1 - y (pixels outside the image count 0) | nrkTiltedIntegralu8s32() |
 * | nrkIntegrateImageYCbCr420PseudoPlanaru8() | Integral images of the three planes of a pseudo-planar YCbCr 4:2:0 image: integralY has (srcWidth + 1) x (srcHeight + 1) values, integralCb and integralCr (srcWidth/2 + 1) x (srcHeight/2 + 1) (halves rounded down), row 0 and column 0 zero. srcC interleaves Cb, Cr | nrkIntegrateImageYCbCr420PseudoPlanaru8() |
 * | nrkFindForegroundIntegrateImageYCbCr420u32() | Foreground mask from the integral images of a background (bg*) and a current (fg*) YCbCr 4:2:0 frame, as nrkIntegrateImageYCbCr420PseudoPlanaru8 writes them: an outputWidth x outputHeight mask whose cells cover equal blocks of the frame | nrkFindForegroundIntegrateImageYCbCr420u32() |
 * | nrkIntegrateImageLineu8() | Sum and sum of squares of one line of numPxls 8-bit pixels, written to *intgrl and *intgrlSqrd (one uint32 each, exact); numPxls 0 writes nothing | nrkIntegrateImageLineu8() |
 * | nrkIntegrateImageLine64u8() | Sum and sum of squares of 64 8-bit pixels, written to *intgrl (one uint16) and *intgrlSqrd (one uint32) | nrkIntegrateImageLine64u8() |
 * | nrkIntegratePatchu8() (_v2, _v3) | Integral and squared integral of the patchW x patchH patch at (patchX, patchY): (patchW + 1) x (patchH + 1) uint32 each, row 0 and column 0 zero, output strides in bytes | nrkIntegratePatchu8_v3() |
 * | nrkIntegratePatch12x12u8() (_v2) | Integral and squared integral of the 12x12 patch at (patchX, patchY): packed 13x13 uint32 each; rows and columns 1..12 are written, row 0 and column 0 are left as they are | nrkIntegratePatch12x12u8_v2() |
 * | nrkIntegratePatch18x18u8() (_v2) | Integral and squared integral of the 18x18 patch at (patchX, patchY): packed 19x19 uint32 each; rows and columns 1..18 are written, row 0 and column 0 are left as they are | nrkIntegratePatch18x18u8_v2() |
 * | nrkAverages32() | Average of a signed 32-bit image into *avgValue: float(sum / count), the sum exact and the quotient in double; 0 for an image without pixels | nrkAverages32() |
 * | nrkAverageu8() | Average of an 8-bit image into *avgValue: float(sum / count), the sum exact and the quotient in double; 0 for an image without pixels | nrkAverageu8() |
 * | nrkImageMomentsu8() | Spatial moments up to order 3, central moments and 1/sqrt(m00) of a 8-bit image into *moments; with binary non-zero every non-zero pixel counts as 1 | nrkImageMomentsu8() |
 * | nrkImageMomentss32() | Spatial moments up to order 3, central moments and sqrt(\|1 / m00\|) of a signed 32-bit image into *moments; with binary non-zero every non-zero pixel counts as 1 | nrkImageMomentss32() |
 * | nrkImageMomentsf32() | Spatial moments up to order 3, central moments and sqrt(\|1 / m00\|) of a float image into *moments; with binary non-zero every non-zero pixel (NaN included) counts as 1 | nrkImageMomentsf32() |
 * | nrkImageHistogramEqualizeu8() | Histogram equalisation of an 8-bit image: the first occupied level maps to 0, every later level j to c(j) x (255 / (total - h(first))) in float, rounded half to even, at most 255; c(j) is the count of the levels after the first up to j | nrkImageHistogramEqualizeu8() |
 * | nrkImageSpatialHistogramu8() (_v2) | Cell histograms of a local-binary-pattern image: grid_x x grid_y cells of srcWidth/grid_x x srcHeight/grid_y pixels (remainder columns and rows not counted), in row-major order, numPatterns bins each; bin = count x (normalize_factor / cell pixels), the quotient in double rounded to float (0 for an empty cell) | nrkImageSpatialHistogramu8_v2() |
 * | nrkMinMaxLocu8() (_v2) | Minimum and maximum of a 8-bit image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocu8_v2() |
 * | nrkMinMaxLocu16() (_v2) | Minimum and maximum of a 16-bit image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocu16_v2() |
 * | nrkMinMaxLocs16() (_v2) | Minimum and maximum of a signed 16-bit image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocs16_v2() |
 * | nrkMinMaxLocu32() (_v2) | Minimum and maximum of a 32-bit image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocu32_v2() |
 * | nrkMinMaxLocs32() (_v2) | Minimum and maximum of a signed 32-bit image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocs32_v2() |
 * | nrkMinMaxLocf32() (_v2) | Minimum and maximum of a float image, with the positions of their occurrences: up to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY), and the total numbers of occurrences in *minCount and *maxCount | nrkMinMaxLocf32_v2() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Mean and biased variance of the 8-bit pixels of the rectangle (xBegin, yBegin, recWidth,
 *   recHeight) of an image whose rows are srcWidth bytes apart.
 *
 * variance = (n sumSq - sum^2) / n^2, from exact integer sums. A rectangle that starts left of or
 * above the image or reaches past its right edge is refused with a log record.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `yBegin < 0 ? 0 : yBegin + recHeight` rows x `xBegin < 0 ? 0 : xBegin + recWidth`
 *   bytes, stride `srcWidth`
 * - `mean` (out): 1 float32_t
 * - `variance` (out): 1 float32_t
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when
 * `recWidth * recHeight < 2`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `mean`, `variance`; non-zero `srcWidth`, `recHeight`, `recWidth`.
 */
NRK_API void nrkImageIntensityStats(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin, uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance);
/**
 * @brief Mean and variance of the 8-bit pixels of the rectangle (xBegin, yBegin, recWidth,
 *   recHeight) of an image whose rows are srcWidth bytes apart.
 *
 * varianceEstimator chooses the biased (/ n^2) or unbiased (/ (n (n-1))) form, from exact integer
 * sums.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `yBegin < 0 ? 0 : yBegin + recHeight` rows x `xBegin < 0 ? 0 : xBegin + recWidth`
 *   bytes, stride `srcWidth`
 * - `mean` (out): 1 float32_t
 * - `variance` (out): 1 float32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM when the rectangle starts left of or above the image or
 *   reaches past its right edge; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `mean`,
 *   `variance`; `srcWidth > 0`; `recWidth * recHeight >= 2`;
 *   `varianceEstimator >= 0 && varianceEstimator <= NORLAK_BIASED_VARIANCE_ESTIMATOR`.
 */
NRK_API nrkStatus nrkImageIntensityStats_v2(const uint8_t* NRK_RESTRICT src, unsigned int srcWidth, int xBegin, int yBegin, uint32_t recWidth, uint32_t recHeight, float32_t* mean, float32_t* variance, nrkVarianceEstimator varianceEstimator);
/**
 * @brief Histogram of the 8-bit pixels of the rectangle (xBegin, yBegin, recWidth, recHeight) of an
 *   image whose rows are srcWidth bytes apart: replaces the 256 counts of histogram.
 *
 * A rectangle that starts left of or above the image or reaches past its right edge is refused with
 * a log record.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `yBegin < 0 ? 0 : yBegin + recHeight` rows x `xBegin < 0 ? 0 : xBegin + recWidth`
 *   bytes, stride `srcWidth`
 * - `histogram` (out): 256 int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `histogram`; non-zero `srcWidth`.
 */
NRK_API void nrkImageIntensityHistogram(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, int32_t xBegin, int32_t yBegin, uint32_t recWidth, uint32_t recHeight, int32_t* histogram);
/**
 * @brief Integral image (summed-area table) of a packed 8-bit image: dst has (width + 1) x (height
 *   + 1) uint32 values, row 0 and column 0 zero, dst[y][x] the sum of the pixels above and left of
 *   (x, y). Sums wrap modulo 2^32.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height + 1` rows x `(width + 1) * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkIntegrateImageu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
/**
 * @brief Integral image of an 8-bit image: dst has (srcWidth + 1) x (srcHeight + 1) uint32 values,
 *   row 0 and column 0 zero, dst[y][x] the sum of the pixels above and left of (x, y). Sums wrap
 *   modulo 2^32; dstStride in bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight + 1` rows x `(srcWidth + 1) * 4` bytes, stride `dstStride` rounded down
 *   to a multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `(srcWidth + 1) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= (srcWidth + 1) * 4`.
 */
NRK_API void nrkIntegrateImageu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Integral image and squared integral of an 8-bit image without a zero border: srcWidth x
 *   srcHeight values each, [y][x] the sum over rows 0..y and columns 0..x (inclusive); the sums
 *   are uint32 (modulo 2^32), the squared sums uint64. Strides in bytes.
 *
 * The squared sums are exact while every column's sum of squares fits 32 bits (up to 66051 rows).
 * The call needs two scratch rows of srcWidth x 4 bytes; without them it writes nothing (an error
 * record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dstIntgrl` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstIntgrlStride` rounded
 *   down to a multiple of 4 bytes
 * - `dstIntgrlSqrd` (out): `srcHeight` rows x `srcWidth * 8` bytes, stride `dstIntgrlSqrdStride`
 *   rounded down to a multiple of 8 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstIntgrlStride` = `srcWidth * 4`,
 * `dstIntgrlSqrdStride` = `srcWidth * 8` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstIntgrl`, `dstIntgrlSqrd`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstIntgrlStride == 0 || dstIntgrlStride >= srcWidth *
 * 4`; `dstIntgrlSqrdStride == 0 || dstIntgrlSqrdStride >= srcWidth * 8`.
 */
NRK_API void nrkIntegrateImageu8u64(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT dstIntgrl, uint64_t* NRK_RESTRICT dstIntgrlSqrd, uint32_t dstIntgrlStride, uint32_t dstIntgrlSqrdStride);
/**
 * @brief Tilted (45 degree) integral image of an 8-bit image: (srcWidth + 1) x (srcHeight + 1)
 *   int32 values, row 0 zero; T(X, Y) is the sum of the pixels (x, y) with y < Y and |x - X + 1| <=
 *   Y - 1 - y (pixels outside the image count 0). Sums wrap modulo 2^32.
 *
 * The call needs 8 x (srcWidth + 1) bytes of scratch memory; without them it writes nothing (an
 * error record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight + 1` rows x `(srcWidth + 1) * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `(srcWidth + 1) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= (srcWidth + 1) * 4`; `dstStride % 4 == 0`.
 */
NRK_API void nrkTiltedIntegralu8s32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Integral images of the three planes of a pseudo-planar YCbCr 4:2:0 image: integralY has
 *   (srcWidth + 1) x (srcHeight + 1) values, integralCb and integralCr (srcWidth/2 + 1) x
 *   (srcHeight/2 + 1) (halves rounded down), row 0 and column 0 zero. srcC interleaves Cb, Cr.
 *   Output strides in bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight / 2` rows x `srcWidth / 2 * 2` bytes, stride `srcCStride`
 * - `integralY` (out): `srcHeight + 1` rows x `(srcWidth + 1) * 4` bytes, stride `integralYStride`
 *   rounded down to a multiple of 4 bytes
 * - `integralCb` (out): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `integralCbStride` rounded down to a multiple of 4 bytes
 * - `integralCr` (out): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `integralCrStride` rounded down to a multiple of 4 bytes
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `integralYStride`
 * = `(srcWidth + 8) * 4`, `integralCbStride` = `(srcWidth / 2 + 8) * 4`, `integralCrStride` =
 * `(srcWidth / 2 + 8) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `integralY`, `integralCb`, `integralCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `integralYStride == 0 || integralYStride >= (srcWidth + 1) * 4`;
 * `integralCbStride == 0 || integralCbStride >= (srcWidth / 2 + 1) * 4`;
 * `integralCrStride == 0 || integralCrStride >= (srcWidth / 2 + 1) * 4`.
 */
NRK_API void nrkIntegrateImageYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint32_t* NRK_RESTRICT integralY, uint32_t* NRK_RESTRICT integralCb, uint32_t* NRK_RESTRICT integralCr, uint32_t integralYStride, uint32_t integralCbStride, uint32_t integralCrStride);
/**
 * @brief Foreground mask from the integral images of a background (bg*) and a current (fg*) YCbCr
 *   4:2:0 frame, as nrkIntegrateImageYCbCr420PseudoPlanaru8 writes them: an outputWidth x
 *   outputHeight mask whose cells cover equal blocks of the frame.
 *
 * The mask is cleared to 0; then, coarse to fine over blocks of s x s cells (s = 4, 2, 1; a finer
 * level visits only blocks whose first cell a coarser level set to 255), a block of the current
 * frame matches when a background block on a short zigzag around it has a luma sum less than TY
 * and chroma sums less than TY / 4 away (TY = floor(cell area x threshold x s^2) / s: threshold is
 * a mean luma difference per pixel; below 0 or NaN nothing matches). An unmatched block's cells
 * are set to 255, a matched one's to 0; at s = 1 the two outer rings of blocks count as matched.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `bgIntegralY` (in): `srcHeight + 1` rows x `(srcWidth + 1) * 4` bytes, stride `srcYStride`
 *   rounded down to a multiple of 4 bytes
 * - `bgIntegralCb` (in): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `srcCbStride` rounded down to a multiple of 4 bytes
 * - `bgIntegralCr` (in): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `srcCrStride` rounded down to a multiple of 4 bytes
 * - `fgIntegralY` (in): `srcHeight + 1` rows x `(srcWidth + 1) * 4` bytes, stride `srcYStride`
 *   rounded down to a multiple of 4 bytes
 * - `fgIntegralCb` (in): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `srcCbStride` rounded down to a multiple of 4 bytes
 * - `fgIntegralCr` (in): `srcHeight / 2 + 1` rows x `(srcWidth / 2 + 1) * 4` bytes, stride
 *   `srcCrStride` rounded down to a multiple of 4 bytes
 * - `outputMask` (out): `outputHeight` rows x `outputWidth` bytes, stride `outputMaskStride`
 *
 * A zero stride stands for `srcYStride` = `(srcWidth + 8) * 4`, `srcCbStride` =
 * `(srcWidth / 2 + 8) * 4`, `srcCrStride` = `(srcWidth / 2 + 8) * 4`, `outputMaskStride` =
 * `outputWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `bgIntegralY`, `bgIntegralCb`, `bgIntegralCr`, `fgIntegralY`, `fgIntegralCb`, `fgIntegralCr`,
 * `outputMask`; non-zero `srcWidth`, `srcHeight`, `outputWidth`, `outputHeight`;
 * `srcYStride == 0 || srcYStride >= (srcWidth + 1) * 4`;
 * `srcCbStride == 0 || srcCbStride >= (srcWidth / 2 + 1) * 4`;
 * `srcCrStride == 0 || srcCrStride >= (srcWidth / 2 + 1) * 4`; `outputWidth <= srcWidth`;
 * `outputHeight <= srcHeight`; `outputMaskStride == 0 || outputMaskStride >= outputWidth`.
 */
NRK_API void nrkFindForegroundIntegrateImageYCbCr420u32(const uint32_t* NRK_RESTRICT bgIntegralY, const uint32_t* NRK_RESTRICT bgIntegralCb, const uint32_t* NRK_RESTRICT bgIntegralCr, const uint32_t* NRK_RESTRICT fgIntegralY, const uint32_t* NRK_RESTRICT fgIntegralCb, const uint32_t* NRK_RESTRICT fgIntegralCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT outputMask, uint32_t outputWidth, uint32_t outputHeight, uint32_t outputMaskStride, float32_t threshold);
/**
 * @brief Sum and sum of squares of one line of numPxls 8-bit pixels, written to *intgrl and
 *   *intgrlSqrd (one uint32 each, exact); numPxls 0 writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `imageIn` (in): `numPxls` uint8_t
 * - `intgrl` (out): 1 uint32_t
 * - `intgrlSqrd` (out): 1 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `imageIn`, `intgrl`, `intgrlSqrd`.
 */
NRK_API void nrkIntegrateImageLineu8(const uint8_t* NRK_RESTRICT imageIn, uint16_t numPxls, uint32_t* intgrl, uint32_t* intgrlSqrd);
/**
 * @brief Sum and sum of squares of 64 8-bit pixels, written to *intgrl (one uint16) and
 *   *intgrlSqrd (one uint32).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `imageIn` (in): 64 uint8_t
 * - `intgrl` (out): 1 uint16_t
 * - `intgrlSqrd` (out): 1 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `imageIn`, `intgrl`, `intgrlSqrd`.
 */
NRK_API void nrkIntegrateImageLine64u8(const uint8_t* NRK_RESTRICT imageIn, uint16_t* intgrl, uint32_t* intgrlSqrd);
/**
 * @brief Integral and squared integral of the patchW x patchH patch at (patchX, patchY) of a packed
 *   image (rows width bytes apart): packed (patchW + 1) x (patchH + 1) uint32 each, row 0 and
 *   column 0 zero.
 *
 * An empty patch, or one that does not lie inside the image, is refused with a log record and
 * nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `intgrlImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `width`, `height`.
 */
NRK_API void nrkIntegratePatchu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Integral and squared integral of the patchW x patchH patch at (patchX, patchY): packed
 *   (patchW + 1) x (patchH + 1) uint32 each, row 0 and column 0 zero.
 *
 * An empty patch, or one that does not lie inside the image, is refused with a log record and
 * nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `intgrlImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkIntegratePatchu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Integral and squared integral of the patchW x patchH patch at (patchX, patchY): (patchW +
 *   1) x (patchH + 1) uint32 each, row 0 and column 0 zero, output strides in bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `intgrlImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, stride `intgrlStride`
 *   rounded down to a multiple of 4 bytes
 * - `intgrlSqrdImgOut` (out): `patchH + 1` rows x `(patchW + 1) * 4` bytes, stride
 *   `intgrlSqrdStride` rounded down to a multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `intgrlStride` = `(patchW + 1) * 4`,
 * `intgrlSqrdStride` = `(patchW + 1) * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM when the patch is empty or does not lie inside the
 *   image; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `intgrlImgOut`,
 *   `intgrlSqrdImgOut`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `intgrlStride == 0 || intgrlStride >= (patchW + 1) *
 *   4`; `intgrlSqrdStride == 0 || intgrlSqrdStride >= (patchW + 1) * 4`.
 */
NRK_API nrkStatus nrkIntegratePatchu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchX, uint32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t intgrlStride, uint32_t* NRK_RESTRICT intgrlSqrdImgOut, uint32_t intgrlSqrdStride);
/**
 * @brief Integral and squared integral of the 12x12 patch at (patchX, patchY): packed 13x13 uint32
 *   each; rows and columns 1..12 are written, row 0 and column 0 are left as they are.
 *
 * Source rows are srcWidth bytes apart. A patch that does not lie inside the image is refused with
 * a log record and nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, packed
 * - `intgrlImgOut` (out): 13 rows x `13 * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): 13 rows x `13 * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `srcWidth`, `srcHeight`.
 */
NRK_API void nrkIntegratePatch12x12u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Integral and squared integral of the 12x12 patch at (patchX, patchY): packed 13x13 uint32
 *   each; rows and columns 1..12 are written, row 0 and column 0 are left as they are.
 *
 * Source rows are srcStride bytes apart. A patch that does not lie inside the image is refused with
 * a log record and nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `intgrlImgOut` (out): 13 rows x `13 * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): 13 rows x `13 * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkIntegratePatch12x12u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Integral and squared integral of the 18x18 patch at (patchX, patchY): packed 19x19 uint32
 *   each; rows and columns 1..18 are written, row 0 and column 0 are left as they are.
 *
 * Source rows are width bytes apart. A patch that does not lie inside the image is refused with a
 * log record and nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `intgrlImgOut` (out): 19 rows x `19 * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): 19 rows x `19 * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `width`, `height`.
 */
NRK_API void nrkIntegratePatch18x18u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Integral and squared integral of the 18x18 patch at (patchX, patchY): packed 19x19 uint32
 *   each; rows and columns 1..18 are written, row 0 and column 0 are left as they are.
 *
 * Source rows are srcStride bytes apart. A patch that does not lie inside the image is refused with
 * a log record and nothing written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `intgrlImgOut` (out): 19 rows x `19 * 4` bytes, packed
 * - `intgrlSqrdImgOut` (out): 19 rows x `19 * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `intgrlImgOut`, `intgrlSqrdImgOut`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkIntegratePatch18x18u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t patchX, int32_t patchY, uint32_t* NRK_RESTRICT intgrlImgOut, uint32_t* NRK_RESTRICT intgrlSqrdImgOut);
/**
 * @brief Average of a signed 32-bit image into *avgValue: float(sum / count), the sum exact and the
 *   quotient in double; 0 for an image without pixels.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `avgValue` (out): 1 float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `avgValue`; `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API void nrkAverages32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT avgValue);
/**
 * @brief Average of an 8-bit image into *avgValue: float(sum / count), the sum exact and the
 *   quotient in double; 0 for an image without pixels.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `avgValue` (out): 1 float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `avgValue`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkAverageu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT avgValue);
/**
 * @brief Spatial moments up to order 3, central moments and 1/sqrt(m00) of a 8-bit image into
 *   *moments; with binary non-zero every non-zero pixel counts as 1. Sums are exact per 32x32 tile
 *   and added in double; an image without pixels gives zero moments.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `moments` (out): 1 nrkMoments
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `moments`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageMomentsu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
/**
 * @brief Spatial moments up to order 3, central moments and sqrt(|1 / m00|) of a signed 32-bit
 *   image into *moments; with binary non-zero every non-zero pixel counts as 1. Sums are exact per
 *   32x32 tile and added in double; an image without pixels gives zero moments.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `moments` (out): 1 nrkMoments
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `moments`; `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API void nrkImageMomentss32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
/**
 * @brief Spatial moments up to order 3, central moments and sqrt(|1 / m00|) of a float image into
 *   *moments; with binary non-zero every non-zero pixel (NaN included) counts as 1. Sums are taken
 *   in double per 32x32 tile and added in double; an image without pixels gives zero moments.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `moments` (out): 1 nrkMoments
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `moments`; `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API void nrkImageMomentsf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkMoments* moments, uint8_t binary);
/**
 * @brief Histogram equalisation of an 8-bit image: the first occupied level maps to 0, every later
 *   level j to c(j) x (255 / (total - h(first))) in float, rounded half to even, at most 255; c(j)
 *   is the count of the levels after the first up to j. An image of one level keeps that level.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkImageHistogramEqualizeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Cell histograms of a local-binary-pattern image: grid_x x grid_y cells of srcWidth/grid_x
 *   x srcHeight/grid_y pixels (remainder columns and rows not counted), in row-major order,
 *   numPatterns bins each; bin = count x (1 / cell pixels), the quotient in double rounded to
 *   float (0 for an empty cell). A value v counts when v < numPatterns.
 *
 * A grid without cells is refused with a log record.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `histogram` (out): `grid_x * grid_y * numPatterns` float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `histogram`; non-zero `srcWidth`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageSpatialHistogramu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y, float32_t* NRK_RESTRICT histogram);
/**
 * @brief Cell histograms of a local-binary-pattern image: grid_x x grid_y cells of srcWidth/grid_x
 *   x srcHeight/grid_y pixels (remainder columns and rows not counted), in row-major order,
 *   numPatterns bins each; bin = count x (normalize_factor / cell pixels), the quotient in double
 *   rounded to float (0 for an empty cell). A value v counts when v < numPatterns.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `histogram` (out): `grid_x * grid_y * numPatterns` float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM for a grid without cells; NORLAK_EBADPARAM, nothing
 *   written, unless: non-null `src`, `histogram`; non-zero `srcWidth`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `normalize_factor >= 0.0`.
 */
NRK_API nrkStatus nrkImageSpatialHistogramu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numPatterns, uint32_t grid_x, uint32_t grid_y, float32_t* NRK_RESTRICT histogram, float32_t normalize_factor);
/**
 * @brief Minimum and maximum of a 8-bit image and the position (x, y) of the first occurrence of
 *   each in row-major order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `minVal` (out): 1 uint8_t
 * - `maxVal` (out): 1 uint8_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; `srcWidth >= 1`; `srcWidth <= 4096`;
 *   `srcHeight > 0`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API nrkStatus nrkMinMaxLocu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT minVal, uint8_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a 16-bit image and the position (x, y) of the first occurrence of
 *   each in row-major order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `minVal` (out): 1 uint16_t
 * - `maxVal` (out): 1 uint16_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkMinMaxLocu16(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT minVal, uint16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a signed 16-bit image and the position (x, y) of the first
 *   occurrence of each in row-major order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `minVal` (out): 1 int16_t
 * - `maxVal` (out): 1 int16_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkMinMaxLocs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT minVal, int16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a 32-bit image and the position (x, y) of the first occurrence of
 *   each in row-major order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `minVal` (out): 1 uint32_t
 * - `maxVal` (out): 1 uint32_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkMinMaxLocu32(const uint32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT minVal, uint32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a signed 32-bit image and the position (x, y) of the first
 *   occurrence of each in row-major order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `minVal` (out): 1 int32_t
 * - `maxVal` (out): 1 int32_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkMinMaxLocs32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT minVal, int32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a float image and the position (x, y) of the first occurrence of
 *   each in row-major order.
 *
 * NaN elements never become an extreme; an image that is all NaN reports its first element at
 * (0, 0).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `minVal` (out): 1 float32_t
 * - `maxVal` (out): 1 float32_t
 * - `minLocX` (out): 1 uint32_t
 * - `minLocY` (out): 1 uint32_t
 * - `maxLocX` (out): 1 uint32_t
 * - `maxLocY` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkMinMaxLocf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT minVal, float32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY);
/**
 * @brief Minimum and maximum of a 8-bit image, with the positions of their occurrences: up to
 *   nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `minVal` (out): 1 uint8_t
 * - `maxVal` (out): 1 uint8_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API nrkStatus nrkMinMaxLocu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT minVal, uint8_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
/**
 * @brief Minimum and maximum of a 16-bit image, with the positions of their occurrences: up to
 *   nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `minVal` (out): 1 uint16_t
 * - `maxVal` (out): 1 uint16_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth * 2`; `srcStride % 2 == 0`.
 */
NRK_API nrkStatus nrkMinMaxLocu16_v2(const uint16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* NRK_RESTRICT minVal, uint16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
/**
 * @brief Minimum and maximum of a signed 16-bit image, with the positions of their occurrences: up
 *   to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `minVal` (out): 1 int16_t
 * - `maxVal` (out): 1 int16_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth * 2`; `srcStride % 2 == 0`.
 */
NRK_API nrkStatus nrkMinMaxLocs16_v2(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT minVal, int16_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
/**
 * @brief Minimum and maximum of a 32-bit image, with the positions of their occurrences: up to
 *   nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `minVal` (out): 1 uint32_t
 * - `maxVal` (out): 1 uint32_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API nrkStatus nrkMinMaxLocu32_v2(const uint32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t* NRK_RESTRICT minVal, uint32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
/**
 * @brief Minimum and maximum of a signed 32-bit image, with the positions of their occurrences: up
 *   to nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `minVal` (out): 1 int32_t
 * - `maxVal` (out): 1 int32_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API nrkStatus nrkMinMaxLocs32_v2(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT minVal, int32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);
/**
 * @brief Minimum and maximum of a float image, with the positions of their occurrences: up to
 *   nMinLocSize (nMaxLocSize) positions in row-major order in minLocX/minLocY (maxLocX/maxLocY),
 *   and the total numbers of occurrences in *minCount and *maxCount.
 *
 * NaN elements never become an extreme; an image that is all NaN reports its first element as
 * both, with counts 0 and no position written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `minVal` (out): 1 float32_t
 * - `maxVal` (out): 1 float32_t
 * - `minLocX` (out): `nMinLocSize` uint32_t
 * - `minLocY` (out): `nMinLocSize` uint32_t
 * - `maxLocX` (out): `nMaxLocSize` uint32_t
 * - `maxLocY` (out): `nMaxLocSize` uint32_t
 * - `minCount` (out): 1 uint32_t
 * - `maxCount` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `minVal`,
 *   `maxVal`, `minLocX`, `minLocY`, `maxLocX`, `maxLocY`, `minCount`, `maxCount`; non-zero
 *   `srcWidth`, `srcHeight`, `nMinLocSize`, `nMaxLocSize`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API nrkStatus nrkMinMaxLocf32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT minVal, float32_t* NRK_RESTRICT maxVal, uint32_t* NRK_RESTRICT minLocX, uint32_t* NRK_RESTRICT minLocY, uint32_t* NRK_RESTRICT maxLocX, uint32_t* NRK_RESTRICT maxLocY, uint32_t* NRK_RESTRICT minCount, uint32_t* NRK_RESTRICT maxCount, uint32_t nMinLocSize, uint32_t nMaxLocSize);

/** @} */

/**
 * @defgroup colour RGB and YCbCr conversions
 *
 * Families with several versions (call the newest; it returns a status):
 * - nrkColorRGB888toYCrCbu8_v3: refuses zero strides; _v2 adds strides (zero: packed rows) to
 *   the first version.
 * - nrkColorRGB888ToGrayu8_v2 and the eight RGB packings with a _v2 form
 *   (nrkColorRGB565ToRGB888u8_v2 and so on): the same conversion, returning a status.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkColorYUV420toRGB8888u8() | Converts a packed YCrCb 4:2:0 frame (a Y plane of width x height bytes followed by ceil(height/2) rows of width bytes of interleaved Cr, Cb pairs) to 32-bit RGBA words | nrkColorYUV420toRGB8888u8() |
 * | nrkColorYCrCb420PseudoPlanarToRGB8888u8() | Converts pseudo-planar YCrCb 4:2:0 (a Y plane and ceil(srcHeight/2) rows of Cr, Cb pairs starting srcHeight x srcYStride bytes after src) to 32-bit RGBA words | nrkColorYCrCb420PseudoPlanarToRGB8888u8() |
 * | nrkColorYUV420toRGB565u8() | Converts a packed YCbCr 4:2:0 frame (a Y plane of width x height bytes followed by ceil(height/2) rows of width bytes of interleaved Cb, Cr pairs) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYUV420toRGB565u8() |
 * | nrkColorYCrCbH1V1toRGB888u8() | Converts decoded JPEG minimum coded units of H1V1 sampling to packed RGB888 (rows 3 x width bytes apart) | nrkColorYCrCbH1V1toRGB888u8() |
 * | nrkColorYCrCbH2V1toRGB888u8() | Converts decoded JPEG minimum coded units of H2V1 sampling to packed RGB888 (rows 3 x width bytes apart) | nrkColorYCrCbH2V1toRGB888u8() |
 * | nrkColorYCrCbH1V2toRGB888u8() | Converts decoded JPEG minimum coded units of H1V2 sampling to packed RGB888 (rows 3 x width bytes apart) | nrkColorYCrCbH1V2toRGB888u8() |
 * | nrkColorYCrCbH2V2toRGB888u8() | Converts decoded JPEG minimum coded units of H2V2 sampling to packed RGB888 (rows 3 x width bytes apart) | nrkColorYCrCbH2V2toRGB888u8() |
 * | nrkColorRGB888toYCrCbu8() (_v2, _v3) | Converts RGB888 to interleaved Y, Cr, Cb bytes with the arithmetic of nrkColorRGB888toYCrCbu8; zero strides are refused | nrkColorRGB888toYCrCbu8_v3() |
 * | nrkColorRGB565ToYCbCr444Planaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to planar YCbCr 4:4:4: Y, Cb and Cr planes of srcWidth x srcHeight samples | nrkColorRGB565ToYCbCr444Planaru8() |
 * | nrkColorRGB565ToYCbCr422Planaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to planar YCbCr 4:2:2: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x srcHeight samples, each from the even pixel of its pair (an odd last pixel has no chroma sample) | nrkColorRGB565ToYCbCr422Planaru8() |
 * | nrkColorRGB565ToYCbCr420Planaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to planar YCbCr 4:2:0: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x ceil(srcHeight/2) samples, each from the top-left pixel of its 2x2 block (an odd last column has no chroma sample; an odd last row has its own chroma row) | nrkColorRGB565ToYCbCr420Planaru8() |
 * | nrkColorRGB888ToYCbCr444Planaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:4:4: Y, Cb and Cr planes of srcWidth x srcHeight samples | nrkColorRGB888ToYCbCr444Planaru8() |
 * | nrkColorRGB888ToYCbCr422Planaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:2: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x srcHeight samples, each from the even pixel of its pair (an odd last pixel has no chroma sample) | nrkColorRGB888ToYCbCr422Planaru8() |
 * | nrkColorRGB888ToYCbCr420Planaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:0: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x ceil(srcHeight/2) samples, each from the top-left pixel of its 2x2 block (an odd last column has no chroma sample; an odd last row has its own chroma row) | nrkColorRGB888ToYCbCr420Planaru8() |
 * | nrkColorRGBA8888ToYCbCr444Planaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:4:4: Y, Cb and Cr planes of srcWidth x srcHeight samples | nrkColorRGBA8888ToYCbCr444Planaru8() |
 * | nrkColorRGBA8888ToYCbCr422Planaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:2:2: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x srcHeight samples, each from the even pixel of its pair (an odd last pixel has no chroma sample) | nrkColorRGBA8888ToYCbCr422Planaru8() |
 * | nrkColorRGBA8888ToYCbCr420Planaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:2:0: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x ceil(srcHeight/2) samples, each from the top-left pixel of its 2x2 block (an odd last column has no chroma sample; an odd last row has its own chroma row) | nrkColorRGBA8888ToYCbCr420Planaru8() |
 * | nrkColorRGB565ToYCbCr444PseudoPlanaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to pseudo-planar YCbCr 4:4:4: a Y plane and a plane of interleaved Cb, Cr pairs, one per pixel (srcWidth pairs a row) | nrkColorRGB565ToYCbCr444PseudoPlanaru8() |
 * | nrkColorRGB565ToYCbCr422PseudoPlanaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to pseudo-planar YCbCr 4:2:2: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for srcHeight rows, each from the even pixel of its pair (an odd last pixel has no chroma pair) | nrkColorRGB565ToYCbCr422PseudoPlanaru8() |
 * | nrkColorRGB565ToYCbCr420PseudoPlanaru8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to pseudo-planar YCbCr 4:2:0: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for ceil(srcHeight/2) rows, each from the top-left pixel of its 2x2 block (an odd last column has no chroma pair; an odd last row has its own chroma row) | nrkColorRGB565ToYCbCr420PseudoPlanaru8() |
 * | nrkColorRGB888ToYCbCr444PseudoPlanaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:4:4: a Y plane and a plane of interleaved Cb, Cr pairs, one per pixel (srcWidth pairs a row) | nrkColorRGB888ToYCbCr444PseudoPlanaru8() |
 * | nrkColorRGB888ToYCbCr422PseudoPlanaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:2:2: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for srcHeight rows, each from the even pixel of its pair (an odd last pixel has no chroma pair) | nrkColorRGB888ToYCbCr422PseudoPlanaru8() |
 * | nrkColorRGB888ToYCbCr420PseudoPlanaru8() | Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:2:0: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for ceil(srcHeight/2) rows, each from the top-left pixel of its 2x2 block (an odd last column has no chroma pair; an odd last row has its own chroma row) | nrkColorRGB888ToYCbCr420PseudoPlanaru8() |
 * | nrkColorRGBA8888ToYCbCr444PseudoPlanaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:4:4: a Y plane and a plane of interleaved Cb, Cr pairs, one per pixel (srcWidth pairs a row) | nrkColorRGBA8888ToYCbCr444PseudoPlanaru8() |
 * | nrkColorRGBA8888ToYCbCr422PseudoPlanaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:2:2: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for srcHeight rows, each from the even pixel of its pair (an odd last pixel has no chroma pair) | nrkColorRGBA8888ToYCbCr422PseudoPlanaru8() |
 * | nrkColorRGBA8888ToYCbCr420PseudoPlanaru8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:2:0: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for ceil(srcHeight/2) rows, each from the top-left pixel of its 2x2 block (an odd last column has no chroma pair; an odd last row has its own chroma row) | nrkColorRGBA8888ToYCbCr420PseudoPlanaru8() |
 * | nrkColorRGB565ToRGB888u8() (_v2) | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to RGB888 (3 bytes a pixel, R first) | nrkColorRGB565ToRGB888u8_v2() |
 * | nrkColorRGB565ToRGBA8888u8() (_v2) | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to RGBA8888 (4 bytes a pixel: R, G, B, alpha) | nrkColorRGB565ToRGBA8888u8_v2() |
 * | nrkColorRGB565ToBGR565u8() | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to BGR565 (16-bit words, B in bits 0-4, R in bits 11-15) | nrkColorRGB565ToBGR565u8() |
 * | nrkColorRGB565ToBGR888u8() (_v2) | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to BGR888 (3 bytes a pixel, B first) | nrkColorRGB565ToBGR888u8_v2() |
 * | nrkColorRGB565ToBGRA8888u8() (_v2) | Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to BGRA8888 (4 bytes a pixel: B, G, R, alpha) | nrkColorRGB565ToBGRA8888u8_v2() |
 * | nrkColorRGB888ToRGB565u8() (_v2) | Converts RGB888 (3 bytes a pixel, R first) pixels to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorRGB888ToRGB565u8_v2() |
 * | nrkColorRGB888ToRGBA8888u8() | Converts RGB888 (3 bytes a pixel, R first) pixels to RGBA8888 (4 bytes a pixel: R, G, B, alpha) | nrkColorRGB888ToRGBA8888u8() |
 * | nrkColorRGB888ToBGR565u8() (_v2) | Converts RGB888 (3 bytes a pixel, R first) pixels to BGR565 (16-bit words, B in bits 0-4, R in bits 11-15) | nrkColorRGB888ToBGR565u8_v2() |
 * | nrkColorRGB888ToBGR888u8() | Converts RGB888 (3 bytes a pixel, R first) pixels to BGR888 (3 bytes a pixel, B first) | nrkColorRGB888ToBGR888u8() |
 * | nrkColorRGB888ToBGRA8888u8() | Converts RGB888 (3 bytes a pixel, R first) pixels to BGRA8888 (4 bytes a pixel: B, G, R, alpha) | nrkColorRGB888ToBGRA8888u8() |
 * | nrkColorRGBA8888ToRGB565u8() (_v2) | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorRGBA8888ToRGB565u8_v2() |
 * | nrkColorRGBA8888ToRGB888u8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to RGB888 (3 bytes a pixel, R first) | nrkColorRGBA8888ToRGB888u8() |
 * | nrkColorRGBA8888ToBGR565u8() (_v2) | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGR565 (16-bit words, B in bits 0-4, R in bits 11-15) | nrkColorRGBA8888ToBGR565u8_v2() |
 * | nrkColorRGBA8888ToBGR888u8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGR888 (3 bytes a pixel, B first) | nrkColorRGBA8888ToBGR888u8() |
 * | nrkColorRGBA8888ToBGRA8888u8() | Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGRA8888 (4 bytes a pixel: B, G, R, alpha) | nrkColorRGBA8888ToBGRA8888u8() |
 * | nrkColorRGBA8888ToLABu8() | Converts RGBA8888 to 8-bit CIE L*a*b* with alpha (D65 white, sRGB input): bytes L* x 255/100, a* + 128, b* + 128, then the source alpha; integer arithmetic throughout | nrkColorRGBA8888ToLABu8() |
 * | nrkColorRGB888ToGrayu8() (_v2) | Converts RGB888 to gray: Y = (19595 R + 38469 G + 7471 B + 0x8000) >> 16 (weights summing to 65535, rounded half up) | nrkColorRGB888ToGrayu8_v2() |
 * | nrkColorRGB888ToHSV888u8() | Converts RGB888 to HSV888: V = max(R, G, B), S the chroma relative to V on 0..255, H the hue on 0..255 for the full circle (red 0, green 85, blue 170) | nrkColorRGB888ToHSV888u8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Converts a packed YCrCb 4:2:0 frame (a Y plane of width x height bytes followed by
 *   ceil(height/2) rows of width bytes of interleaved Cr, Cb pairs) to 32-bit RGBA words.
 *
 * Limited-range matrix in Q10, truncated: with Y' = 1192 max(Y - 16, 0), Cr' = Cr - 128, Cb' = Cb -
 * 128, R = (Y' + 1634 Cr') >> 10, G = (Y' - 833 Cr' - 400 Cb') >> 10, B = (Y' + 2066 Cb') >> 10,
 * each sum limited to 0..0x3FFFF first; the word is R | G << 8 | B << 16 | 0xFF000000 (bytes R, G,
 * B, 255). Pixels 2i and 2i+1 share pair i, rows 2j and 2j+1 chroma row j. dst is packed, width
 * words a row.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `width * height + (height + 1) / 2 * width` uint8_t
 * - `dst` (out): `height` rows x `width * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width % 2 == 0`; `width * 4 <= UINT32_MAX`.
 */
NRK_API void nrkColorYUV420toRGB8888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
/**
 * @brief Converts pseudo-planar YCrCb 4:2:0 (a Y plane and ceil(srcHeight/2) rows of Cr, Cb pairs
 *   starting srcHeight x srcYStride bytes after src) to 32-bit RGBA words.
 *
 * The matrix, rounding and word of nrkColorYUV420toRGB8888u8. Pixels 2i and 2i+1 share pair i,
 * rows 2j and 2j+1 chroma row j. dstStride is used rounded down to a multiple of 4.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `max((srcHeight - 1) * (srcYStride ? srcYStride : srcWidth) + srcWidth, srcHeight *
 *   (srcYStride ? srcYStride : srcWidth) + ((srcHeight + 1) / 2 - 1) * (srcCStride ? srcCStride : srcWidth) + min(srcCStride ? srcCStride : srcWidth, (srcWidth + 1) / 2 * 2))` uint8_t
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcYStride == 0 || srcYStride >= srcWidth`;
 * `srcCStride >= (srcWidth + 1) / 2 * 2` (a zero `srcCStride` stands for `srcWidth`);
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorYCrCb420PseudoPlanarToRGB8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts a packed YCbCr 4:2:0 frame (a Y plane of width x height bytes followed by
 *   ceil(height/2) rows of width bytes of interleaved Cb, Cr pairs) to RGB565 (16-bit
 *   little-endian words, R in bits 0-4, B in bits 11-15).
 *
 * Limited-range matrix in Q8, truncated: with Y' = 298 Y - 4768, Cb' = Cb - 128, Cr' = Cr - 128,
 * R = (Y' + 409 Cr') >> 8, G = (Y' - 100 Cb' - 208 Cr') >> 8, B = (Y' + 517 Cb') >> 8, each
 * limited to 0..255, then packed by truncation. Pixels 2i and 2i+1 share pair i, rows 2j and 2j+1
 * chroma row j. dst is packed: width 16-bit pixels a row, two pixels a 32-bit word.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `width * height + (height + 1) / 2 * width` uint8_t
 * - `dst` (out): `height` rows x `width * 2` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width % 2 == 0`.
 */
NRK_API void nrkColorYUV420toRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t* NRK_RESTRICT dst);
/**
 * @brief Converts decoded JPEG minimum coded units of H1V1 sampling to packed RGB888 (rows 3 x
 *   width bytes apart).
 *
 * An MCU covers 8x8 pixels and holds one luma block of 8x8 bytes, then the Cb block and the Cr
 * block; the ceil(width / 8) MCUs of an MCU row follow each other, then the next of ceil(height /
 * 8) MCU rows (a partial MCU converts only its pixels inside the image). With dR = 2 Cr - 255, dB =
 * 2 Cb - 255: R = Y + ((22970 dR + 16384) >> 15), G = Y + ((-11700 dR - 5638 dB + 16384) >> 15),
 * B = Y + ((29032 dB + 16384) >> 15), each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `(width + 7) / 8 * ((height + 7) / 8) * 192` uint8_t
 * - `dst` (out): `height` rows x `width * 3` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width <= INT32_MAX`; `height <= INT32_MAX`.
 */
NRK_API void nrkColorYCrCbH1V1toRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Converts decoded JPEG minimum coded units of H2V1 sampling to packed RGB888 (rows 3 x
 *   width bytes apart).
 *
 * An MCU covers 16x8 pixels and holds 2 luma blocks of 8x8 bytes (left to right), then the Cb block
 * and the Cr block; the ceil(width / 16) MCUs of an MCU row follow each other, then the next of
 * ceil(height / 8) MCU rows (a partial MCU converts only its pixels inside the image). With dR = 2
 * Cr - 255, dB = 2 Cb - 255: R = Y + ((22970 dR + 16384) >> 15), G = Y + ((-11700 dR - 5638 dB +
 * 16384) >> 15), B = Y + ((29032 dB + 16384) >> 15), each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `(width + 15) / 16 * ((height + 7) / 8) * 256` uint8_t
 * - `dst` (out): `height` rows x `width * 3` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width <= INT32_MAX`; `height <= INT32_MAX`.
 */
NRK_API void nrkColorYCrCbH2V1toRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Converts decoded JPEG minimum coded units of H1V2 sampling to packed RGB888 (rows 3 x
 *   width bytes apart).
 *
 * An MCU covers 8x16 pixels and holds 2 luma blocks of 8x8 bytes (top to bottom), then the Cb block
 * and the Cr block; the ceil(width / 8) MCUs of an MCU row follow each other, then the next of
 * ceil(height / 16) MCU rows (a partial MCU converts only its pixels inside the image). With dR = 2
 * Cr - 255, dB = 2 Cb - 255: R = Y + ((22970 dR + 16384) >> 15), G = Y + ((-11700 dR - 5638 dB +
 * 16384) >> 15), B = Y + ((29032 dB + 16384) >> 15), each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `ysrc` (in): `(width + 7) / 8 * ((height + 15) / 16) * 256` uint8_t
 * - `dst` (out): `height` rows x `width * 3` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `ysrc`, `dst`; non-zero `width`, `height`; `width <= INT32_MAX`; `height <= INT32_MAX`.
 */
NRK_API void nrkColorYCrCbH1V2toRGB888u8(const uint8_t* NRK_RESTRICT ysrc, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Converts decoded JPEG minimum coded units of H2V2 sampling to packed RGB888 (rows 3 x
 *   width bytes apart).
 *
 * An MCU covers 16x16 pixels and holds 4 luma blocks of 8x8 bytes (left to right, then top to
 * bottom), then the Cb block and the Cr block; the ceil(width / 16) MCUs of an MCU row follow each
 * other, then the next of ceil(height / 16) MCU rows (a partial MCU converts only its pixels inside
 * the image). With dR = 2 Cr - 255, dB = 2 Cb - 255: R = Y + ((22970 dR + 16384) >> 15), G = Y +
 * ((-11700 dR - 5638 dB + 16384) >> 15), B = Y + ((29032 dB + 16384) >> 15), each limited to
 * 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `y_src` (in): `(width + 15) / 16 * ((height + 15) / 16) * 384` uint8_t
 * - `dst` (out): `height` rows x `width * 3` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `y_src`, `dst`; non-zero `width`, `height`; `width <= INT32_MAX`; `height <= INT32_MAX`.
 */
NRK_API void nrkColorYCrCbH2V2toRGB888u8(const uint8_t* NRK_RESTRICT y_src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Converts packed RGB888 to packed interleaved Y, Cr, Cb bytes.
 *
 * Q15, rounded half up: Y = (9798 R + 19235 G + 3736 B + 0x4000) >> 15, Cr = ((16384 R - 13720 G -
 * 2664 B + 0x4000) >> 15) + 128, Cb = ((16384 B - 10855 G - 5529 R + 0x4000) >> 15) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width * 3` bytes, packed
 * - `dst` (out): `height` rows x `width * 3` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width * 3 <= UINT32_MAX`.
 */
NRK_API void nrkColorRGB888toYCrCbu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Converts RGB888 to interleaved Y, Cr, Cb bytes with the arithmetic of
 *   nrkColorRGB888toYCrCbu8.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGB888toYCrCbu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 to interleaved Y, Cr, Cb bytes with the arithmetic of
 *   nrkColorRGB888toYCrCbu8; zero strides are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride >= srcWidth * 3`; `dstStride >= srcWidth * 3`.
 */
NRK_API nrkStatus nrkColorRGB888toYCrCbu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   planar YCbCr 4:4:4: Y, Cb and Cr planes of srcWidth x srcHeight samples.
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `dstCbStride` =
 * `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= srcWidth`; `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorRGB565ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   planar YCbCr 4:2:2: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of
 *   floor(srcWidth/2) x srcHeight samples, each from the even pixel of its pair (an odd last pixel
 *   has no chroma sample).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGB565ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   planar YCbCr 4:2:0: a Y plane of srcWidth x srcHeight samples and Cb, Cr planes of
 *   floor(srcWidth/2) x ceil(srcHeight/2) samples, each from the top-left pixel of its 2x2 block
 *   (an odd last column has no chroma sample; an odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGB565ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:4:4: Y, Cb and Cr
 *   planes of srcWidth x srcHeight samples.
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `dstCbStride` =
 * `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= srcWidth`; `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorRGB888ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:2: a Y plane of
 *   srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x srcHeight samples, each
 *   from the even pixel of its pair (an odd last pixel has no chroma sample).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGB888ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:0: a Y plane of
 *   srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x ceil(srcHeight/2)
 *   samples, each from the top-left pixel of its 2x2 block (an odd last column has no chroma
 *   sample; an odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGB888ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:4:4: Y, Cb
 *   and Cr planes of srcWidth x srcHeight samples.
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `dstCbStride` =
 * `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= srcWidth`; `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr444Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:2:2: a Y
 *   plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x srcHeight
 *   samples, each from the even pixel of its pair (an odd last pixel has no chroma sample).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr422Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to planar YCbCr 4:2:0: a Y
 *   plane of srcWidth x srcHeight samples and Cb, Cr planes of floor(srcWidth/2) x
 *   ceil(srcHeight/2) samples, each from the top-left pixel of its 2x2 block (an odd last column
 *   has no chroma sample; an odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `srcWidth / 2` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `srcWidth`, `dstCbStride` =
 * `dstCrStride` = `srcWidth / 2` bytes (rounded down, though a chroma stride given must be at least
 * (srcWidth + 1) / 2).
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr420Planaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   pseudo-planar YCbCr 4:4:4: a Y plane and a plane of interleaved Cb, Cr pairs, one per pixel
 *   (srcWidth pairs a row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGB565ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   pseudo-planar YCbCr 4:2:2: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2)
 *   pairs a row for srcHeight rows, each from the even pixel of its pair (an odd last pixel has no
 *   chroma pair).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGB565ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   pseudo-planar YCbCr 4:2:0: a Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2)
 *   pairs a row for ceil(srcHeight/2) rows, each from the top-left pixel of its 2x2 block (an odd
 *   last column has no chroma pair; an odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255. The 5- and 6-bit fields are first shifted left to 8 bits (not replicated).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGB565ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:4:4: a Y plane
 *   and a plane of interleaved Cb, Cr pairs, one per pixel (srcWidth pairs a row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGB888ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:2:2: a Y plane
 *   and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for srcHeight rows, each
 *   from the even pixel of its pair (an odd last pixel has no chroma pair).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGB888ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to pseudo-planar YCbCr 4:2:0: a Y plane
 *   and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for ceil(srcHeight/2)
 *   rows, each from the top-left pixel of its 2x2 block (an odd last column has no chroma pair; an
 *   odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGB888ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:4:4: a
 *   Y plane and a plane of interleaved Cb, Cr pairs, one per pixel (srcWidth pairs a row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr444PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:2:2: a
 *   Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for srcHeight
 *   rows, each from the even pixel of its pair (an odd last pixel has no chroma pair).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr422PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to pseudo-planar YCbCr 4:2:0: a
 *   Y plane and a plane of interleaved Cb, Cr pairs, floor(srcWidth/2) pairs a row for
 *   ceil(srcHeight/2) rows, each from the top-left pixel of its 2x2 block (an odd last column has
 *   no chroma pair; an odd last row has its own chroma row).
 *
 * Full-range JFIF matrix in Q8, rounded half up: Y = (77 R + 150 G + 29 B + 128) >> 8, Cb = ((128
 * B - 43 R - 85 G + 128) >> 8) + 128, Cr = ((128 R - 107 G - 21 B + 128) >> 8) + 128, chroma
 * limited to 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstYStride` = `srcWidth`, `dstCStride` =
 * `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorRGBA8888ToYCbCr420PseudoPlanaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   RGB888 (3 bytes a pixel, R first).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGB565ToRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   RGB888 (3 bytes a pixel, R first).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API nrkStatus nrkColorRGB565ToRGB888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   RGBA8888 (4 bytes a pixel: R, G, B, alpha).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits. Alpha is
 * written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGB565ToRGBA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   RGBA8888 (4 bytes a pixel: R, G, B, alpha).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits. Alpha is
 * written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkColorRGB565ToRGBA8888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   BGR565 (16-bit words, B in bits 0-4, R in bits 11-15).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits. Packing to 5
 * and 6 bits truncates.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGB565ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   BGR888 (3 bytes a pixel, B first).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGB565ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   BGR888 (3 bytes a pixel, B first).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API nrkStatus nrkColorRGB565ToBGR888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   BGRA8888 (4 bytes a pixel: B, G, R, alpha).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits. Alpha is
 * written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGB565ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) pixels to
 *   BGRA8888 (4 bytes a pixel: B, G, R, alpha).
 *
 * Expanding 5- and 6-bit fields shifts them left without replicating their high bits. Alpha is
 * written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkColorRGB565ToBGRA8888u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to RGB565 (16-bit little-endian words, R
 *   in bits 0-4, B in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGB888ToRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to RGB565 (16-bit little-endian words, R
 *   in bits 0-4, B in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkColorRGB888ToRGB565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to RGBA8888 (4 bytes a pixel: R, G, B,
 *   alpha).
 *
 * Alpha is written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGB888ToRGBA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to BGR565 (16-bit words, B in bits 0-4,
 *   R in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGB888ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to BGR565 (16-bit words, B in bits 0-4,
 *   R in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkColorRGB888ToBGR565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to BGR888 (3 bytes a pixel, B first).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGB888ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 (3 bytes a pixel, R first) pixels to BGRA8888 (4 bytes a pixel: B, G, R,
 *   alpha).
 *
 * Alpha is written as 255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGB888ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to RGB565 (16-bit little-endian
 *   words, R in bits 0-4, B in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates. Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGBA8888ToRGB565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to RGB565 (16-bit little-endian
 *   words, R in bits 0-4, B in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates. Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkColorRGBA8888ToRGB565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to RGB888 (3 bytes a pixel, R
 *   first).
 *
 * Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGBA8888ToRGB888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGR565 (16-bit words, B in
 *   bits 0-4, R in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates. Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorRGBA8888ToBGR565u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGR565 (16-bit words, B in
 *   bits 0-4, R in bits 11-15).
 *
 * Packing to 5 and 6 bits truncates. Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkColorRGBA8888ToBGR565u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGR888 (3 bytes a pixel, B
 *   first).
 *
 * Alpha is dropped.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorRGBA8888ToBGR888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 (4 bytes a pixel: R, G, B, alpha) pixels to BGRA8888 (4 bytes a pixel:
 *   B, G, R, alpha).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGBA8888ToBGRA8888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGBA8888 to 8-bit CIE L*a*b* with alpha (D65 white, sRGB input): bytes L* x
 *   255/100, a* + 128, b* + 128, then the source alpha; integer arithmetic throughout.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorRGBA8888ToLABu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 to gray: Y = (19595 R + 38469 G + 7471 B + 0x8000) >> 16 (weights summing
 *   to 65535, rounded half up).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkColorRGB888ToGrayu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 to gray: Y = (19595 R + 38469 G + 7471 B + 0x8000) >> 16 (weights summing
 *   to 65535, rounded half up).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkColorRGB888ToGrayu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts RGB888 to HSV888: V = max(R, G, B), S the chroma relative to V on 0..255, H the
 *   hue on 0..255 for the full circle (red 0, green 85, blue 170).
 *
 * With d = V - min(R, G, B) and q(i) = floor(65536 / i + 0.5) (q(0) = 0):
 * S = (q(V) d 255 + 0x8000) >> 16; t = (G - B) q(d) (plus 6 << 16 when G < B) when R = V, else
 * (B - R) q(d) + (2 << 16) when G = V, else (R - G) q(d) + (4 << 16);
 * H = (((t 85) >> 1) + 0x8000) >> 16, shifts arithmetic. Gray pixels give H = S = 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `srcWidth * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 *   `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API nrkStatus nrkColorRGB888ToHSV888u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup ycbcr YCbCr layout conversions and YCbCr to RGB
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkColorYCbCr444PlanarToYCbCr422Planaru8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to planar YCbCr 4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PlanarToYCbCr422Planaru8() |
 * | nrkColorYCbCr444PlanarToYCbCr420Planaru8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to planar YCbCr 4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PlanarToYCbCr420Planaru8() |
 * | nrkColorYCbCr422PlanarToYCbCr444Planaru8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to planar YCbCr 4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PlanarToYCbCr444Planaru8() |
 * | nrkColorYCbCr422PlanarToYCbCr420Planaru8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to planar YCbCr 4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PlanarToYCbCr420Planaru8() |
 * | nrkColorYCbCr420PlanarToYCbCr444Planaru8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to planar YCbCr 4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PlanarToYCbCr444Planaru8() |
 * | nrkColorYCbCr420PlanarToYCbCr422Planaru8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to planar YCbCr 4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PlanarToYCbCr422Planaru8() |
 * | nrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8() |
 * | nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8() |
 * | nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8() |
 * | nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8() |
 * | nrkColorYCbCr422PlanarToYCbCr422PseudoPlanaru8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PlanarToYCbCr422PseudoPlanaru8() |
 * | nrkColorYCbCr422PlanarToYCbCr420PseudoPlanaru8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PlanarToYCbCr420PseudoPlanaru8() |
 * | nrkColorYCbCr420PlanarToYCbCr444PseudoPlanaru8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PlanarToYCbCr444PseudoPlanaru8() |
 * | nrkColorYCbCr420PlanarToYCbCr422PseudoPlanaru8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PlanarToYCbCr422PseudoPlanaru8() |
 * | nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8() |
 * | nrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8() |
 * | nrkColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8() |
 * | nrkColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8() |
 * | nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8() |
 * | nrkColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8() |
 * | nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8() |
 * | nrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8() |
 * | nrkColorYCbCr444PseudoPlanarToYCbCr422Planaru8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PseudoPlanarToYCbCr422Planaru8() |
 * | nrkColorYCbCr444PseudoPlanarToYCbCr420Planaru8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr444PseudoPlanarToYCbCr420Planaru8() |
 * | nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8() |
 * | nrkColorYCbCr422PseudoPlanarToYCbCr422Planaru8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PseudoPlanarToYCbCr422Planaru8() |
 * | nrkColorYCbCr422PseudoPlanarToYCbCr420Planaru8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr422PseudoPlanarToYCbCr420Planaru8() |
 * | nrkColorYCbCr420PseudoPlanarToYCbCr444Planaru8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PseudoPlanarToYCbCr444Planaru8() |
 * | nrkColorYCbCr420PseudoPlanarToYCbCr422Planaru8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PseudoPlanarToYCbCr422Planaru8() |
 * | nrkColorYCbCr420PseudoPlanarToYCbCr420Planaru8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr 4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane) | nrkColorYCbCr420PseudoPlanarToYCbCr420Planaru8() |
 * | nrkColorYCbCr444PlanarToRGB565u8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr444PlanarToRGB565u8() |
 * | nrkColorYCbCr444PlanarToRGB888u8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr444PlanarToRGB888u8() |
 * | nrkColorYCbCr444PlanarToRGBA8888u8() | Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr444PlanarToRGBA8888u8() |
 * | nrkColorYCbCr422PlanarToRGB565u8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr422PlanarToRGB565u8() |
 * | nrkColorYCbCr422PlanarToRGB888u8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr422PlanarToRGB888u8() |
 * | nrkColorYCbCr422PlanarToRGBA8888u8() | Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr422PlanarToRGBA8888u8() |
 * | nrkColorYCbCr420PlanarToRGB565u8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr420PlanarToRGB565u8() |
 * | nrkColorYCbCr420PlanarToRGB888u8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr420PlanarToRGB888u8() |
 * | nrkColorYCbCr420PlanarToRGBA8888u8() | Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr420PlanarToRGBA8888u8() |
 * | nrkColorYCbCr444PseudoPlanarToRGB565u8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr444PseudoPlanarToRGB565u8() |
 * | nrkColorYCbCr444PseudoPlanarToRGB888u8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr444PseudoPlanarToRGB888u8() |
 * | nrkColorYCbCr444PseudoPlanarToRGBA8888u8() | Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr444PseudoPlanarToRGBA8888u8() |
 * | nrkColorYCbCr422PseudoPlanarToRGB565u8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr422PseudoPlanarToRGB565u8() |
 * | nrkColorYCbCr422PseudoPlanarToRGB888u8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr422PseudoPlanarToRGB888u8() |
 * | nrkColorYCbCr422PseudoPlanarToRGBA8888u8() | Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr422PseudoPlanarToRGBA8888u8() |
 * | nrkColorYCbCr420PseudoPlanarToRGB565u8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGB565 (16-bit little-endian words, R in bits 0-4, B in bits 11-15) | nrkColorYCbCr420PseudoPlanarToRGB565u8() |
 * | nrkColorYCbCr420PseudoPlanarToRGB888u8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3 bytes a pixel, R first) | nrkColorYCbCr420PseudoPlanarToRGB888u8() |
 * | nrkColorYCbCr420PseudoPlanarToRGBA8888u8() | Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4 bytes a pixel: R, G, B, alpha 255) | nrkColorYCbCr420PseudoPlanarToRGBA8888u8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to planar YCbCr 4:2:2 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) a row; for an odd srcWidth a Cb
 * or Cr plane given a stride (at least (srcWidth + 1) / 2) also takes the last column, as its
 * sample floor(srcWidth/2), while a zero stride packs the plane's rows floor(srcWidth/2) bytes
 * apart and leaves that column out.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth`, `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes;
 * a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr444PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to planar YCbCr 4:2:0 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) a row; for an odd srcWidth a Cb
 * or Cr plane given a stride (at least (srcWidth + 1) / 2) also takes the last column, as its
 * sample floor(srcWidth/2), while a zero stride packs the plane's rows floor(srcWidth/2) bytes
 * apart and leaves that column out. Vertically the even chroma rows are kept (ceil(srcHeight/2)
 * rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth`, `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes;
 * a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) / 2`;
 * `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr444PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to planar YCbCr 4:4:4 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the floor(srcWidth/2) = n chroma samples c of a row are interpolated 3:1: output
 * columns 2k+1 and 2k+2 get (3 c(k) + c(k+1) + 2) >> 2 and (c(k) + 3 c(k+1) + 2) >> 2, columns 0
 * and 2n-1 copies of c(0) and c(n-1). For an odd srcWidth the last output chroma column takes
 * chroma sample n of its source row (the row's own, under the last luma column), or sample n-1
 * where a zero chroma stride packs the rows n bytes apart; at srcWidth 1 it is the row's one
 * sample.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCbStride` = `dstCrStride` = `srcWidth` bytes;
 * a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= srcWidth`;
 * `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr422PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to planar YCbCr 4:2:0 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2), and for an odd srcWidth
 * also sample floor(srcWidth/2) (under the last luma column) in each plane whose source and
 * destination strides are both given (at least (srcWidth + 1) / 2). A zero stride packs rows
 * floor(srcWidth/2) bytes apart and leaves that sample out, save a zero source stride at a srcWidth
 * of 1, which lays every row on the one sample. Vertically the even chroma rows are kept
 * (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCbStride` = `dstCrStride` = `srcWidth / 2`
 * (rounded down) bytes; a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr422PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to planar YCbCr 4:4:4 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the floor(srcWidth/2) = n chroma samples c of a row are interpolated 3:1: output
 * columns 2k+1 and 2k+2 get (3 c(k) + c(k+1) + 2) >> 2 and (c(k) + 3 c(k+1) + 2) >> 2, columns 0
 * and 2n-1 copies of c(0) and c(n-1). For an odd srcWidth the last output chroma column takes
 * chroma sample n of its source row (the row's own, under the last luma column), or sample n-1
 * where a zero chroma stride packs the rows n bytes apart; at srcWidth 1 it is the row's one
 * sample. Rows 2j+1 are byte copies of rows 2j, that column included. Vertically source chroma row
 * j serves output rows 2j and 2j+1 (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCbStride` = `dstCrStride` = `srcWidth` bytes;
 * a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= srcWidth`;
 * `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr420PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to planar YCbCr 4:2:2 (Y, Cb and Cr
 *   planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2), and for an odd srcWidth
 * also sample floor(srcWidth/2) (under the last luma column) in each plane whose source and
 * destination strides are both given (at least (srcWidth + 1) / 2). A zero stride packs rows
 * floor(srcWidth/2) bytes apart and leaves that sample out, save a zero source stride at a srcWidth
 * of 1, which lays every row on the one sample. Vertically source chroma row j serves output rows
 * 2j and 2j+1 (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCbStride` = `dstCrStride` = `srcWidth / 2`
 * (rounded down) bytes; a 4:2:x planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr420PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * Chroma samples are re-arranged unchanged.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth`, `dstCStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) pairs a row; for an odd srcWidth
 * the last column's pair (pair floor(srcWidth/2), ending one byte past srcWidth bytes) is written
 * too where dstCStride exceeds srcWidth, and a zero stride or one of srcWidth leaves it out and the
 * row's last byte as it was.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth`, `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) pairs a row; for an odd srcWidth
 * the last column's pair (pair floor(srcWidth/2), ending one byte past srcWidth bytes) is written
 * too where dstCStride exceeds srcWidth, and a zero stride or one of srcWidth leaves it out and the
 * row's last byte as it was. Vertically the even chroma rows are kept (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth`, `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstYStride == 0 || dstYStride >= srcWidth`;
 * `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally each of the floor(srcWidth/2) = n chroma samples of a row is duplicated. For an odd
 * srcWidth the last output chroma column takes chroma sample n of its source row (the row's own,
 * under the last luma column), or sample n-1 where a zero chroma stride packs the rows n bytes
 * apart; at srcWidth 1 it is the row's one sample.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth * 2` bytes; a 4:2:x
 * planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where dstCStride exceeds srcWidth and srcCbStride and srcCrStride are both given (at a
 * srcWidth of 1 a zero one will do: it lays every row on the one sample); otherwise the row's last
 * byte is left as it was.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth` bytes; a 4:2:x planar
 * chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr422PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where dstCStride exceeds srcWidth and srcCbStride and srcCrStride are both given (at a
 * srcWidth of 1 a zero one will do: it lays every row on the one sample); otherwise the row's last
 * byte is left as it was. Vertically the even chroma rows are kept (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth` bytes; a 4:2:x planar
 * chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr422PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:4:4 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally each of the floor(srcWidth/2) = n chroma samples of a row is duplicated. For an odd
 * srcWidth the last output chroma column takes chroma sample n of its source row (the row's own,
 * under the last luma column), or sample n-1 where a zero chroma stride packs the rows n bytes
 * apart; at srcWidth 1 it is the row's one sample. Rows 2j+1 are byte copies of rows 2j, that
 * column included. Vertically source chroma row j serves output rows 2j and 2j+1 (ceil(srcHeight/2)
 * source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth * 2` bytes; a 4:2:x
 * planar chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr420PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:2 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where dstCStride exceeds srcWidth and srcCbStride and srcCrStride are both given (at a
 * srcWidth of 1 a zero one will do: it lays every row on the one sample); otherwise the row's last
 * byte is left as it was. Vertically source chroma row j serves output rows 2j and 2j+1
 * (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth` bytes; a 4:2:x planar
 * chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr420PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to pseudo-planar YCbCr 4:2:0 (a Y plane
 *   and a plane of Cb, Cr pairs); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where dstCStride exceeds srcWidth and srcCbStride and srcCrStride are both given (at a
 * srcWidth of 1 a zero one will do: it lays every row on the one sample); otherwise the row's last
 * byte is left as it was. 4:2:0 chroma has ceil(srcHeight/2) rows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCbStride` =
 * `srcCrStride` = `srcWidth / 2` (rounded down), `dstCStride` = `srcWidth` bytes; a 4:2:x planar
 * chroma stride given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) pairs a row; for an odd srcWidth
 * the last column's pair (pair floor(srcWidth/2), ending one byte past srcWidth bytes) is written
 * too where dstCStride exceeds srcWidth, and a zero stride or one of srcWidth leaves it out and the
 * row's last byte as it was.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`,
 * `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) pairs a row; for an odd srcWidth
 * the last column's pair (pair floor(srcWidth/2), ending one byte past srcWidth bytes) is written
 * too where dstCStride exceeds srcWidth, and a zero stride or one of srcWidth leaves it out and the
 * row's last byte as it was. Vertically the even chroma rows are kept (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`,
 * `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Horizontally the floor(srcWidth/2) = n chroma samples c of a row are interpolated 3:1: output
 * columns 2k+1 and 2k+2 get (3 c(k) + c(k+1) + 2) >> 2 and (c(k) + 3 c(k+1) + 2) >> 2, columns 0
 * and 2n-1 copies of c(0) and c(n-1). For an odd srcWidth the last output chroma column takes pair
 * n of its source row where srcCStride exceeds srcWidth (that pair ends one byte past srcWidth
 * bytes), else the row's last whole pair n-1; at srcWidth 1 with srcCStride 0 or 1 the one chroma
 * byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Chroma rows of srcWidth bytes are copied (floor(srcWidth/2) pairs and, for an odd srcWidth, half
 * a pair: the Cb of pair floor(srcWidth/2)); where srcCStride and dstCStride both exceed srcWidth
 * that last pair goes whole, srcWidth + 1 bytes. Vertically the even chroma rows are kept
 * (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Horizontally the floor(srcWidth/2) = n chroma samples c of a row are interpolated 3:1: output
 * columns 2k+1 and 2k+2 get (3 c(k) + c(k+1) + 2) >> 2 and (c(k) + 3 c(k+1) + 2) >> 2, columns 0
 * and 2n-1 copies of c(0) and c(n-1). For an odd srcWidth the last output chroma column takes pair
 * n of its source row where srcCStride exceeds srcWidth (that pair ends one byte past srcWidth
 * bytes), else the row's last whole pair n-1; at srcWidth 1 with srcCStride 0 or 1 the one chroma
 * byte is Cb and Cr is taken as 128. Rows 2j+1 are byte copies of rows 2j, that column included.
 * Vertically source chroma row j serves output rows 2j and 2j+1 (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to
 *   pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs); luma is copied (srcY and
 *   dstY may be the same plane).
 *
 * Chroma rows of srcWidth bytes are copied (floor(srcWidth/2) pairs and, for an odd srcWidth, half
 * a pair: the Cb of pair floor(srcWidth/2)); where srcCStride and dstCStride both exceed srcWidth
 * that last pair goes whole, srcWidth + 1 bytes. Vertically source chroma row j serves output rows
 * 2j and 2j+1 (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstC` (out): `srcHeight` rows x `srcWidth % 2 && dstCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `dstCStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstC`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCStride == 0 || dstCStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstC, uint32_t dstYStride, uint32_t dstCStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Chroma samples are re-arranged unchanged.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`,
 * `dstCbStride` = `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= srcWidth`;
 * `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) a row; for an odd srcWidth a Cb
 * or Cr plane given a stride (at least (srcWidth + 1) / 2) also takes the last column, as its
 * sample floor(srcWidth/2), while a zero stride packs the plane's rows floor(srcWidth/2) bytes
 * apart and leaves that column out.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally the even chroma columns are kept, floor(srcWidth/2) a row; for an odd srcWidth a Cb
 * or Cr plane given a stride (at least (srcWidth + 1) / 2) also takes the last column, as its
 * sample floor(srcWidth/2), while a zero stride packs the plane's rows floor(srcWidth/2) bytes
 * apart and leaves that column out. Vertically the even chroma rows are kept (ceil(srcHeight/2)
 * rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally each of the floor(srcWidth/2) = n chroma samples of a row is duplicated. For an odd
 * srcWidth the last output chroma column takes pair n of its source row where srcCStride exceeds
 * srcWidth (that pair ends one byte past srcWidth bytes), else the row's last whole pair n-1; at
 * srcWidth 1 with srcCStride 0 or 1 the one chroma byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= srcWidth`;
 * `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where srcCStride exceeds srcWidth: its Cb goes to dstCb and its Cr to dstCr where that
 * plane's stride is given, while a zero stride packs the plane's rows floor(srcWidth/2) bytes apart
 * and leaves it out.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where srcCStride exceeds srcWidth: its Cb goes to dstCb and its Cr to dstCr where that
 * plane's stride is given, while a zero stride packs the plane's rows floor(srcWidth/2) bytes apart
 * and leaves it out. Vertically the even chroma rows are kept (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth + 1 :
 *   srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:4:4 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * Horizontally each of the floor(srcWidth/2) = n chroma samples of a row is duplicated. For an odd
 * srcWidth the last output chroma column takes pair n of its source row where srcCStride exceeds
 * srcWidth (that pair ends one byte past srcWidth bytes), else the row's last whole pair n-1; at
 * srcWidth 1 with srcCStride 0 or 1 the one chroma byte is Cb and Cr is taken as 128. Rows 2j+1 are
 * byte copies of rows 2j, that column included. Vertically source chroma row j serves output rows
 * 2j and 2j+1 (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= srcWidth`;
 * `dstCrStride == 0 || dstCrStride >= srcWidth`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:2 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where srcCStride exceeds srcWidth: its Cb goes to dstCb and its Cr to dstCr where that
 * plane's stride is given, while a zero stride packs the plane's rows floor(srcWidth/2) bytes apart
 * and leaves it out. Vertically source chroma row j serves output rows 2j and 2j+1
 * (ceil(srcHeight/2) source rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `srcHeight` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCbStride`
 * - `dstCr` (out): `srcHeight` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2` bytes,
 *   stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to planar YCbCr
 *   4:2:0 (Y, Cb and Cr planes); luma is copied (srcY and dstY may be the same plane).
 *
 * The chroma samples of a row are re-arranged unchanged: floor(srcWidth/2) pairs, and for an odd
 * srcWidth also pair floor(srcWidth/2) (under the last luma column, ending one byte past srcWidth
 * bytes) where srcCStride exceeds srcWidth: its Cb goes to dstCb and its Cr to dstCr where that
 * plane's stride is given, while a zero stride packs the plane's rows floor(srcWidth/2) bytes apart
 * and leaves it out. 4:2:0 chroma has ceil(srcHeight/2) rows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth % 2 && srcCStride > srcWidth ? srcWidth +
 *   1 : srcWidth` bytes, stride `srcCStride`
 * - `dstY` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstYStride`
 * - `dstCb` (out): `(srcHeight + 1) / 2` rows x `dstCbStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCbStride`
 * - `dstCr` (out): `(srcHeight + 1) / 2` rows x `dstCrStride ? (srcWidth + 1) / 2 : srcWidth / 2`
 *   bytes, stride `dstCrStride`
 *
 * A zero stride stands for `srcYStride` = `dstYStride` = `srcWidth`, `srcCStride` = `srcWidth`,
 * `dstCbStride` = `dstCrStride` = `srcWidth / 2` (rounded down) bytes; a 4:2:x planar chroma stride
 * given must be at least (srcWidth + 1) / 2.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dstY`, `dstCb`, `dstCr`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstYStride == 0 || dstYStride >= srcWidth`; `dstCbStride == 0 || dstCbStride >= (srcWidth + 1) /
 * 2`; `dstCrStride == 0 || dstCrStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* dstY, uint8_t* NRK_RESTRICT dstCb, uint8_t* NRK_RESTRICT dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R
 *   in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `srcWidth`,
 * `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr444PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `srcWidth`,
 * `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorYCbCr444PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:4:4 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B,
 *   alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `srcWidth`,
 * `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= srcWidth`;
 * `srcCrStride == 0 || srcCrStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorYCbCr444PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R
 *   in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr422PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorYCbCr422PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:2 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B,
 *   alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `srcHeight` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorYCbCr422PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGB565 (16-bit little-endian words, R
 *   in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row), and rows 2j and 2j+1
 * chroma row j (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr420PlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGB888 (3 bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row), and rows 2j and 2j+1
 * chroma row j (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorYCbCr420PlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts planar YCbCr 4:2:0 (Y, Cb and Cr planes) to RGBA8888 (4 bytes a pixel: R, G, B,
 *   alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share chroma sample i (ceil(srcWidth/2) samples a row), and rows 2j and 2j+1
 * chroma row j (ceil(srcHeight/2) rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcCb` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCbStride`
 * - `srcCr` (in): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `srcCrStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCbStride` = `srcCrStride` = `(srcWidth +
 * 1) / 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcCb`, `srcCr`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCbStride == 0 || srcCbStride >= (srcWidth + 1) /
 * 2`; `srcCrStride == 0 || srcCrStride >= (srcWidth + 1) / 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorYCbCr420PlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcCb, const uint8_t* NRK_RESTRICT srcCr, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGB565
 *   (16-bit little-endian words, R in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`, `dstStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3
 *   bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`, `dstStride` =
 * `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:4:4 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4
 *   bytes a pixel: R, G, B, alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth * 2`, `dstStride` =
 * `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkColorYCbCr444PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGB565
 *   (16-bit little-endian words, R in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row). For an odd srcWidth above 1 the
 * last pixel's pair ends past srcWidth bytes, so srcCStride must exceed srcWidth; at srcWidth 1
 * with srcCStride 0 or 1 the one chroma byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth == 1 && srcCStride <= 1 ? 1 : (srcWidth + 1) / 2 * 2`
 *   bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `srcWidth % 2 == 0 || srcWidth == 1 ||
 * srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3
 *   bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row). For an odd srcWidth the last
 * pixel's pair ends past srcWidth bytes, so srcCStride must exceed srcWidth. A width of 1 is refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `(srcWidth + 1) / 2 * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`; `srcWidth > 1`;
 * `srcWidth % 2 == 0 || srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:2 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4
 *   bytes a pixel: R, G, B, alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row). For an odd srcWidth above 1 the
 * last pixel's pair ends past srcWidth bytes, so srcCStride must exceed srcWidth; at srcWidth 1
 * with srcCStride 0 or 1 the one chroma byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `srcHeight` rows x `srcWidth == 1 && srcCStride <= 1 ? 1 : (srcWidth + 1) / 2 * 2`
 *   bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`; `srcWidth % 2 == 0 || srcWidth == 1 ||
 * srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr422PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGB565
 *   (16-bit little-endian words, R in bits 0-4, B in bits 11-15).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255; packed to 5 and 6 bits by truncation.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row), and rows 2j and 2j+1 chroma row j
 * (ceil(srcHeight/2) rows). For an odd srcWidth above 1 the last pixel's pair ends past srcWidth
 * bytes, so srcCStride must exceed srcWidth; at srcWidth 1 with srcCStride 0 or 1 the one chroma
 * byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth == 1 && srcCStride <= 1 ? 1 : (srcWidth +
 *   1) / 2 * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `srcWidth % 2 == 0 || srcWidth == 1 ||
 * srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToRGB565u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGB888 (3
 *   bytes a pixel, R first).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row), and rows 2j and 2j+1 chroma row j
 * (ceil(srcHeight/2) rows). For an odd srcWidth above 1 the last pixel's pair ends past srcWidth
 * bytes, so srcCStride must exceed srcWidth; at srcWidth 1 with srcCStride 0 or 1 the one chroma
 * byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth == 1 && srcCStride <= 1 ? 1 : (srcWidth +
 *   1) / 2 * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 3`; `srcWidth % 2 == 0 || srcWidth == 1 ||
 * srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToRGB888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Converts pseudo-planar YCbCr 4:2:0 (a Y plane and a plane of Cb, Cr pairs) to RGBA8888 (4
 *   bytes a pixel: R, G, B, alpha 255).
 *
 * Full-range JFIF matrix in Q8, rounded half up: with Cb' = Cb - 128, Cr' = Cr - 128, R = (256 Y +
 * 359 Cr' + 128) >> 8, G = (256 Y - 88 Cb' - 183 Cr' + 128) >> 8, B = (256 Y + 454 Cb' + 128) >> 8,
 * each limited to 0..255.
 * Pixels 2i and 2i+1 share pair i (ceil(srcWidth/2) pairs a row), and rows 2j and 2j+1 chroma row j
 * (ceil(srcHeight/2) rows). For an odd srcWidth above 1 the last pixel's pair ends past srcWidth
 * bytes, so srcCStride must exceed srcWidth; at srcWidth 1 with srcCStride 0 or 1 the one chroma
 * byte is Cb and Cr is taken as 128.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcY` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcYStride`
 * - `srcC` (in): `(srcHeight + 1) / 2` rows x `srcWidth == 1 && srcCStride <= 1 ? 1 : (srcWidth +
 *   1) / 2 * 2` bytes, stride `srcCStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcYStride` = `srcWidth`, `srcCStride` = `srcWidth`, `dstStride` =
 * `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcY`, `srcC`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcYStride == 0 || srcYStride >= srcWidth`; `srcCStride == 0 || srcCStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`; `srcWidth % 2 == 0 || srcWidth == 1 ||
 * srcCStride > srcWidth`.
 */
NRK_API void nrkColorYCbCr420PseudoPlanarToRGBA8888u8(const uint8_t* NRK_RESTRICT srcY, const uint8_t* NRK_RESTRICT srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup filters Smoothing, correlation and morphology
 *
 * Of a family with several versions, call the newest one that returns nrkStatus (else the
 * newest); each version adds:
 * - nrkFilterMedian3x3u8: _v2 strides; _v3 an nrkStatus and a border type and value (the border
 *   pixels, unwritten before, are computed under CONSTANT and REPLICATE).
 * - nrkFilterGaussian3x3u8: _v2 strides; _v3 an nrkStatus and a border type and value
 *   (UNDEFINED renormalises); _v4 rounding half up, the mirror and ZERO_PADDING borders, and
 *   UNDEFINED leaves the border unwritten.
 * - nrkFilterGaussian5x5u8, nrkFilterGaussian11x11u8: _v2 strides; 5x5 _v3 an nrkStatus,
 *   rounding half up and a border type and value.
 * - nrkFilterGaussian5x5s16, nrkFilterGaussian5x5s32: _v2 strides in bytes; _v3 an nrkStatus,
 *   int sizes, rounding half to even and a border type and value.
 * - nrkBoxFilter3x3u8: _v2 an nrkStatus, zero strides and a border type and value (UNDEFINED
 *   counts outside pixels as 0); _v3 the unnormalised sum, the mirror borders, and UNDEFINED
 *   leaves the border unwritten. nrkBoxFilter5x5u8: _v2 the same as the 3x3 _v3.
 * - nrkBilateralFilter5x5u8, 7x7, 9x9: _v2 an nrkStatus and the sigmas; _v3 the choice to leave
 *   the border unwritten.
 * - nrkFilterDilate3x3u8, nrkFilterErode3x3u8: _v2 strides; _v3 an nrkStatus and a constant
 *   border value.
 * - nrkFilterCorr3x3s8, nrkFilterCorrSep9x9s16 to 17x17: _v2 strides.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkFilterMedian3x3u8() (_v2, _v3) | 3x3 median filter of an 8-bit image with a border rule | nrkFilterMedian3x3u8_v3() |
 * | nrkFilterMedianMxNs16() | Median filter of a signed 16-bit image over an M x N window (M columns, N rows, both odd) centred on each pixel; outside positions repeat the nearest edge pixel, so every pixel is written | nrkFilterMedianMxNs16() |
 * | nrkFilterGaussian3x3u8() (_v2, _v3, _v4) | 3x3 Gaussian blur (kernel (1 2 1)^T (1 2 1) / 16, rounded half up) of an 8-bit image with a border rule | nrkFilterGaussian3x3u8_v4() |
 * | nrkFilterGaussian5x5u8() (_v2, _v3) | 5x5 Gaussian blur (binomial kernel / 256, rounded half up) of an 8-bit image with a border rule | nrkFilterGaussian5x5u8_v3() |
 * | nrkFilterGaussian11x11u8() (_v2) | 11x11 Gaussian blur (binomial kernel / 2^20, truncated) of an 8-bit image | nrkFilterGaussian11x11u8_v2() |
 * | nrkFilterGaussian5x5s16() (_v2, _v3) | 5x5 Gaussian blur (binomial kernel / 256, rounded half to even) of a signed 16-bit image with a border rule; sizes and strides are int, strides in bytes | nrkFilterGaussian5x5s16_v3() |
 * | nrkFilterGaussian5x5s32() (_v2, _v3) | 5x5 Gaussian blur (binomial kernel / 256, rounded half to even; sums wrap modulo 2^32) of a signed 32-bit image with a border rule; sizes and strides are int, strides in bytes | nrkFilterGaussian5x5s32_v3() |
 * | nrkBoxFilter3x3u8() (_v2, _v3) | 3x3 box filter of an 8-bit image with a border rule: the mean (S x 58254 + 2^18) >> 19 (the nearest integer to S / 9) when normalize is true, else the sum saturated to 255 | nrkBoxFilter3x3u8_v3() |
 * | nrkBoxFilter5x5u8() (_v2) | 5x5 box filter of an 8-bit image with a border rule: the mean (S x 41943 + 2^19) >> 20 (the nearest integer to S / 25) when normalize is true, else the sum saturated to 255 | nrkBoxFilter5x5u8_v2() |
 * | nrkBoxFilter11x11u8() | 11x11 box mean of an 8-bit image, (S x 542 + 2^15) >> 16 (close to S / 121); pixels outside the image count as 0 | nrkBoxFilter11x11u8() |
 * | nrkBoxFilterNxNf32() | N x N box mean of a float image: the sum of the window (N / 2 columns and rows before the pixel, N - 1 - N / 2 after) divided by N x N; taps outside the image are dropped, the divisor stays the full window | nrkBoxFilterNxNf32() |
 * | nrkBilateralFilter5x5u8() (_v2, _v3) | Bilateral filter of an 8-bit image over a disk window of radius 2 with the given colour and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5, truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too (outside taps count as value 0), with 0 they are not written | nrkBilateralFilter5x5u8_v3() |
 * | nrkBilateralFilter7x7u8() (_v2, _v3) | Bilateral filter of an 8-bit image over a disk window of radius 3 with the given colour and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5, truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too (outside taps count as value 0), with 0 they are not written | nrkBilateralFilter7x7u8_v3() |
 * | nrkBilateralFilter9x9u8() (_v2, _v3) | Bilateral filter of an 8-bit image over a disk window of radius 4 with the given colour and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5, truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too (outside taps count as value 0), with 0 they are not written | nrkBilateralFilter9x9u8_v3() |
 * | nrkBilateralFilterRecursiveu8() | Recursive bilateral filter of an 8-bit image (causal and anti-causal passes along rows and columns) with the given colour and space sigmas; results rounded half up | nrkBilateralFilterRecursiveu8() |
 * | nrkFilterDilate3x3u8() (_v2, _v3) | 3x3 dilation (maximum over the 3x3 window) of an 8-bit image with a border rule; every pixel is written | nrkFilterDilate3x3u8_v3() |
 * | nrkFilterDilateNxNu8() | Dilation of an 8-bit image over a square window of side 2 (N >> 1) + 1 (maximum; N of 0 or 1 copies the image); pixels outside the image do not count, every pixel is written | nrkFilterDilateNxNu8() |
 * | nrkFilterErode3x3u8() (_v2, _v3) | 3x3 erosion (minimum over the 3x3 window) of an 8-bit image with a border rule; every pixel is written | nrkFilterErode3x3u8_v3() |
 * | nrkFilterErodeNxNu8() | Erosion of an 8-bit image over a square window of side 2 (N >> 1) + 1 (minimum; N of 0 or 1 copies the image); pixels outside the image do not count, every pixel is written | nrkFilterErodeNxNu8() |
 * | nrkFilterCorr3x3s8() (_v2) | 3x3 correlation of an 8-bit image with a signed 8-bit kernel (9 values, row-major), the sum divided by 16 rounding toward minus infinity, limited to 0..255; the one-pixel border of dst is not written | nrkFilterCorr3x3s8_v2() |
 * | nrkFilterCorrSep9x9s16() (_v2) | Separable 9x9 correlation of a signed 16-bit image with a Q15 kernel of 9 taps, applied down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSep9x9s16_v2() |
 * | nrkFilterCorrSep11x11s16() (_v2) | Separable 11x11 correlation of a signed 16-bit image with a Q15 kernel of 11 taps, applied down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSep11x11s16_v2() |
 * | nrkFilterCorrSep13x13s16() (_v2) | Separable 13x13 correlation of a signed 16-bit image with a Q15 kernel of 13 taps, applied down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSep13x13s16_v2() |
 * | nrkFilterCorrSep15x15s16() (_v2) | Separable 15x15 correlation of a signed 16-bit image with a Q15 kernel of 15 taps, applied down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSep15x15s16_v2() |
 * | nrkFilterCorrSep17x17s16() (_v2) | Separable 17x17 correlation of a signed 16-bit image with a Q15 kernel of 17 taps, applied down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSep17x17s16_v2() |
 * | nrkFilterCorrSepNxNs16() | Separable N x N correlation of a signed 16-bit image with a Q15 kernel of knlSize taps, down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes | nrkFilterCorrSepNxNs16() |
 * | nrkFilterCorrNxNu8f32() | N x N correlation of an 8-bit image with a float kernel (N x N values, row-major) into a float image, taps summed row by row, each product and sum rounded | nrkFilterCorrNxNu8f32() |
 * | nrkFilterCorrNxNu8s16() | N x N correlation of an 8-bit image with a signed 8-bit kernel (N x N, row-major) into signed 16 bits: the sum divided by 2^shift rounding halves up (a negative shift multiplies), saturated | nrkFilterCorrNxNu8s16() |
 * | nrkFilterCorrNxNu8() | N x N correlation of an 8-bit image with a signed 8-bit kernel (N x N, row-major): the sum divided by 2^shift rounding halves up (a negative shift multiplies), limited to 0..255 | nrkFilterCorrNxNu8() |
 * | nrkFilterCorrSepMxNu8() | Separable correlation of an 8-bit image with a horizontal kernel of N taps (kernelX) and a vertical kernel of M taps (kernelY), in two passes: along the rows, the sum rounded half up right by s1 = ceil(log2 N) bits into 16 bits; then down the columns, the sum shifted by 2 shift - s1 bits (rounding halves up; a negative count multiplies) and limited to 0..255 | nrkFilterCorrSepMxNu8() |
 * | nrkConvValids16() | Valid-region 2-D convolution of a signed 16-bit image (src1) with a signed 16-bit kernel (src2) into signed 32 bits: dst is (src1Width - src2Width + 1) x (src1Height - src2Height + 1), summed exactly and saturated to int32 | nrkConvValids16() |
 * | nrkFilterConvolveMxNu8s16() | M x N convolution (M columns, N rows) of an 8-bit image with a signed 16-bit kernel (N rows of M taps) read backwards: tap (a, b) weighs the pixel (x + M / 2 - b, y + N / 2 - a); the sum divided by 2^shift rounding halves up (a negative shift multiplies), saturated to signed 16 bits | nrkFilterConvolveMxNu8s16() |
 * | nrkFilterConvolveMxNu8() | M x N convolution (M columns, N rows) of an 8-bit image with a signed 16-bit kernel (N rows of M taps) read backwards: tap (a, b) weighs the pixel (x + M / 2 - b, y + N / 2 - a); the sum divided by 2^shift rounding halves up (a negative shift multiplies), limited to 0..255 | nrkFilterConvolveMxNu8() |
 * | nrkNormalizeLocalBoxu8() | Local normalisation of an 8-bit image over a patchWidth x patchHeight box (clipped at the image edges): each pixel minus the box mean, or 32 (x - mean) / standard deviation when useStdDev is non-zero (0 where the box is flat), rounded and saturated to signed 8 bits | nrkNormalizeLocalBoxu8() |
 * | nrkNormalizeLocalBoxf32() | Local normalisation of a float image over a patchWidth x patchHeight box (clipped at the image edges): each pixel minus the box mean, divided by the box standard deviation when useStdDev is non-zero (0 where the box is flat); sums in double | nrkNormalizeLocalBoxf32() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief 3x3 median filter of a packed 8-bit image; the one-pixel border of dst is not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkFilterMedian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief 3x3 median filter of an 8-bit image; the one-pixel border of dst is not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterMedian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 median filter of an 8-bit image with a border rule.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the one-pixel border of dst unwritten (all of dst for
 * an image under 3 wide or high); NORLAK_BORDER_CONSTANT (k = borderValue) and
 * NORLAK_BORDER_REPLICATE as nrkBorderType shows them. Other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkFilterMedian3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Median filter of a signed 16-bit image over an M x N window (M columns, N rows, both odd)
 *   centred on each pixel; outside positions repeat the nearest edge pixel, so every pixel is
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * @return NORLAK_SUCCESS; NORLAK_ENORES when its scratch block cannot be had; NORLAK_EBADPARAM,
 *   nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride >= srcWidth * 2`; `dstStride >= srcWidth * 2`; `M % 2 != 0`; `M > 2`; `N % 2 != 0`;
 *   `N > 2`; `srcStride % 2 == 0`; `dstStride % 2 == 0`.
 */
NRK_API nrkStatus nrkFilterMedianMxNs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t M, uint32_t N, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 Gaussian blur (kernel (1 2 1)^T (1 2 1) / 16, truncated) of a packed 8-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `width` is 2
 * to 6 (`width - 2 < 5` in unsigned arithmetic).
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkFilterGaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t border);
/**
 * @brief 3x3 Gaussian blur (kernel (1 2 1)^T (1 2 1) / 16, truncated) of an 8-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `srcWidth`
 * is 2 to 6 (`srcWidth - 2 < 5` in unsigned arithmetic).
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcWidth > 1`; `srcHeight > 1`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterGaussian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
/**
 * @brief 3x3 Gaussian blur (kernel (1 2 1)^T (1 2 1) / 16, truncated) of an 8-bit image with a
 *   border rule.
 *
 * borderType: NORLAK_BORDER_CONSTANT (k = borderValue) and NORLAK_BORDER_REPLICATE as nrkBorderType
 * shows them, truncated like the interior. NORLAK_BORDER_UNDEFINED renormalises the border pixels
 * over the weights inside the image (the quotient truncated), as ZERO_PADDING does elsewhere. Other
 * types are refused. Every pixel is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkFilterGaussian3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 3x3 Gaussian blur (kernel (1 2 1)^T (1 2 1) / 16, rounded half up) of an 8-bit image with
 *   a border rule.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the one-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, rounded half up
 * like the interior; NORLAK_BORDER_ZERO_PADDING renormalises, the quotient truncated.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 2`; `srcHeight > 2`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_ZERO_PADDING`.
 */
NRK_API nrkStatus nrkFilterGaussian3x3u8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 5x5 Gaussian blur (binomial kernel (1 4 6 4 1)^T (1 4 6 4 1) / 256, truncated) of a packed
 *   8-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `height > 4`; `width > 4`.
 */
NRK_API void nrkFilterGaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, truncated) of an 8-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcHeight > 4`; `srcWidth > 4`.
 */
NRK_API void nrkFilterGaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, rounded half up) of an 8-bit image with a border
 *   rule.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the two-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, rounded half up like
 * the interior; NORLAK_BORDER_ZERO_PADDING renormalises (S the weighted sum of the taps inside, T
 * their weight): (S + T / 2) / T in rows 0, 1, h-2 and h-1, S / T truncated in the border columns
 * of the rows between.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_ZERO_PADDING`.
 */
NRK_API nrkStatus nrkFilterGaussian5x5u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 11x11 Gaussian blur (binomial kernel C(10, i) C(10, j) / 2^20, truncated) of a packed
 *   8-bit image.
 *
 * blurBorder = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `height > 10`; `width > 10`.
 */
NRK_API void nrkFilterGaussian11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t blurBorder);
/**
 * @brief 11x11 Gaussian blur (binomial kernel / 2^20, truncated) of an 8-bit image.
 *
 * blurBorder = 1 renormalises the border pixels over the weights that fall inside the image (the
 * quotient truncated); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcHeight > 10`; `srcWidth > 10`.
 */
NRK_API void nrkFilterGaussian11x11u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t blurBorder);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, floor) of a packed signed 16-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * signed quotient truncated toward zero); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width * 2` bytes, packed
 * - `dst` (out): `height` rows x `width * 2` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `height > 1`.
 */
NRK_API void nrkFilterGaussian5x5s16(const int16_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int16_t* NRK_RESTRICT dst, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, floor) of a signed 16-bit image; strides in
 *   bytes.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * signed quotient truncated toward zero); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `srcHeight > 1`.
 */
NRK_API void nrkFilterGaussian5x5s16_v2(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, rounded half to even) of a signed 16-bit image
 *   with a border rule; sizes and strides are int, strides in bytes.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the two-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, rounded like the
 * interior; NORLAK_BORDER_ZERO_PADDING renormalises, the signed quotient rounded half to even.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`; `borderValue >= 0`; `borderValue <= 255`;
 *   `borderType >= 0 && borderType <= NORLAK_BORDER_ZERO_PADDING`.
 */
NRK_API nrkStatus nrkFilterGaussian5x5s16_v3(const int16_t* NRK_RESTRICT src, int srcWidth, int srcHeight, int srcStride, int16_t* NRK_RESTRICT dst, int dstStride, nrkBorderType borderType, int16_t borderValue);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, floor; sums wrap modulo 2^32) of a packed signed
 *   32-bit image.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * signed quotient truncated toward zero); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width * 4` bytes, packed
 * - `dst` (out): `height` rows x `width * 4` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `width > 4`; `height > 4`.
 */
NRK_API void nrkFilterGaussian5x5s32(const int32_t* NRK_RESTRICT src, uint32_t width, uint32_t height, int32_t* NRK_RESTRICT dst, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, floor; sums wrap modulo 2^32) of a signed 32-bit
 *   image; strides in bytes.
 *
 * border = 1 renormalises the border pixels over the weights that fall inside the image (the
 * signed quotient truncated toward zero); any other value leaves the border unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`; `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkFilterGaussian5x5s32_v2(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t border);
/**
 * @brief 5x5 Gaussian blur (binomial kernel / 256, rounded half to even; sums wrap modulo 2^32) of
 *   a signed 32-bit image with a border rule; sizes and strides are int, strides in bytes.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the two-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, rounded like the
 * interior; NORLAK_BORDER_ZERO_PADDING renormalises, the signed quotient rounded half to even.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`; `borderValue >= 0 && borderValue <= 255`;
 *   `borderType >= 0 && borderType <= NORLAK_BORDER_ZERO_PADDING`.
 */
NRK_API nrkStatus nrkFilterGaussian5x5s32_v3(const int32_t* NRK_RESTRICT src, int srcWidth, int srcHeight, int srcStride, int32_t* NRK_RESTRICT dst, int dstStride, nrkBorderType borderType, int32_t borderValue);
/**
 * @brief 3x3 box mean of an 8-bit image, (S x 7282 + 2^15) >> 16 (the nearest integer to S / 9);
 *   pixels outside the image count as 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `srcStride`, `dstStride`;
 * `srcStride >= srcWidth`; `dstStride >= srcWidth`; `srcWidth > 2`; `srcHeight > 2`.
 */
NRK_API void nrkBoxFilter3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 5x5 box mean of an 8-bit image, (S x 2621 + 2^15) >> 16 (close to S / 25, not always the
 *   nearest); pixels outside the image count as 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `srcStride`, `dstStride`;
 * `srcStride >= srcWidth`; `dstStride >= srcWidth`; `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkBoxFilter5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 11x11 box mean of an 8-bit image, (S x 542 + 2^15) >> 16 (close to S / 121); pixels
 *   outside the image count as 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `srcStride`, `dstStride`;
 * `srcStride >= srcWidth`; `dstStride >= srcWidth`; `srcWidth > 10`; `srcHeight > 10`.
 */
NRK_API void nrkBoxFilter11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 box mean of an 8-bit image, (S x 7282 + 2^15) >> 16 (the nearest integer to S / 9),
 *   with a border rule; every pixel is written.
 *
 * borderType: unlike nrkBorderType, NORLAK_BORDER_UNDEFINED counts outside pixels as 0 (like the
 * first version); NORLAK_BORDER_CONSTANT (k = borderValue) and NORLAK_BORDER_REPLICATE as
 * nrkBorderType shows them. Other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkBoxFilter3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 3x3 box filter of an 8-bit image with a border rule: the mean (S x 58254 + 2^18) >> 19
 *   (the nearest integer to S / 9) when normalize is true, else the sum saturated to 255.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the one-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them. ZERO_PADDING and
 * above are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 2`; `srcHeight > 2`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REFLECT_V2`.
 */
NRK_API nrkStatus nrkBoxFilter3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, bool normalize, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 5x5 box filter of an 8-bit image with a border rule: the mean (S x 41943 + 2^19) >> 20
 *   (the nearest integer to S / 25) when normalize is true, else the sum saturated to 255.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the two-pixel border unwritten; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them. ZERO_PADDING and
 * above are refused.
 *
 * Strides have no zero default: a zero stride is refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride >= srcWidth`; `dstStride >= srcWidth`;
 *   `borderType >= 0 && borderType <= NORLAK_BORDER_REFLECT_V2`.
 */
NRK_API nrkStatus nrkBoxFilter5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, bool normalize, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief N x N box mean of a float image: the sum of the window (N / 2 columns and rows before the
 *   pixel, N - 1 - N / 2 after) divided by N x N; taps outside the image are dropped, the divisor
 *   stays the full window. In place when dst == src with equal strides.
 *
 * The sums run in double: along each row, then down each column, a running sum adds the tap that
 * enters the window and subtracts the one that leaves. Each output is its window's double sum
 * divided by N x N in double, then rounded to float. The sums are exact whenever the image's values
 * are integer multiples of one power of two 2^e and N x N x the largest |value| is below 2^(53+e)
 * (integers with N x N x the largest |value| below 2^53; floats whose nonzero |values| lie within
 * a factor 2^29 / (N x N) of each other): each output is then the exact mean rounded to double,
 * then to float, whatever values have left the window. Beyond that each double step rounds by at
 * most 2^-53 of its result, and those roundings stay in the running sum.
 *
 * Writes nothing (an error record under "norlak_lib_log") when its scratch image of srcWidth x
 * srcHeight doubles cannot be had.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `N > 1`;
 * `(src == dst && srcStride == dstStride) || src != dst` (a zero `dstStride` stands for
 * `srcWidth * 4`, a zero `srcStride` stands for `srcWidth * 4`);
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dstStride == 0 || dstStride >= srcWidth * 4`;
 * `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkBoxFilterNxNf32(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, float32_t* dst, uint32_t dstStride);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 2, colour sigma 50 and
 *   space sigma 1: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkBilateralFilter5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 3, colour sigma 50 and
 *   space sigma 1.5: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 6`; `srcHeight > 6`.
 */
NRK_API void nrkBilateralFilter7x7u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 4, colour sigma 50 and
 *   space sigma 2: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 8`; `srcHeight > 8`.
 */
NRK_API void nrkBilateralFilter9x9u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 2 with the given colour
 *   and space sigmas: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 3 with the given colour
 *   and space sigmas: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 6`; `srcHeight > 6`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter7x7u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 4 with the given colour
 *   and space sigmas: each pixel is the weighted mean of its taps (outside taps count as value 0),
 *   plus 0.5, truncated.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 8`; `srcHeight > 8`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter9x9u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 2 with the given colour
 *   and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5,
 *   truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too
 *   (outside taps count as value 0), with 0 they are not written.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter5x5u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 3 with the given colour
 *   and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5,
 *   truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too
 *   (outside taps count as value 0), with 0 they are not written.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 6`; `srcHeight > 6`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter7x7u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
/**
 * @brief Bilateral filter of an 8-bit image over a disk window of radius 4 with the given colour
 *   and space sigmas and a border choice: each pixel is the weighted mean of its taps, plus 0.5,
 *   truncated; with blurBorder non-zero the pixels within the radius of an edge are computed too
 *   (outside taps count as value 0), with 0 they are not written.
 *
 * C and NEON may differ by one where the quotient lies within a few ulps of a half.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: the NEON interior divides by a reciprocal estimate; elements at most 1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when a sigma is below about 4e-20
 *   (0.5 / sigma^2 overflows); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 8`; `srcHeight > 8`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilter9x9u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace, int blurBorder);
/**
 * @brief Recursive bilateral filter of an 8-bit image (causal and anti-causal passes along rows and
 *   columns) with the given colour and space sigmas; results rounded half up.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch images (two of srcWidth
 *   x srcHeight floats) cannot be had; NORLAK_EBADPARAM, nothing written, unless: non-null `src`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `sigmaColor > 0`; `sigmaSpace > 0`.
 */
NRK_API nrkStatus nrkBilateralFilterRecursiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, float32_t sigmaColor, float32_t sigmaSpace);
/**
 * @brief 3x3 dilation (maximum over the 3x3 window) of a packed 8-bit image; pixels outside the
 *   image do not count.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkFilterDilate3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief 3x3 dilation (maximum over the 3x3 window) of an 8-bit image; pixels outside the image do
 *   not count.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterDilate3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 dilation (maximum over the 3x3 window) of an 8-bit image with a border rule;
 *   every pixel is written.
 *
 * borderType: NORLAK_BORDER_CONSTANT counts outside pixels as k = borderValue; under
 * NORLAK_BORDER_UNDEFINED and NORLAK_BORDER_REPLICATE they do not count (as in the earlier
 * versions; a replicated edge pixel is in the window already). Other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkFilterDilate3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Dilation of an 8-bit image over a square window of side 2 (N >> 1) + 1 (maximum; N of 0
 *   or 1 copies the image); pixels outside the image do not count, every pixel is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkFilterDilateNxNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 erosion (minimum over the 3x3 window) of a packed 8-bit image; pixels outside the
 *   image do not count.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkFilterErode3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief 3x3 erosion (minimum over the 3x3 window) of an 8-bit image; pixels outside the image do
 *   not count.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterErode3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 erosion (minimum over the 3x3 window) of an 8-bit image with a border rule;
 *   every pixel is written.
 *
 * borderType: NORLAK_BORDER_CONSTANT counts outside pixels as k = borderValue; under
 * NORLAK_BORDER_UNDEFINED and NORLAK_BORDER_REPLICATE they do not count (as in the earlier
 * versions; a replicated edge pixel is in the window already). Other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkFilterErode3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Erosion of an 8-bit image over a square window of side 2 (N >> 1) + 1 (minimum; N of 0
 *   or 1 copies the image); pixels outside the image do not count, every pixel is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkFilterErodeNxNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 correlation of a packed 8-bit image with a signed 8-bit kernel (9 values, row-major),
 *   the sum divided by 16 rounding toward minus infinity, limited to 0..255; the one-pixel border
 *   of dst is not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 9 int8_t
 * - `src` (in): `h` rows x `w` bytes, packed
 * - `dst` (out): `h` rows x `w` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `src`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorr3x3s8(const int8_t* NRK_RESTRICT kernel, const uint8_t* NRK_RESTRICT src, uint32_t w, uint32_t h, uint8_t* NRK_RESTRICT dst);
/**
 * @brief 3x3 correlation of an 8-bit image with a signed 8-bit kernel (9 values, row-major), the
 *   sum divided by 16 rounding toward minus infinity, limited to 0..255; the one-pixel border of
 *   dst is not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 9 int8_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `src`, `dst`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterCorr3x3s8_v2(const int8_t* NRK_RESTRICT kernel, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Separable 9x9 correlation of a packed signed 16-bit image with a Q15 kernel of 9 taps,
 *   applied down the columns into tmp (w x h, packed) and then along the rows into dst; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits. Taps outside the image are dropped (no
 *   renormalisation); every pixel is written. dst may be src.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `knl` (in): 9 int16_t
 * - `src` (in): `h` rows x `w * 2` bytes, packed
 * - `tmp` (out): `h` rows x `w * 2` bytes, packed
 * - `dst` (out): `h` rows x `w * 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `knl`, `src`, `tmp`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorrSep9x9s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
/**
 * @brief Separable 11x11 correlation of a packed signed 16-bit image with a Q15 kernel of 11 taps,
 *   applied down the columns into tmp (w x h, packed) and then along the rows into dst; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits. Taps outside the image are dropped (no
 *   renormalisation); every pixel is written. dst may be src.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `knl` (in): 11 int16_t
 * - `src` (in): `h` rows x `w * 2` bytes, packed
 * - `tmp` (out): `h` rows x `w * 2` bytes, packed
 * - `dst` (out): `h` rows x `w * 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `knl`, `src`, `tmp`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorrSep11x11s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
/**
 * @brief Separable 13x13 correlation of a packed signed 16-bit image with a Q15 kernel of 13 taps,
 *   applied down the columns into tmp (w x h, packed) and then along the rows into dst; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits. Taps outside the image are dropped (no
 *   renormalisation); every pixel is written. dst may be src.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `knl` (in): 13 int16_t
 * - `src` (in): `h` rows x `w * 2` bytes, packed
 * - `tmp` (out): `h` rows x `w * 2` bytes, packed
 * - `dst` (out): `h` rows x `w * 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `knl`, `src`, `tmp`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorrSep13x13s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
/**
 * @brief Separable 15x15 correlation of a packed signed 16-bit image with a Q15 kernel of 15 taps,
 *   applied down the columns into tmp (w x h, packed) and then along the rows into dst; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits. Taps outside the image are dropped (no
 *   renormalisation); every pixel is written. dst may be src.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `knl` (in): 15 int16_t
 * - `src` (in): `h` rows x `w * 2` bytes, packed
 * - `tmp` (out): `h` rows x `w * 2` bytes, packed
 * - `dst` (out): `h` rows x `w * 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `knl`, `src`, `tmp`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorrSep15x15s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
/**
 * @brief Separable 17x17 correlation of a packed signed 16-bit image with a Q15 kernel of 17 taps,
 *   applied down the columns into tmp (w x h, packed) and then along the rows into dst; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits. Taps outside the image are dropped (no
 *   renormalisation); every pixel is written. dst may be src.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `knl` (in): 17 int16_t
 * - `src` (in): `h` rows x `w * 2` bytes, packed
 * - `tmp` (out): `h` rows x `w * 2` bytes, packed
 * - `dst` (out): `h` rows x `w * 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `knl`, `src`, `tmp`, `dst`; non-zero `w`, `h`.
 */
NRK_API void nrkFilterCorrSep17x17s16(const int16_t* NRK_RESTRICT knl, const int16_t* src, uint32_t w, uint32_t h, int16_t* NRK_RESTRICT tmp, int16_t* dst);
/**
 * @brief Separable 9x9 correlation of a signed 16-bit image with a Q15 kernel of 9 taps, applied
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 9 int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSep9x9s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief Separable 11x11 correlation of a signed 16-bit image with a Q15 kernel of 11 taps, applied
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 11 int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSep11x11s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief Separable 13x13 correlation of a signed 16-bit image with a Q15 kernel of 13 taps, applied
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 13 int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSep13x13s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief Separable 15x15 correlation of a signed 16-bit image with a Q15 kernel of 15 taps, applied
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 15 int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSep15x15s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief Separable 17x17 correlation of a signed 16-bit image with a Q15 kernel of 17 taps, applied
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): 17 int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSep17x17s16_v2(const int16_t* NRK_RESTRICT kernel, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief Separable N x N correlation of a signed 16-bit image with a Q15 kernel of knlSize taps,
 *   down the columns into tmpImg (w x h, packed) and then along the rows into dstImg; each pass
 *   rounds (s + 0x4000) >> 15 and keeps the low 16 bits; strides in bytes. Taps outside the image
 *   are dropped (no renormalisation); every pixel is written. dstImg may be srcImg.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `knlSize < 0 ? 0 : knlSize` int16_t
 * - `srcImg` (in): `h` rows x `w * 2` bytes, stride `srcStride` rounded down to a multiple of 2
 *   bytes
 * - `tmpImg` (out): `h` rows x `w * 2` bytes, packed
 * - `dstImg` (out): `h` rows x `w * 2` bytes, stride `dstStride` rounded down to a multiple of 2
 *   bytes
 *
 * A zero stride stands for `srcStride` = `w * 2`, `dstStride` = `w * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `w < 8`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `kernel`, `srcImg`, `tmpImg`, `dstImg`; non-zero `w`, `h`; `knlSize > 0`;
 * `srcStride == 0 || srcStride >= w * 2`; `dstStride == 0 || dstStride >= w * 2`.
 */
NRK_API void nrkFilterCorrSepNxNs16(const int16_t* NRK_RESTRICT kernel, int32_t knlSize, const int16_t* srcImg, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* NRK_RESTRICT tmpImg, int16_t* dstImg, uint32_t dstStride);
/**
 * @brief N x N correlation of an 8-bit image with a float kernel (N x N values, row-major) into a
 *   float image, taps summed row by row, each product and sum rounded. Only the pixels whose window
 *   lies inside (c <= x < srcWidth - c, likewise y, c = N / 2) are written.
 *
 * Tap (i, j) weights src(x - c + j, y - c + i). An even N is accepted: tap (c, c) lies on the
 * pixel, so the window of (x, y) spans columns x - c .. x + c - 1 and rows y - c .. y + c - 1, half
 * a pixel up and left of a centred one, and the pixels written are still those with c <= x <
 * srcWidth - c and c <= y < srcHeight - c (the last column and row, where such a window would still
 * fit, are not written).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `N * N` float32_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`,
 *   `kernel`; non-zero `srcWidth`, `srcHeight`, `N`; `N < srcWidth`; `N < srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkFilterCorrNxNu8f32(const float32_t* NRK_RESTRICT kernel, uint32_t N, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief N x N correlation of an 8-bit image with a signed 8-bit kernel (N x N, row-major) into
 *   signed 16 bits: the sum divided by 2^shift rounding halves up (a negative shift multiplies),
 *   saturated. Only the pixels whose window lies inside (c <= x < srcWidth - c, likewise y,
 *   c = N / 2) are written.
 *
 * Tap (i, j) weights src(x - c + j, y - c + i). An even N is accepted: tap (c, c) lies on the
 * pixel, so the window of (x, y) spans columns x - c .. x + c - 1 and rows y - c .. y + c - 1, half
 * a pixel up and left of a centred one, and the pixels written are still those with c <= x <
 * srcWidth - c and c <= y < srcHeight - c (the last column and row, where such a window would still
 * fit, are not written).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `N * N` int8_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`,
 *   `kernel`; non-zero `srcWidth`, `srcHeight`, `N`; `N < srcWidth`; `N < srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterCorrNxNu8s16(const int8_t* NRK_RESTRICT kernel, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief N x N correlation of an 8-bit image with a signed 8-bit kernel (N x N, row-major): the sum
 *   divided by 2^shift rounding halves up (a negative shift multiplies), limited to 0..255. Only
 *   the pixels whose window lies inside (c <= x < srcWidth - c, likewise y, c = N / 2) are written.
 *
 * Tap (i, j) weights src(x - c + j, y - c + i). An even N is accepted: tap (c, c) lies on the
 * pixel, so the window of (x, y) spans columns x - c .. x + c - 1 and rows y - c .. y + c - 1, half
 * a pixel up and left of a centred one, and the pixels written are still those with c <= x <
 * srcWidth - c and c <= y < srcHeight - c (the last column and row, where such a window would still
 * fit, are not written).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `N * N` int8_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`,
 *   `kernel`; non-zero `srcWidth`, `srcHeight`, `N`; `N < srcWidth`; `N < srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkFilterCorrNxNu8(const int8_t* NRK_RESTRICT kernel, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Separable correlation of an 8-bit image with a horizontal kernel of N taps (kernelX) and a
 *   vertical kernel of M taps (kernelY), in two passes: along the rows, the sum rounded half up
 *   right by s1 = ceil(log2 N) bits into 16 bits; then down the columns, the sum shifted by 2 shift
 *   - s1 bits (rounding halves up; a negative count multiplies) and limited to 0..255. The result
 *   is thus about the full sum / 2^(2 shift). Taps outside the image are dropped (no
 *   renormalisation); every pixel is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernelX` (in): `N` int8_t
 * - `kernelY` (in): `M` int8_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch image (srcWidth x
 *   srcHeight int16) cannot be had; NORLAK_EBADPARAM, nothing written, unless: non-null `src`,
 *   `dst`, `kernelX`, `kernelY`; non-zero `srcWidth`, `srcHeight`, `M`; `N >= 1`; `N <= 32`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkFilterCorrSepMxNu8(const int8_t* kernelX, uint32_t N, const int8_t* kernelY, uint32_t M, int8_t shift, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride);
/**
 * @brief Valid-region 2-D convolution of a signed 16-bit image (src1) with a signed 16-bit kernel
 *   (src2) into signed 32 bits: dst is (src1Width - src2Width + 1) x (src1Height - src2Height + 1),
 *   summed exactly and saturated to int32.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `src1Height` rows x `src1Width * 2` bytes, stride `src1Stride` rounded down to a
 *   multiple of 2 bytes
 * - `src2` (in): `src2Height` rows x `src2Width * 2` bytes, stride `src2Stride` rounded down to a
 *   multiple of 2 bytes
 * - `dst` (out): `src1Height - src2Height + 1` rows x `(src1Width - src2Width + 1) * 4` bytes,
 *   stride `dstStride` rounded down to a multiple of 4 bytes
 *
 * A zero stride stands for `src1Stride` = `src1Width * 2`, `src2Stride` = `src2Width * 2`,
 * `dstStride` = `(src1Width - src2Width + 1) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `dst`; non-zero `src1Width`, `src1Height`, `src2Width`, `src2Height`;
 * `src1Stride == 0 || src1Stride >= src1Width * 2`;
 * `src2Stride == 0 || src2Stride >= src2Width * 2`; `src1Width >= src2Width`;
 * `src1Height >= src2Height`; `dstStride == 0 || dstStride >= (src1Width - src2Width + 1) * 4`.
 */
NRK_API void nrkConvValids16(const int16_t* NRK_RESTRICT src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride, const int16_t* NRK_RESTRICT src2, uint32_t src2Width, uint32_t src2Height, uint32_t src2Stride, int32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief M x N convolution (M columns, N rows) of an 8-bit image with a signed 16-bit kernel (N
 *   rows of M taps) read backwards: tap (a, b) weighs the pixel (x + M / 2 - b, y + N / 2 - a); the
 *   sum divided by 2^shift rounding halves up (a negative shift multiplies), saturated to signed 16
 *   bits. Every pixel is written.
 *
 * borderType: unlike nrkBorderType, NORLAK_BORDER_UNDEFINED pads with 0; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, the mirrors folding
 * again where the kernel reaches past a whole image width. ZERO_PADDING (no meaning for a kernel
 * whose weights may sum to 0) and any other value are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `M * N` int16_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a `borderType` other than
 *   UNDEFINED, CONSTANT, REPLICATE, REFLECT and REFLECT_V2; NORLAK_ENORES, nothing written, when
 *   its padded copy ((srcWidth + 2 (M / 2)) x (srcHeight + 2 (N / 2)) bytes) cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `kernel`, `src`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`, `M`, `N`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterConvolveMxNu8s16(const int16_t* NRK_RESTRICT kernel, uint32_t M, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief M x N convolution (M columns, N rows) of an 8-bit image with a signed 16-bit kernel (N
 *   rows of M taps) read backwards: tap (a, b) weighs the pixel (x + M / 2 - b, y + N / 2 - a); the
 *   sum divided by 2^shift rounding halves up (a negative shift multiplies), limited to 0..255.
 *   Every pixel is written.
 *
 * borderType: unlike nrkBorderType, NORLAK_BORDER_UNDEFINED pads with 0; CONSTANT (k =
 * borderValue), REPLICATE, REFLECT and REFLECT_V2 as nrkBorderType shows them, the mirrors folding
 * again where the kernel reaches past a whole image width. ZERO_PADDING (no meaning for a kernel
 * whose weights may sum to 0) and any other value are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kernel` (in): `M * N` int16_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a `borderType` other than
 *   UNDEFINED, CONSTANT, REPLICATE, REFLECT and REFLECT_V2; NORLAK_ENORES, nothing written, when
 *   its padded copy ((srcWidth + 2 (M / 2)) x (srcHeight + 2 (N / 2)) bytes) cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `kernel`, `src`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`, `M`, `N`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkFilterConvolveMxNu8(const int16_t* NRK_RESTRICT kernel, uint32_t M, uint32_t N, int8_t shift, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Local normalisation of an 8-bit image over a patchWidth x patchHeight box (clipped at the
 *   image edges): each pixel minus the box mean, or 32 (x - mean) / standard deviation when
 *   useStdDev is non-zero (0 where the box is flat), rounded and saturated to signed 8 bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch rows cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`, `patchWidth`, `patchHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkNormalizeLocalBoxu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, int8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Local normalisation of a float image over a patchWidth x patchHeight box (clipped at the
 *   image edges): each pixel minus the box mean, divided by the box standard deviation when
 *   useStdDev is non-zero (0 where the box is flat); sums in double.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when its scratch rows cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`, `patchWidth`, `patchHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 *   `dstStride == 0 || dstStride >= srcWidth * 4`; `srcStride % 4 == 0`; `dstStride % 4 == 0`.
 */
NRK_API nrkStatus nrkNormalizeLocalBoxf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, float32_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup edges Edges, gradients and thresholds
 *
 * Of a family with several versions, call the newest one that returns nrkStatus (else the
 * newest); each version adds:
 * - nrkFilterSobel3x3u8: _v2 strides. nrkFilterCanny3x3u8: _v2 strides; _v3 the gradients out.
 * - nrkImageGradientInterleaveds16, Interleavedf32, Planars16, Planarf32: _v2 strides.
 * - nrkImageGradientSobelInterleaveds16, SobelPlanars16: _v2 strides; _v3 unscaled values.
 *   SobelInterleavedf32, SobelPlanars8: _v2 strides. SobelPlanarf32: _v2 strides; _v3 an
 *   nrkStatus and unscaled values. SobelPlanarf32f32: _v2 srcStride in bytes and dxyStride.
 * - nrkFilterThresholdu8: _v2 strides and in-place use; _v3 an nrkStatus, the output values and a
 *   strict comparison. nrkFilterThresholdRangeu8: _v2 the output values.
 * - nrkAdaptiveThresholdGaussian3x3u8, 5x5, nrkAdaptiveThresholdMean3x3u8, 5x5: _v2 an
 *   nrkStatus, unknown types refused, and means rounded to nearest with replicated borders.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkFilterSobel3x3u8() (_v2) | Sobel edge strength of an 8-bit image: min(\|Gx\| + \|Gy\|, 255) with the 3x3 Sobel operators, for the interior pixels; the border of dst is not written | nrkFilterSobel3x3u8_v2() |
 * | nrkFilterSobel3x3u8s16() | 3x3 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal, the row kernel (-1 0 1) left to right times the column kernel (1 2 1)) and dy (vertical, the transpose), unscaled (-1020..1020); either plane may be NULL to skip it | nrkFilterSobel3x3u8s16() |
 * | nrkFilterSobel5x5u8s16() | 5x5 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal, the row kernel (-1 -2 0 2 1) left to right times the column kernel (1 4 6 4 1)) and dy (vertical, the transpose), unscaled (-12240..12240); either plane may be NULL to skip it | nrkFilterSobel5x5u8s16() |
 * | nrkFilterSobel7x7u8s16() | 7x7 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal, the row kernel (-1 -4 -5 0 5 4 1) left to right times the column kernel (1 6 15 20 15 6 1)) and dy (vertical, the transpose), unscaled (saturated to -32768..32767); either plane may be NULL to skip it | nrkFilterSobel7x7u8s16() |
 * | nrkFilterCanny3x3u8() (_v2, _v3) | Canny edges of an 8-bit image: a 3x3 Gaussian blur s, backward differences dx = s(x, y) - s(x - 1, y) and dy = s(x, y) - s(x, y - 1) with the squared magnitude m = dx^2 + dy^2, non-maximum suppression and a trace along the edge from each strong pixel; low and high (0..255) are thresholds relative to the strongest gradient, a pixel passing t when m >= (t^2 M) >> 16, M the largest m (a gradient of at least about t/256 of the strongest). dst is 255 on edges, 0 elsewhere | nrkFilterCanny3x3u8_v3() |
 * | nrkFilterCannyu8() | Canny edges of an 8-bit image: Sobel derivatives of kernelSize 3, 5 or 7 into gx and gy (int16, gradStride bytes a row; as nrkFilterSobel3x3u8s16 and its 5x5 and 7x7 twins with NORLAK_BORDER_REPLICATE), the L1 or L2 magnitude (normType), non-maximum suppression and 8-connected hysteresis between the absolute thresholds lowThresh and highThresh. dst is 255 on edges, 0 elsewhere | nrkFilterCannyu8() |
 * | nrkImageGradientInterleaveds16() (_v2) | Gradients of an 8-bit image by central differences (right minus left, bottom minus top), as interleaved (dx, dy) int16 pairs for the interior pixels; the pair of pixel (x, y) lies at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows) | nrkImageGradientInterleaveds16_v2() |
 * | nrkImageGradientInterleavedf32() (_v2) | Gradients of an 8-bit image by central differences (right minus left, bottom minus top), as interleaved (dx, dy) float pairs for the interior pixels; the pair of pixel (x, y) lies at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows) | nrkImageGradientInterleavedf32_v2() |
 * | nrkImageGradientPlanars16() (_v2) | Gradients of an 8-bit image by central differences (right minus left, bottom minus top) into the int16 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written | nrkImageGradientPlanars16_v2() |
 * | nrkImageGradientPlanarf32() (_v2) | Gradients of an 8-bit image by central differences (right minus left, bottom minus top) into the float planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written | nrkImageGradientPlanarf32_v2() |
 * | nrkImageGradientSobelInterleaveds16() (_v2, _v3) | Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled (-1020..1020), as interleaved (dx, dy) int16 pairs for the interior pixels: the pair of pixel (x, y) lies at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows) | nrkImageGradientSobelInterleaveds16_v3() |
 * | nrkImageGradientSobelInterleavedf32() (_v2) | Gradients of an 8-bit image by the 3x3 Sobel operators, times 0.125, as interleaved (dx, dy) float pairs for the interior pixels: the pair of pixel (x, y) lies at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows) | nrkImageGradientSobelInterleavedf32_v2() |
 * | nrkImageGradientSobelPlanars16() (_v2, _v3) | Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled (-1020..1020), into the int16 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written | nrkImageGradientSobelPlanars16_v3() |
 * | nrkImageGradientSobelPlanars8() (_v2) | Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor, -128..127), into the int8 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written | nrkImageGradientSobelPlanars8_v2() |
 * | nrkImageGradientSobelPlanarf32() (_v2, _v3) | Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled, into the float planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written | nrkImageGradientSobelPlanarf32_v3() |
 * | nrkImageGradientSobelPlanarf32f32() (_v2) | Sobel gradients of a float image, times 0.125, into the float planes dx and dy (dxyStride bytes a row), for the interior pixels, in single precision in a fixed order; srcStride in bytes; border pixels are not written | nrkImageGradientSobelPlanarf32f32_v2() |
 * | nrkFilterThresholdu8() (_v2, _v3) | Threshold of an 8-bit image: trueValue where src > threshold, else falseValue (strictly greater, unlike the earlier versions) | nrkFilterThresholdu8_v3() |
 * | nrkFilterThresholdRangeu8() (_v2) | Range threshold of an 8-bit image: trueValue where lowThresh <= src <= highThresh, else falseValue (never trueValue when lowThresh > highThresh) | nrkFilterThresholdRangeu8_v2() |
 * | nrkFilterThresholdOtsuu8() | Otsu threshold of an 8-bit image: t maximises the between-class variance of the histogram split into levels <= t and > t (the smallest such t; 0 for an image of one level); NRK_THRESH_BINARY writes 255 where src > t and 0 elsewhere, NRK_THRESH_BINARY_INV the opposite | nrkFilterThresholdOtsuu8() |
 * | nrkAdaptiveThresholdGaussian3x3u8() (_v2) | Adaptive threshold of an 8-bit image against its 3x3 Gaussian: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdGaussian3x3u8_v2() |
 * | nrkAdaptiveThresholdGaussian5x5u8() (_v2) | Adaptive threshold of an 8-bit image against its 5x5 Gaussian: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdGaussian5x5u8_v2() |
 * | nrkAdaptiveThresholdGaussian11x11u8() | Adaptive threshold of an 8-bit image against its 11x11 Gaussian: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdGaussian11x11u8() |
 * | nrkAdaptiveThresholdMean3x3u8() (_v2) | Adaptive threshold of an 8-bit image against its 3x3 box mean: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdMean3x3u8_v2() |
 * | nrkAdaptiveThresholdMean5x5u8() (_v2) | Adaptive threshold of an 8-bit image against its 5x5 box mean: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdMean5x5u8_v2() |
 * | nrkAdaptiveThresholdMean11x11u8() | Adaptive threshold of an 8-bit image against its 11x11 box mean: NRK_THRESH_BINARY gives maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite | nrkAdaptiveThresholdMean11x11u8() |
 * | nrkImageDetectEdgePixelsu8() | Lists edge pixels of the width x height region at (topLeftX, topLeftY) of a gradient image, at most one per gridSize x gridSize cell (gridSize 0 counts as 1): the pixel of largest magnitude that exceeds threshold and is a local maximum along its gradient | nrkImageDetectEdgePixelsu8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Sobel edge strength of a packed 8-bit image: min(|Gx| + |Gy|, 255) with the 3x3 Sobel
 *   operators, for the interior pixels (columns and rows 1 .. size-2); the border of dst is not
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkFilterSobel3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Sobel edge strength of an 8-bit image: min(|Gx| + |Gy|, 255) with the 3x3 Sobel operators,
 *   for the interior pixels; the border of dst is not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkFilterSobel3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief 3x3 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal,
 *   the row kernel (-1 0 1) left to right times the column kernel (1 2 1)) and dy (vertical, the
 *   transpose), unscaled (-1020..1020); either plane may be NULL to skip it.
 *
 * dxyStride is the byte stride of both planes.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the one-pixel border (row 0, the last row, column 0
 * and the last column) unwritten; NORLAK_BORDER_CONSTANT (k = borderValue) and
 * NORLAK_BORDER_REPLICATE as nrkBorderType shows them. REFLECT, REFLECT_V2, ZERO_PADDING and every
 * other value are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a `borderType` other than
 *   UNDEFINED, CONSTANT and REPLICATE; NORLAK_ENORES when its scratch row cannot be had (dx may
 *   then be written, in part or whole); NORLAK_EBADPARAM, nothing written, unless: non-null `src`;
 *   non-zero `srcWidth`, `srcHeight`; `dx || dy`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterSobel3x3u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 5x5 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal, the row
 *   kernel (-1 -2 0 2 1) left to right times the column kernel (1 4 6 4 1)) and dy (vertical, the
 *   transpose), unscaled (-12240..12240); either plane may be NULL to skip it.
 *
 * dxyStride is the byte stride of both planes.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the pixels within 2 of an edge unwritten;
 * NORLAK_BORDER_CONSTANT (k = borderValue) and NORLAK_BORDER_REPLICATE as nrkBorderType shows them.
 * REFLECT, REFLECT_V2, ZERO_PADDING and every other value are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a `borderType` other than
 *   UNDEFINED, CONSTANT and REPLICATE; NORLAK_ENORES when its scratch row cannot be had (dx may
 *   then be written, in part or whole); NORLAK_EBADPARAM, nothing written, unless: non-null `src`;
 *   non-zero `srcWidth`, `srcHeight`; `dx || dy`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterSobel5x5u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 7x7 Sobel derivatives of an 8-bit image into signed 16-bit planes: dx (horizontal, the row
 *   kernel (-1 -4 -5 0 5 4 1) left to right times the column kernel (1 6 15 20 15 6 1)) and dy
 *   (vertical, the transpose), unscaled (saturated to -32768..32767); either plane may be NULL to
 *   skip it.
 *
 * dxyStride is the byte stride of both planes.
 *
 * borderType: NORLAK_BORDER_UNDEFINED leaves the pixels within 3 of an edge unwritten;
 * NORLAK_BORDER_CONSTANT (k = borderValue) and NORLAK_BORDER_REPLICATE as nrkBorderType shows them.
 * REFLECT, REFLECT_V2, ZERO_PADDING and every other value are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a `borderType` other than
 *   UNDEFINED, CONSTANT and REPLICATE; NORLAK_ENORES when its scratch row cannot be had (dx may
 *   then be written, in part or whole); NORLAK_EBADPARAM, nothing written, unless: non-null `src`;
 *   non-zero `srcWidth`, `srcHeight`; `dx || dy`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterSobel7x7u8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Canny edges of a packed 8-bit image: a 3x3 Gaussian blur s, backward differences dx = s(x,
 *   y) - s(x - 1, y) and dy = s(x, y) - s(x, y - 1) with the squared magnitude m = dx^2 + dy^2,
 *   non-maximum suppression and a trace along the edge from each strong pixel; low and high
 *   (0..255) are thresholds relative to the strongest gradient, a pixel passing t when m >= (t^2 M)
 *   >> 16, M the largest m (a gradient of at least about t/256 of the strongest). dst is 255 on
 *   edges, 0 elsewhere.
 *
 * The blur is [1 2 1] x [1 2 1] / 16, truncated, as nrkFilterGaussian3x3u8 computes it. Gradients
 * are computed for rows 2 .. height - 3 and columns 2 .. width - 3 only (M is the largest m among
 * them, and m is 0 elsewhere), so no pixel of the two outermost rows and columns on each side can
 * be an edge, and an image of fewer than 5 columns or rows has none. A pixel with dx = dy = 0 has
 * no direction and is never an edge; any other has one: across when |dx| > 2 |dy|, down when |dy| >
 * 2 |dx|, else the diagonal down and right when dx and dy have one sign, down and left when not. It
 * is a local maximum when its m is >= the m of the next pixel along its direction (right, below,
 * below right, below left) and > the m of the one before. In raster order, each local maximum with
 * m >= (high^2 M) >> 16 is marked 255 and starts a trace that walks in a straight line both ways
 * along its edge (perpendicular to its direction: down for across, across for down, the other
 * diagonal for a diagonal), marking each pixel that is a local maximum by its own direction with m
 * >= (low^2 M) >> 16 and stopping at the first that is not, or is already marked. So the hysteresis
 * is not 8-connected: a weak pixel is kept only on the straight line of a strong pixel's edge,
 * joined to it by weak pixels without a gap.
 *
 * Writes nothing (an error record under "norlak_lib_log") when its scratch memory cannot be had.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `low` or
 * `high` is outside 0..255 or `low > high`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `low <= high`; `width > 2`; `height > 2`.
 */
NRK_API void nrkFilterCanny3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, int32_t low, int32_t high);
/**
 * @brief Canny edges of an 8-bit image: a 3x3 Gaussian blur s, backward differences dx = s(x, y) -
 *   s(x - 1, y) and dy = s(x, y) - s(x, y - 1) with the squared magnitude m = dx^2 + dy^2,
 *   non-maximum suppression and a trace along the edge from each strong pixel; low and high
 *   (0..255) are thresholds relative to the strongest gradient, a pixel passing t when m >= (t^2 M)
 *   >> 16, M the largest m (a gradient of at least about t/256 of the strongest). dst is 255 on
 *   edges, 0 elsewhere.
 *
 * The blur is [1 2 1] x [1 2 1] / 16, truncated, as nrkFilterGaussian3x3u8 computes it. Gradients
 * are computed for rows 2 .. srcHeight - 3 and columns 2 .. srcWidth - 3 only (M is the largest m
 * among them, and m is 0 elsewhere), so no pixel of the two outermost rows and columns on each side
 * can be an edge, and an image of fewer than 5 columns or rows has none. A pixel with dx = dy = 0
 * has no direction and is never an edge; any other has one: across when |dx| > 2 |dy|, down when
 * |dy| > 2 |dx|, else the diagonal down and right when dx and dy have one sign, down and left when
 * not. It is a local maximum when its m is >= the m of the next pixel along its direction (right,
 * below, below right, below left) and > the m of the one before. In raster order, each local
 * maximum with m >= (high^2 M) >> 16 is marked 255 and starts a trace that walks in a straight line
 * both ways along its edge (perpendicular to its direction: down for across, across for down, the
 * other diagonal for a diagonal), marking each pixel that is a local maximum by its own direction
 * with m >= (low^2 M) >> 16 and stopping at the first that is not, or is already marked. So the
 * hysteresis is not 8-connected: a weak pixel is kept only on the straight line of a strong pixel's
 * edge, joined to it by weak pixels without a gap.
 *
 * Writes nothing (an error record under "norlak_lib_log") when its scratch memory cannot be had.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `low` or
 * `high` is outside 0..255 or `low > high`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `low <= high`; `srcWidth > 2`; `srcHeight > 2`.
 */
NRK_API void nrkFilterCanny3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t low, int32_t high);
/**
 * @brief Canny edges of an 8-bit image: a 3x3 Gaussian blur s, backward differences dx = s(x, y) -
 *   s(x - 1, y) and dy = s(x, y) - s(x, y - 1) with the squared magnitude m = dx^2 + dy^2,
 *   non-maximum suppression and a trace along the edge from each strong pixel; low and high
 *   (0..255) are thresholds relative to the strongest gradient, a pixel passing t when m >= (t^2 M)
 *   >> 16, M the largest m (a gradient of at least about t/256 of the strongest). dst is 255 on
 *   edges, 0 elsewhere.
 *
 * The blur is [1 2 1] x [1 2 1] / 16, truncated, as nrkFilterGaussian3x3u8 computes it. Gradients
 * are computed for rows 2 .. srcHeight - 3 and columns 2 .. srcWidth - 3 only (M is the largest m
 * among them, and m is 0 elsewhere), so no pixel of the two outermost rows and columns on each side
 * can be an edge, and an image of fewer than 5 columns or rows has none. A pixel with dx = dy = 0
 * has no direction and is never an edge; any other has one: across when |dx| > 2 |dy|, down when
 * |dy| > 2 |dx|, else the diagonal down and right when dx and dy have one sign, down and left when
 * not. It is a local maximum when its m is >= the m of the next pixel along its direction (right,
 * below, below right, below left) and > the m of the one before. In raster order, each local
 * maximum with m >= (high^2 M) >> 16 is marked 255 and starts a trace that walks in a straight line
 * both ways along its edge (perpendicular to its direction: down for across, across for down, the
 * other diagonal for a diagonal), marking each pixel that is a local maximum by its own direction
 * with m >= (low^2 M) >> 16 and stopping at the first that is not, or is already marked. So the
 * hysteresis is not 8-connected: a weak pixel is kept only on the straight line of a strong pixel's
 * edge, joined to it by weak pixels without a gap.
 *
 * Writes nothing (an error record under "norlak_lib_log") when its scratch memory cannot be had.
 *
 * The gradients are also written to gx and gy (int16, gradStride bytes a row, 0 outside rows and
 * columns 2 .. size-3) when both are non-NULL.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 * - `gx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `gradStride` rounded down to a
 *   multiple of 2 bytes
 * - `gy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `gradStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth`, `gradStride` =
 * `srcWidth * 2` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `low` or
 * `high` is outside 0..255 or `low > high`.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `gradStride == 0 || gradStride >= 2 * srcWidth`;
 * `low <= high`; `srcWidth > 2`; `srcHeight > 2`.
 */
NRK_API void nrkFilterCanny3x3u8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int16_t* NRK_RESTRICT gx, int16_t* NRK_RESTRICT gy, uint32_t gradStride, int32_t low, int32_t high);
/**
 * @brief Canny edges of an 8-bit image: Sobel derivatives of kernelSize 3, 5 or 7 into gx and gy
 *   (int16, gradStride bytes a row; as nrkFilterSobel3x3u8s16 and its 5x5 and 7x7 twins with
 *   NORLAK_BORDER_REPLICATE), the L1 or L2 magnitude (normType), non-maximum suppression and
 *   8-connected hysteresis between the absolute thresholds lowThresh and highThresh. dst is 255 on
 *   edges, 0 elsewhere.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 * - `gx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `gradStride` rounded down to a
 *   multiple of 2 bytes
 * - `gy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `gradStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth`, `gradStride` =
 * `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a kernelSize other than 3, 5 and
 *   7; NORLAK_ENORES when its scratch memory cannot be had (gx and gy are then written, dst is
 *   not); NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`, `gx`, `gy`; non-zero
 *   `kernelSize`; `srcWidth > 2`; `srcHeight > 2`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`; `lowThresh <= highThresh`;
 *   `normType >= 0 && normType <= 1`; `gradStride == 0 || gradStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkFilterCannyu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t kernelSize, int32_t lowThresh, int32_t highThresh, nrkNormType normType, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, int16_t* NRK_RESTRICT gx, int16_t* NRK_RESTRICT gy, uint32_t gradStride);
/**
 * @brief Gradients of a packed 8-bit image by central differences (right minus left, bottom minus
 *   top), as interleaved (dx, dy) int16 pairs for the interior pixels; the pair of pixel (x, y)
 *   lies at element 2 (x - 1) of gradient row y - 1 (srcHeight - 2 rows of srcWidth - 2 pairs).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientInterleaveds16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top),
 *   as interleaved (dx, dy) int16 pairs for the interior pixels; the pair of pixel (x, y) lies
 *   at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 4` bytes, stride
 *   `gradStride` rounded down to a multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `gradStride` = `(srcWidth - 2) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcWidth >= 2`; `gradStride == 0 || gradStride >= (srcWidth - 2) * 2 * 2`.
 */
NRK_API void nrkImageGradientInterleaveds16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
/**
 * @brief Gradients of a packed 8-bit image by central differences (right minus left, bottom minus
 *   top), as interleaved (dx, dy) float pairs for the interior pixels; the pair of pixel (x, y)
 *   lies at element 2 (x - 1) of gradient row y - 1 (srcHeight - 2 rows of srcWidth - 2 pairs).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 8` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientInterleavedf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top),
 *   as interleaved (dx, dy) float pairs for the interior pixels; the pair of pixel (x, y) lies
 *   at element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 8` bytes, stride
 *   `gradStride` rounded down to a multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `gradStride` = `(srcWidth - 2) * 8` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcWidth >= 2`; `gradStride == 0 || gradStride >= (srcWidth - 2) * 2 * 4`.
 */
NRK_API void nrkImageGradientInterleavedf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients, uint32_t gradStride);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top)
 *   into the int16 planes dx and dy (packed rows), for the interior pixels; border pixels are not
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientPlanars16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top)
 *   into the int16 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels
 *   are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API void nrkImageGradientPlanars16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top)
 *   into the float planes dx and dy (packed rows), for the interior pixels; border pixels are not
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientPlanarf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dx, float32_t* NRK_RESTRICT dy);
/**
 * @brief Gradients of an 8-bit image by central differences (right minus left, bottom minus top)
 *   into the float planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels
 *   are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcStride * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth * 4`.
 */
NRK_API void nrkImageGradientPlanarf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dx, float32_t* NRK_RESTRICT dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor), as
 *   interleaved (dx, dy) int16 pairs for the interior pixels; the pair of pixel (x, y) lies at
 *   element 2 (x - 1) of gradient row y - 1 (srcHeight - 2 rows of srcWidth - 2 pairs).
 *
 * An image of fewer than 3 columns or rows has no interior pixel and nothing is written (widths
 * and heights 1 and 2 are accepted).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelInterleaveds16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor), as
 *   interleaved (dx, dy) int16 pairs for the interior pixels: the pair of pixel (x, y) lies at
 *   element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows).
 *
 * An image of fewer than 3 columns or rows has no interior pixel and nothing is written; a width
 * of 1 is refused (heights 1 and 2 and a width of 2 are accepted).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 4` bytes, stride
 *   `gradStride` rounded down to a multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `gradStride` = `(srcWidth - 2) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcWidth >= 2`; `gradStride == 0 || gradStride >= (srcWidth - 2) * 2 * 2`.
 */
NRK_API void nrkImageGradientSobelInterleaveds16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled (-1020..1020), as
 *   interleaved (dx, dy) int16 pairs for the interior pixels: the pair of pixel (x, y) lies at
 *   element 2 (x - 1) of gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows).
 *
 * An image of fewer than 3 columns or rows has no interior pixel and nothing is written; a width
 * of 1 is refused (heights 1 and 2 and a width of 2 are accepted).
 *
 * Unlike the earlier versions the values are not divided by 8.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 4` bytes, stride
 *   `gradStride` rounded down to a multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `gradStride` = `(srcWidth - 2) * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcWidth >= 2`; `gradStride == 0 || gradStride >= (srcWidth - 2) * 2 * 2`.
 */
NRK_API void nrkImageGradientSobelInterleaveds16_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT gradients, uint32_t gradStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, times 0.125, as interleaved (dx,
 *   dy) float pairs for the interior pixels: the pair of pixel (x, y) lies at element 2 (x - 1) of
 *   gradient row y - 1 (srcHeight - 2 rows of srcWidth - 2 pairs).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 8` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelInterleavedf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, times 0.125, as interleaved (dx,
 *   dy) float pairs for the interior pixels: the pair of pixel (x, y) lies at element 2 (x - 1) of
 *   gradient row y - 1, rows gradStride bytes apart (srcHeight - 2 rows).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `gradients` (out): `max(srcHeight, 2) - 2` rows x `(max(srcWidth, 2) - 2) * 8` bytes, stride
 *   `gradStride` rounded down to a multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `gradStride` = `(srcWidth - 2) * 8` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `gradients`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcWidth >= 2`; `gradStride == 0 || gradStride >= (srcWidth - 2) * 2 * 4`.
 */
NRK_API void nrkImageGradientSobelInterleavedf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT gradients, uint32_t gradStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor), into the
 *   int16 planes dx and dy (packed rows), for the interior pixels; border pixels are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelPlanars16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor), into the
 *   int16 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API void nrkImageGradientSobelPlanars16_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled (-1020..1020), into the
 *   int16 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not
 *   written.
 *
 * Unlike the earlier versions the values are not divided by 8.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dxyStride` rounded down to a
 *   multiple of 2 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth * 2`.
 */
NRK_API void nrkImageGradientSobelPlanars16_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dx, int16_t* NRK_RESTRICT dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor, -128..127),
 *   into the int8 planes dx and dy (packed rows), for the interior pixels; border pixels are not
 *   written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelPlanars8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dx, int8_t* NRK_RESTRICT dy);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, divided by 8 (floor, -128..127),
 *   into the int8 planes dx and dy (dxyStride bytes a row), for the interior pixels; border pixels
 *   are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth` bytes, stride `dxyStride`
 * - `dy` (out): `srcHeight` rows x `srcWidth` bytes, stride `dxyStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelPlanars8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int8_t* NRK_RESTRICT dx, int8_t* NRK_RESTRICT dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, times 0.125, into the float planes
 *   dx and dy (packed rows), for the interior pixels; border pixels are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkImageGradientSobelPlanarf32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, times 0.125, into the float planes
 *   dx and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dxyStride == 0 || dxyStride >= srcWidth * 4`.
 */
NRK_API void nrkImageGradientSobelPlanarf32_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
/**
 * @brief Gradients of an 8-bit image by the 3x3 Sobel operators, unscaled, into the float planes dx
 *   and dy (dxyStride bytes a row), for the interior pixels; border pixels are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dxyStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dx`, `dy`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dxyStride == 0 || dxyStride >= srcWidth * 4`.
 */
NRK_API nrkStatus nrkImageGradientSobelPlanarf32_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
/**
 * @brief Sobel gradients of a float image, times 0.125, into the float planes dx and dy, for the
 *   interior pixels, in single precision in a fixed order; border pixels are not written.
 *
 * This first version counts srcStride in floats, not bytes; dx and dy rows are packed.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride
 *   `(srcStride ? srcStride : srcWidth) * 4`
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` floats.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `srcStride <= UINT32_MAX / 4`.
 */
NRK_API void nrkImageGradientSobelPlanarf32f32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy);
/**
 * @brief Sobel gradients of a float image, times 0.125, into the float planes dx and dy (dxyStride
 *   bytes a row), for the interior pixels, in single precision in a fixed order; srcStride in
 *   bytes; border pixels are not written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride` rounded down to a
 *   multiple of 4 bytes
 * - `dx` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 * - `dy` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dxyStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dxyStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dx`, `dy`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 4`; `dxyStride == 0 || dxyStride >= srcWidth * 4`.
 */
NRK_API void nrkImageGradientSobelPlanarf32f32_v2(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride);
/**
 * @brief Binary threshold of a packed 8-bit image: 255 where src >= threshold, else 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height` rows x `width` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `threshold <= INT32_MAX`.
 */
NRK_API void nrkFilterThresholdu8(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst, uint32_t threshold);
/**
 * @brief Binary threshold of an 8-bit image: 255 where src >= threshold, else 0. In place when src
 *   == dst (the strides must then be equal).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `dstStride != 0 || srcWidth != 0`; `srcStride != 0 || srcWidth != 0`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 * `threshold <= INT32_MAX`; `src != dst || srcStride == dstStride` (a zero `dstStride` stands for
 * `srcWidth`, a zero `srcStride` stands for `srcWidth`).
 */
NRK_API void nrkFilterThresholdu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint32_t threshold);
/**
 * @brief Threshold of an 8-bit image: trueValue where src > threshold, else falseValue (strictly
 *   greater, unlike the earlier versions). In place when src == dst (the strides must then be
 *   equal).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcStride != 0 || srcWidth != 0`; `dstStride != 0 || srcWidth != 0`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 *   `threshold <= INT32_MAX`; `src != dst || srcStride == dstStride` (a zero `dstStride` stands for
 *   `srcWidth`, a zero `srcStride` stands for `srcWidth`).
 */
NRK_API nrkStatus nrkFilterThresholdu8_v3(const uint8_t* src, unsigned int srcWidth, unsigned int srcHeight, unsigned int srcStride, uint8_t* dst, unsigned int dstStride, unsigned int threshold, uint8_t trueValue, uint8_t falseValue);
/**
 * @brief Range threshold of an 8-bit image: 255 where lowThresh <= src <= highThresh, else 0 (never
 *   255 when lowThresh > highThresh). In place when src == dst (the strides must then be equal).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcStride != 0 || srcWidth != 0`; `dstStride != 0 || srcWidth != 0`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 *   `src != dst || srcStride == dstStride` (a zero `dstStride` stands for `srcWidth`, a zero
 *   `srcStride` stands for `srcWidth`).
 */
NRK_API nrkStatus nrkFilterThresholdRangeu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh);
/**
 * @brief Range threshold of an 8-bit image: trueValue where lowThresh <= src <= highThresh, else
 *   falseValue (never trueValue when lowThresh > highThresh). In place when src == dst (the strides
 *   must then be equal).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcStride != 0 || srcWidth != 0`; `dstStride != 0 || srcWidth != 0`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth`;
 *   `src != dst || srcStride == dstStride` (a zero `dstStride` stands for `srcWidth`, a zero
 *   `srcStride` stands for `srcWidth`).
 */
NRK_API nrkStatus nrkFilterThresholdRangeu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh, uint8_t trueValue, uint8_t falseValue);
/**
 * @brief Otsu threshold of an 8-bit image: t maximises the between-class variance of the histogram
 *   split into levels <= t and > t (the smallest such t; 0 for an image of one level);
 *   NRK_THRESH_BINARY writes 255 where src > t and 0 elsewhere, NRK_THRESH_BINARY_INV the opposite.
 *   In place when src == dst (the strides must then be equal).
 *
 * Another thresholdType writes nothing and logs.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `src != dst || srcStride == dstStride` (a zero
 * `dstStride` stands for `srcWidth`, a zero `srcStride` stands for `srcWidth`).
 */
NRK_API void nrkFilterThresholdOtsuu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, uint32_t dstStride, nrkThreshType thresholdType);
/**
 * @brief Adaptive threshold of an 8-bit image against its 3x3 Gaussian: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkFilterGaussian3x3u8_v2 with border 1 (truncated, border renormalised).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown. Widths 2 to 6 are refused as the 3x3 Gaussian refuses them.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcWidth > 1`; `srcHeight > 1`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkAdaptiveThresholdGaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 5x5 Gaussian: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkFilterGaussian5x5u8_v2 with border 1 (truncated, border renormalised).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcHeight > 4`; `srcWidth > 4`.
 */
NRK_API void nrkAdaptiveThresholdGaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 11x11 Gaussian: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkFilterGaussian11x11u8_v2 with border 1 (truncated, border
 * renormalised).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcHeight`; `srcWidth > 10`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcHeight > 10`.
 */
NRK_API void nrkAdaptiveThresholdGaussian11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 3x3 box mean: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkBoxFilter3x3u8 (outside pixels count as 0).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 2`; `srcHeight > 2`.
 */
NRK_API void nrkAdaptiveThresholdMean3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 5x5 box mean: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkBoxFilter5x5u8 (outside pixels count as 0).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkAdaptiveThresholdMean5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 11x11 box mean: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkBoxFilter11x11u8 (outside pixels count as 0).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused with a log record and nothing written when src and dst overlap or thresholdType is
 * unknown.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth > 10`; `srcHeight > 10`.
 */
NRK_API void nrkAdaptiveThresholdMean11x11u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 3x3 Gaussian: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is the 3x3 Gaussian rounded half to even, NORLAK_BORDER_REPLICATE.
 *
 * A value for which the rule does not depend on the image fills dst with the rule's result.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when src and dst overlap or
 *   thresholdType is unknown; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 2`; `srcHeight > 2`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkAdaptiveThresholdGaussian3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 5x5 Gaussian: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is the 5x5 Gaussian rounded half to even, NORLAK_BORDER_REPLICATE.
 *
 * A value for which the rule does not depend on the image fills dst with the rule's result.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when src and dst overlap or
 *   thresholdType is unknown; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkAdaptiveThresholdGaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 3x3 box mean: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkBoxFilter3x3u8_v3 (normalised, NORLAK_BORDER_REPLICATE).
 *
 * A value for which the rule does not depend on the image fills dst with the rule's result.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when src and dst overlap or
 *   thresholdType is unknown; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 2`; `srcHeight > 2`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkAdaptiveThresholdMean3x3u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Adaptive threshold of an 8-bit image against its 5x5 box mean: NRK_THRESH_BINARY gives
 *   maxValue where src > mean - value, else 0; NRK_THRESH_BINARY_INV the opposite.
 *
 * The mean is that of nrkBoxFilter5x5u8_v2 (normalised, NORLAK_BORDER_REPLICATE).
 *
 * A value for which the rule does not depend on the image fills dst with the rule's result.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, when src and dst overlap or
 *   thresholdType is unknown; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkAdaptiveThresholdMean5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Lists edge pixels of the width x height region at (topLeftX, topLeftY) of a gradient
 *   image, at most one per gridSize x gridSize cell (gridSize 0 counts as 1): the pixel of largest
 *   magnitude that exceeds threshold and is a local maximum along its gradient. Writes up to
 *   nEdgePixelsMax image coordinates (x, y) to coordEdgePixels, cells in raster order, and their
 *   number to *nEdgePixels.
 *
 * gxgy (interleaved (gx, gy) int16 pairs) and mag (uint32 magnitudes) point at the region's first
 * pixel, rows gradStride bytes apart.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `gxgy` (in): `height` rows x `width * 4` bytes, stride `gradStride`
 * - `mag` (in): `height` rows x `width * 4` bytes, stride `gradStride`
 * - `nEdgePixels` (out): 1 uint32_t
 * - `coordEdgePixels` (out): `nEdgePixelsMax * 2` uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `gxgy`, `mag`, `nEdgePixels`, `coordEdgePixels`; `gradStride % 4 == 0`.
 */
NRK_API void nrkImageDetectEdgePixelsu8(const int16_t* NRK_RESTRICT gxgy, const uint32_t* NRK_RESTRICT mag, uint32_t gradStride, uint32_t topLeftX, uint32_t topLeftY, uint32_t width, uint32_t height, uint32_t gridSize, float32_t threshold, uint32_t nEdgePixelsMax, uint32_t* NRK_RESTRICT nEdgePixels, uint32_t* NRK_RESTRICT coordEdgePixels);

/** @} */

/**
 * @defgroup scaling Scaling, pyramids, warping and remapping
 *
 * Which version to call: the newest; each `_vN` keeps what the one before does and adds:
 * - nrkScaleDownBy2u8_v2, nrkScaleDownBy4u8_v2, nrkScaleDownu8_v2, nrkScaleUpBy2Gaussian5x5u8_v2,
 *   nrkTransformAffine8x8u8_v2, nrkTransformAffineu8_v2, nrk3ChannelWarpPerspectiveu8_v2,
 *   nrkPyramidCreatef32_v2, nrkPyramidDelete_v2: strides.
 * - nrkScaleDownBy2Gaussian5x5u8: _v2 strides and odd sizes; _v3 an nrkStatus and a border type and
 *   value (full windows everywhere instead of renormalised edge windows; sizes from 5 up).
 * - nrkScaleu8_v2: a border type and value (they matter to bilinear only).
 * - nrkPyramidAllocate: _v2 strides (nrkPyramidLevel_v2); _v3 an nrkStatus, the HALF or ORB level
 *   sizes of nrkPyramidCreateu8_v3 and an alignment.
 * - nrkPyramidCreateu8: _v2 strides; _v3 an nrkStatus, the HALF (sizes halve up, any size) or ORB
 *   scale, and a level 0 of the caller's; _v4 a border type and value.
 * - nrkTransformAffineClippedu8: _v2 an nrkStatus and the interpolation; _v3 a border value.
 * - nrkWarpPerspectiveu8: _v2 strides; _v3 an nrkStatus and the interpolation; _v4 a border type
 *   and value; _v5 cn interleaved channels and a replicated border.
 * - nrkRemapu8_v2: a border type and value.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkScaleDownBy2u8() (_v2) | Halves an 8-bit image: each destination pixel is the floor mean of a 2x2 block; dst is srcWidth/2 x srcHeight/2 | nrkScaleDownBy2u8_v2() |
 * | nrkScaleDownBy4u8() (_v2) | Quarters an 8-bit image: each destination pixel is the floor mean of a 4x4 block; dst is srcWidth/4 x srcHeight/4 | nrkScaleDownBy4u8_v2() |
 * | nrkScaleDown3To2u8() | Scales an 8-bit image by 2/3: every 3x3 block becomes 2x2, each output pixel weighting the block with 9, 3, 3, 1 toward its nearest corner (truncated); dst is 2 (srcWidth/3) x 2 (srcHeight/3); columns and rows past the last whole block are not read | nrkScaleDown3To2u8() |
 * | nrkScaleDownNNu8() | Nearest-neighbour down-scaling of an 8-bit image to dstWidth x dstHeight with fixed-point source indices | nrkScaleDownNNu8() |
 * | nrkScaleDownu8() (_v2) | Down-scales an 8-bit image by integer factors srcWidth/dstWidth and srcHeight/dstHeight: each destination pixel is the floor mean of its block | nrkScaleDownu8_v2() |
 * | nrkScaleDownBLu8() | Bilinear down-scaling of an 8-bit image to dstWidth x dstHeight: destination column j samples source position (j + 0.5) srcWidth / dstWidth - 0.5 clamped to the image, rows alike, with 11-bit fixed-point weights ((upper r0 + lower r1 + 2^21) >> 22) | nrkScaleDownBLu8() |
 * | nrkScaleDownMNu8() | M/N down-scaling of an 8-bit plane to dstWidth x dstHeight: each destination pixel is the floor mean of its box, the boxes of floor(src/dst) or ceil(src/dst) pixels a direction formed by a Bresenham walk | nrkScaleDownMNu8() |
 * | nrkScaleDownMNInterleaveu8() | M/N down-scaling of an interleaved 2-channel plane (srcWidth pairs a row, such as CbCr) to dstWidth x dstHeight pairs by box averaging (boxes of at most 16 pixels a direction, formed as by nrkScaleDownMNu8): each channel is the ceiling of the mean of the box's rows, each of those the ceiling of the mean of its pixels | nrkScaleDownMNInterleaveu8() |
 * | nrkScaleUpBy2Gaussian5x5u8() (_v2) | Doubles an 8-bit image with the 5x5 Gaussian up-sampling kernel: source row i gives destination rows 2i (rows i-1, i, i+1 weighted 1, 6, 1) and 2i+1 (rows i, i+1 weighted 4, 4), columns alike, (sum + 32) >> 6, with row or column -1 read as 1 and n as n-1. dst is 2 srcWidth x 2 srcHeight | nrkScaleUpBy2Gaussian5x5u8_v2() |
 * | nrkScaleDownBy2Gaussian5x5u8() (_v2, _v3) | Halves an 8-bit image with a border rule: the 5x5 Gaussian blur, then every second pixel of every second row; dst is (srcWidth+1)/2 x (srcHeight+1)/2 | nrkScaleDownBy2Gaussian5x5u8_v3() |
 * | nrkScaleDownBy2Gaussian3x3u8() | Halves an 8-bit image: the 3x3 Gaussian blur, then every second pixel of every second row; dst is (srcWidth+1)/2 x (srcHeight+1)/2 | nrkScaleDownBy2Gaussian3x3u8() |
 * | nrkScaleUpPolyu8() | Polyphase up-scaling of an 8-bit plane to dstWidth x dstHeight, which must be at least the source size in both directions: a 4-tap cubic (a = -0.5) at positions rounded to 1/32 pixel, edge pixels repeated, down the columns then across the rows, each pass rounded and clamped to a byte | nrkScaleUpPolyu8() |
 * | nrkScaleUpPolyInterleaveu8() | Polyphase up-scaling of an interleaved 2-channel plane (srcWidth pairs a row, such as CbCr) to dstWidth x dstHeight pairs, at least the source size in both directions; each channel as nrkScaleUpPolyu8 filters it, the vertical phase sited for chroma (about half a line above the planar one) | nrkScaleUpPolyInterleaveu8() |
 * | nrkScaleu8() (_v2) | General resize of an 8-bit image to dstWidth x dstHeight: nearest neighbour (source position ratio/2 + k ratio, ratio = src/dst, truncated), bilinear (truncated; an exact halving in both directions takes the area path), or area (block means rounded half up where each size divides the other, coverage weights rounded otherwise) | nrkScaleu8_v2() |
 * | nrkPyramidAllocate() (_v2, _v3) | Allocates the levels of an image pyramid: sizes halve rounding up for NORLAK_PYRAMID_SCALE_HALF or follow the ORB chain (ceil of the octave base times 2^(-i/4)); level 0 keeps baseStride (0: packed), further strides are rounded up to a multiple of alignment, and every buffer is aligned to it (16 at least) | nrkPyramidAllocate_v3() |
 * | nrkPyramidDelete() (_v2) | Frees pyramid levels startLevel .. numLevels-1 and sets their pointers to NULL; a level 0 that is the caller's image needs startLevel 1 | nrkPyramidDelete_v2() |
 * | nrkPyramidCreatef32() (_v2) | Builds a float Gaussian pyramid with strides: level 0 is the base (aliased), each further level the one before blurred with the 5x5 Gaussian and halved (sizes halve down) | nrkPyramidCreatef32_v2() |
 * | nrkPyramidCreateu8() (_v2, _v3, _v4) | Builds an 8-bit Gaussian pyramid into caller-allocated levels (nrkPyramidAllocate_v3): NORLAK_PYRAMID_SCALE_HALF halves each level as nrkScaleDownBy2Gaussian5x5u8_v3 does with borderType and borderValue (sizes halve up); NORLAK_PYRAMID_SCALE_ORB (and any other value) follows the ORB chain as nrkPyramidCreateu8_v3 does, the border arguments unused | nrkPyramidCreateu8_v4() |
 * | nrkPyramidSobelGradientCreatei16() | Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids (int16, divided by 8, floor; interior pixels only, as the planar Sobel gradients write them); level sizes halve down from level 0 and every gradient level is packed | nrkPyramidSobelGradientCreatei16() |
 * | nrkPyramidSobelGradientCreatei8() | Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids (int8, divided by 8, floor; interior pixels only, as the planar Sobel gradients write them); level sizes halve down from level 0 and every gradient level is packed | nrkPyramidSobelGradientCreatei8() |
 * | nrkPyramidSobelGradientCreatef32() | Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids (float, times 0.125; interior pixels only, as the planar Sobel gradients write them); level sizes halve down from level 0 and every gradient level is packed | nrkPyramidSobelGradientCreatef32() |
 * | nrkTransformAffine8x8u8() (_v2) | Extracts an 8x8 patch around nPos (x, y) through the affine matrix nAffine (a, b, c, d), both in Q16 (pixels x 65536): patch pixel (u, v) samples (x, y) + (u - 4)(a, c) + (v - 4)(b, d), bilinear with 8-bit fractions | nrkTransformAffine8x8u8_v2() |
 * | nrkTransformAffineu8() (_v2) | Extracts a patchWidth x patchHeight patch centred at nPos through the float 2x2 affine matrix nAffine, bilinear (truncated) | nrkTransformAffineu8_v2() |
 * | nrkTransformAffineClippedu8() (_v2, _v3) | Affine warp of an 8-bit image into dstWidth x dstHeight: destination (x, y) samples the source at (a0 x + a1 y + a2, a3 x + a4 y + a5) (affineMatrix, 2x3 row-major), in Q16 fixed point | nrkTransformAffineClippedu8_v3() |
 * | nrk3ChannelTransformAffineClippedBCu8() | Bicubic affine warp of an RGB888 image (a = -0.75, positions at 1/32 pixel, edge taps replicated) over the spans of each row that map inside the source, as the clipped bilinear warp finds them; 0 elsewhere | nrk3ChannelTransformAffineClippedBCu8() |
 * | nrkWarpPerspectiveu8() (_v2, _v3, _v4, _v5) | Perspective warp of an image of cn interleaved 8-bit channels: destination (x, y) samples the source at (X/W, Y/W), (X, Y, W) = projectionMatrix x (x, y, 1) with the 3x3 matrix projectionMatrix row-major, in single precision | nrkWarpPerspectiveu8_v5() |
 * | nrk3ChannelWarpPerspectiveu8() (_v2) | Perspective warp of an RGB888 image: destination (x, y) samples the source at (X/W, Y/W), (X, Y, W) = proj x (x, y, 1) with the 3x3 matrix proj row-major, in single precision | nrk3ChannelWarpPerspectiveu8_v2() |
 * | nrk2PlaneWarpPerspectiveu8() | Perspective warp of two 8-bit planes of the same size with one sample point per pixel, (X/W, Y/W) with (X, Y, W) = warpmatrix x (x, y, 1) (3x3, row-major), in single precision: bilinear (truncated), a point whose 2x2 neighbourhood leaves the source giving 0; each plane has its own strides | nrk2PlaneWarpPerspectiveu8() |
 * | nrkRemapRGBA8888NNu8() | Remaps an RGBA8888 image: destination (x, y) takes the source pixel nearest to (mapX, mapY) at (x, y); points outside the source (or NaN) give 0 | nrkRemapRGBA8888NNu8() |
 * | nrkRemapRGBA8888BLu8() | Remaps an RGBA8888 image: destination (x, y) takes the bilinear sample of the source at (mapX, mapY) at (x, y), rounded; neighbours outside the source add nothing (weights not renormalised) | nrkRemapRGBA8888BLu8() |
 * | nrkRemapu8() (_v2) | Remaps an 8-bit image: destination (x, y) samples the source at (mapX, mapY) at (x, y), nearest neighbour for NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (rounded) for the other values but _AREA; points outside the source (or NaN) give the border value, and a bilinear point up to one pixel outside blends its in-image neighbours with it | nrkRemapu8_v2() |
 * | nrkJacobianSE2f32() | Accumulates the Gauss-Newton sums of an SE2 (rotation and translation) image alignment over the columns of each row that warpedBorder marks inside: the 3x3 J^T J (upper triangle; the lower is 0) into sumJTJ, J^T e into sumJTE, the sum of \|warped - target\| into *sumError and the pixel count into *numPixels, from the warped image, the target image and its gradients targetDX, targetDY; sums exact in 64 bits, then times 1/65025 (the error times 1/255) as floats | nrkJacobianSE2f32() |
 * | nrkTableLookupu8() | Maps every byte of an 8-bit image through a 256-entry table: dst = lut[src] | nrkTableLookupu8() |
 * | nrkConvertDepthu8s16() | Widens an 8-bit image to signed 16 bits: dst = min(src << shift, 32767) | nrkConvertDepthu8s16() |
 * | nrkConvertDepths16u8() | Narrows a signed 16-bit image to 8 bits: dst = src >> shift (arithmetic), then saturated to 0..255 or wrapped to the low 8 bits (policy) | nrkConvertDepths16u8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Halves a packed 8-bit image: each destination pixel is the floor mean of a 2x2 block; dst
 *   is packed, width/2 x height/2.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height / 2` rows x `width / 2` bytes, packed
 *
 * @return 0; -1, nothing computed, unless: non-null `src`, `dst`; non-zero `width`, `height`;
 *   `width % 2 == 0`; `height % 2 == 0`.
 */
NRK_API int32_t nrkScaleDownBy2u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Halves an 8-bit image: each destination pixel is the floor mean of a 2x2 block; dst is
 *   srcWidth/2 x srcHeight/2.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight / 2` rows x `srcWidth / 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth / 2` bytes.
 * @return 0; -1, nothing computed, unless: non-null `src`, `dst`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `srcWidth % 2 == 0`; `srcHeight % 2 == 0`;
 *   `dstStride == 0 || dstStride >= srcWidth / 2`.
 */
NRK_API int32_t nrkScaleDownBy2u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Quarters a packed 8-bit image: each destination pixel is the floor mean of a 4x4 block;
 *   dst is packed, width/4 x height/4.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height / 4` rows x `width / 4` bytes, packed
 *
 * @return 0; -1, nothing computed, unless: non-null `src`, `dst`; non-zero `width`, `height`;
 *   `width % 4 == 0`; `height % 4 == 0`.
 */
NRK_API int32_t nrkScaleDownBy4u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Quarters an 8-bit image: each destination pixel is the floor mean of a 4x4 block; dst is
 *   srcWidth/4 x srcHeight/4.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight / 4` rows x `srcWidth / 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth / 4` bytes.
 * @return 0; -1, nothing computed, unless: non-null `src`, `dst`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `srcWidth % 4 == 0`; `srcHeight % 4 == 0`;
 *   `dstStride == 0 || dstStride >= srcWidth / 4`.
 */
NRK_API int32_t nrkScaleDownBy4u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Scales an 8-bit image by 2/3: every 3x3 block becomes 2x2, each output pixel weighting the
 *   block with 9, 3, 3, 1 toward its nearest corner (truncated); dst is 2 (srcWidth/3) x 2
 *   (srcHeight/3); columns and rows past the last whole block are not read.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight / 3 * 2` rows x `srcWidth / 3 * 2` bytes, stride `dstStride`
 *
 * Zero strides pass to the scaler, which takes the packed rows.
 * @return 0; 1, nothing written, for a size below 3; -1, nothing computed, unless: non-null `src`,
 *   `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth / 3 * 2`.
 */
NRK_API int32_t nrkScaleDown3To2u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Nearest-neighbour down-scaling of an 8-bit image to dstWidth x dstHeight with fixed-point
 *   source indices.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * @return 0; 1 when a size exceeds 65535, the sizes leave too few bits of ratio precision or its
 *   column table cannot be allocated; -1, nothing computed, unless: non-null `src`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API int32_t nrkScaleDownNNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief Down-scales a packed 8-bit image by integer factors width/dstWidth and height/dstHeight:
 *   each destination pixel is the floor mean of its block.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when a size is not
 * a whole multiple of its destination size.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`, `dstWidth`, `dstHeight`; `width >= dstWidth`;
 * `height >= dstHeight`.
 */
NRK_API void nrkScaleDownu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight);
/**
 * @brief Down-scales an 8-bit image by integer factors srcWidth/dstWidth and srcHeight/dstHeight:
 *   each destination pixel is the floor mean of its block.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when a size is not
 * a whole multiple of its destination size.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`;
 * `srcWidth >= dstWidth`; `srcHeight >= dstHeight`.
 */
NRK_API void nrkScaleDownu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief Bilinear down-scaling of an 8-bit image to dstWidth x dstHeight: destination column j
 *   samples source position (j + 0.5) srcWidth / dstWidth - 0.5 clamped to the image, rows alike,
 *   with 11-bit fixed-point weights ((upper r0 + lower r1 + 2^21) >> 22).
 *
 * When its scratch memory cannot be had nothing is written (a "... buffer Assertion failed" record
 * under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API void nrkScaleDownBLu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief M/N down-scaling of an 8-bit plane to dstWidth x dstHeight: each destination pixel is the
 *   floor mean of its box, the boxes of floor(src/dst) or ceil(src/dst) pixels a direction formed
 *   by a Bresenham walk.
 *
 * The destination must not be larger than the source. When scratch memory cannot be had nothing is
 * written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`;
 * `dstWidth * 20 > srcWidth`; `dstHeight * 20 > srcHeight`; `dstWidth <= srcWidth`;
 * `dstHeight <= srcHeight`.
 */
NRK_API void nrkScaleDownMNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief M/N down-scaling of an interleaved 2-channel plane (srcWidth pairs a row, such as CbCr) to
 *   dstWidth x dstHeight pairs by box averaging (boxes of at most 16 pixels a direction, formed as
 *   by nrkScaleDownMNu8): each channel is the ceiling of the mean of the box's rows, each of those
 *   the ceiling of the mean of its pixels.
 *
 * The destination must not be larger than the source. Zero strides stand for packed rows. When
 * scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * 2` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstStride == 0 || dstStride >= dstWidth * 2`;
 * `dstWidth <= srcWidth`; `dstHeight <= srcHeight`; `srcWidth <= dstWidth * 16`;
 * `srcHeight <= dstHeight * 16`.
 */
NRK_API void nrkScaleDownMNInterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief Doubles a packed 8-bit image with the 5x5 Gaussian up-sampling kernel: source row i gives
 *   destination rows 2i (rows i-1, i, i+1 weighted 1, 6, 1) and 2i+1 (rows i, i+1 weighted 4, 4),
 *   columns alike, (sum + 32) >> 6, with row or column -1 read as 1 and n as n-1. dst is packed, 2
 *   width x 2 height.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height * 2` rows x `width * 2` bytes, packed
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`.
 */
NRK_API void nrkScaleUpBy2Gaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Doubles an 8-bit image with the 5x5 Gaussian up-sampling kernel: source row i gives
 *   destination rows 2i (rows i-1, i, i+1 weighted 1, 6, 1) and 2i+1 (rows i, i+1 weighted 4, 4),
 *   columns alike, (sum + 32) >> 6, with row or column -1 read as 1 and n as n-1. dst is 2 srcWidth
 *   x 2 srcHeight.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight * 2` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkScaleUpBy2Gaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Halves a packed 8-bit image of even sizes: the 5x5 Gaussian blur, then every second pixel
 *   of every second row; dst is packed, width/2 x height/2.
 *
 * Destination (x, y) is centred on source (2x, 2y): (S + 128) >> 8 over the kernel (1 4 6 4 1)^T
 * (1 4 6 4 1); near the edges the taps outside are dropped and S is divided by the remaining
 * weight, rounded half up.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `dst` (out): `height / 2` rows x `width / 2` bytes, packed
 *
 * Refused at once (an "Error at" record under "norlak_lib_log", nothing written) when `width` or
 * `height` is odd.
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `width`, `height`; `(width & 1) == 0`; `(height & 1) == 0`.
 */
NRK_API void nrkScaleDownBy2Gaussian5x5u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint8_t* NRK_RESTRICT dst);
/**
 * @brief Halves an 8-bit image: the 5x5 Gaussian blur, then every second pixel of every second row;
 *   dst is (srcWidth+1)/2 x (srcHeight+1)/2 (odd sizes are taken).
 *
 * Destination (x, y) is centred on source (2x, 2y): (S + 128) >> 8 over the kernel (1 4 6 4 1)^T
 * (1 4 6 4 1); near the edges the taps outside are dropped and S is divided by the remaining
 * weight, rounded half up.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `(srcWidth + 1) / 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcWidth >= 3`; `srcHeight >= 2`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= (srcWidth + 1) / 2`.
 */
NRK_API void nrkScaleDownBy2Gaussian5x5u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Halves an 8-bit image with a border rule: the 5x5 Gaussian blur, then every second pixel
 *   of every second row; dst is (srcWidth+1)/2 x (srcHeight+1)/2.
 *
 * Destination (x, y) is centred on source (2x, 2y): (S + 128) >> 8 over the full kernel (1 4 6 4
 * 1)^T (1 4 6 4 1), pixels outside the image given by borderType as nrkBorderType defines
 * NORLAK_BORDER_CONSTANT (borderValue), REPLICATE, REFLECT and REFLECT_V2 (no renormalising).
 * NORLAK_BORDER_UNDEFINED computes only the pixels whose window lies inside the image and leaves
 * the others (the first and last row and column) unwritten.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `(srcWidth + 1) / 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for NORLAK_BORDER_ZERO_PADDING or
 *   another value above NORLAK_BORDER_REFLECT_V2; NORLAK_EBADPARAM, nothing written, unless:
 *   non-null `src`, `dst`; `srcStride == 0 || srcStride >= srcWidth`; `srcWidth > 4`;
 *   `srcHeight > 4`; `dstStride == 0 || dstStride >= (srcWidth + 1) / 2`.
 */
NRK_API nrkStatus nrkScaleDownBy2Gaussian5x5u8_v3(const uint8_t* NRK_RESTRICT src, unsigned int srcWidth, unsigned int srcHeight, unsigned int srcStride, uint8_t* NRK_RESTRICT dst, unsigned int dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Halves an 8-bit image: the 3x3 Gaussian blur, then every second pixel of every second row;
 *   dst is (srcWidth+1)/2 x (srcHeight+1)/2.
 *
 * Destination (x, y) is centred on source (2x, 2y): (S + 8) >> 4 over the kernel (1 2 1)^T (1 2 1);
 * near the edges the taps outside are dropped and S is divided by the remaining weight (12 or 9),
 * rounded half up in single precision.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `(srcHeight + 1) / 2` rows x `(srcWidth + 1) / 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `(srcWidth + 1) / 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `srcWidth > 2`; `srcHeight > 2`;
 *   `dstStride == 0 || dstStride >= (srcWidth + 1) / 2`.
 */
NRK_API nrkStatus nrkScaleDownBy2Gaussian3x3u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Polyphase up-scaling of an 8-bit plane to dstWidth x dstHeight, which must be at least the
 *   source size in both directions: a 4-tap cubic (a = -0.5) at positions rounded to 1/32 pixel,
 *   edge pixels repeated, down the columns then across the rows, each pass rounded and clamped to a
 *   byte.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * Zero strides stand for packed rows. A source of 16384 pixels or more in either direction writes
 * nothing (a "... Assertion failed" record under "norlak_lib_log"), nor does a call whose scratch
 * memory cannot be had.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`;
 * `dstWidth >= srcWidth`; `dstHeight >= srcHeight`.
 */
NRK_API void nrkScaleUpPolyu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief Polyphase up-scaling of an interleaved 2-channel plane (srcWidth pairs a row, such as
 *   CbCr) to dstWidth x dstHeight pairs, at least the source size in both directions; each channel
 *   as nrkScaleUpPolyu8 filters it, the vertical phase sited for chroma (about half a line above
 *   the planar one).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * 2` bytes, stride `dstStride`
 *
 * Zero strides stand for packed rows. A source of 16384 pixels or more in either direction writes
 * nothing (a "... Assertion failed" record under "norlak_lib_log"), nor does a call whose scratch
 * memory cannot be had.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dstStride == 0 || dstStride >= dstWidth * 2`;
 * `dstWidth >= srcWidth`; `dstHeight >= srcHeight`.
 */
NRK_API void nrkScaleUpPolyInterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
/**
 * @brief General resize of an 8-bit image to dstWidth x dstHeight: nearest neighbour (source
 *   position ratio/2 + k ratio, ratio = src/dst, truncated), bilinear (truncated; an exact halving
 *   in both directions takes the area path), or area (block means rounded half up where each size
 *   divides the other, coverage weights rounded otherwise).
 *
 * A bilinear sample that reaches a pixel outside the image (enlarging always does at the edges)
 * takes 0 there.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except when `interpolation == 2 && srcWidth > dstWidth !=
 * srcHeight > dstHeight`, in:
 * - `dst`: area with mixed directions: NEON groups the coverage sums differently; elements at most
 *   1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an unknown interpolation;
 *   NORLAK_ENORES, the destination unwritten or partly written, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`, `dstWidth`, `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API nrkStatus nrkScaleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation);
/**
 * @brief General resize of an 8-bit image to dstWidth x dstHeight: nearest neighbour (source
 *   position ratio/2 + k ratio, ratio = src/dst, truncated), bilinear (truncated; an exact halving
 *   in both directions takes the area path), or area (block means rounded half up where each size
 *   divides the other, coverage weights rounded otherwise).
 *
 * borderType matters only where a bilinear sample reaches the one pixel outside the image
 * (enlarging always does at the edges): NORLAK_BORDER_CONSTANT takes borderValue there,
 * NORLAK_BORDER_REPLICATE the nearest edge pixel (as nrkBorderType defines it),
 * NORLAK_BORDER_UNDEFINED 0; other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except when `interpolation == 2 && srcWidth > dstWidth !=
 * srcHeight > dstHeight`, in:
 * - `dst`: area with mixed directions: NEON groups the coverage sums differently; elements at most
 *   1 apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an unknown interpolation;
 *   NORLAK_ENORES, the destination unwritten or partly written, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`, `dstWidth`, `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkScaleu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Allocates the levels of an image pyramid: level i is (baseWidth >> i) x (baseHeight >> i)
 *   pixels of bytesPerPixel bytes, packed, in 16-byte aligned buffers (free them with
 *   nrkPyramidDelete). With allocateBase 0 level 0 stays NULL (the builders then use the caller's
 *   image).
 *
 * On failure every buffer the call took is freed and every pointer left NULL.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pyr` (out): `numLevels` nrkPyramidLevel; entry l receives level l's library buffer and size
 *   (entry 0 NULL when allocateBase is 0)
 *
 * @return 0; -1 when memory cannot be had; -1, nothing computed, unless: non-null `pyr`;
 *   `numLevels > 0`.
 */
NRK_API int32_t nrkPyramidAllocate(nrkPyramidLevel* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase);
/**
 * @brief Allocates the levels of an image pyramid with strides: level i is (baseWidth >> i) x
 *   (baseHeight >> i) pixels; level 0 keeps baseStride (0: packed), further levels are packed. With
 *   allocateBase 0 level 0 stays NULL.
 *
 * On failure every buffer the call took is freed and every pointer left NULL.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pyr` (out): `numLevels` nrkPyramidLevel_v2; entry l receives level l's library buffer, size
 *   and stride (entry 0 NULL when allocateBase is 0)
 *
 * @return 0; -1 when memory cannot be had; -1, nothing computed, unless: non-null `pyr`;
 *   `numLevels > 0`.
 */
NRK_API int32_t nrkPyramidAllocate_v2(nrkPyramidLevel_v2* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase);
/**
 * @brief Allocates the levels of an image pyramid: sizes halve rounding up for
 *   NORLAK_PYRAMID_SCALE_HALF or follow the ORB chain (ceil of the octave base times 2^(-i/4));
 *   level 0 keeps baseStride (0: packed), further strides are rounded up to a multiple of
 *   alignment, and every buffer is aligned to it (16 at least). With allocateBase 0 level 0 stays
 *   NULL.
 *
 * On failure every buffer the call took is freed and every pointer left NULL.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pyr` (out): `numLevels` nrkPyramidLevel_v2; entry l receives level l's library buffer, size
 *   and stride (entry 0 NULL when allocateBase is 0)
 *
 * A zero stride stands for `baseStride` = `baseWidth * bytesPerPixel` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES when memory cannot be had, NORLAK_EBADPARAM for a null
 *   level array; NORLAK_EBADPARAM, nothing written, unless: non-zero `baseWidth`, `baseHeight`;
 *   `baseStride == 0 || baseStride >= baseWidth * bytesPerPixel`; `numLevels > 0`;
 *   `alignment % 8 == 0`.
 */
NRK_API nrkStatus nrkPyramidAllocate_v3(nrkPyramidLevel_v2* NRK_RESTRICT pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t bytesPerPixel, uint32_t alignment, uint32_t numLevels, nrkPyramidScale scale, int32_t allocateBase);
/**
 * @brief Frees pyramid levels startLevel .. numLevels-1 and sets their pointers to NULL; a level 0
 *   that is the caller's image needs startLevel 1.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pyr` (out): `numLevels` nrkPyramidLevel; entries from startLevel on hold library buffers of an
 *   allocator, or NULL; each is set to NULL
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `pyr`; `startLevel <= INT32_MAX`; `startLevel <= numLevels`.
 */
NRK_API void nrkPyramidDelete(nrkPyramidLevel* pyr, uint32_t numLevels, uint32_t startLevel);
/**
 * @brief Frees pyramid levels startLevel .. numLevels-1 and sets their pointers to NULL; a level 0
 *   that is the caller's image needs startLevel 1.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `pyr` (out): `numLevels` nrkPyramidLevel_v2; entries from startLevel on hold library buffers of
 *   an allocator, or NULL; each is set to NULL
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `pyr`; `startLevel <= INT32_MAX`; `startLevel <= numLevels`.
 */
NRK_API void nrkPyramidDelete_v2(nrkPyramidLevel_v2* pyr, uint32_t numLevels, uint32_t startLevel);
/**
 * @brief Builds a float Gaussian pyramid: level 0 is the base (aliased), each further level the one
 *   before blurred with the 5x5 Gaussian and halved (sizes halve down, packed rows). The levels
 *   must be allocated (nrkPyramidAllocate).
 *
 * The call sets every level's width and height (and level 0's pointer). Full windows are S / 256 in
 * single precision; near the edges the taps outside are dropped and S divided by the remaining
 * weight.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `base` (in): `baseHeight` rows x `baseWidth * 4` bytes, packed
 * - `pyramid` (out): `numLevels` nrkPyramidLevel; entry 0 is set to the base; entry l >= 1 points
 *   to a packed level of (baseWidth >> l) x (baseHeight >> l) pixels
 *
 * @return 0; -1 for a null level pointer (the levels before it built, its sizes written); -1,
 *   nothing computed, unless: non-null `base`, `pyramid`; non-zero `baseWidth`, `baseHeight`;
 *   `numLevels > 0`; `baseWidth % (1 << ((numLevels - 1) % 32)) == 0`;
 *   `baseHeight % (1 << ((numLevels - 1) % 32)) == 0`.
 */
NRK_API int32_t nrkPyramidCreatef32(const float32_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels, nrkPyramidLevel* pyramid);
/**
 * @brief Builds a float Gaussian pyramid with strides: level 0 is the base (aliased), each further
 *   level the one before blurred with the 5x5 Gaussian and halved (sizes halve down). The levels
 *   must be allocated (nrkPyramidAllocate_v2).
 *
 * The call sets every level's width, height and stride (level 0 the base's, the others packed) and
 * level 0's pointer. Full windows are S / 256 in single precision; near the edges the taps outside
 * are dropped and S divided by the remaining weight.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `base` (in): `baseHeight` rows x `baseWidth * 4` bytes, stride `baseStride`
 * - `pyramid` (out): `numLevels` nrkPyramidLevel_v2; entry 0 is set to the base; entry l >= 1
 *   points to a packed level of (baseWidth >> l) x (baseHeight >> l) pixels
 *
 * A zero stride stands for `baseStride` = `baseWidth * 4` bytes.
 * @return 0; -1 for a null level pointer (the levels before it built, its sizes written); -1,
 *   nothing computed, unless: non-null `base`, `pyramid`; non-zero `baseWidth`, `baseHeight`;
 *   `numLevels > 0`; `baseStride == 0 || baseStride >= baseWidth * 4`;
 *   `baseWidth % (1 << ((numLevels - 1) % 32)) == 0`;
 *   `baseHeight % (1 << ((numLevels - 1) % 32)) == 0`; `baseStride % 4 == 0`.
 */
NRK_API int32_t nrkPyramidCreatef32_v2(const float32_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid);
/**
 * @brief Builds an 8-bit Gaussian pyramid: level 0 is the base (aliased), each further level the
 *   one before halved as nrkScaleDownBy2Gaussian5x5u8 halves it (sizes halve down, packed rows).
 *   The levels must be allocated (nrkPyramidAllocate).
 *
 * The call sets every level's width and height (and level 0's pointer).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `base` (in): `baseHeight` rows x `baseWidth` bytes, packed
 * - `pyramid` (out): `numLevels` nrkPyramidLevel; entry 0 is set to the base; entry l >= 1 points
 *   to a packed level of (baseWidth >> l) x (baseHeight >> l) pixels
 *
 * @return 0; -1 for a null level pointer (the levels before it built, its sizes written); -1,
 *   nothing computed, unless: non-null `base`, `pyramid`; non-zero `baseWidth`, `baseHeight`;
 *   `numLevels > 0`; `baseWidth % (1 << ((numLevels - 1) % 32)) == 0`;
 *   `baseHeight % (1 << ((numLevels - 1) % 32)) == 0`.
 */
NRK_API int32_t nrkPyramidCreateu8(const uint8_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels, nrkPyramidLevel* pyramid);
/**
 * @brief Builds an 8-bit Gaussian pyramid with strides: level 0 is the base (aliased), each further
 *   level the one before halved as nrkScaleDownBy2Gaussian5x5u8_v2 halves it (sizes halve down).
 *   The levels must be allocated (nrkPyramidAllocate_v2).
 *
 * The call sets every level's width, height and stride (level 0 the base's, the others packed) and
 * level 0's pointer.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `base` (in): `baseHeight` rows x `baseWidth` bytes, stride `baseStride`
 * - `pyramid` (out): `numLevels` nrkPyramidLevel_v2; entry 0 is set to the base; entry l >= 1
 *   points to a packed level of (baseWidth >> l) x (baseHeight >> l) pixels
 *
 * A zero stride stands for `baseStride` = `baseWidth` bytes.
 * @return 0; -1 for a null level pointer or a level it cannot write (a source level narrower than 3
 *   pixels or of a single row), the levels before it built and its sizes written; -1, nothing
 *   computed, unless: non-null `base`, `pyramid`; non-zero `baseWidth`, `baseHeight`;
 *   `numLevels > 0`; `baseStride == 0 || baseStride >= baseWidth`;
 *   `baseWidth % (1 << ((numLevels - 1) % 32)) == 0`;
 *   `baseHeight % (1 << ((numLevels - 1) % 32)) == 0`.
 */
NRK_API int32_t nrkPyramidCreateu8_v2(const uint8_t* NRK_RESTRICT base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid);
/**
 * @brief Builds an 8-bit Gaussian pyramid into caller-allocated levels (nrkPyramidAllocate_v3):
 *   NORLAK_PYRAMID_SCALE_HALF halves each level as nrkScaleDownBy2Gaussian5x5u8_v2 does (sizes
 *   halve up); NORLAK_PYRAMID_SCALE_ORB (and any other value) follows the ORB chain (scale 2^(-1/4)
 *   per level, each octave from the one four levels up): the level before blurred with the 5x5
 *   Gaussian and resampled by nearest neighbour.
 *
 * Level 0 with a NULL pointer is set to the source (aliased: pointer, sizes, stride); otherwise its
 * width, height and stride must equal the source's and the source rows (srcWidth bytes each) are
 * copied into it. The call rewrites the width and height of every level from 1 on (pointers and
 * strides stay the caller's); a failure there leaves the levels before built and the failing
 * level's sizes written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `pyramidGaussian` (out): `numLevels` nrkPyramidLevel_v2; entry 0 is NULL (set to the source) or
 *   points to a level of the source's size and stride; entry l >= 1 points to rows of level l's
 *   size (halving up, or the ORB chain) at its stride
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EFAIL, nothing written, when level 0 is given and its width,
 *   height or stride differs from the source's (a cropped or padded source); NORLAK_ENORES for a
 *   NULL level from 1 on, or (ORB) when scratch memory cannot be had; NORLAK_EBADPARAM for a level
 *   whose stride is below its width or (HALF) a level before the last narrower than 3 pixels or of
 *   a single row; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `pyramidGaussian`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`; `numLevels > 0`.
 */
NRK_API nrkStatus nrkPyramidCreateu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale, nrkPyramidLevel_v2* NRK_RESTRICT pyramidGaussian);
/**
 * @brief Builds an 8-bit Gaussian pyramid into caller-allocated levels (nrkPyramidAllocate_v3):
 *   NORLAK_PYRAMID_SCALE_HALF halves each level as nrkScaleDownBy2Gaussian5x5u8_v3 does with
 *   borderType and borderValue (sizes halve up); NORLAK_PYRAMID_SCALE_ORB (and any other value)
 *   follows the ORB chain as nrkPyramidCreateu8_v3 does, the border arguments unused.
 *
 * Level 0 with a NULL pointer is set to the source (aliased: pointer, sizes, stride); otherwise its
 * width, height and stride must equal the source's and the source rows (srcWidth bytes each) are
 * copied into it. The call rewrites the width and height of every level from 1 on (pointers and
 * strides stay the caller's); a failure there leaves the levels before built and the failing
 * level's sizes written. borderType is one of UNDEFINED to REFLECT_V2 (nrkBorderType); under
 * NORLAK_BORDER_UNDEFINED each level's first and last row and column stay unwritten, and the next
 * level reads them as they are.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `pyramidGaussian` (out): `numLevels` nrkPyramidLevel_v2; entry 0 is NULL (set to the source) or
 *   points to a level of the source's size and stride; entry l >= 1 points to rows of level l's
 *   size (halving up, or the ORB chain) at its stride
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EFAIL, nothing written, when level 0 is given and its width,
 *   height or stride differs from the source's (a cropped or padded source); NORLAK_ENORES for a
 *   NULL level from 1 on, or (ORB) when scratch memory cannot be had; NORLAK_EBADPARAM for a level
 *   whose stride is below its width or (HALF) a level before the last smaller than 5 pixels in
 *   either direction; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `pyramidGaussian`;
 *   non-zero `srcWidth`, `srcHeight`; `borderType >= 0 && borderType <= NORLAK_BORDER_REFLECT_V2`;
 *   `numLevels > 0`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API nrkStatus nrkPyramidCreateu8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale, nrkPyramidLevel_v2* NRK_RESTRICT pyramidGaussian, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids
 *   (int16, divided by 8, floor; interior pixels only, as the planar Sobel gradients write them);
 *   level sizes halve down from level 0 and every gradient level is packed.
 *
 * The call sets the width and height of every dx and dy level; numLevels 0 writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `imgPyr` (in): `numLevels` nrkPyramidLevel; entry l points to a packed level of (entry 0's
 *   width >> l) x (its height >> l) pixels
 * - `dxPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed int16_t plane of level
 *   l's size
 * - `dyPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed int16_t plane of level
 *   l's size
 *
 * @return 0; -1 for a null level pointer (image, dx or dy; the levels before it built) or a row too
 *   long for a 32-bit stride; -1, nothing computed, unless: non-null `imgPyr`, `dxPyr`, `dyPyr`.
 */
NRK_API int32_t nrkPyramidSobelGradientCreatei16(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
/**
 * @brief Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids
 *   (int8, divided by 8, floor; interior pixels only, as the planar Sobel gradients write them);
 *   level sizes halve down from level 0 and every gradient level is packed.
 *
 * The call sets the width and height of every dx and dy level; numLevels 0 writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `imgPyr` (in): `numLevels` nrkPyramidLevel; entry l points to a packed level of (entry 0's
 *   width >> l) x (its height >> l) pixels
 * - `dxPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed int8_t plane of level
 *   l's size
 * - `dyPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed int8_t plane of level
 *   l's size
 *
 * @return 0; -1 for a null level pointer (image, dx or dy; the levels before it built) or a row too
 *   long for a 32-bit stride; -1, nothing computed, unless: non-null `imgPyr`, `dxPyr`, `dyPyr`.
 */
NRK_API int32_t nrkPyramidSobelGradientCreatei8(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
/**
 * @brief Sobel gradients of every level of an 8-bit image pyramid into the dx and dy pyramids
 *   (float, times 0.125; interior pixels only, as the planar Sobel gradients write them); level
 *   sizes halve down from level 0 and every gradient level is packed.
 *
 * The call sets the width and height of every dx and dy level; numLevels 0 writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `imgPyr` (in): `numLevels` nrkPyramidLevel; entry l points to a packed level of (entry 0's
 *   width >> l) x (its height >> l) pixels
 * - `dxPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed float plane of level l's
 *   size
 * - `dyPyr` (out): `numLevels` nrkPyramidLevel; entry l points to a packed float plane of level l's
 *   size
 *
 * @return 0; -1 for a null level pointer (image, dx or dy; the levels before it built) or a row too
 *   long for a 32-bit stride; -1, nothing computed, unless: non-null `imgPyr`, `dxPyr`, `dyPyr`.
 */
NRK_API int32_t nrkPyramidSobelGradientCreatef32(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels);
/**
 * @brief Extracts an 8x8 patch around nPos (x, y) through the affine matrix nAffine (a, b, c, d),
 *   both in Q16 (pixels x 65536): patch pixel (u, v) samples (x, y) + (u - 4)(a, c) + (v - 4)(b,
 *   d), bilinear with 8-bit fractions; the patch is packed (8 rows of 8 bytes).
 *
 * The image rows are width bytes apart.
 *
 * nPos and nAffine are Q16 fixed point (pixels x 65536), not pixels: the patch around pixel (8, 6)
 * under the identity takes nPos = {8 << 16, 6 << 16} and nAffine = {65536, 0, 0, 65536}, while nPos
 * = {8, 6} stands for (8/65536, 6/65536), puts the patch's corners 4 pixels left of and above the
 * image and returns 1. The sample points are exact: X = x + (u - 4) a + (v - 4) b and Y = y + (u -
 * 4) c + (v - 4) d in 32-bit integers; the pixel is (X >> 16, Y >> 16) and the fractions are the
 * upper 8 of the 16 fraction bits, fx = (X >> 8) & 255 and fy = (Y >> 8) & 255 (the lower 8 bits
 * are dropped). top = p00 + ((fx (p01 - p00)) >> 8), bottom likewise from the row below, and the
 * value top + ((fy (bottom - top)) >> 8), every shift arithmetic (rounding toward minus infinity).
 * The four corners (u and v 0 or 7) must lie in 0 .. (width - 1) << 16 across and 0 .. (height - 1)
 * << 16 down, tested in 64 bits. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, packed
 * - `nPos` (in): 2 int32_t
 * - `nAffine` (in): 4 int32_t
 * - `nPatch` (out): 64 uint8_t
 *
 * @return 0; 1, nothing written, when a corner of the patch falls outside the image; -1, nothing
 *   computed, unless: non-null `src`, `nPos`, `nAffine`, `nPatch`; non-zero `width`, `height`.
 */
NRK_API int32_t nrkTransformAffine8x8u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, const int32_t* NRK_RESTRICT nPos, const int32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch);
/**
 * @brief Extracts an 8x8 patch around nPos (x, y) through the affine matrix nAffine (a, b, c, d),
 *   both in Q16 (pixels x 65536): patch pixel (u, v) samples (x, y) + (u - 4)(a, c) + (v - 4)(b,
 *   d), bilinear with 8-bit fractions.
 *
 * nPos and nAffine are Q16 fixed point (pixels x 65536), not pixels: the patch around pixel (8, 6)
 * under the identity takes nPos = {8 << 16, 6 << 16} and nAffine = {65536, 0, 0, 65536}, while nPos
 * = {8, 6} stands for (8/65536, 6/65536), puts the patch's corners 4 pixels left of and above the
 * image and returns 1. The sample points are exact: X = x + (u - 4) a + (v - 4) b and Y = y + (u -
 * 4) c + (v - 4) d in 32-bit integers; the pixel is (X >> 16, Y >> 16) and the fractions are the
 * upper 8 of the 16 fraction bits, fx = (X >> 8) & 255 and fy = (Y >> 8) & 255 (the lower 8 bits
 * are dropped). top = p00 + ((fx (p01 - p00)) >> 8), bottom likewise from the row below, and the
 * value top + ((fy (bottom - top)) >> 8), every shift arithmetic (rounding toward minus infinity).
 * The four corners (u and v 0 or 7) must lie in 0 .. (srcWidth - 1) << 16 across and 0 ..
 * (srcHeight - 1) << 16 down, tested in 64 bits. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `nPos` (in): 2 int32_t
 * - `nAffine` (in): 4 int32_t
 * - `patch` (out): 8 rows x 8 bytes, stride `patchStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `patchStride` = `8` bytes.
 * @return 0; 1, nothing written, when a corner of the patch falls outside the image; -1, nothing
 *   computed, unless: non-null `src`, `nPos`, `nAffine`, `patch`; non-zero `srcWidth`, `srcHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `patchStride == 0 || patchStride >= 8`.
 */
NRK_API int32_t nrkTransformAffine8x8u8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const int32_t* NRK_RESTRICT nPos, const int32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT patch, uint32_t patchStride);
/**
 * @brief Extracts a patchWidth x patchHeight patch centred at nPos through the float 2x2 affine
 *   matrix nAffine, bilinear (truncated); the patch is packed and the image rows are imageWidth
 *   bytes apart.
 *
 * Patch pixel (u, v) samples nPos + (u - pw/2)(a0, a2) + (v - ph/2)(a1, a3), nAffine = (a0, a1, a2,
 * a3), pw x ph the patch size, in single precision and accumulated as the patch is walked: row v
 * starts at (nPos0 - (a0 pw/2 + a1 ph/2), nPos1 - (a2 pw/2 + a3 ph/2)) plus (a1, a3) added v times;
 * within a row the first 8 floor(pw/8) pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's start + k (a0, a2) plus 4 (a0, a2) added g times, and the pixels from 8 floor(pw/8) on
 * start at the row's start + 8 floor(pw/8) (a0, a2) and add (a0, a2) per pixel. A point is
 * truncated toward zero to (i, j), fractions x - i and y - j; i and j are clamped into the image
 * and the right (lower) neighbour to the last column (row); then top = (p01 - p00) fx + p00, bottom
 * likewise, and (bottom - top) fy + top truncated, at most 255. The call returns 1 unless each
 * coordinate of the four corner points lies in 0 .. the image width (height), the far edge included
 * (a NaN fails); C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `nImage` (in): `imageHeight` rows x `imageWidth` bytes, packed
 * - `nPos` (in): 2 float32_t
 * - `nAffine` (in): 4 float32_t
 * - `nPatch` (out): `patchHeight` rows x `patchWidth` bytes, packed
 *
 * @return 0; 1, nothing written, when a corner of the patch falls outside the image; -1, nothing
 *   computed, unless: non-null `nImage`, `nPos`, `nAffine`, `nPatch`; non-zero `imageWidth`,
 *   `imageHeight`, `patchWidth`, `patchHeight`.
 */
NRK_API int32_t nrkTransformAffineu8(const uint8_t* NRK_RESTRICT nImage, uint32_t imageWidth, uint32_t imageHeight, const float32_t* NRK_RESTRICT nPos, const float32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch, uint32_t patchWidth, uint32_t patchHeight);
/**
 * @brief Extracts a patchWidth x patchHeight patch centred at nPos through the float 2x2 affine
 *   matrix nAffine, bilinear (truncated).
 *
 * Patch pixel (u, v) samples nPos + (u - pw/2)(a0, a2) + (v - ph/2)(a1, a3), nAffine = (a0, a1, a2,
 * a3), pw x ph the patch size, in single precision and accumulated as the patch is walked: row v
 * starts at (nPos0 - (a0 pw/2 + a1 ph/2), nPos1 - (a2 pw/2 + a3 ph/2)) plus (a1, a3) added v times;
 * within a row the first 8 floor(pw/8) pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's start + k (a0, a2) plus 4 (a0, a2) added g times, and the pixels from 8 floor(pw/8) on
 * start at the row's start + 8 floor(pw/8) (a0, a2) and add (a0, a2) per pixel. A point is
 * truncated toward zero to (i, j), fractions x - i and y - j; i and j are clamped into the image
 * and the right (lower) neighbour to the last column (row); then top = (p01 - p00) fx + p00, bottom
 * likewise, and (bottom - top) fy + top truncated, at most 255. The call returns 1 unless each
 * coordinate of the four corner points lies in 0 .. the image width (height), the far edge included
 * (a NaN fails); C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `nImage` (in): `imageHeight` rows x `imageWidth` bytes, stride `imageStride`
 * - `nPos` (in): 2 float32_t
 * - `nAffine` (in): 4 float32_t
 * - `nPatch` (out): `patchHeight` rows x `patchWidth` bytes, stride `patchStride`
 *
 * A zero stride stands for `imageStride` = `imageWidth`, `patchStride` = `patchWidth` bytes.
 * @return 0; 1, nothing written, when a corner of the patch falls outside the image; -1, nothing
 *   computed, unless: non-null `nImage`, `nPos`, `nAffine`, `nPatch`; non-zero `imageWidth`,
 *   `imageHeight`, `patchWidth`, `patchHeight`; `imageStride == 0 || imageStride >= imageWidth`;
 *   `patchStride == 0 || patchStride >= patchWidth`.
 */
NRK_API int32_t nrkTransformAffineu8_v2(const uint8_t* NRK_RESTRICT nImage, uint32_t imageWidth, uint32_t imageHeight, uint32_t imageStride, const float32_t* NRK_RESTRICT nPos, const float32_t* NRK_RESTRICT nAffine, uint8_t* NRK_RESTRICT nPatch, uint32_t patchWidth, uint32_t patchHeight, uint32_t patchStride);
/**
 * @brief Affine warp of an 8-bit image into dstWidth x dstHeight: destination (x, y) samples the
 *   source at (a0 x + a1 y + a2, a3 x + a4 y + a5) (affineMatrix, 2x3 row-major), in Q16 fixed
 *   point. Each row is filled with the background, then only its span of columns that map inside
 *   the source is sampled.
 *
 * dstBorder, when not NULL, receives per row the first column of the span and the column after its
 * last (2 values a row). Bilinear (rounded); background 0.
 *
 * Sample points: each matrix entry becomes A = trunc(a x 65536) once, in single precision
 * (saturated to 32 bits, NaN 0), and destination (x, y) samples the Q16 position (A2 + x A0 + y A1,
 * A5 + x A3 + y A4), formed exactly in 32-bit integers (that wrap) by adding (A1, A4) per row and
 * (A0, A3) per pixel. Bilinear takes P >> 16 and the 16 fraction bits f: c00 + ((f (c01 - c00) +
 * 2^15) >> 16) along a row whose points keep one source row, else top = 128 c00 + ((fx (c01 - c00)
 * + 256) >> 9), bottom likewise and (top + (((bottom - top) fy + 2^15) >> 16) + 64) >> 7 (the first
 * pixel of a span takes the one-axis form, across or down, when one of its fractions is 0). A point
 * is inside when 0 <= P <= (size - 1) << 16. The span begins at the first inside column from the
 * left and ends after the last inside column found stepping back from the row's start + trunc(a0 x
 * 65536 x (dstWidth - 1)) (single precision), which can lie a few Q16 units from the exact
 * position, so the right end can be a column off the exact test: positions in the span are clamped
 * into the source before they are read. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `affineMatrix` (in): 6 float32_t
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `dstBorder` (out): `dstHeight * 2` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `affineMatrix`, `dst`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API void nrkTransformAffineClippedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder);
/**
 * @brief Affine warp of an 8-bit image into dstWidth x dstHeight: destination (x, y) samples the
 *   source at (a0 x + a1 y + a2, a3 x + a4 y + a5) (affineMatrix, 2x3 row-major), in Q16 fixed
 *   point. Each row is filled with the background, then only its span of columns that map inside
 *   the source is sampled.
 *
 * dstBorder, when not NULL, receives per row the first column of the span and the column after its
 * last (2 values a row). Nearest neighbour (position rounded half up) for
 * NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (rounded) for _BILINEAR and _AREA;
 * background 0.
 *
 * Sample points: each matrix entry becomes A = trunc(a x 65536) once, in single precision
 * (saturated to 32 bits, NaN 0), and destination (x, y) samples the Q16 position (A2 + x A0 + y A1,
 * A5 + x A3 + y A4), formed exactly in 32-bit integers (that wrap) by adding (A1, A4) per row and
 * (A0, A3) per pixel. Nearest neighbour takes pixel (P + 2^15) >> 16 (rounded half up); bilinear
 * takes P >> 16 and the 16 fraction bits f: c00 + ((f (c01 - c00) + 2^15) >> 16) along a row whose
 * points keep one source row, else top = 128 c00 + ((fx (c01 - c00) + 256) >> 9), bottom likewise
 * and (top + (((bottom - top) fy + 2^15) >> 16) + 64) >> 7 (the first pixel of a span takes the
 * one-axis form, across or down, when one of its fractions is 0). A point is inside when, for
 * nearest neighbour, its rounded pixel lies in the image and, for bilinear, 0 <= P <= (size - 1) <<
 * 16. The span begins at the first inside column from the left and ends after the last inside
 * column found stepping back from the row's start + trunc(a0 x 65536 x (dstWidth - 1)) (single
 * precision), which can lie a few Q16 units from the exact position, so the right end can be a
 * column off the exact test: positions in the span are clamped into the source before they are
 * read. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `affineMatrix` (in): 6 float32_t
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `dstBorder` (out): `dstHeight * 2` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for another interpolation;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `affineMatrix`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API nrkStatus nrkTransformAffineClippedu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder, nrkInterpolationType interpolation);
/**
 * @brief Affine warp of an 8-bit image into dstWidth x dstHeight: destination (x, y) samples the
 *   source at (a0 x + a1 y + a2, a3 x + a4 y + a5) (affineMatrix, 2x3 row-major), in Q16 fixed
 *   point. Each row is filled with the background, then only its span of columns that map inside
 *   the source is sampled.
 *
 * dstBorder, when not NULL, receives per row the first column of the span and the column after its
 * last (2 values a row). Nearest neighbour (position rounded half up) for
 * NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (rounded) for _BILINEAR and _AREA.
 * borderType sets only the background: borderValue under NORLAK_BORDER_CONSTANT, 0 under UNDEFINED
 * and REPLICATE (nothing is replicated); other types are refused.
 *
 * Sample points: each matrix entry becomes A = trunc(a x 65536) once, in single precision
 * (saturated to 32 bits, NaN 0), and destination (x, y) samples the Q16 position (A2 + x A0 + y A1,
 * A5 + x A3 + y A4), formed exactly in 32-bit integers (that wrap) by adding (A1, A4) per row and
 * (A0, A3) per pixel. Nearest neighbour takes pixel (P + 2^15) >> 16 (rounded half up); bilinear
 * takes P >> 16 and the 16 fraction bits f: c00 + ((f (c01 - c00) + 2^15) >> 16) along a row whose
 * points keep one source row, else top = 128 c00 + ((fx (c01 - c00) + 256) >> 9), bottom likewise
 * and (top + (((bottom - top) fy + 2^15) >> 16) + 64) >> 7 (the first pixel of a span takes the
 * one-axis form, across or down, when one of its fractions is 0). A point is inside when, for
 * nearest neighbour, its rounded pixel lies in the image and, for bilinear, 0 <= P <= (size - 1) <<
 * 16. The span begins at the first inside column from the left and ends after the last inside
 * column found stepping back from the row's start + trunc(a0 x 65536 x (dstWidth - 1)) (single
 * precision), which can lie a few Q16 units from the exact position, so the right end can be a
 * column off the exact test: positions in the span are clamped into the source before they are
 * read. C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `affineMatrix` (in): 6 float32_t
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `dstBorder` (out): `dstHeight * 2` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for another interpolation;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `affineMatrix`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkTransformAffineClippedu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Bicubic affine warp of an RGB888 image (a = -0.75, positions at 1/32 pixel, edge taps
 *   replicated) over the spans of each row that map inside the source, as the clipped bilinear warp
 *   finds them; 0 elsewhere.
 *
 * dstBorder, when not NULL, receives per row the first column of the span and the column after its
 * last.
 *
 * Sample points are the Q16 positions of the clipped bilinear warp (each matrix entry trunc(a x
 * 65536) in single precision, destination (x, y) at (A2 + x A0 + y A1, A5 + x A3 + y A4) exactly in
 * wrapping 32-bit integers), clamped into the source and rounded to the nearest 1/32 pixel ((P +
 * 2^10) >> 11); the separable Q11 weights of each 1/32 sum to 2048 exactly, and the result is
 * rounded ((sum + 2^21) >> 22) and limited to 0..255. Only the portable member computes it.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `affineMatrix` (in): 6 float32_t
 * - `dst` (out): `dstHeight` rows x `dstWidth * 3` bytes, stride `dstStride`
 * - `dstBorder` (out): `dstHeight * 2` uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `dstWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `affineMatrix`, `dst`, `dstBorder`; non-zero `srcWidth`, `srcHeight`, `dstWidth`,
 * `dstHeight`; `srcStride == 0 || srcStride >= srcWidth * 3`;
 * `dstStride == 0 || dstStride >= dstWidth * 3`.
 */
NRK_API void nrk3ChannelTransformAffineClippedBCu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT affineMatrix, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, uint32_t* NRK_RESTRICT dstBorder);
/**
 * @brief Perspective warp of an 8-bit image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = proj x (x, y, 1) with the 3x3 matrix proj row-major, in single precision. Packed
 *   rows; bilinear (truncated); a point whose 2x2 neighbourhood leaves the source gives 0.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being proj): per row they start at (m2, m5, m8) and grow by (m1, m4,
 * m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the pixels after the
 * last whole group of four start from the value the first of a further group would have and add m0
 * (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision 1/W: the
 * reciprocal estimate refined by two Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in
 * the groups of four, and 1/W by division in the rest of the row. Bilinear takes the floor of each
 * coordinate and the fractions fx, fy in single precision: top = (p01 - p00) fx + p00, bottom
 * likewise from the row below, and (bottom - top) fy + top truncated. So the point can differ by
 * some units in the last place from X/W, Y/W evaluated afresh, more toward the bottom right as the
 * sums grow, and a pixel from the value there by a level or more where that crosses one: on a
 * 720x477 photograph under two homographies that move its corners by up to 90 pixels, 4.7 % and
 * 9.8 % of the pixels came out 1 off and up to 132 came out 2 off, nearly all from the accumulation
 * (the reciprocal estimate alone: 0.02 %). C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcheight` rows x `srcwidth` bytes, packed
 * - `dst` (out): `dstheight` rows x `dstwidth` bytes, packed
 * - `proj` (in): 9 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `proj`; non-zero `srcwidth`, `srcheight`, `dstwidth`, `dstheight`.
 */
NRK_API void nrkWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcwidth, uint32_t srcheight, uint8_t* NRK_RESTRICT dst, uint32_t dstwidth, uint32_t dstheight, float32_t* NRK_RESTRICT proj);
/**
 * @brief Perspective warp of an 8-bit image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = proj x (x, y, 1) with the 3x3 matrix proj row-major, in single precision. Bilinear
 *   (truncated); a point whose 2x2 neighbourhood leaves the source gives 0.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being proj): per row they start at (m2, m5, m8) and grow by (m1, m4,
 * m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the pixels after the
 * last whole group of four start from the value the first of a further group would have and add m0
 * (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision 1/W: the
 * reciprocal estimate refined by two Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in
 * the groups of four, and 1/W by division in the rest of the row. Bilinear takes the floor of each
 * coordinate and the fractions fx, fy in single precision: top = (p01 - p00) fx + p00, bottom
 * likewise from the row below, and (bottom - top) fy + top truncated. So the point can differ by
 * some units in the last place from X/W, Y/W evaluated afresh, more toward the bottom right as the
 * sums grow, and a pixel from the value there by a level or more where that crosses one: on a
 * 720x477 photograph under two homographies that move its corners by up to 90 pixels, 4.7 % and
 * 9.8 % of the pixels came out 1 off and up to 132 came out 2 off, nearly all from the accumulation
 * (the reciprocal estimate alone: 0.02 %). C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `proj` (in): 9 float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `proj`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API void nrkWarpPerspectiveu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float32_t* NRK_RESTRICT proj);
/**
 * @brief Perspective warp of an RGB888 image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = proj x (x, y, 1) with the 3x3 matrix proj row-major, in single precision. Packed
 *   rows; bilinear per channel (truncated); a point whose 2x2 neighbourhood leaves the source gives
 *   0.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being proj): per row they start at (m2, m5, m8) and grow by (m1, m4,
 * m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the pixels after the
 * last whole group of four start from the value the first of a further group would have and add m0
 * (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision 1/W: the
 * reciprocal estimate refined by two Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in
 * the groups of four, and 1/W by division in the rest of the row. Each channel is blended at the
 * pixel's point. Bilinear takes the floor of each coordinate and the fractions fx, fy in single
 * precision: top = (p01 - p00) fx + p00, bottom likewise from the row below, and (bottom - top) fy
 * + top truncated. So the point can differ by some units in the last place from X/W, Y/W evaluated
 * afresh, more toward the bottom right as the sums grow, and a pixel from the value there by a
 * level or more where that crosses one: on a 720x477 photograph under two homographies that move
 * its corners by up to 90 pixels, 5.0 % and 10.4 % of the bytes came out 1 off, up to 668 came out
 * 2 off and 3 came out 3 off, nearly all from the accumulation (the reciprocal estimate alone:
 * 0.02 %). C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcheight` rows x `srcwidth * 3` bytes, packed
 * - `dst` (out): `dstheight` rows x `dstwidth * 3` bytes, packed
 * - `proj` (in): 9 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `proj`; non-zero `srcwidth`, `srcheight`, `dstwidth`, `dstheight`.
 */
NRK_API void nrk3ChannelWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcwidth, uint32_t srcheight, uint8_t* NRK_RESTRICT dst, uint32_t dstwidth, uint32_t dstheight, float32_t* NRK_RESTRICT proj);
/**
 * @brief Perspective warp of an RGB888 image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = proj x (x, y, 1) with the 3x3 matrix proj row-major, in single precision. Bilinear
 *   per channel (truncated); a point whose 2x2 neighbourhood leaves the source gives 0. Strides are
 *   in bytes of 3-byte pixels.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being proj): per row they start at (m2, m5, m8) and grow by (m1, m4,
 * m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k = 0..3) taking the
 * row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the pixels after the
 * last whole group of four start from the value the first of a further group would have and add m0
 * (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision 1/W: the
 * reciprocal estimate refined by two Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in
 * the groups of four, and 1/W by division in the rest of the row. Each channel is blended at the
 * pixel's point. Bilinear takes the floor of each coordinate and the fractions fx, fy in single
 * precision: top = (p01 - p00) fx + p00, bottom likewise from the row below, and (bottom - top) fy
 * + top truncated. So the point can differ by some units in the last place from X/W, Y/W evaluated
 * afresh, more toward the bottom right as the sums grow, and a pixel from the value there by a
 * level or more where that crosses one: on a 720x477 photograph under two homographies that move
 * its corners by up to 90 pixels, 5.0 % and 10.4 % of the bytes came out 1 off, up to 668 came out
 * 2 off and 3 came out 3 off, nearly all from the accumulation (the reciprocal estimate alone:
 * 0.02 %). C and NEON give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * 3` bytes, stride `dstStride`
 * - `proj` (in): 9 float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth * 3`, `dstStride` = `dstWidth * 3` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `proj`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 3`; `dstStride == 0 || dstStride >= dstWidth * 3`.
 */
NRK_API void nrk3ChannelWarpPerspectiveu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float32_t* NRK_RESTRICT proj);
/**
 * @brief Perspective warp of an 8-bit image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = projectionMatrix x (x, y, 1) with the 3x3 matrix projectionMatrix row-major, in
 *   single precision. Nearest neighbour for NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear
 *   (truncated) for any other value; a point outside the source (bilinear: whose 2x2 neighbourhood
 *   leaves it) gives 0.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being projectionMatrix): per row they start at (m2, m5, m8) and grow
 * by (m1, m4, m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k =
 * 0..3) taking the row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the
 * pixels after the last whole group of four start from the value the first of a further group would
 * have and add m0 (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision
 * 1/W: by division for nearest neighbour; for bilinear, the reciprocal estimate refined by two
 * Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in the groups of four and 1/W by
 * division in the rest of the row. So the point can differ by some units in the last place from
 * X/W, Y/W evaluated directly: with W = 0.3 the refined estimate lies below 1/0.3, and a bilinear
 * pixel in a group whose X is 0.3 k samples just left of column k, where the rest of the row
 * samples column k. Nearest neighbour truncates v + 0.5 in single precision (for a negative v, v
 * minus 0.5), so 0.49999997 takes pixel 1. This is nrkWarpPerspectiveu8_v4 under
 * NORLAK_BORDER_UNDEFINED.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `projectionMatrix` (in): 9 float
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`,
 *   `projectionMatrix`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`.
 */
NRK_API nrkStatus nrkWarpPerspectiveu8_v3(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation);
/**
 * @brief Perspective warp of an 8-bit image: destination (x, y) samples the source at (X/W, Y/W),
 *   (X, Y, W) = projectionMatrix x (x, y, 1) with the 3x3 matrix projectionMatrix row-major, in
 *   single precision. Nearest neighbour (v + 0.5 truncated, see below) for
 *   NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (truncated) for any other value.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being projectionMatrix): per row they start at (m2, m5, m8) and grow
 * by (m1, m4, m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k =
 * 0..3) taking the row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the
 * pixels after the last whole group of four start from the value the first of a further group would
 * have and add m0 (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision
 * 1/W: by division for nearest neighbour; for bilinear, the reciprocal estimate refined by two
 * Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused) in the groups of four and 1/W by
 * division in the rest of the row. So the point can differ by some units in the last place from
 * X/W, Y/W evaluated directly, and nearest neighbour can then take the other pixel where a
 * coordinate lies at a half: with m0 = 1.3, m2 = 0.5 and W = 1, pixel 10 of a row samples 13.499999
 * (column 13) where 1.3 x 10 + 0.5 = 13.5 would give column 14. Nearest neighbour truncates v + 0.5
 * in single precision (for a negative v, v minus 0.5).
 *
 * borderType: under NORLAK_BORDER_CONSTANT a point outside the source gives borderValue, and a
 * bilinear point up to one pixel outside blends its in-image neighbours with borderValue; under
 * UNDEFINED and REPLICATE (nothing is replicated) a point outside (bilinear: whose 2x2
 * neighbourhood leaves the source) gives 0; other types are refused.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `projectionMatrix` (in): 9 float
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when the padded copy of a bilinear warp
 *   under NORLAK_BORDER_CONSTANT cannot be allocated; NORLAK_EBADPARAM, nothing written, unless:
 *   non-null `src`, `dst`, `projectionMatrix`; non-zero `srcWidth`, `srcHeight`, `dstWidth`,
 *   `dstHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= dstWidth`; `borderType >= 0 && borderType <=
 *   NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkWarpPerspectiveu8_v4(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Perspective warp of an image of cn interleaved 8-bit channels: destination (x, y) samples
 *   the source at (X/W, Y/W), (X, Y, W) = projectionMatrix x (x, y, 1) with the 3x3 matrix
 *   projectionMatrix row-major, in single precision. Nearest neighbour, or bilinear (truncated) for
 *   NORLAK_INTERPOLATION_TYPE_BILINEAR and _AREA.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being projectionMatrix): per row they start at (m2, m5, m8) and grow
 * by (m1, m4, m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k =
 * 0..3) taking the row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the
 * pixels after the last whole group of four start from the value the first of a further group would
 * have and add m0 (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision
 * 1/W: for both interpolations the reciprocal estimate refined by two Newton-Raphson steps (r = r
 * (2 - W r), with 2 - W r fused) in the groups of four, and 1/W by division in the rest of the row
 * (unlike nrkWarpPerspectiveu8_v4, whose nearest neighbour divides everywhere). So the point can
 * differ by some units in the last place from X/W, Y/W evaluated directly, and nearest neighbour
 * can take the other pixel where a coordinate lies at a half: with W = 0.3 the refined estimate
 * lies below 1/0.3, and X = 0.3 x + 0.15 gives 1.49999988 at pixel 1 (column 1) where the division
 * gives 1.5 (column 2). Nearest neighbour truncates v + 0.5 in single precision (for a negative v,
 * v minus 0.5), so 0.49999997 takes pixel 1.
 *
 * borderType: outside the source NORLAK_BORDER_CONSTANT gives borderValue and
 * NORLAK_BORDER_REPLICATE the nearest edge pixel (a bilinear point up to one pixel outside blends
 * its in-image neighbours with them); NORLAK_BORDER_UNDEFINED leaves those pixels unwritten
 * (bilinear: every point whose 2x2 neighbourhood leaves the source); other types are refused. Rows
 * are cn bytes per pixel long.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * cn` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * cn` bytes, stride `dstStride`
 * - `projectionMatrix` (in): 9 float
 *
 * A zero stride stands for `srcStride` = `srcWidth * cn`, `dstStride` = `dstWidth * cn` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EFAIL, nothing written, for another interpolation; NORLAK_ENORES,
 *   nothing written, when the padded copy of a bilinear warp under CONSTANT or REPLICATE cannot be
 *   allocated; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`,
 *   `projectionMatrix`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`; `cn > 0`;
 *   `srcStride == 0 || srcStride >= srcWidth * cn`; `dstStride == 0 || dstStride >= dstWidth * cn`;
 *   `borderType >= 0 && borderType <= NORLAK_BORDER_REPLICATE`.
 */
NRK_API nrkStatus nrkWarpPerspectiveu8_v5(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t cn, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, float* NRK_RESTRICT projectionMatrix, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Perspective warp of two 8-bit planes of the same size with one sample point per pixel,
 *   (X/W, Y/W) with (X, Y, W) = warpmatrix x (x, y, 1) (3x3, row-major), in single precision:
 *   bilinear (truncated), a point whose 2x2 neighbourhood leaves the source giving 0; each plane
 *   has its own strides.
 *
 * X, Y and W are not evaluated afresh for each pixel but accumulated in single precision as the
 * warp walks the image (m0..m8 being warpmatrix): per row they start at (m2, m5, m8) and grow by
 * (m1, m4, m7) after each row; within a row the pixels go four at a time, pixel 4g + k (k = 0..3)
 * taking the row's value + k m0 (k m3, k m6) plus 4 m0 (4 m3, 4 m6) added g times, and the pixels
 * after the last whole group of four start from the value the first of a further group would have
 * and add m0 (m3, m6) per pixel. The sample point is then (r X, r Y), r the single-precision 1/W:
 * the reciprocal estimate refined by two Newton-Raphson steps (r = r (2 - W r), with 2 - W r fused)
 * in the groups of four, and 1/W by division in the rest of the row. Both planes are sampled at the
 * pixel's point. Bilinear takes the floor of each coordinate and the fractions fx, fy in single
 * precision: top = (p01 - p00) fx + p00, bottom likewise from the row below, and (bottom - top) fy
 * + top truncated. So the point can differ by some units in the last place from X/W, Y/W evaluated
 * afresh, more toward the bottom right as the sums grow, and a pixel from the value there by a
 * level or more where that crosses one: on a 720x477 photograph under two homographies that move
 * its corners by up to 90 pixels, 4.7 % and 9.8 % of the pixels came out 1 off and up to 132 came
 * out 2 off, nearly all from the accumulation (the reciprocal estimate alone: 0.02 %). C and NEON
 * give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `src2Stride`
 * - `dst1` (out): `dstHeight` rows x `dstWidth` bytes, stride `dst1Stride`
 * - `dst2` (out): `dstHeight` rows x `dstWidth` bytes, stride `dst2Stride`
 * - `warpmatrix` (in): 9 float32_t
 *
 * A zero stride stands for `src1Stride` = `srcWidth`, `src2Stride` = `srcWidth`, `dst1Stride` =
 * `dstWidth`, `dst2Stride` = `dstWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst1`, `dst2`, `warpmatrix`; non-zero `srcWidth`, `srcHeight`, `dstWidth`, `dstHeight`;
 *   `src1Stride == 0 || src1Stride >= srcWidth`; `src2Stride == 0 || src2Stride >= srcWidth`;
 *   `dst1Stride == 0 || dst1Stride >= dstWidth`; `dst2Stride == 0 || dst2Stride >= dstWidth`.
 */
NRK_API nrkStatus nrk2PlaneWarpPerspectiveu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst1, uint8_t* NRK_RESTRICT dst2, uint32_t dstWidth, uint32_t dstHeight, uint32_t dst1Stride, uint32_t dst2Stride, float32_t* NRK_RESTRICT warpmatrix);
/**
 * @brief Remaps an RGBA8888 image: destination (x, y) takes the source pixel nearest to (mapX,
 *   mapY) at (x, y); points outside the source (or NaN) give 0.
 *
 * mapX and mapY are float planes, mapStride bytes a row. The sample point is the map entry itself;
 * a coordinate v is rounded half up exactly (v + 0.5 as if in double precision, truncated) and is
 * inside when -0.5 < v < size - 0.5. So 0.49999997 picks pixel 0, and -0.5 is outside. C and NEON
 * give the same bits.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * 4` bytes, stride `dstStride`
 * - `mapX` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 * - `mapY` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `dstWidth * 4`, `mapStride`
 * = `dstWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `mapX`, `mapY`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= dstWidth * 4`; `mapStride == 0 || mapStride >= dstWidth * 4`.
 */
NRK_API void nrkRemapRGBA8888NNu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride);
/**
 * @brief Remaps an RGBA8888 image: destination (x, y) takes the bilinear sample of the source at
 *   (mapX, mapY) at (x, y), rounded; neighbours outside the source add nothing (weights not
 *   renormalised).
 *
 * mapX and mapY are float planes, mapStride bytes a row. The sample point is the map entry itself:
 * x0 = floor(mapX), y0 = floor(mapY), and the weights w00 = ((x0 - mapX) + 1)((y0 - mapY) + 1), w01
 * = (mapX - x0)((y0 - mapY) + 1), w10 = ((x0 - mapX) + 1)(mapY - y0), w11 = (mapX - x0)(mapY - y0),
 * all in single precision. The portable member adds weight x byte of each neighbour inside the
 * image, in the order (x0, y0), (x0 + 1, y0), (x0, y0 + 1), (x0 + 1, y0 + 1), in single precision
 * and rounds the sum half away from zero exactly, limited to 0..255; the NEON member does the same
 * for a point with a neighbour outside the image, and for the others sums p00 w00 + p01 w01 + p10
 * w10 + p11 w11 in that order and truncates the sum + 0.5 in single precision.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth * 4` bytes, stride `dstStride`
 * - `mapX` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 * - `mapY` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: C rounds the bilinear blend in double precision, NEON in single; elements at most 1
 *   apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `dstWidth * 4`, `mapStride`
 * = `dstWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`, `mapX`, `mapY`; `srcStride == 0 || srcStride >= srcWidth * 4`;
 * `dstStride == 0 || dstStride >= dstWidth * 4`; `mapStride == 0 || mapStride >= dstWidth * 4`.
 */
NRK_API void nrkRemapRGBA8888BLu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride);
/**
 * @brief Remaps an 8-bit image: destination (x, y) samples the source at (mapX, mapY) at (x, y),
 *   nearest neighbour for NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (rounded) for the
 *   other values but _AREA; points outside the source (or NaN) give 0, and a bilinear point up to
 *   one pixel outside blends its in-image neighbours with 0.
 *
 * mapX and mapY are float planes, mapStride bytes a row. The sample point is the map entry itself;
 * a nearest neighbour's coordinate v is rounded half up exactly (v + 0.5 as if in double precision,
 * truncated) and is inside when -0.5 < v < size - 0.5. So 0.49999997 picks pixel 0. Bilinear takes
 * x0 = floor(mapX), y0 = floor(mapY) and the fractions fx = mapX - x0, fy = mapY - y0 in single
 * precision, and reads the four pixels from a copy of the source framed by 0s. The portable member
 * blends top = (p01 - p00) fx + p00, bottom likewise from the row below and (bottom - top) fy + top
 * in single precision and rounds that half away from zero exactly; the NEON member weights the
 * pixels with w00 = ((x0 - mapX) + 1)((y0 - mapY) + 1), w01 = (mapX - x0)((y0 - mapY) + 1), w10 =
 * ((x0 - mapX) + 1)(mapY - y0), w11 = (mapX - x0)(mapY - y0) and truncates p11 w11 + (p10 w10 +
 * (p01 w01 + p00 w00)) + 0.5, in single precision; both are limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `mapX` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 * - `mapY` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 *
 * @par C and NEON
 * C and NEON give the same bits, except when `interpolation != 0 && interpolation != 2`, in:
 * - `dst`: C rounds the bilinear blend in double precision, NEON in single; elements at most 1
 *   apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth`, `mapStride` =
 * `dstWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EUNSUPPORTED, nothing written, for
 *   NORLAK_INTERPOLATION_TYPE_AREA; NORLAK_ENORES, nothing written, when scratch memory cannot be
 *   had; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`, `mapX`, `mapY`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`;
 *   `mapStride == 0 || mapStride >= dstWidth * 4`.
 */
NRK_API nrkStatus nrkRemapu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride, nrkInterpolationType interpolation);
/**
 * @brief Remaps an 8-bit image: destination (x, y) samples the source at (mapX, mapY) at (x, y),
 *   nearest neighbour for NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR, bilinear (rounded) for the
 *   other values but _AREA; points outside the source (or NaN) give the border value, and a
 *   bilinear point up to one pixel outside blends its in-image neighbours with it.
 *
 * The border value is borderValue under NORLAK_BORDER_CONSTANT, 0 under NORLAK_BORDER_UNDEFINED;
 * other types are refused. mapX and mapY are float planes, mapStride bytes a row. The sample point
 * is the map entry itself; a nearest neighbour's coordinate v is rounded half up exactly (v + 0.5
 * as if in double precision, truncated) and is inside when -0.5 < v < size - 0.5. So 0.49999997
 * picks pixel 0. Bilinear takes x0 = floor(mapX), y0 = floor(mapY) and the fractions fx = mapX -
 * x0, fy = mapY - y0 in single precision, and reads the four pixels from a copy of the source
 * framed by the border value. The portable member blends top = (p01 - p00) fx + p00, bottom
 * likewise from the row below and (bottom - top) fy + top in single precision and rounds that half
 * away from zero exactly; the NEON member weights the pixels with w00 = ((x0 - mapX) + 1)((y0 -
 * mapY) + 1), w01 = (mapX - x0)((y0 - mapY) + 1), w10 = ((x0 - mapX) + 1)(mapY - y0), w11 = (mapX -
 * x0)(mapY - y0) and truncates p11 w11 + (p10 w10 + (p01 w01 + p00 w00)) + 0.5, in single
 * precision; both are limited to 0..255.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `dstHeight` rows x `dstWidth` bytes, stride `dstStride`
 * - `mapX` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 * - `mapY` (in): `dstHeight` rows x `dstWidth * 4` bytes, stride `mapStride` rounded down to a
 *   multiple of 4 bytes
 *
 * @par C and NEON
 * C and NEON give the same bits, except when `interpolation != 0 && interpolation != 2`, in:
 * - `dst`: C rounds the bilinear blend in double precision, NEON in single; elements at most 1
 *   apart.
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `dstWidth`, `mapStride` =
 * `dstWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EUNSUPPORTED, nothing written, for
 *   NORLAK_INTERPOLATION_TYPE_AREA; NORLAK_ENORES, nothing written, when scratch memory cannot be
 *   had; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`, `mapX`, `mapY`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= dstWidth`;
 *   `mapStride == 0 || mapStride >= dstWidth * 4`;
 *   `borderType >= 0 && borderType <= NORLAK_BORDER_CONSTANT`.
 */
NRK_API nrkStatus nrkRemapu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* NRK_RESTRICT mapX, const float32_t* NRK_RESTRICT mapY, uint32_t mapStride, nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief Accumulates the Gauss-Newton sums of an SE2 (rotation and translation) image alignment
 *   over the columns of each row that warpedBorder marks inside: the 3x3 J^T J (upper triangle; the
 *   lower is 0) into sumJTJ, J^T e into sumJTE, the sum of |warped - target| into *sumError and the
 *   pixel count into *numPixels, from the warped image, the target image and its gradients
 *   targetDX, targetDY; sums exact in 64 bits, then times 1/65025 (the error times 1/255) as
 *   floats.
 *
 * Rows 1 .. height-2 are summed.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `warpedImage` (in): `height` rows x `width` bytes, stride `stride`
 * - `warpedBorder` (in): `height * 2` uint16_t
 * - `targetImage` (in): `height` rows x `width` bytes, stride `stride`
 * - `targetDX` (in): `height` rows x `width * 2` bytes, stride `(stride ? stride : width) * 2`
 * - `targetDY` (in): `height` rows x `width * 2` bytes, stride `(stride ? stride : width) * 2`
 * - `sumJTJ` (out): 9 float32_t
 * - `sumJTE` (out): 3 float32_t
 * - `sumError` (out): 1 float32_t
 * - `numPixels` (out): 1 uint32_t
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `warpedImage`, `warpedBorder`, `targetImage`, `targetDX`, `targetDY`, `sumJTJ`, `sumJTE`,
 * `sumError`, `numPixels`; `stride == 0 || stride >= width`; `width % 2 == 0`; `height % 2 == 0`.
 */
NRK_API void nrkJacobianSE2f32(const uint8_t* NRK_RESTRICT warpedImage, const uint16_t* NRK_RESTRICT warpedBorder, const uint8_t* NRK_RESTRICT targetImage, const int16_t* NRK_RESTRICT targetDX, const int16_t* NRK_RESTRICT targetDY, uint32_t width, uint32_t height, uint32_t stride, float32_t* NRK_RESTRICT sumJTJ, float32_t* NRK_RESTRICT sumJTE, float32_t* NRK_RESTRICT sumError, uint32_t* NRK_RESTRICT numPixels);
/**
 * @brief Maps every byte of an 8-bit image through a 256-entry table: dst = lut[src].
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `lut` (in): 256 uint8_t
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `lut`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkTableLookupu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* NRK_RESTRICT lut, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Widens an 8-bit image to signed 16 bits: dst = min(src << shift, 32767).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`; `shift <= 8`;
 *   `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API nrkStatus nrkConvertDepthu8s16(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t shift, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Narrows a signed 16-bit image to 8 bits: dst = src >> shift (arithmetic), then saturated
 *   to 0..255 or wrapped to the low 8 bits (policy).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a policy other than WRAP and
 *   SATURATE; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; non-zero
 *   `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`; `shift <= 8`;
 *   `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API nrkStatus nrkConvertDepths16u8(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t shift, nrkConvertPolicy policy, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup features Features, matching and tracking
 *
 * Which version to call: the newest; each `_vN` keeps what the one before does and adds:
 * - nrkCornerFast9Scoreu8_v2, nrkCornerFast9InMaskScoreu8_v2: the 3x3 non-maximum suppression
 *   (nmsEnabled; FAST-10 has it in its only score forms).
 * - nrkNCCPatchOnCircle8x8u8_v2, nrkNCCPatchOnSquare8x8u8_v2: the low-variance filter.
 * - nrkTrackLKOpticalFlowu8 (the same tracker as nrkTrackLKOpticalFlowf32: packed levels, optional
 *   gradient planes, eigenvalue, residual and lighting options): _v2 strided levels and a fixed
 *   0.01-pixel stop, without those options; _v3 an nrkStatus, termination criteria and an initial
 *   estimate.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkDescriptor17x17u8To36s8() | 36-element signed 8-bit descriptor of a packed 17x17 patch from band sums of weighted gradients, and its squared norm into *descriptorNormSq | nrkDescriptor17x17u8To36s8() |
 * | nrkDescriptorSampledMeanAndVar36f32() | Split statistics of float descriptors of 36 elements (row vind[k] at src + 36 vind[k]) over vind[first .. min(last, first + 100)]: means[i] the mean of element i, vars[i] the undivided sum of squared deviations; the rows are copied to temp when it is not NULL | nrkDescriptorSampledMeanAndVar36f32() |
 * | nrkSort8Scoresf32() | Sorts 8 float scores in descending order, stably, from inScores into outScores (-0 below +0, NaNs last in input order) | nrkSort8Scoresf32() |
 * | nrkCopyRotated17x17u8() | Copies the 17x17 patch at the centre of a packed 25x25 region turned by nOri (modulo 36) steps of 10 degrees, nearest neighbour, into the packed patch | nrkCopyRotated17x17u8() |
 * | nrkCornerFast9u8() | FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast9u8() |
 * | nrkCornerFast9InMasku8() | FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast9InMasku8() |
 * | nrkCornerFast10u8() | FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast10u8() |
 * | nrkCornerFast10InMasku8() | FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast10InMasku8() |
 * | nrkCornerFast9Scoreu8() (_v2) | FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast9Scoreu8_v2() |
 * | nrkCornerFast9InMaskScoreu8() (_v2) | FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast9InMaskScoreu8_v2() |
 * | nrkCornerFast10Scoreu8() | FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast10Scoreu8() |
 * | nrkCornerFast10InMaskScoreu8() | FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255) | nrkCornerFast10InMaskScoreu8() |
 * | nrkCornerHarrisu8() | Harris corners of an 8-bit image: positions whose Harris score (from the 5x5-blurred gradient products) is a local maximum above threshold, tested inside border; written to xy as (x, y) pairs, up to maxnumcorners, their number to *numcorners | nrkCornerHarrisu8() |
 * | nrkCornerHarrisInMasku8() | Harris corners of an 8-bit image: positions whose Harris score (from the 5x5-blurred gradient products) is a local maximum above threshold, tested inside border; written to xy as (x, y) pairs, up to maxnumcorners, their number to *numcorners | nrkCornerHarrisInMasku8() |
 * | nrkCornerHarrisAdaptiveu8() | Harris corners of an 8-bit image with an adaptive selection, as float (x, y) pairs in xy, up to nCornersMax, their number to *nCorners | nrkCornerHarrisAdaptiveu8() |
 * | nrkLocalHarrisMaxu8() | Harris scores of the 5x5 positions around (posX, posY) and the first strict maximum among them (row-major): its position to *maxX, *maxY and its score to *maxScore | nrkLocalHarrisMaxu8() |
 * | nrkCornerHarrisScoreu8() | Harris response of an 8-bit image into harrisResp (float, respStride bytes a row), from Sobel derivatives of kernelSize and box means of blockSize with the sensitivity; lists the pixels above threshold (optionally after rescaling to 0..255 and a local-maximum test) in xy as (x, y) pairs, up to nCornersMax, their number to *nCorners | nrkCornerHarrisScoreu8() |
 * | nrkGoodFeatureToTracku8() | Good features to track of an 8-bit image: positions whose minimum-eigenvalue response (of 5x5-blurred gradient products) exceeds barrier and is strictly above the other 24 of its 5x5 window, inside border, in raster order; with distanceMin above 1 a corner must lie at least distanceMin from every corner already listed. (x, y) pairs go to xy, up to maxnumcorners, their number to *numcorners | nrkGoodFeatureToTracku8() |
 * | nrkCornerRefineSubPixu8() | Refines nCorners corner positions (xyInitial, integer (x, y) pairs) to sub-pixel accuracy by the gradient-orthogonality iteration over a (2 blockWidth + 1) x (2 blockHeight + 1) window; float (x, y) pairs go to xyOut | nrkCornerRefineSubPixu8() |
 * | nrkNCCPatchOnCircle8x8u8() (_v2) | Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised cross-correlation over the positions within search_radius of the search centre; the best position goes to bestX, bestY and its score (128 x NCC, rounded) to bestNCC | nrkNCCPatchOnCircle8x8u8_v2() |
 * | nrkNCCPatchOnSquare8x8u8() (_v2) | Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised cross-correlation over a square of positions around the search centre; the best position goes to bestX, bestY and its score (128 x NCC, rounded) to bestNCC | nrkNCCPatchOnSquare8x8u8_v2() |
 * | nrkNCCPatchesOnRectu8() | Searches an image for each of several patches (patchWidth x patchHeight, packed one after another) by normalised cross-correlation over a rectangle of positions around its search centre; the best position and score of every search go to bestX, bestY, bestNCC (and sub-pixel offsets from that position to subX, subY with findSubPixel) | nrkNCCPatchesOnRectu8() |
 * | nrkTrackLKOpticalFlowu8() (_v2, _v3) | Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when it leaves the image or the gradient matrix is singular | nrkTrackLKOpticalFlowu8_v3() |
 * | nrkTrackLKOpticalFlowf32() | Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when it leaves the image or the gradient matrix is singular | nrkTrackLKOpticalFlowf32() |
 * | nrkTrackBMOpticalFlow16x16u8() | Block-matching motion between two 8-bit images: for blocks of 16x16 every shiftSize pixels over the region of interest, the displacement of least sum of absolute differences within a search area; block positions go to locX, locY, the vectors to mvX, mvY and their number to *numMv | nrkTrackBMOpticalFlow16x16u8() |
 * | nrkUpdateMotionHistoryu8s32() | Updates a motion history image: where the silhouette src is non-zero dst becomes timeStamp; elsewhere values older than timeStamp - maxHistory become 0 | nrkUpdateMotionHistoryu8s32() |
 * | nrkKMeansTreeSearch36x10s8() | Greedy descent of a hierarchical k-means tree of 36-element signed 8-bit centres (node n has nodeNumChildren[n], 1 to 10, children in slots 10n + c): from node 0 the child of largest dot(center, key) x invLenQ32 is taken until a leaf index (numNodes or above) is reached | nrkKMeansTreeSearch36x10s8() |
 * | nrkLinearSearch8x36s8() | Brute-force nearest neighbour of source descriptors among database descriptors grouped by target (36 signed 8-bit elements, Q38 inverse lengths): the distance is the Q31 cosine distance; for each source descriptor the nearest row among the targets not ignored is appended when its distance is below maxDistanceQ31, up to the maximum number of correspondences | nrkLinearSearch8x36s8() |
 * | nrkLinearSearchPrepare8x36s8() | Prepares a descriptor database for nrkLinearSearch8x36s8: sorts the rows, inverse lengths and target ids stably by target in place; idxLUT[prepared row] is the original row, dbLUT[2t], dbLUT[2t+1] the first row and the row count of target t | nrkLinearSearchPrepare8x36s8() |
 * | nrkKDTreeCreate36s8f32() | Builds a KD-tree over numVectors 36-element signed 8-bit vectors with their inverse lengths; *kdtrees receives it (free it with nrkKDTreeDestroy36s8f32) | nrkKDTreeCreate36s8f32() |
 * | nrkKDTreeDestroy36s8f32() | Frees a KD-tree made by nrkKDTreeCreate36s8f32 | nrkKDTreeDestroy36s8f32() |
 * | nrkKDTreeQuery36s8f32() | Best-bin-first query of a KD-tree: up to maxNNs nearest vectors to query within maxDist, with a budget of maxChecks leaves (mask is not read); their indices go to NNInds, their distances to NNDists (nearest first) and their number to *numNNsFound | nrkKDTreeQuery36s8f32() |
 * | nrkMeanShiftu8() | Mean shift of window over a 8-bit probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkMeanShiftu8() |
 * | nrkMeanShifts32() | Mean shift of window over a 32-bit probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkMeanShifts32() |
 * | nrkMeanShiftf32() | Mean shift of window over a float probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkMeanShiftf32() |
 * | nrkConAdaTracku8() | CamShift of window over a 8-bit probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkConAdaTracku8() |
 * | nrkConAdaTracks32() | CamShift of window over a 32-bit probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkConAdaTracks32() |
 * | nrkConAdaTrackf32() | CamShift of window over a float probability image: the window (clipped to the image) moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below round(epsilon^2) | nrkConAdaTrackf32() |
 * | nrkHoughCircleu8() | Hough circle detection on an 8-bit image: Canny edges (cannyThreshold), a centre accumulator over radii minRadius .. maxRadius, centres above accThreshold at least minDist apart; up to maxCircle circles go to circles and their number to *numCircle | nrkHoughCircleu8() |
 * | nrkHoughLineu8() | Hough line segments of an 8-bit edge image: votes in 32x32 tiles, at most three peaks a tile above threshold, and the peaks of neighbouring tiles chained into image-wide segments fitted by least squares; up to maxLines segments (start and end in image coordinates) go to pLines and their number to *pNumLines (set to 0 first; images wider or taller than 32767 give none) | nrkHoughLineu8() |
 * | nrkFindMultipleMaximau8() | Finds gradient maxima along a normal: samples the image on the line through pos in direction normal, maxDistance each way, and lists the offsets (k - maxDistance, as floats) where the derivative of the samples is a local maximum of at least minGradient, subject to maxAngleDiff; up to maxNumMaxima go to maxima, their number to *numMaxima | nrkFindMultipleMaximau8() |
 * | nrkImageDetectLineSegmentsu8() | Detects straight line segments on an 8-bit image pyramid (the working level blurred first when doBlurImage is set): pixels of gradient magnitude at least minMagnitude are grown into runs of similar angle (within acos(maxLineAngle)), refined on the finer level, fitted by least squares; segments of at least minLineLength, up to maxLineNum - 1, go to lineSegments, their points to indexBuffer and their number to *numLineSegments | nrkImageDetectLineSegmentsu8() |
 * | nrkGLBPu8() | Generalised local binary pattern of an 8-bit image: each code compares neighbors samples on a circle of radius with the centre; dst has srcWidth - 2 radius codes a row and srcHeight - 2 radius rows | nrkGLBPu8() |
 * | nrkSVMPredict2Classf32() | Two-class SVM decision values: for each of vecNum vectors (vecStride bytes apart), confidence = sum over the svNum support vectors (svLen floats, svStride bytes apart) of svCoef x K(sv, vec) - rho, with the linear, polynomial ((gamma u.v + coef0)^degree), RBF (exp(-gamma \|u - v\|^2)) or sigmoid (tanh(gamma u.v + coef0)) kernel | nrkSVMPredict2Classf32() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief 36-element signed 8-bit descriptor of a packed 17x17 patch from band sums of weighted
 *   gradients, and its squared norm into *descriptorNormSq.
 *
 * The inner 15x15 pixels form 3x3 cells of 5x5, row-major; cell k gives elements 4k .. 4k+3: the
 * sums of w dx, w dy, |w dx|, |w dy| shifted right by 3 (dx = right - left, dy = below - above, w
 * the weight below; the 5-row column sums saturate at 16 bits). The 36 values are clipped to +-V, V
 * = max(1, floor(10 isqrt(sum of squares) / 64)), then multiplied by 127 / (largest clipped
 * magnitude) and truncated toward zero (the largest element is 126 or 127 in magnitude);
 * *descriptorNormSq is the sum of the squared outputs.
 *
 * The weight of the gradient at patch row r, column c (1 .. 15 each) is
 * w = T[min(r, 16 - r)][min(c, 16 - c)]: the table is mirrored about the centre both ways and T is
 * symmetric (T[i][j] = T[j][i]), with rows i = 1 .. 8 (j = 1 .. 8 across):
 *
 *     i = 1:  4  4  6  6  8  8  8  8
 *     i = 2:  4  9 12 12 10 10 15 15
 *     i = 3:  6 12 16 15 12 12 18 24
 *     i = 4:  6 12 15 18 12 14 21 21
 *     i = 5:  8 10 12 12 14 18 18 18
 *     i = 6:  8 10 12 14 18 20 20 20
 *     i = 7:  8 15 18 21 18 20 30 30
 *     i = 8:  8 15 24 21 18 20 30 44
 *
 * So the centre pixel (8, 8) weighs 44 and the corners of the inner 15x15 square 4.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch` (in): 289 uint8_t
 * - `descriptorChar` (out): 36 int8_t
 * - `descriptorNormSq` (out): 1 int32_t
 *
 * @return 0; -1 for a flat patch (outputs untouched); -1, nothing computed, unless: non-null
 *   `patch`, `descriptorChar`, `descriptorNormSq`.
 */
NRK_API int32_t nrkDescriptor17x17u8To36s8(const uint8_t* NRK_RESTRICT patch, int8_t* NRK_RESTRICT descriptorChar, int32_t* NRK_RESTRICT descriptorNormSq);
/**
 * @brief Split statistics of float descriptors of 36 elements (row vind[k] at src + 36 vind[k])
 *   over vind[first .. min(last, first + 100)]: means[i] the mean of element i, vars[i] the
 *   undivided sum of squared deviations; the rows are copied to temp when it is not NULL.
 *
 * means and vars hold 36 floats each; temp, when given, room for 36 floats per row used (at most
 * 101 rows). The mean is the float sum times 1 / count, the sums taken in the order of vind.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): not tabulated: 36 floats a row, up to the largest vind[k] read: the indices are
 *   vind's own
 * - `vind` (out): `first >= 0 && first <= last ? min(last, first + 100) + 1 : 0` int32_t; entries
 *   first to min(last, first + 100) are read
 * - `means` (out): 36 float32_t
 * - `vars` (out): 36 float32_t
 * - `temp` (out): `first >= 0 && first <= last ? (min(last, first + 100) - first + 1) * 36 : 0`
 *   float32_t; or NULL
 *
 * @return 0; -1 for first < 0 or first > last; -1, nothing computed, unless: non-null `src`,
 *   `vind`, `means`, `vars`.
 */
NRK_API int32_t nrkDescriptorSampledMeanAndVar36f32(const float32_t* NRK_RESTRICT src, int32_t first, int32_t last, int32_t* vind, float32_t* NRK_RESTRICT means, float32_t* NRK_RESTRICT vars, float32_t* NRK_RESTRICT temp);
/**
 * @brief Sorts 8 float scores in descending order, stably, from inScores into outScores (-0 below
 *   +0, NaNs last in input order).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `inScores` (in): 8 float32_t
 * - `outScores` (out): 8 float32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `inScores`, `outScores`.
 */
NRK_API void nrkSort8Scoresf32(float32_t* NRK_RESTRICT inScores, float32_t* NRK_RESTRICT outScores);
/**
 * @brief Copies the 17x17 patch at the centre of a packed 25x25 region turned by nOri (modulo 36)
 *   steps of 10 degrees, nearest neighbour, into the packed patch.
 *
 * The content turns counterclockwise as displayed (y down): with nOri 9 a pixel 6 to the right of
 * the region's centre (12, 12) lands 6 above the patch centre (8, 8).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `region` (in): 625 uint8_t
 * - `patch` (out): 289 uint8_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `region`, `patch`.
 */
NRK_API void nrkCopyRotated17x17u8(const uint8_t* NRK_RESTRICT region, uint8_t* NRK_RESTRICT patch, int32_t nOri);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair and counted in *numcorners (set to 0 first); the search stops once maxnumcorners are
 * listed, so a full list cannot be told from a truncated one.
 *
 * When scratch memory cannot be had no corner is found (an "Error - can not allocate scratch buffer
 * for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `numcorners` (out): 1 uint32_t
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `numcorners`; `stride == 0 || stride >= width`; `max(border, 3) * 2 < width`;
 * `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9u8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair and counted in *numcorners (set to 0 first); the search stops once maxnumcorners are
 * listed, so a full list cannot be told from a truncated one.
 *
 * bitMask excludes the pixels whose bit is set: one bit per mask pixel, most significant first,
 * rows of ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of
 * it, with the same ratio in both directions, or 8 times as wide and equally high (one byte per
 * pixel, bit 7 read); another mask size finds no corner (an "Error - mask of ... fits no size ratio
 * ..." record under "norlak_lib_log"). When scratch memory cannot be had no corner is found (an
 * "Error - can not allocate scratch buffer for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `numcorners` (out): 1 uint32_t
 * - `bitMask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `numcorners`, `bitMask`; `stride == 0 || stride >= width`;
 * `max(border, 3) * 2 < width`; `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9InMasku8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
/**
 * @brief FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair and counted in *nCorners (set to 0 first); the search stops once nCornersMax are listed, so
 * a full list cannot be told from a truncated one.
 *
 * When scratch memory cannot be had no corner is found (an "Error - can not allocate scratch buffer
 * for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `nCornersMax * 2` uint32_t
 * - `nCorners` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `nCorners`; `srcStride == 0 || srcStride >= srcWidth`;
 * `max(border, 3) * 2 < srcWidth`; `max(border, 3) * 2 < srcHeight`.
 */
NRK_API void nrkCornerFast10u8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners);
/**
 * @brief FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair and counted in *nCorners (set to 0 first); the search stops once nCornersMax are listed, so
 * a full list cannot be told from a truncated one.
 *
 * mask excludes the pixels whose bit is set: one bit per mask pixel, most significant first, rows
 * of ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of it,
 * with the same ratio in both directions, or 8 times as wide and equally high (one byte per pixel,
 * bit 7 read); another mask size finds no corner (an "Error - mask of ... fits no size ratio ..."
 * record under "norlak_lib_log"). When scratch memory cannot be had no corner is found (an "Error -
 * can not allocate scratch buffer for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `nCornersMax * 2` uint32_t
 * - `nCorners` (out): 1 uint32_t
 * - `mask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `nCorners`, `mask`; `srcStride == 0 || srcStride >= srcWidth`;
 * `max(border, 3) * 2 < srcWidth`; `max(border, 3) * 2 < srcHeight`.
 */
NRK_API void nrkCornerFast10InMasku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, const uint8_t* NRK_RESTRICT mask, uint32_t maskWidth, uint32_t maskHeight);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *numcorners (set to 0
 * first); the search stops once maxnumcorners are listed, so a full list cannot be told from a
 * truncated one.
 *
 * The score is the largest barrier at which the corner still passes: over the 16 arcs of 9
 * consecutive circle pixels, the largest of (min(arc) - centre) and (centre - max(arc)), minus 1 (0
 * .. 254, whatever barrier is). When scratch memory cannot be had no corner is found (an "Error -
 * can not allocate scratch buffer for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `scores` (out): `maxnumcorners` uint32_t
 * - `numcorners` (out): 1 uint32_t
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `numcorners`; `stride == 0 || stride >= width`;
 * `max(border, 3) * 2 < width`; `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9Scoreu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *numcorners (set to 0
 * first); the search stops once maxnumcorners are listed, so a full list cannot be told from a
 * truncated one.
 *
 * bitMask excludes the pixels whose bit is set: one bit per mask pixel, most significant first,
 * rows of ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of
 * it, with the same ratio in both directions, or 8 times as wide and equally high (one byte per
 * pixel, bit 7 read); another mask size finds no corner (an "Error - mask of ... fits no size ratio
 * ..." record under "norlak_lib_log"). The score is the largest barrier at which the corner still
 * passes: over the 16 arcs of 9 consecutive circle pixels, the largest of (min(arc) - centre) and
 * (centre - max(arc)), minus 1 (0 .. 254, whatever barrier is). When scratch memory cannot be had
 * no corner is found (an "Error - can not allocate scratch buffer for ..." record under
 * "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `scores` (out): `maxnumcorners` uint32_t
 * - `numcorners` (out): 1 uint32_t
 * - `bitMask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `numcorners`, `bitMask`; `stride == 0 || stride >= width`;
 * `max(border, 3) * 2 < width`; `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9InMaskScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *numcorners (set to 0
 * first); the search stops once maxnumcorners are listed, so a full list cannot be told from a
 * truncated one.
 *
 * The score is the largest barrier at which the corner still passes: over the 16 arcs of 9
 * consecutive circle pixels, the largest of (min(arc) - centre) and (centre - max(arc)), minus 1 (0
 * .. 254, whatever barrier is). With nmsEnabled non-zero a corner is listed only when its score is
 * above 0 and strictly above the score of every corner among its 8 neighbours (masked-out pixels
 * are no corners), and maxnumcorners counts listed corners. tempBuf is not used and may be NULL.
 * When scratch memory cannot be had no corner is found (an "Error - can not allocate scratch buffer
 * for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `scores` (out): `maxnumcorners` uint32_t
 * - `numcorners` (out): 1 uint32_t
 * - `tempBuf` (in): 0 bytes
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `numcorners`; `stride == 0 || stride >= width`;
 * `max(border, 3) * 2 < width`; `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9Scoreu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
/**
 * @brief FAST-9 corners of an 8-bit image: pixels with 9 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *numcorners (set to 0
 * first); the search stops once maxnumcorners are listed, so a full list cannot be told from a
 * truncated one.
 *
 * bitMask excludes the pixels whose bit is set: one bit per mask pixel, most significant first,
 * rows of ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of
 * it, with the same ratio in both directions, or 8 times as wide and equally high (one byte per
 * pixel, bit 7 read); another mask size finds no corner (an "Error - mask of ... fits no size ratio
 * ..." record under "norlak_lib_log"). The score is the largest barrier at which the corner still
 * passes: over the 16 arcs of 9 consecutive circle pixels, the largest of (min(arc) - centre) and
 * (centre - max(arc)), minus 1 (0 .. 254, whatever barrier is). With nmsEnabled non-zero a corner
 * is listed only when its score is above 0 and strictly above the score of every corner among its 8
 * neighbours (masked-out pixels are no corners), and maxnumcorners counts listed corners. tempBuf
 * is not used and may be NULL. When scratch memory cannot be had no corner is found (an "Error -
 * can not allocate scratch buffer for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `scores` (out): `maxnumcorners` uint32_t
 * - `numcorners` (out): 1 uint32_t
 * - `bitMask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 * - `tempBuf` (in): 0 bytes
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `numcorners`, `bitMask`; `stride == 0 || stride >= width`;
 * `max(border, 3) * 2 < width`; `max(border, 3) * 2 < height`.
 */
NRK_API void nrkCornerFast9InMaskScoreu8_v2(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
/**
 * @brief FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *nCorners (set to 0
 * first); the search stops once nCornersMax are listed, so a full list cannot be told from a
 * truncated one.
 *
 * The score is the largest barrier at which the corner still passes: over the 16 arcs of 10
 * consecutive circle pixels, the largest of (min(arc) - centre) and (centre - max(arc)), minus 1 (0
 * .. 254, whatever barrier is). With nmsEnabled non-zero a corner is listed only when its score is
 * above 0 and strictly above the score of every corner among its 8 neighbours (masked-out pixels
 * are no corners), and nCornersMax counts listed corners. tempBuf is not used and may be NULL. When
 * scratch memory cannot be had no corner is found (an "Error - can not allocate scratch buffer for
 * ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `nCornersMax * 2` uint32_t
 * - `scores` (out): `nCornersMax` uint32_t
 * - `nCorners` (out): 1 uint32_t
 * - `tempBuf` (in): 0 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `nCorners`; `srcStride == 0 || srcStride >= srcWidth`;
 * `max(border, 3) * 2 < srcWidth`; `max(border, 3) * 2 < srcHeight`.
 */
NRK_API void nrkCornerFast10Scoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
/**
 * @brief FAST-10 corners of an 8-bit image: pixels with 10 contiguous circle pixels (radius 3) all
 *   brighter than centre + barrier or all darker than centre - barrier (barrier clamped to 0..255).
 *
 * Corners are tested on columns and rows border .. size-border-1 (border raised to 3 at least), in
 * raster order (rows top to bottom, each left to right): each corner is written to xy as an (x, y)
 * pair, its score to scores (scores[i] belongs to corner i), and counted in *nCorners (set to 0
 * first); the search stops once nCornersMax are listed, so a full list cannot be told from a
 * truncated one.
 *
 * mask excludes the pixels whose bit is set: one bit per mask pixel, most significant first, rows
 * of ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of it,
 * with the same ratio in both directions, or 8 times as wide and equally high (one byte per pixel,
 * bit 7 read); another mask size finds no corner (an "Error - mask of ... fits no size ratio ..."
 * record under "norlak_lib_log"). The score is the largest barrier at which the corner still
 * passes: over the 16 arcs of 10 consecutive circle pixels, the largest of (min(arc) - centre) and
 * (centre - max(arc)), minus 1 (0 .. 254, whatever barrier is). With nmsEnabled non-zero a corner
 * is listed only when its score is above 0 and strictly above the score of every corner among its 8
 * neighbours (masked-out pixels are no corners), and nCornersMax counts listed corners. tempBuf is
 * not used and may be NULL. When scratch memory cannot be had no corner is found (an "Error - can
 * not allocate scratch buffer for ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `nCornersMax * 2` uint32_t
 * - `scores` (out): `nCornersMax` uint32_t
 * - `nCorners` (out): 1 uint32_t
 * - `mask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 * - `tempBuf` (in): 0 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `scores`, `nCorners`, `mask`; `srcStride == 0 || srcStride >= srcWidth`;
 * `max(border, 3) * 2 < srcWidth`; `max(border, 3) * 2 < srcHeight`.
 */
NRK_API void nrkCornerFast10InMaskScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t* NRK_RESTRICT scores, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, const uint8_t* NRK_RESTRICT mask, uint32_t maskWidth, uint32_t maskHeight, uint32_t nmsEnabled, void* NRK_RESTRICT tempBuf);
/**
 * @brief Harris corners of an 8-bit image: positions whose Harris score (from the 5x5-blurred
 *   gradient products) is a local maximum above threshold, tested inside border; written to xy as
 *   (x, y) pairs, up to maxnumcorners, their number to *numcorners.
 *
 * The score is R = Gxx Gyy - Gxy^2 - ((Gxx + Gyy)^2 >> 4) of the products of the half differences
 * ((right - left) >> 1, (below - above) >> 1) blurred by (1 4 6 4 1)^T (1 4 6 4 1) >> 8; a corner
 * has R > threshold and R strictly above the 24 others of its 5x5 window (a plateau gives none).
 * The shifts floor; R and threshold are integers in these units (|R| < 2^28). Rows and columns b
 * .. size-b-1 are tested, b = max(border, 5) (none when a side is at most 2b), in raster order;
 * *numcorners is set to 0 and counts each corner as it is written; once it reaches maxnumcorners
 * the search stops, so a full list cannot be told from a truncated one. When scratch memory cannot
 * be had no corner is found (a "... Assertion failed" record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `numcorners` (out): 1 uint32_t
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `numcorners`; non-zero `width`, `height`; `stride == 0 || stride >= width`;
 * `width > 4`; `height > 4`.
 */
NRK_API void nrkCornerHarrisu8(const uint8_t* NRK_RESTRICT src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, int32_t threshold);
/**
 * @brief Harris corners of an 8-bit image: positions whose Harris score (from the 5x5-blurred
 *   gradient products) is a local maximum above threshold, tested inside border; written to xy as
 *   (x, y) pairs, up to maxnumcorners, their number to *numcorners.
 *
 * Score, test and order as nrkCornerHarrisu8. The mask excludes the pixels whose bit is set (after
 * the 5x5 test, which ignores it): one bit per mask pixel, most significant first, rows of
 * ceil(maskWidth / 8) bytes; the mask is 1, 2, 4 or 8 times the image or 1/2, 1/4 or 1/8 of it,
 * with the same ratio in both directions; another mask size finds no corner (an "Error - mask of
 * ... fits no size ratio ..." record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcImg` (in): `height` rows x `width` bytes, stride `stride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `numcorners` (out): 1 uint32_t
 * - `bitMask` (in): `maskHeight` rows x `(maskWidth + 7) / 8` bytes, packed
 *
 * A zero stride stands for `stride` = `width` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `srcImg`, `xy`, `numcorners`, `bitMask`; non-zero `width`, `height`, `maskHeight`, `maskWidth`;
 * `stride == 0 || stride >= width`.
 */
NRK_API void nrkCornerHarrisInMasku8(const uint8_t* NRK_RESTRICT srcImg, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners, int32_t threshold, const uint8_t* NRK_RESTRICT bitMask, uint32_t maskWidth, uint32_t maskHeight);
/**
 * @brief Harris corners of an 8-bit image with an adaptive selection, as float (x, y) pairs in xy,
 *   up to nCornersMax, their number to *nCorners.
 *
 * 5-tap derivatives whose products (16-bit, saturating; a ramp of slope s grey levels a pixel gives
 * about 0.98 s^2) are windowed by a Gaussian of variance 4 into a, b, c; R = a b - c^2 - floor((a +
 * b)^2 / 25), divided (truncating) by max(1, floor((Sxx + Syy)^2 / 40000)), Sxx and Syy the squared
 * derivatives under a Gaussian of variance 16. threshold is in the units of that quotient. Corners
 * are the positions at least 2 pixels inside the image where R equals the maximum of its 5x5
 * window (a plateau gives several) and exceeds threshold, listed column by column (x ascending,
 * then y), up to nCornersMax, *nCorners counting them; each coordinate carries the offset of the
 * parabola through its two neighbours' R, in steps of 1/128 pixel (within +-0.5). border is
 * not used. When scratch memory cannot be had no corner is found.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `nCornersMax * 2` float32_t
 * - `nCorners` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `xy`, `nCorners`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth`; `srcWidth > 4`; `srcHeight > 4`.
 */
NRK_API void nrkCornerHarrisAdaptiveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t border, float32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, int32_t threshold);
/**
 * @brief Harris scores of the 5x5 positions around (posX, posY) and the first strict maximum among
 *   them (row-major): its position to *maxX, *maxY and its score to *maxScore.
 *
 * The score is nrkCornerHarrisu8's R with the half differences taken the other way round ((left -
 * right) >> 1, (above - below) >> 1): odd differences floor the other way, so the two scores of a
 * pixel usually differ a little. The 11x11 patch read needs 5 <= posX <= srcWidth - 6 and 5 <= posY
 * <= srcHeight - 6.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `maxX` (out): 1 uint32_t
 * - `maxY` (out): 1 uint32_t
 * - `maxScore` (out): 1 int32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return 1 when a maximum was found; 0 when the scoring patch does not fit the image or no score
 *   is above -1 (outputs untouched); 0, nothing computed, unless: non-null `src`, `maxX`, `maxY`,
 *   `maxScore`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API uint32_t nrkLocalHarrisMaxu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t posX, uint32_t posY, uint32_t* maxX, uint32_t* maxY, int32_t* maxScore);
/**
 * @brief Harris response of an 8-bit image into harrisResp (float, respStride bytes a row), from
 *   Sobel derivatives of kernelSize and box means of blockSize with the sensitivity; lists the
 *   pixels above threshold (optionally after rescaling to 0..255 and a local-maximum test) in xy as
 *   (x, y) pairs, up to nCornersMax, their number to *nCorners.
 *
 * dx, dy are the integer Sobel derivatives of kernelSize (replicated border; the 7x7 ones saturate
 * at 16 bits). With m = 1 / (2^(kernelSize-1) x blockSize x 255), a, b, c are the blockSize x
 * blockSize box means of m dx^2, m dy^2, m dx dy (window from blockSize / 2 before the pixel; taps
 * outside the image dropped, the divisor kept), and harrisResp = (a b - c^2) - sensitivity (a +
 * b)^2 in float. Where no window leaves the image and nothing saturates, that is OpenCV's
 * cornerHarris times (2^(kernelSize-1) x 255 / blockSize)^2: 115600 for kernel and block 3. With
 * normalizeResponse the plane is then rescaled to (R - min) x 255 / (max - min) (all 0 when max -
 * min is at most 2^-52), and threshold is in those units.
 *
 * Corners in raster order: without nmsEnabled every pixel whose response exceeds threshold; with
 * it, those that also are at least 0 and equal to the largest response of the (2h+1) x (2h+1)
 * window around them (clipped to the image), h = floor(max(1, trunc(minDistance)) / 2). Equal
 * responses in a window are all kept, so minDistance is no spacing: two maxima h + 1 apart, or the
 * pixels of a plateau 1 apart, are all listed. The list stops at nCornersMax.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `harrisResp` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `respStride` rounded down
 *   to a multiple of 4 bytes
 * - `xy` (out): `nCornersMax * 2` uint32_t
 * - `nCorners` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `respStride` = `srcWidth * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, no corner, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `harrisResp`, `xy`, `nCorners`;
 *   non-zero `nCornersMax`, `srcWidth`, `srcHeight`, `blockSize`;
 *   `normalizeResponse == 0 || (threshold >= 0.0 && threshold <= 255.0)`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `respStride == 0 || respStride >= srcWidth * 4`;
 *   `kernelSize == 3 || kernelSize == 5 || kernelSize == 7`.
 */
NRK_API nrkStatus nrkCornerHarrisScoreu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT harrisResp, uint32_t respStride, uint32_t* NRK_RESTRICT xy, uint32_t nCornersMax, uint32_t* NRK_RESTRICT nCorners, float32_t threshold, float32_t sensitivity, uint32_t kernelSize, uint32_t blockSize, uint32_t nmsEnabled, float32_t minDistance, uint32_t normalizeResponse);
/**
 * @brief Good features to track of an 8-bit image: positions whose minimum-eigenvalue response (of
 *   5x5-blurred gradient products) exceeds barrier and is strictly above the other 24 of its 5x5
 *   window, inside border, in raster order; with distanceMin above 1 a corner must lie at least
 *   distanceMin from every corner already listed. (x, y) pairs go to xy, up to maxnumcorners, their
 *   number to *numcorners.
 *
 * Gradients and blur as nrkCornerHarrisu8, the response (Gxx + Gyy) / 2 - sqrt(((Gxx - Gyy) /
 * 2)^2 + Gxy^2) in single precision; rows and columns max(border, 5) .. size-max(border, 5)-1 are
 * tested. Earlier (upper, then left) corners win over later stronger ones.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xy` (out): `maxnumcorners * 2` uint32_t
 * - `numcorners` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, no corner, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `xy`, `numcorners`; non-zero
 *   `maxnumcorners`; `srcWidth > 4`; `srcHeight > 4`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API nrkStatus nrkGoodFeatureToTracku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t distanceMin, uint32_t border, float32_t barrier, uint32_t* NRK_RESTRICT xy, uint32_t maxnumcorners, uint32_t* NRK_RESTRICT numcorners);
/**
 * @brief Refines nCorners corner positions (xyInitial, integer (x, y) pairs) to sub-pixel accuracy
 *   by the gradient-orthogonality iteration over a (2 blockWidth + 1) x (2 blockHeight + 1) window;
 *   float (x, y) pairs go to xyOut.
 *
 * blockWidth and blockHeight are half sizes. Each step samples the window around the estimate
 * bilinearly (the image edge repeats), takes central differences, weights pixel (i, j) by
 * exp(-i^2 / blockWidth^2) exp(-j^2 / blockHeight^2) and moves the estimate to the least-squares
 * solution (a window whose determinant is at most 2^-46 leaves it). The iteration ends after
 * maxIterations steps, or as soon as the estimate lies within stopCriteria pixels of the initial
 * point: the test is the distance from xyInitial, not the last step, so an estimate that moves
 * farther keeps iterating up to maxIterations. An estimate more than blockWidth (x) or blockHeight
 * (y) from the initial point is dropped: xyOut then holds the initial point.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `xyInitial` (in): `nCorners * 2` uint32_t
 * - `xyOut` (out): `nCorners * 2` float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `xyInitial`, `xyOut`; non-zero
 *   `srcWidth`, `srcHeight`, `blockWidth`, `blockHeight`, `maxIterations`, `nCorners`;
 *   `stopCriteria > 0.0`; `srcStride == 0 || srcStride >= srcWidth`; `blockWidth + 4 <= srcWidth`;
 *   `blockHeight + 4 <= srcHeight`.
 */
NRK_API nrkStatus nrkCornerRefineSubPixu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t blockWidth, uint32_t blockHeight, uint32_t maxIterations, float32_t stopCriteria, const uint32_t* NRK_RESTRICT xyInitial, uint32_t nCorners, float32_t* NRK_RESTRICT xyOut);
/**
 * @brief Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised
 *   cross-correlation over the positions within search_radius of the search centre; the best
 *   position goes to bestX, bestY and its score (128 x NCC, rounded) to bestNCC. With doSubPixel
 *   subX, subY get sub-pixel offsets from that position.
 *
 * Positions are patch centres (window from x - 4, y - 4): those with (x - cx)^2 + (y - cy)^2 <= n^2
 * around the centre (cx, cy), n = search_radius (at most 5); the result is 2 unless n + 4 <= cx <
 * image_w - n - 4 and likewise cy. bestX, bestY and bestNCC are set to 0 first; only windows whose
 * numerator (dot - sum x patchSum / 64) is positive compete, the first of equal scores in scan
 * order (rows top to bottom) winning; the score is rounded half away from zero.
 *
 * With doSubPixel and result 0, subX and subY (pixels, within +-0.5) are offsets from bestX and
 * bestY, not positions: the vertex of the parabola through the scores of the best position and its
 * two neighbours along that axis; 0 when a neighbour is not searched (always so at offset -n or n
 * from the centre on that axis) or its numerator is not positive.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch_pixels` (in): 64 uint8_t
 * - `image_pixels` (in): `image_h` rows x `image_w` bytes, packed
 * - `bestX` (out): 1 uint16_t
 * - `bestY` (out): 1 uint16_t
 * - `bestNCC` (out): 1 uint32_t
 * - `subX` (out): 1 float32_t
 * - `subY` (out): 1 float32_t
 *
 * @return 0 (found); 1 search_radius above 9; 2 the search window leaves the image; 3 nothing found
 *   (no positive numerator, or search_radius 6 to 9); -1, only the cleared outputs written, when
 *   scratch memory cannot be had (C); -1, nothing computed, unless: non-null `patch_pixels`,
 *   `image_pixels`, `bestX`, `bestY`, `bestNCC`; non-zero `image_w`, `image_h`, `search_radius`;
 *   `doSubPixel == 0 || (subX && subY)`.
 */
NRK_API int32_t nrkNCCPatchOnCircle8x8u8(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_radius, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
/**
 * @brief Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised
 *   cross-correlation over a square of positions around the search centre; the best position goes
 *   to bestX, bestY and its score (128 x NCC, rounded) to bestNCC. With doSubPixel subX, subY get
 *   sub-pixel offsets from that position.
 *
 * Positions are patch centres (window from x - 4, y - 4): those with |x - cx| <= n and |y - cy| <=
 * n around the centre (cx, cy), n = search_w / 2 (at most 5; search_w + 1 a side for an even
 * search_w); the result is 2 unless n + 4 <= cx < image_w - n - 4 and likewise cy. bestX, bestY and
 * bestNCC are set to 0 first; only windows whose numerator (dot - sum x patchSum / 64) is positive
 * compete, the first of equal scores in scan order (rows top to bottom) winning; the score is
 * rounded half away from zero.
 *
 * With doSubPixel and result 0, subX and subY (pixels, within +-0.5) are offsets from bestX and
 * bestY, not positions: the vertex of the parabola through the scores of the best position and its
 * two neighbours along that axis; 0 when a neighbour is not searched (always so at offset -n or n
 * from the centre on that axis) or its numerator is not positive.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch_pixels` (in): 64 uint8_t
 * - `image_pixels` (in): `image_h` rows x `image_w` bytes, packed
 * - `bestX` (out): 1 uint16_t
 * - `bestY` (out): 1 uint16_t
 * - `bestNCC` (out): 1 uint32_t
 * - `subX` (out): 1 float32_t
 * - `subY` (out): 1 float32_t
 *
 * @return 0 (found); 1 search_w above 19; 2 the search window leaves the image; 3 nothing found (no
 *   positive numerator, or search_w 12 to 19); -1, only the cleared outputs written, when scratch
 *   memory cannot be had (C); -1, nothing computed, unless: non-null `patch_pixels`,
 *   `image_pixels`, `bestX`, `bestY`, `bestNCC`; non-zero `image_w`, `image_h`, `search_w`;
 *   `doSubPixel == 0 || (subX && subY)`.
 */
NRK_API int32_t nrkNCCPatchOnSquare8x8u8(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_w, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
/**
 * @brief Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised
 *   cross-correlation over the positions within search_radius of the search centre; the best
 *   position goes to bestX, bestY and its score (128 x NCC, rounded) to bestNCC. With doSubPixel
 *   subX, subY get sub-pixel offsets from that position.
 *
 * Positions are patch centres (window from x - 4, y - 4): those with (x - cx)^2 + (y - cy)^2 <= n^2
 * around the centre (cx, cy), n = search_radius (at most 5); the result is 2 unless n + 4 <= cx <
 * image_w - n - 4 and likewise cy. bestX, bestY and bestNCC are set to 0 first; only windows whose
 * numerator (dot - sum x patchSum / 64) is positive compete, the first of equal scores in scan
 * order (rows top to bottom) winning; the score is rounded half away from zero. bestNCC holds the
 * score sign-extended (-127 for a flat patch or window). filterLowVariance, when non-zero, is a
 * variance limit (sum of squared deviations over the 64 pixels): a patch below it gives 4, a best
 * window at or below it gives 5.
 *
 * With doSubPixel and result 0, subX and subY (pixels, within +-0.5) are offsets from bestX and
 * bestY, not positions: the vertex of the parabola through the scores of the best position and its
 * two neighbours along that axis; 0 when a neighbour is not searched (always so at offset -n or n
 * from the centre on that axis) or its numerator is not positive.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch_pixels` (in): 64 uint8_t
 * - `image_pixels` (in): `image_h` rows x `image_w` bytes, packed
 * - `bestX` (out): 1 uint16_t
 * - `bestY` (out): 1 uint16_t
 * - `bestNCC` (out): 1 uint32_t
 * - `subX` (out): 1 float32_t
 * - `subY` (out): 1 float32_t
 *
 * @return 0 (found); 1 search_radius above 9; 2 the search window leaves the image; 3 nothing found
 *   (no positive numerator, or search_radius 6 to 9); 4 the patch is flat; 5 the best window is
 *   flat; -1, only the cleared outputs written, when scratch memory cannot be had (C); -1, nothing
 *   computed, unless: non-null `patch_pixels`, `image_pixels`, `bestX`, `bestY`, `bestNCC`;
 *   non-zero `image_w`, `image_h`, `search_radius`; `doSubPixel == 0 || (subX && subY)`.
 */
NRK_API int32_t nrkNCCPatchOnCircle8x8u8_v2(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_radius, int32_t filterLowVariance, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
/**
 * @brief Searches an image (rows image_w bytes apart) for a packed 8x8 patch by normalised
 *   cross-correlation over a square of positions around the search centre; the best position goes
 *   to bestX, bestY and its score (128 x NCC, rounded) to bestNCC. With doSubPixel subX, subY get
 *   sub-pixel offsets from that position.
 *
 * Positions are patch centres (window from x - 4, y - 4): those with |x - cx| <= n and |y - cy| <=
 * n around the centre (cx, cy), n = search_w / 2 (at most 5; search_w + 1 a side for an even
 * search_w); the result is 2 unless n + 4 <= cx < image_w - n - 4 and likewise cy. bestX, bestY and
 * bestNCC are set to 0 first; only windows whose numerator (dot - sum x patchSum / 64) is positive
 * compete, the first of equal scores in scan order (rows top to bottom) winning; the score is
 * rounded half away from zero. bestNCC holds the score sign-extended (-127 for a flat patch or
 * window). filterLowVariance, when non-zero, is a variance limit (sum of squared deviations over
 * the 64 pixels): a patch below it gives 4, a best window at or below it gives 5.
 *
 * With doSubPixel and result 0, subX and subY (pixels, within +-0.5) are offsets from bestX and
 * bestY, not positions: the vertex of the parabola through the scores of the best position and its
 * two neighbours along that axis; 0 when a neighbour is not searched (always so at offset -n or n
 * from the centre on that axis) or its numerator is not positive.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patch_pixels` (in): 64 uint8_t
 * - `image_pixels` (in): `image_h` rows x `image_w` bytes, packed
 * - `bestX` (out): 1 uint16_t
 * - `bestY` (out): 1 uint16_t
 * - `bestNCC` (out): 1 uint32_t
 * - `subX` (out): 1 float32_t
 * - `subY` (out): 1 float32_t
 *
 * @return 0 (found); 1 search_w above 19; 2 the search window leaves the image; 3 nothing found (no
 *   positive numerator, or search_w 12 to 19); 4 the patch is flat; 5 the best window is flat; -1,
 *   only the cleared outputs written, when scratch memory cannot be had (C); -1, nothing computed,
 *   unless: non-null `patch_pixels`, `image_pixels`, `bestX`, `bestY`, `bestNCC`; non-zero
 *   `image_w`, `image_h`, `search_w`; `doSubPixel == 0 || (subX && subY)`.
 */
NRK_API int32_t nrkNCCPatchOnSquare8x8u8_v2(const uint8_t* NRK_RESTRICT patch_pixels, const uint8_t* NRK_RESTRICT image_pixels, uint16_t image_w, uint16_t image_h, uint16_t search_center_x, uint16_t search_center_y, uint16_t search_w, int32_t filterLowVariance, uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY);
/**
 * @brief Searches an image for each of several patches (patchWidth x patchHeight, packed one after
 *   another) by normalised cross-correlation over a rectangle of positions around its search
 *   centre; the best position and score of every search go to bestX, bestY, bestNCC (and sub-pixel
 *   offsets from that position to subX, subY with findSubPixel).
 *
 * Search i tries the positions (x, y) with |x - cx| <= searchWidth / 2 and |y - cy| <=
 * searchHeight / 2 around (cx, cy) = (searchCenterX[i], searchCenterY[i]) (an even side searches
 * one more column or row), the patch's top-left pixel at (x - patchWidth / 2, y - patchHeight / 2);
 * each area needs ex <= cx < srcWidth - ex, ex = searchWidth / 2 + patchWidth / 2, and likewise in
 * y. Scores as the 8x8 searches (128 x NCC, rounded; only positive numerators compete; windows of
 * zero variance are skipped, a constant patch finds nothing). bestX[i], bestY[i] are positions;
 * subX[i], subY[i] are offsets from them (pixels, within +-0.5) as nrkNCCPatchOnSquare8x8u8 gives
 * them, n being searchWidth / 2 or searchHeight / 2. The searches run in order and stop at the
 * first failure. filterLowVariance, when non-zero, is a variance limit (sum of squared deviations
 * over the patch's pixels) for the patch (below it: bestNCC -127, NORLAK_EBADPARAM) and the best
 * window (at or below it: NORLAK_EFAIL).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `patches` (in): `numSearches * patchWidth * patchHeight` uint8_t
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `searchCenterX` (in): `numSearches` uint32_t
 * - `searchCenterY` (in): `numSearches` uint32_t
 * - `bestX` (out): `numSearches` uint32_t
 * - `bestY` (out): `numSearches` uint32_t
 * - `bestNCC` (out): `numSearches` uint32_t
 * - `subX` (out): `numSearches` float32_t
 * - `subY` (out): `numSearches` float32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, no search run, when a search area leaves the image;
 *   NORLAK_ENORES, no search run, when scratch memory cannot be had; NORLAK_EBADPARAM or
 *   NORLAK_EFAIL (nothing found, a flat best window) from the first search that fails, the earlier
 *   ones written; NORLAK_EBADPARAM, nothing written, unless: non-null `patches`, `src`,
 *   `searchCenterX`, `searchCenterY`, `bestX`, `bestY`, `bestNCC`; non-zero `patchWidth`,
 *   `patchHeight`, `srcWidth`, `srcHeight`, `searchWidth`, `searchHeight`, `numSearches`;
 *   `patchWidth * patchHeight <= 256`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `findSubPixel == 0 || (subX && subY)`.
 */
NRK_API nrkStatus nrkNCCPatchesOnRectu8(const uint8_t* NRK_RESTRICT patches, uint32_t patchWidth, uint32_t patchHeight, const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint32_t* NRK_RESTRICT searchCenterX, const uint32_t* NRK_RESTRICT searchCenterY, uint32_t searchWidth, uint32_t searchHeight, int32_t filterLowVariance, uint32_t* NRK_RESTRICT bestX, uint32_t* NRK_RESTRICT bestY, uint32_t* NRK_RESTRICT bestNCC, int32_t findSubPixel, float32_t* NRK_RESTRICT subX, float32_t* NRK_RESTRICT subY, uint32_t numSearches);
/**
 * @brief Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from
 *   image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry
 *   l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x
 *   windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point
 *   (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when
 *   it leaves the image or the gradient matrix is singular.
 *
 * Coordinates are pixels of level 0, divided by 2^l at level l. G sums Ix^2, Ix Iy, Iy^2 over
 * the window, the derivatives the 3x3 Sobel / 8 (grey levels a pixel); singular means det(G /
 * window area) below FLT_EPSILON at level 0 (at a coarser level that, or a point outside it, only
 * skips the level). Levels are packed. When dx1Pyr and dy1Pyr are both given, their float
 * gradient planes (entry l for level l, 0 included: Sobel / 8 of the level, packed) are sampled
 * instead. A point is also lost when the smaller eigenvalue of G / window area is below
 * minEigenvalue at level 0, or the mean absolute difference of the final windows exceeds
 * maxResidue (grey levels). A level stops after maxIterations steps (clamped to 0..100), at a step
 * shorter than minDisplacement (pixels of the level), or when two steps cancel within 0.01 pixel
 * (the guess goes back half a step). lightingNormalized compares windows brought to zero mean and
 * unit deviation. Sizes, windows or pyramid levels the tracker cannot take, or scratch memory that
 * cannot be had, lose every feature.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, packed
 * - `src2` (in): `height` rows x `width` bytes, packed
 * - `src1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; entry 0 is not read
 *   (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `src2Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; entry 0 is not read
 *   (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `dx1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; or NULL (both are
 *   used only when both are given); entry l points to a packed float plane of level l's size, level
 *   0 included
 * - `dy1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; or NULL (both are
 *   used only when both are given); entry l points to a packed float plane of level l's size, level
 *   0 included
 * - `featureXY` (in): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureXY_out` (out): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureStatus` (out): `featureLen > 0 ? featureLen : 0` int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `src1Pyr`, `src2Pyr`, `featureXY`, `featureXY_out`, `featureStatus`;
 * `windowWidth & 0x1`; `windowHeight & 0x1`.
 */
NRK_API void nrkTrackLKOpticalFlowu8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, int32_t width, int32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr, const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue, int32_t lightingNormalized);
/**
 * @brief Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from
 *   image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry
 *   l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x
 *   windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point
 *   (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when
 *   it leaves the image or the gradient matrix is singular.
 *
 * Strided levels. As nrkTrackLKOpticalFlowu8 without its options: a level stops after
 * maxIterations steps (clamped to 0..100), at a step of at most 0.01 pixel or when two steps
 * cancel. Sizes, windows or pyramid levels the tracker cannot take, or scratch memory that cannot
 * be had, lose every feature.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `stride`
 * - `src1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel_v2; entry 0 is not
 *   read (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `src2Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel_v2; entry 0 is not
 *   read (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `featureXY` (in): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureXY_out` (out): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureStatus` (out): `featureLen > 0 ? featureLen : 0` int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `src1Pyr`, `src2Pyr`, `featureXY`, `featureXY_out`, `featureStatus`;
 * `windowWidth & 0x1`; `windowHeight & 0x1`.
 */
NRK_API void nrkTrackLKOpticalFlowu8_v2(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* src1Pyr, const nrkPyramidLevel_v2* src2Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels);
/**
 * @brief Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from
 *   image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry
 *   l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x
 *   windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point
 *   (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when
 *   it leaves the image or the gradient matrix is singular.
 *
 * Coordinates are pixels of level 0, divided by 2^l at level l. G sums Ix^2, Ix Iy, Iy^2 over
 * the window, the derivatives the 3x3 Sobel / 8 (grey levels a pixel); singular means det(G /
 * window area) below FLT_EPSILON at level 0 (at a coarser level that, or a point outside it, only
 * skips the level). Levels are packed. When dx1Pyr and dy1Pyr are both given, their float
 * gradient planes (entry l for level l, 0 included: Sobel / 8 of the level, packed) are sampled
 * instead. A point is also lost when the smaller eigenvalue of G / window area is below
 * minEigenvalue at level 0, or the mean absolute difference of the final windows exceeds
 * maxResidue (grey levels). A level stops after maxIterations steps (clamped to 0..100), at a step
 * shorter than minDisplacement (pixels of the level), or when two steps cancel within 0.01 pixel
 * (the guess goes back half a step). lightingNormalized compares windows brought to zero mean and
 * unit deviation. Sizes, windows or pyramid levels the tracker cannot take, or scratch memory that
 * cannot be had, lose every feature.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, packed
 * - `src2` (in): `height` rows x `width` bytes, packed
 * - `src1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; entry 0 is not read
 *   (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `src2Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; entry 0 is not read
 *   (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `dx1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; or NULL (both are
 *   used only when both are given); entry l points to a packed float plane of level l's size, level
 *   0 included
 * - `dy1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel; or NULL (both are
 *   used only when both are given); entry l points to a packed float plane of level l's size, level
 *   0 included
 * - `featureXY` (in): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureXY_out` (out): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureStatus` (out): `featureLen > 0 ? featureLen : 0` int32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src1`, `src2`, `src1Pyr`, `src2Pyr`, `featureXY`, `featureXY_out`, `featureStatus`;
 * `windowWidth & 0x1`; `windowHeight & 0x1`.
 */
NRK_API void nrkTrackLKOpticalFlowf32(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr, const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue, int32_t lightingNormalized);
/**
 * @brief Pyramidal Lucas-Kanade tracking of featureLen points (featureXY, (x, y) float pairs) from
 *   image src1 to src2, coarse to fine over their pyramids (level 0 the images, level l >= 1 entry
 *   l of the level arrays, entry 0 unused): at each level Gauss-Newton steps on a windowWidth x
 *   windowHeight window (odd sides) sampled bilinearly. featureStatus is 1 for a tracked point
 *   (featureXY_out the final guess) and 0 for a lost one (featureXY_out the input point): lost when
 *   it leaves the image or the gradient matrix is singular.
 *
 * Strided levels. As nrkTrackLKOpticalFlowu8_v2, with termCriteria: iterations only
 * (maxIterations clamped to 0..100, epsilon 0.01), epsilon only (30 iterations, maxEpsilon clamped
 * to 0..10) or both; a level stops at a step of at most epsilon pixels. With use_initial_estimate
 * the guess starts at featureXY_estimate (level-0 pixels) instead of featureXY.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `stride`
 * - `src1Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel_v2; entry 0 is not
 *   read (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `src2Pyr` (in): `nPyramidLevels > 0 ? nPyramidLevels : 0` nrkPyramidLevel_v2; entry 0 is not
 *   read (level 0 is the image); entry l >= 1 points to level l, a halving of level l - 1 (rounded
 *   either way), rows of its width at its stride
 * - `featureXY` (in): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureXY_estimate` (in): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureXY_out` (out): `featureLen > 0 ? featureLen * 2 : 0` float32_t
 * - `featureStatus` (out): `featureLen > 0 ? featureLen : 0` int32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, every feature lost, for sizes, windows or pyramid
 *   levels the tracker cannot take or another termCriteria; NORLAK_ENORES, every feature lost,
 *   when scratch memory cannot be had; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`,
 *   `src2`, `src1Pyr`, `src2Pyr`, `featureXY`, `featureXY_estimate`, `featureXY_out`,
 *   `featureStatus`; `windowWidth & 1`; `windowHeight & 1`.
 */
NRK_API nrkStatus nrkTrackLKOpticalFlowu8_v3(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t width, uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* NRK_RESTRICT src1Pyr, const nrkPyramidLevel_v2* NRK_RESTRICT src2Pyr, const float32_t* NRK_RESTRICT featureXY, const float32_t* NRK_RESTRICT featureXY_estimate, float32_t* NRK_RESTRICT featureXY_out, int32_t* NRK_RESTRICT featureStatus, int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t nPyramidLevels, nrkTerminationCriteria termCriteria, int32_t maxIterations, float32_t maxEpsilon, int32_t use_initial_estimate);
/**
 * @brief Block-matching motion between two 8-bit images: for blocks of 16x16 every shiftSize pixels
 *   over the region of interest, the displacement of least sum of absolute differences within a
 *   search area; block positions go to locX, locY, the vectors to mvX, mvY and their number to
 *   *numMv.
 *
 * Block top-left corners sit at (c shiftSize, r shiftSize) for r from roiTop / shiftSize to
 * ceil(roiBottom / shiftSize) - 1 and c likewise from roiLeft, roiRight (right and bottom
 * exclusive), those whose block lies in the image, in raster order (the arrays need room for
 * them). The block of src1 is compared with the blocks of src2 at the displacements centre + (ox,
 * oy), ox from -(searchWidth / 2) to searchWidth / 2 and oy likewise with searchHeight, in steps
 * of searchStep (0 counts as 1); the centre is the zero vector, or with usePrevious the block's
 * vector passed in mvX, mvY (same block order). The centre is tried first, then the offsets in
 * raster order; a candidate wins only at a strictly lower cost, and displacements whose block
 * leaves src2 are skipped (none left: the zero vector). mvX, mvY hold int32_t pixel displacements
 * (src2 position minus src1 position) in uint32_t.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `src2` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `numMv` (out): 1 uint32_t
 * - `locX` (out): `shiftSize ? (roiBottom / shiftSize - roiTop / shiftSize + (roiBottom %
 *   shiftSize != 0)) * (roiRight / shiftSize - roiLeft / shiftSize + (roiRight % shiftSize != 0)) : 0` uint32_t
 * - `locY` (out): `shiftSize ? (roiBottom / shiftSize - roiTop / shiftSize + (roiBottom %
 *   shiftSize != 0)) * (roiRight / shiftSize - roiLeft / shiftSize + (roiRight % shiftSize != 0)) : 0` uint32_t
 * - `mvX` (out): `shiftSize ? (roiBottom / shiftSize - roiTop / shiftSize + (roiBottom %
 *   shiftSize != 0)) * (roiRight / shiftSize - roiLeft / shiftSize + (roiRight % shiftSize != 0)) : 0` uint32_t
 * - `mvY` (out): `shiftSize ? (roiBottom / shiftSize - roiTop / shiftSize + (roiBottom %
 *   shiftSize != 0)) * (roiRight / shiftSize - roiLeft / shiftSize + (roiRight % shiftSize != 0)) : 0` uint32_t
 *
 * @return 0; -1, nothing written, for a zero shiftSize, an empty region or a stride below the
 *   width; -1, nothing computed, unless: non-null `src1`, `src2`, `numMv`, `locX`, `locY`, `mvX`,
 *   `mvY`.
 */
NRK_API int32_t nrkTrackBMOpticalFlow16x16u8(const uint8_t* NRK_RESTRICT src1, const uint8_t* NRK_RESTRICT src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t roiLeft, uint32_t roiTop, uint32_t roiRight, uint32_t roiBottom, uint32_t shiftSize, uint32_t searchWidth, uint32_t searchHeight, uint32_t searchStep, uint32_t usePrevious, uint32_t* numMv, uint32_t* locX, uint32_t* locY, uint32_t* mvX, uint32_t* mvY);
/**
 * @brief Updates a motion history image: where the silhouette src is non-zero dst becomes
 *   timeStamp; elsewhere values older than timeStamp - maxHistory become 0.
 *
 * dst holds the history (int32_t time stamps) and is read and updated in place; a value v is old
 * when v < timeStamp - maxHistory (formed without overflow), and others are kept.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`; `dstStride % 4 == 0`.
 */
NRK_API void nrkUpdateMotionHistoryu8s32(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* NRK_RESTRICT dst, uint32_t dstStride, int32_t timeStamp, int32_t maxHistory);
/**
 * @brief Greedy descent of a hierarchical k-means tree of 36-element signed 8-bit centres (node n
 *   has nodeNumChildren[n], 1 to 10, children in slots 10n + c): from node 0 the child of largest
 *   dot(center, key) x invLenQ32 is taken until a leaf index (numNodes or above) is reached.
 *
 * Slot 10n + c holds the centre (36 values at nodeChildrenCenter + 36 (10n + c)), its inverse
 * length and its index: below numNodes a node to descend into, otherwise the leaf index returned.
 * The product is exact (64 bits); of equal products the lower c wins.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `nodeChildrenCenter` (in): `numNodes * 360` int8_t
 * - `nodeChildrenInvLenQ32` (in): `numNodes * 10` uint32_t
 * - `nodeChildrenIndex` (in): `numNodes * 10` uint32_t
 * - `nodeNumChildren` (in): `numNodes` uint8_t
 * - `key` (in): 36 int8_t
 *
 * @return the leaf index; 0 for a malformed tree; 0, nothing computed, unless: non-null
 *   `nodeChildrenCenter`, `nodeChildrenInvLenQ32`, `nodeChildrenIndex`, `nodeNumChildren`, `key`.
 */
NRK_API uint32_t nrkKMeansTreeSearch36x10s8(const int8_t* NRK_RESTRICT nodeChildrenCenter, const uint32_t* NRK_RESTRICT nodeChildrenInvLenQ32, const uint32_t* NRK_RESTRICT nodeChildrenIndex, const uint8_t* NRK_RESTRICT nodeNumChildren, uint32_t numNodes, const int8_t* NRK_RESTRICT key);
/**
 * @brief Brute-force nearest neighbour of source descriptors among database descriptors grouped by
 *   target (36 signed 8-bit elements, Q38 inverse lengths): the distance is the Q31 cosine
 *   distance; for each source descriptor the nearest row among the targets not ignored is appended
 *   when its distance is below maxDistanceQ31, up to the maximum number of correspondences.
 *
 * The database must be prepared with nrkLinearSearchPrepare8x36s8. The distance of rows a and b is
 * 2^31 - floor(dot(a, b) x invLenA x invLenB / 2^45), exact, clamped to 0 .. 2^32 - 1: (1 - cos)
 * x 2^31 for exact inverse lengths (2^38 / length). Target t's rows are dbLUT[2t] .. dbLUT[2t] +
 * dbLUT[2t+1] - 1 (cut at numDescDB); of equal distances the lower row wins. Source descriptors
 * are taken in order; each correspondence gives the prepared row (idxLUT maps it to the original
 * row), srcDescIdx[s] of its source descriptor and the distance; *numCorrespondences counts them.
 * descDBTargetId is not read.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `dbLUT` (in): `numDBLUT * 2` uint32_t
 * - `descDB` (in): `numDescDB * 36` int8_t
 * - `descDBInvLenQ38` (in): `numDescDB` uint32_t
 * - `descDBTargetId` (in): `numDescDB` uint16_t
 * - `srcDesc` (in): `numSrcDesc * 36` int8_t
 * - `srcDescInvLenQ38` (in): `numSrcDesc` uint32_t
 * - `srcDescIdx` (in): `numSrcDesc` uint32_t
 * - `targetsToIgnore` (in): `numTargetsToIgnore` uint16_t
 * - `correspondenceDBIdx` (out): `maxNumCorrespondences` uint32_t
 * - `correspondencSrcDescIdx` (out): `maxNumCorrespondences` uint32_t
 * - `correspondenceDistanceQ31` (out): `maxNumCorrespondences` uint32_t
 * - `numCorrespondences` (out): 1 uint32_t
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `dbLUT`, `descDB`, `descDBInvLenQ38`, `descDBTargetId`, `srcDesc`, `srcDescInvLenQ38`,
 * `srcDescIdx`, `correspondenceDBIdx`, `correspondencSrcDescIdx`, `correspondenceDistanceQ31`,
 * `numCorrespondences`; `numTargetsToIgnore == 0 || targetsToIgnore`.
 */
NRK_API void nrkLinearSearch8x36s8(const uint32_t* NRK_RESTRICT dbLUT, uint32_t numDBLUT, const int8_t* NRK_RESTRICT descDB, const uint32_t* NRK_RESTRICT descDBInvLenQ38, const uint16_t* NRK_RESTRICT descDBTargetId, uint32_t numDescDB, const int8_t* NRK_RESTRICT srcDesc, const uint32_t* NRK_RESTRICT srcDescInvLenQ38, const uint32_t* NRK_RESTRICT srcDescIdx, uint32_t numSrcDesc, const uint16_t* NRK_RESTRICT targetsToIgnore, uint32_t numTargetsToIgnore, uint32_t maxDistanceQ31, uint32_t* NRK_RESTRICT correspondenceDBIdx, uint32_t* NRK_RESTRICT correspondencSrcDescIdx, uint32_t* NRK_RESTRICT correspondenceDistanceQ31, uint32_t maxNumCorrespondences, uint32_t* NRK_RESTRICT numCorrespondences);
/**
 * @brief Prepares a descriptor database for nrkLinearSearch8x36s8: sorts the rows, inverse lengths
 *   and target ids stably by target in place; idxLUT[prepared row] is the original row, dbLUT[2t],
 *   dbLUT[2t+1] the first row and the row count of target t.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `dbLUT` (out): `numDBLUT * 2` uint32_t
 * - `descDB` (out): `numDescDB * 36` int8_t
 * - `descDBInvLenQ38` (out): `numDescDB` uint32_t
 * - `descDBTargetId` (out): `numDescDB` uint16_t
 * - `idxLUT` (out): `numDescDB` uint32_t
 *
 * @return 0; -1, nothing changed, for a target id of numDBLUT or above or when scratch memory
 *   cannot be had; -1, nothing computed, unless: non-null `dbLUT`, `descDB`, `descDBInvLenQ38`,
 *   `descDBTargetId`, `idxLUT`.
 */
NRK_API int32_t nrkLinearSearchPrepare8x36s8(uint32_t* NRK_RESTRICT dbLUT, uint32_t numDBLUT, int8_t* NRK_RESTRICT descDB, uint32_t* NRK_RESTRICT descDBInvLenQ38, uint16_t* NRK_RESTRICT descDBTargetId, uint32_t* NRK_RESTRICT idxLUT, uint32_t numDescDB);
/**
 * @brief Builds a KD-tree over numVectors 36-element signed 8-bit vectors with their inverse
 *   lengths; *kdtrees receives it (free it with nrkKDTreeDestroy36s8f32). The vectors are read in
 *   place (not copied): they must outlive the tree. numVectors 0 gives an empty tree.
 *
 * vectors holds numVectors x 36 values, row i scaled by invLengths[i] (copied) wherever the tree
 * uses it: the splits and the query distances are taken on v x invLength. The build is
 * deterministic: a node splits on the largest-variance element at its mean, over its first 101
 * vectors at most; a split that leaves one side empty is taken again over all the node's vectors,
 * and where that too is one-sided, at the largest value of the element (the vectors then agree in
 * it up to rounding), or, when they all hold that value, into two halves: every vector lies on the
 * side of each split value that the query's distance bound assumes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `vectors` (in): `numVectors * 36` int8_t; kept by the tree (not copied): they must outlive it
 * - `invLengths` (in): `numVectors` float32_t
 * - `kdtrees` (out): 1 nrkKDTreeDatas8f32*; receives the tree
 *
 * @return 0; 1 or -1 (by the allocation that failed), nothing kept, when memory cannot be had; -1,
 *   nothing computed, unless: non-null `vectors`, `invLengths`, `kdtrees`; `numVectors >= 0`.
 */
NRK_API int32_t nrkKDTreeCreate36s8f32(const int8_t* NRK_RESTRICT vectors, const float32_t* NRK_RESTRICT invLengths, int32_t numVectors, nrkKDTreeDatas8f32** kdtrees);
/**
 * @brief Frees a KD-tree made by nrkKDTreeCreate36s8f32.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kdtrees` (out): not tabulated: a tree from nrkKDTreeCreate36s8f32 (library memory)
 *
 * @return 0; -1, nothing computed, unless: non-null `kdtrees`.
 */
NRK_API int32_t nrkKDTreeDestroy36s8f32(nrkKDTreeDatas8f32* kdtrees);
/**
 * @brief Best-bin-first query of a KD-tree: up to maxNNs nearest vectors to query within maxDist,
 *   with a budget of maxChecks leaves (mask is not read); their indices go to NNInds, their
 *   distances to NNDists (nearest first) and their number to *numNNsFound.
 *
 * The distance is the squared L2 distance of the scaled vectors, sum over i of (invLength v[i] -
 * queryInvLen query[i])^2; maxDist is in the same unit: a vector is reported when its distance is
 * below maxDist. The search examines leaves nearest bin first; past maxChecks leaves it goes on
 * only while fewer than maxNNs vectors are held, so the result is approximate and normally
 * min(maxNNs, numVectors) long before the maxDist cut. NNInds are rows of the vectors given to
 * nrkKDTreeCreate36s8f32; equal distances are ordered by index. NNInds and NNDists need room for
 * min(maxNNs, numVectors) entries. A query uses the tree's working state: query one tree from one
 * thread at a time.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `kdtrees` (out): not tabulated: a tree from nrkKDTreeCreate36s8f32 (library memory)
 * - `query` (in): 36 int8_t
 * - `mask` (in): 0 uint8_t; not read
 * - `numNNsFound` (out): 1 int32_t
 * - `NNInds` (out): `maxNNs` int32_t
 * - `NNDists` (out): `maxNNs` float32_t
 *
 * @return 0; -1 when memory cannot be had; -1, nothing computed, unless: non-null `kdtrees`,
 *   `query`, `kdtrees->nodes`, `numNNsFound`, `NNInds`, `NNDists`; `queryInvLen >= 0.0`;
 *   `maxDist >= 0.0`; `maxNNs >= 0`; `maxChecks >= 0`.
 */
NRK_API int32_t nrkKDTreeQuery36s8f32(nrkKDTreeDatas8f32* kdtrees, const int8_t* NRK_RESTRICT query, float32_t queryInvLen, int32_t maxNNs, float32_t maxDist, int32_t maxChecks, const uint8_t* NRK_RESTRICT mask, int32_t* numNNsFound, int32_t* NRK_RESTRICT NNInds, float32_t* NRK_RESTRICT NNDists);
/**
 * @brief Mean shift of window over a 8-bit probability image: the window (clipped to the image)
 *   moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even)
 *   until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`;
 *   `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API uint32_t nrkMeanShiftu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
/**
 * @brief Mean shift of window over a 32-bit probability image: the window (clipped to the image)
 *   moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even)
 *   until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API uint32_t nrkMeanShifts32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
/**
 * @brief Mean shift of window over a float probability image: the window (clipped to the image)
 *   moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even)
 *   until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API uint32_t nrkMeanShiftf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria);
/**
 * @brief CamShift of window over a 8-bit probability image: the window (clipped to the image) moves
 *   to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until
 *   criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre). Then the window grown by 10 pixels on every side gives the
 *   moments of the equivalent ellipse: the window becomes the box around it and circuBox the
 *   oriented box (centre, size, angle in degrees in [0, 180)).
 *
 * circuBox, in whole pixels and degrees (rounded): x, y the centre of the new window; rows and
 * columns the ellipse's major and minor axes, 4 standard deviations each; orientation 90 plus the
 * major axis' angle from the x axis toward y (y down), modulo 180: 0 for a vertical axis, 90 for a
 * horizontal one. When the grown window holds no mass, circuBox is all 0 and the window the grown
 * one.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 * - `circuBox` (out): 1 nrkBox2D
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`, `circuBox`;
 *   `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API uint32_t nrkConAdaTracku8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
/**
 * @brief CamShift of window over a 32-bit probability image: the window (clipped to the image)
 *   moves to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even)
 *   until criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre). Then the window grown by 10 pixels on every side gives the
 *   moments of the equivalent ellipse: the window becomes the box around it and circuBox the
 *   oriented box (centre, size, angle in degrees in [0, 180)).
 *
 * circuBox, in whole pixels and degrees (rounded): x, y the centre of the new window; rows and
 * columns the ellipse's major and minor axes, 4 standard deviations each; orientation 90 plus the
 * major axis' angle from the x axis toward y (y down), modulo 180: 0 for a vertical axis, 90 for a
 * horizontal one. When the grown window holds no mass, circuBox is all 0 and the window the grown
 * one.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 * - `circuBox` (out): 1 nrkBox2D
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`, `circuBox`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API uint32_t nrkConAdaTracks32(const int32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
/**
 * @brief CamShift of window over a float probability image: the window (clipped to the image) moves
 *   to the centre of mass of the pixels it covers (shift rounded to nearest, ties to even) until
 *   criteria.max_iter iterations (at least 1), an empty window, or a squared shift below
 *   round(epsilon^2). The last window is written back (a window that misses the image restarts as a
 *   1x1 window at the image centre). Then the window grown by 10 pixels on every side gives the
 *   moments of the equivalent ellipse: the window becomes the box around it and circuBox the
 *   oriented box (centre, size, angle in degrees in [0, 180)).
 *
 * circuBox, in whole pixels and degrees (rounded): x, y the centre of the new window; rows and
 * columns the ellipse's major and minor axes, 4 standard deviations each; orientation 90 plus the
 * major axis' angle from the x axis toward y (y down), modulo 180: 0 for a vertical axis, 90 for a
 * horizontal one. When the grown window holds no mass, circuBox is all 0 and the window the grown
 * one.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `window` (out): 1 nrkRectangleInt
 * - `circuBox` (out): 1 nrkBox2D
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4` bytes.
 * @return the number of iterations run (from 1); 0 for an image or window of zero width or height
 *   (nothing written); 0, nothing computed, unless: non-null `src`, `window`, `circuBox`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API uint32_t nrkConAdaTrackf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox);
/**
 * @brief Hough circle detection on an 8-bit image: Canny edges (cannyThreshold), a centre
 *   accumulator over radii minRadius .. maxRadius, centres above accThreshold at least minDist
 *   apart; up to maxCircle circles go to circles and their number to *numCircle.
 *
 * Edges of the image smoothed by the 3x3 Gaussian, Canny thresholds cannyThreshold / 2 (at least 1)
 * and cannyThreshold; every edge pixel votes along its gradient line at distances minRadius ..
 * maxRadius (0: the larger image side), both ways. Accumulator cells of at least accThreshold votes
 * that are local maxima (above the left and upper neighbours, not below the right and lower ones)
 * are taken strongest first (ties in raster order), skipping those nearer than minDist to a circle
 * already accepted; each gets the radius r (minRadius .. maxRadius, at least 1) with the most edge
 * pixels at rounded distance r per unit of r (ties to the smaller r), and is accepted when that
 * count is at least accThreshold. Centres and radii are whole pixels. data is not used (but must
 * not be NULL). Images under 3 or over 2^19 pixels a side, or scratch memory that cannot be had,
 * give no circle (the last two with a record under "norlak_lib_log").
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `circles` (out): `maxCircle` nrkCircle
 * - `numCircle` (out): 1 uint32_t
 * - `data` (in): 1 byte
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `circles`, `numCircle`, `data`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkHoughCircleu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, nrkCircle* circles, uint32_t* numCircle, uint32_t maxCircle, uint32_t minDist, uint32_t cannyThreshold, uint32_t accThreshold, uint32_t minRadius, uint32_t maxRadius, void* data);
/**
 * @brief Hough line segments of an 8-bit edge image: votes in 32x32 tiles, at most three peaks a
 *   tile above threshold, and the peaks of neighbouring tiles chained into image-wide segments
 *   fitted by least squares; up to maxLines segments (start and end in image coordinates) go to
 *   pLines and their number to *pNumLines (set to 0 first; images wider or taller than 32767 give
 *   none).
 *
 * Every non-zero pixel of a tile votes for 64 angles (steps of pi/64) at distances rounded to whole
 * pixels; a tile peak is a local maximum of the tile's accumulator with more than trunc(8
 * threshold) + 8 votes, the three largest of a tile kept. An image wider or taller than 32767, or
 * with rows more than INT32_MAX bytes apart, leaves a "... Assertion failed" record under
 * "norlak_lib_log" with its count of 0.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `pNumLines` (out): 1 uint32_t
 * - `pLines` (out): `maxLines` nrkLine
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `pNumLines`, `pLines`; `srcStride == 0 || srcStride >= srcWidth`.
 */
NRK_API void nrkHoughLineu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t threshold, uint32_t maxLines, uint32_t* pNumLines, nrkLine* pLines);
/**
 * @brief Finds gradient maxima along a normal: samples the image on the line through pos in
 *   direction normal, maxDistance each way, and lists the offsets (k - maxDistance, as floats)
 *   where the derivative of the samples is a local maximum of at least minGradient, subject to
 *   maxAngleDiff; up to maxNumMaxima go to maxima, their number to *numMaxima.
 *
 * Sample k (0 .. 2 maxDistance) lies at pos + (k - maxDistance) normal (normal is not normalised:
 * its length is the step), rounded to a pixel; it is the sum of that pixel and its 4 neighbours
 * shifted right by 2. D[k] = S[k+1] - S[k-1] (intensity rising along normal is positive); k = 1 ..
 * 2 maxDistance - 1 is listed, in order, when D[k] >= minGradient, D[k] >= D[k-1], D[k] > D[k+1],
 * and the 3x3 Sobel gradient g there is non-zero with (g . normal)^2 / |g|^2 >= maxAngleDiff: for
 * a unit normal maxAngleDiff is the least squared cosine between gradient and normal.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `pos` (in): 2 float32_t
 * - `normal` (in): 2 float32_t
 * - `maxima` (out): `maxNumMaxima` float32_t
 * - `numMaxima` (out): 1 uint32_t
 *
 * A zero stride stands for `srcStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EFAIL, nothing written, when an end of the sampled line lies
 *   within maxDistance + 2 of an image edge; NORLAK_EFAIL when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `pos`, `normal`, `maxima`,
 *   `numMaxima`; non-zero `srcWidth`, `srcHeight`, `maxDistance`, `maxNumMaxima`.
 */
NRK_API nrkStatus nrkFindMultipleMaximau8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const float32_t* NRK_RESTRICT pos, const float32_t* NRK_RESTRICT normal, uint32_t maxDistance, uint32_t maxNumMaxima, int32_t minGradient, float32_t maxAngleDiff, float32_t* NRK_RESTRICT maxima, uint32_t* NRK_RESTRICT numMaxima);
/**
 * @brief Detects straight line segments on an 8-bit image pyramid (the working level blurred first
 *   when doBlurImage is set): pixels of gradient magnitude at least minMagnitude are grown into
 *   runs of similar angle (within acos(maxLineAngle)), refined on the finer level, fitted by least
 *   squares; segments of at least minLineLength, up to maxLineNum - 1, go to lineSegments, their
 *   points to indexBuffer and their number to *numLineSegments.
 *
 * The working level is srcPyr[0] for pyrLevel 1; from 2 on it is srcPyr[1], whose points are then
 * refined on srcPyr[0]. Gradients are the 2x2 differences halved (floor); a pixel is strong when
 * gx^2 + gy^2 >= minMagnitude^2. Seeds are taken in raster order and grow through 8-neighbours
 * whose gradient angle lies within acos(maxLineAngle) radians of the run's mean angle (maxLineAngle
 * is a cosine). A segment is kept when its seed and last point lie more than minLineLength apart
 * and its fitted ends at least minLineLength. In each nrkLineSegment: start and end in srcPyr[0]
 * pixels; normal the (cos, sin) of the seed's gradient angle; nPoints; pointsStartIndex the index
 * of its first point in indexBuffer (UINT32_MAX without one); sumMag the sum of gx^2 + gy^2 over
 * its points after the seed. indexBuffer, when not NULL, holds maxLineNum x (srcPyr[0] width +
 * height) entries (zeroed first), each point as width x y + x. A working level of 8 or fewer rows
 * or columns finds no segment, and so does a maxLineNum of 0 or 1: *numLineSegments is then 0 and
 * lineSegments is not written (with 0, indexBuffer has no entries and is not written either).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `srcPyr` (in): `pyrLevel > 1 ? 2 : 1` nrkPyramidLevel_v2; entry 0, and from pyrLevel 2 on entry
 *   1 (the working level), point to rows of their width at their stride
 * - `indexBuffer` (out): not tabulated: maxLineNum x (srcPyr[0] width + height) uint32_t, or NULL:
 *   level 0's sizes are srcPyr's own
 * - `lineSegments` (out): `maxLineNum > 0 ? maxLineNum - 1 : 0` nrkLineSegment
 * - `numLineSegments` (out): 1 uint32_t
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM for a working level (or, refining, srcPyr[0]) without
 *   pixels or with a stride below its width; NORLAK_EFAIL for a level wider or taller than 65535
 *   (32767 when refining) or when scratch memory cannot be had; NORLAK_EBADPARAM, nothing written,
 *   unless: non-null `srcPyr`, `lineSegments`, `numLineSegments`; `pyrLevel > 0`;
 *   `doBlurImage <= 1`; `maxLineAngle >= 0.5`; `maxLineAngle < 1.0`; `minLineLength > 1`;
 *   `minMagnitude > 1`.
 */
NRK_API nrkStatus nrkImageDetectLineSegmentsu8(const nrkPyramidLevel_v2* NRK_RESTRICT srcPyr, uint32_t pyrLevel, uint32_t doBlurImage, float32_t maxLineAngle, uint32_t minLineLength, uint32_t minMagnitude, uint32_t maxLineNum, uint32_t* NRK_RESTRICT indexBuffer, nrkLineSegment* NRK_RESTRICT lineSegments, uint32_t* NRK_RESTRICT numLineSegments);
/**
 * @brief Generalised local binary pattern of an 8-bit image: each code compares neighbors samples
 *   on a circle of radius with the centre; dst has srcWidth - 2 radius codes a row and srcHeight -
 *   2 radius rows.
 *
 * dst (x, y) is the code of src (x + radius, y + radius). Bit i (0 .. neighbors - 1; the others are
 * 0) is set when the sample at angle 2 pi i / neighbors, bilinear from Q15 offsets (row radius cos,
 * column -radius sin: sample 0 directly below the centre, the next ones turning through the left),
 * is at least the centre (a sample equal to it sets the bit). An image of at most 2 radius rows
 * writes nothing.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight > 2 * radius ? srcHeight - 2 * radius : 1` rows x
 *   `srcWidth - 2 * radius` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth - 2 * radius` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 *   `2 * radius <= srcWidth`; `dstStride == 0 || dstStride >= srcWidth - 2 * radius`;
 *   `neighbors >= 1`; `neighbors <= 8`.
 */
NRK_API nrkStatus nrkGLBPu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t radius, uint32_t neighbors, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Two-class SVM decision values: for each of vecNum vectors (vecStride bytes apart),
 *   confidence = sum over the svNum support vectors (svLen floats, svStride bytes apart) of svCoef
 *   x K(sv, vec) - rho, with the linear, polynomial ((gamma u.v + coef0)^degree), RBF (exp(-gamma
 *   |u - v|^2)) or sigmoid (tanh(gamma u.v + coef0)) kernel.
 *
 * The RBF and sigmoid kernels use a fast exponential built on the float bit pattern: exp(t) comes
 * out between 3.9% below and 2.1% above the true value (for t down to -87; below, about 1e-38),
 * the sigmoid within 0.02 of tanh. Dot products are those of nrkDotProductf32, the RBF distance
 * summed in index order.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `sv` (in): `svNum` rows x `svLen * 4` bytes, stride `svStride`
 * - `svCoef` (in): `svNum` float32_t
 * - `vec` (in): `vecNum` rows x `svLen * 4` bytes, stride `vecStride`
 * - `confidence` (out): `vecNum` float32_t
 *
 * A zero stride stands for `svStride` = `svLen * 4`, `vecStride` = `svLen * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for an unknown kernel type;
 *   NORLAK_ENORES, nothing written, when scratch memory cannot be had; NORLAK_EBADPARAM, nothing
 *   written, unless: non-null `sv`, `svCoef`, `vec`, `confidence`; non-zero `svLen`, `svNum`,
 *   `vecNum`; `(kernelType != NORLAK_SVM_POLY && kernelType != NORLAK_SVM_RBF && kernelType !=
 *   NORLAK_SVM_SIGMOID) || (gamma > 0.0 && (kernelType != NORLAK_SVM_POLY || degree > 0))`;
 *   `svStride == 0 || svStride >= svLen * 4`; `vecStride == 0 || vecStride >= svLen * 4`.
 */
NRK_API nrkStatus nrkSVMPredict2Classf32(nrkSVMKernelType kernelType, uint32_t degree, float32_t gamma, float32_t coef0, const float32_t* NRK_RESTRICT sv, uint32_t svLen, uint32_t svNum, uint32_t svStride, const float32_t* NRK_RESTRICT svCoef, float32_t rho, const float32_t* NRK_RESTRICT vec, uint32_t vecNum, uint32_t vecStride, float32_t* NRK_RESTRICT confidence);

/** @} */

/**
 * @defgroup transforms Frequency transforms
 *
 * nrkDWTHarrTransposeu8 and nrkIDWTHarrTransposes16 are older names of nrkDWTHaarTransposeu8 and
 * nrkIDWTHaarTransposes16 (the same transforms); call the latter.
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkEdgeWeightings16() | Wavelet-domain edge weighting of the detail coefficients of a one-level wavelet map in natural quadrants (as nrkDWTHaaru8 and nrkDWT53Tabs16 lay it out), in place: each is scaled by a Q15 gain that grows with the local gradient of the LL band, and loses at most a threshold of its magnitude | nrkEdgeWeightings16() |
 * | nrkDWTHaaru8() | One-level 2-D Haar wavelet of an 8-bit image into int16 coefficients in natural quadrants (low bands first in each direction: LL top left; high along the rows and low down the columns top right; the reverse bottom left; HH bottom right) | nrkDWTHaaru8() |
 * | nrkIDWTHaars16() | Inverse of nrkDWTHaaru8: int16 coefficients in natural quadrants back to 8-bit pixels, clamped to 0..255 | nrkIDWTHaars16() |
 * | nrkDWTHaarTransposeu8() | One-level 2-D Haar wavelet of an 8-bit image into int16 coefficients in the transposed layout (srcWidth rows of srcHeight coefficients): row k, column r holds the value that nrkDWTHaaru8 puts at row r, column k | nrkDWTHaarTransposeu8() |
 * | nrkDWTHarrTransposeu8() | Older name of nrkDWTHaarTransposeu8: the same transform | nrkDWTHarrTransposeu8() |
 * | nrkIDWTHaarTransposes16() | Inverse of nrkDWTHaarTransposeu8: srcHeight rows of srcWidth transposed int16 coefficients back to srcWidth rows of srcHeight 8-bit pixels, clamped to 0..255 | nrkIDWTHaarTransposes16() |
 * | nrkIDWTHarrTransposes16() | Older name of nrkIDWTHaarTransposes16: the same transform | nrkIDWTHarrTransposes16() |
 * | nrkDWT53Tabs16() | One-level 2-D LeGall 5/3 wavelet of an int16 image (whole-sample symmetric extension at the edges) into int16 coefficients in natural quadrants (LL top left, HH bottom right, as nrkDWTHaaru8 lays them out) | nrkDWT53Tabs16() |
 * | nrkIDWT53Tabs16() | Inverse of nrkDWT53Tabs16: int16 coefficients in natural quadrants back to int16 samples | nrkIDWT53Tabs16() |
 * | nrkDWT53TabTransposes16() | One-level 2-D LeGall 5/3 wavelet of an int16 image into int16 coefficients in the transposed layout (srcWidth rows of srcHeight coefficients): row k, column r holds the value that nrkDWT53Tabs16 puts at row r, column k | nrkDWT53TabTransposes16() |
 * | nrkIDWT53TabTransposes16() | Inverse of nrkDWT53TabTransposes16: srcHeight rows of srcWidth transposed coefficients in, srcWidth rows of srcHeight samples out | nrkIDWT53TabTransposes16() |
 * | nrkDCTu8() | Forward 8x8 DCT of an 8-bit image, block by block, into int16 coefficients with the JPEG normalisation of the level-shifted block: F(u, v) = C(u) C(v) / 4 x the sum over the block of (p[y][x] - 128) cos((2y + 1) u pi / 16) cos((2x + 1) v pi / 16), C(0) = 1/sqrt(2), C(u) = 1 otherwise, rounded; a constant block c has DC 8c - 1024 (C, see below for NEON) | nrkDCTu8() |
 * | nrkIDCTs16() | Inverse 8x8 DCT of int16 coefficients in the layout and normalisation of nrkDCTu8 back to 8-bit pixels: p[y][x] = 128 + the sum over u, v of C(u) C(v) / 4 F(u, v) cos((2y + 1) u pi / 16) cos((2x + 1) v pi / 16), rounded and clamped to 0..255; whole blocks only (srcWidth and srcHeight multiples of 8) | nrkIDCTs16() |
 * | nrkFFTu8() | Fixed-point 2-D FFT of an 8-bit image: srcHeight rows of srcWidth real samples to srcHeight rows of srcWidth complex values (two floats each), the full unnormalised spectrum | nrkFFTu8() |
 * | nrkIFFTf32() | Inverse of nrkFFTu8: rows 0 .. srcHeight/2 of a spectrum (srcWidth floats a row) to srcHeight rows of srcWidth/2 8-bit samples | nrkIFFTf32() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Wavelet-domain edge weighting of the detail coefficients of a one-level wavelet map in
 *   natural quadrants (as nrkDWTHaaru8 and nrkDWT53Tabs16 lay it out), in place: each is scaled by
 *   a Q15 gain that grows with the local gradient of the LL band, and loses at most a threshold of
 *   its magnitude. The LL band is only read.
 *
 * The map has edgeMapWidth x edgeMapHeight int16 values; LL is its top-left cw x ch block,
 * cw = ceil(edgeMapWidth / 2), ch = ceil(edgeMapHeight / 2). At LL position (i, j), with x the LL
 * values (an index -1 reads index 1, an index cw or ch the last one):
 * - s(r) = x[r][j-1] + 2 x[r][j] + x[r][j+1], u(c) = x[i-1][c] + 2 x[i][c] + x[i+1][c],
 *   gv = |s(i) - s(i+1)| and gh = |u(j) - u(j+1)|: gradients in 4 times the LL units, 0 in the
 *   last LL row (gv) and column (gh);
 * - the coefficient at row ch + i, column j is weighted with G = min(gv, edge_limit) and
 *   T = hl_threshold; the one at (i, cw + j) with G = min(gh, edge_limit) and T = hl_threshold; the
 *   one at (ch + i, cw + j) with G = min((gv + gh) >> 1, edge_limit) and T = hh_threshold;
 * - a coefficient c of magnitude m becomes sign(c) x max((m (weight + edge_denoise_factor G) +
 *   2^14) >> 15, m - T).
 *
 * So weight is the gain where LL is flat (Q15: 32768 is 1), edge_denoise_factor the Q15 gain added
 * per unit of G, edge_limit caps G (in G's units) and hl_threshold, hh_threshold (in coefficient
 * units) bound the shrinking. The arithmetic is unsigned 32-bit and wraps (edge_limit and m - T are
 * taken as int32, -32768 has magnitude 32768); the result keeps its low 16 bits. Every detail
 * coefficient of the map is weighted, at odd sizes too: with an odd edgeMapWidth the last LL
 * column has only its coefficients at (ch + i, cw - 1), weighted with G = min(gv, edge_limit) and
 * T = hl_threshold; with an odd edgeMapHeight the last LL row has only those at (ch - 1, cw + j),
 * weighted with G = min(gh, edge_limit) and T = hl_threshold. An edge_limit of 0, or cw or ch
 * below 2, leaves the map as it is. A zero stride stands for packed rows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `edgeMap` (out): `edgeMapHeight` rows x `edgeMapWidth * 2` bytes, stride `edgeMapStride`
 *   rounded down to a multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `edgeMap`; non-zero `edgeMapWidth`, `edgeMapHeight`;
 * `edgeMapStride == 0 || edgeMapStride >= edgeMapWidth * 2`.
 */
NRK_API void nrkEdgeWeightings16(int16_t* NRK_RESTRICT edgeMap, const uint32_t edgeMapWidth, const uint32_t edgeMapHeight, const uint32_t edgeMapStride, const uint32_t weight, const uint32_t edge_limit, const uint32_t hl_threshold, const uint32_t hh_threshold, const uint32_t edge_denoise_factor);
/**
 * @brief One-level 2-D Haar wavelet of an 8-bit image into int16 coefficients in natural quadrants
 *   (low bands first in each direction: LL top left; high along the rows and low down the columns
 *   top right; the reverse bottom left; HH bottom right).
 *
 * Along the rows, then down the columns (the column pass takes the rounded int16 coefficients of
 * the row pass), a sample pair a = x[2k], b = x[2k+1] gives the low coefficient k = ((a + b) x
 * 23170 + 2^14) >> 15 and the high coefficient k = ((a - b) x 23170 + 2^14) >> 15, and the lone
 * last sample x of an odd line gives (x x 46340 + 2^14) >> 15: 23170 and 46340 are 1/sqrt(2) and
 * sqrt(2) in Q15, both below the true factors by 2.05e-5 of the value. So where (a +- b) / sqrt(2)
 * lies past a half by less than 2.05e-5 of its magnitude (under 0.011), the coefficient comes out
 * one nearer zero than that value rounded halves up (a row pair summing to 169 gives 119, not 120),
 * and the column pass carries such differences on. LL is about twice the mean of a 2x2 block (a
 * constant image c gives LL 2c or one off it, and no details), and every coefficient lies in
 * the range from -255 to 511. A line of n samples has ceil(n/2) low and floor(n/2) high
 * coefficients. Zero strides stand for packed rows. When scratch memory cannot be had nothing is
 * written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkDWTHaaru8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse of nrkDWTHaaru8: int16 coefficients in natural quadrants back to 8-bit pixels,
 *   clamped to 0..255.
 *
 * Along the rows, then down the columns (the column pass takes the rounded values of the row pass,
 * kept to their low 16 bits), low L and high H go back to x[2k] = ((L + H) x 23170 + 2^14) >> 15
 * and x[2k+1] = ((L - H) x 23170 + 2^14) >> 15, and the lone last low coefficient L of an odd line
 * to (L x 23170 + 2^14) >> 15; the pixels are then clamped to 0..255. 23170 is 1/sqrt(2) in Q15,
 * below the true factor by 2.05e-5 of the value, so where (L +- H) / sqrt(2) lies past a half by
 * less than that, the value comes out one nearer zero than it rounded halves up: coefficients LL
 * 100, HL 69 over LH 0, HH 0 give 84, 16 over 84, 16, where the true factors give 85 in column 0
 * (the row pair sums to 169: 119, not 120). A round trip (nrkDWTHaaru8, then this) returns every
 * pixel within 2 levels: each 2x2 block comes back from its own four coefficients, and of all 2^32
 * blocks of pixels the worst come back 2 off (0, 0 over 0, 3 comes back 0, 0 over 0, 1), the
 * pairs and lone pixels of odd sides within 1. A line of n samples has ceil(n/2) low and floor(n/2)
 * high coefficients. Zero strides stand for packed rows. When scratch memory cannot be had nothing
 * is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcStride % 2 == 0`.
 */
NRK_API void nrkIDWTHaars16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief One-level 2-D Haar wavelet of an 8-bit image into int16 coefficients in the transposed
 *   layout (srcWidth rows of srcHeight coefficients): row k, column r holds the value that
 *   nrkDWTHaaru8 puts at row r, column k.
 *
 * A line of n samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for
 * packed rows. When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcHeight * 2`.
 */
NRK_API void nrkDWTHaarTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Older name of nrkDWTHaarTransposeu8: the same transform.
 *
 * A line of n samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for
 * packed rows. When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcHeight * 2`.
 */
NRK_API void nrkDWTHarrTransposeu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse of nrkDWTHaarTransposeu8: srcHeight rows of srcWidth transposed int16
 *   coefficients back to srcWidth rows of srcHeight 8-bit pixels, clamped to 0..255.
 *
 * For the coefficients of a W x H image pass srcWidth = H and srcHeight = W. The filters are those
 * of nrkIDWTHaars16, Q15 constants and rounding included, the passes taken in the other order:
 * along the source rows first (the image's columns), then along the image's rows. So results may
 * differ from it by rounding: coefficients LL 100, HL 69 over LH 0, HH 0 come back 85, 16 over 85,
 * 16 here (the columns give 71 and 49, whose sum 120 gives 85) and 84, 16 over 84, 16 there. A
 * round trip (nrkDWTHaarTransposeu8, then this) also returns every pixel within 2 levels: of all
 * 2^32 2x2 blocks the worst come back 2 off (0, 0 over 2, 5 comes back 0, 0 over 4, 5, and 0, 0
 * over 0, 3 as 0, 0 over 0, 1), the pairs and lone pixels of odd sides within 1. A line of n
 * samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for packed rows.
 * When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcHeight`; `srcStride % 2 == 0`.
 */
NRK_API void nrkIDWTHaarTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Older name of nrkIDWTHaarTransposes16: the same transform.
 *
 * A line of n samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for
 * packed rows. When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight` bytes, stride `dstStride`
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcHeight`; `srcStride % 2 == 0`.
 */
NRK_API void nrkIDWTHarrTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief One-level 2-D LeGall 5/3 wavelet of an int16 image (whole-sample symmetric extension at
 *   the edges) into int16 coefficients in natural quadrants (LL top left, HH bottom right, as
 *   nrkDWTHaaru8 lays them out).
 *
 * Along the rows, then down the columns, the low coefficient k is sqrt(2) (-x[2k-2] + 2 x[2k-1] +
 * 6 x[2k] + 2 x[2k+1] - x[2k+2]) / 8 and the high coefficient k is (x[2k+1] - (x[2k] + x[2k+2]) /
 * 2) / sqrt(2), each rounded (halves up, Q14 and Q15 constants); a line of one sample is
 * multiplied by sqrt(2). This is the linear filter pair, not the reversible integer lifting: a
 * constant image c gives LL of about 2c and no details. Results keep their low 16 bits; LL can
 * reach 4.5 times the largest input magnitude, so inputs within -7281..7281 never wrap. A line of
 * n samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for packed rows.
 * When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `srcStride % 2 == 0`.
 */
NRK_API void nrkDWT53Tabs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse of nrkDWT53Tabs16: int16 coefficients in natural quadrants back to int16 samples.
 *
 * The synthesis uses the forward filters (symmetric extension at the edges): with low L and high H,
 * x[2k] = (L[k] - (H[k-1] + H[k]) / 2) / sqrt(2) and x[2k+1] = sqrt(2) (-H[k-1] + 2 L[k] + 6 H[k] +
 * 2 L[k+1] - H[k+1]) / 8, rounded; results and the intermediate keep their low 16 bits. A round
 * trip (nrkDWT53Tabs16, then this) returns every sample within 4 of the input when no input
 * magnitude exceeds 400, within 5 up to 3600, 6 up to 6900 and 7 up to the forward transform's
 * no-wrap bound of 7281: the roundings of the first three passes (at most 1/2 each) reach a sample
 * through the synthesis filters by at most 4.372 in all, the Q14 and Q15 constants miss perfect
 * reconstruction by at most 3.07e-4 of the largest input magnitude M, and the last pass rounds the
 * result, so a sample comes back within 4.372 + 3.07e-4 M + 0.5, rounded down. The worst inputs
 * found come back 4 off with magnitudes up to 400, 5 up to 2000 and 6 up to 7281, though in an
 * image nearly every sample comes back within 2. A line of n samples has ceil(n/2) low and
 * floor(n/2) high coefficients. Zero strides stand for packed rows. When scratch memory cannot be
 * had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`; `srcStride % 2 == 0`.
 */
NRK_API void nrkIDWT53Tabs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief One-level 2-D LeGall 5/3 wavelet of an int16 image into int16 coefficients in the
 *   transposed layout (srcWidth rows of srcHeight coefficients): row k, column r holds the value
 *   that nrkDWT53Tabs16 puts at row r, column k.
 *
 * A line of n samples has ceil(n/2) low and floor(n/2) high coefficients. Zero strides stand for
 * packed rows. When scratch memory cannot be had nothing is written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcHeight * 2`; `srcHeight > 1`; `srcStride % 2 == 0`.
 */
NRK_API void nrkDWT53TabTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse of nrkDWT53TabTransposes16: srcHeight rows of srcWidth transposed coefficients in,
 *   srcWidth rows of srcHeight samples out.
 *
 * For the coefficients of a W x H image pass srcWidth = H and srcHeight = W (so an image one sample
 * wide cannot be inverted here). The filters are those of nrkIDWT53Tabs16, the passes taken in the
 * other order (along the source rows first, the image's columns, then along the image's rows), so
 * results may differ from it by rounding. A round trip (nrkDWT53TabTransposes16, then this) returns
 * every sample within 3 of the input when no input magnitude M exceeds 1300, within 5 up to 3600, 6
 * up to 6900 and 7 up to the forward transform's no-wrap bound of 7281. The first bound holds
 * because this order undoes the forward's column pass at once, on the whole numbers the row pass
 * left: the roundings of the forward's column pass and of the first pass here come back only as a
 * whole-number shift of each intermediate, at most 1 while M <= 1300 (the column filter carries
 * those roundings by at most 1.061, and its miss of perfect reconstruction adds at most 1.533e-4 of
 * the intermediate's magnitude, 2.122 M + 0.5). With the forward row pass's roundings (1.061
 * through the synthesis filter), the shifts (2.122 per unit), the row filters' miss (1.533e-4 M)
 * and the last rounding, a sample comes back within 3.683 + 1.533e-4 M, rounded down. The other
 * bounds are those of nrkIDWT53Tabs16, whose derivation holds for this order too (the same filters
 * carry each rounding, and the constants miss by the same map). The worst inputs found come back 3
 * off with magnitudes up to 3000 and 6 up to 7281; the blocks that come back 4 and 5 off through
 * nrkIDWT53Tabs16 come back 3 off here. A line of n samples has ceil(n/2) low and floor(n/2) high
 * coefficients. Zero strides stand for packed rows. When scratch memory cannot be had nothing is
 * written.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcWidth` rows x `srcHeight * 2` bytes, stride `dstStride` rounded down to a
 *   multiple of 2 bytes
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcHeight * 2`; `srcHeight > 1`; `srcStride % 2 == 0`.
 */
NRK_API void nrkIDWT53TabTransposes16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Forward 8x8 DCT of an 8-bit image, block by block, into int16 coefficients with the JPEG
 *   normalisation of the level-shifted block: F(u, v) = C(u) C(v) / 4 x the sum over the block of
 *   (p[y][x] - 128) cos((2y + 1) u pi / 16) cos((2x + 1) v pi / 16), C(0) = 1/sqrt(2), C(u) = 1
 *   otherwise, rounded; a constant block c has DC 8c - 1024 (C, see below for NEON).
 *
 * F(u, v) of the block whose top-left pixel is (8 bx, 8 by) lands at dst row 8 by + u, column
 * 8 bx + v (natural order, not zigzag); |F| is at most 1024. A block crossing the right or bottom
 * edge is completed by repeating the last column and row; dst holds ceil(srcHeight/8) x 8 rows of
 * ceil(srcWidth/8) x 8 coefficients. Zero strides stand for srcWidth and that padded row.
 *
 * C and NEON differ by design. C rounds both passes to nearest, the NEON kernel truncates: its
 * coefficients equal C's or are one lower, a constant block c gives DC 8c - 1025 for every c but 0,
 * and a round trip through nrkIDCTs16 returns pixels within 6 levels with NEON, within 2 with C.
 * Both honour an odd dstStride (coefficient rows an odd number of bytes apart).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): 1 row x `((srcHeight + 7) / 8 * 8 - 1) * (dstStride ? dstStride : (srcWidth + 7) /
 *   8 * 16) + (srcWidth + 7) / 8 * 16` bytes
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: NEON truncates where C rounds (coefficients equal or one lower); no bound.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= (srcWidth + 7) / 8 * 8 * 2`.
 */
NRK_API void nrkDCTu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse 8x8 DCT of int16 coefficients in the layout and normalisation of nrkDCTu8 back to
 *   8-bit pixels: p[y][x] = 128 + the sum over u, v of C(u) C(v) / 4 F(u, v) cos((2y + 1) u pi /
 *   16) cos((2x + 1) v pi / 16), rounded and clamped to 0..255; whole blocks only (srcWidth and
 *   srcHeight multiples of 8). Zero strides stand for packed rows.
 *
 * C and NEON differ by design. C computes in 32-bit integers (sums wrap near the int32 limit),
 * NEON in saturating 16-bit arithmetic. On the coefficients of 8-bit blocks, quantised or not,
 * the two agree within one level; coefficients whose exact pixels lie far outside 0..255 (beyond
 * about -200..450) saturate in NEON and come out different, up to 255 levels apart. Both honour
 * an odd srcStride.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @par C and NEON
 * C and NEON give the same bits, except in:
 * - `dst`: NEON saturates 16-bit sums for coefficients of blocks far outside 0..255; no bound.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth`; `srcWidth % 8 == 0`; `srcHeight % 8 == 0`.
 */
NRK_API void nrkIDCTs16(const int16_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Fixed-point 2-D FFT of an 8-bit image: srcHeight rows of srcWidth real samples to
 *   srcHeight rows of srcWidth complex values (two floats each), the full unnormalised spectrum.
 *   Sizes are powers of two up to 4096.
 *
 * With W = srcWidth, H = srcHeight, row m, column k holds (real part, imaginary part) of
 * X[m][k] = the sum over y, x of p[y][x] e^(-2 pi i (k x / W + m y / H)); X[0][0] is the sum of
 * the pixels. The transform runs in 32-bit fixed point (the samples scaled by 2^(23 - log2(W H)),
 * at most 2^15): the values come out as whole numbers, and their error grows with the size (the
 * largest measured on random images: 0.5 at 8 x 8, 14 at 256 x 256, 112 at 1024 x 1024, 830 at
 * 2048 x 2048, 2100 at 4096 x 4096). Float rows start at dstStride rounded down to a multiple of 4
 * bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 8` bytes, stride `dstStride` rounded down to a
 *   multiple of 4 bytes
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 8` bytes.
 * @return NORLAK_SUCCESS; NORLAK_ENORES, nothing written, when scratch memory cannot be had;
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`; `srcWidth` a power of two;
 *   `srcHeight` a power of two; `srcWidth <= 4096`; `srcHeight <= 4096`;
 *   `srcStride == 0 || srcStride >= srcWidth`; `dstStride == 0 || dstStride >= srcWidth * 8`.
 */
NRK_API nrkStatus nrkFFTu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Inverse of nrkFFTu8: rows 0 .. srcHeight/2 of a spectrum (srcWidth floats a row) to
 *   srcHeight rows of srcWidth/2 8-bit samples.
 *
 * With W = srcWidth / 2 complex values a row and H = srcHeight, p[y][x] = the sum over m, k of
 * X[m][k] e^(2 pi i (k x / W + m y / H)) / (W H), rounded and clamped to 0..255. Only rows
 * 0 .. H/2 are read: the others are taken as conj(X[(H - m) mod H][(W - k) mod W]), as in the
 * spectrum of a real image. Spectrum values are first truncated toward zero to whole numbers (to
 * even numbers at 4096 x 4096). For the output of nrkFFTu8 on a W x H image pass srcWidth = 2 W,
 * srcHeight = H and its dstStride: the image comes back within one level. Float rows start at
 * srcStride rounded down to a multiple of 4 bytes.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 4` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth >> 1` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 4`, `dstStride` = `srcWidth >> 1` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for srcWidth 1; NORLAK_ENORES, nothing
 *   written, when scratch memory cannot be had; NORLAK_EBADPARAM, nothing written, unless: non-null
 *   `src`, `dst`; `srcWidth` a power of two; `srcHeight` a power of two; `srcWidth / 2 <= 4096`;
 *   `srcHeight <= 4096`; `dstStride == 0 || dstStride >= srcWidth / 2`;
 *   `srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride % 4 == 0`.
 */
NRK_API nrkStatus nrkIFFTf32(const float32_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);

/** @} */

/**
 * @defgroup channels Chroma resampling, interleaving and channels
 *
 * <!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->
 * | Entry | What it does | Call |
 * |---|---|---|
 * | nrkUpsampleVerticalu8() | Doubles the height of a chroma plane: output rows between two source rows are 3:1 interpolations of the nearer and the farther one (rounded half up), the first and last output rows copies of the edge rows; dst has srcWidth x 2 srcHeight samples | nrkUpsampleVerticalu8() |
 * | nrkUpsampleHorizontalu8() | Doubles the width of a chroma plane: outputs between two samples are 3:1 interpolations of the nearer and the farther one (rounded half up), the first and last outputs copies of the edge samples; dst has 2 srcWidth x srcHeight samples | nrkUpsampleHorizontalu8() |
 * | nrkUpsample2Du8() | Doubles both sizes of a chroma plane with 9:3:3:1 interpolation (rounded half up); dst has 2 srcWidth x 2 srcHeight samples | nrkUpsample2Du8() |
 * | nrkUpsampleVerticalInterleavedu8() | Doubles the height of an interleaved Cb, Cr plane (srcWidth pairs a row) by 3:1 interpolation between rows, rounded half up; the first and last output rows copy the edge rows | nrkUpsampleVerticalInterleavedu8() |
 * | nrkUpsampleHorizontalInterleavedu8() | Doubles the width of an interleaved Cb, Cr plane (srcWidth pairs a row) by 3:1 interpolation between pairs, rounded half up; the edge pairs are copied | nrkUpsampleHorizontalInterleavedu8() |
 * | nrkUpsample2DInterleavedu8() | Doubles both sizes of an interleaved Cb, Cr plane (srcWidth pairs a row, Cb and Cr each interpolated on their own) with 9:3:3:1 interpolation of the four nearest source pairs, rounded half up; dst has 2 srcWidth pairs x 2 srcHeight rows | nrkUpsample2DInterleavedu8() |
 * | nrkDeinterleaveu8() | Splits an interleaved plane of srcWidth byte pairs into two planes: dst0 gets the first byte of every pair, dst1 the second | nrkDeinterleaveu8() |
 * | nrkInterleaveu8() | Interleaves two planes of imageWidth bytes a row into one plane of pairs: (src0[i], src1[i]) | nrkInterleaveu8() |
 * | nrkColorCbCrSwapu8() | Exchanges the two bytes of every pair of an interleaved chroma plane (Cb, Cr to Cr, Cb); srcWidth counts pairs | nrkColorCbCrSwapu8() |
 * | nrkChannelCombine2Planesu8() | Interleaves two planes into 2-byte pixels: dst = (src1, src2) per pixel | nrkChannelCombine2Planesu8() |
 * | nrkChannelCombine3Planesu8() | Interleaves three planes into 3-byte pixels: dst = (src1, src2, src3) per pixel | nrkChannelCombine3Planesu8() |
 * | nrkChannelCombine4Planesu8() | Interleaves four planes into 4-byte pixels: dst = (src1, src2, src3, src4) per pixel | nrkChannelCombine4Planesu8() |
 * | nrkChannelExtractu8() | Copies one channel of an image of format srcFormat into the plane dst | nrkChannelExtractu8() |
 * <!-- end of the generated entries -->
 * @{
 */
/**
 * @brief Doubles the height of a chroma plane: output rows between two source rows are 3:1
 *   interpolations of the nearer and the farther one (rounded half up), the first and last output
 *   rows copies of the edge rows; dst has srcWidth x 2 srcHeight samples.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight * 2` rows x `srcWidth` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= srcWidth`.
 */
NRK_API void nrkUpsampleVerticalu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Doubles the width of a chroma plane: outputs between two samples are 3:1 interpolations of
 *   the nearer and the farther one (rounded half up), the first and last outputs copies of the edge
 *   samples; dst has 2 srcWidth x srcHeight samples.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= 2 * srcWidth`.
 */
NRK_API void nrkUpsampleHorizontalu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Doubles both sizes of a chroma plane with 9:3:3:1 interpolation (rounded half up); dst has
 *   2 srcWidth x 2 srcHeight samples.
 *
 * The first and last output rows are the edge rows up-sampled across only, as
 * nrkUpsampleHorizontalu8 does; the first and last columns likewise interpolate down only (3:1).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight * 2` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth`;
 * `dstStride == 0 || dstStride >= 2 * srcWidth`.
 */
NRK_API void nrkUpsample2Du8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Doubles the height of an interleaved Cb, Cr plane (srcWidth pairs a row) by 3:1
 *   interpolation between rows, rounded half up; the first and last output rows copy the edge rows.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight * 2` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkUpsampleVerticalInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Doubles the width of an interleaved Cb, Cr plane (srcWidth pairs a row) by 3:1
 *   interpolation between pairs, rounded half up; the edge pairs are copied.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkUpsampleHorizontalInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Doubles both sizes of an interleaved Cb, Cr plane (srcWidth pairs a row, Cb and Cr each
 *   interpolated on their own) with 9:3:3:1 interpolation of the four nearest source pairs,
 *   rounded half up; dst has 2 srcWidth pairs x 2 srcHeight rows.
 *
 * Output row 2i - 1 lies between source rows i - 1 and i, nearer to i - 1, row 2i nearer to i;
 * likewise output pair 2j - 1 nearer to source pair j - 1 and pair 2j nearer to j. Edges: output
 * rows 0 and 2 srcHeight - 1 are source rows 0 and srcHeight - 1 up-sampled across only (3:1
 * between pairs, their first and last pairs copied), as nrkUpsampleHorizontalInterleavedu8 does;
 * in the other rows, output pairs 0 and 2 srcWidth - 1 interpolate down the columns only: 3:1
 * between the first (last) pairs of the nearer and the farther source row. The four corner pairs
 * are thus copies of the source corners.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight * 2` rows x `srcWidth * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 4` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 4`.
 */
NRK_API void nrkUpsample2DInterleavedu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Splits an interleaved plane of srcWidth byte pairs into two planes: dst0 gets the first
 *   byte of every pair, dst1 the second.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst0` (out): `srcHeight` rows x `srcWidth` bytes, stride `dst0Stride`
 * - `dst1` (out): `srcHeight` rows x `srcWidth` bytes, stride `dst1Stride`
 *
 * Zero strides pass to the implementation, which takes the packed rows.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst0`, `dst1`; non-zero `srcWidth`, `srcHeight`;
 * `srcStride == 0 || srcStride >= srcWidth * 2`; `dst0Stride == 0 || dst0Stride >= srcWidth`;
 * `dst1Stride == 0 || dst1Stride >= srcWidth`.
 */
NRK_API void nrkDeinterleaveu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst0, uint32_t dst0Stride, uint8_t* NRK_RESTRICT dst1, uint32_t dst1Stride);
/**
 * @brief Interleaves two planes of imageWidth bytes a row into one plane of pairs: (src0[i],
 *   src1[i]).
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src0` (in): `imageHeight` rows x `imageWidth` bytes, stride `src0Stride`
 * - `src1` (in): `imageHeight` rows x `imageWidth` bytes, stride `src1Stride`
 * - `dst` (out): `imageHeight` rows x `imageWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `src0Stride` = `imageWidth`, `src1Stride` = `imageWidth`, `dstStride` =
 * `imageWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src0`, `src1`, `dst`; non-zero `imageWidth`, `imageHeight`;
 * `src0Stride == 0 || src0Stride >= imageWidth`; `src1Stride == 0 || src1Stride >= imageWidth`;
 * `dstStride == 0 || dstStride >= imageWidth * 2`.
 */
NRK_API void nrkInterleaveu8(const uint8_t* NRK_RESTRICT src0, const uint8_t* NRK_RESTRICT src1, uint32_t imageWidth, uint32_t imageHeight, uint32_t src0Stride, uint32_t src1Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Exchanges the two bytes of every pair of an interleaved chroma plane (Cb, Cr to Cr, Cb);
 *   srcWidth counts pairs.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src` (in): `srcHeight` rows x `srcWidth * 2` bytes, stride `srcStride`
 * - `dst` (out): `srcHeight` rows x `srcWidth * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `srcStride` = `srcWidth * 2`, `dstStride` = `srcWidth * 2` bytes.
 *
 * Refused (an "Assertion failed" record under "norlak_lib_log", nothing written) unless: non-null
 * `src`, `dst`; `srcStride == 0 || srcStride >= srcWidth * 2`;
 * `dstStride == 0 || dstStride >= srcWidth * 2`.
 */
NRK_API void nrkColorCbCrSwapu8(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Interleaves two planes into 2-byte pixels: dst = (src1, src2) per pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `dst` (out): `height` rows x `width * 2` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `dstStride` =
 * `width * 2` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `dstStride == 0 || dstStride >= width * 2`.
 */
NRK_API nrkStatus nrkChannelCombine2Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Interleaves three planes into 3-byte pixels: dst = (src1, src2, src3) per pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `src3` (in): `height` rows x `width` bytes, stride `src3Stride`
 * - `dst` (out): `height` rows x `width * 3` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `src3Stride` = `width`,
 * `dstStride` = `width * 3` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `src3`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `src3Stride == 0 || src3Stride >= width`;
 *   `dstStride == 0 || dstStride >= width * 3`.
 */
NRK_API nrkStatus nrkChannelCombine3Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Interleaves four planes into 4-byte pixels: dst = (src1, src2, src3, src4) per pixel.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `height` rows x `width` bytes, stride `src1Stride`
 * - `src2` (in): `height` rows x `width` bytes, stride `src2Stride`
 * - `src3` (in): `height` rows x `width` bytes, stride `src3Stride`
 * - `src4` (in): `height` rows x `width` bytes, stride `src4Stride`
 * - `dst` (out): `height` rows x `width * 4` bytes, stride `dstStride`
 *
 * A zero stride stands for `src1Stride` = `width`, `src2Stride` = `width`, `src3Stride` = `width`,
 * `src4Stride` = `width`, `dstStride` = `width * 4` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `src2`,
 *   `src3`, `src4`, `dst`; non-zero `width`, `height`; `src1Stride == 0 || src1Stride >= width`;
 *   `src2Stride == 0 || src2Stride >= width`; `src3Stride == 0 || src3Stride >= width`;
 *   `src4Stride == 0 || src4Stride >= width`; `dstStride == 0 || dstStride >= width * 4`.
 */
NRK_API nrkStatus nrkChannelCombine4Planesu8(const uint8_t* NRK_RESTRICT src1, uint32_t width, uint32_t height, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, const uint8_t* NRK_RESTRICT src4, uint32_t src4Stride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/**
 * @brief Copies one channel of an image of format srcFormat into the plane dst.
 *
 * Every nrkImageFormat is served: RGB and RGBX (channels 0..2 or R, G, B; A too for RGBX) from
 * src1; NV12 and NV21 luma from src1 and chroma from src2; UYVY and YUYV from src1; planar IYUV and
 * YUV4 read the plane of the channel (src1, src2 or src3). Zero strides are packed rows, the
 * destination's included. dst receives srcWidth x srcHeight bytes, a chroma channel of NV12, NV21
 * and IYUV srcWidth/2 x srcHeight/2, of UYVY and YUYV srcWidth/2 x srcHeight.
 *
 * @par Buffers (in: only read; out: may be written; nothing else is touched)
 * - `src1` (in): `srcHeight` rows x `srcFormat == 0 ? srcWidth * 3 : srcFormat == 1 ? srcWidth *
 *   4 : srcFormat == 4 || srcFormat == 5 ? srcWidth * 2 : srcWidth` bytes, stride `src1Stride`
 * - `src2` (in): `srcFormat == 2 || srcFormat == 3 || srcFormat == 6 ? srcHeight / 2 : srcFormat ==
 *   7 ? srcHeight : 0` rows x `srcFormat == 6 ? srcWidth / 2 : srcWidth` bytes, stride `src2Stride`
 * - `src3` (in): `srcFormat == 6 ? srcHeight / 2 : srcFormat == 7 ? srcHeight : 0` rows x
 *   `srcFormat == 6 ? srcWidth / 2 : srcWidth` bytes, stride `src3Stride`
 * - `dst` (out): `srcHeight` rows x `srcWidth` bytes, stride `dstStride`
 *
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, for a call the format cannot serve (a
 *   missing plane, a short stride, odd sizes of a 4:2:x format, a channel it lacks);
 *   NORLAK_EBADPARAM, nothing written, unless: non-null `src1`, `dst`; non-zero `srcWidth`,
 *   `srcHeight`; `srcChannel >= 0 && srcChannel <= NORLAK_CHANNEL_V`;
 *   `srcFormat >= 0 && srcFormat <= NORLAK_YUV4`.
 */
NRK_API nrkStatus nrkChannelExtractu8(const uint8_t* NRK_RESTRICT src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, const uint8_t* NRK_RESTRICT src2, uint32_t src2Stride, const uint8_t* NRK_RESTRICT src3, uint32_t src3Stride, nrkChannelType srcChannel, nrkImageFormat srcFormat, uint8_t* NRK_RESTRICT dst, uint32_t dstStride);
/** @} */

NRK_EXTERN_C_END

#endif /* NORLAK_NORLAK_H */
