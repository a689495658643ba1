/*
 * Covers three shared helpers: the alerts of BTAlert, pushing a screen that may already be on a
 * navigation stack, and the record of threads read. The alert tests open an alert, read its texts
 * and buttons from the list of visible alerts, then tap it away and let virtual time pass before
 * the next one. Alerts and the read record are shared state, so they are reset before use.
 */
#include "app/widgets/BTAlert.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/PushDuplicatedViewController.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/net/HttpError.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/web/WebLoader.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class AlertTest : public zqtest::UiTest {
protected:
    // Visible alerts are shared between tests; one left open would upset the counts of exactly one
    // alert made below.
    AlertTest() { ui::AlertViewBase::resetForTesting(); }
    ~AlertTest() override { ui::AlertViewBase::resetForTesting(); }

    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::visibleAlerts(); }

    static std::vector<std::string> buttons(const ui::AlertView& alert) {
        std::vector<std::string> titles;
        for (long i = 0; i < alert.numberOfButtons(); ++i)
            titles.push_back(alert.buttonTitleAtIndex(i));
        return titles;
    }

    // Taps the first button of each open alert. The loop walks a list returned by value, so alerts
    // that leave the screen during it don't disturb the iteration.
    void dismissAll() {
        for (const auto& alert : alerts())
            alert->tapButton(0);
        // Dismissal takes virtual time; callers check for closed alerts and delegate calls right
        // after this.
        time_.advance(1);
    }
};

// Notes the button index of each finished dismissal, so a test can count the calls that reached
// the delegate.
class DismissRecorder : public ui::AlertViewDelegate {
public:
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, long index) override { dismissed.push_back(index); }
    std::vector<long> dismissed;
};

using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

TEST_F(AlertTest, OneNetworkErrorAlertAtATime) {
    auto alerter = BTAlert::create();
    auto error = net::HttpError::make(net::HttpError::kConnectionFailed, "refused");
    alerter->alertWithNetworkError(error);
    // The first alert is still up, so this second call must not add another.
    alerter->alertWithNetworkError(error);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "你的网络不通呢，请稍候重试！");
    EXPECT_EQ(buttons(*alerts()[0]), std::vector<std::string>{"确定"});

    dismissAll();
    // The flag has to fall with the dismissal, or the next error would be held back by an alert
    // that is gone.
    EXPECT_FALSE(alerter->isShowingNetworkError());
    // An unknown domain still opens an alert with its button, but with empty texts. The static
    // alertWithError checked below shows a general text for such a domain instead.
    alerter->alertWithNetworkError(base::Error("SomethingElse", 7));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "");
    EXPECT_EQ(alerts()[0]->message(), "");
    EXPECT_EQ(buttons(*alerts()[0]), std::vector<std::string>{"确定"});
}

TEST_F(AlertTest, ErrorTitlesByDomain) {
    struct Case {
        const char* domain;
        const char* title;
    };
    // The HTTP, URL and reachability domains share the network text; the last row stands for a
    // domain without a text of its own.
    const Case kCases[] = {
        {BTAlert::kMediaPlayerDomain, "该视频目前暂时无法播放。"},
        {net::HttpError::kDomain, "你的网络不通呢，请稍候重试！"},
        {ui::WebLoader::kUrlErrorDomain, "你的网络不通呢，请稍候重试！"},
        {BTAlert::kReachabilityDomain, "你的网络不通呢，请稍候重试！"},
        {BTAlert::kPosixDomain, "我要崩溃了！把我关掉重新打开吧！"},
        {"sqlite", "哎呀，程序有点小问题，我们会很快改进^_^。"},
    };
    auto recorder = std::make_shared<DismissRecorder>();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.domain);
        BTAlert::alertWithError(base::Error(c.domain, 1), recorder);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), c.title);
        // The alert must be gone before the next row, which again expects exactly one.
        dismissAll();
    }
    // One recorder serves all the rows, so its count equals the number of rows only if each alert
    // reported its dismissal once.
    EXPECT_EQ(recorder->dismissed.size(), std::size(kCases));
}

TEST_F(AlertTest, TextsAndButtonsOfTheOtherAlerts) {
    auto info = std::make_shared<ErrorInfo>();
    info->errorContent = "用户名或密码错误";
    struct Case {
        const char* name;
        // Kept as a function so that an alert opens when its row runs; opening them while the
        // table is built would put them all up together.
        std::function<void()> show;
        const char* title;
        const char* message;
        std::vector<std::string> buttons;
    };
    // An ErrorInfo without content falls back to the unknown-problem text. Button lists are
    // compared in index order, so in the choice alert "取消" is button 0, the one dismissAll taps.
    const Case kCases[] = {
        {"error info", [&] { BTAlert::alertWithErrorInfo(info, {}); }, "用户名或密码错误", "", {"确定"}},
        {"empty error info",
         [] { BTAlert::alertWithErrorInfo(std::make_shared<ErrorInfo>(), {}); },
         "哎呀，未知问题,我们会很快改进^_^。",
         "",
         {"确定"}},
        {"error info, own button",
         [&] { BTAlert::alertWithErrorInfo(info, "知道了", {}); },
         "用户名或密码错误",
         "",
         {"知道了"}},
        {"message", [] { BTAlert::alertWithMsg("已保存", nullptr); }, "已保存", "", {"确定"}},
        {"choice",
         [] { BTAlert::alertChoiceWithTitleAndMsg("删除", "确定删除吗？", {}); },
         "删除",
         "确定删除吗？",
         {"取消", "确定"}},
        {"title and message",
         [] { BTAlert::create()->alertWithTitleAndMsg("提示", "内容", {}); },
         "提示",
         "内容",
         {"确定"}},
        {"two buttons",
         [] { BTAlert::alertWithTitleAndMsg("提示", "内容", "不了", "好的", {}); },
         "提示",
         "内容",
         {"不了", "好的"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), c.title);
        EXPECT_EQ(alerts()[0]->message(), c.message);
        EXPECT_EQ(buttons(*alerts()[0]), c.buttons);
        dismissAll();
    }
}

TEST_F(AlertTest, TheMessageAlertOutlivesItsDelegate) {
    auto recorder = std::make_shared<DismissRecorder>();
    BTAlert::alertWithMsg("已保存", recorder);
    ASSERT_EQ(alerts().size(), 1u);
    // The cast shows that this alert is an MXPAlertView and not just the general alert type.
    EXPECT_NE(std::dynamic_pointer_cast<MXPAlertView>(alerts()[0]), nullptr);
    // The test gives up its reference while the alert is still open; the tap that follows must
    // close the alert all the same.
    recorder.reset();
    dismissAll();
    EXPECT_TRUE(alerts().empty());
}

TEST(PushDuplicatedViewController, AScreenOnTheStackMovesToTheTop) {
    auto root = ui::ViewController::create();
    auto second = ui::ViewController::create();
    auto top = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(root);
    navigation->setViewControllers({root, second, top}, false);

    // True reports that the screen was already on the stack. It moves from the middle to the top,
    // the others keep their order, and it appears once.
    EXPECT_TRUE(PushDuplicatedViewController::pushDupableViewController(*navigation, second, false));
    EXPECT_EQ(navigation->viewControllers(), (Stack{root, top, second}));

    auto fresh = ui::ViewController::create();
    // False reports a screen new to the stack, which is simply added on top.
    EXPECT_FALSE(PushDuplicatedViewController::pushDupableViewController(*navigation, fresh, false));
    EXPECT_EQ(navigation->viewControllers(), (Stack{root, top, second, fresh}));
}

TEST(FrsReaderRecord, RemembersReadThreadsOfThisRun) {
    auto& record = *FrsReaderRecord::sharedFrsReaderRecord();
    // The record is one shared object, so ids from earlier use have to go first.
    record.resetForTesting();
    EXPECT_FALSE(record.hasRead("100"));
    record.addToHasRead("100");
    // A missing id is accepted and leaves the stored ones intact.
    record.addToHasRead(std::nullopt);
    EXPECT_TRUE(record.hasRead("100"));
    // Ids match as a whole: "100" being read says nothing about "1000", which begins with the same
    // characters.
    EXPECT_FALSE(record.hasRead("1000"));
    // A new run starts empty.
    record.resetForTesting();
    EXPECT_FALSE(record.hasRead("100"));
}

} // namespace
