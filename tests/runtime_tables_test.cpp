// Dispatch tables, operation modes, presence flags and the function-to-core
// calls.
#include "common/norlakHelper.h"
#include "common/norlakRuntime.h"
#include "support/logCapture.h"
#include "support/tempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Checks which implementation each operation mode selects, which kernels it installs and which
// requests for another core it accepts. Two definition lists are expanded into vectors of records
// that point into the live tables, so the same record shows new contents after each mode call. A
// test typically sets a mode, takes a snapshot, makes a second call and compares. The tables are
// process-wide and keep their contents between tests, so most tests set a mode first, while the
// load tests need a process in which no mode call has run yet.
struct MemberInfo {
    const char* name;
    void* const* slots; // the member's 7 slots
    bool hasC;          // C implementation built
    bool hasNeon;       // NEON implementation built
};

// Turns the argument into a string literal and looks at its size: an empty argument gives "",
// whose size is 1 for the terminator, and any text gives more. The named function is neither
// called nor referenced.
#define NRK_BUILT_(...) (sizeof(#__VA_ARGS__) > 1)
// Yields one record per line of the list, in list order. Tests use the position as an index into
// nrkImplTable, so the list order and the entry numbering have to agree.
std::vector<MemberInfo> members()
{
    std::vector<MemberInfo> out;
// Stores the address of the member's slot array in the live table instead of copying the pointers.
// The cast to plain pointers lets members with different signatures share one record type.
#define NRK_FN(name, sig, pub, tamsa, c, v) \
    out.push_back({#name, reinterpret_cast<void* const*>(nrkFuncTable.nrk##name##_), NRK_BUILT_(c), NRK_BUILT_(v)});
#include <norlak/norlakFunctions.def>
#undef NRK_FN
    return out;
}

// Holds the address of the global helper pointer, not its value, so a record stays valid when a
// mode call installs another kernel.
struct HelperInfo {
    const char* name;
    void** pointer;
    char tamsa; // 'V', 'C' or 'K'
    bool hasNeon;
};

std::vector<HelperInfo> helpers()
{
    std::vector<HelperInfo> out;
// The third argument is turned into a string and its first letter is kept, which reduces the kind
// to a single character.
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) \
    out.push_back({#kernel, reinterpret_cast<void**>(&kernel##_), #tamsa[0], NRK_BUILT_(v)});
#include "common/norlakHelpers.def"
#undef NRK_HELPER
    return out;
}

// Copies the current pointers, so the result is a snapshot that later mode calls do not change.
std::vector<void*> helperValues()
{
    std::vector<void*> values;
    for (const HelperInfo& h : helpers()) values.push_back(*h.pointer);
    return values;
}

// Has a side effect: the helpers stay on the C set afterwards. Call it before setting the mode
// under test, or after the last look at that mode's helpers.
std::vector<void*> cHelperValues()
{
    uCHelper();
    return helperValues();
}

const nrkOperationMode kArmUnit = static_cast<nrkOperationMode>(0x80000002u);
// The top bit marks the value as a unit request and the low bits carry the unit number, so 8
// becomes 0x80000008.
nrkOperationMode unitMode(uint32_t unit) { return static_cast<nrkOperationMode>(0x80000000u | unit); }

// Gives the expected number of NEON selections from the definition list, so the mode tests need no
// fixed total.
int builtNeonCount()
{
    int n = 0;
    for (const MemberInfo& m : members()) n += m.hasNeon;
    return n;
}

} // namespace

TEST(FreshLoad, TablesHoldCFunctionsAndSelectCBeforeAnyMode)
{
    // Taken first because cHelperValues() further down overwrites the helper pointers; afterwards
    // their load-time values would be gone.
    const std::vector<void*> atLoad = helperValues();
    for (uint32_t i = 0; i < NRK_API_MAX; ++i) ASSERT_EQ(nrkImplTable[i], NRK_IMPL_C) << i;
    for (int32_t presence : nrkIsPresentImpl) ASSERT_EQ(presence, 0);
    for (const MemberInfo& m : members()) {
        // The first four slots hold the same pointer. For a member without a C function that
        // pointer is null, which satisfies the equality and is caught by comparing with hasC.
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(m.slots[slot], m.slots[0]) << m.name;
            EXPECT_EQ(m.slots[slot] != nullptr, m.hasC) << m.name;
        }
        for (int slot = 4; slot < 7; ++slot) EXPECT_EQ(m.slots[slot], nullptr) << m.name;
    }
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(nrkFuncTable.nrkSharedMemAlloc_[slot], nullptr);
        EXPECT_EQ(nrkFuncTable.nrkSharedMemFree_[slot], nullptr);
    }
    // The static initial values must equal what the explicit C set-up installs, so helpers work
    // without any mode call.
    EXPECT_EQ(atLoad, cHelperValues());
    EXPECT_EQ(HW_constraint_checks_enable, 1u);
    EXPECT_FALSE(libLogPrint);
    EXPECT_EQ(mode_globalVar, NORLAK_OP_CPU_PERFORMANCE);
}

TEST(FreshLoad, FunctionToCoreIsRefusedBeforeTheFirstMode)
{
    LogCapture log;
    // Even C is refused here: the presence flags are still zero, and a request is granted by those
    // flags, not by whether the table holds a function.
    nrkSetFunctionApiToCore(e_nrkAbsDiffu8, NRK_IMPL_C_ext);
    EXPECT_EQ(GetApiToCore(e_nrkAbsDiffu8, NRK_IMPL_C_ext), 0);
    EXPECT_EQ(nrkImplTable[NRK_API_AbsDiffu8], NRK_IMPL_C);
    EXPECT_EQ(log.messages("norlak_lib_log"),
              (std::vector<std::string>{"indise nrkSetFunctionApiToCore\n\n", "IMPLEMENTATION UNSUPPORTED\n\n"}));
}

TEST(Modes, CpuPerformanceSelectsNeonExactlyWhereItIsInstalled)
{
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    const std::vector<MemberInfo> all = members();
    // Kept to show that choosing the same mode a second time ends in the identical selection.
    std::vector<NRK_IMPL> first(nrkImplTable, nrkImplTable + NRK_API_MAX);
    for (uint32_t i = 0; i < NRK_API_MAX; ++i) {
        EXPECT_EQ(nrkImplTable[i], all[i].hasNeon ? NRK_IMPL_Tamsa : NRK_IMPL_C) << all[i].name;
        // A NEON selection always names an installed function.
        if (all[i].hasNeon) {
            EXPECT_NE(all[i].slots[NRK_IMPL_Tamsa], nullptr) << all[i].name;
        }
    }
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    EXPECT_EQ(first, std::vector<NRK_IMPL>(nrkImplTable, nrkImplTable + NRK_API_MAX));
    // The internal table has no member list to compare with, so only the upper bound is checked:
    // no selection beyond the NEON one.
    for (uint32_t i = 0; i < NRK_INTERNAL_API_MAX; ++i) EXPECT_LE(nrkInternalImplTable[i], NRK_IMPL_Tamsa);
    // Every helper holds a kernel in this mode, as under the C set-up:
    // a caller through the helper table never meets a null pointer.
    for (const HelperInfo& h : helpers()) EXPECT_NE(*h.pointer, nullptr) << h.name;
    // Has to follow the loop above, since this call replaces the mode's helpers with the C ones.
    const std::vector<void*> cValues = cHelperValues();
    for (size_t i = 0; i < cValues.size(); ++i) EXPECT_NE(cValues[i], nullptr) << helpers()[i].name;
}

TEST(Modes, ArmUnitAndHighModesStayOnC)
{
    const std::vector<void*> cValues = cHelperValues();
    for (nrkOperationMode mode : {kArmUnit, static_cast<nrkOperationMode>(4), static_cast<nrkOperationMode>(0x7FFFFFFF)}) {
        // Puts NEON in place before each case, so the next call has to restore C actively instead
        // of merely finding it there.
        ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
        ASSERT_EQ(nrkSetOperationMode(mode), 0);
        for (uint32_t i = 0; i < NRK_API_MAX; ++i) ASSERT_EQ(nrkImplTable[i], NRK_IMPL_C) << i;
        EXPECT_EQ(helperValues(), cValues) << static_cast<uint32_t>(mode);
    }
}

TEST(Modes, UnitsBindNeonAndZdspSwitchesConstraintChecksOff)
{
    const int neon = builtNeonCount();
    // Counts on each call, so the same lambda can be used after every mode change.
    auto selectedNeon = [] {
        int n = 0;
        for (uint32_t i = 0; i < NRK_API_MAX; ++i) n += nrkImplTable[i] == NRK_IMPL_Tamsa;
        return n;
    };
    // Not only single units: 0, 64 and the combination 17 = 16 + 1 also end with every built NEON
    // member selected and the checks on.
    for (uint32_t unit : {1u, 4u, 16u, 32u, 0u, 64u, 17u}) {
        ASSERT_EQ(nrkSetOperationMode(unitMode(unit)), 0);
        EXPECT_EQ(selectedNeon(), neon) << unit;
        EXPECT_EQ(HW_constraint_checks_enable, 1u) << unit;
    }
    for (uint32_t unit : {8u, 1024u}) {
        ASSERT_EQ(nrkSetOperationMode(unitMode(unit)), 0);
        EXPECT_EQ(HW_constraint_checks_enable, 0u);
        EXPECT_EQ(selectedNeon(), neon);
        // The return to the ARM unit shows that the switch is written by each mode call and does
        // not stay off after one of these two units.
        ASSERT_EQ(nrkSetOperationMode(kArmUnit), 0);
        EXPECT_EQ(HW_constraint_checks_enable, 1u);
    }
    for (nrkOperationMode mode : {NORLAK_OP_LOW_POWER, NORLAK_OP_PERFORMANCE, NORLAK_OP_CPU_OFFLOAD}) {
        ASSERT_EQ(nrkSetOperationMode(mode), 0);
        EXPECT_EQ(selectedNeon(), neon);
    }
}

TEST(Modes, PresenceFlagsAdvertiseOnlyTheListedKinds)
{
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    // C is advertised for every function. The flags are indexed by the public e_nrk numbers, which
    // differ from the nrkImplTable positions for some functions.
    for (int32_t presence : nrkIsPresentImpl) ASSERT_TRUE(presence & Testbit_C);
    EXPECT_TRUE(nrkIsPresentImpl[e_nrkAbsDiffu8_v2] & Testbit_V);
    EXPECT_EQ(e_nrkAbsDiffu8_v2, 506);
    EXPECT_FALSE(nrkIsPresentImpl[e_nrkFilterGaussian3x3u8_v2] & Testbit_V);
    EXPECT_EQ(e_nrkFilterGaussian3x3u8_v2, 212);
    // One function can advertise several kinds, so the three counts are independent and need not
    // add up to the table size. The totals are fixed numbers and change with any edit to the
    // advertised list.
    int neon = 0, gpu = 0, dsp = 0;
    for (int32_t presence : nrkIsPresentImpl) {
        neon += (presence & Testbit_V) != 0;
        gpu += (presence & Testbit_G) != 0;
        dsp += (presence & Testbit_Q) != 0;
    }
    EXPECT_EQ(neon, 267);
    EXPECT_EQ(gpu, 42);
    EXPECT_EQ(dsp, 0);
    EXPECT_TRUE(nrkIsPresentImpl[e_nrkWarpPerspectiveu8_v2] & Testbit_G);
}

TEST(Modes, FunctionToCoreFollowsThePresenceFlags)
{
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    LogCapture log;
    // The public number 506 belongs to a function whose table position is 535. Entry 506 is
    // another function's, and it must stay untouched when the public number is translated.
    const NRK_IMPL grayBefore = nrkImplTable[506];
    nrkSetFunctionApiToCore(e_nrkAbsDiffu8_v2, NRK_IMPL_Tamsa_ext);
    EXPECT_EQ(nrkImplTable[NRK_API_AbsDiffu8_v2], NRK_IMPL_Tamsa);
    EXPECT_EQ(NRK_API_AbsDiffu8_v2, 535);
    EXPECT_EQ(nrkImplTable[506], grayBefore);

    log.clear();
    // The refusal follows from the missing flag, whether or not a NEON function is installed. The
    // GPU request for the same function is then accepted.
    nrkSetFunctionApiToCore(e_nrkFilterGaussian3x3u8_v2, NRK_IMPL_Tamsa_ext);
    EXPECT_EQ(log.messages("norlak_lib_log").back(), "IMPLEMENTATION UNSUPPORTED\n\n");
    nrkSetFunctionApiToCore(e_nrkFilterGaussian3x3u8_v2, NRK_IMPL_Gpu_ext);
    EXPECT_EQ(nrkImplTable[NRK_API_FilterGaussian3x3u8_v2], NRK_IMPL_Gpu);

    // No function advertises the DSP, so all four requests must leave the selection alone. The
    // numbers below 506 are watched at the same index, while 508 is watched at its translated
    // position.
    for (int number : {0, 100, 362, 508}) {
        const NRK_IMPL before = nrkImplTable[number < 506 ? number : NRK_API_AbsDifff32_v2];
        nrkSetFunctionApiToCore(static_cast<NRK_API_enum>(number), NRK_IMPL_Zdsp_ext);
        EXPECT_EQ(nrkImplTable[number < 506 ? number : NRK_API_AbsDifff32_v2], before) << number;
    }

    log.clear();
    // Kind 4 is outside the accepted kinds: it is reported as nonexistent first, and then refused
    // like any other request that cannot be met.
    nrkSetFunctionApiToCore(e_nrkAbsDiffu8, static_cast<NRK_IMPL_ext>(4));
    EXPECT_EQ(log.messages("norlak_lib_log"),
              (std::vector<std::string>{"indise nrkSetFunctionApiToCore\n\n", "implementation does not exist\n\n",
                                        "IMPLEMENTATION UNSUPPORTED\n\n"}));
    // Out-of-range numbers and kinds never index past a table.
    nrkSetFunctionApiToCore(static_cast<NRK_API_enum>(509), NRK_IMPL_C_ext);
    nrkSetFunctionApiToCore(static_cast<NRK_API_enum>(-1), NRK_IMPL_C_ext);
    nrkSetFunctionApiToCore(e_nrkAbsDiffu8, static_cast<NRK_IMPL_ext>(-1));
    EXPECT_EQ(GetApiToCore(static_cast<NRK_API_enum>(-5), NRK_IMPL_C_ext), 0);

    // The next mode change resets every choice.
    ASSERT_EQ(nrkSetOperationMode(kArmUnit), 0);
    // The GPU choice made above for this function is gone, so per-function choices have to be
    // repeated after each mode call.
    EXPECT_EQ(nrkImplTable[NRK_API_FilterGaussian3x3u8_v2], NRK_IMPL_C);
}

TEST(Modes, RemoteLibChangesNoSelection)
{
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    const std::vector<NRK_IMPL> before(nrkImplTable, nrkImplTable + NRK_API_MAX);
    const std::vector<void*> helpersBefore = helperValues();
    // Mixes plain modes with unit requests; each must report success and still leave both the
    // selection and the helpers as the last real mode call set them.
    for (uint32_t mode : {0u, 1u, 2u, 3u, 0x80000008u, 0x80000020u}) {
        EXPECT_EQ(nrkSetOperationModeRemoteLib(static_cast<nrkOperationMode>(mode)), 0);
        EXPECT_EQ(before, std::vector<NRK_IMPL>(nrkImplTable, nrkImplTable + NRK_API_MAX));
        EXPECT_EQ(helpersBefore, helperValues());
    }
    nrkSetHWFlag(1);
}

TEST(Runtime, GetVersionWritesAtMostLenBytes)
{
    char buffer[10];
    // The filler shows which bytes were written, as anything beyond the given length must still be
    // 'x'.
    std::memset(buffer, 'x', sizeof buffer);
    nrkGetVersion(buffer, 5);
    // "1.7.1" needs 6 bytes with its terminator. With 5 the text is not cut: the five bytes become
    // zero and the sixth stays untouched. The explicit length keeps the embedded nulls in the
    // comparison.
    EXPECT_EQ(std::string(buffer, 6), std::string("\0\0\0\0\0x", 6));
    std::memset(buffer, 'x', sizeof buffer);
    nrkGetVersion(buffer, 6);
    EXPECT_EQ(std::string(buffer, 7), std::string("1.7.1\0x", 7));
    std::memset(buffer, 'x', sizeof buffer);
    nrkGetVersion(buffer, 0);
    EXPECT_EQ(buffer[0], 'x');
    // There is no result to check; the test passes if the call returns.
    nrkGetVersion(nullptr, 6);
}

TEST(Runtime, CleanUpClearsHooksAndPresenceOnly)
{
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    const std::vector<NRK_IMPL> before(nrkImplTable, nrkImplTable + NRK_API_MAX);
    // Flags and hooks get non-null values first, since clearing would not be noticeable otherwise.
    ZDSP_initflag = 1;
    GPU_initflag = 1;
    nrkSharedMemAlloc_ = nrkSharedMemAllocQ;
    nrkSharedMemFree_ = nrkSharedMemFreeQ;
    nrkCleanUp();
    EXPECT_EQ(ZDSP_initflag, 0);
    EXPECT_EQ(GPU_initflag, 0);
    EXPECT_EQ(nrkSharedMemAlloc_, nullptr);
    EXPECT_EQ(nrkSharedMemFree_, nullptr);
    EXPECT_EQ(before, std::vector<NRK_IMPL>(nrkImplTable, nrkImplTable + NRK_API_MAX));
}

TEST(Runtime, HardwareMaskLeavesPresenceFlagsAloneInCpuModes)
{
    // 7 serves as a marker: if it survives, the CPU-mode query did not write the flag. The
    // low-power query below does write both, and sets them to 0.
    ZDSP_initflag = 7;
    GPU_initflag = 7;
    const unsigned short mask = nrkAvailableHardware(NORLAK_OP_CPU_PERFORMANCE);
    EXPECT_EQ(ZDSP_initflag, 7);
    // Only these bits are compared because the rest of the mask depends on the machine that runs
    // the test.
    EXPECT_EQ(mask & 0x1802, 0x1802);
    nrkAvailableHardware(NORLAK_OP_LOW_POWER);
    EXPECT_EQ(ZDSP_initflag, 0);
    EXPECT_EQ(GPU_initflag, 0);
}

// The chip-identifier override of the configuration makes every mode but 3
// and the ARM unit run as the CPU-performance mode.
TEST(Modes, ChipIdentifierOverrideRunsAsCpuPerformance)
{
    TempDir dir;
    const std::string conf = dir.write("test.conf", "[default]\nro.vendor.bwt.soc_id=354\nvendor.runtime.norlak.log=1\n");
    nrk::test::setConfigPath(conf.c_str());
    LogCapture log;
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_LOW_POWER), 0);
    EXPECT_EQ(mode_globalVar, NORLAK_OP_CPU_PERFORMANCE);
    EXPECT_TRUE(libLogPrint);
    // The override is still configured, yet the ARM unit request is stored unchanged.
    ASSERT_EQ(nrkSetOperationMode(kArmUnit), 0);
    EXPECT_EQ(static_cast<uint32_t>(mode_globalVar), 0x80000002u);
    const std::vector<std::string> messages = log.messages("norlak_lib_log");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "ro.vendor.bwt.soc_id Value 354\n"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Overwriting mode to NORLAK_OP_CPU_PERFORMANCE\n"),
              messages.end());

    // A neighbouring identifier triggers no override, so the requested mode stands. The file has
    // no trace key either, so the trace that the first file switched on must fall back to off.
    const std::string other = dir.write("other.conf", "[default]\nro.vendor.bwt.soc_id=355\n");
    nrk::test::setConfigPath(other.c_str());
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_PERFORMANCE), 0);
    EXPECT_EQ(mode_globalVar, NORLAK_OP_PERFORMANCE);
    EXPECT_FALSE(libLogPrint);
    nrk::test::setConfigPath(nullptr);
}
