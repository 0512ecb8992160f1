/*
 * Turns the window's events into start-up marks, peaks and memory samples, and copies them out at
 * the end. The marks need both a clock and a probe, and stop once presented() has set its flag. A
 * memory change runs from change_starts through change_stage to painted, which finishes it.
 * closing() must come before records(), which reads the picture set it leaves.
 */
#include "src/win/measure/run_measures.h"

#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"
#include "src/win/measure/process_memory.h"

namespace lx::win {

PictureSet picture_set(const lx::core::EntryState& entry, bool decode_fit, lx::core::PixelSize decode_box,
                       std::int32_t bytes_per_pixel) {
    if (!entry.shows_picture()) return {false, 0, bytes_per_pixel};
    const lx::core::PixelSize size =
        decode_fit ? lx::core::fit_decode_size(entry.source_size, decode_box) : entry.source_size;
    // Only 8 bytes per pixel sets the flag; other values count as the narrower format.
    return {true, lx::core::decoded_bytes(size.width, size.height, bytes_per_pixel == 8), bytes_per_pixel};
}

void RunMeasures::early_decode_starts() {
    if (clock != nullptr) early_decode_start_ms = clock->now_ms();
}

void RunMeasures::first_picture_put() {
    if (clock == nullptr || startup_probe == nullptr || first_present_recorded) return;
    const double now = clock->now_ms();
    // A negative start means no decode start was noted, leaving only a point in time to mark. With
    // a start at 12 ms and the picture at 40 ms, "open" spans 12 to 40.
    if (early_decode_start_ms >= 0) {
        startup_probe->span("open", early_decode_start_ms, now);
    } else {
        startup_probe->mark("open", now);
    }
}

void RunMeasures::shown_before_first_picture() {
    if (clock == nullptr || startup_probe == nullptr || first_present_recorded) return;
    startup_probe->mark("early-show", clock->now_ms());
}

bool RunMeasures::presented() {
    if (clock == nullptr || startup_probe == nullptr || first_present_recorded) return false;
    startup_probe->mark("present", clock->now_ms());
    first_present_recorded = true;
    return true;
}

void RunMeasures::decoded(const DecodedImage& image) {
    if (memory_on) memory_samples.offer_decode(image.memory);
    // A decode without stages does not use up the single copy, so the first one that has stages is
    // kept.
    if (!chain_copied && image.stages.count > 0) {
        chain_probe = image.stages;
        chain_copied = true;
    }
}

void RunMeasures::cache_holds(std::uint64_t bytes) {
    if (bytes > peak_cache_bytes) peak_cache_bytes = bytes;
}

void RunMeasures::client_sized(lx::core::PixelSize size) {
    // An invalid size leaves the earlier one in place, so display_area() keeps its fallback.
    if (size.valid()) last_client = size;
}

void RunMeasures::repainted(lx::core::PixelSize client, double start_ms, double end_ms) {
    measured_client = client;
    frames.record_repaint(start_ms, end_ms);
}

reports::ClientSize RunMeasures::display_area() const {
    const lx::core::PixelSize s = measured_client.valid() ? measured_client : last_client;
    return {s.width, s.height};
}

void RunMeasures::change_starts(const std::wstring& path, const PictureSet& shown) {
    if (!memory_on) return;
    // pending() is asked before start_change because it concerns the previous change: one still
    // waiting for its paint passes on the bytes of the picture on screen, otherwise 0.
    const std::uint64_t pending_bytes = memory_samples.pending() ? shown.bytes : 0;
    memory_samples.start_change(lx::core::to_utf8(lx::core::file_name(path)), memory_snapshot(), pending_bytes);
}

void RunMeasures::change_stage(lx::core::ChangeStage stage) {
    if (memory_on) memory_samples.sample_stage(stage, memory_snapshot());
}

void RunMeasures::painted(const PictureSet& shown) {
    // Repaints with no change under way add no sample. The after-paint stage is taken first, while
    // the change is still open.
    if (!memory_on || !memory_samples.pending()) return;
    memory_samples.sample_stage(lx::core::ChangeStage::after_paint, memory_snapshot());
    memory_samples.finish_change(shown.bytes);
}

void RunMeasures::offer_heaviest(const std::wstring& path, const PictureSet& shown) {
    if (!memory_on || path.empty() || !shown.on_screen) return;
    memory_samples.update_heaviest(lx::core::to_utf8(lx::core::file_name(path)), memory_snapshot(), shown.bytes,
                                   shown.bytes_per_pixel);
}

// Offers the last picture as a candidate for the heaviest, then keeps its set for records().
// Without memory sampling the set stays zero.
void RunMeasures::closing(const std::wstring& path, const PictureSet& shown) {
    if (!memory_on) return;
    offer_heaviest(path, shown);
    // The client area is still there: the one-set size of the picture on screen is its fitted size.
    closing_set = shown;
}

RunRecords RunMeasures::records(lx::core::CacheCounters cache_counters) const {
    RunRecords r;
    r.early = early;
    r.chain_probe = chain_probe;
    r.display_area = display_area();
    r.transitions = transitions.records();
    r.frames = frames;
    r.folder_changes_ms = folder_changes_ms;
    r.folder_listings_ms = folder_listings_ms;
    r.peak_cache_bytes = peak_cache_bytes;
    r.cache_counters = cache_counters;
    r.current_bytes = closing_set.bytes;
    // A set without a picture still carries a bytes-per-pixel value, so zero bytes force it to 0
    // here.
    r.current_bytes_per_pixel = closing_set.bytes != 0 ? closing_set.bytes_per_pixel : 0;
    r.heaviest = memory_samples.heaviest();
    r.decode_memory = memory_samples.kept_decode();
    r.change_memory = memory_samples.kept_change();
    return r;
}

}  // namespace lx::win
