#pragma once

#include "app/media/ZQCImageLoadDescription.h"

#include "platform/ui/image/ImageView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The bubble picture behind a post: the picture of an address, drawn
// stretched at its bottom and left stretch points over the view's frame.
// Loading goes through the shared picture manager; a new address or a cancel
// drops the load in flight. A picture stretched once is kept per address and
// width in ZQCPbBubbleBgViewCache. Main thread.
class ZQCPbBubbleBgView final : public ui::ImageView {
public:
    static std::shared_ptr<ZQCPbBubbleBgView> create(const ui::Rect& frame = {});
    ~ZQCPbBubbleBgView() override;

    const std::optional<std::string>& bubbleURL() const { return bubbleURL_; }
    // Nothing for an empty address.
    void loadBubbleBgImage(const std::string& url, int64_t standardWidth, int64_t bottom, int64_t left);
    void cancelLoadBubbleBgImage();
    void removeAllGestures();

private:
    class Loader;
    using ui::ImageView::ImageView;
    void show(const std::shared_ptr<const ui::Image>& image);
    // The width the shared cache keeps this view's picture under.
    int64_t viewWidth() const;

    std::optional<std::string> bubbleURL_;
    int64_t standardWidth_ = 0;
    int64_t bottom_ = 0;
    int64_t left_ = 0;
    std::shared_ptr<Loader> loader_;
};
