/*
 * Answers the two place commands from a fixed list of sample places. ProtobufCommands::serve
 * decodes and checks each call, the lambdas here read its signed parameters as text and return
 * JSON, and serve turns that JSON into the reply message. Nothing here changes after start, so the
 * handlers need no lock.
 */
#include "peer/PlaceCommands.h"

#include "peer/ProtobufCommands.h"
#include "peer/Server.h"

#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace peer {

namespace {

using base::Dictionary;

constexpr size_t kNearbyPlaces = 2;

// Scans in order, so the first parameter of that name wins; decode lists the payload's fields
// before those of the common block.
std::optional<std::string> placeParam(const ProtobufCommands::Decoded& decoded, std::string_view name) {
    for (const auto& [key, value] : decoded.signedParams)
        if (key == name)
            return value;
    return std::nullopt;
}

std::optional<double> coordinate(const std::optional<std::string>& text, double limit) {
    if (!text || text->empty())
        return std::nullopt;
    double value = 0;
    const auto* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, value);
    // The whole text must be one number within the limit, bounds included: with limit 90, "90"
    // passes while "90.5" and "30.2x" do not. from_chars also reads "nan" and "inf", and a NaN
    // would slip past the limit comparison, hence the isfinite test.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

std::string placeReply(std::shared_ptr<Dictionary> data) {
    auto reply = Dictionary::create({{"error", Dictionary::create({{"errorno", 0}})}, {"data", data}});
    // If writing fails, "{}" still parses as a reply, one with no fields set.
    return base::Json::write(base::Value(reply)).value_or("{}");
}

std::string placeFailure() {
    auto reply = Dictionary::create({{"error", Dictionary::create({{"errorno", 110001}, {"usermsg", "参数错误"}})}});
    return base::Json::write(base::Value(reply)).value_or("{}");
}

} // namespace

const std::vector<PlaceCommands::Place>& PlaceCommands::samplePlaces() {
    static const std::vector<Place> places = {
        {"湖畔书店", "湖滨路 1 号", "sn-1", "30.259244", "120.130903"},
        {"中心广场", "人民路 8 号", "sn-2", "30.262101", "120.135842"},
        {"湖滨咖啡馆", "湖滨路 12 号", "sn-3", "30.258710", "120.131620"},
        {"城市图书馆", "文化街 20 号", "sn-4", "30.265380", "120.142770"},
    };
    return places;
}

void PlaceCommands::install(Server& server, const std::string& signSuffix) {
    server.route(kPositionsPath, kPositionsCommand,
                 ProtobufCommands::serve(signSuffix, [](const ProtobufCommands::Decoded& decoded) {
                     if (!coordinate(placeParam(decoded, "lat"), 90) || !coordinate(placeParam(decoded, "lng"), 180))
                         return placeFailure();
                     auto list = base::Array::create();
                     // The two nearest of the sample places.
                     for (size_t i = 0; i < kNearbyPlaces; ++i) {
                         // The position is only validated, not compared: each valid call gets the
                         // first two entries in list order. The list must therefore keep at least
                         // kNearbyPlaces entries, as the index is unchecked.
                         const auto& place = samplePlaces()[i];
                         list->add(base::Value(
                             Dictionary::create({{"name", place.name}, {"addr", place.addr}, {"sn", place.sn}})));
                     }
                     return placeReply(Dictionary::create({{"formatted_address", "湖滨路"}, {"poi_info", list}}));
                 }));
    server.route(kSuggestionsPath, kSuggestionsCommand,
                 ProtobufCommands::serve(signSuffix, [](const ProtobufCommands::Decoded& decoded) {
                     const auto text = placeParam(decoded, "addr_name");
                     if (!text || text->empty())
                         return placeFailure();
                     auto list = base::Array::create();
                     // Matches a plain, case-sensitive substring of the name or the address and
                     // keeps list order. For example "湖滨" finds sn-1 by its address and sn-3 by
                     // its name. A text that matches nothing is still a success, with an empty
                     // "poi_info".
                     for (const auto& place : samplePlaces())
                         if (place.name.find(*text) != std::string::npos || place.addr.find(*text) != std::string::npos)
                             list->add(base::Value(Dictionary::create(
                                 {{"lat", place.lat}, {"lng", place.lng}, {"name", place.name}, {"sn", place.sn}})));
                     return placeReply(Dictionary::create({{"poi_info", list}}));
                 }));
}

} // namespace peer
