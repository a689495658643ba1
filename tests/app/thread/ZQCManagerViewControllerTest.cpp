/*
 * Runs the ban page as a user would: open() sends the bus command, the tests tap a length, a
 * reason and the ban button, then read the page, the toast and the requests the peer server
 * received. The views are found by tag, so the helpers here and the page must agree on the
 * numbering. Delays run on the fixture's virtual clock and pass only when a test advances it,
 * while waitFor() is used for results that depend on an answer.
 */
#include "app/thread/ZQCManagerViewController.h"

#include "app/thread/ThreadScreenFixture.h"

#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/thread/ZQCManagerViewModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using peer::SampleForum;

constexpr const char* kBannedUser = "街头摄影师";

class ZQCManagerViewControllerTest : public zqtest::ThreadScreenFixture {
protected:
    void SetUp() override {
        // The base class goes first, as it prepares the fixture. The tasks have to be registered
        // before open() sends anything through the same shared manager.
        zqtest::ThreadScreenFixture::SetUp();
        ZQCManagerViewController::registerTasks(*MXPMessageManager::sharedInstance());
    }

    // Opens the page as the manager menus do, by the bus command, and waits
    // for the forum's reasons.
    std::shared_ptr<ZQCManagerViewController> open(int64_t managerType,
                                                   std::string forumId = std::to_string(SampleForum::kForumId)) {
        auto info = base::Dictionary::create({{"userId", kBannedUser},
                                              {"forumName", SampleForum::kForumName},
                                              {"forumId", forumId},
                                              {"tId", "3000000001"},
                                              {"pId", "3000000002"}});
        MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCManagerMessageDataConfig::kOpenCommand,
            base::Value(ZQCManagerMessageDataConfig::buildWithNavigationController(navigation_, info, managerType))));
        // Gives the command time to push the page. If something else is on top afterwards, the
        // result is null, which callers check before going on.
        time_.advance(1);
        auto page = std::dynamic_pointer_cast<ZQCManagerViewController>(navigation_->topViewController());
        if (!page)
            return nullptr;
        // The scroll view appears only once the reasons have come, so this is the sign that the
        // page is ready. EXPECT is needed here, because gtest's ASSERT macros work only in
        // functions that return void.
        EXPECT_TRUE(waitFor([&] { return page->scrollView() != nullptr; }));
        time_.runUntilIdle();
        window_->layoutIfNeeded();
        return page;
    }

    // Looks at five tags although a page has three lengths at most in these tests, so a surplus
    // button would show up in the comparison. Tags without a button are skipped.
    static std::vector<std::string> dayTitles(ZQCManagerViewController& page) {
        std::vector<std::string> titles;
        for (long tag = ZQCManagerViewController::kFirstDayTag; tag < ZQCManagerViewController::kFirstDayTag + 5;
             ++tag) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(page.scrollView()->viewWithTag(tag)))
                titles.push_back(button->currentTitle().value_or(""));
        }
        return titles;
    }

    // Reason labels are numbered from 1 without gaps; the first tag that is no label ends the
    // list. A gap in the numbering would cut off the reasons behind it.
    static std::vector<std::string> reasons(ZQCManagerViewController& page) {
        std::vector<std::string> texts;
        for (long tag = 1;; ++tag) {
            auto label = std::dynamic_pointer_cast<ui::Label>(page.scrollView()->viewWithTag(tag));
            if (!label)
                return texts;
            texts.push_back(label->text());
        }
    }

    // `index` counts from 0, so 0, 1 and 2 are 1, 3 and 10 days. The view is used unchecked: it
    // must exist, and an assistant's page has only index 0.
    static ui::Button& day(ZQCManagerViewController& page, long index) {
        return static_cast<ui::Button&>(
            *page.scrollView()->viewWithTag(ZQCManagerViewController::kFirstDayTag + index));
    }
    // Row 0 has its text under tag 1 and its check button under tag -1, row 1 under 2 and -2.
    // Starting at 1 keeps the two apart, as 0 has no negative twin. Both helpers need a row that
    // exists.
    static ui::View& reasonText(ZQCManagerViewController& page, long index) {
        return *page.scrollView()->viewWithTag(index + 1);
    }
    static ui::Button& reasonCheck(ZQCManagerViewController& page, long index) {
        return static_cast<ui::Button&>(*page.scrollView()->viewWithTag(-(index + 1)));
    }

    // Copies the ban requests in the order received. Those of earlier cases in the same test stay
    // in the list, so a loop has to compare with the count from before.
    std::vector<peer::Request> bans() const {
        std::vector<peer::Request> found;
        for (const auto& request : server_.requests())
            if (request.path == peer::ManagerCommands::kBanPath)
                found.push_back(request);
        return found;
    }
};

TEST_F(ZQCManagerViewControllerTest, AFullManagerGetsThreeLengthsAnAssistantOne) {
    struct Case {
        const char* name;
        int64_t managerType;
        std::vector<std::string> days;
    };
    // Type 0 is treated like a full manager; only the assistant's type shortens the list to one
    // day.
    const Case kCases[] = {
        {"forum owner", 1, {"1天", "3天", "10天"}},
        {"no type given", 0, {"1天", "3天", "10天"}},
        {"assistant", ZQCManagerViewController::kAssistantManagerType, {"1天"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto page = open(c.managerType);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->userLabel()->text(), kBannedUser);
        EXPECT_EQ(dayTitles(*page), c.days);
        EXPECT_EQ(reasons(*page), SampleForum::banReasons()) << "the forum's own reasons";
        EXPECT_FALSE(page->rightItemButton()->isEnabled());
        // Back to the root, so that the next case opens its page on a clean stack.
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(ZQCManagerViewControllerTest, AForumWithoutReasonsOffersTheBuiltInOnes) {
    auto page = open(1, "2000000099");
    ASSERT_TRUE(page);
    // A newly created model has loaded nothing, so its list is the built-in one that the page has
    // to fall back on.
    const auto builtIn = ZQCManagerViewModel::create()->reasonList();
    EXPECT_EQ(reasons(*page), builtIn);
}

TEST_F(ZQCManagerViewControllerTest, TheBanButtonWakesOnlyWithALengthAndAReason) {
    auto page = open(1);
    ASSERT_TRUE(page);
    // The reason first, by its text; then the length.
    tap(reasonText(*page, 1));
    EXPECT_EQ(page->prisonReason(), SampleForum::banReasons()[1]);
    EXPECT_FALSE(page->rightItemButton()->isEnabled()) << "no length chosen yet";
    // A tap on the disabled button must not send a ban, even though a reason is already chosen.
    tap(*page->rightItemButton());
    EXPECT_TRUE(bans().empty());
    tap(day(*page, 2));
    // Index 2 is the button titled 10天; the page keeps the bare number, which is also the form
    // sent to the server.
    EXPECT_EQ(page->prisonDay(), "10");
    EXPECT_TRUE(page->rightItemButton()->isEnabled());
    EXPECT_EQ(day(*page, 2).currentTitleColor(), ZQCResColor::contColorForKey("I"));
    EXPECT_EQ(day(*page, 0).currentTitleColor(), ZQCResColor::contColorForKey("C"));

    // The text and its check button mark the same row; one row at a time.
    struct Case {
        const char* name;
        bool byText;
        long row;
    };
    const Case kCases[] = {{"by the check button", false, 0}, {"by the text", true, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        tap(c.byText ? reasonText(*page, c.row) : static_cast<ui::View&>(reasonCheck(*page, c.row)));
        EXPECT_EQ(page->prisonReason(), SampleForum::banReasons()[static_cast<size_t>(c.row)]);
        // The other rows are checked as well, since choosing a row has to unmark the one before.
        // Row 1 is still chosen when the loop starts.
        for (long row = 0; row < 3; ++row) {
            const bool chosen = row == c.row;
            EXPECT_EQ(static_cast<ui::Label&>(reasonText(*page, row)).textColor(),
                      chosen ? ZQCResColor::linkTipColorForKey("A") : ZQCResColor::contColorForKey("C"));
            EXPECT_EQ(reasonCheck(*page, row).currentImage(),
                      ZQCSkinImage::imageForKey(chosen ? "icon_list_choose_ok_s" : "icon_list_choose_ok_n"));
        }
    }
}

TEST_F(ZQCManagerViewControllerTest, AnAcceptedBanLeavesAfterASecondARefusedOneStays) {
    struct Case {
        const char* name;
        const char* role;
        ZQCProgressHUD::Kind toast;
        const char* text;
        bool leaves;
    };
    const Case kCases[] = {
        {"a manager", "manager", ZQCProgressHUD::Kind::Success, ZQCManagerViewController::kBanSucceeded, true},
        {"no longer a manager", nullptr, ZQCProgressHUD::Kind::Error, peer::ManagerCommands::kNoRightMessage, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Takes away what the previous case granted. The second case has no role and so meets the
        // server without rights.
        forum_->rights()->revoke(SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kManagerTicket));
        if (c.role)
            grant(c.role);
        const size_t sentBefore = bans().size();
        auto page = open(1);
        ASSERT_TRUE(page);
        tap(day(*page, 1));
        tap(reasonCheck(*page, 0));
        tap(*page->rightItemButton());
        // The two cases wait for different kinds of toast, so the success left from the first
        // cannot end the wait of the second.
        ASSERT_TRUE(waitFor([&] { return ZQCProgressHUD::current().kind == c.toast; }));
        EXPECT_EQ(ZQCProgressHUD::current().text, c.text);
        const auto sent = bans();
        ASSERT_EQ(sent.size(), sentBefore + 1);
        // The values come from three places: the choices made above (index 1 is 3 days, row 0 the
        // first reason), the dictionary passed by open(), and the account.
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, std::string>>{{"day", "3"},
                                                              {"fid", std::to_string(SampleForum::kForumId)},
                                                              {"ntn", "banid"},
                                                              {"reason", SampleForum::banReasons()[0]},
                                                              {"un", kBannedUser},
                                                              {"word", SampleForum::kForumName},
                                                              {"zqs", kAccountToken},
                                                              {"z", "3000000001"},
                                                              {"post_id", "3000000002"}}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(sent.back().formValue(key), value);
        }
        // 0.9 and then 0.5 more put the one second delay between the two checks: the page must
        // still be there at 0.9 and, if the ban was accepted, be gone at 1.4.
        time_.advance(0.9);
        EXPECT_EQ(navigation_->topViewController(), page) << "not before the second is over";
        time_.advance(0.5);
        EXPECT_EQ(navigation_->topViewController() == page, !c.leaves);
        EXPECT_EQ(page->prisonDay(), "3") << "a refused ban keeps the choices";
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(ZQCManagerViewControllerTest, ALateLeaveNeverTakesTheScreenTheUserWentTo) {
    grant("manager");
    auto page = open(1);
    ASSERT_TRUE(page);
    tap(day(*page, 0));
    tap(reasonCheck(*page, 0));
    tap(*page->rightItemButton());
    ASSERT_TRUE(waitFor([&] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Success; }));
    // Back at once, then into another screen before the second is over.
    navigation_->popViewController(false);
    auto next = ui::ViewController::create();
    navigation_->pushViewController(next, false);
    // Lets go of the test's own reference, so that it does not keep the page alive until the delay
    // is over.
    page.reset();
    time_.advance(2);
    EXPECT_EQ(navigation_->topViewController(), next);
    // The root and the new screen: the late leave popped neither of them.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(ZQCManagerViewControllerTest, BackCancelsTheBanOnItsWay) {
    grant("manager");
    auto page = open(1);
    ASSERT_TRUE(page);
    tap(day(*page, 0));
    tap(reasonCheck(*page, 0));
    tap(*page->rightItemButton());
    // The ban has been sent but not waited for, so going back meets a request still in flight. The
    // test's reference keeps the page alive, so its model can be asked afterwards.
    page->onBack();
    time_.advance(1);
    EXPECT_NE(navigation_->topViewController(), page);
    EXPECT_FALSE(page->managerModel()->isLoading());
}

// Up to and including 51 the row keeps its height; above that it is the text plus 20, so the
// height jumps from 51 to 72 between a text of 51 and one of 52. The function is static, so no
// page is opened.
TEST(ZQCManagerViewControllerRows, AReasonRowIs51PointsUntilItsTextNeedsMore) {
    struct Case {
        double textHeight;
        double row;
    };
    const Case kCases[] = {{16, 51}, {51, 51}, {52, 72}, {60, 80}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.textHeight);
        EXPECT_EQ(ZQCManagerViewController::reasonRowHeight(c.textHeight), c.row);
    }
}

} // namespace
