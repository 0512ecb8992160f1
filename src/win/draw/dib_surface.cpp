/*
 * Makes and frees a DIB section together with the memory DC it is selected into. The members are
 * set only once both handles exist, so a create() that fails leaves the surface empty, the old one
 * being already gone.
 */
#include "src/win/draw/dib_surface.h"

namespace lx::win {

HRESULT DibSurface::create(lx::core::PixelSize size) {
    release();
    if (!size.valid()) return E_INVALIDARG;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        return E_OUTOFMEMORY;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        DeleteObject(bitmap);
        return E_OUTOFMEMORY;
    }
    dc_ = dc;
    bitmap_ = bitmap;
    previous_ = SelectObject(dc, bitmap);
    bits_ = static_cast<std::uint32_t*>(bits);
    size_ = size;
    return S_OK;
}

// Puts the DC's first bitmap back before deleting anything, since GDI does not delete a bitmap
// that is still selected into a DC. The cleared members make a second call harmless.
void DibSurface::release() {
    if (dc_ != nullptr) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    bits_ = nullptr;
    size_ = {};
}

}  // namespace lx::win
