#include "app/request/ZQCToastPresenter.h"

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

// Never destroyed: feedback may be asked for while the process ends.
std::shared_ptr<ZQCToastPresenter>& slot() {
    static auto* installed = new std::shared_ptr<ZQCToastPresenter>(std::make_shared<SilentPresenter>());
    return *installed;
}

} // namespace

void ZQCToastPresenter::install(std::shared_ptr<ZQCToastPresenter> presenter) {
    slot() = presenter ? std::move(presenter) : std::make_shared<SilentPresenter>();
}

ZQCToastPresenter& ZQCToastPresenter::current() {
    return *slot();
}
