#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZQCFrsDataItem;
class ZQCFrsModel;

namespace base {
class Array;
}

// What the forum pages' manager steps share. They keep the id of the thread
// they were asked for and find it again at each step, so a list that changed
// meanwhile never makes a command act on another thread.
namespace ZQCFrsManagerHelpers {

// The manager sheet's buttons for a thread of someone else; a thread of the
// user's own has no ban button, so the buttons after delete move up one.
enum SheetAction : long { kSheetDelete = 0, kSheetBan = 1, kSheetTop = 2, kSheetGood = 3 };

// Whether the logged-in user wrote the thread.
bool isOwnThread(const ZQCFrsDataItem& thread);
bool isGood(const ZQCFrsDataItem& thread);
// The sheet's titles: delete, ban (not for one's own thread) and, for a
// chief manager, pin or unpin and good or ungood.
std::vector<std::string> managerSheetTitles(const ZQCFrsModel& model, const ZQCFrsDataItem& thread);
// The action of the sheet's button `buttonIndex` for the thread.
long sheetAction(const ZQCFrsDataItem& thread, long buttonIndex);

// The thread of `id` in the model's list and its row, or nothing and -1.
std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const ZQCFrsModel& model, const std::string& id);
// The forum's good classes as new items, so that the row the good-class
// sheet writes into the chosen one never reaches the forum record.
std::shared_ptr<base::Array> goodClassCopies(const std::shared_ptr<base::Array>& classes);

} // namespace ZQCFrsManagerHelpers
