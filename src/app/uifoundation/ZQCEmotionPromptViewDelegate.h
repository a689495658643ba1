#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// Where an empty-state hint gets its content and tells of its button. Every
// operation is optional: nothing (or a null picture) means not answered.
class ZQCEmotionPromptViewDelegate {
public:
    virtual ~ZQCEmotionPromptViewDelegate() = default;

    virtual std::optional<unsigned> emotionPromptStyle() { return std::nullopt; }
    virtual std::shared_ptr<const ui::Image> emotionPromptImage() { return nullptr; }
    virtual std::optional<std::string> hintTitleText() { return std::nullopt; }
    // Not answered hides the button.
    virtual std::optional<std::string> hintButtonTitleText() { return std::nullopt; }
    virtual void handleHintButtonClicked() {}
};
