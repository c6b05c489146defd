// Entries whose implementation calls another entry or implementation
// inside: every scratch request of a call refused in turn, under the C and
// the NEON binding. The call reports the refusal as its comment states (a
// status, or for a function without a status one record under
// "norlak_lib_log") exactly when its outputs differ from those of the call
// that was refused nothing; its outputs are then as the comment states, and
// no block is left held. A request asked for speed alone changes nothing
// and is reported by nothing. The Harris response image runs the float box
// filter inside, whose refusal it did not see: on a 64 x 48 checkerboard
// it returned NORLAK_SUCCESS with 280 corners where the whole call finds
// 560.
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <norlak/norlak.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

using namespace nrktest;

namespace {

// What one call gave: its status (NORLAK_SUCCESS for a function without
// one), every output byte, whether the outputs are what the comment states
// of a refused call, and the number of things it found (corners, circles).
struct Outcome {
    int32_t status;
    std::vector<uint8_t> bytes;
    bool asStated;
    uint32_t found = 0;
};

enum class Reports { Status, Record };

struct Case {
    const char* name;
    Reports reports;
    std::function<Outcome()> call;
    int64_t wholeFinds = -1; // when known: what the call refused nothing finds
};

template <class T>
void append(std::vector<uint8_t>& out, const std::vector<T>& v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(v.data());
    out.insert(out.end(), p, p + v.size() * sizeof(T));
}
template <class T>
void append(std::vector<uint8_t>& out, const T& v)
    requires std::is_trivially_copyable_v<T>
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}
template <class... T>
std::vector<uint8_t> bytesOf(const T&... v)
{
    std::vector<uint8_t> out;
    (append(out, v), ...);
    return out;
}

template <class T>
bool all(const std::vector<T>& v, T value)
{
    return std::all_of(v.begin(), v.end(), [&](const T& e) { return std::memcmp(&e, &value, sizeof(T)) == 0; });
}

using Gray = std::vector<uint8_t>;

Gray checkerboard(uint32_t w, uint32_t h, uint32_t cell, uint8_t a, uint8_t b)
{
    Gray g(size_t{w} * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) g[size_t{y} * w + x] = ((x / cell + y / cell) % 2) ? a : b;
    return g;
}

Gray disc(uint32_t w, uint32_t h, double cx, double cy, double r)
{
    Gray g(size_t{w} * h, 30);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) g[size_t{y} * w + x] = 200;
    return g;
}

Gray noise(uint32_t w, uint32_t h, uint32_t seed) { return payloadOf(Plane(w, h, kPacked, seed)); }

// ---- The calls --------------------------------------------------------------------

struct HarrisArgs {
    uint32_t kernel, block;
    float threshold;
    uint32_t nms, normalize;
};

// Refused: NORLAK_ENORES, no corner.
Outcome harrisScore(const Gray& src, uint32_t w, uint32_t h, HarrisArgs a)
{
    std::vector<float> resp(size_t{w} * h, -7.0f);
    std::vector<uint32_t> xy(2 * size_t{w} * h, 0xA5A5A5A5u);
    uint32_t n = 77;
    const nrkStatus s = nrkCornerHarrisScoreu8(src.data(), w, h, 0, resp.data(), 0, xy.data(), w * h, &n, a.threshold,
                                               0.04f, a.kernel, a.block, a.nms, 3.0f, a.normalize);
    return {s, bytesOf(resp, xy, n), n == 0, n};
}

// Refused: NORLAK_ENORES, dst not written (gx and gy may be, in part, when
// the request was the derivative filter's).
Outcome canny(const Gray& src, uint32_t w, uint32_t h, uint8_t kernel)
{
    std::vector<uint8_t> dst(size_t{w} * h, 0x5A);
    std::vector<int16_t> gx(size_t{w} * h, 0x5A5A), gy(size_t{w} * h, 0x5A5A);
    const nrkStatus s = nrkFilterCannyu8(src.data(), w, h, 0, kernel, 40, 120, NORLAK_NORM_L1, dst.data(), w,
                                         gx.data(), gy.data(), 2 * w);
    return {s, bytesOf(dst, gx, gy), all<uint8_t>(dst, 0x5A)};
}

// Refused: NORLAK_ENORES (dx may be written, in part or whole).
Outcome sobel(decltype(&nrkFilterSobel3x3u8s16) filter, const Gray& src, uint32_t w, uint32_t h)
{
    std::vector<int16_t> dx(size_t{w} * h, 0x5A5A), dy(size_t{w} * h, 0x5A5A);
    const nrkStatus s = filter(src.data(), w, h, 0, dx.data(), dy.data(), 2 * w, NORLAK_BORDER_REPLICATE, 0);
    return {s, bytesOf(dx, dy), true};
}

// Exact pairs under a homography. Refused: NORLAK_ENORES, nine zeros.
Outcome robustFit()
{
    const double H[9] = {1.1, 0.05, 3.0, -0.04, 0.95, -2.0, 0.0005, -0.0003, 1.0};
    std::vector<float> from, to;
    std::vector<uint16_t> indices;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const double u = 10.0 * x + 3, v = 9.0 * y + 1;
            const double w = H[6] * u + H[7] * v + H[8];
            from.push_back(static_cast<float>(u));
            from.push_back(static_cast<float>(v));
            to.push_back(static_cast<float>((H[0] * u + H[1] * v + H[2]) / w));
            to.push_back(static_cast<float>((H[3] * u + H[4] * v + H[5]) / w));
            indices.push_back(static_cast<uint16_t>(indices.size()));
        }
    const nrkCorrespondences c{from.data(), to.data(), 2, 2, static_cast<uint32_t>(indices.size()), indices.data(),
                               static_cast<uint32_t>(indices.size())};
    std::vector<float> h(9, NAN);
    const nrkStatus s = nrkGeomHomographyRobustFitf32(&c, h.data(), 2.0f);
    return {s, bytesOf(h), all(h, 0.0f)};
}

// A function without a status. Refused: no circle, with a record.
Outcome houghCircles(const Gray& src, uint32_t w, uint32_t h)
{
    std::vector<nrkCircle> circles(8, nrkCircle{-9, -9, -9});
    uint32_t n = 77;
    uint8_t data[16] = {};
    nrkHoughCircleu8(src.data(), w, h, 0, circles.data(), &n, 8, 10, 100, 10, 4, 20, data);
    return {NORLAK_SUCCESS, bytesOf(circles, n), n == 0, n};
}

// ORB levels through the general resize. Refused: NORLAK_ENORES.
Outcome orbPyramid(const Gray& src, uint32_t w, uint32_t h, bool fourth)
{
    std::vector<std::vector<uint8_t>> planes(3, std::vector<uint8_t>(size_t{w} * h, 0x5A));
    nrkPyramidLevel_v2 levels[3] = {};
    for (int i = 1; i < 3; ++i) levels[i] = {planes[i].data(), 0, 0, w};
    const nrkStatus s =
        fourth ? nrkPyramidCreateu8_v4(src.data(), w, h, w, 3, NORLAK_PYRAMID_SCALE_ORB, levels, NORLAK_BORDER_REPLICATE, 0)
               : nrkPyramidCreateu8_v3(src.data(), w, h, w, 3, NORLAK_PYRAMID_SCALE_ORB, levels);
    std::vector<uint8_t> bytes = bytesOf(planes[1], planes[2]);
    for (const nrkPyramidLevel_v2& l : levels) append(bytes, std::vector<uint32_t>{l.width, l.height, l.stride});
    return {s, bytes, true};
}

// Refused: NORLAK_ENORES, nothing written.
Outcome remap(const Gray& src, uint32_t w, uint32_t h, nrkInterpolationType interpolation)
{
    std::vector<float> mapX(size_t{w} * h), mapY(size_t{w} * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            mapX[size_t{y} * w + x] = 0.7f * x + 2.25f;
            mapY[size_t{y} * w + x] = 0.8f * y + 0.5f * std::sin(0.3f * x);
        }
    std::vector<uint8_t> dst(size_t{w} * h, 0x5A);
    const nrkStatus s =
        nrkRemapu8(src.data(), w, h, 0, dst.data(), w, h, 0, mapX.data(), mapY.data(), 4 * w, interpolation);
    return {s, bytesOf(dst), all<uint8_t>(dst, 0x5A)};
}

// Refused: NORLAK_ENORES, the destination unwritten or partly written.
Outcome scale(const Gray& src, uint32_t w, uint32_t h, uint32_t dw, uint32_t dh, nrkInterpolationType interpolation)
{
    std::vector<uint8_t> dst(size_t{dw} * dh, 0x5A);
    const nrkStatus s = nrkScaleu8(src.data(), w, h, 0, dst.data(), dw, dh, 0, interpolation);
    return {s, bytesOf(dst), true};
}

const float kAffine[6] = {0.85f, 0.2f, 2.5f, -0.15f, 0.9f, 3.25f};

// The first version has no status: a refusal that leaves dst unwritten or
// incomplete leaves the record. The NEON member's position tables only
// speed it up: refused, the portable member gives the same bytes.
Outcome clippedAffine(int version, const Gray& src, uint32_t w, uint32_t h, nrkInterpolationType interpolation)
{
    std::vector<uint8_t> dst(size_t{w} * h, 0x5A);
    std::vector<uint32_t> border(2 * size_t{h}, 0xA5A5A5A5u);
    nrkStatus s = NORLAK_SUCCESS;
    if (version == 1)
        nrkTransformAffineClippedu8(src.data(), w, h, 0, kAffine, dst.data(), w, h, 0, border.data());
    else
        s = nrkTransformAffineClippedu8_v2(src.data(), w, h, 0, kAffine, dst.data(), w, h, 0, border.data(),
                                           interpolation);
    return {s, bytesOf(dst, border), true};
}

// A window of more pixels than the NEON sums take exactly goes to the
// portable member. Refused: NORLAK_ENORES, nothing written.
Outcome localBox(const Gray& src, uint32_t w, uint32_t h, uint32_t patch)
{
    std::vector<int8_t> dst(size_t{w} * h, 0x5A);
    const nrkStatus s = nrkNormalizeLocalBoxu8(src.data(), w, h, 0, patch, patch, 1, dst.data(), w);
    return {s, bytesOf(dst), all<int8_t>(dst, 0x5A)};
}

std::string where(const Case& c, Binding b, int request)
{
    return std::string(c.name) + ", " + nameOf(b) + ", request " + std::to_string(request);
}

TEST(InnerCalls, EachRefusedRequestIsReportedExactlyWhenTheOutputDiffers)
{
    const Gray board = checkerboard(64, 48, 8, 200, 30);
    const Gray ring = disc(64, 48, 30, 22, 12);
    const Gray rough = noise(40, 30, 5);
    const Gray wide = noise(260, 260, 9);
    const Case cases[] = {
        {"Harris response, kernel 3, block 3", Reports::Status,
         [&] { return harrisScore(board, 64, 48, {3, 3, 1e-3f, 0, 0}); }, 560},
        {"Harris response, kernel 5, block 5, normalised, suppressed", Reports::Status,
         [&] { return harrisScore(rough, 40, 30, {5, 5, 100.0f, 1, 1}); }},
        {"Canny, kernel 3", Reports::Status, [&] { return canny(ring, 64, 48, 3); }},
        {"Canny, kernel 5", Reports::Status, [&] { return canny(ring, 64, 48, 5); }},
        {"Canny, kernel 7", Reports::Status, [&] { return canny(ring, 64, 48, 7); }},
        {"Sobel 3x3", Reports::Status, [&] { return sobel(nrkFilterSobel3x3u8s16, rough, 40, 30); }},
        {"Sobel 5x5", Reports::Status, [&] { return sobel(nrkFilterSobel5x5u8s16, rough, 40, 30); }},
        {"Sobel 7x7", Reports::Status, [&] { return sobel(nrkFilterSobel7x7u8s16, rough, 40, 30); }},
        {"homography robust fit", Reports::Status, [] { return robustFit(); }},
        {"Hough circles", Reports::Record, [&] { return houghCircles(ring, 64, 48); }},
        {"ORB pyramid", Reports::Status, [&] { return orbPyramid(rough, 40, 30, false); }},
        {"ORB pyramid, border", Reports::Status, [&] { return orbPyramid(rough, 40, 30, true); }},
        {"remap, bilinear", Reports::Status, [&] { return remap(rough, 40, 30, NORLAK_INTERPOLATION_TYPE_BILINEAR); }},
        {"scale, bilinear", Reports::Status,
         [&] { return scale(rough, 40, 30, 27, 19, NORLAK_INTERPOLATION_TYPE_BILINEAR); }},
        {"scale, area", Reports::Status, [&] { return scale(rough, 40, 30, 27, 19, NORLAK_INTERPOLATION_TYPE_AREA); }},
        {"clipped affine", Reports::Record,
         [&] { return clippedAffine(1, rough, 40, 30, NORLAK_INTERPOLATION_TYPE_BILINEAR); }},
        {"clipped affine, version 2, nearest", Reports::Status,
         [&] { return clippedAffine(2, rough, 40, 30, NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR); }},
        {"local box normalisation, 259 x 259 window", Reports::Status, [&] { return localBox(wide, 260, 260, 259); }},
    };
    std::vector<int> requestsOf(std::size(cases), 0);
    forEachBinding([&](Binding b) {
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            Outcome whole;
            int requests = 0;
            {
                ScratchFault probe;
                whole = c.call();
                requests = probe.requests();
            }
            requestsOf[k] += requests;
            ASSERT_EQ(whole.status, NORLAK_SUCCESS) << c.name << ", " << nameOf(b);
            if (c.wholeFinds >= 0) {
                EXPECT_EQ(whole.found, c.wholeFinds) << c.name << ", " << nameOf(b);
            }
            for (int i = 0; i < requests; ++i) {
                LogCapture log;
                ScratchFault fault(i);
                const Outcome got = c.call();
                const bool incomplete = got.bytes != whole.bytes;
                if (c.reports == Reports::Status) {
                    EXPECT_EQ(got.status, incomplete ? NORLAK_ENORES : NORLAK_SUCCESS) << where(c, b, i);
                } else {
                    EXPECT_EQ(log.messages(nrk::kTagLib).size(), incomplete ? 1u : 0u) << where(c, b, i);
                }
                if (incomplete) {
                    EXPECT_TRUE(got.asStated) << where(c, b, i);
                }
                EXPECT_EQ(fault.outstanding(), 0) << where(c, b, i);
            }
        }
    });
    // Every call asks for scratch memory under one binding at least.
    for (size_t k = 0; k < std::size(cases); ++k) EXPECT_GT(requestsOf[k], 0) << cases[k].name;
}

} // namespace
