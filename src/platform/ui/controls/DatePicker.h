#pragma once

#include "platform/ui/controls/Control.h"

#include "platform/base/Date.h"

#include <memory>
#include <optional>

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime };

// Wheels for a moment, in the current calendar and time zone:
//   Date: year, month, day; Time: hour, minute;
//   DateAndTime: day (stepping whole days), hour, minute.
// The month, day-of-month, hour and minute wheels go round without carrying
// into the next wheel, as on the device. The date stays within the minimum
// and the maximum (the minimum wins when they cross). A user's turn that
// changes the date sends ValueChanged; setting it from code sends nothing.
class DatePicker : public Control {
public:
    static constexpr double kHeight = 216;

    static std::shared_ptr<DatePicker> create(const Rect& frame = {});

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    base::Date date() const { return date_; }
    void setDate(base::Date date, bool animated = false);
    const std::optional<base::Date>& minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<base::Date> date);
    const std::optional<base::Date>& maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<base::Date> date);
    // Minutes between the minute wheel's rows: a divisor of 60, else 1.
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);

    // The wheels of the mode, side by side across the bounds.
    int numberOfWheels() const;
    Rect frameForWheel(int wheel) const;
    // `date` with `wheel` turned by `rows`, before the bounds apply.
    base::Date dateByTurning(base::Date date, int wheel, long rows) const;

    Size sizeThatFits(Size size) const override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

protected:
    explicit DatePicker(const Rect& frame);

private:
    base::Date clamped(base::Date date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    base::Date date_;
    std::optional<base::Date> minimumDate_;
    std::optional<base::Date> maximumDate_;
    int minuteInterval_ = 1;
    Point touchStart_;
};

} // namespace ui
