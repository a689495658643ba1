/*
 * Turns GIF bytes into whole-canvas frames with giflib. The decoder walks the records in file
 * order: an extension fills a pending control block, and the next image is drawn over one running
 * canvas under that block. The canvas is then copied out as a frame and disposed of as the block
 * asks, so a frame can depend on those before it. Reading just the header takes no more than
 * opening the stream.
 */
#include "platform/ui/image/ImageDecoderFormats.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace ui::codec {

namespace {

// The read cursor. The library keeps a pointer to it, so it must outlive the GifFile; both users
// declare it first so that it is destroyed last.
struct GifSource {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

// Hands over at most what is left and returns that count; a short count is how the library learns
// that the bytes have ended. `offset` never passes the end, so the subtraction cannot wrap.
int readGif(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    size_t count = std::min(static_cast<size_t>(std::max(length, 0)), source->bytes.size() - source->offset);
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Opening already reads the screen descriptor, so the canvas size is known as soon as the result
// is not null.
GifFile openGif(GifSource& source) {
    int error = 0;
    return GifFile(DGifOpen(&source, readGif, &error));
}

// One frame's pixels drawn over the canvas; false when its data is damaged
// or ends early.
bool drawFrame(GifFileType* gif, const GraphicsControlBlock& control, Bitmap& canvas) {
    // Describes the image whose descriptor was read last, so DGifGetImageDesc() must have
    // succeeded first. Its own colour map wins over the one for the whole file.
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Width <= 0 || desc.Height <= 0 || !Bitmap::fitsLimits(desc.Width, desc.Height))
        return false;
    std::vector<GifByteType> line(static_cast<size_t>(desc.Width));
    auto drawLine = [&](int y) {
        // A frame may reach past the canvas. The excess is clipped here rather than by reading
        // fewer lines, because the stream must still move past the whole image.
        int canvasY = desc.Top + y;
        if (canvasY >= canvas.height())
            return;
        uint32_t* row = canvas.row(canvasY);
        for (int x = 0; x < desc.Width && desc.Left + x < canvas.width(); ++x) {
            int index = line[static_cast<size_t>(x)];
            // A transparent pixel leaves what earlier frames drew. An index beyond the colour map
            // is skipped as well, which keeps the lookup below in range.
            if (index == control.TransparentColor || index >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[index];
            row[desc.Left + x] = 0xFF000000u | uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
        }
    };
    if (desc.Interlace) {
        // Interlaced lines arrive in four passes. With a height of 10 they are rows 0 and 8, then
        // 4, then 2 and 6, then 1, 3, 5, 7 and 9.
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kStart[pass]; y < desc.Height; y += kStep[pass]) {
                if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                    return false;
                drawLine(y);
            }
        }
        return true;
    }
    for (int y = 0; y < desc.Height; ++y) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        drawLine(y);
    }
    return true;
}

// Clears to transparent, not to the file's background colour, and clips to the canvas as drawing
// does.
void clearRect(Bitmap& canvas, const GifImageDesc& desc) {
    for (int y = desc.Top; y < std::min(desc.Top + desc.Height, canvas.height()); ++y) {
        uint32_t* row = canvas.row(y);
        for (int x = desc.Left; x < std::min(desc.Left + desc.Width, canvas.width()); ++x)
            row[x] = 0;
    }
}

// Reads the extension's blocks; returns false when they are damaged.
bool readExtension(GifFileType* gif, GraphicsControlBlock& control, uint64_t& loopCount) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    // The first byte of a block is its length and the data follow it, hence `block + 1`.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        DGifExtensionToGCB(block[0], block + 1, &control);
    // Must be decided before the loop below, which replaces `block`.
    bool looping = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                   (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
    // Runs until the library gives no further block, even for extensions nobody needs, so that the
    // next read starts at a record.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
        // The count is stored low byte first: a block of length 3 holding 1, 5, 0 means 5.
        if (looping && block && block[0] >= 3 && block[1] == 1)
            loopCount = uint64_t{block[2]} | uint64_t{block[3]} << 8;
    }
    return true;
}

// The transparent colour needs its explicit "none", because a zeroed block would make palette
// index 0 transparent.
GraphicsControlBlock noControl() {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    return control;
}

} // namespace

std::optional<ImageInfo> gifInfo(std::span<const uint8_t> bytes) {
    GifSource source{bytes};
    GifFile gif = openGif(source);
    if (!gif || !Bitmap::fitsLimits(gif->SWidth, gif->SHeight))
        return std::nullopt;
    return ImageInfo{ImageFormat::gif, gif->SWidth, gif->SHeight};
}

std::shared_ptr<const Image> decodeGif(std::span<const uint8_t> bytes, double scale, bool partial) {
    GifSource source{bytes};
    GifFile gif = openGif(source);
    if (!gif)
        return nullptr;
    auto canvas = Bitmap::create(gif->SWidth, gif->SHeight);
    if (!canvas)
        return nullptr;
    // Counted from the canvas, not the frame's rectangle, since each stored frame is a whole
    // canvas.
    const int64_t framePixels = int64_t{canvas->width()} * canvas->height();
    std::vector<ImageFrame> frames;
    uint64_t loopCount = 0;
    GraphicsControlBlock control = noControl();
    bool damaged = false;
    for (bool more = true; more && !damaged;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            // Bytes that stop between records only lack the trailer.
            damaged = source.offset < bytes.size();
            // Leaves the loop itself. A break inside the switch leaves only the switch, so those
            // cases set `more` or `damaged` to end the loop.
            break;
        }
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            // Reaching the limit is not damage: the frames so far are returned even when `partial`
            // is false.
            if (static_cast<int64_t>(frames.size() + 1) * framePixels > kMaxAnimationPixels) {
                more = false;
                break;
            }
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
                damaged = true;
                break;
            }
            // Saved before drawing, which overwrites the pixels to be restored. The copy is made
            // only for the disposal mode that needs it.
            std::optional<Bitmap> previous;
            if (control.DisposalMode == DISPOSE_PREVIOUS)
                previous = *canvas;
            if (!drawFrame(gif.get(), control, *canvas)) {
                damaged = true;
                break;
            }
            // The file counts in hundredths of a second: 7 gives 0.07 for all three values, while
            // 0 gives an unclamped 0 with a clamped delay and duration of 0.1.
            double unclamped = control.DelayTime / 100.0;
            double clamped = ImageDecoder::clampedGifDelay(unclamped);
            frames.push_back(ImageFrame{std::make_shared<const Bitmap>(*canvas),
                                        ImageDecoder::gifFrameDuration(unclamped, clamped), unclamped, clamped});
            // Disposal follows the copy above, so it affects the next frame and not this one.
            // `gif->Image` still describes this frame, as no other descriptor has been read.
            if (control.DisposalMode == DISPOSE_BACKGROUND)
                clearRect(*canvas, gif->Image);
            else if (previous)
                *canvas = std::move(*previous);
            // A control block covers one image. Without the reset, a following image with no block
            // of its own would inherit this delay, transparency and disposal.
            control = noControl();
            break;
        }
        case EXTENSION_RECORD_TYPE:
            damaged = !readExtension(gif.get(), control, loopCount);
            break;
        case TERMINATE_RECORD_TYPE:
            more = false;
            break;
        default:
            damaged = true;
            break;
        }
    }
    // With `partial`, damage costs only the frame it hit and those after it, but at least one
    // whole frame is needed.
    if (frames.empty() || (damaged && !partial))
        return nullptr;
    return Image::animated(std::move(frames), loopCount, scale);
}

} // namespace ui::codec
