// The replies drawn inside a floor and its more-replies line.

#include "app/thread/ZQCPBCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCLBSLocationView.h"
#include "app/cells/ZQCPBSignatureView.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/themes/ZQCResColor.h"
#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

using namespace FMExtension;

namespace {

// showMoreCommentsButtonView finds the label and the button by these tags inside the line
// productReplyButtonView makes.
constexpr long kMoreLabelTag = 301;
constexpr long kMoreButtonTag = 302;

} // namespace

// Makes a reply view with no height yet; reloadInnerFloor gives it its frame. floorIndex has to be
// the reply's position in replyFloorArray, because clickFloorContentView reads it back to find the
// reply.
std::shared_ptr<ZQCFloorContentView> ZQCPBCell::makeReplyView(int64_t floorIndex) {
    auto view = ZQCFloorContentView::create({55, 0, width(*this) - 55, 0});
    view->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view->setDelegate(
        std::static_pointer_cast<MZQCFloorContentViewDelegate>(std::static_pointer_cast<ZQCPBCell>(sharedView())));
    view->setIsPBFloorCell(true);
    view->setFloorAndFloorNum(floorIndex);
    // The cell owns the view and the view keeps the blocks, so a strong pointer in them would keep
    // the cell alive for good.
    std::weak_ptr<ZQCPBCell> weak = std::static_pointer_cast<ZQCPBCell>(sharedView());
    view->setFloorClickBlock([weak](const base::Value& value, const std::string& kind) {
        auto cell = weak.lock();
        if (!cell)
            return;
        // A value that is not a string is passed on as nothing, and kinds other than "at" and
        // "url" are ignored.
        const auto* text = value.string();
        if (kind == "at") {
            cell->gotoPersonalCenterWith(text ? std::optional<std::string>(*text) : std::nullopt);
        } else if (kind == "url") {
            if (auto host = cell->actionHost())
                host->clickUrlWithUrl(text ? std::optional<std::string>(*text) : std::nullopt);
        }
    });
    view->setFloorForumManagerReturn([weak, floorIndex](const std::string& replyId) {
        if (auto cell = weak.lock())
            cell->managerButtonClick(true, replyId, floorIndex);
    });
    return view;
}

// These two views are made once and used again on each reload, while views from the third reply on
// are made anew. It has to run before reloadInnerFloor, which uses both without a check.
void ZQCPBCell::setUpReplyViews() {
    firstFloorContentView_ = makeReplyView(0);
    secondFloorContentView_ = makeReplyView(1);
}

// The room the bubble takes below the text: its bottom inset, plus what the drawn bubble lacks to
// its minimum height. Insets of 10 and 8 around a text of 20 draw 38, so a minimum of 50 gives 8 +
// 12 = 20. The top inset is not in the result, since callers add it to the text view's bottom.
double ZQCPBCell::bubbleExtra() const {
    if (!iPbCellItem_ || !iPbCellItem_->isHavingBubbleImg() || !pbRichTextView_)
        return 0;
    const ui::EdgeInsets insets = iPbCellItem_->getBubbleImg();
    double extra = insets.bottom;
    const auto minimum = static_cast<double>(iPbCellItem_->getBubbleImgMinHeight());
    const double drawn = insets.top + height(*pbRichTextView_) + insets.bottom;
    if (minimum >= 1 && minimum > drawn)
        extra += minimum - drawn;
    return extra;
}

// Rebuilds the reply area from the top down: old views out, rights handed on, replies stacked,
// then the more-replies line. It reads the frames of the text and tail views and each reply's
// cached height, so those have to be settled first.
void ZQCPBCell::reloadInnerFloor() {
    firstFloorContentView_->removeFromSuperview();
    secondFloorContentView_->removeFromSuperview();
    if (moreButtonView_)
        moreButtonView_->removeFromSuperview();
    // floorsToDisplay_ still holds the views of the last reload; they must leave the cell before
    // the list is replaced, or the extra ones would stay on screen.
    for (const auto& view : floorsToDisplay_)
        if (view->superview())
            view->removeFromSuperview();
    const auto& item = iPbCellItem_;
    if (!item)
        return;

    auto host = pbViewController();
    auto answer = host ? host->pbListItem() : nullptr;
    // calculateCellHeight decides the same rights from the item's own forumOwnerType; the two have
    // to agree for the row to reserve the right height.
    const auto ownerType = answer ? answer->forumOwnerType : std::nullopt;
    const bool firstFloor = base::integerValue(item->iFloorNum.value_or("")) == 1;
    // Replies in the first floor get no rights, not even for a forum manager.
    const bool rights =
        (managesForum(ownerType) || item->currentUsrIsFloorOwner || item->isCurrentUserAuthor) && !firstFloor;
    auto applyRights = [&](ZQCFloorContentView& view) {
        if (!rights)
            return;
        if (managesForum(ownerType)) {
            isManager_ = true;
            view.setIsManager(true);
        }
        view.setIsFloorOwner(item->currentUsrIsFloorOwner);
    };
    applyRights(*firstFloorContentView_);
    applyRights(*secondFloorContentView_);

    const double extra = bubbleExtra();
    if (!item->isDisPlayFloor)
        return;

    const size_t replies = item->replyFloorArray ? item->replyFloorArray->count() : 0;
    floorsToDisplay_ = {firstFloorContentView_, secondFloorContentView_};
    if (item->moreFloorShouldDisplay) {
        // The two kept views are already in the list, so new ones start at index 2.
        for (size_t i = 2; i < std::min(replies, kMaxRepliesInFloor); ++i) {
            auto view = makeReplyView(static_cast<int64_t>(i));
            applyRights(*view);
            floorsToDisplay_.push_back(view);
        }
    }
    for (size_t k = 0; k < floorsToDisplay_.size(); ++k) {
        // The list holds two views even when there are fewer replies. A view without a reply stays
        // out of the content view, which showMoreCommentsButtonView relies on.
        auto reply = k < replies ? (*item->replyFloorArray)[k].objectAs<ZQCFloorItem>() : nullptr;
        if (!reply)
            continue;
        double y = 0;
        // The first reply goes below everything that follows the text; the later ones go directly
        // below the view before them. A text ending at 100 with no bubble and a tail 17 high put
        // the first reply at 100 + 12 + 17 + 7 = 136.
        if (k == 0) {
            y = extra + bottom(*pbRichTextView_) + 12;
            if (item->tailInfoItem)
                y += height(*roravaTailView_) + 7;
            if (item->iSignatureRichTextVO)
                y += ZQCPBSignatureView::signatureHeight(item->iSignatureRichTextVO) + 5;
            if (item->locationItem && item->locationItem->name && !item->locationItem->name->empty())
                y += ZQCLBSLocationView::calHeight(1) + 7;
        } else {
            y = bottom(*floorsToDisplay_[k - 1]);
        }
        auto& view = floorsToDisplay_[k];
        view->setFrame({55, y, static_cast<double>(getZQCScreenWidth()) - 70, std::max(reply->cellHeight, 0.0)});
        contentView()->addSubview(view);
        view->setFloorCellData(reply);
        // Set once more so that the frame holds even if filling the view changed it.
        view->setFrame({55, y, static_cast<double>(getZQCScreenWidth()) - 70, std::max(reply->cellHeight, 0.0)});
    }

    const auto shown = static_cast<int64_t>(std::min(replies, kMaxRepliesInFloor));
    const int64_t count = base::integerValue(item->iReplayNum.value_or(""));
    // An unfolded floor names the replies beyond those shown: 15 in all with 10 shown leave 5. A
    // folded one shows two, so 5 in all leave 3, and it needs at least three stored replies to
    // offer the line.
    if (item->moreFloorShouldDisplay && count >= 11 && count > shown)
        showCommentButtonViewWithNumber(count - shown);
    else if (!item->moreFloorShouldDisplay && shown >= 3 && count >= 3)
        showCommentButtonViewWithNumber(count - 2);
    else if (moreButtonView_)
        moreButtonView_->setHidden(true);
}

// Both steps use moreButtonView_ directly, so it has to exist by now.
void ZQCPBCell::showCommentButtonViewWithNumber(int64_t count) {
    moreButtonView_->setHidden(false);
    showMoreCommentsButtonView(count);
}

void ZQCPBCell::showMoreCommentsButtonView(int64_t count) {
    std::shared_ptr<ZQCFloorContentView> last = floorsToDisplay_.empty() ? nullptr : floorsToDisplay_.back();
    // The last view in the row: a missing reply leaves its view out.
    for (auto it = floorsToDisplay_.rbegin(); it != floorsToDisplay_.rend(); ++it)
        if ((*it)->superview()) {
            last = *it;
            break;
        }
    // With no reply view in the cell the line goes below the text and its bubble instead.
    const double top = last && last->superview() ? bottom(*last) + 12 : bottom(*pbRichTextView_) + 12 + bubbleExtra();
    setTop(*moreButtonView_, top);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(moreButtonView_->viewWithTag(kMoreLabelTag))) {
        label->setText("更多" + std::to_string(count) + "条回复...");
        // The order matters: the new text sets the width, the width decides where the label starts
        // when its right edge is 19 from the cell's, and the button then takes the final frame so
        // the whole label can be tapped.
        label->sizeToFit();
        setRight(*label, width(*this) - 19);
        if (auto button = moreButtonView_->viewWithTag(kMoreButtonTag))
            button->setFrame(label->frame());
    }
    // reloadInnerFloor has taken the line out, so it usually has to be added again.
    if (!moreButtonView_->superview())
        contentView()->addSubview(moreButtonView_);
}

// The line's height of 27 is what calculateCellHeight adds for it, so the two have to change
// together.
std::shared_ptr<ui::View> ZQCPBCell::productReplyButtonView() {
    const double w = width(*this);
    auto line = ui::View::create({0, 0, w, 27});
    line->setBackgroundColor(ui::Color::clear());
    auto button = ui::Button::create(ui::ButtonType::Custom, {15, 0, w - 34, 12});
    button->setBackgroundColor(ui::Color::clear());
    button->setTag(kMoreButtonTag);
    std::weak_ptr<ZQCPBCell> weak = std::static_pointer_cast<ZQCPBCell>(sharedView());
    button->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto cell = weak.lock())
                cell->onMoreButton();
        },
        ui::ControlEvent::TouchUpInside);
    auto label = ui::Label::create({15, 0, w - 34, 12});
    label->setBackgroundColor(ui::Color::clear());
    label->setTag(kMoreLabelTag);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    setRight(*label, w - 19);
    line->addSubview(label);
    // Added after the label so that it lies on top and gets the touch.
    line->addSubview(button);
    return line;
}

std::shared_ptr<ui::View> ZQCPBCell::productReplyLoadingView() {
    const double w = static_cast<double>(getZQCScreenWidth());
    auto line = ui::ImageView::create({0, 0, w, 40});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    auto label = ui::Label::create({120, 0, 80, 40});
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setText("正在加载...");
    label->setFont(ui::Font::systemFont(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ZQCResColor::contColorForKey("F"));
    line->addSubview(label);
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    setTop(*spinner, 10);
    // The spinner starts where the label ends, at 120 + 80 = 200.
    setLeft(*spinner, right(*label));
    spinner->setTransform(ui::AffineTransform::scale(0.8, 0.8));
    spinner->startAnimating();
    line->addSubview(spinner);
    return line;
}

// Opens the floor page for the tapped reply. Visitors and a cell without an item get nothing.
void ZQCPBCell::clickFloorContentView(ZQCFloorContentView& view) {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode() || !iPbCellItem_)
        return;
    // The two kept views are known by identity; any other view tells its index by the number
    // makeReplyView gave it.
    const int64_t index = &view == firstFloorContentView_.get()    ? 0
                          : &view == secondFloorContentView_.get() ? 1
                                                                   : view.floorAndFloorNum();
    const auto& replies = iPbCellItem_->replyFloorArray;
    // An index outside the list gives no reply. The page still opens then, at the floor itself,
    // with no reply user or name in the request.
    auto reply = replies && index >= 0 && static_cast<size_t>(index) < replies->count()
                     ? (*replies)[static_cast<size_t>(index)].objectAs<ZQCFloorItem>()
                     : nullptr;
    auto host = pbViewController();
    if (!host)
        return;
    auto answer = host->pbListItem();
    const auto& author = reply ? reply->authorInfo : nullptr;
    ZQCPBFloorPageRequest request;
    request.threadId = answer ? answer->threadId : std::nullopt;
    request.postId = iPbCellItem_->iPostID;
    request.replyUid = author ? author->uID : std::nullopt;
    request.atUserName = author ? author->uNameShow : std::nullopt;
    // The page shares this item with the cell, so a change made there is seen here too.
    request.itemFromPb = iPbCellItem_;
    request.forumOwnerType = answer ? answer->forumOwnerType : std::nullopt;
    // Despite its name, isFloor carries whether the current user owns the floor.
    request.isFloor = iPbCellItem_->currentUsrIsFloorOwner;
    request.isShouldDisPlayReplayView = true;
    request.isManager = managesForum(request.forumOwnerType);
    host->openFloorPage(request);
}
