/*
 * Lets the user type a group number, sends it to the message centre and opens the group's page
 * from the answer. The keyboard's search key leads to shouldReturn, which checks the number, shows
 * the progress HUD and sends the request; the answer comes back to handleMessage, which takes the
 * HUD down and either shows an error or pushes the detail page. The HUD is shared by the whole
 * app, so each way out of a search has to dismiss or replace it. The scan button takes a separate
 * path to the scanner screen.
 */
#include "app/groups/ZQCAddGroupViewController.h"

#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/friends/ZQCScanViewController.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

namespace {

constexpr double kErrorSeconds = 1;
constexpr double kNotFoundSeconds = 0.8;
constexpr int kSearchedPageType = 3;
constexpr double kScanSize = 39;

} // namespace

std::shared_ptr<ZQCAddGroupViewController>
ZQCAddGroupViewController::pushAddGroupViewController(const std::shared_ptr<ui::NavigationController>& navigation) {
    // Without a navigation controller no screen is made, and the caller gets null.
    if (!navigation)
        return nullptr;
    auto screen = create();
    screen->view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCAddGroupViewController> ZQCAddGroupViewController::create() {
    return std::shared_ptr<ZQCAddGroupViewController>(new ZQCAddGroupViewController());
}

// Leaving in the middle of a search would otherwise keep the HUD up with no screen left to take it
// down. The button and field may be held elsewhere, so their links back to this screen are cut;
// both are null if the views were never built.
ZQCAddGroupViewController::~ZQCAddGroupViewController() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    ZQCProgressHUD::dismiss();
    if (qrCodeButton_)
        qrCodeButton_->removeTarget(this);
    if (inputField_)
        inputField_->setDelegate({});
}

void ZQCAddGroupViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle("查找群组");
    initViews();
}

void ZQCAddGroupViewController::initViews() {
    const double width = static_cast<double>(getZQCWindowWidth());
    auto heading = ui::Label::create({15, 24, width, 15});
    heading->setText(std::string("通过群号码添加群组"));
    heading->setFont(ui::Font::boldSystemFont(15));
    heading->setTextColor(ZQCResColor::contColorForKey("F"));
    heading->setBackgroundColor(ui::Color::clear());
    view()->addSubview(heading);
    // In a 320 wide window the box is 290 wide and starts at y 47, which is 24 + 15 + 8.
    const ui::Rect box{15, heading->frame().maxY() + 8, width - 30, 40};
    auto boxView = ui::ImageView::create(box);
    boxView->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_input"), {15, 10, 15, 10}));
    // Image views ignore touches by default in UIKit-style toolkits; the field and the scan button
    // sit inside this one and need them.
    boxView->setUserInteractionEnabled(true);
    view()->addSubview(boxView);
    // The 61 taken off leaves room for the scan button: in a 290 wide box the field spans 12 to
    // 241 and the button starts at 251, a gap of 10.
    inputField_ = ui::TextField::create({12, 6, box.width() - 61, box.height() - 12});
    inputField_->setBorderStyle(ui::TextBorderStyle::None);
    inputField_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    inputField_->setReturnKeyType(ui::ReturnKeyType::Search);
    inputField_->setTextColor(ZQCResColor::contColorForKey("B"));
    inputField_->setFont(ui::Font::systemFont(15));
    inputField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    inputField_->setPlaceholder("输入群号");
    inputField_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
    inputField_->setDelegate(base::weakFrom(*this));
    boxView->addSubview(inputField_);
    qrCodeButton_ = ui::Button::create(ui::ButtonType::Custom,
                                       {box.width() - kScanSize, (box.height() - kScanSize) / 2, kScanSize, kScanSize});
    qrCodeButton_->setImage(ZQCSkinImage::imageForKey("btn_scan_n"));
    qrCodeButton_->setImage(ZQCSkinImage::imageForKey("btn_scan_s"), ui::ControlState::Highlighted);
    // The handler holds a bare this, so the target must be this same screen, which the destructor
    // removes.
    qrCodeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { twoDimensionCodeEntry(); },
        ui::ControlEvent::TouchUpInside);
    boxView->addSubview(qrCodeButton_);
}

// The keyboard is raised only once the screen has appeared, and viewWillDisappear lowers it before
// the screen goes.
void ZQCAddGroupViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    if (inputField_)
        inputField_->becomeFirstResponder();
}

void ZQCAddGroupViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    if (inputField_)
        inputField_->resignFirstResponder();
}

// Checks the whole replacement, so a pasted "12a" is refused entirely rather than trimmed. A
// deletion comes as an empty replacement and passes. The keyboard type also offers punctuation,
// which makes this check necessary.
bool ZQCAddGroupViewController::shouldChangeCharacters(ui::TextField&, base::Utf16Range,
                                                       const std::string& replacement) {
    for (char c : replacement) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// An empty field sends nothing and shows nothing. Past the range check, the number goes out as
// text under "groupId", just as it was typed.
bool ZQCAddGroupViewController::shouldReturn(ui::TextField& field) {
    const std::string number = field.text();
    if (number.empty())
        return false;
    // The number goes into a 32-bit field: a larger one would be cut to
    // another group's number, so it is refused here.
    if (!ZQCGroupSafeValues::fitsInt32(number)) {
        ZQCProgressHUD::showErrorWithStatus(kEnterNumberText, kErrorSeconds);
        return true;
    }
    ZQCProgressHUD::showWithStatus("正在搜索...");
    auto self =
        std::static_pointer_cast<ZQCAddGroupViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // If the request cannot be sent, no answer will come to take the HUD down, so it is dismissed
    // here. The weak pointer lets the screen go away while the answer is pending.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kSearchCommand, 0,
                                                         base::Value(base::Dictionary::create({{"groupId", number}})),
                                                         std::weak_ptr<ZQCAddGroupViewController>(self)))
        ZQCProgressHUD::dismiss();
    return true;
}

// The HUD goes first, so even a null message ends the searching state. Errors are handled before
// the command is checked, then the answer itself is judged.
void ZQCAddGroupViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    ZQCProgressHUD::dismiss();
    if (!message)
        return;
    if (message->error) {
        // The no-such-number code gets the screen's own text; another error shows the "usermsg" it
        // carries, or an empty text when it has none.
        const bool noSuchNumber = message->error->code() == kNoSuchNumberCode;
        ZQCProgressHUD::showErrorWithStatus(noSuchNumber ? std::string(kEnterNumberText)
                                                         : message->error->userInfoValue("usermsg").stringOr(""),
                                            kErrorSeconds);
        return;
    }
    if (message->messageType != kSearchCommand)
        return;
    auto answer = std::dynamic_pointer_cast<ZQCSearchGroupIDL>(message->rspItem);
    // An answer of another type, one without a group and one whose id fails isGroupId all count as
    // not found, so the detail page is never pushed with an unusable id.
    if (!answer || !answer->group || !ZQCGroupSafeValues::isGroupId(answer->group->groupID.value_or(""))) {
        ZQCProgressHUD::showErrorWithStatus(kNotFoundText, kNotFoundSeconds);
        return;
    }
    ZQCGroupDetailViewController::pushNavigationController(navigationController(), kSearchedPageType,
                                                           answer->group->groupID, answer->group->groupName);
}

void ZQCAddGroupViewController::twoDimensionCodeEntry() {
    // The tap is counted before the navigation check, so it is logged even when no scanner can be
    // pushed.
    ZQCNewStatisticLogService::sharedInstance()->logStat("group_tab_quickresopnse", 2);
    if (auto navigation = navigationController())
        navigation->pushViewController(ZQCScanViewController::create(), true);
}
