#pragma once

#include "platform/base/Singleton.h"

#include <memory>

// Base of the framework's process-wide singletons:
//
//   class ZQCExampleService : public MXPSingleton<ZQCExampleService> {
//       friend class MXPSingleton<ZQCExampleService>;
//       ZQCExampleService() = default;
//   };
//
// base::Singleton without the dropping reset: the one instance is made on
// first use (thread-safe) and lives until the process ends, so callers may
// keep it as `this` in their callbacks. A subclass that keeps state offers its
// own resetForTesting(), which clears that state in place.
template <class T> class MXPSingleton : protected base::Singleton<T> {
public:
    using base::Singleton<T>::sharedInstance;

protected:
    MXPSingleton() = default;
    ~MXPSingleton() = default;

private:
    friend class base::Singleton<T>;

    // Here, so that a subclass befriends MXPSingleton alone.
    static std::shared_ptr<T> makeSharedInstance() { return std::shared_ptr<T>(new T); }
};
