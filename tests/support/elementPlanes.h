// Guarded planes of typed elements for the element-wise families, and the
// C-against-NEON runner over them.
//
// A plane of e-byte elements takes the byte layouts of planes.h scaled by e,
// so that its first element and its rows stay aligned to the element. Its
// stride argument is the plane's stride, plus one byte when the layout pads
// the rows and e > 1: an odd (or not 4-multiple) byte stride that the
// members must round down to whole elements. Packed layouts pass the packed
// stride, which lets a member treat the image as one long row.
#pragma once

#include "support/planes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace nrktest {

enum class Elem { u8, s8, u16, s16, s32, f32 };

inline size_t bytesOf(Elem e)
{
    switch (e) {
    case Elem::u8:
    case Elem::s8:
        return 1;
    case Elem::u16:
    case Elem::s16:
        return 2;
    default:
        return 4;
    }
}

inline Layout scaled(Layout l, size_t e) { return {static_cast<uint32_t>(l.pad * e), static_cast<uint32_t>(l.misalign * e), l.name}; }

// The stride a member is given for a plane of e-byte elements.
inline uint32_t strideArgument(const Plane& p, Layout l, size_t e)
{
    return p.stride() + (l.pad != 0 && e > 1 ? 1 : 0);
}

// A plane as a member sees it.
struct Arg {
    void* p;
    uint32_t stride;
    template <class T>
    T* as() const
    {
        return static_cast<T*>(p);
    }
};

template <class T>
inline T extremeOf(std::mt19937& random)
{
    if constexpr (std::is_floating_point_v<T>) {
        const T specials[] = {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<T>::infinity(),
                              -std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN(),
                              std::numeric_limits<T>::denorm_min(), 3.0e38f, -1.0e-40f, 0.5f};
        return specials[random() % std::size(specials)];
    } else {
        using L = std::numeric_limits<T>;
        const T specials[] = {L::min(), L::max(), T(0), T(1), T(L::min() + 1), T(L::max() - 1), T(-1), T(L::max() / 2)};
        return specials[random() % std::size(specials)];
    }
}

// Random elements with the type's extremes (and for float NaN, infinities,
// signed zeros, denormals) mixed in at one element in six.
template <class T>
inline void fillSource(Plane& p, size_t elementsPerRow, uint32_t seed)
{
    std::mt19937 random(seed);
    for (size_t r = 0; r < p.rows(); ++r) {
        T* row = reinterpret_cast<T*>(p.row(r));
        for (size_t i = 0; i < elementsPerRow; ++i) {
            T v;
            if (random() % 6 == 0)
                v = extremeOf<T>(random);
            else if constexpr (std::is_floating_point_v<T>)
                v = std::uniform_real_distribution<T>(-1000.0f, 1000.0f)(random);
            else
                v = static_cast<T>(random());
            std::memcpy(row + i, &v, sizeof v);
        }
    }
}

inline void fillSource(Plane& p, Elem e, size_t elementsPerRow, uint32_t seed)
{
    switch (e) {
    case Elem::u8: return fillSource<uint8_t>(p, elementsPerRow, seed);
    case Elem::s8: return fillSource<int8_t>(p, elementsPerRow, seed);
    case Elem::u16: return fillSource<uint16_t>(p, elementsPerRow, seed);
    case Elem::s16: return fillSource<int16_t>(p, elementsPerRow, seed);
    case Elem::s32: return fillSource<int32_t>(p, elementsPerRow, seed);
    case Elem::f32: return fillSource<float>(p, elementsPerRow, seed);
    }
}

// A member call: sources, destination, width and height in pixels.
using MemberCall = std::function<void(const std::vector<Arg>& src, const Arg& dst, uint32_t w, uint32_t h)>;

// One member under test: its source and destination element types and the
// channels per pixel (interleaved forms).
struct MemberCase {
    std::string name;
    std::vector<Elem> sources;
    Elem dst;
    unsigned channels;
    MemberCall call;
};

inline void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

// The member under both bindings on each geometry: same destination bytes,
// intact guards and padding between rows. Source rows end where their heap
// blocks end, so a read past the last one is a sanitizer report.
inline void expectSameCAndNeon(const MemberCase& c, const std::vector<Geometry>& geometries)
{
    for (const Geometry& g : geometries) {
        const size_t elements = size_t{c.channels} * g.width;
        std::vector<Plane> sources;
        std::vector<Arg> args;
        sources.reserve(c.sources.size());
        for (size_t i = 0; i < c.sources.size(); ++i) {
            const size_t e = bytesOf(c.sources[i]);
            const Layout l = scaled(g.layout, e);
            sources.emplace_back(elements * e, g.height, l, 17 + i, Plane::kSource);
            fillSource(sources.back(), c.sources[i], elements, 1000 * g.width + 10 * g.height + static_cast<uint32_t>(i));
            args.push_back({sources.back().data(), strideArgument(sources.back(), l, e)});
        }
        const size_t e = bytesOf(c.dst);
        const Layout l = scaled(g.layout, e);
        expectSameUnderBothBindings(c.name + " " + g.name(), {{elements * e, g.height, l}},
                                    [&](std::vector<Plane>& out) {
                                        c.call(args, {out[0].data(), strideArgument(out[0], l, e)}, g.width, g.height);
                                    });
    }
}

// A few geometries for sweeps over parameters: several whole vectors and a
// tail, row by row with odd strides, and one long packed row.
inline const std::vector<Geometry>& sweepGeometries()
{
    static const std::vector<Geometry> all = {{37, 3, kPadded}, {100, 2, kPacked}, {9, 2, kMisaligned}};
    return all;
}

} // namespace nrktest
