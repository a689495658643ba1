/*
 * Paints small landscapes from a seed and packs them as JPEG with libjpeg or as PNG with libpng.
 * Both encoders read tightly packed 8-bit rows, top row first; the PNG one also accepts an alpha
 * channel. All random choices come from one generator in a fixed order, so adding, removing or
 * moving a draw changes the pictures that existing seeds give.
 */
#include "peer/SampleMedia.h"

// jpeglib.h needs the standard types declared first.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace peer {

namespace {

// Plain ints, so that differences between channels can go negative while mixing.
struct Rgb {
    int r, g, b;
};

// Gives `a` at t = 0 and `b` at t = 1, cutting fractions off: from 200 to 100 at 0.25 is 175.
Rgb mix(Rgb a, Rgb b, double t) {
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

} // namespace

// A sky from one colour to another, a sun, and two hills.
std::vector<uint8_t> SampleMedia::landscape(int width, int height, uint32_t seed, double sunRise) {
    SampleDraw pick(seed);
    const Rgb skyTop{pick.below(120), 60 + pick.below(120), 140 + pick.below(116)};
    const Rgb skyLow{200 + pick.below(56), 120 + pick.below(120), 80 + pick.below(120)};
    const Rgb sun{255, 200 + pick.below(56), 80 + pick.below(100)};
    const Rgb nearHill{20 + pick.below(60), 60 + pick.below(100), 20 + pick.below(60)};
    const Rgb farHill = mix(nearHill, skyLow, 0.5);
    const double sunX = width * (0.2 + pick.below(60) / 100.0);
    // Rows count downwards, so a larger `sunRise` lifts the sun: 0.1 at height 200 moves it up 20
    // rows.
    const double sunY = height * (0.2 + pick.below(25) / 100.0 - sunRise);
    // At least two pixels, so the sun does not vanish in a tiny picture.
    const double sunRadius = std::max(2.0, height * (0.08 + pick.below(8) / 100.0));
    // 628 hundredths is about 2 pi, one full turn of the sine, so a hill can begin anywhere in its
    // wave.
    const double farPhase = pick.below(628) / 100.0;
    const double nearPhase = pick.below(628) / 100.0;

    // The hills' edges, one row per column.
    std::vector<double> farEdge(static_cast<size_t>(width));
    std::vector<double> nearEdge(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double u = static_cast<double>(x) / width;
        // The far edge stays within 0.47 to 0.63 of the height and the near one within 0.66 to
        // 0.78, so a band of the far hill shows in every column.
        farEdge[static_cast<size_t>(x)] = height * (0.55 + 0.08 * std::sin(u * 5 + farPhase));
        nearEdge[static_cast<size_t>(x)] = height * (0.72 + 0.06 * std::sin(u * 9 + nearPhase));
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const Rgb sky = mix(skyTop, skyLow, static_cast<double>(y) / height);
        // Darkens the near hill towards the bottom, by at most 40 percent.
        const Rgb ground = mix(nearHill, Rgb{0, 0, 0}, static_cast<double>(y) / height * 0.4);
        for (int x = 0; x < width; ++x) {
            Rgb colour = sky;
            const double dx = x - sunX;
            const double dy = y - sunY;
            // Painted back to front, each layer over the last: the hills must come after the sun
            // for it to set behind them.
            if (dx * dx + dy * dy < sunRadius * sunRadius)
                colour = sun;
            if (y > farEdge[static_cast<size_t>(x)])
                colour = farHill;
            if (y > nearEdge[static_cast<size_t>(x)])
                colour = ground;
            uint8_t* at = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            at[0] = static_cast<uint8_t>(std::clamp(colour.r, 0, 255));
            at[1] = static_cast<uint8_t>(std::clamp(colour.g, 0, 255));
            at[2] = static_cast<uint8_t>(std::clamp(colour.b, 0, 255));
        }
    }
    return pixels;
}

std::string SampleMedia::jpeg(int width, int height, uint32_t seed) {
    auto pixels = landscape(width, height, seed);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Must be set before the compressor is created, since creating it can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as it grows, so pointer and size are final
    // only after finishing.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and would overwrite a quality
    // chosen earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Writing a row advances next_scanline, which is what ends this loop.
        JSAMPROW row = &pixels[static_cast<size_t>(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before the release below; the library leaves freeing the buffer to its caller.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string SampleMedia::png(int width, int height, uint32_t seed) {
    return encodePng(landscape(width, height, seed), width, height, false);
}

// Runs the writer twice, first to learn the size and then to fill the string. A failure in either
// pass gives an empty string.
std::string SampleMedia::encodePng(const std::vector<uint8_t>& pixels, int width, int height, bool alpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // A null buffer asks for the size only, and a row stride of 0 means rows without padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    // The second call sets `size` to the bytes really written, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

} // namespace peer
