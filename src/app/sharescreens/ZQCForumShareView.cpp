/*
 * Builds a share card's labels and picture once, fills them from a share record and places them by
 * hand. Cards come from create, because setUp makes the subviews that setContent and
 * layoutSubviews use without a null check. setContent writes the texts, decides whether the
 * picture and button are hidden, and then requests a layout. layoutSubviews works from the views
 * alone, reading the title's text and the picture's hidden flag, not the record.
 */
#include "app/sharescreens/ZQCForumShareView.h"

#include "app/share/ZQCForumShareContent.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWebAddress.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

constexpr double kShareCardInset = 17;
constexpr double kShareCardTitleMaxHeight = 40;
constexpr double kShareCardPicture = 50;

std::shared_ptr<ui::Label> shareCardLabel(const ui::Font& font, std::string_view colorKey, size_t lines) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    label->setBackgroundColor(ui::Color::clear());
    label->setNumberOfLines(lines);
    return label;
}

} // namespace

std::shared_ptr<ZQCForumShareView> ZQCForumShareView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCForumShareView> view(new ZQCForumShareView(frame));
    view->setUp();
    return view;
}

void ZQCForumShareView::setUp() {
    setBackgroundColor(ui::Color::clear());
    titleLabel_ = shareCardLabel(ui::Font::boldSystemFont(16), "B", 2);
    titleLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    addSubview(titleLabel_);
    imageView_ = ZQCImageView::create({}, 9);
    addSubview(imageView_);
    contentLabel_ = shareCardLabel(ui::Font::systemFont(13), "C", 3);
    addSubview(contentLabel_);
    forumLabel_ = shareCardLabel(ui::Font::systemFont(12), "C", 1);
    addSubview(forumLabel_);
    buttonLabel_ = shareCardLabel(ui::Font::systemFont(14), "D", 1);
    buttonLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(buttonLabel_);
}

// The record is shared, not copied, so a later change to it reaches the labels only through
// another call. A null record empties the texts and hides the picture and the button.
void ZQCForumShareView::setContent(const std::shared_ptr<ZQCForumShareContent>& content) {
    shareContent_ = content;
    titleLabel_->setText(content ? content->themeTitle : std::string());
    contentLabel_->setText(content ? content->themeContent : std::string());
    forumLabel_->setText(content && !content->forumName.empty() ? content->forumName + "吧" : std::string());
    const std::string button = content && content->button ? *content->button : std::string();
    buttonLabel_->setText(button);
    buttonLabel_->setHidden(button.empty());
    const std::string picture = content ? content->themeImageUrl : std::string();
    // The sender chose the picture's address: only a web address loads.
    imageView_->setHidden(!ZQCIsWebAddress(picture));
    // A refused address leaves the image view as it was, merely hidden; layoutSubviews then gives
    // its room to the text.
    if (ZQCIsWebAddress(picture))
        imageView_->setImageWithURL(picture);
    setNeedsLayout();
}

void ZQCForumShareView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().width();
    // Clamped so that a card narrower than both insets, 34, gets zero width instead of a negative
    // one.
    const double inner = std::max(width - 2 * kShareCardInset, 0.0);
    // Measured with the label's own font and wrapping, so the frame fits the text: a title
    // measuring 55 is cut to 40.
    const double title =
        std::min(ui::TextEngine::current()
                     ->sizeOfText(titleLabel_->text(), titleLabel_->font(), {inner, 0}, ui::LineBreakMode::CharWrap)
                     .height,
                 kShareCardTitleMaxHeight);
    titleLabel_->setFrame({kShareCardInset, 10, inner, title});
    const double top = titleLabel_->frame().maxY() + 8;
    const bool picture = !imageView_->isHidden();
    imageView_->setFrame({kShareCardInset, top, kShareCardPicture, kShareCardPicture});
    // With a picture the text starts at 17 + 50 + 8 = 75, otherwise at 17. On a card 240 wide that
    // leaves 148 or 206 for it.
    const double textLeft = kShareCardInset + (picture ? kShareCardPicture + 8 : 0);
    contentLabel_->setFrame({textLeft, top, std::max(width - textLeft - kShareCardInset, 0.0), 34});
    forumLabel_->setFrame({textLeft, top + 36, std::max(width - textLeft - kShareCardInset, 0.0), 14});
    // The button sits below the picture's square even when the picture is hidden. With a title 20
    // high, top is 38 and the button starts at 96.
    buttonLabel_->setFrame({kShareCardInset, top + kShareCardPicture + 8, inner, 30});
}
