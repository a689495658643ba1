/*
 * Reads a passport login out of one keychain item. currentLoginModel() fetches the item's bytes,
 * and fromRecord() checks their size, parses them as JSON and picks out four texts. Reading and
 * judging are separate steps: a model can come back with fields missing, and isComplete() and the
 * narrower checks tell which of them are filled.
 */
#include "app/account/ZQCSharedLoginStore.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Json.h"
#include "platform/services/Keychain.h"

#include <string_view>

namespace {

std::optional<std::string> recordText(const base::Dictionary& record, std::string_view key) {
    const auto value = record.get(key);
    if (const auto* text = value.string())
        return *text;
    return std::nullopt;
}

} // namespace

namespace ZQCPassportLogin {

namespace {

// An absent text and an empty one count the same, so a record holding "" for a field is as
// incomplete as one without it.
bool filledText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

bool hasUid(const PAQILoginModel& model) {
    return filledText(model.uid);
}

bool hasUname(const PAQILoginModel& model) {
    return filledText(model.uname);
}

bool hasTicketAndPtoken(const PAQILoginModel& model) {
    return filledText(model.nxuss) && filledText(model.ptoken);
}

bool isComplete(const PAQILoginModel& model) {
    return hasUid(model) && hasUname(model) && hasTicketAndPtoken(model);
}

std::optional<PAQILoginModel> fromRecord(const base::Data& bytes) {
    // Checked before parsing, so an oversized item is never handed to the JSON parser; exactly
    // 16384 bytes still pass.
    if (bytes.size() > kMaxRecordBytes)
        return std::nullopt;
    const auto parsed = base::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const auto record = parsed.dictionary();
    if (!record)
        return std::nullopt;
    PAQILoginModel model;
    model.uid = recordText(*record, "uid");
    model.uname = recordText(*record, "uname");
    model.nxuss = recordText(*record, "nxuss");
    model.ptoken = recordText(*record, "ptoken");
    return model;
}

} // namespace ZQCPassportLogin

namespace ZQCSharedLoginStore {

std::optional<PAQILoginModel> currentLoginModel() {
    const auto match = services::Keychain::shared()->copyMatching({.service = kService, .account = kAccount});
    if (match.status != services::KeychainStatus::Success || !match.item)
        return std::nullopt;
    auto model = ZQCPassportLogin::fromRecord(match.item->data);
    // A failed lookup has already returned silently; this warns only about an item that was found
    // but is too long or is no JSON object.
    if (!model)
        MXP_WARNING(-1, "the shared login record is damaged; it is ignored");
    return model;
}

} // namespace ZQCSharedLoginStore
