/*
 * Creates the button and dresses it by type. Both known types share font, colours and background
 * pictures and differ only in the title.
 */
#include "app/games/ZQCGameCenterDownloadButton.h"

#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCGameCenterDownloadButton> ZQCGameCenterDownloadButton::create(const ui::Rect& frame) {
    auto button = std::shared_ptr<ZQCGameCenterDownloadButton>(new ZQCGameCenterDownloadButton(frame));
    // Building waits until the shared pointer owns the button.
    button->build();
    return button;
}

void ZQCGameCenterDownloadButton::setDownloadButtonType(int64_t type) {
    downloadButtonType_ = type;
    // The type is already stored here, so the getter returns an unknown type too.
    if (type != kStartType && type != kDownloadType)
        return;
    setTitle(type == kStartType ? "开始" : "下载");
    titleLabel()->setFont(ui::Font::systemFont(13));
    setTitleColor(ui::Color::opaqueWhite());
    setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Highlighted);
    // Caps keep 14 at top and bottom and 10 at each side unstretched.
    const ui::EdgeInsets caps{14, 10, 14, 10};
    setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_dredge_vip_n"), caps));
    setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_dredge_vip_s"), caps),
        ui::ControlState::Highlighted);
}
