#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class NavigationItem;

// The bar at the top of a navigation controller. It shows the top item of a
// stack of navigation items: its title in a bold label centred in the bar (or
// its title view in the label's place), its left and right buttons, and a
// back button titled after the item below unless the top item hides it or
// left buttons take its place.
//
// Buttons without a view of their own become Buttons showing the item's
// title or image, at least kButtonWidth wide, that send the item's action
// on a tap; they show the item's current title, image and enabled state
// after each layout pass. The title keeps to the room the buttons leave,
// moving off the centre and then shortening when it has to.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    // Space between the edges and the buttons, and between buttons.
    static constexpr double kMargin = 5;
    // The least width of a button, so that it stays easy to hit.
    static constexpr double kButtonWidth = 44;
    static constexpr double kTitleFontSize = 17;

    static std::shared_ptr<NavigationBar> create(const Rect& frame = {});

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
    std::shared_ptr<NavigationItem> topItem() const;
    // The item below the top one.
    std::shared_ptr<NavigationItem> backItem() const;

    // The back button; hidden when there is nothing to go back to.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    bool showsBackButton() const;
    // The back item's back button title, else its title, else the default.
    std::string backButtonTitle() const;
    // The back title of an item without a title: "Back" unless the
    // application names it in its own language.
    static const std::string& defaultBackTitle();
    static void setDefaultBackTitle(std::string title);
    // Shows the top item's title; hidden while a title view takes its place.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The views showing the top item's buttons, in the items' order.
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    explicit NavigationBar(const Rect& frame);

private:
    friend class NavigationItem;

    void build();
    void itemDidChange(const NavigationItem& item);
    // Replaces the views of the buttons and the title by the top item's.
    void rebuild();
    std::shared_ptr<View> viewForButton(const std::shared_ptr<BarButtonItem>& item);
    // Puts the items' current content on the buttons made for them and
    // sizes them.
    void refreshButtons();
    void placeTitle(double left, double right);

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<BarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<BarButtonItem>> rightItems_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::shared_ptr<View> titleView_;
};

} // namespace ui
