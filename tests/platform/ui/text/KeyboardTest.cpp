/*
 * Drives the on-screen keyboard through focus changes and checks its visibility, its frame, the
 * notifications it posts and the input that receives its keys. Giving a text input the focus
 * raises the keyboard and taking the focus away lowers it. The will-notifications come at once,
 * the did-notifications only when the fixture's clock has passed the animation time. The fixture
 * records each post as text, and taking the posts empties the record for the next step.
 */
#include "../TextInputFixture.h"

#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

using ui::Keyboard;
using ui::Rect;

namespace {

// A view that takes the focus without being a text input.
class FocusView : public ui::View {
public:
    static std::shared_ptr<FocusView> create() { return std::shared_ptr<FocusView>(new FocusView(Rect(0, 0, 10, 10))); }
    bool canBecomeFirstResponder() const override { return true; }

protected:
    using View::View;
};

class KeyboardTest : public zqtest::TextInputTest {
protected:
    // Each of the six notifications is recorded with its begin and end frames, so one string
    // comparison checks name, order and both frames. The two inputs share a window, which lets
    // focus pass from one to the other.
    KeyboardTest() {
        for (const char* name :
             {Keyboard::kWillChangeFrameNotification, Keyboard::kWillShowNotification, Keyboard::kWillHideNotification,
              Keyboard::kDidChangeFrameNotification, Keyboard::kDidShowNotification, Keyboard::kDidHideNotification}) {
            observe(name, [](const base::Notification& note) {
                return ui::toString(Keyboard::frameIn(note, Keyboard::kFrameBeginUserInfoKey)) + " -> " +
                       ui::toString(Keyboard::frameIn(note, Keyboard::kFrameEndUserInfoKey));
            });
        }
        first_ = ui::TextField::create(Rect(10, 10, 200, 30));
        second_ = ui::TextView::create(Rect(10, 60, 200, 100));
        window_->addSubview(first_);
        window_->addSubview(second_);
    }

    std::shared_ptr<ui::TextField> first_;
    std::shared_ptr<ui::TextView> second_;
};

// The frames as ui::toString writes them, origin then size. On the 768 × 1024 screen the keyboard
// is 264 high, so it rests at 1024 when down and at 1024 - 264 = 760 when up.
const std::string kDown = "{{0, 1024}, {768, 264}}";
const std::string kUp = "{{0, 760}, {768, 264}}";

TEST_F(KeyboardTest, ComesUpAndGoesDownWithTheFrameNotifications) {
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(keyboard().frame(), Rect(0, 1024, 768, 264));

    ASSERT_TRUE(first_->becomeFirstResponder());
    EXPECT_TRUE(keyboard().isVisible());
    EXPECT_EQ(keyboard().frame(), Rect(0, 760, 768, 264));
    EXPECT_EQ(keyboard().input(), first_);
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UIKeyboardWillChangeFrameNotification " + kDown + " -> " + kUp,
                                                     "UIKeyboardWillShowNotification " + kDown + " -> " + kUp}));
    // The animation lasts 0.25 seconds: nothing may arrive at 0.2, and the further 0.05 completes
    // it.
    time_.advance(0.2);
    EXPECT_TRUE(posts.empty()) << "did-notifications wait for the animation";
    time_.advance(0.05);
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UIKeyboardDidChangeFrameNotification " + kDown + " -> " + kUp,
                                                     "UIKeyboardDidShowNotification " + kDown + " -> " + kUp}));

    ASSERT_TRUE(first_->resignFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(keyboard().input(), nullptr);
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UIKeyboardWillChangeFrameNotification " + kUp + " -> " + kDown,
                                                     "UIKeyboardWillHideNotification " + kUp + " -> " + kDown}));
    time_.advance(0.25);
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UIKeyboardDidChangeFrameNotification " + kUp + " -> " + kDown,
                                                     "UIKeyboardDidHideNotification " + kUp + " -> " + kDown}));
}

TEST_F(KeyboardTest, UserInfoCarriesTheDurationAndCurve) {
    zqtest::NotificationRecorder recorder({Keyboard::kWillShowNotification});
    // A reference to the recorder's own list, so it also shows the posts made after this line.
    const auto& seen = recorder.posts();
    ASSERT_TRUE(first_->becomeFirstResponder());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].userInfoValue(Keyboard::kAnimationDurationUserInfoKey), base::Value(0.25));
    EXPECT_EQ(seen[0].userInfoValue(Keyboard::kAnimationCurveUserInfoKey), base::Value(7));
    EXPECT_EQ(seen[0].object(), nullptr);
}

TEST_F(KeyboardTest, StaysUpWhileFocusMovesBetweenInputs) {
    ASSERT_TRUE(first_->becomeFirstResponder());
    // Lets the did-notifications of the first start arrive before the record is cleared; otherwise
    // they would turn up below and look like posts caused by the move.
    time_.advance(1);
    posts.clear();

    ASSERT_TRUE(second_->becomeFirstResponder());
    EXPECT_FALSE(first_->isEditing());
    EXPECT_TRUE(keyboard().isVisible());
    EXPECT_EQ(keyboard().input(), second_);
    ASSERT_TRUE(first_->becomeFirstResponder());
    time_.advance(1);
    EXPECT_TRUE(posts.empty());

    // Focus that goes to something else takes the keyboard down.
    auto other = FocusView::create();
    window_->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    // Just the two will-notifications, as the clock has not moved since the focus changed.
    EXPECT_EQ(takePosts().size(), 2u);

    // So does an input that goes away while editing, window and all.
    ASSERT_TRUE(first_->becomeFirstResponder());
    // The test's own references to the fields go before the window, since they would keep the
    // fields alive after it.
    first_.reset();
    second_.reset();
    window_.reset();
    EXPECT_FALSE(keyboard().isVisible());
}

// The keyboard is sent down 0.1 seconds into its rise. The hide still begins from the full shown
// frame, not from a point along the way, and a second later only the hide's did-notifications have
// come.
TEST_F(KeyboardTest, GoingDownHalfwayDropsTheShowsDidNotifications) {
    ASSERT_TRUE(first_->becomeFirstResponder());
    time_.advance(0.1);
    ASSERT_TRUE(first_->resignFirstResponder());
    time_.advance(1);
    EXPECT_EQ(takePosts(), (std::vector<std::string>{
                               "UIKeyboardWillChangeFrameNotification " + kDown + " -> " + kUp,
                               "UIKeyboardWillShowNotification " + kDown + " -> " + kUp,
                               "UIKeyboardWillChangeFrameNotification " + kUp + " -> " + kDown,
                               "UIKeyboardWillHideNotification " + kUp + " -> " + kDown,
                               "UIKeyboardDidChangeFrameNotification " + kUp + " -> " + kDown,
                               "UIKeyboardDidHideNotification " + kUp + " -> " + kDown,
                           }));
}

TEST_F(KeyboardTest, KeysGoToTheInputBeingEdited) {
    // Without an input each call reports false rather than failing, so a caller can tell that the
    // key went nowhere.
    EXPECT_FALSE(keyboard().type("x")) << "no input";
    EXPECT_FALSE(keyboard().setMarkedText("x"));
    EXPECT_FALSE(keyboard().commitMarkedText());

    ASSERT_TRUE(second_->becomeFirstResponder());
    EXPECT_TRUE(keyboard().type("a"));
    keyboard().pressReturn();
    EXPECT_TRUE(keyboard().paste("b"));
    EXPECT_FALSE(keyboard().commitMarkedText()) << "nothing composed";
    EXPECT_EQ(second_->text(), "a\nb");

    // Composed text goes to the newly focused field and stays when committed, while the text view
    // keeps what was typed into it earlier.
    ASSERT_TRUE(first_->becomeFirstResponder());
    EXPECT_TRUE(keyboard().setMarkedText("zh"));
    EXPECT_TRUE(keyboard().commitMarkedText());
    EXPECT_EQ(first_->text(), "zh");
    EXPECT_EQ(second_->text(), "a\nb");
}

// The editing input's accessory view sits in the keyboard's container along
// the top of the keys; the container empties as the keyboard goes down, and
// an input without one leaves it empty.
TEST_F(KeyboardTest, HoldsTheEditingInputsAccessoryViewOverTheKeys) {
    auto accessory = ui::View::create(Rect(0, 0, 10, 44));
    first_->setInputAccessoryView(accessory);
    const auto& container = keyboard().containerView();
    EXPECT_EQ(container->frame(), Rect(0, 1024, 768, 264)) << "down";

    ASSERT_TRUE(first_->becomeFirstResponder());
    EXPECT_EQ(accessory->superview(), container);
    // The container grows upwards by the accessory's height: 760 - 44 = 716 for the top and 264 +
    // 44 = 308 for the height. The accessory keeps its 44 but is stretched from 10 to the full 768
    // wide.
    EXPECT_EQ(container->frame(), Rect(0, 716, 768, 308));
    EXPECT_EQ(accessory->frame(), Rect(0, 0, 768, 44));
    // The keyboard puts its container in no window of its own accord.
    EXPECT_EQ(container->window(), nullptr);

    // Focus moving straight on swaps what the container holds.
    ASSERT_TRUE(second_->becomeFirstResponder());
    EXPECT_EQ(accessory->superview(), nullptr);
    EXPECT_TRUE(container->subviews().empty());
    // Without an accessory the container is back to the size of the keys alone.
    EXPECT_EQ(container->frame(), Rect(0, 760, 768, 264));
    ASSERT_TRUE(first_->becomeFirstResponder());
    EXPECT_EQ(accessory->superview(), container);

    // An empty accessory view still shows that the keyboard is up for it;
    // a container the caller moved comes back with the next start.
    auto empty = ui::View::create();
    second_->setInputAccessoryView(empty);
    ASSERT_TRUE(second_->becomeFirstResponder());
    EXPECT_EQ(empty->superview(), container);
    // Pushes the container a screen's width aside, as a caller might; going down must put it back
    // at the left edge.
    container->setFrame(container->frame().offsetBy(768, 0));
    ASSERT_TRUE(second_->resignFirstResponder());
    EXPECT_EQ(empty->superview(), nullptr);
    EXPECT_EQ(container->frame(), Rect(0, 1024, 768, 264));
    ASSERT_TRUE(second_->becomeFirstResponder());
    EXPECT_EQ(container->frame(), Rect(0, 760, 768, 264));

    // An input that leaves its window while editing takes it out too.
    second_->removeFromSuperview();
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_EQ(empty->superview(), nullptr);
}

// The shown frame sits at the bottom of the screen: lying down, the pad gives 768 - 352 = 416 for
// the top. The hidden frame has the same size and starts at the screen's lower edge.
TEST(KeyboardFrame, FollowsTheScreen) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        Rect shown;
    };
    const Case kCases[] = {
        {"pad upright", {"pad", {768, 1024}, 2, ui::UserInterfaceIdiom::Pad}, Rect(0, 760, 768, 264)},
        {"pad lying", {"pad", {1024, 768}, 2, ui::UserInterfaceIdiom::Pad}, Rect(0, 416, 1024, 352)},
        {"phone", {"phone", {320, 480}, 2, ui::UserInterfaceIdiom::Phone}, Rect(0, 264, 320, 216)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ui::Screen::setMainProfile(c.profile);
        EXPECT_EQ(Keyboard::shownFrame(), c.shown);
        EXPECT_EQ(Keyboard::hiddenFrame(), Rect(0, c.shown.maxY(), c.shown.width(), c.shown.height()));
    }
    // The profile belongs to the whole process, so it is put back for the tests that run later.
    ui::Screen::resetForTesting();
}

} // namespace
