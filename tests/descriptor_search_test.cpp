// Descriptor utilities beside the KD-tree: score ordering (signed zeros,
// NaNs, stability), sampled split statistics, the k-means tree descent and
// the linear search with its preparation, on hand-built fixtures; the NEON
// members against the C ones bit for bit.
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/scratchFault.h"
#include "support/selectedMember.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace nrktest;

namespace {

// Checks descriptor routines on small inputs whose results can be worked out by hand, plus
// fixed-seed random inputs for which both bindings must give the same bits. Float results of the
// sort and of the random statistics runs are compared as raw bit patterns, so signed zeros and NaN
// payloads count. KTree and Db hold flat arrays with 36 elements per descriptor and pass their
// pointers to the search calls. The linear search needs rows grouped by target and a table
// describing the groups, which its test writes out by hand.
float fromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The base pattern is a positive quiet NaN, so the payload must stay within the low 22 bits to
// leave sign and exponent alone. Different payloads let a test see which NaN ended up where.
float nanWith(uint32_t payload) { return fromBits(0x7FC00000u | payload); }

// The input must hold eight floats. Returning bits matters because a NaN never equals itself as a
// float, so a float comparison would fail even on correct output.
std::vector<uint32_t> sorted8(std::vector<float> in)
{
    std::vector<float> out(8);
    nrkSort8Scoresf32(in.data(), out.data());
    std::vector<uint32_t> b;
    for (float f : out) b.push_back(bits(f));
    return b;
}

std::vector<uint32_t> bitsOf(const std::vector<float>& v)
{
    std::vector<uint32_t> b;
    for (float f : v) b.push_back(bits(f));
    return b;
}

TEST(Sort8Scores, OrderZerosAndNaNs)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The second case puts +0 ahead of -0, although they compare equal as floats. The third sends
    // NaNs to the end in input order, whatever their sign bit.
    const struct {
        std::vector<float> in, out;
    } cases[] = {
        {{3, 1, 4, 1.5f, 9, 2, 6, 5}, {9, 6, 5, 4, 3, 2, 1.5f, 1}},
        {{-0.0f, 0.0f, -1, 1, -inf, inf, 0.0f, -0.0f}, {inf, 1, 0.0f, 0.0f, -0.0f, -0.0f, -1, -inf}},
        {{nanWith(1), 2, nanWith(2), -3, fromBits(0xFFC00003u), 7, 7, 0},
         {7, 7, 2, 0, -3, nanWith(1), nanWith(2), fromBits(0xFFC00003u)}},
    };
    for (const auto& c : cases)
        forEachBinding([&](Binding b) { EXPECT_EQ(sorted8(c.in), bitsOf(c.out)) << nameOf(b); });
}

TEST(Sort8Scores, SameUnderBothKinds)
{
    std::mt19937 r(1);
    const float specials[] = {0.0f, -0.0f, nanWith(5), std::numeric_limits<float>::infinity(), 1e-40f, -2.5f};
    for (int t = 0; t < 50; ++t) {
        std::vector<float> in(8);
        // About a third of the slots take a special value and the rest an integer from -3 to 3, so
        // ties are frequent. The denormal 1e-40f would show up a binding that flushes to zero.
        for (float& f : in) f = (r() % 3 == 0) ? specials[r() % 6] : static_cast<float>(static_cast<int>(r() % 7) - 3);
        const auto both = underBoth([&] { return sorted8(in); });
        EXPECT_EQ(both.first, both.second);
    }
}

TEST(SampledMeanAndVar, HandValuesLimitAndRefusals)
{
    // 150 rows: row i holds i in element 0 and 2 in every other one.
    std::vector<float> src(150 * 36, 2.0f);
    for (int i = 0; i < 150; ++i) src[static_cast<size_t>(i) * 36] = static_cast<float>(i);
    std::vector<int32_t> vind(150);
    // The index runs backwards so that position and row differ: reading rows 3 and 4 directly
    // would give mean 3.5 instead of 145.5.
    for (int i = 0; i < 150; ++i) vind[static_cast<size_t>(i)] = 149 - i;
    forEachBinding([&](Binding) {
        float mean[36], var[36];
        // vind[3..4] = rows 146, 145: mean 145.5, var 0.25 + 0.25.
        ASSERT_EQ(nrkDescriptorSampledMeanAndVar36f32(src.data(), 3, 4, vind.data(), mean, var, nullptr), 0);
        EXPECT_EQ(mean[0], 145.5f);
        // Both ends of the range count, and the squared deviations are summed without dividing by
        // the two rows.
        EXPECT_EQ(var[0], 0.5f);
        EXPECT_EQ(mean[35], 2.0f);
        EXPECT_EQ(var[35], 0.0f);
        // At most 101 rows: vind[0..100] = rows 149 .. 49, mean 99.
        std::vector<float> temp(110 * 36, -1.0f);
        ASSERT_EQ(nrkDescriptorSampledMeanAndVar36f32(src.data(), 0, 149, vind.data(), mean, var, temp.data()), 0);
        // Averaging all 150 rows would give 74.5, so 99 shows that the limit took effect.
        EXPECT_EQ(mean[0], 99.0f);
        EXPECT_EQ(temp[0], 149.0f);
        EXPECT_EQ(temp[100 * 36], 49.0f);
        // The sampled rows are copied in index order. Row 101 of the buffer keeps its fill value,
        // which shows that copying stops at the limit too.
        EXPECT_EQ(temp[101 * 36], -1.0f);
        // A range whose end lies before its start is refused, as is a negative start.
        EXPECT_EQ(nrkDescriptorSampledMeanAndVar36f32(src.data(), 5, 4, vind.data(), mean, var, nullptr), -1);
        EXPECT_EQ(nrkDescriptorSampledMeanAndVar36f32(src.data(), -1, 4, vind.data(), mean, var, nullptr), -1);
    });
}

TEST(SampledMeanAndVar, SameUnderBothKinds)
{
    std::mt19937 r(2);
    std::vector<float> src(300 * 36);
    for (float& f : src) f = static_cast<float>(static_cast<int>(r() % 2001) - 1000) / 37.0f;
    std::vector<int32_t> vind(300);
    for (int32_t& v : vind) v = static_cast<int32_t>(r() % 300);
    // One row, 54 rows below the sampling limit, and 287 rows above it.
    for (const auto& range : {std::pair<int32_t, int32_t>{0, 0}, {7, 60}, {13, 299}}) {
        for (bool withTemp : {false, true}) {
            const auto both = underBoth([&] {
                // One buffer holds 36 means, 36 variances and then the copied rows. Zero filling
                // keeps the tail comparable when no copy is requested.
                std::vector<float> out(72 + 110 * 36, 0.0f);
                nrkDescriptorSampledMeanAndVar36f32(src.data(), range.first, range.second, vind.data(), out.data(),
                                                    out.data() + 36, withTemp ? out.data() + 72 : nullptr);
                return bitsOf(out);
            });
            EXPECT_EQ(both.first, both.second) << range.first << ".." << range.second;
        }
    }
}

// A two-level tree: node 0 has children 1 (inner) and leaf 9; node 1 has
// leaves 7 and 8. Centres are axis vectors; inverse lengths Q32.
struct KTree {
    std::vector<int8_t> centers = std::vector<int8_t>(2 * 10 * 36, 0);
    std::vector<uint32_t> inv = std::vector<uint32_t>(20, 0);
    std::vector<uint32_t> index = std::vector<uint32_t>(20, 0);
    std::vector<uint8_t> count = {2, 2};
    // Slot node * 10 + c is shared by all three arrays. With a single non-zero component per
    // centre, its dot product with a key is just value * key[axis].
    void child(int node, int c, int axis, int value, uint32_t invLen, uint32_t idx)
    {
        centers[static_cast<size_t>(node * 10 + c) * 36 + static_cast<size_t>(axis)] = static_cast<int8_t>(value);
        inv[static_cast<size_t>(node * 10 + c)] = invLen;
        index[static_cast<size_t>(node * 10 + c)] = idx;
    }
    uint32_t search(const std::vector<int8_t>& key, uint32_t numNodes = 2) const
    {
        return nrkKMeansTreeSearch36x10s8(centers.data(), inv.data(), index.data(), count.data(), numNodes, key.data());
    }
};

TEST(KMeansTreeSearch, DescentTiesAndMalformedTrees)
{
    KTree t;
    t.child(0, 0, 0, 100, 1u << 25, 1);
    t.child(0, 1, 1, 100, 1u << 25, 9);
    t.child(1, 0, 2, 50, 1u << 26, 7);
    t.child(1, 1, 3, 100, 1u << 25, 8);
    std::vector<int8_t> key(36, 0);
    key[0] = 10;
    key[2] = 3;
    key[3] = 2;
    EXPECT_EQ(t.search(key), 7u); // 0 -> 1 -> 50*3*2^26 > 100*2*2^25
    key[3] = 3;
    // 50*3*2^26 equals 100*3*2^25, because the doubled inverse length makes up for the halved
    // centre.
    EXPECT_EQ(t.search(key), 7u); // tie: the lower child
    key[1] = 11;
    // At the root 100*11 now beats 100*10, so the search ends at the leaf without visiting node 1.
    EXPECT_EQ(t.search(key), 9u);
    EXPECT_EQ(t.search(key, 0), 0u); // no node 0
    KTree cycle = t;
    cycle.index[10] = 1; // node 1 -> node 1
    // Clearing this element sends the root back to node 1; otherwise the key would stop at leaf 9
    // and never meet the cycle.
    key[1] = 0;
    key[3] = 0;
    EXPECT_EQ(cycle.search(key), 0u);
    KTree childless = t;
    childless.count[1] = 0;
    EXPECT_EQ(childless.search(key), 0u);
    KTree tooMany = t;
    // One more than the ten child slots a node has.
    tooMany.count[0] = 11;
    EXPECT_EQ(tooMany.search(key), 0u);
    KTree zero = t;
    // The winning root child points back to the root itself.
    zero.index[0] = 0;
    EXPECT_EQ(zero.search(key), 0u);
}

struct Db {
    std::vector<int8_t> rows;
    std::vector<uint32_t> inv;
    std::vector<uint16_t> ids;
    void add(int axis, int value, uint16_t id)
    {
        std::vector<int8_t> r(36, 0);
        r[static_cast<size_t>(axis)] = static_cast<int8_t>(value);
        rows.insert(rows.end(), r.begin(), r.end());
        // The length of a one-component row is |value|, so this is its inverse in Q38. The
        // magnitude must exceed 64: at 64 the result is 2^32 and no longer fits 32 bits.
        inv.push_back(static_cast<uint32_t>(std::llround(std::ldexp(1.0, 38) / std::abs(value))));
        ids.push_back(id);
    }
};

TEST(LinearSearchPrepare, SortsStablyByTarget)
{
    Db db;
    const uint16_t ids[5] = {2, 0, 2, 1, 0};
    for (int i = 0; i < 5; ++i) db.add(i, 100 + i, ids[i]);
    // Preparation reorders rows, inverses and ids in place, so the checks below need an untouched
    // copy.
    Db orig = db;
    std::vector<uint32_t> lut(6, 99), idx(5, 99);
    ASSERT_EQ(nrkLinearSearchPrepare8x36s8(lut.data(), 3, db.rows.data(), db.inv.data(), db.ids.data(), idx.data(), 5),
              0);
    EXPECT_EQ(idx, (std::vector<uint32_t>{1, 4, 3, 0, 2}));
    // Each target has a pair of first row and row count: target 2 starts at row 3 and has 2 rows.
    EXPECT_EQ(lut, (std::vector<uint32_t>{0, 2, 2, 1, 3, 2}));
    EXPECT_EQ(db.ids, (std::vector<uint16_t>{0, 0, 1, 2, 2}));
    for (size_t p = 0; p < 5; ++p) {
        EXPECT_EQ(db.inv[p], orig.inv[idx[p]]);
        EXPECT_EQ(std::memcmp(&db.rows[p * 36], &orig.rows[idx[p] * 36], 36), 0);
    }
    // An id beyond the table, or no scratch: -1, nothing changed.
    Db bad = orig;
    std::vector<uint32_t> lut2(4, 99);
    EXPECT_EQ(nrkLinearSearchPrepare8x36s8(lut2.data(), 2, bad.rows.data(), bad.inv.data(), bad.ids.data(), idx.data(), 5),
              -1);
    EXPECT_EQ(bad.rows, orig.rows);
    EXPECT_EQ(lut2, std::vector<uint32_t>(4, 99));
    ScratchFault fault(0);
    // With three targets the ids are in range, so this refusal does not come from the id check.
    EXPECT_EQ(nrkLinearSearchPrepare8x36s8(lut2.data(), 3, bad.rows.data(), bad.inv.data(), bad.ids.data(), idx.data(), 5),
              -1);
    EXPECT_EQ(bad.ids, orig.ids);
}

// Q31 cosine distance 2^31 - floor(dot * invA * invB / 2^45).
uint32_t cosineQ31(int dot, uint32_t ia, uint32_t ib)
{
    // Two Q38 inverses give a Q76 product, and shifting by 45 leaves Q31. The product can exceed
    // 64 bits, hence the wide type.
    const __int128 p = static_cast<__int128>(dot) * ia * ib;
    const __int128 d = (static_cast<__int128>(1) << 31) - (p >> 45);
    // Opposite vectors reach about 2^32, which may not fit, and rounded inverses can push equal
    // ones slightly below zero, so both ends are clamped.
    return d < 0 ? 0u : (d > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(d));
}

TEST(LinearSearch, NearestByTargetIgnoredAndLimits)
{
    // Prepared: target 0 = rows 0, 1 (axes 0, 1); target 1 = row 2 (axis 1,
    // the same as row 1); target 2 = row 3 (axis 2, negative).
    Db db;
    db.add(0, 100, 0);
    db.add(1, 100, 0);
    db.add(1, 100, 1);
    db.add(2, -120, 2);
    const uint32_t lut[6] = {0, 2, 2, 1, 3, 1};
    Db src;
    src.add(1, 90, 0);  // nearest rows 1 and 2 tie: row 1
    src.add(2, 110, 0); // orthogonal to all but row 3, which is opposite
    src.add(0, -70, 0); // opposite to row 0
    const uint32_t srcIdx[3] = {40, 41, 42};
    auto run = [&](const std::vector<uint16_t>& ignore, uint32_t maxDist, uint32_t maxNum) {
        std::vector<uint32_t> a(4, 7), b(4, 7), c(4, 7);
        uint32_t n = 99;
        nrkLinearSearch8x36s8(lut, 3, db.rows.data(), db.inv.data(), db.ids.data(), 4, src.rows.data(), src.inv.data(),
                              srcIdx, 3, ignore.data(), static_cast<uint32_t>(ignore.size()), maxDist, a.data(),
                              b.data(), c.data(), maxNum, &n);
        // The buffers hold four entries, so maxNum may be at most 3. The entry just past the limit
        // must keep its fill value.
        EXPECT_EQ(a[maxNum], 7u);
        a.resize(n);
        b.resize(n);
        c.resize(n);
        return std::vector<std::vector<uint32_t>>{a, b, c};
    };
    const uint32_t same = cosineQ31(9000, src.inv[0], db.inv[1]);
    const uint32_t ortho = 1u << 31;
    auto r = run({}, 0xFFFFFFFFu, 3);
    // Source 1 is orthogonal to rows 0, 1 and 2 and takes the lowest, row 0. Source 2 is opposite
    // to row 0, so row 1 is its first orthogonal one.
    EXPECT_EQ(r[0], (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(r[1], (std::vector<uint32_t>{40, 41, 42}));
    EXPECT_EQ(r[2], (std::vector<uint32_t>{same, ortho, ortho}));
    // Ignoring target 0: the first source finds row 2.
    r = run({0}, 0xFFFFFFFFu, 3);
    EXPECT_EQ(r[0], (std::vector<uint32_t>{2, 2, 2}));
    EXPECT_EQ(r[2][2], cosineQ31(0, 1, 1)); // orthogonal to row 2
    // The bound is strict; the count stops at maxNum.
    r = run({}, ortho, 3);
    // The other two sources have a best distance of exactly 2^31, equal to the bound, and drop
    // out.
    EXPECT_EQ(r[0], (std::vector<uint32_t>{1}));
    r = run({}, 0xFFFFFFFFu, 2);
    EXPECT_EQ(r[0].size(), 2u);
}

} // namespace
