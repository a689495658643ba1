#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include "app/media/ZQCImageUpload.h"
#include "app/photos/ZQCImagePickerController.h"

#include "platform/ui/controls/AlertView.h"

#include <memory>

class ZQCIMGroupCreateIDL;
class ZQCImageUploadModel;
class ZQCMessageData;

namespace ui {
class ImageView;
} // namespace ui

// Step "4/4": an optional header picture, uploaded as soon as it is chosen,
// then "完成" sends the create command 103101 made of the shared fields. On
// success the new group's conversation row is stored and an alert offers to
// share it; closing the alert ends the wizard.
class ZQCGroupUploadHeaderViewController final : public ZQCCreateGroupFlowBaseViewController,
                                                 public ZQCImagePickerControllerDelegate,
                                                 public ZQCImageUploadDelegate,
                                                 public ui::AlertViewDelegate {
public:
    static constexpr int64_t kCreateCommand = 103101;
    static constexpr int64_t kCreateModelID = 1002;
    static constexpr const char* kCreateFailedText = "创建失败，请稍后再试 >_<";
    static constexpr const char* kUploadFailedText = "上传图片失败";
    // The request's fields; nothing else in the shared fields is sent.
    static constexpr const char* kRequestFields[] = {"forumId",   "name",     "intro",        "portrait",
                                                     "position",  "business", "lng",          "lat",
                                                     "groupType", "flag",     "page_from_dim"};

    static std::shared_ptr<ZQCGroupUploadHeaderViewController> create();
    ~ZQCGroupUploadHeaderViewController() override;

    const std::shared_ptr<ZQCImagePickerController>& imagePickerController();
    const std::shared_ptr<ZQCImageUpload>& imageUploader();
    const std::shared_ptr<ui::ImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<const ui::Image>& imageToUpload() const { return imageToUpload_; }
    const std::shared_ptr<ZQCImageUploadModel>& imageUploadModel() const { return imageUploadModel_; }
    const std::shared_ptr<ui::Button>& uploadCameraButton() const { return uploadCameraButton_; }
    bool isCreatingGroup() const { return isCreatingGroup_; }
    const std::shared_ptr<ZQCIMGroupCreateIDL>& groupCreateIDL() const { return groupCreateIDL_; }
    // The success alert while it is up.
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }

    // The create request made of the shared fields.
    static std::shared_ptr<base::Dictionary> createRequest(const base::Dictionary& fields);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void navRightItemButtonClick(ui::Button& button) override;
    // The create command's answer.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    // ZQCImagePickerControllerDelegate
    void imagePickerControllerImage(ZQCImagePickerController& picker,
                                    const std::shared_ptr<const ui::Image>& image) override;
    // ZQCImageUploadDelegate
    int32_t imageUploadImageNum(ZQCImageUpload&) override { return 1; }
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload&, int32_t) override { return imageToUpload_; }
    int32_t picTypeAtIndex(ZQCImageUpload&, int32_t) override { return 0; }
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;
    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

private:
    ZQCGroupUploadHeaderViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemDone) {}

    void layoutPage();
    void showPicture(const std::shared_ptr<const ui::Image>& image);
    void openChooser(const std::shared_ptr<ui::View>& from);
    void storeConversationRow();
    void finishFlow();

    std::shared_ptr<ZQCImagePickerController> imagePickerController_;
    std::shared_ptr<ZQCImageUpload> imageUploader_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<const ui::Image> imageToUpload_;
    std::shared_ptr<ZQCImageUploadModel> imageUploadModel_;
    std::shared_ptr<ui::Button> uploadCameraButton_;
    bool isCreatingGroup_ = false;
    std::shared_ptr<ZQCIMGroupCreateIDL> groupCreateIDL_;
    std::shared_ptr<ui::AlertView> alert_;
};
