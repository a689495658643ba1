#pragma once

#include "platform/base/Singleton.h"

#include <memory>

class ZQCFavorRequestItem;

// The process's queue of like requests, as far as the forum pages need it:
// a request that failed is announced with kFavorRequestFailedNotification,
// whose object is the request (its originFavorItem holds the like state from
// before it), so every screen showing the post puts that state back. Main
// thread.
class ZQCFavorRequestManager : public base::Singleton<ZQCFavorRequestManager> {
public:
    static constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";

    void notifyRequestFailedWithItem(const std::shared_ptr<ZQCFavorRequestItem>& item);

private:
    friend class base::Singleton<ZQCFavorRequestManager>;
    ZQCFavorRequestManager() = default;
};
