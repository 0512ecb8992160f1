#pragma once
// What the window asks of whatever puts its picture on screen: the picture, its orientation and
// view, a message in the picture's place, the text panel's lines, one paint per WM_PAINT. A presenter only draws what it is given:
// the record of what is on screen is the window's (EntryState). Two presenters implement it: the
// Direct2D presenter and the GDI presenter (chosen where Direct2D's frames reach the screen late).
// Only the window's thread calls it.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lx/core/measure/memory_samples.h"
#include "lx/core/view/background.h"
#include "lx/core/window/render_choice.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/measure/start_clock.h"

namespace lx::win {

// How the picture is drawn, for either presenter.
struct PresenterOptions {
    // GDI, or Direct2D on a software target or on the system's choice (hardware where it can);
    // resolved before it gets here, never automatic (taken as software if it is).
    lx::core::RenderChoice render = lx::core::RenderChoice::software;
    bool zoom_nearest = true;  // nearest neighbour for full-resolution pictures shown at 100 % or more
    bool clear_auto = false;   // skip the clear when the picture covers the window
    bool vsync = true;         // Direct2D's presentation waits for the display refresh
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // What must exist before the window is created (Direct2D's factory); nothing for GDI.
    virtual HRESULT initialize() = 0;
    virtual void attach_window(HWND window, lx::core::PixelSize client_size) = 0;
    // The clock and recorder of the start-up marks; either may be null.
    virtual void attach_probes(const StartClock* clock, lx::core::TimingProbe* probes) = 0;
    // Where making a new picture surface is sampled for the memory report; null when memory is not
    // sampled.
    virtual void attach_memory_samples(lx::core::MemorySamples* samples) = 0;
    // Made ready to present while the first picture is still being decoded; S_FALSE without an area.
    virtual HRESULT prepare_device() = 0;
    virtual void resize(lx::core::PixelSize client_size) = 0;

    // The picture to draw from the next paint on; either also takes down the message.
    virtual void set_image(const DecodedImage& image) = 0;
    virtual void clear_image() = 0;
    // Lines drawn centred where the picture would be, light on the background (a picture that could
    // not be opened says why there); empty: none.
    virtual void set_message(std::vector<std::wstring> lines) = 0;
    virtual const std::vector<std::wstring>& message_lines() const = 0;
    // The orientation to draw with: the file's own followed by the user's quarter turns.
    virtual void set_orientation(std::int32_t orientation) = 0;
    virtual void set_view(const lx::core::ViewState& view) = 0;
    // What lies behind the picture and around it from the next paint on (dark at first). A message
    // in the picture's place takes the background's colours.
    virtual void set_background(lx::core::Background background) = 0;
    // Copies a composed animation frame (32-bit premultiplied BGRA rows) over the whole picture.
    virtual HRESULT update_pixels(const void* rows, std::int32_t pitch) = 0;

    // Draws one frame; call between BeginPaint and EndPaint.
    virtual HRESULT paint() = 0;
    virtual void discard_device_resources() = 0;

    // The text panel's lines; true when they differ from the current ones.
    virtual bool set_overlay_lines(std::vector<std::wstring> lines) = 0;
    virtual const std::vector<std::wstring>& overlay_lines() const = 0;

    // 0, or the failure of the last paint (shown in the title).
    virtual HRESULT last_error() const = 0;
    // The picture could not deliver its pixels when they were pulled; 0 otherwise. Reset by set_image.
    virtual HRESULT picture_error() const = 0;
    // Whether a picture of this size can be drawn at all.
    virtual bool fits_bitmap(lx::core::PixelSize size) const = 0;
    // The largest picture it holds, as a box: full-size decodes for the screen are made at most this
    // large, keeping their proportions. 0 x 0: no limit of its sides (or none known yet).
    virtual lx::core::PixelSize largest_picture() const = 0;
    // Whether it draws a huge picture's tiles (DecodedImage::tiles) over the reduced picture past fit.
    virtual bool draws_tiles() const = 0;
};

// Whether a decoded picture may go on screen: it was decoded, has pixels of a size, and the
// presenter can hold that size. Every road that puts a picture up asks this first.
bool may_go_on_screen(const DecodedImage& image, const Presenter& presenter);

// The presenter the options ask for. Nothing of Direct2D is loaded by making one.
std::unique_ptr<Presenter> make_presenter(const PresenterOptions& options);

}  // namespace lx::win
