// Chroma up-sampling, deinterleaving and interleaving: hand-computed
// fixtures of each interpolation, the row kernels and the drivers C against
// NEON on awkward sizes, the packed-stride defaults and rows beyond 4 GiB.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

using Six = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);

// Runs an up-sampler of the six-argument form on src into a fresh guarded
// plane of outBytes x outRows under the current binding.
Plane upsample(Six fn, const Plane& src, uint32_t width, size_t outBytes, size_t outRows)
{
    Plane out(outBytes, outRows, kMisaligned, 2);
    fn(src.data(), width, static_cast<uint32_t>(src.rows()), src.stride(), out.data(), out.stride());
    EXPECT_EQ(out.guardReport(), "");
    return out;
}

} // namespace

// ---- Hand-computed fixtures, one per formula, under both bindings ---------

TEST(ChromaFixture, HorizontalPlanarInterpolatesThreeToOneAndCopiesTheEnds)
{
    forEachBinding([](Binding) {
        const Six fn = nrkFuncTable.nrkUpsampleHorizontalu8_[NRK_IMPL_C];
        EXPECT_EQ(rowOf(upsample(fn, planeOf({{0, 4, 8}}), 3, 6, 1), 0), (Bytes{0, 1, 3, 5, 7, 8}));
        EXPECT_EQ(rowOf(upsample(fn, planeOf({{7}}), 1, 2, 1), 0), (Bytes{7, 7}));

        // A ramp 4k over 40 samples (whole vectors, an 8-lane step and a
        // scalar tail): odd outputs (16k + 6) >> 2 = 4k + 1, even ones
        // (16k + 14) >> 2 = 4k + 3, i.e. output j = 2j - 1, and the last
        // output is the last sample, 156.
        Bytes ramp(40);
        for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<uint8_t>(4 * k);
        Bytes expected(80);
        for (size_t j = 1; j + 1 < expected.size(); ++j) expected[j] = static_cast<uint8_t>(2 * j - 1);
        expected.back() = 156;
        EXPECT_EQ(rowOf(upsample(fn, planeOf({ramp}), 40, 80, 1), 0), expected);
    });
}

TEST(ChromaFixture, HorizontalInterleavedInterpolatesEachChannel)
{
    forEachBinding([](Binding) {
        const Six fn = nrkFuncTable.nrkUpsampleHorizontalInterleavedu8_[NRK_IMPL_C];
        EXPECT_EQ(rowOf(upsample(fn, planeOf({{0, 100, 4, 200}}), 2, 8, 1), 0),
                  (Bytes{0, 100, 1, 125, 3, 175, 4, 200}));
        // One pair: duplicated.
        EXPECT_EQ(rowOf(upsample(fn, planeOf({{9, 250}}), 1, 4, 1), 0), (Bytes{9, 250, 9, 250}));
    });
}

TEST(ChromaFixture, VerticalInterpolatesEveryColumnIncludingAnOddLastOne)
{
    forEachBinding([](Binding) {
        const Six fn = nrkFuncTable.nrkUpsampleVerticalu8_[NRK_IMPL_C];
        const Plane out = upsample(fn, planeOf({{0, 0, 0}, {4, 4, 8}}), 3, 3, 4);
        EXPECT_EQ(rowOf(out, 0), (Bytes{0, 0, 0}));
        EXPECT_EQ(rowOf(out, 1), (Bytes{1, 1, 2}));
        EXPECT_EQ(rowOf(out, 2), (Bytes{3, 3, 6}));
        EXPECT_EQ(rowOf(out, 3), (Bytes{4, 4, 8}));

        // One row: two copies of it.
        const Plane single = upsample(fn, planeOf({{5, 6, 7}}), 3, 3, 2);
        EXPECT_EQ(rowOf(single, 0), (Bytes{5, 6, 7}));
        EXPECT_EQ(rowOf(single, 1), (Bytes{5, 6, 7}));

        // Interleaved rows use the same bytewise formula.
        const Plane pairs = upsample(nrkFuncTable.nrkUpsampleVerticalInterleavedu8_[NRK_IMPL_C],
                                     planeOf({{0, 40}, {4, 0}}), 1, 2, 4);
        EXPECT_EQ(rowOf(pairs, 1), (Bytes{1, 30}));
        EXPECT_EQ(rowOf(pairs, 2), (Bytes{3, 10}));
    });
}

TEST(ChromaFixture, TwoDimensionalMixesNineThreeThreeOne)
{
    forEachBinding([](Binding) {
        const Plane out = upsample(nrkFuncTable.nrkUpsample2Du8_[NRK_IMPL_C], planeOf({{0, 16}, {16, 16}}), 2, 4, 4);
        EXPECT_EQ(rowOf(out, 0), (Bytes{0, 4, 12, 16}));
        // Near row 0, far row 1: ends (0 + 16 + 2) >> 2 and (48 + 16 + 2) >> 2,
        // inner (0 + 48 + 48 + 16 + 8) >> 4 and (144 + 48 + 0 + 16 + 8) >> 4.
        EXPECT_EQ(rowOf(out, 1), (Bytes{4, 7, 13, 16}));
        EXPECT_EQ(rowOf(out, 2), (Bytes{12, 13, 15, 16}));
        EXPECT_EQ(rowOf(out, 3), (Bytes{16, 16, 16, 16}));

        // One interleaved pair and one row: its vertical mix (itself) twice.
        const Plane one = upsample(nrkFuncTable.nrkUpsample2DInterleavedu8_[NRK_IMPL_C], planeOf({{3, 200}}), 1, 4, 2);
        EXPECT_EQ(rowOf(one, 0), (Bytes{3, 200, 3, 200}));
        EXPECT_EQ(rowOf(one, 1), (Bytes{3, 200, 3, 200}));

        // Interleaved inner rows: per channel (3 * near + far + 2) >> 2 at the ends.
        const Plane two = upsample(nrkFuncTable.nrkUpsample2DInterleavedu8_[NRK_IMPL_C],
                                   planeOf({{0, 0, 16, 0}, {16, 4, 16, 4}}), 2, 8, 4);
        EXPECT_EQ(rowOf(two, 1), (Bytes{4, 1, 7, 1, 13, 1, 16, 1}));
    });
}

TEST(ChromaFixture, DeinterleaveSplitsPairsAndInterleaveMergesThem)
{
    forEachBinding([](Binding) {
        const Plane src = planeOf({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
        Plane d0(3, 2, kPadded, 3), d1(3, 2, kMisaligned, 4);
        nrkFuncTable.nrkDeinterleaveu8_[NRK_IMPL_C](src.data(), 3, 2, src.stride(), d0.data(), d0.stride(),
                                                    d1.data(), d1.stride());
        EXPECT_EQ(rowOf(d0, 1), (Bytes{7, 9, 11}));
        EXPECT_EQ(rowOf(d1, 0), (Bytes{2, 4, 6}));

        Plane merged(6, 2, kPacked, 5);
        nrkFuncTable.nrkInterleaveu8_[NRK_IMPL_C](d0.data(), d1.data(), 3, 2, d0.stride(), d1.stride(),
                                                  merged.data(), merged.stride());
        EXPECT_EQ(firstDifference(merged, src), "");
        EXPECT_TRUE(d0.guardsIntact() && d1.guardsIntact() && merged.guardsIntact());
    });
}

// The sample program's road: byte pairs 0xFF, 0x88 with packed (zero)
// destination strides give planes of 0xFF and 0x88.
TEST(ChromaFixture, DeinterleaveTakesZeroStridesAsPackedRows)
{
    forEachBinding([](Binding) {
        const uint32_t w = 3840, h = 4;
        Bytes src(2 * w * h);
        for (size_t i = 0; i < src.size(); i += 2) {
            src[i] = 0xFF;
            src[i + 1] = 0x88;
        }
        Plane d0(w * h, 1, kPacked, 6), d1(w * h, 1, kPacked, 7);
        nrkFuncTable.nrkDeinterleaveu8_[NRK_IMPL_C](src.data(), w, h, 0, d0.data(), 0, d1.data(), 0);
        const Bytes p0 = rowOf(d0, 0), p1 = rowOf(d1, 0);
        EXPECT_EQ(std::accumulate(p0.begin(), p0.end(), 0u), 255u * w * h);
        EXPECT_EQ(std::accumulate(p1.begin(), p1.end(), 0u), 136u * w * h);
        EXPECT_TRUE(d0.guardsIntact() && d1.guardsIntact());
    });
}

// A non-null copy row receives the interleaved source bytes as they are.
TEST(ChromaFixture, DeinterleaveKernelFillsTheCopyRowWhenGiven)
{
    forEachBinding([](Binding) {
        Bytes src(2 * 37);
        std::iota(src.begin(), src.end(), 0);
        Plane cb(37, 1, kPacked, 8), cr(37, 1, kPacked, 9), copy(74, 1, kPacked, 10);
        NRK_HELPER_CALL(inrk_yuv_deinterleave_cbcr_)(src.data(), 37, cb.data(), cr.data(), copy.data());
        EXPECT_EQ(rowOf(copy, 0), src);
        EXPECT_EQ(cr.row(0)[36], 73);
        EXPECT_TRUE(cb.guardsIntact() && cr.guardsIntact() && copy.guardsIntact());
    });
}

// ---- Row kernels, C against NEON -------------------------------------------

// The comparisons below mean something only if the two bindings really put
// different kernels behind the helper pointers.
TEST(ChromaBinding, ModesSwitchTheKernelsBehindTheHelperPointers)
{
    EXPECT_TRUE(bindingsSwitch(chroma_up_hori_planar_));
    EXPECT_TRUE(bindingsSwitch(chroma_up_2d_planar_));
    EXPECT_TRUE(bindingsSwitch(chroma_up_vert_));
    EXPECT_TRUE(bindingsSwitch(chroma_up_hori_));
    EXPECT_TRUE(bindingsSwitch(chroma_up_2d_));
    EXPECT_TRUE(bindingsSwitch(inrk_yuv_deinterleave_cbcr_));
    EXPECT_TRUE(bindingsSwitch(inrk_yuv_interleave_chroma_));
}

namespace {

size_t same(size_t n) { return n; }
size_t twice(size_t n) { return 2 * n; }
// Interleaved up-samplers count bytes; an odd last byte is no pair.
size_t pairsTwice(size_t n) { return 2 * (n & ~size_t{1}); }

std::vector<uint32_t> kernelLengths()
{
    std::vector<uint32_t> lengths(50);
    std::iota(lengths.begin(), lengths.end(), 0u);
    for (uint32_t n : {63u, 64u, 65u, 100u, 257u}) lengths.push_back(n);
    return lengths;
}

const RowKernelCase kChromaKernels[] = {
    {"chroma_up_hori_planar", {same}, {twice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(chroma_up_hori_planar_)(s[0].data(), o[0].data(), n);
     }},
    {"chroma_up_2d_planar", {same, same}, {twice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(chroma_up_2d_planar_)(s[0].data(), s[1].data(), o[0].data(), n);
     }},
    {"chroma_up_vert", {twice, twice}, {twice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(chroma_up_vert_)(s[0].data(), s[1].data(), o[0].data(), n);
     }},
    {"chroma_up_hori", {same}, {pairsTwice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(chroma_up_hori_)(s[0].data(), o[0].data(), n);
     }},
    {"chroma_up_2d", {same, same}, {pairsTwice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(chroma_up_2d_)(s[0].data(), s[1].data(), o[0].data(), n);
     }},
    {"inrk_yuv_deinterleave_cbcr", {twice}, {same, same},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(inrk_yuv_deinterleave_cbcr_)(s[0].data(), n, o[0].data(), o[1].data(), nullptr);
     }},
    {"inrk_yuv_interleave_chroma", {same, same}, {twice},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
         NRK_HELPER_CALL(inrk_yuv_interleave_chroma_)(o[0].data(), n, s[0].data(), s[1].data());
     }},
};

} // namespace

class ChromaRowKernels : public testing::TestWithParam<RowKernelCase> {};

TEST_P(ChromaRowKernels, NeonGivesTheCBytesAndStaysInsideTheRow)
{
    expectRowKernelSameUnderBothBindings(GetParam(), kernelLengths());
}

INSTANTIATE_TEST_SUITE_P(All, ChromaRowKernels, testing::ValuesIn(kChromaKernels), CaseName());

// ---- Drivers, C against NEON on awkward geometries --------------------------

namespace {

// Plane sizes as multiples of the width (bytes per row) and height (rows).
struct Scale {
    uint32_t bytesPerWidth;
    uint32_t rowsPerHeight;
};

struct DriverCase {
    const char* name;
    std::vector<Scale> sources;
    std::vector<Scale> outputs;
    void (*call)(const std::vector<Plane>& src, std::vector<Plane>& out, uint32_t w, uint32_t h);
};

void PrintTo(const DriverCase& d, std::ostream* os) { *os << d.name; }

template <Six (&Slots)[NRK_IMPL_MAX]>
void viaSix(const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t w, uint32_t h)
{
    Slots[NRK_IMPL_C](s[0].data(), w, h, s[0].stride(), o[0].data(), o[0].stride());
}

const DriverCase kDrivers[] = {
    {"UpsampleVerticalu8", {{1, 1}}, {{1, 2}}, viaSix<nrkFuncTable.nrkUpsampleVerticalu8_>},
    {"UpsampleVerticalInterleavedu8", {{2, 1}}, {{2, 2}}, viaSix<nrkFuncTable.nrkUpsampleVerticalInterleavedu8_>},
    {"UpsampleHorizontalu8", {{1, 1}}, {{2, 1}}, viaSix<nrkFuncTable.nrkUpsampleHorizontalu8_>},
    {"UpsampleHorizontalInterleavedu8", {{2, 1}}, {{4, 1}}, viaSix<nrkFuncTable.nrkUpsampleHorizontalInterleavedu8_>},
    {"Upsample2Du8", {{1, 1}}, {{2, 2}}, viaSix<nrkFuncTable.nrkUpsample2Du8_>},
    {"Upsample2DInterleavedu8", {{2, 1}}, {{4, 2}}, viaSix<nrkFuncTable.nrkUpsample2DInterleavedu8_>},
    {"Deinterleaveu8", {{2, 1}}, {{1, 1}, {1, 1}},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t w, uint32_t h) {
         nrkFuncTable.nrkDeinterleaveu8_[NRK_IMPL_C](s[0].data(), w, h, s[0].stride(), o[0].data(), o[0].stride(),
                                                     o[1].data(), o[1].stride());
     }},
    {"Interleaveu8", {{1, 1}, {1, 1}}, {{2, 1}},
     [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t w, uint32_t h) {
         nrkFuncTable.nrkInterleaveu8_[NRK_IMPL_C](s[0].data(), s[1].data(), w, h, s[0].stride(), s[1].stride(),
                                                   o[0].data(), o[0].stride());
     }},
};

} // namespace

class ChromaDrivers : public testing::TestWithParam<DriverCase> {};

TEST_P(ChromaDrivers, NeonKernelsGiveTheCBytesOnAwkwardGeometries)
{
    const DriverCase& d = GetParam();
    for (const Geometry& g : awkwardGeometries()) {
        std::vector<Plane> sources;
        for (size_t i = 0; i < d.sources.size(); ++i)
            sources.emplace_back(size_t{d.sources[i].bytesPerWidth} * g.width,
                                 size_t{d.sources[i].rowsPerHeight} * g.height, g.layout, 11 + i, Plane::kSource);
        std::vector<PlaneShape> outputs;
        for (const Scale& s : d.outputs)
            outputs.push_back({size_t{s.bytesPerWidth} * g.width, size_t{s.rowsPerHeight} * g.height, g.layout});
        expectSameUnderBothBindings(std::string(d.name) + " " + g.name(), outputs,
                                    [&](std::vector<Plane>& out) { d.call(sources, out, g.width, g.height); });
    }
}

INSTANTIATE_TEST_SUITE_P(All, ChromaDrivers, testing::ValuesIn(kDrivers), CaseName());

// ---- Rows past 4 GiB ----------------------------------------------------------

// Row r of a plane lies at r * stride however large: with a 3 GiB stride,
// row 2 is 6 GiB in, where a 32-bit offset would wrap to 2 GiB. The planes
// live in a sparse mapping; only the touched pages take memory.
TEST(ChromaLargeImage, DeinterleaveAddressesRowsBeyondFourGiB)
{
    const size_t stride = size_t{3} << 30;
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    uint8_t* base = block.data();
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 16; ++i) base[r * stride + i] = static_cast<uint8_t>(16 * r + i + 1);
    forEachBinding([&](Binding) {
        Plane d0(8, 3, kPacked, 12), d1(8, 3, kPacked, 13);
        nrkFuncTable.nrkDeinterleaveu8_[NRK_IMPL_C](base, 8, 3, static_cast<uint32_t>(stride), d0.data(), d0.stride(),
                                                    d1.data(), d1.stride());
        EXPECT_EQ(rowOf(d0, 2), (Bytes{33, 35, 37, 39, 41, 43, 45, 47}));
        EXPECT_EQ(rowOf(d1, 2), (Bytes{34, 36, 38, 40, 42, 44, 46, 48}));
    });
}
