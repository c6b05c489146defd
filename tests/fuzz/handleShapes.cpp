// Hand-written shapes of the entries that work on handles: the MSER
// detectors, the KD-tree of 36-element descriptors and the background code
// book.
//
// A handle is library memory that one entry makes and others use. Every
// invocation of the call (the engine's probe, then C, then NEON) makes its
// own handle inside the call, runs the entry under test on it and releases
// it, so no handle outlives a run, both kinds start from equal handles and
// LeakSanitizer sees whatever a member forgets to free. What the caller owns
// (images, arrays, the variable a create writes the handle into) is a
// guarded block exactly as large as the entry's contract asks; a handle
// that a create wrote into such a block is released and replaced there by
// a stand-in value, so that C and NEON compare equal and the block still
// shows that the call wrote it.
//
// The probe runs the call with recording fakes in the members of the entry
// under test. Calls of that same entry made before the one under test (the
// updates that give a code book its history, a detection that warms a
// handle) are then fakes too: the probe's record is cleared right before
// the call under test. A release under test is a fake in the probe, so the
// handle is then freed through the member saved before the fakes went in.
//
// Handles too large to make cheaply are not made and the call is not run;
// the call then gets a stand-in handle that only the probe's fakes or the
// entry's own null test see.
#include "fuzzEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace nrkfuzz {
namespace {

// ---- Shared helpers ----------------------------------------------------------------------------

// Pixels of an image or a handle beyond which nothing is made.
constexpr Z kMaxPixels = Z(1) << 16;

// An image side: mostly one of the sizes around the vector widths (two of
// them make an image within kMaxPixels, so that most calls are run), now
// and then any dimension.
uint32_t imageSide(Run& run, const char* name)
{
    return run.likely<uint32_t>(name,
                                {1, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 51, 64, 65, 100, 127, 128, 129, 255});
}

// True while the probe's fakes sit in the slots.
template <class F>
bool faked(F (&slots)[NRK_IMPL_MAX])
{
    return slots[0] == &Fake<F, 0>::fn;
}

// The first implementation of a member as it was before the probe: the
// shape saves it before the call.
template <class F>
F realMember(F (&slots)[NRK_IMPL_MAX])
{
    for (F f : slots)
        if (f) return f;
    return nullptr;
}

// The call under test follows: what the probe recorded of earlier calls of
// the same entry is forgotten.
void underTest() { g_fakeSlot = -1; }

// An array of count elements (one row), null now and then.
template <class P>
P array(Run& run, const char* name, Z count)
{
    using T = std::remove_cv_t<std::remove_pointer_t<P>>;
    const Z bytes = count * Z(sizeof(T));
    return run.buffer<P>(name, 1, bytes, bytes, false);
}

// A u8 plane of rows x rowBytes at a stride (0: packed).
const uint8_t* plane(Run& run, const char* name, uint32_t rows, Z rowBytes, uint32_t stride, bool checked)
{
    return run.buffer<const uint8_t*>(name, rows, rowBytes, stride ? Z(stride) : rowBytes, checked);
}

// The block the call writes a handle into, as it was before the call.
template <class T>
struct Slot {
    T* at;
    T was{};
    explicit Slot(T* p) : at(p)
    {
        if (at) std::memcpy(&was, at, sizeof was);
    }
    T now() const
    {
        T v{};
        if (at) std::memcpy(&v, at, sizeof v);
        return v;
    }
    // After the handle written here was released: the same bytes under C
    // and NEON, none of them the handle's.
    void standIn() const
    {
        if (!at) return;
        T v;
        std::memset(&v, 0x5A, sizeof v);
        std::memcpy(at, &v, sizeof v);
    }
};

// ---- MSER ----------------------------------------------------------------------------------------
//
// A handle is made for an image size; a detection takes images up to it
// (4 x 4 at least) with the same connectivity. Handle widths and heights
// are drawn around the fitted size (the image's, raised to the smallest the
// init takes, 51 x 6) as strides are around a row; 0 means fitted. maxArea
// is drawn above minArea ("maxArea-minArea"; 0: the whole image) and a
// maxVariation that is not positive becomes 0.25, so that most handles are
// made; the init shapes draw every parameter as it comes.

struct MserSpec {
    uint32_t width = 0, height = 0, delta = 0, minArea = 0, maxArea = 0;
    float maxVariation = 0, minDiversity = 0;
    bool nn8 = false;
    bool none = false;  // no handle: the entry's null test
    bool warm = false;  // a detection runs on the handle first
    uint32_t warmContours = 0;
};

MserSpec drawMserSpec(Run& run, uint32_t imageWidth, uint32_t imageHeight, bool nn8)
{
    MserSpec s;
    // handle: 0 modulo 8 none, 1 the other connectivity; bit 3 warms the
    // handle with a detection that keeps (handle >> 4) % 512 regions.
    const uint32_t kind = run.integer<uint32_t>("handle");
    const uint32_t fittedWidth = std::max<uint32_t>(imageWidth, 51), fittedHeight = std::max<uint32_t>(imageHeight, 6);
    const uint32_t w = run.stride<uint32_t>("handleWidth", fittedWidth, 1);
    const uint32_t h = run.stride<uint32_t>("handleHeight", fittedHeight, 1);
    s.width = w ? w : fittedWidth;
    s.height = h ? h : fittedHeight;
    s.delta = run.dim<uint8_t>("delta");
    s.minArea = run.integer<uint8_t>("minArea");
    const uint32_t above = run.dim<uint32_t>("maxArea-minArea");
    const Z pixels = Z(s.width) * Z(s.height);
    s.maxArea = above ? static_cast<uint32_t>(u32(Z(s.minArea) + above)) : static_cast<uint32_t>(u32(pixels));
    const float v = run.real<float>("maxVariation");
    s.maxVariation = v > 0 ? v : 0.25f;
    s.minDiversity = run.real<float>("minDiversity");
    s.nn8 = nn8 != (kind % 8 == 1);
    s.none = kind % 8 == 0;
    s.warm = (kind >> 3) & 1;
    s.warmContours = (kind >> 4) % 512;
    return s;
}

// Releases a handle made in the call once the call under test returned.
struct ReleaseOnExit {
    void* handle;
    ~ReleaseOnExit()
    {
        if (handle) nrkMserRelease(handle);
    }
};

bool mserSizeValid(uint32_t w, uint32_t h) { return w > 50 && w < 65536 && h > 5 && h < 65536; }

void* makeMser(const MserSpec& s)
{
    void* h = nullptr;
    const auto init = s.nn8 ? nrkMserNN8Init : nrkMserInit;
    if (!init(s.width, s.height, s.delta, s.minArea, s.maxArea, s.maxVariation, s.minDiversity, &h)) return nullptr;
    return h;
}

// A detection of every extended output (the handle's kept buffers, its
// scratch buffers and, for a source it cannot use in place, its image copy)
// into arrays of the exact sizes.
void warmMser(void* handle, bool nn8, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, uint32_t maxContours)
{
    if (Z(w) * Z(h) > kMaxPixels) return;
    const size_t m = std::max<uint32_t>(maxContours, 1);
    const uint32_t points = w * h * 2;
    std::vector<uint32_t> numPoints(m), variation(m), nodeId(m), nodeCounter(m);
    std::vector<uint16_t> rec(4 * m), xy(2 * size_t{points} + 1);
    std::vector<int8_t> polarity(m);
    uint32_t count = 0;
    const auto detect = nn8 ? nrkMserExtNN8u8 : nrkMserExtu8_v2;
    detect(handle, src, w, h, stride, maxContours, &count, rec.data(), numPoints.data(), points, xy.data(),
           variation.data(), polarity.data(), nodeId.data(), nodeCounter.data());
}

// Random bytes rarely hold a stable region: unless `scene` is 0 modulo 4,
// the image is a background with 1 to 8 rectangles of darker and brighter
// levels (nested now and then), which give regions of both polarities.
void drawScene(Run& run, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride, uint32_t scene)
{
    if (!src || scene % 4 == 0 || w == 0 || h == 0 || Z(w) * Z(h) > kMaxPixels ||
        Z(run.sizeOf(src)) < Z(h - 1) * stride + w)
        return;
    std::vector<uint8_t> image(size_t{w} * h, 120);
    uint64_t state = scene * 0x9E3779B97F4A7C15ULL + 7;
    auto next = [&](uint32_t n) {
        state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
        return static_cast<uint32_t>((state * 0x2545F4914F6CDD1DULL) >> 33) % n;
    };
    const uint32_t count = 1 + (scene >> 2) % 8;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t x0 = next(w), y0 = next(h), x1 = x0 + 1 + next(w - x0), y1 = y0 + 1 + next(h - y0);
        const uint8_t level = static_cast<uint8_t>(k % 2 ? 160 + 12 * k : 80 - 9 * k);
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) image[size_t{y} * w + x] = level;
    }
    for (uint32_t y = 0; y < h; ++y) run.store(const_cast<uint8_t*>(src) + size_t{y} * stride, &image[size_t{y} * w], w);
}

// Points as the first and extended detectors give them (x, y in 32 bits),
// or as the second generation does (16 bits, with boxes); the shared path.
enum class MserOut { Points32, Ext32, Points16, Ext16, Path };

template <MserOut O, bool NN8, auto Entry>
Outcome mserDetect(Run& run)
{
    constexpr bool ext = O == MserOut::Ext32 || O == MserOut::Ext16 || O == MserOut::Path;
    const uint32_t srcWidth = imageSide(run, "srcWidth");
    const uint32_t srcHeight = imageSide(run, "srcHeight");
    // Mostly a count the per-region arrays can hold cheaply, now and then any.
    const uint32_t maxContours = run.likely<uint32_t>("maxContours", {1, 4, 16, 64, 512});
    // Capacities drawn around what the image needs: a point per pixel for
    // the point lists, the required w x h x 4 values for the shared path.
    const Z pixels = Z(srcWidth) * Z(srcHeight);
    const uint32_t pointsArraySize =
        run.stride<uint32_t>(O == MserOut::Path ? "pathArraySize" : "pointsArraySize",
                             O == MserOut::Path ? pixels * 4 : pixels, 1);
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", srcWidth, 1);
    const MserSpec spec = drawMserSpec(run, srcWidth, srcHeight, NN8);
    if (pixels > kMaxPixels) run.notRun("image too large");
    const bool make = !spec.none && mserSizeValid(spec.width, spec.height);
    const bool tooLarge = make && Z(spec.width) * Z(spec.height) > kMaxPixels;
    if (tooLarge) run.notRun("handle too large");

    const uint32_t stride = srcStride ? srcStride : srcWidth;
    const uint32_t scene = run.integer<uint32_t>("scene");
    const uint8_t* src = plane(run, "srcPtr", srcHeight, srcWidth, stride, false);
    drawScene(run, src, srcWidth, srcHeight, stride, scene);
    // The warming detection reads the image only where the block holds it.
    const bool srcHeld = src && srcWidth && srcHeight && Z(run.sizeOf(src)) >= Z(srcHeight - 1) * stride + srcWidth;
    auto* numContours = array<uint32_t*>(run, "numContours", 1);
    uint16_t* recArray = nullptr;
    if constexpr (O != MserOut::Points32 && O != MserOut::Ext32)
        recArray = array<uint16_t*>(run, "recArray", Z(maxContours) * 4);
    uint32_t* staPointsInPath = nullptr;
    if constexpr (O == MserOut::Path) staPointsInPath = array<uint32_t*>(run, "staPointsInPath", maxContours);
    auto* numPointsInContour = array<uint32_t*>(run, "numPointsInContour", maxContours);
    using Point = std::conditional_t<O == MserOut::Points32 || O == MserOut::Ext32, uint32_t, uint16_t>;
    auto* points = array<Point*>(run, O == MserOut::Path ? "pathArray" : "pointsArray",
                                 Z(pointsArraySize) * (O == MserOut::Path ? 1 : 2));
    uint32_t *variation = nullptr, *nodeId = nullptr, *nodeCounter = nullptr;
    using Polarity = std::conditional_t<O == MserOut::Ext32, int32_t, int8_t>;
    Polarity* polarity = nullptr;
    if constexpr (ext) {
        variation = array<uint32_t*>(run, "contourVariation", maxContours);
        polarity = array<Polarity*>(run, "contourPolarity", maxContours);
        nodeId = array<uint32_t*>(run, "contourNodeId", maxContours);
        nodeCounter = array<uint32_t*>(run, "contourNodeCounter", maxContours);
    }
    static uint8_t standIn;
    return run.call([&] {
        void* handle = tooLarge ? &standIn : make ? makeMser(spec) : nullptr;
        if (handle && !tooLarge && spec.warm && srcHeld)
            warmMser(handle, spec.nn8, src, srcWidth, srcHeight, srcStride, spec.warmContours);
        const ReleaseOnExit release{tooLarge ? nullptr : handle};
        underTest();
        if constexpr (O == MserOut::Points32)
            return Entry(handle, src, srcWidth, srcHeight, srcStride, maxContours, numContours,
                         numPointsInContour, pointsArraySize, points);
        else if constexpr (O == MserOut::Ext32)
            return Entry(handle, src, srcWidth, srcHeight, srcStride, maxContours, numContours,
                         numPointsInContour, points, pointsArraySize, variation, polarity, nodeId, nodeCounter);
        else if constexpr (O == MserOut::Points16)
            return Entry(handle, src, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
                         numPointsInContour, pointsArraySize, points);
        else if constexpr (O == MserOut::Ext16)
            return Entry(handle, src, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
                         numPointsInContour, pointsArraySize, points, variation, polarity, nodeId, nodeCounter);
        else
            return Entry(handle, src, srcWidth, srcHeight, srcStride, maxContours, numContours, recArray,
                         staPointsInPath, numPointsInContour, pointsArraySize, points, variation, polarity,
                         nodeId, nodeCounter);
    });
}

// The init under test: the sizes and areas mostly among values it takes
// (so that handles are made and written), now and then anything; a handle
// made is released and the caller's variable takes a stand-in.
template <bool NN8>
Outcome mserInitShape(Run& run)
{
    const uint32_t width = run.likely<uint32_t>("width", {50, 51, 64, 100, 255, 8160, 8161});
    const uint32_t height = run.likely<uint32_t>("height", {5, 6, 8, 64, 255});
    const uint32_t delta = run.likely<uint32_t>("delta", {0, 1, 2, 5, 255, 256});
    const uint32_t minArea = run.likely<uint32_t>("minArea", {0, 1, 10, 60});
    const uint32_t maxArea = run.likely<uint32_t>("maxArea", {2, 12, 100, 1000, 65535});
    const float maxVariation = run.real<float>("maxVariation");
    const float minDiversity = run.real<float>("minDiversity");
    if (mserSizeValid(width, height) && Z(width) * Z(height) > kMaxPixels) run.notRun("handle too large");
    auto* mserHandle = array<void**>(run, "mserHandle", 1);
    return run.call([&] {
        const Slot<void*> slot(mserHandle);
        const int32_t r = (NN8 ? nrkMserNN8Init : nrkMserInit)(width, height, delta, minArea, maxArea, maxVariation,
                                                               minDiversity, mserHandle);
        if (r && slot.now() != slot.was) {
            nrkMserRelease(slot.now());
            slot.standIn();
        }
        return r;
    });
}

// The release under test, of a handle made (and, now and then, warmed by a
// detection on an image of its size) in the call.
Outcome mserReleaseShape(Run& run)
{
    const uint32_t width = run.dim<uint32_t>("width");
    const uint32_t height = run.dim<uint32_t>("height");
    const uint32_t w = std::max<uint32_t>(width, 4), h = std::max<uint32_t>(height, 4);
    const MserSpec spec = drawMserSpec(run, w, h, run.integer<uint8_t>("nn8") & 1);
    const bool make = !spec.none && mserSizeValid(spec.width, spec.height);
    if (make && Z(spec.width) * Z(spec.height) > kMaxPixels) run.notRun("handle too large");
    const bool small = !make || Z(spec.width) * Z(spec.height) <= kMaxPixels;
    const uint32_t scene = run.integer<uint32_t>("scene");
    const uint8_t* image = spec.warm && small && Z(w) * Z(h) <= kMaxPixels ? plane(run, "image", h, w, 0, false) : nullptr;
    drawScene(run, image, w, h, w, scene);
    const auto release = realMember(nrkFuncTable.nrkMserRelease_);
    static uint8_t standIn;
    return run.call([&] {
        void* handle = !small ? &standIn : make ? makeMser(spec) : nullptr;
        if (handle && small && image) warmMser(handle, spec.nn8, image, w, h, w, spec.warmContours);
        underTest();
        nrkMserRelease(handle);
        // The probe's fake freed nothing.
        if (handle && small && faked(nrkFuncTable.nrkMserRelease_)) release(handle);
    });
}

// ---- KD-tree ---------------------------------------------------------------------------------------
//
// The tree keeps pointers to the caller's vectors and inverse lengths,
// which outlive it here (blocks live as long as the run). Building costs
// about 2 x 101 x 36 x 2 operations a vector (every node samples up to 101
// vectors twice); a query, up to a heap push and a distance per vector.

constexpr Z kTreeWork = 2 * 101 * 36 * 2;

struct TreeInput {
    int32_t numVectors;
    bool tooLarge;  // not built: a stand-in handle, the call not run
    const int8_t* vectors;
    const float32_t* invLengths;
};

TreeInput drawTree(Run& run)
{
    TreeInput t;
    t.numVectors = run.dim<int32_t>("numVectors");
    t.tooLarge = Z(t.numVectors) * kTreeWork > (Z(1) << 25);
    if (t.tooLarge) run.notRun("tree too large");
    t.vectors = array<const int8_t*>(run, "vectors", Z(t.numVectors) * 36);
    t.invLengths = array<const float32_t*>(run, "invLengths", t.numVectors);
    return t;
}

// A handle whose nodes are not null, for the entry's checks alone.
nrkKDTreeDatas8f32* standInTree()
{
    static nrkKDTreeDatas8f32 tree{};
    tree.nodes = reinterpret_cast<nrkKDTreeNodef32*>(&tree);
    return &tree;
}

nrkKDTreeDatas8f32* makeTree(const TreeInput& t)
{
    if (t.tooLarge) return standInTree();
    nrkKDTreeDatas8f32* tree = nullptr;
    if (nrkKDTreeCreate36s8f32(t.vectors, t.invLengths, t.numVectors, &tree) != 0) return nullptr;
    return tree;
}

void destroyTree(const TreeInput& t, nrkKDTreeDatas8f32* tree)
{
    if (tree && !t.tooLarge) nrkKDTreeDestroy36s8f32(tree);
}

Outcome kdTreeCreate(Run& run)
{
    const TreeInput t = drawTree(run);
    auto* kdtrees = array<nrkKDTreeDatas8f32**>(run, "kdtrees", 1);
    return run.call([&] {
        const Slot<nrkKDTreeDatas8f32*> slot(kdtrees);
        const int32_t r = nrkKDTreeCreate36s8f32(t.vectors, t.invLengths, t.numVectors, kdtrees);
        if (r == 0 && slot.now() != slot.was) {
            nrkKDTreeDestroy36s8f32(slot.now());
            slot.standIn();
        }
        return r;
    });
}

// The handle: 0 modulo 8 none, 1 one that was never built (its nodes
// null), else made from the vectors.
Outcome kdTreeQuery(Run& run)
{
    const TreeInput t = drawTree(run);
    const uint32_t kind = run.integer<uint32_t>("handle");
    const float32_t queryInvLen = run.real<float32_t>("queryInvLen");
    const int32_t maxNNs = run.dim<int32_t>("maxNNs");
    const float32_t maxDist = run.real<float32_t>("maxDist");
    const int32_t maxChecks = run.dim<int32_t>("maxChecks");
    const nrkKDTreeDatas8f32* unbuilt = nullptr;
    if (kind % 8 == 1) {
        unbuilt = array<const nrkKDTreeDatas8f32*>(run, "kdtrees", 1);
        const nrkKDTreeDatas8f32 zero{};
        if (unbuilt) run.store(const_cast<nrkKDTreeDatas8f32*>(unbuilt), &zero, sizeof zero);
    }
    auto* query = array<const int8_t*>(run, "query", 36);
    // The query does not read its mask: an empty block catches a read.
    auto* mask = array<const uint8_t*>(run, "mask", 0);
    auto* numNNsFound = array<int32_t*>(run, "numNNsFound", 1);
    auto* NNInds = array<int32_t*>(run, "NNInds", maxNNs);
    auto* NNDists = array<float32_t*>(run, "NNDists", maxNNs);
    return run.call([&] {
        nrkKDTreeDatas8f32* tree = kind % 8 > 1 ? makeTree(t) : nullptr;
        nrkKDTreeDatas8f32* handle = kind % 8 == 1 ? const_cast<nrkKDTreeDatas8f32*>(unbuilt) : tree;
        const int32_t r = nrkKDTreeQuery36s8f32(handle, query, queryInvLen, maxNNs, maxDist, maxChecks, mask,
                                                numNNsFound, NNInds, NNDists);
        destroyTree(t, tree);
        return r;
    });
}

// The handle: 0 modulo 8 none, else made from the vectors.
Outcome kdTreeDestroy(Run& run)
{
    const TreeInput t = drawTree(run);
    const uint32_t kind = run.integer<uint32_t>("handle");
    const auto destroy = realMember(nrkFuncTable.nrkKDTreeDestroy36s8f32_);
    return run.call([&] {
        nrkKDTreeDatas8f32* tree = makeTree(t);
        nrkKDTreeDatas8f32* handle = kind % 8 ? tree : nullptr;
        const int32_t r = nrkKDTreeDestroy36s8f32(handle);
        // Not freed by a refusal or by the probe's fake.
        if (tree && !t.tooLarge && (!handle || faked(nrkFuncTable.nrkKDTreeDestroy36s8f32_))) destroy(tree);
        return r;
    });
}

// ---- Background code book ---------------------------------------------------------------------
//
// The model owns the map of word lists that its create returns; the update,
// difference and clear-stale entries take that map as cbMap, for an image
// of the model's size. The use shapes draw `model`: 0 modulo 8 none, 1 a
// model of another width, 2 a map that is not the model's (a caller block
// of pointers), 3 no map, else the model's own; (model >> 3) % 4 updates
// with frames of up to four grey levels per channel give it a history of
// several words per pixel (frame k of seed s, see history()).

struct Book {
    void* model = nullptr;
    nrkBGCodeWord** map = nullptr;
};

Book makeBook(uint32_t w, uint32_t h)
{
    Book b;
    b.map = nrkCreateBGCodeBookModel(w, h, &b.model);
    return b;
}

void releaseBook(Book& b)
{
    if (b.model) nrkReleaseBGCodeBookModel(&b.model);
}

// Updates with frames of a seed: each channel of each pixel one of four
// levels 60 apart, shifted by the frame's number.
void history(Book& b, uint32_t w, uint32_t h, uint32_t seed, uint32_t frames)
{
    std::vector<uint8_t> frame(size_t{w} * h * 3);
    uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    for (uint32_t k = 0; k < frames; ++k) {
        for (uint8_t& v : frame) {
            state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
            v = static_cast<uint8_t>(((state * 0x2545F4914F6CDD1DULL) >> 62) * 60 + k);
        }
        int32_t t = 0;
        nrkBGCodeBookUpdateu8(b.model, frame.data(), w, h, 0, nullptr, 0, b.map, &t);
    }
}

struct BookUse {
    uint32_t kind = 0, seed = 0;
    bool make = false, tooLarge = false;
    uint32_t modelWidth = 0, modelHeight = 0;
    nrkBGCodeWord** foreign = nullptr;
};

BookUse drawBookUse(Run& run, uint32_t w, uint32_t h)
{
    BookUse u;
    u.kind = run.integer<uint32_t>("model");
    u.seed = run.integer<uint32_t>("historySeed");
    u.make = u.kind % 8 != 0;
    u.modelWidth = u.kind % 8 == 1 ? w + 1 : w;
    u.modelHeight = h;
    u.tooLarge = Z(u.modelWidth) * Z(u.modelHeight) > kMaxPixels;
    if (Z(w) * Z(h) > kMaxPixels || u.tooLarge) run.notRun("model too large");
    if (u.kind % 8 == 2) {
        const Z n = u.tooLarge ? Z(1) : Z(w) * Z(h);
        u.foreign = run.buffer<nrkBGCodeWord**>("cbMap", 1, n * 8, n * 8, false);
    }
    return u;
}

// Runs use(model, map) on a model made and given its history in the call.
template <class Use>
void withBook(const BookUse& u, Use use)
{
    static uint8_t standIn[64];
    Book b;
    if (u.make && !u.tooLarge) {
        b = makeBook(u.modelWidth, u.modelHeight);
        if (b.model) history(b, u.modelWidth, u.modelHeight, u.seed, (u.kind >> 3) % 4);
    } else if (u.make) {
        b = {standIn, reinterpret_cast<nrkBGCodeWord**>(standIn)};
    }
    nrkBGCodeWord** map = u.kind % 8 == 2 ? u.foreign : u.kind % 8 == 3 ? nullptr : b.map;
    underTest();
    use(b.model, map);
    if (!u.tooLarge) releaseBook(b);
}

Outcome bookCreate(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    if (Z(srcWidth) * Z(srcHeight) > kMaxPixels) run.notRun("model too large");
    auto* cbmodel = array<void**>(run, "cbmodel", 1);
    return run.call([&] {
        const Slot<void*> slot(cbmodel);
        nrkBGCodeWord** map = nrkCreateBGCodeBookModel(srcWidth, srcHeight, cbmodel);
        if (slot.now() != slot.was && slot.now()) {
            void* model = slot.now();
            nrkReleaseBGCodeBookModel(&model);
            slot.standIn();
        }
        return map;
    });
}

// The release under test, of a model with a history; its variable is a
// caller block (null now and then).
Outcome bookRelease(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    const uint32_t seed = run.integer<uint32_t>("historySeed");
    const uint32_t frames = run.integer<uint32_t>("frames") % 4;
    const bool small = Z(srcWidth) * Z(srcHeight) <= kMaxPixels;
    if (!small) run.notRun("model too large");
    auto* cbmodel = array<void**>(run, "cbmodel", 1);
    const auto release = realMember(nrkFuncTable.nrkReleaseBGCodeBookModel_);
    return run.call([&] {
        Book b = small ? makeBook(srcWidth, srcHeight) : Book{};
        if (b.model) history(b, srcWidth, srcHeight, seed, frames);
        if (cbmodel) std::memcpy(cbmodel, &b.model, sizeof b.model);
        nrkReleaseBGCodeBookModel(cbmodel);
        // Not freed by a refusal or by the probe's fake.
        if (b.model && (!cbmodel || faked(nrkFuncTable.nrkReleaseBGCodeBookModel_))) release(&b.model);
    });
}

// Each pixel's first word as the model holds it (min, max, learnLow,
// learnHigh: 12 bytes; zeros for a pixel without words).
void firstWords(nrkBGCodeWord* const* map, Z pixels, uint8_t* out)
{
    for (Z i = 0; i < pixels; ++i, out += 12) {
        const nrkBGCodeWord* e = map[static_cast<size_t>(i)];
        if (!e) {
            std::memset(out, 0, 12);
            continue;
        }
        std::memcpy(out, e->min, 3);
        std::memcpy(out + 3, e->max, 3);
        std::memcpy(out + 6, e->learnLow, 3);
        std::memcpy(out + 9, e->learnHigh, 3);
    }
}

// The configuration under test, then what the model holds copied into
// caller blocks, so that the records see which triples the call read: an
// update with the image (cbBound sets the learning box of the words it
// starts or widens; each pixel's first word goes to `words`) and a
// difference of a second frame (minMod and maxMod widen the boxes it tests
// into `fgMask`). The triples are given writable, as the entry declares
// them; a read of one shows when inverting it changes these blocks.
Outcome bookConfig(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    const BookUse u = drawBookUse(run, srcWidth, srcHeight);
    auto* cbBound = array<uint8_t*>(run, "cbBound", 3);
    auto* minMod = array<uint8_t*>(run, "minMod", 3);
    auto* maxMod = array<uint8_t*>(run, "maxMod", 3);
    const Z row = Z(srcWidth) * 3, pixels = Z(srcWidth) * Z(srcHeight);
    const uint8_t* src = plane(run, "src", srcHeight, row, 0, false);
    const uint8_t* frame = plane(run, "frame", srcHeight, row, 0, false);
    auto* fgMask = run.buffer<uint8_t*>("fgMask", srcHeight, srcWidth, srcWidth, false);
    auto* words = run.buffer<uint8_t*>("words", 1, pixels * 12, pixels * 12, false);
    // Only the model's own map, of the image's size, can be read back.
    const bool ownMap = u.kind % 8 > 3 && !u.tooLarge;
    return run.call([&] {
        withBook(u, [&](void* model, nrkBGCodeWord** map) {
            nrkConfigBGCodeBookModel(model, cbBound, minMod, maxMod);
            if (!model || u.tooLarge || !map) return;
            if (src) nrkBGCodeBookUpdateu8(model, src, srcWidth, srcHeight, 0, nullptr, 0, map, nullptr);
            if (frame && fgMask) nrkBGCodeBookDiffu8(model, frame, srcWidth, srcHeight, 0, fgMask, 0, map, nullptr);
            if (ownMap && words) firstWords(map, pixels, words);
        });
    });
}

template <bool Diff>
Outcome bookUpdateOrDiff(Run& run)
{
    const uint32_t srcWidth = imageSide(run, "srcWidth");
    const uint32_t srcHeight = imageSide(run, "srcHeight");
    const Z row = Z(srcWidth) * 3;
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", row, 1);
    const uint32_t fgMaskStride = run.stride<uint32_t>("fgMaskStride", srcWidth, 1);
    const BookUse u = drawBookUse(run, srcWidth, srcHeight);
    // The entry defaults the strides in 32 bits and bounds srcStride only.
    const uint32_t srcStep = srcStride ? srcStride : static_cast<uint32_t>(u32(row));
    const uint32_t maskStep = fgMaskStride ? fgMaskStride : srcWidth;
    const uint8_t* src = plane(run, "src", srcHeight, row, srcStep, true);
    if constexpr (Diff) {
        auto* fgMask = run.buffer<uint8_t*>("fgMask", srcHeight, srcWidth, maskStep, false);
        auto* numFgMask = array<int32_t*>(run, "numFgMask", 1);
        return run.call([&] {
            withBook(u, [&](void* model, nrkBGCodeWord** map) {
                nrkBGCodeBookDiffu8(model, src, srcWidth, srcHeight, srcStride, fgMask, fgMaskStride, map, numFgMask);
            });
        });
    } else {
        const uint8_t* fgMask = plane(run, "fgMask", srcHeight, srcWidth, maskStep, false);
        auto* updateTime = array<int32_t*>(run, "updateTime", 1);
        return run.call([&] {
            withBook(u, [&](void* model, nrkBGCodeWord** map) {
                nrkBGCodeBookUpdateu8(model, src, srcWidth, srcHeight, srcStride, fgMask, fgMaskStride, map,
                                      updateTime);
            });
        });
    }
}

Outcome bookClearStale(Run& run)
{
    const int32_t staleThresh = run.integer<int32_t>("staleThresh");
    const uint32_t fgMaskWidth = imageSide(run, "fgMaskWidth");
    const uint32_t fgMaskHeight = imageSide(run, "fgMaskHeight");
    const uint32_t fgMaskStride = run.stride<uint32_t>("fgMaskStride", fgMaskWidth, 1);
    const BookUse u = drawBookUse(run, fgMaskWidth, fgMaskHeight);
    const uint8_t* fgMask = plane(run, "fgMask", fgMaskHeight, fgMaskWidth, fgMaskStride, false);
    return run.call([&] {
        withBook(u, [&](void* model, nrkBGCodeWord** map) {
            nrkBGCodeBookClearStaleu8(model, staleThresh, fgMask, fgMaskWidth, fgMaskHeight, fgMaskStride, map);
        });
    });
}

} // namespace

Outcome mserInit(Run& run) { return mserInitShape<false>(run); }
Outcome mserNN8Init(Run& run) { return mserInitShape<true>(run); }
Outcome mserRelease(Run& run) { return mserReleaseShape(run); }
Outcome mseru8(Run& run) { return mserDetect<MserOut::Points32, false, nrkMseru8>(run); }
Outcome mserExtu8(Run& run) { return mserDetect<MserOut::Ext32, false, nrkMserExtu8>(run); }
Outcome mseru8_v2(Run& run) { return mserDetect<MserOut::Points16, false, nrkMseru8_v2>(run); }
Outcome mserExtu8_v2(Run& run) { return mserDetect<MserOut::Ext16, false, nrkMserExtu8_v2>(run); }
Outcome mserExtu8_v3(Run& run) { return mserDetect<MserOut::Path, false, nrkMserExtu8_v3>(run); }
Outcome mserNN8u8(Run& run) { return mserDetect<MserOut::Points16, true, nrkMserNN8u8>(run); }
Outcome mserExtNN8u8(Run& run) { return mserDetect<MserOut::Ext16, true, nrkMserExtNN8u8>(run); }
Outcome kdTreeCreate36s8f32(Run& run) { return kdTreeCreate(run); }
Outcome kdTreeQuery36s8f32(Run& run) { return kdTreeQuery(run); }
Outcome kdTreeDestroy36s8f32(Run& run) { return kdTreeDestroy(run); }
Outcome createBGCodeBookModel(Run& run) { return bookCreate(run); }
Outcome releaseBGCodeBookModel(Run& run) { return bookRelease(run); }
Outcome configBGCodeBookModel(Run& run) { return bookConfig(run); }
Outcome bgCodeBookUpdateu8(Run& run) { return bookUpdateOrDiff<false>(run); }
Outcome bgCodeBookDiffu8(Run& run) { return bookUpdateOrDiff<true>(run); }
Outcome bgCodeBookClearStaleu8(Run& run) { return bookClearStale(run); }

} // namespace nrkfuzz
