/*
 * Draws one icon-title-subtitle row of the side panel. The views are made once in setupUI;
 * setObject then fills and measures them for each item, so it relies on setupUI having run, and
 * layoutSubviews supplies the title's colour.
 */
#include "app/forumheader/ZQCFRSSideCell.h"

#include "app/forumheader/ZQCFRSSideItem.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

// The panel is 262 points wide, so this leaves 16 points at the right, the same as the icon's left
// margin.
constexpr double kSubtitleRightEdge = 246;

} // namespace

void ZQCFRSSideCell::setupUI() {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    iconView_ = ZQCImageView::create({16, 12.5, 20, 20}, 0);
    titleLabel_ = ui::Label::create({iconView_->frame().maxX() + 10, 12.5, 0, 20});
    titleLabel_->setFont(ui::Font::systemFont(16));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setAlpha(0.8);
    subtitleLabel_ = ui::Label::create();
    subtitleLabel_->setFont(ui::Font::systemFont(14));
    subtitleLabel_->setTextColor(ui::Color::white(1, 0.3));
    subtitleLabel_->setBackgroundColor(ui::Color::clear());
    subtitleLabel_->setHidden(true);
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(ui::Color::white(1, 0.1));
    setSelectedBackgroundView(selected);
    // The list's type is spelled out because the three pointers differ in type and only share
    // ui::View as a base.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{iconView_, titleLabel_, subtitleLabel_})
        contentView()->addSubview(view);
}

void ZQCFRSSideCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // Again at every pass, so a skin switch recolours the title.
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("G"));
}

void ZQCFRSSideCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFRSSideItem>(object);
    if (!item)
        return;
    titleLabel_->setText(item->itemTitle.value_or(""));
    titleLabel_->sizeToFit();
    auto title = titleLabel_->frame();
    // Only the fitted width is kept. With the height fixed at 20, a top of 12.5 centres the title
    // in the 45-point row, level with the icon.
    title.origin = {iconView_->frame().maxX() + 10, 12.5};
    title.size.height = 20;
    titleLabel_->setFrame(title);

    const std::string subtitle = item->itemSubtitle1.value_or("");
    subtitleLabel_->setHidden(subtitle.empty());
    if (!subtitle.empty()) {
        subtitleLabel_->setText(subtitle);
        subtitleLabel_->sizeToFit();
        auto frame = subtitleLabel_->frame();
        // Right-aligned by its fitted width: a 60 by 17 subtitle lands at x = 186, y = 14.
        frame.origin = {kSubtitleRightEdge - frame.size.width, (kRowHeight - frame.size.height) / 2};
        subtitleLabel_->setFrame(frame);
    }

    // The local key wins; the address is used only when the key is absent or empty.
    if (item->localImageName && !item->localImageName->empty())
        iconView_->setImage(ZQCSkinImage::imageForKey(*item->localImageName));
    else if (item->imageUrl && !item->imageUrl->empty())
        iconView_->setImageWithURL(item->imageUrl);
}
