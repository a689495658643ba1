/*
 * Runs the tabs of the forum page, which share one table: a tab's click handler installs that
 * tab's data source and fills it. On the first visit the hot, member and group tabs create their
 * model, show cached data or a loading view, and request fresh data unless the reader is a visitor
 * on the group tab; later visits rebind what the model holds. Answers arrive in callbacks that
 * stop the refresh animations and update the rows. The handlers reload through reloadTabRows,
 * which restores the scroll position that recordContentOffset saved for the tab.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandNavigation.h"
#include "app/forum/ZQCBaOrgExpandWebDelegate.h"
#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forumheader/ZQCBarOrgMemberDataSource.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCHotThreadDataSource.h"
#include "app/forumheader/ZQCHotThreadModel.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupPermItem.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCMenuListView.h"
#include "app/items/ZQCBarOrgMemberGroupItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/lists/ScrollView.h"

#include <algorithm>

void ZQCBaOrgViewController::handleFrsThreadClicked() {
    setDataSource(baOrgDataSource_);
    // Binding comes before the reload, which would otherwise draw the rows of an earlier model
    // state. frsModel_ is used without a null check, so it must exist before this tab is chosen.
    baOrgDataSource_->bindBaOrgData(frsModel_);
    reloadFrsThreadData();
    setIsNeedPullUpToRefreshAction(frsModel_->has_more());
}

void ZQCBaOrgViewController::handleHotThreadClicked() {
    setDataSource(hotThreadDataSource_);
    // A missing model marks the first visit. Later visits skip the request and show what the model
    // already has.
    if (!hotModel_) {
        hotModel_ = ZQCHotThreadModel::create();
        hotModel_->setBaName(forumName_);
        // The model is cancelled with the page, so its completion never
        // reaches a page that is gone.
        hotModel_->setCompletionBlock([weak = weakSelf()] {
            auto page = weak.lock();
            if (!page)
                return;
            page->stopPullDownToRefreshAnimation();
            page->stopPullUpToRefreshAnimation();
            page->clearTabLoadingView();
            if (page->hotModel_->isNetworkRequestSuccessful())
                page->requestHotThreadSuccess();
            else
                page->requestHotThreadFail();
        });
        // Cached threads go through the same path as a fresh answer and appear at once. The
        // request below is sent in either case and replaces them when it returns.
        if (hotModel_->getFromCache())
            requestHotThreadSuccess();
        else
            showTabLoadingView();
        hotModel_->loadHotThread(1, frsModel_->frsData());
        return;
    }
    showHotThreadsOrPrompt();
}

void ZQCBaOrgViewController::showHotThreadsOrPrompt() {
    if (hotModel_->hasHotThreadData()) {
        hiddenTabEmotionView();
        hotThreadDataSource_->bindHotThreadData(hotModel_->hotThreadList());
        reloadHotThreadData();
    } else {
        hotThreadDataSource_->clearHotThreadData();
        showTabEmotionPromptView();
    }
}

void ZQCBaOrgViewController::requestHotThreadSuccess() {
    if (isPullDownRefresh_) {
        // Copied only when the answer belongs to a pull-down refresh, not for a first load or a
        // further page.
        copyNoticeSwitches();
        isPullDownRefresh_ = false;
    }
    setIsNeedPullUpToRefreshAction(hotModel_->hasMore());
    // The answer may arrive after the reader has moved to another tab. Its rows are left alone
    // then, and the model keeps the threads for the next visit.
    if (dataSource() != hotThreadDataSource_)
        return;
    showHotThreadsOrPrompt();
}

void ZQCBaOrgViewController::requestHotThreadFail() {
    // Threads from an earlier answer or the cache stay on screen after a failed request; the
    // prompt is only for a tab with nothing to show.
    if (hotModel_->hasHotThreadData()) {
        reloadHotThreadData();
    } else if (dataSource() == hotThreadDataSource_) {
        hiddenTabEmotionView();
        hotThreadDataSource_->clearHotThreadData();
        showTabEmotionPromptView();
    }
}

void ZQCBaOrgViewController::handleBaMemberClicked() {
    setDataSource(barOrgMemberDataSource_);
    // On later visits the members come from the existing model and no request is sent.
    if (barOrgMemberModel_) {
        setIsNeedPullUpToRefreshAction(false);
        showBarOrgMemberEmotion();
        bindBarOrgMemberDataSource();
        reloadBaMemberData();
        return;
    }
    barOrgMemberModel_ = ZQCBarOrgMemberModel::create();
    barOrgMemberModel_->setForumID(answerForumId());
    // Cached members are bound and drawn before the request, so there may be rows under the
    // loading view. If the request fails, these rows stay bound.
    reloadBarOrgMemberModelFromCach();
    bindBarOrgMemberDataSource();
    reloadBaMemberData();
    // Installed before getBarOrgMemberData is called, so that no answer can arrive without a
    // handler.
    barOrgMemberModel_->setCompletionBlock([weak = weakSelf()] {
        auto page = weak.lock();
        if (!page)
            return;
        page->setIsNeedPullUpToRefreshAction(false);
        page->stopPullDownToRefreshAnimation();
        page->clearTabLoadingView();
        if (!page->barOrgMemberModel_->isNetworkRequestSuccessful()) {
            page->showBarOrgMemberEmotion();
            return;
        }
        page->hiddenTabEmotionView();
        page->bindBarOrgMemberDataSource();
        page->reloadBaMemberData();
    });
    showTabLoadingView();
    barOrgMemberModel_->getBarOrgMemberData();
}

void ZQCBaOrgViewController::reloadBarOrgMemberModelFromCach() {
    if (barOrgMemberModel_)
        barOrgMemberModel_->loadDataFromCach();
}

void ZQCBaOrgViewController::bindBarOrgMemberDataSource() {
    if (!barOrgMemberDataSource_ || !barOrgMemberModel_)
        return;
    barOrgMemberDataSource_->setBarOrgMemberItem(barOrgMemberModel_->orgMemberItem());
    // The filler height is worked out from the same member item as the rows, so both are set
    // together whenever the model changes.
    barOrgMemberDataSource_->setBarOrgMemberEmptyItemWithHeight(returnForumMemberEmptyHeight());
}

// Gives the height left under the member sections, so the filler row completes the view. With a
// view of 568 and bars of 89, no member data leaves 479. Two filled groups leave 568 - (89 + 134 +
// 290) = 55, and three give -90, which is returned as 0.
double ZQCBaOrgViewController::returnForumMemberEmptyHeight() {
    const double bars = Hardware::isIOS7() ? 109 : 89;
    const double viewHeight = view()->bounds().size.height;
    const auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
    double sections = 0;
    bool anySection = false;
    if (member && member->barOrgSectionArr) {
        // Any entry in the array selects the second formula below, even if all its groups are
        // empty; only groups with members add 145 each.
        anySection = !member->barOrgSectionArr->empty();
        for (const auto& entry : *member->barOrgSectionArr) {
            auto group = entry.objectAs<ZQCBarOrgMemberGroupItem>();
            if (group && group->memberGroupList && !group->memberGroupList->empty())
                sections += 145;
        }
    }
    double height = (!member || (!member->currentStatus && !anySection)) ? viewHeight - bars
                                                                          : viewHeight - (bars + 134 + sections);
    // Added before the clamp, so in visitor mode it can first make up for a negative remainder.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        height += kTabMenuHeight;
    return height < 0 ? 0 : height;
}

void ZQCBaOrgViewController::handleGroupClicked() {
    setDataSource(groupListDataSource_);
    if (forumGroupModel_) {
        bindForumGroupDataSource();
        reloadForumGroupData();
        return;
    }
    forumGroupModel_ = ZQCIMForumGroupModel::create();
    auto entry = std::make_shared<ZQCIMEnterForumGroupListItem>();
    entry->isNeedDisPlayGoodRec = true;
    entry->forumID = answerForumId();
    forumGroupModel_->setEnterItem(entry);
    forumGroupModel_->initFroumGroupOtherData();
    // The entry data and the delegate are in place before the cache is read or the first request
    // goes out, since the answers come back through dataReturnSucess and
    // dataReturnFailtureWithError.
    forumGroupModel_->setDelegate(std::static_pointer_cast<ZQCIMForumGroupModelDelegate>(self()));
    const auto type = static_cast<int32_t>(frsModel_->wonderfulRecommendation() ? kHotGroups : kRecommendGroups);
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        // Visitors see the login prompt and ask for nothing.
        bindForumGroupDataSource();
        reloadForumGroupData();
    } else {
        // Cached groups are shown without a loading view, but the first page is requested all the
        // same to refresh them.
        if (forumGroupModel_->getFromCacheWithGroupType(type)) {
            bindForumGroupDataSource();
            reloadForumGroupData();
        } else {
            isFirstRequestGroup_ = true;
            showTabLoadingView();
        }
        forumGroupModel_->getFirstPageForumGroupListWithGroupType(type);
    }
    // Reached only on the first visit, because the early return above skips it, so the menu items
    // are not added again each time the tab is opened.
    addMenuListItems();
}

void ZQCBaOrgViewController::dataReturnSucess() {
    stopPullDownToRefreshAnimation();
    stopPullUpToRefreshAnimation();
    clearTabLoadingView();
    isPullDownRefresh_ = false;
    // Has to precede the binding, which turns pull-up off again for a visitor or an empty list. In
    // the opposite order an empty tab could be left with pull-up switched on.
    setIsNeedPullUpToRefreshAction(forumGroupModel_->isHaveMoreData());
    bindForumGroupDataSource();
    reloadForumGroupData();
}

void ZQCBaOrgViewController::dataReturnFailtureWithError(const std::optional<std::string>&) {
    stopPullDownToRefreshAnimation();
    stopPullUpToRefreshAnimation();
    // The loading sheet of a first request goes with its failure too, or it
    // would cover the tab for good.
    clearTabLoadingView();
    // Binds whatever the model still holds, so groups loaded earlier remain visible after a
    // failure, and the empty view appears only if there are none.
    bindForumGroupDataSource();
    reloadForumGroupData();
    setIsNeedPullUpToRefreshAction(false);
}

void ZQCBaOrgViewController::bindForumGroupDataSource() {
    if (!forumGroupModel_)
        return;
    const auto list = forumGroupModel_->groupListIDL();
    // Tested before the list, so a visitor gets the login prompt even when the model holds groups.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        groupListDataSource_->clearTheDataSource();
        showNoGroupListDataView();
        if (noGroupListDataView_)
            noGroupListDataView_->setVisitorsEmotionView();
        setIsNeedPullUpToRefreshAction(false);
    } else if (list && list->groupList && !list->groupList->empty()) {
        if (noGroupListDataView_)
            noGroupListDataView_->setHidden(true);
        groupListDataSource_->setDataSourceWithItem(list);
    } else {
        groupListDataSource_->clearTheDataSource();
        showNoGroupListDataView();
        // The owner flag arrives as text and any nonzero number means owner. Without a list or
        // permission data the reader is treated as not being the owner.
        const bool owner = list && list->groupPerm &&
                           NSStringUtils::getIntValue(base::Value(list->groupPerm->isForumOwner.value_or(""))) != 0;
        if (noGroupListDataView_)
            noGroupListDataView_->setNodaViewWith(forumGroupModel_->currentType(), owner);
        setIsNeedPullUpToRefreshAction(false);
    }
    // Zero means the groups already fill the view, so no filler is added. This runs last because
    // the branches above have cleared or refilled the data source.
    const double height = returnGroupEmptyViewHeight(list);
    if (height != 0)
        groupListDataSource_->setEmptySourceWithHeight(height);
}

// With a view of 568, bars of 44 and no footer, four groups use 44 + 312 + 90 = 446 and leave 122.
// Six groups use 602, more than the view, so the result is 0. An empty list or a visitor gets the
// whole area below the bars and the tab menu.
double ZQCBaOrgViewController::returnGroupEmptyViewHeight(const std::shared_ptr<ZQCGroupListIDL>& list) {
    const double bars = Hardware::isIOS7() ? 64 : 44;
    const double viewHeight = view()->bounds().size.height;
    const size_t groups = list && list->groupList ? list->groupList->count() : 0;
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode() || groups == 0)
        return viewHeight - kTabMenuHeight - bars;
    const auto footer = tableView() ? tableView()->tableFooterView() : nullptr;
    const double used = bars + (static_cast<double>(groups) * 78 + 45 + 45) + (footer ? footer->frame().size.height : 0);
    return used >= viewHeight ? 0 : viewHeight - used;
}

void ZQCBaOrgViewController::handleExpandClicked(const ZQCBaOrgTabButton& button) {
    setIsNeedPullUpToRefreshAction(false);
    if (!expandWebDelegate_) {
        // Built once and reused by all expand tabs. The page owns this delegate, so its callbacks
        // hold the page weakly to avoid a cycle.
        expandWebDelegate_ = std::make_shared<ZQCBaOrgExpandWebDelegate>(
            expandDataSource_, navigationController(),
            [weak = weakSelf()] {
                if (auto page = weak.lock())
                    page->reloadExpandData();
            },
            [weak = weakSelf()](bool loaded) {
                if (auto page = weak.lock())
                    page->expandLoadEnded(loaded);
            });
    }
    // Clears the result of the previous address, so isLoadedSucceed does not report an old success
    // while the new page is loading.
    expandWebDelegate_->setIsLoadedSucceed(false);
    setDataSource(expandDataSource_);
    expandUrl_ = button.tabUrl.value_or("");
    // Joined with "&", so the tab address must already have a query: one ending in "?tab=5" for
    // forum 42 ends in "?tab=5&fid=42". An empty address stays empty instead of becoming a lone
    // parameter.
    if (!expandUrl_.empty())
        expandUrl_ += "&fid=" + answerForumId();
    expandDataSource_->bindExpandBaOrgData(expandUrl_);
    reloadExpandData();
    showTabLoadingView();
    // An address the tab may not show is never loaded, so no load would end
    // the sheet.
    if (!ZQCBaOrgExpandNavigation::isTabPageAddress(expandUrl_))
        expandLoadEnded(false);
}

void ZQCBaOrgViewController::expandLoadEnded(bool loaded) {
    // A load can end after the reader has left for another tab, whose loading view and prompt must
    // not be touched by it.
    if (dataSource() != expandDataSource_)
        return;
    clearTabLoadingView();
    // A page that did not load shows the tab's failure view, not a spinner
    // that never stops.
    if (loaded)
        hiddenTabEmotionView();
    else
        showTabEmotionPromptView();
}

bool ZQCBaOrgViewController::isLoadedSucceed() const {
    return expandWebDelegate_ && expandWebDelegate_->isLoadedSucceed();
}

void ZQCBaOrgViewController::reloadTabRows(ui::Point remembered, bool appendFiller) {
    auto list = tableView();
    if (!list)
        return;
    list->reloadData();
    // Measured after the reload, when the content size reflects the new rows. Only lists shorter
    // than the screen get filler.
    if (appendFiller && list->contentSize().height < static_cast<double>(ZQCScreenHeight()))
        appendEmptyData();
    // A remembered y of 0 means nothing was recorded. With the menu offset at 200 and isOverTop_
    // set, a remembered 750 is restored and a remembered 0 falls back to 200. If isOverTop_ is
    // false, every tab takes the common recordOffset_.
    ui::Point offset = isOverTop_ && remembered.y != 0 ? remembered : currentContentOffset();
    // An offset recorded while a refresh header held the list open is no
    // place to return to once the header is gone: it would leave an empty
    // band above the rows.
    offset.y = std::max(offset.y, -list->contentInset().top);
    // Applied last, because the reload and the filler can both change the content size. With a top
    // inset of 64, a recorded -120 is applied as -64.
    list->setContentOffset(offset, false);
}

// The thread and hot tabs ask for filler because bindEmptyDataSource can extend their two sources.
// The member and group tabs size an empty row of their own instead.
void ZQCBaOrgViewController::reloadFrsThreadData() {
    reloadTabRows(baOrgDataSource_->recordContentOffset(), true);
}

void ZQCBaOrgViewController::reloadHotThreadData() {
    reloadTabRows(hotThreadDataSource_->recordContentOffset, true);
}

void ZQCBaOrgViewController::reloadBaMemberData() {
    reloadTabRows(barOrgMemberDataSource_->recordContentOffset, false);
}

void ZQCBaOrgViewController::reloadForumGroupData() {
    reloadTabRows(groupListDataSource_->recordContentOffset, false);
}

void ZQCBaOrgViewController::reloadExpandData() {
    if (isPullDownRefresh_)
        stopPullDownToRefreshAnimation();
    reloadTabRows(expandDataSource_->recordContentOffset, false);
    // Done after the reload, so that the wiring reaches the cells it brought in.
    wireExpandCells();
}

// Past the menu, a tab without its own position opens right at the menu offset; above it, the page
// stays where it was when tabs change.
ui::Point ZQCBaOrgViewController::currentContentOffset() const {
    return {0, isOverTop_ ? tabMenuOffset_ : recordOffset_};
}

void ZQCBaOrgViewController::recordContentOffset() {
    auto list = tableView();
    // An offset of 0 is not stored, since reloadTabRows reads it as nothing recorded, and
    // positions during a pull-down refresh are only temporary.
    if (!list || list->contentOffset().y == 0 || isPullDownRefresh_)
        return;
    // Compares recordOffset_, not the table's present offset, so it must be up to date before this
    // call. With the menu at 200, a value of 200 counts as over the top, while 199 stores nothing
    // and leaves earlier positions as they were.
    isOverTop_ = recordOffset_ >= tabMenuOffset_;
    if (!isOverTop_)
        return;
    const ui::Point offset = list->contentOffset();
    switch (currentTab_) {
    case kThreadsTab:
        baOrgDataSource_->setRecordContentOffset(offset);
        break;
    case kHotTab:
        hotThreadDataSource_->recordContentOffset = offset;
        break;
    case kMembersTab:
        barOrgMemberDataSource_->recordContentOffset = offset;
        break;
    case kGroupsTab:
        // The first scroll after a first request without cached groups
        // comes from the loading sheet, not the reader.
        if (isFirstRequestGroup_)
            isFirstRequestGroup_ = false;
        else
            groupListDataSource_->recordContentOffset = offset;
        break;
    default:
        // All remaining tabs share this one data source, so they also share one remembered
        // position.
        expandDataSource_->recordContentOffset = offset;
        break;
    }
}

void ZQCBaOrgViewController::bindEmptyDataSource() {
    auto current = dataSource();
    if (auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(current)) {
        threads->appendEmptyBaOrgData(static_cast<double>(ZQCScreenHeight()));
        tableView()->reloadData();
    } else if (current && current == hotThreadDataSource_) {
        // Adds the filler once; the reload finds the list tall enough then.
        hotThreadDataSource_->appendEmptyBaOrgData(static_cast<double>(ZQCScreenHeight()));
        tableView()->reloadData();
    }
}

// Expects a table view to exist; reloadTabRows has checked that before calling.
void ZQCBaOrgViewController::appendEmptyData() {
    bindEmptyDataSource();
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const bool star = answer && answer->starInfo && answer->starInfo->hasFrsStar &&
                      answer->starInfo->hasFrsStar->boolValue();
    // A missing answer, star info or flag counts as no star. On a screen 667 high the content
    // becomes about 867 without a star and about 967 with one.
    const double factor = star ? static_cast<double>(1.45f) : static_cast<double>(1.3f);
    // Set after bindEmptyDataSource, whose reload could otherwise replace this size with one
    // computed from the rows.
    tableView()->setContentSize(
        {static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight()) * factor});
}
