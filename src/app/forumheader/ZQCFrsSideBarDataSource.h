#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"

#include <memory>

// The forum side bar's sections, built from its state dictionary (keys are
// the row identifiers, see ZQCFrsSideBarItem): the level ("SideBarSection1",
// only while the reader follows the forum), groups, game and activities
// (always present, even empty), the two thread lists, the entries, the
// recommended forums and the unfollow row.
class ZQCFrsSideBarDataSource : public ZQCTableViewDataSource {
public:
    static constexpr const char* kExp = "kSideBarExp";
    static constexpr const char* kGroup = "kSideBarGroup";
    static constexpr const char* kGame = "kSideBarGame";
    static constexpr const char* kActivity = "kSideBarActivity";
    static constexpr const char* kFeeds = "kSideBarFeeds";
    static constexpr const char* kGoods = "kSideBarGoods";
    static constexpr const char* kHistory = "kSideBarHistory";
    static constexpr const char* kForumDetails = "kSideBarForumDetails";
    static constexpr const char* kForumManager = "kSideBarForumManager";
    static constexpr const char* kAbstract = "kSideBarAbstract";
    static constexpr const char* kRecommend = "kSideBarRecommend";
    static constexpr const char* kFollowing = "kSideBarFollowing";
    static constexpr const char* kSelectedIdentifier = "kSideBarSelectedIdentifier";

    static std::shared_ptr<ZQCFrsSideBarDataSource> create() { return std::make_shared<ZQCFrsSideBarDataSource>(); }

    void updateDataSource(const base::Dictionary& state);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
