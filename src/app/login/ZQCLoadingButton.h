#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// The forms' main button: a blue button whose spinner plays just left of
// its loading title while a request runs. Main thread only.
class ZQCLoadingButton final : public ui::Button {
public:
    // One turn of the twelve spinner frames.
    static constexpr double kLoadingDuration = 4;

    static std::shared_ptr<ZQCLoadingButton> create(const ui::Rect& frame, const std::string& loadingTitle);

    const std::shared_ptr<ui::ImageView>& loadingImageView() const { return loadingImageView_; }
    void startLoadingAnimation();
    void stopLoadingAnimation();

private:
    explicit ZQCLoadingButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

    std::shared_ptr<ui::ImageView> loadingImageView_;
};
