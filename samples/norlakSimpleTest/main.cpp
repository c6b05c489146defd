// Sample program: the calling sequence of an application. In the
// CPU-performance mode it splits an interleaved two-channel 3840x2160 image
// into two planes, converts a YCbCr 4:2:2 pseudo-planar image of the same
// size to 4:2:0 pseudo-planar, checks the two planes by their byte sums and
// prints the verdict; the whole pass runs twice.
//
// Exit status: 0 when both passes match, 1 when a pass reports a mismatch
// or an allocation fails (the program then stops after releasing what the
// pass obtained).
#include <norlak/norlak.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr uint32_t kWidth = 3840;
constexpr uint32_t kHeight = 2160;
constexpr uint32_t kPairStride = 7680;
constexpr uint32_t kAlign = 128;
constexpr uint32_t kExpectedCrc1 = 0x7E117000; // 8294400 x 0xFF
constexpr uint32_t kExpectedCrc2 = 0x433C8000; // 8294400 x 0x88

// Byte sum, wrapping modulo 2^32.
inline uint32_t calculate_crc(const uint8_t* buffer, uint32_t length)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) sum += buffer[i];
    return sum;
}

void line(const char* text) { std::printf("%s\n", text); }

struct Buffer {
    const char* name;
    uint32_t bytes;
    uint8_t* data;
};

enum PassResult { kMatch, kMismatch, kNoMemory };

PassResult runPass()
{
    nrkSetOperationMode(NORLAK_OP_CPU_PERFORMANCE);
    nrkMemInit();

    Buffer buffers[] = {
        {"srcY_f", 8294400, nullptr}, {"srcC_f", 8294400, nullptr}, {"dstY_f", 8294400, nullptr},
        {"dstC_f", 4147200, nullptr}, {"src_f", 20736000, nullptr}, {"dst0_f", 8294400, nullptr},
        {"dst1_f", 8294400, nullptr},
    };
    PassResult result = kMatch;
    for (Buffer& b : buffers) {
        b.data = static_cast<uint8_t*>(nrkMemAlloc(b.bytes, kAlign));
        if (!b.data) {
            std::printf("\n ******* Allocation of %s (%u bytes) failed \n", b.name, b.bytes);
            result = kNoMemory;
            break;
        }
    }

    if (result == kMatch) {
        uint8_t* srcY_f = buffers[0].data;
        uint8_t* srcC_f = buffers[1].data;
        uint8_t* dstY_f = buffers[2].data;
        uint8_t* dstC_f = buffers[3].data;
        uint8_t* src_f = buffers[4].data;
        uint8_t* dst0_f = buffers[5].data;
        uint8_t* dst1_f = buffers[6].data;

        line("\n ******* Starting Deinterleave function ");
        std::printf("srcWidth: %d srcHeight: %d srcStride: %d  \n\n", static_cast<int>(kWidth),
                    static_cast<int>(kHeight), static_cast<int>(kPairStride));

        // Every 16-bit element 0x88FF: the byte pairs 0xFF, 0x88 in memory.
        uint16_t* src16 = reinterpret_cast<uint16_t*>(src_f);
        for (uint32_t i = 0; i < buffers[4].bytes / 2; ++i) src16[i] = 0x88FF;

        nrkDeinterleaveu8(src_f, kWidth, kHeight, kPairStride, dst0_f, 0, dst1_f, 0);

        line("dst0_f: ");
        for (int i = 0; i < 50; ++i) std::printf("%02X \n", static_cast<unsigned>(dst0_f[i]));
        line("\ndst1_f: ");
        for (int i = 0; i < 50; ++i) std::printf("%02X \n", static_cast<unsigned>(dst1_f[i]));

        const uint32_t crc1 = calculate_crc(dst0_f, buffers[5].bytes);
        const uint32_t crc2 = calculate_crc(dst1_f, buffers[6].bytes);

        line("\n ******* Exited Deinterleave function and calling color function ");
        std::printf("srcWidth: %d srcHeight: %d \n\n", static_cast<int>(kWidth), static_cast<int>(kHeight));

        nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8(srcY_f, srcC_f, kWidth, kHeight, kWidth, kWidth, dstY_f,
                                                             dstC_f, kWidth, kWidth);

        line("\n ******* Exited color function ");
        line("\n ******* Checking the results ");
        if (crc1 == kExpectedCrc1 && crc2 == kExpectedCrc2) {
            line("\n ******* Results match, Deinterleave Test passed ");
        } else {
            line("\n ******* Results mismatch, Deinterleave Test failed ");
            result = kMismatch;
        }
    }

    for (Buffer& b : buffers)
        if (b.data) nrkMemFree(b.data);
    nrkMemDeInit();
    nrkCleanUp();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    line("\n ---------------- test start--------------------- \n");
    bool failed = false;
    for (int pass = 0; pass < 2; ++pass) {
        const PassResult result = runPass();
        if (result == kNoMemory) return 1;
        failed = failed || result == kMismatch;
    }
    line("\n --------------------test end--------------------------");
    return failed ? 1 : 0;
}
