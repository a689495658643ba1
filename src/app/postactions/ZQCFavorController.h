#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <utility>

class ZQCFavorItem;
class ZQCFavorerPortraitListView;

namespace ui {
class ImageView;
class View;
} // namespace ui

// What the like panel tells the screen that shows it; nothing yet.
class ZQCFavorControllerDelegate {
public:
    virtual ~ZQCFavorControllerDelegate() = default;
};

// The like panel of a thread page: it keeps the thread's like state and
// announces each finished like with kFavorPostNotification, whose object is
// that like item. Every screen that shows the same post (matched by post and
// thread id) copies the new state. Made with its frames, it also holds the
// panel view (with its background picture) and the likers' portrait list
// the thread page places. Main thread.
class ZQCFavorController {
public:
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";

    explicit ZQCFavorController(std::shared_ptr<ZQCFavorItem> favorItem) : favorItem_(std::move(favorItem)) {}
    // The panel in `favorPanalFrame`, the portrait list in `headerListFrame`.
    static std::shared_ptr<ZQCFavorController> create(std::shared_ptr<ZQCFavorItem> favorItem,
                                                      const ui::Rect& favorPanalFrame, const ui::Rect& headerListFrame);

    const std::shared_ptr<ZQCFavorItem>& favorItem() const { return favorItem_; }
    void setFavorItem(std::shared_ptr<ZQCFavorItem> favorItem) { favorItem_ = std::move(favorItem); }
    std::shared_ptr<ZQCFavorControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelagate(std::weak_ptr<ZQCFavorControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Present when made with frames.
    const std::shared_ptr<ui::View>& favorPanel() const { return favorPanel_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ZQCFavorerPortraitListView>& portraitListview() const { return portraitListview_; }

    // A like has been applied to the item: tells the other screens.
    void onFavorFinished();

private:
    std::shared_ptr<ZQCFavorItem> favorItem_;
    std::weak_ptr<ZQCFavorControllerDelegate> delegate_;
    std::shared_ptr<ui::View> favorPanel_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ZQCFavorerPortraitListView> portraitListview_;
};
