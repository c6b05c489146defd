/* Instruction counter for qemu-aarch64 (a TCG plugin; tools/insncount.py
 * builds it with the host compiler and loads it as
 * `qemu-aarch64 -plugin insncount_plugin.so,out=FILE ...`).
 *
 * Every translated block gets an execution callback carrying its number of
 * instructions; the callback adds it to the counter of the vCPU (guest
 * thread) that runs it. A callback rather than an inline add: inline adds to
 * one shared counter lose increments when several guest threads run at
 * once, and the per-vCPU counters need no atomics since only their own
 * thread writes them. A block whose first instruction lies in the marker
 * function resets every counter, so the total is what the guest executed
 * from the last call of the marker on. At exit the sum over all vCPUs is
 * written to FILE (or "no-marker" when the marker never ran).
 *
 * The emulator ships no plugin header, so the few functions of its plugin
 * interface used here are declared below, as that interface documents them
 * (interface version 1, the emulator's 7.x releases). */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
typedef struct qemu_info_t qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
const char* qemu_plugin_insn_symbol(const struct qemu_plugin_insn* insn);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

static const char kMarker[] = "nrkbenchCountFromHere";

/* User-mode vCPU indices grow with the threads the guest has started; a
 * thread's index may be reused after it ends, which only adds to the same
 * sum. One cache line per vCPU keeps the threads off each other's lines. */
enum { kMaxVcpus = 4096 };
static struct {
    uint64_t count;
    uint8_t pad[56];
} counters[kMaxVcpus];
static bool markerSeen;
static bool tooManyVcpus;
static char outPath[4096];

/* A block's user data is its instruction count, its low bit set when the
 * block starts in the marker. */
static void onBlock(unsigned int vcpu, void* data)
{
    const uintptr_t d = (uintptr_t)data;
    if (vcpu >= kMaxVcpus) {
        tooManyVcpus = true;
        return;
    }
    if (d & 1) {
        /* Only the starting thread runs when the program calls the marker. */
        for (unsigned int i = 0; i < kMaxVcpus; ++i) counters[i].count = 0;
        markerSeen = true;
    }
    counters[vcpu].count += d >> 1;
}

static void onTranslate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    const size_t n = qemu_plugin_tb_n_insns(tb);
    if (n == 0) return;
    const char* symbol = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0));
    const uintptr_t marker = symbol && strcmp(symbol, kMarker) == 0;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, onBlock, QEMU_PLUGIN_CB_NO_REGS, (void*)((n << 1) | marker));
}

static void onExit(qemu_plugin_id_t id, void* data)
{
    (void)id;
    (void)data;
    uint64_t total = 0;
    for (unsigned int i = 0; i < kMaxVcpus; ++i) total += counters[i].count;
    FILE* f = fopen(outPath, "w");
    if (!f) return;
    if (tooManyVcpus)
        fprintf(f, "too-many-threads\n");
    else if (!markerSeen)
        fprintf(f, "no-marker\n");
    else
        fprintf(f, "%llu\n", (unsigned long long)total);
    fclose(f);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info,
                                                               int argc, char** argv)
{
    (void)info;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "out=", 4) == 0 && strlen(argv[i] + 4) < sizeof outPath) strcpy(outPath, argv[i] + 4);
    }
    if (!outPath[0]) {
        fprintf(stderr, "insncount plugin: out=FILE is required\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, onTranslate);
    qemu_plugin_register_atexit_cb(id, onExit, NULL);
    return 0;
}
