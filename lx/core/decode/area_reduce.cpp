#include "lx/core/decode/area_reduce.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lx::core {
namespace {

// Going down, each source row is `unit` long and its weight in a target row is how much of the
// target row's span it covers, in whole units: the weights of a target row add up exactly to its
// span. Going across, the sums of a finished target row are weighed in floating point.
constexpr std::int64_t largest_row_unit = 4096;
constexpr std::uint32_t sum_limit = 0x7FFFFFFFu;  // the sums stay signed 32-bit for the float conversion

struct Layout {
    std::size_t pixel_bytes = 0;
    std::size_t lanes = 0;          // sums per pixel
    bool wide_values = false;       // the summed values are 16-bit words (else bytes)
    bool opaque = false;            // alpha is 255 whatever the source says
    std::uint32_t largest = 0;      // the largest summed value
    float scale = 1.0f;             // what a summed value is of its target level
    bool keeps_16bit = false;
};

Layout layout_of(ReduceSource format) {
    switch (format) {
        case ReduceSource::bgr24: return {3, 3, false, true, 255, 1.0f, false};
        case ReduceSource::bgrx32: return {4, 4, false, true, 255, 1.0f, false};
        case ReduceSource::pbgra32: return {4, 4, false, false, 255, 1.0f, false};
        case ReduceSource::grey8: return {1, 1, false, true, 255, 1.0f, false};
        // Straight alpha is averaged premultiplied: colour times alpha, alpha times 255.
        case ReduceSource::bgra32: return {4, 4, true, false, 255 * 255, 255.0f, false};
        case ReduceSource::rgb48: return {6, 3, true, true, 65535, 1.0f, true};
        case ReduceSource::rgba64: return {8, 4, true, false, 65535, 1.0f, true};
        case ReduceSource::prgba64: return {8, 4, true, false, 65535, 1.0f, true};
    }
    return {};
}

// A source row turned into the summed values where they are not the bytes themselves.
void premultiply_bgra(const std::uint8_t* row, std::size_t width, std::uint16_t* values) {
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint32_t a = row[4 * i + 3];
        values[4 * i + 0] = static_cast<std::uint16_t>(row[4 * i + 0] * a);
        values[4 * i + 1] = static_cast<std::uint16_t>(row[4 * i + 1] * a);
        values[4 * i + 2] = static_cast<std::uint16_t>(row[4 * i + 2] * a);
        values[4 * i + 3] = static_cast<std::uint16_t>(a * 255);
    }
}

void premultiply_rgba64(const std::uint8_t* row, std::size_t width, std::uint16_t* values) {
    std::memcpy(values, row, width * 8);
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint32_t a = values[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            values[4 * i + c] = static_cast<std::uint16_t>((values[4 * i + c] * a + 32767) / 65535);
    }
}

template <typename Value>
void add_weighted_scalar(std::int32_t* sums, const Value* values, std::size_t count, std::uint32_t weight) {
    for (std::size_t i = 0; i < count; ++i) sums[i] += static_cast<std::int32_t>(values[i] * weight);
}

#if defined(__SSE2__)
// Eight 16-bit values times the weight, added to eight sums: the products are whole 32-bit numbers.
inline void add_eight(std::int32_t* sums, __m128i values, __m128i weight) {
    const __m128i low = _mm_mullo_epi16(values, weight);
    const __m128i high = _mm_mulhi_epu16(values, weight);
    __m128i* at = reinterpret_cast<__m128i*>(sums);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), _mm_unpacklo_epi16(low, high)));
    _mm_storeu_si128(at + 1, _mm_add_epi32(_mm_loadu_si128(at + 1), _mm_unpackhi_epi16(low, high)));
}

void add_weighted_simd(std::int32_t* sums, const std::uint8_t* values, std::size_t count, std::uint32_t weight) {
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i));
        add_eight(sums + i, _mm_unpacklo_epi8(bytes, zero), w);
        add_eight(sums + i + 8, _mm_unpackhi_epi8(bytes, zero), w);
    }
    add_weighted_scalar(sums + i, values + i, count - i, weight);
}

void add_weighted_simd(std::int32_t* sums, const std::uint16_t* values, std::size_t count, std::uint32_t weight) {
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        add_eight(sums + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)), w);
    add_weighted_scalar(sums + i, values + i, count - i, weight);
}
#endif

// One target pixel's run of source pixels across and their weights (adding up to 1).
struct Span {
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t weights = 0;  // index of the first weight
};

struct Across {
    std::vector<Span> spans;
    std::vector<float> weights;
};

Across across_of(std::int64_t from, std::int64_t to) {
    Across across;
    across.spans.resize(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / static_cast<double>(to);
    for (std::int64_t x = 0; x < to; ++x) {
        // Exact ends in whole numbers, fractions only for the weights.
        const std::int64_t first = x * from / to;
        const std::int64_t end = ((x + 1) * from + to - 1) / to;
        const double low = static_cast<double>(x * from) / static_cast<double>(to);
        const double high = static_cast<double>((x + 1) * from) / static_cast<double>(to);
        Span& span = across.spans[static_cast<std::size_t>(x)];
        span.first = static_cast<std::size_t>(first);
        span.count = static_cast<std::size_t>(end - first);
        span.weights = across.weights.size();
        for (std::int64_t j = first; j < end; ++j) {
            const double cover = std::min(high, static_cast<double>(j + 1)) - std::max(low, static_cast<double>(j));
            across.weights.push_back(static_cast<float>(cover / step));
        }
    }
    return across;
}

// How long a source row is, in the whole units the weights down are counted in. Exact where it
// can be: with a unit of to / gcd(from, to) every target row spans a whole number of units. Else
// (a target row's sums would overflow, or the weights pass 16 bits) the longest unit that keeps
// the sums in range, the spans' ends rounded to it. 0 when none does.
std::int64_t row_unit(std::int64_t from, std::int64_t to, std::uint32_t largest) {
    const std::int64_t common = std::gcd(from, to);
    const std::int64_t exact = to / common;
    if (exact <= 0xFFFF && from / common <= sum_limit / largest && from <= (std::int64_t{1} << 24)) return exact;
    const std::int64_t rows_per_target = (from + to - 1) / to + 1;
    return std::min<std::int64_t>(largest_row_unit, sum_limit / (largest * rows_per_target));
}

class Reducer {
public:
    Reducer(const AreaReduction& job, const Layout& layout, std::span<std::uint8_t> target, std::size_t stride)
        : job_(job), layout_(layout), target_(target), stride_(stride), across_(across_of(job.from.width, job.to.width)),
          sums_(static_cast<std::size_t>(job.from.width) * layout.lanes + 1), lanes_used_(sums_.size() - 1) {}

    void add(const void* values, std::uint32_t weight) {
        const std::size_t count = lanes_used_;
#if defined(__SSE2__)
        if (job_.simd) {
            if (layout_.wide_values)
                add_weighted_simd(sums_.data(), static_cast<const std::uint16_t*>(values), count, weight);
            else
                add_weighted_simd(sums_.data(), static_cast<const std::uint8_t*>(values), count, weight);
            return;
        }
#endif
        if (layout_.wide_values)
            add_weighted_scalar(sums_.data(), static_cast<const std::uint16_t*>(values), count, weight);
        else
            add_weighted_scalar(sums_.data(), static_cast<const std::uint8_t*>(values), count, weight);
    }

    // Target row `y` from the sums of rows weighing `total` in all; the sums start again.
    void finish_row(std::int32_t y, std::uint32_t total) {
        const float inverse = 1.0f / (static_cast<float>(total) * layout_.scale);
        std::uint8_t* row = target_.data() + static_cast<std::size_t>(y) * stride_;
        const std::size_t lanes = layout_.lanes;
        for (std::size_t x = 0; x < across_.spans.size(); ++x) {
            const Span& span = across_.spans[x];
            const float* weight = across_.weights.data() + span.weights;
            const std::int32_t* sums = sums_.data() + span.first * lanes;
            std::int32_t level[4] = {0, 0, 0, 0};
            if (lanes >= 3)
                mean_of_four(sums, lanes, weight, span.count, inverse, level);
            else
                for (std::size_t c = 0; c < lanes; ++c) {
                    float sum = 0.0f;
                    for (std::size_t k = 0; k < span.count; ++k)
                        sum = sum + static_cast<float>(sums[k * lanes + c]) * weight[k];
                    level[c] = static_cast<std::int32_t>(sum * inverse + 0.5f);
                }
            write_pixel(row, x, level);
        }
        std::fill(sums_.begin(), sums_.end(), 0);
    }

private:
    // The means of a pixel's three or four lanes at once; with three, the fourth lane read is the
    // next pixel's first (or the padding after the last) and is not used.
    void mean_of_four(const std::int32_t* sums, std::size_t lanes, const float* weight, std::size_t count,
                      float inverse, std::int32_t* level) const {
#if defined(__SSE2__)
        if (job_.simd) {
            __m128 sum = _mm_setzero_ps();
            for (std::size_t k = 0; k < count; ++k) {
                const __m128 values =
                    _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + lanes * k)));
                sum = _mm_add_ps(sum, _mm_mul_ps(values, _mm_set1_ps(weight[k])));
            }
            const __m128 mean = _mm_add_ps(_mm_mul_ps(sum, _mm_set1_ps(inverse)), _mm_set1_ps(0.5f));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(level), _mm_cvttps_epi32(mean));
            return;
        }
#endif
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t c = 0; c < lanes; ++c)
                sum[c] = sum[c] + static_cast<float>(sums[lanes * k + c]) * weight[k];
        for (std::size_t c = 0; c < lanes; ++c) level[c] = static_cast<std::int32_t>(sum[c] * inverse + 0.5f);
    }

    void write_pixel(std::uint8_t* row, std::size_t x, const std::int32_t* level) const {
        const std::int32_t top = layout_.keeps_16bit ? 65535 : 255;
        const auto clamp = [&](std::int32_t v, std::int32_t most) { return static_cast<std::uint32_t>(std::clamp(v, 0, most)); };
        if (layout_.keeps_16bit) {
            // R, G, B, A words; premultiplied colour never above its alpha.
            const std::uint32_t alpha = layout_.opaque ? 65535u : clamp(level[3], top);
            std::uint16_t* pixel = reinterpret_cast<std::uint16_t*>(row) + 4 * x;
            for (std::size_t c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint16_t>(clamp(level[c], static_cast<std::int32_t>(alpha)));
            pixel[3] = static_cast<std::uint16_t>(alpha);
            return;
        }
        std::uint32_t blue, green, red, alpha;
        if (layout_.lanes == 1) {
            blue = green = red = clamp(level[0], top);
        } else {
            blue = clamp(level[0], top);
            green = clamp(level[1], top);
            red = clamp(level[2], top);
        }
        if (layout_.opaque) {
            alpha = 255;
        } else {
            alpha = clamp(level[3], top);
            blue = std::min(blue, alpha);
            green = std::min(green, alpha);
            red = std::min(red, alpha);
        }
        const std::uint32_t pixel = (alpha << 24) | (red << 16) | (green << 8) | blue;
        std::memcpy(row + 4 * x, &pixel, 4);
    }

    const AreaReduction& job_;
    const Layout& layout_;
    std::span<std::uint8_t> target_;
    std::size_t stride_;
    Across across_;
    std::vector<std::int32_t> sums_;  // a lane of padding after the last pixel's
    std::size_t lanes_used_;
};

ReduceOutcome reduce(const AreaReduction& job, const Layout& layout, const ReduceRowFetch& fetch,
                     std::span<std::uint8_t> target, std::size_t stride) {
    const std::int64_t from_height = job.from.height;
    const std::int64_t to_height = job.to.height;
    const std::int64_t unit = row_unit(from_height, to_height, layout.largest);
    if (unit < 1) return ReduceOutcome::failed;
    // Target row y spans [edge(y), edge(y + 1)) in units.
    const auto edge = [&](std::int64_t y) { return (2 * y * from_height * unit + to_height) / (2 * to_height); };

    // The stripe's target rows and the source rows they cover.
    const std::int64_t y_first = job.first_row;
    const std::int64_t y_last = job.end_row > 0 ? job.end_row : to_height;
    const std::int64_t r_first = edge(y_first) / unit;
    const std::int64_t r_end = std::min(from_height, (edge(y_last) + unit - 1) / unit);

    const std::size_t width = static_cast<std::size_t>(job.from.width);
    const std::size_t row_bytes = width * layout.pixel_bytes;
    const std::size_t band_rows = static_cast<std::size_t>(std::min<std::int64_t>(job.band_rows, r_end - r_first));
    std::vector<std::uint8_t> band(row_bytes * band_rows);
    const bool converted = job.format == ReduceSource::bgra32 || job.format == ReduceSource::rgba64;
    std::vector<std::uint16_t> values(converted ? width * 4 : 0);
    Reducer reducer(job, layout, target, stride);

    std::int64_t y = y_first;
    std::int64_t y_begin = edge(y_first);
    std::int64_t y_end = edge(y_first + 1);
    for (std::int64_t r = r_first; r < r_end; ++r) {
        const std::size_t in_band = static_cast<std::size_t>(r - r_first) % band_rows;
        if (in_band == 0) {
            if (r > r_first && job.still_wanted && !job.still_wanted()) return ReduceOutcome::stopped;
            const std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(band_rows), r_end - r);
            if (!fetch(static_cast<std::int32_t>(r), static_cast<std::int32_t>(count), band.data()))
                return ReduceOutcome::failed;
        }
        const std::uint8_t* row = band.data() + in_band * row_bytes;
        const void* summed = row;
        if (job.format == ReduceSource::bgra32) {
            premultiply_bgra(row, width, values.data());
            summed = values.data();
        } else if (job.format == ReduceSource::rgba64) {
            premultiply_rgba64(row, width, values.data());
            summed = values.data();
        }
        const std::int64_t low = r * unit;
        const std::int64_t high = low + unit;
        // A source row straddling target rows gives each its share, finishing those it ends.
        for (;;) {
            const std::int64_t weight = std::min(high, y_end) - std::max(low, y_begin);
            if (weight > 0) reducer.add(summed, static_cast<std::uint32_t>(weight));
            if (y_end > high) break;
            reducer.finish_row(static_cast<std::int32_t>(y), static_cast<std::uint32_t>(y_end - y_begin));
            if (++y == y_last) return ReduceOutcome::done;
            y_begin = y_end;
            y_end = edge(y + 1);
            if (y_begin == high) break;
        }
    }
    return ReduceOutcome::done;
}

}  // namespace

std::size_t reduce_source_bytes(ReduceSource format) { return layout_of(format).pixel_bytes; }

bool reduce_keeps_16bit(ReduceSource format) { return layout_of(format).keeps_16bit; }

std::int32_t reduce_stripes(PixelSize from, PixelSize to, std::int32_t processors) {
    constexpr std::int64_t smallest_shared = 1'000'000;  // source pixels
    constexpr std::int32_t most = 4;
    constexpr std::int32_t least_rows = 16;
    if (!from.valid() || !to.valid() || static_cast<std::int64_t>(from.width) * from.height < smallest_shared) return 1;
    return std::max(1, std::min({processors, most, to.height / least_rows}));
}

ReduceOutcome area_reduce(const AreaReduction& job, const ReduceRowFetch& fetch, std::span<std::uint8_t> target,
                          std::size_t stride) {
    const Layout layout = layout_of(job.format);
    if (!job.from.valid() || !job.to.valid() || job.to.width > job.from.width || job.to.height > job.from.height ||
        job.band_rows < 1 || !fetch || layout.pixel_bytes == 0 || job.first_row < 0 || job.end_row < 0 ||
        job.end_row > job.to.height || job.first_row >= (job.end_row > 0 ? job.end_row : job.to.height))
        return ReduceOutcome::failed;
    const std::size_t target_row = static_cast<std::size_t>(job.to.width) * (layout.keeps_16bit ? 8 : 4);
    if (stride < target_row ||
        (target.size() - target_row) / stride < static_cast<std::size_t>(job.to.height - 1) || target.size() < target_row)
        return ReduceOutcome::failed;
    try {
        return reduce(job, layout, fetch, target, stride);
    } catch (const std::bad_alloc&) {
        return ReduceOutcome::failed;
    }
}

}  // namespace lx::core
