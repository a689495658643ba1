/*
 * Opens the ban page through its message command, picks one length and one reason by tapping
 * buttons found by tag, and takes a picture. The command's task has to be registered before the
 * message is sent, and the page has to have built its scroll view before a button can be looked
 * up.
 */
#include "app/thread/ThreadScreenFixture.h"

#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/thread/ZQCManagerViewController.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using peer::SampleForum;

// The thread page's menus and pages as a person sees them, with real fonts,
// into build/<preset>/snapshots/thread.
class ThreadMenusSnapshotTest : public zqtest::SnapshotTest<zqtest::ThreadScreenFixture> {
protected:
    ThreadMenusSnapshotTest() : SnapshotTest("thread") {}
};

TEST_F(ThreadMenusSnapshotTest, BanPageWithALengthAndAReasonChosen) {
    ZQCManagerViewController::registerTasks(*MXPMessageManager::sharedInstance());
    // The ids travel as strings, so the sample forum's numeric id is converted here.
    auto info = base::Dictionary::create({{"userId", "街头摄影师"},
                                          {"forumName", SampleForum::kForumName},
                                          {"forumId", std::to_string(SampleForum::kForumId)},
                                          {"tId", "3000000001"},
                                          {"pId", "3000000002"}});
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCManagerMessageDataConfig::kOpenCommand,
        base::Value(ZQCManagerMessageDataConfig::buildWithNavigationController(navigation_, info, 1))));
    time_.advance(1);
    auto page = std::dynamic_pointer_cast<ZQCManagerViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    // The page can be on the stack before its scroll view exists, and the lookups below
    // dereference that view.
    ASSERT_TRUE(waitFor([&] { return page->scrollView() != nullptr; }));
    // Pending timed work and layout are finished first, so the buttons stand in their final places
    // when tapped.
    time_.runUntilIdle();
    window_->layoutIfNeeded();
    tap(*page->scrollView()->viewWithTag(ZQCManagerViewController::kFirstDayTag + 1));
    tap(*page->scrollView()->viewWithTag(2));
    // Both choices are made by now, so the button on the right of the bar must accept a tap; the
    // picture shows it in that state.
    ASSERT_TRUE(page->rightItemButton()->isEnabled());
    shoot("ban-page");
}

} // namespace
