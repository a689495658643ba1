#pragma once

#include <memory>
#include <string>

namespace ui {
class Image;
}

// Hears the end of a picture load; called on the main loop, once per load.
class ZQCWebImageManagerDelegate {
public:
    virtual ~ZQCWebImageManagerDelegate() = default;
    // Null when the picture could not be loaded or decoded.
    virtual void loadFinish(const std::shared_ptr<const ui::Image>& image) = 0;
};

// Loads pictures for callers that are not image views (share cards, game
// pictures): memory cache first, then the network through the request
// queue, whose time-outs bound every load. Nothing blocks the main loop.
class ZQCWebImageManager final {
public:
    // Loads `url` for `delegate`, replacing that delegate's earlier load. An
    // empty address, or one the queue will not take, reports failure on the
    // next loop turn.
    static void loadImageWithURL(const std::string& url, const std::shared_ptr<ZQCWebImageManagerDelegate>& delegate);
    // Nothing more of the delegate's load arrives.
    static void cancelLoad(const ZQCWebImageManagerDelegate* delegate);
    // Loads under way, for tests.
    static size_t pendingLoadCount();
};
