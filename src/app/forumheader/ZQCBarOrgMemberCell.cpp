/*
 * Draws one member group as a title, a count and a strip of portraits. setupUI creates the views
 * that stay, layoutSubviews colours them, and setObject fills in the texts and rebuilds the
 * portraits for each group it is given. A tap anywhere on the inner view goes through
 * jumpToBarManager to the weakly held delegate, so it names no particular member.
 */
#include "app/forumheader/ZQCBarOrgMemberCell.h"

#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgMemberSubView.h"

#include "app/items/ZQCBarOrgMemberGroupItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

// Together with the 10-point strip below it makes up the row height: 135 + 10 = 145. Change them
// together.
constexpr double kGroupInnerHeight = 135;

// Starts with no size; the caller has to call sizeToFit once a text is set, or nothing shows.
std::shared_ptr<ui::Label> groupRowLabel(ui::Point origin) {
    auto label = ui::Label::create({origin.x, origin.y, 0, 0});
    label->setTextColor(ZQCResColor::contColorForKey("C"));
    label->setFont(ui::Font::systemFont(14));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

double ZQCBarOrgMemberCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCBarOrgMemberGroupItem>() ? kRowHeight : 0;
}

// "a_b_c" has its separators at 1 and 3, so substr(2, 1) gives "b". "a_b" has no second one and
// the rest of the text, "b", is taken. "abc" has none and gives an empty title, as does "a__c",
// where nothing lies between the two.
std::string ZQCBarOrgMemberCell::groupTitleOfType(const std::string& type) {
    const size_t first = type.find('_');
    if (first == std::string::npos)
        return {};
    const size_t second = type.find('_', first + 1);
    return type.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void ZQCBarOrgMemberCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    innerView_ = ui::View::create({0, 0, width, kGroupInnerHeight});
    std::weak_ptr<ZQCBarOrgMemberCell> weak = base::weakFrom(*this);
    innerView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
        if (auto self = weak.lock())
            self->jumpToBarManager();
    }));
    contentView()->addSubview(innerView_);
    // Leaves 12 points to the right of the 7-point arrow: at a width of 375 it spans 356 to 363.
    arrowIcon_ = ZQCImageView::create({width - 12 - 7, 11, 7, 13}, 0);
    arrowIcon_->setIsNeedMask(false);
    firstLine_ = ui::View::create({12, 35, width - 24, ui::Screen::main().hairline()});
    bawuTeamLabel_ = groupRowLabel({12, 10});
    // Only a provisional place, 12 + 0 + 5 = 17, as the title has no width yet; setObject moves
    // it.
    bawuTeamNumLabel_ = groupRowLabel({bawuTeamLabel_->frame().maxX() + 5, 10});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{arrowIcon_, firstLine_, bawuTeamLabel_,
                                                                             bawuTeamNumLabel_})
        innerView_->addSubview(view);
    bottomView_ = ui::View::create({0, innerView_->frame().maxY(), width, 10});
    contentView()->addSubview(bottomView_);
}

// Colours and the arrow image are looked up again on every layout pass instead of being fixed in
// setupUI.
void ZQCBarOrgMemberCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    innerView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    bottomView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    firstLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    arrowIcon_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}

void ZQCBarOrgMemberCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto group = std::dynamic_pointer_cast<ZQCBarOrgMemberGroupItem>(object);
    if (!group)
        return;
    bawuTeamLabel_->setText(groupTitleOfType(group->memberGroupType.value_or("")));
    // The order matters: the title must have its final width before its right edge can place the
    // count 5 points after it.
    bawuTeamLabel_->sizeToFit();
    auto count = bawuTeamNumLabel_->frame();
    count.origin.x = bawuTeamLabel_->frame().maxX() + 5;
    bawuTeamNumLabel_->setFrame(count);
    bawuTeamNumLabel_->setText(base::format("(%@)", group->memberGroupNum.value_or("")));
    bawuTeamNumLabel_->sizeToFit();

    // Clears the previous group's portraits before the early return below, so a reused cell given
    // a group without a list doesn't show old members.
    for (const auto& view : subViewArr_)
        view->removeFromSuperview();
    subViewArr_.clear();
    if (!group->memberGroupList)
        return;
    const double quarter = static_cast<double>(ZQCScreenWidth()) / 4;
    double x = 0;
    for (const auto& value : *group->memberGroupList) {
        // Counts portraits added, not entries read, so an entry that is no member uses up none of
        // the four places.
        if (subViewArr_.size() == kMaxPortraits)
            break;
        auto member = value.objectAs<ZQCBarOrgMemberInfoItem>();
        if (!member)
            continue;
        auto portrait = ZQCBarOrgMemberSubView::create({x, 36, quarter, 100});
        portrait->layoutBarOrgSubView();
        portrait->setMemberSubViewItem(*member);
        innerView_->addSubview(portrait);
        subViewArr_.push_back(std::move(portrait));
        // Moves on only after a portrait is added, which leaves no gaps: at a width of 375 they
        // start at 0, 93.75, 187.5 and 281.25.
        x += quarter;
    }
}

void ZQCBarOrgMemberCell::jumpToBarManager() {
    if (auto delegate = delegate_.lock())
        delegate->jumpToBarManagerDetailView();
}
