/*
 * Checks the general picker and the date picker, both by calls from code and by dragging and
 * tapping their wheels. A small data source names each row "component:row" and records the
 * selections reported to it, so a test can compare where a wheel stands with what the delegate was
 * told. The date tests first check the arithmetic of turning a wheel by itself, then the limits on
 * the date, and last the two together through real drags. Distances in the touch tests are
 * multiples or fractions of the 32-point row height.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/PickerView.h"

#include "platform/base/Calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::PickerView;
using ui::Rect;

namespace {

// Serves as both data source and delegate. Tests change its public fields directly; after changing
// the row counts, the picker has to be reloaded.
class PickerRows : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponents(PickerView&) override { return static_cast<long>(rows.size()); }
    // The component is used as an index without a check, so the picker may ask only for components
    // below the number reported above.
    long numberOfRows(PickerView&, long component) override { return rows[static_cast<size_t>(component)]; }
    std::optional<std::string> titleForRow(PickerView&, long row, long component) override {
        return std::to_string(component) + ":" + std::to_string(row);
    }
    // A missing value leaves the width to the picker. The second wheel never gets a width from
    // here and takes what the first one leaves.
    std::optional<double> widthForComponent(PickerView&, long component) override {
        return component == 0 ? firstWidth : std::nullopt;
    }
    void didSelectRow(PickerView&, long row, long component) override {
        selected.push_back(std::to_string(component) + ":" + std::to_string(row));
    }

    std::vector<long> rows{10, 5};
    std::optional<double> firstWidth;
    std::vector<std::string> selected;
};

class PickerViewTest : public zqtest::UiTest {
protected:
    PickerViewTest() {
        picker_->setDataSource(rows_);
        picker_->setDelegate(rows_);
        window_->addSubview(picker_);
    }

    // The fixture holds the strong reference to the source; the picker's own does not keep it
    // alive, as the test that resets this pointer shows.
    std::shared_ptr<PickerRows> rows_ = std::make_shared<PickerRows>();
    // Two wheels of 160; the middle row is centred at y 108, rows 32 high.
    std::shared_ptr<PickerView> picker_ = PickerView::create(Rect(0, 0, 320, 216));
};

TEST_F(PickerViewTest, SelectingFromCodeClampsAndTellsNobody) {
    EXPECT_EQ(picker_->numberOfComponents(), 2);
    EXPECT_EQ(picker_->selectedRowInComponent(0), 0);
    // Rows are held to the wheel's range: 99 becomes 9 in the wheel of ten, and -5 becomes 0. A
    // component that does not exist gives -1 instead.
    picker_->selectRow(99, 0);
    picker_->selectRow(-5, 1);
    EXPECT_EQ(picker_->selectedRowInComponent(0), 9);
    EXPECT_EQ(picker_->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker_->selectedRowInComponent(2), -1);
    EXPECT_TRUE(rows_->selected.empty());
    EXPECT_EQ(picker_->titleForRow(3, 1), "1:3");

    // After the reload wheel 0 has four rows, so its selection drops from 9 to 3. An empty wheel
    // has no valid row and reports -1. The delegate hears of neither, as the user did nothing.
    rows_->rows = {4, 0};
    picker_->reloadAllComponents();
    EXPECT_EQ(picker_->selectedRowInComponent(0), 3);
    EXPECT_EQ(picker_->selectedRowInComponent(1), -1);
    EXPECT_TRUE(rows_->selected.empty());
}

TEST_F(PickerViewTest, UserTurnsAWheelByDragOrTap) {
    struct Case {
        const char* name;
        long start0;
        ui::Point from, to;
        long row0, row1;
        std::vector<std::string> selected;
    };
    // From y 150 to 86 is 64 points, two rows on. From 20 to 200 is more than five rows back, but
    // row 3 can only return to 0. A tap at 140 is one row below the middle, 108. Ten points are
    // less than half a row, 16, so the wheel returns and reports nothing.
    const Case kCases[] = {
        {"drag up two rows", 0, {80, 150}, {80, 86}, 2, 0, {"0:2"}},
        {"drag down past the top", 3, {80, 20}, {80, 200}, 0, 0, {"0:0"}},
        {"tap a row below the middle", 0, {240, 140}, {240, 140}, 0, 1, {"1:1"}},
        {"tap the middle row", 0, {240, 108}, {240, 108}, 0, 1, {}},
        {"drag by less than half a row", 0, {80, 100}, {80, 90}, 0, 1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only wheel 0 is put back before each case. Wheel 1 keeps the row tapped in the third
        // case, which is why the last two cases expect 1 there.
        picker_->selectRow(c.start0, 0);
        rows_->selected.clear();
        if (c.from == c.to)
            touches_.tap(c.from);
        else
            touches_.drag(c.from, c.to);
        EXPECT_EQ(picker_->selectedRowInComponent(0), c.row0);
        EXPECT_EQ(picker_->selectedRowInComponent(1), c.row1);
        EXPECT_EQ(rows_->selected, c.selected);
    }
}

TEST_F(PickerViewTest, WheelWidthsAndAGoneDataSource) {
    // No reload is needed for this: the frame below already reflects the new width, with 320 - 100
    // = 220 left for the second wheel.
    rows_->firstWidth = 100;
    EXPECT_EQ(picker_->frameForComponent(1), Rect(100, 0, 220, 216));
    EXPECT_EQ(picker_->rowSizeForComponent(1), (ui::Size{220, PickerView::kDefaultRowHeight}));
    // With its source gone the picker must behave as an empty one: no wheels and no titles, rather
    // than calls to a destroyed object.
    rows_.reset();
    picker_->reloadAllComponents();
    EXPECT_EQ(picker_->numberOfComponents(), 0);
    EXPECT_EQ(picker_->titleForRow(0, 0), std::nullopt);
}

class DatePickerTest : public zqtest::UiTest {
protected:
    // The calendar's result is dereferenced unchecked, so the arguments must name a date that
    // exists. The hour defaults to 10, which lets day tests compare whole dates without spelling
    // out a time.
    base::Date at(int year, int month, int day, int hour = 10, int minute = 0) const {
        return *calendar_->date(year, month, day, hour, minute);
    }

    std::shared_ptr<const base::Calendar> calendar_ = base::Calendar::current();
};

TEST_F(DatePickerTest, WheelsTurnWithoutCarrying) {
    auto picker = ui::DatePicker::create(Rect(0, 0, 300, 216));
    struct Case {
        const char* name;
        ui::DatePickerMode mode;
        int minuteInterval;
        base::Date from;
        int wheel;
        long rows;
        base::Date expected;
    };
    using Mode = ui::DatePickerMode;
    // The wheel numbers depend on the mode: year, month, day in Date, the day first in
    // DateAndTime, hour and minute in Time. With an interval of 15, 10:07 counts as the slot at 0
    // and one row on gives 10:15; 10:50 counts as 45 and goes round to 0 without touching the
    // hour.
    const Case kCases[] = {
        {"month keeps the day in the month", Mode::Date, 1, at(2020, 1, 31), 1, 1, at(2020, 2, 29)},
        {"month goes round within the year", Mode::Date, 1, at(2020, 1, 15), 1, -1, at(2020, 12, 15)},
        {"day goes round within the month", Mode::Date, 1, at(2020, 1, 31), 2, 1, at(2020, 1, 1)},
        {"year from a leap day", Mode::Date, 1, at(2020, 2, 29), 0, 1, at(2021, 2, 28)},
        {"day step carries into the month", Mode::DateAndTime, 1, at(2020, 1, 31), 0, 1, at(2020, 2, 1)},
        {"hour goes round within the day", Mode::Time, 1, at(2020, 1, 31, 0), 0, -1, at(2020, 1, 31, 23)},
        {"minutes by the interval", Mode::Time, 15, at(2020, 1, 31, 10, 7), 1, 1, at(2020, 1, 31, 10, 15)},
        {"minutes go round", Mode::Time, 15, at(2020, 1, 31, 10, 50), 1, 1, at(2020, 1, 31, 10, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one picker, so mode and interval are both set every time. The date to
        // turn is passed in rather than taken from the picker.
        picker->setDatePickerMode(c.mode);
        picker->setMinuteInterval(c.minuteInterval);
        EXPECT_EQ(picker->dateByTurning(c.from, c.wheel, c.rows), c.expected);
    }
}

TEST_F(DatePickerTest, DateStaysWithinTheBounds) {
    auto picker = ui::DatePicker::create();
    picker->setDate(at(2020, 6, 1));
    // Setting a bound corrects the current date at once, without waiting for the next setDate.
    picker->setMinimumDate(at(2020, 7, 1));
    EXPECT_EQ(picker->date(), at(2020, 7, 1));
    picker->setMaximumDate(at(2020, 8, 1));
    picker->setDate(at(2021, 1, 1));
    EXPECT_EQ(picker->date(), at(2020, 8, 1));
    // Lifts the lower bound altogether, so a date far before the old minimum is accepted as it is.
    picker->setMinimumDate(std::nullopt);
    picker->setDate(at(2000, 1, 1));
    EXPECT_EQ(picker->date(), at(2000, 1, 1));
    // Crossed bounds: the minimum wins.
    picker->setMinimumDate(at(2020, 9, 1));
    EXPECT_EQ(picker->date(), at(2020, 9, 1));
}

TEST_F(DatePickerTest, UserTurnSendsValueChangedWithinTheBounds) {
    auto picker = ui::DatePicker::create(Rect(0, 0, 300, 216));
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setDate(at(2020, 1, 15));
    picker->setMaximumDate(at(2020, 3, 1));
    window_->addSubview(picker);
    int changes = 0;
    picker->addTarget([&](ui::Control&, const ui::Event&) { ++changes; }, ui::ControlEvent::ValueChanged);

    touches_.drag({150, 150}, {150, 118}); // the month wheel, one row on
    EXPECT_EQ(picker->date(), at(2020, 2, 15));
    EXPECT_EQ(changes, 1);
    // Moving 96 points turns three rows, from 15 February to 15 May. That is past the maximum, so
    // the date becomes 1 March, which still differs from the date before and counts as a change.
    touches_.drag({150, 150}, {150, 54}); // three months on: past the maximum
    EXPECT_EQ(picker->date(), at(2020, 3, 1));
    EXPECT_EQ(changes, 2);
    // The wheels are 100 points wide, so x 250 is on the day wheel. The date ends where it began,
    // and no change is reported although the wheel did turn.
    touches_.drag({250, 150}, {250, 118}); // day 1 → 2, then back to the maximum
    EXPECT_EQ(picker->date(), at(2020, 3, 1));
    EXPECT_EQ(changes, 2);
}

} // namespace
