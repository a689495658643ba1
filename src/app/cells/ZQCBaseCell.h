#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// How a list cell is made: in one of the five built-in list styles (the
// style's views are built and placed at once), or in a platform style, in
// which case the subclass builds its own content.
struct ZQCCellInit {
    std::optional<unsigned> zqcStyle;
    ui::TableViewCellStyle platformStyle = ui::TableViewCellStyle::Default;
    std::string reuseIdentifier;

    static ZQCCellInit listStyle(unsigned style, std::string reuseIdentifier) {
        return {style, ui::TableViewCellStyle::Default, std::move(reuseIdentifier)};
    }
    static ZQCCellInit platform(ui::TableViewCellStyle style, std::string reuseIdentifier) {
        return {std::nullopt, style, std::move(reuseIdentifier)};
    }
};

// Separator locations, shared with the list items' itemSeparatorLocation.
enum ZQCCellSeparatorLocation : uint64_t {
    ZQCCellSeparatorUndecided = 0,
    ZQCCellSeparatorTopAndBottom = 1,
    ZQCCellSeparatorTop = 2,
    ZQCCellSeparatorBottom = 3,
    ZQCCellSeparatorNone = 4,
};

// The root of the list cells. It gives a cell:
// - the five built-in list styles (a picture, a title, up to two subtitles
//   and an accessory column, at row heights 63, 78, 54, 45 and 45);
// - its own separator hairlines, top and bottom, laid out at every layout
//   pass from the hooks below, which subclasses override to answer from
//   their data;
// - the skin's common background (setCommonBackgroundColor()).
// Lists switch the table's own separators off, so these are the only lines.
class ZQCBaseCell : public ui::TableViewCell {
public:
    static constexpr double kStyleRowHeights[] = {63, 78, 54, 45, 45};

    static std::shared_ptr<ZQCBaseCell> create(const ZQCCellInit& init);

    // The row height of a list style; 0 for any other number.
    static double rowHeightForStyle(uint64_t style);

    double cellHeight() const { return cellHeight_; }
    // The height a cell that lays itself out asks for.
    void setCellHeight(double height) { cellHeight_ = height; }
    unsigned cellStyle() const { return cellStyle_; }
    // The style views; null for a cell made in a platform style.
    const std::shared_ptr<ui::ImageView>& cellImageView() const { return cellImageView_; }
    const std::shared_ptr<ui::Label>& cellTitle() const { return cellTitle_; }
    const std::shared_ptr<ui::Label>& cellSubtitle1() const { return cellSubtitle1_; }
    const std::shared_ptr<ui::Label>& cellSubtitle2() const { return cellSubtitle2_; }
    const std::shared_ptr<ui::View>& cellAccessoryView() const { return cellAccessoryView_; }
    const std::shared_ptr<ui::ImageView>& cellAccessoryImageView() const { return cellAccessoryImageView_; }
    // Made at the first layout pass.
    const std::shared_ptr<ui::View>& cellTopLine() const { return cellTopLine_; }
    const std::shared_ptr<ui::View>& cellBottomLine() const { return cellBottomLine_; }

    // Separator hooks, asked at every layout pass. The colours follow the
    // skin's line colour "B".
    virtual uint64_t tableViewCellSeparatorLocation();
    virtual ui::EdgeInsets tableViewCellTopSeparatorInset();
    virtual ui::EdgeInsets tableViewCellBottomSeparatorInset();
    virtual ui::Color tableViewCellTopSeparatorColor();
    virtual ui::Color tableViewCellBottomSeparatorColor();

    // The stored values; a change shows at the next layout pass.
    void setTableViewCellSeparatorLocation(uint64_t location);
    void setTableViewCellTopSeparatorInset(const ui::EdgeInsets& inset);
    void setTableViewCellBottomSeparatorInset(const ui::EdgeInsets& inset);
    void setTableViewCellTopSeparatorColor(const ui::Color& color);
    void setTableViewCellBottomSeparatorColor(const ui::Color& color);

    // Lays the hairlines out from the hooks; subclasses call it after
    // changing where their lines go.
    void setupCellSeparator();
    ui::EdgeInsets cellSeparatorInsetForStyle() const;
    // Paints the cell, its content and background views in the skin's
    // background, and its selected background in the line colour; a
    // highlighted cell is left alone.
    void setCommonBackgroundColor();

    void layoutSubviews() override;

protected:
    explicit ZQCBaseCell(const ZQCCellInit& init);

    // Run once, right after the cell is made (views cannot be added while
    // it is being constructed): extraSetup() after a list style's views are
    // built, for subclasses' additions; setupUI() for a cell made in a
    // platform style, which builds its own content there.
    virtual void extraSetup() {}
    virtual void setupUI() {}

private:
    friend class ZQCTableViewCellClass;

    // What the making runs once the cell is owned.
    void finishInit(const ZQCCellInit& init);
    void setupCell(unsigned style);
    void placeStyleViews(unsigned style);

    double cellHeight_ = 0;
    unsigned cellStyle_ = 0;
    std::shared_ptr<ui::ImageView> cellImageView_;
    std::shared_ptr<ui::Label> cellTitle_;
    std::shared_ptr<ui::Label> cellSubtitle1_;
    std::shared_ptr<ui::Label> cellSubtitle2_;
    std::shared_ptr<ui::View> cellAccessoryView_;
    std::shared_ptr<ui::ImageView> cellAccessoryImageView_;
    std::shared_ptr<ui::View> cellTopLine_;
    std::shared_ptr<ui::View> cellBottomLine_;
    uint64_t cellSeparatorLocation_ = 0;
    std::optional<ui::Color> cellTopSeparatorColor_;
    std::optional<ui::Color> cellBottomSeparatorColor_;
    ui::EdgeInsets cellTopSeparatorInset_;
    ui::EdgeInsets cellBottomSeparatorInset_;
};
