/*
 * Builds a row of up to three picture-and-caption buttons and passes taps on to blocks the owner
 * sets. create() constructs the view and then runs setupUI(), which makes the voice button in any
 * case and the hug-picture and video buttons when their checks pass; the members of a button that
 * was not made stay null. The row is first placed as if there were no video button and moved right
 * once there is one. A tap goes through a weak reference to a select method, which runs its block
 * if one is set.
 */
#include "app/reply/ZQCRichMediaPanel.h"

#include "app/composer/ZQCPanelButtons.h"

#include "app/media/ZQCXiaoYingManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

// Space between neighbouring buttons when the row is moved; the fixed frames keep it too, as the
// voice button ends at 15 + 65 = 80 and the hug button starts at 90.
constexpr double kGap = 10;

// Centred on the button's top-right corner, inside the button.
void pinToCorner(ui::View& view, const ui::Button& button) {
    // The centre is in the button's own coordinates, so `view` has to be its subview. On a 65-wide
    // button it is (65, 0), which puts half of the badge above the top edge and half past the
    // right one.
    view.setCenter(ui::Point{button.frame().size.width, 0});
}

} // namespace

std::shared_ptr<ZQCRichMediaPanel> ZQCRichMediaPanel::create(const ui::Rect& frame) {
    auto panel = std::shared_ptr<ZQCRichMediaPanel>(new ZQCRichMediaPanel(frame));
    panel->setupUI();
    return panel;
}

void ZQCRichMediaPanel::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    auto weak = base::weakFrom(*this);
    // Turns a select method into a tap handler. The panel owns the buttons and they hold their
    // handlers, so a strong reference here would keep the panel alive for good.
    auto run = [weak](void (ZQCRichMediaPanel::*select)()) {
        return [weak, select] {
            if (auto self = weak.lock())
                ((*self).*select)();
        };
    };

    audioButton_ = ZQCPanelButtons::make(
        {{15, 16, 65, 65}, {18, 11, 32, 32}, "btn_pb_add_microphone", {18, 45, 32, 11}, "语音", "F"},
        run(&ZQCRichMediaPanel::selectAudio));
    dotImageForAudio_ = ZQCPanelButtons::makeDot();
    audioButton_->addSubview(dotImageForAudio_);
    pinToCorner(*dotImageForAudio_, *audioButton_);
    addSubview(audioButton_);

    if (Hardware::isIOS6()) {
        roravaButton_ = ZQCPanelButtons::make(
            {{90, 16, 65, 65}, {16, 10, 32, 32}, "btn_pb_add_rorava", {0, 45, 65, 11}, "抱抱", "C"},
            run(&ZQCRichMediaPanel::selectRorava));
        roravaPhotoCountIconView_ = ui::ImageView::create(ui::Rect{0, 0, 18, 18});
        roravaPhotoCountIconView_->setImage(ZQCSkinImage::imageForKey("news_remind_orange"));
        roravaPhotoCountIconView_->setHidden(true);
        roravaPhotoCountIconLabel_ = ui::Label::create(ui::Rect{0, 0, 18, 18});
        roravaPhotoCountIconLabel_->setFont(ui::Font::boldSystemFont(10));
        roravaPhotoCountIconLabel_->setTextColor(ui::Color::opaqueWhite());
        roravaPhotoCountIconLabel_->setTextAlignment(ui::TextAlignment::Center);
        roravaPhotoCountIconLabel_->setBackgroundColor(ui::Color::clear());
        roravaPhotoCountIconLabel_->setText("1");
        roravaPhotoCountIconView_->addSubview(roravaPhotoCountIconLabel_);
        roravaButton_->addSubview(roravaPhotoCountIconView_);
        pinToCorner(*roravaPhotoCountIconView_, *roravaButton_);
        addSubview(roravaButton_);
    }

    // The video button takes the voice button's place at x = 15, so the others have to move: voice
    // to 80 + 10 = 90, hug pictures to 155 + 10 = 165.
    if (!Hardware::isIpad() && ZQCXiaoYingManager::sharedInstance()->canSendXiaoYing()) {
        xiaoYingButton_ =
            ZQCPanelButtons::make({{15, 16, 65, 65}, {18, 11, 32, 32}, "btn_icon_video", {18, 45, 32, 11}, "视频", "F"},
                                  run(&ZQCRichMediaPanel::selectXiaoYing));
        dotImageForXiaoYing_ = ZQCPanelButtons::makeDot();
        xiaoYingButton_->addSubview(dotImageForXiaoYing_);
        pinToCorner(*dotImageForXiaoYing_, *xiaoYingButton_);
        addSubview(xiaoYingButton_);
        // Video, voice, hug pictures from left to right.
        auto frame = audioButton_->frame();
        frame.origin.x = xiaoYingButton_->frame().maxX() + kGap;
        audioButton_->setFrame(frame);
        if (roravaButton_) {
            auto hug = roravaButton_->frame();
            hug.origin.x = audioButton_->frame().maxX() + kGap;
            roravaButton_->setFrame(hug);
        }
    }
}

void ZQCRichMediaPanel::selectAudio() {
    if (selectAudioBlock_)
        selectAudioBlock_();
}

void ZQCRichMediaPanel::selectRorava() {
    if (selectRoravaBlock_)
        selectRoravaBlock_();
}

void ZQCRichMediaPanel::selectXiaoYing() {
    // Logged before the block is checked, so a tap counts even when no block is set.
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10057", 2);
    if (selectXiaoYingBlock_)
        selectXiaoYingBlock_();
}
