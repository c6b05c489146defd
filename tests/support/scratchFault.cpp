/*
 * Swaps the library's scratch pointers for wrappers that log each request, refuse a chosen run of
 * them and forward the rest to the saved service. The wrappers get no context argument, so what
 * they share with the object lives in g_state. The constructor fills it before installing them,
 * and the destructor puts the saved pointers back.
 */
#include "support/scratchFault.h"

#include "common/norlakMem.h"

#include <set>
#include <vector>

namespace nrktest {

namespace {

struct State {
    pfnnrkGetScratchBufferAligned aligned = nullptr;
    pfnnrkGetScratchBufferUnaligned unaligned = nullptr;
    pfnnrkReleaseScratchBuffer release = nullptr;
    int first = ScratchFault::kNone, count = 0, requests = 0, refused = 0, obtained = 0, released = 0;
    std::set<void*> live;
    std::vector<uint32_t> sizes;
};

State g_state;

bool refuseNext()
{
    const int n = g_state.requests++;
    // The difference is compared because first + count could overflow. With first 2 and count 3, n
    // = 4 gives 2 < 3 and is refused; n = 5 gives 3 and passes.
    const bool refuse = g_state.first != ScratchFault::kNone && n >= g_state.first && n - g_state.first < g_state.count;
    if (refuse) ++g_state.refused;
    return refuse;
}

void* keep(void* p)
{
    // A null from the real service counts as neither obtained nor refused.
    if (p) {
        g_state.live.insert(p);
        ++g_state.obtained;
    }
    return p;
}

void* aligned(uint32_t bytes, uint32_t alignment)
{
    g_state.sizes.push_back(bytes);
    return refuseNext() ? nullptr : keep(g_state.aligned(bytes, alignment));
}

void* unaligned(uint32_t bytes)
{
    g_state.sizes.push_back(bytes);
    return refuseNext() ? nullptr : keep(g_state.unaligned(bytes));
}

void release(void* p)
{
    // Null, unknown or already released pointers leave the counts alone but are still forwarded.
    if (g_state.live.erase(p)) ++g_state.released;
    g_state.release(p);
}

} // namespace

ScratchFault::ScratchFault(int first, int count)
{
    g_state = State{};
    g_state.aligned = nrkGetScratchBufferAligned_;
    g_state.unaligned = nrkGetScratchBufferUnaligned_;
    g_state.release = nrkReleaseScratchBuffer_;
    g_state.first = first;
    g_state.count = count;
    nrkGetScratchBufferAligned_ = nrktest::aligned;
    nrkGetScratchBufferUnaligned_ = nrktest::unaligned;
    nrkReleaseScratchBuffer_ = nrktest::release;
}

ScratchFault::~ScratchFault()
{
    nrkGetScratchBufferAligned_ = g_state.aligned;
    nrkGetScratchBufferUnaligned_ = g_state.unaligned;
    nrkReleaseScratchBuffer_ = g_state.release;
}

int ScratchFault::requests() const { return g_state.requests; }
int ScratchFault::refused() const { return g_state.refused; }
int ScratchFault::obtained() const { return g_state.obtained; }
int ScratchFault::released() const { return g_state.released; }
const std::vector<uint32_t>& ScratchFault::sizes() const { return g_state.sizes; }
int ScratchFault::outstanding() const { return static_cast<int>(g_state.live.size()); }

} // namespace nrktest
