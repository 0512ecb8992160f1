#pragma once
// The two GDI fonts the GDI presenter's texts are drawn in (the text panel and a message in the
// picture's place): a semi-bold one for the first line and a regular one for the rest, made for
// the sizes of one DPI and kept until the sizes change; both deleted with it. Only the window's
// thread uses it.

#include <windows.h>

namespace lx::win {

class GdiFaces {
public:
    GdiFaces() = default;
    ~GdiFaces() { release(); }
    GdiFaces(const GdiFaces&) = delete;
    GdiFaces& operator=(const GdiFaces&) = delete;

    // Both fonts at these sizes; `remade` is set when they were made anew. False leaves none.
    bool ensure(float first_size, float body_size, bool& remade);
    HFONT first() const { return first_; }
    HFONT body() const { return body_; }

private:
    void release();

    HFONT first_ = nullptr;
    HFONT body_ = nullptr;
    float first_size_ = 0.0f;
    float body_size_ = 0.0f;
};

}  // namespace lx::win
