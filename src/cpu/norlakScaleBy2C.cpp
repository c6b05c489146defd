// Portable Gaussian scaling by two: every row through the scalar bodies of
// cpu/norlakScaleBy2.h.
#include "cpu/norlakScaleBy2.h"

namespace {

// The row kernels that the header's walks call through K, each handing its whole column range to
// the scalar body. Both down-scaling kernels get columns from 1 whose window fits the row; the
// walk writes the edge pixels, and a narrow source makes the range empty (x0 = x1 = 1).
struct LanesC {
    template <class T>
    static void span(const nrk::by2::RowSet<uint8_t>& r, size_t x0, size_t x1, const nrk::by2::Finish<T>& f,
                     uint8_t* out)
    {
        nrk::by2::spanFrom<T>(r, x0, x1, f, out);
    }
    static void floatSpan(const nrk::by2::RowSet<float>& r, size_t x0, size_t x1, uint32_t w, float* out)
    {
        nrk::by2::floatSpanFrom(r, x0, x1, w, out);
    }
    static void upRow(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, size_t n, uint8_t* even, uint8_t* odd)
    {
        // Unlike the spans, this covers both ends too: upFrom maps the missing neighbours itself,
        // so n source columns fill 2n bytes in each output row.
        nrk::by2::upFrom(r0, r1, r2, n, even, odd, 0, n);
    }
};

} // namespace

NRK_SCALE_BY2_MEMBERS(LanesC, nrkScaleDownBy2Gaussian5x5u8C, nrkScaleDownBy2Gaussian5x5u8_v2_helperC,
                      nrkScaleDownBy2Gaussian5x5u8_v2C, nrkScaleDownBy2Gaussian5x5u8_v3C,
                      nrkScaleDownBy2Gaussian5x5f32C, nrkScaleDownBy2Gaussian5x5f32_v2C,
                      nrkScaleDownBy2Gaussian3x3u8C, nrkScaleUpBy2Gaussian5x5u8C)
