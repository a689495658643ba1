#pragma once

#include "platform/base/Notification.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class ObserverToken;
}

namespace zqtest {

// Writes down, in order, every post of the given names on the default centre
// while it lives; the empty name stands for every name.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const std::vector<std::string>& names = {""});
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    const std::vector<base::Notification>& posts() const { return posts_; }
    std::vector<std::string> names() const;
    size_t count(std::string_view name) const;
    void clear() { posts_.clear(); }

private:
    std::vector<std::shared_ptr<base::ObserverToken>> tokens_;
    std::vector<base::Notification> posts_;
};

} // namespace zqtest
