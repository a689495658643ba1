#pragma once

#include "app/login/ZQCInterestSelectViewDelegate.h"

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

class ZQCInterestSelectView;

namespace ui {
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// The full-window greeting of a user who likes no forum yet: a background
// with stars, a slogan for one second, then the interest step, which ends
// the guide. The window owns the guide until it removes itself. While it
// shows, the application's intro flag holds tips back.
class ZQCNewUserGuidenceView final : public ui::View, public ZQCInterestSelectViewDelegate {
public:
    static constexpr const char* kFinishedNotification = "ZQCNewUserGuideFinished";
    static constexpr const char* kSlogan = "来到Zequa\n\n你的生活会更精彩";
    static constexpr double kFadeInDuration = 0.25;
    static constexpr double kSloganSeconds = 1;
    static constexpr double kSloganOutDuration = 0.3;
    static constexpr double kDismissDelay = 0.1;
    static constexpr double kDismissDuration = 0.3;

    // Shows the guide over the whole application; `completionHandler` runs
    // as it comes on screen. Nothing without a handler or a window.
    static std::shared_ptr<ZQCNewUserGuidenceView> showGuidenceForNewUser(bool isNewUser,
                                                                          std::function<void()> completionHandler);
    static std::shared_ptr<ZQCNewUserGuidenceView> create(const ui::Rect& frame, bool isNewUser);
    ~ZQCNewUserGuidenceView() override;

    bool isNewUser() const { return isNewUser_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ScrollView>& starBgScrollView() const { return starBgScrollView_; }
    const std::shared_ptr<ui::Label>& sloganLabel() const { return sloganLabel_; }
    // Nothing when the network was down as the guide was made.
    const std::shared_ptr<ZQCInterestSelectView>& interestSelectView() const { return interestSelectView_; }

    // Ends the guide: fades it out, selects the first tab and posts
    // kFinishedNotification.
    void disMissNewUserGuidView() override;
    // The fade-out and removal alone.
    void dismissGuidenceView();
    // Gives the status bar and the intro flag back, then leaves the window.
    // The view's removal is not virtual: the guide removes itself only
    // through this.
    void removeFromSuperview();

private:
    ZQCNewUserGuidenceView(const ui::Rect& frame, bool isNewUser) : ui::View(frame), isNewUser_(isNewUser) {}
    void setUp();
    void jumpToNextPageWithAnimation();

    bool isNewUser_;
    bool isDismissing_ = false;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ScrollView> starBgScrollView_;
    std::shared_ptr<ui::Label> sloganLabel_;
    std::shared_ptr<ZQCInterestSelectView> interestSelectView_;
};
