/*
 * Turns a mixed list of records into a row of square pictures and, once armed, sends the member
 * centre command when tapped. bindItem() drops the old pictures, asks isDecorationRecord() which
 * records get a slot and iconURLOfRecord() what each slot loads. The row needs its height
 * beforehand, because that fixes both icon size and spacing. clickFrom() adds the tap, which ends
 * in clickIcon().
 */
#include "app/cells/ZQCZShowIcon.h"

#include "app/cells/ZQCMainNavigation.h"
#include "app/cells/ZQCPlainPicture.h"
#include "app/items/ZQCIMUserShowInfo.h"
#include "app/items/ZQCMedalItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCZShowIcon> ZQCZShowIcon::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCZShowIcon>(new ZQCZShowIcon(frame));
}

// A kind accepted here needs its own branch in iconURLOfRecord(), or its slot is laid out with no
// address.
bool ZQCZShowIcon::isDecorationRecord(const base::Value& record) {
    return record.isString() || record.objectAs<ZQCMedalItem>() || record.objectAs<ZQCIMUserShowInfo>();
}

std::optional<std::string> ZQCZShowIcon::iconURLOfRecord(const base::Value& record) {
    if (const auto* text = record.string())
        return *text;
    if (auto medal = record.objectAs<ZQCMedalItem>())
        return medal->iconURL;
    if (auto show = record.objectAs<ZQCIMUserShowInfo>())
        return show->icon;
    return std::nullopt;
}

double ZQCZShowIcon::bindItem(const std::shared_ptr<base::Array>& items) {
    items_ = items;
    // Copies, since removing changes the list being walked.
    for (auto subview : std::vector(subviews()))
        subview->removeFromSuperview();
    const double side = frame().height();
    const double step = side + kGap;
    // `used` places the icons and `count` sizes the row: at height 20, with three records of which
    // the second is of no known kind, the icons sit at 0 and 22 while the width comes to 66.
    size_t used = 0;
    size_t count = 0;
    if (items) {
        count = items->count();
        for (const auto& record : *items) {
            if (!isDecorationRecord(record))
                continue;
            auto icon = ZQCPlainPicture::create({static_cast<double>(used) * step, 0, side, side});
            icon->setImageWithURL(iconURLOfRecord(record));
            addSubview(icon);
            ++used;
        }
    }
    const double width = step * static_cast<double>(count);
    auto own = frame();
    own.size.width = width;
    setFrame(own);
    return width;
}

void ZQCZShowIcon::clickFrom(std::optional<std::string> source) {
    source_ = std::move(source);
    setUserInteractionEnabled(true);
    // The view holds the recognizer and with it this closure, so a strong pointer here would keep
    // the view alive for good.
    std::weak_ptr<ZQCZShowIcon> weak = std::static_pointer_cast<ZQCZShowIcon>(sharedView());
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->clickIcon();
    }));
}

void ZQCZShowIcon::clickIcon() {
    auto config = ZQCBaseMessageDataConfig::buildWithNavigationController(ZQCMainNavigation::navigationController());
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(kMemberCenterCommand, base::Value(config)));
}
