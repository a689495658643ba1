/*
 * Reduces a list of addresses to web addresses and carries a chosen position over to the shorter
 * list.
 */
#include "app/photos/ZQCPictureAddress.h"

#include "app/utils/ZQCWebAddress.h"

#include <algorithm>

namespace ZQCPictureAddress {

Kept webAddresses(const std::vector<std::string>& urls, int64_t index) {
    Kept kept;
    // The inner max gives an empty list the range 0 to 0, since std::clamp needs a low bound no
    // greater than the high one. For three addresses, -1 becomes 0 and 9 becomes 2.
    const auto wanted = std::clamp<int64_t>(index, 0, std::max<int64_t>(int64_t(urls.size()) - 1, 0));
    for (size_t i = 0; i < urls.size(); ++i) {
        if (!ZQCIsWebAddress(urls[i]))
            continue;
        if (int64_t(i) < wanted)
            ++kept.index;
        kept.urls.push_back(urls[i]);
    }
    // With the middle one of three left out, index 2 has one kept address before it and becomes 1.
    // If the last is left out instead, the count of 2 is cut to 1.
    kept.index = std::min<int64_t>(kept.index, std::max<int64_t>(int64_t(kept.urls.size()) - 1, 0));
    return kept;
}

} // namespace ZQCPictureAddress
