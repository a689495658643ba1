/*
 * Takes the location tip through its states and checks its icon, text, visibility, layout and the
 * stored show-location switch. The tip draws on state that outlives it, namely the place manager,
 * the locator and the platform's location manager, so the fixture resets these around each test. A
 * place comes from `locate()`, which starts locating, feeds in a simulated fix and waits for the
 * success notification. The tip is then moved on by calling `finishLocating()`, `failLocating()`
 * or `resetTipWithType()`, or by tapping its buttons.
 */
#include "app/media/MediaTestSupport.h"
#include "app/support/PictureMatch.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"

#include "platform/services/LocationManager.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using Tip = ZQCRichMediaTipView;
using Places = ZQCRichMediaManager;

// The tip over the real location manager, with the peer's place list.
class RichMediaTipViewTest : public mediatest::MediaPeerFixture {
protected:
    // The base fixture is set up first and torn down last, so both resets run while its
    // environment exists.
    void SetUp() override {
        MediaPeerFixture::SetUp();
        resetLocation();
    }
    void TearDown() override {
        resetLocation();
        MediaPeerFixture::TearDown();
    }
    // All three layers are cleared together, because a fix or place list left in one of them could
    // give the next test a place it did not ask for.
    static void resetLocation() {
        Places::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
    }
    // Reads the switch back from storage and not from the manager, so the tests see what was
    // really saved. A key that was never written gives an empty string, distinct from both "0" and
    // "1".
    static std::string switchValue() {
        return MXPConfig(Places::kConfigNameSpace).stringForKey(Places::kShowLocationKey).value_or("");
    }
    // A hidden icon does not count as shown even if it holds the right picture. The pictures
    // themselves are compared, against the skin's image for that key.
    static bool shows(const ui::ImageView& icon, const char* name) {
        return !icon.isHidden() && zqtest::samePicture(icon.image(), ZQCSkinImage::imageForKey(name));
    }
    void locate() {
        bool done = false;
        // The observer is added before locating starts, so the success notification cannot slip by
        // before anyone listens.
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            Places::kSuccessNotification, nullptr, [&](const base::Notification&) { done = true; });
        Places::sharedInstance()->autoLocate();
        services::LocationManager::simulateFix(30.25, 120.16, 10);
        // A failed ASSERT leaves only this helper, so the calling test would still go on to its
        // next line.
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    mediatest::ScopedToasts toasts_;
};

TEST_F(RichMediaTipViewTest, StartsLocatingThenShowsThePlace) {
    auto tip = Tip::create({0, 0, 300, 24}, Tip::kComposerPill);
    EXPECT_FALSE(tip->indicator()->isHidden());
    EXPECT_TRUE(tip->indicator()->isAnimating());
    EXPECT_TRUE(tip->tipIcon()->isHidden());
    EXPECT_EQ(tip->tipLabel()->text(), Tip::kLocatingText);

    tip->failLocating();
    EXPECT_TRUE(tip->indicator()->isHidden());
    EXPECT_TRUE(shows(*tip->tipIcon(), "icon_posts_pin_gray"));
    EXPECT_EQ(tip->tipLabel()->text(), Tip::kNoPlaceText);

    // `finishLocating()` takes no place as an argument, so the manager must already have one when
    // it is called. This also shows that an earlier failure does not stick.
    locate();
    tip->finishLocating();
    EXPECT_TRUE(shows(*tip->tipIcon(), "icon_posts_pin_blue"));
    EXPECT_EQ(tip->tipLabel()->text(), "湖畔书店");
}

TEST_F(RichMediaTipViewTest, StatesSwitchThePlaceOnAndOff) {
    auto tip = Tip::create({0, 0, 300, 30}, Tip::kReplyStrip);
    struct Case {
        int32_t state;
        const char* icon;
        const char* text;
        const char* stored;
    };
    // No place has been located here, so all three rows keep the no-place text, and only the icon
    // and the stored switch tell the states apart.
    const Case kCases[] = {{Tip::kShown, "icon_posts_pin_blue", Tip::kNoPlaceText, "1"},
                           {Tip::kNotShown, "icon_posts_pin_gray", Tip::kNoPlaceText, "0"},
                           {Tip::kShownInReply, "icon_posts_pin_blue", Tip::kNoPlaceText, "1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        // Hiding the tip first makes the next visibility check meaningful: the state change itself
        // has to bring it back.
        tip->setHidden(true);
        tip->resetTipWithType(c.state, nullptr);
        EXPECT_FALSE(tip->isHidden());
        EXPECT_TRUE(shows(*tip->tipIcon(), c.icon));
        EXPECT_EQ(tip->tipLabel()->text(), c.text);
        EXPECT_EQ(switchValue(), c.stored);
    }
    // Closing hides the tip even right after it was shown.
    tip->resetTipWithType(Tip::kClosed, nullptr);
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(switchValue(), "0");
    // 42 matches none of the states used above, and such a value still unhides the tip that was
    // just closed.
    tip->resetTipWithType(42, nullptr);
    EXPECT_FALSE(tip->isHidden());
}

// With a place list, closing picks its "no place" entry.
TEST_F(RichMediaTipViewTest, CloseButtonPicksTheNoPlaceEntry) {
    // Locating comes first so that the place list exists when the button is tapped.
    locate();
    auto tip = Tip::create({0, 0, 300, 30}, Tip::kReplyStrip);
    ASSERT_FALSE(tip->closeButton()->isHidden());
    tip->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(tip->isHidden());
    // Closing does not empty the list. It selects the entry named `kNoLocationName`, which stands
    // at the front, and the manager then reports itself as not located although a fix did arrive.
    EXPECT_EQ(Places::sharedInstance()->currentLocationItem()->name, Places::kNoLocationName);
    EXPECT_FALSE(Places::sharedInstance()->isLocated());
    EXPECT_TRUE(Places::sharedInstance()->positionInfoArray().front()->isChecked);
}

TEST_F(RichMediaTipViewTest, PillGrowsWithItsTextAndStripSpansTheView) {
    auto pill = Tip::create({15, 0, 300, 24}, Tip::kComposerPill);
    int taps = 0;
    pill->setLocationBlock([&] { ++taps; });
    pill->failLocating();
    pill->layoutIfNeeded();
    // The text width is read from the label and not written as a number, so the checks below hold
    // for any font.
    const double text = pill->tipLabel()->frame().width();
    EXPECT_GT(text, 0);
    EXPECT_EQ(pill->tipLabel()->frame().x(), 7 + 20 + 5);
    EXPECT_EQ(pill->tipIcon()->frame(), (ui::Rect{7, 2, 20, 20}));
    // The pill's width comes from its content: 7 before the icon, 20 for the icon, a gap of 5, the
    // text and 10 after it. A text of 60 points would give 102, whatever the 300 passed to
    // `create`.
    EXPECT_EQ(pill->bgButton()->frame(), (ui::Rect{0, 0, 7 + 20 + 5 + text + 10, 24}));
    EXPECT_TRUE(pill->separatorLineView()->isHidden());
    EXPECT_TRUE(pill->closeButton()->isHidden());
    EXPECT_TRUE(pill->bgButton()->backgroundImageForState(ui::ControlState::Normal));
    pill->bgButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);

    auto strip = Tip::create({0, 0, 320, 30}, Tip::kReplyStrip);
    strip->layoutIfNeeded();
    EXPECT_FALSE(strip->separatorLineView()->isHidden());
    EXPECT_EQ(strip->separatorLineView()->frame().width(), 320);
    // The close button is a 30-point square at the right edge, so it starts at 320 - 30 = 290.
    EXPECT_EQ(strip->closeButton()->frame(), (ui::Rect{290, 0, 30, 30}));
    EXPECT_EQ(strip->indicator()->frame().maxX(), 320);
    EXPECT_FALSE(strip->bgButton()->backgroundImageForState(ui::ControlState::Normal));
    // Passes either with the site icon showing or with the icon hidden, since this strip was never
    // given a state.
    EXPECT_TRUE(shows(*strip->tipIcon(), "icon_tips_site") || strip->tipIcon()->isHidden());
}

} // namespace
