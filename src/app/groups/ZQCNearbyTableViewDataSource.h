#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"

#include <memory>

// The nearby groups by business area: one section per area, named by its
// `headerText`, holding ZQCNearbyTableViewItems. An area that goes on in the
// next page stays one section. Its empty state says that the list needs the
// location service.
class ZQCNearbyTableViewDataSource final : public ZQCTableViewDataSource {
public:
    static constexpr const char* kLocationOffText = "开启定位服务后，才能查看附近群组。请在手机系统的“设置->隐私->"
                                                    "定位服务”中打开定位服务，并允许Zequa使用定位服务。";

    static std::shared_ptr<ZQCNearbyTableViewDataSource> create() {
        return std::make_shared<ZQCNearbyTableViewDataSource>();
    }

    // Appends the areas (ZQCBusinessItems) in order, an area named as the
    // last section joining that section.
    void setDataSourceArray(const std::shared_ptr<base::Array>& areas);
    // The same after removing every section.
    void setDataSourceArrayAndClean(const std::shared_ptr<base::Array>& areas);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
    std::shared_ptr<const ui::Image> imageForEmpty() override;
    ui::Rect imageForEmptyRect() override { return {10, 150, 104, 104}; }
    std::optional<std::string> titleForEmpty() override { return std::string(kLocationOffText); }
    ui::Rect titleForEmptyRect() override;
};
