#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/Layer.h"
#include "platform/ui/view/Responder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class DrawingContext;
class Event;
class GestureRecognizer;
class ViewController;
class Window;

// How a view follows its superview's size (bits, as the platform numbers
// them). Several flexible parts of one axis share the change in proportion
// to their sizes.
using AutoresizingMask = uint32_t;
struct Autoresizing {
    static constexpr AutoresizingMask None = 0;
    static constexpr AutoresizingMask FlexibleLeftMargin = 1u << 0;
    static constexpr AutoresizingMask FlexibleWidth = 1u << 1;
    static constexpr AutoresizingMask FlexibleRightMargin = 1u << 2;
    static constexpr AutoresizingMask FlexibleTopMargin = 1u << 3;
    static constexpr AutoresizingMask FlexibleHeight = 1u << 4;
    static constexpr AutoresizingMask FlexibleBottomMargin = 1u << 5;
};

// How content (a picture, a drawing) fills the bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle on screen with subviews: the base of everything drawn.
//
// A superview owns its subviews; a subview knows its superview weakly.
// Geometry follows the platform: `bounds` is the view's own coordinate
// space (its origin scrolls the content), `center` places it in the
// superview, `transform` turns and scales it around the centre, and `frame`
// is derived from the three. Layout is lazy: setNeedsLayout() marks a view
// and layoutIfNeeded() (or the window's pass on the next run-loop turn) runs
// layoutSubviews() top-down where marked.
class View : public Responder {
public:
    static std::shared_ptr<View> create(const Rect& frame = {});
    ~View() override;

    // Geometry.
    Rect frame() const;
    // With a transform other than identity only the centre and, for pure
    // scaling, the bounds size follow the frame.
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<Color>& color);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // The same switch as the layer's masksToBounds.
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // This view or the first descendant (depth first, in subview order)
    // with the tag.
    std::shared_ptr<View> viewWithTag(long tag);

    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    // The hierarchy. Adding a view that is this view or one of its
    // ancestors does nothing. Adding a view that has another superview moves
    // it; adding or inserting one of this view's own subviews reorders it.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<Window> window() const;
    void addSubview(const std::shared_ptr<View>& view);
    // Past the end means at the end.
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    // Without a matching sibling these add at the end.
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(size_t first, size_t second);
    void removeFromSuperview();
    // True for the view itself too.
    bool isDescendantOf(const View* view) const;

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out from the highest marked ancestor down through every marked
    // view below it.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size the view would like within `size`; the current size unless
    // a subclass knows better.
    virtual Size sizeThatFits(Size size) const;
    // Resizes to sizeThatFits(current size), keeping the frame's origin.
    void sizeToFit();

    // Drawing happens in the renderer; views only say they changed. Every
    // such change also advances displayGeneration(), which hosts that draw
    // the screen look at: new content (a picture that arrived, a text) may
    // come without a layout pass.
    void setNeedsDisplay() {
        needsDisplay_ = true;
        displayGeneration_.fetch_add(1, std::memory_order_relaxed);
    }
    static uint64_t displayGeneration() { return displayGeneration_.load(std::memory_order_relaxed); }
    // Draws the view's own content (text, shapes) over its background, in
    // its bounds' coordinates and clipped to them; `rect` is the part to
    // draw. Subviews are drawn afterwards, by the renderer.
    virtual void draw(DrawingContext& /*context*/, const Rect& /*rect*/) const {}
    // Whether draw() may reach past the bounds (unless clipsToBounds): text
    // whose line is taller than its view still shows its glyphs whole.
    virtual bool drawsPastBounds() const { return false; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }

    // Hierarchy hooks, called in the platform's order: will-move to
    // superview, will-move to window (whole subtree), the change,
    // did-move to window (whole subtree), did-move to superview, and the new
    // superview's didAddSubview. Removal starts with willRemoveSubview.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<Window>& /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& /*subview*/) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& /*subview*/) {}

    // Coordinate conversion, with every transform on the way. A null view
    // means the window (or the top of the tree when there is no window);
    // views in different trees meet in the space their roots' frames share
    // (the screen, for windows).
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;

    // The deepest visible, interactive view under `point` (in this view's
    // coordinates), last subview first. Hidden views, views with alpha below
    // 0.01, views that do not take touches and points outside the bounds
    // answer nothing, whatever lies in their subviews.
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;

    // Gesture recognisers see the touches of this view and its subviews
    // before the views do.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before a recogniser of this view begins.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }

    // The responder chain: the owning screen when one is set, else the
    // superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // Set by the screen whose view this is.
    void setOwningResponder(std::weak_ptr<Responder> owner) { owningResponder_ = std::move(owner); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    // Makes the first responder in this subtree resign; `force` takes the
    // focus without asking it. True when none is left.
    bool endEditing(bool force);

    // "<ui::View 0x…; frame = {{x, y}, {w, h}}; …>" for logs and test output.
    virtual std::string description() const;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

protected:
    explicit View(const Rect& frame);

    // For setters that return early when nothing changes: stores `value` and
    // answers whether it was different.
    template <class T> static bool assignIfChanged(T& member, const T& value) {
        if (member == value)
            return false;
        member = value;
        return true;
    }

    std::shared_ptr<View> sharedView() { return base::sharedFrom(*this); }
    std::shared_ptr<const View> sharedView() const { return base::sharedFrom(*this); }

    // Subclasses that refuse touches for a reason of their own (a disabled
    // control) answer false.
    virtual bool acceptsTouches() const { return true; }
    // True when a touch that began in this view should go to this view rather
    // than start `recognizer` of an ancestor (a control's own tap).
    virtual bool overridesGestureRecognizer(const GestureRecognizer& /*recognizer*/) const { return false; }
    // Called once the focus has left this view, whichever way: it resigned,
    // endEditing(true) took it, or the view left its window.
    virtual void didResignFirstResponder() {}
    // Called at once whenever the frame changes, by a move, a resize or a
    // new transform; once for a setFrame() that does both.
    virtual void frameDidChange(const Rect& /*oldFrame*/) {}

private:
    friend class Layer;
    friend class TouchDispatcher;
    friend class Window;

    void attach(const std::shared_ptr<View>& view, size_t index);
    void detachFromSuperview();
    void reorder(const std::shared_ptr<View>& view, size_t index);
    size_t indexOf(const View* view) const;
    // The geometry setters without the frame report; true when changed.
    bool storeBounds(const Rect& bounds);
    bool storeCenter(Point center);
    void reportFrameChange(const Rect& oldFrame);
    void boundsSizeChanged(Size oldSize);
    void resizeWithOldSuperviewSize(Size oldSize);
    void markAncestorsNeedLayout();
    void layoutSubtree();
    // The screen whose view this is, if any.
    std::shared_ptr<ViewController> owningViewController() const;
    // Maps this view's coordinates to its superview's.
    AffineTransform transformToSuperview() const;
    // Maps this view's coordinates to its root's and names the root.
    AffineTransform transformToRoot(const View*& root) const;
    // Maps this view's coordinates to those of `view` (null: the root's), and
    // back; nothing when a transform on the way cannot be inverted.
    std::optional<AffineTransform> transformTo(const View* view) const;
    std::optional<AffineTransform> transformFrom(const View* view) const;
    static void notifyWillMoveToWindow(View& view, const std::shared_ptr<Window>& window);
    static void notifyDidMoveToWindow(View& view);

    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    std::optional<Color> backgroundColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Layer layer_{*this};
    long tag_ = 0;
    bool userInteractionEnabled_ = true;
    AutoresizingMask autoresizingMask_ = Autoresizing::None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    bool subtreeNeedsLayout_ = false;
    bool needsDisplay_ = true;
    static inline std::atomic<uint64_t> displayGeneration_{0};
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> owningResponder_;
};

} // namespace ui
