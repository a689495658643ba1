// Renders one of the client's SVG pictures into a looping animated GIF, the
// picture rocking from side to side: zq-render-animation <picture.svg>
// <out.gif> <scale>.
//
// The SVG's width and height are the picture's size in points; the GIF has
// scale times as many pixels each way. Colours go to a fixed 6x7x6 cube;
// pixels under half opacity are transparent. The GIF is written beside its
// final name and renamed into place.

#include <cairo.h>
#include <gif_lib.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Draws an SVG once for each turn angle and packs the drawings into one endless GIF. main checks
// the arguments and the picture's size, frame renders a turn with cairo and reduces its pixels to
// palette indexes, and writeGif stores those indexes with the palette from cubeMap. indexOf and
// cubeMap must agree on the same index formula, or the colours come out wrong. Every frame is
// rendered before the output is opened, so a picture that fails to draw leaves no file behind.
constexpr double kMaxSide = 512;
// Degrees of each frame's turn, and each frame's time in hundredths.
constexpr std::array<double, 4> kTurns = {-8, 0, 8, 0};
// Four frames of 15 hundredths make one full swing last 0.6 seconds.
constexpr int kFrameDelay = 15;
// 6 * 7 * 6 gives 252 colours, indexes 0 to 251, so the transparent index 255 never collides with
// a colour.
constexpr int kReds = 6, kGreens = 7, kBlues = 6;
constexpr GifByteType kTransparent = 255;

int fail(const std::string& svg, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", svg.c_str(), what.c_str());
    return 1;
}

// These deleters let unique_ptr release the C libraries' objects on every early return.
struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
struct MapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Maps 0..255 to the nearest of 0..levels-1; adding 127 rounds instead of cutting off. With 6
// levels, 128 gives (640 + 127) / 255 = 3.
int level(int value, int levels) {
    return (value * (levels - 1) + 127) / 255;
}

GifByteType indexOf(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha < 128)
        return kTransparent;
    // Cairo's pixels are premultiplied.
    auto channel = [alpha](uint32_t value) {
        // Undoes the premultiplying: at alpha 128 a stored 128 becomes 255 again. Alpha is at
        // least 128 here, so the division is never by zero, and the cap keeps level's result
        // inside the cube.
        return static_cast<int>(std::min<uint32_t>(255, value * 255 / alpha));
    };
    const int r = level(channel(argb >> 16 & 0xFF), kReds);
    const int g = level(channel(argb >> 8 & 0xFF), kGreens);
    const int b = level(channel(argb & 0xFF), kBlues);
    // Opaque 0xFFFF8000 has levels 5, 3 and 0, which gives (5 * 7 + 3) * 6 + 0 = 228.
    return static_cast<GifByteType>((r * kGreens + g) * kBlues + b);
}

std::unique_ptr<ColorMapObject, MapFree> cubeMap() {
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(256, nullptr));
    if (!map)
        return nullptr;
    for (int i = 0; i < 256; ++i)
        map->Colors[i] = {0, 0, 0};
    // The reverse of level: the end levels give exactly 0 and 255, and green level 3 gives 3 * 255
    // / 6 = 127.
    for (int r = 0; r < kReds; ++r)
        for (int g = 0; g < kGreens; ++g)
            for (int b = 0; b < kBlues; ++b)
                map->Colors[(r * kGreens + g) * kBlues + b] = {static_cast<GifByteType>(r * 255 / (kReds - 1)),
                                                               static_cast<GifByteType>(g * 255 / (kGreens - 1)),
                                                               static_cast<GifByteType>(b * 255 / (kBlues - 1))};
    return map;
}

// One frame: the picture turned by `degrees` about its centre, as indexes.
std::vector<GifByteType> frame(RsvgHandle* handle, double width, double height, int pixelWidth, int pixelHeight,
                               double degrees, std::string& error) {
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    std::unique_ptr<cairo_t, ContextDestroy> cairo(cairo_create(surface.get()));
    // Cairo applies the last transform to the drawing first: the picture is scaled to pixels, its
    // centre moved to the origin, turned, and moved back. Corners that turn past the edge are cut
    // off.
    cairo_translate(cairo.get(), pixelWidth / 2.0, pixelHeight / 2.0);
    cairo_rotate(cairo.get(), degrees * std::numbers::pi / 180);
    cairo_translate(cairo.get(), -pixelWidth / 2.0, -pixelHeight / 2.0);
    // The factors come from the rounded pixel sizes, not from the scale argument, so the unturned
    // picture fills the surface exactly.
    cairo_scale(cairo.get(), pixelWidth / width, pixelHeight / height);
    RsvgRectangle viewport{0, 0, width, height};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(handle, cairo.get(), &viewport, &gerror)) {
        error = gerror ? gerror->message : "cannot be drawn";
        g_clear_error(&gerror);
        return {};
    }
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<GifByteType> indexes(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight));
    for (int y = 0; y < pixelHeight; ++y) {
        // Rows lie stride bytes apart, which may be more than the pixels take. Each ARGB32 pixel
        // is a 32-bit word in native byte order, so indexOf's shifts hold on any machine.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < pixelWidth; ++x)
            indexes[static_cast<size_t>(y) * static_cast<size_t>(pixelWidth) + static_cast<size_t>(x)] =
                indexOf(row[x]);
    }
    return indexes;
}

bool writeGif(const std::filesystem::path& path, int width, int height,
              const std::vector<std::vector<GifByteType>>& frames) {
    int error = 0;
    // The false lets giflib overwrite a partial file left by an earlier run.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        return false;
    auto map = cubeMap();
    bool written = map && EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK;
    // Loops for ever.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The first byte marks the loop count, and the next two hold it low byte first; zero means
    // endless.
    static const GifByteType kLoop[] = {1, 0, 0};
    written = written && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_OK &&
              EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    for (const auto& indexes : frames) {
        GraphicsControlBlock control{};
        // Clears each frame before the next is drawn; otherwise the old turn would show through
        // the new one's transparent pixels.
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.DelayTime = kFrameDelay;
        control.TransparentColor = kTransparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        // The control extension applies to the image that follows it, so it must be written before
        // the image descriptor.
        written = written &&
                  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; written && y < height; ++y)
            written = EGifPutLine(gif, const_cast<GifByteType*>(indexes.data()) + static_cast<ptrdiff_t>(y) * width,
                                  width) == GIF_OK;
    }
    // The close comes first in the condition so that it runs, and frees the handle, even after a
    // failed write.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zq-render-animation <picture.svg> <out.gif> <scale>\n");
        return 2;
    }
    const std::string svg = argv[1];
    const std::filesystem::path out = argv[2];
    char* end = nullptr;
    const double scale = std::strtod(argv[3], &end);
    // Text after the number, as in "2x", is refused. The negated range test also refuses NaN,
    // which fails every comparison.
    if (*end != '\0' || !(scale > 0 && scale <= 4))
        return fail(svg, "the scale must be a number above 0 and at most 4");

    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_file(svg.c_str(), &error));
    if (!handle) {
        std::string message = error ? error->message : "cannot be read";
        g_clear_error(&error);
        return fail(svg, message);
    }
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height))
        return fail(svg, "the <svg> element needs a width and a height in points (no units or px)");
    if (!(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide))
        return fail(svg, "width and height must be above 0 and at most 512 points");
    // Halves round away from zero: 15 points at scale 1.5 make 23 pixels. The limits above keep
    // each side at 2048 pixels or less.
    const int pixelWidth = static_cast<int>(std::lround(width * scale));
    const int pixelHeight = static_cast<int>(std::lround(height * scale));

    std::vector<std::vector<GifByteType>> frames;
    for (double turn : kTurns) {
        std::string message;
        auto indexes = frame(handle.get(), width, height, pixelWidth, pixelHeight, turn, message);
        // An empty result is how frame reports a failure, with the reason in message.
        if (indexes.empty())
            return fail(svg, message);
        frames.push_back(std::move(indexes));
    }

    // A failure here is ignored because opening the partial file then fails and is reported.
    std::error_code ignored;
    std::filesystem::create_directories(out.parent_path(), ignored);
    auto partial = out;
    // Appends to the file name, as in out.gif.partial, so the partial file shares the target's
    // folder and the rename replaces the old GIF in one step.
    partial += ".partial";
    if (!writeGif(partial, pixelWidth, pixelHeight, frames))
        return fail(svg, "cannot write " + partial.string());
    std::error_code renamed;
    std::filesystem::rename(partial, out, renamed);
    if (renamed)
        return fail(svg, "cannot rename into " + out.string() + ": " + renamed.message());
    return 0;
}
