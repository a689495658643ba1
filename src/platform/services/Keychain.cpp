#include "platform/services/Keychain.h"

#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/services/KeychainItemArchive.h"
#include "platform/services/PrivateFolder.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kItemMode = 0600;
constexpr uint64_t kMaxItemSize = 1 << 20;
constexpr std::string_view kItemExtension = ".item";
// A damaged item file's name gets this and a number, so it is never read as
// an item again.
constexpr std::string_view kDamagedExtension = ".damaged-";
constexpr int kAsideAttempts = 100;

std::mutex sharedMutex;
std::shared_ptr<Keychain> sharedKeychain;

// Each part is preceded by its length, so no two different triples hash the
// same text.
std::string digestName(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (auto part : parts) {
        text += std::to_string(part.size());
        text += ':';
        text += part;
    }
    return base::hexText(base::sha256(text));
}

bool queryMatches(const KeychainQuery& query, const KeychainItem& item) {
    return (!query.service || *query.service == item.service) && (!query.account || *query.account == item.account) &&
           (!query.generic || query.generic == item.generic);
}

} // namespace

Keychain::Keychain(KeychainOptions options) : options_(std::move(options)) {
    if (options_.folder.empty())
        options_.folder = base::AppHome::current()->library() / "Keychain";
}

std::shared_ptr<Keychain> Keychain::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedKeychain)
        sharedKeychain = std::make_shared<Keychain>();
    return sharedKeychain;
}

void Keychain::setShared(std::shared_ptr<Keychain> keychain) {
    std::lock_guard lock(sharedMutex);
    sharedKeychain = std::move(keychain);
}

KeychainStatus Keychain::add(const KeychainItem& item) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> groups;
    auto group = item.accessGroup.empty() ? options_.applicationGroup : item.accessGroup;
    if (auto status = groupsFor(group, groups); status != KeychainStatus::Success)
        return status;
    auto file = itemFile(group, item.service, item.account);
    KeychainQuery same{item.service, item.account, std::nullopt, group};
    std::vector<Stored> existing;
    if (auto status = findMatches(same, existing); status != KeychainStatus::Success)
        return status;
    if (!existing.empty())
        return KeychainStatus::DuplicateItem;

    KeychainItem stored = item;
    stored.accessGroup = group;
    stored.creationDate = stored.modificationDate = base::Clock::current().now();
    return write(file, stored);
}

KeychainMatch Keychain::copyMatching(const KeychainQuery& query) const {
    std::lock_guard lock(mutex_);
    std::vector<Stored> found;
    if (auto status = findMatches(query, found); status != KeychainStatus::Success)
        return {status, std::nullopt};
    if (found.empty())
        return {KeychainStatus::ItemNotFound, std::nullopt};
    return {KeychainStatus::Success, std::move(found.front().item)};
}

KeychainStatus Keychain::update(const KeychainQuery& query, const KeychainChanges& changes) {
    if (!changes.service && !changes.account && !changes.generic && !changes.accessible && !changes.data)
        return KeychainStatus::BadParameter;
    std::lock_guard lock(mutex_);
    std::vector<Stored> found;
    if (auto status = findMatches(query, found); status != KeychainStatus::Success)
        return status;
    if (found.empty())
        return KeychainStatus::ItemNotFound;

    // Work out every new identity before writing, so a collision changes nothing.
    std::vector<fs::path> targets;
    for (auto& [file, item] : found) {
        item.service = changes.service.value_or(item.service);
        item.account = changes.account.value_or(item.account);
        auto target = itemFile(item.accessGroup, item.service, item.account);
        bool taken = target != file && fs::exists(fs::symlink_status(target));
        if (taken || std::find(targets.begin(), targets.end(), target) != targets.end())
            return KeychainStatus::DuplicateItem;
        targets.push_back(target);
    }
    auto now = base::Clock::current().now();
    for (size_t i = 0; i < found.size(); ++i) {
        auto& [file, item] = found[i];
        if (changes.generic)
            item.generic = changes.generic;
        item.accessible = changes.accessible.value_or(item.accessible);
        if (changes.data)
            item.data = *changes.data;
        item.modificationDate = now;
        if (auto status = write(targets[i], item); status != KeychainStatus::Success)
            return status;
        if (targets[i] != file && !base::FileManager::remove(file).ok())
            return KeychainStatus::Io;
    }
    return KeychainStatus::Success;
}

KeychainStatus Keychain::remove(const KeychainQuery& query) {
    std::lock_guard lock(mutex_);
    std::vector<Stored> found;
    if (auto status = findMatches(query, found); status != KeychainStatus::Success)
        return status;
    if (found.empty())
        return KeychainStatus::ItemNotFound;
    for (const auto& stored : found) {
        if (!base::FileManager::remove(stored.file).ok())
            return KeychainStatus::Io;
    }
    return KeychainStatus::Success;
}

KeychainStatus Keychain::groupsFor(const std::optional<std::string>& group, std::vector<std::string>& groups) const {
    if (group && group->empty())
        return KeychainStatus::BadParameter;
    const auto& shared = options_.sharedGroups;
    if (group && *group != options_.applicationGroup && std::find(shared.begin(), shared.end(), *group) == shared.end())
        return KeychainStatus::MissingEntitlement;
    if (group)
        groups = {*group};
    else {
        groups = {options_.applicationGroup};
        groups.insert(groups.end(), shared.begin(), shared.end());
    }
    if (!sealingKey() || !PrivateFolder::prepare(options_.folder).ok())
        return KeychainStatus::NotAvailable;
    for (const auto& name : groups) {
        if (!PrivateFolder::prepare(groupFolder(name)).ok())
            return KeychainStatus::NotAvailable;
    }
    return KeychainStatus::Success;
}

KeychainStatus Keychain::findMatches(const KeychainQuery& query, std::vector<Stored>& matches) const {
    std::vector<std::string> groups;
    if (auto status = groupsFor(query.accessGroup, groups); status != KeychainStatus::Success)
        return status;
    for (const auto& group : groups) {
        auto folder = groupFolder(group);
        auto names = base::FileManager::contentsOfDirectory(folder);
        if (!names)
            return KeychainStatus::Io;
        for (const auto& name : names.value()) {
            auto file = folder / name;
            if (!name.ends_with(kItemExtension) || !PrivateFolder::checkFile(file))
                continue;
            auto bytes = base::FileManager::readFile(file, kMaxItemSize);
            auto opened = bytes ? KeychainItemArchive::open(bytes.value(), *key_, name) : KeychainItemArchive::Opened{};
            auto& item = opened.item;
            // An item is only believed in the file its identity names; any
            // other file is damaged (or sealed under a key that is gone) and
            // goes aside, said once.
            if (!item || item->accessGroup != group || itemFile(group, item->service, item->account) != file) {
                keepAside(file);
                continue;
            }
            if (opened.inTheClear && write(file, *item) != KeychainStatus::Success)
                return KeychainStatus::Io;
            if (queryMatches(query, *item))
                matches.push_back({file, std::move(*item)});
        }
    }
    return KeychainStatus::Success;
}

void Keychain::keepAside(const fs::path& file) {
    for (int n = 1; n <= kAsideAttempts; ++n) {
        auto aside = file;
        aside += std::string(kDamagedExtension) + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) {
            std::fprintf(stderr, "keychain: a damaged item was kept aside as %s\n", aside.c_str());
            return;
        }
        break;
    }
    std::fprintf(stderr, "keychain: a damaged item could not be kept aside: %s\n", file.c_str());
}

fs::path Keychain::groupFolder(const std::string& group) const {
    return options_.folder / digestName({"group", group});
}

fs::path Keychain::itemFile(const std::string& group, const std::string& service, const std::string& account) const {
    return groupFolder(group) / (digestName({group, service, account}) + std::string(kItemExtension));
}

const base::Data* Keychain::sealingKey() const {
    if (!key_) {
        auto key = KeychainKey::obtain(options_.key);
        if (!key) {
            if (!toldKeyMissing_)
                std::fprintf(stderr, "keychain: not available: %s\n", key.error().localizedDescription().c_str());
            toldKeyMissing_ = true;
            return nullptr;
        }
        key_ = std::move(key).value();
    }
    return &*key_;
}

KeychainStatus Keychain::write(const fs::path& file, const KeychainItem& item) const {
    auto bytes = KeychainItemArchive::seal(item, *key_, file.filename().string());
    if (!bytes || !base::FileManager::writeFileAtomically(file, bytes.value(), kItemMode).ok())
        return KeychainStatus::Io;
    return KeychainStatus::Success;
}

} // namespace services
