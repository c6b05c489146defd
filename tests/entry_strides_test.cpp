// Strides of 16-bit, 32-bit and float images that are not a whole number of
// elements: the entries that state no rounding of them refuse such a stride
// (NORLAK_EBADPARAM or their failure value, or the assertion record of a
// void entry) and call nothing, so that nothing is written; a whole one
// reaches the implementation as it is. One row per entry, each stride of a
// typed image tried one by one.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Table-driven tests that pass image strides to the public entries while the implementation slots
// of nrkFuncTable hold fakes, so that the recorded calls and the captured log show whether a call
// got past the entry's own checks. Each row carries a maker for the fake of its slot and a call
// that fills in the other arguments from the shared buffers. A test makes the fake, holds it for
// the row, makes one call that must be accepted, then clears both records before each call that
// must be refused. The first test lengthens valid strides by part of an element; the second passes
// zero strides and varies the size from which the packed row is computed.
alignas(64) uint8_t g_buf[8][4096];
// Gives buffer i, 0 to 7, as elements of T. Each buffer is 4096 bytes, a multiple of 64, so every
// one starts on the 64-byte boundary of the whole array and suits any element type used here.
template <class T>
T* at(int i)
{
    return reinterpret_cast<T*>(g_buf[i]);
}

// What a call returned; void entries return kVoid.
constexpr int64_t kVoid = INT64_MIN;
// Brings every entry to one result type, so that rows with status, count and void entries fit the
// same table. A signed value keeps its sign when widened, so a returned -1 still equals a refusal
// of -1.
template <class F>
int64_t result(F f)
{
    // The branch must be chosen at compile time: the cast in the other one does not compile for a
    // void call.
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        return kVoid;
    } else {
        return static_cast<int64_t>(f());
    }
}

using Strides = std::array<uint32_t, 3>;

// Rows are filled by position, so a change in the order of the fields has to be made in every row,
// in minMaxRow and in waveletRow as well.
struct StrideCase {
    const char* entry;
    std::function<std::shared_ptr<void>()> fake;
    uint32_t elem;      // bytes of the typed image's elements
    // Has to be a multiple of elem, because the test calls with it first and expects that call to
    // go through.
    uint32_t whole;     // a stride of whole elements for the 4 x 2 images of the call
    // At most 3, the size of Strides: the test changes s[0] to s[count - 1], and the call has to
    // use exactly those.
    size_t count;       // strides of typed images the call takes (the first of Strides)
    int64_t refusal;    // kVoid: the assertion record
    std::function<int64_t(const Strides&)> call;
};

// Puts off making the fake until the test reaches the row; cases() builds all rows beforehand, so
// a fake made here would already stand in while other rows run. The lambda keeps a reference to
// the slot array itself, not a copy, so the array must outlive the row, as the members of
// nrkFuncTable do.
template <class F>
std::function<std::shared_ptr<void>()> fakes(F (&slots)[NRK_IMPL_MAX])
{
    return [&slots] { return fakeOf(slots); };
}

constexpr uint32_t W = 4, H = 2;
const float32_t kCalibration[8] = {1, 1, 0, 0, 0, 0, 0, 0};
const uint32_t kSeed[2] = {0, 0};
const nrkTermCriteria kCriteria = {1, 0.5f};

// The five min/max location lists differ in their element type only.
template <class T, class F>
StrideCase minMaxRow(const char* entry, std::function<std::shared_ptr<void>()> fake, F fn)
{
    // The stride is one element longer than the packed row: 4 * 2 + 2 = 10 bytes for the 16-bit
    // types, 4 * 4 + 4 = 20 for the 32-bit ones. So an accepted call also shows that padding is
    // allowed.
    return {entry, std::move(fake), sizeof(T), W * sizeof(T) + sizeof(T), 1, NORLAK_EBADPARAM,
            [fn](const Strides& s) {
                // fn is captured by value because the row outlives this function's parameters.
                return result([&] {
                    // Neighbouring elements of buffers 1 and 6 serve as two separate pointer
                    // arguments each, which keeps the call within the eight buffers.
                    return fn(at<T>(0), W, H, s[0], at<T>(1), at<T>(1) + 1, at<uint32_t>(2), at<uint32_t>(3),
                              at<uint32_t>(4), at<uint32_t>(5), at<uint32_t>(6), at<uint32_t>(6) + 1, 4, 4);
                });
            }};
}

// The wavelet transforms of 16-bit sources: (src, w, h, srcStride, dst, dstStride).
template <class D, class F>
StrideCase waveletRow(const char* entry, std::function<std::shared_ptr<void>()> fake, F fn)
{
    // A row of four 16-bit pixels takes 8 bytes and the stride is 10, so 11 is the one stride the
    // test refuses per entry. D is the destination's element type, 8-bit for the Haar inverses and
    // 16-bit for the 5/3 transforms.
    return {entry, std::move(fake), 2, W * 2 + 2, 1, kVoid,
            [fn](const Strides& s) { return result([&] { fn(at<int16_t>(0), W, H, s[0], at<D>(1), 0); }); }};
}

// One row per entry. nrkIDWTHaarTransposes16 and nrkIDWTHarrTransposes16 are separate entries that
// share the slot nrkIDWTHaarTransposes16_, so both rows fake that same slot.
std::vector<StrideCase> cases()
{
    // Buffer 6 is kept for the window and buffer 7 for the box of the tracking rows, apart from
    // their image in buffer 0.
    nrkRectangleInt* window = at<nrkRectangleInt>(6);
    return {
        {"nrkDepthFusion8x8x8xNs16", fakes(nrkFuncTable.nrkDepthFusion8x8x8xNs16_), 4, W * 4 + 4, 1, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             return result([&] {
                 return nrkDepthFusion8x8x8xNs16(at<nrkDepthFusionBlockConfig>(0), at<int16_t>(1), 1, 0,
                                                 at<float32_t>(2), W, H, s[0], kCalibration, 10);
             });
         }},
        {"nrkUndistortDisparityConvertDepthf32", fakes(nrkFuncTable.nrkUndistortDisparityConvertDepthf32_), 4,
         W * 4 + 4, 3, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             // Three float images, three strides under test. The 8-bit image in buffer 1 keeps
             // stride 0, since a one-byte element cannot be split by a stride.
             return result([&] {
                 return nrkUndistortDisparityConvertDepthf32(at<float32_t>(0), W, H, s[0], at<uint8_t>(1), 0,
                                                             at<float32_t>(2), s[1], 0, kCalibration, kCalibration,
                                                             at<float32_t>(3), s[2]);
             });
         }},
        {"nrkRegisterDepthImagef32", fakes(nrkFuncTable.nrkRegisterDepthImagef32_), 4, W * 4 + 4, 2, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             return result([&] {
                 return nrkRegisterDepthImagef32(at<float32_t>(0), W, H, s[0], kCalibration, kCalibration,
                                                 kCalibration, kCalibration, at<float32_t>(1), s[1]);
             });
         }},
        {"nrkConvertDepthImageToPointCloudf32", fakes(nrkFuncTable.nrkConvertDepthImageToPointCloudf32_), 4,
         W * 12 + 4, 2, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             // The 52 bytes are sized for the points: four of 12 bytes are 48, plus one float. The
             // depth image gets the same stride though its rows need only 16. As 52 is 13 floats
             // but no whole number of points, the accepted call shows that floats are what is
             // counted.
             return result([&] {
                 return nrkConvertDepthImageToPointCloudf32(at<float32_t>(0), W, H, s[0], kCalibration,
                                                            at<float32_t>(1), s[1]);
             });
         }},
        {"nrkImageSegmentationSeedRegionGrows16", fakes(nrkFuncTable.nrkImageSegmentationSeedRegionGrows16_), 2,
         W * 2 + 2, 1, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             return result([&] {
                 return nrkImageSegmentationSeedRegionGrows16(at<int16_t>(0), W, H, s[0], 1, 4, kSeed, 1, 0,
                                                              at<uint32_t>(1), 0);
             });
         }},
        {"nrkSumOfAbsoluteDiffs8x8u8_v2", fakes(nrkFuncTable.nrkSumOfAbsoluteDiffs8x8u8_v2_), 2, W * 2 + 2, 1, kVoid,
         [=](const Strides& s) {
             // Only the 16-bit output has a stride under test; both 8-bit inputs pass 0.
             return result([&] { nrkSumOfAbsoluteDiffs8x8u8_v2(at<uint8_t>(0), 0, at<uint8_t>(1), W, H, 0,
                                                               at<uint16_t>(2), s[0]); });
         }},
        {"nrkTiltedIntegralu8s32", fakes(nrkFuncTable.nrkTiltedIntegralu8s32_), 4, (W + 1) * 4 + 4, 1, kVoid,
         [=](const Strides& s) {
             // The integral has one column more than the image, so its packed row is 5 * 4 = 20
             // bytes and the stride 24.
             return result([&] { nrkTiltedIntegralu8s32(at<uint8_t>(0), W, H, 0, at<int32_t>(1), s[0]); });
         }},
        {"nrkAverages32", fakes(nrkFuncTable.nrkAverages32_), 4, W * 4 + 4, 1, kVoid,
         [=](const Strides& s) { return result([&] { nrkAverages32(at<int32_t>(0), W, H, s[0], at<float32_t>(1)); }); }},
        {"nrkImageMomentss32", fakes(nrkFuncTable.nrkImageMomentss32_), 4, W * 4 + 4, 1, kVoid,
         [=](const Strides& s) {
             return result([&] { nrkImageMomentss32(at<int32_t>(0), W, H, s[0], at<nrkMoments>(1), 0); });
         }},
        {"nrkImageMomentsf32", fakes(nrkFuncTable.nrkImageMomentsf32_), 4, W * 4 + 4, 1, kVoid,
         [=](const Strides& s) {
             return result([&] { nrkImageMomentsf32(at<float32_t>(0), W, H, s[0], at<nrkMoments>(1), 0); });
         }},
        minMaxRow<uint16_t>("nrkMinMaxLocu16_v2", fakes(nrkFuncTable.nrkMinMaxLocu16_v2_), nrkMinMaxLocu16_v2),
        minMaxRow<int16_t>("nrkMinMaxLocs16_v2", fakes(nrkFuncTable.nrkMinMaxLocs16_v2_), nrkMinMaxLocs16_v2),
        minMaxRow<uint32_t>("nrkMinMaxLocu32_v2", fakes(nrkFuncTable.nrkMinMaxLocu32_v2_), nrkMinMaxLocu32_v2),
        minMaxRow<int32_t>("nrkMinMaxLocs32_v2", fakes(nrkFuncTable.nrkMinMaxLocs32_v2_), nrkMinMaxLocs32_v2),
        minMaxRow<float32_t>("nrkMinMaxLocf32_v2", fakes(nrkFuncTable.nrkMinMaxLocf32_v2_), nrkMinMaxLocf32_v2),
        {"nrkFilterMedianMxNs16", fakes(nrkFuncTable.nrkFilterMedianMxNs16_), 2, W * 2 + 2, 2, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             return result([&] { return nrkFilterMedianMxNs16(at<int16_t>(0), W, H, s[0], 3, 3, at<int16_t>(1), s[1]); });
         }},
        {"nrkNormalizeLocalBoxf32", fakes(nrkFuncTable.nrkNormalizeLocalBoxf32_), 4, W * 4 + 4, 2, NORLAK_EBADPARAM,
         [=](const Strides& s) {
             return result([&] {
                 return nrkNormalizeLocalBoxf32(at<float32_t>(0), W, H, s[0], 3, 3, 1, at<float32_t>(1), s[1]);
             });
         }},
        {"nrkImageDetectEdgePixelsu8", fakes(nrkFuncTable.nrkImageDetectEdgePixelsu8_), 4, W * 4 + 4, 1, kVoid,
         [=](const Strides& s) {
             return result([&] {
                 nrkImageDetectEdgePixelsu8(at<int16_t>(0), at<uint32_t>(1), s[0], 0, 0, W, H, 2, 1.0f, 8,
                                            at<uint32_t>(2), at<uint32_t>(3));
             });
         }},
        {"nrkPyramidCreatef32_v2", fakes(nrkFuncTable.nrkPyramidCreatef32_v2_), 4, W * 4 + 4, 1, -1,
         [=](const Strides& s) {
             return result([&] { return nrkPyramidCreatef32_v2(at<float32_t>(0), W, H, s[0], 1, at<nrkPyramidLevel_v2>(1)); });
         }},
        {"nrkUpdateMotionHistoryu8s32", fakes(nrkFuncTable.nrkUpdateMotionHistoryu8s32_), 4, W * 4 + 4, 1, kVoid,
         [=](const Strides& s) {
             return result([&] { nrkUpdateMotionHistoryu8s32(at<uint8_t>(0), W, H, 0, at<int32_t>(1), s[0], 5, 3); });
         }},
        {"nrkMeanShifts32", fakes(nrkFuncTable.nrkMeanShifts32_), 4, W * 4 + 4, 1, 0,
         [=](const Strides& s) { return result([&] { return nrkMeanShifts32(at<int32_t>(0), W, H, s[0], window, kCriteria); }); }},
        {"nrkMeanShiftf32", fakes(nrkFuncTable.nrkMeanShiftf32_), 4, W * 4 + 4, 1, 0,
         [=](const Strides& s) {
             return result([&] { return nrkMeanShiftf32(at<float32_t>(0), W, H, s[0], window, kCriteria); });
         }},
        {"nrkConAdaTracks32", fakes(nrkFuncTable.nrkConAdaTracks32_), 4, W * 4 + 4, 1, 0,
         [=](const Strides& s) {
             return result([&] {
                 return nrkConAdaTracks32(at<int32_t>(0), W, H, s[0], window, kCriteria, at<nrkBox2D>(7));
             });
         }},
        {"nrkConAdaTrackf32", fakes(nrkFuncTable.nrkConAdaTrackf32_), 4, W * 4 + 4, 1, 0,
         [=](const Strides& s) {
             return result([&] {
                 return nrkConAdaTrackf32(at<float32_t>(0), W, H, s[0], window, kCriteria, at<nrkBox2D>(7));
             });
         }},
        waveletRow<uint8_t>("nrkIDWTHaars16", fakes(nrkFuncTable.nrkIDWTHaars16_), nrkIDWTHaars16),
        waveletRow<uint8_t>("nrkIDWTHaarTransposes16", fakes(nrkFuncTable.nrkIDWTHaarTransposes16_),
                            nrkIDWTHaarTransposes16),
        waveletRow<uint8_t>("nrkIDWTHarrTransposes16", fakes(nrkFuncTable.nrkIDWTHaarTransposes16_),
                            nrkIDWTHarrTransposes16),
        waveletRow<int16_t>("nrkDWT53Tabs16", fakes(nrkFuncTable.nrkDWT53Tabs16_), nrkDWT53Tabs16),
        waveletRow<int16_t>("nrkIDWT53Tabs16", fakes(nrkFuncTable.nrkIDWT53Tabs16_), nrkIDWT53Tabs16),
        waveletRow<int16_t>("nrkDWT53TabTransposes16", fakes(nrkFuncTable.nrkDWT53TabTransposes16_),
                            nrkDWT53TabTransposes16),
        waveletRow<int16_t>("nrkIDWT53TabTransposes16", fakes(nrkFuncTable.nrkIDWT53TabTransposes16_),
                            nrkIDWT53TabTransposes16),
        {"nrkIFFTf32", fakes(nrkFuncTable.nrkIFFTf32_), 4, W * 4 + 4, 1, NORLAK_EBADPARAM,
         [=](const Strides& s) { return result([&] { return nrkIFFTf32(at<float32_t>(0), W, H, s[0], at<uint8_t>(1), 0); }); }},
    };
}

} // namespace

// For each row, one call with valid strides, then count * (elem - 1) refused ones:
// nrkUndistortDisparityConvertDepthf32, with three strides of 4-byte elements, makes 9.
TEST(EntryStrides, TypedImagesRefuseStridesOfPartElements)
{
    Tracing tracing(false);
    for (const StrideCase& c : cases()) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        // All three places are filled, so a call may read any of them; rows with a smaller count
        // ignore the rest.
        const Strides whole = {c.whole, c.whole, c.whole};
        LogCapture log;
        c.call(whole);
        // Looks at every captured record, whatever its tag, whereas the refusals below look at
        // norlak_lib_log only.
        EXPECT_TRUE(log.records().empty());
        // Nothing in this loop clears the recorded calls before this one, so the count of 1 needs
        // the list to be empty when a row starts.
        EXPECT_EQ(recordedCalls().size(), 1u);
        for (size_t k = 0; k < c.count; ++k)
            for (uint32_t part = 1; part < c.elem; ++part) {
                SCOPED_TRACE("stride " + std::to_string(k) + " longer by " + std::to_string(part) + " bytes");
                // Starts from the valid strides each time, so exactly one is wrong and a check
                // missing for that stride cannot hide behind another. From 20 bytes with 4-byte
                // elements the tries are 21, 22 and 23; 24 would be valid again.
                Strides s = whole;
                s[k] += part;
                // Without this the record of the accepted call would still be there and the check
                // for no calls would fail.
                recordedCalls().clear();
                log.clear();
                EXPECT_EQ(c.call(s), c.refusal);
                // The return value alone does not prove a refusal: the mean shift and tracking
                // rows refuse with 0, which an implementation could return too.
                EXPECT_TRUE(recordedCalls().empty());
                const auto records = log.messages("norlak_lib_log");
                if (c.refusal == kVoid) {
                    // Must stop the test on failure, since records[0] is read next.
                    ASSERT_EQ(records.size(), 1u);
                    // rfind from position 0 can match only at the start, so this tests for a
                    // prefix. The entry text of a void row must therefore be exactly the name the
                    // entry logs.
                    EXPECT_EQ(records[0].rfind("Assertion failed @" + std::string(c.entry) + ": whole(", 0), 0u)
                        << records[0];
                } else {
                    EXPECT_TRUE(records.empty());
                }
            }
    }
}

// A zero stride stands for a packed row the entry computes in 32 bits. Where
// that row leaves 32 bits there is no such stride, and the reference lists
// the call as refused (`s != 0 || srcWidth * 4 <= 4294967295`): at the last
// size below the edge the member is called, at the edge and beyond nothing
// is. The members are fakes, so no buffer of such a size is needed.
namespace {

// Here a single number varies, and the call decides what it is: the width in three rows, the
// source stride in the fourth.
struct WrapCase {
    const char* entry;
    std::function<std::shared_ptr<void>()> fake;
    uint32_t below;                 // the largest size whose packed row fits
    // Sizes chosen so that a product or sum cut to 32 bits would look like a usable stride or like
    // zero.
    std::vector<uint32_t> refused;  // sizes whose packed row does not
    int64_t refusal;                // kVoid: the assertion record
    std::function<int64_t(uint32_t size)> call;
};

std::vector<WrapCase> wrapCases()
{
    return {
        // srcWidth * 4 reaches 2^32 at 0x40000000.
        {"nrkMinMaxLocs32", fakes(nrkFuncTable.nrkMinMaxLocs32_), 0x3FFFFFFF, {0x40000000, 0x40000001, 0xFFFFFFFF},
         NORLAK_EBADPARAM,
         [](uint32_t w) {
             // Cut to 32 bits, four times the refused widths would be 0, 4 and 0xFFFFFFFC, the
             // last being the very stride of the accepted 0x3FFFFFFF. Checking the computed stride
             // afterwards could not tell those two apart.
             return result([&] {
                 return nrkMinMaxLocs32(at<int32_t>(0), w, 1, 0, at<int32_t>(1), at<int32_t>(1) + 1, at<uint32_t>(2),
                                        at<uint32_t>(3), at<uint32_t>(4), at<uint32_t>(5));
             });
         }},
        // All three strides default to srcWidth * 4; one zero at a time.
        {"nrkAbsDiffs32_v2 (dstStride)", fakes(nrkFuncTable.nrkAbsDiffs32_v2_), 0x3FFFFFFF, {0x40000000}, kVoid,
         [](uint32_t w) {
             // Four times 0x3FFFFFFF: a whole number of elements and just long enough for the
             // accepted width. With both source strides given, only the destination's is computed
             // from the width.
             const uint32_t s = 0xFFFFFFFC;
             return result([&] { nrkAbsDiffs32_v2(at<int32_t>(0), s, at<int32_t>(1), s, w, 1, at<int32_t>(2), 0); });
         }},
        // (srcWidth + 1) / 2 wraps before the division at 0xFFFFFFFF: 0, not 2^31.
        {"nrkScaleDownBy2Gaussian3x3u8", fakes(nrkFuncTable.nrkScaleDownBy2Gaussian3x3u8_), 0xFFFFFFFE, {0xFFFFFFFF},
         NORLAK_EBADPARAM,
         [](uint32_t w) {
             // The accepted width 0xFFFFFFFE gives 0xFFFFFFFF / 2 = 0x7FFFFFFF for the destination
             // row.
             return result([&] { return nrkScaleDownBy2Gaussian3x3u8(at<uint8_t>(0), w, 3, 0, at<uint8_t>(1), 0); });
         }},
        // The float planes default to four times the source stride (here the
        // size varied): a source stride of 0xFFFFFFFF once gave 0xFFFFFFFC.
        {"nrkImageGradientPlanarf32_v2", fakes(nrkFuncTable.nrkImageGradientPlanarf32_v2_), 0x3FFFFFFF,
         {0x40000000, 0x7FFFFFFF, 0xFFFFFFFF}, kVoid,
         [](uint32_t srcStride) {
             // The image stays 4 x 2 and only its stride grows. Four times 0x40000000 would wrap
             // to 0, and four times 0x7FFFFFFF to 0xFFFFFFFC, as for the accepted 0x3FFFFFFF.
             return result([&] {
                 nrkImageGradientPlanarf32_v2(at<uint8_t>(0), W, H, srcStride, at<float32_t>(1), at<float32_t>(2), 0);
             });
         }},
    };
}

} // namespace

// Same order as the test above, with the largest accepted size first, so that a limit set too low
// fails as well as one set too high.
TEST(EntryStrides, ZeroStridesWhosePackedRowLeaves32BitsAreRefused)
{
    Tracing tracing(false);
    for (const WrapCase& c : wrapCases()) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        LogCapture log;
        c.call(c.below);
        EXPECT_TRUE(log.records().empty());
        EXPECT_EQ(recordedCalls().size(), 1u);
        for (const uint32_t size : c.refused) {
            SCOPED_TRACE(size);
            recordedCalls().clear();
            log.clear();
            EXPECT_EQ(c.call(size), c.refusal);
            EXPECT_TRUE(recordedCalls().empty());
            if (c.refusal == kVoid) {
                // Only the number of records is compared, not their text, which is why an entry
                // string in this table may carry a note such as "(dstStride)".
                EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
            }
        }
    }
}
