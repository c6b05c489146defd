// Fixed, range and adaptive thresholds of 8-bit images. Every rule is a
// byte-to-byte map (or, for the adaptive comparison, a map of a source byte
// and its local mean); the members are written once here over a lane set L
// that supplies the row kernels: the scalar set (cpu/norlakThresholdC.cpp)
// or the NEON one (tamsa/norlakThresholdV.cpp). The two give the same bytes.
//
// L provides
//   template <class Rule> static void row(const uint8_t* s, uint8_t* d, size_t n, const Rule& r);
//   static void adaptiveRow(const uint8_t* s, uint8_t* mean, size_t n, const AdaptiveRule& r);
// Both write exactly n bytes and read exactly n bytes of each input; the
// second runs in place on the mean. A row kernel handles one element after
// the other in increasing order, so src == dst is safe.
#pragma once

#include <norlak/norlak.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nrk::threshold {

// ---- Pixel rules -------------------------------------------------------------------
// 255 where src >= t.
struct AtLeast {
    uint8_t t;
    uint8_t operator()(uint8_t s) const { return s >= t ? 255 : 0; }
};
// 255 where src < t.
struct Below {
    uint8_t t;
    uint8_t operator()(uint8_t s) const { return s < t ? 255 : 0; }
};
// on where src > t, else off.
struct Above {
    uint8_t t, on, off;
    uint8_t operator()(uint8_t s) const { return s > t ? on : off; }
};
// on where lo <= src <= hi, else off (never on when lo > hi).
struct Within {
    uint8_t lo, hi, on, off;
    uint8_t operator()(uint8_t s) const { return s >= lo && s <= hi ? on : off; }
};
// Every pixel the same.
struct Fill {
    uint8_t v;
    uint8_t operator()(uint8_t) const { return v; }
};

// The adaptive comparison of a pixel with its local mean. With d the
// one-sided distance (mean - src when fromMean, src - mean otherwise,
// clamped at 0), the pixel becomes maxValue where d > b (greater) or
// d < b (!greater), else 0.
struct AdaptiveRule {
    bool fromMean;
    bool greater;
    uint8_t b;
    uint8_t maxValue;
    uint8_t operator()(uint8_t s, uint8_t mean) const
    {
        const int32_t d = fromMean ? std::max(mean - s, 0) : std::max(s - mean, 0);
        const bool on = greater ? d > b : d < b;
        return on ? maxValue : 0;
    }
};

// The rule of the comparison kernel for one call. b = |value - type| limited
// to 255; subtracting the type turns the strict comparison into a
// non-strict one for BINARY_INV. The difference is formed in 64 bits: the
// kernel is reachable with any value through its helper pointer.
inline AdaptiveRule adaptiveRule(uint8_t maxValue, nrkThreshType type, int32_t value)
{
    const int64_t diff = int64_t{value} - static_cast<int64_t>(type);
    const int64_t b = std::min<int64_t>(diff < 0 ? -diff : diff, 255);
    const bool inv = type == NRK_THRESH_BINARY_INV;
    return {value > 0, (value > 0) == inv, static_cast<uint8_t>(b), maxValue};
}

template <class Rule>
inline void rowScalar(const uint8_t* s, uint8_t* d, size_t n, const Rule& r)
{
    for (size_t i = 0; i < n; ++i) d[i] = r(s[i]);
}

inline void adaptiveRowScalar(const uint8_t* s, uint8_t* mean, size_t n, const AdaptiveRule& r)
{
    for (size_t i = 0; i < n; ++i) mean[i] = r(s[i], mean[i]);
}

// The portable lane set.
struct ScalarLanes {
    template <class Rule>
    static void row(const uint8_t* s, uint8_t* d, size_t n, const Rule& r)
    {
        rowScalar(s, d, n, r);
    }
    static void adaptiveRow(const uint8_t* s, uint8_t* mean, size_t n, const AdaptiveRule& r)
    {
        adaptiveRowScalar(s, mean, n, r);
    }
};

// Rows of w bytes; packed rows (both strides w) make one run of w x h bytes,
// so short rows cost no per-row overhead. Offsets are formed in size_t.
template <class Row>
inline void overRows(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, uint32_t dstStride,
                     Row row)
{
    if (w == 0 || h == 0) return;
    if (srcStride == w && dstStride == w) {
        row(src, dst, size_t{w} * h);
        return;
    }
    for (size_t y = 0; y < h; ++y) row(src + y * srcStride, dst + y * dstStride, w);
}

template <class L>
struct Members {
    template <class Rule>
    static void apply(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstStride, const Rule& rule)
    {
        overRows(src, w, h, srcStride, dst, dstStride,
                 [&](const uint8_t* s, uint8_t* d, size_t n) { L::row(s, d, n, rule); });
    }

    // No byte reaches a threshold above 255: every pixel fails src >= t
    // (0) and passes src < t (255). Taking such a threshold as 255 would
    // let the pixels of 255 through.
    static void binary(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstStride, uint32_t threshold)
    {
        if (threshold > 255)
            apply(src, w, h, srcStride, dst, dstStride, Fill{0});
        else
            apply(src, w, h, srcStride, dst, dstStride, AtLeast{static_cast<uint8_t>(threshold)});
    }
    static void binaryInv(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                          uint32_t dstStride, uint32_t threshold)
    {
        if (threshold > 255)
            apply(src, w, h, srcStride, dst, dstStride, Fill{255});
        else
            apply(src, w, h, srcStride, dst, dstStride, Below{static_cast<uint8_t>(threshold)});
    }
    // No byte exceeds 255: a threshold from 255 on gives falseValue everywhere.
    static nrkStatus above(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint32_t threshold, uint8_t trueValue, uint8_t falseValue)
    {
        if (threshold >= 255)
            apply(src, w, h, srcStride, dst, dstStride, Fill{falseValue});
        else
            apply(src, w, h, srcStride, dst, dstStride, Above{static_cast<uint8_t>(threshold), trueValue, falseValue});
        return NORLAK_SUCCESS;
    }
    static nrkStatus range(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh, uint8_t trueValue,
                           uint8_t falseValue)
    {
        apply(src, w, h, srcStride, dst, dstStride, Within{lowThresh, highThresh, trueValue, falseValue});
        return NORLAK_SUCCESS;
    }
    // dst holds the local mean on entry; each mean is read before its pixel
    // is written.
    static void adaptive(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t maxValue,
                         nrkThreshType type, int32_t value, uint8_t* dst, uint32_t dstStride)
    {
        const AdaptiveRule rule = adaptiveRule(maxValue, type, value);
        overRows(src, w, h, srcStride, dst, dstStride,
                 [&](const uint8_t* s, uint8_t* d, size_t n) { L::adaptiveRow(s, d, n, rule); });
    }
};

} // namespace nrk::threshold
