#pragma once

#include "app/photos/ZQCPhotoBrowserBaseView.h"
#include "app/photos/ZQCPunchScrollView.h"

#include "mxp/ui/FMExtensionAnimation.h"
#include "platform/ui/application/StatusBar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZQCZoomingScrollView;
class ZQCWebImageManagerDelegate;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The full-screen pager of a list of picture addresses, over black: one
// zoomable page per address, loaded through the image cache, with the counter
// "page/total" between two short lines at the bottom. A single tap on a page
// closes it: the counter goes, the delegate shows the status bar, the pages
// fade out over 0.3 s and the delegate is told to close the screen; loads that
// end after that are ignored. Transparent until setInitialPageIndex. Main
// thread.
class ZQCIMPhotoView : public ZQCPhotoBrowserBaseView,
                       public PunchScrollViewDataSource,
                       public PunchScrollViewDelegate,
                       public FMExtension::FlyOutDelegate {
public:
    static constexpr double kPagePadding = 10;
    static constexpr double kCounterBottom = 25;
    static constexpr double kCounterHeight = 15;
    static constexpr double kCounterFontSize = 12;
    static constexpr double kLineWidth = 40;
    static constexpr double kLineGap = 5;
    static constexpr double kFadeDuration = 0.3;
    static constexpr const char* kLeftLineImage = "image_page_left";
    static constexpr const char* kRightLineImage = "image_page_right";
    // Cached pictures this small are stand-ins: the spinner runs until the
    // real one arrives.
    static constexpr uint64_t kStandInBytes = 100;
    // Whether a page of `url` shows its spinner while it loads: the image
    // cache's memory holds no picture for it, or a stand-in.
    static bool needsSpinner(const std::string& url);

    static std::shared_ptr<ZQCIMPhotoView> initWithFrame(const ui::Rect& frame,
                                                         const std::shared_ptr<ZQCPhotoBrowserDelegate>& delegate,
                                                         std::vector<std::string> images, int64_t scrollViewToIndex);
    ~ZQCIMPhotoView() override;

    const std::vector<std::string>& images() const { return images_; }
    int64_t scrollViewToIndex() const { return scrollViewToIndex_; }
    int64_t currentIndex() const { return currentIndex_; }
    ui::InterfaceOrientation orientation() const { return orientation_; }
    bool dismiss() const { return dismiss_; }
    const std::shared_ptr<ZQCPunchScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& picConutlabel() const { return picConutlabel_; }
    const std::shared_ptr<ui::ImageView>& leftLine() const { return leftLine_; }
    const std::shared_ptr<ui::ImageView>& rightLine() const { return rightLine_; }

    void setInitialPageIndex() override;
    void setPageIndex(int64_t page);
    // The counter's text and where it and its lines sit.
    void setLabelIndex(int64_t page);
    void onDismiss() override;

    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void willMoveToWindow(const std::shared_ptr<ui::Window>& newWindow) override;

    // PunchScrollViewDataSource
    long punchscrollViewNumberOfPagesInSection(ZQCPunchScrollView&, long section) override;
    std::shared_ptr<ui::View> punchScrollViewViewForPageAtIndexPath(ZQCPunchScrollView&,
                                                                    const ui::IndexPath& path) override;
    // PunchScrollViewDelegate
    void didEndDecelerating(ui::ScrollView&) override;
    // FMExtension::FlyOutDelegate
    void animationDidStop(bool finished) override;

protected:
    explicit ZQCIMPhotoView(const ui::Rect& frame) : ZQCPhotoBrowserBaseView(frame) {}

private:
    class PageLoad;

    void build();
    std::shared_ptr<ZQCZoomingScrollView> makePage();
    void load(const std::shared_ptr<ZQCZoomingScrollView>& page, const std::string& url);
    void pageLoaded(ZQCZoomingScrollView& page, const std::shared_ptr<const ui::Image>& image);
    int64_t pageUnderOffset() const;
    void setCounterHidden(bool hidden);

    std::vector<std::string> images_;
    int64_t scrollViewToIndex_ = 0;
    int64_t currentIndex_ = 0;
    ui::InterfaceOrientation orientation_ = ui::InterfaceOrientation::Portrait;
    bool dismiss_ = false;
    std::shared_ptr<ZQCPunchScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> leftLine_;
    std::shared_ptr<ui::ImageView> rightLine_;
    std::shared_ptr<ui::Label> picConutlabel_;
    // Each page's pending load; a fresh one per load, so a page reused for
    // another address never shows the picture of its last one.
    std::map<const ZQCZoomingScrollView*, std::shared_ptr<PageLoad>> loads_;
};
