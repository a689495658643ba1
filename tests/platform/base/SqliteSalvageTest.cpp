// Salvaging a damaged SQLite file: what each kind of damage leaves readable
// comes over whole, nothing damaged comes over as a row, the damaged file is
// never changed, and the rows no other copy holds go first.
#include "platform/base/SqliteSalvage.h"

#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

using base::SqliteDatabase;
namespace SqliteSalvage = base::SqliteSalvage;

namespace {

namespace fs = std::filesystem;

constexpr int kNotes = 400;
constexpr const char* kNotesTable = "CREATE TABLE notes (id BIGINT PRIMARY KEY, body TEXT, state INTEGER)";
constexpr const char* kTagsTable = "CREATE TABLE tags (name TEXT, weight REAL, raw BLOB)";

// A note as it was written: its body (of a length that varies, so pages hold
// different numbers of notes) and its state; states 2 and 3 are the notes no
// other copy holds.
struct Note {
    std::string body;
    int64_t state;
};

Note noteOf(int64_t id) {
    return {"note " + std::to_string(id) + " " + std::string(static_cast<size_t>(40 + id * 37 % 700), 'a' + id % 26),
            id % 50 == 7   ? 2
            : id % 50 == 8 ? 3
                           : 1};
}

class SqliteSalvageTest : public testing::Test {
protected:
    fs::path damaged() const { return folder_.path() / "data.db"; }
    fs::path fresh() const { return folder_.path() / "fresh.db"; }

    // A file as a store leaves it: notes over many pages, tags that the
    // target makes when asked, and a table the target has no place for. The
    // notes' rowids run backwards from their ids, so a copy that renumbered
    // them would show.
    void writeDamagedFile() {
        auto db = SqliteDatabase::open(damaged()).ensureOk();
        ASSERT_TRUE(db.exec(kNotesTable));
        ASSERT_TRUE(db.exec(kTagsTable));
        ASSERT_TRUE(db.exec("CREATE TABLE legacy (x TEXT)"));
        auto transaction = db.transaction().ensureOk();
        auto note = db.prepare("INSERT INTO notes (rowid, id, body, state) VALUES (?1, ?2, ?3, ?4)").ensureOk();
        for (int64_t id = 1; id <= kNotes; ++id) {
            auto reset = note.resetGuard();
            const Note written = noteOf(id);
            ASSERT_TRUE(note.bindInt64(1, 1000 - id));
            ASSERT_TRUE(note.bindInt64(2, id));
            ASSERT_TRUE(note.bindText(3, written.body));
            ASSERT_TRUE(note.bindInt64(4, written.state));
            ASSERT_TRUE(note.step());
        }
        ASSERT_TRUE(db.exec("INSERT INTO tags VALUES ('red', 1.5, x'00ff'), ('blue', NULL, NULL)"));
        ASSERT_TRUE(db.exec("INSERT INTO legacy VALUES ('old')"));
        ASSERT_TRUE(transaction.commit());
    }

    SqliteDatabase target() {
        auto db = SqliteDatabase::open(fresh()).ensureOk();
        EXPECT_TRUE(db.exec(kNotesTable));
        return db;
    }

    SqliteSalvage::Options options(SqliteDatabase& into) {
        SqliteSalvage::Options options;
        options.makeTable = [&into](const std::string& table) {
            return table == "tags" && into.exec(kTagsTable).ok();
        };
        options.first = SqliteSalvage::FirstRows{"state", {2, 3}};
        return options;
    }

    // The notes the target holds, by id, each checked against what was
    // written under its rowid.
    std::map<int64_t, Note> notesIn(SqliteDatabase& db) {
        std::map<int64_t, Note> notes;
        auto rows = db.prepare("SELECT rowid, id, body, state FROM notes").ensureOk();
        while (rows.step().value()) {
            const int64_t id = rows.columnInt64(1);
            const Note expected = noteOf(id);
            EXPECT_EQ(rows.columnInt64(0), 1000 - id) << "note " << id << " keeps its rowid";
            EXPECT_EQ(rows.columnText(2), expected.body) << "note " << id << " is whole";
            EXPECT_EQ(rows.columnInt64(3), expected.state) << "note " << id;
            notes[id] = {rows.columnText(2), rows.columnInt64(3)};
        }
        return notes;
    }

    zqtest::TempFolder folder_;
};

TEST_F(SqliteSalvageTest, EachDamageKeepsWhatStillReadsAndNothingElse) {
    struct Case {
        const char* damage; // nothing: the file is sound
        int fewestNotes;
        int mostNotes;
        bool tagsKept;
        bool headerRebuilt;
        int damagedTables;
    };
    // A page holds 5 to 80 notes; the file is about 70 pages.
    const Case kCases[] = {
        {nullptr, kNotes, kNotes, true, false, 0},
        {"header overwritten", kNotes, kNotes, true, true, 0},
        {"cut in half", kNotes / 4, kNotes * 3 / 4, true, false, 1},
        // The page at the cut reads its missing end as zeros: none of it may
        // come over.
        {"cut inside a page", kNotes / 4, kNotes * 3 / 4, true, false, 1},
        {"a middle page overwritten", kNotes - 80, kNotes - 1, true, false, 1},
        {"last page zeroed", kNotes - 80, kNotes - 1, true, false, 1},
        {"random bytes", 0, 0, false, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.damage ? c.damage : "sound");
        for (const auto& name : base::FileManager::contentsOfDirectory(folder_.path()).ensureOk())
            ASSERT_TRUE(base::FileManager::remove(folder_.path() / name));
        writeDamagedFile();
        if (c.damage && std::string(c.damage) == "cut inside a page")
            fs::resize_file(damaged(), fs::file_size(damaged()) / 8192 * 4096 + 3000);
        for (const auto& damage : zqtest::everyDatabaseDamage())
            if (c.damage && std::string(damage.name) == c.damage)
                damage.damage(damaged());
        const auto before = base::FileManager::readFile(damaged()).ensureOk();

        auto into = target();
        auto report = SqliteSalvage::copyReadableRows(damaged(), into, options(into));
        ASSERT_TRUE(report) << report.error();

        const auto notes = notesIn(into);
        EXPECT_GE(static_cast<int>(notes.size()), c.fewestNotes);
        EXPECT_LE(static_cast<int>(notes.size()), c.mostNotes);
        auto tags = into.prepare("SELECT name, weight, raw FROM tags ORDER BY rowid");
        EXPECT_EQ(tags.ok(), c.tagsKept);
        if (tags.ok()) {
            ASSERT_TRUE(tags.value().step().value());
            EXPECT_EQ(tags.value().columnText(0), "red");
            EXPECT_EQ(tags.value().columnDouble(1), 1.5);
            EXPECT_EQ(tags.value().columnBlob(2), (base::Data{0x00, 0xff}));
            ASSERT_TRUE(tags.value().step().value());
            EXPECT_TRUE(tags.value().columnIsNull(1));
        }
        EXPECT_FALSE(into.prepare("SELECT * FROM legacy").ok()) << "a table the target has no place for is left";
        EXPECT_EQ(report.value().rowsKept, static_cast<int64_t>(notes.size()) + (c.tagsKept ? 2 : 0));
        EXPECT_EQ(report.value().headerRebuilt, c.headerRebuilt);
        EXPECT_EQ(report.value().tables, c.tagsKept ? 2 : 0);
        EXPECT_EQ(report.value().damagedTables, c.damagedTables) << report.value().summary();
        EXPECT_FALSE(report.value().stopped);

        EXPECT_EQ(base::FileManager::readFile(damaged()).ensureOk(), before) << "the damaged file is left as it was";
        EXPECT_EQ(base::FileManager::contentsOfDirectory(folder_.path()).ensureOk(),
                  (std::vector<std::string>{"data.db", "fresh.db"}))
            << "no scratch file stays";
    }
}

// A target that takes no more part way (its disk full): the notes no other
// copy holds went in first, in a commit of their own, and the report says
// why the rest is missing.
TEST_F(SqliteSalvageTest, TheFirstRowsAreInEvenWhenTheTargetTakesNoMore) {
    writeDamagedFile();
    auto into = target();
    // Room for the first rows and not many more.
    ASSERT_TRUE(into.exec("PRAGMA max_page_count = 12"));
    auto report = SqliteSalvage::copyReadableRows(damaged(), into, options(into));
    ASSERT_TRUE(report) << report.error();
    ASSERT_TRUE(report.value().stopped) << report.value().summary();
    EXPECT_NE(report.value().summary().find("stopped early"), std::string::npos) << report.value().summary();

    std::vector<int64_t> first;
    for (int64_t id = 1; id <= kNotes; ++id)
        if (noteOf(id).state != 1)
            first.push_back(id);
    std::vector<int64_t> kept;
    for (const auto& [id, note] : notesIn(into))
        kept.push_back(id);
    EXPECT_EQ(kept, first);
    EXPECT_EQ(report.value().rowsKept, static_cast<int64_t>(first.size()));
}

TEST(SqliteDamagedFiles, ReplacingKeepsTheDamagedFileWholeAndOnceOnly) {
    zqtest::TempFolder folder;
    const auto file = folder.path() / "data.db";
    const auto fresh = folder.path() / ".fresh";
    zqtest::writeFile(file, "damaged");
    zqtest::writeFile(folder.path() / "data.db-journal", "journal");
    zqtest::writeFile(folder.path() / "data-damaged-1.db", "earlier");
    zqtest::writeFile(fresh, "fresh");
    auto contents = [](const fs::path& path) {
        return base::FileManager::readFile(path).valueOr({});
    };

    // An earlier try that was cut short after keeping the file aside.
    ASSERT_EQ(::link(file.c_str(), (folder.path() / "data-damaged-2.db").c_str()), 0);
    auto kept = SqliteDatabase::replaceDamaged(file, fresh);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept.value(), folder.path() / "data-damaged-2.db");
    EXPECT_EQ(contents(kept.value()), zqtest::bytes("damaged"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-2.db-journal"), zqtest::bytes("journal"));
    EXPECT_EQ(contents(file), zqtest::bytes("fresh"));
    EXPECT_EQ(contents(folder.path() / "data-damaged-1.db"), zqtest::bytes("earlier"));
    EXPECT_EQ(
        base::FileManager::contentsOfDirectory(folder.path()).ensureOk(),
        (std::vector<std::string>{"data-damaged-1.db", "data-damaged-2.db", "data-damaged-2.db-journal", "data.db"}));

    // The next damage takes the next name.
    zqtest::writeFile(fresh, "fresher");
    kept = SqliteDatabase::replaceDamaged(file, fresh);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept.value(), folder.path() / "data-damaged-3.db");
    EXPECT_EQ(contents(kept.value()), zqtest::bytes("fresh"));
    EXPECT_EQ(contents(file), zqtest::bytes("fresher"));
}

} // namespace
