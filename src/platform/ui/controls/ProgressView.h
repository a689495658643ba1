/*
 * Declares a display-only bar whose state is one fraction, two optional tints and two optional
 * images. Callers set the fraction with setProgress and whatever needs the filled area reads it
 * back through progressRect, which is derived from the current bounds on each call and never
 * stored.
 */
#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>

namespace ui {

enum class ProgressViewStyle { Default, Bar };

// A bar filled from the left by a fraction.
class ProgressView : public View {
public:
    // sizeThatFits answers with this height whatever height it is offered, and passes the offered
    // width through.
    static constexpr double kHeight = 2;

    static std::shared_ptr<ProgressView> create(ProgressViewStyle style = ProgressViewStyle::Default,
                                                const Rect& frame = {});

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);
    double progress() const { return progress_; }
    // Kept within 0...1.
    void setProgress(double progress, bool animated = false);

    const std::optional<Color>& progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(const std::optional<Color>& color);
    const std::optional<Color>& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(const std::optional<Color>& color);
    const std::shared_ptr<const Image>& progressImage() const { return progressImage_; }
    void setProgressImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& trackImage() const { return trackImage_; }
    void setTrackImage(std::shared_ptr<const Image> image);

    // The filled part of the bounds.
    Rect progressRect() const;

    Size sizeThatFits(Size size) const override;

protected:
    // Protected so that outside code goes through create and gets a shared_ptr.
    ProgressView(ProgressViewStyle style, const Rect& frame);

private:
    ProgressViewStyle style_;
    // Stays within 0 and 1, since setProgress is its one writer; progressRect multiplies by it
    // unchecked.
    double progress_ = 0;
    // Empty while no tint has been set, and again after setting nullopt.
    std::optional<Color> progressTintColor_;
    std::optional<Color> trackTintColor_;
    std::shared_ptr<const Image> progressImage_;
    std::shared_ptr<const Image> trackImage_;
};

} // namespace ui
