#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>

// The discover page, one of the main tab bar's four screens. Only the screen itself
// exists so far: its content comes with the rest of its area.
class ZQCDiscoverMainViewController final : public ZQCBaseViewController {
public:
    static std::shared_ptr<ZQCDiscoverMainViewController> create();

    void viewDidLoad() override;

private:
    ZQCDiscoverMainViewController() = default;
};
