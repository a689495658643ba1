/*
 * Builds a fixed footer: a heading, a line of advice and a sentence with a tappable link in the
 * middle. The labels are placed in a chain, each from the measured frame of an earlier one, so
 * their order of creation matters. A tap on the link goes through tapSelector to LinkCallBack.
 */
#include "app/forumheader/ZQCBarOrgTitleTableViewFootView.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

// Takes a ready colour instead of a key because the link's colour comes from a different palette
// function than the plain text's.
std::shared_ptr<ui::Label> levelFootLabel(const char* text, double size, ui::Color colour, ui::Point origin) {
    auto label = ui::Label::create({origin.x, origin.y, 0, 0});
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->sizeToFit();
    return label;
}

} // namespace

std::shared_ptr<ZQCBarOrgTitleTableViewFootView> ZQCBarOrgTitleTableViewFootView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCBarOrgTitleTableViewFootView>(new ZQCBarOrgTitleTableViewFootView(frame));
    view->setUp();
    return view;
}

void ZQCBarOrgTitleTableViewFootView::setUp() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    auto heading = levelFootLabel("温馨提示", 14, ZQCResColor::contColorForKey("F"), {12, 15});
    auto first = levelFootLabel("刷贴无用，顺其自然.", 12, ZQCResColor::contColorForKey("C"),
                                {12, heading->frame().maxY() + 10});
    const double row = first->frame().maxY() + 10;
    auto second = levelFootLabel("大家有任何疑问和意见，欢迎访问", 12, ZQCResColor::contColorForKey("C"), {12, row});
    // The sentence is three labels on the same y with gaps of 2 points: if the first part ends at
    // x 182, the link starts at 184.
    linkLabel_ = levelFootLabel("Zequa等级吧", 12, ZQCResColor::linkTipColorForKey("A"), {second->frame().maxX() + 2, row});
    linkLabel_->setUserInteractionEnabled(true);
    // The view holds the label and the label its recognizer, so a strong capture would keep the
    // view alive.
    std::weak_ptr<ZQCBarOrgTitleTableViewFootView> weak = base::weakFrom(*this);
    linkLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
        if (auto self = weak.lock())
            self->tapSelector();
    }));
    auto last = levelFootLabel("进行交流", 12, ZQCResColor::contColorForKey("C"), {linkLabel_->frame().maxX() + 2, row});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{heading, first, second, linkLabel_, last})
        addSubview(view);
}

void ZQCBarOrgTitleTableViewFootView::tapSelector() {
    // Calling an empty std::function throws, so a tap with no callback set does nothing.
    if (LinkCallBack)
        LinkCallBack();
}
