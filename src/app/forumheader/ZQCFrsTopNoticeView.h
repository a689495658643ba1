#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

// Hears a tap on the notice overlay. Held weakly.
class ZQCFrsTopNoticeViewDelegate {
public:
    virtual ~ZQCFrsTopNoticeViewDelegate() = default;
    virtual void topNoticeViewTouchDelegate() {}
};

// A tappable translucent dark layer for a notice over the star header's top
// picture. It carries no text of its own. Main thread.
class ZQCFrsTopNoticeView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsTopNoticeView> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCFrsTopNoticeViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The overlay shows no text: nothing changes.
    void setNoticeText(const std::string&) {}
    void tapHandle();

    const std::shared_ptr<ui::View>& noticeBgView() const { return noticeBgView_; }

protected:
    using ui::View::View;

private:
    void layoutUI();

    std::weak_ptr<ZQCFrsTopNoticeViewDelegate> delegate_;
    std::shared_ptr<ui::View> noticeBgView_;
};
