/*
 * Reads JPEG headers and pixels through libjpeg. One routine does both: without a target bitmap it
 * stops after the header, and with one it writes four bytes per pixel straight into the bitmap's
 * buffer. Decoding therefore runs it twice, first to learn the size and allocate, then to fill.
 * What it learns is kept in a state struct that outlives a failure, so a partial decode can keep
 * the rows already written. The raw bytes are turned into the bitmap's own pixels last.
 */
#include "platform/ui/image/ImageDecoderFormats.h"

#include <cstdio> // jpeglib.h needs FILE declared first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace ui::codec {

namespace {

// `manager` must stay the first member: the library hands back a pointer to it, which the
// callbacks cast to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    bool truncated;
};

// Input and results of one run. `pixels` is borrowed, and `headerRead` tells a failure with a
// known size from one without.
struct JpegRead {
    std::span<const uint8_t> bytes;
    Bitmap* pixels = nullptr; // rows land here as RGBA (or CMYK) bytes; header only when null
    int width = 0;
    int height = 0;
    bool headerRead = false;
    bool cmyk = false;
    bool truncated = false;
    // Output reduced by 1, 2, 4 or 8 (libjpeg's scaled IDCT).
    int reduction = 1;
    ImageOrientation orientation = ImageOrientation::up;
};

// The library expects this callback not to return. The jump target lies in runJpeg(), so it is
// valid only while that function is running.
void failJpeg(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void noteMessage(j_common_ptr cinfo, int level) {
    // Warnings go unreported, but running out of bytes is remembered: the
    // library then pads the picture with grey.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// Replaces the library's default, which prints to stderr.
void ignoreOutput(j_common_ptr) {
}

// Joins up to four bytes, most significant first. Big-endian 01 12 and little-endian 12 01 both
// give 0x0112, because the index runs backwards for the latter.
uint32_t readTiff(const uint8_t* p, int size, bool bigEndian) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t{p[bigEndian ? i : size - 1 - i]} << (8 * (size - 1 - i));
    return value;
}

// The orientation tag of an Exif block, mapped from the Exif numbering
// (1 up, 3 down, 8 left, 6 right, 2/4/5/7 mirrored) to ours.
ImageOrientation exifOrientation(const uint8_t* data, size_t length) {
    // Indexed by the Exif value; slot 0 is a filler, as the numbering starts at 1.
    static constexpr ImageOrientation kFromExif[] = {
        ImageOrientation::up,           ImageOrientation::up,
        ImageOrientation::upMirrored,   ImageOrientation::down,
        ImageOrientation::downMirrored, ImageOrientation::leftMirrored,
        ImageOrientation::right,        ImageOrientation::rightMirrored,
        ImageOrientation::left,
    };
    // 14 bytes are the 6-byte prefix plus the 8-byte TIFF header, so the fixed reads below stay in
    // range.
    if (length < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return ImageOrientation::up;
    const uint8_t* tiff = data + 6;
    size_t size = length - 6;
    bool bigEndian = tiff[0] == 'M';
    if ((tiff[0] != 'M' && tiff[0] != 'I') || tiff[1] != tiff[0])
        return ImageOrientation::up;
    uint32_t ifd = readTiff(tiff + 4, 4, bigEndian);
    // The first test keeps the subtraction from wrapping; the second leaves room for the entry
    // count.
    if (ifd > size || size - ifd < 2)
        return ImageOrientation::up;
    uint32_t count = readTiff(tiff + ifd, 2, bigEndian);
    for (uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the 2-byte count: with the directory at 8 they
        // start at 10, 22, 34. The check below stops a count that claims more entries than the
        // block holds.
        size_t entry = ifd + 2 + size_t{i} * 12;
        if (entry + 12 > size)
            break;
        if (readTiff(tiff + entry, 2, bigEndian) == 0x0112) {
            // A short value sits in the entry itself, 8 bytes in, after tag, type and count.
            uint32_t value = readTiff(tiff + entry + 8, 2, bigEndian);
            return value >= 1 && value <= 8 ? kFromExif[value] : ImageOrientation::up;
        }
    }
    return ImageOrientation::up;
}

// libjpeg reports failure by jumping back into this function, so it keeps
// no object with a destructor: everything it fills lives in `state`.
bool runJpeg(JpegRead* state) {
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = failJpeg;
    error.manager.emit_message = noteMessage;
    error.manager.output_message = ignoreOutput;
    error.truncated = false;
    // Returns 0 when set and 1 after failJpeg(), so this branch cleans up for the failures below.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, state->bytes.data(), static_cast<unsigned long>(state->bytes.size()));
    // Must come before the header is read, since the library otherwise skips these segments;
    // 0xFFFF keeps them at full length.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // Fails before `headerRead` is set, so an oversized picture yields neither info nor a partial
    // result.
    if (!Bitmap::fitsLimits(cinfo.image_width, cinfo.image_height))
        failJpeg(reinterpret_cast<j_common_ptr>(&cinfo));
    state->width = static_cast<int>(cinfo.image_width);
    state->height = static_cast<int>(cinfo.image_height);
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            state->orientation = exifOrientation(marker->data, marker->data_length);
            break;
        }
    }
    state->headerRead = true;
    if (state->pixels) {
        // The library does not convert CMYK to RGB, so it is asked for CMYK, which also takes four
        // bytes per pixel and fits the same buffer.
        state->cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
        cinfo.out_color_space = state->cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        cinfo.scale_num = 1;
        cinfo.scale_denom = static_cast<unsigned>(state->reduction);
        jpeg_start_decompress(&cinfo);
        // The rows below are written at the library's output size, so a bitmap of another size
        // could be overrun.
        if (static_cast<int>(cinfo.output_width) != state->pixels->width() ||
            static_cast<int>(cinfo.output_height) != state->pixels->height() || cinfo.output_components != 4)
            failJpeg(reinterpret_cast<j_common_ptr>(&cinfo));
        // Reading a row advances `output_scanline`, which both ends the loop and picks the next
        // row.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = state->pixels->data() + static_cast<size_t>(cinfo.output_scanline) * state->pixels->stride();
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    // Copied out because `error` ends with this function.
    state->truncated = error.truncated;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Stored CMYK is inverted, as the common writers store it.
void convertCmykInPlace(Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        uint32_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto* in = reinterpret_cast<const uint8_t*>(row + x);
            uint32_t k = in[3];
            // Inverted, 255 means no ink, so multiplying by black darkens: 200 with k = 128 gives
            // 100, and k = 0 gives black. Alpha is set to opaque.
            row[x] = 0xFF000000u | (in[0] * k / 255) << 16 | (in[1] * k / 255) << 8 | in[2] * k / 255;
        }
    }
}

} // namespace

std::optional<ImageInfo> jpegInfo(std::span<const uint8_t> bytes) {
    JpegRead state{bytes};
    if (!runJpeg(&state) && !state.headerRead)
        return std::nullopt;
    return ImageInfo{ImageFormat::jpeg, state.width, state.height};
}

std::shared_ptr<const Image> decodeJpeg(std::span<const uint8_t> bytes, double scale, bool partial, int reduction) {
    auto info = jpegInfo(bytes);
    if (!info || (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8))
        return nullptr;
    // Rounds up to match the library's scaled size: 1001 pixels at reduction 4 give 251.
    auto bitmap = Bitmap::create((info->width + reduction - 1) / reduction, (info->height + reduction - 1) / reduction);
    if (!bitmap)
        return nullptr;
    JpegRead state{bytes};
    state.pixels = &*bitmap;
    state.reduction = reduction;
    bool ok = runJpeg(&state);
    // A failure after the header is accepted for a partial decode, which keeps the rows written
    // before it.
    if (!ok && !(partial && state.headerRead))
        return nullptr;
    // Running out of bytes is only a warning to the library, so the run can succeed on padded
    // rows; a full decode refuses that here.
    if (state.truncated && !partial)
        return nullptr;
    if (state.cmyk)
        convertCmykInPlace(*bitmap);
    else
        convertRgbaInPlace(*bitmap);
    // A reduced picture keeps its size in points.
    return Image::create(std::move(*bitmap), scale / reduction, state.orientation);
}

} // namespace ui::codec
