/*
 * Shows a drop-down menu: a table that unfolds from zero height over a dimmed background, with its
 * rows kept by a separate data source. Items enter through bindMenuItems and showMenuList unfolds
 * the table; a tap or pan on the background, or the choice of a row, folds it and tells the
 * delegate. Showing and hiding share needRemove_, which decides at the end of a fold whether the
 * view leaves its parent. The marks are kept on the item objects, which are shared with whoever
 * bound them.
 */
#include "app/widgets/ZQCMenuListView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr const char* kMenuCellIdentifier = "ZQCMenuCell";

} // namespace

// MARK: - Data source

void ZQCMenuDataSource::bindMenuItems(const std::vector<std::shared_ptr<ZQCMenuItem>>& items) {
    // Each list becomes a new section after the earlier ones instead of replacing them, so binding
    // two lists shows both. An empty list adds no section.
    if (!items.empty())
        sections_.push_back(items);
}

void ZQCMenuDataSource::changeStatus(const std::shared_ptr<ZQCMenuItem>& item) {
    // With no item the old marks stay, so a selection outside the bound items changes nothing.
    if (!item)
        return;
    if (!sections_.empty()) {
        for (const auto& each : sections_.front())
            each->isMark = false;
    }
    item->isMark = true;
}

std::shared_ptr<ZQCMenuItem> ZQCMenuDataSource::itemAt(const ui::IndexPath& indexPath) const {
    // A path outside the bound items gives null instead of reading past the vectors, and both
    // changeStatus and cellForRow accept that.
    if (indexPath.section() < 0 || indexPath.section() >= static_cast<long>(sections_.size()))
        return nullptr;
    const auto& rows = sections_[indexPath.section()];
    return indexPath.row() >= 0 && indexPath.row() < static_cast<long>(rows.size()) ? rows[indexPath.row()] : nullptr;
}

long ZQCMenuDataSource::numberOfRows(ui::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(sections_.size()) ? static_cast<long>(sections_[section].size())
                                                                         : 0;
}

std::shared_ptr<ui::TableViewCell> ZQCMenuDataSource::cellForRow(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kMenuCellIdentifier);
    if (!cell)
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kMenuCellIdentifier);
    auto item = itemAt(indexPath);
    // The cells' common background, over the dimmed screen.
    auto background = ZQCResColor::bgLineColorForKey("D");
    cell->setBackgroundColor(background);
    cell->contentView()->setBackgroundColor(background);
    auto& label = cell->textLabel();
    label->setFont(ZQCResFont::fontForKey("D"));
    label->setBackgroundColor(ui::Color::clear());
    if (item) {
        label->setText(item->menuTitle);
        // Colour and accessory are set for unmarked items as well, because a reused cell could
        // otherwise keep the checkmark of its former row.
        label->setTextColor(item->isMark ? ZQCResColor::linkTipColorForKey("A") : ZQCResColor::contColorForKey("C"));
        cell->setAccessoryType(item->isMark ? ui::TableViewCellAccessoryType::Checkmark
                                            : ui::TableViewCellAccessoryType::None);
    }
    return cell;
}

// MARK: - View

std::shared_ptr<ZQCMenuListView> ZQCMenuListView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCMenuListView>(new ZQCMenuListView(frame));
    // build calls sharedFrom, which needs a shared pointer to own the view already, so this cannot
    // move into the constructor.
    view->build();
    return view;
}

ZQCMenuListView::~ZQCMenuListView() {
    // The table can outlive this view if someone else holds it, so it is detached from both of its
    // helpers here.
    tableView_->setDelegate({});
    tableView_->setDataSource({});
}

void ZQCMenuListView::build() {
    dataSource_ = std::make_shared<ZQCMenuDataSource>();
    double width = static_cast<double>(ZQCScreenWidth());
    // The table starts with no height and stays folded until showMenuList runs.
    tableView_ = ui::TableView::create({0, 0, width, 0}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAlpha(0.9);
    tableView_->setDataSource(dataSource_);
    tableView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(base::sharedFrom(*this)));

    bkgView_ = ui::View::create({0, 0, width, bounds().size.height});
    bkgView_->setBackgroundColor(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::Content, 0.3));
    std::weak_ptr<ZQCMenuListView> weak = base::sharedFrom(*this);
    bkgView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleHideMenuList();
    }));
    bkgView_->addGestureRecognizer(ui::PanGestureRecognizer::create(weak, [weak](ui::PanGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleHideMenuList();
    }));
    // The background goes in first, so the table lies above it and a touch on a row does not land
    // on the background.
    addSubview(bkgView_);
    addSubview(tableView_);
}

void ZQCMenuListView::bindMenuItems(const std::vector<std::shared_ptr<ZQCMenuItem>>& items) {
    if (items.empty())
        return;
    dataSource_->bindMenuItems(items);
    tableView_->reloadData();
}

double ZQCMenuListView::droppedHeight() const {
    long rows = 0;
    for (const auto& section : dataSource_->sections())
        rows += static_cast<long>(section.size());
    // Rows of all sections are added up and capped at kMaxVisibleRows. Sections of 2 and 1 rows
    // count as 3 and, within the cap, give three row heights; the rows past the cap have to be
    // scrolled to.
    return ZQCMenuDataSource::kRowHeight * double(std::min(rows, kMaxVisibleRows));
}

void ZQCMenuListView::showMenuList() {
    needRemove_ = false;
    tableView_->reloadData();
    // Set outside the animation, so the unfolding starts from zero height even if the menu was
    // already open.
    tableView_->setFrame({frame().x(), 0, frame().size.width, 0});
    double height = droppedHeight();
    std::weak_ptr<ZQCMenuListView> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(kFoldDuration, [weak, height] {
        if (auto self = weak.lock()) {
            auto frame = self->tableView_->frame();
            frame.size.height = height;
            self->tableView_->setFrame(frame);
        }
    });
}

void ZQCMenuListView::hideMenuList() {
    needRemove_ = true;
    std::weak_ptr<ZQCMenuListView> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(
        kFoldDuration,
        [weak] {
            if (auto self = weak.lock()) {
                auto frame = self->tableView_->frame();
                frame.size.height = 0;
                self->tableView_->setFrame(frame);
            }
        },
        [weak](bool) {
            // A showing during the fold keeps the menu where it is.
            if (auto self = weak.lock(); self && self->needRemove_)
                self->removeFromSuperview();
        });
}

void ZQCMenuListView::handleHideMenuList() {
    // Keeps the view alive to the end of the method, since the delegate may drop the last other
    // reference to it.
    auto protector = base::sharedFrom(*this);
    hideMenuList();
    if (auto delegate = delegate_.lock())
        delegate->menuListHide();
}

void ZQCMenuListView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto protector = base::sharedFrom(*this);
    // The delegate hears of the hiding first and of the chosen row last. The protector above spans
    // both calls, because members are still used after the first.
    handleHideMenuList();
    dataSource_->changeStatus(dataSource_->itemAt(indexPath));
    tableView_->reloadData();
    if (auto delegate = delegate_.lock())
        delegate->subMenuDidSelected(indexPath.row());
}

void ZQCMenuListView::reSetTheViewColor() {
    if (!bkgView_)
        return;
    // The background view keeps the colour it was given, so it is set again, while the rows pick
    // up their colours when the reload configures their cells.
    bkgView_->setBackgroundColor(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::Content, 0.3));
    tableView_->reloadData();
}
