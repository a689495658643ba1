#pragma once

#include "app/database/ZQCForumDraftList.h"

#include <memory>
#include <optional>
#include <string>

class EditorDraftData;
class ZQCDBService;

// What a composer holds when it is left, as far as its forum draft keeps it.
struct ZQCSendThreadDraftContents {
    std::string title;
    std::string content;
    std::optional<std::string> hugText;
    bool hasPhotos = false;
    bool hasHugPicture = false;
    bool hasVoiceClip = false;
    bool hasVideo = false;

    // Anything worth a draft at all.
    bool isEmpty() const;
    // Anything besides a video, which its own cache keeps.
    bool hasMoreThanVideo() const;
};

// The forum drafts of the thread composer over the process's shared list:
// one record per forum, committed to the store at once, so that a draft
// whose save returned is there after the process is killed.
namespace ZQCSendThreadDrafts {

// The forum id as a key of the draft's other parts: only an id of digits
// names a slot or a file.
std::optional<std::string> forumKey(const std::optional<std::string>& fid);
// The photo strip's and the hug picture's slots of the forum's draft: each
// forum keeps its own, so one forum's pictures never go out in another.
std::optional<std::string> photoSlot(const std::optional<std::string>& fid);
std::optional<std::string> hugSlot(const std::optional<std::string>& fid);

// The forum's draft to show: the first record of `fid` not marked deleted.
std::shared_ptr<EditorDraftData> draftOfForum(const ZQCForumDraftList::List& list,
                                              const std::optional<std::string>& fid);

// Keeps `contents` as the forum's draft and writes the list. Without a forum
// id nothing is kept (false). A record holding only a video is marked
// deleted, so its earlier text never comes back; the video stays in its own
// cache.
bool merge(ZQCDBService& database, ZQCForumDraftList::List& list, const std::optional<std::string>& fid,
           const ZQCSendThreadDraftContents& contents);

// Deletes the forum's draft from the list and the store. When the store
// refuses, the record stays marked deleted, and is never written back.
bool remove(ZQCDBService& database, ZQCForumDraftList::List& list, const std::optional<std::string>& fid);

} // namespace ZQCSendThreadDrafts
