#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The recording meter in the middle of the chat screen while the hold-to-talk
// button is held: a microphone with level bars beside it and a hint below,
// turning into the cancel or too-short look. Main thread.
class ZQCIMMeterView final : public ui::View {
public:
    static constexpr double kWidth = 162;
    static constexpr double kHeight = 142;
    static constexpr const char* kKeepOnText = "手指上滑,取消发送";
    static constexpr const char* kCancelText = "松开手指,取消发送";
    static constexpr const char* kTooShortText = "说话时间太短";

    static std::shared_ptr<ZQCIMMeterView> create(const ui::Rect& frame);

    // Recording: the hint to slide away, the microphone and its bars.
    void keepOn();
    // The finger is off the button: releasing now cancels.
    void cancel();
    // Shows the meter with the too-short hint.
    void tooShort();
    // As keepOn, with the level bars cleared.
    void resetSatatus();
    bool isCancel() const;
    void setWavePower(float power);

    // The level picture for a power from 0 to 1; empty for none.
    static std::string waveImageKey(float power);

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& microphoneView() const { return microphoneView_; }
    const std::shared_ptr<ui::ImageView>& deleBackgroundView() const { return deleBackgroundView_; }
    const std::shared_ptr<ui::ImageView>& waveImageView() const { return waveImageView_; }
    const std::string& microphoneImageKey() const { return microphoneImageKey_; }
    const std::string& waveKey() const { return waveKey_; }

private:
    explicit ZQCIMMeterView(const ui::Rect& frame);
    void buildViews();
    void setMicrophoneImage(const char* key);

    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> microphoneView_;
    std::shared_ptr<ui::ImageView> deleBackgroundView_;
    std::shared_ptr<ui::ImageView> waveImageView_;
    std::string microphoneImageKey_;
    std::string waveKey_;
};
