#include "platform/base/SqliteSalvage.h"

#include "platform/base/FileDescriptor.h"
#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <strings.h>

#include <fcntl.h>
#include <unistd.h>

namespace base::SqliteSalvage {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFirstRowid = std::numeric_limits<int64_t>::min();
constexpr int64_t kLastRowid = std::numeric_limits<int64_t>::max();
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

fs::path companion(const fs::path& path, const char* suffix) {
    return fs::path(path.native() + suffix);
}

// Rowids in an unsigned order, so distances and midpoints cannot overflow.
uint64_t ordered(int64_t rowid) {
    return static_cast<uint64_t>(rowid) ^ (uint64_t{1} << 63);
}

int64_t rowidAt(uint64_t position) {
    return static_cast<int64_t>(position ^ (uint64_t{1} << 63));
}

int64_t advanced(int64_t rowid, uint64_t by) {
    const uint64_t at = ordered(rowid);
    return rowidAt(by > UINT64_MAX - at ? UINT64_MAX : at + by);
}

// Where a table can be read from: a row, the end of the table, or a page
// that cannot be read.
enum class Probe { Row, End, Unreadable };

// Reads one table in rowid order with "... WHERE rowid >= ?1 ORDER BY
// rowid", column 0 being the rowid. After a page that cannot be read it
// looks for the next rowid that can: a few rowids one by one (a bad leaf of
// a dense table), then doubling distances, then halving back between the
// last unreadable rowid and the first readable one. Every step lands past
// the last, so reading always ends. Any failure to step counts as a page
// that cannot be read: the copy is a scratch file no one else opens.
class TableReader {
public:
    explicit TableReader(SqliteStatement& statement) : statement_(statement) {}

    // Calls `take` for every row read, rowids rising, until it answers false.
    // Whether every page read.
    bool read(const std::function<bool(SqliteStatement&)>& take) {
        bool whole = true;
        int64_t from = kFirstRowid;
        while (true) {
            std::optional<int64_t> last;
            bool failed = false;
            statement_.reset();
            if (!statement_.bindInt64(1, from).ok())
                return false;
            while (true) {
                auto row = statement_.step();
                if (!row.ok()) {
                    failed = true;
                    break;
                }
                if (!row.value())
                    break;
                const int64_t rowid = statement_.columnInt64(0);
                // A damaged page can send a cursor back; what it gives then
                // was read already or belongs nowhere.
                if (rowid < from || (last && rowid <= *last))
                    continue;
                last = rowid;
                if (!take(statement_)) {
                    statement_.reset();
                    return whole;
                }
            }
            statement_.reset();
            if (!failed)
                return whole;
            whole = false;
            if (last == kLastRowid)
                return whole;
            auto next = nextReadable(last ? *last + 1 : from);
            if (!next)
                return whole;
            from = *next;
        }
    }

private:
    Probe probe(int64_t rowid) {
        statement_.reset();
        if (!statement_.bindInt64(1, rowid).ok())
            return Probe::Unreadable;
        auto row = statement_.step();
        statement_.reset();
        if (!row.ok())
            return Probe::Unreadable;
        return row.value() ? Probe::Row : Probe::End;
    }

    // The first rowid past `unreadable` where reading works again; nothing
    // when no row after it can be read.
    std::optional<int64_t> nextReadable(int64_t unreadable) {
        constexpr uint64_t kOneByOne = 16;
        int64_t low = unreadable;
        uint64_t distance = 1;
        while (low != kLastRowid) {
            int64_t high = advanced(unreadable, distance);
            Probe found = probe(high);
            if (found == Probe::Unreadable) {
                low = high;
                distance =
                    distance < kOneByOne ? distance + 1 : (distance > UINT64_MAX / 2 ? UINT64_MAX : distance * 2);
                continue;
            }
            while (ordered(high) - ordered(low) > 1) {
                const int64_t middle = rowidAt(ordered(low) + (ordered(high) - ordered(low)) / 2);
                const Probe there = probe(middle);
                if (there == Probe::Unreadable) {
                    low = middle;
                } else {
                    high = middle;
                    found = there;
                }
            }
            if (found == Probe::End)
                return std::nullopt;
            return high;
        }
        return std::nullopt;
    }

    SqliteStatement& statement_;
};

// ---- The header: rebuilt on the scratch copy when SQLite refuses it.

constexpr std::array<uint8_t, 16> kMagic = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                            'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr size_t kHeaderSize = 100;

uint32_t readBigEndian(std::span<const uint8_t> bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

void writeBigEndian(std::array<uint8_t, kHeaderSize>& header, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        header[at + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

// A varint of the file format at `at`: its value and length; nothing when it
// runs past `end`.
std::optional<std::pair<uint64_t, size_t>> varintAt(std::span<const uint8_t> page, size_t at, size_t end) {
    uint64_t value = 0;
    for (size_t i = 0; i < 9; ++i) {
        if (at + i >= end)
            return std::nullopt;
        const uint8_t byte = page[at + i];
        if (i == 8)
            return std::pair{value << 8 | byte, size_t{9}};
        value = value << 7 | (byte & 0x7f);
        if (!(byte & 0x80))
            return std::pair{value, i + 1};
    }
    return std::nullopt;
}

// The bytes a table cell of the first page takes when pages are
// `pageSize` long (no bytes reserved per page).
std::optional<size_t> tableCellSize(std::span<const uint8_t> page, size_t at, bool leaf, size_t pageSize) {
    if (!leaf) {
        auto key = varintAt(page, at + 4, pageSize);
        return key ? std::optional<size_t>(4 + key->second) : std::nullopt;
    }
    auto payload = varintAt(page, at, pageSize);
    if (!payload)
        return std::nullopt;
    auto rowid = varintAt(page, at + payload->second, pageSize);
    if (!rowid)
        return std::nullopt;
    const uint64_t usable = pageSize;
    const uint64_t maxLocal = usable - 35;
    const uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    uint64_t local = payload->first;
    size_t overflow = 0;
    if (payload->first > maxLocal) {
        const uint64_t k = minLocal + (payload->first - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
        overflow = 4;
    }
    return payload->second + rowid->second + static_cast<size_t>(local) + overflow;
}

// The page size under which the first page's cells, as a table page laid
// out from its end, reach exactly to its end (less the fragments the page
// counts). Cells fill a page from its end down, so only the true size fits
// them so; nothing when no size does (or the page holds no cell to tell by).
std::optional<uint32_t> pageSizeOfFirstPage(std::span<const uint8_t> head) {
    constexpr size_t kPageHeader = kHeaderSize;
    if (head.size() < kPageHeader + 8)
        return std::nullopt;
    const uint8_t type = head[kPageHeader];
    if (type != 0x0d && type != 0x05)
        return std::nullopt;
    const bool leaf = type == 0x0d;
    const size_t pointers = kPageHeader + (leaf ? 8 : 12);
    const size_t cells = readBigEndian(head, kPageHeader + 3, 2);
    const size_t fragments = head[kPageHeader + 7];
    if (cells == 0)
        return std::nullopt;
    for (uint32_t pageSize = 512; pageSize <= 65536; pageSize *= 2) {
        if (pageSize > head.size() || pointers + 2 * cells > pageSize)
            continue;
        size_t top = 0;
        bool fits = true;
        for (size_t i = 0; i < cells && fits; ++i) {
            const size_t at = readBigEndian(head, pointers + 2 * i, 2);
            auto size =
                at >= pointers + 2 * cells && at < pageSize ? tableCellSize(head, at, leaf, pageSize) : std::nullopt;
            fits = size && at + *size <= pageSize;
            if (fits)
                top = std::max(top, at + *size);
        }
        // Freed space inside the cells' area is a chain of blocks, in order.
        size_t block = readBigEndian(head, kPageHeader + 1, 2);
        for (size_t seen = 0; fits && block != 0 && seen < pageSize / 4; ++seen) {
            fits = block + 4 <= pageSize;
            if (!fits)
                break;
            const size_t next = readBigEndian(head, block, 2);
            const size_t size = readBigEndian(head, block + 2, 2);
            fits = size >= 4 && block + size <= pageSize && (next == 0 || next > block + size);
            top = std::max(top, block + size);
            block = next;
        }
        if (fits && top <= pageSize && pageSize - top <= fragments)
            return pageSize;
    }
    return std::nullopt;
}

// A header SQLite takes for a file of `fileSize` bytes in pages of
// `pageSize`: no free list, UTF-8, the size counted from the file.
std::array<uint8_t, kHeaderSize> soundHeader(uint32_t pageSize, uint64_t fileSize) {
    std::array<uint8_t, kHeaderSize> header{};
    std::copy(kMagic.begin(), kMagic.end(), header.begin());
    const uint32_t stored = pageSize == 65536 ? 1 : pageSize;
    header[16] = static_cast<uint8_t>(stored >> 8);
    header[17] = static_cast<uint8_t>(stored);
    header[18] = 1; // legacy (rollback journal) write and read versions
    header[19] = 1;
    header[21] = 64; // payload fractions, fixed by the format
    header[22] = 32;
    header[23] = 32;
    writeBigEndian(header, 24, 1);
    writeBigEndian(header, 28, static_cast<uint32_t>(std::max<uint64_t>(1, fileSize / pageSize)));
    writeBigEndian(header, 40, 1);
    writeBigEndian(header, 44, 4);
    writeBigEndian(header, 56, 1);
    // Equal to the change counter: the page count above is valid.
    writeBigEndian(header, 92, 1);
    writeBigEndian(header, 96, SQLITE_VERSION_NUMBER);
    return header;
}

Status rebuildHeader(const fs::path& scratch) {
    BASE_TRY_ASSIGN(uint64_t size, FileManager::fileSize(scratch));
    FileDescriptor fd(::open(scratch.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.valid())
        return Error::make(Error::kIo, "cannot open " + scratch.string());
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, 65536)));
    if (::pread(fd.get(), head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
        return Error::make(Error::kIo, "cannot read " + scratch.string());
    auto pageSize = pageSizeOfFirstPage(head);
    if (!pageSize)
        return Error::make(Error::kCorrupt, "no page size fits the first page");
    const auto header = soundHeader(*pageSize, size);
    if (::pwrite(fd.get(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return Error::make(Error::kIo, "cannot write " + scratch.string());
    return okStatus();
}

// A file cut inside a page reads that page's missing end as zeros, which
// SQLite cannot tell from data: the copy keeps whole pages only.
Status dropPartialPage(const fs::path& scratch) {
    BASE_TRY_ASSIGN(uint64_t size, FileManager::fileSize(scratch));
    FileDescriptor fd(::open(scratch.c_str(), O_RDWR | O_CLOEXEC));
    uint8_t stored[2] = {0, 0};
    if (!fd.valid() || ::pread(fd.get(), stored, 2, 16) != 2)
        return Error::make(Error::kIo, "cannot read " + scratch.string());
    const uint32_t pageSize = stored[0] == 0 && stored[1] == 1 ? 65536 : uint32_t{stored[0]} << 8 | stored[1];
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize == 0)
        return okStatus();
    if (::ftruncate(fd.get(), static_cast<off_t>(size - size % pageSize)) != 0)
        return Error::make(Error::kIo, "cannot cut " + scratch.string() + " to whole pages");
    return okStatus();
}

// ---- Reading the damaged copy.

Result<SqliteDatabase> openSource(const fs::path& scratch) {
    // Read-write, so that a journal left by a crash is played back first.
    BASE_TRY_ASSIGN(auto source, SqliteDatabase::open(scratch, SqliteDatabase::Mode::ReadWrite));
    // A schema that fails to load part way keeps the tables loaded before
    // the failure; every page's cells are checked against its size, so
    // fewer damaged pages pass for sound; and nothing is written.
    (void)source.exec("PRAGMA writable_schema = ON");
    (void)source.exec("PRAGMA cell_size_check = ON");
    (void)source.exec("PRAGMA query_only = ON");
    return source;
}

// A statement on a schema that loads only in part: the first prepare reports
// the failure, the next one works on what loaded.
Result<SqliteStatement> prepareOnSchema(SqliteDatabase& database, const std::string& sql) {
    auto statement = database.prepare(sql);
    if (statement.ok())
        return statement;
    return database.prepare(sql);
}

bool refusedAsNoDatabase(SqliteDatabase& source) {
    auto statement = prepareOnSchema(source, "SELECT rowid FROM sqlite_master WHERE rowid >= ?1 ORDER BY rowid");
    if (statement.ok()) {
        (void)statement.value().bindInt64(1, kFirstRowid);
        auto row = statement.value().step();
        return !row.ok() && row.error().is(SqliteDatabase::kErrorDomain, SQLITE_NOTADB);
    }
    return statement.error().is(SqliteDatabase::kErrorDomain, SQLITE_NOTADB);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

struct Column {
    std::string name;
    bool rowidAlias = false;
};

// The table's columns as its schema declares them; none when the schema
// did not load it.
std::vector<Column> columnsOf(SqliteDatabase& database, const std::string& quotedTable) {
    std::vector<Column> columns;
    auto statement = prepareOnSchema(database, "PRAGMA table_info(" + quotedTable + ")");
    if (!statement.ok())
        return columns;
    int keyColumns = 0;
    while (true) {
        auto row = statement.value().step();
        if (!row.ok() || !row.value())
            break;
        const std::string name = statement.value().columnText(1);
        std::string type = statement.value().columnText(2);
        const bool key = statement.value().columnInt64(5) != 0;
        keyColumns += key ? 1 : 0;
        if (SqliteDatabase::isValidIdentifier(name))
            columns.push_back({name, key && sameName(type, "INTEGER")});
    }
    // Only a key of one INTEGER column stands for the rowid.
    if (keyColumns != 1)
        for (auto& column : columns)
            column.rowidAlias = false;
    return columns;
}

// The user tables the schema names, read as any table is.
std::vector<std::string> tablesOf(SqliteDatabase& source, bool& schemaWhole) {
    std::vector<std::string> tables;
    auto statement =
        prepareOnSchema(source, "SELECT rowid, type, name FROM sqlite_master WHERE rowid >= ?1 ORDER BY rowid");
    if (!statement.ok()) {
        schemaWhole = false;
        return tables;
    }
    TableReader reader(statement.value());
    schemaWhole = reader.read([&](SqliteStatement& row) {
        const std::string name = row.columnText(2);
        if (row.columnText(1) == "table" && !name.starts_with("sqlite_") && SqliteDatabase::isValidIdentifier(name) &&
            std::find(tables.begin(), tables.end(), name) == tables.end())
            tables.push_back(name);
        return true;
    });
    return tables;
}

// One table on its way over.
struct Plan {
    std::string quoted;
    // Quoted names of the columns both sides have.
    std::vector<std::string> columns;
    // Of them, the one that picks the first rows; -1 without.
    int firstColumn = -1;
    // The target's key stands for the rowid: the rowid comes with it.
    bool rowidInColumns = false;
    bool damaged = false;
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string placeholders(size_t count) {
    std::string text;
    for (size_t i = 1; i <= count; ++i)
        text += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return text;
}

class Copier {
public:
    Copier(SqliteDatabase& source, SqliteDatabase& target, const Options& options, Report& report)
        : source_(source), target_(target), options_(options), report_(report) {}

    // Matches the damaged file's tables with the target's, making those the
    // target lacks where it can.
    void plan(const std::vector<std::string>& tables) {
        for (const auto& name : tables) {
            Plan plan;
            plan.quoted = SqliteDatabase::quoteIdentifier(name).value();
            auto theirs = columnsOf(target_, plan.quoted);
            if (theirs.empty() && options_.makeTable && options_.makeTable(name))
                theirs = columnsOf(target_, plan.quoted);
            if (theirs.empty())
                continue;
            for (const auto& column : columnsOf(source_, plan.quoted)) {
                auto match = std::find_if(theirs.begin(), theirs.end(),
                                          [&](const Column& other) { return sameName(other.name, column.name); });
                if (match == theirs.end())
                    continue;
                plan.rowidInColumns = plan.rowidInColumns || match->rowidAlias;
                if (options_.first && sameName(column.name, options_.first->column))
                    plan.firstColumn = static_cast<int>(plan.columns.size());
                plan.columns.push_back(SqliteDatabase::quoteIdentifier(column.name).value());
            }
            // A table the schema names but did not load cannot be read.
            plan.damaged = plan.columns.empty();
            plans_.push_back(std::move(plan));
        }
    }

    // The first rows of every table, committed together, then every table's
    // other rows, a commit each.
    void copy() {
        if (options_.first) {
            int64_t copied = 0;
            auto transaction = begin();
            for (auto& plan : plans_) {
                if (transaction && plan.firstColumn >= 0 && !stopped())
                    copyRows(plan, true, copied);
            }
            commit(transaction, copied);
        }
        for (auto& plan : plans_) {
            if (stopped())
                break;
            int64_t copied = 0;
            auto transaction = begin();
            if (transaction)
                copyRows(plan, false, copied);
            commit(transaction, copied);
        }
        report_.tables = static_cast<int>(plans_.size());
        report_.damagedTables = static_cast<int>(
            std::count_if(plans_.begin(), plans_.end(), [](const Plan& plan) { return plan.damaged; }));
    }

private:
    bool stopped() const { return report_.stopped.has_value(); }

    std::optional<SqliteDatabase::Transaction> begin() {
        auto transaction = target_.transaction();
        if (!transaction.ok()) {
            report_.stopped = std::move(transaction).error();
            return std::nullopt;
        }
        return std::move(transaction).value();
    }

    // Rows of a batch the target failed in are not counted: SQLite undoes
    // the batch.
    void commit(std::optional<SqliteDatabase::Transaction>& transaction, int64_t copied) {
        if (!transaction || stopped())
            return;
        auto committed = transaction->commit();
        if (!committed.ok()) {
            report_.stopped = std::move(committed).error();
            return;
        }
        report_.rowsKept += copied;
    }

    bool isFirst(const Plan& plan, const SqliteStatement& row, int offset) const {
        const Value value = row.columnValue(plan.firstColumn + offset);
        const auto& values = options_.first->values;
        return value.isNumber() && std::find(values.begin(), values.end(), value.int64Value()) != values.end();
    }

    // Copies the table's rows of one pass: the first rows, or the others. A
    // failure of the target stops the salvage; a page of the source that
    // cannot be read loses only its rows.
    void copyRows(Plan& plan, bool firstPass, int64_t& copied) {
        if (plan.columns.empty())
            return;
        const std::string columns = joined(plan.columns);
        auto byRowid = prepareOnSchema(source_, "SELECT rowid, " + columns + " FROM " + plan.quoted +
                                                    " WHERE rowid >= ?1 ORDER BY rowid");
        // Rows keep their rowids, and so their order, where both sides have
        // them.
        const bool withRowid = byRowid.ok() && !plan.rowidInColumns;
        const size_t bound = plan.columns.size() + (withRowid ? 1 : 0);
        auto insert =
            target_.prepare("INSERT OR IGNORE INTO " + plan.quoted + " (" +
                            (withRowid ? "rowid, " + columns : columns) + ") VALUES (" + placeholders(bound) + ")");
        if (!insert.ok()) {
            report_.stopped = std::move(insert).error();
            return;
        }
        const int offset = byRowid.ok() ? 1 : 0;
        auto take = [&](SqliteStatement& row) {
            if (plan.firstColumn >= 0 && isFirst(plan, row, offset) != firstPass)
                return true;
            SqliteStatement& statement = insert.value();
            auto reset = statement.resetGuard();
            int index = 1;
            if (withRowid && !statement.bindInt64(index++, row.columnInt64(0)).ok())
                return true;
            for (size_t i = 0; i < plan.columns.size(); ++i) {
                if (!statement.bind(index++, row.columnValue(static_cast<int>(i) + offset)).ok())
                    return true;
            }
            auto done = statement.step();
            if (!done.ok()) {
                // A row the target's constraints refuse is left; any other
                // failure means the target takes no more.
                if (done.error().is(SqliteDatabase::kErrorDomain, SQLITE_CONSTRAINT))
                    return true;
                report_.stopped = std::move(done).error();
                return false;
            }
            copied += target_.changes() > 0 ? 1 : 0;
            return true;
        };

        if (byRowid.ok()) {
            TableReader reader(byRowid.value());
            plan.damaged = !reader.read(take) || plan.damaged;
            return;
        }
        // A table without rowids reads in one scan, up to its first bad page.
        auto scan = prepareOnSchema(source_, "SELECT " + columns + " FROM " + plan.quoted);
        if (!scan.ok()) {
            plan.damaged = true;
            return;
        }
        while (true) {
            auto row = scan.value().step();
            if (!row.ok()) {
                plan.damaged = true;
                return;
            }
            if (!row.value() || !take(scan.value()))
                return;
        }
    }

    SqliteDatabase& source_;
    SqliteDatabase& target_;
    const Options& options_;
    Report& report_;
    std::vector<Plan> plans_;
};

// Removes the scratch copy and whatever SQLite made beside it.
class Scratch {
public:
    explicit Scratch(fs::path path) : path_(std::move(path)) {}
    ~Scratch() {
        for (const char* suffix : kCompanions)
            (void)FileManager::remove(companion(path_, suffix));
        (void)FileManager::remove(path_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::string Report::summary() const {
    std::string text = "kept " + std::to_string(rowsKept) + " row" + (rowsKept == 1 ? "" : "s") + " of " +
                       std::to_string(tables) + " table" + (tables == 1 ? "" : "s");
    if (damagedTables > 0)
        text += " (" + std::to_string(damagedTables) + " with unreadable pages)";
    if (partialSchema)
        text += ", the schema read only in part";
    if (stopped)
        text += ", stopped early: " + stopped->localizedDescription();
    return text;
}

Result<Report> copyReadableRows(const fs::path& damaged, SqliteDatabase& target, const Options& options) {
    Scratch scratch(FileIo::temporaryPathFor(damaged));
    BASE_TRY(FileManager::copy(damaged, scratch.path()));
    for (const char* suffix : {"-journal", "-wal"}) {
        if (FileManager::exists(companion(damaged, suffix)))
            BASE_TRY(FileManager::copy(companion(damaged, suffix), companion(scratch.path(), suffix)));
    }

    Report report;
    BASE_TRY_ASSIGN(auto source, openSource(scratch.path()));
    if (refusedAsNoDatabase(source)) {
        source.close();
        // A file in which no page size fits reads as no tables.
        if (!rebuildHeader(scratch.path()).ok())
            return report;
        report.headerRebuilt = true;
        BASE_TRY_ASSIGN(source, openSource(scratch.path()));
    }
    // After the journal is played back, which can make the file whole again.
    source.close();
    BASE_TRY(dropPartialPage(scratch.path()));
    BASE_TRY_ASSIGN(source, openSource(scratch.path()));
    bool schemaWhole = true;
    auto tables = tablesOf(source, schemaWhole);
    report.partialSchema = !schemaWhole;
    Copier copier(source, target, options, report);
    copier.plan(tables);
    copier.copy();
    return report;
}

} // namespace base::SqliteSalvage
