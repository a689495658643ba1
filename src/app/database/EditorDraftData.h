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
    // 1 for a thread draft of the thread composer.
    int32_t itemType = 0;

    BASE_OBJECT(EditorDraftData, base::Object, content, roravaContent, title, fid, tid, pid, date, itemType)
};
