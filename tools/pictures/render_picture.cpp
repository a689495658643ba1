// Renders one of the client's SVG pictures into the PNG the image library
// reads: zq-render-picture <picture.svg> <out.png> <scale>.
//
// The SVG's width and height are the picture's size in points; the PNG has
// scale times as many pixels each way. The PNG is written beside its final
// name and renamed into place, so an interrupted build never leaves half a
// picture.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// Points above this are no icon: a slip in the SVG's size, not a picture.
constexpr double kMaxSide = 4096;

int fail(const std::string& svg, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", svg.c_str(), what.c_str());
    return 1;
}

struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zq-render-picture <picture.svg> <out.png> <scale>\n");
        return 2;
    }
    const std::string svg = argv[1];
    const std::filesystem::path out = argv[2];
    char* end = nullptr;
    double scale = std::strtod(argv[3], &end);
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
        return fail(svg, "width and height must be above 0 and at most 4096 points");

    int pixelWidth = static_cast<int>(std::lround(width * scale));
    int pixelHeight = static_cast<int>(std::lround(height * scale));
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    std::unique_ptr<cairo_t, ContextDestroy> cairo(cairo_create(surface.get()));
    cairo_scale(cairo.get(), static_cast<double>(pixelWidth) / width, static_cast<double>(pixelHeight) / height);
    RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error)) {
        std::string message = error ? error->message : "cannot be drawn";
        g_clear_error(&error);
        return fail(svg, message);
    }
    if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS)
        return fail(svg, cairo_status_to_string(cairo_status(cairo.get())));
    cairo_surface_flush(surface.get());

    std::error_code ignored;
    std::filesystem::create_directories(out.parent_path(), ignored);
    auto partial = out;
    partial += ".partial";
    if (cairo_surface_write_to_png(surface.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS)
        return fail(svg, "cannot write " + partial.string());
    std::error_code renamed;
    std::filesystem::rename(partial, out, renamed);
    if (renamed)
        return fail(svg, "cannot rename into " + out.string() + ": " + renamed.message());
    return 0;
}
