// KD-tree of 36-element signed 8-bit descriptors with inverse lengths: a
// randomised-style KD-tree whose generator is re-seeded before every draw, so
// every draw is 0 (the shuffle is a fixed rotation, the split dimension the
// one of largest variance), and a best-bin-first query with a budget of leaf
// checks. The same member sits in every slot; distances come from the public
// nrkSumOfSquaredDiffs36xNs8, which follows its own kind.
//
// Memory comes from the C allocator, every block reported to the heap
// statistics. Every size is computed in size_t: maxNNs and 2*numVectors may
// exceed 32 bits' worth of bytes. The query's result list holds at most
// min(maxNNs, numVectors) entries, the most it can ever hold (one per
// vector), so a huge maxNNs does not ask for memory it cannot use.
#include "cpu/norlakKDTree.h"

#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakRuntime.h"
#include "common/norlakMem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nrk::kdtree;

namespace {

void* trackedAlloc(size_t bytes)
{
    void* p = std::malloc(bytes ? bytes : 1);
    if (p) nrkHeapStatsMalloc(bytes);
    return p;
}

void trackedFree(void* p, size_t bytes)
{
    if (!p) return;
    nrkHeapStatsFree(bytes);
    std::free(p);
}

template <class T>
T* allocArray(size_t n)
{
    return static_cast<T*>(trackedAlloc(n * sizeof(T)));
}

template <class T>
void freeArray(T*& p, size_t n)
{
    trackedFree(p, n * sizeof(T));
    p = nullptr;
}

void logStorage() { nrk::logMessage(nrk::kLogError, nrk::kTagLib, "NULL storage pointer\n"); }

void logAssert(int line, const char* what)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakKDTree36s8f32C", line,
                   what);
}

struct Vector36 {
    const int8_t* vector;
    float invLen;
};

struct DataManager {
    int numVectors;
    Vector36* vectors;
};

struct Node {
    int divfeat; // inner: split dimension; leaf: vector index
    float divval;
    int32_t nchild1, nchild2; // -1 for a leaf
};

struct Pool {
    int32_t usedlevel;
    Node* block; // 2*numVectors nodes
};

struct Branch {
    int32_t node;
    float mindistsq;
};

struct Heap {
    Branch* heap; // used from index 1
    size_t length;
    size_t count;
};

struct Pair {
    int first;
    float second;
};

struct Results {
    Pair* contents;
    size_t size;
    size_t wanted; // the list is full at this many entries
    bool full() const { return size >= wanted; }
};

struct Tree {
    int32_t* vind;
    int32_t checkID;
    int size_;
    float* mean;
    float* var;
    float* temp;
    int32_t trees;
    Heap* heap;
    Pool* pool;
    DataManager* dataManager;
    size_t nnsToFind;
    uint32_t searchLevelCount;
    float maxDist;
};

constexpr float kUnboundedDist = 123663.0f;

// ---- Heap -------------------------------------------------------------------

void heapInsert(Heap& h, Branch b)
{
    if (h.count + 1 == h.length) return; // full: the branch is dropped
    size_t i = ++h.count;
    h.heap[i] = b;
    while (i > 1 && h.heap[i].mindistsq < h.heap[i / 2].mindistsq) {
        const Branch t = h.heap[i];
        h.heap[i] = h.heap[i / 2];
        h.heap[i / 2] = t;
        i /= 2;
    }
}

void heapify(Heap& h, size_t i)
{
    for (;;) {
        const size_t l = 2 * i, r = l + 1;
        if (l > h.count) return;
        size_t c = l;
        if (r <= h.count && h.heap[r].mindistsq < h.heap[l].mindistsq) c = r;
        if (!(h.heap[c].mindistsq < h.heap[i].mindistsq)) return;
        const Branch t = h.heap[i];
        h.heap[i] = h.heap[c];
        h.heap[c] = t;
        i = c;
    }
}

bool heapPopMin(Heap& h, Branch* out)
{
    if (h.count == 0) return false;
    *out = h.heap[1];
    h.heap[1] = h.heap[h.count];
    h.heap[h.count] = *out;
    --h.count;
    heapify(h, 1);
    return true;
}

// ---- Build --------------------------------------------------------------------

void clearTree(Tree& t)
{
    const size_t n = static_cast<size_t>(t.size_);
    freeArray(t.vind, n);
    if (t.heap) {
        freeArray(t.heap->heap, t.heap->length);
        Heap* h = t.heap;
        freeArray(h, 1);
        t.heap = nullptr;
    }
    freeArray(t.mean, kDims);
    freeArray(t.var, kDims);
    freeArray(t.temp, size_t{110} * kDims);
    t.trees = -1;
}

int treeInit(Tree& t, int numVectors)
{
    std::memset(&t, 0, sizeof t);
    t.checkID = -1000;
    t.trees = -1;
    t.pool = allocArray<Pool>(1);
    if (!t.pool) {
        logAssert(452, "KDTrees36s8f32_tree->pool");
        return -1;
    }
    const size_t nodes = 2 * static_cast<size_t>(numVectors);
    t.pool->block = allocArray<Node>(nodes);
    if (!t.pool->block) {
        freeArray(t.pool, 1);
        logStorage();
        return -1;
    }
    t.pool->usedlevel = 0;
    t.maxDist = kUnboundedDist;
    return 0;
}

inline float scaled(const Vector36& v, int i) { return static_cast<float>(v.vector[i]) * v.invLen; }

int selectDivision(const float* var)
{
    float topVal[5] = {};
    int topIdx[5] = {};
    for (int d = 0; d < kDims; ++d) {
        if (!(var[d] > topVal[4])) continue;
        int j = 4;
        while (j > 0 && topVal[j - 1] < var[d]) {
            topVal[j] = topVal[j - 1];
            topIdx[j] = topIdx[j - 1];
            --j;
        }
        topVal[j] = var[d];
        topIdx[j] = d;
    }
    int rnd = static_cast<int>(static_cast<double>(randValue(100)) * (1.0 / 2147483648.0) * 5);
    if (rnd < 0 || rnd >= 5) rnd = 0;
    return topIdx[rnd];
}

// Rows vind[first .. last] whose element divfeat (scaled) is below divval
// first, the others after; returns the index of the first of the others.
int32_t partition(Tree& t, int32_t first, int32_t last, int divfeat, float divval)
{
    const Vector36* vec = t.dataManager->vectors;
    int32_t i = first, j = last;
    while (i <= j) {
        if (divval > scaled(vec[t.vind[i]], divfeat)) {
            ++i;
        } else {
            const int32_t s = t.vind[i];
            t.vind[i] = t.vind[j];
            t.vind[j] = s;
            --j;
        }
    }
    return i;
}

// Split element and value of the rows vind[first .. last]: the element of
// largest variance at its mean, over the rows vind[first .. statsLast].
void splitStatistics(Tree& t, int32_t first, int32_t statsLast, int* divfeat, float* divval)
{
    const Vector36* vec = t.dataManager->vectors;
    const bool inTemp = statsLast - first < kMaxSampled; // temp holds the rows for the second pass
    meanVarScalar(
        statsLast - first + 1,
        [&](int32_t k, float* out) {
            const Vector36& v = vec[t.vind[first + k]];
            for (int i = 0; i < kDims; ++i) out[i] = scaled(v, i);
        },
        t.mean, t.var, inTemp ? t.temp : nullptr);
    *divfeat = selectDivision(t.var);
    *divval = t.mean[*divfeat];
}

struct Pending {
    int32_t first, last;
    int32_t* slot;
};

// A row with an infinite or NaN scaled value has an infinite or NaN distance
// to every query, so it is never reported; in the split statistics it would
// make the means and variances infinite or NaN, and the splits that follow
// (always the same element, peeling one row at a time) add that element's
// distance once per level, a bound above the true distance that hides
// nearer rows. Such rows are left out of the tree altogether.
bool finiteRow(const Vector36& v)
{
    for (int i = 0; i < kDims; ++i)
        if (!std::isfinite(scaled(v, i))) return false;
    return true;
}

// stack: room for numVectors pending ranges. Every pushed range is a right
// half still to build, at most one per level of the current path. Returns
// the number of rows in the tree (its rows vind[0 .. count - 1]); with none
// the root is not written.
int32_t divideTree(Tree& t, Pending* stack, int32_t* root)
{
    const int n = t.size_;
    for (int i = 0; i < n; ++i) t.vind[i] = i;
    for (int k = n; k >= 1; --k) {
        int rnd = static_cast<int>(static_cast<double>(randValue(100)) * (1.0 / 2147483648.0) * k);
        if (rnd < 0 || rnd >= n) rnd = 0;
        const int32_t s = t.vind[k - 1];
        t.vind[k - 1] = t.vind[rnd];
        t.vind[rnd] = s;
    }
    const Vector36* vec = t.dataManager->vectors;
    int32_t count = 0;
    for (int i = 0; i < n; ++i)
        if (finiteRow(vec[t.vind[i]])) t.vind[count++] = t.vind[i];
    if (count == 0) return 0;

    size_t top = 0;
    Node* nodes = t.pool->block;
    Pending cur{0, count - 1, root};
    for (;;) {
        const int32_t id = t.pool->usedlevel++;
        *cur.slot = id;
        Node& node = nodes[id];
        if (cur.first == cur.last) {
            node.divfeat = t.vind[cur.first];
            node.divval = 0.0f;
            node.nchild1 = node.nchild2 = -1;
        } else {
            int divfeat;
            float divval;
            splitStatistics(t, cur.first, sampledLast(cur.first, cur.last), &divfeat, &divval);
            int32_t e = partition(t, cur.first, cur.last, divfeat, divval);
            const auto oneSided = [&] { return e == cur.first || e == cur.last + 1; };
            // A split of the sampled rows that leaves one side empty is taken
            // again over the whole range. The query bounds the far side by
            // the distance to divval in divfeat, which holds only while every
            // row lies on its side of divval: when the whole range is still
            // one-sided its rows agree in divfeat up to the rounding of the
            // mean, and the split moves to their largest value there (rows
            // equal to it on the right); only rows that all agree exactly are
            // halved at the index midpoint, their common value kept.
            if (oneSided() && sampledLast(cur.first, cur.last) != cur.last) {
                splitStatistics(t, cur.first, cur.last, &divfeat, &divval);
                e = partition(t, cur.first, cur.last, divfeat, divval);
            }
            if (oneSided()) {
                divval = scaled(vec[t.vind[cur.first]], divfeat);
                for (int32_t k = cur.first + 1; k <= cur.last; ++k) {
                    const float x = scaled(vec[t.vind[k]], divfeat);
                    if (x > divval) divval = x;
                }
                e = partition(t, cur.first, cur.last, divfeat, divval);
                if (oneSided()) e = (cur.first + cur.last + 1) / 2;
            }
            node.divfeat = divfeat;
            node.divval = divval;
            node.nchild1 = node.nchild2 = -1;
            stack[top++] = Pending{e, cur.last, &node.nchild2};
            cur = Pending{cur.first, e - 1, &node.nchild1};
            continue;
        }
        if (top == 0) break;
        cur = stack[--top];
    }
    return count;
}

int buildIndex(Tree& t, DataManager* dm)
{
    clearTree(t);
    t.size_ = dm->numVectors;
    t.dataManager = dm;
    const size_t n = static_cast<size_t>(dm->numVectors);
    t.heap = allocArray<Heap>(1);
    if (t.heap) {
        t.heap->length = n + 1;
        t.heap->count = 0;
        t.heap->heap = allocArray<Branch>(n + 1);
    }
    if (!t.heap || !t.heap->heap) {
        clearTree(t);
        return -1;
    }
    t.checkID = -1000;
    if (n == 0) {
        clearTree(t);
        return -2;
    }
    t.vind = allocArray<int32_t>(n);
    t.mean = allocArray<float>(kDims);
    t.var = allocArray<float>(kDims);
    t.temp = allocArray<float>(size_t{110} * kDims);
    Pending* stack = allocArray<Pending>(n);
    if (!t.vind || !t.mean || !t.var || !t.temp || !stack) {
        freeArray(stack, n);
        clearTree(t);
        return -1;
    }
    t.trees = 0;
    if (divideTree(t, stack, &t.trees) == 0) t.trees = -1; // no row can be reported: queries find nothing
    freeArray(stack, n);
    freeArray(t.mean, kDims);
    freeArray(t.var, kDims);
    freeArray(t.temp, size_t{110} * kDims);
    return 0;
}

void destroyTree(Tree* t)
{
    if (!t) return;
    clearTree(*t);
    if (t->pool) {
        freeArray(t->pool->block, 2 * static_cast<size_t>(t->size_ > 0 ? t->size_ : 0));
        freeArray(t->pool, 1);
    }
    freeArray(t, 1);
}

void destroyData(DataManager* dm)
{
    if (!dm) return;
    freeArray(dm->vectors, static_cast<size_t>(dm->numVectors));
    freeArray(dm, 1);
}

// ---- Query --------------------------------------------------------------------

struct Search {
    Tree& t;
    Results& res;
    const int8_t* query;
    float queryInvLen;
    int32_t mark;
    int32_t checkCount;
    int32_t maxChecks;

    float worst() const { return res.full() ? res.contents[res.size - 1].second : t.maxDist; }

    bool listed(int ind) const
    {
        for (size_t i = 0; i < res.size; ++i)
            if (res.contents[i].first == ind) return true;
        return false;
    }

    // Sorted by (distance, index): before the first entry with a larger
    // distance, or an equal one and a larger index.
    void insert(int ind, float dist)
    {
        if (res.full()) {
            const Pair& last = res.contents[res.size - 1];
            if (!(dist < last.second || (dist == last.second && ind < last.first))) return;
            --res.size;
        }
        size_t pos = 0;
        while (pos < res.size && !(res.contents[pos].second > dist ||
                                   (res.contents[pos].second == dist && res.contents[pos].first > ind)))
            ++pos;
        for (size_t k = res.size; k > pos; --k) res.contents[k] = res.contents[k - 1];
        res.contents[pos] = Pair{ind, dist};
        ++res.size;
    }

    void examineLeaf(int ind)
    {
        if (t.vind[ind] == mark || checkCount >= maxChecks) {
            if (res.full()) return;
        }
        ++checkCount;
        t.vind[ind] = mark;
        if (listed(ind)) return;
        const Vector36& v = t.dataManager->vectors[ind];
        const int8_t* b[1] = {query};
        float dist = 0.0f;
        nrkSumOfSquaredDiffs36xNs8(v.vector, v.invLen, b, &queryInvLen, 1, &dist);
        // A NaN distance (the tree holds finite rows, so only a query with
        // an infinite or NaN scaled value gives one) is below no maxDist;
        // held, it would sort after every later entry and end the list
        // before them.
        if (std::isnan(dist)) return;
        insert(ind, dist);
    }

    void level(int32_t nodeId, float mindistsq)
    {
        float w = worst();
        if (mindistsq > w) return;
        const Node* nodes = t.pool->block;
        for (;;) {
            const Node& node = nodes[nodeId];
            ++t.searchLevelCount;
            if (node.nchild1 == -1 && node.nchild2 == -1) {
                examineLeaf(node.divfeat);
                return;
            }
            const float diff = static_cast<float>(query[node.divfeat]) * queryInvLen - node.divval;
            const int32_t nearChild = diff < 0 ? node.nchild1 : node.nchild2;
            const int32_t farChild = diff < 0 ? node.nchild2 : node.nchild1;
            const float bound = mindistsq + diff * diff;
            if (!res.full() || bound < w) heapInsert(*t.heap, Branch{farChild, bound});
            w = worst();
            if (mindistsq > w) return;
            nodeId = nearChild;
        }
    }
};

} // namespace

int32_t nrkKDTreeCreate36s8f32C(const int8_t* vectors, const float32_t* invLengths, int32_t numVectors,
                                nrkKDTreeDatas8f32** kdtrees)
{
    if (numVectors < 0) return -1;
    const size_t n = static_cast<size_t>(numVectors);
    nrkKDTreeDatas8f32* holder = allocArray<nrkKDTreeDatas8f32>(1);
    if (!holder) return 1;
    std::memset(holder, 0, sizeof *holder);
    DataManager* dm = allocArray<DataManager>(1);
    if (!dm) {
        freeArray(holder, 1);
        return 1;
    }
    dm->numVectors = numVectors;
    dm->vectors = allocArray<Vector36>(n);
    Tree* tree = dm->vectors ? allocArray<Tree>(1) : nullptr;
    if (!tree) {
        destroyData(dm);
        freeArray(holder, 1);
        return 1;
    }
    for (size_t i = 0; i < n; ++i) dm->vectors[i] = Vector36{vectors + 36 * i, invLengths[i]};
    if (treeInit(*tree, numVectors) != 0) {
        freeArray(tree, 1);
        destroyData(dm);
        freeArray(holder, 1);
        return -1;
    }
    const int built = buildIndex(*tree, dm);
    if (built == -1) {
        destroyTree(tree);
        destroyData(dm);
        freeArray(holder, 1);
        return -1;
    }
    holder->nodes = reinterpret_cast<nrkKDTreeNodef32*>(tree);
    holder->heap = reinterpret_cast<nrkKDTreeBranchf32*>(dm);
    *kdtrees = holder;
    return 0;
}

int32_t nrkKDTreeQuery36s8f32C(nrkKDTreeDatas8f32* kdtrees, const int8_t* query, float32_t queryInvLen, int32_t maxNNs,
                               float32_t maxDist, int32_t maxChecks, const uint8_t* /*mask: not read*/,
                               int32_t* numNNsFound, int32_t* NNInds, float32_t* NNDists)
{
    Tree& t = *reinterpret_cast<Tree*>(kdtrees->nodes);
    t.searchLevelCount = 0;
    if (t.trees < 0 || t.size_ <= 0 || !t.heap || maxNNs <= 0) {
        *numNNsFound = 0;
        return 0;
    }
    const size_t wanted = static_cast<size_t>(maxNNs);
    const size_t capacity = wanted < static_cast<size_t>(t.size_) ? wanted : static_cast<size_t>(t.size_);
    Results res{allocArray<Pair>(capacity), 0, wanted};
    if (!res.contents) {
        logAssert(1036, "newContents != __null");
        *numNNsFound = 0;
        return -1;
    }
    t.nnsToFind = wanted;
    t.heap->count = 0;
    // Each query marks the rows it examines with a mark of its own, counting
    // down from -1001. Before the count would pass INT32_MIN (2^31 queries on
    // one tree), every mark is cleared to 0, which no query uses, and the
    // count starts again: a mark left by an earlier query never passes for
    // this one's.
    if (t.checkID == INT32_MIN) {
        std::memset(t.vind, 0, static_cast<size_t>(t.size_) * sizeof *t.vind);
        t.checkID = -1000;
    }
    --t.checkID;
    Search s{t, res, query, queryInvLen, t.checkID, 0, maxChecks};
    s.level(t.trees, 0.0f);
    Branch b;
    while (heapPopMin(*t.heap, &b) && (s.checkCount < maxChecks || !res.full())) s.level(b.node, b.mindistsq);

    int32_t found = 0;
    for (size_t i = 0; i < res.size && i < wanted; ++i) {
        if (!(res.contents[i].second < maxDist)) break;
        NNInds[i] = res.contents[i].first;
        NNDists[i] = res.contents[i].second;
        ++found;
    }
    *numNNsFound = found;
    freeArray(res.contents, capacity);
    return 0;
}

int32_t nrkKDTreeDestroy36s8f32C(nrkKDTreeDatas8f32* kdtrees)
{
    destroyTree(reinterpret_cast<Tree*>(kdtrees->nodes));
    destroyData(reinterpret_cast<DataManager*>(kdtrees->heap));
    freeArray(kdtrees, 1);
    return 0;
}
