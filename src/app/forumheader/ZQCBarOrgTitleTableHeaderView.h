#pragma once

#include "platform/ui/view/View.h"

#include <memory>

// The head of the level-title list: "会员等级头衔和经验值对照表" and the
// column heads "级别", "头衔" and "所需经验值".
class ZQCBarOrgTitleTableHeaderView : public ui::View {
public:
    static std::shared_ptr<ZQCBarOrgTitleTableHeaderView> create(const ui::Rect& frame);

protected:
    explicit ZQCBarOrgTitleTableHeaderView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setUp();
};
