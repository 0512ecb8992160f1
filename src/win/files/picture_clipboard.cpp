#include "src/win/files/picture_clipboard.h"

#include <wrl/client.h>

#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "lx/core/files/clipboard_bytes.h"
#include "lx/core/decode/pixel_ops.h"
#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_requests.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// A movable global block holding `bytes`, as the clipboard takes it; null when it cannot be had.
HGLOBAL global_copy(const void* bytes, std::size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) return nullptr;
    void* to = GlobalLock(block);
    if (to == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    return block;
}

// Hands `block` to the clipboard, which owns it from then on; frees it when refused.
bool put(UINT format, HGLOBAL block) {
    if (block == nullptr) return false;
    if (SetClipboardData(format, block) != nullptr) return true;
    GlobalFree(block);
    return false;
}

// The whole picture at its full size, upright for `orientation`, as a packed DIB; empty on failure.
std::vector<std::uint8_t> full_picture_dib(IWICImagingFactory* factory, const std::wstring& path,
                                           std::int32_t orientation) {
    if (factory == nullptr) return {};
    const DecodeRequest request = clipboard_request();
    DecodedImage image;
    if (FAILED(decode_image(factory, path, request, image, nullptr, nullptr)) || !image.source) return {};
    ComPtr<IWICBitmapSource> bgra;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, image.source.Get(), &bgra))) return {};
    UINT width = 0;
    UINT height = 0;
    if (FAILED(bgra->GetSize(&width, &height)) || width == 0 || height == 0 || width > 0x7FFFFFFF ||
        height > 0x7FFFFFFF)
        return {};
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    if (count > 0x7FFFFFFFu / 4) return {};
    try {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
        if (FAILED(bgra->CopyPixels(nullptr, width * 4, static_cast<UINT>(count * 4),
                                    reinterpret_cast<BYTE*>(pixels.data()))))
            return {};
        const lx::core::PixelSize size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
        std::vector<std::uint32_t> upright(pixels.size());
        lx::core::orient_pixels(pixels, size, orientation, upright);
        return lx::core::dib_bytes(upright, lx::core::oriented_size(size, orientation));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

bool PictureClipboard::copy_picture(HWND owner, const std::wstring& path, std::int32_t orientation) {
    const std::vector<std::uint8_t> drop = lx::core::drop_files_bytes(path);
    if (drop.empty() || !OpenClipboard(owner)) return false;
    // Emptying makes this window the owner, the one asked to render; the old promise is released.
    EmptyClipboard();
    path_ = path;
    orientation_ = orientation;
    const bool files = put(CF_HDROP, global_copy(drop.data(), drop.size()));
    SetClipboardData(CF_DIB, nullptr);  // rendered when pasted
    CloseClipboard();
    return files;
}

bool PictureClipboard::copy_text(HWND owner, const std::wstring& text) {
    if (text.empty() || !OpenClipboard(owner)) return false;
    EmptyClipboard();
    const bool done = put(CF_UNICODETEXT, global_copy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    CloseClipboard();
    return done;
}

void PictureClipboard::render(UINT format, IWICImagingFactory* factory) {
    if (format != CF_DIB || path_.empty()) return;
    const std::vector<std::uint8_t> dib = full_picture_dib(factory, path_, orientation_);
    // A picture that cannot be decoded leaves the format empty; the paste then finds nothing.
    if (!dib.empty()) put(CF_DIB, global_copy(dib.data(), dib.size()));
}

void PictureClipboard::render_all(HWND owner, IWICImagingFactory* factory) {
    if (path_.empty() || !OpenClipboard(owner)) return;
    // Another program may have taken the clipboard between the message and the opening.
    if (GetClipboardOwner() == owner) render(CF_DIB, factory);
    CloseClipboard();
}

}  // namespace lx::win
