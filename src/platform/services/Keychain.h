#pragma once

#include "platform/services/KeychainItem.h"
#include "platform/services/KeychainKey.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace services {

struct KeychainOptions {
    // Where the items live; empty: Library/Keychain of the app home current
    // when the keychain is made.
    std::filesystem::path folder;
    // The application's own access group, "<team id>.<bundle id>": items added
    // without a group land there, and its team id is what callers read back
    // from it. The host puts its deployment's group here.
    std::string applicationGroup = "ZQ00000000.com.zequa.hd";
    // Further groups the application may use, shared with its maker's other
    // applications.
    std::vector<std::string> sharedGroups;
    // Where the key that seals the items lives (never in the app home).
    KeychainKeyOptions key;
};

// Generic-password items kept in files of mode 0600 in folders of mode 0700,
// one folder per access group and one file per item. File and folder names
// are digests, so no service, account or group text shows on disk; each file
// is sealed (authenticated encryption, a fresh nonce per write) under a key
// kept outside the app home (KeychainKey), so a copy of the home discloses no
// item. An item file of an earlier version, in the clear, is read and sealed
// on first sight. Values are never logged.
//
// Without the key (none can be kept, or the secret service withholds it)
// every operation answers NotAvailable and no file is touched.
//
// Every operation checks the folders first (see PrivateFolder: open modes are
// narrowed, a folder of someone else or a symbolic link is refused with
// NotAvailable). An item file that is damaged (or holds another item than its
// name says) is renamed aside to "<name>.damaged-<n>", with a line on stderr,
// and the item reads as absent; adding it again makes a fresh file. Safe to
// use from any thread.
class Keychain {
public:
    explicit Keychain(KeychainOptions options = {});
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // The process's keychain: the one installed, else one with default options
    // made on first use.
    static std::shared_ptr<Keychain> shared();
    // nullptr goes back to the default.
    static void setShared(std::shared_ptr<Keychain> keychain);

    const std::filesystem::path& folder() const { return options_.folder; }
    const std::string& applicationGroup() const { return options_.applicationGroup; }

    // DuplicateItem when an item with the same group, service and account
    // exists; MissingEntitlement for a group the application does not hold.
    KeychainStatus add(const KeychainItem& item);
    // The first match, its own group searched before shared ones.
    KeychainMatch copyMatching(const KeychainQuery& query) const;
    // Changes every match. DuplicateItem, with nothing changed, when a new
    // service or account would collide with another item; BadParameter when
    // `changes` changes nothing.
    KeychainStatus update(const KeychainQuery& query, const KeychainChanges& changes);
    // Deletes every match.
    KeychainStatus remove(const KeychainQuery& query);

private:
    struct Stored {
        std::filesystem::path file;
        KeychainItem item;
    };

    // The groups a query reaches, or the status refusing it.
    KeychainStatus groupsFor(const std::optional<std::string>& group, std::vector<std::string>& groups) const;
    KeychainStatus findMatches(const KeychainQuery& query, std::vector<Stored>& matches) const;
    std::filesystem::path groupFolder(const std::string& group) const;
    std::filesystem::path itemFile(const std::string& group, const std::string& service,
                                   const std::string& account) const;
    // The sealing key, obtained on first use; nullptr when there is none.
    const base::Data* sealingKey() const;
    KeychainStatus write(const std::filesystem::path& file, const KeychainItem& item) const;
    static void keepAside(const std::filesystem::path& file);

    KeychainOptions options_;
    mutable std::mutex mutex_;
    mutable std::optional<base::Data> key_;
    mutable bool toldKeyMissing_ = false;
};

} // namespace services
