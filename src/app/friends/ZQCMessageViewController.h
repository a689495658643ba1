#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/uifoundation/ZQCMessageRouteScreens.h"

#include <memory>

// The messages, one of the main tab bar's four screens. Only the screen itself
// exists so far: its content comes with the rest of its area.
class ZQCMessageViewController final : public ZQCBaseViewController, public ZQCListTypeScreen {
public:
    static std::shared_ptr<ZQCMessageViewController> create();

    void viewDidLoad() override;
    // List 0 with `refresh`: the conversations are counted again (the unread
    // counters recount and announce kZQCNewMessageNotication); any other
    // call changes nothing.
    void changeType(int64_t list, bool refresh) override;

private:
    ZQCMessageViewController() = default;
};
