#include "platform/ui/image/ImageDecoderFormats.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace ui::codec {

namespace {

struct PngRead {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
    Bitmap* pixels = nullptr; // rows land here as RGBA bytes; header only when null
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool headerRead = false;
    // A partial file is read in small pieces of compressed data, since a
    // piece that runs past the bytes so far cannot be read at all.
    bool smallReads = false;
};

void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
    if (state->bytes.size() - state->offset < length)
        png_error(png, "truncated");
    std::memcpy(out, state->bytes.data() + state->offset, length);
    state->offset += length;
}

void failPng(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {
}

// libpng reports failure by jumping back into this function, so it keeps no
// object with a destructor: everything it fills lives in `state`.
bool runPng(PngRead* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, readBytes);
    png_set_user_limits(png, Bitmap::kMaxSide, Bitmap::kMaxSide);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    if (state->smallReads)
        png_set_compression_buffer_size(png, 256);
    png_read_info(png, info);
    state->width = png_get_image_width(png, info);
    state->height = png_get_image_height(png, info);
    if (!Bitmap::fitsLimits(state->width, state->height))
        png_error(png, "too large");
    state->headerRead = true;
    if (state->pixels) {
        if (static_cast<png_uint_32>(state->pixels->width()) != state->width ||
            static_cast<png_uint_32>(state->pixels->height()) != state->height)
            png_error(png, "size changed");
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(state->pixels->stride()))
            png_error(png, "unexpected row layout");
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < state->height; ++y)
                png_read_row(png, state->pixels->data() + static_cast<size_t>(y) * state->pixels->stride(), nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<ImageInfo> pngInfo(std::span<const uint8_t> bytes) {
    PngRead state{bytes};
    if (!runPng(&state) && !state.headerRead)
        return std::nullopt;
    return ImageInfo{ImageFormat::png, static_cast<int>(state.width), static_cast<int>(state.height)};
}

std::shared_ptr<const Image> decodePng(std::span<const uint8_t> bytes, double scale, bool partial) {
    auto info = pngInfo(bytes);
    if (!info)
        return nullptr;
    auto bitmap = Bitmap::create(info->width, info->height);
    if (!bitmap)
        return nullptr;
    PngRead state{bytes};
    state.pixels = &*bitmap;
    state.smallReads = partial;
    // Rows that never arrived stay zero: transparent.
    if (!runPng(&state) && !partial)
        return nullptr;
    convertRgbaInPlace(*bitmap);
    return Image::create(std::move(*bitmap), scale);
}

} // namespace ui::codec
