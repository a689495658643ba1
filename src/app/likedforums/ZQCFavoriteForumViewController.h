#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>

// The liked forums, one of the main tab bar's four screens. Only the screen itself
// exists so far: its content comes with the rest of its area.
class ZQCFavoriteForumViewController final : public ZQCBaseViewController {
public:
    static std::shared_ptr<ZQCFavoriteForumViewController> create();

private:
    ZQCFavoriteForumViewController() = default;
};
