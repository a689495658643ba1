#pragma once

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// The question "which thread does this thread page show?", sent on the
// message bus as kCommand; the thread page's task answers with a dictionary
// holding the id under "threadId".
class ZQCThreadIdQuery : public base::Object {
public:
    static constexpr int64_t kCommand = 3001004;
    static constexpr const char* kThreadPageClassName = "ZQCPBViewController";

    // Not kept alive by the query.
    std::weak_ptr<ui::ViewController> pbViewController;

    // The id the thread page's task answers; nothing without a task or an
    // answer.
    static std::optional<std::string> threadIdOf(const std::shared_ptr<ui::ViewController>& pbViewController);

    BASE_OBJECT(ZQCThreadIdQuery, base::Object)
};
