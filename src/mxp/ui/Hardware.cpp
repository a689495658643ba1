#include "mxp/ui/Hardware.h"

#include "platform/ui/view/Screen.h"

#include <array>
#include <atomic>
#include <charconv>

namespace Hardware {

namespace {

constexpr int kUnknown = -1;

// The four version switches, each fixed at its first reading.
std::array<std::atomic<int>, 4>& versionSwitches() {
    static std::array<std::atomic<int>, 4> switches{kUnknown, kUnknown, kUnknown, kUnknown};
    return switches;
}

std::atomic<double>& autoLayoutRate() {
    static std::atomic<double> rate{kUnknown};
    return rate;
}

// The integer before the first "."; 0 when there is none.
int majorSystemVersion() {
    const std::string& version = ui::Screen::main().profile().systemVersion;
    int major = 0;
    std::from_chars(version.data(), version.data() + version.size(), major);
    return major;
}

bool systemAtLeast(int major) {
    std::atomic<int>& cached = versionSwitches()[static_cast<size_t>(major - 6)];
    int value = cached.load();
    if (value == kUnknown) {
        value = majorSystemVersion() >= major ? 1 : 0;
        cached.store(value);
    }
    return value == 1;
}

} // namespace

std::optional<std::string> getSysInfoByName(std::string_view name) {
    const ui::DeviceProfile& profile = ui::Screen::main().profile();
    if (name == "hw.machine")
        return profile.machine;
    if (name == "hw.model")
        return profile.model;
    return std::nullopt;
}

std::string zqcPlatform() {
    return getSysInfoByName("hw.machine").value_or("");
}

std::string hwmodel() {
    return getSysInfoByName("hw.model").value_or("");
}

bool hasRetinaDisplay() {
    return ui::Screen::main().scale() >= 2;
}

double loadAutoLayoutRate() {
    double rate = autoLayoutRate().load();
    if (rate == kUnknown) {
        rate = ui::Screen::main().bounds().width() / 320;
        autoLayoutRate().store(rate);
    }
    return rate;
}

bool isIOS6() {
    return systemAtLeast(6);
}
bool isIOS7() {
    return systemAtLeast(7);
}
bool isIOS8() {
    return systemAtLeast(8);
}
bool isIOS9() {
    return systemAtLeast(9);
}

void resetForTesting() {
    for (auto& value : versionSwitches())
        value.store(kUnknown);
    autoLayoutRate().store(kUnknown);
}

} // namespace Hardware
