/*
 * Draws a four-frame animation pixel by pixel and encodes it with giflib straight into a string,
 * through a write callback. Every step after opening feeds one success flag: the first failure
 * skips the remaining steps, the handle is still closed, and the result is empty.
 */
#include "peer/SampleGif.h"

#include "peer/SampleMedia.h"

#include <gif_lib.h>

#include <vector>

namespace peer::SampleGif {

namespace {

int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::string*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    // giflib takes any count other than the requested one as a write error.
    return length;
}

} // namespace

std::string bouncingDisc(int side, uint32_t seed) {
    std::string out;
    int error = 0;
    // The encoder keeps the address of `out`, so the string must stay in place until the file is
    // closed.
    GifFileType* gif = EGifOpen(&out, appendGifBytes, &error);
    if (!gif)
        return {};
    SampleDraw draw(seed);
    // By index: ground, disc, floor strip, eye. A GIF colour map needs a power of two entries.
    GifColorType colors[4] = {{250, 246, 236},
                              {static_cast<GifByteType>(80 + draw.below(160)),
                               static_cast<GifByteType>(draw.below(200)),
                               static_cast<GifByteType>(60 + draw.below(190))},
                              {60, 60, 60},
                              {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // Extension blocks need GIF89a, and the version is written along with the screen descriptor,
    // so it is set before that.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, side, side, 8, 0, map) == GIF_OK;
    // giflib has made its own copy of the map by now.
    GifFreeMapObject(map);
    // Sub-block 1 with a 16-bit repeat count of 0, which means loop forever.
    GifByteType loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    const int radius = side / 4;
    const int heights[4] = {0, side / 8, side / 5, side / 8};
    std::vector<GifPixelType> line(static_cast<size_t>(side));
    for (int frame = 0; ok && frame < 4; ++frame) {
        // The delay is in hundredths of a second: 0.15 s a frame, 0.6 s a round.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 15, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr) == GIF_OK;
        const int cx = side / 2;
        // At height 0 the disc rests on the strip: side 80 gives radius 20 and cy 56, so its
        // bottom is at row 76, where the strip begins.
        const int cy = side - radius - 4 - heights[frame];
        for (int y = 0; ok && y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int dx = x - cx;
                const int dy = y - cy;
                const int eyeX = x - (cx + radius / 3);
                const int eyeY = y - (cy - radius / 3);
                GifPixelType pixel = 0;
                if (dx * dx + dy * dy <= radius * radius)
                    pixel = eyeX * eyeX + eyeY * eyeY <= (radius / 6) * (radius / 6) ? 3 : 1;
                else if (y >= side - 4)
                    pixel = 2;
                line[static_cast<size_t>(x)] = pixel;
            }
            ok = EGifPutLine(gif, line.data(), side) == GIF_OK;
        }
    }
    // Closing also frees the handle, so it is tested first and runs even after a failure.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return out;
}

} // namespace peer::SampleGif
