// Finding a group by its number: what the field takes, what is sent, and
// the answers against the peer, with a picture of the screen.
#include "app/groups/GroupScreenPeerFixture.h"

#include "app/groups/ZQCAddGroupViewController.h"
#include "app/groups/ZQCGroupDetailViewController.h"

#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <string>

namespace addgrouptest {

using peer::ImGroups;

// Pushes the search screen onto the fixture's navigation controller and lets it talk to the peer.
// Tests that need a real answer wait with runUntil(), while the last one hands made-up answers
// straight to handleMessage().
class AddGroupTest : public imtest::GroupScreenPeerFixture {
protected:
    void SetUp() override {
        GroupScreenPeerFixture::SetUp();
        screen_ = ZQCAddGroupViewController::pushAddGroupViewController(navigation_);
        ASSERT_TRUE(screen_);
        // The push has to finish before a test types or checks the top screen, or it would act in
        // the middle of the transition.
        ASSERT_TRUE(zqtest::runUntil([&] { return !navigation_->isTransitioning(); }));
    }
    void TearDown() override {
        screen_.reset();
        GroupScreenPeerFixture::TearDown();
    }
    // Types the number as a keyboard would and presses search.
    void search(const std::string& number) {
        auto& field = *screen_->inputField();
        // The field is emptied first because an earlier search leaves its number behind, and
        // insertText() would add to it.
        field.setText("");
        field.insertText(number);
        field.returnKeyPressed();
    }

    std::shared_ptr<ZQCAddGroupViewController> screen_;
};

TEST_F(AddGroupTest, TheFieldTakesOnlyDigitsAndAnEmptyFieldSendsNothing) {
    auto& field = *screen_->inputField();
    EXPECT_TRUE(field.isFirstResponder());
    struct Case {
        const char* pasted;
        const char* kept;
    };
    // Text with a single wrong character is refused whole: "8100a1" leaves the field empty and not
    // "81001". Full-width digits count as wrong characters too, so a check that accepts every
    // Unicode digit would fail here.
    const Case kCases[] = {{"810001", "810001"}, {"8100a1", ""}, {"810 001", ""}, {"８１０", ""}, {"-1", ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pasted);
        field.setText("");
        field.insertText(c.pasted);
        EXPECT_EQ(field.text(), c.kept);
    }
    field.setText("");
    field.returnKeyPressed();
    EXPECT_EQ(requestsOf(ZQCAddGroupViewController::kSearchCommand), 0u);
}

TEST_F(AddGroupTest, AFoundGroupOpensItsPageAndTheOthersSayWhy) {
    // The Pango engine must be in place before the layout below, so that the picture is drawn with
    // real text.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    screen_->inputField()->insertText("810002");
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "add-group");

    // A number above 2147483647 would be cut to another group: refused here.
    search("2147483648");
    // 2147483648 is one more than the largest signed 32-bit number. The field accepts it, since it
    // is all digits, so the refusal comes on return: the text is shown and the request count stays
    // at 0.
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCAddGroupViewController::kEnterNumberText);
    EXPECT_EQ(requestsOf(ZQCAddGroupViewController::kSearchCommand), 0u);

    search("899999");
    // Waiting for a count of exactly 1 also proves that the refused number above was never sent.
    // Only then is the error awaited, so the hint left from that refusal cannot be taken for the
    // answer.
    ASSERT_TRUE(zqtest::runUntil([&] { return requestsOf(ZQCAddGroupViewController::kSearchCommand) == 1; }));
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_FALSE(ZQCProgressHUD::current().text.empty());
    EXPECT_EQ(navigation_->topViewController(), screen_);

    search(std::to_string(ImGroups::kOtherGroupId));
    // A hit is recognised by the detail page becoming the top screen, which needs both the peer's
    // answer and the push.
    ASSERT_TRUE(zqtest::runUntil([&] {
        return std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController()) != nullptr;
    }));
    auto page = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController());
    EXPECT_EQ(page->groupId(), std::to_string(ImGroups::kOtherGroupId));
    const auto requests = sent(ZQCAddGroupViewController::kSearchCommand);
    // The list still holds the request for 899999, so the latest one is checked.
    ASSERT_TRUE(requests.back());
    EXPECT_EQ(numberText(requests.back()->get("groupId")), std::to_string(ImGroups::kOtherGroupId));
}

TEST_F(AddGroupTest, AnAnswerWithoutAGroupSaysTheNumberDoesNotExist) {
    // This answer has neither an item nor an error, which the screen must read as a number that
    // was not found.
    auto empty = std::make_shared<ZQCMessageData>();
    empty->messageType = ZQCAddGroupViewController::kSearchCommand;
    screen_->handleMessage(empty);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCAddGroupViewController::kNotFoundText);
    auto refused = std::make_shared<ZQCMessageData>();
    refused->messageType = ZQCAddGroupViewController::kSearchCommand;
    // With this code the screen shows its own text, and the "x" the service put in usermsg must
    // not appear.
    refused->error = base::Error("com.zequa.im", ZQCAddGroupViewController::kNoSuchNumberCode,
                                 base::Dictionary::create({{"usermsg", "x"}}));
    screen_->handleMessage(refused);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCAddGroupViewController::kEnterNumberText);
    EXPECT_EQ(navigation_->topViewController(), screen_);
}

} // namespace addgrouptest
