#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A small deterministic generator (32-bit xorshift) for the sample content,
// so that what it draws does not depend on the standard library's
// distributions.
class SampleDraw {
public:
    explicit SampleDraw(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 to bound - 1.
    int below(int bound) { return static_cast<int>(next() % static_cast<uint32_t>(bound)); }

private:
    uint32_t state_;
};

// The sample content's media, drawn from a seed: the same seed gives the
// same bytes. Pictures are small landscapes (a sky, a sun and hills in
// colours the seed picks); voice clips are AMR-NB files of the given length
// holding a short tune.
namespace SampleMedia {

// Rows of RGB bytes of the landscape of `seed`, its sun raised by `sunRise`
// of the height (the still pictures have it at 0).
std::vector<uint8_t> landscape(int width, int height, uint32_t seed, double sunRise = 0);
std::string jpeg(int width, int height, uint32_t seed);
std::string png(int width, int height, uint32_t seed);
// png() with `label` in white on a dark band along its bottom; empty when it
// cannot be made.
std::string labelledPng(int width, int height, uint32_t seed, const std::string& label);
// Rows of RGB (or RGBA) bytes as a PNG file; empty when it cannot be made.
std::string encodePng(const std::vector<uint8_t>& pixels, int width, int height, bool alpha);
// A PNG medal `side` pixels square with a clear surround: a star on a
// bronze (tier 0), silver (1) or gold (2) disc.
std::string medal(int side, int tier);
// Mono samples at `rate` a second of a few soft notes the seed picks, each
// swelling in and dying away.
std::vector<int16_t> notes(int seconds, int rate, uint32_t seed);
// "#!AMR\n" and 50 frames a second of the 12.2 kbit/s mode: notes() of the
// seed, encoded once a process.
std::string amrClip(int seconds, uint32_t seed);
// An Ogg video (Theora pictures at kVideoRate a second, Vorbis sound) of the
// landscape of `seed` with its sun slowly rising over a few soft notes; its
// first picture is jpeg() of the same seed. Empty when GStreamer cannot make
// it.
inline constexpr int kVideoRate = 15;
std::string video(int width, int height, int seconds, uint32_t seed);

} // namespace SampleMedia

} // namespace peer
