/*
 * Lays out a strip that suggests forums: a title, up to two forum rows and a button for the rest.
 * setupUI makes the fixed views once, while bindData replaces the forum rows for each non-empty
 * block and keeps the block, so that the button can later post it as the object of a notification.
 * The static row height depends on the same forum count as the rows, so the table's space and the
 * rows shown follow from one number.
 */
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFeedForumContentView.h"

#include "app/items/ZQCFrsFeedInfo.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr double kStripMargin = 12;

size_t forumCount(const ZQCFrsFeedInfo& info) {
    return info.forums ? info.forums->count() : 0;
}

} // namespace

double ZQCFrsFeedForumsCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    // Anything but a feed block gets height 0, as does a block without forums; two forums or more
    // share one height, since further ones are not shown in the strip.
    if (!object || !object->isKindOf<ZQCFrsFeedInfo>())
        return 0;
    size_t count = forumCount(static_cast<const ZQCFrsFeedInfo&>(*object));
    return count >= 2 ? kTwoForumsHeight : count == 1 ? kOneForumHeight : 0;
}

void ZQCFrsFeedForumsCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    backgroundImageView_ = ui::View::create({0, 0, width, kTwoForumsHeight - kBottomGap});
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ZQCResFont::fontForKey("D"));
    titleLabel_->setText(kTitle);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->sizeToFit();
    titleLabel_->setFrame({kStripMargin, 10, titleLabel_->frame().width(), titleLabel_->frame().height()});
    moreButton_ = ui::Button::create(ui::ButtonType::Custom);
    moreButton_->setTitle("更多");
    moreButton_->titleLabel()->setFont(ZQCResFont::fontForKey("D"));
    moreButton_->sizeToFit();
    auto more = moreButton_->frame();
    // Placed against the right margin and centred on the title, so the title must be sized first.
    // On a screen 320 wide, a button 30 wide starts at 320 - 12 - 30 = 278.
    moreButton_->setFrame({width - kStripMargin - more.width(), titleLabel_->frame().midY() - more.height() / 2,
                           more.width(), more.height()});
    moreButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { handleMoreButtonClick(); },
        ui::ControlEvent::TouchUpInside);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{backgroundImageView_, titleLabel_, moreButton_})
        contentView()->addSubview(view);
    setupViewsWithModel();
}

void ZQCFrsFeedForumsCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    bindData(object);
}

std::shared_ptr<ZQCFeedForumContentView> ZQCFrsFeedForumsCell::makeForumView(const std::shared_ptr<base::Object>& forum,
                                                                             double top) {
    auto view = ZQCFeedForumContentView::create(ZQCFeedForumContentView::kStripType);
    view->setTag(ZQCFeedForumContentView::kStripTag);
    view->setFrame({kStripMargin, top, static_cast<double>(ZQCScreenWidth()) - 2 * kStripMargin, kForumViewHeight});
    view->bindData(forum);
    contentView()->addSubview(view);
    return view;
}

void ZQCFrsFeedForumsCell::bindData(const std::shared_ptr<base::Object>& object) {
    auto info = std::dynamic_pointer_cast<ZQCFrsFeedInfo>(object);
    // Another kind of object, or null, leaves the strip and its kept block as they were.
    if (!info)
        return;
    feedInfo_ = info;
    setupViewsWithModel();
    const size_t count = forumCount(*info);
    // The block is already kept and the colours are set, but the old rows stay; forums[0] below
    // needs at least one entry. Such a block's row has height 0.
    if (count == 0)
        return;
    // Made anew each time: a like still under way for the forums before is
    // dropped with their views.
    for (auto* view : {&feedForumView1_, &feedForumView2_}) {
        if (*view)
            (*view)->removeFromSuperview();
        view->reset();
    }
    const auto& forums = *info->forums;
    // Each row hangs from the one above: with the title ending at 30, the first row spans 45 to 95
    // and the second starts at 110.
    feedForumView1_ = makeForumView(forums[0].objectAs<base::Object>(), titleLabel_->frame().maxY() + kForumViewGap);
    if (count >= 2)
        feedForumView2_ =
            makeForumView(forums[1].objectAs<base::Object>(), feedForumView1_->frame().maxY() + kForumViewGap);
    // Two rows show two forums, so the button has something to add from the third on.
    moreButton_->setHidden(count < 3);
}

void ZQCFrsFeedForumsCell::setupViewsWithModel() {
    backgroundImageView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    moreButton_->setTitleColor(ZQCResColor::contColorForKey("D"));
}

void ZQCFrsFeedForumsCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    auto frame = bounds();
    // The gap at the bottom stays uncovered, so a row of 175 gets a background of 165. The clamp
    // keeps a row of height 0 from giving a negative height.
    frame.size.height = std::max(0.0, frame.size.height - kBottomGap);
    backgroundImageView_->setFrame(frame);
}

void ZQCFrsFeedForumsCell::handleMoreButtonClick() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10046", 2);
    // The block travels as the notification's object, so a receiver can take the forums from it
    // without asking this cell.
    base::NotificationCenter::defaultCenter().post(kMoreFeedForumsNotification, feedInfo_);
}
