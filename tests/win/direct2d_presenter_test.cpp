// The Direct2D presenter on a real window: what reaches the screen on software and hardware targets,
// orientation, recovery from a lost device, the spare bitmap, a message in the picture's place, the
// device's largest picture and a picture that fails while its pixels are pulled.

#include "src/win/draw/direct2d_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lx/core/text/utf8.h"
#include "lx/core/view/viewport.h"
#include "tests/win/presenter_test_support.h"
#include "tests/win/screen_pixels.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::test::blue;
using lx::test::green;
using lx::test::quadrant_layout;
using lx::test::red;
using lx::test::Rgb;
using lx::test::yellow;
using Microsoft::WRL::ComPtr;

constexpr int tolerance = lx::test::screen_tolerance;

DecodedImage quadrants(IWICImagingFactory* factory, int width, int height) {
    return lx::test::quadrant_picture(factory, width, height);
}

struct Direct2DPresenterTest : lx::test::PresenterTest {
    void TearDown() override {
        close();
        PresenterTest::TearDown();
    }
    // A presenter with its factory, attached to a new test window of this size (the one before goes).
    Direct2DPresenter& open(int width, int height) {
        close();
        window_ = std::make_unique<lx::test::PresenterWindow>(width, height);
        presenter_ = std::make_unique<Direct2DPresenter>();
        EXPECT_EQ(presenter_->create_factory(), S_OK);
        presenter_->attach_window(window_->hwnd, {width, height});
        return *presenter_;
    }
    void close() {
        presenter_.reset();
        window_.reset();
    }
    HWND window() const { return window_->hwnd; }
    // The panel with `lines` on a 480 × 200 window, once its text has reached the screen: the last
    // line's text lies between y = 160 and 176 (the bottom margin and inset are 24 pixels at 96 DPI),
    // from x = 24.
    lx::test::ScreenPixels panel_shot(const std::vector<std::wstring>& lines, float& column);

private:
    std::unique_ptr<lx::test::PresenterWindow> window_;
    std::unique_ptr<Direct2DPresenter> presenter_;
};

TEST_F(Direct2DPresenterTest, DrawsTheFittedPictureOnSoftwareAndHardwareTargets) {
    for (const bool software : {true, false}) {
        lx::test::PresenterWindow window(200, 150);
        Direct2DPresenter presenter;
        presenter.set_options({software ? lx::core::RenderChoice::software : lx::core::RenderChoice::hardware, true, false, true});
        ASSERT_EQ(presenter.create_factory(), S_OK);
        presenter.attach_window(window.hwnd, {200, 150});
        presenter.set_image(quadrants(factory.Get(), 400, 200));
        // Fitted at half size: 200 × 100, centred vertically.
        EXPECT_FLOAT_EQ(presenter.effective_scale(), 0.5f);
        EXPECT_EQ(paint_shows(presenter, window.hwnd, quadrant_layout({0, 25, 200, 100}, red, green, blue, yellow)), "")
            << (software ? "software" : "hardware");
        EXPECT_EQ(presenter.last_error(), S_OK);
    }
}

TEST_F(Direct2DPresenterTest, OrientationSixShowsThePictureTurnedClockwise) {
    Direct2DPresenter& presenter = open(200, 150);
    DecodedImage image = quadrants(factory.Get(), 100, 60);
    image.orientation = 6;
    presenter.set_image(image);
    EXPECT_EQ(presenter.drawn().display_size(), (PixelSize{60, 100}));
    // Shown at 100 % (a fitting picture is never enlarged), 60 × 100 in the middle; the file's
    // top-left corner lands at the top right.
    EXPECT_EQ(paint_shows(presenter, window(), quadrant_layout({70, 25, 60, 100}, blue, red, yellow, green)), "");
}

TEST_F(Direct2DPresenterTest, LostDeviceIsRecoveredOnTheNextPaint) {
    Direct2DPresenter& presenter = open(200, 150);
    presenter.set_image(quadrants(factory.Get(), 400, 200));
    ASSERT_EQ(presenter.paint(), S_OK);
    ASSERT_TRUE(presenter.has_target());
    lx::test::PresenterWindow::pump();
    ValidateRect(window(), nullptr);

    presenter.inject_end_draw_result(D2DERR_RECREATE_TARGET);
    EXPECT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.last_error(), S_OK) << "a lost device is no drawing error";
    EXPECT_FALSE(presenter.has_target());
    EXPECT_FALSE(presenter.has_bitmap());
    EXPECT_TRUE(GetUpdateRect(window(), nullptr, FALSE)) << "the lost frame is asked for again";

    EXPECT_EQ(paint_shows(presenter, window(), quadrant_layout({0, 25, 200, 100}, red, green, blue, yellow)), "");
    EXPECT_TRUE(presenter.has_target());
    EXPECT_EQ(presenter.last_error(), S_OK);
}

TEST_F(Direct2DPresenterTest, OtherDrawingFailuresAreKeptUntilAPaintSucceeds) {
    Direct2DPresenter& presenter = open(120, 90);
    presenter.inject_end_draw_result(D2DERR_WRONG_STATE);
    EXPECT_EQ(presenter.paint(), D2DERR_WRONG_STATE);
    EXPECT_EQ(presenter.last_error(), D2DERR_WRONG_STATE);
    EXPECT_TRUE(presenter.has_target());
    EXPECT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.last_error(), S_OK);
}

TEST_F(Direct2DPresenterTest, SameSizedPictureReusesTheSpareBitmap) {
    Direct2DPresenter& presenter = open(200, 150);
    presenter.set_image(quadrants(factory.Get(), 160, 100));
    ASSERT_EQ(presenter.paint(), S_OK);
    presenter.set_image(quadrants(factory.Get(), 160, 100));
    ASSERT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.spare_reuses(), 1u);

    presenter.set_image(quadrants(factory.Get(), 120, 100));
    EXPECT_EQ(paint_shows(presenter, window(), quadrant_layout({40, 25, 120, 100}, red, green, blue, yellow)), "");
    EXPECT_EQ(presenter.spare_reuses(), 1u) << "another size needs its own bitmap";

    // A show clears the picture before it sets the next: the spare of the one before still serves.
    presenter.clear_image();
    presenter.set_image(quadrants(factory.Get(), 120, 100));
    ASSERT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.spare_reuses(), 2u);
    // A paint with nothing to show lets the spare go.
    presenter.clear_image();
    ASSERT_EQ(presenter.paint(), S_OK);
    presenter.set_image(quadrants(factory.Get(), 120, 100));
    ASSERT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.spare_reuses(), 2u);
}

TEST_F(Direct2DPresenterTest, HelpPanelFitsASmallWindowWithItsTopInSight) {
    Direct2DPresenter& presenter = open(600, 400);
    expect_help_panel_fits_a_small_window(presenter, window());
    EXPECT_EQ(presenter.overlay().fit().columns, 2);
    EXPECT_LT(presenter.overlay().fit().scale, 1.0f);
}

TEST_F(Direct2DPresenterTest, MessageIsDrawnLightInThePicturesPlaceUntilAPictureComes) {
    Direct2DPresenter& presenter = open(480, 300);
    expect_message_until_a_picture(presenter, window());
    // A lost device takes the brushes; the next frame draws the message again.
    presenter.set_message({L"디코딩에 실패했습니다.", L"", L"C:\\a.png"});
    presenter.discard_device_resources();
    EXPECT_TRUE(paint_until(presenter, window(), [](const lx::test::ScreenPixels& shot) {
        return lx::test::light_pixels(shot, 24, 100, 456, 200) > 50;
    }));
}

TEST_F(Direct2DPresenterTest, NothingToDrawOnWithoutWindowOrArea) {
    Direct2DPresenter presenter;
    EXPECT_EQ(presenter.paint(), S_FALSE);
    EXPECT_EQ(presenter.last_error(), E_PENDING);
    EXPECT_EQ(presenter.largest_picture(), PixelSize{}) << "not known before there is a device";

    lx::test::PresenterWindow window(100, 100);
    ASSERT_EQ(presenter.create_factory(), S_OK);
    presenter.attach_window(window.hwnd, {0, 0});  // minimised
    EXPECT_EQ(presenter.paint(), S_FALSE);
    EXPECT_EQ(presenter.last_error(), S_OK);
    EXPECT_FALSE(presenter.has_target());
    EXPECT_EQ(presenter.prepare_device(), S_FALSE);
    presenter.resize({100, 100});
    EXPECT_FALSE(presenter.has_target()) << "resizing never makes a target";
    EXPECT_EQ(presenter.prepare_device(), S_OK);
    EXPECT_TRUE(presenter.has_target());
    EXPECT_EQ(presenter.prepare_device(), S_OK);
    EXPECT_EQ(presenter.paint(), S_OK);
    EXPECT_TRUE(presenter.fits_bitmap({4000, 3000}));
    EXPECT_FALSE(presenter.fits_bitmap({100000, 10}));
    // The device's largest bitmap, on both sides; what it holds fits, one pixel more does not.
    const PixelSize largest = presenter.largest_picture();
    ASSERT_TRUE(largest.valid());
    EXPECT_EQ(largest.width, largest.height);
    EXPECT_TRUE(presenter.fits_bitmap(largest));
    EXPECT_FALSE(presenter.fits_bitmap({largest.width + 1, 10}));
}

// A picture that reads bytes it does not own, as a RAW file's unevaluated preview chain does: it
// notes whether those bytes were still there when it was released.
class BorrowingSource final : public lx::test::CountedSource {
public:
    BorrowingSource(ComPtr<IWICBitmap> inner, std::weak_ptr<const std::vector<std::uint8_t>> bytes, bool* bytes_alive)
        : inner_(std::move(inner)), bytes_(std::move(bytes)), bytes_alive_(bytes_alive) {}
    ~BorrowingSource() override { *bytes_alive_ = !bytes_.expired(); }
    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override { return inner_->GetSize(w, h); }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        return inner_->GetPixelFormat(format);
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override { return inner_->GetResolution(x, y); }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette* palette) override { return inner_->CopyPalette(palette); }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* out) override {
        return inner_->CopyPixels(rect, stride, size, out);
    }

private:
    ComPtr<IWICBitmap> inner_;
    std::weak_ptr<const std::vector<std::uint8_t>> bytes_;
    bool* bytes_alive_;
};

TEST_F(Direct2DPresenterTest, BytesAPictureReadsOutliveItWhenThePresenterGoes) {
    for (const bool gdi : {false, true}) {
        bool bytes_alive = false;
        {
            PresenterOptions options;
            options.render = gdi ? lx::core::RenderChoice::gdi : lx::core::RenderChoice::software;
            const std::unique_ptr<Presenter> presenter = make_presenter(options);
            DecodedImage image = quadrants(factory.Get(), 16, 16);
            ComPtr<IWICBitmap> inner;
            ASSERT_EQ(image.source.As(&inner), S_OK);
            image.preview_bytes = std::make_shared<const std::vector<std::uint8_t>>(64, std::uint8_t{1});
            *image.source.ReleaseAndGetAddressOf() = new BorrowingSource(inner, image.preview_bytes, &bytes_alive);
            presenter->set_image(image);
        }  // the image's copies went first; the presenter held the last ones
        EXPECT_TRUE(bytes_alive) << (gdi ? "GDI" : "Direct2D");
    }
}

TEST_F(Direct2DPresenterTest, PictureFailingWhilePulledIsThePicturesFailureNotTheDrawings) {
    Direct2DPresenter& presenter = open(120, 90);
    presenter.set_image(lx::test::failing_picture());
    EXPECT_EQ(presenter.paint(), S_OK);
    EXPECT_EQ(presenter.last_error(), S_OK);
    EXPECT_EQ(presenter.picture_error(), WINCODEC_ERR_BADIMAGE);
    EXPECT_EQ(presenter.drawn().source, nullptr);
    presenter.clear_image();
    EXPECT_EQ(presenter.picture_error(), S_OK);
}

TEST_F(Direct2DPresenterTest, TextPanelDarkensTheLowerLeftCornerUntilItsLinesAreCleared) {
    Direct2DPresenter& presenter = open(300, 200);
    presenter.set_image(quadrants(factory.Get(), 300, 200));
    const Rgb shaded{blue.r * 55 / 100, blue.g * 55 / 100, blue.b * 55 / 100};
    // A point inside the panel's left inset, beside the text, and one far right of the panel.
    auto shows = [&](Rgb inset) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            presenter.paint();
            lx::test::PresenterWindow::pump();
            Sleep(50);
            const lx::test::ScreenPixels shot = lx::test::capture_client(window());
            if (close_to(shot.at(18, 170), inset, tolerance) && close_to(shot.at(270, 170), yellow, tolerance))
                return true;
        }
        return false;
    };

    EXPECT_TRUE(presenter.overlay().set_lines({L"p01.jpg", L"Home\t폴더의 처음"}));
    EXPECT_FALSE(presenter.overlay().set_lines({L"p01.jpg", L"Home\t폴더의 처음"})) << "the same lines change nothing";
    EXPECT_TRUE(shows(shaded));
    EXPECT_EQ(presenter.last_error(), S_OK);
    const std::uint64_t builds = presenter.overlay().layout_builds();
    EXPECT_EQ(builds, 1u);
    presenter.paint();
    EXPECT_EQ(presenter.overlay().layout_builds(), builds) << "an unchanged panel reuses its layouts";

    // A lost device takes the brushes with it; the next frames make them again.
    presenter.inject_end_draw_result(static_cast<HRESULT>(D2DERR_RECREATE_TARGET));
    presenter.paint();
    EXPECT_TRUE(shows(shaded));

    presenter.overlay().set_lines({});
    EXPECT_TRUE(shows(blue));
}

// Text pixels (light on the dark panel) in columns [x0, x1) and rows [y0, y1) of a capture.
int ink(const lx::test::ScreenPixels& shot, int x0, int x1, int y0, int y1, int above = 128) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = shot.at(x, y);
            if (std::min({c.r, c.g, c.b}) > above) ++n;
        }
    return n;
}

lx::test::ScreenPixels Direct2DPresenterTest::panel_shot(const std::vector<std::wstring>& lines, float& column) {
    Direct2DPresenter& presenter = open(480, 200);
    presenter.overlay().set_lines(lines);
    lx::test::ScreenPixels shot;
    for (int attempt = 0; attempt < 20; ++attempt) {
        presenter.paint();
        lx::test::PresenterWindow::pump();
        Sleep(50);
        shot = lx::test::capture_client(window());
        if (ink(shot, 24, 480, 160, 176) > 0) break;
    }
    column = presenter.overlay().description_column();
    return shot;
}

TEST_F(Direct2DPresenterTest, HelpDescriptionsStartAtOneMeasuredColumnAndTheArrowsAreDrawn) {
    const std::wstring widest_key = L"F11, Enter, 두 번 누르기, 휠 버튼\t전체 화면";
    float column = 0;
    const lx::test::ScreenPixels shot = panel_shot({L"사용법", widest_key, L"Home\t폴더의 처음"}, column);
    ASSERT_GT(column, 120.0f);
    const int at = 24 + static_cast<int>(column);
    // Past "Home" nothing until the column, where the description starts.
    EXPECT_EQ(ink(shot, 24 + 48, at - 2, 160, 176), 0) << "the description runs into its key";
    EXPECT_GT(ink(shot, at, at + 40, 160, 176), 0);

    // Each arrow is its own glyph, not a missing-glyph box: its head is on the side it points to. The
    // arrow line is the panel's last, below the title: its key lies within x 20-45, y 159-178.
    struct Arrow { const wchar_t* line; bool across; bool head_first; } arrows[] = {
        {L"←\t이전 사진", true, true}, {L"→\t다음 사진", true, false},
        {L"↑\t위로 이동", false, true}, {L"↓\t아래로 이동", false, false}};
    for (const Arrow& arrow : arrows) {
        const lx::test::ScreenPixels drawn = panel_shot({L"사용법", arrow.line}, column);
        int left = 45, right = 19, top = 178, bottom = 158;
        for (int y = 159; y < 178; ++y)
            for (int x = 20; x < 45; ++x)
                if (ink(drawn, x, x + 1, y, y + 1, 96) > 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right - left, 4) << lx::core::to_utf8(arrow.line) << ": no glyph";
        ASSERT_GE(bottom - top, 4) << lx::core::to_utf8(arrow.line) << ": no glyph";
        // Ink in the half the arrow points to against the other half, the middle left out.
        const int mid_x = (left + right) / 2;
        const int mid_y = (top + bottom) / 2;
        const int first = arrow.across ? ink(drawn, left, mid_x, top, bottom + 1, 96)
                                       : ink(drawn, left, right + 1, top, mid_y, 96);
        const int last = arrow.across ? ink(drawn, mid_x + 1, right + 1, top, bottom + 1, 96)
                                      : ink(drawn, left, right + 1, mid_y + 1, bottom + 1, 96);
        EXPECT_TRUE(arrow.head_first ? first > last : last > first)
            << lx::core::to_utf8(arrow.line) << " " << first << " / " << last;
    }
}

TEST_F(Direct2DPresenterTest, NoPanelInAWindowTooNarrowForIt) {
    Direct2DPresenter& presenter = open(48, 120);
    presenter.overlay().set_lines({L"p01.jpg"});
    auto background_only = [](int, int, Rgb& colour) {
        colour = lx::test::background_rgb;
        return true;
    };
    EXPECT_EQ(paint_shows(presenter, window(), background_only), "");
    EXPECT_EQ(presenter.overlay().layout_builds(), 0u);
}

}  // namespace
}  // namespace lx::win
