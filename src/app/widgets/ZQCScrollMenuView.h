#pragma once

#include "platform/ui/lists/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

// What the owner hears of a chosen tab; every operation optional.
class ZQCScrollMenuViewDelegate {
public:
    virtual ~ZQCScrollMenuViewDelegate() = default;
    virtual void didSelectTag(long /*index*/) {}
    virtual void didSelectTabMenuButton(ui::Button&) {}
    virtual void didSelectTabButton(ui::Button&) {}
    // A tab with a drop-down opened (true) or closed it; `index` is the
    // tab's tag.
    virtual void showSubMenu(bool /*isShow*/, long /*index*/, ui::Button&) {}
};

// A horizontal strip of equally wide text tabs that scrolls when they do not
// fit, marks the chosen tab in the link colour, slides an underline to it and
// keeps it in view. Tab buttons carry the tag index + 1. Subclasses make
// their own buttons (createTagMenu) and answer taps and selection their way.
class ZQCScrollMenuView : public ui::ScrollView {
public:
    static constexpr double kDefaultTabWidth = 71;
    static constexpr double kLineHeight = 3;
    static constexpr double kScrollDuration = 0.3;
    static constexpr double kLineDuration = 0.25;

    static std::shared_ptr<ZQCScrollMenuView> create(const ui::Rect& frame, double tabButtonWidth = kDefaultTabWidth);

    // Tabs are 40 points less one device pixel high.
    static double tabHeight();
    double tabButtonWidth() const { return tabButtonWidth_; }
    // Takes effect at the next setupScrollMenu().
    void setTabButtonWidth(double width) { tabButtonWidth_ = width; }
    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index) { selectedIndex_ = index; }
    // 0: the underline fits the title; 2: it only moves its centre; others:
    // this class leaves it alone.
    unsigned currentScene() const { return currentScene_; }
    void setCurrentScene(unsigned scene) { currentScene_ = scene; }
    void setSmDeleagte(std::weak_ptr<ZQCScrollMenuViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ZQCScrollMenuViewDelegate> smDeleagte() const { return delegate_.lock(); }
    const std::vector<std::shared_ptr<ui::Button>>& tagButtonArray() const { return buttons_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    // YES adds the underline once; NO does nothing.
    void setHasLine(bool hasLine);

    // Replaces the tabs (createTagMenu()) and announces the one at
    // selectedIndex(); nothing for an empty list.
    void setupScrollMenu(const std::vector<std::string>& titles);
    // A tab's tap: selects it, slides the underline and tells the delegate.
    virtual void didSelectTagAtScrollMenu(const std::shared_ptr<ui::Button>& button);
    // Selects the tab with `tag` and scrolls it into view; no delegate call.
    void changeScrollMenuStatus(long tag);
    // From the owner's paging: a negative offset changes nothing.
    virtual void changeScrollMenu(long index, double bottomLineOffset);
    virtual void changeResColor();

protected:
    explicit ZQCScrollMenuView(const ui::Rect& frame) : ui::ScrollView(frame) {}
    // The look every menu starts with; subclasses' create() calls it too.
    void setUpMenu(double tabButtonWidth);

    // Makes one button per title, each through addTabButton().
    virtual void createTagMenu(const std::vector<std::string>& titles);
    // Adds a made button: its touch-up goes to didSelectTagAtScrollMenu().
    void addTabButton(const std::shared_ptr<ui::Button>& button);
    // Marks the tab with `tag` chosen and makes it selectedIndex().
    virtual void changeSelected(long tag);
    void moveBottomLine(const std::shared_ptr<ui::Button>& button);
    std::shared_ptr<ui::Button> buttonWithTag(long tag) const;

private:
    void changeScrollMenuLocation(long tag);

    double tabButtonWidth_ = kDefaultTabWidth;
    long selectedIndex_ = 0;
    unsigned currentScene_ = 0;
    std::weak_ptr<ZQCScrollMenuViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::View> bottomLine_;
};
