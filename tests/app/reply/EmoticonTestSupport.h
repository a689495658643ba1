/*
 * Shared helpers for tests that show the emoticon keyboard: a delegate that records its calls,
 * device profiles, stand-alone pack installation and ways to find and press buttons. A test picks
 * its device first, installs packs next and builds views last, since screen values and the list of
 * downloaded packs are taken from global state. The helpers write to the app's real storage paths,
 * so a temporary app home should be active.
 */
#pragma once

#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/view/Screen.h"

#include "support/TempAppHome.h"
#include "support/UiTestFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zqtest {

// An owner of the emoticon keyboard that writes down what it is told.
class RecordingEmoticonOwner : public ZQCEmoticonPanelDelegate {
public:
    void selectEmoticonWithSymbol(const std::string& symbol) override { symbols.push_back(symbol); }
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override {
        infos.push_back(info);
    }
    // The point and the path are kept together, so a test can check which picture was shown where.
    void showBubbleViewAtPoint(ui::Point point, const std::string& path) override { bubbles.emplace_back(point, path); }
    void removeBubbleImageView() override { ++bubbleRemovals; }
    void deleteEmoticon() override { ++deletes; }
    void onSend() override { ++sends; }

    std::vector<std::string> symbols;
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> infos;
    std::vector<std::pair<ui::Point, std::string>> bubbles;
    int bubbleRemovals = 0;
    int deletes = 0;
    int sends = 0;
};

inline ui::DeviceProfile padProfile() {
    return ui::DeviceProfile{};
}

// A phone by its machine name, screen in points and scale.
inline ui::DeviceProfile phoneProfile(std::string machine, ui::Size size, double scale) {
    ui::DeviceProfile profile;
    profile.name = "phone";
    profile.size = size;
    profile.scale = scale;
    profile.idiom = ui::UserInterfaceIdiom::Phone;
    profile.machine = std::move(machine);
    // The model is the same for every machine name, so two phone profiles differ in machine, size
    // and scale only.
    profile.model = "N61AP";
    return profile;
}

// The shop's "new" flag the settings sync writes; the keyboard clears it.
inline void forgetShopNews() {
    base::UserDefaults::standard().removeObject("ZQC_FACESHOP_HAS_NEW_VERSION");
}

// The screen profile changes first and the two helpers are reset after it, so that they work out
// their answers from the new device instead of keeping those of the old one.
inline void useDevice(const ui::DeviceProfile& profile) {
    ui::Screen::setMainProfile(profile);
    Hardware::resetForTesting();
    Resolutions::resetForTesting();
}

// A small PNG of one colour.
inline std::vector<uint8_t> solidPng(uint32_t rgb, int side = 8) {
    // If the bitmap or the encoding fails, the result is an empty vector, not an error; a caller
    // that writes it unchecked gets an empty file.
    auto bitmap = ui::Bitmap::create(side, side);
    if (!bitmap)
        return {};
    bitmap->fill(ui::Color::hex(rgb));
    auto png = ui::ImageEncoder::png(*bitmap);
    return png.ok() ? png.value() : std::vector<uint8_t>{};
}

// Installs a downloaded pack: its folder with a "map.txt" of the given
// lines, a still picture for every name, and its record.
inline void installPack(const std::string& packId, const std::vector<std::string>& mapLines,
                        std::vector<ZQCEmoticonPackInfo>& records, uint32_t colour = 0x3c8ce7) {
    auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
    std::filesystem::create_directories(folder);
    std::string map;
    for (const auto& line : mapLines) {
        map += line + "\n";
        // Splits at the first equals sign: "#(兔_跳跳)=yz_002" leads to the picture s_yz_002.png. A
        // line without the sign still goes into the map but gets no picture.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            (void)base::FileManager::writeFileAtomically(folder / ("s_" + line.substr(equals + 1) + ".png"),
                                                         solidPng(colour));
    }
    (void)base::FileManager::writeFileAtomically(folder / "map.txt", map);
    // The record joins the caller's list and the whole list is written. Passing the same vector
    // for a second pack keeps the first one listed; a fresh vector would list the new pack alone.
    records.push_back({packId, 0, 120, 120, "pack " + packId});
    ZQCEmoticonManager::writeDownloadedEmoticon(records);
}

// Every button of a view's tree, depth first.
inline void collectButtons(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::Button>>& out) {
    // The view passed in is not tested itself, just what lies below it. A button comes before the
    // buttons nested in it, and out is added to, not cleared.
    for (const auto& subview : view->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview))
            out.push_back(button);
        collectButtons(subview, out);
    }
}

inline void tapControl(const std::shared_ptr<ui::Button>& button) {
    // A missing button fails the test here instead of crashing on the next line.
    ASSERT_TRUE(button);
    // The action is sent straight to the button without a touch, so its position and any view
    // lying over it play no part.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

} // namespace zqtest
