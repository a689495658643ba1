#pragma once

#include <string_view>

// Leaving the application for another one. Addresses come from web pages and
// posts, so only web pages and an allow-list of schemes (telephone, mail,
// text messages) may leave at all, and only after the user confirms.
namespace ZQCOutsideOpener {

// Whether the address may be handed to another application.
bool isAllowedOutsideURL(std::string_view address);

// Asks the user, then opens the address with the system. False, showing
// nothing, for an address that is not allowed.
bool openAfterConfirmation(std::string_view address);

} // namespace ZQCOutsideOpener
