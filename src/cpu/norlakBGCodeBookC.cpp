// Background code book: the classic per-pixel code-word model for
// three-channel 8-bit video (the legacy code-book background model).
//
// - Create(width, height, cbmodel) returns the width x height map of word
//   lists (all empty) and stores the model in *cbmodel; bounds start at
//   cbBound 10, minMod 3, maxMod 10 per channel, the model time at 0. A
//   zero size or no memory gives NULL (and *cbmodel NULL).
// - Release frees every word, the map and the model, *cbmodel = NULL.
// - Config copies each given triple (cbBound, minMod, maxMod); a NULL
//   pointer keeps that triple.
// - Update advances the model time t by one and, for each pixel p whose
//   mask byte is 0 (all pixels without a mask), looks for the first word
//   whose learnLow..learnHigh holds p in every channel: that word takes
//   tLastUpdate = t, widens min/max to p, and moves learnLow down by one
//   where it lies above p - cbBound and learnHigh up by one where it lies
//   below p + cbBound (bounds saturated to 0..255). Without such a word a
//   new one is put first in the list with min = max = p, learnLow/High =
//   p -/+ cbBound, tLastUpdate = t, stale 0. Every word of the list keeps
//   stale = the longest time it went without an update. *updateTime (when
//   given) receives t.
// - Diff writes 255 where no word's box min - minMod .. max + maxMod holds
//   the pixel in every channel, 0 elsewhere, and counts the 255s in
//   *numFgMask (when given).
// - ClearStale, at pixels whose mask byte is 0, drops the words whose stale
//   exceeds staleThresh; the others restart (stale 0, tLastUpdate t).
// A map, or a size, that is not the model's is refused (logged, nothing
// changed). Words come from blocks of the model's own pool, so updating
// costs no allocation per word; a block that cannot be obtained leaves the
// pixel without its new word (logged once per update). Update and Diff ask
// the helper kernels (cpu/norlakBGCodeBook.h) first, for runs of pixels,
// whether each pixel's first word settles it.
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBGCodeBook.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kBlockWords = 4096;
// Pixels a first-word test covers at once.
constexpr uint32_t kRun = 256;

struct WordBlock {
    WordBlock* next;
    nrkBGCodeWord words[kBlockWords];
};

struct CodeBookModel {
    uint32_t width, height;
    nrkBGCodeWord** map;
    uint8_t cbBound[3], minMod[3], maxMod[3];
    int32_t t;
    WordBlock* blocks;
    nrkBGCodeWord* freeWords;
};

void refused(const char* text)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "Assertion failed @%s: %s\n", nrk::callerEntry(), text);
}

nrkBGCodeWord* newWord(CodeBookModel& m)
{
    if (!m.freeWords) {
        auto* block = static_cast<WordBlock*>(std::malloc(sizeof(WordBlock)));
        if (!block) return nullptr;
        block->next = m.blocks;
        m.blocks = block;
        for (uint32_t i = 0; i < kBlockWords; ++i) block->words[i].next = i + 1 < kBlockWords ? &block->words[i + 1] : nullptr;
        m.freeWords = block->words;
    }
    nrkBGCodeWord* w = m.freeWords;
    m.freeWords = w->next;
    return w;
}

void freeWord(CodeBookModel& m, nrkBGCodeWord* w)
{
    w->next = m.freeWords;
    m.freeWords = w;
}

// The model behind cbmodel when cbMap and the size are its own.
CodeBookModel* modelFor(void* cbmodel, nrkBGCodeWord** cbMap, uint32_t width, uint32_t height)
{
    auto* m = static_cast<CodeBookModel*>(cbmodel);
    if (m->map != cbMap || m->width != width || m->height != height) {
        refused("cbMap and size of the model");
        return nullptr;
    }
    return m;
}

uint8_t sat(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The word's learning box holds the pixel in every channel.
bool learns(const nrkBGCodeWord& e, const uint8_t* v)
{
    return (e.learnLow[0] <= v[0]) & (v[0] <= e.learnHigh[0]) & (e.learnLow[1] <= v[1]) & (v[1] <= e.learnHigh[1]) &
           (e.learnLow[2] <= v[2]) & (v[2] <= e.learnHigh[2]);
}

// stale keeps the longest time the word went without an update (time
// differences taken modulo 2^32, as the clock wraps).
void age(nrkBGCodeWord& e, int32_t t)
{
    const int32_t gap = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(e.tLastUpdate));
    if (gap > e.stale) e.stale = gap;
}

// A pixel whose first word does not simply take it: the words before the
// first one that holds it age, that word learns, the words after it age;
// without such a word a new one goes first. False when no word could be had.
bool learnPixel(CodeBookModel& m, nrkBGCodeWord*& head, const uint8_t* p, int32_t t, const int* bound)
{
    nrkBGCodeWord* e = head;
    const uint8_t v[3] = {p[0], p[1], p[2]};
    // Words before the first one that holds the pixel only age.
    while (e && !learns(*e, v)) {
        age(*e, t);
        e = e->next;
    }
    if (e) {
        e->tLastUpdate = t;
        // Stores only where a byte changes: a steady scene changes none.
        for (int c = 0; c < 3; ++c) {
            const int lo = v[c] - bound[c], hi = v[c] + bound[c];
            const uint8_t low = e->learnLow[c], high = e->learnHigh[c];
            if (v[c] < e->min[c]) e->min[c] = v[c];
            if (v[c] > e->max[c]) e->max[c] = v[c];
            // Above sat(v - bound) is above both v - bound and 0 (below sat(v + bound) likewise).
            if (low > lo && low > 0) e->learnLow[c] = static_cast<uint8_t>(low - 1);
            if (high < hi && high < 255) e->learnHigh[c] = static_cast<uint8_t>(high + 1);
        }
        if (e->stale < 0) e->stale = 0; // its own gap is 0
        for (e = e->next; e; e = e->next) age(*e, t);
        return true;
    }
    e = newWord(m);
    if (!e) return false;
    for (int c = 0; c < 3; ++c) {
        e->min[c] = e->max[c] = v[c];
        e->learnLow[c] = sat(v[c] - bound[c]);
        e->learnHigh[c] = sat(v[c] + bound[c]);
    }
    e->tLastUpdate = t;
    e->stale = 0;
    e->next = head;
    head = e;
    return true;
}

} // namespace

nrkBGCodeWord** nrkCreateBGCodeBookModelC(uint32_t srcWidth, uint32_t srcHeight, void** cbmodel)
{
    *cbmodel = nullptr;
    const uint64_t n = uint64_t{srcWidth} * srcHeight;
    if (n == 0) return nullptr;
    auto* m = static_cast<CodeBookModel*>(std::malloc(sizeof(CodeBookModel)));
    auto** map = static_cast<nrkBGCodeWord**>(std::calloc(n, sizeof(nrkBGCodeWord*)));
    if (!m || !map) {
        std::free(m);
        std::free(map);
        return nullptr;
    }
    *m = CodeBookModel{srcWidth, srcHeight, map, {10, 10, 10}, {3, 3, 3}, {10, 10, 10}, 0, nullptr, nullptr};
    *cbmodel = m;
    return map;
}

void nrkReleaseBGCodeBookModelC(void** cbmodel)
{
    auto* m = static_cast<CodeBookModel*>(*cbmodel);
    if (!m) return;
    for (WordBlock* b = m->blocks; b;) {
        WordBlock* next = b->next;
        std::free(b);
        b = next;
    }
    std::free(m->map);
    std::free(m);
    *cbmodel = nullptr;
}

void nrkConfigBGCodeBookModelC(void* cbmodel, uint8_t* cbBound, uint8_t* minMod, uint8_t* maxMod)
{
    auto* m = static_cast<CodeBookModel*>(cbmodel);
    if (cbBound) std::memcpy(m->cbBound, cbBound, 3);
    if (minMod) std::memcpy(m->minMod, minMod, 3);
    if (maxMod) std::memcpy(m->maxMod, maxMod, 3);
}

void nrkBGCodeBookUpdateu8C(void* cbmodel, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                            uint32_t srcStride, const uint8_t* fgMask, uint32_t fgMaskStride, nrkBGCodeWord** cbMap,
                            int32_t* updateTime)
{
    CodeBookModel* m = modelFor(cbmodel, cbMap, srcWidth, srcHeight);
    if (!m) return;
    const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(m->t) + 1);
    m->t = t;
    // The model's bounds in locals: the byte stores into the words could
    // reach them as far as the compiler knows.
    const int bound[3] = {m->cbBound[0], m->cbBound[1], m->cbBound[2]};
    bool short_ = false;
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const uint8_t* row = src + size_t{y} * srcStride;
        const uint8_t* mask = fgMask ? fgMask + size_t{y} * fgMaskStride : nullptr;
        nrkBGCodeWord** cell = cbMap + size_t{y} * srcWidth;
        uint8_t fits[kRun];
        for (uint32_t x0 = 0; x0 < srcWidth; x0 += kRun) {
            const uint32_t end = std::min(x0 + kRun, srcWidth);
            NRK_HELPER_CALL(codeBookStill_)(cell + x0, row + size_t{x0} * 3, end - x0, m->cbBound, fits);
            for (uint32_t x = x0; x < end; ++x) {
                if (mask && mask[x]) continue;
                if (!fits[x - x0]) {
                    short_ |= !learnPixel(*m, cell[x], row + size_t{x} * 3, t, bound);
                    continue;
                }
                // The first word holds the pixel and learns nothing: only its
                // time moves, and the words after it age.
                nrkBGCodeWord* e = cell[x];
                e->tLastUpdate = t;
                if (e->stale < 0) e->stale = 0; // its own gap is 0
                for (e = e->next; e; e = e->next) age(*e, t);
            }
        }
    }
    if (short_) refused("code word memory");
    if (updateTime) *updateTime = t;
}

void nrkBGCodeBookDiffu8C(void* cbmodel, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint8_t* fgMask, uint32_t fgMaskStride, nrkBGCodeWord** cbMap, int32_t* numFgMask)
{
    CodeBookModel* m = modelFor(cbmodel, cbMap, srcWidth, srcHeight);
    if (!m) return;
    // Background when some word's box min - minMod .. max + maxMod holds
    // the pixel in every channel.
    const uint8_t mods[6] = {m->minMod[0], m->minMod[1], m->minMod[2], m->maxMod[0], m->maxMod[1], m->maxMod[2]};
    uint32_t count = 0;
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const uint8_t* row = src + size_t{y} * srcStride;
        uint8_t* mask = fgMask + size_t{y} * fgMaskStride;
        nrkBGCodeWord* const* cell = cbMap + size_t{y} * srcWidth;
        uint8_t fits[kRun];
        for (uint32_t x0 = 0; x0 < srcWidth; x0 += kRun) {
            const uint32_t end = std::min(x0 + kRun, srcWidth);
            NRK_HELPER_CALL(codeBookInBox_)(cell + x0, row + size_t{x0} * 3, end - x0, mods, fits);
            for (uint32_t x = x0; x < end; ++x) {
                if (fits[x - x0]) {
                    mask[x] = 0;
                    continue;
                }
                // The first word's box does not hold the pixel: ask the others.
                const nrkBGCodeWord* e = cell[x];
                while (e && !nrk::codebook::inBox(e, row + size_t{x} * 3, mods)) e = e->next;
                mask[x] = e ? 0 : 255;
                count += !e;
            }
        }
    }
    if (numFgMask) *numFgMask = static_cast<int32_t>(count);
}

void nrkBGCodeBookClearStaleu8C(void* cbmodel, int32_t staleThresh, const uint8_t* fgMask, uint32_t fgMaskWidth,
                                uint32_t fgMaskHeight, uint32_t fgMaskStride, nrkBGCodeWord** cbMap)
{
    CodeBookModel* m = modelFor(cbmodel, cbMap, fgMaskWidth, fgMaskHeight);
    if (!m) return;
    for (uint32_t y = 0; y < fgMaskHeight; ++y) {
        const uint8_t* mask = fgMask + size_t{y} * fgMaskStride;
        nrkBGCodeWord** cell = cbMap + size_t{y} * fgMaskWidth;
        for (uint32_t x = 0; x < fgMaskWidth; ++x) {
            if (mask[x]) continue;
            nrkBGCodeWord** link = &cell[x];
            while (nrkBGCodeWord* e = *link) {
                if (e->stale > staleThresh) {
                    *link = e->next;
                    freeWord(*m, e);
                } else {
                    e->stale = 0;
                    e->tLastUpdate = m->t;
                    link = &e->next;
                }
            }
        }
    }
}

void codeBookStillC(nrkBGCodeWord* const* cell, const uint8_t* rgb, uint32_t n, const uint8_t* cbBound, uint8_t* fits)
{
    const uint8_t bound[3] = {cbBound[0], cbBound[1], cbBound[2]};
    for (uint32_t x = 0; x < n; ++x) fits[x] = nrk::codebook::still(cell[x], rgb + size_t{x} * 3, bound) ? 1 : 0;
}

void codeBookInBoxC(nrkBGCodeWord* const* cell, const uint8_t* rgb, uint32_t n, const uint8_t* mods, uint8_t* fits)
{
    const uint8_t m[6] = {mods[0], mods[1], mods[2], mods[3], mods[4], mods[5]};
    for (uint32_t x = 0; x < n; ++x) fits[x] = nrk::codebook::inBox(cell[x], rgb + size_t{x} * 3, m) ? 1 : 0;
}
