// Minimum and maximum location, six element types: the stated cases, both
// members against a brute-force first occurrence in row-major order on
// awkward geometries with many ties, ties between the NEON vector region and
// its strip, scans that cross the NEON batch boundaries, NaN handling, the
// strip merge, and OpenCV.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMinMaxLoc.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

template <class T>
struct Result {
    T minVal, maxVal;
    uint32_t minX, minY, maxX, maxY;
};

template <class T>
::testing::AssertionResult sameResult(const Result<T>& got, const Result<T>& want)
{
    if (sameBits(got.minVal, want.minVal) && sameBits(got.maxVal, want.maxVal) && got.minX == want.minX &&
        got.minY == want.minY && got.maxX == want.maxX && got.maxY == want.maxY)
        return ::testing::AssertionSuccess();
    auto show = [](const Result<T>& r) {
        return "min " + std::to_string(double(r.minVal)) + " at (" + std::to_string(r.minX) + "," +
               std::to_string(r.minY) + "), max " + std::to_string(double(r.maxVal)) + " at (" +
               std::to_string(r.maxX) + "," + std::to_string(r.maxY) + ")";
    };
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

template <class T>
struct Type;
#define NRK_TEST_TYPE(T, suffix, lanes) \
    template <> \
    struct Type<T> { \
        static constexpr uint32_t kLanes = lanes; \
        static nrkStatus entry(const T* s, uint32_t w, uint32_t h, uint32_t st, T* mn, T* mx, uint32_t* a, \
                               uint32_t* b, uint32_t* c, uint32_t* d) \
        { \
            return nrkMinMaxLoc##suffix(s, w, h, st, mn, mx, a, b, c, d); \
        } \
        static nrkStatus lists(const T* s, uint32_t w, uint32_t h, uint32_t st, T* mn, T* mx, uint32_t* a, \
                               uint32_t* b, uint32_t* c, uint32_t* d, uint32_t* nMin, uint32_t* nMax, uint32_t size) \
        { \
            return nrkMinMaxLoc##suffix##_v2(s, w, h, st, mn, mx, a, b, c, d, nMin, nMax, size, size); \
        } \
    };
NRK_TEST_TYPE(uint8_t, u8, 16)
NRK_TEST_TYPE(uint16_t, u16, 8)
NRK_TEST_TYPE(int16_t, s16, 8)
NRK_TEST_TYPE(uint32_t, u32, 4)
NRK_TEST_TYPE(int32_t, s32, 4)
NRK_TEST_TYPE(float, f32, 4)
#undef NRK_TEST_TYPE

// The entry under the current binding; strideArg 0 exercises the default.
template <class T>
Result<T> minMaxLoc(const TypedImage<T>& img, bool defaultStride = false)
{
    Result<T> r{};
    const nrkStatus status =
        Type<T>::entry(img.data(), img.width(), img.height(), defaultStride ? 0 : img.stride(), &r.minVal,
                       &r.maxVal, &r.minX, &r.minY, &r.maxX, &r.maxY);
    EXPECT_EQ(status, NORLAK_SUCCESS);
    return r;
}

// Brute-force first occurrence over columns [x0, x1), NaN never an extreme;
// false when the columns hold no comparable element.
template <class T>
bool firstOccurrence(const TypedImage<T>& img, uint32_t x0, uint32_t x1, Result<T>& r)
{
    bool found = false;
    for (uint32_t y = 0; y < img.height(); ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const T v = img.at(x, y);
            if (v != v) continue;
            if (!found || v < r.minVal) r.minVal = v, r.minX = x, r.minY = y;
            if (!found || v > r.maxVal) r.maxVal = v, r.maxX = x, r.maxY = y;
            found = true;
        }
    return found;
}

template <class T>
Result<T> firstElement(const TypedImage<T>& img)
{
    return {img.at(0, 0), img.at(0, 0), 0, 0, 0, 0};
}

// What both members report: the first occurrence in row-major order.
template <class T>
Result<T> expectedFirst(const TypedImage<T>& img)
{
    Result<T> r{};
    return firstOccurrence(img, 0, img.width(), r) ? r : firstElement(img);
}

template <class T>
void expectFirstUnderBoth(const TypedImage<T>& img)
{
    forEachBinding([&](Binding b) {
        EXPECT_TRUE(sameResult(minMaxLoc(img), expectedFirst(img))) << nameOf(b) << " " << img.name();
    });
}

// One extreme of the entry's result under the current binding.
enum Which { kMin, kMax };
template <class T>
void expectExtreme(const TypedImage<T>& img, Which which, T value, uint32_t x, uint32_t y)
{
    const Result<T> r = minMaxLoc(img);
    EXPECT_EQ(which == kMax ? r.maxVal : r.minVal, value) << img.name();
    EXPECT_EQ(which == kMax ? r.maxX : r.minX, x) << img.name();
    EXPECT_EQ(which == kMax ? r.maxY : r.minY, y) << img.name();
}

// A palette with many ties, the type's limits and, for floats, both zeros,
// infinities and NaN.
template <class T>
std::vector<T> palette()
{
    using L = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>)
        return {1.5f, 1.5f, -2.0f, 0.0f, -0.0f, 7.0f, -L::infinity(), L::infinity(), L::quiet_NaN(), 1e-40f};
    else
        return {T(3), T(3), T(4), T(5), T(L::min() + 1), T(L::max() - 1), L::min(), L::max(), T(0), T(1)};
}

template <class T>
class MinMaxLocTyped : public ::testing::Test {};
using ElementTypes = ::testing::Types<uint8_t, uint16_t, int16_t, uint32_t, int32_t, float>;
TYPED_TEST_SUITE(MinMaxLocTyped, ElementTypes);

TYPED_TEST(MinMaxLocTyped, BothReportTheFirstOccurrenceOnAwkwardGeometries)
{
    using T = TypeParam;
    const std::vector<T> values = palette<T>();
    uint32_t seed = 1;
    for (const Geometry& g : awkwardGeometries()) {
        // Strides: packed, whole elements of padding, and one that is not a
        // multiple of the element size (rows advance by whole elements).
        const uint32_t packed = g.width * uint32_t(sizeof(T));
        const uint32_t stride = g.layout.pad == 0 ? packed : packed + g.layout.pad * uint32_t(sizeof(T)) + 
                                                                 (g.layout.misalign ? uint32_t(sizeof(T)) - 1 : 0);
        for (uint32_t spread : {3u, uint32_t(values.size())}) {
            TypedImage<T> img(g.width, g.height, stride);
            Lcg rng(seed++);
            img.fill([&](uint32_t, uint32_t) { return values[rng.below(spread)]; });
            expectFirstUnderBoth(img);
        }
    }
}

TYPED_TEST(MinMaxLocTyped, ConstantImageReportsTheOriginForBoth)
{
    using T = TypeParam;
    for (uint32_t w : {3u, 16u, 37u}) {
        TypedImage<T> img(w, 9);
        img.fill([](uint32_t, uint32_t) { return T(2); });
        forEachBinding([&](Binding) { EXPECT_TRUE(sameResult(minMaxLoc(img, true), Result<T>{2, 2, 0, 0, 0, 0})); });
    }
}

// Width below the lane count: the strip is the whole image and equals the
// portable result, ties included.
TYPED_TEST(MinMaxLocTyped, NarrowImageIsAllStrip)
{
    using T = TypeParam;
    TypedImage<T> img(Type<T>::kLanes - 1, 6);
    img.fill([](uint32_t x, uint32_t y) { return T((x * 7 + y * 3) % 5 + 1); });
    forEachBinding([&](Binding) { EXPECT_TRUE(sameResult(minMaxLoc(img), expectedFirst(img))); });
}

TEST(MinMaxLoc, StatedU8Cases)
{
    TypedImage<uint8_t> vga(640, 480);
    Lcg rng(7);
    vga.fill([&](uint32_t, uint32_t) { return uint8_t(10 + rng.below(200)); });
    vga.at(639, 479) = 255;
    vga.at(17, 3) = 0;

    // Batches of whole rows in the NEON scan: the only minimum in row 300.
    TypedImage<uint8_t> tall(16, 510);
    tall.fill([](uint32_t x, uint32_t y) { return uint8_t(100 + (x + y) % 50); });
    tall.at(5, 300) = 1;

    forEachBinding([&](Binding) {
        EXPECT_TRUE(sameResult(minMaxLoc(vga), Result<uint8_t>{0, 255, 17, 3, 639, 479}));
        expectExtreme<uint8_t>(tall, kMin, 1, 5, 300);
    });
}

// Ties between the NEON vector region (the first a columns, a a multiple
// of the lane count: 16 of 17 for every type) and the strip right of it:
// both members report the first occurrence in row-major order, where the
// strip's comes first in an earlier row and the region's within one row.
// The lists of the second form start with the same occurrence. Background
// 50; hand-placed extremes 200 and 7.
TYPED_TEST(MinMaxLocTyped, TiesBetweenTheVectorRegionAndTheStripKeepTheFirstOccurrence)
{
    using T = TypeParam;
    struct At {
        uint32_t x, y;
    };
    struct Case {
        uint32_t width, height;
        std::vector<At> maxAt, minAt; // every occurrence, row-major
    };
    const Case cases[] = {
        // The 17x3 example: 200 at (16, 0) in the strip and (0, 1).
        {17, 3, {{16, 0}, {0, 1}}, {{3, 2}, {16, 2}}},
        {17, 3, {{0, 0}, {16, 0}}, {{16, 1}, {5, 2}}},
        // u8 and 16-bit types: columns 16-19 are the strip; 32-bit types
        // have no strip here.
        {20, 8, {{18, 0}, {3, 5}}, {{17, 1}, {9, 6}}},
        // Several strip columns, ties inside the strip and in every row.
        {23, 4, {{21, 1}, {22, 1}, {2, 3}, {22, 3}}, {{0, 0}, {19, 0}, {20, 2}}},
        {35, 2, {{34, 0}, {1, 1}, {33, 1}}, {{32, 0}, {15, 0}}},
    };
    for (const Case& c : cases) {
        TypedImage<T> img(c.width, c.height);
        img.fill([](uint32_t, uint32_t) { return T(50); });
        for (const At& p : c.maxAt) img.at(p.x, p.y) = T(200);
        for (const At& p : c.minAt) img.at(p.x, p.y) = T(7);
        // The first occurrence of 7 among the listed ones in row-major order.
        auto first = [](std::vector<At> v) {
            return *std::min_element(v.begin(), v.end(), [](At l, At r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
        };
        const At mn = first(c.minAt), mx = first(c.maxAt);
        const Result<T> want{T(7), T(200), mn.x, mn.y, mx.x, mx.y};
        forEachBinding([&](Binding b) {
            EXPECT_TRUE(sameResult(minMaxLoc(img), want)) << nameOf(b) << " " << c.width << "x" << c.height;
            Result<T> r{};
            uint32_t minX[8], minY[8], maxX[8], maxY[8], nMin = 0, nMax = 0;
            ASSERT_EQ(Type<T>::lists(img.data(), c.width, c.height, img.stride(), &r.minVal, &r.maxVal, minX, minY,
                                     maxX, maxY, &nMin, &nMax, 8),
                      NORLAK_SUCCESS);
            EXPECT_EQ(nMin, c.minAt.size());
            EXPECT_EQ(nMax, c.maxAt.size());
            EXPECT_TRUE(sameResult(Result<T>{r.minVal, r.maxVal, minX[0], minY[0], maxX[0], maxY[0]}, want))
                << "second form, " << nameOf(b) << " " << c.width << "x" << c.height;
        });
    }

    // Floats: -0 and +0 are one value; the first occurrence is the strip's
    // -0 in row 0, reported with its sign.
    if constexpr (std::is_floating_point_v<T>) {
        TypedImage<T> zeros(17, 3);
        zeros.fill([](uint32_t, uint32_t) { return T(1); });
        zeros.at(2, 1) = 0.0f;
        zeros.at(16, 0) = -0.0f;
        forEachBinding([&](Binding b) {
            EXPECT_TRUE(sameResult(minMaxLoc(zeros), Result<T>{-0.0f, 1.0f, 16, 0, 0, 0})) << nameOf(b);
        });
    }
}

// Extremes in the last row, small values where lane positions 0-3 could be
// mistaken for values, all-negative and all-positive images.
TEST(MinMaxLoc, ExtremesAtTheEndAndOneSignedImages)
{
    TypedImage<uint16_t> u16(1024, 1024);
    u16.fill([](uint32_t x, uint32_t y) { return uint16_t(1000 + (x * 31 + y * 17) % 3000); });
    u16.at(1000, 1023) = 65535;
    u16.at(3, 1023) = 2;

    TypedImage<int16_t> s16(640, 480);
    s16.fill([](uint32_t x, uint32_t y) { return int16_t(-500 + int32_t((x * 13 + y * 7) % 1000)); });
    s16.at(639, 479) = -32768;
    s16.at(0, 479) = 32767;

    TypedImage<uint32_t> small(9, 5);
    small.fill([](uint32_t x, uint32_t y) { return (x + 2 * y) % 3; });
    small.at(6, 4) = 3;

    TypedImage<int32_t> negative(13, 4);
    negative.fill([](uint32_t x, uint32_t y) { return -int32_t(10 + (x * 5 + y) % 7); });
    negative.at(11, 3) = -2;

    TypedImage<float> positive(11, 3), nonPositive(11, 3);
    positive.fill([](uint32_t x, uint32_t y) { return 1.0f + float((x * 3 + y) % 5); });
    positive.at(10, 2) = 0.25f;
    nonPositive.fill([](uint32_t x, uint32_t y) { return -1.0f - float((x + y) % 4); });
    nonPositive.at(5, 2) = 0.0f;

    forEachBinding([&](Binding) {
        EXPECT_TRUE(sameResult(minMaxLoc(u16), Result<uint16_t>{2, 65535, 3, 1023, 1000, 1023}));
        EXPECT_TRUE(sameResult(minMaxLoc(s16), Result<int16_t>{-32768, 32767, 639, 479, 0, 479}));
        expectExtreme<uint32_t>(small, kMax, 3, 6, 4);
        expectExtreme<int32_t>(negative, kMax, -2, 11, 3);
        expectExtreme<float>(positive, kMin, 0.25f, 10, 2);
        expectExtreme<float>(nonPositive, kMax, 0.0f, 5, 2);
    });
}

// The NEON scan runs in batches of 256 (u8) and 65536 (16-bit) chunks that
// may end inside a row; ties across batches keep the earliest occurrence.
TEST(MinMaxLoc, TiesAcrossScanBatches)
{
    // u8 4096 wide: 256 chunks a row, one batch per row.
    TypedImage<uint8_t> wide(4096, 3);
    wide.fill([](uint32_t x, uint32_t y) { return uint8_t(20 + (x + y) % 100); });
    wide.at(4000, 1) = 250;
    wide.at(16, 2) = 250;
    wide.at(4095, 0) = 3;
    wide.at(0, 2) = 3;
    expectFirstUnderBoth(wide);

    // u8 272 wide (17 chunks): batches end inside rows.
    TypedImage<uint8_t> odd(272, 40);
    odd.fill([](uint32_t x, uint32_t y) { return uint8_t(20 + (x * 3 + y) % 100); });
    for (uint32_t y : {15u, 16u, 30u}) odd.at(37, y) = 251, odd.at(37 + y, y) = 2;
    expectFirstUnderBoth(odd);

    // u16 1000 wide (125 chunks): the first batch ends in row 524; a later
    // lane reaching the same maximum in the next batch must not move it.
    TypedImage<uint16_t> u16(1000, 600);
    u16.fill([](uint32_t x, uint32_t y) { return uint16_t(100 + (x + 3 * y) % 900); });
    u16.at(291, 524) = 60000; // chunk 65536 = row 524, columns 288-295
    u16.at(3, 598) = 60000;
    u16.at(287, 524) = 5; // chunk 65535, the last of the first batch
    u16.at(290, 524) = 5;
    expectFirstUnderBoth(u16);
}

TEST(MinMaxLoc, NaNNeverBecomesAnExtreme)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TypedImage<float> img(10, 3);
    img.fill([&](uint32_t x, uint32_t y) { return y == 0 && x < 6 ? nan : float(x + y); });
    img.at(8, 2) = nan; // in the strip
    forEachBinding([&](Binding) { EXPECT_TRUE(sameResult(minMaxLoc(img), Result<float>{1, 11, 0, 1, 9, 2})); });

    // All NaN: the first element at the origin, for both extremes.
    TypedImage<float> all(9, 2);
    all.fill([&](uint32_t, uint32_t) { return nan; });
    forEachBinding([&](Binding) { EXPECT_TRUE(sameResult(minMaxLoc(all), firstElement(all))); });

    // NaN only in the vector region: the strip's values are the result.
    TypedImage<float> strip(6, 2);
    strip.fill([&](uint32_t x, uint32_t y) { return x < 4 ? nan : float(10 * y + x); });
    forEachBinding([&](Binding) { EXPECT_TRUE(sameResult(minMaxLoc(strip), Result<float>{4, 15, 4, 0, 5, 1})); });
}

// The strip's outputs start as the vector region's result and a failing
// strip is not merged: no false extreme can come from it.
TEST(MinMaxLoc, StripMergeIgnoresAFailingOrSilentStrip)
{
    using nrk::minmax::Extremes;
    using nrk::minmax::mergeStrip;
    const Extremes<uint8_t> region{30, 90, 1, 2, 3, 4};

    Extremes<uint8_t> e = region;
    EXPECT_EQ(mergeStrip(e, true, 16, [](uint8_t* m, uint8_t* M, uint32_t*, uint32_t*, uint32_t*, uint32_t*) {
                  *m = 0;
                  *M = 255;
                  return NORLAK_EFAIL;
              }),
              NORLAK_EFAIL);
    EXPECT_EQ(e.minVal, 30);
    EXPECT_EQ(e.maxVal, 90);

    e = region;
    EXPECT_EQ(mergeStrip(e, true, 16, [](uint8_t*, uint8_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*) {
                  return NORLAK_SUCCESS;
              }),
              NORLAK_SUCCESS);
    EXPECT_EQ(e.minVal, 30);
    EXPECT_EQ(e.minX, 1u);
    EXPECT_EQ(e.maxVal, 90);
    EXPECT_EQ(e.maxX, 3u);

    e = region;
    mergeStrip(e, true, 16, [](uint8_t* m, uint8_t*, uint32_t* mx, uint32_t* my, uint32_t*, uint32_t*) {
        *m = 29, *mx = 2, *my = 0;
        return NORLAK_SUCCESS;
    });
    EXPECT_EQ(e.minVal, 29);
    EXPECT_EQ(e.minX, 18u);
    EXPECT_EQ(e.minY, 0u);

    // An equal strip value replaces only from an earlier row.
    for (uint32_t row : {0u, 2u, 5u}) {
        e = region;
        mergeStrip(e, true, 16, [row](uint8_t* m, uint8_t* M, uint32_t* mx, uint32_t* my, uint32_t* Mx, uint32_t* My) {
            *m = 30, *mx = 2, *my = row;
            *M = 90, *Mx = 0, *My = row;
            return NORLAK_SUCCESS;
        });
        const bool earlier = row < 2;
        EXPECT_EQ(e.minX, earlier ? 18u : 1u) << row;
        EXPECT_EQ(e.minY, earlier ? row : 2u) << row;
        const bool earlierMax = row < 4;
        EXPECT_EQ(e.maxX, earlierMax ? 16u : 3u) << row;
        EXPECT_EQ(e.maxY, earlierMax ? row : 4u) << row;
    }
}

#if NORLAK_HAVE_OPENCV
template <class T>
void expectLikeOpenCV(int cvType)
{
    std::vector<T> values = palette<T>();
    if constexpr (std::is_floating_point_v<T>) std::erase_if(values, [](T v) { return v != v; });
    uint32_t seed = 11;
    for (uint32_t w : {7u, 16u, 37u, 64u, 130u}) {
        TypedImage<T> img(w, 23, (w + 5) * uint32_t(sizeof(T)));
        Lcg rng(seed++);
        img.fill([&](uint32_t, uint32_t) { return values[rng.below(uint32_t(values.size()))]; });
        const cv::Mat m(int(img.height()), int(w), cvType, const_cast<T*>(img.data()), img.stride());
        double lo = 0, hi = 0;
        cv::Point pl, ph;
        cv::minMaxLoc(m, &lo, &hi, &pl, &ph);
        const Result<T> cvResult{T(lo), T(hi), uint32_t(pl.x), uint32_t(pl.y), uint32_t(ph.x), uint32_t(ph.y)};
        forEachBinding([&](Binding) {
            const Result<T> r = minMaxLoc(img);
            EXPECT_EQ(double(r.minVal), lo) << w;
            EXPECT_EQ(double(r.maxVal), hi) << w;
            EXPECT_EQ(r.minX, cvResult.minX) << w;
            EXPECT_EQ(r.minY, cvResult.minY) << w;
            EXPECT_EQ(r.maxX, cvResult.maxX) << w;
            EXPECT_EQ(r.maxY, cvResult.maxY) << w;
        });
    }
}

TEST(MinMaxLocOpenCV, SameValuesAndFirstOccurrences)
{
    expectLikeOpenCV<uint8_t>(CV_8U);
    expectLikeOpenCV<uint16_t>(CV_16U);
    expectLikeOpenCV<int16_t>(CV_16S);
    expectLikeOpenCV<int32_t>(CV_32S);
    expectLikeOpenCV<float>(CV_32F);
}
#endif

} // namespace
