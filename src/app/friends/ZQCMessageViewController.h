#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>

// The messages, one of the main tab bar's four screens. Only the screen itself
// exists so far: its content comes with the rest of its area.
class ZQCMessageViewController final : public ZQCBaseViewController {
public:
    static std::shared_ptr<ZQCMessageViewController> create();

    void viewDidLoad() override;

private:
    ZQCMessageViewController() = default;
};
