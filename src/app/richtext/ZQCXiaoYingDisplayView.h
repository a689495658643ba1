#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCImageView;
class ZQCXiaoYingDisplayView;

namespace ui {
class Button;
class Label;
} // namespace ui

// What the preview of a recorded clip reports. Held weakly.
class TZQCXiaoYingDisplayViewDelegate {
public:
    virtual ~TZQCXiaoYingDisplayViewDelegate() = default;
    virtual void zqcXiaoYingDisplayViewDidClickPlay(ZQCXiaoYingDisplayView& /*view*/) {}
    virtual void zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView& /*view*/) {}
};

// The composers' preview of a freshly recorded clip: the cover sized by the
// clip's orientation (0 square, 1 portrait, 2 landscape), a caption naming
// the kit 12 pt under it, a play mark and a delete button over the cover's
// top-right corner. Laid out only once bound; composers make a new view per
// clip. Main thread.
class ZQCXiaoYingDisplayView : public ui::View {
public:
    static constexpr const char* kCaption = "视频由小影提供";

    static std::shared_ptr<ZQCXiaoYingDisplayView> create(const ui::Rect& frame = {});

    int64_t type() const { return type_; }
    bool isBound() const { return bound_; }
    std::shared_ptr<TZQCXiaoYingDisplayViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TZQCXiaoYingDisplayViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::Label>& tailLabel() const { return tailLabel_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

    // A missing or empty address changes nothing.
    void bindUrl(const std::optional<std::string>& url, int64_t type);
    void onTapDelete();
    void onTapPlay();

    // The cover's size for an orientation.
    static ui::Size coverSize(int64_t type);

    void layoutSubviews() override;

protected:
    using ui::View::View;

private:
    void setupViews();

    int64_t type_ = 0;
    bool bound_ = false;
    std::weak_ptr<TZQCXiaoYingDisplayViewDelegate> delegate_;
    std::shared_ptr<ZQCImageView> backgroundImageView_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::Label> tailLabel_;
    std::shared_ptr<ui::Button> deleteButton_;
};
