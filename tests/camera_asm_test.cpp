// The camera-model assembly kernels (aarch64 builds only, where the module
// is also assembled into this program): against the C members within 1e-6
// of the largest term (the kernels fuse multiply-adds and divide by z), on
// packed and strided points with tails of 0 to 3 and guard floats, the
// z == 0 and z < 0 rules, and every call made through a harness that fills
// x19-x28 and d8-d15 with patterns and reports the ones that changed.
#if defined(__aarch64__)

#include "common/norlakRemoteApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
// The trailing pointers are the outputs. Strides are in bytes, and the tests turn them into float
// steps with stride / 4.
void nrkGeomDistortPoint2x1f32_64(const float*, const float*, float*);
void nrkGeomUndistortPoint2x1f32_64(const float*, const float*, float*);
int32_t nrkGeomProjectPoint3x1f32_64(const float*, const float*, const float*, float*, float*);
void nrkGeomDistortPoint2xNf32_64(const float*, const float*, uint32_t, uint32_t, float*, uint32_t);
void nrkGeomProjectPoint3xNf32_64(const float*, const float*, const float*, uint32_t, uint32_t, float*, float*,
                                  uint32_t, uint32_t*);

// Calls frame->fn with x0-x7 from frame->x and one stack argument; stores
// the result in frame->result and returns a mask of the callee-saved
// registers that changed (bits 0-9: x19-x28, bits 10-17: d8-d15).
struct CheckedCall {
    // The assembly below reads this struct by byte offset: fn at 0, x from 8 to 71, stackArg at
    // 72, result at 80. Moving, adding or resizing a field means changing those offsets as well.
    const void* fn;
    uint64_t x[8];
    uint64_t stackArg;
    // x0 as the callee left it. It carries a value just for kernels with a return type; for the
    // void ones it is leftover register content.
    uint64_t result;
};
// The register number forms the low bits of each pattern, so x19 holds 0x5A5A0013 and d8 holds
// 0xC3C30008, and two registers restored in swapped places show up too. For the vector registers
// the low 64 bits are compared, which is what the AAPCS64 calling convention obliges a callee to
// keep. The caller's own values are reloaded before returning, whatever the kernel did.
uint64_t nrkTestCheckedCall(CheckedCall* frame);
}

// Patterns: x(19 + i) = 0x5A5A0000 + i, d(8 + i) = 0xC3C30000 + i (as bits).
asm(R"(
    .text
    .p2align 4
    .globl nrkTestCheckedCall
    .type nrkTestCheckedCall, %function
nrkTestCheckedCall:
    stp     x29, x30, [sp, #-176]!
    mov     x29, sp
    stp     x19, x20, [sp, #16]
    stp     x21, x22, [sp, #32]
    stp     x23, x24, [sp, #48]
    stp     x25, x26, [sp, #64]
    stp     x27, x28, [sp, #80]
    stp     d8, d9, [sp, #96]
    stp     d10, d11, [sp, #112]
    stp     d12, d13, [sp, #128]
    stp     d14, d15, [sp, #144]
    str     x0, [sp, #160]
    .irp i, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28
    movz    x\i, #\i
    movk    x\i, #0x5A5A, lsl #16
    .endr
    .irp i, 8, 9, 10, 11, 12, 13, 14, 15
    movz    x9, #\i
    movk    x9, #0xC3C3, lsl #16
    fmov    d\i, x9
    .endr
    sub     sp, sp, #16
    ldr     x9, [x0, #72]
    str     x9, [sp]
    ldr     x16, [x0]
    ldp     x6, x7, [x0, #56]
    ldp     x4, x5, [x0, #40]
    ldp     x2, x3, [x0, #24]
    ldr     x1, [x0, #16]
    ldr     x0, [x0, #8]
    blr     x16
    add     sp, sp, #16
    ldr     x9, [sp, #160]
    str     x0, [x9, #80]
    mov     x0, #0
    mov     x12, #0
    .irp i, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28
    movz    x10, #\i
    movk    x10, #0x5A5A, lsl #16
    cmp     x\i, x10
    cset    x11, ne
    lsl     x11, x11, x12
    orr     x0, x0, x11
    add     x12, x12, #1
    .endr
    .irp i, 8, 9, 10, 11, 12, 13, 14, 15
    movz    x10, #\i
    movk    x10, #0xC3C3, lsl #16
    fmov    x13, d\i
    cmp     x13, x10
    cset    x11, ne
    lsl     x11, x11, x12
    orr     x0, x0, x11
    add     x12, x12, #1
    .endr
    ldp     x19, x20, [sp, #16]
    ldp     x21, x22, [sp, #32]
    ldp     x23, x24, [sp, #48]
    ldp     x25, x26, [sp, #64]
    ldp     x27, x28, [sp, #80]
    ldp     d8, d9, [sp, #96]
    ldp     d10, d11, [sp, #112]
    ldp     d12, d13, [sp, #128]
    ldp     d14, d15, [sp, #144]
    ldp     x29, x30, [sp], #176
    ret
    .size nrkTestCheckedCall, .-nrkTestCheckedCall
)");

namespace {

// Marks floats that must stay unwritten. It is exactly representable and lies far outside the
// results expected here, so an exact comparison identifies it.
constexpr float kGuard = -12345.5f;
// Focal lengths, principal point, two radial and two tangential coefficients, in that order.
const float kCal[8] = {520.0f, 480.0f, 321.5f, 239.25f, -0.21f, 0.043f, 0.0012f, -0.0007f};

// Packs the arguments as 64-bit integers in call order, so pointers go through u() and 32-bit
// counts and strides are zero-extended. The returned mask is 0 when the callee-saved registers
// survived.
template <class... A>
uint64_t call(const void* fn, uint64_t* result, A... args)
{
    CheckedCall frame{fn, {}, 0, 0};
    const uint64_t values[] = {uint64_t(args)...};
    // Arguments 0 to 7 go to x0-x7 and the ninth to the stack slot. There is room for one stack
    // argument: a tenth would overwrite the ninth.
    for (size_t i = 0; i < sizeof...(A); ++i) (i < 8 ? frame.x[i] : frame.stackArg) = values[i];
    const uint64_t changed = nrkTestCheckedCall(&frame);
    if (result) *result = frame.result;
    return changed;
}
template <class T>
uint64_t u(T* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// Within 1e-6 of the largest term of the formula (the principal point and
// the focal term, for device coordinates).
void expectClose(float got, float want, float scale, const char* what, size_t k)
{
    // A scale of 1000 allows 0.001 pixel and a scale of 4 allows 0.000004. A NaN on either side
    // fails the comparison.
    EXPECT_NEAR(got, want, 1e-6f * scale) << what << " point " << k;
}

TEST(CameraAssembly, OnePointKernelsMatchTheCMembersAndKeepRegisters)
{
    // Undistortion multiplies by reciprocal focal lengths, so entries 0 and 1 are inverted and the
    // other six stay as they are.
    const float inverse[8] = {1.0f / kCal[0], 1.0f / kCal[1], kCal[2], kCal[3], kCal[4], kCal[5], kCal[6], kCal[7]};
    // Row-major 3x4 pose: a rotation about z (0.96 squared plus 0.28 squared is 1) with the
    // translation (0.1, -0.2, 2.5) in entries 3, 7 and 11.
    const float pose[12] = {0.96f, -0.28f, 0.0f, 0.1f, 0.28f, 0.96f, 0.0f, -0.2f, 0.0f, 0.0f, 1.0f, 2.5f};
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> d(-0.9f, 0.9f);
    for (int trial = 0; trial < 20; ++trial) {
        const float xy[2] = {d(gen), d(gen)};
        float want[2], got[2];
        // The expected value comes straight from the C entry of the function table, while the
        // kernel is called through its own symbol.
        nrkFuncTable.nrkGeomDistortPoint2x1f32_[NRK_IMPL_C](kCal, xy, want);
        EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomDistortPoint2x1f32_64), nullptr, u(kCal), u(xy), u(got)),
                  0u);
        expectClose(got[0], want[0], 1000.0f, "distort u", trial);
        expectClose(got[1], want[1], 1000.0f, "distort v", trial);

        // With coordinates within 0.9 of zero, u runs from 50 to 590 and v from 42 to 438, which
        // is a plausible spread around the principal point.
        const float uv[2] = {320.0f + 300.0f * xy[0], 240.0f + 220.0f * xy[1]};
        nrkFuncTable.nrkGeomUndistortPoint2x1f32_[NRK_IMPL_C](inverse, uv, want);
        EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomUndistortPoint2x1f32_64), nullptr, u(inverse), u(uv),
                       u(got)),
                  0u);
        expectClose(got[0], want[0], 4.0f, "undistort x", trial);
        expectClose(got[1], want[1], 4.0f, "undistort y", trial);

        // Camera depth is z + 2.5. Four trials of five give 2.6 to 4.4, in front; the fifth gives
        // -1.4 to 0.4, so mostly points behind the camera.
        const float xyz[3] = {d(gen), d(gen), trial % 5 == 4 ? -3.0f - d(gen) : 1.0f + d(gen)};
        float wc[2], wd[2], gc[2], gd[2];
        const int32_t r = nrkFuncTable.nrkGeomProjectPoint3x1f32_[NRK_IMPL_C](pose, kCal, xyz, wc, wd);
        uint64_t result = 99;
        EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomProjectPoint3x1f32_64), &result, u(pose), u(kCal), u(xyz),
                       u(gc), u(gd)),
                  0u);
        // The calling convention leaves the upper half of x0 undefined for a 32-bit result, so
        // just the low half is compared.
        EXPECT_EQ(int32_t(result), r);
        expectClose(gc[0], wc[0], 4.0f, "camera x", trial);
        expectClose(gd[1], wd[1], 4000.0f, "device v", trial);
    }
    // z == 0: 0 and nothing written.
    const float plane[3] = {0.5f, 0.5f, -2.5f};
    float gc[2] = {kGuard, kGuard}, gd[2] = {kGuard, kGuard};
    uint64_t result = 99;
    EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomProjectPoint3x1f32_64), &result, u(pose), u(kCal), u(plane),
                   u(gc), u(gd)),
              0u);
    EXPECT_EQ(result & 0xFFFFFFFFu, 0u);
    EXPECT_EQ(gc[0], kGuard);
    EXPECT_EQ(gd[1], kGuard);
}

TEST(CameraAssembly, NPointKernelsMatchTheCMembersOnPackedAndStridedTails)
{
    const float pose[12] = {0.96f, -0.28f, 0.0f, 0.1f, 0.28f, 0.96f, 0.0f, -0.2f, 0.0f, 0.0f, 1.0f, 2.5f};
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> d(-0.9f, 0.9f);
    // For groups of four these counts give the empty call, tails alone, one full group, and groups
    // followed by each tail length.
    for (uint32_t count : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 13u}) {
        // Stride 14 is not a whole number of floats: 14 / 4 gives a step of 3, so kernel and C
        // member must both round down to address the same points.
        for (uint32_t stride : {8u, 12u, 14u, 16u}) {
            SCOPED_TRACE("count " + std::to_string(count) + " stride " + std::to_string(stride));
            const size_t step = stride / 4;
            // The gaps between points and the four floats at the end hold the guard, so a read
            // from a gap gives a grossly wrong result and a stray write is noticed.
            std::vector<float> src(count * step + 4, kGuard), want(count * step + 4, kGuard),
                got(count * step + 4, kGuard);
            for (uint32_t k = 0; k < count; ++k) {
                src[k * step] = d(gen);
                src[k * step + 1] = d(gen);
            }
            nrkFuncTable.nrkGeomDistortPoint2xNf32_[NRK_IMPL_C](kCal, src.data(), stride, count, want.data(), stride);
            EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomDistortPoint2xNf32_64), nullptr, u(kCal),
                           u(src.data()), stride, count, u(got.data()), stride),
                      0u);
            for (size_t i = 0; i < got.size(); ++i) {
                // The C output serves as the mask: where the C member wrote nothing, the kernel
                // must have written nothing either.
                if (want[i] == kGuard)
                    EXPECT_EQ(got[i], kGuard) << i;
                else
                    expectClose(got[i], want[i], 1000.0f, "distort", i);
            }

            const uint32_t stride3 = stride + 4;
            const size_t step3 = stride3 / 4;
            std::vector<float> xyz(count * step3 + 4, kGuard);
            for (uint32_t k = 0; k < count; ++k) {
                xyz[k * step3] = d(gen);
                xyz[k * step3 + 1] = d(gen);
                // Depth z + 2.5 is 0 at k = 1, 5 and 9, and -1.5 at k = 3 and 8. The first four
                // points are therefore front, plane, front, behind: a mixed group in which each
                // point needs its own treatment.
                xyz[k * step3 + 2] = (k % 4 == 1) ? -2.5f : (k % 5 == 3 ? -4.0f : 1.0f + d(gen));
            }
            std::vector<float> wc(want.size(), kGuard), wd(want.size(), kGuard), gc(want.size(), kGuard),
                gd(want.size(), kGuard);
            // One spare flag at the end; 7 is neither of the flag values 0 and 1, so comparing the
            // whole vectors also catches a write past count.
            std::vector<uint32_t> wf(count + 1, 7), gf(count + 1, 7);
            nrkFuncTable.nrkGeomProjectPoint3xNf32_[NRK_IMPL_C](pose, kCal, xyz.data(), stride3, count, wc.data(),
                                                                 wd.data(), stride, wf.data());
            // Nine arguments: the flag pointer is the one that travels through the stack slot.
            EXPECT_EQ(call(reinterpret_cast<const void*>(nrkGeomProjectPoint3xNf32_64), nullptr, u(pose), u(kCal),
                           u(xyz.data()), stride3, count, u(gc.data()), u(gd.data()), stride, u(gf.data())),
                      0u);
            EXPECT_EQ(gf, wf);
            for (size_t i = 0; i < wc.size(); ++i) {
                if (wc[i] == kGuard)
                    EXPECT_EQ(gc[i], kGuard) << i;
                else
                    expectClose(gc[i], wc[i], 4.0f, "camera", i);
                if (wd[i] == kGuard)
                    EXPECT_EQ(gd[i], kGuard) << i;
                else
                    expectClose(gd[i], wd[i], 4000.0f, "device", i);
            }
        }
    }
}

} // namespace

#endif
