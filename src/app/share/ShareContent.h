#pragma once

#include <memory>
#include <string>

namespace ui {
class Image;
}

// What a host screen hands the share kit for one share type: a link card
// with a title, a text and a picture (or the address of one).
struct ShareContent {
    std::string title;
    std::shared_ptr<const ui::Image> image;
    std::string shareText;
    std::string displayText;
    std::string linkUrl;
    // A local picture's path or a cached picture's address.
    std::string iconImagePath;
    // A game result the sheet can save to the photo album.
    std::shared_ptr<const ui::Image> gameImage;
    std::string gameImageUrl;
    // `image` is a QR code, shared as a picture rather than a link.
    bool isQRImage = false;
};
