// Dispatch tables, their fills, operation modes and implementation control.
#include "common/norlakHelper.h"
#include "common/norlakRuntime.h"

#include <pthread.h>

#include <cstring>
#include <initializer_list>

extern "C" {
NRK_API NRK_FUNC_TABLE nrkFuncTable;
NRK_API NRK_INTERNAL_FUNC_TABLE nrkInternalFuncTable;
NRK_API NRK_IMPL nrkImplTable[NRK_API_MAX];
NRK_API NRK_IMPL nrkInternalImplTable[NRK_INTERNAL_API_MAX];
NRK_API int32_t nrkIsPresentImpl[e_MAX];
NRK_API bool libLogPrint = false;
NRK_API nrkOperationMode mode_globalVar = NORLAK_OP_CPU_PERFORMANCE;
NRK_API uint32_t nNrkAvailableProc = 1;
NRK_API pfnnrkSharedMemAlloc nrkSharedMemAlloc_ = nullptr;
NRK_API pfnnrkSharedMemAlloc nrkSharedMemAllocR_ = nullptr;
NRK_API pfnnrkSharedMemFree nrkSharedMemFree_ = nullptr;
NRK_API pfnnrkSharedMemFree nrkSharedMemFreeR_ = nullptr;
}

namespace {

bool nrkTableIsInitialized = false;
NRK_FUNC_MANAGER nrkMasterFuncManager;
NRK_FUNC_MANAGER* pNrkMasterFuncManager = nullptr;
// Mode changes are serialised among themselves; entry points never wait.
pthread_mutex_t g_modeLock = PTHREAD_MUTEX_INITIALIZER;

void orPresence(int32_t number, int32_t bit)
{
    nrk::storeRelaxed(nrkIsPresentImpl[number], nrk::loadRelaxed(nrkIsPresentImpl[number]) | bit);
}

int32_t indexOfPublicNumber(uint32_t number)
{
    if (number < 506) return static_cast<int32_t>(number);
    if (number < e_MAX) return static_cast<int32_t>(NRK_API_AbsDiffu8_v2 + (number - e_nrkAbsDiffu8_v2));
    return -1;
}

void logDebugLine(const char* text)
{
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "%s\n", text);
}

} // namespace

NRK_FUNC_MANAGER* nrk::masterFuncManager() { return pNrkMasterFuncManager; }

// Presence of NEON and GPU at a public number, by the list's public column.
#define NRK_PRESENCE_V_X(name)
#define NRK_PRESENCE_V_P(name)
#define NRK_PRESENCE_V_PV(name) orPresence(e_nrk##name, Testbit_V);
#define NRK_PRESENCE_V_PG(name)
#define NRK_PRESENCE_V_PVG(name) orPresence(e_nrk##name, Testbit_V);
#define NRK_PRESENCE_G_X(name)
#define NRK_PRESENCE_G_P(name)
#define NRK_PRESENCE_G_PV(name)
#define NRK_PRESENCE_G_PG(name) orPresence(e_nrk##name, Testbit_G);
#define NRK_PRESENCE_G_PVG(name) orPresence(e_nrk##name, Testbit_G);

extern "C" {

NRK_API int32_t uCTable(NRK_FUNC_TABLE* t, NRK_INTERNAL_FUNC_TABLE* it, NRK_IMPL slot)
{
    if (!t || !it || static_cast<uint32_t>(slot) >= NRK_IMPL_MAX) return 1;
#define NRK_FN(name, sig, pub, tamsa, c, v) nrk::storeRelaxed(t->nrk##name##_[slot], NRK_OR_NULL(c));
#include <norlak/norlakFunctions.def>
#undef NRK_FN
#define NRK_IFN(name, base, tamsa, ret, params, c, v) nrk::storeRelaxed(it->base##_[slot], NRK_OR_NULL(c));
#include "common/norlakInternal.def"
#undef NRK_IFN
    return 0;
}

// A function whose NEON implementation is not built yet keeps its C
// function in the Tamsa slots, exactly like a function that has none.
NRK_API int32_t uVTable(NRK_FUNC_TABLE* t, NRK_INTERNAL_FUNC_TABLE* it, NRK_IMPL slot)
{
    if (!t || !it || static_cast<uint32_t>(slot) >= NRK_IMPL_MAX) return 1;
#define NRK_FN(name, sig, pub, tamsa, c, v) NRK_IF_NAMED(nrk::storeRelaxed(t->nrk##name##_[slot], v);, v)
#include <norlak/norlakFunctions.def>
#undef NRK_FN
#define NRK_IFN(name, base, tamsa, ret, params, c, v) NRK_IF_NAMED(nrk::storeRelaxed(it->base##_[slot], v);, v)
#include "common/norlakInternal.def"
#undef NRK_IFN
#define NRK_FN(name, sig, pub, ...) NRK_PRESENCE_V_##pub(name)
#include <norlak/norlakFunctions.def>
#undef NRK_FN
    return 0;
}

// Selects NEON exactly where a NEON function is installed, so a Tamsa
// selection never names a slot that holds anything else.
NRK_API int32_t uVIndex(NRK_IMPL* sel, NRK_IMPL* isel)
{
    if (!sel || !isel) return 1;
#define NRK_FN(name, sig, pub, tamsa, c, v) NRK_IF_NAMED(nrk::storeRelaxed(sel[NRK_API_##name], NRK_IMPL_Tamsa);, v)
#include <norlak/norlakFunctions.def>
#undef NRK_FN
#define NRK_IFN(name, base, tamsa, ret, params, c, v) \
    NRK_IF_NAMED(nrk::storeRelaxed(isel[NRK_INTERNAL_API_##name], NRK_IMPL_Tamsa);, v)
#include "common/norlakInternal.def"
#undef NRK_IFN
    return 0;
}

NRK_API int32_t uCIndex(NRK_IMPL* sel, NRK_IMPL* isel)
{
    if (!sel || !isel) return 1;
    for (uint32_t i = 0; i < NRK_API_MAX; ++i)
        if (i != NRK_API_SharedMemAlloc && i != NRK_API_SharedMemFree) nrk::storeRelaxed(sel[i], NRK_IMPL_C);
    for (uint32_t i = 0; i < NRK_INTERNAL_API_MAX; ++i)
        if (i != NRK_INTERNAL_API_RegisterBuf) nrk::storeRelaxed(isel[i], NRK_IMPL_C);
    return 0;
}

NRK_API int32_t nrkTableCPUInit(NRK_FUNC_TABLE* t, NRK_INTERNAL_FUNC_TABLE* it, bool unitTAMSA)
{
    for (NRK_IMPL slot : {NRK_IMPL_C, NRK_IMPL_Tamsa, NRK_IMPL_Zdsp, NRK_IMPL_Gpu}) uCTable(t, it, slot);
    if (unitTAMSA)
        for (NRK_IMPL slot : {NRK_IMPL_Tamsa, NRK_IMPL_Zdsp, NRK_IMPL_Gpu}) uVTable(t, it, slot);
    return 0;
}

NRK_API int32_t nrkInitializeMasterFuncManager(NRK_FUNC_MANAGER* m)
{
    if (!m || !m->pNrkFuncTable || !m->pNrkImplTable || !m->pNrkInternalFuncTable || !m->pNrkInternalImplTable)
        return 1;
    pNrkMasterFuncManager = m;
    return 0;
}

NRK_API int32_t uQTable(NRK_FUNC_MANAGER* m, NRK_IMPL slot)
{
    if (!m) return 1;
    if (!m->pNrkFuncTable) return 2;
    if (!m->pNrkInternalFuncTable) return 3;
    if (static_cast<uint32_t>(slot) >= m->nImpl) return 4;
    return 0;
}

NRK_API int32_t uGTable(NRK_FUNC_MANAGER* m, NRK_IMPL slot)
{
    if (!m) return 1;
    if (!m->pNrkFuncTable) return 2;
    if (static_cast<uint32_t>(slot) >= m->nImpl) return 4;
#define NRK_FN(name, sig, pub, ...) NRK_PRESENCE_G_##pub(name)
#include <norlak/norlakFunctions.def>
#undef NRK_FN
    return 0;
}

NRK_API void nrkInitSharedMem(unsigned short) {}

NRK_API void nrkDeInitSharedMem(void)
{
    nrk::storeRelaxed(nrkSharedMemAllocR_, nullptr);
    nrk::storeRelaxed(nrkSharedMemAlloc_, nullptr);
    nrk::storeRelaxed(nrkSharedMemFreeR_, nullptr);
    nrk::storeRelaxed(nrkSharedMemFree_, nullptr);
}

} // extern "C"

namespace {

// The selections and helper pointers a mode call binds, built off to the side
// (under the mode lock) and then published.
struct Binding {
    NRK_IMPL sel[NRK_API_MAX];
    NRK_IMPL isel[NRK_INTERNAL_API_MAX];
    nrk::HelperBinding helpers;
    uint32_t hwChecks;
};
Binding g_binding;

// Writes only the entries that change, each once and straight to its new
// value: a call on another thread reads the old or the new value, never a
// reset in between, and a binding made again writes nothing. Release, so
// that an entry that reads a selection (acquire) also sees the function the
// first binding put into its slot.
template <size_t N>
void publishSelections(NRK_IMPL (&live)[N], const NRK_IMPL (&staged)[N])
{
    for (size_t i = 0; i < N; ++i)
        nrk::storeChanged<__ATOMIC_RELEASE>(live[i], staged[i]);
}

// The steps of the mode on a binding that starts from C.
void stageMode(nrkOperationMode mode, Binding& b)
{
    NRK_FUNC_MANAGER staged{b.sel, NRK_API_MAX, &nrkFuncTable, b.isel, NRK_INTERNAL_API_MAX, &nrkInternalFuncTable,
                            NRK_IMPL_MAX};
    NRK_FUNC_MANAGER* m = &staged;
    const uint32_t value = static_cast<uint32_t>(mode);
    const auto bindTamsa = [&b] {
        nrk::neonHelpers(b.helpers);
        uVIndex(b.sel, b.isel);
    };
    if (value & 0x80000000u) {
        const uint32_t unit = value & 0x7FFFFFFFu;
        if (unit == NORLAK_UNIT_ARM) return;
        bindTamsa();
        if (unit == NORLAK_UNIT_ZDSP || unit == NORLAK_UNIT_ZDSP_TEST) {
            b.hwChecks = 0;
            uQ();
            uQIndex(m);
        } else if (unit == NORLAK_UNIT_GPU) {
            uG();
            uGIndex(m);
        }
        return;
    }
    switch (value) {
    case NORLAK_OP_LOW_POWER:
        bindTamsa();
        uHWLowPowerMode();
        uHWLowPowerModeTable(m);
        break;
    case NORLAK_OP_PERFORMANCE:
        bindTamsa();
        uHWPerformanceMode();
        uHWPerformanceModeTable(m);
        break;
    case NORLAK_OP_CPU_OFFLOAD:
        bindTamsa();
        uG();
        uGIndex(m);
        uQCpuOffloadMode();
        uQCpuOffloadModeTable(m);
        break;
    case NORLAK_OP_CPU_PERFORMANCE:
        bindTamsa();
        break;
    default:
        break; // modes 4 and above stay on C
    }
}

int bindMode(nrkOperationMode mode, int32_t logSwitch)
{
    nrk::storeRelaxed(nNrkAvailableProc, nrkAvailableProcessors());
    nrk::setLoggingSwitch(logSwitch);
    nrk::availableHardware(mode);

    if (!nrkTableIsInitialized) {
        nrkTableCPUInit(&nrkFuncTable, &nrkInternalFuncTable, true);
        nrkMasterFuncManager = NRK_FUNC_MANAGER{nrkImplTable,          NRK_API_MAX,          &nrkFuncTable,
                                                nrkInternalImplTable, NRK_INTERNAL_API_MAX, &nrkInternalFuncTable,
                                                NRK_IMPL_MAX};
        if (nrkInitializeMasterFuncManager(&nrkMasterFuncManager) != 0)
            nrk::logMessage(nrk::kLogError, nrk::kTagLib, "nrkInitializeMasterFuncManager is failed");
        nrkTableHWInit(&nrkFuncTable, &nrkInternalFuncTable, true, true);
        nrkTableIsInitialized = true;
    } else {
        uVTable(&nrkFuncTable, &nrkInternalFuncTable, NRK_IMPL_Zdsp);
        nrkTableHWInit(&nrkFuncTable, &nrkInternalFuncTable, true, true);
    }

    // The binding starts from C everywhere; the mode's steps and its
    // platform hooks work on this copy through a descriptor of their own.
    Binding& b = g_binding;
    for (size_t i = 0; i < NRK_API_MAX; ++i) b.sel[i] = nrk::loadRelaxed(nrkImplTable[i]);
    for (size_t i = 0; i < NRK_INTERNAL_API_MAX; ++i) b.isel[i] = nrk::loadRelaxed(nrkInternalImplTable[i]);
    nrk::cHelpers(b.helpers);
    uCIndex(b.sel, b.isel);
    b.hwChecks = 1;
    stageMode(mode, b);

    nrkSetHWFlag(b.hwChecks);
    publishSelections(nrkImplTable, b.sel);
    publishSelections(nrkInternalImplTable, b.isel);
    nrk::publishHelpers(b.helpers);
    return 0;
}

class ModeLock {
  public:
    ModeLock() { pthread_mutex_lock(&g_modeLock); }
    ~ModeLock() { pthread_mutex_unlock(&g_modeLock); }
    ModeLock(const ModeLock&) = delete;
    ModeLock& operator=(const ModeLock&) = delete;
};

} // namespace

extern "C" {

NRK_API int nrkSetOperationMode_internal(nrkOperationMode mode)
{
    const int32_t logSwitch = nrk::readConfigInt(nrk::kLogKey);
    const ModeLock lock;
    return bindMode(mode, logSwitch);
}

// The configuration is read once, before the lock: its two values decide
// the chip override and the trace switch.
NRK_API int nrkSetOperationMode(nrkOperationMode mode)
{
    const char* const keys[2] = {nrk::kSocIdKey, nrk::kLogKey};
    int32_t values[2];
    nrk::readConfigInts(keys, values, 2);
    const ModeLock lock;
    for (int32_t& presence : nrkIsPresentImpl) nrk::storeRelaxed(presence, nrk::loadRelaxed(presence) | Testbit_C);
    nrk::applySocId(values[0], &mode);
    if (nrk_check_only_cpu() && static_cast<uint32_t>(mode) != 0x80000002u) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s\n",
                       "DSP and GPU not present. Setting NORLAK mode to NORLAK_OP_CPU_PERFORMANCE.");
        mode = NORLAK_OP_CPU_PERFORMANCE;
    }
    nrk::storeRelaxed(mode_globalVar, mode);
    return bindMode(mode, values[1]);
}

NRK_API void nrkCleanUp(void)
{
    nrkCleanUpHW();
    nrk::storeRelaxed(ZDSP_initflag, 0);
    nrk::storeRelaxed(GPU_initflag, 0);
}

NRK_API void nrkGetVersion(char* version, unsigned int len)
{
    logDebugLine("Norlak usr library");
    if (!version) return;
    // The package version (the build passes the project's); a buffer too
    // short for all of it gets zeros rather than a cut string.
    if (len < sizeof(NORLAK_VERSION_STRING)) {
        memset(version, 0, len);
        return;
    }
    memcpy(version, NORLAK_VERSION_STRING, sizeof(NORLAK_VERSION_STRING));
}

} // extern "C"

uint64_t probeZ6TimeC(z6ProfileCommand, uint32_t) { return 0; }

int32_t nrkRegisterBufC(void*, int, int) { return 0; }

NRK_API int GetApiToCore(NRK_API_enum API, NRK_IMPL_ext core)
{
    const uint32_t kind = static_cast<uint32_t>(core);
    if (kind > 3) {
        logDebugLine("implementation does not exist\n");
        return 0;
    }
    const uint32_t number = static_cast<uint32_t>(API);
    if (number >= e_MAX) return 0;
    static constexpr int32_t kBits[4] = {Testbit_C, Testbit_V, Testbit_Q, Testbit_G};
    return (nrk::loadRelaxed(nrkIsPresentImpl[number]) & kBits[kind]) ? 1 : 0;
}

NRK_API int SetPreferredApiToCore(NRK_API_enum API, NRK_FUNC_MANAGER* m, NRK_IMPL_ext core)
{
    const uint32_t kind = static_cast<uint32_t>(core);
    if (kind > 3) {
        logDebugLine("implementation does not exist\n");
        return 0;
    }
    const int32_t index = indexOfPublicNumber(static_cast<uint32_t>(API));
    if (m && m->pNrkImplTable && index >= 0 && static_cast<uint32_t>(index) < m->nAPI)
        nrk::storeRelaxed(m->pNrkImplTable[index], static_cast<NRK_IMPL>(kind));
    return 0;
}

NRK_API void nrkSetFunctionApiToCore(NRK_API_enum API, NRK_IMPL_ext core)
{
    logDebugLine("indise nrkSetFunctionApiToCore\n");
    pthread_mutex_lock(&g_modeLock);
    if (GetApiToCore(API, core) == 1)
        SetPreferredApiToCore(API, &nrkMasterFuncManager, core);
    else
        logDebugLine("IMPLEMENTATION UNSUPPORTED\n");
    pthread_mutex_unlock(&g_modeLock);
}

NRK_API int nrkSetOperationModeRemoteLib(nrkOperationMode mode)
{
    const int32_t logSwitch = nrk::readConfigInt(nrk::kLogKey);
    const ModeLock lock;
    const uint32_t value = static_cast<uint32_t>(mode);
    const uint32_t unit = value & 0x7FFFFFFFu;
    const bool zdsp = (value & 0x80000000u) && (unit == NORLAK_UNIT_ZDSP || unit == NORLAK_UNIT_ZDSP_TEST);
    // The constraint switch goes straight to its value: a ZDSP unit made
    // again leaves it off throughout.
    nrkSetHWFlag(zdsp ? 0 : 1);
    nrk::setLoggingSwitch(logSwitch);
    nrk::availableHardware(mode);
    uRNull();
    NRK_FUNC_MANAGER* m = pNrkMasterFuncManager;
    uQTable(m, NRK_IMPL_Zdsp);
    uGTable(m, NRK_IMPL_Gpu);
    if (zdsp) {
        uQ();
        uQIndex(m);
    } else if ((value & 0x80000000u) && unit == NORLAK_UNIT_GPU) {
        uG();
        uGIndex(m);
    }
    switch (value) {
    case NORLAK_OP_LOW_POWER:
        uHWLowPowerMode();
        uHWLowPowerModeTable(m);
        break;
    case NORLAK_OP_PERFORMANCE:
        uHWPerformanceMode();
        uHWPerformanceModeTable(m);
        break;
    case NORLAK_OP_CPU_OFFLOAD:
        uG();
        uGIndex(m);
        uQCpuOffloadMode();
        uQCpuOffloadModeTable(m);
        break;
    default:
        break;
    }
    return 0;
}

namespace {
// Load: C functions into slots 0 to 3 before any entry point can run.
[[maybe_unused]] const int g_loadFill = nrkTableCPUInit(&nrkFuncTable, &nrkInternalFuncTable, false);
} // namespace
