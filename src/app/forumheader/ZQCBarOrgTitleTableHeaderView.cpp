/*
 * Builds a fixed list head: a 10-point band, a title, and a line of column names between two
 * hairlines. Everything is placed once from the width given to create, and the colours are read at
 * that moment, so a new width or theme needs a new view.
 */
#include "app/forumheader/ZQCBarOrgTitleTableHeaderView.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

std::shared_ptr<ui::Label> levelHeadLabel(const char* text, double size, const char* colour, ui::Point origin) {
    auto label = ui::Label::create({origin.x, origin.y, 0, 0});
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZQCResColor::contColorForKey(colour));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    label->sizeToFit();
    return label;
}

} // namespace

std::shared_ptr<ZQCBarOrgTitleTableHeaderView> ZQCBarOrgTitleTableHeaderView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCBarOrgTitleTableHeaderView>(new ZQCBarOrgTitleTableHeaderView(frame));
    view->setUp();
    return view;
}

void ZQCBarOrgTitleTableHeaderView::setUp() {
    const double width = frame().size.width;
    const double hairline = ui::Screen::main().hairline();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    auto band = ui::View::create({0, 0, width, 10});
    band->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    addSubview(band);
    addSubview(levelHeadLabel("会员等级头衔和经验值对照表", 14, "C", {12, 10 + 12}));
    // The hairlines lie at y 45 and 85, and the column names at 58 sit between them.
    for (double y : {10.0 + 35, 85.0}) {
        auto line = ui::View::create({12, y, width - 24, hairline});
        line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        addSubview(line);
    }
    auto level = levelHeadLabel("级别", 12, "B", {27, 10 + 48});
    addSubview(level);
    addSubview(levelHeadLabel("头衔", 12, "B", {level->frame().maxX() + 69, 10 + 48}));
    // At a width of 320 this head starts at x 210, the same place as the experience label in the
    // rows: 12 for the inner view plus 198.
    addSubview(levelHeadLabel("所需经验值", 12, "B", {width - 110, 10 + 48}));
}
