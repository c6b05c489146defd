// Channel combination and extraction: the stated fixtures, every format and
// channel of nrkChannelExtractu8 against a byte-position model, the kernels'
// rules and log records, the mended destination stride (defaulted, checked,
// refused with a status), C against NEON on awkward geometries with guard
// bytes, rows beyond 4 GiB, and OpenCV's merge, extractChannel and
// YUV-to-gray.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakChannelRows.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the full expected text of one log record, with the path, the position after the at sign
// and the trailing newline. The tests compare whole strings, so a rule that moves to another line
// in the kernel source needs its number changed here too.
std::string ruleRecord(int line, const std::string& text)
{
    return "src/tamsa/norlakChannelV@" + std::to_string(line) + ": " + text + " Assertion failed\n";
}

// Compared character by character with what the kernels log, so the uneven spacing, such as the
// blank in "srcWidth )", is part of the expected text. The NV12 and NV21 kernels share this
// wording and differ in the line number alone.
const std::string kSemiPlanarText =
    "src2 && (src2Stride >= srcWidth ) && (src1Stride >= srcWidth ) && !(srcHeight & 0x1) && !(srcWidth & 0x1) && "
    "(((srcChannel >= NORLAK_CHANNEL_0) && (srcChannel <= NORLAK_CHANNEL_2)) || ((srcChannel >= NORLAK_CHANNEL_Y) && "
    "(srcChannel <= NORLAK_CHANNEL_V)))";

// ---- The byte-position model of every format ------------------------------------

struct Source {
    // Selects the layout that modelByte reads and the format that extract passes on, so it must
    // agree with the planes below.
    nrkImageFormat format;
    // Size of the image in pixels, not of a plane: an NV12 image of 8 x 4 has a chroma plane of 8
    // bytes by 2 rows.
    uint32_t width, height;
    // Kept in the order in which the entry takes them, since extract hands over plane i as source
    // i.
    std::vector<Plane> planes; // as many as the format has
};

// Indexes the table by the enumerator's value, so the names must stay in the order of the
// enumeration, starting at zero. There is no range check.
const char* formatName(nrkImageFormat f)
{
    static const char* const names[] = {"RGB", "RGBX", "NV12", "NV21", "UYVY", "YUYV", "IYUV", "YUV4"};
    return names[f];
}

// Channels 0 .. n-1 of the format.
int channelsOf(nrkImageFormat f) { return f == NORLAK_RGBX ? 4 : 3; }

// Source planes of the format for a width x height image.
Source sourceOf(nrkImageFormat f, uint32_t w, uint32_t h, Layout layout, uint32_t seed)
{
    Source s{f, w, h, {}};
    // The seed goes up with each plane, so the planes of one image are filled from different seeds
    // and a kernel that reads the wrong plane shows up as a mismatch.
    auto add = [&](size_t bytes, size_t rows) { s.planes.emplace_back(bytes, rows, layout, seed++, Plane::kSource); };
    switch (f) {
    case NORLAK_RGB: add(3 * w, h); break;
    case NORLAK_RGBX: add(4 * w, h); break;
    case NORLAK_NV12:
    // The chroma plane is as wide in bytes as the luma plane because it holds w / 2 pairs of two
    // bytes, at half the rows.
    case NORLAK_NV21: add(w, h), add(w, h / 2); break;
    case NORLAK_UYVY:
    case NORLAK_YUYV: add(2 * w, h); break;
    // The two chroma samples lie in planes of their own here, so each has half the width in bytes
    // as well as half the rows.
    case NORLAK_IYUV: add(w, h), add(w / 2, h / 2), add(w / 2, h / 2); break;
    default: add(w, h), add(w, h), add(w, h); break;
    }
    return s;
}

// True when a channel has half the image's width. It takes the channel number, not a named
// selector, and relies on the enumeration placing NV12, NV21, UYVY, YUYV and IYUV next to each
// other; a format inserted in that range would count as subsampled too.
bool subsampled(nrkImageFormat f, int c) { return c > 0 && f >= NORLAK_NV12 && f <= NORLAK_IYUV; }
uint32_t outWidth(const Source& s, int c) { return subsampled(s.format, c) ? s.width / 2 : s.width; }
uint32_t outRows(const Source& s, int c)
{
    // UYVY and YUYV are left out on purpose: their chroma is halved across the row but present in
    // every row. An 8 x 4 image gives a U output of 4 x 4 from UYVY and 4 x 2 from NV12.
    const bool halfHeight = c > 0 && (s.format == NORLAK_NV12 || s.format == NORLAK_NV21 || s.format == NORLAK_IYUV);
    return halfHeight ? s.height / 2 : s.height;
}

// Byte k of output row r, from the layout tables.
uint8_t modelByte(const Source& s, int c, size_t r, size_t k)
{
    // The switch below restates each layout as plain index arithmetic, one byte at a time, so that
    // the expected value does not depend on any kernel. Rows and bytes are counted in the output,
    // which for chroma may be smaller than the image.
    const auto& p = s.planes;
    switch (s.format) {
    case NORLAK_RGB: return p[0].row(r)[3 * k + c];
    case NORLAK_RGBX: return p[0].row(r)[4 * k + c];
    // U is the first byte of each pair and V the second: for k = 3, channel 1 reads byte 6 and
    // channel 2 reads byte 7.
    case NORLAK_NV12: return c == 0 ? p[0].row(r)[k] : p[1].row(r)[2 * k + (c - 1)];
    // The pair is swapped against NV12, hence 2 - c: for k = 3, channel 1 reads byte 7 and channel
    // 2 reads byte 6.
    case NORLAK_NV21: return c == 0 ? p[0].row(r)[k] : p[1].row(r)[2 * k + (2 - c)];
    // Four bytes carry two pixels as U Y V Y. Luma k is at the odd byte 2k + 1, while U and V come
    // once per group at offsets 0 and 2; for k = 1 that gives luma 3, U 4 and V 6.
    case NORLAK_UYVY: return c == 0 ? p[0].row(r)[2 * k + 1] : p[0].row(r)[4 * k + 2 * (c - 1)];
    // The same group in the order Y U Y V, so luma sits on even bytes and chroma at offsets 1 and
    // 3; for k = 1 that gives luma 2, U 5 and V 7.
    case NORLAK_YUYV: return c == 0 ? p[0].row(r)[2 * k] : p[0].row(r)[4 * k + 1 + 2 * (c - 1)];
    // IYUV and YUV4 keep each channel in its own plane, so the channel number is the plane index
    // and the bytes are copied one to one.
    default: return p[c].row(r)[k];
    }
}

// Calls the public entry with whatever planes the format has and returns its status unchecked, so
// that the caller can judge it. The destination stride is a separate argument because it need not
// be the stride of dst.
nrkStatus extract(const Source& s, nrkChannelType channel, Plane& dst, uint32_t dstStride)
{
    const auto& p = s.planes;
    // The entry always takes three planes; those the format lacks go in as a null pointer with a
    // zero stride.
    auto plane = [&](size_t i) { return i < p.size() ? p[i].data() : nullptr; };
    auto stride = [&](size_t i) { return i < p.size() ? p[i].stride() : 0u; };
    return nrkChannelExtractu8(plane(0), s.width, s.height, stride(0), plane(1), stride(1), plane(2), stride(2),
                               channel, s.format, dst.data(), dstStride);
}

constexpr nrkImageFormat kFormats[] = {NORLAK_RGB,  NORLAK_RGBX, NORLAK_NV12, NORLAK_NV21,
                                       NORLAK_UYVY, NORLAK_YUYV, NORLAK_IYUV, NORLAK_YUV4};

// The selector by name: Y, U, V for the YCbCr formats, R, G, B, A for RGB.
nrkChannelType named(nrkImageFormat f, int c)
{
    // Counts on R, G, B, A and Y, U, V being consecutive enumerators and on RGB and RGBX coming
    // before the other formats. Channel 3 of RGBX becomes A; channel 2 of NV12 becomes V.
    return static_cast<nrkChannelType>(f <= NORLAK_RGBX ? NORLAK_CHANNEL_R + c : NORLAK_CHANNEL_Y + c);
}

} // namespace

// ---- Extraction ------------------------------------------------------------------

// Every format, every channel by number and by name, on even awkward sizes:
// C and NEON identical with guards intact, equal to the model.
TEST(ChannelExtract, EveryFormatAndChannelCopiesItsBytes)
{
    for (const Geometry& g : awkwardGeometries()) {
        // Doubling keeps the awkward sizes but makes both dimensions even, which the formats with
        // halved chroma require. A width of 17 becomes 34.
        const uint32_t w = 2 * g.width, h = 2 * g.height;
        for (nrkImageFormat f : kFormats) {
            const Source s = sourceOf(f, w, h, g.layout, w + h);
            for (int c = 0; c < channelsOf(f); ++c)
                for (nrkChannelType channel : {static_cast<nrkChannelType>(c), named(f, c)}) {
                    const std::string context = std::string(formatName(f)) + " channel " +
                                                std::to_string(int(channel)) + " " + std::to_string(w) + "x" +
                                                std::to_string(h) + " " + g.layout.name;
                    // The output shape depends on the channel, so it is worked out per channel
                    // from the source rather than taken from the image size.
                    const PlaneShape shape{outWidth(s, c), outRows(s, c), g.layout};
                    expectSameUnderBothBindings(context, {shape}, [&](std::vector<Plane>& d) {
                        EXPECT_EQ(extract(s, channel, d[0], d[0].stride()), NORLAK_SUCCESS) << context;
                    });
                    // The bindings have just been compared with each other, so one more extraction
                    // checked against the model is enough to tie both of them to it.
                    Plane dst(shape.rowBytes, shape.rows, g.layout, 3);
                    ASSERT_EQ(extract(s, channel, dst, dst.stride()), NORLAK_SUCCESS) << context;
                    for (size_t r = 0; r < shape.rows; ++r)
                        for (size_t k = 0; k < shape.rowBytes; ++k)
                            ASSERT_EQ(dst.row(r)[k], modelByte(s, c, r, k)) << context << " row " << r << " byte " << k;
                }
        }
    }
}

TEST(ChannelExtract, StatedFixtures)
{
    forEachBinding([](Binding) {
        // NV12 / NV21, 4 x 2, chroma row {10, 20, 30, 40}: U is {10, 30} and {20, 40}.
        const Plane luma = planeOf({{1, 2, 3, 4}, {5, 6, 7, 8}}), chroma = planeOf({{10, 20, 30, 40}});
        // With 4 x 2 pixels the chroma plane has one row of two pairs, so U is two bytes. The same
        // four bytes serve both formats, which makes the order within the pair the sole
        // difference.
        for (const auto& [format, u] : {std::pair{NORLAK_NV12, Bytes{10, 30}}, std::pair{NORLAK_NV21, Bytes{20, 40}}}) {
            Plane out(2, 1, kPadded, 1);
            EXPECT_EQ(nrkChannelExtractu8(luma.data(), 4, 2, luma.stride(), chroma.data(), chroma.stride(), nullptr, 0,
                                          NORLAK_CHANNEL_U, format, out.data(), 0),
                      NORLAK_SUCCESS);
            EXPECT_EQ(rowOf(out, 0), u);
        }
        // UYVY and YUYV of one row {1 .. 8}, width 4.
        const Plane packed = planeOf({{1, 2, 3, 4, 5, 6, 7, 8}});
        // All cases read the same eight bytes. For RGBX they are two pixels of four bytes, so A is
        // bytes 3 and 7, with the values 4 and 8; for the other two formats they are four pixels.
        const struct {
            nrkImageFormat format;
            nrkChannelType channel;
            Bytes out;
        } cases[] = {{NORLAK_UYVY, NORLAK_CHANNEL_Y, {2, 4, 6, 8}}, {NORLAK_UYVY, NORLAK_CHANNEL_U, {1, 5}},
                     {NORLAK_UYVY, NORLAK_CHANNEL_V, {3, 7}},       {NORLAK_YUYV, NORLAK_CHANNEL_Y, {1, 3, 5, 7}},
                     {NORLAK_YUYV, NORLAK_CHANNEL_U, {2, 6}},       {NORLAK_YUYV, NORLAK_CHANNEL_V, {4, 8}},
                     {NORLAK_RGBX, NORLAK_CHANNEL_A, {4, 8}}};
        for (const auto& c : cases) {
            Plane out(c.out.size(), 1, kPadded, 2);
            // Source and destination strides are both zero and the call must still succeed. The
            // width is in pixels, hence 2 for RGBX and 4 for the two-byte formats over the same
            // row.
            EXPECT_EQ(nrkChannelExtractu8(packed.data(), c.format == NORLAK_RGBX ? 2 : 4, 1, 0, nullptr, 0, nullptr,
                                          0, c.channel, c.format, out.data(), 0),
                      NORLAK_SUCCESS);
            EXPECT_EQ(rowOf(out, 0), c.out) << formatName(c.format) << " " << int(c.channel);
            EXPECT_EQ(out.guardReport(), "");
        }
    });
}

// A zero destination stride is the packed output row (not every row on
// row 0), from the entry and from the kernels called directly.
TEST(ChannelExtract, ZeroDestinationStrideIsThePackedRow)
{
    const Plane luma = planeOf({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    const Plane chroma = planeOf({{20, 21, 22, 23}, {24, 25, 26, 27}});
    forEachBinding([&](Binding) {
        // A single row of four bytes receives both output rows of two. V is the second byte of
        // each pair, so packed output reads 21, 23 and then 25, 27; with a literal stride of zero
        // the second row would overwrite the first.
        Plane out(4, 1, kPacked, 3);
        NRK_HELPER_CALL(inrkChannelExtractFromNV12_)(luma.data(), 4, 4, luma.stride(), chroma.data(), chroma.stride(),
                                                     NORLAK_CHANNEL_V, out.data(), 0);
        EXPECT_EQ(rowOf(out, 0), (Bytes{21, 23, 25, 27}));
        const Plane yuyv = planeOf({{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}});
        // Eight bytes in one row again take two output rows, here four luma bytes each, so the
        // second row has to begin at byte 4.
        Plane y(8, 1, kPacked, 4);
        EXPECT_EQ(nrkChannelExtractu8(yuyv.data(), 4, 2, yuyv.stride(), nullptr, 0, nullptr, 0, NORLAK_CHANNEL_0,
                                      NORLAK_YUYV, y.data(), 0),
                  NORLAK_SUCCESS);
        EXPECT_EQ(rowOf(y, 0), (Bytes{1, 3, 5, 7, 9, 11, 13, 15}));
        EXPECT_TRUE(out.guardsIntact() && y.guardsIntact());
    });
}

// Each way a call can fail returns NORLAK_EBADPARAM and writes nothing.
TEST(ChannelExtract, RefusalsWriteNothing)
{
    const uint32_t w = 8, h = 4;
    struct Case {
        const char* what;
        nrkImageFormat format;
        uint32_t width, height;
        nrkChannelType channel;
        // Index of the source plane passed as null.
        int nullPlane; // -1: none
        int shortStride; // plane whose stride is one byte short; 3: the destination
    };
    // Each entry departs from a valid call in one respect, so a refusal can be put down to that
    // one rule. Some ask for a channel that does not live in the faulty plane, such as luma
    // without the chroma plane: the call must be refused all the same.
    const Case cases[] = {
        {"NV12 odd width", NORLAK_NV12, w - 1, h, NORLAK_CHANNEL_Y, -1, -1},
        {"NV12 odd height", NORLAK_NV12, w, h - 1, NORLAK_CHANNEL_U, -1, -1},
        {"NV12 no chroma plane", NORLAK_NV12, w, h, NORLAK_CHANNEL_Y, 1, -1},
        {"NV12 channel R", NORLAK_NV12, w, h, NORLAK_CHANNEL_R, -1, -1},
        {"NV21 short chroma stride", NORLAK_NV21, w, h, NORLAK_CHANNEL_V, -1, 1},
        {"NV21 short luma stride", NORLAK_NV21, w, h, NORLAK_CHANNEL_V, -1, 0},
        {"NV12 short destination", NORLAK_NV12, w, h, NORLAK_CHANNEL_U, -1, 3},
        {"UYVY odd width", NORLAK_UYVY, w - 1, h, NORLAK_CHANNEL_Y, -1, -1},
        {"UYVY channel A", NORLAK_UYVY, w, h, NORLAK_CHANNEL_A, -1, -1},
        {"YUYV short source", NORLAK_YUYV, w, h, NORLAK_CHANNEL_Y, -1, 0},
        {"YUYV short destination", NORLAK_YUYV, w, h, NORLAK_CHANNEL_V, -1, 3},
        {"RGB channel A", NORLAK_RGB, w, h, NORLAK_CHANNEL_A, -1, -1},
        {"RGB channel 3", NORLAK_RGB, w, h, NORLAK_CHANNEL_3, -1, -1},
        {"RGB short destination", NORLAK_RGB, w, h, NORLAK_CHANNEL_G, -1, 3},
        {"RGBX channel Y", NORLAK_RGBX, w, h, NORLAK_CHANNEL_Y, -1, -1},
        {"RGBX short source", NORLAK_RGBX, w, h, NORLAK_CHANNEL_A, -1, 0},
        {"IYUV odd width", NORLAK_IYUV, w - 1, h, NORLAK_CHANNEL_Y, -1, -1},
        {"IYUV no V plane", NORLAK_IYUV, w, h, NORLAK_CHANNEL_V, 2, -1},
        {"IYUV short U stride", NORLAK_IYUV, w, h, NORLAK_CHANNEL_U, -1, 1},
        {"YUV4 no U plane", NORLAK_YUV4, w, h, NORLAK_CHANNEL_1, 1, -1},
        {"YUV4 channel B", NORLAK_YUV4, w, h, NORLAK_CHANNEL_B, -1, -1},
        {"YUV4 short destination", NORLAK_YUV4, w, h, NORLAK_CHANNEL_2, -1, 3},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            // Built for the full 8 x 4 image even when the case passes 7 or 3, so the planes are
            // never smaller than the size given in the call.
            const Source s = sourceOf(c.format, w, h, kPadded, 7);
            const uint8_t* planes[3] = {};
            uint32_t strides[3] = {};
            for (size_t i = 0; i < s.planes.size(); ++i) {
                planes[i] = int(i) == c.nullPlane ? nullptr : s.planes[i].data();
                // The stride is set to the bytes of a row, not to the padded distance between
                // rows, so that subtracting one really falls short. For YUYV at width 8 the need
                // is 16 and the case passes 15.
                strides[i] = s.planes[i].rowBytes() - (int(i) == c.shortStride ? 1 : 0);
            }
            // Row 0 holds 4 * 8 = 32 bytes, as much as a whole packed 8 x 4 output, so comparing
            // that row alone catches a write to any output row.
            Plane dst(4 * w, h, kPacked, 8);
            const Bytes before = rowOf(dst, 0);
            // The smallest valid destination stride for the channel, used when the destination is
            // the short one. V of YUYV needs 4, so 3 is passed; G of RGB needs 8, so 7 is passed.
            // The selector is first turned into a channel number because subsampled expects one.
            const uint32_t full = subsampled(c.format, nrk::channel::yuvChannel(c.channel)) ? w / 2 : w;
            LogCapture log;
            EXPECT_EQ(nrkChannelExtractu8(planes[0], c.width, c.height, strides[0], planes[1], strides[1], planes[2],
                                          strides[2], c.channel, c.format, dst.data(),
                                          c.shortStride == 3 ? full - 1 : 0),
                      NORLAK_EBADPARAM)
                << c.what;
            EXPECT_EQ(rowOf(dst, 0), before) << c.what;
            // A kernel logs when one of its rules is broken, so an empty log means the entry
            // turned the call down before a kernel could complain.
            EXPECT_TRUE(log.records().empty()) << c.what;
        }
    });
}

// The kernels' own rules: a broken one logs its record (the same under
// both kinds) and writes nothing.
TEST(ChannelExtract, KernelsLogTheirRuleAndWriteNothing)
{
    const Plane luma(6, 2, kPadded, 1, Plane::kSource), chroma(6, 1, kPadded, 2, Plane::kSource);
    // Twelve bytes a row serve three layouts below: 6 pixels of two bytes, 4 of three and 3 of
    // four.
    const Plane packed(12, 2, kPadded, 3, Plane::kSource);
    forEachBinding([&](Binding) {
        Plane out(8, 2, kPacked, 4);
        const Bytes before = payloadOf(out);
        LogCapture log;
        // The calls from here on break one rule each, and their order is that of the expected
        // records further down. This one has an odd width.
        NRK_HELPER_CALL(inrkChannelExtractFromNV12_)(luma.data(), 5, 2, luma.stride(), chroma.data(), chroma.stride(),
                                                     NORLAK_CHANNEL_Y, out.data(), 8);
        NRK_HELPER_CALL(inrkChannelExtractFromNV12_)(luma.data(), 6, 2, luma.stride(), nullptr, 6, NORLAK_CHANNEL_Y,
                                                     out.data(), 8);
        NRK_HELPER_CALL(inrkChannelExtractFromNV21_)(luma.data(), 6, 2, luma.stride(), chroma.data(), chroma.stride(),
                                                     NORLAK_CHANNEL_R, out.data(), 8);
        // U of a 6-pixel row needs 3 bytes, so a destination stride of 2 breaks the second rule of
        // this kernel, after its source rule has passed.
        NRK_HELPER_CALL(inrkChannelExtractFromNV12_)(luma.data(), 6, 2, luma.stride(), chroma.data(), chroma.stride(),
                                                     NORLAK_CHANNEL_U, out.data(), 2);
        // Six pixels of two bytes need a stride of 12; 11 is one short.
        NRK_HELPER_CALL(inrkChannelExtractFromUYVY_)(packed.data(), 6, 2, 11, NORLAK_CHANNEL_Y, out.data(), 8);
        NRK_HELPER_CALL(inrkChannelExtractFromYUYV_)(packed.data(), 6, 2, packed.stride(), NORLAK_CHANNEL_Y,
                                                     out.data(), 5);
        // A zero destination stride is not defaulted by this kernel: it breaks the rule that the
        // stride be at least the width. In the NV12 kernel zero stands for the packed row.
        NRK_HELPER_CALL(inrkChannelExtractFromRGB_)(packed.data(), 4, 2, packed.stride(), NORLAK_CHANNEL_G, out.data(),
                                                    0);
        NRK_HELPER_CALL(inrkChannelExtractFromRGBA_)(packed.data(), 3, 2, packed.stride(), NORLAK_CHANNEL_Y,
                                                     out.data(), 3);
        const std::string packedText =
            "( srcStride >= srcWidth*2) && !(srcWidth & 0x1) && (((srcChannel >= NORLAK_CHANNEL_0) && (srcChannel <= "
            "NORLAK_CHANNEL_2)) || ((srcChannel >= NORLAK_CHANNEL_Y) && (srcChannel <= NORLAK_CHANNEL_V)))";
        // One record per call, in call order. The NV12 source and destination rules carry the same
        // line number, so their text is what tells them apart, while the RGB and RGBA kernels
        // check both strides and the channel in a single rule.
        const std::vector<std::string> expected = {
            ruleRecord(277, kSemiPlanarText),
            ruleRecord(277, kSemiPlanarText),
            ruleRecord(345, kSemiPlanarText),
            ruleRecord(277, "dstStride >= srcWidth/2"),
            ruleRecord(409, packedText),
            ruleRecord(499, "dstStride >= srcWidth"),
            ruleRecord(177, "(srcStride >= srcWidth*3) && (dstStride >= srcWidth) && (((srcChannel >= "
                            "NORLAK_CHANNEL_0)&&(srcChannel <= NORLAK_CHANNEL_2)) || ((srcChannel >= "
                            "NORLAK_CHANNEL_R)&&(srcChannel <= NORLAK_CHANNEL_B)))"),
            ruleRecord(225, "(srcStride >= srcWidth*4) && (dstStride >= srcWidth) && (srcChannel >= "
                            "NORLAK_CHANNEL_0) && (srcChannel <= NORLAK_CHANNEL_A)"),
        };
        EXPECT_EQ(log.messages(nrk::kTagLib), expected);
        // Checked once after all eight calls, over the whole payload, since none of them may
        // write.
        EXPECT_EQ(payloadOf(out), before);
    });
}

// Nothing in the library reaches the NEON RGB and RGBA kernels: compared
// with the C ones directly.
TEST(ChannelExtract, RgbNeonKernelsGiveTheCBytes)
{
    for (const Geometry& g : awkwardGeometries())
        for (int c = 0; c < 4; ++c) {
            const Plane rgb(3 * g.width, g.height, g.layout, 5, Plane::kSource);
            const Plane rgba(4 * g.width, g.height, g.layout, 6, Plane::kSource);
            // Both outputs of a pair start from the same seed, so bytes that neither kernel writes
            // compare equal and a stray write by one of them does not. This matters for channel 3,
            // which RGB does not have and its C kernel refuses.
            Plane a(g.width, g.height, g.layout, 7), b(g.width, g.height, g.layout, 7);
            Plane a4(g.width, g.height, g.layout, 8), b4(g.width, g.height, g.layout, 8);
            const auto channel = static_cast<nrkChannelType>(c);
            NRK_HELPER_CALL(inrkChannelExtractFromRGB_)(rgb.data(), g.width, g.height, rgb.stride(), channel, a.data(), a.stride());
            inrkChannelExtractFromRGB_V(rgb.data(), g.width, g.height, rgb.stride(), channel, b.data(), b.stride());
            NRK_HELPER_CALL(inrkChannelExtractFromRGBA_)(rgba.data(), g.width, g.height, rgba.stride(), channel, a4.data(),
                                         a4.stride());
            inrkChannelExtractFromRGBA_V(rgba.data(), g.width, g.height, rgba.stride(), channel, b4.data(),
                                         b4.stride());
            EXPECT_EQ(firstDifference(a, b), "") << g.name() << " channel " << c;
            EXPECT_EQ(firstDifference(a4, b4), "") << g.name() << " channel " << c;
            EXPECT_TRUE(a.guardsIntact() && b.guardsIntact() && a4.guardsIntact() && b4.guardsIntact());
        }
}

// Row r of a plane lies at r * stride however large: rows 6 GiB in.
TEST(ChannelLargeImage, ExtractionAddressesRowsBeyondFourGiB)
{
    // The stride itself fits in 32 bits, but twice the stride, 6442450944, does not: a 32-bit
    // product would wrap to 2147483648 and read the wrong place. The size_t literal keeps the
    // shift itself from overflowing an int.
    const size_t stride = size_t{3} << 30;
    // The third row starts 6 GiB in; the extra 4096 bytes hold the 32 bytes that are used there.
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    // Touches 32 bytes per row and leaves the rest of the block alone. Byte i of row r is 32r + i,
    // so the values alone tell which row was read.
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 32; ++i) block.data()[r * stride + i] = static_cast<uint8_t>(32 * r + i);
    forEachBinding([&](Binding) {
        Plane out(8, 3, kPacked, 9);
        EXPECT_EQ(nrkChannelExtractu8(block.data(), 16, 3, static_cast<uint32_t>(stride), nullptr, 0, nullptr, 0,
                                      NORLAK_CHANNEL_V, NORLAK_YUYV, out.data(), 0),
                  NORLAK_SUCCESS);
        // Row 2 starts at 64 and V is byte 3 of each group of four, which gives 67, 71 and so on
        // up to 95.
        EXPECT_EQ(rowOf(out, 2), (Bytes{67, 71, 75, 79, 83, 87, 91, 95}));
    });
}

// ---- Combination -------------------------------------------------------------------

namespace {

// Combines the first n planes (2, 3 or 4) into dst through the entry.
nrkStatus combine(const std::vector<Plane>& s, size_t n, uint32_t w, uint32_t h, Plane& dst, uint32_t dstStride)
{
    // Any count other than 2 or 3 takes the four-plane entry, so the vector must then hold at
    // least four planes.
    switch (n) {
    case 2:
        return nrkChannelCombine2Planesu8(s[0].data(), w, h, s[0].stride(), s[1].data(), s[1].stride(), dst.data(),
                                          dstStride);
    case 3:
        return nrkChannelCombine3Planesu8(s[0].data(), w, h, s[0].stride(), s[1].data(), s[1].stride(), s[2].data(),
                                          s[2].stride(), dst.data(), dstStride);
    default:
        return nrkChannelCombine4Planesu8(s[0].data(), w, h, s[0].stride(), s[1].data(), s[1].stride(), s[2].data(),
                                          s[2].stride(), s[3].data(), s[3].stride(), dst.data(), dstStride);
    }
}

} // namespace

// Widths 1 and 17 (a 16-pixel step and one pixel): 3 and 51 bytes a row,
// the padding after them untouched.
TEST(ChannelCombine, StatedWidths)
{
    forEachBinding([](Binding) {
        for (uint32_t w : {1u, 17u}) {
            std::vector<Plane> planes;
            // Plane p is filled with p + 1 in its first row and p + 4 in its second, so every
            // pixel must come out as 1, 2, 3 and then 4, 5, 6. Round brackets make Bytes a count
            // and a value; braces would make a list of two bytes.
            for (int p = 0; p < 3; ++p) planes.push_back(planeOf({Bytes(w, uint8_t(p + 1)), Bytes(w, uint8_t(p + 4))}));
            Plane dst(3 * w, 2, kPadded, 1);
            ASSERT_EQ(combine(planes, 3, w, 2, dst, dst.stride()), NORLAK_SUCCESS);
            for (uint32_t x = 0; x < w; ++x) {
                // The outer parentheses are needed because the preprocessor does not treat braces
                // as grouping and would split the macro's arguments at the commas of the list.
                EXPECT_EQ((Bytes(dst.row(0) + 3 * x, dst.row(0) + 3 * x + 3)), (Bytes{1, 2, 3}));
                EXPECT_EQ((Bytes(dst.row(1) + 3 * x, dst.row(1) + 3 * x + 3)), (Bytes{4, 5, 6}));
            }
            EXPECT_EQ(dst.guardReport(), "") << "width " << w;
        }
    });
}

// 2, 3 and 4 planes: C and NEON identical, byte N x + k of a row is plane
// k's byte x.
TEST(ChannelCombine, InterleavesThePlanesOnAwkwardGeometries)
{
    for (size_t n : {2u, 3u, 4u})
        for (const Geometry& g : awkwardGeometries()) {
            std::vector<Plane> planes;
            // A different seed per plane makes swapped planes visible in the comparison.
            for (size_t p = 0; p < n; ++p) planes.emplace_back(g.width, g.height, g.layout, 10 + p, Plane::kSource);
            const std::string context = std::to_string(n) + " planes " + g.name();
            expectSameUnderBothBindings(context, {{n * g.width, g.height, g.layout}}, [&](std::vector<Plane>& d) {
                EXPECT_EQ(combine(planes, n, g.width, g.height, d[0], d[0].stride()), NORLAK_SUCCESS);
            });
            Plane dst(n * g.width, g.height, g.layout, 11);
            // The status is not looked at again, as the same call was checked just above for both
            // bindings. The loop below then expects, for three planes, byte 7 of a row to be byte
            // 2 of plane 1.
            combine(planes, n, g.width, g.height, dst, dst.stride());
            for (size_t r = 0; r < g.height; ++r)
                for (size_t x = 0; x < g.width; ++x)
                    for (size_t p = 0; p < n; ++p)
                        ASSERT_EQ(dst.row(r)[n * x + p], planes[p].row(r)[x]) << context << " row " << r;
        }
}

// ---- OpenCV --------------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

// Wraps the plane's memory without copying, so the Plane must outlive the matrix. The width is in
// pixels of the given type, not bytes, and passing the stride as the step makes OpenCV skip the
// padding. The cast is there because the constructor takes a non-const pointer.
cv::Mat matOf(const Plane& p, size_t w, int type)
{
    return cv::Mat(static_cast<int>(p.rows()), static_cast<int>(w), type, const_cast<uint8_t*>(p.data()), p.stride());
}

// The sizes are compared first because cv::norm raises an error on matrices of different shape. A
// largest absolute difference of zero means that the contents are identical.
bool same(const cv::Mat& a, const cv::Mat& b) { return a.size == b.size && cv::norm(a, b, cv::NORM_INF) == 0; }

} // namespace

TEST(ChannelOpenCV, CombineIsMerge)
{
    // A width of 45 is two steps of 16 pixels and 13 more, so the end of the row is covered as
    // well as the wide steps.
    const uint32_t w = 45, h = 7;
    std::vector<Plane> planes;
    for (int p = 0; p < 4; ++p) planes.emplace_back(w, h, kPadded, 20 + p, Plane::kSource);
    forEachBinding([&](Binding) {
        for (size_t n : {2u, 3u, 4u}) {
            std::vector<cv::Mat> mats;
            for (size_t p = 0; p < n; ++p) mats.push_back(matOf(planes[p], w, CV_8UC1));
            cv::Mat expected;
            cv::merge(mats, expected);
            Plane dst(n * w, h, kPadded, 1);
            combine(planes, n, w, h, dst, dst.stride());
            EXPECT_TRUE(same(matOf(dst, w, CV_8UC(int(n))), expected)) << n << " planes";
        }
    });
}

TEST(ChannelOpenCV, ExtractionIsExtractChannelAndYuvToGray)
{
    // Even in both directions, as the NV12 and UYVY calls below require, while 46 still leaves 14
    // pixels after two steps of 16.
    const uint32_t w = 46, h = 8;
    forEachBinding([&](Binding) {
        for (nrkImageFormat f : {NORLAK_RGB, NORLAK_RGBX})
            for (int c = 0; c < channelsOf(f); ++c) {
                const Source s = sourceOf(f, w, h, kPadded, 30);
                cv::Mat expected;
                // extractChannel picks by position within the pixel, so OpenCV's habit of storing
                // blue first has no bearing here.
                cv::extractChannel(matOf(s.planes[0], w, CV_8UC(channelsOf(f))), expected, c);
                Plane dst(w, h, kPadded, 2);
                EXPECT_EQ(extract(s, static_cast<nrkChannelType>(c), dst, dst.stride()), NORLAK_SUCCESS);
                EXPECT_TRUE(same(matOf(dst, w, CV_8UC1), expected)) << formatName(f) << " channel " << c;
            }
        // Luma of NV12 (one buffer: luma rows, then chroma rows), UYVY, YUY2.
        Bytes nv12(size_t{w} * h * 3 / 2);
        // The values wrap around after 255, since the buffer of 46 * 8 * 3 / 2 = 552 bytes is
        // longer than the range of a byte.
        std::iota(nv12.begin(), nv12.end(), 0);
        cv::Mat gray;
        // OpenCV takes NV12 as one single-channel matrix of h * 3 / 2 = 12 rows and returns the 8
        // luma rows. The entry gets the same buffer as two planes, with the chroma starting at
        // byte 46 * 8 = 368.
        cv::cvtColor(cv::Mat(h * 3 / 2, w, CV_8UC1, nv12.data()), gray, cv::COLOR_YUV2GRAY_NV12);
        Plane y(w, h, kPacked, 3);
        EXPECT_EQ(nrkChannelExtractu8(nv12.data(), w, h, w, nv12.data() + size_t{w} * h, w, nullptr, 0,
                                      NORLAK_CHANNEL_Y, NORLAK_NV12, y.data(), 0),
                  NORLAK_SUCCESS);
        EXPECT_TRUE(same(matOf(y, w, CV_8UC1), gray));
        for (auto [format, code] : {std::pair{NORLAK_UYVY, cv::COLOR_YUV2GRAY_UYVY}, std::pair{NORLAK_YUYV, cv::COLOR_YUV2GRAY_YUY2}}) {
            const Source s = sourceOf(format, w, h, kPadded, 31);
            // Packed formats go in as two-channel matrices, one Y and one chroma byte per pixel.
            // The conversion to gray copies the luma bytes without scaling, which is why an exact
            // match can be asked for.
            cv::cvtColor(matOf(s.planes[0], w, CV_8UC2), gray, code);
            Plane out(w, h, kPadded, 4);
            EXPECT_EQ(extract(s, NORLAK_CHANNEL_Y, out, out.stride()), NORLAK_SUCCESS);
            EXPECT_TRUE(same(matOf(out, w, CV_8UC1), gray)) << formatName(format);
        }
    });
}

#endif
