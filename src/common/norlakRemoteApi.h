// Dispatch tables: the index of every table function, the member pointer
// types, the function tables with one slot per implementation kind, the
// selection and presence tables and the descriptor that bundles them. All of
// it is expanded from the function lists; nothing here names a function.
#pragma once

#include <norlak/norlak.h>
#include <norlak/norlakExt.h>
#include <norlak/norlak_.h>

#include "common/norlakListMacros.h"

#include <cstddef>
#include <cstdint>

// Implementation kind, which is also the slot number of a table member.
typedef enum NRK_ENUM_BASE {
    NRK_IMPL_C = 0,
    NRK_IMPL_Tamsa = 1,
    NRK_IMPL_Zdsp = 2,
    NRK_IMPL_Gpu = 3,
    NRK_IMPL_Rdsp = 4,
    NRK_IMPL_Kdsp = 5,
    NRK_IMPL_Wdsp = 6,
    NRK_IMPL_MAX = 7,
    NRK_IMPL_RANGE_ = 0x7FFFFFFF
} NRK_IMPL;

// Presence bits of the kinds of a public function.
enum Testbit { Testbit_C = 1, Testbit_V = 2, Testbit_Q = 4, Testbit_G = 8 };

// Profiling command of the DSP clock probe (no DSP in this build).
typedef enum NRK_ENUM_BASE { Z6_PROFILE_START = 0, Z6_PROFILE_STOP = 1, Z6_PROFILE_RANGE_ = 0x7FFFFFFF } z6ProfileCommand;

#define NRK_FN(name, ...) NRK_API_##name,
typedef enum NRK_ENUM_BASE {
#include <norlak/norlakFunctions.def>
    NRK_API_MAX,
    NRK_API_INDEX_RANGE_ = 0x7FFFFFFF
} NRK_API_INDEX;
#undef NRK_FN

#define NRK_IFN(name, ...) NRK_INTERNAL_API_##name,
typedef enum NRK_ENUM_BASE {
#include "common/norlakInternal.def"
    NRK_INTERNAL_API_MAX,
    NRK_INTERNAL_API_INDEX_RANGE_ = 0x7FFFFFFF
} NRK_INTERNAL_API_INDEX;
#undef NRK_IFN

// Members whose types differ from the entry that calls them. Declared only
// to name their types; never defined.
int32_t nrkSigDotProduct36x1u8(const uint8_t* a, const uint8_t* b);
int32_t nrkSigDotProductu8(const uint8_t* a, const uint8_t* b, uint32_t abSize);
void nrkSigCornerHarrisInMasku8(const uint8_t* srcImg, uint32_t width, uint32_t height, uint32_t stride,
                                uint32_t border, uint32_t* xy, uint32_t maxnumcorners, uint32_t* numcorners,
                                int32_t threshold, const uint8_t* bitMask, int32_t maskWidth, int32_t maskHeight);
void nrkSigTrackLKOpticalFlowu8(const uint8_t* src1, const uint8_t* src2, uint32_t width, uint32_t height,
                                const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr,
                                const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr,
                                const float32_t* featureXY, float32_t* featureXY_out, int32_t* featureStatus,
                                int32_t featureLen, int32_t windowWidth, int32_t windowHeight, int32_t maxIterations,
                                int32_t nPyramidLevels, float32_t maxResidue, float32_t minDisplacement,
                                float32_t minEigenvalue, int32_t lightingNormalized);
void* nrkSigSharedMemAlloc(uint32_t nBytes, uint32_t byteAlignment);
int32_t nrkSigSharedMemFree(void* ptr);

// fnnrk<name> is the function type of a member, pfnnrk<name> its pointer type.
#define NRK_FN(name, sig, ...) \
    typedef decltype(sig) fnnrk##name; \
    typedef fnnrk##name* pfnnrk##name;
#include <norlak/norlakFunctions.def>
#undef NRK_FN

#define NRK_IFN(name, base, tamsa, ret, params, ...) \
    typedef ret fn##base params; \
    typedef fn##base* pfn##base;
#include "common/norlakInternal.def"
#undef NRK_IFN

// Declarations of the implementations named by the lists. An empty column
// declares nothing.
#define NRK_DECLARE_IMPL(type, ...) __VA_OPT__(type __VA_ARGS__;)
#define NRK_FN(name, sig, pub, tamsa, c, v) NRK_DECLARE_IMPL(fnnrk##name, c) NRK_DECLARE_IMPL(fnnrk##name, v)
#include <norlak/norlakFunctions.def>
#undef NRK_FN
#define NRK_IFN(name, base, tamsa, ret, params, c, v) NRK_DECLARE_IMPL(fn##base, c) NRK_DECLARE_IMPL(fn##base, v)
#include "common/norlakInternal.def"
#undef NRK_IFN

struct NRK_FUNC_TABLE {
#define NRK_FN(name, ...) pfnnrk##name nrk##name##_[NRK_IMPL_MAX];
#include <norlak/norlakFunctions.def>
#undef NRK_FN
};

struct NRK_INTERNAL_FUNC_TABLE {
#define NRK_IFN(name, base, ...) pfn##base base##_[NRK_IMPL_MAX];
#include "common/norlakInternal.def"
#undef NRK_IFN
};

struct NRK_FUNC_MANAGER {
    NRK_IMPL* pNrkImplTable;
    uint32_t nAPI;
    NRK_FUNC_TABLE* pNrkFuncTable;
    NRK_IMPL* pNrkInternalImplTable;
    uint32_t nInternalAPI;
    NRK_INTERNAL_FUNC_TABLE* pNrkInternalFuncTable;
    uint32_t nImpl;
};

// Process-wide state read by the entry points and written by the mode
// functions. Every access from library code goes through nrk::loadRelaxed /
// nrk::storeRelaxed so that a mode change racing with calls on other threads
// is not a data race.
extern "C" {
NRK_API extern NRK_FUNC_TABLE nrkFuncTable;
NRK_API extern NRK_INTERNAL_FUNC_TABLE nrkInternalFuncTable;
NRK_API extern NRK_IMPL nrkImplTable[NRK_API_MAX];
NRK_API extern NRK_IMPL nrkInternalImplTable[NRK_INTERNAL_API_MAX];
NRK_API extern int32_t nrkIsPresentImpl[e_MAX];
NRK_API extern bool libLogPrint;
NRK_API extern uint32_t HW_constraint_checks_enable;
NRK_API extern nrkOperationMode mode_globalVar;
NRK_API extern uint32_t nNrkAvailableProc;
NRK_API extern int ZDSP_initflag;
NRK_API extern int GPU_initflag;
NRK_API extern pfnnrkSharedMemAlloc nrkSharedMemAlloc_;
NRK_API extern pfnnrkSharedMemAlloc nrkSharedMemAllocR_;
NRK_API extern pfnnrkSharedMemFree nrkSharedMemFree_;
NRK_API extern pfnnrkSharedMemFree nrkSharedMemFreeR_;

NRK_API int nrkSetOperationMode_internal(nrkOperationMode mode);
NRK_API void nrkInitSharedMem(unsigned short mode);
NRK_API void nrkDeInitSharedMem(void);
NRK_API int32_t nrkInitializeMasterFuncManager(NRK_FUNC_MANAGER* pNrkFuncManager);
NRK_API int32_t uQTable(NRK_FUNC_MANAGER* pNrkFuncManager, NRK_IMPL nrkImpl);
NRK_API int32_t uGTable(NRK_FUNC_MANAGER* pNrkFuncManager, NRK_IMPL nrkImpl);
NRK_API int32_t nrkTableCPUInit(NRK_FUNC_TABLE* pNrkFuncTable, NRK_INTERNAL_FUNC_TABLE* pNrkInternalFuncTable,
                                bool unitTAMSA);
NRK_API int32_t uCTable(NRK_FUNC_TABLE* pNrkFuncTable, NRK_INTERNAL_FUNC_TABLE* pNrkInternalFuncTable, NRK_IMPL nrkImpl);
NRK_API int32_t uVTable(NRK_FUNC_TABLE* pNrkFuncTable, NRK_INTERNAL_FUNC_TABLE* pNrkInternalFuncTable, NRK_IMPL nrkImpl);
NRK_API int32_t uVIndex(NRK_IMPL* pNrkImplTable, NRK_IMPL* pNrkInternalImplTable);
NRK_API int32_t uCIndex(NRK_IMPL* pNrkImplTable, NRK_IMPL* pNrkInternalImplTable);
}

// Exported with C++ linkage (their symbols encode the parameter types).
NRK_API int SetPreferredApiToCore(NRK_API_enum API, NRK_FUNC_MANAGER* pNrkFuncManager, NRK_IMPL_ext Processor_core);
NRK_API void nrkSetHWFlag(uint32_t hwFlag);
NRK_API int32_t nrkTableHWInit(NRK_FUNC_TABLE* pNrkFuncTable, NRK_INTERNAL_FUNC_TABLE* pNrkInternalFuncTable,
                               bool unitZDSP, bool unitGPU);
NRK_API int32_t uQIndex(NRK_FUNC_MANAGER* pNrkFuncManager);
NRK_API int32_t uGIndex(NRK_FUNC_MANAGER* pNrkFuncManager);
NRK_API void uQ();
NRK_API void uF();
NRK_API void uD();
NRK_API void uG();
NRK_API int nrkSetOperationModeRemoteLib(nrkOperationMode mode);
NRK_API void nrkCleanUpHW();
NRK_API void uRNull();

// The mode-table pairs of the low-power, performance and CPU-offload modes.
// They belong to the platform; this build's stand-ins leave the binding as
// the CPU-performance mode made it.
void uHWLowPowerMode();
int32_t uHWLowPowerModeTable(NRK_FUNC_MANAGER* pNrkFuncManager);
void uHWPerformanceMode();
int32_t uHWPerformanceModeTable(NRK_FUNC_MANAGER* pNrkFuncManager);
void uQCpuOffloadMode();
int32_t uQCpuOffloadModeTable(NRK_FUNC_MANAGER* pNrkFuncManager);

namespace nrk {

// Relaxed atomic access to the process-wide tables, switches and helper
// pointers: same layout as plain objects, no data race in the C++ sense.
template <class T>
inline T loadRelaxed(const T& object)
{
    return __atomic_load_n(&object, __ATOMIC_RELAXED);
}

template <class T, class U>
inline void storeRelaxed(T& object, U value)
{
    __atomic_store_n(&object, static_cast<T>(value), __ATOMIC_RELAXED);
}

// Writes value only where the object holds another: a mode call that binds
// what is bound already leaves every switch, selection and pointer (and its
// cache line on the cores calling through it) untouched. Order is the
// store's memory order.
template <int Order = __ATOMIC_RELAXED, class T, class U>
inline void storeChanged(T& object, U value)
{
    const T v = static_cast<T>(value);
    if (loadRelaxed(object) != v) __atomic_store_n(&object, v, Order);
}

// The kind an entry point calls for a table function. Every writer of the
// selection table stores only 0 to 3, so the bound check is a safety net
// that keeps a slot index inside the member whatever the table holds. An
// acquire load (the same one instruction as a plain load on aarch64): a
// selection the first mode call published comes with the function it put
// into the slot.
inline uint32_t selectedKind(uint32_t index)
{
    const uint32_t kind = static_cast<uint32_t>(__atomic_load_n(&nrkImplTable[index], __ATOMIC_ACQUIRE));
    return kind < NRK_IMPL_MAX ? kind : static_cast<uint32_t>(NRK_IMPL_C);
}

} // namespace nrk
