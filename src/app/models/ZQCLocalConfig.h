#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Singleton.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class ObserverToken;
}

// The logged-in user's local settings, kept per user id in the configuration
// namespace "local_config" under "user_<id>": a dictionary of the class's own
// properties by name. Follows the account: every account change forgets the
// previous user's values and loads the new user's. Nothing is read or stored
// while nobody is logged in. Main thread only.
class ZQCLocalConfig : public base::Object, private base::Singleton<ZQCLocalConfig> {
public:
    static constexpr const char* kNameSpace = "local_config";

    using base::Singleton<ZQCLocalConfig>::sharedInstance;
    using base::Singleton<ZQCLocalConfig>::resetForTesting;

    // A plain record; the shared instance is the one that follows the account.
    ZQCLocalConfig() = default;

    // The user turned the browsing history off.
    bool isClosedHistory = false;

    void reset();
    void load();
    void save();
    // "user_" and the logged-in user's id; nothing while nobody is logged in.
    std::optional<std::string> getConfigKeyForUser() const;

    void setIsClosedHistoryAndSave(bool closed);

    BASE_OBJECT(ZQCLocalConfig, base::Object, isClosedHistory)

private:
    friend class base::Singleton<ZQCLocalConfig>;
    static std::shared_ptr<ZQCLocalConfig> makeSharedInstance();

    void accountChangeNotification();

    std::shared_ptr<base::ObserverToken> accountObserver_;
};
