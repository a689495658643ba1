/*
 * Drives the floor page's table: its rows, their heights, and the loading of further replies. Row
 * 0 is the floor, rows 1 to n are floorDataSource_[0] to [n - 1], and a footer follows once there
 * are replies. Scrolling near the end or pulling at the bottom asks the model for the next page.
 * reloadData() then brings the table in line with the list and keeps the row count in shownRows_,
 * from which its next call tells which rows are new.
 */
#include "app/thread/FloorViewController.h"

#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCFloorModel.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// One identifier for each cell layout, so that a dequeued cell already has the subviews its
// builder looks up by tag.
constexpr const char* kReplyRowIdentifier = "FloorCell";
constexpr const char* kPlainFooterIdentifier = "LoadMorePageCell";
constexpr const char* kLoadingFooterIdentifier = "LoadingPageCell";
constexpr int kLoadingButtonTag = 101;
constexpr int kLoadingIndicatorTag = 102;
// A reply starts at 55 and is 70 narrower than the screen, which leaves 15 on the right: on a 375
// wide screen it runs from 55 to 360. ZQCFloorContentView lays out its text with an inset of 70 as
// well, so the two have to change together.
constexpr double kReplyRowLeft = 55;
constexpr double kReplyRowInset = 70;
// The end of the floor after the first answer: this much above the bottom.
constexpr double kFirstAnswerScrollRoom = 88;
// With fewer replies than this the plain footer is used even while a page loads.
constexpr long kLoadingFooterMinReplies = 3;
constexpr int64_t kPersonalSourceFloorPage = 9;

std::shared_ptr<ui::TableViewCell> floorPagePlainCell(ui::TableView& tableView, const char* identifier) {
    auto cell = tableView.dequeueReusableCell(identifier);
    if (cell)
        return cell;
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    cell->contentView()->setClipsToBounds(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

} // namespace

// Ten replies make 12 rows: the floor, the replies and the footer. Without replies there is no
// footer, just the floor if there is one; before the first answer that can come from itemFromPb_
// alone.
long FloorViewController::numberOfRows(ui::TableView&, long) {
    if (!floorDataSource_.empty())
        return static_cast<long>(floorDataSource_.size()) + 2;
    if (!floorModel_ || !floorModel_->itemlist())
        return itemFromPb_ ? 1 : 0;
    return heldFloor() ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> FloorViewController::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    const long row = indexPath.row();
    if (row == 0)
        return floorRowCell(tableView, indexPath);
    // With ten replies, rows 1 to 10 are replies and row 11 is the footer. heightForRow() has to
    // split the rows in the same way.
    if (row <= static_cast<long>(floorDataSource_.size()))
        return replyRowCell(tableView, row - 1);
    return footerRowCell(tableView);
}

double FloorViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const long row = indexPath.row();
    if (row == 0)
        return floorRowHeight();
    if (row <= static_cast<long>(floorDataSource_.size())) {
        const auto& reply = floorDataSource_[static_cast<size_t>(row - 1)];
        return reply->calculateCellHeight(*reply, isManager_);
    }
    // The height follows the loading state alone, while footerRowCell() also wants three replies,
    // so a shorter list shows the plain footer at the loading height.
    return floorModel_ && floorModel_->isLoading() ? kLoadingFooterHeight : kEndFooterHeight;
}

// An untitled button filling the cell turns taps on its blank parts into closing the row menu. It
// has to go in before the cell's content, because later subviews lie above it and get their
// touches first.
void FloorViewController::addMenuDismissButton(ui::TableViewCell& cell) {
    auto button = ui::Button::create(ui::ButtonType::Custom, cell.bounds());
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    std::weak_ptr<FloorViewController> weak = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    button->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto self = weak.lock())
                self->dismissFloorRowMenu();
        },
        ui::ControlEvent::TouchUpInside);
    cell.contentView()->addSubview(button);
}

std::shared_ptr<ui::TableViewCell> FloorViewController::replyRowCell(ui::TableView& tableView, long index) {
    auto cell = tableView.dequeueReusableCell(kReplyRowIdentifier);
    std::shared_ptr<ZQCFloorContentView> replyView;
    if (cell) {
        replyView = std::dynamic_pointer_cast<ZQCFloorContentView>(cell->contentView()->viewWithTag(kReplyViewTag));
    } else {
        // What stays the same for the life of the cell is set up here, once; what depends on the
        // reply or the index is set below on each showing.
        cell = floorPagePlainCell(tableView, kReplyRowIdentifier);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        addMenuDismissButton(*cell);
        const double width = static_cast<double>(getZQCScreenWidth()) - kReplyRowInset;
        replyView = ZQCFloorContentView::create({kReplyRowLeft, 0, width, 0});
        replyView->setTag(kReplyViewTag);
        replyView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        std::weak_ptr<FloorViewController> weak =
            std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
        replyView->setDelegate(weak);
        // The kind tells how to read the text: for "at" it is a user id that opens a personal
        // page, for "url" an address to follow. A value that is no string, or an empty one, is
        // ignored.
        replyView->setFloorClickBlock([weak](const base::Value& value, const std::string& kind) {
            auto self = weak.lock();
            const auto* text = value.string();
            if (!self || !text || text->empty())
                return;
            if (kind == "at") {
                const auto& answer = self->floorModel_->itemlist();
                self->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                    ZQCPersonalMessageDataConfig::kOpenCommand,
                    base::Value(ZQCPersonalMessageDataConfig::buildWithNavigationController(
                        self->navigationController(), *text, kPersonalSourceFloorPage,
                        answer ? answer->barName : std::nullopt, nullptr, nullptr, true))));
            } else if (kind == "url") {
                self->clickUrlWithUrl(*text);
            }
        });
        cell->contentView()->addSubview(replyView);
    }
    if (!replyView)
        return cell;
    // Both flags have to be set before setFloorCellData(), which reads them to decide whether the
    // manager button shows and with which icon.
    replyView->setIsFloorOwner(isFloor_);
    replyView->setIsManager(isManager_);
    std::weak_ptr<FloorViewController> weak = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    // Set anew on each showing because it captures the index; a reused cell would otherwise act on
    // the reply it showed before.
    replyView->setFloorForumManagerReturn([weak, index](const std::string&) {
        if (auto self = weak.lock())
            self->managerButtonWithFloorIndex(index);
    });
    const auto& reply = floorDataSource_[static_cast<size_t>(index)];
    replyView->setFloorCellData(reply);
    // The reply the opener named keeps a marked background until the row is
    // shown again after the opener's subPostId is gone.
    const bool marked = subPostId_ && reply->iFloorId == subPostId_;
    cell->contentView()->setBackgroundColor(marked ? ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other, 0.05)
                                                   : ZQCResColor::bgLineColorForKey("E"));
    return cell;
}

std::shared_ptr<ui::TableViewCell> FloorViewController::footerRowCell(ui::TableView& tableView) {
    const bool loading = floorModel_ && floorModel_->isLoading();
    if (static_cast<long>(floorDataSource_.size()) < kLoadingFooterMinReplies || !loading) {
        auto cell = tableView.dequeueReusableCell(kPlainFooterIdentifier);
        if (!cell) {
            cell = floorPagePlainCell(tableView, kPlainFooterIdentifier);
            addMenuDismissButton(*cell);
        }
        return cell;
    }
    auto cell = tableView.dequeueReusableCell(kLoadingFooterIdentifier);
    if (!cell) {
        cell = floorPagePlainCell(tableView, kLoadingFooterIdentifier);
        // Built once for each new cell. The button serves as a centred label and takes no touches.
        const double width = static_cast<double>(getZQCScreenWidth());
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, width, kLoadingFooterHeight});
        button->setUserInteractionEnabled(false);
        button->setTag(kLoadingButtonTag);
        button->setTitle(std::string("正在加载..."));
        button->titleLabel()->setFont(ui::Font::systemFont(12));
        button->setTitleColor(ZQCResColor::contColorForKey("D"));
        cell->contentView()->addSubview(button);
        auto indicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
        indicator->setTag(kLoadingIndicatorTag);
        indicator->setTransform(ui::AffineTransform::scale(0.8, 0.8));
        // The title is centred, so its right edge lies at half the sum of both widths, and the
        // indicator starts there: a 60 wide title on a 320 wide screen puts it at 190. Font and
        // title have to be set before the measuring.
        const double titleWidth = button->titleLabel()->sizeThatFits({width, kLoadingFooterHeight}).width;
        auto frame = indicator->frame();
        frame.origin = {(width + titleWidth) / 2, 10};
        indicator->setFrame(frame);
        cell->contentView()->addSubview(indicator);
    }
    // Outside the creation branch, so that the indicator of a reused cell is started too.
    if (auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(
            cell->contentView()->viewWithTag(kLoadingIndicatorTag)))
        indicator->startAnimating();
    return cell;
}

void FloorViewController::reloadData() {
    theTableView_->tableViewDidFinishedLoading();
    const long before = shownRows_;
    const long now = numberOfRows(*theTableView_, 0);
    // After the user's own reply the whole table is reloaded, since reading the last page again
    // can change rows already shown and not just add some. The flag is lowered first, so success
    // is reported once.
    if (pullingReplyData_) {
        pullingReplyData_ = false;
        floorModel_->setShowToastOnError(false);
        ZQCProgressHUD::dismiss();
        ZQCProgressHUD::showSuccessWithStatus("回复成功");
        theTableView_->reloadData();
    } else if (before > 0 && before < now) {
        theTableView_->beginUpdates();
        // Growing from 12 to 22 rows, the old footer at row 11 becomes a reply and is reloaded,
        // and rows 12 to 21 are inserted, the last of them the new footer. The first fill, and a
        // count that is equal or smaller, take the full reload instead.
        theTableView_->reloadRows({ui::IndexPath(0, before - 1)}, ui::TableViewRowAnimation::None);
        std::vector<ui::IndexPath> added;
        for (long row = before; row < now; ++row)
            added.push_back(ui::IndexPath(0, row));
        theTableView_->insertRows(added, ui::TableViewRowAnimation::Top);
        theTableView_->endUpdates();
    } else {
        theTableView_->reloadData();
    }
    // Has to follow whichever branch ran, or the next call would insert the wrong rows. The layout
    // after it is forced so that the content height read below is the new one.
    shownRows_ = now;
    theTableView_->layoutIfNeeded();

    if (bOffsetAnimation_) {
        const double screenHeight = static_cast<double>(getZQCWindowHeight());
        const double content = theTableView_->contentSize().height;
        // For a content height of 1000 and a window of 667 the offset is 1000 - 667 + 88 = 421, so
        // a table as tall as the window ends its content 88 above the bottom. Shorter content is
        // left where it is.
        if (content > screenHeight)
            theTableView_->setContentOffset({0, content - screenHeight + kFirstAnswerScrollRoom}, true);
        bOffsetAnimation_ = false;
    }
    if (bShouldScrollToHightlighted_) {
        contentOffsetToHighlightItem();
        bShouldScrollToHightlighted_ = false;
    }
    // Done after the scrolling above, which works from the table's own content height.
    if (!floorModel_->hasMore()) {
        auto size = theTableView_->contentSize();
        size.height += kEndFooterHeight;
        theTableView_->setContentSize(size);
    }
}

void FloorViewController::contentOffsetToHighlightItem() {
    const auto found = std::find_if(floorDataSource_.begin(), floorDataSource_.end(),
                                    [&](const auto& reply) { return reply->iFloorId == subPostId_; });
    const long index = found == floorDataSource_.end() ? -1 : static_cast<long>(found - floorDataSource_.begin());
    // The reply at index 4 sits in row 5, below the floor's own row. An unknown id gives -1 and
    // goes on to the nudge.
    if (index >= 0 && index + 1 < numberOfRows(*theTableView_, 0)) {
        theTableView_->scrollToRow(ui::IndexPath(0, index + 1), ui::TableViewScrollPosition::None, true);
        return;
    }
    // Not on this page: nudge the list so the scroll handler loads on.
    auto offset = theTableView_->contentOffset();
    // One point is enough for the table to report a scroll. didScroll() then decides by the last
    // visible row whether a page is fetched.
    offset.y += 1;
    theTableView_->setContentOffset(offset, true);
}

// Scrolling calls this many times in a row; the loading check lets one request run at a time, and
// hasMore() ends it after the last page.
void FloorViewController::loadMore() {
    if (floorModel_->hasMore() && !floorModel_->isLoading())
        floorModel_->loadNextPage();
}

void FloorViewController::didScroll(ui::ScrollView& scrollView) {
    theTableView_->tableViewDidScroll(scrollView);
    dismissFloorRowMenu();
    const long held = static_cast<long>(floorDataSource_.size());
    if (held < kPreloadDistance || floorModel_->isLoading())
        return;
    const auto visible = theTableView_->indexPathsForVisibleRows();
    // With 30 replies held, loading starts once row 30 - kPreloadDistance is visible, before the
    // user reaches the end. Lists shorter than that distance have returned above and load through
    // the pull at the bottom.
    if (!visible.empty() && visible.back().row() >= held - kPreloadDistance)
        loadMore();
}

// Dragging the list puts the reply box away, the keyboard before the box itself.
void FloorViewController::willBeginDragging(ui::ScrollView&) {
    if (replyView_ && !replyView_->isHidden()) {
        replyView_->cancelKeyBoard(true);
        replyView_->setHidden(true);
    }
}

void FloorViewController::didEndDragging(ui::ScrollView& scrollView, bool) {
    theTableView_->tableViewDidEndDragging(scrollView);
}

// The pull at the top has no effect here; the one at the bottom loads, subject to the checks in
// loadMore().
void FloorViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) {
}

void FloorViewController::pullingTableViewDidStartLoading(ZQCPullingRefreshTableView&) {
    loadMore();
}
