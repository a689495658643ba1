#pragma once

#include <memory>
#include <utility>

namespace base {

// The one implementation of an interface that a higher layer installs for the
// whole process at start-up, so that a lower layer can call up without
// including it. Until something is installed, and after install(nullptr),
// a `Fallback` answers. Never destroyed: callers may reach it while the
// process ends. Main thread only.
//
//   using Installed = base::Installed<ToastPresenter, SilentPresenter>;
//   Installed::install(std::make_shared<HudPresenter>());
//   Installed::current().showSpinner();
template <class Interface, class Fallback> class Installed {
public:
    static void install(std::shared_ptr<Interface> implementation) {
        slot() = implementation ? std::move(implementation) : std::make_shared<Fallback>();
    }

    static Interface& current() { return *slot(); }

private:
    static std::shared_ptr<Interface>& slot() {
        static auto* installed = new std::shared_ptr<Interface>(std::make_shared<Fallback>());
        return *installed;
    }
};

} // namespace base
