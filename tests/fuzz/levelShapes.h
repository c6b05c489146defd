// What the hand-written shapes of pyramid levels share: naming a level's
// block and storing a level into its array.
#pragma once

#include "fuzzEngine.h"

#include <string>

namespace nrkfuzz {

// The block of entry i of a level array (and what the engine calls it).
inline std::string at(const char* name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// Stores level i of an array of either generation (the stride only in the
// second), as part of the array's initial contents.
template <class Level>
void setLevel(Run& run, Level* array, size_t i, const void* ptr, uint32_t w, uint32_t h, uint32_t stride)
{
    Level l{};
    l.ptr = const_cast<void*>(ptr);
    l.width = w;
    l.height = h;
    if constexpr (requires { l.stride; }) l.stride = stride;
    else (void)stride;
    run.store(&array[i], &l, sizeof l);
}

} // namespace nrkfuzz
