/*
 * Stacks the optional rows under the forum header and sizes the block to fit them. bindData walks
 * the keys in display order, creating, filling or dropping each row, and passes a running y
 * through placeRow, which also draws the dividers. The final y becomes the frame height, and
 * heightOfView reads it from there. Taps on groups and tickets go to the weakly held controller,
 * and star activities open their links through ZQCFrsHeaderLinks.
 */
#include "app/forumheader/ZQCFrsHeaderExtensionView.h"
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderExtensionRows.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"
#include "app/forumheader/ZQCFrsTicketRedPoint.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/themes/ZQCResColor.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

// The superview holds its own reference, so resetting the pointer alone would leave the row on
// screen. A null row is accepted, which lets bindData call this each time a key is missing.
template <class Row> void dropRow(std::shared_ptr<Row>& row) {
    if (!row)
        return;
    row->removeFromSuperview();
    row.reset();
}

// Accepts the flag as text or number: "1" and 1 are true, while "0", 0, a missing value and other
// types are false.
bool extensionFlag(const base::Value& value) {
    if (value.isString())
        return base::longLongValue(value.stringOr()) != 0;
    return value.isNumber() && value.int64Value() != 0;
}

} // namespace

std::shared_ptr<ZQCFrsHeaderExtensionView> ZQCFrsHeaderExtensionView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsHeaderExtensionView>(new ZQCFrsHeaderExtensionView(frame));
    // loadView takes a weak pointer to the view, so it runs after the shared pointer has taken
    // ownership.
    view->loadView();
    return view;
}

// This is the one place that creates the groups row. A view created in visitor mode therefore has
// no groupView_ for its whole life, and bindData has to check for null.
void ZQCFrsHeaderExtensionView::loadView() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    groupView_ = ZQCFrsGroupView::create({0, 0, ZQCFrsHeaderSkin::fullWidth(), 46});
    groupView_->groupBtn()->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { touchEndGroupView(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(groupView_);
}

// Each divider is inset by 10 points on both sides and recorded in lineArray_, so that removeLines
// can find it.
void ZQCFrsHeaderExtensionView::addLine(double y) {
    auto line = ui::ImageView::create({10, y, frame().width() - 20, ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(line);
    lineArray_.push_back(std::move(line));
}

void ZQCFrsHeaderExtensionView::removeLines() {
    for (const auto& line : lineArray_)
        line->removeFromSuperview();
    lineArray_.clear();
}

// Uses the current height, so it belongs after bindData. The next bindData removes this line
// together with the dividers.
void ZQCFrsHeaderExtensionView::showBottomLine() {
    addLine(heightOfView());
}

// Moves a row to y and advances y by its height; x and size stay. The first row gets no divider:
// with heights 54 and 41, the first sits at 0 without a line, the second at 54 with a line at 54,
// and y ends at 95. The row must already be a subview, so that the line added here lies over its
// top edge.
void ZQCFrsHeaderExtensionView::placeRow(ui::View& row, double height, double& y, bool& placed) {
    auto frame = row.frame();
    row.setFrame({frame.x(), y, frame.width(), frame.height()});
    if (placed)
        addLine(y);
    y += height;
    placed = true;
}

// Null data acts like a dictionary without keys: the optional rows go, and a groups row shows a
// count of 0. The old dividers are removed first because their positions depend on which rows this
// binding places.
void ZQCFrsHeaderExtensionView::bindData(const std::shared_ptr<base::Dictionary>& data) {
    removeLines();
    const auto value = [&](const char* key) { return data ? data->get(key) : base::Value(); };
    const double width = ZQCFrsHeaderSkin::fullWidth();
    double y = 0;
    bool placed = false;

    if (const auto code = value("topcode")) {
        if (!topCodeView_) {
            topCodeView_ = ZQCFrsTopCodeView::create({0, 0, width, 54});
            addSubview(topCodeView_);
        }
        topCodeView_->bindData(code);
        placeRow(*topCodeView_, topCodeView_->heightOfView(), y, placed);
    } else {
        dropRow(topCodeView_);
    }
    if (const auto news = value("newsInfo")) {
        if (!infoView_) {
            infoView_ = ZQCFrsNewInfoView::create({0, 0, width, 41});
            addSubview(infoView_);
        }
        infoView_->bindData(news);
        placeRow(*infoView_, infoView_->heightOfView(), y, placed);
    } else {
        dropRow(infoView_);
    }
    if (groupView_ && !ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        const auto group = value("group");
        // setGroupData keeps the old count when it finds none, so a missing group is passed on as
        // "0" to overwrite it.
        groupView_->setGroupData(group ? group : base::Value(base::Dictionary::create({{"group_count", "0"}})));
        placeRow(*groupView_, groupView_->heightOfView(), y, placed);
    }
    if (extensionFlag(value("hasGame"))) {
        if (!gameView_) {
            gameView_ = ZQCFrsGameView::create({0, 0, width, 46});
            addSubview(gameView_);
        }
        const auto name = value("gameName");
        // "hasGame" alone decides whether the row exists; without a text name the row keeps the
        // name it has.
        if (name.isString())
            gameView_->setGameName(name.stringOr());
        placeRow(*gameView_, gameView_->heightOfView(), y, placed);
    } else {
        dropRow(gameView_);
    }
    const auto ticketValue = value("ticket");
    if (auto ticket = ticketValue.objectAs<ZQCCommonTicketItem>()) {
        if (!ticketView_) {
            ticketView_ = ZQCFrsTicketView::create({0, 0, width, 46});
            addSubview(ticketView_);
        }
        const std::string forum = value("baName").stringOr();
        auto label = ticketView_->ticketLabel();
        label->setText(forum + "吧巡演票务");
        const auto labelFrame = label->frame();
        const double textWidth = label->sizeThatFits({labelFrame.width(), labelFrame.height()}).width;
        label->setFrame({labelFrame.x(), labelFrame.y(), std::min(textWidth, labelFrame.width()), labelFrame.height()});
        auto point = ticketView_->redPointIcon()->frame();
        // The red point follows the text with a gap of 6: a label ending at 120 puts it at 126.
        ticketView_->redPointIcon()->setFrame({label->frame().maxX() + 6, point.y(), point.width(), point.height()});
        // Kept because touchEndTicketView has to mark this forum as opened later, when the data is
        // no longer at hand.
        ticketForum_ = forum;
        ticketAccessedKey_ = ZQCFrsTicketRedPoint::accessedKey(forum);
        ticketTimeKey_ = ZQCFrsTicketRedPoint::timeKey(forum);
        ticketView_->redPointIcon()->setHidden(!ZQCFrsTicketRedPoint::shouldShow(forum, ticket->ticketTime));
        placeRow(*ticketView_, static_cast<double>(ticketView_->heightOfView()), y, placed);
    } else {
        dropRow(ticketView_);
    }
    const auto activitiesValue = value("starActivities");
    const auto activities = activitiesValue.array();
    if (activities && !activities->empty()) {
        if (!starActivityView_) {
            starActivityView_ =
                ZQCStarActivityView::create({0, 0, width, static_cast<double>(activities->count()) * 46});
            // The block is owned by a row that this view owns, so a shared pointer to this view
            // would form a cycle and keep both alive. The captured array is the one the rows are
            // built from, which makes the tapped index fit it.
            starActivityView_->setStarActivityBlock(
                [weak = base::weakFrom(*this), activities](int64_t index) {
                    if (auto self = weak.lock())
                        self->openStarActivity(index, activities);
                });
            addSubview(starActivityView_);
            starActivityView_->bindStarActivities(activities);
        }
        placeRow(*starActivityView_, static_cast<double>(starActivityView_->heightOfView()), y, placed);
    } else {
        dropRow(starActivityView_);
    }
    auto own = frame();
    setFrame({own.x(), own.y(), own.width(), y});
}

// The page is held weakly and may be gone, and it must also say that it answers this tap.
void ZQCFrsHeaderExtensionView::touchEndGroupView() {
    auto page = controller_.lock();
    if (page && page->answersGroupCellClick())
        page->groupCellClick();
}

// The ticket is marked as opened and the red point hidden before the page is asked, so both happen
// even when no page answers.
void ZQCFrsHeaderExtensionView::touchEndTicketView() {
    if (ticketForum_)
        ZQCFrsTicketRedPoint::markOpened(*ticketForum_);
    if (ticketView_)
        ticketView_->redPointIcon()->setHidden(true);
    auto page = controller_.lock();
    if (page && page->answersTicketViewClick())
        page->ticketViewClick();
}

// An entry of another type has no item and opens nothing. A missing url becomes empty text, which
// openLink refuses.
void ZQCFrsHeaderExtensionView::openStarActivity(int64_t index, const std::shared_ptr<base::Array>& activities) {
    if (index < 0 || static_cast<size_t>(index) >= activities->count())
        return;
    auto item = (*activities)[static_cast<size_t>(index)].objectAs<ZQCStarActivityItem>();
    auto page = controller_.lock();
    if (item && page && page->answersStarActivityLinks())
        ZQCFrsHeaderLinks::openLink(page->headerViewController(), item->url.value_or(""));
}

// The colour is fetched again on each layout pass, which is how the background takes up a changed
// skin.
void ZQCFrsHeaderExtensionView::layoutSubviews() {
    ui::View::layoutSubviews();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
}
