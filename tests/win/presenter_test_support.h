#pragma once
// What the presenter tests share: a bare test window at a fixed place of the screen, a picture of
// four coloured quadrants (optionally with a transparent right half) and the layout it must show, a
// picture that fails when its pixels are pulled, a fixture that paints until the screen shows
// what is expected, and the check of a message drawn in the picture's place.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lx/core/text/key_help.h"
#include "lx/core/text/load_error.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/draw/presenter.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/wic_test_support.h"

namespace lx::test {

inline constexpr Rgb red{220, 30, 30};
inline constexpr Rgb green{30, 200, 40};
inline constexpr Rgb blue{30, 40, 220};
inline constexpr Rgb yellow{230, 220, 40};

// A window with nothing drawing on it but the presenter under test.
class PresenterWindow {
public:
    PresenterWindow(int width, int height, int x = 40, int y = 40) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_ERASEBKGND) return 1;
            if (m == WM_PAINT) {
                ValidateRect(w, nullptr);
                return 0;
            }
            return DefWindowProcW(w, m, wp, lp);
        };
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PresenterTestWindow";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"presenter", WS_POPUP | WS_VISIBLE, x, y, width,
                               height, nullptr, nullptr, wc.hInstance, nullptr);
        pump();
    }
    ~PresenterWindow() { DestroyWindow(hwnd); }
    PresenterWindow(const PresenterWindow&) = delete;
    PresenterWindow& operator=(const PresenterWindow&) = delete;
    static void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    HWND hwnd = nullptr;
};

inline std::uint32_t premultiplied(Rgb c, std::uint32_t alpha = 255) {
    const auto scale = [&](int v) { return static_cast<std::uint32_t>(v) * alpha / 255; };
    return (alpha << 24) | (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

// Four quadrants: red, green / blue, yellow; with `clear_right` the right half is transparent.
inline lx::win::DecodedImage quadrant_picture(IWICImagingFactory* factory, int width, int height,
                                              bool clear_right = false) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            pixels[static_cast<std::size_t>(y * width + x)] =
                clear_right && right ? 0u : premultiplied(bottom ? (right ? yellow : blue) : (right ? green : red));
        }
    }
    lx::win::DecodedImage image;
    Microsoft::WRL::ComPtr<IWICBitmap> bitmap;
    factory->CreateBitmapFromMemory(static_cast<UINT>(width), static_cast<UINT>(height), GUID_WICPixelFormat32bppPBGRA,
                                    static_cast<UINT>(width * 4), static_cast<UINT>(pixels.size() * 4),
                                    reinterpret_cast<BYTE*>(pixels.data()), &bitmap);
    image.source = bitmap;
    image.decoded_size = image.source_size = {width, height};
    return image;
}

// The colour of the quadrant picture laid into `rect` with the given quadrant order; background
// outside; no expectation within `margin` of an edge.
inline Expected quadrant_layout(lx::core::RectF rect, Rgb top_left, Rgb top_right, Rgb bottom_left,
                                Rgb bottom_right, int margin = 4) {
    return [=](int x, int y, Rgb& colour) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const float right = rect.left + rect.width;
        const float bottom = rect.top + rect.height;
        const float mid_x = rect.left + rect.width / 2;
        const float mid_y = rect.top + rect.height / 2;
        const auto m = static_cast<float>(margin);
        auto close = [&](float a, float b) { return a - b < m && b - a < m; };
        if (close(fx, rect.left) || close(fx, right) || close(fy, rect.top) || close(fy, bottom) ||
            close(fx, mid_x) || close(fy, mid_y)) {
            return false;
        }
        if (fx < rect.left || fx > right || fy < rect.top || fy > bottom) {
            colour = background_rgb;
        } else {
            colour = fy < mid_y ? (fx < mid_x ? top_left : top_right) : (fx < mid_x ? bottom_left : bottom_right);
        }
        return true;
    };
}

// The COM half of a test's own bitmap source: counted, deleted with its last reference.
class CountedSource : public IWICBitmapSource {
public:
    virtual ~CountedSource() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IWICBitmapSource)) {
            *out = static_cast<IWICBitmapSource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG refs_ = 1;
};

// A picture that was never turned into memory and fails when its pixels are pulled: 64 × 32.
class FailingSource final : public CountedSource {
public:
    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override {
        *w = 64;
        *h = 32;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        *format = GUID_WICPixelFormat32bppPBGRA;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        *x = *y = 96.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect*, UINT, UINT, BYTE*) override { return WINCODEC_ERR_BADIMAGE; }
};

// The failing picture as a decoded record of its size.
inline lx::win::DecodedImage failing_picture() {
    lx::win::DecodedImage image;
    image.source.Attach(new FailingSource);
    image.decoded_size = image.source_size = {64, 32};
    return image;
}

inline constexpr int screen_tolerance = 24;

// How many pixels of rows [top, bottom) within columns [left, right) are light, as text on the dark
// background is (every channel above 150; no colour of the quadrant picture is).
inline int light_pixels(const ScreenPixels& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = left; x < right && x < shot.width; ++x) {
            const Rgb c = shot.at(x, y);
            if (c.r > 150 && c.g > 150 && c.b > 150) ++count;
        }
    return count;
}

// COM and an imaging factory for each test, as on the window's thread.
struct PresenterTest : lx::win::testing::WindowThreadWicTest {
    // Paints and reads the screen back until it shows what is expected (a new Direct2D target's
    // first frames reach the screen late); the last difference found, or empty.
    static std::string paint_shows(lx::win::Presenter& presenter, HWND window, const Expected& expected) {
        std::string difference;
        for (int attempt = 0; attempt < 20; ++attempt) {
            EXPECT_EQ(presenter.paint(), S_OK);
            PresenterWindow::pump();
            Sleep(50);
            difference = compare_grid(capture_client(window), expected, screen_tolerance);
            if (difference.empty()) break;
        }
        return difference;
    }
    // Paints and reads the screen back until `seen` holds of it; whether it did.
    static bool paint_until(lx::win::Presenter& presenter, HWND window,
                            const std::function<bool(const ScreenPixels&)>& seen) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            presenter.paint();
            PresenterWindow::pump();
            Sleep(50);
            if (seen(capture_client(window))) return true;
        }
        return false;
    }
    // On a 480 × 300 window: a load error's lines come up as light text in the middle of the dark
    // window with nothing at its top and bottom; a picture set takes them down, and so does clearing
    // the picture.
    void expect_message_until_a_picture(lx::win::Presenter& presenter, HWND window) {
        const std::vector<std::wstring> lines = lx::core::load_error_lines(
            lx::core::LoadErrorKind::damaged, L"C:\\Photos\\IMG_0001.jpg", static_cast<std::int32_t>(0x88982F61u));
        const auto message_in_the_middle = [](const ScreenPixels& shot) {
            return light_pixels(shot, 24, 100, 456, 200) > 100 && light_pixels(shot, 0, 0, 480, 40) == 0 &&
                   light_pixels(shot, 0, 260, 480, 300) == 0 && light_pixels(shot, 0, 0, 20, 300) == 0;
        };
        const auto no_text = [](const ScreenPixels& shot) { return light_pixels(shot, 0, 0, 480, 300) == 0; };
        presenter.set_message(lines);
        EXPECT_EQ(presenter.message_lines(), lines);
        EXPECT_TRUE(paint_until(presenter, window, message_in_the_middle)) << "the message on screen";
        EXPECT_EQ(presenter.last_error(), S_OK);

        presenter.set_image(quadrant_picture(factory.Get(), 400, 200));
        EXPECT_TRUE(presenter.message_lines().empty());
        EXPECT_EQ(paint_shows(presenter, window, quadrant_layout({40, 50, 400, 200}, red, green, blue, yellow)), "");
        EXPECT_TRUE(no_text(capture_client(window)));

        presenter.set_message(lines);
        presenter.clear_image();
        EXPECT_TRUE(presenter.message_lines().empty());
        EXPECT_TRUE(paint_until(presenter, window, no_text)) << "cleared with the picture";
        // An empty set takes it down too.
        presenter.set_message(lines);
        ASSERT_TRUE(paint_until(presenter, window, message_in_the_middle));
        presenter.set_message({});
        EXPECT_TRUE(paint_until(presenter, window, no_text));
    }
    // On a 600 × 400 window over the quadrant picture: the help panel of the key table's lines lies
    // wholly inside the window, its top edge below the window's and its heading there to read (the
    // top never cut off), its key lines in two columns, its last line above the bottom edge.
    void expect_help_panel_fits_a_small_window(lx::win::Presenter& presenter, HWND window) {
        presenter.set_image(quadrant_picture(factory.Get(), 600, 400));
        presenter.set_overlay_lines(lx::core::build_help_lines());
        const auto shaded = [](Rgb c) { return Rgb{c.r * 55 / 100, c.g * 55 / 100, c.b * 55 / 100}; };
        std::string problem;
        const auto fits = [&](const ScreenPixels& shot) {
            // The panel's left edge runs down column 12: shaded red above the middle, shaded blue below.
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < shot.height; ++y) {
                const Rgb under = y < shot.height / 2 ? red : blue;
                if (!close_to(shot.at(12, y), shaded(under), 12)) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            if (top < 0) return problem = "no panel", false;
            if (top < 3) return problem = "the panel's top cut off at " + std::to_string(top), false;
            if (bottom < 360 || bottom > 397) return problem = "the panel's bottom at " + std::to_string(bottom), false;
            if (light_pixels(shot, 12, top, 300, top + 20) < 30) return problem = "no heading at the top", false;
            if (light_pixels(shot, 300, top + 20, 600, bottom - 40) < 200) return problem = "no second column", false;
            if (light_pixels(shot, 12, bottom - 20, 300, bottom) < 30) return problem = "no last line", false;
            if (close_to(shot.at(597, 150), shaded(green), 12)) return problem = "the panel runs past the right edge", false;
            problem.clear();
            return true;
        };
        EXPECT_TRUE(paint_until(presenter, window, fits)) << problem;
        presenter.set_overlay_lines({});
    }
};

}  // namespace lx::test
