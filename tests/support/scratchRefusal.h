// A scratch service for tests of failure paths: while alive it serves the
// library's scratch requests (aligned and unaligned, counted together) from
// the heap, refuses the n-th one (n = 0 refuses none), and counts what was
// asked for and what came back. Not nestable; single-threaded callers.
//
//   for (int n = 1; n <= 3; ++n) {
//       RefuseScratch scratch(n);
//       EXPECT_EQ(nrkFoo(...), NORLAK_ENORES);
//       EXPECT_EQ(scratch.outstanding(), 0);
//   }
#pragma once

#include "common/norlakMem.h"

#include <cstdint>
#include <vector>

namespace nrktest {

class RefuseScratch {
  public:
    explicit RefuseScratch(int refuse);
    ~RefuseScratch();
    RefuseScratch(const RefuseScratch&) = delete;
    RefuseScratch& operator=(const RefuseScratch&) = delete;

    // Requests made so far (the refused one included) and their sizes.
    int requests() const;
    const std::vector<uint32_t>& sizes() const;
    // Blocks served and not yet released.
    int outstanding() const;

  private:
    pfnnrkGetScratchBufferAligned savedAligned_;
    pfnnrkGetScratchBufferUnaligned savedUnaligned_;
    pfnnrkReleaseScratchBuffer savedRelease_;
};

} // namespace nrktest
