/*
 * Builds the card's subviews once and fills them again for each message. create() runs setupUI();
 * after that each setDataItem() keeps the message and type and calls layoutUI(), which puts the
 * subviews back to a common start with reset(), lets the method for the type place what it needs,
 * and takes the returned height as the card's own. The form chosen by changeStyleIsForumChat()
 * decides the margins and the date line. A tap reads the kept message and type to choose which
 * notification to post.
 */
#include "app/conversations/ZQCOfficialForumItemView.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/conversations/ZQCOfficialForumCardMetrics.h"
#include "app/conversations/ZQCOfficialForumSmallItemView.h"
#include "app/conversations/ZQCOfficialStatisticsManager.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <vector>

namespace {

namespace Text = ZQCOfficialForumCardText;

std::shared_ptr<ui::Label> officialCardLabel(const ui::Font& font, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// "M月d日" of Unix seconds.
std::string cardDateText(const std::optional<std::string>& seconds) {
    // No time gives empty text, which clears a reused label instead of showing a date in 1970.
    if (!seconds || seconds->empty())
        return {};
    // The day depends on the zone: 1700000000 reads 11月15日 at UTC+8 and 11月14日 at UTC.
    static const auto formatter =
        base::DateFormatter::cached("M月d日", base::Locale("zh_CN"), base::TimeZone::defaultZone());
    return formatter->string(base::Date::fromUnixSeconds(base::doubleValue(*seconds)));
}

} // namespace

// setupUI() calls sharedView() and therefore runs only after a shared_ptr owns the view, not from
// the constructor.
std::shared_ptr<ZQCOfficialForumItemView> ZQCOfficialForumItemView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCOfficialForumItemView> view(new ZQCOfficialForumItemView(frame));
    view->setupUI();
    return view;
}

ui::Size ZQCOfficialForumItemView::getImageSize(const ZQCIMMsgItem& item) {
    return ZQCGroupBubbleView::officialForumImageSize(item);
}

void ZQCOfficialForumItemView::setupUI() {
    setBackgroundColor(ui::Color::clear());
    timeLabel_ = officialCardLabel(ui::Font::systemFont(12), ZQCResColor::contColorForKey("C"));
    titleLabel_ = officialCardLabel(ui::Font::boldSystemFont(16), Text::hexColor("B"));
    // The line limits, 2 here and 3 for the summary, match those layoutArticle() measures with;
    // change them together, or text is cut off or leaves a gap.
    titleLabel_->setNumberOfLines(2);
    coverImageView_ = ZQCImageView::create();
    // An article's cover is scaled to fill its frame and would spill over the edges without
    // clipping.
    coverImageView_->setClipsToBounds(true);
    textLabel_ = officialCardLabel(ui::Font::systemFont(14), Text::hexColor("B"));
    textLabel_->setNumberOfLines(3);
    lineView_ = ui::View::create();
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    fullContentLabel_ = officialCardLabel(ui::Font::systemFont(12), Text::hexColor("B"));
    fullContentLabel_->setText(kFullContentText);
    arrowImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_arrow"));
    pvLabel_ = officialCardLabel(ui::Font::systemFont(12), Text::hexColor("D"));
    zanLabel_ = officialCardLabel(ui::Font::systemFont(12), Text::hexColor("D"));
    zanIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_hand"));
    hotLine_ = ui::View::create();
    hotLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    bgFrsListSMiddle_ = ZQCSkinImage::imageForKey("bg_frs_list_middle_s");
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             timeLabel_, titleLabel_, coverImageView_, textLabel_, lineView_, fullContentLabel_, arrowImageView_,
             pvLabel_, zanLabel_, zanIcon_, hotLine_})
        addSubview(view);
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{pvLabel_, zanLabel_, zanIcon_, hotLine_})
        view->setHidden(true);
    // Needs the subviews created above, since it sets their frames.
    changeStyleIsForumChat(true);

    // One recogniser however often the card is bound: one tap, one post.
    const std::weak_ptr<ZQCOfficialForumItemView> weak =
        std::static_pointer_cast<ZQCOfficialForumItemView>(sharedView());
    // The closure holds the view weakly; a strong pointer in the view's own recogniser would keep
    // the view alive for good.
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleOfficialForumTap();
    }));
}

// Sets the starting frames only and does not lay out the kept message again, so the form is chosen
// before setDataItem().
void ZQCOfficialForumItemView::changeStyleIsForumChat(bool isForumChat) {
    isForumChat_ = isForumChat;
    // The date line belongs to the history.
    timeLabel_->setHidden(isForumChat);
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat);
    const double m = metrics.margin;
    const double w = metrics.width;
    const double c = metrics.cardWidth;
    timeLabel_->setFrame({m, 10, w - 50, 12});
    // Blocks follow each other with 8 points between: title 30 to 46, cover 54 to 174, text 182 to
    // 218, divider 226.
    titleLabel_->setFrame({m, 30, w - 50, 16});
    coverImageView_->setFrame({m, 54, w - 50, 120});
    textLabel_->setFrame({m, 182, w - 50, 36});
    lineView_->setFrame({0, 226, c, metrics.pixel});
    fullContentLabel_->setFrame({m, 226, w - 60, 36});
    // The two offsets put the arrow's right edge where the text column ends: W - 30 - 25 + 15 = W
    // - 40 in the chat, W - 12 - 34 + 15 = W - 31 in the list.
    arrowImageView_->setFrame({c - (isForumChat ? 25 : 34), 236, 15, 15});
    pvLabel_->setFrame({m, 0, 0, 14});
    zanIcon_->setFrame({0, 0, 16, 16});
    hotLine_->setFrame({0, 0, c, metrics.pixel});
}

void ZQCOfficialForumItemView::setDataItem(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t msgType) {
    if (!item)
        return;
    // Reported on each bind; no record is kept here of messages already reported.
    if ((msgType == 3 || msgType == 4) && item->style == 0)
        ZQCOfficialStatisticsManager::sharedInstance()->viewedStatistics(item);
    contentItem_ = item;
    msgType_ = msgType;
    layoutUI();
}

// Undoes the hiding and restyling left by the former kind, so that a layout method need only state
// how it differs from the article card.
void ZQCOfficialForumItemView::reset() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             timeLabel_, titleLabel_, coverImageView_, textLabel_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(false);
    coverImageView_->setFrame({metrics.margin, 54, metrics.width - 50, 120});
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{pvLabel_, zanLabel_, zanIcon_, hotLine_})
        view->setHidden(true);
    // Walks a copy, as removeFromSuperview() changes the list being read. Only article rows go;
    // the fixed subviews stay.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews()))
        if (std::dynamic_pointer_cast<ZQCOfficialForumSmallItemView>(view))
            view->removeFromSuperview();
    // The text label's look of the article card; other kinds set their own.
    textLabel_->setFont(ui::Font::systemFont(14));
    textLabel_->setTextColor(Text::hexColor("B"));
    textLabel_->setTextAlignment(ui::TextAlignment::Left);
    textLabel_->setNumberOfLines(3);
}

void ZQCOfficialForumItemView::layoutUI() {
    reset();
    // Has to follow reset(), which shows the date line in both forms.
    timeLabel_->setHidden(isForumChat_);
    if (!isForumChat_)
        timeLabel_->setText(cardDateText(contentItem_->createTime));
    switch (msgType_) {
    case 1:
        setHeight(layoutText());
        break;
    case 2:
        setHeight(layoutPicture());
        break;
    case 3:
        setHeight(layoutArticle());
        break;
    case 4:
        setHeight(layoutArticles());
        break;
    case 99:
        setHeight(layoutClosingRow());
        break;
    default:
        break;
    }
}

void ZQCOfficialForumItemView::setHeight(double height) {
    setFrame({frame().x(), frame().y(), frame().width(), height});
}

void ZQCOfficialForumItemView::handleOfficialForumTap() {
    if (!contentItem_)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    if (msgType_ == 2) {
        // Without "big_src" a picture tap posts nothing; an article tap needs no such entry, and
        // the other types post nothing here.
        if (!Text::at(contentItem_->contentDic.get(), "big_src").empty())
            center.post(kEnterOfficialForumMsgPhotoNotification, contentItem_);
    } else if (msgType_ == 3) {
        center.post(kEnterOfficialForumMsgNotification, contentItem_);
    }
}
