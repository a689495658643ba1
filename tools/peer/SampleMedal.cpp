#include "peer/SampleMedia.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace peer {

namespace {

struct Tint {
    double r, g, b;
};

// Bronze, silver and gold, each as its rim and its face.
constexpr std::array<std::array<Tint, 2>, 3> kMetals{{
    {{{140, 82, 36}, {214, 144, 84}}},
    {{{118, 126, 138}, {200, 208, 218}}},
    {{{184, 128, 16}, {246, 198, 64}}},
}};

// Whether (x, y), in units of the medal's radius from its centre, lies in a
// five-pointed star of outer radius `outer` standing on two points.
bool inStar(double x, double y, double outer) {
    constexpr double kInnerRatio = 0.45;
    std::array<std::pair<double, double>, 10> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const double angle = -std::numbers::pi / 2 + static_cast<double>(i) * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? outer : outer * kInnerRatio;
        corners[i] = {radius * std::cos(angle), radius * std::sin(angle)};
    }
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const auto [xi, yi] = corners[i];
        const auto [xj, yj] = corners[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

} // namespace

// A round medal: a darker rim, a lighter face and a white star, smoothed
// over 4 × 4 samples a pixel; clear outside the rim.
std::string SampleMedia::medal(int side, int tier) {
    const auto& metal = kMetals[static_cast<size_t>(std::clamp(tier, 0, static_cast<int>(kMetals.size()) - 1))];
    constexpr int kSamples = 4;
    constexpr double kFace = 0.78;
    constexpr double kStar = 0.58;
    const Tint star{255, 255, 255};
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    const double half = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Tint sum{0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples - half) / half;
                    const double v = (y + (sy + 0.5) / kSamples - half) / half;
                    const double distance = std::hypot(u, v);
                    if (distance > 1)
                        continue;
                    const Tint& colour = inStar(u, v + 0.04, kStar) ? star : distance > kFace ? metal[0] : metal[1];
                    sum = {sum.r + colour.r, sum.g + colour.g, sum.b + colour.b};
                    ++covered;
                }
            }
            uint8_t* at = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            if (covered > 0) {
                at[0] = static_cast<uint8_t>(sum.r / covered);
                at[1] = static_cast<uint8_t>(sum.g / covered);
                at[2] = static_cast<uint8_t>(sum.b / covered);
            }
            at[3] = static_cast<uint8_t>(255 * covered / (kSamples * kSamples));
        }
    }
    return encodePng(pixels, side, side, true);
}

} // namespace peer
