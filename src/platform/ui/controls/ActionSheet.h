#pragma once

#include "platform/ui/controls/AlertViewBase.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;

// Hears what happens to an action sheet; every call has a do-nothing
// default.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& /*sheet*/, long /*buttonIndex*/) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& /*sheet*/, long /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& /*sheet*/, long /*buttonIndex*/) {}
    virtual void actionSheetCancel(ActionSheet& /*sheet*/) {}
};

// A list of choices shown from a view or a rectangle in it. Buttons are
// numbered as the platform numbers them: the destructive button first, then
// the others in order, then the cancel button. The delegate is held weakly.
class ActionSheet : public AlertViewBase {
public:
    static std::shared_ptr<ActionSheet> create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
                                               std::string cancelButtonTitle = {},
                                               std::string destructiveButtonTitle = {},
                                               std::vector<std::string> otherButtonTitles = {});

    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    long destructiveButtonIndex() const { return destructiveButtonIndex_; }
    void setDestructiveButtonIndex(long index) { destructiveButtonIndex_ = index; }

    // Shows the sheet over `view`'s lower middle.
    void showInView(const std::shared_ptr<View>& view);
    // Shows the sheet next to `rect` (in `view`'s coordinates), as a
    // popover points at what was tapped.
    void showFromRect(const Rect& rect, const std::shared_ptr<View>& view, bool animated);
    // What the sheet was shown from, in screen coordinates.
    const Rect& sourceRect() const { return sourceRect_; }

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();

protected:
    // For the framework's alerts that add behaviour of their own.
    ActionSheet() : AlertViewBase(Rect()) {}

    void notifyClicked(long index) override;
    void notifyWillDismiss(long index) override;
    void notifyDidDismiss(long index) override;
    void notifyCancel() override;

private:
    std::weak_ptr<ActionSheetDelegate> delegate_;
    long destructiveButtonIndex_ = kNoButton;
    Rect sourceRect_;
};

} // namespace ui
