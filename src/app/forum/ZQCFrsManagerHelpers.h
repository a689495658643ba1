#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class ZQCFrsDataItem;
class ZQCFrsModel;

namespace base {
class Array;
}

// What the forum pages' manager steps share. They keep the id of the thread
// they were asked for and find it again at each step, so a list that changed
// meanwhile never makes a command act on another thread.
namespace ZQCFrsManagerHelpers {

// The thread of `id` in the model's list and its row, or nothing and -1.
std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const ZQCFrsModel& model, const std::string& id);
// The forum's good classes as new items, so that the row the good-class
// sheet writes into the chosen one never reaches the forum record.
std::shared_ptr<base::Array> goodClassCopies(const std::shared_ptr<base::Array>& classes);

} // namespace ZQCFrsManagerHelpers
