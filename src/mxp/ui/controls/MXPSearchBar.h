#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/controls/SearchBar.h"

#include <memory>
#include <optional>
#include <string>

// The platform search bar restyled: background pictures, its own "取消"
// button that comes in while the user searches (it takes over the platform
// cancel button's actions), fixed field frames for the idle and the
// searching state, and a size forced on every layout.
class MXPSearchBar : public ui::SearchBar {
public:
    static constexpr double kCancelWidth = 50;
    static constexpr double kCancelSlideDuration = 0.1;

    static std::shared_ptr<MXPSearchBar> create(const ui::Rect& frame = {});
    // 320 × 41 at 0, 0 with the two pictures.
    static std::shared_ptr<MXPSearchBar> searchBarWithBackgroundImage(std::shared_ptr<const ui::Image> background,
                                                                      std::shared_ptr<const ui::Image> searchField);
    void setSearchBarBackgroundImage(std::shared_ptr<const ui::Image> background,
                                     std::shared_ptr<const ui::Image> searchField);
    // Each part given replaces the cancel button's (normal state); what is
    // not given stays.
    void setCancleBtnBackGroundImage(std::shared_ptr<const ui::Image> image, std::optional<ui::Font> titleFont,
                                     std::optional<std::string> title, std::optional<ui::Color> titleColor);

    // The field while the cancel button is hidden, and while it shows.
    ui::Rect searchTextFieldFrame{5, 5, 310, 31};
    ui::Rect searchTextFieldEditFrame{5, 5, 265, 31};
    // The size the bar takes on every layout; callers set the width.
    double viewHeight = 41;
    double viewWidth = 0;

    const std::shared_ptr<ui::Button>& cancleBtn() const { return cancleBtn_; }

    // The colour of the search field's placeholder text.
    void setPlaceholderColor(const ui::Color& color) { searchField()->setPlaceholderColor(color); }

    void layoutSubviews() override;

protected:
    explicit MXPSearchBar(const ui::Rect& frame) : ui::SearchBar(frame) {}

private:
    void buildCancelButton();
    // Moves the platform cancel button's actions to ours and takes it off
    // the screen.
    void adoptPlatformCancelButton();

    std::shared_ptr<ui::Button> cancleBtn_;
};
