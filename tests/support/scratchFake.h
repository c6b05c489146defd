// A scratch-memory service that refuses one chosen request, for the tests
// of what an implementation does without its scratch memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nrktest {

// While alive, the scratch pointers (aligned and unaligned requests, counted
// together from 1) refuse request number refuseAt (0: none) and count what
// is obtained and released. Not nestable.
class RefuseScratch {
  public:
    explicit RefuseScratch(int refuseAt);
    ~RefuseScratch();
    RefuseScratch(const RefuseScratch&) = delete;
    RefuseScratch& operator=(const RefuseScratch&) = delete;

    int requests() const;
    int obtained() const;
    int released() const;
    // Bytes of each request in order, refused ones included.
    const uint64_t* sizes() const;
};

} // namespace nrktest
