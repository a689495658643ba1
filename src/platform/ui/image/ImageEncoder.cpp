/*
 * Compresses a bitmap in memory to JPEG or PNG bytes. For JPEG, the public method owns the row
 * buffer and hands it to runJpeg in a JpegWrite, which also carries the output pointer back;
 * libjpeg errors leave runJpeg by longjmp. For PNG, the pixels are first copied to RGBA and then
 * given to libpng's simplified API twice, once to measure and once to write. A failed encoding
 * comes back as a kIo error, without partial data.
 */
#include "platform/ui/image/ImageEncoder.h"

#include <cstdio> // jpeglib.h needs FILE declared first

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace ui {

namespace {

struct JpegWrite {
    const Bitmap* bitmap = nullptr;
    int quality = 75;
    uint8_t* row = nullptr; // one RGB row, owned by the caller
    // Null on entry, so jpeg_mem_dest allocates the buffer itself. Pointer and size are final only
    // after jpeg_finish_compress, so they are read only on success.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

struct JpegFailure {
    // Must stay the first member: failJpeg casts libjpeg's pointer to the manager back to the
    // whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// An error_exit handler must not return to libjpeg, and the library's own one ends the process.
void failJpeg(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}
void ignoreOutput(j_common_ptr) {
}

// libjpeg reports failure by jumping back into this function, so it keeps
// no object with a destructor.
bool runJpeg(JpegWrite* state) {
    jpeg_compress_struct cinfo;
    JpegFailure failure;
    cinfo.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failJpeg;
    failure.manager.output_message = ignoreOutput;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &state->out, &state->outSize);
    cinfo.image_width = static_cast<JDIMENSION>(state->bitmap->width());
    cinfo.image_height = static_cast<JDIMENSION>(state->bitmap->height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Depends on in_color_space being set already, and resets the quality tables, so
    // jpeg_set_quality has to come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, state->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* in = state->bitmap->row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < state->bitmap->width(); ++x) {
            // Drops the alpha in the top byte and keeps the premultiplied colour: half-transparent
            // white, stored as 0x80808080, becomes the grey 128, 128, 128.
            state->row[x * 3] = static_cast<uint8_t>(in[x] >> 16);
            state->row[x * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
            state->row[x * 3 + 2] = static_cast<uint8_t>(in[x]);
        }
        JSAMPROW row = state->row;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

base::Result<base::Data> ImageEncoder::jpeg(const Bitmap& bitmap, double quality) {
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.width()) * 3);
    JpegWrite state;
    state.bitmap = &bitmap;
    // Moves the 0...1 range to libjpeg's percent scale, rounding to the nearest step: 0.756
    // becomes 76.
    state.quality = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    state.row = row.data();
    bool ok = runJpeg(&state);
    base::Data data;
    if (ok)
        data.assign(state.out, state.out + state.outSize);
    std::free(state.out);
    if (!ok)
        return base::Error::make(base::Error::kIo, "JPEG encoding failed");
    return data;
}

base::Result<base::Data> ImageEncoder::png(const Bitmap& bitmap) {
    std::vector<uint8_t> rgba(static_cast<size_t>(bitmap.stride()) * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * bitmap.stride();
        for (int x = 0; x < bitmap.width(); ++x, out += 4) {
            uint32_t argb = bitmap.argb(x, y);
            // PNG_FORMAT_RGBA wants the bytes in memory order, whatever the machine's byte order:
            // 0xFF204060 is written as 20 40 60 FF.
            out[0] = static_cast<uint8_t>(argb >> 16);
            out[1] = static_cast<uint8_t>(argb >> 8);
            out[2] = static_cast<uint8_t>(argb);
            out[3] = static_cast<uint8_t>(argb >> 24);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call only measures.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), bitmap.stride(), nullptr))
        return base::Error::make(base::Error::kIo, std::string("PNG encoding failed: ") + image.message);
    // `size` goes into the second call as the capacity and comes out as the bytes written, so the
    // buffer is cut to it afterwards.
    base::Data data(size);
    if (!png_image_write_to_memory(&image, data.data(), &size, 0, rgba.data(), bitmap.stride(), nullptr))
        return base::Error::make(base::Error::kIo, std::string("PNG encoding failed: ") + image.message);
    data.resize(size);
    return data;
}

} // namespace ui
