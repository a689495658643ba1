#include "mxp/ui/controls/MXPDelegateFree.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/DispatchQueue.h"

namespace MXPDelegateFree {

namespace {

// Its own delegate: the button it was closed with goes to its block.
class AlertViewNoDelegate final : public MXPAlertView, public ui::AlertViewDelegate {
public:
    static std::shared_ptr<AlertViewNoDelegate> create(std::string title, std::string message,
                                                       std::string cancelButtonTitle) {
        std::shared_ptr<AlertViewNoDelegate> alert(new AlertViewNoDelegate());
        alert->setTitle(std::move(title));
        alert->setMessage(std::move(message));
        if (!cancelButtonTitle.empty())
            alert->setCancelButtonIndex(alert->addButtonWithTitle(std::move(cancelButtonTitle)));
        return alert;
    }

    void setOnDismiss(OnDismiss onDismiss) {
        onDismiss_ = std::move(onDismiss);
        if (onDismiss_)
            setDelegate(base::sharedFrom(*this));
    }

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override {
        if (onDismiss_)
            onDismiss_(alert, buttonIndex);
    }

private:
    AlertViewNoDelegate() : MXPAlertView("AlertViewNoDelegate") {}

    OnDismiss onDismiss_;
};

constexpr double kDefaultDelay = 2;

} // namespace

void showWithTitleButtonsAndOnDismiss(std::string title, std::string message, std::string cancelButtonTitle,
                                      std::vector<ButtonOrOnDismiss> buttonsAndOnDismiss) {
    auto alert = AlertViewNoDelegate::create(std::move(title), std::move(message), std::move(cancelButtonTitle));
    for (auto& entry : buttonsAndOnDismiss) {
        if (auto* block = std::get_if<OnDismiss>(&entry)) {
            alert->setOnDismiss(std::move(*block));
            break;
        }
        alert->addButtonWithTitle(std::move(std::get<std::string>(entry)));
    }
    alert->show();
}

void showWithTitle(std::string title, std::string message, std::function<void()> onDismiss) {
    showWithTitleButtonsAndOnDismiss(std::move(title), std::move(message), "确定",
                                     {OnDismiss([onDismiss = std::move(onDismiss)](ui::AlertView&, int64_t) {
                                         if (onDismiss)
                                             onDismiss();
                                     })});
}

void showWithTitle(std::string title, std::string message, std::string cancelButtonTitle, std::string button1Title,
                   std::string button2Title, OnDismiss onDismiss) {
    auto alert = AlertViewNoDelegate::create(std::move(title), std::move(message), std::move(cancelButtonTitle));
    if (!button1Title.empty()) {
        alert->addButtonWithTitle(std::move(button1Title));
        if (!button2Title.empty())
            alert->addButtonWithTitle(std::move(button2Title));
    }
    if (onDismiss)
        alert->setOnDismiss(std::move(onDismiss));
    alert->show();
}

void showWithTitle(std::string title, std::string message, float delay, std::function<void()> onDismiss) {
    auto alert = MXPAlertView::create(std::move(title), std::move(message), nullptr, {});
    alert->show();
    // Whole nanoseconds, as the dispatch time is counted.
    double seconds =
        delay > 0 ? static_cast<double>(static_cast<int64_t>(static_cast<double>(delay) * 1e9)) / 1e9 : kDefaultDelay;
    base::DispatchQueue::main()->after(seconds, [alert, onDismiss = std::move(onDismiss)] {
        alert->dismissWithClickedButtonIndex(0, true);
        if (onDismiss)
            onDismiss();
    });
}

} // namespace MXPDelegateFree
