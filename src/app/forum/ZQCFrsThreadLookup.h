#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class ZQCFrsDataItem;
class ZQCFrsModel;

// Finds a thread of a forum page's list again by its id. Manager steps keep
// the id of the thread they were asked for and look it up at each step, so a
// list that changed meanwhile never makes a command act on another thread.
namespace ZQCFrsThreadLookup {

// The thread of `id` in the model's list and its row, or nothing and -1.
std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const ZQCFrsModel& model, const std::string& id);

} // namespace ZQCFrsThreadLookup
