// A picture whose codec offers a thumbnail, with no preview of its own, in the real window with its
// real cache and worker, on both drawing roads: the thumbnail is on screen first, marked in the
// title, and the worker's note replaces it with the picture. Wine's codecs offer no thumbnail: the
// window's imaging factory (the system's class, answered by a factory registered in this process)
// wraps the real TIFF decoder so that its frame offers one, as Windows' TIFF codec does for a
// reduced subfile.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/picture_writer.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_doubles.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;
using namespace lx::win::doubles;

// Hands out the real factory wrapped: the files named "thumbed-…" offer a magenta thumbnail.
class ThumbnailingFactories final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IClassFactory)) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        ComPtr<IWICImagingFactory> real;
        HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&real));
        if (FAILED(hr)) return hr;
        ComPtr<IWICBitmap> thumbnail;
        if (FAILED(hr = real->CreateBitmap(600, 400, GUID_WICPixelFormat32bppBGR, WICBitmapCacheOnLoad, &thumbnail)))
            return hr;
        if (!paint(thumbnail.Get(), 0x00FF00FFu)) return E_FAIL;
        auto steering = make<SteeringFactory>(real);
        steering->wrap = [thumbnail](const std::wstring& name, ComPtr<IWICBitmapDecoder> decoder) {
            if (name.find(L"\\thumbed-") == std::wstring::npos) return decoder;
            return ComPtr<IWICBitmapDecoder>(make<ThumbnailedDecoder>(decoder, thumbnail));
        };
        return steering->QueryInterface(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    static bool paint(IWICBitmap* bitmap, std::uint32_t xrgb) {
        ComPtr<IWICBitmapLock> lock;
        UINT size = 0;
        BYTE* data = nullptr;
        if (FAILED(bitmap->Lock(nullptr, WICBitmapLockWrite, &lock)) || FAILED(lock->GetDataPointer(&size, &data)))
            return false;
        for (UINT i = 0; i + 4 <= size; i += 4) std::memcpy(data + i, &xrgb, 4);
        return true;
    }
    ~ThumbnailingFactories() = default;
    std::atomic<ULONG> refs_{1};
};

struct CodecThumbnail : ::testing::TestWithParam<lx::core::RenderChoice> {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The window's own factory is made on this thread: it is the wrapped one.
        auto classes = make<ThumbnailingFactories>();
        ASSERT_EQ(CoRegisterClassObject(CLSID_WICImagingFactory2, classes.Get(), CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &registration),
                  S_OK);
    }
    void TearDown() override {
        if (registration != 0) CoRevokeClassObject(registration);
        CoUninitialize();
    }
    DWORD registration = 0;
};

// The centre of the window once what was drawn has had time to reach the screen (Direct2D's frames
// take up to a few hundred milliseconds under Wine), with no message handled meanwhile: the
// worker's note, which would replace the stand-in, waits. A frame lost while the window was being
// mapped is drawn again.
bool centre_shows_without_messages(HWND window, lx::test::Rgb colour) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        Sleep(500);
        const lx::test::ScreenPixels shot = lx::test::capture_client(window);
        if (lx::test::close_to(shot.at(shot.width / 2, shot.height / 2), colour, 24)) return true;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    return false;
}

TEST_P(CodecThumbnail, ShowsFirstThenThePicture) {
    const std::wstring folder = lx::test::fresh_folder(
        GetParam() == lx::core::RenderChoice::gdi ? L"vesk-codec-thumbnail-gdi" : L"vesk-codec-thumbnail-d2d");
    const std::wstring path = folder + L"\\thumbed-scan.tif";
    ASSERT_TRUE(lx::test::write_picture(path, 1200, 800, [](int, int) { return 0x1E28DCu; },
                                        GUID_ContainerFormatTiff));
    WindowOptions options = lx::test::options_at({40, 40, 700, 500});
    options.presenter.render = GetParam();
    AppWindow app(options);
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    app.show(SW_SHOWNORMAL);
    app.open_path(path);
    EXPECT_TRUE(app.entry().stand_in()) << "the window waited for the picture";
    EXPECT_NE(app.title().find(L"thumbed-scan.tif — "), std::wstring::npos) << lx::core::to_utf8(app.title());
    EXPECT_NE(app.title().find(L" — 미리 보기"), std::wstring::npos) << lx::core::to_utf8(app.title());
    EXPECT_TRUE(centre_shows_without_messages(app.hwnd(), {255, 0, 255})) << "the thumbnail is not on screen";
    EXPECT_TRUE(app.entry().stand_in());

    // The worker's note puts the picture up in its place.
    EXPECT_TRUE(pump_until([&] { return app.entry().shows_picture() && !app.entry().stand_in(); }));
    EXPECT_EQ(app.title().find(L"미리 보기"), std::wstring::npos) << lx::core::to_utf8(app.title());
    EXPECT_TRUE(pump_until([&] {
        const lx::test::ScreenPixels shot = lx::test::capture_client(app.hwnd());
        return lx::test::close_to(shot.at(shot.width / 2, shot.height / 2), {30, 40, 220}, 24);
    }, 5000)) << "the picture did not replace the thumbnail";
    app.destroy();
}

INSTANTIATE_TEST_SUITE_P(BothRoads, CodecThumbnail,
                         ::testing::Values(lx::core::RenderChoice::gdi, lx::core::RenderChoice::software),
                         [](const auto& info) {
                             return info.param == lx::core::RenderChoice::gdi ? "gdi" : "direct2d";
                         });

}  // namespace
}  // namespace lx::win
