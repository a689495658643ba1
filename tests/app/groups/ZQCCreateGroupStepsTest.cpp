/*
 * Walks the type, name and introduction steps of creating a group with simulated taps and keyboard
 * input. A test opens a step with open(), which pushes it with the shared params_, then checks the
 * screen and the entries the step left in params_->fields. That dictionary is the only thing
 * handed from one screen to the next, so the table-driven tests pop to the root and make new
 * params_ before each case. Input runs through the shared keyboard, and settle() follows it so
 * that the checks read a finished state.
 */
#include "app/groups/CreateGroupTestSupport.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupIntroduceViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupTypeSelectViewController.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/Utf16.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

namespace {

// Times counts pieces, not bytes: repeated("景", 10) is ten characters but thirty bytes of UTF-8.
std::string repeated(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class CreateGroupStepsTest : public zqtest::CreateGroupTest {
protected:
    std::shared_ptr<ZQCCreateGroupFlowParams> params_ = ZQCCreateGroupFlowParams::create();

    // Pushes the step, lets the push finish and casts the top screen to the expected class. A
    // wrong class gives null and a failed EXPECT; ASSERT cannot be used in a function that returns
    // a value, so callers assert the result before using it.
    template <class Screen> std::shared_ptr<Screen> open(int step) {
        ZQCCreateGroupFlowController::pushNextStep(step, params_, navigation_, {});
        settle();
        auto screen = top<Screen>();
        EXPECT_TRUE(screen);
        return screen;
    }

    // Taps the input and types `text` in one burst, as a paste would.
    void typeInto(const ui::View& input, const std::string& text) {
        tapView(input);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        ui::Keyboard::shared().type(text);
        settle();
    }
};

// Each button follows its own right, while the tips show in every case. With "forum group only"
// the official button is disabled, so tapping it must log nothing and leave the type step on top.
TEST_F(CreateGroupStepsTest, TypeChoiceFollowsTheOwnersRights) {
    struct Case {
        const char* name;
        bool normal, official;
    };
    const Case cases[] = {{"no right", false, false}, {"forum group only", true, false}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's screen, so top() can only find the one opened below.
        navigation_->popToRootViewController(false);
        settle();
        params_ = ZQCCreateGroupFlowParams::create();
        params_->imGroupPermItem = perm(true, c.normal, c.official, false);
        params_->imGroupPermItem->createNormalGroupTip = "还差2级";
        params_->imGroupPermItem->createOfficalGroupTip = "仅限吧主";
        auto screen = open<ZQCGroupTypeSelectViewController>(ZQCCreateGroupFlowController::kStepTypeSelect);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->forumGroupButton()->isEnabled(), c.normal);
        EXPECT_EQ(screen->officialGroupButton()->isEnabled(), c.official);
        EXPECT_EQ(screen->forumGroupTip()->text(), "还差2级");
        EXPECT_EQ(screen->officialGroupTip()->text(), "仅限吧主");
        // The place of a group made from here starts hidden.
        EXPECT_EQ(params_->fields->lookup("flag"), base::Value(1));
        // Clears the log after the screen has opened, so only what the tap itself logs is
        // compared.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        tapView(*screen->officialGroupButton());
        if (c.official) {
            EXPECT_EQ(loggedStats(), std::vector<std::string>{"create_g_official"});
            EXPECT_EQ(params_->fields->lookup("groupType"), base::Value(4));
            // Only leaving the type step is checked here, not which step comes next.
            EXPECT_NE(top<ZQCCreateGroupFlowBaseViewController>(), screen);
        } else {
            EXPECT_TRUE(loggedStats().empty());
            EXPECT_EQ(topStep(), screen);
        }
    }
}

// Covers the weight limits of a name, the trimming and what the right button does. A row with a
// null sent is a refusal: the toast shows, no name is stored and the screen stays.
TEST_F(CreateGroupStepsTest, NameTypingAndGoingOn) {
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
        bool selected;
        const char* toast;
        const char* sent;
    };
    // A CJK character weighs as much as two Latin letters, so the upper limit is ten of the first
    // or twenty of the second. "ab" weighs one and misses the minimum of two, while three blanks
    // reach it and select the button, to be refused only when going on.
    const Case cases[] = {
        {"two CJK characters", "风景", "风景", true, "", "风景"},
        {"two Latin letters weigh one", "ab", "ab", false, "群名称最少2个字", nullptr},
        {"empty", "", "", false, "群名称最少2个字", nullptr},
        // Blanks weigh as letters while typing; going on trims them.
        {"only blanks", " \t ", " \t ", true, "群名称不允许全部是空格", nullptr},
        {"blanks around are trimmed", "  风景  ", "  风景  ", true, "", "风景"},
        {"an eleventh CJK character is cut", repeated("景", 11), repeated("景", 10), true, "", "景景景景景景景景景景"},
        {"twenty-one letters are cut to twenty", repeated("a", 21), repeated("a", 20), true, "",
         "aaaaaaaaaaaaaaaaaaaa"},
        // An emoji that no longer fits goes whole, never half.
        {"an emoji at the limit", repeated("风", 9) + "😀", repeated("风", 9), true, "", "风风风风风风风风风"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation_->popToRootViewController(false);
        settle();
        // Removes a toast left by the previous case; the accepted names expect an empty toast
        // text.
        ZQCProgressHUD::resetForTesting();
        params_ = ZQCCreateGroupFlowParams::create();
        auto screen = open<ZQCGroupNameSetViewController>(ZQCCreateGroupFlowController::kStepNameSet);
        ASSERT_TRUE(screen);
        // The empty case never opens the keyboard, so it checks the button as the screen first
        // shows it.
        if (!c.typed.empty())
            typeInto(*screen->nameTextField(), c.typed);
        EXPECT_EQ(screen->nameTextField()->text(), c.shown);
        // A cut in the middle of a character would leave broken UTF-8 that a comparison of lengths
        // could miss.
        EXPECT_TRUE(base::isValidUtf8(screen->nameTextField()->text()));
        EXPECT_EQ(screen->rightItemButton()->isSelected(), c.selected);
        tapRightButton();
        EXPECT_EQ(toastText(), c.toast);
        if (c.sent) {
            EXPECT_EQ(params_->fields->lookup("name"), base::Value(c.sent));
            EXPECT_TRUE(top<ZQCGroupIntroduceViewController>());
        } else {
            // A refused name must not reach the fields, not even as an empty entry.
            EXPECT_FALSE(params_->fields->contains("name"));
            EXPECT_EQ(topStep(), screen);
        }
    }
}

// Nine characters plus the marked "jingjing" weigh thirteen, over the limit of ten, yet stay whole
// while composing. The commit turns the marked part into two characters, eleven in all, and the
// last one is cut; the tenth is again 景, hence ten equal characters.
TEST_F(CreateGroupStepsTest, ComposingIsNeitherCutNorCounted) {
    auto screen = open<ZQCGroupNameSetViewController>(ZQCCreateGroupFlowController::kStepNameSet);
    ASSERT_TRUE(screen);
    typeInto(*screen->nameTextField(), repeated("景", 9));
    ui::Keyboard::shared().setMarkedText("jingjing");
    settle();
    EXPECT_EQ(screen->nameTextField()->text(), repeated("景", 9) + "jingjing");
    ui::Keyboard::shared().commitMarkedText("景色");
    settle();
    EXPECT_EQ(screen->nameTextField()->text(), repeated("景", 10));
}

// Unlike the name, the introduction counts UTF-16 units, so a CJK character and a letter both
// count one. Fifteen units select the button and 300 is the most that is kept.
TEST_F(CreateGroupStepsTest, IntroductionCounterAndLimits) {
    struct Case {
        const char* name;
        std::string typed;
        size_t kept;
        bool selected;
        const char* counter; // nullptr: hidden
        bool counterAtLimit;
    };
    // The counter shows what is left, from 250 units on: 300 - 250 gives "50". The emoji takes two
    // units, so 299 + 2 would be 301; it is dropped, 299 stay and the counter reads "1" in its
    // normal colour.
    const Case cases[] = {
        {"fourteen", repeated("介", 14), 14, false, nullptr, false},
        {"fifteen", repeated("介", 15), 15, true, nullptr, false},
        {"249 hide the counter", repeated("a", 249), 249, true, nullptr, false},
        {"250 show 50", repeated("a", 250), 250, true, "50", false},
        {"exactly 300", repeated("介", 300), 300, true, "0", true},
        {"a paste of 400 keeps 300", repeated("b", 400), 300, true, "0", true},
        // The emoji would end past 300: it goes whole.
        {"an emoji across the limit", repeated("a", 299) + "😀", 299, true, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation_->popToRootViewController(false);
        settle();
        params_ = ZQCCreateGroupFlowParams::create();
        auto screen = open<ZQCGroupIntroduceViewController>(ZQCCreateGroupFlowController::kStepIntroduce);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->placeholderLabel()->isHidden());
        typeInto(*screen->introTextView(), c.typed);
        const std::string text = screen->introTextView()->text();
        // Measured in UTF-16 units because size() counts bytes: 300 times 介 would give 900.
        EXPECT_EQ(base::utf16Length(text), c.kept);
        EXPECT_TRUE(base::isValidUtf8(text));
        EXPECT_TRUE(screen->placeholderLabel()->isHidden());
        EXPECT_EQ(screen->rightItemButton()->isSelected(), c.selected);
        EXPECT_EQ(!screen->textNumCountLabel()->isHidden(), c.counter != nullptr);
        if (c.counter) {
            EXPECT_EQ(screen->textNumCountLabel()->text(), c.counter);
            // The colour changes only when nothing is left, not as soon as the counter appears.
            EXPECT_EQ(screen->textNumCountLabel()->textColor(),
                      c.counterAtLimit ? ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other)
                                       : ZQCResColor::contColorForKey("D"));
        }
    }
}

// Fourteen characters are refused and one more makes the minimum of fifteen. Leaving by going back
// must store the text too, since nothing was confirmed with the right button.
TEST_F(CreateGroupStepsTest, IntroductionGoesOnAndSurvivesGoingBack) {
    auto screen = open<ZQCGroupIntroduceViewController>(ZQCCreateGroupFlowController::kStepIntroduce);
    ASSERT_TRUE(screen);
    typeInto(*screen->introTextView(), repeated("介", 14));
    tapRightButton();
    EXPECT_EQ(toastText(), "群介绍最少15个字");
    EXPECT_EQ(topStep(), screen);

    // Typed without another tap: the refusal must have left the input editing with its text in
    // place.
    ui::Keyboard::shared().type("绍");
    settle();
    // Back to the name step and forward again: a new screen shows the text.
    navigation_->popViewController(false);
    settle();
    EXPECT_EQ(params_->fields->lookup("intro"), base::Value(repeated("介", 14) + "绍"));
    // Opened with the same params_, the only link between the two screens.
    auto again = open<ZQCGroupIntroduceViewController>(ZQCCreateGroupFlowController::kStepIntroduce);
    ASSERT_TRUE(again);
    EXPECT_NE(again, screen);
    EXPECT_EQ(again->introTextView()->text(), repeated("介", 14) + "绍");
    EXPECT_TRUE(again->placeholderLabel()->isHidden());
    EXPECT_TRUE(again->rightItemButton()->isSelected());
}

// A tap on the field keeps the keyboard, a tap on empty space closes it and leaves the content
// unscrolled.
TEST_F(CreateGroupStepsTest, TapBesideTheInputClosesTheKeyboard) {
    auto screen = open<ZQCGroupNameSetViewController>(ZQCCreateGroupFlowController::kStepNameSet);
    ASSERT_TRUE(screen);
    tapView(*screen->nameTextField());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen->currentKeyboardHeight(), static_cast<int64_t>(ui::Keyboard::shownFrame().height()));
    // A tap on the field itself keeps it editing.
    tapView(*screen->nameTextField());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    // A point near the bottom left, away from the name field, converted out of the screen view's
    // own coordinates for the tap.
    const auto blank = screen->view()->convertPointToView({20, screen->view()->bounds().height() - 40}, nullptr);
    touches_.tap(blank);
    settle();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen->scrollView()->contentOffset().y, 0);
}

} // namespace
