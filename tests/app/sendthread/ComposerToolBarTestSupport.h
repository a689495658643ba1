#pragma once

#include "ComposerTestSupport.h"

#include "app/support/ScreenCommandRecorder.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/view/TouchInjector.h"

#include <memory>
#include <string>
#include <vector>

namespace composertest {

using zqtest::ScreenCommandRecorder;

// The composer opened over the sample forum and on screen, touched with a
// finger where a person would.
class ComposerToolBarFixture : public ComposerOverPeer {
protected:
    void SetUp() override {
        ComposerOverPeer::SetUp();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    std::shared_ptr<ZQCSendThreadViewController> openOnScreen(const ZQCSendThreadMessageDataConfig& config) {
        open(config);
        settle();
        return composer_;
    }

    // Lets appearance, focus and animations finish.
    void settle() {
        time_.advance(1);
        time_.runUntilIdle();
        window_->layoutIfNeeded();
    }

    // A finger on the middle of `view` as it stands in the window.
    void tap(const std::shared_ptr<ui::View>& view) {
        ASSERT_TRUE(view);
        const auto frame = view->convertRectToView(view->bounds(), nullptr);
        touches_.tap(frame.center());
        settle();
    }

    static bool logged(const std::string& key) {
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            if (record.text == key)
                return true;
        return false;
    }

    static bool shown(const std::shared_ptr<ui::View>& view) { return view && !view->isHidden(); }

    double viewHeight() const { return composer_->view()->bounds().height(); }

    ui::TouchInjector touches_;
};

} // namespace composertest
