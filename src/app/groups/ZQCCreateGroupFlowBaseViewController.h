#pragma once

#include "app/groups/ZQCCreateGroupFlowParams.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace base {
class Notification;
} // namespace base

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// The base of every step of the create-group wizard: a scrolling page that
// moves up out of the keyboard's way, closes the keyboard on a tap beside
// the controls or a drag downwards, and a right bar button of the kind the
// step chooses. The steps share one ZQCCreateGroupFlowParams.
class ZQCCreateGroupFlowBaseViewController : public ZQCSlideBackViewController,
                                             public ui::ScrollViewDelegate,
                                             public ui::GestureRecognizerDelegate {
public:
    enum NavRightItemType : int32_t { kNavRightItemNone = 0, kNavRightItemNext = 1, kNavRightItemDone = 2 };
    static constexpr long kScrollViewTag = 100;
    // The gap kept between an input and the keyboard.
    static constexpr double kKeyboardGap = 20;

    ~ZQCCreateGroupFlowBaseViewController() override;

    const std::shared_ptr<ZQCCreateGroupFlowParams>& paramDic() const { return paramDic_; }
    void setParamDic(std::shared_ptr<ZQCCreateGroupFlowParams> params) { paramDic_ = std::move(params); }
    int32_t navRightItemType() const { return navRightItemType_; }
    int64_t currentKeyboardHeight() const { return currentKeyboardHeight_; }
    // Nothing for a step without a right button.
    std::shared_ptr<ui::Button> rightItemButton() const { return rightItemButton_.lock(); }
    const std::function<void()>& finishFlowBlock() const { return finishFlowBlock_; }
    void setFinishFlowBlock(std::function<void()> block) { finishFlowBlock_ = std::move(block); }
    // The page, made on first use.
    const std::shared_ptr<ui::ScrollView>& scrollView();
    bool isScrollViewDragging() const { return isScrollViewDragging_; }
    double lastScrollViewContentOffsetY() const { return lastScrollViewContentOffsetY_; }

    // Steps override these; the base does nothing.
    virtual void navRightItemButtonClick(ui::Button& button);
    virtual void textFieldValueChanged(const base::Notification& notification);
    virtual void textViewValueChanged(const base::Notification& notification);
    virtual void resignAllFirstResponder();
    // How far the page moves up for the keyboard.
    virtual double keyboardWillShow();
    // Puts the page back.
    virtual void keyboardWillHide();

    // A step calls one of these once its input exists.
    void setTextFieldNotification();
    void setTextViewNotification();
    void createRightItemButton();

    // How far a page must move up so that an input whose bottom edge is at
    // `inputBottom` ends kKeyboardGap above a keyboard `keyboardHeight` high.
    static double offsetKeepingInputAboveKeyboard(double inputBottom, double viewHeight, double keyboardHeight);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ui::ScrollViewDelegate
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    // ui::GestureRecognizerDelegate: touches on controls stay theirs.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

protected:
    explicit ZQCCreateGroupFlowBaseViewController(int32_t navRightItemType) : navRightItemType_(navRightItemType) {}

    // The input the keyboard must not cover moves with the page; the name
    // and introduction steps use this in keyboardWillShow().
    double offsetKeepingAboveKeyboard(const ui::View& input);

private:
    void keyboardFrameWillChange(const base::Notification& notification);
    void observeTextChanges(const char* name,
                            void (ZQCCreateGroupFlowBaseViewController::*handler)(const base::Notification&));

    std::shared_ptr<ZQCCreateGroupFlowParams> paramDic_;
    int32_t navRightItemType_ = kNavRightItemNone;
    int64_t currentKeyboardHeight_ = 0;
    std::weak_ptr<ui::Button> rightItemButton_;
    std::function<void()> finishFlowBlock_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    bool isScrollViewDragging_ = false;
    double lastScrollViewContentOffsetY_ = 0;
};
