// Picture sending on the chat base screen: the picker, the big and small
// pictures filed under their message's record id, and the chunked upload
// whose progress and end reach the conversation screen.
#include "app/chat/ZQCIMChatMessagesViewController.h"

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/utils/Resizing.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"

#include <algorithm>
#include <climits>

namespace {

// Carries a picked image from the picker to the server and keeps the chat's own copies on the way.
// The picker's answer is scaled into a big and a small picture for the delegate.
// handleSendImgAfterCreateMsgItem later files both under the message's record id and starts the
// upload, which pulls its picture back through imageAtIndex and reports chunks, success or
// failure. sendImages_ and imageUploaderArr_ share the record id as key, and dropImageUploader
// clears both.
constexpr const char* kChatPickerTitle = "选择图片";

} // namespace

// A failed JPEG encoding leaves the data null, and the image is still stored under the key.
void ZQCIMChatMessagesViewController::storeSentPicture(const std::shared_ptr<const ui::Image>& image,
                                                       const std::string& key) {
    if (!image || key.empty())
        return;
    ZQCImageData::Bytes data;
    if (auto jpeg = ui::ImageEncoder::jpeg(image->bitmap(), 1.0); jpeg.ok())
        data = std::make_shared<const base::Data>(std::move(jpeg).value());
    ZQCWebImageCache::sharedInstance()->storeImage(image, std::move(data), key, true);
}

void ZQCIMChatMessagesViewController::chooseImageToSend(const std::shared_ptr<ui::View>& sender) {
    // isDissmising_ stays true for kPickerClosingFor after a pick, so a quick second tap can't
    // replace imagePicker_ while the last one is still closing.
    if (!checkCanSend() || isDissmising_)
        return;
    hideEmotionViewIsAnimate(true);
    if (textView() && textView()->isFirstResponder())
        textView()->resignFirstResponder();
    imagePicker_ = ZQCImagePickerController::create(base::sharedFrom(*this), false);
    imagePicker_->setDelegate(std::static_pointer_cast<ZQCImagePickerControllerDelegate>(base::sharedFrom(*this)));
    // Without a sender the popover is placed at picButton's x. Its y is 60 points above the bottom
    // edge: 784 on a screen 844 high.
    const double x = sender ? sender->frame().x() : picButton()->frame().x();
    imagePicker_->setPopOverFrame({x, static_cast<double>(ZQCScreenHeight()) - 60, 40, 40});
    imagePicker_->setPopOverView(view());
    imagePicker_->setActionSheetTitle(kChatPickerTitle);
    if (Hardware::isIpad() && sender)
        imagePicker_->showAlertControllerInViewController(base::sharedFrom(*this), sender, true);
    else
        imagePicker_->showAcitonSheetInView(view(), true);
}

void ZQCIMChatMessagesViewController::imagePickerControllerImage(ZQCImagePickerController&,
                                                                 const std::shared_ptr<const ui::Image>& image) {
    if (image) {
        const ui::Size size = image->size();
        const auto orientation = ui::Application::shared().statusBarOrientation();
        auto big = Resizing::scaleAndCropToSize(image, Resizing::targetSizeWithImageSize(size, orientation));
        auto small = Resizing::scaleAndCropToSize(image, ZQCGroupBubbleView::scaleToSize(size.width, size.height));
        // If either scaling gives null, nothing is sent, but the closing steps below still run.
        if (auto owner = delegate(); owner && owner->answersImageOperations() && big && small)
            owner->imageSendPressedWithImage(big, small, base::Dictionary::create());
    }
    isDissmising_ = true;
    // This call comes from the picker itself, so releasing it here could destroy it while it is
    // still running. The weak pointer lets the screen go away during the wait.
    base::RunLoop::main().performAfter(kPickerClosingFor, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock()) {
            self->isDissmising_ = false;
            if (self->imagePicker_)
                self->imagePicker_->setDelegate({});
            self->imagePicker_.reset();
        }
    });
}

void ZQCIMChatMessagesViewController::fileSendImage(const std::string& key,
                                                    const std::shared_ptr<const ui::Image>& image) {
    if (key.empty() || !image)
        return;
    sendImages_->set(key, base::Value(ZQCImageData::create(image, nullptr, std::nullopt, 0)));
}

std::shared_ptr<const ui::Image> ZQCIMChatMessagesViewController::sendImage(const std::string& key) const {
    // A key with no picture record gives null, which is what the uploader gets once the pictures
    // have been dropped.
    auto record = sendImages_->lookup(key).objectAs<ZQCImageData>();
    return record ? record->image() : nullptr;
}

void ZQCIMChatMessagesViewController::handleSendImgAfterCreateMsgItem(
    const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<const ui::Image>& bigImage,
    const std::shared_ptr<const ui::Image>& smallImage) {
    const std::string recordId = item ? item->recordId.value_or("") : std::string();
    if (recordId.empty())
        return;
    // Both pictures must be filed before uploadImage, because the uploader may ask for the big one
    // as soon as it starts. Record id "12" files the big picture under "12" and the small one
    // under "12" followed by kSmallPicSuffix.
    fileSendImage(recordId, bigImage);
    fileSendImage(recordId + kSmallPicSuffix, smallImage);
    uploadImage(item);
}

void ZQCIMChatMessagesViewController::uploadImage(const std::shared_ptr<ZQCIMMsgItem>& item) {
    const std::string recordId = item ? item->recordId.value_or("") : std::string();
    const auto group = uploadNameSpace();
    if (recordId.empty() || !group)
        return;
    auto upload = ZQCImageUpload::create();
    upload->setDelegate(std::static_pointer_cast<ZQCImageUploadDelegate>(base::sharedFrom(*this)));
    upload->setRecordId(recordId);
    if (auto old = imageUploaderArr_.find(recordId); old != imageUploaderArr_.end()) {
        // A second upload for the same record replaces the first. The delegate is cleared before
        // the cancel, so a report from the old upload can't reach dropImageUploader and remove the
        // pictures the new one needs.
        old->second->setDelegate({});
        old->second->cancel();
    }
    // Filed before it starts: a refusal may be told at once.
    imageUploaderArr_[recordId] = upload;
    upload->uploadToGroup(*group);
}

// The index is ignored: the uploader gets the big picture whatever it asks for.
std::shared_ptr<const ui::Image> ZQCIMChatMessagesViewController::imageAtIndex(ZQCImageUpload& upload, int32_t) {
    return sendImage(upload.recordId());
}

void ZQCIMChatMessagesViewController::completeChunk(ZQCImageUpload& upload, int64_t done, int64_t total) {
    // The delegate takes 32-bit counts, so larger values are capped and negative ones become 0:
    // 3000000000 bytes arrive as 2147483647.
    if (auto owner = delegate(); owner && owner->answersImageOperations())
        owner->imageUploadProgressHandle(upload.recordId(), static_cast<int32_t>(std::clamp<int64_t>(done, 0, INT_MAX)),
                                         static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT_MAX)));
}

namespace {

void dropImageUploader(std::map<std::string, std::shared_ptr<ZQCImageUpload>>& uploaders, base::Dictionary& images,
                       ZQCImageUpload& upload) {
    const std::string recordId = upload.recordId();
    images.remove(recordId);
    images.remove(recordId + ZQCIMChatMessagesViewController::kSmallPicSuffix);
    upload.setDelegate({});
    const auto found = uploaders.find(recordId);
    // The entry is erased only if it still holds this very upload, as a newer one may have taken
    // its place under the same record id.
    if (found != uploaders.end() && found->second.get() == &upload)
        uploaders.erase(found);
}

} // namespace

void ZQCIMChatMessagesViewController::imageDidUploadSuccess(ZQCImageUpload& upload,
                                                            const ZQCImageUploadResult& result) {
    if (!result.model)
        return;
    // The map may hold the last reference to the upload, and dropImageUploader erases it. This
    // copy keeps the object alive until the method returns.
    auto keep = base::sharedFrom(upload);
    const std::string recordId = upload.recordId();
    if (auto owner = delegate(); owner && owner->answersImageOperations()) {
        owner->imageUploadFinishHandle(result.model, recordId);
        // Shown from the cache under the server's addresses: no download.
        if (result.model->bigPicURL)
            storeSentPicture(sendImage(recordId), *result.model->bigPicURL);
        if (result.model->smlPicURL)
            storeSentPicture(sendImage(recordId + kSmallPicSuffix), *result.model->smlPicURL);
    }
    // Must come after the two stores above, which still read the pictures from sendImages_.
    dropImageUploader(imageUploaderArr_, *sendImages_, upload);
}

void ZQCIMChatMessagesViewController::imageDidUploadFailure(ZQCImageUpload& upload,
                                                            const std::optional<base::Error>& error) {
    auto keep = base::sharedFrom(upload);
    std::string text;
    // The server's own message is shown if the error carries one; otherwise the fixed failure text
    // is used.
    if (error && error->userInfo())
        if (const base::Value* message = error->userInfo()->find("errmsg"); message && message->hasValue())
            text = message->description();
    ZQCProgressHUD::showErrorWithStatus(text.empty() ? kImageUploadFailedText : text);
    if (auto owner = delegate(); owner && owner->answersImageOperations())
        owner->imageUploadFailHandleWithKey(upload.recordId());
    // The pictures go too, so another try has to file them again before it calls uploadImage.
    dropImageUploader(imageUploaderArr_, *sendImages_, upload);
}
