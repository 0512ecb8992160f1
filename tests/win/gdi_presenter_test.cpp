// The GDI presenter on a real window: the same pictures as the Direct2D presenter, sample for
// sample, edges through pixel centres included; zoom, pan, a quarter turn and a resize; animation
// frames; a picture laid out as its own pixels, at fit and zoomed; a message in the picture's
// place; the text panel with Hangul; a
// picture that fails while its pixels are pulled; and no memory for the picture's pixels during a
// paint.

#include "src/win/draw/gdi_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lx/core/text/key_help.h"
#include "lx/core/view/viewport.h"
#include "src/win/draw/direct2d_presenter.h"
#include "tests/win/allocation_failure.h"
#include "tests/win/presenter_test_support.h"
#include "tests/win/screen_pixels.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::core::RectF;
using lx::test::blue;
using lx::test::green;
using lx::test::red;
using lx::test::Rgb;
using lx::test::yellow;
using Microsoft::WRL::ComPtr;

constexpr int tolerance = lx::test::screen_tolerance;
const Rgb background = lx::test::background_rgb;

struct GdiPresenterTest : lx::test::PresenterTest {};

TEST_F(GdiPresenterTest, ShowsPicturesAsTheDirect2DRendererDoes) {
    struct Case {
        const char* name;
        lx::win::DecodedImage image;
        RectF laid;
        Rgb tl, tr, bl, br;
    } cases[] = {
        {"landscape fitted at half size", lx::test::quadrant_picture(factory.Get(), 400, 200), {0, 25, 200, 100},
         red, green, blue, yellow},
        // Orientation 6: the file's top-left corner lands at the top right.
        {"turned by its orientation", lx::test::quadrant_picture(factory.Get(), 100, 60), {70, 25, 60, 100}, blue,
         red, yellow, green},
        {"transparent half over the background", lx::test::quadrant_picture(factory.Get(), 400, 200, true),
         {0, 25, 200, 100}, red, background, blue, background},
    };
    cases[1].image.orientation = 6;
    for (const Case& c : cases) {
        const lx::test::Expected layout = lx::test::quadrant_layout(c.laid, c.tl, c.tr, c.bl, c.br);

        lx::test::PresenterWindow direct2d_window(200, 150);
        Direct2DPresenter direct2d_presenter;
        ASSERT_EQ(direct2d_presenter.initialize(), S_OK);
        direct2d_presenter.attach_window(direct2d_window.hwnd, {200, 150});
        direct2d_presenter.set_image(c.image);
        ASSERT_EQ(paint_shows(direct2d_presenter, direct2d_window.hwnd, layout), "") << c.name << ", Direct2D";
        const lx::test::ScreenPixels direct2d = lx::test::capture_client(direct2d_window.hwnd);

        lx::test::PresenterWindow gdi_window(200, 150, 300, 40);
        GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
        gdi.attach_window(gdi_window.hwnd, {200, 150});
        gdi.set_image(c.image);
        EXPECT_EQ(gdi.drawn().display_size(), direct2d_presenter.drawn().display_size());
        EXPECT_EQ(paint_shows(gdi, gdi_window.hwnd, layout), "") << c.name << ", GDI";
        EXPECT_EQ(gdi.last_error(), S_OK);
        // Point for point where the layout is certain, the two screens agree.
        const lx::test::Expected as_direct2d = [&](int x, int y, Rgb& colour) {
            if (!layout(x, y, colour)) return false;
            colour = direct2d.at(x, y);
            return true;
        };
        EXPECT_EQ(lx::test::compare_grid(lx::test::capture_client(gdi_window.hwnd), as_direct2d, tolerance), "")
            << c.name;
    }
}

TEST_F(GdiPresenterTest, MessageIsDrawnLightInThePicturesPlaceUntilAPictureComes) {
    lx::test::PresenterWindow window(480, 300);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {480, 300});
    expect_message_until_a_picture(gdi, window.hwnd);
    EXPECT_EQ(gdi.largest_picture(), PixelSize{}) << "no limit of its sides";
}

TEST_F(GdiPresenterTest, HelpPanelFitsASmallWindowWithItsTopInSight) {
    lx::test::PresenterWindow window(600, 400);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {600, 400});
    expect_help_panel_fits_a_small_window(gdi, window.hwnd);
}

TEST_F(GdiPresenterTest, PictureTheWorkerLaidOutIsPutUpAsItIsWhileShownAtFit) {
    struct Case {
        const char* name;
        lx::win::DecodedImage image;
        RectF laid;
        Rgb tl, tr, bl, br;
    } cases[] = {
        {"landscape fitted at half size", lx::test::quadrant_picture(factory.Get(), 400, 200), {0, 25, 200, 100},
         red, green, blue, yellow},
        {"turned by its orientation", lx::test::quadrant_picture(factory.Get(), 100, 60), {70, 25, 60, 100}, blue,
         red, yellow, green},
        {"transparent half over the background", lx::test::quadrant_picture(factory.Get(), 400, 200, true),
         {0, 25, 200, 100}, red, background, blue, background},
    };
    cases[1].image.orientation = 6;
    const PixelSize area{200, 150};
    for (Case& c : cases) {
        c.image.screen = make_screen_picture(factory.Get(), c.image.source.Get(), c.image.decoded_size,
                                             c.image.source_size, c.image.orientation, area, ScreenScaling::halftone);
        ASSERT_TRUE(c.image.screen) << c.name;
        lx::test::PresenterWindow window(200, 150);
        GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
        gdi.attach_window(window.hwnd, area);
        gdi.set_image(c.image);
        EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout(c.laid, c.tl, c.tr, c.bl, c.br)), "") << c.name;
        // Put up as it is: the presenter made no layout of its own, so no pass over the pixels ran here.
        EXPECT_FALSE(gdi.has_bitmap()) << c.name;
        EXPECT_EQ(gdi.last_error(), S_OK) << c.name;
    }

    // A JPEG preview's own BGR rows, scaled without the codec's converter and scaler: the same
    // picture goes up, turned by its orientation.
    for (const Case* c : {&cases[0], &cases[1]}) {
        ComPtr<IWICBitmapSource> bgr;
        ASSERT_HRESULT_SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, c->image.source.Get(), &bgr));
        lx::win::DecodedImage image = c->image;
        image.screen = make_screen_picture(factory.Get(), bgr.Get(), image.decoded_size, image.source_size,
                                           image.orientation, area, ScreenScaling::bgr_rows);
        ASSERT_TRUE(image.screen) << c->name;
        lx::test::PresenterWindow window(200, 150);
        GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
        gdi.attach_window(window.hwnd, area);
        gdi.set_image(image);
        EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout(c->laid, c->tl, c->tr, c->bl, c->br)), "")
            << c->name;
        EXPECT_FALSE(gdi.has_bitmap()) << c->name;
    }

    // Laid out as its own pixels (opaque, upright, at the size it is shown): put up as it is, and
    // zoomed, laid out by the presenter from the source that reads the same pixels.
    {
        DecodedImage shared = lx::test::quadrant_picture(factory.Get(), 200, 100);
        LaidOutPicture laid;
        ASSERT_EQ(materialize_for_screen(factory.Get(), shared.source.Get(), shared.decoded_size, shared.source_size, 1,
                                         area, laid),
                  S_OK);
        ASSERT_TRUE(laid.source_in_screen);
        shared.source = laid.source;
        shared.screen = laid.screen;
        shared.source_in_screen = true;
        lx::test::PresenterWindow window(200, 150);
        GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
        gdi.attach_window(window.hwnd, area);
        gdi.set_image(shared);
        EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout({0, 25, 200, 100}, red, green, blue, yellow)),
                  "");
        EXPECT_FALSE(gdi.has_bitmap());
        const lx::core::ViewState zoomed{lx::core::ViewMode::custom, 2.0f, 0, 0};
        gdi.set_view(zoomed);
        EXPECT_EQ(paint_shows(gdi, window.hwnd,
                              lx::test::quadrant_layout(lx::core::place(zoomed, gdi.drawn().display_size(), area), red,
                                                        green, blue, yellow)),
                  "");
        EXPECT_TRUE(gdi.has_bitmap());
        EXPECT_EQ(gdi.last_error(), S_OK);
    }

    // Zoomed, or turned by the user, the worker's layout is not what the view asks for: the
    // presenter lays the picture out itself.
    lx::test::PresenterWindow window(200, 150);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, area);
    gdi.set_image(cases[0].image);
    const lx::core::ViewState zoomed{lx::core::ViewMode::custom, 2.0f, 0, 0};
    gdi.set_view(zoomed);
    EXPECT_EQ(paint_shows(gdi, window.hwnd,
                          lx::test::quadrant_layout(lx::core::place(zoomed, gdi.drawn().display_size(), area), red, green, blue,
                                                    yellow)),
              "");
    EXPECT_TRUE(gdi.has_bitmap());
    gdi.set_view({});
    gdi.set_orientation(6);
    EXPECT_EQ(paint_shows(gdi, window.hwnd,
                          lx::test::quadrant_layout(lx::core::place({}, gdi.drawn().display_size(), area), blue, red, yellow,
                                                    green)),
              "");
    EXPECT_TRUE(gdi.has_bitmap());
    // A window of another size: the layout no longer fits it either.
    gdi.set_orientation(1);
    SetWindowPos(window.hwnd, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    gdi.resize({300, 150});
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout({0, 0, 300, 150}, red, green, blue, yellow)), "");
    EXPECT_TRUE(gdi.has_bitmap());
}

// A picture centred with its edges through pixel centres (x.5): both roads take the pixel to the
// right of the edge (and below it) into the picture, so the two screens have the same columns.
TEST_F(GdiPresenterTest, EdgesThroughPixelCentresLandOnTheSameColumnsAsDirect2D) {
    // 101 × 51 in 200 × 150: left and top at 49.5, right at 150.5, bottom at 100.5.
    const DecodedImage image = lx::test::quadrant_picture(factory.Get(), 101, 51);
    struct Probe { int x, y; Rgb colour; } probes[] = {
        {48, 60, background}, {49, 60, red}, {149, 60, green}, {150, 60, background},
        {70, 48, background}, {70, 49, red}, {70, 99, blue}, {70, 100, background},
    };
    const auto shows_edges = [&](Presenter& presenter, HWND window) {
        std::string wrong;
        for (int attempt = 0; attempt < 20; ++attempt) {
            EXPECT_EQ(presenter.paint(), S_OK);
            lx::test::PresenterWindow::pump();
            Sleep(50);
            const lx::test::ScreenPixels shot = lx::test::capture_client(window);
            wrong.clear();
            for (const Probe& p : probes) {
                const Rgb c = shot.at(p.x, p.y);
                if (!lx::test::close_to(c, p.colour, tolerance))
                    wrong += std::to_string(p.x) + "," + std::to_string(p.y) + " is " + std::to_string(c.r) + "," +
                             std::to_string(c.g) + "," + std::to_string(c.b) + "; ";
            }
            if (wrong.empty()) break;
        }
        return wrong;
    };
    lx::test::PresenterWindow direct2d_window(200, 150);
    Direct2DPresenter direct2d_presenter;
    ASSERT_EQ(direct2d_presenter.initialize(), S_OK);
    direct2d_presenter.attach_window(direct2d_window.hwnd, {200, 150});
    direct2d_presenter.set_image(image);
    EXPECT_EQ(shows_edges(direct2d_presenter, direct2d_window.hwnd), "") << "Direct2D";

    lx::test::PresenterWindow gdi_window(200, 150, 300, 40);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(gdi_window.hwnd, {200, 150});
    gdi.set_image(image);
    EXPECT_EQ(shows_edges(gdi, gdi_window.hwnd), "") << "GDI";
}

TEST_F(GdiPresenterTest, ZoomPanQuarterTurnAndResize) {
    lx::test::PresenterWindow window(200, 150);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {200, 150});
    gdi.set_image(lx::test::quadrant_picture(factory.Get(), 400, 200));
    const PixelSize area{200, 150};
    const auto shows = [&](lx::core::ViewState view, Rgb tl, Rgb tr, Rgb bl, Rgb br) {
        gdi.set_view(view);
        return paint_shows(gdi, window.hwnd,
                           lx::test::quadrant_layout(lx::core::place(view, gdi.drawn().display_size(), area), tl, tr, bl, br));
    };
    // Twice the size: only the middle of the picture is on screen, its four quadrants around the centre.
    EXPECT_EQ(shows({lx::core::ViewMode::custom, 2.0f, 0, 0}, red, green, blue, yellow), "");
    // Panned 150 to the right: the left half fills the window.
    EXPECT_EQ(shows({lx::core::ViewMode::custom, 2.0f, 150, 0}, red, green, blue, yellow), "");
    // A quarter turn clockwise of the picture already on screen.
    gdi.set_orientation(6);
    EXPECT_EQ(gdi.drawn().display_size(), (PixelSize{200, 400}));
    EXPECT_EQ(shows({}, blue, red, yellow, green), "");
    EXPECT_EQ(gdi.surface_reuses(), 0u) << "a turn of a landscape needs a surface of the other shape";
    // And back: the pixels are laid out again from the turned ones.
    gdi.set_orientation(1);
    EXPECT_EQ(shows({}, red, green, blue, yellow), "");

    // A wider window: the back buffer is made again at the next paint.
    SetWindowPos(window.hwnd, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    gdi.resize({300, 150});
    EXPECT_FALSE(gdi.has_back_buffer()) << "a resize never makes a back buffer";
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout({0, 0, 300, 150}, red, green, blue, yellow)),
              "");
}

TEST_F(GdiPresenterTest, AnimationFramesAndSameSizedPicturesReuseTheSurface) {
    lx::test::PresenterWindow window(200, 150);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {200, 150});
    gdi.set_image(lx::test::quadrant_picture(factory.Get(), 160, 100));
    ASSERT_EQ(gdi.paint(), S_OK);
    gdi.set_image(lx::test::quadrant_picture(factory.Get(), 160, 100));
    ASSERT_EQ(gdi.paint(), S_OK);
    EXPECT_EQ(gdi.surface_reuses(), 1u);

    // A composed frame, one green row after another, with a pitch wider than the picture.
    const std::int32_t pitch = 170 * 4;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(170 * 100), lx::test::premultiplied(green));
    EXPECT_EQ(gdi.update_pixels(frame.data(), pitch), S_OK);
    const RectF laid{20, 25, 160, 100};
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout(laid, green, green, green, green)), "");
    EXPECT_EQ(gdi.update_pixels(frame.data(), 4), E_INVALIDARG) << "a pitch shorter than a row";
    EXPECT_EQ(gdi.update_pixels(nullptr, pitch), E_INVALIDARG);

    gdi.clear_image();
    EXPECT_EQ(gdi.update_pixels(frame.data(), pitch), S_FALSE) << "nothing to copy into";
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout({0, 0, 0, 0}, red, red, red, red)), "");
    EXPECT_FALSE(gdi.has_bitmap()) << "a paint with nothing to show lets the surface go";
}

TEST_F(GdiPresenterTest, NothingToDrawOnWithoutWindowOrArea) {
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    EXPECT_EQ(gdi.paint(), S_FALSE);
    EXPECT_EQ(gdi.last_error(), E_PENDING);
    EXPECT_EQ(gdi.prepare_device(), E_PENDING);

    lx::test::PresenterWindow window(100, 100);
    gdi.attach_window(window.hwnd, {0, 0});  // minimised
    EXPECT_EQ(gdi.paint(), S_FALSE);
    EXPECT_EQ(gdi.last_error(), S_OK);
    EXPECT_EQ(gdi.prepare_device(), S_FALSE);
    gdi.resize({100, 100});
    EXPECT_EQ(gdi.prepare_device(), S_OK);
    EXPECT_TRUE(gdi.has_back_buffer());
    EXPECT_EQ(gdi.paint(), S_OK);
    EXPECT_TRUE(gdi.fits_bitmap({16000, 16000}));
    EXPECT_FALSE(gdi.fits_bitmap({100000, 10000}));
}

TEST_F(GdiPresenterTest, PictureFailingWhilePulledIsThePicturesFailureNotTheDrawings) {
    lx::test::PresenterWindow window(120, 90);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {120, 90});
    DecodedImage image = lx::test::failing_picture();
    image.orientation = 8;
    gdi.set_image(image);
    EXPECT_EQ(gdi.paint(), S_OK);
    EXPECT_EQ(gdi.last_error(), S_OK);
    EXPECT_EQ(gdi.picture_error(), WINCODEC_ERR_BADIMAGE);
    EXPECT_EQ(gdi.drawn().source, nullptr);
    gdi.clear_image();
    EXPECT_EQ(gdi.picture_error(), S_OK);
}

// No memory for a picture-sized buffer while painting (laying a turned picture upright, turning it
// again): the paint says so as its error and throws nothing; the next paint with memory shows it.
TEST_F(GdiPresenterTest, NoMemoryForThePicturesPixelsIsThePaintsErrorNotAThrow) {
    lx::test::PresenterWindow window(200, 160);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {200, 160});
    DecodedImage image = lx::test::quadrant_picture(factory.Get(), 64, 48);
    image.orientation = 6;
    gdi.set_image(image);
    constexpr std::size_t picture_bytes = 64 * 48 * 4;
    const auto paint_without_memory = [&] {
        lx::test::FailAllocations no_memory(picture_bytes);
        EXPECT_NO_THROW(gdi.paint());
    };
    paint_without_memory();
    EXPECT_EQ(gdi.last_error(), E_OUTOFMEMORY);
    // Orientation 6: the file's top-left corner at the top right.
    const RectF turned = lx::core::place({}, {48, 64}, {200, 160});
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout(turned, blue, red, yellow, green)), "");
    EXPECT_EQ(gdi.last_error(), S_OK);

    gdi.set_orientation(1);  // a quarter turn lays the pixels out anew
    paint_without_memory();
    EXPECT_EQ(gdi.last_error(), E_OUTOFMEMORY);
    const RectF upright = lx::core::place({}, {64, 48}, {200, 160});
    EXPECT_EQ(paint_shows(gdi, window.hwnd, lx::test::quadrant_layout(upright, red, green, blue, yellow)), "");
}

// The panel's pixels of a capture, for comparing two panels.
std::vector<std::uint32_t> panel_pixels(const lx::test::ScreenPixels& shot, RECT r) {
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) pixels.push_back(shot.bgra[static_cast<std::size_t>(y * shot.width + x)]);
    }
    return pixels;
}

int bright_pixels(const lx::test::ScreenPixels& shot, RECT r) {
    int bright = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const Rgb c = shot.at(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
        }
    }
    return bright;
}

TEST_F(GdiPresenterTest, TextPanelsWithHangulInTheLowerLeftCorner) {
    lx::test::PresenterWindow window(300, 200);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {300, 200});
    gdi.set_image(lx::test::quadrant_picture(factory.Get(), 300, 200));
    const Rgb shaded{blue.r * 55 / 100, blue.g * 55 / 100, blue.b * 55 / 100};
    const RECT text_box{24, 140, 200, 186};
    const auto panel_shows = [&](Rgb inset) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            gdi.paint();
            lx::test::PresenterWindow::pump();
            Sleep(20);
            const lx::test::ScreenPixels shot = lx::test::capture_client(window.hwnd);
            if (close_to(shot.at(18, 170), inset, tolerance) && close_to(shot.at(270, 170), yellow, tolerance))
                return true;
        }
        return false;
    };

    EXPECT_TRUE(gdi.set_overlay_lines({L"가나다라.jpg", L"Home\t폴더의 처음"}));
    EXPECT_FALSE(gdi.set_overlay_lines({L"가나다라.jpg", L"Home\t폴더의 처음"}));
    ASSERT_TRUE(panel_shows(shaded));
    const lx::test::ScreenPixels first = lx::test::capture_client(window.hwnd);
    EXPECT_GT(bright_pixels(first, text_box), 60) << "the text is drawn";
    EXPECT_EQ(gdi.panel().layout_builds(), 1u);
    gdi.paint();
    EXPECT_EQ(gdi.panel().layout_builds(), 1u) << "an unchanged panel is not measured again";

    // Other Hangul syllables draw other pixels: the font has their glyphs (a missing glyph is the
    // same box for every one of them).
    gdi.set_overlay_lines({L"마바사아.jpg", L"Home\t폴더의 끝"});
    ASSERT_TRUE(panel_shows(shaded));
    const lx::test::ScreenPixels second = lx::test::capture_client(window.hwnd);
    EXPECT_NE(panel_pixels(first, text_box), panel_pixels(second, text_box));

    gdi.set_overlay_lines({});
    EXPECT_TRUE(panel_shows(blue));
}

TEST_F(GdiPresenterTest, HelpPanelRisesFromTheCornerWithEveryLine) {
    lx::test::PresenterWindow window(640, 720);
    GdiPresenter gdi({.render = lx::core::RenderChoice::gdi});
    gdi.attach_window(window.hwnd, {640, 720});
    const std::vector<std::wstring> lines = lx::core::build_help_lines();
    gdi.set_overlay_lines(lines);
    // Twenty-eight lines of at least 12 pixels each: the panel reaches at least that high.
    const int low = 720 - 14 - 12 * static_cast<int>(lines.size());
    const Rgb panel{background.r * 55 / 100, background.g * 55 / 100, background.b * 55 / 100};
    std::string difference;
    for (int attempt = 0; attempt < 20; ++attempt) {
        gdi.paint();
        lx::test::PresenterWindow::pump();
        const lx::test::ScreenPixels shot = lx::test::capture_client(window.hwnd);
        if (close_to(shot.at(17, low), panel, 6) && close_to(shot.at(17, 700), panel, 6) &&
            close_to(shot.at(630, 700), background, 6) && bright_pixels(shot, {24, low, 400, 706}) > 500) {
            difference.clear();
            break;
        }
        difference = "panel not seen";
        Sleep(20);
    }
    EXPECT_EQ(difference, "");
}

}  // namespace
}  // namespace lx::win
