/*
 * Checks the two button panels of the reply box: where the buttons and their dots sit, and that a
 * tap runs the block its owner has set. The device profile and the video permission are global and
 * are set before a panel is created, because the tests read the layout straight after creation.
 * The fixture's destructor puts both back and clears the statistics log.
 */
#include "EmoticonTestSupport.h"

#include "app/media/ZQCXiaoYingManager.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class RichMediaPanelTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so home_ still exists while
    // the shared objects are reset.
    ~RichMediaPanelTest() override {
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(false);
        zqtest::useDevice(zqtest::padProfile());
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    // Looks through all records for an exact text match, so other log entries do not matter.
    static bool logged(const std::string& key) {
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            if (record.text == key)
                return true;
        return false;
    }

    // Sends the control event straight to the button, with no touch position or hit test, so it
    // works on a panel that is in no window.
    static void tap(ui::Button& button) { button.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }

    zqtest::TempAppHome home_;
};

TEST_F(RichMediaPanelTest, ButtonsLineUpByDeviceAndVideoRight) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        bool videosAllowed;
        bool hasVideo;
        double voiceX;
        double hugX;
    };
    // The buttons are 65 wide and stand 75 apart, at 15, 90 and 165. The pad shows no video button
    // even where videos are allowed; on a phone the permission decides, and the video button takes
    // the first place and moves the others one place right.
    const Case cases[] = {
        {"pad", zqtest::padProfile(), true, false, 15, 90},
        {"phone without videos", zqtest::phoneProfile("iPhone7,2", {375, 667}, 2), false, false, 15, 90},
        {"phone with videos", zqtest::phoneProfile("iPhone7,2", {375, 667}, 2), true, true, 90, 165},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zqtest::useDevice(c.device);
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(c.videosAllowed);
        auto panel = ZQCRichMediaPanel::create({0, 0, 375, 216});
        EXPECT_EQ(panel->xiaoYingButton() != nullptr, c.hasVideo);
        EXPECT_EQ(panel->audioButton()->frame().origin.x, c.voiceX);
        ASSERT_TRUE(panel->roravaButton());
        EXPECT_EQ(panel->roravaButton()->frame().origin.x, c.hugX);
        if (c.hasVideo) {
            EXPECT_EQ(panel->xiaoYingButton()->frame().origin.x, 15);
        }
    }
}

TEST_F(RichMediaPanelTest, TapsRunTheOwnersBlocksAndTheBadgeReadsOne) {
    zqtest::useDevice(zqtest::phoneProfile("iPhone7,2", {375, 667}, 2));
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
    auto panel = ZQCRichMediaPanel::create({0, 0, 375, 216});
    // No block is set yet: the tap must do no harm and still be logged.
    tap(*panel->xiaoYingButton());
    EXPECT_TRUE(logged("c10057")) << "logged even without a block";
    tap(*panel->audioButton());

    std::vector<std::string> taps;
    panel->setSelectAudioBlock([&] { taps.push_back("voice"); });
    panel->setSelectRoravaBlock([&] { taps.push_back("hug"); });
    panel->setSelectXiaoYingBlock([&] { taps.push_back("video"); });
    tap(*panel->audioButton());
    tap(*panel->roravaButton());
    tap(*panel->xiaoYingButton());
    EXPECT_EQ(taps, (std::vector<std::string>{"voice", "hug", "video"}));
    // The label reads "1" from the start; hiding the view around it is what keeps the badge off
    // the screen.
    EXPECT_EQ(panel->roravaPhotoCountIconLabel()->text(), "1");
    EXPECT_TRUE(panel->roravaPhotoCountIconView()->isHidden());
    EXPECT_TRUE(panel->dotImageForAudio()->isHidden());
    EXPECT_EQ(panel->dotImageForAudio()->center(), (ui::Point{65, 0})) << "on the button's top-right corner";
}

TEST_F(RichMediaPanelTest, TheMemberPanelsDotsSitOnTheButtonsCorners) {
    auto panel = ZQCMemberPanel::create({0, 0, 768, ZQCMemberPanel::kPanelHeight});
    std::vector<std::string> taps;
    // Tapped before its block is set. The list below holds only the two later taps, so this one
    // had no effect.
    tap(*panel->tailButton());
    panel->setSelectBubbleBlock([&] { taps.push_back("bubble"); });
    panel->setSelectTailBlock([&] { taps.push_back("tail"); });
    tap(*panel->bubbleButton());
    tap(*panel->tailButton());
    EXPECT_EQ(taps, (std::vector<std::string>{"bubble", "tail"}));
    const auto dot = panel->dotImageForTail()->frame();
    // The button's corner is at y 16 and x 90 + 65 = 155. The dot reaches 3 beyond it each way, so
    // its top is at 13 and its right edge at 158.
    EXPECT_EQ(dot.origin.y, 16 - 3);
    EXPECT_EQ(dot.maxX(), 90 + 65 + 3);
    // The dot belongs to the panel and not to the button, which is why its frame above is in panel
    // coordinates.
    EXPECT_EQ(panel->dotImageForTail()->superview().get(), panel.get());
    EXPECT_TRUE(panel->dotImageForBubble()->isHidden());
}

} // namespace
