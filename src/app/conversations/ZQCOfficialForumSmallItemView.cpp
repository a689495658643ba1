/*
 * Builds the views for one article of a forum card once, then binds them to article data in one of
 * two layouts. setItemIndex has to run before bindArticle, because the stored index, 0 by default,
 * picks the lead or the row layout. Subviews for both layouts exist from the start, and binding
 * hides those its layout does not use. A tap travels from the background button to
 * handleItemPressed, which reads the index back from the button's tag and posts it together with
 * contentItem_.
 */
#include "app/conversations/ZQCOfficialForumSmallItemView.h"

#include "app/conversations/ZQCOfficialForumCardMetrics.h"
#include "app/conversations/ZQCOfficialForumItemView.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWebAddress.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace {

namespace Text = ZQCOfficialForumCardText;

} // namespace

std::shared_ptr<ZQCOfficialForumSmallItemView> ZQCOfficialForumSmallItemView::create(const ui::Rect& frame,
                                                                                     bool isForumChat) {
    // Construction takes two steps because setupUI calls sharedView(), which needs a shared_ptr
    // that already owns the view; the constructor is too early for that.
    std::shared_ptr<ZQCOfficialForumSmallItemView> view(new ZQCOfficialForumSmallItemView(frame, isForumChat));
    view->setupUI();
    return view;
}

ZQCOfficialForumSmallItemView::ZQCOfficialForumSmallItemView(const ui::Rect& frame, bool isForumChat)
    : ui::View(frame), isForumChat_(isForumChat) {
}

void ZQCOfficialForumSmallItemView::setupUI() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    const double m = metrics.margin;
    const double width = metrics.width;
    setBackgroundColor(ui::Color::clear());

    smallBgButton_ = ui::Button::create(ui::ButtonType::Custom);
    smallBgButton_->setFrame(bounds());
    // The view owns the button and the button keeps the handler, so a strong capture would form a
    // cycle and neither would be released.
    const std::weak_ptr<ZQCOfficialForumSmallItemView> weak =
        std::static_pointer_cast<ZQCOfficialForumSmallItemView>(sharedView());
    smallBgButton_->addTarget(
        weak,
        [weak](ui::Control& control, const ui::Event&) {
            if (auto self = weak.lock())
                self->handleItemPressed(static_cast<ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(smallBgButton_);

    // The frames given here are starting values. bindLead and bindRow replace those of the button
    // and the title once the layout is known.
    smallCoverImageView_ = ZQCImageView::create({m, 0, width - 50, 150});
    smallCoverImageView_->setClipsToBounds(true);
    addSubview(smallCoverImageView_);
    smallTitleBgView_ = ui::View::create({m, 10, width - 110, 30});
    smallTitleBgView_->setBackgroundColor(ui::Color::clear());
    addSubview(smallTitleBgView_);
    smallTitleLabel_ = ui::Label::create({m, 10, width - 110, 30});
    smallTitleLabel_->setBackgroundColor(ui::Color::clear());
    smallTitleLabel_->setFont(ui::Font::systemFont(16));
    smallTitleLabel_->setTextColor(Text::hexColor("B"));
    smallTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
    smallTitleLabel_->setNumberOfLines(2);
    addSubview(smallTitleLabel_);
    // The thumbnail is 50 points wide, so an offset of 60 leaves 10 points to the card's right
    // edge in the chat form, and 69 leaves 19 in the other form.
    smallImageView_ = ZQCImageView::create({metrics.cardWidth - (isForumChat_ ? 60 : 69), 5, 50, 50});
    addSubview(smallImageView_);
    // The divider's top edge lies on the view's bottom edge, so it is drawn just below the bounds.
    // In the lead layout bindLead moves it to kLeadHeight.
    smallLineView_ = ui::View::create({0, frame().height(), metrics.cardWidth, metrics.pixel});
    smallLineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(smallLineView_);
    // The button was added first, but this keeps it under the cover, title and thumbnail whatever
    // the order above, so its highlighted background does not cover them.
    sendSubviewToBack(smallBgButton_);
}

void ZQCOfficialForumSmallItemView::setItemIndex(long index) {
    itemIndex_ = index;
    smallBgButton_->setTag(index);
}

// Hiding is one-way: nothing here shows the divider, cover or thumbnail again, so a view is meant
// to keep the index and position it was first bound with.
void ZQCOfficialForumSmallItemView::bindArticle(const base::Dictionary* article, bool isLast) {
    if (itemIndex_ == 0)
        bindLead(article);
    else
        bindRow(article);
    if (isLast)
        smallLineView_->setHidden(true);
}

void ZQCOfficialForumSmallItemView::bindLead(const base::Dictionary* article) {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    const double m = metrics.margin;
    const double width = metrics.width;
    smallImageView_->setHidden(true);
    smallLineView_->setFrame({0, kLeadHeight, metrics.cardWidth, metrics.pixel});
    smallBgButton_->setFrame({0, 0, metrics.cardWidth, kLeadHeight});
    smallBgButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_frs_list_s_top"), {2, 5, 1, 5}),
        ui::ControlState::Highlighted);
    // An empty title leaves the label's text, font and frame as setupUI made them.
    const std::string title = Text::at(article, "title");
    if (!title.empty()) {
        smallTitleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        smallTitleLabel_->setFont(ui::Font::boldSystemFont(18));
        smallTitleLabel_->setText(title);
        // Measured with the same bold 18-point font and the same width, width - 60, that the label
        // gets, so the height fits the text as it is drawn.
        const double h =
            ZQCGroupBubbleView::calculateSizeForText(title, ui::Font::boldSystemFont(18), width - 60, 2).height;
        // The title sits over the lower part of the 150-point cover.
        smallTitleBgView_->setFrame({m, 150 - h - 10, width - 50, h + 10});
        // The label is inset by 5 points on each side of its background. With h = 22 the
        // background runs from 118 to 150, the cover's bottom edge, and the label from 123 to 145.
        smallTitleLabel_->setFrame({m + 5, 150 - h - 5, width - 60, h});
    }
    smallCoverImageView_->setFrame({m, 0, width - 50, 150});
    const std::string src = Text::at(article, "src");
    if (!src.empty() && ZQCIsWebAddress(src)) {
        // Center applies while the cover is loading; the completion handler below switches to an
        // aspect fill, which setClipsToBounds in setupUI crops to the cover's frame.
        smallCoverImageView_->setContentMode(ui::ContentMode::Center);
        // The load can finish after the card is gone, so the handler holds the view weakly and
        // does nothing if it no longer exists.
        const std::weak_ptr<ZQCOfficialForumSmallItemView> weak =
            std::static_pointer_cast<ZQCOfficialForumSmallItemView>(sharedView());
        smallCoverImageView_->setImageWithURL(
            src, nullptr, [weak](std::shared_ptr<const ui::Image>, bool, ZQCImageData::Bytes, bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->smallCoverImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
                // The title colour changes together with the cover: "B" is used while no picture
                // lies behind the text and "G" once the load has reported back.
                self->smallTitleLabel_->setTextColor(ZQCResColor::contColorForKey("G"));
            });
    }
}

void ZQCOfficialForumSmallItemView::bindRow(const base::Dictionary* article) {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    smallCoverImageView_->setHidden(true);
    smallTitleBgView_->setHidden(true);
    smallBgButton_->setFrame({0, 0, metrics.cardWidth, kRowHeight});
    smallBgButton_->setBackgroundImage(ZQCSkinImage::imageForKey("bg_frs_list_middle_s"),
                                       ui::ControlState::Highlighted);
    const std::string title = Text::at(article, "title");
    if (!title.empty()) {
        // Uses the 16-point system font that setupUI gave the label; bindRow does not set a font
        // itself, so the two have to stay equal.
        const double h = ZQCGroupBubbleView::calculateSizeForText(title, ui::Font::systemFont(16), 210, 2).height;
        smallTitleLabel_->setText(title);
        smallTitleLabel_->setFrame({metrics.margin, 10, metrics.width - 110, h});
    }
    const std::string src = Text::at(article, "src");
    if (!src.empty() && ZQCIsWebAddress(src))
        smallImageView_->setImageWithURL(src);
}

// Without a message there is nothing for listeners to act on, so the tap is dropped.
void ZQCOfficialForumSmallItemView::handleItemPressed(ui::Button& sender) {
    if (!contentItem_)
        return;
    // The index travels as a string and "isFromChatVC" as a real boolean.
    // ZQCOfficialStatisticsManager::clickStatistics parses the first and ignores the notification
    // unless the second is a boolean true.
    base::NotificationCenter::defaultCenter().post(
        ZQCOfficialForumItemView::kEnterOfficialForumMsgNotification, contentItem_,
        base::Dictionary::create({{"itemIndex", std::to_string(sender.tag())}, {"isFromChatVC", true}}));
}
