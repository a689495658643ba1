/*
 * Holds the process-wide presenter: both static calls go to one base::Installed slot, with a
 * presenter of empty bodies as its fallback type, so layers below the screens can ask for feedback
 * before a widget has installed anything.
 */
#include "app/request/ZQCToastPresenter.h"

#include "platform/base/Installed.h"

namespace {

class SilentPresenter final : public ZQCToastPresenter {
public:
    void showSpinner() override {}
    void dismiss() override {}
    void showError(const std::string&) override {}
    void showAttention(const std::string&) override {}
    void postFinishMessage(const std::string&, double) override {}
    void postErrorMessage(const std::string&, double) override {}
};

// Feedback may be asked for while the process ends, so the slot outlives it.
using InstalledPresenter = base::Installed<ZQCToastPresenter, SilentPresenter>;

} // namespace

void ZQCToastPresenter::install(std::shared_ptr<ZQCToastPresenter> presenter) {
    InstalledPresenter::install(std::move(presenter));
}

ZQCToastPresenter& ZQCToastPresenter::current() {
    return InstalledPresenter::current();
}
