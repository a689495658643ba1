/*
 * Drives the reply box against a peer forum and checks both ends of a send: what the box shows and
 * keeps, and what the forum has stored. A test picks the target with openForThread or
 * setReplyContent, fills the box with text, pictures and a clip, sends, and then reads the forum
 * back through postedFloors() or repliesOf(). A failed send must leave the box as it was, a
 * successful one must empty it. Toasts, alerts, the account and message tasks live in shared
 * objects, so a test that sends several times resets them between sends.
 */
#include "ReplyBoxTestSupport.h"

#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCFloorPostQuery.h"
#include "app/thread/FloorViewController.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCSendThreadToastView.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "peer/SampleForumContent.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/view/TouchInjector.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ZQCPbReplyViewSendTest : public replytest::ReplyBoxOverPeer {
protected:
    // A recorded clip of `bytes` in a file of its own, ready in the recorder;
    // its identifier at the service.
    std::string recordClip(const std::string& name, const std::string& bytes, double seconds) {
        // The recorder lives in the input panel, and the more button is what brings that panel up,
        // so it is pressed before inputPanel() is dereferenced.
        box_->zqcPostInputBarMoreBtnPressed();
        auto& recorder = box_->inputPanel()->loadAudioRecordView();
        const auto file = home_.root() / (name + ".amr");
        // The order matters: the file is on disk before the recorder gets its path, and the draft
        // call comes last, once path and duration are both set.
        EXPECT_TRUE(base::FileManager::writeFileAtomically(file, base::Data(bytes.begin(), bytes.end())).ok());
        recorder->setAmrFileUrl(file);
        recorder->setVoiceDuration(seconds);
        recorder->existDraftAfterLoadDraft();
        // The MD5 of the bytes is what tests compare with a floor's voiceMD5 and the box's
        // voiceUploadMD5, so two clips can be told apart only if their bytes differ.
        return base::md5Hex(bytes);
    }

    // Returns the text of each alert on screen. Tests compare the whole list, so a second,
    // unexpected alert fails them too.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            messages.push_back(alert->message());
        return messages;
    }
};

// Calls the bar's delegate method directly, so the refusal itself is checked as a false return
// along with its text. The three parts share one box: the eleven pictures of the second part are
// still attached in the third, where the toast must be the network one.
TEST_F(ZQCPbReplyViewSendTest, SendsTheBoxRefusesShowTheirReasonAndPostNothing) {
    // Blanks only: nothing to send.
    openForThread(" \n ");
    EXPECT_FALSE(box_->zqcPostInputBarShouldSend(*box_->inputBar()));
    EXPECT_EQ(toast(), ZQCPbReplyView::kEmptyReplyText);

    // Ten pictures and a hug picture would be eleven.
    type("hi");
    // The index goes into the low bits of the colour, 0xff000000 to 0xff000009, so the ten
    // pictures all differ.
    for (uint32_t i = 0; i < 10; ++i)
        attachPicture(0xff000000 | i);
    auto& hug = box_->inputPanel()->loadRoravaImageView();
    hug->setRoravaString(std::string("抱抱"));
    hug->setRoravaImage(picture(0xff00ff00));
    EXPECT_FALSE(box_->zqcPostInputBarShouldSend(*box_->inputBar()));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{ZQCPbReplyView::kTooManyPicturesText});

    // Without network, whatever the box holds.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The service learns of the new status a little later. Asking the box before netStatus() reads
    // 0 could still find the old network state.
    ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 0; }));
    EXPECT_FALSE(box_->zqcPostInputBarShouldSend(*box_->inputBar()));
    EXPECT_EQ(toast(), ZQCPbReplyView::kNoNetworkText);
    // The input is disabled while a send runs, so an enabled input shows that none was started.
    EXPECT_TRUE(box_->inputBar()->isInputEnabled());
    EXPECT_TRUE(postedFloors().empty());
}

TEST_F(ZQCPbReplyViewSendTest, AThreadReplyWithPicturesAndAVoiceClipBecomesTheThreadsNewFloor) {
    // Created before the send, so that the notification is caught when it is posted.
    zqtest::NotificationRecorder finished({ZQCPbReplyView::kSendReplayFinishNotification});
    openForThread("好看#(呵呵)");
    attachPicture(0xff3366cc);
    attachPicture(0xff66cc33);
    const auto clip = recordClip("clip", std::string(40000, 'v'), 3);
    EXPECT_TRUE(box_->isReadyToSend());
    // The badge counts pictures only: two pictures and a clip read "2".
    EXPECT_EQ(box_->photoCountIconLabel()->text(), "2");
    sendAndWait();

    const auto floors = postedFloors();
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0].uid, uid());
    // The typed text comes first and the picture markup is appended after it. Only the start of
    // the first picture tag is compared, and the whole content is printed on failure.
    EXPECT_TRUE(floors[0].content.starts_with("好看#(呵呵)#(pic,")) << floors[0].content;
    EXPECT_EQ(floors[0].voiceMD5, clip);
    EXPECT_EQ(owner_->threadSuccesses, 1);
    // The toast may appear after sendAndWait returns. The shared view and its toast view can both
    // be null until then, so each is checked before the label is read.
    ASSERT_TRUE(runUntil([] {
        const auto hud = ZQCStatusHUD::sharedView();
        return hud && hud->sendThreadToastView() && !hud->sendThreadToastView()->level1Label()->text().empty();
    }));
    EXPECT_EQ(ZQCStatusHUD::sharedView()->sendThreadToastView()->level1Label()->text(),
              ZQCPbReplyView::kReplySucceededText);
    EXPECT_EQ(finished.posts().size(), 1u);
    // The box is empty and closed; what was attached is gone.
    EXPECT_EQ(box_->inputBar()->contentString(), "");
    EXPECT_EQ(box_->inputPanel()->multiImageView()->numOfPhotos(), 0);
    EXPECT_FALSE(box_->inputPanel()->audioRecordView()->voiceFileReady());
    EXPECT_FALSE(box_->isReadyToSend());

    // The next load of the thread shows the floor, the pictures served.
    peer::SampleForum::ThreadPageAsk ask;
    // Asks for the last page of the thread, so that the floor just posted is the final entry of
    // post_list.
    ask.threadId = threadId();
    ask.last = true;
    ask.rn = 60;
    const auto answer = forum_->threadPageData(ask, uid(), server_.baseUrl() + "/pic/");
    const auto page = answer.dictionary();
    ASSERT_TRUE(page);
    const auto posts = page->lookup("post_list").array();
    ASSERT_TRUE(posts && !posts->empty());
    const auto last = (*posts)[posts->count() - 1].dictionary();
    EXPECT_EQ(last->get("id").int64Value(), floors[0].id);
    const auto content = last->lookup("content").array();
    ASSERT_TRUE(content);
    std::vector<int64_t> types;
    for (const auto& element : *content)
        types.push_back(element.dictionary()->get("type").int64Value());
    // One type per part, in order: 0 for the words, 2 for the emoticon, 3 for each of the two
    // pictures and 10 for the clip, which was stored in voiceMD5 and not in the floor's text.
    EXPECT_EQ(types, (std::vector<int64_t>{0, 2, 3, 3, 10}));
}

TEST_F(ZQCPbReplyViewSendTest, AFloorReplyIsCutTo140UnitsAndGoesIntoItsFloor) {
    // The box takes the post id of floor 2 as a string, and repliesOf() takes it as a number,
    // hence the conversion back below.
    const auto floorId = std::to_string(peer::SampleForumContent::floorPostId(threadId(), 2));
    box_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    box_->setRepostID(std::string("0"));
    box_->setReplyContent(std::nullopt, std::string("42"), floorId, std::nullopt, true);
    // Ten units over the limit: the box does not refuse the text but sends its first 140 units.
    type(std::string(150, 'a'));
    sendAndWait();
    const auto replies = forum_->posted()->repliesOf(threadId(), std::stoll(floorId));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].content, std::string(140, 'a'));
    ASSERT_EQ(owner_->floorSuccesses.size(), 1u);
    // The owner is told the text as it was sent, 140 units, not the 150 that were typed.
    EXPECT_EQ(owner_->floorSuccesses[0], std::make_pair(floorId, std::string(140, 'a')));
    // A floor reply shows no toast of its own.
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
}

// Each case breaks one thing, sends, and expects the service's reason on screen with the text and
// picture still in the box and the picture view usable again.
TEST_F(ZQCPbReplyViewSendTest, TheServicesRefusalsShowTheirTextsAndKeepEverything) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string toast;
        std::string alert;
    };
    // The lambdas only capture here; they run inside the loop, after the reset. An empty toast or
    // alert means that text is not checked, not that it must be absent.
    const std::vector<Case> cases = {
        {"muted by the starter", [&] { forum_->postCommands()->muteUser(uid()); }, "",
         ZQCPbReplyView::kMutedByStarterText},
        {"a stale token",
         [&] {
             // The account keeps the user's id and the fixture's ticket, but carries a uZqs value
             // that the service refuses.
             auto account = std::make_shared<UserAccountData>();
             account->uID = uid();
             account->NXUSS = std::string(kTicket);
             account->pToken = "P-" + std::string(kTicket);
             account->uZqs = std::string("zqs-stale");
             ZQCAccountSettings::sharedSettings()->addUserLogin(account);
         },
         "无效的请求", ""},
        {"a thread that is gone", [&] { box_->setThreadId(std::string("1")); }, "该贴已被删除", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An alert left from the case before would still be in alertMessages(), so it is closed
        // first, without animation.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        ZQCProgressHUD::resetForTesting();
        // These three lines undo the three arrangements: the login replaces the stale account,
        // lifting restrictions ends the mute, and the real thread id replaces "1". They must run
        // before arrange(), or they would cancel it.
        logIn(kTicket);
        forum_->postCommands()->liftRestrictions(uid());
        box_->setThreadId(std::to_string(threadId()));
        c.arrange();
        openForThread("try");
        attachPicture(0xff123456);
        sendAndWait();
        if (!c.toast.empty()) {
            EXPECT_EQ(toast(), c.toast);
        }
        if (!c.alert.empty()) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert});
        }
        EXPECT_EQ(box_->inputBar()->contentString(), "try");
        EXPECT_EQ(box_->inputPanel()->multiImageView()->numOfPhotos(), 1);
        EXPECT_TRUE(box_->inputPanel()->multiImageView()->isEnabled());
        EXPECT_EQ(owner_->threadSuccesses, 0);
        // Without this the next case would start with a picture already attached and count 2
        // instead of 1.
        box_->inputPanel()->multiImageView()->removePhotos();
    }
    EXPECT_TRUE(postedFloors().empty());
}

TEST_F(ZQCPbReplyViewSendTest, AClipRecordedAnewAfterAFailedSendIsUploadedAnew) {
    // The mute makes the post fail after the clip has been uploaded, which is how the box comes to
    // hold an uploaded MD5 with nothing posted.
    forum_->postCommands()->muteUser(uid());
    openForThread("voice");
    const auto first = recordClip("first", std::string(1000, '1'), 2);
    sendAndWait();
    EXPECT_EQ(box_->voiceUploadMD5(), first);
    // The same clip is not sent again on the next try; a new one is.
    const auto second = recordClip("second", std::string(2000, '2'), 4);
    // A new recording must clear the remembered upload. If it stayed, the retry would post the
    // first clip's MD5 with the second recording.
    EXPECT_EQ(box_->voiceUploadMD5(), std::nullopt);
    forum_->postCommands()->liftRestrictions(uid());
    sendAndWait();
    const auto floors = postedFloors();
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0].voiceMD5, second);
    // Guards the check above, which would prove nothing if both clips had the same MD5.
    EXPECT_NE(first, second);
}

TEST_F(ZQCPbReplyViewSendTest, ARequestThatFailsWithoutAnAnswerOnlyDismissesTheSpinner) {
    openForThread("lost");
    // Only the reply path is replaced. A plain-text 500 carries no answer from the service, so
    // there is no reason to show.
    server_.route(ZQCPbReplayModel::kPath, [](const peer::Request&) { return peer::Response::text("down", 500); });
    sendAndWait();
    // What must be gone is the spinner without text; a visible message with text would pass.
    // current() is read only when something is visible.
    EXPECT_FALSE(ZQCProgressHUD::isVisible() && ZQCProgressHUD::current().text.empty());
    EXPECT_EQ(box_->inputBar()->contentString(), "lost");
    EXPECT_TRUE(postedFloors().empty());
}

TEST_F(ZQCPbReplyViewSendTest, AFloorPageThatClosesDuringTheUploadsGetsTheBoxBackWithItsContent) {
    auto floorPage = FloorViewController::create(std::to_string(threadId()), std::nullopt, std::nullopt, "42");
    box_->setFatherViewController(floorPage);
    // Shared with the handler, so the count exists for as long as the registered task does.
    auto asked = std::make_shared<int>(0);
    // The page allows the tap and refuses when the uploads are done.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCFloorPostQuery::kCommand, [asked](const std::shared_ptr<MXPRequestMessage>& message) {
            auto answer = base::Dictionary::create();
            // The first ask makes the count 1 and the answer leaves the key out, which lets the
            // send go on. The second makes it 2 and answers "0", which stops the post.
            if (++*asked > 1)
                answer->set(ZQCFloorPostQuery::kCanSendKey, "0");
            return std::static_pointer_cast<MXPResponsedMessage>(
                std::make_shared<MXPCustomResponsedMessage>(message, base::Value(answer)));
        });
    ASSERT_TRUE(MXPMessageManager::sharedInstance()->registerTaskConfig(task));
    box_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    box_->setReplyContent(std::nullopt, std::string("42"),
                          std::to_string(peer::SampleForumContent::floorPostId(threadId(), 2)), std::nullopt, false);
    type("kept");
    attachPicture(0xff112233);
    sendAndWait();
    // The message manager is shared by the whole process, so the task is taken out before the
    // checks and cannot answer a later test.
    MXPMessageManager::sharedInstance()->unregisterTaskConfig(task);
    // Two asks exactly: one at the tap and one after the uploads.
    EXPECT_EQ(*asked, 2);
    EXPECT_FALSE(ZQCProgressHUD::isVisible() && ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Spinner);
    EXPECT_EQ(box_->inputBar()->contentString(), "kept");
    EXPECT_EQ(box_->inputPanel()->multiImageView()->numOfPhotos(), 1);
    EXPECT_TRUE(box_->inputPanel()->multiImageView()->isEnabled());
    EXPECT_TRUE(forum_->posted()->repliesOf(threadId(), peer::SampleForumContent::floorPostId(threadId(), 2)).empty());
}

TEST_F(ZQCPbReplyViewSendTest, APersonRepliesWithWordsAnEmoticonAPictureAndAVoiceClipThroughTouches) {
    ui::TouchInjector touches;
    // Gives a view's middle in window coordinates, which is where the injector taps.
    auto centre = [&](const ui::View& view) {
        return view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    };
    box_->setReplayStyle(ZQCPbReplyView::kReplyThread);
    // The page's reply button opens the box with the keyboard up.
    box_->setReplyContent(std::nullopt, std::string("42"), std::nullopt, std::nullopt, true);
    // The clock is moved by hand, so each step that opens or switches a panel is followed by an
    // advance before its result is checked.
    time_.advance(0.5);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(ui::Keyboard::shared().type("好看"));

    touches.tap(centre(*box_->inputBar()->emoticonButton()));
    time_.advance(0.5);
    ASSERT_TRUE(box_->emoticonPanel() && !box_->emoticonPanel()->isHidden());
    // The first built-in emoticon, at the grid's first cell.
    const auto grid = box_->emoticonPanel()->convertPointToView({0, 0}, nullptr);
    // Measured from the panel's own top-left corner, so the tap follows the panel wherever it sits
    // in the window.
    touches.tap({grid.x + 255, grid.y + 30});
    time_.advance(0.5);
    EXPECT_EQ(box_->inputBar()->contentString(), "好看#(呵呵)");

    touches.tap(centre(*box_->inputBar()->moreButton()));
    time_.advance(0.5);
    ASSERT_TRUE(box_->inputPanel() && !box_->inputPanel()->isHidden());
    // No picture picker exists yet: the picture goes in as the picker would put it.
    box_->inputPanel()->loadMultiImageView()->addPhoto(picture(0xff2288ee));
    const auto clip = recordClip("touched", std::string(5000, 't'), 2);

    touches.tap(centre(*box_->inputBar()->sendButton()));
    // The input must be disabled right after the tap. Otherwise the wait below would be over at
    // once, before anything was posted.
    ASSERT_FALSE(box_->inputBar()->isInputEnabled());
    ASSERT_TRUE(runUntil([&] { return box_->inputBar()->isInputEnabled(); }));
    const auto floors = postedFloors();
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_TRUE(floors[0].content.starts_with("好看#(呵呵)#(pic,")) << floors[0].content;
    EXPECT_EQ(floors[0].voiceMD5, clip);
    EXPECT_EQ(owner_->threadSuccesses, 1);
}

} // namespace
