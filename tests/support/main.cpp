// Test main: every test starts from the state the library has at load (all
// selections C, helper pointers on C kernels, tracing off, constraint checks
// on), whatever the previous test selected. Suites named Fresh* run in a
// process of their own (see tests/CMakeLists.txt) and are left alone.
#include "common/norlakRuntime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ResetLibraryState : public testing::EmptyTestEventListener {
  public:
    ResetLibraryState() { std::memcpy(selections_, nrkImplTable, sizeof selections_); }

    void OnTestStart(const testing::TestInfo& info) override
    {
        if (std::strncmp(info.test_suite_name(), "Fresh", 5) == 0) return;
        std::memcpy(nrkImplTable, selections_, sizeof selections_);
        uCHelper();
        libLogPrint = false;
        nrkSetHWFlag(1);
        nrk::setLogSink(nullptr);
    }

  private:
    NRK_IMPL selections_[NRK_API_MAX];
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetLibraryState);
    return RUN_ALL_TESTS();
}
