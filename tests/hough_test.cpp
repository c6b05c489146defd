// Hough lines: the vote kernel C against NEON on awkward areas and a
// hand-computed single pixel; hand-built tiles for the peak rules (four
// equal peaks, the threshold), a run across tiles merged into one line,
// refused scratch, oversized images; OpenCV's probabilistic transform as a
// qualitative peer.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/bothBindings.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

struct Image {
    uint32_t w, h, stride;
    std::vector<uint8_t> px;
    Image(uint32_t w_, uint32_t h_, uint32_t pad = 0) : w(w_), h(h_), stride(w_ + pad), px(size_t{w_ + pad} * h_) {}
    void set(uint32_t x, uint32_t y, uint8_t v = 255) { px[size_t{y} * stride + x] = v; }
};

struct Tables {
    float sn[64], cs[64];
    Tables()
    {
        sn[0] = 0;
        cs[0] = 1;
        float a = 0;
        for (int j = 1; j < 64; ++j) {
            a += 3.14159265358979323846f / 64;
            sincosf(a, &sn[j], &cs[j]);
        }
    }
};

std::vector<nrkLine> houghLines(const Image& img, float threshold, uint32_t maxLines = 64)
{
    std::vector<nrkLine> lines(maxLines + 1, nrkLine{{-7, -7}, {-7, -7}});
    uint32_t n = 12345;
    nrkHoughLineu8(img.px.data(), img.w, img.h, img.stride, threshold, maxLines, &n, lines.data());
    EXPECT_LE(n, maxLines);
    EXPECT_EQ(lines[maxLines].start.x, -7) << "wrote past maxLines";
    lines.resize(n <= maxLines ? n : 0);
    return lines;
}

TEST(HoughLines, VoteKernelSameUnderBothKinds)
{
    const Tables t;
    std::mt19937 r(5);
    const struct {
        int32_t offX, offY, sizeX, sizeY;
    } areas[] = {{0, 0, 32, 32}, {3, 1, 17, 5}, {32, 32, 1, 32}, {5, 0, 31, 2}, {0, 7, 15, 25}};
    for (const auto& a : areas) {
        Image img(80, 70, 9);
        for (uint8_t& p : img.px) p = (r() % 5 == 0) ? static_cast<uint8_t>(1 + r() % 255) : 0;
        const auto both = underBoth([&] {
            std::vector<uint16_t> acc(67 * 48, 0);
            NRK_HELPER_CALL(houghCPUAccumInArea_)(img.px.data(), static_cast<int32_t>(img.stride), acc.data(), a.offX,
                                                  a.offY, a.sizeX, a.sizeY, 64, 46, const_cast<float*>(t.cs),
                                                  const_cast<float*>(t.sn));
            return acc;
        });
        const std::vector<uint16_t>& c = both.first;
        const std::vector<uint16_t>& v = both.second;
        EXPECT_EQ(c, v) << a.sizeX << "x" << a.sizeY;
        // Guard rows 0, 33, 66 and bin 0 of every row stay empty.
        for (int b = 0; b < 48; ++b) EXPECT_EQ(c[b] + c[33 * 48 + b] + c[66 * 48 + b], 0);
        for (int row = 0; row < 67; ++row) EXPECT_EQ(c[row * 48], 0);
    }
}

// One pixel at the upper-left corner: distance 0 for every first-half
// angle; (32 - 0)·|cos| from the upper-right corner for the second half.
TEST(HoughLines, VotesOfOnePixel)
{
    const Tables t;
    Image img(32, 32);
    img.set(0, 0);
    forEachBinding([&](Binding) {
        std::vector<uint16_t> acc(67 * 48, 0);
        NRK_HELPER_CALL(houghCPUAccumInArea_)(img.px.data(), 32, acc.data(), 0, 0, 32, 32, 64, 46,
                                              const_cast<float*>(t.cs), const_cast<float*>(t.sn));
        int total = 0;
        for (uint16_t a : acc) total += a;
        EXPECT_EQ(total, 64);
        for (int k = 0; k < 32; ++k) EXPECT_EQ(acc[(k + 1) * 48 + 1], 1) << k;
        for (int k = 32; k < 64; ++k) {
            const int bin = static_cast<int>(std::lround(-32.0 * std::cos(k * M_PI / 64)));
            EXPECT_EQ(acc[(k + 2) * 48 + bin + 1], 1) << k;
        }
    });
}

TEST(HoughLines, FourEqualPeaksKeepTheThreeLargestBins)
{
    Image img(32, 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x : {2u, 10u, 18u, 26u}) img.set(x, y);
    forEachBinding([&](Binding) {
        const std::vector<nrkLine> lines = houghLines(img, 2.0f); // peaks need more than 24 votes
        ASSERT_EQ(lines.size(), 3u);
        const float xs[3] = {26, 18, 10};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lines[i].start.x, xs[i], 1e-3);
            EXPECT_NEAR(lines[i].end.x, xs[i], 1e-3);
            EXPECT_NEAR(std::fabs(lines[i].end.y - lines[i].start.y), 32, 1e-3);
        }
    });
}

// threshold -0.5 gives a peak threshold of 4: a run of 4 pixels has no
// bin above it, a run of 5 has.
TEST(HoughLines, ThresholdMinusHalf)
{
    for (uint32_t run : {4u, 5u}) {
        Image img(32, 32);
        for (uint32_t y = 0; y < run; ++y) img.set(5, 10 + y);
        EXPECT_EQ(houghLines(img, -0.5f).empty(), run == 4) << run;
    }
    EXPECT_TRUE(houghLines(Image(40, 33), -3.0f).empty());
}

// A peak is compared with its 4 neighbours (one step of angle or distance),
// and the angles below pi/2 are not compared with those from pi/2 on. A
// row of 32 pixels at y = 8 votes 32 at (pi/2, 8); at 31 pi/64 (distance
// 8 + x sin(pi/64) from the upper-left corner) and at 33 pi/64 (8 + (32 - x)
// sin(pi/64) from the upper-right one) 20 of its pixels fall in distance 9,
// the first across the split, the second diagonal to the peak: peaks of 20
// votes, which a peak threshold of 19 (threshold 1.375) keeps and one of 20
// (1.5) does not. Kept, they pull the fitted row off y = 8.
TEST(HoughLines, PeaksBesideALineJoinItBelowTheirVotes)
{
    Image img(32, 32, 3);
    for (uint32_t x = 0; x < 32; ++x) img.set(x, 8);
    forEachBinding([&](Binding b) {
        for (const float threshold : {1.375f, 1.5f}) {
            const std::vector<nrkLine> lines = houghLines(img, threshold);
            ASSERT_EQ(lines.size(), 1u) << nameOf(b) << " " << threshold;
            const bool alone = threshold == 1.5f;
            for (const float y : {lines[0].start.y, lines[0].end.y}) {
                if (alone)
                    EXPECT_EQ(y, 8.0f) << nameOf(b);
                else
                    EXPECT_GT(y, 8.1f) << nameOf(b);
            }
        }
    });
}

TEST(HoughLines, RunAcrossTilesIsOneLine)
{
    Image img(128, 64, 5);
    for (uint32_t x = 0; x < 128; ++x) img.set(x, 40);
    forEachBinding([&](Binding) {
        const std::vector<nrkLine> lines = houghLines(img, 1.0f);
        ASSERT_EQ(lines.size(), 1u);
        const float x0 = std::fmin(lines[0].start.x, lines[0].end.x), x1 = std::fmax(lines[0].start.x, lines[0].end.x);
        EXPECT_NEAR(x0, 0, 2);
        EXPECT_NEAR(x1, 128, 2);
        EXPECT_NEAR(lines[0].start.y, 40, 2);
        EXPECT_NEAR(lines[0].end.y, 40, 2);
        EXPECT_TRUE(houghLines(img, 1.0f, 0).empty());
    });
}

// A segment's ends lie where its fitted line leaves the block of its first
// and last tiles, not at its end pixels: a run from x = 10 to 50 on row 20
// of a 64 x 64 image fills tiles 0 and 1 of the top row and comes back from
// x = 0 to x = 64 (the image's edge, one past its last column).
TEST(HoughLines, EndsLieOnTheBordersOfTheOuterTiles)
{
    Image img(64, 64);
    for (uint32_t x = 10; x <= 50; ++x) img.set(x, 20);
    forEachBinding([&](Binding) {
        const std::vector<nrkLine> lines = houghLines(img, 1.0f);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(std::fmin(lines[0].start.x, lines[0].end.x), 0.0f);
        EXPECT_EQ(std::fmax(lines[0].start.x, lines[0].end.x), 64.0f);
        EXPECT_NEAR(lines[0].start.y, 20, 0.5);
        EXPECT_NEAR(lines[0].end.y, 20, 0.5);
    });
}

TEST(HoughLines, RefusalsAndOversizedImages)
{
    Image img(70, 40);
    for (uint32_t x = 0; x < 70; ++x) img.set(x, 20);
    for (uint32_t y = 0; y < 40; ++y) img.set(33, y);
    int requests = 0;
    {
        ScratchFault probe;
        EXPECT_EQ(houghLines(img, 1.0f).size(), 2u);
        requests = probe.requests();
        EXPECT_EQ(probe.outstanding(), 0);
    }
    ASSERT_GE(requests, 7);
    for (int i = 0; i < requests; ++i) {
        LogCapture log;
        ScratchFault fault(i);
        std::vector<nrkLine> lines(8);
        uint32_t n = 99;
        nrkHoughLineu8(img.px.data(), img.w, img.h, img.stride, 1.0f, 8, &n, lines.data());
        EXPECT_EQ(fault.outstanding(), 0) << i;
        if (i < 5) {
            EXPECT_EQ(n, 0u) << i;
        }
        EXPECT_LE(n, 2u);
        EXPECT_FALSE(log.messages(nrk::kTagLib).empty()) << i;
    }
    // Wider than the merge's 16-bit sizes: no lines rather than wrapped ones,
    // and a record that tells the call from one on an image without lines.
    // 32767 is still searched: the line across it is found without a record.
    struct Side {
        uint32_t w, h;
        bool searched;
    };
    for (const Side& c : {Side{40000, 2, false}, Side{2, 32768, false}, Side{32767, 2, true}}) {
        Image big(c.w, c.h);
        for (uint32_t x = 0; x < c.w; ++x) big.set(x, c.h - 1);
        LogCapture log;
        EXPECT_EQ(houghLines(big, 1.0f).empty(), !c.searched) << c.w << "x" << c.h;
        EXPECT_EQ(log.messages(nrk::kTagLib).size(), c.searched ? 0u : 1u) << c.w << "x" << c.h;
    }
}

#if NORLAK_HAVE_OPENCV
// Every segment OpenCV finds lies, end points within 2 pixels, on one of
// our lines (ours extend to the borders of their tiles). The lines do not
// cross: a tile keeps three peaks, so a crossing can break a weaker line's
// chain there.
TEST(HoughLines, AgreesWithOpenCvQualitatively)
{
    cv::Mat m(160, 192, CV_8UC1, cv::Scalar(0));
    cv::line(m, {8, 20}, {180, 20}, cv::Scalar(255));
    cv::line(m, {170, 40}, {170, 150}, cv::Scalar(255));
    cv::line(m, {10, 150}, {120, 60}, cv::Scalar(255));
    Image img(192, 160);
    std::memcpy(img.px.data(), m.data, img.px.size());
    const std::vector<nrkLine> ours = houghLines(img, 0.0f);
    std::vector<cv::Vec4i> theirs;
    cv::HoughLinesP(m, theirs, 1, CV_PI / 180, 40, 30, 3);
    ASSERT_FALSE(theirs.empty());
    auto dist = [](const nrkLine& l, float x, float y) {
        const float dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
        return std::fabs(dy * (x - l.start.x) - dx * (y - l.start.y)) / std::sqrt(dx * dx + dy * dy);
    };
    for (const cv::Vec4i& s : theirs) {
        bool found = false;
        for (const nrkLine& l : ours)
            found = found || (dist(l, s[0], s[1]) <= 2 && dist(l, s[2], s[3]) <= 2);
        EXPECT_TRUE(found) << s[0] << "," << s[1] << " - " << s[2] << "," << s[3];
    }
}
#endif

} // namespace
