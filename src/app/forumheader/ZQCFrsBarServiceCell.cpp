/*
 * Builds a table row with a title and up to two tappable entries, and works out the row's height
 * from the same item. setObject() turns a service item into a dictionary of the texts to show, and
 * bindData() creates, refills or drops the entry views from it, stacking them down from the title.
 * Taps end in the blocks set from outside. Colours are read again in layoutSubviews(), which a
 * skin switch asks for. The two helper functions decide for both height and content, so a new
 * condition belongs in them.
 */
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCFrsBarServiceEntryViews.h"
#include "app/items/ZQCFrsServiceItem.h"

#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

// Counted once in the row height and used as the height of spacingView_, so both follow a change
// here.
constexpr double kServiceSpacing = 10;

// The entries a service row shows: the lucky bag with its text, the service
// account with its menu name. The row's height follows the same answers, so
// no row is ever taller than what it shows.
std::optional<std::string> fortuneTextOf(const ZQCFrsServiceItem& row) {
    // A flag without a text, or with an empty one, counts as no bag.
    if (row.hasFortune && row.fortuneDesc && !row.fortuneDesc->empty())
        return row.fortuneDesc;
    return std::nullopt;
}

// The account counts only when hasAccount reads as exactly 1; a menu name alone is not enough.
std::optional<std::string> accountMenuOf(const ZQCFrsServiceItem& row) {
    const auto& account = row.gconAccountItem;
    if (account && account->hasAccount && base::integerValue(*account->hasAccount) == 1 && account->menuName &&
        !account->menuName->empty())
        return account->menuName;
    return std::nullopt;
}

} // namespace

double ZQCFrsBarServiceCell::heightOfViewWithFortune(bool fortune, bool gconAccount) {
    // Without this exit an empty row would still get 26 + 10 = 36 points for its title and gap.
    if (!fortune && !gconAccount)
        return 0;
    // Title and gap are counted once whichever entries exist: bag alone 26 + 62 + 10 = 98, account
    // alone 36 + 62 = 98, both 160.
    return (fortune ? kTitleHeight + kEntryHeight + kServiceSpacing : kTitleHeight + kServiceSpacing) +
           (gconAccount ? kEntryHeight : 0);
}

void ZQCFrsBarServiceCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ui::Color::clear());
    auto content = contentView();
    content->setBackgroundColor(ui::Color::clear());
    auto own = frame();
    // The cell takes the screen's width first, because the subviews below are sized from that
    // width.
    setFrame({own.x(), own.y(), width, own.height()});
    content->setFrame({0, content->frame().y(), width, content->frame().height()});
    titleLable_ = ui::Label::create({10, 7, width - 36, 14});
    titleLable_->setBackgroundColor(ui::Color::clear());
    titleLable_->setText("本吧服务");
    titleLable_->setFont(ui::Font::systemFont(12));
    content->addSubview(titleLable_);
    lineView_ = ui::ImageView::create({10, kTitleHeight, width - 20, ui::Screen::main().hairline()});
    content->addSubview(lineView_);
    const double height = content->frame().height();
    spacingView_ = ui::View::create({0, height - kServiceSpacing, width, kServiceSpacing});
    // The flexible top margin keeps the strip at the bottom edge when the cell later gets its real
    // row height.
    spacingView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    content->addSubview(spacingView_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    selectedView_ = ui::View::create({0, 0, width, frame().height()});
    selectedView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    setSelectedBackgroundView(selectedView_);
    // Either entry may be absent when the skin changes, hence the null checks; the cell's own
    // colours follow through setNeedsLayout().
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), "kZQCResSwitchNotification", nullptr, [this](const base::Notification&) {
            if (gconAccountView_)
                gconAccountView_->resetView();
            if (fortuneBagView_)
                fortuneBagView_->resetView();
            setNeedsLayout();
        });
}

void ZQCFrsBarServiceCell::addLine(double y) {
    // The first entry already has lineView_ above it at 26, so only an entry further down gets a
    // separator: none at y = 26, one at y = 88.
    if (y <= kTitleHeight)
        return;
    auto content = contentView();
    auto line = ui::View::create({12, y, content->frame().width() - 24, ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    content->addSubview(line);
    lineArray_.push_back(std::move(line));
}

double ZQCFrsBarServiceCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    // A null object fails the cast just as a wrong type does, and both give height 0.
    const auto* row = dynamic_cast<const ZQCFrsServiceItem*>(object);
    if (!row)
        return 0;
    return heightOfViewWithFortune(fortuneTextOf(*row).has_value(), accountMenuOf(*row).has_value());
}

void ZQCFrsBarServiceCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto row = std::dynamic_pointer_cast<ZQCFrsServiceItem>(object);
    // An object of another type leaves the cell as it was, base class state included.
    if (!row)
        return;
    ZQCTableViewCell::setObject(object);
    auto data = base::Dictionary::create();
    // A key is set only for an entry that should show; bindData() takes a value that is not a
    // string as the order to remove that entry.
    if (auto fortune = fortuneTextOf(*row))
        data->set("fortune", *fortune);
    if (auto menu = accountMenuOf(*row))
        data->set("gconaccountMenuText", *menu);
    bindData(base::Value(data), false);
}

void ZQCFrsBarServiceCell::removeLines() {
    for (const auto& line : lineArray_)
        line->removeFromSuperview();
    lineArray_.clear();
}

// Content is hidden first and shown again only at the end, so the isGood exit leaves the row blank
// while keeping its entry views.
void ZQCFrsBarServiceCell::bindData(const base::Value& data, bool isGood) {
    auto content = contentView();
    content->setHidden(true);
    if (isGood)
        return;
    // Lines are added anew on each bind, so the old ones go first or they would pile up in a cell
    // that is bound again.
    removeLines();
    auto info = data.dictionary();
    const auto fortune = info ? info->get("fortune") : base::Value();
    const auto menu = info ? info->get("gconaccountMenuText") : base::Value();
    const double width = content->frame().width();
    // y is the top of the next entry. With both entries the bag sits at 26, the account at 88, and
    // y ends at 150.
    double y = kTitleHeight;
    if (fortune.isString()) {
        // The view and its tap target are made once and kept across binds; adding the target on
        // each bind would run the block several times per tap.
        if (!fortuneBagView_) {
            fortuneBagView_ = ZQCFortuneBagView::create({0, 0, width, kEntryHeight});
            fortuneBagView_->fortuneClickButton()->addTarget(
                base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { touchFortuneBag(); },
                ui::ControlEvent::TouchUpInside);
            content->addSubview(fortuneBagView_);
        }
        fortuneBagView_->setDetailText(fortune.stringOr());
        auto frame = fortuneBagView_->frame();
        fortuneBagView_->setFrame({frame.x(), y, frame.width(), frame.height()});
        y += frame.height();
    } else if (fortuneBagView_) {
        // Resetting the pointer as well lets a later bind build a new view and keeps the skin
        // handler away from the removed one.
        fortuneBagView_->removeFromSuperview();
        fortuneBagView_.reset();
    }
    if (menu.isString()) {
        if (!gconAccountView_) {
            gconAccountView_ = ZQCGconAccountView::create({0, 0, width, kEntryHeight});
            gconAccountView_->btnGconAccount()->addTarget(
                base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { touchGconAccount(); },
                ui::ControlEvent::TouchUpInside);
            content->addSubview(gconAccountView_);
        }
        gconAccountView_->setMenuText(menu.stringOr());
        auto frame = gconAccountView_->frame();
        // Placed on every bind, since a kept account view moves between 26 and 88 as the bag goes
        // and comes.
        gconAccountView_->setFrame({frame.x(), y, frame.width(), frame.height()});
        // Called before y moves on, so the line lies on the account's top edge, between the two
        // entries.
        addLine(y);
        y += frame.height();
    } else if (gconAccountView_) {
        gconAccountView_->removeFromSuperview();
        gconAccountView_.reset();
    }
    // y still at the title height means neither entry was placed, which matches the row height of
    // 0.
    content->setHidden(y <= kTitleHeight);
}

void ZQCFrsBarServiceCell::touchFortuneBag() {
    // Calling an empty std::function throws, so a tap with no block set does nothing.
    if (fortuneBagBlock_)
        fortuneBagBlock_();
}

void ZQCFrsBarServiceCell::touchGconAccount() {
    if (gconAccountBlock_)
        gconAccountBlock_();
}

void ZQCFrsBarServiceCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    titleLable_->setTextColor(ZQCResColor::contColorForKey("C"));
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    // A highlighted cell keeps its present backgrounds, so that a layout pass during a touch does
    // not paint over the highlight; text and line colours are updated regardless.
    if (isHighlighted())
        return;
    setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    spacingView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    selectedView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("G"));
}
