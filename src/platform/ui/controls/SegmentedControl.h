#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A row of segments, each with a title or an image, at most one selected.
// Lifting a finger on an enabled segment other than the selected one selects
// it and sends ValueChanged. A momentary control selects the tapped segment
// only while the actions run and then shows none again. Selecting from code
// sends nothing.
class SegmentedControl : public Control {
public:
    static constexpr long kNoSegment = -1;
    static constexpr double kHeight = 29;

    static std::shared_ptr<SegmentedControl> create(const std::vector<std::string>& titles = {},
                                                    const Rect& frame = {});

    size_t numberOfSegments() const { return segments_.size(); }
    // Past the end means at the end.
    void insertSegment(const std::string& title, size_t index, bool animated = false);
    void insertSegment(std::shared_ptr<const Image> image, size_t index, bool animated = false);
    void removeSegment(size_t index, bool animated = false);
    void removeAllSegments();

    // A segment shows a title or an image: setting one clears the other.
    // Out-of-range indexes are ignored and answer nothing.
    void setTitle(const std::string& title, size_t segment);
    std::optional<std::string> titleForSegment(size_t segment) const;
    void setImage(std::shared_ptr<const Image> image, size_t segment);
    std::shared_ptr<const Image> imageForSegment(size_t segment) const;
    void setEnabled(bool enabled, size_t segment);
    bool isEnabledForSegment(size_t segment) const;
    // 0: an equal share of what the fixed widths leave.
    void setWidth(double width, size_t segment);
    double widthForSegment(size_t segment) const;

    long selectedSegmentIndex() const { return selected_; }
    // kNoSegment, or an existing segment; other values are ignored.
    void setSelectedSegmentIndex(long index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(const std::optional<Color>& color);

    // Where a segment lies in the bounds, and the segment at a point.
    Rect frameForSegment(size_t segment) const;
    std::optional<size_t> segmentAt(Point point) const;

    // Sums fixed widths and gives the others the widest content's width.
    Size sizeThatFits(Size size) const override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

protected:
    explicit SegmentedControl(const Rect& frame);

private:
    struct Segment {
        std::optional<std::string> title;
        std::shared_ptr<const Image> image;
        bool enabled = true;
        double width = 0;
    };

    void insert(Segment segment, size_t index);
    Segment* segment(size_t index);
    const Segment* segment(size_t index) const;
    double contentWidth(const Segment& segment) const;

    std::vector<Segment> segments_;
    long selected_ = kNoSegment;
    bool momentary_ = false;
    std::optional<Color> tintColor_;
    std::optional<size_t> pressed_;
};

} // namespace ui
