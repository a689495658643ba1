#pragma once

#include "platform/base/Notification.h"
#include "platform/ui/view/View.h"

#include <memory>

class ZQCImageView;
class ZQCNewUserGuideTipItem;

namespace ui {
class Button;
}

// The interest step screen, told when a tile with a tag is tapped.
class ZQCInterestCardVeiwDelegate {
public:
    virtual ~ZQCInterestCardVeiwDelegate() = default;
    virtual void ClickInterestItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item, ui::Point position) = 0;
};

// One interest tag's tile: its picture over a button. It keeps the tag's
// forums' like marks in step with the application's like notifications, so
// a card opened later shows them.
class ZQCInterestCardVeiw final : public ui::View {
public:
    static std::shared_ptr<ZQCInterestCardVeiw> create(const ui::Rect& frame);

    std::shared_ptr<ZQCInterestCardVeiwDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCInterestCardVeiwDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCNewUserGuideTipItem>& tipItem() const { return tipItem_; }
    const std::shared_ptr<ui::Button>& bgClickBtn() const { return bgClickBtn_; }
    const std::shared_ptr<ZQCImageView>& imageView() const { return imageView_; }

    void bindItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item);
    // Opens the tag's card; nothing without a tag, its picture or a delegate.
    void clickButton();
    void updateFollowForumStatus(const base::Notification& notification);
    void updateUnfollowForumStatus(const base::Notification& notification);

private:
    explicit ZQCInterestCardVeiw(const ui::Rect& frame) : ui::View(frame) {}
    void setUp();
    void markForums(const base::Notification& notification, const char* isLike);

    std::weak_ptr<ZQCInterestCardVeiwDelegate> delegate_;
    std::shared_ptr<ui::Button> bgClickBtn_;
    std::shared_ptr<ZQCImageView> imageView_;
    std::shared_ptr<ZQCNewUserGuideTipItem> tipItem_;
};
