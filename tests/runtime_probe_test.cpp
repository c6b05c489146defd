// CPU probe, configuration reader, chip identification and DSP library path.
#include "common/norlakRuntime.h"
#include "support/logCapture.h"
#include "support/tempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nrktest;

namespace {

nrk::test::CpuProbe probeText(const std::string& text)
{
    TempDir dir;
    return nrk::test::probeCpuInfo(dir.write("cpuinfo", text).c_str());
}

std::string field(const std::string& buffer, const char* name)
{
    char* value = nrk::test::extractCpuInfoField(buffer.data(), static_cast<int>(buffer.size()), name);
    std::string out = value ? value : "<absent>";
    free(value);
    return out;
}

} // namespace

TEST(CpuProbe, FeatureTokensMustMatchWhole)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(probeText(std::string("Features\t: ") + c.features + "\n").features, c.bits) << c.features;
}

TEST(CpuProbe, ArchitectureAboveSixSetsTheLevelBit)
{
    EXPECT_EQ(probeText("CPU architecture: 7\n").features, NRK_CPU_FEATURE_ARMV7);
    EXPECT_EQ(probeText("CPU architecture: 8\n").features, NRK_CPU_FEATURE_ARMV7);
    EXPECT_EQ(probeText("CPU architecture: 6\n").features, 0u);
    EXPECT_EQ(probeText("CPU architecture: AArch64\n").features, 0u);
}

TEST(CpuProbe, HardwareLineNamesCpuOnlyChips)
{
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
    for (int core = 0; core < 128; ++core)
        text += "processor\t: " + std::to_string(core) + "\nBogoMIPS\t: 38.40\nFeatures\t: fp asimd\n\n";
    ASSERT_GT(text.size(), 4096u);
    text += "Hardware\t: ZK1003\n";
    const nrk::test::CpuProbe r = probeText(text);
    EXPECT_TRUE(r.onlyCpu);
    EXPECT_EQ(r.family, ANDROID_CPU_FAMILY_ARM);
}

TEST(CpuProbe, UnreadableDescriptionMeansArmWithoutFeatures)
{
    const nrk::test::CpuProbe r = nrk::test::probeCpuInfo("/nonexistent/cpuinfo");
    EXPECT_EQ(r.family, ANDROID_CPU_FAMILY_ARM);
    EXPECT_EQ(r.features, 0u);
    EXPECT_FALSE(r.onlyCpu);
}

TEST(CpuProbe, FieldExtraction)
{
    EXPECT_EQ(field("Features\t: fp asimd\nHardware\t: X\n", "Features"), "fp asimd");
    EXPECT_EQ(field("Features\t: fp asimd", "Features"), "fp asimd");           // no final newline
    EXPECT_EQ(field("model name: Features: neon\n", "Features"), "<absent>");  // not at a line start
    EXPECT_EQ(field("x\nFeatures:fp\n", "Features"), "<absent>");              // no blank after the colon
    EXPECT_EQ(field("Features", "Features"), "<absent>");
    EXPECT_EQ(field("Features:", "Features"), "<absent>"); // colon is the last byte
    EXPECT_EQ(field("Features: ", "Features"), "");
    EXPECT_EQ(field("CPU Features : a\nFeatures : b\n", "Features"), "b");
    EXPECT_EQ(nrk::test::hasListItem("", "fp"), 0);
    EXPECT_EQ(nrk::test::hasListItem(" fp ", "fp"), 1);
}

TEST(Config, ReadsValuesAndFallsBackQuietly)
{
    TempDir dir;
    const std::string longValue(70, '7');
    const std::string conf =
        dir.write("test.conf", "[default]\nvendor.runtime.norlak.log=1\nlong=" + longValue + "\n[other]\nx=1\n");
    nrk::test::setConfigPath(conf.c_str());
    LogCapture log;
    char value[62];

    EXPECT_EQ(cv_property_get("vendor.runtime.norlak.log", value, ""), 0);
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(cv_property_get("long", value, ""), 0);
    EXPECT_EQ(std::string(value), longValue.substr(0, 61));
    EXPECT_TRUE(log.records().empty());

    std::strcpy(value, "junk");
    EXPECT_EQ(cv_property_get("x", value, "dflt"), -1);
    EXPECT_STREQ(value, "dflt");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].priority, nrk::kLogWarning);
    EXPECT_EQ(log.records()[0].message.rfind("Error finding key. Domain: ", 0), 0u);

    nrk::test::setConfigPath((dir.path() + "/missing.conf").c_str());
    log.clear();
    EXPECT_EQ(cv_property_get("vendor.runtime.norlak.log", value, ""), -1);
    EXPECT_STREQ(value, "");
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message.rfind("Domain: ", 0), 0u);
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
        const std::string file = c.content ? dir.write("soc_id", c.content) : dir.path() + "/none";
        nrk::test::setSocIdPath(file.c_str());
        log.clear();
        set_dsp_libpath();
        const char* env = getenv("RDSP_LIBRARY_PATH");
        ASSERT_NE(env, nullptr);
        EXPECT_STREQ(env, c.path);
        EXPECT_EQ(log.messages("norlak_lib_log").back(), c.message);
    }
    nrk::test::setSocIdPath(nullptr);
    unsetenv("RDSP_LIBRARY_PATH");
}

TEST(FreshCpuOnly, LowPowerRunsAsCpuPerformance)
{
    TempDir dir;
    nrk::test::setCpuInfoPath(dir.write("cpuinfo", "Features\t: fp asimd\nHardware\t: ZK1002\n").c_str());
    LogCapture log;
    ASSERT_EQ(nrkSetOperationMode(NORLAK_OP_LOW_POWER), 0);
    EXPECT_EQ(mode_globalVar, NORLAK_OP_CPU_PERFORMANCE);
    const std::vector<LogRecord> records = log.records();
    const LogRecord expected{nrk::kLogError, "norlak_lib_log",
                             "DSP and GPU not present. Setting NORLAK mode to NORLAK_OP_CPU_PERFORMANCE.\n"};
    EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end());
    ASSERT_EQ(nrkSetOperationMode(static_cast<nrkOperationMode>(0x80000002u)), 0);
    EXPECT_EQ(static_cast<uint32_t>(mode_globalVar), 0x80000002u);
    for (uint32_t i = 0; i < NRK_API_MAX; ++i) ASSERT_EQ(nrkImplTable[i], NRK_IMPL_C);
}

TEST(FreshProbeMask, TypicalArm64Description)
{
    TempDir dir;
    nrk::test::setCpuInfoPath(dir.write("cpuinfo", "processor\t: 0\nFeatures\t: fp asimd evtstrm\nCPU architecture: 8\n").c_str());
    EXPECT_EQ(nrkAvailableHardware(NORLAK_OP_CPU_PERFORMANCE), 0x1986);
    EXPECT_FALSE(nrk_check_only_cpu());
    EXPECT_EQ(nrk_android_getCpuFamily(), ANDROID_CPU_FAMILY_ARM);
}

TEST(FreshProbeUnreadable, MaskOfAnUnreadableDescription)
{
    nrk::test::setCpuInfoPath("/nonexistent/cpuinfo");
    EXPECT_EQ(nrkAvailableHardware(NORLAK_OP_CPU_PERFORMANCE), 0x1802);
    EXPECT_EQ(nrk_android_getCpuFeatures(), 0u);
}
