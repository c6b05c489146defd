// Hardware-constraint switch, hardware tables and the hooks of the DSP and
// GPU back ends, which this build does not have.
#include "common/norlakRuntime.h"

extern "C" {
NRK_API uint32_t HW_constraint_checks_enable = 1;
}

NRK_API void nrkSetHWFlag(uint32_t hwFlag) { nrk::storeChanged(HW_constraint_checks_enable, hwFlag); }

NRK_API int32_t nrkTableHWInit(NRK_FUNC_TABLE* t, NRK_INTERNAL_FUNC_TABLE* it, bool unitZDSP, bool unitGPU)
{
    if (!t || !it) return 1;
    int32_t result = 0;
    if (unitZDSP) {
        nrk::logMessage(nrk::kLogDebug, nrk::kTagLib, "ZDSP is available");
        result = uQTable(nrk::masterFuncManager(), NRK_IMPL_Zdsp);
    }
    if (unitGPU) {
        nrk::logMessage(nrk::kLogDebug, nrk::kTagLib, "GPU is available");
        result += uGTable(nrk::masterFuncManager(), NRK_IMPL_Gpu);
    }
    return result;
}

NRK_API int32_t uQIndex(NRK_FUNC_MANAGER* m) { return m ? 0 : 1; }
NRK_API int32_t uGIndex(NRK_FUNC_MANAGER* m) { return m ? 0 : 1; }
NRK_API void uQ() {}
NRK_API void uF() {}
NRK_API void uD() {}
NRK_API void uG() {}
NRK_API void nrkCleanUpHW() { nrkDeInitSharedMem(); }
NRK_API void uRNull() {}

// Mode tables of the low-power, performance and CPU-offload modes: with no
// DSP or GPU back end they keep the NEON binding these modes start from.
void uHWLowPowerMode() {}
int32_t uHWLowPowerModeTable(NRK_FUNC_MANAGER* m) { return m ? 0 : 1; }
void uHWPerformanceMode() {}
int32_t uHWPerformanceModeTable(NRK_FUNC_MANAGER* m) { return m ? 0 : 1; }
void uQCpuOffloadMode() {}
int32_t uQCpuOffloadModeTable(NRK_FUNC_MANAGER* m) { return m ? 0 : 1; }
