#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {
class Url;
}

// Opening other applications from addresses that web pages, posts, pushes or
// server settings carry: the web screens, the redirector and the push routing
// all leave through here. Only schemes on the allow-list leave the
// application, and only after the user confirms. Main thread only.
namespace ZQCOutsideLinks {

// Settings key: further schemes that may be opened, separated by commas.
inline constexpr const char* kOutsideSchemesKey = "outsideSchemes";

// Web pages (http, https), telephone, mail and text messages (tel, mailto,
// sms), plus the schemes the settings list; compared in lower case.
bool isAllowedScheme(std::string_view scheme);
// Whether the address is absolute and of an allowed scheme.
bool isAllowedURL(std::string_view address);
// Asks the user, then opens the URL with the system when they agree.
// Answers false at once, showing nothing, for a URL that is not allowed
// (logged) or that the system cannot open.
bool openWithConfirmation(const base::Url& url);
// The address an update prompt may open: https only.
std::optional<base::Url> updateUrl(std::string_view text);

// The confirmation on screen, for tests: taps its button (0 cancel, 1 open).
bool answerPendingConfirmation(long buttonIndex);
void resetForTesting();

} // namespace ZQCOutsideLinks
