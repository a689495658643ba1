/*
 * Draws the emoticon keyboard with real fonts, in its thread reply and chat forms, and saves the
 * pictures as PNG files while checking a few counts and states. The fixture prepares the device,
 * the text engine and the output folder; a test then installs a pack if it needs one, builds a
 * panel, switches tabs by tag and takes a picture after each step. The pack and the shop flag must
 * be in place before the panel is built.
 */
#include "EmoticonTestSupport.h"

#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"

#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Pictures of the emoticon keyboard with real fonts, written beside the test
// programs (build/<preset>/snapshots/reply) for people to look at.
class EmoticonPanelSnapshotTest : public zqtest::UiTest {
protected:
    EmoticonPanelSnapshotTest() {
        zqtest::useDevice(zqtest::padProfile());
        zqtest::forgetShopNews();
        // The link resolves to the running program, so /a/b/tests/prog gives /a/b/snapshots/reply
        // whatever the working directory is. It exists on Linux only.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "reply";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }

    std::shared_ptr<ZQCEmoticonPanel> panel(uint64_t type) {
        auto made = ZQCEmoticonPanel::create({0, 0, 768, 216});
        made->setEmoticonPanelType(type);
        made->setRecommendEmoticonPackages(base::Array::create());
        // Type and recommended packs are set before the UI is built from them; the scroll view is
        // asked for afterwards, when its delegate can be attached.
        made->setupUI();
        made->emoticonScrollView()->setDelegate(owner_);
        window_->addSubview(made);
        return made;
    }

    ~EmoticonPanelSnapshotTest() override { zqtest::forgetShopNews(); }

    // A pack drawn with some of the built-in pictures, so its page looks like one.
    void installDrawnPack(const std::string& packId, const std::vector<std::pair<std::string, std::string>>& titles) {
        std::vector<std::string> lines;
        for (const auto& [title, picture] : titles)
            lines.push_back(title + "=" + picture);
        std::vector<ZQCEmoticonPackInfo> records;
        // This writes the map, the record and a one-colour picture for each name. The loop below
        // then overwrites those files with real drawings under the same names, such as
        // s_yz_002.png, so it has to come second.
        zqtest::installPack(packId, lines, records);
        auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
        for (const auto& [title, picture] : titles) {
            auto image = ui::ImageLibrary::shared().imageNamedNoCache(picture);
            // A failed ASSERT leaves this helper but not the calling test, which goes on with the
            // plain pictures and is still reported as failed.
            ASSERT_TRUE(image);
            auto png = ui::ImageEncoder::png(image->bitmap());
            ASSERT_TRUE(png.ok());
            ASSERT_TRUE(base::FileManager::writeFileAtomically(folder / ("s_" + picture + ".png"), png.value()).ok());
        }
    }

    void shoot(const ui::View& view, const std::string& name) {
        // Moves the virtual clock on so that timed changes started by a tap are done before the
        // drawing.
        time_.advance(0.3);
        auto picture = ui::Renderer::snapshot(view, 2);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
    }

    zqtest::TempAppHome home_;
    std::filesystem::path folder_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<zqtest::RecordingEmoticonOwner> owner_ = std::make_shared<zqtest::RecordingEmoticonOwner>();
};

TEST_F(EmoticonPanelSnapshotTest, ReplyKeyboardOnEachTab) {
    installDrawnPack("21", {{"#(兔_跳跳)", "yz_002"},
                            {"#(兔_睡睡)", "yz_017"},
                            {"#(兔_抱抱)", "yz_032"},
                            {"#(兔_哭哭)", "yz_021"},
                            {"#(兔_笑笑)", "yz_016"}});
    // Stored before the panel exists, so the keyboard is built with shop news waiting.
    ASSERT_TRUE(base::UserDefaults::standard().setObject("ZQC_FACESHOP_HAS_NEW_VERSION", base::Value(true)).ok());
    auto made = panel(ZQCEmoticonPanel::kThreadReply);
    shoot(*made, "emoticon-panel-built-in");
    EXPECT_EQ(made->emoticonScrollView()->emojiPageCount(), 11);

    zqtest::tapControl(made->tabWithTag(1));
    shoot(*made, "emoticon-panel-downloaded");
    // The five installed titles all differ, so none is dropped as a duplicate.
    EXPECT_EQ(made->emoticonScrollView()->noDuplicateEmojiArray().size(), 5u);
}

TEST_F(EmoticonPanelSnapshotTest, ChatKeyboardWithSendButtonAndFunPage) {
    auto made = panel(ZQCEmoticonPanel::kChat);
    made->sendButtonEnable(true);
    made->showSendButton();
    shoot(*made, "emoticon-panel-chat");
    // The fun page has the tag -1, while downloaded packs start at 1.
    zqtest::tapControl(made->tabWithTag(-1));
    shoot(*made, "emoticon-panel-chat-fun");
    // Checked last, to show that changing tabs leaves the send button enabled.
    EXPECT_TRUE(made->sendButton()->isEnabled());
}

} // namespace
