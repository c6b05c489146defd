// Configuration reader, chip identification and the DSP library path, and
// the small numeric utilities shared by the implementations.
#include "common/norlakRuntime.h"
#include "common/norlakArith.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kConfigFile = "/etc/test.conf";
constexpr const char* kConfigGroup = "default";
constexpr const char* kSocIdFile = "/sys/devices/soc0/soc_id";
// Writes through copyBounded stop at 62 bytes, terminator included, so a property text keeps at
// most 61 characters and a caller's buffer of 62 bytes is large enough for any of them.
constexpr size_t kPropertyValueSize = 62;
constexpr const char* kTooLarge = "larger than 65536 bytes";
// kTooLarge spells the limit out as text, so raising kConfigMaxBytes without editing that string
// stops the build instead of logging a wrong number.
static_assert(nrk::kConfigMaxBytes == 65536, "the record states the limit");

nrk::FilePath g_configPath(kConfigFile);
nrk::FilePath g_socIdPath(kSocIdFile);

void copyBounded(char* value, const char* text)
{
    snprintf(value, kPropertyValueSize, "%s", text);
}

// The row number is the chip family: set_dsp_libpath uses the index found here to pick from
// kTargetLibPaths and kTargetMessages, so the three tables must keep the same order and length.
struct SocTargets {
    // Bounds the search in soc_id; the slots after the listed identifiers are zero-filled.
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
// Used both when the chip identifier cannot be obtained and when no family lists it.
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

namespace {

// Names the keys that keep their defaults, for the records.
void keyList(char* out, size_t size, const char* const* keys, size_t count)
{
    // used grows by the length snprintf wanted, not the length it stored, so after a cut it can
    // reach or pass size. The loop condition then ends the loop before size - used could wrap.
    // Three keys a, b, c give "a, b and c"; two give "a and b". size must be at least 1 for the
    // terminator.
    size_t used = 0;
    out[0] = '\0';
    for (size_t i = 0; i < count && used < size; ++i) {
        const char* sep = i == 0 ? "" : (i + 1 == count ? " and " : ", ");
        const int n = snprintf(out + used, size - used, "%s%s", sep, keys[i] ? keys[i] : "(null)");
        if (n < 0) break;
        used += static_cast<size_t>(n);
    }
}

void configNotRead(const char* path, const char* why, const char* const* keys, size_t count)
{
    char names[256];
    keyList(names, sizeof names, keys, count);
    nrk::logFormat(nrk::kLogWarning, nrk::kTagLib, "Configuration file %s not read (%s): %s %s", path, why, names,
                   count == 1 ? "takes its default" : "take their defaults");
}

const char* notRegular(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

// The configuration, parsed, or null after the one record that names the
// file, why it was not read and the keys that keep their defaults. Only a
// regular file of at most kConfigMaxBytes is read. A path that names
// anything else is not even opened (opening a device can act on it); the
// open, without blocking, and the test of the open descriptor settle a path
// that changes in between, and reading one byte past the limit catches a
// file that grows.
GKeyFile* loadConfig(const char* const* keys, size_t count)
{
    const char* path = g_configPath.get();
    struct stat st;
    // A failing stat is not reported here: control goes on to open, which fails with its own errno
    // and makes the single record.
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        configNotRead(path, notRegular(st.st_mode), keys, count);
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting for a writer if the path has become a FIFO, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        configNotRead(path, g_strerror(errno), keys, count);
        return nullptr;
    }
    // Stays null as long as nothing has failed; it alone decides below between parsing and the
    // record. data also starts null, so the shared free at the end is valid on the paths that
    // never allocate.
    const char* why = nullptr;
    char* data = nullptr;
    size_t size = 0;
    if (fstat(fd, &st) != 0) {
        why = g_strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = notRegular(st.st_mode);
    } else if (st.st_size > static_cast<off_t>(nrk::kConfigMaxBytes)) {
        why = kTooLarge;
    } else if ((data = static_cast<char*>(malloc(nrk::kConfigMaxBytes + 1))) == nullptr) {
        why = g_strerror(ENOMEM);
    } else {
        // The request shrinks as size grows, so reads stay within the 65537 bytes allocated. A
        // file of exactly 65536 bytes goes round once more, asks for one byte, gets 0 and is
        // accepted; one more byte makes size 65537, which ends the loop and is refused.
        while (size <= nrk::kConfigMaxBytes) {
            const ssize_t n = read(fd, data + size, nrk::kConfigMaxBytes + 1 - size);
            // A signal interrupted the read before any data arrived, so the same request is
            // repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = g_strerror(errno);
                break;
            }
            if (n == 0) break;
            size += static_cast<size_t>(n);
        }
        if (!why && size > nrk::kConfigMaxBytes) why = kTooLarge;
    }
    close(fd);
    GKeyFile* keyFile = nullptr;
    if (!why) {
        keyFile = g_key_file_new();
        GError* error = nullptr;
        // The length is passed explicitly, so data needs no terminator. The parsed key file holds
        // its own copies, which lets data be freed before it is returned.
        if (!g_key_file_load_from_data(keyFile, data, size, G_KEY_FILE_NONE, &error)) {
            configNotRead(path, error ? error->message : "not a key file", keys, count);
            if (error) g_error_free(error);
            g_key_file_unref(keyFile);
            keyFile = nullptr;
        }
    } else {
        configNotRead(path, why, keys, count);
    }
    free(data);
    return keyFile;
}

// The text of key in the configuration's group, g_free'd by the caller, or
// null after a record naming the file and the key.
gchar* configText(GKeyFile* keyFile, const char* key)
{
    GError* error = nullptr;
    // A null key is kept away from GLib; it leaves both text and error null and is recorded as
    // "(null)".
    gchar* text = key ? g_key_file_get_string(keyFile, kConfigGroup, key, &error) : nullptr;
    if (!text) {
        const char* path = g_configPath.get();
        const char* name = key ? key : "(null)";
        // The null test comes first because error->code can be read only when GLib reported an
        // error.
        if (!error || error->code == G_KEY_FILE_ERROR_KEY_NOT_FOUND)
            nrk::logFormat(nrk::kLogWarning, nrk::kTagLib,
                           "Configuration file %s: key %s not found in group [%s]: it takes its default", path, name,
                           kConfigGroup);
        else if (error->code == G_KEY_FILE_ERROR_GROUP_NOT_FOUND)
            nrk::logFormat(nrk::kLogWarning, nrk::kTagLib,
                           "Configuration file %s: key %s not found (no group [%s]): it takes its default", path,
                           name, kConfigGroup);
        else
            nrk::logFormat(nrk::kLogWarning, nrk::kTagLib,
                           "Configuration file %s: key %s of group [%s] not read (%s): it takes its default", path,
                           name, kConfigGroup, error->message);
    }
    if (error) g_error_free(error);
    return text;
}

// A decimal integer of 32 bits (signed or unsigned), blanks around it allowed.
bool parseInt32(const char* text, int32_t* value)
{
    // strtoll sets errno only on failure, so a stale ERANGE from an earlier call would make a good
    // number look out of range.
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(text, &end, 10);
    // No digits were consumed, as for an empty text or a word.
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Accepts -2147483648 to 4294967295, and the upper half wraps to negative: 4294967295 is
    // stored as -1. "0x10" is refused because base 10 stops at the x. On refusal *value is left
    // alone, which is how a caller's default survives.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

} // namespace

// Returns 0 only when the configuration supplied the text, and -1 otherwise, even if the default
// was copied. A null value skips the copy but still reports whether the key exists; a null default
// leaves value untouched.
extern "C" NRK_API int cv_property_get(const char* key, char* value, const char* default_value)
{
    int result = -1;
    GKeyFile* keyFile = loadConfig(&key, 1);
    gchar* text = keyFile ? configText(keyFile, key) : nullptr;
    if (text) {
        if (value) copyBounded(value, text);
        result = 0;
    } else if (value && default_value) {
        copyBounded(value, default_value);
    }
    // g_free accepts null, but g_key_file_unref does not, hence the test on the next line.
    g_free(text);
    if (keyFile) g_key_file_unref(keyFile);
    return result;
}

namespace nrk {

// The file is loaded once for all keys, so the values come from one reading and an unreadable file
// makes one record instead of one per key.
void readConfigInts(const char* const* keys, int32_t* values, size_t count)
{
    // The default is 0 and is set first, so the early return and every key that is missing or
    // malformed leave it in place.
    for (size_t i = 0; i < count; ++i) values[i] = 0;
    GKeyFile* keyFile = loadConfig(keys, count);
    if (!keyFile) return;
    for (size_t i = 0; i < count; ++i) {
        gchar* text = configText(keyFile, keys[i]);
        // A null text was already recorded by configText; only a text that is present but not a
        // number is recorded here.
        if (text && !parseInt32(text, &values[i]))
            logFormat(kLogWarning, kTagLib,
                      "Configuration file %s: key %s of group [%s] is \"%s\", not a decimal integer of 32 bits: "
                      "it takes its default",
                      g_configPath.get(), keys[i], kConfigGroup, text);
        g_free(text);
    }
    g_key_file_unref(keyFile);
}

int32_t readConfigInt(const char* key)
{
    int32_t value = 0;
    readConfigInts(&key, &value, 1);
    return value;
}

void setLoggingSwitch(int32_t value)
{
    // Any non-zero value counts as on, negative ones included.
    storeChanged(libLogPrint, value != 0);
}

// A missing file or key reads as 0, which turns the switch off.
void readLoggingSwitch() { setLoggingSwitch(readConfigInt(kLogKey)); }

// An identifier that could not be read arrives as 0, which is not in the list, so a missing
// configuration does not force CPU mode.
bool isCpuOnlyChip(int32_t socId)
{
    // Chips on which the library runs on the CPU alone, whatever the caller asks.
    constexpr int32_t kCpuOnlyChips[4] = {353, 354, 364, 365};
    for (int32_t id : kCpuOnlyChips)
        if (socId == id) return true;
    return false;
}

} // namespace nrk

// The identifier comes from the configuration file here, whereas get_soc_id reads it from the
// system's soc_id file.
NRK_API void nrkReadSocID(nrkOperationMode* mode) { nrk::applySocId(nrk::readConfigInt(nrk::kSocIdKey), mode); }

void nrk::applySocId(int32_t socId, nrkOperationMode* mode)
{
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "ro.vendor.bwt.soc_id Value %d\n", socId);
    // Compared as raw unsigned bits so that 0x80000002 can be tested; that mode and
    // NORLAK_OP_CPU_PERFORMANCE are kept, and any other is replaced on a listed chip. mode must
    // not be null.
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
    // Zero-filled and read one byte short of its size, so strtol finds a terminator even after a
    // failed read, which then yields 0.
    char buffer[32] = {};
    ssize_t n;
    do {
        n = read(fd, buffer, sizeof buffer - 1);
    } while (n < 0 && errno == EINTR);
    close(fd);
    // Conversion stops at the first non-digit, so "339\n" gives 339. Text without a number gives
    // 0, the same result as a failed open.
    const uint32_t socId = static_cast<uint32_t>(strtol(buffer, nullptr, 10));
    if (nrk::loadRelaxed(libLogPrint))
        nrk::logFormat(nrk::kLogError, nrk::kTagRuntime, "%s:: Chipset version : %u\n", "get_soc_id", socId);
    return socId;
}

NRK_API void populate_target_socs()
{
    // Overwrites all six rows, so edits made to the exported table do not survive a call.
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
        // The search runs on without a break, so a later row would win if two listed the same
        // identifier. The bound of 10 keeps k inside soc_id whatever count the writable table
        // holds. Identifier 402 matches row 1 at k = 3 and selects the GELMIR path.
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
    // Reached on every branch; the last argument 1 replaces a value already in the environment.
    setenv("RDSP_LIBRARY_PATH", path, 1);
}

NRK_API float32_t nrkIsqrt(float32_t num)
{
    const float32_t x2 = num * 0.5f;
    // Halving and negating the exponent through the bit pattern gives a first guess of
    // 1/sqrt(num). For num = 4 it is about 0.4831, and the two Newton steps bring it to about
    // 0.49915 and then 0.499998.
    const int32_t i = 0x5F3759DF - nrk::sar32(nrk::bitsOf(num), 1);
    float32_t y = nrk::floatOf(i);
    for (int step = 0; step < 2; ++step) {
        // y is multiplied by x2 before the second y: for num = 0, y * y would overflow to infinity
        // in the second step and infinity times 0 is NaN. In this order zero gives a finite value
        // near 3e19.
        float32_t t = y * x2;
        t = t * y;
        t = 1.5f - t;
        y = t * y;
    }
    return y;
}

// The angle is returned in quarter turns, from 0 to 4, not in radians: (x, y) = (1, 1) gives 0.5,
// (-1, 1) gives 1.5 and (1, -1) gives 3.5.
NRK_API float32_t nrkAtan2(float32_t y, float32_t x)
{
    // Without this exit den would be 0 and the division 0/0. The comparison also catches negative
    // zeros.
    if (y == 0.0f && x == 0.0f) return 0.0f;
    const bool sx = (nrk::bitsOf(x) < 0);
    const bool sy = (nrk::bitsOf(y) < 0);
    // The base is the half turn for negative x, the full turn for negative y alone, else 0; r is
    // then added or subtracted from it.
    const float32_t q = sx ? 2.0f : (sy ? 4.0f : 0.0f);
    const float32_t k = nrk::floatOf(0x3F18A255); // 0.596227
    const float32_t p = x * y;
    float32_t b = (x * k) * y;
    // Makes b the magnitude of k * x * y, so num and den are not negative and r stays a fraction
    // of one quadrant.
    if (!(p > 0.0f)) b = -b;
    const float32_t num = y * y + b;
    const float32_t den = (x * x + b) + num;
    float32_t r = num / den;
    // r is not negative here, so setting the sign bit negates it: with x = -1, y = 1 the result is
    // 2 - 0.5.
    if (sx != sy) r = nrk::floatOf(nrk::bitsOf(r) | static_cast<int32_t>(0x80000000u));
    return q + r;
}

namespace {
// Shared by all callers without locking. A positive seed has to be set before drawing, since from
// state 0 every draw gives 2147483647.
int32_t g_randState = 0;
}

extern "C" NRK_API int32_t randValue(int32_t seed)
{
    // A positive argument only stores the seed and returns 0; zero or a negative one draws the
    // next number.
    if (seed > 0) {
        g_randState = seed;
        return 0;
    }
    // Park-Miller minimal standard generator by Schrage's method.
    const int32_t v = g_randState;
    // Splitting v keeps 16807 * lo and 2836 * hi each within 31 bits, so no 64-bit product is
    // needed. Seed 1 gives 16807, then 282475249; for that state hi is 2210, lo is 96919 and the
    // next draw is 1622650073.
    const int32_t hi = v / 127773;
    const int32_t lo = v - hi * 127773;
    int32_t t = static_cast<int32_t>(16807u * static_cast<uint32_t>(lo) - 2836u * static_cast<uint32_t>(hi));
    // Adding the modulus brings a zero or negative difference back to the range 1 to 2147483647.
    if (t <= 0) t = static_cast<int32_t>(static_cast<uint32_t>(t) + 2147483647u);
    g_randState = t;
    return t;
}

extern "C" NRK_API float32_t nrkPow2(float32_t p)
{
    // Keeps the sum below positive, so the conversion to unsigned gets no negative value from a
    // very small p.
    const float32_t c = p < -126.0f ? -126.0f : p;
    // Multiplying by 2^23 puts the whole part in the float's exponent field and the fraction in
    // its mantissa, a straight line between powers of two. p = 0 gives exponent field 126 and
    // fraction 0.9427, about 0.971 instead of 1. p has to stay below about 128.05, where the
    // exponent field would reach 255.
    const float32_t scaled = (c + 126.942695f) * 8388608.0f;
    return nrk::floatOfBits(nrk::cvtF32ToU32(scaled));
}

extern "C" NRK_API float32_t nrkExp(float32_t p)
{
    // Uses e^p = 2^(p * log2 e), so it shares the error of nrkPow2 and its lower clamp, which
    // takes effect below p of about -87.3.
    return nrkPow2(p * 1.442695f);
}
