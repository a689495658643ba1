/*
 * Builds a row of tab buttons and keeps the selected state, scroll position and underline in step.
 * setupScrollMenu() replaces the buttons and then selects one through didSelectTagAtScrollMenu(),
 * the same path a tap takes, so the delegate hears of the first selection as well. The owner's own
 * paging comes in through changeScrollMenu(), which moves the same parts without calling the
 * delegate. Tags count from 1 while selectedIndex_ and the delegate's index count from 0.
 */
#include "app/widgets/ZQCScrollMenuView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

std::shared_ptr<ZQCScrollMenuView> ZQCScrollMenuView::create(const ui::Rect& frame, double tabButtonWidth) {
    auto menu = finishCreating(std::shared_ptr<ZQCScrollMenuView>(new ZQCScrollMenuView(frame)));
    menu->setUpMenu(tabButtonWidth);
    return menu;
}

void ZQCScrollMenuView::setUpMenu(double tabButtonWidth) {
    tabButtonWidth_ = tabButtonWidth;
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
}

double ZQCScrollMenuView::tabHeight() {
    // 39.5 points on a screen of scale 2.
    return 40 - 1 / ui::Screen::main().scale();
}

void ZQCScrollMenuView::setHasLine(bool hasLine) {
    if (!hasLine || bottomLine_)
        return;
    // Starts under the first tab at full tab width; moveBottomLine() sets its place from then on.
    // Later calls return above, so there is one underline at most.
    bottomLine_ = ui::View::create({0, tabHeight() - kLineHeight, tabButtonWidth_, kLineHeight});
    bottomLine_->setBackgroundColor(ZQCResColor::linkTipColorForKey("A"));
    addSubview(bottomLine_);
}

std::shared_ptr<ui::Button> ZQCScrollMenuView::buttonWithTag(long tag) const {
    for (const auto& button : buttons_) {
        if (button->tag() == tag)
            return button;
    }
    return nullptr;
}

void ZQCScrollMenuView::setupScrollMenu(const std::vector<std::string>& titles) {
    // An empty list leaves the old tabs in place.
    if (titles.empty())
        return;
    setContentSize({tabButtonWidth_ * double(titles.size()), tabHeight()});
    for (const auto& button : buttons_)
        button->removeFromSuperview();
    buttons_.clear();
    createTagMenu(titles);
    // The new buttons were added after the underline and would lie over it.
    if (bottomLine_)
        bringSubviewToFront(bottomLine_);
    // selectedIndex_ outlives the rebuild. If it is past the new last tab, no button is found and
    // neither the selection nor the delegate call happens.
    didSelectTagAtScrollMenu(buttonWithTag(selectedIndex_ + 1));
}

void ZQCScrollMenuView::createTagMenu(const std::vector<std::string>& titles) {
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button =
            ui::Button::create(ui::ButtonType::Custom, {double(i) * tabButtonWidth_, 0, tabButtonWidth_, tabHeight()});
        button->setTag(static_cast<long>(i) + 1);
        for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
            button->setTitle(titles[i], state);
        button->titleLabel()->setFont(ZQCResFont::boldFontForKey("D"));
        button->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Normal);
        button->setTitleColor(ZQCResColor::linkTipColorForKey("A"), ui::ControlState::Highlighted);
        button->setTitleColor(ZQCResColor::linkTipColorForKey("A"), ui::ControlState::Selected);
        addTabButton(button);
    }
}

void ZQCScrollMenuView::addTabButton(const std::shared_ptr<ui::Button>& button) {
    // The button keeps this handler, so a strong pointer to itself in it would stop the button
    // from ever being freed.
    std::weak_ptr<ui::Button> weakButton = button;
    button->addTarget(base::weakFrom(*this), [this, weakButton](ui::Control&, const ui::Event&) {
        didSelectTagAtScrollMenu(weakButton.lock());
    }, ui::ControlEvent::TouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
}

void ZQCScrollMenuView::didSelectTagAtScrollMenu(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    // The delegate may let go of the last other reference to this menu during a call; this one
    // keeps it alive until the method ends.
    auto protector = base::sharedFrom(*this);
    changeScrollMenuStatus(button->tag());
    moveBottomLine(button);
    if (auto delegate = delegate_.lock()) {
        delegate->didSelectTag(button->tag() - 1);
        delegate->didSelectTabMenuButton(*button);
        delegate->didSelectTabButton(*button);
    }
}

void ZQCScrollMenuView::changeScrollMenuStatus(long tag) {
    if (tag < 0)
        return;
    changeSelected(tag);
    changeScrollMenuLocation(tag);
}

void ZQCScrollMenuView::changeScrollMenu(long index, double bottomLineOffset) {
    // Only the sign of the offset matters; the underline goes to the tab's own place, whatever the
    // amount.
    if (bottomLineOffset < 0)
        return;
    if (auto button = buttonWithTag(index + 1))
        moveBottomLine(button);
    changeScrollMenuStatus(index + 1);
}

void ZQCScrollMenuView::changeSelected(long tag) {
    // Deselects every other button in the same pass. A tag that no button has leaves none
    // selected, yet still sets selectedIndex_.
    for (const auto& button : buttons_)
        button->setSelected(button->tag() == tag);
    selectedIndex_ = tag - 1;
}

void ZQCScrollMenuView::changeScrollMenuLocation(long tag) {
    double width = bounds().size.width;
    double content = tabButtonWidth_ * double(buttons_.size());
    if (width >= content)
        return;
    // x is the chosen tab's right edge.
    double x = double(tag) * tabButtonWidth_;
    // Take ten tabs of 71 in a 320-point view, 710 in all. Tag 2 has x = 142, under 160, so the
    // strip goes to its start. Tag 8 has x = 568 and 71 points left after the next tab, so it goes
    // to its end, 390. Tag 5 has x = 355 and gets 230.5, which puts the following tab in the
    // middle and the chosen one just left of it.
    double offset;
    if (x < width / 2)
        offset = 0;
    else if (contentSize().width - (x + tabButtonWidth_) < width / 2)
        offset = contentSize().width - width;
    else
        offset = x - width / 2 + tabButtonWidth_ / 2;
    setContentOffset({offset, contentOffset().y}, true);
}

void ZQCScrollMenuView::moveBottomLine(const std::shared_ptr<ui::Button>& button) {
    if (!bottomLine_ || (currentScene_ != 0 && currentScene_ != 2))
        return;
    auto line = bottomLine_;
    auto frame = line->frame();
    if (currentScene_ == 0) {
        auto title = button->currentTitle().value_or("");
        double titleWidth = ui::TextEngine::current()->sizeOfText(title, button->titleLabel()->font()).width;
        // The first tab's underline starts at the strip's left edge with 40 points added to the
        // title; the others get 20 and are centred. A 30-point title on the third tab, whose
        // middle is 177.5, gives width 50 at x 152.5.
        if (button->tag() == 1) {
            frame.origin.x = 0;
            frame.size.width = titleWidth + 40;
        } else {
            frame.size.width = titleWidth + 20;
            frame.origin.x = button->frame().midX() - frame.size.width / 2;
        }
    } else {
        frame.origin.x = button->frame().midX() - frame.size.width / 2;
    }
    // Captures the line and its target frame by value, so the animation does not need the menu.
    ui::ViewAnimation::animate(kLineDuration, [line, frame] { line->setFrame(frame); });
}

void ZQCScrollMenuView::changeResColor() {
    // Looks up again the background and the unselected title colour, under the keys used when the
    // menu was built.
    setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    for (const auto& button : buttons_)
        button->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Normal);
}
