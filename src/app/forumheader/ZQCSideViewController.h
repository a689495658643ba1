#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/view/GestureRecognizerDelegate.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
class Image;
class PanGestureRecognizer;
class View;
} // namespace ui

// A container of one centre screen in front and, optionally, a left and a
// right screen under it. A horizontal pan on the centre (or a call) slides
// the centre aside to show a side screen, with a small bounce when a pan
// opens one, and slides it back. While the right side is open the
// navigation controller's screen-edge back gesture is off. Other screens
// recognise a container by its class and reach the screen it shows through
// centerPanel(). Portrait only; main thread.
class ZQCSideViewController : public ZQCSlideBackViewController, public ui::GestureRecognizerDelegate {
public:
    enum State : int64_t { kStateNone = 0, kStateCenterVisible = 1, kStateLeftVisible = 2, kStateRightVisible = 3 };
    // Single active: an open side lies under the shifted centre, which a
    // tap view covers. Multiple active: the sides sit beside a narrower
    // centre.
    enum Style : int64_t { kStyleSingleActive = 0, kStyleMultipleActive = 1 };

    // The centre can never be dragged further left than this.
    static constexpr double kLeftmostPan = -275;

    static std::shared_ptr<ZQCSideViewController> create();
    ~ZQCSideViewController() override;
    // Screens presented over the container under which it leaves the
    // navigation bar hidden (the photo browser, the passport pages, the
    // application's own navigation controller); the start-up root installs
    // the test, which knows their classes.
    static void setBarHidingPresentations(std::function<bool(const ui::ViewController&)> predicate);

    // Panels. A side set to nothing cannot be opened.
    const std::shared_ptr<ui::ViewController>& centerPanel() const { return centerPanel_; }
    void setCenterPanel(const std::shared_ptr<ui::ViewController>& panel);
    const std::shared_ptr<ui::ViewController>& leftPanel() const { return leftPanel_; }
    void setLeftPanel(const std::shared_ptr<ui::ViewController>& panel);
    const std::shared_ptr<ui::ViewController>& rightPanel() const { return rightPanel_; }
    void setRightPanel(const std::shared_ptr<ui::ViewController>& panel);
    std::shared_ptr<ui::ViewController> visiblePanel() const { return visiblePanel_.lock(); }
    State state() const { return state_; }
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }

    // Showing, without bounce.
    void showLeftPanelAnimated(bool animated);
    void showRightPanelAnimated(bool animated);
    void showCenterPanelAnimated(bool animated);
    void toggleLeftPanel();
    void toggleRightPanel();
    bool centerPanelHidden() const { return centerPanelHidden_; }
    void setCenterPanelHidden(bool hidden) { setCenterPanelHiddenAnimated(hidden, false, 0); }
    void setCenterPanelHiddenAnimated(bool hidden, bool animated, double duration);

    double leftVisibleWidth() const;
    double rightVisibleWidth() const;
    void enablePanGesture(bool enabled);
    void screenEdgeGesturedEnable(bool enabled);

    // Tuning, with the defaults the container starts with.
    double leftGapPercentage = 0.8;
    double rightGapPercentage = 0.85;
    double leftFixedWidth = 0;
    double rightFixedWidth = 0;
    double minimumMovePercentage = 0.15;
    double maximumAnimationDuration = 0.2;
    double bounceDuration = 0.1;
    double bouncePercentage = 0.075;
    bool bounceOnSidePanelOpen = true;
    bool bounceOnSidePanelClose = false;
    bool panningLimitedToTopViewController = true;
    bool recognizesPanGesture() const { return recognizesPanGesture_; }
    bool allowLeftOverpan = true;
    bool allowRightOverpan = true;
    bool allowLeftSwipe = true;
    bool allowRightSwipe = true;
    bool canUnloadLeftPanel = false;
    bool canUnloadRightPanel = false;
    bool shouldResizeLeftPanel = false;
    bool shouldResizeRightPanel = false;

    // The looks of containers and panels; subclasses may restyle.
    virtual void styleContainer(ui::View& container, bool animate, double duration);
    virtual void stylePanel(ui::View& panel);
    // The left bar button of the centre screen: the three-bar picture.
    std::shared_ptr<ui::BarButtonItem> leftButtonForCenterPanel();
    static std::shared_ptr<const ui::Image> defaultImage();

    const std::shared_ptr<ui::View>& centerPanelContainer() const { return centerPanelContainer_; }
    const std::shared_ptr<ui::View>& leftPanelContainer() const { return leftPanelContainer_; }
    const std::shared_ptr<ui::View>& rightPanelContainer() const { return rightPanelContainer_; }
    const std::shared_ptr<ui::View>& tapView() const { return tapView_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& centerPanelGestureRecognizer();

    // The container keeps the progress HUD.
    void cleanBeforeReturn() override {}
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pans: which may begin, and where one goes.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    void handlePan(ui::PanGestureRecognizer& recognizer);

protected:
    ZQCSideViewController() = default;

private:
    std::shared_ptr<ZQCSideViewController> self();
    void setState(State state);
    ui::Rect adjustCenterFrame();
    void configureContainers();
    void layoutSideContainers(bool animate, double duration);
    void layoutSidePanels();
    bool isOnTopLevelViewController(const std::shared_ptr<ui::ViewController>& controller) const;
    double correctMovement(double movement) const;
    bool validateThreshold(double movement) const;
    void completePan(double movement);
    void undoPan();
    double calculatedDuration() const;
    void animateCenterPanel(bool shouldBounce, std::function<void()> completion);
    void showLeftPanel(bool animated, bool bounce);
    void showRightPanel(bool animated, bool bounce);
    // The centre to the open side's resting place.
    void moveCenterAside(bool animated, bool bounce);
    void showCenterPanel(bool animated, bool bounce);
    void loadLeftPanel();
    void loadRightPanel();
    void unloadPanels();
    void hideSideContainers();
    void installTapView();
    void setTapView(std::shared_ptr<ui::View> view);
    void swapCenter(const std::shared_ptr<ui::ViewController>& previous,
                    const std::shared_ptr<ui::ViewController>& next);
    void loadCenterPanel();
    void placeButtonForLeftPanel();
    void attachCenterGesture();
    void adoptSidePanel(std::shared_ptr<ui::ViewController>& slot, const std::shared_ptr<ui::ViewController>& panel,
                        State sideState);

    std::shared_ptr<ui::ViewController> centerPanel_;
    std::shared_ptr<ui::ViewController> leftPanel_;
    std::shared_ptr<ui::ViewController> rightPanel_;
    std::shared_ptr<ui::View> centerPanelContainer_;
    std::shared_ptr<ui::View> leftPanelContainer_;
    std::shared_ptr<ui::View> rightPanelContainer_;
    std::shared_ptr<ui::View> tapView_;
    std::shared_ptr<ui::PanGestureRecognizer> centerPanelGestureRecognizer_;
    std::weak_ptr<ui::ViewController> visiblePanel_;
    State state_ = kStateNone;
    Style style_ = kStyleSingleActive;
    bool centerPanelHidden_ = false;
    bool recognizesPanGesture_ = true;
    ui::Rect centerPanelRestingFrame_;
    ui::Point locationBeforePan_;
};
