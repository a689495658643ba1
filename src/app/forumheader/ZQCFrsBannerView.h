#pragma once

#include "app/widgets/ZQCImageView.h"

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

class MXPCache;
class ZQCFrsBannerItem;

namespace ui {
class Button;
class NavigationController;
} // namespace ui

// The owner of a forum top banner. Held weakly.
class ZQCFrsBannerViewDelegate {
public:
    virtual ~ZQCFrsBannerViewDelegate() = default;
    // The picture has loaded: displayHeight() now holds the banner's height.
    virtual void zqcFrsBannerLoadFinished() {}
    // The user closed the banner; it fades out and leaves its superview.
    virtual void zqcFrsBannerViewDidClosed() {}
};

// The single picture a forum can carry above its header, with a close
// control at its right edge. A tap opens what the banner's type names: an
// emoticon pack (1), a thread link (2), a web page (3), a forum by name (4)
// or an in-application link (5). Main thread.
class ZQCFrsBannerView : public ui::View, public ZQCImageViewDelegate {
public:
    static constexpr const char* kClosedTimeKey = "ZQCTimeOfFrsBannerClosed";
    static constexpr double kCloseSide = 45;
    static constexpr double kCloseFadeSeconds = 0.25;

    static std::shared_ptr<ZQCFrsBannerView> create(const ui::Rect& frame, std::shared_ptr<ZQCFrsBannerItem> bannerItem,
                                                    std::optional<std::string> barID,
                                                    std::weak_ptr<ui::NavigationController> navigation);
    ~ZQCFrsBannerView() override;

    void setDelegate(std::weak_ptr<ZQCFrsBannerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCFrsBannerItem>& bannerItem() const { return bannerItem_; }
    // Taps follow the new item; the picture is not loaded again.
    void setBannerItem(std::shared_ptr<ZQCFrsBannerItem> item) { bannerItem_ = std::move(item); }
    // 0 until the picture has loaded.
    double displayHeight() const { return displayHeight_; }
    const std::shared_ptr<ZQCImageView>& bannerImageView() const { return bannerImageView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<MXPCache>& mxpCache();

    void bannerTaped();
    void closeBanner();
    // A thread link of the service's web host: "/p/<digits>" or
    // "/f?kz=<digits>". Nothing for any other link.
    static std::optional<std::string> threadIdOfLink(const std::string& link);
    // A thread link opens the thread page, any other link a web page.
    void redirectWithLink(const std::string& link);

    // ZQCImageViewDelegate
    void imageStartLoad() override {}
    void imageFinishLoad(const std::shared_ptr<const ui::Image>& image) override;

protected:
    using ui::View::View;

private:
    void createSubViews();
    std::shared_ptr<ui::NavigationController> navigationController() const { return navigation_.lock(); }

    std::shared_ptr<ZQCImageView> bannerImageView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ZQCFrsBannerItem> bannerItem_;
    double displayHeight_ = 0;
    std::shared_ptr<MXPCache> mxpCache_;
    std::weak_ptr<ui::NavigationController> navigation_;
    std::optional<std::string> barID_;
    std::weak_ptr<ZQCFrsBannerViewDelegate> delegate_;
};
