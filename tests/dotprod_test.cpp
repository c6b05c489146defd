// Dot products, distances, sums of absolute differences, vector
// normalisation and cross products: exact integer references (with the
// wrap modulo 2^32), the float summation order on values where it decides
// the result, the mirrored border of the window products against an
// independent mirror, C against NEON on awkward lengths, positions and
// strides with every vector ending at its heap block, and OpenCV as a peer.
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

// n elements ending at the heap block (one for n = 0, so that the entries
// see a pointer).
template <class T>
std::vector<T> randomVector(uint32_t n, uint32_t seed)
{
    // The generator is seeded per call, so equal seeds give equal vectors; callers vary the seed
    // to get distinct operands.
    Lcg rng(seed);
    std::vector<T> v(n ? n : 1);
    for (T& x : v) {
        // Floats are whole multiples of 1/1024 from -10000/1024 to 10000/1024, about -9.77 to
        // 9.77, so they are exact and never NaN or infinite. Integers take the low bits of the
        // generator and cover their whole range.
        if constexpr (std::is_same_v<T, float>)
            x = static_cast<float>(static_cast<int32_t>(rng.below(20001)) - 10000) / 1024.0f;
        else
            x = static_cast<T>(rng.next());
    }
    return v;
}

// Exact sum of products modulo 2^32.
template <class T>
uint32_t dotReference(const T* a, const T* b, uint32_t n)
{
    // The widening happens before the multiplication, and 64 bits hold the sums of these tests
    // with ease: 1000 products of 255 x 255 make 65025000.
    int64_t s = 0;
    for (uint32_t k = 0; k < n; ++k) s += int64_t{a[k]} * b[k];
    // A negative sum comes back as its 32-bit pattern, -5 as 4294967291. Callers therefore cast a
    // signed result to uint32_t before comparing.
    return static_cast<uint32_t>(static_cast<uint64_t>(s));
}


// The lengths sit on and next to multiples of 8, 16 and 32, so that block loops end with an empty
// tail, a tail of one element and a nearly full one; 0 checks that nothing is summed.
const std::vector<uint32_t> kLengths = {0, 1, 3, 7, 8, 15, 16, 17, 31, 32, 33, 36, 47, 64, 100, 128, 129, 1000};

// ---- 8-bit dot products ----------------------------------------------------------

TEST(DotProduct, GeneralLengthsAreExactUnderBothBindings)
{
    for (uint32_t n : kLengths) {
        // The seeds depend on the length and differ between operands, so no vector is multiplied
        // by itself and each length brings new data.
        const auto a = randomVector<int8_t>(n, n + 1), b = randomVector<int8_t>(n, n + 2);
        const auto ua = randomVector<uint8_t>(n, n + 3), ub = randomVector<uint8_t>(n, n + 4);
        const auto s = underBoth([&] { return nrkDotProducts8(a.data(), b.data(), n); });
        const auto u = underBoth([&] { return nrkDotProductu8(ua.data(), ub.data(), n); });
        EXPECT_EQ(uint32_t(s.first), dotReference(a.data(), b.data(), n)) << n;
        EXPECT_EQ(uint32_t(s.second), dotReference(a.data(), b.data(), n)) << n;
        EXPECT_EQ(u.first, dotReference(ua.data(), ub.data(), n)) << n;
        EXPECT_EQ(u.second, dotReference(ua.data(), ub.data(), n)) << n;
    }
}

// The largest products of the fixed lengths.
TEST(DotProduct, FixedLengthExtremes)
{
    // -128 x -128 = 16384 is the largest signed product, above 127 x 127 = 16129. Two of them add
    // up to 32768, one past int16, and two products of 255 x 255 pass uint16, so a member that
    // adds pairs in 16 bits fails here.
    const std::vector<int8_t> m128(36, -128);
    const std::vector<uint8_t> f255(128, 255);
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkDotProduct36x1s8(m128.data(), m128.data()), 36 * 16384);
        EXPECT_EQ(nrkDotProduct128x1u8(f255.data(), f255.data()), 128u * 65025u);
    });
}

// Long vectors at full scale: a sum that fits is exact however far its
// running sum strays past 32 bits, and one that does not fit is saturated
// to the result type (it used to wrap: 131073 x 16384 gave -2^31 + 16384).
// Each vector is `first` elements of a0 x b0 followed by `rest` of a1 x b1.
struct LongDotCase {
    uint32_t first;
    int a0, b0;
    uint32_t rest;
    int a1, b1;
    int64_t expected; // by hand: first a0 b0 + rest a1 b1, clamped to the type
};

// T must be given by the caller, since it fixes the element type the int fields of the case are
// cast to; the member's type is deduced.
template <class T, class Dot>
void expectLongDot(const LongDotCase& c, Dot dot)
{
    std::vector<T> a(c.first, T(c.a0)), b(c.first, T(c.b0));
    // The second part is appended behind the first, so a sum climbs through the whole first part
    // before the second can bring it back.
    a.insert(a.end(), c.rest, T(c.a1));
    b.insert(b.end(), c.rest, T(c.b1));
    const uint32_t n = c.first + c.rest;
    const auto r = underBoth([&] { return dot(a.data(), b.data(), n); });
    // The comparison is made in int64_t, so one field of expected can hold INT32_MIN as well as
    // UINT32_MAX.
    EXPECT_EQ(int64_t{r.first}, c.expected) << c.first << " + " << c.rest;
    EXPECT_EQ(int64_t{r.second}, c.expected) << c.first << " + " << c.rest;
}

TEST(DotProduct, LongVectorsAreExactOrSaturated)
{
    // The sixth case shows that clamping belongs at the end. Its first part reaches 2^31, one past
    // INT32_MAX, and its second takes 2130706432 away, leaving 16777216. Clamping the running sum
    // on the way would leave 16777215.
    const LongDotCase s8Cases[] = {
        {131071, -128, -128, 0, 0, 0, 2147467264},           // 131071 x 16384 fits
        {131072, -128, -128, 0, 0, 0, INT32_MAX},            // 2^31
        {131073, -128, -128, 0, 0, 0, INT32_MAX},            // 2^31 + 16384
        {1000000, -128, -128, 0, 0, 0, INT32_MAX},           // 16384000000
        {200000, -128, 127, 0, 0, 0, INT32_MIN},             // -3251200000
        {131072, -128, -128, 131072, -128, 127, 16777216},   // 2^31 - 2130706432
        {262144, 127, 127, 262144, -127, 127, 0},            // 262144 x 16129 - 262144 x 16129
        {100000, 3, -5, 65537, 1, 1, -1434463},              // -1500000 + 65537
    };
    for (const LongDotCase& c : s8Cases) expectLongDot<int8_t>(c, nrkDotProducts8);
    // 66051 products of 65025 stop 1020 short of UINT32_MAX, so one more product is too much.
    // Unsigned terms cannot bring a sum back: in the last case the zero products of the second
    // part leave it saturated.
    const LongDotCase u8Cases[] = {
        {66051, 255, 255, 0, 0, 0, 4294966275},              // 66051 x 65025 fits
        {66052, 255, 255, 0, 0, 0, UINT32_MAX},              // 4295031300
        {307200, 255, 255, 0, 0, 0, UINT32_MAX},             // a VGA frame: 19975680000
        {65536, 255, 255, 1, 255, 1, 4261478655},            // 65536 x 65025 + 255
        {1000000, 1, 2, 0, 0, 0, 2000000},
        {70000, 255, 255, 70000, 0, 255, UINT32_MAX},        // 70000 x 65025 = 4551750000
    };
    for (const LongDotCase& c : u8Cases) expectLongDot<uint8_t>(c, nrkDotProductu8);
}

// Collects the three forms of one length so that expectFixedForms can check them on the same
// vectors. R is the return type of the single form; the form for four vectors writes int32_t or
// uint32_t according to the sign of T.
template <class T, class R>
struct Fixed {
    uint32_t n;
    R (*one)(const T*, const T*);
    void (*four)(const T*, const T*, const T*, const T*, const T*, std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>*);
    // The arguments are A, its factor, four vectors B, their four factors and the four results.
    void (*norm)(const T*, float, const T*, const T*, const T*, const T*, float*, float*);
};

template <class T, class R>
void expectFixedForms(const Fixed<T, R>& f)
{
    using Out = std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>;
    std::vector<std::vector<T>> v;
    // v[0] serves as A and v[1] to v[4] as the four B, which is why the checks below pair result i
    // with v[i + 1].
    for (uint32_t i = 0; i < 5; ++i) v.push_back(randomVector<T>(f.n, 40 + f.n + i));
    // Not const because the normalised form takes these factors as a plain float*. They include a
    // negative one and one that a float cannot hold exactly, so sign and rounding both matter.
    float invB[4] = {0.25f, 1.0f / 3.0f, 7.5f, -0.125f};
    const float invA = 0.1f;
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(std::string(nameOf(b)) + " n=" + std::to_string(f.n));
        EXPECT_EQ(uint32_t(f.one(v[0].data(), v[1].data())), dotReference(v[0].data(), v[1].data(), f.n));
        Out four[4];
        float norm[4];
        f.four(v[0].data(), v[1].data(), v[2].data(), v[3].data(), v[4].data(), four);
        f.norm(v[0].data(), invA, v[1].data(), v[2].data(), v[3].data(), v[4].data(), invB, norm);
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t d = dotReference(v[0].data(), v[i + 1].data(), f.n);
            EXPECT_EQ(uint32_t(four[i]), d) << i;
            // The reference is an unsigned bit pattern, so a signed sum must go back through
            // int32_t before it becomes a float; otherwise -5 would turn into roughly 4.29e9.
            const float df = std::is_signed_v<T> ? float(int32_t(d)) : float(d);
            // Float products are not associative, and bits are compared: the dot product is scaled
            // by A's factor first and by B's second. Multiplying the two factors beforehand could
            // change the last bit.
            EXPECT_EQ(bits(norm[i]), bits((df * invA) * invB[i])) << i;
        }
    });
}

TEST(DotProduct, FixedLengthsOneAndFourAndNormalised)
{
    // The template arguments pair each element type with its return type: signed elements return
    // int32_t, unsigned ones uint32_t.
    expectFixedForms(Fixed<int8_t, int32_t>{36, nrkDotProduct36x1s8, nrkDotProduct36x4s8, nrkDotProductNorm36x4s8});
    expectFixedForms(Fixed<int8_t, int32_t>{64, nrkDotProduct64x1s8, nrkDotProduct64x4s8, nrkDotProductNorm64x4s8});
    expectFixedForms(
        Fixed<int8_t, int32_t>{128, nrkDotProduct128x1s8, nrkDotProduct128x4s8, nrkDotProductNorm128x4s8});
    expectFixedForms(
        Fixed<uint8_t, uint32_t>{36, nrkDotProduct36x1u8, nrkDotProduct36x4u8, nrkDotProductNorm36x4u8});
    expectFixedForms(
        Fixed<uint8_t, uint32_t>{64, nrkDotProduct64x1u8, nrkDotProduct64x4u8, nrkDotProductNorm64x4u8});
    expectFixedForms(
        Fixed<uint8_t, uint32_t>{128, nrkDotProduct128x1u8, nrkDotProduct128x4u8, nrkDotProductNorm128x4u8});
    // The 36-element signed entry always runs the NEON member: the C member
    // is reached through its slot.
    const auto a = randomVector<int8_t>(36, 1), b = randomVector<int8_t>(36, 2);
    EXPECT_EQ(uint32_t(nrkFuncTable.nrkDotProduct36x1s8_[NRK_IMPL_C](a.data(), b.data())),
              dotReference(a.data(), b.data(), 36));
}

// ---- Float dot product --------------------------------------------------------------

// 16 terms: lanes 0 and 4 cancel in M0 before the 1 of lane 1 meets them, so
// the sum is 1; added left to right the 1 would vanish into 1e8 (ulp 8).
// Below 16 terms the groups of four apply: (1e8 + 1) + ... would lose it.
TEST(DotProductF32, FixedOrderDecidesTheLowBits)
{
    // The vector of ones turns each product into the element of a itself, so the result depends on
    // nothing but the order of the additions.
    std::vector<float> a(16, 0.0f), ones(16, 1.0f);
    a[0] = 1e8f;
    a[4] = -1e8f;
    a[1] = 1.0f;
    std::vector<float> a6 = {1e8f, 1.0f, 3.0f, 5.0f, -1e8f, 2.0f}, ones6(6, 1.0f);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        EXPECT_EQ(nrkDotProductf32(a.data(), ones.data(), 16), 1.0f);
        // M = (1e8, 1, 3, 5): (1e8 + 1) rounds to 1e8, + (3 + 5) = 100000008;
        // the pair -1e8 + 2 rounds to -1e8: 8. Left to right it would be 10.
        EXPECT_EQ(nrkDotProductf32(a6.data(), ones6.data(), 6), 8.0f);
        // A length of 0 must give 0 although the pointers lead to a readable 1; reading even one
        // element would give 1.
        float one = 1.0f;
        EXPECT_EQ(nrkDotProductf32(&one, &one, 0), 0.0f);
    });
}

TEST(DotProductF32, SameBitsUnderBothBindingsAndCloseToDouble)
{
    for (uint32_t n : kLengths) {
        const auto a = randomVector<float>(n, 7 * n + 1), b = randomVector<float>(n, 7 * n + 2);
        const auto r = underBoth([&] { return nrkDotProductf32(a.data(), b.data(), n); });
        EXPECT_EQ(bits(r.first), bits(r.second)) << n;
        double ref = 0, mag = 0;
        // The product of two floats is exact in a double (24 + 24 bits fit 53), so the reference
        // errs in its additions alone. mag adds up the magnitudes of the same products.
        for (uint32_t k = 0; k < n; ++k) ref += double(a[k]) * b[k], mag += std::fabs(double(a[k]) * b[k]);
        // The tolerance follows the sum of magnitudes and not the sum: positive and negative
        // products may nearly cancel, leaving a small result that still carries the rounding
        // errors of large terms.
        EXPECT_NEAR(r.first, ref, 1e-6 * mag + 1e-30) << n;
    }
}

#if NORLAK_HAVE_OPENCV
TEST(DotProduct, AgreesWithOpenCvDot)
{
    for (uint32_t n : {36u, 100u, 1000u}) {
        // These vectors are not const, because cv::Mat wraps the memory without copying it and
        // takes a non-const pointer.
        auto ua = randomVector<uint8_t>(n, n), ub = randomVector<uint8_t>(n, n + 9);
        auto fa = randomVector<float>(n, n), fb = randomVector<float>(n, n + 9);
        const double u = cv::Mat(1, int(n), CV_8U, ua.data()).dot(cv::Mat(1, int(n), CV_8U, ub.data()));
        const double f = cv::Mat(1, int(n), CV_32F, fa.data()).dot(cv::Mat(1, int(n), CV_32F, fb.data()));
        forEachBinding([&](Binding) {
            // The largest sum, 1000 x 65025, is an integer that a double holds exactly, so the
            // byte form is compared for equality; the float sums may be added in another order and
            // need a tolerance.
            EXPECT_EQ(double(nrkDotProductu8(ua.data(), ub.data(), n)), u);
            EXPECT_NEAR(nrkDotProductf32(fa.data(), fb.data(), n), f, 1e-5 * std::fabs(f) + 1e-3);
        });
    }
}
#endif

// ---- Squared distances -------------------------------------------------------------

template <class T>
float ssdDouble(const std::vector<T>& a, float ia, const std::vector<T>& b, float ib, uint32_t n)
{
    double s = 0;
    for (uint32_t k = 0; k < n; ++k) {
        // Each scaled element is rounded to float first, and just the subtraction, square and sum
        // run in double. The reference thus keeps the rounding of the scaling and leaves out that
        // of the accumulation.
        const double t = double(float(a[k]) * ia) - double(float(b[k]) * ib);
        s += t * t;
    }
    return float(s);
}

// Integer-valued terms below 2^24: every order gives the exact sum.
TEST(SumOfSquaredDiffs, HandComputedDistances)
{
    const std::vector<uint8_t> a = {1, 2, 3, 4, 5}, b = {3, 2, 1, 0, 9};
    // The second entry of the list is A itself, so different factors alone make its distance.
    const uint8_t* list[2] = {b.data(), a.data()};
    const float invB[2] = {1.0f, 2.0f};
    forEachBinding([&](Binding) {
        float d[2];
        nrkSumOfSquaredDiffsu8(a.data(), 1.0f, 5, list, invB, 2, d);
        // The differences are -2, 0, 2, 4 and -4, whose squares add up to 40. For the second
        // vector 1a - 2a = -a, which gives 55.
        EXPECT_EQ(d[0], 4.0f + 0 + 4 + 16 + 16);
        EXPECT_EQ(d[1], 1.0f + 4 + 9 + 16 + 25); // a - 2a
    });
}

TEST(SumOfSquaredDiffs, ListFormsSameBitsAndNearDouble)
{
    for (uint32_t n : kLengths) {
        const auto a8 = randomVector<int8_t>(n, n);
        const auto u8a = randomVector<uint8_t>(n, n + 1);
        const auto af = randomVector<float>(n, n + 2);
        std::vector<std::vector<int8_t>> b8;
        std::vector<std::vector<uint8_t>> bu;
        std::vector<std::vector<float>> bf;
        for (uint32_t i = 0; i < 3; ++i) {
            b8.push_back(randomVector<int8_t>(n, 10 * n + i));
            bu.push_back(randomVector<uint8_t>(n, 20 * n + i));
            bf.push_back(randomVector<float>(n, 30 * n + i));
        }
        // The null entry stands in the middle of the list, so the vector behind it shows that the
        // distances after a gap keep their own index and factor.
        const int8_t* l8[4] = {b8[0].data(), b8[1].data(), nullptr, b8[2].data()};
        const uint8_t* lu[3] = {bu[0].data(), bu[1].data(), bu[2].data()};
        const float* lf[3] = {bf[0].data(), bf[1].data(), bf[2].data()};
        const float inv[4] = {0.0625f, 1.0f / 7.0f, 3.0f, 0.5f};
        const auto r = underBoth([&] {
            // One vector holds the results of all three types: 0 to 3 signed bytes, 4 to 6
            // unsigned bytes, 7 to 9 floats.
            std::vector<float> d(10);
            nrkSumOfSquaredDiffss8(a8.data(), 0.01f, n, l8, inv, 4, d.data());
            nrkSumOfSquaredDiffsu8(u8a.data(), 1.0f / 255.0f, n, lu, inv, 3, d.data() + 4);
            nrkSumOfSquaredDiffsf32(af.data(), 0.75f, n, lf, inv, 3, d.data() + 7);
            return d;
        });
        // Bits are compared, not values, since the NaN of the missing vector would be unequal to
        // itself.
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(bits(r.first[i]), bits(r.second[i])) << n << " " << i;
        // A vector missing from the list has no distance.
        EXPECT_TRUE(std::isnan(r.first[2]));
        // One distance per type is checked against the reference, each at another place in its
        // list: b8[0] is result 0, bu[1] is 4 + 1 = 5 and bf[2] is 7 + 2 = 9, each with the factor
        // of the same index.
        const float want[] = {ssdDouble(a8, 0.01f, b8[0], inv[0], n), ssdDouble(u8a, 1 / 255.0f, bu[1], inv[1], n),
                              ssdDouble(af, 0.75f, bf[2], inv[2], n)};
        const float got[] = {r.first[0], r.first[5], r.first[9]};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5 * want[i] + 1e-30) << n << " " << i;
    }
}

// The 36-element forms scale A once; their terms are the same values as the
// list form's, so all three agree bit for bit, under both bindings. The
// distance of a vector to itself is exactly 0.
TEST(SumOfSquaredDiffs, ThirtySixElementFormsAgreeWithTheListForm)
{
    std::vector<std::vector<int8_t>> v;
    for (uint32_t i = 0; i < 5; ++i) v.push_back(randomVector<int8_t>(36, 90 + i));
    // The last factor equals A's, and the last vector of the list is A itself, so both sides of
    // that distance go through the same scaling and cancel exactly.
    const float invA = 1.0f / 97.0f, invB[4] = {1.0f / 50.0f, 1.0f / 3.0f, 0.02f, invA};
    const int8_t* list[4] = {v[1].data(), v[2].data(), v[3].data(), v[0].data()};
    const auto r = underBoth([&] {
        std::vector<float> d(12);
        // Calling through the slot runs the C member whichever binding is set. The three forms
        // fill d in groups of four: this one 0 to 3, the entry 4 to 7, the list of N 8 to 11.
        nrkFuncTable.nrkSumOfSquaredDiffs36x4s8_[NRK_IMPL_C](v[0].data(), invA, list[0], list[1], list[2], list[3],
                                                              invB, d.data());
        nrkSumOfSquaredDiffs36x4s8(v[0].data(), invA, list[0], list[1], list[2], list[3], invB, d.data() + 4);
        nrkSumOfSquaredDiffs36xNs8(v[0].data(), invA, list, invB, 4, d.data() + 8);
        return d;
    });
    for (uint32_t i = 0; i < 4; ++i) {
        float listForm;
        // The list form is called with one vector at a time, so it also shows that a distance does
        // not depend on its neighbours in the list.
        nrkSumOfSquaredDiffss8(v[0].data(), invA, 36, &list[i], &invB[i], 1, &listForm);
        for (const auto& d : {r.first, r.second})
            for (uint32_t f = 0; f < 3; ++f) EXPECT_EQ(bits(d[4 * f + i]), bits(listForm)) << i << " " << f;
    }
    EXPECT_EQ(r.first[3], 0.0f);
}

#if NORLAK_HAVE_OPENCV
TEST(SumOfSquaredDiffs, AgreesWithOpenCvNormL2Sqr)
{
    const auto a = randomVector<float>(100, 5), b = randomVector<float>(100, 6);
    const float* list[1] = {b.data()};
    const float ib = 0.5f;
    // The const_cast is needed because the cv::Mat constructor takes void*; the matrices are only
    // read.
    cv::Mat ma(1, 100, CV_32F, const_cast<float*>(a.data())), mb(1, 100, CV_32F, const_cast<float*>(b.data()));
    const double want = cv::norm(ma * 2.0f, mb * ib, cv::NORM_L2SQR);
    forEachBinding([&](Binding) {
        float d;
        nrkSumOfSquaredDiffsf32(a.data(), 2.0f, 100, list, &ib, 1, &d);
        EXPECT_NEAR(d, want, 1e-5 * want);
    });
}
#endif

// ---- Windows: mirrored border ---------------------------------------------------------

// OpenCV's borderInterpolate for its default border, written as its loop.
int64_t mirrorLoop(int64_t p, int64_t len)
{
    // Without this a length of 1 would never end: 2 * 0 - p merely flips the sign, 3 to -3 and
    // back. The length must be at least 1.
    if (len == 1) return 0;
    while (p < 0 || p >= len) p = p < 0 ? -p : 2 * (len - 1) - p;
    // The edge pixel is not repeated: with a length of 5, -2 gives 2 and 6 gives 8 - 6 = 2.
    // Positions far outside take several turns, as -7 goes to 7 and then to 1.
    return p;
}

// A byte image with optional row padding, whose at() answers for any coordinate by mirroring it,
// so the window references need no special case at the borders.
struct Image {
    uint32_t width, height, stride;
    std::vector<uint8_t> bytes;
    Image(uint32_t w, uint32_t h, uint32_t pad, uint32_t seed) : width(w), height(h), stride(w + pad)
    {
        // The last row has no padding, so a read past its final pixel leaves the heap block. The
        // test on h keeps the unsigned h - 1 from wrapping when there are no rows.
        bytes = randomVector<uint8_t>(h ? (h - 1) * stride + w : 0, seed);
    }
    uint8_t at(int64_t x, int64_t y) const { return bytes[size_t(mirrorLoop(y, height)) * stride + mirrorLoop(x, width)]; }
};

// x0 and y0 are the window's top left corner, not its centre; callers subtract the anchor. The
// patch is packed, pw bytes per row.
uint32_t windowDot(const uint8_t* patch, uint32_t pw, uint32_t ph, const Image& img, int64_t x0, int64_t y0)
{
    uint32_t s = 0;
    for (uint32_t r = 0; r < ph; ++r)
        for (uint32_t c = 0; c < pw; ++c) s += patch[r * pw + c] * img.at(x0 + c, y0 + r);
    return s;
}

// Unlike in windowDot the patch has a stride of its own. The largest sum, 256 x 255 = 65280 for a
// 16 x 16 window, still fits the uint16_t outputs it is compared with.
uint32_t windowSad(const uint8_t* patch, uint32_t ps, uint32_t n, const Image& img, int64_t x0, int64_t y0)
{
    uint32_t s = 0;
    for (uint32_t r = 0; r < n; ++r)
        for (uint32_t c = 0; c < n; ++c) s += std::abs(int(patch[r * ps + c]) - int(img.at(x0 + c, y0 + r)));
    return s;
}

TEST(DotProduct8x8, InsideAndMirroredPositionsUnderBothBindings)
{
    const auto patch = randomVector<uint8_t>(64, 3);
    struct Case {
        uint32_t w, h;
        int32_t nX, nY;
        uint32_t nNum;
    };
    // Windows start 4 left of the position. In the first case they start at columns 0 to 32, and
    // the last one ends at column 39, the edge of the image. The second case starts at column -11
    // and runs on to starts at column 48.
    const Case cases[] = {
        {40, 20, 4, 4, 33},   // the first inside row, every inside position
        {40, 20, -7, 10, 60}, // starts left of the image, ends right of it
        {9, 9, 0, 3, 12},     // one inside position at most
        {7, 5, 2, 2, 5},      // narrower and lower than the patch
        {1, 1, 0, 0, 3},      // one pixel mirrors onto itself
        {30, 12, -100000, -50, 4},
        {65535, 2, 65530, 1, 9},
        {65535, 12, 65525, 6, 12}, // the right edge of a wide image
    };
    for (const Case& c : cases) {
        // The entry takes no stride, so the image has to be packed.
        const Image img(c.w, c.h, 0, c.w + c.h);
        const auto r = underBoth([&] {
            std::vector<int32_t> out(c.nNum);
            nrkDotProduct8x8u8(patch.data(), img.bytes.data(), uint16_t(c.w), uint16_t(c.h), c.nX, c.nY, c.nNum,
                               out.data());
            return out;
        });
        for (uint32_t k = 0; k < c.nNum; ++k) {
            // The position names element (4, 4) of the window. It is widened to 64 bits before k
            // and the anchor are applied.
            const uint32_t want = windowDot(patch.data(), 8, 8, img, int64_t{c.nX} + k - 4, int64_t{c.nY} - 4);
            EXPECT_EQ(uint32_t(r.first[k]), want) << c.w << "x" << c.h << " k=" << k;
            EXPECT_EQ(uint32_t(r.second[k]), want) << c.w << "x" << c.h << " k=" << k;
        }
    }
}

TEST(DotProduct8x8, AnImageWithoutRowsGivesZeros)
{
    const auto patch = randomVector<uint8_t>(64, 3);
    const uint8_t img[1] = {200};
    forEachBinding([&](Binding) {
        // Starting from -1 tells a written zero from an output that was left alone.
        int32_t out[3] = {-1, -1, -1};
        nrkDotProduct8x8u8(patch.data(), img, 16, 0, 4, 4, 3, out);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[2], 0);
    });
}

#if NORLAK_HAVE_OPENCV
// A row of products is the correlation of the image with the patch, anchor
// at its centre, OpenCV's default border: cv::filter2D (exact in float).
TEST(DotProduct8x8, AgreesWithOpenCvFilter2D)
{
    const uint32_t w = 37, h = 23;
    const Image img(w, h, 0, 11);
    const auto patch = randomVector<uint8_t>(64, 12);
    // Float input keeps filter2D on its direct path (no DFT for 8x8).
    cv::Mat src, kernel, out;
    cv::Mat(int(h), int(w), CV_8U, const_cast<uint8_t*>(img.bytes.data())).convertTo(src, CV_32F);
    cv::Mat(8, 8, CV_8U, const_cast<uint8_t*>(patch.data())).convertTo(kernel, CV_32F);
    // The default anchor of an 8-wide kernel is 8 / 2 = 4, the same offset that the windows of
    // nrkDotProduct8x8u8 have.
    cv::filter2D(src, out, CV_32F, kernel);
    // Rows 0 and 3 mirror at the top and row 22 at the bottom; row 4 is the first whose window,
    // rows 0 to 11 - 4 = 7, lies inside.
    for (uint32_t y : {0u, 3u, 4u, 12u, 22u}) {
        forEachBinding([&](Binding) {
            std::vector<int32_t> dots(w);
            nrkDotProduct8x8u8(patch.data(), img.bytes.data(), w, h, 0, int32_t(y), w, dots.data());
            // The largest sum, 64 x 65025 = 4161600, is below 2^24, so the conversion to float
            // loses nothing and equality holds.
            for (uint32_t x = 0; x < w; ++x) EXPECT_EQ(float(dots[x]), out.at<float>(int(y), int(x))) << x << "," << y;
        });
    }
}
#endif

TEST(DotProduct11x12, InsideAndMirroredWindowsUnderBothBindings)
{
    const auto patch = randomVector<uint8_t>(132, 4);
    const Image img(20, 16, 0, 5);
    // Windows start 6 left and 5 above: (6, 5) touches the top left corner, and (14, 10) covers
    // columns 8 to 19 and rows 5 to 15, the last place inside a 20 x 16 image. The others hang
    // over an edge, and the last lies wholly outside.
    for (auto [x, y] : {std::pair{6, 5}, {13, 10}, {14, 10}, {0, 0}, {19, 15}, {-30, 40}}) {
        const auto r = underBoth([&] {
            int32_t out = -1;
            nrkDotProduct11x12u8(patch.data(), img.bytes.data(), 20, 16, x, y, &out);
            return out;
        });
        // The patch is 12 wide and 11 high, so the width passed first is 12 although the member's
        // name begins with 11.
        const uint32_t want = windowDot(patch.data(), 12, 11, img, x - 6, y - 5);
        EXPECT_EQ(uint32_t(r.first), want) << x << "," << y;
        EXPECT_EQ(uint32_t(r.second), want) << x << "," << y;
    }
}

// ---- Sums of absolute differences ------------------------------------------------------

TEST(SumOfAbsoluteDiffs, BlocksUpToTheLargestSum)
{
    // The strides differ, 23 and 25, so a member that used one for both blocks would fail. The
    // second image has 18 rows because its blocks start at row 2.
    const Image aImg(20, 16, 3, 1), b(20, 18, 5, 2);
    const std::vector<uint8_t> zeros(16 * 16, 0), full(16 * 16, 255);
    forEachBinding([&](Binding binding) {
        SCOPED_TRACE(nameOf(binding));
        // The block members are called straight from the internal table, so the slot has to be
        // chosen here to match the binding.
        const NRK_IMPL slot = binding == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa;
        auto sad8 = nrkInternalFuncTable.nrkSumOfAbsoluteDiff8x8u8_[slot];
        auto sad16 = nrkInternalFuncTable.nrkSumOfAbsoluteDiff16x16u8_[slot];
        // 256 x 255 = 65280 is just below the uint16 limit of 65535, and 64 x 255 = 16320 for the
        // small block; the operands are swapped between the two to check both signs.
        EXPECT_EQ(sad16(zeros.data(), 16, full.data(), 16), 65280);
        EXPECT_EQ(sad8(full.data(), 16, zeros.data(), 16), 16320);
        // At offset 4 the 16-wide block ends at the last column of the 20-wide images, and its
        // last row ends at the end of the first image's heap block.
        for (uint32_t x : {0u, 3u, 4u}) {
            const uint8_t* pa = aImg.bytes.data() + x;
            const uint8_t* pb = b.bytes.data() + 2 * b.stride + x;
            uint32_t want8 = 0, want16 = 0;
            for (uint32_t r = 0; r < 16; ++r)
                for (uint32_t c = 0; c < 16; ++c) {
                    const uint32_t d = std::abs(int(pa[r * aImg.stride + c]) - int(pb[r * b.stride + c]));
                    want16 += d;
                    // The 8 x 8 block is the top left quarter of the 16 x 16 one, so one pass
                    // gives both references.
                    if (r < 8 && c < 8) want8 += d;
                }
            EXPECT_EQ(sad8(pa, aImg.stride, pb, b.stride), want8);
            EXPECT_EQ(sad16(pa, aImg.stride, pb, b.stride), want16);
        }
    });
}

// The map of every pixel against the mirrored reference, and C against
// NEON with guarded output rows on awkward geometries.
template <uint32_t N>
void expectSadMap(const std::function<void(const uint8_t*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t,
                                           uint16_t*, uint32_t)>& member)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Image img(g.width, g.height, g.layout.pad, g.width * 31 + g.height);
        // The patch stride exceeds N on misaligned geometries, so the patch is not always packed;
        // its vector ends with the last patch row.
        const uint32_t ps = N + g.layout.misalign;
        const auto patch = randomVector<uint8_t>((N - 1) * ps + N, g.height);
        // Output rows stay 2-byte aligned: typed stores.
        const Layout out{2 * g.layout.pad, 0, g.layout.name};
        // Planes are measured in bytes, so a row of uint16_t sums is 2 * width wide.
        expectSameUnderBothBindings("SAD " + std::to_string(N) + " " + g.name(), {{2 * g.width, g.height, out}},
                                    [&](std::vector<Plane>& out) {
                                        member(patch.data(), ps, img.bytes.data(), g.width, g.height, img.stride,
                                               reinterpret_cast<uint16_t*>(out[0].data()), out[0].stride());
                                        for (uint32_t y = 0; y < g.height; ++y)
                                            for (uint32_t x = 0; x < g.width; ++x) {
                                                uint16_t got;
                                                std::memcpy(&got, out[0].row(y) + 2 * x, 2);
                                                // The reference is checked inside the callback, so
                                                // each binding is held against it as well as against
                                                // the other. x and y become signed before N / 2
                                                // comes off; in uint32_t a window left of the image
                                                // would wrap.
                                                ASSERT_EQ(got, windowSad(patch.data(), ps, N, img, int64_t{x} - N / 2,
                                                                         int64_t{y} - N / 2))
                                                    << x << "," << y;
                                            }
                                    });
    }
}

TEST(SumOfAbsoluteDiffs, MapsOfEveryPixelWithTheMirroredBorder)
{
    expectSadMap<8>([](const uint8_t* p, uint32_t ps, const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss,
                       uint16_t* d, uint32_t ds) { nrkSumOfAbsoluteDiffs8x8u8_v2(p, ps, s, w, h, ss, d, ds); });
    expectSadMap<16>([](const uint8_t* p, uint32_t ps, const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss,
                        uint16_t* d, uint32_t ds) {
        // The slot is read at each call and not once outside, so the lambda follows whatever the
        // table selects for the run in progress.
        const NRK_IMPL slot = nrkInternalImplTable[NRK_INTERNAL_API_SumOfAbsoluteDiffs16x16u8];
        nrkInternalFuncTable.nrkSumOfAbsoluteDiffs16x16u8_[slot](p, ps, s, w, h, ss, d, ds);
    });
}

// An output stride that is not a multiple of 2 advances the rows by whole
// elements; an identical patch gives 0 where it lies.
// Output rows exactly dstStride bytes apart; a stride of part of a sum is
// refused with nothing written.
TEST(SumOfAbsoluteDiffs, PaddedOutputStrideAndAnExactMatch)
{
    const Image img(24, 12, 0, 8);
    std::vector<uint8_t> patch(64);
    // The patch is cut from columns 10 to 17 and rows 3 to 10. Its centre, 4 further each way, is
    // pixel (14, 7), where the sum must be 0.
    for (uint32_t r = 0; r < 8; ++r) std::memcpy(&patch[8 * r], &img.bytes[(3 + r) * 24 + 10], 8);
    forEachBinding([&](Binding) {
        // Twelve rows of 24 sums take 48 bytes each; a stride of 50 leaves two bytes between rows,
        // and the last row has none behind it.
        std::vector<uint8_t> out(11 * 50 + 48, 0xAB);
        nrkSumOfAbsoluteDiffs8x8u8_v2(patch.data(), 8, img.bytes.data(), 24, 12, 24,
                                      reinterpret_cast<uint16_t*>(out.data()), 50);
        uint16_t match;
        // Row 7 starts at byte 7 * 50, and column 14 lies 2 * 14 bytes further on.
        std::memcpy(&match, &out[7 * 50 + 2 * 14], 2);
        EXPECT_EQ(match, 0);
        for (uint32_t r = 0; r < 11; ++r) EXPECT_EQ(out[r * 50 + 48], 0xAB) << "padding after row " << r;
        std::vector<uint8_t> odd(11 * 49 + 48, 0xAB);
        nrkSumOfAbsoluteDiffs8x8u8_v2(patch.data(), 8, img.bytes.data(), 24, 12, 24,
                                      reinterpret_cast<uint16_t*>(odd.data()), 49);
        // The whole buffer is compared, so a single sum written before the refusal would show.
        EXPECT_EQ(odd, std::vector<uint8_t>(odd.size(), 0xAB));
    });
}

// ---- Vector normalisation and cross product ---------------------------------------------

TEST(VecNormalize, ScalesEveryVectorAndStopsOnTheFlag)
{
    const uint32_t stride = 40, num = 3;
    // Vectors of 36 elements lie 40 apart, and the source ends with the last one: 2 * 40 + 36 =
    // 116 bytes.
    const auto src = randomVector<int8_t>(stride * (num - 1) + 36, 77);
    const float invLen[3] = {0.01f, 1.0f / 3.0f, 2.0f};
    const auto r = underBoth([&] {
        // The element behind the last vector keeps -7 as a guard against writing too far.
        std::vector<float> dst(num * 36 + 1, -7.0f);
        EXPECT_EQ(nrkVecNormalize36s8f32(src.data(), stride, invLen, num, 0.5f, dst.data(), nullptr), 0);
        return dst;
    });
    for (uint32_t v = 0; v < num; ++v)
        for (uint32_t k = 0; k < 36; ++k) {
            // The two factors are multiplied first and the element is scaled once by their
            // product; scaling in two steps could round differently, and bits are compared.
            const float want = float(src[v * stride + k]) * (invLen[v] * 0.5f);
            EXPECT_EQ(bits(r.first[v * 36 + k]), bits(want));
            EXPECT_EQ(bits(r.second[v * 36 + k]), bits(want));
        }
    EXPECT_EQ(r.first.back(), -7.0f);
    forEachBinding([&](Binding) {
        // A flag already set on entry makes the call return 1 with the first output still at its
        // guard value.
        int32_t stop = 1;
        std::vector<float> dst(36, -7.0f);
        EXPECT_EQ(nrkVecNormalize36s8f32(src.data(), stride, invLen, num, 0.5f, dst.data(), &stop), 1);
        EXPECT_EQ(dst[0], -7.0f);
    });
}

TEST(CrossProduct, AxesTailsInPlaceAndMissingVectors)
{
    // x cross y = z, y cross z = x, z cross x = y, then random triples.
    std::vector<float> a = {1, 0, 0, 0, 1, 0, 0, 0, 1}, b = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    // Six random triples follow the three axis pairs, nine in all: two groups of four and one left
    // over for a member that works in fours.
    for (float v : randomVector<float>(3 * 6, 9)) a.push_back(v);
    for (float v : randomVector<float>(3 * 6, 10)) b.push_back(v);
    const uint32_t n = 9;
    const auto r = underBoth([&] {
        std::vector<float> c(3 * n + 1, -1.0f);
        EXPECT_EQ(nrkCrossProduct3x1f32(a.data(), b.data(), c.data(), n), NORLAK_SUCCESS);
        // The output replaces the first operand, so a member must have read all of a triple before
        // it stores any part of its result.
        std::vector<float> inPlace = a;
        EXPECT_EQ(nrkCrossProduct3x1f32(inPlace.data(), b.data(), inPlace.data(), n), NORLAK_SUCCESS);
        // Both results travel back in one vector: 27 values, the guard at index 27, then the
        // in-place result from index 28, which is the 3 * n + 1 in the checks.
        c.insert(c.end(), inPlace.begin(), inPlace.end());
        return c;
    });
    const float axes[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.first[i], axes[i]);
    for (uint32_t i = 0; i < n; ++i) {
        const float* p = &a[3 * i];
        const float* q = &b[3 * i];
        const float want[3] = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
        for (int j = 0; j < 3; ++j) {
            for (const auto* out : {&r.first, &r.second}) {
                EXPECT_EQ(bits((*out)[3 * i + j]), bits(want[j]));
                EXPECT_EQ(bits((*out)[3 * n + 1 + 3 * i + j]), bits(want[j]));
            }
        }
    }
    EXPECT_EQ(r.first[3 * n], -1.0f);
    float c[3];
    forEachBinding([&](Binding) {
        EXPECT_EQ(nrkCrossProduct3x1f32(nullptr, b.data(), c, 1), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkCrossProduct3x1f32(a.data(), b.data(), nullptr, 1), NORLAK_EBADPARAM);
        // A count of 0 is a success, not a bad parameter, as long as the pointers are there.
        EXPECT_EQ(nrkCrossProduct3x1f32(a.data(), b.data(), c, 0), NORLAK_SUCCESS);
    });
}

} // namespace
