/*
 * Keeps thread drafts as one record per forum, both in a list the caller passes in and in the
 * database. draftOfForum looks a draft up, merge writes it and remove drops it; the latter two
 * change the record before they go to the store. Records marked kDeleted can stay in the list, so
 * draftOfForum skips them while merge and remove still find them.
 */
#include "app/sendthread/ZQCSendThreadDrafts.h"

#include "app/database/EditorDraftData.h"
#include "app/database/ZQCDBService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringUtils.h"

#include <algorithm>

bool ZQCSendThreadDraftContents::isEmpty() const {
    return !hasMoreThanVideo() && !hasVideo;
}

bool ZQCSendThreadDraftContents::hasMoreThanVideo() const {
    return !title.empty() || !content.empty() || hasPhotos || hasHugPicture || hasVoiceClip;
}

namespace ZQCSendThreadDrafts {

namespace {

std::shared_ptr<EditorDraftData> firstOfForum(const ZQCForumDraftList::List& list, const std::string& fid) {
    for (const auto& draft : list) {
        if (draft && draft->fid == fid)
            return draft;
    }
    return nullptr;
}

// The store keeps writes in a batch until the application steps back; a
// draft is committed at once, so it outlives a killed process.
bool writeThrough(ZQCDBService& database, const ZQCForumDraftList::List& list) {
    const bool written = database.saveForumDraft(list);
    // sync() stands first so that it runs even when saveForumDraft has failed.
    return database.sync() && written;
}

} // namespace

std::optional<std::string> forumKey(const std::optional<std::string>& fid) {
    // all_of is true for an empty range, so an empty id is refused on its own. "123" passes, "12a"
    // does not.
    if (!fid || fid->empty() || !std::all_of(fid->begin(), fid->end(), base::isAsciiDigit))
        return std::nullopt;
    return fid;
}

std::optional<std::string> photoSlot(const std::optional<std::string>& fid) {
    const auto key = forumKey(fid);
    return key ? std::optional<std::string>(std::string(ZQCMultiImageView::kSlot) + "_" + *key) : std::nullopt;
}

std::optional<std::string> hugSlot(const std::optional<std::string>& fid) {
    const auto key = forumKey(fid);
    return key ? std::optional<std::string>(std::string(ZQCRoravaPicDisplayView::kSlot) + "_" + *key) : std::nullopt;
}

std::shared_ptr<EditorDraftData> draftOfForum(const ZQCForumDraftList::List& list,
                                              const std::optional<std::string>& fid) {
    if (!fid)
        return nullptr;
    for (const auto& draft : list) {
        if (draft && draft->fid == fid && draft->itemType != EditorDraftData::kDeleted)
            return draft;
    }
    return nullptr;
}

bool merge(ZQCDBService& database, ZQCForumDraftList::List& list, const std::optional<std::string>& fid,
           const ZQCSendThreadDraftContents& contents) {
    // A record without a forum could never be found again, and would only
    // stand in the way of the others.
    if (!fid || fid->empty())
        return false;
    // This also finds a record marked deleted, so saving again turns it into kChanged instead of
    // adding a second record for the forum.
    auto draft = firstOfForum(list, *fid);
    const int64_t now = NSStringUtils::getDraftTimeStamp();
    if (!draft) {
        draft = std::make_shared<EditorDraftData>();
        draft->fid = *fid;
        draft->itemType = EditorDraftData::kCreated;
        list.push_back(draft);
    } else if (!contents.hasMoreThanVideo()) {
        // The old text and date stay in the record; the mark alone hides it from draftOfForum.
        draft->itemType = EditorDraftData::kDeleted;
        return writeThrough(database, list);
    } else {
        draft->itemType = EditorDraftData::kChanged;
    }
    draft->date = now;
    draft->content = contents.content;
    draft->roravaContent = contents.hugText;
    draft->title = contents.title;
    return writeThrough(database, list);
}

bool remove(ZQCDBService& database, ZQCForumDraftList::List& list, const std::optional<std::string>& fid) {
    if (!fid)
        return false;
    auto draft = firstOfForum(list, *fid);
    if (!draft)
        return true;
    // Marked before the store is asked, so that draftOfForum already skips the record if the
    // deletion fails and it stays in the list.
    draft->itemType = EditorDraftData::kDeleted;
    if (!database.deleteForumDraftByFid(fid) || !database.sync()) {
        MXP_WARNING(-1, "forum draft delete db failed tid=%@", *fid);
        return false;
    }
    // draft is a reference of its own, so the comparison stays valid while the list shifts.
    list.erase(std::remove(list.begin(), list.end(), draft), list.end());
    return true;
}

} // namespace ZQCSendThreadDrafts
