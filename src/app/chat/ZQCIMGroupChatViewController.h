#pragma once

#include "app/chat/ZQCIMChatViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCIMQueryPrizeIDL;
class ZQCSpringFestivalView;

namespace base {
class Timer;
}

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The chat screen of a forum group (chat type 1). On the right of its bar
// the reminder-off and earpiece icons stand beside "群资料", which opens the
// group page and carries a hint dot until it was first used. It follows the
// group being dismissed (an alert that leaves), left or joined (the input
// bar goes and comes back) and renamed (the title). While the IM settings
// allow eggs a shaking egg waits at the top: a tap asks for the festival
// prize (103013) and breaks the egg over nine 0.3 s ticks, after which the
// prize card opens (once per screen). Main thread.
class ZQCIMGroupChatViewController : public ZQCIMChatViewController {
public:
    static constexpr int32_t kPrizeCommand = 103013;
    static constexpr const char* kMoreTitle = "群资料";
    static constexpr const char* kActivitiesHintKey = "groupchatdisPlayActivities";
    static constexpr const char* kHintDotPicture = "icon_maintab_prompt_new";
    static constexpr const char* kEggPictureFormat = "spring_festival_egg%i";
    static constexpr const char* kIdleShakeKey = "ShakeBeforeTap";
    static constexpr const char* kBreakShakeKey = "imageView";
    static constexpr const char* kNotSpokenToday = "今天你还没有群发言哦~";
    static constexpr const char* kClaimByMessageToast = "领取信息已经私信给你，提交你的个人信息，赶快领取吧！";
    static constexpr const char* kDismissedTitle = "本群已被管理员解散";
    static constexpr const char* kClaimPagePath = "mo/q/newyearlotterywinnerinfo";
    static constexpr const char* kDefaultEmoticonPack = "1015";
    static constexpr const char* kGameShareUpdateNotification = "ZQCGameShareUpdateNotification";
    static constexpr const char* kGroupDeletedNotification = "kZQCIMGroupDeletedNotification";
    static constexpr const char* kGroupLeaveNotification = "kZQCIMGroupLeaveNotification";
    static constexpr const char* kGroupJoinNotification = "kZQCIMGroupJoinSuccessNotification";
    static constexpr const char* kGroupNameNotification = "ZQCIMGroupUpdateNameNotification";
    static constexpr double kEggTick = 0.3;
    static constexpr long kLastEggFrame = 8;
    static constexpr int32_t kGroupPageType = 3;
    static constexpr int32_t kGroupPageSource = 2;
    static constexpr int64_t kEmoticonShopSource = 3;

    static std::shared_ptr<ZQCIMGroupChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);
    ~ZQCIMGroupChatViewController() override;

    // The claim page of a prize without a link, on the forum's web server.
    static std::string claimPageAddress(const std::string& prizeId, const std::string& opTime);

    bool eggClicked() const { return eggClicked_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ZQCSpringFestivalView>& springFestivalView() const { return springFestivalView_; }
    const std::shared_ptr<ui::ImageView>& eggImageView() const { return eggImageView_; }
    const std::shared_ptr<ZQCIMQueryPrizeIDL>& prizeIDL() const { return prizeIDL_; }
    const std::shared_ptr<base::Timer>& animatingTimer() const { return animatingTimer_; }
    const std::shared_ptr<ui::ImageView>& redPointImageView() const { return redPointImageView_; }
    // The "群资料" button, whichever form the right side took.
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutView() override;
    void popButtonClick(const std::shared_ptr<ui::View>& sender) override;
    void showEmotionView(const std::shared_ptr<ui::View>& sender) override;
    void moreButtonClick();

    // Sending and answers (ZQCIMGroupChatViewControllerSending.cpp).
    void sendMessage(const base::Value& message, int32_t mediaType,
                     const std::shared_ptr<base::Dictionary>& extraInfo) override;
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    // The prize egg and card (ZQCIMGroupChatViewControllerPrize.cpp).
    void setupBackgroundView();
    void setupEgg();
    void showPrize();
    void hidePrize();
    void cancelPrize();
    void gotoPrize();
    void eggClicked(const std::shared_ptr<ui::View>& sender);
    void eggBrokenAnimation();
    void stopEggAnimation();
    void shakeAnimation();
    void shakeAnimationByIndex(long index);

    // Group events.
    void groupDidDidmiss(const base::Notification& notification);
    void userDidLeaveGroup(const base::Notification& notification);
    void userDidJoinGroup(const base::Notification& notification);
    void groupNameChanged(const base::Notification& notification);

protected:
    ZQCIMGroupChatViewController() = default;

private:
    void observeGroupChanges();
    // Whether an event's object names this screen's group.
    bool isOwnGroup(const base::Notification& notification) const;
    void startEggTimer();
    void stopEggTimer();
    void showEggFrame(long frame);
    void handlePrizeAnswer(const std::shared_ptr<ZQCMessageData>& message);

    bool eggClicked_ = false;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ZQCSpringFestivalView> springFestivalView_;
    std::shared_ptr<ui::ImageView> eggImageView_;
    std::shared_ptr<ZQCIMQueryPrizeIDL> prizeIDL_;
    std::shared_ptr<base::Timer> animatingTimer_;
    std::shared_ptr<ui::ImageView> redPointImageView_;
    std::shared_ptr<ui::Button> moreButton_;
    // Own the rename, leave and join registrations, and the dismissal's.
    std::shared_ptr<int> groupObservers_ = std::make_shared<int>(0);
    std::shared_ptr<int> dismissObserver_ = std::make_shared<int>(0);
};
