#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <vector>

class ZQCPeopleListItem;
class ZQCUserItem;

namespace ui {
class Button;
class ImageView;
class ScrollView;
} // namespace ui

// The bottom bar of the pickers that choose several people at once: the
// avatars of the people picked so far in a sliding row, and a confirm button
// titled with their number. Its parts are made by their getters on first
// use, so a subclass restyles a part by overriding its getter.
class ZQCPersonMutiAtSelectBar : public ui::View {
public:
    // Posted with the removed entry as object when a picked avatar is tapped.
    static constexpr const char* kDeleteItemNotification = "ZQCFriendListDeleteItem";
    static constexpr double kSeatWidth = 46;
    static constexpr double kAnimationSeconds = 0.25;
    using SelectConfirmBlock = std::function<void(const std::vector<std::shared_ptr<ZQCPeopleListItem>>&)>;

    static std::shared_ptr<ZQCPersonMutiAtSelectBar> create(const ui::Rect& frame);

    // Appends an entry for the user; tapping its avatar removes it again.
    std::shared_ptr<ZQCPeopleListItem> addItemInContainer(std::shared_ptr<ZQCUserItem> user, ui::IndexPath indexPath);
    // Removes the first entry of the user's id; nothing when there is none.
    std::shared_ptr<ZQCPeopleListItem> delItemInContainer(const std::shared_ptr<ZQCUserItem>& user);
    // Shows the avatar of an entry already appended, in the last seat.
    void addAtPersonInList(const std::shared_ptr<ZQCPeopleListItem>& entry);
    void deleteAtPersonInList(const std::shared_ptr<ZQCPeopleListItem>& entry);
    // Scrolls so that the last avatar shows.
    void addScrollViewAnimationGo();
    void delScrollViewAnimationGo();
    void addPlaceHolderHeaderImageView();
    void refreshPersonList();
    void refreshPlaceHolderHeaderPosition();
    void refreshComfirmButtonTitleAndState();
    // Seats that fit without scrolling.
    size_t countOfItemShowInBar() const;
    void selectConfirmButton();

    void setSelectConfirmBlock(SelectConfirmBlock block) { selectConfirmBlock_ = std::move(block); }
    const std::vector<std::shared_ptr<ZQCPeopleListItem>>& personArray() const { return personArray_; }

    virtual const std::shared_ptr<ui::View>& mutiAtBgView();
    virtual const std::shared_ptr<ui::ScrollView>& peopleListScrollView();
    virtual const std::shared_ptr<ui::Button>& confirmButton();
    virtual const std::shared_ptr<ui::ImageView>& placeHolderHeaderView();

protected:
    using ui::View::View;
    // Adds the background, the row and the button, in this order.
    void initWithFrame();
    // Makes the confirm button at `frame`: disabled, titled "完成 (0)",
    // confirming the people picked when tapped.
    void makeConfirmButton(const ui::Rect& frame, ui::AutoresizingMask mask);

    std::shared_ptr<ui::View> mutiAtBgView_;
    std::shared_ptr<ui::ScrollView> peopleListScrollView_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::ImageView> placeHolderHeaderView_;

private:
    void scrollToLastSeat();
    double avatarTop(double avatarHeight) const;

    std::vector<std::shared_ptr<ZQCPeopleListItem>> personArray_;
    SelectConfirmBlock selectConfirmBlock_;
};
