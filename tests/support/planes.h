// C-against-NEON comparison harness: guarded image planes of awkward
// geometries, and a runner that executes the same body under the C binding
// and under the NEON binding and requires identical bytes and intact guards.
//
//   for (const Geometry& g : awkwardGeometries()) {
//       const Plane src(2 * g.width, g.height, g.layout, 1, Plane::kSource);
//       expectSameUnderBothBindings("nrkFoo " + g.name(), {{g.width, g.height, g.layout}},
//                                   [&](std::vector<Plane>& out) {
//                                       nrkFuncTable.nrkFoou8_[NRK_IMPL_C](src.data(), ..., out[0].data(), ...);
//                                   });
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace nrktest {

// How the rows of a plane lie in memory: padding bytes after each row (the
// stride is the row length plus the padding) and the offset of the first
// byte from a 64-byte boundary.
struct Layout {
    uint32_t pad;
    uint32_t misalign;
    const char* name;
};

inline constexpr Layout kPacked{0, 0, "packed"};
inline constexpr Layout kPadded{13, 0, "padded+13"};
// Padding of whole elements of any size (images of 16-bit, 32-bit or float
// elements refuse strides of part elements unless they state a rounding).
inline constexpr Layout kWholePadded{16, 0, "padded+16"};
inline constexpr Layout kMisaligned{5, 3, "misaligned+3"};

struct Geometry {
    uint32_t width;
    uint32_t height;
    Layout layout;
    std::string name() const;
};

// Widths 1, 2, 7, 15, 16, 17, 33, 64, 100 by heights 1, 2, 3, 5, 17; the
// three layouts rotate so that every width meets each of them.
const std::vector<Geometry>& awkwardGeometries();

// rows x rowBytes payload bytes, random from a seed. Every other byte of the
// block (before the first row, the padding between rows, after the last row)
// holds a known guard pattern. A source plane has no guard after its last
// row: that row ends where the heap block ends, so a sanitizer reports any
// read past it.
class Plane {
  public:
    enum Kind { kDestination, kSource };

    Plane(size_t rowBytes, size_t rows, Layout layout, uint32_t seed, Kind kind = kDestination);

    uint8_t* data() { return block_.get() + first_; }
    const uint8_t* data() const { return block_.get() + first_; }
    uint8_t* row(size_t r) { return data() + r * stride_; }
    const uint8_t* row(size_t r) const { return data() + r * stride_; }
    uint32_t stride() const { return static_cast<uint32_t>(stride_); }
    size_t rowBytes() const { return rowBytes_; }
    size_t rows() const { return rows_; }

    bool guardsIntact() const { return guardReport().empty(); }
    // Empty when intact, else where the first damaged guard byte is.
    std::string guardReport() const;

  private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    bool isPayload(size_t offset) const;

    size_t rowBytes_, rows_, stride_, first_, size_;
    std::unique_ptr<uint8_t, Free> block_;
};

// Empty when the payloads are equal, else the first differing byte.
std::string firstDifference(const Plane& a, const Plane& b);

// Payload bytes of one row, and of all rows one after the other.
std::vector<uint8_t> rowOf(const Plane& p, size_t r);
std::vector<uint8_t> payloadOf(const Plane& p);

// A plane whose rows hold the given bytes (rows of equal length).
Plane planeOf(const std::vector<std::vector<uint8_t>>& rows, Layout layout = kPadded,
              Plane::Kind kind = Plane::kSource);

// A large anonymous mapping that takes memory only where it is touched, for
// planes whose rows lie gigabytes apart; null data() when the system
// refuses it.
class SparseBlock {
  public:
    explicit SparseBlock(size_t bytes);
    ~SparseBlock();
    SparseBlock(const SparseBlock&) = delete;
    SparseBlock& operator=(const SparseBlock&) = delete;
    uint8_t* data() const { return data_; }

  private:
    uint8_t* data_;
    size_t bytes_;
};

// Shape of an output plane for expectSameUnderBothBindings.
struct PlaneShape {
    size_t rowBytes;
    size_t rows;
    Layout layout;
};

enum class Binding { C, Neon };

// C: the ARM unit mode (every function and helper pointer on C);
// Neon: the CPU-performance mode (helper pointers on NEON kernels, NEON
// table functions selected).
void bind(Binding binding);

const char* nameOf(Binding binding);

// True when the two bindings leave different non-null kernels in a helper
// pointer (NEON built and switched in); the C binding stays in place.
template <class Pointer>
bool bindingsSwitch(const Pointer& helper)
{
    bind(Binding::Neon);
    const Pointer neon = __atomic_load_n(&helper, __ATOMIC_RELAXED);
    bind(Binding::C);
    const Pointer c = __atomic_load_n(&helper, __ATOMIC_RELAXED);
    return c && neon && c != neon;
}

// Runs body once under each binding (C first) and leaves the C binding in
// place; for fixtures whose expected bytes are known.
void forEachBinding(const std::function<void(Binding)>& body);

// Runs body under each binding on fresh output planes of the given shapes
// with identical contents, then expects equal outputs and intact guards;
// context (function and geometry) heads every failure message. Leaves the
// C binding in place.
void expectSameUnderBothBindings(const std::string& context, const std::vector<PlaneShape>& outputs,
                                 const std::function<void(std::vector<Plane>&)>& body);

// A row kernel reached through a helper pointer, seen as source rows and
// output rows whose byte counts follow from the kernel's length argument.
// call reads the helper pointer, so that the binding decides the kernel.
struct RowKernelCase {
    const char* name;
    std::vector<std::function<size_t(size_t)>> sourceBytes;
    std::vector<std::function<size_t(size_t)>> outputBytes;
    std::function<void(const std::vector<Plane>& sources, std::vector<Plane>& outputs, uint32_t length)> call;
};

inline void PrintTo(const RowKernelCase& kernel, std::ostream* os) { *os << kernel.name; }

// Test-name generator for parameters with a name member.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

// The kernel under both bindings for each length, on one random row per
// source (ending where its heap block ends) and guarded output rows.
void expectRowKernelSameUnderBothBindings(const RowKernelCase& kernel, const std::vector<uint32_t>& lengths);

} // namespace nrktest
