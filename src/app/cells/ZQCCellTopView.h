#pragma once

#include "app/widgets/ZQCImageView.h"

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCCellTopView;
class ZQCLevelIconView;
class ZQCMedalBannerView;
class ZQCPBTopViewItem;
class ZQCZShowIcon;

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
} // namespace ui

// What the author line tells its owner; every message optional. Held weakly.
class ZQCCellTopViewDelegate {
public:
    virtual ~ZQCCellTopViewDelegate() = default;
    virtual void clickUserPortrait(ZQCImageView& /*portrait*/) {}
    virtual void clickUserName() {}
    virtual void clickMedal() {}
    // Sent by the thread page's floor author line, never by this view.
    virtual void managerPost() {}
    // The activity-thread row of the forum page, whose narrow-screen layout
    // keeps long names clear of its medals.
    virtual bool isActivityThreadCell() const { return false; }
};

// The author line of a thread row or a floor: portrait, decoration icons,
// name, the manager or level badge, the sex icon, the medal row and the time
// under the name. It is bound with an author record and hands taps to its
// delegate; it opens nothing itself. Main thread.
class ZQCCellTopView : public ui::View, public ZQCImageViewDelegate {
public:
    static constexpr uint64_t kPortraitType = 4;
    static constexpr double kLeftMargin = 15;

    // The portrait shows unless the notice setting's titleShow is 1.
    static std::shared_ptr<ZQCCellTopView> create(const ui::Rect& frame = {});
    static std::shared_ptr<ZQCCellTopView> create(const ui::Rect& frame, bool showImage);

    // 44 for every record.
    static double cellTopViewHeight(const ZQCPBTopViewItem* item);

    bool isShowProfileImage() const { return isShowProfileImage_; }
    const std::shared_ptr<ZQCImageView>& portraitImageView() const { return portraitImageView_; }
    const std::shared_ptr<ZQCZShowIcon>& zshowIcon() const { return zshowIcon_; }
    const std::shared_ptr<ui::Label>& nameLable() const { return nameLable_; }
    const std::shared_ptr<ui::Button>& nameBtn() const { return nameBtn_; }
    const std::shared_ptr<ui::Label>& timeLable() const { return timeLable_; }
    const std::shared_ptr<ZQCLevelIconView>& levelIconView() const { return levelIconView_; }
    const std::shared_ptr<ui::ImageView>& forumManagerImageView() const { return forumManagerImageView_; }
    // Made at the first bind.
    const std::shared_ptr<ui::ImageView>& userSexImageView() const { return userSexImageView_; }
    const std::shared_ptr<ZQCMedalBannerView>& medalBanner() const { return medalBanner_; }
    const std::shared_ptr<ZQCPBTopViewItem>& topItem() const { return topItem_; }
    std::shared_ptr<ZQCCellTopViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCCellTopViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Binds the record with a portrait `portraitWidth` points wide. A null
    // record changes nothing; a record whose portrait address cannot be made
    // shows the placeholder portrait.
    virtual void bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth);
    void reloadUserInfo(const ZQCPBTopViewItem& item);
    void reloadMedalBanner(const ZQCPBTopViewItem& item);
    static bool authorHasGirlMedalWithItem(const ZQCPBTopViewItem& item);
    void setZshowFrom(std::optional<std::string> source);

    void handleClickImageView(ZQCImageView& view) override;
    void clickProfile();
    void userNameTapped();
    void jumpToBadgeDetail();

protected:
    ZQCCellTopView(const ui::Rect& frame, bool showImage) : ui::View(frame), isShowProfileImage_(showImage) {}
    void setupSubViews();

private:
    std::optional<std::string> portraitURL(const ZQCPBTopViewItem& item) const;

    bool isShowProfileImage_ = true;
    std::shared_ptr<ZQCImageView> portraitImageView_;
    std::shared_ptr<ZQCZShowIcon> zshowIcon_;
    std::shared_ptr<ui::Label> nameLable_;
    std::shared_ptr<ui::Button> nameBtn_;
    std::shared_ptr<ui::Label> timeLable_;
    std::shared_ptr<ZQCLevelIconView> levelIconView_;
    std::shared_ptr<ui::ImageView> forumManagerImageView_;
    std::shared_ptr<ui::ImageView> userSexImageView_;
    std::shared_ptr<ZQCMedalBannerView> medalBanner_;
    std::shared_ptr<ui::TapGestureRecognizer> medalTap_;
    std::weak_ptr<ZQCCellTopViewDelegate> delegate_;
    std::shared_ptr<ZQCPBTopViewItem> topItem_;
};
