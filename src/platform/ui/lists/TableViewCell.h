#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {

class ImageView;
class Label;
class TableView;
class TableViewCellDeleteConfirmationControl;
class TableViewCellEditControl;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table. Subclasses put their views into contentView(), which
// the cell sizes to leave room for the editing control on the left and the
// accessory, reorder control or delete confirmation on the right.
//
// The table view keeps cells for reuse: a cell that scrolls out waits under
// its reuse identifier, and prepareForReuse() runs when it is taken again.
//
// The built-in styles show a picture and one or two labels in the content
// view, each made on first use and laid out on every pass:
// - the picture (imageView(), sized to its image, no taller than the row)
//   kContentMargin from the left, vertically centred; without an image it
//   takes no room;
// - the labels start kContentMargin after the picture (or from the left)
//   and end kContentMargin from the right, each as tall as its text and
//   vertically centred:
//   default: the title alone, as wide as the room;
//   value1: the title at the left as wide as its text, the detail at the
//     right as wide as its text (kLabelSpacing between; the title gives way);
//   value2: the title right-aligned in a column kValue2TitleWidth wide, the
//     detail after it (kLabelSpacing between) as wide as its text;
//   subtitle: the title over the detail, both as wide as the room, centred
//     together (an empty detail takes no height).
class TableViewCell : public View {
public:
    // Widths of the parts beside the content view.
    static constexpr double kEditingIndentation = 38;
    static constexpr double kAccessoryWidth = 34;
    static constexpr double kReorderControlWidth = 38;
    // The built-in styles' metrics.
    static constexpr double kContentMargin = 15;
    static constexpr double kLabelSpacing = 6;
    static constexpr double kValue2TitleWidth = 91;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kSubtitleFontSize = 12;
    static constexpr double kValue2FontSize = 15;

    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style, std::string reuseIdentifier);

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Made on first use.
    const std::shared_ptr<View>& contentView();
    std::shared_ptr<TableView> tableView() const { return tableView_.lock(); }
    // The built-in styles' views, made on first use in the content view. The
    // default style has no detail label: it answers null.
    const std::shared_ptr<Label>& textLabel();
    std::shared_ptr<Label> detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<View>& view);
    // Shown behind the content while the cell is selected or highlighted.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Takes the place of the accessory type's picture.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<View>& view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool shows);

    // What the table decided for this row while editing.
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool shouldIndentWhileEditing() const { return indentsWhileEditing_; }
    // The minus or plus button shown while editing; the drag handle shown
    // while editing a row that can move (dragging it moves the row where the
    // finger lifts); the button that deletes the row.
    const std::shared_ptr<TableViewCellEditControl>& editingControl() const { return editingControl_; }
    const std::shared_ptr<View>& reorderControl() const { return reorderControl_; }
    const std::shared_ptr<TableViewCellDeleteConfirmationControl>& deleteConfirmationControl() const {
        return deleteConfirmation_;
    }
    bool showingDeleteConfirmation() const { return deleteConfirmation_ != nullptr; }
    const std::string& deleteConfirmationTitle() const { return deleteConfirmationTitle_; }

    // Before a queued cell is handed out again: reset what the last row set.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

protected:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);

private:
    friend class TableView;

    void setTableView(std::weak_ptr<TableView> table) { tableView_ = std::move(table); }
    void setEditingDecisions(TableViewCellEditingStyle style, bool indents, bool reorders);
    void showDeleteConfirmation(std::string title);
    void hideDeleteConfirmation();
    void updateEditingControls();
    void updateSelectedBackground();
    // Backgrounds at the back, then the content, then the controls.
    void arrangeSubviews();
    // Places the built-in styles' views in the content view.
    void layoutStyleViews();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::weak_ptr<TableView> tableView_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool showsReorderControl_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    bool indentsWhileEditing_ = true;
    bool rowMoves_ = false;
    std::shared_ptr<TableViewCellEditControl> editingControl_;
    std::shared_ptr<View> reorderControl_;
    std::shared_ptr<TableViewCellDeleteConfirmationControl> deleteConfirmation_;
    std::string deleteConfirmationTitle_;
};

} // namespace ui
