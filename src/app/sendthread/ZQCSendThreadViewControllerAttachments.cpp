// The composer's photos, hug picture and video: choosing them, their badges
// and dots, the video's cover made a forum picture, and their draft slots.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/items/ZQCPictureItem.h"
#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/models/ZQCPictureModel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/sendthread/ZQCSendThreadDrafts.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

namespace {

// 2 landscape, 1 portrait, 0 square.
int64_t videoShape(const ZQCXiaoYingItem& item) {
    // Width is tested first, so 640 by 480 gives 2, 480 by 640 gives 1, and equal sides, including
    // two zero sizes, give 0. createXiaoYingDisplayView passes the result on with the cover
    // address.
    if (item.videoWidth > item.videoHeight)
        return 2;
    return item.videoWidth < item.videoHeight ? 1 : 0;
}

// Badge views belong to the panel and may be absent, so a null view is skipped here rather than at
// each call.
void setHiddenIfAny(const std::shared_ptr<ui::View>& view, bool hidden) {
    if (view)
        view->setHidden(hidden);
}

} // namespace

// Makes the composer the delegate of both picture views, so both must exist before this runs. The
// navigation controller handed over here need not be final, because selectPhoto passes the current
// one again each time it opens the panel.
void ZQCSendThreadViewController::setupAttachmentViews() {
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    multiImageView_->setDelegate(std::static_pointer_cast<ZQCMultiImageViewDelegate>(self));
    multiImageView_->setNavigationController(navigationController());
    roravaView_->setDelegate(std::static_pointer_cast<ZQCRoravaPicDisplayViewDelegate>(self));
}

// Opens the photo panel against the bottom edge, measured from the current bounds on each call so
// that a resized view still places it correctly. With no photo chosen yet there is nothing to show
// in the panel, so the choosing step starts at once.
void ZQCSendThreadViewController::selectPhoto() {
    removeAllViews();
    view()->endEditing(true);
    const double width = view()->bounds().width();
    multiImageView_->setFrame({0, view()->bounds().height() - kPanelHeight, width, kPanelHeight});
    multiImageView_->setNavigationController(navigationController());
    view()->bringSubviewToFront(multiImageView_);
    multiImageView_->setHidden(false);
    toolPanelType_ = kToolPanelPhoto;
    if (multiImageView_->numOfPhotos() == 0)
        multiImageView_->selectPhoto();
}

// Brings the hug badge, the hug panel and the video dot into line with the pictures now held.
// roravaImageDidChange calls it directly as well, and the argument is ignored because everything
// is read from the composer's own state.
void ZQCSendThreadViewController::multiImageViewDataDidChange(ZQCMultiImageView&) {
    const bool hug = hasHugPicture();
    if (richMediaPanel_)
        setHiddenIfAny(richMediaPanel_->roravaPhotoCountIconView(), !hug);
    // While a hug picture is held its view may stay open. Everything below deals with the hug
    // being gone.
    if (hug)
        return;
    roravaView_->setHidden(true);
    // If the hug panel was the open one, hiding its view would leave the panel area empty, so the
    // rich media panel takes its place.
    if (toolPanelType_ == kToolPanelRorava)
        showRichMediaPanel(true);
    handleXingYingDot();
}

// The badge is brought up to date for either value of the flag; only a hug that is no longer shown
// goes on to have its image view removed.
void ZQCSendThreadViewController::roravaImageDidChange(bool shown) {
    multiImageViewDataDidChange(*multiImageView_);
    if (!shown)
        removeRorAvaImageView();
}

// Works in up to two passes. With no hug picture it pushes the kit controller;
// postKitControllerDidReturn then stores the image and text and calls here again, so that the hug
// view can come up in the panel. A user who may not send one gets the membership offer instead,
// and the open panel and toolPanelType_ stay as they were.
void ZQCSendThreadViewController::showRorAvaViewController() {
    if (!ZQCRoravaPicDisplayView::canSendRorava()) {
        // The alert's callback holds only a weak reference to the father controller, so a waiting
        // alert neither keeps that page alive nor touches it once it is gone.
        std::weak_ptr<ui::ViewController> father = fatherViewController_;
        MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
            kRoravaLimitTitle, kRoravaLimitMessage, "取消",
            {std::string("立即开通"), MXPDelegateFree::OnDismiss([father](ui::AlertView&, int64_t index) {
                 // Index 0 is the cancel button; any other index opens the member store.
                 if (index == 0)
                     return;
                 auto opener = father.lock();
                 // If the father controller is gone by now, the store request is still sent, with
                 // a null navigation controller.
                 auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
                     opener ? opener->navigationController() : nullptr, std::nullopt, std::nullopt, 0);
                 MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                     ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
             })});
        return;
    }
    removeAllViews();
    if (hasHugPicture()) {
        view()->endEditing(true);
        roravaView_->setFrame({0, view()->bounds().height() - kPanelHeight, view()->bounds().width(), kPanelHeight});
        view()->bringSubviewToFront(roravaView_);
        roravaView_->setHidden(false);
    } else if (auto navigation = navigationController()) {
        auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        navigation->pushViewController(
            MHPostKitController::create(std::static_pointer_cast<MHPostKitControllerDelegate>(self)), true);
    }
    // Set on both paths, so the composer already counts as being on the hug panel while the kit is
    // on screen. multiImageViewDataDidChange tests this value to decide whether to fall back to
    // the rich media panel.
    toolPanelType_ = kToolPanelRorava;
}

void ZQCSendThreadViewController::postKitControllerDidReturn(MHPostKitController& kit,
                                                             const std::shared_ptr<const ui::Image>& image,
                                                             const std::string& content) {
    // A hug needs both its picture and its text. If either is missing nothing is stored and an
    // earlier hug stays untouched, but the kit is popped all the same.
    const bool taken = image && !content.empty();
    if (taken) {
        roravaView_->setRoravaImage(image);
        roravaView_->setRoravaString(content);
    }
    if (auto navigation = kit.navigationController())
        navigation->popViewController(true);
    // Runs after the image and text are stored and the kit is popped, because
    // showRorAvaViewController chooses its branch by whether a hug is held.
    if (taken)
        showRorAvaViewController();
}

void ZQCSendThreadViewController::postKitControllerDidCancel(MHPostKitController& kit) {
    removeAllViews();
    if (auto navigation = kit.navigationController())
        navigation->popViewController(true);
    showRichMediaPanel(false);
}

// The item, not the preview view, decides the path: a held clip is shown again, while without one
// the manager is asked to load, with the composer as share delegate. The answer arrives in
// videoShareResult.
void ZQCSendThreadViewController::selectXiaoYingVideo() {
    toolPanelType_ = kToolPanelXiaoYing;
    if (xiaoYingItem_) {
        showXiaoYingDisplayView();
        return;
    }
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    ZQCXiaoYingManager::sharedInstance()->loadXiaoYing(std::static_pointer_cast<XiaoYingShareDelegate>(self), self);
}

// Takes the outcome of the share. A clip is not ready at this point: its cover must first be moved
// to the forum, and the model's completion block then ends in onXiaoYingVideoSuccess or
// onXiaoYingVideoFail.
void ZQCSendThreadViewController::videoShareResult(int32_t result, const XiaoYingVideoShareInfo& info) {
    toolPanelType_ = kToolPanelXiaoYing;
    // Any result other than 0 also drops a clip held from before.
    if (result != 0) {
        xiaoYingItem_.reset();
        return;
    }
    if (!xiaoYingItem_)
        xiaoYingItem_ = std::make_shared<ZQCXiaoYingItem>();
    xiaoYingItem_->videoPageURLString = info.videoPageURL;
    xiaoYingItem_->videoThumbnailURLString = info.videoThumbnailURL;
    xiaoYingItem_->swfURLString = info.swfURL;
    xiaoYingItem_->videoWidth = info.videoWidth;
    xiaoYingItem_->videoHeight = info.videoHeight;
    xiaoYingItem_->videoDuration = info.videoDuration;
    // Without a cover or a forum to move it to, no picture would ever come:
    // a clip without its cover must not go out, so it fails here.
    if (!info.videoThumbnailURL || info.videoThumbnailURL->empty() || !fName_ || fName_->empty()) {
        onXiaoYingVideoFail();
        return;
    }
    // The model and its block are made once and serve later clips too. The block holds the
    // composer weakly because the composer owns the model; a strong reference would form a cycle
    // and keep both alive.
    if (!pictureModel_) {
        pictureModel_ = ZQCPictureModel::create();
        std::weak_ptr<ZQCSendThreadViewController> weak =
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        pictureModel_->setCompletionBlock([weak] {
            auto composer = weak.lock();
            if (!composer)
                return;
            if (composer->pictureModel_->isNetworkRequestSuccessful())
                composer->onXiaoYingVideoSuccess();
            else
                composer->onXiaoYingVideoFail();
        });
    }
    // The transfer takes a list, so the single cover goes in as a list of one and is read back as
    // the first picture in onXiaoYingVideoSuccess.
    auto urls = base::Array::create();
    urls->add(base::Value(*info.videoThumbnailURL));
    pictureModel_->transferPicturesToPid(base::Value(urls), fName_);
}

void ZQCSendThreadViewController::onXiaoYingVideoSuccess() {
    // The transfer takes time, and the clip may have been deleted or cleared meanwhile. Its late
    // answer must not bring up a preview without a clip.
    if (!xiaoYingItem_)
        return;
    if (xiaoYingItem_->videoDuration > 0)
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
            "c10068", 100, {{"c10144", std::to_string(xiaoYingItem_->videoDuration)}});
    ZQCProgressHUD::showSuccessWithStatus(kVideoRecordedText);
    // From here on the clip carries the forum's copy of the cover and its picture id. This has to
    // come before createXiaoYingDisplayView, which binds the address to the preview. With no
    // picture in the answer, the address from the share stays.
    const auto& pictures = pictureModel_->pictures;
    if (auto cover = pictures && !pictures->empty() ? (*pictures)[0].objectAs<ZQCPictureItem>() : nullptr) {
        xiaoYingItem_->videoThumbnailURLString = cover->url;
        xiaoYingItem_->videoThumbnailId = cover->pid;
    }
    createXiaoYingDisplayView();
    showXiaoYingDisplayView();
    handleXingYingDot();
}

// Drops the clip before updating the dot, since the dot is derived from whether an item exists.
void ZQCSendThreadViewController::onXiaoYingVideoFail() {
    xiaoYingItem_.reset();
    ZQCProgressHUD::showErrorWithStatus(kVideoFailedText);
    handleXingYingDot();
}

// Replaces any earlier preview with a new one bound to the current cover. It is placed just below
// the visible area, its top at the view's full height, and showXiaoYingDisplayView later moves it
// up.
void ZQCSendThreadViewController::createXiaoYingDisplayView() {
    if (xiaoYingDisplayView_)
        xiaoYingDisplayView_->removeFromSuperview();
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    xiaoYingDisplayView_ =
        ZQCXiaoYingDisplayView::create({0, view()->bounds().height(), view()->bounds().width(), kPanelHeight});
    xiaoYingDisplayView_->setDelegate(std::static_pointer_cast<TZQCXiaoYingDisplayViewDelegate>(self));
    view()->addSubview(xiaoYingDisplayView_);
    if (xiaoYingItem_)
        xiaoYingDisplayView_->bindUrl(xiaoYingItem_->videoThumbnailURLString, videoShape(*xiaoYingItem_));
}

void ZQCSendThreadViewController::showXiaoYingDisplayView() {
    if (!xiaoYingDisplayView_)
        return;
    // Clearing the other panels comes before this one is revealed, so the clearing cannot undo the
    // showing.
    removeAllViews();
    view()->endEditing(true);
    view()->bringSubviewToFront(xiaoYingDisplayView_);
    xiaoYingDisplayView_->setHidden(false);
    contentView_->resignFirstResponder();
    titleField_->resignFirstResponder();
    auto frame = xiaoYingDisplayView_->frame();
    // Rests the panel on the bottom edge: in a view 568 high, a panel 216 high gets its top at
    // 352.
    frame.origin.y = view()->bounds().height() - frame.height();
    xiaoYingDisplayView_->setFrame(frame);
}

// Only the item is dropped; the old preview object remains. That does no harm to the next choice,
// as selectXiaoYingVideo looks at the item and a new clip rebuilds the preview.
void ZQCSendThreadViewController::zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView&) {
    xiaoYingItem_.reset();
    handleXingYingDot();
    selectRichMedia();
}

// The dot is shown exactly while xiaoYingItem_ is set. Code that sets or resets the item should
// call this afterwards. Without a rich media panel there is nothing to update.
void ZQCSendThreadViewController::handleXingYingDot() {
    if (richMediaPanel_)
        setHiddenIfAny(richMediaPanel_->dotImageForXiaoYing(), xiaoYingItem_ == nullptr);
}

void ZQCSendThreadViewController::clearXiaoYing() {
    xiaoYingItem_.reset();
    // Moving the pointer out leaves the member null, so a later showXiaoYingDisplayView returns
    // early instead of raising a removed view.
    if (auto preview = std::move(xiaoYingDisplayView_))
        preview->removeFromSuperview();
    handleXingYingDot();
}

// Reports a sent clip, joining the ids in the server's answer with the forum and clip details. It
// reads xiaoYingItem_, so it must run before clearXiaoYing.
void ZQCSendThreadViewController::onXiaoYinSendSuccess(MXPServerAPI& api) {
    if (!xiaoYingItem_)
        return;
    std::map<std::string, std::string> event;
    const auto answer = api.parsedData().dictionary();
    // A missing value leaves its key out of the event altogether instead of reporting an empty
    // string.
    auto put = [&event](const char* key, const std::optional<std::string>& value) {
        if (value)
            event[key] = *value;
    };
    put("TID", MXPExtension::stringAtPath(answer, "tid"));
    put("PID", MXPExtension::stringAtPath(answer, "pid"));
    put("FID", fID_);
    put("UID", ZQCXiaoYingManager::sharedInstance()->oauthId());
    put("BarName", fName_);
    put("H5", xiaoYingItem_->videoPageURLString);
    ZQCXiaoYingManager::sharedInstance()->reportEvent("XYZequaShare", event);
}

// Photos and the hug are restored only when the caller has a draft record, and each only if the
// forum yields a slot. The video draft is kept by the manager under the forum key, so it is looked
// up either way.
void ZQCSendThreadViewController::loadAttachmentDrafts(bool hasRecord) {
    if (hasRecord) {
        if (const auto slot = ZQCSendThreadDrafts::photoSlot(fID_))
            multiImageView_->loadFromCache(*slot);
        if (const auto slot = ZQCSendThreadDrafts::hugSlot(fID_))
            roravaView_->loadFromCache(*slot);
    }
    loadXiaoYingDraft();
}

void ZQCSendThreadViewController::loadXiaoYingDraft() {
    const auto& manager = ZQCXiaoYingManager::sharedInstance();
    const auto key = ZQCSendThreadDrafts::forumKey(fID_);
    // Without the right to send clips, or without a forum key, a stored clip is left where it is
    // and not loaded.
    if (!manager->canSendXiaoYing() || !key)
        return;
    const base::Value stored = manager->loadDraftWithForumId(*key);
    auto item = stored.objectAs<ZQCXiaoYingItem>();
    if (!item)
        return;
    // The item must be in place first, because createXiaoYingDisplayView takes the cover and shape
    // from it. The preview then stays hidden until the user picks the video panel.
    xiaoYingItem_ = std::move(item);
    createXiaoYingDisplayView();
    xiaoYingDisplayView_->setHidden(true);
    handleXingYingDot();
}

// Each kind of attachment goes to its own slot, derived from the forum id. A kind whose slot or
// key cannot be formed is skipped without stopping the others.
void ZQCSendThreadViewController::saveAttachmentDrafts() {
    if (const auto slot = ZQCSendThreadDrafts::photoSlot(fID_))
        multiImageView_->saveToCache(*slot);
    if (const auto slot = ZQCSendThreadDrafts::hugSlot(fID_))
        roravaView_->saveToCache(*slot);
    const auto key = ZQCSendThreadDrafts::forumKey(fID_);
    if (xiaoYingItem_ && key)
        ZQCXiaoYingManager::sharedInstance()->saveDraft(base::Value(xiaoYingItem_), *key);
}

void ZQCSendThreadViewController::deleteAttachmentDrafts() {
    // Only this forum's slots: another forum's draft keeps its pictures.
    if (const auto slot = ZQCSendThreadDrafts::photoSlot(fID_))
        multiImageView_->removeCache(*slot);
    if (const auto slot = ZQCSendThreadDrafts::hugSlot(fID_))
        roravaView_->removeCache(*slot);
    if (const auto key = ZQCSendThreadDrafts::forumKey(fID_))
        ZQCXiaoYingManager::sharedInstance()->deleteDraftWithForumId(*key);
}
