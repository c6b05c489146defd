// Images of 8-, 16- and 32-bit elements for the statistics tests: rows a
// byte stride apart (which need not be a multiple of the element size), in
// a heap block that ends exactly where the last row ends, so that a
// sanitizer reports any read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nrktest {

template <class T>
class TypedImage {
  public:
    // strideBytes 0: packed rows.
    TypedImage(uint32_t width, uint32_t height, uint32_t strideBytes = 0)
        : width_(width), height_(height), stride_(strideBytes ? strideBytes : width * uint32_t(sizeof(T))),
          step_(stride_ / sizeof(T)), block_(new T[size_t(height - 1) * step_ + width]())
    {
    }

    T& at(uint32_t x, uint32_t y) { return block_[size_t(y) * step_ + x]; }
    const T& at(uint32_t x, uint32_t y) const { return block_[size_t(y) * step_ + x]; }
    const T* data() const { return block_.get(); }
    T* data() { return block_.get(); }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint32_t stride() const { return stride_; }

    template <class F>
    void fill(F value)
    {
        for (uint32_t y = 0; y < height_; ++y)
            for (uint32_t x = 0; x < width_; ++x) at(x, y) = value(x, y);
    }

    std::string name() const
    {
        return std::to_string(width_) + "x" + std::to_string(height_) + "/" + std::to_string(stride_) + "B";
    }

  private:
    uint32_t width_, height_, stride_;
    size_t step_;
    std::unique_ptr<T[]> block_;
};

// Equal bit patterns (distinguishes -0 from +0 and compares NaNs).
template <class T>
bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A small deterministic generator for test data.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : x_(seed * 2654435761u + 12345u) {}
    uint32_t next()
    {
        x_ = x_ * 1664525u + 1013904223u;
        return x_ >> 8;
    }
    uint32_t below(uint32_t n) { return next() % n; }

  private:
    uint32_t x_;
};

} // namespace nrktest
