#pragma once

#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>

class ZQCImageView;
class ZQCPBTopBarModel;

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
class View;
} // namespace ui

// The strip at the top of a thread view that names its forum: avatar, name,
// follower count and a follow button. Not a view itself: it builds the strip
// inside a super view it does not own and keeps it up to date; the strip
// stays in that hierarchy after the bar is gone. Main thread.
class ZQCPBTopBar final {
public:
    using SlideBlock = std::function<void(double from, double to)>;

    // Builds the strip closed (height 0) and shows the model; show() opens it.
    ZQCPBTopBar(std::shared_ptr<ZQCPBTopBarModel> model, const std::shared_ptr<ui::View>& superView,
                const ui::Rect& barFrame);
    ZQCPBTopBar(const ZQCPBTopBar&) = delete;
    ZQCPBTopBar& operator=(const ZQCPBTopBar&) = delete;

    void setData(std::shared_ptr<ZQCPBTopBarModel> model);
    // After a successful follow: one follower more (a negative count counts
    // as none).
    void updataFollowCount();
    void show();
    void hidden();
    // Opens or closes the strip in 0.3 s; the block hears 0 and the bar's
    // height inside the animation.
    void showWithBlock(SlideBlock block);
    void hiddeWithBlock(SlideBlock block);

    // Run when the strip is tapped, and when the follow button is pressed
    // while a network is reachable.
    void setClickTopBarBlock(std::function<void()> block) { clickTopBarBlock_ = std::move(block); }
    void setClickFlowButtonBlock(std::function<void()> block) { clickFlowButtonBlock_ = std::move(block); }

    const std::shared_ptr<ZQCPBTopBarModel>& topBarModel() const { return topBarModel_; }
    const ui::Rect& frame() const { return frame_; }
    const std::shared_ptr<ui::View>& forumInfoView() const { return forumInfoView_; }
    const std::shared_ptr<ZQCImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& forumLable() const { return forumLable_; }
    const std::shared_ptr<ui::Label>& followLabel() const { return followLabel_; }
    const std::shared_ptr<ui::Button>& faveButton() const { return faveButton_; }

    // The follow button's touch-down (the pressed look) and its press.
    void touchDownFollow();
    void clickTopFolow();
    void gotoFrsView();

private:
    void setUPUI();
    void setForumLableTiltle();
    void setFollowLabelText();
    void setStripHeight(double height);
    // showWithBlock() or hiddeWithBlock(): the strip shows at the end only
    // when opening.
    void slideWithBlock(bool opening, SlideBlock block);

    std::shared_ptr<ZQCPBTopBarModel> topBarModel_;
    ui::Rect frame_;
    std::weak_ptr<ui::View> superView_;
    std::shared_ptr<ui::View> forumInfoView_;
    std::shared_ptr<ZQCImageView> avatarImageView_;
    std::shared_ptr<ui::Label> forumLable_;
    std::shared_ptr<ui::Label> followLabel_;
    std::shared_ptr<ui::Button> faveButton_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::function<void()> clickTopBarBlock_;
    std::function<void()> clickFlowButtonBlock_;
    // Cleared when the bar goes, so a late animation completion does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
