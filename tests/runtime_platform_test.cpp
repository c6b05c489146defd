// Assertion logger, platform-library loader and the shared-memory module.
#include "common/norlakRuntime.h"
#include "support/logCapture.h"
#include "support/tempFiles.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace nrktest;

TEST(LogAssert, TagIsTheBaseNameAndLinePrefixesTheMessage)
{
    LogCapture log;
    // The return value counts the formatted text without the line prefix, so "x=5" gives 3. A line
    // number of 0 drops the prefix altogether.
    EXPECT_EQ(nrkLogAssert("a/b/mod.src", 7, 3, "x=%d", 5), 3);
    EXPECT_EQ(nrkLogAssert("mod.src", 0, 7, "x=%d", 5), 3);
    // A null file and null format give length 0, yet the call still produces a record, which is
    // why three are expected below.
    EXPECT_EQ(nrkLogAssert(nullptr, 0, 7, nullptr), 0);
    const std::vector<LogRecord> records = log.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (LogRecord{3, "mod.src", "   7| x=5"}));
    EXPECT_EQ(records[1], (LogRecord{7, "mod.src", "x=5"}));
    // The message buffer is 512 bytes: longer text is cut, the result is the full length.
    const std::string big(600, 'y');
    EXPECT_EQ(nrkLogAssert("f", 12, 3, "%s", big.c_str()), 600);
    // One of the 512 bytes holds the terminator. The 511 characters left include the "  12| "
    // prefix, whereas the returned 600 does not.
    EXPECT_EQ(log.records().back().message.size(), 511u);
}

namespace {

// A small shared object built beside the tests.
std::string libraryPath() { return NORLAK_PLATFORM_FIXTURE; }

// Points the loader at one path for the length of a scope. The destructor has to close the library
// because a load reuses an open handle; otherwise the next case would get the previous library
// back without checking its own path.
struct LoaderPath {
    explicit LoaderPath(const std::string& path) { nrk::test::setPlatformLibraryPath(path.c_str()); }
    ~LoaderPath()
    {
        nrkPlatformOptClose();
        nrk::test::setPlatformLibraryPath(nullptr);
    }
};

} // namespace

// Expects no library to be open, a state LoaderPath restores after each use. Closing with nothing
// loaded counts as success.
TEST(PlatformLoader, LookupBeforeLoadFailsCleanly)
{
    LogCapture log;
    char name[] = "nrkGetVersion";
    EXPECT_EQ(nrkPlatformOptGetFunc(name), nullptr);
    EXPECT_EQ(log.messages("norlak_PLATFORM"), std::vector<std::string>{"dlsym for nrkGetVersion failed! \n Error:NULL\n"});
    EXPECT_EQ(nrkPlatformOptClose(), 0);
}

TEST(PlatformLoader, LoadsATrustedLibraryAndRefusesUntrustedOnes)
{
    TempDir dir;
    // The mode is set explicitly so that the directory cannot be the reason for a refusal in the
    // cases that test something else.
    chmod(dir.path().c_str(), 0700);
    const std::string good = dir.path() + "/libnrkopt.so";
    std::filesystem::copy_file(libraryPath(), good);
    chmod(good.c_str(), 0644);
    {
        LoaderPath path(good);
        LogCapture log;
        ASSERT_EQ(nrkPlatformOptLoad(), 0);
        EXPECT_EQ(nrkPlatformOptLoad(), 0); // the handle is reused
        char name[] = "nrkPlatformFixtureAnswer";
        auto answer = reinterpret_cast<int (*)()>(nrkPlatformOptGetFunc(name));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        char missing[] = "noSuchSymbol";
        EXPECT_EQ(nrkPlatformOptGetFunc(missing), nullptr);
        EXPECT_EQ(log.messages("nrk").size(), 2u);
    }
    struct Case {
        const char* what;
        std::string path;
    };
    const std::string writable = dir.path() + "/writable.so";
    std::filesystem::copy_file(good, writable);
    chmod(writable.c_str(), 0666);
    const std::string link = dir.path() + "/link.so";
    // The link's target is the library that loaded above, so the refusal can only come from the
    // link itself.
    symlink(good.c_str(), link.c_str());
    const std::string openDir = dir.path() + "/open";
    mkdir(openDir.c_str(), 0777);
    // mkdir applies the process umask, which usually strips the world-write bit, so chmod has to
    // set it afterwards.
    chmod(openDir.c_str(), 0777);
    const std::string inOpenDir = openDir + "/lib.so";
    std::filesystem::copy_file(good, inOpenDir);
    for (const Case& c : {Case{"missing", dir.path() + "/none.so"}, Case{"world-writable file", writable},
                          Case{"symbolic link", link}, Case{"world-writable directory", inOpenDir},
                          Case{"directory", dir.path()}}) {
        LoaderPath path(c.path);
        LogCapture log;
        EXPECT_EQ(nrkPlatformOptLoad(), -1) << c.what;
        ASSERT_FALSE(log.messages("norlak_PLATFORM").empty()) << c.what;
        // rfind with position 0 is a prefix test: the path must appear in the message, while the
        // error text after it is left open.
        EXPECT_EQ(log.messages("norlak_PLATFORM")[0].rfind("dlopen for " + c.path + " failed!\n Error:", 0), 0u)
            << c.what;
    }
}

namespace {

std::vector<int> g_requested;
std::vector<void*> g_freed;
bool g_misalign = false;

// Stands in for the remote allocator and records the size the module asked for. The extra page
// keeps the whole block in bounds even when the returned pointer is moved on by 16 bytes.
void* recordingAlloc(int heap, uint32_t flags, int size)
{
    EXPECT_EQ(heap, 25);
    EXPECT_EQ(flags, 1u);
    g_requested.push_back(size);
    void* p = aligned_alloc(4096, static_cast<size_t>(size) + 4096);
    return g_misalign ? static_cast<char*>(p) + 16 : p;
}

void recordingFree(void* p)
{
    g_freed.push_back(p);
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // Clearing the low 12 bits undoes the 16-byte shift and recovers the pointer aligned_alloc
    // returned, the only one free accepts.
    free(reinterpret_cast<void*>(a & ~uintptr_t{4095}));
}

// Installs the recording hooks for one test. The records are globals that outlive a test, so they
// are cleared first, and the destructor removes the hooks.
struct RecordingKobuf {
    RecordingKobuf()
    {
        g_requested.clear();
        g_freed.clear();
        g_misalign = false;
        nrk::test::setKobuf(recordingAlloc, recordingFree);
    }
    ~RecordingKobuf() { nrk::test::setKobuf(nullptr, nullptr); }
};

} // namespace

TEST(SharedMem, RoundsToPagesAndRefusesBadRequests)
{
    RecordingKobuf kobuf;
    ASSERT_EQ(nrkInitSharedMem_Zdsp(), 0);
    // Sizes round up to whole pages, 1 to 4096 and 4097 to 8192. An alignment of 0 is accepted,
    // and 4096 is the largest allowed, as the refusal of 4097 below shows.
    void* a = nrkSharedMemAllocQ(1, 0);
    void* b = nrkSharedMemAllocQ(4097, 4096);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 4096, 0u);
    EXPECT_EQ(g_requested, (std::vector<int>{4096, 8192}));
    EXPECT_EQ(nrkSharedMemAllocQ(16, 4097), nullptr);
    EXPECT_EQ(nrkSharedMemAllocQ(0, 16), nullptr);
    // Sizes the int-sized remote allocator cannot take are refused up front.
    EXPECT_EQ(nrkSharedMemAllocQ(static_cast<uint32_t>(INT_MAX), 16), nullptr);
    // This is 2^32 - 4095: adding 4095 to round up would wrap to 0 in 32 bits. INT_MAX above
    // rounds to 2^31, one more than an int holds.
    EXPECT_EQ(nrkSharedMemAllocQ(4294963201u, 16), nullptr);
    // Still two requests, so all the refusals above happened before the allocator was called.
    EXPECT_EQ(g_requested.size(), 2u);

    EXPECT_EQ(nrkSharedMemFreeQ(nullptr), -1);
    // Only the exact start of a live block can be freed. Null, an inner pointer and a second free
    // give -1 and never reach the free hook, so g_freed holds just a and b.
    EXPECT_EQ(nrkSharedMemFreeQ(static_cast<char*>(a) + 1), -1);
    EXPECT_EQ(nrkSharedMemFreeQ(a), 0);
    EXPECT_EQ(nrkSharedMemFreeQ(a), -1);
    EXPECT_EQ(nrkSharedMemFreeQ(b), 0);
    EXPECT_EQ(g_freed, (std::vector<void*>{a, b}));

    g_misalign = true;
    // The pointer now sits 16 bytes into a page. That meets the requested alignment of 16 but is
    // still refused, and the block goes back through the free hook as the third entry.
    EXPECT_EQ(nrkSharedMemAllocQ(64, 16), nullptr);
    EXPECT_EQ(g_freed.size(), 3u);
}

// The list holds 128 blocks, so this test relies on earlier ones having freed theirs.
TEST(SharedMem, FullListReleasesTheExtraBlock)
{
    RecordingKobuf kobuf;
    std::vector<void*> blocks;
    for (int i = 0; i < 128; ++i) {
        void* p = nrkSharedMemAllocQ(64, 64);
        ASSERT_NE(p, nullptr) << i;
        blocks.push_back(p);
    }
    EXPECT_EQ(nrkSharedMemAllocQ(64, 64), nullptr);
    // The 129th request does reach the allocator. The module finds no room in its list only
    // afterwards and must hand the block back, or it would leak.
    EXPECT_EQ(g_requested.size(), 129u);
    ASSERT_EQ(g_freed.size(), 1u);
    // Emptying the list also matters for later tests, which share it within the process.
    for (void* p : blocks) EXPECT_EQ(nrkSharedMemFreeQ(p), 0);
}

// De-initialisation neither breaks later calls nor makes a later
// initialisation forget blocks still handed out.
TEST(SharedMem, LifecycleKeepsLiveBlocksReleasable)
{
    RecordingKobuf kobuf;
    ASSERT_EQ(nrkInitSharedMem_Zdsp(), 0);
    void* live = nrkSharedMemAllocQ(100, 0);
    ASSERT_NE(live, nullptr);
    nrkDeInitSharedMem_Zdsp();
    // Allocation has to work after de-initialisation, with no new initialisation in between.
    void* after = nrkSharedMemAllocQ(100, 0);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(nrkInitSharedMem_Zdsp(), 0);
    // The second call checks that initialising twice in a row also keeps the list: both blocks,
    // one from before the de-initialisation and one from after it, must still be found and freed.
    ASSERT_EQ(nrkInitSharedMem_Zdsp(), 0);
    EXPECT_EQ(nrkSharedMemFreeQ(live), 0);
    EXPECT_EQ(nrkSharedMemFreeQ(after), 0);
}
