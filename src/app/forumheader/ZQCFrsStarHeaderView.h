#pragma once

#include "app/forumheader/ZQCFrsHeaderView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFrsTopNoticeView;
class ZQCStarInfo;
class ZQCStarTimeView;

// The header of a star forum: the forum header's behaviour, with either the
// activity banner (head types 1 and 2) or the star's large top picture
// (head type 3) above a header row of its own, the star's head picture in
// place of the forum avatar and "粉丝" before the member count.
class ZQCFrsStarHeaderView : public ZQCFrsHeaderView {
public:
    static constexpr double kTopPictureHeight = 152;
    static constexpr int32_t kHeadPicturePixels = 142;

    static std::shared_ptr<ZQCFrsStarHeaderView> create(const ui::Rect& frame, int64_t headType);

    // "baInfo" (ZQCFrsBarInfo), "starInfo" (ZQCStarInfo) and "headInfo"
    // (ZQCActivityHeadInfo), and the membership flag.
    void bindStarData(const std::shared_ptr<base::Dictionary>& data, const std::optional<std::string>& membership);
    void initData() override;
    // The top area: source 2 the top picture, 1 the top area. Routes the
    // forum banner's link when the banner is of type 2.
    void jumpToStarBarLink(int64_t source);
    // The list's content offset; the header does not follow it.
    void scrollViewDidScroll(const ui::Point&) {}

    int64_t isOpen() const { return isOpen_; }
    int64_t isGet() const { return isGet_; }
    const std::optional<std::string>& num() const { return num_; }
    const std::shared_ptr<ZQCStarInfo>& starInfo() const { return starInfo_; }
    const std::shared_ptr<ZQCImageView>& starBaHeadView() const { return starBaHeadView_; }
    const std::shared_ptr<ZQCImageView>& starImgBgView() const { return starImgBgView_; }
    const std::shared_ptr<ui::View>& starTopTapView() const { return starTopTapView_; }
    // Slots for a fan-number countdown and a notice overlay; nothing fills
    // them yet.
    const std::shared_ptr<ZQCStarTimeView>& timeView() const { return timeView_; }
    void setTimeView(std::shared_ptr<ZQCStarTimeView> view) { timeView_ = std::move(view); }
    const std::shared_ptr<ZQCFrsTopNoticeView>& topNoticeView() const { return topNoticeView_; }
    void setTopNoticeView(std::shared_ptr<ZQCFrsTopNoticeView> view) { topNoticeView_ = std::move(view); }

    void layoutSubviews() override;

protected:
    using ZQCFrsHeaderView::ZQCFrsHeaderView;
    bool isStarBar() const override { return true; }
    void loadStarBarView() override;

private:
    std::shared_ptr<ZQCImageView> starBaHeadView_;
    std::shared_ptr<ZQCStarTimeView> timeView_;
    std::shared_ptr<ZQCFrsTopNoticeView> topNoticeView_;
    int64_t isOpen_ = 0;
    int64_t isGet_ = 0;
    std::optional<std::string> num_;
    std::shared_ptr<ZQCImageView> starImgBgView_;
    std::shared_ptr<ui::View> starTopTapView_;
    std::shared_ptr<ZQCStarInfo> starInfo_;
    std::optional<std::string> starHeadUrl_;
    std::optional<std::string> starTopUrl_;
};
