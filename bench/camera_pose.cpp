// Camera model and pose refinement: projecting w*h 3-D points through a pose
// with distortion and undistorting w*h 2-D points (packed arrays), C and NEON
// kinds, against OpenCV's projectPoints and undistortPoints (two fixed
// iterations; single-threaded) and memcpy of the point bytes; one pose
// refinement on 1,000 points against OpenCV's solvePnPRefineVVS.
#include "benchCommon.h"

#include <cmath>
#include <random>

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

// Pinhole model and distortion in the order the OpenCV peers unpack it: elements 0 to 3 are the
// two focal lengths and the principal point, 4 to 7 the coefficients k1, k2, p1, p2.
const float kCal[8] = {520.0f, 480.0f, 321.5f, 239.25f, -0.21f, 0.043f, 0.0012f, -0.0007f};
// kCal with its first two elements replaced by their reciprocals and the other six repeated, so a
// change to one array has to be made in the other too.
const float kInv[8] = {1.0f / 520.0f, 1.0f / 480.0f, 321.5f, 239.25f, -0.21f, 0.043f, 0.0012f, -0.0007f};
// Row-major 3x4 [R|t]: identity rotation, translation in elements 3, 7 and 11. The 3 in z moves
// the points of randomPoints, whose z is in [-1, 1), to depths between 2 and 4, away from a
// division by zero.
const float kPose[12] = {1, 0, 0, 0.05f, 0, 1, 0, -0.1f, 0, 0, 1, 3.0f};

size_t points(const benchmark::State& s) { return static_cast<size_t>(width(s) * height(s)); }

// The fixed seed gives a library benchmark and its OpenCV peer the same points, packed dims floats
// each.
std::vector<float> randomPoints(size_t count, int dims, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> p(count * dims);
    for (float& v : p) v = d(gen);
    return p;
}

void BM_ProjectPoints(benchmark::State& s, Kind kind)
{
    select(kind);
    const size_t n = points(s);
    const std::vector<float> xyz = randomPoints(n, 3, 1);
    std::vector<float> cam(2 * n), dev(2 * n);
    std::vector<uint32_t> front(n);
    for (auto _ : s) {
        // Strides are in bytes: 12 is three packed floats, 8 is two. The output arrays are sized
        // before the loop, so their allocation is not timed.
        nrkGeomProjectPoint3xNf32(kPose, kCal, xyz.data(), 12, uint32_t(n), cam.data(), dev.data(), 8, front.data());
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 12));
}
NRK_BENCH_KINDS(BM_ProjectPoints);

void BM_ProjectPointsMemcpy(benchmark::State& s) { copyPeer(s, points(s) * 12); }
BENCHMARK(BM_ProjectPointsMemcpy)->Apply(sizes);

void BM_UndistortPoints(benchmark::State& s, Kind kind)
{
    select(kind);
    const size_t n = points(s);
    std::vector<float> uv = randomPoints(n, 2, 2);
    for (size_t k = 0; k < n; ++k) {
        // Maps [-1, 1) to x in [20, 620) and y in [20, 460), inside a 640x480 frame whatever the
        // size arguments are; those set just the number of points.
        uv[2 * k] = 320.0f + 300.0f * uv[2 * k];
        uv[2 * k + 1] = 240.0f + 220.0f * uv[2 * k + 1];
    }
    std::vector<float> xy(2 * n);
    for (auto _ : s) {
        nrkGeomUndistortPoint2xNf32(kInv, uv.data(), 8, uint32_t(n), xy.data(), 8);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 8));
}
NRK_BENCH_KINDS(BM_UndistortPoints);

void BM_UndistortPointsMemcpy(benchmark::State& s) { copyPeer(s, points(s) * 8); }
BENCHMARK(BM_UndistortPointsMemcpy)->Apply(sizes);

// Refinement: 1,000 noisy points from a perturbed start, 10 iterations at
// most. The size arguments are unused (fixed problem).
struct RefineScene {
    std::vector<float> from, to;
    std::vector<uint16_t> idx;
    // Holds raw pointers into the three vectors, so a copied scene would still point at the
    // storage of the first one.
    nrkCorrespondences corrs{};
    float start[12];
    RefineScene()
    {
        std::mt19937 gen(3);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        // A deviation of 0.002 in normalized coordinates is about one pixel at a focal length of
        // 520 (0.002 * 520 = 1.04). The name hides nrkbench::noise inside the constructor.
        std::normal_distribution<float> noise(0.0f, 0.002f);
        for (uint16_t k = 0; k < 1000; ++k) {
            const float P[3] = {d(gen), d(gen), 2.0f + d(gen)};
            from.insert(from.end(), P, P + 3);
            // P[2] is in [1, 3), so z is about 4 to 6. Adding the translation is the whole
            // transform because kPose has no rotation; a rotated kPose would need its matrix
            // applied here. P = (0.4, 0.5, 2) gives z = 5 and the target (0.09, 0.08) before
            // noise.
            const float z = P[2] + kPose[11];
            to.push_back((P[0] + kPose[3]) / z + noise(gen));
            to.push_back((P[1] + kPose[7]) / z + noise(gen));
            idx.push_back(k);
        }
        // Filled after the loop, since a vector that grows moves its storage and would leave
        // earlier pointers dangling.
        corrs = {from.data(), to.data(), 3, 2, 1000, idx.data(), 1000};
        const float c = std::cos(0.05f), sn = std::sin(0.05f);
        // The start is turned 0.05 rad about z and shifted by (0.05, 0.05, 0.1) from kPose.
        const float p[12] = {c, -sn, 0, 0.1f, sn, c, 0, -0.05f, 0, 0, 1, 3.1f};
        std::copy(p, p + 12, start);
    }
};

void BM_PoseRefine(benchmark::State& s, Kind kind)
{
    select(kind);
    RefineScene scene;
    float out[12];
    for (auto _ : s) {
        // The result goes to out and not back into scene.start, so an iteration does not continue
        // from the previous one's answer.
        benchmark::DoNotOptimize(nrkGeomPoseRefineGNf32(&scene.corrs, 0, 10, 0.0f, scene.start, out));
        benchmark::ClobberMemory();
    }
    finish(s, 1000 * 20);
}
// The argument labels the run and is not read by the body: the problem size is the 1000 written
// into RefineScene and the byte counts, to be changed together.
BENCHMARK_CAPTURE(BM_PoseRefine, C, kC)->Arg(1000)->ArgName("points")->Apply(fixedSize);
BENCHMARK_CAPTURE(BM_PoseRefine, NEON, kNeon)->Arg(1000)->ArgName("points")->Apply(fixedSize);

void BM_PoseRefineMemcpy(benchmark::State& s) { copyPeer(s, 1000 * 20); }
BENCHMARK(BM_PoseRefineMemcpy)->Arg(1000)->ArgName("points")->Apply(fixedSize);

#if NORLAK_HAVE_OPENCV
void BM_ProjectPointsOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = points(s);
    const std::vector<float> xyz = randomPoints(n, 3, 1);
    // The Mat wraps xyz without copying; its constructor takes a non-const pointer, hence the
    // cast.
    const cv::Mat obj(int(n), 1, CV_32FC3, const_cast<float*>(xyz.data()));
    const cv::Matx33d K(kCal[0], 0, kCal[2], 0, kCal[1], kCal[3], 0, 0, 1);
    const cv::Vec4d dist(kCal[4], kCal[5], kCal[6], kCal[7]);
    cv::Mat out;
    for (auto _ : s) {
        // A zero rotation vector is the identity rotation of kPose, so both peers apply the same
        // pose.
        cv::projectPoints(obj, cv::Vec3d(0, 0, 0), cv::Vec3d(kPose[3], kPose[7], kPose[11]), K, dist, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 12));
}
BENCHMARK(BM_ProjectPointsOpenCV)->Apply(sizes);

void BM_UndistortPointsOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = points(s);
    std::vector<float> uv = randomPoints(n, 2, 2);
    for (size_t k = 0; k < n; ++k) {
        uv[2 * k] = 320.0f + 300.0f * uv[2 * k];
        uv[2 * k + 1] = 240.0f + 220.0f * uv[2 * k + 1];
    }
    const cv::Mat src(int(n), 1, CV_32FC2, uv.data());
    const cv::Matx33d K(kCal[0], 0, kCal[2], 0, kCal[1], kCal[3], 0, 0, 1);
    const cv::Vec4d dist(kCal[4], kCal[5], kCal[6], kCal[7]);
    cv::Mat out;
    for (auto _ : s) {
        cv::undistortPoints(src, out, K, dist, cv::noArray(), cv::noArray(),
                            cv::TermCriteria(cv::TermCriteria::COUNT, 2, 0));
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 8));
}
BENCHMARK(BM_UndistortPointsOpenCV)->Apply(sizes);

void BM_PoseRefineOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    RefineScene scene;
    std::vector<cv::Point3f> obj;
    std::vector<cv::Point2f> img;
    for (int k = 0; k < 1000; ++k) {
        obj.emplace_back(scene.from[3 * k], scene.from[3 * k + 1], scene.from[3 * k + 2]);
        img.emplace_back(scene.to[2 * k], scene.to[2 * k + 1]);
    }
    for (auto _ : s) {
        // The same start as RefineScene::start, as a rotation vector. It is rebuilt in each
        // iteration because the solver refines rvec and tvec in place; otherwise later iterations
        // would start from the solution.
        cv::Mat rvec = (cv::Mat_<double>(3, 1) << 0, 0, 0.05), tvec = (cv::Mat_<double>(3, 1) << 0.1, -0.05, 3.1);
        // The targets are already normalized, so the camera matrix is the identity and there is no
        // distortion.
        cv::solvePnPRefineVVS(obj, img, cv::Mat::eye(3, 3, CV_64F), cv::noArray(), rvec, tvec,
                              cv::TermCriteria(cv::TermCriteria::COUNT, 10, 0));
        benchmark::ClobberMemory();
    }
    finish(s, 1000 * 20);
}
BENCHMARK(BM_PoseRefineOpenCV)->Arg(1000)->ArgName("points")->Apply(fixedSize);
#endif

} // namespace
