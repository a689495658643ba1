#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include "app/services/ZQCLBSServiceDelegate.h"

#include "platform/services/Location.h"
#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCLBSService;
class ZQCLocationView;
class ZQCQueryGroupPlaceItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Step "1/4": where the device was found and which business zone the group
// takes there. The strip retries a failed locating, explains a refused one
// and, once the place is known, opens the place editor. The user may go on
// without a place: the group is then created without one.
class ZQCGroupLocationSetViewController final : public ZQCCreateGroupFlowBaseViewController,
                                                public ZQCLBSServiceDelegate,
                                                public ui::AlertViewDelegate {
public:
    static constexpr const char* kRefusedAlertTitle = "开启定位后才能使用";
    static constexpr const char* kRefusedAlertMessage =
        "请在手机系统的“设置->隐私->定位服务”中打开定位服务，并允许Zequa使用定位服务";

    static std::shared_ptr<ZQCGroupLocationSetViewController> create();
    ~ZQCGroupLocationSetViewController() override;

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& sloganLabel() const { return sloganLabel_; }
    const std::shared_ptr<ZQCLocationView>& locationView() const { return locationView_; }
    const std::shared_ptr<ui::Button>& btnEditPlace() const { return btnEditPlace_; }
    int32_t state() const { return state_; }
    const std::shared_ptr<ZQCLBSService>& lbsService() const { return lbsService_; }
    // Nothing until the place is known.
    const std::optional<services::LocationCoordinate>& locationInfo() const { return locationInfo_; }
    const std::shared_ptr<ZQCQueryGroupPlaceItem>& placeInfo() const { return placeInfo_; }
    const std::string& positon() const { return positon_; }
    bool hidePosition() const { return hidePosition_; }
    // The refused-location alert while it is up.
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }

    // What the place editor hands back.
    void savePosition(const std::string& position, const std::optional<std::string>& businessZone, bool hide);
    // Writes the place into the shared parameters once it is known.
    void updateParams();

    void viewDidLoad() override;
    void navRightItemButtonClick(ui::Button& button) override;

    // ZQCLBSServiceDelegate
    void zqcLBSServiceDidChangeToState(ZQCLBSService& service, int32_t state) override;

private:
    ZQCGroupLocationSetViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemNext) {}

    void prepare();
    void refreshFromService();
    void layoutPage();
    void showState();
    void locationViewTapped();
    void willEnterForeground();

    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> sloganLabel_;
    std::shared_ptr<ZQCLocationView> locationView_;
    std::shared_ptr<ui::Button> btnEditPlace_;
    int32_t state_ = 0;
    std::shared_ptr<ZQCLBSService> lbsService_;
    std::optional<services::LocationCoordinate> locationInfo_;
    std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo_;
    std::string positon_;
    bool hidePosition_ = false;
    std::shared_ptr<ui::AlertView> alert_;
};
