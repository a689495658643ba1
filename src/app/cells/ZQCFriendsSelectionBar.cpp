/*
 * Specialises the multi-person bar for picking friends, supplying its own background and confirm
 * button. Both views are made on first request and then kept in the fields inherited from the base
 * bar. Adding or deleting a friend takes two steps: the container changes first, and the entry it
 * hands back then drives the update of the visible list.
 */
#include "app/cells/ZQCFriendsSelectionBar.h"

#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>

namespace {

constexpr double kFriendsConfirmWidth = 68;
constexpr double kFriendsConfirmHeight = 32;

} // namespace

std::shared_ptr<ZQCFriendsSelectionBar> ZQCFriendsSelectionBar::create(const ui::Rect& frame) {
    auto bar = std::shared_ptr<ZQCFriendsSelectionBar>(new ZQCFriendsSelectionBar(frame));
    bar->initWithFrame();
    // The empty seat is added after initWithFrame, once the bar has been set up.
    bar->addPlaceHolderHeaderImageView();
    return bar;
}

const std::shared_ptr<ui::View>& ZQCFriendsSelectionBar::mutiAtBgView() {
    if (!mutiAtBgView_) {
        auto background = ui::ImageView::create(MXPExtension::safeResizableImageWithCapInsets(
            ZQCSkinImage::imageForKey("bg_choicechat_face_bar"), {23, 12, 22, 13}));
        // Sized from the bar's bounds at the first call; the autoresizing mask makes it follow
        // later size changes.
        background->setFrame(bounds());
        background->setAlpha(0.85);
        background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        mutiAtBgView_ = background;
    }
    return mutiAtBgView_;
}

const std::shared_ptr<ui::Button>& ZQCFriendsSelectionBar::confirmButton() {
    if (!confirmButton_) {
        // In a bar 320 wide and 50 high the button lands at x 320 - 10 - 68 = 242 and y (50 - 32)
        // / 2 = 9. The flexible left margin keeps the 10 points on its right when the bar widens.
        const ui::Rect bounds = this->bounds();
        makeConfirmButton({bounds.width() - 10 - kFriendsConfirmWidth,
                           std::floor((bounds.height() - kFriendsConfirmHeight) / 2), kFriendsConfirmWidth,
                           kFriendsConfirmHeight},
                          ui::Autoresizing::FlexibleLeftMargin);
    }
    // makeConfirmButton's result is picked up from confirmButton_, so it has to fill that field.
    return confirmButton_;
}

std::shared_ptr<ZQCPeopleListItem> ZQCFriendsSelectionBar::addFriendItem(const std::shared_ptr<ZQCUserItem>& user) {
    if (!user)
        return nullptr;
    // Set before the entry is made from the user. The flag is written to the caller's own object
    // and stays on after the friend is deleted from the bar.
    user->roundStyleHeadImage = true;
    auto entry = addItemInContainer(user, ui::IndexPath());
    addAtPersonInList(entry);
    return entry;
}

void ZQCFriendsSelectionBar::deleteFriendItem(const std::shared_ptr<ZQCUserItem>& user) {
    // A user who has no entry yields null, and the visible list is then left alone.
    if (auto entry = delItemInContainer(user))
        deleteAtPersonInList(entry);
}
