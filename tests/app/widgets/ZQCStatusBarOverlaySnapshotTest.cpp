/*
 * Pictures the status-bar overlay in two states, with its history panel open and shrunk to its
 * small form, and checks the matching state after each picture. The overlay is one shared object,
 * so the fixture resets it before and after each test.
 */
#include "app/support/AppTestHome.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pictures of the status-bar strip over a plain page, with real fonts, in
// build/<preset>/snapshots/widgets.
class OverlaySnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    OverlaySnapshotTest() : SnapshotTest("widgets") {
        overlay_.resetForTesting();
        ui::Application::shared().setStatusBarHidden(false);
        auto page = navigation_->topViewController()->view();
        page->setBackgroundColor(ui::Color::opaqueWhite());
        for (int i = 0; i < 8; ++i) {
            auto line = ui::Label::create({40, 200.0 + 60 * i, 688, 40});
            line->setFont(ui::Font::systemFont(20));
            line->setText("第 " + std::to_string(i + 1) + " 楼：今天的吧里很热闹");
            page->addSubview(line);
        }
    }
    ~OverlaySnapshotTest() override { overlay_.resetForTesting(); }

    zqtest::AppTestHome home_;
    ZQCStatusBarOverlay& overlay_ = ZQCStatusBarOverlay::sharedInstance();
};

TEST_F(OverlaySnapshotTest, HistoryPanelDown) {
    overlay_.setHistoryEnabled(true);
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationDetail);
    for (const char* text : {"正在发送", "发送成功", "你有 2 条新回复", "你有 1 条新提醒"}) {
        overlay_.postMessage(text, 0, false);
        // Each message must be on show before the next one arrives, because a text enters the
        // history when another replaces it.
        time_.advance(0.5);
    }
    overlay_.clickBtn();
    shoot("status-bar-overlay-history");
    EXPECT_FALSE(overlay_.isDetailViewHidden());
    // Four posts leave three history rows, since the newest is still in the bar. The panel is 145
    // high, 20 for the bar and 25 for each of five rows, so two missing rows put it at -50.
    EXPECT_EQ(overlay_.detailView()->frame().y(), -50) << "three rows below the bar";
}

TEST_F(OverlaySnapshotTest, ShrunkBar) {
    overlay_.postFinishMessage("发送成功", 0, false);
    time_.advance(1);
    overlay_.setShrinked(true, true);
    shoot("status-bar-overlay-shrunk");
    EXPECT_TRUE(overlay_.isShrinked());
}

} // namespace
