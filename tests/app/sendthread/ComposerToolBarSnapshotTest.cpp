#include "ComposerToolBarTestSupport.h"

#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/items/ZQCUserItem.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// The composer's tool bar and the panels behind it as a person sees them.
class ComposerToolBarSnapshotTest : public zqtest::SnapshotTest<composertest::ComposerToolBarFixture> {
protected:
    ComposerToolBarSnapshotTest() : SnapshotTest("composer") {}

    void SetUp() override {
        SnapshotTest::SetUp();
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        base::UserDefaults::standard().removeObject(ZQCBubbleTipView::kExpireDateKey);
    }
    void TearDown() override {
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        SnapshotTest::TearDown();
    }
};

TEST_F(ComposerToolBarSnapshotTest, TheToolBarOverTheKeyboardAndEachPanel) {
    auto config = forumParameters();
    config->isUsingTail = true;
    openOnScreen(*config);
    composer_->titleField()->setText("周末去湖边");
    composer_->contentView()->setText("天气真好#(太开心) 一起去吗");
    shoot("composer_toolbar_keyboard");

    tap(composer_->emojiButton());
    shoot("composer_emoticon_panel");

    composer_->contentView()->setSelectedRange({base::utf16Length(composer_->contentView()->text()), 0});
    auto anna = std::make_shared<ZQCUserItem>();
    anna->uNameShow = "摄影小王";
    composer_->selectedPersons(std::vector<ZQCChosenPerson>{std::string("摄影小王"), std::string("阿青")}, {anna});
    tap(composer_->privilegeButton());
    shoot("composer_member_panel");

    tap(composer_->memberPanel()->bubbleButton());
    shoot("composer_bubble_list");

    tap(composer_->privilegeButton());
    tap(composer_->memberPanel()->tailButton());
    shoot("composer_tail_panel");
}

TEST_F(ComposerToolBarSnapshotTest, ABubbleBehindTheText) {
    auto config = forumParameters();
    config->setBubbleUrl(std::string(server_.baseUrl() + "/pic/bubble.png"), std::string("80_100_52_50_190"),
                         std::string("0"));
    openOnScreen(*config);
    composer_->contentView()->setText("带着气泡发的贴 @阿青 ");
    tap(composer_->attButton());
    shoot("composer_bubble_preview");
}

} // namespace
