#pragma once

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace base {

class SqliteDatabase;

// Copies what can still be read of a damaged SQLite file into a sound one,
// through SQLite alone.
//
// Each table is read in rowid order. Where a page cannot be read, reading
// picks up at the next rowid whose page can (found by seeking further and
// further on, then narrowing back), so a bad page loses the rows on it and
// no others. A damaged header is rebuilt on the copy that is read, its page
// size taken from the layout of the first page; a schema that reads only in
// part gives the tables it still names. Rows land in the target's table of
// the same name, under the columns both have, keeping their rowids.
namespace SqliteSalvage {

// Rows to copy before all others: those whose `column` holds one of
// `values`, in every table that has the column.
struct FirstRows {
    std::string column;
    std::vector<int64_t> values;
};

struct Options {
    // Makes a table the damaged file held and the target lacks; false when
    // the name is none of the target's, whose rows are then left.
    std::function<bool(const std::string& table)> makeTable;
    // Copied and committed ahead of the rest, so they are in even when the
    // target takes no more later.
    std::optional<FirstRows> first;
};

struct Report {
    // Committed to the target.
    int64_t rowsKept = 0;
    // Tables of the damaged file copied into the target.
    int tables = 0;
    // Of them, those with pages that could not be read.
    int damagedTables = 0;
    bool headerRebuilt = false;
    // The schema could not be read whole: tables it named past the damage
    // are not among them.
    bool partialSchema = false;
    // Why the copy stopped before the end: the target took no more (a full
    // disk, say). The rows committed before stay.
    std::optional<Error> stopped;

    // "kept 228 rows of 7 tables (2 with unreadable pages)".
    std::string summary() const;
};

// Reads a scratch copy of `damaged` and its journals made beside it, so the
// file itself is never changed and can be kept as it was found. An error
// when nothing could be read at all (no copy could be made, or the target
// failed before the first row); a file that is no database reads as no
// tables.
Result<Report> copyReadableRows(const std::filesystem::path& damaged, SqliteDatabase& target,
                                const Options& options = {});

} // namespace SqliteSalvage
} // namespace base
