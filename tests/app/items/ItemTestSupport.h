#pragma once

#include "mxp/core/MXPLog.h"
#include "platform/base/Value.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zqtest {

// The scalar properties a filled user item holds at their defaults, as JSON
// members, for expected trees that hold users.
inline constexpr const char* kUserScalars =
    R"("isMemberSelected": false, "clickLock": false, "roundStyleHeadImage": false, "itemSeparatorLocation": 0)";

// An item tree as plain values: each item becomes a dictionary of its own
// class's properties plus "@class", recursively through arrays, so a whole
// fill can be compared with JSON text.
base::Value plainTree(const base::Value& value);

// A new item of the registered class, filled from the JSON reply, as a
// plain tree (the start-up list registers the item classes).
base::Value filledTree(std::string_view className, std::string_view reply);

// One reply mapped onto a registered item class, and the plain tree (as
// JSON text) the fill must give.
struct FillCase {
    const char* name;
    const char* itemClass;
    const char* reply;
    const char* expected;
};

// Checks every case, each under its name. `expand`, when given, rewrites the
// expected text first, for cases that share long runs of fields.
void expectFills(std::span<const FillCase> cases, const std::function<std::string(std::string)>& expand = {});

// JSON text as values; fails the test when the text is not JSON.
base::Value json(std::string_view text);

// Collects the messages of MXP_WARNING for its lifetime.
class WarningRecorder {
public:
    WarningRecorder();
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

} // namespace zqtest
