#pragma once

#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <memory>

namespace ui {
class Button;
class Image;
class ImageView;
class PanGestureRecognizer;
class View;
} // namespace ui

class ZQCSideMenuContainerDelegate;

// A content screen over a menu screen on either side. Showing a menu shrinks
// the content and slides it aside, leaving a strip of it that closes the
// menu when tapped; a horizontal drag moves the content with the finger and
// settles on release (ZQCSideMenuContainerDrag.cpp). The menus' views live
// in the menu container, the content's in the content container above it,
// both over the background picture. Main thread only.
class ZQCSideMenuContainer : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    // The look and the drag rules; change them before the view loads.
    struct Settings {
        double animationDuration = 0.35;
        bool panGestureEnabled = true;
        // While closed, a drag starts only within kPanEdgeWidth of the left edge.
        bool panFromEdge = true;
        // A drag released closer than this to closed closes the menu.
        unsigned panMinimumOpenThreshold = 60;
        // Leaves the touches to the content navigation's back-swipe.
        bool interactivePopGestureRecognizerEnabled = true;
        bool fadeMenuView = true;
        bool scaleContentView = true;
        bool scaleBackgroundImageView = true;
        bool scaleMenuView = true;
        bool contentViewShadowEnabled = false;
        ui::Color contentViewShadowColor = ui::Color::black();
        ui::Size contentViewShadowOffset;
        double contentViewShadowOpacity = 0.4;
        double contentViewShadowRadius = 8;
        double contentViewScaleValue = 0.7;
        double contentViewInLandscapeOffsetCenterX = 30;
        double contentViewInPortraitOffsetCenterX = 30;
        double leftMenuOffset = 40;
        // Device tilt has no counterpart here; the flag is kept for callers.
        bool parallaxEnabled = true;
        bool bouncesHorizontally = true;
        ui::StatusBarStyle menuPreferredStatusBarStyle = ui::StatusBarStyle::Default;
        bool menuPrefersStatusBarHidden = false;
    };
    static constexpr double kPanEdgeWidth = 40;
    static constexpr double kMenuStartScale = 0.8;
    static constexpr double kBackgroundStartScale = 1.7;

    static std::shared_ptr<ZQCSideMenuContainer> create(std::shared_ptr<ui::ViewController> content,
                                                        std::shared_ptr<ui::ViewController> leftMenu,
                                                        std::shared_ptr<ui::ViewController> rightMenu);
    ~ZQCSideMenuContainer() override;

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    const std::shared_ptr<ui::ViewController>& contentViewController() const { return content_; }
    const std::shared_ptr<ui::ViewController>& leftMenuViewController() const { return leftMenu_; }
    const std::shared_ptr<ui::ViewController>& rightMenuViewController() const { return rightMenu_; }
    // The first setting only stores; later ones swap the installed screen.
    void setContentViewController(std::shared_ptr<ui::ViewController> controller);
    void setContentViewController(std::shared_ptr<ui::ViewController> controller, bool animated);
    void setLeftMenuViewController(std::shared_ptr<ui::ViewController> controller);
    void setRightMenuViewController(std::shared_ptr<ui::ViewController> controller);

    std::shared_ptr<ZQCSideMenuContainerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCSideMenuContainerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<const ui::Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<const ui::Image> image);

    void presentLeftMenuViewController();
    void presentRightMenuViewController();
    void hideMenuViewController() { hideMenuViewController(true); }
    void hideMenuViewController(bool animated);
    bool isVisible() const { return visible_; }
    bool isLeftMenuShowing() const { return leftMenuVisible_; }
    bool isRightMenuShowing() const { return rightMenuVisible_; }
    // The content's centre while the left menu is open.
    ui::Point showLeftMenuViewControllerCenterContainerFrame() const;

    // Installs or removes the drag recogniser.
    void enablePanGestureRecognizer(bool on);
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer() const { return panGestureRecognizer_; }

    const std::shared_ptr<ui::View>& menuViewContainer() const { return menuViewContainer_; }
    const std::shared_ptr<ui::View>& contentViewContainer() const { return contentViewContainer_; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::Button>& contentButton() const { return contentButton_; }

    void viewDidLoad() override;
    bool shouldAutorotate() const override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

protected:
    ZQCSideMenuContainer() = default;
    // Makes the two containers and stores the screens; the view's loading
    // installs them.
    void commonInit(std::shared_ptr<ui::ViewController> content, std::shared_ptr<ui::ViewController> leftMenu,
                    std::shared_ptr<ui::ViewController> rightMenu);

    // The drag's action (ZQCSideMenuContainerDrag.cpp).
    void panGestureRecognized(ui::PanGestureRecognizer& recognizer);

private:
    void presentMenuViewContainerWithMenuViewController(ui::ViewController* menu);
    void showLeftMenuViewController();
    void showRightMenuViewController();
    void applyClosedLayout(bool hidingLeft);
    void finishHide(const std::shared_ptr<ui::ViewController>& menu);
    void addContentButton();
    void updateContentViewShadow();
    void resetContentViewScale();
    void installMenu(const std::shared_ptr<ui::ViewController>& menu);
    void replaceController(std::shared_ptr<ui::ViewController>& slot, std::shared_ptr<ui::ViewController> controller,
                           bool isContent);
    void setX(ui::View& view, double x);
    void statusBarNeedsAppearanceUpdate();

    // The drag's steps (ZQCSideMenuContainerDrag.cpp).
    void panBegan();
    void panChanged(ui::PanGestureRecognizer& recognizer, ui::Point translation);
    void panEnded(ui::PanGestureRecognizer& recognizer);

    Settings settings_;
    std::shared_ptr<ui::ViewController> content_;
    std::shared_ptr<ui::ViewController> leftMenu_;
    std::shared_ptr<ui::ViewController> rightMenu_;
    std::weak_ptr<ZQCSideMenuContainerDelegate> delegate_;
    std::shared_ptr<const ui::Image> backgroundImage_;

    std::shared_ptr<ui::View> menuViewContainer_;
    std::shared_ptr<ui::View> contentViewContainer_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::Button> contentButton_;
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    bool visible_ = false;
    bool leftMenuVisible_ = false;
    bool rightMenuVisible_ = false;
    ui::Point originalPoint_;
    bool didNotifyDelegate_ = false;
};

// The nearest side-menu container among the screen's parents, or null.
std::shared_ptr<ZQCSideMenuContainer> sideMenuViewController(const ui::ViewController& controller);
