// What the hand-written shapes of pyramid levels share: the levels' sizes,
// laying out a level array and counting the entries it holds, naming a
// level's block and storing a level into its array.
#pragma once

#include "fuzzEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace nrkfuzz {

enum class Rule { HalfDown, HalfUp, Orb };

struct Dims {
    uint32_t w, h;
};

// Level sizes: halving down, halving up, or the ORB chain (each level the
// octave base times 2^(-k/4), rounded up exactly; every fourth level is the
// next octave base).
inline std::vector<Dims> levelSizes(Rule rule, uint32_t w, uint32_t h, size_t n)
{
    // ceil(v 2^(-k/4)), k = 1 .. 4: the least c with c^4 >= v^4 / 2^k, from
    // an estimate a step or two off.
    const auto scaled = [](uint32_t v, uint32_t k) {
        using U = unsigned __int128;
        const U v4 = U{v} * v * v * v, need = (v4 >> k) + ((v4 & ((U{1} << k) - 1)) != 0);
        uint64_t c = static_cast<uint64_t>(static_cast<double>(v) * std::pow(2.0, -0.25 * k)) + 2;
        while (c > 1 && U{c - 1} * (c - 1) * (c - 1) * (c - 1) >= need) --c;
        return static_cast<uint32_t>(c);
    };
    std::vector<Dims> sizes;
    Dims d{w, h}, octave{w, h};
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            if (rule == Rule::HalfDown) {
                d = {d.w >> 1, d.h >> 1};
            } else if (rule == Rule::HalfUp) {
                d = {static_cast<uint32_t>((uint64_t{d.w} + 1) >> 1), static_cast<uint32_t>((uint64_t{d.h} + 1) >> 1)};
            } else {
                d = {scaled(octave.w, (i & 3) ? (i & 3) : 4), scaled(octave.h, (i & 3) ? (i & 3) : 4)};
                if ((i & 3) == 0) octave = d;
            }
        }
        sizes.push_back(d);
    }
    return sizes;
}

// Levels an array holds at the most; a call that asks for more is not run
// (its refusals still are).
constexpr Z kMaxLevels = 40;

// The block of an array of count levels: none for a count below 1, at most
// kMaxLevels.
template <class Level>
Level* levelArray(Run& run, const char* name, bool source, Z count)
{
    const Z bytes = std::clamp<Z>(count, 0, kMaxLevels) * Z(sizeof(Level));
    return static_cast<Level*>(run.area(name, source, 1, bytes, bytes, alignof(Level), false));
}

// Entries the block of a level array really holds: none for a null array or
// one left empty because the input's memory budget was spent before it.
template <class Level>
size_t levelsHeld(const Run& run, const Level* array)
{
    return run.sizeOf(array) / sizeof(Level);
}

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
