// The clipboard's layouts: the file list, the bitmap's header and size limit, and the bitmap's
// pixels placed band by band for every orientation, against the upright picture the screen shows.
#include "lx/core/files/clipboard_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "lx/core/decode/pixel_ops.h"

namespace lx::core {
namespace {

std::uint32_t word_at(const std::uint8_t* bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

TEST(ClipboardBytes, DropFilesCarriesOneWidePathAndTwoZeros) {
    const std::vector<std::uint8_t> b = drop_files_bytes(L"C:\\a\\사.jpg");
    ASSERT_EQ(b.size(), 20u + (10u + 2u) * 2u);
    const std::vector<std::uint8_t> header = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 20), header);
    EXPECT_EQ(b[20], 'C');
    EXPECT_EQ(b[21], 0);
    EXPECT_EQ(b[20 + 5 * 2], 0xAC);  // 사 is U+C0AC
    EXPECT_EQ(b[20 + 5 * 2 + 1], 0xC0);
    for (std::size_t i = b.size() - 4; i < b.size(); ++i) EXPECT_EQ(b[i], 0);
    EXPECT_TRUE(drop_files_bytes(L"").empty());
}

TEST(ClipboardBytes, TheHeaderDescribesTheUprightBitmap) {
    const DibLayout turned = dib_layout({3, 2}, 6);
    EXPECT_EQ(turned.size, (PixelSize{2, 3}));
    EXPECT_EQ(turned.row_bytes, 8u);
    EXPECT_EQ(turned.image_bytes, 24u);
    EXPECT_EQ(turned.total_bytes, 64u);
    ASSERT_TRUE(turned.fits());
    const auto h = dib_header(turned);
    EXPECT_EQ(word_at(&h[0]), 40u);
    EXPECT_EQ(word_at(&h[4]), 2u);
    EXPECT_EQ(word_at(&h[8]), 3u);  // positive: bottom-up
    EXPECT_EQ(h[12], 1);            // planes
    EXPECT_EQ(h[14], 32);           // bits a pixel
    EXPECT_EQ(word_at(&h[16]), 0u);  // uncompressed
    EXPECT_EQ(word_at(&h[20]), 24u);
    for (std::size_t i = 24; i < 40; ++i) EXPECT_EQ(h[i], 0) << i;
    // An orientation outside 1..8 is upright.
    EXPECT_EQ(dib_layout({3, 2}, 9).size, (PixelSize{3, 2}));
}

TEST(ClipboardBytes, ABitmapPastTwoGigabytesDoesNotFit) {
    // 40 bytes of header and 4 a pixel: one pixel wide, the last height that fits.
    const std::int32_t tallest = (0x7FFFFFFF - 40) / 4;
    EXPECT_TRUE(dib_layout({1, tallest}, 1).fits());
    EXPECT_FALSE(dib_layout({1, tallest + 1}, 1).fits());
    EXPECT_FALSE(dib_layout({1, tallest + 1}, 8).fits());  // turned, the same bytes
    EXPECT_FALSE(dib_layout({30000, 30000}, 1).fits());
    EXPECT_EQ(dib_layout({30000, 30000}, 1).total_bytes, 3600000040u);  // counted without overflow
    EXPECT_FALSE(dib_layout({0, 5}, 1).fits());
}

TEST(ClipboardBytes, BandsHoldAMebibyteOfRowsAndAtLeastOne) {
    EXPECT_EQ(dib_band_rows(1000), 262);
    EXPECT_EQ(dib_band_rows(262144), 1);
    EXPECT_EQ(dib_band_rows(400000), 1);
    EXPECT_EQ(dib_band_rows(0), 1);
}

// The file's 4 × 3 picture numbered row by row, filled band by band as a codec delivers it.
struct Filled {
    DibFill result = DibFill::stopped;
    std::vector<std::uint32_t> stored;
    std::vector<std::int32_t> asked;  // the first row of every band asked for
};

Filled fill(std::int32_t orientation, std::int32_t band_rows, const std::vector<std::uint32_t>& file, PixelSize size) {
    Filled f;
    f.stored.assign(file.size(), 0xDEADu);
    f.result = fill_dib(f.stored, size, orientation, band_rows, [&](std::int32_t first, std::int32_t rows, std::uint32_t* into) {
        f.asked.push_back(first);
        std::memcpy(into, file.data() + static_cast<std::size_t>(first) * size.width,
                    static_cast<std::size_t>(rows) * size.width * 4);
        return true;
    });
    return f;
}

TEST(ClipboardBytes, EveryOrientationStoresTheUprightPictureBottomRowFirst) {
    const PixelSize size{4, 3};
    std::vector<std::uint32_t> file(12);
    std::iota(file.begin(), file.end(), 100u);
    for (std::int32_t orientation = 0; orientation <= 9; ++orientation) {
        // What the screen shows, its rows then stored from the bottom up.
        std::vector<std::uint32_t> upright(12);
        orient_pixels(file, size, orientation, upright);
        const PixelSize shown = dib_layout(size, orientation).size;
        std::vector<std::uint32_t> want;
        for (std::int32_t y = shown.height - 1; y >= 0; --y)
            want.insert(want.end(), upright.begin() + y * shown.width, upright.begin() + (y + 1) * shown.width);
        for (const std::int32_t band : {1, 2, 3, 50}) {
            const Filled f = fill(orientation, band, file, size);
            EXPECT_EQ(f.result, DibFill::done) << orientation << " / " << band;
            EXPECT_EQ(f.stored, want) << "orientation " << orientation << ", bands of " << band;
        }
        // Bands in file order, the last one short.
        EXPECT_EQ(fill(orientation, 2, file, size).asked, (std::vector<std::int32_t>{0, 2})) << orientation;
    }
    // Only the rows-keeping orientations copy in place; the others through a band buffer.
    for (std::int32_t orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(dib_placement(size, orientation).keeps_rows(), orientation <= 4) << orientation;
}

TEST(ClipboardBytes, AFillStopsWhenTheCodecDoes) {
    const PixelSize size{4, 3};
    std::vector<std::uint32_t> stored(12);
    int calls = 0;
    const DibRowCopier fails_second = [&](std::int32_t, std::int32_t, std::uint32_t*) { return ++calls < 2; };
    EXPECT_EQ(fill_dib(stored, size, 1, 1, fails_second), DibFill::stopped);
    EXPECT_EQ(calls, 2);
    calls = 0;
    EXPECT_EQ(fill_dib(stored, size, 6, 1, fails_second), DibFill::stopped);
    EXPECT_EQ(calls, 2);
    // Pixels that do not match the picture, or no band: nothing is asked.
    calls = 0;
    std::vector<std::uint32_t> short_of_one(11);
    EXPECT_EQ(fill_dib(short_of_one, size, 1, 1, fails_second), DibFill::stopped);
    EXPECT_EQ(fill_dib(stored, size, 1, 0, fails_second), DibFill::stopped);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lx::core
