/*
 * Builds test images in memory: plain bitmaps, GIFs through giflib, still WebPs through libwebp,
 * and animated WebPs by wrapping such stills in a hand-written RIFF container. The small put
 * helpers append little-endian numbers and chunks to a growing buffer. A failed encoder call
 * becomes an exception through check(), so a caller gets either finished bytes or a runtime_error.
 */
#include "ImageFixtures.h"

#include <gif_lib.h>
#include <webp/encode.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace zqtest {

namespace {

// Output callback for giflib. UserData is the buffer given to EGifOpen, and returning the full
// length reports that everything was written.
int writeGif(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<base::Data*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// Lowest byte first, and bits above 24 are lost: 299 becomes 2B 01 00.
void put24(base::Data& out, uint32_t value) {
    for (int i = 0; i < 3; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void put32(base::Data& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// RIFF chunks start at even offsets, so an odd payload gets a zero byte that its size field does
// not count. Five bytes of payload take 4 + 4 + 5 + 1 = 14 bytes, with 5 as the stored size.
void putChunk(base::Data& out, const char* fourcc, const base::Data& payload) {
    out.insert(out.end(), fourcc, fourcc + 4);
    put32(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2)
        out.push_back(0);
}

// Reorders each pixel from packed ARGB to the bytes R, G, B, A: 0x80FF0000 becomes FF 00 00 80.
std::vector<uint8_t> rgbaOf(const ui::Bitmap& bitmap) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            uint32_t v = bitmap.argb(x, y);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                     static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)});
        }
    }
    return rgba;
}

} // namespace

ui::Bitmap solidBitmap(int width, int height, uint32_t argb) {
    auto bitmap = ui::Bitmap::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->setArgb(x, y, argb);
    }
    return std::move(*bitmap);
}

ui::Bitmap noiseBitmap(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height);
    // The fixed seed makes the same size give the same pixels on every run.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            // Uses the upper 24 bits of the state, because the low bits of such a generator repeat
            // quickly. Alpha is forced to opaque.
            bitmap->setArgb(x, y, 0xFF000000u | (state >> 8 & 0xFFFFFF));
        }
    }
    return std::move(*bitmap);
}

GifFrameDescription gifFrame(int left, int top, int width, int height, uint8_t color, std::optional<int> delay,
                             int disposal) {
    GifFrameDescription frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.colorIndex = color;
    frame.delayCentiseconds = delay;
    frame.disposal = disposal;
    return frame;
}

// Without a loopCount no looping extension is written, which differs from writing a count of 0.
base::Data makeGif(int width, int height, const std::vector<GifFrameDescription>& frames,
                   std::optional<int> loopCount) {
    base::Data out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeGif, &error);
    check(gif != nullptr, "EGifOpen");
    // A frame's colorIndex picks from this table: 0 black, 1 red, 2 blue, 3 green. giflib accepts
    // only a power of two as the table size.
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // Selects GIF89a, the version that defines the extensions written below.
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK, "screen");
    // giflib made its own copy of the map for the screen description, so this one can go.
    GifFreeMapObject(map);
    if (loopCount) {
        // The count is stored low byte first after the block's leading 1: 300 gives 1, 44, 1.
        GifByteType loop[3] = {1, static_cast<GifByteType>(*loopCount & 0xFF),
                               static_cast<GifByteType>(*loopCount >> 8)};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK, "leader");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK, "app id");
        check(EGifPutExtensionBlock(gif, 3, loop) == GIF_OK, "loop");
        check(EGifPutExtensionTrailer(gif) == GIF_OK, "trailer");
    }
    for (const auto& frame : frames) {
        // Disposal and transparency share this block with the delay, so a frame without a delay
        // loses them too.
        if (frame.delayCentiseconds) {
            GraphicsControlBlock control{frame.disposal, false, *frame.delayCentiseconds, frame.transparentIndex};
            GifByteType extension[4];
            size_t length = EGifGCBToExtension(&control, extension);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK,
                  "control");
        }
        check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) == GIF_OK,
              "image");
        std::vector<GifPixelType> line(static_cast<size_t>(frame.width), frame.colorIndex);
        for (int y = 0; y < frame.height; ++y) {
            // firstPixelIndex affects the top left pixel alone; from the second row on, the
            // frame's colour is put back.
            line[0] = y == 0 && frame.firstPixelIndex ? *frame.firstPixelIndex : frame.colorIndex;
            check(EGifPutLine(gif, line.data(), frame.width) == GIF_OK, "line");
        }
    }
    // Closing writes the end of the file and frees gif, so out is complete only after this.
    check(EGifCloseFile(gif, &error) == GIF_OK, "close");
    return out;
}

base::Data makeWebp(const ui::Bitmap& bitmap) {
    auto rgba = rgbaOf(bitmap);
    uint8_t* encoded = nullptr;
    // The row stride is in bytes, four per pixel. libwebp allocates the result, which is why it is
    // released with WebPFree once copied.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), bitmap.width(), bitmap.height(), bitmap.width() * 4, &encoded);
    check(size > 0, "webp");
    base::Data out(encoded, encoded + size);
    WebPFree(encoded);
    return out;
}

// Needs at least one frame and a duration for each. The first frame sets the canvas size, and all
// frames are placed at its top left corner.
base::Data makeAnimatedWebp(const std::vector<ui::Bitmap>& frames, const std::vector<int>& durationsMs, int loopCount) {
    const ui::Bitmap& first = frames.front();
    base::Data body;
    base::Data header;
    header.push_back(0x02 | 0x10); // animation, alpha
    header.insert(header.end(), 3, 0);
    // WebP stores dimensions less one, so a width of 100 is written as 99.
    put24(header, static_cast<uint32_t>(first.width() - 1));
    put24(header, static_cast<uint32_t>(first.height() - 1));
    putChunk(body, "VP8X", header);
    base::Data anim;
    put32(anim, 0);
    anim.push_back(static_cast<uint8_t>(loopCount & 0xFF));
    anim.push_back(static_cast<uint8_t>(loopCount >> 8));
    putChunk(body, "ANIM", anim);
    for (size_t i = 0; i < frames.size(); ++i) {
        base::Data still = makeWebp(frames[i]);
        base::Data frame;
        put24(frame, 0);
        put24(frame, 0);
        put24(frame, static_cast<uint32_t>(frames[i].width() - 1));
        put24(frame, static_cast<uint32_t>(frames[i].height() - 1));
        put24(frame, static_cast<uint32_t>(durationsMs[i]));
        frame.push_back(0x02);                                      // replace, no blending
        // Skips the still's own file header: "RIFF", the size and "WEBP", four bytes each.
        frame.insert(frame.end(), still.begin() + 12, still.end()); // the VP8L chunk
        putChunk(body, "ANMF", frame);
    }
    base::Data out{'R', 'I', 'F', 'F'};
    // The RIFF size covers "WEBP" and the chunks but not the first eight bytes: a body of 100
    // gives 104 in a file of 112.
    put32(out, static_cast<uint32_t>(body.size() + 4));
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace zqtest
