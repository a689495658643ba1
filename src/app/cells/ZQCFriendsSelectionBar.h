#pragma once

#include "app/cells/ZQCPersonMutiAtSelectBar.h"

// The bottom bar of the group invitation's friend picker: the multi-person
// bar with a translucent stretched background, a vertically centred confirm
// button, round avatars and an empty seat after the last one.
class ZQCFriendsSelectionBar final : public ZQCPersonMutiAtSelectBar {
public:
    static std::shared_ptr<ZQCFriendsSelectionBar> create(const ui::Rect& frame);

    // Picks the user (with a round avatar) and shows them, animated.
    std::shared_ptr<ZQCPeopleListItem> addFriendItem(const std::shared_ptr<ZQCUserItem>& user);
    // Removes the user's entry, if any, and lays the row out again.
    void deleteFriendItem(const std::shared_ptr<ZQCUserItem>& user);

    const std::shared_ptr<ui::View>& mutiAtBgView() override;
    const std::shared_ptr<ui::Button>& confirmButton() override;

private:
    using ZQCPersonMutiAtSelectBar::ZQCPersonMutiAtSelectBar;
};
