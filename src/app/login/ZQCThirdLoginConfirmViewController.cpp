/*
 * Runs the page where a social login gets its user name. viewDidLoad builds the portrait, field
 * and warning from the login model; onFinish checks the name and sends it, and a filled answer
 * goes to ZQCFilledNameLogin::adopt. That answer does not close the page: it waits for the
 * model-success notification observed since create, then reports the account type and picked
 * portrait through personModel_ and dismisses the stack once the report succeeds.
 */
#include "app/login/ZQCThirdLoginConfirmViewController.h"

#include "app/login/ZQCFilledNameLogin.h"
#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCPAQIPageNavigation.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPLabel.h"
#include "mxp/ui/controls/MXPTextField.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// From top to bottom the portrait spans y 40 to 110, the field starts 40 below it at 150 and ends
// at 181, and the warning starts at 185.
constexpr double kConfirmPortraitTop = 40;
constexpr double kConfirmPortraitSide = 70;
constexpr double kConfirmFieldGap = 40;
constexpr double kConfirmFieldLeft = 12;
constexpr double kConfirmFieldHeight = 31;
constexpr double kConfirmWarningLeft = 24;
constexpr double kConfirmWarningGap = 4;
constexpr double kConfirmWarningFontSize = 14;
constexpr int32_t kConfirmStatType = 2;

// Pairs the errno of a refused fill with the text shown for it. The text is a string literal, so
// it can be handed out without a copy or an owner.
struct ConfirmFillError {
    int64_t number;
    const char* text;
};

// A refusal without a row here gets the network text from fillNameErrorText, so a new one needs a
// row to have its own words.
constexpr ConfirmFillError kConfirmFillErrors[] = {
    {160100, "用户名为空"},
    {160110, "用户名格式错误"},
    {160111, "用户名已被占用"},
    {160105, "用户名不可用"},
};

} // namespace

// The constructor is private, so the shared pointer takes a plain new, which make_shared could not
// do from outside the class. The observer is added here and not in the constructor, because a weak
// reference to the page exists only once a shared pointer owns it.
std::shared_ptr<ZQCThirdLoginConfirmViewController>
ZQCThirdLoginConfirmViewController::create(const PAQILoginModel& loginModel) {
    std::shared_ptr<ZQCThirdLoginConfirmViewController> page(new ZQCThirdLoginConfirmViewController(loginModel));
    // Observing starts before any push, so the handler itself must cope with a page that has no
    // navigation controller or is not on top.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*page), ZQCLoginNotifications::kHandlePAQIModelSuccess, nullptr,
        [raw = page.get()](const base::Notification&) { raw->onHandlePAQIModelSuccessNotification(); });
    return page;
}

std::shared_ptr<ZQCThirdLoginConfirmViewController>
ZQCThirdLoginConfirmViewController::pushThirdLoginConfirmViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<PAQILoginModel>& loginModel) {
    // A missing login is refused like a missing controller, since create needs a model to copy.
    if (!navigation || !loginModel)
        return nullptr;
    auto page = create(*loginModel);
    navigation->pushViewController(page, true);
    return page;
}

// Takes the page out of the helpers it was handed to as delegate, as other owners may hold them
// longer, and cancels a report still running. Each pointer is null until its step was reached: the
// portrait before viewDidLoad, the chooser before the first tap, the model before the success
// notification.
ZQCThirdLoginConfirmViewController::~ZQCThirdLoginConfirmViewController() {
    if (headerImageView_)
        headerImageView_->setImageDelegate({});
    if (imagePickerController_)
        imagePickerController_->setDelegate({});
    if (personModel_)
        personModel_->cancel();
}

// Returns the text of the first matching row: 160111 gives "用户名已被占用", while an unlisted number
// such as 1 falls through to kNoNetworkText. The result is never null, so callers show it
// unchecked.
const char* ZQCThirdLoginConfirmViewController::fillNameErrorText(int64_t errorNumber) {
    for (const auto& error : kConfirmFillErrors) {
        if (error.number == errorNumber)
            return error.text;
    }
    return kNoNetworkText;
}

// An unset type equals neither literal and so returns null like an unknown one; onReportFinished
// then logs nothing. Type "42" gives "c10145".
const char* ZQCThirdLoginConfirmViewController::statKeyForOauthType(const std::optional<std::string>& oauthType) {
    if (oauthType == "42")
        return "c10145";
    if (oauthType == "15")
        return "c10015";
    return nullptr;
}

void ZQCThirdLoginConfirmViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    // Done at each appearance, because viewDidLoad does not run again when the user comes back to
    // this page.
    ZQCPAQIPageNavigation::colourLoginBar(*this);
}

// The order of the steps matters, as each frame is derived from the one above it: the field's top
// from the portrait's lower edge, the warning's from the field's.
void ZQCThirdLoginConfirmViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    const double width = view()->bounds().size.width;
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle(kTitle);
    // Has to follow setTitle, as it measures the text the title button then holds.
    widenTitleToItsText();
    ZQCCategory::setRightBarItem(*this,
                                 ZQCPAQIPageNavigation::switchButton(kFinishTitle, [weak = base::weakFrom(*this)] {
                                     if (auto self = weak.lock())
                                         self->onFinish();
                                 }));

    // The x of 0 does not last, since setCenter moves the portrait to the middle. At a width of
    // 320 its centre is {160, 75}, so it spans x 125 to 195.
    headerImageView_ = ZQCImageView::create(
        ui::Rect(0, kConfirmPortraitTop, kConfirmPortraitSide, kConfirmPortraitSide), kPortraitType);
    headerImageView_->setCenter({width / 2, kConfirmPortraitTop + kConfirmPortraitSide / 2});
    // The aliasing constructor makes a pointer to the delegate base that shares ownership with the
    // controller's own pointer, so no second owner count arises for the same object.
    headerImageView_->setImageDelegate(
        std::shared_ptr<ZQCImageViewDelegate>(sharedController(), static_cast<ZQCImageViewDelegate*>(this)));
    view()->addSubview(headerImageView_);

    const double fieldTop = headerImageView_->frame().maxY() + kConfirmFieldGap;
    nameTextField_ =
        MXPTextField::create(ui::Rect(kConfirmFieldLeft, fieldTop, width - 2 * kConfirmFieldLeft, kConfirmFieldHeight));
    nameTextField_->setPlaceholder(kPlaceholder);
    nameTextField_->setPlaceholderTextColor(ZQCResColor::contColorForKey("D"));
    nameTextField_->setTextColor(ZQCResColor::contColorForKey("B"));
    nameTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    nameTextField_->setTextInsets({0, 12, 0, 12});
    // The field draws no picture of its own: its stretched background lies under it.
    auto fieldBackground = ui::ImageView::create(nameTextField_->frame());
    fieldBackground->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_input"), {15, 10, 15, 10}));
    // Subviews are drawn in the order they are added, so the background has to go in before the
    // field or it would cover the text.
    view()->addSubview(fieldBackground);
    view()->addSubview(nameTextField_);

    tipsLabel_ = MXPLabel::create();
    tipsLabel_->setFont(ui::Font::systemFont(kConfirmWarningFontSize));
    tipsLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    tipsLabel_->setText(kWarning);
    // Needs the font and text set above. Only the origin is replaced afterwards, so the label
    // keeps the size measured here.
    tipsLabel_->sizeToFit();
    auto tipsFrame = tipsLabel_->frame();
    tipsFrame.origin = {kConfirmWarningLeft, nameTextField_->frame().maxY() + kConfirmWarningGap};
    tipsLabel_->setFrame(tipsFrame);
    view()->addSubview(tipsLabel_);

    // Without the social account's portrait the view shows its type's
    // placeholder; it draws nothing until told to.
    if (loginModel_.os_headImgURLString && !loginModel_.os_headImgURLString->empty())
        headerImageView_->setImageWithURL(loginModel_.os_headImgURLString);
    else
        headerImageView_->setImage(headerImageView_->getPlaceHolder());
    // The social account's name is only a first value the user can edit; without one the field
    // stays empty and shows its placeholder.
    if (loginModel_.displayname && !loginModel_.displayname->empty())
        nameTextField_->setText(*loginModel_.displayname);

    nameTextField_->becomeFirstResponder();
    view()->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](auto&) { nameTextField_->resignFirstResponder(); }));
}

void ZQCThirdLoginConfirmViewController::widenTitleToItsText() {
    // The bar's title button is narrower than this title in its font; the
    // bar centres whatever width the button has.
    auto title = std::dynamic_pointer_cast<ui::Button>(navigationItem()->titleView());
    // A title view that is absent or not a button makes the cast null, and the title stays as it
    // is.
    if (!title)
        return;
    auto frame = title->frame();
    // Rounds up so that no fraction of the text is cut, and never narrows the button: a width of
    // 100 with text needing 130.2 becomes 131, while 140 stays 140.
    frame.size.width = std::max(frame.size.width, std::ceil(title->sizeThatFits({}).width));
    title->setFrame(frame);
}

void ZQCThirdLoginConfirmViewController::handleClickImageView(ZQCImageView& tapped) {
    if (!imagePickerController_) {
        imagePickerController_ = ZQCImagePickerController::create(sharedController(), true);
        imagePickerController_->setDelegate(std::shared_ptr<ZQCImagePickerControllerDelegate>(
            sharedController(), static_cast<ZQCImagePickerControllerDelegate*>(this)));
        // The anchor is the portrait's bounds in this view's coordinates, and the next call names
        // the same view, so the two have to change together.
        imagePickerController_->setPopOverFrame(tapped.convertRectToView(tapped.bounds(), view().get()));
        imagePickerController_->setPopOverView(view());
        imagePickerController_->setActionSheetTitle(kPickerTitle);
    }
    // The choice shows even without a camera: the library is one of them.
    imagePickerController_->showAcitonSheetInView(view(), true);
}

void ZQCThirdLoginConfirmViewController::imagePickerControllerImage(ZQCImagePickerController&,
                                                                    const std::shared_ptr<const ui::Image>& image) {
    imagePickerController(image);
}

// A null image leaves the portrait and pickedPortrait_ as they were. A real one is both shown and
// kept, because pickedPortrait_ is what the later report uploads.
void ZQCThirdLoginConfirmViewController::imagePickerController(const std::shared_ptr<const ui::Image>& image) {
    if (image) {
        pickedPortrait_ = image;
        headerImageView_->setImage(image);
    }
    nameTextField_->becomeFirstResponder();
}

void ZQCThirdLoginConfirmViewController::imagePickerControllerDidCancel() {
    nameTextField_->becomeFirstResponder();
}

// The name is trimmed before the check, so one of spaces only is refused and " ab " is sent as
// "ab". A field not yet built counts as an empty name. A refusal changes nothing on the page, so
// the user can correct the name and tap again.
void ZQCThirdLoginConfirmViewController::onFinish() {
    const auto name = base::trim(nameTextField_ ? nameTextField_->text() : std::string());
    if (name.empty()) {
        ZQCProgressHUD::showErrorWithStatus(kEmptyNameText);
        return;
    }
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        ZQCProgressHUD::showAttentionWithStatus(kNoNetworkText);
        return;
    }
    // The name goes to the login this page confirms, and only an answer for
    // that login is taken.
    const auto filledUid = loginModel_.uid;
    // Neither callback refers to the page: the first holds a copy of the uid, the second nothing.
    // Both can therefore run after the page is gone.
    PAQIMainManager::sharedManager()->loginService()->fillUname(
        name, loginModel_,
        [filledUid](std::shared_ptr<base::Dictionary> answer) {
            if (PAQILoginService::errnoOf(answer) == ZQCFilledNameLogin::kFilled)
                ZQCFilledNameLogin::adopt(answer, filledUid);
        },
        [](std::shared_ptr<base::Dictionary> answer) {
            ZQCProgressHUD::showAttentionWithStatus(fillNameErrorText(PAQILoginService::errnoOf(answer)));
        });
}

// Presented without a navigation controller, the page dismisses itself. Within a stack it acts
// only while it is on top, so a login that completes under another page neither reports nor closes
// anything from here.
void ZQCThirdLoginConfirmViewController::onHandlePAQIModelSuccessNotification() {
    auto navigation = navigationController();
    if (!navigation) {
        dismissViewController(true);
        return;
    }
    if (navigation->topViewController().get() != this)
        return;
    // Without a social account type there is nothing to report: the login
    // is complete, so the stack closes at once.
    if (!loginModel_.oauthType || loginModel_.oauthType->empty()) {
        navigation->dismissViewController(true);
        return;
    }
    personModel_ = ZQCPersonalInfoModel::create();
    // Set before the report starts, so its end cannot be missed. The page owns the model, so a
    // strong capture here would keep both alive.
    personModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->onReportFinished();
    });
    // Only a picture the user picked is uploaded, never the placeholder.
    personModel_->reportUserSource(loginModel_.oauthType, pickedPortrait_);
}

// Only a succeeded call logs the statistic and closes the stack. After a failure the page stays
// open and shows the server's "usermsg", or kReportFailedText when there is no call, no error or
// no message.
void ZQCThirdLoginConfirmViewController::onReportFinished() {
    // The model reports through its call object, which holds the last call's end.
    const auto& call = personModel_->serverApi();
    if (call && call->state() == MXPServerAPI::kSucceeded) {
        if (const char* key = statKeyForOauthType(loginModel_.oauthType))
            ZQCNewStatisticLogService::sharedInstance()->logStat(key, kConfirmStatType);
        if (auto navigation = navigationController())
            navigation->dismissViewController(true);
        return;
    }
    std::string message;
    // The conditional yields an optional, which is empty without a call, and the const reference
    // keeps it alive for the whole if statement.
    if (const auto& error = call ? call->error() : std::nullopt)
        message = MXPExtension::stringAtPath(error->userInfo(), "usermsg", "");
    ZQCProgressHUD::showErrorWithStatus(message.empty() ? kReportFailedText : message);
}
