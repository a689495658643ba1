// Taps on chat messages: mentions from a held portrait, links, the photo
// browser, the copy page and a played voice clip.
#include "ChatScreenFixture.h"

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/chat/ZQCIMChatAssistViewController.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/imchat/ZQCIMViewValue.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"

namespace chattapstest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kGroup;
using Chat = ZQCIMChatViewController;

// Opens a group chat holding three stored messages and acts on it as its message cells and the
// person would. Most actions go in as notifications posted to the default center, carrying a
// message item, a link or a share; the rest are injected touches. The outcome is then read from
// the input text, the navigation controller's top or presented screen, the link opener or the
// database. Screens appear only after settling, so a check placed before settle() looks at the
// state in between.
class ZQCIMChatViewControllerTapsTest : public ChatScreenFixture {
protected:
    void SetUp() override {
        ChatScreenFixture::SetUp();
        // The messages must be in the store before the chat opens, because the clip test takes its
        // message from the list loaded here.
        storeGroupMessages(3);
        screen_ = open(1, kGroup, "Forum group", -1);
        ASSERT_TRUE(screen_);
    }
    void TearDown() override {
        // The opener is static and would outlive the test. The one set by the share card test also
        // refers to a local vector of that test, so it is cleared first.
        ZQCIMChatOpeners::setLinkOpener({});
        screen_.reset();
        ChatScreenFixture::TearDown();
    }
    // Builds a message that is in neither the store nor the chat's list, with the sender's id both
    // on the item and in its user info. That is enough for taps that only read the item.
    static std::shared_ptr<ZQCIMMsgItem> from(const std::string& uid, const std::string& name) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->userId = uid;
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = uid;
        item->userInfo->userName = name;
        return item;
    }
    template <class T> static void post(const char* name, std::shared_ptr<T> object) {
        base::NotificationCenter::defaultCenter().post(name, std::move(object));
    }
    // Null when the top screen is anything other than a web page, so the same call checks both
    // that a page opened and that none did.
    std::shared_ptr<ZQCWebViewController> topWebPage() const {
        return std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    }
    void typeAndPlaceCaret(const std::string& text, size_t caret) {
        touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
        settle(0.6);
        ui::Keyboard::shared().type(text);
        // The caret is set last, because typing would move it.
        screen_->textView()->internalTextView()->setSelectedRange({caret, 0});
    }

    std::shared_ptr<Chat> screen_;
};

TEST_F(ZQCIMChatViewControllerTapsTest, HoldingAPortraitMentionsTheSender) {
    typeAndPlaceCaret("hello", 2);
    post(Chat::kPhotoViewLongPressNotification, from("70", "Ann"));
    EXPECT_EQ(screen_->textView()->text(), "he@Ann llo");
    // The five characters of "@Ann " go in at caret 2, so the caret ends at 2 + 5 = 7, behind the
    // space and ready for more text.
    EXPECT_EQ(screen_->textView()->internalTextView()->selectedRange().location, 7u);
    EXPECT_TRUE(screen_->textView()->isFirstResponder());

    // One's own portrait, or a sender without a name, mentions nobody.
    post(Chat::kPhotoViewLongPressNotification, from(chatscreentest::kAccount, "Me"));
    // The item keeps its user info and a foreign id and loses just the name, so nothing else can
    // be the reason that no mention appears.
    auto nameless = from("71", "x");
    nameless->userInfo->userName.reset();
    post(Chat::kPhotoViewLongPressNotification, nameless);
    EXPECT_EQ(screen_->textView()->text(), "he@Ann llo");

    screen_->textView()->setText("");
    post(Chat::kPhotoViewLongPressNotification, from("72", "Bob"));
    EXPECT_EQ(screen_->textView()->text(), "@Bob ");
}

TEST_F(ZQCIMChatViewControllerTapsTest, LinksOpenAsWebPagesOnlyAndWaitForTheKeyboard) {
    struct Case {
        const char* link;
        const char* opened;
    };
    const Case cases[] = {
        {"www.example.com/a", "http%3A%2F%2Fwww.example.com%2Fa"},
        {"https://www.example.com/b", "https%3A%2F%2Fwww.example.com%2Fb"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"opfeature:http://www.example.com/c", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        post(Chat::kWebUrlTapNotification, std::make_shared<std::string>(c.link));
        settle();
        auto page = topWebPage();
        EXPECT_EQ(page != nullptr, c.opened != nullptr);
        if (page) {
            // Outside pages open through the service's link check.
            EXPECT_NE(page->url().find(c.opened), std::string::npos) << page->url();
            // Without the pop, the next case would find this page still on top and take it for its
            // own.
            navigation_->popViewController(false);
            settle();
        }
    }

    // With the keyboard up the page waits until it has gone.
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    ASSERT_TRUE(screen_->keyboardActivate());
    post(Chat::kWebUrlTapNotification, std::make_shared<std::string>("www.example.com/d"));
    EXPECT_FALSE(topWebPage());
    // The link is kept with its scheme already added. Once the keyboard is gone the page opens and
    // the kept link is cleared, which the last check confirms.
    EXPECT_EQ(screen_->clickedUrl(), "http://www.example.com/d");
    settle();
    ASSERT_TRUE(topWebPage());
    EXPECT_NE(topWebPage()->url().find("http%3A%2F%2Fwww.example.com%2Fd"), std::string::npos);
    EXPECT_FALSE(screen_->clickedUrl());
}

TEST_F(ZQCIMChatViewControllerTapsTest, ShareCardsReachTheRouterOnlyWithAllowedLinks) {
    std::vector<std::string> routed;
    ZQCIMChatOpeners::setLinkOpener(
        [&](const std::shared_ptr<ui::ViewController>&, const std::string& link) { routed.push_back(link); });
    for (const char* link : {"pb:123456", "frs:Cats", "game:detail:ZQCGameID=42", "opfeature:http://x.example.com",
                             "pb:12;drop", "game:detail:ZQCGameID=", "zb:live"}) {
        auto share = std::make_shared<ZQCForumShareContent>();
        share->shareUrlIOS = link;
        post(Chat::kForumSharePressNotification, share);
    }
    // Comparing the whole list checks the order as well, and that the other four links left
    // nothing. There is no settling before it, so the opener has to be called while the
    // notification is being posted.
    EXPECT_EQ(routed, (std::vector<std::string>{"pb:123456", "frs:Cats", "game:detail:ZQCGameID=42"}));
}

TEST_F(ZQCIMChatViewControllerTapsTest, ThePhotoBrowserOpensOnTheTappedPictureOrTheLast) {
    // The pictures are a, b, an entry without an address, and c. The entry without an address is
    // dropped, which leaves a, b and c at 0, 1 and 2. Tapping b gives page 1; z is not in the
    // list, so the last page, 2, opens. Were the empty entry counted, the last page would be 3.
    struct Case {
        const char* tapped;
        int64_t page;
    };
    for (const Case& c : {Case{"http://img.example.com/b.jpg", 1}, Case{"http://img.example.com/z.jpg", 2}}) {
        SCOPED_TRACE(c.tapped);
        auto list = base::Array::create();
        for (const char* url : {"http://img.example.com/a.jpg", "http://img.example.com/b.jpg"})
            list->add(base::Value(base::Dictionary::create({{"big_src", url}, {"big_size", "10,10"}})));
        list->add(base::Value(base::Dictionary::create({{"big_size", "1,1"}})));
        list->add(base::Value(base::Dictionary::create({{"big_src", "http://img.example.com/c.jpg"}})));
        // Starting from the screen's own chat info makes the change name this chat; the keys set
        // below add what changed.
        auto object = screen_->chatInfo()->formatToDictionary();
        object->set(ZQCIMChatModelManager::kInfoKey, "imageURL");
        object->set("resultStatus", true);
        object->set("imageURLArray", list);
        object->set("imageURL", std::string(c.tapped));
        // The picture the person tapped, as the chat's manager names it.
        auto tapped = ZQChatNetImageView::create({0, 0, 40, 40});
        object->set("imageView", ZQCIMViewValue::of(tapped));
        base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kMsgChangedNotification, object);
        // The lock is on as soon as the change is handled and off again once the browser is up.
        EXPECT_TRUE(screen_->showBigPicLock());
        settle();
        auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowser>(navigation_->presentedViewController());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->getInitialImageIndex(), c.page);
        EXPECT_EQ(browser->senderView(), tapped);
        EXPECT_FALSE(screen_->showBigPicLock());
        navigation_->dismissViewController(false);
        settle();
    }
}

TEST_F(ZQCIMChatViewControllerTapsTest, TextOpensTheCopyPageAndAPlayedClipIsStored) {
    auto text = from("70", "Ann");
    text->mediaType = ZQCIMMsgItem::kMediaText;
    text->content = R"([{"type":"0","text":"copy me"}])";
    post(Chat::kTranslateOrShowBigViewNotification, text);
    settle();
    auto page = std::dynamic_pointer_cast<ZQCIMChatAssistViewController>(navigation_->presentedViewController());
    ASSERT_TRUE(page);
    // The page receives the message's raw JSON content, not the text taken out of it.
    EXPECT_EQ(page->content(), text->content);
    navigation_->dismissViewController(false);
    settle();

    auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list && !list->empty());
    // The clip has to be a stored message, since the last check looks up its database row by
    // record id. It becomes a voice message in memory only.
    auto clip = list->back();
    clip->mediaType = ZQCIMMsgItem::kMediaVoice;
    clip->isRead = 1;
    post(Chat::kVoiceViewTapNotification, clip);
    settle();
    EXPECT_EQ(clip->isRead, 2);
    EXPECT_EQ(clip->messageType, 202001);
    EXPECT_EQ(db_.text("zq_groupmsg_810001", zqtest::dict({{"recordId", *clip->recordId}}), "audio_status"), "2");
}

TEST_F(ZQCIMChatViewControllerTapsTest, ATapInsideABubblesTextKeepsTheKeyboardAndElsewhereHidesIt) {
    std::shared_ptr<ZQRichTextView> text;
    // A std::function lets the lambda call itself for the subviews. The walk goes on after a
    // match, but the first rich text found is kept.
    std::function<void(const std::shared_ptr<ui::View>&)> find = [&](const std::shared_ptr<ui::View>& view) {
        if (auto rich = std::dynamic_pointer_cast<ZQRichTextView>(view); rich && !text)
            text = rich;
        for (const auto& child : view->subviews())
            find(child);
    };
    for (const auto& cell : screen_->tableView()->visibleCells())
        find(cell);
    ASSERT_TRUE(text);
    // The input must have the focus first, or neither tap below could show whether it is kept or
    // lost.
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    ASSERT_TRUE(screen_->textView()->isFirstResponder());
    touches_.tap(text->convertPointToView({text->bounds().width() / 2, text->bounds().height() / 2}, nullptr));
    settle(0.6);
    EXPECT_TRUE(screen_->textView()->isFirstResponder());
    touches_.tap(screen_->tableView()->convertPointToView({screen_->tableView()->bounds().width() / 2, 5}, nullptr));
    settle(0.6);
    EXPECT_FALSE(screen_->textView()->isFirstResponder());
}

} // namespace chattapstest
