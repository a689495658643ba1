#include "app/forumheader/ZQCBarOrgManagerViewController.h"

#include "app/forumheader/ZQCBarOrgManagerModel.h"

#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/items/ZQCTableViewItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"

namespace {

// A member row: name, then level title.
constexpr uint64_t kManagerRowStyle = 4;

} // namespace

void ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& barID,
    bool animated) {
    if (!navigation)
        return;
    auto page = ZQCTableViewController::create<ZQCBarOrgManagerViewController>(ui::TableViewStyle::Plain);
    page->barID_ = barID;
    navigation->pushViewController(page, animated);
}

ZQCBarOrgManagerViewController::~ZQCBarOrgManagerViewController() {
    if (model_)
        model_->cancel();
}

std::vector<std::shared_ptr<ZQCTableViewSectionObject>>
ZQCBarOrgManagerViewController::sectionsOf(const ZQCBarOrgManagerListItem& team) {
    std::vector<std::shared_ptr<ZQCTableViewSectionObject>> sections;
    if (!team.bawuTeamInfo)
        return sections;
    for (const auto& value : *team.bawuTeamInfo) {
        auto group = value.objectAs<ZQCBarOrgManagerGroupList>();
        if (!group || !group->roleInfoList || group->roleInfoList->empty())
            continue;
        auto section = ZQCTableViewSectionObject::create();
        section->headerTitle = group->roleName;
        for (const auto& memberValue : *group->roleInfoList) {
            auto member = memberValue.objectAs<ZQCBarOrgManagerInfo>();
            if (!member)
                continue;
            auto row = std::make_shared<ZQCTableViewItem>();
            row->itemStyle = kManagerRowStyle;
            row->itemTitle = member->userName;
            row->itemSubtitle1 = member->levelName;
            row->userInfo = base::Value(member);
            section->items().push_back(row);
        }
        sections.push_back(section);
    }
    return sections;
}

void ZQCBarOrgManagerViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTabNavTitle(kTitle);
    model_ = ZQCBarOrgManagerModel::create();
    model_->setForumID(barID_);
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    model_->setCompletionBlock([weak] {
        if (auto self = std::static_pointer_cast<ZQCBarOrgManagerViewController>(weak.lock()))
            self->onDataDone();
    });
    createEmotionPromptView();
    model_->getBarOrgManagerData();
}

void ZQCBarOrgManagerViewController::onDataDone() {
    const auto& team = model_->barOrgListData();
    if (!model_->isNetworkRequestSuccessful() && !team) {
        showEmotionPromptView();
        return;
    }
    clearEmotionPromptView();
    if (team)
        dataSource()->setSections(sectionsOf(*team));
    tableView()->reloadData();
}

void ZQCBarOrgManagerViewController::handleHintButtonClicked() {
    clearEmotionPromptView();
    model_->getBarOrgManagerData();
}
