/*
 * Parses an address and accepts it by host and scheme. The scheme is lowercased first, so "HTTPS"
 * passes as "https" does.
 */
#include "app/utils/ZQCWebAddress.h"

#include "platform/base/Url.h"

#include <cctype>
#include <string>

bool ZQCIsWebAddress(std::string_view address) {
    const auto url = base::Url::parse(address);
    if (!url || url->host().empty())
        return false;
    std::string scheme = url->scheme();
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}
