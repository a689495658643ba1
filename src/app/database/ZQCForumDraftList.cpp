/*
 * Keeps the list behind a function-local static pointer, which loadOnce() fills while it is null
 * and resetForTesting() empties. Both getters return a reference to that pointer, so a reference
 * held across a reset reads null afterwards.
 */
#include "app/database/ZQCForumDraftList.h"

#include "app/database/EditorDraftData.h"
#include "app/database/ZQCDBService.h"

namespace {

std::shared_ptr<ZQCForumDraftList::List>& forumDraftListSlot() {
    static std::shared_ptr<ZQCForumDraftList::List> list;
    return list;
}

} // namespace

const std::shared_ptr<ZQCForumDraftList::List>& ZQCForumDraftList::loadOnce(ZQCDBService& database) {
    auto& list = forumDraftListSlot();
    if (!list)
        list = std::make_shared<List>(database.loadForumDraft());
    return list;
}

const std::shared_ptr<ZQCForumDraftList::List>& ZQCForumDraftList::loaded() {
    return forumDraftListSlot();
}

void ZQCForumDraftList::resetForTesting() {
    forumDraftListSlot().reset();
}
