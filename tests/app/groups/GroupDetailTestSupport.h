/*
 * Builds the group detail answer and reads or touches screens for the tests of the group screens.
 * A test fills a detail record, may change its fields, and wraps it in a message whose `rspItem`
 * is that same record, as if the server had answered. The other helpers work on a live screen: one
 * taps a view through the touch injector, two read the navigation bar's texts. The helpers keep no
 * state of their own.
 */
#pragma once

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace zqtest {

// A group detail (103004) as the server sends it: `photos` pictures, `members`
// members and the viewer's role.
inline std::shared_ptr<ZQCIMGroupDetailIDL> groupDetail(const std::string& id, bool isMember, bool isManager,
                                                        int photos = 3, int members = 10) {
    auto detail = std::make_shared<ZQCIMGroupDetailIDL>();
    auto group = std::make_shared<ZQCIMGroupDetail>();
    group->groupId = id;
    group->name = "风光交流群";
    group->intro = "一起拍照，一起出游，分享每一张好片";
    group->position = "北京市朝阳区望京";
    group->business = "望京";
    group->isHidePosition = "0";
    group->flag = "0";
    group->authorId = "30001";
    group->authorName = "山野30001";
    group->authorPortrait = "p30001";
    group->grade = "2";
    group->memberNum = "160";
    group->maxMemberNum = "200";
    group->groupType = "3";
    group->forumId = "2000000017";
    group->forumName = "摄影";
    detail->group = group;
    // The arrays are made even for a count of 0, so a detail without pictures or members holds
    // empty arrays, not null ones.
    detail->photo = base::Array::create();
    for (int i = 0; i < photos; ++i) {
        auto photo = std::make_shared<ZQCIMGroupDetailPhoto>();
        // The id carries the index: group "810002" gives "810002p0", "810002p1" and so on, so
        // pictures of different groups stay distinct.
        photo->picId = id + "p" + std::to_string(i);
        photo->smallurl = "http://pic.example.com/150/" + *photo->picId + ".jpg";
        photo->bigurl = "http://pic.example.com/640/" + *photo->picId + ".jpg";
        detail->photo->add(base::Value(photo));
    }
    detail->member = base::Array::create();
    for (int i = 0; i < members; ++i) {
        auto member = std::make_shared<ZQCIMMsgUserItem>();
        // Ids run from 40001, to 40010 for the default ten, and so never meet the author's 30001.
        // `memberNum` stays "160" whatever `members` is.
        member->userId = std::to_string(40001 + i);
        member->portrait = "p" + *member->userId;
        detail->member->add(base::Value(member));
    }
    detail->joinGroupNum = "2";
    detail->canJoinGroupNum = "8";
    detail->isJoin = isMember ? "1" : "0";
    detail->isGroupManager = isManager ? "1" : "0";
    return detail;
}

inline std::shared_ptr<ZQCMessageData> detailAnswer(std::shared_ptr<ZQCIMGroupDetailIDL> detail) {
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = 103004;
    // Only the pointer is moved: a caller that kept its own still shares the record with the
    // message.
    message->rspItem = std::move(detail);
    return message;
}

// Taps the middle of `view` as a finger would.
inline void tapView(ui::TouchInjector& touches, const ui::View& view) {
    const auto frame = view.convertRectToView(view.bounds(), nullptr);
    touches.tap({frame.midX(), frame.midY()});
}

// The text a screen's navigation bar shows as its title.
inline std::string barTitle(ui::ViewController& screen) {
    const auto& view = screen.navigationItem()->titleView();
    // A null title view fails both casts and ends at "", as does a view of another kind.
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
        return button->currentTitle().value_or("");
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
        return label->text();
    return "";
}

// The title of the bar's right button; "" for none.
inline std::string rightBarTitle(ui::ViewController& screen) {
    auto item = screen.navigationItem()->rightBarButtonItem();
    // Only a button set as the item's custom view is read; an item without one gives "" too.
    auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    return button ? button->currentTitle().value_or("") : "";
}

} // namespace zqtest
