/*
 * Tests how the overlay queues, shows, times and hides messages. A post normally joins a queue,
 * slides in when its turn comes and sends the text it replaces to the history, while the delegate
 * records each switch and hide. Other tests cover in-place posts, a hidden status bar, the
 * progress value, posts from several threads and the saved shrunk state. The overlay is a shared
 * object, so the fixture resets it around each test.
 */
#include "app/support/AppTestHome.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "support/MainLoopWait.h"
#include "support/UiTestFixture.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes each switch as "old->new", with "(none)" when no text came before, and adds "hide" to the
// same list so that the order of events can be checked.
class RecordingOverlayDelegate : public ZQCStatusBarOverlayDelegate {
public:
    void statusBarOverlayDidHide() override { events.push_back("hide"); }
    void statusBarOverlayDidSwitchFromOldMessage(const std::optional<std::string>& oldMessage,
                                                 const std::string& newMessage) override {
        events.push_back(oldMessage.value_or("(none)") + "->" + newMessage);
    }
    void statusBarOverlayDidClearMessageQueue(const std::vector<ZQCStatusBarMessage>& messages) override {
        cleared += messages.size();
    }
    std::vector<std::string> events;
    size_t cleared = 0;
};

class ZQCStatusBarOverlayTest : public zqtest::UiTest {
protected:
    ZQCStatusBarOverlayTest() {
        overlay_.resetForTesting();
        // Posts made while the status bar is hidden are dropped, so it must be visible before a
        // test posts anything.
        ui::Application::shared().setStatusBarHidden(false);
        overlay_.setStatusBarDelegate(delegate_);
    }
    ~ZQCStatusBarOverlayTest() override {
        overlay_.resetForTesting();
        ui::Application::shared().setStatusBarHidden(false);
    }

    zqtest::AppTestHome home_;
    ZQCStatusBarOverlay& overlay_ = ZQCStatusBarOverlay::sharedInstance();
    std::shared_ptr<RecordingOverlayDelegate> delegate_ = std::make_shared<RecordingOverlayDelegate>();
};

TEST_F(ZQCStatusBarOverlayTest, MessagesSlideInAndTheReplacedTextGoesToTheHistory) {
    // An empty text is ignored: it neither wakes the queue nor reaches the delegate.
    overlay_.postMessage("");
    EXPECT_FALSE(overlay_.isActive());
    EXPECT_TRUE(delegate_->events.empty());

    overlay_.postMessage("正在发送");
    EXPECT_TRUE(overlay_.isActive());
    EXPECT_TRUE(overlay_.activityIndicator()->isAnimating());
    // Just past the slide, so the new text is in place. The overlay stays active until its next
    // step looks at the queue.
    time_.advance(0.61);
    EXPECT_EQ(overlay_.message(), "正在发送");
    EXPECT_TRUE(overlay_.messageHistory().empty()) << "the first text replaces nothing";
    time_.advance(0.5);
    EXPECT_FALSE(overlay_.isActive()) << "the next step found the queue empty";

    overlay_.postFinishMessage("发送成功", 3);
    time_.advance(0.61);
    EXPECT_EQ(overlay_.message(), "发送成功");
    EXPECT_FALSE(overlay_.activityIndicator()->isAnimating());
    EXPECT_FALSE(overlay_.finishedLabel()->isHidden());
    EXPECT_EQ(overlay_.finishedLabel()->text(), "✓");
    EXPECT_EQ(overlay_.messageHistory(), std::vector<std::string>{"正在发送"});
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"(none)->正在发送", "正在发送->发送成功"}));

    // That makes 0.61 + 2.3 = 2.91 s since the post, just short of the 3 s limit. Another 0.2 s
    // brings it to 3.11 s.
    time_.advance(2.3);
    EXPECT_FALSE(overlay_.isReallyHidden());
    time_.advance(0.2);
    EXPECT_TRUE(overlay_.isReallyHidden()) << "hidden 3 s after it was displayed";
    EXPECT_TRUE(overlay_.messageHistory().empty()) << "and the history emptied with it";
    time_.advance(0.6);
    EXPECT_EQ(delegate_->events.back(), "hide");
}

TEST_F(ZQCStatusBarOverlayTest, InPlaceMessagesAndTheSameTextKeepTheTimer) {
    overlay_.postErrorMessage("失败了", 2, false);
    EXPECT_EQ(overlay_.message(), "失败了");
    EXPECT_EQ(overlay_.finishedLabel()->text(), "✗");
    time_.advance(1.5);
    overlay_.postErrorMessage("失败了", 2, false);
    // 1.5 + 0.6 = 2.1 s is past the first timer's 2 s. A timer restarted by the second post would
    // have run until 3.5 s.
    time_.advance(0.6);
    EXPECT_TRUE(overlay_.isReallyHidden()) << "the same text kept the first timer";
}

TEST_F(ZQCStatusBarOverlayTest, HidesActivityShowsNeitherMarkNorSpinner) {
    overlay_.setHidesActivity(true);
    overlay_.postFinishMessage("完成", 0, false);
    EXPECT_TRUE(overlay_.finishedLabel()->isHidden());
    overlay_.postMessage("加载", 0, false);
    time_.advance(0.5);
    EXPECT_FALSE(overlay_.activityIndicator()->isAnimating());
}

TEST_F(ZQCStatusBarOverlayTest, HiddenStatusBarDropsMessagesAndTemporaryHidingKeepsThem) {
    ui::Application::shared().setStatusBarHidden(true);
    overlay_.postMessage("看不到", 0, false);
    // Showing the status bar again must not bring the message back, since it was dropped and not
    // queued.
    ui::Application::shared().setStatusBarHidden(false);
    time_.advance(1);
    EXPECT_EQ(overlay_.message(), "");
    EXPECT_EQ(overlay_.queuedMessageCount(), 0u);

    overlay_.hideTemporary();
    overlay_.postMessage("稍后显示", 0, false);
    time_.advance(1);
    // Unlike a hidden status bar, a temporary hide holds the message in the queue until show()
    // lets it through.
    EXPECT_EQ(overlay_.queuedMessageCount(), 1u);
    overlay_.show();
    time_.advance(1);
    EXPECT_EQ(overlay_.message(), "稍后显示");
    EXPECT_FALSE(overlay_.isReallyHidden());
}

TEST_F(ZQCStatusBarOverlayTest, ProgressOnlyGrowsUntilReset) {
    overlay_.setProgress(0.5);
    EXPECT_EQ(overlay_.progress(), 1) << "it starts at 1, and 0.5 is not greater";
    // Zero is the reset. After it 0.5 counts as growth, 0.3 is ignored as smaller, and 1.7 is cut
    // to 1.
    overlay_.setProgress(0);
    overlay_.setProgress(0.5);
    overlay_.setProgress(0.3);
    EXPECT_EQ(overlay_.progress(), 0.5);
    overlay_.setProgress(1.7);
    EXPECT_EQ(overlay_.progress(), 1);
    // The progress view goes only after the full value has been shown, so the pending work has to
    // run first.
    time_.runUntilIdle();
    EXPECT_TRUE(overlay_.progressView()->isHidden());
}

TEST_F(ZQCStatusBarOverlayTest, ImmediatePostsFromManyThreadsLeaveOneMessageAndNoDeadlock) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 50;
    std::atomic<int> done = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                overlay_.postImmediateFinishMessage("消息 " + std::to_string(t) + "-" + std::to_string(i), 0, false);
            ++done;
        });
    }
    // Waits by running the main loop and joins only afterwards. A post that needs the main thread
    // could not finish while that thread was blocked in join().
    EXPECT_TRUE(zqtest::runUntil([&] { return done == kThreads; }));
    for (auto& thread : threads)
        thread.join();
    time_.advance(1);
    EXPECT_EQ(overlay_.queuedMessageCount(), 0u);
    EXPECT_FALSE(overlay_.isActive());
    // Which of the 4 * 50 = 200 posts comes last depends on the threads, so the label is compared
    // with the overlay's own record.
    EXPECT_EQ(overlay_.visibleStatusLabel()->text(), overlay_.lastPostedMessage());
}

TEST_F(ZQCStatusBarOverlayTest, ShrunkStateIsSavedAndRestored) {
    overlay_.setShrinked(true);
    overlay_.saveState();
    // Expands the bar after saving, so the shrunk state seen below can only come from the restore.
    overlay_.setShrinked(false);
    overlay_.restoreState();
    EXPECT_TRUE(overlay_.isShrinked());
}

} // namespace
