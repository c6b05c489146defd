// Hough circles: the ray vote kernel against a hand-counted ray and C
// against NEON; discs found at their centre and radius; the circle limit,
// minDist, the untouched data block, refused scratch; OpenCV's gradient
// Hough transform as a qualitative peer.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

TEST(HoughCircles, RayVotesByHand)
{
    forEachBinding([&](Binding) {
        // 10x10 cells with a one-cell frame, stride 12.
        std::vector<int32_t> acc(12 * 12, 0);
        NRK_HELPER_CALL(calc_accumData_)(5, 5, 1024, 0, 2, 9, 10, acc.data(), 10, 12);
        std::vector<int32_t> expect(12 * 12, 0);
        for (int x : {7, 8, 9, 3, 2, 1, 0}) expect[6 * 12 + x + 1] = 1; // +x stops at 10, -x at -1
        EXPECT_EQ(acc, expect);
    });
}

TEST(HoughCircles, RayVotesSameUnderBothKinds)
{
    std::mt19937 r(7);
    for (int t = 0; t < 200; ++t) {
        const int32_t w = 1 + static_cast<int32_t>(r() % 40), h = 1 + static_cast<int32_t>(r() % 40);
        const int32_t x = static_cast<int32_t>(r() % static_cast<uint32_t>(w));
        const int32_t y = static_cast<int32_t>(r() % static_cast<uint32_t>(h));
        const double a = (r() % 6283) / 1000.0;
        const int32_t sx = static_cast<int32_t>(std::lround(std::cos(a) * 1024));
        const int32_t sy = static_cast<int32_t>(std::lround(std::sin(a) * 1024));
        const uint32_t minR = r() % 10, maxR = minR + r() % 50;
        const size_t step = static_cast<size_t>(w) + 2 + r() % 3;
        const auto both = underBoth([&] {
            std::vector<int32_t> acc(step * (static_cast<size_t>(h) + 2), 0);
            NRK_HELPER_CALL(calc_accumData_)(x, y, sx, sy, minR, maxR, w, acc.data(), h, static_cast<int32_t>(step));
            return acc;
        });
        const std::vector<int32_t>& c = both.first;
        const std::vector<int32_t>& v = both.second;
        ASSERT_EQ(c, v) << t;
    }
}

struct Scene {
    uint32_t w, h;
    std::vector<uint8_t> px;
    Scene(uint32_t w_, uint32_t h_) : w(w_), h(h_), px(size_t{w_} * h_, 30) {}
    void disc(double cx, double cy, double r)
    {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) px[size_t{y} * w + x] = 200;
    }
};

std::vector<nrkCircle> circlesOf(const Scene& s, uint32_t maxCircle, uint32_t minDist, uint32_t acc)
{
    std::vector<nrkCircle> out(maxCircle + 1, nrkCircle{-9, -9, -9});
    uint32_t n = 77;
    uint8_t data[16];
    std::memset(data, 0xA5, sizeof data);
    nrkHoughCircleu8(s.px.data(), s.w, s.h, 0, out.data(), &n, maxCircle, minDist, 100, acc, 8, 40, data);
    EXPECT_EQ(out[maxCircle].x, -9);
    for (uint8_t b : data) EXPECT_EQ(b, 0xA5);
    out.resize(n <= maxCircle ? n : 0);
    return out;
}

TEST(HoughCircles, DiscsAreFoundAtTheirCentres)
{
    Scene s(128, 96);
    s.disc(40, 40, 20);
    s.disc(95, 55, 14);
    forEachBinding([&](Binding) {
        const std::vector<nrkCircle> c = circlesOf(s, 8, 20, 10);
        ASSERT_GE(c.size(), 2u);
        auto near = [&](int x, int y, int r) {
            for (const nrkCircle& k : c)
                if (std::abs(k.x - x) <= 2 && std::abs(k.y - y) <= 2 && std::abs(k.radius - r) <= 2) return true;
            return false;
        };
        EXPECT_TRUE(near(40, 40, 20));
        EXPECT_TRUE(near(95, 55, 14));
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE((c[i].x - c[j].x) * (c[i].x - c[j].x) + (c[i].y - c[j].y) * (c[i].y - c[j].y), 400);
        EXPECT_EQ(circlesOf(s, 1, 20, 10).size(), 1u);
        EXPECT_TRUE(circlesOf(s, 0, 20, 10).empty());
        EXPECT_TRUE(circlesOf(Scene(64, 64), 4, 20, 10).empty());
    });
}

TEST(HoughCircles, RefusedScratchEndsInOrder)
{
    Scene s(64, 48);
    s.disc(30, 24, 12);
    int requests = 0;
    {
        ScratchFault probe;
        circlesOf(s, 4, 10, 15);
        requests = probe.requests();
    }
    ASSERT_GE(requests, 1);
    for (int i = 0; i < requests; ++i) {
        ScratchFault fault(i);
        EXPECT_TRUE(circlesOf(s, 4, 10, 15).empty()) << i;
        EXPECT_EQ(fault.outstanding(), 0) << i;
    }
}

// Every work plane is a request of its own, the largest 8 bytes a pixel
// (one block of 22 bytes a pixel was refused from 195.2 M pixels on, 16384
// x 11916, however much memory was free). From 2^29 pixels a plane of 8
// bytes a pixel is past what the service counts: refused and recorded
// before any request reaches it or any pixel is read (the source is
// reserved address space).
TEST(HoughCircles, EachWorkPlaneIsARequestOfItsOwn)
{
    Scene s(64, 48);
    s.disc(30, 24, 12);
    const uint64_t P = 64 * 48;
    forEachBinding([&](Binding) {
        ScratchFault probe;
        ASSERT_FALSE(circlesOf(s, 4, 10, 15).empty());
        const std::vector<uint32_t>& sizes = probe.sizes();
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 8 * P);
    });
    const uint32_t w = 1u << 14, h = 1u << 15;
    const SparseBlock src(size_t{w} * h);
    ASSERT_TRUE(src.data());
    forEachBinding([&](Binding) {
        LogCapture log;
        std::vector<nrkCircle> circles(4, nrkCircle{-9, -9, -9});
        uint32_t n = 99, data = 0;
        {
            ScratchFault probe;
            nrkHoughCircleu8(src.data(), w, h, w, circles.data(), &n, 4, 1, 100, 5, 1, 0, &data);
            EXPECT_EQ(probe.requests(), 0);
        }
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(circles[0].x, -9);
        EXPECT_EQ(log.messages(nrk::kTagLib),
                  std::vector<std::string>{"No scratch memory @nrkHoughCircleu8: output not written or incomplete\n"});
    });
}

// Wider than 2^19 (Q10 positions past 2^31): no circle, with a record that
// tells the call from one on an image without circles.
TEST(HoughCircles, OversizedImageLeavesARecord)
{
    const uint32_t w = (1u << 19) + 1, h = 3;
    std::vector<uint8_t> img(size_t{w} * h, 0);
    std::vector<nrkCircle> circles(4);
    uint32_t n = 99, data = 0;
    LogCapture log;
    nrkHoughCircleu8(img.data(), w, h, w, circles.data(), &n, 4, 1, 100, 5, 1, 0, &data);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(log.messages(nrk::kTagLib).size(), 1u);
}

#if NORLAK_HAVE_OPENCV
TEST(HoughCircles, AgreesWithOpenCvQualitatively)
{
    Scene s(160, 120);
    s.disc(50, 45, 22);
    s.disc(115, 70, 30);
    const std::vector<nrkCircle> ours = circlesOf(s, 8, 20, 10);
    const cv::Mat m(120, 160, CV_8UC1, s.px.data());
    std::vector<cv::Vec3f> theirs;
    cv::HoughCircles(m, theirs, cv::HOUGH_GRADIENT, 1, 20, 100, 10, 8, 40);
    ASSERT_FALSE(theirs.empty());
    // OpenCV's strongest circles are among ours.
    for (size_t i = 0; i < theirs.size() && i < 2; ++i) {
        bool found = false;
        for (const nrkCircle& k : ours)
            found = found || (std::fabs(k.x - theirs[i][0]) <= 2 && std::fabs(k.y - theirs[i][1]) <= 2 &&
                              std::fabs(k.radius - theirs[i][2]) <= 2);
        EXPECT_TRUE(found) << theirs[i][0] << "," << theirs[i][1] << " r " << theirs[i][2];
    }
}
#endif

} // namespace
