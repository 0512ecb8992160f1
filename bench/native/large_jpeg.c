/* Writes a large photo-like JPEG for the outside benchmark (scripts/bench_screen.sh), row by row so
 * that no picture is ever held whole: ImageMagick here refuses a side over 16,384 pixels and any
 * picture past its disk cache, and a 100-megapixel picture is both slow and past it.
 *
 *   large_jpeg <out.jpg> <width> <height> <rrggbb> <block width> <block height>
 *
 * The texture is the benchmark's usual one: a vertical gradient from #203858 to #e8c890 with
 * smooth noise (a random value every 4 pixels each way, per channel, blended linearly) laid over it
 * (overlay), so that the codec has real entropy to decode. A block of the given colour sits in the
 * middle (the marker the benchmark looks for at fit) and carries a 1-pixel black column every 8
 * pixels: at 1:1 those columns are sharp, 8 pixels apart, which no enlarged reduced picture can
 * show. Quality 90 with full-resolution chroma (what ImageMagick writes at quality 90), no metadata. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

static uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/* A noise value near 0.5 (the sum of three uniform draws, a rough bell) for grid point (gx, gy). */
static float grid_noise(uint32_t gx, uint32_t gy, uint32_t channel) {
    const uint32_t h = mix(gx * 0x9E3779B1U ^ mix(gy * 0x85EBCA77U ^ (channel + 1) * 0xC2B2AE3DU));
    const float a = (float)(h & 0x3FF), b = (float)((h >> 10) & 0x3FF), c = (float)((h >> 20) & 0x3FF);
    return (a + b + c) / (3.0f * 1023.0f);
}

static float overlay(float a, float b) { return a < 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b); }

int main(int argc, char** argv) {
    if (argc != 7) {
        fprintf(stderr, "usage: large_jpeg <out.jpg> <width> <height> <rrggbb> <block width> <block height>\n");
        return 2;
    }
    const long width = atol(argv[2]), height = atol(argv[3]);
    const unsigned long colour = strtoul(argv[4], NULL, 16);
    const long bw = atol(argv[5]), bh = atol(argv[6]);
    if (width < 16 || height < 16 || width > 65500 || height > 65500 || bw < 8 || bh < 1 || bw > width ||
        bh > height) {
        fprintf(stderr, "large_jpeg: bad size\n");
        return 2;
    }
    FILE* out = fopen(argv[1], "wb");
    if (!out) {
        perror(argv[1]);
        return 1;
    }
    const long bx0 = (width - bw) / 2, by0 = (height - bh) / 2;
    const unsigned char block[3] = {(unsigned char)(colour >> 16), (unsigned char)(colour >> 8), (unsigned char)colour};
    static const float top[3] = {0x20 / 255.0f, 0x38 / 255.0f, 0x58 / 255.0f};
    static const float bottom[3] = {0xe8 / 255.0f, 0xc8 / 255.0f, 0x90 / 255.0f};
    const long grid_width = width / 4 + 2;
    float* above = malloc(sizeof(float) * 3 * (size_t)grid_width);
    float* below = malloc(sizeof(float) * 3 * (size_t)grid_width);
    unsigned char* row = malloc(3 * (size_t)width);
    if (!above || !below || !row) return 1;

    struct jpeg_compress_struct c;
    struct jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = (JDIMENSION)width;
    c.image_height = (JDIMENSION)height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    c.write_JFIF_header = TRUE;
    jpeg_start_compress(&c, TRUE);
    long grid_row = -1;
    for (long y = 0; y < height; ++y) {
        const long gy = y / 4;
        if (gy != grid_row) {
            for (long gx = 0; gx < grid_width; ++gx) {
                for (int ch = 0; ch < 3; ++ch) {
                    above[gx * 3 + ch] = grid_noise((uint32_t)gx, (uint32_t)gy, (uint32_t)ch);
                    below[gx * 3 + ch] = grid_noise((uint32_t)gx, (uint32_t)gy + 1, (uint32_t)ch);
                }
            }
            grid_row = gy;
        }
        const float fy = (float)(y % 4) / 4.0f;
        const float t = (float)y / (float)(height - 1);
        const int in_rows = y >= by0 && y < by0 + bh;
        for (long x = 0; x < width; ++x) {
            unsigned char* p = row + 3 * x;
            if (in_rows && x >= bx0 && x < bx0 + bw) {
                const int line = (x - bx0) % 8 == 4;
                for (int ch = 0; ch < 3; ++ch) p[ch] = line ? 0 : block[ch];
                continue;
            }
            const long gx = x / 4;
            const float fx = (float)(x % 4) / 4.0f;
            for (int ch = 0; ch < 3; ++ch) {
                const float n0 = above[gx * 3 + ch] + (above[(gx + 1) * 3 + ch] - above[gx * 3 + ch]) * fx;
                const float n1 = below[gx * 3 + ch] + (below[(gx + 1) * 3 + ch] - below[gx * 3 + ch]) * fx;
                const float n = n0 + (n1 - n0) * fy;
                const float g = top[ch] + (bottom[ch] - top[ch]) * t;
                float v = overlay(g, n) * 255.0f + 0.5f;
                p[ch] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    free(above);
    free(below);
    free(row);
    return fclose(out) == 0 ? 0 : 1;
}
