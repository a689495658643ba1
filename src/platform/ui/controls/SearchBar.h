#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ButtonStateValues.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/controls/SearchBarBackground.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class SearchBar;

// Hears a search bar. Held weakly; every operation has a default.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool shouldBeginEditing(SearchBar&) { return true; }
    virtual void didBeginEditing(SearchBar&) {}
    virtual bool shouldEndEditing(SearchBar&) { return true; }
    virtual void didEndEditing(SearchBar&) {}
    // Only for the user's edits.
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

// A search field over a background picture, with a cancel button on demand.
//
// The views, in order: one container filling the bar, holding the
// background (a SearchBarBackground), the search field (a TextField) and,
// while shown, the cancel button (a Button). Callers may look these up and
// restyle or remove them.
//
// The field is the bar's editor: its text and placeholder are the bar's, its
// focus is the bar's (it brings up the keyboard), and what happens in it goes
// to the bar's delegate: begin and end editing, the user's changes, the
// return key as the search button.
class SearchBar : public View {
public:
    static constexpr double kHeight = 44;
    // Between the bar's edges, the field and the cancel button.
    static constexpr double kMargin = 8;
    static constexpr double kFieldHeight = 28;

    static std::shared_ptr<SearchBar> create(const Rect& frame = {});

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& delegate) { delegate_ = delegate; }

    // Setting the text from code tells the delegate nothing.
    const std::string& text() const { return searchField_->text(); }
    void setText(std::string_view text) { searchField_->setText(text); }
    const std::string& placeholder() const { return searchField_->placeholder(); }
    void setPlaceholder(std::string placeholder) { searchField_->setPlaceholder(std::move(placeholder)); }

    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated = false);

    const std::shared_ptr<const Image>& backgroundImage() const { return background_->image(); }
    void setBackgroundImage(std::shared_ptr<const Image> image);
    void setSearchFieldBackgroundImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> searchFieldBackgroundImageForState(ControlStates state) const;
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(const std::optional<Color>& color);
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const std::optional<Color>& color);

    const std::shared_ptr<View>& containerView() const { return container_; }
    const std::shared_ptr<SearchBarBackground>& backgroundView() const { return background_; }
    const std::shared_ptr<TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

    // Editing: the field takes the focus when the delegate agrees, and the
    // bar answers for it.
    bool isEditing() const { return searchField_->isEditing(); }
    // The field's: shown over the keyboard while the bar edits.
    const std::shared_ptr<View>& inputAccessoryView() const { return searchField_->inputAccessoryView(); }
    void setInputAccessoryView(std::shared_ptr<View> view) { searchField_->setInputAccessoryView(std::move(view)); }
    bool canBecomeFirstResponder() const override { return searchField_->canBecomeFirstResponder(); }
    bool becomeFirstResponder() override { return searchField_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return searchField_->resignFirstResponder(); }
    bool isFirstResponder() const override { return searchField_->isFirstResponder(); }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    explicit SearchBar(const Rect& frame);
    // Makes the parts; subclasses call it once they are shared.
    void build();

private:
    class FieldListener;

    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<FieldListener> fieldListener_;
    bool showsCancelButton_ = false;
    std::optional<Color> tintColor_;
    std::optional<Color> barTintColor_;
    ButtonStateValues<std::shared_ptr<const Image>> fieldBackgrounds_;
    std::shared_ptr<View> container_;
    std::shared_ptr<SearchBarBackground> background_;
    std::shared_ptr<TextField> searchField_;
    std::shared_ptr<Button> cancelButton_;
};

} // namespace ui
