/*
 * Turns a stack of navigation items into the subviews of one bar. A change of the stack, or of one
 * of its top two items, runs rebuild(), which swaps the views and asks for layout. The layout pass
 * then refreshes the content and size of the buttons the bar made, places buttons inwards from
 * both edges and gives the title what is left. The item lists and view lists run in parallel by
 * index, so they have to change together.
 */
#include "platform/ui/application/NavigationBar.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/BarItems.h"
#include "platform/ui/application/NavigationItem.h"

#include <algorithm>

namespace ui {

namespace {

// One title shared by all bars. Setting it does not touch bars on screen; they pick it up at their
// next rebuild or layout.
std::string& defaultBackTitleStore() {
    static std::string title = "Back";
    return title;
}

} // namespace

const std::string& NavigationBar::defaultBackTitle() {
    return defaultBackTitleStore();
}

void NavigationBar::setDefaultBackTitle(std::string title) {
    defaultBackTitleStore() = std::move(title);
}

std::shared_ptr<NavigationBar> NavigationBar::create(const Rect& frame) {
    std::shared_ptr<NavigationBar> bar(new NavigationBar(frame));
    // Subviews are added after construction because no shared pointer to the bar exists inside its
    // constructor.
    bar->build();
    return bar;
}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(Autoresizing::FlexibleWidth);
}

void NavigationBar::build() {
    backButton_ = Button::create(ButtonType::System);
    backButton_->setHidden(true);
    addSubview(backButton_);
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(kTitleFontSize));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
    auto self = std::static_pointer_cast<NavigationBar>(sharedView());
    replaceBarItems(items_, std::move(items), self, &NavigationItem::bar_);
    // Runs after items_ has its new content, since topItem() and backItem() read from it.
    rebuild();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // For items A, B, C this is B; a lone item has nothing below it.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

bool NavigationBar::showsBackButton() const {
    auto top = topItem();
    if (!top || !backItem() || top->hidesBackButton())
        return false;
    // Left buttons displace the back button unless the top item says they supplement it.
    return top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton();
}

std::string NavigationBar::backButtonTitle() const {
    auto back = backItem();
    if (!back)
        return {};
    // A back button item with an empty title counts as none, so the item's own title is tried
    // next.
    if (back->backBarButtonItem() && !back->backBarButtonItem()->title().empty())
        return back->backBarButtonItem()->title();
    return back->title().empty() ? defaultBackTitle() : back->title();
}

void NavigationBar::itemDidChange(const NavigationItem& item) {
    // Only the top two items affect what the bar shows; changes deeper in the stack are picked up
    // when a pop brings them up.
    if (&item == topItem().get() || &item == backItem().get())
        rebuild();
}

std::shared_ptr<View> NavigationBar::viewForButton(const std::shared_ptr<BarButtonItem>& item) {
    if (item->customView())
        return item->customView();
    return makeItemButton(item);
}

void NavigationBar::rebuild() {
    auto self = sharedView();
    auto detach = [&](const std::shared_ptr<View>& view) {
        // A custom view may have moved to another parent since the last rebuild, and must not be
        // pulled out of there.
        if (view && view->superview() == self)
            view->removeFromSuperview();
    };
    for (const auto& view : leftViews_)
        detach(view);
    for (const auto& view : rightViews_)
        detach(view);
    detach(titleView_);
    leftItems_.clear();
    leftViews_.clear();
    rightItems_.clear();
    rightViews_.clear();
    titleView_.reset();

    auto top = topItem();
    if (top) {
        leftItems_ = top->leftBarButtonItems();
        rightItems_ = top->rightBarButtonItems();
        titleView_ = top->titleView();
    }
    for (const auto& item : leftItems_)
        leftViews_.push_back(viewForButton(item));
    for (const auto& item : rightItems_)
        rightViews_.push_back(viewForButton(item));
    // The title under the buttons.
    if (titleView_)
        insertSubviewAbove(titleView_, titleLabel_);
    // The label is emptied as well as hidden while a title view stands in for it.
    titleLabel_->setText(top && !titleView_ ? top->title() : std::string());
    titleLabel_->setHidden(titleView_ != nullptr);
    for (const auto& view : leftViews_)
        addSubview(view);
    for (const auto& view : rightViews_)
        addSubview(view);
    backButton_->setTitle(backButtonTitle());
    backButton_->setHidden(!showsBackButton());
    setNeedsLayout();
}

void NavigationBar::refreshButtons() {
    auto refresh = [](const std::vector<std::shared_ptr<BarButtonItem>>& items,
                      const std::vector<std::shared_ptr<View>>& views) {
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& item = *items[i];
            auto* button = dynamic_cast<Button*>(views[i].get());
            // Custom views keep their own content and size; only buttons made by viewForButton()
            // are updated.
            if (!button || item.customView() == views[i])
                continue;
            showItemOnButton(*button, item);
            // An explicit item width wins even below the minimum: 20 stays 20, while without one a
            // fitting width of 30 becomes 44 and 60 stays 60.
            double width = item.width() > 0 ? item.width() : std::max(button->sizeThatFits({}).width, kButtonWidth);
            button->setBounds(Rect(0, 0, width, kHeight));
        }
    };
    refresh(leftItems_, leftViews_);
    refresh(rightItems_, rightViews_);
    backButton_->setTitle(backButtonTitle());
    backButton_->setBounds(Rect(0, 0, std::max(backButton_->sizeThatFits({}).width, kButtonWidth), kHeight));
}

void NavigationBar::layoutSubviews() {
    // Sizes must be current before anything is placed, because the positions below add up the
    // widths.
    refreshButtons();
    const auto width = bounds().size.width;
    const auto height = bounds().size.height;
    auto place = [&](View& view, double x) {
        auto size = view.frame().size;
        view.setFrame(Rect(x, (height - size.height) / 2, size.width, size.height));
    };
    // In a bar 320 wide, a back button 60 wide sits at 5 and moves left to 70. One right button 44
    // wide sits at 271 and moves right to 266, so the title gets 70 to 266.
    double left = kMargin;
    if (!backButton_->isHidden()) {
        place(*backButton_, left);
        left = backButton_->frame().maxX() + kMargin;
    }
    for (const auto& view : leftViews_) {
        place(*view, left);
        left += view->frame().size.width + kMargin;
    }
    double right = width - kMargin;
    // The first right item ends up nearest the edge, with later ones to its left.
    for (const auto& view : rightViews_) {
        right -= view->frame().size.width;
        place(*view, right);
        right -= kMargin;
    }
    placeTitle(left, right);
}

void NavigationBar::placeTitle(double left, double right) {
    // Buttons that meet or overlap leave no room rather than a negative width.
    const double room = std::max(right - left, 0.0);
    Size size;
    View* title = titleView_.get();
    if (title) {
        // A title view keeps its own width even when that exceeds the room; only the label is
        // shortened.
        size = title->frame().size;
    } else {
        title = titleLabel_.get();
        size = titleLabel_->sizeThatFits({});
        size.width = std::min(size.width, room);
    }
    // Centred in the bar when the buttons leave room for that, else as near
    // the centre as the room allows.
    double x = std::clamp((bounds().width() - size.width) / 2, left, std::max(left, right - size.width));
    title->setFrame(Rect(x, (bounds().height() - size.height) / 2, size.width, size.height));
}

Size NavigationBar::sizeThatFits(Size size) const {
    return Size{size.width, kHeight};
}

} // namespace ui
