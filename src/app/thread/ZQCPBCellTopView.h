#pragma once

#include "app/cells/ZQCCellTopView.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// What a floor's author bar tells its post cell beyond the author line's
// taps: the panel's actions and its opening and closing. Held weakly; every
// message optional.
class ZQCPBCellTopViewDelegate : public ZQCCellTopViewDelegate {
public:
    virtual void favorPost() {}
    virtual void commentPost() {}
    virtual void reportPost() {}
    virtual void favoriteAndCommentBtnClicked() {}
    virtual void updateFavoriteAndCommentBtnStatus(bool /*expanded*/) {}
};

// The bar on top of a floor: the author line, the floor number, the
// thread-starter mark and an expand button that slides a panel of floor
// actions (report or moderate, favour, comment) open to its left. The panel
// is rebuilt at its first use after a bind, so it shows the bound floor's
// favour state and the user's rights. Main thread.
class ZQCPBCellTopView final : public ZQCCellTopView {
public:
    static constexpr double kPanelWidth = 225;
    static constexpr double kAnimationDuration = 0.15;

    static std::shared_ptr<ZQCPBCellTopView> create(const ui::Rect& frame, bool showImage);

    const std::shared_ptr<ui::Label>& floorNumLable() const { return floorNumLable_; }
    // Made at the first floor written by the thread's starter.
    const std::shared_ptr<ui::ImageView>& floorOwnerImageView() const { return floorOwnerImageView_; }
    const std::shared_ptr<ui::Button>& favoriteAndCommentBtn() const { return favoriteAndCommentBtn_; }
    // Made at the first use of the expand button.
    const std::shared_ptr<ui::ImageView>& favoriteAndCommentView() const { return favoriteAndCommentView_; }
    const std::shared_ptr<ui::Button>& favorBtn() const { return favorBtn_; }
    // The panel's first button: report, or moderate when the user may.
    const std::shared_ptr<ui::Button>& firstPanelButton() const { return firstPanelButton_; }
    bool isFloorPbCell() const { return isFloorPbCell_; }
    void setIsFloorPbCell(bool value) { isFloorPbCell_ = value; }
    bool shouldHideFavoriteAndCommentBtn() const { return shouldHideFavoriteAndCommentBtn_; }
    void setShouldHideFavoriteAndCommentBtn(bool value);
    bool btnExpanded() const { return btnExpanded_; }
    bool isAnimate() const { return isAnimate_; }
    int64_t clickNum() const { return clickNum_; }

    void bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth) override;
    void reloadUserFloorInfoWithItem(const ZQCPBTopViewItem& item);
    void setupFavoriteAndCommentView();
    static double getFavoriteAndCommentViewWidth() { return kPanelWidth; }
    void clickFavoriateAndCommentBtn();
    void dismissFavoriteAndCommentView(bool animated);
    void addFavor();
    void startCommet();
    void managerPost();
    void reportPost();
    void starredAnimated(bool animated);
    void unstarredAnimated(bool animated);

    void layoutSubviews() override;

    // The panel's first button turns into the moderation button for this
    // floor, and its picture.
    static bool showsManagerButton(const ZQCPBTopViewItem& item, bool isFloorPbCell);
    static const char* managerButtonImageName(const ZQCPBTopViewItem& item);

private:
    using ZQCCellTopView::ZQCCellTopView;
    void setupSubViews();
    std::shared_ptr<ZQCPBCellTopViewDelegate> pbDelegate() const;
    bool isFirstFloor() const;
    std::shared_ptr<ui::Button> makePanelButton(const ui::Rect& frame, void (ZQCPBCellTopView::*action)());
    ui::Rect closedPanelFrame() const;

    std::shared_ptr<ui::Label> floorNumLable_;
    std::shared_ptr<ui::ImageView> floorOwnerImageView_;
    std::shared_ptr<ui::Button> favoriteAndCommentBtn_;
    std::shared_ptr<ui::ImageView> favoriteAndCommentView_;
    std::shared_ptr<ui::Button> favorBtn_;
    std::shared_ptr<ui::Button> firstPanelButton_;
    bool isFloorPbCell_ = false;
    bool shouldHideFavoriteAndCommentBtn_ = false;
    bool btnExpanded_ = false;
    bool isAnimate_ = false;
    int64_t clickNum_ = 0;
};
