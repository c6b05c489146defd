// Hand-written shapes of the entries that read point pairs through an
// nrkCorrespondences: the affine and homography fits and tests, the robust
// fits, the three-point pose and the pose refinement and evaluation.
//
// The structure is a source block of its own whose members point to their
// own guarded blocks (now and then null, as any block): the index list of
// numIndices values, and the from and to points at fromStride and toStride
// floats (strides below a point make neighbours overlap, 0 puts every pair
// on one point). The entries read only the pairs the list names, and never
// numCorrespondences: a caller provides every listed point, so the point
// blocks end with the payload of the largest listed index (the three-point
// pose reads the first three pairs whatever the list holds). The indices are
// drawn mostly below numCorrespondences and now and then anywhere in 16 bits,
// so numCorrespondences is sometimes smaller than the arrays the list needs:
// an implementation that took it as the arrays' length would be caught here.
//
// The engine's random floats are mostly huge, tiny or NaN, which keeps the
// fits on their failure paths; an input may instead ask for small quantised
// coordinates, so that solves, consensus sets and refinement steps succeed.
#include "fuzzEngine.h"

#include <algorithm>
#include <cstring>

namespace nrkfuzz {
namespace {

// Points of one side of the pairs: count points of floats values, stride
// floats apart.
float* pointBlock(Run& run, const char* name, Z count, uint32_t floats, uint32_t stride)
{
    return static_cast<float*>(run.area(name, true, count, Z(floats) * 4, Z(stride) * 4, 4, true));
}

// Rewrites every coordinate of the block as a multiple of 1/8 in [-16, 16)
// taken from its current bits (the rewrite is part of the block's initial
// contents).
void quantise(Run& run, float* p, Z count, uint32_t floats, uint32_t stride)
{
    if (!p || Z(run.sizeOf(p)) < (count - 1) * Z(stride) * 4 + Z(floats) * 4) return;
    for (Z k = 0; k < count; ++k)
        for (uint32_t j = 0; j < floats; ++j) {
            float* at = p + static_cast<size_t>(k * stride + j);
            uint32_t bits;
            std::memcpy(&bits, at, 4);
            const float v = static_cast<float>(static_cast<int8_t>(bits ^ bits >> 8 ^ bits >> 16)) / 8.0f;
            run.store(at, &v, 4);
        }
}

struct Pairs {
    const nrkCorrespondences* corrs;
    uint32_t numIndices;
};

// An nrkCorrespondences with fromFloats values per source point (2: image
// points, 3: world points) and two per target point; firstThree: the entry
// reads the first three pairs.
Pairs correspondences(Run& run, uint32_t fromFloats, bool firstThree)
{
    const uint32_t numCorrespondences = run.dim<uint32_t>("numCorrespondences");
    const uint32_t numIndices = run.dim<uint32_t>("numIndices");
    const uint32_t fromStride = run.stride<uint32_t>("fromStride", fromFloats, 1);
    const uint32_t toStride = run.stride<uint32_t>("toStride", 2, 1);
    const uint32_t values = run.integer<uint32_t>("pointValues");
    // The structure comes first: the entries' checks read it even when the
    // arrays are too large to run.
    auto* corrs = static_cast<nrkCorrespondences*>(
        run.area("corrs", true, 1, sizeof(nrkCorrespondences), sizeof(nrkCorrespondences),
                 alignof(nrkCorrespondences), false));
    const Z listBytes = Z(numIndices) * 2;
    auto* indices = run.buffer<const uint16_t*>("corrs.indices", 1, listBytes, listBytes, false);
    const size_t listed = run.sizeOf(indices) / 2;
    // Mostly below numCorrespondences; one in sixteen just beyond it, one in
    // sixty-four anywhere.
    const uint32_t below = numCorrespondences ? static_cast<uint32_t>(min2(numCorrespondences, 65536)) : 1;
    Z points = firstThree ? 3 : 0;
    for (size_t k = 0; k < listed; ++k) {
        const uint16_t raw = indices[k];
        uint32_t i = raw;
        if (raw % 16 != 15) i = (raw >> 4) % below;
        else if (raw % 64 != 63) i = std::min<uint32_t>(below + (raw >> 6) % 8, 65535);
        const uint16_t v = static_cast<uint16_t>(i);
        run.store(const_cast<uint16_t*>(&indices[k]), &v, 2);
        points = max2(points, Z(v) + 1);
    }
    float* from = pointBlock(run, "corrs.from", points, fromFloats, fromStride);
    float* to = pointBlock(run, "corrs.to", points, 2, toStride);
    if (values % 2 == 0) {
        quantise(run, from, points, fromFloats, fromStride);
        quantise(run, to, points, 2, toStride);
    }
    if (corrs) {
        nrkCorrespondences c;
        std::memset(&c, 0, sizeof c);
        c.from = from;
        c.to = to;
        c.fromStride = fromStride;
        c.toStride = toStride;
        c.numCorrespondences = numCorrespondences;
        c.indices = indices;
        c.numIndices = numIndices;
        run.store(corrs, &c, sizeof c);
    }
    return {corrs, numIndices};
}

template <class T>
T* array(Run& run, const char* name, Z count)
{
    return run.buffer<T*>(name, 1, count * Z(sizeof(T)), count * Z(sizeof(T)), false);
}

// ---- Affine and homography fits and tests -------------------------------------------

template <auto Entry>
Outcome fit(Run& run)
{
    const Pairs p = correspondences(run, 2, false);
    float32_t* model = array<float32_t>(run, Entry == &nrkGeomAffineFitf32 ? "affine" : "homography", 9);
    run.work(Z(p.numIndices) * 64);
    return run.call([&] { Entry(p.corrs, model); });
}

// The affine test reads the two upper rows of its model, the homography
// tests all nine entries.
template <auto Entry, int ModelFloats, bool Errors>
Outcome test(Run& run)
{
    const Pairs p = correspondences(run, 2, false);
    float32_t* model = array<float32_t>(run, ModelFloats == 6 ? "affine" : "homography", ModelFloats);
    const float32_t maxsqerr = run.real<float32_t>("maxsqerr");
    uint16_t* inliers = array<uint16_t>(run, "inliers", p.numIndices);
    float32_t* errinliers = Errors ? array<float32_t>(run, "errinliers", p.numIndices) : nullptr;
    int32_t* numinliers = array<int32_t>(run, "numinliers", 1);
    run.work(Z(p.numIndices) * 16);
    return run.call([&] {
        if constexpr (Errors)
            return Entry(p.corrs, model, maxsqerr, inliers, errinliers, numinliers);
        else
            return Entry(p.corrs, model, maxsqerr, inliers, numinliers);
    });
}

// The robust fits run at most 2000 trials, each testing every listed pair.
template <bool Second>
Outcome robustFit(Run& run)
{
    const Pairs p = correspondences(run, 2, false);
    float32_t* homography = array<float32_t>(run, "homography", 9);
    const float32_t reprojThreshold = run.real<float32_t>("reprojThreshold");
    const uint32_t mode = Second ? run.integer<uint32_t>("mode") : 0;
    run.work(Z(p.numIndices) * 2000 * 8);
    return run.call([&] {
        return Second ? nrkGeomHomographyRobustFitf32_v2(p.corrs, homography, reprojThreshold, mode)
                      : nrkGeomHomographyRobustFitf32(p.corrs, homography, reprojThreshold);
    });
}

// ---- Poses ----------------------------------------------------------------------------

Outcome threePointPose(Run& run)
{
    const Pairs p = correspondences(run, 3, true);
    float32_t* pose = array<float32_t>(run, "pose", 48);
    int32_t* numPoses = array<int32_t>(run, "numPoses", 1);
    return run.call([&] { nrkGeom3PointPoseEstimatef32(p.corrs, pose, numPoses); });
}

// Every iteration evaluates and weighs each listed pair once.
Outcome poseRefine(Run& run)
{
    const Pairs p = correspondences(run, 3, false);
    const int16_t minIterations = run.integer<int16_t>("minIterations");
    const int16_t maxIterations = run.integer<int16_t>("maxIterations");
    const float32_t stopCriteria = run.real<float32_t>("stopCriteria");
    float32_t* initpose = array<float32_t>(run, "initpose", 12);
    float32_t* refinedpose = array<float32_t>(run, "refinedpose", 12);
    run.work((max2(maxIterations, 0) + 1) * Z(p.numIndices) * 128);
    return run.call(
        [&] { return nrkGeomPoseRefineGNf32(p.corrs, minIterations, maxIterations, stopCriteria, initpose, refinedpose); });
}

Outcome poseEvaluateError(Run& run)
{
    const Pairs p = correspondences(run, 3, false);
    const Z n = p.numIndices;
    const auto* pose = array<const float32_t>(run, "pose", 12);
    float32_t* projected = array<float32_t>(run, "projected", n * 2);
    float32_t* reprojErr = array<float32_t>(run, "reprojErr", n * 2);
    float32_t* invz = array<float32_t>(run, "invz", n);
    float32_t* reprojVariance = array<float32_t>(run, "reprojVariance", n);
    run.work(n * 32);
    return run.call(
        [&] { return nrkGeomPoseEvaluateErrorf32(p.corrs, pose, projected, reprojErr, invz, reprojVariance); });
}

Outcome poseEvaluate(Run& run)
{
    const Pairs p = correspondences(run, 3, false);
    const auto* pose = array<const float32_t>(run, "pose", 12);
    const float32_t maxSquErr = run.real<float32_t>("maxSquErr");
    uint16_t* inliers = array<uint16_t>(run, "inliers", p.numIndices);
    uint32_t* numInliers = array<uint32_t>(run, "numInliers", 1);
    run.work(Z(p.numIndices) * 32);
    return run.call([&] { return nrkGeomPoseEvaluatef32(p.corrs, pose, maxSquErr, inliers, numInliers); });
}

} // namespace

Outcome geomAffineFitf32(Run& run) { return fit<&nrkGeomAffineFitf32>(run); }
Outcome geomHomographyFitf32(Run& run) { return fit<&nrkGeomHomographyFitf32>(run); }
Outcome geomAffineEvaluatef32(Run& run) { return test<&nrkGeomAffineEvaluatef32, 6, false>(run); }
Outcome geomHomographyEvaluatef32(Run& run) { return test<&nrkGeomHomographyEvaluatef32, 9, false>(run); }
Outcome geomHomographyEvaluatef32_v2(Run& run) { return test<&nrkGeomHomographyEvaluatef32_v2, 9, true>(run); }
Outcome geomHomographyFitf32_v2(Run& run)
{
    const Pairs p = correspondences(run, 2, false);
    float32_t* homography = array<float32_t>(run, "homography", 9);
    const uint32_t mode = run.integer<uint32_t>("mode");
    run.work(Z(p.numIndices) * 64);
    return run.call([&] { return nrkGeomHomographyFitf32_v2(p.corrs, homography, mode); });
}
Outcome geomHomographyRobustFitf32(Run& run) { return robustFit<false>(run); }
Outcome geomHomographyRobustFitf32_v2(Run& run) { return robustFit<true>(run); }
Outcome geom3PointPoseEstimatef32(Run& run) { return threePointPose(run); }
Outcome geomPoseRefineGNf32(Run& run) { return poseRefine(run); }
Outcome geomPoseEvaluateErrorf32(Run& run) { return poseEvaluateError(run); }
Outcome geomPoseEvaluatef32(Run& run) { return poseEvaluate(run); }

} // namespace nrkfuzz
