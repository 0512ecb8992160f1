/*
 * Presents the pixels of a finished screen picture as a WIC bitmap source without copying them up
 * front. The object shares ownership of the picture, so the DIB section lives as long as a reader
 * holds the source. Its lifetime follows COM counting: it starts at zero, the ComPtr made by the
 * factory function brings it to one, and the Release that reaches zero deletes it. CopyPixels
 * checks the rectangle and the buffer before it copies row by row.
 */
#include "src/win/draw/screen_picture_source.h"

#include <cstring>
#include <new>
#include <utility>

namespace lx::win {
namespace {

class ScreenPictureSource final : public IWICBitmapSource {
public:
    explicit ScreenPictureSource(std::shared_ptr<const ScreenPicture> picture) : picture_(std::move(picture)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IWICBitmapSource)) {
            *out = static_cast<IWICBitmapSource*>(this);
            // A pointer handed out by QueryInterface carries its own reference, which the caller
            // must release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result of the decrement is kept in a local: after the delete the member is gone, and
        // before it another thread may already have changed the count.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
        if (width == nullptr || height == nullptr) return E_INVALIDARG;
        *width = static_cast<UINT>(picture_->surface.size().width);
        *height = static_cast<UINT>(picture_->surface.size().height);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        if (format == nullptr) return E_INVALIDARG;
        *format = GUID_WICPixelFormat32bppPBGRA;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        if (x == nullptr || y == nullptr) return E_INVALIDARG;
        *x = 96.0;
        *y = 96.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }

    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT buffer_size, BYTE* buffer) override {
        const lx::core::PixelSize size = picture_->surface.size();
        const WICRect whole{0, 0, size.width, size.height};
        // A null rectangle stands for the whole picture, as WIC defines it.
        const WICRect& r = rect != nullptr ? *rect : whole;
        // In 64 bits: a rectangle's far edge or the bytes it needs may not fit 32.
        if (r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0 ||
            static_cast<std::int64_t>(r.X) + r.Width > size.width ||
            static_cast<std::int64_t>(r.Y) + r.Height > size.height)
            return E_INVALIDARG;
        // Leaving here lets an empty rectangle succeed even with a null buffer, and keeps Height -
        // 1 below from wrapping around at zero.
        if (r.Width == 0 || r.Height == 0) return S_OK;
        if (buffer == nullptr) return E_INVALIDARG;
        const std::uint64_t row_bytes = static_cast<std::uint64_t>(r.Width) * 4;
        if (stride < row_bytes) return E_INVALIDARG;
        // The last row needs no padding after it: 10 by 3 pixels at a stride of 64 need 64 * 2 +
        // 40 = 168 bytes, not 192.
        if (static_cast<std::uint64_t>(stride) * (static_cast<std::uint64_t>(r.Height) - 1) + row_bytes > buffer_size)
            return WINCODEC_ERR_INSUFFICIENTBUFFER;
        const std::uint32_t* pixels = picture_->surface.pixels().data();
        const auto width = static_cast<std::size_t>(size.width);
        // Rows of the surface lie `width` pixels apart, rows of the buffer `stride` bytes apart.
        // In a picture 100 wide, with X 5 and Y 2, row y = 1 starts at pixel (2 + 1) * 100 + 5 =
        // 305.
        for (INT y = 0; y < r.Height; ++y) {
            std::memcpy(buffer + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y),
                        pixels + (static_cast<std::size_t>(r.Y) + static_cast<std::size_t>(y)) * width +
                            static_cast<std::size_t>(r.X),
                        static_cast<std::size_t>(row_bytes));
        }
        return S_OK;
    }

private:
    // Private, so that the object cannot be put on the stack or deleted from outside; Release is
    // what ends it.
    ~ScreenPictureSource() = default;

    std::shared_ptr<const ScreenPicture> picture_;
    LONG references_ = 0;  // the first smart reference counts itself
};

}  // namespace

// An allocation that fails gives an empty pointer instead of throwing, and lay_out_as_decoded
// turns that into E_OUTOFMEMORY.
Microsoft::WRL::ComPtr<IWICBitmapSource> make_screen_picture_source(std::shared_ptr<const ScreenPicture> picture) {
    if (!picture || !picture->surface.valid()) return nullptr;
    // Taking the object adds its one reference (mingw-w64's Attach adds one too, so it is not used).
    return Microsoft::WRL::ComPtr<IWICBitmapSource>(new (std::nothrow) ScreenPictureSource(std::move(picture)));
}

}  // namespace lx::win
