#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// A spinner: twelve spokes round the centre, the one of the current frame in
// full colour and the ones behind it fading. It turns a frame every 1/12 s
// from startAnimating(), read from the clock when drawn. Starting one that
// runs, or stopping one that does not, does nothing. While stopped it is
// hidden when hidesWhenStopped (the default), else drawn still at frame 0.
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView>
    create(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    static std::shared_ptr<ActivityIndicatorView> create(const Rect& frame);

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // Changes the colour to the style's unless one was set.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    // The set colour, else the style's.
    Color color() const;
    void setColor(const std::optional<Color>& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The spoke drawn in full colour now: 0 (straight up) to 11, clockwise.
    int currentFrame() const;

    // The style's size: 37 × 37 large, 20 × 20 otherwise.
    Size sizeThatFits(Size size) const override;
    void draw(DrawingContext& context, const Rect& rect) const override;

protected:
    ActivityIndicatorView(ActivityIndicatorViewStyle style, const Rect& frame);

private:
    ActivityIndicatorViewStyle style_;
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    // Uptime of the start of the current run.
    double startedAt_ = 0;
};

} // namespace ui
