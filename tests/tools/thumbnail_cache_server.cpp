// The thumbnail cache's double as an in-process COM server, for the whole-program tests: registered
// in the test prefix under the system cache's class id (tests/e2e/cached_thumbnail.sh), it holds a
// magenta thumbnail of a 3:2 landscape picture, at the side asked, for every file whose name begins
// with "cached-", and nothing for any other file.

#include "tests/tools/thumbnail_cache_double.h"

#include <string>

namespace {

vesk_test::CachedAnswer answer(const std::wstring& path, UINT side) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (name.rfind(L"cached-", 0) != 0 || side < 3) return {};
    const int width = static_cast<int>(side);
    return {S_OK, width, (width * 2 + 1) / 3, 0xFF00FF};
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (clsid != __uuidof(LocalThumbnailCache)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* classes = new vesk_test::CacheClassFactory([] { return new vesk_test::ThumbnailCacheDouble(answer); });
    const HRESULT hr = classes->QueryInterface(riid, out);
    classes->Release();
    return hr;
}

// Never unloaded: the bitmaps it hands out may outlive any count it could keep.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
