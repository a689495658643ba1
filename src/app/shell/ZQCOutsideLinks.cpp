/*
 * Checks a link's scheme against the allow-list, asks the user in an alert and hands the URL to
 * the system on the confirming tap. openWithConfirmation refuses before an alert appears, then
 * keeps the confirmation in a static slot, through which answerPendingConfirmation taps the same
 * alert. updateUrl stands apart: it filters an address and opens nothing.
 */
#include "app/shell/ZQCOutsideLinks.h"

#include "app/settings/ZQCServerConfig.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/AlertView.h"

#include <memory>

namespace ZQCOutsideLinks {

namespace {

// Opens the URL when the user taps the confirming button; lives while its
// alert is on screen.
class OpenConfirmation final : public ui::AlertViewDelegate {
public:
    explicit OpenConfirmation(base::Url url) : url_(std::move(url)) {}
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override {
        if (buttonIndex == alert.firstOtherButtonIndex())
            ui::Application::shared().openURL(url_);
    }
    base::Url url_;
    std::shared_ptr<ui::AlertView> alert_;
};

std::shared_ptr<OpenConfirmation>& pendingConfirmation() {
    static std::shared_ptr<OpenConfirmation> confirmation;
    return confirmation;
}

} // namespace

bool isAllowedScheme(std::string_view scheme) {
    const std::string wanted = base::lowercase(scheme);
    if (wanted == "http" || wanted == "https")
        return true;
    const std::string listed = ZQCServerConfig::string(kOutsideSchemesKey).value_or("");
    size_t start = 0;
    // For "tel, mailto" the passes read "tel" (start 0, comma 3) and "mailto" (start 4, comma
    // taken as 11), then start is 12 and the loop ends. An empty list gives one empty entry, which
    // is skipped.
    while (start <= listed.size()) {
        size_t comma = listed.find(',', start);
        if (comma == std::string::npos)
            comma = listed.size();
        const std::string entry = base::lowercase(base::trim(std::string_view(listed).substr(start, comma - start)));
        if (!entry.empty() && entry == wanted)
            return true;
        start = comma + 1;
    }
    return false;
}

bool openWithConfirmation(const base::Url& url) {
    if (!isAllowedScheme(url.scheme())) {
        MXP_WARNING(-1, "not opening a link of the scheme \"%s\": it is not on the allow-list", url.scheme().c_str());
        return false;
    }
    auto& application = ui::Application::shared();
    if (!application.canOpenURL(url))
        return false;
    auto confirmation = std::make_shared<OpenConfirmation>(url);
    confirmation->alert_ = ui::AlertView::create("提示", "将离开Zequa，打开其他应用", confirmation, "取消", {"打开"});
    // The slot owns the confirmation and that owns the alert, so both outlast this call. There is
    // room for one: a later link replaces it.
    pendingConfirmation() = confirmation;
    confirmation->alert_->show();
    return true;
}

std::optional<base::Url> updateUrl(std::string_view text) {
    auto url = base::Url::parse(text);
    if (!url || base::lowercase(url->scheme()) != "https")
        return std::nullopt;
    return url;
}

bool answerPendingConfirmation(long buttonIndex) {
    // Moving empties the slot before the tap, while the local pointer keeps the confirmation and
    // its alert alive until the tap returns.
    auto confirmation = std::move(pendingConfirmation());
    if (!confirmation)
        return false;
    confirmation->alert_->tapButton(buttonIndex);
    return true;
}

void resetForTesting() {
    pendingConfirmation().reset();
}

} // namespace ZQCOutsideLinks
