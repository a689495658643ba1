#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <optional>
#include <string>

// A user's name and token as the legacy store archived them, one archive per
// user id; read only when migrating.
class UserAccountDef : public base::Object {
public:
    std::optional<std::string> uName;
    std::optional<std::string> uZqs;

    bool supportsCoding() const override { return true; }
    // Keys "uname" and "uzqs".
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(UserAccountDef, base::Object, uName, uZqs)
};
