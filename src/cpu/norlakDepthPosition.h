// Depth registration: where a point lands, exactly. The target of a depth
// pixel is its projected position truncated, and the position is meant as
// the real number the float inputs give (Kdinv, Rd2c, Td2c, Kc, the depth,
// the column and row), not the float chain's approximation of it. The
// members run the float chain and keep its truncation wherever a bound on
// the chain's error shows that the exact position lies in the same unit
// interval; the few points the bound cannot clear are settled here, first
// in double with a bound of its own, and where even that leaves a whole
// number inside the bound, by signs taken in exact fixed point.
//
// The float chain's bound (fastTest). For + and x alone, a computed value
// differs from the exact one by at most gamma_k = k 2^-24 / (1 - k 2^-24)
// times the same expression evaluated on the absolute values of its inputs,
// k the most roundings on a path from an input to the result. For
// p_r = Kc_r (z RK (x, y, 1) + Td2c), RK = Rd2c Kdinv formed in float, the
// longest path has 12 (3 in RK, the conversion of the column, 3 in the ray,
// 2 for z and Td2c, 3 in Kc), so over the image (x <= w - 1, y <= h - 1)
//   |p_r - exact| <= e_r(z) = A_r z + B_r,
//   A_r = gamma_12 sum_j |Kc_rj| sum_c (|Rd2c| |Kdinv|)_jc xmax_c,
//   B_r = gamma_12 sum_j |Kc_rj| |Td2c_j|,
// plus, for products that fall below the normal range, 2^-150 for every
// product times the factors that follow it. The exact denominator p_2 is
// affine in (x, y) per unit depth: its least value a over the image's
// corners and g = Kc_2 Td2c bound both the exact and the float denominator
// from below by L(z) = (a - A_2) z + (g - B_2). If the exact position U lies
// in (-1, w), |U| < w and
//   |p_0 / p_2 - U| = |(p_0 - exact) - U (p_2 - exact)| / |p_2|
//                  <= (e_0(z) + w e_2(z)) / L(z),
// and if the float one does, the same bound holds with the roles swapped;
// either way both lie in one open unit interval once the float position is
// further than that (plus the division's rounding, 2^-24 (w + 1)) from every
// whole number, and then they truncate alike, inside or outside the image
// alike (its edges -1 and w are whole numbers). The bound is a Moebius
// function of z, so its largest value over z >= zMin is at zMin or at
// infinity; zMin is chosen where it is 3/2 of the limit (at least where
// L(z) and the float camera depth P_2 are surely positive). The window is a
// per-call constant: a point pays two roundings, two differences, a minimum
// and a comparison, and its depth is compared with zMin. An overflow needs
// no test of its own (see FastTest). A point nearer than zMin that fails
// (where the camera depth can nearly cancel, a good share of the near
// range) meets the same test with the tiers' windows (NearTiers), 3, 6,
// 12, ... times the limit, each chosen the same way and valid from its own
// depth on; only what fails its tier is settled here.
//
// Affine coordinates (AffineAxis). Where the exact p_2 is z q22 (no tilt
// between the cameras and Kc_2 Td2c = 0) and Kc_r Td2c = 0, the depth
// cancels: U_r = (Q_r (x, y, 1)) / q22 with the exact Q = Kc Rd2c Kdinv, the
// same at every depth and affine in the pixel. With q22 a power of two and
// the terms' exponents close enough (aligned cameras: no rotation, equal or
// nearly equal intrinsics, no offset along that image axis or the optical
// axis), Q_r and q22 are whole numbers in one unit that fit 62 bits over the
// image, so the target is a shift of N = Q_r (x, y, 1), exact for every
// pixel without the float position; the exact camera depth z c (c > 0
// checked) needs no test. The members then take such a coordinate's target
// from N and keep the float chain for the other, or only for the depth kept.
//
// The double chain (ExactPoint): p_r = z ((Q_r0 x + Q_r1 y) + Q_r2) + g_r
// with Q = Kc Rd2c Kdinv summed in double (a product of two floats is exact
// there, the third factor rounds once, nine terms), at most 14 roundings a
// path, bounded by 2^-47 times the absolute chain: generous, and every
// value stays far inside double's normal range (products of at most four
// floats lie between 2^-596 and 2^600).
//
// The exact signs (FixedSum): every term of p_r is a product of at most four
// floats (three matrix entries and the depth) and the column or row, so
// m 2^e with m < 2^128 and e >= -596; 20 limbs of two's complement with the
// unit 2^-596 hold p_r, and p_r - k p_2 for |k| <= 2^33, exactly.
#pragma once

#include "common/norlakArith.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace nrk::depth {

// A float as m 2^e, m < 2^24 a whole number.
struct Dyad {
    uint32_t m;
    int32_t e;
    bool negative;
};

inline Dyad dyadOf(float f)
{
    const uint32_t b = static_cast<uint32_t>(bitsOf(f));
    const uint32_t field = (b >> 23) & 0xFFu, fraction = b & 0x7FFFFFu;
    const bool negative = (b >> 31) != 0;
    if (field == 0) return {fraction, -149, negative};
    return {fraction | 0x800000u, static_cast<int32_t>(field) - 150, negative};
}

using Wide = unsigned __int128;

// A signed sum of terms m 2^e (m < 2^128, e >= -kUnit), exact in two's
// complement with the unit 2^-kUnit. Not cleared on construction (the
// double chain settles most points without one): clear() first.
class FixedSum {
  public:
    static constexpr int32_t kUnit = 596;
    static constexpr uint32_t kLimbs = 20;

    void clear()
    {
        for (uint64_t& l : limb_) l = 0;
    }

    void add(Wide m, int32_t e, bool negative)
    {
        if (m == 0) return;
        const uint32_t offset = static_cast<uint32_t>(e + kUnit);
        const uint32_t shift = offset % 64;
        const uint64_t lo = static_cast<uint64_t>(m), hi = static_cast<uint64_t>(m >> 64);
        const uint64_t w[3] = {lo << shift, shift ? (hi << shift) | (lo >> (64 - shift)) : hi,
                               shift ? hi >> (64 - shift) : 0};
        accumulate(offset / 64, w, 3, negative);
    }

    // this += k b, or -= when negative.
    void addMultiple(const FixedSum& b, uint64_t k, bool negative)
    {
        uint64_t product[kLimbs];
        uint64_t carry = 0;
        for (uint32_t i = 0; i < kLimbs; ++i) {
            const Wide p = Wide{b.limb_[i]} * k + carry;
            product[i] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        accumulate(0, product, kLimbs, negative);
    }

    int sign() const
    {
        if (limb_[kLimbs - 1] >> 63) return -1;
        for (uint64_t l : limb_)
            if (l) return 1;
        return 0;
    }

  private:
    // Adds (or subtracts) the n limbs of w from limb at on, carrying up to
    // the top limb; what passes the top is the two's complement wrap.
    void accumulate(uint32_t at, const uint64_t* w, uint32_t n, bool negative)
    {
        uint64_t carry = 0;
        for (uint32_t k = at; k < kLimbs; ++k) {
            const uint32_t i = k - at;
            if (i >= n && carry == 0) break;
            const uint64_t x = i < n ? w[i] : 0;
            if (negative) {
                const Wide d = Wide{limb_[k]} - x - carry;
                limb_[k] = static_cast<uint64_t>(d);
                carry = static_cast<uint64_t>(d >> 64) & 1;
            } else {
                const Wide s = Wide{limb_[k]} + x + carry;
                limb_[k] = static_cast<uint64_t>(s);
                carry = static_cast<uint64_t>(s >> 64);
            }
        }
    }

    uint64_t limb_[kLimbs];
};

// The call's matrices as the exact chain needs them: the products of their
// floats (Kc_rj Rd2c_jm Kdinv_mc for p_r, Kc_rj Td2c_j, Rd2c_2m Kdinv_mc for
// the camera depth), the same sums in double with the sums of their
// absolute values, and the float inputs themselves.
struct ExactChain {
    struct Term {
        Wide m;
        int32_t e;
        bool negative;
        uint8_t column; // 0: x, 1: y, 2: 1
    };
    Term scaled[3][27]; // multiplied by z and the column's factor
    Term fixed[3][3];   // Kc_r Td2c
    Term depth[9];      // Rd2c_2 Kdinv, multiplied by z and the column's factor
    uint32_t scaledCount[3] = {}, fixedCount[3] = {}, depthCount = 0;
    Dyad t2;
    double q[9], qAbs[9], g[3], gAbs[3], rk2[3], rk2Abs[3], t2d;

    ExactChain(const float* Kdinv, const float* Kc, const float* R, const float* T)
    {
        auto term = [](std::initializer_list<float> factors, uint8_t column) {
            Term t{1, 0, false, column};
            for (float f : factors) {
                const Dyad d = dyadOf(f);
                t.m *= d.m;
                t.e += d.e;
                t.negative = t.negative != d.negative;
            }
            return t;
        };
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                double s = 0, a = 0;
                for (int j = 0; j < 3; ++j)
                    for (int m = 0; m < 3; ++m) {
                        const Term t = term({Kc[3 * r + j], R[3 * j + m], Kdinv[3 * m + c]}, static_cast<uint8_t>(c));
                        if (t.m) scaled[r][scaledCount[r]++] = t;
                        const double product = (double{Kc[3 * r + j]} * R[3 * j + m]) * Kdinv[3 * m + c];
                        s += product;
                        a += std::fabs(product);
                    }
                q[3 * r + c] = s;
                qAbs[3 * r + c] = a;
            }
            double s = 0, a = 0;
            for (int j = 0; j < 3; ++j) {
                const Term t = term({Kc[3 * r + j], T[j]}, 2);
                if (t.m) fixed[r][fixedCount[r]++] = t;
                s += double{Kc[3 * r + j]} * T[j];
                a += std::fabs(double{Kc[3 * r + j]} * T[j]);
            }
            g[r] = s;
            gAbs[r] = a;
        }
        for (int c = 0; c < 3; ++c) {
            double s = 0, a = 0;
            for (int m = 0; m < 3; ++m) {
                const Term t = term({R[6 + m], Kdinv[3 * m + c]}, static_cast<uint8_t>(c));
                if (t.m) depth[depthCount++] = t;
                s += double{R[6 + m]} * Kdinv[3 * m + c];
                a += std::fabs(double{R[6 + m]} * Kdinv[3 * m + c]);
            }
            rk2[c] = s;
            rk2Abs[c] = a;
        }
        t2 = dyadOf(T[2]);
        t2d = T[2];
    }
};

// A coordinate whose exact position does not depend on the depth (see the
// top of this file): its position is N / q, N = perColumn x + perRow y +
// offset and q = 2^shift whole numbers in one unit, |N| < 2^62 over the
// image, so its target is N >> shift where N / q lies in (-1, n).
struct AffineAxis {
    bool on;
    int64_t perColumn, perRow, offset;
    uint32_t shift;
    uint64_t below, span; // N / q in (-1, n): N + below, as unsigned, < span

    int64_t rowStart(uint32_t y) const { return perRow * static_cast<int64_t>(y) + offset; }
    int64_t at(int64_t rowStartN, size_t x) const
    {
        return static_cast<int64_t>(static_cast<uint64_t>(rowStartN) +
                                    static_cast<uint64_t>(perColumn) * static_cast<uint64_t>(x));
    }
    // The target of N, UINT32_MAX (past every size) where it lands nowhere.
    uint32_t target(int64_t N) const
    {
        if (static_cast<uint64_t>(N) + below >= span) return UINT32_MAX;
        const int64_t t = sar64(N, shift);
        return t < 0 ? 0u : static_cast<uint32_t>(t); // (-1, 0) truncates to 0
    }
};

struct AffineAxes {
    AffineAxis axis[2];
};

// Recognises the coordinates of the call that are affine: the exact p_2 is
// z q22 (Q_20 = Q_21 = 0, Kc_2 Td2c = 0) with q22 a power of two, the exact
// camera depth is z c with c > 0 (Rd2c_2 Kdinv = (0, 0, c), Td2c_2 = 0), and
// Kc_r Td2c = 0, which makes p_r / p_2 = (Q_r (x, y, 1)) / q22 at every
// depth; taken where the terms' exponents let N and q fit the bounds above.
// Aligned cameras (no rotation, equal or scaled intrinsics, an offset along
// one image axis or none) are such calls.
inline AffineAxes affineAxes(const ExactChain& c, uint32_t width, uint32_t height)
{
    using Term = ExactChain::Term;
    AffineAxes out{};
    // The exact sign of the terms of one column (3: all).
    auto sign = [](const Term* terms, uint32_t count, int column) {
        FixedSum s;
        s.clear();
        for (uint32_t k = 0; k < count; ++k)
            if (column == 3 || terms[k].column == column) s.add(terms[k].m, terms[k].e, terms[k].negative);
        return s.sign();
    };
    if (sign(c.scaled[2], c.scaledCount[2], 0) != 0 || sign(c.scaled[2], c.scaledCount[2], 1) != 0 ||
        sign(c.fixed[2], c.fixedCount[2], 3) != 0 || sign(c.depth, c.depthCount, 0) != 0 ||
        sign(c.depth, c.depthCount, 1) != 0 || sign(c.depth, c.depthCount, 2) <= 0 || c.t2.m != 0)
        return out;
    auto zeros = [](Wide m) {
        const uint64_t lo = static_cast<uint64_t>(m);
        return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(m >> 64));
    };
    auto bits = [](Wide m) {
        const uint64_t hi = static_cast<uint64_t>(m >> 64);
        return hi ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(static_cast<uint64_t>(m));
    };
    const uint32_t size[2] = {width, height};
    for (int r = 0; r < 2; ++r) {
        if (sign(c.fixed[r], c.fixedCount[r], 3) != 0) continue;
        // Q_r0, Q_r1, Q_r2 and q22 in units of the least exponent among
        // their terms (each below 2^104: 9 terms of at most 100 bits).
        const Term* groups[2] = {c.scaled[r], c.scaled[2]};
        const uint32_t counts[2] = {c.scaledCount[r], c.scaledCount[2]};
        int32_t unit = std::numeric_limits<int32_t>::max();
        for (int g = 0; g < 2; ++g)
            for (uint32_t k = 0; k < counts[g]; ++k)
                if (g == 0 || groups[g][k].column == 2) unit = std::min(unit, groups[g][k].e + zeros(groups[g][k].m));
        __int128 v[4] = {0, 0, 0, 0}; // Q_r0, Q_r1, Q_r2, q22
        bool fits = true;
        for (int g = 0; g < 2; ++g)
            for (uint32_t k = 0; k < counts[g]; ++k) {
                const Term& t = groups[g][k];
                if (g == 1 && t.column != 2) continue;
                const int z = zeros(t.m);
                const int32_t up = t.e + z - unit;
                const Wide m = t.m >> z;
                if (bits(m) + up > 100) {
                    fits = false;
                    break;
                }
                const __int128 term = static_cast<__int128>(m << up);
                v[g == 0 ? t.column : 3] += t.negative ? -term : term;
            }
        if (!fits || v[3] == 0) continue;
        if (v[3] < 0)
            for (__int128& x : v) x = -x;
        const __int128 q = v[3], limit = static_cast<__int128>(1) << 62;
        if ((q & (q - 1)) != 0) continue;
        __int128 magnitude[3];
        for (int k = 0; k < 3; ++k) magnitude[k] = v[k] < 0 ? -v[k] : v[k];
        if (magnitude[0] >= limit || magnitude[1] >= limit || magnitude[2] >= limit || q >= limit) continue;
        if (magnitude[0] * (width - 1) + magnitude[1] * (height - 1) + magnitude[2] >= limit ||
            q * (static_cast<__int128>(size[r]) + 1) >= limit)
            continue;
        out.axis[r] = {true,
                       static_cast<int64_t>(v[0]),
                       static_cast<int64_t>(v[1]),
                       static_cast<int64_t>(v[2]),
                       static_cast<uint32_t>(zeros(static_cast<Wide>(q))),
                       static_cast<uint64_t>(q - 1),
                       static_cast<uint64_t>(q * (static_cast<__int128>(size[r]) + 1) - 1)};
    }
    return out;
}

inline bool allFinite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Relative bound of the double chain (see the top of this file).
inline constexpr double kDoubleChain = 0x1p-47;

// One point (depth z > 0 finite, column x, row y) of the exact chain.
class ExactPoint {
  public:
    ExactPoint(const ExactChain& c, float z, uint64_t x, uint64_t y) : c_(c), z_(dyadOf(z)), x_(x), y_(y)
    {
        const double zd = z, xd = static_cast<double>(x), yd = static_cast<double>(y);
        for (int r = 0; r < 3; ++r) {
            const double* q = c.q + 3 * r;
            const double* qa = c.qAbs + 3 * r;
            p_[r] = zd * ((q[0] * xd + q[1] * yd) + q[2]) + c.g[r];
            bound_[r] = kDoubleChain * (zd * ((qa[0] * xd + qa[1] * yd) + qa[2]) + c.gAbs[r]);
        }
        depth_ = zd * ((c.rk2[0] * xd + c.rk2[1] * yd) + c.rk2[2]) + c.t2d;
        depthBound_ = kDoubleChain * (zd * ((c.rk2Abs[0] * xd + c.rk2Abs[1] * yd) + c.rk2Abs[2]) + std::fabs(c.t2d));
    }

    // The sign of the camera depth P_2.
    int depthSign() const
    {
        if (std::fabs(depth_) > depthBound_) return depth_ > 0 ? 1 : -1;
        FixedSum s;
        s.clear();
        for (uint32_t k = 0; k < c_.depthCount; ++k) add(s, c_.depth[k]);
        s.add(c_.t2.m, c_.t2.e, c_.t2.negative);
        return s.sign();
    }

    // The camera depth as a positive float, for a point whose float chain
    // lost its sign.
    float depthFloat() const { return std::max(static_cast<float>(depth_), std::numeric_limits<float>::denorm_min()); }

    // trunc(p_r / p_2) when the position lies in (-1, n), else -1 (and -1
    // when p_2 is 0).
    int64_t target(int r, uint32_t n)
    {
        if (denominatorSign() == 0) return -1;
        double a = -std::numeric_limits<double>::infinity(), b = std::numeric_limits<double>::infinity();
        const double den = std::fabs(p_[2]);
        if (den > 2 * bound_[2]) {
            const double q = p_[r] / p_[2], aq = std::fabs(q);
            const double e = (bound_[r] + aq * bound_[2]) * (1 + 0x1p-40) / (den - bound_[2]) + aq * 0x1p-49;
            a = q - e;
            b = q + e;
        }
        // The exact position lies in [a, b]; f, the largest whole number
        // in [-2, n] not above it, lies in [lo, hi] (-2 standing for any
        // position below -1, n for any from n on).
        if (b <= -1.0 || a >= n) return -1;
        int64_t lo = a < -2.0 ? -2 : static_cast<int64_t>(std::floor(a));
        int64_t hi = b >= n ? int64_t{n} : static_cast<int64_t>(std::floor(b));
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (compare(r, mid) >= 0)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (lo < -1 || lo >= n) return -1;
        if (lo == -1) return a > -1.0 || compare(r, -1) > 0 ? 0 : -1;
        return lo;
    }

  private:
    void add(FixedSum& s, const ExactChain::Term& t) const
    {
        const uint64_t factor[3] = {x_, y_, 1};
        s.add(t.m * z_.m * factor[t.column], t.e + z_.e, t.negative);
    }

    const FixedSum& exact(int r)
    {
        if (!have_[r]) {
            fixed_[r].clear();
            for (uint32_t k = 0; k < c_.scaledCount[r]; ++k) add(fixed_[r], c_.scaled[r][k]);
            for (uint32_t k = 0; k < c_.fixedCount[r]; ++k) {
                const ExactChain::Term& t = c_.fixed[r][k];
                fixed_[r].add(t.m, t.e, t.negative);
            }
            have_[r] = true;
        }
        return fixed_[r];
    }

    int denominatorSign()
    {
        if (sign2_ == 2) sign2_ = std::fabs(p_[2]) > bound_[2] ? (p_[2] > 0 ? 1 : -1) : exact(2).sign();
        return sign2_;
    }

    // The sign of p_r / p_2 - k, k in [-1, 2^32].
    int compare(int r, int64_t k)
    {
        const double kd = static_cast<double>(k);
        const double d = p_[r] - kd * p_[2];
        const double e = (bound_[r] + std::fabs(kd) * bound_[2] + (std::fabs(p_[r]) + std::fabs(kd * p_[2])) * 0x1p-51) *
                         (1 + 0x1p-40);
        int s;
        if (std::fabs(d) > e) {
            s = d > 0 ? 1 : -1;
        } else {
            FixedSum diff = exact(r);
            diff.addMultiple(exact(2), static_cast<uint64_t>(k < 0 ? -k : k), k >= 0);
            s = diff.sign();
        }
        return s * denominatorSign();
    }

    const ExactChain& c_;
    Dyad z_;
    uint64_t x_, y_;
    double p_[3], bound_[3], depth_, depthBound_;
    FixedSum fixed_[3];
    bool have_[3] = {};
    int sign2_ = 2; // 2: not yet known
};

// The per-call test of the float chain (see the top of this file): a point
// of depth at least zMin whose float position is further than window from
// every whole number in both coordinates truncates as it is. A calibration
// the bound cannot serve gets an infinite window: every point is settled
// exactly. A depth so large that the chain overflows needs no upper limit:
// an infinity reaches every p_r (times a zero it is NaN) and leaves a NaN,
// infinite or zero position, which fails the test.
struct FastTest {
    float zMin, window;
};

inline constexpr float kInfinite = std::numeric_limits<float>::infinity();
inline constexpr FastTest kNoFastTest{kInfinite, kInfinite};

// The same test for points nearer than zMin: tier k holds for depths of at
// least z[k] with window[k], depths falling from zMin and windows growing;
// unused tiers are infinite.
struct NearTiers {
    static constexpr int kCount = 8;
    float z[kCount], window[kCount];

    // The window for a point of depth z below zMin, infinite below the last
    // tier.
    float windowAt(float depth) const
    {
        for (int k = 0; k < kCount; ++k)
            if (depth >= z[k]) return window[k];
        return kInfinite;
    }
};

inline constexpr NearTiers kNoNearTiers{
    {kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite},
    {kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite}};

inline FastTest fastTest(const float* Kdinv, const float* Kc, const float* R, const float* T, const ExactChain& chain,
                         uint32_t width, uint32_t height, NearTiers& near)
{
    FastTest test = kNoFastTest;
    near = kNoNearTiers;
    const double eps = 0x1p-24, eta = 0x1p-150;
    auto gamma = [&](int k) { return k * eps / (1 - k * eps); };
    const double w = width, h = height;
    const double xMax[3] = {w - 1, h - 1, 1};
    double ray[3];
    for (int j = 0; j < 3; ++j) {
        ray[j] = 0;
        for (int c = 0; c < 3; ++c)
            for (int m = 0; m < 3; ++m)
                ray[j] += std::fabs(double{R[3 * j + m]}) * std::fabs(double{Kdinv[3 * m + c]}) * xMax[c];
    }
    // Products rounded a point, per unit of depth: three in RK per column
    // or row unit, two by the column and row, one by z.
    const double products = 3 * (w + h - 1) + 3;
    double A[3], B[3], largest = std::max({ray[0], ray[1], ray[2]}), offsets = 0;
    for (int r = 0; r < 3; ++r) {
        double rows = 0, shifts = 0, kc = 0;
        for (int j = 0; j < 3; ++j) {
            const double k = std::fabs(double{Kc[3 * r + j]});
            rows += k * ray[j];
            shifts += k * std::fabs(double{T[j]});
            kc += k;
        }
        A[r] = gamma(12) * rows + 2 * eta * kc * products;
        B[r] = gamma(12) * shifts + 2 * eta * (kc + 3);
        largest = std::max(largest, rows);
        offsets = std::max(offsets, shifts + std::fabs(double{T[r]}));
    }
    const double aP = gamma(9) * ray[2] + 2 * eta * products, bP = gamma(9) * std::fabs(double{T[2]}) + 2 * eta;
    // Least exact p_2 and P_2 per unit depth over the image's corners.
    double a2 = std::numeric_limits<double>::infinity(), r2 = a2;
    for (double cx : {0.0, w - 1})
        for (double cy : {0.0, h - 1}) {
            const double* q = chain.q + 6;
            const double* qa = chain.qAbs + 6;
            a2 = std::min(a2, (q[0] * cx + q[1] * cy) + q[2] - 0x1p-44 * ((qa[0] * cx + qa[1] * cy) + qa[2]));
            r2 = std::min(r2, (chain.rk2[0] * cx + chain.rk2[1] * cy) + chain.rk2[2] -
                                  0x1p-44 * ((chain.rk2Abs[0] * cx + chain.rk2Abs[1] * cy) + chain.rk2Abs[2]));
        }
    const double c1 = a2 - A[2], d1 = chain.g[2] - 0x1p-44 * chain.gAbs[2] - B[2];
    const double cP = r2 - aP, dP = chain.t2d - bP;
    if (!(c1 > 0 && cP > 0 && largest < 0x1p100 && offsets < 0x1p100)) return test;
    const double alpha = std::max(A[0] + w * A[2], A[1] + h * A[2]);
    const double beta = std::max(B[0] + w * B[2], B[1] + h * B[2]);
    // The least depth from which the bound stays within 1 + kappa times its
    // limit alpha / c1, and the window there.
    auto tier = [&](double kappa, float& zOut, float& windowOut) {
        double zMin = (c1 * beta - (1 + kappa) * alpha * d1) / (kappa * alpha * c1);
        if (d1 < 0) zMin = std::max(zMin, -d1 / c1 * (1 + 0x1p-30));
        if (dP < 0) zMin = std::max(zMin, -dP / cP * (1 + 0x1p-30));
        zMin = std::max(zMin, 0x1p-149);
        const double low = c1 * zMin + d1;
        if (!(zMin < 0x1p127 && low > 0)) return false;
        double window = std::max((alpha * zMin + beta) / low, alpha / c1);
        window = window * (1 + 0x1p-20) + eps * (std::max(w, h) + 1) * 1.01 + 0x1p-140;
        if (!(window < 0.25)) return false;
        float wf = static_cast<float>(window), lo = static_cast<float>(zMin);
        if (wf < window) wf = std::nextafter(wf, 1.0f);
        if (lo < zMin) lo = std::nextafter(lo, std::numeric_limits<float>::infinity());
        zOut = lo;
        windowOut = wf;
        return true;
    };
    if (!tier(0.5, test.zMin, test.window)) return kNoFastTest;
    // Windows 3, 6, 12, ... times the limit for nearer points, while the
    // depth they start from falls.
    float above = test.zMin;
    for (int k = 0; k < NearTiers::kCount; ++k) {
        float z, window;
        if (!tier(1.5 * std::ldexp(2.0, k) - 1, z, window) || !(z < above)) break;
        near.z[k] = above = z;
        near.window[k] = window;
    }
    return test;
}

} // namespace nrk::depth
