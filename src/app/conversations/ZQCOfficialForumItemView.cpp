#include "app/conversations/ZQCOfficialForumItemView.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/conversations/ZQCOfficialForumCardMetrics.h"
#include "app/conversations/ZQCOfficialForumSmallItemView.h"
#include "app/conversations/ZQCOfficialStatisticsManager.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWebAddress.h"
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

int64_t articleCount(const base::Dictionary* article, const char* key) {
    return base::longLongValue(Text::at(article, key));
}

// "M月d日" of Unix seconds.
std::string cardDateText(const std::optional<std::string>& seconds) {
    if (!seconds || seconds->empty())
        return {};
    static const auto formatter =
        base::DateFormatter::cached("M月d日", base::Locale("zh_CN"), base::TimeZone::defaultZone());
    return formatter->string(base::Date::fromUnixSeconds(base::doubleValue(*seconds)));
}

const base::Dictionary* articleAt(const ZQCIMMsgItem& item, size_t index) {
    return item.contentArr && index < item.contentArr->count() ? (*item.contentArr)[index].dictionaryView() : nullptr;
}

} // namespace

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
    titleLabel_->setNumberOfLines(2);
    coverImageView_ = ZQCImageView::create();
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
    changeStyleIsForumChat(true);

    // One recogniser however often the card is bound: one tap, one post.
    const std::weak_ptr<ZQCOfficialForumItemView> weak =
        std::static_pointer_cast<ZQCOfficialForumItemView>(sharedView());
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleOfficialForumTap();
    }));
}

void ZQCOfficialForumItemView::changeStyleIsForumChat(bool isForumChat) {
    isForumChat_ = isForumChat;
    // The date line belongs to the history.
    timeLabel_->setHidden(isForumChat);
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat);
    const double m = metrics.margin;
    const double w = metrics.width;
    const double c = metrics.cardWidth;
    timeLabel_->setFrame({m, 10, w - 50, 12});
    titleLabel_->setFrame({m, 30, w - 50, 16});
    coverImageView_->setFrame({m, 54, w - 50, 120});
    textLabel_->setFrame({m, 182, w - 50, 36});
    lineView_->setFrame({0, 226, c, metrics.pixel});
    fullContentLabel_->setFrame({m, 226, w - 60, 36});
    arrowImageView_->setFrame({c - (isForumChat ? 25 : 34), 236, 15, 15});
    pvLabel_->setFrame({m, 0, 0, 14});
    zanIcon_->setFrame({0, 0, 16, 16});
    hotLine_->setFrame({0, 0, c, metrics.pixel});
}

void ZQCOfficialForumItemView::setDataItem(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t msgType) {
    if (!item)
        return;
    if ((msgType == 3 || msgType == 4) && item->style == 0)
        ZQCOfficialStatisticsManager::sharedInstance()->viewedStatistics(item);
    contentItem_ = item;
    msgType_ = msgType;
    layoutUI();
}

void ZQCOfficialForumItemView::reset() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             timeLabel_, titleLabel_, coverImageView_, textLabel_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(false);
    coverImageView_->setFrame({metrics.margin, 54, metrics.width - 50, 120});
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{pvLabel_, zanLabel_, zanIcon_, hotLine_})
        view->setHidden(true);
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

double ZQCOfficialForumItemView::layoutText() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             titleLabel_, coverImageView_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    const std::string content = contentItem_->content.value_or("");
    double height = 0;
    if (!content.empty()) {
        textLabel_->setNumberOfLines(0);
        textLabel_->setFont(ui::Font::systemFont(16));
        textLabel_->setText(content);
        height =
            ZQCGroupBubbleView::calculateSizeForText(content, ui::Font::systemFont(16), metrics.width - 50, 0).height;
        textLabel_->setFrame({metrics.margin, metrics.top, metrics.width - 50, height});
    } else {
        textLabel_->setHidden(true);
        textLabel_->setFrame({metrics.margin, metrics.top, metrics.width - 50, 0});
    }
    return metrics.top + height + 12;
}

double ZQCOfficialForumItemView::layoutPicture() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{titleLabel_, textLabel_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    const ui::Size size = getImageSize(*contentItem_);
    const std::string src = Text::at(contentItem_->contentDic.get(), "src");
    coverImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    coverImageView_->setFrame({metrics.margin, metrics.top, size.width, size.height});
    // Pictures of a message load only from the web.
    if (!src.empty() && ZQCIsWebAddress(src))
        coverImageView_->setImageWithURL(src);
    return metrics.top + size.height + 12;
}

double ZQCOfficialForumItemView::layoutArticle() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    const double m = metrics.margin;
    const double w = metrics.width - 50;
    const auto* article = articleAt(*contentItem_, 0);

    double coverTop = metrics.top;
    const std::string title = Text::at(article, "title");
    if (!title.empty()) {
        titleLabel_->setText(title);
        const double h = ZQCGroupBubbleView::calculateSizeForText(title, ui::Font::boldSystemFont(16), w, 2).height;
        titleLabel_->setFrame({m, metrics.top, w, h});
        coverTop = titleLabel_->frame().maxY() + 8;
    } else {
        titleLabel_->setHidden(true);
    }
    coverImageView_->setFrame({m, coverTop, w, 120});
    const std::string src = Text::at(article, "src");
    if (!src.empty() && ZQCIsWebAddress(src)) {
        coverImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
        coverImageView_->setImageWithURL(src);
    }

    double lineTop = coverImageView_->frame().maxY() + 8;
    const std::string summary = Text::at(article, "text");
    if (!summary.empty()) {
        textLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
        textLabel_->setText(summary);
        const double h = ZQCGroupBubbleView::calculateSizeForText(summary, ui::Font::systemFont(14), w, 3).height;
        textLabel_->setFrame({m, coverImageView_->frame().maxY() + 8, w, h});
        lineTop = textLabel_->frame().maxY() + 8;
    } else {
        textLabel_->setHidden(true);
    }
    // The counters take 18 points above the divider.
    if (layoutCounters(articleCount(article, "pv"), articleCount(article, "zan"), Text::at(article, "pv_pre"),
                       Text::at(article, "pv_suf"), lineTop - 2))
        lineTop += 18;
    lineView_->setFrame({0, lineTop, metrics.cardWidth, metrics.pixel});
    fullContentLabel_->setFrame({m, lineTop, fullContentLabel_->frame().width(), 36});
    arrowImageView_->setFrame({metrics.cardWidth - (isForumChat_ ? 25 : 34), lineTop + 10, 15, 15});
    return lineView_->frame().maxY() + 36;
}

double ZQCOfficialForumItemView::layoutArticles() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             titleLabel_, coverImageView_, textLabel_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    const size_t n = contentItem_->contentArr ? contentItem_->contentArr->count() : 0;
    int64_t views = 0;
    int64_t likes = 0;
    std::string prefix;
    std::string suffix;
    for (size_t i = 0; i < n; ++i) {
        const auto* article = articleAt(*contentItem_, i);
        views += articleCount(article, "pv");
        likes += articleCount(article, "zan");
        prefix = Text::at(article, "pv_pre");
        suffix = Text::at(article, "pv_suf");
        const double top = i == 0 ? metrics.top
                                  : metrics.top + ZQCOfficialForumSmallItemView::kLeadHeight +
                                        ZQCOfficialForumSmallItemView::kRowHeight * static_cast<double>(i - 1);
        const double height =
            i == 0 ? ZQCOfficialForumSmallItemView::kLeadHeight : ZQCOfficialForumSmallItemView::kRowHeight;
        auto row = ZQCOfficialForumSmallItemView::create({0, top, metrics.cardWidth, height}, contentItem_->isInChat);
        row->setItemIndex(static_cast<long>(i));
        row->setContentItem(contentItem_);
        row->bindArticle(article, i + 1 == n);
        addSubview(row);
    }
    const double bottom = metrics.top + ZQCOfficialForumSmallItemView::kLeadHeight +
                          ZQCOfficialForumSmallItemView::kRowHeight * (static_cast<double>(n) - 1);
    if (!layoutCounters(views, likes, prefix, suffix, bottom + 10))
        return bottom;
    hotLine_->setFrame({0, bottom, metrics.cardWidth, metrics.pixel});
    hotLine_->setHidden(false);
    return bottom + 30;
}

bool ZQCOfficialForumItemView::layoutCounters(int64_t views, int64_t likes, const std::string& prefix,
                                              const std::string& suffix, double top) {
    if (views <= 0 && likes <= 0)
        return false;
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    if (views > 0) {
        pvLabel_->setText(prefix + std::to_string(views) + suffix);
        pvLabel_->sizeToFit();
        pvLabel_->setFrame({metrics.margin, top, pvLabel_->frame().width(), pvLabel_->frame().height()});
        pvLabel_->setHidden(false);
    }
    if (likes > 0) {
        zanLabel_->setText(std::to_string(likes));
        zanLabel_->sizeToFit();
        const double right = metrics.width - (isForumChat_ ? 40 : 31);
        const ui::Size size = zanLabel_->frame().size;
        zanLabel_->setFrame({right - size.width, top, size.width, size.height});
        zanIcon_->setFrame({zanLabel_->frame().x() - 5 - 16, top, 16, 16});
        zanLabel_->setHidden(false);
        zanIcon_->setHidden(false);
    }
    return true;
}

double ZQCOfficialForumItemView::layoutClosingRow() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             timeLabel_, titleLabel_, coverImageView_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    textLabel_->setFrame({metrics.margin, 4, metrics.width - 50, 22});
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    textLabel_->setText(kNoMoreHistoryText);
    return 30;
}

void ZQCOfficialForumItemView::handleOfficialForumTap() {
    if (!contentItem_)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    if (msgType_ == 2) {
        if (!Text::at(contentItem_->contentDic.get(), "big_src").empty())
            center.post(kEnterOfficialForumMsgPhotoNotification, contentItem_);
    } else if (msgType_ == 3) {
        center.post(kEnterOfficialForumMsgNotification, contentItem_);
    }
}
