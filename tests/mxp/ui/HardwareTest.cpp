#include "mxp/ui/Hardware.h"

#include "PictureFixtures.h"

#include "platform/net/NetworkInfo.h"
#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class HardwareTest : public zqtest::DeviceTest {};

TEST_F(HardwareTest, EveryMachineRuleGivesItsTypeAndText) {
    struct Case {
        const char* machine;
        double screenWidth;
        uint32_t type;
        const char* text;
    };
    const Case kCases[] = {
        {"iFPGA", 768, 31, "iFPGA"},
        {"iPhone1,1", 320, 5, "iPhone 1G"},
        {"iPhone1,2", 320, 6, "iPhone 3G"},
        {"iPhone2,1", 320, 7, "iPhone 3GS"},
        {"iPhone3,1", 320, 13, "iPhone 4"},
        {"iPhone4,1", 320, 19, "iPhone 4S"},
        {"iPhone5,1", 320, 20, "iPhone 5"},
        {"iPhone5,2", 320, 20, "iPhone 5"},
        {"iPhone5,3", 320, 22, "iPhone 5C"},
        {"iPhone5,4", 320, 22, "iPhone 5C"},
        {"iPhone6,1", 320, 21, "iPhone 5S"},
        {"iPhone7,1", 414, 24, "iPhone 6 Plus"},
        {"iPhone7,2", 375, 23, "iPhone 6"},
        {"iPod1,1", 320, 8, "iPod touch 1G"},
        {"iPod2,1", 320, 9, "iPod touch 2G"},
        {"iPod3,1", 320, 10, "iPod touch 3G"},
        {"iPod4,1", 320, 11, "iPod touch 4G"},
        {"iPod5,1", 320, 12, "iPod touch 5G"},
        {"iPad1,1", 768, 14, "iPad 1G"},
        {"iPad2,5", 768, 15, "iPad 2G"},
        {"iPad3,4", 768, 25, "iPad 3G"},
        {"iPad4,1", 768, 26, "iPad 4G"},
        {"AppleTV2,1", 1280, 16, "Apple TV 2G"},
        {"AppleTV3,2", 1280, 17, "Apple TV 3G"},
        {"iPhone8,1", 375, 27, "Unknown iPhone"},
        {"iPhone1,10", 320, 27, "Unknown iPhone"},
        {"iPod7,1", 320, 28, "Unknown iPod"},
        {"iPad5,3", 768, 29, "Unknown iPad"},
        {"AppleTV5,3", 1280, 30, "Unknown Apple TV"},
        {"x86_64", 320, 2, "iPhone Simulator"},
        {"i386", 767, 2, "iPhone Simulator"},
        {"x86_64", 768, 3, "iPad Simulator"},
        {"i386", 1024, 3, "iPad Simulator"},
        {"iFPGA2", 768, 0, "Unknown iOS device"},
        {"Watch1,1", 320, 0, "Unknown iOS device"},
        {"", 320, 0, "Unknown iOS device"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.machine << " at " << c.screenWidth);
        uint32_t type = Hardware::platformTypeForMachine(c.machine, c.screenWidth);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(Hardware::platformStringForType(type), c.text);
    }
}

TEST_F(HardwareTest, TypesNeverAssignedStillHaveTexts) {
    struct Case {
        uint32_t type;
        const char* text;
    };
    for (const auto& c : {Case{1, "iPhone Simulator"}, Case{4, "Apple TV Simulator"}, Case{18, "Apple TV 4G"},
                          Case{32, "Unknown iOS device"}, Case{1000, "Unknown iOS device"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Hardware::platformStringForType(c.type), c.text);
    }
}

TEST_F(HardwareTest, FamiliesAndTheirRequestTexts) {
    struct Case {
        const char* machine;
        int family;
        const char* text;
    };
    const Case kCases[] = {
        {"iPhone7,2", 0, "iPhone"},   {"iPod5,1", 1, "iPod"},  {"iPad3,4", 2, "iPad"},
        {"AppleTV3,1", 3, "AppleTv"}, {"x86_64", 4, "unkown"}, {"iFPGA", 4, "unkown"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(Hardware::deviceFamilyForMachine(c.machine), c.family);
        EXPECT_EQ(Hardware::familyStringForFamily(c.family), c.text);
    }
}

TEST_F(HardwareTest, PerformanceLevelsByType) {
    struct Case {
        uint32_t type;
        int level;
    };
    for (const auto& c : {Case{0, 1}, Case{12, 1}, Case{13, 2}, Case{18, 2}, Case{19, 0}, Case{31, 0}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Hardware::performanceForPlatformType(c.type), c.level);
    }
}

TEST_F(HardwareTest, IdentityComesFromTheDeviceProfile) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        uint32_t type;
        const char* text;
        const char* family;
        bool isIpad;
    };
    ui::DeviceProfile unknownPad;
    unknownPad.machine = "iPad5,3";
    ui::DeviceProfile padSimulator;
    padSimulator.machine = "x86_64";
    padSimulator.size = {1024, 768};
    const Case kCases[] = {
        {"the default pad", ui::DeviceProfile{}, 25, "iPad 3G", "iPad", true},
        {"an unknown pad", unknownPad, 29, "Unknown iPad", "iPad", false},
        {"a phone", phone({375, 667}, 2), 23, "iPhone 6", "iPhone", false},
        {"the pad simulator", padSimulator, 3, "iPad Simulator", "unkown", true},
        {"the phone simulator", phone({320, 480}, 2, "x86_64"), 2, "iPhone Simulator", "unkown", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setProfile(c.profile);
        EXPECT_EQ(Hardware::zqcPlatform(), c.profile.machine);
        EXPECT_EQ(Hardware::zqcPlatformType(), c.type);
        EXPECT_EQ(Hardware::zqcPlatformString(), c.text);
        EXPECT_EQ(Hardware::familyString(), c.family);
        EXPECT_EQ(Hardware::isIpad(), c.isIpad);
    }
    EXPECT_EQ(Hardware::getSysInfoByName("hw.model"), ui::DeviceProfile{}.model);
    EXPECT_EQ(Hardware::getSysInfoByName("kern.ostype"), std::nullopt);
}

TEST_F(HardwareTest, VersionSwitchesAreFixedAtFirstUse) {
    struct Case {
        const char* version;
        bool ios6, ios7, ios8, ios9;
    };
    const Case kCases[] = {
        {"9.0.2", true, true, true, true},     {"7.1", true, true, false, false}, {"10.3", true, true, true, true},
        {"5.1.1", false, false, false, false}, {"", false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.version);
        ui::DeviceProfile profile;
        profile.systemVersion = c.version;
        setProfile(profile);
        EXPECT_EQ(Hardware::isIOS6(), c.ios6);
        EXPECT_EQ(Hardware::isIOS7(), c.ios7);
        EXPECT_EQ(Hardware::isIOS8(), c.ios8);
        EXPECT_EQ(Hardware::isIOS9(), c.ios9);
    }
    ui::DeviceProfile later;
    later.systemVersion = "9.0";
    ui::Screen::setMainProfile(later);
    EXPECT_FALSE(Hardware::isIOS8()) << "kept from the first reading";
}

TEST_F(HardwareTest, PhoneModelSwitches) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        bool sixOrPlus, plus, plusBig, six, sixBig, sixNormalOrPlus;
    };
    const Case kCases[] = {
        {"6", phone({375, 667}, 2), true, false, false, true, false, true},
        {"6 zoomed", phone({320, 568}, 2), true, false, false, true, true, false},
        {"6 Plus", phone({414, 736}, 3, "iPhone7,1"), true, true, false, false, false, true},
        {"6 Plus zoomed", phone({375, 667}, 3, "iPhone7,1"), true, true, true, false, false, true},
        {"6 on system 7", phone({375, 667}, 2, "iPhone7,2", "7.1"), false, false, false, false, false, false},
        {"5S", phone({320, 568}, 2, "iPhone6,1"), false, false, false, false, false, false},
        {"phone simulator at 375", phone({375, 667}, 2, "x86_64"), true, false, false, true, false, true},
        {"phone simulator at scale 3", phone({414, 736}, 3, "x86_64"), true, true, false, false, false, true},
        {"the pad", ui::DeviceProfile{}, false, false, false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setProfile(c.profile);
        EXPECT_EQ(Hardware::isIphone6OrPlus(), c.sixOrPlus);
        EXPECT_EQ(Hardware::isIphone6Plus(), c.plus);
        EXPECT_EQ(Hardware::isIphone6PlusBig(), c.plusBig);
        EXPECT_EQ(Hardware::isIphone6PlusNormal(), c.plus && !c.plusBig);
        EXPECT_EQ(Hardware::isIphone6(), c.six);
        EXPECT_EQ(Hardware::isIphone6Big(), c.sixBig);
        EXPECT_EQ(Hardware::isIphone6Normal(), c.six && !c.sixBig);
        EXPECT_EQ(Hardware::isIphone6NormalOrIphone6Plus(), c.sixNormalOrPlus);
    }
}

TEST_F(HardwareTest, ScreenFigures) {
    EXPECT_TRUE(Hardware::hasRetinaDisplay());
    EXPECT_DOUBLE_EQ(Hardware::loadAutoLayoutRate(), 768.0 / 320);
    setProfile(phone({320, 480}, 1));
    EXPECT_FALSE(Hardware::hasRetinaDisplay());
    EXPECT_DOUBLE_EQ(Hardware::loadAutoLayoutRate(), 1);
    ui::Screen::setMainProfile(ui::DeviceProfile{});
    EXPECT_DOUBLE_EQ(Hardware::loadAutoLayoutRate(), 1) << "kept from the first call";
}

TEST_F(HardwareTest, MachineFiguresAreReadFromTheSystem) {
    EXPECT_GE(Hardware::cpuCount(), 1u);
    EXPECT_GT(Hardware::totalMemory(), 0u);
    EXPECT_GT(Hardware::userMemory(), 0u);
    EXPECT_LE(Hardware::userMemory(), Hardware::totalMemory());
    EXPECT_EQ(Hardware::busFrequency(), 0u);
    EXPECT_EQ(Hardware::getSysInfo(1), 0u);

    int64_t used = Hardware::usedMemory();
    EXPECT_GT(used, 0);
    EXPECT_LT(static_cast<uint64_t>(used), Hardware::totalMemory() / (1024 * 1024));
    EXPECT_GE(Hardware::availableMemory(), 0);
    EXPECT_GE(Hardware::cpuUsage(), 0);

    zqtest::TempAppHome home;
    auto total = Hardware::totalDiskSpace();
    auto free = Hardware::freeDiskSpace();
    ASSERT_TRUE(total && free);
    EXPECT_GT(*total, 0u);
    EXPECT_LE(*free, *total);
}

TEST_F(HardwareTest, MacAddressOfThePrimaryPort) {
    auto mac = Hardware::macaddress();
    auto primary = net::NetworkInfo::primaryInterfaceName();
    ASSERT_EQ(mac.has_value(), primary.has_value());
    if (mac) {
        EXPECT_TRUE(std::regex_match(*mac, std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}"))) << *mac;
    }
}

} // namespace
