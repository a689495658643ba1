/*
 * Ties a user to a tappable portrait view that is built once and then reused. A tap passes the
 * user to deletePersonItemBlock_, which is looked up at tap time, so it can be set after the
 * portrait exists, and a tap without one does nothing.
 */
#include "app/widgets/ZQCPeopleListItem.h"

#include "app/items/ZQCUserItem.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCPersonListTap.h"

namespace {

constexpr double kPortraitSide = 36;
constexpr uint64_t kPortraitImageType = 3;

} // namespace

std::shared_ptr<ZQCPeopleListItem> ZQCPeopleListItem::initWithUserItem(std::shared_ptr<ZQCUserItem> user,
                                                                       ui::IndexPath indexPath) {
    std::shared_ptr<ZQCPeopleListItem> item(new ZQCPeopleListItem(std::move(user), std::move(indexPath)));
    // Done here rather than in the constructor, because the portrait's tap needs a weak reference
    // to an item that already has a shared owner.
    item->headerImageView();
    return item;
}

// The round style is read from the member, as the parameter has been moved from by then; a null
// user gives false.
ZQCPeopleListItem::ZQCPeopleListItem(std::shared_ptr<ZQCUserItem> user, ui::IndexPath indexPath)
    : userItem_(std::move(user)), fromCellIndexPath_(std::move(indexPath)),
      roundStyleHeadView_(userItem_ && userItem_->roundStyleHeadImage) {}

const std::shared_ptr<ZQCImageView>& ZQCPeopleListItem::headerImageView() {
    if (headerImageView_)
        return headerImageView_;
    headerImageView_ = ZQCImageView::create({0, 0, kPortraitSide, kPortraitSide}, kPortraitImageType);
    headerImageView_->setUserInteractionEnabled(true);
    // The item owns the portrait and the portrait its tap, so a strong capture would form a cycle.
    std::weak_ptr<ZQCPeopleListItem> weak = base::weakFrom(*this);
    auto tap = ZQCPersonListTap::initWithTarget(
        weak,
        [weak](ZQCPersonListTap& tap) {
            auto self = weak.lock();
            if (tap.state() != ui::GestureRecognizerState::Ended || !self || !self->deletePersonItemBlock_)
                return;
            // The tap holds the user weakly, but the item keeps it alive. An item made without a
            // user hands the block null.
            self->deletePersonItemBlock_(std::dynamic_pointer_cast<ZQCUserItem>(tap.context()));
        },
        userItem_);
    // A tap on the portrait removes the person: the image view's own tap
    // (for its delegate) gives way to it.
    for (const auto& own : headerImageView_->gestureRecognizers())
        own->requireGestureRecognizerToFail(tap);
    headerImageView_->addGestureRecognizer(tap);
    if (userItem_)
        headerImageView_->setImageWithURL(userItem_->uPhotoURL());
    return headerImageView_;
}
