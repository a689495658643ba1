#pragma once

#include "mxp/core/storage/MXPStorageProtocolInner.h"

#include <memory>
#include <string>
#include <string_view>

class MXPStorageSqliteConnection;

// One row per key in a table per namespace, (key TEXT, value BLOB), inside
// the shared data.db. A namespace that is a plain identifier (and no SQL
// word) names its table itself, unquoted; any other text gets a table named
// from its MD5, so a namespace can never change what a statement does. Keys
// and values are always bound.
class MXPStorageSqliteInner final : public MXPStorageProtocolInner {
public:
    // Creates the namespace's table when missing.
    explicit MXPStorageSqliteInner(std::string nameSpace);

    const std::string& nameSpace() const { return nameSpace_; }
    const std::shared_ptr<MXPStorageSqliteConnection>& getDatabase() const { return connection_; }

    bool existObjectForKey(const std::string& key) override;
    base::Result<std::optional<base::Data>> loadObjectForKey(const std::string& key) override;
    // Reads the head and the rest each to its place, without a copy between.
    base::Result<std::optional<base::Data>> loadObjectAfterHead(const std::string& key,
                                                                std::span<uint8_t> head) override;
    // Keeps one row per key: an existing row is updated, since the unique
    // index exists only on the first table of a file.
    base::Status saveObject(std::span<const uint8_t> bytes, const std::string& key) override;
    base::Status removeObjectForKey(const std::string& key) override;

    // Deletes every row of the namespace's table; the table stays.
    static base::Status cleanNameSpace(const std::string& nameSpace);

    // The table name of a namespace as the statements write it: the
    // namespace itself, or "mxp_" and its MD5.
    static std::string tableName(std::string_view nameSpace);

private:
    std::string nameSpace_;
    std::string table_;
    std::shared_ptr<MXPStorageSqliteConnection> connection_;
    // The statement texts of the table, prepared once through the
    // connection's statement cache.
    std::string exists_;
    std::string select_;
    std::string update_;
    std::string insert_;
    std::string delete_;
};
