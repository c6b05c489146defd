// Configuration reader, chip identification and the DSP library path, and
// the small numeric utilities shared by the implementations.
#include "common/norlakRuntime.h"
#include "common/norlakArith.h"

#include <glib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kConfigFile = "/etc/test.conf";
constexpr const char* kConfigGroup = "default";
constexpr const char* kSocIdFile = "/sys/devices/soc0/soc_id";
constexpr size_t kPropertyValueSize = 62;

nrk::FilePath g_configPath(kConfigFile);
nrk::FilePath g_socIdPath(kSocIdFile);

void copyBounded(char* value, const char* text)
{
    snprintf(value, kPropertyValueSize, "%s", text);
}

struct SocTargets {
    uint32_t NumSocIDs;
    uint32_t soc_id[10];
    const char* target_name;
};

// Chip identifiers of the DSP families and their DSP library directories.
constexpr SocTargets kTargets[6] = {
    {4, {339, 361, 362, 367}, "TORVAN"},
    {8, {394, 400, 401, 402, 403, 404, 405, 406}, "GELMIR"},
    {7, {415, 416, 417, 418, 419, 420, 421}, "SAVORN"},
    {3, {457, 458, 459}, "PRENTA"},
    {1, {475, 476}, "QUILBE"}, // the second identifier is stored but not counted
    {1, {497}, "MOLVERA"},
};

constexpr const char* kTargetLibPaths[6] = {
    "/usr/lib/dsp/kdsp/cv/v60/TORVAN;/dsp",
    "/usr/lib/dsp/kdsp/cv/v65/GELMIR;/dsp",
    "/usr/lib/dsp/kdsp/cv/v66/SAVORN;/dsp",
    "/usr/lib/dsp/kdsp/cv/v68/PRENTA_ULMERO;/dsp",
    "/usr/lib/dsp/kdsp/cv/v65/QUILBE;/dsp",
    "/usr/lib/dsp/kdsp/cv/v65/MOLVERA;/dsp",
};
constexpr const char* kDefaultLibPath = "/usr/lib/dsp/kdsp/CV/v73/ZENTHA;/dsp";

constexpr const char* kTargetMessages[6] = {
    "Using TORVAN DSP libs \n", "Using GELMIR DSP libs \n", "Using SAVORN DSP libs \n",
    "Using PRENTA DSP libs \n", "Using QUILBE DSP libs \n", "Using MOLVERA DSP libs \n",
};

} // namespace

extern "C" {
// Exported table of chip families, refilled by populate_target_socs.
NRK_API SocTargets targets_list[6];
}

namespace nrk::test {
void setConfigPath(const char* path) { g_configPath.set(path); }
void setSocIdPath(const char* path) { g_socIdPath.set(path); }
} // namespace nrk::test

extern "C" NRK_API int cv_property_get(const char* key, char* value, const char* default_value)
{
    int result = -1;
    GError* error = nullptr;
    gchar* text = nullptr;
    GKeyFile* keyFile = g_key_file_new();
    // Problems are reported through the library's own log: GLib's logging
    // would write to stderr and abort processes run with fatal warnings.
    if (!g_key_file_load_from_file(keyFile, g_configPath.get(), G_KEY_FILE_NONE, &error)) {
        nrk::logFormat(nrk::kLogWarning, nrk::kTagLib, "Domain: %d, Code: %d (%s)", static_cast<int>(error->domain),
                       error->code, error->message);
        if (value && default_value) copyBounded(value, default_value);
    } else if (key && (text = g_key_file_get_string(keyFile, kConfigGroup, key, &error)) != nullptr) {
        if (value) copyBounded(value, text);
        result = 0;
    } else {
        if (error)
            nrk::logFormat(nrk::kLogWarning, nrk::kTagLib, "Error finding key. Domain: %d, Code: %d (%s)",
                           static_cast<int>(error->domain), error->code, error->message);
        if (value && default_value) copyBounded(value, default_value);
    }
    g_free(text);
    g_key_file_unref(keyFile);
    if (error) g_error_free(error);
    return result;
}

namespace nrk {

int32_t readConfigInt(const char* key)
{
    char value[kPropertyValueSize] = {};
    cv_property_get(key, value, "");
    value[kPropertyValueSize - 1] = '\0';
    return static_cast<int32_t>(static_cast<uint32_t>(strtol(value, nullptr, 10)));
}

void readLoggingSwitch()
{
    storeRelaxed(libLogPrint, readConfigInt("vendor.runtime.norlak.log") != 0);
}

bool isCpuOnlyChip(int32_t socId)
{
    // Chips on which the library runs on the CPU alone, whatever the caller asks.
    constexpr int32_t kCpuOnlyChips[4] = {353, 354, 364, 365};
    for (int32_t id : kCpuOnlyChips)
        if (socId == id) return true;
    return false;
}

} // namespace nrk

NRK_API void nrkReadSocID(nrkOperationMode* mode)
{
    const int32_t socId = nrk::readConfigInt("ro.vendor.bwt.soc_id");
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "ro.vendor.bwt.soc_id Value %d\n", socId);
    const uint32_t m = static_cast<uint32_t>(*mode);
    if (nrk::isCpuOnlyChip(socId) && m != NORLAK_OP_CPU_PERFORMANCE && m != 0x80000002u) {
        nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "%s\n", "Overwriting mode to NORLAK_OP_CPU_PERFORMANCE");
        *mode = NORLAK_OP_CPU_PERFORMANCE;
    }
}

NRK_API uint32_t get_soc_id()
{
    const int fd = open(g_socIdPath.get(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "Error at %s, Failed to Open SOC Query File\n", "get_soc_id");
        return 0;
    }
    char buffer[32] = {};
    ssize_t n;
    do {
        n = read(fd, buffer, sizeof buffer - 1);
    } while (n < 0 && errno == EINTR);
    close(fd);
    const uint32_t socId = static_cast<uint32_t>(strtol(buffer, nullptr, 10));
    if (nrk::loadRelaxed(libLogPrint))
        nrk::logFormat(nrk::kLogError, nrk::kTagRuntime, "%s:: Chipset version : %u\n", "get_soc_id", socId);
    return socId;
}

NRK_API void populate_target_socs()
{
    for (int i = 0; i < 6; ++i) targets_list[i] = kTargets[i];
}

extern "C" NRK_API void set_dsp_libpath(void)
{
    const char* path = kDefaultLibPath;
    const uint32_t socId = get_soc_id();
    if (socId == 0) {
        nrk::logMessage(nrk::kLogError, nrk::kTagLib, "Error: Unable to get soc_id, Using Zentha DSP libs \n");
    } else {
        populate_target_socs();
        int family = -1;
        for (int i = 0; i < 6; ++i)
            for (uint32_t k = 0; k < targets_list[i].NumSocIDs && k < 10; ++k)
                if (targets_list[i].soc_id[k] == socId) family = i;
        if (family >= 0) {
            nrk::logMessage(nrk::kLogDebug, nrk::kTagLib, kTargetMessages[family]);
            path = kTargetLibPaths[family];
        } else {
            nrk::logMessage(nrk::kLogDebug, nrk::kTagLib,
                            "No Matching ZLX soc_id found, set default path to Zentha DSP libs \n");
        }
    }
    setenv("RDSP_LIBRARY_PATH", path, 1);
}

NRK_API float32_t nrkIsqrt(float32_t num)
{
    const float32_t x2 = num * 0.5f;
    const int32_t i = 0x5F3759DF - nrk::sar32(nrk::bitsOf(num), 1);
    float32_t y = nrk::floatOf(i);
    for (int step = 0; step < 2; ++step) {
        float32_t t = y * x2;
        t = t * y;
        t = 1.5f - t;
        y = t * y;
    }
    return y;
}

NRK_API float32_t nrkAtan2(float32_t y, float32_t x)
{
    if (y == 0.0f && x == 0.0f) return 0.0f;
    const bool sx = (nrk::bitsOf(x) < 0);
    const bool sy = (nrk::bitsOf(y) < 0);
    const float32_t q = sx ? 2.0f : (sy ? 4.0f : 0.0f);
    const float32_t k = nrk::floatOf(0x3F18A255); // 0.596227
    const float32_t p = x * y;
    float32_t b = (x * k) * y;
    if (!(p > 0.0f)) b = -b;
    const float32_t num = y * y + b;
    const float32_t den = (x * x + b) + num;
    float32_t r = num / den;
    if (sx != sy) r = nrk::floatOf(nrk::bitsOf(r) | static_cast<int32_t>(0x80000000u));
    return q + r;
}

namespace {
int32_t g_randState = 0;
}

extern "C" NRK_API int32_t randValue(int32_t seed)
{
    if (seed > 0) {
        g_randState = seed;
        return 0;
    }
    // Park-Miller minimal standard generator by Schrage's method.
    const int32_t v = g_randState;
    const int32_t hi = v / 127773;
    const int32_t lo = v - hi * 127773;
    int32_t t = static_cast<int32_t>(16807u * static_cast<uint32_t>(lo) - 2836u * static_cast<uint32_t>(hi));
    if (t <= 0) t = static_cast<int32_t>(static_cast<uint32_t>(t) + 2147483647u);
    g_randState = t;
    return t;
}

extern "C" NRK_API float32_t nrkPow2(float32_t p)
{
    const float32_t c = p < -126.0f ? -126.0f : p;
    const float32_t scaled = (c + 126.942695f) * 8388608.0f;
    return nrk::floatOfBits(nrk::cvtF32ToU32(scaled));
}

extern "C" NRK_API float32_t nrkExp(float32_t p)
{
    return nrkPow2(p * 1.442695f);
}
