#include "platform/services/KeychainKey.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/Random.h"
#include "platform/base/SealedBox.h"
#include "platform/services/PrivateFolder.h"
#include "platform/services/SecretServiceKey.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace services::KeychainKey {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kLargestKeyFile = 4096;

base::Error keyError(const std::string& why) {
    return base::Error::make(base::Error::kIo, "keychain key: " + why);
}

// A damaged key file's name gets this and a number.
void keepKeyFileAside(const fs::path& file) {
    for (int n = 1; n <= 100; ++n) {
        auto aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        if (::rename(file.c_str(), aside.c_str()) == 0)
            std::fprintf(stderr, "keychain: the damaged key file was kept aside as %s; the items it sealed are lost\n",
                         aside.c_str());
        return;
    }
}

// The key the file holds; nothing when there is no file or it is damaged
// (then kept aside).
std::optional<base::Data> readKeyFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::nullopt;
    if (PrivateFolder::checkFile(file)) {
        auto bytes = base::FileManager::readFile(file, kLargestKeyFile);
        if (bytes && bytes.value().size() == base::SealedBox::kKeyBytes)
            return std::move(bytes).value();
    }
    keepKeyFileAside(file);
    return std::nullopt;
}

// Writes `key` as the key file unless one exists already; the key the file
// then holds (another process's, when it came first).
base::Result<base::Data> createKeyFile(const fs::path& file, const base::Data& key) {
    auto draft = file;
    draft += ".new-" + std::to_string(::getpid());
    BASE_TRY(base::FileManager::writeFileAtomically(draft, key, 0600));
    const bool linked = ::link(draft.c_str(), file.c_str()) == 0;
    const int linkError = errno;
    (void)base::FileManager::remove(draft);
    if (linked)
        return key;
    if (linkError != EEXIST)
        return keyError("the key file cannot be made in " + file.parent_path().string());
    if (auto existing = readKeyFile(file))
        return std::move(*existing);
    return keyError("the key file is not readable: " + file.string());
}

base::Result<base::Data> fromKeyFile(const KeychainKeyOptions& options) {
    BASE_TRY_ASSIGN(auto folder, folderFor(options));
    BASE_TRY(PrivateFolder::prepare(folder));
    const auto file = folder / kFileName;
    if (auto key = readKeyFile(file))
        return std::move(*key);
    return createKeyFile(file, base::randomBytes(base::SealedBox::kKeyBytes));
}

// From the secret service; nothing when it cannot be asked.
std::optional<base::Result<base::Data>> fromSecretService(const KeychainKeyOptions& options) {
    if (!options.secretService || !SecretServiceKey::hasSessionBus())
        return std::nullopt;
    auto answer = SecretServiceKey::lookup();
    switch (answer.state) {
    case SecretServiceKey::State::Unreachable:
        return std::nullopt;
    case SecretServiceKey::State::Withheld:
        return base::Result<base::Data>(keyError("the secret service does not hand out the key"));
    case SecretServiceKey::State::Found:
        if (answer.key.size() == base::SealedBox::kKeyBytes)
            return base::Result<base::Data>(std::move(answer.key));
        return base::Result<base::Data>(keyError("the secret service holds a damaged key"));
    case SecretServiceKey::State::Missing:
        break;
    }
    // A key file of a run without the service is taken over, so what it
    // sealed still opens, and then leaves the disk.
    auto folder = folderFor(options);
    const auto file = folder ? folder.value() / kFileName : fs::path();
    auto earlier = folder ? readKeyFile(file) : std::nullopt;
    base::Data key = earlier ? std::move(*earlier) : base::randomBytes(base::SealedBox::kKeyBytes);
    if (!SecretServiceKey::store(key))
        return std::nullopt;
    if (earlier)
        (void)base::FileManager::remove(file);
    return base::Result<base::Data>(std::move(key));
}

} // namespace

base::Result<fs::path> folderFor(const KeychainKeyOptions& options) {
    if (!options.folder.empty())
        return options.folder;
    BASE_TRY_ASSIGN(auto config, base::AppHome::userConfigFolder());
    return config / "zequa";
}

base::Result<base::Data> obtain(const KeychainKeyOptions& options) {
    if (auto key = fromSecretService(options))
        return std::move(*key);
    return fromKeyFile(options);
}

} // namespace services::KeychainKey
