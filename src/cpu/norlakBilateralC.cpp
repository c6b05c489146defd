// Portable bilateral filters: the fixed weight tables, and the members of
// cpu/norlakBilateralMembers.def over scalar rows (every pixel with an exact
// division, sums in tap order).
#include "cpu/norlakBilateral.h"

#include "common/norlakRemoteApi.h"

#include <norlak/norlak.h>

namespace nrk::bilateral {

// exp(-d^2 / 5000), the colour Gaussian of sigma 50, rounded to 6 decimals.
// No entry is 0, so a window's weight sum never vanishes.
// The space tables: exp(-(dy^2 + dx^2) / (2 sigma^2)) in tap order, rounded
// the same way, for sigma 1, 1.5 and 2.
const float colorWeight[256] = {
    1.0f, 0.9998f, 0.9992f, 0.998202f, 0.996805f, 0.995012f, 0.992826f, 0.990248f,
    0.987282f, 0.983931f, 0.980199f, 0.97609f, 0.971611f, 0.966765f, 0.961558f, 0.955997f,
    0.950089f, 0.943839f, 0.937255f, 0.930345f, 0.923116f, 0.915578f, 0.907738f, 0.899605f,
    0.891188f, 0.882497f, 0.873541f, 0.864331f, 0.854875f, 0.845185f, 0.83527f, 0.825142f,
    0.81481f, 0.804286f, 0.793581f, 0.782705f, 0.771669f, 0.760484f, 0.749162f, 0.737713f,
    0.726149f, 0.71448f, 0.702718f, 0.690872f, 0.678955f, 0.666977f, 0.654948f, 0.642878f,
    0.630779f, 0.61866f, 0.606531f, 0.594402f, 0.582282f, 0.570182f, 0.55811f, 0.546074f,
    0.534085f, 0.52215f, 0.510278f, 0.498476f, 0.486752f, 0.475114f, 0.463569f, 0.452123f,
    0.440784f, 0.429557f, 0.418449f, 0.407465f, 0.396611f, 0.385891f, 0.375311f, 0.364875f,
    0.354588f, 0.344452f, 0.334473f, 0.324652f, 0.314995f, 0.305502f, 0.296176f, 0.287021f,
    0.278037f, 0.269227f, 0.260592f, 0.252133f, 0.24385f, 0.235746f, 0.22782f, 0.220072f,
    0.212503f, 0.205112f, 0.197899f, 0.190863f, 0.184004f, 0.17732f, 0.170811f, 0.164474f,
    0.15831f, 0.152316f, 0.14649f, 0.14083f, 0.135335f, 0.130003f, 0.12483f, 0.119816f,
    0.114957f, 0.110251f, 0.105695f, 0.101287f, 0.097024f, 0.092903f, 0.088922f, 0.085077f,
    0.081366f, 0.077786f, 0.074333f, 0.071005f, 0.0678f, 0.064713f, 0.061741f, 0.058883f,
    0.056135f, 0.053493f, 0.050956f, 0.048519f, 0.04618f, 0.043937f, 0.041786f, 0.039724f,
    0.037749f, 0.035858f, 0.034047f, 0.032316f, 0.03066f, 0.029077f, 0.027565f, 0.026121f,
    0.024743f, 0.023429f, 0.022175f, 0.02098f, 0.019841f, 0.018757f, 0.017725f, 0.016743f,
    0.015809f, 0.014921f, 0.014077f, 0.013276f, 0.012515f, 0.011794f, 0.011109f, 0.01046f,
    0.009845f, 0.009262f, 0.008711f, 0.008189f, 0.007695f, 0.007228f, 0.006787f, 0.00637f,
    0.005976f, 0.005604f, 0.005254f, 0.004923f, 0.004612f, 0.004318f, 0.004041f, 0.003781f,
    0.003536f, 0.003305f, 0.003089f, 0.002885f, 0.002694f, 0.002514f, 0.002346f, 0.002187f,
    0.002039f, 0.0019f, 0.00177f, 0.001648f, 0.001534f, 0.001427f, 0.001327f, 0.001234f,
    0.001146f, 0.001065f, 0.000989f, 0.000918f, 0.000851f, 0.000789f, 0.000732f, 0.000678f,
    0.000628f, 0.000582f, 0.000538f, 0.000498f, 0.00046f, 0.000426f, 0.000393f, 0.000363f,
    0.000335f, 0.00031f, 0.000286f, 0.000263f, 0.000243f, 0.000224f, 0.000206f, 0.00019f,
    0.000175f, 0.000161f, 0.000148f, 0.000136f, 0.000125f, 0.000115f, 0.000105f, 0.000097f,
    0.000089f, 0.000081f, 0.000074f, 0.000068f, 0.000063f, 0.000057f, 0.000052f, 0.000048f,
    0.000044f, 0.00004f, 0.000037f, 0.000033f, 0.000031f, 0.000028f, 0.000025f, 0.000023f,
    0.000021f, 0.000019f, 0.000018f, 0.000016f, 0.000015f, 0.000013f, 0.000012f, 0.000011f,
    0.00001f, 0.000009f, 0.000008f, 0.000007f, 0.000007f, 0.000006f, 0.000006f, 0.000005f,
    0.000005f, 0.000004f, 0.000004f, 0.000003f, 0.000003f, 0.000003f, 0.000002f, 0.000002f,
};
// Entry k belongs to tap k of Taps<2>, because innerPixel and anyPixel use one index for both the
// offset and the weight. The disk rows hold 1, 3, 5, 3 and 1 taps, so the source line breaks do
// not follow them. With sigma 1 the squared distances 4, 2, 1 and 0 give exp(-2), exp(-1),
// exp(-0.5) and 1, the centre being entry 6.
const float spaceWeight55[13] = {
    0.135335f, 0.367879f, 0.606531f, 0.367879f, 0.135335f, 0.606531f, 1.0f,
    0.606531f, 0.135335f, 0.367879f, 0.606531f, 0.367879f, 0.135335f,
};
// Disk rows of 1, 5, 5, 7, 5, 5 and 1 taps, the centre at entry 14. The divisor 2 * 1.5^2 is 4.5,
// so a tap at (-2, -1) with squared distance 5 weighs exp(-5 / 4.5) = 0.329193.
const float spaceWeight77[29] = {
    0.135335f, 0.169013f, 0.329193f, 0.411112f, 0.329193f, 0.169013f, 0.329193f,
    0.64118f, 0.800737f, 0.64118f, 0.329193f, 0.135335f, 0.411112f, 0.800737f,
    1.0f, 0.800737f, 0.411112f, 0.135335f, 0.329193f, 0.64118f, 0.800737f,
    0.64118f, 0.329193f, 0.169013f, 0.329193f, 0.411112f, 0.329193f, 0.169013f,
    0.135335f,
};
// Disk rows of 1, 5, 7, 7, 9, 7, 7, 5 and 1 taps, the centre at entry 24. Sigma is R / 2 in all
// three tables, so the farthest tap weighs exp(-2) = 0.135335 in each.
const float spaceWeight99[49] = {
    0.135335f, 0.196912f, 0.286505f, 0.324652f, 0.286505f, 0.196912f, 0.196912f,
    0.367879f, 0.535261f, 0.606531f, 0.535261f, 0.367879f, 0.196912f, 0.286505f,
    0.535261f, 0.778801f, 0.882497f, 0.778801f, 0.535261f, 0.286505f, 0.135335f,
    0.324652f, 0.606531f, 0.882497f, 1.0f, 0.882497f, 0.606531f, 0.324652f,
    0.135335f, 0.286505f, 0.535261f, 0.778801f, 0.882497f, 0.778801f, 0.535261f,
    0.286505f, 0.196912f, 0.367879f, 0.535261f, 0.606531f, 0.535261f, 0.367879f,
    0.196912f, 0.196912f, 0.286505f, 0.324652f, 0.286505f, 0.196912f, 0.135335f,
};

} // namespace nrk::bilateral

using namespace nrk::bilateral;

namespace {

// Members calls these rows as static functions of its lane type, resolved at compile time. The
// recursive rows are inherited, and their default from = 0 makes them cover the whole row instead
// of a tail.
struct ScalarLanes : RecursiveScalar {
    // Nothing here checks bounds: Members::filter calls it only when both sides exceed 2 * R, with
    // rows and columns at least R from every edge. For R = 2 a 5 x 5 image has one such pixel, (2,
    // 2), whose taps just reach columns and rows 0 and 4.
    template <int R>
    static void interiorRow(const uint8_t* centre, ptrdiff_t stride, uint32_t first, uint32_t end, const Weights& wt,
                            uint8_t* out)
    {
        // Built once per row, since the offsets depend on the stride alone. The signed stride lets
        // taps above the centre go negative: with stride 640 and R = 2, tap 0 lies at -1280 and
        // tap 1 at -641.
        const Offsets<R> ofs(stride);
        // The centre tap weighs 1 * 1, so the divisor is at least 1. For R = 2, a centre of 200
        // among neighbours of 100 gives 260.07 / 1.6007 = 162.47, stored as 162. Later pixels read
        // source bytes again, so out must not overlap the source.
        for (uint32_t x = first; x < end; ++x) out[x] = innerPixel<R>(centre + x, ofs, wt);
    }
};

using M = Members<ScalarLanes>;

} // namespace

// Unlike the next two, this name has no C suffix: it is the public entry, not the portable
// function.
#define NRK_BILATERAL_FIRST_5x5 nrkBilateralFilter5x5u8
#define NRK_BILATERAL_FIRST_7x7 nrkBilateralFilter7x7u8C
#define NRK_BILATERAL_FIRST_9x9 nrkBilateralFilter9x9u8C
// The operand of ## is not macro-expanded, so size must arrive as a literal such as 5x5; the
// pasted name is then rescanned and becomes the function defined above.
#define NRK_BILATERAL_FIRST(size) NRK_BILATERAL_FIRST_##size
// Turns an entry of the included list into a function named c at global scope; v is unused here.
// The body must be a single expression, which may be void when result is void.
#define NRK_BILATERAL_MEMBER(result, c, v, params, body) \
    result c params { return body; }
#include "cpu/norlakBilateralMembers.def"
#undef NRK_BILATERAL_MEMBER
#undef NRK_BILATERAL_FIRST
#undef NRK_BILATERAL_FIRST_5x5
#undef NRK_BILATERAL_FIRST_7x7
#undef NRK_BILATERAL_FIRST_9x9
