/*
 * Makes the semi-bold and regular text formats for one pair of sizes and hands back the cached
 * pair while those sizes stay the same. The DirectWrite factory is made on the first call that
 * needs it and then outlives size changes and failed attempts. The sizes are recorded after both
 * formats exist, so a failed attempt cannot pass for a cached pair.
 */
#include "src/win/draw/dwrite_faces.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// Linked to a Hangul face by the system (and replaced by a Korean font under Wine).
constexpr wchar_t font_family[] = L"Segoe UI";

HRESULT make_format(IDWriteFactory* dwrite, DWRITE_FONT_WEIGHT weight, float size, ComPtr<IDWriteTextFormat>& format) {
    HRESULT hr = dwrite->CreateTextFormat(font_family, nullptr, weight, DWRITE_FONT_STYLE_NORMAL,
                                          DWRITE_FONT_STRETCH_NORMAL, size, L"", &format);
    if (SUCCEEDED(hr)) hr = format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    return hr;
}

}  // namespace

HRESULT DirectWriteFaces::ensure(float first_size, float body_size, bool& remade) {
    remade = false;
    if (first_ && body_ && first_size_ == first_size && body_size_ == body_size) return S_OK;
    if (!dwrite_) {
        const HRESULT hr = DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                               reinterpret_cast<IUnknown**>(dwrite_.GetAddressOf()));
        if (FAILED(hr)) return hr;
    }
    first_.Reset();
    body_.Reset();
    HRESULT hr = make_format(dwrite_.Get(), DWRITE_FONT_WEIGHT_SEMI_BOLD, first_size, first_);
    if (SUCCEEDED(hr)) hr = make_format(dwrite_.Get(), DWRITE_FONT_WEIGHT_NORMAL, body_size, body_);
    // The first format may exist although the second failed; dropping both keeps callers from
    // drawing with half a pair and makes the next call start over.
    if (FAILED(hr)) {
        first_.Reset();
        body_.Reset();
        return hr;
    }
    first_size_ = first_size;
    body_size_ = body_size;
    remade = true;
    return S_OK;
}

}  // namespace lx::win
