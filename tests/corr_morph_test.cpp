// Correlation, convolution, separable correlation and morphology: every
// member under the C and the NEON slot against a direct model of its
// definition (awkward sizes and strides, guard bytes, untouched pixels), the
// stated values as hand-computed fixtures, the mended faults (exact
// valid-region sums, reflected borders, refused border types, negative
// kernel sizes, tmp sized by the width, huge window sizes, refused scratch
// memory), and OpenCV as a peer where it computes the same thing.
#include "common/norlakHelper.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/planes.h"
#include "support/slotPlanes.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

template <class T>
T* as(Plane& p)
{
    return reinterpret_cast<T*>(p.data());
}
template <class T>
const T* as(const Plane& p)
{
    return reinterpret_cast<const T*>(p.data());
}

// The shift rule, written from its definition on an exact sum.
int64_t shiftRule(int64_t s, int shift)
{
    int64_t v;
    if (shift > 0)
        v = shift >= 40 ? 0 : (s + (int64_t{1} << (shift - 1))) >> shift;
    else if (s == 0)
        v = 0;
    else if (-shift >= 32)
        v = s < 0 ? INT32_MIN : INT32_MAX;
    else
        v = std::clamp<int64_t>(s * (int64_t{1} << -shift), INT32_MIN, INT32_MAX);
    return v;
}

int16_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v))); }
// The Q15 rule of the separable 16-bit passes on an exact sum, saturated.
int16_t r15(int64_t s) { return static_cast<int16_t>(std::clamp<int64_t>((s + 0x4000) >> 15, -32768, 32767)); }

// Expects want(x, y) wherever written(x, y), the bytes of before elsewhere,
// and intact guards; reports the first mismatch only.
template <class T, class Want, class Written>
void expectImage(const std::string& context, const Plane& out, const Plane& before, uint32_t w, uint32_t h, Want want,
                 Written written)
{
    EXPECT_EQ(out.guardReport(), "") << context;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool wr = written(x, y);
            const T expected = wr ? static_cast<T>(want(x, y)) : at<T>(before, x, y);
            if (std::memcmp(&expected, out.row(y) + x * sizeof(T), sizeof(T)) != 0) {
                ADD_FAILURE() << context << ": (" << x << ", " << y << ") is " << +at<T>(out, x, y) << ", expected "
                              << +expected << (wr ? "" : " (untouched)");
                return;
            }
        }
}

auto everywhere = [](uint32_t, uint32_t) { return true; };

// A member pair with 8-bit and 16-bit results under the shift rule: each
// call(dst, dstStride) writes its result; both must equal the clamped shift
// rule of sum(x, y) where written, and leave the rest as it was.
template <class Sum, class Written, class CallU8, class CallS16>
void expectShiftedPair(const std::string& ctx, uint32_t w, uint32_t h, Layout layout, int shift, Sum sum,
                       Written written, CallU8 callU8, CallS16 callS16)
{
    Plane u8(w, h, layout, 3);
    const Plane u8Before(w, h, layout, 3);
    ASSERT_EQ(callU8(u8.data(), u8.stride()), NORLAK_SUCCESS) << ctx;
    expectImage<uint8_t>(
        "u8 " + ctx, u8, u8Before, w, h,
        [&](uint32_t x, uint32_t y) { return std::clamp<int64_t>(shiftRule(sum(x, y), shift), 0, 255); }, written);
    const Layout wide = layout.pad == 0 ? kPacked : (layout.misalign ? kMisaligned16 : kPadded16);
    Plane s16(2 * w, h, wide, 4);
    const Plane s16Before(2 * w, h, wide, 4);
    ASSERT_EQ(callS16(reinterpret_cast<int16_t*>(s16.data()), s16.stride()), NORLAK_SUCCESS) << ctx;
    expectImage<int16_t>(
        "s16 " + ctx, s16, s16Before, w, h,
        [&](uint32_t x, uint32_t y) { return std::clamp<int64_t>(shiftRule(sum(x, y), shift), -32768, 32767); },
        written);
}

// Geometries for the window filters: 16-step, 8-step and scalar columns.
struct Shape {
    uint32_t w, h;
    Layout layout;
};
const Shape kShapes[] = {{4, 4, kPacked}, {17, 6, kPadded}, {33, 9, kMisaligned}, {64, 12, kPacked},
                         {100, 17, kPadded}};

std::string shapeName(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.layout.name; }

// A kernel of n taps from a seed, in [lo, hi].
std::vector<int> taps(size_t n, uint32_t seed, int lo, int hi)
{
    std::vector<int> k(n);
    uint32_t x = seed * 2654435761u + 7;
    for (int& t : k) {
        x = x * 1664525u + 1013904223u;
        t = lo + static_cast<int>((x >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
    return k;
}
// n taps of tap, or of +-tap alternating (tap first) when alternate.
std::vector<int> box(size_t n, int tap, bool alternate)
{
    std::vector<int> k(n, tap);
    if (alternate)
        for (size_t i = 1; i < n; i += 2) k[i] = -tap;
    return k;
}

// A w x h source plane of the constant pixel, or of noise when pixel < 0.
Plane brightOrNoise(uint32_t w, uint32_t h, Layout layout, uint32_t seed, int pixel)
{
    Plane src(w, h, layout, seed, Plane::kSource);
    if (pixel >= 0)
        for (uint32_t y = 0; y < h; ++y) std::memset(src.row(y), pixel, w);
    return src;
}

template <class T>
std::vector<T> as(const std::vector<int>& v)
{
    return std::vector<T>(v.begin(), v.end());
}

// Scratch service that refuses every request while alive.
class NoScratch {
  public:
    NoScratch() : saved_(nrkGetScratchBufferAligned_)
    {
        nrkGetScratchBufferAligned_ = [](uint32_t, uint32_t) -> void* { return nullptr; };
    }
    ~NoScratch() { nrkGetScratchBufferAligned_ = saved_; }

  private:
    pfnnrkGetScratchBufferAligned saved_;
};

} // namespace

// ---- Non-separable correlation ---------------------------------------------

TEST(CorrNxN, EveryFormMatchesTheDefinitionUnderBothSlots)
{
    for (const Shape& s : kShapes)
        for (uint32_t N : {1u, 2u, 3u, 4u, 5u, 7u}) {
            if (N >= std::min(s.w, s.h)) continue;
            const Plane src(s.w, s.h, s.layout, s.w + 7 * N, Plane::kSource);
            const std::vector<int> k = taps(N * N, N, -128, 127);
            const std::vector<int8_t> k8 = as<int8_t>(k);
            std::vector<float> kf(N * N);
            for (size_t i = 0; i < kf.size(); ++i) kf[i] = static_cast<float>(k[i]) / 37.0f;
            const size_t c = N / 2;
            auto sum = [&](uint32_t x, uint32_t y) {
                int64_t acc = 0;
                for (size_t i = 0; i < N; ++i)
                    for (size_t j = 0; j < N; ++j) acc += k[i * N + j] * src.row(y - c + i)[x - c + j];
                return acc;
            };
            auto sumF = [&](uint32_t x, uint32_t y) {
                float v = 0.0f;
                for (size_t i = 0; i < N; ++i)
                    for (size_t j = 0; j < N; ++j) {
                        const float p = static_cast<float>(src.row(y - c + i)[x - c + j]) * kf[i * N + j];
                        v = v + p;
                    }
                return v;
            };
            auto inside = [&](uint32_t x, uint32_t y) { return x >= c && x + c < s.w && y >= c && y + c < s.h; };
            for (int slot : slots())
                for (int shift : {-3, 0, 5, 12}) {
                    const std::string ctx = shapeName(s) + " N=" + std::to_string(N) + " shift " +
                                            std::to_string(shift) + " " + slotName(slot);
                    expectShiftedPair(
                        ctx, s.w, s.h, s.layout, shift, sum, inside,
                        [&](uint8_t* d, uint32_t ds) {
                            return nrkFuncTable.nrkFilterCorrNxNu8_[slot](k8.data(), N, shift, src.data(), s.w, s.h,
                                                                          src.stride(), d, ds);
                        },
                        [&](int16_t* d, uint32_t ds) {
                            return nrkFuncTable.nrkFilterCorrNxNu8s16_[slot](k8.data(), N, shift, src.data(), s.w,
                                                                             s.h, src.stride(), d, ds);
                        });
                }
            for (int slot : slots()) {
                Plane f32(4 * s.w, s.h, kPaddedF32, 5);
                const Plane f32Before(4 * s.w, s.h, kPaddedF32, 5);
                ASSERT_EQ(nrkFuncTable.nrkFilterCorrNxNu8f32_[slot](kf.data(), N, src.data(), s.w, s.h, src.stride(),
                                                                   as<float>(f32), f32.stride()),
                          NORLAK_SUCCESS);
                expectImage<float>("f32 " + shapeName(s) + " N=" + std::to_string(N) + " " + slotName(slot), f32,
                                   f32Before, s.w, s.h, sumF, inside);
            }
        }
}

// An even N puts tap (N/2, N/2) on the pixel: with N = 2 and only tap (0, 0)
// set, every written pixel takes its upper-left neighbour, and the last
// column and row, where that window would still fit, stay as they were. So
// in all three forms (shift 0: the sums are the pixels).
TEST(CorrNxN, EvenKernelPutsTapHalfNOnThePixel)
{
    const std::vector<std::vector<uint8_t>> rows = {{3, 1, 200, 9}, {1, 3, 130, 0}, {7, 128, 1, 255}, {0, 2, 4, 6}};
    const Plane src = planeOf(rows, kPacked);
    const int8_t corner[4] = {1, 0, 0, 0};
    const float cornerF[4] = {1, 0, 0, 0};
    const auto upperLeft = [&](uint32_t x, uint32_t y) { return rows[y - 1][x - 1]; };
    const auto inner = [](uint32_t x, uint32_t y) { return x >= 1 && x < 3 && y >= 1 && y < 3; };
    forEachBinding([&](Binding b) {
        Plane out(8, 4, kPadded16, 9);
        const Plane before(8, 4, kPadded16, 9);
        ASSERT_EQ(nrkFilterCorrNxNu8s16(corner, 2, 0, src.data(), 4, 4, src.stride(), as<int16_t>(out), out.stride()),
                  NORLAK_SUCCESS);
        expectImage<int16_t>(nameOf(b), out, before, 4, 4, upperLeft, inner);
        Plane out8(4, 4, kPadded, 9);
        const Plane before8(4, 4, kPadded, 9);
        ASSERT_EQ(nrkFilterCorrNxNu8(corner, 2, 0, src.data(), 4, 4, src.stride(), out8.data(), out8.stride()),
                  NORLAK_SUCCESS);
        expectImage<uint8_t>(std::string(nameOf(b)) + " u8", out8, before8, 4, 4, upperLeft, inner);
        Plane outF(16, 4, kPaddedF32, 9);
        const Plane beforeF(16, 4, kPaddedF32, 9);
        ASSERT_EQ(nrkFilterCorrNxNu8f32(cornerF, 2, src.data(), 4, 4, src.stride(), as<float>(outF), outF.stride()),
                  NORLAK_SUCCESS);
        expectImage<float>(std::string(nameOf(b)) + " f32", outF, beforeF, 4, 4, upperLeft, inner);
    });
}

// Stated values: the identity kernel under the shift rule, shifts past the
// 32-bit range, and the 3x3 form's floor and frame.
TEST(CorrNxN, ShiftRuleValuesAndThe3x3FloorAndFrame)
{
    const std::vector<std::vector<uint8_t>> rows = {{3, 1, 200, 9}, {1, 3, 130, 0}, {7, 128, 1, 255}, {0, 2, 4, 6}};
    const Plane src = planeOf(rows, kPacked);
    const int8_t centre[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    struct Case {
        int shift;
        uint8_t out11, out21, out12, out22; // interior pixels (1,1), (2,1), (1,2), (2,2)
    } cases[] = {
        {0, 3, 130, 128, 1}, {1, 2, 65, 64, 1}, {-1, 6, 255, 255, 2}, {40, 0, 0, 0, 0}, {-40, 255, 255, 255, 255},
    };
    for (int slot : slots())
        for (const Case& c : cases) {
            Plane out(4, 4, kPadded, 9);
            ASSERT_EQ(nrkFuncTable.nrkFilterCorrNxNu8_[slot](centre, 3, c.shift, src.data(), 4, 4, src.stride(),
                                                            out.data(), out.stride()),
                      NORLAK_SUCCESS);
            EXPECT_EQ(out.row(1)[1], c.out11) << slotName(slot) << " shift " << c.shift;
            EXPECT_EQ(out.row(1)[2], c.out21) << slotName(slot) << " shift " << c.shift;
            EXPECT_EQ(out.row(2)[1], c.out12) << slotName(slot) << " shift " << c.shift;
            EXPECT_EQ(out.row(2)[2], c.out22) << slotName(slot) << " shift " << c.shift;
        }
    // A negative sum with shift -40 gives 0.
    const int8_t negative[9] = {0, 0, 0, 0, -1, 0, 0, 0, 0};
    forEachBinding([&](Binding b) {
        Plane out(4, 4, kPadded, 9);
        ASSERT_EQ(nrkFilterCorrNxNu8(negative, 3, -40, src.data(), 4, 4, src.stride(), out.data(), out.stride()),
                  NORLAK_SUCCESS);
        EXPECT_EQ(out.row(1)[1], 0) << nameOf(b);
    });

    const int8_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1}, minus[9] = {1, -2, 1, 0, -1, 0, 1, -2, 1};
    for (const Shape& s : kShapes)
        for (int slot : slots()) {
            std::vector<std::vector<uint8_t>> flat(s.h, std::vector<uint8_t>(s.w, 201));
            const Plane constant = planeOf(flat, s.layout);
            for (const int8_t* k : {ones, minus}) {
                Plane out(s.w, s.h, s.layout, 11);
                const Plane before(s.w, s.h, s.layout, 11);
                nrkFuncTable.nrkFilterCorr3x3s8_v2_[slot](k, constant.data(), s.w, s.h, constant.stride(), out.data(),
                                                          out.stride());
                // floor(9 * 201 / 16) = 113; a kernel summing to -1 gives 0.
                expectImage<uint8_t>(
                    shapeName(s) + " " + slotName(slot), out, before, s.w, s.h,
                    [&](uint32_t, uint32_t) { return k == ones ? 113 : 0; },
                    [&](uint32_t x, uint32_t y) { return x >= 1 && x + 1 < s.w && y >= 1 && y + 1 < s.h; });
            }
            // floor toward minus infinity on a real image.
            const Plane img(s.w, s.h, s.layout, s.w, Plane::kSource);
            const int8_t k[9] = {-3, 5, 7, -128, 127, 1, 2, -9, 4};
            Plane out(s.w, s.h, s.layout, 12);
            const Plane before(s.w, s.h, s.layout, 12);
            nrkFuncTable.nrkFilterCorr3x3s8_v2_[slot](k, img.data(), s.w, s.h, img.stride(), out.data(), out.stride());
            expectImage<uint8_t>(
                "floor " + shapeName(s) + " " + slotName(slot), out, before, s.w, s.h,
                [&](uint32_t x, uint32_t y) {
                    int64_t acc = 0;
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j) acc += k[3 * i + j] * img.row(y - 1 + i)[x - 1 + j];
                    const int64_t q = acc >= 0 ? acc / 16 : -((-acc + 15) / 16);
                    return std::clamp<int64_t>(q, 0, 255);
                },
                [&](uint32_t x, uint32_t y) { return x >= 1 && x + 1 < s.w && y >= 1 && y + 1 < s.h; });
        }
}

// Many large taps on bright pixels: window sums past int32 are exact, and
// the shift rule and the clamp apply to the exact sum (these sums used to
// wrap modulo 2^32: 299 x 299 taps of 127 on 255 gave 0 and -10679 at
// shifts 24 and 17). The 257 x 257 row is the largest such box whose sums
// fit int32, computed as before. Ten outputs a row: eight vector lanes and
// two scalar ones.
TEST(CorrNxN, WindowSumsBeyondInt32AreExact)
{
    struct Case {
        uint32_t N;
        int tap; // every tap; alternating in sign when alternate
        bool alternate;
        int pixel; // a constant image, or -1 for a noise image
        int shift;
    } cases[] = {
        {299, 127, false, 255, 24},  {299, 127, false, 255, 17}, {299, -128, false, 255, 17},
        {299, 127, false, 255, 32},  {299, 127, true, -1, 4},    {257, 127, false, 255, 17},
    };
    for (const Case& c : cases) {
        const uint32_t w = c.N + 9, h = c.N + 1, half = c.N / 2;
        const Plane src = brightOrNoise(w, h, kPadded, c.N, c.pixel);
        const std::vector<int> k = box(size_t{c.N} * c.N, c.tap, c.alternate);
        const std::vector<int8_t> k8 = as<int8_t>(k);
        // The exact sums of the written pixels, formed once.
        std::vector<int64_t> sums(size_t{w} * h, 0);
        for (uint32_t y = half; y + half < h; ++y)
            for (uint32_t x = half; x + half < w; ++x)
                for (size_t i = 0; i < c.N; ++i)
                    for (size_t j = 0; j < c.N; ++j)
                        sums[size_t{y} * w + x] += int64_t{k[i * c.N + j]} * src.row(y - half + i)[x - half + j];
        auto inside = [&](uint32_t x, uint32_t y) { return x >= half && x + half < w && y >= half && y + half < h; };
        for (int slot : slots()) {
            const std::string ctx = std::to_string(c.N) + "x" + std::to_string(c.N) + " of " +
                                    std::to_string(c.tap) + (c.alternate ? " alternating" : "") + " shift " +
                                    std::to_string(c.shift) + " " + slotName(slot);
            expectShiftedPair(
                ctx, w, h, kPadded, c.shift, [&](uint32_t x, uint32_t y) { return sums[size_t{y} * w + x]; }, inside,
                [&](uint8_t* d, uint32_t ds) {
                    return nrkFuncTable.nrkFilterCorrNxNu8_[slot](k8.data(), c.N, static_cast<int8_t>(c.shift),
                                                                  src.data(), w, h, src.stride(), d, ds);
                },
                [&](int16_t* d, uint32_t ds) {
                    return nrkFuncTable.nrkFilterCorrNxNu8s16_[slot](k8.data(), c.N, static_cast<int8_t>(c.shift),
                                                                     src.data(), w, h, src.stride(), d, ds);
                });
        }
    }
    // The reported values by hand: 299^2 x 127 x 255 = 2895251385, which
    // is 173 (172.57) at shift 24 and 22089 (22088.7) at shift 17.
    std::vector<std::vector<uint8_t>> bright(300, std::vector<uint8_t>(300, 255));
    const Plane src = planeOf(bright, kPacked);
    const std::vector<int8_t> box299(299 * 299, 127);
    forEachBinding([&](Binding b) {
        std::vector<uint8_t> out(300 * 300, 1);
        std::vector<int16_t> out16(300 * 300, 1);
        ASSERT_EQ(nrkFilterCorrNxNu8(box299.data(), 299, 24, src.data(), 300, 300, 300, out.data(), 300),
                  NORLAK_SUCCESS);
        ASSERT_EQ(nrkFilterCorrNxNu8s16(box299.data(), 299, 17, src.data(), 300, 300, 300, out16.data(), 600),
                  NORLAK_SUCCESS);
        EXPECT_EQ(out[149 * 300 + 149], 173) << nameOf(b);
        EXPECT_EQ(out16[150 * 300 + 150], 22089) << nameOf(b);
    });
}

// ---- M x N convolution -----------------------------------------------------

namespace {

// Border index of a pixel outside [0, n), folded the way each type reads.
int64_t borderAt(int64_t p, int64_t n, nrkBorderType t)
{
    if (t == NORLAK_BORDER_REPLICATE) return std::clamp<int64_t>(p, 0, n - 1);
    if (n == 1) return 0;
    while (p < 0 || p >= n) {
        if (t == NORLAK_BORDER_REFLECT)
            p = p < 0 ? -p - 1 : 2 * n - 1 - p;
        else
            p = p < 0 ? -p : 2 * n - 2 - p;
    }
    return p;
}

// Tap (a, b) of an N x M kernel weights source pixel (x + (M-1-M/2) - b,
// y + (N-1-N/2) - a); pixels outside come from the border.
int64_t convolution(const Plane& src, uint32_t w, uint32_t h, const std::vector<int>& k, uint32_t M, uint32_t N,
                    int64_t x, int64_t y, nrkBorderType t, uint8_t value)
{
    int64_t acc = 0;
    for (int64_t a = 0; a < N; ++a)
        for (int64_t b = 0; b < M; ++b) {
            const int64_t px = x + (M - 1 - M / 2) - b, py = y + (N - 1 - N / 2) - a;
            int64_t v;
            if (px >= 0 && px < w && py >= 0 && py < h)
                v = src.row(py)[px];
            else if (t == NORLAK_BORDER_CONSTANT || t == NORLAK_BORDER_UNDEFINED)
                v = t == NORLAK_BORDER_CONSTANT ? value : 0;
            else
                v = src.row(borderAt(py, h, t))[borderAt(px, w, t)];
            acc += k[a * M + b] * v;
        }
    return acc;
}

} // namespace

TEST(ConvolveMxN, EveryBorderAndKernelShapeMatchesTheDefinitionUnderBothSlots)
{
    struct KernelShape {
        uint32_t M, N;
    } kernels[] = {{3, 3}, {5, 5}, {4, 3}, {1, 5}, {7, 2}, {9, 5}};
    const nrkBorderType borders[] = {NORLAK_BORDER_CONSTANT, NORLAK_BORDER_REPLICATE, NORLAK_BORDER_REFLECT,
                                     NORLAK_BORDER_REFLECT_V2, NORLAK_BORDER_UNDEFINED};
    const Shape shapes[] = {{1, 1, kPacked}, {3, 2, kPadded}, {17, 6, kMisaligned}, {33, 9, kPadded}};
    for (const Shape& s : shapes)
        for (const KernelShape& ks : kernels) {
            const Plane src(s.w, s.h, s.layout, s.w * 5 + ks.M, Plane::kSource);
            const std::vector<int> k = taps(size_t{ks.M} * ks.N, ks.M * 3 + ks.N, -700, 900);
            const std::vector<int16_t> k16 = as<int16_t>(k);
            for (nrkBorderType t : borders)
                for (int slot : slots()) {
                    const int shift = ks.M == 5 ? -2 : 9;
                    const std::string ctx = shapeName(s) + " " + std::to_string(ks.M) + "x" + std::to_string(ks.N) +
                                            " border " + std::to_string(t) + " " + slotName(slot);
                    auto sum = [&](uint32_t x, uint32_t y) { return convolution(src, s.w, s.h, k, ks.M, ks.N, x, y, t, 77); };
                    expectShiftedPair(
                        ctx, s.w, s.h, s.layout, shift, sum, everywhere,
                        [&](uint8_t* d, uint32_t ds) {
                            return nrkFuncTable.nrkFilterConvolveMxNu8_[slot](k16.data(), ks.M, ks.N, shift,
                                                                              src.data(), s.w, s.h, src.stride(), d,
                                                                              ds, t, 77);
                        },
                        [&](int16_t* d, uint32_t ds) {
                            return nrkFuncTable.nrkFilterConvolveMxNu8s16_[slot](k16.data(), ks.M, ks.N, shift,
                                                                                 src.data(), s.w, s.h, src.stride(),
                                                                                 d, ds, t, 77);
                        });
                }
        }
}

// The last tap alone moves the image one pixel right and down: the first row
// and column show the border. Reflected borders are built (they used to read
// as 0); ZERO_PADDING and values outside the enumeration are refused with
// nothing written, and so is a missing scratch block.
TEST(ConvolveMxN, ShiftedImageShowsEachBorderAndRefusalsWriteNothing)
{
    const std::vector<std::vector<uint8_t>> rows = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const Plane src = planeOf(rows);
    const int16_t last[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    struct Case {
        nrkBorderType type;
        std::vector<uint8_t> firstRow, firstColumn;
    } cases[] = {
        {NORLAK_BORDER_CONSTANT, {7, 7, 7}, {7, 7, 7}},
        {NORLAK_BORDER_UNDEFINED, {0, 0, 0}, {0, 0, 0}},
        {NORLAK_BORDER_REPLICATE, {10, 10, 20}, {10, 10, 40}},
        {NORLAK_BORDER_REFLECT, {10, 10, 20}, {10, 10, 40}},
        {NORLAK_BORDER_REFLECT_V2, {50, 40, 50}, {50, 20, 50}},
    };
    for (int slot : slots()) {
        for (const Case& c : cases) {
            Plane out(3, 3, kPadded, 1);
            ASSERT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8_[slot](last, 3, 3, 0, src.data(), 3, 3, src.stride(),
                                                                out.data(), out.stride(), c.type, 7),
                      NORLAK_SUCCESS);
            EXPECT_EQ(rowOf(out, 0), c.firstRow) << slotName(slot) << " border " << c.type;
            EXPECT_EQ((std::vector<uint8_t>{out.row(0)[0], out.row(1)[0], out.row(2)[0]}), c.firstColumn)
                << slotName(slot) << " border " << c.type;
            EXPECT_EQ(out.row(2)[2], 50) << slotName(slot);
        }
        for (nrkBorderType bad : {NORLAK_BORDER_ZERO_PADDING, NORLAK_BORDER_MAX, static_cast<nrkBorderType>(99)}) {
            Plane out(3, 3, kPadded, 1);
            const std::vector<uint8_t> before = payloadOf(out);
            EXPECT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8_[slot](last, 3, 3, 0, src.data(), 3, 3, src.stride(),
                                                                out.data(), out.stride(), bad, 7),
                      NORLAK_EBADPARAM);
            EXPECT_EQ(payloadOf(out), before);
        }
        // A padded copy past 32-bit sizes cannot be asked for.
        Plane wideOut(3, 3, kPadded, 1);
        const std::vector<uint8_t> wideBefore = payloadOf(wideOut);
        EXPECT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8_[slot](last, 0xFFFFFFFFu, 3, 0, src.data(), 3, 3, src.stride(),
                                                            wideOut.data(), wideOut.stride(), NORLAK_BORDER_CONSTANT,
                                                            0),
                  NORLAK_ENORES);
        EXPECT_EQ(payloadOf(wideOut), wideBefore);
        NoScratch refuse;
        Plane out(6, 3, kPadded16, 1);
        const std::vector<uint8_t> before = payloadOf(out);
        EXPECT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8s16_[slot](last, 3, 3, 0, src.data(), 3, 3, src.stride(),
                                                               as<int16_t>(out), out.stride(),
                                                               NORLAK_BORDER_REPLICATE, 0),
                  NORLAK_ENORES);
        EXPECT_EQ(payloadOf(out), before);
    }
    // The entry keeps refusing through the retry rule: ZERO_PADDING is a bad
    // parameter under both bindings.
    forEachBinding([&](Binding b) {
        Plane out(3, 3, kPadded, 1);
        EXPECT_EQ(nrkFilterConvolveMxNu8(last, 3, 3, 0, src.data(), 3, 3, src.stride(), out.data(), out.stride(),
                                         NORLAK_BORDER_ZERO_PADDING, 0),
                  NORLAK_EBADPARAM)
            << nameOf(b);
    });
}

// Large 16-bit kernels on bright pixels: sums past int32 are exact and the
// shift rule applies to them at every shift from -128 to 127 (17 x 17 taps
// of 32767 on 255 used to give 0 and -14345 at shifts 24 and 17). 257 taps
// of 32767 are the most whose sums on 8-bit pixels fit int32, computed as
// before.
TEST(ConvolveMxN, WindowSumsBeyondInt32AreExact)
{
    struct Case {
        uint32_t M, N;
        int tap; // every tap; alternating in sign when alternate
        bool alternate;
        int pixel; // a constant image, or -1 for a noise image
        nrkBorderType border;
        int shift;
    } cases[] = {
        {17, 17, 32767, false, 255, NORLAK_BORDER_REPLICATE, 24},
        {17, 17, 32767, false, 255, NORLAK_BORDER_REPLICATE, 17},
        {17, 17, -32768, false, 255, NORLAK_BORDER_REFLECT, 17},
        {17, 17, 32767, false, 255, NORLAK_BORDER_CONSTANT, 32},
        {17, 17, 32767, false, 255, NORLAK_BORDER_CONSTANT, -1},
        {17, 17, -32768, false, 255, NORLAK_BORDER_CONSTANT, 31},
        {17, 17, 32767, false, 255, NORLAK_BORDER_CONSTANT, 62},
        {17, 17, 32767, false, 255, NORLAK_BORDER_CONSTANT, 127},
        {17, 17, -32768, false, 255, NORLAK_BORDER_CONSTANT, -128},
        {17, 17, 32767, true, -1, NORLAK_BORDER_REFLECT_V2, 8},
        {257, 1, 32767, false, 255, NORLAK_BORDER_REPLICATE, 17},
    };
    const uint32_t w = 21, h = 3;
    for (const Case& c : cases) {
        const Plane src = brightOrNoise(w, h, kMisaligned, c.M + c.N, c.pixel);
        const std::vector<int> k = box(size_t{c.M} * c.N, c.tap, c.alternate);
        const std::vector<int16_t> k16 = as<int16_t>(k);
        for (int slot : slots()) {
            const std::string ctx = std::to_string(c.M) + "x" + std::to_string(c.N) + " of " + std::to_string(c.tap) +
                                    (c.alternate ? " alternating" : "") + " shift " + std::to_string(c.shift) + " " +
                                    slotName(slot);
            auto sum = [&](uint32_t x, uint32_t y) { return convolution(src, w, h, k, c.M, c.N, x, y, c.border, 255); };
            expectShiftedPair(
                ctx, w, h, kMisaligned, c.shift, sum, everywhere,
                [&](uint8_t* d, uint32_t ds) {
                    return nrkFuncTable.nrkFilterConvolveMxNu8_[slot](k16.data(), c.M, c.N,
                                                                      static_cast<int8_t>(c.shift), src.data(), w, h,
                                                                      src.stride(), d, ds, c.border, 255);
                },
                [&](int16_t* d, uint32_t ds) {
                    return nrkFuncTable.nrkFilterConvolveMxNu8s16_[slot](k16.data(), c.M, c.N,
                                                                         static_cast<int8_t>(c.shift), src.data(), w,
                                                                         h, src.stride(), d, ds, c.border, 255);
                });
        }
    }
    // The reported values by hand: 289 x 32767 x 255 = 2414735865, which
    // is 144 (143.93) at shift 24 and 18423 (18422.8) at shift 17.
    const std::vector<int16_t> box17(17 * 17, 32767);
    const std::vector<uint8_t> bright(16 * 2, 255);
    forEachBinding([&](Binding b) {
        std::vector<uint8_t> out(bright.size(), 1);
        std::vector<int16_t> out16(bright.size(), 1);
        ASSERT_EQ(nrkFilterConvolveMxNu8(box17.data(), 17, 17, 24, bright.data(), 16, 2, 16, out.data(), 16,
                                         NORLAK_BORDER_REPLICATE, 0),
                  NORLAK_SUCCESS);
        ASSERT_EQ(nrkFilterConvolveMxNu8s16(box17.data(), 17, 17, 17, bright.data(), 16, 2, 16, out16.data(), 32,
                                            NORLAK_BORDER_REPLICATE, 0),
                  NORLAK_SUCCESS);
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 144)) << nameOf(b);
        EXPECT_EQ(out16, std::vector<int16_t>(out16.size(), 18423)) << nameOf(b);
    });
}

// Where each tap lands, even sides included: an impulse at (px, py) and a
// kernel holding one tap (a, b) give 1 exactly at the output (x, y) whose
// pixel (x + (M - 1) / 2 - b, y + (N - 1) / 2 - a) is the impulse, as the
// header states.
TEST(ConvolveMxN, EachTapWeighsThePixelTheHeaderStatesForEvenAndOddSides)
{
    const uint32_t w = 11, h = 9, px = 5, py = 4;
    std::vector<uint8_t> src(size_t{w} * h, 0);
    src[py * w + px] = 1;
    const struct {
        uint32_t M, N;
    } sizes[] = {{4, 3}, {3, 4}, {4, 4}, {2, 1}, {1, 2}, {6, 1}, {3, 3}, {5, 2}, {1, 1}};
    for (const auto& sz : sizes)
        for (int slot : slots())
            for (uint32_t a = 0; a < sz.N; ++a)
                for (uint32_t b = 0; b < sz.M; ++b) {
                    std::vector<int16_t> k(size_t{sz.M} * sz.N, 0);
                    k[a * sz.M + b] = 1;
                    std::vector<uint8_t> out(src.size(), 77);
                    std::vector<int16_t> out16(src.size(), 77);
                    ASSERT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8_[slot](k.data(), sz.M, sz.N, 0, src.data(), w, h, w,
                                                                         out.data(), w, NORLAK_BORDER_UNDEFINED, 0),
                              NORLAK_SUCCESS);
                    ASSERT_EQ(nrkFuncTable.nrkFilterConvolveMxNu8s16_[slot](k.data(), sz.M, sz.N, 0, src.data(), w, h,
                                                                            w, out16.data(), 2 * w,
                                                                            NORLAK_BORDER_UNDEFINED, 0),
                              NORLAK_SUCCESS);
                    const int64_t x = int64_t{px} - (sz.M - 1) / 2 + b, y = int64_t{py} - (sz.N - 1) / 2 + a;
                    std::vector<uint8_t> want(src.size(), 0);
                    want[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = 1;
                    const std::string ctx = std::to_string(sz.M) + "x" + std::to_string(sz.N) + " tap (" +
                                            std::to_string(a) + ", " + std::to_string(b) + ") " + slotName(slot);
                    EXPECT_EQ(out, want) << ctx;
                    EXPECT_EQ(out16, std::vector<int16_t>(want.begin(), want.end())) << ctx;
                }
}

TEST(ConvolveMxN, InflateKernelWrapsEachProductUnderBothBindings)
{
    forEachBinding([&](Binding b) {
        std::vector<int16_t> k = {20000, -3, 7, 16384, -16385, 1, 2, 3, 4, 5, 6, 0, -1};
        NRK_HELPER_CALL(inflateKernel_)(k.data(), 13, 1, 2);
        EXPECT_EQ(k, (std::vector<int16_t>{-25536, -6, 14, -32768, 32766, 2, 4, 6, 8, 10, 12, 0, -2})) << nameOf(b);
        std::vector<int16_t> grid(3 * 5, -7);
        NRK_HELPER_CALL(inflateKernel_)(grid.data(), 3, 5, -3);
        EXPECT_EQ(grid, std::vector<int16_t>(15, 21)) << nameOf(b);
    });
}

// ---- Valid-region convolution of 16-bit images ----------------------------

TEST(ConvValid, MatchesTheExactSumSaturatedUnderBothSlots)
{
    struct Case {
        uint32_t w1, h1, w2, h2;
        int lo, hi; // image and kernel values
    } cases[] = {{1, 1, 1, 1, -32768, 32767}, {9, 3, 1, 1, -32768, 32767}, {20, 6, 3, 2, -2000, 2000},
                 {40, 5, 9, 3, -32768, 32767}, {33, 4, 17, 2, -32768, 32767}, {12, 12, 12, 12, -100, 100}};
    for (const Case& c : cases) {
        const size_t ow = c.w1 - c.w2 + 1, oh = c.h1 - c.h2 + 1;
        const std::vector<int> img = taps(size_t{c.w1} * c.h1, c.w1, c.lo, c.hi);
        const std::vector<int> ker = taps(size_t{c.w2} * c.h2, c.w2 + 1, c.lo, c.hi);
        Plane src1(2 * c.w1, c.h1, kPadded16, 0, Plane::kSource), src2(2 * c.w2, c.h2, kMisaligned16, 0, Plane::kSource);
        for (uint32_t y = 0; y < c.h1; ++y)
            for (uint32_t x = 0; x < c.w1; ++x) put<int16_t>(src1, x, y, static_cast<int16_t>(img[y * c.w1 + x]));
        for (uint32_t y = 0; y < c.h2; ++y)
            for (uint32_t x = 0; x < c.w2; ++x) put<int16_t>(src2, x, y, static_cast<int16_t>(ker[y * c.w2 + x]));
        auto want = [&](uint32_t x, uint32_t y) {
            int64_t acc = 0;
            for (uint32_t i = 0; i < c.h2; ++i)
                for (uint32_t j = 0; j < c.w2; ++j)
                    acc += int64_t{ker[(c.h2 - 1 - i) * c.w2 + (c.w2 - 1 - j)]} * img[(y + i) * c.w1 + x + j];
            return std::clamp<int64_t>(acc, INT32_MIN, INT32_MAX);
        };
        for (int slot : slots()) {
            Plane out(4 * ow, oh, kPaddedF32, 3);
            const Plane before(4 * ow, oh, kPaddedF32, 3);
            nrkFuncTable.nrkConvValids16_[slot](as<int16_t>(src1), c.w1, c.h1, src1.stride(), as<int16_t>(src2), c.w2,
                                                c.h2, src2.stride(), as<int32_t>(out), out.stride());
            expectImage<int32_t>(std::to_string(c.w1) + "x" + std::to_string(c.h1) + " * " + std::to_string(c.w2) +
                                     "x" + std::to_string(c.h2) + " " + slotName(slot),
                                 out, before, static_cast<uint32_t>(ow), static_cast<uint32_t>(oh), want, everywhere);
        }
    }
}

// Rows of 8 or more taps whose partial sums leave the 32-bit range are
// neither skipped nor wrapped: the exact total is stored, or saturated.
TEST(ConvValid, LargePartialSumsAreExact)
{
    const int16_t image[2 * 16] = {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768,
                                   -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768,
                                   -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768,
                                   -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
    // Kernel rows are read bottom-up: image row 0 meets kernel row 1.
    int16_t kernel[2 * 16];
    for (int j = 0; j < 16; ++j) kernel[j] = 32767, kernel[16 + j] = -32768;
    forEachBinding([&](Binding b) {
        int32_t out[1] = {0};
        // 16 * 2^30 - 16 * 32767 * 32768 = 16 * 32768 = 524288.
        nrkConvValids16(image, 16, 2, 0, kernel, 16, 2, 0, out, 0);
        EXPECT_EQ(out[0], 524288) << nameOf(b);
        int16_t twice[2 * 16];
        for (int j = 0; j < 32; ++j) twice[j] = -32768;
        nrkConvValids16(image, 16, 2, 0, twice, 16, 2, 0, out, 0);
        EXPECT_EQ(out[0], INT32_MAX) << nameOf(b);
        for (int j = 0; j < 32; ++j) twice[j] = 32767;
        nrkConvValids16(image, 16, 2, 0, twice, 16, 2, 0, out, 0);
        EXPECT_EQ(out[0], INT32_MIN) << nameOf(b);
        // A 1x1 kernel of 1 copies the image.
        const int16_t one = 1;
        int32_t copy[32];
        nrkConvValids16(image, 16, 2, 0, &one, 1, 1, 0, copy, 0);
        EXPECT_EQ(copy[31], -32768) << nameOf(b);
    });
}

// ---- Separable Q15 correlation ----------------------------------------------

namespace {

// The two passes written from their definition (taps outside dropped, R15).
std::vector<int16_t> separableQ15(const std::vector<int16_t>& img, uint32_t w, uint32_t h, const std::vector<int>& k)
{
    const int64_t n = static_cast<int64_t>(k.size()), c = n / 2;
    std::vector<int16_t> tmp(img.size()), out(img.size());
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int64_t t = 0; t < n; ++t)
                if (y - c + t >= 0 && y - c + t < h) s += k[t] * img[(y - c + t) * w + x];
            tmp[y * w + x] = r15(s);
        }
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int64_t t = 0; t < n; ++t)
                if (x - c + t >= 0 && x - c + t < w) s += k[t] * tmp[y * w + x - c + t];
            out[y * w + x] = r15(s);
        }
    return out;
}

using SepFn = void (*)(const int16_t*, const int16_t*, uint32_t, uint32_t, uint32_t, int16_t*, int16_t*, uint32_t);

SepFn fixedSep(uint32_t n, int slot)
{
    switch (n) {
    case 9: return nrkFuncTable.nrkFilterCorrSep9x9s16_v3_[slot];
    case 11: return nrkFuncTable.nrkFilterCorrSep11x11s16_v3_[slot];
    case 13: return nrkFuncTable.nrkFilterCorrSep13x13s16_v3_[slot];
    case 15: return nrkFuncTable.nrkFilterCorrSep15x15s16_v3_[slot];
    default: return nrkFuncTable.nrkFilterCorrSep17x17s16_v3_[slot];
    }
}

struct SepImage {
    uint32_t w, h;
    Plane src, tmp, dst;
    std::vector<int16_t> values;
    SepImage(uint32_t w_, uint32_t h_, Layout layout, uint32_t seed, int lo = -30000, int hi = 30000)
        : w(w_), h(h_), src(2 * w_, h_, layout, 0, Plane::kSource), tmp(2 * w_, h_, kPacked, 1),
          dst(2 * w_, h_, kMisaligned16, 2), values(as<int16_t>(taps(size_t{w_} * h_, seed, lo, hi)))
    {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) put<int16_t>(src, x, y, values[y * w + x]);
    }
    std::vector<int16_t> result() const
    {
        std::vector<int16_t> r(size_t{w} * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) r[y * w + x] = at<int16_t>(dst, x, y);
        return r;
    }
};

} // namespace

// Every size, wide and narrow images (the narrow and short forms), tmp
// sized by the width (packed) while the source rows are padded.
TEST(CorrSepS16, FixedAndAnySizeMatchTheDefinitionUnderBothSlots)
{
    const Shape shapes[] = {{8, 1, kPadded16}, {8, 20, kMisaligned16}, {33, 5, kPadded16}, {40, 17, kPadded16},
                            {100, 3, kMisaligned16}};
    for (const Shape& s : shapes)
        for (uint32_t n : {9u, 11u, 13u, 15u, 17u}) {
            std::vector<int> k = taps(n, n, -9000, 16000);
            k[n / 2] = 20000;
            const std::vector<int16_t> k16 = as<int16_t>(k);
            const std::vector<int16_t> want = separableQ15(as<int16_t>(taps(size_t{s.w} * s.h, s.w + n, -30000, 30000)),
                                                           s.w, s.h, k);
            for (int slot : slots()) {
                const std::string ctx = shapeName(s) + " " + std::to_string(n) + " taps " + slotName(slot);
                SepImage a(s.w, s.h, s.layout, s.w + n);
                fixedSep(n, slot)(k16.data(), as<int16_t>(a.src), s.w, s.h, a.src.stride(), as<int16_t>(a.tmp),
                                  as<int16_t>(a.dst), a.dst.stride());
                EXPECT_EQ(a.result(), want) << ctx;
                EXPECT_EQ(a.tmp.guardReport(), "") << ctx;
                EXPECT_EQ(a.dst.guardReport(), "") << ctx;
                SepImage b(s.w, s.h, s.layout, s.w + n);
                nrkFuncTable.nrkFilterCorrSepNxNs16_[slot](k16.data(), static_cast<int32_t>(n), as<int16_t>(b.src),
                                                           s.w, s.h, b.src.stride(), as<int16_t>(b.tmp),
                                                           as<int16_t>(b.dst), b.dst.stride());
                EXPECT_EQ(b.result(), want) << "NxN " << ctx;
            }
        }
    // Any size: 1, even sizes, more taps than rows or columns.
    for (uint32_t n : {1u, 4u, 7u, 25u})
        for (int slot : slots()) {
            const std::vector<int> k = taps(n, n + 50, -12000, 12000);
            SepImage a(19, 6, kPadded16, n);
            nrkFuncTable.nrkFilterCorrSepNxNs16_[slot](as<int16_t>(k).data(), static_cast<int32_t>(n),
                                                       as<int16_t>(a.src), 19, 6, a.src.stride(), as<int16_t>(a.tmp),
                                                       as<int16_t>(a.dst), a.dst.stride());
            EXPECT_EQ(a.result(), separableQ15(a.values, 19, 6, k)) << n << " taps " << slotName(slot);
        }
}

// Stated values: identity and halving kernels, uncompensated borders, the
// saturation of an intermediate sum, in-place use, zero outer taps of the 17-tap
// form, and a negative size that writes nothing.
TEST(CorrSepS16, StatedValuesInPlaceUseAndNegativeSizes)
{
    forEachBinding([&](Binding b) {
        const std::string ctx = nameOf(b);
        std::vector<int16_t> k(9, 0);
        k[4] = 32767;
        std::vector<int16_t> img(16 * 9, 100), tmp(img.size()), out(img.size());
        nrkFilterCorrSep9x9s16(k.data(), img.data(), 16, 9, tmp.data(), out.data());
        EXPECT_EQ(out, img) << ctx;
        k[4] = 16384;
        std::fill(img.begin(), img.end(), 3);
        nrkFilterCorrSep9x9s16(k.data(), img.data(), 16, 9, tmp.data(), out.data());
        EXPECT_EQ(tmp[20], 2) << ctx;
        EXPECT_EQ(out[20], 1) << ctx;

        const std::vector<int16_t> k17(17, 1927);
        std::vector<int16_t> flat(20 * 20, 1000), t17(flat.size()), o17(flat.size());
        nrkFilterCorrSep17x17s16(k17.data(), flat.data(), 20, 20, t17.data(), o17.data());
        EXPECT_EQ(o17[0], 280) << ctx;
        EXPECT_EQ(o17[10 * 20 + 10], 1000) << ctx;

        // (2 * 32767 * 32767 + 0x4000) >> 15 = 65532 saturates to 32767 in
        // the vertical pass (it used to wrap to -4).
        std::vector<int16_t> k3 = {32767, 32767, 0};
        std::vector<int16_t> big(8 * 3, 32767), tb(big.size()), ob(big.size());
        nrkFilterCorrSepNxNs16(k3.data(), 3, big.data(), 8, 3, 0, tb.data(), ob.data(), 0);
        EXPECT_EQ(tb[8 + 3], 32767) << ctx;
        EXPECT_EQ(ob[8 + 3], 32767) << ctx;

        // In place: dst is the source.
        std::vector<int16_t> k9 = as<int16_t>(taps(9, 4, -8000, 16000));
        std::vector<int16_t> pic = as<int16_t>(taps(24 * 11, 5, -30000, 30000));
        const std::vector<int16_t> expect = separableQ15(pic, 24, 11, std::vector<int>(k9.begin(), k9.end()));
        std::vector<int16_t> tmp2(pic.size());
        nrkFilterCorrSep9x9s16(k9.data(), pic.data(), 24, 11, tmp2.data(), pic.data());
        EXPECT_EQ(pic, expect) << ctx;

        // 17 taps with zero outer taps equal the 15 inner taps.
        std::vector<int16_t> z17(17, 0);
        for (int i = 1; i < 16; ++i) z17[i] = static_cast<int16_t>(1000 * i - 7000);
        std::vector<int16_t> src = as<int16_t>(taps(30 * 21, 6, -30000, 30000)), ta(src.size()), oa(src.size()),
                                                   tb2(src.size()), ob2(src.size());
        nrkFilterCorrSep17x17s16(z17.data(), src.data(), 30, 21, ta.data(), oa.data());
        nrkFilterCorrSep15x15s16(z17.data() + 1, src.data(), 30, 21, tb2.data(), ob2.data());
        EXPECT_EQ(oa, ob2) << ctx;

        // A negative size writes neither tmp nor dst.
        Plane t(16, 4, kPacked, 1), d(16, 4, kPacked, 2);
        const std::vector<uint8_t> tBefore = payloadOf(t), dBefore = payloadOf(d);
        nrkFilterCorrSepNxNs16(k9.data(), -5, src.data(), 8, 4, 0, as<int16_t>(t), as<int16_t>(d), 0);
        EXPECT_EQ(payloadOf(t), tBefore) << ctx;
        EXPECT_EQ(payloadOf(d), dBefore) << ctx;
    });
}

// The tap on the pixel: an impulse of 32767 at (5, 4) under kernel k gives
// tmp = k[4 - y + n/2] down its column (k * 32767 rounded is k for 0 < k <=
// 16384) and out(x, y) = (k[5 - x + n/2] k[4 - y + n/2] + 0x4000) >> 15, so
// tap n/2 lies on the pixel: an even kernel reaches n/2 pixels before it
// and n/2 - 1 after.
TEST(CorrSepS16, TapHalfTheSizeLiesOnThePixel)
{
    const std::vector<int16_t> kernels[] = {
        {3000, 16384},
        {1000, 16384, 3000},
        {1000, 3000, 16384, 7000},
        {500, 1000, 3000, 16384, 7000, 2000},
    };
    forEachBinding([&](Binding b) {
        for (const std::vector<int16_t>& k : kernels) {
            const int n = static_cast<int>(k.size()), c = n / 2;
            std::vector<int16_t> img(12 * 10, 0), tmp(img.size(), -1), out(img.size(), -1);
            img[4 * 12 + 5] = 32767;
            nrkFilterCorrSepNxNs16(k.data(), n, img.data(), 12, 10, 0, tmp.data(), out.data(), 0);
            auto tap = [&](int i) { return i >= 0 && i < n ? int{k[size_t(i)]} : 0; };
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 12; ++x) {
                    const std::string at = std::to_string(n) + " taps (" + std::to_string(x) + ", " +
                                           std::to_string(y) + ") " + nameOf(b);
                    EXPECT_EQ(tmp[size_t(y * 12 + x)], x == 5 ? tap(4 - y + c) : 0) << at;
                    EXPECT_EQ(out[size_t(y * 12 + x)], (tap(5 - x + c) * tap(4 - y + c) + 0x4000) >> 15) << at;
                }
            EXPECT_EQ(out[4 * 12 + 5], 8192) << n << " taps";
        }
    });
}

// Sums that leave the 16-bit range in either pass, and Q15 sums that leave
// 32 bits (many large taps on full-scale elements): every pass saturates,
// the fixed sizes and the any-size member alike, C and NEON, on awkward
// widths with guard bytes. Expected values: the exact sums in 64 bits,
// rounded and saturated per pass (separableQ15).
TEST(CorrSepS16, PassesSaturateWhereTheExactSumLeavesTheRange)
{
    // A kernel of n taps with k centred in it (zeros around).
    auto centred = [](const std::vector<int>& k, size_t n) {
        std::vector<int> out(n, 0);
        for (size_t i = 0; i < k.size(); ++i) out[(n - k.size()) / 2 + i] = k[i];
        return out;
    };
    const std::vector<int> sharpen = {-8192, 8192, 32767, 8192, -8191}; // sums to 32768
    const std::vector<int> difference = {-16384, 0, 16384};
    // Images: 8-bit values shifted left by 7; full-scale steps down the
    // columns and along the rows, up or down; constant full scale.
    auto image = [](int kind, uint32_t w, uint32_t h) {
        std::vector<int> v(size_t{w} * h);
        const std::vector<int> bytes = taps(v.size(), w * 31 + h, 0, 255);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const bool lowHalf = (kind == 1 || kind == 2) ? y < h / 2 : x < w / 2;
                int& e = v[size_t{y} * w + x];
                switch (kind) {
                case 0: e = bytes[size_t{y} * w + x] << 7; break;
                case 1: case 3: e = lowHalf ? -32768 : 32767; break;
                case 2: case 4: e = lowHalf ? 32767 : -32768; break;
                case 5: e = 32767; break;
                default: e = -32768; break;
                }
            }
        return as<int16_t>(v);
    };
    struct Case {
        const char* name;
        std::vector<int> k;
        int image;
    };
    const std::vector<int> full17(17, 32767), alternating = [] {
        std::vector<int> a(17);
        for (size_t i = 0; i < a.size(); ++i) a[i] = i % 2 ? -32768 : 32767;
        return a;
    }();
    const Case cases[] = {
        {"sharpen on 8-bit << 7", sharpen, 0},
        {"difference on a rising column step", difference, 1},
        {"difference on a falling column step", difference, 2},
        {"difference on a rising row step", difference, 3},
        {"difference on a falling row step", difference, 4},
        {"17 taps of 32767 on 32767", full17, 5},
        {"17 taps of 32767 on -32768", full17, 6},
        {"alternating full-scale taps on a row step", alternating, 3},
        // Where the taps alone keep every result within int16, the passes
        // skip the clamp: positive taps summing to 1.0 and -1 beside 32767
        // do; one more in either pushes the extreme sum to 32768.
        {"taps summing to 1.0 on 32767", {16384, 16384}, 5},
        {"taps summing to 1.0 on -32768", {16384, 16384}, 6},
        {"taps summing past 1.0 on 32767", {16384, 16385}, 5},
        {"-1 beside 32767 on a rising column step", {-1, 32767}, 1},
        {"-2 beside 32767 on a rising column step", {-2, 32767}, 1},
    };
    const Shape shapes[] = {{8, 5, kMisaligned16}, {9, 12, kPadded16}, {24, 12, kPacked}, {33, 7, kMisaligned16}};
    for (const Case& c : cases)
        for (const Shape& s : shapes)
            for (uint32_t n : {9u, 11u, 13u, 15u, 17u}) {
                if (c.k.size() > n) continue;
                const std::vector<int> k = centred(c.k, n);
                const std::vector<int16_t> k16 = as<int16_t>(k), img = image(c.image, s.w, s.h);
                const std::vector<int16_t> want = separableQ15(img, s.w, s.h, k);
                for (int slot : slots())
                    for (bool any : {false, true}) {
                        const std::string ctx = std::string(c.name) + " " + shapeName(s) + " " + std::to_string(n) +
                                                (any ? " taps NxN " : " taps ") + slotName(slot);
                        SepImage a(s.w, s.h, s.layout, 1);
                        for (uint32_t y = 0; y < s.h; ++y)
                            for (uint32_t x = 0; x < s.w; ++x) put<int16_t>(a.src, x, y, img[size_t{y} * s.w + x]);
                        if (any)
                            nrkFuncTable.nrkFilterCorrSepNxNs16_[slot](k16.data(), static_cast<int32_t>(n),
                                                                       as<int16_t>(a.src), s.w, s.h, a.src.stride(),
                                                                       as<int16_t>(a.tmp), as<int16_t>(a.dst),
                                                                       a.dst.stride());
                        else
                            fixedSep(n, slot)(k16.data(), as<int16_t>(a.src), s.w, s.h, a.src.stride(),
                                              as<int16_t>(a.tmp), as<int16_t>(a.dst), a.dst.stride());
                        EXPECT_EQ(a.result(), want) << ctx;
                        EXPECT_EQ(a.tmp.guardReport(), "") << ctx;
                        EXPECT_EQ(a.dst.guardReport(), "") << ctx;
                    }
            }
    // The two reported cases by hand. The Q15 difference across a full-scale
    // step down the columns is (16384 x 32767 + 16384 x 32768 + 0x4000) >>
    // 15 = 32768: 32767 in tmp (it wrapped to -32768); along the rows the
    // first column keeps only its right tap, (16384 x 32767 + 0x4000) >> 15
    // = 16384, the last only its left one, (-16384 x 32767 + 0x4000) >> 15
    // = -16383.
    forEachBinding([&](Binding b) {
        std::vector<int16_t> step(8 * 4), tmp(step.size()), out(step.size());
        for (size_t i = 0; i < step.size(); ++i) step[i] = i < 16 ? -32768 : 32767;
        const std::vector<int16_t> d = as<int16_t>(difference);
        nrkFilterCorrSepNxNs16(d.data(), 3, step.data(), 8, 4, 0, tmp.data(), out.data(), 0);
        EXPECT_EQ(tmp[8 + 3], 32767) << nameOf(b);
        EXPECT_EQ(out[8], 16384) << nameOf(b);
        EXPECT_EQ(out[8 + 7], -16383) << nameOf(b);
        // The sharpen kernel on a ridge three columns wide of 255 << 7: down
        // the columns (32768 x 32640 + 0x4000) >> 15 = 32640; along the row
        // at its centre ((8192 + 32767 + 8192) x 32640 + 0x4000) >> 15 =
        // 48959, saturated (it wrapped to -16577).
        const std::vector<int16_t> k = as<int16_t>(sharpen);
        std::vector<int16_t> ridge(16 * 5, 0), t2(ridge.size()), o2(ridge.size());
        for (size_t y = 0; y < 5; ++y)
            for (size_t x = 6; x < 9; ++x) ridge[y * 16 + x] = 255 << 7;
        nrkFilterCorrSepNxNs16(k.data(), 5, ridge.data(), 16, 5, 0, t2.data(), o2.data(), 0);
        EXPECT_EQ(t2[2 * 16 + 7], 32640) << nameOf(b);
        EXPECT_EQ(o2[2 * 16 + 7], 32767) << nameOf(b);
    });
}

// ---- Separable 8-bit correlation --------------------------------------------

namespace {

// The two passes of the separable 8-bit correlation from their definition,
// in 64 bits: along the rows the sum rounded right by ceil(log2 nx) bits,
// low 16 bits kept; down the columns the shift rule by 2 shift - that, on
// the exact sum, limited to 0..255. Taps outside the image dropped.
std::vector<uint8_t> separableU8(const Plane& src, uint32_t w, uint32_t h, const std::vector<int>& kx,
                                 const std::vector<int>& ky, int shift)
{
    const int64_t nx = static_cast<int64_t>(kx.size()), ny = static_cast<int64_t>(ky.size());
    int s1 = 0;
    while ((int64_t{1} << s1) < nx) ++s1; // ceil(log2 nx)
    std::vector<int16_t> tmp(size_t{w} * h);
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            int64_t t = 0;
            for (int64_t k = 0; k < nx; ++k) {
                const int64_t p = x - nx / 2 + k;
                if (p >= 0 && p < w) t += kx[k] * src.row(y)[p];
            }
            if (s1 > 0) t = (t + (int64_t{1} << (s1 - 1))) >> s1;
            tmp[y * w + x] = wrap16(t);
        }
    std::vector<uint8_t> out(tmp.size());
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            int64_t u = 0;
            for (int64_t k = 0; k < ny; ++k) {
                const int64_t p = y - ny / 2 + k;
                if (p >= 0 && p < h) u += ky[k] * tmp[p * w + x];
            }
            out[y * w + x] = static_cast<uint8_t>(std::clamp<int64_t>(shiftRule(u, 2 * shift - s1), 0, 255));
        }
    return out;
}

} // namespace

TEST(CorrSepMxNu8, MatchesTheTwoPassDefinitionUnderBothSlots)
{
    struct Case {
        uint32_t nx, ny;
        int shift;
    } cases[] = {{1, 1, 0}, {3, 3, 3}, {4, 7, 4}, {17, 2, 6}, {32, 5, 8}, {5, 40, 2}, {2, 2, -3}, {9, 9, 30}};
    const Shape shapes[] = {{1, 1, kPacked}, {7, 3, kPadded}, {33, 9, kMisaligned}, {64, 17, kPadded}};
    for (const Shape& s : shapes)
        for (const Case& c : cases) {
            const Plane src(s.w, s.h, s.layout, s.w + c.nx, Plane::kSource);
            const std::vector<int> kx = taps(c.nx, c.nx, -128, 127), ky = taps(c.ny, c.ny + 99, -128, 127);
            const std::vector<uint8_t> expected = separableU8(src, s.w, s.h, kx, ky, c.shift);
            auto want = [&](uint32_t x, uint32_t y) { return expected[size_t{y} * s.w + x]; };
            for (int slot : slots()) {
                Plane out(s.w, s.h, s.layout, 4);
                const Plane before(s.w, s.h, s.layout, 4);
                ASSERT_EQ(nrkFuncTable.nrkFilterCorrSepMxNu8_[slot](as<int8_t>(kx).data(), c.nx, as<int8_t>(ky).data(),
                                                                   c.ny, static_cast<int8_t>(c.shift), src.data(), s.w,
                                                                   s.h, src.stride(), out.data(), out.stride()),
                          NORLAK_SUCCESS);
                expectImage<uint8_t>(shapeName(s) + " " + std::to_string(c.nx) + "x" + std::to_string(c.ny) + " " +
                                         slotName(slot),
                                     out, before, s.w, s.h, want, everywhere);
            }
        }
    // In place (dst = src, one stride), even kernels included: the same as
    // into a separate image, since the source is read whole first.
    for (const Case& c : {cases[2], cases[3], cases[6]})
        for (int slot : slots()) {
            const Plane src(33, 9, kPadded, 7 + c.nx, Plane::kSource);
            const std::vector<int> kx = taps(c.nx, c.nx, -128, 127), ky = taps(c.ny, c.ny + 99, -128, 127);
            const std::vector<uint8_t> expected = separableU8(src, 33, 9, kx, ky, c.shift);
            Plane image(33, 9, kPadded, 1);
            for (size_t y = 0; y < 9; ++y) std::memcpy(image.row(y), src.row(y), 33);
            ASSERT_EQ(nrkFuncTable.nrkFilterCorrSepMxNu8_[slot](as<int8_t>(kx).data(), c.nx, as<int8_t>(ky).data(),
                                                               c.ny, static_cast<int8_t>(c.shift), image.data(), 33, 9,
                                                               image.stride(), image.data(), image.stride()),
                      NORLAK_SUCCESS);
            EXPECT_EQ(payloadOf(image), expected) << c.nx << "x" << c.ny << " in place " << slotName(slot);
            EXPECT_EQ(image.guardReport(), "");
        }
    // One-tap kernels {1} and {1} with shift 0 copy the image; no scratch
    // means NORLAK_ENORES and nothing written.
    const Plane src(21, 4, kPadded, 3, Plane::kSource);
    const int8_t one = 1;
    forEachBinding([&](Binding b) {
        Plane out(21, 4, kPadded, 1);
        ASSERT_EQ(nrkFilterCorrSepMxNu8(&one, 1, &one, 1, 0, src.data(), 21, 4, src.stride(), out.data(), out.stride()),
                  NORLAK_SUCCESS);
        EXPECT_EQ(payloadOf(out), payloadOf(src)) << nameOf(b);
        NoScratch refuse;
        Plane none(21, 4, kPadded, 1);
        const std::vector<uint8_t> before = payloadOf(none);
        EXPECT_EQ(nrkFilterCorrSepMxNu8(&one, 1, &one, 1, 0, src.data(), 21, 4, src.stride(), none.data(),
                                        none.stride()),
                  NORLAK_ENORES)
            << nameOf(b);
        EXPECT_EQ(payloadOf(none), before) << nameOf(b);
    });
}

// Long vertical kernels on bright pixels: the column sums past int32 are
// exact, and the shift rule applies to them (600 taps of 127 after a
// first pass of 127 x 255, shift 12, used to give 0 where the exact value
// is 147). 516 taps of 127 are the most whose column sums fit int32,
// computed as before. Nine columns: eight vector lanes and a scalar one.
TEST(CorrSepMxNu8, ColumnSumsBeyondInt32AreExact)
{
    struct Case {
        int tapX, tapY; // the vertical taps alternate in sign when alternate
        bool alternate;
        uint32_t ny, h;
        int pixel; // a constant image, or -1 for a noise image
        int shift;
    } cases[] = {
        {127, 127, false, 600, 600, 255, 12}, {-128, -128, false, 600, 600, 255, 12},
        {127, 127, false, 600, 600, 255, 16}, {127, -127, true, 600, 611, -1, 4},
        {127, 127, false, 516, 516, 255, 12},
    };
    const uint32_t w = 9;
    for (const Case& c : cases) {
        const Plane src = brightOrNoise(w, c.h, kPadded, c.ny, c.pixel);
        const std::vector<int> kx = {c.tapX}, ky = box(c.ny, c.tapY, c.alternate);
        const std::vector<uint8_t> expected = separableU8(src, w, c.h, kx, ky, c.shift);
        for (int slot : slots()) {
            Plane out(w, c.h, kPadded, 4);
            const Plane before(w, c.h, kPadded, 4);
            ASSERT_EQ(nrkFuncTable.nrkFilterCorrSepMxNu8_[slot](as<int8_t>(kx).data(), 1, as<int8_t>(ky).data(), c.ny,
                                                               static_cast<int8_t>(c.shift), src.data(), w, c.h,
                                                               src.stride(), out.data(), out.stride()),
                      NORLAK_SUCCESS);
            expectImage<uint8_t>(
                std::to_string(c.ny) + " taps of " + std::to_string(c.tapY) + " shift " + std::to_string(c.shift) +
                    " " + slotName(slot),
                out, before, w, c.h, [&](uint32_t x, uint32_t y) { return expected[size_t{y} * w + x]; }, everywhere);
        }
    }
    // The reported value by hand, on 16 columns of 700 rows: row 350 takes
    // all 600 taps, 600 x 127 x (127 x 255) = 2467737000, / 2^24 = 147.09.
    const std::vector<uint8_t> bright(16 * 700, 255);
    const int8_t one = 127;
    const std::vector<int8_t> box600(600, 127);
    forEachBinding([&](Binding b) {
        std::vector<uint8_t> out(bright.size(), 1);
        ASSERT_EQ(nrkFilterCorrSepMxNu8(&one, 1, box600.data(), 600, 12, bright.data(), 16, 700, 16, out.data(), 16),
                  NORLAK_SUCCESS);
        EXPECT_EQ(out[350 * 16 + 7], 147) << nameOf(b);
    });
}

// ---- Morphology ---------------------------------------------------------------

namespace {

// Extremum over the in-image part of the window of side 2k + 1; bv joins
// it when part of the window lies outside.
uint8_t morphModel(const Plane& src, uint32_t w, uint32_t h, uint64_t k, uint32_t x, uint32_t y, bool dilate, int bv)
{
    int v = dilate ? 0 : 255;
    const int64_t K = static_cast<int64_t>(k);
    const int64_t y0 = std::max<int64_t>(0, y - K), y1 = std::min<int64_t>(h - 1, y + K);
    const int64_t x0 = std::max<int64_t>(0, x - K), x1 = std::min<int64_t>(w - 1, x + K);
    const bool outside = y - K < 0 || y + K >= h || x - K < 0 || x + K >= w;
    for (int64_t py = y0; py <= y1; ++py)
        for (int64_t px = x0; px <= x1; ++px)
            v = dilate ? std::max<int>(v, src.row(py)[px]) : std::min<int>(v, src.row(py)[px]);
    if (outside && bv >= 0) v = dilate ? std::max(v, bv) : std::min(v, bv);
    return static_cast<uint8_t>(v);
}

using Morph3 = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);
using Morph3v3 = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t, nrkBorderType,
                               uint8_t);
using MorphN = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);

} // namespace

TEST(Morphology, ThreeByThreeFormsMatchTheDefinitionUnderBothSlots)
{
    for (const Geometry& g : awkwardGeometries())
        for (bool dilate : {true, false})
            for (int slot : slots()) {
                const Plane src(g.width, g.height, g.layout, g.width * 3 + g.height, Plane::kSource);
                const std::string ctx = std::string(dilate ? "dilate " : "erode ") + g.name() + " " + slotName(slot);
                const Morph3 v2 = dilate ? nrkFuncTable.nrkFilterDilate3x3u8_v2_[slot]
                                         : nrkFuncTable.nrkFilterErode3x3u8_v2_[slot];
                const Morph3v3 v3 = dilate ? nrkFuncTable.nrkFilterDilate3x3u8_v3_[slot]
                                           : nrkFuncTable.nrkFilterErode3x3u8_v3_[slot];
                const Plane before(g.width, g.height, g.layout, 8);
                Plane out(g.width, g.height, g.layout, 8);
                v2(src.data(), g.width, g.height, src.stride(), out.data(), out.stride());
                expectImage<uint8_t>(
                    "v2 " + ctx, out, before, g.width, g.height,
                    [&](uint32_t x, uint32_t y) { return morphModel(src, g.width, g.height, 1, x, y, dilate, -1); },
                    everywhere);
                struct Rule {
                    nrkBorderType type;
                    uint8_t value;
                    int bv;
                } rules[] = {{NORLAK_BORDER_CONSTANT, 93, 93},
                             {NORLAK_BORDER_REPLICATE, 93, -1},
                             {NORLAK_BORDER_UNDEFINED, 5, -1}};
                for (const Rule& r : rules) {
                    Plane o3(g.width, g.height, g.layout, 8);
                    ASSERT_EQ(v3(src.data(), g.width, g.height, src.stride(), o3.data(), o3.stride(), r.type, r.value),
                              NORLAK_SUCCESS);
                    expectImage<uint8_t>(
                        "v3 border " + std::to_string(r.type) + " " + ctx, o3, before, g.width, g.height,
                        [&](uint32_t x, uint32_t y) {
                            return morphModel(src, g.width, g.height, 1, x, y, dilate, r.bv);
                        },
                        everywhere);
                }
            }
}

// Windows of every method: N = 0 and 1 copy, 2 is 3x3, 4 is 5x5, 8 (direct)
// and 9 (block) are 9x9, 10 is 11x11; windows wider than the image, up to
// N = 2^32 - 1, take the extremum of the whole image.
TEST(Morphology, NxNWindowsOfBothMethodsMatchTheDefinitionUnderBothSlots)
{
    const Shape shapes[] = {{1, 1, kPacked}, {2, 2, kPadded}, {7, 3, kMisaligned}, {17, 5, kPacked},
                            {33, 17, kPadded}, {100, 12, kMisaligned}, {5, 40, kPadded}};
    for (const Shape& s : shapes)
        for (uint32_t N : {0u, 1u, 2u, 3u, 4u, 6u, 8u, 9u, 10u, 15u, 31u, 0xFFFFFFFFu})
            for (bool dilate : {true, false})
                for (int slot : slots()) {
                    const Plane src(s.w, s.h, s.layout, s.w + N + dilate, Plane::kSource);
                    const MorphN f = dilate ? nrkFuncTable.nrkFilterDilateNxNu8_[slot]
                                            : nrkFuncTable.nrkFilterErodeNxNu8_[slot];
                    Plane out(s.w, s.h, s.layout, 8);
                    const Plane before(s.w, s.h, s.layout, 8);
                    ASSERT_EQ(f(src.data(), s.w, s.h, src.stride(), N, out.data(), out.stride()), NORLAK_SUCCESS);
                    const uint64_t k = std::min<uint64_t>(N >> 1, 200);
                    expectImage<uint8_t>(
                        std::string(dilate ? "dilate " : "erode ") + shapeName(s) + " N=" + std::to_string(N) + " " +
                            slotName(slot),
                        out, before, s.w, s.h,
                        [&](uint32_t x, uint32_t y) { return morphModel(src, s.w, s.h, k, x, y, dilate, -1); },
                        everywhere);
                }
}

// Rows at the edges of the NEON row kernels: 16 wide (one step of 16),
// 18 (one of 16 outputs between the edge columns), 19, 31, 32 and 48
// (steps that end exactly at the row end or not); windows from 5 to 31
// wide, odd and even N; heights below and above the window.
TEST(Morphology, RowsAtTheEdgesOfTheSixteenPixelStepsMatchTheDefinition)
{
    for (uint32_t w : {16u, 18u, 19u, 31u, 32u, 48u})
        for (uint32_t h : {3u, 20u})
            for (uint32_t N : {2u, 4u, 9u, 16u, 17u, 31u})
                for (bool dilate : {true, false})
                    for (int slot : slots()) {
                        const Plane src(w, h, w % 2 ? kMisaligned : kPadded, w * N + h + dilate, Plane::kSource);
                        const MorphN f = dilate ? nrkFuncTable.nrkFilterDilateNxNu8_[slot]
                                                : nrkFuncTable.nrkFilterErodeNxNu8_[slot];
                        Plane out(w, h, kPadded, 8);
                        const Plane before(w, h, kPadded, 8);
                        ASSERT_EQ(f(src.data(), w, h, src.stride(), N, out.data(), out.stride()), NORLAK_SUCCESS);
                        expectImage<uint8_t>(
                            std::string(dilate ? "dilate " : "erode ") + std::to_string(w) + "x" + std::to_string(h) +
                                " N=" + std::to_string(N) + " " + slotName(slot),
                            out, before, w, h,
                            [&](uint32_t x, uint32_t y) { return morphModel(src, w, h, N / 2, x, y, dilate, -1); },
                            everywhere);
                    }
}

// Stated values: a bright dot grows into a clipped square, a uniform image
// erodes to itself, constant borders of 0 and 255, a 2x2 image, and a
// refused scratch request with nothing written.
TEST(Morphology, StatedValuesAndRefusedScratch)
{
    forEachBinding([&](Binding b) {
        const std::string ctx = nameOf(b);
        std::vector<std::vector<uint8_t>> dot(5, std::vector<uint8_t>(6, 10));
        dot[0][4] = 200;
        const Plane src = planeOf(dot);
        Plane out(6, 5, kPadded, 1);
        nrkFilterDilate3x3u8_v2(src.data(), 6, 5, src.stride(), out.data(), out.stride());
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 6; ++x)
                EXPECT_EQ(out.row(y)[x], (y <= 1 && x >= 3) ? 200 : 10) << ctx << " (" << x << ", " << y << ")";

        const std::vector<std::vector<uint8_t>> flat(4, std::vector<uint8_t>(19, 77));
        const Plane uniform = planeOf(flat);
        Plane e(19, 4, kPadded, 1);
        nrkFilterErode3x3u8_v2(uniform.data(), 19, 4, uniform.stride(), e.data(), e.stride());
        EXPECT_EQ(payloadOf(e), payloadOf(uniform)) << ctx;
        ASSERT_EQ(nrkFilterErode3x3u8_v3(uniform.data(), 19, 4, uniform.stride(), e.data(), e.stride(),
                                         NORLAK_BORDER_CONSTANT, 0),
                  NORLAK_SUCCESS);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 19; ++x)
                EXPECT_EQ(e.row(y)[x], (y == 0 || y == 3 || x == 0 || x == 18) ? 0 : 77) << ctx;
        ASSERT_EQ(nrkFilterDilate3x3u8_v3(uniform.data(), 19, 4, uniform.stride(), e.data(), e.stride(),
                                          NORLAK_BORDER_CONSTANT, 255),
                  NORLAK_SUCCESS);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 19; ++x)
                EXPECT_EQ(e.row(y)[x], (y == 0 || y == 3 || x == 0 || x == 18) ? 255 : 77) << ctx;

        const Plane tiny = planeOf({{9, 3}, {4, 250}});
        Plane t(2, 2, kPadded, 1);
        nrkFilterErode3x3u8_v2(tiny.data(), 2, 2, tiny.stride(), t.data(), t.stride());
        EXPECT_EQ(payloadOf(t), (std::vector<uint8_t>{3, 3, 3, 3})) << ctx;
        nrkFilterDilate3x3u8_v2(tiny.data(), 2, 2, tiny.stride(), t.data(), t.stride());
        EXPECT_EQ(payloadOf(t), (std::vector<uint8_t>{250, 250, 250, 250})) << ctx;

        const Plane img(40, 9, kPadded, 5, Plane::kSource);
        for (uint32_t N : {5u, 9u}) {
            NoScratch refuse;
            Plane none(40, 9, kPadded, 1);
            const std::vector<uint8_t> before = payloadOf(none);
            EXPECT_EQ(nrkFilterDilateNxNu8(img.data(), 40, 9, img.stride(), N, none.data(), none.stride()),
                      NORLAK_ENORES)
                << ctx << " N=" << N;
            EXPECT_EQ(payloadOf(none), before) << ctx << " N=" << N;
        }
    });
}

// ---- OpenCV -------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

cv::Mat matOf(const Plane& p, uint32_t w, uint32_t h)
{
    return cv::Mat(static_cast<int>(h), static_cast<int>(w), CV_8U, const_cast<uint8_t*>(p.data()), p.stride());
}

} // namespace

// filter2D sums into doubles (exact integers), the shift rule applied after.
TEST(CorrMorphOpenCV, CorrelationAndConvolutionAgreeWithFilter2D)
{
    cv::setNumThreads(1);
    const uint32_t w = 45, h = 23;
    const Plane src(w, h, kPadded, 17, Plane::kSource);
    cv::Mat src64;
    matOf(src, w, h).convertTo(src64, CV_64F);
    forEachBinding([&](Binding b) {
        for (uint32_t N : {3u, 4u, 7u}) {
            const std::vector<int> k = taps(N * N, N + 3, -128, 127);
            cv::Mat kernel(static_cast<int>(N), static_cast<int>(N), CV_64F);
            for (uint32_t i = 0; i < N * N; ++i) kernel.at<double>(static_cast<int>(i / N), static_cast<int>(i % N)) = k[i];
            cv::Mat peer;
            cv::filter2D(src64, peer, CV_64F, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
            Plane s16(2 * w, h, kPadded16, 1);
            ASSERT_EQ(nrkFilterCorrNxNu8s16(as<int8_t>(k).data(), N, 4, src.data(), w, h, src.stride(),
                                            as<int16_t>(s16), s16.stride()),
                      NORLAK_SUCCESS);
            const uint32_t c = N / 2;
            for (uint32_t y = c; y + c < h; ++y)
                for (uint32_t x = c; x + c < w; ++x) {
                    const int64_t want = std::clamp<int64_t>(
                        shiftRule(static_cast<int64_t>(peer.at<double>(static_cast<int>(y), static_cast<int>(x))), 4),
                        -32768, 32767);
                    ASSERT_EQ(at<int16_t>(s16, x, y), want) << nameOf(b) << " N=" << N << " (" << x << ", " << y << ")";
                }
        }
        // Convolution: the flipped kernel anchored at (M/2, N/2).
        const struct {
            nrkBorderType ours;
            int peer;
        } borders[] = {{NORLAK_BORDER_CONSTANT, cv::BORDER_CONSTANT},
                       {NORLAK_BORDER_REPLICATE, cv::BORDER_REPLICATE},
                       {NORLAK_BORDER_REFLECT, cv::BORDER_REFLECT},
                       {NORLAK_BORDER_REFLECT_V2, cv::BORDER_REFLECT_101}};
        const uint32_t M = 5, N = 4;
        const std::vector<int> k = taps(M * N, 77, -3000, 3000);
        cv::Mat flipped(static_cast<int>(N), static_cast<int>(M), CV_64F);
        for (uint32_t a = 0; a < N; ++a)
            for (uint32_t c = 0; c < M; ++c)
                flipped.at<double>(static_cast<int>(N - 1 - a), static_cast<int>(M - 1 - c)) = k[a * M + c];
        for (const auto& border : borders) {
            cv::Mat peer;
            cv::filter2D(src64, peer, CV_64F, flipped, cv::Point(M / 2, N / 2), 0, border.peer);
            if (border.ours == NORLAK_BORDER_CONSTANT) {
                // The constant border value: filter a padded copy instead.
                cv::Mat padded;
                cv::copyMakeBorder(src64, padded, 4, 4, 4, 4, cv::BORDER_CONSTANT, cv::Scalar(61));
                cv::Mat full;
                cv::filter2D(padded, full, CV_64F, flipped, cv::Point(M / 2, N / 2), 0, cv::BORDER_CONSTANT);
                peer = full(cv::Rect(4, 4, static_cast<int>(w), static_cast<int>(h))).clone();
            }
            Plane u8(w, h, kPadded, 1);
            ASSERT_EQ(nrkFilterConvolveMxNu8(as<int16_t>(k).data(), M, N, 8, src.data(), w, h, src.stride(),
                                             u8.data(), u8.stride(), border.ours, 61),
                      NORLAK_SUCCESS);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const int64_t want = std::clamp<int64_t>(
                        shiftRule(static_cast<int64_t>(peer.at<double>(static_cast<int>(y), static_cast<int>(x))), 8),
                        0, 255);
                    ASSERT_EQ(u8.row(y)[x], want) << nameOf(b) << " border " << border.ours << " (" << x << ", " << y
                                                  << ")";
                }
        }
    });
}

// Two 1-D filter2D passes with a zero constant border, R15 after each.
TEST(CorrMorphOpenCV, SeparableQ15AgreesWithTwoFilter2DPasses)
{
    cv::setNumThreads(1);
    const uint32_t w = 37, h = 29, n = 11;
    std::vector<int16_t> img = as<int16_t>(taps(size_t{w} * h, 9, -30000, 30000));
    const std::vector<int> k = taps(n, 10, -6000, 12000);
    auto pass = [&](const cv::Mat& in, bool vertical) {
        cv::Mat kernel = vertical ? cv::Mat(static_cast<int>(n), 1, CV_64F) : cv::Mat(1, static_cast<int>(n), CV_64F);
        for (uint32_t i = 0; i < n; ++i) kernel.at<double>(static_cast<int>(i)) = k[i];
        cv::Mat out;
        cv::filter2D(in, out, CV_64F, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
        for (double& v : cv::Mat_<double>(out)) v = r15(static_cast<int64_t>(v));
        return out;
    };
    cv::Mat src64;
    cv::Mat(static_cast<int>(h), static_cast<int>(w), CV_16S, img.data()).convertTo(src64, CV_64F);
    const cv::Mat peer = pass(pass(src64, true), false);
    forEachBinding([&](Binding b) {
        std::vector<int16_t> tmp(img.size()), out(img.size());
        nrkFilterCorrSep11x11s16(as<int16_t>(k).data(), img.data(), w, h, tmp.data(), out.data());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(out[y * w + x], peer.at<double>(static_cast<int>(y), static_cast<int>(x)))
                    << nameOf(b) << " (" << x << ", " << y << ")";
    });
}

TEST(CorrMorphOpenCV, DilateAndErodeAgreeWithRectangularMorphology)
{
    cv::setNumThreads(1);
    const uint32_t w = 53, h = 31;
    const Plane src(w, h, kMisaligned, 23, Plane::kSource);
    forEachBinding([&](Binding b) {
        for (bool dilate : {true, false}) {
            auto peerOf = [&](int side, int border, const cv::Scalar& value) {
                cv::Mat out;
                const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side));
                if (dilate)
                    cv::dilate(matOf(src, w, h), out, element, cv::Point(-1, -1), 1, border, value);
                else
                    cv::erode(matOf(src, w, h), out, element, cv::Point(-1, -1), 1, border, value);
                return out;
            };
            auto expectSame = [&](const Plane& out, const cv::Mat& peer, const std::string& what) {
                EXPECT_EQ(cv::norm(matOf(out, w, h), peer, cv::NORM_INF), 0.0)
                    << nameOf(b) << (dilate ? " dilate " : " erode ") << what;
            };
            Plane out(w, h, kPadded, 1);
            (dilate ? nrkFilterDilate3x3u8_v2 : nrkFilterErode3x3u8_v2)(src.data(), w, h, src.stride(), out.data(),
                                                                        out.stride());
            expectSame(out, peerOf(3, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue()), "3x3");
            ASSERT_EQ((dilate ? nrkFilterDilate3x3u8_v3 : nrkFilterErode3x3u8_v3)(
                          src.data(), w, h, src.stride(), out.data(), out.stride(), NORLAK_BORDER_CONSTANT, 120),
                      NORLAK_SUCCESS);
            expectSame(out, peerOf(3, cv::BORDER_CONSTANT, cv::Scalar::all(120)), "3x3 constant 120");
            for (uint32_t N : {5u, 8u, 9u, 10u, 21u}) {
                ASSERT_EQ((dilate ? nrkFilterDilateNxNu8 : nrkFilterErodeNxNu8)(src.data(), w, h, src.stride(), N,
                                                                                out.data(), out.stride()),
                          NORLAK_SUCCESS);
                expectSame(out, peerOf(static_cast<int>(2 * (N >> 1) + 1), cv::BORDER_CONSTANT,
                                       cv::morphologyDefaultBorderValue()),
                           "N=" + std::to_string(N));
            }
        }
    });
}

#endif
