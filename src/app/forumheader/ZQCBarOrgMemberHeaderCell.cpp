/*
 * Builds a row of two stacked parts, an inner area and a 10-point band below it, and fills it from
 * the reader's standing. setupUI creates the views at their full-height positions, so it has to
 * run before the methods that use them. setObject then picks the visitor or the member form,
 * resizes the inner area and hands the standing to the strip, while layoutSubviews repaints theme
 * colours. Taps and follow requests travel back from the strip through two callbacks to the
 * delegate, which is held weakly.
 */
#include "app/forumheader/ZQCBarOrgMemberHeaderCell.h"

#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderSubView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/view/Screen.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

// Each height plus the 10-point bottom band must equal the row height in the header: 125 + 10 =
// 135 for a member, 80 + 10 = 90 for a visitor.
constexpr double kMemberInnerHeight = 125;
constexpr double kMemberVisitorInnerHeight = 80;

// The frame starts with no size, so font and text have to be set before sizeToFit measures them.
// Callers place the next view from the measured maxX or maxY.
std::shared_ptr<ui::Label> memberFittedLabel(const char* text, ui::Point origin) {
    auto label = ui::Label::create({origin.x, origin.y, 0, 0});
    label->setFont(ui::Font::systemFont(14));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->sizeToFit();
    return label;
}

void moveTo(ui::View& view, double x, double y) {
    auto frame = view.frame();
    frame.origin = {x, y};
    view.setFrame(frame);
}

} // namespace

// This reads visitor mode separately from setObject, so a change of mode needs the row's height
// and its content refreshed together. Null or any other kind of object gets 0.
double ZQCBarOrgMemberHeaderCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    if (!object || !object->isKindOf<ZQCBarOrgMemberCurrentStatus>())
        return 0;
    return ZQCAccountSettings::sharedSettings()->isVisitorMode() ? kVisitorRowHeight : kRowHeight;
}

void ZQCBarOrgMemberHeaderCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    const double hairline = ui::Screen::main().hairline();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    innerView_ = ui::View::create({0, 0, width, kMemberInnerHeight});
    contentView()->addSubview(innerView_);
    ourBarLabel_ = memberFittedLabel("我在本吧", {12, 10});
    firstLine_ = ui::View::create({12, ourBarLabel_->frame().maxY() + 10, width - 24, hairline});
    attentionSubView_ = ZQCBarOrgMemberHeaderSubView::create({0, firstLine_->frame().maxY(), width, 45});
    // The cell owns the strip and the strip owns these callbacks, so a strong capture would form a
    // cycle that keeps the cell alive.
    std::weak_ptr<ZQCBarOrgMemberHeaderCell> weak = base::weakFrom(*this);
    attentionSubView_->gotoDetailBackBlock = [weak] {
        if (auto self = weak.lock())
            self->jumpToTitleDetailView();
    };
    attentionSubView_->attenCallBackBlock = [weak] {
        if (auto self = weak.lock())
            self->attentionCurrentForum();
    };
    // The line's fixed y of 80 is also the visitor's inner height. In visitor mode the bottom band
    // moves to 80 and, being added to the content view later, lies over the line.
    secendLine_ = ui::View::create({12, 80, width - 24, hairline});
    experienceTitleLabel_ = memberFittedLabel("经验", {12, secendLine_->frame().maxY() + 12});
    const auto& title = experienceTitleLabel_->frame();
    currentExperienceLabel_ = memberFittedLabel("", {title.maxX() + 5, title.origin.y});
    nextLevelExperienceLabel_ = memberFittedLabel("", {currentExperienceLabel_->frame().maxX() + 2, title.origin.y});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             ourBarLabel_, firstLine_, attentionSubView_, secendLine_, experienceTitleLabel_, currentExperienceLabel_,
             nextLevelExperienceLabel_})
        innerView_->addSubview(view);
    bottomView_ = ui::View::create({0, innerView_->frame().maxY(), width, 10});
    contentView()->addSubview(bottomView_);
    // A follow of this forum turns the strip to the followed look (the strip
    // hears it itself, for the forum its delegate names).
}

// The forum ID is fetched once, here, so a page that later shows another forum has to be set again
// for the strip to learn of it. The strip must already exist.
void ZQCBarOrgMemberHeaderCell::setDelegate(std::weak_ptr<ZQCBarOrgMemberDelegate> delegate) {
    delegate_ = std::move(delegate);
    if (auto page = delegate_.lock())
        attentionSubView_->forumId = page->barOrgForumId();
}

void ZQCBarOrgMemberHeaderCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    innerView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    experienceTitleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    firstLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    secendLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    ourBarLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    bottomView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    attentionSubView_->resetTheViewColor();
}

// An object of another kind still reaches the base class, but the row's own views keep what they
// showed before.
void ZQCBarOrgMemberHeaderCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto status = std::dynamic_pointer_cast<ZQCBarOrgMemberCurrentStatus>(object);
    if (!status)
        return;
    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    // These labels start below y 80, outside the visitor's inner area, so they are hidden there
    // and shown again when the cell is reused for a member.
    for (const auto& label : {experienceTitleLabel_, currentExperienceLabel_, nextLevelExperienceLabel_})
        label->setHidden(visitor);
    auto inner = innerView_->frame();
    inner.size.height = visitor ? kMemberVisitorInnerHeight : kMemberInnerHeight;
    innerView_->setFrame(inner);
    moveTo(*bottomView_, 0, inner.maxY());
    if (visitor) {
        // A visitor's strip gets fixed values, whatever the standing holds: not liked, no level
        // name, level 1.
        attentionSubView_->isLike = "0";
        attentionSubView_->levelName = "";
        attentionSubView_->userLevel = "1";
    } else {
        currentExperienceLabel_->setTextColor(ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Other));
        currentExperienceLabel_->setText(status->curScore.value_or(""));
        // The points must be measured before the next label is placed from their right edge. If
        // they end at x 90, the \"/ \" label starts at 95.
        currentExperienceLabel_->sizeToFit();
        moveTo(*nextLevelExperienceLabel_, currentExperienceLabel_->frame().maxX() + 5,
               experienceTitleLabel_->frame().origin.y);
        nextLevelExperienceLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        nextLevelExperienceLabel_->setText(base::format("/ %@", status->levelUpScore.value_or("")));
        nextLevelExperienceLabel_->sizeToFit();
        attentionSubView_->isLike = status->isLike;
        attentionSubView_->levelName = status->levelName;
        attentionSubView_->userLevel = status->userLevel;
    }
    // The strip draws from the fields set above, so this comes last. The first call also creates
    // its link and arrow.
    attentionSubView_->drawTheView();
}

void ZQCBarOrgMemberHeaderCell::jumpToTitleDetailView() {
    if (auto delegate = delegate_.lock())
        delegate->jumpToLevelDetailView();
}

void ZQCBarOrgMemberHeaderCell::attentionCurrentForum() {
    if (auto delegate = delegate_.lock())
        delegate->attentionCurrentForum();
}
