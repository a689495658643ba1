#pragma once

#include "app/thread/ZQCPBCell.h"

#include <functional>
#include <memory>
#include <vector>

class ZQCActivityInfoView;
class ZQCPBNewsInfoItem;
class ZQCPBNewsInfoView;

namespace base {
class Notification;
}

namespace ui {
class Button;
class Label;
} // namespace ui

// The thread's first floor shown above the list of floors as the table's
// header: the post cell's author bar, content, bubble, tail, place line and
// signature laid out in one top-to-bottom pass, under the thread's title
// area (title with its live, top, good and activity marks), the live
// thread's discussion button, the activity badge and button, the forum
// managers' bar, the posts appended later, the way back to normal order, the
// likers' portraits and the news strip. Main thread.
class ZQCPBTopView final : public ZQCPBCell {
public:
    static constexpr long kLiveIconTag = 2004;
    static constexpr long kTopIconTag = 20002;
    static constexpr long kGoodIconTag = 20001;
    static constexpr long kTitleLabelTag = 20003;
    static constexpr long kLiveBottomLineTag = 4005;
    static constexpr long kTag = 5001;

    static std::shared_ptr<ZQCPBTopView> create();
    ~ZQCPBTopView() override;

    const std::shared_ptr<ui::View>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& pbLiveBtn() const { return pbLiveBtn_; }
    const std::shared_ptr<ui::View>& forumManagerVeiw() const { return forumManagerVeiw_; }
    const std::shared_ptr<ui::Button>& goodBtn() const { return goodBtn_; }
    const std::shared_ptr<ui::Button>& topBtn() const { return topBtn_; }
    const std::vector<std::shared_ptr<ui::View>>& addViewArr() const { return addViewArr_; }
    const std::shared_ptr<ui::Button>& activityButton() const { return activityButton_; }
    const std::shared_ptr<ui::View>& activityBadge() const { return activityBadge_; }
    const std::shared_ptr<ui::View>& positiveLookPostBtn() const { return positiveLookPostBtn_; }
    const std::shared_ptr<ZQCPBNewsInfoView>& newsInfoView() const { return newsInfoView_; }
    const std::shared_ptr<ui::View>& favorListView() const { return favorListView_; }

    void setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item) override;
    void setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item, const std::shared_ptr<ZQCPBNewsInfoItem>& news);
    void setupHeaderViewLayout();
    void reloadTitleView();
    void reloadLiveViewWithYosition(double y);
    void reloadActivityInfoViewWithYosition(double y);
    void reloadFroumManager();
    void setGoodBtnTitle(const std::string& title);
    void setTopBtnTitle(const std::string& title);
    void clickForum();
    void openActivityUrl();
    void favorInfoChanged(const base::Notification& notification);
    void onFavorRequestFailedNotification(const base::Notification& notification);
    // Told the new height each time the header grows or shrinks, so that the
    // list under it can follow.
    void setHeightChangeHandler(std::function<void(double)> handler) { heightChangeHandler_ = std::move(handler); }

protected:
    bool laysOutOwnLines() const override { return false; }
    void frameDidChange(const ui::Rect& oldFrame) override;

private:
    ZQCPBTopView();
    void setUp() override;
    void bindTop(const std::shared_ptr<ZQCPBCellItem>& item);
    std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame, const std::string& title,
                                              void (ZQCPBTopView::*action)());
    void clickManagerBtn();
    void clickGoodBtn();
    void clickTopBtn();
    void clickLiveBtn();
    void normalLookPost();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ZQCActivityInfoView> titleActivityView_;
    std::shared_ptr<ui::Button> pbLiveBtn_;
    std::shared_ptr<ui::View> forumManagerVeiw_;
    std::shared_ptr<ui::Button> goodBtn_;
    std::shared_ptr<ui::Button> topBtn_;
    std::vector<std::shared_ptr<ui::View>> addViewArr_;
    std::shared_ptr<ui::Button> activityButton_;
    std::shared_ptr<ui::View> activityBadge_;
    std::shared_ptr<ZQCPBNewsInfoView> newsInfoView_;
    std::shared_ptr<ui::View> favorListView_;
    std::shared_ptr<base::ObserverToken> favorToken_;
    std::shared_ptr<base::ObserverToken> favorFailedToken_;
    std::function<void(double)> heightChangeHandler_;
};
