#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCSearchBar;

namespace ui {
class Button;
}

// A search bar with a "取消" button that slides in from the right edge when
// the view opens. Owners make it 40 points high across their top, add their
// own action to the button, set the bar's delegate and placeholder and call
// openingAnimation() as they show.
class ZQCCommonSearchView : public ui::View {
public:
    static constexpr double kCancelWidth = 46;
    static constexpr double kCancelHeight = 30;

    static std::shared_ptr<ZQCCommonSearchView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }

    // The button's right edge moves from 46 points outside the right edge
    // to 10 points inside it over `duration`, the bar narrowing with it.
    void openingAnimation(double duration);
    void resetSkin();
    void layoutSubviews() override;

protected:
    using ui::View::View;

private:
    void build();

    std::shared_ptr<ZQCSearchBar> searchBar_;
    std::shared_ptr<ui::Button> cancelBtn_;
    // Where the button's right edge is, from the view's right edge.
    double cancelRight_ = kCancelWidth;
};
