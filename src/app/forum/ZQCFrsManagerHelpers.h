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
class Notification;
} // namespace base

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

inline constexpr const char* kManagerFailedText = "操作失败!";
inline constexpr double kManagerHudDelay = 0.1;

// A manager command's answer, named by the command's kind with "error_code"
// in its user info. A missing answer shows "操作失败!" on the next turn, a
// refused one 0.1 s later; both answer false.
bool managerAnswerSucceeded(const base::Notification& answer);

// What a command that succeeded did to the thread of `threadId`: pinning
// asks for the first page again; good marks, deletions and the rest rebuild
// the model's rows from what it holds (`rebuilt`: the page reloads its list).
// `verb` names it in the success toast; a ban is named only when
// `namesBans`, else it is "操作" like any other command.
struct ManagerOutcome {
    std::string verb;
    bool rebuilt = false;
};
ManagerOutcome applyManagerAnswer(ZQCFrsModel& model, const std::string& threadId, const std::string& kind,
                                  bool namesBans);
// "<verb>成功", 0.1 s later.
void showManagerSuccess(const std::string& verb);

} // namespace ZQCFrsManagerHelpers
