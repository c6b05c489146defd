// Moments in tile, through the three helper pointers: the stated values,
// closed forms for tiles of ones, the 32-bit wrap of integer terms, C
// against NEON bit for bit on awkward tiles, and OpenCV's raw moments.
#include "common/norlakHelper.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#if NORLAK_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

// m00, m10, m01, m20, m11, m02, m30, m21, m12, m03, and a guard after them.
using Moments = std::array<float, 11>;
constexpr float kGuard = -12345.0f;

template <class T>
Moments moments(const TypedImage<T>& img)
{
    Moments m;
    m.fill(kGuard);
    if constexpr (std::is_same_v<T, uint8_t>)
        NRK_HELPER_CALL(nrkMomentsInTileu8_)(img.data(), img.width(), img.height(), img.stride(), m.data());
    else if constexpr (std::is_same_v<T, int32_t>)
        NRK_HELPER_CALL(nrkMomentsInTiles32_)(img.data(), img.width(), img.height(), img.stride(), m.data());
    else
        NRK_HELPER_CALL(nrkMomentsInTilef32_)(img.data(), img.width(), img.height(), img.stride(), m.data());
    EXPECT_EQ(m[10], kGuard) << "wrote past the ten moments";
    return m;
}

// Sums of x, x^2, x^3 over 0 .. n-1.
std::array<double, 3> powerSums(double n)
{
    const double s1 = n * (n - 1) / 2;
    return {s1, (n - 1) * n * (2 * n - 1) / 6, s1 * s1};
}

// Raw moments of a w x h tile of ones, from the closed forms.
Moments onesMoments(uint32_t w, uint32_t h)
{
    const auto [x1, x2, x3] = powerSums(w);
    const auto [y1, y2, y3] = powerSums(h);
    const double W = w, H = h;
    return {float(W * H), float(H * x1), float(W * y1), float(H * x2), float(x1 * y1), float(W * y2),
            float(H * x3),   float(x2 * y1), float(x1 * y2), float(W * y3), kGuard};
}

template <class T>
TypedImage<T> ones(uint32_t w, uint32_t h)
{
    TypedImage<T> img(w, h, (w + 3) * uint32_t(sizeof(T)));
    img.fill([](uint32_t, uint32_t) { return T(1); });
    return img;
}

} // namespace

TEST(MomentsInTile, StatedValuesAndTilesOfOnes)
{
    // 32 x 32 ones: m00 1024, m10 = m01 15872, m20 = m02 333312, m11 246016,
    // m30 = m03 7872512, m21 = m12 5166336.
    const Moments stated{1024, 15872, 15872, 333312, 246016, 333312, 7872512, 5166336, 5166336, 7872512, kGuard};
    EXPECT_EQ(onesMoments(32, 32), stated);
    forEachBinding([&](Binding) {
        EXPECT_EQ(moments(ones<uint8_t>(32, 32)), stated);
        EXPECT_EQ(moments(ones<int32_t>(32, 32)), stated);
        EXPECT_EQ(moments(ones<float>(32, 32)), stated);
        for (uint32_t w : {31u, 33u, 5u})
            for (uint32_t h : {31u, 33u}) {
                EXPECT_EQ(moments(ones<uint8_t>(w, h)), onesMoments(w, h)) << w << "x" << h;
                EXPECT_EQ(moments(ones<int32_t>(w, h)), onesMoments(w, h)) << w << "x" << h;
                EXPECT_EQ(moments(ones<float>(w, h)), onesMoments(w, h)) << w << "x" << h;
            }
    });
}

TEST(MomentsInTile, SmallTilesAndSigns)
{
    forEachBinding([&](Binding) {
        // 1 x 1 of value 5: only m00.
        TypedImage<uint8_t> one(1, 1);
        one.at(0, 0) = 5;
        EXPECT_EQ(moments(one), (Moments{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, kGuard}));

        // 1 x 2 of -1: rows y = 0, 1 give m01 = m02 = m03 = -1.
        TypedImage<int32_t> neg(1, 2);
        neg.fill([](uint32_t, uint32_t) { return -1; });
        EXPECT_EQ(moments(neg), (Moments{-2, 0, -1, 0, 0, -1, 0, 0, 0, -1, kGuard}));

        // Zero width or height: all ten are 0.
        const Moments zero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kGuard};
        TypedImage<float> f(4, 2);
        Moments m;
        m.fill(kGuard);
        NRK_HELPER_CALL(nrkMomentsInTilef32_)(f.data(), 4, 0, f.stride(), m.data());
        EXPECT_EQ(m, zero);
        m.fill(kGuard);
        NRK_HELPER_CALL(nrkMomentsInTileu8_)(one.data(), 0, 1, 1, m.data());
        EXPECT_EQ(m, zero);
    });
}

// Integer terms are unsigned 32-bit and wrap: 255 at x = 1000 gives
// x^3 v = 2.55e11, which is 1596929536 modulo 2^32 (2.55e11 - 59 x 2^32);
// INT32_MAX at x = 2 gives x v = 2^32 - 2, which is -2 as a signed term,
// and x^2 v = -4.
TEST(MomentsInTile, IntegerTermsWrapModulo2To32)
{
    TypedImage<uint8_t> row(1001, 1);
    row.at(1000, 0) = 255;
    TypedImage<int32_t> big(3, 1);
    big.at(2, 0) = std::numeric_limits<int32_t>::max();
    forEachBinding([&](Binding) {
        const Moments m = moments(row);
        EXPECT_EQ(m[0], 255.0f);
        EXPECT_EQ(m[1], 255000.0f);
        EXPECT_EQ(m[3], 255000000.0f);
        EXPECT_EQ(m[6], float(1596929536u));
        const Moments b = moments(big);
        EXPECT_EQ(b[0], 2147483647.0f);
        EXPECT_EQ(b[1], -2.0f);
        EXPECT_EQ(b[3], -4.0f); // x^2 v = 2^33 - 4 wraps to 2^32 - 4
    });
}

// C and NEON give the same bits on tiles of every width class (whole
// vectors, table and multiplied powers, scalar tails) and padded strides.
TEST(MomentsInTile, SameBitsUnderBothBindings)
{
    uint32_t seed = 5;
    for (uint32_t w : {1u, 3u, 4u, 7u, 15u, 16u, 17u, 19u, 31u, 32u, 33u, 64u, 100u, 301u})
        for (uint32_t h : {1u, 2u, 7u, 32u}) {
            Lcg rng(seed++);
            TypedImage<uint8_t> u8(w, h, w + 5);
            u8.fill([&](uint32_t, uint32_t) { return uint8_t(rng.next()); });
            TypedImage<int32_t> s32(w, h, (w + 2) * 4 + 1);
            s32.fill([&](uint32_t, uint32_t) { return int32_t(rng.next() << 8); });
            TypedImage<float> f32(w, h, (w + 1) * 4);
            f32.fill([&](uint32_t, uint32_t) { return float(int32_t(rng.below(20001)) - 10000) / 64.0f; });
            bind(Binding::C);
            const Moments c[3] = {moments(u8), moments(s32), moments(f32)};
            bind(Binding::Neon);
            const Moments v[3] = {moments(u8), moments(s32), moments(f32)};
            bind(Binding::C);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(std::memcmp(c[k].data(), v[k].data(), sizeof(float) * 10), 0)
                    << "type " << k << " " << w << "x" << h;
        }
}

#if NORLAK_HAVE_OPENCV
TEST(MomentsInTileOpenCV, RawMoments)
{
    uint32_t seed = 9;
    for (auto [w, h] : {std::pair{32u, 32u}, {20u, 13u}, {45u, 7u}}) {
        Lcg rng(seed++);
        TypedImage<uint8_t> u8(w, h);
        u8.fill([&](uint32_t, uint32_t) { return uint8_t(rng.next()); });
        TypedImage<float> f32(w, h);
        f32.fill([&](uint32_t, uint32_t) { return float(rng.below(1000)) / 8.0f - 40.0f; });
        const cv::Moments a = cv::moments(cv::Mat(int(h), int(w), CV_8U, u8.data()));
        const cv::Mat mf(int(h), int(w), CV_32F, f32.data());
        const cv::Moments b = cv::moments(mf), scale = cv::moments(cv::abs(mf));
        const double wantU8[10] = {a.m00, a.m10, a.m01, a.m20, a.m11, a.m02, a.m30, a.m21, a.m12, a.m03};
        const double wantF32[10] = {b.m00, b.m10, b.m01, b.m20, b.m11, b.m02, b.m30, b.m21, b.m12, b.m03};
        const double sizeF32[10] = {scale.m00, scale.m10, scale.m01, scale.m20, scale.m11,
                                    scale.m02, scale.m30, scale.m21, scale.m12, scale.m03};
        forEachBinding([&](Binding) {
            const Moments gotU8 = moments(u8), gotF32 = moments(f32);
            // Float accumulation: a few units in the last place of the
            // sum of the terms' magnitudes.
            for (int k = 0; k < 10; ++k) {
                EXPECT_NEAR(gotU8[k], wantU8[k], 2e-6 * wantU8[k]) << k;
                EXPECT_NEAR(gotF32[k], wantF32[k], 2e-6 * sizeF32[k]) << k;
            }
        });
    }
}
#endif
