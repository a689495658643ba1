#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/view/Window.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct AlertRecorder : ui::AlertViewDelegate {
    void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, long index) override {
        calls.push_back("did " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

struct SheetRecorder : ui::ActionSheetDelegate {
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

std::vector<std::string> buttonTitles(const ui::AlertViewBase& alert) {
    std::vector<std::string> titles;
    for (long i = 0; i < alert.numberOfButtons(); ++i)
        titles.push_back(alert.buttonTitleAtIndex(i));
    return titles;
}

class MXPAlertViewTest : public zqtest::UiTest {
protected:
    MXPAlertViewTest() {
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            MXPDelegateProxySendMsgToNilNotification, nullptr, [this](const base::Notification&) { ++swallowed_; });
    }
    ~MXPAlertViewTest() override { ui::AlertViewBase::resetForTesting(); }

    // Taps button `index` of `alert` with a finger.
    void touchButton(const ui::AlertViewBase& alert, long index) {
        ui::Point centre =
            alert.window()->convertPointToScreen(alert.convertPointToView(alert.buttonFrame(index).center(), nullptr));
        touches_.tap(centre);
        time_.advance(1);
    }

    int swallowed_ = 0;
    std::shared_ptr<base::ObserverToken> token_;
};

TEST_F(MXPAlertViewTest, LiveDelegateHearsTheButtonAndAGoneOneIsNeverCalled) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = MXPAlertView::create("标题", "内容", recorder, "取消", {"确定"});
    alert->show();
    touchButton(*alert, 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 1", "did 1"}));
    EXPECT_EQ(swallowed_, 0);

    // The screen closes while its alert is still up.
    auto closing = std::make_shared<AlertRecorder>();
    auto orphan = MXPAlertView::create("标题", "内容", closing, "取消", {"确定"});
    std::weak_ptr<MXPAlertView> weakOrphan = orphan;
    orphan->show();
    orphan.reset();
    closing.reset();
    auto shown = ui::AlertView::visibleAlerts();
    ASSERT_EQ(shown.size(), 1u);
    touchButton(*shown.front(), 0);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_GT(swallowed_, 0);
    shown.clear();
    EXPECT_TRUE(weakOrphan.expired());
}

TEST_F(MXPAlertViewTest, DelegateSlotKeepsOneProxyPerDelegateRun) {
    auto first = std::make_shared<AlertRecorder>();
    auto second = std::make_shared<AlertRecorder>();
    auto alert = MXPAlertView::create();
    EXPECT_EQ(alert->safeProxy(), nullptr);

    alert->setDelegate(first);
    auto proxy = alert->safeProxy();
    ASSERT_NE(proxy, nullptr);
    alert->setDelegate(first);
    EXPECT_EQ(alert->safeProxy(), proxy);
    alert->setDelegate(second);
    EXPECT_EQ(alert->safeProxy(), proxy);
    EXPECT_EQ(alert->delegate(), second);

    alert->setDelegate(nullptr);
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_EQ(alert->safeProxy(), nullptr);
    EXPECT_EQ(proxy->assignProperty(), nullptr);
    EXPECT_EQ(alert->ui::AlertView::delegate(), nullptr);

    alert->setDelegate(first);
    EXPECT_NE(alert->safeProxy(), nullptr);
    EXPECT_NE(alert->safeProxy(), proxy);
    EXPECT_EQ(alert->delegate(), first);
    first.reset();
    EXPECT_EQ(alert->delegate(), nullptr);
}

TEST_F(MXPAlertViewTest, FurtherTitlesSkipNonStringsAndStopAtTheEnd) {
    struct Case {
        const char* name;
        std::string cancel;
        std::vector<base::Value> others;
        std::vector<std::string> buttons;
        long cancelIndex;
    };
    const Case kCases[] = {
        {"a number is skipped", "取消", {"A", 3, "B"}, {"取消", "A", "B"}, 0},
        {"the list ends at an absent value", "取消", {"A", base::Value(), "B"}, {"取消", "A"}, 0},
        {"no cancel title", "", {"A"}, {"A"}, ui::AlertViewBase::kNoButton},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto alert = MXPAlertView::create("t", "m", nullptr, c.cancel, c.others);
        EXPECT_EQ(buttonTitles(*alert), c.buttons);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
    }
}

TEST_F(MXPAlertViewTest, ActionSheetNumbersLikeThePlatformAndDropsAGoneDelegate) {
    auto recorder = std::make_shared<SheetRecorder>();
    auto sheet = MXPActionSheet::create("t", recorder, "取消", "删除", {"A", 1, "B"});
    EXPECT_EQ(buttonTitles(*sheet), (std::vector<std::string>{"删除", "取消", "A", "B"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 1);
    sheet->showInView(window_);
    sheet->tapButton(3);
    time_.advance(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 3"}));

    auto again = MXPActionSheet::create("t", recorder, "取消", "", {});
    auto proxy = again->safeProxy();
    again->setDelegate(recorder);
    EXPECT_EQ(again->safeProxy(), proxy);
    again->showInView(window_);
    recorder.reset();
    again->tapButton(0);
    time_.advance(1);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    // Clicked, will dismiss and did dismiss each reach the proxy alone.
    EXPECT_EQ(swallowed_, 3);
}

TEST_F(MXPAlertViewTest, BlockAlertsRunTheirBlockWithTheButtonPressed) {
    std::vector<long> pressed;
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        "t", "m", "取消",
        {"好", MXPDelegateFree::OnDismiss([&](ui::AlertView&, int64_t index) { pressed.push_back(index); }),
         "after the block"});
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(buttonTitles(*alerts.front()), (std::vector<std::string>{"取消", "好"}));
    touchButton(*alerts.front(), 1);
    EXPECT_EQ(pressed, (std::vector<long>{1}));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // Without a block the alert still shows and closes, running nothing.
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss("t", "m", "取消", {"好"});
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts.front()->tapButton(1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(swallowed_, 0);

    int plain = 0;
    MXPDelegateFree::showWithTitle("t", "m", [&] { ++plain; });
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(buttonTitles(*alerts.front()), (std::vector<std::string>{"确定"}));
    alerts.front()->tapButton(0);
    EXPECT_EQ(plain, 1);
}

TEST_F(MXPAlertViewTest, TwoButtonFormLeavesOutMissingButtons) {
    struct Case {
        const char* name;
        std::string button1, button2;
        std::vector<std::string> buttons;
    };
    const Case kCases[] = {
        {"both", "一", "二", {"取消", "一", "二"}},
        {"no button 2", "一", "", {"取消", "一"}},
        {"no button 1 leaves both out", "", "二", {"取消"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        long last = -1;
        MXPDelegateFree::showWithTitle("t", "m", "取消", c.button1, c.button2,
                                       [&](ui::AlertView&, int64_t index) { last = index; });
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(buttonTitles(*alerts.front()), c.buttons);
        long index = static_cast<long>(c.buttons.size()) - 1;
        alerts.front()->tapButton(index);
        EXPECT_EQ(last, index);
    }
}

TEST_F(MXPAlertViewTest, TimedAlertClosesAfterItsDelay) {
    struct Case {
        const char* name;
        float delay;
        double closesAfter;
    };
    const Case kCases[] = {
        {"zero means two seconds", 0, 2},
        {"negative means two seconds", -1, 2},
        {"half a second", 0.5f, 0.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        MXPDelegateFree::showWithTitle("t", "m", c.delay, [&] { ++ran; });
        ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(ui::AlertView::visibleAlerts().front()->numberOfButtons(), 0);
        time_.advance(c.closesAfter - 0.01);
        EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
        EXPECT_EQ(ran, 0);
        time_.advance(0.01);
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_EQ(ran, 1);
    }
}

} // namespace
