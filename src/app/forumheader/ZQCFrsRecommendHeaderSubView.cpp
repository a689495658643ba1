/*
 * Builds the title line and the forum rows of a recommendation block and passes taps on to the
 * owner. create() makes a row's views once, without data; setTheViewData() then stores the item,
 * fills in the texts and places them, and can be called again for another forum. The tap handlers
 * work on that stored item and reach the owner through a weak delegate, so a row that outlives its
 * owner reports nothing.
 */
#include "app/forumheader/ZQCFrsRecommendHeaderSubView.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"

#include "app/items/ZQCRecommendItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr int32_t kRecommendEventStatType = 100;

double recommendScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

std::shared_ptr<ui::Label> recommendLabel(const ui::Rect& frame, double fontSize, bool bold = false) {
    auto label = ui::Label::create(frame);
    label->setFont(bold ? ui::Font::boldSystemFont(fontSize) : ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

int64_t recommendCount(const std::optional<std::string>& text) {
    return text ? base::longLongValue(*text) : 0;
}

} // namespace

// Text colour and arrow picture are not set here; reloadTheView() supplies both and can run again
// after a skin change.
std::shared_ptr<ZQCFrsRecommendHeaderTitle> ZQCFrsRecommendHeaderTitle::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsRecommendHeaderTitle>(new ZQCFrsRecommendHeaderTitle(frame));
    view->setBackgroundColor(ui::Color::clear());
    view->recommendCellTitleLabel_ = recommendLabel({12, 10, 150, 14}, 14);
    view->recommendCellTitleLabel_->setText("你可能还想关注");
    view->arrIcon_ = ZQCImageView::create({recommendScreenWidth() - 25, 15, 15, 9}, 0);
    view->arrIcon_->setIsNeedMask(false);
    view->arrIcon_->setBackgroundColor(ui::Color::clear());
    view->addSubview(view->recommendCellTitleLabel_);
    view->addSubview(view->arrIcon_);
    return view;
}

void ZQCFrsRecommendHeaderTitle::reloadTheView() {
    recommendCellTitleLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    arrIcon_->bindResourceImage(ZQCSkinImage::imageForKey("icon_frs_-recommend_arrow_down"));
}

std::shared_ptr<ZQCFrsRecommendHeaderSubView> ZQCFrsRecommendHeaderSubView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsRecommendHeaderSubView>(new ZQCFrsRecommendHeaderSubView(frame));
    view->setUpUI();
    return view;
}

// Runs from create(), once a shared_ptr owns the view, because the tap and button handlers take a
// weak reference to it. The zero-sized label frames are placeholders that setTheViewData()
// replaces.
void ZQCFrsRecommendHeaderSubView::setUpUI() {
    setBackgroundColor(ui::Color::clear());
    addGestureRecognizer(ui::TapGestureRecognizer::create(base::weakFrom(*this),
                                                          [this](ui::TapGestureRecognizer&) { jumpToFrsWithForum(); }));
    forumImageView_ = ZQCImageView::create({12, 0, 45, 45}, 1);
    const double avatarRight = forumImageView_->frame().maxX();
    forumTitleLabel_ = recommendLabel({avatarRight + 8, 0, 0, 0}, 16, true);
    const double nameBottom = forumTitleLabel_->frame().maxY();
    attentionNumLabel_ = recommendLabel({avatarRight + 6, nameBottom + 8, 0, 0}, 14);
    attentionNumLabel_->sizeToFit();
    postNumLabel_ = recommendLabel({attentionNumLabel_->frame().maxX() + 12, nameBottom + 6, 0, 0}, 14);
    attentionBtn_ = ui::Button::create(ui::ButtonType::Custom, {recommendScreenWidth() - 61, 12, 49, 25});
    attentionBtn_->setTitle(std::string("关注"));
    attentionBtn_->setTitle(std::string("关注"), ui::ControlState::Highlighted);
    attentionBtn_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_input_add_n"), {5, 5, 5, 5}));
    attentionBtn_->titleLabel()->setFont(ui::Font::systemFont(13));
    attentionBtn_->setTitleColor(ZQCResColor::contColorForKey("I"));
    attentionBtn_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { focusBar(); }, ui::ControlEvent::TouchUpInside);
    // Sits exactly on the button, so the followed state is shown by hiding one and showing the
    // other.
    focusedLabel_ = recommendLabel(attentionBtn_->frame(), 13);
    focusedLabel_->setText("已关注");
    focusedLabel_->setTextAlignment(ui::TextAlignment::Center);
    focusedLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    focusedLabel_->setHidden(true);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             forumImageView_, forumTitleLabel_, attentionNumLabel_, postNumLabel_, attentionBtn_, focusedLabel_})
        addSubview(view);
}

// Integer division cuts the remainder instead of rounding: 9999 stays "9999", 19999 gives "1w",
// 9999999 gives "999w" and 10000000 gives "1kw".
std::string ZQCFrsRecommendHeaderSubView::numConversion(int64_t count) {
    if (count < 10000)
        return std::to_string(count);
    if (count <= 9999999)
        return std::to_string(count / 10000) + "w";
    return std::to_string(count / 10000000) + "kw";
}

// A null item is stored too, which turns the row's tap off, but the views keep what they last
// showed.
void ZQCFrsRecommendHeaderSubView::setTheViewData(const std::shared_ptr<ZQCRecommendItem>& item) {
    subViewItem_ = item;
    if (!item)
        return;
    forumImageView_->setImageWithURL(item->avatar);
    const double avatarRight = forumImageView_->frame().maxX();
    forumTitleLabel_->setText(item->forumName.value_or(""));
    forumTitleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    // The avatar ends at 57, so the name starts at 65; on a screen 320 wide it gets 320 - 57 - 100
    // = 163 and ends at 228, clear of the button at 259.
    forumTitleLabel_->setFrame({avatarRight + 8, 0, recommendScreenWidth() - avatarRight - 100, 14});
    const double nameBottom = forumTitleLabel_->frame().maxY();

    attentionNumLabel_->setText("关注 " + numConversion(recommendCount(item->memberCount)));
    attentionNumLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    attentionNumLabel_->setFrame({avatarRight + 6, nameBottom + 8, 0, 0});
    // The post count starts 12 after the member count's fitted width, so this label has to be
    // sized before the next one is placed.
    attentionNumLabel_->sizeToFit();
    postNumLabel_->setText("贴子 " + numConversion(recommendCount(item->postNum)));
    postNumLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    postNumLabel_->setFrame({attentionNumLabel_->frame().maxX() + 12, nameBottom + 8, 0, 0});
    postNumLabel_->sizeToFit();

    // A missing isLike, or one that reads as 0, counts as not followed. Both views are set each
    // time, since an earlier tap or item may have swapped them.
    const bool followed = item->isLike && base::longLongValue(*item->isLike) != 0;
    attentionBtn_->setHidden(followed);
    focusedLabel_->setHidden(!followed);
}

// Swaps to "已关注" at once, before the owner hears of it. The item is not changed here, so a later
// setTheViewData() goes by its isLike again.
void ZQCFrsRecommendHeaderSubView::focusBar() {
    attentionBtn_->setHidden(true);
    focusedLabel_->setHidden(false);
    if (auto delegate = recommendDelegate_.lock())
        delegate->attentionFRSWithItem(subViewItem_);
}

// Neither logs nor opens anything unless the owner is alive, answers gotoFRS and an item is set. A
// missing id or name goes out as empty text.
void ZQCFrsRecommendHeaderSubView::jumpToFrsWithForum() {
    auto delegate = recommendDelegate_.lock();
    if (!delegate || !delegate->answersGotoFRS() || !subViewItem_)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10030", kRecommendEventStatType,
                                                              {{"fid", subViewItem_->forumId.value_or("")}});
    delegate->gotoFRS(subViewItem_->forumName.value_or(""));
}
