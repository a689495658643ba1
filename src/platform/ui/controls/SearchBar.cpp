/*
 * Assembles the bar from a container, a background, a text field and a cancel button, and forwards
 * what happens in them to the bar's delegate. Field events arrive by two paths: FieldListener
 * takes the editing callbacks and the return key, while a control action reports text edits. Both
 * paths, and the cancel button's action, hold the bar weakly and look up the delegate at the
 * moment of the event, so a delegate may be swapped or vanish at any time. create must run build
 * before the bar is used, because the accessors dereference the parts it makes.
 */
#include "platform/ui/controls/SearchBar.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The product speaks Chinese.
constexpr const char* kCancelTitle = "取消";

} // namespace

// Passes what happens in the field on to the bar's delegate.
class SearchBar::FieldListener final : public TextFieldDelegate {
public:
    // Weak because the bar owns this listener; a strong pointer back would keep both alive for
    // ever.
    explicit FieldListener(std::weak_ptr<SearchBar> bar) : bar_(std::move(bar)) {}

    bool shouldBeginEditing(TextField&) override {
        auto [bar, delegate] = parties();
        // With no delegate the answer is yes. A delegate is found only through a live bar, so
        // testing the delegate alone makes *bar valid.
        return !delegate || delegate->shouldBeginEditing(*bar);
    }
    void didBeginEditing(TextField&) override {
        if (auto [bar, delegate] = parties(); delegate)
            delegate->didBeginEditing(*bar);
    }
    bool shouldEndEditing(TextField&) override {
        auto [bar, delegate] = parties();
        return !delegate || delegate->shouldEndEditing(*bar);
    }
    void didEndEditing(TextField&) override {
        if (auto [bar, delegate] = parties(); delegate)
            delegate->didEndEditing(*bar);
    }
    // The return key is the search button. The field keeps the focus: the
    // delegate ends editing when it wants the keyboard down.
    bool shouldReturn(TextField&) override {
        if (auto [bar, delegate] = parties(); delegate)
            delegate->searchButtonClicked(*bar);
        return false;
    }

private:
    // The bar and its delegate, each null once gone.
    std::pair<std::shared_ptr<SearchBar>, std::shared_ptr<SearchBarDelegate>> parties() const {
        auto bar = bar_.lock();
        // The strong pointers returned keep both objects alive for the length of the call, even if
        // the delegate drops its last reference to the bar inside it.
        auto delegate = bar ? bar->delegate() : nullptr;
        return {std::move(bar), std::move(delegate)};
    }

    std::weak_ptr<SearchBar> bar_;
};

std::shared_ptr<SearchBar> SearchBar::create(const Rect& frame) {
    auto bar = std::shared_ptr<SearchBar>(new SearchBar(frame));
    // Cannot move into the constructor: build asks for the bar's own shared pointer, which exists
    // only once a shared_ptr owns the object.
    bar->build();
    return bar;
}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
}

void SearchBar::build() {
    container_ = View::create(bounds());
    background_ = SearchBarBackground::create(bounds());
    searchField_ = TextField::create();
    searchField_->setBorderStyle(TextBorderStyle::RoundedRect);
    searchField_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    searchField_->setReturnKeyType(ReturnKeyType::Search);
    std::weak_ptr<SearchBar> weak = std::static_pointer_cast<SearchBar>(sharedView());
    fieldListener_ = std::make_shared<FieldListener>(weak);
    searchField_->setDelegate(fieldListener_);
    // Edits the user makes, clearing included; text set in code sends nothing.
    searchField_->addTarget(
        weak,
        [weak](Control&, const Event&) {
            // Capturing the weak pointer avoids a cycle, as the bar owns the field and the field
            // keeps this action.
            auto bar = weak.lock();
            auto delegate = bar ? bar->delegate() : nullptr;
            if (delegate)
                delegate->textDidChange(*bar, bar->text());
        },
        ControlEvent::EditingChanged);
    // Made up front but left out of the container, so callers can restyle it before it is first
    // shown. setShowsCancelButton adds it.
    cancelButton_ = Button::create(ButtonType::System);
    cancelButton_->setTitle(kCancelTitle);
    cancelButton_->addTarget(
        weak,
        [weak](Control&, const Event&) {
            auto bar = weak.lock();
            if (!bar)
                return;
            if (auto delegate = bar->delegate())
                delegate->cancelButtonClicked(*bar);
        },
        ControlEvent::TouchUpInside);
    addSubview(container_);
    container_->addSubview(background_);
    container_->addSubview(searchField_);
}

void SearchBar::setShowsCancelButton(bool shows, bool /*animated*/) {
    // Stops a repeated call from adding or removing the button again.
    if (!assignIfChanged(showsCancelButton_, shows))
        return;
    // The cancelButton_ member keeps the button, its styling and its action alive while it is out
    // of the view tree.
    if (shows)
        container_->addSubview(cancelButton_);
    else
        cancelButton_->removeFromSuperview();
    setNeedsLayout();
}

void SearchBar::setBackgroundImage(std::shared_ptr<const Image> image) {
    background_->setImage(std::move(image));
}

void SearchBar::setSearchFieldBackgroundImage(std::shared_ptr<const Image> image, ControlStates state) {
    // Images are kept per state, but the field is always given the one for Normal; an image for
    // another state can be read back and does not change the field.
    if (fieldBackgrounds_.setOrRemove(state, std::move(image)))
        searchField_->setBackground(fieldBackgrounds_.valueOrNull(ControlState::Normal));
}

std::shared_ptr<const Image> SearchBar::searchFieldBackgroundImageForState(ControlStates state) const {
    return fieldBackgrounds_.valueOrNull(state);
}

void SearchBar::setTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(tintColor_, color))
        setNeedsDisplay();
}

void SearchBar::setBarTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(barTintColor_, color))
        setNeedsDisplay();
}

Size SearchBar::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

void SearchBar::layoutSubviews() {
    container_->setFrame(bounds());
    Rect inside = container_->bounds();
    background_->setFrame(inside);
    // Right edge of the field, first taken as if there were no cancel button. In a bar 320 wide it
    // is 312, so the field runs from 8 for 304.
    double fieldEnd = inside.maxX() - kMargin;
    if (showsCancelButton_) {
        Size cancel = cancelButton_->sizeThatFits({});
        cancelButton_->setFrame(Rect(inside.maxX() - kMargin - cancel.width, inside.midY() - cancel.height / 2,
                                     cancel.width, cancel.height));
        // The button is placed first because the field gets what is left. With a button 40 wide in
        // a 320 bar, the button starts at 272, the field ends at 264 and is 256 wide.
        fieldEnd = cancelButton_->frame().x() - kMargin;
    }
    // The max stops the width from going negative when the bar is too narrow for the margins and
    // button.
    searchField_->setFrame(Rect(inside.x() + kMargin, inside.midY() - kFieldHeight / 2,
                                std::max(fieldEnd - inside.x() - kMargin, 0.0), kFieldHeight));
}

} // namespace ui
