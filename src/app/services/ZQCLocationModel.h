#pragma once

#include "app/items/ZQCLocationItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The places near a position: "/c/s/getPoisByLocation" with "lat" and
// "lng", answered with the formatted address and the list of places.
class ZQCLocationModel final : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/s/getPoisByLocation";

    struct PositionsInfo {
        std::optional<std::string> formattedAddress;
        std::vector<std::shared_ptr<ZQCLocationItem>> positionInfo;
    };

    static std::shared_ptr<ZQCLocationModel> create() { return std::make_shared<ZQCLocationModel>(); }

    // Nothing while a load runs.
    void loadPositionsWithParams(const std::shared_ptr<base::Dictionary>& params);
    const PositionsInfo& locationPositionsInfo() const { return locationPositionsInfo_; }

protected:
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;

private:
    PositionsInfo locationPositionsInfo_;
};
