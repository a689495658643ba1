#pragma once

#include <memory>
#include <vector>

class EditorDraftData;
class ZQCDBService;

// The one list of forum drafts of the process: read from the store on the
// first ask, then shared by the application and every composer, so an edit
// made by one is seen by the next. Main thread.
class ZQCForumDraftList {
public:
    using List = std::vector<std::shared_ptr<EditorDraftData>>;

    // The list, read from `database` when this is the first ask.
    static const std::shared_ptr<List>& loadOnce(ZQCDBService& database);
    // The list once read; null before.
    static const std::shared_ptr<List>& loaded();
    // Forgets the list, as a new process would.
    static void resetForTesting();
};
