/*
 * Lays out a panel of five picture buttons in two rows of up to three columns and keeps the
 * buttons for the owner to wire up. create builds the whole panel once from the frame's width,
 * with addButton making each button and its caption. The two state setters afterwards only store a
 * flag and swap the picture of one button, so they need a view that create has built.
 */
#include "app/thread/ZQCMoreOptionsView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

// The height covers picture and caption: a first-row button at 12 ends at 65, just where its
// caption, 15 points high from 50, ends too.
constexpr double kButtonWidth = 30;
constexpr double kButtonHeight = 53;

// Rows and captions: the buttons' tops and the captions' tops.
struct Rows {
    double first;
    double second;
    double firstCaption;
    double secondCaption;
};

} // namespace

std::shared_ptr<ZQCMoreOptionsView> ZQCMoreOptionsView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCMoreOptionsView> view(new ZQCMoreOptionsView(frame));
    view->build();
    return view;
}

// Runs once from create, so the columns follow the width at that moment and are not computed again
// if the frame changes.
void ZQCMoreOptionsView::build() {
    const double width = bounds().width();
    const uint32_t resolution = Resolutions::resolution();
    const bool smallPhone = resolution == 1 || resolution == 2;
    // Small phones get a panel of 148 points instead of 168, which goes with their tighter rows
    // below.
    bgImageView_ = ui::ImageView::create({0, 0, width, smallPhone ? kHeight - 20 : kHeight});
    bgImageView_->setImage(ZQCSkinImage::imageForKey("bg_pb_more"));
    addSubview(bgImageView_);

    Rows rows = smallPhone ? Rows{9, 86, 47, 124} : Rows{12, 94, 50, 132};
    // Fixed columns for a width of 320: the last button ends at 276, leaving 44 points on the
    // right as on the left.
    double columns[3] = {44, 145, 246};
    if (Hardware::isIphone6OrPlus() || Hardware::isIpad()) {
        rows = Rows{12, 94, 50, 132};
        // Three buttons take 90 points. The rest is shared so that the gap c between buttons is
        // twice the margin d. A width of 375 gives c = 95 and d = 47.5, so the columns start at
        // 47.5, 172.5 and 297.5.
        const double c = (width - 90) / 3;
        const double d = (width - 90 - 2 * c) / 2;
        columns[0] = d;
        columns[1] = c + d + 30;
        columns[2] = 2 * c + d + 60;
    }
    favBtn_ = addButton("icon_more_collect_n", {columns[0], rows.first}, "收藏", rows.firstCaption);
    shareBtn_ = addButton("icon_more_share_n", {columns[1], rows.first}, "分享", rows.firstCaption);
    goToPageBtn_ = addButton("icon_more_back_n", {columns[2], rows.first}, "跳页", rows.firstCaption);
    accusationBtn_ = addButton("icon_more_report_n", {columns[0], rows.second}, "举报", rows.secondCaption);
    // The longer caption needs 70 points instead of 30. The shift of -20 keeps it centred under
    // its button, since -20 + 35 equals half the button's width, 15.
    descendBtn_ = addButton("icon_more_reverse_n", {columns[1], rows.second}, "倒序查看", rows.secondCaption, 70, -20);
}

std::shared_ptr<ui::Button> ZQCMoreOptionsView::addButton(const char* imageKey, ui::Point origin, const char* caption,
                                                          double captionY, double captionWidth, double captionShift) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {origin.x, origin.y, kButtonWidth, kButtonHeight});
    button->setImage(ZQCSkinImage::imageForKey(imageKey));
    // The picture sits in the button's upper part, over its caption.
    button->setContentEdgeInsets({-23, 0, 0, 0});
    addSubview(button);
    // Added after the button, so the caption is drawn over the button's lower part.
    auto label = ui::Label::create({origin.x + captionShift, captionY, captionWidth, 15});
    label->setTextColor(ZQCResColor::contColorForKey("G"));
    label->setFont(ui::Font::systemFont(14));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(caption);
    addSubview(label);
    return button;
}

void ZQCMoreOptionsView::setIsDescendScan(bool descend) {
    isDescendScan_ = descend;
    descendBtn_->setImage(ZQCSkinImage::imageForKey(descend ? "icon_more_reverse_s" : "icon_more_reverse_n"));
}

void ZQCMoreOptionsView::setIsFavorited(bool favorited) {
    isFavorited_ = favorited;
    favBtn_->setImage(ZQCSkinImage::imageForKey(favorited ? "icon_more_collect_s" : "icon_more_collect_n"));
}
