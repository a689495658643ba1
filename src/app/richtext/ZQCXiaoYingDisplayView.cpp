/*
 * Shows a video cover with a play button, a caption and a delete button, and passes taps on to the
 * delegate. Creation builds all subviews; binding an address stores the cover type, sets caption
 * and picture and requests a layout. The layout derives every frame from the type's cover size and
 * the view's bounds, and does nothing before the first successful bind.
 */
#include "app/richtext/ZQCXiaoYingDisplayView.h"

#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCXiaoYingDisplayView> ZQCXiaoYingDisplayView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCXiaoYingDisplayView> view(new ZQCXiaoYingDisplayView(frame));
    view->setupViews();
    return view;
}

void ZQCXiaoYingDisplayView::setupViews() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // sharedView() needs an owning shared_ptr, so create calls this after construction and not
    // from the constructor. The handlers keep only a weak pointer; a strong one would form a cycle
    // through the buttons.
    std::weak_ptr<ZQCXiaoYingDisplayView> weak = std::static_pointer_cast<ZQCXiaoYingDisplayView>(sharedView());

    backgroundImageView_ = ZQCImageView::create({}, ZQCXiaoYingVideoView::kCoverType);
    addSubview(backgroundImageView_);
    playButton_ = ui::Button::create(ui::ButtonType::Custom);
    playButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_icon_play_video"));
    playButton_->setEnabled(false);
    playButton_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto self = weak.lock())
                self->onTapPlay();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(playButton_);

    tipsLabel_ = ui::Label::create();
    tipsLabel_->setBackgroundColor(ui::Color::clear());
    tipsLabel_->setTextColor(ZQCResColor::colorForKey("F", ZQCResColor::ColorType::Other));
    tipsLabel_->setFont(ZQCResFont::fontForKey("E"));
    addSubview(tipsLabel_);
    tailLabel_ = ui::Label::create();
    tailLabel_->setBackgroundColor(ui::Color::clear());
    tailLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    tailLabel_->setFont(ZQCResFont::fontForKey("E"));
    addSubview(tailLabel_);

    deleteButton_ = ui::Button::create(ui::ButtonType::Custom);
    deleteButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_add_photo_close_n"));
    deleteButton_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto self = weak.lock())
                self->onTapDelete();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(deleteButton_);
}

// Type 0 is square, 1 upright and 2 wide, the last being larger on the bigger phone. An unknown
// type collapses the cover to nothing.
ui::Size ZQCXiaoYingDisplayView::coverSize(int64_t type) {
    switch (type) {
    case 0:
        return {144, 144};
    case 1:
        return {110, 195};
    case 2:
        return Hardware::isIphone6Plus() ? ui::Size{234, 132} : ui::Size{195, 110};
    default:
        return {0, 0};
    }
}

void ZQCXiaoYingDisplayView::bindUrl(const std::optional<std::string>& url, int64_t type) {
    // A missing or empty address leaves an earlier cover, type and caption in place.
    if (!url || url->empty())
        return;
    type_ = type;
    bound_ = true;
    tailLabel_->setText(kCaption);
    backgroundImageView_->setImageWithURL(url);
    setNeedsLayout();
}

void ZQCXiaoYingDisplayView::layoutSubviews() {
    // Unbound, the sub-views keep the frames they were made with.
    if (!bound_)
        return;
    const auto size = bounds().size;
    const auto cover = coverSize(type_);
    const auto tips = tipsLabel_->sizeThatFits({0, 0});
    const auto tail = tailLabel_->sizeThatFits({0, 0});
    // The tips label stays empty, so the caption sits 12 pt under the cover.
    const auto tipsHeight = tipsLabel_->text().empty() ? 0.0 : tips.height;
    // Only the horizontal centring is settled here; the vertical positions depend on the type and
    // follow below.
    ui::Rect coverFrame{(size.width - cover.width) / 2, 0, cover.width, cover.height};
    ui::Rect tipsFrame{(size.width - tips.width) / 2, 0, tipsLabel_->text().empty() ? 0 : tips.width, tipsHeight};
    ui::Rect tailFrame{(size.width - tail.width) / 2, 0, tail.width, tail.height};
    // Wide covers stack downwards from a fixed top: a cover 110 high at 40 ends at 150, the empty
    // tips sit at 158 and the caption at 162.
    if (type_ == 2) {
        coverFrame.origin.y = Hardware::isIphone6Plus() ? 30 : 40;
        tipsFrame.origin.y = coverFrame.maxY() + 8;
        tailFrame.origin.y = tipsFrame.maxY() + 4;
    } else {
        // Other types stack upwards from the bottom, so the order of these lines matters: in a
        // view 300 high with a caption of 15, the caption starts at 275, the empty tips at 271 and
        // a cover of 144 at 119.
        tailFrame.origin.y = size.height - 10 - tail.height;
        tipsFrame.origin.y = tailFrame.y() - 4 - tipsHeight;
        coverFrame.origin.y = tipsFrame.y() - 8 - cover.height;
    }
    backgroundImageView_->setFrame(coverFrame);
    tipsLabel_->setFrame(tipsFrame);
    tailLabel_->setFrame(tailFrame);
    playButton_->setFrame({coverFrame.midX() - 25, coverFrame.midY() - 25, 50, 50});
    // Centres the 20-point button on the cover's top right corner: for a corner at (194, 119) its
    // origin is (184, 109).
    deleteButton_->setFrame({coverFrame.maxX() + 10 - 20, coverFrame.y() + 10 - 20, 20, 20});
}

// Without a delegate the tap has no effect; the view does not remove itself or clear its binding.
void ZQCXiaoYingDisplayView::onTapDelete() {
    if (auto owner = delegate())
        owner->zqcXiaoYingDisplayViewDidClickDelete(*this);
}

void ZQCXiaoYingDisplayView::onTapPlay() {
    if (auto owner = delegate())
        owner->zqcXiaoYingDisplayViewDidClickPlay(*this);
}
