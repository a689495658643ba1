/*
 * Declares a bar with a left and a right button and the delegate that hears their taps. The panel
 * holds its delegate weakly, so the delegate's owner must keep it alive.
 */
#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Button;
}

class ZQCGroupUserListEditPanelDelegate {
public:
    virtual ~ZQCGroupUserListEditPanelDelegate() = default;
    // Both handlers do nothing by default, so a delegate overrides just those it needs.
    virtual void onLeftBtnEvent() {}
    virtual void onRightBtnEvent() {}
};

// The bottom bar of the member list's batch edit: "取消" and "删除".
class ZQCGroupUserListEditPanelView : public ui::View {
public:
    // The way to get a usable panel: the constructor alone adds no buttons.
    static std::shared_ptr<ZQCGroupUserListEditPanelView> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCGroupUserListEditPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }

protected:
    using ui::View::View;

private:
    void build();

    std::weak_ptr<ZQCGroupUserListEditPanelDelegate> delegate_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
};
