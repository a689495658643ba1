#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Image;
class ImageView;
class Label;
} // namespace ui

// The passport's message and progress box: a caption under an optional
// picture, activity indicator or progress bar, centred in the view it is
// shown in. The accessory stands above the caption (position 0) or to its
// left (2, the download form).
class PAQIHudView final : public ui::View {
public:
    static constexpr double kMinimumProgress = 0.01;

    static std::shared_ptr<PAQIHudView> create();

    const std::string& caption() const;
    void setCaption(std::string caption);
    void setImage(std::shared_ptr<const ui::Image> image);
    void setActivity(bool on);
    bool showsActivity() const;
    double progress() const { return progress_; }
    void setProgress(double progress);
    void setShowsProgress(bool shows);
    bool showsProgress() const { return showsProgress_; }
    int accessoryPosition() const { return accessoryPosition_; }
    void setAccessoryPosition(int position);
    // Lays the box out in the middle of its superview.
    void show();

    void layoutSubviews() override;

private:
    PAQIHudView();
    void build();

    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::View> track_;
    std::shared_ptr<ui::View> fill_;
    double progress_ = 0;
    bool showsProgress_ = false;
    int accessoryPosition_ = 0;
};
