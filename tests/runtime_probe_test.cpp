// CPU probe, configuration reader, chip identification and DSP library path.
#include "common/norlakRuntime.h"
#include "support/logCapture.h"
#include "support/tempFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nrktest;

namespace {

// Feeds hand-written descriptions, configuration files and identifier files to the runtime and
// checks the values, globals and log records that result. The parsing tests write text into a
// temporary directory and call the probe or the field extractor directly, so the text alone
// decides the outcome. The configuration, chip and mode tests install a path first and call the
// public entry afterwards, because the entry finds its input through that path. Paths, the
// environment variable and the mode globals belong to the whole process, so one test's settings
// can reach the next.
nrk::test::CpuProbe probeText(const std::string& text)
{
    TempDir dir;
    return nrk::test::probeCpuInfo(dir.write("cpuinfo", text).c_str());
}

// Passes the length explicitly, so the extractor gets the end of the text from the count. The
// returned string is heap memory owned by the caller and is released here once it has been copied.
std::string field(const std::string& buffer, const char* name)
{
    char* value = nrk::test::extractCpuInfoField(buffer.data(), static_cast<int>(buffer.size()), name);
    // Keeps a missing field apart from an empty one: "Features:" gives null and reads as
    // "<absent>", while "Features: " gives a real empty string.
    std::string out = value ? value : "<absent>";
    free(value);
    return out;
}

} // namespace

TEST(CpuProbe, FeatureTokensMustMatchWhole)
{
    // Near misses such as "vfpv3" and "neonx" must set nothing, unknown words between known ones
    // are skipped, and tabs separate as well as spaces. The 64-bit and 32-bit spellings lead to
    // the same two bits.
    struct Case {
        const char* features;
        uint64_t bits;
    } cases[] = {
        {"fp asimd evtstrm", NRK_CPU_FEATURE_VFP | NRK_CPU_FEATURE_NEON},
        {"vfpv3 neonx", 0},
        {"swp half thumb vfp neon", NRK_CPU_FEATURE_VFP | NRK_CPU_FEATURE_NEON},
        {"\tfp\t\tasimd", NRK_CPU_FEATURE_VFP | NRK_CPU_FEATURE_NEON},
        {"", 0},
    };
    // The description holds just this one line, so no architecture bit can join in and the whole
    // mask can be compared for equality.
    for (const Case& c : cases)
        EXPECT_EQ(probeText(std::string("Features\t: ") + c.features + "\n").features, c.bits) << c.features;
}

TEST(CpuProbe, ArchitectureAboveSixSetsTheLevelBit)
{
    // Equality rather than a bit test shows that 8 adds nothing beyond what 7 sets. The threshold
    // lies between 6 and 7, and "AArch64", which does not begin with a digit, counts as no level
    // at all.
    EXPECT_EQ(probeText("CPU architecture: 7\n").features, NRK_CPU_FEATURE_ARMV7);
    EXPECT_EQ(probeText("CPU architecture: 8\n").features, NRK_CPU_FEATURE_ARMV7);
    EXPECT_EQ(probeText("CPU architecture: 6\n").features, 0u);
    EXPECT_EQ(probeText("CPU architecture: AArch64\n").features, 0u);
}

TEST(CpuProbe, HardwareLineNamesCpuOnlyChips)
{
    // The chip name may be followed or preceded by other words in the value. "ZK100" is only the
    // beginning of a listed name and does not match, and a description without a Hardware line
    // leaves the flag false.
    EXPECT_TRUE(probeText("Hardware\t: ZK1002 rev 3\n").onlyCpu);
    EXPECT_TRUE(probeText("Hardware\t: Board FENDRA\n").onlyCpu);
    EXPECT_FALSE(probeText("Hardware\t: ZK100\n").onlyCpu);
    EXPECT_FALSE(probeText("processor: 0\n").onlyCpu);
}

// Large machines describe every core before the Hardware line; the probe
// reads the whole description, not only its first page.
TEST(CpuProbe, ReadsPastTheFirstPage)
{
    std::string text;
    // A block is 52 bytes for a one-digit core number, 53 for two digits and 54 for three: 10 * 52
    // + 90 * 53 + 28 * 54 = 6802 bytes before the Hardware line.
    for (int core = 0; core < 128; ++core)
        text += "processor\t: " + std::to_string(core) + "\nBogoMIPS\t: 38.40\nFeatures\t: fp asimd\n\n";
    // Guards the test itself: with a shorter text the Hardware line would fall inside the first
    // 4096 bytes and the checks below would pass without proving anything.
    ASSERT_GT(text.size(), 4096u);
    text += "Hardware\t: ZK1003\n";
    const nrk::test::CpuProbe r = probeText(text);
    EXPECT_TRUE(r.onlyCpu);
    EXPECT_EQ(r.family, ANDROID_CPU_FAMILY_ARM);
}

TEST(CpuProbe, UnreadableDescriptionMeansArmWithoutFeatures)
{
    // A failed open is not reported to the caller as an error; it shows only as a result with the
    // default family and nothing detected.
    const nrk::test::CpuProbe r = nrk::test::probeCpuInfo("/nonexistent/cpuinfo");
    EXPECT_EQ(r.family, ANDROID_CPU_FAMILY_ARM);
    EXPECT_EQ(r.features, 0u);
    EXPECT_FALSE(r.onlyCpu);
}

TEST(CpuProbe, FieldExtraction)
{
    // The value ends at the newline, so the following Hardware line must not leak into it.
    EXPECT_EQ(field("Features\t: fp asimd\nHardware\t: X\n", "Features"), "fp asimd");
    EXPECT_EQ(field("Features\t: fp asimd", "Features"), "fp asimd");           // no final newline
    EXPECT_EQ(field("model name: Features: neon\n", "Features"), "<absent>");  // not at a line start
    EXPECT_EQ(field("x\nFeatures:fp\n", "Features"), "<absent>");              // no blank after the colon
    // The text ends right after the name, with no colon to look at, so a reader that ignored the
    // length would run past the buffer here.
    EXPECT_EQ(field("Features", "Features"), "<absent>");
    EXPECT_EQ(field("Features:", "Features"), "<absent>"); // colon is the last byte
    EXPECT_EQ(field("Features: ", "Features"), "");
    // The name inside "CPU Features" is rejected because it is not at a line start, and the search
    // must go on to the second line instead of giving up.
    EXPECT_EQ(field("CPU Features : a\nFeatures : b\n", "Features"), "b");
    // An empty list contains nothing, and blanks on both sides of an item do not hide it.
    EXPECT_EQ(nrk::test::hasListItem("", "fp"), 0);
    EXPECT_EQ(nrk::test::hasListItem(" fp ", "fp"), 1);
}

namespace {

// Filters by priority and tag, keeping the order, so trace output at other priorities does not
// disturb the exact comparisons made by the callers.
std::vector<std::string> warnings(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogRecord& r : log.records())
        if (r.priority == nrk::kLogWarning && r.tag == "norlak_lib_log") out.push_back(r.message);
    return out;
}

} // namespace

// A mode call reads the configuration once. Anything but a regular file of
// at most 64 KiB is not read (a FIFO must not hold the call), and every
// problem leaves one record naming the file, why, and the keys, whose
// defaults then hold: the trace off and no chip override (which would turn
// the low-power mode into the CPU-performance one).
TEST(Config, ModeCallReadsARegularFileOnceAndNamesFileAndKeyInEveryRecord)
{
    TempDir dir;
    // Both keys move away from their defaults: the trace goes on, and 354 turns a low-power
    // request into the CPU-performance mode. A file that was not read is therefore visible in both
    // globals.
    const std::string both = "[default]\nvendor.runtime.norlak.log=1\nro.vendor.bwt.soc_id=354\n";
    const std::string fifo = dir.path() + "/fifo.conf";
    // Nothing ever opens the writing end, so a plain blocking open for reading would wait here
    // forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string notRead = ": ro.vendor.bwt.soc_id and vendor.runtime.norlak.log take their defaults";
    // The two-key text is 63 bytes, so this is 65472 comment characters. With the final newline
    // the file has 63 + 65472 + 1 = 65536 bytes, exactly the limit; the "over" case adds one more
    // '#' and reaches 65537.
    const std::string limit(65536 - both.size() - 1, '#');
    // A '|' inside the record text separates several expected records, as in the case without the
    // default group, where each key gets a record of its own.
    struct Case {
        std::string path;
        std::string record; // "" when none; the path follows "file "
        bool trace;
        nrkOperationMode mode;
    } cases[] = {
        {dir.write("good.conf", both), "", true, NORLAK_OP_CPU_PERFORMANCE},
        // Exactly at the limit (a comment fills it): read.
        {dir.write("limit.conf", both + limit + "\n"), "", true, NORLAK_OP_CPU_PERFORMANCE},
        {dir.write("over.conf", both + limit + "#\n"), " not read (larger than 65536 bytes)" + notRead, false,
         NORLAK_OP_LOW_POWER},
        {fifo, " not read (a FIFO, not a regular file)" + notRead, false, NORLAK_OP_LOW_POWER},
        {dir.path(), " not read (a directory, not a regular file)" + notRead, false, NORLAK_OP_LOW_POWER},
        {dir.path() + "/missing.conf", " not read (No such file or directory)" + notRead, false,
         NORLAK_OP_LOW_POWER},
        {dir.write("text.conf", "vendor.runtime.norlak.log=1\n"),
         " not read (Key file does not start with a group)" + notRead, false, NORLAK_OP_LOW_POWER},
        {dir.write("nokey.conf", "[default]\nvendor.runtime.norlak.log=1\n"),
         ": key ro.vendor.bwt.soc_id not found in group [default]: it takes its default", true,
         NORLAK_OP_LOW_POWER},
        {dir.write("nogroup.conf", "[other]\nvendor.runtime.norlak.log=1\nro.vendor.bwt.soc_id=354\n"),
         ": key ro.vendor.bwt.soc_id not found (no group [default]): it takes its default"
         "|: key vendor.runtime.norlak.log not found (no group [default]): it takes its default",
         false, NORLAK_OP_LOW_POWER},
        {dir.write("bad.conf", "[default]\nvendor.runtime.norlak.log=1\nro.vendor.bwt.soc_id=354x\n"),
         ": key ro.vendor.bwt.soc_id of group [default] is \"354x\", not a decimal integer of 32 bits: it "
         "takes its default",
         true, NORLAK_OP_LOW_POWER},
        {dir.write("wide.conf", "[default]\nvendor.runtime.norlak.log=4294967296\nro.vendor.bwt.soc_id=0\n"),
         ": key vendor.runtime.norlak.log of group [default] is \"4294967296\", not a decimal integer of 32 bits: "
         "it takes its default",
         false, NORLAK_OP_LOW_POWER},
        // Blanks around the number and the largest unsigned value are numbers.
        {dir.write("blanks.conf", "[default]\nvendor.runtime.norlak.log = 4294967295 \nro.vendor.bwt.soc_id= 354\n"),
         "", true, NORLAK_OP_CPU_PERFORMANCE},
    };
    for (const Case& c : cases) {
        nrk::test::setConfigPath(c.path.c_str());
        // Starts from the opposite of the expected value, so the check below proves that the mode
        // call wrote the switch, also when it only wrote the default.
        libLogPrint = !c.trace;
        // Constructed inside the loop so that the records of one file are not compared with those
        // of another.
        LogCapture log;
        ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_LOW_POWER), 0);
        std::vector<std::string> expected;
        // Splits the text at each '|' and puts the common beginning before every piece. An empty
        // text skips the loop and expects no record. For the last piece the search returns npos,
        // and substr cuts the oversized length down to what is left.
        for (size_t from = 0; !c.record.empty();) {
            const size_t bar = c.record.find('|', from);
            expected.push_back("Configuration file " + c.path + c.record.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        // Comparing the whole list also fixes the number of records, so a second read of a faulty
        // file within the same call would show up as a duplicate.
        EXPECT_EQ(warnings(log), expected) << c.path;
        EXPECT_EQ(libLogPrint, c.trace) << c.path;
        EXPECT_EQ(mode_globalVar, c.mode) << c.path;
    }
    nrk::test::setConfigPath(nullptr);
}

// The exported reader: a value, cut to the callers' 61 characters, or the
// default with the same records.
TEST(Config, PropertyReaderCopiesTheValueOrTheDefault)
{
    TempDir dir;
    const std::string longValue(70, '7');
    const std::string conf = dir.write("test.conf", "[default]\nvendor.runtime.norlak.log=1\nlong=" + longValue + "\n");
    nrk::test::setConfigPath(conf.c_str());
    LogCapture log;
    // Room for 61 characters and the terminating null; the 70-character value must be cut to fit.
    char value[62];
    EXPECT_EQ(cv_property_get("vendor.runtime.norlak.log", value, ""), 0);
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(cv_property_get("long", value, ""), 0);
    EXPECT_EQ(std::string(value), longValue.substr(0, 61));
    // Neither a successful read nor the cutting of a long value leaves a record.
    EXPECT_TRUE(log.records().empty());

    // Old contents make it visible that the default really is copied into the buffer when the key
    // is missing.
    std::strcpy(value, "junk");
    EXPECT_EQ(cv_property_get("x", value, "dflt"), -1);
    EXPECT_STREQ(value, "dflt");
    EXPECT_EQ(warnings(log), std::vector<std::string>{"Configuration file " + conf +
                                                      ": key x not found in group [default]: it takes its default"});

    // When the file itself cannot be read, the record names just the key that was asked for, in
    // contrast to a mode call, which names both.
    const std::string missing = dir.path() + "/missing.conf";
    nrk::test::setConfigPath(missing.c_str());
    log.clear();
    EXPECT_EQ(cv_property_get("vendor.runtime.norlak.log", value, ""), -1);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(warnings(log), std::vector<std::string>{"Configuration file " + missing +
                                                      " not read (No such file or directory): "
                                                      "vendor.runtime.norlak.log takes its default"});
    // With neither a buffer nor a default there is nothing to copy, and the call still has to
    // return its failure value.
    EXPECT_EQ(cv_property_get("vendor.runtime.norlak.log", nullptr, nullptr), -1);
    nrk::test::setConfigPath(nullptr);
}

TEST(ChipId, SelectsTheDspLibraryDirectoryOfTheFamily)
{
    TempDir dir;
    LogCapture log;
    struct Case {
        const char* content; // null: no file
        const char* path;
        const char* message;
    } cases[] = {
        {"475\n", "/usr/lib/dsp/kdsp/cv/v65/QUILBE;/dsp", "Using QUILBE DSP libs \n"},
        {"339", "/usr/lib/dsp/kdsp/cv/v60/TORVAN;/dsp", "Using TORVAN DSP libs \n"},
        // QUILBE stores a second identifier but counts only the first.
        {"476\n", "/usr/lib/dsp/kdsp/CV/v73/ZENTHA;/dsp",
         "No Matching ZLX soc_id found, set default path to Zentha DSP libs \n"},
        {nullptr, "/usr/lib/dsp/kdsp/CV/v73/ZENTHA;/dsp", "Error: Unable to get soc_id, Using Zentha DSP libs \n"},
    };
    for (const Case& c : cases) {
        // A null content selects a name that this test never writes, which stands for a system
        // without the identifier file.
        const std::string file = c.content ? dir.write("soc_id", c.content) : dir.path() + "/none";
        nrk::test::setSocIdPath(file.c_str());
        // Cleared per case because only the last message is compared; without it, a call that
        // logged nothing would be judged by the previous case's message.
        log.clear();
        set_dsp_libpath();
        // Fetched again in every round, since changing the environment may invalidate a pointer
        // returned earlier.
        const char* env = getenv("RDSP_LIBRARY_PATH");
        ASSERT_NE(env, nullptr);
        EXPECT_STREQ(env, c.path);
        EXPECT_EQ(log.messages("norlak_lib_log").back(), c.message);
    }
    nrk::test::setSocIdPath(nullptr);
    // The variable is process-wide and would otherwise stay set for whatever runs next.
    unsetenv("RDSP_LIBRARY_PATH");
}

TEST(FreshCpuOnly, LowPowerRunsAsCpuPerformance)
{
    TempDir dir;
    // Installed before the mode call, which reaches its verdict from this Hardware line; the same
    // chip name makes the direct probe report a CPU-only machine.
    nrk::test::setCpuInfoPath(dir.write("cpuinfo", "Features\t: fp asimd\nHardware\t: ZK1002\n").c_str());
    LogCapture log;
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_LOW_POWER), 0);
    EXPECT_EQ(mode_globalVar, NORLAK_OP_CPU_PERFORMANCE);
    const std::vector<LogRecord> records = log.records();
    const LogRecord expected{nrk::kLogError, "norlak_lib_log",
                             "DSP and GPU not present. Setting NORLAK mode to NORLAK_OP_CPU_PERFORMANCE.\n"};
    // Searches instead of comparing the whole list, because the mode call may log other records
    // around this one.
    EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end());
    // The ARM unit request is kept as it is even on a CPU-only chip, and it leaves every entry on
    // C instead of switching to the CPU-performance selection.
    ASSERT_EQ(nrkSetOperationMode(static_cast<nrkOperationMode>(0x80000002u)), 0);
    EXPECT_EQ(static_cast<uint32_t>(mode_globalVar), 0x80000002u);
    for (uint32_t i = 0; i < NRK_API_MAX; ++i) ASSERT_EQ(nrkImplTable[i], NRK_IMPL_C);
}

TEST(FreshProbeMask, TypicalArm64Description)
{
    TempDir dir;
    nrk::test::setCpuInfoPath(dir.write("cpuinfo", "processor\t: 0\nFeatures\t: fp asimd evtstrm\nCPU architecture: 8\n").c_str());
    // Compared with the 0x1802 of an unreadable description, the features and architecture lines
    // add 0x0184.
    EXPECT_EQ(nrkAvailableHardware(NORLAK_OP_CPU_PERFORMANCE), 0x1986);
    EXPECT_FALSE(nrk_check_only_cpu());
    EXPECT_EQ(nrk_android_getCpuFamily(), ANDROID_CPU_FAMILY_ARM);
}

TEST(FreshProbeUnreadable, MaskOfAnUnreadableDescription)
{
    nrk::test::setCpuInfoPath("/nonexistent/cpuinfo");
    // The part of the mask that does not depend on the description: it is there although no
    // feature could be read.
    EXPECT_EQ(nrkAvailableHardware(NORLAK_OP_CPU_PERFORMANCE), 0x1802);
    EXPECT_EQ(nrk_android_getCpuFeatures(), 0u);
}
