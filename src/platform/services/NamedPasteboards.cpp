#include "platform/services/NamedPasteboards.h"

#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/services/PrivateFolder.h"

namespace services {
namespace {

std::mutex sharedPasteboardsMutex;
std::shared_ptr<NamedPasteboards> sharedPasteboards;

} // namespace

NamedPasteboards::NamedPasteboards(std::filesystem::path folder) : folder_(std::move(folder)) {
}

std::shared_ptr<NamedPasteboards> NamedPasteboards::shared() {
    std::lock_guard lock(sharedPasteboardsMutex);
    if (!sharedPasteboards)
        sharedPasteboards = std::make_shared<NamedPasteboards>();
    return sharedPasteboards;
}

void NamedPasteboards::setShared(std::shared_ptr<NamedPasteboards> pasteboards) {
    std::lock_guard lock(sharedPasteboardsMutex);
    sharedPasteboards = std::move(pasteboards);
}

std::filesystem::path NamedPasteboards::defaultFolder() {
    // Without a data folder the boards name one that does not exist, as the
    // app home does, never one under the current folder.
    auto data = base::AppHome::userDataFolder();
    return (data ? data.value() : std::filesystem::path("/nonexistent")) / "nuvex" / "Pasteboards";
}

std::filesystem::path NamedPasteboards::folder() const {
    return folder_.empty() ? defaultFolder() : folder_;
}

std::filesystem::path NamedPasteboards::boardFile(const std::string& name) const {
    // A digest names the file, so no board name can reach another path.
    return folder() / (base::hexText(base::sha256(name)) + ".board");
}

std::shared_ptr<base::Dictionary> NamedPasteboards::decodeBoard(std::span<const uint8_t> bytes) {
    auto board = base::Dictionary::create();
    if (bytes.size() > kMaxBoardBytes)
        return board;
    const base::Value archive = base::Archive::decode(bytes);
    auto decoded = archive.dictionary();
    if (!decoded)
        return board;
    for (const auto& [type, value] : *decoded) {
        if (value.isData())
            board->set(type, value);
    }
    return board;
}

std::shared_ptr<base::Dictionary> NamedPasteboards::readBoard(const std::filesystem::path& file) const {
    if (!PrivateFolder::checkFile(file))
        return nullptr;
    auto bytes = base::FileManager::readFile(file, kMaxBoardBytes);
    if (!bytes.ok())
        return base::Dictionary::create();
    return decodeBoard(bytes.value());
}

bool NamedPasteboards::exists(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::error_code error;
    return std::filesystem::is_regular_file(boardFile(name), error);
}

base::Status NamedPasteboards::create(const std::string& name) {
    std::lock_guard lock(mutex_);
    BASE_TRY(PrivateFolder::prepare(folder()));
    auto file = boardFile(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
        return base::okStatus();
    BASE_TRY_ASSIGN(auto encoded, base::Archive::encode(base::Value(base::Dictionary::create())));
    return base::FileManager::writeFileAtomically(file, encoded, 0600);
}

std::optional<base::Data> NamedPasteboards::dataForType(const std::string& name, const std::string& type) const {
    std::lock_guard lock(mutex_);
    if (!PrivateFolder::prepare(folder()).ok())
        return std::nullopt;
    auto board = readBoard(boardFile(name));
    if (!board)
        return std::nullopt;
    const base::Value* value = board->find(type);
    if (!value || !value->data())
        return std::nullopt;
    return *value->data();
}

base::Status NamedPasteboards::setData(const std::string& name, const std::string& type, const base::Data& data) {
    std::lock_guard lock(mutex_);
    BASE_TRY(PrivateFolder::prepare(folder()));
    auto file = boardFile(name);
    auto board = readBoard(file);
    if (!board)
        return base::Error::make(base::Error::kNotFound, "no such pasteboard");
    board->set(type, data);
    BASE_TRY_ASSIGN(auto encoded, base::Archive::encode(base::Value(board)));
    return base::FileManager::writeFileAtomically(file, encoded, 0600);
}

} // namespace services
