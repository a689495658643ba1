/*
 * Checks what the empty group list view shows in each of its states. A state is set either by list
 * type and ownership or as the visitor state, and the tests read the two labels, the button and
 * the picture back, with a hidden control read as no text. Views are reused between states, so the
 * checks also cover what a state change must reset and what it leaves alone.
 */
#include "app/groups/ZQCNOGroupListDataView.h"

#include "app/cells/CellTestSupport.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class CreateGroupRecorder : public ZQCNOGroupListDataViewDelegate {
public:
    void delegateCreateGroup() override { ++presses; }
    int presses = 0;
};

class ZQCNOGroupListDataViewTest : public zqtest::CellTest {
protected:
    // A label's text, or nothing when it is hidden.
    static std::optional<std::string> shown(const ui::Label& label) {
        return label.isHidden() ? std::nullopt : std::optional<std::string>(label.text());
    }
    // The title is itself optional, so a visible button without a title also reads as nothing.
    static std::optional<std::string> shown(const ui::Button& button) {
        return button.isHidden() ? std::nullopt : button.currentTitle();
    }
};

TEST_F(ZQCNOGroupListDataViewTest, TextsFollowTheListTypeAndOwnership) {
    struct Case {
        int32_t type;
        bool owner;
        std::optional<std::string> first;
        std::optional<std::string> second;
        std::optional<std::string> button;
    };
    const Case cases[] = {
        {1, false, "本吧还没有群组", "马上创建本吧第一个群组", "创建群组"},
        {2, true, "本吧还没有群组", "马上创建本吧第一个群组", "创建群组"},
        {3, true, "快速建立官方群组，吧内沟通更方便", std::nullopt, "创建官方群组"},
        {3, false, "本吧还没有官方群组", "快号召吧主建群，吧内沟通更方便", std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace number joins both inputs: type 3 gives 31 for an owner and 30 otherwise.
        SCOPED_TRACE(c.type * 10 + c.owner);
        // Each view first shows another state, so nothing of it may remain.
        auto view = ZQCNOGroupListDataView::create({0, 41, 768, 1024});
        view->setVisitorsEmotionView();
        view->setNodaViewWith(c.type == 3 ? 1 : 3, !c.owner);
        view->setNodaViewWith(c.type, c.owner);
        EXPECT_EQ(shown(*view->firstLabel()), c.first);
        EXPECT_EQ(shown(*view->secondLabel()), c.second);
        EXPECT_EQ(shown(*view->createButton()), c.button);
        EXPECT_EQ(view->pictureView()->image(), ZQCSkinImage::imageForKey("pic_emotion03"));
        // The button sits 20 below the lowest label in use, so it moves up when there is no second
        // line.
        const auto& above = c.second ? view->secondLabel() : view->firstLabel();
        EXPECT_EQ(view->createButton()->frame().origin.y, above->frame().maxY() + 20);
    }
}

TEST_F(ZQCNOGroupListDataViewTest, AVisitorIsAskedToLogInAndOtherTypesChangeNoText) {
    auto view = ZQCNOGroupListDataView::create({0, 41, 768, 1024});
    auto recorder = std::make_shared<CreateGroupRecorder>();
    view->setCreateGroupDelegate(recorder);
    view->setVisitorsEmotionView();
    EXPECT_EQ(shown(*view->firstLabel()), std::nullopt);
    EXPECT_EQ(shown(*view->secondLabel()), "您还没有登录");
    EXPECT_EQ(shown(*view->createButton()), "登录查看更多");
    EXPECT_EQ(view->pictureView()->image(), ZQCSkinImage::imageForKey("pic_emotion05"));
    view->createButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder->presses, 1);

    view->setNodaViewWith(7, true);
    // Type 7 has no texts of its own. Both labels are shown as they were, so the first is empty
    // and the second keeps the visitor text, while the button does get the general title.
    EXPECT_EQ(shown(*view->firstLabel()), "") << "shown again, its text unchanged";
    EXPECT_EQ(shown(*view->secondLabel()), "您还没有登录");
    EXPECT_EQ(shown(*view->createButton()), "创建群组");
    EXPECT_EQ(view->viewWithTag(ZQCNOGroupListDataView::kButtonTag), view->createButton());
}

} // namespace
