// KD-tree of 36-element descriptors: hand fixtures for ties, the distance
// bound, the check budget, empty and one-vector trees; agreement with a
// brute-force search on random data; balanced heap statistics; both
// distance kinds. Distances are the public squared-difference entry's, so
// the brute force uses it too and compares bits.
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

extern "C" NRK_API void nrkHeapStatsGet(uint64_t* allocated, uint64_t* freed);

using namespace nrktest;

namespace {

struct Set {
    std::vector<int8_t> v;
    std::vector<float> inv;
    int n() const { return static_cast<int>(inv.size()); }
    void add(const std::vector<int>& values, float invLen)
    {
        for (int i = 0; i < 36; ++i) v.push_back(static_cast<int8_t>(i < static_cast<int>(values.size()) ? values[i] : 0));
        inv.push_back(invLen);
    }
};

Set randomSet(int n, uint32_t seed)
{
    std::mt19937 r(seed);
    Set s;
    for (int k = 0; k < n; ++k) {
        std::vector<int> e(36);
        for (int& x : e) x = static_cast<int>(r() % 255) - 127;
        s.add(e, 1.0f / (64.0f + static_cast<float>(r() % 512)));
    }
    return s;
}

float ssd(const int8_t* a, float ia, const int8_t* b, float ib)
{
    const int8_t* list[1] = {b};
    float d = 0;
    nrkSumOfSquaredDiffs36xNs8(a, ia, list, &ib, 1, &d);
    return d;
}

struct Found {
    std::vector<int32_t> ind;
    std::vector<float> dist;
};

class Tree {
  public:
    explicit Tree(const Set& s, int n = -1)
    {
        EXPECT_EQ(nrkKDTreeCreate36s8f32(s.v.data(), s.inv.data(), n < 0 ? s.n() : n, &h_), 0);
    }
    ~Tree()
    {
        if (h_) {
            EXPECT_EQ(nrkKDTreeDestroy36s8f32(h_), 0);
        }
    }
    Found query(const int8_t* q, float qi, int maxNNs, float maxDist, int maxChecks)
    {
        std::vector<int32_t> ind(static_cast<size_t>(maxNNs) + 1, -7);
        std::vector<float> dist(static_cast<size_t>(maxNNs) + 1, -7.0f);
        int32_t found = -1;
        EXPECT_EQ(nrkKDTreeQuery36s8f32(h_, q, qi, maxNNs, maxDist, maxChecks, nullptr, &found, ind.data(),
                                        dist.data()),
                  0);
        EXPECT_GE(found, 0);
        EXPECT_LE(found, maxNNs);
        EXPECT_EQ(ind[static_cast<size_t>(maxNNs)], -7) << "wrote past maxNNs";
        ind.resize(static_cast<size_t>(std::max(found, 0)));
        dist.resize(ind.size());
        return {ind, dist};
    }

    int32_t handleQuery(const int8_t* q, float qi, int maxNNs, float maxDist, int maxChecks, int32_t* found,
                        int32_t* ind, float* dist)
    {
        return nrkKDTreeQuery36s8f32(h_, q, qi, maxNNs, maxDist, maxChecks, nullptr, found, ind, dist);
    }

  private:
    nrkKDTreeDatas8f32* h_ = nullptr;
};

TEST(KDTree, TiesDistanceBoundAndBudget)
{
    // Vectors 2 and 5 are identical and nearest to the query; 0 is next.
    Set s;
    s.add({10, 0, 0}, 0.1f);  // 0: d = (1 - 0.5)^2 = 0.25
    s.add({90, 90}, 0.1f);    // 1: far
    s.add({5, 0, 0}, 0.1f);   // 2: d = 0
    s.add({-80, 40}, 0.1f);   // 3: far
    s.add({0, -70, 30}, 0.1f);// 4: far
    s.add({5, 0, 0}, 0.1f);   // 5: d = 0
    Tree t(s);
    std::vector<int8_t> q(36, 0);
    q[0] = 5;

    Found f = t.query(q.data(), 0.1f, 3, 100.0f, 100);
    ASSERT_EQ(f.ind.size(), 3u);
    EXPECT_EQ(f.ind, (std::vector<int32_t>{2, 5, 0}));
    EXPECT_EQ(f.dist[0], 0.0f);
    EXPECT_EQ(f.dist[1], 0.0f);
    EXPECT_EQ(f.dist[2], ssd(s.v.data(), 0.1f, q.data(), 0.1f));

    // maxDist 0 returns nothing; a distance equal to maxDist is not returned.
    EXPECT_TRUE(t.query(q.data(), 0.1f, 3, 0.0f, 100).ind.empty());
    f = t.query(q.data(), 0.1f, 3, ssd(s.v.data(), 0.1f, q.data(), 0.1f), 100);
    EXPECT_EQ(f.ind, (std::vector<int32_t>{2, 5}));

    // maxChecks 0 still fills the list; maxNNs 0 finds nothing.
    f = t.query(q.data(), 0.1f, 4, 1e9f, 0);
    EXPECT_EQ(f.ind.size(), 4u);
    EXPECT_TRUE(t.query(q.data(), 0.1f, 0, 1e9f, 0).ind.empty());

    // A list longer than the set returns every vector once, sorted.
    f = t.query(q.data(), 0.1f, 50, 1e9f, 0);
    ASSERT_EQ(f.ind.size(), 6u);
    EXPECT_TRUE(std::is_sorted(f.dist.begin(), f.dist.end()));
    // The largest maxNNs asks for no more memory than the set can fill.
    {
        std::vector<int32_t> ind(6);
        std::vector<float> dist(6);
        int32_t found = 0;
        EXPECT_EQ(t.handleQuery(q.data(), 0.1f, INT32_MAX, 1e9f, 0, &found, ind.data(), dist.data()), 0);
        EXPECT_EQ(found, 6);
        EXPECT_EQ(ind[0], 2);
    }
    std::vector<int32_t> all = f.ind;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// More vectors than maxNNs at one distance: the list holds the smallest
// (distance, index) pairs of the vectors examined. A query equal to 100
// identical vectors has bound 0 on every branch, equal to the distance
// held, so branches are skipped once the list is full: five distinct rows
// at distance 0, ascending, not necessarily 0 to 4. A query one off in every
// element bounds each branch by one element's square, below the common
// distance of 36 squares, so with a budget of every leaf all are examined
// and rows 0 to 4 come back.
TEST(KDTree, EqualDistancesBeyondMaxNNs)
{
    Set s;
    std::vector<int> e(36);
    for (int k = 0; k < 36; ++k) e[k] = k % 7 - 3;
    for (int i = 0; i < 100; ++i) s.add(e, 1.0f / 64);
    Tree t(s);
    std::vector<int8_t> q(36), off(36);
    for (int k = 0; k < 36; ++k) {
        q[k] = static_cast<int8_t>(e[k]);
        off[k] = static_cast<int8_t>(e[k] + 1);
    }
    for (int checks : {0, 5, 50, 1000}) {
        const Found f = t.query(q.data(), 1.0f / 64, 5, 1e9f, checks);
        ASSERT_EQ(f.ind.size(), 5u) << checks;
        EXPECT_TRUE(std::is_sorted(f.ind.begin(), f.ind.end()) &&
                    std::adjacent_find(f.ind.begin(), f.ind.end()) == f.ind.end())
            << checks;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(f.dist[i], 0.0f);
            EXPECT_GE(f.ind[i], 0);
            EXPECT_LT(f.ind[i], 100);
        }
    }
    const float d = ssd(s.v.data(), 1.0f / 64, off.data(), 1.0f / 64);
    EXPECT_EQ(d, 36.0f / 4096);
    for (int checks : {100, 1000}) {
        const Found f = t.query(off.data(), 1.0f / 64, 5, 1e9f, checks);
        EXPECT_EQ(f.ind, (std::vector<int32_t>{0, 1, 2, 3, 4})) << checks;
        EXPECT_EQ(f.dist, std::vector<float>(5, d));
    }
}

TEST(KDTree, EmptyAndSingleVector)
{
    const std::vector<int8_t> q(36, 3);
    Set none;
    none.v.resize(36);
    none.inv.resize(1); // valid pointers, no vector
    Tree empty(none, 0);
    EXPECT_TRUE(empty.query(q.data(), 1.0f, 2, 1e9f, 10).ind.empty());

    Set one;
    one.add({1, 2, 3}, 0.5f);
    Tree single(one);
    const Found f = single.query(q.data(), 0.25f, 2, 1e9f, 10);
    ASSERT_EQ(f.ind.size(), 1u);
    EXPECT_EQ(f.ind[0], 0);
    EXPECT_EQ(f.dist[0], ssd(one.v.data(), 0.5f, q.data(), 0.25f));
}

// With a budget as large as the set the best-bin-first search finds the
// exact neighbours on random (unstructured) 36-d data; the second build of
// the same vectors answers identically.
TEST(KDTree, AgreesWithBruteForceAndRepeats)
{
    uint64_t allocated0 = 0, freed0 = 0;
    nrkHeapStatsGet(&allocated0, &freed0);
    {
        const Set s = randomSet(300, 11);
        const Set queries = randomSet(30, 12);
        Tree a(s), b(s);
        for (int k = 0; k < queries.n(); ++k) {
            const int8_t* q = queries.v.data() + 36 * k;
            const float qi = queries.inv[static_cast<size_t>(k)];
            std::vector<std::pair<float, int>> brute;
            for (int i = 0; i < s.n(); ++i) brute.push_back({ssd(s.v.data() + 36 * i, s.inv[static_cast<size_t>(i)], q, qi), i});
            std::sort(brute.begin(), brute.end());
            const Found f = a.query(q, qi, 5, 1e9f, s.n());
            ASSERT_EQ(f.ind.size(), 5u);
            for (size_t j = 0; j < 5; ++j) {
                EXPECT_EQ(f.ind[j], brute[j].second) << "query " << k << " rank " << j;
                EXPECT_EQ(bits(f.dist[j]), bits(brute[j].first));
            }
            const Found g = b.query(q, qi, 5, 1e9f, s.n());
            EXPECT_EQ(g.ind, f.ind);
            // A small budget still returns 5 results, each with its true distance.
            const Found small = a.query(q, qi, 5, 1e9f, 3);
            ASSERT_EQ(small.ind.size(), 5u);
            for (size_t j = 0; j < 5; ++j) {
                const int i = small.ind[j];
                EXPECT_EQ(bits(small.dist[j]), bits(ssd(s.v.data() + 36 * i, s.inv[static_cast<size_t>(i)], q, qi)));
            }
        }
    }
    uint64_t allocated1 = 0, freed1 = 0;
    nrkHeapStatsGet(&allocated1, &freed1);
    EXPECT_GT(allocated1, allocated0);
    EXPECT_EQ(allocated1 - allocated0, freed1 - freed0) << "heap statistics unbalanced";
}

// 4,000 rows: 2,000 random bases (element 0 above -128) and, 2,000 rows
// later, a near twin of each (one other element moved by 1), with rows 1 to
// 101 one repeated vector whose scaled element 0, -128 / 64 = -2, is the
// lowest of all (the others reach -127 / 64 at the least). The build samples
// rows 1 to 101 first: their mean of element 0 is exactly -2, so a split
// value taken from them alone has every row on one side. Self queries with an unlimited budget must find
// a vector at distance 0 (the row itself or an identical one), however near
// its twin lies.
Set twinSet()
{
    std::mt19937 r(41);
    Set s;
    std::vector<std::vector<int>> bases(2000, std::vector<int>(36));
    std::vector<float> inv(2000);
    for (size_t k = 0; k < bases.size(); ++k) {
        for (int& x : bases[k]) x = static_cast<int>(r() % 255) - 127;
        inv[k] = 1.0f / (64.0f + static_cast<float>(r() % 512));
    }
    for (size_t k = 1; k <= 101; ++k) {
        bases[k] = bases[1];
        bases[k][0] = -128;
        inv[k] = 1.0f / 64.0f;
    }
    for (size_t k = 0; k < bases.size(); ++k) s.add(bases[k], inv[k]);
    for (size_t k = 0; k < bases.size(); ++k) {
        std::vector<int> twin = bases[k];
        const size_t e = 1 + r() % 35;
        twin[e] += twin[e] < 127 ? 1 : -1;
        s.add(twin, inv[k]);
    }
    return s;
}

TEST(KDTree, OneSidedSampledSplitKeepsTheDistanceBound)
{
    const Set s = twinSet();
    Tree t(s);
    // The repeated rows and their neighbours, rows around the twins' start
    // and every 20th row elsewhere: about 300 queries.
    std::vector<int> rows;
    for (int i = 0; i <= 102; ++i) rows.push_back(i);
    for (int i = 103; i < s.n(); i += 20) rows.push_back(i);
    for (int i : {1999, 2000, 2001, 2101, 3999}) rows.push_back(i);
    for (int i : rows) {
        const int8_t* q = s.v.data() + 36 * i;
        const Found f = t.query(q, s.inv[static_cast<size_t>(i)], 1, 1e9f, INT32_MAX);
        ASSERT_EQ(f.ind.size(), 1u);
        EXPECT_EQ(f.dist[0], 0.0f) << "row " << i << " found " << f.ind[0];
        EXPECT_EQ(std::memcmp(s.v.data() + 36 * f.ind[0], q, 36), 0) << "row " << i;
    }
}

// Trees of random rows whose sampled splits have two sides, large enough
// that sampled statistics decide several levels: with an unlimited budget
// the query gives the brute-force neighbours (ties by index).
TEST(KDTree, LargeRandomTreeAgreesWithBruteForce)
{
    const Set s = randomSet(4000, 51);
    const Set queries = randomSet(6, 52);
    Tree t(s);
    for (int k = 0; k < queries.n(); ++k) {
        const int8_t* q = queries.v.data() + 36 * k;
        const float qi = queries.inv[static_cast<size_t>(k)];
        std::vector<std::pair<float, int>> brute;
        for (int i = 0; i < s.n(); ++i) brute.push_back({ssd(s.v.data() + 36 * i, s.inv[static_cast<size_t>(i)], q, qi), i});
        std::partial_sort(brute.begin(), brute.begin() + 3, brute.end());
        const Found f = t.query(q, qi, 3, 1e9f, INT32_MAX);
        ASSERT_EQ(f.ind.size(), 3u);
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(f.ind[j], brute[j].second) << "query " << k << " rank " << j;
            EXPECT_EQ(bits(f.dist[j]), bits(brute[j].first));
        }
    }
}

// Rows whose scaled values are not all finite have an infinite or NaN
// distance to every query: they are never reported, and the other rows are
// found as a brute force over them ranks them (ties by index), under both
// bindings. In the split statistics such rows made the means and variances
// infinite or NaN; a row with a -inf value in element 0 then had the build
// peel the largest remaining row in element 0 level after level, each level
// adding that element's distance again to the far side's bound, and about
// one query in twenty lost a nearer row. A NaN row held in the list sorted
// after every later entry and ended the list there.
TEST(KDTree, NonFiniteRowsLeaveTheOthersFound)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum Kind { NaNInv, ZeroInf, NegFirstInf, SomeZeroInf, Overflow };
    struct Case {
        std::vector<int> rows;
        Kind kind;
    };
    const Case cases[] = {
        {{0}, NaNInv},        {{7}, NaNInv},          {{150}, ZeroInf},        {{299}, ZeroInf},
        {{7}, NegFirstInf},   {{150}, NegFirstInf},   {{300}, NegFirstInf},    {{40}, SomeZeroInf},
        {{90}, Overflow},     {{3, 120, 200, 260}, NegFirstInf},               {{0, 1, 2}, SomeZeroInf},
    };
    const Set queries = randomSet(60, 62);
    const Set base = randomSet(301, 61);
    // Distances of the base rows, the ones the cases keep finite.
    std::vector<std::vector<float>> baseDist(static_cast<size_t>(queries.n()));
    for (int k = 0; k < queries.n(); ++k)
        for (int i = 0; i < base.n(); ++i)
            baseDist[static_cast<size_t>(k)].push_back(ssd(base.v.data() + 36 * i, base.inv[static_cast<size_t>(i)],
                                                           queries.v.data() + 36 * k, queries.inv[static_cast<size_t>(k)]));
    for (const Case& c : cases) {
        Set s = base;
        std::mt19937 r(63);
        for (const int row : c.rows) {
            int8_t* v = s.v.data() + 36 * row;
            float& inv = s.inv[static_cast<size_t>(row)];
            for (int i = 0; i < 36; ++i) v[i] = static_cast<int8_t>(1 + r() % 127);
            switch (c.kind) {
            case NaNInv: inv = nan; break;
            case ZeroInf: std::fill(v, v + 36, int8_t{0}); inv = inf; break;
            case NegFirstInf: v[0] = static_cast<int8_t>(-v[0]); inv = inf; break;
            case SomeZeroInf: v[0] = -5; v[3] = v[9] = 0; inv = inf; break;
            case Overflow: v[0] = -127; v[5] = 0; inv = 3e36f; break; // 127 * 3e36 overflows
            }
        }
        const auto bad = [&](int i) { return std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end(); };
        const auto run = [&] {
            std::vector<Found> out;
            Tree t(s);
            for (int k = 0; k < queries.n(); ++k) {
                const int8_t* q = queries.v.data() + 36 * k;
                const float qi = queries.inv[static_cast<size_t>(k)];
                out.push_back(t.query(q, qi, k % 10 == 0 ? 400 : 8, 1e30f, 1 << 30));
            }
            return out;
        };
        const auto [fc, fv] = underBoth(run);
        for (int k = 0; k < queries.n(); ++k) {
            std::vector<std::pair<float, int>> brute;
            for (int i = 0; i < s.n(); ++i)
                if (!bad(i)) brute.push_back({baseDist[static_cast<size_t>(k)][static_cast<size_t>(i)], i});
            std::sort(brute.begin(), brute.end());
            const size_t want = std::min<size_t>(k % 10 == 0 ? 400 : 8, brute.size());
            for (const Found* f : {&fc[static_cast<size_t>(k)], &fv[static_cast<size_t>(k)]}) {
                ASSERT_EQ(f->ind.size(), want) << "row " << c.rows[0] << " kind " << c.kind << " query " << k;
                for (size_t j = 0; j < want; ++j) {
                    ASSERT_EQ(f->ind[j], brute[j].second)
                        << "row " << c.rows[0] << " kind " << c.kind << " query " << k << " rank " << j;
                    EXPECT_EQ(bits(f->dist[j]), bits(brute[j].first));
                }
            }
        }
    }
    // With no finite row at all the tree is empty to every query.
    Set s;
    s.add({1, 2}, inf);
    s.add({}, nan);
    Tree t(s);
    const Found f = t.query(queries.v.data(), queries.inv[0], 2, inf, 1 << 30);
    EXPECT_TRUE(f.ind.empty());
}

// The tree follows the distance entry's kind; both kinds give the same bits.
TEST(KDTree, SameUnderBothBindings)
{
    const Set s = randomSet(120, 21);
    const Set queries = randomSet(8, 22);
    std::vector<Found> seen[2];
    for (int pass = 0; pass < 2; ++pass) {
        bind(pass == 0 ? Binding::C : Binding::Neon);
        Tree t(s);
        for (int k = 0; k < queries.n(); ++k)
            seen[pass].push_back(t.query(queries.v.data() + 36 * k, queries.inv[static_cast<size_t>(k)], 4, 1e9f, 20));
    }
    bind(Binding::C);
    for (size_t k = 0; k < seen[0].size(); ++k) {
        EXPECT_EQ(seen[0][k].ind, seen[1][k].ind);
        for (size_t j = 0; j < seen[0][k].dist.size(); ++j) EXPECT_EQ(bits(seen[0][k].dist[j]), bits(seen[1][k].dist[j]));
    }
}

} // namespace
