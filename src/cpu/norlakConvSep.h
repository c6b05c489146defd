// Separable convolution of an 8-bit image into a signed 16-bit image: the
// walk shared by the portable engine (nrkFilterConvSepMxNs16C) and the NEON
// one (nrkFilterConvSepMxNs16V), and the scalar bodies of its row kernels.
// The two engines instantiate the same driver with their own row kernels,
// so they take the same decisions (regions, borders, kernel forms, scratch)
// and differ only in how a run of pixels is summed.
//
// Conventions. A kernel of K taps has its centre at c = K / 2 and is applied
// mirrored: value(p) = sum over i of k[K-1-i] * s(p - c + i). The vertical
// pass turns one source row band into one intermediate row T, the
// horizontal pass turns T into one destination row. Because D(x, y) needs
// T of row y only, T is one row long and each row is finished before the
// next one starts (no full intermediate image, no accumulator image).
//
// Exactness. Every sum is formed in wrapping arithmetic: modulo 2^16 on the
// 16-bit paths, modulo 2^32 on the others, then stored wrapped (16-bit
// wrapping path) or saturated to int16 (the saturating paths). Sums modulo
// 2^n do not depend on the order of their terms, so the portable and the
// NEON kernels agree bit for bit whatever their evaluation order, and the
// path rule below picks, for each kernel pair, the narrowest arithmetic
// whose result equals the exact (saturated) convolution.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nrk::convsep {

// How a term combines its two operands.
enum class Op : int32_t { kSingle, kAdd, kSub };

// coef * (a[x] op b[x]) of the vertical pass: a and b are source rows
// (column 0); b is unused for kSingle.
struct RowTerm {
    int16_t coef;
    Op op;
    const uint8_t* a;
    const uint8_t* b;
};

// coef * (T[x + a] op T[x + b]) of the horizontal pass: signed column
// offsets, so that x + offset never goes through a 32-bit unsigned wrap.
struct ColumnTerm {
    int16_t coef;
    Op op;
    ptrdiff_t a;
    ptrdiff_t b;
};

// Operand of a term as a 32-bit pattern (exact for every source type).
template <class S>
inline uint32_t operand(Op op, S a, S b)
{
    const int32_t va = a, vb = b;
    if (op == Op::kSingle) return static_cast<uint32_t>(va);
    return op == Op::kAdd ? static_cast<uint32_t>(va) + static_cast<uint32_t>(vb)
                          : static_cast<uint32_t>(va) - static_cast<uint32_t>(vb);
}

inline uint32_t scaled(int16_t coef, uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(coef)) * v; }

inline int16_t wrap16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

inline int16_t saturate16(uint32_t v)
{
    const int32_t s = static_cast<int32_t>(v);
    return static_cast<int16_t>(s < -32768 ? -32768 : (s > 32767 ? 32767 : s));
}

// ---- Scalar row kernels (the portable engine, and the NEON tails) ---------

// T[x] = base + sum of the terms, for x0 <= x < x1; I is int16_t or int32_t.
template <class I>
inline void verticalFrom(const RowTerm* terms, uint32_t n, uint32_t base, I* out, size_t x0, size_t x1)
{
    for (size_t x = x0; x < x1; ++x) {
        uint32_t acc = base;
        for (uint32_t j = 0; j < n; ++j) {
            const RowTerm& t = terms[j];
            acc += scaled(t.coef, operand<uint8_t>(t.op, t.a[x], t.op == Op::kSingle ? 0 : t.b[x]));
        }
        out[x] = static_cast<I>(acc);
    }
}

// The horizontal sum at one column, modulo 2^32.
template <class I>
inline uint32_t columnSum(const ColumnTerm* terms, uint32_t n, const I* row, size_t x)
{
    uint32_t acc = 0;
    for (uint32_t j = 0; j < n; ++j) {
        const ColumnTerm& t = terms[j];
        const I a = row[static_cast<ptrdiff_t>(x) + t.a];
        const I b = t.op == Op::kSingle ? I(0) : row[static_cast<ptrdiff_t>(x) + t.b];
        acc += scaled(t.coef, operand<I>(t.op, a, b));
    }
    return acc;
}

// D[x] for x0 <= x < x1, wrapped (16-bit wrapping pass) or saturated.
template <class I, bool Saturate>
inline void horizontalFrom(const ColumnTerm* terms, uint32_t n, const I* row, int16_t* dst, size_t x0, size_t x1)
{
    for (size_t x = x0; x < x1; ++x) {
        const uint32_t s = columnSum(terms, n, row, x);
        dst[x] = Saturate ? saturate16(s) : wrap16(s);
    }
}

// The portable kernel set. A NEON set has the same five members.
struct ScalarKernels {
    static void vertical16(const RowTerm* t, uint32_t n, uint32_t base, int16_t* out, size_t x0, size_t x1)
    {
        verticalFrom<int16_t>(t, n, base, out, x0, x1);
    }
    static void vertical32(const RowTerm* t, uint32_t n, uint32_t base, int32_t* out, size_t x0, size_t x1)
    {
        verticalFrom<int32_t>(t, n, base, out, x0, x1);
    }
    static void horizontal16Wrap(const ColumnTerm* t, uint32_t n, const int16_t* row, int16_t* dst, size_t x0,
                                 size_t x1)
    {
        horizontalFrom<int16_t, false>(t, n, row, dst, x0, x1);
    }
    static void horizontal16Saturate(const ColumnTerm* t, uint32_t n, const int16_t* row, int16_t* dst, size_t x0,
                                     size_t x1)
    {
        horizontalFrom<int16_t, true>(t, n, row, dst, x0, x1);
    }
    static void horizontal32Saturate(const ColumnTerm* t, uint32_t n, const int32_t* row, int16_t* dst, size_t x0,
                                     size_t x1)
    {
        horizontalFrom<int32_t, true>(t, n, row, dst, x0, x1);
    }
};

// ---- Kernel forms -------------------------------------------------------

enum class Form { kGeneral, kSymmetric, kAntisymmetric };

// The form a symmetry value names for one axis; false for a value that
// does not belong to that axis. Even sizes have no centre tap to pair
// around: they always use the general form.
inline bool formOf(nrkKernelSymmetry s, bool horizontal, uint32_t size, Form* form)
{
    const nrkKernelSymmetry symm = horizontal ? NORLAK_KERNEL_X_SYMM : NORLAK_KERNEL_Y_SYMM;
    const nrkKernelSymmetry anti = horizontal ? NORLAK_KERNEL_X_ANTISYMM : NORLAK_KERNEL_Y_ANTISYMM;
    if (s == NORLAK_KERNEL_GENERAL)
        *form = Form::kGeneral;
    else if (s == symm)
        *form = Form::kSymmetric;
    else if (s == anti)
        *form = Form::kAntisymmetric;
    else
        return false;
    if (size % 2 == 0) *form = Form::kGeneral;
    return true;
}

// Calls add(coef, op, i, j) for the terms of a kernel in the given form:
// tap i pairs with tap j (positions relative to the first tap; j unused for
// single terms). The symmetric forms read only the centre tap and the taps
// after it, as a kernel that really has the symmetry gives the same sum.
template <class Add>
inline void forEachTerm(const int16_t* k, uint32_t size, Form form, Add add)
{
    const uint32_t c = size / 2;
    if (form == Form::kGeneral) {
        for (uint32_t i = 0; i < size; ++i) add(k[size - 1 - i], Op::kSingle, i, i);
        return;
    }
    if (form == Form::kSymmetric) add(k[c], Op::kSingle, c, c);
    const Op op = form == Form::kSymmetric ? Op::kAdd : Op::kSub;
    for (uint32_t i = 0; i < c; ++i) add(k[size - 1 - i], op, i, size - 1 - i);
}

// ---- The driver ---------------------------------------------------------

struct Args {
    const uint8_t* src;
    uint32_t srcWidth, srcHeight, srcStride;
    const int16_t* xKnl;
    uint32_t xKnlSize;
    nrkKernelSymmetry xKnlSymm;
    const int16_t* yKnl;
    uint32_t yKnlSize;
    nrkKernelSymmetry yKnlSymm;
    int16_t* dst;
    uint32_t dstStride;
    nrkBorderType borderType;
    uint8_t borderConst;
    nrkFilterRegion filterRegion;
};

enum class Path { k16Wrap, k16Saturate, k32Saturate };

// The narrowest arithmetic that cannot overflow, from exact products: every
// vertical value lies in [-255 * sumYminus, 255 * sumYplus] and every
// horizontal sum within sumX times that. Sums of up to 2^32 taps of at most
// 2^15 fit 64 bits, and the second product is formed only once the first is
// known to be at most 32767.
inline Path pathOf(const Args& a, int64_t* ySum)
{
    uint64_t plus = 0, minus = 0, sumX = 0;
    for (uint32_t i = 0; i < a.yKnlSize; ++i) {
        const int32_t t = a.yKnl[i];
        if (t >= 0)
            plus += static_cast<uint64_t>(t);
        else
            minus += static_cast<uint64_t>(-t);
    }
    for (uint32_t i = 0; i < a.xKnlSize; ++i) sumX += static_cast<uint64_t>(a.xKnl[i] < 0 ? -a.xKnl[i] : a.xKnl[i]);
    *ySum = static_cast<int64_t>(plus) - static_cast<int64_t>(minus);
    const uint64_t m = std::max(plus, minus);
    if (255 * m > 32767) return Path::k32Saturate;
    if (255 * m * sumX > 32767) return Path::k16Saturate;
    return Path::k16Wrap;
}

// Column ranges of one row: [lo, hi) halves that the caller clips.
struct Span {
    size_t lo, hi;
};

template <class Kernels>
class Engine {
  public:
    explicit Engine(const Args& a) : a_(a) {}

    nrkStatus run()
    {
        const bool interiorOnly = a_.filterRegion == NORLAK_FILTER_INTERIOR || a_.borderType == NORLAK_BORDER_UNDEFINED;
        if (a_.filterRegion != NORLAK_FILTER_ALL && a_.filterRegion != NORLAK_FILTER_BORDER &&
            a_.filterRegion != NORLAK_FILTER_INTERIOR)
            return NORLAK_EBADPARAM;
        if (a_.borderType == NORLAK_BORDER_UNDEFINED && a_.filterRegion == NORLAK_FILTER_BORDER) return NORLAK_SUCCESS;
        if (!a_.src || !a_.dst || !a_.xKnl || !a_.yKnl || a_.xKnlSize == 0 || a_.yKnlSize == 0) return NORLAK_EBADPARAM;
        if (!interiorOnly && a_.borderType != NORLAK_BORDER_CONSTANT && a_.borderType != NORLAK_BORDER_REPLICATE)
            return NORLAK_EBADPARAM;
        // Region BORDER uses the general form only and looks at no symmetry.
        Form xForm = Form::kGeneral, yForm = Form::kGeneral;
        if (a_.filterRegion != NORLAK_FILTER_BORDER &&
            (!formOf(a_.yKnlSymm, false, a_.yKnlSize, &yForm) || !formOf(a_.xKnlSymm, true, a_.xKnlSize, &xForm)))
            return NORLAK_EBADPARAM;
        if (a_.srcWidth == 0 || a_.srcHeight == 0) return NORLAK_SUCCESS;
        if (a_.srcStride < a_.srcWidth || a_.dstStride / 2 < a_.srcWidth) return NORLAK_EBADPARAM;

        int64_t ySum = 0;
        path_ = pathOf(a_, &ySum);
        // The horizontal border value: the vertical pass of a constant field.
        constY_ = static_cast<uint32_t>(ySum) * a_.borderConst;
        interiorOnly_ = interiorOnly;
        xForm_ = xForm;
        yForm_ = yForm;

        // Everything that can fail is settled before the first pixel of dst
        // is written: a refusal leaves dst as it was.
        const uint64_t rowBytes = scratchProduct(a_.srcWidth, path_ == Path::k32Saturate ? 4 : 2);
        const uint64_t termBytes =
            scratchProduct(uint64_t{a_.yKnlSize} + a_.xKnlSize, std::max(sizeof(RowTerm), sizeof(ColumnTerm)));
        if (rowBytes == 0 || termBytes == 0) return NORLAK_ENORES;
        void* row = obtainScratchAligned(rowBytes, 16);
        if (!row) return NORLAK_ENORES;
        void* terms = obtainScratch(termBytes);
        if (!terms) {
            loadRelaxed(nrkReleaseScratchBuffer_)(row);
            return NORLAK_ENORES;
        }
        rowTerms_ = static_cast<RowTerm*>(terms);
        columnTerms_ = reinterpret_cast<ColumnTerm*>(static_cast<uint8_t*>(terms) +
                                                     size_t{a_.yKnlSize} * std::max(sizeof(RowTerm), sizeof(ColumnTerm)));
        if (path_ == Path::k32Saturate)
            rows(static_cast<int32_t*>(row));
        else
            rows(static_cast<int16_t*>(row));
        loadRelaxed(nrkReleaseScratchBuffer_)(terms);
        loadRelaxed(nrkReleaseScratchBuffer_)(row);
        return NORLAK_SUCCESS;
    }

  private:
    size_t width() const { return a_.srcWidth; }
    size_t height() const { return a_.srcHeight; }

    // Interior: every tap inside the image (c <= p < n - c).
    static bool inside(size_t p, size_t n, size_t c) { return p >= c && p + c < n; }
    // Interior columns [cx, W - cx), empty when the image is narrower.
    Span interiorColumns() const
    {
        const size_t cx = a_.xKnlSize / 2;
        return width() > 2 * cx ? Span{cx, width() - cx} : Span{0, 0};
    }

    template <class I>
    void rows(I* t)
    {
        const size_t cy = a_.yKnlSize / 2;
        const size_t dstElems = a_.dstStride / 2;
        for (size_t y = 0; y < height(); ++y) {
            const bool interiorRow = inside(y, height(), cy);
            if (interiorOnly_ && !interiorRow) continue;
            const bool bandsOnly = a_.filterRegion == NORLAK_FILTER_BORDER && interiorRow;
            int16_t* d = a_.dst + y * dstElems;
            vertical(t, y, interiorRow && a_.filterRegion != NORLAK_FILTER_BORDER ? yForm_ : Form::kGeneral, bandsOnly);
            horizontal(t, d, bandsOnly);
        }
    }

    // T of row y, on the whole row or on the two bands of K columns that
    // the border columns of region BORDER read.
    template <class I>
    void vertical(I* t, size_t y, Form form, bool bandsOnly)
    {
        const size_t K = a_.yKnlSize, c = K / 2, H = height();
        const bool replicate = a_.borderType == NORLAK_BORDER_REPLICATE;
        uint32_t n = 0, base = 0;
        auto rowAt = [&](size_t i, bool* outside) -> const uint8_t* {
            // Source row y - c + i, without going below 0 in unsigned terms.
            *outside = y + i < c || y + i - c >= H;
            size_t r = y + i - c;
            if (*outside) r = y + i < c ? 0 : H - 1;
            return a_.src + r * size_t{a_.srcStride};
        };
        forEachTerm(a_.yKnl, a_.yKnlSize, form, [&](int16_t coef, Op op, uint32_t i, uint32_t j) {
            bool outA = false, outB = false;
            const uint8_t* ra = rowAt(i, &outA);
            const uint8_t* rb = op == Op::kSingle ? ra : rowAt(j, &outB);
            // Only the general form reaches outside rows (border rows); there
            // a constant border adds borderConst times the tap instead.
            if (outA && !replicate) {
                base += scaled(coef, a_.borderConst);
                return;
            }
            rowTerms_[n++] = {coef, op, ra, rb};
        });
        const size_t W = width(), band = std::min(W, size_t{a_.xKnlSize});
        if (!bandsOnly) {
            run(rowTerms_, n, base, t, 0, W);
        } else {
            run(rowTerms_, n, base, t, 0, band);
            run(rowTerms_, n, base, t, std::max(band, W - band), W);
        }
    }

    void run(const RowTerm* terms, uint32_t n, uint32_t base, int16_t* t, size_t x0, size_t x1)
    {
        if (x0 < x1) Kernels::vertical16(terms, n, base, t, x0, x1);
    }
    void run(const RowTerm* terms, uint32_t n, uint32_t base, int32_t* t, size_t x0, size_t x1)
    {
        if (x0 < x1) Kernels::vertical32(terms, n, base, t, x0, x1);
    }

    uint32_t columnTerms(Form form)
    {
        uint32_t n = 0;
        const ptrdiff_t c = a_.xKnlSize / 2;
        forEachTerm(a_.xKnl, a_.xKnlSize, form, [&](int16_t coef, Op op, uint32_t i, uint32_t j) {
            columnTerms_[n++] = {coef, op, static_cast<ptrdiff_t>(i) - c, static_cast<ptrdiff_t>(j) - c};
        });
        return n;
    }

    template <class I>
    void horizontal(const I* t, int16_t* d, bool bandsOnly)
    {
        const Span in = interiorColumns();
        if (!bandsOnly) {
            // Region BORDER (border rows) sums its interior columns in the
            // general form; the others use the form the caller named.
            const Form form = a_.filterRegion == NORLAK_FILTER_BORDER ? Form::kGeneral : xForm_;
            interior(columnTerms_, columnTerms(form), t, d, in.lo, in.hi);
        }
        if (interiorOnly_) return;
        const size_t W = width(), cx = a_.xKnlSize / 2;
        const size_t left = std::min(cx, W);
        for (size_t x = 0; x < left; ++x) d[x] = borderColumn(t, x);
        for (size_t x = std::max(left, W > cx ? W - cx : 0); x < W; ++x) d[x] = borderColumn(t, x);
    }

    void interior(const ColumnTerm* terms, uint32_t n, const int16_t* t, int16_t* d, size_t x0, size_t x1)
    {
        if (x0 >= x1) return;
        if (path_ == Path::k16Wrap)
            Kernels::horizontal16Wrap(terms, n, t, d, x0, x1);
        else
            Kernels::horizontal16Saturate(terms, n, t, d, x0, x1);
    }
    void interior(const ColumnTerm* terms, uint32_t n, const int32_t* t, int16_t* d, size_t x0, size_t x1)
    {
        if (x0 < x1) Kernels::horizontal32Saturate(terms, n, t, d, x0, x1);
    }

    // A border column in the general form: T outside the row is the
    // vertically filtered border constant or the nearest edge column.
    template <class I>
    int16_t borderColumn(const I* t, size_t x) const
    {
        const size_t K = a_.xKnlSize, c = K / 2, W = width();
        const bool replicate = a_.borderType == NORLAK_BORDER_REPLICATE;
        // Held as the intermediate holds it: 16 bits on the 16-bit paths.
        const I outside = static_cast<I>(constY_);
        uint32_t acc = 0;
        for (size_t i = 0; i < K; ++i) {
            I v;
            if (x + i < c)
                v = replicate ? t[0] : outside;
            else if (x + i - c >= W)
                v = replicate ? t[W - 1] : outside;
            else
                v = t[x + i - c];
            acc += scaled(a_.xKnl[K - 1 - i], static_cast<uint32_t>(static_cast<int32_t>(v)));
        }
        return path_ == Path::k16Wrap ? wrap16(acc) : saturate16(acc);
    }

    const Args& a_;
    Path path_ = Path::k16Wrap;
    uint32_t constY_ = 0;
    bool interiorOnly_ = false;
    Form xForm_ = Form::kGeneral, yForm_ = Form::kGeneral;
    RowTerm* rowTerms_ = nullptr;
    ColumnTerm* columnTerms_ = nullptr;
};

template <class Kernels>
inline nrkStatus convolve(const Args& args)
{
    return Engine<Kernels>(args).run();
}

// ---- Sobel filters on the engine ----------------------------------------

// Derivative and smoothing kernels of the 3x3, 5x5 and 7x7 Sobel filters.
// Applied mirrored, the derivative gives right minus left (bottom minus top).
struct SobelKernels {
    const int16_t* derivative;
    const int16_t* smoothing;
    uint32_t size;
};

inline constexpr int16_t kDerivative3[3] = {1, 0, -1};
inline constexpr int16_t kSmoothing3[3] = {1, 2, 1};
inline constexpr int16_t kDerivative5[5] = {1, 2, 0, -2, -1};
inline constexpr int16_t kSmoothing5[5] = {1, 4, 6, 4, 1};
inline constexpr int16_t kDerivative7[7] = {1, 4, 5, 0, -5, -4, -1};
inline constexpr int16_t kSmoothing7[7] = {1, 6, 15, 20, 15, 6, 1};

inline SobelKernels sobelKernels(uint32_t size)
{
    if (size == 3) return {kDerivative3, kSmoothing3, 3};
    if (size == 5) return {kDerivative5, kSmoothing5, 5};
    return {kDerivative7, kSmoothing7, 7};
}

using EngineFn = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, const int16_t*, uint32_t,
                               nrkKernelSymmetry, const int16_t*, uint32_t, nrkKernelSymmetry, int16_t*, uint32_t,
                               nrkBorderType, uint8_t, nrkFilterRegion);

// dx then dy through the engine; a failure of dx is returned at once (dy
// untouched), otherwise the result of the last call.
inline nrkStatus sobelByEngine(EngineFn engine, uint32_t size, const uint8_t* src, uint32_t srcWidth,
                               uint32_t srcHeight, uint32_t srcStride, int16_t* dx, int16_t* dy, uint32_t dxyStride,
                               nrkBorderType borderType, uint8_t borderValue, nrkFilterRegion region)
{
    if (!dx && !dy) return NORLAK_EBADPARAM;
    const SobelKernels k = sobelKernels(size);
    nrkStatus result = NORLAK_SUCCESS;
    if (dx) {
        result = engine(src, srcWidth, srcHeight, srcStride, k.derivative, k.size, NORLAK_KERNEL_X_ANTISYMM, k.smoothing,
                        k.size, NORLAK_KERNEL_Y_SYMM, dx, dxyStride, borderType, borderValue, region);
        if (result != NORLAK_SUCCESS) return result;
    }
    if (dy)
        result = engine(src, srcWidth, srcHeight, srcStride, k.smoothing, k.size, NORLAK_KERNEL_X_SYMM, k.derivative,
                        k.size, NORLAK_KERNEL_Y_ANTISYMM, dy, dxyStride, borderType, borderValue, region);
    return result;
}

} // namespace nrk::convsep
