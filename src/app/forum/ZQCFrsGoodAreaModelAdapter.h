/*
 * Declares the bridge that lets the good area work against its own model interface while a
 * ZQCFrsModel does the work. Plain reads, setters and paging are forwarded inline; steps that need
 * the shared helpers or page actions are in the source file. The adapter keeps no thread data
 * itself, so each getter shows the model's state at the time of the call.
 */
#pragma once

#include "app/forum/ZQCFrsModel.h"
#include "app/forumheader/ZQCFrsGoodAreaModel.h"

#include "platform/base/SharedRoot.h"

#include <memory>

// The forum page's model as the good area drives it (ZQCFrsGoodAreaModel):
// one fresh ZQCFrsModel, its answers and manager results passed on, the
// forum pages' shared steps for threads, adverts and pictures.
class ZQCFrsGoodAreaModelAdapter final : public base::SharedRoot,
                                         public ZQCFrsGoodAreaModel,
                                         public FrsDataModelDelegate {
public:
    // The way to get a working adapter: it creates the model and makes the adapter its delegate.
    static std::shared_ptr<ZQCFrsGoodAreaModelAdapter> create();
    // Makes the good area's models from now on.
    static void install();

    const std::shared_ptr<ZQCFrsModel>& model() const { return model_; }

    // The reference is good only as long as the adapter, or another owner of the model, lives.
    ZQCBaseModel& requestModel() override { return *model_; }
    void setBaName(std::optional<std::string> name) override { model_->setBaName(std::move(name)); }
    void setDelegate(std::weak_ptr<ZQCFrsGoodAreaModelDelegate> delegate) override { delegate_ = std::move(delegate); }
    void getGoodWithCid(const std::optional<std::string>& cid, const std::optional<std::string>& name) override;
    void mergeNextPage() override { model_->mergeNextPage(); }
    // Can be null, so check it before use, as goodClassCopies does.
    std::shared_ptr<ZQCFrsDataListItem> frsData() const override { return model_->frsData(); }
    std::shared_ptr<base::Array> frsList() const override { return model_->frsList(); }
    bool hasMore() const override { return model_->has_more(); }
    double removedItemsHeight() const override { return model_->removedItemsHeight(); }
    void setRemovedItemsHeight(double height) override { model_->setRemovedItemsHeight(height); }
    std::shared_ptr<ZQCForumManagerSettings> managerSetting() const override { return model_->managerSetting(); }

    // The row holds only until the list changes; keep the id and look it up again for a later
    // step.
    std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const std::string& id) const override;
    std::vector<std::string> managerSheetTitles(const ZQCFrsDataItem& thread) const override;
    long sheetAction(const ZQCFrsDataItem& thread, long buttonIndex) const override;
    std::shared_ptr<base::Array> goodClassCopies() const override;
    // Comes from a static function of ZQCFrsModel, so it does not depend on this adapter's model.
    std::optional<std::string> managerCommandToken() const override { return ZQCFrsModel::managerCommandToken(); }
    std::optional<ManagerOutcome> applyManagerAnswer(const base::Notification& answer,
                                                     const std::string& threadId) override;

    bool openThread(ZQCBaseViewController& page, const ZQCFrsDataItem& thread) override;
    bool openPromotion(ZQCBaseViewController& page, const std::shared_ptr<ZQCPromotionItem>& promotion,
                       int32_t adLogType) override;
    void loadImagesAfterScrolling(ui::TableView& list, std::shared_ptr<ZQCImagePrefetch>& prefetch) override;

    // FrsDataModelDelegate
    bool answersBaManagerDataCome() const override { return true; }
    void baManagerDataCome(const base::Notification& event) override;
    void frsDataHasUpdated() override;

private:
    // Private because an adapter made without create() would have a null model_, which the
    // forwarding methods dereference without a check.
    ZQCFrsGoodAreaModelAdapter() = default;

    // Set once in create() and shared with the page actions that openThread and openPromotion
    // make.
    std::shared_ptr<ZQCFrsModel> model_;
    // Weak, so the adapter does not keep its listener alive; each callback locks it first and does
    // nothing once it is gone.
    std::weak_ptr<ZQCFrsGoodAreaModelDelegate> delegate_;
};
