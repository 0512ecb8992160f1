// The window's measurement records: memory samples around each change of picture and the heaviest
// picture for --memory, and the plain copies the post-run reports take of everything measured.

#include "lx/core/path_helpers.h"
#include "lx/core/utf8.h"
#include "lx/core/viewport.h"
#include "src/win/app_window.h"
#include "src/win/process_memory.h"

namespace lx::win {

// Puts a size on the picture on screen and samples process memory around it. A change of picture
// is opened by start_change_sample, gets its stages from sample_change_stage and is closed by
// sample_after_paint with the size from one_set_bytes. The records gather in measures_, and the
// sampling methods do nothing unless options_.measure_memory is set. run_records copies the
// results out and relies on sample_before_destroy for the closing size.
std::uint64_t AppWindow::one_set_bytes() const {
    if (!entry_.shows_picture()) return 0;
    const lx::core::PixelSize source = entry_.source_size;
    const lx::core::PixelSize size = options_.decode_fit ? lx::core::fit_decode_size(source, current_decode_box()) : source;
    return lx::core::decoded_bytes(size.width, size.height, bytes_per_pixel_ == 8);
}

void AppWindow::start_change_sample(const std::wstring& path) {
    if (!options_.measure_memory) return;
    // A change still open here was never painted, so sample_after_paint has not given its size;
    // the size goes along now, or 0 when nothing is open.
    const std::uint64_t pending_bytes = measures_.memory_samples.pending() ? one_set_bytes() : 0;
    measures_.memory_samples.start_change(lx::core::to_utf8(lx::core::file_name(path)), memory_snapshot(), pending_bytes);
}

void AppWindow::sample_change_stage(lx::core::ChangeStage stage) {
    if (options_.measure_memory) measures_.memory_samples.sample_stage(stage, memory_snapshot());
}

void AppWindow::sample_after_paint() {
    // Paints outside a change, after a pan or zoom for example, find nothing pending and add no
    // sample.
    if (!options_.measure_memory || !measures_.memory_samples.pending()) return;
    measures_.memory_samples.sample_stage(lx::core::ChangeStage::after_paint, memory_snapshot());
    measures_.memory_samples.finish_change(one_set_bytes());
}

void AppWindow::update_heaviest() {
    if (!options_.measure_memory || entry_.path.empty() || !entry_.shows_picture()) return;
    measures_.memory_samples.update_heaviest(lx::core::to_utf8(lx::core::file_name(entry_.path)), memory_snapshot(),
                                    one_set_bytes(), bytes_per_pixel_);
}

void AppWindow::offer_decode_memory(const DecodedImage& image) {
    if (options_.measure_memory) measures_.memory_samples.offer_decode(image.memory);
}

void AppWindow::sample_before_destroy() {
    if (!options_.measure_memory) return;
    // No further change follows the last picture, so it is offered as the heaviest here.
    update_heaviest();
    // The client area is still there: the one-set size of the picture on screen is its fitted size.
    measures_.closing_bytes = one_set_bytes();
}

RunRecords AppWindow::run_records() const {
    RunRecords r;
    r.early = measures_.early;
    r.chain_probe = measures_.chain_probe;
    r.display_area = display_area();
    r.transitions = measures_.transitions.records();
    r.frames = measures_.frames;
    r.peak_cache_bytes = measures_.peak_cache_bytes;
    r.cache_counters = cache_.counters();
    // The stored size is used because one_set_bytes may depend on the client area, which is gone
    // once the window is destroyed.
    r.current_bytes = measures_.closing_bytes;
    // Without a closing size the pixel size is 0 too, so the pair never describes a picture that
    // wasn't measured.
    r.current_bytes_per_pixel = measures_.closing_bytes != 0 ? bytes_per_pixel_ : 0;
    r.heaviest = measures_.memory_samples.heaviest();
    r.decode_memory = measures_.memory_samples.kept_decode();
    r.change_memory = measures_.memory_samples.kept_change();
    return r;
}

}  // namespace lx::win
