#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

namespace ui {
class Label;
}

// The foot of the level-title list: a short notice and the link
// "Zequa等级吧", whose tap runs LinkCallBack.
class ZQCBarOrgTitleTableViewFootView : public ui::View {
public:
    static std::shared_ptr<ZQCBarOrgTitleTableViewFootView> create(const ui::Rect& frame);

    std::function<void()> LinkCallBack;

    void tapSelector();
    const std::shared_ptr<ui::Label>& linkLabel() const { return linkLabel_; }

protected:
    explicit ZQCBarOrgTitleTableViewFootView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setUp();

    std::shared_ptr<ui::Label> linkLabel_;
};
