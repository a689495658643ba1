#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZQCMedalBannerView;
class ZQCUserItem;
class ZQCZShowIcon;

// What the side menu's header asks of its owner.
class ZQCSideMenuHeaderViewDelegate {
public:
    virtual ~ZQCSideMenuHeaderViewDelegate() = default;
    // The portrait was tapped.
    virtual void jumpToPersonalProfile() {}
    // The medals were tapped.
    virtual void clickMedal() {}
};

// The side menu's header: the user's round portrait (with the personal
// page's news dot), the name below it between the member icon on its left
// and the sex icon on its right, the medals under the name and a hairline
// at the bottom. Main thread only.
class ZQCSideMenuHeaderView final : public ui::View {
public:
    static constexpr double kPortraitSide = 71;
    static constexpr double kNameGap = 10;
    static constexpr double kNameHeight = 20;
    static constexpr double kSexSide = 18;
    static constexpr double kIconGap = 5;
    static constexpr double kMedalGap = 9;
    static constexpr double kMedalCentreShift = 2;
    static constexpr const char* kPlaceholderKey = "avatar_poto_defaul140";

    static std::shared_ptr<ZQCSideMenuHeaderView> create(const ui::Rect& frame);
    // The menu's lines: one pixel of the screen.
    static double hairline();

    // Held weakly.
    void setDelegate(std::weak_ptr<ZQCSideMenuHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The user as the server (or the short-record cache) gives it: the
    // portrait fills in, the name (the account's when it shows none), the
    // member icon, the sex and the medals.
    void bindUserInfoModelWithItem(const std::shared_ptr<ZQCUserItem>& user);
    // The user of the profile cache, or nothing: the placeholder and the
    // account's name, coloured by the member flag of the login.
    void updateHeaderViewWithCacheUserItem(const std::shared_ptr<ZQCUserItem>& user);
    // The portrait filled in again.
    void validatePortraitImageView();
    // The personal page's news dot.
    void updateHeaderViewBadge();

    void layoutSubviews() override;

    const std::shared_ptr<ui::Button>& portraitButton() const { return portraitButton_; }
    const std::shared_ptr<ui::ImageView>& portraitImageView() const { return portraitImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ZQCZShowIcon>& zshowIcon() const { return zshowIcon_; }
    const std::shared_ptr<ui::ImageView>& sexImageView() const { return sexImageView_; }
    const std::shared_ptr<ZQCMedalBannerView>& medalBanner() const { return medalBanner_; }
    const std::shared_ptr<ui::View>& headBadge() const { return headBadge_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

private:
    explicit ZQCSideMenuHeaderView(const ui::Rect& frame) : ui::View(frame) {}

    void bindHeaderViewData();
    void showName(const std::string& name, bool member);
    void showSex(const std::optional<std::string>& sex);
    void showMedals(const std::shared_ptr<ZQCUserItem>& user);
    // Places the name, the icons beside it and the medals under it.
    void placeAroundName();
    double portraitLeft() const;

    std::weak_ptr<ZQCSideMenuHeaderViewDelegate> delegate_;
    std::shared_ptr<ui::Button> portraitButton_;
    std::shared_ptr<ui::ImageView> portraitImageView_;
    std::shared_ptr<ZQCZShowIcon> zshowIcon_;
    std::shared_ptr<ui::ImageView> sexImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::View> headBadge_;
    std::shared_ptr<ZQCMedalBannerView> medalBanner_;
};
