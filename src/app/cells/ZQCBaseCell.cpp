/*
 * Builds list cells in numbered styles and draws their separator hairlines. Creation has two
 * stages: the constructor only picks the platform style, then finishInit() builds and places the
 * style's views, or leaves the content to setupUI(). From then on each layout pass asks the
 * separator hooks for location, insets and colours and moves the two lines to match. Views are
 * placed from fixed style numbers and the screen width, while the lines follow the content view's
 * actual size.
 */
#include "app/cells/ZQCBaseCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

// The constants that change on a large phone in its standard display mode.
struct BaseCellMetrics {
    double margin10, margin16, style4TitleGap, arrowLeft, accessoryWidth;
};

BaseCellMetrics baseCellMetrics() {
    // The fractions are whole pixels on this phone's 3x screen: 22.0 / 3 points are 22 pixels, and
    // 64.0 / 3 are 64.
    if (Hardware::isIphone6PlusNormal())
        return {22.0 / 3, 64.0 / 3, 16, 64.0 / 3, 155.0 / 3};
    return {10, 16, 12, 20.5, 50};
}

double cellRightOf(const ui::View& view) {
    return view.frame().origin.x + view.frame().size.width;
}

double cellBottomOf(const ui::View& view) {
    return view.frame().origin.y + view.frame().size.height;
}

// The thickness of one device pixel in points: 0.5 at scale 2, a third at scale 3. A scale of zero
// or less gives 1 instead of a division by zero.
double cellHairline() {
    double scale = ui::Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

bool sameCellInsets(const ui::EdgeInsets& a, const ui::EdgeInsets& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

} // namespace

std::shared_ptr<ZQCBaseCell> ZQCBaseCell::create(const ZQCCellInit& init) {
    auto cell = std::shared_ptr<ZQCBaseCell>(new ZQCBaseCell(init));
    cell->finishInit(init);
    return cell;
}

double ZQCBaseCell::rowHeightForStyle(uint64_t style) {
    // The range is tested before the index is formed, so 0 and 6 give 0 and never reach the array;
    // style 3 reads index 2, which is 54.
    return style >= 1 && style <= 5 ? kStyleRowHeights[style - 1] : 0;
}

ZQCBaseCell::ZQCBaseCell(const ZQCCellInit& init)
    : ui::TableViewCell(init.zqcStyle ? ui::TableViewCellStyle::Default : init.platformStyle, init.reuseIdentifier) {
}

// Kept out of the constructor because a virtual call made there would run this class's empty hook,
// not the subclass's override.
void ZQCBaseCell::finishInit(const ZQCCellInit& init) {
    if (init.zqcStyle) {
        setupCell(*init.zqcStyle);
        extraSetup();
    } else {
        setupUI();
    }
}

void ZQCBaseCell::setupCell(unsigned style) {
    cellStyle_ = style;
    const auto& content = contentView();
    cellImageView_ = ui::ImageView::create();
    cellTitle_ = ui::Label::create();
    cellSubtitle1_ = ui::Label::create();
    cellSubtitle2_ = ui::Label::create();
    cellAccessoryView_ = ui::View::create();
    for (const auto& label : {cellTitle_, cellSubtitle1_, cellSubtitle2_})
        label->setBackgroundColor(ui::Color::clear());
    cellAccessoryView_->setBackgroundColor(ui::Color::clear());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cellImageView_, cellTitle_, cellSubtitle1_,
                                                                             cellSubtitle2_, cellAccessoryView_})
        content->addSubview(view);
    // Only made here; it joins the accessory view at the end of placeStyleViews(), so for an
    // unknown style number it stays without a parent.
    cellAccessoryImageView_ = ui::ImageView::create();
    cellAccessoryImageView_->setBackgroundColor(ui::Color::clear());

    // An unknown style still gets its views, but they have no frames, fonts or text colours, and
    // the cell height stays 0.
    if (rowHeightForStyle(style) > 0)
        placeStyleViews(style);
    cellSeparatorLocation_ = ZQCCellSeparatorUndecided;
    // Depends on cellStyle_ being set at the top of this method, since the inset is chosen by it.
    cellTopSeparatorInset_ = cellBottomSeparatorInset_ = cellSeparatorInsetForStyle();
    cellTopSeparatorColor_ = cellBottomSeparatorColor_ = ZQCResColor::bgLineColorForKey("B");
}

void ZQCBaseCell::placeStyleViews(unsigned style) {
    auto metrics = baseCellMetrics();
    // The cell is not in a table yet, so the screen width stands for its final width.
    double width = static_cast<double>(ZQCScreenWidth());
    cellHeight_ = rowHeightForStyle(style);
    setFrame({0, 0, width, cellHeight_});
    contentView()->setFrame({0, 0, width, cellHeight_});

    for (const auto& label : {cellTitle_, cellSubtitle1_, cellSubtitle2_}) {
        label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
        label->setTextColor(ZQCResColor::contColorForKey(label == cellTitle_ ? "B" : "D"));
    }
    // A default for the title; style 4 replaces it with a skin font below, and the other styles
    // keep it.
    cellTitle_->setFont(ui::Font::boldSystemFont(16));
    cellSubtitle1_->setFont(ZQCResFont::fontForKey("D"));
    cellSubtitle2_->setFont(ZQCResFont::fontForKey("D"));
    // Pins the accessory column to the right edge: on a screen 320 wide with a 50 wide column it
    // starts at 270. Arrow positions below are relative to this column, not to the cell.
    cellAccessoryView_->setFrame({width - metrics.accessoryWidth, 0, metrics.accessoryWidth, cellHeight_});

    switch (style) {
    case 1:
        // With the standard metrics the picture spans x 10 to 55 and the title starts at 65. The
        // title covers y 12 to 28 and the subtitle 36 to 50. The arrow's middle, 23.5 + 8, is half
        // of the row height 63.
        cellImageView_->setFrame({metrics.margin10, 9, 45, 45});
        cellTitle_->setFrame({cellRightOf(*cellImageView_) + metrics.margin10, 12, 190, 16});
        cellSubtitle1_->setFrame({cellTitle_->frame().origin.x, cellBottomOf(*cellTitle_) + 8, 190, 14});
        cellAccessoryImageView_->setFrame({metrics.arrowLeft, 23.5, 9, 16});
        break;
    case 2:
        cellImageView_->setFrame({metrics.margin10, 9, 60, 60});
        cellTitle_->setFrame({cellRightOf(*cellImageView_) + metrics.margin10, 12, 190, 16});
        cellSubtitle1_->setFrame({cellTitle_->frame().origin.x, cellBottomOf(*cellTitle_) + 6, 190, 14});
        // Each line hangs from the one above, so the order of these calls matters: title 12 to 28,
        // first subtitle 34 to 48, second 52 to 66, inside a row of 78.
        cellSubtitle2_->setFrame({cellTitle_->frame().origin.x, cellBottomOf(*cellSubtitle1_) + 4, 190, 14});
        cellAccessoryImageView_->setFrame({metrics.arrowLeft, 31, 9, 16});
        break;
    case 3:
        cellImageView_->setFrame({metrics.margin10, 9, 36, 36});
        cellTitle_->setFrame({cellRightOf(*cellImageView_) + metrics.margin10, 19, 190, 16});
        cellAccessoryImageView_->setFrame({metrics.arrowLeft, 19, 9, 16});
        break;
    case 4:
    // Both styles share the skin's arrow and differ on the left: style 4 places a picture before
    // the title, while style 5 leaves the picture without a frame and starts the title at the
    // margin.
    case 5: {
        if (style == 4) {
            cellImageView_->setFrame({metrics.margin16, 9, 27, 27});
            cellTitle_->setFrame({cellRightOf(*cellImageView_) + metrics.style4TitleGap, 14.5, 190, 16});
            cellTitle_->setFont(ZQCResFont::fontForKey("C"));
        } else {
            cellTitle_->setFrame({metrics.margin16, 14.5, 190, 16});
        }
        auto arrow = ZQCSkinImage::imageForKey("icon_arrow");
        cellAccessoryImageView_->setImage(arrow);
        // The arrow takes its size from the image; without an image it gets an empty frame rather
        // than a null access.
        auto size = arrow ? arrow->size() : ui::Size{};
        cellAccessoryImageView_->setFrame({metrics.arrowLeft, 14.5, size.width, size.height});
        break;
    }
    default:
        break;
    }
    cellAccessoryView_->addSubview(cellAccessoryImageView_);
}

uint64_t ZQCBaseCell::tableViewCellSeparatorLocation() {
    return cellSeparatorLocation_;
}

ui::EdgeInsets ZQCBaseCell::tableViewCellTopSeparatorInset() {
    return cellTopSeparatorInset_;
}

ui::EdgeInsets ZQCBaseCell::tableViewCellBottomSeparatorInset() {
    return cellBottomSeparatorInset_;
}

// Asks the skin at each call, so after a skin switch the line takes the new colour at the next
// layout pass.
ui::Color ZQCBaseCell::tableViewCellTopSeparatorColor() {
    cellTopSeparatorColor_ = ZQCResColor::bgLineColorForKey("B");
    return *cellTopSeparatorColor_;
}

ui::Color ZQCBaseCell::tableViewCellBottomSeparatorColor() {
    cellBottomSeparatorColor_ = ZQCResColor::bgLineColorForKey("B");
    return *cellBottomSeparatorColor_;
}

void ZQCBaseCell::setTableViewCellSeparatorLocation(uint64_t location) {
    cellSeparatorLocation_ = location;
}

void ZQCBaseCell::setTableViewCellTopSeparatorInset(const ui::EdgeInsets& inset) {
    if (!sameCellInsets(cellTopSeparatorInset_, inset))
        cellTopSeparatorInset_ = inset;
}

void ZQCBaseCell::setTableViewCellBottomSeparatorInset(const ui::EdgeInsets& inset) {
    if (!sameCellInsets(cellBottomSeparatorInset_, inset))
        cellBottomSeparatorInset_ = inset;
}

void ZQCBaseCell::setTableViewCellTopSeparatorColor(const ui::Color& color) {
    cellTopSeparatorColor_ = color;
}

void ZQCBaseCell::setTableViewCellBottomSeparatorColor(const ui::Color& color) {
    cellBottomSeparatorColor_ = color;
}

// Starts the line at the same left margin as the style's first view: with the standard metrics 10
// for styles 1 to 3 and 16 for 4 and 5. Cells without a list style get lines across the full
// width.
ui::EdgeInsets ZQCBaseCell::cellSeparatorInsetForStyle() const {
    auto metrics = baseCellMetrics();
    if (cellStyle_ >= 1 && cellStyle_ <= 3)
        return {0, metrics.margin10, 0, 0};
    if (cellStyle_ == 4 || cellStyle_ == 5)
        return {0, metrics.margin16, 0, 0};
    return {};
}

void ZQCBaseCell::layoutSubviews() {
    // The base class goes first, because the lines are placed from the content view's size.
    ui::TableViewCell::layoutSubviews();
    setupCellSeparator();
}

void ZQCBaseCell::setupCellSeparator() {
    const auto& content = contentView();
    double width = content->bounds().size.width;
    double bottom = cellBottomOf(*content);
    double line = cellHairline();
    // The lines are created once and then kept; later passes only recolour, move, show or hide
    // them.
    if (!cellTopLine_) {
        cellTopLine_ = ui::View::create({0, 0, width, line});
        content->addSubview(cellTopLine_);
    }
    cellTopLine_->setBackgroundColor(tableViewCellTopSeparatorColor());
    if (!cellBottomLine_) {
        cellBottomLine_ = ui::View::create({0, bottom - line, width, line});
        content->addSubview(cellBottomLine_);
    }
    cellBottomLine_->setBackgroundColor(tableViewCellBottomSeparatorColor());

    auto top = tableViewCellTopSeparatorInset();
    auto below = tableViewCellBottomSeparatorInset();
    uint64_t location = tableViewCellSeparatorLocation();
    // Undecided matches neither test, just like None, so a cell draws no line until a location is
    // set or the hook is overridden.
    bool showsTop = location == ZQCCellSeparatorTopAndBottom || location == ZQCCellSeparatorTop;
    bool showsBottom = location == ZQCCellSeparatorTopAndBottom || location == ZQCCellSeparatorBottom;
    // Left and right insets shorten the line: a width of 320 with a left inset of 10 gives a line
    // from 10 to 320. The top inset pushes this line down but lifts the bottom line up, and the
    // bottom inset is not read for either.
    if (showsTop)
        cellTopLine_->setFrame({top.left, top.top, width - top.left - top.right, line});
    if (showsBottom)
        cellBottomLine_->setFrame({below.left, bottom - line - below.top, width - below.left - below.right, line});
    cellTopLine_->setHidden(!showsTop);
    cellBottomLine_->setHidden(!showsBottom);
    // Above whatever the subclass added since.
    content->bringSubviewToFront(cellTopLine_);
    content->bringSubviewToFront(cellBottomLine_);
}

void ZQCBaseCell::setCommonBackgroundColor() {
    if (isHighlighted())
        return;
    auto background = ZQCResColor::bgLineColorForKey("D");
    for (ui::View* view : {static_cast<ui::View*>(this), contentView().get(), backgroundView().get()}) {
        // The background view may be null, and a view that already has the colour is left
        // untouched.
        if (view && view->backgroundColor() != background)
            view->setBackgroundColor(background);
    }
    auto line = ZQCResColor::bgLineColorForKey("B");
    const auto& selected = selectedBackgroundView();
    // The selected background is replaced by a plain view, not recoloured, and the colour test
    // keeps repeated calls from making a new one each time. A cell without a selected background
    // gets none here.
    if (selected && selected->backgroundColor() != line) {
        auto plain = ui::View::create({0, 0, static_cast<double>(ZQCScreenWidth()), cellHeight_});
        plain->setBackgroundColor(line);
        setSelectedBackgroundView(plain);
    }
}
