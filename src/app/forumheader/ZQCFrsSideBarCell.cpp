/*
 * Draws one row of the forum side bar in one of three looks: an icon, a photo loaded from a URL,
 * or the reader's level with its scores. extraSetup builds the views once and leaves them hidden.
 * Each time a row is bound, setObject picks a look from the item's identifier and calls
 * showPicture, showPhoto or showLevel. Those three share the same views, so each one shows its own
 * and hides the other two; a new look has to do the same, or a reused cell would show leftovers.
 */
#include "app/forumheader/ZQCFrsSideBarCell.h"

#include "app/forumheader/ZQCFrsSideBarDataSource.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"
#include "app/forumheader/ZQCFrsLevelView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/cells/ZQCLevelIconView.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <string_view>

namespace {

constexpr uint32_t kSideBarTextColour = 0x9bafcc;

// Accepts a score or count stored as text or as a number: "350" and 350 both give "350". A missing
// or null value gives empty text instead of a zero.
std::string sideBarText(const base::Dictionary& dictionary, std::string_view key) {
    auto value = dictionary.get(key);
    if (const auto* text = value.string())
        return *text;
    return value.isNothing() || value.isNull() ? std::string() : std::to_string(value.int64Value());
}

std::shared_ptr<ui::Label> sideBarLabel(const ui::Font& font, double alpha) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(ui::Color::hex(kSideBarTextColour, alpha));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

// Static, so the height is known without a cell. It has to accept the same type that setObject
// handles; other objects and null get height 0.
double ZQCFrsSideBarCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCFrsSideBarItem>() ? kRowHeight : 0;
}

void ZQCFrsSideBarCell::extraSetup() {
    // photoView_ doubles as the marker that setup has run. setupUI also ends up here, and a second
    // pass would stack a second set of views in the content view.
    if (photoView_)
        return;
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(ui::Color::white(1, 0.05));
    setSelectedBackgroundView(selected);
    photoView_ = ZQCImageView::create({35, 10, 27, 27}, 1);
    photoView_->setHidden(true);
    levelView_ = ZQCFrsLevelView::create({0, 0, 275, 30});
    levelView_->setHidden(true);
    levelView_->bgImageView()->setHidden(true);
    levelView_->levelIconView()->setFrame({37, -1, 19, 17});
    levelView_->levelName()->setFont(ZQCResFont::fontForKey("C"));
    levelView_->levelName()->setTextColor(ui::Color::hex(kSideBarTextColour));
    currentLabel_ = sideBarLabel(ZQCResFont::fontForKey("C"), 0.7);
    currentLabel_->setHidden(true);
    totalLabel_ = sideBarLabel(ZQCResFont::fontForKey("E"), 0.7);
    totalLabel_->setHidden(true);
    // The score labels live inside the level view, so hiding levelView_ hides them too;
    // showPicture and showPhoto rely on that.
    levelView_->addSubview(currentLabel_);
    levelView_->addSubview(totalLabel_);
    contentView()->addSubview(photoView_);
    contentView()->addSubview(levelView_);
}

void ZQCFrsSideBarCell::showPicture(const char* imageKey) {
    if (cellImageView()) {
        cellImageView()->setFrame({35, 9, 27, 27});
        cellImageView()->setImage(ZQCSkinImage::imageForKey(imageKey));
        cellImageView()->setHidden(false);
    }
    photoView_->setHidden(true);
    levelView_->setHidden(true);
}

// The frame comes with each call because the two photo rows differ in size. Both share one centre:
// {35, 10, 27, 27} and {39, 14, 19, 19} are centred on (48.5, 23.5).
void ZQCFrsSideBarCell::showPhoto(const std::optional<std::string>& url, const ui::Rect& frame) {
    if (cellImageView())
        cellImageView()->setHidden(true);
    photoView_->setFrame(frame);
    photoView_->setImageWithURL(url);
    photoView_->setHidden(false);
    levelView_->setHidden(true);
}

// The dictionary must not be null, as it is dereferenced for the scores; setObject checks it
// before calling.
void ZQCFrsSideBarCell::showLevel(const std::shared_ptr<base::Dictionary>& exp) {
    if (cellImageView())
        cellImageView()->setHidden(true);
    photoView_->setHidden(true);
    levelView_->setHidden(false);
    levelView_->bindData(base::Value(exp));
    // The level view keeps its own places; the side bar lays it out again.
    levelView_->levelName()->setTextColor(ui::Color::hex(kSideBarTextColour));
    const auto& name = levelView_->levelName();
    // From here on each frame starts at the right edge of the one before, so the order matters.
    // With the icon ending at 56 and a name 40 wide, the name covers 71 to 111, the speed icon 117
    // to 132, and the current score starts at 162.
    name->sizeToFit();
    const auto icon = levelView_->levelIconView()->frame();
    name->setFrame({icon.maxX() + 15, 0, name->frame().width(), 17});
    levelView_->speedIcon()->setFrame({name->frame().maxX() + 6, -2, 15, 15});
    levelView_->dotImageView()->setHidden(false);
    // Sizes a label to its text with a practically unlimited width, so a long score is not
    // wrapped. The text must be set before this is called.
    const auto fitted = [](ui::Label& label, ui::Point origin) {
        const auto size = label.sizeThatFits({1e6, kRowHeight});
        label.setFrame({origin.x, origin.y, size.width, size.height});
    };
    currentLabel_->setHidden(false);
    currentLabel_->setText(sideBarText(*exp, "cur_score"));
    fitted(*currentLabel_, {levelView_->speedIcon()->frame().maxX() + 30, -3});
    totalLabel_->setHidden(false);
    // The slash belongs to the second label, so 120 of 300 points reads as "120" followed by
    // "/300" in a smaller gap of one point.
    totalLabel_->setText(base::format("/%@", sideBarText(*exp, "levelup_score")));
    fitted(*totalLabel_, {currentLabel_->frame().maxX() + 1, -1});
}

void ZQCFrsSideBarCell::setObject(const std::shared_ptr<base::Object>& object) {
    // The base class binds first, so the title colour and text set below have the last word.
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(object);
    if (!item)
        return;
    using DS = ZQCFrsSideBarDataSource;
    const std::string id = item->itemIdentifier.value_or("");
    // Resets the colour on every bind, because a selected thread-list row changes it further down
    // and the cell may later be bound to another row.
    if (cellTitle())
        cellTitle()->setTextColor(ui::Color::hex(kSideBarTextColour));

    if (id == DS::kExp) {
        if (item->expDic)
            showLevel(item->expDic);
    } else if (id == DS::kGroup) {
        showPicture("icon_frs_side_bagroup");
        // The count may arrive as text or number; it is turned into text here and parsed below, so
        // a count of 12 gives the title followed by "（12）".
        const std::string count = item->groupDic ? sideBarText(*item->groupDic, "group_count") : std::string();
        if (cellTitle())
            cellTitle()->setText(base::format("%@ （%ld）", item->itemTitle.value_or(""),
                                              static_cast<long>(base::longLongValue(count))));
    } else if (id == DS::kGame) {
        showPicture("icon_frs_side_game");
    } else if (id == DS::kActivity) {
        showPhoto(item->starActivity ? item->starActivity->icon : std::nullopt, {35, 10, 27, 27});
    } else if (id == DS::kFeeds || id == DS::kGoods) {
        // The two thread lists share this branch. The selected one gets its "visited" icon and a
        // theme colour for its title; the other keeps the colour set above.
        const bool feeds = id == DS::kFeeds;
        if (item->selected)
            showPicture(feeds ? "icon_frs_side_trend_visited" : "icon_frs_side_ess_visited");
        else
            showPicture(feeds ? "icon_frs_side_trend_link" : "icon_frs_side_ess_link");
        if (item->selected && cellTitle())
            cellTitle()->setTextColor(ZQCResColor::colorForKey(feeds ? "E" : "D", ZQCResColor::ColorType::Other));
    } else if (id == DS::kHistory) {
        showPicture("icon_frs_side_history");
    } else if (id == DS::kForumDetails) {
        showPicture("icon_frs_side_baziliao");
    } else if (id == DS::kForumManager) {
        showPicture("icon_frs_side_bawu");
    } else if (id == DS::kAbstract) {
        showPicture("icon_frs_side_zhaiyao");
    } else if (id == DS::kRecommend) {
        // Without a dictionary the photo view is still shown, only with no URL, so the image of an
        // earlier row is not simply left in place by skipping the call.
        showPhoto(item->recommendDic ? std::optional<std::string>(item->recommendDic->get("avatar").stringOr())
                                     : std::nullopt,
                  {39, 14, 19, 19});
    } else if (id == DS::kFollowing) {
        showPicture("icon_frs_side_close");
    }
}
