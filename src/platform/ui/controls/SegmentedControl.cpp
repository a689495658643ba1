/*
 * Keeps a row of segments and one selected index, lays the segments out from left to right, and
 * turns a press and release on the same segment into a selection. Inserting and removing shift the
 * selected index so that it stays with its segment. Hit testing uses the same frames as
 * frameForSegment, so touches follow the layout exactly. In tracking, beginTracking remembers the
 * pressed segment and endTracking decides whether it counts; ValueChanged is sent from there
 * alone.
 */
#include "platform/ui/controls/SegmentedControl.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Touch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

constexpr double kTitleFontSize = 13;
// Room on either side of a segment's title or image.
constexpr double kContentMargin = 8;

} // namespace

std::shared_ptr<SegmentedControl> SegmentedControl::create(const std::vector<std::string>& titles, const Rect& frame) {
    auto control = std::shared_ptr<SegmentedControl>(new SegmentedControl(frame));
    // Inserting at the current count appends, which keeps the titles in order.
    for (const auto& title : titles)
        control->insertSegment(title, control->numberOfSegments());
    return control;
}

SegmentedControl::SegmentedControl(const Rect& frame) : Control(frame) {
}

void SegmentedControl::insert(Segment segment, size_t index) {
    // Clamped before use, as an iterator beyond end() would be undefined behaviour.
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<long>(index), std::move(segment));
    // Keeps the same segment selected: with 1 selected, inserting at 0 or 1 makes it 2, and
    // inserting at 2 leaves it. kNoSegment is below any index, so no selection stays no selection.
    if (selected_ >= static_cast<long>(index))
        ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(const std::string& title, size_t index, bool /*animated*/) {
    insert({title, nullptr}, index);
}

void SegmentedControl::insertSegment(std::shared_ptr<const Image> image, size_t index, bool /*animated*/) {
    insert({std::nullopt, std::move(image)}, index);
}

void SegmentedControl::removeSegment(size_t index, bool /*animated*/) {
    if (index >= segments_.size())
        return;
    segments_.erase(segments_.begin() + static_cast<long>(index));
    // Removing the selected segment selects nothing rather than a neighbour. Removing an earlier
    // one moves the index down, so 2 becomes 1 when segment 0 goes.
    if (selected_ == static_cast<long>(index))
        selected_ = kNoSegment;
    else if (selected_ > static_cast<long>(index))
        --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

// The shared bounds check for the per-segment accessors: null for an index out of range, and the
// caller then does nothing or gives an empty answer. The pointer goes stale when segments are
// inserted or removed.
SegmentedControl::Segment* SegmentedControl::segment(size_t index) {
    return index < segments_.size() ? &segments_[index] : nullptr;
}

const SegmentedControl::Segment* SegmentedControl::segment(size_t index) const {
    return index < segments_.size() ? &segments_[index] : nullptr;
}

void SegmentedControl::setTitle(const std::string& title, size_t index) {
    if (auto* one = segment(index)) {
        one->title = title;
        one->image.reset();
        setNeedsDisplay();
    }
}

std::optional<std::string> SegmentedControl::titleForSegment(size_t index) const {
    const auto* one = segment(index);
    return one ? one->title : std::nullopt;
}

void SegmentedControl::setImage(std::shared_ptr<const Image> image, size_t index) {
    if (auto* one = segment(index)) {
        one->image = std::move(image);
        one->title.reset();
        setNeedsDisplay();
    }
}

std::shared_ptr<const Image> SegmentedControl::imageForSegment(size_t index) const {
    const auto* one = segment(index);
    return one ? one->image : nullptr;
}

void SegmentedControl::setEnabled(bool enabled, size_t index) {
    if (auto* one = segment(index); one && assignIfChanged(one->enabled, enabled))
        setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(size_t index) const {
    const auto* one = segment(index);
    return one && one->enabled;
}

void SegmentedControl::setWidth(double width, size_t index) {
    // A negative width becomes 0 and so means an equal share.
    if (auto* one = segment(index); one && assignIfChanged(one->width, std::max(width, 0.0)))
        setNeedsDisplay();
}

double SegmentedControl::widthForSegment(size_t index) const {
    const auto* one = segment(index);
    return one ? one->width : 0;
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    // kNoSegment passes this test, so callers can clear the selection with it.
    if (index < kNoSegment || index >= static_cast<long>(segments_.size()))
        return;
    if (assignIfChanged(selected_, index))
        setNeedsDisplay();
}

void SegmentedControl::setTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(tintColor_, color))
        setNeedsDisplay();
}

Rect SegmentedControl::frameForSegment(size_t index) const {
    if (index >= segments_.size())
        return {};
    // Segments without a fixed width split what is left. In bounds 300 wide with widths 60, 0 and
    // 0, the share is (300 - 60) / 2 = 120, and segment 2 starts at 60 + 120 = 180. When the fixed
    // widths exceed the bounds the share is 0 and the fixed segments run past the right edge.
    double fixed = 0;
    size_t shared = 0;
    for (const auto& one : segments_) {
        fixed += one.width;
        shared += one.width > 0 ? 0 : 1;
    }
    double share = shared ? std::max(bounds().width() - fixed, 0.0) / shared : 0;
    double x = bounds().x();
    for (size_t i = 0; i < index; ++i)
        x += segments_[i].width > 0 ? segments_[i].width : share;
    double width = segments_[index].width > 0 ? segments_[index].width : share;
    return {x, bounds().y(), width, bounds().height()};
}

std::optional<size_t> SegmentedControl::segmentAt(Point point) const {
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (frameForSegment(i).contains(point))
            return i;
    }
    return std::nullopt;
}

double SegmentedControl::contentWidth(const Segment& one) const {
    if (one.image)
        return one.image->size().width;
    if (one.title)
        return TextEngine::current()->sizeOfText(*one.title, Font::systemFont(kTitleFontSize)).width;
    return 0;
}

Size SegmentedControl::sizeThatFits(Size /*size*/) const {
    double widest = 0;
    double width = 0;
    size_t shared = 0;
    for (const auto& one : segments_) {
        if (one.width > 0) {
            width += one.width;
        } else {
            // One width serves all the flexible segments, so it has to suit the widest. Contents
            // 30 and 40 wide give 40 + 16 = 56 each, and with a fixed 60 beside them the total is
            // 172.
            widest = std::max(widest, contentWidth(one) + 2 * kContentMargin);
            ++shared;
        }
    }
    return {std::ceil(width + widest * shared), kHeight};
}

bool SegmentedControl::beginTracking(const Touch& touch, const Event& /*event*/) {
    pressed_ = segmentAt(touch.locationInView(this));
    // False when the touch lands on no segment. A disabled segment is still remembered here and is
    // turned down in endTracking.
    return pressed_.has_value();
}

void SegmentedControl::endTracking(const Touch& touch, const Event& event) {
    auto pressed = std::exchange(pressed_, std::nullopt);
    // The order matters: segmentAt returns existing indexes only, so a match shows that the
    // pressed index is still in range before segments_ is read, even if segments were removed
    // during the press.
    if (!pressed || segmentAt(touch.locationInView(this)) != pressed || !segments_[*pressed].enabled)
        return;
    long index = static_cast<long>(*pressed);
    // A momentary control reports a tap even on the segment that is already selected.
    if (!momentary_ && index == selected_)
        return;
    // Selected before the actions run, so that they can read the new index from the control.
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
    if (momentary_)
        setSelectedSegmentIndex(kNoSegment);
}

} // namespace ui
