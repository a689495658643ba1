/*
 * Keeps each account's thread history in a file store and derives the lists for display.
 * loadFromCache() reads and sorts raw_ and builds the today and week lists; configureData() has to
 * follow, as it points the shown_ lists at those or at lists filtered to one forum. addHistory()
 * and deleteAllHistory() reload raw_, change it and save it. The shown_ lists share their vectors
 * with the lists they were taken from, so a change made in place is visible through both.
 */
#include "app/models/ZQCUserHistoryModel.h"

#include "app/account/ZQCAccountSettings.h"

#include "mxp/core/MXPExtensionDate.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kHistoryNameSpace = "ZQCUserHistoryModel";
constexpr double kPruneStartAge = 2592000; // 30 days
constexpr double kPruneStep = 864000;      // 10 days
constexpr size_t kPruneEnough = 10;

// One flag for all models: a load by one clears what a store by another has set.
bool sZQCUserHistoryModifiedFlag = false;

std::optional<std::string> loggedInUser() {
    return ZQCAccountSettings::sharedSettings()->getUserUID();
}

ZQCUserHistoryModel::List newList() {
    return std::make_shared<std::vector<ZQCUserHistoryModel::Entry>>();
}

bool isFromToday(const ZQCUserHistoryModel::Entry& entry) {
    return entry->date && MXPExtension::isToday(*entry->date);
}

bool isFromThisWeek(const ZQCUserHistoryModel::Entry& entry, base::Date now) {
    return entry->date && MXPExtension::isSameWeekAsDate(*entry->date, now);
}

// Seconds since the visit; an entry without a date counts as the oldest.
double ageOf(const ZQCUserHistoryModel::Entry& entry, base::Date now) {
    // Infinity exceeds every threshold, so undated entries are picked in the first pruning pass.
    if (!entry->date)
        return std::numeric_limits<double>::infinity();
    return now.absoluteSeconds() - entry->date->absoluteSeconds();
}

} // namespace

std::shared_ptr<ZQCUserHistoryModel> ZQCUserHistoryModel::create(std::optional<std::string> forumName) {
    std::shared_ptr<ZQCUserHistoryModel> model(new ZQCUserHistoryModel());
    model->forumName_ = std::move(forumName);
    // Done here and not in the constructor, because observeAccount() needs a shared_ptr that
    // already owns the model.
    model->observeAccount();
    return model;
}

ZQCUserHistoryModel::~ZQCUserHistoryModel() = default;

void ZQCUserHistoryModel::observeAccount() {
    // Held weakly, so the registered callback doesn't keep the model alive.
    std::weak_ptr<ZQCUserHistoryModel> weak = base::sharedFrom(*this);
    accountObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->dropLists();
        });
}

void ZQCUserHistoryModel::dropLists() {
    // The lists were another account's: none of them may be shown or saved
    // for the new one.
    for (List* list :
         {&raw_, &rawToday_, &rawWeek_, &forum_, &forumToday_, &forumWeek_, &shown_, &shownToday_, &shownWeek_})
        list->reset();
    rawOwner_.reset();
}

bool ZQCUserHistoryModel::isModified() {
    return sZQCUserHistoryModifiedFlag;
}

void ZQCUserHistoryModel::resetForTesting() {
    sZQCUserHistoryModifiedFlag = false;
}

std::optional<std::string> ZQCUserHistoryModel::getMXPStorageKey() {
    auto uid = loggedInUser();
    if (!uid)
        return std::nullopt;
    return "history_list_" + *uid;
}

MXPStorage& ZQCUserHistoryModel::mxpStorage() {
    if (!storage_)
        storage_ = std::make_unique<MXPStorage>(kHistoryNameSpace, kMXPStorageTypeFile);
    return *storage_;
}

void ZQCUserHistoryModel::loadData() {
    auto key = getMXPStorageKey();
    if (!key)
        return;
    // Dropped before the read, so a failed read leaves null and not the previous list.
    raw_.reset();
    auto loaded = mxpStorage().loadCodingObject(*key);
    if (loaded.ok()) {
        if (auto stored = loaded.value().array()) {
            raw_ = newList();
            // Only history entries; anything else the file holds is dropped.
            for (size_t i = 0; i < stored->count(); ++i) {
                if (auto entry = (*stored)[i].objectAs<ZQCUserHistoryItem>())
                    raw_->push_back(std::move(entry));
            }
        }
    }
    // Set even when nothing was read: addHistory() may then start a new list, and saveData()
    // accepts it only if the owner matches the logged-in user.
    rawOwner_ = loggedInUser();
    sZQCUserHistoryModifiedFlag = false;
}

void ZQCUserHistoryModel::saveData() {
    auto key = getMXPStorageKey();
    if (!key || !raw_)
        return;
    if (rawOwner_ != loggedInUser())
        return;
    auto entries = base::Array::create();
    for (const Entry& entry : *raw_)
        entries->add(base::Value(entry));
    // A refused store changes nothing; the next visit stores again.
    (void)mxpStorage().saveCodingObject(base::Value(entries), *key);
    sZQCUserHistoryModifiedFlag = true;
}

void ZQCUserHistoryModel::addHistory(const std::optional<std::string>& threadID,
                                     const std::optional<std::string>& forumName,
                                     const std::optional<std::string>& title,
                                     const std::optional<std::string>& postID) {
    if (!loggedInUser())
        return;
    // What is stored now, with the visits other models recorded since this
    // one last read it.
    loadData();
    if (!raw_)
        raw_ = newList();

    const base::Date now = base::Date::now();
    // A list of exactly 300 isn't pruned and can grow to 301; the next visit prunes it. Pruning
    // comes before the lookup, so a thread whose entry was just removed is added as new.
    if (raw_->size() > kMaxEntries)
        outOfStorage();

    // A visit without a thread id matches no entry and is added each time.
    auto known = std::find_if(raw_->begin(), raw_->end(), [&](const Entry& entry) {
        return threadID && entry->threadID && *entry->threadID == *threadID;
    });
    // A known thread keeps its stored title, forum name and place in the list; only the post and
    // the time change.
    if (known != raw_->end()) {
        (*known)->iPostID = postID;
        (*known)->date = now;
    } else {
        auto entry = std::make_shared<ZQCUserHistoryItem>();
        entry->threadID = threadID;
        entry->title = title;
        entry->iPostID = postID;
        entry->forumName = forumName;
        entry->date = now;
        raw_->push_back(std::move(entry));
    }
    saveData();
}

void ZQCUserHistoryModel::outOfStorage() {
    if (!raw_)
        return;
    const base::Date now = base::Date::now();
    // Passes at 30, 20, 10 and 0 days (and on), each adding what is older
    // than the threshold again, until more than ten were picked or every
    // entry was.
    std::vector<Entry> picked;
    // The threshold falls from 2592000 through 1728000 and 864000 to 0 seconds, then below zero,
    // which also reaches entries dated this moment. Repeated picks count: if 6 entries are older
    // than 30 days, the first pass gives 6 and the second at least 12, which ends the loop. An
    // empty list ends at once, as 0 equals 0.
    for (double threshold = kPruneStartAge;; threshold -= kPruneStep) {
        for (const Entry& entry : *raw_) {
            if (ageOf(entry, now) > threshold)
                picked.push_back(entry);
        }
        if (picked.size() > kPruneEnough || picked.size() == raw_->size())
            break;
    }
    // Entries are matched by pointer, so repeated picks do no harm and another entry with equal
    // fields stays.
    std::erase_if(*raw_,
                  [&](const Entry& entry) { return std::find(picked.begin(), picked.end(), entry) != picked.end(); });
}

void ZQCUserHistoryModel::loadFromCache() {
    if (!loggedInUser())
        return;
    loadData();
    if (!raw_)
        return;
    auto sorted = newList();
    *sorted = *raw_;
    // Stable, so entries that compare as equal keep their stored order. The sorted list isn't
    // written back here.
    std::stable_sort(sorted->begin(), sorted->end(),
                     [](const Entry& a, const Entry& b) { return a->myCompare(*b) < 0; });
    raw_ = sorted;

    const base::Date now = base::Date::now();
    rawToday_ = newList();
    rawWeek_ = newList();
    // Filled from the sorted list, so both shorter lists have its order.
    for (const Entry& entry : *raw_) {
        if (isFromToday(entry))
            rawToday_->push_back(entry);
        if (isFromThisWeek(entry, now))
            rawWeek_->push_back(entry);
    }
    // Error and state are set before the block runs, so it sees a finished, successful load.
    setError(std::nullopt);
    setProcState(MXPServerAPI::kSucceeded);
    if (auto block = completionBlock())
        block();
}

void ZQCUserHistoryModel::configureData(int64_t flag, const std::optional<std::string>& forumName) {
    if (flag != 0 || !forumName || forumName->empty()) {
        // Forgetting the name also makes a later deleteAllHistory() cover every forum.
        forumName_.reset();
        shown_ = raw_;
        shownToday_ = rawToday_;
        shownWeek_ = rawWeek_;
        return;
    }
    // create() may already have set the same name, so the missing shown_ list is what makes the
    // first call filter.
    if (forumName_ != forumName || !shown_) {
        for (List* list : {&forum_, &forumToday_, &forumWeek_}) {
            if (!*list)
                *list = newList();
            (*list)->clear();
        }
        const base::Date now = base::Date::now();
        if (raw_) {
            for (const Entry& entry : *raw_) {
                if (entry->forumName != forumName)
                    continue;
                forum_->push_back(entry);
                if (isFromToday(entry))
                    forumToday_->push_back(entry);
                if (isFromThisWeek(entry, now))
                    forumWeek_->push_back(entry);
            }
        }
    }
    forumName_ = forumName;
    shown_ = forum_;
    shownToday_ = forumToday_;
    shownWeek_ = forumWeek_;
}

void ZQCUserHistoryModel::deleteAllHistory() {
    // The forum is the one given to create() or last chosen in configureData().
    const bool forumChosen = forumName_ && !forumName_->empty();
    auto apply = [&](const List& list) {
        if (!list)
            return;
        if (forumChosen)
            removeCurrentForumHistoryItemFrom(list);
        else
            list->clear();
    };
    if (loggedInUser()) {
        // Deletes from what is stored now, not from an older copy.
        loadData();
        if (raw_) {
            apply(raw_);
            saveData();
        }
    }
    // loadData() renews raw_ alone, so these separate lists need the same deletion.
    apply(rawWeek_);
    apply(rawToday_);
    for (const List& list : {forum_, forumToday_, forumWeek_}) {
        if (list)
            list->clear();
    }
    // The forum name stays, so the missing shown_ makes the next configureData() filter again.
    shown_.reset();
    shownToday_.reset();
    shownWeek_.reset();
}

void ZQCUserHistoryModel::removeCurrentForumHistoryItemFrom(const List& list) const {
    if (!list || !forumName_ || forumName_->empty())
        return;
    // The name is known to be non-empty here, so entries without a forum name stay.
    std::erase_if(*list, [&](const Entry& entry) { return entry->forumName == forumName_; });
}
