// Descriptor searches beside the KD-tree, built as the least their entries
// ask:
// - nrkDescriptorSampledMeanAndVar36f32: the tree's split statistics on
//   float descriptors (row vind[k] at src + 36*vind[k]) over vind[first ..
//   min(last, first + 100)]; mean = sum * (1/count), var = the undivided
//   sum of squared deviations, sums in k order; the rows are copied to temp
//   when it is given; -1 for first < 0 or first > last.
// - nrkSort8Scoresf32: see cpu/norlakDescriptorSearch.h.
// - nrkKMeansTreeSearch36x10s8: greedy descent of a hierarchical k-means
//   (vocabulary) tree. Node n has nodeNumChildren[n] (1 to 10) children in
//   slots 10n + c; from node 0 the child of largest dot(center, key) *
//   invLenQ32 (exact in 64 bits, ties to the lower c) is taken; an index
//   below numNodes is descended into, any other is the leaf returned.
//   Malformed trees (no node 0, a node without children or with more than
//   10, a child 0, a path longer than numNodes) give 0.
// - nrkLinearSearchPrepare8x36s8 (member _v2): sorts the rows, inverse
//   lengths and target ids stably by target in place; idxLUT[prepared row]
//   = original row; dbLUT[2t], dbLUT[2t+1] = first row and row count of
//   target t for every t < numDBLUT. An id >= numDBLUT or no scratch: -1
//   and nothing changed.
// - nrkLinearSearch8x36s8: brute-force nearest neighbour by target. The
//   distance is the Q31 cosine distance 2^31 - floor(dot * invA * invB /
//   2^45) of Q38 inverse lengths, exact in 128 bits and clamped to 32 bits.
//   For each source descriptor the nearest row among the targets not
//   ignored (ties to the lower row; target rows from dbLUT, ranges beyond
//   numDescDB cut off) is appended when its distance is below
//   maxDistanceQ31, up to maxNumCorrespondences.
#include "cpu/norlakDescriptorSearch.h"
#include "cpu/norlakKDTree.h"

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstring>

using namespace nrk::descriptor;

namespace {

int32_t dot36(const int8_t* a, const int8_t* b)
{
    int32_t s = 0;
    for (int i = 0; i < 36; ++i) s += int32_t{a[i]} * b[i];
    return s;
}

} // namespace

int32_t nrkDescriptorSampledMeanAndVar36f32C(const float32_t* src, int32_t first, int32_t last, int32_t* vind,
                                             float32_t* means, float32_t* vars, float32_t* temp)
{
    if (first < 0 || first > last) return -1;
    nrk::kdtree::meanVarScalar(
        nrk::kdtree::sampledLast(first, last) - first + 1,
        [&](int32_t k, float* out) {
            std::memcpy(out, src + static_cast<ptrdiff_t>(vind[first + k]) * 36, 36 * sizeof(float));
        },
        means, vars, temp);
    return 0;
}

void nrkSort8Scoresf32C(float32_t* inScores, float32_t* outScores) { sort8Scalar(inScores, outScores); }

uint32_t nrkKMeansTreeSearch36x10s8C(const int8_t* nodeChildrenCenter, const uint32_t* nodeChildrenInvLenQ32,
                                     const uint32_t* nodeChildrenIndex, const uint8_t* nodeNumChildren,
                                     uint32_t numNodes, const int8_t* key)
{
    uint32_t n = 0;
    for (uint32_t depth = 0; depth < numNodes; ++depth) {
        const uint32_t nc = nodeNumChildren[n];
        if (nc == 0 || nc > 10) return 0;
        int64_t best = 0;
        uint32_t bestChild = 0;
        for (uint32_t c = 0; c < nc; ++c) {
            const size_t slot = size_t{n} * 10 + c;
            const int64_t score = int64_t{dot36(nodeChildrenCenter + slot * 36, key)} * nodeChildrenInvLenQ32[slot];
            if (c == 0 || score > best) {
                best = score;
                bestChild = nodeChildrenIndex[slot];
            }
        }
        if (bestChild == 0) return 0;
        if (bestChild >= numNodes) return bestChild;
        n = bestChild;
    }
    return 0;
}

int32_t nrkLinearSearchPrepare8x36s8_v2C(uint32_t* dbLUT, uint32_t numDBLUT, int8_t* descDB,
                                         uint32_t* descDBInvLenQ38, uint16_t* descDBTargetId, uint32_t* idxLUT,
                                         uint32_t numDescDB)
{
    const size_t n = numDescDB;
    for (size_t r = 0; r < n; ++r)
        if (descDBTargetId[r] >= numDBLUT) return -1;
    // Copies of the rows, lengths and ids, then the first row of each target.
    const uint64_t bytes = uint64_t{n} * (36 + 4 + 2) + uint64_t{numDBLUT} * 4;
    void* block = nrk::obtainScratchAligned(bytes ? bytes : 1, 16);
    if (!block) return -1;
    uint32_t* next = static_cast<uint32_t*>(block);
    uint32_t* lens = next + numDBLUT;
    uint16_t* ids = reinterpret_cast<uint16_t*>(lens + n);
    int8_t* rows = reinterpret_cast<int8_t*>(ids + n);
    std::memcpy(rows, descDB, n * 36);
    std::memcpy(lens, descDBInvLenQ38, n * 4);
    std::memcpy(ids, descDBTargetId, n * 2);
    std::memset(next, 0, size_t{numDBLUT} * 4);
    for (size_t r = 0; r < n; ++r) ++next[ids[r]];
    uint32_t start = 0;
    for (uint32_t t = 0; t < numDBLUT; ++t) {
        dbLUT[2 * size_t{t}] = start;
        dbLUT[2 * size_t{t} + 1] = next[t];
        const uint32_t c = next[t];
        next[t] = start;
        start += c;
    }
    for (size_t r = 0; r < n; ++r) {
        const uint32_t p = next[ids[r]]++;
        std::memcpy(descDB + size_t{p} * 36, rows + r * 36, 36);
        descDBInvLenQ38[p] = lens[r];
        descDBTargetId[p] = ids[r];
        idxLUT[p] = static_cast<uint32_t>(r);
    }
    nrk::loadRelaxed(nrkReleaseScratchBuffer_)(block);
    return 0;
}

void nrkLinearSearch8x36s8C(const uint32_t* dbLUT, uint32_t numDBLUT, const int8_t* descDB,
                            const uint32_t* descDBInvLenQ38, const uint16_t* /*descDBTargetId: dbLUT lists the rows*/,
                            uint32_t numDescDB, const int8_t* srcDesc, const uint32_t* srcDescInvLenQ38,
                            const uint32_t* srcDescIdx, uint32_t numSrcDesc, const uint16_t* targetsToIgnore,
                            uint32_t numTargetsToIgnore, uint32_t maxDistanceQ31, uint32_t* correspondenceDBIdx,
                            uint32_t* correspondencSrcDescIdx, uint32_t* correspondenceDistanceQ31,
                            uint32_t maxNumCorrespondences, uint32_t* numCorrespondences)
{
    *numCorrespondences = 0;
    uint32_t found = 0;
    for (uint32_t s = 0; s < numSrcDesc && found < maxNumCorrespondences; ++s) {
        const int8_t* a = srcDesc + size_t{s} * 36;
        bool have = false;
        uint32_t best = 0, bestRow = 0;
        for (uint32_t t = 0; t < numDBLUT; ++t) {
            bool ignored = false;
            for (uint32_t k = 0; k < numTargetsToIgnore && !ignored; ++k) ignored = targetsToIgnore[k] == t;
            if (ignored) continue;
            const uint64_t first = dbLUT[2 * size_t{t}];
            const uint64_t end0 = first + dbLUT[2 * size_t{t} + 1];
            const uint64_t end = end0 < numDescDB ? end0 : numDescDB;
            for (uint64_t r = first; r < end; ++r) {
                const __int128 prod = static_cast<__int128>(dot36(a, descDB + r * 36)) * srcDescInvLenQ38[s] *
                                      descDBInvLenQ38[r];
                const __int128 d = (static_cast<__int128>(1) << 31) - (prod >> 45);
                const uint32_t dist = d < 0 ? 0u : (d > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(d));
                if (!have || dist < best || (dist == best && r < bestRow)) {
                    have = true;
                    best = dist;
                    bestRow = static_cast<uint32_t>(r);
                }
            }
        }
        if (have && best < maxDistanceQ31) {
            correspondenceDBIdx[found] = bestRow;
            correspondencSrcDescIdx[found] = srcDescIdx[s];
            correspondenceDistanceQ31[found] = best;
            ++found;
        }
    }
    *numCorrespondences = found;
}
