/*
 * Drives the status-bar overlay with simulated taps, posts, application notifications and screen
 * profiles, and checks what its window, bar and drop-down panel do. A tap reaches the shared
 * overlay through the front-most window. The overlay then expands, shrinks, or shows or hides its
 * panel, and tells the delegate the current message type. Each test starts with one message
 * already in place. Time is virtual, so an animation moves only when a test advances time_, and a
 * test can stop halfway through one.
 */
#include "app/support/AppTestHome.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "support/UiTestFixture.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the message type of each reported tap, so a test can check both the number of taps and
// their types.
class TapRecordingDelegate : public ZQCStatusBarOverlayDelegate {
public:
    void statusBarOverlayDidRecognizeGesture(int32_t messageType) override { taps.push_back(messageType); }
    std::vector<int32_t> taps;
};

// The overlay shown with one message, on virtual time.
class OverlayTapsTest : public zqtest::UiTest {
protected:
    OverlayTapsTest() {
        // The overlay outlives the tests, so the message, history and panel of an earlier one are
        // cleared before anything is posted.
        overlay_.resetForTesting();
        resetZQCWindowSizeForTesting();
        ui::Application::shared().setStatusBarHidden(false);
        overlay_.setStatusBarDelegate(delegate_);
        // A duration of 0 sets no time to hide, so the message stays until another replaces it,
        // and false puts it up without the slide.
        overlay_.postMessage("有新回复", 0, false);
        time_.advance(1);
    }
    ~OverlayTapsTest() override {
        overlay_.resetForTesting();
        // One test swaps the main screen's profile. Without this, later tests in the same process
        // would measure their frames on that device.
        ui::Screen::resetForTesting();
        ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
        resetZQCWindowSizeForTesting();
    }

    double width() const { return static_cast<double>(getZQCWindowWidth()); }
    // A finger on the middle of the bar, through the front-most window.
    void tapBar() {
        touches_.tap({width() / 2, 10});
        // Lets whatever animation the tap started run to its end, so callers can compare final
        // frames.
        time_.advance(1);
    }
    void postInPlace(const std::string& text) {
        overlay_.postMessage(text, 0, false);
        // The pause lets the message settle before the next post. The text it replaces moves to
        // the history.
        time_.advance(0.5);
    }

    zqtest::AppTestHome home_;
    ZQCStatusBarOverlay& overlay_ = ZQCStatusBarOverlay::sharedInstance();
    std::shared_ptr<TapRecordingDelegate> delegate_ = std::make_shared<TapRecordingDelegate>();
};

TEST_F(OverlayTapsTest, EachStateAnswersATapAndTheDelegateHearsOfIt) {
    struct Case {
        const char* name;
        bool shrunk;
        bool detailShown;
        int32_t animation;
        bool shrunkAfter;
        bool detailShownAfter;
    };
    // The rows show an order of precedence. A shrunk bar expands first, a shown panel hides next,
    // and only when neither applies does the animation decide.
    const Case cases[] = {
        {"shrunk: expands, whatever the animation", true, false, 2, false, false},
        {"shrunk, animation 1: expands", true, false, 1, false, false},
        {"detail shown: hides it", false, true, 2, false, false},
        {"animation 2: drops the detail down", false, false, 2, false, true},
        {"animation 1: shrinks", false, false, 1, true, false},
        {"animation 0: nothing changes", false, false, 0, false, false},
    };
    // Goes up for each row, from 11 to 16, so a type left over from an earlier tap cannot pass for
    // the current one.
    int32_t kind = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The animation is set first because changing it can close the panel or expand the bar,
        // which would undo the two states set next.
        overlay_.setAnimation(c.animation);
        overlay_.setShrinked(c.shrunk, false);
        overlay_.setDetailViewHidden(!c.detailShown, false);
        ASSERT_EQ(overlay_.isShrinked(), c.shrunk);
        ASSERT_EQ(overlay_.isDetailViewHidden(), !c.detailShown);
        overlay_.setZequaMessageType(++kind);
        delegate_->taps.clear();

        tapBar();
        EXPECT_EQ(overlay_.isShrinked(), c.shrunkAfter);
        EXPECT_EQ(overlay_.isDetailViewHidden(), !c.detailShownAfter);
        // Exactly one report is expected in each row, even for animation 0, where the tap changes
        // nothing on screen.
        EXPECT_EQ(delegate_->taps, std::vector<int32_t>{kind});
    }
}

TEST_F(OverlayTapsTest, TheBarsRecogniserActsOnlyOnAnEndedTap) {
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationShrink);
    overlay_.setZequaMessageType(3);
    // This recogniser has seen no touch, so its tap has not ended. Passing it straight to the
    // handler must neither shrink the bar nor reach the delegate.
    auto pending = ui::TapGestureRecognizer::create();
    overlay_.contentViewClicked(*pending);
    EXPECT_TRUE(delegate_->taps.empty());
    EXPECT_FALSE(overlay_.isShrinked());

    // Without the button above it, the finger reaches the bar itself.
    overlay_.tapButton()->setHidden(true);
    tapBar();
    EXPECT_TRUE(overlay_.isShrinked());
    EXPECT_EQ(delegate_->taps, std::vector<int32_t>{3});
}

TEST_F(OverlayTapsTest, ATapAfterTheDelegateHasGoneStillActs) {
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationShrink);
    // The fixture's reference is dropped before the tap, so the overlay has to act without relying
    // on a delegate that answers.
    delegate_.reset();
    tapBar();
    EXPECT_TRUE(overlay_.isShrinked());
}

TEST_F(OverlayTapsTest, ShrinkingKeepsTheFullFrameToComeBackTo) {
    const ui::Rect full(0, 0, width(), 20);
    // The small form is 26 points wide and sits against the right edge at the bar's full height of
    // 20.
    const ui::Rect small(width() - 26, 0, 26, 20);
    EXPECT_EQ(overlay_.smallFrame(), small);
    EXPECT_EQ(overlay_.oldBackgroundViewFrame(), full);

    struct Step {
        const char* name;
        bool shrink;
        ui::Rect bar;
        bool labelsHidden;
    };
    // Shrinking and expanding are both repeated, because a second call must leave frames and
    // labels as the first left them.
    const Step steps[] = {
        {"shrink", true, small, true},
        {"shrink again", true, small, true},
        {"expand", false, full, false},
        {"expand again", false, full, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        overlay_.setShrinked(s.shrink, true);
        // Long enough for the animation to finish, so the frame below is the final one.
        time_.advance(0.4);
        EXPECT_EQ(overlay_.backgroundView()->frame(), s.bar);
        EXPECT_EQ(overlay_.isShrinked(), s.shrink);
        EXPECT_EQ(overlay_.oldBackgroundViewFrame(), full) << "a second shrink must not store the small frame";
        EXPECT_EQ(overlay_.visibleStatusLabel()->isHidden(), s.labelsHidden);
        EXPECT_EQ(overlay_.hiddenStatusLabel()->isHidden(), s.labelsHidden);
    }
    EXPECT_EQ(overlay_.visibleStatusLabel()->frame().width(), width()) << "labels take the bar's width back";

    // A shrink cut short by an expanding tap ends on the full bar.
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationShrink);
    overlay_.setShrinked(true, true);
    // Stops partway through the shrink. The overlay already counts as shrunk at this point, so the
    // tap takes the expanding branch.
    time_.advance(0.1);
    tapBar();
    EXPECT_EQ(overlay_.backgroundView()->frame(), full);
    EXPECT_FALSE(overlay_.isShrinked());
    // A shrunk bar shows and hides at once.
    overlay_.setShrinked(true, false);
    overlay_.hideTemporary();
    EXPECT_TRUE(overlay_.isReallyHidden());
}

TEST_F(OverlayTapsTest, TheHistoryPanelShowsExactlyTheRowsThereAre) {
    const double panelWidth = 400; // the default test device is a pad
    const double panelX = (ui::Screen::main().bounds().width() - panelWidth) / 2;
    // A hidden panel keeps its full height of 145 and lies just above the screen: -145 + 145 = 0.
    EXPECT_EQ(overlay_.detailView()->frame(), ui::Rect(panelX, -145, panelWidth, 145));
    EXPECT_TRUE(overlay_.isDetailViewHidden());
    EXPECT_TRUE(overlay_.historyTableView()->isHidden()) << "custom content by default";

    // Turning the history on swaps the panel's content, so the table appears and the text view
    // goes.
    overlay_.setHistoryEnabled(true);
    EXPECT_FALSE(overlay_.historyTableView()->isHidden());
    EXPECT_TRUE(overlay_.detailTextView()->isHidden());
    struct Case {
        int entries;
        double panelY;
        double tableY;
    };
    // Each row adds 25 points, giving a panel y of -125 + 25 * entries, held at 0 from five
    // entries on. The table's y is 20 minus that, so its top stays at 20 on the screen, right
    // under the bar: for two rows, -75 + 95 = 20.
    const Case cases[] = {{1, -100, 120}, {2, -75, 95}, {4, -25, 45}, {5, 0, 20}, {7, 0, 20}};
    int posted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // Counts history entries and not posts, because the text now in the bar is not yet
        // history. The fixture's own message becomes the first entry.
        while (static_cast<int>(overlay_.messageHistory().size()) < c.entries)
            postInPlace("消息 " + std::to_string(++posted));
        overlay_.setDetailViewHidden(false, true);
        time_.advance(0.5);
        EXPECT_EQ(overlay_.detailView()->frame(), ui::Rect(panelX, c.panelY, panelWidth, 145));
        EXPECT_EQ(overlay_.historyTableView()->frame().y(), c.tableY);
        EXPECT_FALSE(overlay_.isDetailViewHidden());
    }

    // Hiding moves the panel up, bottom edge at the top of the screen.
    overlay_.setDetailViewHidden(true, true);
    time_.advance(0.5);
    EXPECT_EQ(overlay_.detailView()->frame(), ui::Rect(panelX, -145, panelWidth, 145));
    EXPECT_TRUE(overlay_.isDetailViewHidden());

    // A drop cut short by a closing tap ends out of sight.
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationDetail);
    overlay_.setDetailViewHidden(false, true);
    // Stops partway through the drop. The panel already counts as shown, so the tap hides it
    // instead of dropping it again.
    time_.advance(0.1);
    tapBar();
    EXPECT_EQ(overlay_.detailView()->frame(), ui::Rect(panelX, -145, panelWidth, 145));
    EXPECT_TRUE(overlay_.isDetailViewHidden());
}

TEST_F(OverlayTapsTest, NewHistoryEntriesGrowAShownPanelByOneRow) {
    overlay_.setHistoryEnabled(true);
    overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationDetail);
    postInPlace("第二条");
    tapBar();
    ASSERT_FALSE(overlay_.isDetailViewHidden());
    // The second post has pushed the fixture's message into the history, so there is one row.
    EXPECT_EQ(overlay_.detailView()->frame().y(), -100);

    postInPlace("第三条");
    // One more row moves the shown panel down by 25, from -100 to -75, without another tap.
    EXPECT_EQ(overlay_.detailView()->frame().y(), -75);
    auto& table = *overlay_.historyTableView();
    ASSERT_EQ(table.numberOfRows(0), 2);
    for (long row = 0; row < 2; ++row) {
        auto cell = table.cellForRow(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        // Rows follow the history vector, with the oldest text at the top.
        EXPECT_EQ(cell->textLabel()->text(), overlay_.messageHistory()[static_cast<size_t>(row)]);
        EXPECT_EQ(cell->detailTextLabel()->text(), "✓");
        EXPECT_EQ(cell->reuseIdentifier(), ZQCStatusBarOverlay::kHistoryCellId);
    }
    // The third text is missing because it is still the one in the bar.
    EXPECT_EQ(overlay_.messageHistory(), (std::vector<std::string>{"有新回复", "第二条"}));

    // Hiding the bar closes the panel; clearing the history empties the table.
    overlay_.hide();
    time_.advance(1);
    EXPECT_TRUE(overlay_.isDetailViewHidden());
    overlay_.clearHistory();
    EXPECT_EQ(table.numberOfRows(0), 0);
}

TEST_F(OverlayTapsTest, DetailTextSizesTheShownPanelAndAnimationChangesCloseIt) {
    overlay_.setDetailViewMode(ZQCStatusBarOverlay::kDetailText);
    EXPECT_FALSE(overlay_.detailTextView()->isHidden());
    EXPECT_TRUE(overlay_.historyTableView()->isHidden());
    // Set while the panel is hidden. The text may change the panel's size but must not bring it
    // into view.
    overlay_.setDetailText("一行说明");
    time_.advance(0.5);
    EXPECT_TRUE(overlay_.isDetailViewHidden()) << "new text keeps a hidden panel hidden";

    overlay_.setDetailViewHidden(false, false);
    const double oneLine = overlay_.detailView()->frame().height();
    // The extra 20 points are the part of the panel that lies behind the bar.
    EXPECT_EQ(oneLine, overlay_.detailTextView()->frame().height() + 20);
    EXPECT_EQ(overlay_.detailView()->frame().y(), 0);
    overlay_.setDetailText("第一行\n第二行\n第三行");
    time_.advance(0.5);
    EXPECT_GT(overlay_.detailView()->frame().height(), oneLine) << "a shown panel takes the new height";
    EXPECT_FALSE(overlay_.isDetailViewHidden());

    struct Case {
        int32_t animation;
        bool shrunk;
        bool detailShownAfter;
        bool shrunkAfter;
    };
    // Animations 0 and 1 close a panel that was open. Animation 2 keeps it open but expands a bar
    // that was shrunk beforehand.
    const Case cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        overlay_.setAnimation(ZQCStatusBarOverlay::kAnimationDetail);
        overlay_.setShrinked(c.shrunk, false);
        // The panel is opened after the shrink, so both states are in force when the animation
        // changes.
        overlay_.setDetailViewHidden(false, false);
        overlay_.setAnimation(c.animation);
        time_.advance(0.5);
        EXPECT_EQ(overlay_.animation(), c.animation);
        EXPECT_EQ(overlay_.isDetailViewHidden(), !c.detailShownAfter);
        EXPECT_EQ(overlay_.isShrinked(), c.shrunkAfter);
    }
}

TEST_F(OverlayTapsTest, TheWindowFollowsTheStatusBarAndTheApplicationsActivity) {
    auto& application = ui::Application::shared();
    auto& bar = *overlay_.window();
    application.setStatusBarHidden(true);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.alpha(), 1) << "the hidden flag, not the alpha";
    application.setStatusBarHidden(false);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_FALSE(overlay_.isReallyHidden());

    auto& center = base::NotificationCenter::defaultCenter();
    // Losing the active state hides the overlay but keeps its window ready. A message that arrives
    // meanwhile waits, and the label still holds the old text.
    center.post(ui::kApplicationWillResignActiveNotification, nullptr, nullptr);
    time_.advance(1);
    EXPECT_TRUE(overlay_.isReallyHidden());
    overlay_.postMessage("后台时到达", 0, false);
    time_.advance(1);
    EXPECT_EQ(overlay_.visibleStatusLabel()->text(), "有新回复");
    // Becoming active shows the overlay again and lets the waiting message through.
    center.post(ui::kApplicationDidBecomeActiveNotification, nullptr, nullptr);
    time_.advance(1);
    EXPECT_FALSE(overlay_.isReallyHidden());
    EXPECT_EQ(overlay_.message(), "后台时到达");
}

TEST_F(OverlayTapsTest, TheLightSchemeIsForTheDefaultStyleOnAPhoneSizedStatusBar) {
    struct Case {
        const char* name;
        ui::UserInterfaceIdiom idiom;
        double screenWidth;
        ui::StatusBarStyle style;
        bool dark;
    };
    // The light scheme needs all three conditions, a phone, the default style and a width of 320.
    // Rows two to four each break one of them and come out dark.
    const Case cases[] = {
        {"phone, default style", ui::UserInterfaceIdiom::Phone, 320, ui::StatusBarStyle::Default, false},
        {"phone, black style", ui::UserInterfaceIdiom::Phone, 320, ui::StatusBarStyle::BlackOpaque, true},
        {"phone with a long status bar", ui::UserInterfaceIdiom::Phone, 568, ui::StatusBarStyle::Default, true},
        {"pad, default style", ui::UserInterfaceIdiom::Pad, 768, ui::StatusBarStyle::Default, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DeviceProfile profile;
        profile.idiom = c.idiom;
        profile.size = {c.screenWidth, 1024};
        // The screen has to change before the two calls below, because the scheme depends on its
        // idiom and width.
        ui::Screen::setMainProfile(profile);
        overlay_.setStatusBarBackgroundForStyle(c.style);
        overlay_.setColorSchemeForStatusBarStyle(c.style, ZQCStatusBarOverlay::kNews);
        const auto& background = *overlay_.statusBarBackgroundImageView();
        // The dark look is a plain colour with no picture. The light one is a picture over a clear
        // background.
        EXPECT_EQ(background.image() == nullptr, c.dark);
        EXPECT_EQ(background.backgroundColor(), c.dark ? ZQCStatusBarOverlay::kDarkBarColor : ui::Color::clear());
        EXPECT_EQ(overlay_.visibleStatusLabel()->textColor(), c.dark ? ui::Color::white(0.749) : ui::Color::black());
        EXPECT_EQ(overlay_.activityIndicator()->activityIndicatorViewStyle(),
                  c.dark ? ui::ActivityIndicatorViewStyle::White : ui::ActivityIndicatorViewStyle::Gray);
        EXPECT_EQ(overlay_.progressView()->image() == nullptr, c.dark);
    }

    // The shrunk bar takes its own picture, at the screen's scale.
    ui::DeviceProfile phone;
    phone.idiom = ui::UserInterfaceIdiom::Phone;
    phone.size = {320, 480};
    // At scale 1 the image's pixel size equals its size in points, so the checks below can use
    // small exact numbers.
    phone.scale = 1;
    ui::Screen::setMainProfile(phone);
    overlay_.setShrinked(true, false);
    auto shrunk = overlay_.statusBarBackgroundImageView()->image();
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->pixelWidth(), 5);
    EXPECT_EQ(shrunk->pixelHeight(), 20);
    // Caps of 2 on the left and 2 on the right leave 5 - 4 = 1 column to stretch, which is the
    // column x = 2 sampled below.
    EXPECT_EQ(shrunk->capInsets(), (ui::EdgeInsets{0, 2, 0, 2}));
    EXPECT_EQ(shrunk->bitmap().pixel(0, 0), ui::Color::rgb255(239, 246, 249)) << "only the right end is dark";
    EXPECT_NE(ZQCStatusBarOverlay::defaultStatusBarImage()->bitmap().pixel(0, 0), ui::Color::rgb255(239, 246, 249));
    EXPECT_EQ(shrunk->bitmap().pixel(2, 19), ui::Color::rgb255(92, 99, 104));
    phone.scale = 2;
    ui::Screen::setMainProfile(phone);
    // The bar is 20 points high, so scale 2 gives 40 pixels.
    EXPECT_EQ(ZQCStatusBarOverlay::defaultStatusBarImage()->pixelHeight(), 40);
}

} // namespace
