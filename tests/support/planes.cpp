/*
 * Builds byte planes wrapped in guard bytes, runs a body on them under the C binding and then the
 * NEON one, and reports the first differing byte or overwritten guard of each output. A plane's
 * bytes follow from its shape and seed, so both runs start equal. The row-kernel runner only
 * prepares sources and shapes and hands over to the general one. The binding is shared state, so
 * the runners go back to C when done.
 */
#include "support/planes.h"

#include <norlak/norlak.h>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <random>

namespace nrktest {

namespace {

constexpr size_t kFrontGuard = 64;
constexpr size_t kBackGuard = 32;
constexpr std::align_val_t kBlockAlign{64};

// The pattern varies with the offset, so a constant fill or a shifted copy running over the guards
// shows up. Offset 0 gives 0xA5 and offset 1 gives 0xA5 ^ 29 = 0xB8.
uint8_t guardByte(size_t offset) { return static_cast<uint8_t>(0xA5 ^ (offset * 29)); }

std::string hex(uint8_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
}

} // namespace

std::string Geometry::name() const
{
    return std::to_string(width) + "x" + std::to_string(height) + " " + layout.name;
}

const std::vector<Geometry>& awkwardGeometries()
{
    static const std::vector<Geometry> all = [] {
        const uint32_t widths[] = {1, 2, 7, 15, 16, 17, 33, 64, 100};
        const uint32_t heights[] = {1, 2, 3, 5, 17};
        const Layout layouts[] = {kPacked, kPadded, kMisaligned};
        std::vector<Geometry> list;
        // The layout index is (w + h) % 3, so five heights reach all three layouts at any width:
        // width 15 (w = 3) takes packed, padded, misaligned, packed, padded.
        for (size_t w = 0; w < std::size(widths); ++w)
            for (size_t h = 0; h < std::size(heights); ++h)
                list.push_back({widths[w], heights[h], layouts[(w + h) % std::size(layouts)]});
        return list;
    }();
    return all;
}

// Aligned new[] must be paired with delete[] of the same alignment, which the default deleter
// would not call.
void Plane::Free::operator()(uint8_t* p) const { ::operator delete[](p, kBlockAlign); }

Plane::Plane(size_t rowBytes, size_t rows, Layout layout, uint32_t seed, Kind kind)
    : rowBytes_(rowBytes), rows_(rows), stride_(rowBytes + layout.pad), first_(kFrontGuard + layout.misalign)
{
    // The last row carries no padding. Two rows of 7 bytes with 13 of padding give a stride of 20
    // and a span of 27, so without misalignment the block is 64 + 27 = 91 bytes for a source and
    // 123 for a destination.
    const size_t span = rows ? (rows - 1) * stride_ + rowBytes : 0;
    size_ = first_ + span + (kind == kSource ? 0 : kBackGuard);
    block_.reset(static_cast<uint8_t*>(::operator new[](size_, kBlockAlign)));
    std::mt19937 random(seed);
    // The generator advances only on payload bytes, so one seed gives the same payload in any
    // layout.
    for (size_t i = 0; i < size_; ++i) block_.get()[i] = isPayload(i) ? static_cast<uint8_t>(random()) : guardByte(i);
}

bool Plane::isPayload(size_t offset) const
{
    // Returning early for empty rows also avoids dividing by a zero stride.
    if (offset < first_ || rowBytes_ == 0) return false;
    const size_t inside = offset - first_;
    return inside / stride_ < rows_ && inside % stride_ < rowBytes_;
}

std::string Plane::guardReport() const
{
    for (size_t i = 0; i < size_; ++i) {
        if (isPayload(i) || block_.get()[i] == guardByte(i)) continue;
        if (i < first_) return "guard byte " + std::to_string(first_ - i) + " before the first row was written";
        const size_t inside = i - first_;
        // A zero stride counts as past the last row, which keeps the modulo below from running.
        // With two rows of 7 and a stride of 20, inside 7 is padding byte 0 after row 0, and
        // inside 27 is guard byte 0 after the last row.
        const size_t row = stride_ ? inside / stride_ : rows_;
        if (row >= rows_ || (row == rows_ - 1 && inside % stride_ >= rowBytes_))
            return "guard byte " + std::to_string(inside - (rows_ ? (rows_ - 1) * stride_ + rowBytes_ : 0)) +
                   " after the last row was written";
        return "padding byte " + std::to_string(inside % stride_ - rowBytes_) + " after row " + std::to_string(row) +
               " was written";
    }
    return {};
}

// Strides and guards are ignored, so planes of different layouts can still be equal.
std::string firstDifference(const Plane& a, const Plane& b)
{
    if (a.rows() != b.rows() || a.rowBytes() != b.rowBytes()) return "planes of different shapes";
    for (size_t r = 0; r < a.rows(); ++r)
        for (size_t c = 0; c < a.rowBytes(); ++c)
            if (a.row(r)[c] != b.row(r)[c])
                return "row " + std::to_string(r) + " byte " + std::to_string(c) + ": " + hex(a.row(r)[c]) + " vs " +
                       hex(b.row(r)[c]);
    return {};
}

std::vector<uint8_t> rowOf(const Plane& p, size_t r) { return {p.row(r), p.row(r) + p.rowBytes()}; }

std::vector<uint8_t> payloadOf(const Plane& p)
{
    std::vector<uint8_t> bytes;
    for (size_t r = 0; r < p.rows(); ++r) bytes.insert(bytes.end(), p.row(r), p.row(r) + p.rowBytes());
    return bytes;
}

Plane planeOf(const std::vector<std::vector<uint8_t>>& rows, Layout layout, Plane::Kind kind)
{
    Plane p(rows.empty() ? 0 : rows[0].size(), rows.size(), layout, 1, kind);
    for (size_t r = 0; r < rows.size(); ++r) std::memcpy(p.row(r), rows[r].data(), p.rowBytes());
    return p;
}

SparseBlock::SparseBlock(size_t bytes) : data_(nullptr), bytes_(bytes)
{
    // No swap is reserved, so a huge range can be mapped; on failure data_ stays null and the
    // destructor skips munmap.
    void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map != MAP_FAILED) data_ = static_cast<uint8_t*>(map);
}

SparseBlock::~SparseBlock()
{
    if (data_) munmap(data_, bytes_);
}

void bind(Binding binding)
{
    nrkSetOperationMode(binding == Binding::C ? static_cast<nrkOperationMode>(0x80000002)
                                              : NORLAK_OP_CPU_PERFORMANCE);
}

const char* nameOf(Binding binding) { return binding == Binding::C ? "C" : "NEON"; }

void forEachBinding(const std::function<void(Binding)>& body)
{
    for (Binding binding : {Binding::C, Binding::Neon}) {
        SCOPED_TRACE(nameOf(binding));
        bind(binding);
        body(binding);
    }
    bind(Binding::C);
}

void expectSameUnderBothBindings(const std::string& context, const std::vector<PlaneShape>& outputs,
                                 const std::function<void(std::vector<Plane>&)>& body)
{
    auto run = [&](Binding binding) {
        std::vector<Plane> planes;
        planes.reserve(outputs.size());
        // Seeds depend on the output index alone, so bytes that the body leaves unwritten match in
        // both runs.
        for (size_t i = 0; i < outputs.size(); ++i)
            planes.emplace_back(outputs[i].rowBytes, outputs[i].rows, outputs[i].layout, 0x5EED + 97 * i);
        bind(binding);
        body(planes);
        return planes;
    };
    const std::vector<Plane> c = run(Binding::C);
    const std::vector<Plane> neon = run(Binding::Neon);
    bind(Binding::C);
    for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(c[i].guardReport(), "") << context << ", output " << i << " under C";
        EXPECT_EQ(neon[i].guardReport(), "") << context << ", output " << i << " under NEON";
        EXPECT_EQ(firstDifference(c[i], neon[i]), "") << context << ", output " << i << " (C vs NEON)";
    }
}

void expectRowKernelSameUnderBothBindings(const RowKernelCase& kernel, const std::vector<uint32_t>& lengths)
{
    for (uint32_t length : lengths) {
        std::vector<Plane> sources;
        for (size_t i = 0; i < kernel.sourceBytes.size(); ++i)
            sources.emplace_back(kernel.sourceBytes[i](length), 1, kPacked, 7 * length + 131 * i, Plane::kSource);
        std::vector<PlaneShape> outputs;
        for (const auto& bytes : kernel.outputBytes) outputs.push_back({bytes(length), 1, kPacked});
        expectSameUnderBothBindings(std::string(kernel.name) + " length " + std::to_string(length), outputs,
                                    [&](std::vector<Plane>& out) { kernel.call(sources, out, length); });
    }
}

} // namespace nrktest
