#pragma once

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMService.h"

#include "platform/base/DispatchQueue.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zqtest {

// The store's answers to a test: the last one and how many came.
class IMAnswers : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override {
        last = result;
        lastUserInfo = userInfo;
        ++count;
    }
    base::Value last;
    std::shared_ptr<base::Dictionary> lastUserInfo;
    int count = 0;
};

// Keeps a test's logins from switching the store away from its file; true,
// so that a fixture can call it in a member's initialiser.
inline bool quietIMDBListener() {
    ZQCIMDBListener::sharedInstance()->resetForTesting();
    return true;
}

// An IM database for one test, made current at the IM scheduler (or the one
// already open, when a login opened it), with rows written and read straight
// on the scheduler's queue.
class IMStoreTestDB {
public:
    IMStoreTestDB() {
        auto& asyn = ZQCIMDBManager::sharedInstance()->asynDB();
        db_ = std::dynamic_pointer_cast<ZQCIMDB>(asyn.db());
        if (!db_) {
            db_ = std::make_shared<ZQCIMDB>(folder_.path() / "db.sqlite");
            ZQCIMDBManager::sharedInstance()->setNewDBInstance(db_);
            owned_ = true;
        }
    }
    ~IMStoreTestDB() {
        if (owned_)
            ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
    }
    IMStoreTestDB(const IMStoreTestDB&) = delete;
    IMStoreTestDB& operator=(const IMStoreTestDB&) = delete;

    ZQCIMDB& db() { return *db_; }
    const std::filesystem::path& path() const { return db_->databasePath(); }

    // Runs on the scheduler's queue and waits.
    template <class Work> auto onQueue(Work work) {
        auto queue = ZQCIMDBManager::sharedInstance()->asynDB().queue();
        using Result = decltype(work(*db_));
        if constexpr (std::is_void_v<Result>) {
            queue->sync([&] { work(*db_); });
        } else {
            Result result{};
            queue->sync([&] { result = work(*db_); });
            return result;
        }
    }

    // Inserts a row and commits it.
    bool insert(const std::string& table, const std::shared_ptr<base::Dictionary>& row) {
        return onQueue([&](ZQCIMDB& db) {
            bool done = db.insertNewRowInTable(table, *row);
            db.sync();
            return done;
        });
    }
    bool insertMessage(const std::string& kind, const std::string& id, const std::shared_ptr<base::Dictionary>& row) {
        return onQueue([&](ZQCIMDB& db) {
            auto table = db.dynamicTableNameWithType(kind, id);
            bool done = table && db.dynamicCreateTableWithType(kind, id) && db.insertNewRowInTable(*table, *row);
            db.sync();
            return done;
        });
    }
    ZQCBaseDB::Rows rows(const std::string& table, const std::shared_ptr<base::Dictionary>& condition = nullptr) {
        return onQueue([&](ZQCIMDB& db) {
            ZQCBaseDB::Rows found;
            db.sync();
            db.getMultiRowInTable(table, std::nullopt, condition ? *condition : base::Dictionary(), 0, found);
            return found;
        });
    }
    // The row's column as text ("" when the row or column is missing).
    std::string text(const std::string& table, const std::shared_ptr<base::Dictionary>& condition,
                     const std::string& column) {
        auto found = rows(table, condition);
        if (found.empty())
            return "";
        return ZQCDBStatement::textOf(*found.front(), column).value_or("");
    }

    // What the sqlite3 tool prints for `query` on the file, columns joined by
    // "|" and rows by ";": only what is committed.
    std::string committed(const std::string& query) const {
        const std::string command = "sqlite3 -batch '" + path().string() + "' \"" + query + "\" 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            pclose(pipe);
        }
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        for (auto& c : out)
            c = c == '\n' ? ';' : c;
        return out;
    }

private:
    TempFolder folder_;
    std::shared_ptr<ZQCIMDB> db_;
    bool owned_ = false;
};

} // namespace zqtest
