#include "mxp/ui/Resolutions.h"

#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace Resolutions {

namespace {

// Indexed by resolution type.
constexpr std::array<ui::Size, 10> kSizes{{
    {0, 0},
    {320, 480},
    {640, 960},
    {640, 1136},
    {1024, 768},
    {2048, 1536},
    {750, 1334},
    {1242, 2208},
    {640, 1136},
    {1125, 2001},
}};

constexpr std::array<ui::Size, 10> kPhoneOnlySizes{{
    {0, 0},
    {320, 480},
    {640, 960},
    {640, 1136},
    {320, 480},
    {640, 960},
    {750, 1334},
    {1242, 2208},
    {640, 1136},
    {1125, 2001},
}};

struct PhoneSide {
    double scale;
    double longerPixels;
    uint32_t type;
};

// Tried in this order.
constexpr std::array kPhoneSides{
    PhoneSide{3, 2208, 7}, PhoneSide{3, 2001, 9}, PhoneSide{2, 960, 2},
    PhoneSide{2, 1136, 3}, PhoneSide{2, 1334, 6}, PhoneSide{1, 480, 1},
};

struct PointsForType {
    uint32_t type;
    int64_t width;
    int64_t height;
};

// Points of a phone by resolution type (the pad types never occur on a phone).
constexpr std::array kPhonePoints{
    PointsForType{1, 320, 480}, PointsForType{2, 320, 480}, PointsForType{3, 320, 568}, PointsForType{6, 375, 667},
    PointsForType{7, 414, 736}, PointsForType{8, 320, 568}, PointsForType{9, 375, 667},
};

std::atomic<int64_t>& keptWidth() {
    static std::atomic<int64_t> width{0};
    return width;
}

std::atomic<int64_t>& keptHeight() {
    static std::atomic<int64_t> height{0};
    return height;
}

// Keeps the first non-zero answer for the rest of the process.
template <class Measure> int64_t kept(std::atomic<int64_t>& cache, Measure measure) {
    int64_t value = cache.load();
    if (value != 0)
        return value;
    value = measure();
    if (value != 0)
        cache.store(value);
    return value;
}

int64_t phonePoints(bool width) {
    uint32_t type = resolution();
    for (const auto& entry : kPhonePoints) {
        if (entry.type == type)
            return width ? entry.width : entry.height;
    }
    return 0;
}

} // namespace

uint32_t resolution() {
    const ui::Screen& screen = ui::Screen::main();
    double scale = screen.scale() > 0 ? screen.scale() : 1;
    double longer = std::max(screen.bounds().width(), screen.bounds().height()) * scale;
    if (screen.idiom() != ui::UserInterfaceIdiom::Phone) {
        if (scale == 1 && longer == 1024)
            return 4;
        return scale == 2 && longer == 2048 ? 5 : 0;
    }
    for (const auto& side : kPhoneSides) {
        if (side.scale == scale && side.longerPixels == longer)
            return side.type;
    }
    return 0;
}

ui::Size sizeForResolution(uint32_t type) {
    return type < kSizes.size() ? kSizes[type] : ui::Size{};
}

ui::Size iphoneOnlySizeForResolution(uint32_t type) {
    return type < kPhoneOnlySizes.size() ? kPhoneOnlySizes[type] : ui::Size{};
}

ui::Size resolutionSize() {
    return sizeForResolution(resolution());
}

ui::Size resolutionIphoneOnly() {
    return iphoneOnlySizeForResolution(resolution());
}

bool retinaResolution() {
    return ui::Screen::main().scale() > 1;
}

int64_t currentDeviceResolutionWidth() {
    return kept(keptWidth(), [] {
        const ui::Screen& screen = ui::Screen::main();
        if (screen.idiom() != ui::UserInterfaceIdiom::Phone)
            return static_cast<int64_t>(std::trunc(screen.bounds().width()));
        return phonePoints(true);
    });
}

int64_t currentDeviceResolutionHeight() {
    return kept(keptHeight(), [] {
        const ui::Screen& screen = ui::Screen::main();
        if (screen.idiom() != ui::UserInterfaceIdiom::Phone)
            return static_cast<int64_t>(std::trunc(screen.bounds().height()));
        return phonePoints(false);
    });
}

void resetForTesting() {
    keptWidth().store(0);
    keptHeight().store(0);
}

} // namespace Resolutions
