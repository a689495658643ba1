#pragma once

#include <string_view>

// Where a navigation of a forum web tab may go, as plain rules. The tab shows
// one page of the service inside the forum's list; it loads only http and
// https addresses on the service's own hosts. Once that page has loaded, a
// link the user follows leaves the tab: a web address opens in a web screen
// of its own, an address of another allowed scheme (telephone, mail, ...)
// goes to the outside opener, and anything else goes nowhere.
namespace ZQCBaOrgExpandNavigation {

enum class Decision {
    Load,        // the tab loads it
    OpenInPage,  // a web screen is pushed for it; the tab stays
    OpenOutside, // the outside opener asks the user; the tab stays
    Refuse,
};

// An absolute http or https address on one of the service's hosts.
bool isTabPageAddress(std::string_view url);
// The decision for a navigation of the tab to `url`, before or after its
// page has finished its first load.
Decision shouldStartLoad(std::string_view url, bool firstLoadFinished);

} // namespace ZQCBaOrgExpandNavigation
