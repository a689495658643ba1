/*
 * Answers one message command for a test: while the object lives, a task registered with the
 * shared message manager stores each message's data config and replies with an empty value. Tests
 * then read the configs in arrival order, or only the newest.
 */
#pragma once

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/Value.h"

#include <memory>
#include <vector>

namespace zqtest {

// A screen command answered by a stand-in that keeps what it was sent.
class ScreenCommandRecorder {
public:
    explicit ScreenCommandRecorder(int64_t command) {
        task_ = std::make_shared<MXPCustomMessageTaskConfig>(
            command, [this](const std::shared_ptr<MXPRequestMessage>& message) {
                configs.push_back(message->dataConfig);
                return std::static_pointer_cast<MXPResponsedMessage>(
                    std::make_shared<MXPCustomResponsedMessage>(message, base::Value()));
            });
        MXPMessageManager::sharedInstance()->registerTaskConfig(task_);
    }
    ~ScreenCommandRecorder() { MXPMessageManager::sharedInstance()->unregisterTaskConfig(task_); }
    // The registered handler captures `this`, so a copy would share the task while its own list
    // stayed empty, and both destructors would unregister it.
    ScreenCommandRecorder(const ScreenCommandRecorder&) = delete;
    ScreenCommandRecorder& operator=(const ScreenCommandRecorder&) = delete;

    template <class T> std::shared_ptr<T> last() const {
        return configs.empty() ? nullptr : configs.back().objectAs<T>();
    }

    std::vector<base::Value> configs;

private:
    std::shared_ptr<MXPCustomMessageTaskConfig> task_;
};

} // namespace zqtest
