// The fuzz target: LLVMFuzzerTestOneInput over every exported entry point,
// with the shape table generated from the declarations.
#include "fuzzEngine.h"

#include <cstdlib>
#include <string>

namespace nrkfuzz {

// The generated shape table, in four parts (fuzzShapes0.cpp ..).
std::vector<Entry> shapesPart0();
std::vector<Entry> shapesPart1();
std::vector<Entry> shapesPart2();
std::vector<Entry> shapesPart3();

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> all = [] {
        std::vector<Entry> v;
        for (auto part : {shapesPart0, shapesPart1, shapesPart2, shapesPart3}) {
            std::vector<Entry> p = part();
            v.insert(v.end(), p.begin(), p.end());
        }
        return v;
    }();
    return all;
}

} // namespace nrkfuzz

extern "C" int LLVMFuzzerInitialize([[maybe_unused]] int* argc, [[maybe_unused]] char*** argv)
{
    nrkfuzz::setFilter(std::getenv("NORLAK_FUZZ_ENTRIES"));
#ifdef NRK_FUZZ_LIBFUZZER
    // libFuzzer's flags name where it keeps a crashing input (default: the
    // working directory); the engine saves it there when a sanitizer ends
    // the process (saveOnDeath).
    std::string prefix, exact;
    for (int i = 1; i < *argc; ++i) {
        const std::string a = (*argv)[i];
        if (a.rfind("-artifact_prefix=", 0) == 0) prefix = a.substr(17);
        if (a.rfind("-exact_artifact_path=", 0) == 0) exact = a.substr(21);
    }
    nrkfuzz::saveOnDeath(prefix.c_str(), exact.c_str());
#endif
    return 0;
}

// Inputs that pick an entry outside the filter are kept out of the corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return nrkfuzz::runInput(data, size) ? 0 : -1;
}
