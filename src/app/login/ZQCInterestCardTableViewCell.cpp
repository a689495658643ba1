/*
 * Draws a forum in one of two row styles, chosen by the item's cardType, from a single set of
 * subviews. setupUI creates them all; setObject fills in the texts and calls layoutUI, which hides
 * what the style does not use and places the rest from measured text widths. The follow button's
 * tag holds the displayed like state, and a click passes through ZQCInterestCardLike::tap, which
 * flips it through callbacks.
 */
#include "app/login/ZQCInterestCardTableViewCell.h"

#include "app/items/ZQCNewUserGuideForumCardItem.h"
#include "app/login/ZQCInterestCardLike.h"
#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

constexpr int64_t kRowRankingKind = 1;
constexpr int64_t kRowForumKind = 2;
constexpr double kForumRowHeight = 71;
constexpr double kRowHeight = 54;
constexpr double kRowNameFontSize = 15;
constexpr double kForumNoteFontSize = 12;
constexpr double kRowSloganFontSize = 11;
constexpr double kForumSloganFontSize = 14;
constexpr uint64_t kRowAvatarType = 1;

// The size must match the label's font, because the result becomes the label's width.
double rowTextWidth(const std::string& text, double size) {
    return ui::TextEngine::current()->sizeOfText(text, ui::Font::systemFont(size)).width;
}

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double size, const char* colorKey) {
    auto made = ui::Label::create(frame);
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(ZQCResColor::contColorForKey(colorKey));
    made->setBackgroundColor(ui::Color::clear());
    return made;
}

void rowPlace(ui::View& view, double x, double y, double w, double h) {
    view.setFrame(ui::Rect(x, y, w, h));
}

} // namespace

double ZQCInterestCardTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* forum = dynamic_cast<const ZQCNewUserGuideForumCardItem*>(object);
    // Must agree with the separator positions: the line at y 70 closes a 71-point forum row and
    // the one at y 53 a 54-point row. Any other object or kind gets 54.
    return forum && forum->cardType == kRowForumKind ? kForumRowHeight : kRowHeight;
}

// Views for both styles are created up front, so one cell can serve either kind; many of these
// frames are placeholders that the layout methods replace.
void ZQCInterestCardTableViewCell::setupUI() {
    const double width = static_cast<double>(getZQCWindowWidth());
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();
    forumIconImageView_ = ZQCImageView::create(ui::Rect(20, 0, 40, 40), kRowAvatarType);
    content->addSubview(forumIconImageView_);
    rankingNumberLabel_ = rowLabel(ui::Rect(20, 0, 15, 20), kRowNameFontSize, "B");
    content->addSubview(rankingNumberLabel_);
    forumNameLabel_ = rowLabel(ui::Rect(35, 0, 50, 20), kRowNameFontSize, "B");
    content->addSubview(forumNameLabel_);
    risingIconImageView_ = ui::ImageView::create(ui::Rect(93, 0, 12, 12));
    content->addSubview(risingIconImageView_);
    forumDescLabel_ = rowLabel(ui::Rect(72, 20, 180, 12), kRowSloganFontSize, "C");
    content->addSubview(forumDescLabel_);
    cardDescLabel_ = rowLabel(ui::Rect(90, 0, 75, 20), kRowNameFontSize, "C");
    content->addSubview(cardDescLabel_);
    followButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(width - 50, 0, 45, 45));
    followButton_->setTag(0);
    updateFollowButtonStatus(0);
    followButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { onFollowButtonClicked(); }, ui::ControlEvent::TouchUpInside);
    content->addSubview(followButton_);
    lineView_ = ui::View::create(ui::Rect(10, 53, width - 20, 1));
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    content->addSubview(lineView_);
}

void ZQCInterestCardTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    // An object of another type leaves cardItem_ null, which makes layoutUI and the button click
    // do nothing.
    cardItem_ = std::dynamic_pointer_cast<ZQCNewUserGuideForumCardItem>(object);
    if (!cardItem_)
        return;
    rankingNumberLabel_->setText(std::to_string(cardItem_->index + 1));
    forumNameLabel_->setText(cardItem_->forumName.value_or(""));
    forumDescLabel_->setText(cardItem_->forumDesc.value_or(""));
    cardDescLabel_->setText(cardItem_->cardDesc.value_or(""));
    // Comes after the texts are set, because the layouts measure the labels' current text.
    layoutUI();
}

void ZQCInterestCardTableViewCell::layoutUI() {
    if (!cardItem_)
        return;
    const double width = static_cast<double>(getZQCWindowWidth());
    if (cardItem_->cardType == kRowForumKind)
        layoutForumRow(width);
    else if (cardItem_->cardType == kRowRankingKind)
        layoutRankingRow(width);
    else
        return;
    // The last row has no separator: with 5 items, index 4 gives 4 + 1 == 5 and hides it.
    lineView_->setHidden(cardItem_->index + 1 == cardItem_->itemsCount);
    updateFollowButtonStatus(ZQCInterestCardLike::intValue(cardItem_->isLike));
}

void ZQCInterestCardTableViewCell::layoutForumRow(double width) {
    // Visibility is set in both directions, as the cell may have shown a ranking row before.
    rankingNumberLabel_->setHidden(true);
    risingIconImageView_->setHidden(true);
    forumIconImageView_->setHidden(false);
    forumDescLabel_->setHidden(false);
    rowPlace(*forumIconImageView_, 20, 15, 40, 40);
    forumIconImageView_->setImageWithURL(cardItem_->fourmConfigUrl);
    rowPlace(*forumNameLabel_, 72, 15, rowTextWidth(forumNameLabel_->text(), kRowNameFontSize), 20);
    // setupUI gives the note a 15-point font; it becomes 12 here to match the size its width is
    // measured with below.
    cardDescLabel_->setFont(ui::Font::systemFont(kForumNoteFontSize));
    cardDescLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    // Starts from the name's right edge, so the name must be placed first.
    rowPlace(*cardDescLabel_, forumNameLabel_->frame().maxX() + 5, 10,
             rowTextWidth(cardDescLabel_->text(), kForumNoteFontSize), 20);
    forumDescLabel_->setFont(ui::Font::systemFont(kForumSloganFontSize));
    forumDescLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    // 122 is the 72-point left inset plus the button's 50: at width 375 the text is 253 wide and
    // ends at 325, where the button begins.
    rowPlace(*forumDescLabel_, 72, 35, width - 122, 20);
    rowPlace(*followButton_, width - 50, 12, 45, 45);
    rowPlace(*lineView_, 10, 70, width - 20, 1);
}

void ZQCInterestCardTableViewCell::layoutRankingRow(double width) {
    forumIconImageView_->setHidden(true);
    forumDescLabel_->setHidden(true);
    rankingNumberLabel_->setHidden(false);
    // The 15-point minimum starts names at x 35 for every rank that fits in it; a wider rank
    // pushes its name right.
    const double rankWidth = std::max(rowTextWidth(rankingNumberLabel_->text(), kRowNameFontSize), 15.0);
    rowPlace(*rankingNumberLabel_, 20, 19, rankWidth, 15);
    rowPlace(*forumNameLabel_, rankingNumberLabel_->frame().maxX(), 19,
             rowTextWidth(forumNameLabel_->text(), kRowNameFontSize), 15);
    const double nameRight = forumNameLabel_->frame().maxX();
    rowPlace(*risingIconImageView_, nameRight + 8, 20, 12, 12);
    // 1 means rising and 2 declining; a missing or different value hides the icon.
    const auto order = ZQCInterestCardLike::intValue(cardItem_->order);
    if (order == 1 || order == 2) {
        risingIconImageView_->setHidden(false);
        risingIconImageView_->setImage(
            ZQCSkinImage::imageForKey(order == 1 ? "icon_startpage2_add_ba_rise" : "icon_startpage2_add_ba_decline"));
    } else {
        risingIconImageView_->setHidden(true);
        // A hidden trend takes no room: the note measures from the name.
        auto frame = risingIconImageView_->frame();
        // Puts the hidden icon's right edge exactly on the name's, so the overlap test below
        // compares the note with the name. With nameRight 100 the icon goes to x 88 and ends at
        // 100.
        frame.origin.x = nameRight - frame.size.width;
        risingIconImageView_->setFrame(frame);
    }
    const double noteWidth = rowTextWidth(cardDescLabel_->text(), kRowNameFontSize);
    // The note normally ends 74 points from the right edge. At width 375 a 75-point note would
    // start at 226; if the name ends at 220, a visible icon spans 228 to 240 and collides. The
    // icon then moves to 222 and the note follows at 236, giving up its right alignment.
    if (width - 74 - noteWidth < risingIconImageView_->frame().maxX()) {
        auto trend = risingIconImageView_->frame();
        trend.origin.x = nameRight + 2;
        risingIconImageView_->setFrame(trend);
        rowPlace(*cardDescLabel_, risingIconImageView_->frame().maxX() + 2, 19, noteWidth, 15);
    } else {
        rowPlace(*cardDescLabel_, width - 74 - noteWidth, 19, noteWidth, 15);
    }
}

void ZQCInterestCardTableViewCell::updateFollowButtonStatus(int32_t status) {
    const bool liked = status == 1;
    followButton_->setImage(ZQCSkinImage::imageForKey(liked ? "icon_startpage2_add_ba_s" : "icon_startpage2_add_ba_n"));
    // The pressed look is the opposite picture, previewing what the tap will do.
    followButton_->setImage(ZQCSkinImage::imageForKey(liked ? "icon_startpage2_add_ba_n" : "icon_startpage2_add_ba_s"),
                            ui::ControlState::Highlighted);
    // onFollowButtonClicked reads the state back from this tag, so the picture and tag must change
    // together.
    followButton_->setTag(liked ? 1 : 0);
}

void ZQCInterestCardTableViewCell::onFollowButtonClicked() {
    if (!cardItem_)
        return;
    ZQCInterestCardLike::Control control;
    control.isLiked = [this] {
        return followButton_->tag() == 1;
    };
    control.show = [this](int32_t status) {
        updateFollowButtonStatus(status);
    };
    // Copied at the time of the click; while it is unset, tap ignores the click and the button
    // does not change.
    control.report = interestCardTableViewCellBlock_;
    // The weak reference guards the plain this in the lambdas when an answer arrives after the
    // cell is gone. A null result keeps the earlier model.
    if (auto model = ZQCInterestCardLike::tap(control, *cardItem_, base::weakFrom(*this)))
        followModel_ = std::move(model);
}
