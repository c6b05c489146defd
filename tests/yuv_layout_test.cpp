// YCbCr layout conversions among 4:4:4, 4:2:2 and 4:2:0, planar and
// pseudo-planar: every conversion against a per-sample model of its
// definition and C against NEON on awkward geometries, the zero-stride
// defaults, in-place luma, hand-computed fixtures of each rule, and the
// resampling row kernels C against NEON.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

enum Sub { k444, k422, k420 };

struct Format {
    Sub sub;
    bool planar;
};

constexpr Format k444Planar{k444, true}, k422Planar{k422, true}, k420Planar{k420, true};
constexpr Format k444PseudoPlanar{k444, false}, k422PseudoPlanar{k422, false}, k420PseudoPlanar{k420, false};

uint32_t chromaRows(Format f, uint32_t h) { return f.sub == k420 ? (h + 1) / 2 : h; }
// Samples (or pairs) per chroma row that the row kernels resample: the odd
// last luma column of a 4:2:x image is left out of them.
uint32_t chromaSamples(Format f, uint32_t w) { return f.sub == k444 ? w : w / 2; }
// Bytes of a chroma row; a 4:2:x pseudo-planar row is srcWidth bytes.
uint32_t chromaRowBytes(Format f, uint32_t w)
{
    if (f.planar) return chromaSamples(f, w);
    return f.sub == k444 ? 2 * w : w;
}

// A row as a caller with strides of its own lays it out: a 4:2:x planar
// row holds ceil(w/2) samples, the last under the odd last luma column; a
// 4:2:x row of pairs is w bytes, or, where the layout pads rows, its whole
// last pair.
uint32_t wholeChromaRowBytes(Format f, uint32_t w, Layout layout)
{
    if (f.sub == k444) return chromaRowBytes(f, w);
    if (f.planar) return (w + 1) / 2;
    return layout.pad ? (w + 1) / 2 * 2 : w;
}

// Plane shapes of an image: luma, then one (pseudo-planar) or two chroma
// planes. wholeRows: chroma rows as wholeChromaRowBytes lays them out,
// else the packed rows that zero strides stand for.
std::vector<PlaneShape> shapesOf(Format f, uint32_t w, uint32_t h, Layout layout, bool wholeRows = false)
{
    std::vector<PlaneShape> shapes{{w, h, layout}};
    const uint32_t bytes = wholeRows ? wholeChromaRowBytes(f, w, layout) : chromaRowBytes(f, w);
    for (int i = 0; i < (f.planar ? 2 : 1); ++i) shapes.push_back({bytes, chromaRows(f, h), layout});
    return shapes;
}

std::vector<Plane> makeImage(Format f, uint32_t w, uint32_t h, Layout layout, uint32_t seed, Plane::Kind kind,
                             bool wholeRows = false)
{
    std::vector<Plane> planes;
    for (const PlaneShape& s : shapesOf(f, w, h, layout, wholeRows))
        planes.emplace_back(s.rowBytes, s.rows, s.layout, seed++, kind);
    return planes;
}

// Pointers and strides as a conversion takes them (c1 null and unused for
// pseudo-planar). zeroStrides passes 0 for every stride (packed planes).
template <class P>
struct Args {
    P* y;
    P* c0;
    P* c1;
    uint32_t ys, c0s, c1s;
};

template <class P, class Planes>
Args<P> argsOf(Planes& planes, bool zeroStrides)
{
    auto stride = [&](size_t i) { return i < planes.size() && !zeroStrides ? planes[i].stride() : 0u; };
    return {planes[0].data(), planes[1].data(), planes.size() > 2 ? planes[2].data() : nullptr,
            stride(0),        stride(1),        stride(2)};
}

using Src = Args<const uint8_t>;
using Dst = Args<uint8_t>;

// The four argument forms, told apart by the member's type.
using PlanarToPlanar = pfnnrkColorYCbCr444PlanarToYCbCr422Planaru8;
using PlanarToPseudo = pfnnrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8;
using PseudoToPseudo = pfnnrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8;
using PseudoToPlanar = pfnnrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8;

void invoke(PlanarToPlanar f, const Src& s, const Dst& d, uint32_t w, uint32_t h)
{
    f(s.y, s.c0, s.c1, w, h, s.ys, s.c0s, s.c1s, d.y, d.c0, d.c1, d.ys, d.c0s, d.c1s);
}
void invoke(PlanarToPseudo f, const Src& s, const Dst& d, uint32_t w, uint32_t h)
{
    f(s.y, s.c0, s.c1, w, h, s.ys, s.c0s, s.c1s, d.y, d.c0, d.ys, d.c0s);
}
void invoke(PseudoToPseudo f, const Src& s, const Dst& d, uint32_t w, uint32_t h)
{
    f(s.y, s.c0, w, h, s.ys, s.c0s, d.y, d.c0, d.ys, d.c0s);
}
void invoke(PseudoToPlanar f, const Src& s, const Dst& d, uint32_t w, uint32_t h)
{
    f(s.y, s.c0, w, h, s.ys, s.c0s, d.y, d.c0, d.c1, d.ys, d.c0s, d.c1s);
}

struct Conversion {
    const char* name;
    Format from, to;
    void (*call)(const Src&, const Dst&, uint32_t w, uint32_t h);  // the C member
    void (*entry)(const Src&, const Dst&, uint32_t w, uint32_t h); // the exported entry
};

void PrintTo(const Conversion& cv, std::ostream* os) { *os << cv.name; }

#define NRK_TEST_CONVERSION(from, to) \
    Conversion \
    { \
        #from "To" #to, k##from, k##to, \
            [](const Src& s, const Dst& d, uint32_t w, uint32_t h) { \
                invoke(nrkFuncTable.nrkColorYCbCr##from##ToYCbCr##to##u8_[NRK_IMPL_C], s, d, w, h); \
            }, \
            [](const Src& s, const Dst& d, uint32_t w, uint32_t h) { \
                invoke(nrkColorYCbCr##from##ToYCbCr##to##u8, s, d, w, h); \
            } \
    }

const Conversion kConversions[] = {
    NRK_TEST_CONVERSION(444Planar, 422Planar),
    NRK_TEST_CONVERSION(444Planar, 420Planar),
    NRK_TEST_CONVERSION(422Planar, 444Planar),
    NRK_TEST_CONVERSION(422Planar, 420Planar),
    NRK_TEST_CONVERSION(420Planar, 444Planar),
    NRK_TEST_CONVERSION(420Planar, 422Planar),
    NRK_TEST_CONVERSION(444Planar, 444PseudoPlanar),
    NRK_TEST_CONVERSION(444Planar, 422PseudoPlanar),
    NRK_TEST_CONVERSION(444Planar, 420PseudoPlanar),
    NRK_TEST_CONVERSION(422Planar, 444PseudoPlanar),
    NRK_TEST_CONVERSION(422Planar, 422PseudoPlanar),
    NRK_TEST_CONVERSION(422Planar, 420PseudoPlanar),
    NRK_TEST_CONVERSION(420Planar, 444PseudoPlanar),
    NRK_TEST_CONVERSION(420Planar, 422PseudoPlanar),
    NRK_TEST_CONVERSION(420Planar, 420PseudoPlanar),
    NRK_TEST_CONVERSION(444PseudoPlanar, 422PseudoPlanar),
    NRK_TEST_CONVERSION(444PseudoPlanar, 420PseudoPlanar),
    NRK_TEST_CONVERSION(422PseudoPlanar, 444PseudoPlanar),
    NRK_TEST_CONVERSION(422PseudoPlanar, 420PseudoPlanar),
    NRK_TEST_CONVERSION(420PseudoPlanar, 444PseudoPlanar),
    NRK_TEST_CONVERSION(420PseudoPlanar, 422PseudoPlanar),
    NRK_TEST_CONVERSION(444PseudoPlanar, 444Planar),
    NRK_TEST_CONVERSION(444PseudoPlanar, 422Planar),
    NRK_TEST_CONVERSION(444PseudoPlanar, 420Planar),
    NRK_TEST_CONVERSION(422PseudoPlanar, 444Planar),
    NRK_TEST_CONVERSION(422PseudoPlanar, 422Planar),
    NRK_TEST_CONVERSION(422PseudoPlanar, 420Planar),
    NRK_TEST_CONVERSION(420PseudoPlanar, 444Planar),
    NRK_TEST_CONVERSION(420PseudoPlanar, 422Planar),
    NRK_TEST_CONVERSION(420PseudoPlanar, 420Planar),
};

// ---- Model: what each destination byte must hold -----------------------------

// Chroma sample c (0 Cb, 1 Cr) at chroma column x of row r.
uint8_t sampleAt(Format f, const std::vector<Plane>& img, int c, uint32_t x, uint32_t r)
{
    return f.planar ? img[1 + c].row(r)[x] : img[1].row(r)[2 * x + c];
}
uint8_t& sampleAt(Format f, std::vector<Bytes>& planes, const std::vector<Plane>& shape, int c, uint32_t x, uint32_t r)
{
    return f.planar ? planes[1 + c][r * shape[1 + c].rowBytes() + x] : planes[1][r * shape[1].rowBytes() + 2 * x + c];
}

// Chroma c of the last column of a 4:4:4 row up-sampled from an odd width
// w: sample n = floor(w/2) where the source row holds it (a planar stride
// past n bytes, a pair stride past w bytes; a planar row of width 1 is its
// one sample), else the row's last sample n-1; a one-pixel row of pairs
// that holds only Cb takes Cr 128.
uint8_t lastColumnOf(Format from, const std::vector<Plane>& src, int c, uint32_t w, uint32_t r)
{
    const uint32_t n = w / 2;
    const Plane& plane = src[from.planar ? 1 + c : 1];
    const bool held = from.planar ? plane.stride() > n || n == 0 : plane.stride() > w;
    if (held) return sampleAt(from, src, c, n, r);
    if (n == 0) return c == 0 ? plane.row(r)[0] : 128;
    return sampleAt(from, src, c, n - 1, r);
}

// Down to 4:2:x or across 4:2:x layouts, does destination chroma c (0 Cb,
// 1 Cr) take the element under the odd last luma column? Where its row
// holds it (a planar stride past floor(w/2) bytes, a pair stride past w
// bytes) and so do the source rows it comes from (4:4:4 rows always; 4:2:x
// as lastColumnOf says); a row of pairs takes it whole or not at all.
bool carriesLast(const Conversion& cv, const std::vector<Plane>& src, const std::vector<Plane>& dst, int c,
                 uint32_t w)
{
    const uint32_t n = w / 2;
    if (w % 2 == 0 || cv.to.sub == k444) return false;
    auto sourceHolds = [&](int ch) {
        const Plane& plane = src[cv.from.planar ? 1 + ch : 1];
        if (cv.from.sub == k444) return true;
        return cv.from.planar ? plane.stride() > n || n == 0 : plane.stride() > w;
    };
    if (!cv.to.planar) return dst[1].stride() > w && sourceHolds(0) && sourceHolds(1);
    return dst[1 + c].stride() > n && sourceHolds(c);
}

// Expected payloads of the destination planes, given their contents before
// the call: luma is the source's; a 4:2:0 output takes the even source rows,
// a 4:2:0 source serves output rows 2k and 2k+1 (row 2k+1 a byte copy of
// what row 2k was given: its packed row, whole pairs only where planes are
// interleaved, and the last element where carriesLast); 4:4:4 to 4:2:x
// keeps even columns, floor(w/2) and the last one where carriesLast; 4:2:x
// to 4:4:4 writes 2 * floor(w/2) columns, interpolated 3:1 (the nearer
// sample weighing 3) when the planarity stays and duplicated when it
// changes, and the last column of an odd width as lastColumnOf says.
std::vector<Bytes> expectedOf(const Conversion& cv, const std::vector<Plane>& src, const std::vector<Plane>& dstBefore,
                              uint32_t w, uint32_t h)
{
    std::vector<Bytes> out;
    for (const Plane& p : dstBefore) out.push_back(payloadOf(p));
    for (uint32_t r = 0; r < h; ++r) std::memcpy(&out[0][r * w], src[0].row(r), w);

    const Format from = cv.from, to = cv.to;
    const uint32_t n = w / 2;
    for (uint32_t dr = 0; dr < chromaRows(to, h); ++dr) {
        if (from.sub == k420 && to.sub != k420 && dr % 2 == 1) {
            for (size_t i = 1; i < out.size(); ++i) {
                const size_t bytes = dstBefore[i].rowBytes();
                const size_t given = from.planar && !to.planar && to.sub != k444 ? 2 * n : chromaRowBytes(to, w);
                const size_t withLast = to.planar ? n + 1 : w + 1;
                const size_t copied =
                    std::min(bytes, carriesLast(cv, src, dstBefore, int(i) - 1, w) ? withLast : given);
                if (copied) std::memcpy(&out[i][dr * bytes], &out[i][(dr - 1) * bytes], copied);
            }
            continue;
        }
        const uint32_t sr = from.sub == k420 ? (to.sub == k420 ? dr : dr / 2) : (to.sub == k420 ? 2 * dr : dr);
        // Pseudo-planar 4:2:x rows to 4:2:x are copied: srcWidth bytes, the
        // half pair of an odd width included, and its Cr where carriesLast.
        if (!from.planar && !to.planar && from.sub != k444 && to.sub != k444) {
            const size_t bytes = dstBefore[1].rowBytes();
            std::memcpy(&out[1][dr * bytes], src[1].row(sr), w);
            if (carriesLast(cv, src, dstBefore, 0, w)) out[1][dr * bytes + w] = src[1].row(sr)[w];
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            auto s = [&](uint32_t x) { return sampleAt(from, src, c, x, sr); };
            if (to.sub != k444) {
                const uint32_t kept = n + (carriesLast(cv, src, dstBefore, c, w) ? 1 : 0);
                for (uint32_t x = 0; x < kept; ++x)
                    sampleAt(to, out, dstBefore, c, x, dr) = from.sub == k444 ? s(2 * x) : s(x);
            } else if (from.sub == k444) {
                for (uint32_t x = 0; x < w; ++x) sampleAt(to, out, dstBefore, c, x, dr) = s(x);
            } else {
                for (uint32_t x = 0; x < 2 * n; ++x) {
                    uint8_t v = s(x / 2);
                    if (from.planar == to.planar && x > 0 && x + 1 < 2 * n) {
                        const uint32_t left = (x - 1) / 2;
                        const unsigned nearer = x % 2 ? s(left) : s(left + 1), farther = x % 2 ? s(left + 1) : s(left);
                        v = static_cast<uint8_t>((3 * nearer + farther + 2) >> 2);
                    }
                    sampleAt(to, out, dstBefore, c, x, dr) = v;
                }
                if (w % 2) sampleAt(to, out, dstBefore, c, w - 1, dr) = lastColumnOf(from, src, c, w, sr);
            }
        }
    }
    return out;
}

} // namespace

class YuvLayout : public testing::TestWithParam<Conversion> {};

// Every conversion on every awkward geometry, on rows laid out as a caller
// with strides of its own lays them: C bytes equal to the model, NEON bytes
// equal to C, nothing written outside the planes, nothing read past the
// source rows (sanitized build).
TEST_P(YuvLayout, MatchesTheModelAndNeonMatchesC)
{
    const Conversion& cv = GetParam();
    for (const Geometry& g : awkwardGeometries()) {
        const std::vector<Plane> src = makeImage(cv.from, g.width, g.height, g.layout, 21, Plane::kSource, true);
        const std::vector<PlaneShape> shapes = shapesOf(cv.to, g.width, g.height, g.layout, true);
        const std::string context = std::string(cv.name) + " " + g.name();
        auto body = [&](std::vector<Plane>& dst) {
            cv.call(argsOf<const uint8_t>(src, false), argsOf<uint8_t>(dst, false), g.width, g.height);
        };
        expectSameUnderBothBindings(context, shapes, body);

        std::vector<Plane> before = makeImage(cv.to, g.width, g.height, g.layout, 0x5EED, Plane::kDestination, true);
        std::vector<Plane> dst = makeImage(cv.to, g.width, g.height, g.layout, 0x5EED, Plane::kDestination, true);
        body(dst);
        const std::vector<Bytes> expected = expectedOf(cv, src, before, g.width, g.height);
        for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(payloadOf(dst[i]), expected[i]) << context << ", plane " << i;
    }
}

// Zero strides stand for packed rows of each plane.
TEST_P(YuvLayout, ZeroStridesAreThePackedRows)
{
    const Conversion& cv = GetParam();
    for (uint32_t w : {1u, 7u, 34u}) {
        const uint32_t h = 5;
        std::vector<Plane> src = makeImage(cv.from, w, h, kPacked, 31, Plane::kSource);
        // At width 1 packed 4:2:x planar rows are zero bytes apart, all of
        // them the one sample byte: no stride but 0 lays that out.
        const bool oneSharedSample = cv.from.planar && cv.from.sub != k444 && w == 1;
        if (oneSharedSample)
            for (size_t i : {1, 2}) src[i] = Plane(1, 1, kPacked, static_cast<uint32_t>(35 + i), Plane::kSource);
        Src given = argsOf<const uint8_t>(src, false);
        if (oneSharedSample) given.c0s = given.c1s = 0;
        std::vector<Plane> viaZero = makeImage(cv.to, w, h, kPacked, 32, Plane::kDestination);
        std::vector<Plane> viaStride = makeImage(cv.to, w, h, kPacked, 32, Plane::kDestination);
        cv.call(argsOf<const uint8_t>(src, true), argsOf<uint8_t>(viaZero, true), w, h);
        cv.call(given, argsOf<uint8_t>(viaStride, false), w, h);
        for (size_t i = 0; i < viaZero.size(); ++i) {
            EXPECT_EQ(firstDifference(viaZero[i], viaStride[i]), "") << cv.name << " width " << w << ", plane " << i;
            EXPECT_EQ(viaZero[i].guardReport(), "") << cv.name << " width " << w << ", plane " << i;
        }
    }
}

// The same luma plane in and out stays as it is; chroma converts as usual.
TEST_P(YuvLayout, SameLumaPlaneIsLeftUntouched)
{
    const Conversion& cv = GetParam();
    const uint32_t w = 37, h = 6;
    const std::vector<Plane> src = makeImage(cv.from, w, h, kPadded, 41, Plane::kSource, true);
    std::vector<Plane> inPlace = makeImage(cv.to, w, h, kPadded, 42, Plane::kDestination, true);
    std::vector<Plane> apart = makeImage(cv.to, w, h, kPadded, 42, Plane::kDestination, true);
    const Bytes lumaBefore = payloadOf(inPlace[0]);

    Src s = argsOf<const uint8_t>(src, false);
    s.y = inPlace[0].data();
    s.ys = inPlace[0].stride();
    forEachBinding([&](Binding) { cv.call(s, argsOf<uint8_t>(inPlace, false), w, h); });
    cv.call(argsOf<const uint8_t>(src, false), argsOf<uint8_t>(apart, false), w, h);

    EXPECT_EQ(payloadOf(inPlace[0]), lumaBefore);
    for (size_t i = 1; i < inPlace.size(); ++i) EXPECT_EQ(firstDifference(inPlace[i], apart[i]), "") << "plane " << i;
}

INSTANTIATE_TEST_SUITE_P(All, YuvLayout, testing::ValuesIn(kConversions), CaseName());

// Through the entries, an odd width's last chroma element (pair or sample
// floor(w/2), under the last luma column) must have room in every 4:2:x row
// read or written: a row of pairs under a stride past srcWidth bytes, a
// planar row under a stride given. A source or destination whose stride
// leaves it out (pairs: srcWidth, or the zero that stands for it; planar:
// zero, which packs the rows floor(w/2) apart) is refused with nothing
// written; rows that hold it convert as the model says, the last element
// included, C and NEON. (17x5 4:2:0 pseudo-planar to 4:2:0 planar under a
// pair stride of 17 used to leave the last Cb and Cr column as it was.)
TEST(YuvLayoutEntries, OddWidthRowsMustHoldTheLastChromaElement)
{
    for (const Conversion& cv : kConversions) {
        if (cv.from.sub == k444 && cv.to.sub == k444) continue;
        for (uint32_t w : {1u, 3u, 17u}) {
            const uint32_t h = 5;
            const std::vector<Plane> src = makeImage(cv.from, w, h, kPadded, 51, Plane::kSource, true);
            struct Short {
                bool source;
                uint32_t stride;
            };
            std::vector<Short> shorts;
            for (bool source : {true, false}) {
                const Format f = source ? cv.from : cv.to;
                if (f.sub == k444) continue;
                shorts.push_back({source, 0});
                if (!f.planar) shorts.push_back({source, w});
            }
            forEachBinding([&](Binding b) {
                const std::string context = std::string(cv.name) + " " + nameOf(b) + " width " + std::to_string(w);
                const std::vector<Plane> before = makeImage(cv.to, w, h, kPadded, 52, Plane::kDestination, true);
                std::vector<Plane> dst = makeImage(cv.to, w, h, kPadded, 52, Plane::kDestination, true);
                {
                    LogCapture log;
                    cv.entry(argsOf<const uint8_t>(src, false), argsOf<uint8_t>(dst, false), w, h);
                    EXPECT_TRUE(log.records().empty()) << context;
                }
                const std::vector<Bytes> expected = expectedOf(cv, src, before, w, h);
                for (size_t i = 0; i < dst.size(); ++i) {
                    EXPECT_EQ(payloadOf(dst[i]), expected[i]) << context << ", plane " << i;
                    EXPECT_EQ(dst[i].guardReport(), "") << context << ", plane " << i;
                }
                for (const Short& sh : shorts) {
                    const std::string what = context + (sh.source ? ", source" : ", destination") +
                                             " chroma stride " + std::to_string(sh.stride);
                    std::vector<Plane> untouched = makeImage(cv.to, w, h, kPadded, 52, Plane::kDestination, true);
                    Src s = argsOf<const uint8_t>(src, false);
                    Dst d = argsOf<uint8_t>(untouched, false);
                    (sh.source ? s.c0s : d.c0s) = sh.stride;
                    (sh.source ? s.c1s : d.c1s) = sh.stride;
                    LogCapture log;
                    cv.entry(s, d, w, h);
                    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << what;
                    for (size_t i = 0; i < untouched.size(); ++i) {
                        EXPECT_EQ(firstDifference(untouched[i], before[i]), "") << what << ", plane " << i;
                        EXPECT_EQ(untouched[i].guardReport(), "") << what << ", plane " << i;
                    }
                }
            });
        }
    }
}

// ---- Hand-computed fixtures ---------------------------------------------------

// Planar to planar interpolates (0, 4 -> 0, 1, 3, 4); planar to
// pseudo-planar duplicates (0, 4 -> 0, 0, 4, 4).
TEST(YuvLayoutFixture, UpSamplingInterpolatesOnlyWhenThePlanarityStays)
{
    forEachBinding([](Binding) {
        const Plane y = planeOf({{1, 2, 3, 4}}), cb = planeOf({{0, 4}}), cr = planeOf({{8, 0}});
        Plane oy(4, 1, kPadded, 2), ocb(4, 1, kPadded, 3), ocr(4, 1, kPadded, 4), oc(8, 1, kPadded, 5);
        nrkFuncTable.nrkColorYCbCr422PlanarToYCbCr444Planaru8_[NRK_IMPL_C](
            y.data(), cb.data(), cr.data(), 4, 1, 0, 0, 0, oy.data(), ocb.data(), ocr.data(), 0, 0, 0);
        EXPECT_EQ(rowOf(ocb, 0), (Bytes{0, 1, 3, 4}));
        EXPECT_EQ(rowOf(ocr, 0), (Bytes{8, 6, 2, 0}));
        EXPECT_EQ(rowOf(oy, 0), (Bytes{1, 2, 3, 4}));

        nrkFuncTable.nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8_[NRK_IMPL_C](y.data(), cb.data(), cr.data(), 4, 1,
                                                                                 0, 0, 0, oy.data(), oc.data(), 0, 0);
        EXPECT_EQ(rowOf(oc, 0), (Bytes{0, 8, 0, 8, 4, 0, 4, 0}));
    });
}

// An odd width up to 4:4:4 keeps the columns of the floor(w/2) = n samples
// and gives the last column a sample of its own row: sample n where the row
// holds it (given planar strides of ceil(w/2) and more; a pair stride past w
// bytes), else the last sample n-1 (zero planar strides pack the rows n
// bytes apart; a pair row of w bytes ends in half a pair). Source sample k
// of chroma row r is Cb 10 + 10k + r and Cr 110 + 10k + r; output row i
// shows chroma row i (4:2:2) or i/2 (4:2:0), shifted by it.
TEST(YuvLayoutFixture, OddWidthUpSamplingFillsTheLastColumnFromItsOwnRow)
{
    struct Case {
        uint32_t w;
        Bytes interpolated, duplicated; // Cb columns 0 .. w-2 of chroma row 0
        uint8_t own, last;              // Cb of column w-1
    };
    const Case cases[] = {
        {1, {}, {}, 10, 10},
        {3, {10, 10}, {10, 10}, 20, 10},
        {5, {10, 13, 18, 20}, {10, 10, 20, 20}, 30, 20},
        {17,
         {10, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 63, 68, 73, 78, 80},
         {10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 60, 60, 70, 70, 80, 80},
         90,
         80},
    };
    for (const Conversion& cv : kConversions) {
        if (cv.from.sub == k444 || cv.to.sub != k444) continue;
        for (const Case& k : cases)
            for (bool roomy : {false, true}) {
                const uint32_t w = k.w, n = w / 2, h = cv.from.sub == k420 ? 3 : 2;
                const std::string context =
                    std::string(cv.name) + " width " + std::to_string(w) + (roomy ? " roomy" : " tight");
                // Planar: tight is zero strides over rows n bytes apart (one
                // byte for all rows at width 1). Pairs: tight is a stride of
                // w bytes, the last byte the Cb of sample n.
                std::vector<Plane> src;
                src.emplace_back(w, h, kPadded, 1, Plane::kSource);
                uint32_t chromaStride = 0;
                for (int c = 0; c < (cv.from.planar ? 2 : 1); ++c) {
                    if (cv.from.planar && !roomy)
                        src.emplace_back(n ? n : 1, n ? 2 : 1, kPacked, 2, Plane::kSource);
                    else if (roomy)
                        src.emplace_back(cv.from.planar ? n + 1 : w + 1, 2, kPadded, 2, Plane::kSource);
                    else
                        src.emplace_back(w, 2, kPacked, 2, Plane::kSource);
                    Plane& p = src.back();
                    for (uint32_t r = 0; r < p.rows(); ++r)
                        for (uint32_t i = 0; i < p.rowBytes(); ++i) {
                            const uint32_t sample = cv.from.planar ? i : i / 2, channel = cv.from.planar ? c : i % 2;
                            p.row(r)[i] = static_cast<uint8_t>(10 + 100 * channel + 10 * sample + r);
                        }
                    chromaStride = cv.from.planar && !roomy ? 0 : p.stride();
                }
                Src s{src[0].data(), src[1].data(), cv.from.planar ? src[2].data() : nullptr,
                      src[0].stride(), chromaStride,  chromaStride};

                forEachBinding([&](Binding b) {
                    std::vector<Plane> dst = makeImage(cv.to, w, h, kPadded, 3, Plane::kDestination);
                    cv.call(s, argsOf<uint8_t>(dst, false), w, h);
                    for (uint32_t i = 0; i < h; ++i) {
                        const uint32_t sr = cv.from.sub == k420 ? i / 2 : i;
                        for (int c = 0; c < 2; ++c) {
                            Bytes want = cv.from.planar == cv.to.planar ? k.interpolated : k.duplicated;
                            const bool held = roomy || (cv.from.planar && n == 0);
                            want.push_back(held ? k.own : k.last);
                            // At width 1 the one planar byte serves every row.
                            const uint32_t shift = cv.from.planar && !roomy && n == 0 ? 0 : sr;
                            for (uint8_t& v : want) v = static_cast<uint8_t>(v + shift + 100 * c);
                            if (!cv.from.planar && !roomy && n == 0 && c == 1) want.back() = 128;
                            Bytes got;
                            for (uint32_t x = 0; x < w; ++x)
                                got.push_back(cv.to.planar ? dst[1 + c].row(i)[x] : dst[1].row(i)[2 * x + c]);
                            EXPECT_EQ(got, want) << context << " " << nameOf(b) << ", row " << i << ", channel " << c;
                        }
                    }
                    for (const Plane& p : dst) EXPECT_EQ(p.guardReport(), "") << context << " " << nameOf(b);
                });
            }
    }
}

// 4:2:0 pseudo-planar to 4:2:2 of height 5: chroma rows 0..4 come from
// source chroma rows 0, 0, 1, 1, 2 and nothing past row 4 is touched.
TEST(YuvLayoutFixture, OddHeightServesEachSourceChromaRowTwiceAndStops)
{
    forEachBinding([](Binding) {
        const Plane y = planeOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
        const Plane c = planeOf({{10, 11}, {20, 21}, {30, 31}});
        Plane oy(2, 5, kPadded, 2), oc(2, 5, kPadded, 3);
        nrkFuncTable.nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8_[NRK_IMPL_C](
            y.data(), c.data(), 2, 5, y.stride(), c.stride(), oy.data(), oc.data(), oy.stride(), oc.stride());
        const std::vector<Bytes> expected{{10, 11}, {10, 11}, {20, 21}, {20, 21}, {30, 31}};
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_EQ(rowOf(oc, r), expected[r]) << "row " << r;
            EXPECT_EQ(rowOf(oy, r), rowOf(y, r)) << "row " << r;
        }
        EXPECT_TRUE(oy.guardsIntact() && oc.guardsIntact());
    });
}

// Down-sampling an odd width into rows of pairs that end at w bytes keeps
// columns 0, 2, .., w-3 (the last pair has no room); 4:4:4 to 4:2:0 takes
// the even chroma rows.
TEST(YuvLayoutFixture, DownSamplingKeepsEvenColumnsAndEvenRows)
{
    forEachBinding([](Binding) {
        const Plane y = planeOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
        const Plane cb = planeOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}});
        const Plane cr = planeOf({{21, 22, 23, 24, 25}, {26, 27, 28, 29, 30}, {31, 32, 33, 34, 35}});
        Plane oy(5, 3, kPadded, 2), oc(5, 2, kPacked, 3);
        const Plane ocBefore(5, 2, kPacked, 3);
        nrkFuncTable.nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8_[NRK_IMPL_C](
            y.data(), cb.data(), cr.data(), 5, 3, y.stride(), cb.stride(), cr.stride(), oy.data(), oc.data(),
            oy.stride(), oc.stride());
        // Two pairs per row; the fifth byte (half a pair) is left as it was.
        EXPECT_EQ(rowOf(oc, 0), (Bytes{1, 21, 3, 23, ocBefore.row(0)[4]}));
        EXPECT_EQ(rowOf(oc, 1), (Bytes{11, 31, 13, 33, ocBefore.row(1)[4]}));
        EXPECT_TRUE(oc.guardsIntact());
    });
}

// ---- The chroma element under an odd width's last luma column -------------
// Down to 4:2:x and across 4:2:x layouts it goes along where the rows hold
// it: a destination plane takes it where its row has room and so has the
// source row it comes from; a row of pairs takes the whole pair or nothing.

namespace {

// How a test lays out one chroma plane and the stride it passes: kZero, the
// packed rows a zero stands for (floor(w/2) bytes a 4:2:x planar row, w
// bytes a 4:2:x row of pairs); kShort, those rows under their stride given;
// kExact, rows with room for the last element (ceil(w/2) samples, w + 1
// pair bytes); kPadded, those rows 13 bytes apart. A 4:4:4 row is whole
// under every kind.
enum class Rows { kZero, kShort, kExact, kPadded };

bool roomy(Rows r) { return r == Rows::kExact || r == Rows::kPadded; }

struct ChromaPlane {
    Plane plane;
    uint32_t stride;
    bool shared; // one byte for every row (planar 4:2:x, width 1, no room)
};

ChromaPlane chromaPlaneOf(Format f, uint32_t w, uint32_t rows, Rows kind, uint32_t seed, Plane::Kind pk)
{
    const uint32_t n = w / 2;
    uint32_t bytes = f.planar ? w : 2 * w;
    if (f.sub != k444) bytes = roomy(kind) ? (f.planar ? n + 1 : w + 1) : (f.planar ? n : w);
    const bool shared = bytes == 0;
    Plane p(shared ? 1 : bytes, shared ? 1 : rows, kind == Rows::kPadded ? kPadded : kPacked, seed, pk);
    const uint32_t stride = kind == Rows::kZero || shared ? 0 : p.stride();
    return {std::move(p), stride, shared};
}

// Source chroma rows: element k of row r is Cb 10(k+1) + r and Cr 5 more,
// element k of a 4:4:4 row being column k.
void fillSource(Format f, ChromaPlane& cp, int channel)
{
    Plane& p = cp.plane;
    for (uint32_t r = 0; r < p.rows(); ++r)
        for (uint32_t i = 0; i < p.rowBytes(); ++i) {
            const uint32_t k = f.planar ? i : i / 2, c = f.planar ? channel : i % 2;
            p.row(r)[i] = static_cast<uint8_t>(10 * (k + 1) + r + 5 * c);
        }
}

struct CarryCase {
    const char* name;
    Rows srcCb, srcCr, dstCb, dstCr; // a plane of pairs takes the Cb kind
};

const CarryCase kCarryCases[] = {
    {"zero destination", Rows::kExact, Rows::kExact, Rows::kZero, Rows::kZero},
    {"short destination", Rows::kExact, Rows::kExact, Rows::kShort, Rows::kShort},
    {"exact destination", Rows::kExact, Rows::kExact, Rows::kExact, Rows::kExact},
    {"padded destination", Rows::kPadded, Rows::kPadded, Rows::kPadded, Rows::kPadded},
    {"zero source", Rows::kZero, Rows::kZero, Rows::kPadded, Rows::kPadded},
    {"short source", Rows::kShort, Rows::kShort, Rows::kExact, Rows::kExact},
    {"zero everywhere", Rows::kZero, Rows::kZero, Rows::kZero, Rows::kZero},
    {"zero Cr destination", Rows::kExact, Rows::kExact, Rows::kExact, Rows::kZero},
    {"zero Cr source", Rows::kExact, Rows::kZero, Rows::kPadded, Rows::kPadded},
};

// The elements a destination row keeps, hand-written: columns 0, 2, .., w-1
// of a 4:4:4 row, elements 0 .. floor(w/2) of a 4:2:x one (Cb of row 0).
struct KeptCase {
    uint32_t w;
    Bytes from444, from42x;
};

const KeptCase kKept[] = {
    {1, {10}, {10}},
    {3, {10, 30}, {10, 20}},
    {5, {10, 30, 50}, {10, 20, 30}},
    {17, {10, 30, 50, 70, 90, 110, 130, 150, 170}, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
};

} // namespace

TEST(YuvLayoutFixture, OddWidthLastChromaGoesAlongWhereTheRowsHoldIt)
{
    for (const Conversion& cv : kConversions) {
        if (cv.to.sub == k444) continue;
        const Format from = cv.from, to = cv.to;
        for (const KeptCase& kept : kKept)
            for (const CarryCase& k : kCarryCases) {
                const uint32_t w = kept.w, n = w / 2, h = 3;
                const std::string context = std::string(cv.name) + " width " + std::to_string(w) + ", " + k.name;
                const Plane y(w, h, kPacked, 1, Plane::kSource);
                std::vector<ChromaPlane> src;
                const Rows srcKinds[2] = {k.srcCb, k.srcCr}, dstKinds[2] = {k.dstCb, k.dstCr};
                for (int c = 0; c < (from.planar ? 2 : 1); ++c) {
                    src.push_back(chromaPlaneOf(from, w, chromaRows(from, h), srcKinds[c], 2, Plane::kSource));
                    fillSource(from, src.back(), c);
                }
                const ChromaPlane& srcCr = src[from.planar ? 1 : 0];
                const Src s{y.data(), src[0].plane.data(), from.planar ? srcCr.plane.data() : nullptr,
                            y.stride(),   src[0].stride,       srcCr.stride};

                // Room for the last element: a roomy row, a 4:4:4 source row,
                // or a planar source of width 1 (its one byte serves every row).
                auto sourceRoom = [&](int c) {
                    const int plane = from.planar ? c : 0;
                    return from.sub == k444 || roomy(srcKinds[plane]) || src[plane].shared;
                };
                bool carried[2];
                for (int c = 0; c < 2; ++c)
                    carried[c] = to.planar ? roomy(dstKinds[c]) && sourceRoom(c)
                                           : roomy(k.dstCb) && sourceRoom(0) && sourceRoom(1);
                const Bytes& keptRow = from.sub == k444 ? kept.from444 : kept.from42x;
                const bool copiesHalfPair = !from.planar && !to.planar && from.sub != k444;

                std::vector<Bytes> payloads[2];
                forEachBinding([&](Binding b) {
                    Plane oy(w, h, kPacked, 3);
                    std::vector<ChromaPlane> dst, before;
                    for (int c = 0; c < (to.planar ? 2 : 1); ++c) {
                        const uint32_t seed = static_cast<uint32_t>(4 + c);
                        dst.push_back(chromaPlaneOf(to, w, chromaRows(to, h), dstKinds[c], seed, Plane::kDestination));
                        before.push_back(chromaPlaneOf(to, w, chromaRows(to, h), dstKinds[c], seed, Plane::kDestination));
                    }
                    const ChromaPlane& dstCr = dst[to.planar ? 1 : 0];
                    const Dst d{oy.data(), dst[0].plane.data(), to.planar ? dst[1].plane.data() : nullptr,
                                oy.stride(), dst[0].stride,     dstCr.stride};
                    cv.call(s, d, w, h);

                    const std::string where = context + " " + nameOf(b);
                    for (uint32_t i = 0; i < chromaRows(to, h); ++i) {
                        const uint32_t sr = from.sub == k420 ? (to.sub == k420 ? i : i / 2)
                                                             : (to.sub == k420 ? 2 * i : i);
                        for (int c = 0; c < 2; ++c) {
                            const uint32_t shift = src[from.planar ? c : 0].shared ? 0 : sr;
                            const int plane = to.planar ? c : 0;
                            const uint8_t* row = dst[plane].plane.row(i);
                            const uint8_t* old = before[plane].plane.row(i);
                            auto at = [&](uint32_t k) { return to.planar ? k : 2 * k + c; };
                            Bytes got, want;
                            for (uint32_t x = 0; x < n; ++x) {
                                got.push_back(row[at(x)]);
                                want.push_back(static_cast<uint8_t>(keptRow[x] + shift + 5 * c));
                            }
                            // Element n where the row has room for it (the Cb of
                            // a pair row's last pair always: it is byte w-1).
                            if (roomy(dstKinds[plane]) || (!to.planar && c == 0)) {
                                got.push_back(row[at(n)]);
                                if (carried[c] || (copiesHalfPair && c == 0))
                                    want.push_back(static_cast<uint8_t>(keptRow[n] + shift + 5 * c));
                                else
                                    want.push_back(old[at(n)]);
                            }
                            EXPECT_EQ(got, want) << where << ", row " << i << ", channel " << c;
                        }
                    }
                    // A planar row of width 1 without room is written nowhere.
                    for (size_t i = 0; i < dst.size(); ++i) {
                        if (dst[i].shared) {
                            EXPECT_EQ(rowOf(dst[i].plane, 0), rowOf(before[i].plane, 0)) << where;
                        }
                    }
                    std::vector<Bytes> out;
                    for (const ChromaPlane& cp : dst) {
                        EXPECT_EQ(cp.plane.guardReport(), "") << where;
                        out.push_back(payloadOf(cp.plane));
                    }
                    payloads[b == Binding::C ? 0 : 1] = out;
                });
                EXPECT_EQ(payloads[0], payloads[1]) << context;
            }
    }
}

// The width-5 round trip through the entries: 4:4:4 Cb 10 20 30 40
// 50 down to 4:2:2 planes of stride 3 keeps 10 30 50, and back up the last
// column is 50 again; planar both ways interpolates the inner columns
// (10, (3*10+30+2)>>2 = 15, (10+3*30+2)>>2 = 25, 30), through pairs (stride
// 6) they are duplicated. Cr runs 5 higher.
TEST(YuvLayoutFixture, OddWidthRoundTripReturnsTheLastColumn)
{
    forEachBinding([](Binding b) {
        const Plane y = planeOf({{1, 2, 3, 4, 5}}), cb = planeOf({{10, 20, 30, 40, 50}}),
                    cr = planeOf({{15, 25, 35, 45, 55}});
        Plane hy(5, 1, kPadded, 2), hcb(3, 1, kPacked, 3), hcr(3, 1, kPacked, 4), hc(6, 1, kPacked, 5);
        Plane oy(5, 1, kPadded, 6), ocb(5, 1, kPadded, 7), ocr(5, 1, kPadded, 8);

        nrkColorYCbCr444PlanarToYCbCr422Planaru8(y.data(), cb.data(), cr.data(), 5, 1, 0, 0, 0, hy.data(), hcb.data(),
                                                 hcr.data(), 0, 3, 3);
        EXPECT_EQ(rowOf(hcb, 0), (Bytes{10, 30, 50})) << nameOf(b);
        EXPECT_EQ(rowOf(hcr, 0), (Bytes{15, 35, 55})) << nameOf(b);
        nrkColorYCbCr422PlanarToYCbCr444Planaru8(hy.data(), hcb.data(), hcr.data(), 5, 1, 0, 3, 3, oy.data(),
                                                 ocb.data(), ocr.data(), 0, 0, 0);
        EXPECT_EQ(rowOf(ocb, 0), (Bytes{10, 15, 25, 30, 50})) << nameOf(b);
        EXPECT_EQ(rowOf(ocr, 0), (Bytes{15, 20, 30, 35, 55})) << nameOf(b);

        nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8(y.data(), cb.data(), cr.data(), 5, 1, 0, 0, 0, hy.data(),
                                                       hc.data(), 0, 6);
        EXPECT_EQ(rowOf(hc, 0), (Bytes{10, 15, 30, 35, 50, 55})) << nameOf(b);
        nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8(hy.data(), hc.data(), 5, 1, 0, 6, oy.data(), ocb.data(),
                                                       ocr.data(), 0, 0, 0);
        EXPECT_EQ(rowOf(ocb, 0), (Bytes{10, 10, 30, 30, 50})) << nameOf(b);
        EXPECT_EQ(rowOf(ocr, 0), (Bytes{15, 15, 35, 35, 55})) << nameOf(b);
        for (const Plane* p : {&hcb, &hcr, &hc, &ocb, &ocr}) EXPECT_EQ(p->guardReport(), "") << nameOf(b);
    });
}

// Width 1: the pseudo-planar 4:2:x to 4:2:x row copy moves the row's one
// byte where the rows are one byte (half a pair) apart.
TEST(YuvLayoutFixture, WidthOneCopiesTheSingleChromaByteOfPseudoPlanarRows)
{
    forEachBinding([](Binding) {
        const Plane y = planeOf({{9}, {8}}), c = planeOf({{77}, {66}}, kPacked);
        Plane oy(1, 2, kPadded, 2), oc(1, 1, kPacked, 3);
        nrkFuncTable.nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8_[NRK_IMPL_C](
            y.data(), c.data(), 1, 2, y.stride(), c.stride(), oy.data(), oc.data(), oy.stride(), oc.stride());
        EXPECT_EQ(rowOf(oc, 0), Bytes{77});
        EXPECT_EQ(rowOf(oy, 1), Bytes{8});
        EXPECT_TRUE(oy.guardsIntact() && oc.guardsIntact());
    });
}

// The sample program's conversion on its width: luma rows copied, chroma row
// k of the output is source chroma row 2k.
TEST(YuvLayoutFixture, FourTwoTwoToFourTwoZeroPseudoPlanarOnTheSampleWidth)
{
    forEachBinding([](Binding) {
        const uint32_t w = 3840, h = 6;
        Plane y(w, h, kPacked, 1, Plane::kSource), c(w, h, kPacked, 2, Plane::kSource);
        for (size_t r = 0; r < h; ++r) std::memset(c.row(r), static_cast<int>(r + 1), w);
        Plane oy(w, h, kPacked, 3), oc(w, h / 2, kPacked, 4);
        nrkFuncTable.nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8_[NRK_IMPL_C](
            y.data(), c.data(), w, h, w, w, oy.data(), oc.data(), w, w);
        EXPECT_EQ(firstDifference(oy, y), "");
        for (size_t k = 0; k < h / 2; ++k) EXPECT_EQ(rowOf(oc, k), Bytes(w, static_cast<uint8_t>(2 * k + 1)));
        EXPECT_TRUE(oy.guardsIntact() && oc.guardsIntact());
    });
}

// Even-row reading steps two chroma strides at a time: with a 2 GiB + 16
// stride, source chroma row 2 is 4 GiB + 32 in, where a 32-bit offset
// would wrap to 32. The source lives in a sparse mapping.
TEST(YuvLayoutLargeImage, EvenChromaRowsBeyondFourGiB)
{
    const size_t stride = (size_t{2} << 30) + 16;
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 4 GiB sparse mapping here";
    uint8_t* c = block.data();
    for (size_t r = 0; r < 3; ++r) std::memset(c + r * stride, static_cast<int>(r + 1), 8);
    const Plane y(8, 4, kPacked, 1, Plane::kSource);
    forEachBinding([&](Binding) {
        Plane oy(8, 4, kPacked, 2), oc(8, 2, kPacked, 3);
        nrkFuncTable.nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8_[NRK_IMPL_C](
            y.data(), c, 8, 4, 8, static_cast<uint32_t>(stride), oy.data(), oc.data(), 8, 8);
        EXPECT_EQ(rowOf(oc, 1), Bytes(8, 3));
    });
}

// ---- Resampling row kernels, C against NEON --------------------------------

namespace {

size_t same(size_t n) { return n; }
size_t half(size_t n) { return n / 2; }
size_t twice(size_t n) { return 2 * n; }
size_t evenPairBytes(size_t n) { return 2 * (n / 2); }
size_t fourTimes(size_t n) { return 4 * n; }

const RowKernelCase kResamplers[] = {
    {"downsample_horizontal", {same}, {half},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(downsample_horizontal_)(s[0].data(), o[0].data(), n);
     }},
    {"downsample_horizontal_i", {twice}, {evenPairBytes},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(downsample_horizontal_i_)(s[0].data(), o[0].data(), n);
     }},
    {"downsample_and_interleave_horizontal", {same, same}, {evenPairBytes},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(downsample_and_interleave_horizontal_)(s[0].data(), s[1].data(), o[0].data(), n);
     }},
    {"upsample_and_interleave_horizontal", {same, same}, {fourTimes},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(upsample_and_interleave_horizontal_)(s[0].data(), s[1].data(), o[0].data(), n);
     }},
    {"downsample_and_deinterleave_horizontal", {twice}, {half, half},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(downsample_and_deinterleave_horizontal_)(s[0].data(), o[0].data(), o[1].data(), n);
     }},
    {"upsample_and_deinterleave_horizontal", {twice}, {twice, twice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(upsample_and_deinterleave_horizontal_)(s[0].data(), o[0].data(), o[1].data(), n);
     }},
};

} // namespace

TEST(YuvLayoutBinding, ModesSwitchTheResamplersBehindTheHelperPointers)
{
    EXPECT_TRUE(bindingsSwitch(downsample_horizontal_));
    EXPECT_TRUE(bindingsSwitch(downsample_horizontal_i_));
    EXPECT_TRUE(bindingsSwitch(downsample_and_interleave_horizontal_));
    EXPECT_TRUE(bindingsSwitch(upsample_and_interleave_horizontal_));
    EXPECT_TRUE(bindingsSwitch(downsample_and_deinterleave_horizontal_));
    EXPECT_TRUE(bindingsSwitch(upsample_and_deinterleave_horizontal_));
}

class YuvResamplingKernels : public testing::TestWithParam<RowKernelCase> {};

TEST_P(YuvResamplingKernels, NeonGivesTheCBytesAndStaysInsideTheRow)
{
    std::vector<uint32_t> lengths(70);
    std::iota(lengths.begin(), lengths.end(), 0u);
    for (uint32_t n : {95u, 96u, 97u, 255u}) lengths.push_back(n);
    expectRowKernelSameUnderBothBindings(GetParam(), lengths);
}

INSTANTIATE_TEST_SUITE_P(All, YuvResamplingKernels, testing::ValuesIn(kResamplers), CaseName());
