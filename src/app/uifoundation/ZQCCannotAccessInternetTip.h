#pragma once

#include "app/uifoundation/ZQCCannotAccessInternetTipDelegate.h"

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Tells the user that there is no network, or that the server cannot be
// reached, in one of two forms: a bar over the top of a screen with a
// details button, or a page inside an empty list with a reload button.
// When the network comes back the tip takes itself away, asking its
// delegate to reload after a page showing (or when forceRefresh is set).
//
// A tip shown again while an animated dismissal runs stays shown: the
// dismissal's end leaves it in place.
class ZQCCannotAccessInternetTip : public ui::View {
public:
    static constexpr const char* kNoNetworkTitle = "当前网络不可用";
    static constexpr const char* kNoNetworkDetail = "请检查你的网络设置";
    static constexpr const char* kNoServerTitle = "当前无法连接到服务器";
    static constexpr const char* kNoServerDetail = "我们正在努力恢复连接中，请耐心等待";
    static constexpr const char* kDetailTitle = "查看详情";
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr double kFadeInDuration = 0.5;
    static constexpr double kFadeOutDuration = 0.5;

    // The program-wide test for a missing network.
    static bool internetNotAccessible();
    // The long connection is considered broken.
    static bool socketNotUsable();

    static std::shared_ptr<ZQCCannotAccessInternetTip> create();
    ~ZQCCannotAccessInternetTip() override;

    std::shared_ptr<ZQCCannotAccessInternetTipDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCCannotAccessInternetTipDelegate> delegate) { delegate_ = std::move(delegate); }

    // Callers place the bar vertically before showing it.
    void setOffsetY(double y);
    void showInView(const std::shared_ptr<ui::View>& view);
    void showInEmptyView(const std::shared_ptr<ui::View>& view);
    // On the topmost window of the normal level, while there is no network.
    void show();
    // Out of its superview at once when `view` is the one it was shown in.
    void removeFromView(const ui::View* view);
    void dismiss(bool animated);

    void refreshBtnClicked();
    void showDetailBtnClicked();

    bool showed() const { return showed_; }
    bool dismissing() const { return dismissing_; }
    bool inEmptyView() const { return inEmptyView_; }
    bool forceRefresh() const { return forceRefresh_; }
    void setForceRefresh(bool force) { forceRefresh_ = force; }
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }

    const std::shared_ptr<ui::Button>& showDetailBtn() const { return showDetailBtn_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
    const std::shared_ptr<ui::Label>& tipTextUp() const { return tipTextUp_; }
    const std::shared_ptr<ui::Label>& tipTextDown() const { return tipTextDown_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

protected:
    ZQCCannotAccessInternetTip();

private:
    void build();
    void internetAccessChanged(const base::Notification& notification);
    // The single button's one action, replacing the other form's.
    void setButtonAction(void (ZQCCannotAccessInternetTip::*action)());
    void fadeIn(double duration);
    void placeHorizontally(double width, double height);

    std::weak_ptr<ZQCCannotAccessInternetTipDelegate> delegate_;
    std::weak_ptr<ui::View> parentView_;
    bool showed_ = false;
    bool dismissing_ = false;
    bool inEmptyView_ = false;
    bool forceRefresh_ = false;
    // Counts showings, so that a dismissal overtaken by a new showing leaves
    // the tip alone when it ends.
    uint64_t showGeneration_ = 0;

    std::shared_ptr<ui::Button> showDetailBtn_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> tipTextUp_;
    std::shared_ptr<ui::Label> tipTextDown_;
    std::shared_ptr<ui::Label> tipLabel_;
};
