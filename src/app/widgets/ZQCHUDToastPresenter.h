#pragma once

#include "app/request/ZQCToastPresenter.h"

// Feedback of the layers below the screens, shown with the shared progress
// HUD and the status-bar message strip.
class ZQCHUDToastPresenter final : public ZQCToastPresenter {
public:
    // Makes it the presenter of the layers below.
    static void install();

    void showSpinner() override;
    void dismiss() override;
    void showError(const std::string& text) override;
    void showAttention(const std::string& text) override;
    void postFinishMessage(const std::string& text, double duration) override;
    void postErrorMessage(const std::string& text, double duration) override;
};
