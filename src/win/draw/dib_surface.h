#pragma once
// A 32-bit top-down DIB section selected into a memory DC of its own: GDI draws on it and the code
// reads and writes its pixels directly (after GdiFlush). Owns both handles.

#include <windows.h>

#include <cstdint>
#include <span>

#include "lx/core/view/viewport.h"

namespace lx::win {

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface() { release(); }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // A new surface of `size` (the old one released first); its pixels are undefined.
    HRESULT create(lx::core::PixelSize size);
    void release();

    bool valid() const { return dc_ != nullptr; }
    HDC dc() const { return dc_; }
    lx::core::PixelSize size() const { return size_; }
    // Rows of size().width pixels, top row first.
    std::span<std::uint32_t> pixels() const {
        return {bits_, static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height)};
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    lx::core::PixelSize size_;
};

}  // namespace lx::win
