/*
 * Turns a tap or drag on a row of wheels into a new date. The mode gives an ordered list of
 * wheels, and a wheel's index in it sets both its place on screen and the calendar field it moves.
 * A touch's start point is kept in beginTracking and read in endTracking, which counts the rows
 * turned, asks dateByTurning for the moved date and clamps it. Dates set from code pass through
 * the same clamp.
 */
#include "platform/ui/controls/DatePicker.h"

#include "platform/ui/controls/PickerView.h"
#include "platform/ui/view/Touch.h"

#include "platform/base/Calendar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

enum class Wheel { Year, Month, Day, DayStep, Hour, Minute };

std::vector<Wheel> wheelsOf(DatePickerMode mode) {
    switch (mode) {
    case DatePickerMode::Time:
        return {Wheel::Hour, Wheel::Minute};
    case DatePickerMode::Date:
        return {Wheel::Year, Wheel::Month, Wheel::Day};
    case DatePickerMode::DateAndTime:
        break;
    }
    return {Wheel::DayStep, Wheel::Hour, Wheel::Minute};
}

// `value` moved round a wheel of `count` positions starting at 0.
int turned(int value, long rows, int count) {
    // The remainder takes the sign of the dividend, so a backward turn can come out negative:
    // value 0, rows -1, count 12 gives -1, and adding 12 gives 11.
    long moved = (value + rows) % count;
    return static_cast<int>(moved < 0 ? moved + count : moved);
}

} // namespace

std::shared_ptr<DatePicker> DatePicker::create(const Rect& frame) {
    return std::shared_ptr<DatePicker>(new DatePicker(frame));
}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(base::Date::now()) {
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    if (assignIfChanged(mode_, mode))
        setNeedsDisplay();
}

base::Date DatePicker::clamped(base::Date date) const {
    // The minimum is tested last, which is what lets it win: with maximum 10 and minimum 20, a
    // date of 15 becomes 10 and then 20.
    if (maximumDate_ && date > *maximumDate_)
        date = *maximumDate_;
    if (minimumDate_ && date < *minimumDate_)
        date = *minimumDate_;
    return date;
}

void DatePicker::setDate(base::Date date, bool /*animated*/) {
    if (assignIfChanged(date_, clamped(date)))
        setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<base::Date> date) {
    minimumDate_ = date;
    // Sends the current date through the new bound. Clearing a bound leaves the date where it is.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<base::Date> date) {
    maximumDate_ = date;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
    // The range test comes first so that 60 is never divided by zero. 15 is kept, while 7 leaves a
    // remainder of 4 and becomes 1.
    int interval = minutes >= 1 && minutes <= 30 && 60 % minutes == 0 ? minutes : 1;
    if (assignIfChanged(minuteInterval_, interval))
        setNeedsDisplay();
}

int DatePicker::numberOfWheels() const {
    return static_cast<int>(wheelsOf(mode_).size());
}

Rect DatePicker::frameForWheel(int wheel) const {
    int count = numberOfWheels();
    if (wheel < 0 || wheel >= count)
        return {};
    double width = bounds().width() / count;
    return {bounds().x() + wheel * width, bounds().y(), width, bounds().height()};
}

base::Date DatePicker::dateByTurning(base::Date date, int wheel, long rows) const {
    auto wheels = wheelsOf(mode_);
    // No rows means no change at all, so a minute that lies between two steps of the interval is
    // not rounded.
    if (wheel < 0 || wheel >= static_cast<int>(wheels.size()) || rows == 0)
        return date;
    auto calendar = base::Calendar::current();
    // Whole days are added to the date itself, so this wheel does carry into the month and year.
    if (wheels[static_cast<size_t>(wheel)] == Wheel::DayStep)
        return calendar->addingDays(date, static_cast<int>(rows));
    auto c = calendar->components(date);
    switch (wheels[static_cast<size_t>(wheel)]) {
    case Wheel::Year:
        c.year = static_cast<int>(std::max(c.year + rows, 1L));
        break;
    case Wheel::Month:
        // Months count from 1 but turned counts from 0. December and one row: turned(11, 1, 12) is
        // 0, plus 1 is January, in the same year.
        c.month = turned(c.month - 1, rows, 12) + 1;
        break;
    case Wheel::Day:
        c.day = turned(c.day - 1, rows, calendar->daysInMonth(date)) + 1;
        break;
    case Wheel::Hour:
        c.hour = turned(c.hour, rows, 24);
        break;
    case Wheel::Minute:
        // Counts in steps of the interval, rounding down first. At 37 minutes with interval 15 the
        // step is 2; one row on gives 45, two rows give 0 with the hour unchanged.
        c.minute = turned(c.minute / minuteInterval_, rows, 60 / minuteInterval_) * minuteInterval_;
        break;
    case Wheel::DayStep:
        break;
    }
    // A shorter month keeps the day within it.
    c.day = std::min(c.day, calendar->daysInMonth(c.year, c.month).value_or(c.day));
    auto result = calendar->date(c.year, c.month, c.day, c.hour, c.minute, c.second);
    if (!result)
        return date;
    // Rebuilding from calendar fields drops the part of a second, so it is added back. floor keeps
    // it from 0 up to 1 for negative times too: -0.25 gives 0.75.
    double fraction = date.absoluteSeconds() - std::floor(date.absoluteSeconds());
    return result->addingSeconds(fraction);
}

Size DatePicker::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

bool DatePicker::beginTracking(const Touch& touch, const Event& /*event*/) {
    touchStart_ = touch.locationInView(this);
    return true;
}

void DatePicker::endTracking(const Touch& touch, const Event& event) {
    for (int wheel = 0; wheel < numberOfWheels(); ++wheel) {
        if (!frameForWheel(wheel).contains(touchStart_))
            continue;
        long rows = PickerView::rowsTurned(touchStart_, touch.locationInView(this), bounds().midY(),
                                           PickerView::kDefaultRowHeight);
        // Clamped before the comparison, so a turn against a bound the date already sits on sends
        // nothing.
        base::Date chosen = clamped(dateByTurning(date_, wheel, rows));
        if (chosen == date_)
            return;
        // Stored before the action is sent, so a handler that reads date() gets the new value.
        date_ = chosen;
        setNeedsDisplay();
        sendActionsForControlEvents(ControlEvent::ValueChanged, event);
        return;
    }
}

} // namespace ui
