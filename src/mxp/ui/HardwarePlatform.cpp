#include "mxp/ui/Hardware.h"

#include "mxp/ui/Resolutions.h"

#include "platform/ui/view/Screen.h"

#include <array>
#include <optional>
#include <string>

namespace Hardware {

namespace {

struct MachineRule {
    enum Test { equals, beginsWith };
    Test test;
    const char* text;
    uint32_t type;
};

// In the order they are tried.
// clang-format off
constexpr std::array kMachineRules{
    MachineRule{MachineRule::equals, "iFPGA", 31},
    MachineRule{MachineRule::equals, "iPhone1,1", 5},
    MachineRule{MachineRule::equals, "iPhone1,2", 6},
    MachineRule{MachineRule::beginsWith, "iPhone2", 7},
    MachineRule{MachineRule::beginsWith, "iPhone3", 13},
    MachineRule{MachineRule::beginsWith, "iPhone4", 19},
    MachineRule{MachineRule::beginsWith, "iPhone5,1", 20},
    MachineRule{MachineRule::beginsWith, "iPhone5,2", 20},
    MachineRule{MachineRule::beginsWith, "iPhone5,3", 22},
    MachineRule{MachineRule::beginsWith, "iPhone5,4", 22},
    MachineRule{MachineRule::beginsWith, "iPhone6", 21},
    MachineRule{MachineRule::beginsWith, "iPhone7,1", 24},
    MachineRule{MachineRule::beginsWith, "iPhone7,2", 23},
    MachineRule{MachineRule::beginsWith, "iPod1", 8},
    MachineRule{MachineRule::beginsWith, "iPod2", 9},
    MachineRule{MachineRule::beginsWith, "iPod3", 10},
    MachineRule{MachineRule::beginsWith, "iPod4", 11},
    MachineRule{MachineRule::beginsWith, "iPod5", 12},
    MachineRule{MachineRule::beginsWith, "iPad1", 14},
    MachineRule{MachineRule::beginsWith, "iPad2", 15},
    MachineRule{MachineRule::beginsWith, "iPad3", 25},
    MachineRule{MachineRule::beginsWith, "iPad4", 26},
    MachineRule{MachineRule::beginsWith, "AppleTV2", 16},
    MachineRule{MachineRule::beginsWith, "AppleTV3", 17},
    MachineRule{MachineRule::beginsWith, "iPhone", 27},
    MachineRule{MachineRule::beginsWith, "iPod", 28},
    MachineRule{MachineRule::beginsWith, "iPad", 29},
    MachineRule{MachineRule::beginsWith, "AppleTV", 30},
};
// clang-format on

// Indexed by platform type.
constexpr std::array<const char*, 32> kPlatformStrings{
    "Unknown iOS device", // 0
    "iPhone Simulator",   // 1
    "iPhone Simulator",   // 2
    "iPad Simulator",     // 3
    "Apple TV Simulator", // 4
    "iPhone 1G",          // 5
    "iPhone 3G",          // 6
    "iPhone 3GS",         // 7
    "iPod touch 1G",      // 8
    "iPod touch 2G",      // 9
    "iPod touch 3G",      // 10
    "iPod touch 4G",      // 11
    "iPod touch 5G",      // 12
    "iPhone 4",           // 13
    "iPad 1G",            // 14
    "iPad 2G",            // 15
    "Apple TV 2G",        // 16
    "Apple TV 3G",        // 17
    "Apple TV 4G",        // 18
    "iPhone 4S",          // 19
    "iPhone 5",           // 20
    "iPhone 5S",          // 21
    "iPhone 5C",          // 22
    "iPhone 6",           // 23
    "iPhone 6 Plus",      // 24
    "iPad 3G",            // 25
    "iPad 4G",            // 26
    "Unknown iPhone",     // 27
    "Unknown iPod",       // 28
    "Unknown iPad",       // 29
    "Unknown Apple TV",   // 30
    "iFPGA",              // 31
};

struct FamilyRule {
    const char* prefix;
    int family;
    const char* text;
};

constexpr std::array kFamilies{
    FamilyRule{"iPhone", kDeviceFamilyPhone, "iPhone"},
    FamilyRule{"iPod", kDeviceFamilyPod, "iPod"},
    FamilyRule{"iPad", kDeviceFamilyPad, "iPad"},
    FamilyRule{"AppleTV", kDeviceFamilyTV, "AppleTv"},
};
constexpr const char* kUnknownFamilyText = "unkown";

// Simulators report the host's processor.
bool isSimulator(std::string_view machine) {
    return machine.ends_with("86") || machine == "x86_64";
}

double mainScreenWidth() {
    return ui::Screen::main().bounds().width();
}

double mainScreenScale() {
    return ui::Screen::main().scale();
}

} // namespace

uint32_t platformTypeForMachine(std::string_view machine, double screenWidth) {
    for (const auto& rule : kMachineRules) {
        bool matches = rule.test == MachineRule::equals ? machine == rule.text : machine.starts_with(rule.text);
        if (matches)
            return rule.type;
    }
    if (isSimulator(machine))
        return screenWidth < 768 ? kPlatformTypePhoneSimulator : kPlatformTypePadSimulator;
    return kPlatformTypeUnknown;
}

std::string platformStringForType(uint32_t type) {
    return type < kPlatformStrings.size() ? kPlatformStrings[type] : kPlatformStrings[kPlatformTypeUnknown];
}

int deviceFamilyForMachine(std::string_view machine) {
    for (const auto& rule : kFamilies) {
        if (machine.starts_with(rule.prefix))
            return rule.family;
    }
    return kDeviceFamilyUnknown;
}

std::string familyStringForFamily(int family) {
    for (const auto& rule : kFamilies) {
        if (rule.family == family)
            return rule.text;
    }
    return kUnknownFamilyText;
}

int performanceForPlatformType(uint32_t type) {
    if (type >= 19)
        return kPerformanceHigh;
    return type >= 13 ? kPerformanceMedium : kPerformanceLow;
}

uint32_t zqcPlatformType() {
    // Asked several times for every row a list lays out, while the machine
    // and the screen change only with the screen's profile: each thread keeps
    // its last answer with what it was worked out from.
    struct LastAnswer {
        std::string machine;
        double width = 0;
        std::optional<uint32_t> type;
    };
    thread_local LastAnswer last;
    const ui::Screen& screen = ui::Screen::main();
    const std::string& machine = screen.profile().machine;
    const double width = screen.bounds().width();
    if (!last.type || last.width != width || last.machine != machine)
        last = {machine, width, platformTypeForMachine(machine, width)};
    return *last.type;
}

std::string zqcPlatformString() {
    return platformStringForType(zqcPlatformType());
}

int deviceFamily() {
    return deviceFamilyForMachine(zqcPlatform());
}

std::string familyString() {
    return familyStringForFamily(deviceFamily());
}

int performace() {
    return performanceForPlatformType(zqcPlatformType());
}

bool isIphone6OrPlus() {
    bool model = zqcPlatformType() == kPlatformTypePhoneSimulator
                     ? mainScreenWidth() > 320
                     : zqcPlatformString() == "iPhone 6" || zqcPlatformString() == "iPhone 6 Plus";
    return model && isIOS8();
}

bool isIphone6Plus() {
    bool model = mainScreenScale() == 3 &&
                 (zqcPlatformType() == kPlatformTypePhoneSimulator || zqcPlatformString() == "iPhone 6 Plus");
    return model && isIOS8();
}

bool isIphone6PlusBig() {
    return Resolutions::currentDeviceResolutionWidth() == 375 && isIphone6Plus();
}

bool isIphone6PlusNormal() {
    return isIphone6Plus() && !isIphone6PlusBig();
}

bool isIphone6() {
    bool model = zqcPlatformType() == kPlatformTypePhoneSimulator
                     ? Resolutions::currentDeviceResolutionWidth() == 375
                     : mainScreenScale() == 2 && zqcPlatformString() == "iPhone 6";
    return model && isIOS8();
}

bool isIphone6Big() {
    return Resolutions::currentDeviceResolutionWidth() == 320 && isIphone6();
}

bool isIphone6Normal() {
    return isIphone6() && !isIphone6Big();
}

bool isIphone6NormalOrIphone6Plus() {
    return isIphone6Normal() || isIphone6Plus();
}

bool isIpad() {
    return zqcPlatformString().starts_with("iPad");
}

} // namespace Hardware
