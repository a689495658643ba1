/*
 * Forwards feedback calls to two displays: the spinner, error and attention texts go to the
 * progress HUD, finish and error messages to the status-bar overlay. The install method registers
 * one instance with the base presenter, and the class keeps no state of its own.
 */
#include "app/widgets/ZQCHUDToastPresenter.h"

#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include <memory>

void ZQCHUDToastPresenter::install() {
    ZQCToastPresenter::install(std::make_shared<ZQCHUDToastPresenter>());
}

void ZQCHUDToastPresenter::showSpinner() {
    ZQCProgressHUD::show();
}

void ZQCHUDToastPresenter::dismiss() {
    ZQCProgressHUD::dismiss();
}

void ZQCHUDToastPresenter::showError(const std::string& text) {
    ZQCProgressHUD::showErrorWithStatus(text);
}

void ZQCHUDToastPresenter::showAttention(const std::string& text) {
    ZQCProgressHUD::showAttentionWithStatus(text);
}

void ZQCHUDToastPresenter::postFinishMessage(const std::string& text, double duration) {
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    // The overlay is shared, so its message type is set before each post rather than left at an
    // earlier caller's.
    overlay.setZequaMessageType(ZQCStatusBarOverlay::kNone);
    overlay.postImmediateFinishMessage(text, duration, true);
}

void ZQCHUDToastPresenter::postErrorMessage(const std::string& text, double duration) {
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    overlay.setZequaMessageType(ZQCStatusBarOverlay::kNone);
    overlay.postImmediateErrorMessage(text, duration, true);
}
