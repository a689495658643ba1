/*
 * Builds a row of two equal buttons with a divider between them and a line at the bottom. Both
 * setup hooks lead to setupSubviews(), which makes the buttons through makeButton() and places the
 * lines around them. A tap runs loadToTop() or loadPre(), which pass it on to the weakly held
 * delegate if it still exists.
 */
#include "app/thread/ZQCToLoadMoreCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/MXPExtensionImageColor.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

using namespace FMExtension;

std::shared_ptr<ZQCToLoadMoreCell> ZQCToLoadMoreCell::createWithZQCStyle(unsigned style,
                                                                         const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCToLoadMoreCell>(
        cellClass().makeCell(ZQCCellInit::listStyle(style, reuseIdentifier)));
}

std::shared_ptr<ZQCToLoadMoreCell> ZQCToLoadMoreCell::createWithStyle(ui::TableViewCellStyle style,
                                                                      const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCToLoadMoreCell>(
        cellClass().makeCell(ZQCCellInit::platform(style, reuseIdentifier)));
}

// The member pointer names the method a tap runs, so both buttons share one look and one wiring.
std::shared_ptr<ui::Button> ZQCToLoadMoreCell::makeButton(const ui::Rect& frame, const char* title,
                                                          void (ZQCToLoadMoreCell::*action)()) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(12));
    button->setTitleColor(ZQCResColor::contColorForKey("C"));
    button->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("E")));
    // Without the picture no highlighted background is set. The 1-point caps keep its border
    // unstretched when it fills the button.
    if (auto pressed = ZQCSkinImage::imageForKey("bg_frs_list_bottom_s"))
        button->setBackgroundImage(pressed->resizableImage({1, 1, 1, 1}), ui::ControlState::Highlighted);
    // Held weakly because the cell owns the button and the button keeps the handler; a strong
    // pointer would close a cycle.
    std::weak_ptr<ZQCToLoadMoreCell> weak = std::static_pointer_cast<ZQCToLoadMoreCell>(sharedView());
    button->addTarget(
        weak,
        [weak, action](auto&&...) {
            if (auto cell = weak.lock())
                ((*cell).*action)();
        },
        ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    return button;
}

void ZQCToLoadMoreCell::setupSubviews() {
    setBackgroundColor(ui::Color::clear());
    // The row draws its own lines.
    setTableViewCellSeparatorLocation(ZQCCellSeparatorNone);
    const int64_t w = getZQCScreenWidth();
    const double hairline = ui::Screen::main().hairline();
    // Whole-number division keeps the button edges on whole points: a width of 375 gives 187 for
    // both halves.
    const auto half = static_cast<double>(w / 2);
    loadToTopBtn_ = makeButton({0, 0, half, kRowHeight}, "返回顶部", &ZQCToLoadMoreCell::loadToTop);
    loadPreBtn_ =
        makeButton({right(*loadToTopBtn_), 0, half, kRowHeight}, "载入之前的贴子", &ZQCToLoadMoreCell::loadPre);
    // The divider is placed from the first button's right edge and added after both buttons, so it
    // draws over them. It spans 14 to 35 of the row's 50 points.
    dividerView_ = ui::View::create({right(*loadToTopBtn_), 14, hairline, 21});
    dividerView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    contentView()->addSubview(dividerView_);
    // The line fills the last hairline inside the row: a hairline of 0.5 puts it at 49.5.
    bottomLineView_ = ui::View::create({15, kRowHeight - hairline, static_cast<double>(w), hairline});
    bottomLineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    contentView()->addSubview(bottomLineView_);
}

void ZQCToLoadMoreCell::loadToTop() {
    if (auto owner = delegate())
        owner->loadToTop();
}

void ZQCToLoadMoreCell::loadPre() {
    if (auto owner = delegate())
        owner->loadPre();
}
