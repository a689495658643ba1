/*
 * Sends two kinds of place request through one shared send() and keeps the latest answer of each
 * kind. The class given to send() tells the base model what to parse the answer into, and
 * handleParsedData later uses the object's type to choose the field it fills. The placesOf()
 * helpers turn either answer into a plain list.
 */
#include "app/services/ZQCLocationModel.h"

#include "app/items/ZQCLocationInfoIDL.h"
#include "app/items/ZQCLocationSuggestionIDL.h"

namespace {

// Entries that are not a ZQCLocationItem are skipped and the rest keep their order; a missing list
// gives an empty result.
std::vector<std::shared_ptr<ZQCLocationItem>> placesIn(const std::shared_ptr<base::Array>& list) {
    std::vector<std::shared_ptr<ZQCLocationItem>> places;
    if (!list)
        return places;
    for (const auto& value : *list)
        if (auto place = value.objectAs<ZQCLocationItem>())
            places.push_back(std::move(place));
    return places;
}

} // namespace

void ZQCLocationModel::send(const char* path, int64_t command, const base::ClassInfo& answer,
                            const std::shared_ptr<base::Dictionary>& params) {
    if (isLoading())
        return;
    // Address, parameters, command and answer class all belong to the one model, so they are set
    // only after the loading check and before the load starts.
    setAddress(std::string(path));
    setParams(params ? params : base::Dictionary::create());
    setRequestCMD(command);
    setParseDataClassType(&answer);
    loadWithLongConnection(kLongThenHttp);
}

void ZQCLocationModel::loadPositionsWithParams(const std::shared_ptr<base::Dictionary>& params) {
    send(kPositionsPath, kPositionsCommand, ZQCLocationInfoIDL::staticClassInfo(), params);
}

void ZQCLocationModel::loadSuggestionsWithParams(const std::shared_ptr<base::Dictionary>& params) {
    send(kSuggestionsPath, kSuggestionsCommand, ZQCLocationSuggestionIDL::staticClassInfo(), params);
}

// An item of neither type, or null, leaves both earlier answers in place.
void ZQCLocationModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto positions = std::dynamic_pointer_cast<ZQCLocationInfoIDL>(item))
        locationPositionsInfo_ = std::move(positions);
    else if (auto suggestions = std::dynamic_pointer_cast<ZQCLocationSuggestionIDL>(item))
        locationSuggestionsInfo_ = std::move(suggestions);
}

std::vector<std::shared_ptr<ZQCLocationItem>> ZQCLocationModel::placesOf(const ZQCLocationInfoIDL* info) {
    return info ? placesIn(info->positionInfo) : std::vector<std::shared_ptr<ZQCLocationItem>>{};
}

std::vector<std::shared_ptr<ZQCLocationItem>> ZQCLocationModel::placesOf(const ZQCLocationSuggestionIDL* info) {
    return info ? placesIn(info->positionInfo) : std::vector<std::shared_ptr<ZQCLocationItem>>{};
}
