#include "lx/core/decode/area_reduce.h"

#include "lx/core/decode/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace lx::core {
namespace {

// A source picture in one of the reduced layouts, with the fetches made of it.
struct Source {
    PixelSize size;
    ReduceSource format = ReduceSource::bgr24;
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::int32_t, std::int32_t>> fetches;  // (first, count)
    std::int32_t fail_from = -1;                                   // fetches from this row on fail

    std::size_t row_bytes() const { return static_cast<std::size_t>(size.width) * reduce_source_bytes(format); }

    ReduceRowFetch fetch() {
        return [this](std::int32_t first, std::int32_t count, std::uint8_t* into) {
            fetches.emplace_back(first, count);
            if (fail_from >= 0 && first + count > fail_from) return false;
            std::memcpy(into, bytes.data() + static_cast<std::size_t>(first) * row_bytes(),
                        static_cast<std::size_t>(count) * row_bytes());
            return true;
        };
    }
};

// Deterministic noise in 0..1.
struct Noise {
    std::uint32_t state = 12345;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

// Gradients with noise over them, as a photo has: every channel different, alpha too.
Source photo_like(PixelSize size, ReduceSource format) {
    Source s{size, format, {}, {}, -1};
    Noise noise;
    const bool wide = reduce_keeps_16bit(format);
    const double top = wide ? 65535.0 : 255.0;
    for (std::int32_t y = 0; y < size.height; ++y)
        for (std::int32_t x = 0; x < size.width; ++x) {
            const double u = static_cast<double>(x) / size.width;
            const double v = static_cast<double>(y) / size.height;
            double channel[4] = {u, v, 1.0 - (u + v) / 2, 0.5 + 0.5 * std::sin(6 * u + 4 * v)};
            for (double& c : channel) c = std::clamp(c * 0.8 + 0.2 * noise.next(), 0.0, 1.0);
            // A run of wholly transparent pixels, colour left in them.
            if (x % 17 < 2) channel[3] = 0.0;
            std::uint32_t level[4];
            for (int c = 0; c < 4; ++c) level[c] = static_cast<std::uint32_t>(std::lround(channel[c] * top));
            if (format == ReduceSource::pbgra32 || format == ReduceSource::prgba64)
                for (int c = 0; c < 3; ++c) level[c] = static_cast<std::uint32_t>(std::lround(level[c] * channel[3]));
            const std::size_t bytes = reduce_source_bytes(format);
            for (std::size_t c = 0; c < bytes; ++c) {
                if (wide) {
                    if (c % 2 == 0) {
                        const std::uint16_t word = static_cast<std::uint16_t>(level[c / 2]);
                        s.bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
                        s.bytes.push_back(static_cast<std::uint8_t>(word >> 8));
                    }
                } else {
                    s.bytes.push_back(static_cast<std::uint8_t>(level[c % 4]));
                }
            }
        }
    return s;
}

// The target's channels as levels in B, G, R, A order (16-bit targets are R, G, B, A words).
std::vector<double> target_levels(const std::vector<std::uint8_t>& target, ReduceSource format, std::size_t pixels) {
    std::vector<double> out;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (reduce_keeps_16bit(format)) {
            std::uint16_t w[4];
            std::memcpy(w, target.data() + 8 * i, 8);
            out.insert(out.end(), {double(w[2]), double(w[1]), double(w[0]), double(w[3])});
        } else {
            out.insert(out.end(), {double(target[4 * i]), double(target[4 * i + 1]), double(target[4 * i + 2]),
                                   double(target[4 * i + 3])});
        }
    }
    return out;
}

// The source pixel's premultiplied B, G, R, A levels.
void source_levels(const Source& s, std::int32_t x, std::int32_t y, double* level) {
    const std::size_t bytes = reduce_source_bytes(s.format);
    const std::uint8_t* p = s.bytes.data() + (static_cast<std::size_t>(y) * s.size.width + x) * bytes;
    switch (s.format) {
        case ReduceSource::bgr24:
        case ReduceSource::bgrx32:
            level[0] = p[0], level[1] = p[1], level[2] = p[2], level[3] = 255;
            break;
        case ReduceSource::grey8:
            level[0] = level[1] = level[2] = p[0], level[3] = 255;
            break;
        case ReduceSource::pbgra32:
            for (int c = 0; c < 4; ++c) level[c] = p[c];
            break;
        case ReduceSource::bgra32:
            for (int c = 0; c < 3; ++c) level[c] = p[c] * p[3] / 255.0;
            level[3] = p[3];
            break;
        case ReduceSource::rgb48: {
            std::uint16_t w[3];
            std::memcpy(w, p, 6);
            level[0] = w[2], level[1] = w[1], level[2] = w[0], level[3] = 65535;
            break;
        }
        case ReduceSource::rgba64:
        case ReduceSource::prgba64: {
            std::uint16_t w[4];
            std::memcpy(w, p, 8);
            const double a = s.format == ReduceSource::rgba64 ? w[3] / 65535.0 : 1.0;
            level[0] = w[2] * a, level[1] = w[1] * a, level[2] = w[0] * a, level[3] = w[3];
            break;
        }
    }
}

// The area average in double precision, straight from the definition.
std::vector<double> reference(const Source& s, PixelSize to) {
    const double sx = static_cast<double>(s.size.width) / to.width;
    const double sy = static_cast<double>(s.size.height) / to.height;
    std::vector<double> out;
    for (std::int32_t ty = 0; ty < to.height; ++ty)
        for (std::int32_t tx = 0; tx < to.width; ++tx) {
            double sum[4] = {0, 0, 0, 0};
            for (std::int32_t y = static_cast<std::int32_t>(std::floor(ty * sy));
                 y < std::min<double>(s.size.height, std::ceil((ty + 1) * sy)); ++y)
                for (std::int32_t x = static_cast<std::int32_t>(std::floor(tx * sx));
                     x < std::min<double>(s.size.width, std::ceil((tx + 1) * sx)); ++x) {
                    const double cover = (std::min((tx + 1) * sx, x + 1.0) - std::max(tx * sx, double(x))) *
                                         (std::min((ty + 1) * sy, y + 1.0) - std::max(ty * sy, double(y)));
                    double level[4] = {0, 0, 0, 0};
                    source_levels(s, x, y, level);
                    for (int c = 0; c < 4; ++c) sum[c] += cover * level[c];
                }
            for (double v : sum) out.push_back(v / (sx * sy));
        }
    return out;
}

std::vector<std::uint8_t> reduced(Source& s, PixelSize to, std::int32_t band, bool simd,
                                  ReduceOutcome want = ReduceOutcome::done) {
    const std::size_t stride = static_cast<std::size_t>(to.width) * (reduce_keeps_16bit(s.format) ? 8 : 4);
    std::vector<std::uint8_t> target(stride * static_cast<std::size_t>(to.height), 0xEE);
    AreaReduction job;
    job.from = s.size;
    job.to = to;
    job.format = s.format;
    job.band_rows = band;
    job.simd = simd;
    EXPECT_EQ(area_reduce(job, s.fetch(), target, stride), want);
    return target;
}

TEST(AreaReduce, EveryLayoutMatchesTheExactAreaAverageWithinOneLevel) {
    const ReduceSource formats[] = {ReduceSource::bgr24,   ReduceSource::bgrx32, ReduceSource::bgra32,
                                    ReduceSource::pbgra32, ReduceSource::grey8,  ReduceSource::rgb48,
                                    ReduceSource::rgba64,  ReduceSource::prgba64};
    // Down to 13 %, to a third and a half exactly, a little, not at all, to one pixel, and each side
    // on its own.
    const PixelSize from{103, 89};
    const PixelSize targets[] = {{13, 12}, {34, 29}, {51, 44}, {97, 80}, {103, 89}, {1, 1}, {103, 7}, {5, 89}};
    for (const ReduceSource format : formats) {
        Source s = photo_like(from, format);
        for (const PixelSize to : targets) {
            const std::size_t pixels = static_cast<std::size_t>(to.width) * to.height;
            const std::vector<std::uint8_t> simd = reduced(s, to, 16, true);
            EXPECT_EQ(reduced(s, to, 16, false), simd) << "scalar road differs";
            const std::vector<double> got = target_levels(simd, format, pixels);
            const std::vector<double> want = reference(s, to);
            double worst = 0;
            bool colour_over_alpha = false;
            for (std::size_t i = 0; i < got.size(); ++i) {
                worst = std::max(worst, std::abs(got[i] - want[i]));
                if (i % 4 != 3 && got[i] > got[i - i % 4 + 3]) colour_over_alpha = true;
            }
            EXPECT_LE(worst, 1.0) << static_cast<int>(format) << " to " << to.width << "x" << to.height;
            EXPECT_FALSE(colour_over_alpha) << static_cast<int>(format);
        }
    }
}

TEST(AreaReduce, AColumnTooTallForExactWeightsStillMatchesTheAreaAverage) {
    // 40,001 rows of 16-bit values into 3: the exact weights' sums would overflow, so the spans'
    // ends are rounded to a shorter unit.
    Source s = photo_like({2, 40001}, ReduceSource::prgba64);
    const std::vector<std::uint8_t> simd = reduced(s, {1, 3}, 64, true);
    EXPECT_EQ(reduced(s, {1, 3}, 64, false), simd);
    const std::vector<double> got = target_levels(simd, ReduceSource::prgba64, 3);
    const std::vector<double> want = reference(s, {1, 3});
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.0) << i;
}

TEST(AreaReduce, BandsOfAnyHeightGiveTheSamePixelsReadingEachRowOnceInOrder) {
    Source s = photo_like({61, 47}, ReduceSource::bgr24);
    for (const PixelSize to : {PixelSize{8, 6}, PixelSize{61, 47}, PixelSize{30, 46}}) {
        const std::vector<std::uint8_t> whole = reduced(s, to, 47, true);
        for (const std::int32_t band : {1, 2, 7, 500}) {
            s.fetches.clear();
            EXPECT_EQ(reduced(s, to, band, true), whole) << band;
            std::int32_t next = 0;
            for (const auto& [first, count] : s.fetches) {
                EXPECT_EQ(first, next) << band;
                EXPECT_LE(count, band);
                next = first + count;
            }
            EXPECT_EQ(next, 47) << band;
        }
    }
}

TEST(AreaReduce, StripesGiveTheWholesPixelsEachFetchingOnlyTheRowsItCovers) {
    // Reduced in stripes of target rows, as threads of their own do: every stripe writes the rows the
    // whole reduction writes, byte for byte, from its own run of source rows (the rows a boundary
    // straddles fetched by both sides). Exact weights down, and the rounded unit of a tall column.
    struct Case {
        PixelSize from, to;
        ReduceSource format;
        std::int32_t band;
    };
    const Case cases[] = {{{61, 47}, {8, 6}, ReduceSource::bgr24, 7},
                          {{61, 47}, {30, 46}, ReduceSource::bgr24, 32},
                          {{103, 89}, {34, 29}, ReduceSource::bgra32, 5},
                          {{50, 97}, {50, 97}, ReduceSource::rgb48, 3},
                          {{2, 40001}, {1, 7}, ReduceSource::prgba64, 64}};
    for (const Case& c : cases) {
        Source s = photo_like(c.from, c.format);
        const std::vector<std::uint8_t> whole = reduced(s, c.to, c.band, true);
        const std::size_t stride = static_cast<std::size_t>(c.to.width) * (reduce_keeps_16bit(c.format) ? 8 : 4);
        for (const std::int32_t stripes : {2, 3, 5}) {
            if (stripes > c.to.height) continue;
            std::vector<std::uint8_t> target(whole.size(), 0xEE);
            for (std::int32_t i = 0; i < stripes; ++i) {
                AreaReduction job;
                job.from = c.from;
                job.to = c.to;
                job.format = c.format;
                job.band_rows = c.band;
                job.first_row = c.to.height * i / stripes;
                job.end_row = c.to.height * (i + 1) / stripes;
                s.fetches.clear();
                ASSERT_EQ(area_reduce(job, s.fetch(), target, stride), ReduceOutcome::done);
                // The stripe's source rows, from the one its first target row starts in to the one
                // its last ends in, each once and in order.
                const double rows_per_target = static_cast<double>(c.from.height) / c.to.height;
                ASSERT_FALSE(s.fetches.empty());
                EXPECT_NEAR(s.fetches.front().first, std::floor(job.first_row * rows_per_target), 1.0);
                std::int32_t next = s.fetches.front().first;
                for (const auto& [first, count] : s.fetches) {
                    EXPECT_EQ(first, next);
                    EXPECT_LE(count, c.band);
                    next = first + count;
                }
                EXPECT_NEAR(next, std::ceil(job.end_row * rows_per_target), 1.0);
            }
            EXPECT_EQ(target, whole) << c.from.width << "x" << c.from.height << " in " << stripes;
        }
    }
    // How many stripes: none shared below a megapixel, one a processor up to four, 16 rows at least.
    struct Count {
        PixelSize from, to;
        std::int32_t processors, stripes;
    };
    const Count counts[] = {{{999, 1000}, {500, 500}, 8, 1},   {{1000, 1000}, {500, 500}, 8, 4},
                            {{6000, 4000}, {1272, 848}, 2, 2}, {{6000, 4000}, {1272, 848}, 1, 1},
                            {{6000, 4000}, {1272, 848}, 0, 1}, {{30000, 2000}, {1272, 40}, 8, 2},
                            {{30000, 2000}, {1272, 15}, 8, 1}, {{0, 0}, {0, 0}, 8, 1}};
    for (const Count& c : counts)
        EXPECT_EQ(reduce_stripes(c.from, c.to, c.processors), c.stripes) << c.from.width << "x" << c.from.height;

    // A stripe outside the picture, or empty, is refused.
    Source s = photo_like({20, 40}, ReduceSource::bgr24);
    for (const auto& [first, end] : {std::pair{5, 5}, std::pair{-1, 3}, std::pair{3, 11}, std::pair{10, 0}}) {
        AreaReduction job;
        job.from = s.size;
        job.to = {5, 10};
        job.first_row = first;
        job.end_row = end;
        std::vector<std::uint8_t> target(5 * 10 * 4);
        EXPECT_EQ(area_reduce(job, s.fetch(), target, 20), ReduceOutcome::failed) << first << ".." << end;
    }
}

TEST(AreaReduce, StripesOnThreadsOfTheirOwnWriteOnlyTheirRows) {
    // The way the Windows side reduces a large picture: stripes at once into one target, whose
    // neighbouring rows share no bytes (under ThreadSanitizer this is the race check).
    Source s = photo_like({203, 157}, ReduceSource::bgra32);
    const PixelSize to{67, 61};
    const std::vector<std::uint8_t> whole = reduced(s, to, 8, true);
    std::vector<std::uint8_t> target(whole.size(), 0xEE);
    const ReduceRowFetch fetch = [&s](std::int32_t first, std::int32_t count, std::uint8_t* into) {
        std::memcpy(into, s.bytes.data() + static_cast<std::size_t>(first) * s.row_bytes(),
                    static_cast<std::size_t>(count) * s.row_bytes());
        return true;
    };
    constexpr std::int32_t stripes = 4;
    std::vector<std::thread> threads;
    std::vector<ReduceOutcome> outcomes(stripes, ReduceOutcome::failed);
    for (std::int32_t i = 0; i < stripes; ++i)
        threads.emplace_back([&, i] {
            AreaReduction job;
            job.from = s.size;
            job.to = to;
            job.format = s.format;
            job.band_rows = 8;
            job.first_row = to.height * i / stripes;
            job.end_row = to.height * (i + 1) / stripes;
            outcomes[static_cast<std::size_t>(i)] = area_reduce(job, fetch, target, static_cast<std::size_t>(to.width) * 4);
        });
    for (std::thread& thread : threads) thread.join();
    for (const ReduceOutcome outcome : outcomes) EXPECT_EQ(outcome, ReduceOutcome::done);
    EXPECT_EQ(target, whole);
}

// The largest distance from mid grey over a reduced picture of a fine pattern.
double grey_deviation(Source& s, PixelSize to) {
    const std::vector<std::uint8_t> target = reduced(s, to, 32, true);
    double worst = 0;
    for (std::size_t i = 0; i < target.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(target[i] - 127.5));
    return worst;
}

TEST(AreaReduce, FinePatternsBecomeEvenGreyWithoutFalseCheckers) {
    const PixelSize from{400, 300};
    Source checkers{from, ReduceSource::grey8, {}, {}, -1};
    for (std::int32_t y = 0; y < from.height; ++y)
        for (std::int32_t x = 0; x < from.width; ++x) checkers.bytes.push_back((x + y) % 2 ? 255 : 0);
    // A zone plate whose rings pass the target's resolution everywhere but at its centre, which is
    // left out of the bound.
    Source zone{from, ReduceSource::bgr24, {}, {}, -1};
    for (std::int32_t y = 0; y < from.height; ++y)
        for (std::int32_t x = 0; x < from.width; ++x) {
            const double dx = x + 0.5 - from.width / 2.0;
            const double dy = y + 0.5 - from.height / 2.0;
            const auto v = static_cast<std::uint8_t>(std::lround(127.5 + 127.5 * std::cos(3.14159265 * (dx * dx + dy * dy) / 500.0)));
            zone.bytes.insert(zone.bytes.end(), {v, v, v});
        }
    for (const double ratio : {0.5, 0.37, 1.0 / 3, 0.25, 0.13}) {
        const PixelSize to{static_cast<std::int32_t>(std::lround(from.width * ratio)),
                           static_cast<std::int32_t>(std::lround(from.height * ratio))};
        const double area = static_cast<double>(from.width) / to.width * from.height / to.height;
        // A box over a checkerboard is off its balance by at most one pixel's worth.
        EXPECT_LE(grey_deviation(checkers, to), 127.5 / area + 1.0) << ratio;

        // The zone plate where its rings are finer than the target can show: a box passes at most a
        // fifth of such detail (its first side lobe), a little more where the rings change within
        // it. A sampling scaler passes all of it, up to 127 from grey.
        const std::vector<std::uint8_t> target = reduced(zone, to, 32, true);
        double worst = 0;
        for (std::int32_t ty = 0; ty < to.height; ++ty)
            for (std::int32_t tx = 0; tx < to.width; ++tx) {
                // The rings' frequency at a distance d is d / 500 cycles a pixel (the finest the source
                // holds, half a cycle, at its corners); a target pixel holds half a cycle at most.
                const double dx = (tx + 0.5) / to.width * from.width - from.width / 2.0;
                const double dy = (ty + 0.5) / to.height * from.height - from.height / 2.0;
                const double frequency = std::sqrt(dx * dx + dy * dy) / 500.0;
                if (frequency * from.width / to.width < 1.0) continue;
                worst = std::max(worst, std::abs(target[(static_cast<std::size_t>(ty) * to.width + tx) * 4] - 127.5));
            }
        EXPECT_LE(worst, 40.0) << ratio;
    }
}

TEST(AreaReduce, EdgesAndPixelCentresStayWhereTheFitViewPutsThem) {
    // A step at source column 5 of 10, reduced to 4: the target pixels [2.5, 5) and [5, 7.5) lie on
    // either side of it, whole.
    Source step{{10, 1}, ReduceSource::grey8, {}, {}, -1};
    for (int x = 0; x < 10; ++x) step.bytes.push_back(x < 5 ? 0 : 200);
    const std::vector<std::uint8_t> steps = reduced(step, {4, 1}, 1, true);
    EXPECT_EQ((std::vector<int>{steps[0], steps[4], steps[8], steps[12]}), (std::vector<int>{0, 0, 200, 200}));

    // A ramp reduces to its value at each target pixel's centre, where the bilinear scaler samples:
    // the same placement on both roads.
    const PixelSize from{90, 70};
    Source ramp{from, ReduceSource::bgr24, {}, {}, -1};
    for (std::int32_t y = 0; y < from.height; ++y)
        for (std::int32_t x = 0; x < from.width; ++x)
            ramp.bytes.insert(ramp.bytes.end(), {static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(3 * y), 0});
    const PixelSize to{37, 29};
    const std::vector<std::uint8_t> area = reduced(ramp, to, 8, true);
    std::vector<std::uint32_t> bilinear(static_cast<std::size_t>(to.width) * to.height);
    ASSERT_TRUE(scale_bgr_bands(from, to, 8,
                                [&](std::int32_t first, std::int32_t count, std::uint8_t* into) {
                                    std::memcpy(into, ramp.bytes.data() + first * ramp.row_bytes(), count * ramp.row_bytes());
                                    return true;
                                },
                                bilinear));
    for (std::int32_t y = 0; y < to.height; ++y)
        for (std::int32_t x = 0; x < to.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * to.width + x;
            const double centre_x = (x + 0.5) * from.width / to.width - 0.5;
            const double centre_y = (y + 0.5) * from.height / to.height - 0.5;
            // Within the rounding and what partly covered source pixels give a stepped ramp.
            EXPECT_NEAR(area[4 * i], 2 * centre_x, 0.8) << x;
            EXPECT_NEAR(area[4 * i + 1], 3 * centre_y, 0.8) << y;
            EXPECT_NEAR(area[4 * i], bilinear[i] & 0xFF, 1.0) << x;
            EXPECT_NEAR(area[4 * i + 1], (bilinear[i] >> 8) & 0xFF, 1.0) << y;
        }
}

TEST(AreaReduce, StraightAlphaIsAveragedPremultiplied) {
    // A transparent pixel's colour does not bleed into its opaque neighbour's.
    Source s{{2, 1}, ReduceSource::bgra32, {0, 0, 255, 0, 255, 0, 0, 255}, {}, -1};
    const std::vector<std::uint8_t> target = reduced(s, {1, 1}, 1, true);
    EXPECT_NEAR(target[0], 127.5, 0.5);  // blue, premultiplied by the mean alpha
    EXPECT_EQ(target[2], 0);             // no red
    EXPECT_NEAR(target[3], 127.5, 0.5);
    Source wide{{2, 1}, ReduceSource::rgba64, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {}, -1};
    const std::vector<std::uint8_t> deep = reduced(wide, {1, 1}, 1, false);
    std::uint16_t words[4];
    std::memcpy(words, deep.data(), 8);
    EXPECT_EQ(words[0], 0);  // the transparent red is gone
    EXPECT_NEAR(words[2], 32767.5, 0.5);
    EXPECT_NEAR(words[3], 32767.5, 0.5);
}

TEST(AreaReduce, AFailedFetchOrAnUnwantedPictureStopsWithAValue) {
    Source s = photo_like({20, 40}, ReduceSource::bgr24);
    s.fail_from = 25;
    reduced(s, {5, 10}, 8, true, ReduceOutcome::failed);
    EXPECT_EQ(s.fetches.back().first, 24);  // nothing fetched after the failure

    s.fail_from = -1;
    s.fetches.clear();
    int asked = 0;
    AreaReduction job;
    job.from = s.size;
    job.to = {5, 10};
    job.band_rows = 8;
    job.still_wanted = [&] { return ++asked < 3; };
    std::vector<std::uint8_t> target(5 * 10 * 4);
    EXPECT_EQ(area_reduce(job, s.fetch(), target, 20), ReduceOutcome::stopped);
    EXPECT_EQ(asked, 3);  // between bands: before the second, third and fourth
    EXPECT_EQ(s.fetches.size(), 3u);

    // Sizes that cannot be reduced, and a target too small for them.
    const auto outcome = [&](PixelSize from, PixelSize to, std::size_t bytes, std::size_t stride, std::int32_t band) {
        AreaReduction bad;
        bad.from = from;
        bad.to = to;
        bad.band_rows = band;
        std::vector<std::uint8_t> into(bytes);
        return area_reduce(bad, s.fetch(), into, stride);
    };
    EXPECT_EQ(outcome({20, 40}, {21, 10}, 21 * 40, 84, 8), ReduceOutcome::failed);  // larger
    EXPECT_EQ(outcome({20, 40}, {0, 10}, 400, 20, 8), ReduceOutcome::failed);
    EXPECT_EQ(outcome({20, 40}, {5, 10}, 199, 20, 8), ReduceOutcome::failed);       // short target
    EXPECT_EQ(outcome({20, 40}, {5, 10}, 400, 16, 8), ReduceOutcome::failed);       // stride short of a row
    EXPECT_EQ(outcome({20, 40}, {5, 10}, 200, 20, 0), ReduceOutcome::failed);       // no band
    EXPECT_EQ(outcome({20, 40}, {5, 10}, 9 * 24 + 20, 24, 8), ReduceOutcome::done); // the last row need not fill a stride
}

}  // namespace
}  // namespace lx::core
