/*
 * Turns an input level into one of seven highlighted pictures for a button, leaving the normal
 * picture alone while the level moves. create() starts with the quiet pair, and highlightedKey_
 * keeps the key of the highlighted picture last applied.
 */
#include "app/widgets/ZQCMicrophoneView.h"

#include "app/themes/ZQCSkinImage.h"

namespace {

constexpr const char* kNormal = "btn_reply_recording_n";
constexpr const char* kQuiet = "btn_reply_recording_s0";

} // namespace

std::shared_ptr<ZQCMicrophoneView> ZQCMicrophoneView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCMicrophoneView> microphone(new ZQCMicrophoneView(frame));
    microphone->build();
    microphone->setBackgroundColor(ui::Color::clear());
    microphone->setUserInteractionEnabled(true);
    microphone->setBgImages();
    return microphone;
}

void ZQCMicrophoneView::setBgImages() {
    highlightedKey_ = kQuiet;
    setBackgroundImage(ZQCSkinImage::imageForKey(kNormal));
    setBackgroundImage(ZQCSkinImage::imageForKey(kQuiet), ui::ControlState::Highlighted);
}

std::string ZQCMicrophoneView::waveImageKey(float level) {
    if (level < 0)
        return kQuiet;
    // The first bound not below the level wins: 0.32 gives s2 and 0.33 gives s3. Levels over 0.8,
    // even past 1, fall through to s6.
    static constexpr float kBounds[] = {0.16f, 0.32f, 0.48f, 0.64f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        if (level <= kBounds[i])
            return "btn_reply_recording_s" + std::to_string(i + 1);
    }
    return "btn_reply_recording_s6";
}

void ZQCMicrophoneView::setWavePower(float level) {
    // Caught before the lookup, since waveImageKey(0) would give s1.
    if (level == 0) {
        setBgImages();
        return;
    }
    highlightedKey_ = waveImageKey(level);
    setBackgroundImage(ZQCSkinImage::imageForKey(highlightedKey_), ui::ControlState::Highlighted);
}
