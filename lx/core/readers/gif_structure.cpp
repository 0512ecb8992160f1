#include "lx/core/readers/gif_structure.h"

#include <algorithm>
#include <cstring>

namespace lx::core {

namespace {

std::uint16_t le16(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

std::uint64_t colour_table_bytes(std::uint8_t packed) { return 3ull << ((packed & 7) + 1); }

class BlockWalk {
public:
    explicit BlockWalk(ByteSource& source) : source_(source) {}

    bool byte_at(std::uint64_t offset, std::uint8_t& value) { return source_.read_at(offset, 1, &value); }
    bool bytes_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) {
        return source_.read_at(offset, count, out);
    }

    // Jumps over a run of data sub-blocks starting at `pos`; false when it runs past the end.
    bool skip_sub_blocks(std::uint64_t& pos) {
        for (;;) {
            std::uint8_t length;
            if (!byte_at(pos, length)) return false;
            pos += 1;
            if (length == 0) return true;
            pos += length;
        }
    }

private:
    ByteSource& source_;
};

struct PendingControl {
    bool present = false;
    std::int32_t delay_ms = 0;
    std::int32_t disposal = 0;
    bool transparent = false;
};

}  // namespace

bool read_gif_info(ByteSource& source, GifInfo& info) {
    info = GifInfo{};
    const std::uint64_t size = source.size();
    std::uint8_t header[13];
    if (size < 6 || !source.read_at(0, 6, header) || std::memcmp(header, "GIF", 3) != 0) return false;
    if (size < 13 || !source.read_at(0, 13, header)) return false;
    const std::int32_t screen_width = le16(header + 6);
    const std::int32_t screen_height = le16(header + 8);
    const std::uint8_t packed = header[10];

    BlockWalk walk(source);
    std::uint64_t pos = 13;
    if (packed & 0x80) pos += colour_table_bytes(packed);
    PendingControl pending;
    std::int32_t descriptors = 0;

    // Every block moves `pos` forward and a read past the end stops the walk, so it ends. A global
    // colour table running past the end leaves no frame, which fails below.
    bool walking = true;
    while (walking && info.frames.size() < max_gif_frames) {
        std::uint8_t kind;
        if (!walk.byte_at(pos, kind)) break;
        if (kind == 0x21) {
            std::uint8_t label, block_size;
            if (!walk.byte_at(pos + 1, label) || !walk.byte_at(pos + 2, block_size)) break;
            pos += 2;  // at the block size byte, which is also the first sub-block's length
            if (label == 0xF9 && block_size >= 4) {
                std::uint8_t b[4];
                if (!walk.bytes_at(pos + 1, 4, b)) break;
                const int method = (b[0] >> 2) & 7;
                pending = PendingControl{true, le16(b + 1) * 10, method == 2 ? 1 : method == 3 ? 2 : 0,
                                         (b[0] & 1) != 0};
            } else if (label == 0xFF && block_size == 11) {
                std::uint8_t id[11];
                if (!walk.bytes_at(pos + 1, 11, id)) break;
                pos += 12;  // the application's data sub-blocks follow its identifier
                if (std::memcmp(id, "NETSCAPE2.0", 11) == 0) {
                    std::uint8_t length, loop[3];
                    if (!walk.byte_at(pos, length)) break;
                    if (length >= 3) {
                        if (!walk.bytes_at(pos + 1, 3, loop)) break;
                        if (loop[0] == 1) {  // sub-block 1 holds the loop count
                            info.loop_count = le16(loop + 1);
                            info.has_loop_block = true;
                        }
                    }
                }
            }
            walking = walk.skip_sub_blocks(pos);
        } else if (kind == 0x2C) {
            std::uint8_t d[9];
            if (!walk.bytes_at(pos + 1, 9, d)) break;
            pos += 10;
            if (d[8] & 0x80) pos += colour_table_bytes(d[8]);
            std::uint8_t lzw_code_size;
            if (!walk.byte_at(pos, lzw_code_size)) break;
            pos += 1;
            GifFrame frame;
            frame.left = le16(d);
            frame.top = le16(d + 2);
            frame.width = le16(d + 4);
            frame.height = le16(d + 6);
            if (pending.present) {
                frame.delay_ms = pending.delay_ms;
                frame.disposal = pending.disposal;
                frame.transparent = pending.transparent;
                pending = PendingControl{};
            }
            frame.image_index = descriptors++;
            // The codec still counts an empty image, so it keeps its index but does not animate.
            if (frame.width != 0 && frame.height != 0) info.frames.push_back(frame);
            walking = walk.skip_sub_blocks(pos);
        } else {
            break;  // the trailer, or bytes that are no block
        }
    }

    if (info.frames.empty()) return false;
    info.canvas_width = screen_width;
    info.canvas_height = screen_height;
    for (const GifFrame& f : info.frames) {
        info.canvas_width = std::max(info.canvas_width, f.left + f.width);
        info.canvas_height = std::max(info.canvas_height, f.top + f.height);
    }
    return true;
}

bool is_playable(const GifInfo& info) {
    constexpr std::int32_t max_side = 4096;
    constexpr std::int64_t max_pixels = 8388608;
    return info.frames.size() >= 2 && info.canvas_width >= 1 && info.canvas_width <= max_side &&
           info.canvas_height >= 1 && info.canvas_height <= max_side &&
           std::int64_t{info.canvas_width} * info.canvas_height <= max_pixels;
}

}  // namespace lx::core
