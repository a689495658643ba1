/*
 * Maps a share card to a dictionary and back through one table of keys and member pointers, so
 * both directions always cover the same texts. A new plain text field needs only a row in the
 * table and its array size raised. Members outside the table, apart from the button, are not
 * carried: commonShareContent and theType, for example, come back with their defaults.
 */
#include "app/share/ZQCForumShareContent.h"

#include "platform/base/Value.h"

#include <array>
#include <utility>

namespace {

using ShareTextField = std::string ZQCForumShareContent::*;

// The record's texts under their keys ("button" stands apart: it may be
// missing).
const std::array<std::pair<const char*, ShareTextField>, 12> kShareTextFields = {{
    {"themeID", &ZQCForumShareContent::themeID},
    {"themeTitle", &ZQCForumShareContent::themeTitle},
    {"themeContent", &ZQCForumShareContent::themeContent},
    {"postID", &ZQCForumShareContent::postID},
    {"themeImageUrl", &ZQCForumShareContent::themeImageUrl},
    {"forumName", &ZQCForumShareContent::forumName},
    {"theNewThemeID", &ZQCForumShareContent::theNewThemeID},
    {"shareSource", &ZQCForumShareContent::shareSource},
    {"shareSourceIcon", &ZQCForumShareContent::shareSourceIcon},
    {"shareUrl", &ZQCForumShareContent::shareUrl},
    {"shareSourceUrl", &ZQCForumShareContent::shareSourceUrl},
    {"shareType", &ZQCForumShareContent::shareType},
}};

// Accepts integers as well as strings, so an id sent as 42 reads as "42"; a value of another kind
// counts as missing.
std::optional<std::string> shareTextOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    if (value.isInt())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

} // namespace

std::shared_ptr<ZQCForumShareContent>
ZQCForumShareContent::convertDic2ShareConetent(const base::Dictionary& dictionary) {
    auto content = std::make_shared<ZQCForumShareContent>();
    for (const auto& [key, field] : kShareTextFields)
        (*content).*field = shareTextOf(dictionary.lookup(key)).value_or("");
    // Stays nullopt when missing, unlike the table's fields, which fall back to an empty string,
    // so a card without a button differs from one whose button text is empty.
    content->button = shareTextOf(dictionary.lookup("button"));
    return content;
}

std::shared_ptr<base::Dictionary> ZQCForumShareContent::convertShareContent2Dic(const ZQCForumShareContent& content) {
    auto dictionary = base::Dictionary::create();
    // Empty texts are written too, so the table's keys are all present in the record.
    for (const auto& [key, field] : kShareTextFields)
        dictionary->set(key, content.*field);
    if (content.button)
        dictionary->set("button", *content.button);
    return dictionary;
}
