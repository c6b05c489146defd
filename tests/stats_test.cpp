// Averages, intensity statistics and histograms, histogram equalisation,
// spatial histograms, image moments, the tilted integral and the minimum
// and maximum lists: hand-computed fixtures, references from the
// definitions, C against NEON with guarded outputs on awkward geometries,
// the refusals only the members can make, and OpenCV as a peer
// (equalizeHist exact, meanStdDev, calcHist, moments, integral's tilted
// sum, minMaxLoc with counts).
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

// A source plane of the geometry (rows ending at the heap block).
Plane source(const Geometry& g, uint32_t seed, uint32_t bytesPerPixel = 1)
{
    // The width is widened to size_t before the multiplication, so the byte count of a row cannot
    // wrap in 32 bits. The plane measures its rows in bytes, which is why images with larger
    // pixels pass bytesPerPixel.
    return Plane(size_t{g.width} * bytesPerPixel, g.height, g.layout, seed, Plane::kSource);
}

// ---- Averages ------------------------------------------------------------------------

TEST(Average, HandComputedExtremesAndEmptyImages)
{
    const uint8_t u[6] = {0, 255, 7, 9, 1, 2}; // 274 / 6
    const int32_t s[4] = {INT32_MIN, INT32_MIN, INT32_MAX, -3}; // exact in 64 bits
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        float avg = -1;
        // A stride of 0 stands for rows that follow each other without a gap: two rows of three
        // come from the six consecutive bytes.
        nrkAverageu8(u, 3, 2, 0, &avg);
        EXPECT_EQ(avg, float(274.0 / 6.0));
        nrkAverages32(s, 2, 2, 0, &avg);
        // The factor 2.0 makes the whole expression double, so the expected value cannot overflow
        // either. The sum is -2147483652, just outside the 32-bit range, so a 32-bit accumulator
        // would wrap here.
        EXPECT_EQ(avg, float((2.0 * INT32_MIN + INT32_MAX - 3) / 4.0));
        // No pixels means no division by zero: the result is a plain 0, not NaN. The variable
        // still holds the previous mean, so reading 0 also shows that the call wrote it.
        nrkAverageu8(u, 0, 2, 0, &avg);
        EXPECT_EQ(avg, 0.0f);
        nrkAverages32(s, 2, 0, 8, &avg);
        EXPECT_EQ(avg, 0.0f);
        // Billions of empty rows at the largest stride: no row is visited.
        avg = -1;
        // 0xFFFFFFFC is the largest 32-bit stride that is still a multiple of the four bytes of an
        // int32_t.
        nrkAverages32(s, 0, 0xFFFFFFFFu, 0xFFFFFFFCu, &avg);
        EXPECT_EQ(avg, 0.0f);
        avg = -1;
        nrkAverageu8(u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, &avg);
        EXPECT_EQ(avg, 0.0f);
    });
}

// The expected means are formed in double and rounded to float once. Equality rather than a
// tolerance therefore requires the library to sum without rounding on the way.
TEST(Average, ExactSumsOnAwkwardGeometries)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane u = source(g, g.width + 3 * g.height);
        // The stride is given in bytes and both terms are multiples of 4, so every row of the
        // image starts at a whole int32_t.
        TypedImage<int32_t> s(g.width, g.height, 4 * g.width + 4 * g.layout.pad);
        Lcg rng(g.width * 7 + g.height);
        // Multiplying by a large odd constant and keeping the low 32 bits spreads the samples over
        // both signs and large magnitudes.
        s.fill([&](uint32_t, uint32_t) { return int32_t(rng.next() * 2654435761u); });
        // A double holds integers exactly up to 2^53. Samples of at most 2^31 in magnitude
        // therefore add up exactly for up to 2^22 pixels.
        double su = 0, ss = 0;
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x) su += u.row(y)[x], ss += s.at(x, y);
        // The callback fills one result vector per binding: first and second of the pair are the
        // two runs, and each is compared with the reference, not just with the other.
        const auto r = underBoth([&] {
            float a[2];
            nrkAverageu8(u.data(), g.width, g.height, u.stride(), &a[0]);
            nrkAverages32(s.data(), g.width, g.height, s.stride(), &a[1]);
            return std::vector<float>(a, a + 2);
        });
        const double n = double(g.width) * g.height;
        EXPECT_EQ(r.first[0], float(su / n)) << g.name();
        EXPECT_EQ(r.second[0], float(su / n)) << g.name();
        EXPECT_EQ(r.first[1], float(ss / n)) << g.name();
        EXPECT_EQ(r.second[1], float(ss / n)) << g.name();
    }
}

// ---- Intensity statistics and histogram of a rectangle ----------------------------------

TEST(IntensityStats, HandComputedMeanAndBothEstimators)
{
    // The 2x2 rectangle at (1, 1) of a 4-wide image holds 1, 2, 3, 4:
    // mean 2.5, biased variance 1.25, unbiased 5/3.
    const uint8_t img[12] = {9, 9, 9, 9, 9, 1, 2, 9, 9, 3, 4, 9};
    forEachBinding([&](Binding) {
        float mean = -1, var = -1;
        nrkImageIntensityStats(img, 4, 1, 1, 2, 2, &mean, &var);
        EXPECT_EQ(mean, 2.5f);
        EXPECT_EQ(var, 1.25f);
        // The squared deviations from 2.5 add up to 2.25 + 0.25 + 0.25 + 2.25 = 5. The biased form
        // divides by the 4 pixels, the unbiased one by 3.
        EXPECT_EQ(nrkImageIntensityStats_v2(img, 4, 1, 1, 2, 2, &mean, &var, NORLAK_UNBIASED_VARIANCE_ESTIMATOR),
                  NORLAK_SUCCESS);
        EXPECT_EQ(var, float(5.0 / 3.0));
        // var still holds 5/3 from the call before, so 1.25 shows that the estimator argument is
        // obeyed in both directions and that it equals the default of the first form.
        EXPECT_EQ(nrkImageIntensityStats_v2(img, 4, 1, 1, 2, 2, &mean, &var, NORLAK_BIASED_VARIANCE_ESTIMATOR),
                  NORLAK_SUCCESS);
        EXPECT_EQ(var, 1.25f);
    });
}

// What only the member knows: the rectangle against the row length.
TEST(IntensityStats, RectanglesOutsideTheRowsAreRefused)
{
    const std::vector<uint8_t> img(64, 5);
    struct Rect {
        int32_t x, y;
        uint32_t w, h;
    };
    // Two rectangles start before the image. The third covers columns 7 and 8 of rows that end at
    // column 7, and the last is 9 wide in rows of 8.
    for (const Rect& r : {Rect{-1, 0, 2, 2}, Rect{0, -1, 2, 2}, Rect{7, 0, 2, 2}, Rect{0, 0, 9, 1}}) {
        forEachBinding([&](Binding) {
            float mean = -1, var = -1;
            int32_t hist[256];
            std::fill(hist, hist + 256, -1);
            EXPECT_EQ(nrkImageIntensityStats_v2(img.data(), 8, r.x, r.y, r.w, r.h, &mean, &var,
                                                NORLAK_BIASED_VARIANCE_ESTIMATOR),
                      NORLAK_EBADPARAM);
            // The capture starts after the _v2 call, whose refusal is read from its return code.
            // The two messages expected below thus belong to the two calls that follow, one each.
            LogCapture log;
            nrkImageIntensityStats(img.data(), 8, r.x, r.y, r.w, r.h, &mean, &var);
            nrkImageIntensityHistogram(img.data(), 8, r.x, r.y, r.w, r.h, hist);
            EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
            EXPECT_EQ(mean, -1.0f);
            EXPECT_EQ(var, -1.0f);
            // The image is 5 everywhere, so bin 5 is the one that any counting, even of part of
            // the rectangle, would have changed.
            EXPECT_EQ(hist[5], -1);
        });
    }
}

// Going through the widths one by one covers each possible remainder after whole vectors of up to
// 32 bytes. The horizontal position moves with the width, so the start of the rows varies too.
TEST(IntensityStats, MatchesExactSumsOnEveryRectangleWidth)
{
    const uint32_t srcWidth = 140, height = 6;
    const Plane img(srcWidth, height, kPacked, 21, Plane::kSource);
    // Widths 1 to 40 are all taken, then 63, 86, 109 and 132.
    for (uint32_t w = 1; w <= 140; w += (w < 40 ? 1 : 23)) {
        // x + w stays within the 140 columns for every width, for example x = 46 for w = 1 and x =
        // 2 for w = 132. Rows 1 to 5 fit in the 6 rows of the image.
        const uint32_t x = (srcWidth - w) / 3, h = w == 1 ? 2 : 5;
        uint64_t s = 0, s2 = 0;
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t c = 0; c < w; ++c) {
                const uint32_t v = img.row(1 + r)[x + c];
                // A square is at most 255 x 255 = 65025 and fits in 32 bits; the running sums are
                // 64 bits wide.
                s += v, s2 += v * v;
            }
        const double n = double(w) * h;
        const auto got = underBoth([&] {
            float m[2];
            nrkImageIntensityStats(img.data(), srcWidth, int32_t(x), 1, w, h, &m[0], &m[1]);
            return std::vector<float>(m, m + 2);
        });
        // The variance is written over one common denominator, so that the numerator is an exact
        // integer and rounding starts at the division. For the pixels 1, 2, 3, 4 it gives (4 x 30
        // - 10 x 10) / 16 = 1.25.
        const float mean = float(double(s) / n), var = float((n * double(s2) - double(s) * double(s)) / (n * n));
        EXPECT_EQ(got.first, (std::vector<float>{mean, var})) << w;
        EXPECT_EQ(got.second, (std::vector<float>{mean, var})) << w;
    }
}

TEST(IntensityHistogram, CountsReplaceTheArray)
{
    const uint8_t img[12] = {9, 9, 9, 9, 9, 1, 2, 9, 9, 1, 255, 9};
    int32_t hist[256];
    // The array starts at 77 so that adding to old contents shows up: bin 1 would read 79 instead
    // of 2, and bins without pixels would keep 77 instead of becoming 0.
    std::fill(hist, hist + 256, 77);
    nrkImageIntensityHistogram(img, 4, 1, 1, 2, 2, hist);
    int32_t want[256] = {};
    want[1] = 2, want[2] = 1, want[255] = 1;
    EXPECT_TRUE(std::equal(hist, hist + 256, want));
}

#if NORLAK_HAVE_OPENCV
TEST(IntensityStats, AgreesWithOpenCvMeanStdDevAndCalcHist)
{
    const uint32_t w = 97, h = 31;
    const Plane img(w, h, kPacked, 5, Plane::kSource);
    // The Mat is only a header over the plane's memory, and the const_cast is there because its
    // constructor takes a non-const pointer. The region shares that memory too, so img must
    // outlive roi.
    const cv::Mat roi = cv::Mat(int(h), int(w), CV_8U, const_cast<uint8_t*>(img.data()))(cv::Rect(3, 2, 90, 25));
    cv::Scalar mean, dev;
    cv::meanStdDev(roi, mean, dev);
    cv::Mat hist;
    const int channels = 0, size = 256;
    // calcHist treats the upper end as exclusive, so 256 is needed to count level 255.
    const float range[] = {0, 256};
    const float* ranges = range;
    cv::calcHist(&roi, 1, &channels, cv::Mat(), hist, 1, &size, &ranges);
    forEachBinding([&](Binding) {
        float m, v;
        nrkImageIntensityStats(img.data(), w, 3, 2, 90, 25, &m, &v);
        EXPECT_NEAR(m, mean[0], 1e-4);
        // meanStdDev returns the standard deviation with the pixel count as divisor; its square is
        // the biased variance that the first form reports.
        EXPECT_NEAR(v, dev[0] * dev[0], 1e-3);
    });
    int32_t counts[256];
    nrkImageIntensityHistogram(img.data(), w, 3, 2, 90, 25, counts);
    // calcHist stores its counts as float. The region has 90 x 25 = 2250 pixels, far below the
    // limit of exact integers in a float, so equality is fair.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(float(counts[i]), hist.at<float>(i)) << i;
}
#endif

// ---- Histogram equalisation ----------------------------------------------------------------

// Levels 10 (three pixels) and 20 (one): 10 maps to 0, 20 to round(1 x 255);
// an image of one level keeps it.
TEST(HistogramEqualize, HandComputedMapsAndOneLevel)
{
    const uint8_t two[4] = {10, 20, 10, 10}, one[3] = {42, 42, 42};
    forEachBinding([&](Binding) {
        uint8_t out[4] = {1, 1, 1, 1};
        nrkImageHistogramEqualizeu8(two, 2, 2, 0, out, 0);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 255, 0, 0}));
        // With a single level no pixels lie above the lowest one, and the scale 255 / (pixels -
        // lowest count) would be 255 / 0. The expected result is the unchanged image.
        nrkImageHistogramEqualizeu8(one, 3, 1, 0, out, 0);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{42, 42, 42}));
    });
}

// The float product, not the exact value, decides near a half (the
// header's two examples): one pixel at level 0 and n1, n2 pixels at levels
// 1 and 2 map level 1 to round(float(n1) x float(255 / (n1 + n2))).
TEST(HistogramEqualize, FloatProductDecidesNearHalves)
{
    struct Case {
        uint32_t n1, n2;
        uint8_t level1; // the exact value's rounding would give the other neighbour
    };
    // The exact values are 127.5 and about 251.49998, which round to 128 and 251. In the first
    // case float(255 / 14) lies slightly below the quotient, so the product falls under the half;
    // in the second the product reaches it.
    const Case cases[] = {{7, 7, 127}, {26084, 363, 252}};
    forEachBinding([&](Binding b) {
        for (const Case& c : cases) {
            // The image is one row: a 0, then n1 ones, then n2 twos. The single pixel of the
            // lowest level is left out of the divisor, which leaves n1 + n2. The output starts at
            // 9, a value that no expectation below uses.
            std::vector<uint8_t> src(1 + c.n1 + c.n2, 2), out(src.size(), 9);
            src[0] = 0;
            std::fill(src.begin() + 1, src.begin() + 1 + c.n1, uint8_t{1});
            nrkImageHistogramEqualizeu8(src.data(), static_cast<uint32_t>(src.size()), 1, 0, out.data(), 0);
            EXPECT_EQ(out[0], 0) << nameOf(b) << " " << c.n1;
            EXPECT_EQ(out[1], c.level1) << nameOf(b) << " " << c.n1;
            EXPECT_EQ(out.back(), 255) << nameOf(b) << " " << c.n1;
        }
    });
}

// This compares the two bindings with each other, not with a reference; the values themselves are
// fixed by the tests with computed maps. Each geometry gets its own seed, so the contents differ
// as well as the shape.
TEST(HistogramEqualize, SameBytesUnderBothBindingsWithGuards)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src = source(g, g.width * 13 + g.height);
        expectSameUnderBothBindings("equalize " + g.name(), {{g.width, g.height, g.layout}},
                                    [&](std::vector<Plane>& out) {
                                        nrkImageHistogramEqualizeu8(src.data(), g.width, g.height, src.stride(),
                                                                    out[0].data(), out[0].stride());
                                    });
    }
}

#if NORLAK_HAVE_OPENCV
TEST(HistogramEqualize, EqualsOpenCvEqualizeHist)
{
    // Only the first element names its type, and the others are converted to it. The 1x1 image is
    // the case of a single level, where equalizeHist also keeps the pixel.
    for (auto [w, h] : {std::pair{1u, 1u}, {17u, 3u}, {100u, 37u}, {640u, 48u}}) {
        Plane src(w, h, kPadded, w + h, Plane::kSource);
        // A narrow spread of levels, so that the map is far from identity.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) src.row(y)[x] = uint8_t(60 + src.row(y)[x] % 37);
        cv::Mat want;
        // The header is given the plane's stride, as the rows of src are padded. The library's
        // output below is packed with a stride of w, which is what the index y * w + x relies on.
        cv::equalizeHist(cv::Mat(int(h), int(w), CV_8U, src.data(), src.stride()), want);
        forEachBinding([&](Binding b) {
            std::vector<uint8_t> out(size_t{w} * h);
            nrkImageHistogramEqualizeu8(src.data(), w, h, src.stride(), out.data(), w);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(out[y * w + x], want.at<uint8_t>(int(y), int(x))) << nameOf(b) << " " << x << "," << y;
        });
    }
}
#endif

// ---- Spatial histograms --------------------------------------------------------------------

// A 5x4 image in 2x2 cells of 2x2 pixels (column 4 is not counted), three
// patterns: values of 3 and more are not counted but still divide.
TEST(SpatialHistogram, HandComputedCells)
{
    const uint8_t img[20] = {0, 1, 2, 2, 9, //
                             1, 1, 2, 7, 9, //
                             0, 0, 0, 1, 9, //
                             0, 0, 2, 2, 9};
    // Cells follow each other row by row, with three bins each. The second cell holds 2, 2, 2 and
    // 7: the 7 has no bin but still counts as one of four pixels, so its bins add up to 0.75
    // instead of 1.
    const float want[12] = {0.25f, 0.75f, 0, 0, 0, 0.75f, 1, 0, 0, 0.25f, 0.25f, 0.5f};
    forEachBinding([&](Binding) {
        float hist[13];
        // One float more than the 2 x 2 x 3 bins acts as a guard against a write past the last
        // cell.
        hist[12] = -1;
        nrkImageSpatialHistogramu8(img, 5, 4, 5, 3, 2, 2, hist);
        EXPECT_EQ(std::vector<float>(hist, hist + 12), std::vector<float>(want, want + 12));
        EXPECT_EQ(hist[12], -1.0f);
        // The last argument of this form takes the place of the total 1 of the first form: a cell
        // whose pixels all have a bin adds up to 8. Factors of 8 and quarters are exact in float,
        // so equality holds.
        EXPECT_EQ(nrkImageSpatialHistogramu8_v2(img, 5, 4, 5, 3, 2, 2, hist, 8.0f), NORLAK_SUCCESS);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(hist[i], want[i] * 8.0f) << i;
    });
}

TEST(SpatialHistogram, GridsWithoutCellsAndBinsBeyondTheLevels)
{
    const std::vector<uint8_t> img(6 * 3, 200);
    forEachBinding([&](Binding) {
        // The room is set by the largest grid written below, 7 x 1 cells of 300 bins.
        std::vector<float> hist(7 * 300, -1.0f);
        // A grid dimension of 0 would lead to a division by zero when the cell size is computed.
        // One form reports it by return code, the other by a log message, and hist must stay
        // untouched in both.
        EXPECT_EQ(nrkImageSpatialHistogramu8_v2(img.data(), 6, 3, 6, 4, 0, 1, hist.data(), 1.0f), NORLAK_EBADPARAM);
        {
            LogCapture log;
            nrkImageSpatialHistogramu8(img.data(), 6, 3, 6, 4, 2, 0, hist.data());
            EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
        }
        EXPECT_EQ(hist[0], -1.0f);
        // 300 patterns: bin 200 holds every pixel, bins 256 .. 299 are 0.
        // A grid finer than the image has empty cells: all bins 0.
        nrkImageSpatialHistogramu8(img.data(), 6, 3, 6, 300, 2, 1, hist.data());
        EXPECT_EQ(hist[200], 1.0f);
        // The second cell starts at bin 300, so its level 200 is at index 500. Each cell is 3 x 3
        // pixels, all of level 200, hence a full 1.
        EXPECT_EQ(hist[300 + 200], 1.0f);
        EXPECT_EQ(hist[299], 0.0f);
        EXPECT_EQ(hist[300 + 280], 0.0f);
        // Seven columns over six pixels give a cell width of 6 / 7 = 0. Bin 200 was 1 after the
        // call before, so 0 shows that empty cells are written and not skipped.
        nrkImageSpatialHistogramu8(img.data(), 6, 3, 6, 300, 7, 1, hist.data());
        EXPECT_EQ(hist[200], 0.0f);
        // No bins: nothing is written, and the largest grid is not walked
        // cell by cell (which would take hours).
        hist[0] = -1.0f;
        // Zero patterns count as a valid request for nothing, unlike a zero grid dimension, which
        // is refused.
        EXPECT_EQ(nrkImageSpatialHistogramu8_v2(img.data(), 6, 3, 6, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, hist.data(), 1.0f),
                  NORLAK_SUCCESS);
        nrkImageSpatialHistogramu8(img.data(), 6, 3, 6, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, hist.data());
        EXPECT_EQ(hist[0], -1.0f);
    });
}

// Cell boundaries on awkward geometries: every bin against the cell's
// counts taken pixel by pixel (remainder rows and columns not counted).
TEST(SpatialHistogram, CountsOfEveryCellOnAwkwardGeometries)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src = source(g, g.width + 5 * g.height);
        // The bin counts lie at, below and above the 256 levels: exactly one bin per level, levels
        // without a bin, and bins without a level.
        for (auto [patterns, gx, gy] : {std::tuple{256u, 1u, 1u}, {59u, 3u, 2u}, {300u, 2u, 5u}}) {
            const size_t n = size_t{gx} * gy * patterns;
            std::vector<float> h(n + 1, -2.0f);
            ASSERT_EQ(nrkImageSpatialHistogramu8_v2(src.data(), g.width, g.height, src.stride(), patterns, gx, gy,
                                                    h.data(), 0.37f),
                      NORLAK_SUCCESS);
            // Integer division drops the remainder: a width of 17 in three columns gives cells of
            // 5, and columns 15 and 16 belong to none.
            const uint32_t cw = g.width / gx, ch = g.height / gy;
            // The order of rounding matters for the equality below: the scale is divided in
            // double, rounded to float once, and only then multiplied by the count. Dividing each
            // count directly could differ in the last bit. Cells without pixels get a scale of 0
            // instead of a division by zero.
            const float scale = cw * ch != 0 ? float(double(0.37f) / double(cw * ch)) : 0.0f;
            for (uint32_t cell = 0; cell < gx * gy; ++cell) {
                std::vector<uint32_t> count(patterns, 0);
                // The cell number is split into its grid row, cell / gx, and its grid column, cell
                // % gx; in a grid of 3 columns cell 4 is row 1, column 1.
                for (uint32_t y = (cell / gx) * ch; y < (cell / gx + 1) * ch; ++y)
                    for (uint32_t x = (cell % gx) * cw; x < (cell % gx + 1) * cw; ++x)
                        if (src.row(y)[x] < patterns) ++count[src.row(y)[x]];
                for (uint32_t b = 0; b < patterns; ++b)
                    ASSERT_EQ(h[cell * patterns + b], float(count[b]) * scale) << g.name() << " " << cell << " " << b;
            }
            EXPECT_EQ(h[n], -2.0f);
        }
    }
}

// C against NEON, bit for bit: bin counts around the vector width and the
// 256 levels (values past the last bin folded away), cells narrower and
// wider than a vector, both forms, on awkward geometries.
TEST(SpatialHistogram, NeonMatchesC)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src = source(g, 3 * g.width + g.height);
        for (auto [patterns, gx, gy] :
             {std::tuple{1u, 1u, 1u}, {3u, 2u, 1u}, {59u, 1u, 2u}, {255u, 3u, 1u}, {256u, 1u, 1u}, {300u, 2u, 3u}}) {
            // The guarded planes are described in bytes, so the float bins are passed as one
            // packed row of four bytes per bin. There are two such planes, one for each form of
            // the function.
            const size_t bytes = size_t{gx} * gy * patterns * sizeof(float);
            expectSameUnderBothBindings(g.name() + " " + std::to_string(patterns) + " bins",
                                        {{bytes, 1, kPacked}, {bytes, 1, kPacked}}, [&](std::vector<Plane>& out) {
                                            nrkImageSpatialHistogramu8(src.data(), g.width, g.height, src.stride(),
                                                                       patterns, gx, gy,
                                                                       reinterpret_cast<float*>(out[0].data()));
                                            ASSERT_EQ(nrkImageSpatialHistogramu8_v2(
                                                          src.data(), g.width, g.height, src.stride(), patterns, gx,
                                                          gy, reinterpret_cast<float*>(out[1].data()), 2.5f),
                                                      NORLAK_SUCCESS);
                                        });
        }
    }
    // One level everywhere: every count of a cell lands in one bin (cells
    // of 24 x 20 pixels; the last column and row are not counted).
    const std::vector<uint8_t> flat(size_t{97} * 41, 7);
    forEachBinding([&](Binding) {
        std::vector<float> h(8 * 16, -1.0f);
        nrkImageSpatialHistogramu8(flat.data(), 97, 41, 97, 16, 4, 2, h.data());
        // The expectation is the product and not simply 1, because the scale 1/480 is rounded to
        // float before it is multiplied. The count of 480 is also more than an 8-bit counter can
        // hold.
        for (size_t k = 0; k < h.size(); ++k)
            ASSERT_EQ(h[k], k % 16 == 7 ? 480.0f * float(1.0 / 480.0) : 0.0f) << k;
    });
}

#if NORLAK_HAVE_OPENCV
// The cell histograms of OpenCV's LBPH features: calcHist over [0,
// numPatterns) of each cell, divided by the cell's pixel count.
TEST(SpatialHistogram, AgreesWithOpenCvCellHistograms)
{
    const uint32_t w = 61, h = 45, patterns = 59, gx = 4, gy = 3;
    const Plane src(w, h, kPadded, 17, Plane::kSource);
    std::vector<float> hist(gx * gy * patterns);
    nrkImageSpatialHistogramu8(src.data(), w, h, src.stride(), patterns, gx, gy, hist.data());
    const cv::Mat img(int(h), int(w), CV_8U, const_cast<uint8_t*>(src.data()), src.stride());
    const int cw = int(w / gx), ch = int(h / gy), size = int(patterns), channels = 0;
    // The exclusive upper end 59 drops levels of 59 and more, as the library does. Both sides then
    // divide by all 15 x 15 = 225 pixels of the cell, including the dropped ones.
    const float range[] = {0.0f, float(patterns)};
    const float* ranges = range;
    for (int i = 0; i < int(gy); ++i)
        for (int j = 0; j < int(gx); ++j) {
            const cv::Mat cell = img(cv::Rect(j * cw, i * ch, cw, ch));
            cv::Mat want;
            cv::calcHist(&cell, 1, &channels, cv::Mat(), want, 1, &size, &ranges);
            want /= double(cw * ch);
            for (int b = 0; b < size; ++b)
                EXPECT_NEAR(hist[(i * gx + j) * patterns + b], want.at<float>(b), 1e-7) << i << "," << j << " " << b;
        }
}
#endif

// ---- Image moments ---------------------------------------------------------------------------

nrkMoments momentsOf(const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, bool binary)
{
    nrkMoments m;
    // All bits set make every float field a NaN, which compares unequal to everything. A field
    // that the call leaves unwritten therefore fails its check.
    std::memset(&m, 0xFF, sizeof m);
    nrkImageMomentsu8(src, w, h, stride, &m, binary);
    return m;
}

// Pixels 1 at (0,0) and 3 at (1,1) of a 2x2 image: m00 4, m10 = m01 = 3,
// m20 = m11 = m02 = m30 = ... = 3; centre (0.75, 0.75): mu20 = 3 - 2.25.
TEST(ImageMoments, HandComputedRawAndCentralMoments)
{
    const uint8_t img[4] = {1, 0, 0, 3};
    const nrkMoments m = momentsOf(img, 2, 2, 2, false);
    // The pixel at the origin adds to m00 only. The other one has x = y = 1, where all powers are
    // 1, so each higher raw moment is its value 3.
    for (float v : {m.m10, m.m01, m.m20, m.m11, m.m02, m.m30, m.m21, m.m12, m.m03}) EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(m.m00, 4.0f);
    EXPECT_EQ(m.mu20, 0.75f);
    EXPECT_EQ(m.mu11, 0.75f);
    EXPECT_EQ(m.mu02, 0.75f);
    // mu30 = m30 - cx (3 mu20 + cx m10) = 3 - 0.75 (2.25 + 2.25) = -0.375
    EXPECT_EQ(m.mu30, -0.375f);
    EXPECT_EQ(m.inv_sqrt_m00, 0.5f);
    // Binary: both pixels count 1; an image without pixels gives zeros.
    const nrkMoments b = momentsOf(img, 2, 2, 2, true);
    EXPECT_EQ(b.m00, 2.0f);
    EXPECT_EQ(b.m10, 1.0f);
    const nrkMoments z = momentsOf(img, 0, 2, 2, false);
    EXPECT_EQ(z.m00, 0.0f);
    EXPECT_EQ(z.mu30, 0.0f);
    // 1 / sqrt(0) would be infinite; an empty image reports 0 instead.
    EXPECT_EQ(z.inv_sqrt_m00, 0.0f);
}

// Raw moments of every order from the definition in double.
void expectRawMoments(const nrkMoments& m, const std::function<double(uint32_t, uint32_t)>& v, uint32_t w, uint32_t h)
{
    double r[10] = {};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const double p = v(x, y), X = x, Y = y;
            // The order of these ten terms must match that of the fields in got below, since the
            // two are paired by index alone.
            const double terms[10] = {p, X * p, Y * p, X * X * p, X * Y * p, Y * Y * p,
                                      X * X * X * p, X * X * Y * p, X * Y * Y * p, Y * Y * Y * p};
            for (int k = 0; k < 10; ++k) r[k] += terms[k];
        }
    const float got[10] = {m.m00, m.m10, m.m01, m.m20, m.m11, m.m02, m.m30, m.m21, m.m12, m.m03};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(got[k], float(r[k])) << k;
}

// Tiles of 32: an image of 70 x 45 has partial tiles on both edges; a
// 32-bit image of the type's extremes needs the 64-bit tile sums.
TEST(ImageMoments, AcrossTilesAndAtTheTypeExtremes)
{
    // 70 is 32 + 32 + 6 and 45 is 32 + 13, so there are six tiles, and the last one is partial in
    // both directions.
    const uint32_t w = 70, h = 45;
    TypedImage<uint8_t> u(w, h, w + 3);
    TypedImage<int32_t> s(w, h);
    TypedImage<float> f(w, h);
    Lcg rng(4);
    u.fill([&](uint32_t, uint32_t) { return uint8_t(rng.next()); });
    s.fill([&](uint32_t x, uint32_t y) { return (x + y) % 3 == 0 ? INT32_MIN : (x % 2 ? INT32_MAX : -7); });
    // Multiples of one half are exact in float, and the values take both signs, so positive and
    // negative terms meet within the sums.
    f.fill([&](uint32_t x, uint32_t y) { return float(int(x * 3) - int(y)) * 0.5f; });
    nrkMoments m;
    nrkImageMomentsu8(u.data(), w, h, u.stride(), &m, 0);
    expectRawMoments(m, [&](uint32_t x, uint32_t y) { return u.at(x, y); }, w, h);
    nrkImageMomentss32(s.data(), w, h, 0, &m, 0);
    expectRawMoments(m, [&](uint32_t x, uint32_t y) { return s.at(x, y); }, w, h);
    nrkImageMomentsf32(f.data(), w, h, 0, &m, 0);
    expectRawMoments(m, [&](uint32_t x, uint32_t y) { return f.at(x, y); }, w, h);
    // The image contains no zero, as -7 and both extremes count as set, so in binary mode m00 is
    // the full 70 x 45 = 3150.
    nrkImageMomentss32(s.data(), w, h, 0, &m, 1);
    expectRawMoments(m, [&](uint32_t x, uint32_t y) { return s.at(x, y) != 0; }, w, h);
    // No columns and any number of rows: nothing to sum, at once.
    m.m00 = m.m10 = m.m01 = 1.0f;
    nrkImageMomentsu8(u.data(), 0, 0xFFFFFFFFu, 1, &m, 0);
    EXPECT_EQ(m.m00, 0.0f);
    EXPECT_EQ(m.m10, 0.0f);
    EXPECT_EQ(m.m01, 0.0f);
}

#if NORLAK_HAVE_OPENCV
TEST(ImageMoments, AgreesWithOpenCvMoments)
{
    const uint32_t w = 77, h = 40;
    TypedImage<uint8_t> u(w, h);
    Lcg rng(9);
    u.fill([&](uint32_t x, uint32_t y) { return uint8_t((x * y + rng.below(40)) % 256); });
    const cv::Mat mu(int(h), int(w), CV_8U, u.data());
    for (bool binary : {false, true}) {
        nrkMoments m;
        nrkImageMomentsu8(u.data(), w, h, 0, &m, binary);
        const cv::Moments c = cv::moments(mu, binary);
        const double want[] = {c.m00,  c.m10,  c.m01,  c.m20,  c.m11,  c.m02,  c.m30,  c.m21,
                               c.m12,  c.m03,  c.mu20, c.mu11, c.mu02, c.mu30, c.mu21, c.mu12, c.mu03};
        const float got[] = {m.m00,  m.m10,  m.m01,  m.m20,  m.m11,  m.m02,  m.m30,  m.m21, m.m12,
                             m.m03,  m.mu20, m.mu11, m.mu02, m.mu30, m.mu21, m.mu12, m.mu03};
        // Central moments are differences of large terms and can come out near zero, where a
        // relative tolerance alone would be too strict. The second term therefore adds a floor in
        // proportion to m00.
        for (int k = 0; k < 17; ++k) EXPECT_NEAR(got[k], want[k], 1e-6 * std::fabs(want[k]) + 1e-3 * std::fabs(want[0]))
            << binary << " " << k;
        EXPECT_NEAR(m.inv_sqrt_m00, 1.0 / std::sqrt(c.m00), 1e-7);
    }
}
#endif

// ---- Tilted integral -----------------------------------------------------------------------

// T(X, Y) from the definition: pixels above with |x - X + 1| <= Y - 1 - y.
int32_t tiltedAt(const Plane& src, uint32_t w, uint32_t X, uint32_t Y)
{
    uint32_t s = 0;
    // Each row upwards widens the triangle by one pixel on both sides. For X = 1, Y = 2, row 1
    // gives pixel 0 and row 0 gives pixels 0 and 1. The differences are signed 64-bit, as unsigned
    // ones would wrap left of the apex.
    for (uint32_t y = 0; y < Y; ++y)
        for (uint32_t x = 0; x < w; ++x)
            if (std::abs(int64_t(x) - int64_t(X) + 1) <= int64_t(Y) - 1 - y) s += src.row(y)[x];
    return int32_t(s);
}

TEST(TiltedIntegral, DefinitionOnAwkwardGeometriesWithGuards)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src = source(g, g.height * 3 + g.width);
        // The padding is multiplied by 4, so the output stride stays a multiple of the size of an
        // int32_t.
        const Layout out{4 * g.layout.pad, 0, g.layout.name};
        // The output has one column and one row more than the image, so its rows take 4 * (width +
        // 1) bytes.
        expectSameUnderBothBindings("tilted " + g.name(), {{4 * (g.width + 1), g.height + 1, out}},
                                    [&](std::vector<Plane>& o) {
                                        nrkTiltedIntegralu8s32(src.data(), g.width, g.height, src.stride(),
                                                               reinterpret_cast<int32_t*>(o[0].data()), o[0].stride());
                                        // The comparison with the definition runs inside the
                                        // callback, so each run is checked against it. Row 0 is
                                        // all zeros, but column 0 is not: T(0, 2) already contains
                                        // the pixel (0, 0).
                                        for (uint32_t Y = 0; Y <= g.height; ++Y)
                                            for (uint32_t X = 0; X <= g.width; ++X) {
                                                int32_t got;
                                                // The plane holds bytes, and memcpy reads the 32-bit
                                                // value out of it without depending on alignment or
                                                // aliasing.
                                                std::memcpy(&got, o[0].row(Y) + 4 * X, 4);
                                                ASSERT_EQ(got, tiltedAt(src, g.width, X, Y)) << X << "," << Y;
                                            }
                                    });
    }
}

TEST(TiltedIntegral, NoScratchWritesNothing)
{
    // The scratch allocator is a global function pointer, so the replacement affects the whole
    // process until it is put back.
    const pfnnrkGetScratchBufferAligned saved = nrkGetScratchBufferAligned_;
    nrkGetScratchBufferAligned_ = [](uint32_t, uint32_t) -> void* { return nullptr; };
    const uint8_t src[4] = {1, 2, 3, 4};
    int32_t dst[9];
    std::fill(dst, dst + 9, -5);
    LogCapture log;
    nrkTiltedIntegralu8s32(src, 2, 2, 0, dst, 0);
    // The pointer is restored before the expectations, so later tests get the real allocator
    // whatever their outcome.
    nrkGetScratchBufferAligned_ = saved;
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    EXPECT_TRUE(std::all_of(dst, dst + 9, [](int32_t v) { return v == -5; }));
}

#if NORLAK_HAVE_OPENCV
TEST(TiltedIntegral, EqualsOpenCvTiltedSum)
{
    const uint32_t w = 53, h = 29;
    const Plane src(w, h, kPadded, 3, Plane::kSource);
    // The overload that yields the tilted sum also yields the plain and the squared one; these two
    // are not used here.
    cv::Mat sum, sqsum, tilted;
    cv::integral(cv::Mat(int(h), int(w), CV_8U, const_cast<uint8_t*>(src.data()), src.stride()), sum, sqsum, tilted,
                 CV_32S, CV_64F);
    // A stride of 0 is passed for this buffer, so its rows are packed at w + 1 entries, and the
    // index below counts in the same way.
    std::vector<int32_t> dst(size_t{w + 1} * (h + 1));
    nrkTiltedIntegralu8s32(src.data(), w, h, src.stride(), dst.data(), 0);
    for (uint32_t y = 0; y <= h; ++y)
        for (uint32_t x = 0; x <= w; ++x) ASSERT_EQ(dst[y * (w + 1) + x], tilted.at<int32_t>(int(y), int(x))) << x << "," << y;
}
#endif

// ---- Minimum and maximum lists ---------------------------------------------------------------

template <class T>
struct Lists {
    T minVal, maxVal;
    // The counts cover every occurrence and may exceed the number of positions listed.
    uint32_t minCount, maxCount;
    std::vector<uint32_t> minX, minY, maxX, maxY;
};

template <class T, class F>
Lists<T> lists(F entry, const TypedImage<T>& img, uint32_t nMin, uint32_t nMax)
{
    Lists<T> r{};
    // Each list gets one entry more than the room that the function is told about. The marker
    // 0xEEEE is 61166, larger than any coordinate in these tests, so an untouched entry cannot
    // pass for a position.
    r.minX.assign(nMin + 1, 0xEEEE), r.minY = r.minX, r.maxX.assign(nMax + 1, 0xEEEE), r.maxY = r.maxX;
    // A non-fatal check is required here, as the ASSERT macros return without a value and so only
    // compile in void functions.
    EXPECT_EQ(entry(img.data(), img.width(), img.height(), img.stride(), &r.minVal, &r.maxVal, r.minX.data(),
                    r.minY.data(), r.maxX.data(), r.maxY.data(), &r.minCount, &r.maxCount, nMin, nMax),
              NORLAK_SUCCESS);
    return r;
}

// Row-major lists up to the room given, counts of all occurrences; the
// entry after the room stays untouched.
TEST(MinMaxLocLists, TiesBeyondTheRoomAndWideRows)
{
    TypedImage<uint8_t> u(5000, 3); // wider than the first form's 4096
    u.fill([](uint32_t x, uint32_t y) { return uint8_t(x % 7 == 3 ? 9 : (x + y == 4100 ? 250 : 100)); });
    // Neither pixel gets its value from the pattern: 4999 mod 7 is 1 and 18 mod 7 is 4. They add a
    // maximum in the last column and a minimum outside the regular columns.
    u.at(4999, 2) = 250;
    u.at(18, 1) = 9;
    const Lists<uint8_t> r = lists<uint8_t>(nrkMinMaxLocu8_v2, u, 3, 4);
    EXPECT_EQ(r.minVal, 9);
    EXPECT_EQ(r.maxVal, 250);
    EXPECT_EQ(r.minCount, 3u * 714u + 1u); // x = 3, 10, ... 4994 in each row, and (18, 1)
    EXPECT_EQ(r.maxCount, 3u);              // (4098, 2) is a minimum
    EXPECT_EQ(r.minX, (std::vector<uint32_t>{3, 10, 17, 0xEEEE}));
    EXPECT_EQ(r.minY, (std::vector<uint32_t>{0, 0, 0, 0xEEEE}));
    // Order is by row first, so 4100 in row 0 comes before 4099 in row 1. Three maxima in a room
    // of four leave the fourth entry untouched as well.
    EXPECT_EQ(r.maxX, (std::vector<uint32_t>{4100, 4099, 4999, 0xEEEE, 0xEEEE}));
    EXPECT_EQ(r.maxY, (std::vector<uint32_t>{0, 1, 2, 0xEEEE, 0xEEEE}));
}

TEST(MinMaxLocLists, FloatZerosAndNaN)
{
    TypedImage<float> f(3, 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The very first pixel is a NaN, so a search that starts from it would fail every later
    // comparison. The minima are at (1, 0) and (2, 0), the maxima at (0, 1) and (2, 1).
    const float v[6] = {nan, 0.0f, -0.0f, 2.0f, nan, 2.0f};
    f.fill([&](uint32_t x, uint32_t y) { return v[y * 3 + x]; });
    const Lists<float> r = lists<float>(nrkMinMaxLocf32_v2, f, 4, 4);
    EXPECT_EQ(r.minCount, 2u); // +0 and -0
    EXPECT_EQ(r.maxCount, 2u);
    EXPECT_EQ(r.minX[0], 1u);
    EXPECT_EQ(r.maxX[1], 2u);
    TypedImage<float> allNaN(2, 1);
    allNaN.fill([&](uint32_t, uint32_t) { return nan; });
    const Lists<float> n = lists<float>(nrkMinMaxLocf32_v2, allNaN, 1, 1);
    // Without any number to compare, the extreme itself is NaN, nothing is counted and the lists
    // stay as they were.
    EXPECT_TRUE(std::isnan(n.minVal));
    EXPECT_EQ(n.minCount, 0u);
    EXPECT_EQ(n.minX[0], 0xEEEEu);
}

#if NORLAK_HAVE_OPENCV
template <class T, class F>
void expectOpenCvCounts(F entry, int cvType)
{
    TypedImage<T> img(41, 13, 41 * sizeof(T) + 2 * sizeof(T));
    Lcg rng(sizeof(T));
    // Nine distinct values over 533 pixels make ties certain. In the unsigned types the negative
    // ones wrap to the top of the range, for example -3 to 253 in 8 bits, so the maximum lies
    // there.
    img.fill([&](uint32_t, uint32_t) { return T(int(rng.below(9)) - 3); });
    const cv::Mat m(13, 41, cvType, img.data(), img.stride());
    double mn, mx;
    cv::Point pmn, pmx;
    cv::minMaxLoc(m, &mn, &mx, &pmn, &pmx);
    const Lists<T> r = lists<T>(entry, img, 2, 2);
    EXPECT_EQ(double(r.minVal), mn);
    EXPECT_EQ(double(r.maxVal), mx);
    // minMaxLoc gives a single position, so only the first entry of each list has a counterpart.
    EXPECT_EQ(r.minX[0], uint32_t(pmn.x));
    EXPECT_EQ(r.minY[0], uint32_t(pmn.y));
    EXPECT_EQ(r.maxX[0], uint32_t(pmx.x));
    EXPECT_EQ(r.maxY[0], uint32_t(pmx.y));
    // The comparison yields a mask that is nonzero where the pixel equals the extreme, so counting
    // it gives the occurrences that minMaxLoc does not report.
    EXPECT_EQ(r.minCount, uint32_t(cv::countNonZero(m == mn)));
    EXPECT_EQ(r.maxCount, uint32_t(cv::countNonZero(m == mx)));
}

TEST(MinMaxLocLists, AgreesWithOpenCvMinMaxLocAndCounts)
{
    // The template type and the OpenCV type are paired by hand and must agree in size and sign, as
    // the Mat reads the same memory.
    expectOpenCvCounts<uint8_t>(nrkMinMaxLocu8_v2, CV_8U);
    expectOpenCvCounts<uint16_t>(nrkMinMaxLocu16_v2, CV_16U);
    expectOpenCvCounts<int16_t>(nrkMinMaxLocs16_v2, CV_16S);
    expectOpenCvCounts<int32_t>(nrkMinMaxLocs32_v2, CV_32S);
    expectOpenCvCounts<float>(nrkMinMaxLocf32_v2, CV_32F);
    // No unsigned 32-bit type in OpenCV: the signed image's values shifted.
    TypedImage<uint32_t> u(7, 3);
    // The values lie above the largest signed 32-bit number, 2147483647, so reading them as signed
    // would make them negative.
    u.fill([](uint32_t x, uint32_t y) { return 4000000000u + (x * 5 + y) % 4; });
    const Lists<uint32_t> r = lists<uint32_t>(nrkMinMaxLocu32_v2, u, 8, 8);
    EXPECT_EQ(r.minVal, 4000000000u);
    EXPECT_EQ(r.maxVal, 4000000003u);
    EXPECT_EQ(r.minCount, 5u); // (5x + y) mod 4 is 0 five times, 3 five times
    EXPECT_EQ(r.maxCount, 5u);
}
#endif

} // namespace
