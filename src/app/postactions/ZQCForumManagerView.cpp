/*
 * Draws a half-dark sheet with a panel at its bottom, in which a manager picks one row: a class
 * for a good thread, or a ban length. calculateViewHeightWithViewType() measures the panel and
 * leaves the table's rectangle in tableViewRect_, which initSubViewsWithViewType() and
 * makeListHeader() then read, so the measuring has to come first. A tap on a row only moves
 * selectedRow_; the OK button turns that row into a call to the delegate and closes the sheet. The
 * list or ban dictionary has to be in place before measuring, since height and row count both come
 * from it.
 */
#include "app/postactions/ZQCForumManagerView.h"

#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <string>

namespace {

// Finds the button again inside a recycled cell, in both cellForRow() and didSelectRow().
constexpr long kSheetRowButtonTag = 1001;
// The two header heights differ by 19, the same as the base heights 80 and 99 in
// calculateViewHeightWithViewType(); change them together.
constexpr double kSheetGoodHeaderHeight = 37;
constexpr double kSheetBanHeaderHeight = 56;
constexpr ui::Color kSheetPanelColour = ui::Color::hex(0xDEE3E7);
constexpr ui::Color kSheetHeaderTextColour = ui::Color::hex(0x646464);
// The owner's ban lengths by row; everyone else has the first alone.
constexpr int64_t kSheetBanDays[] = {1, 3, 10};
// The row buttons' pictures stretch between their rounded corners.
constexpr ui::EdgeInsets kSheetRowCaps{10, 10, 10, 10};

// The label starts with no size and sizeToFit() gives it one, so font and text must be set before
// that call. The origin is the text's top left corner.
std::shared_ptr<ui::Label> managerHeaderLabel(const std::string& text, ui::Point origin, const ui::Color& colour) {
    auto label = ui::Label::create({origin.x, origin.y, 0, 0});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->sizeToFit();
    return label;
}

std::shared_ptr<ui::Button> managerImageButton(const ui::Rect& frame, const char* imageKey) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ZQCSkinImage::imageForKey(imageKey));
    return button;
}

} // namespace

std::shared_ptr<ZQCForumManagerView> ZQCForumManagerView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCForumManagerView>(new ZQCForumManagerView(frame));
    // The alpha is in the colour, not on the view, so the page behind is dimmed while the panel
    // stays opaque.
    view->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    return view;
}

// The view is both data source and delegate of its table, so it detaches itself before it goes.
// There is no table if the subviews were never built.
ZQCForumManagerView::~ZQCForumManagerView() {
    if (managerTableView_) {
        managerTableView_->setDelegate({});
        managerTableView_->setDataSource({});
    }
}

bool ZQCForumManagerView::isBigManager() const {
    return MXPExtension::boolAtPath(bannedDic_, "big_manager");
}

// For bans the count must stay within kSheetBanDays, because rowTitle() and certainButtonClick()
// index that array by row. A missing good list counts as no rows.
long ZQCForumManagerView::rowCount() const {
    if (managerType_ == kGoodType)
        return goodList_ ? static_cast<long>(goodList_->count()) : 0;
    return isBigManager() ? 3 : 1;
}

// A row out of range, or an entry that is not a class item, gives an empty title. For a big
// manager row 2 reads "10天".
std::string ZQCForumManagerView::rowTitle(long row) const {
    if (row < 0 || row >= rowCount())
        return {};
    if (managerType_ == kGoodType) {
        auto goodClass = (*goodList_)[static_cast<size_t>(row)].objectAs<ZQCFrsGoodClassifyItem>();
        return goodClass ? goodClass->className.value_or("") : std::string();
    }
    return std::to_string(kSheetBanDays[row]) + "天";
}

// Works from the type passed in, while rowCount() goes by managerType_, so callers must keep the
// two equal. A ban sheet with one row comes to 99 + 55 + 15 = 169 points, with three rows 99 + 165
// + 15 = 279, before the cap.
double ZQCForumManagerView::calculateViewHeightWithViewType(int32_t type) {
    double height = type == kGoodType ? 80 : 99;
    if (type == kGoodType)
        height += kRowHeight * static_cast<double>(goodList_ ? goodList_->count() : 0);
    else
        height += isBigManager() ? 165 : 55;
    // A long class list is cut at the maximum; the table gets what is left under the title bar and
    // scrolls.
    height = std::min(height + 15, kMaxPanelHeight);
    tableViewRect_ = {0, kTitleHeight, static_cast<double>(ZQCScreenWidth()), height - kTitleHeight};
    return height;
}

std::shared_ptr<ui::View> ZQCForumManagerView::makeListHeader(int32_t type) const {
    const double width = tableViewRect_.width();
    if (type == kGoodType) {
        auto header = ui::View::create({0, 0, width, kSheetGoodHeaderHeight});
        header->addSubview(managerHeaderLabel(kGoodHeaderText, {20, 14}, kSheetHeaderTextColour));
        return header;
    }
    auto header = ui::View::create({0, 0, width, kSheetBanHeaderHeight});
    header->addSubview(managerHeaderLabel("用 户 名:", {20, 15}, kSheetHeaderTextColour));
    // Placed at 80 to stand beside its caption, which starts at 20 on the same line. Without a
    // name the label is empty.
    header->addSubview(managerHeaderLabel(MXPExtension::stringAtPath(bannedDic_, "name").value_or(""), {80, 15},
                                          ZQCResColor::linkTipColorForKey("A")));
    header->addSubview(managerHeaderLabel("封禁时长", {20, 34}, kSheetHeaderTextColour));
    return header;
}

void ZQCForumManagerView::initSubViewsWithViewType(int32_t type) {
    const double width = static_cast<double>(ZQCScreenWidth());
    const auto size = bounds().size;
    const double panelHeight = subViewHeiht_;
    // The buttons are members of this view and keep their handlers, so a strong reference in a
    // handler would form a cycle and the view would never be freed.
    std::weak_ptr<ZQCForumManagerView> weak = base::sharedFrom(*this);
    auto closes = [weak](ui::Control&, const ui::Event&) {
        if (auto self = weak.lock())
            self->removeSelfView();
    };

    // Everything above the panel closes the sheet.
    dismissButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, size.width, size.height - panelHeight});
    dismissButton_->setBackgroundColor(ui::Color::clear());
    dismissButton_->addTarget(weak, closes, ui::ControlEvent::TouchUpInside);
    addSubview(dismissButton_);

    // The panel reaches 10 points below the bottom, so only its top corners
    // are rounded.
    managerSubView_ = ui::View::create({(size.width - width) / 2, size.height - panelHeight, width, panelHeight + 10});
    managerSubView_->setBackgroundColor(kSheetPanelColour);
    managerSubView_->layer().setCornerRadius(6);
    // Without clipping, the title bar's picture would cover the rounded top corners.
    managerSubView_->setClipsToBounds(true);
    addSubview(managerSubView_);

    auto titleBar = ui::ImageView::create({0, 0, width, kTitleHeight});
    titleBar->setImage(ZQCSkinImage::imageForKey("banned_tit_bj"));
    managerSubView_->addSubview(titleBar);
    closeButton_ = managerImageButton({6, 6, 31, 32}, "banned_icon_close");
    closeButton_->addTarget(weak, closes, ui::ControlEvent::TouchUpInside);
    managerSubView_->addSubview(closeButton_);
    certainButton_ = managerImageButton({width - 37, 6, 31, 32}, "banned_icon_ok");
    certainButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->certainButtonClick();
        },
        ui::ControlEvent::TouchUpInside);
    managerSubView_->addSubview(certainButton_);
    // Centred between the two buttons on any width.
    titleLabel_ = ui::Label::create({(width - 240) / 2, 0, 240, kTitleHeight});
    titleLabel_->setFont(ui::Font::systemFont(16));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(type == kGoodType ? kGoodTitle : kBanTitle);
    managerSubView_->addSubview(titleLabel_);

    // The first row starts out chosen, so OK works without a tap on the list.
    selectedRow_ = 0;
    managerTableView_ = ui::TableView::create(tableViewRect_, ui::TableViewStyle::Plain);
    managerTableView_->setBackgroundColor(ui::Color::clear());
    managerTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    managerTableView_->setTableHeaderView(makeListHeader(type));
    managerTableView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(base::sharedFrom(*this)));
    managerTableView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(base::sharedFrom(*this)));
    managerSubView_->addSubview(managerTableView_);
}

void ZQCForumManagerView::paintRowButton(ui::Button& button, bool chosen) {
    button.setBackgroundImage(
        ZQCSkinImage::imageForKey(chosen ? "banned_btn_class_s" : "banned_btn_class_n")->resizableImage(kSheetRowCaps));
    button.setTitleColor(chosen ? ui::Color::opaqueWhite() : ZQCResColor::contColorForKey("B"));
}

std::shared_ptr<ui::TableViewCell> ZQCForumManagerView::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    // Font, tag and frame are set once, when the cell is made. Title and colours are set on every
    // call, because a recycled cell still shows its former row.
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(ui::Color::clear());
        cell->contentView()->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto button = ui::Button::create(ui::ButtonType::Custom, {20, 5, tableView.bounds().size.width - 40, 45});
        button->titleLabel()->setFont(ui::Font::systemFont(18));
        // The row takes the tap.
        button->setUserInteractionEnabled(false);
        button->setTag(kSheetRowButtonTag);
        cell->contentView()->addSubview(button);
    }
    if (auto button = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(kSheetRowButtonTag))) {
        button->setTitle(rowTitle(indexPath.row()));
        paintRowButton(*button, indexPath.row() == selectedRow_);
    }
    return cell;
}

void ZQCForumManagerView::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    selectedRow_ = indexPath.row();
    // Rows shown later are painted by cellForRow(), so only the chosen one
    // is ever highlighted.
    for (const auto& cell : tableView.visibleCells()) {
        // A cell that has no index path is painted as not chosen.
        const auto path = tableView.indexPathForCell(*cell);
        if (auto button = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(kSheetRowButtonTag)))
            paintRowButton(*button, path && path->row() == selectedRow_);
    }
}

// The protector keeps the view alive through the delegate's call, which may drop other references
// to it. The sheet closes in every case, even with no delegate or no valid row; then nothing is
// sent.
void ZQCForumManagerView::certainButtonClick() {
    auto protector = base::sharedFrom(*this);
    auto delegate = deletate_.lock();
    if (managerType_ == kGoodType) {
        auto goodClass = selectedRow_ >= 0 && selectedRow_ < rowCount()
                             ? (*goodList_)[static_cast<size_t>(selectedRow_)].objectAs<ZQCFrsGoodClassifyItem>()
                             : nullptr;
        if (goodClass && delegate && delegate->answersDoTouchs()) {
            // The class item itself carries fatherSelectRow_ to the delegate as text: 4 arrives as
            // "4".
            goodClass->index = std::to_string(fatherSelectRow_);
            delegate->doTouchs(goodClass);
            selectedRow_ = 0;
        }
    } else if (isBigManager()) {
        if (selectedRow_ >= 0 && selectedRow_ < 3 && delegate && delegate->answersBannedWihtDay())
            delegate->bannedWihtDay(kSheetBanDays[selectedRow_], bannedDic_);
    } else {
        // Without the big manager flag only the first length can be sent, whatever row was stored.
        selectedRow_ = 0;
        if (delegate && delegate->answersBannedWihtDay())
            delegate->bannedWihtDay(kSheetBanDays[0], bannedDic_);
    }
    removeSelfView();
}

// The superview may hold the last strong reference, so the protector delays destruction until
// removal has finished.
void ZQCForumManagerView::removeSelfView() {
    auto protector = base::sharedFrom(*this);
    removeFromSuperview();
}
