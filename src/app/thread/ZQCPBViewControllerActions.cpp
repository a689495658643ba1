/*
 * Handles what the user does on a thread page: replying, viewing pictures, following links and
 * promotions, sharing, and opening one floor on its own page. The thread data comes from
 * pbModel_->pbListItem(), which is tested before use because it can be absent. Reply results go
 * back to the model to load posts, while the result of a floor page updates one row of the table.
 * Video links take two steps, a request and a later callback, with a progress indicator shown in
 * between. The last two methods record how pictures on the first screen loaded.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCPBLinkOpeners.h"
#include "app/thread/ZQCPBModel.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/cells/ZQCRichMediaTipView.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/settings/SyncData.h"
#include "app/sharescreens/ZQCForumShareViewController.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfResourceLogData.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/uifoundation/ZQCTelAndSMSManager.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "app/widgets/ZQNetImageView.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace {

// Keys of the dictionary that displayImageWithInfo hands to the photo browser. Both ends must
// agree on these strings, so changing one here alone would lose that value.
constexpr const char* kPhotoPicIDKey = "ZQCPhotoPicIDKey";
constexpr const char* kPhotoForumNameKey = "ZQCPhotoForumNameKey";
constexpr const char* kPhotoThreadTitleKey = "ZQCPhotoThreadTitleKey";
constexpr const char* kPhotoPhotoURLsKey = "ZQCPhotoPhotoURLsKey";
constexpr const char* kPhotoForumIDKey = "ZQCPhotoForumIDKey";
constexpr const char* kPhotoThreadIDKey = "ZQCPhotoThreadIDKey";
constexpr const char* kPhotoFloorOwnerKey = "ZQCPhotoFloorOwnerKey";
constexpr const char* kPhotoPBViewModeKey = "ZQCPhotoPBViewModeKey";
constexpr const char* kPictureStatKey = "pic_pb";
constexpr int32_t kPictureStatType = 2;

// Guards each later dereference: an absent text and an empty one are both treated as missing.
bool pbActionsNonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// A promotion's outside address may only reach web pages or the store.
bool pbActionsIsPromotionSchemeAllowed(const base::Url& url) {
    // The scheme is lowercased before the comparison, so "HTTPS" passes like "https", while a
    // scheme such as "tel" is refused.
    const auto scheme = base::lowercase(url.scheme());
    return scheme == "http" || scheme == "https" || scheme == ZQCPBViewController::kStoreScheme;
}

} // namespace

// Copies the thread's posting details into the reply box. A call made before either the box or the
// thread exists changes nothing, so it has to be repeated once both are there.
void ZQCPBViewController::setReplyInfo() {
    const auto& answer = pbModel_->pbListItem();
    if (!replayView_ || !answer)
        return;
    // Voice needs a flag that is present and true, in a forum other than kNoVoiceForumId. An
    // absent forum id compares unequal to that constant, so it does not turn voice off by itself.
    const bool voice = answer->enabledSendVoice && answer->enabledSendVoice->boolValue() &&
                       answer->forumId != std::optional<std::string>(kNoVoiceForumId);
    replayView_->layoutInputBarWithStyleOptions(voice ? 0 : ZQCPbReplyView::kHideVoiceBadge,
                                                answer->disabledSendVoiceTips);
    replayView_->setThreadId(answer->threadId);
    replayView_->setBarName(answer->barName);
    replayView_->setForumId(answer->forumId);
    replayView_->setReplyNumStr(answer->iReplayNum);
    replayView_->setZqs(answer->zqs);
    // One parsed value feeds both the box's tail flag and the dot on its input bar, which keeps
    // the two in step.
    const bool tail = base::boolValue(answer->tailIsSelected.value_or(""));
    replayView_->setIsUsingTail(tail);
    if (const auto& bar = replayView_->inputBar())
        bar->updateDotImageForTail(tail);
}

void ZQCPBViewController::onReplyButtonPressed() {
    if (!replayView_)
        return;
    replayView_->updateDotForBubble();
    // The box shows its location tip with itself while a place is known.
    replayView_->setHidden(false);
    replayView_->setReplayStyle(ZQCPbReplyView::kReplyThread);
    const auto& answer = pbModel_->pbListItem();
    // This is a reply to the thread and not to a floor, so of the optional arguments only the
    // floor owner's id is filled. Without thread data that is absent too, and the box still opens.
    replayView_->setReplyContent(std::nullopt, answer ? answer->floorOwnerId : std::nullopt, std::nullopt, std::nullopt,
                                 true);
}

// Asks the model for the posts around the floor just answered, using the post id the box still
// holds. Without an id nothing is reloaded.
void ZQCPBViewController::onReplyFloorSuccess(ZQCPbReplyView& view, const std::string& /*text*/) {
    if (pbActionsNonEmpty(view.postId()))
        pbModel_->pbReplayWithPostID(*view.postId());
}

// A reply to the thread itself has no floor to return to, so the last page is requested instead.
void ZQCPBViewController::onReplyThreadSuccess() {
    pbModel_->pbReplayGetLastPage();
}

void ZQCPBViewController::leaveWithInput() {
    isLeaveWithInput_ = true;
}

void ZQCPBViewController::onReplyViewCancel() {
    if (!replayView_)
        return;
    // The location tip is hidden separately, since hiding the box is not relied on to take the tip
    // with it.
    replayView_->setHidden(true);
    if (const auto& tip = replayView_->locationTipView())
        tip->setHidden(true);
}

// The presence of a tip text is what refuses voice: the text is shown as the reason and false is
// returned. With no thread data or no text, voice is allowed.
bool ZQCPBViewController::zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& /*view*/) {
    const auto& answer = pbModel_->pbListItem();
    if (answer && pbActionsNonEmpty(answer->disabledSendVoiceTips)) {
        ZQCProgressHUD::showAttentionWithStatus(*answer->disabledSendVoiceTips);
        return false;
    }
    return true;
}

// Blocks touches on the table while a recording runs. hasRecorded must follow, or the list stays
// unresponsive.
void ZQCPBViewController::hasRecording() {
    if (pbTableView_)
        pbTableView_->setUserInteractionEnabled(false);
}

void ZQCPBViewController::hasRecorded() {
    if (pbTableView_)
        pbTableView_->setUserInteractionEnabled(true);
}

// Brings changes made on a floor's own page back to its row here. If the post is no longer among
// the loaded items, there is no row to update and the call ends.
void ZQCPBViewController::returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                                               const std::optional<std::string>& postID) {
    if (!floor || !postID)
        return;
    auto item = pbCellItemWithPostId(postID);
    if (!item)
        return;
    // Set before the update below, because that ends by reloading the row, which should already
    // see the flag.
    item->isDisPlayFloor = true;
    updateReplyInfoWithNewFloorReplyInfo(floor, item);
}

void ZQCPBViewController::updateReplyInfoWithNewFloorReplyInfo(const std::shared_ptr<ZQCFloorListItem>& floor,
                                                               const std::shared_ptr<ZQCPBCellItem>& item) {
    if (!floor || !item)
        return;
    const auto held = floor->subpostArray ? static_cast<int64_t>(floor->subpostArray->count()) : 0;
    const auto total = base::longLongValue(floor->total_count.value_or(""));
    item->replyFloorArray = floor->subpostArray;
    // The larger count wins, so the number is never below the replies actually held. With 3 held
    // and a total of "10" it becomes "10"; with 3 held and a total of "2" it becomes "3".
    item->iReplayNum = std::to_string(std::max(held, total));
    reloadRow(item);
}

// Opens the photo browser on a tapped picture. The picture, thread and forum ids are required and
// a missing one cancels the opening; the forum name, title and address list are added only when
// present.
void ZQCPBViewController::displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool /*interior*/,
                                               const std::shared_ptr<ui::View>& animationView) {
    const auto& answer = pbModel_->pbListItem();
    if (!info || !answer)
        return;
    const auto picId = MXPExtension::stringAtPath(info, "picId");
    if (!pbActionsNonEmpty(picId) || !pbActionsNonEmpty(answer->threadId) || !pbActionsNonEmpty(answer->forumId))
        return;
    auto photoInfo = base::Dictionary::create();
    photoInfo->set(kPhotoPicIDKey, base::Value(*picId));
    if (answer->barName)
        photoInfo->set(kPhotoForumNameKey, base::Value(*answer->barName));
    if (answer->postTitle)
        photoInfo->set(kPhotoThreadTitleKey, base::Value(*answer->postTitle));
    if (auto urls = MXPExtension::arrayAtPath(info, "imageUrlArray"))
        photoInfo->set(kPhotoPhotoURLsKey, base::Value(urls));
    photoInfo->set(kPhotoForumIDKey, base::Value(*answer->forumId));
    photoInfo->set(kPhotoThreadIDKey, base::Value(*answer->threadId));
    photoInfo->set(kPhotoFloorOwnerKey, base::Value(int64_t{isSeeLz_ ? 1 : 0}));
    photoInfo->set(kPhotoPBViewModeKey, base::Value(pbViewMode_));

    auto browser = ZQCPhotoBrowser::initWithPhotoInfo(photoInfo, animationView);
    // A picture already on screen is passed along with its size. The cast gives null for a null
    // view or one that is not an image view, and the step is then skipped.
    if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(animationView); imageView && imageView->image())
        browser->setOriginImage(imageView->image(), imageView->image()->size());
    browser->setUseLoadingAnimation(false);
    const auto index = MXPExtension::stringAtPath(info, "picIndex");
    // Negative values are raised to 0 before the cast to unsigned. Otherwise "-1" would turn into
    // 18446744073709551615 as a page index.
    browser->setInitialPageIndex(static_cast<uint64_t>(std::max<int64_t>(0, base::longLongValue(index.value_or("")))));
    presentViewController(browser, true, {});
    ZQCNewStatisticLogService::sharedInstance()->logStat(kPictureStatKey, kPictureStatType);
}

void ZQCPBViewController::updateStatusBarHidden(bool hidden) {
    ui::Application::shared().setStatusBarHidden(hidden, ui::StatusBarAnimation::Fade);
    if (hidden)
        ZQCStatusBarOverlay::sharedInstance().hideTemporary();
    else
        ZQCStatusBarOverlay::sharedInstance().show();
    // Keeps the flag equal to the state just applied to the status bar.
    isShowBigPhotoView_ = hidden;
}

// Switches touch on the navigation buttons and remembers the state. Passing false disables both;
// passing true still leaves the floor button off for a starter of kind "0".
void ZQCPBViewController::setButtonAtNavigationBar(bool show) {
    navigationButtonsShown_ = show;
    if (pbMoreButton_)
        pbMoreButton_->setUserInteractionEnabled(show);
    // A thread whose starter is of kind "0" never offers the starter-only view.
    const auto& answer = pbModel_->pbListItem();
    // An absent kind is not equal to "0", so such a thread keeps its floor button.
    const bool starterKindZero = answer && answer->threadAuthorType == std::optional<std::string>("0");
    if (floorButton_)
        floorButton_->setUserInteractionEnabled(show && !starterKindZero);
}

void ZQCPBViewController::clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element) {
    ZQCTelAndSMSManager::sharedInstance()->clickTelNumberWithNumber(element, base::sharedFrom(*this));
}

// First half of playing a video: asks the kit for the playable address behind a page link. The
// answer arrives in requestSourceURLResult.
void ZQCPBViewController::clickXiaoYingVideo(const std::string& link) {
    if (link.empty() || ZQCXiaoYingManager::checkIPadIOS6())
        return;
    const auto& kit = ZQCXiaoYingManager::sharedInstance()->kit();
    if (!kit)
        return;
    // Shown only after all the early exits, because the callback is what dismisses it and an exit
    // after this point would leave it on screen.
    ZQCProgressHUD::show();
    // The controller is cast to its own class first, then to the delegate interface it also
    // implements.
    kit->requestVideoSourceURLFromPageURL(link,
                                          std::static_pointer_cast<XiaoYingSourceURLDelegate>(
                                              std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this))));
}

// Second half of playing a video. Success needs both result 0 and a non-empty address; anything
// else shows the parse error.
void ZQCPBViewController::requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) {
    // Dismissed before the outcome is examined, so it goes away on both paths and cannot take the
    // error message with it.
    ZQCProgressHUD::dismiss();
    if (result != 0 || !pbActionsNonEmpty(sourceURL)) {
        ZQCProgressHUD::showErrorWithStatus(kVideoParseErrorText);
        return;
    }
    ZQCXiaoYingManager::sharedInstance()->playWithUrl(*sourceURL, base::sharedFrom(*this));
}

void ZQCPBViewController::clickXiaoYingTail(const std::string& link) {
    if (!link.empty())
        parseLink(link);
}

void ZQCPBViewController::openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType) {
    if (!promotion)
        return;
    const auto& answer = pbModel_->pbListItem();
    const auto forumId = answer ? answer->forumId : std::nullopt;
    // Both logs are written before any address is checked, so a tap is recorded even when nothing
    // opens.
    ZQCSendLogService::saveStatisticLogWithAd(*promotion, adLogType, "pb", forumId, pbModel_->themeID());
    ZQCSendLogService::saveRealTimeLogWithAd(*promotion, adLogType, "PB", forumId, pbModel_->themeID());
    // Type 2 leaves the app through iosUrl, type 1 opens url in the app's web view, and other
    // types open nothing.
    const auto type = base::longLongValue(promotion->urlType.value_or(""));
    if (type == 2 && pbActionsNonEmpty(promotion->iosUrl)) {
        auto url = base::Url::parse(*promotion->iosUrl);
        if (url && pbActionsIsPromotionSchemeAllowed(*url))
            ui::Application::shared().openURL(*url);
        // Returns even when the address failed to parse or its scheme was refused; there is no
        // fallback to the web view.
        return;
    }
    if (type == 1 && pbActionsNonEmpty(promotion->url))
        ZQCWebViewController::pushWebViewController(navigationController(), *promotion->url);
}

void ZQCPBViewController::clickBgBubbleWithPostId(const std::string& postID) {
    if (postID.empty())
        return;
    // The keyboard is put away before the settings are read, so it closes even when no decoration
    // page is configured.
    if (replayView_)
        replayView_->cancelKeyBoard(true);
    const auto& settings = ZQCSyncSettings::getInstance();
    const auto& data = settings ? settings->syncData : nullptr;
    if (!data || !pbActionsNonEmpty(data->pbPaoPaoH5Url))
        return;
    // The decoration id comes from post content: it goes in as a query value.
    parseLink(*data->pbPaoPaoH5Url + "?props_id=" + MXPExtension::URLEncoding(postID));
}

// Builds the share component on first use and reuses it until a cancel or a send releases it. This
// controller is its delegate and receives those two calls.
void ZQCPBViewController::showForumShareView(const ZQCForumShareContent& content) {
    if (!forumShareUIComponent_) {
        forumShareUIComponent_ = ZQCForumShareUIComponent::create(base::sharedFrom(*this));
        forumShareUIComponent_->setDelegate(std::static_pointer_cast<ZQCForumShareUIComponentDelegate>(
            std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this))));
    }
    forumShareUIComponent_->show(content);
}

void ZQCPBViewController::cancleForumShareContent() {
    forumShareUIComponent_.reset();
}

void ZQCPBViewController::sendForumShareContent(const ZQCForumShareContent& content) {
    // The content comes in by reference, so it is used before the component is released.
    ZQCForumShareViewController::sendForumShare(navigationController(), content);
    forumShareUIComponent_.reset();
}

void ZQCPBViewController::clickUrlWithUrl(const std::optional<std::string>& url) {
    if (pbActionsNonEmpty(url))
        ZQCPBLinkOpeners::openUrl(base::sharedFrom(*this), *url);
}

// Common way out for links tapped in posts, also used by clickXiaoYingTail and
// clickBgBubbleWithPostId. Empty links are dropped.
void ZQCPBViewController::parseLink(const std::string& link) {
    if (!link.empty())
        ZQCPBLinkOpeners::openLink(base::sharedFrom(*this), link);
}

// Opens one floor on its own page. The page gets this controller as its reply handler, and all
// fields are set before the push so that it appears fully configured.
void ZQCPBViewController::openFloorPage(const ZQCPBFloorPageRequest& request) {
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto page = FloorViewController::create(request.threadId, request.postId, std::nullopt, request.replyUid);
    auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    page->setItemFromPb(request.itemFromPb);
    page->setPbViewController(self);
    page->setReplyHandlerDelegate(std::static_pointer_cast<ZQCFloorViewReplyHandlerDelegate>(self));
    page->setForumOwnerType(request.forumOwnerType);
    page->setAtUserName(request.atUserName);
    const auto& answer = pbModel_->pbListItem();
    // The request's own value comes first, then the thread's, then none.
    page->setDisabledSendVoiceTips(request.disabledSendVoiceTips ? request.disabledSendVoiceTips
                                   : answer                      ? answer->disabledSendVoiceTips
                                                                 : std::nullopt);
    // Presence is tested here and not the value, so a request that explicitly says false is kept
    // and does not fall back to the thread's setting.
    page->setEnabledSendVoice(request.enabledSendVoice ? request.enabledSendVoice
                              : answer                 ? answer->enabledSendVoice
                                                       : std::nullopt);
    page->setStarred(request.starred.value_or(false));
    page->setIsFloor(request.isFloor);
    page->setIsShouldDisPlayReplayView(request.isShouldDisPlayReplayView);
    page->setIsManager(request.isManager);
    page->setFromPB(request.fromPB);
    navigation->pushViewController(page, true);
}

// Logs picture loading for the header floor and each visible row. It does nothing unless logging
// is on, posts are loaded and the table exists.
void ZQCPBViewController::startResourceLoadStatics() {
    if (!ZQCPerformanceHelper::sharedInstance()->shouldRecordLog() || pbModel_->pbDatacount() == 0 || !pbTableView_)
        return;
    const auto visible = pbTableView_->indexPathsForVisibleRows();
    // The header counts as the last visible cell only when no row is visible; otherwise the final
    // row takes that role.
    startResourceLoadStaticsWithPbCell(headerFloorCell(), visible.empty());
    for (const auto& indexPath : visible) {
        auto cell = std::dynamic_pointer_cast<ZQCPBCell>(pbTableView_->cellForRow(indexPath));
        if (!cell)
            return;
        startResourceLoadStaticsWithPbCell(cell, indexPath == visible.back());
    }
}

void ZQCPBViewController::startResourceLoadStaticsWithPbCell(const std::shared_ptr<ZQCPBCell>& cell,
                                                             bool isLastVisiableCell) {
    if (!cell)
        return;
    // Settles the first-screen flag of one picture and logs it. Pictures without a performance
    // record are skipped.
    auto mark = [&](ZQCImageView& image) {
        const auto& record = image.perfResorceData();
        if (!record)
            return;
        record->isFirstScreen = true;
        // A picture of the last visible floor that starts below the screen
        // is not on the first screen.
        auto window = image.window();
        // Only the top edge is compared. In a window 800 high, a picture of the last cell starting
        // at 900 is off the first screen, while one starting at 780 still counts. Without a window
        // the flag stays true.
        if (isLastVisiableCell && window &&
            image.convertPointToView({0, 0}, window.get()).y > window->bounds().height())
            record->isFirstScreen = false;
        // Logged last, once the flag has its final value.
        image.logResourcePerf();
    };
    for (const auto& subview : cell->subviews())
        if (auto image = std::dynamic_pointer_cast<ZQNetImageView>(subview))
            mark(*image);
    // The loop above sees only direct subviews of the cell, so the portrait is fetched through the
    // top view and marked separately.
    const auto& top = cell->topCellView();
    if (top && top->portraitImageView())
        mark(*top->portraitImageView());
}
