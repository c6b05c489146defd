/**
 * @file norlakExt.h
 * @brief Norlak: public function numbering and the per-function choice of
 * implementation kind (C++ callers).
 */
#ifndef NORLAK_NORLAKEXT_H
#define NORLAK_NORLAKEXT_H

#include <norlak/norlak.h>

/** Implementation kinds a caller may ask for with nrkSetFunctionApiToCore. */
typedef enum NRK_ENUM_BASE {
    NRK_IMPL_C_ext = 0,
    NRK_IMPL_Tamsa_ext = 1,
    NRK_IMPL_Zdsp_ext = 2,
    NRK_IMPL_Gpu_ext = 3,
    NRK_IMPL_MAX_ext = 4,
    NRK_IMPL_ext_RANGE_ = 0x7FFFFFFF
} NRK_IMPL_ext;

/* Public numbers e_nrk<name>: the table functions that have one, in table
 * order. They agree with the internal index up to 505. */
#define NRK_PUBLIC_NUMBER_X(n)
#define NRK_PUBLIC_NUMBER_P(n) e_nrk##n,
#define NRK_PUBLIC_NUMBER_PV(n) e_nrk##n,
#define NRK_PUBLIC_NUMBER_PG(n) e_nrk##n,
#define NRK_PUBLIC_NUMBER_PVG(n) e_nrk##n,
#define NRK_FN(name, sig, pub, ...) NRK_PUBLIC_NUMBER_##pub(name)
/** Public numbers e_nrk<name> of the table functions that have one, in table order. */
typedef enum NRK_ENUM_BASE {
#include <norlak/norlakFunctions.def>
    e_MAX,
    e_NRK_API_RANGE_ = 0x7FFFFFFF
} NRK_API_enum;
#undef NRK_FN
#undef NRK_PUBLIC_NUMBER_X
#undef NRK_PUBLIC_NUMBER_P
#undef NRK_PUBLIC_NUMBER_PV
#undef NRK_PUBLIC_NUMBER_PG
#undef NRK_PUBLIC_NUMBER_PVG

#ifdef __cplusplus
/* These keep C++ linkage: their symbols encode the parameter types. */
/**
 * @brief Selects the implementation kind of one function (API, a public number e_nrk...), when that
 *   kind is present for it (GetApiToCore); otherwise nothing changes. The choice lasts until the
 *   next nrkSetOperationMode. Serialised by the same lock as nrkSetOperationMode.
 *
 * A choice made while nrkSetOperationMode runs on another thread holds only when it comes after that
 * call, which drops the choices made before it: make choices once the mode is set. Entry points on
 * other threads run the kind selected before or after the choice.
 *
 * NRK_IMPL_Gpu_ext runs the function's NEON implementation where it has one, else C (this build has
 * no GPU back end).
 */
NRK_API void nrkSetFunctionApiToCore(NRK_API_enum API, NRK_IMPL_ext Processor_core);
/**
 * @brief Tells whether the implementation kind Processor_core is present for the function with
 *   public number API.
 *
 * Nothing is present before the first nrkSetOperationMode. Then C is present for every function;
 * NEON for the functions without a version suffix that have a NEON implementation and for
 * nrkAbsDiffu8_v2, nrkAbsDiffs32_v2 and nrkAbsDifff32_v2 (not for the other _vN functions, even
 * where one is built); the GPU kind for 42 functions; the DSP kind for none.
 * @return 1 when it is, 0 when it is not or the kind or number is out of range.
 */
NRK_API int GetApiToCore(NRK_API_enum API, NRK_IMPL_ext Processor_core);
#endif

#endif /* NORLAK_NORLAKEXT_H */
