/*
 * Builds a table cell holding one login button and reports taps on it to the cell's delegate.
 * layoutUI creates and styles the button, whose handler calls loginBtnPressed, and that passes the
 * tap on. The cell does no login itself.
 */
#include "app/thread/ZQCPBVisitorCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace {

// The login button's picture stretches between these caps.
constexpr ui::EdgeInsets kLoginCapInsets{22, 10, 22, 9};

} // namespace

std::shared_ptr<ZQCPBVisitorCell> ZQCPBVisitorCell::createWithStyle(ui::TableViewCellStyle style,
                                                                    const std::string& reuseIdentifier) {
    // The cast is unchecked, so cellClass() has to make cells of this type.
    return std::static_pointer_cast<ZQCPBVisitorCell>(
        cellClass().makeCell(ZQCCellInit::platform(style, reuseIdentifier)));
}

void ZQCPBVisitorCell::layoutUI() {
    const double width = static_cast<double>(getZQCScreenWidth());
    // Taking the inset off twice leaves equal margins on both sides of the screen width.
    loginButton_ =
        ui::Button::create(ui::ButtonType::Custom, {kButtonInset, kButtonTop, width - 2 * kButtonInset, kButtonHeight});
    loginButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_login_n"), kLoginCapInsets));
    loginButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_login_s"), kLoginCapInsets),
        ui::ControlState::Highlighted);
    loginButton_->titleLabel()->setFont(ZQCResFont::fontForKey("D"));
    loginButton_->setTitleColor(ZQCResColor::colorForKey("I", ZQCResColor::ColorType::Content, 1, true));
    loginButton_->setTitle(kLoginTitle);
    // The cell holds the button and the button holds the handler, so a strong reference here would
    // keep the cell alive for good.
    std::weak_ptr<ZQCPBVisitorCell> weak = std::static_pointer_cast<ZQCPBVisitorCell>(sharedView());
    loginButton_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto cell = weak.lock())
                cell->loginBtnPressed();
        },
        ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(loginButton_);
    setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
}

void ZQCPBVisitorCell::loginBtnPressed() {
    // Without a delegate the tap does nothing.
    if (auto owner = delegate())
        owner->pbVisitorCellTouched();
}
