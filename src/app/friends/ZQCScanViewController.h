#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/text/Label.h"

#include <memory>

// "二维码扫描": the QR-code scanner. This host has no camera, so the screen
// says so and reads nothing; made with `create` and pushed by its callers
// (the add-group screen's scan button).
class ZQCScanViewController final : public ZQCBaseViewController {
public:
    static constexpr const char* kTitle = "二维码扫描";
    static constexpr const char* kNoCameraText = "请到“设置->通用->访问限制”中打开相机服务";

    static std::shared_ptr<ZQCScanViewController> create();

    void viewDidLoad() override;

    const std::shared_ptr<ui::Label>& noCameraLabel() const { return noCameraLabel_; }

private:
    ZQCScanViewController() = default;

    std::shared_ptr<ui::Label> noCameraLabel_;
};
