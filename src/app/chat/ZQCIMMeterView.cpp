/*
 * Builds the meter's subviews once and afterwards only swaps texts, pictures and hidden flags to
 * change its look. The label's text doubles as the state, since the cancel look is recognised by
 * comparing it. The level bars are fed separately from the look: a new power changes their picture
 * even while they are hidden. Views must come from create, because the methods use the subviews
 * without testing for null.
 */
#include "app/chat/ZQCIMMeterView.h"

#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kMeterMicrophoneTop = 20;
constexpr double kMeterWaveWidth = 26;
constexpr double kMeterWaveHeight = 47;

// The insets take the top first, unlike the parameters. Values of 20 and 14 keep 20 points at the
// left and right and 14 at the top and bottom unstretched.
std::shared_ptr<const ui::Image> meterCappedImage(const char* key, double left, double top) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {top, left, top, left});
}

} // namespace

std::shared_ptr<ZQCIMMeterView> ZQCIMMeterView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCIMMeterView>(new ZQCIMMeterView(frame));
    view->buildViews();
    return view;
}

ZQCIMMeterView::ZQCIMMeterView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCIMMeterView::buildViews() {
    const double width = bounds().width();
    const double height = bounds().height();
    setBackgroundColor(ui::Color::clear());

    auto background = ui::ImageView::create(bounds());
    background->setImage(meterCappedImage("bg_chat_talk_sound", 15, 15));
    addSubview(background);

    microphoneView_ = ui::ImageView::create();
    addSubview(microphoneView_);
    // This also sets the microphone's frame, so it must come before the frame is read for the
    // bars. In a 162-point meter a picture 60 wide starts at 51, its middle is 81 and the bars
    // start at 81 - 13 = 68.
    setMicrophoneImage("icon_chat_talk_sound_down");

    const ui::Rect microphone = microphoneView_->frame();
    waveImageView_ = ui::ImageView::create(
        {microphone.midX() - kMeterWaveWidth / 2, microphone.y() + 4, kMeterWaveWidth, kMeterWaveHeight});
    addSubview(waveImageView_);

    deleBackgroundView_ = ui::ImageView::create({15, height - 9 - 25, 130, 25});
    deleBackgroundView_->setImage(meterCappedImage("bg_chat_talk_delete", 20, 14));
    deleBackgroundView_->setHidden(true);
    addSubview(deleBackgroundView_);

    // At a height of 142 the delete strip covers 108 to 133 and the text 114 to 128. The label is
    // added last so that it lies on top of the strip.
    label_ = ui::Label::create({0, height - 14 - 14, width, 14});
    label_->setFont(ui::Font::boldSystemFont(14));
    label_->setTextColor(ui::Color::white(1));
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setText(kKeepOnText);
    addSubview(label_);
}

void ZQCIMMeterView::setMicrophoneImage(const char* key) {
    microphoneImageKey_ = key;
    auto image = ZQCSkinImage::imageForKey(key);
    // The size is read before the image is moved away. A missing picture gives a frame of zero
    // size instead of a failure.
    const ui::Size size = image ? image->size() : ui::Size{};
    microphoneView_->setImage(std::move(image));
    // Centred at the top, whatever the picture's size.
    microphoneView_->setFrame({(bounds().width() - size.width) / 2, kMeterMicrophoneTop, size.width, size.height});
}

void ZQCIMMeterView::keepOn() {
    label_->setText(kKeepOnText);
    setMicrophoneImage("icon_chat_talk_sound_down");
    deleBackgroundView_->setHidden(true);
    waveImageView_->setHidden(false);
}

void ZQCIMMeterView::cancel() {
    // isCancel looks for exactly this text, so any other way of showing the cancel look must set
    // it too.
    label_->setText(kCancelText);
    setMicrophoneImage("icon_chat_talk_delete");
    deleBackgroundView_->setHidden(false);
    waveImageView_->setHidden(true);
}

void ZQCIMMeterView::tooShort() {
    // Of the look changes only this one unhides the meter itself, so the hint shows even if the
    // meter was already put away.
    setHidden(false);
    label_->setText(kTooShortText);
    setMicrophoneImage("icon_chat_talk_no");
    deleBackgroundView_->setHidden(true);
    waveImageView_->setHidden(true);
}

void ZQCIMMeterView::resetSatatus() {
    keepOn();
    waveKey_.clear();
    waveImageView_->setImage(nullptr);
}

bool ZQCIMMeterView::isCancel() const {
    return label_->text() == kCancelText;
}

std::string ZQCIMMeterView::waveImageKey(float power) {
    // Written as a negation so that NaN also gives no picture. The upper bounds are inclusive: 0.7
    // still gives four bars, and anything above it five, even beyond 1.
    if (!(power > 0.2f))
        return {};
    if (power <= 0.3f)
        return "icon_chat_talk_sound_up_one";
    if (power <= 0.4f)
        return "icon_chat_talk_sound_up_two";
    if (power <= 0.5f)
        return "icon_chat_talk_sound_up_three";
    if (power <= 0.7f)
        return "icon_chat_talk_sound_up_four";
    return "icon_chat_talk_sound_up_five";
}

void ZQCIMMeterView::setWavePower(float power) {
    waveKey_ = waveImageKey(power);
    waveImageView_->setImage(waveKey_.empty() ? nullptr : ZQCSkinImage::imageForKey(waveKey_));
}
