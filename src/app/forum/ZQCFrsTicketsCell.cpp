#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"
#include "app/forumheader/ZQCFrsTicketRedPoint.h"

#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// Room the label leaves at the row's right end.
constexpr double kLabelRightMargin = 40;
} // namespace

void ZQCFrsTicketsCell::setupUI() {
    ticketView_ = ZQCFrsTicketView::create({0, 0, static_cast<double>(ZQCScreenWidth()), kHeight});
    contentView()->addSubview(ticketView_);
}

void ZQCFrsTicketsCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    auto star = std::dynamic_pointer_cast<ZQCStarInfo>(object);
    if (!star)
        return;
    const std::string forum = star->baName.value_or("");
    const auto& label = ticketView_->ticketLabel();
    label->setText(forum + "吧巡演票务");
    // From the full width each time: a reused row's label is not kept as
    // narrow as the forum name before.
    auto frame = label->frame();
    frame.size.width = ticketView_->bounds().size.width - frame.x() - kLabelRightMargin;
    frame.size.width = std::min(frame.size.width, label->sizeThatFits(frame.size).width);
    label->setFrame(frame);
    const auto& redPoint = ticketView_->redPointIcon();
    auto pointFrame = redPoint->frame();
    pointFrame.origin.x = frame.maxX() + kRedPointGap;
    redPoint->setFrame(pointFrame);

    ticketAccessedKey_ = ZQCFrsTicketRedPoint::accessedKey(forum);
    ticketTimeKey_ = ZQCFrsTicketRedPoint::timeKey(forum);
    forumName_ = forum;
    // Decided from the stored marker every time, so a reused cell never
    // keeps another forum's red point.
    redPoint->setHidden(
        !ZQCFrsTicketRedPoint::shouldShow(forum, star->ticket ? star->ticket->ticketTime : std::nullopt));
}

void ZQCFrsTicketsCell::touchEndTicketView() {
    ticketView_->redPointIcon()->setHidden(true);
    if (!ticketAccessedKey_.empty())
        ZQCFrsTicketRedPoint::markOpened(forumName_);
}
