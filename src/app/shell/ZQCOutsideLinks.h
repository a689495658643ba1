#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {
class Url;
}

// Opening other applications from links that content, pushes or server
// settings carry. Only schemes on the allow-list leave the application, and
// only after the user confirms. Main thread only.
namespace ZQCOutsideLinks {

// Settings key: further schemes that may be opened, separated by commas.
inline constexpr const char* kOutsideSchemesKey = "outsideSchemes";

// http and https, plus the schemes the settings list (lower case compared).
bool isAllowedScheme(std::string_view scheme);
// Asks the user, then opens the URL with the system when they agree.
// Answers false at once for a scheme that is not allowed (logged) or a URL
// the system cannot open.
bool openWithConfirmation(const base::Url& url);
// The address an update prompt may open: https only.
std::optional<base::Url> updateUrl(std::string_view text);

// The confirmation on screen, for tests: taps its button (0 cancel, 1 open).
bool answerPendingConfirmation(long buttonIndex);
void resetForTesting();

} // namespace ZQCOutsideLinks
