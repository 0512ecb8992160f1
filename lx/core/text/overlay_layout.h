#pragma once
// Where the text panel goes: its sizes at a DPI, the width its lines may take, how it fits a window
// too small for it (smaller text, the key lines in columns), and the panel and line positions in
// the lower-left corner of the client area, growing upward.

#include <cstdint>
#include <span>
#include <vector>

#include "lx/core/view/viewport.h"

namespace lx::core {

// The panel's sizes in physical pixels: the sizes at 96 DPI times DPI / 96.
struct OverlaySizes {
    float scale = 1.0f;
    float title_font = 15.0f;  // the first line
    float body_font = 12.5f;   // every other line
    float margin = 14.0f;      // between the panel and the window's edge
    float inset = 10.0f;       // between the panel's edge and its text
    float gap = 3.0f;          // between lines
    float radius = 6.0f;       // of the panel's corners
    float shadow = 1.0f;       // the text shadow's offset, right and down
    float key_gap = 18.0f;     // between the widest key text and the descriptions
    float column_gap = 24.0f;  // between two columns of key lines
};

OverlaySizes overlay_sizes(std::uint32_t dpi);

// Every size times `factor` (the scale field too): the panel drawn smaller.
OverlaySizes scaled_overlay_sizes(const OverlaySizes& sizes, float factor);

// The widest a line may be laid out in a client area of this width; 0 or less means the window is
// too narrow for a panel.
float overlay_text_width(std::int32_t client_width, const OverlaySizes& sizes);

// Where every description of a "key<TAB>description" line starts, from the text's left edge: past
// the widest key text. The panel places the two parts itself rather than through tab stops, which
// not every DirectWrite honours.
float overlay_description_column(float widest_key, const OverlaySizes& sizes);

// One line as measured: its height and width; a "key<TAB>description" line as the width of its key
// (the text before the tab) and that of its description.
struct OverlayLine {
    float height = 0.0f;
    float width = 0.0f;       // the whole line, or a key line's description
    float key_width = -1.0f;  // below 0: a line without a key
    bool keyed() const { return key_width >= 0.0f; }
};

// How the panel fits its window: every size times `scale`, the key lines in `columns` columns, the
// first of them `first_column_rows` lines long (0: as long as the others, which split the rest
// evenly).
struct OverlayFit {
    float scale = 1.0f;
    int columns = 1;
    int first_column_rows = 0;
    bool operator==(const OverlayFit&) const = default;
};

// Below this the text would be too small to read: a panel that does not fit even so keeps this
// scale and shows its first lines.
inline constexpr float min_overlay_scale = 0.6f;
inline constexpr int max_overlay_columns = 3;

// For lines measured at `sizes`: the largest scale up to 1 at which the whole panel lies inside the
// client area's margins, over one to three columns of key lines (the fewest columns of those that
// reach it; two columns split where that scale is largest). Only the key lines' widths count: any other line wider than the window is cut at its
// edge, as it always was, rather than making the panel small.
OverlayFit fit_overlay(const OverlaySizes& sizes, PixelSize client, std::span<const OverlayLine> lines);

struct OverlayPlacement {
    RectF panel;
    float text_left = 0.0f;                // the first column's left edge
    std::vector<float> line_tops;          // one per line
    std::vector<float> line_lefts;         // where each line (a key line's key) starts
    std::vector<float> description_lefts;  // where a key line's description starts; 0 for others
};

// The panel for lines measured at `sizes`, its key lines in the columns of `fit` filled top to
// bottom (its scale is already in `sizes`), each column's descriptions starting past its own widest key; the lines before and after
// the key lines run across the panel above and below them. It is as wide as its widest row and
// hugs the lower-left corner, growing upward, but never past the top margin: a panel taller than
// the window shows its first lines, and the last ones are cut at the bottom.
OverlayPlacement place_overlay(const OverlaySizes& sizes, std::int32_t client_height,
                               std::span<const OverlayLine> lines, const OverlayFit& fit = {});

}  // namespace lx::core
