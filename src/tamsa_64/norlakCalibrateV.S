// Camera model kernels in AArch64 assembly: distortion, two-step
// undistortion and projection through a 3x4 pose, for one point and for N
// strided points. They take the arguments of the C members of the same
// names without the _64 suffix and evaluate the same formulas with fused
// multiply-add steps, dividing by z instead of multiplying by its
// reciprocal, so their results may differ from the C members' in the last
// bits. Nothing in the library calls them; they are hidden symbols.
//
// The N-point kernels take four points a step (one structure load when the
// points are packed: 8 bytes for 2-D, 12 for 3-D points; four lane loads
// otherwise) and finish with single points. Strides are bytes, stepped as
// whole floats (the low two bits are dropped), offsets in 64 bits. The
// one-point projection returns 1 only for z > 0, like the C member.
//
// Registers: v16-v23 hold fx, fy, cx, cy, k1, k2, p1, p2 in every lane and
// v24 holds 1.0; the cores use v0-v7 only. Only caller-saved registers are
// written (x0-x17, v0-v7, v16-v31), so nothing needs saving under AAPCS64.

    .text

// ---- Cores -------------------------------------------------------------------------

// Four points: x in v0, y in v1 -> u in v0, v in v1.
    .p2align 4
    .type distortCore4f32_64, %function
distortCore4f32_64:
    fmul    v2.4s, v0.4s, v0.4s          // x2
    fmul    v3.4s, v1.4s, v1.4s          // y2
    fadd    v4.4s, v2.4s, v3.4s          // r2
    fadd    v5.4s, v0.4s, v0.4s
    fmul    v5.4s, v5.4s, v1.4s          // a1 = 2 x y
    fadd    v2.4s, v2.4s, v2.4s
    fadd    v2.4s, v2.4s, v4.4s          // a2 = 2 x2 + r2
    fadd    v3.4s, v3.4s, v3.4s
    fadd    v3.4s, v3.4s, v4.4s          // a3 = 2 y2 + r2
    mov     v6.16b, v24.16b
    fmla    v6.4s, v4.4s, v20.4s         // 1 + r2 k1
    fmul    v7.4s, v4.4s, v4.4s
    fmla    v6.4s, v7.4s, v21.4s         // cdist
    fmul    v7.4s, v2.4s, v23.4s         // a2 p2
    fmla    v7.4s, v5.4s, v22.4s         // + p1 a1
    fmla    v7.4s, v0.4s, v6.4s          // xd
    fmul    v4.4s, v3.4s, v22.4s         // a3 p1
    fmla    v4.4s, v5.4s, v23.4s         // + p2 a1
    fmla    v4.4s, v1.4s, v6.4s          // yd
    mov     v0.16b, v18.16b
    fmla    v0.4s, v7.4s, v16.4s         // u
    mov     v1.16b, v19.16b
    fmla    v1.4s, v4.4s, v17.4s         // v
    ret
    .size distortCore4f32_64, .-distortCore4f32_64

// One point: x in s0, y in s1 -> u in s0, v in s1.
    .p2align 4
    .type distortCore1f32_64, %function
distortCore1f32_64:
    fmul    s2, s0, s0
    fmul    s3, s1, s1
    fadd    s4, s2, s3
    fadd    s5, s0, s0
    fmul    s5, s5, s1
    fadd    s2, s2, s2
    fadd    s2, s2, s4
    fadd    s3, s3, s3
    fadd    s3, s3, s4
    fmadd   s6, s4, s20, s24
    fmul    s7, s4, s4
    fmadd   s6, s7, s21, s6
    fmul    s7, s2, s23
    fmadd   s7, s5, s22, s7
    fmadd   s7, s0, s6, s7
    fmul    s4, s3, s22
    fmadd   s4, s5, s23, s4
    fmadd   s4, s1, s6, s4
    fmadd   s0, s7, s16, s18
    fmadd   s1, s4, s17, s19
    ret
    .size distortCore1f32_64, .-distortCore1f32_64

// Calibration at x10 into v16-v23 (every lane), 1.0 into v24.
.macro load_calibration
    ld4r    {v16.4s, v17.4s, v18.4s, v19.4s}, [x10], #16
    ld4r    {v20.4s, v21.4s, v22.4s, v23.4s}, [x10]
    fmov    v24.4s, #1.0
.endm

// ---- Distortion -----------------------------------------------------------------

// (cameraCalibration x0, xyCamera x1, xyDevice x2)
    .p2align 4
    .globl nrkGeomDistortPoint2x1f32_64
    .hidden nrkGeomDistortPoint2x1f32_64
    .type nrkGeomDistortPoint2x1f32_64, %function
nrkGeomDistortPoint2x1f32_64:
    mov     x10, x0
    load_calibration
    ldp     s0, s1, [x1]
    mov     x9, x30
    bl      distortCore1f32_64
    stp     s0, s1, [x2]
    ret     x9
    .size nrkGeomDistortPoint2x1f32_64, .-nrkGeomDistortPoint2x1f32_64

// (cameraCalibration x0, xyCamera x1, srcStride w2, xySize w3, xyDevice x4,
//  dstStride w5)
    .p2align 4
    .globl nrkGeomDistortPoint2xNf32_64
    .hidden nrkGeomDistortPoint2xNf32_64
    .type nrkGeomDistortPoint2xNf32_64, %function
nrkGeomDistortPoint2xNf32_64:
    mov     x10, x0
    load_calibration
    and     w2, w2, #0xfffffffc
    and     w5, w5, #0xfffffffc
    mov     x9, x30
    cmp     w3, #4
    b.lo    3f
1:  cmp     w2, #8
    b.ne    10f
    ld2     {v0.4s, v1.4s}, [x1], #32
    b       11f
10: ld2     {v0.s, v1.s}[0], [x1], x2
    ld2     {v0.s, v1.s}[1], [x1], x2
    ld2     {v0.s, v1.s}[2], [x1], x2
    ld2     {v0.s, v1.s}[3], [x1], x2
11: bl      distortCore4f32_64
    cmp     w5, #8
    b.ne    12f
    st2     {v0.4s, v1.4s}, [x4], #32
    b       13f
12: st2     {v0.s, v1.s}[0], [x4], x5
    st2     {v0.s, v1.s}[1], [x4], x5
    st2     {v0.s, v1.s}[2], [x4], x5
    st2     {v0.s, v1.s}[3], [x4], x5
13: sub     w3, w3, #4
    cmp     w3, #4
    b.hs    1b
3:  cbz     w3, 4f
    ldp     s0, s1, [x1]
    add     x1, x1, x2
    bl      distortCore1f32_64
    stp     s0, s1, [x4]
    add     x4, x4, x5
    sub     w3, w3, #1
    b       3b
4:  ret     x9
    .size nrkGeomDistortPoint2xNf32_64, .-nrkGeomDistortPoint2xNf32_64

// ---- Undistortion ---------------------------------------------------------------

// (cameraCalibration x0 with 1/fx, 1/fy; xyDevice x1; xyCamera x2)
    .p2align 4
    .globl nrkGeomUndistortPoint2x1f32_64
    .hidden nrkGeomUndistortPoint2x1f32_64
    .type nrkGeomUndistortPoint2x1f32_64, %function
nrkGeomUndistortPoint2x1f32_64:
    ldp     s16, s17, [x0]               // 1/fx, 1/fy
    ldp     s18, s19, [x0, #8]           // cx, cy
    ldp     s20, s21, [x0, #16]          // k1, k2
    ldp     s22, s23, [x0, #24]          // p1, p2
    fmov    s24, #1.0
    ldp     s0, s1, [x1]
    fsub    s0, s0, s18
    fmul    s0, s0, s16                  // x0
    fsub    s1, s1, s19
    fmul    s1, s1, s17                  // y0
    fmov    s2, s0
    fmov    s3, s1
    fadd    s25, s22, s22                // 2 p1
    fadd    s26, s23, s23                // 2 p2
    mov     w9, #2
1:  fmul    s4, s2, s2                   // x2
    fmul    s5, s3, s3                   // y2
    fmul    s6, s3, s2                   // xy
    fadd    s7, s4, s5                   // r2
    fmadd   s27, s7, s20, s24            // 1 + k1 r2
    fmul    s28, s7, s7
    fmadd   s27, s28, s21, s27           // radial factor
    fadd    s4, s4, s4
    fadd    s4, s4, s7
    fmul    s4, s4, s23
    fmadd   s4, s25, s6, s4              // dx
    fadd    s5, s5, s5
    fadd    s5, s5, s7
    fmul    s5, s5, s22
    fmadd   s5, s26, s6, s5              // dy
    fsub    s4, s0, s4
    fdiv    s2, s4, s27
    fsub    s5, s1, s5
    fdiv    s3, s5, s27
    subs    w9, w9, #1
    b.ne    1b
    stp     s2, s3, [x2]
    ret
    .size nrkGeomUndistortPoint2x1f32_64, .-nrkGeomUndistortPoint2x1f32_64

// ---- Projection -----------------------------------------------------------------

// (pose x0, cameraCalibration x1, xyz x2, xyCamera x3, xyDevice x4) -> w0
    .p2align 4
    .globl nrkGeomProjectPoint3x1f32_64
    .hidden nrkGeomProjectPoint3x1f32_64
    .type nrkGeomProjectPoint3x1f32_64, %function
nrkGeomProjectPoint3x1f32_64:
    ld1     {v25.4s, v26.4s, v27.4s}, [x0]   // pose rows
    ldp     s0, s1, [x2]
    ldr     s2, [x2, #8]
    mov     s3, v27.s[3]
    fmla    s3, s0, v27.s[0]
    fmla    s3, s1, v27.s[1]
    fmla    s3, s2, v27.s[2]                 // z
    fcmp    s3, #0.0
    b.eq    9f
    cset    w11, gt
    mov     s4, v25.s[3]
    fmla    s4, s0, v25.s[0]
    fmla    s4, s1, v25.s[1]
    fmla    s4, s2, v25.s[2]
    mov     s5, v26.s[3]
    fmla    s5, s0, v26.s[0]
    fmla    s5, s1, v26.s[1]
    fmla    s5, s2, v26.s[2]
    fdiv    s0, s4, s3
    fdiv    s1, s5, s3
    stp     s0, s1, [x3]
    mov     x10, x1
    load_calibration
    mov     x9, x30
    bl      distortCore1f32_64
    stp     s0, s1, [x4]
    mov     w0, w11
    ret     x9
9:  mov     w0, #0
    ret
    .size nrkGeomProjectPoint3x1f32_64, .-nrkGeomProjectPoint3x1f32_64

// (pose x0, cameraCalibration x1, xyz x2, srcStride w3, xyzSize w4,
//  xyCamera x5, xyDevice x6, dstStride w7, inFront [sp])
    .p2align 4
    .globl nrkGeomProjectPoint3xNf32_64
    .hidden nrkGeomProjectPoint3xNf32_64
    .type nrkGeomProjectPoint3xNf32_64, %function
nrkGeomProjectPoint3xNf32_64:
    ldr     x8, [sp]
    ld1     {v25.4s, v26.4s, v27.4s}, [x0]
    mov     x10, x1
    load_calibration
    and     w3, w3, #0xfffffffc
    and     w7, w7, #0xfffffffc
    mov     x9, x30
    dup     v28.4s, v27.s[3]                 // t2
    cmp     w4, #4
    b.lo    3f
1:  cmp     w3, #12
    b.ne    10f
    ld3     {v0.4s, v1.4s, v2.4s}, [x2], #48
    b       11f
10: ld3     {v0.s, v1.s, v2.s}[0], [x2], x3
    ld3     {v0.s, v1.s, v2.s}[1], [x2], x3
    ld3     {v0.s, v1.s, v2.s}[2], [x2], x3
    ld3     {v0.s, v1.s, v2.s}[3], [x2], x3
11: mov     v3.16b, v28.16b
    fmla    v3.4s, v0.4s, v27.s[0]
    fmla    v3.4s, v1.4s, v27.s[1]
    fmla    v3.4s, v2.4s, v27.s[2]           // z
    dup     v4.4s, v25.s[3]
    fmla    v4.4s, v0.4s, v25.s[0]
    fmla    v4.4s, v1.4s, v25.s[1]
    fmla    v4.4s, v2.4s, v25.s[2]
    dup     v5.4s, v26.s[3]
    fmla    v5.4s, v0.4s, v26.s[0]
    fmla    v5.4s, v1.4s, v26.s[1]
    fmla    v5.4s, v2.4s, v26.s[2]
    fcmgt   v29.4s, v3.4s, #0.0
    ushr    v29.4s, v29.4s, #31
    st1     {v29.4s}, [x8], #16              // in front: z > 0
    fcmeq   v31.4s, v3.4s, #0.0              // in the camera plane
    fdiv    v0.4s, v4.4s, v3.4s
    fdiv    v1.4s, v5.4s, v3.4s
    mov     v29.16b, v0.16b
    mov     v30.16b, v1.16b
    bl      distortCore4f32_64
    umaxv   s2, v31.4s
    fmov    w11, s2
    cbnz    w11, 14f
    cmp     w7, #8
    b.ne    12f
    st2     {v29.4s, v30.4s}, [x5], #32
    st2     {v0.4s, v1.4s}, [x6], #32
    b       13f
12: st2     {v29.s, v30.s}[0], [x5], x7
    st2     {v0.s, v1.s}[0], [x6], x7
    st2     {v29.s, v30.s}[1], [x5], x7
    st2     {v0.s, v1.s}[1], [x6], x7
    st2     {v29.s, v30.s}[2], [x5], x7
    st2     {v0.s, v1.s}[2], [x6], x7
    st2     {v29.s, v30.s}[3], [x5], x7
    st2     {v0.s, v1.s}[3], [x6], x7
    b       13f
    // Some point lies in the camera plane: its outputs stay as they were.
.macro masked_lane lane
    mov     w11, v31.s[\lane]
    cbnz    w11, 15f
    st2     {v29.s, v30.s}[\lane], [x5]
    st2     {v0.s, v1.s}[\lane], [x6]
15: add     x5, x5, x7
    add     x6, x6, x7
.endm
14: masked_lane 0
    masked_lane 1
    masked_lane 2
    masked_lane 3
13: sub     w4, w4, #4
    cmp     w4, #4
    b.hs    1b
3:  cbz     w4, 4f
    ldp     s0, s1, [x2]
    ldr     s2, [x2, #8]
    add     x2, x2, x3
    mov     s3, v27.s[3]
    fmla    s3, s0, v27.s[0]
    fmla    s3, s1, v27.s[1]
    fmla    s3, s2, v27.s[2]
    fcmp    s3, #0.0
    b.ne    5f
    str     wzr, [x8], #4
    b       6f
5:  cset    w11, gt
    str     w11, [x8], #4
    mov     s4, v25.s[3]
    fmla    s4, s0, v25.s[0]
    fmla    s4, s1, v25.s[1]
    fmla    s4, s2, v25.s[2]
    mov     s5, v26.s[3]
    fmla    s5, s0, v26.s[0]
    fmla    s5, s1, v26.s[1]
    fmla    s5, s2, v26.s[2]
    fdiv    s0, s4, s3
    fdiv    s1, s5, s3
    stp     s0, s1, [x5]
    bl      distortCore1f32_64
    stp     s0, s1, [x6]
6:  add     x5, x5, x7
    add     x6, x6, x7
    sub     w4, w4, #1
    b       3b
4:  ret     x9
    .size nrkGeomProjectPoint3xNf32_64, .-nrkGeomProjectPoint3xNf32_64

    .section .note.GNU-stack, "", %progbits
