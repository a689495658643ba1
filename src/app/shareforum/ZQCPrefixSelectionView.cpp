/*
 * Lets the user pick a thread prefix from a wheel under a bar with a done button. create() builds
 * the subviews, bindData() fills the wheel and makes the first entry the choice, and showInView()
 * puts the panel on screen. Turning the wheel alone changes no choice here: finishPickPrefix()
 * reads the selected row, maps it to an entry, tells the delegate and hides the panel.
 */
#include "app/shareforum/ZQCPrefixSelectionView.h"

#include "app/items/ZQCPostPrefixItem.h"
#include "app/sendthread/ZQCThreadPrefixWheel.h"
#include "app/sendthread/ZQCThreadPrefixes.h"
#include "app/themes/ZQCResColor.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PickerView.h"

std::shared_ptr<ZQCPrefixSelectionView> ZQCPrefixSelectionView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCPrefixSelectionView>(new ZQCPrefixSelectionView(frame));
    // layoutUI() takes a weak reference to the view for the button's target, so it runs after the
    // shared pointer owns the view and not in the constructor.
    view->layoutUI();
    return view;
}

ZQCPrefixSelectionView::~ZQCPrefixSelectionView() = default;

void ZQCPrefixSelectionView::layoutUI() {
    const double width = bounds().size.width;
    prefixPickerBar_ = ui::View::create({0, 0, width, kBarHeight});
    prefixPickerBar_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    // One-point lines at the top and bottom edges of the bar, at 0 and 37.
    for (double y : {0.0, kBarHeight - 1}) {
        auto line = ui::View::create({0, y, width, 1});
        line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        prefixPickerBar_->addSubview(line);
    }
    doneButton_ = ui::Button::create(ui::ButtonType::Custom);
    doneButton_->setFrame({width - 50, 10, 50, 20});
    doneButton_->setTitle(std::string("完成"));
    doneButton_->setTitleColor(ZQCResColor::contColorForKey("A"));
    doneButton_->setTitleColor(ZQCResColor::contColorForKey("A"), ui::ControlState::Highlighted);
    doneButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { finishPickPrefix(); },
        ui::ControlEvent::TouchUpInside);
    prefixPickerBar_->addSubview(doneButton_);
    addSubview(prefixPickerBar_);

    prefixPicker_ = ui::PickerView::create({0, kBarHeight, width, bounds().size.height - kBarHeight});
    prefixPicker_->setBackgroundColor(ui::Color::opaqueWhite());
    addSubview(prefixPicker_);
}

bool ZQCPrefixSelectionView::bindData(const std::shared_ptr<ZQCPostPrefixItem>& item) {
    prefixItem_ = item;
    const bool templateMode = item && item->mode && base::longLongValue(*item->mode) != 0;
    auto list = item ? ZQCThreadPrefixes::prefixList(templateMode, item->type, item->text) : std::vector<std::string>{};
    // Tested before the members below are touched, so a refused list leaves the earlier entries,
    // wheel and choice in place; prefixItem_ already holds the new item.
    if (!ZQCThreadPrefixes::offersPrefixes(list))
        return false;
    prefixArray_ = std::move(list);
    wheel_ = std::make_shared<ZQCThreadPrefixWheel>(prefixArray_);
    prefixPicker_->setDataSource(wheel_);
    prefixPicker_->setDelegate(wheel_);
    prefixPicker_->reloadAllComponents();
    currentSelectText_ = prefixArray_.front();
    // This is a row of the wheel, not an index into prefixArray_. Since the wheel repeats its
    // entries, entryOfRow() has to turn a row back into an entry.
    currentSelectIndex_ = ZQCThreadPrefixes::wheelStartRow(prefixArray_.size(), 0);
    prefixPicker_->selectRow(static_cast<long>(currentSelectIndex_), 0, true);
    return true;
}

void ZQCPrefixSelectionView::showInView(const std::shared_ptr<ui::View>& host) {
    if (!host)
        return;
    // hide() leaves the panel in its host, so showing it there again only needs the hidden flag
    // cleared.
    if (superview().get() != host.get())
        host->addSubview(base::sharedFrom(*this));
    setHidden(false);
}

bool ZQCPrefixSelectionView::isEffect() const {
    return currentSelectText_ && *currentSelectText_ != ZQCThreadPrefixes::kNoPrefix;
}

void ZQCPrefixSelectionView::finishPickPrefix() {
    auto delegate = delegate_.lock();
    // Without a living delegate or a bound list the choice stays as it was, and the panel still
    // closes.
    if (delegate && !prefixArray_.empty()) {
        const long row = prefixPicker_->selectedRowInComponent(0);
        const auto entry = ZQCThreadPrefixes::entryOfRow(prefixArray_.size(), row);
        if (entry) {
            // Copied, so the text stays valid even if the delegate binds a new list during the
            // call. The stored choice is updated only afterwards, so currentSelectText() still
            // gives the earlier one inside the callback.
            const std::string text = prefixArray_[*entry];
            delegate->prefixSelectionViewSelectedText(*this, text);
            currentSelectText_ = text;
            currentSelectIndex_ = row;
        }
    }
    if (!isHidden())
        hide();
}
