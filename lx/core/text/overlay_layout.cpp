/*
 * Fits a text panel into a window and places its lines, working on lines already measured.
 * fit_overlay tries column counts and splits, measures each through extent_of and returns the
 * choice as an OverlayFit; place_overlay takes that choice back and computes positions. Both rest
 * on key_runs and column_begins, so the columns measured are the columns placed, and a change to
 * how widths or gaps add up in one pass has to be made in the other. place_overlay does not read
 * fit.scale: its sizes and lines must already be at that scale.
 */
#include "lx/core/text/overlay_layout.h"

#include <algorithm>
#include <vector>

namespace lx::core {
namespace {

// The lines split into those above the key lines, the run of key lines, and those below.
struct Runs {
    std::size_t first = 0;  // the first key line
    std::size_t end = 0;    // past the last key line; first == end: no key lines
};

// The run reaches from the first key line to the last, so a line without a key between them
// belongs to it: keys at 1 and 3 of five lines give first 1 and end 4.
Runs key_runs(std::span<const OverlayLine> lines) {
    Runs runs;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].keyed()) continue;
        if (!found) runs.first = i;
        found = true;
        runs.end = i + 1;
    }
    // Without key lines both ends sit past the last line: every line then counts as above the run,
    // and the loops over the lines below do nothing.
    if (!found) runs.first = runs.end = lines.size();
    return runs;
}

// Where each column of key lines begins: the first after `first_rows` lines (0: as many as the
// others), the rest split evenly.
std::vector<std::size_t> column_begins(const Runs& runs, int columns, int first_rows) {
    const std::size_t n = runs.end - runs.first;
    const auto c = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::size_t> begins;
    if (n == 0) return begins;
    begins.push_back(runs.first);
    if (c == 1) return begins;
    // The cap of n - 1 keeps a line back for the second column. With 0 the first column takes the
    // rounded-up share: 7 lines in 3 columns give 3, then each is 2, so the columns hold 3, 2 and
    // 2 lines.
    const std::size_t first = first_rows > 0 ? std::min<std::size_t>(static_cast<std::size_t>(first_rows), n - 1)
                                             : (n + c - 1) / c;
    const std::size_t rest = c - 1;
    const std::size_t each = (n - first + rest - 1) / rest;
    // A step of 0 arises only when the first column took every line; the loop then starts at the
    // end of the run and does not turn.
    for (std::size_t at = runs.first + first; at < runs.end; at += each) begins.push_back(at);
    return begins;
}

// The panel's rows: the lines above, the tallest column, the lines below; and the columns' widths.
struct Extent {
    float height = 0.0f;         // the text's, without the insets
    float columns_width = 0.0f;  // the key columns side by side with their gaps; 0 without any
    float widest_other = 0.0f;   // the widest line outside the columns
};

float column_key_width(std::span<const OverlayLine> lines, std::size_t begin, std::size_t end) {
    float widest = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        if (lines[i].keyed()) widest = std::max(widest, lines[i].key_width);
    return widest;
}

Extent extent_of(const OverlaySizes& sizes, std::span<const OverlayLine> lines, int columns, int first_rows) {
    const Runs runs = key_runs(lines);
    const std::vector<std::size_t> begins = column_begins(runs, columns, first_rows);
    Extent e;
    std::size_t row_count = 0;
    for (std::size_t i = 0; i < runs.first; ++i, ++row_count) {
        e.height += lines[i].height;
        e.widest_other = std::max(e.widest_other, lines[i].width);
    }
    float tallest = 0.0f;
    std::size_t tallest_rows = 0;
    for (std::size_t k = 0; k < begins.size(); ++k) {
        const std::size_t begin = begins[k];
        const std::size_t end = k + 1 < begins.size() ? begins[k + 1] : runs.end;
        // Each column aligns its descriptions past its own widest key, so short keys make a narrow
        // column even beside one with long keys.
        const float key_column = column_key_width(lines, begin, end) + sizes.key_gap;
        float height = 0.0f;
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            height += lines[i].height;
            width = std::max(width, lines[i].keyed() ? key_column + lines[i].width : lines[i].width);
        }
        // The gap belongs between columns, so the first column, which begins the run, adds none.
        if (begin > runs.first) e.columns_width += sizes.column_gap;
        e.columns_width += width;
        if (height > tallest) tallest = height, tallest_rows = end - begin;
    }
    e.height += tallest;
    row_count += tallest_rows;
    for (std::size_t i = runs.end; i < lines.size(); ++i, ++row_count) {
        e.height += lines[i].height;
        e.widest_other = std::max(e.widest_other, lines[i].width);
    }
    // One gap lies between two neighbouring rows: 2 lines above, a tallest column of 4 and 1 line
    // below make 7 rows and 6 gaps.
    if (row_count > 1) e.height += static_cast<float>(row_count - 1) * sizes.gap;
    return e;
}

}  // namespace

OverlaySizes overlay_sizes(std::uint32_t dpi) {
    // A DPI of 0 counts as 96, so the factor is 1; 144 gives 1.5.
    const float s = static_cast<float>(dpi == 0 ? 96u : dpi) / 96.0f;
    return scaled_overlay_sizes(OverlaySizes{}, s);
}

OverlaySizes scaled_overlay_sizes(const OverlaySizes& b, float f) {
    // The values follow the order in which OverlaySizes declares its fields. A field added there
    // has to be added here at the same place, or it is left unscaled or shifts the others.
    return {b.scale * f,  b.title_font * f, b.body_font * f, b.margin * f,  b.inset * f,
            b.gap * f,    b.radius * f,     b.shadow * f,    b.key_gap * f, b.column_gap * f};
}

float overlay_text_width(std::int32_t client_width, const OverlaySizes& sizes) {
    // Inset and margin are taken off on both sides: at 96 DPI that is 2 × (10 + 14) = 48, so a
    // client 300 wide leaves 252.
    return static_cast<float>(client_width) - 2.0f * (sizes.inset + sizes.margin);
}

float overlay_description_column(float widest_key, const OverlaySizes& sizes) { return sizes.key_gap + widest_key; }

OverlayFit fit_overlay(const OverlaySizes& sizes, PixelSize client, std::span<const OverlayLine> lines) {
    const Runs runs = key_runs(lines);
    const int keyed = static_cast<int>(runs.end - runs.first);
    // There is no use in more columns than lines in the run; the lower bound of 1 lets the search
    // run once when there are none.
    const int most = std::min(max_overlay_columns, std::max(keyed, 1));
    const float edges = 2.0f * (sizes.inset + sizes.margin);
    // Every size shrinks with the text, the margins too: scale × (panel + margins) ≤ client.
    const auto scale_for = [&](int columns, int first_rows) {
        const Extent e = extent_of(sizes, lines, columns, first_rows);
        // Starting from 1 means the panel is only ever shrunk. A text 552 high with edges of 48 in
        // a client 480 high gives 480 / 600 = 0.8, and the width may lower that further.
        float scale = 1.0f;
        if (e.height + edges > 0.0f) scale = std::min(scale, static_cast<float>(client.height) / (e.height + edges));
        if (e.columns_width > 0.0f)
            scale = std::min(scale, static_cast<float>(client.width) / (e.columns_width + edges));
        return scale;
    };
    OverlayFit best{0.0f, 1, 0};
    for (int columns = 1; columns <= most; ++columns) {
        // Two columns split where the pair is narrowest for its height: the long keys and the long
        // descriptions may share a column.
        for (int first = columns == 2 ? 1 : 0; first <= (columns == 2 ? keyed - 1 : 0); ++first) {
            // Two columns are tried with every first length from 1 to keyed - 1; one and three
            // columns are tried once, with the even split that 0 stands for.
            const float scale = scale_for(columns, first);
            // Only a strictly larger scale replaces the best, so on a tie the fewer columns stay,
            // and among two-column splits the shorter first column.
            if (scale > best.scale) best = {scale, columns, first};
        }
    }
    // The floor is applied after the search, so a panel that cannot fit still gets the columns
    // that came closest.
    best.scale = std::max(best.scale, min_overlay_scale);
    return best;
}

OverlayPlacement place_overlay(const OverlaySizes& sizes, std::int32_t client_height,
                               std::span<const OverlayLine> lines, const OverlayFit& fit) {
    const Extent e = extent_of(sizes, lines, fit.columns, fit.first_column_rows);
    const float height = 2.0f * sizes.inset + e.height;
    const float width = 2.0f * sizes.inset + std::max(e.columns_width, e.widest_other);
    // In a client 600 high with a margin of 14, a panel 200 high starts at 386; one 700 high would
    // start at -114 and is held at 14 instead.
    const float top = std::max(static_cast<float>(client_height) - sizes.margin - height, sizes.margin);

    OverlayPlacement placement;
    placement.panel = {sizes.margin, top, width, height};
    placement.text_left = sizes.margin + sizes.inset;
    // The three lists have one entry per input line, so an index means the same line in all of
    // them.
    placement.line_tops.assign(lines.size(), 0.0f);
    placement.line_lefts.assign(lines.size(), placement.text_left);
    placement.description_lefts.assign(lines.size(), 0.0f);

    const Runs runs = key_runs(lines);
    const std::vector<std::size_t> begins = column_begins(runs, fit.columns, fit.first_column_rows);
    float y = top + sizes.inset;
    for (std::size_t i = 0; i < runs.first; ++i) {
        placement.line_tops[i] = y;
        y += lines[i].height + sizes.gap;
    }
    float left = placement.text_left;
    // Starting at y keeps the lines below in place when there are no columns.
    float below = y;
    for (std::size_t k = 0; k < begins.size(); ++k) {
        const std::size_t begin = begins[k];
        const std::size_t end = k + 1 < begins.size() ? begins[k + 1] : runs.end;
        const float key_column = column_key_width(lines, begin, end) + sizes.key_gap;
        // Every column starts again at the same height, under the lines above the run.
        float row_y = y;
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) {
            placement.line_tops[i] = row_y;
            placement.line_lefts[i] = left;
            if (lines[i].keyed()) placement.description_lefts[i] = left + key_column;
            width = std::max(width, lines[i].keyed() ? key_column + lines[i].width : lines[i].width);
            row_y += lines[i].height + sizes.gap;
        }
        // The lowest column end decides where the lines below go; row_y already includes the gap
        // after the last row.
        below = std::max(below, row_y);
        left += width + sizes.column_gap;
    }
    y = below;
    for (std::size_t i = runs.end; i < lines.size(); ++i) {
        placement.line_tops[i] = y;
        y += lines[i].height + sizes.gap;
    }
    return placement;
}

}  // namespace lx::core
