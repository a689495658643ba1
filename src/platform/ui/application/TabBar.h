#pragma once

#include "platform/ui/application/TabBarButton.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <vector>

namespace ui {

class TabBarDelegate;
class TabBarItem;

// The bar of tabs at the bottom of a tab bar controller: one button per
// item (a TabBarButton showing its picture, title and badge), side by side in
// equal shares of the width, the selected one marked. A tap on an enabled
// item asks the delegate, selects the item and tells the delegate.
class TabBar : public View {
public:
    static constexpr double kPadHeight = 56;
    static constexpr double kPhoneHeight = 49;
    // The height for the main screen's idiom.
    static double defaultHeight();

    static std::shared_ptr<TabBar> create(const Rect& frame = {});

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
    // Null when no item is selected.
    std::shared_ptr<TabBarItem> selectedItem() const { return selectedItem_.lock(); }
    // An item that is not in the bar selects nothing.
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);

    std::shared_ptr<TabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The button that stands for the item at `index`, null past the end.
    std::shared_ptr<TabBarButton> buttonAt(size_t index) const;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    explicit TabBar(const Rect& frame);

private:
    friend class TabBarItem;

    void itemDidChange(const TabBarItem& item);
    void rebuild();
    void updateButtons();
    void itemTapped(size_t index);

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
    std::weak_ptr<TabBarItem> selectedItem_;
    std::weak_ptr<TabBarDelegate> delegate_;
};

} // namespace ui
