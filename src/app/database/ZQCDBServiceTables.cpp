/*
 * Opens and removes the database files under Documents, and stores forum drafts, purchases and
 * gift states. The other methods reach the main database through db(), which opens it on first use
 * and has its credentials put into protected form before anyone gets it. Purchases have their
 * ticket protected on saving and revealed on reading, while drafts and gift states pass through as
 * they are. The older login store is a second file with its own handle, which must be let go
 * before the file is removed.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/ZQCCredentialCipher.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"
#include "platform/base/StringNumbers.h"

#include <system_error>

namespace {

constexpr const char* kDatabaseFile = "db.sqlite";
constexpr const char* kNewLoginFile = "contents/zqcSettings/db.sqlite";
// A draft whose time stamp another forum's draft holds moves a second on.
constexpr int kDraftTimeTries = 10;

// Asked anew at each call and not kept, so paths follow the app home that is current at that
// moment.
std::filesystem::path documents() {
    return base::AppHome::current()->documents();
}

// Names relative to Documents, written in code; never leave the folder.
bool isPlainRelative(const std::string& name) {
    // "contents/zqcSettings/db.sqlite" passes; "../db.sqlite" does not, and neither does "a/../b",
    // although it would stay inside the folder.
    std::filesystem::path path(name);
    if (name.empty() || path.is_absolute())
        return false;
    for (const auto& part : path) {
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::string> textOrNothing(const base::Dictionary& row, std::string_view key) {
    if (const std::string* text = ZQCDBStatement::textIn(row, key))
        return *text;
    return std::nullopt;
}

// Expects a row that is not null; callers pass rows from a result list. The copy keeps clear text
// out of the database's own row, and a ticket that does not open is removed so that it is not
// taken for a real one.
ZQCDBService::Row revealedPurchase(const ZQCDBService::Row& row) {
    auto copy = row->copy();
    if (const std::string* stored = ZQCDBStatement::textIn(*copy, "nxuss")) {
        if (auto clear = ZQCCredentialCipher::reveal(*stored))
            copy->set("nxuss", *clear);
        else
            copy->remove("nxuss");
    }
    return copy;
}

// The purchase values with the ticket protected; nothing when it cannot be.
std::optional<base::Dictionary> protectedPurchase(const base::Dictionary& values) {
    base::Dictionary copy = values;
    // A purchase without a ticket, or with an empty one, is returned unchanged and can still be
    // saved.
    if (const std::string* clear = ZQCDBStatement::textIn(values, "nxuss"); clear && !clear->empty()) {
        auto stored = ZQCCredentialCipher::protect(*clear);
        if (!stored) {
            MXP_WARNING(-1, "nxuss not protected");
            return std::nullopt;
        }
        copy.set("nxuss", *stored);
    }
    return copy;
}

} // namespace

std::shared_ptr<ZQCDB> ZQCDBService::db() {
    if (!db_) {
        // db_ must be set before the next call, because reprotectCredentials reads and writes
        // through it.
        db_ = ZQCDB::open(getZQCDataBasePath());
        reprotectCredentials();
    }
    return db_;
}

std::shared_ptr<ZQCDB> ZQCDBService::newLoginDb() {
    if (!newLoginDb_) {
        // A missing file is not remembered: the handle stays null and the next call looks again.
        if (auto path = getZQCDataBasePathByName(kNewLoginFile))
            newLoginDb_ = ZQCDB::open(*path);
    }
    return newLoginDb_;
}

std::filesystem::path ZQCDBService::getZQCDataBasePath() {
    // A failure to create the folder is not reported here; it shows when the database is opened.
    std::error_code ignored;
    std::filesystem::create_directories(documents(), ignored);
    return documents() / kDatabaseFile;
}

std::optional<std::filesystem::path> ZQCDBService::getZQCDataBasePathByName(const std::string& name) {
    if (!isPlainRelative(name))
        return std::nullopt;
    auto path = documents() / name;
    std::error_code error;
    // The file must exist already, so this finds databases and does not give a path for a new one.
    // The error code form keeps a failed lookup from throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

bool ZQCDBService::removeZQCDataBaseByName(const std::string& name) {
    auto path = getZQCDataBasePathByName(name);
    std::error_code error;
    // True when a file was in fact deleted; a refused name, a missing file and a failed removal
    // all give false.
    return path && std::filesystem::remove(*path, error);
}

// The order matters: pending writes are committed and the handle released before the file goes. A
// caller that still holds the pointer from newLoginDb() keeps the store open.
void ZQCDBService::deleteNewLoginDb() {
    if (newLoginDb_) {
        newLoginDb_->sync();
        newLoginDb_.reset();
    }
    removeZQCDataBaseByName(kNewLoginFile);
    // SQLite's side files go too: a journal left behind could be applied to a later database of
    // the same name.
    for (const char* journal : {"-journal", "-wal", "-shm"})
        removeZQCDataBaseByName(std::string(kNewLoginFile) + journal);
}

bool ZQCDBService::sync() {
    return db()->sync();
}

bool ZQCDBService::insertForumDraftWithTime(const Text& time, const Text& fid, const Text& content, const Text& title) {
    // Checks for missing values only; empty text is accepted, unlike in the account setters. The
    // first missing one is named and ends the call.
    for (auto [text, warning] : {std::pair{&time, "time is nil"}, std::pair{&fid, "fId is nil"},
                                 std::pair{&content, "content is nil"}, std::pair{&title, "title is nil"}}) {
        if (!*text) {
            MXP_WARNING(-1, "%@", warning);
            return false;
        }
    }
    base::Dictionary values;
    values.set("TIME", *time);
    values.set("FID", *fid);
    values.set("CONTENT", *content);
    values.set("TITLE", *title);
    return db()->addRowInForumDraft(values);
}

bool ZQCDBService::saveForumDraft(const std::vector<std::shared_ptr<EditorDraftData>>& drafts) {
    bool allWritten = true;
    for (const auto& draft : drafts) {
        // One bad record costs only itself: the others are still written.
        if (!draft || !draft->fid) {
            MXP_WARNING(-1, "fid is nil");
            allWritten = false;
            continue;
        }
        // A draft marked deleted never comes back from the store.
        if (draft->itemType == EditorDraftData::kDeleted) {
            // The delete stands on the left of && so that it runs even when an earlier draft has
            // failed.
            allWritten = db()->delRowInForumDraft(draft->fid) && allWritten;
            continue;
        }
        base::Dictionary condition;
        condition.set("FID", *draft->fid);
        bool written = false;
        // With a date of 100 the tries use TIME 100, 101 and so on up to 109, and stop at the
        // first that is written. If all ten fail, the draft counts as not written and the loop
        // goes on to the next one.
        for (int attempt = 0; attempt < kDraftTimeTries && !written; ++attempt) {
            base::Dictionary values;
            values.set("TIME", std::to_string(draft->date + attempt));
            values.set("FID", *draft->fid);
            // A missing body or title is written empty, never left to show
            // the forum's previous draft.
            values.set("CONTENT", draft->content.value_or(""));
            values.set("TITLE", draft->title.value_or(""));
            written = db()->addOrUpdateRowInForumDraft(values, condition);
        }
        allWritten = allWritten && written;
    }
    return allWritten;
}

std::vector<std::shared_ptr<EditorDraftData>> ZQCDBService::loadForumDraft() {
    Rows rows;
    db()->getMultiRowsInForumDraft(base::Dictionary(), std::nullopt, rows);
    std::vector<std::shared_ptr<EditorDraftData>> drafts;
    for (const Row& row : rows) {
        auto draft = std::make_shared<EditorDraftData>();
        // TIME is kept as text, as saveForumDraft writes it; a row without it gets date 0.
        draft->date = base::longLongValue(textOrNothing(*row, "TIME").value_or("0"));
        draft->fid = textOrNothing(*row, "FID");
        draft->content = textOrNothing(*row, "CONTENT");
        draft->title = textOrNothing(*row, "TITLE");
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

bool ZQCDBService::deleteForumDraftByFid(const std::optional<std::string>& fid) {
    if (!fid) {
        MXP_WARNING(-1, "fId is nil");
        return false;
    }
    return db()->delRowInForumDraft(fid);
}

// When the ticket cannot be protected nothing is written, not even the other values of the
// purchase.
void ZQCDBService::saveInfoToPMem(const base::Dictionary& values) {
    if (auto stored = protectedPurchase(values))
        db()->addOrUpdateRowInPMem(*stored);
}

ZQCDBService::Rows ZQCDBService::getInfoInPMem(const base::Dictionary& condition) {
    Rows rows;
    // The condition is matched against the stored values, where the ticket is protected, so search
    // by "tid" and not by a clear ticket.
    db()->getRowInPMem(condition, rows);
    for (Row& row : rows)
        row = revealedPurchase(row);
    return rows;
}

ZQCDBService::Row ZQCDBService::getOneInfoInPMem(const base::Dictionary& condition) {
    // Reads every match and takes the first, so the condition should name one purchase. Null when
    // there is none.
    Rows rows = getInfoInPMem(condition);
    return rows.empty() ? nullptr : rows.front();
}

void ZQCDBService::delInfoInPMem(const base::Dictionary& condition) {
    db()->delRowInPMem(condition);
}

// Same protection as saveInfoToPMem, for the table of gift purchases.
void ZQCDBService::saveInfoToGiftPay(const base::Dictionary& values) {
    if (auto stored = protectedPurchase(values))
        db()->addOrUpdateRowInGiftPay(*stored);
}

ZQCDBService::Rows ZQCDBService::getInfoInGiftPay(const base::Dictionary& condition) {
    Rows rows;
    db()->getRowInGiftPay(condition, rows);
    // Tickets are revealed row by row in the result list; the table keeps the protected form.
    for (Row& row : rows)
        row = revealedPurchase(row);
    return rows;
}

ZQCDBService::Row ZQCDBService::getOneInfoInGiftPay(const base::Dictionary& condition) {
    Rows rows = getInfoInGiftPay(condition);
    return rows.empty() ? nullptr : rows.front();
}

void ZQCDBService::delInfoInGiftPay(const base::Dictionary& condition) {
    db()->delRowInGiftPay(condition);
}

// Gift states go in and out unchanged, with no protection step, so a ticket or token must not be
// put among these values.
bool ZQCDBService::getRowInGiftStatus(const base::Dictionary& condition, Rows& result) {
    return db()->getRowInGiftStatus(condition, result);
}

bool ZQCDBService::addOrUpdateRowInGiftStatus(const base::Dictionary& values) {
    return db()->addOrUpdateRowInGiftStatus(values);
}

bool ZQCDBService::delRowInGiftStatus(const base::Dictionary& condition) {
    return db()->delRowInGiftStatus(condition);
}
