// What opens when a message in the conversation is tapped or held.
#include "app/chat/ZQCIMChatViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCBigEmojiViewController.h"
#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/chat/ZQCIMChatAssistViewController.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/chat/ZQCIMChatPages.h"
#include "app/chat/ZQCIMRoomChatScreens.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imchat/ZQCIMViewValue.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Notification.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>
#include <cctype>

namespace {

// forumShareTap cuts this prefix off shareSourceUrl and logs the rest as dev_id, so
// "game:detail:ZQCGameID=77" is counted as "77". It has no say in which page opens.
constexpr const char* kChatGamePrefix = "game:detail:ZQCGameID=";
constexpr int32_t kChatEventStatType = 100;

// A link that names no scheme ("letter *( letter / digit / + - . ) :") is
// taken as an http address.
std::string withWebScheme(const std::string& link) {
    const size_t colon = link.find(':');
    // The casts to unsigned char matter: isalpha and isalnum are undefined for negative values,
    // which bytes of non-ASCII text can be where char is signed. The test for colon > 0 refuses an
    // empty scheme such as ":x".
    const bool named = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(link[0])) &&
                       std::all_of(link.begin(), link.begin() + static_cast<ptrdiff_t>(colon), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                       });
    return named ? link : "http://" + link;
}

} // namespace

// Picks the page from the sender's msgUserType: 1 and 3 open a forum page directly, while the
// default case sends a command message that opens a personal page. In a room screen the tap is
// also counted, even when the notification carried no message item.
void ZQCIMChatViewController::photoViewTap(const base::Notification& notification) {
    if (!photoClickEnabled())
        return;
    if (auto item = notification.objectAs<ZQCIMMsgItem>()) {
        const std::string userId = item->userId.value_or("");
        const std::string userName = item->userInfo && item->userInfo->userName ? *item->userInfo->userName : "";
        switch (item->msgUserType) {
        case 1:
            ZQCIMChatPages::openForumDetail(navigationController(), userId, userName, 1);
            break;
        case 3:
            ZQCIMChatPages::openForumDetail(navigationController(), userId, userName, 2);
            break;
        case 4:
            // Returns rather than breaks, so this sender type opens nothing and also skips the
            // room click count at the end.
            return;
        default: {
            const int32_t type = chatInfo_ ? chatInfo_->chatType : 0;
            // Tells the personal page where the visitor came from: 5 for a group chat, 2 for a
            // private one, 0 for other chat types.
            const int64_t source = type == ZQCIMChatInfo::kChatGroup ? 5 : type == ZQCIMChatInfo::kChatPrivate ? 2 : 0;
            auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
                navigationController(), item->userId, source, std::nullopt, nullptr, nullptr, true);
            sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand,
                                                                         base::Value(config)));
            break;
        }
        }
    }
    if (ZQCIMRoomChatScreens::isRoomScreen(*this))
        ZQCNewStatisticLogService::sharedInstance()->logStat("random_chat_room_profile_click", 2);
}

// Puts the held sender's name into the input and brings up the keyboard. Without a known caret the
// name goes at the end with no "@"; with one it goes in at the selection as "@name "; an empty
// input becomes just "@name ".
void ZQCIMChatViewController::profileLongPressed(const base::Notification& notification) {
    if (!photoClickEnabled())
        return;
    auto item = notification.objectAs<ZQCIMMsgItem>();
    if (!item || !item->userId || item->userId->empty() || !item->userInfo || !item->userInfo->userName)
        return;
    // Holding one's own photo does nothing. The check above has already refused an empty userId,
    // so a missing account id, read here as "", cannot match by accident.
    if (*item->userId == ZQCAccountSettings::sharedSettings()->getUserUID().value_or(""))
        return;
    const std::string& name = *item->userInfo->userName;
    auto& input = *textView();
    const std::string text = input.text();
    const auto range = curSelectedRange();
    if (range.location == ZQCIMChatMessagesViewController::kNoLocation) {
        input.setText(text + name + " ");
    } else if (!text.empty()) {
        const auto selection = input.internalTextView()->selectedRange();
        // Selection offsets count UTF-16 units while the text is a std::string, so measuring and
        // cutting go through the utf16 helpers; byte offsets would split non-ASCII text. A
        // location past the end leaves the input as it was.
        if (selection.location <= base::utf16Length(text)) {
            input.setText(base::substringUtf16(text, 0, selection.location) + "@" + name + " " +
                          base::substringUtf16(text, selection.location));
            // Must follow setText, because the range addresses the new text. The 2 covers the "@"
            // and the space: "Ann" put in at location 5 moves it to 5 + 3 + 2 = 10. The length is
            // kept, so text that was selected stays selected after the inserted name.
            input.internalTextView()->setSelectedRange(
                {selection.location + base::utf16Length(name) + 2, selection.length});
        }
    } else {
        input.setText("@" + name + " ");
    }
    if (voiceButton()->isHidden())
        showKeyBoardViewAfterLongPressingProfile();
    else
        showKeyBoardView(nullptr);
}

// Opens either the big emoji screen or the picture lookup for a tapped image. showBigPicLock_ is
// shared with handleLoadImageURLArray, which holds it while the photo browser is being presented,
// so taps during that time are dropped here.
void ZQCIMChatViewController::enterIMPhotoView(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    if (!photoClickEnabled() || showBigPicLock_ || !item)
        return;
    showBigPicLock_ = true;
    // Both the path and msgType "4" are needed for the emoji screen; an item without a path falls
    // through to the picture branch.
    if (item->path && !item->path->empty() && item->msgType == "4") {
        auto screen = ZQCBigEmojiViewController::create();
        screen->setPath(item->path);
        screen->setIcon(item->icon);
        screen->setPid(item->pid);
        screen->setPackName(item->packet_name);
        // Records the kind of chat the emoji was opened from. For a chat type not listed, or with
        // no chatInfo_, the screen keeps whatever source it started with.
        switch (chatInfo_ ? chatInfo_->chatType : 0) {
        case ZQCIMChatInfo::kChatGroup:
            screen->setBigEmojiSource(2);
            break;
        case ZQCIMChatInfo::kChatPrivate:
            screen->setBigEmojiSource(1);
            break;
        case ZQCIMChatInfo::kChatOfficialAccount:
        case ZQCIMChatInfo::kChatOfficialBroadcast:
            screen->setBigEmojiSource(3);
            break;
        default:
            break;
        }
        if (auto navigation = navigationController())
            navigation->pushViewController(screen, true);
    } else if (item->iRichTextVO && !item->iRichTextVO->iImageArray.empty() && item->recordId) {
        const auto& first = item->iRichTextVO->iImageArray.front();
        // bigImageUrl is only tested for presence. The lookup itself works from the whole item and
        // the chat, and the keyboard is hidden only when a lookup was started.
        if (first && first->lookup("bigImageUrl").string()) {
            chatModelManager()->findBigImgList(item, chatInfo_, needLoadFromCache());
            hideKeyBoardView();
        }
    }
    // Both branches above run down to this line. An early return added between taking the lock and
    // here would leave later photo taps ignored.
    showBigPicLock_ = false;
}

// Shows the photo browser for a list of the chat's pictures, opened at the tapped one. A false or
// missing resultStatus, an empty list, or a list without one usable big_src shows nothing and
// leaves the lock untouched.
void ZQCIMChatViewController::handleLoadImageURLArray(const base::Dictionary& info) {
    const base::Value* status = info.find("resultStatus");
    auto list = info.lookup("imageURLArray").array();
    if (!status || !status->boolValue() || !list || list->count() == 0)
        return;
    std::vector<std::string> urls;
    // Entries without a big_src string are skipped, so pages count positions in urls and not in
    // the list. With four entries of which the second lacks one, the fourth picture is page 2.
    for (const base::Value& entry : *list) {
        const auto* record = entry.dictionaryView();
        if (const std::string* source = record ? record->lookup("big_src").string() : nullptr)
            urls.push_back(*source);
    }
    if (urls.empty())
        return;
    const std::string* tapped = info.lookup("imageURL").string();
    // Falls back to the last picture when imageURL is missing or matches none. The subtraction
    // cannot wrap, since an empty urls has already returned. If an address occurs twice, its first
    // place wins.
    size_t page = urls.size() - 1;
    for (size_t index = 0; tapped && index < urls.size(); ++index) {
        if (urls[index] == *tapped) {
            page = index;
            break;
        }
    }
    showBigPicLock_ = true;
    auto fromView = ZQCIMViewValue::viewOf(info.lookup("imageView"));
    auto browser = ZQCPhotoBrowser::initWithPhotoURLs(urls, page, fromView);
    // A picture already loaded in the tapped view is handed over with its size; another kind of
    // view, or one still without an image, leaves the browser to its own loading.
    if (auto picture = std::dynamic_pointer_cast<ZQChatNetImageView>(fromView); picture && picture->image()) {
        browser->setOriginImage(picture->image(), picture->image()->size());
    }
    // The lock is released only once the presentation has completed. The weak reference keeps this
    // callback from holding the controller alive.
    presentViewController(browser, true, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->showBigPicLock_ = false;
    });
}

// Opens the assist page with type 0 and the text for a text message, or type 1 and the first
// clip's voiceMD5 for a voice message. Other media types, and messages lacking that content, open
// nothing.
void ZQCIMChatViewController::handleTranslateOrBigView(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    if (!item)
        return;
    std::shared_ptr<ZQCIMChatAssistViewController> page;
    if (item->mediaType == ZQCIMMsgItem::kMediaText) {
        if (!item->content)
            return;
        page = ZQCIMChatAssistViewController::initWithType(0);
        page->setContent(item->content);
    } else if (item->mediaType == ZQCIMMsgItem::kMediaVoice) {
        if (!item->iRichTextVO || item->iRichTextVO->iVoiceArray.empty())
            return;
        const auto& voice = item->iRichTextVO->iVoiceArray.front();
        const std::string* md5 = voice ? voice->lookup("voiceMD5").string() : nullptr;
        if (!md5)
            return;
        page = ZQCIMChatAssistViewController::initWithType(1);
        // Despite the setter's name, the page is given the clip's MD5 here and not an address.
        page->setVoiceURL(*md5);
    } else {
        return;
    }
    if (auto navigation = navigationController())
        ZQCCategory::safePresentModalViewController(*navigation, page, true);
}

void ZQCIMChatViewController::voiceViewDidTouched(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    if (!item || !chatInfo_)
        return;
    // Both fields are set before saveItem so that the item is already marked when it is passed on
    // to be stored. The command type comes from the chat's type, which is why a missing chatInfo_
    // stops the method earlier.
    item->isRead = 2;
    item->messageType = ZQCIMChatMsgUtility::getSendMessageCmdType(chatInfo_->chatType);
    chatModelManager()->saveItem(item, chatInfo_);
}

// Opens the link at once when the keyboard is down. Otherwise the address waits in clickedUrl_ and
// didKeyBoardHideCompletion opens it after the keyboard has gone.
void ZQCIMChatViewController::webUrlDidTouched(const base::Notification& notification) {
    auto link = notification.objectAs<std::string>();
    if (!link || link->empty())
        return;
    const std::string url = withWebScheme(*link);
    if (!keyboardActivate()) {
        showWebView(url);
        return;
    }
    // Stored before hiding starts, because the completion reads it; set afterwards, it could be
    // missed.
    clickedUrl_ = url;
    hideKeyBoardView();
}

void ZQCIMChatViewController::didKeyBoardHideCompletion() {
    if (clickedUrl_ && !clickedUrl_->empty())
        showWebView(*clickedUrl_);
    // Cleared after each hide, so the next time the keyboard closes for some other reason the same
    // page does not open again.
    clickedUrl_.reset();
}

void ZQCIMChatViewController::showWebView(const std::string& url) {
    // Only web pages open; the page itself keeps the bridge to the service.
    ZQCWebViewController::pushWebViewController(navigationController(), url);
}

void ZQCIMChatViewController::enterOfficialForumMsg(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    if (!item || !item->contentArr)
        return;
    const int64_t index = notification.userInfoValue("itemIndex").int64Value();
    // Rejects a negative index before the cast to an unsigned type, then checks the upper end:
    // with three parts, 0 to 2 pass and 3 is refused.
    if (index < 0 || static_cast<size_t>(index) >= item->contentArr->count())
        return;
    const auto* part = (*item->contentArr)[static_cast<size_t>(index)].dictionaryView();
    const std::string* url = part ? part->lookup("url").string() : nullptr;
    if (!url || url->empty())
        return;
    // Counted only once the tapped part is known to have an address, so taps that open nothing are
    // not logged. A chat without an object id is logged with an empty forum_id.
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
        "official_msg_ck", kChatEventStatType, {{"forum_id", chatInfo_ ? chatInfo_->chatObjId.value_or("") : ""}});
    // Routed like any link a message carries: threads, forums and game details.
    ZQCIMChatOpeners::openUserLink(base::sharedFrom(*this), *url);
}

// Tries the targets in a fixed order: shareUrlIOS first, then a featured thread by theNewThemeID,
// and last the ordinary thread by themeID. A share that fills several of them opens only the
// first.
void ZQCIMChatViewController::forumShareTap(const base::Notification& notification) {
    auto share = notification.objectAs<ZQCForumShareContent>();
    if (!share)
        return;
    if (!share->shareUrlIOS.empty()) {
        // The game id is read from shareSourceUrl, but the link opened below is shareUrlIOS. A
        // prefix with nothing after it is not logged, and the link still opens.
        if (base::hasPrefix(share->shareSourceUrl, kChatGamePrefix)) {
            const std::string gameId = share->shareSourceUrl.substr(std::string_view(kChatGamePrefix).size());
            if (!gameId.empty())
                ZQCNewStatisticLogService::sharedInstance()->logStatEvent("game_ck_link", kChatEventStatType,
                                                                          {{"dev_id", gameId}});
        }
        ZQCIMChatOpeners::openUserLink(base::sharedFrom(*this), share->shareUrlIOS);
        return;
    }
    if (!share->theNewThemeID.empty()) {
        ZQCIMChatPages::openFeaturedThread(navigationController(), share->themeTitle, share->theNewThemeID,
                                           share->themeImageUrl);
        return;
    }
    // An empty postID is passed as nullopt, so the thread is asked for without naming a post.
    auto config = ZQCPbMessageDataConfig::buildWithNavigationController(
        navigationController(), share->themeID, share->postID.empty() ? std::nullopt : std::optional(share->postID));
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPbMessageDataConfig::kOpenCommand, base::Value(config)));
}
