// Euclidean clustering step: hand-computed fixtures of the three forms, the
// tie rule and the one stated C/NEON difference, exactly dim elements read
// and written, index lists checked against numPoints, the 36-element form's
// nested call, C against NEON away from ties, and a double-precision
// reference step.
#include "common/norlakRemoteApi.h"
#include "support/entryFakes.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

constexpr float kGuard = -777.0f;

using FloatForm = int32_t (*)(const float32_t*, int32_t, int32_t, int32_t, const size_t*, int32_t, int32_t,
                              float32_t*, int32_t, float32_t*, size_t*, size_t*, float32_t*);

// Outputs of one call, each in a buffer with guard elements after it (and
// in the padding of the new-centre rows).
template <class Count>
struct Outputs {
    int32_t result = 0;
    std::vector<float> centres; // numClusters rows of strideFloats, then 4 guards
    std::vector<Count> counts, bindings;
    std::vector<float> sums;
    int32_t dim, strideFloats, numClusters, n;

    Outputs(int32_t dim_, int32_t strideFloats_, int32_t numClusters_, int32_t n_)
        : centres(size_t(numClusters_) * strideFloats_ + 4, kGuard), counts(numClusters_ + 1, Count(999)),
          bindings(n_ + 1, Count(999)), sums(numClusters_ + 1, kGuard), dim(dim_), strideFloats(strideFloats_),
          numClusters(numClusters_), n(n_)
    {
    }
    float centre(int32_t c, int32_t j) const { return centres[size_t(c) * strideFloats + j]; }

    // Guards intact: nothing beyond dim floats of a row, beyond the last
    // count, binding or sum.
    ::testing::AssertionResult guardsIntact() const
    {
        for (size_t i = 0; i < centres.size(); ++i)
            if (int32_t(i % strideFloats) >= dim || i >= size_t(numClusters) * strideFloats)
                if (!sameBits(centres[i], kGuard)) return ::testing::AssertionFailure() << "centre float " << i;
        if (counts.back() != Count(999) || bindings.back() != Count(999) || !sameBits(sums.back(), kGuard))
            return ::testing::AssertionFailure() << "count, binding or sum";
        return ::testing::AssertionSuccess();
    }
    bool untouched() const
    {
        for (float v : centres)
            if (!sameBits(v, kGuard)) return false;
        for (Count v : counts)
            if (v != Count(999)) return false;
        for (Count v : bindings)
            if (v != Count(999)) return false;
        return true;
    }
    bool sameAs(const Outputs& o) const
    {
        return result == o.result && counts == o.counts && bindings == o.bindings &&
               std::memcmp(centres.data(), o.centres.data(), centres.size() * 4) == 0 &&
               std::memcmp(sums.data(), o.sums.data(), sums.size() * 4) == 0;
    }
};

// Points (or centres) as rows of floats at a float stride.
struct Rows {
    std::vector<float> data;
    int32_t strideFloats;
    Rows(const std::vector<std::vector<float>>& rows, int32_t stride) : data(rows.size() * stride, 0.5f), strideFloats(stride)
    {
        for (size_t r = 0; r < rows.size(); ++r) std::copy(rows[r].begin(), rows[r].end(), data.begin() + r * stride);
    }
    int32_t bytes() const { return strideFloats * 4; }
    int32_t count() const { return int32_t(data.size() / strideFloats); }
};

Outputs<size_t> runFloat(FloatForm form, const Rows& points, int32_t numPoints, int32_t dim,
                         const std::vector<size_t>& indices, Rows& centres, int32_t numClusters)
{
    Outputs<size_t> o(dim, centres.strideFloats, numClusters, int32_t(indices.size()));
    o.result = form(points.data.data(), numPoints, dim, points.bytes(), indices.data(), int32_t(indices.size()),
                    numClusters, centres.data.data(), centres.bytes(), o.centres.data(), o.counts.data(),
                    o.bindings.data(), o.sums.data());
    return o;
}

std::vector<size_t> allIndices(int32_t n)
{
    std::vector<size_t> v(n);
    for (int32_t i = 0; i < n; ++i) v[i] = size_t(i);
    return v;
}

} // namespace

// Points (0,0) (1,0) (10,10) (11,10) (0,1) taken in the order 4 0 3 2 1;
// centres (0,0), (10,10) and an empty (100,100).
TEST(ClusterEuclidean, MeansFixture)
{
    const Rows points({{0, 0}, {1, 0}, {10, 10}, {11, 10}, {0, 1}}, 3);
    Rows centres({{0, 0}, {10, 10}, {100, 100}}, 2);
    forEachBinding([&](Binding) {
        const Outputs<size_t> o = runFloat(nrkClusterEuclideanf32, points, 5, 2, {4, 0, 3, 2, 1}, centres, 3);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(std::vector<size_t>(o.bindings.begin(), o.bindings.end() - 1), (std::vector<size_t>{0, 0, 1, 1, 0}));
        EXPECT_EQ(std::vector<size_t>(o.counts.begin(), o.counts.end() - 1), (std::vector<size_t>{3, 2, 0}));
        EXPECT_EQ(o.centre(0, 0), 1.0f * (1.0f / 3.0f));
        EXPECT_EQ(o.centre(0, 1), 1.0f * (1.0f / 3.0f));
        EXPECT_EQ(o.centre(1, 0), 10.5f);
        EXPECT_EQ(o.centre(1, 1), 10.0f);
        EXPECT_EQ(o.centre(2, 0), 0.0f);
        EXPECT_EQ(o.centre(2, 1), 0.0f);
        EXPECT_EQ(o.sums[0], 2.0f);
        EXPECT_EQ(o.sums[1], 1.0f);
        EXPECT_EQ(o.sums[2], 0.0f);
        EXPECT_TRUE(o.guardsIntact());

        // An index list {3, 0}: points 3 and 0, two size_t bindings.
        const Outputs<size_t> two = runFloat(nrkClusterEuclideanf32, points, 5, 2, {3, 0}, centres, 2);
        EXPECT_EQ(two.bindings[0], 1u);
        EXPECT_EQ(two.bindings[1], 0u);
        EXPECT_EQ(two.bindings[2], 999u);
        EXPECT_EQ(two.centre(1, 0), 11.0f);
        EXPECT_TRUE(two.guardsIntact());
    });
}

// A point equidistant from centres 0 and 2 joins 0, under both bindings.
TEST(ClusterEuclidean, TiesKeepTheLowestCluster)
{
    const Rows points({{0, 0}}, 2);
    Rows centres({{1, 0}, {5, 5}, {0, 1}}, 2);
    forEachBinding([&](Binding) {
        EXPECT_EQ(runFloat(nrkClusterEuclideanf32, points, 1, 2, {0}, centres, 3).bindings[0], 0u);
    });
    // Unit vectors: (1,0) and (-1,0) are both sqrt(2) from (0,1) and (0,-1):
    // both join 0, whose summed centre is the zero vector and stays so.
    const Rows units({{1, 0}, {-1, 0}}, 2);
    Rows axes({{0, 1}, {0, -1}}, 2);
    forEachBinding([&](Binding) {
        const Outputs<size_t> o = runFloat(nrkClusterEuclideanNormedf32, units, 2, 2, {0, 1}, axes, 2);
        EXPECT_EQ(o.counts[0], 2u);
        EXPECT_EQ(o.centre(0, 0), 0.0f);
        EXPECT_EQ(o.centre(0, 1), 0.0f);
        EXPECT_EQ(o.sums[0], std::sqrt(2.0f) + std::sqrt(2.0f));
    });
}

// A square-root collision: (0,0) against (2, 0.0007) and (2, 0). The
// squared distances are 4 + 2^-21 (0.0007^2 = 4.9e-7 rounds to one unit of
// 4) and 4; both square roots round to 2 (sqrt(1 + 2^-23) is just below
// 1 + 2^-24). The distances tie, so cluster 0 wins under both bindings,
// though NEON compares the squares. The same in the normed form: (1,0,0,0)
// against (0,1,0,0) and (2^-24,1,0,0) gives chords squared 2 and 2 - 2^-23,
// whose roots are the same float.
TEST(ClusterEuclidean, SquareRootCollisionIsATieUnderBothBindings)
{
    const Rows points({{0, 0}}, 2);
    Rows centres({{2, 0.0007f}, {2, 0}}, 2);
    ASSERT_EQ((2.0f * 2.0f) + (0.0007f * 0.0007f), 4.0f + std::ldexp(1.0f, -21));
    ASSERT_EQ(std::sqrt(4.0f + std::ldexp(1.0f, -21)), 2.0f);
    const Rows unit({{1, 0, 0, 0}}, 4);
    Rows near({{0, 1, 0, 0}, {std::ldexp(1.0f, -24), 1, 0, 0}}, 4);
    ASSERT_EQ(std::sqrt(2.0f - std::ldexp(1.0f, -23)), std::sqrt(2.0f));
    forEachBinding([&](Binding b) {
        const Outputs<size_t> o = runFloat(nrkClusterEuclideanf32, points, 1, 2, {0}, centres, 2);
        EXPECT_EQ(o.bindings[0], 0u) << int(b);
        EXPECT_EQ(o.sums[0], 2.0f) << int(b);
        const Outputs<size_t> n = runFloat(nrkClusterEuclideanNormedf32, unit, 1, 4, {0}, near, 2);
        EXPECT_EQ(n.bindings[0], 0u) << int(b);
        EXPECT_EQ(n.counts[0], 1u) << int(b);
        EXPECT_EQ(n.sums[0], std::sqrt(2.0f)) << int(b);
    });
}

// Index lists are checked against numPoints: an index at or beyond it (or
// numPoints 0) is refused with -1 and nothing is written.
TEST(ClusterEuclidean, IndicesBeyondThePointsAreRefused)
{
    const Rows points({{0, 0}, {1, 1}, {2, 2}}, 2);
    Rows centres({{0, 0}, {2, 2}}, 2);
    forEachBinding([&](Binding) {
        for (FloatForm form : {FloatForm(nrkClusterEuclideanf32), FloatForm(nrkClusterEuclideanNormedf32)}) {
            const Outputs<size_t> beyond = runFloat(form, points, 3, 2, {0, 3, 1}, centres, 2);
            EXPECT_EQ(beyond.result, -1);
            EXPECT_TRUE(beyond.untouched());
            const Outputs<size_t> none = runFloat(form, points, 0, 2, {0}, centres, 2);
            EXPECT_EQ(none.result, -1);
            EXPECT_TRUE(none.untouched());
            EXPECT_EQ(runFloat(form, points, 3, 2, {2, 1}, centres, 2).result, 0);
        }
    });
}

// dim 5, 6 and 7 with rows exactly dim floats apart and padded: only dim
// elements of every point and centre are used, only dim floats of a row
// written; C and NEON give the same bits.
TEST(ClusterEuclidean, ExactlyDimElementsUnderBothBindings)
{
    for (int32_t dim : {5, 6, 7}) {
        for (int32_t pad : {0, 3}) {
            const int32_t stride = dim + pad;
            Lcg rng(uint32_t(dim * 10 + pad));
            std::vector<std::vector<float>> pts, ctr;
            for (int i = 0; i < 9; ++i) {
                pts.emplace_back();
                for (int j = 0; j < dim; ++j) pts.back().push_back(float(rng.below(64)) / 4.0f);
            }
            for (int c = 0; c < 3; ++c) ctr.push_back(pts[c * 3]);
            const Rows points(pts, stride);
            Rows centres(ctr, stride);
            for (FloatForm form : {FloatForm(nrkClusterEuclideanf32), FloatForm(nrkClusterEuclideanNormedf32)}) {
                bind(Binding::C);
                const Outputs<size_t> c = runFloat(form, points, 9, dim, allIndices(9), centres, 3);
                bind(Binding::Neon);
                const Outputs<size_t> v = runFloat(form, points, 9, dim, allIndices(9), centres, 3);
                bind(Binding::C);
                EXPECT_TRUE(c.guardsIntact()) << dim << "+" << pad;
                EXPECT_TRUE(v.guardsIntact()) << dim << "+" << pad;
                EXPECT_TRUE(c.sameAs(v)) << dim << "+" << pad;
            }
        }
    }
}

// The 36-element form calls the public normed entry with dim 36 and its own
// arguments, numPoints included, and returns what that entry returns.
TEST(ClusterEuclidean, ThirtySixElementFormGoesThroughTheNormedEntry)
{
    Lcg rng(36);
    std::vector<std::vector<float>> pts;
    for (int i = 0; i < 12; ++i) {
        std::vector<float> v(36);
        float norm = 0;
        for (float& x : v) x = float(int32_t(rng.below(200)) - 100), norm += x * x;
        for (float& x : v) x /= std::sqrt(norm);
        pts.push_back(v);
    }
    const Rows points(pts, 37);
    Rows centres({pts[0], pts[5], pts[9]}, 37);
    const std::vector<size_t> indices = allIndices(12);
    forEachBinding([&](Binding) {
        const Outputs<size_t> direct = runFloat(nrkClusterEuclideanNormedf32, points, 12, 36, indices, centres, 3);
        Outputs<size_t> nested(36, 37, 3, 12);
        nested.result = nrkClusterEuclideanNormed36f32(points.data.data(), 12, points.bytes(), indices.data(), 12, 3,
                                                       centres.data.data(), centres.bytes(), nested.centres.data(),
                                                       nested.counts.data(), nested.bindings.data(),
                                                       nested.sums.data());
        EXPECT_TRUE(nested.sameAs(direct));

        Outputs<size_t> refused(36, 37, 3, 2);
        const size_t bad[2] = {0, 12};
        EXPECT_EQ(nrkClusterEuclideanNormed36f32(points.data.data(), 12, points.bytes(), bad, 2, 3,
                                                 centres.data.data(), centres.bytes(), refused.centres.data(),
                                                 refused.counts.data(), refused.bindings.data(), refused.sums.data()),
                  -1);
        EXPECT_TRUE(refused.untouched());
    });

    FakeMember fake(nrkFuncTable.nrkClusterEuclideanNormedf32_);
    fakeResult() = 7;
    Outputs<size_t> o(36, 37, 3, 12);
    EXPECT_EQ(nrkClusterEuclideanNormed36f32(points.data.data(), 12, points.bytes(), indices.data(), 12, 3,
                                             centres.data.data(), centres.bytes(), o.centres.data(), o.counts.data(),
                                             o.bindings.data(), o.sums.data()),
              7);
    ASSERT_EQ(recordedCalls().size(), 1u);
    const std::vector<Arg>& args = recordedCalls()[0].args;
    EXPECT_EQ(args[0].bits, addr(points.data.data()));
    EXPECT_EQ(args[1].bits, 12u);
    EXPECT_EQ(args[2].bits, 36u);
    EXPECT_EQ(args[3].bits, uint64_t(points.bytes()));
}

// 8-bit points: hand fixture, then dims 1 to 17 packed (8-byte steps and
// tails, the last point ending where its block ends), C against NEON.
TEST(ClusterEuclidean, EightBitPoints)
{
    // Points (0,0,0) (2,0,0) (9,9,9) against centres (1,0,0) and (9,9,8.5).
    const std::vector<uint8_t> bytes{0, 0, 0, 2, 0, 0, 9, 9, 9};
    Rows centres({{1, 0, 0}, {9, 9, 8.5f}}, 4);
    forEachBinding([&](Binding) {
        Outputs<uint32_t> o(3, 4, 2, 3);
        EXPECT_EQ(nrkClusterEuclideanu8(bytes.data(), 0, 3, 3, 3, 2, centres.data.data(), 16, o.centres.data(),
                                        o.counts.data(), o.bindings.data(), o.sums.data()),
                  0);
        EXPECT_EQ(std::vector<uint32_t>(o.bindings.begin(), o.bindings.end() - 1), (std::vector<uint32_t>{0, 0, 1}));
        EXPECT_EQ(o.centre(0, 0), 1.0f);
        EXPECT_EQ(o.centre(1, 2), 9.0f);
        EXPECT_EQ(o.sums[0], 2.0f);
        EXPECT_EQ(o.sums[1], 0.5f);
        EXPECT_TRUE(o.guardsIntact());
    });

    for (int32_t dim = 1; dim <= 17; ++dim) {
        const int32_t n = 23;
        Lcg rng{uint32_t(dim)};
        std::vector<uint8_t> pts(size_t(n) * dim);
        for (auto& b : pts) b = uint8_t(rng.next());
        std::vector<std::vector<float>> ctr(4, std::vector<float>(dim));
        for (auto& c : ctr)
            for (float& x : c) x = float(rng.below(256)) + 0.25f;
        Rows centres2(ctr, dim);
        Outputs<uint32_t> out[2] = {{dim, dim, 4, n}, {dim, dim, 4, n}};
        for (int b = 0; b < 2; ++b) {
            bind(b == 0 ? Binding::C : Binding::Neon);
            out[b].result = nrkClusterEuclideanu8(pts.data(), n, dim, dim, n, 4, centres2.data.data(), dim * 4,
                                                  out[b].centres.data(), out[b].counts.data(),
                                                  out[b].bindings.data(), out[b].sums.data());
            EXPECT_TRUE(out[b].guardsIntact()) << dim;
        }
        bind(Binding::C);
        EXPECT_TRUE(out[0].sameAs(out[1])) << dim;
    }
}

// Byte sums stay exact past 2^24: a mean is the exact sum, as float, times
// the float 1/n (a float sum of 640 x 480 bytes of 255 gave 255.79). A
// stride of 0 repeats one point. (The 64-bit sums past 16,843,009 points
// take seconds a call under the sanitizers, so only their refusal is
// tested below.)
TEST(ClusterEuclidean, EightBitMeansAreExactSums)
{
    struct Case {
        int32_t n, dim, stride;
    };
    const Case cases[] = {{640 * 480, 3, 3}, {70001, 5, 7}, {200000, 9, 0}};
    for (const Case& c : cases) {
        const size_t span = c.stride ? size_t(c.n) * c.stride : size_t(c.dim);
        std::vector<uint8_t> bytes(span);
        for (size_t i = 0; i < span; ++i) bytes[i] = i % 3 == 0 ? 255 : uint8_t(i * 7 % 251);
        std::vector<uint64_t> sum(c.dim, 0);
        for (int32_t k = 0; k < c.n; ++k)
            for (int32_t j = 0; j < c.dim; ++j) sum[j] += bytes[size_t(k) * c.stride + j];
        std::vector<float> centre(c.dim, 0.0f);
        forEachBinding([&](Binding b) {
            std::vector<float> mean(c.dim + 1, kGuard);
            std::vector<uint32_t> bindings(size_t(c.n)), count(1);
            float distance = 0;
            ASSERT_EQ(nrkClusterEuclideanu8(bytes.data(), 0, c.dim, c.stride, c.n, 1, centre.data(), c.dim * 4,
                                            mean.data(), count.data(), bindings.data(), &distance),
                      0);
            EXPECT_EQ(count[0], uint32_t(c.n));
            for (int32_t j = 0; j < c.dim; ++j) {
                const float expected = float(sum[j]) * (1.0f / float(c.n));
                EXPECT_TRUE(sameBits(mean[j], expected))
                    << nameOf(b) << " n " << c.n << " element " << j << ": " << mean[j] << " for " << expected;
            }
            EXPECT_TRUE(sameBits(mean[c.dim], kGuard));
        });
    }
}

// Past 16,843,009 points the sums need scratch: refused, -1 and nothing
// written.
TEST(ClusterEuclidean, EightBitSumsWithoutScratchAreRefused)
{
    const uint8_t point[2] = {255, 1};
    float centre[2] = {0, 0};
    forEachBinding([&](Binding b) {
        Outputs<uint32_t> o(2, 2, 1, 1);
        ScratchFault fault(0);
        o.result = nrkClusterEuclideanu8(point, 0, 2, 0, 16843010, 1, centre, 8, o.centres.data(), o.counts.data(),
                                         o.bindings.data(), o.sums.data());
        EXPECT_EQ(o.result, -1) << nameOf(b);
        EXPECT_TRUE(o.untouched()) << nameOf(b);
        EXPECT_EQ(fault.outstanding(), 0);
    });
}

namespace {

// Point k is the dim elements at k x pointStride bytes, whatever the stride:
// 0 10 20 30 40 one element apart with dim 2 are the points (0,10) (10,20)
// (20,30) (30,40), clustered around (0,10) and (30,40) into means (5,15) and
// (25,35) with sqrt(200) in each sum; a stride of 0 repeats (0,10); a stride
// of minus one element from the element 30 takes the four points in the
// other order. Offsets and steps in elements.
struct OverlapCase {
    int32_t offset, step;
    std::vector<uint32_t> bindings, counts;
    std::vector<float> means; // both rows
    float sum0, sum1;
};

std::vector<OverlapCase> overlapCases()
{
    const float r200 = std::sqrt(200.0f);
    return {
        {0, 1, {0, 0, 1, 1}, {2, 2}, {5, 15, 25, 35}, r200, r200},
        {0, 0, {0, 0, 0, 0}, {4, 0}, {0, 10, 0, 0}, 0.0f, 0.0f},
        {3, -1, {1, 1, 0, 0}, {2, 2}, {5, 15, 25, 35}, r200, r200},
    };
}

template <class Count>
void expectOverlapCase(const OverlapCase& c, const Outputs<Count>& o, const std::string& at)
{
    EXPECT_EQ(o.result, 0) << at;
    EXPECT_EQ(std::vector<uint32_t>(o.bindings.begin(), o.bindings.end() - 1), c.bindings) << at;
    EXPECT_EQ(std::vector<uint32_t>(o.counts.begin(), o.counts.end() - 1), c.counts) << at;
    EXPECT_EQ(std::vector<float>(o.centres.begin(), o.centres.end() - 4), c.means) << at;
    EXPECT_FLOAT_EQ(o.sums[0], c.sum0) << at;
    EXPECT_FLOAT_EQ(o.sums[1], c.sum1) << at;
    EXPECT_TRUE(o.guardsIntact()) << at;
}

} // namespace

TEST(ClusterEuclidean, EightBitPointsCloserThanTheirSize)
{
    const std::vector<uint8_t> bytes{0, 10, 20, 30, 40};
    Rows centres({{0, 10}, {30, 40}}, 2);
    forEachBinding([&](Binding b) {
        for (const OverlapCase& c : overlapCases()) {
            Outputs<uint32_t> o(2, 2, 2, 4);
            o.result = nrkClusterEuclideanu8(bytes.data() + c.offset, 0, 2, c.step, 4, 2, centres.data.data(), 8,
                                             o.centres.data(), o.counts.data(), o.bindings.data(), o.sums.data());
            expectOverlapCase(c, o, std::string(nameOf(b)) + " stride " + std::to_string(c.step));
        }
    });
}

// The float forms read point k at k x pointStride bytes too: the floats
// above cluster as the bytes do (strides 4, 0 and -4 bytes). The normed
// forms cluster points that share floats (one float apart, and 6 bytes
// apart, floats straddling each other's) as they cluster the same points
// laid out one after the other.
TEST(ClusterEuclidean, FloatPointsCloserThanTheirSize)
{
    const std::vector<float> floats{0, 10, 20, 30, 40};
    Rows centres({{0, 10}, {30, 40}}, 2);
    const std::vector<size_t> four = allIndices(4);
    forEachBinding([&](Binding b) {
        for (const OverlapCase& c : overlapCases()) {
            Outputs<size_t> o(2, 2, 2, 4);
            o.result = nrkClusterEuclideanf32(floats.data() + c.offset, 4, 2, 4 * c.step, four.data(), 4, 2,
                                              centres.data.data(), 8, o.centres.data(), o.counts.data(),
                                              o.bindings.data(), o.sums.data());
            expectOverlapCase(c, o, std::string(nameOf(b)) + " stride " + std::to_string(4 * c.step));
        }

        // Unit-length-ish values; 44 points of 36 floats share 79 floats.
        Lcg rng(44);
        std::vector<float> shared(79 + 36);
        for (float& v : shared) v = float(int32_t(rng.below(200)) - 100) / 128.0f;
        for (const int32_t stride : {4, 6}) {
            for (const int32_t dim : {3, 36}) {
                const int32_t n = 12;
                std::vector<float> packed(size_t(n) * dim);
                for (int32_t k = 0; k < n; ++k)
                    std::memcpy(&packed[size_t(k) * dim], reinterpret_cast<const uint8_t*>(shared.data()) + k * stride,
                                size_t(dim) * 4);
                Rows centresN({std::vector<float>(packed.begin(), packed.begin() + dim),
                               std::vector<float>(packed.end() - dim, packed.end())},
                              dim);
                const std::vector<size_t> all = allIndices(n);
                Outputs<size_t> overlapping(dim, dim, 2, n), apart(dim, dim, 2, n);
                const auto run = [&](Outputs<size_t>& o, const float* pts, int32_t pointStride) {
                    o.result = dim == 36 ? nrkClusterEuclideanNormed36f32(
                                               pts, n, pointStride, all.data(), n, 2, centresN.data.data(), dim * 4,
                                               o.centres.data(), o.counts.data(), o.bindings.data(), o.sums.data())
                                         : nrkClusterEuclideanNormedf32(
                                               pts, n, dim, pointStride, all.data(), n, 2, centresN.data.data(),
                                               dim * 4, o.centres.data(), o.counts.data(), o.bindings.data(),
                                               o.sums.data());
                };
                run(overlapping, shared.data(), stride);
                run(apart, packed.data(), dim * 4);
                EXPECT_EQ(overlapping.result, 0);
                EXPECT_TRUE(overlapping.sameAs(apart)) << nameOf(b) << " dim " << dim << " stride " << stride;
            }
        }
    });
}

// With more than one cluster the new centres' rows must not overlap: a
// clusterCenterStride below a centre (or negative) is refused with -1 and
// nothing written. Otherwise points (2,4) and (6,8) around (2,4) and (4,8)
// one float apart would sum into rows sharing a float, leaving (2,10) and
// (10,8) for the means (2,4) and (6,8). One cluster has one row: any stride.
TEST(ClusterEuclidean, OverlappingCentreRowsAreRefused)
{
    const std::vector<float> pts{2, 4, 6, 8};
    const std::vector<uint8_t> bytes{2, 4, 6, 8};
    std::vector<float> centres{2, 4, 8};
    const std::vector<size_t> two = allIndices(2);
    std::vector<float> units(36 * 2 + 1, 1.0f / 6.0f);
    const std::vector<size_t> one = allIndices(1);
    forEachBinding([&](Binding b) {
        for (const int32_t stride : {4, 0, -8}) {
            const std::string at = std::string(nameOf(b)) + " stride " + std::to_string(stride);
            Outputs<size_t> f(2, 3, 2, 2), n(2, 3, 2, 2), n36(36, 37, 2, 1);
            Outputs<uint32_t> u(2, 3, 2, 2);
            EXPECT_EQ(nrkClusterEuclideanf32(pts.data(), 2, 2, 8, two.data(), 2, 2, centres.data(), stride,
                                             f.centres.data(), f.counts.data(), f.bindings.data(), f.sums.data()),
                      -1)
                << at;
            EXPECT_EQ(nrkClusterEuclideanNormedf32(pts.data(), 2, 2, 8, two.data(), 2, 2, centres.data(), stride,
                                                   n.centres.data(), n.counts.data(), n.bindings.data(),
                                                   n.sums.data()),
                      -1)
                << at;
            EXPECT_EQ(nrkClusterEuclideanu8(bytes.data(), 2, 2, 2, 2, 2, centres.data(), stride, u.centres.data(),
                                            u.counts.data(), u.bindings.data(), u.sums.data()),
                      -1)
                << at;
            EXPECT_EQ(nrkClusterEuclideanNormed36f32(units.data(), 1, 144, one.data(), 1, 2, units.data(),
                                                     stride == 4 ? 140 : stride, n36.centres.data(),
                                                     n36.counts.data(), n36.bindings.data(), n36.sums.data()),
                      -1)
                << at;
            EXPECT_TRUE(f.untouched() && n.untouched() && u.untouched() && n36.untouched()) << at;
        }
        // One cluster: both points join it, mean (4, 6), whatever the stride.
        for (const int32_t stride : {4, 0, -8}) {
            const std::string at = std::string(nameOf(b)) + " stride " + std::to_string(stride);
            std::vector<float> mean(2 + 4, kGuard);
            size_t count = 0, bindings[2] = {9, 9};
            float sum = 0;
            EXPECT_EQ(nrkClusterEuclideanf32(pts.data(), 2, 2, 8, two.data(), 2, 1, centres.data(), stride, mean.data(),
                                             &count, bindings, &sum),
                      0)
                << at;
            EXPECT_EQ(std::vector<float>(mean.begin(), mean.begin() + 2), (std::vector<float>{4, 6})) << at;
            EXPECT_TRUE(sameBits(mean[2], kGuard)) << at;
            EXPECT_EQ(count, 2u) << at;
            uint32_t count8 = 0, bindings8[2] = {9, 9};
            std::fill(mean.begin(), mean.end(), kGuard);
            EXPECT_EQ(nrkClusterEuclideanu8(bytes.data(), 2, 2, 2, 2, 1, centres.data(), stride, mean.data(),
                                            &count8, bindings8, &sum),
                      0)
                << at;
            EXPECT_EQ(std::vector<float>(mean.begin(), mean.begin() + 2), (std::vector<float>{4, 6})) << at;
        }
    });
}

// One step against the same step in double precision on well separated
// clusters (no near ties), for dims around the vector widths.
TEST(ClusterEuclidean, DoublePrecisionReferenceStep)
{
    for (int32_t dim : {1, 3, 4, 9, 36}) {
        for (bool normed : {false, true}) {
            if (normed && dim < 3) continue;
            // Centres along distinct axes (and apart along the diagonal for
            // the Euclidean form); members within 0.5 of them per element.
            Lcg rng(uint32_t(dim * 2 + normed));
            const int32_t k = 4, n = 40;
            std::vector<std::vector<float>> ctr(k, std::vector<float>(dim)), pts;
            for (int32_t c = 0; c < k; ++c)
                for (int32_t j = 0; j < dim; ++j) ctr[c][j] = (j == c ? 10.0f : 0.0f) + (normed ? 1.0f : 20.0f * c);
            for (int32_t i = 0; i < n; ++i) {
                std::vector<float> p = ctr[i % k];
                for (float& x : p) x += float(int32_t(rng.below(101)) - 50) / 100.0f;
                pts.push_back(p);
            }
            if (normed)
                for (auto* set : {&ctr, &pts})
                    for (auto& v : *set) {
                        double s = 0;
                        for (float x : v) s += double(x) * x;
                        for (float& x : v) x = float(x / std::sqrt(s));
                    }
            const Rows points(pts, dim);
            Rows centres(ctr, dim + 1);

            // The reference, in double.
            std::vector<int32_t> bind(n);
            std::vector<std::vector<double>> sum(k, std::vector<double>(dim, 0.0));
            std::vector<double> dist(k, 0.0);
            std::vector<size_t> count(k, 0);
            for (int32_t i = 0; i < n; ++i) {
                double best = 0;
                for (int32_t c = 0; c < k; ++c) {
                    double d = 0;
                    for (int32_t j = 0; j < dim; ++j)
                        d += normed ? double(pts[i][j]) * ctr[c][j]
                                    : (double(pts[i][j]) - ctr[c][j]) * (double(pts[i][j]) - ctr[c][j]);
                    d = normed ? std::sqrt(std::max(0.0, 2 - 2 * d)) : std::sqrt(d);
                    if (c == 0 || d < best) best = d, bind[i] = c;
                }
                ++count[bind[i]];
                dist[bind[i]] += best;
                for (int32_t j = 0; j < dim; ++j) sum[bind[i]][j] += pts[i][j];
            }
            for (int32_t c = 0; c < k; ++c) {
                double s = 0;
                for (double x : sum[c]) s += x * x;
                for (double& x : sum[c]) x = normed ? x / std::sqrt(s) : x / double(count[c]);
            }

            forEachBinding([&](Binding) {
                const Outputs<size_t> o = runFloat(normed ? nrkClusterEuclideanNormedf32 : nrkClusterEuclideanf32,
                                                   points, n, dim, allIndices(n), centres, k);
                ASSERT_EQ(o.result, 0);
                for (int32_t i = 0; i < n; ++i) EXPECT_EQ(o.bindings[i], size_t(bind[i])) << dim << " point " << i;
                for (int32_t c = 0; c < k; ++c) {
                    EXPECT_EQ(o.counts[c], count[c]);
                    EXPECT_NEAR(o.sums[c], dist[c], 1e-5 * (dist[c] + 1)) << dim << " cluster " << c;
                    for (int32_t j = 0; j < dim; ++j)
                        EXPECT_NEAR(o.centre(c, j), sum[c][j], 1e-5 * (std::abs(sum[c][j]) + 1)) << dim;
                }
            });
        }
    }
}
