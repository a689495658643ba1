// What a post cell does when tapped: links, pictures, mentions, the author
// bar's actions, the lines under the floor and the more-replies line.

#include "app/thread/ZQCPBCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellWebPages.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/messageconfig/ZQCBigEmojiMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBCellLinks.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQNetImageView.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"

namespace {

// Wraps the config as a message value and posts it under the command number through the shared
// message manager. The cell never holds the page it asks for and gets no result back, so the
// config has to carry everything the receiver needs, the navigation controller included.
void sendCommand(int64_t command, const std::shared_ptr<base::Object>& config) {
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(command, base::Value(config)));
}

void logClick(const std::string& key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, 2);
}

// Tells the opening post from later floors by its number, "1". The comment button and moderation
// both branch on it, because floor one stands for the whole thread there. A missing number is
// passed on as empty text.
bool isFloorOne(const ZQCPBCellItem& item) {
    return base::integerValue(item.iFloorNum.value_or("")) == 1;
}

// The cell draws no tip of its own; it only posts the notification, and whoever observes that name
// reacts. Starring and moderation call this and then stop.
void postNoNetworkNotice() {
    base::NotificationCenter::defaultCenter().post(ZQCPBCell::kAccessInternetNotification);
}

} // namespace

// One flag for each of the ten rich-text callbacks this class overrides. Keep the set in step with
// the overrides when one is added or removed.
uint32_t ZQCPBCell::answeredMessages() const {
    return kDrawImageWithArray | kDrawBigEmojiWithArray | kClickUrl | kClickVedioWithUrl | kClickAtObject |
           kClickTelNumber | kClickPicWithUrl | kClickBigEmojiWithDic | kClickXiaoYingVideo | kClickXiaoYingTail;
}

// Links.

void ZQCPBCell::clickUrl(const std::string& url, const Record& ext) {
    // An empty address ends here, before the record is looked at, so a native-app offer in the
    // record is not tried either.
    if (url.empty())
        return;
    // A true answer means the tap is used up, by a jump or by the dialog. Going on to the host as
    // well would open the same link twice.
    if (isClickByNativeAndDoIt(url, ext))
        return;
    if (auto host = actionHost())
        host->clickUrlWithUrl(url);
}

// Videos take the same path as links, so a native-app offer in the record is tried before the web
// page.
void ZQCPBCell::clickVedioWithUrl(const std::string& url, const Record& ext) {
    clickUrl(url, ext);
}

// Returns false only when the record carries no offer, which leaves the link to the caller. With
// an offer it returns true: either the app opens, or the download dialog goes up and its web
// choice opens the address later.
bool ZQCPBCell::isClickByNativeAndDoIt(const std::string& url, const Record& ext) {
    auto offer = ZQCPBCellLinks::nativeAppOffer(ext);
    if (!offer)
        return false;
    auto& application = ui::Application::shared();
    // Post content names both addresses: only the sibling app's own scheme
    // is ever opened as a jump.
    auto jump = ZQCPBCellLinks::isAllowedJumpURL(offer->jumpURL) ? base::Url::parse(offer->jumpURL) : std::nullopt;
    // Both conditions are needed: the jump address passed the scheme check and parsed, and the
    // system can open it. If either fails, the offer falls through to the download dialog instead
    // of being dropped.
    if (jump && application.canOpenURL(*jump)) {
        logClick("from_vidora");
        application.openURL(*jump);
        return true;
    }
    openNativeApp(*offer, url);
    return true;
}

void ZQCPBCell::openNativeApp(const ZQCPBCellLinks::NativeAppOffer& offer, const std::string& url) {
    // The dialog can outlast the cell, so its handler holds only a weak reference. The download
    // address and the page address are captured by value because the parameters are references
    // that may be gone by the time a button is pressed.
    std::weak_ptr<ZQCPBCell> weak = std::static_pointer_cast<ZQCPBCell>(sharedView());
    MXPDelegateFree::showWithTitle("提示", "是否下载Vidora客户端，观看更多精彩视频", "取消", "立即下载", "网页播放",
                                   [weak, download = offer.downloadURL, url](ui::AlertView&, int64_t index) {
                                       // The indexes follow the button order in the call above: 1
                                       // downloads and 2 plays on the web. Cancel matches neither
                                       // branch and does nothing. If the buttons are reordered,
                                       // these numbers must change with them.
                                       if (index == 1) {
                                           logClick("from_vidora_down");
                                           // Downloads only over the web.
                                           if (!ZQCPBCellLinks::isAllowedDownloadURL(download))
                                               return;
                                           if (auto parsed = base::Url::parse(download))
                                               ui::Application::shared().openURL(*parsed);
                                       } else if (index == 2) {
                                           // The web choice needs a live cell to find its host,
                                           // and does nothing if either is gone. The download
                                           // choice works from the captured address alone.
                                           auto cell = weak.lock();
                                           if (auto host = cell ? cell->actionHost() : nullptr)
                                               host->clickUrlWithUrl(url);
                                       }
                                   });
}

void ZQCPBCell::clickTelNumber(const Record& ext) {
    // The host takes a dictionary pointer, so a new dictionary is built from the record; an absent
    // record is passed as null.
    if (auto host = actionHost())
        host->clickTelNumberWithNumber(ext ? std::make_shared<base::Dictionary>(*ext) : nullptr);
}

void ZQCPBCell::clickXiaoYingVideo(const Record& info) {
    if (auto host = actionHost())
        host->clickXiaoYingVideo(MXPExtension::stringAtPath(info, "text"));
}

void ZQCPBCell::clickXiaoYingTail(const Record& info) {
    if (auto host = actionHost())
        host->clickXiaoYingTail(MXPExtension::stringAtPath(info, "text"));
}

// Pictures and emoticons.

std::shared_ptr<ZQNetImageView> ZQCPBCell::getCurrentClickedImageView(const std::string& url) const {
    // The text may name the full address while the view loaded the small version, so either one
    // counts as a match. The first match in content order wins, so a picture that appears twice
    // resolves to its first view. Null means that no view shows the address.
    const auto small = getSmallImageUrl(url);
    for (const auto& view : zqcImageViewArray_) {
        const auto& path = view->imagePath();
        if (path && (*path == url || (small && *path == *small)))
            return view;
    }
    return nullptr;
}

void ZQCPBCell::clickPicWithUrl(const std::string& url, const ui::Rect&) {
    auto tapped = getCurrentClickedImageView(url);
    // A tap on a picture that failed to load starts the download again instead of opening the
    // viewer. The next tap after a successful load goes on to the viewer.
    if (tapped && tapped->downloadFailed()) {
        tapped->retryDownloading();
        return;
    }
    auto host = actionHost();
    if (!host)
        return;
    // The viewer pages through the host's list of big pictures, so the tapped address has to be
    // turned into a position in that list. Without a picture id, or with an id the list lacks,
    // nothing opens.
    auto bigImages = host->pbBigImageUrls();
    const bool interior = ZQCPBCellLinks::isInteriorPicture(url, bigImages);
    auto pictureId = ZQCPBCellLinks::pictureIdFromUrl(url);
    if (!pictureId)
        return;
    auto index = ZQCPBCellLinks::bigPictureIndex(bigImages, *pictureId);
    if (!index)
        return;
    auto info = base::Dictionary::create();
    info->set("picId", *pictureId);
    info->set("picIndex", base::Number(static_cast<int64_t>(*index)));
    info->set("imageUrlArray", bigImages);
    // The view may be null here, since the lookup above can miss while the picture is still found
    // in the host's list.
    host->displayImageWithInfo(info, interior, tapped);
}

void ZQCPBCell::clickBigEmojiWithDic(const Record& data) {
    auto dynamicURL = MXPExtension::stringAtPath(data, "dynamic");
    auto staticURL = MXPExtension::stringAtPath(data, "static");
    // Both addresses go into the command, and the pack id is derived from the dynamic one, so a
    // record lacking either, or one that yields no id, opens nothing.
    if (!dynamicURL || !staticURL)
        return;
    auto packId = ZQCPBCellLinks::bigEmojiPackId(*dynamicURL);
    if (!packId)
        return;
    auto host = actionHost();
    sendCommand(ZQCBigEmojiMessageDataConfig::kOpenCommand,
                ZQCBigEmojiMessageDataConfig::buildWithNavigationController(
                    host ? host->navigationController() : nullptr, dynamicURL, staticURL,
                    MXPExtension::stringAtPath(data, "packet_name"), packId, 0));
}

// People.

void ZQCPBCell::gotoPersonalCenterWith(const std::optional<std::string>& userID,
                                       const std::shared_ptr<ui::View>& headerView) {
    // A missing, empty or "0" id marks an anonymous user, who has no page to open. The name,
    // portrait and mention taps all come through here, so they share this check and its tip.
    if (!userID || userID->empty() || *userID == "0") {
        ZQCProgressHUD::showErrorWithStatus("匿名用户");
        return;
    }
    auto host = actionHost();
    auto answer = host ? host->pbListItem() : nullptr;
    // Only an image view can serve as the portrait; the cast gives null for a missing or other
    // kind of view. The cell itself is passed along only together with a portrait.
    auto portrait = std::dynamic_pointer_cast<ui::ImageView>(headerView);
    sendCommand(ZQCPersonalMessageDataConfig::kOpenCommand,
                ZQCPersonalMessageDataConfig::buildWithNavigationController(
                    host ? host->navigationController() : nullptr, userID, 7, answer ? answer->barName : std::nullopt,
                    portrait, portrait ? std::static_pointer_cast<ui::View>(sharedView()) : nullptr, true));
}

// The id may arrive as text or as a number. The number 123 becomes "123", and 0 becomes "0", which
// ends in the anonymous tip. Any other kind of value is passed as no id, with the same outcome.
void ZQCPBCell::clickAtObject(const base::Value& uid) {
    if (const auto* text = uid.string())
        gotoPersonalCenterWith(*text);
    else if (auto number = uid.number())
        gotoPersonalCenterWith(std::to_string(number->int64Value()));
    else
        gotoPersonalCenterWith(std::nullopt);
}

void ZQCPBCell::clickUserNameInFloorContentView(const std::optional<std::string>& userID) {
    gotoPersonalCenterWith(userID);
}

// Passes the tapped portrait along with the author's id, unlike the name tap, which has no picture
// to hand over.
void ZQCPBCell::clickUserPortrait(ZQCImageView& portrait) {
    gotoPersonalCenterWith(iPbCellItem_ ? iPbCellItem_->uIdAuthor : std::nullopt, base::sharedFrom(portrait));
}

void ZQCPBCell::clickUserName() {
    gotoPersonalCenterWith(iPbCellItem_ ? iPbCellItem_->uIdAuthor : std::nullopt);
}

// The tap is logged before any check, so it is counted even when no badge page opens.
void ZQCPBCell::clickMedal() {
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10134", 100, {{"obj_type", "2"}});
    jumpToBadgeDetail();
}

void ZQCPBCell::jumpToBadgeDetail() {
    if (bageClicked_ || !iPbCellItem_)
        return;
    // The author's id goes into the page's query only as decimal digits.
    auto url = ZQCCellWebPages::medalPanelURL(iPbCellItem_->uIdAuthor.value_or(""));
    if (!url)
        return;
    // The flag is up only while the page is being pushed, so a second call arriving during the
    // push is ignored. It is lowered right after, so a later tap can open the page again.
    bageClicked_ = true;
    auto host = actionHost();
    ZQCWebViewController::pushWebViewController(host ? host->navigationController() : nullptr, *url);
    bageClicked_ = false;
}

// The author bar's panel.

namespace {

// Whether the visitor check lets an action on.
bool passesVisitorCheck(const std::shared_ptr<ZQCPBCellHost>& host) {
    // Only a definite true from the host blocks the action. No host, or no answer from it, lets
    // the action through, so the methods called next have to check for a host themselves.
    auto visitor = host ? host->checkVisitorModeStatus() : std::nullopt;
    return !(visitor && *visitor);
}

} // namespace

void ZQCPBCell::favorPost() {
    if (passesVisitorCheck(pbViewController()))
        starBtnClicked();
}

void ZQCPBCell::commentPost() {
    if (passesVisitorCheck(pbViewController()))
        clickCommentButton();
}

void ZQCPBCell::reportPost() {
    if (passesVisitorCheck(pbViewController()))
        clickReportButton();
}

// The floor itself is the subject, so there is no floor id, and the index 0 only fills the second
// number of the row position in the request.
void ZQCPBCell::managerPost() {
    managerButtonClick(false, std::nullopt, 0);
}

void ZQCPBCell::favoriteAndCommentBtnClicked() {
    // A cell heading a floor page closes the panel on its own author bar. In a thread the request
    // goes to the host, and only when that host is the thread page.
    if (isFloorPbCell_) {
        topCellView_->dismissFavoriteAndCommentView(false);
        return;
    }
    if (auto host = pbViewController(); host && host->isThreadPage())
        host->dismissOnScreenFavoriteAndCommentBtn(false);
}

void ZQCPBCell::updateFavoriteAndCommentBtnStatus(bool expanded) {
    if (auto host = pbViewController())
        host->setFavoriteAndCommentBtnIsOpen(expanded);
}

void ZQCPBCell::starredAnimated(bool animated) {
    topCellView_->starredAnimated(animated);
}

void ZQCPBCell::unstarredAnimated(bool animated) {
    topCellView_->unstarredAnimated(animated);
}

// The checks run in order: network, login, then a host that is not already starring, which keeps a
// second tap from starting a second request. The author bar, the host and the item are all
// switched before the request is started, so the row shows the new state without waiting for an
// answer.
void ZQCPBCell::starBtnClicked() {
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        postNoNetworkNotice();
        return;
    }
    if (!ZQCAccountSettings::checkLogin()) {
        ZQCAccountSettings::sharedSettings()->showLogin();
        return;
    }
    auto host = pbViewController();
    if (!host || host->starring() || !iPbCellItem_)
        return;
    const std::string postID = iPbCellItem_->iPostID.value_or("");
    if (iPbCellItem_->isFavoriate) {
        unstarredAnimated(true);
        host->setTheFloorUnstarred(postID);
        iPbCellItem_->isFavoriate = false;
        host->unstarTheFloor(postID);
    } else {
        starredAnimated(true);
        host->showTheUnStarredFloor(true);
        host->setTheFloorStarred(postID);
        iPbCellItem_->isFavoriate = true;
        host->starTheFloor(postID);
    }
}

void ZQCPBCell::clickCommentButton() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode() || !iPbCellItem_)
        return;
    logClick("pb_reply_btn_click");
    // The reply goes one of three ways. On a floor page it opens that page's reply box, on floor
    // one it opens the thread's reply box, and on any other floor it opens the floor page with its
    // reply box showing.
    if (isFloorPbCell_) {
        auto page = fatherViewController();
        if (!page)
            return;
        // The page's list is requested first if it has none yet; the reply box then opens without
        // waiting for it.
        if (!page->hasFloorList())
            page->doRequest();
        auto floor = page->itemFromPb();
        // A reply to a floor carries a leading 1 and the floor's post id. The reply to the thread
        // further down carries 0 and no post id, and is addressed to the thread's owner.
        page->showReplyBox({1, page->replyInputText(), floor ? floor->uIdAuthor : std::nullopt, iPbCellItem_->iPostID,
                            std::nullopt, true});
        return;
    }
    if (isFloorOne(*iPbCellItem_)) {
        auto host = pbViewController();
        auto answer = host ? host->pbListItem() : nullptr;
        if (host)
            host->showReplyBox(
                {0, std::nullopt, answer ? answer->floorOwnerId : std::nullopt, std::nullopt, std::nullopt, true});
        return;
    }
    goToFloorAndFloorView(true);
}

void ZQCPBCell::clickReportButton() {
    if (!iPbCellItem_)
        return;
    auto host = actionHost();
    auto answer = host ? host->pbListItem() : nullptr;
    const auto& author = iPbCellItem_->authorInfo;
    auto params = base::Dictionary::create();
    // Missing values leave their key out altogether, so the receiver sees an absent key and not an
    // empty string.
    auto put = [&params](const char* key, const std::optional<std::string>& value) {
        if (value)
            params->set(key, *value);
    };
    put("userPortrait", author ? author->uPortrait : std::nullopt);
    put("userName", author ? author->uNameShow : std::nullopt);
    put("postTitle", answer ? answer->postTitle : std::nullopt);
    if (iPbCellItem_->iRichTextVO)
        params->set("content", iPbCellItem_->iRichTextVO->richTextCopyString);
    put("postUid", author ? author->uID : std::nullopt);
    put("forumId", answer ? answer->forumId : std::nullopt);
    put("postId", iPbCellItem_->iPostID);
    put("threadId", answer ? answer->threadId : std::nullopt);
    put("forumName", answer ? answer->barName : std::nullopt);
    sendCommand(ZQCAccusationMessageDataConfig::kOpenCommand,
                ZQCAccusationMessageDataConfig::buildWithNavigationController(
                    host ? host->navigationController() : nullptr, params));
}

// Floor pages.

void ZQCPBCell::goToFloorAndFloorView(bool showReplyBox) {
    // Uses the thread page alone, not the action host, so a cell without a thread page opens
    // nothing.
    auto host = pbViewController();
    if (!host || !iPbCellItem_)
        return;
    auto answer = host->pbListItem();
    host->setPopToBack(true);
    ZQCPBFloorPageRequest request;
    request.threadId = answer ? answer->threadId : std::nullopt;
    request.postId = iPbCellItem_->iPostID;
    request.replyUid = iPbCellItem_->authorInfo ? iPbCellItem_->authorInfo->uID : std::nullopt;
    // The item is shared with the new page, not copied, so a change made there shows in this row's
    // data. The starred and floor-owner values below are copies taken at this moment.
    request.itemFromPb = iPbCellItem_;
    request.starred = iPbCellItem_->isFavoriate;
    request.isFloor = iPbCellItem_->currentUsrIsFloorOwner;
    request.forumOwnerType = answer ? answer->forumOwnerType : std::nullopt;
    request.isShouldDisPlayReplayView = showReplyBox;
    request.disabledSendVoiceTips = answer ? answer->disabledSendVoiceTips : std::nullopt;
    request.enabledSendVoice = answer ? answer->enabledSendVoice : std::nullopt;
    request.isManager = managesForum(request.forumOwnerType);
    host->openFloorPage(request);
}

void ZQCPBCell::onMoreButton() {
    if (!passesVisitorCheck(pbViewController()) || !iPbCellItem_)
        return;
    // The first tap on the line unfolds the replies in place, and a tap when they are already
    // unfolded opens the floor page.
    if (iPbCellItem_->moreFloorShouldDisplay) {
        goToFloorAndFloorView(false);
        return;
    }
    moreBtnClicked_ = true;
    // Set before the rebind below: the same floor is already bound, and binding it again does
    // nothing unless it asks for a refresh.
    iPbCellItem_->needRefresh = true;
    iPbCellItem_->moreFloorShouldDisplay = true;
    if (auto host = pbViewController())
        host->reloadRow(iPbCellItem_, base::integerValue(iPbCellItem_->iFloorNum.value_or("")));
    setPBTableViewItem(iPbCellItem_);
}

// Moderation.

void ZQCPBCell::managerButtonClick(bool forReply, const std::optional<std::string>& floorID, int64_t floorIndex) {
    // Builds one request for three kinds of target. Floor one gives the thread id with type 0, a
    // later floor its post id with type 1, and a reply the passed floor id with type 2 and isFloor
    // 1.
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        postNoNetworkNotice();
        return;
    }
    if (!iPbCellItem_)
        return;
    // A floor page without a thread page moderates through its own
    // controller, so its author bar's button is never a dead end.
    auto host = actionHost();
    if (!host)
        return;
    auto answer = host->pbListItem();
    ZQCPBModerationRequest request;
    std::shared_ptr<ZQCUserItem> author;
    if (!forReply) {
        const bool first = isFloorOne(*iPbCellItem_);
        request.operatedId = first ? (answer ? answer->threadId : std::nullopt) : iPbCellItem_->iPostID;
        request.managerThreadType = first ? 0 : 1;
        request.isFloor = 0;
        author = iPbCellItem_->authorInfo;
    } else {
        if (!floorID || floorID->empty())
            return;
        const auto& replies = iPbCellItem_->replyFloorArray;
        // The index is checked for both ends before use, as it comes from the caller. If it is out
        // of range, or the entry is not a floor item, the author stays unknown and the request
        // still goes out with the reply's id.
        if (replies && floorIndex >= 0 && static_cast<size_t>(floorIndex) < replies->count())
            if (auto reply = (*replies)[static_cast<size_t>(floorIndex)].objectAs<ZQCFloorItem>())
                author = reply->authorInfo;
        request.operatedId = floorID;
        request.managerThreadType = 2;
        request.isFloor = 1;
    }
    // Pairs the table row with the reply's index: the second reply in row 4 gives {4, 1}. Without
    // an index path the row is 0.
    request.deleteRow = {indexPath_ ? static_cast<double>(indexPath_->row()) : 0, static_cast<double>(floorIndex)};
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Counts as the user's own post only when both the author and the signed-in id are known. If
    // either is missing, the post is treated as someone else's.
    const bool authorIsMe = author && me && author->uID == me;
    // The id to mute is filled only for another person's post, and only when the item marks the
    // user as floor owner. The name is given for anyone but the user, so the user's own post
    // carries neither.
    if (!authorIsMe && iPbCellItem_->currentUsrIsFloorOwner) {
        request.deleteUserName = author ? author->uNameShow : std::nullopt;
        request.toMuteUserId = author ? author->uID : std::nullopt;
    } else {
        request.deleteUserName = authorIsMe || !author ? std::nullopt : author->uNameShow;
    }
    host->moderate(request);
}

// Lines.

void ZQCPBCell::signatureViewTap() {
    // Logged on each tap, even when the synced settings hold no tail link and no page opens.
    logClick("consume_27");
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    auto host = actionHost();
    if (sync && sync->tailLink && host)
        ZQCWebViewController::pushWebViewController(host->navigationController(), *sync->tailLink);
}

void ZQCPBCell::roravaTailViewTapDelegate(const std::shared_ptr<ZQCPBTailInfoItem>& item) {
    // No hug-picture application can be opened here: the tail's own link.
    auto host = actionHost();
    if (host && item && item->iconLink)
        host->parseLink(*item->iconLink);
}

void ZQCPBCell::handleLocationViewTap() {
    if (!iPbCellItem_ || !iPbCellItem_->locationItem)
        return;
    const auto& place = *iPbCellItem_->locationItem;
    // Missing parts of the place go in as empty text; the builder decides whether they make a
    // usable address, and without one no page opens.
    auto url = ZQCPBCellLinks::mapMarkerURL(place.lat.value_or(""), place.lng.value_or(""), place.name.value_or(""));
    auto host = actionHost();
    if (url && host)
        ZQCWebViewController::pushWebViewController(host->navigationController(), *url);
}

// Hands the tap to the host with the floor's post id, or with empty text when the floor has none.
void ZQCPBCell::tapBubbleBgGestureRecognizerSelector() {
    auto host = actionHost();
    if (host && iPbCellItem_)
        host->clickBgBubbleWithPostId(iPbCellItem_->iPostID.value_or(""));
}
