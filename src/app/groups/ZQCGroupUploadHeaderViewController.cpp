/*
 * Runs the last wizard step: it takes an optional picture, uploads it, sends the create command
 * and reacts to the answer. A picked image goes to the uploader at once, and the picture id that
 * comes back lands in the shared fields as "portrait", from which the create request is later
 * built. The answer arrives in handleMessage, which keeps it in groupCreateIDL_; the conversation
 * row and the share button both read the new group from there. isCreatingGroup_ spans the time
 * from the send to the answer and blocks a second send meanwhile. The picture and upload handlers
 * use views made by layoutPage, so viewDidLoad has to run before them.
 */
#include "app/groups/ZQCGroupUploadHeaderViewController.h"

#include "app/groups/ZQCGroupCardViewController.h"
#include "app/groups/ZQCIMForumGroupModel.h"

#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCUploadErrors.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <cmath>

namespace {

constexpr double kHeaderPictureTop = 20;
constexpr ui::Rect kHeaderInPicture{85, 43, 70, 70};
constexpr double kButtonGap = 18;
constexpr ui::Size kHeaderButtonSize{292, 44};
constexpr ui::EdgeInsets kHeaderButtonCaps{20, 5, 20, 5};

} // namespace

std::shared_ptr<ZQCGroupUploadHeaderViewController> ZQCGroupUploadHeaderViewController::create() {
    return std::shared_ptr<ZQCGroupUploadHeaderViewController>(new ZQCGroupUploadHeaderViewController());
}

ZQCGroupUploadHeaderViewController::~ZQCGroupUploadHeaderViewController() {
    // A late answer of the create command goes nowhere.
    ZQCMessageCenter::sharedInstance()->cancelMessage(static_cast<int32_t>(kCreateCommand));
    // The members are tested directly here, because the lazy getters would create a picker or an
    // uploader just to tear it down.
    if (imagePickerController_)
        imagePickerController_->setDelegate({});
    if (imageUploader_) {
        // The delegate goes first, so that nothing the cancel reports can reach this
        // half-destroyed controller.
        imageUploader_->setDelegate({});
        imageUploader_->cancel();
    }
    if (alert_)
        alert_->setDelegate({});
}

// Creates the picker on first use and returns the same one afterwards. The frame for the popover
// is taken only at that moment, so a call before layoutPage leaves it unset for good.
const std::shared_ptr<ZQCImagePickerController>& ZQCGroupUploadHeaderViewController::imagePickerController() {
    if (!imagePickerController_) {
        imagePickerController_ = ZQCImagePickerController::create(base::sharedFrom(*this), true);
        imagePickerController_->setDelegate(base::weakFrom(*this));
        if (headerImageView_)
            imagePickerController_->setPopOverFrame(headerImageView_->frame());
        imagePickerController_->setPopOverView(view());
        imagePickerController_->setActionSheetTitle("上传头像");
    }
    return imagePickerController_;
}

// Creates the uploader on first use. It is given no picture here: it asks for one through
// imageAtIndex, which hands out imageToUpload_.
const std::shared_ptr<ZQCImageUpload>& ZQCGroupUploadHeaderViewController::imageUploader() {
    if (!imageUploader_) {
        imageUploader_ = ZQCImageUpload::create();
        imageUploader_->setDelegate(base::weakFrom(*this));
    }
    return imageUploader_;
}

// Copies the listed keys that are present and leaves an absent one out instead of sending it
// empty. Shared fields of "name", "forumId" and an unlisted "x" give a request with just "forumId"
// and "name".
std::shared_ptr<base::Dictionary> ZQCGroupUploadHeaderViewController::createRequest(const base::Dictionary& fields) {
    auto request = base::Dictionary::create();
    for (const char* key : kRequestFields) {
        if (const base::Value* value = fields.find(key))
            request->set(key, *value);
    }
    return request;
}

void ZQCGroupUploadHeaderViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    // The views have to exist before showPicture and setTitle touch them below.
    layoutPage();
    if (auto button = rightItemButton())
        button->setSelected(true);
    setTitle("上传群头像(4/4)");
    // Coming back to this step shows the picture that viewWillDisappear put aside. It is only
    // displayed, not uploaded again; a "portrait" from an earlier upload is still in the shared
    // fields.
    if (paramDic() && paramDic()->imageToUpload) {
        imageToUpload_ = paramDic()->imageToUpload;
        showPicture(imageToUpload_);
        uploadCameraButton_->setTitle(std::string("修改头像"));
    }
}

void ZQCGroupUploadHeaderViewController::layoutPage() {
    const double width = view()->bounds().width();
    auto pictureImage = ZQCSkinImage::imageForKey("pic_found_photo");
    // Without the skin image the size is zero, and the rest is still placed: the button then
    // starts at 20 + 0 + 18 = 38.
    const ui::Size size = pictureImage ? pictureImage->size() : ui::Size{};
    auto picture = ui::ImageView::create(pictureImage);
    picture->setFrame({std::floor((width - size.width) / 2), kHeaderPictureTop, size.width, size.height});
    view()->addSubview(picture);

    // The header view follows the centred picture sideways. On a page 320 wide, a picture 240 wide
    // starts at (320 - 240) / 2 = 40, so the header starts at 40 + 85 = 125 and, being 70 wide,
    // ends at 195, with its middle at 160. It is added after the picture and so lies on top of it.
    headerImageView_ = ui::ImageView::create({picture->frame().x() + kHeaderInPicture.x(), kHeaderInPicture.y(),
                                              kHeaderInPicture.width(), kHeaderInPicture.height()});
    headerImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    headerImageView_->setBackgroundColor(ui::Color::clear());
    // The tap recognizer added next depends on the view taking touches.
    headerImageView_->setUserInteractionEnabled(true);
    headerImageView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { openChooser(headerImageView_); }));
    view()->addSubview(headerImageView_);

    // The button is centred on its own width, not the picture's: on a page 320 wide it starts at
    // (320 - 292) / 2 = 14.
    uploadCameraButton_ = ui::Button::create(ui::ButtonType::Custom, {std::floor((width - kHeaderButtonSize.width) / 2),
                                                                      picture->frame().maxY() + kButtonGap,
                                                                      kHeaderButtonSize.width, kHeaderButtonSize.height});
    for (const auto& [key, state] : {std::pair{"button_jq_n", ui::ControlState::Normal},
                                     std::pair{"button_jq_s", ui::ControlState::Highlighted}}) {
        auto image = ZQCSkinImage::imageForKey(key);
        uploadCameraButton_->setBackgroundImage(image ? image->resizableImage(kHeaderButtonCaps) : nullptr, state);
    }
    uploadCameraButton_->setTitle(std::string("上传头像"));
    uploadCameraButton_->setTitleColor(ui::Color::opaqueWhite());
    uploadCameraButton_->titleLabel()->setFont(ui::Font::boldSystemFont(18));
    uploadCameraButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { openChooser(uploadCameraButton_); },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(uploadCameraButton_);
}

// The background is clear until a picture is set, so the artwork behind shows through. Black then
// fills the bands that aspect fit leaves: an image of 140 by 70 is drawn 70 by 35 in the 70 by 70
// box, with 17.5 of black above and below.
void ZQCGroupUploadHeaderViewController::showPicture(const std::shared_ptr<const ui::Image>& image) {
    headerImageView_->setImage(image);
    headerImageView_->setBackgroundColor(ui::Color::black());
}

void ZQCGroupUploadHeaderViewController::openChooser(const std::shared_ptr<ui::View>& from) {
    imagePickerController()->showAlertControllerInViewController(base::sharedFrom(*this), from, false);
}

void ZQCGroupUploadHeaderViewController::viewWillDisappear(bool animated) {
    // Keeps the picture in the shared parameters, where viewDidLoad of a later instance of this
    // step finds it. With no picture chosen, whatever is stored there stays.
    if (imageToUpload_ && paramDic())
        paramDic()->imageToUpload = imageToUpload_;
    ZQCCreateGroupFlowBaseViewController::viewWillDisappear(animated);
}

void ZQCGroupUploadHeaderViewController::imagePickerControllerImage(ZQCImagePickerController&,
                                                                    const std::shared_ptr<const ui::Image>& image) {
    if (!image)
        return;
    // Must be set before the upload starts, because the uploader fetches the image from this
    // member through imageAtIndex. A null image has already returned above and leaves the former
    // picture in place.
    imageToUpload_ = image;
    showPicture(image);
    // The progress display stays up until one of the two upload callbacks replaces it with its own
    // status.
    ZQCProgressHUD::show();
    imageUploader()->uploadToGroup("0");
}

void ZQCGroupUploadHeaderViewController::imageDidUploadSuccess(ZQCImageUpload&, const ZQCImageUploadResult& result) {
    ZQCProgressHUD::showSuccessWithStatus("修改完成");
    uploadCameraButton_->setTitle(std::string("修改头像"));
    if (!result.model)
        return;
    imageUploadModel_ = result.model;
    // The id enters the shared fields only here, so a create sent before this point carries no
    // "portrait" from this upload. An answer without an id leaves the field as it was.
    if (imageUploadModel_->picID && paramDic())
        paramDic()->fields->set("portrait", *imageUploadModel_->picID);
}

void ZQCGroupUploadHeaderViewController::imageDidUploadFailure(ZQCImageUpload&,
                                                               const std::optional<base::Error>& error) {
    std::string text;
    if (error)
        text = error->userInfoValue(ZQCUploadErrors::kErrmsgKey).stringOr("");
    // A missing error, an error without a message and an empty message all end up with the general
    // text.
    ZQCProgressHUD::showErrorWithStatus(text.empty() ? kUploadFailedText : text);
}

void ZQCGroupUploadHeaderViewController::navRightItemButtonClick(ui::Button&) {
    if (isCreatingGroup_ || !paramDic())
        return;
    // Set before sending, so that an answer delivered during the call itself would still clear it.
    // Set afterwards, the flag would stay on and block the button.
    isCreatingGroup_ = true;
    paramDic()->imGroupPermItem.reset();
    auto request = createRequest(*paramDic()->fields);
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kCreateCommand, kCreateModelID, base::Value(request),
                                                         base::weakFrom(*this))) {
        // A refused send is handled here like a failed answer: the flag is released so the user
        // can try again.
        isCreatingGroup_ = false;
        ZQCProgressHUD::showErrorWithStatus(kCreateFailedText);
    }
}

void ZQCGroupUploadHeaderViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->messageType != kCreateCommand)
        return;
    // Cleared before the error check, so a failed create can be sent again as well.
    isCreatingGroup_ = false;
    if (message->error) {
        ZQCProgressHUD::showErrorWithStatus(kCreateFailedText);
        return;
    }
    // A response item of another type leaves groupCreateIDL_ unchanged, which is why the code
    // below still checks for a null group.
    if (auto created = std::dynamic_pointer_cast<ZQCIMGroupCreateIDL>(message->rspItem))
        groupCreateIDL_ = std::move(created);
    base::NotificationCenter::defaultCenter().post(ZQCIMDBMessageGroupMsgHandler::kGroupListChangedNotification);
    const auto group = groupCreateIDL_ ? groupCreateIDL_->group : nullptr;
    ZQCIMForumGroupModel::create()->setFrsGroupListRefreshWithForumId(group ? group->forumId : std::nullopt);
    // The alert is kept in alert_ so that its callback can recognise it. "完成" has index 0 and "分享"
    // index 1, the value tested in alertViewClickedButtonAtIndex.
    alert_ = MXPAlertView::create("创建成功", "快去分享群组,吸引小伙伴们加入!", base::sharedFrom(*this), "完成",
                                  {base::Value("分享")});
    alert_->show();
    storeConversationRow();
}

void ZQCGroupUploadHeaderViewController::storeConversationRow() {
    const auto group = groupCreateIDL_ ? groupCreateIDL_->group : nullptr;
    // The store refuses a row without "gid".
    if (!group || !group->groupId)
        return;
    // The row starts with no unread messages; name, portrait and type are added only when the
    // answer has them. A group with id 77 and just a name gives "gid", "last_msgid",
    // "unread_count" and "gname".
    auto row = base::Dictionary::create({{"gid", *group->groupId}, {"last_msgid", "100"}, {"unread_count", "0"}});
    if (group->name)
        row->set("gname", *group->name);
    if (group->portrait)
        row->set("gportrait", *group->portrait);
    if (group->groupType)
        row->set("gtype", *group->groupType);
    ZQCIMService::sharedInstance()->saveInfoToGroupList(row, {}, nullptr);
}

void ZQCGroupUploadHeaderViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (&alert != alert_.get())
        return;
    // Dropping the alert marks it as closed for the alert() getter. The reference passed in is not
    // used after this, since the reset may release the object behind it.
    alert_.reset();
    if (buttonIndex != 1) {
        finishFlow();
        return;
    }
    const auto group = groupCreateIDL_ ? groupCreateIDL_->group : nullptr;
    auto navigation = navigationController();
    if (!group || !group->groupId || !navigation)
        return;
    // The card stands right above the first screen: back leaves the wizard.
    auto card = ZQCGroupCardViewController::pushGroupCardViewController(
        nullptr, *group->groupId, group->name, ZQCGroupCardViewController::defaultPicturePath(), imageToUpload_);
    const auto& stack = navigation->viewControllers();
    if (stack.empty())
        return;
    // Replaces the whole stack with the first screen and the card, which removes this step and the
    // other screens between them.
    navigation->setViewControllers({stack.front(), card}, true);
}

// A finish block, when set, takes over leaving the wizard entirely; popping to the root is only
// the fallback.
void ZQCGroupUploadHeaderViewController::finishFlow() {
    if (const auto& finish = finishFlowBlock()) {
        finish();
        return;
    }
    if (auto navigation = navigationController())
        navigation->popToRootViewController(true);
}
