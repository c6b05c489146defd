// Portable Euclidean clustering step (cpu/norlakEucldean.h): distances in
// the shared lane order, compared as distances.
//
// The assignment pass refuses (returns -1, writes nothing) an index list
// with an entry that is not below numPoints, so no point is read from
// outside the caller's array; the 36-element form passes its real numPoints
// to the normed entry.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakEucldean.h"

using namespace nrk::cluster;

// Supplies the scalar distance, accumulation and scaling kernels and plugs them as one policy into
// the shared clustering templates. Each table function first runs an assignment pass, which clears
// newClusterCenters, binds every point to its nearest centre and adds the point into that
// cluster's new row; a finishing step then turns those sums into means or unit vectors in place.
// The new rows must not overlap clusterCenters, since they are zeroed before any distance is
// computed. A cluster without members keeps its zero row.
float32_t nrkEuclideanDistancef32C(const float32_t* a, const float32_t* b, int32_t dim, bool normalized)
{
    // The vectors are taken as already unit length: a dot product of 0.5 gives sqrt(2 - 1) = 1.
    // Rounding can push the dot just above 1, and the clamp in chordSquared keeps the root from
    // becoming NaN.
    if (normalized) return std::sqrt(chordSquared(laneSum<4>(dim, Product{a, b})));
    return std::sqrt(laneSum<4>(dim, SquaredDifference{a, b}));
}

float32_t nrkEuclideanDistanceu8f32C(const uint8_t* p, const float32_t* c, int32_t dim)
{
    // The block of 8 decides which elements go through the lanes: with dim 12, eight do and four
    // are added singly, while a block of 4 would put all twelve in lanes. Float addition depends
    // on order, so another block size could change last bits and thereby bindings.
    return std::sqrt(laneSum<8>(dim, SquaredDifferenceU8{p, c}));
}

namespace {

struct PortablePolicy {
    static float key(const float* p, const float* c, int32_t dim, bool normalized)
    {
        return nrkEuclideanDistancef32C(p, c, dim, normalized);
    }
    static float key(const uint8_t* p, const float* c, int32_t dim, bool)
    {
        return nrkEuclideanDistanceu8f32C(p, c, dim);
    }
    // Strict comparison leaves an equal distance with the earlier cluster. A NaN key never
    // replaces the best, and a NaN from cluster 0 is never replaced.
    static bool closer(float key, float bestKey) { return key < bestKey; }
    static float distance(float key) { return key; }
    static void accumulate(float* row, const float* p, int32_t dim)
    {
        for (int32_t j = 0; j < dim; ++j) stf(row, j, ldf(row, j) + ldf(p, j));
    }
    // The row holds 32-bit sums of bytes.
    static void addBytes(float* row, const uint8_t* p, int32_t dim)
    {
        // Relies on the pass clearing the row with 0.0f, whose bits also read as integer 0. The
        // words stay integers until finishByteMeans overwrites each with its float mean.
        for (int32_t j = 0; j < dim; ++j) stu(row, j, ldu(row, j) + p[j]);
    }
    // Feeds finishUnit: a row (3, 4) gives 25, norm 5, and is scaled by 0.2 to (0.6, 0.8).
    static float sumSquares(const float* row, int32_t dim) { return laneSum<4>(dim, Product{row, row}); }
    static void scale(float* row, int32_t dim, float f)
    {
        for (int32_t j = 0; j < dim; ++j) stf(row, j, ldf(row, j) * f);
    }
};

} // namespace

int32_t inrkClusterEuclideanf32HelperC(const float32_t* points, int32_t numPoints, int32_t dim, int32_t pointStride,
                                       const size_t* indices, int32_t numIndices, int32_t numClusters,
                                       const float32_t* clusterCenters, int32_t clusterCenterStride,
                                       float32_t* newClusterCenters, size_t* clusterMemberCounts,
                                       size_t* clusterBindings, float32_t* sumOfClusterDistances, bool normalized)
{
    // Leaves plain sums in the new rows; clusterFloat does the finishing. With at least one index,
    // numClusters must be 1 or more, because centre 0 is read unconditionally as the first
    // candidate.
    return indexedPass<PortablePolicy>(points, numPoints, dim, pointStride, indices, numIndices, numClusters,
                                       clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts,
                                       clusterBindings, sumOfClusterDistances, normalized);
}

int32_t nrkClusterEuclideanf32C(NRK_CLUSTER_F32_PARAMS)
{
    return clusterFloat<PortablePolicy>(inrkClusterEuclideanf32HelperC, false, NRK_CLUSTER_F32_ARGS);
}

int32_t nrkClusterEuclideanNormedf32C(NRK_CLUSTER_F32_PARAMS)
{
    // The flag switches both halves together: chord distances in the pass and unit-length rows at
    // the end.
    return clusterFloat<PortablePolicy>(inrkClusterEuclideanf32HelperC, true, NRK_CLUSTER_F32_ARGS);
}

// Through the public entry, so that the function selected for the normed
// form does the work.
int32_t nrkClusterEuclideanNormed36f32C(const float32_t* points, int32_t numPoints, int32_t pointStride,
                                        const size_t* indices, int32_t numIndices, int32_t numClusters,
                                        float32_t* clusterCenters, int32_t clusterCenterStride,
                                        float32_t* newClusterCenters, size_t* clusterMemberCounts,
                                        size_t* clusterBindings, float32_t* sumOfClusterDistances)
{
    // Only the dimension is fixed; pointStride still counts bytes, 144 for packed points of 36
    // floats.
    return nrkClusterEuclideanNormedf32(points, numPoints, 36, pointStride, indices, numIndices, numClusters,
                                        clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts,
                                        clusterBindings, sumOfClusterDistances);
}

int32_t nrkClusterEuclideanu8C(NRK_CLUSTER_U8_PARAMS)
{
    return clusterBytes<PortablePolicy>(points, numPoints, dim, pointStride, numPixels, numClusters, clusterCenters,
                                        clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings,
                                        sumOfClusterDistances);
}
