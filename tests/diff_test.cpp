// Absolute and image differences: every NEON member against its C member on
// awkward geometries (odd byte strides for wider elements, guard bytes,
// NaN and the int32 extremes among the inputs); the stated values and the
// per-channel values of the interleaved forms under both bindings; rows
// beyond 4 GiB; and OpenCV as a peer.
#include "common/norlakRemoteApi.h"
#include "support/elementCases.h"

#include <gtest/gtest.h>

#include <limits>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

// A double holds both int32 limits exactly, so they can stand beside small values such as -5 or 7
// in the same lists of inputs and results.
constexpr double kMin32 = std::numeric_limits<int32_t>::min(), kMax32 = std::numeric_limits<int32_t>::max();

// (src1, src1Stride, src2, src2Stride, srcWidth, srcHeight, dst, dstStride).
template <class T>
MemberCase absDiffV2(std::string name, void (*entry)(const T*, uint32_t, const T*, uint32_t, uint32_t, uint32_t, T*, uint32_t))
{
    // The 1 is the number of elements per pixel, as it is 1 + sizeof...(V) in absDiffValues. The
    // lambda copies the entry pointer, so the case stays usable after this call has returned.
    return {std::move(name), {elemOf<T>(), elemOf<T>()}, elemOf<T>(), 1,
            [entry](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                // Each source passes its own stride directly behind its pointer, unlike the older
                // entries, where one source stride follows the sizes.
                entry(s[0].as<T>(), s[0].stride, s[1].as<T>(), s[1].stride, w, h, d.as<T>(), d.stride);
            }};
}

// One value per channel: (src, values..., srcWidth, srcHeight, srcStride,
// dst, dstStride).
template <class F, class T, class... V>
MemberCase absDiffValues(std::string name, F entry, T first, V... rest)
{
    // T is deduced from the first value and not from the entry, so callers must spell the type:
    // uint8_t{77} describes a byte image, whereas a plain 77 would make it an int32 one. Three
    // values give 3 elements per pixel, and a width of 7 then means rows of 21 elements.
    return {std::move(name), {elemOf<T>()}, elemOf<T>(), 1 + sizeof...(V),
            [entry, first, rest...](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                entry(s[0].as<T>(), first, rest..., w, h, s[0].stride, d.as<T>(), d.stride);
            }};
}

// This entry takes both source strides after the sizes and returns a status, so neither absDiffV2
// nor diff fits it. The lambda checks the status on each run, which keeps a refused call from
// passing as a mere difference in pixels.
const MemberCase kImageDiffu8f32v2 = {
    "ImageDiffu8f32_v2", {Elem::u8, Elem::u8}, Elem::f32, 1, [](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
        EXPECT_EQ(nrkImageDiffu8f32_v2(s[0].as<uint8_t>(), s[1].as<uint8_t>(), w, h, s[0].stride, s[1].stride,
                                       d.as<float>(), d.stride),
                  NORLAK_SUCCESS);
    }};

// nrkImageDiffu8 has no strides: packed planes only.
const MemberCase kImageDiffu8 = {"ImageDiffu8", {Elem::u8, Elem::u8}, Elem::u8, 1,
                                 [](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                                     // The strides in s and d are dropped here. On a padded or
                                     // misaligned layout the member would take padding for pixels,
                                     // so this case may be run on packed geometries alone and is
                                     // kept out of mainCases.
                                     nrkImageDiffu8(s[0].as<uint8_t>(), s[1].as<uint8_t>(), w, h, d.as<uint8_t>());
                                 }};

std::vector<MemberCase> mainCases()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The channel values carry the awkward inputs: both int32 extremes make differences that leave
    // the int32 range, and the float lists hold a NaN, a huge 1e30, a negative zero and the
    // subnormal -1e-40. A new member listed here joins the C against NEON comparison without
    // further code.
    return {
        diff("AbsDiffu8", nrkAbsDiffu8),
        diff("AbsDiffs32", nrkAbsDiffs32),
        diff("AbsDifff32", nrkAbsDifff32),
        absDiffV2("AbsDiffu8_v2", nrkAbsDiffu8_v2),
        absDiffV2("AbsDiffs32_v2", nrkAbsDiffs32_v2),
        absDiffV2("AbsDifff32_v2", nrkAbsDifff32_v2),
        absDiffValues("AbsDiffVu8", nrkAbsDiffVu8, uint8_t{77}),
        absDiffValues("AbsDiffVs32", nrkAbsDiffVs32, int32_t{-5}),
        absDiffValues("AbsDiffVf32", nrkAbsDiffVf32, 0.75f),
        absDiffValues("AbsDiffVc4u8", nrkAbsDiffVc4u8, uint8_t{0}, uint8_t{100}, uint8_t{200}, uint8_t{255}),
        absDiffValues("AbsDiffVc4s32", nrkAbsDiffVc4s32, int32_t{-2147483647 - 1}, int32_t{0}, int32_t{2147483647}, int32_t{-9}),
        absDiffValues("AbsDiffVc4f32", nrkAbsDiffVc4f32, 1.5f, -2.5f, nan, 1e30f),
        absDiffValues("AbsDiffVc3u8", nrkAbsDiffVc3u8, uint8_t{10}, uint8_t{20}, uint8_t{30}),
        absDiffValues("AbsDiffVc3s32", nrkAbsDiffVc3s32, int32_t{2147483647}, int32_t{-3}, int32_t{40000}),
        absDiffValues("AbsDiffVc3f32", nrkAbsDiffVc3f32, -0.0f, 3.25f, -1e-40f),
        diff("ImageDiffu8_v2", nrkImageDiffu8_v2),
        diff("ImageDiffs16", nrkImageDiffs16),
        diff("ImageDifff32", nrkImageDifff32),
        diff("ImageDiffu8f32", nrkImageDiffu8f32),
        diff("ImageDiffu8s8", nrkImageDiffu8s8),
        kImageDiffu8f32v2,
    };
}

// The list is built at the first call and then handed out by reference. It copies
// kImageDiffu8f32v2, a namespace-scope object, so nothing initialised earlier than that object may
// call this.
const std::vector<MemberCase>& allMembers()
{
    static const std::vector<MemberCase> cases = mainCases();
    return cases;
}

// GoogleTest appends this to the test's name, so the names in mainCases have to be unique and made
// of letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<MemberCase>& info) { return info.param.name; }

} // namespace

// ---- C against NEON ----------------------------------------------------------

TEST(DiffBindings, NeonModeSelectsTheNeonMembers)
{
    // If this mode quietly chose a C member, the comparisons below would hold C against C and
    // still pass. The binding is global state, so the test leaves C bound at its end.
    bind(Binding::Neon);
    // The names checked here are not all those of the entries called in mainCases: ImageDiffs16_v2
    // stands here where the list calls nrkImageDiffs16, and ImageDiffu8f32_v4 is here as well as
    // _v3.
    NRK_EXPECT_NEON_MEMBER(AbsDiffu8) NRK_EXPECT_NEON_MEMBER(AbsDiffs32) NRK_EXPECT_NEON_MEMBER(AbsDifff32)
    NRK_EXPECT_NEON_MEMBER(AbsDiffu8_v2) NRK_EXPECT_NEON_MEMBER(AbsDiffs32_v2) NRK_EXPECT_NEON_MEMBER(AbsDifff32_v2)
    NRK_EXPECT_NEON_MEMBER(AbsDiffVu8) NRK_EXPECT_NEON_MEMBER(AbsDiffVs32) NRK_EXPECT_NEON_MEMBER(AbsDiffVf32)
    NRK_EXPECT_NEON_MEMBER(AbsDiffVc4u8) NRK_EXPECT_NEON_MEMBER(AbsDiffVc4s32) NRK_EXPECT_NEON_MEMBER(AbsDiffVc4f32)
    NRK_EXPECT_NEON_MEMBER(AbsDiffVc3u8) NRK_EXPECT_NEON_MEMBER(AbsDiffVc3s32) NRK_EXPECT_NEON_MEMBER(AbsDiffVc3f32)
    NRK_EXPECT_NEON_MEMBER(ImageDiffu8_v2) NRK_EXPECT_NEON_MEMBER(ImageDiffs16_v2) NRK_EXPECT_NEON_MEMBER(ImageDifff32_v2)
    NRK_EXPECT_NEON_MEMBER(ImageDiffu8f32_v3) NRK_EXPECT_NEON_MEMBER(ImageDiffu8s8_v2)
    NRK_EXPECT_NEON_MEMBER(ImageDiffu8f32_v4)
    bind(Binding::C);
}

class DiffMembers : public testing::TestWithParam<MemberCase> {};

TEST_P(DiffMembers, NeonGivesTheCBitsOnAwkwardGeometries) { expectSameCAndNeon(GetParam(), awkwardGeometries()); }

INSTANTIATE_TEST_SUITE_P(All, DiffMembers, testing::ValuesIn(allMembers()), caseName);

TEST(DiffBindings, ImageDiffu8WithoutStridesOnPackedImages)
{
    std::vector<Geometry> packed;
    // Both conditions are needed: pad makes rows further apart than their width, and misalign
    // shifts where they start. Neither can be told to a member without strides.
    for (const Geometry& g : awkwardGeometries())
        if (g.layout.pad == 0 && g.layout.misalign == 0) packed.push_back(g);
    // With no geometry left the comparison would have nothing to run and would pass, so an empty
    // list has to fail here.
    ASSERT_FALSE(packed.empty());
    expectSameCAndNeon(kImageDiffu8, packed);
}

// ---- Stated values, every column -------------------------------------------------

TEST(DiffValues, ImageDifferencesClampSaturateOrHalve)
{
    // 10 - 200 is -190, which clamps to 0; wrapping in a byte would give 66. The next line swaps
    // the operands and gets the full 190.
    expectEverywhere(diff("ImageDiffu8_v2", nrkImageDiffu8_v2), {10, 200}, 0);
    expectEverywhere(diff("ImageDiffu8_v2", nrkImageDiffu8_v2), {200, 10}, 190);
    // 30000 + 10000 is 40000, above the int16 maximum, and the mirrored inputs give -40000, so the
    // two lines pin saturation at either end.
    expectEverywhere(diff("ImageDiffs16", nrkImageDiffs16), {30000, -10000}, 32767);
    expectEverywhere(diff("ImageDiffs16", nrkImageDiffs16), {-30000, 10000}, -32768);
    expectEverywhere(diff("ImageDifff32", nrkImageDifff32), {1.5, 4}, -2.5);
    expectEverywhere(diff("ImageDiffu8f32", nrkImageDiffu8f32), {0, 255}, -255);
    expectEverywhere(kImageDiffu8f32v2, {255, 0}, 255);
    // The signed 8-bit result is half the difference, cut toward zero: 255 / 2 gives 127, -255 / 2
    // gives -127 and 1 / 2 gives 0. An arithmetic shift right would turn -255 into -128, which is
    // what the second of these lines catches.
    expectEverywhere(diff("ImageDiffu8s8", nrkImageDiffu8s8), {255, 0}, 127);
    expectEverywhere(diff("ImageDiffu8s8", nrkImageDiffu8s8), {0, 255}, -127);
    expectEverywhere(diff("ImageDiffu8s8", nrkImageDiffu8s8), {3, 2}, 0);
    // Packed by definition: 37 x 3 as one long row.
    forEachBinding([](Binding) {
        const auto rows = runUniform(kImageDiffu8, {10, 200}, 37, 3, kPacked);
        // Comparing with a vector of 37 zeros checks the row's length along with its values; 10 -
        // 200 clamps to 0 in this member too.
        for (const auto& row : rows) EXPECT_EQ(row, std::vector<double>(37, 0));
    });
}

// int32 differences beyond the int32 range keep the low 32 bits of the
// exact magnitude in every column: 2^32 - 1 reads as -1, 2^31 as INT32_MIN.
TEST(DiffValues, AbsoluteDifferencesAreExactModuloTheElement)
{
    // The smaller value comes first, so a plain byte subtraction would wrap to 66; the magnitude
    // is 190.
    expectEverywhere(diff("AbsDiffu8", nrkAbsDiffu8), {10, 200}, 190);
    expectEverywhere(absDiffV2("AbsDiffu8_v2", nrkAbsDiffu8_v2), {255, 0}, 255);
    expectEverywhere(diff("AbsDiffs32", nrkAbsDiffs32), {-5, 7}, 12);
    expectEverywhere(diff("AbsDiffs32", nrkAbsDiffs32), {kMin32, kMax32}, -1);
    expectEverywhere(absDiffV2("AbsDiffs32_v2", nrkAbsDiffs32_v2), {0, kMin32}, kMin32);
    expectEverywhere(diff("AbsDifff32", nrkAbsDifff32), {1.5, -2.25}, 3.75);
    expectEverywhere(absDiffV2("AbsDifff32_v2", nrkAbsDifff32_v2), {-3, -3}, 0);
    expectEverywhere(absDiffValues("AbsDiffVu8", nrkAbsDiffVu8, uint8_t{200}), {10}, 190);
    // The value form must reduce like the two-source form: the magnitude is 4294967295, whose 32
    // bits read as -1.
    expectEverywhere(absDiffValues("AbsDiffVs32", nrkAbsDiffVs32, int32_t{2147483647}), {kMin32}, -1);
    expectEverywhere(absDiffValues("AbsDiffVf32", nrkAbsDiffVf32, -0.5f), {2}, 2.5);
}

TEST(DiffValues, FloatDifferenceOfNotANumberIsNotANumber)
{
    forEachBinding([](Binding) {
        // NaN is unequal to itself, so the result cannot be stated as an expected value and
        // compared; the row is fetched and tested with isnan. A width of 37 is nine vectors of
        // four floats and one element over, so vector and tail code both count.
        const auto rows = runUniform(diff("AbsDifff32", nrkAbsDifff32), {std::numeric_limits<double>::quiet_NaN(), 1},
                                     37, 1, kPadded);
        for (double v : rows[0]) EXPECT_TRUE(std::isnan(v));
    });
}

// Every row starts with channel 0; 7 and 8 pixels of 3 bytes end after a
// 16-byte step with single bytes or with an 8-byte step; 2 pixels of 3
// int32 or float elements after a 4-element step; 37 pixels take whole
// cycles of vectors.
TEST(DiffValues, ChannelValuesCycleFromTheFirstElementOfEveryRow)
{
    // The source will be 0, so each output element is the channel value itself and a wrong
    // rotation shows at once as another multiple of 10.
    const MemberCase c3[] = {
        absDiffValues("AbsDiffVc3u8", nrkAbsDiffVc3u8, uint8_t{10}, uint8_t{20}, uint8_t{30}),
        absDiffValues("AbsDiffVc3s32", nrkAbsDiffVc3s32, int32_t{10}, int32_t{20}, int32_t{30}),
        absDiffValues("AbsDiffVc3f32", nrkAbsDiffVc3f32, 10.0f, 20.0f, 30.0f),
    };
    const MemberCase c4[] = {
        absDiffValues("AbsDiffVc4u8", nrkAbsDiffVc4u8, uint8_t{10}, uint8_t{20}, uint8_t{30}, uint8_t{40}),
        absDiffValues("AbsDiffVc4s32", nrkAbsDiffVc4s32, int32_t{10}, int32_t{20}, int32_t{30}, int32_t{40}),
        absDiffValues("AbsDiffVc4f32", nrkAbsDiffVc4f32, 10.0f, 20.0f, 30.0f, 40.0f),
    };
    forEachBinding([&](Binding) {
        for (Layout layout : {kPacked, kPadded, kMisaligned})
            for (uint32_t w : {1u, 2u, 7u, 8u, 37u}) {
                for (const MemberCase& c : c3)
                    for (const auto& row : runUniform(c, {0}, w, 3, layout))
                        for (size_t k = 0; k < row.size(); ++k)
                            ASSERT_EQ(row[k], 10.0 * (k % 3 + 1)) << c.name << " width " << w << " element " << k;
                // 25 lies between the values, so two channels subtract one way and two the other:
                // the expected cycle is 15, 5, 5, 15.
                for (const MemberCase& c : c4)
                    for (const auto& row : runUniform(c, {25}, w, 3, layout))
                        for (size_t k = 0; k < row.size(); ++k)
                            ASSERT_EQ(row[k], std::abs(25.0 - 10.0 * (k % 4 + 1))) << c.name << " width " << w;
            }
    });
}

// ---- Rows past 4 GiB ----------------------------------------------------------

// Row r lies r * stride bytes in however large: with a 3 GiB stride row 2 is
// 6 GiB in, where a 32-bit offset would wrap (for 16-bit elements too, whose
// rows are stride / 2 elements apart).
TEST(DiffLargeImage, RowsBeyondFourGiB)
{
    // 3 GiB is 3221225472, which still fits the uint32_t stride of the entries; the product with
    // the row number is what no longer fits 32 bits.
    const size_t stride = size_t{3} << 30;
    const SparseBlock block(2 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    uint8_t* base = block.data();
    // Just 20 bytes at each of two places per row are written, so few pages of the mapping are
    // touched. The second source lies 64 bytes into the same rows and therefore shares the stride.
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 20; ++i) {
            base[r * stride + i] = static_cast<uint8_t>(10 * r + i);
            base[r * stride + 64 + i] = static_cast<uint8_t>(100 - i);
        }
    forEachBinding([&](Binding) {
        uint8_t d8[3 * 20];
        nrkAbsDiffu8(base, base + 64, 20, 3, static_cast<uint32_t>(stride), d8, 20);
        // d8[40] starts row 2, where the sources hold 20 + i and 100 - i: the result is 80 at i =
        // 0. A wrapped offset would land at 2 GiB, where the test has written nothing.
        for (size_t i = 0; i < 20; ++i) EXPECT_EQ(d8[40 + i], std::abs(int(20 + i) - int(100 - i))) << i;

        int16_t d16[3 * 10];
        nrkImageDiffs16(reinterpret_cast<const int16_t*>(base), reinterpret_cast<const int16_t*>(base + 64), 10, 3,
                        static_cast<uint32_t>(stride), d16, 20);
        // Element 23 of the output is row 2, column 3, thus 6 bytes into each source row. On a
        // little-endian machine the bytes 26, 27 and 94, 93 read as 6938 and 23902; their
        // difference, -16964, fits int16, so saturation plays no part.
        int16_t a, b;
        std::memcpy(&a, base + 2 * stride + 6, 2);
        std::memcpy(&b, base + 2 * stride + 64 + 6, 2);
        EXPECT_EQ(d16[23], a - b);
    });
}

// ---- OpenCV as a peer ----------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

TEST(DiffOpenCV, AbsoluteAndSaturatedDifferencesAreExact)
{
    cv::setNumThreads(1);
    const int rows = 5, cols = 67;
    cv::RNG rng(3);
    // Both operands of a pair have the same size and type and hence the same row step, so passing
    // the step of the first for both is right.
    cv::Mat a8(rows, cols, CV_8U), b8(rows, cols, CV_8U), a16(rows, cols, CV_16S), b16(rows, cols, CV_16S);
    cv::Mat af(rows, cols, CV_32F), bf(rows, cols, CV_32F), ai(rows, cols, CV_32S), bi(rows, cols, CV_32S);
    // The upper bound of a uniform fill is exclusive for integers, so 256 and 32768 are needed to
    // reach 255 and 32767.
    rng.fill(a8, cv::RNG::UNIFORM, 0, 256);
    rng.fill(b8, cv::RNG::UNIFORM, 0, 256);
    rng.fill(a16, cv::RNG::UNIFORM, -32768, 32768);
    rng.fill(b16, cv::RNG::UNIFORM, -32768, 32768);
    rng.fill(af, cv::RNG::UNIFORM, -1e6, 1e6);
    rng.fill(bf, cv::RNG::UNIFORM, -1e6, 1e6);
    // Within half the int32 range, where OpenCV's saturation does not act.
    rng.fill(ai, cv::RNG::UNIFORM, -(1 << 30), 1 << 30);
    // The largest possible magnitude is (2^30 - 1) + 2^30 = 2^31 - 1, which is exactly INT32_MAX.
    // Wider bounds would make the two libraries differ by design.
    rng.fill(bi, cv::RNG::UNIFORM, -(1 << 30), 1 << 30);
    auto step = [](const cv::Mat& m) { return static_cast<uint32_t>(m.step); };
    forEachBinding([&](Binding) {
        cv::Mat ours, peer;
        // The infinity norm is the largest absolute difference of any element, so 0 means that all
        // elements are equal.
        auto same = [&](const char* what) { EXPECT_EQ(cv::norm(ours, peer, cv::NORM_INF), 0.0) << what; };

        ours.create(rows, cols, CV_8U);
        nrkAbsDiffu8(a8.data, b8.data, cols, rows, step(a8), ours.data, step(ours));
        cv::absdiff(a8, b8, peer);
        same("AbsDiffu8");
        nrkAbsDiffVu8(a8.data, 99, cols, rows, step(a8), ours.data, step(ours));
        cv::absdiff(a8, cv::Scalar(99), peer);
        same("AbsDiffVu8");
        nrkImageDiffu8_v2(a8.data, b8.data, cols, rows, step(a8), ours.data, step(ours));
        // OpenCV's subtract saturates to the element type: negative results become 0 for bytes,
        // and the int16 differences further down clamp at both ends.
        cv::subtract(a8, b8, peer);
        same("ImageDiffu8_v2");

        ours.create(rows, cols, CV_16S);
        nrkImageDiffs16(a16.ptr<int16_t>(), b16.ptr<int16_t>(), cols, rows, step(a16), ours.ptr<int16_t>(), step(ours));
        cv::subtract(a16, b16, peer);
        same("ImageDiffs16");

        ours.create(rows, cols, CV_32F);
        nrkAbsDifff32(af.ptr<float>(), bf.ptr<float>(), cols, rows, step(af), ours.ptr<float>(), step(ours));
        // A float difference is rounded once, with no order of operations to choose, so equality
        // can be demanded here instead of a tolerance.
        cv::absdiff(af, bf, peer);
        same("AbsDifff32");
        nrkImageDifff32(af.ptr<float>(), bf.ptr<float>(), cols, rows, step(af), ours.ptr<float>(), step(ours));
        cv::subtract(af, bf, peer);
        same("ImageDifff32");

        ours.create(rows, cols, CV_32S);
        nrkAbsDiffs32(ai.ptr<int32_t>(), bi.ptr<int32_t>(), cols, rows, step(ai), ours.ptr<int32_t>(), step(ours));
        cv::absdiff(ai, bi, peer);
        same("AbsDiffs32");
    });
}

#endif
