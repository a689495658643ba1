/*
 * Takes pictures of the composer's tool bar, the panels it opens and a bubble drawn behind the
 * text. Unlike the text, which is set from code, the panels are reached with tap(), so each button
 * has to be on screen when its turn comes and the order of taps is part of the test. The bubble
 * pictures come from the peer, so shots that show them wait until the images have arrived.
 */
#include "ComposerToolBarTestSupport.h"

#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/items/ZQCUserItem.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/themes/ZQCBubbleListItemView.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "peer/BubbleCommands.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The composer's tool bar and the panels behind it as a person sees them.
class ComposerToolBarSnapshotTest : public zqtest::SnapshotTest<composertest::ComposerToolBarFixture> {
protected:
    ComposerToolBarSnapshotTest() : SnapshotTest("composer") {}

    // The base SetUp() runs first because the bubble commands need its server_ and pictures_. The
    // bubble view is a shared instance and the tip's expiry date lives in the user defaults, so
    // both are put into a known state; otherwise an earlier run could change what the pictures
    // show.
    void SetUp() override {
        SnapshotTest::SetUp();
        ZQCBubbleListView::resetForTesting();
        bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_);
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        base::UserDefaults::standard().removeObject(ZQCBubbleTipView::kExpireDateKey);
    }
    void TearDown() override {
        ZQCBubbleListView::resetForTesting();
        SnapshotTest::TearDown();
    }

    std::shared_ptr<peer::BubbleCommands> bubbles_;
};

TEST_F(ComposerToolBarSnapshotTest, TheToolBarOverTheKeyboardAndEachPanel) {
    auto config = forumParameters();
    // Set before opening, because the tail panel at the end of this test belongs to a composer
    // that was told to use tails.
    config->isUsingTail = true;
    openOnScreen(*config);
    composer_->titleField()->setText("周末去湖边");
    composer_->contentView()->setText("天气真好#(太开心) 一起去吗");
    shoot("composer_toolbar_keyboard");

    tap(composer_->emojiButton());
    shoot("composer_emoticon_panel");

    // Puts the caret behind the last character with nothing selected, so the chosen names go to
    // the end of the text. The position is counted in UTF-16 units, not in bytes.
    composer_->contentView()->setSelectedRange({base::utf16Length(composer_->contentView()->text()), 0});
    auto anna = std::make_shared<ZQCUserItem>();
    anna->uNameShow = "摄影小王";
    // Two persons are chosen, but only the first comes with a user item; the second is known by
    // name alone.
    composer_->selectedPersons(std::vector<ZQCChosenPerson>{std::string("摄影小王"), std::string("阿青")}, {anna});
    tap(composer_->privilegeButton());
    shoot("composer_member_panel");

    tap(composer_->memberPanel()->bubbleButton());
    // The offered bubbles with their pictures, the mark on "no bubble".
    const auto list = composer_->bubbleListView();
    ASSERT_TRUE(runUntil([&] {
        // The loop below starts at cell 1, because cell 0 is the "no bubble" entry and has no
        // picture to wait for. With fewer than two cells the loop would have nothing to check and
        // would report success too soon.
        if (list->cells().size() < 2)
            return false;
        for (size_t i = 1; i < list->cells().size(); ++i)
            if (!list->cells()[i]->thumbImageView()->image())
                return false;
        return true;
    }));
    shoot("composer_bubble_list");

    // The tail button sits on the member panel, so that panel is brought back from the bubble list
    // before the button is tapped.
    tap(composer_->privilegeButton());
    tap(composer_->memberPanel()->tailButton());
    shoot("composer_tail_panel");
}

TEST_F(ComposerToolBarSnapshotTest, ABubbleBehindTheText) {
    // The picture is placed at the peer before its address goes into the parameters, so the
    // composer's request for it can be answered.
    pictures_->add("bubble.png",
                   peer::PictureHost::Picture(peer::BubbleCommands::backgroundPng(0xe8789a), "image/png"));
    auto config = forumParameters();
    config->setBubbleUrl(peer::PictureHost::urlOf(server_, "bubble.png"), std::string("80_100_52_50_190"),
                         std::string("0"));
    openOnScreen(*config);
    composer_->contentView()->setText("带着气泡发的贴 @阿青 ");
    tap(composer_->attButton());
    // The background image is loaded over the peer connection, so the shot waits until the preview
    // has one.
    ASSERT_TRUE(runUntil([&] { return composer_->previewBubbleBgView()->image() != nullptr; }));
    shoot("composer_bubble_preview");
}

} // namespace
