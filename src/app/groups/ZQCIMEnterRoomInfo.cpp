/*
 * Converts the room information to a dictionary value and back. Both directions use the same five
 * keys, so a renamed key has to change in both.
 */
#include "app/groups/ZQCIMEnterRoomInfo.h"

#include <limits>

namespace {

// Clamps instead of wrapping: -5 or a non-number gives 0, and 5000000000 gives 4294967295.
uint32_t infoSeconds(const base::Value& value) {
    const int64_t seconds = value.isNumber() ? value.int64Value() : 0;
    if (seconds <= 0)
        return 0;
    return seconds > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(seconds);
}

// Keeps "absent" apart from "empty": a non-string becomes nullopt, an empty string stays a set
// text.
std::optional<std::string> infoText(const base::Value& value) {
    return value.isString() ? std::optional<std::string>(value.stringOr()) : std::nullopt;
}

} // namespace

base::Value ZQCIMEnterRoomInfo::toValue() const {
    // Widened to int64_t because the upper half of uint32_t would not fit a signed 32-bit number.
    auto dictionary = base::Dictionary::create({{"durationTime", base::Value(static_cast<int64_t>(durationTime))},
                                                {"silenceTime", base::Value(static_cast<int64_t>(silenceTime))}});
    // Unset texts are left out, so fromValue() reads them back as unset.
    if (groupId)
        dictionary->set("groupId", *groupId);
    if (topicTitle)
        dictionary->set("topicTitle", *topicTitle);
    if (topicContent)
        dictionary->set("topicContent", *topicContent);
    return base::Value(dictionary);
}

std::shared_ptr<ZQCIMEnterRoomInfo> ZQCIMEnterRoomInfo::fromValue(const base::Value& value) {
    const auto* dictionary = value.dictionaryView();
    if (!dictionary)
        return nullptr;
    auto info = std::make_shared<ZQCIMEnterRoomInfo>();
    info->groupId = infoText(dictionary->lookup("groupId"));
    info->durationTime = infoSeconds(dictionary->lookup("durationTime"));
    info->silenceTime = infoSeconds(dictionary->lookup("silenceTime"));
    info->topicTitle = infoText(dictionary->lookup("topicTitle"));
    info->topicContent = infoText(dictionary->lookup("topicContent"));
    return info;
}
