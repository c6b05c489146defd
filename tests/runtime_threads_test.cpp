// Mode calls while other threads call entry points. The ThreadSanitizer lane
// runs this file too (scripts/test.sh).
#include "common/norlakHelper.h"
#include "common/norlakRuntime.h"
#include "support/logCapture.h"
#include "support/tempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace nrktest;

namespace {

std::atomic<uint64_t> g_slotCalls[NRK_IMPL_MAX];

template <int Slot>
void countingBilateral(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)
{
    g_slotCalls[Slot].fetch_add(1, std::memory_order_relaxed);
}

// Counting stand-ins in all seven slots of the bilateral member while alive:
// which slot a call ran is what the selection made of it. A mode call may put
// the NEON function back into slot 2, where no selection of this build
// points; a call that went there is missing from every count.
class CountingBilateral {
  public:
    CountingBilateral()
    {
        std::memcpy(saved_, nrkFuncTable.nrkBilateralFilter5x5u8_, sizeof saved_);
        install(std::make_integer_sequence<int, NRK_IMPL_MAX>{});
        for (std::atomic<uint64_t>& n : g_slotCalls) n = 0;
    }
    ~CountingBilateral() { std::memcpy(nrkFuncTable.nrkBilateralFilter5x5u8_, saved_, sizeof saved_); }
    CountingBilateral(const CountingBilateral&) = delete;
    CountingBilateral& operator=(const CountingBilateral&) = delete;

  private:
    template <int... S>
    void install(std::integer_sequence<int, S...>)
    {
        ((nrkFuncTable.nrkBilateralFilter5x5u8_[S] = &countingBilateral<S>), ...);
    }
    pfnnrkBilateralFilter5x5u8 saved_[NRK_IMPL_MAX];
};

} // namespace

// One thread selects the mode in force again and again while others call an
// entry whose C and NEON members differ (the bilateral filter's NEON interior
// divides by a reciprocal estimate) and read what the mode also sets: the
// inner-kernel pointers and the hardware-constraint switch. Every call must
// run the mode's member and every read see the mode's value.
TEST(ModeThreads, ReselectingTheModeInForceDisturbsNoCall)
{
    TempDir dir;
    nrk::test::setConfigPath(
        dir.write("test.conf", "[default]\nvendor.runtime.norlak.log=0\nro.vendor.bwt.soc_id=0\n").c_str());
    LogCapture log;
    struct Case {
        uint32_t mode;
        NRK_IMPL slot;     // the bilateral member the mode selects
        uint32_t hwChecks; // the hardware-constraint switch it leaves
        bool neonKernels;  // inner kernels on NEON
    } cases[] = {
        {NORLAK_OP_CPU_PERFORMANCE, NRK_IMPL_Tamsa, 1, true},
        {0x80000000u | NORLAK_UNIT_ZDSP, NRK_IMPL_Tamsa, 0, true},
        {0x80000000u | NORLAK_UNIT_ARM, NRK_IMPL_C, 1, false},
    };
    ASSERT_EQ(nrkSetOperationMode(static_cast<nrkOperationMode>(0x80000000u | NORLAK_UNIT_ARM)), 0);
    const pfnchroma_up_hori cKernel = NRK_HELPER_CALL(chroma_up_hori_);
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE), 0);
    const pfnchroma_up_hori neonKernel = NRK_HELPER_CALL(chroma_up_hori_);
    ASSERT_NE(cKernel, neonKernel);
    constexpr int kReselections = 200;
    constexpr int kCallers = 3;
    for (const Case& c : cases) {
        const nrkOperationMode mode = static_cast<nrkOperationMode>(c.mode);
        ASSERT_EQ(nrkSetOperationMode(mode), 0);
        const pfnchroma_up_hori kernel = c.neonKernels ? neonKernel : cKernel;
        ASSERT_EQ(NRK_HELPER_CALL(chroma_up_hori_), kernel);
        ASSERT_EQ(nrk::loadRelaxed(HW_constraint_checks_enable), c.hwChecks);

        CountingBilateral counting;
        std::atomic<bool> done{false};
        std::atomic<uint64_t> calls{0}, otherKernel{0}, otherSwitch{0};
        std::vector<std::thread> callers;
        for (int t = 0; t < kCallers; ++t)
            callers.emplace_back([&] {
                uint8_t src[64] = {}, dst[64];
                uint64_t n = 0, kernels = 0, switches = 0;
                do {
                    nrkBilateralFilter5x5u8(src, 8, 8, 0, dst, 0);
                    kernels += NRK_HELPER_CALL(chroma_up_hori_) != kernel;
                    switches += nrk::loadRelaxed(HW_constraint_checks_enable) != c.hwChecks;
                    ++n;
                } while (!done.load(std::memory_order_acquire) || n < 100);
                calls += n;
                otherKernel += kernels;
                otherSwitch += switches;
            });
        for (int i = 0; i < kReselections; ++i) nrkSetOperationMode(mode);
        done.store(true, std::memory_order_release);
        for (std::thread& t : callers) t.join();

        EXPECT_EQ(g_slotCalls[c.slot].load(), calls.load()) << c.mode;
        EXPECT_EQ(otherKernel.load(), 0u) << c.mode;
        EXPECT_EQ(otherSwitch.load(), 0u) << c.mode;
    }
    nrk::test::setConfigPath(nullptr);
}
