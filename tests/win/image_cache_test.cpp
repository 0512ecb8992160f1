#include "src/win/cache/image_cache.h"

#include "lx/core/view/viewport.h"
#include "src/win/decode/decode_image.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"
#include "tests/win/window_test_support.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lx::win {
namespace {

using lx::core::CacheKey;
using lx::core::GetResult;
using lx::core::PixelSize;

// A 24-bit bottom-up BMP of one colour, written by hand.
bool write_bmp(const std::wstring& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 7 has 21 bytes of pixels and
    // gives (21 + 3) & ~3 = 24.
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t image = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> bytes(54 + image, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header, the 54 bytes kept
    // free in front of them.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, so y = 0 below is the lowest row of the
    // picture.
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bytes[54 + y * stride + x * 3];
            // Blue is fixed while green follows the column and red the row, both modulo 256:
            // column 300 gets green 44. Neighbouring pixels thus differ, and a shift shows up when
            // pixels are compared.
            p[0] = 200, p[1] = static_cast<std::uint8_t>(x), p[2] = static_cast<std::uint8_t>(y);
        }
    return lx::test::write_file(path, bytes);
}

// Pictures in a temporary folder, removed when the test ends.
struct Pictures {
    Pictures() {
        folder = lx::test::temp_path(L"vesk_캐시_시험");
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    ~Pictures() {
        for (const auto& p : made) DeleteFileW(p.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    std::wstring bmp(const wchar_t* name, int width, int height) {
        // The path is recorded before the write, so a file left half written is deleted too; the
        // caller sees a failed write as an empty path.
        made.push_back(folder + L"\\" + name);
        return write_bmp(made.back(), width, height) ? made.back() : std::wstring();
    }
    std::wstring junk(const wchar_t* name) {
        made.push_back(folder + L"\\" + name);
        lx::test::write_file(made.back(), std::string_view("not a picture"));
        return made.back();
    }
    std::wstring folder;
    std::vector<std::wstring> made;
};

// The real worker backend, telling in which apartment and on which thread it decodes.
class ObservedBackend final : public lx::core::PrefetchBackend<DecodedImage> {
public:
    bool begin() override { return real_.begin(); }
    DecodedImage decode(const lx::core::PrefetchJob& job) override {
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        if (SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type != APTTYPE_MTA) ++outside_mta;
        thread = GetCurrentThreadId();
        return real_.decode(job);
    }
    DecodedImage failed(const lx::core::PrefetchJob& job, lx::core::DecodeFault fault) override {
        return real_.failed(job, fault);
    }
    void notify(const lx::core::NotifyTarget& target) override { real_.notify(target); }
    void end() override { real_.end(); }

    // Written on the worker's thread and read by the test's, hence atomic.
    std::atomic<int> outside_mta{0};
    std::atomic<DWORD> thread{0};

private:
    WicPrefetchBackend real_;
};

// Counts the worker's messages to a message-only window, within a time bound.
struct Notified {
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    int count = 0;
    ~Notified() { DestroyWindow(window); }
    bool wait_for(int n) {
        const ULONGLONG until = GetTickCount64() + 20000;
        while (count < n) {
            MSG msg;
            // The queue is drained before waiting, because MsgWaitForMultipleObjects does not wake
            // for messages that an earlier look has already seen.
            while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
                if (msg.message == message_image_ready && msg.wParam == 0 && msg.lParam == 0) ++count;
            }
            if (count >= n) break;
            const ULONGLONG now = GetTickCount64();
            if (now >= until) return false;
            // The check above keeps until - now above zero, so the unsigned difference cannot wrap
            // into a very long wait.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_POSTMESSAGE);
        }
        return true;
    }
};

TEST(ImageCache, WorkerDecodesRealFilesIntoTheBoxInItsOwnApartment) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        // The inner block ends before CoUninitialize, so the COM pointers in it are released while
        // the apartment still exists.
        Pictures pictures;
        const std::wstring wide = pictures.bmp(L"가로.bmp", 200, 100);
        const std::wstring tall = pictures.bmp(L"세로.bmp", 100, 300);
        const std::wstring broken = pictures.junk(L"깨짐.jpg");
        ASSERT_FALSE(wide.empty());
        ASSERT_FALSE(tall.empty());

        Notified notified;
        auto owned = std::make_unique<ObservedBackend>();
        // The cache takes over the backend, so the test keeps a reference and reads its counters
        // before stopping the cache.
        ObservedBackend& backend = *owned;
        ImageCache cache(std::move(owned));
        const PixelSize box{64, 64};
        ASSERT_TRUE(cache.start(notified.window, message_image_ready, box, 64 * 1048576ull, true, 0, L"", 0));
        const CacheKey wide_fit{wide, false, false}, wide_full{wide, true, false}, tall_fit{tall, false, false},
            broken_fit{broken, false, false};
        // The wide file is planned twice, reduced and at full size, so three files make four
        // decodes.
        cache.set_plan({{wide_fit, 0}, {wide_full, 0}, {tall_fit, 1}, {broken_fit, 2}}, 0, 3, 1);
        ASSERT_TRUE(notified.wait_for(4));  // one message per stored picture, the failed one included

        struct Expect { CacheKey key; PixelSize source, decoded; } expected[] = {
            {wide_fit, {200, 100}, lx::core::fit_decode_size({200, 100}, box)},
            {wide_full, {200, 100}, {200, 100}},
            {tall_fit, {100, 300}, lx::core::fit_decode_size({100, 300}, box)},
        };
        std::uint64_t total = 0;
        for (const auto& e : expected) {
            DecodedImage image;
            ASSERT_EQ(cache.get(e.key, image, 3000), GetResult::hit);
            EXPECT_EQ(image.result, S_OK);
            EXPECT_EQ(image.source_size, e.source);
            EXPECT_EQ(image.decoded_size, e.decoded);
            Microsoft::WRL::ComPtr<IWICBitmap> in_memory;  // prefetched pictures are materialized
            // A scaler or decoder frame would not answer to IWICBitmap, so this tells pixels held
            // in memory from a chain still to be run.
            EXPECT_TRUE(image.source && SUCCEEDED(image.source.As(&in_memory)));
            total += charged_bytes(image);
        }
        DecodedImage failed;
        // A failed decode is stored like a picture: the lookup is a hit whose record carries the
        // error, no source and no charge.
        ASSERT_EQ(cache.get(broken_fit, failed, 3000), GetResult::hit);
        EXPECT_TRUE(FAILED(failed.result));
        EXPECT_FALSE(failed.source);
        EXPECT_EQ(charged_bytes(failed), 0u);
        EXPECT_EQ(cache.total_bytes(), total);
        EXPECT_EQ(cache.counters().reads, 4u);
        EXPECT_EQ(cache.counters().stores, 4u);

        EXPECT_EQ(backend.outside_mta, 0);
        EXPECT_NE(backend.thread, GetCurrentThreadId());
        cache.stop();
        EXPECT_EQ(cache.total_bytes(), 0u);
    }
    CoUninitialize();
}

// On the GDI road the worker decodes a reduced picture at the size it covers in the window and holds
// its pixels once: the layout the presenter puts up is the picture the rest of the program reads,
// with the pixels a plain decode to that size gives, and the budget counts them once.
TEST(ImageCache, PictureLaidOutForTheWindowIsHeldAndCountedOnce) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        Pictures pictures;
        const std::wstring path = pictures.bmp(L"넓은.bmp", 400, 300);
        ASSERT_FALSE(path.empty());
        Notified notified;
        ImageCache cache;
        const PixelSize area{120, 80};
        const PixelSize box = lx::core::decode_box(area);
        ASSERT_TRUE(cache.start(notified.window, message_image_ready, box, 64 * 1048576ull, true, 0, L"", 0));
        // Set before the plan, so the window's size is known when the worker decodes; start was
        // given only the larger 128 x 128 box.
        cache.set_screen_area(area);
        const CacheKey key{path, false, false};
        cache.set_plan({{key, 0}}, 0, 1, 1);
        ASSERT_TRUE(notified.wait_for(1));
        DecodedImage image;
        ASSERT_EQ(cache.get(key, image, 3000), GetResult::hit);
        ASSERT_EQ(image.result, S_OK);

        // 400 x 300 fits the 128 x 128 box at 128 x 96, the 120 x 80 window at 106 x 80.
        const PixelSize shown{106, 80};
        // The height limits the fit: 80 / 300 is below 120 / 400, and 400 x 80 / 300 = 106.67 is
        // cut to 106.
        EXPECT_EQ(image.decoded_size, shown);
        ASSERT_TRUE(image.screen);
        EXPECT_EQ(image.screen->surface.size(), shown);
        EXPECT_TRUE(image.source_in_screen);
        // Screen layout and source share one set of pixels, so the charge is that of a single 106
        // x 80 picture; counting both would double it.
        EXPECT_EQ(charged_bytes(image), lx::core::decoded_bytes(shown.width, shown.height, false));
        EXPECT_EQ(cache.total_bytes(), charged_bytes(image));

        Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
        ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
                  S_OK);
        DecodeRequest plain;
        plain.target = shown;
        plain.color_mode = 0;
        DecodedImage decoded;
        ASSERT_EQ(decode_image(factory.Get(), path, plain, decoded, nullptr, nullptr), S_OK);
        ASSERT_EQ(decoded.decoded_size, shown);
        EXPECT_EQ(lx::win::testing::pixels_of(image.source.Get()), lx::win::testing::pixels_of(decoded.source.Get()));

        // The record outlives the cache that made it: the source keeps the pixels it reads.
        cache.stop();
        EXPECT_EQ(cache.total_bytes(), 0u);
        EXPECT_EQ(lx::win::testing::pixels_of(image.source.Get()), lx::win::testing::pixels_of(decoded.source.Get()));
    }
    CoUninitialize();
}

// The error a move to the Recycle Bin meets first: the file opened for deletion, sharing everything.
DWORD delete_open_error(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// Delete right after a flip to a camera JPEG: its own preview is up (decoded by the window) while the
// worker decodes the file, whose decoder keeps it from being deleted. Once the cache lets go of the
// file nothing of the viewer holds it: not the worker, not the picture it kept, not the preview.
TEST(ImageCache, FileLetGoOfCanBeDeletedWhileItsPicturesAreHeld) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        const std::wstring path = lx::test::viewer_fixture(L"camera\\a-preview.jpg");  // 24 megapixels
        ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
        Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
        ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
                  S_OK);
        const PixelSize box{1024, 704};
        DecodeRequest request;
        request.target = box;
        request.preview = lx::core::PreviewNeed::large;
        DecodedImage preview;
        ASSERT_EQ(decode_image(factory.Get(), path, request, preview, nullptr, nullptr), S_OK);
        ASSERT_TRUE(preview.embedded_preview);

        Notified notified;
        ImageCache cache;
        ASSERT_TRUE(cache.start(notified.window, message_image_ready, box, 256 * 1048576ull, true, 0, L"", 0));
        const CacheKey key{path, false, false};
        cache.set_plan({{key, 0}}, 0, 1, 1);
        // Its decoder holds the file for the whole decode (Wine's decodes as it opens): about a second.
        ASSERT_TRUE(lx::test::pump_until([&] { return cache.decoding(); }, 20000));
        EXPECT_TRUE(cache.let_go_of_file(path, 20000));
        EXPECT_FALSE(cache.decoding());
        EXPECT_EQ(delete_open_error(path), static_cast<DWORD>(ERROR_SUCCESS));
        DecodedImage kept;
        ASSERT_EQ(cache.get(key, kept, 0), GetResult::hit);
        EXPECT_EQ(kept.result, S_OK);
        EXPECT_EQ(delete_open_error(path), static_cast<DWORD>(ERROR_SUCCESS)) << "a record holds the file";
        cache.stop();
    }
    CoUninitialize();
}

// A worker's decode of a picture flipped past stops between bands with E_ABORT and leaves the empty
// record; one still wanted is decoded as always. Each worker thread begins and ends on its own.
TEST(ImageCache, WorkerDecodeStopsBetweenBandsOnceTheJobIsNoLongerWanted) {
    Pictures pictures;
    const std::wstring tall = pictures.bmp(L"긴.bmp", 300, 900);  // fitted into the box: pulled in bands
    ASSERT_FALSE(tall.empty());
    struct Case { bool wanted; HRESULT result; } cases[] = {{true, S_OK}, {false, E_ABORT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        WicPrefetchBackend backend;
        std::atomic<int> asked{0};
        DecodedImage image;
        bool begun = false;
        std::thread worker([&] {
            begun = backend.begin();
            if (!begun) return;
            lx::core::PrefetchJob job;
            job.key = {tall, false, false};
            job.box_width = 128;
            job.box_height = 128;
            job.color_mode = 0;
            job.still_wanted = [&] {
                ++asked;
                return c.wanted;
            };
            image = backend.decode(job);
            backend.end();
        });
        worker.join();
        ASSERT_TRUE(begun);
        EXPECT_GT(asked.load(), 0) << "the band loop asked";
        EXPECT_EQ(image.result, c.result);
        EXPECT_EQ(image.source != nullptr, c.wanted);
    }
}

}  // namespace
}  // namespace lx::win
