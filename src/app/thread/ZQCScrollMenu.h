#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCScrollMenu;

namespace ui {
class Button;
class Image;
class ScrollView;
} // namespace ui

// The menu's content, asked in the manner of a table's data source. Held
// weakly; every operation optional: a delegate that gives no count makes an
// empty menu, and a missing title or picture is none.
class ZQCScrollMenuDelegate {
public:
    virtual ~ZQCScrollMenuDelegate() = default;
    virtual std::optional<size_t> numbersOfSelectionsInScrollMenu(ZQCScrollMenu& /*menu*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForIndex(ZQCScrollMenu& /*menu*/, size_t /*index*/) { return std::nullopt; }
    virtual std::shared_ptr<const ui::Image> imageForIndex(ZQCScrollMenu& /*menu*/, size_t /*index*/) {
        return nullptr;
    }
    virtual std::shared_ptr<const ui::Image> hightlightedImageForIndex(ZQCScrollMenu& /*menu*/, size_t /*index*/) {
        return nullptr;
    }
    virtual bool shouldSelectedAtIndex(ZQCScrollMenu& /*menu*/, size_t /*index*/) { return false; }
    virtual void didSelectIndex(ZQCScrollMenu& /*menu*/, size_t /*index*/) {}
};

// A horizontal strip of equal-width buttons, each an icon above a title,
// with thin separators between them and optional edge shadows that fade in
// while more buttons lie beyond that edge. Buttons are made on demand and
// kept by position across reloads; a geometry change shows at the next
// reloadData(). Main thread.
class ZQCScrollMenu final : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr long kRightSeparatorTag = 10;
    static constexpr long kLeftSeparatorTag = 11;

    static std::shared_ptr<ZQCScrollMenu> create(const ui::Rect& frame);

    double separationDistance() const { return separationDistance_; }
    void setSeparationDistance(double value) { separationDistance_ = value; }
    const ui::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const ui::EdgeInsets& insets) { contentInset_ = insets; }
    ui::Size selectionSize() const { return selectionSize_; }
    void setSelectionSize(ui::Size size) { selectionSize_ = size; }
    const ui::EdgeInsets& titleInset() const { return titleInset_; }
    void setTitleInset(const ui::EdgeInsets& insets) { titleInset_ = insets; }
    const ui::Font& titleFont() const { return titleFont_; }
    void setTitleFont(const ui::Font& font) { titleFont_ = font; }
    ui::Color titleColor() const { return titleColor_; }
    // A colour is kept and the buttons reloaded; none goes back to white
    // without a reload.
    void setTitleColor(std::optional<ui::Color> color);
    // None: the separators show the "pb_more_line" picture.
    const std::optional<ui::Color>& seperatorColor() const { return seperatorColor_; }
    void setSeperatorColor(std::optional<ui::Color> color) { seperatorColor_ = std::move(color); }
    const std::shared_ptr<const ui::Image>& btnBackgroundImage() const { return btnBackgroundImage_; }
    void setBtnBackgroundImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& btnHightlightedBkImage() const { return btnHightlightedBkImage_; }
    void setBtnHightlightedBkImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<ui::View>& leftShadow() const { return leftShadow_; }
    void setLeftShadow(const std::shared_ptr<ui::View>& shadow);
    const std::shared_ptr<ui::View>& rightShadow() const { return rightShadow_; }
    void setRightShadow(const std::shared_ptr<ui::View>& shadow);
    std::shared_ptr<ZQCScrollMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCScrollMenuDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ScrollView>& innerScrollView() const { return innerScrollView_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    size_t getSelections() const { return buttons_.size(); }

    void reloadData();
    void setBtnAtIndex(size_t index);
    void buttonClicked(ui::Button& button);
    void cleanMemory();

    void didScroll(ui::ScrollView& scrollView) override;

private:
    using ui::View::View;
    void initVars();
    void setUpSubviews();
    std::shared_ptr<ui::View> makeSeparator(const ui::Rect& frame, long tag) const;

    double separationDistance_ = 1;
    ui::EdgeInsets contentInset_;
    ui::Size selectionSize_;
    ui::EdgeInsets titleInset_;
    ui::Font titleFont_ = ui::Font::systemFont(12);
    ui::Color titleColor_ = ui::Color::opaqueWhite();
    std::optional<ui::Color> seperatorColor_;
    std::shared_ptr<const ui::Image> btnBackgroundImage_;
    std::shared_ptr<const ui::Image> btnHightlightedBkImage_;
    std::shared_ptr<ui::View> leftShadow_;
    std::shared_ptr<ui::View> rightShadow_;
    std::weak_ptr<ZQCScrollMenuDelegate> delegate_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::ScrollView> innerScrollView_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
