// Portable NCC patch searches: the 8x8 circle and square searches, the
// rectangle search of patches of any size (every slot of its member) and
// the C forms of its two inner kernels. The scan itself is in
// cpu/norlakNCCPatch.h, shared with the NEON searches.
//
// The C 8x8 searches take their three 19x19 tables (sums, squared sums,
// numerators) as one 4332-byte unaligned scratch block; when it is refused
// they log the internal-assertion message and return -1 (the entry's own
// failure value: nothing was searched), with only the cleared outputs
// written.
#include "common/norlakScratch.h"
#include "cpu/norlakNCCPatch.h"

#include <algorithm>

using namespace nrk::ncc;

namespace {

// Finds where a small grey patch correlates best with an image, looking around a given centre.
// Both 8x8 entries pack their arguments into a Search8x8 and hand their kernels as lambdas to one
// template, which builds the integral tables and the patch sums before the shared scan reads them.
// The rectangle search checks every centre first, then reuses one scratch block for all searches:
// tables, patch sums, a row of dot products at a time, best cell, score, optional sub-pixel step.
// A window's sums come from the tables, so only the dot products touch all its pixels again. Each
// scratch block is released after its last reader has finished.
constexpr uint32_t kTableWords = kArea * kArea;

// The C 8x8 search: integral(x, y, side, sum, sq), patchSums(sum, sum2)
// and dots(nX, nY, count, out) are the kernels of the shape.
template <class Integral, class PatchSums, class Dots>
int32_t search8x8C(const Search8x8& s, int line, Integral integral, PatchSums patchSums, Dots dots)
{
    int32_t n = 0;
    // Also sets n, on which the table geometry below depends. Any result but kFound is passed on
    // before scratch is taken, so this exit has nothing to release.
    const int32_t started = start(s, n);
    if (started != kFound) return started;
    auto* block = static_cast<uint32_t*>(nrk::obtainScratch(3 * kTableWords * sizeof(uint32_t)));
    if (!block) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakNCCPatchC", line,
                       "sumTbl");
        return -1;
    }
    uint32_t* sumT = block;
    uint32_t* sqT = block + kTableWords;
    auto* noms = reinterpret_cast<int32_t (*)[kArea]>(block + 2 * kTableWords);
    // The 4 is half the patch side: windows centred up to n away cover 2n + 8 pixels a side. The
    // tables need one entry more than that: n = 5 gives e = 9, a side of 18 and the 19 entries of
    // a table row.
    const int32_t e = n + 4;
    integral(int32_t{s.srchX} - e, int32_t{s.srchY} - e, static_cast<uint32_t>(2 * e), sumT, sqT);
    // 16 bits are enough for 64 pixels: 64 x 255 = 16320.
    uint16_t patchSum = 0;
    uint32_t patchSum2 = 0;
    patchSums(&patchSum, &patchSum2);
    const int32_t result = scan(s, n, sumT, sqT, noms, patchSum, patchSum2, false, dots);
    // The scan reads all three tables, so the block goes back only once the result is held in a
    // local.
    nrk::loadRelaxed(nrkReleaseScratchBuffer_)(block);
    return result;
}

} // namespace

int32_t nrkNCCPatchOnCircle8x8u8C(const uint8_t* ptch8x8, const uint8_t* img, uint16_t imgW, uint16_t imgH,
                                  uint16_t srchX, uint16_t srchY, uint16_t srchR, int32_t filterLowVariance,
                                  uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float* subX,
                                  float* subY)
{
    const Search8x8 s{true,  ptch8x8, img,     imgW,       imgH, srchX, srchY, srchR, filterLowVariance,
                      bestX, bestY,   bestNCC, doSubPixel, subX, subY};
    // 196 is only the number printed after the @ of the assertion message; it selects nothing.
    return search8x8C(
        s, 196,
        [&](int32_t x, int32_t y, uint32_t side, uint32_t* sum, uint32_t* sq) {
            // The width is passed a second time as the stride: image rows are packed.
            nrkIntegratePatchu8C(img, imgW, imgH, imgW, x, y, side, side, sum, sq);
        },
        [&](uint16_t* sum, uint32_t* sum2) { nrkIntegrateImageLine64u8C(ptch8x8, sum, sum2); },
        [&](int32_t nX, int32_t nY, uint32_t count, int32_t* out) {
            nrkDotProduct8x8u8C(ptch8x8, img, imgW, imgH, nX, nY, count, out);
        });
}

int32_t nrkNCCPatchOnSquare8x8u8C(const uint8_t* ptch8x8, const uint8_t* img, uint16_t imgW, uint16_t imgH,
                                  uint16_t srchX, uint16_t srchY, uint16_t srchW, int32_t filterLowVariance,
                                  uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel, float* subX,
                                  float* subY)
{
    // false selects the square shape, and srchW takes the slot where the circle search passes its
    // radius.
    const Search8x8 s{false, ptch8x8, img,     imgW,       imgH, srchX, srchY, srchW, filterLowVariance,
                      bestX, bestY,   bestNCC, doSubPixel, subX, subY};
    return search8x8C(
        s, 418,
        [&](int32_t x, int32_t y, uint32_t side, uint32_t* sum, uint32_t* sq) {
            nrkIntegratePatchu8(img, imgW, imgH, x, y, side, side, sum, sq);
        },
        [&](uint16_t* sum, uint32_t* sum2) { nrkIntegrateImageLine64u8(ptch8x8, sum, sum2); },
        [&](int32_t nX, int32_t nY, uint32_t count, int32_t* out) {
            nrkDotProduct8x8u8(ptch8x8, img, imgW, imgH, nX, nY, count, out);
        });
}

// ---- Rectangle search ------------------------------------------------------

namespace nrk::ncc {

// Searches run in order and the first failure ends the run: earlier results stay, later entries
// keep the zeros written by the checking loop. A bad centre returns from that loop, before
// anything is searched or allocated.
nrkStatus searchRect(const RectSearch& r)
{
    // Halving makes the searched range odd: widths 10 and 11 both give nW = 5 and 11 columns.
    const uint64_t nW = r.searchWidth / 2, nH = r.searchHeight / 2;
    const uint64_t extW = nW + r.pw / 2, extH = nH + r.ph / 2;
    for (uint32_t i = 0; i < r.numSearches; ++i) {
        r.bestX[i] = r.bestY[i] = r.bestNCC[i] = 0;
        // Widened to 64 bits so that x + extW cannot wrap; x < extW is tested before x - extW is
        // formed.
        const uint64_t x = r.cx[i], y = r.cy[i];
        // Signed bounds (64-bit): an area wider than the image cannot pass,
        // and the window origin fits the integral's int32 position.
        if (x < extW || x + extW >= r.srcWidth || y < extH || y + extH >= r.srcHeight || x - extW > INT32_MAX ||
            y - extH > INT32_MAX)
            return NORLAK_EBADPARAM;
    }
    const uint64_t cols = 2 * nW + 1, rows = 2 * nH + 1;
    const uint64_t sumW = r.pw + cols, sumH = r.ph + rows;
    // One row of dot products, two integral tables and one numerator per position. An 8x8 patch
    // with a 10x10 search takes 11 + 2 x 19 x 19 + 11 x 11 = 854 words.
    const uint64_t words = cols + 2 * sumW * sumH + cols * rows;
    const auto release = loadRelaxed(nrkReleaseScratchBuffer_);
    auto* block = static_cast<uint32_t*>(obtainScratchAligned(scratchProduct(words, sizeof(uint32_t)), 16));
    if (!block) return NORLAK_ENORES;
    uint32_t* dots = block;
    uint32_t* sumT = dots + cols;
    uint32_t* sqT = sumT + sumW * sumH;
    auto* noms = reinterpret_cast<int32_t*>(sqT + sumW * sumH);
    const uint32_t area = r.pw * r.ph;
    const auto lineSums = NRK_HELPER_CALL(integrateImageLine_);
    const auto rowDots = NRK_HELPER_CALL(dotProductN_);
    // Integer variance of a window: 0 exactly for a constant one.
    auto exactVariance = [&](const WindowSums& w) {
        // For 64 pixels of value 10 the sums are 640 and 6400, and 640 x 640 / 64 = 6400 leaves 0.
        // The square is formed in 64 bits because it can exceed 32.
        return static_cast<uint32_t>(w.sum2 - (uint64_t{w.sum} * w.sum) / area);
    };
    nrkStatus status = NORLAK_SUCCESS;
    const uint8_t* patch = r.patches;
    // Patches lie back to back, area bytes each. Failures leave by break, not return, so that the
    // release below is always reached.
    for (uint32_t i = 0; i < r.numSearches && status == NORLAK_SUCCESS; ++i, patch += area) {
        const uint32_t x = r.cx[i], y = r.cy[i];
        // The added parity bit makes the side 2 nW + pw for odd patches too: pw = 9 and nW = 5
        // give 2 x 9 + 1 = 19, one less than sumW = 20.
        nrkIntegratePatchu8_v2(r.src, r.srcWidth, r.srcHeight, r.srcStride, static_cast<int32_t>(x - extW),
                               static_cast<int32_t>(y - extH), static_cast<uint32_t>(2 * extW + (r.pw & 1)),
                               static_cast<uint32_t>(2 * extH + (r.ph & 1)), sumT, sqT);
        uint16_t patchSum = 0;
        uint32_t patchSum2 = 0;
        lineSums(patch, area, &patchSum, &patchSum2);
        // The 8x8 searches' quotients with the area for 64, in integers
        // (sum x patchSum < 2^32): a float 1/area below the true one took
        // one off every quotient that was whole, so that windows of no
        // correlation competed with a numerator of 1.
        const uint32_t patchMean2 = static_cast<uint32_t>(uint64_t{patchSum} * patchSum / area);
        // A flat patch gives 0, which makes the loop below skip every window.
        const uint32_t denomPatch = patchSum2 > patchMean2 ? patchSum2 - patchMean2 : 0;
        // Compared as signed 64-bit, so a negative filter rejects nothing here.
        if (r.filter != 0 && int64_t{denomPatch} < r.filter) {
            r.bestNCC[i] = static_cast<uint32_t>(-127);
            status = NORLAK_EBADPARAM;
            break;
        }
        Best b;
        for (int64_t dy = -static_cast<int64_t>(nH); dy <= static_cast<int64_t>(nH); ++dy) {
            // Takes window centres, not corners; the kernel steps back half a patch itself.
            rowDots(patch, r.pw, r.ph, r.src, r.srcStride, static_cast<uint32_t>(x - nW),
                    static_cast<uint32_t>(y + dy), static_cast<uint32_t>(cols), dots);
            int32_t* cells = noms + static_cast<size_t>(dy + static_cast<int64_t>(nH)) * cols;
            for (uint64_t c = 0; c < cols; ++c) {
                // Table column 0 is x - extW, the left edge of the first window, so c and the row
                // index address window corners directly.
                const WindowSums w = windowSums(sumT, sqT, sumW, c, static_cast<size_t>(dy + int64_t(nH)), r.pw, r.ph);
                // The dot product expected without correlation. Sums of 640 and 1280 over 64
                // pixels give 12800, so a dot product of 13000 leaves a numerator of 200.
                const auto g = static_cast<uint32_t>(uint64_t{patchSum} * w.sum / area);
                // Cleared before any skip: scratch holds old data and the sub-pixel step is given
                // the whole numerator table.
                cells[c] = 0;
                const uint32_t denomImage = exactVariance(w);
                // The first test also keeps the unsigned subtraction below from wrapping.
                if (g >= dots[c] || denomPatch == 0 || denomImage == 0) continue;
                const auto nom = static_cast<int32_t>(dots[c] - g);
                cells[c] = nom;
                if (b.consider(nom, denomImage)) {
                    b.dx = static_cast<int32_t>(int64_t(c) - int64_t(nW));
                    b.dy = static_cast<int32_t>(dy);
                    b.sum = w.sum;
                    b.sum2 = w.sum2;
                    r.bestX[i] = static_cast<uint32_t>(x + b.dx);
                    r.bestY[i] = static_cast<uint32_t>(y + dy);
                }
            }
        }
        if (!b.found) {
            status = NORLAK_EFAIL;
            break;
        }
        const int32_t best = score(b.nom, exactVariance({b.sum, b.sum2}), denomPatch, r.filter);
        r.bestNCC[i] = static_cast<uint32_t>(best);
        // bestX and bestY already hold the rejected position here, unlike the exits above, which
        // leave them 0.
        if (r.filter != 0 && best == -127) {
            status = NORLAK_EFAIL;
            break;
        }
        if (r.findSubPixel)
            subPixel(b, static_cast<int32_t>(nW), static_cast<int32_t>(nH), noms, cols, best, r.subX + i, r.subY + i,
                     [&](size_t col, size_t row, int32_t nom) {
                         // Variances are not stored but rebuilt from the tables, so this must run
                         // before the next search overwrites them. The filter is passed as 0,
                         // whatever the caller's setting.
                         return score(nom, exactVariance(windowSums(sumT, sqT, sumW, col, row, r.pw, r.ph)),
                                      denomPatch, 0);
                     });
    }
    release(block);
    return status;
}

} // namespace nrk::ncc

nrkStatus nrkNCCPatchesOnRectu8C(const uint8_t* patches, uint32_t patchWidth, uint32_t patchHeight,
                                 const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 const uint32_t* searchCenterX, const uint32_t* searchCenterY, uint32_t searchWidth,
                                 uint32_t searchHeight, int32_t filterLowVariance, uint32_t* bestX, uint32_t* bestY,
                                 uint32_t* bestNCC, int32_t findSubPixel, float32_t* subX, float32_t* subY,
                                 uint32_t numSearches)
{
    // Positional initialisation: the order must follow the fields of RectSearch, and neighbours of
    // the same type would swap silently.
    return searchRect({patches, patchWidth, patchHeight, src, srcWidth, srcHeight, srcStride, searchCenterX,
                       searchCenterY, searchWidth, searchHeight, filterLowVariance, bestX, bestY, bestNCC,
                       findSubPixel, subX, subY, numSearches});
}

// ---- Inner kernels of the rectangle search ----------------------------------

void integrateImageLineC(const uint8_t* pxls, uint32_t length, uint16_t* sum, uint32_t* sum2)
{
    // Totals stay in locals and are stored once after the loop, so a length of 0 yields 0 for
    // both.
    uint32_t s = 0, q = 0;
    for (uint32_t i = 0; i < length; ++i) {
        s += pxls[i];
        q += uint32_t{pxls[i]} * pxls[i];
    }
    *sum = static_cast<uint16_t>(s);
    *sum2 = q;
}

void dotProductNC(const uint8_t* ptch, uint32_t patch_w, uint32_t patch_h, const uint8_t* img, uint32_t imgS,
                  uint32_t nX, uint32_t nY, uint32_t nNum, uint32_t* dotProducts)
{
    // Moves from the first window's centre to its top-left pixel: nX = 9 with a patch width of 8
    // starts at column 5. nX and nY must be at least half the patch, or the unsigned subtraction
    // wraps.
    const uint8_t* first = img + (size_t{nY} - patch_h / 2) * imgS + (size_t{nX} - patch_w / 2);
    nrk::ncc::dotRowsC(ptch, patch_w, patch_h, first, imgS, 0, nNum, dotProducts);
}
