// A huge picture's 1:1, fit and 1:1 again in a real window with its cache, its workers and a real
// presenter, on both drawing roads: the second 1:1 shows the full detail from the tiles held since
// the first, with no second decode by the cache and no second opening of the codec's frame; back
// at fit that frame (past the default budget by itself) was let go, the tiles kept. And a tile
// source that let go of its frame opens the file again for a tile it does not hold.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lx/core/text/utf8.h"
#include "src/win/decode/tile_source.h"
#include "src/win/window/app_window.h"
#include "tests/win/picture_writer.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

// The centre's 1-pixel checkerboard along a row through the middle of the window: the reduced
// picture averages it to a flat grey.
bool sharp_on_screen(HWND window) {
    const lx::test::ScreenPixels shot = lx::test::capture_client(window);
    int alternations = 0;
    const int y = shot.height / 2;
    for (int x = shot.width / 2 - 32; x < shot.width / 2 + 32; ++x)
        if (std::abs(shot.at(x, y).g - shot.at(x + 1, y).g) > 160) ++alternations;
    return alternations >= 60;
}

struct Road {
    const char* name;
    lx::core::RenderChoice render;
};

TEST(TiledHold, ASecondOneToOneShowsTheHeldTilesWithoutDecodingAgain) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const Road road : {Road{"gdi", lx::core::RenderChoice::gdi}, Road{"software", lx::core::RenderChoice::software}}) {
        SCOPED_TRACE(road.name);
        WindowOptions options = lx::test::options_at({40, 40, 800, 600});
        options.presenter.render = road.render;
        AppWindow app(options);
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
        app.open_path(lx::test::viewer_fixture(L"huge_centre/centre.png"));
        ASSERT_TRUE(lx::test::wait_for_picture(app, 60000));
        ASSERT_TRUE(app.entry().reduced);
        const auto key = [&](WPARAM vk) { SendMessageW(app.hwnd(), WM_KEYDOWN, vk, 0); };

        key('1');
        ASSERT_TRUE(pump_until([&] { return sharp_on_screen(app.hwnd()); }, 60000)) << "no detail at the first 1:1";
        const lx::core::CacheKey full = app.show_state().shown_key();
        ASSERT_TRUE(full.full);
        const std::uint64_t reads = app.cache_counters().reads;

        key('0');
        ASSERT_TRUE(pump_until([&] { return !sharp_on_screen(app.hwnd()) && !app.cache_decoding(); }, 20000));
        DecodedImage held;
        ASSERT_TRUE(app.cached_picture(full, held)) << "the full-size picture is held back at fit";
        ASSERT_TRUE(held.tiles);
        EXPECT_FALSE(held.tiles->holds_frame()) << "the codec's frame is past the default budget by itself";
        EXPECT_GT(held.tiles->held_bytes(), 0u);

        key('1');
        EXPECT_TRUE(pump_until([&] { return sharp_on_screen(app.hwnd()); }, 20000)) << "no detail at the second 1:1";
        EXPECT_EQ(app.show_state().shown_key(), full);
        EXPECT_EQ(app.cache_counters().reads, reads) << "the second 1:1 decoded the picture again";
        EXPECT_EQ(held.tiles->frames_opened(), 1u) << "the tiles in view were not held: the frame was opened again";
        held = DecodedImage{};
        app.destroy();
    }
    CoUninitialize();
}

// A tile's pixels once they have arrived, polled within a bound; null when they never did.
std::shared_ptr<const TilePixels> arrived(TileSource& tiles, lx::core::TileIndex index) {
    std::shared_ptr<const TilePixels> found;
    pump_until([&] { return (found = tiles.tile(index)) != nullptr || FAILED(tiles.failure()); }, 20000);
    return found;
}

TEST(TiledHold, ATileSourceWithoutItsFrameOpensTheFileAgainForATileItLacks) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // Three tiles across, each column of tiles its own colour.
    const std::wstring path = lx::test::temp_path(L"vesk_tile_reopen.png");
    const auto colour = [](int x, int) { return x < 512 ? 0xFF0000u : x < 1024 ? 0x00FF00u : 0x0000FFu; };
    ASSERT_TRUE(lx::test::write_png(path, 1200, 300, colour));
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> frame;
    Microsoft::WRL::ComPtr<IWICBitmapSource> converted;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))));
    ASSERT_TRUE(SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                             WICDecodeMetadataCacheOnDemand, &decoder)));
    ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(0, &frame)));
    ASSERT_TRUE(SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted)));
    decoder.Reset();
    frame.Reset();
    {
        TileSource tiles(converted, {1200, 300}, path, 0);
        converted.Reset();
        tiles.want({{0, 0}}, nullptr, 0);
        ASSERT_TRUE(arrived(tiles, {0, 0}));

        tiles.let_go_of_frame();
        EXPECT_FALSE(tiles.holds_frame());
        EXPECT_TRUE(tiles.tile({0, 0})) << "the tiles stay";
        tiles.want({{0, 0}}, nullptr, 0);
        EXPECT_EQ(tiles.frames_opened(), 1u) << "a tile held needs no frame";

        tiles.want({{0, 0}, {2, 0}}, nullptr, 0);
        const std::shared_ptr<const TilePixels> last = arrived(tiles, {2, 0});
        ASSERT_TRUE(last) << std::hex << tiles.failure();
        EXPECT_EQ(tiles.frames_opened(), 2u);
        EXPECT_TRUE(tiles.holds_frame());
        EXPECT_EQ(last->rect, (lx::core::PixelRect{1024, 0, 176, 300}));
        EXPECT_EQ(last->pixels.at(0) & 0xFFFFFFu, 0x0000FFu) << "the tile's own pixels, from the file";
    }
    DeleteFileW(path.c_str());
    CoUninitialize();
}

}  // namespace
}  // namespace lx::win
