#include "fuzzEngine.h"

#include "common/norlakLog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <regex.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NRK_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(NRK_FUZZ_SANITIZED)
#define NRK_FUZZ_SANITIZED 1
#endif
#ifdef NRK_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace nrkfuzz {

int g_fakeSlot = -1;

namespace {

// Total bytes of one call's buffers; beyond it the implementation is not run
// (the entry's checks and refusals still are).
constexpr Z kMaxTotal = Z(4) << 20;
constexpr size_t kFrontGuard = 32;
// The guard tail of a block laid out for a zero stride: the bytes its rows
// would take packed, and a little more (capped as the blocks are).
constexpr Z kTailSlack = 64;
// Guard bytes after every block where no sanitizer watches its end (a write
// past the last row).
constexpr size_t kBackGuard = 32;
#ifdef NRK_FUZZ_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool g_counting = false;
bool g_quiet = false;
bool g_verbose = false;
bool g_tails = false;
size_t g_faults = 0;
size_t g_libRecords = 0;
int g_bound = -1;
// POSIX extended expressions: GCC 12's std::regex warns from its own headers
// (-Wmaybe-uninitialized) under the sanitizers.
regex_t g_filterExpr;
bool g_filtered = false;

uint8_t guardByte(size_t offset) { return static_cast<uint8_t>(0x5A ^ (offset * 29)); }

// Entry names ("nrk" and a capital) that the call's library records name
// while an entry's implementation runs, with that entry.
std::vector<std::pair<std::string, std::string>> g_namedInRecords;

void sink(int, const char* tag, const char* message)
{
    if (!tag || std::strcmp(tag, nrk::kTagLib) != 0) return;
    ++g_libRecords;
    for (const char* p = message; p && (p = std::strstr(p, "nrk")) != nullptr; p += 3) {
        const bool starts = p == message || !(std::isalnum(static_cast<unsigned char>(p[-1])) || p[-1] == '_');
        if (!starts || !std::isupper(static_cast<unsigned char>(p[3]))) continue;
        size_t n = 3;
        while (std::isalnum(static_cast<unsigned char>(p[n])) || p[n] == '_') ++n;
        if (nrk::t_callerEntry) g_namedInRecords.emplace_back(std::string(p, n), nrk::t_callerEntry);
    }
}

void bind(Binding binding)
{
    if (g_bound == static_cast<int>(binding)) return;
    // C: the ARM unit mode (every function and helper on C); NEON: the
    // CPU-performance mode.
    nrkSetOperationMode(binding == Binding::C ? static_cast<nrkOperationMode>(0x80000002)
                                              : NORLAK_OP_CPU_PERFORMANCE);
    g_bound = static_cast<int>(binding);
}

const char* nameOf(Binding b) { return b == Binding::C ? "C" : "NEON"; }

std::string toString(Z v)
{
    if (v < 0) return "-" + toString(-v);
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v > 0);
    return s;
}

uint64_t mask(uint64_t v, size_t bytes) { return bytes >= 8 ? v : v & ((uint64_t(1) << (bytes * 8)) - 1); }

// Values near the limits of an integer type of the given width.
uint64_t limit(uint8_t pick, size_t bytes, bool isSigned)
{
    const uint64_t max = bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (bytes * 8)) - 1;
    if (isSigned) {
        const uint64_t smax = max >> 1;
        const uint64_t values[] = {max /* -1 */, smax, smax + 1 /* min */, smax + 2, max - 1, smax / 2 + 1, smax - 1};
        return values[pick % std::size(values)];
    }
    const uint64_t values[] = {max, max - 1, max / 2, max / 2 + 1, max / 4 + 1, 0x10000, 0xFFFF, 0x10001,
                               0x40000001, 0x80000000, 0x7FFFFFFF, 0x55555556, 0x1000001};
    return values[pick % std::size(values)];
}

Z clampZ(Z v) { return v < 0 ? Z(0) : v; }

// True when the entry's allow-list names this output.
bool mayDiffer(const Entry& e, const std::string& name)
{
    const std::string list = std::string(" ") + e.differsIn + " ";
    return e.differs[0] && list.find(" " + name + " ") != std::string::npos;
}

const Tolerance* toleranceOf(const Entry& e, const std::string& name)
{
    for (const Tolerance& t : e.tolerances)
        if (name == t.output) return &t;
    return nullptr;
}

// Element i of a row (elem bytes, as stored), as a double.
double elementAt(const uint8_t* p, const Buffer& b)
{
    if (b.floating) {
        if (b.elem == 8) {
            double d;
            std::memcpy(&d, p, 8);
            return d;
        }
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    uint64_t u = 0;
    std::memcpy(&u, p, b.elem);  // little-endian
    if (b.isSigned && b.elem < 8) {
        const unsigned shift = 64 - 8 * static_cast<unsigned>(b.elem);
        return static_cast<double>(static_cast<int64_t>(u << shift) >> shift);
    }
    return b.isSigned ? static_cast<double>(static_cast<int64_t>(u)) : static_cast<double>(u);
}

// Floats between a and b (same sign or not), 0 when equal.
uint64_t floatsApart(float a, float b)
{
    const auto key = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, 4);
        return i < 0 ? -int64_t{i & 0x7FFFFFFF} : int64_t{i};
    };
    const int64_t d = key(a) - key(b);
    return static_cast<uint64_t>(d < 0 ? -d : d);
}

bool withinTolerance(double c, double v, const Buffer& b, const Tolerance& t)
{
    if (c == v) return true;
    // An overflowed float result has no digits to compare: both must have overflowed.
    if (!std::isfinite(c) || !std::isfinite(v)) return b.floating && !std::isfinite(c) && !std::isfinite(v);
    const double d = std::fabs(c - v);
    if (d <= t.within) return true;
    if (!b.floating) return false;
    if (t.relative > 0 && d <= t.relative * std::max(std::fabs(c), std::fabs(v))) return true;
    return t.ulps > 0 && b.elem == 4 && floatsApart(static_cast<float>(c), static_cast<float>(v)) <= t.ulps;
}

} // namespace

// An output with a bounded stated difference: its elements, row by row
// (sorted first where the order may differ), within the bound; the bytes
// between rows exactly.
void Run::compareWithin(const Buffer& b, const Tolerance& t)
{
    const std::vector<uint8_t>& x = b.after[0];
    const std::vector<uint8_t>& y = b.after[1];
    if (x == y) return;
    std::vector<double> c, v;
    std::vector<size_t> at;
    const size_t rows = b.rowCount ? b.rowCount : 1, row = b.rowCount ? b.row : b.size;
    for (size_t r = 0; r < rows; ++r)
        for (size_t k = 0; k + b.elem <= row; k += b.elem) {
            const size_t i = r * b.step + k;
            if (i + b.elem > x.size()) break;
            c.push_back(elementAt(&x[i], b));
            v.push_back(elementAt(&y[i], b));
            at.push_back(i);
        }
    if (t.sorted) {
        // NaNs last, so that equal lists of values compare whatever their order.
        const auto before = [](double p, double q) { return std::isnan(q) ? !std::isnan(p) : p < q; };
        std::sort(c.begin(), c.end(), before);
        std::sort(v.begin(), v.end(), before);
    }
    for (size_t i = 0; i < c.size(); ++i)
        if (!withinTolerance(c[i], v[i], b, t)) {
            char m[200];
            std::snprintf(m, sizeof m, "%s element %zu%s is %.9g under NEON, %.9g under C (beyond the stated bound)",
                          b.name.c_str(), t.sorted ? i : at[i] / b.elem, t.sorted ? " (sorted)" : "", v[i], c[i]);
            fault(Binding::Neon, m);
            return;
        }
    bool reported = false;
    b.forEachGap([&](size_t begin, size_t end) {
        if (reported || std::memcmp(&x[begin], &y[begin], end - begin) == 0) return;
        fault(Binding::Neon, b.name + ": bytes between rows differ");
        reported = true;
    });
    if (g_verbose && !reported) std::printf("    %s differs within the stated bound\n", b.name.c_str());
}

// The residual of a solution x of a system, and the system's scale at x
// (see Residual). Underflow is allowed for: every term carries the
// smallest normal float besides its relative error.
SolutionFit fitOf(const LinearSystem& s, const float* x)
{
    const auto element = [&](size_t i, size_t j) {
        if (s.form == Residual::kUpper && i > j) std::swap(i, j);
        if (s.form == Residual::kLower && i < j) std::swap(i, j);
        return static_cast<double>(s.A[i * s.cols + j]);
    };
    const double tiny = static_cast<double>(std::numeric_limits<float>::min());
    double normA = 0, normAt = 0, normB = 0, normX = 0;
    for (size_t i = 0; i < s.rows; ++i) {
        double sum = 0;
        for (size_t j = 0; j < s.cols; ++j) sum += std::fabs(element(i, j));
        normA = std::max(normA, sum);
        normB = std::max(normB, std::fabs(static_cast<double>(s.b[i])));
    }
    for (size_t j = 0; j < s.cols; ++j) {
        double sum = 0;
        for (size_t i = 0; i < s.rows; ++i) sum += std::fabs(element(i, j));
        normAt = std::max(normAt, sum);
        normX = std::max(normX, std::fabs(static_cast<double>(x[j])));
    }
    std::vector<double> r(s.rows);
    for (size_t i = 0; i < s.rows; ++i) {
        double sum = -static_cast<double>(s.b[i]);
        for (size_t j = 0; j < s.cols; ++j) sum += element(i, j) * static_cast<double>(x[j]);
        r[i] = sum;
    }
    // Least squares: the residual of the normal equations, A^T (A x - b).
    const bool normal = s.rows > s.cols;
    double residual = 0;
    if (normal)
        for (size_t j = 0; j < s.cols; ++j) {
            double sum = 0;
            for (size_t i = 0; i < s.rows; ++i) sum += element(i, j) * r[i];
            residual = std::max(residual, std::fabs(sum));
        }
    else
        for (double v : r) residual = std::max(residual, std::fabs(v));
    const double scale = (normA * (normX + tiny) + normB + tiny) * (normal ? normAt + tiny : 1.0);
    return {std::isnan(residual) ? HUGE_VAL : residual, scale};
}

bool solvesAlike(const LinearSystem& s, const float* c, const float* v, double bound, std::string* why)
{
    const SolutionFit fc = fitOf(s, c), fv = fitOf(s, v);
    if (fv.residual <= bound * fv.scale || fv.residual <= kResidualSlack * fc.residual) return true;
    if (why) {
        char m[200];
        std::snprintf(m, sizeof m, "residual %.3g under NEON (C: %.3g), beyond %g of the system's scale %.3g",
                      fv.residual, fc.residual, bound, fv.scale);
        *why = m;
    }
    return false;
}

void Run::compareResiduals(const Buffer& b, const Tolerance& t)
{
    const Residual& res = t.residual;
    const Buffer* a = find(res.matrix);
    const Buffer* rhs = find(res.rhs);
    if (!a || !rhs || !a->block || !rhs->block || b.after[0] == b.after[1]) return;
    const size_t rows = rhs->size / 4, cols = b.size / 4;
    if (rows == 0 || cols == 0 || a->size / 4 < rows * cols) return;
    // The system as the call received it; the solutions as C and NEON left them.
    const auto floats = [](const uint8_t* p, size_t n) {
        std::vector<float> v(n);
        std::memcpy(v.data(), p, n * 4);
        return v;
    };
    const std::vector<float> A = floats(a->initial.data() + a->front, rows * cols);
    const std::vector<float> rhsValues = floats(rhs->initial.data() + rhs->front, rows);
    const std::vector<float> c = floats(b.after[0].data(), cols), v = floats(b.after[1].data(), cols);
    std::string why;
    if (!solvesAlike({A.data(), rhsValues.data(), rows, cols, res.form}, c.data(), v.data(), res.bound, &why))
        fault(Binding::Neon, b.name + " solves the system with " + why);
}

const Buffer* Run::find(const char* name) const
{
    for (const Buffer& b : buffers_)
        if (b.name == name) return &b;
    return nullptr;
}

// A hand-written shape lays out what the shape table states of its buffers.
void Run::checkExtents()
{
    for (const Extent& e : entry_.extents) {
        const Buffer* b = find(e.buffer);
        if (!b) {
            fault(Binding::C, std::string("the shape lays out no ") + e.buffer + ", which the shape table states");
            continue;
        }
        Z rows = 0, rowBytes = 0, stride = 0;
        std::string missing;
        if (!e.expected(*this, rows, rowBytes, stride, missing)) {
            fault(Binding::C, std::string("the shape table states ") + e.buffer + " over " + missing +
                                  ", which the shape did not draw under that name (or passed as fixed)");
            continue;
        }
        if (!b->real || !b->block) continue;
        // An empty block is one; its stride does not matter.
        const bool empty = rows <= 0 || rowBytes <= 0;
        if (empty && (b->rows <= 0 || b->rowBytes <= 0)) continue;
        if (b->rows != rows || b->rowBytes != rowBytes || (rows > 1 && b->stride != stride))
            fault(Binding::C, std::string("the shape lays out ") + e.buffer + " as " + toString(b->rows) +
                                  " rows of " + toString(b->rowBytes) + " B, stride " + toString(b->stride) +
                                  "; the shape table states " + toString(rows) + " rows of " + toString(rowBytes) +
                                  " B, stride " + toString(stride));
    }
}

namespace {

// How a call whose result is recorded went.
enum Way { kRunC, kRunNeon, kRefused, kUnbuilt, kWays };
const char* const kWayNames[kWays] = {"C", "NEON", "refused", "unbuilt"};

// Distinct results kept per entry; an entry returning more (a computed
// value) counts the others without listing them.
constexpr size_t kMaxResults = 64;

struct Seen {
    uint64_t calls[kWays] = {};
};
bool g_recording = false;
std::vector<std::map<std::string, Seen>> g_results;
std::vector<uint64_t> g_unlisted;

// Per entry and buffer (a list's items under the list's name): the calls run
// with the buffer given, and those that changed any of its bytes. The
// reference marks a buffer an output from these.
struct Writes {
    uint64_t given = 0, written = 0, read = 0;
};
std::vector<std::map<std::string, Writes>> g_writes;

void growRecords()
{
    if (g_results.size() < entries().size()) {
        g_results.resize(entries().size());
        g_unlisted.resize(entries().size());
        g_writes.resize(entries().size());
    }
}

// A result as the reference states it: a status by its name, an integer in
// decimal, a float as printed, a pointer as NULL or non-NULL.
std::string resultLabel(const Result& r)
{
    if (r.kind == Result::kStatus) {
        switch (static_cast<int32_t>(r.bits)) {
        case NORLAK_SUCCESS: return "NORLAK_SUCCESS";
        case NORLAK_EFAIL: return "NORLAK_EFAIL";
        case NORLAK_EUNALIGNPARAM: return "NORLAK_EUNALIGNPARAM";
        case NORLAK_EBADPARAM: return "NORLAK_EBADPARAM";
        case NORLAK_EINVALSTATE: return "NORLAK_EINVALSTATE";
        case NORLAK_ENORES: return "NORLAK_ENORES";
        case NORLAK_EUNSUPPORTED: return "NORLAK_EUNSUPPORTED";
        case NORLAK_EHWZDSP: return "NORLAK_EHWZDSP";
        case NORLAK_EHWGPU: return "NORLAK_EHWGPU";
        default: return std::to_string(static_cast<int32_t>(r.bits));
        }
    }
    if (r.kind == Result::kPointer) return r.bits ? "non-NULL" : "NULL";
    if (r.kind == Result::kReal) return r.text().substr(0, r.text().find(' '));
    return r.text();
}

void noteResult(const Entry& entry, Way way, const Result& r)
{
    if (!g_recording || r.kind == Result::kNone) return;
    const size_t index = static_cast<size_t>(&entry - entries().data());
    growRecords();
    auto& seen = g_results[index];
    const std::string label = resultLabel(r);
    auto at = seen.find(label);
    if (at == seen.end()) {
        if (seen.size() >= kMaxResults) {
            ++g_unlisted[index];
            return;
        }
        at = seen.emplace(label, Seen{}).first;
    }
    ++at->second.calls[way];
}

// The buffers whose writes are recorded: the caller's real, non-empty
// outputs.
bool recorded(const Buffer& b) { return b.block && !b.source && b.real && b.size != 0; }

// The records of one buffer of an entry, if any.
const Writes* recordOf(const Entry& entry, const std::string& name)
{
    const size_t index = static_cast<size_t>(&entry - entries().data());
    if (index >= g_writes.size()) return nullptr;
    const auto at = g_writes[index].find(name.substr(0, name.find('[')));
    return at == g_writes[index].end() ? nullptr : &at->second;
}

// Whether the payload as a call left it (at) differs from the block's initial bytes.
bool changed(const Buffer& b, const uint8_t* at) { return std::memcmp(at, b.initial.data() + b.front, b.size) != 0; }

void noteWrites(const Entry& entry, const std::vector<Buffer>& buffers)
{
    if (!g_recording) return;
    growRecords();
    auto& writes = g_writes[static_cast<size_t>(&entry - entries().data())];
    for (const Buffer& b : buffers) {
        if (!recorded(b)) continue;
        Writes& w = writes[b.name.substr(0, b.name.find('['))];
        ++w.given;
        w.written += changed(b, b.block + b.front);
    }
}

Writes& writesOf(const Entry& entry, const std::string& name)
{
    growRecords();
    return g_writes[static_cast<size_t>(&entry - entries().data())][name.substr(0, name.find('['))];
}

} // namespace

void recordResults(bool on) { g_recording = on; }

bool writeResults(const char* path)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "# Results returned under norlak_fuzz_replay, per entry and value: the calls that\n"
                    "# returned it, run under C or NEON, refused by the entry's check, or refused as\n"
                    "# unbuilt; unlisted=N counts calls that returned values beyond the first %zu.\n"
                    "# Lines 'entry @buffer given=N written=M read=K': of the N calls run with the\n"
                    "# buffer given (not a source), M changed it and K were seen to read it (run\n"
                    "# again with its contents inverted, the result, another output or a byte the\n"
                    "# call had written changed).\n"
                    "# Checked against the entries' comments by tools/apiref.py.\n",
                 kMaxResults);
    for (size_t i = 0; i < g_results.size(); ++i) {
        for (const auto& [name, w] : g_writes[i])
            std::fprintf(f, "%s @%s given=%llu written=%llu read=%llu\n", entries()[i].name, name.c_str(),
                         static_cast<unsigned long long>(w.given), static_cast<unsigned long long>(w.written),
                         static_cast<unsigned long long>(w.read));
        for (const auto& [label, seen] : g_results[i]) {
            std::fprintf(f, "%s %s", entries()[i].name, label.c_str());
            for (int w = 0; w < kWays; ++w)
                if (seen.calls[w])
                    std::fprintf(f, " %s=%llu", kWayNames[w], static_cast<unsigned long long>(seen.calls[w]));
            std::fprintf(f, "\n");
        }
        if (g_unlisted[i])
            std::fprintf(f, "%s ... unlisted=%llu\n", entries()[i].name,
                         static_cast<unsigned long long>(g_unlisted[i]));
    }
    return std::fclose(f) == 0;
}

bool Result::same(const Result& o) const
{
    if (kind != o.kind) return false;
    if (kind == kReal) {
        float a, b;
        const uint32_t x = static_cast<uint32_t>(bits), y = static_cast<uint32_t>(o.bits);
        std::memcpy(&a, &x, 4);
        std::memcpy(&b, &y, 4);
        if (std::isnan(a) && std::isnan(b)) return true;
    }
    return bits == o.bits;
}

std::string Result::text() const
{
    char t[64];
    switch (kind) {
    case kNone: return "void";
    case kStatus: std::snprintf(t, sizeof t, "status %d", static_cast<int32_t>(bits)); break;
    case kInteger: std::snprintf(t, sizeof t, "%lld", static_cast<long long>(bits)); break;
    case kPointer: std::snprintf(t, sizeof t, "%p", reinterpret_cast<void*>(bits)); break;
    case kReal: {
        float f;
        const uint32_t x = static_cast<uint32_t>(bits);
        std::memcpy(&f, &x, 4);
        std::snprintf(t, sizeof t, "%.9g (0x%08X)", static_cast<double>(f), x);
        break;
    }
    }
    return t;
}

// The call in progress, described when a sanitizer ends the process.
const Run* g_current = nullptr;
Binding g_currentBinding = Binding::C;

// The input in progress (runInput), and where a sanitizer's end saves it
// (saveOnDeath; null: not saved).
const uint8_t* g_inputData = nullptr;
size_t g_inputSize = 0;
std::string* g_deathPrefix = nullptr;
std::string* g_deathPath = nullptr;

// SHA-1 of the input as hex, the name libFuzzer gives an artifact.
std::string sha1Hex(const uint8_t* data, size_t size)
{
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto rol = [](uint32_t v, int n) { return v << n | v >> (32 - n); };
    const uint64_t bits = uint64_t{size} * 8;
    const size_t total = (size + 8) / 64 * 64 + 64;  // the message, 0x80, zeros and the 8-byte length
    for (size_t at = 0; at < total; at += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k) {
                const size_t j = at + size_t(i) * 4 + size_t(k);
                const uint8_t b = j < size ? data[j] : j == size ? 0x80
                                  : j >= total - 8   ? static_cast<uint8_t>(bits >> (8 * (total - 1 - j)))
                                                     : 0;
                word = word << 8 | b;
            }
            w[i] = word;
        }
        for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            const uint32_t f = i < 20 ? (b & c) | (~b & d) : i < 40 || i >= 60 ? b ^ c ^ d : (b & c) | (b & d) | (c & d);
            const uint32_t k = i < 20 ? 0x5A827999 : i < 40 ? 0x6ED9EBA1 : i < 60 ? 0x8F1BBCDC : 0xCA62C1D6;
            const uint32_t t = rol(a, 5) + f + e + k + w[i];
            e = d, d = c, c = rol(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    char hex[41];
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", h[i]);
    return hex;
}

void describeOnDeath()
{
    // The engine's callback took the place of libFuzzer's, which saves the
    // input: save it as libFuzzer names it (crash-<sha1> after the artifact
    // prefix, or the exact path), and say so as it does.
    if (g_deathPrefix && g_inputData) {
        const std::string path = !g_deathPath->empty() ? *g_deathPath
                                                       : *g_deathPrefix + "crash-" + sha1Hex(g_inputData, g_inputSize);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(g_inputData, 1, g_inputSize, f);
            std::fclose(f);
            std::fprintf(stderr, "artifact_prefix='%s'; Test unit written to %s\n", g_deathPrefix->c_str(),
                         path.c_str());
        } else {
            std::fprintf(stderr, "nrkfuzz: could not write the input to %s\n", path.c_str());
        }
    }
    describeCallInProgress();
}

Run::Run(const Entry& entry, Input& input, uint8_t mode) : entry_(entry), input_(input), mode_(mode)
{
    static const bool once = [] {
        nrk::setLogSink(&sink);
#ifdef NRK_FUZZ_SANITIZED
        __sanitizer_set_death_callback(&describeOnDeath);
#endif
        return true;
    }();
    (void)once;
    shaped_ = entry.missing[0] == '\0';
    g_current = this;
}

Run::~Run()
{
    g_current = nullptr;
    for (Buffer& b : buffers_) std::free(b.block);
}

// Bytes the padding probe inverts: between rows, and the guard tail.
bool Run::padding(const Buffer& b)
{
    return b.block && b.real && b.size && ((b.rowCount > 1 && b.step > b.row) || b.strideTail);
}

// The buffers laid out for a zero stride over more than one row.
std::string Run::zeroStrided() const
{
    std::string names;
    for (const Buffer& b : buffers_)
        if (b.block && b.real && b.size && b.rows > 1 && b.stride == 0) names += (names.empty() ? "" : ", ") + b.name;
    return names;
}

// An output the read probe tries: recorded, not yet seen read, and not one
// whose contents the shape laid out itself (inverted, the pointers and
// sizes it holds would send the call outside every block).
bool Run::readCandidate(const Buffer& b) const
{
    if (!recorded(b) || b.laidOut) return false;
    const Writes* w = recordOf(entry_, b.name);
    return !w || w->read == 0;
}

// The runs of the implementation one input makes at most: under each
// binding the call itself, the padding probe's (padding inverted, then the
// call again as it was when that moved anything) where a buffer has padding,
// and where results are recorded the read probe's (every candidate inverted
// at once, the call again as it was, then each candidate alone).
Z Run::runsPerCall(size_t bindings) const
{
    Z candidates = 0, padded = 0;
    for (const Buffer& b : buffers_) {
        if (readCandidate(b)) ++candidates;
        if (padding(b)) ++padded;
    }
    const Z padding = padded ? 2 : 0;
    const Z reads = g_recording && candidates ? 2 + (candidates > 1 ? candidates : 0) : 0;
    return Z(bindings) * (1 + padding + reads);
}

uint64_t Run::note(const char* name, uint64_t value, bool isSigned, size_t bytes)
{
    value = mask(value, bytes);
    char t[32];
    if (isSigned) {
        int64_t s = static_cast<int64_t>(value << (64 - bytes * 8)) >> (64 - bytes * 8);
        std::snprintf(t, sizeof t, "%lld", static_cast<long long>(s));
        value = static_cast<uint64_t>(s);
        values_[name] = Z(s);
    } else {
        std::snprintf(t, sizeof t, "%llu", static_cast<unsigned long long>(value));
        values_[name] = Z(value);
    }
    args_.emplace_back(name, t);
    return value;
}

void Run::noteText(const char* name, const std::string& text) { args_.emplace_back(name, text); }

uint64_t Run::drawDim(size_t bytes, bool isSigned)
{
    static const uint16_t special[] = {1,  2,  3,  4,  5,   6,   7,   8,   9,   15,  16,  17,   23,   31,   32,   33,
                                       63, 64, 65, 96, 127, 128, 129, 255, 256, 257, 511, 1023, 1024, 4095, 4096, 4097};
    const uint8_t c = input_.byte();
    if (c < 112) return 1 + input_.byte() % 24;
    if (c < 176) return input_.u16() % 300;
    if (c < 192) return 0;
    if (c < 216) return special[input_.byte() % std::size(special)];
    if (c < 240) return limit(input_.byte(), bytes, isSigned);
    return input_.u64();
}

uint64_t Run::drawInteger(size_t bytes, bool isSigned)
{
    const uint8_t c = input_.byte();
    if (c < 128) {
        const int v = input_.byte() % 24;
        return static_cast<uint64_t>(isSigned ? v - 4 : v);
    }
    if (c < 192) return input_.u64();
    if (c < 224) return limit(input_.byte(), bytes, isSigned);
    static const uint16_t special[] = {0, 1, 2, 3, 7, 8, 15, 16, 31, 32, 127, 128, 255, 256, 1000, 32767};
    return special[input_.byte() % std::size(special)];
}

uint64_t Run::drawStride(Z packed, size_t elem, size_t bytes)
{
    const uint64_t p = static_cast<uint64_t>(clampZ(packed) > Z(~uint64_t(0)) ? Z(~uint64_t(0)) : clampZ(packed));
    const uint8_t c = input_.byte();
    if (c < 80) return 0;
    if (c < 130) return p;
    if (c < 170) return p + elem * (1 + input_.byte() % 16);
    if (c < 185) return p + 1 + input_.byte() % 7;
    if (c < 205) return p - elem * (1 + input_.byte() % 2);
    if (c < 215) return p | 1;
    if (c < 230) return input_.u16() % 2048;
    if (c < 245) return limit(input_.byte(), bytes, false);
    return input_.u64();
}

int64_t Run::drawEnum()
{
    const uint8_t c = input_.byte();
    if (c < 200) return input_.byte() % 12;
    const int64_t values[] = {-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0x100, -2};
    return values[input_.byte() % std::size(values)];
}

double Run::drawReal(const char* name)
{
    const float values[] = {0.0f,   1.0f,  -1.0f, 0.5f,  2.0f,  3.0f, 0.25f, 255.0f, -0.0f,
                            1e-30f, 1e30f, 3e38f, 10.0f, 0.1f, -0.5f, 100.0f};
    const uint8_t c = input_.byte();
    float f;
    if (c < 160)
        f = values[input_.byte() % std::size(values)];
    else if (c < 200)
        f = static_cast<float>(static_cast<int16_t>(input_.u16())) / 1024.0f;
    else if (c < 220) {
        const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
        f = odd[input_.byte() % std::size(odd)];
    } else {
        const uint32_t b = input_.u32();
        std::memcpy(&f, &b, sizeof f);
    }
    char t[32];
    std::snprintf(t, sizeof t, "%.9g", static_cast<double>(f));
    args_.emplace_back(name, t);
    return f;
}

void* Run::addBuffer(const char* name, bool source, Z rows, Z rowBytes, Z stride, size_t elem, bool floating,
                     bool checked, bool real, size_t alignment, size_t unit)
{
    const uint8_t nullPick = input_.byte();
    uint8_t misalign = input_.byte() % 16;
    const uint8_t fill = input_.byte();
    const uint32_t seed = input_.u32();

    Buffer b;
    b.name = name;
    b.source = source;
    b.checked = checked;
    b.real = real;
    b.rows = rows;
    b.rowBytes = rowBytes;
    b.stride = stride;
    b.elem = elem;
    b.unit = unit;
    b.floating = floating;
    if (nullPick % 32 == 31) {
        noteText(name, "null");
        buffers_.push_back(std::move(b));
        return nullptr;
    }
    Z size = 0;
    if (rows > 0 && rowBytes > 0) size = (rows - 1) * stride + rowBytes;
    if (!real) shaped_ = false;
    // Negative strides (int32 stride arguments) place rows before the
    // pointer; such calls are not run (their entries' checks still are).
    if (size < 0 || (rows > 1 && stride < 0) || total_ + size > kMaxTotal) {
        fits_ = false;
        size = 0;
    }
    total_ += size;
    const size_t align = alignment ? alignment : elem >= 8 ? 8 : elem >= 4 ? 4 : elem >= 2 ? 2 : 1;
    misalign -= misalign % align;
    b.front = kFrontGuard + misalign;
    b.size = static_cast<size_t>(size);
    // Where no sanitizer ends the process at a block's end, guard bytes
    // follow every block; rows 0 bytes apart (a zero stride the entry does
    // not default) first get a tail as long as their rows would take packed.
    if (!kSanitized || g_tails) {
        if (real && size > 0 && stride == 0)
            b.strideTail = static_cast<size_t>(min2((rows - 1) * rowBytes + kTailSlack, kMaxTotal));
        b.tail = b.strideTail + kBackGuard;
    }
    b.block = static_cast<uint8_t*>(std::malloc(b.front + b.size + b.tail));
    b.initial.resize(b.front + b.size + b.tail);
    if (real && b.size > 0) {
        // Rows of a block that fits lie less than its size apart; they advance
        // by the stride, rounded down only where the entry states it (unit=).
        b.row = static_cast<size_t>(b.rowBytes);
        b.step = b.rows > 1 ? static_cast<size_t>(b.stride) : 0;
        if (unit > 1) b.step -= b.step % unit;
        b.rowCount = static_cast<size_t>(b.rows);
    }
    uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    uint8_t* bytes = b.initial.data();
    for (size_t i = 0; i < b.front; ++i) bytes[i] = guardByte(i);
    uint8_t* payload = bytes + b.front;
    switch (fill % 8) {
    case 4: std::memset(payload, 0, b.size); break;
    case 5: std::memset(payload, 0xFF, b.size); break;
    default:
        for (size_t at = 0; at < b.size; at += 8) {  // xorshift64*: eight bytes a step
            state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
            const uint64_t bits = state * 0x2545F4914F6CDD1DULL;
            const size_t n = std::min<size_t>(8, b.size - at);
            for (size_t k = 0; k < n; ++k) {
                const uint8_t r = static_cast<uint8_t>(bits >> (8 * k));
                payload[at + k] = fill % 8 == 6 ? r % 4 : fill % 8 == 7 ? static_cast<uint8_t>(at + k) : r;
            }
        }
        break;
    }
    // Padding between rows and the tail hold the guard pattern.
    b.forEachGap([&](size_t begin, size_t end) {
        for (size_t at = begin; at < end; ++at) payload[at] = guardByte(b.front + at);
    });
    for (size_t at = b.size; at < b.size + b.tail; ++at) payload[at] = guardByte(b.front + at);
    std::memcpy(b.block, b.initial.data(), b.initial.size());
    noteText(name, real ? "[" + toString(rows) + " rows of " + toString(rowBytes) + " B, stride " + toString(stride) +
                              (size == 0 && !fits_ ? ", too large" : "") + "]"
                        : "[placeholder]");
    void* p = b.block + b.front;
    buffers_.push_back(std::move(b));
    return p;
}

size_t Run::sizeOf(const void* p) const
{
    for (const Buffer& b : buffers_)
        if (b.block && b.block + b.front == p) return b.size;
    return 0;
}

void Run::store(void* p, const void* bytes, size_t n)
{
    for (Buffer& b : buffers_) {
        uint8_t* payload = b.block ? b.block + b.front : nullptr;
        const uint8_t* at = static_cast<const uint8_t*>(p);
        if (!payload || at < payload || at + n > payload + b.size) continue;
        std::memcpy(&b.initial[b.front + static_cast<size_t>(at - payload)], bytes, n);
        std::memcpy(p, bytes, n);
        b.laidOut = true;
        return;
    }
    std::fprintf(stderr, "nrkfuzz: store outside every block in %s\n", entry_.name);
    std::abort();
}

void Run::resetBuffers()
{
    for (Buffer& b : buffers_)
        if (b.block) std::memcpy(b.block, b.initial.data(), b.initial.size());
}

std::string Run::describe() const
{
    std::string s = std::string(entry_.name) + "(";
    for (size_t i = 0; i < args_.size(); ++i) s += (i ? ", " : "") + args_[i].first + "=" + args_[i].second;
    return s + ")";
}

void Run::fault(Binding binding, const std::string& what)
{
    ++g_faults;
    if (g_quiet) return;
    std::fprintf(stderr, "nrkfuzz: FAULT %s under %s: %s\n    %s\n", entry_.name, nameOf(binding), what.c_str(),
                 describe().c_str());
    std::fflush(stderr);
    if (!g_counting) std::abort();
}

void Run::checkBuffers(Binding binding, bool untouched)
{
    for (Buffer& b : buffers_) {
        if (!b.block) continue;
        const uint8_t* now = b.block;
        const uint8_t* was = b.initial.data();
        for (size_t i = 0; i < b.front; ++i)
            if (now[i] != was[i]) {
                fault(binding, b.name + ": byte " + std::to_string(b.front - i) + " before the first row was written");
                break;
            }
        const uint8_t* p = now + b.front;
        const uint8_t* q = was + b.front;
        for (size_t i = b.size; i < b.size + b.tail; ++i)
            if (p[i] != q[i]) {
                fault(binding, b.name + ": byte " + std::to_string(i - b.size) + " after the block was written" +
                                   (b.strideTail ? "; it was laid out for its zero stride (rows 0 bytes apart): zero "
                                                   "read as a stride the entry does not state"
                                                 : ""));
                break;
            }
        if (b.source || untouched) {
            if (std::memcmp(p, q, b.size) == 0) continue;
            size_t i = 0;
            while (p[i] == q[i]) ++i;
            fault(binding, b.name + (b.source ? ": source byte " : ": byte ") + std::to_string(i) +
                               (b.source ? " changed" : " written by a refused call"));
            continue;
        }
        bool reported = false;
        b.forEachGap([&](size_t begin, size_t end) {
            if (reported || std::memcmp(p + begin, q + begin, end - begin) == 0) return;
            size_t i = begin;
            while (p[i] == q[i]) ++i;
            const size_t r = b.step ? std::min(i / b.step, b.rowCount - 1) : 0;
            fault(binding, b.name + ": byte " + std::to_string(i - r * b.step - b.row) + " after the payload of row " +
                               std::to_string(r) + " was written");
            reported = true;
        });
    }
}

void Run::execute(const std::function<Result()>& invoke)
{
    Stats& st = stats();
    ++st.runs;
    if (!entry_.extents.empty() && fits_) checkExtents();
    Binding order[2] = {Binding::C, Binding::Neon};
    size_t count = 2;
    switch (mode_ % 4) {
    case 1: order[0] = Binding::Neon, order[1] = Binding::C; break;
    case 2: count = 1; break;
    case 3: order[0] = Binding::Neon, count = 1; break;
    default: break;
    }
    if (work_ > 0 && fits_ && work_ * runsPerCall(count) > kMaxWork) {
        fits_ = false;
        noteText("work", "too much to run");
    }
    Result results[2];
    bool accepted[2] = {false, false};
    for (size_t k = 0; k < count; ++k) {
        const Binding binding = order[k];
        const int bi = static_cast<int>(binding);
        bind(binding);
        g_currentBinding = binding;

        // The probe: recording fakes in every slot of the members tell whether
        // the entry accepts these arguments and which slot it would call.
        std::vector<std::vector<void*>> saved;
        for (const Member& m : entry_.members) {
            saved.emplace_back(m.slots, m.slots + NRK_IMPL_MAX);
            m.installFakes(m.slots);
        }
        g_fakeSlot = -1;
        const Result refusedWith = invoke();
        const int slot = g_fakeSlot;
        for (size_t i = 0; i < entry_.members.size(); ++i)
            std::memcpy(entry_.members[i].slots, saved[i].data(), sizeof(void*) * NRK_IMPL_MAX);
        bool built = false;
        for (const auto& s : saved) built = built || (slot >= 0 && s[static_cast<size_t>(slot)] != nullptr);

        // Shapes of entries whose implementation is not built yet are not
        // confirmed by a run: their strides are not judged.
        if (slot >= 0 && built)
            for (const Buffer& b : buffers_) {
                if (b.block && b.real && b.checked && b.rows > 1 && b.stride < b.rowBytes)
                    fault(binding, "accepts " + b.name + " with a stride of " + toString(b.stride) +
                                       " bytes, shorter than its row of " + toString(b.rowBytes));
                // Rows would start between the caller's: refused, or the rounding stated.
                if (b.block && b.real && b.unit == 0 && b.elem > 1 && b.rows > 1 && b.stride % Z(b.elem) != 0)
                    fault(binding, "accepts " + b.name + " with a stride of " + toString(b.stride) +
                                       " bytes, not a whole number of its " + std::to_string(b.elem) +
                                       "-byte elements (refuse it, or state the rounding: unit=)");
            }

        if (slot >= 0 && built && (!fits_ || !shaped_)) {
            ++(fits_ ? st.unshaped : st.tooLarge);
            continue;
        }
        resetBuffers();
        g_libRecords = 0;
        g_namedInRecords.clear();
        if (g_verbose) std::printf("%s under %s:\n    %s\n", entry_.name, nameOf(binding), describe().c_str());
        const uint64_t refusedBefore = nrk::scratchRefusals();
        const Result r = invoke();
        // A call without a result has only its record to tell the caller
        // that a refused scratch request left its outputs unwritten.
        if (r.kind == Result::kNone && nrk::t_tally.lastRefusal > refusedBefore && g_libRecords == 0)
            fault(binding, "a call without a result was refused scratch memory and logged nothing");
        // A record written while an entry's implementation runs names that
        // entry, the caller's call, whichever implementation (or entry the
        // library called inside) wrote it. The shape may call entries of
        // its own around the entry under test.
        for (const auto& [named, running] : g_namedInRecords)
            if (named != running) fault(binding, "a record written in a call of " + running + " names " + named);
        if (g_verbose)
            std::printf("    %s, returned %s\n", slot < 0 ? "refused" : built ? "ran" : "refused as unbuilt",
                        r.text().c_str());
        noteResult(entry_, slot < 0 ? kRefused : !built ? kUnbuilt : binding == Binding::C ? kRunC : kRunNeon, r);
        if (slot < 0) {
            ++st.refused;
            if (!r.same(refusedWith))
                fault(binding, "a refused call returned " + r.text() + ", not its refusal " + refusedWith.text());
            if (r.kind == Result::kNone && g_libRecords == 0) fault(binding, "a refused call logged nothing");
            checkBuffers(binding, true);
        } else if (!built) {
            ++st.unbuilt;
            const Result expected = r.kind == Result::kStatus ? Result::of(NORLAK_EUNSUPPORTED) : entry_.refusal;
            if (!r.same(expected))
                fault(binding, "an unbuilt implementation returned " + r.text() + ", not " + expected.text());
            if (g_libRecords == 0) fault(binding, "an unbuilt implementation logged nothing");
            checkBuffers(binding, true);
        } else {
            ++st.executed;
            ++executedPerEntry()[static_cast<size_t>(&entry_ - entries().data())];
            checkBuffers(binding, false);
            noteWrites(entry_, buffers_);
            results[bi] = r;
            accepted[bi] = true;
            for (Buffer& b : buffers_)
                if (b.block && !b.source) b.after[bi].assign(b.block + b.front, b.block + b.front + b.size);
            probeReads(invoke, r, bi);
            probePadding(binding, invoke, r, bi);
        }
    }
    if (!(accepted[0] && accepted[1]) || (differenceApplies_ && entry_.differs[0] && !entry_.differsIn[0])) return;
    ++st.compared;
    const Result& c = results[0];
    const Result& v = results[1];
    if (c.kind == Result::kStatus) {
        if (c.bits != v.bits) {
            fault(Binding::Neon, "returned " + v.text() + " where C returned " + c.text());
            return;
        }
        if (c.bits != NORLAK_SUCCESS) return;
    } else if (c.kind != Result::kPointer && !c.same(v)) {
        fault(Binding::Neon, "returned " + v.text() + " where C returned " + c.text());
    }
    for (Buffer& b : buffers_) {
        if (!b.block || b.source) continue;
        if (differenceApplies_ && mayDiffer(entry_, b.name)) {
            const Tolerance* t = toleranceOf(entry_, b.name);
            if (t && t->residual.form != Residual::kNone)
                compareResiduals(b, *t);
            else if (t)
                compareWithin(b, *t);
            continue;
        }
        const std::vector<uint8_t>& x = b.after[0];
        const std::vector<uint8_t>& y = b.after[1];
        if (x == y) continue;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] == y[i]) continue;
            if (b.floating && b.elem == 4) {
                const size_t at = i - i % 4;
                float fx, fy;
                std::memcpy(&fx, &x[at], 4);
                std::memcpy(&fy, &y[at], 4);
                if (std::isnan(fx) && std::isnan(fy)) {
                    i = at + 3;
                    continue;
                }
            }
            char t[160];
            std::snprintf(t, sizeof t, "%s byte %zu is 0x%02X under NEON, 0x%02X under C", b.name.c_str(), i, y[i],
                          x[i]);
            fault(Binding::Neon, t);
            break;
        }
    }
}

// Which of its outputs does a call read (use their contents on entry)?
// When results are recorded, their contents are inverted and the call run
// again: a read shows in the result, in another output, or in the buffer
// itself where the first run changed it (bytes that run left as they were
// may follow the inversion). All candidates are tried at once, then, when
// something moved and the call gives the same again when run unchanged (a
// handle's state, a generator: not judged), each alone. A buffer already
// seen read is not tried again. The reference checks each buffer's stated
// direction (shapes.txt direction=) against these records.
void Run::probeReads(const std::function<Result()>& invoke, const Result& r, int bi)
{
    if (!g_recording) return;
    std::vector<Buffer*> candidates;
    for (Buffer& b : buffers_)
        if (readCandidate(b)) candidates.push_back(&b);
    if (candidates.empty()) return;
    const auto moved = [&](const std::vector<Buffer*>& inverted) {
        resetBuffers();
        for (Buffer* b : inverted)
            for (size_t i = 0; i < b->size; ++i) b->block[b->front + i] = static_cast<uint8_t>(~b->block[b->front + i]);
        g_libRecords = 0;
        const Result again = invoke();
        if (!again.same(r)) return true;
        for (const Buffer& o : buffers_) {
            if (!o.block || o.source || !o.size) continue;
            const uint8_t* now = o.block + o.front;
            const uint8_t* first = o.after[bi].data();
            const uint8_t* was = o.initial.data() + o.front;
            const bool mine = std::find(inverted.begin(), inverted.end(), &o) != inverted.end();
            for (size_t i = 0; i < o.size; ++i) {
                if (now[i] == first[i]) continue;
                if (mine && first[i] == was[i] && now[i] == static_cast<uint8_t>(~was[i])) continue;
                return true;
            }
        }
        return false;
    };
    if (moved(candidates) && !moved({})) {
        if (candidates.size() == 1)
            ++writesOf(entry_, candidates[0]->name).read;
        else
            for (Buffer* b : candidates)
                if (moved({b})) ++writesOf(entry_, b->name).read;
    }
    resetBuffers();
}

// Does the call read the padding between the rows of its buffers? The padding
// holds the guard pattern; inverted, it must leave the result and every row
// of every output as they were. A call whose results change even when run
// again as it was (a handle's state, a generator) is not judged.
void Run::probePadding(Binding binding, const std::function<Result()>& invoke, const Result& r, int bi)
{
    std::vector<Buffer*> padded;
    for (Buffer& b : buffers_)
        if (padding(b)) padded.push_back(&b);
    if (padded.empty()) return;
    const auto moves = [&](const std::vector<Buffer*>& inverted) {
        resetBuffers();
        for (Buffer* b : inverted) {
            uint8_t* payload = b->block + b->front;
            b->forEachGap([&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) payload[i] = static_cast<uint8_t>(~payload[i]);
            });
            for (size_t i = b->size; i < b->size + b->tail; ++i) payload[i] = static_cast<uint8_t>(~payload[i]);
        }
        g_libRecords = 0;
        const Result again = invoke();
        if (!again.same(r)) return true;
        for (const Buffer& o : buffers_) {
            if (!o.block || o.source || !o.size) continue;
            const uint8_t* now = o.block + o.front;
            const uint8_t* was = o.after[bi].data();
            if (!o.real || o.rowCount == 0) {
                if (std::memcmp(now, was, o.size) != 0) return true;
                continue;
            }
            for (size_t k = 0; k < o.rowCount; ++k) {
                const size_t at = k * o.step;
                if (at >= o.size) break;
                if (std::memcmp(now + at, was + at, std::min(o.row, o.size - at)) != 0) return true;
            }
        }
        return false;
    };
    if (moves(padded) && !moves({})) {
        std::string which, past;
        for (Buffer* b : padded) {
            if (padded.size() != 1 && !moves({b})) continue;
            // A tail follows a block of rows 0 bytes apart, which has no padding.
            std::string& list = b->strideTail ? past : which;
            list += (list.empty() ? "" : ", ") + b->name;
        }
        if (!which.empty() || past.empty())
            fault(binding, "reads the padding between the rows of " +
                               (which.empty() ? std::string("its buffers") : which) +
                               " (inverted, it changed the result or an output)");
        if (!past.empty())
            fault(binding, "reads past the end of " + past +
                               ", laid out for its zero stride (rows 0 bytes apart): zero read as a stride the entry "
                               "does not state (inverted, the bytes after it changed the result or an output)");
    }
    resetBuffers();
}

void setFilter(const char* regex)
{
    if (g_filtered) regfree(&g_filterExpr);
    g_filtered = regex && *regex;
    if (g_filtered && regcomp(&g_filterExpr, regex, REG_EXTENDED | REG_NOSUB) != 0) {
        std::fprintf(stderr, "nrkfuzz: not an extended regular expression: %s\n", regex);
        std::exit(2);
    }
}

bool selected(size_t index) { return !g_filtered || regexec(&g_filterExpr, entries()[index].name, 0, nullptr, 0) == 0; }

bool runInput(const uint8_t* data, size_t size)
{
    struct Current {
        Current(const uint8_t* d, size_t n) { g_inputData = d, g_inputSize = n; }
        ~Current() { g_inputData = nullptr, g_inputSize = 0; }
    } current(data, size);
    Input input(data, size);
    const size_t index = input.u16() % entries().size();
    if (!selected(index)) return false;
    const uint8_t mode = input.byte();
    const Entry& e = entries()[index];
    Run run(e, input, mode);
    e.run(run);
    return true;
}

void saveOnDeath(const char* artifactPrefix, const char* exactPath)
{
    g_deathPrefix = new std::string(artifactPrefix ? artifactPrefix : "");
    g_deathPath = new std::string(exactPath ? exactPath : "");
}

void describeCallInProgress()
{
    if (!g_current) return;
    std::fprintf(stderr, "nrkfuzz: the process ended in a call under %s:\n    %s\n", nameOf(g_currentBinding),
                 g_current->describe().c_str());
    const std::string zero = g_current->zeroStrided();
    if (!zero.empty())
        std::fprintf(stderr,
                     "nrkfuzz: %s laid out for a zero stride (rows 0 bytes apart, one row's block): an access past "
                     "it reads zero as a stride the entry does not state (a default applied below the entry?)\n",
                     zero.c_str());
}

void countFaults(bool on) { g_counting = on; }
void guardTails(bool on) { g_tails = on; }
void quiet(bool on) { g_quiet = on; }
void verbose(bool on) { g_verbose = on; }
size_t faultCount() { return g_faults; }

Stats& stats()
{
    static Stats s;
    return s;
}

std::vector<size_t>& executedPerEntry()
{
    static std::vector<size_t> v(entries().size());
    return v;
}

} // namespace nrkfuzz
