#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// A saved draft of a new thread, one per forum. The draft store keeps the
// time stamp (its key), forum id, body and title.
class EditorDraftData : public base::Object {
public:
    std::optional<std::string> content;
    std::optional<std::string> roravaContent;
    std::optional<std::string> title;
    std::optional<std::string> fid;
    std::optional<std::string> tid;
    std::optional<std::string> pid;
    int64_t date = 0;
    // 0 read from the store, 1 made in this run, 2 changed in this run,
    // kDeleted deleted (never loaded or written again).
    int32_t itemType = 0;
    static constexpr int32_t kRead = 0;
    static constexpr int32_t kCreated = 1;
    static constexpr int32_t kChanged = 2;
    static constexpr int32_t kDeleted = 3;

    BASE_OBJECT(EditorDraftData, base::Object, content, roravaContent, title, fid, tid, pid, date, itemType)
};
