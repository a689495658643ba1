/*
 * Archives the name and token under fixed keys and reads them back through textFor, so a missing
 * key or a value that is not text empties the field, whatever it held before.
 */
#include "app/database/UserAccountDef.h"

#include "platform/base/Archive.h"

namespace {

std::optional<std::string> textFor(const base::KeyedUnarchiver& coder, std::string_view key) {
    base::Value value = coder.decode(key);
    if (const std::string* text = value.string())
        return *text;
    return std::nullopt;
}

} // namespace

void UserAccountDef::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encode("uname", base::Value(uName));
    coder.encode("uzqs", base::Value(uZqs));
}

void UserAccountDef::initWithCoder(const base::KeyedUnarchiver& coder) {
    uName = textFor(coder, "uname");
    uZqs = textFor(coder, "uzqs");
}
