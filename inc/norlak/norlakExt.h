/*
 * Norlak: public function numbering and the per-function choice of
 * implementation kind.
 */
#ifndef NORLAK_NORLAKEXT_H
#define NORLAK_NORLAKEXT_H

#include <norlak/norlak.h>

/* Implementation kinds a caller may ask for with nrkSetFunctionApiToCore. */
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
/* Select the implementation kind of one function, when that kind is present
 * for it; the choice lasts until the next nrkSetOperationMode. */
NRK_API void nrkSetFunctionApiToCore(NRK_API_enum API, NRK_IMPL_ext Processor_core);
/* 1 when the kind is present for the function, else 0. */
NRK_API int GetApiToCore(NRK_API_enum API, NRK_IMPL_ext Processor_core);
#endif

#endif /* NORLAK_NORLAKEXT_H */
