#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>

// A horizontal bar of a background layer and a progress layer, each a colour
// or a picture, inset by `indentation` at both ends. Set the layers first and
// the progress after: a new progress layer is 0 wide until the progress or
// the indentation changes.
class MXPProgressView : public ui::View {
public:
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<MXPProgressView> create(const ui::Rect& frame = {});

    double progress() const { return progress_; }
    // Kept within 0 ... 1.
    void setProgress(double progress, bool animated = false);
    double indentation() const { return indentation_; }
    void setIndentation(double indentation);

    const std::optional<ui::Color>& backColor() const { return backColor_; }
    void setBackColor(const std::optional<ui::Color>& color);
    const std::shared_ptr<const ui::Image>& backImage() const { return backImage_; }
    void setBackImage(std::shared_ptr<const ui::Image> image);
    const std::optional<ui::Color>& progressColor() const { return progressColor_; }
    void setProgressColor(const std::optional<ui::Color>& color);
    const std::shared_ptr<const ui::Image>& progressImage() const { return progressImage_; }
    void setProgressImage(std::shared_ptr<const ui::Image> image);

    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<ui::ImageView>& progressImageView() const { return progressImageView_; }

protected:
    explicit MXPProgressView(const ui::Rect& frame);

private:
    void replaceBackLayer();
    void replaceProgressLayer();
    ui::Rect progressFrame() const;

    double progress_ = 0;
    double indentation_ = 0;
    std::optional<ui::Color> backColor_;
    std::shared_ptr<const ui::Image> backImage_;
    std::optional<ui::Color> progressColor_;
    std::shared_ptr<const ui::Image> progressImage_;
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::ImageView> progressImageView_;
};
