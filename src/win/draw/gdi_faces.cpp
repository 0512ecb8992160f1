/*
 * Makes and owns the semi-bold and regular GDI fonts for one pair of sizes, deleting the old pair
 * before a new one is made and leaving either both fonts or none.
 */
#include "src/win/draw/gdi_faces.h"

#include <cmath>

namespace lx::win {
namespace {

// Linked to a Hangul face by the system (and replaced by a Korean font under Wine).
constexpr wchar_t font_family[] = L"Segoe UI";

// A negative height asks GDI for the character height instead of the cell height with its internal
// leading; a size of 15.6 becomes -16.
HFONT make_font(float size, int weight) {
    return CreateFontW(-static_cast<int>(std::lround(size)), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       font_family);
}

}  // namespace

void GdiFaces::release() {
    if (first_ != nullptr) DeleteObject(first_);
    if (body_ != nullptr) DeleteObject(body_);
    first_ = nullptr;
    body_ = nullptr;
}

bool GdiFaces::ensure(float first_size, float body_size, bool& remade) {
    remade = false;
    if (first_ != nullptr && body_ != nullptr && first_size_ == first_size && body_size_ == body_size) return true;
    // Neither font may still be selected into a device context here, since GDI objects must not be
    // deleted while selected.
    release();
    first_ = make_font(first_size, FW_SEMIBOLD);
    body_ = make_font(body_size, FW_NORMAL);
    if (first_ == nullptr || body_ == nullptr) {
        release();
        return false;
    }
    first_size_ = first_size;
    body_size_ = body_size;
    remade = true;
    return true;
}

}  // namespace lx::win
