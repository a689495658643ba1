// The card's kinds laid out: text, picture, one article, an article list
// and the history's closing row; each answers the card's height.
#include "app/conversations/ZQCOfficialForumItemView.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/conversations/ZQCOfficialForumCardMetrics.h"
#include "app/conversations/ZQCOfficialForumSmallItemView.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWebAddress.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <vector>

namespace {

namespace Text = ZQCOfficialForumCardText;

int64_t articleCount(const base::Dictionary* article, const char* key) {
    return base::longLongValue(Text::at(article, key));
}

// Answers null for a missing list or an index past its end; Text::at() takes null and gives empty
// text, so callers need no check.
const base::Dictionary* articleAt(const ZQCIMMsgItem& item, size_t index) {
    return item.contentArr && index < item.contentArr->count() ? (*item.contentArr)[index].dictionaryView() : nullptr;
}

} // namespace

// The card is as high as its text plus the top margin and 12 below: text 40 high gives 10 + 40 +
// 12 = 62 in the chat and 82 in the list. Empty content leaves 22 or 42.
double ZQCOfficialForumItemView::layoutText() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             titleLabel_, coverImageView_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    const std::string content = contentItem_->content.value_or("");
    double height = 0;
    if (!content.empty()) {
        // The measuring call below takes the same font and the same 0, for no line limit; if they
        // differed from the label's, the height would not fit the text.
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

// The card takes its height from getImageSize(), not from the loaded picture, so it is the same
// when src is empty or not a web address and nothing loads.
double ZQCOfficialForumItemView::layoutPicture() {
    const auto metrics = ZQCOfficialForumCardMetrics::of(isForumChat_);
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{titleLabel_, textLabel_, lineView_, fullContentLabel_, arrowImageView_})
        view->setHidden(true);
    const ui::Size size = getImageSize(*contentItem_);
    const std::string src = Text::at(contentItem_->contentDic.get(), "src");
    // reset() leaves the content mode alone, so the fill mode of an article shown before has to be
    // replaced here.
    coverImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    coverImageView_->setFrame({metrics.margin, metrics.top, size.width, size.height});
    // Pictures of a message load only from the web.
    if (!src.empty() && ZQCIsWebAddress(src))
        coverImageView_->setImageWithURL(src);
    return metrics.top + size.height + 12;
}

// Places the parts downward, each from the bottom of the one before. In the chat, with a title 20
// high, a summary 34 high and no counters: title 10 to 30, cover 38 to 158, summary 166 to 200,
// divider at 208, and 36 more for the bottom row.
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

    // 8 points below the last block. Counters start at lineTop - 2, so 6 below that block, and
    // push the divider to 26 below it.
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

// The rows draw the articles, so the card's own parts are hidden. Rows are created anew for each
// message, as reset() has removed the former ones.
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
        // Views and likes add up over the list, while the wording around the total is that of the
        // last article.
        prefix = Text::at(article, "pv_pre");
        suffix = Text::at(article, "pv_suf");
        // The first row has its own height, so row i starts after it and i - 1 plain rows; the
        // test for 0 also keeps the unsigned i - 1 from wrapping.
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
    // Three articles end at top + lead + 2 rows. n becomes a double before 1 is taken off, since
    // an unsigned 0 - 1 would wrap to a huge number.
    const double bottom = metrics.top + ZQCOfficialForumSmallItemView::kLeadHeight +
                          ZQCOfficialForumSmallItemView::kRowHeight * (static_cast<double>(n) - 1);
    // Without counters the card ends at the last row; with them it gains 30 points, headed by the
    // hot line.
    if (!layoutCounters(views, likes, prefix, suffix, bottom + 10))
        return bottom;
    hotLine_->setFrame({0, bottom, metrics.cardWidth, metrics.pixel});
    hotLine_->setHidden(false);
    return bottom + 30;
}

// Relies on reset() having hidden both counters: it shows just those above 0, so 12 views and no
// likes bring up the view label alone.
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
        // The arrow's right edge too. With a width of 300 in the chat, right is 260; a number 20
        // wide starts at 240 and the icon covers 219 to 235, 5 before it.
        const double right = metrics.width - (isForumChat_ ? 40 : 31);
        const ui::Size size = zanLabel_->frame().size;
        zanLabel_->setFrame({right - size.width, top, size.width, size.height});
        zanIcon_->setFrame({zanLabel_->frame().x() - 5 - 16, top, 16, 16});
        zanLabel_->setHidden(false);
        zanIcon_->setHidden(false);
    }
    return true;
}

// Hides the date again, which layoutUI() has just shown in the list form. The 30 points are 4
// above, 22 of text and 4 below.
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
