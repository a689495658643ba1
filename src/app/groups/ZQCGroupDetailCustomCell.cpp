/*
 * Lays out a titled row, folds a long detail text and offers a copy menu. setTitle() makes the
 * views on first use, measures the text, sets the row height from it and places side view, title
 * and arrow by the result, so the activity overload and resetHeight() can only adjust a row it has
 * already laid out. A tap on the link under a folded text leads to showMoreDetail(). A long press
 * opens the menu, with one observer for its showing that hands over to one for its hiding.
 */
#include "app/groups/ZQCGroupDetailCustomCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kRowCopyAction = "copyDetail:";
constexpr double kRowTitleLeft = 20;
constexpr double kRowTitleTop = 15;
constexpr double kActivityRowHeight = 51;
constexpr double kShortRowHeight = 44;

double rowWindowWidth() {
    return static_cast<double>(getZQCWindowWidth());
}

struct ActivityStatusLook {
    int status;
    const char* text;
};
// Statuses 3 and 4 match kRunning and kEnded of ZQCGroupDetailCells; a status not listed here
// leaves the label hidden.
constexpr ActivityStatusLook kActivityStatusTexts[] = {{3, "(进行中)"}, {4, "(已结束)"}};

} // namespace

std::shared_ptr<ZQCGroupDetailCustomCell> ZQCGroupDetailCustomCell::create() {
    return std::static_pointer_cast<ZQCGroupDetailCustomCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "ZQCGroupDetailCustomCell")));
}

void ZQCGroupDetailCustomCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setCommonBackgroundColor();
}

void ZQCGroupDetailCustomCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCGroupDetailCustomCell::setTitle(const std::string& title, const std::optional<std::string>& detailText,
                                        const std::shared_ptr<ui::View>& detailView, bool withArrow,
                                        bool withMutiLine) {
    const double width = rowWindowWidth();
    if (groupActivitiesStatusLable_)
        groupActivitiesStatusLable_->setHidden(true);
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create();
        titleLabel_->setFont(ui::Font::boldSystemFont(16));
        titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        titleLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(titleLabel_);
    }
    // Set on every fill, which undoes earlier shifts by resetHeight() or layoutActivityRow().
    titleLabel_->setFrame({kRowTitleLeft, kRowTitleTop, 120, 16});
    titleLabel_->setText(title);

    if (!detailLabel_) {
        detailLabel_ = ui::Label::create();
        detailLabel_->setFont(ui::Font::systemFont(14));
        detailLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(detailLabel_);
    }
    detailLabel_->setNumberOfLines(title == "地点" ? 1 : 0);
    detailLabel_->setTextColor(detailColor_.value_or(ZQCResColor::contColorForKey("C")));

    const std::string text = detailText.value_or("");
    const double measureWidth = withMutiLine ? width - 60 : width - 120;
    const ui::Size measured = ui::TextEngine::current()->sizeOfText(text, detailLabel_->font(), {measureWidth, 999},
                                                                    ui::LineBreakMode::WordWrap);
    // An empty text counts as 0 by 0, without the 5 spare points, so a side view can take its
    // place at the right edge.
    const double h = text.empty() ? 0 : measured.height + 5;
    const double w = text.empty() ? 0 : measured.width;
    // Without withMutiLine the text is aligned right: in a 320 point window a text 100 wide starts
    // at 320 - 100 - 38 = 182. A multi-line row puts the text under the title.
    double x = withMutiLine ? kRowTitleLeft : width - w - 38;
    double y = withMutiLine ? titleLabel_->frame().maxY() + 5 : 14;
    // Kept for showMoreDetail(), which needs the uncut height. A multi-line row counts the title's
    // 16 points in as well.
    detailTextHeight_ = withMutiLine ? h + titleLabel_->frame().height() : h;

    const bool cut = h > kCutHeight;
    const double shown = cut ? kCutHeight : h;
    // Moves a cut text up by the height it loses, at most 5 points: 303 gives 2, 400 gives 5.
    if (cut && withMutiLine)
        y -= std::min(h - kCutHeight, 5.0);
    ui::Rect detailFrame{x, y, w + 1, shown};
    // Leaves room for the title. In a 320 point window a text measured 190 wide is held to 160 and
    // starts at 320 - 40 - 160 = 120.
    if (!withMutiLine && detailFrame.width() > width - 160) {
        detailFrame.size.width = width - 160;
        detailFrame.origin.x = width - 40 - detailFrame.width();
    }
    detailLabel_->setFrame(detailFrame);

    // The link is kept across fills while the text stays too long, and dropped once a fill fits.
    if (cut) {
        if (!moreLabel_) {
            moreLabel_ = ui::Label::create();
            moreLabel_->setFont(ui::Font::systemFont(12));
            moreLabel_->setBackgroundColor(ui::Color::clear());
            moreLabel_->setTextColor(ZQCResColor::linkTipColorForKey("A"));
            moreLabel_->setText(kMoreText);
            moreLabel_->setUserInteractionEnabled(true);
            // The label's recogniser is held by the cell through the label, so a strong capture
            // would be a cycle.
            std::weak_ptr<ZQCGroupDetailCustomCell> weak =
                std::static_pointer_cast<ZQCGroupDetailCustomCell>(sharedView());
            moreLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
                if (auto cell = weak.lock())
                    cell->showMoreDetail();
            }));
            contentView()->addSubview(moreLabel_);
        }
        const double base = detailFrame.minY() + (withMutiLine ? kCutHeight : 315);
        moreLabel_->setFrame({detailFrame.minX(), base + 1, 100, 12});
    } else if (moreLabel_) {
        moreLabel_->removeFromSuperview();
        moreLabel_.reset();
    }

    // Multi-line text of height 100 gives 16 + 100 + 32 = 148. Beside the title, a height of 22
    // gives 52, and no text gives 30, which is raised to 44.
    double height = 0;
    if (withMutiLine)
        height = titleLabel_->frame().height() + detailFrame.height() + (moreLabel_ ? 12 + 2 : 0) + 32;
    else
        height = (cut ? 315 : shown) + 30;
    setCellHeight(std::max(height, kShortRowHeight));
    detailLabel_->setText(text);

    if (detailView_)
        detailView_->removeFromSuperview();
    detailView_ = detailView;
    if (detailView_) {
        auto frame = detailView_->frame();
        // Puts the view left of the text with a gap of 8, or without one when there is no text,
        // and centred on y 22, the middle of a 44 point row.
        frame.origin.x = detailFrame.minX() - frame.width() - (text.empty() ? 0 : 8);
        frame.origin.y = 22 - frame.height() / 2;
        detailView_->setFrame(frame);
        contentView()->addSubview(detailView_);
    }
    // Done only now because the title is centred on the final height: 52 gives y 18.
    if (!withMutiLine) {
        auto frame = titleLabel_->frame();
        frame.origin.y = std::floor((cellHeight() - 16) / 2);
        titleLabel_->setFrame(frame);
    }
    // Ends the need for a refill until the owner marks the cell again.
    isChanged_ = false;
    placeArrow(withArrow);
}

void ZQCGroupDetailCustomCell::placeArrow(bool withArrow) {
    if (!withArrow) {
        if (accessView_)
            accessView_->setHidden(true);
        return;
    }
    // A new arrow is centred on cellHeight(), so the height has to be set before.
    if (!accessView_) {
        accessView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_arrow"));
        accessView_->setCenter({rowWindowWidth() - 25, cellHeight() / 2});
        contentView()->addSubview(accessView_);
    }
    accessView_->setHidden(false);
    setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
}

void ZQCGroupDetailCustomCell::setTitle(const std::string& title, const std::optional<std::string>& detailText,
                                        const std::shared_ptr<ui::View>& detailView, bool withArrow, bool withMutiLine,
                                        int groupActivitiesStatus) {
    setTitle(title, detailText, detailView, withArrow, withMutiLine);
    layoutActivityRow(groupActivitiesStatus);
}

// Needs the labels setTitle() makes. The fixed height of 51 replaces the measured one, and the
// labels are centred on it: a title 16 high gets y 17.5.
void ZQCGroupDetailCustomCell::layoutActivityRow(int status) {
    detailLabel_->setNumberOfLines(1);
    if (!groupActivitiesStatusLable_) {
        groupActivitiesStatusLable_ = ui::Label::create({70, 14, 100, 16});
        groupActivitiesStatusLable_->setFont(ui::Font::systemFont(14));
        groupActivitiesStatusLable_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(groupActivitiesStatusLable_);
    }
    groupActivitiesStatusLable_->setHidden(true);
    for (const auto& look : kActivityStatusTexts) {
        if (look.status != status)
            continue;
        groupActivitiesStatusLable_->setText(look.text);
        groupActivitiesStatusLable_->setTextColor(status == 3
                                                      ? ZQCResColor::colorForKey("C", ZQCResColor::ColorType::Other)
                                                      : ZQCResColor::contColorForKey("H"));
        groupActivitiesStatusLable_->setHidden(false);
    }
    setCellHeight(kActivityRowHeight);
    if (accessView_)
        accessView_->setCenter({rowWindowWidth() - 25, kActivityRowHeight / 2});
    for (const auto& label : {titleLabel_, groupActivitiesStatusLable_, detailLabel_}) {
        auto frame = label->frame();
        frame.origin.y = (kActivityRowHeight - frame.height()) / 2;
        label->setFrame(frame);
    }
}

// Adds 2 points to half of the growth and rounds down: from 44 to 56 the contents move by floor(6
// + 2) = 8.
void ZQCGroupDetailCustomCell::resetHeight(double height) {
    const double shift = std::floor((height - cellHeight()) / 2 + 2);
    for (const auto& view : {std::static_pointer_cast<ui::View>(titleLabel_), detailView_,
                             std::static_pointer_cast<ui::View>(detailLabel_)}) {
        if (!view)
            continue;
        auto frame = view->frame();
        frame.origin.y += shift;
        view->setFrame(frame);
    }
    setCellHeight(height);
    if (accessView_)
        accessView_->setCenter({accessView_->center().x, height / 2});
}

void ZQCGroupDetailCustomCell::showMoreDetail() {
    if (!detailLabel_)
        return;
    auto frame = detailLabel_->frame();
    frame.size.height = detailTextHeight_;
    detailLabel_->setFrame(frame);
    setCellHeight(detailTextHeight_ + 35);
    if (moreLabel_) {
        moreLabel_->removeFromSuperview();
        moreLabel_.reset();
    }
    // Posted last, so that an observer reads the grown height.
    base::NotificationCenter::defaultCenter().post(kChangedNotification);
}

void ZQCGroupDetailCustomCell::supportCustomCmd(uint64_t type, const std::string& text) {
    if (type == kMenuNone || text.empty())
        return;
    customMenuCmdType_ = type;
    customMenuCmdText_ = text;
    // A later call changes the type and text but adds no second recogniser.
    if (hasLongPress_)
        return;
    hasLongPress_ = true;
    std::weak_ptr<ZQCGroupDetailCustomCell> weak = std::static_pointer_cast<ZQCGroupDetailCustomCell>(sharedView());
    auto press = ui::LongPressGestureRecognizer::create([weak](ui::LongPressGestureRecognizer& recognizer) {
        if (auto cell = weak.lock())
            cell->handleLongPress(recognizer.state() == ui::GestureRecognizerState::Began);
    });
    press->setMinimumPressDuration(0.3);
    addGestureRecognizer(press);
}

void ZQCGroupDetailCustomCell::handleLongPress(bool began) {
    // A long press reports more states after Began; one press should open one menu.
    if (!began || customMenuCmdType_ == kMenuNone)
        return;
    becomeFirstResponder();
    auto& menu = ui::MenuController::shared();
    menu.setTargetRect(bounds(), sharedView());
    std::weak_ptr<ZQCGroupDetailCustomCell> weak = std::static_pointer_cast<ZQCGroupDetailCustomCell>(sharedView());
    // Registered before the menu is made visible, or its will-show notice would be missed.
    menuShowToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillShowMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillShow();
        });
    menu.setMenuItems({{customMenuCmdText_, kRowCopyAction}});
    menu.setMenuVisible(true, true);
}

void ZQCGroupDetailCustomCell::menuWillShow() {
    // Each token is dropped once its notice has come, so the pair serves one showing of the menu.
    menuShowToken_.reset();
    std::weak_ptr<ZQCGroupDetailCustomCell> weak = std::static_pointer_cast<ZQCGroupDetailCustomCell>(sharedView());
    menuHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillHide();
        });
}

void ZQCGroupDetailCustomCell::menuWillHide() {
    resignFirstResponder();
    menuHideToken_.reset();
}

// Type 0 is the copy command, which is why a row without a menu must hold kMenuNone.
bool ZQCGroupDetailCustomCell::canPerformMenuAction(std::string_view action) const {
    return action == kRowCopyAction && customMenuCmdType_ == kMenuCopy;
}

void ZQCGroupDetailCustomCell::performMenuAction(std::string_view action) {
    // The label holds the whole text even when it is cut, so the copy is complete.
    if (canPerformMenuAction(action) && detailLabel_)
        ui::Pasteboard::general().setString(detailLabel_->text());
}
