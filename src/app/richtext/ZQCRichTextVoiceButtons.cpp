/*
 * Runs voice buttons that start and stop clips in a shared player and follow its notifications. A
 * factory constructs the button, setUp adds the common subviews and observers, and the subclass
 * then arranges its own parts. Binding stores the clip and picks up a state the player may already
 * be in. A tap only sends a request and flips isPlaying_; the looks change when a notification
 * matches both address and identifier and is routed to a virtual hook, which subclasses extend.
 */
#include "app/richtext/ZQCRichTextVoiceButtons.h"

#include "app/media/ZQCVoicePlayer.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kMaxVoiceSeconds = 300;
constexpr double kWaveAnimationSeconds = 1.6;
constexpr double kEndPlayingScale = 1.1;
constexpr double kEndPlayingShift = 12;

std::shared_ptr<const ui::Image> skinImage(const std::string& name) {
    return ZQCSkinImage::imageForKey(name);
}

ui::Size sizeOfImage(const std::shared_ptr<const ui::Image>& image) {
    return image ? image->size() : ui::Size{};
}

// Styles other than 0 and 1 have no pictures, so callers must cope with an empty list.
std::vector<std::string> chatWaveNames(int32_t style) {
    if (style == 1)
        return {"icon_chat_reply_one", "icon_chat_reply_two", "icon_chat_reply_three"};
    if (style == 0)
        return {"icon_chat_voice_one", "icon_chat_voice_two", "icon_chat_voice_three"};
    return {};
}

} // namespace

bool ZQCVoiceButtonBase::isValidVoiceMD5(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return base::hexDigitValue(c) >= 0; });
}

// From a minute on, the seconds are padded to two digits: 125 splits into 2 and 5 and reads 2'05".
std::string ZQCVoiceButtonBase::convertTime(int32_t seconds) {
    if (seconds >= -59 && seconds <= 59)
        return std::to_string(seconds) + "\"";
    const int32_t minutes = seconds / 60;
    const int32_t rest = seconds % 60;
    return std::to_string(minutes) + (rest > 9 ? "'" : "'0") + std::to_string(rest) + "\"";
}

// Grows by 8 points a second at first, then by 2: 1 second gives 60, 9 give 124, 10 give 132 and
// 29 give 170. From 30 seconds on the width stays at 172.
double ZQCVoiceButtonBase::widthForSeconds(int64_t seconds) {
    if (seconds >= 1 && seconds <= 9)
        return 52 + 8 * static_cast<double>(seconds);
    if (seconds >= 10 && seconds <= 29)
        return 112 + 2 * static_cast<double>(seconds);
    return 172;
}

ZQCVoiceButtonBase::ZQCVoiceButtonBase(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {
    setBackgroundColor(ui::Color::clear());
}

void ZQCVoiceButtonBase::setUp(const std::vector<std::string>& waveNames, double spinnerScale) {
    build();
    const ui::Rect frame = this->frame();
    wave_ = ui::ImageView::create();
    setWaveFrames(waveNames);
    // setWaveFrames has just sized the wave to its still picture, which the vertical centring
    // needs.
    const ui::Size waveSize = wave_->frame().size;
    wave_->setFrame({8, (frame.size.height - waveSize.height) / 2, waveSize.width, waveSize.height});
    wave_->setAnimationDuration(kWaveAnimationSeconds);
    addSubview(wave_);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicator_->setCenter({14, frame.size.height / 2});
    indicator_->setTransform(ui::AffineTransform::scale(spinnerScale, spinnerScale));
    indicator_->setHidden(true);
    addSubview(indicator_);

    // Both handlers capture a raw this, so neither registration may outlive the button; the
    // observer's token is kept in playerToken_.
    addTarget([this](ui::Control&, const ui::Event&) { clicked(); }, ui::ControlEvent::TouchUpInside);
    playerToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCVoicePlayer::kNotification, nullptr,
        [this](const base::Notification& notification) { playerStatusChanged(notification); });
}

// The frames of the current skin; the still picture is the last one.
void ZQCVoiceButtonBase::setWaveFrames(const std::vector<std::string>& waveNames) {
    std::vector<std::shared_ptr<const ui::Image>> frames;
    for (const std::string& name : waveNames)
        frames.push_back(skinImage(name));
    // The null entry keeps back() valid for an empty name list; the wave then gets a zero size.
    if (frames.empty())
        frames.push_back(nullptr);
    wave_->setImage(frames.back());
    // Only the size changes, so the origin given by setUp or a subclass survives a skin switch.
    ui::Rect frame = wave_->frame();
    frame.size = sizeOfImage(frames.back());
    wave_->setFrame(frame);
    wave_->setAnimationImages(frames);
}

// One fade lasts 1.6 seconds, as long as one pass through the wave frames, so the two stay in
// step. Without autoreverse the opacity jumps from 1.0 back to 0.1 at each repeat.
void ZQCVoiceButtonBase::fadeAnimation() {
    auto fade = ui::BasicAnimation::create("opacity");
    fade->setFromValue(0.1);
    fade->setToValue(1.0);
    fade->setDuration(kFadeSeconds);
    fade->setRepeatCount(std::numeric_limits<double>::infinity());
    fade->setAutoreverses(false);
    fade->setTimingFunction(ui::TimingFunction::easeIn());
    wave_->layer().addAnimation(fade, kFadeAnimationKey);
}

// Runs on the button's own layer, whereas the fade runs on the wave's; going idle therefore has to
// clear both. With the reversal, one full pulse to 108% width and back takes 1.3 seconds.
void ZQCVoiceButtonBase::poppleAnimation() {
    auto popple = ui::BasicAnimation::create("transform.scale.x");
    popple->setFromValue(1.0);
    popple->setToValue(1.08);
    popple->setDuration(kPoppleSeconds);
    popple->setAutoreverses(true);
    popple->setRepeatCount(std::numeric_limits<double>::infinity());
    popple->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    popple->setFillMode(ui::FillMode::Forwards);
    popple->setRemovedOnCompletion(false);
    layer().addAnimation(popple, kPoppleAnimationKey);
}

// Animates a temporary picture laid over the wave, so the wave itself can already be back in its
// idle look. Both closures share ownership of the overlay, and the completion takes it out of the
// button. A positive shift drifts right, a negative one left.
void ZQCVoiceButtonBase::runEndPlayingAnimation(const std::shared_ptr<const ui::Image>& image, double shift) {
    auto overlay = ui::ImageView::create(image);
    overlay->setFrame({wave_->frame().origin, sizeOfImage(image)});
    addSubview(overlay);
    ui::ViewAnimation::animate(
        kEndPlayingSeconds,
        [overlay, shift] {
            overlay->setTransform(ui::AffineTransform::scale(kEndPlayingScale, kEndPlayingScale));
            overlay->setAlpha(0);
            overlay->setCenter({overlay->center().x + shift, overlay->center().y});
        },
        [overlay](bool) { overlay->removeFromSuperview(); });
}

// An invalid address also clears the former one, so a button bound again cannot play its previous
// clip.
void ZQCVoiceButtonBase::setVoiceURL(const std::string& url) {
    if (isValidVoiceMD5(url))
        voiceURL_ = url;
    else
        voiceURL_.reset();
}

// Catches up with a clip that was already loading or playing before this button was bound, since
// those notifications have passed. The player is asked by address alone. In other states the looks
// are left as they are.
void ZQCVoiceButtonBase::pickUpPlayerState() {
    if (!voiceURL_)
        return;
    switch (ZQCVoicePlayer::voiceStatusWithFilePath(voiceURL_)) {
    case ZQCVoicePlayer::kLoading:
        voiceStartRetrieving();
        break;
    case ZQCVoicePlayer::kPlaying:
        voiceStartPlaying();
        break;
    case ZQCVoicePlayer::kCountdown:
        voiceStartPlaying();
        voiceRemaingTimeUpdate(ZQCVoicePlayer::remainingTime());
        break;
    default:
        break;
    }
}

void ZQCVoiceButtonBase::clicked() {
    // Lets a subclass block taps; the chat bubble does so through canPlay_.
    if (!canPlay())
        return;
    // A tap on a playing clip stops it. The flag is cleared here without waiting for the player's
    // report, so the next tap starts the clip again.
    if (isPlaying_) {
        ZQCVoicePlayer::stop();
        isPlaying_ = false;
        return;
    }
    // A clip without a valid address is never handed to the player.
    if (!voiceURL_)
        return;
    // The identifier travels with the request so that, when two messages hold the same clip, the
    // notifications can be matched to the right button.
    ZQCVoicePlayer::playerWithRemoteFilePath(voiceURL_, identifier_);
    // Set before the player reports anything, so a second tap during loading takes the stop branch
    // above.
    isPlaying_ = true;
}

void ZQCVoiceButtonBase::playerStatusChanged(const base::Notification& notification) {
    const auto& info = notification.userInfo();
    const auto url = MXPExtension::stringAtPath(info, "VoiceURL");
    const auto identifier = MXPExtension::stringAtPath(info, "identifier");
    // A notification lacking either field, or a button without a clip, counts as a report about
    // another clip. The base ignores it; the chat bubble goes idle.
    if (!url || !identifier || !voiceURL_ || *url != *voiceURL_ || *identifier != identifier_) {
        otherClipReported();
        return;
    }
    switch (base::integerValue(MXPExtension::stringAtPath(info, "Status").value_or(std::string()))) {
    case ZQCVoicePlayer::kLoading:
        voiceStartRetrieving();
        break;
    case ZQCVoicePlayer::kDataReady:
        voiceDataReady();
        break;
    case ZQCVoicePlayer::kPlaying:
        voiceStartPlaying();
        break;
    case ZQCVoicePlayer::kCountdown:
        voiceRemaingTimeUpdate(
            base::integerValue(MXPExtension::stringAtPath(info, "remainingTime").value_or(std::string())));
        break;
    case ZQCVoicePlayer::kStopped:
        voiceFinshedPlaying();
        break;
    case ZQCVoicePlayer::kFailed:
        voiceRetrieveFailed();
        break;
    default:
        break;
    }
}

// The spinner takes the wave's place until playing starts or the button goes idle.
void ZQCVoiceButtonBase::voiceStartRetrieving() {
    wave_->setHidden(true);
    indicator_->setHidden(false);
    indicator_->startAnimating();
}

// Besides the playing notification, pickUpPlayerState and a countdown tick on an idle button lead
// here, so the spinner is cleared whether or not loading was seen.
void ZQCVoiceButtonBase::voiceStartPlaying() {
    tellDelegatePlay();
    isPlaying_ = true;
    indicator_->stopAnimating();
    indicator_->setHidden(true);
    wave_->setHidden(false);
    wave_->startAnimating();
    fadeAnimation();
    poppleAnimation();
}

// A tick while isPlaying_ is false means the start was missed, so the playing look is entered
// first. Later ticks only keep the wave visible.
void ZQCVoiceButtonBase::voiceRemaingTimeUpdate(int32_t) {
    if (!isPlaying_)
        voiceStartPlaying();
    wave_->setHidden(false);
}

// A normal end and a failure share one reset; subclasses add their extras for a normal end by
// overriding this hook.
void ZQCVoiceButtonBase::voiceFinshedPlaying() {
    voiceRetrieveFailed();
}

// The common way back to idle, which can also run on a button that is idle already. It drops every
// animation on both layers, not just the fade and the pulse.
void ZQCVoiceButtonBase::voiceRetrieveFailed() {
    isPlaying_ = false;
    indicator_->stopAnimating();
    indicator_->setHidden(true);
    wave_->setHidden(false);
    wave_->stopAnimating();
    wave_->layer().removeAllAnimations();
    layer().removeAllAnimations();
}

// The order matters: buildLooks moves the wave that setUp creates, and the skin observer comes
// last because resetSkin uses both the wave and the time label.
std::shared_ptr<ZQCVoiceView> ZQCVoiceView::initWithLargeStyle(bool large) {
    auto view = std::shared_ptr<ZQCVoiceView>(new ZQCVoiceView(large));
    view->setUp(view->waveNames(), large ? 0.9 : 0.7);
    view->buildLooks();
    view->skinToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCResColor::kResSwitchNotification, nullptr,
        [raw = view.get()](const base::Notification&) { raw->resetSkin(); });
    return view;
}

std::vector<std::string> ZQCVoiceView::waveNames() const {
    if (large_)
        return {"icon_sounds1_n", "icon_sounds2_n", "icon_sounds3_n"};
    return {"icon_sounds_floor1_n", "icon_sounds_floor2_n", "icon_sounds_floor3_n"};
}

ZQCVoiceView::ZQCVoiceView(bool large) : ZQCVoiceButtonBase({0, 0, large ? 92.0 : 76.0, 35}), large_(large) {
}

void ZQCVoiceView::buildLooks() {
    const ui::Rect bounds = frame();
    timeLabel_ =
        ui::Label::create({bounds.size.width - 8 - 48 - (large_ ? 0 : 16), (bounds.size.height - 20) / 2, 48, 20});
    timeLabel_->setBackgroundColor(ui::Color::clear());
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(timeLabel_);
    // setWaveFrames keeps the origin, so this one-point nudge is needed only once.
    if (!large_)
        wave_->setFrame(wave_->frame().offsetBy(0, 1));
    resetSkin();
}

// Used for the first build as well as for later skin switches, so it may only replace properties
// and must not add subviews.
void ZQCVoiceView::resetSkin() {
    const std::string suffix = large_ ? "" : "_floor";
    setBackgroundImage(skinImage("btn_sounds" + suffix + "_n"));
    setBackgroundImage(skinImage("btn_sounds" + suffix + "_s"), ui::ControlState::Highlighted);
    setWaveFrames(waveNames());
    timeLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    timeLabel_->setFont(ui::Font::systemFont(large_ ? 14 : 12));
}

void ZQCVoiceView::endPlayingAnimation() {
    runEndPlayingAnimation(skinImage(large_ ? "icon_curve_big3" : "icon_curve_small3"), kEndPlayingShift);
}

void ZQCVoiceView::bindTime(const std::string& duration, const std::string& voiceURL) {
    const int32_t milliseconds = base::integerValue(duration);
    // Milliseconds are cut down to whole seconds, not rounded: 61900 gives 61, shown as 1'01".
    // Longer clips are capped at 300.
    totalTime_ = milliseconds >= 300001 ? kMaxVoiceSeconds : milliseconds / 1000;
    timeLabel_->setText(convertTime(totalTime_));
    setVoiceURL(voiceURL);
    ui::Rect bounds = frame();
    bounds.size.width = widthForSeconds(totalTime_);
    setFrame(bounds);
    ui::Rect label = timeLabel_->frame();
    // Keeps the label's right edge 14 or 12 points inside the button: a large button for 8 seconds
    // is 116 wide, so the label starts at 54 and ends at 102.
    label.origin.x = bounds.size.width - (large_ ? 14 : 12) - 48;
    timeLabel_->setFrame(label);
    // Comes last so that the remaining time of a clip in countdown replaces the full duration set
    // above.
    pickUpPlayerState();
}

void ZQCVoiceView::voiceRemaingTimeUpdate(int32_t seconds) {
    ZQCVoiceButtonBase::voiceRemaingTimeUpdate(seconds);
    timeLabel_->setText(convertTime(seconds));
}

void ZQCVoiceView::tellDelegatePlay() {
    if (auto delegate = delegate_.lock())
        delegate->play();
}

// Puts the full duration back after the countdown has overwritten the label.
void ZQCVoiceView::voiceFinshedPlaying() {
    ZQCVoiceButtonBase::voiceFinshedPlaying();
    timeLabel_->setText(convertTime(totalTime_));
}

// The bubble's width is fixed here from the duration; bindTime does not change it. placeWave must
// follow setUp, which creates and sizes the wave.
std::shared_ptr<ZQCIMVoiceView> ZQCIMVoiceView::initWithDuration(int64_t seconds, int32_t style) {
    auto view = std::shared_ptr<ZQCIMVoiceView>(new ZQCIMVoiceView({0, 0, widthForSeconds(seconds), 36}, style));
    view->setUp(chatWaveNames(style), 0.9);
    view->placeWave();
    // The flag only gates taps in clicked(); the bubble's looks go on following the player.
    view->blockToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kPlayingVoiceNotification, nullptr, [raw = view.get()](const base::Notification& notification) {
            // The flag is the object, a number; anything else reads as no.
            auto flag = notification.objectAs<base::Number>();
            raw->canPlay_ = flag && flag->boolValue();
        });
    return view;
}

ZQCIMVoiceView::ZQCIMVoiceView(const ui::Rect& frame, int32_t style) : ZQCVoiceButtonBase(frame), style_(style) {
}

// Style 0 has the wave at the left edge, other styles 10 points from the right: in a bubble 92
// wide, a wave 20 wide starts at 62. The spinner shares the wave's centre because it stands in for
// it during loading.
void ZQCIMVoiceView::placeWave() {
    ui::Rect wave = wave_->frame();
    wave.origin.x = style_ == 0 ? 0 : frame().size.width - wave.size.width - 10;
    wave_->setFrame(wave);
    indicator_->setCenter(wave_->center());
}

// The duration is in seconds here, unlike in ZQCVoiceView, so it is capped without division: 400
// becomes 300.
void ZQCIMVoiceView::bindTime(const std::string& duration, const std::string& voiceURL) {
    totalTime_ = std::min(base::integerValue(duration), kMaxVoiceSeconds);
    setVoiceURL(voiceURL);
    pickUpPlayerState();
}

void ZQCIMVoiceView::tellDelegatePlay() {
    if (auto delegate = delegate_.lock())
        delegate->play();
}

// Only a normal end shows the drifting wave; a failure or a report about another clip calls
// voiceRetrieveFailed directly and goes idle without it.
void ZQCIMVoiceView::voiceFinshedPlaying() {
    ZQCVoiceButtonBase::voiceFinshedPlaying();
    endPlayingAnimation();
}

void ZQCIMVoiceView::endPlayingAnimation() {
    // Every style but 0 is mapped to 1, so the list is never empty and back() is valid.
    const auto names = chatWaveNames(style_ == 0 ? 0 : 1);
    runEndPlayingAnimation(skinImage(names.back()), style_ == 0 ? kEndPlayingShift : -kEndPlayingShift);
}

// Only the spinner goes; the wave hidden during loading returns with the playing or idle look.
void ZQCIMVoiceView::voiceDataReady() {
    indicator_->stopAnimating();
    indicator_->setHidden(true);
}
