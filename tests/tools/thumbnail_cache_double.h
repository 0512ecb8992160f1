#pragma once
// A double of the shell's thumbnail cache (none under Wine): it answers each request by a rule the
// test gives, with a bitmap of one colour at the size the rule names, and records what it was
// asked. The window tests register it in their own process; the whole-program tests load it as a
// COM server registered in the test prefix (thumbnail_cache_server.cpp).

#include <windows.h>
#include <shobjidl.h>
#include <thumbcache.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vesk_test {

// What the cache says for one request: `result` S_OK gives a `width` x `height` bitmap of `bgr`.
struct CachedAnswer {
    HRESULT result = WTS_E_FAILEDEXTRACTION;
    int width = 0;
    int height = 0;
    std::uint32_t bgr = 0xFF00FF;  // 0xBBGGRR
    WTS_ALPHATYPE alpha = WTSAT_RGB;
};

// The file's path and the side asked for, to the answer.
using CacheRule = std::function<CachedAnswer(const std::wstring& path, UINT side)>;

#define VESK_CACHE_DOUBLE_REFCOUNT                                \
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; } \
    ULONG STDMETHODCALLTYPE Release() override {                  \
        const ULONG n = --refs_;                                  \
        if (n == 0) delete this;                                  \
        return n;                                                 \
    }                                                             \
    std::atomic<ULONG> refs_{1};

// A bitmap the cache keeps: a top-down 32-bit DIB section it deletes itself.
class SharedBitmapDouble final : public ISharedBitmap {
public:
    SharedBitmapDouble(int width, int height, std::uint32_t bgr, WTS_ALPHATYPE alpha)
        : width_(width), height_(height), alpha_(alpha) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ != nullptr && bits != nullptr) {
            auto* px = static_cast<std::uint32_t*>(bits);
            const std::uint32_t value = 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
            for (long i = 0; i < static_cast<long>(width) * height; ++i) px[i] = value;
        }
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(ISharedBitmap)) return E_NOINTERFACE;
        *out = static_cast<ISharedBitmap*>(this);
        AddRef();
        return S_OK;
    }
    VESK_CACHE_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetSharedBitmap(HBITMAP* bitmap) override {
        if (bitmap == nullptr) return E_POINTER;
        *bitmap = bitmap_;
        return bitmap_ != nullptr ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetSize(SIZE* size) override {
        if (size == nullptr) return E_POINTER;
        *size = {width_, height_};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFormat(WTS_ALPHATYPE* alpha) override {
        if (alpha == nullptr) return E_POINTER;
        *alpha = alpha_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitializeBitmap(HBITMAP, WTS_ALPHATYPE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Detach(HBITMAP*) override { return E_NOTIMPL; }

private:
    ~SharedBitmapDouble() {
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
    }
    int width_;
    int height_;
    WTS_ALPHATYPE alpha_;
    HBITMAP bitmap_ = nullptr;
};

class ThumbnailCacheDouble final : public IThumbnailCache {
public:
    explicit ThumbnailCacheDouble(CacheRule rule) : rule_(std::move(rule)) {}

    // What the last request asked (its file's path as the shell item names it).
    std::wstring asked_path;
    UINT asked_side = 0;
    WTS_FLAGS asked_flags = WTS_NONE;
    int requests = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IThumbnailCache)) return E_NOINTERFACE;
        *out = static_cast<IThumbnailCache*>(this);
        AddRef();
        return S_OK;
    }
    VESK_CACHE_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetThumbnail(IShellItem* item, UINT side, WTS_FLAGS flags, ISharedBitmap** out,
                                           WTS_CACHEFLAGS* out_flags, WTS_THUMBNAILID*) override {
        if (item == nullptr) return E_INVALIDARG;
        if (out != nullptr) *out = nullptr;
        ++requests;
        asked_side = side;
        asked_flags = flags;
        asked_path.clear();
        if (PWSTR name = nullptr; SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
            asked_path = name;
            CoTaskMemFree(name);
        }
        const CachedAnswer answer = rule_(asked_path, side);
        if (answer.result != S_OK) return answer.result;
        if (out != nullptr) *out = new SharedBitmapDouble(answer.width, answer.height, answer.bgr, answer.alpha);
        if (out_flags != nullptr)
            *out_flags = static_cast<WTS_CACHEFLAGS>(
                WTS_CACHED | (static_cast<UINT>(answer.width > answer.height ? answer.width : answer.height) < side
                                  ? WTS_LOWQUALITY
                                  : WTS_DEFAULT));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetThumbnailByID(WTS_THUMBNAILID, UINT, ISharedBitmap**, WTS_CACHEFLAGS*) override {
        return E_NOTIMPL;
    }

private:
    ~ThumbnailCacheDouble() = default;
    CacheRule rule_;
};

// Hands out caches made by `make`, for CoRegisterClassObject or a server's DllGetClassObject.
class CacheClassFactory final : public IClassFactory {
public:
    explicit CacheClassFactory(std::function<IThumbnailCache*()> make) : make_(std::move(make)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (riid != __uuidof(IUnknown) && riid != __uuidof(IClassFactory)) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    VESK_CACHE_DOUBLE_REFCOUNT

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        IThumbnailCache* cache = make_();
        const HRESULT hr = cache->QueryInterface(riid, out);
        cache->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ~CacheClassFactory() = default;
    std::function<IThumbnailCache*()> make_;
};

#undef VESK_CACHE_DOUBLE_REFCOUNT

}  // namespace vesk_test
