// Builders of MemberCase for the entry shapes of the element-wise families,
// and the uniform-image runner behind the stated-value tests.
#pragma once

#include "support/elementPlanes.h"

#include <norlak/norlak.h>

#include <gtest/gtest.h>

// Under the NEON binding, member n has a C and a distinct NEON member.
#define NRK_EXPECT_NEON_MEMBER(n) \
    EXPECT_TRUE(nrkFuncTable.nrk##n##_[NRK_IMPL_C] && nrkFuncTable.nrk##n##_[NRK_IMPL_Tamsa] && \
                nrkFuncTable.nrk##n##_[NRK_IMPL_C] != nrkFuncTable.nrk##n##_[NRK_IMPL_Tamsa]) \
        << #n;

namespace nrktest {

template <class T>
constexpr Elem elemOf()
{
    if constexpr (std::is_same_v<T, uint8_t>)
        return Elem::u8;
    else if constexpr (std::is_same_v<T, int8_t>)
        return Elem::s8;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return Elem::u16;
    else if constexpr (std::is_same_v<T, int16_t>)
        return Elem::s16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return Elem::s32;
    else
        return Elem::f32;
}

// A status result must be success; void entries report nothing.
template <class F>
inline void expectDone(F&& call)
{
    using R = decltype(call());
    if constexpr (std::is_void_v<R>)
        call();
    else
        EXPECT_EQ(call(), NORLAK_SUCCESS);
}

// (src1, width, height, src1Stride, src2, src2Stride, dst, dstStride).
template <class R, class A, class B, class D>
MemberCase two(std::string name, R (*entry)(const A*, uint32_t, uint32_t, uint32_t, const B*, uint32_t, D*, uint32_t))
{
    return {std::move(name), {elemOf<A>(), elemOf<B>()}, elemOf<D>(), 1,
            [entry](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                expectDone([&] { return entry(s[0].as<A>(), w, h, s[0].stride, s[1].as<B>(), s[1].stride, d.as<D>(), d.stride); });
            }};
}

// The same with a conversion policy before dst.
template <class A, class B, class D>
MemberCase withPolicy(std::string name,
                      nrkStatus (*entry)(const A*, uint32_t, uint32_t, uint32_t, const B*, uint32_t, nrkConvertPolicy, D*, uint32_t),
                      nrkConvertPolicy policy)
{
    return {std::move(name), {elemOf<A>(), elemOf<B>()}, elemOf<D>(), 1,
            [entry, policy](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(entry(s[0].as<A>(), w, h, s[0].stride, s[1].as<B>(), s[1].stride, policy, d.as<D>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

// Scaled products: scale factor and policy before dst.
template <class A, class D>
MemberCase scaledProduct(std::string name,
                         nrkStatus (*entry)(const A*, uint32_t, uint32_t, uint32_t, const A*, uint32_t, int8_t, nrkConvertPolicy, D*, uint32_t),
                         int8_t k, nrkConvertPolicy policy)
{
    return {std::move(name), {elemOf<A>(), elemOf<A>()}, elemOf<D>(), 1,
            [entry, k, policy](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(entry(s[0].as<A>(), w, h, s[0].stride, s[1].as<A>(), s[1].stride, k, policy, d.as<D>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

// (src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride): the
// differences, both sources on one stride (the second source's plane is made
// with the same layout, so its stride argument is the same).
template <class R, class S, class D>
MemberCase diff(std::string name, R (*entry)(const S*, const S*, uint32_t, uint32_t, uint32_t, D*, uint32_t))
{
    return {std::move(name), {elemOf<S>(), elemOf<S>()}, elemOf<D>(), 1,
            [entry](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                expectDone([&] { return entry(s[0].as<S>(), s[1].as<S>(), w, h, s[0].stride, d.as<D>(), d.stride); });
            }};
}

// Reads element i of a destination row of type e as a double.
inline double elementAt(const uint8_t* row, Elem e, size_t i)
{
    switch (e) {
    case Elem::u8: return row[i];
    case Elem::s8: return static_cast<int8_t>(row[i]);
    default: break;
    }
    auto load = [&](auto v) {
        std::memcpy(&v, row + i * sizeof v, sizeof v);
        return static_cast<double>(v);
    };
    switch (e) {
    case Elem::u16: return load(uint16_t{});
    case Elem::s16: return load(int16_t{});
    case Elem::s32: return load(int32_t{});
    default: return load(float{});
    }
}

inline void storeElement(uint8_t* row, Elem e, size_t i, double v)
{
    auto put = [&](auto x) { std::memcpy(row + i * sizeof x, &x, sizeof x); };
    switch (e) {
    case Elem::u8: return put(static_cast<uint8_t>(v));
    case Elem::s8: return put(static_cast<int8_t>(v));
    case Elem::u16: return put(static_cast<uint16_t>(v));
    case Elem::s16: return put(static_cast<int16_t>(v));
    case Elem::s32: return put(static_cast<int32_t>(v));
    case Elem::f32: return put(static_cast<float>(v));
    }
}

// The destination of c under the current binding on w x h pixels whose
// source i holds values[i] in every element; one vector of elements per row.
inline std::vector<std::vector<double>> runUniform(const MemberCase& c, const std::vector<double>& values, uint32_t w,
                                                   uint32_t h, Layout layout)
{
    const size_t elements = size_t{c.channels} * w;
    std::vector<Plane> sources;
    std::vector<Arg> args;
    sources.reserve(c.sources.size());
    for (size_t i = 0; i < c.sources.size(); ++i) {
        const size_t e = bytesOf(c.sources[i]);
        const Layout l = scaled(layout, e);
        sources.emplace_back(elements * e, h, l, 1, Plane::kSource);
        for (size_t r = 0; r < h; ++r)
            for (size_t k = 0; k < elements; ++k) storeElement(sources.back().row(r), c.sources[i], k, values[i]);
        args.push_back({sources.back().data(), strideArgument(sources.back(), l, e)});
    }
    const size_t e = bytesOf(c.dst);
    const Layout l = scaled(layout, e);
    Plane out(elements * e, h, l, 2);
    c.call(args, {out.data(), strideArgument(out, l, e)}, w, h);
    EXPECT_EQ(out.guardReport(), "") << c.name;
    std::vector<std::vector<double>> rows(h);
    for (size_t r = 0; r < h; ++r)
        for (size_t k = 0; k < elements; ++k) rows[r].push_back(elementAt(out.row(r), c.dst, k));
    return rows;
}

// Every destination element is `expected`, under both bindings, on a packed
// image (one long row) and row by row with odd strides; 37 columns are
// whole vector steps and a tail for every element size.
inline void expectEverywhere(const MemberCase& c, const std::vector<double>& values, double expected)
{
    forEachBinding([&](Binding binding) {
        for (Layout layout : {kPacked, kPadded}) {
            const auto rows = runUniform(c, values, 37, 3, layout);
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t k = 0; k < rows[r].size(); ++k)
                    if (rows[r][k] != expected) {
                        ADD_FAILURE() << c.name << " under " << nameOf(binding) << " (" << layout.name << "): row " << r
                                      << " element " << k << " is " << rows[r][k] << ", expected " << expected;
                        return;
                    }
        }
    });
}

} // namespace nrktest
