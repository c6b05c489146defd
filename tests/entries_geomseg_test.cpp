// Entry points of geometry, camera models and linear algebra, and of
// segmentation, contours and background models: stride defaults, rules,
// checks and the frame, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace nrktest;

namespace {

// Fakes never touch memory: distinct 64-byte-aligned blocks stand for the
// caller's buffers, an offset makes one misaligned.
alignas(64) uint8_t g_pool[40][256];

// Gives a pointer of type T into a pool block. Blocks are 256 bytes long and the pool starts on a
// 64-byte boundary, so offset 0 leaves a multiple of 64. Offset 8 gives an address that is a
// multiple of 8 but not of 16, and offset 4 one that is a multiple of 4 but not of 8. The rule
// rows further down depend on exactly these remainders. The block number must stay below 40.
template <class T>
T* at(int block, int offset = 0)
{
    // The offset is added while the pointer is still a uint8_t pointer, so it counts bytes
    // whatever T is.
    return reinterpret_cast<T*>(g_pool[block] + offset);
}
// The second argument is in bytes, not elements: fl(6, 8) lies two floats into block 6.
float* fl(int b, int off = 0) { return at<float>(b, off); }
uint8_t* u8(int b, int off = 0) { return at<uint8_t>(b, off); }
uint16_t* u16(int b, int off = 0) { return at<uint16_t>(b, off); }
uint32_t* u32(int b, int off = 0) { return at<uint32_t>(b, off); }
// The helpers from here on take no offset, so what they return is aligned to 64 bytes.
int32_t* i32(int b) { return at<int32_t>(b); }
int16_t* i16(int b) { return at<int16_t>(b); }
int8_t* i8(int b) { return at<int8_t>(b); }
void* vp(int b) { return g_pool[b]; }
void** vpp(int b) { return at<void*>(b); }
uint32_t** upp(int b) { return at<uint32_t*>(b); }
const uint32_t** cupp(int b) { return at<const uint32_t*>(b); }
// Returns a pointer to rows of four int32_t, the parameter type of the hierarchy argument. The
// declarator has to wrap the function name because the return type is a pointer to an array.
int32_t (*hier(int b))[4] { return reinterpret_cast<int32_t(*)[4]>(g_pool[b]); }
nrkBGCodeWord** cbw(int b) { return at<nrkBGCodeWord*>(b); }
nrkConnectedComponent* ccomp(int b) { return at<nrkConnectedComponent>(b); }
nrkDepthFusionBlockConfig* fusion(int b) { return at<nrkDepthFusionBlockConfig>(b); }

// Builds a set of correspondences on blocks 30 to 32, which the argument rows do not use, so an
// address from here cannot be mistaken for one of theirs. The same number is stored on both sides
// of the index pointer. Stride 2 is the smallest that passes the homography fit's "stride > 1"
// conditions.
nrkCorrespondences corrsWith(uint32_t numIndices, uint32_t stride = 2)
{
    return nrkCorrespondences{fl(30), fl(31), stride, stride, numIndices, u16(32), numIndices};
}
// These sets have static storage because the table rows use their addresses twice: lambdas without
// captures pass them to an entry, and the expected arguments compare against them. A local would
// be gone when the rows run.
const nrkCorrespondences g_corrs = corrsWith(4);
// One pair short of the four that the homography fits with a status result ask for.
const nrkCorrespondences g_corrs3 = corrsWith(3);
// Has enough pairs and valid pointers, so a refusal can only come from the stride conditions.
const nrkCorrespondences g_stride1 = corrsWith(4, 1);
// In this set and the next two a single pointer is null and everything else is valid, so a refusal
// can be put down to that one pointer.
const nrkCorrespondences g_noFrom{nullptr, fl(31), 2, 2, 4, u16(32), 4};
const nrkCorrespondences g_noTo{fl(30), nullptr, 2, 2, 4, u16(32), 4};
const nrkCorrespondences g_noIndices{fl(30), fl(31), 2, 2, 4, nullptr, 4};

// Pastes the member name into the function table's field name, so FAKE(SVDf32) refers to
// nrkSVDf32_. It yields a lambda and not a fake: a table can then list all its rows up front,
// while the loop makes and drops one fake per row.
#define FAKE(member) [] { return fakeOf(nrkFuncTable.nrk##member##_); }

using Expected = std::vector<std::pair<size_t, uint64_t>>;

// Compares chosen arguments of the single recorded call. Positions count from 0, and positions a
// row leaves out are not checked. The caller must have exactly one call on record, so this has to
// run before a second call is made.
void expectArgs(const Expected& expected)
{
    // A failed ASSERT returns from this helper alone; the calling test carries on. The loops
    // therefore assert the call count themselves before they index the record.
    ASSERT_EQ(recordedCalls().size(), 1u);
    const CallRecord& call = recordedCalls()[0];
    for (const auto& [index, bits] : expected) {
        // Guards the index below, so a row that names a position past the end fails with a message
        // and does not read outside the vector.
        ASSERT_LT(index, call.args.size());
        // Arguments are compared as 64-bit patterns, which lets one list mix pointers, sizes and
        // flags. Negative integers have to be written sign-extended, as the clear-stale row does
        // with its -5.
        EXPECT_EQ(call.args[index].bits, bits) << "argument " << index;
    }
}

// ---- void entries: the check text and the minimal valid call ----------------

struct VoidCase {
    // Serves as the trace label and as the function name inside the expected log message, so it
    // must match the entry's real name.
    const char* entry;
    // Tells SelectKind which entry's implementation choice to set; it has to belong to the same
    // entry as the fake.
    NRK_API_INDEX index;
    // Makes the fake when called; the loop holds the result for one turn.
    std::function<std::shared_ptr<void>()> fake;
    // The condition exactly as it is logged, spacing included: one row has ">=srcWidth" without a
    // space, and tidying it here would break the comparison.
    const char* text;
    // A call that breaks the check, in most rows through one null pointer or through a size or
    // stride just outside the limit.
    std::function<void()> refused;
    // A call that passes with as little as possible: where an entry fills in a stride it is given
    // as 0, and pointers the check does not ask for may be null.
    std::function<void()> accepted;
    // What the member must receive, after defaults have been filled in.
    Expected args;
};

// One row per entry without a return value. A stride of 0 is passed and the expected arguments
// show what it turns into: width 20 gives 20 for a plane of single bytes and 20 * 3 = 60 for
// interleaved colour or the code book images. The polygon fill multiplies by its channel count, so
// width 10 with 3 channels gives 30, and 29 is refused. The point-array entries keep their 0 and
// hand it on.
std::vector<VoidCase> voidCases()
{
    // Pointers that may be left out are shown by their expected value 0: positions 5 and 10 of
    // nrkDrawContouru8, position 4 of nrkPointPolygonTest and of the flood fill's position 9.
    // Adding one of them to an entry's check would make its accepted call fail here.
    return {
        {"nrkGeomAffineFitf32", NRK_API_GeomAffineFitf32, FAKE(GeomAffineFitf32),
         "corrs && affine && corrs->from && corrs->to && corrs->indices",
         [] { nrkGeomAffineFitf32(&g_corrs, nullptr); }, [] { nrkGeomAffineFitf32(&g_corrs, fl(1)); },
         {{0, addr(&g_corrs)}, {1, addr(fl(1))}}},
        {"nrkGeomHomographyFitf32", NRK_API_GeomHomographyFitf32, FAKE(GeomHomographyFitf32),
         "corrs && homography && corrs->from && corrs->to && corrs->indices && corrs->fromStride > 1 && "
         "corrs->toStride > 1",
         [] { nrkGeomHomographyFitf32(&g_stride1, fl(1)); }, [] { nrkGeomHomographyFitf32(&g_corrs, fl(1)); },
         {{0, addr(&g_corrs)}, {1, addr(fl(1))}}},
        {"nrkGetPerspectiveTransformf32", NRK_API_GetPerspectiveTransformf32, FAKE(GetPerspectiveTransformf32),
         "src1 && src2 && transformCoefficient", [] { nrkGetPerspectiveTransformf32(fl(1), nullptr, fl(3)); },
         [] { nrkGetPerspectiveTransformf32(fl(1), fl(2), fl(3)); },
         {{0, addr(fl(1))}, {1, addr(fl(2))}, {2, addr(fl(3))}}},
        {"nrkGeom3PointPoseEstimatef32", NRK_API_Geom3PointPoseEstimatef32, FAKE(Geom3PointPoseEstimatef32),
         "corrs && corrs->from && corrs->to && corrs->indices && pose && numPoses",
         [] { nrkGeom3PointPoseEstimatef32(&g_noIndices, fl(1), i32(2)); },
         [] { nrkGeom3PointPoseEstimatef32(&g_corrs, fl(1), i32(2)); },
         {{0, addr(&g_corrs)}, {1, addr(fl(1))}, {2, addr(i32(2))}}},
        {"nrkGeomUndistortPoint2x1f32", NRK_API_GeomUndistortPoint2x1f32, FAKE(GeomUndistortPoint2x1f32),
         "cameraCalibration && xyDevice && xyCamera", [] { nrkGeomUndistortPoint2x1f32(fl(1), fl(2), nullptr); },
         [] { nrkGeomUndistortPoint2x1f32(fl(1), fl(2), fl(3)); },
         {{0, addr(fl(1))}, {1, addr(fl(2))}, {2, addr(fl(3))}}},
        {"nrkGeomUndistortPoint2xNf32", NRK_API_GeomUndistortPoint2xNf32, FAKE(GeomUndistortPoint2xNf32),
         "cameraCalibration && xyDevice && xyCamera",
         [] { nrkGeomUndistortPoint2xNf32(nullptr, fl(2), 8, 4, fl(3), 8); },
         [] { nrkGeomUndistortPoint2xNf32(fl(1), fl(2), 0, 4, fl(3), 0); },
         {{1, addr(fl(2))}, {2, 0}, {3, 4}, {4, addr(fl(3))}, {5, 0}}},
        {"nrkGeomDistortPoint2x1f32", NRK_API_GeomDistortPoint2x1f32, FAKE(GeomDistortPoint2x1f32),
         "cameraCalibration && xyDevice && xyCamera", [] { nrkGeomDistortPoint2x1f32(fl(1), fl(2), nullptr); },
         [] { nrkGeomDistortPoint2x1f32(fl(1), fl(2), fl(3)); }, {{1, addr(fl(2))}, {2, addr(fl(3))}}},
        {"nrkGeomDistortPoint2xNf32", NRK_API_GeomDistortPoint2xNf32, FAKE(GeomDistortPoint2xNf32),
         "cameraCalibration && xyDevice && xyCamera",
         [] { nrkGeomDistortPoint2xNf32(fl(1), nullptr, 8, 4, fl(3), 8); },
         [] { nrkGeomDistortPoint2xNf32(fl(1), fl(2), 0, 4, fl(3), 0); }, {{2, 0}, {3, 4}, {5, 0}}},
        {"nrkGeomProjectPoint3xNf32", NRK_API_GeomProjectPoint3xNf32, FAKE(GeomProjectPoint3xNf32),
         "pose && cameraCalibration && xyz && xyDevice && xyCamera && inFront",
         [] { nrkGeomProjectPoint3xNf32(fl(1), fl(2), fl(3), 12, 4, fl(4), fl(5), 8, nullptr); },
         [] { nrkGeomProjectPoint3xNf32(fl(1), fl(2), fl(3), 0, 4, fl(4), fl(5), 0, u32(6)); },
         {{3, 0}, {4, 4}, {5, addr(fl(4))}, {6, addr(fl(5))}, {7, 0}, {8, addr(u32(6))}}},
        {"nrkSolvef32", NRK_API_Solvef32, FAKE(Solvef32),
         "A && b && x && numRows && numCols && numRows >= numCols && numCols > 0",
         [] { nrkSolvef32(fl(1), 3, 2, fl(2), fl(3)); }, [] { nrkSolvef32(fl(1), 2, 3, fl(2), fl(3)); },
         {{1, 2}, {2, 3}}},
        {"nrkSVDf32", NRK_API_SVDf32, FAKE(SVDf32),
         "(A != NULL) && (m > 0) && (n > 0) && (w != NULL) && (U != NULL) && (Vt != NULL) && (tmpU != NULL) && "
         "(tmpV != NULL)",
         [] { nrkSVDf32(fl(1), 0, 2, fl(2), fl(3), fl(4), fl(5), fl(6)); },
         [] { nrkSVDf32(fl(1), 3, 2, fl(2), fl(3), fl(4), fl(5), fl(6)); }, {{1, 3}, {2, 2}, {7, addr(fl(6))}}},
        {"nrkBoundingRectangle", NRK_API_BoundingRectangle, FAKE(BoundingRectangle),
         "xy && rectTopLeftX && rectTopLeftY && rectWidth && rectHeight",
         [] { nrkBoundingRectangle(u32(1), 4, u32(2), u32(3), u32(4), nullptr); },
         [] { nrkBoundingRectangle(u32(1), 4, u32(2), u32(3), u32(4), u32(5)); }, {{1, 4}, {5, addr(u32(5))}}},
        {"nrkMserRelease", NRK_API_MserRelease, FAKE(MserRelease), "mserHandle", [] { nrkMserRelease(nullptr); },
         [] { nrkMserRelease(vp(1)); }, {{0, addr(vp(1))}}},
        {"nrkMseru8", NRK_API_Mseru8, FAKE(Mseru8), "mserHandle && srcPtr && numContours && numPointsInContour && pointsArray",
         [] { nrkMseru8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u32(4), 100, nullptr); },
         [] { nrkMseru8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u32(4), 100, u32(5)); },
         {{2, 64}, {3, 8}, {4, 64}, {5, 10}, {8, 100}, {9, addr(u32(5))}}},
        {"nrkMserExtu8", NRK_API_MserExtu8, FAKE(MserExtu8),
         "mserHandle && srcPtr && numContours && numPointsInContour && pointsArray && contourVariation && "
         "contourPolarity && contourNodeId && contourNodeCounter",
         [] {
             // The null pointer is the last of fourteen arguments, so every earlier condition of
             // the check holds and the final one has to do the refusing.
             nrkMserExtu8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u32(4), u32(5), 100, u32(6), i32(7), u32(8), nullptr);
         },
         [] {
             // The stride sits at position 4 and is given as 0; the member must see the width, 64.
             nrkMserExtu8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u32(4), u32(5), 100, u32(6), i32(7), u32(8), u32(9));
         },
         {{4, 64}, {9, 100}, {13, addr(u32(9))}}},
        {"nrkFindContoursDelete", NRK_API_FindContoursDelete, FAKE(FindContoursDelete), "contourHandle",
         [] { nrkFindContoursDelete(nullptr); }, [] { nrkFindContoursDelete(vp(1)); }, {{0, addr(vp(1))}}},
        {"nrkFindContoursExternalu8", NRK_API_FindContoursExternalu8, FAKE(FindContoursExternalu8),
         "src && numContours && numContourPoints && contourStartPoints && pointBuffer && hierarchy && contourHandle "
         "&& srcWidth && srcHeight && (srcStride >= srcWidth)",
         [] { nrkFindContoursExternalu8(u8(1), 20, 10, 19, 5, u32(2), u32(3), upp(4), u32(5), 50, hier(6), vp(7)); },
         [] { nrkFindContoursExternalu8(u8(1), 20, 10, 0, 5, u32(2), u32(3), upp(4), u32(5), 50, hier(6), vp(7)); },
         {{3, 20}, {4, 5}, {9, 50}, {10, addr(hier(6))}, {11, addr(vp(7))}}},
        {"nrkFindContoursListu8", NRK_API_FindContoursListu8, FAKE(FindContoursListu8),
         "src && numContours && numContourPoints && contourStartPoints && pointBuffer && contourHandle && srcWidth "
         "&& srcHeight && (srcStride >= srcWidth)",
         [] { nrkFindContoursListu8(u8(1), 20, 10, 0, 5, u32(2), u32(3), upp(4), u32(5), 50, nullptr); },
         [] { nrkFindContoursListu8(u8(1), 20, 10, 0, 5, u32(2), u32(3), upp(4), u32(5), 50, vp(7)); },
         {{3, 20}, {10, addr(vp(7))}}},
        {"nrkFindContoursCcompu8", NRK_API_FindContoursCcompu8, FAKE(FindContoursCcompu8),
         "src && numContours && holeFlag && numContourPoints && contourStartPoints && pointBuffer && hierarchy && "
         "contourHandle && srcWidth && srcHeight && srcStride >= srcWidth && maxNumContours <= 126",
         [] {
             // 127 is one above the limit of 126. The stride of 0 becomes 20 and satisfies its own
             // condition, which leaves the contour limit as the cause of the refusal.
             nrkFindContoursCcompu8(u8(1), 20, 10, 0, 127, u32(2), u32(8), u32(3), upp(4), u32(5), 50, hier(6), vp(7));
         },
         [] {
             // 126 is the largest count that passes. The hole flag uses block 8, out of sequence,
             // so that a swap with its neighbours at positions 5 and 7 would show in the expected
             // address.
             nrkFindContoursCcompu8(u8(1), 20, 10, 0, 126, u32(2), u32(8), u32(3), upp(4), u32(5), 50, hier(6), vp(7));
         },
         {{3, 20}, {4, 126}, {6, addr(u32(8))}, {12, addr(vp(7))}}},
        {"nrkFindContoursTreeu8", NRK_API_FindContoursTreeu8, FAKE(FindContoursTreeu8),
         "src && numContours && holeFlag && numContourPoints && contourStartPoints && pointBuffer && hierarchy && "
         "contourHandle && srcWidth && srcHeight && srcStride >= srcWidth && maxNumContours <= 126",
         [] {
             // The tree variant has the same limit as the two-level one above, tested with the
             // same pair of values, 127 and 126.
             nrkFindContoursTreeu8(u8(1), 20, 10, 0, 127, u32(2), u32(8), u32(3), upp(4), u32(5), 50, hier(6), vp(7));
         },
         [] {
             // Same argument order as the two-level call, so the handle is again expected at
             // position 12.
             nrkFindContoursTreeu8(u8(1), 20, 10, 0, 126, u32(2), u32(8), u32(3), upp(4), u32(5), 50, hier(6), vp(7));
         },
         {{3, 20}, {4, 126}, {12, addr(vp(7))}}},
        {"nrkDrawContouru8", NRK_API_DrawContouru8, FAKE(DrawContouru8),
         "src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth",
         [] { nrkDrawContouru8(u8(1), 20, 10, 19, 2, u32(2), u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 255, 0); },
         [] { nrkDrawContouru8(u8(1), 20, 10, 0, 2, nullptr, u32(3), cupp(4), 50, u32(5), nullptr, 2, 0, 255, 7); },
         {{3, 20}, {4, 2}, {5, 0}, {10, 0}, {13, 255}, {14, 7}}},
        {"nrkDrawContourInterleavedu8", NRK_API_DrawContourInterleavedu8, FAKE(DrawContourInterleavedu8),
         "src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth*3",
         [] {
             // Stride 40 is larger than the width but smaller than 20 * 3 = 60. A check that
             // compared with the width alone would let it pass.
             nrkDrawContourInterleavedu8(u8(1), 20, 10, 40, 2, u32(2), u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 1,
                                         2, 3, 4, 5, 6);
         },
         [] {
             // The stride of 0 must arrive as 60. The trailing values 1 to 6 are all different, so
             // checking positions 13 and 18 also shows that none was dropped or shifted.
             nrkDrawContourInterleavedu8(u8(1), 20, 10, 0, 2, u32(2), u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 1,
                                         2, 3, 4, 5, 6);
         },
         {{3, 60}, {13, 1}, {18, 6}}},
        {"nrkDrawContourPlanaru8", NRK_API_DrawContourPlanaru8, FAKE(DrawContourPlanaru8),
         "src && numContourPoints && contourStartPoints && pointBuffer && srcStride >= srcWidth",
         [] {
             // The point buffer at position 9 is the null one here; the stride of 0 is fine
             // because it is filled in.
             nrkDrawContourPlanaru8(u8(1), 20, 10, 0, 2, u32(2), u32(3), cupp(4), 50, nullptr, hier(6), 2, 0, 1, 2, 3,
                                    4, 5, 6);
         },
         [] {
             // A plane holds one byte per pixel, so the default is the width, 20, and not the 60
             // of the interleaved variant.
             nrkDrawContourPlanaru8(u8(1), 20, 10, 0, 2, u32(2), u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 1, 2, 3,
                                    4, 5, 6);
         },
         {{3, 20}, {9, addr(u32(5))}, {18, 6}}},
        {"nrkSegmentFGMasku8", NRK_API_SegmentFGMasku8, FAKE(SegmentFGMasku8),
         "src && srcWidth && srcHeight && srcStride && (srcStride >=srcWidth)",
         [] { nrkSegmentFGMasku8(u8(1), 20, 10, 0, 1, 8); }, [] { nrkSegmentFGMasku8(u8(1), 20, 10, 20, 1, 8); },
         {{3, 20}, {4, 1}, {5, 8}}},
        {"nrkFillConvexPolyu8", NRK_API_FillConvexPolyu8, FAKE(FillConvexPolyu8),
         "polygon && color && dst && dstWidth && dstHeight && dstStride >= dstWidth * nChannel",
         [] { nrkFillConvexPolyu8(4, u32(1), 3, u8(2), u8(3), 10, 5, 29); },
         [] { nrkFillConvexPolyu8(4, u32(1), 3, u8(2), u8(3), 10, 5, 0); }, {{0, 4}, {2, 3}, {7, 30}}},
        {"nrkPointPolygonTest", NRK_API_PointPolygonTest, FAKE(PointPolygonTest), "polygonContour && resultFlag",
         [] { nrkPointPolygonTest(8, u32(1), 3, 4, fl(2), nullptr); },
         [] { nrkPointPolygonTest(8, u32(1), 3, 4, nullptr, i16(3)); }, {{2, 3}, {3, 4}, {4, 0}, {5, addr(i16(3))}}},
        {"nrkFindConvexHull", NRK_API_FindConvexHull, FAKE(FindConvexHull),
         "polygonContour && convexHull && nPtsHull && tmpBuff",
         [] { nrkFindConvexHull(u32(1), 8, u32(2), nullptr, u32(4)); },
         [] { nrkFindConvexHull(u32(1), 8, u32(2), u32(3), u32(4)); }, {{1, 8}, {3, addr(u32(3))}}},
        {"nrkFloodfillSimpleu8", NRK_API_FloodfillSimpleu8, FAKE(FloodfillSimpleu8),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && lineBuffer "
         "&& (xBegin < srcWidth) && (yBegin < srcHeight)",
         [] { nrkFloodfillSimpleu8(u8(1), 20, 10, 0, u8(2), 0, 3, 4, 9, nullptr, 8, nullptr); },
         [] { nrkFloodfillSimpleu8(u8(1), 20, 10, 0, u8(2), 0, 3, 4, 9, nullptr, 8, vp(3)); },
         {{3, 20}, {5, 20}, {6, 3}, {7, 4}, {8, 9}, {9, 0}, {10, 8}, {11, addr(vp(3))}}},
        {"nrkReleaseBGCodeBookModel", NRK_API_ReleaseBGCodeBookModel, FAKE(ReleaseBGCodeBookModel), "cbmodel",
         [] { nrkReleaseBGCodeBookModel(nullptr); }, [] { nrkReleaseBGCodeBookModel(vpp(1)); },
         {{0, addr(vpp(1))}}},
        {"nrkConfigBGCodeBookModel", NRK_API_ConfigBGCodeBookModel, FAKE(ConfigBGCodeBookModel), "cbmodel",
         [] { nrkConfigBGCodeBookModel(nullptr, u8(2), u8(3), u8(4)); },
         [] { nrkConfigBGCodeBookModel(vp(1), nullptr, nullptr, nullptr); }, {{0, addr(vp(1))}, {1, 0}}},
        {"nrkBGCodeBookUpdateu8", NRK_API_BGCodeBookUpdateu8, FAKE(BGCodeBookUpdateu8),
         "cbmodel && src && cbMap && srcStride >= srcWidth*3",
         [] { nrkBGCodeBookUpdateu8(vp(1), u8(2), 20, 10, 59, u8(3), 0, cbw(4), i32(5)); },
         [] { nrkBGCodeBookUpdateu8(vp(1), u8(2), 20, 10, 0, nullptr, 0, cbw(4), i32(5)); },
         {{4, 60}, {5, 0}, {6, 20}, {7, addr(cbw(4))}}},
        {"nrkBGCodeBookDiffu8", NRK_API_BGCodeBookDiffu8, FAKE(BGCodeBookDiffu8),
         "cbmodel && src && fgMask && cbMap && srcStride >= srcWidth*3",
         [] { nrkBGCodeBookDiffu8(vp(1), u8(2), 20, 10, 0, nullptr, 0, cbw(4), i32(5)); },
         [] { nrkBGCodeBookDiffu8(vp(1), u8(2), 20, 10, 0, u8(3), 0, cbw(4), i32(5)); }, {{4, 60}, {6, 20}}},
        {"nrkBGCodeBookClearStaleu8", NRK_API_BGCodeBookClearStaleu8, FAKE(BGCodeBookClearStaleu8),
         "cbmodel && fgMask && cbMap", [] { nrkBGCodeBookClearStaleu8(vp(1), 5, u8(2), 20, 10, 0, nullptr); },
         [] { nrkBGCodeBookClearStaleu8(vp(1), -5, u8(2), 20, 10, 0, cbw(3)); },
         {{1, static_cast<uint64_t>(int64_t{-5})}, {3, 20}, {5, 20}}},
    };
}

// ---- entries with a result: the failure value and the minimal valid call ----

struct ValueCase {
    // Just the trace label in this table, since these refusals log nothing that would contain the
    // name.
    const char* entry;
    NRK_API_INDEX index;
    std::function<std::shared_ptr<void>()> fake;
    std::function<bool()> refused; // true when the row's failure value came back
    // Run twice per row, once with result 0 and once with the hand-over value, so it must not
    // depend on anything the first run left behind.
    std::function<void()> accepted;
    // Checked after the first accepted call; the retry is compared with that call and not with
    // this list.
    Expected args;
    bool status; // nrkStatus: retried on slot 1 when the member hands over
};

// Shortens the status rows. Rows for entries that return numbers or pointers spell out their own
// failure value.
constexpr nrkStatus kBad = NORLAK_EBADPARAM;

// One row per entry with a result. The failure value differs by entry: the bad-parameter status,
// -1, -1.0f, 0, a null pointer, or 1 for nrkImageSegmentationRegionGrow. That is why each row does
// its own comparison and reports a bool.
std::vector<ValueCase> valueCases()
{
    // Default strides are in bytes and follow the element size. For width 20, a float image gives
    // 20 * 4 = 80, 16-bit depth 20 * 2 = 40, three 16-bit channels 20 * 3 * 2 = 120, and a point
    // cloud 20 * 12 = 240. Refused calls often use one byte less, such as 239 or 79.
    return {
        {"nrkGeomAffineEvaluatef32", NRK_API_GeomAffineEvaluatef32, FAKE(GeomAffineEvaluatef32),
         [] { return nrkGeomAffineEvaluatef32(&g_corrs, fl(1), 1.0f, u16(2), nullptr) == -1; },
         [] { nrkGeomAffineEvaluatef32(&g_corrs, fl(1), 1.0f, u16(2), i32(3)); }, {{4, addr(i32(3))}}, false},
        {"nrkGeomHomographyEvaluatef32", NRK_API_GeomHomographyEvaluatef32, FAKE(GeomHomographyEvaluatef32),
         [] { return nrkGeomHomographyEvaluatef32(&g_noTo, fl(1), 1.0f, u16(2), i32(3)) == -1; },
         [] { nrkGeomHomographyEvaluatef32(&g_corrs, fl(1), 1.0f, u16(2), i32(3)); }, {{0, addr(&g_corrs)}}, false},
        {"nrkGeomHomographyEvaluatef32_v2", NRK_API_GeomHomographyEvaluatef32_v2, FAKE(GeomHomographyEvaluatef32_v2),
         [] { return nrkGeomHomographyEvaluatef32_v2(&g_corrs, fl(1), 1.0f, u16(2), nullptr, i32(3)) == -1; },
         [] { nrkGeomHomographyEvaluatef32_v2(&g_corrs, fl(1), 1.0f, u16(2), fl(4), i32(3)); },
         {{4, addr(fl(4))}, {5, addr(i32(3))}}, false},
        {"nrkGeomHomographyFitf32_v2", NRK_API_GeomHomographyFitf32_v2, FAKE(GeomHomographyFitf32_v2),
         [] { return nrkGeomHomographyFitf32_v2(&g_corrs3, fl(1), 2) == kBad; },
         [] { nrkGeomHomographyFitf32_v2(&g_corrs, fl(1), 2); }, {{0, addr(&g_corrs)}, {2, 2}}, true},
        {"nrkGeomHomographyRobustFitf32", NRK_API_GeomHomographyRobustFitf32, FAKE(GeomHomographyRobustFitf32),
         [] { return nrkGeomHomographyRobustFitf32(&g_corrs, nullptr, 2.0f) == kBad; },
         [] { nrkGeomHomographyRobustFitf32(&g_corrs, fl(1), 2.0f); }, {{1, addr(fl(1))}}, true},
        {"nrkGeomHomographyRobustFitf32_v2", NRK_API_GeomHomographyRobustFitf32_v2,
         FAKE(GeomHomographyRobustFitf32_v2),
         [] { return nrkGeomHomographyRobustFitf32_v2(&g_corrs3, fl(1), 2.0f, 1) == kBad; },
         [] { nrkGeomHomographyRobustFitf32_v2(&g_corrs, fl(1), 2.0f, 1); }, {{3, 1}}, true},
        {"nrkInvertAffineTransformf32", NRK_API_InvertAffineTransformf32, FAKE(InvertAffineTransformf32),
         [] { return nrkInvertAffineTransformf32(nullptr, fl(2)) == kBad; },
         [] { nrkInvertAffineTransformf32(fl(1), fl(2)); }, {{0, addr(fl(1))}, {1, addr(fl(2))}}, true},
        {"nrkGeomPoseRefineGNf32", NRK_API_GeomPoseRefineGNf32, FAKE(GeomPoseRefineGNf32),
         [] { return nrkGeomPoseRefineGNf32(&g_corrs, 2, 9, 0.5f, fl(1), nullptr) == -1.0f; },
         [] { nrkGeomPoseRefineGNf32(&g_corrs, 2, 9, 0.5f, fl(1), fl(2)); }, {{1, 2}, {2, 9}, {5, addr(fl(2))}},
         false},
        {"nrkGeomPoseUpdatef32", NRK_API_GeomPoseUpdatef32, FAKE(GeomPoseUpdatef32),
         [] { return nrkGeomPoseUpdatef32(fl(1), fl(2), nullptr, fl(4), 6, fl(5)) == -1; },
         [] { nrkGeomPoseUpdatef32(fl(1), fl(2), fl(3), fl(4), 6, fl(5)); }, {{4, 6}, {5, addr(fl(5))}}, false},
        {"nrkGeomPoseOptimizeGNf32", NRK_API_GeomPoseOptimizeGNf32, FAKE(GeomPoseOptimizeGNf32),
         [] { return nrkGeomPoseOptimizeGNf32(fl(1), fl(2), fl(3), nullptr, 6, fl(5)) == -1; },
         [] { nrkGeomPoseOptimizeGNf32(fl(1), fl(2), fl(3), fl(4), 6, fl(5)); }, {{3, addr(fl(4))}, {4, 6}}, false},
        {"nrkGeomPoseEvaluateErrorf32", NRK_API_GeomPoseEvaluateErrorf32, FAKE(GeomPoseEvaluateErrorf32),
         [] { return nrkGeomPoseEvaluateErrorf32(&g_noIndices, fl(1), fl(2), fl(3), fl(4), fl(5)) == -1.0f; },
         [] { nrkGeomPoseEvaluateErrorf32(&g_corrs, fl(1), fl(2), fl(3), fl(4), fl(5)); }, {{5, addr(fl(5))}},
         false},
        {"nrkGeomPoseEvaluatef32", NRK_API_GeomPoseEvaluatef32, FAKE(GeomPoseEvaluatef32),
         [] { return nrkGeomPoseEvaluatef32(&g_corrs, fl(1), 0.5f, nullptr, u32(3)) == -1; },
         [] { nrkGeomPoseEvaluatef32(&g_corrs, fl(1), 0.5f, u16(2), u32(3)); }, {{1, addr(fl(1))}, {3, addr(u16(2))}},
         false},
        {"nrkICPJacobianErrorSE3f32", NRK_API_ICPJacobianErrorSE3f32, FAKE(ICPJacobianErrorSE3f32),
         [] {
             // Position 5 is 0 here and 5 in the accepted call; that is the one difference between
             // the two, so a zero there is what gets refused.
             return nrkICPJacobianErrorSE3f32(u16(1), 20, 10, 0, fl(2), 0, fl(3), fl(4), 0.1f, fl(5), fl(6), fl(7)) ==
                    kBad;
         },
         [] { nrkICPJacobianErrorSE3f32(u16(1), 20, 10, 0, fl(2), 5, fl(3), fl(4), 0.1f, fl(5), fl(6), fl(7)); },
         {{3, 40}, {5, 5}, {11, addr(fl(7))}}, true},
        {"nrkGeomProjectPoint3x1f32", NRK_API_GeomProjectPoint3x1f32, FAKE(GeomProjectPoint3x1f32),
         [] { return nrkGeomProjectPoint3x1f32(nullptr, fl(2), fl(3), fl(4), fl(5)) == 0; },
         [] { nrkGeomProjectPoint3x1f32(fl(1), fl(2), fl(3), fl(4), fl(5)); }, {{0, addr(fl(1))}, {4, addr(fl(5))}},
         false},
        {"nrkDepthFusion8x8x8xNs16", NRK_API_DepthFusion8x8x8xNs16, FAKE(DepthFusion8x8x8xNs16),
         [] { return nrkDepthFusion8x8x8xNs16(fusion(1), i16(2), 3, 2551, fl(3), 20, 10, 0, fl(4), 10) == kBad; },
         [] { nrkDepthFusion8x8x8xNs16(fusion(1), i16(2), 3, 0, fl(3), 20, 10, 0, fl(4), 10); },
         {{2, 3}, {3, 2552}, {7, 80}, {9, 10}}, true},
        {"nrkUndistortDisparityConvertDepthf32", NRK_API_UndistortDisparityConvertDepthf32,
         FAKE(UndistortDisparityConvertDepthf32),
         [] {
             // The byte image needs 20 bytes per row and gets 19. The three float images have
             // stride 0, which becomes 80, so they do not cause the refusal.
             return nrkUndistortDisparityConvertDepthf32(fl(1), 20, 10, 0, u8(2), 19, fl(3), 0, 1, fl(4), fl(5), fl(6),
                                                         0) == kBad;
         },
         [] { nrkUndistortDisparityConvertDepthf32(fl(1), 20, 10, 0, u8(2), 0, fl(3), 0, 1, fl(4), fl(5), fl(6), 0); },
         {{3, 80}, {5, 20}, {7, 80}, {8, 1}, {12, 80}}, true},
        {"nrkRegisterDepthImagef32", NRK_API_RegisterDepthImagef32, FAKE(RegisterDepthImagef32),
         [] { return nrkRegisterDepthImagef32(fl(1), 20, 10, 0, fl(2), fl(3), fl(4), nullptr, fl(6), 0) == kBad; },
         [] { nrkRegisterDepthImagef32(fl(1), 20, 10, 0, fl(2), fl(3), fl(4), fl(5), fl(6), 0); }, {{3, 80}, {9, 80}},
         true},
        {"nrkConvertDepthImageToPointCloudf32", NRK_API_ConvertDepthImageToPointCloudf32,
         FAKE(ConvertDepthImageToPointCloudf32),
         [] { return nrkConvertDepthImageToPointCloudf32(fl(1), 20, 10, 0, fl(2), fl(3), 239) == kBad; },
         [] { nrkConvertDepthImageToPointCloudf32(fl(1), 20, 10, 0, fl(2), fl(3), 0); }, {{3, 80}, {6, 240}}, true},
        {"nrkSolveCholeskyf32", NRK_API_SolveCholeskyf32, FAKE(SolveCholeskyf32),
         [] { return nrkSolveCholeskyf32(fl(1), fl(2), nullptr, 3, fl(4)) == -1; },
         [] { nrkSolveCholeskyf32(fl(1), fl(2), fl(3), 0, fl(4)); }, {{2, addr(fl(3))}, {3, 0}}, false},
        {"nrkSolveLDLf32", NRK_API_SolveLDLf32, FAKE(SolveLDLf32),
         [] { return nrkSolveLDLf32(fl(1), fl(2), fl(3), 3, nullptr) == 0; },
         [] { nrkSolveLDLf32(fl(1), fl(2), fl(3), 3, fl(4)); }, {{3, 3}, {4, addr(fl(4))}}, false},
        {"nrkSolveLUf32", NRK_API_SolveLUf32, FAKE(SolveLUf32),
         [] { return nrkSolveLUf32(fl(1), fl(2), 0, u8(3), fl(4)) == kBad; },
         [] { nrkSolveLUf32(fl(1), fl(2), 5, u8(3), fl(4)); }, {{2, 5}, {3, addr(u8(3))}}, true},
        {"nrkMserInit", NRK_API_MserInit, FAKE(MserInit),
         [] { return nrkMserInit(64, 48, 2, 10, 1000, 0.25f, 0.2f, nullptr) == 0; },
         [] { nrkMserInit(64, 48, 2, 10, 1000, 0.25f, 0.2f, vpp(1)); }, {{0, 64}, {4, 1000}, {7, addr(vpp(1))}}, false},
        {"nrkMserNN8Init", NRK_API_MserNN8Init, FAKE(MserNN8Init),
         [] { return nrkMserNN8Init(64, 48, 2, 10, 1000, 0.25f, 0.2f, nullptr) == 0; },
         [] { nrkMserNN8Init(64, 48, 2, 10, 1000, 0.25f, 0.2f, vpp(1)); }, {{1, 48}, {7, addr(vpp(1))}}, false},
        {"nrkMseru8_v2", NRK_API_Mseru8_v2, FAKE(Mseru8_v2),
         [] { return nrkMseru8_v2(vp(1), u8(2), 64, 8, 0, 10, u32(3), nullptr, u32(5), 100, u16(6)) == 0; },
         [] { nrkMseru8_v2(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6)); },
         {{4, 64}, {7, addr(u16(4))}, {9, 100}}, false},
        {"nrkMserExtu8_v2", NRK_API_MserExtu8_v2, FAKE(MserExtu8_v2),
         [] {
             // The null pointer is the int8_t array at position 12, in the middle of the list,
             // with valid pointers on both sides.
             return nrkMserExtu8_v2(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6), u32(7), nullptr,
                                    u32(9), u32(10)) == 0;
         },
         [] {
             // Same call with block 8 in place of the null pointer, which must then turn up at
             // position 12.
             nrkMserExtu8_v2(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6), u32(7), i8(8), u32(9),
                             u32(10));
         },
         {{4, 64}, {12, addr(i8(8))}}, false},
        {"nrkMserExtu8_v3", NRK_API_MserExtu8_v3, FAKE(MserExtu8_v3),
         [] {
             // This variant takes one more pointer than the previous one, at position 8, and
             // refuses when it is null.
             return nrkMserExtu8_v3(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), nullptr, u32(5), 100, u16(6), u32(7),
                                    i8(8), u32(9), u32(10)) == 0;
         },
         [] {
             // The extra pointer uses block 11, so the other blocks keep the numbers they have in
             // the row above. What follows it moves up by one: the value 100 is at position 10
             // here and at 9 there.
             nrkMserExtu8_v3(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(11), u32(5), 100, u16(6), u32(7), i8(8),
                             u32(9), u32(10));
         },
         {{4, 64}, {8, addr(u32(11))}, {10, 100}, {15, addr(u32(10))}}, false},
        {"nrkMserNN8u8", NRK_API_MserNN8u8, FAKE(MserNN8u8),
         [] { return nrkMserNN8u8(nullptr, u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6)) == 0; },
         [] { nrkMserNN8u8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6)); }, {{4, 64}}, false},
        {"nrkMserExtNN8u8", NRK_API_MserExtNN8u8, FAKE(MserExtNN8u8),
         [] {
             // The null pointer is at position 11, the first of those this variant has beyond
             // nrkMserNN8u8.
             return nrkMserExtNN8u8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6), nullptr, i8(8),
                                    u32(9), u32(10)) == 0;
         },
         [] {
             // Block 7 fills position 11, and the stride again becomes the width, 64.
             nrkMserExtNN8u8(vp(1), u8(2), 64, 8, 0, 10, u32(3), u16(4), u32(5), 100, u16(6), u32(7), i8(8), u32(9),
                             u32(10));
         },
         {{4, 64}, {11, addr(u32(7))}}, false},
        {"nrkFloodfillMergedu8", NRK_API_FloodfillMergedu8, FAKE(FloodfillMergedu8),
         [] { return nrkFloodfillMergedu8(u8(1), 20, 10, 0, u8(2), 19, 3, 4, 9, ccomp(3), 4) == kBad; },
         [] { nrkFloodfillMergedu8(u8(1), 20, 10, 0, u8(2), 0, 3, 4, 9, nullptr, 4); },
         {{3, 20}, {5, 20}, {6, 3}, {7, 4}, {9, 0}, {10, 4}}, true},
        {"nrkImageSegmentationRegionGrow", NRK_API_ImageSegmentationRegionGrow, FAKE(ImageSegmentationRegionGrow),
         [] { return nrkImageSegmentationRegionGrow(u8(1), 20, 10, 0, 2, 5, 6, u32(2), 0, u8(3)) == 1u; },
         [] { nrkImageSegmentationRegionGrow(u8(1), 20, 10, 0, 3, 5, 6, u32(2), 0, u8(3)); },
         {{3, 60}, {4, 3}, {5, 5}, {6, 6}, {8, 80}}, false},
        {"nrkImageSegmentationSeedRegionGrows16", NRK_API_ImageSegmentationSeedRegionGrows16,
         FAKE(ImageSegmentationSeedRegionGrows16),
         [] {
             // The output at position 9 has 32-bit elements, so a row of 20 needs 80 bytes; 79 is
             // one short. The source stride of 0 is filled in and passes.
             return nrkImageSegmentationSeedRegionGrows16(i16(1), 20, 10, 0, 3, 7, u32(2), 2, 1, u32(3), 79) == kBad;
         },
         [] { nrkImageSegmentationSeedRegionGrows16(i16(1), 20, 10, 0, 3, 7, u32(2), 2, 1, u32(3), 0); },
         {{3, 120}, {7, 2}, {8, 1}, {10, 80}}, true},
        {"nrkCreateBGCodeBookModel", NRK_API_CreateBGCodeBookModel, FAKE(CreateBGCodeBookModel),
         [] { return nrkCreateBGCodeBookModel(24, 10, nullptr) == nullptr; },
         [] { nrkCreateBGCodeBookModel(24, 10, vpp(1)); }, {{0, 24}, {1, 10}, {2, addr(vpp(1))}}, false},
    };
}

} // namespace

// Each row runs twice: the refused call must log its check and stop before the member, and the
// accepted call must reach the member of the selected kind with defaults filled in and log
// nothing.
TEST(EntryGeomSegChecks, VoidEntriesLogTheirCheckAndPassDefaultedArguments)
{
    // With tracing off, a call does not log the name of its implementation, so the log holds the
    // check message alone and can be counted.
    Tracing tracing(false);
    const std::vector<VoidCase> cases = voidCases();
    // Guards against a row lost or added unnoticed. Whoever adds an entry to the table has to
    // raise this number too.
    EXPECT_EQ(cases.size(), 33u);
    for (const VoidCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Has to stay alive to the end of the turn, because the calls below go through it. The
        // loop never clears the record, so it counts on a newly made fake starting with an empty
        // one.
        const auto fake = c.fake();
        // Choosing C gives the slot check below a definite answer, whatever the default kind is.
        SelectKind select(c.index, NRK_IMPL_C);
        {
            // The inner block gives the refused call a log of its own, so the accepted call's log
            // can be required to be empty.
            LogCapture log;
            c.refused();
            // The check has to stop the call before any implementation runs.
            EXPECT_TRUE(recordedCalls().empty());
            // Counts records under every tag, so an extra message elsewhere fails too; the next
            // comparison then fixes the tag and the text.
            EXPECT_EQ(log.records().size(), 1u);
            EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(c.entry, c.text)});
        }
        LogCapture log;
        c.accepted();
        // Needed before the record is indexed. A failure here leaves the whole test, so later rows
        // are not run.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
        expectArgs(c.args);
        EXPECT_TRUE(log.records().empty());
    }
}

// Entries with a result report a refusal through it and stay silent. Each row makes three calls:
// one refused, one accepted with a plain result, and one where the member answers with the
// hand-over value.
TEST(EntryGeomSegChecks, ValueEntriesReturnTheirFailureValueSilentlyAndRetryStatus)
{
    Tracing tracing(false);
    const std::vector<ValueCase> cases = valueCases();
    EXPECT_EQ(cases.size(), 32u); // with nrkFindContoursAllocate, which has no check
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        // The first attempt must go to C, so that a retry on the Tamsa slot can be told apart from
        // it.
        SelectKind select(c.index, NRK_IMPL_C);
        // One capture covers all three calls of a row, since none of them may log.
        LogCapture log;
        fakeResult() = 77; // what a wrongly reached member would hand back
        // Reads true when the row's own failure value came back. 77 is none of -1, 0 and 1, so
        // passing the member's result through would read as false.
        EXPECT_TRUE(c.refused());
        EXPECT_TRUE(recordedCalls().empty());

        // A plain 0 ends a status call after one attempt, which is what the count of one below
        // requires.
        fakeResult() = 0;
        c.accepted();
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
        expectArgs(c.args);

        // The first accepted call is still on record. Without this, the counts below would be one
        // too high.
        recordedCalls().clear();
        // For a status entry this value asks for another attempt. The other entries must treat it
        // as an ordinary result and call once.
        fakeResult() = 0x8000;
        c.accepted();
        ASSERT_EQ(recordedCalls().size(), c.status ? 2u : 1u);
        if (c.status) {
            // The retry goes to the Tamsa slot although C is the selected kind.
            EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
            EXPECT_EQ(recordedCalls()[1].args.size(), recordedCalls()[0].args.size());
            // The retry must get the very same arguments, defaults included: the stride that
            // became 40 in the ICP row has to be 40 both times, not 0 on the second attempt.
            for (size_t i = 0; i < recordedCalls()[0].args.size(); ++i)
                EXPECT_EQ(recordedCalls()[1].args[i].bits, recordedCalls()[0].args[i].bits);
        }
        EXPECT_TRUE(log.records().empty());
    }
}

// This entry has neither a check nor a default, so it fits neither table: whatever the member
// returns must come back, a null handle included.
TEST(EntryGeomSegChecks, FindContoursAllocateHasNoCheckAndReturnsTheHandleAsMade)
{
    FakeMember fake(nrkFuncTable.nrkFindContoursAllocate_);
    SelectKind select(NRK_API_FindContoursAllocate, NRK_IMPL_C);
    LogCapture log;
    // Tracing is on here because the absence of a check message means more when the log
    // demonstrably receives something.
    Tracing tracing(true);
    // Any non-null value would do; it is compared as a number turned into a pointer and not
    // dereferenced.
    fakeResult() = 0x4000;
    // A width of 0 still reaches the member, as the two recorded calls below confirm.
    EXPECT_EQ(nrkFindContoursAllocate(0), reinterpret_cast<void*>(uintptr_t{0x4000}));
    fakeResult() = 0;
    // Null here is the member's own answer passed on, not a refusal.
    EXPECT_EQ(nrkFindContoursAllocate(640), nullptr);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].args[0].bits, 0u); // no stride default
    EXPECT_EQ(recordedCalls()[1].args[0].bits, 640u);
    // The C implementation is traced with the suffix CPU, and there is one line per call.
    EXPECT_EQ(log.messages("norlak_runtime_log"),
              (std::vector<std::string>{"nrkFindContoursAllocate_CPU", "nrkFindContoursAllocate_CPU"}));
    EXPECT_TRUE(log.messages("norlak_lib_log").empty());
}

// Fixes the order of the two messages: the implementation is chosen and traced before the
// arguments are checked, so a refused call still leaves a trace line.
TEST(EntryGeomSegChecks, FailedCheckIsTracedFirst)
{
    FakeMember fake(nrkFuncTable.nrkSegmentFGMasku8_);
    // Tamsa is selected so that the expected suffix is known.
    SelectKind select(NRK_API_SegmentFGMasku8, NRK_IMPL_Tamsa);
    LogCapture log;
    Tracing tracing(true);
    // 19 is one below the width of 20. Being nonzero, it would not be replaced by a default
    // either.
    nrkSegmentFGMasku8(u8(1), 20, 10, 19, 0, 8);
    EXPECT_TRUE(recordedCalls().empty());
    // Comparing the whole list checks order and completeness together; looking up messages by tag
    // would lose the order between the two tags.
    EXPECT_EQ(log.records(),
              (std::vector<LogRecord>{
                  {3, "norlak_runtime_log", "nrkSegmentFGMasku8_TAMSA"},
                  {3, "norlak_lib_log", assertion("nrkSegmentFGMasku8",
                                                  "src && srcWidth && srcHeight && srcStride && (srcStride >=srcWidth)")},
              }));
}

// The error bound has to pass a "not less than zero" comparison that is false for NaN. A check
// turned round to refuse when the bound is below zero would let NaN through.
TEST(EntryGeomSegChecks, HomographyErrorBoundIsAnOrderedComparison)
{
    FakeMember fake(nrkFuncTable.nrkGeomHomographyEvaluatef32_);
    SelectKind select(NRK_API_GeomHomographyEvaluatef32, NRK_IMPL_C);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every ordered comparison with NaN is false, so the condition fails and -1 comes back.
    EXPECT_EQ(nrkGeomHomographyEvaluatef32(&g_corrs, fl(1), nan, u16(2), i32(3)), -1);
    // Tiny but still representable as a float below zero, so there is no tolerance around zero.
    EXPECT_EQ(nrkGeomHomographyEvaluatef32(&g_corrs, fl(1), -1e-30f, u16(2), i32(3)), -1);
    EXPECT_TRUE(recordedCalls().empty());
    // Negative zero compares equal to zero and passes. The 0 returned is the fake's result; no
    // value was set for it here.
    EXPECT_EQ(nrkGeomHomographyEvaluatef32(&g_corrs, fl(1), -0.0f, u16(2), i32(3)), 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // The sign has to be tested on its own, because -0.0f == 0.0f is true and a plain comparison
    // would not show whether the argument arrived unchanged.
    EXPECT_TRUE(std::signbit(recordedCalls()[0].args[2].real));

    // Making the second fake empties the record, so the call counted above is not seen by the
    // check after the next call.
    FakeMember fake2(nrkFuncTable.nrkGeomHomographyEvaluatef32_v2_);
    EXPECT_EQ(nrkGeomHomographyEvaluatef32_v2(&g_corrs, fl(1), nan, u16(2), fl(4), i32(3)), -1);
    EXPECT_TRUE(recordedCalls().empty());
}

// A homography has eight degrees of freedom and a pair of points gives two equations, so four
// pairs are the minimum: 4 * 2 = 8. Three must be refused before the member is reached.
TEST(EntryGeomSegChecks, HomographyFitsNeedFourPairs)
{
    struct Case {
        const char* entry;
        std::function<std::shared_ptr<void>()> fake;
        // Takes the correspondences as a parameter, so the same call runs with three pairs and
        // then with four, and nothing else differs.
        std::function<nrkStatus(const nrkCorrespondences*)> call;
    };
    const std::vector<Case> cases = {
        {"nrkGeomHomographyFitf32_v2", FAKE(GeomHomographyFitf32_v2),
         [](const nrkCorrespondences* c) { return nrkGeomHomographyFitf32_v2(c, fl(1), 0); }},
        {"nrkGeomHomographyRobustFitf32", FAKE(GeomHomographyRobustFitf32),
         [](const nrkCorrespondences* c) { return nrkGeomHomographyRobustFitf32(c, fl(1), 3.0f); }},
        {"nrkGeomHomographyRobustFitf32_v2", FAKE(GeomHomographyRobustFitf32_v2),
         [](const nrkCorrespondences* c) { return nrkGeomHomographyRobustFitf32_v2(c, fl(1), 3.0f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        // Same pointers and strides as the accepted set; only the count is lower.
        EXPECT_EQ(c.call(&g_corrs3), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
        // Four pairs pass, and the status is the fake's plain 0 result handed back.
        EXPECT_EQ(c.call(&g_corrs), NORLAK_SUCCESS);
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
}

// The sizes are int, and the order of the arguments is columns first, then rows.
TEST(EntryGeomSegChecks, SolveComparesSizesAsSignedValues)
{
    FakeMember fake(nrkFuncTable.nrkSolvef32_);
    LogCapture log;
    // If the sizes were compared as unsigned values, -1 would become 0xFFFFFFFF and count as more
    // than 1 column.
    nrkSolvef32(fl(1), 1, -1, fl(2), fl(3));  // numRows -1 < numCols 1
    nrkSolvef32(fl(1), -5, -1, fl(2), fl(3)); // in order, but both negative: was let through
    // 0 >= 0 satisfies the order of the sizes, so the condition on a positive column count has to
    // refuse this one.
    nrkSolvef32(fl(1), 0, 0, fl(2), fl(3));
    EXPECT_TRUE(recordedCalls().empty());
    // One message per refused call; the entry returns nothing, so the log and the empty record are
    // the evidence.
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 3u);
    // A square system sits on the edge of "numRows >= numCols" and must pass.
    nrkSolvef32(fl(1), 3, 3, fl(2), fl(3));
    EXPECT_EQ(recordedCalls().size(), 1u);
}

// 0, 2 and 4 lie around the two channel counts that are accepted, so a plain range check from 1 to
// 3 would fail on 2.
TEST(EntryGeomSegChecks, RegionGrowersAcceptOneOrThreeChannels)
{
    // Both fakes write to one shared record in the order of the calls, which is what the indices
    // at the end rely on.
    FakeMember grow(nrkFuncTable.nrkImageSegmentationRegionGrow_);
    FakeMember seeded(nrkFuncTable.nrkImageSegmentationSeedRegionGrows16_);
    for (uint32_t channels : {0u, 2u, 4u}) {
        // This entry reports a refusal as 1, while the seeded one returns a status, hence the two
        // different expectations.
        EXPECT_EQ(nrkImageSegmentationRegionGrow(u8(1), 20, 10, 0, channels, 5, 6, u32(2), 0, u8(3)), 1u);
        EXPECT_EQ(nrkImageSegmentationSeedRegionGrows16(i16(4), 20, 10, 0, channels, 7, u32(5), 1, 0, u32(6), 0),
                  NORLAK_EBADPARAM);
    }
    EXPECT_TRUE(recordedCalls().empty());
    // One channel passes; three are covered by the rows of the table above.
    EXPECT_EQ(nrkImageSegmentationRegionGrow(u8(1), 20, 10, 0, 1, 5, 6, u32(2), 0, u8(3)), 0u);
    EXPECT_EQ(nrkImageSegmentationSeedRegionGrows16(i16(4), 20, 10, 0, 1, 7, u32(5), 1, 0, u32(6), 0),
              NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 2u);
    // One byte per pixel: 20 * 1 = 20.
    EXPECT_EQ(recordedCalls()[0].args[3].bits, 20u);
    // The seeded variant reads 16-bit pixels, so the same width gives 20 * 1 * 2 = 40.
    EXPECT_EQ(recordedCalls()[1].args[3].bits, 40u);
}

// ---- rules --------------------------------------------------------------------

namespace {

struct RuleCase {
    // Labels the row in failure output. Several rows share an entry, so the label has to name the
    // condition too.
    const char* what;
    NRK_API_INDEX index;
    std::function<std::shared_ptr<void>()> fake;
    // The kind asked for; the rule may replace it.
    NRK_IMPL kind;
    // Value given to HwSwitch for the call. Some rules apply only while it is 1, others also at 0,
    // and rows with 0 show which is which.
    uint32_t hwChecks;
    // Must pass the entry's check, since a refused call would leave no slot to compare.
    std::function<void()> call;
    // Where the call has to arrive: the slot of the kind asked for, or the Tamsa slot when the
    // rule falls back.
    int slot;
};

// Slots are numbered like the enumerators, so one constant can stand for the kind asked for and,
// further along the row, for the slot expected.
constexpr NRK_IMPL Z = NRK_IMPL_Zdsp;
constexpr NRK_IMPL G = NRK_IMPL_Gpu;
constexpr NRK_IMPL R = NRK_IMPL_Rdsp;
constexpr int kTamsa = NRK_IMPL_Tamsa;

// The lambdas below are small factories: each fixes the arguments its rows do not vary and returns
// the call to make. They capture by value because the calls run after this function has returned
// and its parameters are gone.
std::vector<RuleCase> ruleCases()
{
    // For Zdsp the element count decides: 96 * 66 = 6336 falls back and 1 * 6337 stays. 0x10000 *
    // 0x10000 is 2 to the power 32, which is 0 in 32 bits, so that size falls back as a small one.
    // For the GPU the alignment of tmpV matters instead.
    auto svd = [](uint32_t m, uint32_t n, float* tmpV) {
        return [=] { nrkSVDf32(fl(1), m, n, fl(2), fl(3), fl(4), fl(5), tmpV); };
    };
    // Varies the point count, with the limit between 999 and 1000, and the address of the points:
    // 4 bytes into a block is not aligned enough to stay on Rdsp.
    auto rect = [](uint32_t n, uint32_t* xy) {
        return [=] { nrkBoundingRectangle(xy, n, u32(2), u32(3), u32(4), u32(5)); };
    };
    // Takes no parameters, as nothing about the arguments matters to the rows: the kind and the
    // switch decide.
    auto persp = [] { nrkGetPerspectiveTransformf32(fl(1), fl(2), fl(3)); };
    // The limit is 176 * 144 = 25344 pixels, and this entry stays on the DSP at exactly that size;
    // 25343 by 1 falls back.
    auto external = [](uint32_t w, uint32_t h) {
        return [=] { nrkFindContoursExternalu8(u8(1), w, h, 0, 5, u32(2), u32(3), upp(4), u32(5), 50, hier(6), vp(7)); };
    };
    // Same limit as the external variant but on the other side: exactly 25344 pixels fall back
    // here, and 25345 stay.
    auto list = [](uint32_t w, uint32_t h) {
        return [=] { nrkFindContoursListu8(u8(1), w, h, 0, 5, u32(2), u32(3), upp(4), u32(5), 50, vp(7)); };
    };
    // Width 64 keeps the defaulted stride aligned, so the address of recArray decides: 8 bytes
    // into a block falls back and 4 bytes does not. The rule looks for one particular remainder,
    // so these two rows should not be merged into a general alignment test.
    auto extNN8 = [](uint16_t* recArray) {
        return [=] {
            nrkMserExtNN8u8(vp(1), u8(2), 64, 8, 0, 10, u32(3), recArray, u32(5), 100, u16(6), u32(7), i8(8), u32(9),
                            u32(10));
        };
    };
    // The stride is 0 and so follows the width: 64 gives an aligned stride and 60 one that is not
    // a multiple of 8. The pointer can be moved off its alignment separately.
    auto mser = [](uint32_t w, uint32_t* pointsArray) {
        return [=] { nrkMseru8(vp(1), u8(2), w, 8, 0, 10, u32(3), u32(4), 100, pointsArray); };
    };
    // Moves the calibration or the device point; the camera point stays aligned. One row misaligns
    // the device point alone and still expects a fallback.
    auto undistort1 = [](const float* cc, const float* dev) {
        return [=] { nrkGeomUndistortPoint2x1f32(cc, dev, fl(3)); };
    };
    // Counterpart to the one above with the opposite result: on the GPU a misaligned device point
    // is accepted and the calibration pointer alone decides. The required alignment differs by
    // kind: 8 bytes off is enough for Zdsp but not for the GPU.
    auto distort1 = [](const float* cc, float* dev) { return [=] { nrkGeomDistortPoint2x1f32(cc, fl(2), dev); }; };
    // For Zdsp the number of points decides, 999 against 1000. For the GPU it is the source
    // stride: 12 falls back, while 0 counts as a multiple of anything and stays. The destination
    // stride is kept at 8 throughout.
    auto undistortN = [](uint32_t srcStride, uint32_t size) {
        return [=] { nrkGeomUndistortPoint2xNf32(fl(1), fl(2), srcStride, size, fl(3), 8); };
    };
    // Zdsp looks at the number of points, 99 against 100, and not at the address of xyz; the GPU
    // looks at that address and at the destination stride. The source stride stays at 12, three
    // floats.
    auto projectN = [](const float* xyz, uint32_t size, uint32_t dstStride) {
        return [=] { nrkGeomProjectPoint3xNf32(fl(1), fl(2), xyz, 12, size, fl(4), fl(5), dstStride, u32(6)); };
    };
    // With one channel the default stride equals the width. On Zdsp 48 * 600 = 28800 bytes stay
    // and 48 * 528 = 25344 fall back. Width 40 is large enough at 1000 rows, but its stride is not
    // a multiple of 24; width 44 with stride 48 gets past that and fails on the width.
    auto regionGrow = [](uint32_t w, uint32_t h, uint32_t stride) {
        return [=] { nrkImageSegmentationRegionGrow(u8(1), w, h, stride, 1, 5, 6, u32(2), 0, u8(3)); };
    };
    // The seed is 0,0, inside any image. In both GPU rows the source stride defaults to 24, so the
    // destination stride decides: 24 falls back and 32 stays. For Zdsp the limit again lies at 176
    // * 144 pixels, which themselves fall back.
    auto flood = [](uint32_t w, uint32_t h, uint32_t dstStride) {
        return [=] { nrkFloodfillSimpleu8(u8(1), w, h, 0, u8(2), dstStride, 0, 0, 9, nullptr, 8, vp(3)); };
    };
    // One channel and stride 0 make the destination stride equal to the width, so 10 and 16 test
    // both together.
    auto poly = [](uint32_t dstWidth) {
        return [=] { nrkFillConvexPolyu8(4, u32(1), 1, u8(2), u8(3), dstWidth, 5, 0); };
    };
    auto pointTest = [](uint32_t nPts) { return [=] { nrkPointPolygonTest(nPts, u32(1), 3, 4, nullptr, i16(2)); }; };
    auto hull = [](uint32_t n) { return [=] { nrkFindConvexHull(u32(1), n, u32(2), u32(3), u32(4)); }; };
    // The width is 10, so strides 12 and 16 both pass the check and differ only in their
    // alignment.
    auto draw = [](uint32_t stride) {
        return [=] { nrkDrawContouru8(u8(1), 10, 10, stride, 1, nullptr, u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 1, 0); };
    };
    // Width 8 with three channels is 24 bytes packed, which stays on the DSP; 28 also passes the
    // check but falls back.
    auto update = [](uint32_t stride) {
        return [=] { nrkBGCodeBookUpdateu8(vp(1), u8(2), 8, 10, stride, u8(3), 0, cbw(4), i32(5)); };
    };
    // Both strides are filled in from the width, so width 12 makes them 12 as well.
    auto stale = [](uint32_t w) { return [=] { nrkBGCodeBookClearStaleu8(vp(1), 5, u8(2), w, 10, 0, cbw(3)); }; };
    auto create = [](uint32_t w) { return [=] { nrkCreateBGCodeBookModel(w, 10, vpp(1)); }; };
    // Only the right-hand side moves. Misaligned by 4 bytes, it sends the GPU to the fallback and
    // leaves Zdsp alone.
    auto chol = [](const float* b) { return [=] { nrkSolveCholeskyf32(fl(1), b, fl(3), 3, fl(4)); }; };
    auto ldl = [](const float* b) { return [=] { nrkSolveLDLf32(fl(1), b, fl(3), 3, fl(4)); }; };

    // Rows mostly come in pairs on either side of a limit, so a limit moved by one step fails at
    // least one of them. When a rule changes, both rows of its pair have to move together.
    return {
        {"SVD 6336 elements fall back", NRK_API_SVDf32, FAKE(SVDf32), Z, 1, svd(96, 66, fl(6)), kTamsa},
        {"SVD 6337 elements keep the DSP", NRK_API_SVDf32, FAKE(SVDf32), Z, 1, svd(1, 6337, fl(6)), Z},
        {"SVD product wraps to a small size", NRK_API_SVDf32, FAKE(SVDf32), Z, 1, svd(0x10000, 0x10000, fl(6)), kTamsa},
        {"SVD DSP* off with the switch", NRK_API_SVDf32, FAKE(SVDf32), Z, 0, svd(2, 2, fl(6)), Z},
        {"SVD GPU tmpV 8 off 16", NRK_API_SVDf32, FAKE(SVDf32), G, 1, svd(2, 2, fl(6, 8)), kTamsa},
        {"SVD GPU aligned", NRK_API_SVDf32, FAKE(SVDf32), G, 1, svd(2, 2, fl(6)), G},
        {"rectangle 999 points", NRK_API_BoundingRectangle, FAKE(BoundingRectangle), Z, 1, rect(999, u32(1)), kTamsa},
        {"rectangle 1000 points", NRK_API_BoundingRectangle, FAKE(BoundingRectangle), Z, 1, rect(1000, u32(1)), Z},
        {"rectangle 4-aligned points", NRK_API_BoundingRectangle, FAKE(BoundingRectangle), R, 1,
         rect(1000, u32(1, 4)), kTamsa},
        {"perspective DSP* always", NRK_API_GetPerspectiveTransformf32, FAKE(GetPerspectiveTransformf32), R, 1, persp,
         kTamsa},
        {"perspective switch off", NRK_API_GetPerspectiveTransformf32, FAKE(GetPerspectiveTransformf32), Z, 0, persp,
         Z},
        {"perspective GPU kept", NRK_API_GetPerspectiveTransformf32, FAKE(GetPerspectiveTransformf32), G, 1, persp, G},
        {"external 25344 pixels keep the DSP", NRK_API_FindContoursExternalu8, FAKE(FindContoursExternalu8), Z, 1,
         external(176, 144), Z},
        {"external 25343 pixels", NRK_API_FindContoursExternalu8, FAKE(FindContoursExternalu8), Z, 1,
         external(25343, 1), kTamsa},
        {"list 25344 pixels", NRK_API_FindContoursListu8, FAKE(FindContoursListu8), Z, 1, list(176, 144), kTamsa},
        {"list 25345 pixels", NRK_API_FindContoursListu8, FAKE(FindContoursListu8), Z, 1, list(25345, 1), Z},
        {"list switch off", NRK_API_FindContoursListu8, FAKE(FindContoursListu8), Z, 0, list(4, 4), Z},
        {"MSER NN8 recArray 8 off 16", NRK_API_MserExtNN8u8, FAKE(MserExtNN8u8), Z, 1, extNN8(u16(4, 8)), kTamsa},
        {"MSER NN8 recArray 4 off 16", NRK_API_MserExtNN8u8, FAKE(MserExtNN8u8), Z, 1, extNN8(u16(4, 4)), Z},
        {"MSER pointsArray 4 off 8", NRK_API_Mseru8, FAKE(Mseru8), Z, 1, mser(64, u32(5, 4)), kTamsa},
        {"MSER defaulted stride 60", NRK_API_Mseru8, FAKE(Mseru8), Z, 1, mser(60, u32(5)), kTamsa},
        {"MSER switch off", NRK_API_Mseru8, FAKE(Mseru8), Z, 0, mser(60, u32(5, 4)), Z},
        {"undistort GPU tests every pointer", NRK_API_GeomUndistortPoint2x1f32, FAKE(GeomUndistortPoint2x1f32), G, 1,
         undistort1(fl(1), fl(2, 8)), kTamsa},
        {"distort GPU tests only the calibration", NRK_API_GeomDistortPoint2x1f32, FAKE(GeomDistortPoint2x1f32), G, 1,
         distort1(fl(1), fl(3, 8)), G},
        {"distort GPU calibration 8 off 16", NRK_API_GeomDistortPoint2x1f32, FAKE(GeomDistortPoint2x1f32), G, 1,
         distort1(fl(1, 8), fl(3)), kTamsa},
        {"distort DSP* calibration 8-aligned", NRK_API_GeomDistortPoint2x1f32, FAKE(GeomDistortPoint2x1f32), Z, 1,
         distort1(fl(1, 8), fl(3)), Z},
        {"distort DSP* calibration 4 off 8", NRK_API_GeomDistortPoint2x1f32, FAKE(GeomDistortPoint2x1f32), Z, 1,
         distort1(fl(1, 4), fl(3)), kTamsa},
        {"undistort N 999 points", NRK_API_GeomUndistortPoint2xNf32, FAKE(GeomUndistortPoint2xNf32), Z, 1,
         undistortN(8, 999), kTamsa},
        {"undistort N 1000 points", NRK_API_GeomUndistortPoint2xNf32, FAKE(GeomUndistortPoint2xNf32), Z, 1,
         undistortN(8, 1000), Z},
        {"undistort N GPU stride 12", NRK_API_GeomUndistortPoint2xNf32, FAKE(GeomUndistortPoint2xNf32), G, 1,
         undistortN(12, 4), kTamsa},
        {"undistort N GPU stride 0 passes as a multiple", NRK_API_GeomUndistortPoint2xNf32,
         FAKE(GeomUndistortPoint2xNf32), G, 1, undistortN(0, 4), G},
        {"project N 99 points", NRK_API_GeomProjectPoint3xNf32, FAKE(GeomProjectPoint3xNf32), Z, 1,
         projectN(fl(3), 99, 8), kTamsa},
        {"project N DSP* ignores xyz", NRK_API_GeomProjectPoint3xNf32, FAKE(GeomProjectPoint3xNf32), Z, 1,
         projectN(fl(3, 4), 100, 8), Z},
        {"project N GPU tests xyz", NRK_API_GeomProjectPoint3xNf32, FAKE(GeomProjectPoint3xNf32), G, 1,
         projectN(fl(3, 4), 100, 8), kTamsa},
        {"project N GPU dstStride 12", NRK_API_GeomProjectPoint3xNf32, FAKE(GeomProjectPoint3xNf32), G, 1,
         projectN(fl(3), 100, 12), kTamsa},
        {"Cholesky GPU b 4 off 16", NRK_API_SolveCholeskyf32, FAKE(SolveCholeskyf32), G, 1, chol(fl(2, 4)), kTamsa},
        {"Cholesky DSP untouched", NRK_API_SolveCholeskyf32, FAKE(SolveCholeskyf32), Z, 1, chol(fl(2, 4)), Z},
        {"LDL GPU aligned", NRK_API_SolveLDLf32, FAKE(SolveLDLf32), G, 1, ldl(fl(2)), G},
        {"region grow 48x600", NRK_API_ImageSegmentationRegionGrow, FAKE(ImageSegmentationRegionGrow), Z, 1,
         regionGrow(48, 600, 0), Z},
        {"region grow 25344 bytes", NRK_API_ImageSegmentationRegionGrow, FAKE(ImageSegmentationRegionGrow), Z, 1,
         regionGrow(48, 528, 0), kTamsa},
        {"region grow stride not a multiple of 24", NRK_API_ImageSegmentationRegionGrow,
         FAKE(ImageSegmentationRegionGrow), Z, 1, regionGrow(40, 1000, 0), kTamsa},
        {"region grow width not a multiple of 8", NRK_API_ImageSegmentationRegionGrow,
         FAKE(ImageSegmentationRegionGrow), Z, 1, regionGrow(44, 1000, 48), kTamsa},
        {"region grow GPU stride 52", NRK_API_ImageSegmentationRegionGrow, FAKE(ImageSegmentationRegionGrow), G, 1,
         regionGrow(48, 10, 52), kTamsa},
        {"region grow GPU", NRK_API_ImageSegmentationRegionGrow, FAKE(ImageSegmentationRegionGrow), G, 1,
         regionGrow(48, 10, 0), G},
        {"flood GPU dstStride 24", NRK_API_FloodfillSimpleu8, FAKE(FloodfillSimpleu8), G, 1, flood(24, 10, 24), kTamsa},
        {"flood GPU dstStride 32", NRK_API_FloodfillSimpleu8, FAKE(FloodfillSimpleu8), G, 1, flood(24, 10, 32), G},
        {"flood 176x144", NRK_API_FloodfillSimpleu8, FAKE(FloodfillSimpleu8), Z, 1, flood(176, 144, 0), kTamsa},
        {"flood 176x145", NRK_API_FloodfillSimpleu8, FAKE(FloodfillSimpleu8), Z, 1, flood(176, 145, 0), Z},
        {"poly width 10 whatever the switch", NRK_API_FillConvexPolyu8, FAKE(FillConvexPolyu8), Z, 0, poly(10), kTamsa},
        {"poly width 16", NRK_API_FillConvexPolyu8, FAKE(FillConvexPolyu8), Z, 0, poly(16), Z},
        {"point test GPU 1 value", NRK_API_PointPolygonTest, FAKE(PointPolygonTest), G, 1, pointTest(1), kTamsa},
        {"point test GPU 2 values", NRK_API_PointPolygonTest, FAKE(PointPolygonTest), G, 1, pointTest(2), G},
        {"hull no points", NRK_API_FindConvexHull, FAKE(FindConvexHull), Z, 0, hull(0), kTamsa},
        {"hull", NRK_API_FindConvexHull, FAKE(FindConvexHull), Z, 0, hull(8), Z},
        {"draw stride 12 whatever the switch", NRK_API_DrawContouru8, FAKE(DrawContouru8), Z, 0, draw(12), kTamsa},
        {"draw stride 16", NRK_API_DrawContouru8, FAKE(DrawContouru8), G, 0, draw(16), G},
        {"code book update packed", NRK_API_BGCodeBookUpdateu8, FAKE(BGCodeBookUpdateu8), Z, 0, update(0), Z},
        {"code book update stride 28", NRK_API_BGCodeBookUpdateu8, FAKE(BGCodeBookUpdateu8), Z, 0, update(28), kTamsa},
        {"clear stale width 12", NRK_API_BGCodeBookClearStaleu8, FAKE(BGCodeBookClearStaleu8), G, 0, stale(12),
         kTamsa},
        {"clear stale width 16", NRK_API_BGCodeBookClearStaleu8, FAKE(BGCodeBookClearStaleu8), G, 0, stale(16), G},
        {"create GPU width 100", NRK_API_CreateBGCodeBookModel, FAKE(CreateBGCodeBookModel), G, 1, create(100), kTamsa},
        {"create GPU width 104", NRK_API_CreateBGCodeBookModel, FAKE(CreateBGCodeBookModel), G, 1, create(104), G},
    };
}

} // namespace

// Runs every row with one fake, one selected kind and one switch setting, and looks only at the
// slot reached. Arguments are covered by the two tables further up.
TEST(EntryGeomSegRules, KindsFallBackAsTheRowsSay)
{
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.what);
        const auto fake = c.fake();
        SelectKind select(c.index, c.kind);
        // Declared inside the loop, so the setting lasts for one row and the next row starts with
        // its own.
        HwSwitch hw(c.hwChecks);
        c.call();
        // Also catches a row whose call fails the check: it would leave the record empty.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, c.slot);
    }
}

// Address 0 is a multiple of any alignment, so an alignment test alone would keep a null pointer
// on the GPU. The traced name shows that the GPU clauses count null as a reason to fall back, and
// that this happens before the check refuses the call.
TEST(EntryGeomSegRules, NullPointersInGpuClausesAreTracedAsTamsa)
{
    // The fallback cannot be seen in the record here, because no member is reached; the trace line
    // is the only evidence.
    Tracing tracing(true);
    {
        FakeMember fake(nrkFuncTable.nrkGeomProjectPoint3x1f32_);
        SelectKind select(NRK_API_GeomProjectPoint3x1f32, NRK_IMPL_Gpu);
        LogCapture log;
        // Differs from the failure value 0, so returning 0 proves the refusal and not the member's
        // answer.
        fakeResult() = 5;
        EXPECT_EQ(nrkGeomProjectPoint3x1f32(nullptr, fl(2), fl(3), fl(4), fl(5)), 0);
        EXPECT_TRUE(recordedCalls().empty());
        // An entry with a result logs no check message, so the trace line is all there is.
        EXPECT_EQ(log.records(),
                  (std::vector<LogRecord>{{3, "norlak_runtime_log", "nrkGeomProjectPoint3x1f32_TAMSA"}}));
    }
    {
        FakeMember fake(nrkFuncTable.nrkFillConvexPolyu8_);
        SelectKind select(NRK_API_FillConvexPolyu8, NRK_IMPL_Gpu);
        LogCapture log;
        // The colour is null while width 16 gives an aligned stride, which leaves the null pointer
        // as the one reason to fall back.
        nrkFillConvexPolyu8(4, u32(1), 1, nullptr, u8(3), 16, 5, 0);
        EXPECT_TRUE(recordedCalls().empty());
        // An entry without a result logs its check after the trace line.
        EXPECT_EQ(log.records(),
                  (std::vector<LogRecord>{
                      {3, "norlak_runtime_log", "nrkFillConvexPolyu8_TAMSA"},
                      {3, "norlak_lib_log",
                       assertion("nrkFillConvexPolyu8",
                                 "polygon && color && dst && dstWidth && dstHeight && dstStride >= dstWidth * nChannel")},
                  }));
    }
    {
        FakeMember fake(nrkFuncTable.nrkSolveLDLf32_);
        SelectKind select(NRK_API_SolveLDLf32, NRK_IMPL_Gpu);
        LogCapture log;
        fakeResult() = 1;
        // The right-hand side is null; the fake would return 1, so 0 is the entry's own failure
        // value.
        EXPECT_EQ(nrkSolveLDLf32(fl(1), nullptr, fl(3), 3, fl(4)), 0);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkSolveLDLf32_TAMSA"});
    }
}

// The rule exchanges Tamsa for C when the order is 4 or less. The other kinds are left as chosen,
// whatever the order.
TEST(EntryGeomSegRules, SolveLUChoosesCForSmallSystemsUnderTamsaOnly)
{
    FakeMember fake(nrkFuncTable.nrkSolveLUf32_);
    Tracing tracing(true);
    struct Case {
        NRK_IMPL kind;
        uint32_t N;
        // The traced name is expected to be that of the kind after the rule, not the one selected.
        const char* traced;
        int slot;
    };
    // 4 and 5 lie on either side of the limit. The Zdsp and GPU cases use order 2, which would
    // move to C if the rule applied to them, and the C case uses 9 to show that nothing moves the
    // other way.
    for (const Case& c : {Case{NRK_IMPL_Tamsa, 4, "nrkSolveLUf32_CPU", NRK_IMPL_C},
                          Case{NRK_IMPL_Tamsa, 1, "nrkSolveLUf32_CPU", NRK_IMPL_C},
                          Case{NRK_IMPL_Tamsa, 5, "nrkSolveLUf32_TAMSA", NRK_IMPL_Tamsa},
                          Case{NRK_IMPL_C, 9, "nrkSolveLUf32_CPU", NRK_IMPL_C},
                          Case{NRK_IMPL_Zdsp, 2, "nrkSolveLUf32_ZDSP", NRK_IMPL_Zdsp},
                          Case{NRK_IMPL_Gpu, 2, "nrkSolveLUf32_GPU", NRK_IMPL_Gpu}}) {
        SCOPED_TRACE(c.traced + std::string(" N=") + std::to_string(c.N));
        // Ends with the turn, so the selected kinds do not pile up on one another.
        SelectKind select(NRK_API_SolveLUf32, c.kind);
        LogCapture log;
        // One fake serves all cases, so the record has to be emptied by hand before each.
        recordedCalls().clear();
        EXPECT_EQ(nrkSolveLUf32(fl(1), fl(2), c.N, u8(3), fl(4)), NORLAK_SUCCESS);
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, c.slot);
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{c.traced});
    }

    // The hand-over retry goes to slot 1 also after the rule chose C.
    SelectKind select(NRK_API_SolveLUf32, NRK_IMPL_Tamsa);
    recordedCalls().clear();
    // Order 4 under Tamsa goes to C first, and this result then asks for the second attempt.
    fakeResult() = 0x8000;
    // The second attempt returns the hand-over value too, and it is passed to the caller as it
    // stands. The cast allows a comparison with a value that need not be a named status.
    EXPECT_EQ(static_cast<int32_t>(nrkSolveLUf32(fl(1), fl(2), 4, u8(3), fl(4))), 0x8000);
    // Exactly two: a second hand-over does not lead to a third attempt.
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
}

// ---- mended faults --------------------------------------------------------------

TEST(EntryGeomSegMended, SolveLURefusesOrdersItsBytePivotsCannotName)
{
    // Pivots are written through a uint8_t pointer, which can name rows 0 to 255, so 256 is the
    // largest order.
    FakeMember fake(nrkFuncTable.nrkSolveLUf32_);
    EXPECT_EQ(nrkSolveLUf32(fl(1), fl(2), 257, u8(3), fl(4)), NORLAK_EBADPARAM);
    // The largest 32-bit value must be refused as well, so the order is neither cut down to a byte
    // nor read as -1 before the comparison.
    EXPECT_EQ(nrkSolveLUf32(fl(1), fl(2), 0xFFFFFFFFu, u8(3), fl(4)), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    // Order 256 needs pivot indices up to 255, which still fit.
    EXPECT_EQ(nrkSolveLUf32(fl(1), fl(2), 256, u8(3), fl(4)), NORLAK_SUCCESS);
    EXPECT_EQ(recordedCalls().size(), 1u);
}

TEST(EntryGeomSegMended, DepthFusionSpacesBlocksByTheirSpanAndBoundsTheWeight)
{
    FakeMember fake(nrkFuncTable.nrkDepthFusion8x8x8xNs16_);
    // Leaves open the five arguments that the checks are about, so each call below can break one
    // of them and keep the rest valid.
    auto fuse = [](uint32_t volumeStride, uint32_t depthWidth, uint32_t depthStride, const float* calibration,
                   int16_t maxWeight) {
        return nrkDepthFusion8x8x8xNs16(fusion(1), i16(2), 3, volumeStride, fl(3), depthWidth, 10, depthStride,
                                        calibration, maxWeight);
    };
    // 2048 bytes was the old minimum: neighbouring blocks shared voxel slots.
    EXPECT_EQ(fuse(2048, 20, 0, fl(4), 10), NORLAK_EBADPARAM);
    // One byte under the smallest block spacing of 2552.
    EXPECT_EQ(fuse(2551, 20, 0, fl(4), 10), NORLAK_EBADPARAM);
    // The largest weight accepted is 127, so this is one above it. A volume stride of 0 is filled
    // in and is not the cause.
    EXPECT_EQ(fuse(0, 20, 0, fl(4), 128), NORLAK_EBADPARAM);
    EXPECT_EQ(fuse(0, 20, 0, nullptr, 10), NORLAK_EBADPARAM);
    // A depth row of 20 floats takes 80 bytes.
    EXPECT_EQ(fuse(0, 20, 79, fl(4), 10), NORLAK_EBADPARAM);
    // depthWidth * 4 wraps to 4 in 32 bits.
    EXPECT_EQ(fuse(0, 0x40000001u, 0, fl(4), 10), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());

    // All three values sit exactly on their limits: 2552, 20 * 4 = 80 and 127.
    EXPECT_EQ(fuse(2552, 20, 80, fl(4), 127), NORLAK_SUCCESS);
    EXPECT_EQ(fuse(0, 20, 0, fl(4), 0), NORLAK_SUCCESS);
    // The limit on the weight is an upper one; -1 gets through. The larger volume stride shows
    // that 2552 is a minimum and not a fixed value.
    EXPECT_EQ(fuse(4096, 20, 0, fl(4), -1), NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 3u);
    // The second call gave 0 for both strides, so its arguments show the defaults.
    EXPECT_EQ(recordedCalls()[1].args[3].bits, 2552u);
    EXPECT_EQ(recordedCalls()[1].args[7].bits, 80u);
    // A stride the caller gives is passed on and not replaced by the minimum.
    EXPECT_EQ(recordedCalls()[2].args[3].bits, 4096u);
}

TEST(EntryGeomSegMended, IcpDepthRowsHoldTheImageWidth)
{
    FakeMember fake(nrkFuncTable.nrkICPJacobianErrorSE3f32_);
    // Position 5 stays at the valid value 5, so only the width and the stride of the depth image
    // vary.
    auto icp = [](uint32_t depthWidth, uint32_t depthStride) {
        return nrkICPJacobianErrorSE3f32(u16(1), depthWidth, 10, depthStride, fl(2), 5, fl(3), fl(4), 0.1f, fl(5),
                                         fl(6), fl(7));
    };
    // 16-bit depth needs 20 * 2 = 40 bytes per row.
    EXPECT_EQ(icp(20, 39), NORLAK_EBADPARAM);
    EXPECT_EQ(icp(20, 1), NORLAK_EBADPARAM);
    // depthWidth * 2 wraps to 2 in 32 bits: neither the default nor a short
    // stride passes.
    EXPECT_EQ(icp(0x80000001u, 0), NORLAK_EBADPARAM);
    // 2 is exactly what the wrapped product comes to, so a comparison in 32 bits would find the
    // stride long enough.
    EXPECT_EQ(icp(0x80000001u, 2), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());

    EXPECT_EQ(icp(20, 40), NORLAK_SUCCESS);
    // An odd stride passes although the pixels are two bytes wide: the entry asks for enough room
    // in a row, not for alignment.
    EXPECT_EQ(icp(20, 41), NORLAK_SUCCESS);
    EXPECT_EQ(recordedCalls().size(), 2u);
}

TEST(EntryGeomSegMended, DepthImageRowLengthsDoNotWrap)
{
    // All three entries derive row lengths from a width times an element size, so the products
    // have to be formed in more than 32 bits.
    FakeMember cloud(nrkFuncTable.nrkConvertDepthImageToPointCloudf32_);
    FakeMember disparity(nrkFuncTable.nrkUndistortDisparityConvertDepthf32_);
    FakeMember registration(nrkFuncTable.nrkRegisterDepthImagef32_);
    // 12 floats' bytes of 0x20000000 pixels wrap to 0x80000000: the default
    // destination stride would be a third of a row.
    EXPECT_EQ(nrkConvertDepthImageToPointCloudf32(fl(1), 0x20000000u, 1, 0x80000000u, fl(2), fl(3), 0),
              NORLAK_EBADPARAM);
    // Even the largest possible stride is too short: the row takes 0x20000000 * 12 = 0x180000000
    // bytes. The source stride is exactly 0x20000000 * 4, so the source image does not cause the
    // refusal.
    EXPECT_EQ(nrkConvertDepthImageToPointCloudf32(fl(1), 0x20000000u, 1, 0x80000000u, fl(2), fl(3), 0xFFFFFFFFu),
              NORLAK_EBADPARAM);
    // 0x40000001 * 4 is 0x100000004, which wraps to 4; the default must not become 4.
    EXPECT_EQ(nrkUndistortDisparityConvertDepthf32(fl(1), 0x40000001u, 1, 0, u8(2), 0, fl(3), 0, 0, fl(4), fl(5),
                                                   fl(6), 0),
              NORLAK_EBADPARAM);
    // Same width and same wrapped product as above, with two images whose strides are left to the
    // default.
    EXPECT_EQ(nrkRegisterDepthImagef32(fl(1), 0x40000001u, 1, 0, fl(2), fl(3), fl(4), fl(5), fl(6), 0),
              NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
}

// Sizes and strides are those of the accepted calls in the table, so each refusal comes from the
// null image alone.
TEST(EntryGeomSegMended, ImagesThatTheMembersReadMustBeGiven)
{
    FakeMember cloud(nrkFuncTable.nrkConvertDepthImageToPointCloudf32_);
    FakeMember disparity(nrkFuncTable.nrkUndistortDisparityConvertDepthf32_);
    FakeMember registration(nrkFuncTable.nrkRegisterDepthImagef32_);
    // This call and the next two leave out each pointer of the entry in turn.
    EXPECT_EQ(nrkConvertDepthImageToPointCloudf32(nullptr, 20, 10, 0, fl(2), fl(3), 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkConvertDepthImageToPointCloudf32(fl(1), 20, 10, 0, nullptr, fl(3), 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkConvertDepthImageToPointCloudf32(fl(1), 20, 10, 0, fl(2), nullptr, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkUndistortDisparityConvertDepthf32(nullptr, 20, 10, 0, u8(2), 0, fl(3), 0, 1, fl(4), fl(5), fl(6), 0),
              NORLAK_EBADPARAM);
    EXPECT_EQ(nrkRegisterDepthImagef32(nullptr, 20, 10, 0, fl(2), fl(3), fl(4), fl(5), fl(6), 0), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
}

// Covers entries that use point pairs and do not share one check: each must look at both point
// arrays and the index array itself.
TEST(EntryGeomSegMended, ModelEntriesRefuseCorrespondencesWithoutPairs)
{
    // With tracing off, the log holds nothing but check messages, which the last comparison needs.
    Tracing tracing(false);
    FakeMember fit(nrkFuncTable.nrkGeomAffineFitf32_);
    FakeMember evaluate(nrkFuncTable.nrkGeomAffineEvaluatef32_);
    FakeMember robust(nrkFuncTable.nrkGeomHomographyRobustFitf32_);
    FakeMember robust2(nrkFuncTable.nrkGeomHomographyRobustFitf32_v2_);
    FakeMember pose(nrkFuncTable.nrkGeomPoseEvaluatef32_);
    LogCapture log;
    // Each set has one null pointer, so over the three turns every pointer is tested alone with
    // every entry in the loop.
    for (const nrkCorrespondences* c : {&g_noFrom, &g_noTo, &g_noIndices}) {
        // Returns nothing; its refusals show up in the log that is compared at the end.
        nrkGeomAffineFitf32(c, fl(1));
        EXPECT_EQ(nrkGeomAffineEvaluatef32(c, fl(1), 1.0f, u16(2), i32(3)), -1);
        EXPECT_EQ(nrkGeomHomographyRobustFitf32(c, fl(1), 2.0f), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkGeomHomographyRobustFitf32_v2(c, fl(1), 2.0f, 0), NORLAK_EBADPARAM);
    }
    // The pose is projected through for every listed pair.
    EXPECT_EQ(nrkGeomPoseEvaluatef32(&g_corrs, nullptr, 0.5f, u16(2), u32(3)), -1);
    EXPECT_TRUE(recordedCalls().empty());
    const std::string text = assertion("nrkGeomAffineFitf32", "corrs && affine && corrs->from && corrs->to && corrs->indices");
    // Three messages for the three sets, all from the fit. The calls that return a value were
    // refused as well and added none.
    EXPECT_EQ(log.messages("norlak_lib_log"), (std::vector<std::string>{text, text, text}));
}

// The two fills share the rule for the seed but report differently: the simple one logs its check,
// the merged one returns a status.
TEST(EntryGeomSegMended, FloodFillsKeepTheSeedAndTheRowsInsideTheImage)
{
    Tracing tracing(false);
    FakeMember simple(nrkFuncTable.nrkFloodfillSimpleu8_);
    FakeMember merged(nrkFuncTable.nrkFloodfillMergedu8_);
    LogCapture log;
    // The point to start from and whether it lies in the 20 by 10 image.
    struct Seed {
        uint32_t x, y;
        bool inside;
    };
    // Valid coordinates run from 0 to 19 and from 0 to 9. The first two seeds are one past the end
    // in one direction each, the third is the largest 32-bit value, and the last two are opposite
    // corners that must pass.
    for (const Seed& s : {Seed{20, 0, false}, Seed{0, 10, false}, Seed{0xFFFFFFFFu, 3, false}, Seed{19, 9, true},
                          Seed{0, 0, true}}) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        recordedCalls().clear();
        // The capture spans the whole loop, so old messages have to go before they are counted
        // again.
        log.clear();
        nrkFloodfillSimpleu8(u8(1), 20, 10, 0, u8(2), 0, s.x, s.y, 9, nullptr, 4, vp(3));
        const nrkStatus status = nrkFloodfillMergedu8(u8(1), 20, 10, 0, u8(2), 0, s.x, s.y, 9, nullptr, 4);
        // Both fills must agree on each seed: two calls on record or none.
        EXPECT_EQ(recordedCalls().size(), s.inside ? 2u : 0u);
        EXPECT_EQ(status, s.inside ? NORLAK_SUCCESS : NORLAK_EBADPARAM);
        // At most one message, although both fills refuse: it comes from the simple one.
        EXPECT_EQ(log.messages("norlak_lib_log").size(), s.inside ? 0u : 1u);
    }
    // A destination row shorter than the source row used to be accepted
    // ("dstStride" alone): the fill wrote past it.
    recordedCalls().clear();
    // The last seed logged nothing, but emptying the log keeps this part independent of the order
    // of the seeds.
    log.clear();
    // Seed and source are valid, and 19 is one byte short of the 20 that a destination row needs.
    nrkFloodfillSimpleu8(u8(1), 20, 10, 0, u8(2), 19, 0, 0, 9, nullptr, 4, vp(3));
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_lib_log"),
              std::vector<std::string>{assertion(
                  "nrkFloodfillSimpleu8",
                  "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && "
                  "lineBuffer && (xBegin < srcWidth) && (yBegin < srcHeight)")});
}

// Row lengths here are width times channels, and in part times element size. The widths are picked
// so that the product wraps to a tiny number, which would make a default stride look sufficient.
TEST(EntryGeomSegMended, ThreeChannelAndMultiChannelRowsDoNotWrap)
{
    Tracing tracing(false);
    FakeMember draw(nrkFuncTable.nrkDrawContourInterleavedu8_);
    FakeMember update(nrkFuncTable.nrkBGCodeBookUpdateu8_);
    FakeMember diff(nrkFuncTable.nrkBGCodeBookDiffu8_);
    FakeMember poly(nrkFuncTable.nrkFillConvexPolyu8_);
    FakeMember grow(nrkFuncTable.nrkImageSegmentationRegionGrow_);
    FakeMember seeded(nrkFuncTable.nrkImageSegmentationSeedRegionGrows16_);
    LogCapture log;
    // 0x55555556 * 3 wraps to 2: the default stride would have passed the
    // 32-bit comparison.
    const uint32_t w = 0x55555556u;
    nrkDrawContourInterleavedu8(u8(1), w, 1, 0, 1, nullptr, u32(3), cupp(4), 50, u32(5), hier(6), 2, 0, 1, 2, 3, 4, 5,
                                6);
    // The mask stride is 0 and fits its one-byte rows; the three-byte source row is what does not
    // fit.
    nrkBGCodeBookUpdateu8(vp(1), u8(2), w, 1, 0, u8(3), 0, cbw(4), i32(5));
    nrkBGCodeBookDiffu8(vp(1), u8(2), w, 1, 0, u8(3), 0, cbw(4), i32(5));
    // Two channels at this width come to 2 to the power 32, which wraps to 0, so even a stride of
    // 0 would seem long enough.
    nrkFillConvexPolyu8(4, u32(1), 2, u8(2), u8(3), 0x80000000u, 5, 0);
    // Three channels with the same width, in an entry that answers 1 on refusal.
    EXPECT_EQ(nrkImageSegmentationRegionGrow(u8(1), w, 1, 0, 3, 5, 6, u32(2), 0, u8(3)), 1u);
    // Here the source is fine, as one channel fits the given stride. The 32-bit output does not:
    // 0x40000001 * 4 wraps to 4, and its stride is left to the default.
    EXPECT_EQ(nrkImageSegmentationRegionGrow(u8(1), 0x40000001u, 1, 0xFFFFFFFFu, 1, 5, 6, u32(2), 0, u8(3)), 1u);
    // The width is chosen for three channels of 16 bits: 0x2AAAAAAB * 6 is 0x100000002, which
    // wraps to 2.
    EXPECT_EQ(nrkImageSegmentationSeedRegionGrows16(i16(1), 0x2AAAAAABu, 1, 0, 3, 7, u32(2), 1, 0, u32(3), 0),
              NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    // One message from each of the four entries without a result; the region growers report
    // through their return values.
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 4u);
}
