// Hand-written shapes of the pyramid entries: level arrays whose levels
// point to memory.
//
// The builders and the gradient builders write into levels the caller owns:
// every level is its own guarded block, exactly as large as the level the
// builder makes (the size rules are computed here on their own), so the
// sanitizers, the guards and the C/NEON comparison see the levels as they
// see any plane. Levels are now and then null, the third and fourth
// generations get padded, aligned or short level strides and a level 0 that
// is absent (the base is aliased), copied into, or of another size.
//
// The allocators and the deleters work on library memory. An allocation is
// written over the whole size its level states and freed right after the
// call, its pointer then nulled, so the array keeps only what both kinds
// must agree on (sizes and strides). A deletion runs over levels allocated
// just before the call; the levels it did not free are freed after it and
// their pointers put back, so a refused call leaves the array as it was.
#include "fuzzEngine.h"
#include "levelShapes.h"

#include "common/norlakMem.h"

#include <cstddef>

namespace nrkfuzz {
namespace {

// Library memory one allocation may take in a run.
constexpr Z kMaxLibraryBytes = Z(4) << 20;

// The level count: mostly a few levels (every level array is that long,
// so that most calls are run), now and then any count.
uint32_t drawLevels(Run& run) { return run.likely<uint32_t>("numLevels", {1, 2, 3, 4, 5, 8}); }

// An array of count levels, a call with more than kMaxLevels not run; n is
// how many the block holds.
template <class Level>
Level* heldLevels(Run& run, const char* name, bool source, uint32_t count, size_t& n)
{
    if (count > kMaxLevels) run.notRun("more levels than laid out");
    auto* p = levelArray<Level>(run, name, source, count);
    n = levelsHeld(run, p);
    return p;
}

// The bytes of a level after its last member are padding, which a builder
// that assigns a whole level may fill with anything: they are put back to
// the zeros setLevel stored.
template <class Level>
void clearPadding(Level* array, size_t n)
{
    constexpr size_t end = offsetof(Level, height) + sizeof(uint32_t) +
                           (requires(Level l) { l.stride; } ? sizeof(uint32_t) : 0);
    if constexpr (end < sizeof(Level))
        for (size_t i = 0; i < n; ++i) std::memset(reinterpret_cast<uint8_t*>(&array[i]) + end, 0, sizeof(Level) - end);
}

// ---- First and second generation builders (8-bit and float) --------------------------

// Level 0 is the base (the builder sets it); levels 1.. are packed halvings.
template <class T, class Level>
void halvingLevels(Run& run, Level* pyr, size_t n, uint32_t w, uint32_t h)
{
    const std::vector<Dims> sizes = levelSizes(Rule::HalfDown, w, h, n);
    for (size_t i = 0; i < n; ++i) {
        const Z row = Z(sizes[i].w) * Z(sizeof(T));
        void* p = i == 0 ? nullptr
                         : run.area(at("pyramid", i), false, sizes[i].h, row, row, sizeof(T),
                                    std::is_floating_point_v<T>);
        setLevel(run, pyr, i, p, i ? sizes[i].w : 0, i ? sizes[i].h : 0, static_cast<uint32_t>(u32(row)));
    }
}

template <class T, auto Entry>
Outcome halvingCreate(Run& run)
{
    const uint32_t baseWidth = run.dim<uint32_t>("baseWidth");
    const uint32_t baseHeight = run.dim<uint32_t>("baseHeight");
    const uint32_t numLevels = drawLevels(run);
    const Z row = Z(baseWidth) * Z(sizeof(T));
    const auto* base = static_cast<const T*>(
        run.area("base", true, baseHeight, row, row, sizeof(T), std::is_floating_point_v<T>));
    size_t n = 0;
    auto* pyramid = heldLevels<nrkPyramidLevel>(run, "pyramid", false, numLevels, n);
    halvingLevels<T>(run, pyramid, n, baseWidth, baseHeight);
    return run.call([&] { return Entry(base, baseWidth, baseHeight, numLevels, pyramid); });
}

template <class T, auto Entry>
Outcome halvingCreateStrided(Run& run)
{
    const uint32_t baseWidth = run.dim<uint32_t>("baseWidth");
    const uint32_t baseHeight = run.dim<uint32_t>("baseHeight");
    const uint32_t numLevels = drawLevels(run);
    const Z row = Z(baseWidth) * Z(sizeof(T));
    const uint32_t baseStride = run.stride<uint32_t>("baseStride", row, sizeof(T));
    const Z stride = baseStride ? Z(baseStride) : Z(u32(row));
    const auto* base = static_cast<const T*>(
        run.area("base", true, baseHeight, row, stride, sizeof(T), std::is_floating_point_v<T>));
    size_t n = 0;
    auto* pyramid = heldLevels<nrkPyramidLevel_v2>(run, "pyramid", false, numLevels, n);
    halvingLevels<T>(run, pyramid, n, baseWidth, baseHeight);
    return run.call([&] {
        const auto r = Entry(base, baseWidth, baseHeight, baseStride, numLevels, pyramid);
        if (pyramid) clearPadding(pyramid, n);
        return r;
    });
}

// ---- Third and fourth generation builders ------------------------------------------------

template <bool Fourth>
Outcome gaussianCreate(Run& run)
{
    const uint32_t srcWidth = run.dim<uint32_t>("srcWidth");
    const uint32_t srcHeight = run.dim<uint32_t>("srcHeight");
    const uint32_t numLevels = drawLevels(run);
    const auto scale = run.enumeration<nrkPyramidScale>("scale");
    const auto borderType = Fourth ? run.enumeration<nrkBorderType>("borderType") : NORLAK_BORDER_UNDEFINED;
    const auto borderValue = Fourth ? run.integer<uint8_t>("borderValue") : uint8_t{0};
    // Level 0: 0 absent (the builder aliases the source), 1 of another
    // width, else a level of the source's size to copy into. Further levels:
    // packed, padded, aligned to 16, or one of them a byte short.
    const uint32_t layout = run.integer<uint32_t>("levelLayout");
    const uint32_t srcStride = run.stride<uint32_t>("srcStride", srcWidth, 1);
    const uint32_t stride = srcStride ? srcStride : srcWidth;
    const auto* src = static_cast<const uint8_t*>(run.area("src", true, srcHeight, srcWidth, stride, 1, false));
    size_t n = 0;
    auto* pyramid = heldLevels<nrkPyramidLevel_v2>(run, "pyramidGaussian", false, numLevels, n);
    const std::vector<Dims> sizes = levelSizes(scale == NORLAK_PYRAMID_SCALE_HALF ? Rule::HalfUp : Rule::Orb,
                                               srcWidth, srcHeight, n);
    const uint32_t shortLevel = n > 1 ? 1 + (layout >> 4) % static_cast<uint32_t>(n - 1) : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = sizes[i].w, h = sizes[i].h;
        uint64_t s = w;
        if (i == 0) {
            s = stride;
        } else if ((layout >> 2) % 4 == 1) {
            s = w + 1 + (layout >> 8) % 17;
        } else if ((layout >> 2) % 4 == 2) {
            s = (uint64_t{w} + 15) / 16 * 16;
        } else if ((layout >> 2) % 4 == 3 && i == shortLevel && w > 0) {
            s = w - 1;
        }
        if (i == 0 && layout % 4 == 0) {
            setLevel(run, pyramid, 0, nullptr, 0, 0, 0);
            continue;
        }
        void* p = run.area(at("pyramidGaussian", i), false, h, w, Z(s), 1, false);
        setLevel(run, pyramid, i, p, i == 0 && layout % 4 == 1 ? w ^ 1 : w, h, static_cast<uint32_t>(s));
    }
    return run.call([&] {
        const nrkStatus r =
            Fourth ? nrkPyramidCreateu8_v4(src, srcWidth, srcHeight, srcStride, numLevels, scale, pyramid, borderType,
                                           borderValue)
                   : nrkPyramidCreateu8_v3(src, srcWidth, srcHeight, srcStride, numLevels, scale, pyramid);
        if (pyramid) clearPadding(pyramid, n);
        return r;
    });
}

// ---- Sobel gradient pyramids ---------------------------------------------------------------

// An image pyramid of packed halvings and two gradient pyramids laid out
// like it in elements E.
template <class E, auto Entry>
Outcome gradientCreate(Run& run)
{
    const uint32_t numLevels = drawLevels(run);
    const uint32_t w = run.dim<uint32_t>("imgPyr[0].width");
    const uint32_t h = run.dim<uint32_t>("imgPyr[0].height");
    size_t n = 0, nx = 0, ny = 0;
    auto* imgPyr = heldLevels<nrkPyramidLevel>(run, "imgPyr", true, numLevels, n);
    auto* dxPyr = heldLevels<nrkPyramidLevel>(run, "dxPyr", false, numLevels, nx);
    auto* dyPyr = heldLevels<nrkPyramidLevel>(run, "dyPyr", false, numLevels, ny);
    const std::vector<Dims> sizes = levelSizes(Rule::HalfDown, w, h, n);
    for (size_t i = 0; i < n; ++i) {
        const Dims d = sizes[i];
        setLevel(run, imgPyr, i, run.area(at("imgPyr", i), true, d.h, d.w, d.w, 1, false), d.w, d.h, 0);
        const Z row = Z(d.w) * Z(sizeof(E));
        constexpr bool floating = std::is_floating_point_v<E>;
        if (i < nx) setLevel(run, dxPyr, i, run.area(at("dxPyr", i), false, d.h, row, row, sizeof(E), floating), 0, 0, 0);
        if (i < ny) setLevel(run, dyPyr, i, run.area(at("dyPyr", i), false, d.h, row, row, sizeof(E), floating), 0, 0, 0);
    }
    return run.call([&] { return Entry(imgPyr, dxPyr, dyPyr, numLevels); });
}

// ---- Allocation and deletion -----------------------------------------------------------------

// Library bytes an allocation takes by the allocators' stated rule: level 0
// at the base stride (0: packed), further levels packed and rounded up to a
// multiple of the alignment; each level height rows of max(stride, width x
// bytesPerPixel). Counting stops at a level whose stride does not fit 32
// bits or whose alignment the allocator cannot give (the allocation fails
// there), but for a level 0 that is not allocated.
Z libraryBytes(Rule rule, uint32_t w, uint32_t h, uint32_t baseStride, uint32_t bpp, uint32_t alignment, size_t n,
               bool allocateBase)
{
    if (alignment > (1u << 20)) return 0;
    Z total = 0;
    const std::vector<Dims> sizes = levelSizes(rule, w, h, n);
    for (size_t i = 0; i < n; ++i) {
        const Z packed = Z(sizes[i].w) * Z(bpp);
        Z s = packed;
        if (i == 0 && baseStride) s = baseStride;
        else if (alignment) s = (s + alignment - 1) / alignment * alignment;
        // A level 0 that is not allocated is not judged.
        if (i == 0 && !allocateBase) continue;
        if (s > Z(UINT32_MAX)) break;
        total += Z(sizes[i].h) * max2(s, packed);
    }
    return total;
}

// Runs an allocation: every level it hands out is written over the size it
// states, freed and nulled.
template <class Level, class F>
Outcome allocation(Run& run, Level* pyr, size_t n, uint32_t bpp, F allocate)
{
    return run.call([&] {
        std::vector<void*> before(n);
        for (size_t i = 0; i < n; ++i) before[i] = pyr[i].ptr;
        const auto r = allocate();
        for (size_t i = 0; i < n; ++i) {
            if (!pyr[i].ptr || pyr[i].ptr == before[i]) continue;
            Z bytes = Z(pyr[i].width) * Z(bpp);
            if constexpr (requires { pyr[i].stride; }) bytes = max2(bytes, Z(pyr[i].stride));
            bytes *= Z(pyr[i].height);
            if (bytes <= kMaxLibraryBytes) std::memset(pyr[i].ptr, 0xA5, static_cast<size_t>(bytes));
            nrkMemAlignFree(pyr[i].ptr);
            pyr[i].ptr = nullptr;
        }
        return r;
    });
}

template <int Generation>
Outcome allocate(Run& run)
{
    using Level = std::conditional_t<Generation == 1, nrkPyramidLevel, nrkPyramidLevel_v2>;
    const uint32_t baseWidth = run.dim<uint32_t>("baseWidth");
    const uint32_t baseHeight = run.dim<uint32_t>("baseHeight");
    const uint32_t bytesPerPixel = run.dim<uint32_t>("bytesPerPixel");
    const uint32_t numLevels = drawLevels(run);
    const int32_t allocateBase = run.integer<int32_t>("allocateBase");
    const uint32_t alignment = Generation == 3 ? run.integer<uint32_t>("alignment") : 0;
    const auto scale = Generation == 3 ? run.enumeration<nrkPyramidScale>("scale") : NORLAK_PYRAMID_SCALE_HALF;
    const uint32_t baseStride =
        Generation == 1 ? 0 : run.stride<uint32_t>("baseStride", Z(baseWidth) * Z(bytesPerPixel), bytesPerPixel);
    size_t n = 0;
    auto* pyr = heldLevels<Level>(run, "pyr", false, numLevels, n);
    // The third generation defaults a zero stride to the packed row, in 32 bits.
    const uint32_t levelStride =
        Generation == 3 && !baseStride ? static_cast<uint32_t>(u32(Z(baseWidth) * Z(bytesPerPixel))) : baseStride;
    const Rule rule = Generation < 3 ? Rule::HalfDown : scale == NORLAK_PYRAMID_SCALE_HALF ? Rule::HalfUp : Rule::Orb;
    if (libraryBytes(rule, baseWidth, baseHeight, levelStride, bytesPerPixel, alignment, n, allocateBase != 0) >
        kMaxLibraryBytes)
        run.notRun("allocation too large");
    if (!pyr) n = 0;
    return allocation(run, pyr, n, bytesPerPixel, [&] {
        if constexpr (Generation == 1)
            return nrkPyramidAllocate(pyr, baseWidth, baseHeight, bytesPerPixel, numLevels, allocateBase);
        else if constexpr (Generation == 2)
            return nrkPyramidAllocate_v2(pyr, baseWidth, baseHeight, baseStride, bytesPerPixel, numLevels,
                                         allocateBase);
        else
            return nrkPyramidAllocate_v3(pyr, baseWidth, baseHeight, baseStride, bytesPerPixel, alignment, numLevels,
                                         scale, allocateBase);
    });
}

// Levels whose bit in `held` is clear hold a small block of library memory
// for the call; the others are null.
template <class Level, auto Entry>
Outcome deletion(Run& run)
{
    const uint32_t numLevels = drawLevels(run);
    const uint32_t startLevel = run.dim<uint32_t>("startLevel");
    const uint32_t held = run.integer<uint32_t>("nullLevels");
    size_t n = 0;
    auto* pyr = heldLevels<Level>(run, "pyr", false, numLevels, n);
    if (!pyr) n = 0;
    return run.call([&] {
        std::vector<void*> was(n), made(n);
        for (size_t i = 0; i < n; ++i) {
            was[i] = pyr[i].ptr;
            made[i] = (held >> (i % 32)) & 1 ? nullptr : nrkMemAlign(8 * (i + 1), 16);
            pyr[i].ptr = made[i];
        }
        Entry(pyr, numLevels, startLevel);
        // A level the call did not free is freed here; its pointer and any
        // null one the call left as it was are put back.
        for (size_t i = 0; i < n; ++i) {
            if (pyr[i].ptr != made[i]) continue;
            nrkMemAlignFree(made[i]);
            pyr[i].ptr = was[i];
        }
    });
}

} // namespace

Outcome pyramidAllocate(Run& run) { return allocate<1>(run); }
Outcome pyramidAllocate_v2(Run& run) { return allocate<2>(run); }
Outcome pyramidAllocate_v3(Run& run) { return allocate<3>(run); }
Outcome pyramidDelete(Run& run) { return deletion<nrkPyramidLevel, nrkPyramidDelete>(run); }
Outcome pyramidDelete_v2(Run& run) { return deletion<nrkPyramidLevel_v2, nrkPyramidDelete_v2>(run); }
Outcome pyramidCreateu8(Run& run) { return halvingCreate<uint8_t, nrkPyramidCreateu8>(run); }
Outcome pyramidCreatef32(Run& run) { return halvingCreate<float32_t, nrkPyramidCreatef32>(run); }
Outcome pyramidCreateu8_v2(Run& run) { return halvingCreateStrided<uint8_t, nrkPyramidCreateu8_v2>(run); }
Outcome pyramidCreatef32_v2(Run& run) { return halvingCreateStrided<float32_t, nrkPyramidCreatef32_v2>(run); }
Outcome pyramidCreateu8_v3(Run& run) { return gaussianCreate<false>(run); }
Outcome pyramidCreateu8_v4(Run& run) { return gaussianCreate<true>(run); }
Outcome pyramidSobelGradientCreatei16(Run& run)
{
    return gradientCreate<int16_t, nrkPyramidSobelGradientCreatei16>(run);
}
Outcome pyramidSobelGradientCreatei8(Run& run) { return gradientCreate<int8_t, nrkPyramidSobelGradientCreatei8>(run); }
Outcome pyramidSobelGradientCreatef32(Run& run)
{
    return gradientCreate<float32_t, nrkPyramidSobelGradientCreatef32>(run);
}

} // namespace nrkfuzz
