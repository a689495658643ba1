#pragma once

#include "app/items/ZQCLocationItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <vector>

class ZQCLocationInfoIDL;
class ZQCLocationSuggestionIDL;

// The place requests, over the long connection and over HTTP when it cannot
// carry them: the places near a position (303017, "lat" and "lng") and the
// places whose name matches a text (303018, "addr_name"). A request asked
// while one of this model loads is dropped.
class ZQCLocationModel final : public ZQCBaseModel {
public:
    static constexpr int64_t kPositionsCommand = 303017;
    static constexpr int64_t kSuggestionsCommand = 303018;
    static constexpr const char* kPositionsPath = "/c/s/getPoisByLocation";
    static constexpr const char* kSuggestionsPath = "/c/s/getSuggestionByAddrName";

    static std::shared_ptr<ZQCLocationModel> create() { return std::make_shared<ZQCLocationModel>(); }

    void loadPositionsWithParams(const std::shared_ptr<base::Dictionary>& params);
    void loadSuggestionsWithParams(const std::shared_ptr<base::Dictionary>& params);

    // The last answers of each kind.
    const std::shared_ptr<ZQCLocationInfoIDL>& locationPositionsInfo() const { return locationPositionsInfo_; }
    const std::shared_ptr<ZQCLocationSuggestionIDL>& locationSuggestionsInfo() const {
        return locationSuggestionsInfo_;
    }
    void setLocationSuggestionsInfo(std::shared_ptr<ZQCLocationSuggestionIDL> info) {
        locationSuggestionsInfo_ = std::move(info);
    }

    // The places of an answer, in order.
    static std::vector<std::shared_ptr<ZQCLocationItem>> placesOf(const ZQCLocationInfoIDL* info);
    static std::vector<std::shared_ptr<ZQCLocationItem>> placesOf(const ZQCLocationSuggestionIDL* info);

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    void send(const char* path, int64_t command, const base::ClassInfo& answer,
              const std::shared_ptr<base::Dictionary>& params);

    std::shared_ptr<ZQCLocationInfoIDL> locationPositionsInfo_;
    std::shared_ptr<ZQCLocationSuggestionIDL> locationSuggestionsInfo_;
};
