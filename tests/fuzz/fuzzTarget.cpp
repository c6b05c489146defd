// The fuzz target: LLVMFuzzerTestOneInput over every exported entry point,
// with the shape table generated from the declarations.
#include "fuzzEngine.h"

#include <cstdlib>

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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nrkfuzz::setFilter(std::getenv("NORLAK_FUZZ_ENTRIES"));
    return 0;
}

// Inputs that pick an entry outside the filter are kept out of the corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return nrkfuzz::runInput(data, size) ? 0 : -1;
}
