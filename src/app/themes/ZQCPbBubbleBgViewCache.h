#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ui {
class Image;
}

// The bubble backgrounds already stretched, per picture address and view
// width, so floors of one width with the same bubble show it without the
// loader. In memory only; nothing is evicted before clearAll(), which the
// thread page calls when it closes. Main thread.
class ZQCPbBubbleBgViewCache {
public:
    static ZQCPbBubbleBgViewCache& sharedInstance();

    // Nothing for an empty address, a width of 0 or less, or one not kept.
    std::shared_ptr<const ui::Image> getPbBubbleBgViewImage(const std::string& url, int64_t width) const;
    // Keeps nothing without a picture or an address.
    void setPbBubbleBgViewImage(std::shared_ptr<const ui::Image> image, const std::string& url, int64_t width);
    void clearAll();

private:
    ZQCPbBubbleBgViewCache() = default;

    // Address, then the width as decimal text.
    std::map<std::string, std::map<std::string, std::shared_ptr<const ui::Image>>> imgCache_;
};
