// A group chat screen against the peer: typed text, an emoticon, a picture
// and a voice clip go out on the group's send command and come back
// acknowledged; a refused message is resent from its sheet; a deleted one
// leaves the store.
#include "ChatScreenOverPeer.h"

#include "../media/MediaTestSupport.h"

#include "app/chat/ZQCIMForumUserChatViewController.h"
#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestPictures.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImConversations.h"
#include "peer/Gate.h"
#include "peer/ScriptedReply.h"
#include "peer/im/ImService.h"

#include "mxp/core/storage/MXPStorageQueues.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Manager = ZQCIMChatModelManager;
using zqtest::runUntil;

const std::string kGroup = std::to_string(peer::ImConversations::kChatGroupId);
// Each group has its own message table, named after its id.
const std::string kGroupTable = "zq_groupmsg_" + kGroup;

class ZQCIMChatSendingOverPeerTest : public chattest::ChatScreenOverPeerFixture {
protected:
    void SetUp() override {
        ChatScreenOverPeerFixture::SetUp();
        // The stored row goes in before the screen opens, so the screen finds it when it loads. It
        // gives each test one older message, which must be left alone by sends and deletions.
        ASSERT_TRUE(db_->insertMessage("group", kGroup,
                                       zqtest::dict({{"msgid", "100"},
                                                     {"recordId", "100"},
                                                     {"uid", "40001"},
                                                     {"msgtype", "1"},
                                                     {"content", R"([{"type":"0","text":"before"}])"},
                                                     {"create_time", "1419000000"},
                                                     {"msg_state", 1}})));
        screen_ = ZQCIMGroupChatViewController::initWithChatObjId(kGroup);
        navigation_->pushViewController(screen_, false);
        ASSERT_TRUE(runUntil([&] { return screen_->isViewLoaded() && !navigation_->isTransitioning(); }));
        // Tests read listSize() as their starting count. Without this wait the stored message
        // could arrive later and shift that count by one.
        ASSERT_TRUE(runUntil([&] { return listSize() >= 1; }));
    }
    void TearDown() override {
        screen_.reset();
        ChatScreenOverPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    // No data source counts as an empty list, so the wait in SetUp can ask before the list exists.
    static size_t listSize() {
        auto list = Manager::sharedInstance()->messageDataSource();
        return list ? list->size() : 0;
    }
    static std::shared_ptr<ZQCIMMsgItem> newest() {
        auto list = Manager::sharedInstance()->messageDataSource();
        return list && !list->empty() ? list->back() : nullptr;
    }
    // Waits for the newest message to be own and in `state`.
    static std::shared_ptr<ZQCIMMsgItem> newestIn(int32_t state, size_t count) {
        // The count must match exactly, or an older message already in the wanted state would be
        // taken for the new one. After a first delivered text, a wait for the second message sees
        // null until the list has grown by one.
        std::shared_ptr<ZQCIMMsgItem> item;
        runUntil([&] {
            item = listSize() == count ? newest() : nullptr;
            return item && item->style == 1 && item->sendingStatus == state;
        });
        // The result of the wait is dropped, so a timeout shows up here: no item, or one in
        // another state, comes back as null for the caller to assert on.
        return item && item->sendingStatus == state ? item : nullptr;
    }
    // The request data of the group send commands the peer read, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sentToGroup() const {
        std::vector<std::shared_ptr<base::Dictionary>> sent;
        for (const auto& received : im_->received()) {
            if (received.cmd != 202001)
                continue;
            const base::Value body = base::Json::parse(received.json);
            auto request = body.dictionary();
            // A request that is not a dictionary leaves a null entry instead of being skipped, so
            // the size still counts commands.
            sent.push_back(request ? request->lookup("data").dictionary() : nullptr);
        }
        return sent;
    }
    // Message content is a JSON array of parts, and this reads one key of the first. The stored
    // row's content with "text" gives "before"; content that does not parse, an empty array or a
    // missing key gives an empty string.
    static std::string firstPartText(const ZQCIMMsgItem& item, const char* key) {
        const base::Value content = base::Json::parse(item.content.value_or(""));
        auto parts = content.array();
        auto part = parts && !parts->empty() ? (*parts)[0].dictionary() : nullptr;
        return part ? part->lookup(key).stringOr() : std::string();
    }

    std::shared_ptr<ZQCIMGroupChatViewController> screen_;
};

TEST_F(ZQCIMChatSendingOverPeerTest, TextEmoticonPictureAndVoiceGoOutAndComeBackAcknowledged) {
    // Raised by one just before each wait, so that newestIn looks for the message sent last.
    size_t count = listSize();
    // Text: the record id counts on from the highest server id seen.
    screen_->sendPressed(nullptr, "大家好 #(呵呵)");
    // Delivered is reached only after the peer has answered, so the wait covers the whole way out
    // and back.
    auto text = newestIn(ZQCIMMsgItem::kStatusDelivered, ++count);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->msgType.value_or(""), "1");

    ZQCEmoticonInfo dice;
    dice.emotionTitle = "骰子";
    dice.staticPath = "http://img.example.com/faces/dice.png";
    dice.dynamicPath = "http://img.example.com/faces/dice.gif";
    dice.emotionPackId = "1";
    dice.emotionPackName = "趣味";
    dice.width = 60;
    dice.height = 60;
    // Type 1 asks for a dice roll, which is why the value is checked against 1 to 6 below.
    dice.funEmojiType = 1;
    // The message may show as delivered while the screen still counts as sending, so the next send
    // waits for that flag as well.
    ASSERT_TRUE(runUntil([&] { return !screen_->isSending(); }));
    screen_->sendEmoticon(dice);
    auto emoticon = newestIn(ZQCIMMsgItem::kStatusDelivered, ++count);
    ASSERT_TRUE(emoticon);
    // A missing fun_value reads as an empty string, which atoi turns into 0, so the lower bound
    // catches that case too.
    const int roll = std::atoi(firstPartText(*emoticon, "fun_value").c_str());
    EXPECT_GE(roll, 1);
    EXPECT_LE(roll, 6);

    // A picture: shown at once from its local key, sent once uploaded.
    screen_->imageSendPressedWithImage(zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 600, 400),
                                       zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 100, 66),
                                       base::Dictionary::create());
    auto picture = newestIn(ZQCIMMsgItem::kStatusDelivered, ++count);
    ASSERT_TRUE(picture);
    // The first part starts out with the local key in big_src. By delivery it must hold the
    // server's address; rfind from position 0 tests for the prefix.
    EXPECT_EQ(firstPartText(*picture, "big_src").rfind("http://img.example.com/big/", 0), 0u);
    EXPECT_EQ(picture->nProgress, 99) << "never 100 before the server's addresses";

    // A voice clip recorded earlier into the chat's folder.
    const std::string clip = "1419000100.000000";
    // The chat's voice folder has to exist before the clip can be written into it.
    ASSERT_TRUE(ZQCVoiceFiles::createVoiceCacheDirectoryByNameSpace(kGroup));
    const auto amr = ZQCVoiceFiles::amrFileUrlByName(clip, kGroup);
    ASSERT_TRUE(amr);
    // The AMR file header followed by filler: the clip is uploaded, not played.
    const std::string bytes = "#!AMR\n" + std::string(4000, '\x3c');
    zqtest::writeFile(*amr, bytes);
    // The length of 2.0 is given both as an argument and as RecordTime, and must reach the peer as
    // a duration of 2.
    screen_->disPlayAudioWithAudioMD5(clip + ".amr", 2.0, clip,
                                      base::Dictionary::create({{"amrFile", amr->string()}, {"RecordTime", 2.0}}));
    auto voice = newestIn(ZQCIMMsgItem::kStatusDelivered, ++count);
    ASSERT_TRUE(voice);

    const auto sent = sentToGroup();
    // An assertion and not an expectation, because sent[3] is read below.
    ASSERT_EQ(sent.size(), 4u);
    std::vector<int64_t> kinds;
    for (const auto& input : sent) {
        ASSERT_TRUE(input);
        kinds.push_back(input->lookup("msgType").int64Value());
        EXPECT_EQ(input->lookup("groupId").int64Value(), peer::ImConversations::kChatGroupId);
    }
    // The commands arrive in the order of sending: text, emoticon, picture, voice. A picture or
    // voice clip sends its command only after its upload, which the wait for each delivery has
    // already covered.
    EXPECT_EQ(kinds, (std::vector<int64_t>{1, 4, 2, 3}));
    EXPECT_EQ(sent[3]->lookup("duration").int64Value(), 2);
    const std::string voiceContent = sent[3]->lookup("content").stringOr();
    EXPECT_EQ(voiceContent.find("uuuid"), std::string::npos) << "the local file name stays here";
    EXPECT_NE(voiceContent.find("voice_md5"), std::string::npos);
    // Every message is on disk in the sent state.
    EXPECT_EQ(db_->rows(kGroupTable).size(), 5u);
    // The store is written apart from the list, so a delivered item may reach its row a little
    // later. Each record id is therefore waited for on its own.
    for (const auto& item : {text, emoticon, picture, voice}) {
        ASSERT_TRUE(runUntil([&] {
            return db_->text(kGroupTable, zqtest::dict({{"recordId", item->recordId.value_or("")}}), "msg_state") ==
                   "1";
        })) << item->recordId.value_or("");
    }
}

TEST_F(ZQCIMChatSendingOverPeerTest, ARefusedMessageIsResentFromItsSheet) {
    size_t count = listSize();
    // The error answers the first group send only; the resend further down gets the normal reply.
    im_->scriptError(202001, 210009, "发送太频繁");
    screen_->sendPressed(nullptr, "第一次");
    auto item = newestIn(ZQCIMMsgItem::kStatusFailed, ++count);
    ASSERT_TRUE(item);
    // Plays the part of the bubble's resend button: the screen hears the notification, takes the
    // message from its object and puts up the sheet.
    base::NotificationCenter::defaultCenter().post(ZQCIMChatViewController::kResendButtonClickNotification, item);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "重新发送");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), "删除");
    sheets[0]->tapButton(0);
    // Checked without a wait, because the message must go back to sending within the tap itself.
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusSending);
    ASSERT_TRUE(runUntil([&] { return item->sendingStatus == ZQCIMMsgItem::kStatusDelivered; }));
    EXPECT_EQ(listSize(), count) << "resent in place, no second message";
    // The refused command and the resent one.
    EXPECT_EQ(sentToGroup().size(), 2u);
}

// The safe form of a resend whose picture left the cache: failed again
// with a word, never left sending.
TEST_F(ZQCIMChatSendingOverPeerTest, AResentPictureWhoseCacheIsGoneFailsAgain) {
    size_t count = listSize();
    // The upload itself is refused, so the message fails before any server address replaces its
    // local picture key.
    server_.script(peer::MediaUploads::kPicturePath,
                   peer::ScriptedReply::reply(peer::ForumApi::errorReply("2230101", "图片格式不支持")));
    screen_->imageSendPressedWithImage(zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 300, 200),
                                       zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 100, 66),
                                       base::Dictionary::create());
    auto item = newestIn(ZQCIMMsgItem::kStatusFailed, ++count);
    ASSERT_TRUE(item);
    // The picture's disk write and then its removal land before the resend
    // looks: the picture is gone wherever it was kept.
    MXPStorageQueues::asyncQueue()->sync([] {});
    // After the failed upload big_src still holds the local key, the one under which the picture
    // was cached.
    ZQCWebImageCache::sharedInstance()->removeImageForKey(firstPartText(*item, "big_src"));
    // The empty block holds the test until the removal queued ahead of it is done.
    MXPStorageQueues::asyncQueue()->sync([] {});
    screen_->resendFailedItem(item);
    // No wait here: with the picture gone the resend has to fail at once, and no uploader may be
    // left behind.
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusFailed);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCIMChatViewController::kPictureGoneText);
    EXPECT_TRUE(screen_->imageUploaderArr().empty());
}

TEST_F(ZQCIMChatSendingOverPeerTest, ADeletedMessageLeavesTheListAndTheStore) {
    size_t count = listSize();
    screen_->sendPressed(nullptr, "要删掉的");
    auto item = newestIn(ZQCIMMsgItem::kStatusDelivered, ++count);
    ASSERT_TRUE(item);
    const std::string recordId = item->recordId.value_or("");
    // Shows that the row was there, so that finding it gone later means the deletion removed it.
    ASSERT_EQ(db_->rows(kGroupTable, zqtest::dict({{"recordId", recordId}})).size(), 1u);
    // Plays the part of the delete command, with the message as the notification's object. List
    // and store are waited for separately, as they need not change together.
    base::NotificationCenter::defaultCenter().post(ZQCIMChatViewController::kDeleteItemNotification, item);
    ASSERT_TRUE(runUntil([&] { return listSize() == count - 1; }));
    ASSERT_TRUE(runUntil([&] { return db_->rows(kGroupTable, zqtest::dict({{"recordId", recordId}})).empty(); }));
    // The message stored in SetUp remains, so the deletion took one row and not the table.
    EXPECT_EQ(db_->rows(kGroupTable).size(), 1u);
}

TEST_F(ZQCIMChatSendingOverPeerTest, TextsUpToTheLimitGoOutAndLongerOnesAreRefused) {
    struct Case {
        size_t length;
        bool sent;
    };
    size_t count = listSize();
    // The 3000 case runs first and raises the count that the two refusals must leave unchanged.
    // Empty text is refused without a word, unlike text over the limit.
    for (const auto& c : {Case{3000, true}, Case{3001, false}, Case{0, false}}) {
        SCOPED_TRACE(c.length);
        // Clears the notice of the case before; otherwise the 3001 case would leave its text for
        // the empty one to find.
        ZQCProgressHUD::resetForTesting();
        ASSERT_TRUE(runUntil([&] { return !screen_->isSending(); }));
        screen_->sendPressed(nullptr, std::string(c.length, 'a'));
        if (c.sent) {
            ASSERT_TRUE(newestIn(ZQCIMMsgItem::kStatusDelivered, ++count));
        } else {
            // Checked straight after the call: a refused text never gets as far as the list.
            EXPECT_EQ(listSize(), count);
            EXPECT_EQ(ZQCProgressHUD::current().text, c.length ? "字符超出3000限制" : "");
        }
    }
    // A character outside the basic plane counts two units.
    screen_->sendPressed(nullptr, std::string(2999, 'a') + "😀");
    // 2999 letters and two units for the emoji make 3001, one over the limit, although it is only
    // 3000 characters to a reader.
    EXPECT_EQ(ZQCProgressHUD::current().text, "字符超出3000限制");
}

// A thread shared into the chat goes out as its card, then the text the
// sharer wrote; a forum account's chat takes no share at all.
TEST_F(ZQCIMChatSendingOverPeerTest, AShareGoesOutAsItsCardThenItsText) {
    size_t count = listSize();
    auto share = std::make_shared<ZQCForumShareContent>();
    share->themeID = "8800001";
    share->themeTitle = "周末去爬山";
    share->forumName = "户外";
    share->commonShareContent = "分享了帖子 周末去爬山";
    share->shareText = "一起去吗";
    // One call yields two messages, so the wait asks for two commands at the peer and two more
    // entries in the list.
    screen_->shareToMe(share);
    ASSERT_TRUE(runUntil([&] { return sentToGroup().size() == 2 && listSize() == count + 2; }));
    const auto sent = sentToGroup();
    // The card must come first, as type 9 with the thread's id; the sharer's own words follow as
    // an ordinary text.
    EXPECT_EQ(sent[0]->lookup("msgType").int64Value(), 9);
    EXPECT_NE(sent[0]->lookup("content").stringOr().find("8800001"), std::string::npos);
    EXPECT_EQ(sent[1]->lookup("msgType").int64Value(), 1);
    EXPECT_NE(sent[1]->lookup("content").stringOr().find("一起去吗"), std::string::npos);

    // Started only now, so the two messages of the first share are not counted.
    zqtest::NotificationRecorder created{{Manager::kCreateMsgNotification}};
    auto forum = ZQCIMForumUserChatViewController::initWithChatObjId(std::string("55"), 4);
    // This screen is never pushed, so it is given its chat info by hand before the share.
    forum->setChatInfo(ZQCIMChatInfo::chatInfo(std::string("55"), 4));
    forum->shareToMe(share);
    // The condition never holds, so the main loop runs for the full 200 ms. A message created late
    // would still be counted.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(200));
    EXPECT_EQ(created.count(Manager::kCreateMsgNotification), 0u) << "nothing is left sending";
}

// Shown to a person: a picture on its way up, its bubble showing progress.
TEST_F(ZQCIMChatSendingOverPeerTest, APictureUploadingAsShownToAPerson) {
    // Text is laid out with Pango for as long as this scope lives, so that the written picture
    // shows real lettering.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    size_t count = listSize();
    screen_->sendPressed(nullptr, "看看这张照片");
    ASSERT_TRUE(newestIn(ZQCIMMsgItem::kStatusDelivered, ++count));
    auto gate = std::make_shared<peer::Gate>();
    // The upload's reply is held back until the gate opens, which keeps the message in the sending
    // state while the picture is taken.
    server_.script(peer::MediaUploads::kPicturePath, peer::ScriptedReply::stalled(gate));
    screen_->imageSendPressedWithImage(zqtest::twoTonePicture(0xff3d85e0u, 0xff7ec850u, 600, 400),
                                       zqtest::twoTonePicture(0xff3d85e0u, 0xff7ec850u, 100, 66),
                                       base::Dictionary::create());
    auto item = newestIn(ZQCIMMsgItem::kStatusSending, ++count);
    ASSERT_TRUE(item);
    // Two parts of five give 2 * 100 / 5 = 40 percent.
    screen_->imageUploadProgressHandle(item->recordId.value_or(""), 2, 5);
    EXPECT_EQ(item->nProgress, 40);
    // Gives the main loop time to show the new progress before the window is laid out and written
    // to a file.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(200));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "chat-picture-uploading");
    // Letting the reply go ends the upload. Waiting for the failed state keeps it from still
    // running when the fixture is torn down.
    gate->release();
    ASSERT_TRUE(zqtest::runUntil([&] { return item->sendingStatus == ZQCIMMsgItem::kStatusFailed; }));
}

// Picture keys name the chat as well as the record id: the first picture
// of two chats never shares a cached picture.
TEST(ZQCIMChatPictureKey, CarriesTheChat) {
    // Neither screen is shown: the key needs no more than the chat info set below and the record
    // id.
    auto one = ZQCIMGroupChatViewController::initWithChatObjId(std::string("701000"));
    auto two = ZQCIMGroupChatViewController::initWithChatObjId(std::string("701001"));
    one->setChatInfo(ZQCIMChatInfo::chatInfo(std::string("701000"), 1));
    two->setChatInfo(ZQCIMChatInfo::chatInfo(std::string("701001"), 1));
    EXPECT_NE(one->pictureKey("1"), two->pictureKey("1"));
    // The key must not be the digest of the record id alone, as record ids can repeat from chat to
    // chat. It still has the 32 characters of an MD5 in hex, and the same input must give the same
    // key, or a cached picture could not be found again.
    EXPECT_NE(one->pictureKey("1"), base::md5Hex("1"));
    EXPECT_EQ(one->pictureKey("1").size(), 32u);
    EXPECT_EQ(one->pictureKey("1"), one->pictureKey("1"));
}

TEST(ZQCIMChatEmoticonInput, FunValuesStayInTheirRanges) {
    // The values are drawn at random, so the ranges are tried over fifty rounds: 0 to 2 for type 0
    // and 1 to 6 for type 1.
    for (int i = 0; i < 50; ++i) {
        const int guess = std::stoi(ZQCIMChatViewController::funValue(0));
        const int dice = std::stoi(ZQCIMChatViewController::funValue(1));
        EXPECT_TRUE(guess >= 0 && guess <= 2) << guess;
        EXPECT_TRUE(dice >= 1 && dice <= 6) << dice;
    }
    // Type -1 draws nothing and comes back as it is.
    EXPECT_EQ(ZQCIMChatViewController::funValue(-1), "-1");
}

} // namespace
