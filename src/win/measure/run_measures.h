#pragma once
// The measurement records a run keeps while the window lives (start-up marks, the decode chain's
// stages, transitions and frame times, memory samples, the cache's peak, the sizes the redraws were
// measured at), and the sampling that fills them. The window tells it what happened, with the
// picture's one-set size where a memory sample needs it; each memory sample does nothing unless
// --memory asked for them. records() copies everything out for the reports printed after the window
// is gone (run_records.h). Only the window's thread uses it.

#include <cstdint>
#include <string>

#include "lx/core/measure/frame_samples.h"
#include "lx/core/measure/memory_samples.h"
#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/measure/transition_log.h"
#include "lx/core/view/viewport.h"
#include "src/reports/early_decode_record.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/measure/run_records.h"
#include "src/win/measure/start_clock.h"

namespace lx::win {

// What one decoded copy of the picture on screen takes, and at how many bytes per pixel.
struct PictureSet {
    bool on_screen = false;
    std::uint64_t bytes = 0;
    std::int32_t bytes_per_pixel = 4;
};

// One copy of the picture on screen: its file size fitted into `decode_box` when pictures are
// decoded to fit (the size the cache keeps), else its file size; nothing without a picture.
PictureSet picture_set(const lx::core::EntryState& entry, bool decode_fit, lx::core::PixelSize decode_box,
                       std::int32_t bytes_per_pixel);

struct RunMeasures {
    explicit RunMeasures(bool memory) : memory_on(memory) {}

    // --- Start-up and the first picture -------------------------------------------------------
    // The first picture's decode starts now (before the window, or when it opens).
    void early_decode_starts();
    // The first picture was handed to the presenter: the "open" mark, once.
    void first_picture_put();
    // The window was shown before its first picture came: the "early-show" mark.
    void shown_before_first_picture();
    // A paint succeeded: true the first time, when the "present" mark was recorded.
    bool presented();
    // A decode the window received: its memory for the report, the first chain's stages.
    void decoded(const DecodedImage& image);

    // --- While the window lives ---------------------------------------------------------------
    void cache_holds(std::uint64_t bytes);
    void client_sized(lx::core::PixelSize size);
    void repainted(lx::core::PixelSize client, double start_ms, double end_ms);
    // The client size of the last measured redraw when known, else the last non-empty client size.
    reports::ClientSize display_area() const;

    // --- Memory samples (--memory) ------------------------------------------------------------
    // A change of picture to the file `path` begins; `shown` is the picture still on screen.
    void change_starts(const std::wstring& path, const PictureSet& shown);
    void change_stage(lx::core::ChangeStage stage);
    // A paint ended; `shown` is the picture it drew.
    void painted(const PictureSet& shown);
    void offer_heaviest(const std::wstring& path, const PictureSet& shown);
    // The window is about to go, with `shown` still on screen.
    void closing(const std::wstring& path, const PictureSet& shown);

    RunRecords records(lx::core::CacheCounters cache_counters) const;

    const bool memory_on;
    // The start-up clock and marks; either may be null.
    const StartClock* clock = nullptr;
    lx::core::TimingProbe* startup_probe = nullptr;
    // The first picture's decode started before the window, and what became of it.
    reports::EarlyDecodeRecord early;
    double early_decode_start_ms = -1.0;
    // The stages of the first picture's decode chain, copied once.
    lx::core::TimingProbe chain_probe;
    bool chain_copied = false;
    bool first_present_recorded = false;
    lx::core::TransitionLog transitions;
    lx::core::FrameSamples frames;
    // The window's time on each note of the folder follower: notes with changes only, and notes
    // with a whole listing.
    lx::core::SampleSet folder_changes_ms;
    lx::core::SampleSet folder_listings_ms;
    lx::core::MemorySamples memory_samples;
    std::uint64_t peak_cache_bytes = 0;
    // One decoded copy of the picture on screen when the window closed.
    PictureSet closing_set{false, 0, 0};
    // The client size of the last measured redraw, and the last non-empty one.
    lx::core::PixelSize measured_client;
    lx::core::PixelSize last_client;
};

}  // namespace lx::win
