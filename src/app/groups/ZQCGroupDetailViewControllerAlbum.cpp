// The group page's album: filling the photo wall and the manager's changes
// (add, delete, head picture), each sent as 103102 and applied to the wall
// once the server took it.

#include "app/groups/ZQCGroupDetailViewController.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/utils/Resizing.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/lists/TableView.h"

namespace {

// Posted after a successful head picture change, and not after an added or deleted picture.
constexpr const char* kAlbumGroupListChanged = "kZQCIMGroupListChangedNotification";
constexpr uint64_t kAlbumMask = 2;
// These indexes follow the order of the titles given to the edit sheet, head picture first and
// delete second. Reordering the titles means changing both constants.
constexpr long kAlbumDeleteButton = 1;
constexpr long kAlbumHeadButton = 0;

// The album text: every id but the head picture's, joined by ",".
std::string albumText(const std::vector<std::string>& ids) {
    std::string text;
    // Starts at 1 to skip the head picture. The ids {a, b, c} give "b,c", while a list with one id
    // or none gives an empty text.
    for (size_t i = 1; i < ids.size(); ++i) {
        if (i > 1)
            text += ",";
        text += ids[i];
    }
    return text;
}

} // namespace

// Rebuilds both lists from the detail, so groupDetailIDL_ and photoWall_ must exist before the
// call. A page that is not a manager's and has no usable photo returns early, leaving the wall and
// its height as they were.
void ZQCGroupDetailViewController::fillPhotoWall() {
    picIds_.clear();
    images_.clear();
    std::vector<std::string> smallURLs;
    const auto& photos = groupDetailIDL_->photo;
    // A manager goes on without photos too, because the wall is still needed for adding the first
    // one.
    if (isManager_ || (photos && !photos->empty())) {
        // The conditional yields an array of its own that lives as long as the loop, so a missing
        // photo list simply runs zero times.
        for (const auto& value : photos ? *photos : base::Array()) {
            auto photo = value.objectAs<ZQCIMGroupDetailPhoto>();
            // A photo lacking a field would shift every later slot, and a
            // delete would then name another picture: such photos stay out.
            if (!photo || !ZQCGroupSafeValues::filled(photo->smallurl) || !ZQCGroupSafeValues::filled(photo->bigurl) ||
                !ZQCGroupSafeValues::filled(photo->picId))
                continue;
            // The three lists grow together, which keeps one index valid for the small URL, the
            // big URL and the id.
            smallURLs.push_back(*photo->smallurl);
            images_.push_back(*photo->bigurl);
            picIds_.push_back(*photo->picId);
        }
        if (!images_.empty()) {
            auto prefetcher = ZQCWebImagePrefetcher::sharedImagePrefetcher();
            // With as many downloads allowed as there are pictures, none has to wait for another.
            prefetcher->setMaxConcurrentDownloads(images_.size());
            prefetcher->prefetchURLs(images_);
        }
    }
    if (picIds_.empty() && !isManager_)
        return;
    photoWall_->showPhotos(smallURLs, isManager_);
    animateHeaderHeight(photoWall_->cellHeight(), 0.2);
}

void ZQCGroupDetailViewController::animateHeaderHeight(double height, double delay) {
    if (!photoWall_ || !tableView_)
        return;
    // Switched on again only in the completion block, so each path through a living page has to
    // reach it. With a delay of 0.2 and an animation of 0.2, touches are off for about 0.4 s.
    view()->setUserInteractionEnabled(false);
    // A weak pointer lets the page go away during the delay; the block then finds nothing and
    // returns.
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    const auto grow = [weak, height] {
        auto page = weak.lock();
        if (!page)
            return;
        ui::ViewAnimation::animate(
            0.2,
            [page, height] {
                auto frame = page->photoWall_->frame();
                frame.size.height = height;
                page->photoWall_->setFrame(frame);
            },
            [weak](bool) {
                if (auto page = weak.lock()) {
                    page->tableView_->setTableHeaderView(page->photoWall_);
                    page->view()->setUserInteractionEnabled(true);
                }
            });
    };
    if (delay > 0)
        base::RunLoop::main().performAfter(delay, grow);
    else
        grow();
}

void ZQCGroupDetailViewController::photoWallOnPhotoView(ZQCGroupDetailPhotoWall&, long index,
                                                        const std::shared_ptr<ui::View>& tile) {
    // The negative test has to come first, since a negative index cast to size_t would become a
    // huge number.
    if (index < 0 || static_cast<size_t>(index) >= images_.size())
        return;
    auto browser = ZQCPhotoBrowser::initWithPhotoURLs(images_, static_cast<uint64_t>(index), tile);
    browser->setUseLoadingAnimation(false);
    presentViewController(browser, true);
}

void ZQCGroupDetailViewController::photoWallOnPhotoEdit(ZQCGroupDetailPhotoWall&, long index) {
    if (!groupDetailIDL_ || !isManager_)
        return;
    // The sheet later reports only a button index, so the slot is remembered here. It is not
    // range-checked at this point; both actions check it before use.
    deleteIndex_ = index;
    editSheet_ = ui::ActionSheet::create("请选择操作", std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
                                         "取消", {}, {"设置为头像", "删除"});
    editSheet_->showInView(view());
}

void ZQCGroupDetailViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // Clicks from another sheet are ignored. An index that matches neither button, such as cancel,
    // falls through without effect.
    if (&sheet != editSheet_.get())
        return;
    if (buttonIndex == kAlbumDeleteButton)
        deleteChosenPhoto();
    else if (buttonIndex == kAlbumHeadButton)
        makeChosenPhotoHead();
}

void ZQCGroupDetailViewController::deleteChosenPhoto() {
    if (deleteIndex_ == 0) {
        ZQCProgressHUD::showAttentionWithStatus("群头像不能删除", 1.5);
        return;
    }
    // The list may have been refilled while the sheet was open, so the remembered slot is checked
    // against its present size.
    if (deleteIndex_ < 0 || deleteIndex_ >= static_cast<long>(picIds_.size()))
        return;
    ZQCProgressHUD::showWithStatus("请稍候", kAlbumMask);
    changeType_ = kDeletePhoto;
    // Works on a copy, leaving picIds_ untouched until the server agrees, so a failed delete needs
    // no undo. Deleting slot 1 of {a, b, c} sends the album "c".
    auto ids = picIds_;
    ids.erase(ids.begin() + deleteIndex_);
    sendAlbum(ids, std::nullopt);
}

void ZQCGroupDetailViewController::makeChosenPhotoHead() {
    if (deleteIndex_ == 0 || !isManager_) {
        ZQCProgressHUD::showAttentionWithStatus("已经是群头像了", 1.5);
        return;
    }
    if (deleteIndex_ < 0 || deleteIndex_ >= static_cast<long>(picIds_.size()))
        return;
    changeType_ = kHeadPhoto;
    ZQCProgressHUD::showWithStatus("正在更换,请稍候", kAlbumMask);
    auto ids = picIds_;
    // The chosen id is saved before its slot is overwritten by the old head. For {a, b, c} and
    // slot 2 the copy becomes {a, b, a}, which sends the album "b,a" with portrait c.
    const std::string chosen = ids[static_cast<size_t>(deleteIndex_)];
    ids[static_cast<size_t>(deleteIndex_)] = ids[0];
    sendAlbum(ids, chosen);
}

void ZQCGroupDetailViewController::sendAlbum(const std::vector<std::string>& ids,
                                             const std::optional<std::string>& portrait) {
    if (!reqData_) {
        reqData_ = std::make_shared<ZQCIMGroupUpdtaReqData>();
        reqData_->groupId = groupId_;
    }
    // Clears what the previous change left, such as its portrait, before the object is used again.
    reqData_->clearContent();
    // An empty album is still sent: it is how the last picture goes.
    reqData_->album = albumText(ids);
    reqData_->portrait = portrait;
    auto input = base::Dictionary::create({{"groupId", *reqData_->groupId}, {"album", *reqData_->album}});
    // The key is left out entirely when the head picture stays the same.
    if (portrait)
        input->set("portrait", *portrait);
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kUpdateCommand, kUpdateModelID, base::Value(input), weak)) {
        ZQCProgressHUD::showErrorWithStatus("网络不给力");
        // No answer will follow a message that was not sent, so the failure is handled here. The
        // change type is reset only afterwards, because the handler switches on it.
        handleAlbumAnswer(false);
        changeType_ = kNoChange;
    }
}

void ZQCGroupDetailViewController::photoWallAddPhoto(ZQCGroupDetailPhotoWall&, long) {
    userPhotoEdit();
}

void ZQCGroupDetailViewController::userPhotoEdit() {
    if (isDissmising_ || !photoWall_)
        return;
    imagePickerViewController_ = ZQCImagePickerController::create(self(), true);
    imagePickerViewController_->setDelegate(std::static_pointer_cast<ZQCImagePickerControllerDelegate>(self()));
    imagePickerViewController_->setPopOverFrame(photoWall_->frame());
    imagePickerViewController_->setPopOverView(view());
    imagePickerViewController_->setActionSheetTitle("上传图像");
    // A tablet points the choice at the wall.
    if (Hardware::isIpad())
        imagePickerViewController_->showAlertControllerInViewController(self(), photoWall_, true);
    else
        imagePickerViewController_->showAcitonSheetInView(view(), true);
}

void ZQCGroupDetailViewController::imagePickerControllerImage(ZQCImagePickerController&,
                                                              const std::shared_ptr<const ui::Image>& image) {
    imagePickerController(image);
}

void ZQCGroupDetailViewController::imagePickerController(const std::shared_ptr<const ui::Image>& image) {
    // A cancelled chooser brings no image and skips the upload, but still goes through the cleanup
    // below.
    if (image) {
        uploadImage_ = image;
        displayImage_ = Resizing::scaleAndCropToSize(image, {150, 150});
        if (!imageUpload_) {
            imageUpload_ = ZQCImageUpload::create();
            imageUpload_->setDelegate(std::static_pointer_cast<ZQCImageUploadDelegate>(self()));
        }
        ZQCProgressHUD::showWithStatus("上传中，请稍候", kAlbumMask);
        imageUpload_->uploadToGroup(groupId_);
    }
    isDissmising_ = true;
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    base::RunLoop::main().performAfter(0.5, [weak] {
        if (auto page = weak.lock()) {
            page->isDissmising_ = false;
            // The delegate is detached before the reference is dropped, so a chooser still held
            // elsewhere no longer reports to this page.
            if (page->imagePickerViewController_)
                page->imagePickerViewController_->setDelegate({});
            page->imagePickerViewController_.reset();
        }
    });
}

void ZQCGroupDetailViewController::imageDidUploadSuccess(ZQCImageUpload&, const ZQCImageUploadResult& result) {
    const auto& model = result.model;
    if (!model || !ZQCGroupSafeValues::filled(model->picID)) {
        ZQCProgressHUD::showErrorWithStatus("上传失败");
        return;
    }
    // Added before the server has accepted it, because the request is built from this list. If the
    // change fails, handleAlbumAnswer takes the entry off again.
    picIds_.push_back(*model->picID);
    images_.push_back(model->bigPicURL.value_or(""));
    changeType_ = kAddPhoto;
    sendAlbum(picIds_, std::nullopt);
}

void ZQCGroupDetailViewController::imageDidUploadFailure(ZQCImageUpload&, const std::optional<base::Error>&) {
    // Neither list has been touched at this stage, so there is nothing to roll back.
    ZQCProgressHUD::showErrorWithStatus("上传失败");
}

void ZQCGroupDetailViewController::handleAlbumAnswer(bool succeeded) {
    switch (changeType_) {
    case kAddPhoto:
        if (succeeded) {
            // The new id is already last in the list, so its slot is the size minus one: with
            // three ids, slot 2.
            photoWall_->changePhoto(displayImage_, 1, static_cast<long>(picIds_.size()) - 1);
        } else if (!picIds_.empty()) {
            picIds_.pop_back();
            if (!images_.empty())
                images_.pop_back();
        }
        break;
    case kDeletePhoto:
        // The slot is checked once more because the lists may have changed between the request and
        // the answer. On failure nothing happens, as only a copy was edited.
        if (succeeded && deleteIndex_ > 0 && deleteIndex_ < static_cast<long>(picIds_.size())) {
            picIds_.erase(picIds_.begin() + deleteIndex_);
            if (deleteIndex_ < static_cast<long>(images_.size()))
                images_.erase(images_.begin() + deleteIndex_);
            photoWall_->changePhoto(nullptr, 2, deleteIndex_);
        }
        break;
    case kHeadPhoto:
        if (succeeded && deleteIndex_ > 0 && deleteIndex_ < static_cast<long>(picIds_.size())) {
            // Repeats locally the exchange that was sent: {a, b, c} with slot 2 becomes {c, b, a},
            // whose ids after the head match the album "b,a".
            std::swap(picIds_[0], picIds_[static_cast<size_t>(deleteIndex_)]);
            if (deleteIndex_ < static_cast<long>(images_.size()))
                std::swap(images_[0], images_[static_cast<size_t>(deleteIndex_)]);
            photoWall_->updateGroupTitleImage(deleteIndex_);
            base::NotificationCenter::defaultCenter().post(kAlbumGroupListChanged);
        }
        break;
    // With no change pending, an answer leaves the lists and the wall alone.
    default:
        break;
    }
}
