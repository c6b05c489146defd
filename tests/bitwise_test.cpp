// Bitwise operations, element setting and the internal byte copy: the
// stated values, element-by-element references on awkward geometries
// (masks with long zero runs, in place, zero mask strides) under both
// bindings with guard bytes, exact float bit patterns, the packed and
// rounded-down strides of the element setting, and OpenCV as a peer.
#include "common/norlakArith.h"
#include "common/norlakRemoteApi.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

// Rows 4-byte aligned for the int32 and float images.
constexpr Layout kWide{8, 4, "pad8"};
// A pad of 20 is a multiple of 4, so rows of 4-byte elements stay aligned to their size: five
// int32 take 20 bytes and the rows lie 40 bytes apart.
constexpr Layout kWideOdd{20, 0, "pad20"};

// A mask plane of w x h with runs of zeros long enough to cover whole
// 16-pixel blocks, and scattered non-zero values other than 0xFF.
Plane maskPlane(uint32_t w, uint32_t h, Layout layout, uint32_t seed)
{
    Plane m(w, h, layout, seed, Plane::kSource);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t& v = m.row(y)[x];
            // The zero runs move with the row: row 0 clears pixels 0 to 15 and 48 to 63, row 1
            // clears 32 to 47, row 2 clears 16 to 31. Vector code thus meets wholly zero blocks at
            // different places.
            if ((x / 16 + y) % 3 == 0)
                v = 0;
            else if (v % 3 == 0)
                v = 0;
            else if (v % 3 == 1)
                v = 1 + v % 7;
        }
    return m;
}

} // namespace

// ---- Bitwise operations ----------------------------------------------------------

TEST(BitwiseFixture, MaskedOrWritesZeroWhereTheMaskIsZero)
{
    forEachBinding([](Binding) {
        // The mask value 7 selects just as 0xFF would, since the test is for non-zero. The
        // destination starts at 0x55, so a result of 0 proves that the unselected byte was written
        // and not skipped.
        const uint8_t a[2] = {0x0F, 0x0F}, b[2] = {0xF0, 0xF0}, mask[2] = {0, 7};
        uint8_t d[2] = {0x55, 0x55};
        nrkBitwiseOru8(a, b, 2, 1, 2, d, 2, const_cast<uint8_t*>(mask), 2);
        EXPECT_EQ(d[0], 0x00);
        EXPECT_EQ(d[1], 0xFF);
        // A null mask selects all pixels, so d[0], which the masked call has just set to 0,
        // becomes 0x0F | 0xF0 = 0xFF.
        nrkBitwiseOru8(a, b, 2, 1, 2, d, 2, nullptr, 0);
        EXPECT_EQ(d[0], 0xFF);

        // Image strides are in bytes, so two int32 make a stride of 8, while the mask still has
        // one byte per element and a stride of 2. The second pair sets the sign bit: 0x80000001 |
        // 0x40000000 = 0xC0000001.
        const int32_t s1[2] = {0x0F000F00, int32_t(0x80000001)}, s2[2] = {0x00F000F0, 0x40000000};
        int32_t e[2] = {-1, -1};
        nrkBitwiseOrs32(s1, s2, 2, 1, 8, e, 8, const_cast<uint8_t*>(mask), 2);
        EXPECT_EQ(e[0], 0);
        EXPECT_EQ(e[1], int32_t(0xC0000001));
    });
}

TEST(BitwiseFixture, NotInPlaceInvertsTheRectangleOnly)
{
    forEachBinding([](Binding) {
        // A width of 37 is two 16-byte blocks and a tail of 5. Source and destination are the same
        // memory with the same stride, so the payload is saved before the call to have something
        // to compare with.
        Plane image(37, 3, kPadded, 1);
        const Bytes before = payloadOf(image);
        ASSERT_EQ(nrkBitwiseNotu8(image.data(), 37, 3, image.stride(), image.data(), image.stride()), NORLAK_SUCCESS);
        const Bytes after = payloadOf(image);
        // ~ works on the promoted int, so the cast back to a byte is needed for the comparison. A
        // failing ASSERT leaves the lambda, not the whole test, so the other binding can still
        // run.
        for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], uint8_t(~before[i])) << i;
        EXPECT_EQ(image.guardReport(), "");
    });
}

namespace {

// The masked and plain OR are separate values although they call the same function, because the
// mask argument changes the expected result.
enum class Bit { kOr8, kOrMasked8, kOr32, kOrMasked32, kAnd, kXor, kNot };

// One parameter of the BitwiseRows suite. With inPlace set, the destination plane is also passed
// as the first source.
struct BitCase {
    const char* name;
    Bit op;
    bool inPlace;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// BitCase. Failures then show the name instead of raw bytes.
void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }

// Only the And, Xor and Not calls read their first source through the pointer that inPlace
// switches. An Or row with inPlace set would still read the separate plane, so a new in-place Or
// case needs a change in the test body too.
const BitCase kBitCases[] = {
    {"Oru8", Bit::kOr8, false},        {"OrMaskedu8", Bit::kOrMasked8, false}, {"Ors32", Bit::kOr32, false},
    {"OrMaskeds32", Bit::kOrMasked32, false}, {"Andu8", Bit::kAnd, false}, {"AndInPlace", Bit::kAnd, true},
    {"Xoru8", Bit::kXor, false},       {"XorInPlace", Bit::kXor, true},        {"Notu8", Bit::kNot, false},
    {"NotInPlace", Bit::kNot, true},
};

// Works on single bytes even for the int32 forms: these operations carry nothing between bits, so
// an int32 result equals its four byte results. b is ignored for kNot, and selected matters for
// the masked kinds alone.
uint8_t reference(Bit op, uint8_t a, uint8_t b, bool selected)
{
    switch (op) {
    case Bit::kAnd: return a & b;
    case Bit::kXor: return a ^ b;
    case Bit::kNot: return static_cast<uint8_t>(~a);
    case Bit::kOrMasked8:
    case Bit::kOrMasked32: return selected ? a | b : 0;
    default: return a | b;
    }
}

} // namespace

class BitwiseRows : public testing::TestWithParam<BitCase> {};

// Element by element against the definition; every awkward width and
// stride, the int32 forms on aligned rows; in place with one stride.
TEST_P(BitwiseRows, MatchTheDefinitionUnderBothBindings)
{
    const BitCase& c = GetParam();
    const bool wide = c.op == Bit::kOr32 || c.op == Bit::kOrMasked32;
    // Bytes per element. Planes are measured in bytes, so w elements need a width of w * e.
    const size_t e = wide ? 4 : 1;
    forEachBinding([&](Binding) {
        for (const Geometry& g : awkwardGeometries()) {
            SCOPED_TRACE(g.name());
            const uint32_t w = g.width, h = g.height;
            // The int32 forms replace the geometry's own layout with one whose pad is a multiple
            // of 4, keeping the split between padded and unpadded geometries.
            const Layout layout = wide ? (g.layout.pad ? kWideOdd : kWide) : g.layout;
            // a and b share one layout because the OR functions take a single stride for both
            // sources.
            const Plane a(w * e, h, layout, w + 3, Plane::kSource), b(w * e, h, layout, h + 5, Plane::kSource);
            const Plane mask = maskPlane(w, h, g.layout, w * h);
            // Out of place, the destination has a layout of its own, so mixing up source and
            // destination strides would show. In place it must take the source layout.
            Plane d(w * e, h, c.inPlace ? layout : kWide, 9);
            // In place, the input is copied into d and a stays untouched, because the check below
            // still needs the original bytes after d has been overwritten.
            if (c.inPlace)
                for (uint32_t y = 0; y < h; ++y) std::memcpy(d.row(y), a.row(y), w * e);
            const uint8_t* first = c.inPlace ? d.data() : a.data();
            const uint32_t firstStride = c.inPlace ? d.stride() : a.stride();
            // The mask parameter of the OR functions is not const, hence the cast on a plane that
            // is otherwise read-only here.
            uint8_t* m = const_cast<uint8_t*>(mask.data());
            switch (c.op) {
            case Bit::kOr8: nrkBitwiseOru8(a.data(), b.data(), w, h, a.stride(), d.data(), d.stride(), nullptr, 0); break;
            case Bit::kOrMasked8:
                nrkBitwiseOru8(a.data(), b.data(), w, h, a.stride(), d.data(), d.stride(), m, mask.stride());
                break;
            case Bit::kOr32:
            case Bit::kOrMasked32:
                // Both int32 cases end here; a null mask pointer is what makes the call unmasked,
                // and the mask stride is passed either way.
                nrkBitwiseOrs32(reinterpret_cast<const int32_t*>(a.data()), reinterpret_cast<const int32_t*>(b.data()),
                                w, h, a.stride(), reinterpret_cast<int32_t*>(d.data()), d.stride(),
                                c.op == Bit::kOr32 ? nullptr : m, mask.stride());
                break;
            case Bit::kAnd:
                ASSERT_EQ(nrkBitwiseAndu8(first, w, h, firstStride, b.data(), b.stride(), d.data(), d.stride()),
                          NORLAK_SUCCESS);
                break;
            case Bit::kXor:
                ASSERT_EQ(nrkBitwiseXoru8(first, w, h, firstStride, b.data(), b.stride(), d.data(), d.stride()),
                          NORLAK_SUCCESS);
                break;
            case Bit::kNot:
                ASSERT_EQ(nrkBitwiseNotu8(first, w, h, firstStride, d.data(), d.stride()), NORLAK_SUCCESS);
                break;
            }
            // i counts bytes and i / e finds the element that owns the byte: with e = 4, bytes 4
            // to 7 all look at mask element 1.
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t i = 0; i < w * e; ++i)
                    ASSERT_EQ(d.row(y)[i], reference(c.op, a.row(y)[i], b.row(y)[i], mask.row(y)[i / e] != 0))
                        << "row " << y << " byte " << i;
            ASSERT_EQ(d.guardReport(), "");
        }
    });
}

INSTANTIATE_TEST_SUITE_P(All, BitwiseRows, testing::ValuesIn(kBitCases), CaseName());

// A zero mask stride reads the first mask row for every row.
TEST(BitwiseFixture, ZeroMaskStrideRepeatsTheFirstMaskRow)
{
    forEachBinding([](Binding) {
        const Plane a(40, 3, kPacked, 1, Plane::kSource), b(40, 3, kPacked, 2, Plane::kSource);
        // The mask plane has a single row, so a loop that stepped the mask by its width would read
        // outside it. The expected values use row 0 for y = 0, 1 and 2.
        const Plane mask = maskPlane(40, 1, kPacked, 3);
        Plane d(40, 3, kPadded, 4);
        nrkBitwiseOru8(a.data(), b.data(), 40, 3, 40, d.data(), d.stride(), const_cast<uint8_t*>(mask.data()), 0);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 40; ++x)
                ASSERT_EQ(d.row(y)[x], mask.row(0)[x] ? a.row(y)[x] | b.row(y)[x] : 0) << y << "," << x;
    });
}

// ---- Element setting ---------------------------------------------------------------

TEST(SetFixture, ThreeChannelPixelsEverywhereOrUnderTheMask)
{
    forEachBinding([](Binding) {
        // 15 bytes are five pixels of three channels. The width argument counts pixels, and stride
        // 0 stands for the packed row.
        Plane d(15, 1, kPadded, 1);
        nrkSetElementsc3u8(d.data(), 5, 1, 0, 1, 2, 3, nullptr, 0);
        EXPECT_EQ(rowOf(d, 0), (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
        EXPECT_EQ(d.guardReport(), "");

        Plane e(15, 1, kPadded, 2);
        // The starting bytes are saved first, because unselected pixels must keep them. This
        // differs from the masked OR, which writes zeros there.
        Bytes want = rowOf(e, 0);
        const uint8_t mask[5] = {0, 9, 0, 0, 1};
        nrkSetElementsc3u8(e.data(), 5, 1, 0, 7, 8, 9, mask, 5);
        // Mask bytes 1 and 4 are non-zero, so bytes 3 to 5 and 12 to 14 change. The length 3
        // leaves out the literal's terminating zero.
        for (size_t x : {1, 4}) std::memcpy(&want[3 * x], "\x07\x08\x09", 3);
        EXPECT_EQ(rowOf(e, 0), want);
    });
}

// Float values are stored by their bit patterns: a NaN keeps its payload and
// sign, -0.0 stays negative.
TEST(SetFixture, FloatsKeepTheirBitPatterns)
{
    // 0xFFC12345 has the sign bit, a full exponent and the top mantissa bit set, so it is a
    // negative quiet NaN with a payload.
    const float nan = nrk::floatOfBits(0xFFC12345u), negZero = -0.0f;
    forEachBinding([&](Binding) {
        // The results are kept as integers because float comparison would not do: a NaN is unequal
        // to itself, and -0.0 equals 0.0.
        uint32_t one[3], four[4 * 2], three[3 * 2];
        nrkSetElementsf32(reinterpret_cast<float32_t*>(one), 3, 1, 0, nan, nullptr, 0);
        for (uint32_t v : one) EXPECT_EQ(v, 0xFFC12345u);
        nrkSetElementsc4f32(reinterpret_cast<float32_t*>(four), 2, 1, 0, nan, negZero, 1.0f, nan, nullptr, 0);
        // Four values per pixel: index 1 is the second channel of pixel 0, index 6 the third
        // channel of pixel 1, whose 1.0f is 0x3F800000.
        EXPECT_EQ(four[1], 0x80000000u);
        EXPECT_EQ(four[3], 0xFFC12345u);
        EXPECT_EQ(four[6], 0x3F800000u);
        nrkSetElementsc3f32(reinterpret_cast<float32_t*>(three), 2, 1, 0, negZero, nan, 2.0f, nullptr, 0);
        // With three values per pixel, index 3 is the first channel of pixel 1, so these two
        // checks show that the second pixel starts in the right place.
        EXPECT_EQ(three[3], 0x80000000u);
        EXPECT_EQ(three[4], 0xFFC12345u);
    });
}

// A zero stride is the packed row: 3 pixels of four int32 are 48 bytes. A
// stride that is not a multiple of 4 is rounded down for 4-byte elements.
TEST(SetFixture, StridesOfTheIntegerForms)
{
    forEachBinding([](Binding) {
        Plane packed(48, 2, kPacked, 1);
        nrkSetElementsc4s32(reinterpret_cast<int32_t*>(packed.data()), 3, 2, 0, 1, 2, 3, 4, nullptr, 0);
        const int32_t* v = reinterpret_cast<const int32_t*>(packed.data());
        // Two rows of 12 int32 follow each other without a gap, so the sequence 1, 2, 3, 4 runs on
        // through all 24 values, across the row boundary too.
        for (int i = 0; i < 24; ++i) ASSERT_EQ(v[i], i % 4 + 1) << i;
        EXPECT_EQ(packed.guardReport(), "");

        Plane odd(12, 3, Layout{4, 0, "pad4"}, 2); // rows 16 bytes apart
        // 19 rounds down to 16, which is the true row distance of 12 + 4. Used as given, it would
        // start row 1 at byte 19, off the int32 boundary and away from where the loop below looks.
        nrkSetElementss32(reinterpret_cast<int32_t*>(odd.data()), 3, 3, 19, -5, nullptr, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) ASSERT_EQ(reinterpret_cast<const int32_t*>(odd.row(y))[x], -5);
        EXPECT_EQ(odd.guardReport(), "");
    });
}

namespace {

// Describes one setting function for the SetRows suite. call hides the differing signatures behind
// byte pointers, and pattern holds the bytes of one finished pixel, so its size must equal
// pixelBytes. wide asks for layouts whose rows suit 4-byte elements.
struct SetCase {
    const char* name;
    size_t pixelBytes;
    bool wide;
    // Sets the values 1..4 of the form (as int32, or as floats 1.5, -2, ...).
    std::function<void(uint8_t*, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t)> call;
    Bytes pattern;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// Converts the values to T and appends their bytes as they lie in memory, in argument order. The
// pattern therefore has the machine's own byte order, like the stored pixels it is compared with:
// bytesOf<int32_t>(7, -8, 9) gives 12 bytes.
template <class T, class... V>
Bytes bytesOf(V... v)
{
    Bytes out;
    for (T t : {static_cast<T>(v)...}) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&t);
        out.insert(out.end(), p, p + sizeof t);
    }
    return out;
}

// The order matters: SetToUnderAMaskMatches picks entries by index, so a row added in the middle
// would pair its OpenCV types with the wrong functions. The values appear twice per row, in the
// call and in the pattern, and must be changed together.
const SetCase kSetCases[] = {
    {"u8", 1, false,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsu8(d, w, h, s, 0xA7, m, ms);
     },
     bytesOf<uint8_t>(0xA7)},
    {"s32", 4, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementss32(reinterpret_cast<int32_t*>(d), w, h, s, -123456789, m, ms);
     },
     bytesOf<int32_t>(-123456789)},
    {"f32", 4, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsf32(reinterpret_cast<float32_t*>(d), w, h, s, 1.5f, m, ms);
     },
     bytesOf<float>(1.5f)},
    {"c4u8", 4, false,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsc4u8(d, w, h, s, 1, 2, 3, 0xFE, m, ms);
     },
     bytesOf<uint8_t>(1, 2, 3, 0xFE)},
    {"c4s32", 16, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         // The limits of int32 are among the values because a detour through float would alter
         // 0x7FFFFFFF, which rounds to 2147483648.
         nrkSetElementsc4s32(reinterpret_cast<int32_t*>(d), w, h, s, 1, -2, 0x7FFFFFFF, INT32_MIN, m, ms);
     },
     bytesOf<int32_t>(1, -2, 0x7FFFFFFF, INT32_MIN)},
    {"c4f32", 16, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsc4f32(reinterpret_cast<float32_t*>(d), w, h, s, 1.5f, -2.0f, 0.25f, 1e30f, m, ms);
     },
     bytesOf<float>(1.5f, -2.0f, 0.25f, 1e30f)},
    {"c3u8", 3, false,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsc3u8(d, w, h, s, 10, 20, 30, m, ms);
     },
     bytesOf<uint8_t>(10, 20, 30)},
    {"c3s32", 12, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsc3s32(reinterpret_cast<int32_t*>(d), w, h, s, 7, -8, 9, m, ms);
     },
     bytesOf<int32_t>(7, -8, 9)},
    {"c3f32", 12, true,
     [](uint8_t* d, uint32_t w, uint32_t h, uint32_t s, const uint8_t* m, uint32_t ms) {
         nrkSetElementsc3f32(reinterpret_cast<float32_t*>(d), w, h, s, -0.5f, 3.0f, 1e-30f, m, ms);
     },
     bytesOf<float>(-0.5f, 3.0f, 1e-30f)},
};

} // namespace

class SetRows : public testing::TestWithParam<SetCase> {};

// Every pixel, or the pixels under a non-zero mask byte (the others keep
// their bytes), on every awkward geometry; the mask on a layout of its own.
TEST_P(SetRows, WriteThePatternWhereSelected)
{
    const SetCase& c = GetParam();
    forEachBinding([&](Binding) {
        for (const Geometry& g : awkwardGeometries())
            for (bool masked : {false, true}) {
                SCOPED_TRACE(g.name() + (masked ? " masked" : ""));
                const uint32_t w = g.width, h = g.height;
                const Layout layout = c.wide ? (g.layout.pad ? kWideOdd : kWide) : g.layout;
                Plane d(w * c.pixelBytes, h, layout, w * 7 + h);
                // Takes a snapshot of the rows before the call, in a lambda run on the spot so
                // that the result can be const. It supplies the expected bytes of unselected
                // pixels.
                const std::vector<Bytes> before = [&] {
                    std::vector<Bytes> rows;
                    for (uint32_t y = 0; y < h; ++y) rows.push_back(rowOf(d, y));
                    return rows;
                }();
                const Plane mask = maskPlane(w, h, kPadded, w + h);
                // The mask stride is passed even with a null mask, so the unmasked run also shows
                // that the stride has no effect on its own.
                c.call(d.data(), w, h, d.stride(), masked ? mask.data() : nullptr, mask.stride());
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x) {
                        const bool selected = !masked || mask.row(y)[x] != 0;
                        const uint8_t* got = d.row(y) + x * c.pixelBytes;
                        // pattern holds one pixel and is used from its start, while the snapshot
                        // holds a whole row and needs the pixel's byte offset.
                        const uint8_t* want = selected ? c.pattern.data() : before[y].data() + x * c.pixelBytes;
                        ASSERT_EQ(Bytes(got, got + c.pixelBytes), Bytes(want, want + c.pixelBytes))
                            << "row " << y << " pixel " << x;
                    }
                ASSERT_EQ(d.guardReport(), "");
            }
    });
}

// A zero mask stride applies the first mask row to every row.
TEST_P(SetRows, ZeroMaskStrideRepeatsTheFirstMaskRow)
{
    const SetCase& c = GetParam();
    forEachBinding([&](Binding) {
        // 35 pixels are two blocks of 16 and a tail of 3. In the mask row the first 16 are zero
        // and the rest are mixed.
        const uint32_t w = 35, h = 3;
        Plane d(w * c.pixelBytes, h, kWide, 5);
        const Bytes before = payloadOf(d);
        const Plane mask = maskPlane(w, 1, kPacked, 6);
        c.call(d.data(), w, h, d.stride(), mask.data(), 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* got = d.row(y) + x * c.pixelBytes;
                // payloadOf joins the rows without padding, so pixel (x, y) starts at (y * w + x)
                // * pixelBytes: for c3u8, x = 2 in row 1 starts at (35 + 2) * 3 = 111.
                const uint8_t* want =
                    mask.row(0)[x] ? c.pattern.data() : before.data() + (y * w + x) * c.pixelBytes;
                ASSERT_EQ(std::memcmp(got, want, c.pixelBytes), 0) << y << "," << x;
            }
    });
}

INSTANTIATE_TEST_SUITE_P(All, SetRows, testing::ValuesIn(kSetCases), CaseName());

// ---- The internal byte copy ------------------------------------------------------------

TEST(CopyBytes, CopiesEveryLengthAndOverlapsLikeMemmove)
{
    // The first NEON mode installs the NEON member in slot 1; slot 0 keeps C.
    bind(Binding::Neon);
    bind(Binding::C);
    // Copying both pointers out of the table lets the loop call either function directly, whatever
    // binding is in force.
    const pfnnrkCopy slots[2] = {nrkInternalFuncTable.nrkCopy_[NRK_IMPL_C], nrkInternalFuncTable.nrkCopy_[NRK_IMPL_Tamsa]};
    // If the slots were equal, the loop would test one function twice and the trace label below
    // would say C both times.
    ASSERT_NE(slots[0], slots[1]);
    for (const pfnnrkCopy copy : slots) {
        SCOPED_TRACE(copy == slots[0] ? "C" : "NEON");
        // Lengths 0 to 79 include the empty copy and all remainders of 16-, 32- and 64-byte steps;
        // 1000 adds a long run.
        std::vector<size_t> lengths(80);
        std::iota(lengths.begin(), lengths.end(), 0);
        lengths.push_back(1000);
        for (size_t n : lengths) {
            const Plane src(n, 1, kMisaligned, 1 + n, Plane::kSource);
            Plane dst(n, 1, kPadded, 2);
            ASSERT_EQ(copy(dst.data(), src.data(), n), NORLAK_SUCCESS);
            ASSERT_EQ(firstDifference(dst, src), "") << n;
            ASSERT_EQ(dst.guardReport(), "") << n;
        }
        // The source is bytes 80 to 179; the destinations range from byte 63 (shift -17) to byte
        // 212 (shift 33), inside the 260-byte buffer. Negative shifts break a copy that runs
        // backwards, positive ones a copy that runs forwards, as it would overwrite source bytes
        // before reading them.
        for (ptrdiff_t shift : {-17, -1, 1, 5, 33}) {
            Bytes buf(260), want;
            // The values count up and wrap from 255 to 0, so neighbouring bytes differ and a copy
            // displaced by a few bytes cannot pass.
            std::iota(buf.begin(), buf.end(), 0);
            want = buf;
            std::memmove(want.data() + 80 + shift, want.data() + 80, 100);
            ASSERT_EQ(copy(buf.data() + 80 + shift, buf.data() + 80, 100), NORLAK_SUCCESS);
            EXPECT_EQ(buf, want) << shift;
        }
        uint8_t byte = 5;
        // A null pointer is an error when there is something to copy, and accepted when the length
        // is 0. The last check confirms that the rejected calls left the byte alone.
        EXPECT_EQ(copy(nullptr, &byte, 1), NORLAK_EBADPARAM);
        EXPECT_EQ(copy(&byte, nullptr, 1), NORLAK_EBADPARAM);
        EXPECT_EQ(copy(nullptr, nullptr, 0), NORLAK_SUCCESS);
        EXPECT_EQ(byte, 5);
    }
}

// ---- OpenCV as a peer ----------------------------------------------------------------

#if NORLAK_HAVE_OPENCV
namespace {
// Wraps the plane without copying, so p must outlive the result. w is in pixels of the given type,
// whereas the plane's own width is in bytes; the row step is the plane's stride.
cv::Mat view(const Plane& p, uint32_t w, int type)
{
    return cv::Mat(int(p.rows()), int(w), type, const_cast<uint8_t*>(p.data()), p.stride());
}
} // namespace

// Bitwise operations agree exactly. The masked OR is OpenCV's masked OR into
// a zeroed destination: OpenCV leaves unselected pixels alone, ours writes 0.
TEST(BitwiseOpenCV, OperationsMatchExactly)
{
    const uint32_t w = 53, h = 7;
    const Plane a(w, h, kPadded, 1, Plane::kSource), b(w, h, kPadded, 2, Plane::kSource);
    const Plane mask = maskPlane(w, h, kPacked, 3);
    const cv::Mat ca = view(a, w, CV_8U), cb = view(b, w, CV_8U), cm = view(mask, w, CV_8U);
    // rOrMasked is allocated up front because OpenCV must find a zeroed destination of the right
    // size and type there; the other results are allocated by the calls that fill them.
    cv::Mat rAnd, rXor, rNot, rOr, rOrMasked = cv::Mat::zeros(int(h), int(w), CV_8U);
    cv::bitwise_and(ca, cb, rAnd);
    cv::bitwise_xor(ca, cb, rXor);
    cv::bitwise_not(ca, rNot);
    cv::bitwise_or(ca, cb, rOr);
    cv::bitwise_or(ca, cb, rOrMasked, cm);
    forEachBinding([&](Binding) {
        Plane d(w, h, kPacked, 4);
        // Captures d by reference and compares whatever the latest call left there, so each check
        // has to follow its operation directly. A failed ASSERT leaves this lambda only, and the
        // next operations still run.
        auto same = [&](const cv::Mat& ref, const char* what) {
            for (uint32_t y = 0; y < h; ++y)
                ASSERT_EQ(rowOf(d, y), Bytes(ref.ptr(int(y)), ref.ptr(int(y)) + w)) << what << " row " << y;
        };
        // Stride 0 means the packed row for these destinations, which fits the packed plane; the
        // OR calls further down pass the width w instead.
        nrkBitwiseAndu8(a.data(), w, h, a.stride(), b.data(), b.stride(), d.data(), 0);
        same(rAnd, "and");
        nrkBitwiseXoru8(a.data(), w, h, a.stride(), b.data(), b.stride(), d.data(), 0);
        same(rXor, "xor");
        nrkBitwiseNotu8(a.data(), w, h, a.stride(), d.data(), 0);
        same(rNot, "not");
        nrkBitwiseOru8(a.data(), b.data(), w, h, a.stride(), d.data(), w, nullptr, 0);
        same(rOr, "or");
        nrkBitwiseOru8(a.data(), b.data(), w, h, a.stride(), d.data(), w, const_cast<uint8_t*>(mask.data()), w);
        same(rOrMasked, "masked or");
    });
}

// setTo(value, mask) on the same image gives the same bytes.
TEST(SetOpenCV, SetToUnderAMaskMatches)
{
    const uint32_t w = 41, h = 5;
    const Plane mask = maskPlane(w, h, kPacked, 7);
    const cv::Mat cm = view(mask, w, CV_8U);
    // Links an OpenCV type and value to a row of kSetCases. cv::Scalar holds doubles, which
    // represent int32 values exactly, limits included.
    struct Peer {
        int type;
        size_t caseIndex;
        cv::Scalar value;
    };
    // Indices 5 and 8, the four- and three-channel float forms, have no peer here.
    const Peer peers[] = {
        {CV_8UC1, 0, cv::Scalar(0xA7)},
        {CV_32SC1, 1, cv::Scalar(-123456789)},
        {CV_32FC1, 2, cv::Scalar(1.5)},
        {CV_8UC4, 3, cv::Scalar(1, 2, 3, 0xFE)},
        {CV_32SC4, 4, cv::Scalar(1, -2, 0x7FFFFFFF, INT32_MIN)},
        {CV_8UC3, 6, cv::Scalar(10, 20, 30)},
        {CV_32SC3, 7, cv::Scalar(7, -8, 9)},
    };
    forEachBinding([&](Binding) {
        for (const Peer& p : peers) {
            const SetCase& c = kSetCases[p.caseIndex];
            SCOPED_TRACE(c.name);
            // The same seed and layout give both images the same starting bytes, which the
            // comparison needs because unselected pixels keep them.
            Plane ours(w * c.pixelBytes, h, kWide, 8);
            const Plane start(w * c.pixelBytes, h, kWide, 8, Plane::kSource);
            // clone makes a separate copy, so setTo does not write into the const plane behind the
            // view.
            cv::Mat theirs = view(start, w, p.type).clone();
            theirs.setTo(p.value, cm);
            c.call(ours.data(), w, h, ours.stride(), mask.data(), mask.stride());
            for (uint32_t y = 0; y < h; ++y)
                ASSERT_EQ(rowOf(ours, y), Bytes(theirs.ptr(int(y)), theirs.ptr(int(y)) + ours.rowBytes())) << y;
        }
    });
}
#endif
