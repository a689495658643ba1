/*
 * Checks the page that adds text to an existing thread: its wording, the request it sends, its
 * refusals, and the account notices that come with an answer. appendParameters() describes a
 * thread with a given number of appends, openAppend() pushes the page, and the tests call the send
 * handler directly and read the toast, the alerts or what the peer stored. The page is a kind of
 * composer, so it uses the composer_ slot and the teardown of the shared fixture. The tests also
 * make sure that an append leaves a new thread's draft alone.
 */
#include "ComposerTestSupport.h"

#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/sendthread/ZQCPBContentAppendViewController.h"
#include "app/sendthread/ZQCSendThreadDrafts.h"
#include "app/database/EditorDraftData.h"
#include "app/database/ZQCDBService.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "peer/PostCommands.h"
#include "peer/PostedReplies.h"

#include "platform/base/Date.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using Append = ZQCPBContentAppendViewController;

class ZQCPBContentAppendViewControllerTest : public composertest::ComposerOverPeer {
protected:
    // The thread page's parameters for the first sample thread, its append
    // state `already` of `total`.
    std::shared_ptr<ZQCPbAppendContentMessageDataConfig> appendParameters(const char* already, const char* total) {
        // The opening post has two texts with an entry of another type between them, so a test can
        // tell that the preview takes the last text, "最后一段", and not the first. That preview
        // applies with 0 appends; from then on the text of the last addition is shown.
        auto config = std::make_shared<ZQCPbAppendContentMessageDataConfig>();
        auto list = std::make_shared<ZQCPBListItem>();
        list->threadId = std::to_string(threadId());
        list->forumId = std::to_string(peer::SampleForum::kForumId);
        list->barName = std::string(peer::SampleForum::kForumName);
        list->iReplayNum = "12";
        list->firstLoorItem = std::make_shared<ZQCPBCellItem>();
        list->firstLoorItem->contentArray =
            base::Array::create({base::Dictionary::create({{"type", "0"}, {"text", "第一段"}}),
                                 base::Dictionary::create({{"type", "3"}, {"text", "图"}}),
                                 base::Dictionary::create({{"type", "0"}, {"text", "最后一段"}})});
        config->pbListItem = list;
        auto add = std::make_shared<ZQCPBAddPostItem>();
        add->createTime = std::to_string(kCreated);
        // The append is stored under this post id, which is why the tests look up replies to 7001.
        add->postID = "7001";
        add->alreadyCount = already;
        add->totalCount = total;
        add->lastAdditionContent = "上次追加的内容";
        add->lastAdditionTime = "0";
        config->addPostItem = add;
        // The callback holds the fixture's this pointer and only counts. The count tells a test
        // whether the thread page was asked to reload, and how often.
        config->setOnSendThreadSuccess([this](const base::Value&) { ++successes_; });
        return config;
    }

    // Parameters are taken before the push and before view() loads the page. The returned pointer
    // has the append page's own type, which composer_ does not.
    std::shared_ptr<Append> openAppend(const ZQCPbAppendContentMessageDataConfig& config) {
        auto screen = Append::create();
        screen->takeAppendParameters(config);
        composer_ = screen;
        navigation_->pushViewController(screen, false);
        screen->view();
        return screen;
    }

    // The first thread of the sample forum; the parameters and the reply lookups use it alike, so
    // they must agree.
    int64_t threadId() const { return forum_->threadIds().front(); }

    static constexpr int64_t kCreated = 1420070400; // 2015-01-01 00:00 UTC
    int successes_ = 0;
};

TEST_F(ZQCPBContentAppendViewControllerTest, TheAppendCountReadsAsChineseNumerals) {
    // Numbers from 1 to 10 have a numeral of their own. Anything outside that range, such as 11, 0
    // or -1, reads as "零" instead of failing.
    const std::pair<int64_t, const char*> cases[] = {{1, "一"},  {2, "二"},  {3, "三"}, {9, "九"},
                                                     {10, "十"}, {11, "零"}, {0, "零"}, {-1, "零"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(Append::convertDigit2Hanzi(number), text) << number;
}

TEST_F(ZQCPBContentAppendViewControllerTest, ThePageShowsTheThreadsAppendState) {
    struct Case {
        const char* already;
        const char* placeholder;
        const char* preview;
    };
    // The placeholder names the next append, one more than those made: 0 gives the first and 2 the
    // third. With 10 made the next is 11, which has no numeral, so it reads "第零次". The preview is
    // the opening post's last text only in the first case.
    const Case cases[] = {
        {"0", "第一次追加，请输入内容", "最后一段"},
        {"2", "第三次追加，请输入内容", "上次追加的内容"},
        {"10", "第零次追加，请输入内容", "上次追加的内容"},
    };
    for (const auto& c : cases) {
        // The total of 20 keeps even the case with 10 appends below the limit, so the wording is
        // tested apart from the full state.
        auto screen = openAppend(*appendParameters(c.already, "20"));
        EXPECT_EQ(screen->contentView()->placeholder(), c.placeholder) << c.already;
        EXPECT_EQ(screen->appendTitleLabel()->text(), c.preview) << c.already;
        EXPECT_TRUE(screen->titleField()->isHidden());
        EXPECT_FALSE(screen->sendButton()->isEnabled());
        // Each page is popped without animation, so the next case starts from the forum page
        // again.
        navigation_->popViewController(false);
    }
    ZQCPBAddPostItem item;
    item.createTime = std::to_string(kCreated);
    // Only "201" is compared because the date depends on the local time zone: midnight UTC on
    // 2015-01-01 is still 2014-12-31 further west. The item has no last addition yet, so that part
    // of the text must be missing.
    EXPECT_TRUE(Append::timeText(item).starts_with("创建：201")) << Append::timeText(item);
    EXPECT_EQ(Append::timeText(item).find("上次追加"), std::string::npos);
    // Forty days after 1 January is 10 February. That is far enough from either end of the month
    // for "2015.02." to hold in every time zone.
    item.lastAdditionTime = std::to_string(kCreated + 86400 * 40);
    EXPECT_NE(Append::timeText(item).find("，上次追加：2015.02."), std::string::npos) << Append::timeText(item);
}

TEST_F(ZQCPBContentAppendViewControllerTest, AnAppendIsPostedAsTheThreadsAdditionAndReportsWhatIsLeft) {
    // The recorder is created before anything is sent, so it catches each notification of the run.
    zqtest::NotificationRecorder notes({Append::kSendThreadSucceedNotification, Append::kSendReplayFinishNotification});
    // A new thread's draft for the same forum, which the append leaves alone.
    auto& database = *ZQCDBService::sharedInstance();
    ZQCSendThreadDraftContents draft;
    draft.title = "另一个主题";
    ASSERT_TRUE(ZQCSendThreadDrafts::merge(database, *ZQCForumDraftList::loadOnce(database),
                                           std::to_string(peer::SampleForum::kForumId), draft));
    // With 8 of 10 appends made, this one is the ninth and 10 - 9 = 1 remains, which is the number
    // the toast has to name.
    auto screen = openAppend(*appendParameters("8", "10"));
    screen->contentView()->setText("补充一点");
    // The text was set from code, so the button's state is worked out again explicitly before it
    // is checked.
    screen->updateSendButtonStatus();
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    screen->NavigationRightButtHandler();
    ASSERT_TRUE(runUntil([&] { return screen->sendingLabel()->text() == Append::kSentText; }));
    EXPECT_EQ(toast(), "追加成功，还可以追加1次");

    // The service files it under the thread's opening post.
    const auto appended = forum_->posted()->repliesOf(threadId(), 7001);
    ASSERT_EQ(appended.size(), 1u);
    EXPECT_EQ(appended[0].content, "补充一点");
    EXPECT_EQ(appended[0].uid, uid());
    // The form of the last request shows how an append differs from a plain reply: it is marked as
    // an addition. Its floor is the "12" given as iReplayNum in the parameters, and the voice
    // field is empty because no clip was added.
    const auto& form = *screen->pbReplyModel()->serverApi()->reqParams();
    EXPECT_EQ(*form.lookup("is_addition").string(), "1");
    EXPECT_EQ(*form.lookup("st_type").string(), "conadd");
    EXPECT_EQ(*form.lookup("floor").string(), "12");
    EXPECT_EQ(*form.lookup("voice_md5").string(), "");

    // The thread page reloads once, and the page closes; no thread was made.
    time_.advance(1.0);
    // Both conditions belong to the same wait, because the reload callback and the closing of the
    // page need not happen at the same moment.
    ASSERT_TRUE(runUntil([&] { return successes_ == 1 && navigation_->topViewController() == page_; }));
    // An append must not announce itself as a new thread, so the thread notification stays at 0
    // while the reply notification is counted once.
    EXPECT_EQ(notes.count(Append::kSendThreadSucceedNotification), 0u);
    EXPECT_EQ(notes.count(Append::kSendReplayFinishNotification), 1u);
    // The draft is loaded from the database again, so the check sees what was stored and not a
    // copy held by the page.
    const auto kept = ZQCSendThreadDrafts::draftOfForum(*ZQCForumDraftList::loadOnce(database),
                                                        std::to_string(peer::SampleForum::kForumId));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->title, "另一个主题");
}

TEST_F(ZQCPBContentAppendViewControllerTest, NothingButBlanksIsRefusedAndAFullThreadSaysSo) {
    auto screen = openAppend(*appendParameters("10", "10"));
    // Spaces and line breaks alone count as nothing to send. The refusal comes before any request,
    // which shows in the overlay staying hidden.
    screen->contentView()->setText(" \n ");
    screen->NavigationRightButtHandler();
    EXPECT_EQ(toast(), Append::kNothingToSendText);
    EXPECT_TRUE(screen->sendingWin()->isHidden());

    // The same page is used again, now with real text on a thread that has 10 of 10 appends. The
    // send runs through to the sent text, and only the toast tells that the limit is reached.
    screen->contentView()->setText("第十一次");
    screen->NavigationRightButtHandler();
    ASSERT_TRUE(runUntil([&] { return screen->sendingLabel()->text() == Append::kSentText; }));
    EXPECT_EQ(toast(), Append::kAppendLimitText);
}

// The account's standing comes with each accepted append: a blocked account
// is told (and may ask to be restored), an account whose posts need codes
// is told until it asks not to be, and the append still succeeds.
TEST_F(ZQCPBContentAppendViewControllerTest, TheAccountsRestrictionsAreToldWithASuccessfulAppend) {
    auto& post = *forum_->postCommands();
    // Opens a page, sends one text and returns the tags of the alerts then on screen, so a case
    // can compare which notices came up, or that none did. It uses EXPECT for the wait because
    // ASSERT cannot be used in a function that returns a value.
    const auto appendOnce = [&](const char* text) -> std::vector<long> {
        auto screen = openAppend(*appendParameters("1", "10"));
        screen->contentView()->setText(text);
        screen->NavigationRightButtHandler();
        EXPECT_TRUE(runUntil([&] { return screen->sendingLabel()->text() == Append::kSentText; })) << text;
        std::vector<long> tags;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            tags.push_back(alert->tag());
        return tags;
    };
    // Insists on exactly one alert, so that the button index cannot hit a different one.
    const auto press = [](long index) {
        const auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        alerts.front()->tapButton(index);
    };
    const auto closeScreen = [&] {
        // The page closes itself some time after a successful append. The clock is moved past that
        // delay, and the next case begins only when the forum page is on top and the transition is
        // over.
        time_.advance(1.5);
        ASSERT_TRUE(
            runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == page_; }));
    };

    // A blocked account that may be restored gets the alert with tag 0. Its button 1 opens a web
    // page over the stack, so the test pops back to the forum page itself instead of waiting for
    // the append page to close.
    post.setStanding(uid(), {.blocked = true, .chance = true});
    EXPECT_EQ(appendOnce("被封也能追加"), std::vector<long>{0});
    press(1);
    EXPECT_TRUE(runUntil([&] {
        return !navigation_->isTransitioning() &&
               std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()) != nullptr;
    })) << "申请一键恢复 opens the account page";
    navigation_->popToViewController(page_, false);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == page_; }));

    // The notice about codes has tag 2. Button 0 asks not to be told again, so the next append
    // brings no alert although the standing is still the same.
    post.setStanding(uid(), {.coded = true});
    EXPECT_EQ(appendOnce("需要验证码"), std::vector<long>{2});
    press(0);
    closeScreen();
    EXPECT_EQ(appendOnce("不再提醒之后"), std::vector<long>{});
    closeScreen();
    // A reply without the state forgets the choice: the next one is told.
    post.setStanding(uid(), {});
    EXPECT_EQ(appendOnce("恢复了"), std::vector<long>{});
    closeScreen();
    post.setStanding(uid(), {.coded = true});
    EXPECT_EQ(appendOnce("又要验证码"), std::vector<long>{2});
    // Button 1 merely confirms: the alert goes away and no web page is opened, unlike button 1 of
    // the alert for a blocked account.
    press(1);
    EXPECT_TRUE(runUntil([] { return ui::AlertView::visibleAlerts().empty(); }, true));
    EXPECT_FALSE(std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()))
        << "确定 only closes the alert";
    // The test called appendOnce() five times, and all five texts are stored, so neither the
    // blocked standing nor the need for codes kept an append from being accepted.
    EXPECT_EQ(forum_->posted()->repliesOf(threadId(), 7001).size(), 5u);
}

} // namespace
