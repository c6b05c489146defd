// Split statistics of the KD-tree of 36-element descriptors, shared by the
// tree builder and the sampled mean/variance members: the mean and the sum
// of squared deviations of each element over the vectors vind[first] ..
// vind[min(last, first + 100)], at most 101 of them.
//
// Both sums run in k order, element by element, so a lane set that keeps 36
// independent float accumulators (4 per vector register) gives exactly the
// scalar bits. The mean is the sum times the reciprocal of the count taken
// once in float; the variance is not divided.
#pragma once

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>

namespace nrk::kdtree {

inline constexpr int kDims = 36;
inline constexpr int kMaxSampled = 101;

inline int32_t sampledLast(int32_t first, int32_t last) { return last - first > 100 ? first + 100 : last; }

// Scalar statistics of count rows; row(k, out) writes the k-th vector's 36
// values. temp, when given, keeps the rows for the second pass (room for
// kMaxSampled rows), else they are produced again.
template <class Row>
void meanVarScalar(int32_t count, Row row, float* mean, float* var, float* temp)
{
    float sum[kDims] = {};
    float v[kDims];
    for (int32_t k = 0; k < count; ++k) {
        float* r = temp ? temp + static_cast<size_t>(k) * kDims : v;
        row(k, r);
        for (int i = 0; i < kDims; ++i) sum[i] += r[i];
    }
    const float inv = 1.0f / static_cast<float>(count);
    for (int i = 0; i < kDims; ++i) {
        mean[i] = sum[i] * inv;
        var[i] = 0.0f;
    }
    for (int32_t k = 0; k < count; ++k) {
        const float* r = v;
        if (temp) {
            r = temp + static_cast<size_t>(k) * kDims;
        } else {
            row(k, v);
        }
        for (int i = 0; i < kDims; ++i) {
            const float d = r[i] - mean[i];
            var[i] += d * d;
        }
    }
}

} // namespace nrk::kdtree
