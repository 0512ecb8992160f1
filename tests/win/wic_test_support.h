#pragma once
// Shared helpers of the WIC tests: a COM apartment per test, the real imaging factory, the fixture
// pictures drawn by scripts/make_fixtures.sh, and reading pixels back.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include "tests/win/temp_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lx::win::testing {

using Microsoft::WRL::ComPtr;

// Joins COM for the test, in the given apartment, and opens a real factory.
template <DWORD apartment>
class ComWicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, apartment)));
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_PPV_ARGS(&factory))));
    }
    void TearDown() override {
        factory.Reset();
        CoUninitialize();
    }
    ComPtr<IWICImagingFactory> factory;
};

// As the prefetch worker decodes.
using WicTest = ComWicTest<COINIT_MULTITHREADED>;
// As the window's thread decodes and draws.
using WindowThreadWicTest = ComWicTest<COINIT_APARTMENTTHREADED>;

inline bool running_on_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A fixture picture as a Windows path (the build folder is reached through drive Z:).
inline std::wstring fixture_path(const wchar_t* name) {
    std::wstring path = L"Z:";
    for (const char* c = VESK_FIXTURE_DIR; *c != '\0'; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path + L"\\" + name;
}

inline std::vector<std::uint8_t> read_file(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

using lx::test::temp_path;
using lx::test::write_file;

// All pixels of a source in its own 32-bit format, rows packed.
inline std::vector<std::uint8_t> pixels_of(IWICBitmapSource* source) {
    UINT w = 0;
    UINT h = 0;
    if (source == nullptr || FAILED(source->GetSize(&w, &h))) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    if (FAILED(source->CopyPixels(nullptr, w * 4, static_cast<UINT>(out.size()), out.data()))) return {};
    return out;
}

inline bool is_format(IWICBitmapSource* source, const WICPixelFormatGUID& expected) {
    WICPixelFormatGUID format = {};
    return source != nullptr && SUCCEEDED(source->GetPixelFormat(&format)) && format == expected;
}

}  // namespace lx::win::testing
