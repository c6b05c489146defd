// Fixed, range, inverse, adaptive and Otsu thresholds: every fixed rule
// against its definition under both kinds on awkward geometries (in place
// too), the adaptive comparison kernel over every (pixel, mean) pair for the
// values at the edges of its range, the stated adaptive examples, the early
// exits, the nested smoothing call and the refusals of the adaptive
// members, Otsu on hand fixtures, and OpenCV's threshold, inRange,
// adaptiveThreshold and Otsu as peers.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/selectedMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;


// A fixed rule: the call and the definition of its output byte.
struct FixedCase {
    std::string name;
    std::function<void(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)> call;
    std::function<uint8_t(uint8_t)> expected;
};

std::vector<FixedCase> fixedCases()
{
    std::vector<FixedCase> cases;
    // The comparisons are those of the whole 32-bit threshold: no byte
    // reaches a threshold above 255.
    for (uint32_t t : {0u, 1u, 77u, 255u, 256u, 1000u, 0x7FFFFFFFu}) {
        cases.push_back({"binary " + std::to_string(t),
                         [t](auto... a) { MEMBER(FilterThresholdu8_v2)(a..., t); },
                         [t](uint8_t s) { return uint32_t{s} >= t ? 255 : 0; }});
        cases.push_back({"inverse " + std::to_string(t),
                         [t](auto... a) { NRK_HELPER_CALL(filterThresholdInvu8_)(a..., t); },
                         [t](uint8_t s) { return uint32_t{s} < t ? 255 : 0; }});
        cases.push_back({"above " + std::to_string(t),
                         [t](auto... a) { EXPECT_EQ(MEMBER(FilterThresholdu8_v3)(a..., t, 9, 201), NORLAK_SUCCESS); },
                         [t](uint8_t s) { return s > t ? 9 : 201; }});
    }
    for (auto [lo, hi] : {std::pair<uint8_t, uint8_t>{10, 10}, {20, 10}, {0, 255}, {50, 200}, {128, 129}}) {
        const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
        cases.push_back({"range " + range,
                         [lo, hi](auto... a) { EXPECT_EQ(MEMBER(FilterThresholdRangeu8)(a..., lo, hi), NORLAK_SUCCESS); },
                         [lo, hi](uint8_t s) { return s >= lo && s <= hi ? 255 : 0; }});
        cases.push_back({"range v2 " + range,
                         [lo, hi](auto... a) {
                             EXPECT_EQ(MEMBER(FilterThresholdRangeu8_v2)(a..., lo, hi, 3, 250), NORLAK_SUCCESS);
                         },
                         [lo, hi](uint8_t s) { return s >= lo && s <= hi ? 3 : 250; }});
    }
    return cases;
}

// The rule applied to a source plane, row by row.
Bytes definitionOf(const Plane& src, const FixedCase& c)
{
    Bytes out = payloadOf(src);
    for (uint8_t& b : out) b = c.expected(b);
    return out;
}

} // namespace

TEST(ThresholdFixed, EveryRuleFollowsItsDefinitionUnderBothKinds)
{
    for (const FixedCase& c : fixedCases())
        for (const Geometry& g : awkwardGeometries()) {
            const Plane src(g.width, g.height, g.layout, g.width + 31 * g.height, Plane::kSource);
            const Bytes expected = definitionOf(src, c);
            expectSameUnderBothBindings(c.name + " " + g.name(), {{g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            c.call(src.data(), g.width, g.height, src.stride(), out[0].data(),
                                                   out[0].stride());
                                            ASSERT_EQ(payloadOf(out[0]), expected) << c.name << " " << g.name();
                                        });
        }
}

// In place (equal strides) every byte is read before it is written.
TEST(ThresholdFixed, InPlaceGivesTheSameBytes)
{
    for (const FixedCase& c : fixedCases())
        for (const Geometry& g : {Geometry{100, 5, kPadded}, Geometry{33, 3, kPacked}, Geometry{7, 2, kMisaligned}})
            forEachBinding([&](Binding b) {
                Plane img(g.width, g.height, g.layout, 11 * g.width);
                const Bytes expected = definitionOf(img, c);
                c.call(img.data(), g.width, g.height, img.stride(), img.data(), img.stride());
                EXPECT_EQ(payloadOf(img), expected) << c.name << " " << g.name() << " " << nameOf(b);
                EXPECT_EQ(img.guardReport(), "");
            });
}

// The public binary thresholds at the top of the byte range, by hand: a
// pixel of 255 passes a threshold of 255 and fails every larger one (it
// used to pass them all, the threshold taken as 255).
TEST(ThresholdFixed, AThresholdAboveEveryByteLetsNoPixelThrough)
{
    const uint8_t src[2][4] = {{0, 128, 254, 255}, {255, 1, 255, 200}};
    struct Case {
        uint32_t t;
        uint8_t binary[2][4];
    };
    const Case cases[] = {{255, {{0, 0, 0, 255}, {255, 0, 255, 0}}},
                          {256, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
                          {1000, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
                          {0x7FFFFFFF, {{0, 0, 0, 0}, {0, 0, 0, 0}}}};
    forEachBinding([&](Binding b) {
        for (const Case& c : cases) {
            uint8_t v1[2][4], v2[2][6], inv[2][4], v3[2][4], inPlace[2][4];
            std::memset(v2, 0xA5, sizeof v2);
            std::memcpy(inPlace, src, sizeof inPlace);
            nrkFilterThresholdu8(&src[0][0], 4, 2, &v1[0][0], c.t);
            nrkFilterThresholdu8(&inPlace[0][0], 4, 2, &inPlace[0][0], c.t);
            nrkFilterThresholdu8_v2(&src[0][0], 4, 2, 4, &v2[0][0], 6, c.t);
            NRK_HELPER_CALL(filterThresholdInvu8_)(&src[0][0], 4, 2, 4, &inv[0][0], 4, c.t);
            ASSERT_EQ(nrkFilterThresholdu8_v3(&src[0][0], 4, 2, 4, &v3[0][0], 4, c.t, 9, 3), NORLAK_SUCCESS);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    const uint8_t want = c.binary[y][x];
                    EXPECT_EQ(v1[y][x], want) << c.t << " (" << x << ", " << y << ") " << nameOf(b);
                    EXPECT_EQ(inPlace[y][x], want) << c.t << " (" << x << ", " << y << ") " << nameOf(b);
                    EXPECT_EQ(v2[y][x], want) << c.t << " (" << x << ", " << y << ") " << nameOf(b);
                    EXPECT_EQ(inv[y][x], 255 - want) << c.t << " (" << x << ", " << y << ") " << nameOf(b);
                    // _v3 is strict: nothing exceeds 255 either.
                    EXPECT_EQ(v3[y][x], 3) << c.t << " (" << x << ", " << y << ") " << nameOf(b);
                }
            EXPECT_EQ(v2[0][4], 0xA5);
            EXPECT_EQ(v2[1][5], 0xA5);
        }
    });
}

#if NORLAK_HAVE_OPENCV
TEST(ThresholdFixed, AgreesWithOpenCVThresholdAndInRange)
{
    const Plane src(333, 7, kPacked, 4, Plane::kSource);
    const cv::Mat in(7, 333, CV_8UC1, const_cast<uint8_t*>(src.data()));
    forEachBinding([&](Binding) {
        for (uint32_t t : {1u, 100u, 255u}) {
            cv::Mat peer, out(7, 333, CV_8UC1);
            cv::threshold(in, peer, t - 1, 255, cv::THRESH_BINARY);
            nrkFilterThresholdu8_v2(src.data(), 333, 7, 333, out.data, 333, t);
            EXPECT_EQ(cv::countNonZero(peer != out), 0) << t;
        }
        cv::Mat peer, out(7, 333, CV_8UC1);
        cv::inRange(in, cv::Scalar(40), cv::Scalar(190), peer);
        EXPECT_EQ(nrkFilterThresholdRangeu8(src.data(), 333, 7, 333, out.data, 333, 40, 190), NORLAK_SUCCESS);
        EXPECT_EQ(cv::countNonZero(peer != out), 0);
    });
}
#endif

// ---- Adaptive thresholds ---------------------------------------------------------------

namespace {

// The adaptive rule: BINARY gives maxValue where src > mean - value.
uint8_t adaptiveRule(uint8_t src, uint8_t mean, nrkThreshType type, int32_t value, uint8_t maxValue)
{
    const bool above = int32_t{src} > int32_t{mean} - value;
    return (above == (type == NRK_THRESH_BINARY)) ? maxValue : 0;
}

// Runs the comparison kernel of the current binding on src with the means.
Bytes kernel(const Bytes& src, Bytes mean, uint32_t w, nrkThreshType type, int32_t value, uint8_t maxValue)
{
    const uint32_t h = static_cast<uint32_t>(src.size() / w);
    NRK_HELPER_CALL(adaptiveThreshold_)(src.data(), w, h, w, maxValue, type, value, mean.data(), w);
    return mean;
}

} // namespace

// Every (pixel, mean) pair, for the values where the kernel's limits and
// its strict/non-strict switch matter.
TEST(ThresholdAdaptive, KernelGivesTheRuleForEveryPixelAndMean)
{
    Bytes src(65536), mean(65536);
    for (size_t i = 0; i < 65536; ++i) {
        src[i] = static_cast<uint8_t>(i);
        mean[i] = static_cast<uint8_t>(i >> 8);
    }
    forEachBinding([&](Binding) {
        for (nrkThreshType type : {NRK_THRESH_BINARY, NRK_THRESH_BINARY_INV})
            for (int32_t value : {-255, -254, -200, -1, 0, 1, 5, 254, 255}) {
                if (type == NRK_THRESH_BINARY_INV && value == -255) continue; // an early exit of the members
                const Bytes out = kernel(src, mean, 256, type, value, 201);
                for (size_t i = 0; i < 65536; ++i)
                    ASSERT_EQ(out[i], adaptiveRule(src[i], mean[i], type, value, 201))
                        << "type " << type << " value " << value << " src " << int{src[i]} << " mean "
                        << int{mean[i]};
            }
    });
}

TEST(ThresholdAdaptive, StatedExamples)
{
    struct Case {
        nrkThreshType type;
        int32_t value;
        uint8_t src, mean, expected;
    };
    const Case cases[] = {
        {NRK_THRESH_BINARY, 5, 100, 104, 9},     {NRK_THRESH_BINARY, 5, 100, 105, 0},
        {NRK_THRESH_BINARY_INV, 5, 100, 104, 0}, {NRK_THRESH_BINARY_INV, 5, 100, 105, 9},
        {NRK_THRESH_BINARY, 0, 100, 100, 0},     {NRK_THRESH_BINARY, -1, 100, 100, 0},
        {NRK_THRESH_BINARY, -1, 101, 100, 0},    {NRK_THRESH_BINARY, -1, 102, 100, 9},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            // 40 copies: the vector body and the scalar tail both see it.
            const Bytes out = kernel(Bytes(40, c.src), Bytes(40, c.mean), 40, c.type, c.value, 9);
            EXPECT_EQ(out, Bytes(40, c.expected)) << c.type << " " << c.value << " " << int{c.src};
        }
    });
}

// 3x3 box mean with outside pixels 0: interior 255 (not above), edges 170
// and corners 113.
TEST(ThresholdAdaptive, MeanOfAnImageOf255sMarksEdgesAndCorners)
{
    const Plane src = planeOf(std::vector<Bytes>(6, Bytes(9, 255)));
    forEachBinding([&](Binding) {
        Plane dst(9, 6, kPadded, 2);
        nrkAdaptiveThresholdMean3x3u8(src.data(), 9, 6, src.stride(), 77, NRK_THRESH_BINARY, 0, dst.data(),
                                      dst.stride());
        for (uint32_t y = 0; y < 6; ++y)
            for (uint32_t x = 0; x < 9; ++x) {
                const bool edge = x == 0 || y == 0 || x == 8 || y == 5;
                EXPECT_EQ(dst.row(y)[x], edge ? 77 : 0) << x << ", " << y;
            }
        EXPECT_EQ(dst.guardReport(), "");
    });
}

namespace {

using Adaptive1 = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t, nrkThreshType, int32_t, uint8_t*,
                           uint32_t);
using Adaptive2 = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t, nrkThreshType, int32_t,
                                uint8_t*, uint32_t);

struct AdaptiveForm {
    const char* name;
    Adaptive1 first;  // or null
    Adaptive2 second; // or null
};

const AdaptiveForm kForms[] = {
    {"Gaussian3x3", nrkAdaptiveThresholdGaussian3x3u8, nullptr},
    {"Gaussian5x5", nrkAdaptiveThresholdGaussian5x5u8, nullptr},
    {"Gaussian11x11", nrkAdaptiveThresholdGaussian11x11u8, nullptr},
    {"Mean3x3", nrkAdaptiveThresholdMean3x3u8, nullptr},
    {"Mean5x5", nrkAdaptiveThresholdMean5x5u8, nullptr},
    {"Mean11x11", nrkAdaptiveThresholdMean11x11u8, nullptr},
    {"Gaussian3x3 v2", nullptr, nrkAdaptiveThresholdGaussian3x3u8_v2},
    {"Gaussian5x5 v2", nullptr, nrkAdaptiveThresholdGaussian5x5u8_v2},
    {"Mean3x3 v2", nullptr, nrkAdaptiveThresholdMean3x3u8_v2},
    {"Mean5x5 v2", nullptr, nrkAdaptiveThresholdMean5x5u8_v2},
};

// Calls a form; returns its status (NORLAK_SUCCESS for the first versions).
nrkStatus call(const AdaptiveForm& f, const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t maxValue,
               nrkThreshType type, int32_t value, uint8_t* dst, uint32_t ds)
{
    if (f.first) {
        f.first(src, w, h, ss, maxValue, type, value, dst, ds);
        return NORLAK_SUCCESS;
    }
    return f.second(src, w, h, ss, maxValue, type, value, dst, ds);
}

} // namespace

// The whole pipeline under both kinds on awkward sizes: same bytes, and
// each pixel follows the rule against the mean its smoothing entry gives.
TEST(ThresholdAdaptive, EveryFormComparesWithItsSmoothingEntry)
{
    using Smooth = std::function<void(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)>;
    const Smooth smooth[] = {
        [](auto... a) { nrkFilterGaussian3x3u8_v2(a..., 1); },
        [](auto... a) { nrkFilterGaussian5x5u8_v2(a..., 1); },
        [](auto... a) { nrkFilterGaussian11x11u8_v2(a..., 1); },
        [](auto... a) { nrkBoxFilter3x3u8(a...); },
        [](auto... a) { nrkBoxFilter5x5u8(a...); },
        [](auto... a) { nrkBoxFilter11x11u8(a...); },
        [](auto... a) { nrkFilterGaussian3x3u8_v4_eh(a..., NORLAK_BORDER_REPLICATE, 0); },
        [](auto... a) { nrkFilterGaussian5x5u8_v3_eh(a..., NORLAK_BORDER_REPLICATE, 0); },
        [](auto... a) { nrkBoxFilter3x3u8_v3(a..., true, NORLAK_BORDER_REPLICATE, 0); },
        [](auto... a) { nrkBoxFilter5x5u8_v2(a..., true, NORLAK_BORDER_REPLICATE, 0); },
    };
    for (size_t i = 0; i < std::size(kForms); ++i)
        for (const Geometry& g : {Geometry{11, 11, kPadded}, Geometry{33, 17, kMisaligned}, Geometry{100, 12, kPacked}})
            for (auto [type, value] : {std::pair{NRK_THRESH_BINARY, 3}, std::pair{NRK_THRESH_BINARY_INV, -2}}) {
                const Plane src(g.width, g.height, g.layout, 5 * i + g.width, Plane::kSource);
                expectSameUnderBothBindings(
                    std::string(kForms[i].name) + " " + g.name(), {{g.width, g.height, g.layout}},
                    [&](std::vector<Plane>& out) {
                        Plane mean(g.width, g.height, g.layout, 1);
                        smooth[i](src.data(), g.width, g.height, src.stride(), mean.data(), mean.stride());
                        EXPECT_EQ(call(kForms[i], src.data(), g.width, g.height, src.stride(), 250, type, value,
                                       out[0].data(), out[0].stride()),
                                  NORLAK_SUCCESS);
                        for (uint32_t y = 0; y < g.height; ++y)
                            for (uint32_t x = 0; x < g.width; ++x)
                                ASSERT_EQ(out[0].row(y)[x],
                                          adaptiveRule(src.row(y)[x], mean.row(y)[x], type, value, 250))
                                    << kForms[i].name << " at " << x << ", " << y;
                    });
            }
}

// Values for which the rule is constant fill dst without smoothing (the
// second versions report success: the fill is the answer); an unknown type
// is refused with nothing written: the second versions return
// NORLAK_EBADPARAM, the first log it (they used to fill 0 without a record).
TEST(ThresholdAdaptive, EarlyExitsFillWithoutSmoothing)
{
    struct Case {
        nrkThreshType type;
        int32_t value;
        int fill; // -1: refused by the second versions
    };
    const Case cases[] = {{NRK_THRESH_BINARY, 300, 66},      {NRK_THRESH_BINARY, 256, 66},
                          {NRK_THRESH_BINARY, -256, 0},      {NRK_THRESH_BINARY_INV, 256, 0},
                          {NRK_THRESH_BINARY_INV, -255, 66}, {static_cast<nrkThreshType>(2), 0, -1}};
    const Plane src(16, 12, kPadded, 3, Plane::kSource);
    // Every smoothing member the forms could reach records instead.
    const std::shared_ptr<void> fakes[] = {
        fakeOf(nrkFuncTable.nrkFilterGaussian3x3u8_v2_),   fakeOf(nrkFuncTable.nrkFilterGaussian5x5u8_v2_),
        fakeOf(nrkFuncTable.nrkFilterGaussian11x11u8_v2_), fakeOf(nrkFuncTable.nrkBoxFilter3x3u8_),
        fakeOf(nrkFuncTable.nrkBoxFilter5x5u8_),           fakeOf(nrkFuncTable.nrkBoxFilter11x11u8_),
        fakeOf(nrkFuncTable.nrkBoxFilter3x3u8_v3_),        fakeOf(nrkFuncTable.nrkBoxFilter5x5u8_v2_),
        fakeOf(nrkInternalFuncTable.nrkFilterGaussian3x3u8_v4_eh_),
        fakeOf(nrkInternalFuncTable.nrkFilterGaussian5x5u8_v3_eh_)};
    for (const AdaptiveForm& f : kForms)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + " type " + std::to_string(c.type) + " value " +
                         std::to_string(c.value));
            Plane dst(16, 12, kPadded, 9);
            const Bytes before = payloadOf(dst);
            LogCapture log;
            const nrkStatus status = call(f, src.data(), 16, 12, src.stride(), 66, c.type, c.value, dst.data(),
                                          dst.stride());
            if (c.fill < 0) {
                EXPECT_EQ(status, f.second ? NORLAK_EBADPARAM : NORLAK_SUCCESS);
                EXPECT_EQ(payloadOf(dst), before);
                EXPECT_EQ(log.records().size(), f.second ? 0u : 1u);
            } else {
                EXPECT_EQ(status, NORLAK_SUCCESS);
                EXPECT_EQ(payloadOf(dst), Bytes(16 * 12, static_cast<uint8_t>(c.fill < 0 ? 0 : c.fill)));
            }
            EXPECT_TRUE(recordedCalls().empty());
        }
}

// The local mean comes through the public entry: its kind, its arguments.
TEST(ThresholdAdaptive, SmoothingRunsThroughThePublicEntry)
{
    const Plane src(24, 9, kPadded, 3, Plane::kSource);
    Plane dst(24, 9, kMisaligned, 1);
    forEachBinding([&](Binding b) {
        FakeMember box(nrkFuncTable.nrkBoxFilter5x5u8_v2_);
        EXPECT_EQ(nrkAdaptiveThresholdMean5x5u8_v2(src.data(), 24, 9, src.stride(), 1, NRK_THRESH_BINARY, 4,
                                                   dst.data(), dst.stride()),
                  NORLAK_SUCCESS);
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, b == Binding::C ? 0 : 1);
        const auto expected = argsOf(src.data(), 24u, 9u, src.stride(), dst.data(), dst.stride(), true,
                                     NORLAK_BORDER_REPLICATE, uint8_t{0});
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recordedCalls()[0].args[i].bits, expected[i].bits);
    });
}

// src and dst overlapping, and the 3x3 Gaussian mean at widths its entry
// refuses: nothing written; the first versions log why.
TEST(ThresholdAdaptive, OverlapAndNarrowGaussianMeanAreRefused)
{
    LogCapture log;
    for (const AdaptiveForm& f : kForms) {
        Plane img(16, 12, kPadded, 5);
        const Bytes before = payloadOf(img);
        log.clear();
        // dst one row below src: the rows overlap.
        const nrkStatus status = call(f, img.data(), 16, 11, img.stride(), 255, NRK_THRESH_BINARY, 1,
                                      img.row(1), img.stride());
        EXPECT_EQ(payloadOf(img), before) << f.name;
        if (f.second)
            EXPECT_EQ(status, NORLAK_EBADPARAM) << f.name;
        else
            EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << f.name;
    }
    for (uint32_t w : {2u, 6u}) {
        const Plane src(w, 8, kPadded, 1, Plane::kSource);
        Plane dst(w, 8, kPadded, 2);
        const Bytes before = payloadOf(dst);
        log.clear();
        nrkAdaptiveThresholdGaussian3x3u8(src.data(), w, 8, src.stride(), 255, NRK_THRESH_BINARY, 1, dst.data(),
                                          dst.stride());
        EXPECT_EQ(payloadOf(dst), before) << w;
        ASSERT_EQ(log.messages("norlak_lib_log").size(), 1u);
        EXPECT_NE(log.messages("norlak_lib_log")[0].find("width"), std::string::npos);
    }
}

#if NORLAK_HAVE_OPENCV
// OpenCV's mean threshold replicates the border and rounds the mean like the
// normalised box filters.
TEST(ThresholdAdaptive, MeanFormsAgreeWithOpenCV)
{
    const Plane src(97, 31, kPacked, 12, Plane::kSource);
    const cv::Mat in(31, 97, CV_8UC1, const_cast<uint8_t*>(src.data()));
    forEachBinding([&](Binding) {
        for (auto [type, cvType] : {std::pair{NRK_THRESH_BINARY, cv::THRESH_BINARY},
                                    std::pair{NRK_THRESH_BINARY_INV, cv::THRESH_BINARY_INV}})
            for (int value : {-7, 0, 4}) {
                cv::Mat peer3, peer5, out3(31, 97, CV_8UC1), out5(31, 97, CV_8UC1);
                cv::adaptiveThreshold(in, peer3, 200, cv::ADAPTIVE_THRESH_MEAN_C, cvType, 3, value);
                cv::adaptiveThreshold(in, peer5, 200, cv::ADAPTIVE_THRESH_MEAN_C, cvType, 5, value);
                EXPECT_EQ(nrkAdaptiveThresholdMean3x3u8_v2(src.data(), 97, 31, 97, 200, type, value, out3.data, 97),
                          NORLAK_SUCCESS);
                EXPECT_EQ(nrkAdaptiveThresholdMean5x5u8_v2(src.data(), 97, 31, 97, 200, type, value, out5.data, 97),
                          NORLAK_SUCCESS);
                EXPECT_EQ(cv::countNonZero(peer3 != out3), 0) << type << " " << value;
                EXPECT_EQ(cv::countNonZero(peer5 != out5), 0) << type << " " << value;
            }
    });
}
#endif

// ---- Otsu ------------------------------------------------------------------------------

TEST(ThresholdOtsu, SplitsHandFixtures)
{
    // Two levels: the split falls between them.
    const std::vector<Bytes> two = {{10, 10, 200, 10}, {200, 200, 10, 10}, {10, 200, 10, 10}};
    const Plane src = planeOf(two);
    Plane dst(4, 3, kMisaligned, 1);
    nrkFilterThresholdOtsuu8(src.data(), 4, 3, src.stride(), dst.data(), dst.stride(), NRK_THRESH_BINARY);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(dst.row(y)[x], two[y][x] == 200 ? 255 : 0);
    // Three clusters 0, 100, 101: the largest between-class variance puts
    // 100 and 101 together.
    const Plane three = planeOf({{0, 0, 100, 101, 0, 100}});
    Plane out(6, 1, kPadded, 1);
    nrkFilterThresholdOtsuu8(three.data(), 6, 1, three.stride(), out.data(), out.stride(), NRK_THRESH_BINARY_INV);
    EXPECT_EQ(payloadOf(out), (Bytes{255, 255, 0, 0, 255, 0}));
    // One level: t = 0, so every non-zero pixel is above.
    Plane flat = planeOf({{7, 7, 7}}, kPadded, Plane::kDestination);
    nrkFilterThresholdOtsuu8(flat.data(), 3, 1, flat.stride(), flat.data(), flat.stride(), NRK_THRESH_BINARY);
    EXPECT_EQ(payloadOf(flat), (Bytes{255, 255, 255}));
    EXPECT_EQ(dst.guardReport() + out.guardReport() + flat.guardReport(), "");
}

#if NORLAK_HAVE_OPENCV
TEST(ThresholdOtsu, AgreesWithOpenCV)
{
    // Two noisy populations over a ramp of background.
    cv::Mat in(48, 80, CV_8UC1);
    std::mt19937 random(31);
    std::normal_distribution<double> dark(70, 18), light(165, 25);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x) {
            const double v = (x * 7 + y * 3) % 5 < 2 ? light(random) : dark(random);
            in.at<uint8_t>(y, x) = cv::saturate_cast<uint8_t>(v);
        }
    for (auto [type, cvType] : {std::pair{NRK_THRESH_BINARY, cv::THRESH_BINARY},
                                std::pair{NRK_THRESH_BINARY_INV, cv::THRESH_BINARY_INV}}) {
        cv::Mat peer, out(48, 80, CV_8UC1);
        cv::threshold(in, peer, 0, 255, cvType | cv::THRESH_OTSU);
        nrkFilterThresholdOtsuu8(in.data, 80, 48, 80, out.data, 80, type);
        EXPECT_EQ(cv::countNonZero(peer != out), 0) << type;
    }
}
#endif
