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
};

// A horizontal strip of equally wide text tabs that scrolls when they do not
// fit, marks the chosen tab in the link colour, slides an underline to it and
// keeps it in view. Tab buttons carry the tag index + 1.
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
    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index) { selectedIndex_ = index; }
    // 0: the underline fits the title; 2: it only moves its centre; others:
    // this class leaves it alone.
    unsigned currentScene() const { return currentScene_; }
    void setCurrentScene(unsigned scene) { currentScene_ = scene; }
    void setSmDeleagte(std::weak_ptr<ZQCScrollMenuViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<ui::Button>>& tagButtonArray() const { return buttons_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    // YES adds the underline once; NO does nothing.
    void setHasLine(bool hasLine);

    // Builds the tabs and announces the one at selectedIndex(); nothing for
    // an empty list.
    void setupScrollMenu(const std::vector<std::string>& titles);
    void didSelectTagAtScrollMenu(const std::shared_ptr<ui::Button>& button);
    // Selects the tab with `tag` and scrolls it into view; no delegate call.
    void changeScrollMenuStatus(long tag);
    // From the owner's paging: a negative offset changes nothing.
    void changeScrollMenu(long index, double bottomLineOffset);
    void changeResColor();

protected:
    explicit ZQCScrollMenuView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    void changeSelected(long tag);
    void changeScrollMenuLocation(long tag);
    void moveBottomLine(const std::shared_ptr<ui::Button>& button);
    std::shared_ptr<ui::Button> buttonWithTag(long tag) const;

    double tabButtonWidth_ = kDefaultTabWidth;
    long selectedIndex_ = 0;
    unsigned currentScene_ = 0;
    std::weak_ptr<ZQCScrollMenuViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::View> bottomLine_;
};
