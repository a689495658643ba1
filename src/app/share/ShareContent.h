#pragma once

#include <memory>
#include <string>

namespace ui {
class Image;
}

// What an outside share sends: a link card with a title, a text and a
// picture (or the address of one).
struct ShareContent {
    std::string title;
    std::shared_ptr<const ui::Image> image;
    std::string shareText;
    std::string displayText;
    std::string linkUrl;
    std::string iconImagePath;
};
