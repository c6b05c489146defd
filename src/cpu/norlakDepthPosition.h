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
// The rounding allowance. The float inputs stand for the caller's
// calibration only to within their rounding, so a position that is not a
// whole number counts as the whole number next above it when it lies at
// most d below it, d how far moving every non-zero entry of Kdinv, Rd2c, Kc
// and Td2c by half a unit in its last place can move a position of the
// image at the point's depth, to first order:
//   d_r = (e_r + n e_2) / |p_2|,
// e_r the sum over the products of p_r (Kc_rj Rd2c_jm Kdinv_mc z x_c and
// Kc_rj Td2c_j) of their weights, the sum over a product's entries of the
// entry's half unit times the other entries' magnitudes (and z x_c), taken
// at the image's last pixel (x_c = w - 1, h - 1, 1), n the width for the
// column (r = 0) and the height for the row (r = 1). The first-order change
// of p_r - U p_2 is at most e_r + |U| e_2 at the pixel itself, and |U| < n
// wherever the position matters; the last pixel's weights, at least any
// pixel's, keep d the same for a whole call where the position does not
// depend on the depth (the affine coordinates below). An aligned rig whose
// Kdinv is the float inverse of Kc (each quotient rounded once, or twice
// through double) is off by at most about 2^-24 (x + cx), inside d, and
// lands every pixel on itself; a position further below a whole number
// than the inputs' rounding can move it keeps its truncation.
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
// L(z) and the float camera depth P_2 are surely positive). The allowance d
// is a Moebius function of z over the same denominator, (E z + F) / L(z)
// with E and F the larger of e_0 + w e_2 and e_1 + h e_2 per unit depth and
// without it, and the window adds its largest value over z >= zMin, so that
// a float position further than the window from every whole number also
// has its exact position further than d below the next one. The window is
// a per-call constant: a point pays two roundings, two differences, a
// minimum and a comparison, and its depth is compared with zMin. An overflow needs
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
// checked) needs no test. Where no product of Kc_r or Kc_2 with Td2c is
// non-zero and Q_20 and Q_21 have no terms, the allowance is the same for
// every pixel and depth, d q22 = D = e_r / z + n e_2 / z: N lies at most D
// below a multiple of q22 exactly when N + E reaches it, E = floor(D) in the
// unit (N and the multiples are whole numbers), so the target is a shift of
// M = N + E, E folded into the offset. The members then take such a
// coordinate's target from M and keep the float chain for the other, or
// only for the depth kept.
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
// m 2^e with m < 2^128 and e >= -596, and a weight of such a product
// m 2^e with e >= -597; 20 limbs of two's complement with the unit 2^-597
// hold p_r, and p_r - k p_2 for |k| <= 2^33, exactly, as well as the
// allowance's test e_r + n e_2 - sgn(p_2) (k p_2 - p_r) (below 2^583).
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
    static constexpr int32_t kUnit = 597;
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

// The per-call test of the float chain (see the top of this file): a point
// of depth at least zMin whose float position is further than window from
// every whole number in both coordinates truncates as it is; allowance is
// at least the allowance of every point of such a depth. A calibration the
// bound cannot serve gets an infinite window: every point is settled
// exactly. A depth so large that the chain overflows needs no upper limit:
// an infinity reaches every p_r (times a zero it is NaN) and leaves a NaN,
// infinite or zero position, which fails the test.
struct FastTest {
    float zMin, window, allowance;
};

inline constexpr float kInfinite = std::numeric_limits<float>::infinity();
inline constexpr FastTest kNoFastTest{kInfinite, kInfinite, kInfinite};

// The same test for points nearer than zMin: tier k holds for depths of at
// least z[k] with window[k] and allowance[k], depths falling from zMin and
// windows growing; unused tiers are infinite.
struct NearTiers {
    static constexpr int kCount = 8;
    float z[kCount], window[kCount], allowance[kCount];

    // The tier of a point of depth z below zMin, kCount below the last.
    int tierOf(float depth) const
    {
        int k = 0;
        while (k < kCount && !(depth >= z[k])) ++k;
        return k;
    }
    // Its window and allowance bound, infinite below the last tier.
    float windowAt(float depth) const
    {
        const int k = tierOf(depth);
        return k < kCount ? window[k] : kInfinite;
    }
    float allowanceAt(float depth) const
    {
        const int k = tierOf(depth);
        return k < kCount ? allowance[k] : kInfinite;
    }
};

inline constexpr NearTiers kNoNearTiers{
    {kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite},
    {kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite},
    {kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite, kInfinite}};

// The call's matrices as the exact chain needs them: the products of their
// floats (Kc_rj Rd2c_jm Kdinv_mc for p_r, Kc_rj Td2c_j, Rd2c_2m Kdinv_mc for
// the camera depth), the same sums in double with the sums of their
// absolute values, and the float inputs themselves; for the allowance, the
// weight of every product of p_r (beside it, of the same column) and their
// sums in double at the image's last pixel (w - 1, h - 1, 1).
struct ExactChain {
    struct Term {
        Wide m;
        int32_t e;
        bool negative;
        uint8_t column; // 0: x, 1: y, 2: 1
    };
    Term scaled[3][27], scaledWeight[3][27]; // multiplied by z and the column's factor
    Term fixed[3][3], fixedWeight[3][3];     // Kc_r Td2c
    Term depth[9]; // Rd2c_2 Kdinv, multiplied by z and the column's factor
    uint32_t scaledCount[3] = {}, fixedCount[3] = {}, depthCount = 0;
    Dyad t2;
    double q[9], qAbs[9], g[3], gAbs[3], rk2[3], rk2Abs[3], t2d;
    uint64_t corner[3];
    double weightCorner[3], weightFixed[3]; // per unit depth at the corner; Kc_r Td2c's
    // The float chain's windows, once known (none: every point settled).
    FastTest fast = kNoFastTest;
    NearTiers near = kNoNearTiers;

    // At least the allowance of a point of depth z (unbounded below the
    // last tier).
    float allowanceCap(float z) const { return z >= fast.zMin ? fast.allowance : near.allowanceAt(z); }

    ExactChain(const float* Kdinv, const float* Kc, const float* R, const float* T, uint32_t width, uint32_t height)
        : corner{width - uint64_t{1}, height - uint64_t{1}, 1}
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
        // The weight of a non-zero product: the sum over its factors of half
        // a unit in the factor's last place (2^(e - 1), subnormals alike)
        // times the other factors' magnitudes, 2^(sum e - 1) times the sum
        // of the other factors' m.
        auto weight = [](std::initializer_list<float> factors, uint8_t column) {
            Dyad d[3];
            uint32_t n = 0;
            for (float f : factors) d[n++] = dyadOf(f);
            Term t{0, -1, false, column};
            for (uint32_t i = 0; i < n; ++i) {
                Wide others = 1;
                for (uint32_t j = 0; j < n; ++j)
                    if (j != i) others *= d[j].m;
                t.m += others;
                t.e += d[i].e;
            }
            return t;
        };
        auto value = [](const Term& t) { return std::ldexp(static_cast<double>(t.m), t.e); };
        for (int r = 0; r < 3; ++r) {
            weightCorner[r] = weightFixed[r] = 0;
            for (int c = 0; c < 3; ++c) {
                double s = 0, a = 0;
                for (int j = 0; j < 3; ++j)
                    for (int m = 0; m < 3; ++m) {
                        const std::initializer_list<float> factors = {Kc[3 * r + j], R[3 * j + m], Kdinv[3 * m + c]};
                        const Term t = term(factors, static_cast<uint8_t>(c));
                        if (t.m) {
                            const Term wt = weight(factors, static_cast<uint8_t>(c));
                            weightCorner[r] += value(wt) * static_cast<double>(corner[c]);
                            scaledWeight[r][scaledCount[r]] = wt;
                            scaled[r][scaledCount[r]++] = t;
                        }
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
                if (t.m) {
                    const Term wt = weight({Kc[3 * r + j], T[j]}, 2);
                    weightFixed[r] += value(wt);
                    fixedWeight[r][fixedCount[r]] = wt;
                    fixed[r][fixedCount[r]++] = t;
                }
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
// top of this file): its position is N / q, N = Q_r (x, y, 1) and q = 2^shift
// whole numbers in one unit, |N| < 2^62 over the image, and its allowance
// E < q units, so its target is M >> shift, M = N + E = perColumn x + perRow
// y + offset, where N / q lies in (-1, n) and M / q below n.
struct AffineAxis {
    bool on;
    int64_t perColumn, perRow, offset;
    uint32_t shift;
    uint64_t below, span; // N > -q and M < n q: M + below, as unsigned, < span

    int64_t rowStart(uint32_t y) const { return perRow * static_cast<int64_t>(y) + offset; }
    int64_t at(int64_t rowStartN, size_t x) const
    {
        return static_cast<int64_t>(static_cast<uint64_t>(rowStartN) +
                                    static_cast<uint64_t>(perColumn) * static_cast<uint64_t>(x));
    }
    // The target of M, UINT32_MAX (past every size) where it lands nowhere.
    uint32_t target(int64_t M) const
    {
        if (static_cast<uint64_t>(M) + below >= span) return UINT32_MAX;
        const int64_t t = sar64(M, shift);
        return t < 0 ? 0u : static_cast<uint32_t>(t); // (-1, 0) truncates to 0
    }
};

struct AffineAxes {
    AffineAxis axis[2];
};

// Recognises the coordinates of the call that are affine: the exact p_2 is
// z q22 (Q_20 and Q_21 without terms, every Kc_2j Td2c_j 0) with q22 a power
// of two, the exact camera depth is z c with c > 0 (Rd2c_2 Kdinv = (0, 0, c),
// Td2c_2 = 0), and every Kc_rj Td2c_j is 0, which makes p_r / p_2 =
// (Q_r (x, y, 1)) / q22 at every depth and the allowance the same for every
// pixel; taken where the terms' exponents let N, q and E fit the bounds
// above. Aligned cameras (no rotation, equal or scaled intrinsics, an offset
// along one image axis or none) are such calls.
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
    for (uint32_t k = 0; k < c.scaledCount[2]; ++k)
        if (c.scaled[2][k].column != 2) return out;
    if (c.fixedCount[2] != 0 || sign(c.depth, c.depthCount, 0) != 0 || sign(c.depth, c.depthCount, 1) != 0 ||
        sign(c.depth, c.depthCount, 2) <= 0 || c.t2.m != 0)
        return out;
    auto zeros = [](Wide m) {
        const uint64_t lo = static_cast<uint64_t>(m);
        return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<uint64_t>(m >> 64));
    };
    auto bits = [](Wide m) {
        const uint64_t hi = static_cast<uint64_t>(m >> 64);
        return hi ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(static_cast<uint64_t>(m));
    };
    // The magnitude of a term as a whole number of units 2^unit (unit at
    // most its exponent), where that has at most limit bits.
    auto inUnit = [&](const Term& t, int32_t unit, int limit, Wide& out) {
        const int z = zeros(t.m);
        const int32_t up = t.e + z - unit;
        const Wide m = t.m >> z;
        if (bits(m) + up > limit) return false;
        out = m << up;
        return true;
    };
    const uint32_t size[2] = {width, height};
    for (int r = 0; r < 2; ++r) {
        if (c.fixedCount[r] != 0) continue;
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
        for (int g = 0; g < 2 && fits; ++g)
            for (uint32_t k = 0; k < counts[g] && fits; ++k) {
                const Term& t = groups[g][k];
                Wide m = 0;
                fits = inUnit(t, unit, 100, m);
                v[g == 0 ? t.column : 3] += t.negative ? -static_cast<__int128>(m) : static_cast<__int128>(m);
            }
        if (!fits || v[3] == 0) continue;
        // The allowance D = e_r / z + n e_2 / z (the weights at the last
        // pixel) in units of the least exponent among the weights, each
        // weight below 2^88 there, so D below 2^126; then E = floor(D) in
        // the unit of N.
        const Term* weights[2] = {c.scaledWeight[r], c.scaledWeight[2]};
        int32_t weightUnit = std::numeric_limits<int32_t>::max();
        for (int g = 0; g < 2; ++g)
            for (uint32_t k = 0; k < counts[g]; ++k)
                weightUnit = std::min(weightUnit, weights[g][k].e + zeros(weights[g][k].m));
        Wide D = 0;
        for (int g = 0; g < 2 && fits; ++g)
            for (uint32_t k = 0; k < counts[g] && fits; ++k) {
                const Term& t = weights[g][k];
                Wide m = 0;
                fits = inUnit(t, weightUnit, 88, m);
                D += m * (g == 0 ? c.corner[t.column] : size[r]);
            }
        if (!fits) continue;
        __int128 E;
        if (weightUnit < unit) {
            const int32_t down = unit - weightUnit;
            E = down >= 128 ? 0 : static_cast<__int128>(D >> down);
        } else {
            const int32_t up = weightUnit - unit;
            if (up >= 62 || D >= (Wide{1} << (62 - up))) continue; // E past every q
            E = static_cast<__int128>(D << up);
        }
        if (v[3] < 0)
            for (__int128& x : v) x = -x;
        const __int128 q = v[3], limit = static_cast<__int128>(1) << 62;
        if ((q & (q - 1)) != 0) continue;
        __int128 magnitude[3];
        for (int k = 0; k < 3; ++k) magnitude[k] = v[k] < 0 ? -v[k] : v[k];
        if (magnitude[0] >= limit || magnitude[1] >= limit || magnitude[2] >= limit || q >= limit) continue;
        if (magnitude[0] * (width - 1) + magnitude[1] * (height - 1) + magnitude[2] >= limit ||
            q * (static_cast<__int128>(size[r]) + 1) >= limit || E >= q)
            continue;
        // |M| <= |N| + E < 2^63 (and the row's start alike).
        out.axis[r] = {true,
                       static_cast<int64_t>(v[0]),
                       static_cast<int64_t>(v[1]),
                       static_cast<int64_t>(v[2] + E),
                       static_cast<uint32_t>(zeros(static_cast<Wide>(q))),
                       static_cast<uint64_t>(q - 1 - E),
                       static_cast<uint64_t>(q * (static_cast<__int128>(size[r]) + 1) - 1 - E)};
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
    ExactPoint(const ExactChain& c, float z, uint64_t x, uint64_t y) : c_(c), z_(dyadOf(z)), zd_(z), x_(x), y_(y)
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

    // The target of coordinate r (n the image's width or height): the
    // position p_r / p_2, raised to the whole number next above it within
    // the allowance, truncated, when it lies in (-1, n); else -1 (and -1
    // when p_2 is 0). cap is at least the allowance: a position further
    // below the next whole number is not tested against it.
    int64_t target(int r, uint32_t n, double cap)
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
        // In (-1, 0) the position lands in column 0, raised or not.
        if (lo == -1) return a > -1.0 || compare(r, -1) > 0 ? 0 : -1;
        if (static_cast<double>(lo + 1) - b <= cap && withinAllowance(r, lo + 1, n) && compare(r, lo) != 0)
            return lo + 1 < n ? lo + 1 : -1;
        return lo;
    }

  private:
    void add(FixedSum& s, const ExactChain::Term& t) const
    {
        const uint64_t factor[3] = {x_, y_, 1};
        s.add(t.m * z_.m * factor[t.column], t.e + z_.e, t.negative);
    }

    // Whether the position, below k (1 <= k <= n), lies at most the
    // allowance below it: F = e_r + n e_2 - sgn(p_2) (k p_2 - p_r) >= 0, in
    // double where its bound decides, else exactly.
    bool withinAllowance(int r, int64_t k, uint32_t n)
    {
        const double zd = zd_, kd = static_cast<double>(k), nd = n;
        const double allowance =
            (zd * c_.weightCorner[r] + c_.weightFixed[r]) + nd * (zd * c_.weightCorner[2] + c_.weightFixed[2]);
        const double f = allowance - denominatorSign() * (kd * p_[2] - p_[r]);
        const double e =
            (bound_[r] + kd * bound_[2] + (std::fabs(p_[r]) + std::fabs(kd * p_[2])) * 0x1p-51 + allowance * 0x1p-46) *
            (1 + 0x1p-40);
        if (std::fabs(f) * (1 - 0x1p-50) > e) return f > 0;
        FixedSum exactF, row2;
        exactF.clear();
        row2.clear();
        addWeightsAtCorner(exactF, r);
        addWeightsAtCorner(row2, 2);
        exactF.addMultiple(row2, n, false);
        // + sgn(p_2) (p_r - k p_2)
        const bool negative = denominatorSign() < 0;
        exactF.addMultiple(exact(r), 1, negative);
        exactF.addMultiple(exact(2), static_cast<uint64_t>(k), !negative);
        return exactF.sign() >= 0;
    }

    // e_r: the weights of the products of p_r at the image's last pixel.
    void addWeightsAtCorner(FixedSum& s, int r) const
    {
        for (uint32_t k = 0; k < c_.scaledCount[r]; ++k) {
            const ExactChain::Term& t = c_.scaledWeight[r][k];
            s.add(t.m * z_.m * c_.corner[t.column], t.e + z_.e, false);
        }
        for (uint32_t k = 0; k < c_.fixedCount[r]; ++k) s.add(c_.fixedWeight[r][k].m, c_.fixedWeight[r][k].e, false);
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
    double zd_;
    uint64_t x_, y_;
    double p_[3], bound_[3], depth_, depthBound_;
    FixedSum fixed_[3];
    bool have_[3] = {};
    int sign2_ = 2; // 2: not yet known
};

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
    // The allowance, at most (allowanceZ z + allowance1) / L(z).
    const double* wc = chain.weightCorner;
    const double* wf = chain.weightFixed;
    const double allowanceZ = std::max(wc[0] + w * wc[2], wc[1] + h * wc[2]);
    const double allowance1 = std::max(wf[0] + w * wf[2], wf[1] + h * wf[2]);
    auto roundUp = [](double v) {
        float f = static_cast<float>(v);
        return f < v ? std::nextafter(f, kInfinite) : f;
    };
    // The least depth from which the bound stays within 1 + kappa times its
    // limit alpha / c1, the allowance's bound and the window there.
    auto tier = [&](double kappa, float& zOut, float& windowOut, float& allowanceOut) {
        double zMin = (c1 * beta - (1 + kappa) * alpha * d1) / (kappa * alpha * c1);
        if (d1 < 0) zMin = std::max(zMin, -d1 / c1 * (1 + 0x1p-30));
        if (dP < 0) zMin = std::max(zMin, -dP / cP * (1 + 0x1p-30));
        zMin = std::max(zMin, 0x1p-149);
        const double low = c1 * zMin + d1;
        if (!(zMin < 0x1p127 && low > 0)) return false;
        double window = std::max((alpha * zMin + beta) / low, alpha / c1);
        window = window * (1 + 0x1p-20) + eps * (std::max(w, h) + 1) * 1.01 + 0x1p-140;
        if (!(window < 0.25)) return false;
        const double allowance = std::max((allowanceZ * zMin + allowance1) / low, allowanceZ / c1) * (1 + 0x1p-20);
        zOut = roundUp(zMin);
        windowOut = roundUp(window + allowance);
        allowanceOut = roundUp(allowance);
        return true;
    };
    if (!tier(0.5, test.zMin, test.window, test.allowance)) return kNoFastTest;
    // Windows 3, 6, 12, ... times the limit for nearer points, while the
    // depth they start from falls.
    float above = test.zMin;
    for (int k = 0; k < NearTiers::kCount; ++k) {
        float z, window, allowance;
        if (!tier(1.5 * std::ldexp(2.0, k) - 1, z, window, allowance) || !(z < above)) break;
        near.z[k] = above = z;
        near.window[k] = window;
        near.allowance[k] = allowance;
    }
    return test;
}

} // namespace nrk::depth
