#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// The host's settings file: a JSON object of server addresses and keys that
// the layers above read, every value a text. A key the client does not know
// or a value of another kind is an error naming the file and the key, so a
// misspelt setting never goes unnoticed. The values include secrets: nothing
// here prints or logs them, and errors name the file and key, never a value.
class Settings {
public:
    static constexpr uint64_t kMaxFileSize = 1 << 20;

    // The settings in effect; an empty dictionary until some are loaded.
    static const base::Value& current();
    static void setCurrent(base::Value settings);
    // Reads, checks and installs the file.
    static base::Status load(const std::filesystem::path& path);
    static base::Result<base::Value> read(const std::filesystem::path& path);
    // What the settings lack for the client to work in full; the host shows
    // these when it starts.
    static std::vector<std::string> warnings(const base::Value& settings);

    static void resetForTesting();
};

} // namespace host
