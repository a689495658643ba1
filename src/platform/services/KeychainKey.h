#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <filesystem>

namespace services {

// Where the key that seals the keychain's items is kept: never in the app
// home, so a copy of the home alone opens none of them.
struct KeychainKeyOptions {
    // Ask the desktop's secret service first, where a session bus offers one.
    bool secretService = true;
    // The key file's folder, used without a secret service; empty: the user's
    // private configuration folder, $XDG_CONFIG_HOME/zequa or ~/.config/zequa.
    std::filesystem::path folder;
};

namespace KeychainKey {

inline constexpr const char* kFileName = "keychain.key";

// The key file's folder for `options`.
base::Result<std::filesystem::path> folderFor(const KeychainKeyOptions& options);

// The sealing key (base::SealedBox::kKeyBytes), made on first use: from the
// secret service when it answers (a key file made earlier is taken over, so
// what it sealed still opens), else from the key file (folder 0700, file
// 0600). A key file that is damaged is kept aside, said on stderr, and a
// fresh key made. Fails when no key can be kept, and when the secret service
// holds a key it does not hand out (a locked collection): a new key then
// would lose every item.
base::Result<base::Data> obtain(const KeychainKeyOptions& options);

} // namespace KeychainKey

} // namespace services
