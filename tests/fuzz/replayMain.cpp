// The deterministic driver of the fuzz target, built with the library's own
// compiler and sanitizers: replays corpus files, then runs a fixed-seed sweep
// of generated inputs over every entry point.
//
//   norlak_fuzz_replay [--count N] [--shard I/N] [--filter REGEX] [--seeds DIR]
//                      [--statuses FILE] [--list] [FILE|DIR ...]
//
//   --count N      generated inputs per entry (default 0: replay only)
//   --shard I/N    only the corpus files and the generated rounds whose
//                  number is I modulo N (every entry is swept by every shard,
//                  so heavy entries spread evenly over the shards)
//   --filter RE    only entries whose name matches the extended regex RE
//   --seeds DIR    write one seed input per selected entry into DIR and exit
//   --list         list the entries without a shape (marking the built ones) and exit
//   --save DIR     write the generated inputs that found a fault into DIR
//   --statuses FILE  write every result the calls returned, per entry, into
//                  FILE (the reference's status check, tools/apiref.py)
//   --timeout S    the per-input limit in seconds of processor time (default
//                  30, the coverage-guided fuzzer's own; 0: none)
//   --self-test    plant faults in one member and require each to be reported
//   --verbose      print every call with its arguments and outcome
//
// Faults are counted and printed (the process goes on); the exit status is 1
// when there was any. An input that runs beyond the limit ends the process
// with its name, as a hang does under the fuzzer; the slowest input is named
// in the summary. Directories are read with their subdirectories. Entries
// whose implementation is built but that have no shape are printed as
// warnings. Sanitizer reports end the process as usual.
#include "fuzzEngine.h"

#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The files of a path: itself, or a directory's regular files and those of
// its subdirectories, in name order (hidden names left out).
std::vector<std::string> filesOf(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "norlak_fuzz_replay: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    if (!S_ISDIR(st.st_mode)) return {path};
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(path + "/" + e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (stat(name.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const std::vector<std::string> inner = filesOf(name);
            files.insert(files.end(), inner.begin(), inner.end());
        } else if (S_ISREG(st.st_mode)) {
            files.push_back(name);
        }
    }
    return files;
}

// ---- The per-input clock ----------------------------------------------------
//
// Processor time, not wall time: the limit holds on a loaded machine. A
// profiling timer (processor time of every thread) is armed for each input;
// when it fires the input is named and the process ends, as the fuzzer ends
// on a hang.

double g_limit = 30;
char g_running[512] = "";

void outOfTime(int)
{
    const char head[] = "nrkfuzz: FAULT the input ran beyond the per-input limit of processor time: ";
    [[maybe_unused]] ssize_t n = write(2, head, sizeof head - 1);
    n = write(2, g_running, std::strlen(g_running));
    n = write(2, "\n", 1);
    _exit(1);
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- Trapped checks ------------------------------------------------------------
//
// A build whose undefined-behaviour checks trap (-DNORLAK_UBSAN_TRAP=ON: no
// runtime prints a report) ends on SIGTRAP (aarch64's brk) or SIGILL
// (x86's ud2). The input and the call in progress are named, and on aarch64
// the check: clang's trap is brk #0x55NN, NN its number for the check.

#if defined(__aarch64__) && defined(__linux__)
// Only aarch64's trap carries the check's number (x86's ud2 none).
const char* checkName(unsigned n)
{
    // clang 14's numbers.
    switch (n) {
    case 0x00: return "signed addition overflow";
    case 0x01: return "unreachable code reached";
    case 0x03: return "division overflow or by zero";
    case 0x05: return "float to integer conversion out of range";
    case 0x0A: return "load of a value invalid for its type";
    case 0x0B: return "end of a value-returning function reached";
    case 0x0C: return "signed multiplication overflow";
    case 0x0D: return "signed negation overflow";
    case 0x10: return "null passed as a nonnull argument";
    case 0x12: return "index out of bounds";
    case 0x13: return "pointer overflow, an offset that wraps the address";
    case 0x14: return "shift out of bounds";
    case 0x15: return "signed subtraction overflow";
    case 0x16: return "null, misaligned or too small object";
    default: return "a check this list does not name";
    }
}
#endif

void trapped(int sig, siginfo_t*, void* context)
{
    char what[160];
    std::snprintf(what, sizeof what, "signal %d, a trap", sig);
#if defined(__aarch64__) && defined(__linux__)
    const uint64_t pc = static_cast<const ucontext_t*>(context)->uc_mcontext.pc;
    uint32_t insn = 0;
    std::memcpy(&insn, reinterpret_cast<const void*>(pc), sizeof insn);
    const unsigned imm = (insn >> 5) & 0xFFFF;
    if ((insn & 0xFFE0001F) == 0xD4200000 && imm >> 8 == 0x55)
        std::snprintf(what, sizeof what, "undefined behaviour, check 0x%02x: %s", imm & 0xFF, checkName(imm & 0xFF));
#else
    (void)context;
#endif
    std::fprintf(stderr, "nrkfuzz: FAULT %s, in %s\n", what, g_running);
    nrkfuzz::describeCallInProgress();
    _exit(1);
}

struct Slowest {
    double seconds = 0;
    std::string what;
};

// Runs one input under the clock, keeping the slowest.
void timed(const std::string& what, const uint8_t* data, size_t size, Slowest& slowest)
{
    std::snprintf(g_running, sizeof g_running, "%s", what.c_str());
    itimerval limit{};
    limit.it_value.tv_sec = static_cast<time_t>(g_limit);
    limit.it_value.tv_usec = static_cast<suseconds_t>((g_limit - static_cast<double>(limit.it_value.tv_sec)) * 1e6);
    if (g_limit > 0) setitimer(ITIMER_PROF, &limit, nullptr);
    const double t0 = processSeconds();
    LLVMFuzzerTestOneInput(data, size);
    const double spent = processSeconds() - t0;
    const itimerval off{};
    if (g_limit > 0) setitimer(ITIMER_PROF, &off, nullptr);
    if (spent > slowest.seconds) slowest = {spent, what};
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeInput(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A generated input for entry `index`: selector, mode, then random draws.
std::vector<uint8_t> generated(size_t index, uint32_t round)
{
    std::mt19937_64 random(0x4E524B46555A5AULL ^ (uint64_t(index) << 20) ^ round);
    std::vector<uint8_t> bytes(16 + random() % 240);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    bytes[0] = static_cast<uint8_t>(index >> 8);
    bytes[1] = static_cast<uint8_t>(index);
    bytes[2] = static_cast<uint8_t>(round % 2);
    return bytes;
}

// ---- Self-test: planted faults that the properties must report ---------------

// The faults the sweep of one entry reports over the first rounds.
size_t sweepFaults(size_t index, uint32_t rounds)
{
    const size_t before = nrkfuzz::faultCount();
    for (uint32_t round = 0; round < rounds; ++round) {
        const std::vector<uint8_t> bytes = generated(index, round);
        nrkfuzz::runInput(bytes.data(), bytes.size());
    }
    return nrkfuzz::faultCount() - before;
}

// What the planted AbsDiffu8 member does wrong.
enum class Plant { kPadding, kReadsPadding, kBeforeFirstRow, kPastLastRow, kSource, kNeonDiffers, kSilentScratchRefusal };
Plant g_plant;

template <int Slot>
void plantedAbsDiff(const uint8_t* src1, const uint8_t*, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                    uint32_t dstStride)
{
    const size_t step = dstStride ? dstStride : w;
    switch (g_plant) {
    case Plant::kPadding:
        if (h > 1 && step > w) dst[w] ^= 1;
        break;
    case Plant::kReadsPadding:
        // The first byte after the first source row, as a stride rounded
        // down or a row read one byte long would take it.
        if (h > 1 && srcStride > w) dst[0] = src1[w];
        break;
    case Plant::kBeforeFirstRow: dst[-1] ^= 1; break;
    case Plant::kPastLastRow:
        if (h > 0 && w > 0) dst[(h - 1) * step + w] ^= 1;
        break;
    case Plant::kSource: const_cast<uint8_t*>(src1)[0] ^= 1; break;
    case Plant::kNeonDiffers: dst[0] = Slot == 0 ? 1 : 2; break;
    case Plant::kSilentScratchRefusal:
        // A refusal counted, and counted as logged so that the frame adds
        // no record, though none reached the log.
        nrk::t_tally.lastRefusal = __atomic_add_fetch(&nrk::g_scratchRefusals, 1, __ATOMIC_RELAXED);
        nrk::t_tally.lastRecord = nrk::t_tally.lastRefusal;
        break;
    }
}

// The index of an entry in the table (its count when it has no shape, said).
size_t indexOf(const char* name)
{
    const auto& all = nrkfuzz::entries();
    size_t index = 0;
    while (index < all.size() && std::strcmp(all[index].name, name) != 0) ++index;
    if (index == all.size()) std::printf("self-test: %s has no shape\n", name);
    return index;
}

// ---- Self-test of the judgement of solutions -----------------------------------

// Hand-computed systems: a solution one float from the exact one passes, one
// that is off does not; NEON may be as poor as C within the slack.
int selfTestJudgement()
{
    using nrkfuzz::Residual;
    struct Case {
        const char* what;
        std::vector<float> A, b, c, v;
        size_t rows, cols;
        Residual::Form form;
        bool alike;
    };
    const float third = 2.0f / 3.0f, fiveThirds = 5.0f / 3.0f;
    const auto up = [](std::vector<float> x) {
        for (float& f : x) f = std::nextafter(f, f < 0 ? -HUGE_VALF : HUGE_VALF);
        return x;
    };
    // A = [4 1 0; 1 3 1; 0 1 2], A (1, 2, 3) = (6, 10, 8).
    const std::vector<float> spd{4, 1, 0, 1, 3, 1, 0, 1, 2}, rhs{6, 10, 8}, exact{1, 2, 3};
    // The lower triangle alone, the other entries anything.
    const std::vector<float> lower{4, 99, -7, 1, 3, 1e30f, 0, 1, 2};
    // Least squares: [1 0; 0 1; 1 1] x = (1, 2, 2) at x = (2/3, 5/3).
    const std::vector<float> tall{1, 0, 0, 1, 1, 1}, tallRhs{1, 2, 2};
    // A singular system no solution solves: C's residual is 1.
    const std::vector<float> flat{1, 1, 1, 1}, flatRhs{0, 2};
    const Case cases[] = {
        {"the exact solution, a float away", spd, rhs, exact, up(exact), 3, 3, Residual::kFull, true},
        {"a solution off by 0.1 in one element", spd, rhs, exact, {1, 2, 3.1f}, 3, 3, Residual::kFull, false},
        {"the lower triangle read alone", lower, rhs, exact, up(exact), 3, 3, Residual::kLower, true},
        {"the lower triangle, the upper one ignored", lower, rhs, exact, {1, 2, 3.1f}, 3, 3, Residual::kLower,
         false},
        {"least squares, a float away", tall, tallRhs, {third, fiveThirds}, up({third, fiveThirds}), 3, 2,
         Residual::kFull, true},
        {"least squares, off by 0.03", tall, tallRhs, {third, fiveThirds}, {0.7f, fiveThirds}, 3, 2,
         Residual::kFull, false},
        {"no solution, NEON as poor as C", flat, flatRhs, {1, 0}, {0, 1}, 2, 2, Residual::kFull, true},
        {"no solution, NEON far poorer than C", flat, flatRhs, {1, 0}, {1000, 1000}, 2, 2, Residual::kFull, false},
    };
    int failed = 0;
    for (const Case& k : cases) {
        const nrkfuzz::LinearSystem system{k.A.data(), k.b.data(), k.rows, k.cols, k.form};
        const bool alike = nrkfuzz::solvesAlike(system, k.c.data(), k.v.data(), 1e-3, nullptr);
        if (alike != k.alike) {
            std::printf("self-test: judgement of solutions: %s: %s\n", k.what, alike ? "PASSES" : "is REPORTED");
            ++failed;
        }
    }
    std::printf("self-test: the judgement of solutions %s\n", failed ? "FAILED" : "holds on hand-computed systems");
    return failed ? 1 : 0;
}

// A function's row of the dispatch table, put back as it was when the scope
// that planted members into it ends.
template <class Fn, size_t N>
struct SavedRow {
    Fn (&slots)[N];
    Fn saved[N];
    explicit SavedRow(Fn (&row)[N]) : slots(row) { std::memcpy(saved, row, sizeof saved); }
    ~SavedRow() { std::memcpy(slots, saved, sizeof saved); }
    SavedRow(const SavedRow&) = delete;
    SavedRow& operator=(const SavedRow&) = delete;
};

// A NEON solver whose solutions lie a float from C's is not reported by the
// sweep of nrkSolveLDLf32.
pfnnrkSolveLDLf32 g_ldlC = nullptr;

int32_t plantedLDL(float32_t* A, const float32_t* b, float32_t* diag, uint32_t N, float32_t* x)
{
    const int32_t r = g_ldlC(A, b, diag, N, x);
    if (r == 1)  // away from zero (zeros stay: sums of zeros are zero)
        for (uint32_t i = 0; i < N; ++i)
            if (x[i] != 0) x[i] = std::nextafter(x[i], x[i] < 0 ? -HUGE_VALF : HUGE_VALF);
    return r;
}

int selfTestSolverSweep()
{
    const size_t index = indexOf("nrkSolveLDLf32");
    if (index == nrkfuzz::entries().size()) return 1;
    SavedRow row(nrkFuncTable.nrkSolveLDLf32_);
    auto& slots = row.slots;
    g_ldlC = row.saved[NRK_IMPL_C];
    for (int s = 0; s < NRK_IMPL_MAX; ++s) slots[s] = s == NRK_IMPL_Tamsa ? &plantedLDL : g_ldlC;
    nrkfuzz::quiet(false);  // a report where none is due is shown
    const bool reported = sweepFaults(index, 400) > 0;
    nrkfuzz::quiet(true);
    std::printf("self-test: NEON solutions a float from C's %s\n", reported ? "are REPORTED" : "pass the sweep");
    return reported ? 1 : 0;
}

// A zero stride the comment does not default (nrkVecNormalize36s8f32 steps
// its vectors srcStride bytes apart, zero included) read below the entry as
// a default of its own: both members take a zero srcStride as the packed 36
// bytes. The engine lays such a stride out as rows 0 bytes apart, so the
// planted member reads past the block: with guard tails (as without
// sanitizers) that is reported, not fatal.
pfnnrkVecNormalize36s8f32 g_vecC = nullptr;

int32_t plantedVecNormalize(const int8_t* src, uint32_t srcStride, const float32_t* invLen, uint32_t numVecs,
                            float32_t reqNorm, float32_t* dst, int32_t* stopBuild)
{
    return g_vecC(src, srcStride ? srcStride : 36, invLen, numVecs, reqNorm, dst, stopBuild);
}

int selfTestZeroStride()
{
    const size_t index = indexOf("nrkVecNormalize36s8f32");
    if (index == nrkfuzz::entries().size()) return 1;
    SavedRow row(nrkFuncTable.nrkVecNormalize36s8f32_);
    auto& slots = row.slots;
    const auto& saved = row.saved;
    g_vecC = saved[NRK_IMPL_C];
    nrkfuzz::guardTails(true);
    // Unplanted, the sweep is clean; planted, the default below the entry is reported.
    size_t faults[2] = {};
    for (int planted = 0; planted < 2; ++planted) {
        for (int s = 0; s < NRK_IMPL_MAX; ++s) slots[s] = planted ? &plantedVecNormalize : saved[s];
        faults[planted] = sweepFaults(index, 200);
    }
    nrkfuzz::guardTails(false);
    const bool holds = faults[0] == 0 && faults[1] > 0;
    std::printf("self-test: a zero stride read as a default below the entry %s (%zu faults unplanted, %zu planted)\n",
                holds ? "is reported" : "went UNNOTICED", faults[0], faults[1]);
    return holds ? 0 : 1;
}

// Each planted fault must be reported by the sweep of nrkAbsDiffu8.
int selfTest()
{
    const size_t index = indexOf("nrkAbsDiffu8");
    if (index == nrkfuzz::entries().size()) return 1;
    // The first mode change installs the NEON members: make it before planting.
    nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE);
    nrkfuzz::countFaults(true);
    nrkfuzz::quiet(true);
    int failed = 0;
    const std::pair<Plant, const char*> plants[] = {{Plant::kPadding, "a write into the padding between rows"},
                                                    {Plant::kReadsPadding, "a read of the padding between rows"},
                                                    {Plant::kBeforeFirstRow, "a write before the first row"},
                                                    {Plant::kPastLastRow, "a write past the last row"},
                                                    {Plant::kSource, "a write into a source"},
                                                    {Plant::kNeonDiffers, "NEON bytes that differ from C"},
                                                    {Plant::kSilentScratchRefusal,
                                                     "a refused scratch request that left no record"}};
    {
        SavedRow row(nrkFuncTable.nrkAbsDiffu8_);
        for (const auto& [plant, what] : plants) {
            g_plant = plant;
            // Past the last row the sanitizers would end the process: the
            // guard after every block reports it, as in a build without them.
            nrkfuzz::guardTails(plant == Plant::kPastLastRow);
            for (int s = 0; s < NRK_IMPL_MAX; ++s)
                row.slots[s] = s == NRK_IMPL_Tamsa ? &plantedAbsDiff<1> : &plantedAbsDiff<0>;
            const bool caught = sweepFaults(index, 200) > 0;
            std::printf("self-test: %s %s\n", what, caught ? "is reported" : "went UNNOTICED");
            failed += !caught;
        }
        nrkfuzz::guardTails(false);
    }
    failed += selfTestJudgement();
    failed += selfTestSolverSweep();
    failed += selfTestZeroStride();
    std::printf("%d passed, %d failed\n", static_cast<int>(std::size(plants)) + 3 - failed, failed);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    uint32_t count = 0, shard = 0, shards = 1;
    std::string seeds, save, statuses;
    bool list = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--count" && i + 1 < argc)
            count = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--shard" && i + 1 < argc)
            std::sscanf(argv[++i], "%u/%u", &shard, &shards);
        else if (a == "--filter" && i + 1 < argc)
            nrkfuzz::setFilter(argv[++i]);
        else if (a == "--seeds" && i + 1 < argc)
            seeds = argv[++i];
        else if (a == "--list")
            list = true;
        else if (a == "--verbose") {
            // Line by line, so that the call a sanitizer ends is the last one shown.
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            nrkfuzz::verbose(true);
        }
        else if (a == "--self-test")
            return selfTest();
        else if (a == "--save" && i + 1 < argc)
            save = argv[++i];
        else if (a == "--statuses" && i + 1 < argc)
            statuses = argv[++i];
        else if (a == "--timeout" && i + 1 < argc)
            g_limit = std::strtod(argv[++i], nullptr);
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "norlak_fuzz_replay: unknown option %s\n", a.c_str());
            return 2;
        } else
            inputs.push_back(a);
    }
    if (shards == 0 || shard >= shards) shard = 0, shards = 1;
    const auto& all = nrkfuzz::entries();
    if (list) {
        size_t n = 0;
        size_t built = 0;
        for (const auto& e : all) {
            if (!e.missing[0]) continue;
            const bool b = std::any_of(e.members.begin(), e.members.end(),
                                       [](const nrkfuzz::Member& m) { return m.slots[NRK_IMPL_C] != nullptr; });
            std::printf("%s%s: %s\n", e.name, b ? " (built)" : "", e.missing);
            ++n, built += b;
        }
        std::printf("%zu of %zu entry points have no shape, %zu of them built\n", n, all.size(), built);
        return 0;
    }
    if (!seeds.empty()) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (!nrkfuzz::selected(i)) continue;
            writeInput(seeds + "/seed-" + all[i].name, generated(i, 0));
        }
        return 0;
    }
    nrkfuzz::countFaults(true);
    nrkfuzz::recordResults(!statuses.empty());
    if (g_limit > 0) signal(SIGPROF, outOfTime);
    struct sigaction trap{};
    trap.sa_sigaction = trapped;
    trap.sa_flags = SA_SIGINFO;
    sigaction(SIGTRAP, &trap, nullptr);
    sigaction(SIGILL, &trap, nullptr);
    Slowest slowest;

    size_t replayed = 0, listed = 0;
    for (const std::string& path : inputs)
        for (const std::string& file : filesOf(path)) {
            if (listed++ % shards != shard) continue;
            const std::vector<uint8_t> bytes = readFile(file);
            const size_t before = nrkfuzz::faultCount();
            timed("input " + file, bytes.data(), bytes.size(), slowest);
            if (nrkfuzz::faultCount() != before) std::fprintf(stderr, "    (input %s)\n", file.c_str());
            ++replayed;
        }

    size_t swept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!nrkfuzz::selected(i)) continue;
        for (uint32_t round = shard; round < count; round += shards) {
            const std::vector<uint8_t> bytes = generated(i, round);
            const size_t before = nrkfuzz::faultCount();
            timed(std::string(all[i].name) + " sweep round " + std::to_string(round), bytes.data(), bytes.size(),
                  slowest);
            if (nrkfuzz::faultCount() != before) {
                std::fprintf(stderr, "    (sweep round %u)\n", round);
                if (!save.empty()) writeInput(save + "/fault-" + all[i].name + "-" + std::to_string(round), bytes);
            }
        }
        swept += count > shard;
    }

    const nrkfuzz::Stats& st = nrkfuzz::stats();
    std::printf("norlak_fuzz_replay: %zu corpus inputs, %zu entries x %u generated inputs: %zu calls, %zu refused, "
                "%zu refused as unbuilt, %zu executed, %zu compared C with NEON, %zu too large to run, %zu without "
                "a shape\n",
                replayed, swept, count, st.runs, st.refused, st.unbuilt, st.executed, st.compared, st.tooLarge,
                st.unshaped);
    if (!slowest.what.empty())
        std::printf("slowest: %s, %.2f s of processor time (limit %g s)\n", slowest.what.c_str(), slowest.seconds,
                    g_limit);
    // An entry whose implementation is built but whose pointers the patterns
    // of genShapes.py do not describe runs its checks only: it is listed as a
    // warning (its family adds rows to tests/fuzz/shapes.txt), not a fault, so
    // that a family landing without its rows does not break the test command.
    size_t unshaped = 0;
    if (count > 0)
        for (size_t i = 0; i < all.size(); ++i)
            if (i % shards == shard && nrkfuzz::selected(i) && all[i].missing[0])
                for (const auto& m : all[i].members)
                    if (m.slots[NRK_IMPL_C]) {
                        std::printf("WARNING built but not fuzzed (add its rows to tests/fuzz/shapes.txt): %s: %s\n",
                                    all[i].name, all[i].missing);
                        ++unshaped;
                        break;
                    }
    if (unshaped) std::printf("%zu built entries without a shape (warnings, not failures)\n", unshaped);
    if (!statuses.empty() && !nrkfuzz::writeResults(statuses.c_str())) {
        std::fprintf(stderr, "norlak_fuzz_replay: cannot write %s\n", statuses.c_str());
        return 2;
    }
    const size_t faults = nrkfuzz::faultCount();
    std::printf("%zu passed, %zu failed\n", st.runs - std::min(st.runs, faults), faults);
    return faults ? 1 : 0;
}
