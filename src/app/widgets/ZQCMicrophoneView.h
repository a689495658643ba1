#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>
#include <string>

// The voice panel's hold-to-record button: its highlighted picture rises
// with the input level in six steps while the user speaks. Main thread.
class ZQCMicrophoneView final : public ui::Button {
public:
    static std::shared_ptr<ZQCMicrophoneView> create(const ui::Rect& frame);

    // 0 restores both pictures; below 0 the quiet one; else the step of the
    // level, each bound belonging to the lower step.
    void setWavePower(float level);
    void stopWaving() { setBgImages(); }
    void setBgImages();
    const std::string& highlightedImageKey() const { return highlightedKey_; }

    // The highlighted picture for a level above 0.
    static std::string waveImageKey(float level);

private:
    explicit ZQCMicrophoneView(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

    std::string highlightedKey_;
};
