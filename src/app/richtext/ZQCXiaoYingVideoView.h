#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

class ZQCImageView;
class ZQCXiaoYingVideoView;

namespace ui {
class Button;
}

// What a clip view reports; the view never plays anything itself. Held
// weakly.
class ZQCXiaoYingVideoViewDelegate {
public:
    virtual ~ZQCXiaoYingVideoViewDelegate() = default;
    // The user wants the clip played; `object` is what the view was bound to.
    virtual void zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView& /*view*/, const base::Value& /*object*/) {}
    // The user tapped the "from" link under the cover.
    virtual void zqcXiaoYingVideoViewDidClickTail(ZQCXiaoYingVideoView& /*view*/, const base::Value& /*object*/) {}
};

// A video-kit clip inside read content: the cover with a play button (type
// 0), or the cover above a 30 pt strip with the kit's logo and a "from" link
// (type 1, the layout fixed when the view is made). A tap anywhere on the
// view is a play tap. Main thread.
class ZQCXiaoYingVideoView : public ui::View {
public:
    static constexpr uint64_t kCoverType = 12;
    static constexpr double kPlaySide = 50;
    static constexpr double kLogoSide = 25;
    static constexpr const char* kTailTitle = "来自小影视频";

    static std::shared_ptr<ZQCXiaoYingVideoView> create(const ui::Rect& frame = {}, int64_t type = 0);

    int64_t type() const { return type_; }
    const base::Value& object() const { return object_; }
    std::shared_ptr<ZQCXiaoYingVideoViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCXiaoYingVideoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    // Type 1 only.
    const std::shared_ptr<ZQCImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<ui::Button>& tailButton() const { return tailButton_; }

    // Keeps `object` and loads its cover: a ZQCFrsMediaItem's vpic, or a
    // clip element's "src". An object without a cover
    // address is kept and the cover stays as it was; no object at all
    // (nothing or null) is ignored.
    void bindData(const base::Value& object);
    void onTapPlay();
    void onTapTail();

    void layoutSubviews() override;

protected:
    ZQCXiaoYingVideoView(const ui::Rect& frame, int64_t type) : ui::View(frame), type_(type), layoutType_(type) {}

private:
    void setupViews();

    int64_t type_ = 0;
    // The layout chosen when the view was made.
    int64_t layoutType_ = 0;
    base::Value object_;
    std::weak_ptr<ZQCXiaoYingVideoViewDelegate> delegate_;
    std::shared_ptr<ZQCImageView> backgroundImageView_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ZQCImageView> logoImageView_;
    std::shared_ptr<ui::Button> tailButton_;
};
