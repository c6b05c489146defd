// Transposes, flips and rotations: every operation against its mapping
// (destination pixel for source pixel (y, x)) on sizes around the tile
// widths, not in place and in place, under both bindings with guard bytes;
// the stated 2x3 rotations; the interleaved rotation on odd byte strides;
// the refusals (in-place strides, unknown flip direction, in-place
// rotations); the 180-degree turn through the public flip; OpenCV as a peer.
#include "common/norlakRemoteApi.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

enum class Map { kTranspose, kFlipH, kFlipV, kFlipBoth, kRotate90, kRotate270 };

// The mapping table: where source pixel (y, x) of a W x H image lands, and
// the destination's size (rows, columns).
std::pair<uint32_t, uint32_t> target(Map m, uint32_t w, uint32_t h, uint32_t y, uint32_t x)
{
    switch (m) {
    case Map::kTranspose: return {x, y};
    case Map::kFlipH: return {y, w - 1 - x};
    case Map::kFlipV: return {h - 1 - y, x};
    case Map::kFlipBoth: return {h - 1 - y, w - 1 - x};
    case Map::kRotate90: return {x, h - 1 - y};
    case Map::kRotate270: return {w - 1 - x, y};
    }
    return {0, 0};
}

bool turns(Map m) { return m == Map::kTranspose || m == Map::kRotate90 || m == Map::kRotate270; }

// Expected destination rows (payload only) for pixels of e bytes.
std::vector<Bytes> expected(Map m, const Plane& src, uint32_t w, uint32_t h, size_t e)
{
    const uint32_t rows = turns(m) ? w : h, cols = turns(m) ? h : w;
    std::vector<Bytes> out(rows, Bytes(cols * e));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const auto [r, c] = target(m, w, h, y, x);
            std::memcpy(&out[r][c * e], src.row(y) + x * e, e);
        }
    return out;
}

// One operation through its public entry: src, W, H, srcStride, dst, dstStride.
using Call = std::function<void(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)>;

struct LayoutCase {
    std::string name;
    size_t bytes; // per pixel
    Map map;
    bool inPlaceToo; // flips and 180-degree turns work in place
    Call call;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

template <class T>
T* as(uint8_t* p)
{
    return reinterpret_cast<T*>(p);
}
template <class T>
const T* as(const uint8_t* p)
{
    return reinterpret_cast<const T*>(p);
}

Call flip8(nrkFlipDir dir)
{
    return [dir](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        nrkFlipu8(s, w, h, ss, d, ds, dir);
    };
}
Call flip16(nrkFlipDir dir)
{
    return [dir](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        nrkFlipu16(as<uint16_t>(s), w, h, ss, as<uint16_t>(d), ds, dir);
    };
}
Call flip24(nrkFlipDir dir)
{
    return [dir](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        EXPECT_EQ(nrkFlipRGB888u8(s, w, h, ss, d, ds, dir), NORLAK_SUCCESS);
    };
}
Call rotate8(nrkRotateDegree degree)
{
    return [degree](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        EXPECT_EQ(nrkRotateImageu8(s, w, h, ss, d, ds, degree), NORLAK_SUCCESS);
    };
}
Call rotate16(nrkRotateDegree degree)
{
    return [degree](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
        EXPECT_EQ(nrkRotateImageInterleavedu8(s, w, h, ss, d, ds, degree), NORLAK_SUCCESS);
    };
}

const LayoutCase kCases[] = {
    {"Transposeu8", 1, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         nrkTransposeu8(s, w, h, ss, d, ds);
     }},
    {"Transposeu16", 2, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         nrkTransposeu16(as<uint16_t>(s), w, h, ss, as<uint16_t>(d), ds);
     }},
    {"Transposef32", 4, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         nrkTransposef32(as<float32_t>(s), w, h, ss, as<float32_t>(d), ds);
     }},
    {"Transposeu8_v2", 1, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         EXPECT_EQ(nrkTransposeu8_v2(s, w, h, ss, d, ds), NORLAK_SUCCESS);
     }},
    {"Transposeu16_v2", 2, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         EXPECT_EQ(nrkTransposeu16_v2(as<uint16_t>(s), w, h, ss, as<uint16_t>(d), ds), NORLAK_SUCCESS);
     }},
    {"Transposef32_v2", 4, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         EXPECT_EQ(nrkTransposef32_v2(as<float32_t>(s), w, h, ss, as<float32_t>(d), ds), NORLAK_SUCCESS);
     }},
    {"TransposeRGB888u8", 3, Map::kTranspose, false,
     [](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
         EXPECT_EQ(nrkTransposeRGB888u8(s, w, h, ss, d, ds), NORLAK_SUCCESS);
     }},
    {"Flipu8Horiz", 1, Map::kFlipH, true, flip8(NORLAK_FLIP_HORIZ)},
    {"Flipu8Vert", 1, Map::kFlipV, true, flip8(NORLAK_FLIP_VERT)},
    {"Flipu8Both", 1, Map::kFlipBoth, true, flip8(NORLAK_FLIP_BOTH)},
    {"Flipu16Horiz", 2, Map::kFlipH, true, flip16(NORLAK_FLIP_HORIZ)},
    {"Flipu16Vert", 2, Map::kFlipV, true, flip16(NORLAK_FLIP_VERT)},
    {"Flipu16Both", 2, Map::kFlipBoth, true, flip16(NORLAK_FLIP_BOTH)},
    {"FlipRGB888Horiz", 3, Map::kFlipH, true, flip24(NORLAK_FLIP_HORIZ)},
    {"FlipRGB888Vert", 3, Map::kFlipV, true, flip24(NORLAK_FLIP_VERT)},
    {"FlipRGB888Both", 3, Map::kFlipBoth, true, flip24(NORLAK_FLIP_BOTH)},
    {"Rotateu8By90", 1, Map::kRotate90, false, rotate8(NORLAK_ROTATE_90)},
    {"Rotateu8By180", 1, Map::kFlipBoth, true, rotate8(NORLAK_ROTATE_180)},
    {"Rotateu8By270", 1, Map::kRotate270, false, rotate8(NORLAK_ROTATE_270)},
    {"RotateInterleavedBy90", 2, Map::kRotate90, false, rotate16(NORLAK_ROTATE_90)},
    {"RotateInterleavedBy180", 2, Map::kFlipBoth, true, rotate16(NORLAK_ROTATE_180)},
    {"RotateInterleavedBy270", 2, Map::kRotate270, false, rotate16(NORLAK_ROTATE_270)},
};

// Around every tile width (2, 4, 8, 16 pixels) and their sums.
const uint32_t kSizes[] = {1, 2, 7, 8, 9, 15, 16, 17, 25, 33};

// Rows stay 4-byte aligned (the 16-bit and float entries take typed
// pointers); the two sides have different paddings.
constexpr Layout kSrcLayout{12, 4, "pad12"};
constexpr Layout kDstLayout{20, 8, "pad20"};

std::vector<LayoutCase> inPlaceCases()
{
    std::vector<LayoutCase> list;
    for (const LayoutCase& c : kCases)
        if (c.inPlaceToo) list.push_back(c);
    return list;
}

std::string caseName(const testing::TestParamInfo<LayoutCase>& i) { return i.param.name; }

} // namespace

class LayoutMapping : public testing::TestWithParam<LayoutCase> {};
class LayoutInPlace : public testing::TestWithParam<LayoutCase> {};

namespace {

// For every W x H of kSizes under both bindings: the destination rows hold
// what the mapping says and no byte outside them changes. In place, the
// operation runs on one buffer with one stride.
template <size_t NW, size_t NH>
void expectMapping(const LayoutCase& c, bool inPlace, const uint32_t (&widths)[NW], const uint32_t (&heights)[NH])
{
    forEachBinding([&](Binding) {
        for (uint32_t w : widths)
            for (uint32_t h : heights) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
                Plane src(w * c.bytes, h, kSrcLayout, w * 131 + h, inPlace ? Plane::kDestination : Plane::kSource);
                const std::vector<Bytes> want = expected(c.map, src, w, h, c.bytes);
                Plane separate(want[0].size(), want.size(), kDstLayout, 7);
                Plane& dst = inPlace ? src : separate;
                c.call(src.data(), w, h, src.stride(), dst.data(), dst.stride());
                for (size_t r = 0; r < want.size(); ++r) ASSERT_EQ(rowOf(dst, r), want[r]) << "row " << r;
                ASSERT_EQ(dst.guardReport(), "");
            }
    });
}

} // namespace

// W and H cover whole 16-, 8-, 4- and 2-pixel tiles, their remainders and
// both together.
TEST_P(LayoutMapping, EveryPixelLandsWhereTheMappingSays) { expectMapping(GetParam(), false, kSizes, kSizes); }

// Flips and half turns in place: pixels and rows trade places, the middle
// row and column of odd sizes included.
TEST_P(LayoutInPlace, GivesTheSameImage) { expectMapping(GetParam(), true, kSizes, kSizes); }

// Rows long enough for the 64-byte steps of the row kernels (reversal, row
// exchange, copy) and every shorter step after them, both out of place and
// in place.
TEST_P(LayoutInPlace, LongRowsGiveTheSameImage)
{
    const uint32_t widths[] = {63, 64, 65, 100, 129}, heights[] = {1, 2, 3};
    expectMapping(GetParam(), false, widths, heights);
    expectMapping(GetParam(), true, widths, heights);
}

INSTANTIATE_TEST_SUITE_P(All, LayoutMapping, testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(All, LayoutInPlace, testing::ValuesIn(inPlaceCases()), caseName);

TEST(LayoutFixture, QuarterTurnsOfTwoByThree)
{
    forEachBinding([](Binding) {
        const Bytes a{'a', 'b', 'c'}, b{'d', 'e', 'f'};
        const Plane src = planeOf({a, b});
        Plane d90(2, 3, kPadded, 1), d270(2, 3, kMisaligned, 2);
        EXPECT_EQ(nrkRotateImageu8(src.data(), 3, 2, src.stride(), d90.data(), d90.stride(), NORLAK_ROTATE_90),
                  NORLAK_SUCCESS);
        EXPECT_EQ(nrkRotateImageu8(src.data(), 3, 2, src.stride(), d270.data(), d270.stride(), NORLAK_ROTATE_270),
                  NORLAK_SUCCESS);
        EXPECT_EQ(payloadOf(d90), (Bytes{'d', 'a', 'e', 'b', 'f', 'c'}));
        EXPECT_EQ(payloadOf(d270), (Bytes{'c', 'f', 'b', 'e', 'a', 'd'}));
    });
}

// 16-bit and float images step rows by whole elements: a byte stride of 5
// is two 16-bit elements, so this 2x2 source is packed.
TEST(LayoutFixture, WideElementsStepRowsByWholeElements)
{
    forEachBinding([](Binding) {
        const uint16_t src[4] = {1, 2, 3, 4};
        uint16_t dst[4] = {};
        nrkTransposeu16(src, 2, 2, 5, dst, 5);
        EXPECT_EQ(std::vector<uint16_t>(dst, dst + 4), (std::vector<uint16_t>{1, 3, 2, 4}));
        const float32_t f[4] = {1.5f, -2.0f, 3.25f, 4.0f};
        float32_t g[4] = {};
        nrkTransposef32(f, 2, 2, 11, g, 9);
        EXPECT_EQ(std::vector<float32_t>(g, g + 4), (std::vector<float32_t>{1.5f, 3.25f, -2.0f, 4.0f}));
    });
}

// 2-byte pixels of an 8-bit image start y * stride + 2x bytes in, whatever
// the stride: every angle at byte strides 6 (packed) and 7, source and
// destination, the padding byte a guard. Source rows (1,101) (2,102)
// (3,103) and (10,110) (11,111) (12,112).
TEST(LayoutFixture, InterleavedRotationsHonourOddByteStrides)
{
    struct Case {
        nrkRotateDegree degree;
        std::vector<Bytes> rows;
    };
    const Case cases[] = {
        {NORLAK_ROTATE_90, {{10, 110, 1, 101}, {11, 111, 2, 102}, {12, 112, 3, 103}}},
        {NORLAK_ROTATE_180, {{12, 112, 11, 111, 10, 110}, {3, 103, 2, 102, 1, 101}}},
        {NORLAK_ROTATE_270, {{3, 103, 12, 112}, {2, 102, 11, 111}, {1, 101, 10, 110}}},
    };
    const std::vector<Bytes> source{{1, 101, 2, 102, 3, 103}, {10, 110, 11, 111, 12, 112}};
    auto stridedPlane = [](const std::vector<Bytes>& rows, uint32_t stride, Plane::Kind kind) {
        const Layout layout{static_cast<uint32_t>(stride - rows[0].size()), 0, "odd"};
        Plane p(rows[0].size(), rows.size(), layout, 1, kind);
        for (size_t r = 0; r < rows.size(); ++r) std::memcpy(p.row(r), rows[r].data(), rows[r].size());
        return p;
    };
    forEachBinding([&](Binding b) {
        for (const Case& c : cases)
            for (uint32_t ss : {6u, 7u})
                for (uint32_t ds : {6u, 7u}) {
                    SCOPED_TRACE(std::string(nameOf(b)) + " degree " + std::to_string(static_cast<int>(c.degree)) +
                                 " strides " + std::to_string(ss) + ", " + std::to_string(ds));
                    const Plane src = stridedPlane(source, ss, Plane::kSource);
                    Plane dst = stridedPlane(std::vector<Bytes>(c.rows.size(), Bytes(c.rows[0].size())), ds,
                                             Plane::kDestination);
                    ASSERT_EQ(src.stride(), ss);
                    EXPECT_EQ(nrkRotateImageInterleavedu8(src.data(), 3, 2, ss, dst.data(), ds, c.degree),
                              NORLAK_SUCCESS);
                    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(rowOf(dst, r), c.rows[r]) << "row " << r;
                    EXPECT_EQ(dst.guardReport(), "");
                }
        // In place, one odd stride.
        Plane image = stridedPlane(source, 7, Plane::kDestination);
        EXPECT_EQ(nrkRotateImageInterleavedu8(image.data(), 3, 2, 7, image.data(), 7, NORLAK_ROTATE_180),
                  NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(image, 0), cases[1].rows[0]);
        EXPECT_EQ(rowOf(image, 1), cases[1].rows[1]);
        EXPECT_EQ(image.guardReport(), "");
    });
}

// ---- Refusals ---------------------------------------------------------------

// One buffer with two strides cannot be flipped row for row: the message,
// nothing written, 3 from the RGB888 flip.
TEST(LayoutRefusal, InPlaceFlipWithTwoStridesWritesNothing)
{
    forEachBinding([](Binding) {
        Plane image(12, 4, kPadded, 3);
        const Bytes before = payloadOf(image);
        LogCapture log;
        nrkFlipu8(image.data(), 12, 4, image.stride(), image.data(), image.stride() + 1, NORLAK_FLIP_HORIZ);
        nrkFlipu16(as<uint16_t>(image.data()), 6, 4, image.stride(), as<uint16_t>(image.data()), 14,
                   NORLAK_FLIP_VERT);
        EXPECT_EQ(nrkFlipRGB888u8(image.data(), 4, 4, image.stride(), image.data(), 12, NORLAK_FLIP_BOTH),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(log.messages("norlak_lib_log"),
                  (std::vector<std::string>{"Error: nrkFlipu8 - Try to do in place but srcStride != dstStride\n",
                                            "Error: nrkFlipu16 - Try to do in place but srcStride != dstStride\n",
                                            "Error: nrkFlipRGB888u8 - Try to do in place but srcStride != dstStride\n"}));
        EXPECT_EQ(payloadOf(image), before);
        EXPECT_TRUE(image.guardsIntact());
    });
}

// The RGB888 flip's entry passes any direction: an unknown one writes
// nothing and is reported, not passed off as success.
TEST(LayoutRefusal, UnknownRgbFlipDirectionIsReported)
{
    forEachBinding([](Binding) {
        const Plane src(9, 2, kPacked, 4, Plane::kSource);
        Plane dst(9, 2, kPadded, 5);
        const Bytes before = payloadOf(dst);
        for (int dir : {0, 4, -1})
            EXPECT_EQ(nrkFlipRGB888u8(src.data(), 3, 2, 9, dst.data(), dst.stride(), static_cast<nrkFlipDir>(dir)),
                      NORLAK_EBADPARAM)
                << dir;
        EXPECT_EQ(payloadOf(dst), before);
        EXPECT_TRUE(dst.guardsIntact());
    });
}

// A quarter turn in place would overwrite source columns it has not read
// yet, and an in-place half turn needs one stride: both refused, image
// unchanged.
TEST(LayoutRefusal, InPlaceRotationsThatCannotWorkAreRefused)
{
    forEachBinding([](Binding) {
        Plane image(16, 16, kPacked, 6);
        const Bytes before = payloadOf(image);
        for (auto degree : {NORLAK_ROTATE_90, NORLAK_ROTATE_270}) {
            EXPECT_EQ(nrkRotateImageu8(image.data(), 16, 16, 16, image.data(), 16, degree), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkRotateImageInterleavedu8(image.data(), 8, 16, 16, image.data(), 32, degree),
                      NORLAK_EBADPARAM);
        }
        EXPECT_EQ(nrkRotateImageu8(image.data(), 8, 8, 16, image.data(), 12, NORLAK_ROTATE_180), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkRotateImageInterleavedu8(image.data(), 4, 8, 16, image.data(), 8, NORLAK_ROTATE_180),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(payloadOf(image), before);
    });
}

// Two images in one buffer that overlap other than in place (here dst one
// row below src) would be read after being written: every flip and rotation
// refuses them, buffer unchanged. The spans run from the first byte to the
// last, so a destination that starts right after the source's last byte is
// apart (and flipped as usual), one byte earlier it is not.
TEST(LayoutRefusal, OverlapOtherThanInPlaceIsRefused)
{
    const char* flipText = "inPlaceOrApart(src, byteSpan(srcHeight, srcStride, srcWidth), dst, "
                           "byteSpan(srcHeight, dstStride, srcWidth))";
    forEachBinding([&](Binding) {
        // A 6x4 image of 1-byte pixels, stride 8 (span 30 bytes).
        Bytes buffer(96);
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 7 + 1);
        const Bytes before = buffer;
        uint8_t* const src = buffer.data() + 24;
        struct Overlap {
            const char* what;
            ptrdiff_t at; // dst - src
            nrkRotateDegree degree;
        };
        for (const Overlap& o : {Overlap{"a row below", 8, NORLAK_ROTATE_180}, Overlap{"a row above", -8, NORLAK_ROTATE_180},
                                 Overlap{"last byte shared", 29, NORLAK_ROTATE_180},
                                 Overlap{"quarter turn, a byte on", 1, NORLAK_ROTATE_90},
                                 Overlap{"quarter turn ending on src", -17, NORLAK_ROTATE_270}}) {
            SCOPED_TRACE(o.what);
            uint8_t* const dst = src + o.at;
            LogCapture log;
            if (o.degree == NORLAK_ROTATE_180) {
                nrkFlipu8(src, 6, 4, 8, dst, 8, NORLAK_FLIP_VERT);
                nrkFlipu16(as<uint16_t>(src), 3, 4, 8, as<uint16_t>(dst), 8, NORLAK_FLIP_BOTH);
                EXPECT_EQ(nrkFlipRGB888u8(src, 2, 4, 8, dst, 8, NORLAK_FLIP_HORIZ), NORLAK_EBADPARAM);
                EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
                EXPECT_EQ(log.messages("norlak_lib_log")[0], assertion("nrkFlipu8", flipText));
            }
            // A quarter turn has 6 rows of 4 bytes (3 of 4 pixel pairs interleaved).
            const uint32_t dstStride = o.degree == NORLAK_ROTATE_180 ? 8 : 4;
            EXPECT_EQ(nrkRotateImageu8(src, 6, 4, 8, dst, dstStride, o.degree), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkRotateImageInterleavedu8(src, 3, 4, 8, dst, 8, o.degree), NORLAK_EBADPARAM);
            EXPECT_EQ(buffer, before);
        }
        // Apart by nothing: dst starts right after src's last byte.
        uint8_t* const next = src + 30;
        nrkFlipu8(src, 6, 4, 8, next, 8, NORLAK_FLIP_VERT);
        for (uint32_t y = 0; y < 4; ++y)
            EXPECT_EQ(Bytes(next + y * 8, next + y * 8 + 6), Bytes(before.begin() + 24 + (3 - y) * 8,
                                                                   before.begin() + 24 + (3 - y) * 8 + 6))
                << y;
    });
}

// The half turn is the public flip of both directions, with the rotation's
// own (byte) strides; the interleaved form hands its pairs to the 16-bit
// flip when both strides are even (that flip steps whole elements) and
// flips an odd-stride image itself.
TEST(LayoutRotation, HalfTurnCallsThePublicFlip)
{
    uint8_t src[64], dst[64];
    forEachBinding([&](Binding binding) {
        {
            FakeMember fake(nrkFuncTable.nrkFlipu8_);
            EXPECT_EQ(nrkRotateImageu8(src, 5, 3, 7, dst, 6, NORLAK_ROTATE_180), NORLAK_SUCCESS);
            ASSERT_EQ(recordedCalls().size(), 1u);
            EXPECT_EQ(recordedCalls()[0].slot, binding == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa);
            EXPECT_EQ(recordedCalls()[0].args.size(), 7u);
            EXPECT_EQ(recordedCalls()[0].args[3].bits, 7u);
            EXPECT_EQ(recordedCalls()[0].args[5].bits, 6u);
            EXPECT_EQ(recordedCalls()[0].args[6].bits, uint64_t{NORLAK_FLIP_BOTH});
        }
        {
            FakeMember fake(nrkFuncTable.nrkFlipu16_);
            EXPECT_EQ(nrkRotateImageInterleavedu8(src + 1, 3, 4, 10, dst + 1, 0, NORLAK_ROTATE_180), NORLAK_SUCCESS);
            ASSERT_EQ(recordedCalls().size(), 1u);
            EXPECT_EQ(recordedCalls()[0].args[0].bits, addr(src + 1));
            EXPECT_EQ(recordedCalls()[0].args[3].bits, 10u);
            EXPECT_EQ(recordedCalls()[0].args[5].bits, 6u);
        }
        {
            FakeMember fake(nrkFuncTable.nrkFlipu16_);
            EXPECT_EQ(nrkRotateImageInterleavedu8(src + 1, 3, 4, 9, dst + 1, 0, NORLAK_ROTATE_180), NORLAK_SUCCESS);
            EXPECT_TRUE(recordedCalls().empty());
        }
    });
}

// Row r of a source lies at r * stride however large: with a 3 GiB stride,
// row 2 is 6 GiB in, where a 32-bit offset would wrap to 2 GiB.
TEST(LayoutLargeImage, RowsBeyondFourGiBAreAddressed)
{
    const size_t stride = size_t{3} << 30;
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    uint8_t* base = block.data();
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 16; ++i) base[r * stride + i] = static_cast<uint8_t>(16 * r + i);
    forEachBinding([&](Binding) {
        Plane flipped(16, 3, kPacked, 1), turned(3, 16, kPacked, 2);
        nrkFlipu8(base, 16, 3, static_cast<uint32_t>(stride), flipped.data(), 16, NORLAK_FLIP_VERT);
        EXPECT_EQ(rowOf(flipped, 0), Bytes(base + 2 * stride, base + 2 * stride + 16));
        nrkTransposeu8(base, 16, 3, static_cast<uint32_t>(stride), turned.data(), 3);
        EXPECT_EQ(rowOf(turned, 15), (Bytes{15, 31, 47}));
    });
}

// ---- OpenCV as a peer --------------------------------------------------------

#if NORLAK_HAVE_OPENCV
namespace {

// A cv::Mat view of a plane (rows of w pixels of the given type).
cv::Mat view(Plane& p, uint32_t w, int type) { return cv::Mat(int(p.rows()), int(w), type, p.data(), p.stride()); }

} // namespace

TEST(LayoutOpenCV, TransposeFlipAndRotateMatchExactly)
{
    const uint32_t w = 37, h = 23;
    forEachBinding([&](Binding) {
        struct Peer {
            const char* name;
            int type;
            Map map;
            Call call;
        };
        const Peer peers[] = {
            {"transpose u8", CV_8UC1, Map::kTranspose, kCases[0].call},
            {"transpose u16", CV_16UC1, Map::kTranspose, kCases[1].call},
            {"transpose f32", CV_32FC1, Map::kTranspose, kCases[2].call},
            {"transpose 8UC3", CV_8UC3, Map::kTranspose, kCases[6].call},
            {"flip u8 horizontal", CV_8UC1, Map::kFlipH, flip8(NORLAK_FLIP_HORIZ)},
            {"flip u16 vertical", CV_16UC1, Map::kFlipV, flip16(NORLAK_FLIP_VERT)},
            {"flip 8UC3 both", CV_8UC3, Map::kFlipBoth, flip24(NORLAK_FLIP_BOTH)},
            {"rotate u8 90", CV_8UC1, Map::kRotate90, rotate8(NORLAK_ROTATE_90)},
            {"rotate u8 270", CV_8UC1, Map::kRotate270, rotate8(NORLAK_ROTATE_270)},
            {"rotate 8UC2 90", CV_8UC2, Map::kRotate90, rotate16(NORLAK_ROTATE_90)},
            {"rotate 8UC2 180", CV_8UC2, Map::kFlipBoth, rotate16(NORLAK_ROTATE_180)},
        };
        for (const Peer& p : peers) {
            SCOPED_TRACE(p.name);
            const size_t e = CV_ELEM_SIZE(p.type);
            Plane src(w * e, h, kSrcLayout, 9, Plane::kSource);
            const bool turned = turns(p.map);
            Plane ours((turned ? h : w) * e, turned ? w : h, kDstLayout, 10);
            p.call(src.data(), w, h, src.stride(), ours.data(), ours.stride());
            cv::Mat theirs;
            const cv::Mat in = view(src, w, p.type);
            switch (p.map) {
            case Map::kTranspose: cv::transpose(in, theirs); break;
            case Map::kFlipH: cv::flip(in, theirs, 1); break;
            case Map::kFlipV: cv::flip(in, theirs, 0); break;
            case Map::kFlipBoth: cv::rotate(in, theirs, cv::ROTATE_180); break;
            case Map::kRotate90: cv::rotate(in, theirs, cv::ROTATE_90_CLOCKWISE); break;
            case Map::kRotate270: cv::rotate(in, theirs, cv::ROTATE_90_COUNTERCLOCKWISE); break;
            }
            ASSERT_EQ(theirs.rows, int(ours.rows()));
            for (int r = 0; r < theirs.rows; ++r)
                ASSERT_EQ(rowOf(ours, r), Bytes(theirs.ptr(r), theirs.ptr(r) + ours.rowBytes())) << "row " << r;
        }
    });
}
#endif
