/*
 * Lays out a sideways-scrolling strip of buttons whose content comes from a weakly held delegate.
 * reloadData() asks for the count, drops surplus buttons, lets setBtnAtIndex() create or refresh
 * the positions in rising order, then sizes the scroll area. The button's tag carries its index,
 * which buttonClicked() hands back to the delegate on a tap. Scrolling arrives in didScroll(),
 * where the offset sets the opacity of the edge shadows.
 */
#include "app/thread/ZQCScrollMenu.h"

#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/TextEngine.h"

using namespace FMExtension;

// Setup runs after construction because setUpSubviews() calls sharedView() to register the menu as
// scroll delegate, and that needs a shared_ptr already owning the object.
std::shared_ptr<ZQCScrollMenu> ZQCScrollMenu::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCScrollMenu> menu(new ZQCScrollMenu(frame));
    menu->initVars();
    return menu;
}

void ZQCScrollMenu::initVars() {
    separationDistance_ = 1;
    contentInset_ = {};
    // The button height is taken from the frame once, here; a later resize does not change
    // selectionSize_ by itself.
    selectionSize_ = {71, height(*this)};
    titleInset_ = {};
    titleFont_ = ui::Font::systemFont(12);
    titleColor_ = ui::Color::opaqueWhite();
    btnHightlightedBkImage_ = ZQCSkinImage::imageForKey("pb_more_bg_s");
    setUpSubviews();
}

void ZQCScrollMenu::setUpSubviews() {
    backgroundView_ = ui::ImageView::create(bounds());
    std::static_pointer_cast<ui::ImageView>(backgroundView_)->setImage(ZQCSkinImage::imageForKey("pb_more_bg"));
    backgroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // Added before the scroll view so that it lies behind the buttons.
    addSubview(backgroundView_);
    innerScrollView_ = ui::ScrollView::create(bounds());
    innerScrollView_->setDelegate(std::static_pointer_cast<ZQCScrollMenu>(sharedView()));
    innerScrollView_->setShowsHorizontalScrollIndicator(false);
    innerScrollView_->setShowsVerticalScrollIndicator(false);
    innerScrollView_->setContentOffset({0, 0});
    addSubview(innerScrollView_);
}

void ZQCScrollMenu::setTitleColor(std::optional<ui::Color> color) {
    if (!color) {
        titleColor_ = ui::Color::opaqueWhite();
        return;
    }
    titleColor_ = *color;
    reloadData();
}

void ZQCScrollMenu::setBtnBackgroundImage(std::shared_ptr<const ui::Image> image) {
    btnBackgroundImage_ = std::move(image);
    reloadData();
}

void ZQCScrollMenu::setBtnHightlightedBkImage(std::shared_ptr<const ui::Image> image) {
    btnHightlightedBkImage_ = std::move(image);
    reloadData();
}

void ZQCScrollMenu::cleanMemory() {
    for (const auto& button : buttons_)
        button->removeFromSuperview();
    buttons_.clear();
}

// A delegate that is gone, gives no count or gives zero ends the same way: the buttons are removed
// and nothing more is asked.
void ZQCScrollMenu::reloadData() {
    auto owner = delegate();
    const auto count = owner ? owner->numbersOfSelectionsInScrollMenu(*this) : std::nullopt;
    if (!count || *count == 0) {
        cleanMemory();
        return;
    }
    // Surplus buttons go from the back, so the ones kept still match their index and tag. Going
    // from 5 to 3 removes positions 4 and 3 and reuses 0 to 2.
    while (buttons_.size() > *count) {
        buttons_.back()->removeFromSuperview();
        buttons_.pop_back();
    }
    // Rising order matters: setBtnAtIndex() appends when the index equals the current size and
    // ignores a higher one.
    for (size_t i = 0; i < *count; ++i)
        setBtnAtIndex(i);
    const double n = static_cast<double>(buttons_.size());
    // Every button takes its width plus one separation. With the initial 71 and 1 and no insets,
    // four buttons give 4 * 72 = 288.
    innerScrollView_->setContentSize(
        {contentInset_.left + contentInset_.right + n * (selectionSize_.width + separationDistance_), height(*this)});
}

std::shared_ptr<ui::View> ZQCScrollMenu::makeSeparator(const ui::Rect& frame, long tag) const {
    std::shared_ptr<ui::View> line;
    // The colour is read when the line is made; setSeperatorColor() alone does not repaint
    // existing lines.
    if (seperatorColor_) {
        line = ui::View::create(frame);
        line->setBackgroundColor(*seperatorColor_);
    } else {
        auto picture = ui::ImageView::create(frame);
        picture->setImage(ZQCSkinImage::imageForKey("pb_more_line"));
        line = picture;
    }
    line->setTag(tag);
    return line;
}

// An index below the current size refreshes that button, an index equal to it appends a new one,
// and a larger one is ignored, so buttons_ has no gaps.
void ZQCScrollMenu::setBtnAtIndex(size_t index) {
    if (index > buttons_.size())
        return;
    if (index == buttons_.size()) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setTag(static_cast<long>(index));
        // The handler is stored with the button, and the menu owns the button. Strong pointers
        // here would form cycles that keep both alive.
        std::weak_ptr<ZQCScrollMenu> weak = std::static_pointer_cast<ZQCScrollMenu>(sharedView());
        std::weak_ptr<ui::Button> weakButton = button;
        button->addTarget(
            weak,
            [weak, weakButton](auto&&...) {
                auto menu = weak.lock();
                auto tapped = weakButton.lock();
                if (menu && tapped)
                    menu->buttonClicked(*tapped);
            },
            ui::ControlEvent::TouchUpInside);
        innerScrollView_->addSubview(button);
        buttons_.push_back(button);
    }
    auto& button = *buttons_[index];
    auto owner = delegate();
    const auto title = owner ? owner->titleForIndex(*this, index) : std::nullopt;
    const auto image = owner ? owner->imageForIndex(*this, index) : nullptr;
    const auto selectedImage = owner ? owner->hightlightedImageForIndex(*this, index) : nullptr;

    // The title is measured first because its width decides how far the icon has to be shifted.
    const double titleWidth = title ? ui::TextEngine::current()->sizeOfText(*title, titleFont_).width : 0;
    // The negative right inset cancels the room the title takes beside the icon, and the negative
    // top lifts the icon above it. A title 24 wide gives a right inset of -24.
    button.setImageEdgeInsets({-18, 0, 0, -titleWidth});
    ui::Size imageSize;
    const bool selected = owner && owner->shouldSelectedAtIndex(*this, index);
    if (selected) {
        // Without a selected picture the button keeps the icon it had.
        if (selectedImage) {
            button.setImage(selectedImage);
            button.setImage(selectedImage, ui::ControlState::Selected);
            imageSize = selectedImage->size();
        }
    } else {
        button.setImage(image);
        button.setImage(image, ui::ControlState::Selected);
        if (image)
            imageSize = image->size();
    }
    button.setTitle(title);
    button.setBackgroundImage(btnBackgroundImage_);
    button.setBackgroundImage(btnHightlightedBkImage_, ui::ControlState::Highlighted);
    button.setTitleColor(titleColor_);
    button.titleLabel()->setFont(titleFont_);
    // All-zero insets mean "not set" and select the computed ones: in a menu 60 high the top inset
    // is 60 - 42 = 18, and the negative left inset cancels the icon's width.
    button.setTitleEdgeInsets(
        titleInset_ != ui::EdgeInsets{} ? titleInset_ : ui::EdgeInsets{height(*this) - 42, -imageSize.width, 0, 0});
    const double i = static_cast<double>(index);
    // With the initial sizes and no insets, button 2 starts at 2 * 1 + 2 * 71 = 144 and is 72
    // wide, so its own separator space is included and neighbours touch without a gap.
    button.setFrame({contentInset_.left + i * separationDistance_ + i * selectionSize_.width, contentInset_.top,
                     selectionSize_.width + separationDistance_, selectionSize_.height});

    if (!button.viewWithTag(kRightSeparatorTag))
        button.addSubview(makeSeparator(
            {width(button) - separationDistance_, 0, separationDistance_, height(button) - 4}, kRightSeparatorTag));
    auto leftLine = button.viewWithTag(kLeftSeparatorTag);
    if (index == 0 && !leftLine)
        button.addSubview(makeSeparator({0, 0, separationDistance_, height(button) - 4}, kLeftSeparatorTag));
    else if (index != 0 && leftLine)
        leftLine->removeFromSuperview();
}

// The tag was set to the index when the button was made. The delegate is looked up at the tap, so
// one that has gone away is skipped.
void ZQCScrollMenu::buttonClicked(ui::Button& button) {
    if (auto owner = delegate())
        owner->didSelectIndex(*this, static_cast<size_t>(button.tag()));
}

void ZQCScrollMenu::setLeftShadow(const std::shared_ptr<ui::View>& shadow) {
    if (shadow == leftShadow_)
        return;
    // The old shadow leaves before the new one is stored; otherwise it would stay on screen with
    // no member pointing to it.
    if (leftShadow_)
        leftShadow_->removeFromSuperview();
    leftShadow_ = shadow;
    if (!leftShadow_)
        return;
    setOrigin(*leftShadow_, {0, 0});
    addSubview(leftShadow_);
}

void ZQCScrollMenu::setRightShadow(const std::shared_ptr<ui::View>& shadow) {
    if (shadow == rightShadow_)
        return;
    if (rightShadow_)
        rightShadow_->removeFromSuperview();
    rightShadow_ = shadow;
    if (!rightShadow_)
        return;
    // Placed from the menu's width at this moment: a shadow 20 wide in a menu 320 wide starts at
    // 300.
    setOrigin(*rightShadow_, {width(*this) - width(*rightShadow_), 0});
    addSubview(rightShadow_);
}

void ZQCScrollMenu::didScroll(ui::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x;
    // Opacity grows by 0.05 a point over the first 20: offset 10 gives 0.5, 20 and beyond give 1,
    // and a negative offset from bouncing gives 0.
    if (leftShadow_)
        leftShadow_->setAlpha(x >= 20 ? 1 : x >= 0 ? x * 0.05 : 0);
    if (rightShadow_) {
        const double contentWidth = scrollView.contentSize().width;
        const double visible = width(scrollView);
        // The mirror of the left edge. With content 400 wide and 320 visible, the shadow is full
        // up to offset 60, half at 70 (10 points left) and gone from 80 on.
        if (x + visible <= contentWidth - 20) {
            rightShadow_->setAlpha(1);
        } else {
            const double rest = contentWidth - visible - x;
            rightShadow_->setAlpha(rest > 0 ? rest * 0.05 : 0);
        }
    }
}
