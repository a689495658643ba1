/*
 * Draws and edits the rows of the activity form, switching by the item's type between a label with
 * a date wheel, a single line field and a larger text view. setObject shows the views a type
 * needs, and the editing callbacks pass results to the screen through
 * setupValueWithActititiesItemType. Length limits are checked both before and after a change,
 * because text still being composed by an input method is let through at first. The date wheel
 * sits in the screen's view, and a shared notification makes the cell that owns it slide it away.
 */
#include "app/groups/ZQCGroupActititiesListCell.h"

#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGroupActivitiesItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCGroupCellParts.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Utf16.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <cmath>

namespace {

constexpr double kWheelSlide = 0.5;
constexpr double kTextViewHeight = 158;
// Where the description row scrolls to while it is edited.
constexpr double kDescriptionOffset = 104;
constexpr double kDescriptionOffsetShortScreen = 164;
// A view exactly 480 high still counts as short, since didBeginEditing asks for more than this.
constexpr double kFormShortScreenHeight = 480;

// The text after replacing `range` with `replacement`.
std::string replaced(const std::string& text, base::Utf16Range range, const std::string& replacement) {
    // The range counts UTF-16 units but the string is UTF-8, so both ends are turned into byte
    // offsets first. Replacing units 1 to 2 of "a聚b" with "x" removes bytes 1 to 4 and gives
    // "axb".
    const size_t from = base::utf16OffsetToUtf8(text, range.location);
    const size_t to = base::utf16OffsetToUtf8(text, range.end());
    return text.substr(0, from) + replacement + text.substr(to);
}

void postCancelPicker() {
    base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kCancelPickerNotification);
}

} // namespace

using ZQCGroupCellParts::windowWidth;

// Observers and delegates are dropped so that the text views do not keep pointing at a cell that
// is going away. The null checks cover a cell whose views were not built.
ZQCGroupActititiesListCell::~ZQCGroupActititiesListCell() {
    observers_.clear();
    if (textField_)
        textField_->setDelegate({});
    if (textView_)
        textView_->setDelegate({});
}

double ZQCGroupActititiesListCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* item = dynamic_cast<const ZQCGroupActivitiesItem*>(object);
    // A null object or one of another class fails the cast and gets the plain row height.
    return item && item->groupActivitiesItemType == ZQCGroupActivitiesItem::kDescription ? kDescriptionRowHeight
                                                                                         : kRowHeight;
}

std::string ZQCGroupActititiesListCell::getSubStringWithLimit(size_t limit, const std::string& text) {
    // Cutting at a composed character boundary avoids splitting a sign made of several units, so
    // the result can be shorter than the limit.
    return base::cutAtComposedBoundary(text, limit);
}

void ZQCGroupActititiesListCell::setupUI() {
    const double w = windowWidth();
    const auto textColour = ZQCResColor::contColorForKey("B");
    timeLable_ = ui::Label::create({100, 0, w - 115, kRowHeight});
    timeLable_->setTextColor(textColour);
    timeLable_->setFont(ui::Font::systemFont(16));
    timeLable_->setTextAlignment(ui::TextAlignment::Right);
    timeLable_->setBackgroundColor(ui::Color::clear());
    timeButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, w, frame().height()});
    timeButton_->setBackgroundColor(ui::Color::clear());
    textField_ = ui::TextField::create({17, 0, w - 30, kRowHeight});
    textField_->setTextColor(textColour);
    textField_->setFont(ui::Font::systemFont(14));
    clickButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, frame().width(), kDescriptionRowHeight});
    clickButton_->setBackgroundColor(ui::Color::clear());
    clickButton_->setHidden(true);
    textView_ = ui::TextView::create({11, 0, w - 33, kTextViewHeight});
    textView_->setTextColor(textColour);
    textView_->setFont(ui::Font::systemFont(16));
    textView_->setBackgroundColor(ui::Color::clear());
    placeHolderLable_ = ui::Label::create({7, 10, w - 30, 15});
    placeHolderLable_->setTextColor(ZQCResColor::contColorForKey("E"));
    placeHolderLable_->setFont(ui::Font::systemFont(14));
    placeHolderLable_->setBackgroundColor(ui::Color::clear());
    // As a child of the text view the prompt hides along with it, so setObject need not hide it
    // for the other row types.
    textView_->addSubview(placeHolderLable_);
    // Later views lie on top. The buttons come first, so a visible field or text view gets the
    // touch, and a hidden one lets it through to the button behind.
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{timeButton_, clickButton_, timeLable_, textField_, textView_})
        contentView()->addSubview(view);
    // The lambda captures a bare this, so the weak reference passed as target is what can show
    // whether the cell still exists.
    timeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { pushTimeWheel(); },
        ui::ControlEvent::TouchUpInside);
    // A tap beside the text view, in the margins of the description row, starts editing as well.
    clickButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { textView_->becomeFirstResponder(); },
        ui::ControlEvent::TouchUpInside);
}

void ZQCGroupActititiesListCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

int32_t ZQCGroupActititiesListCell::rowType() const {
    return activitiesItem_ ? activitiesItem_->groupActivitiesItemType : 0;
}

size_t ZQCGroupActititiesListCell::fieldLimit() const {
    // Types that do not use the field also get the title limit.
    return rowType() == ZQCGroupActivitiesItem::kPlace ? kPlaceLimit : kTitleLimit;
}

void ZQCGroupActititiesListCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto item = std::dynamic_pointer_cast<ZQCGroupActivitiesItem>(object);
    if (!item)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A cell receives new items as it is reused, so the observers are added only the first time; a
    // second set would run each handler twice. The text observers listen to this cell's own views,
    // while the cancel observer accepts any sender.
    if (observers_.empty()) {
        auto& center = base::NotificationCenter::defaultCenter();
        // A strong pointer in the handlers would let the cell's own observers keep it alive.
        std::weak_ptr<ZQCGroupActititiesListCell> weak = base::weakFrom(*this);
        observers_.push_back(
            center.addObserver(ZQCGroupActivityTexts::kCancelPickerNotification, nullptr, [weak](const auto&) {
                if (auto cell = weak.lock())
                    cell->popTimeWheel();
            }));
        observers_.push_back(
            center.addObserver(ui::TextField::kTextDidChangeNotification, textField_, [weak](const auto&) {
                if (auto cell = weak.lock())
                    cell->textFiledEditChanged();
            }));
        observers_.push_back(
            center.addObserver(ui::TextView::kTextDidChangeNotification, textView_, [weak](const auto&) {
                if (auto cell = weak.lock())
                    cell->textViewEditChanged();
            }));
    }
    // Undoes what a former row type may have shown before the switch sets up this one.
    timeLable_->setHidden(true);
    clickButton_->setHidden(true);
    auto frame = textView_->frame();
    // Keeps the text view inside a plain row. The description case below restores the full 158
    // points.
    frame.size.height = std::min(kTextViewHeight, this->frame().height());
    textView_->setFrame(frame);
    textField_->setDelegate(base::weakFrom(*this));
    activitiesItem_ = item;
    fromVeiwController_ = item->fromViewController;
    fromTableVeiw_ = item->fromTableView;
    const double w = windowWidth();
    switch (item->groupActivitiesItemType) {
    case ZQCGroupActivitiesItem::kTime: {
        textView_->setHidden(true);
        textField_->setHidden(true);
        // pushTimeWheel gives this field the focus for a moment. With a delegate set, that would
        // post the cancel notification, and didEndEditing would write the field's text over the
        // chosen time.
        textField_->setDelegate({});
        textView_->setDelegate({});
        const auto& label = textLabel();
        label->setText(std::string("时间"));
        label->setTextColor(ZQCResColor::contColorForKey("B"));
        label->setFont(ui::Font::systemFont(16));
        label->setBackgroundColor(ui::Color::clear());
        // Shows the chosen time, else the prompt, else nothing.
        timeLable_->setText(item->disPlayContent.value_or(item->placeHolder.value_or("")));
        timeLable_->setHidden(false);
        auto time = timeLable_->frame();
        // Keeps the right edge 15 points from the window's edge: at 320 wide, a label of 205
        // starts at x = 100.
        time.origin.x = w - 15 - time.width();
        timeLable_->setFrame(time);
        break;
    }
    case ZQCGroupActivitiesItem::kTitle:
    case ZQCGroupActivitiesItem::kPlace:
        textView_->setHidden(true);
        textView_->setDelegate({});
        textField_->setHidden(false);
        textField_->setPlaceholder(item->placeHolder.value_or(""));
        textField_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
        textField_->setText(item->disPlayContent.value_or(""));
        break;
    case ZQCGroupActivitiesItem::kDescription:
        textView_->setHidden(false);
        textView_->setDelegate(base::weakFrom(*this));
        frame = textView_->frame();
        frame.size.height = kTextViewHeight;
        textView_->setFrame(frame);
        clickButton_->setHidden(false);
        textField_->setHidden(true);
        placeHolderLable_->setText(item->placeHolder.value_or(""));
        placeHolderLable_->setHidden(item->disPlayContent.has_value());
        textView_->setText(item->disPlayContent.value_or(""));
        break;
    default:
        break;
    }
}

// True lets the field make the change itself; false means the shortened text has already been set
// here.
bool ZQCGroupActititiesListCell::shouldChangeCharacters(ui::TextField& field, base::Utf16Range range,
                                                        const std::string& replacement) {
    // Marked text is unfinished input, such as pinyin letters awaiting conversion, and cutting it
    // would break the composition. textFiledEditChanged checks the length once it is finished.
    if (field.markedTextRange())
        return true;
    const int32_t type = rowType();
    if (type != ZQCGroupActivitiesItem::kTitle && type != ZQCGroupActivitiesItem::kPlace)
        return true;
    const std::string next = replaced(field.text(), range, replacement);
    if (base::utf16Length(next) <= fieldLimit())
        return true;
    // The whole new text is cut at its end, so a paste in the middle pushes out the old tail. With
    // a limit of 10, adding 5 units in front of 8 keeps the first 10 of 13.
    field.setText(getSubStringWithLimit(fieldLimit(), next));
    return false;
}

bool ZQCGroupActititiesListCell::shouldChangeText(ui::TextView& view, base::Utf16Range range,
                                                  const std::string& replacement) {
    // Hidden before the early return so that the prompt also disappears during composition. It
    // comes back below if the change leaves no text.
    placeHolderLable_->setHidden(true);
    if (view.markedTextRange())
        return true;
    const std::string next = replaced(view.text(), range, replacement);
    if (next.empty())
        placeHolderLable_->setHidden(false);
    if (rowType() == ZQCGroupActivitiesItem::kDescription && base::utf16Length(next) > kDescriptionLimit) {
        view.setText(getSubStringWithLimit(kDescriptionLimit, next));
        return false;
    }
    return true;
}

// Catches what shouldChangeCharacters let through, namely composed text that grew past the limit
// by the time it was finished.
void ZQCGroupActititiesListCell::textFiledEditChanged() {
    if (textField_->markedTextRange())
        return;
    const size_t limit = fieldLimit();
    if (base::utf16Length(textField_->text()) > limit)
        textField_->setText(getSubStringWithLimit(limit, textField_->text()));
}

// Needs no type check, because the observer is tied to textView_, which only the description row
// shows.
void ZQCGroupActititiesListCell::textViewEditChanged() {
    if (textView_->markedTextRange())
        return;
    if (base::utf16Length(textView_->text()) > kDescriptionLimit)
        textView_->setText(getSubStringWithLimit(kDescriptionLimit, textView_->text()));
}

void ZQCGroupActititiesListCell::didBeginEditing(ui::TextField&) {
    if (auto table = fromTableVeiw_.lock())
        table->setContentOffset({0, 0}, true);
    // The wheel belongs to the time row's cell, which this cell does not know, so the request to
    // close it goes out as a notification.
    postCancelPicker();
}

void ZQCGroupActititiesListCell::didEndEditing(ui::TextField& field) {
    // A last cut for text whose composition ended only as the field lost the focus, when no
    // earlier check may have seen it.
    const std::string text = getSubStringWithLimit(fieldLimit(), field.text());
    if (text != field.text())
        field.setText(text);
    if (!activitiesItem_)
        return;
    // Stored in the item as well as the screen, because setObject reads the item when the row is
    // shown again.
    activitiesItem_->disPlayContent = text;
    if (auto screen = fromVeiwController_.lock())
        screen->setupValueWithActititiesItemType(rowType(), text);
}

void ZQCGroupActititiesListCell::didBeginEditing(ui::TextView&) {
    if (rowType() == ZQCGroupActivitiesItem::kDescription) {
        if (auto table = fromTableVeiw_.lock()) {
            auto screen = fromVeiwController_.lock();
            // If the screen is gone the height counts as 0, which selects the short screen offset
            // of 164.
            const double height = screen ? screen->view()->bounds().height() : 0;
            table->setContentOffset(
                {0, height > kFormShortScreenHeight ? kDescriptionOffset : kDescriptionOffsetShortScreen}, true);
        }
    }
    popTimeWheel();
    postCancelPicker();
}

void ZQCGroupActititiesListCell::didEndEditing(ui::TextView& view) {
    if (auto screen = fromVeiwController_.lock())
        screen->setupValueWithActititiesItemType(rowType(), view.text());
    if (view.text().empty())
        placeHolderLable_->setHidden(false);
}

void ZQCGroupActititiesListCell::pushTimeWheel() {
    // setObject leaves timeButton_ visible for every type, so taps on other rows can arrive here
    // and must do nothing.
    if (rowType() != ZQCGroupActivitiesItem::kTime)
        return;
    auto screen = fromVeiwController_.lock();
    if (!screen)
        return;
    // Taking the focus ends the edit in whichever row had it, so that row reports its value.
    // Giving it up at once closes the keyboard and leaves room for the wheel.
    textField_->becomeFirstResponder();
    textField_->resignFirstResponder();
    const auto& host = screen->view();
    const double height = host->bounds().height();
    if (!datePicker_) {
        datePicker_ = ui::DatePicker::create({0, 50, windowWidth(), ui::DatePicker::kHeight});
        datePicker_->setBackgroundColor(ui::Color::white(1));
        datePicker_->setMinimumDate(base::Date::now());
        datePicker_->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { datePickerValueChanged(); },
            ui::ControlEvent::ValueChanged);
        auto frame = datePicker_->frame();
        // Starts just below the visible area, so the animation has somewhere to slide in from.
        frame.origin.y = height;
        datePicker_->setFrame(frame);
        host->addSubview(datePicker_);
    }
    // Each opening starts at the present time, not at the time chosen before.
    datePicker_->setDate(base::Date::now(), true);
    // The animation holds the wheel weakly and skips the move if it is gone.
    std::weak_ptr<ui::DatePicker> picker = datePicker_;
    ui::ViewAnimation::animate(kWheelSlide, [picker, height] {
        if (auto wheel = picker.lock()) {
            auto frame = wheel->frame();
            // Rests the wheel on the bottom edge: in a view 480 high, a wheel of 216 moves to y =
            // 264.
            frame.origin.y = height - frame.height();
            wheel->setFrame(frame);
        }
    });
}

void ZQCGroupActititiesListCell::popTimeWheel() {
    // The cancel notification also reaches cells that never opened a wheel, and these stop here.
    if (!datePicker_ || !datePicker_->superview())
        return;
    const double bottom = datePicker_->superview()->bounds().height();
    std::weak_ptr<ui::DatePicker> picker = datePicker_;
    ui::ViewAnimation::animate(kWheelSlide, [picker, bottom] {
        if (auto wheel = picker.lock()) {
            auto frame = wheel->frame();
            // The wheel moves below the edge but stays in the screen's view, so pushTimeWheel can
            // slide the same one up again.
            frame.origin.y = bottom;
            wheel->setFrame(frame);
        }
    });
}

void ZQCGroupActititiesListCell::datePickerValueChanged() {
    if (!datePicker_)
        return;
    const base::Date chosen = datePicker_->date();
    // The minimum date was set when the wheel was made and time has moved on since, so the choice
    // is compared with the present again. An earlier time is ignored, and the last accepted one
    // stays.
    if (chosen < base::Date::now())
        return;
    const std::string text = ZQCGroupActivityTexts::startTimeText(chosen.unixSeconds());
    timeLable_->setText(text);
    if (activitiesItem_)
        activitiesItem_->disPlayContent = text;
    // The screen gets whole Unix seconds as text, while the label and the item get the readable
    // form. Rounding down turns 100.9 into "100".
    if (auto screen = fromVeiwController_.lock())
        screen->setupValueWithActititiesItemType(
            ZQCGroupActivitiesItem::kTime, std::to_string(static_cast<long long>(std::floor(chosen.unixSeconds()))));
}
