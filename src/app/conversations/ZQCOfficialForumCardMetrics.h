#pragma once

#include "platform/ui/image/Color.h"

#include <string>
#include <string_view>

namespace base {
class Dictionary;
}

// The measures the official forum's cards share, by form: the layout width
// W, the margin m, the top t, the card width C and one pixel.
struct ZQCOfficialForumCardMetrics {
    double width = 0;
    double margin = 0;
    double top = 0;
    double cardWidth = 0;
    double pixel = 1;

    static ZQCOfficialForumCardMetrics of(bool isForumChat);
};

namespace ZQCOfficialForumCardText {

// An article's entry as text, a number in decimal; empty when missing.
std::string at(const base::Dictionary* article, std::string_view key);
// A skin's content colour given as hexadecimal text.
ui::Color hexColor(std::string_view key);

} // namespace ZQCOfficialForumCardText
