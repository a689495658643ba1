#include "app/forumheader/ZQCFrsSideBarCell.h"

#include "app/forumheader/ZQCFrsSideBarDataSource.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <string_view>

namespace {

constexpr uint32_t kSideBarTextColour = 0x9bafcc;

std::string sideBarText(const base::Dictionary& dictionary, std::string_view key) {
    auto value = dictionary.get(key);
    if (const auto* text = value.string())
        return *text;
    return value.isNothing() || value.isNull() ? std::string() : std::to_string(value.int64Value());
}

std::shared_ptr<ui::Label> sideBarLabel(double size, double alpha) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ui::Color::hex(kSideBarTextColour, alpha));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

double ZQCFrsSideBarCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCFrsSideBarItem>() ? kRowHeight : 0;
}

void ZQCFrsSideBarCell::extraSetup() {
    if (photoView_)
        return;
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(ui::Color::white(1, 0.05));
    setSelectedBackgroundView(selected);
    photoView_ = ZQCImageView::create({35, 10, 27, 27}, 1);
    photoView_->setHidden(true);
    levelView_ = ui::View::create({0, 0, 275, 30});
    levelView_->setHidden(true);
    levelNameLabel_ = sideBarLabel(15, 1);
    currentLabel_ = sideBarLabel(15, 0.7);
    totalLabel_ = sideBarLabel(12, 0.7);
    levelView_->addSubview(levelNameLabel_);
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

void ZQCFrsSideBarCell::showPhoto(const std::optional<std::string>& url, const ui::Rect& frame) {
    if (cellImageView())
        cellImageView()->setHidden(true);
    photoView_->setFrame(frame);
    photoView_->setImageWithURL(url);
    photoView_->setHidden(false);
    levelView_->setHidden(true);
}

void ZQCFrsSideBarCell::showLevel(const base::Dictionary& exp) {
    if (cellImageView())
        cellImageView()->setHidden(true);
    photoView_->setHidden(true);
    levelView_->setHidden(false);
    levelNameLabel_->setText(sideBarText(exp, "level_name"));
    levelNameLabel_->sizeToFit();
    levelNameLabel_->setFrame({61, 0, levelNameLabel_->frame().size.width, 17});
    currentLabel_->setText(sideBarText(exp, "cur_score"));
    currentLabel_->sizeToFit();
    auto current = currentLabel_->frame();
    current.origin = {levelNameLabel_->frame().maxX() + 51, -3};
    currentLabel_->setFrame(current);
    totalLabel_->setText(base::format("/%@", sideBarText(exp, "levelup_score")));
    totalLabel_->sizeToFit();
    auto total = totalLabel_->frame();
    total.origin = {current.maxX() + 1, -1};
    totalLabel_->setFrame(total);
}

void ZQCFrsSideBarCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(object);
    if (!item)
        return;
    using DS = ZQCFrsSideBarDataSource;
    const std::string id = item->itemIdentifier.value_or("");
    if (cellTitle())
        cellTitle()->setTextColor(ui::Color::hex(kSideBarTextColour));

    if (id == DS::kExp) {
        if (item->expDic)
            showLevel(*item->expDic);
    } else if (id == DS::kGroup) {
        showPicture("icon_frs_side_bagroup");
        const std::string count = item->groupDic ? sideBarText(*item->groupDic, "group_count") : std::string();
        if (cellTitle())
            cellTitle()->setText(base::format("%@ （%ld）", item->itemTitle.value_or(""),
                                              static_cast<long>(base::longLongValue(count))));
    } else if (id == DS::kGame) {
        showPicture("icon_frs_side_game");
    } else if (id == DS::kActivity) {
        showPhoto(item->starActivity ? item->starActivity->icon : std::nullopt, {35, 10, 27, 27});
    } else if (id == DS::kFeeds || id == DS::kGoods) {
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
        showPhoto(item->recommendDic ? std::optional<std::string>(item->recommendDic->get("avatar").stringOr())
                                     : std::nullopt,
                  {39, 14, 19, 19});
    } else if (id == DS::kFollowing) {
        showPicture("icon_frs_side_close");
    }
}
