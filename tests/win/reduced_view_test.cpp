// vesk.exe showing large pictures reduced to its window, on both drawing roads: the first picture
// and a flip to one not read ahead (every flip a miss) come up as the exact area average of the
// picture, and a 1-pixel checkerboard reduces to even grey, not to the false checkers and lines a
// sampling scaler makes of it.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "lx/core/text/utf8.h"
#include "lx/core/view/viewport.h"
#include "tests/win/run_program.h"
#include "tests/win/screen_pixels.h"

namespace lx::test {
namespace {

using lx::core::PixelSize;
using Microsoft::WRL::ComPtr;

constexpr DWORD time_limit_ms = 90000;

std::wstring reduced_fixture(const wchar_t* name) {
    std::wstring path = L"Z:" + lx::core::from_utf8(VESK_VIEWER_FIXTURES) + L"/reduced/" + name;
    for (auto& c : path) if (c == L'/') c = L'\\';
    return path;
}

// A picture decoded whole by the codec, 24-bit BGR.
struct Picture {
    PixelSize size;
    std::vector<std::uint8_t> bgr;
};

Picture decode_whole(const std::wstring& path) {
    Picture picture;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> bgr;
    UINT w = 0;
    UINT h = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), &bgr)) ||
        FAILED(bgr->GetSize(&w, &h)))
        return picture;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 3);
    if (FAILED(bgr->CopyPixels(nullptr, w * 3, static_cast<UINT>(bytes.size()), bytes.data()))) return picture;
    picture.size = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    picture.bgr = std::move(bytes);
    return picture;
}

// The mean of the picture over [x0, x1) x [y0, y1) in its pixels, in double precision.
Rgb area_mean(const Picture& p, double x0, double y0, double x1, double y1) {
    double sum[3] = {0, 0, 0};
    double area = 0;
    for (int y = static_cast<int>(std::floor(y0)); y < std::min<double>(p.size.height, std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x < std::min<double>(p.size.width, std::ceil(x1)); ++x) {
            const double cover = (std::min(x1, x + 1.0) - std::max(x0, double(x))) * (std::min(y1, y + 1.0) - std::max(y0, double(y)));
            const std::uint8_t* px = p.bgr.data() + (static_cast<std::size_t>(y) * p.size.width + x) * 3;
            for (int c = 0; c < 3; ++c) sum[c] += cover * px[c];
            area += cover;
        }
    return {static_cast<int>(std::lround(sum[2] / area)), static_cast<int>(std::lround(sum[1] / area)),
            static_cast<int>(std::lround(sum[0] / area))};
}

std::wstring window_title(HWND w) {
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return text;
}

// Where the picture lies in the window at fit, a few pixels in from its edges.
struct Inside {
    lx::core::RectF rect;
    int left, top, right, bottom;
};

Inside inside_of(PixelSize picture, PixelSize area) {
    Inside in;
    in.rect = lx::core::place(lx::core::ViewState{}, picture, area);
    in.left = static_cast<int>(std::ceil(in.rect.left)) + 3;
    in.top = static_cast<int>(std::ceil(in.rect.top)) + 3;
    in.right = static_cast<int>(std::floor(in.rect.left + in.rect.width)) - 3;
    in.bottom = static_cast<int>(std::floor(in.rect.top + in.rect.height)) - 3;
    return in;
}

// Empty when the screen shows `p` as its area average over each screen pixel, within `tolerance`,
// on a grid over the picture; else the first differences.
std::string differs_from_area_mean(const ScreenPixels& shot, const Picture& p, int tolerance) {
    const Inside in = inside_of(p.size, {shot.width, shot.height});
    const double scale = p.size.width / static_cast<double>(in.rect.width);
    std::ostringstream out;
    int wrong = 0;
    for (int gy = 0; gy <= 20; ++gy)
        for (int gx = 0; gx <= 20; ++gx) {
            const int x = in.left + (in.right - in.left) * gx / 20;
            const int y = in.top + (in.bottom - in.top) * gy / 20;
            const double sx = (x - in.rect.left) * scale;
            const double sy = (y - in.rect.top) * scale;
            const Rgb want = area_mean(p, sx, sy, sx + scale, sy + scale);
            const Rgb got = shot.at(x, y);
            if (!close_to(got, want, tolerance) && wrong++ < 4)
                out << "(" << x << "," << y << ") " << got.r << "," << got.g << "," << got.b << " not " << want.r << ","
                    << want.g << "," << want.b << "; ";
        }
    return out.str();
}

// Empty when every pixel over the picture is grey within `tolerance` of the checkerboard's mean.
std::string differs_from_even_grey(const ScreenPixels& shot, PixelSize picture, int tolerance) {
    const Inside in = inside_of(picture, {shot.width, shot.height});
    std::ostringstream out;
    int wrong = 0;
    int worst = 0;
    for (int y = in.top; y <= in.bottom; ++y)
        for (int x = in.left; x <= in.right; ++x) {
            const Rgb got = shot.at(x, y);
            const int off = std::max({std::abs(2 * got.r - 255), std::abs(2 * got.g - 255), std::abs(2 * got.b - 255)}) / 2;
            worst = std::max(worst, off);
            if (off > tolerance) ++wrong;
        }
    if (wrong > 0) out << wrong << " pixels off grey, up to " << worst;
    return out.str();
}

TEST(ReducedView, PicturesComeUpAsTheirAreaAverageAtFitFirstAndOnAMiss) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const Picture first = decode_whole(reduced_fixture(L"1-photo.jpg"));
    const Picture third = decode_whole(reduced_fixture(L"3-photo.jpg"));
    ASSERT_TRUE(first.size.valid() && third.size.valid());
    const PixelSize checkers{2000, 1400};
    // Smooth photos: what differs is JPEG's decode (the same codec here and there) and Direct2D's
    // own resampling of the reduced bitmap to the window.
    constexpr int photo_tolerance = 6;
    // A box over a checkerboard at about a third is off its mean by a tenth at most.
    constexpr int grey_tolerance = 16;

    for (const std::vector<std::wstring>& road :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--render", L"software"}}) {
        const std::string name = road.empty() ? "default" : "software";
        // Nothing read ahead: every flip waits for its own decode.
        std::vector<std::wstring> args = road;
        args.insert(args.end(), {L"--no-settings", L"--prefetch", L"0", reduced_fixture(L"1-photo.jpg")});
        std::string first_seen = "never shown";
        std::string checkers_seen = "never shown";
        std::string third_seen = "never shown";
        int step = 0;
        int attempts = 0;
        const auto shown = [&](HWND w, const wchar_t* file) {
            const std::wstring title = window_title(w);
            return title.find(file) != std::wstring::npos && title.find(L"불러오는 중") == std::wstring::npos;
        };
        const ProgramRun run = run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
            const HWND w = find_process_window(pid, L"VeskWindow", true);
            if (w == nullptr) return true;
            const wchar_t* files[] = {L"1-photo.jpg", L"2-checkers.png", L"3-photo.jpg"};
            if (!shown(w, files[step])) return true;
            // The screen follows the title within a few frames: asked again until it matches, or
            // for about two seconds.
            const ScreenPixels shot = capture_client(w);
            std::string& seen = step == 0 ? first_seen : step == 1 ? checkers_seen : third_seen;
            seen = step == 0   ? differs_from_area_mean(shot, first, photo_tolerance)
                   : step == 1 ? differs_from_even_grey(shot, checkers, grey_tolerance)
                               : differs_from_area_mean(shot, third, photo_tolerance);
            if (!seen.empty() && ++attempts < 100) return true;
            attempts = 0;
            if (++step == 3) {
                PostMessageW(w, WM_CLOSE, 0, 0);
                return false;
            }
            PostMessageW(w, WM_KEYDOWN, VK_RIGHT, 0);
            PostMessageW(w, WM_KEYUP, VK_RIGHT, 0);
            return true;
        });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << name;
        EXPECT_EQ(first_seen, "") << name << ": the first picture";
        EXPECT_EQ(checkers_seen, "") << name << ": the checkerboard";
        EXPECT_EQ(third_seen, "") << name << ": the picture after a miss";
    }
    CoUninitialize();
}

}  // namespace
}  // namespace lx::test
