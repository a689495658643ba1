/*
 * Places the seats of a waiting room evenly on a circle and fills and frees them as users come and
 * go. A layout call builds the seats; entering takes the first free one and stamps it with a
 * rising entry number, and leaving gives it back. The room's owner is not stored but worked out
 * from those numbers on demand. Layout has to come first, since without seats an entrant is
 * silently dropped.
 */
#include "app/groups/ZQCWaitRoomProtraitController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/groups/ZQCChatRoomWaitBottomTipView.h"
#include "app/groups/ZQCWaitRoomProtraitItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint64_t kSeatImageType = 5;

std::shared_ptr<ui::View> seatRing(ZQCImageView& seat) {
    for (const auto& view : seat.subviews()) {
        if (view->tag() == ZQCWaitRoomProtraitController::kRingTag)
            return view;
    }
    return nullptr;
}

// The frame is set before the centre because it also moves the view to the origin. Half the side
// as corner radius keeps the seat round: 30 for a side of 60, 35 for 70.
void resizeSeat(ZQCImageView& seat, ui::Point center, double side) {
    seat.setFrame({0, 0, side, side});
    seat.setCenter(center);
    seat.layer().setCornerRadius(side / 2);
    if (auto ring = seatRing(seat))
        ring->setFrame({0, 0, side, side});
}

} // namespace

// A seat takes its view off the screen when the last holder of the shared item lets go.
ZQCWaitRoomProtraitItem::~ZQCWaitRoomProtraitItem() {
    if (portraitImageView)
        portraitImageView->removeFromSuperview();
}

ZQCWaitRoomProtraitController::ZQCWaitRoomProtraitController() = default;
ZQCWaitRoomProtraitController::~ZQCWaitRoomProtraitController() = default;

std::optional<std::string>
ZQCWaitRoomProtraitController::getPortrailUrlWithPortrailString(const std::optional<std::string>& key) {
    return ZQCChatRoomWaitBottomTipView::getPortrailUrlWithPortrailString(key);
}

std::shared_ptr<ZQCImageView> ZQCWaitRoomProtraitController::createDefualtProtraitView() {
    auto seat = ZQCImageView::create({0, 0, kSeatSide, kSeatSide}, kSeatImageType);
    seat->layer().setCornerRadius(kSeatSide / 2);
    seat->layer().setMasksToBounds(true);
    auto ring = ui::ImageView::create({0, 0, kSeatSide, kSeatSide});
    ring->setTag(kRingTag);
    ring->setHidden(true);
    seat->addSubview(ring);
    return seat;
}

void ZQCWaitRoomProtraitController::layoutAllWaitPortraitWithCircleCenter(ui::Point center, long radius,
                                                                          long numOfPeople,
                                                                          const std::shared_ptr<ui::View>& superView) {
    for (const auto& view : portraitArr_)
        view->removeFromSuperview();
    portraitArr_.clear();
    waitPortraitArr_.clear();
    if (numOfPeople < 1)
        return;
    // Whole degrees only: 4 people give steps of 90, 7 give 51, and the 3 degrees left over widen
    // the last gap.
    const long step = 360 / numOfPeople;
    for (long i = 0; i < numOfPeople; ++i) {
        // With y growing downward, -90 is the top; four seats fall at -90, 0, 90 and 180 degrees,
        // so top, right, bottom, left.
        const long degrees = step * i - 90;
        const float radians = static_cast<float>(degrees) / 180.0f * std::numbers::pi_v<float>;
        const ui::Point seatCenter{center.x + static_cast<double>(radius) * std::cos(radians),
                                   center.y + static_cast<double>(radius) * std::sin(radians)};
        auto view = createDefualtProtraitView();
        view->setCenter(seatCenter);
        if (superView)
            superView->addSubview(view);
        auto seat = std::make_shared<ZQCWaitRoomProtraitItem>();
        seat->protraitCenter = seatCenter;
        seat->displayIndex = i;
        seat->portraitImageView = view;
        waitPortraitArr_.push_back(seat);
        portraitArr_.push_back(view);
    }
}

void ZQCWaitRoomProtraitController::enterOnePeopleWithPortrait(const std::optional<std::string>& portrait, bool isSelf,
                                                               const std::optional<std::string>& userID) {
    for (const auto& seat : waitPortraitArr_) {
        if (seat->isHavePeople)
            continue;
        seat->isHavePeople = true;
        seat->userID = userID;
        // The counter is not reset by a layout or a new list, so a later entrant compares higher;
        // a full room uses up no number.
        seat->enterIndex = currentHaveEnterNum_++;
        auto& view = *seat->portraitImageView;
        const double side = isSelf ? kOwnSeatSide : kSeatSide;
        resizeSeat(view, seat->protraitCenter, side);
        if (auto ring = std::dynamic_pointer_cast<ui::ImageView>(seatRing(view))) {
            ring->setImage(ZQCSkinImage::imageForKey(isSelf ? "stroke_circle_70" : "stroke_circle_60"));
            ring->setHidden(false);
        }
        if (portrait)
            view.setImageWithURL(getPortrailUrlWithPortrailString(portrait));
        return;
    }
}

// enterIndex keeps its old value here, so readers must look at isHavePeople first.
void ZQCWaitRoomProtraitController::freeSeat(ZQCWaitRoomProtraitItem& seat) {
    seat.isHavePeople = false;
    seat.userID.reset();
    auto& view = *seat.portraitImageView;
    if (auto ring = seatRing(view))
        ring->setHidden(true);
    resizeSeat(view, seat.protraitCenter, kSeatSide);
}

void ZQCWaitRoomProtraitController::exitWaitChatRoomWithUserID(const std::optional<std::string>& userID) {
    // Free seats have no user id, so a missing id would match every one of them.
    if (!userID)
        return;
    for (const auto& seat : waitPortraitArr_) {
        if (seat->userID != userID)
            continue;
        freeSeat(*seat);
        // A picture still loading could otherwise land in the seat after its user left.
        seat->portraitImageView->cancelCurrentImageLoad();
        seat->portraitImageView->setImage(nullptr);
    }
}

void ZQCWaitRoomProtraitController::disPlayHaveEnterPeopleWithArr(const std::shared_ptr<base::Array>& users) {
    // A missing or empty list leaves the current seating as it is instead of clearing it.
    if (!users || users->count() == 0)
        return;
    // The list replaces the seating: everyone is unseated, then seated anew with fresh numbers, so
    // the first user seated from it becomes the owner.
    for (const auto& seat : waitPortraitArr_)
        freeSeat(*seat);
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    for (const auto& value : *users) {
        auto user = value.objectAs<ZQCIMMsgUserItem>();
        if (!user)
            continue;
        enterOnePeopleWithPortrait(user->portrait, me && user->userId == me, user->userId);
    }
}

// Finds the taken seat with the lowest entry number. With users numbered 4, 5 and 6, number 5
// becomes owner once 4 leaves. An empty room or a missing own id gives false.
bool ZQCWaitRoomProtraitController::selfIsChatRoomGroupOwner() const {
    const ZQCWaitRoomProtraitItem* owner = nullptr;
    for (const auto& seat : waitPortraitArr_) {
        if (seat->isHavePeople && (!owner || seat->enterIndex < owner->enterIndex))
            owner = seat.get();
    }
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    return owner && me && owner->userID == me;
}
