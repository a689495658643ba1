/*
 * Exercises the dialog for banning a user or deleting a post: its wording and layout by type, the
 * values it reports and the way it closes. A test creates the view through shown(), drives it by
 * calling its button and touch handlers directly, and reads the outcome from the recorder.
 * Confirming and cancelling both arrive through okBtnClick(), so the first number of a recorded
 * pair tells them apart.
 */
#include "app/widgets/PbAlertView.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Event.h"

#include <gtest/gtest.h>

namespace {

// Keeps the type and the ban length in days, in order of arrival. A ban that is confirmed reports
// type 2, and closing without confirming reports type 3 with 0 days.
class AlertRecorder : public PbAlertViewDelegate {
public:
    std::vector<std::pair<int32_t, int32_t>> calls;
    void okBtnClick(int32_t type, int32_t banTag, const std::shared_ptr<base::Dictionary>&) override {
        calls.emplace_back(type, banTag);
    }
};

class PbAlertViewTest : public zqtest::ScreenTest {
protected:
    std::shared_ptr<PbAlertView> shown(int32_t type, bool smallManager = false, bool fromFloor = false,
                                       bool isDeletePB = false) {
        auto data = base::Dictionary::create();
        data->set("name", "路人甲");
        // The role is passed as the text "1" or "0". With "1" the ban dialog offers a single day
        // and no longer bans.
        data->set("small_manager", smallManager ? "1" : "0");
        auto view = PbAlertView::create(type, recorder_, data, fromFloor, isDeletePB);
        window_->addSubview(view);
        return view;
    }
    // A button without a title gives an empty string, so the list still has one entry for each
    // button.
    static std::vector<std::string> dayTitles(const PbAlertView& view) {
        std::vector<std::string> titles;
        for (const auto& button : view.dateButtons())
            titles.push_back(button->currentTitle().value_or(""));
        return titles;
    }
    std::shared_ptr<AlertRecorder> recorder_ = std::make_shared<AlertRecorder>();
};

TEST_F(PbAlertViewTest, BanDialogReportsTheChosenLength) {
    auto small = shown(PbAlertView::kBanType, true);
    EXPECT_EQ(dayTitles(*small), (std::vector<std::string>{"1天"}));
    small->okBtnPressed();
    EXPECT_EQ(recorder_->calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}})) << "no length chosen: 0 days";

    auto ban = shown(PbAlertView::kBanType);
    EXPECT_EQ(dayTitles(*ban), (std::vector<std::string>{"1天", "3天", "10天"}));
    // Centred on the 768 by 1024 screen: (768 - 288) / 2 = 240, and (1024 - 285) / 2 = 369.5,
    // which is cut to 369.
    EXPECT_EQ(ban->alertView()->frame(), ui::Rect(240, 369, 288, 285));
    EXPECT_EQ(ban->okBtn()->frame(), ui::Rect(145, 240, 143, 44));
    // Choosing a second length must clear the first, as one length at most can be reported.
    ban->dateSelect(ban->dateButtons()[1]);
    ban->dateSelect(ban->dateButtons()[2]);
    EXPECT_FALSE(ban->dateButtons()[1]->isSelected());
    EXPECT_TRUE(ban->dateButtons()[2]->isSelected());
    ban->okBtnPressed();
    // The value is the number of days on the button, 10, and not its index, 2.
    EXPECT_EQ(recorder_->calls.back(), std::make_pair(2, 10));
}

TEST_F(PbAlertViewTest, DeleteQuestionByKind) {
    struct Case {
        bool fromFloor;
        bool isDeletePB;
        const char* question;
    };
    // The flags choose between asking about a floor, a reply and a whole thread. The thread
    // question is reached with both flags set.
    const Case cases[] = {
        {false, false, "你是否确定删除此楼？"},
        {true, false, "你是否确定删除此回复？"},
        {true, true, "你是否确定删除此贴？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        auto view = shown(PbAlertView::kDeleteType, false, c.fromFloor, c.isDeletePB);
        auto question = std::dynamic_pointer_cast<ui::Label>(view->alertView()->viewWithTag(PbAlertView::kQuestionTag));
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text(), c.question);
        EXPECT_EQ(view->alertView()->frame().size.height, 145);
        view->removeFromSuperview();
    }
    // A type with no dialog of its own leaves alertView() null, though the covering view is still
    // made at full size.
    auto none = shown(7);
    EXPECT_FALSE(none->alertView());
    EXPECT_EQ(none->frame(), ui::Rect(0, 0, 768, 1024)) << "it still covers the screen";
}

// Closing takes the covering view away too, so later touches reach the
// screen below instead of being reported as more cancels.
TEST_F(PbAlertViewTest, ClosingRemovesTheWholeView) {
    auto view = shown(PbAlertView::kDeleteType);
    // A touch on the cover counts as cancelling, even with no touches in the set.
    view->touchesBegan({}, ui::Event());
    EXPECT_EQ(recorder_->calls, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}}));
    EXPECT_FALSE(view->superview());
    // The middle of the screen must no longer lead to the closed view.
    EXPECT_FALSE(window_->hitTest({384, 512}, nullptr).get() == view.get());

    auto again = shown(PbAlertView::kBanType);
    // The ban dialog's cancel button ends the same way: view removed, type 3 and 0 days reported.
    again->cancleBtnPressed();
    EXPECT_FALSE(again->superview());
    EXPECT_EQ(recorder_->calls.back(), std::make_pair(3, 0));
}

} // namespace
