/*
 * Checks an address against the built-in and configured schemes, then asks the user before handing
 * it to the system. The open request is kept in one process-wide slot, which holds the delegate
 * and, through it, the alert; a newer request replaces it.
 */
#include "app/uifoundation/ZQCOutsideLinks.h"

#include "app/settings/ZQCServerConfig.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/AlertView.h"

#include <algorithm>
#include <array>
#include <memory>

namespace ZQCOutsideLinks {

namespace {

// Always allowed; the settings may add more.
constexpr std::array<std::string_view, 5> kBuiltInSchemes{"http", "https", "tel", "mailto", "sms"};

bool isAllowed(const base::Url& url) {
    // A relative address is refused before its scheme is looked at.
    return !url.isRelative() && isAllowedScheme(url.scheme());
}

// Opens the URL when the user taps the confirming button; lives while its
// alert is on screen.
class OpenConfirmation final : public ui::AlertViewDelegate {
public:
    explicit OpenConfirmation(base::Url url) : url_(std::move(url)) {}
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override {
        // The cancel button falls through and leaves the URL unopened.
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
    if (std::find(kBuiltInSchemes.begin(), kBuiltInSchemes.end(), wanted) != kBuiltInSchemes.end())
        return true;
    const std::string listed = ZQCServerConfig::string(kOutsideSchemesKey).value_or("");
    // For "abc, DEF" the first pass reads "abc" and moves start to 4; the second finds no comma,
    // reads "def" after trimming and lower-casing, and sets start to 9, past the size of 8, which
    // ends the loop. Empty entries, as from ",,", are skipped, so an empty scheme matches nothing.
    size_t start = 0;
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

bool isAllowedURL(std::string_view address) {
    auto url = base::Url::parse(address);
    return url && isAllowed(*url);
}

bool openWithConfirmation(const base::Url& url) {
    if (!isAllowed(url)) {
        MXP_WARNING(-1, "not opening a link of the scheme \"%s\": it is not on the allow-list", url.scheme().c_str());
        return false;
    }
    auto& application = ui::Application::shared();
    if (!application.canOpenURL(url))
        return false;
    auto confirmation = std::make_shared<OpenConfirmation>(url);
    confirmation->alert_ =
        ui::AlertView::create("提示", "即将离开Zequa，打开" + url.absoluteString(), confirmation, "取消", {"打开"});
    // Stored before the alert shows, so the slot already owns the request when a button is tapped.
    pendingConfirmation() = confirmation;
    confirmation->alert_->show();
    return true;
}

std::optional<base::Url> updateUrl(std::string_view text) {
    auto url = base::Url::parse(text);
    // The scheme is compared in lower case, so "HTTPS" passes too.
    if (!url || base::lowercase(url->scheme()) != "https")
        return std::nullopt;
    return url;
}

bool answerPendingConfirmation(long buttonIndex) {
    // Moving empties the slot before the tap, so a second call answers false, while the local
    // pointer keeps the alert alive during it.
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
