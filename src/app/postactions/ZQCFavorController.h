#pragma once

#include <memory>
#include <utility>

class ZQCFavorItem;

// The like panel of a thread page, as far as the forum pages need it: it
// keeps the thread's like state and announces each finished like with
// kFavorPostNotification, whose object is that like item. Every screen that
// shows the same post (matched by post and thread id) copies the new state.
// Main thread.
class ZQCFavorController {
public:
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";

    explicit ZQCFavorController(std::shared_ptr<ZQCFavorItem> favorItem) : favorItem_(std::move(favorItem)) {}

    const std::shared_ptr<ZQCFavorItem>& favorItem() const { return favorItem_; }
    void setFavorItem(std::shared_ptr<ZQCFavorItem> favorItem) { favorItem_ = std::move(favorItem); }

    // A like has been applied to the item: tells the other screens.
    void onFavorFinished();

private:
    std::shared_ptr<ZQCFavorItem> favorItem_;
};
