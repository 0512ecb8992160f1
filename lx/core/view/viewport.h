#pragma once
// Where the picture lies in the window: fit and 1:1, zoom about a point, panning with clamping,
// quarter turns combined with the file's orientation, and how large a picture needs decoding.
// Lengths are client pixels as 32-bit floats; sizes are whole pixels. A size whose width or height
// is not positive is invalid and gives each function's neutral result.

#include <cstdint>
#include <string>

#include "lx/core/files/folder_news.h"

namespace lx::core {

struct PixelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool valid() const { return width > 0 && height > 0; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct PanStep {
    float x = 0.0f;
    float y = 0.0f;
};

enum class ViewMode : std::int32_t { fit = 0, actual = 1, custom = 2 };

inline constexpr float min_zoom = 0.02f;
inline constexpr float max_zoom = 32.0f;

struct ViewState {
    ViewMode mode = ViewMode::fit;
    float zoom = 1.0f;   // the scale in custom mode; 1.0 otherwise
    float pan_x = 0.0f;  // offset of the picture's centre from the area's centre; + is right
    float pan_y = 0.0f;  // + is down
    // Fit enlarges a picture smaller than the area to fill it (the window's setting, carried by
    // every view it makes); off, fit never enlarges.
    bool enlarge = false;
    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// What the presenter was given for the entry on screen.
enum class PictureKind : std::int32_t {
    none,       // nothing is drawn: no entry, or its decode failed
    cached,     // a variant or page from the cache (the show rules keep its key)
    animation,  // the animation's canvas: upright, full size
    stand_in,   // the file's own small preview, up while the picture is decoded
};

// What the window keeps of a decoded picture: its facts without its pixels.
struct PictureFacts {
    PixelSize decoded_size;
    PixelSize source_size;         // the frame's size in the file
    std::int32_t orientation = 1;  // the file's EXIF orientation
    std::int32_t page_count = 1;
    std::int32_t bit_depth = 8;    // bits per channel
    bool raw_preview = false;      // a camera RAW file's embedded preview
    bool raw_preview_full = false; // that preview is nearly the sensor's size
};

// The picture on screen: the list entry, its view and turns, and the facts of the picture the
// presenter draws for it. The window's one record of what is shown; the presenter only draws.
// Quarter turns are the user's and never reach the file.
struct EntryState {
    std::wstring path;  // empty when nothing is shown
    FileStamp stamp;    // the file's stamp as listed when its picture was asked for
    bool failed = false;
    ViewState view;
    std::int32_t quarter_turns = 0;     // clockwise, 0..3
    std::int32_t file_orientation = 1;  // EXIF value 1..8
    bool reduced = false;               // decoded smaller than the file's size
    std::int32_t page = 0;
    std::int32_t page_count = 1;
    bool zoomed_beyond_fit = false;
    // The picture drawn, as last put on screen; none and empty sizes once taken down.
    PictureKind picture = PictureKind::none;
    PixelSize decoded_size;
    PixelSize source_size;
    std::int32_t bit_depth = 8;
    bool raw_preview = false;
    bool raw_preview_full = false;

    // A new entry: no path (the caller stores it), fitted view, no turns, first of one page.
    void reset_entry();
    // Another page of the same file: fitted view; the turns stay.
    void reset_view();
    // An animation took over the picture: its canvas is upright and full size, fitted; the turns stay.
    void reset_for_animation();
    // The outcome of decoding the entry; a failure keeps the previous picture facts.
    void set_decoded(bool decode_failed, std::int32_t orientation, bool decoded_reduced,
                     std::int32_t pages);
    // A picture of `kind` with `facts` goes to the presenter. An animation's canvas resets the view
    // as `reset_for_animation`; a stand-in preview counts as reduced, so that zooming past fit waits
    // for the picture.
    void put(PictureKind kind, const PictureFacts& facts);
    // The presenter's picture was cleared: nothing is drawn. The entry's other facts stay.
    void take_down();
    bool shows_picture() const { return picture != PictureKind::none; }
    bool stand_in() const { return picture == PictureKind::stand_in; }
    // The orientation to draw with: the file's followed by the quarter turns.
    std::int32_t orientation() const;
    // The drawn picture's size in the file, turned on its side for orientations 5 to 8.
    PixelSize display_size() const;
    // The scale the picture is shown at in a client area of `area`.
    float scale_in(PixelSize area) const;
    // Nothing left to show.
    void clear_entry();
    // Turns by `delta` clockwise quarter turns; refused for a failed entry.
    bool rotate(std::int32_t delta);
};

// EXIF orientation values outside 1..8 mean upright.
std::int32_t sanitize_orientation(std::int32_t orientation);
// Width and height swapped for the orientations that turn the picture on its side (5 to 8).
PixelSize oriented_size(PixelSize size, std::int32_t orientation);
// The orientation after `turns` clockwise quarter turns (negative: counter-clockwise); values
// outside 1..8 are returned unchanged.
std::int32_t turn_orientation(std::int32_t orientation, std::int32_t turns);

float fit_scale(PixelSize picture, PixelSize area, bool allow_upscale);
float effective_scale(const ViewState& view, PixelSize picture, PixelSize area);
RectF centred_rect(PixelSize picture, PixelSize area, float scale);
// Keeps the picture covering the area where it is larger, centred where it is not.
ViewState clamp_pan(const ViewState& view, PixelSize picture, PixelSize area);
// The rectangle the picture fills: centred, moved by the clamped pan.
RectF place(const ViewState& view, PixelSize picture, PixelSize area);
bool can_pan(const ViewState& view, PixelSize picture, PixelSize area);
// True when the rectangle overhangs the area by at least a pixel on every side.
bool covers(const RectF& rect, PixelSize area);
ViewState pan_by(const ViewState& view, PixelSize picture, PixelSize area, float dx, float dy);
// 1.25 to the power `steps` times `scale`, within the zoom limits; 0 for a scale that is not positive.
float zoom_step(float scale, std::int32_t steps);
// Custom zoom `zoom` keeping the picture point under (x, y) in place, then clamped.
ViewState zoom_about(const ViewState& view, PixelSize picture, PixelSize area, float zoom, float x,
                     float y);
PanStep pan_step(PixelSize area);
// Whole 120-unit wheel notches out of `accumulator` + `delta`; the remainder stays in `accumulator`.
std::int32_t wheel_steps(std::int32_t& accumulator, std::int32_t delta);
bool nearest_applies(float scale_x, float scale_y, bool full_resolution);

// The area raised to multiples of 64, so that small resizes keep the same decode size.
PixelSize decode_box(PixelSize area);
// The source fitted into `box` keeping its proportions, sides rounded up, never larger than the source;
// the source itself when the box has no size or already holds it.
PixelSize fit_decode_size(PixelSize source, PixelSize box);
// The power-of-two reduction (1, 2, 4 or 8) a codec may apply before the rest is scaled.
std::int32_t reduction_factor(PixelSize source, PixelSize box);

enum ResolutionNeed : std::int32_t {
    resolution_enough = 0,
    resolution_beyond_fit = 1,  // zoomed beyond fit on a reduced decode
    resolution_too_few = 2,     // the decode has too few pixels for the view
};
// Whether the decode on screen is enough for the view; `picture` and `decoded` are oriented sizes.
std::int32_t resolution_need(const ViewState& view, PixelSize picture, PixelSize decoded,
                             PixelSize area, bool reduced);

}  // namespace lx::core
