#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>

// The featured posts, one of the main tab bar's four screens. Only the screen itself
// exists so far: its content comes with the rest of its area.
class ZQCChoicenessScrollViewController final : public ZQCBaseViewController {
public:
    static std::shared_ptr<ZQCChoicenessScrollViewController> create();

    void viewDidLoad() override;

private:
    ZQCChoicenessScrollViewController() = default;
};
