// Scratch service that refuses requests on demand, for the paths that must
// end in order when memory is short. While a ScratchFault is alive it stands
// in for the library's scratch pointers (aligned and unaligned requests are
// counted together, from 0), refuses the requests it was told to and counts
// the blocks handed out and not yet released; it restores the service when
// it goes out of scope.
//
//   { ScratchFault probe; call(); n = probe.requests(); }        // how many
//   for (int i = 0; i < n; ++i) {
//       ScratchFault fault(i);                                    // refuse the i-th
//       EXPECT_EQ(call(), NORLAK_ENORES);
//       EXPECT_EQ(fault.outstanding(), 0);
//   }
#pragma once

#include <cstdint>
#include <vector>

namespace nrktest {

class ScratchFault {
  public:
    static constexpr int kNone = -1;
    static constexpr int kAll = 1 << 30;

    // Refuses requests first .. first + count - 1.
    explicit ScratchFault(int first = kNone, int count = 1);
    ~ScratchFault();
    ScratchFault(const ScratchFault&) = delete;
    ScratchFault& operator=(const ScratchFault&) = delete;

    int requests() const; // made so far
    int refused() const;
    int obtained() const; // blocks handed out
    int released() const; // of those, given back
    const std::vector<uint32_t>& sizes() const; // of every request, refused ones included
    int outstanding() const; // handed out and not released
};

// The same, counted from 1: refuses the n-th request only (0 refuses none).
class RefuseScratch : public ScratchFault {
  public:
    explicit RefuseScratch(int n) : ScratchFault(n == 0 ? kNone : n - 1) {}
};

} // namespace nrktest
