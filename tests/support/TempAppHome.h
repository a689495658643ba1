#pragma once

#include "platform/base/AppHome.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <memory>

namespace zqtest {

// A fresh app home in a unique folder under the system's temporary folder,
// installed as the process's home for the helper's lifetime and removed with
// everything in it afterwards.
class TempAppHome {
public:
    TempAppHome();
    ~TempAppHome();
    TempAppHome(const TempAppHome&) = delete;
    TempAppHome& operator=(const TempAppHome&) = delete;

    const base::AppHome& home() const { return *home_; }
    const std::filesystem::path& root() const { return home_->root(); }

private:
    TempFolder folder_;
    std::shared_ptr<const base::AppHome> home_;
};

} // namespace zqtest
