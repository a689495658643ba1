#pragma once

#include "app/widgets/ZQCImageView.h"

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace base {
class Array;
}
namespace ui {
class ScrollView;
} // namespace ui
class ZQCIMRoomCountdownView;

class ZQCIMRoomBannerDelegate {
public:
    virtual ~ZQCIMRoomBannerDelegate() = default;
    // The member at `index` of the list last bound.
    virtual void profileTappedWithIndex(long /*index*/) {}
};

// The strip over a room chat: the members' portraits above the room's
// countdown bar. Hiding moves the strip up so only the bar stays in view.
class ZQCIMRoomBanner : public ui::View, public ZQCImageViewDelegate {
public:
    static constexpr double kStripHeight = 52;
    static constexpr double kBarHeight = 16;
    static constexpr double kPitch = 46;
    static constexpr long kPortraitTag = 1000;

    static std::shared_ptr<ZQCIMRoomBanner> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCIMRoomBannerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ScrollView>& profileBanner() const { return profileBanner_; }
    const std::shared_ptr<ZQCIMRoomCountdownView>& countdownView() const { return countdownView_; }
    bool animating() const { return animating_; }
    bool bannerHidden() const { return bannerHidden_; }

    // Members are `ZQCIMMsgUserItem`s; the total starts the countdown once.
    void bindUserData(const std::shared_ptr<base::Array>& users, int32_t totalTime);
    // A portrait was tapped.
    void profileTapped(const ui::View& portrait);
    void handleClickImageView(ZQCImageView& view) override { profileTapped(view); }
    void show();
    void hide();
    void finishToZero(bool toZero);

protected:
    using ui::View::View;

private:
    void buildSubviews();
    void slide(double by, double alpha, bool hidden);

    std::weak_ptr<ZQCIMRoomBannerDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> profileBanner_;
    std::shared_ptr<ZQCIMRoomCountdownView> countdownView_;
    bool animating_ = false;
    bool bannerHidden_ = false;
};
