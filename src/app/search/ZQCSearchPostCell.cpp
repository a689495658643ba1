/*
 * Shows one post-search hit in five labels on three lines. setupUI() creates the labels, then
 * applies the skin, which needs them all to exist. setObject() fills the texts and stores the
 * tag's left edge and width, and layoutSubviews() reads those two values to place the tag and the
 * reply text after it. Both setObject() and resetSkin() therefore ask for a new layout.
 */
#include "app/search/ZQCSearchPostCell.h"

#include "app/items/ZQCSearchPostItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kSearchSide = 15;
constexpr double kTitleTop = 14;
constexpr double kTitleHeight = 20;

// The flags arrive as text: an absent one or "0" is false, "1" or another nonzero number is true.
bool searchFlag(const std::optional<std::string>& text) {
    return text && base::longLongValue(*text) != 0;
}

std::shared_ptr<ui::Label> searchLabel() {
    auto label = ui::Label::create();
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

void ZQCSearchPostCell::setupUI() {
    titleLabel_ = searchLabel();
    tagLabel_ = searchLabel();
    tagLabel_->layer().setCornerRadius(2);
    tagLabel_->layer().setBorderWidth(ui::Screen::main().hairline());
    tagLabel_->setClipsToBounds(true);
    replyLabel_ = searchLabel();
    replyLabel_->setNumberOfLines(1);
    forumLabel_ = searchLabel();
    timeLabel_ = searchLabel();
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    for (const auto& label : {titleLabel_, tagLabel_, replyLabel_, forumLabel_, timeLabel_})
        contentView()->addSubview(label);
    resetSkin();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCResColor::kResSwitchNotification, nullptr,
        [this](const base::Notification&) { resetSkin(); });
}

void ZQCSearchPostCell::resetSkin() {
    setCommonBackgroundColor();
    titleLabel_->setFont(ZQCResFont::fontForKey("C"));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    tagLabel_->setFont(ZQCResFont::fontForKey("F"));
    tagLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    tagLabel_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    tagLabel_->layer().setBorderColor(ZQCResColor::bgLineColorForKey("A"));
    replyLabel_->setFont(ZQCResFont::fontForKey("D"));
    replyLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    for (const auto& label : {forumLabel_, timeLabel_}) {
        label->setFont(ZQCResFont::fontForKey("E"));
        label->setTextColor(ZQCResColor::contColorForKey("D"));
    }
    setupCellSeparator();
    setNeedsLayout();
}

void ZQCSearchPostCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto hit = std::dynamic_pointer_cast<ZQCSearchPostItem>(object);
    if (!hit)
        return;
    titleLabel_->setAttributedText(hit->hilightedTitle);
    replyLabel_->setAttributedText(hit->hilightedContent);
    // isFloor is tested first, so a hit with both flags set gets the floor tag.
    const char* tag = searchFlag(hit->isFloor) ? " 楼中楼 " : searchFlag(hit->isReply) ? " 回复贴 " : "";
    tagLabel_->setText(tag);
    // Without a tag, the reply text starts at 11 + 0 + 4 = 15, in line with the title. With a tag
    // 40 wide it starts at 15 + 40 + 4 = 59.
    tagLeft_ = *tag ? kSearchSide : 11;
    // Measured after the text is set, with a width limit too large to matter, so the tag gets its
    // full one-line width.
    tagWidth_ = *tag ? tagLabel_->sizeThatFits({1e6, 14}).width : 0;
    tagLabel_->setHidden(!*tag);
    const std::string forum = hit->fname.value_or("");
    // An empty forum name gets no suffix, which would otherwise stand alone.
    forumLabel_->setText(forum.empty() ? std::string() : forum + "吧");
    std::string day;
    // A hit without a time leaves the day empty, and setting it still clears the date of a reused
    // cell.
    if (hit->time && !hit->time->empty())
        day = base::DateFormatter::cached("yyyy-MM-dd")
                  ->string(base::Date::fromUnixSeconds(static_cast<double>(base::longLongValue(*hit->time))));
    timeLabel_->setText(day);
    setNeedsLayout();
}

void ZQCSearchPostCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    titleLabel_->setFrame({kSearchSide, kTitleTop, width - 2 * kSearchSide, kTitleHeight});
    const double lineTop = kTitleTop + kTitleHeight;
    tagLabel_->setFrame({tagLeft_, lineTop + 7, tagWidth_, 14});
    const double replyLeft = tagLeft_ + tagWidth_ + 4;
    replyLabel_->setFrame({replyLeft, lineTop + 6, width - replyLeft - kSearchSide, 16});
    const double bottomTop = replyLabel_->frame().maxY() + 8;
    constexpr double lineHeight = 14;
    // The last line is split at the middle: at width 320 the forum spans 15 to 160 and the date
    // 160 to 305.
    forumLabel_->setFrame({kSearchSide, bottomTop, width / 2 - kSearchSide, lineHeight});
    timeLabel_->setFrame({width / 2, bottomTop, width / 2 - kSearchSide, lineHeight});
}
