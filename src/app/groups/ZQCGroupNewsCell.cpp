/*
 * Lays out and fills one group news row. setupUI builds two stacked card pictures with the labels
 * and the group picture on top, setObject fills them from the JSON body of the stored message, and
 * setEditing narrows the message line while the table is being edited. Frames are worked out from
 * the window width, not from the cell's own bounds.
 */
#include "app/groups/ZQCGroupNewsCell.h"

#include "app/groups/ZQCGroupNewsViewTableViewItem.h"

#include "app/groups/ZQCGroupCellParts.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionRelativeTime.h"

#include "platform/base/Json.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

// The group icon placeholder.
constexpr uint64_t kGroupImageType = 7;
// The outer 10 points on each side keep their shape when a card picture is stretched to the row's
// width.
constexpr ui::EdgeInsets kCardCaps{10, 10, 10, 10};

std::shared_ptr<ui::ImageView> card(const char* key, const ui::Rect& frame) {
    auto image = ZQCSkinImage::imageForKey(key);
    auto view = ui::ImageView::create(image ? image->resizableImage(kCardCaps) : nullptr);
    view->setFrame(frame);
    return view;
}

} // namespace

using ZQCGroupCellParts::label;
using ZQCGroupCellParts::windowWidth;

void ZQCGroupNewsCell::setupUI() {
    const double w = windowWidth();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    // The cards meet without a gap: the upper one covers 4 to 31 and the lower one 31 to 96, which
    // leaves 4 points free at the bottom of the 100-point row.
    upperBackground_ = card("bg_information_up", {10, 4, w - 20, 27});
    lowerBackground_ = card("bg_information_down", {10, 31, w - 20, 65});
    kindLabel_ = label({22, 11, 100, 14}, "F", 12);
    timeLabel_ = label({w - 118, 11, 100, 14}, "D", 11);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    groupImageView_ = ZQCImageView::create({22, 38, 47, 47}, kGroupImageType);
    groupNameLabel_ = label({74, 41, w - 120, 17}, "B", 15);
    messageLabel_ = label({74, 63, w - 100, 17}, "C", 13);
    messageLabel_->setNumberOfLines(1);
    // The cards come first in the list because later subviews are drawn over earlier ones.
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{upperBackground_, lowerBackground_, kindLabel_, timeLabel_,
                                                          groupImageView_, groupNameLabel_, messageLabel_})
        contentView()->addSubview(view);
}

void ZQCGroupNewsCell::setObject(const std::shared_ptr<base::Object>& object) {
    // An object of another type, or a row without a message, leaves the cell as it was.
    auto row = std::dynamic_pointer_cast<ZQCGroupNewsViewTableViewItem>(object);
    if (!row || !row->groupNewsItem)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    const auto& message = *row->groupNewsItem;
    // A body that is not JSON shows empty texts.
    const base::Value parsed = base::Json::parse(message.content.value_or(""));
    // The title, picture and name sit under eventParam, while userMsg is read from the top level
    // of the body.
    const auto body = parsed.dictionary();
    kindLabel_->setText(MXPExtension::stringAtPath(body, "eventParam/title", ""));
    timeLabel_->setText(MXPExtension::convertDateIntervalToStringWith(base::Value(message.createTime.value_or(""))));
    groupImageView_->setImageWithURL(MXPExtension::stringAtPath(body, "eventParam/groupImage"));
    groupNameLabel_->setText(MXPExtension::stringAtPath(body, "eventParam/groupName", ""));
    messageLabel_->setText(MXPExtension::stringAtPath(body, "userMsg", ""));
}

void ZQCGroupNewsCell::setEditing(bool editing, bool animated) {
    ZQCTableViewCell::setEditing(editing, animated);
    const double w = windowWidth();
    // Editing takes 20 points off the right end: in a window 320 wide the line shrinks from 220 to
    // 200 points.
    messageLabel_->setFrame({74, 63, editing ? w - 120 : w - 100, 17});
}
