#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PickerView;

// Says what a picker shows. Held weakly.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponents(PickerView& picker) = 0;
    virtual long numberOfRows(PickerView& picker, long component) = 0;
};

// Shapes the rows and hears of the user's choices. Held weakly; every
// operation has a do-nothing default.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // A row shows the delegate's view when it gives one, else its title.
    virtual std::optional<std::string> titleForRow(PickerView&, long /*row*/, long /*component*/) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForRow(PickerView&, long /*row*/, long /*component*/,
                                             const std::shared_ptr<View>& /*reusingView*/) {
        return nullptr;
    }
    // Nothing: the picker's own choice.
    virtual std::optional<double> widthForComponent(PickerView&, long /*component*/) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, long /*component*/) { return std::nullopt; }
    // Only after the user turned a wheel to another row.
    virtual void didSelectRow(PickerView&, long /*row*/, long /*component*/) {}
};

// Wheels of rows (components), each with a selected row in the middle band.
// The user turns a wheel by dragging it (a row per row height moved) or by
// tapping a row above or below the band; selecting from code tells nobody.
class PickerView : public View {
public:
    static constexpr double kDefaultRowHeight = 32;
    static constexpr double kHeight = 216;

    // A finger that moves less than this taps.
    static constexpr double kTapSlop = 5;

    static std::shared_ptr<PickerView> create(const Rect& frame = {});

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PickerViewDataSource>& dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate);

    // Counts as last read from the data source (read again on reload).
    long numberOfComponents() const;
    long numberOfRowsInComponent(long component) const;
    // Reading the counts again keeps each selection within its rows.
    void reloadAllComponents();
    void reloadComponent(long component);

    // Kept within the component's rows; -1 when it has none.
    void selectRow(long row, long component, bool animated = false);
    long selectedRowInComponent(long component) const;

    // What the delegate gives for a row.
    std::optional<std::string> titleForRow(long row, long component);
    std::shared_ptr<View> viewForRow(long row, long component);

    Size rowSizeForComponent(long component) const;
    // The wheels share the width the delegate leaves, side by side.
    Rect frameForComponent(long component) const;

    Size sizeThatFits(Size size) const override;

    // How many rows a touch from `start` to `end` turns a wheel whose middle
    // row is centred at `middleY`: a drag by the distance moved (upwards
    // turns to later rows), a tap by where it landed.
    static long rowsTurned(Point start, Point end, double middleY, double rowHeight);

    void touchesBegan(const Touches& touches, const Event& event) override;
    // The wheel settles when the finger lifts.
    void touchesMoved(const Touches& /*touches*/, const Event& /*event*/) override {}
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    explicit PickerView(const Rect& frame);

private:
    void loadIfNeeded() const;
    long clampedRow(long row, long component) const;
    std::optional<long> componentAt(Point point) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    // Rows per component, read from the data source.
    mutable std::optional<std::vector<long>> rows_;
    mutable std::vector<long> selected_;
    std::weak_ptr<Touch> touch_;
    Point touchStart_;
};

} // namespace ui
