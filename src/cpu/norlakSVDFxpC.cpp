// Fixed-point SVD and back-substitution (see norlakSVDFxp.h). Integer
// exact: mantissa products are the high words of 64-bit products
// (multh_32), sums align to the smaller exponent (L_add_diffQ), quotients
// are products with invert_newton_64 (5 steps), roots come from
// sqrt_hardware; the rotation quantities and element products that feed a
// quotient, a root or a vector update are normalised (norm_l, L_shl).
#include "cpu/norlakSVDFxp.h"

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstring>

using namespace nrk::basicop;

namespace {

struct Fx {
    Word32 m;
    Word16 q;
};

constexpr Fx kStart{0, 30};           // running sums start here
constexpr Fx kUnit{0x40000000, 30};   // 1
constexpr Fx kEps2{0x32AA5DEF, 69};   // 1.44e-12, the squared rotation threshold
constexpr Word32 kBackSubFactor = 0x5087D800; // 1.2e-6 with 50 fractional bits

inline Word16 exp16(int32_t q) { return static_cast<Word16>(q); }

inline Fx normalised(Word32 m, int32_t q)
{
    if (m == 0) return {0, kZeroExponent};
    const Word16 k = norm_l(m);
    return {L_shl(m, k), exp16(q + k)};
}

inline Fx add(Fx a, Fx b)
{
    Word16 q;
    const Word32 m = L_add_diffQ(a.m, a.q, b.m, b.q, &q);
    return {m, q};
}
inline Fx negated(Fx a) { return {L_negate(a.m), a.q}; }
inline Fx twice(Fx a) { return {a.m, exp16(a.q - 1)}; }
inline Fx half(Fx a) { return {a.m, exp16(a.q + 1)}; }

// The plain product (as the vector kernels add it) and the normalised one.
inline Fx product(Fx a, Fx b) { return {multh_32(a.m, b.m), exp16(a.q + b.q - 32)}; }
inline Fx mul(Fx a, Fx b)
{
    const Fx p = product(a, b);
    return normalised(p.m, p.q);
}

// 1 / a: invert_newton_64 gives 2^61 / (|m| 2^N), so 2^Q / m has 61 - N - Q
// fractional bits. The reciprocal of 0 is 0: nothing is divided by it.
inline Fx reciprocal(Fx a)
{
    Word16 N = 0;
    const Word32 r = invert_newton_64(a.m, 5, &N);
    return normalised(r, 61 - N - a.q);
}

// Root of a non-negative value: an odd exponent is made even by halving the
// mantissa. A value that rounding left slightly negative has the root 0.
inline Fx root(Fx a)
{
    if (a.m <= 0) return {0, kZeroExponent};
    Word32 m = a.m;
    int32_t q = a.q;
    if (q & 1) {
        m >>= 1;
        q -= 1;
    }
    if (m == 0) return {0, kZeroExponent};
    Word16 h = 0;
    const Word32 r = sqrt_hardware(m, &h);
    return normalised(r, q / 2 + 8 + h);
}

// Both aligned to the smaller exponent (the finer operand shifted right).
inline void aligned(Fx a, Fx b, Word32& am, Word32& bm)
{
    const int32_t q = a.q < b.q ? a.q : b.q;
    am = L_shr(a.m, a.q - q);
    bm = L_shr(b.m, b.q - q);
}
inline bool greater(Fx a, Fx b)
{
    Word32 am, bm;
    aligned(a, b, am, bm);
    return am > bm;
}
// Of two non-negative normalised values: the smaller exponent wins, equal
// exponents compare mantissas; a zero mantissa is the smallest.
inline bool larger(Fx a, Fx b)
{
    if (a.m == 0 || b.m == 0) return a.m > b.m;
    if (a.q != b.q) return a.q < b.q;
    return a.m > b.m;
}

struct Row {
    int32_t* m;
    int16_t* q;
    Fx at(size_t i) const { return {m[i], q[i]}; }
    void set(size_t i, Fx v) const
    {
        m[i] = v.m;
        q[i] = v.q;
    }
};

inline Fx dotOf(Row a, Row b, int32_t n)
{
    Word16 q;
    const Word32 m = nrkVBLASDot_32s(a.m, a.q, b.m, b.q, n, &q);
    return {m, q};
}

inline void scaleRow(Row r, int32_t n, Fx f)
{
    for (int32_t c = 0; c < n; ++c) r.set(c, mul(r.at(c), f));
}

// Gram-Schmidt twice against the rows before row i, each step rescaled by
// the sum of magnitudes; returns the norm of the result, or 0 at once when
// noiseFloor is set and a step leaves no more than rounding noise (as in
// the float SVD: a sum of magnitudes up to m 2^-19).
Fx orthogonalised(int32_t* Ats, int16_t* Qat, size_t astep, int32_t i, int32_t m, bool noiseFloor)
{
    const Row row{Ats + i * astep, Qat + i * astep};
    const Fx floor = normalised(m, 19);
    for (int pass = 0; pass < (i ? 2 : 0); ++pass)
        for (int32_t j = 0; j < i; ++j) {
            const Row other{Ats + j * astep, Qat + j * astep};
            const Fx d = dotOf(row, other, m);
            Fx t = kStart;
            for (int32_t c = 0; c < m; ++c) {
                const Fx v = add(row.at(c), negated(mul(d, other.at(c))));
                row.set(c, v);
                t = add(t, {L_abs(v.m), v.q});
            }
            if (noiseFloor && !greater(t, floor)) return {0, kZeroExponent};
            if (t.m == 0) {
                for (int32_t c = 0; c < m; ++c) row.set(c, {0, kZeroExponent});
            } else {
                scaleRow(row, m, reciprocal(t));
            }
        }
    return root(dotOf(row, row, m));
}

// As in the float SVD: the constant vector, or when its remainder is 0 or
// noise the unit vector e_c of least weight sum over j < i of At[j][c]^2.
void completeRow(int32_t* Ats, int16_t* Qat, size_t astep, int32_t i, int32_t m, Fx fill)
{
    const Row row{Ats + i * astep, Qat + i * astep};
    for (int32_t c = 0; c < m; ++c) row.set(c, fill);
    Fx sd = orthogonalised(Ats, Qat, astep, i, m, true);
    if (sd.m == 0) {
        int32_t best = 0;
        Fx least{0, kZeroExponent};
        for (int32_t c = 0; c < m; ++c) {
            Fx weight = kStart;
            for (int32_t j = 0; j < i; ++j) {
                const Fx v{Ats[j * astep + c], Qat[j * astep + c]};
                weight = add(weight, product(v, v));
            }
            if (c == 0 || larger(least, weight)) {
                least = weight;
                best = c;
            }
        }
        for (int32_t c = 0; c < m; ++c) row.set(c, c == best ? kUnit : Fx{0, kZeroExponent});
        sd = orthogonalised(Ats, Qat, astep, i, m, false);
    }
    if (sd.m != 0) scaleRow(row, m, reciprocal(sd));
}

// dst (rows x cols) = the transpose of src (cols x rows), with exponents.
void transposed(int32_t* dm, int16_t* dq, const int32_t* sm, const int16_t* sq, size_t rows, size_t cols)
{
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            dm[r * cols + c] = sm[c * rows + r];
            dq[r * cols + c] = sq[c * rows + r];
        }
}

} // namespace

void nrkSwap_fixed32(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb)
{
    const int32_t t = *a;
    *a = *b;
    *b = t;
    const int16_t u = *Qa;
    *Qa = *Qb;
    *Qb = u;
}

int32_t nrkVBLASDot_32s(const int32_t* a, const int16_t* Qa, const int32_t* b, const int16_t* Qb, int32_t n,
                        int16_t* Qout)
{
    Fx s = kStart;
    for (int32_t i = 0; i < n; ++i) s = add(s, product({a[i], Qa[i]}, {b[i], Qb[i]}));
    *Qout = s.q;
    return s.m;
}

namespace {

template <bool Norms>
void givens(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb, int32_t n, Fx c, Fx s, Fx* an, Fx* bn)
{
    Fx sa = kStart, sb = kStart;
    for (int32_t i = 0; i < n; ++i) {
        const Fx x{a[i], Qa[i]}, y{b[i], Qb[i]};
        const Fx nx = add(product(c, x), product(s, y));
        const Fx ny = add(product(c, y), negated(product(s, x)));
        a[i] = nx.m;
        Qa[i] = nx.q;
        b[i] = ny.m;
        Qb[i] = ny.q;
        if constexpr (Norms) {
            sa = add(sa, product(nx, nx));
            sb = add(sb, product(ny, ny));
        }
    }
    if constexpr (Norms) {
        *an = sa;
        *bn = sb;
    }
}

} // namespace

void nrkVBLASGivens_32s(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb, int32_t n, int32_t c, int16_t Qc, int32_t s,
                        int16_t Qs)
{
    givens<false>(a, Qa, b, Qb, n, {c, Qc}, {s, Qs}, nullptr, nullptr);
}

void nrkVBLASGivensx_32s(int32_t* a, int16_t* Qa, int32_t* b, int16_t* Qb, int32_t n, int32_t c, int16_t Qc, int32_t s,
                         int16_t Qs, int32_t* anorm, int16_t* Qan, int32_t* bnorm, int16_t* Qbn)
{
    Fx an, bn;
    givens<true>(a, Qa, b, Qb, n, {c, Qc}, {s, Qs}, &an, &bn);
    *anorm = an.m;
    *Qan = an.q;
    *bnorm = bn.m;
    *Qbn = bn.q;
}

// mx sqrt((mn / mx)^2 + 1) on the magnitudes aligned to the smaller
// exponent; 0 when both are 0.
int32_t nrkhypotFix(const int32_t x, const int16_t Qx, const int32_t y, const int16_t Qy, int16_t* Qout)
{
    Word32 ax, ay;
    aligned({L_abs(x), Qx}, {L_abs(y), Qy}, ax, ay);
    const Word16 q = Qx < Qy ? Qx : Qy;
    const Fx mx{ax > ay ? ax : ay, q}, mn{ax > ay ? ay : ax, q};
    if (mx.m == 0) {
        *Qout = kZeroExponent;
        return 0;
    }
    const Fx r = mul(mn, reciprocal(mx));
    const Fx g = mul(mx, root(add(kUnit, product(r, r))));
    *Qout = g.q;
    return g.m;
}

void nrkJacobiSVDFix(int32_t* Ats, int16_t* Qat, uint32_t astep, int32_t* Ws, int16_t* Qw, int32_t* Vts, int16_t* Qvt,
                     uint32_t vstep, int32_t m, int32_t n, int32_t n1)
{
    auto rowA = [&](int32_t i) { return Row{Ats + size_t(i) * astep, Qat + size_t(i) * astep}; };
    auto rowV = [&](int32_t i) { return Row{Vts + size_t(i) * vstep, Qvt + size_t(i) * vstep}; };
    const Row W{Ws, Qw};

    // Only the direction of the fill matters: the seed of 1/m alone.
    Word16 N = 0;
    const Word32 seed = invert_newton_64(m, 0, &N);
    const Fx fill = normalised(seed, 61 - N);

    for (int32_t i = 0; i < n; ++i) {
        W.set(i, m > 0 ? dotOf(rowA(i), rowA(i), m) : kStart);
        for (int32_t c = 0; c < n; ++c) rowV(i).set(c, c == i ? kUnit : Fx{0, 30});
    }

    // Up to 30 sweeps at every size, as in the float SVD: a sweep with no
    // rotation ends the loop, so the cap only stops matrices that have not
    // converged (a 3x3 one can still be 3e-3 from orthogonal after 3).
    const int32_t maxIter = 30;
    for (int32_t iter = 0; iter < maxIter; ++iter) {
        bool changed = false;
        for (int32_t i = 0; i + 1 < n; ++i)
            for (int32_t j = i + 1; j < n; ++j) {
                const Row Ai = rowA(i), Aj = rowA(j);
                const Fx a = W.at(i), b = W.at(j);
                Fx p = dotOf(Ai, Aj, m);
                // |p| <= eps sqrt(a b) as p^2 <= eps^2 a b.
                if (!greater(mul(p, p), mul(kEps2, mul(a, b)))) continue;

                p = twice(p);
                const Fx beta = add(a, negated(b));
                Word16 qg;
                const Word32 mg = nrkhypotFix(p.m, p.q, beta.m, beta.q, &qg);
                const Fx gamma{mg, qg};
                Fx c, s, delta;
                if (beta.m < 0) {
                    delta = half(add(add(b, negated(a)), gamma));
                    s = root(mul(delta, reciprocal(gamma)));
                    c = mul(p, reciprocal(twice(mul(s, gamma))));
                } else {
                    c = root(mul(add(beta, gamma), reciprocal(add(gamma, gamma))));
                    s = mul(p, reciprocal(twice(mul(c, gamma))));
                    delta = mul(half(mul(p, p)), reciprocal(add(beta, gamma)));
                }
                if (iter % 2) {
                    nrkVBLASGivens_32s(Ai.m, Ai.q, Aj.m, Aj.q, m, c.m, c.q, s.m, s.q);
                    W.set(i, add(a, delta));
                    W.set(j, add(W.at(j), negated(delta)));
                } else {
                    nrkVBLASGivensx_32s(Ai.m, Ai.q, Aj.m, Aj.q, m, c.m, c.q, s.m, s.q, Ws + i, Qw + i, Ws + j, Qw + j);
                }
                const Row Vi = rowV(i), Vj = rowV(j);
                nrkVBLASGivens_32s(Vi.m, Vi.q, Vj.m, Vj.q, n, c.m, c.q, s.m, s.q);
                changed = true;
            }
        if (!changed) break;
    }

    for (int32_t i = 0; i < n; ++i) W.set(i, root(dotOf(rowA(i), rowA(i), m)));

    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t j = i;
        for (int32_t t = i + 1; t < n; ++t)
            if (larger(W.at(t), W.at(j))) j = t;
        if (j == i) continue;
        nrkSwap_fixed32(Ws + i, Qw + i, Ws + j, Qw + j);
        const Row Ai = rowA(i), Aj = rowA(j), Vi = rowV(i), Vj = rowV(j);
        for (int32_t c = 0; c < m; ++c) nrkSwap_fixed32(Ai.m + c, Ai.q + c, Aj.m + c, Aj.q + c);
        for (int32_t c = 0; c < n; ++c) nrkSwap_fixed32(Vi.m + c, Vi.q + c, Vj.m + c, Vj.q + c);
    }

    for (int32_t i = 0; i < n1 && i < n; ++i)
        if (W.at(i).m != 0) scaleRow(rowA(i), m, reciprocal(W.at(i)));
    for (int32_t i = 0; i < n1; ++i)
        if (i >= n || W.at(i).m == 0) completeRow(Ats, Qat, astep, i, m, fill);
}

void nrkSVDs32C(const int32_t* A, const int16_t* Qa, uint32_t m, uint32_t n, int32_t* w, int16_t* Qw, int32_t* U,
                int16_t* Qu, int32_t* Vt, int16_t* Qvt)
{
    if (!((A != nullptr) && (Qa != nullptr) && (m > 0) && (n > 0) && (w != nullptr) && (Qw != nullptr) &&
          (U != nullptr) && (Qu != nullptr) && (Vt != nullptr) && (Qvt != nullptr))) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakSVDC", 1068,
                       "(A!=__null) && (Qa!=__null) && (m > 0) && (n > 0) && (w!=__null) && (Qw!=__null) && "
                       "(U!=__null) && (Qu!=__null) && (Vt!=__null) && (Qvt!=__null)");
        return;
    }
    // Work memory: tmpV (n*n) and tmpU (m*n) int32 first, so that both stay
    // 4-byte aligned for every n, then QtV and QtU int16; sized in 64 bits.
    const size_t nn = size_t{n} * n, mn = size_t{m} * n;
    const uint64_t bytes = 6 * (static_cast<uint64_t>(nn) + mn);
    void* work = nrk::obtainScratch(bytes);
    const auto release = nrk::loadRelaxed(nrkReleaseScratchBuffer_);
    if (!work) return release(nullptr);
    std::memset(work, 0, bytes);
    int32_t* tmpV = static_cast<int32_t*>(work);
    int32_t* tmpU = tmpV + nn;
    int16_t* QtV = reinterpret_cast<int16_t*>(tmpU + mn);
    int16_t* QtU = QtV + nn;

    std::memset(w, 0, n * sizeof *w);
    std::memset(Qw, 0, n * sizeof *Qw);
    std::memset(Vt, 0, nn * sizeof *Vt);
    std::memset(Qvt, 0, nn * sizeof *Qvt);
    std::memset(U, 0, mn * sizeof *U);
    std::memset(Qu, 0, mn * sizeof *Qu);

    const int32_t M = static_cast<int32_t>(m), Nc = static_cast<int32_t>(n);
    if (m < n) {
        std::memcpy(tmpU, A, mn * sizeof *A);
        std::memcpy(QtU, Qa, mn * sizeof *Qa);
        nrkJacobiSVDFix(tmpU, QtU, n, w, Qw, tmpV, QtV, m, Nc, M, M);
        transposed(U, Qu, tmpV, QtV, m, m);
        std::memcpy(Vt, tmpU, mn * sizeof *Vt);
        std::memcpy(Qvt, QtU, mn * sizeof *Qvt);
    } else {
        transposed(tmpU, QtU, A, Qa, n, m);
        nrkJacobiSVDFix(tmpU, QtU, m, w, Qw, tmpV, QtV, n, M, Nc, Nc);
        transposed(U, Qu, tmpU, QtU, m, n);
        std::memcpy(Vt, tmpV, nn * sizeof *Vt);
        std::memcpy(Qvt, QtV, nn * sizeof *Qvt);
    }
    release(work);
}

void nrkMatrAXPY_32s(int32_t m, int32_t n, const int32_t* x, const int16_t* Qx, int32_t dx, const int32_t* a,
                     const int16_t* Qa, int32_t inca, int32_t* y, int16_t* Qy, int32_t dy)
{
    for (int32_t row = 0; row < m; ++row) {
        const ptrdiff_t ia = ptrdiff_t{row} * inca;
        const Fx f{a[ia], Qa[ia]};
        const ptrdiff_t ix = ptrdiff_t{row} * dx, iy = ptrdiff_t{row} * dy;
        for (int32_t j = 0; j < n; ++j) {
            const Fx v = add({y[iy + j], Qy[iy + j]}, mul(f, {x[ix + j], Qx[ix + j]}));
            y[iy + j] = v.m;
            Qy[iy + j] = v.q;
        }
    }
}

void nrkSVBkSb_32s(int32_t m, int32_t n, const int32_t* w, const int16_t* Qw, int32_t incw, const int32_t* u,
                   const int16_t* Qu, int32_t ldu, int32_t uT, const int32_t* v, const int16_t* Qv, int32_t ldv,
                   int32_t vT, const int32_t* b, const int16_t* Qb, int32_t ldb, int32_t nb, int32_t* x, int16_t* Qx,
                   int32_t ldx, int32_t* buffer, int16_t* Qbf)
{
    if (!b) nb = m;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < nb; ++c) {
            x[ptrdiff_t{r} * ldx + c] = kStart.m;
            Qx[ptrdiff_t{r} * ldx + c] = kStart.q;
        }

    const int32_t k = m < n ? m : n;
    Fx sum = kStart;
    for (int32_t i = 0; i < k; ++i) sum = add(sum, {w[ptrdiff_t{i} * incw], Qw[ptrdiff_t{i} * incw]});
    const Fx threshold = normalised(multh_32(sum.m, kBackSubFactor), sum.q + 18);

    // Element j of the i-th left (right) vector and the step between them.
    const ptrdiff_t uStep = uT ? 1 : ldu, vStep = vT ? 1 : ldv;
    for (int32_t i = 0; i < k; ++i) {
        const Fx wi{w[ptrdiff_t{i} * incw], Qw[ptrdiff_t{i} * incw]};
        if (!greater({L_abs(wi.m), wi.q}, threshold)) continue;
        const Fx inv = reciprocal(wi);
        const ptrdiff_t u0 = uT ? ptrdiff_t{i} * ldu : i, v0 = vT ? ptrdiff_t{i} * ldv : i;
        auto uAt = [&](int32_t j) { return Fx{u[u0 + j * uStep], Qu[u0 + j * uStep]}; };
        if (nb == 1 && b) {
            Fx s = kStart;
            for (int32_t j = 0; j < m; ++j) s = add(s, product(uAt(j), {b[ptrdiff_t{j} * ldb], Qb[ptrdiff_t{j} * ldb]}));
            const Fx f = mul(s, inv);
            nrkMatrAXPY_32s(n, 1, &f.m, &f.q, 0, v + v0, Qv + v0, static_cast<int32_t>(vStep), x, Qx, ldx);
        } else {
            for (int32_t c = 0; c < nb; ++c) {
                Fx s = kStart;
                if (b) {
                    for (int32_t j = 0; j < m; ++j)
                        s = add(s, product(uAt(j), {b[ptrdiff_t{j} * ldb + c], Qb[ptrdiff_t{j} * ldb + c]}));
                } else {
                    s = uAt(c);
                }
                const Fx f = mul(s, inv);
                buffer[c] = f.m;
                Qbf[c] = f.q;
            }
            nrkMatrAXPY_32s(n, nb, buffer, Qbf, 0, v + v0, Qv + v0, static_cast<int32_t>(vStep), x, Qx, ldx);
        }
    }
}
