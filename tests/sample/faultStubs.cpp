// Fault injection for the sample program's failure paths: linked into a
// second build of the program, these definitions stand in front of the
// library's (the library's own are reached with RTLD_NEXT). The variable
// NRK_SAMPLE_FAULT picks the fault:
//   swap   the deinterleave writes the two planes the other way round
//   alloc  the fifth allocation of each pass (src_f) fails
#include <norlak/norlak.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

bool fault(const char* name)
{
    const char* v = std::getenv("NRK_SAMPLE_FAULT");
    return v && std::strcmp(v, name) == 0;
}

template <class F>
F next(const char* symbol)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" void nrkDeinterleaveu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint8_t* dst0, uint32_t dst0Stride, uint8_t* dst1, uint32_t dst1Stride)
{
    static const auto real = next<decltype(&nrkDeinterleaveu8)>("nrkDeinterleaveu8");
    if (fault("swap"))
        real(src, srcWidth, srcHeight, srcStride, dst1, dst1Stride, dst0, dst0Stride);
    else
        real(src, srcWidth, srcHeight, srcStride, dst0, dst0Stride, dst1, dst1Stride);
}

extern "C" void* nrkMemAlloc(uint32_t nBytes, uint32_t alignment)
{
    static const auto real = next<decltype(&nrkMemAlloc)>("nrkMemAlloc");
    static int calls = 0;
    ++calls;
    if (fault("alloc") && calls % 7 == 5) return nullptr;
    return real(nBytes, alignment);
}
