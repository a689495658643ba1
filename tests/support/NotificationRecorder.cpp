/*
 * Registers one observer for each given name, and all of them append to one list in the order they
 * are called; the queries read that list.
 */
#include "support/NotificationRecorder.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace zqtest {

// The callbacks keep this object's address, so the recorder must stay where it was built.
NotificationRecorder::NotificationRecorder(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const base::Notification& note) { posts_.push_back(note); }));
    }
}

std::vector<std::string> NotificationRecorder::names() const {
    std::vector<std::string> names;
    for (const auto& post : posts_)
        names.push_back(post.name());
    return names;
}

size_t NotificationRecorder::count(std::string_view name) const {
    return std::count_if(posts_.begin(), posts_.end(), [name](const auto& post) { return post.name() == name; });
}

} // namespace zqtest
