/*
 * Moves data from legacy cache files and an older login store into the database, then removes
 * those sources. Accounts come first, then forum drafts, then four settings files; a last group of
 * caches is removed without being read. The closing step cleans up the account rows, so it must
 * stay after both account imports, whose results it looks at. A file to be imported is looked up
 * first, so its step is skipped on a run after its removal.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/DBCacheService.h"

namespace {

constexpr const char* kLoginFile = "ZQLoginCache.plist";
constexpr const char* kLoginDefFile = "ZQLoginDefCache.plist";
constexpr const char* kForumDraftFiles[] = {"ZQForumDraftCache.plist", "ZQPostDraftCache.plist",
                                            "ZQThreadDraftCache.plist"};
constexpr const char* kObsoleteCaches[] = {"ZQContactPhotoCache.plist", "ZQFriendPhotoCache.plist",
                                           "ZQLikePageCache.plist",     "ZQPBPhotoCache.plist",
                                           "ZQMarkCache.plist",         "ZQBaManagerCache.plist"};

} // namespace

void ZQCDBService::dataTransfer() {
    // Accounts. The legacy files hold passwords and tickets in the clear:
    // they go once the accounts have been offered, whatever was refused (an
    // account already present counts as moved; one without a token never
    // could be).
    if (getZQCDataBasePathByName(kLoginFile) && getZQCDataBasePathByName(kLoginDefFile)) {
        auto accounts = DBCacheService::dbCacheLoadUserLoginData();
        for (const auto& account : accounts.value_or(std::vector<std::shared_ptr<UserAccountData>>()))
            insertUserToLoginWithUId(account->uID, account->uName, account->NXUSS, account->pToken, account->uZqs);
        removeZQCDataBaseByName(kLoginDefFile);
        removeZQCDataBaseByName(kLoginFile);
    }

    // The older login store, likewise removed once offered.
    if (auto rows = getNewLogin()) {
        // textOf turns a numeric column into text and a missing one into nothing, so a uid stored
        // as an integer still arrives as text.
        for (const Row& row : *rows) {
            saveUserToLoginWithUId(ZQCDBStatement::textOf(*row, "uid"), ZQCDBStatement::textOf(*row, "nxuss"),
                                   ZQCDBStatement::textOf(*row, "ptoken"), ZQCDBStatement::textOf(*row, "zqs"),
                                   ZQCDBStatement::textOf(*row, "current"));
        }
        deleteNewLoginDb();
    }

    // The first draft file alone decides whether the import runs; the other two are only removed
    // along with it.
    if (getZQCDataBasePathByName(kForumDraftFiles[0])) {
        bool allMoved = true;
        for (const auto& draft :
             DBCacheService::dbCacheLoadForumEditorDraft().value_or(std::vector<std::shared_ptr<EditorDraftData>>())) {
            // The insert stands left of && so that it runs for every draft. With allMoved first,
            // one failure would skip all later drafts: if the second of three fails, the third is
            // still stored and allMoved ends false.
            allMoved =
                insertForumDraftWithTime(std::to_string(draft->date), draft->tid, draft->content, draft->title) &&
                allMoved;
        }
        // One refused draft keeps all three files, so the next run offers the whole list again,
        // including drafts already stored.
        if (allMoved) {
            for (const char* file : kForumDraftFiles)
                removeZQCDataBaseByName(file);
        }
    }

    // Settings. A file that cannot be read never overwrites what is stored.
    if (auto path = DBCacheService::dbCacheFilePath(DBCacheService::kClientInfo);
        getZQCDataBasePathByName(path->filename())) {
        if (auto clientId = DBCacheService::dbCacheLoadClientID())
            saveClientId(clientId);
        removeZQCDataBaseByName(path->filename());
    }
    if (auto path = DBCacheService::dbCacheFilePath(DBCacheService::kAppConfig);
        getZQCDataBasePathByName(path->filename())) {
        if (auto config = DBCacheService::dbCacheLoadAppConfigData())
            saveAppConfig(*config);
        removeZQCDataBaseByName(path->filename());
    }
    if (auto path = DBCacheService::dbCacheFilePath(DBCacheService::kNoticeConfig);
        getZQCDataBasePathByName(path->filename())) {
        if (auto config = DBCacheService::dbCacheLoadNoticeConfigData())
            saveNoticeConfig(*config);
        removeZQCDataBaseByName(path->filename());
    }
    if (auto path = DBCacheService::dbCacheFilePath(DBCacheService::kConfigData);
        getZQCDataBasePathByName(path->filename())) {
        if (auto config = DBCacheService::dbCacheLoadConfigData())
            saveConfigData(*config);
        removeZQCDataBaseByName(path->filename());
    }

    for (const char* file : kObsoleteCaches)
        removeZQCDataBaseByName(file);

    // Accounts left without a ticket go; when some remain and none is
    // current, the first becomes current.
    auto before = getAllUser().value_or(Rows());
    for (const Row& row : before) {
        auto ticket = ZQCDBStatement::textOf(*row, "NXUSS");
        auto uid = ZQCDBStatement::textOf(*row, "UID");
        // Only a ticket that is present and empty removes the account. A row where NXUSS is absent
        // or of another kind gives no text and is kept, as is a row without a usable UID, which
        // could not be addressed.
        if (ticket && ticket->empty() && uid && !uid->empty())
            delInLogin(uid);
    }
    auto after = getAllUser().value_or(Rows());
    // The smaller size shows that a deletion above took effect. With three accounts and one
    // deleted, 2 < 3 holds and the first remaining row may become current; when nothing was
    // deleted, a missing current user is left as it is.
    if (!after.empty() && after.size() < before.size() && !getCurrentUser()) {
        auto uid = ZQCDBStatement::textOf(*after.front(), "UID");
        auto name = ZQCDBStatement::textOf(*after.front(), "UNAME");
        if (uid && !uid->empty() && name && !name->empty()) {
            clearCurrentUserInfo();
            saveUnameToLogin(uid, name);
        }
    }
    sync();
}
