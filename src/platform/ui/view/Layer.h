#pragma once

#include "platform/ui/animation/AnimationValue.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Animation;
class AnimationStore;
class Image;
struct LayerPresentation;
class View;

// The drawing values of a view's backing layer: rounded corners, border,
// shadow and clipping. Every view has exactly one, reached by View::layer();
// changing a value asks the view to be drawn again.
//
// The values are model values: they change at once, also inside an
// animation block. Animations added to the layer change only what
// presentation() answers while they run.
class Layer {
public:
    ~Layer();

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);

    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(const std::optional<Color>& color);
    double shadowOpacity() const { return shadowOpacity_; }
    // Clamped to 0...1.
    void setShadowOpacity(double opacity);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);

    // A picture shown over the background, placed by the view's content
    // mode.
    const std::shared_ptr<const Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<const Image> contents);

    // Sublayers (and so subviews) are cut to the rounded bounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // Animations. Adding one under a key in use replaces the one there,
    // which stops unfinished. An empty key adds one that only
    // removeAllAnimations() takes away, except that a transition goes under
    // "transition". Animations still running when the layer goes away stop
    // unfinished.
    void addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key = {});
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    // The values as shown at the present time, with running animations.
    LayerPresentation presentation() const;
    // True while a view animation that does not allow interaction runs here.
    bool refusesTouchesWhileAnimating() const;
    // Layer time, for animations driven by hand (interactive transitions):
    // paused, the layer's animations hold where they show, also those added
    // meanwhile, and none starts or stops; seekAnimations() moves the held
    // moment by `seconds`; resuming carries on from there.
    void pauseAnimations();
    void seekAnimations(double seconds);
    void resumeAnimations();
    bool areAnimationsPaused() const;

    // Only the part of the layer under its mask shows: a view outside any
    // hierarchy, placed in this layer's bounds by its presented frame (its
    // animations move the visible part). Null shows everything.
    const std::shared_ptr<View>& mask() const { return mask_; }
    void setMask(std::shared_ptr<View> mask);

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

private:
    friend class View;
    explicit Layer(View& owner) : owner_(owner) {}
    void changed();
    // An animatable value changed from `old`.
    void changed(const char* keyPath, const AnimationValue& old);

    View& owner_; // the layer lives inside its view
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    // The shadow is drawn only with a colour and an opacity above zero;
    // colour, offset and radius start as the platform's (black, 0 × -3, 3).
    std::optional<Color> shadowColor_ = Color::black();
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    bool masksToBounds_ = false;
    std::shared_ptr<AnimationStore> animations_; // made on first use
    std::shared_ptr<const Image> contents_;
    std::shared_ptr<View> mask_;
};

} // namespace ui
