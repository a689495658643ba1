#pragma once

#include "app/photos/ZQCImagePickerController.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/widgets/ZQCImageView.h"

#include "paqi/model/PAQILoginModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPLabel;
class MXPTextField;
class ZQCPersonalInfoModel;

namespace ui {
class Image;
class NavigationController;
} // namespace ui

// The page on which a new user of a social login (QQ, WeChat) confirms a
// user name, shown by the login pages. The name goes to the passport; once
// the login road has stored the account and fetched its token
// ("kZQCHandlePAQIModelSuccessNotification"), the social account type and a
// portrait the user picked are reported and the login stack closes.
class ZQCThirdLoginConfirmViewController final : public ZQCBaseViewController,
                                                 public ZQCImageViewDelegate,
                                                 public ZQCImagePickerControllerDelegate {
public:
    static constexpr const char* kTitle = "设置用户名";
    static constexpr const char* kFinishTitle = "完成";
    static constexpr const char* kPlaceholder = "昵称最多7个汉字或14个英文";
    static constexpr const char* kWarning = "用户名一经确认，不可修改";
    static constexpr const char* kEmptyNameText = "用户名不能为空！";
    static constexpr const char* kNoNetworkText = "您的网络有些问题，请稍后再试";
    static constexpr const char* kReportFailedText = "未知错误，请稍后再试";
    static constexpr const char* kPickerTitle = "更换头像";
    // The portrait placeholder type: a large person portrait.
    static constexpr uint64_t kPortraitType = 5;

    static std::shared_ptr<ZQCThirdLoginConfirmViewController> create(const PAQILoginModel& loginModel);
    // Pushes a page for the login, animated, and returns it; nothing without
    // a navigation controller.
    static std::shared_ptr<ZQCThirdLoginConfirmViewController>
    pushThirdLoginConfirmViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                        const std::optional<PAQILoginModel>& loginModel);
    ~ZQCThirdLoginConfirmViewController() override;

    // The error text of a fill the passport refused, by its "errno".
    static const char* fillNameErrorText(int64_t errorNumber);
    // The statistics key of a social account type; nothing for other types.
    static const char* statKeyForOauthType(const std::optional<std::string>& oauthType);

    const PAQILoginModel& loginModel() const { return loginModel_; }
    const std::shared_ptr<ZQCImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<MXPTextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<MXPLabel>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ZQCPersonalInfoModel>& personModel() const { return personModel_; }
    // The portrait the user picked; nothing while the placeholder or the
    // social account's own portrait shows.
    const std::shared_ptr<const ui::Image>& pickedPortrait() const { return pickedPortrait_; }

    void onFinish();
    // The portrait's picture chooser, made on the first tap on the portrait.
    const std::shared_ptr<ZQCImagePickerController>& imagePickerController() const { return imagePickerController_; }
    // The picture chooser's answers: after either the name takes the keyboard.
    void imagePickerController(const std::shared_ptr<const ui::Image>& image);
    void imagePickerControllerImage(ZQCImagePickerController& picker,
                                    const std::shared_ptr<const ui::Image>& image) override;
    void imagePickerControllerDidCancel() override;
    void handleClickImageView(ZQCImageView& view) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    explicit ZQCThirdLoginConfirmViewController(PAQILoginModel loginModel) : loginModel_(std::move(loginModel)) {}
    void widenTitleToItsText();
    void onHandlePAQIModelSuccessNotification();
    void onReportFinished();

    PAQILoginModel loginModel_;
    std::shared_ptr<ZQCImageView> headerImageView_;
    std::shared_ptr<MXPTextField> nameTextField_;
    std::shared_ptr<MXPLabel> tipsLabel_;
    std::shared_ptr<ZQCPersonalInfoModel> personModel_;
    std::shared_ptr<ZQCImagePickerController> imagePickerController_;
    std::shared_ptr<const ui::Image> pickedPortrait_;
};
