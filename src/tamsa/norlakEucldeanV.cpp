// NEON Euclidean clustering step (cpu/norlakEucldean.h): distances, sums,
// accumulation and scaling four floats a vector (8 bytes a step for 8-bit
// points), the remaining elements through the shared scalar terms, in the
// portable members' summation order. The float pass compares squared
// distances, and their roots where a square improves; the 8-bit pass
// compares distances.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakEucldean.h"
#include "tamsa/norlakV.h"

using namespace nrk::cluster;

namespace {

// Two 4-float halves of 8 bytes.
inline float32x4x2_t bytesToFloats(const uint8_t* p)
{
    const uint16x8_t w = vmovl_u8(vld1_u8(p));
    return {{vcvtq_f32_u32(vmovl_u16(vget_low_u16(w))), vcvtq_f32_u32(vmovl_u16(vget_high_u16(w)))}};
}

} // namespace

float32_t nrkEuclideanDistancef32SquareV(const float32_t* a, const float32_t* b, int32_t dim, bool normalized)
{
    float32x4_t acc = vdupq_n_f32(0);
    int32_t j = 0;
    if (normalized) {
        for (; dim - j >= 4; j += 4) acc = vaddq_f32(acc, vmulq_f32(vld1q_f32(a + j), vld1q_f32(b + j)));
        return chordSquared(addTail(vaddvq_f32(acc), j, dim, Product{a, b}));
    }
    for (; dim - j >= 4; j += 4) {
        const float32x4_t d = vsubq_f32(vld1q_f32(a + j), vld1q_f32(b + j));
        acc = vaddq_f32(acc, vmulq_f32(d, d));
    }
    return addTail(vaddvq_f32(acc), j, dim, SquaredDifference{a, b});
}

float32_t nrkEuclideanDistanceu8f32V(const uint8_t* p, const float32_t* c, int32_t dim)
{
    float32x4_t acc = vdupq_n_f32(0);
    int32_t j = 0;
    for (; dim - j >= 8; j += 8) {
        const float32x4x2_t v = bytesToFloats(p + j);
        const float32x4_t d0 = vsubq_f32(v.val[0], vld1q_f32(c + j)), d1 = vsubq_f32(v.val[1], vld1q_f32(c + j + 4));
        acc = vaddq_f32(acc, vmulq_f32(d0, d0));
        acc = vaddq_f32(acc, vmulq_f32(d1, d1));
    }
    return std::sqrt(addTail(vaddvq_f32(acc), j, dim, SquaredDifferenceU8{p, c}));
}

namespace {

struct NeonPolicy {
    static float key(const float* p, const float* c, int32_t dim, bool normalized)
    {
        return nrkEuclideanDistancef32SquareV(p, c, dim, normalized);
    }
    static float key(const uint8_t* p, const float* c, int32_t dim, bool)
    {
        return nrkEuclideanDistanceu8f32V(p, c, dim);
    }
    static bool closer(float key, float bestKey) { return key < bestKey; }
    static float distance(float key) { return key; }

    static void accumulate(float* row, const float* p, int32_t dim)
    {
        int32_t j = 0;
        for (; dim - j >= 4; j += 4) vst1q_f32(row + j, vaddq_f32(vld1q_f32(row + j), vld1q_f32(p + j)));
        for (; j < dim; ++j) stf(row, j, ldf(row, j) + ldf(p, j));
    }
    // The row holds 32-bit sums of bytes: 8 bytes widened and added a step.
    static void addBytes(float* row, const uint8_t* p, int32_t dim)
    {
        auto* words = reinterpret_cast<uint32_t*>(row);
        int32_t j = 0;
        for (; dim - j >= 8; j += 8) {
            const uint16x8_t w = vmovl_u8(vld1_u8(p + j));
            vst1q_u32(words + j, vaddw_u16(vld1q_u32(words + j), vget_low_u16(w)));
            vst1q_u32(words + j + 4, vaddw_u16(vld1q_u32(words + j + 4), vget_high_u16(w)));
        }
        for (; j < dim; ++j) stu(row, j, ldu(row, j) + p[j]);
    }
    static float sumSquares(const float* row, int32_t dim)
    {
        float32x4_t acc = vdupq_n_f32(0);
        int32_t j = 0;
        for (; dim - j >= 4; j += 4) {
            const float32x4_t v = vld1q_f32(row + j);
            acc = vaddq_f32(acc, vmulq_f32(v, v));
        }
        return addTail(vaddvq_f32(acc), j, dim, Product{row, row});
    }
    static void scale(float* row, int32_t dim, float f)
    {
        int32_t j = 0;
        for (; dim - j >= 4; j += 4) vst1q_f32(row + j, vmulq_n_f32(vld1q_f32(row + j), f));
        for (; j < dim; ++j) stf(row, j, ldf(row, j) * f);
    }
};

// The float pass compares squared distances (never negative): a smaller
// square is closer only when its root is smaller too, as the portable pass
// compares the roots; the summed distance is the square root of the
// winner's. The roots are taken only where the square improves.
struct NeonSquaredPolicy : NeonPolicy {
    static bool closer(float key, float bestKey) { return key < bestKey && std::sqrt(key) < std::sqrt(bestKey); }
    static float distance(float key) { return std::sqrt(key); }
};

} // namespace

int32_t inrkClusterEuclideanf32HelperV(const float32_t* points, int32_t numPoints, int32_t dim, int32_t pointStride,
                                       const size_t* indices, int32_t numIndices, int32_t numClusters,
                                       const float32_t* clusterCenters, int32_t clusterCenterStride,
                                       float32_t* newClusterCenters, size_t* clusterMemberCounts,
                                       size_t* clusterBindings, float32_t* sumOfClusterDistances, bool normalized)
{
    return indexedPass<NeonSquaredPolicy>(points, numPoints, dim, pointStride, indices, numIndices, numClusters,
                                          clusterCenters, clusterCenterStride, newClusterCenters, clusterMemberCounts,
                                          clusterBindings, sumOfClusterDistances, normalized);
}

int32_t nrkClusterEuclideanf32V(NRK_CLUSTER_F32_PARAMS)
{
    return clusterFloat<NeonPolicy>(inrkClusterEuclideanf32HelperV, false, NRK_CLUSTER_F32_ARGS);
}

int32_t nrkClusterEuclideanNormedf32V(NRK_CLUSTER_F32_PARAMS)
{
    return clusterFloat<NeonPolicy>(inrkClusterEuclideanf32HelperV, true, NRK_CLUSTER_F32_ARGS);
}

int32_t nrkClusterEuclideanu8V(NRK_CLUSTER_U8_PARAMS)
{
    return clusterBytes<NeonPolicy>(points, numPoints, dim, pointStride, numPixels, numClusters, clusterCenters,
                                    clusterCenterStride, newClusterCenters, clusterMemberCounts, clusterBindings,
                                    sumOfClusterDistances);
}
