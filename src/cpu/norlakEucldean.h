// One step of k-means clustering with the Euclidean distance: the
// assignment pass and the finishing steps shared by the portable and NEON
// members, which differ only in their policy (distance, accumulation and
// scaling kernels).
//
// Summation order, the same in both: four lane sums over whole blocks
// (4 floats, or 8 bytes of an 8-bit point as two 4-float halves added one
// after the other), joined as (l0 + l1) + (l2 + l3), then the remaining
// elements one by one. The portable pass compares distances; the NEON float
// pass works on squared distances and takes a root only where a squared
// distance is below the best so far, keeping the new one only when its root
// is below too (two different squares can have the same float root, which
// is a tie). Both keep the lowest cluster number on a tie and bind alike.
//
// Points and centre rows lie at byte strides that need not be multiples of
// 4, so their floats are read and written by copy.
//
// 8-bit points are summed exactly in integers (a float sum of bytes stops
// being exact past 2^24): while no cluster can have more than
// kRowSumPoints members the sums are 32-bit words kept in the centre rows
// themselves, else 64-bit words in scratch. Each mean is then the sum as
// float, times the float 1/n, which is what the float sums gave while they
// were exact.
#pragma once

#include "common/norlakScratch.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Assignment pass of the two general float forms; -1 when an index is not
// below numPoints (nothing written), else 0.
int32_t inrkClusterEuclideanf32HelperC(const float32_t* points, int32_t numPoints, int32_t dim, int32_t pointStride,
                                       const size_t* indices, int32_t numIndices, int32_t numClusters,
                                       const float32_t* clusterCenters, int32_t clusterCenterStride,
                                       float32_t* newClusterCenters, size_t* clusterMemberCounts,
                                       size_t* clusterBindings, float32_t* sumOfClusterDistances, bool normalized);
int32_t inrkClusterEuclideanf32HelperV(const float32_t* points, int32_t numPoints, int32_t dim, int32_t pointStride,
                                       const size_t* indices, int32_t numIndices, int32_t numClusters,
                                       const float32_t* clusterCenters, int32_t clusterCenterStride,
                                       float32_t* newClusterCenters, size_t* clusterMemberCounts,
                                       size_t* clusterBindings, float32_t* sumOfClusterDistances, bool normalized);

// Distance between two float vectors: Euclidean, or with normalized the
// chord sqrt(max(0, 2 - 2 a.b)) of unit vectors.
float32_t nrkEuclideanDistancef32C(const float32_t* a, const float32_t* b, int32_t dim, bool normalized);
// The same squared (the chord squared with normalized), NEON.
float32_t nrkEuclideanDistancef32SquareV(const float32_t* a, const float32_t* b, int32_t dim, bool normalized);
// Euclidean distance of an 8-bit point (bytes as floats) to a float centre.
float32_t nrkEuclideanDistanceu8f32C(const uint8_t* p, const float32_t* c, int32_t dim);
float32_t nrkEuclideanDistanceu8f32V(const uint8_t* p, const float32_t* c, int32_t dim);

// Parameter list of the two general float members and the arguments that
// pass it on.
#define NRK_CLUSTER_F32_PARAMS \
    const float32_t *points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t *indices, \
        int32_t numIndices, int32_t numClusters, float32_t *clusterCenters, int32_t clusterCenterStride, \
        float32_t *newClusterCenters, size_t *clusterMemberCounts, size_t *clusterBindings, \
        float32_t *sumOfClusterDistances
#define NRK_CLUSTER_F32_ARGS \
    points, numPoints, dim, pointStride, indices, numIndices, numClusters, clusterCenters, clusterCenterStride, \
        newClusterCenters, clusterMemberCounts, clusterBindings, sumOfClusterDistances
#define NRK_CLUSTER_U8_PARAMS \
    const uint8_t *points, int32_t numPoints, int32_t dim, int32_t pointStride, int32_t numPixels, \
        int32_t numClusters, float32_t *clusterCenters, int32_t clusterCenterStride, float32_t *newClusterCenters, \
        uint32_t *clusterMemberCounts, uint32_t *clusterBindings, float32_t *sumOfClusterDistances

namespace nrk::cluster {

inline float ldf(const float* p, ptrdiff_t j)
{
    float v;
    std::memcpy(&v, p + j, sizeof v);
    return v;
}
inline void stf(float* p, ptrdiff_t j, float v) { std::memcpy(p + j, &v, sizeof v); }

template <class T>
inline T* atBytes(T* base, ptrdiff_t index, int32_t stride)
{
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + index * stride);
}

// Terms of the sums.
struct SquaredDifference {
    const float* a;
    const float* b;
    float operator()(int32_t j) const
    {
        const float d = ldf(a, j) - ldf(b, j);
        return d * d;
    }
};
struct Product {
    const float* a;
    const float* b;
    float operator()(int32_t j) const { return ldf(a, j) * ldf(b, j); }
};
struct SquaredDifferenceU8 {
    const uint8_t* p;
    const float* c;
    float operator()(int32_t j) const
    {
        const float d = static_cast<float>(p[j]) - ldf(c, j);
        return d * d;
    }
};

inline float joinLanes(const float* l) { return (l[0] + l[1]) + (l[2] + l[3]); }

// s plus the terms from..dim-1, one by one.
template <class Term>
inline float addTail(float s, int32_t from, int32_t dim, Term term)
{
    for (int32_t j = from; j < dim; ++j) s += term(j);
    return s;
}

// The shared summation order, written out for the portable members.
template <int32_t Block, class Term>
inline float laneSum(int32_t dim, Term term)
{
    float lane[4] = {0, 0, 0, 0};
    int32_t j = 0;
    for (; dim - j >= Block; j += Block)
        for (int32_t k = 0; k < Block; ++k) lane[k % 4] += term(j + k);
    return addTail(joinLanes(lane), j, dim, term);
}

inline float chordSquared(float dot) { return std::max(0.0f, 2.0f - 2.0f * dot); }

inline bool indicesBelow(const size_t* indices, int32_t numIndices, int32_t numPoints)
{
    for (int32_t i = 0; i < numIndices; ++i)
        if (numPoints <= 0 || indices[i] >= static_cast<size_t>(numPoints)) return false;
    return true;
}

// The pass over n points, point i at pointAt(i); add(c, p) takes point p
// into the sums of cluster c, whose centre row the pass has cleared. Policy
// supplies key(p, c, dim, normalized) (the compared value), closer(key,
// bestKey) (whether the distance of key is below that of bestKey) and
// distance(key).
template <class Policy, class Count, class PointAt, class Add>
void assignmentPass(int32_t n, PointAt pointAt, int32_t dim, int32_t numClusters, const float* centres,
                    int32_t centreStride, float* newCentres, Count* counts, Count* bindings, float* sums,
                    bool normalized, Add add)
{
    for (int32_t c = 0; c < numClusters; ++c) {
        counts[c] = 0;
        sums[c] = 0;
        float* row = atBytes(newCentres, c, centreStride);
        for (int32_t j = 0; j < dim; ++j) stf(row, j, 0.0f);
    }
    for (int32_t i = 0; i < n; ++i) bindings[i] = 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto* p = pointAt(i);
        int32_t best = 0;
        float bestKey = Policy::key(p, centres, dim, normalized);
        for (int32_t c = 1; c < numClusters; ++c) {
            const float k = Policy::key(p, atBytes(centres, c, centreStride), dim, normalized);
            if (Policy::closer(k, bestKey)) {
                best = c;
                bestKey = k;
            }
        }
        bindings[i] = static_cast<Count>(best);
        counts[best] += 1;
        add(best, p);
        sums[best] += Policy::distance(bestKey);
    }
}

template <class Policy>
int32_t indexedPass(const float* points, int32_t numPoints, int32_t dim, int32_t pointStride, const size_t* indices,
                    int32_t numIndices, int32_t numClusters, const float* centres, int32_t centreStride,
                    float* newCentres, size_t* counts, size_t* bindings, float* sums, bool normalized)
{
    if (!indicesBelow(indices, numIndices, numPoints)) return -1;
    assignmentPass<Policy>(
        numIndices, [&](int32_t i) { return atBytes(points, static_cast<ptrdiff_t>(indices[i]), pointStride); }, dim,
        numClusters, centres, centreStride, newCentres, counts, bindings, sums, normalized,
        [&](int32_t c, const float* p) { Policy::accumulate(atBytes(newCentres, c, centreStride), p, dim); });
    return 0;
}

// Mean of the members: every element times the float 1/n.
template <class Policy, class Count>
void finishMeans(float* newCentres, int32_t centreStride, int32_t numClusters, int32_t dim, const Count* counts)
{
    for (int32_t c = 0; c < numClusters; ++c)
        if (counts[c] != 0)
            Policy::scale(atBytes(newCentres, c, centreStride), dim, 1.0f / static_cast<float>(counts[c]));
}

// Unit length: scaled by 1/s when the norm s is above 1e-6 and 1/s is
// positive; a sum that is (nearly) the zero vector stays as it is.
template <class Policy, class Count>
void finishUnit(float* newCentres, int32_t centreStride, int32_t numClusters, int32_t dim, const Count* counts)
{
    for (int32_t c = 0; c < numClusters; ++c) {
        if (counts[c] == 0) continue;
        float* row = atBytes(newCentres, c, centreStride);
        const float s = std::sqrt(Policy::sumSquares(row, dim)), inv = 1.0f / s;
        if (s > 1e-6f && inv > 0.0f) Policy::scale(row, dim, inv);
    }
}

// The float table functions around their assignment pass: means, or unit
// length with normalized.
template <class Policy, class Pass>
int32_t clusterFloat(Pass pass, bool normalized, NRK_CLUSTER_F32_PARAMS)
{
    if (pass(NRK_CLUSTER_F32_ARGS, normalized) != 0) return -1;
    if (normalized)
        finishUnit<Policy>(newClusterCenters, clusterCenterStride, numClusters, dim, clusterMemberCounts);
    else
        finishMeans<Policy>(newClusterCenters, clusterCenterStride, numClusters, dim, clusterMemberCounts);
    return 0;
}

// Most members a cluster can have for its byte sums to fit 32 bits.
inline constexpr int64_t kRowSumPoints = UINT32_MAX / 255;

// Sum words of a centre row, read and written by copy like its floats.
inline uint32_t ldu(const float* p, ptrdiff_t j)
{
    uint32_t v;
    std::memcpy(&v, p + j, sizeof v);
    return v;
}
inline void stu(float* p, ptrdiff_t j, uint32_t v) { std::memcpy(p + j, &v, sizeof v); }

// 64-bit sums: the same in every member.
inline void addBytes(uint64_t* sums, const uint8_t* p, int32_t dim)
{
    for (int32_t j = 0; j < dim; ++j) sums[j] += p[j];
}

// The means of clusters with members from their exact sums, sum(c, j).
template <class Count, class Sum>
void finishByteMeans(float* newCentres, int32_t centreStride, int32_t numClusters, int32_t dim, const Count* counts,
                     Sum sum)
{
    for (int32_t c = 0; c < numClusters; ++c) {
        if (counts[c] == 0) continue;
        float* row = atBytes(newCentres, c, centreStride);
        const float f = 1.0f / static_cast<float>(counts[c]);
        for (int32_t j = 0; j < dim; ++j) stf(row, j, static_cast<float>(sum(row, c, j)) * f);
    }
}

// The 8-bit table function: points 0 .. numPixels-1 in order (numPoints is
// not read), then means; -1, nothing written, when the 64-bit sums cannot
// have their scratch.
template <class Policy>
int32_t clusterBytes(NRK_CLUSTER_U8_PARAMS)
{
    (void)numPoints;
    auto pointAt = [&](int32_t k) { return atBytes(points, k, pointStride); };
    auto pass = [&](auto add) {
        assignmentPass<Policy>(numPixels, pointAt, dim, numClusters, clusterCenters, clusterCenterStride,
                               newClusterCenters, clusterMemberCounts, clusterBindings, sumOfClusterDistances, false,
                               add);
    };
    if (numPixels <= kRowSumPoints) {
        pass([&](int32_t c, const uint8_t* p) { Policy::addBytes(atBytes(newClusterCenters, c, clusterCenterStride), p, dim); });
        finishByteMeans(newClusterCenters, clusterCenterStride, numClusters, dim, clusterMemberCounts,
                        [](const float* row, int32_t, int32_t j) { return ldu(row, j); });
        return 0;
    }
    const uint64_t words = scratchProduct(static_cast<uint64_t>(numClusters), static_cast<uint64_t>(dim));
    const ScratchBlock block(scratchProduct(words, sizeof(uint64_t)), 16);
    if (!block) return -1;
    uint64_t* wide = block.as<uint64_t>();
    std::fill(wide, wide + words, uint64_t{0});
    pass([&](int32_t c, const uint8_t* p) { addBytes(wide + static_cast<size_t>(c) * dim, p, dim); });
    finishByteMeans(newClusterCenters, clusterCenterStride, numClusters, dim, clusterMemberCounts,
                    [&](const float*, int32_t c, int32_t j) { return wide[static_cast<size_t>(c) * dim + j]; });
    return 0;
}

} // namespace nrk::cluster

