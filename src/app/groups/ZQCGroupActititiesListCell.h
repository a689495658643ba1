/*
 * Declares the table cell that edits one row of the activity form. setObject() hands it the row's
 * item, which the cell keeps beside the controls that show it. The cell can act as delegate for
 * both a text field and a text view, so edits in either kind of control come back to the same
 * object. Its links to the screen and the table are weak.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/text/TextViewDelegate.h"

#include <memory>
#include <string>

class ZQCCreateGroupActiviesViewController;
class ZQCGroupActivitiesItem;

namespace ui {
class Button;
class DatePicker;
class Label;
class TableView;
class TextField;
class TextView;
} // namespace ui

// A row of the activity form: a one-line field (title, place), the start
// time with its wheel, or the description. Texts are kept within their
// limits in UTF-16 units and cut only between whole characters.
class ZQCGroupActititiesListCell final : public ZQCTableViewCell,
                                         public ui::TextFieldDelegate,
                                         public ui::TextViewDelegate {
    ZQC_TABLE_VIEW_CELL(ZQCGroupActititiesListCell)

public:
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units, so 20 units
    // hold ten of them, not twenty.
    static constexpr size_t kTitleLimit = 20;
    static constexpr size_t kPlaceLimit = 15;
    static constexpr size_t kDescriptionLimit = 500;
    static constexpr double kRowHeight = 45;
    static constexpr double kDescriptionRowHeight = 178;

    ~ZQCGroupActititiesListCell() override;

    // Static because it is worked out without a cell: it can use what the object holds, but none
    // of the controls below.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 3; }

    // The longest prefix of whole characters within `limit` UTF-16 units.
    static std::string getSubStringWithLimit(size_t limit, const std::string& text);

    void pushTimeWheel();
    void popTimeWheel();
    void datePickerValueChanged();

    // These getters return references to the cell's own pointers, which start null and must not be
    // kept past the cell's life.
    const std::shared_ptr<ui::Label>& timeLable() const { return timeLable_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& placeHolderLable() const { return placeHolderLable_; }
    const std::shared_ptr<ui::Button>& timeButton() const { return timeButton_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ZQCGroupActivitiesItem>& activitiesItem() const { return activitiesItem_; }

    // ui::TextFieldDelegate
    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    // The range counts UTF-16 units while the replacement is a std::string, whose size() counts
    // bytes. The two must not be added up without converting.
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    // ui::TextViewDelegate
    void didBeginEditing(ui::TextView& view) override;
    void didEndEditing(ui::TextView& view) override;
    bool shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;
    void layoutSubviews() override;

private:
    int32_t rowType() const;
    // One text field serves both title and place, so the limit depends on the row and is not fixed
    // for the control.
    size_t fieldLimit() const;
    void textFiledEditChanged();
    void textViewEditChanged();

    std::shared_ptr<ui::Label> timeLable_;
    std::shared_ptr<ui::Button> timeButton_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Button> clickButton_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> placeHolderLable_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ZQCGroupActivitiesItem> activitiesItem_;
    // Weak, so that a cell does not keep its screen or table alive. Lock both before use and
    // expect null.
    std::weak_ptr<ZQCCreateGroupActiviesViewController> fromVeiwController_;
    std::weak_ptr<ui::TableView> fromTableVeiw_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
};
