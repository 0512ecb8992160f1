#pragma once
// The two DirectWrite faces the window's texts are drawn in (the text panel and a message in the
// picture's place): a semi-bold one for the first line and a regular one for the rest, no wrapping,
// made for the sizes of one DPI and kept until the sizes change. Only the window's thread uses it.

#include <dwrite.h>
#include <wrl/client.h>

namespace lx::win {

class DirectWriteFaces {
public:
    // Both faces at these sizes; `remade` is set when they were made anew, so that layouts made
    // with the old ones are stale. A failure leaves none.
    HRESULT ensure(float first_size, float body_size, bool& remade);
    IDWriteFactory* factory() const { return dwrite_.Get(); }
    IDWriteTextFormat* first() const { return first_.Get(); }
    IDWriteTextFormat* body() const { return body_.Get(); }

private:
    Microsoft::WRL::ComPtr<IDWriteFactory> dwrite_;
    Microsoft::WRL::ComPtr<IDWriteTextFormat> first_;
    Microsoft::WRL::ComPtr<IDWriteTextFormat> body_;
    float first_size_ = 0.0f;
    float body_size_ = 0.0f;
};

}  // namespace lx::win
