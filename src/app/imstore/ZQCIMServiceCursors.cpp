/*
 * Builds one row per group straight from the in-memory tables, holding the group's id and its
 * highest record id, or null when no messages are stored for it.
 */
#include "app/imstore/ZQCIMService.h"

#include "platform/base/StringNumbers.h"

#include <optional>

void ZQCIMService::getGroupIdAndLastMsgId(Delegate delegate, UserInfo userInfo) {
    auto rows = base::Array::create();
    for (const auto& group : tables_.groupList) {
        std::optional<int64_t> last;
        auto messages = tables_.groupMessages.find(group.groupId);
        if (messages != tables_.groupMessages.end()) {
            for (const auto& [recordId, row] : messages->second) {
                const int64_t id = base::longLongValue(recordId);
                // Ids are compared as numbers, so 10 beats 9; text order would put 9 last.
                if (!last || id > *last)
                    last = id;
            }
        }
        rows->add(base::Dictionary::create(
            {{"gid", group.groupId}, {"last_msgid", last ? base::Value(*last) : base::Value::null()}}));
    }
    answer(std::move(delegate), base::Value(rows), std::move(userInfo));
}
