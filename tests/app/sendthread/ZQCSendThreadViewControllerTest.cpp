/*
 * Runs the composer against a peer server and follows a thread from the typed fields to what the
 * peer has stored. A typical test opens the composer, fills in title, text, pictures or a voice
 * clip, starts the send and then compares the stored threads, the notifications and the overlay.
 * The other tests cover sends that are refused, cancelled or held up by a code request, as well as
 * drafts, emoticon deletion and the title limit. Time is moved by hand through the fixture's
 * clock, so delayed steps such as closing the screen happen only once a test has advanced it.
 */
#include "ComposerTestSupport.h"

#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/sendthread/ZQCThreadPrefixes.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "peer/PostCommands.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using Composer = ZQCSendThreadViewController;

class ZQCSendThreadViewControllerTest : public composertest::ComposerOverPeer {
protected:
    // A clip ready in the recorder, as after a recording.
    void recordClip(const std::string& bytes, double seconds) {
        // Writes the bytes to a file in the test's home and hands the recorder its path and
        // length. Both are set before existDraftAfterLoadDraft is called, so the recorder has the
        // whole clip by then.
        const auto file = home_.root() / "clip.amr";
        ASSERT_TRUE(base::FileManager::writeFileAtomically(file, base::Data(bytes.begin(), bytes.end())).ok());
        composer_->voiceView()->setAmrFileUrl(file);
        composer_->voiceView()->setVoiceDuration(seconds);
        composer_->voiceView()->existDraftAfterLoadDraft();
    }

    // The forum's first page as the peer serves it now: its threads' titles.
    std::vector<std::string> forumTitles() {
        // Asks the forum object directly instead of going through the composer, so the result
        // shows what the peer holds and not what the client believes it sent.
        const auto page = forum_->pageData(1, peer::SampleForum::kPageSize, server_.baseUrl() + "/pic/");
        std::vector<std::string> titles;
        // The array pointer is null when the page has no thread list. The loop condition tests it
        // first, and the result is then an empty list.
        const auto threads = page.dictionary()->lookup("thread_list").array();
        for (size_t i = 0; threads && i < threads->count(); ++i)
            titles.push_back(MXPExtension::stringAtPath((*threads)[i].dictionary(), "title").value_or(""));
        return titles;
    }

    void waitForClosing() {
        // Closing comes after a delay, so the clock has to move before the page under the composer
        // can become the top one again.
        time_.advance(1.0);
        ASSERT_TRUE(runUntil([&] { return navigation_->topViewController() == page_; }));
    }
};

TEST_F(ZQCSendThreadViewControllerTest, AThreadWithAPrefixAndAPictureIsPostedAndListedFirstInTheForum) {
    // Created before the composer opens, so no notification from the send can be missed.
    zqtest::NotificationRecorder notes(
        {Composer::kSendThreadSucceedNotification, Composer::kSendReplayFinishNotification});
    open(*forumParameters(true));
    ASSERT_TRUE(composer_->prefixLabel());
    EXPECT_EQ(composer_->prefixLabel()->text(), "【风光】");
    // The wheel: pick the second entry.
    composer_->showPrefixPicker();
    ASSERT_TRUE(composer_->prefixPicker());
    // One wheel for the screen; the forum's list offers a choice.
    EXPECT_EQ(composer_->getPrefixPicker(), composer_->prefixPicker());
    EXPECT_TRUE(composer_->setupPrefixArray());
    // The wheel repeats its five entries and starts far down, so that it can turn both ways. Row
    // 2500 is a multiple of 5 and shows entry 0; row 2501 leaves a remainder of 1 and shows the
    // second entry.
    EXPECT_EQ(composer_->prefixPicker()->selectedRowInComponent(0), 5 * 500);
    composer_->prefixPicker()->selectRow(5 * 500 + 1, 0);
    composer_->finishPickPrefix();
    EXPECT_EQ(composer_->prefixLabel()->text(), "【人像】");
    EXPECT_TRUE(composer_->prefixPicker()->isHidden());

    // The blanks and the line break around the title must be gone from the posted title, while the
    // chosen prefix is put in front of it.
    composer_->titleField()->setText("  湖边日落 \n");
    composer_->contentView()->setText("好看#(呵呵)");
    composer_->multiImageView()->addPhoto(picture(0xff3366cc));
    sendAndWait();

    const auto threads = postedThreads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].title, "【人像】湖边日落");
    // The picture's tag follows the text. Only its beginning is compared, as the remainder depends
    // on the upload.
    EXPECT_TRUE(threads[0].content.starts_with("好看#(呵呵)#(pic,")) << threads[0].content;
    EXPECT_EQ(threads[0].uid, uid());
    EXPECT_EQ(threads[0].fid, std::to_string(peer::SampleForum::kForumId));
    EXPECT_EQ(composer_->sendingLabel()->text(), Composer::kSentText);
    ASSERT_EQ(notes.count(Composer::kSendThreadSucceedNotification), 1u);
    // Reads the last posting of either kind, so the dictionary with the ids has to arrive with
    // whichever notification comes last.
    const auto posted = notes.posts().back().objectAs<base::Dictionary>();
    ASSERT_TRUE(posted);
    EXPECT_EQ(MXPExtension::stringAtPath(posted, "tid"), std::to_string(threads[0].id));
    EXPECT_EQ(MXPExtension::stringAtPath(posted, "pid"), std::to_string(threads[0].postId));
    EXPECT_EQ(notes.count(Composer::kSendReplayFinishNotification), 1u);

    waitForClosing();
    EXPECT_TRUE(composer_->posted());
    const auto titles = forumTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "【人像】湖边日落");
    // Sent: no draft is left behind.
    EXPECT_TRUE(ZQCForumDraftList::loaded()->empty());
}

TEST_F(ZQCSendThreadViewControllerTest, NoPrefixChosenAndNoTitleSendsAnUntitledThread) {
    open(*forumParameters(true));
    // The last of the five entries, index 4, stands for no prefix. The row comes from
    // wheelStartRow, so the test does not have to repeat the wheel's arithmetic.
    const auto count = composer_->prefixArray().size();
    ASSERT_EQ(count, 5u);
    composer_->showPrefixPicker();
    composer_->prefixPicker()->selectRow(static_cast<long>(ZQCThreadPrefixes::wheelStartRow(count, count - 1)), 0);
    composer_->finishPickPrefix();
    composer_->contentView()->setText("只有内容");
    sendAndWait();
    const auto threads = postedThreads();
    ASSERT_EQ(threads.size(), 1u);
    // Choosing no prefix must leave nothing of that entry's label in the title.
    EXPECT_EQ(threads[0].title, "");
    EXPECT_EQ(threads[0].content, "只有内容");
}

TEST_F(ZQCSendThreadViewControllerTest, RefusedSendsSayWhyAndPostNothing) {
    // Nothing but blanks; then a clip the forum refuses, which is no content.
    auto noVoice = forumParameters();
    noVoice->canSendVoiceThreadTips = "本吧暂不支持语音";
    open(*noVoice);
    composer_->titleField()->setText(" \n ");
    composer_->contentView()->setText("   ");
    // The clip exists in the recorder, but this forum refuses voice, so it must not count as
    // content and the send still ends with nothing to post.
    recordClip(std::string(4000, 'v'), 3);
    composer_->NavigationRightButtHandler();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Composer::kNothingToSendText});
    // The refused send also leaves the title field trimmed: the blanks typed above are gone from
    // the field itself.
    EXPECT_EQ(composer_->titleField()->text(), "");
    EXPECT_TRUE(composer_->sendingWin()->isHidden());
    // Dismissed here so that the next comparison, which expects exactly one message, does not find
    // this alert as well.
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);

    // A hug picture would be the eleventh picture.
    composer_->contentView()->setText("文字");
    // Ten pictures of different colours are within the limit. The hug picture set next counts too
    // and makes 10 + 1 = 11.
    for (uint32_t i = 0; i < 10; ++i)
        composer_->multiImageView()->addPhoto(picture(0xff000000 | i));
    composer_->roravaView()->setRoravaImage(picture(0xff00ff00));
    composer_->NavigationRightButtHandler();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Composer::kTooManyPicturesText});
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);

    // Offline.
    composer_->roravaView()->setRoravaImage(nullptr);
    // Taking the hug picture out brings the count back to ten, so the missing network is the
    // reason left for refusing.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The service learns of the change with a delay. Sending before it reports 0 could still find
    // the old status and start a real send.
    ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 0; }));
    composer_->NavigationRightButtHandler();
    EXPECT_EQ(toast(), Composer::kNoNetworkText);
    EXPECT_TRUE(composer_->sendingWin()->isHidden());
    // Checked once at the end, so it covers all three refused attempts.
    EXPECT_TRUE(postedThreads().empty());
}

TEST_F(ZQCSendThreadViewControllerTest, TheVoicePanelOpensOnlyWhereVoiceIsAllowed) {
    auto refusing = forumParameters();
    refusing->canSendVoiceThreadTips = "本吧暂不支持语音";
    open(*refusing);
    composer_->selectAudio();
    EXPECT_EQ(toast(), "本吧暂不支持语音");
    // The panel's top lies at or below the view's lower edge, which means that it never slid into
    // sight.
    EXPECT_GE(composer_->voiceView()->frame().y(), composer_->view()->bounds().height());

    open(*forumParameters());
    composer_->selectAudio();
    const auto& bounds = composer_->view()->bounds();
    EXPECT_FALSE(composer_->voiceView()->isHidden());
    EXPECT_EQ(composer_->voiceView()->frame().maxY(), bounds.height());
    // Typing again puts it away.
    composer_->contentView()->becomeFirstResponder();
    EXPECT_TRUE(composer_->voiceView()->isHidden());
    EXPECT_EQ(composer_->voiceView()->frame().y(), bounds.height());
}

TEST_F(ZQCSendThreadViewControllerTest, AVoiceClipIsUploadedFirstAndItsIdGoesWithTheThread) {
    open(*forumParameters());
    composer_->contentView()->setText("听听");
    recordClip(std::string(40000, 'v'), 3);
    sendAndWait();
    const auto threads = postedThreads();
    ASSERT_EQ(threads.size(), 1u);
    // The id is known only after the upload, so a non-empty value here shows that the thread was
    // sent after it and not alongside.
    EXPECT_FALSE(threads[0].voiceMD5.empty());
    EXPECT_EQ(threads[0].voiceSeconds, 3);
}

TEST_F(ZQCSendThreadViewControllerTest, AServerRefusalEndsTheSendWithItsTextOnce) {
    // A token the service did not give: "无效的请求".
    auto account = ZQCAccountSettings::sharedSettings();
    auto login = std::make_shared<UserAccountData>();
    // User id and ticket stay valid and only the token is wrong, so the refusal can be put down to
    // the token.
    login->uID = uid();
    login->NXUSS = kTicket;
    login->uZqs = "not-the-token";
    account->addUserLogin(login);
    zqtest::NotificationRecorder finished({Composer::kSendReplayFinishNotification});
    open(*forumParameters());
    composer_->contentView()->setText("内容");
    sendAndWait();
    EXPECT_TRUE(composer_->sendButton()->isEnabled());
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());
    // The alert is shown after the send has ended, so the clock moves on before looking for it.
    // The finish notification is counted afterwards, to catch a second one posted along with the
    // alert.
    time_.advance(0.5);
    ASSERT_TRUE(runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"无效的请求"});
    EXPECT_EQ(finished.posts().size(), 1u);
    EXPECT_TRUE(postedThreads().empty());
    // After a refusal the composer stays open with the text in focus, ready for another try.
    EXPECT_EQ(navigation_->topViewController(), composer_);
}

TEST_F(ZQCSendThreadViewControllerTest, CancellingTheRunningCallEndsItOnceWithoutAnAlert) {
    zqtest::NotificationRecorder notes(
        {Composer::kSendThreadSucceedNotification, Composer::kSendReplayFinishNotification});
    open(*forumParameters());
    composer_->contentView()->setText("内容");
    composer_->NavigationRightButtHandler();
    // The call object has to exist before the wait below, which dereferences it on every turn.
    ASSERT_TRUE(composer_->sendThreadAPI());
    ASSERT_FALSE(composer_->sendingWin()->isHidden());
    // The call is under way; "取消" while it runs.
    ASSERT_TRUE(runUntil([&] { return composer_->sendThreadAPI()->state() == MXPServerAPI::kSent; }));
    // By now the request has left, so this covers the case where an answer may still arrive after
    // the cancel.
    composer_->cancelButt();
    EXPECT_TRUE(composer_->sendingWin()->isHidden());
    EXPECT_TRUE(composer_->sendButton()->isEnabled());
    EXPECT_EQ(composer_->sendThreadAPI(), nullptr);
    // Gives a late answer the time to come in. If the cancelled call still reported back, the
    // finish count would reach 2 or an alert would appear.
    time_.advance(2);
    time_.runUntilIdle();
    EXPECT_EQ(notes.count(Composer::kSendReplayFinishNotification), 1u);
    EXPECT_EQ(notes.count(Composer::kSendThreadSucceedNotification), 0u);
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(navigation_->topViewController(), composer_);
}

TEST_F(ZQCSendThreadViewControllerTest, ACodeRequestKeepsTheCallForTheCodeScreen) {
    forum_->threadCommands()->requireCode(uid());
    open(*forumParameters());
    composer_->contentView()->setText("内容");
    composer_->NavigationRightButtHandler();
    // The request for a code reaches the client as a failed call, yet unlike other failures it
    // must not raise an alert or end the send by itself.
    ASSERT_TRUE(runUntil([&] { return composer_->sendThreadAPI()->state() == MXPServerAPI::kFailed; }));
    // The overlay stays until a code screen is announced.
    EXPECT_FALSE(composer_->sendingWin()->isHidden());
    EXPECT_TRUE(alertMessages().empty());
    // Posted by the test in place of a code screen. It is the signal that hides the overlay and
    // enables the send button again.
    base::NotificationCenter::defaultCenter().post(Composer::kVcodeShowNotification);
    EXPECT_TRUE(composer_->sendingWin()->isHidden());
    EXPECT_TRUE(composer_->vcodeShowedUp());
    EXPECT_TRUE(composer_->sendButton()->isEnabled());
    // The very call stays for the code screen to send again.
    ASSERT_TRUE(composer_->sendThreadAPI());
    // The parameters must still hold the text, or sending the kept call again would post a thread
    // without content.
    EXPECT_EQ(composer_->sendThreadAPI()->reqParams()->lookup("content").string() != nullptr, true);
}

TEST_F(ZQCSendThreadViewControllerTest, LeavingWithContentKeepsTheDraftAndLeavingEmptyDeletesIt) {
    open(*forumParameters());
    composer_->titleField()->setText("草稿标题");
    composer_->contentView()->setText("草稿内容");
    leave();
    EXPECT_EQ(toast(), Composer::kSavedText);

    // Another run: the draft comes from the store.
    ZQCForumDraftList::resetForTesting();
    // With the list in memory dropped by the reset, the fields can only be filled from what was
    // written to the store.
    open(*forumParameters());
    EXPECT_EQ(composer_->titleField()->text(), "草稿标题");
    EXPECT_EQ(composer_->contentView()->text(), "草稿内容");
    composer_->titleField()->setText("");
    composer_->contentView()->setText("");
    leave();
    // Reset a second time, so the empty title below shows that the deletion reached the store and
    // not just memory.
    ZQCForumDraftList::resetForTesting();
    open(*forumParameters());
    EXPECT_EQ(composer_->titleField()->text(), "");
}

// One press of backspace: at is the index of the closing bracket in UTF-16 units, after and caret
// are the text and the caret position expected once the key has been handled.
struct DeleteCase {
    const char* name;
    std::string text;
    size_t at;
    std::string after;
    size_t caret;
};

TEST_F(ZQCSendThreadViewControllerTest, BackspaceOnAnEmoticonsCloseTakesTheWholeEmoticon) {
    open(*forumParameters());
    // In 好#(呵呵) the bracket has index 5 and the opening #( starts at 1, so everything from 1 on
    // goes and the caret lands on 1. The emoji takes two units, which moves the same result to 2.
    // In the other three cases no matching #( is found, so just the bracket goes and the caret
    // stays at its index.
    const DeleteCase cases[] = {
        {"a whole emoticon", "好#(呵呵)", 5, "好", 1},
        {"after an emoji", "😀#(哈哈)", 6, "😀", 2},
        {"too far back", "#(abcdefghij)", 12, "#(abcdefghij", 12},
        {"another ) between", "#(a)b)", 5, "#(a)b", 5},
        {"no #( at all", "abc)", 3, "abc", 3},
    };
    auto& view = *composer_->contentView();
    for (const auto& c : cases) {
        view.setText(c.text);
        // An empty selection right behind the bracket, so that the bracket is the character about
        // to be deleted.
        view.setSelectedRange({c.at + 1, 0});
        view.deleteBackward();
        EXPECT_EQ(view.text(), c.after) << c.name;
        EXPECT_EQ(view.selectedRange().location, c.caret) << c.name;
    }
}

TEST_F(ZQCSendThreadViewControllerTest, ATitlePastTheLimitIsRefusedWithTheLimitShown) {
    open(*forumParameters());
    auto& title = *composer_->titleField();
    title.setText(std::string(30, 'a'));
    title.setSelectedRange({30, 0});
    // 30 + 2 = 32 units would pass the limit of 31, and the insertion is refused as a whole. Had
    // the b been kept, the single letter inserted next would no longer fit.
    EXPECT_FALSE(title.insertText("bc"));
    EXPECT_EQ(toast(), "标题超过31个字的限制");
    EXPECT_TRUE(title.insertText("b"));
    EXPECT_EQ(base::utf16Length(title.text()), 31u);
}

} // namespace
