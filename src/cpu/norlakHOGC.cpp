// Portable HOG: handle, bin tables, the three extraction variants and their
// dispatcher, all through the shared drivers of cpu/norlakHOG.h with the
// scalar inner steps.
#include "cpu/norlakHOG.h"
#include "common/norlakHelper.h"
#include "common/norlakScratch.h"

#include <array>

namespace nrk::hog {

namespace {

// Shares of the neighbouring bin in 1/32: truncated for computed tables,
// rounded to nearest for the fixed nine-bin tables.
struct Bins {
    // For an angle a, index0 is the bin it falls in and index1 the adjacent bin that shares its
    // vote; weight0 and weight1 always add up to 32.
    uint8_t index0[kDegrees], index1[kDegrees], weight0[kDegrees], weight1[kDegrees];
};

// Needs binSize above 0, since it divides by it. Each angle is split between its own bin and the
// one whose centre is next nearest, in proportion to the distance from the centres. With 9 bins,
// angle 33 lies 3 from the centre of bin 1 (30) and 17 from that of bin 2 (50), so bin 2 gets 32 *
// 3 / 20 = 4.8: 5 when rounded, 4 when truncated.
constexpr Bins makeBins(uint64_t binSize, bool rounded)
{
    Bins t{};
    // Bin width rounded up, so that binSize bins cover all 180 degrees: 9 bins give 188 / 9 = 20,
    // 7 bins give 186 / 7 = 26.
    const auto span = static_cast<uint8_t>((binSize + 179) / binSize);
    const int32_t half = span / 2;
    for (int32_t a = 0; a < static_cast<int32_t>(kDegrees); ++a) {
        const int32_t own = a / span, r = a - own * span;
        // Past the centre the upper bin shares the vote, otherwise the lower one; an angle exactly
        // on the centre picks the lower bin with a share of 0.
        const int32_t nb = r > half ? own + 1 : own - 1;
        t.index0[a] = static_cast<uint8_t>(own);
        // There is no wrap-around: angles in the outer half of the first or last bin have no
        // neighbour and give their full 32 to their own bin.
        if (nb >= 0 && static_cast<uint64_t>(nb) < binSize) {
            const int32_t dOwn = r > half ? r - half : half - r;
            const int32_t dNbRaw = a - nb * span - half;
            const int32_t dNb = dNbRaw < 0 ? -dNbRaw : dNbRaw;
            // Both distances together come to span, so the share never exceeds half of the 32.
            const int32_t total = dOwn + dNb;
            const int32_t share = total == 0 ? 0 : (rounded ? (64 * dOwn + total) / (2 * total) : 32 * dOwn / total);
            t.index1[a] = static_cast<uint8_t>(nb);
            t.weight1[a] = static_cast<uint8_t>(share);
            t.weight0[a] = static_cast<uint8_t>(32 - share);
        } else {
            // Index 0 stays a valid bin to add to, and its zero weight makes that addition
            // harmless.
            t.index1[a] = 0;
            t.weight0[a] = 32;
            t.weight1[a] = 0;
        }
    }
    return t;
}

constexpr Bins kBin9 = makeBins(9, true);

} // namespace

// Returns the tables for binSize. Nine bins use the constant tables and leave the handle's arrays
// untouched; other counts rewrite those arrays, so pointers from an earlier call then see the new
// contents.
Tables binTables(uint32_t binSize, Handle* handle)
{
    // Cleared first so that the zero-bin return leaves both fields at 0.
    handle->nrk_hog_initialized = 0;
    handle->binSize_initialized = 0;
    if (binSize == 9) {
        handle->nrk_hog_initialized = 1;
        handle->binSize_initialized = 9;
        return {kBin9.index0, kBin9.index1, kBin9.weight0, kBin9.weight1};
    }
    if (binSize == 0) {
        // No bins: tables of zeros (no division by the bin count).
        for (uint8_t* table : {handle->index0, handle->index1, handle->weight0, handle->weight1})
            std::memset(table, 0, kDegrees);
        return {handle->index0, handle->index1, handle->weight0, handle->weight1};
    }
    const Bins t = makeBins(binSize, false);
    std::memcpy(handle->index0, t.index0, kDegrees);
    std::memcpy(handle->index1, t.index1, kDegrees);
    std::memcpy(handle->weight0, t.weight0, kDegrees);
    std::memcpy(handle->weight1, t.weight1, kDegrees);
    handle->nrk_hog_initialized = 1;
    handle->binSize_initialized = binSize;
    return {handle->index0, handle->index1, handle->weight0, handle->weight1};
}

int preComputeLUT(uint32_t binSize, uint8_t** index0_lut, uint8_t** index1_lut, uint8_t** weight0_lut,
                  uint8_t** weight1_lut, void* handle)
{
    // With nine bins the pointers lead to constant data despite the cast, so callers must only
    // read through them. Otherwise they point into the handle and last no longer than it does.
    const Tables t = binTables(binSize, static_cast<Handle*>(handle));
    *index0_lut = const_cast<uint8_t*>(t.index0);
    *index1_lut = const_cast<uint8_t*>(t.index1);
    *weight0_lut = const_cast<uint8_t*>(t.weight0);
    *weight1_lut = const_cast<uint8_t*>(t.weight1);
    return 0;
}

uint32_t descriptorLength(uint32_t width, uint32_t height, uint32_t cellSize, uint32_t blockSize, uint32_t blockStep,
                          uint32_t binSize, nrkHOGNormMethod method)
{
    uint64_t n = 0;
    if (method == NORLAK_HOG_NORM_FHOG) {
        if (cellSize == 0) return 0;
        const uint64_t nx = roundedCells(width, cellSize), ny = roundedCells(height, cellSize);
        // The outermost cells yield no descriptor, hence the minus 2, held at 0 for small grids.
        // For 9 bins and 10 x 10 cells: 32 * 8 * 8 = 2048.
        n = (3 * uint64_t{binSize} + 5) * (nx > 2 ? nx - 2 : 0) * (ny > 2 ? ny - 2 : 0);
    } else {
        Regular g{};
        g.width = width, g.height = height, g.cellSize = cellSize, g.blockSize = blockSize, g.blockStep = blockStep;
        // No output buffer exists here, so flen carries the largest value instead of a real
        // capacity.
        g.binSize = binSize, g.flen = UINT32_MAX;
        // A failed geometry alone does not give 0; the length is still formed when g.c is set.
        if (!regularGeometry(g) && g.c == 0) return 0;
        n = g.length();
    }
    // Saturates, because a plain cast would turn 2^32 into 0.
    return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX));
}


} // namespace nrk::hog

using namespace nrk::hog;

void HogFeature32dimCalculateNormf32(float32_t* blockNorm, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                     float32_t* norm, uint32_t dstStride, float32_t eps)
{
    // Each norm row needs two source rows, so srcHeight rows give srcHeight - 1; writing the test
    // as y + 1 keeps a height of 0 from wrapping.
    for (uint32_t y = 0; y + 1 < srcHeight; ++y)
        blockNormsRowC(blockNorm + size_t{y} * srcStride, blockNorm + size_t{y + 1} * srcStride,
                       norm + size_t{y} * dstStride, 0, srcWidth - 1, eps);
}

nrkStatus nrkExtractHOGu16_reg_slowC(const uint16_t* strength, uint32_t width, uint32_t height,
                                     uint32_t strengthStride, const uint16_t* orientation, uint32_t orientationStride,
                                     uint32_t cellSize, uint32_t blockSize, uint32_t blockStep, uint32_t binSize,
                                     nrkHOGNormMethod normMethod, uint16_t* hogVector, uint32_t flen, void* handle)
{
    return slowPath(regularOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize,
                              blockSize, blockStep, binSize, normMethod, hogVector, flen),
                    handle, [](const float* hist, size_t n, float norm, nrkHOGNormMethod m, uint16_t* out) {
                        slowScaleC(hist, 0, n, norm, m, out);
                    });
}

nrkStatus nrkExtractHOGu16_reg_fpC(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                                   const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize,
                                   uint32_t blockSize, uint32_t blockStep, uint32_t binSize,
                                   nrkHOGNormMethod normMethod, uint16_t* hogVector, uint32_t flen, void* handle)
{
    // Unlike the slow variant, histograms stay in uint32 and the scaling factor is an int32.
    return fastPath(
        regularOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize, blockSize,
                  blockStep, binSize, normMethod, hogVector, flen),
        handle, [](uint32_t* h, uint32_t n) { return cellEnergyC(h, 0, n, 0); },
        [](const uint32_t* h, uint32_t n, int32_t f, nrkHOGNormMethod m, uint16_t* out) {
            fastScaleC(h, 0, n, f, m, out);
        });
}

nrkStatus nrkExtractHOGu16_fhog_fpC(const uint16_t* strength, uint32_t width, uint32_t height,
                                    uint32_t strengthStride, const uint16_t* orientation, uint32_t orientationStride,
                                    uint32_t cellSize, uint32_t binSize, uint16_t* hogVector, bool)
{
    // The unnamed bool is ignored: the feature step below is always passed false.
    return fhog(fhogOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize, binSize,
                       hogVector),
                [](float* e, uint32_t w, uint32_t h, float* n, float eps) {
                    HogFeature32dimCalculateNormf32(e, w, h, w, n, w, eps);
                },
                [](const uint32_t* h, uint32_t binSize, const float* n0, const float* n1, uint32_t count,
                   uint16_t* out, size_t T) {
                    // Cell k takes its four norms from columns k and k + 1 of two norm rows, so
                    // each row must hold count + 1 values. With 9 bins, cell 2 starts at h + 36.
                    for (uint32_t k = 0; k < count; ++k)
                        cellFeaturesC(h + size_t{k} * 2 * binSize, binSize, {n0[k], n0[k + 1], n1[k], n1[k + 1]},
                                      out + k, T, false);
                });
}

nrkStatus nrkExtractHOGu16C(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                            const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize,
                            uint32_t blockSize, uint32_t blockStep, uint32_t binSize, nrkHOGNormMethod normMethod,
                            uint16_t* hogVector, uint32_t flen, void* handle)
{
    // The three variants go in as functions, so their parameter lists must stay in step with what
    // extract expects.
    return extract(strength, width, height, strengthStride, orientation, orientationStride, cellSize, blockSize,
                   blockStep, binSize, normMethod, hogVector, flen, handle, nrkExtractHOGu16_reg_slowC,
                   nrkExtractHOGu16_reg_fpC, nrkExtractHOGu16_fhog_fpC);
}

nrkStatus nrkHOGInitC(uint32_t width, uint32_t height, uint32_t cellSize, uint32_t blockSize, uint32_t blockStep,
                      uint32_t binSize, nrkHOGNormMethod normMethod, uint32_t* vecLength, void** handle)
{
    if (!vecLength || !handle) return NORLAK_EBADPARAM;
    *vecLength = descriptorLength(width, height, cellSize, blockSize, blockStep, binSize, normMethod);
    void* h = nrk::obtainScratch(sizeof(Handle));
    // At this point vecLength is already set, while the caller's handle is left unwritten.
    if (!h) return NORLAK_ENORES;
    // Zeroing makes both initialized fields read as 0 until binTables fills them.
    std::memset(h, 0, sizeof(Handle));
    *handle = h;
    return NORLAK_SUCCESS;
}

// The release function is loaded at call time. Table pointers into the handle end with it.
void nrkHOGDeInitC(void* hoghandle) { nrk::loadRelaxed(nrkReleaseScratchBuffer_)(hoghandle); }
