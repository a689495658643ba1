/*
 * Sets and removes the thread's reading mark and settles the page once the service has answered.
 * Requests go out through one shared favoriateModel_, whose completion block hands each answer to
 * addFavoriateReturn or removeFavoriateReturn by request type. The page's previousStarredFloorId
 * names the last confirmed mark: failures restore the stars from it, and it changes only after a
 * success. The handlers must therefore finish with the old id before
 * updatePBModelCacheWithFavorModel overwrites it.
 */
#include "app/thread/ZQCPBMoreController.h"

#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTexts.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/models/ZQCFavoriateModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

constexpr int32_t kStoreStatType = 2;
// Row i of this section shows items[i] of the thread's list, which favoritePBContent relies on
// when it turns an item index into a row.
constexpr long kFloorSection = 1;
constexpr long kHeaderTag = 5001;

// A store answer with an error number that reads as 0.
bool succeeded(const ZQCFavoriateModel& model) {
    // A missing or empty number is ruled out before parsing, so an answer that carries none counts
    // as a failure.
    return model.errorNum && !model.errorNum->empty() && base::longLongValue(*model.errorNum) == 0;
}

// The service's "errno" 1: a store it took no action on, left without a word.
bool quietRefusal(const ZQCFavoriateModel& model) {
    const auto& error = model.error();
    if (!error || !error->userInfo())
        return false;
    const base::Value& number = error->userInfo()->lookup("errno");
    // The number may come as a numeric value or as text; 1 and "1" both match, anything else does
    // not.
    return number.isNumber() ? number.int64Value() == 1 : number.string() && base::longLongValue(*number.string()) == 1;
}

std::shared_ptr<ZQCPBCell> floorCellAt(ui::TableView& table, long row) {
    // Row 0 has no row above it: nothing there, never row -1.
    if (row < 0)
        return nullptr;
    return std::dynamic_pointer_cast<ZQCPBCell>(table.cellForRow(ui::IndexPath::forRow(row, kFloorSection)));
}

} // namespace

void ZQCPBMoreController::setupTheFavoriateModel() {
    if (favoriateModel_)
        return;
    favoriateModel_ = ZQCFavoriateModel::create();
    std::weak_ptr<ZQCPBMoreController> weak = base::sharedFrom(*this);
    // Both captures are weak: the model owns this block, so a strong pointer to the model, or to
    // the controller that owns it, would form a cycle and keep them alive.
    std::weak_ptr<ZQCFavoriateModel> weakModel = favoriateModel_;
    favoriateModel_->setCompletionBlock([weak, weakModel] {
        auto self = weak.lock();
        auto model = weakModel.lock();
        if (!self || !model)
            return;
        if (model->favoriateType == ZQCFavoriateModel::kStore)
            self->addFavoriateReturn(*model);
        else if (model->favoriateType == ZQCFavoriateModel::kRemove)
            self->removeFavoriateReturn(*model);
    });
}

// Toggles the mark according to isFavoriated_. The flag is not changed here; the answer handlers
// do that once the service has replied.
void ZQCPBMoreController::favoritePBContent() {
    // The model has to exist before the removal branch below, which uses favoriateModel_ without a
    // check.
    setupTheFavoriateModel();
    if (!readyForNetworkAction(false))
        return;
    auto screen = pbViewController();
    const auto& table = screen ? screen->pbTableView() : nullptr;
    if (!screen || !table) {
        clickMorePbOtherRegion();
        return;
    }
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    if (isFavoriated_) {
        log.logStat("cancel_Favorite", kStoreStatType);
        const auto& list = screen->pbModel()->pbListItem();
        const auto& items = list ? list->items : nullptr;
        for (size_t i = 0; items && i < items->count(); ++i) {
            auto floor = (*items)[i].objectAs<ZQCPBCellItem>();
            if (!floor || !ZQCPBTexts::same(floor->iPostID, screen->previousStarredFloorId()))
                continue;
            if (auto cell = floorCellAt(*table, static_cast<long>(i)))
                cell->starBtnClicked();
            // The item is updated even when its row has no cell, so a cell filled from it later
            // does not show the old star.
            floor->isFavoriate = false;
            break;
        }
        // Sent whether or not a loaded floor matched, since the marked floor may lie outside the
        // loaded list.
        favoriateModel_->deleteFavoriate(screen->pbModel()->themeID());
    } else {
        log.logStat("pb_favorite_click", kStoreStatType);
        const auto visible = table->indexPathsForVisibleRows();
        std::shared_ptr<ZQCPBCell> cell;
        if (!visible.empty()) {
            // The second visible row is preferred: with rows 4, 5 and 6 showing, row 5 is taken,
            // and row 4 only if it is the sole one.
            const auto& path = visible.size() > 1 ? visible[1] : visible[0];
            cell = std::dynamic_pointer_cast<ZQCPBCell>(table->cellForRow(path));
            // When the chosen row is not a floor cell, the row above it is tried, so row 5 falls
            // back to row 4.
            if (!cell && path.section() == kFloorSection)
                cell = floorCellAt(*table, path.row() - 1);
        } else if (const auto& header = table->tableHeaderView()) {
            // With no rows showing, the table header may hold a floor cell of its own, found by
            // its tag.
            cell = std::dynamic_pointer_cast<ZQCPBCell>(header->viewWithTag(kHeaderTag));
            if (!cell) {
                ZQCProgressHUD::showErrorWithStatus(kOperationFailed);
                return;
            }
        } else {
            ZQCProgressHUD::showErrorWithStatus(kOperationFailed);
            return;
        }
        if (cell)
            cell->starBtnClicked();
    }
    clickMorePbOtherRegion();
}

void ZQCPBMoreController::addPBFavoriateWithPostID(const std::string& postID) {
    setupTheFavoriateModel();
    auto screen = pbViewController();
    if (!screen)
        return;
    const auto& threadID = screen->pbModel()->themeID();
    if (!ZQCPBTexts::filled(threadID))
        return;
    // Recorded before the request because addFavoriateReturn reads it back to learn which floor
    // the answer is about.
    favoriateModel_->favoriatePostId = postID;
    const std::string status = std::to_string(screen->pbViewMode());
    favoriateModel_->addFavoriateThemeID(threadID, postID, status);
    // Posted here and not in addFavoriateReturn, so it does not tell listeners that the service
    // accepted the mark.
    base::NotificationCenter::defaultCenter().post(
        kUpdateMarksNotification, nullptr,
        base::Dictionary::create({{"tid", *threadID}, {"status", status}, {"postID", postID}}));
}

void ZQCPBMoreController::deletePBFavoriateWithPostID(const std::string& postID) {
    setupTheFavoriateModel();
    auto screen = pbViewController();
    if (!screen)
        return;
    favoriateModel_->favoriatePostId = postID;
    // The request names only the thread; the floor is merely noted on the model.
    favoriateModel_->deleteFavoriate(screen->pbModel()->themeID());
}

void ZQCPBMoreController::showToastNextTurn(bool success, std::string text) {
    // The block owns its text and does not capture the controller, so the message still appears if
    // the page closes first.
    base::RunLoop::main().post([success, text = std::move(text)] {
        if (success)
            ZQCProgressHUD::showSuccessWithStatus(text);
        else
            ZQCProgressHUD::showErrorWithStatus(text);
    });
}

void ZQCPBMoreController::postCleanCacheLater() {
    // Waits one turn of the main loop and then kCleanCacheDelay. Nothing is captured, so the
    // notification goes out even after the controller is gone.
    base::RunLoop::main().post([] {
        base::RunLoop::main().performAfter(
            kCleanCacheDelay, [] { base::NotificationCenter::defaultCenter().post(kShouldCleanPBCacheNotification); });
    });
}

void ZQCPBMoreController::addFavoriateReturn(ZQCFavoriateModel& model) {
    auto screen = pbViewController();
    // Done before the outcome is examined, so no early return below can leave the page in its
    // starring state.
    if (screen)
        screen->setStarring(false);
    if (!succeeded(model)) {
        // A quiet refusal leaves the stars and isFavoriated_ untouched and shows no message.
        if (quietRefusal(model))
            return;
        showToastNextTurn(false, kOperationFailed);
        if (screen) {
            const std::string postID = model.favoriatePostId.value_or("");
            screen->restoreTheUnstarredFloor(postID, true);
            // If the mark was on floor id 12 and storing 30 failed, 30 is undone and 12 restored.
            // If the failed floor was 12 itself, this step is skipped, as it would star again what
            // was just undone.
            if (!ZQCPBTexts::same(model.favoriatePostId, screen->previousStarredFloorId()))
                screen->restoreThePreviousStarredFloorAnimated(true);
        }
        isFavoriated_ = false;
        return;
    }
    // Cleared so that a later answer without a number cannot be read as a success through this old
    // 0.
    model.errorNum.reset();
    if (screen) {
        // Read now because updatePBModelCacheWithFavorModel clears it below. A floor of "5" gives
        // 已经成功标记到5楼; without one the general success text is used.
        const auto& floor = screen->floorIDToUpdate();
        showToastNextTurn(true, ZQCPBTexts::filled(floor) ? base::format("已经成功标记到%@楼", *floor)
                                                          : std::string(kOperationSucceeded));
        postCleanCacheLater();
        // The floor that carried the mark before gives it up, unless the
        // mark went to that same floor again.
        const auto& previous = screen->previousStarredFloorId();
        // Moving the mark from 12 to 30 unstars 12; an id of "0" counts as no earlier floor.
        if (ZQCPBTexts::filled(previous) && *previous != "0" && !ZQCPBTexts::same(previous, model.favoriatePostId))
            screen->setTheFloorUnstarred(*previous);
    }
    // Has to follow the comparison above, since it makes the new floor the previous one.
    updatePBModelCacheWithFavorModel(&model);
    isFavoriated_ = true;
}

void ZQCPBMoreController::removeFavoriateReturn(ZQCFavoriateModel& model) {
    auto screen = pbViewController();
    if (screen)
        screen->setStarring(false);
    if (!succeeded(model)) {
        showToastNextTurn(false, kOperationFailed);
        // previousStarredFloorId still names the marked floor here, so its star can be put back,
        // and isFavoriated_ keeps its value.
        if (screen)
            screen->restoreThePreviousStarredFloorAnimated(true);
        return;
    }
    model.errorNum.reset();
    showToastNextTurn(true, kOperationSucceeded);
    postCleanCacheLater();
    updatePBModelCacheWithFavorModel(nullptr);
    isFavoriated_ = false;
}

void ZQCPBMoreController::updatePBModelCacheWithFavorModel(const ZQCFavoriateModel* model) {
    auto screen = pbViewController();
    if (!screen)
        return;
    // A null model means the mark was removed, so no floor is remembered. The two pending ids are
    // cleared in either case.
    screen->setPreviousStarredFloorId(model ? model->favoriatePostId : std::nullopt);
    screen->setPostIDToUpdate(std::nullopt);
    screen->setFloorIDToUpdate(std::nullopt);
}

// Announces the current view mode for an existing mark; without a mark or a page nothing is
// posted. Unlike the post in addPBFavoriateWithPostID it carries no postID, and tid is left out
// when the thread id is unknown.
void ZQCPBMoreController::updateMarksStatus() {
    auto screen = pbViewController();
    if (!isFavoriated_ || !screen)
        return;
    auto info = base::Dictionary::create({{"status", std::to_string(screen->pbViewMode())}});
    if (const auto& threadID = screen->pbModel()->themeID())
        info->set("tid", *threadID);
    base::NotificationCenter::defaultCenter().post(kUpdateMarksNotification, nullptr, std::move(info));
}
