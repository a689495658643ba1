#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

class ZQCQueryGroupPlaceItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The one-line location strip, 46 points high: an icon, what the locating
// has come to (or the place found) and, for a found place, an arrow that
// says the strip opens the place editor. Keeps no state but the place and
// the arrow flag; its owner passes the service's state.
class ZQCLocationView final : public ui::View {
public:
    static constexpr double kHeight = 46;
    static constexpr const char* kLocatingText = "定位中...";
    static constexpr const char* kRefusedText = "定位服务已关闭，请在开启后重试";
    static constexpr const char* kFailedText = "定位失败，点击重试";
    static constexpr const char* kNoPlaceText = "(未找到地点信息)";

    static std::shared_ptr<ZQCLocationView> create(const ui::Rect& frame, int32_t state,
                                                   std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo, bool showArrow);

    const std::shared_ptr<ZQCQueryGroupPlaceItem>& placeInfo() const { return placeInfo_; }
    // Used by the next layout.
    void setPlaceInfo(std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo) { placeInfo_ = std::move(placeInfo); }
    bool showArrow() const { return showArrow_; }

    const std::shared_ptr<ui::ImageView>& positionAreaBgView() const { return positionAreaBgView_; }
    const std::shared_ptr<ui::ImageView>& positionIcon() const { return positionIcon_; }
    const std::shared_ptr<ui::Label>& positionLabel() const { return positionLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowIcon() const { return arrowIcon_; }

    // Redraws icon, text and arrow for the service state.
    void layoutSubViewsWithLBSState(int32_t state);

private:
    ZQCLocationView(const ui::Rect& frame, std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo, bool showArrow);

    void createViews();

    std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo_;
    bool showArrow_ = false;
    std::shared_ptr<ui::ImageView> positionAreaBgView_;
    std::shared_ptr<ui::ImageView> positionIcon_;
    std::shared_ptr<ui::Label> positionLabel_;
    std::shared_ptr<ui::ImageView> arrowIcon_;
};
