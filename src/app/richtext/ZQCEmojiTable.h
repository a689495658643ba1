#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One emoticon table: the resource bundle's JSON object of texts named
// "<resource>.json", read on first use, over the entries built into the
// client, which stand in for a name the file lacks or a file that is missing.
// Safe from any thread.
class ZQCEmojiTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    explicit ZQCEmojiTable(std::string resource, Entries builtIn = {})
        : resource_(std::move(resource)), entries_(std::move(builtIn)) {}

    std::optional<std::string> find(std::string_view key);
    void setEntriesForTesting(Entries entries);

private:
    void loadOnce();

    std::string resource_;
    std::once_flag loaded_;
    std::mutex mutex_;
    Entries entries_;
};
