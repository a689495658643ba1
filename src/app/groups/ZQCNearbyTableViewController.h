#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCMessageData;
class ZQCNearbyGroupListIDL;
class ZQCNearbyGroupListIDLCache;
class ZQCNearbyTableViewDataSource;

namespace ui {
class Button;
class NavigationController;
} // namespace ui

// "附近群组": the groups around the device by business area, from its
// position and the IM server (103009, pages 30 groups apart). The last
// search stays an hour in the application's cache, so a screen opened within
// the hour pages through it without asking; further pages are asked for
// once the cached ones are shown. "建群" starts creating a group with the
// user's rights (103003).
class ZQCNearbyTableViewController final : public ZQCTableViewController {
public:
    static constexpr int64_t kNearbyCommand = 103009;
    static constexpr int64_t kUserGroupsCommand = 103003;
    static constexpr int64_t kPageStride = 30;
    static constexpr const char* kLocateFailedText = "定位失败，请稍后再试";
    static constexpr const char* kNetworkErrorText = "网络错误，请重新再试";
    static constexpr double kSectionHeaderHeight = 20;

    static std::shared_ptr<ZQCNearbyTableViewController>
    pushNearbyTableViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    static std::shared_ptr<ZQCNearbyTableViewController> create();
    ~ZQCNearbyTableViewController() override;

    double currentLat() const { return currentLat_; }
    double currentLng() const { return currentLng_; }
    int64_t currentPageIdx() const { return currentPageIdx_; }
    bool isCacheModel() const { return isCacheModel_; }
    const std::shared_ptr<ZQCNearbyGroupListIDLCache>& nearbyGroupListIDLCache() const {
        return nearbyGroupListIDLCache_;
    }
    const std::shared_ptr<ui::Button>& createGroupButton() const { return createGroupButton_; }
    std::shared_ptr<ZQCNearbyTableViewDataSource> nearbyDataSource() const;

    void sendRequestWithCurrentPageFirstTime(bool firstTime);
    void loadDataFromGroupListIDL(const std::shared_ptr<ZQCNearbyGroupListIDL>& answer);
    void createGroupButtonClick();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void createDataSource() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    ZQCTableOperations answeredOperations() const override;
    void pullDownToRefreshAction() override;
    void pullUpToRefreshAction() override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    std::shared_ptr<ZQCNearbyTableViewController> self();
    void startUp();
    void showLocationRefused();
    void stopPulls();
    void detach();

    double currentLat_ = 0;
    double currentLng_ = 0;
    int64_t currentPageIdx_ = 0;
    bool isCacheModel_ = false;
    std::shared_ptr<ZQCNearbyGroupListIDLCache> nearbyGroupListIDLCache_;
    std::shared_ptr<ui::Button> createGroupButton_;
};
