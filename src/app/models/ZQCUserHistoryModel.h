#pragma once

#include "app/items/ZQCUserHistoryItem.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPStorage;

namespace base {
class ObserverToken;
}

// The logged-in user's browsing history of threads, kept on the device: one
// entry per thread with its forum, title, the post last read and the time of
// the last visit. A request model to the screens (first page, completion,
// state) that never sends a request.
//
// Stored as one archive of the whole list in the storage namespace
// "ZQCUserHistoryModel" under "history_list_<user id>". Every model reads the
// stored list again before it changes it, so models of several screens never
// save over each other's visits, and a list belongs to the account it was
// loaded for: an account change drops it, and it is never saved under
// another user's key. Nothing is read or stored while nobody is logged in.
// Main thread only.
class ZQCUserHistoryModel : public ZQCBaseModel {
public:
    using Entry = std::shared_ptr<ZQCUserHistoryItem>;
    using List = std::shared_ptr<std::vector<Entry>>;

    // A list over this many entries is pruned before the next visit is added.
    static constexpr size_t kMaxEntries = 300;

    static std::shared_ptr<ZQCUserHistoryModel> create(std::optional<std::string> forumName = std::nullopt);
    ~ZQCUserHistoryModel() override;

    // True after a model stored the history, false after one loaded it.
    static bool isModified();
    static void resetForTesting();

    // "history_list_<id>" of the logged-in user; nothing without one.
    static std::optional<std::string> getMXPStorageKey();
    MXPStorage& mxpStorage();

    void loadData();
    void saveData();
    void addHistory(const std::optional<std::string>& threadID, const std::optional<std::string>& forumName,
                    const std::optional<std::string>& title, const std::optional<std::string>& postID);

    void loadFirstPage() { loadFromCache(); }
    bool loadNextPage() { return true; }
    bool hasMore() const { return false; }
    // Sorts the stored list newest first, builds the today and this-week
    // lists, and reports completion; nothing (no completion) without a user
    // or a stored list.
    void loadFromCache();
    // A non-zero flag or an empty name shows every forum; otherwise the
    // entries of the named forum.
    void configureData(int64_t flag, const std::optional<std::string>& forumName);
    // Deletes the chosen forum's entries, or all of them.
    void deleteAllHistory();
    void removeCurrentForumHistoryItemFrom(const List& list) const;
    void deleteHistory(const Entry&) {}
    void outOfStorage();

    const List& rawUserHistoryDataList() const { return raw_; }
    const List& rawUserHistoryDataListFromToday() const { return rawToday_; }
    const List& rawUserHistoryDataListFromWeek() const { return rawWeek_; }
    const List& forumUserHistoryDataList() const { return forum_; }
    const List& forumUserHistoryDataListFromToday() const { return forumToday_; }
    const List& forumUserHistoryDataListFromWeek() const { return forumWeek_; }
    const List& userHistoryDataList() const { return shown_; }
    const List& userHistoryDataListFromToday() const { return shownToday_; }
    const List& userHistoryDataListFromWeek() const { return shownWeek_; }
    const std::optional<std::string>& forumName() const { return forumName_; }

protected:
    ZQCUserHistoryModel() = default;

private:
    void observeAccount();
    void dropLists();

    List raw_;
    // The user whose stored list raw_ holds.
    std::optional<std::string> rawOwner_;
    List rawToday_;
    List rawWeek_;
    List forum_;
    List forumToday_;
    List forumWeek_;
    List shown_;
    List shownToday_;
    List shownWeek_;
    std::optional<std::string> forumName_;
    std::unique_ptr<MXPStorage> storage_;
    std::shared_ptr<base::ObserverToken> accountObserver_;
};
