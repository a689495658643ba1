/*
 * Drives a pull-up-to-load footer at the end of a 1000-point list through scripted drags and
 * checks its state, its labels and the bottom inset it puts on the list. A touch sequence makes
 * the list report that it is dragging, while the offsets are set by hand and the footer's scroll
 * and end-of-drag methods are called directly. The cases cover arming and loading, a delegate that
 * says it is already loading, and a load cut short because the delegate or the footer itself goes
 * away.
 */
#include "app/widgets/RefreshTableFooterView.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Overrides nothing, so the footer runs on the delegate's default answers: a load can start, and
// the last-updated label stays empty.
class SilentFooterOwner : public RefreshTableFooterDelegate {};

class LoadingFooterOwner : public RefreshTableFooterDelegate {
public:
    void lmfRefreshTableFooterDidTriggerRefresh(RefreshTableFooterView&) override { ++loads; }
    bool lmfRefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) override { return loading; }
    std::optional<base::Date> lmfRefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&) override {
        // A fixed moment, so that the label and the stored text can be compared literally.
        return base::Date::fromUnixSeconds(1450000000);
    }
    int loads = 0;
    bool loading = false;
};

class RefreshTableFooterViewTest : public zqtest::ScreenTest {
protected:
    RefreshTableFooterViewTest() {
        list_ = ui::ScrollView::create({0, 0, 320, 400});
        list_->setContentSize({320, 1000});
        window_->addSubview(list_);
        // The frame starts where the content ends, at 1000, so the footer shows only when the list
        // is pulled past its end.
        footer_ = RefreshTableFooterView::create({0, 1000, 320, 60});
        list_->addSubview(footer_);
    }
    ~RefreshTableFooterViewTest() override {
        // The footer saves its last refresh text in the standard defaults, which outlive the
        // fixture, so it is removed here.
        base::UserDefaults::standard().removeObject(RefreshTableFooterView::kLastRefreshKey);
    }

    // A finger on the list; offsets then come from the script.
    void fingerDown() {
        // The touch moves up twice by 20 points so that the list takes it for a drag.
        finger_ = touches_.touchDown({160, 300});
        touches_.touchMove(finger_, {160, 280});
        touches_.touchMove(finger_, {160, 260});
        ASSERT_TRUE(list_->isDragging());
    }
    void dragTo(double past) {
        // 600 is content height 1000 less list height 400, so a value of 50 sets the offset to
        // 650, 50 points past the end.
        list_->setContentOffset({0, 600 + past});
        footer_->lmfRefreshScrollViewDidScroll(*list_);
    }
    void letGo() {
        // The finger lifts before the footer hears of it, the order in which a scroll view ends a
        // drag.
        touches_.touchUp(finger_);
        footer_->lmfRefreshScrollViewDidEndDragging(*list_);
    }

    std::shared_ptr<ui::Touch> finger_;
    ui::TouchInjector touches_;
    std::shared_ptr<ui::ScrollView> list_;
    std::shared_ptr<RefreshTableFooterView> footer_;
};

TEST_F(RefreshTableFooterViewTest, ScriptedDragsArmAndLoad) {
    auto owner = std::make_shared<SilentFooterOwner>();
    footer_->setDelegate(owner);
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kNormal);
    EXPECT_EQ(footer_->statusLabel()->text(), RefreshTableFooterView::kPullText);
    EXPECT_EQ(footer_->lastUpdatedLabel()->text(), "");

    // The rows are moves of one drag, so each expected state builds on the row before. 46 arms the
    // footer, 45 keeps an armed one armed and 30 disarms it, but a return to exactly 0 leaves it
    // armed.
    struct Step {
        double past;
        int32_t state;
    } const kSteps[] = {
        {30, RefreshTableFooterView::kNormal},
        {50, RefreshTableFooterView::kArmed},
        {30, RefreshTableFooterView::kNormal},
        {46, RefreshTableFooterView::kArmed},
        {45, RefreshTableFooterView::kArmed},
        {0, RefreshTableFooterView::kArmed},
    };
    fingerDown();
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.past);
        dragTo(s.past);
        EXPECT_EQ(footer_->state(), s.state);
    }
    // The loop leaves the footer armed, so this move disarms it before the finger lifts.
    dragTo(30);
    letGo();
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kNormal) << "let go at 30 points: no load";

    fingerDown();
    dragTo(50);
    EXPECT_EQ(footer_->statusLabel()->text(), RefreshTableFooterView::kReleaseText);
    letGo();
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kLoading);
    EXPECT_EQ(footer_->statusLabel()->text(), RefreshTableFooterView::kLoadingText);
    EXPECT_TRUE(footer_->activityView()->isAnimating());
    EXPECT_EQ(list_->contentInset().bottom, 45);
    // While loading the inset follows the offset, up to 45.
    list_->setContentOffset({0, 20});
    footer_->lmfRefreshScrollViewDidScroll(*list_);
    EXPECT_EQ(list_->contentInset().bottom, 20);

    // Failing ends the loading state but leaves red text. The grey colour and the empty inset are
    // expected only after the finished-loading call.
    footer_->setFailWithStaus();
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kNormal);
    EXPECT_EQ(footer_->statusLabel()->text(), RefreshTableFooterView::kFailText);
    EXPECT_EQ(footer_->statusLabel()->textColor(), ui::Color::rgba(1, 0, 0));
    footer_->lmfRefreshScrollViewDataSourceDidFinishedLoading(*list_);
    EXPECT_EQ(footer_->statusLabel()->textColor(), ui::Color::rgba(0.6, 0.6, 0.6));
    EXPECT_EQ(list_->contentInset(), ui::EdgeInsets());
    EXPECT_EQ(footer_->lastUpdatedLabel()->text(), "");
}

TEST_F(RefreshTableFooterViewTest, OwnerLoadingBlocksAndLastUpdateIsKept) {
    auto owner = std::make_shared<LoadingFooterOwner>();
    footer_->setDelegate(owner);
    owner->loading = true;
    fingerDown();
    // 60 points would arm an idle footer; the delegate's answer keeps it normal, so lifting the
    // finger asks for no load.
    dragTo(60);
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kNormal);
    letGo();
    EXPECT_EQ(owner->loads, 0);

    owner->loading = false;
    fingerDown();
    dragTo(60);
    letGo();
    EXPECT_EQ(owner->loads, 1);
    footer_->setNormalWithStausWithMsg("没有更多了");
    EXPECT_EQ(footer_->statusLabel()->text(), "没有更多了");
    // 2015-12-13 09:46:40 UTC in Asia/Shanghai.
    EXPECT_EQ(footer_->lastUpdatedLabel()->text(), "最后更新: 15-12-13 05:46");
    // The label's text is stored as shown, not as a date. 09:46 UTC is 17:46 in Shanghai, which a
    // 12-hour clock writes as 05:46.
    EXPECT_EQ(base::UserDefaults::standard().string(RefreshTableFooterView::kLastRefreshKey),
              "最后更新: 15-12-13 05:46");
    // The saved text still exists when this footer is made, so its empty label does not come from
    // missing defaults.
    auto next = RefreshTableFooterView::create({0, 0, 320, 60});
    EXPECT_EQ(next->lastUpdatedLabel()->text(), "") << "cleared again by its first state without a delegate";
}

TEST_F(RefreshTableFooterViewTest, LoadEndsWhenItsOwnerGoes) {
    auto owner = std::make_shared<SilentFooterOwner>();
    footer_->setDelegate(owner);
    fingerDown();
    dragTo(50);
    letGo();
    ASSERT_EQ(footer_->state(), RefreshTableFooterView::kLoading);
    owner.reset();
    // Only the list's offset changes here. The footer's scroll method is not called by hand, so
    // the footer has to notice the lost delegate by itself.
    list_->setContentOffset({0, 500});
    EXPECT_EQ(footer_->state(), RefreshTableFooterView::kNormal);
    EXPECT_EQ(list_->contentInset(), ui::EdgeInsets());

    // A footer destroyed during its load gives the list its inset back.
    auto owner2 = std::make_shared<SilentFooterOwner>();
    footer_->setDelegate(owner2);
    fingerDown();
    dragTo(50);
    letGo();
    ASSERT_EQ(list_->contentInset().bottom, 45);
    // The list and the fixture each hold the footer, so both references must go before it is
    // destroyed.
    footer_->removeFromSuperview();
    footer_.reset();
    EXPECT_EQ(list_->contentInset(), ui::EdgeInsets());
}

} // namespace
