#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One emoticon table of the resource bundle: a JSON object of texts named
// "<resource>.json", read on first use. Safe from any thread.
class ZQCEmojiTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    explicit ZQCEmojiTable(std::string resource) : resource_(std::move(resource)) {}

    std::optional<std::string> find(std::string_view key);
    void setEntriesForTesting(Entries entries);

private:
    void loadOnce();

    std::string resource_;
    std::once_flag loaded_;
    std::mutex mutex_;
    Entries entries_;
};
