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
// pose's with its third pair: it reads the first three pairs whatever the
// list holds). The blocks go by the entry's parameter name (corrs or corr).
// The indices are drawn mostly below numCorrespondences and now and then
// anywhere in 16 bits, so numCorrespondences is sometimes smaller than the
// arrays the list needs: an implementation that took it as the arrays'
// length would be caught here.
//
// The engine's random floats are mostly huge, tiny or NaN, which keeps the
// fits on their failure paths; an input may instead ask for small quantised
// coordinates, or for targets that follow the sources through a model with
// some outliers (and poses near the model's), so that solves, consensus sets
// and refinement steps succeed.
#include "fuzzEngine.h"

#include "cpu/norlakAffine.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace nrkfuzz {
namespace {

// One side of the pairs as laid out: count points of floats values, stride
// floats apart.
struct Side {
    float* p;
    Z count;
    uint32_t floats, stride;

    // Whether the block holds every point (it is absent or too large to run
    // otherwise).
    bool whole(const Run& run) const
    {
        return p && count > 0 && Z(run.sizeOf(p)) >= (count - 1) * Z(stride) * 4 + Z(floats) * 4;
    }
    float* at(Z k, uint32_t j) const { return p + static_cast<size_t>(k * stride + j); }
};

Side side(Run& run, const char* name, Z count, uint32_t floats, uint32_t stride)
{
    return {static_cast<float*>(run.area(name, true, count, Z(floats) * 4, Z(stride) * 4, 4, true)), count, floats,
            stride};
}

uint32_t bitsAt(const float* at)
{
    uint32_t bits;
    std::memcpy(&bits, at, 4);
    return bits;
}

// A multiple of 1/8 in [-16, 16) from the bits of a drawn value.
float small(uint32_t bits) { return static_cast<float>(static_cast<int8_t>(bits ^ bits >> 8 ^ bits >> 16)) / 8.0f; }

// Rewrites every coordinate as a small value (the rewrite is part of the
// block's initial contents).
void quantise(Run& run, const Side& s)
{
    if (!s.whole(run)) return;
    for (Z k = 0; k < s.count; ++k)
        for (uint32_t j = 0; j < s.floats; ++j) {
            const float v = small(bitsAt(s.at(k, j)));
            run.store(s.at(k, j), &v, 4);
        }
}

// A model coefficient from three bits of v: a multiple of 1/8 in [-1/2, 1/2).
float coefficient(uint32_t v, int shift) { return static_cast<float>(static_cast<int>((v >> shift) % 8) - 4) / 8.0f; }

// Targets that follow the sources through a model, every seventh point
// keeping its drawn target (an outlier). Image points go through the affine
// map [1 + a, b, c; d, 1 + e, f], now and then over the perspective divisor
// 1 + (g x + h y) / 64; world points through the pose [I | t] with
// t = (tx, ty, 24), so every point (z in [-16, 16)) lies in front of the
// camera; that pose is written to truth.
void follow(Run& run, const Side& from, const Side& to, uint32_t v, float* truth)
{
    if (!from.whole(run) || !to.whole(run)) return;
    const float a = coefficient(v, 4), b = coefficient(v, 7), c = coefficient(v, 10) * 16.0f;
    const float d = coefficient(v, 13), e = coefficient(v, 16), f = coefficient(v, 19) * 16.0f;
    const float g = (v >> 22) % 2 ? coefficient(v, 23) : 0.0f, h = (v >> 22) % 2 ? coefficient(v, 26) : 0.0f;
    const float pose[12] = {1, 0, 0, c, 0, 1, 0, f, 0, 0, 1, 24};
    std::memcpy(truth, pose, sizeof pose);
    for (Z k = 0; k < to.count; ++k) {
        if (k % 7 == 3) continue;
        const float x = *from.at(k, 0), y = *from.at(k, 1);
        float uv[2];
        if (from.floats == 3) {
            const float z = *from.at(k, 2) + 24.0f;
            uv[0] = (x + c) / z;
            uv[1] = (y + f) / z;
        } else {
            const float w = 1.0f + (g * x + h * y) / 64.0f;
            uv[0] = ((x + a * x) + b * y + c) / w;
            uv[1] = (d * x + (y + e * y) + f) / w;
        }
        run.store(to.at(k, 0), uv, sizeof uv);
    }
}

// A pose near the truth: each entry moved by a drawn multiple of 1/256
// below 1/16.
void nearPose(Run& run, float* pose, const float* truth)
{
    if (!pose || run.sizeOf(pose) < 12 * sizeof(float)) return;  // null, or too large to lay out
    for (int i = 0; i < 12; ++i) {
        const float v = truth[i] + small(bitsAt(pose + i)) / 32.0f;
        run.store(pose + i, &v, 4);
    }
}

struct Pairs {
    const nrkCorrespondences* corrs;
    uint32_t numIndices;
    bool modelled;     // the targets follow the sources through a model
    float truth[12];   // its pose (world points)
};

// An nrkCorrespondences under the entry's parameter name, with fromFloats
// values per source point (2: image points, 3: world points) and two per
// target point; firstThree: the entry reads the first three pairs (and not
// the list).
Pairs correspondences(Run& run, const char* name, uint32_t fromFloats, bool firstThree)
{
    const uint32_t numCorrespondences = run.dim<uint32_t>("numCorrespondences");
    // Drawn under the member's name: the table's rows are written over it.
    const uint32_t numIndices = run.dim<uint32_t>((std::string(name) + "->numIndices").c_str());
    const uint32_t fromStride = run.stride<uint32_t>("fromStride", fromFloats, 1);
    const uint32_t toStride = run.stride<uint32_t>("toStride", 2, 1);
    const uint32_t values = run.integer<uint32_t>("pointValues");
    // The structure comes first: the entries' checks read it even when the
    // arrays are too large to run.
    auto* corrs = static_cast<nrkCorrespondences*>(
        run.area(name, true, 1, sizeof(nrkCorrespondences), sizeof(nrkCorrespondences),
                 alignof(nrkCorrespondences), false));
    const std::string member = std::string(name) + ".";
    const Z listBytes = Z(numIndices) * 2;
    auto* indices = run.buffer<const uint16_t*>((member + "indices").c_str(), 1, listBytes, listBytes, false);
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
        if (!firstThree) points = max2(points, Z(v) + 1);
    }
    const Side from = side(run, (member + "from").c_str(), points, fromFloats, fromStride);
    const Side to = side(run, (member + "to").c_str(), points, 2, toStride);
    // The drawn bits, small values, or targets that follow a model.
    Pairs pairs{corrs, numIndices, values % 4 >= 2, {}};
    if (values % 4 != 0) {
        quantise(run, from);
        quantise(run, to);
    }
    if (pairs.modelled) follow(run, from, to, values, pairs.truth);
    if (corrs) {
        nrkCorrespondences c;
        std::memset(&c, 0, sizeof c);
        c.from = from.p;
        c.to = to.p;
        c.fromStride = fromStride;
        c.toStride = toStride;
        c.numCorrespondences = numCorrespondences;
        c.indices = indices;
        c.numIndices = numIndices;
        run.store(corrs, &c, sizeof c);
    }
    return pairs;
}

// The fit's mode: a small draw picks one of the two fits, others pass as
// they are (refused).
uint32_t fitMode(Run& run)
{
    const uint32_t drawn = run.integer<uint32_t>("mode");
    return drawn < 16 ? drawn % 2 : drawn;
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
    const Pairs p = correspondences(run, "corrs", 2, false);
    float32_t* model = array<float32_t>(run, Entry == &nrkGeomAffineFitf32 ? "affine" : "homography", 9);
    run.work(Z(p.numIndices) * 64);
    return run.call([&] { Entry(p.corrs, model); });
}

// The affine test reads the two upper rows of its model, the homography
// tests all nine entries.
template <auto Entry, int ModelFloats, bool Errors>
Outcome test(Run& run)
{
    const Pairs p = correspondences(run, "corrs", 2, false);
    float32_t* model = array<float32_t>(run, ModelFloats == 6 ? "affine" : "homography", ModelFloats);
    const float32_t maxsqerr = run.real<float32_t>("maxsqerr");
    uint16_t* inliers = array<uint16_t>(run, "inliers", p.numIndices);
    float32_t* errinliers = Errors ? array<float32_t>(run, "errinliers", p.numIndices) : nullptr;
    int32_t* numinliers = array<int32_t>(run, "numinliers", 1);
    run.work(Z(p.numIndices) * 16);
    // The NEON affine test adds c first in its groups of four: the stated
    // difference holds only for a call with a pair that the two orders judge
    // apart (its error within rounding of maxsqerr).
    if constexpr (ModelFloats == 6)
        run.differsWhen(p.corrs && model && run.sizeOf(p.corrs->indices) >= size_t{p.numIndices} * 2 &&
                        [&] {
                            const nrkCorrespondences& c = *p.corrs;
                            const size_t fromBytes = run.sizeOf(c.from), toBytes = run.sizeOf(c.to);
                            for (uint32_t k = 0; k < p.numIndices; ++k) {
                                const size_t i = c.indices[k];
                                if ((i * c.fromStride + 2) * 4 > fromBytes || (i * c.toStride + 2) * 4 > toBytes)
                                    continue;  // not run: no block holds the pair
                                const nrk::fit::Pair q = nrk::fit::pairAt(p.corrs, k);
                                if (nrk::fit::affineInlier(model, q, maxsqerr) !=
                                    nrk::fit::affineGroupInlier(model, q, maxsqerr))
                                    return true;
                            }
                            return false;
                        }());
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
    const Pairs p = correspondences(run, "corr", 2, false);
    float32_t* homography = array<float32_t>(run, "homography", 9);
    const float32_t reprojThreshold = run.real<float32_t>("reprojThreshold");
    const uint32_t mode = Second ? fitMode(run) : 0;
    run.work(Z(p.numIndices) * 2000 * 8);
    return run.call([&] {
        return Second ? nrkGeomHomographyRobustFitf32_v2(p.corrs, homography, reprojThreshold, mode)
                      : nrkGeomHomographyRobustFitf32(p.corrs, homography, reprojThreshold);
    });
}

// ---- Poses ----------------------------------------------------------------------------

Outcome threePointPose(Run& run)
{
    const Pairs p = correspondences(run, "corrs", 3, true);
    float32_t* pose = array<float32_t>(run, "pose", 48);
    int32_t* numPoses = array<int32_t>(run, "numPoses", 1);
    return run.call([&] { nrkGeom3PointPoseEstimatef32(p.corrs, pose, numPoses); });
}

// Every iteration evaluates and weighs each listed pair once.
Outcome poseRefine(Run& run)
{
    const Pairs p = correspondences(run, "corrs", 3, false);
    const int16_t minIterations = run.integer<int16_t>("minIterations");
    const int16_t maxIterations = run.integer<int16_t>("maxIterations");
    const float32_t stopCriteria = run.real<float32_t>("stopCriteria");
    float32_t* initpose = array<float32_t>(run, "initpose", 12);
    float32_t* refinedpose = array<float32_t>(run, "refinedpose", 12);
    if (p.modelled) nearPose(run, initpose, p.truth);
    run.work((max2(maxIterations, 0) + 1) * Z(p.numIndices) * 128);
    return run.call(
        [&] { return nrkGeomPoseRefineGNf32(p.corrs, minIterations, maxIterations, stopCriteria, initpose, refinedpose); });
}

Outcome poseEvaluateError(Run& run)
{
    const Pairs p = correspondences(run, "corrs", 3, false);
    const Z n = p.numIndices;
    const auto* pose = array<const float32_t>(run, "pose", 12);
    if (p.modelled) nearPose(run, const_cast<float32_t*>(pose), p.truth);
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
    const Pairs p = correspondences(run, "corrs", 3, false);
    const auto* pose = array<const float32_t>(run, "pose", 12);
    if (p.modelled) nearPose(run, const_cast<float32_t*>(pose), p.truth);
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
    const Pairs p = correspondences(run, "corr", 2, false);
    float32_t* homography = array<float32_t>(run, "homography", 9);
    const uint32_t mode = fitMode(run);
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
