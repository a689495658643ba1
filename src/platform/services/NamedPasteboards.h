#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace services {

// Named pasteboards that this user's applications share: one file of mode
// 0600 per board in one private folder of the user (see PrivateFolder), outside
// any application's home, holding the data of each pasteboard type. A board exists once created and stays (persistent).
// Another application may have written a board, so reading bounds its size
// and decodes only data values under type names; anything else reads as an
// empty board. Safe to use from any thread.
class NamedPasteboards {
public:
    // A board file larger than this reads as empty.
    static constexpr uint64_t kMaxBoardBytes = 64 * 1024;

    // Empty folder: defaultFolder().
    explicit NamedPasteboards(std::filesystem::path folder = {});
    // "nuvex/Pasteboards" in the user's data folder, where the maker's
    // applications meet.
    static std::filesystem::path defaultFolder();

    static std::shared_ptr<NamedPasteboards> shared();
    // nullptr goes back to the default.
    static void setShared(std::shared_ptr<NamedPasteboards> pasteboards);

    // Whether the board exists; never creates it.
    bool exists(const std::string& name) const;
    // Creates an empty board unless it exists.
    base::Status create(const std::string& name);
    // The data of `type` on the board, or nothing.
    std::optional<base::Data> dataForType(const std::string& name, const std::string& type) const;
    // Replaces the data of `type` on an existing board.
    base::Status setData(const std::string& name, const std::string& type, const base::Data& data);

    // The board's types and data as the file holds them; empty for a
    // missing, oversized or damaged file. Exposed for the fuzz target.
    static std::shared_ptr<base::Dictionary> decodeBoard(std::span<const uint8_t> bytes);

private:
    std::filesystem::path folder() const;
    std::filesystem::path boardFile(const std::string& name) const;
    std::shared_ptr<base::Dictionary> readBoard(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
};

} // namespace services
