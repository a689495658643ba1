#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZQCBaseModel;
class ZQCBaseViewController;
class ZQCForumManagerSettings;
class ZQCFrsDataItem;
class ZQCFrsDataListItem;
class ZQCImagePrefetch;
class ZQCPromotionItem;

namespace base {
class Notification;
}

namespace ui {
class TableView;
}

// Hears the forum-page model the good area drives. Held weakly.
class ZQCFrsGoodAreaModelDelegate {
public:
    virtual ~ZQCFrsGoodAreaModelDelegate() = default;
    // A manager command's answer (see ZQCForumManagerSettings).
    virtual void baManagerDataCome(const base::Notification& /*answer*/) {}
    virtual void frsDataHasUpdated() {}
};

// The forum page's own model in good mode, as the good area uses it: the
// page requests with "is_good" and a class, the merged list with its
// adverts, paging, the manager's rights and commands, and what the forum
// pages do alike for a thread, an advert and the pictures. The forum page
// lives above this area; the start-up root installs the maker. Main thread.
class ZQCFrsGoodAreaModel {
public:
    using Maker = std::function<std::shared_ptr<ZQCFrsGoodAreaModel>()>;
    static void setMaker(Maker maker);
    // Nothing without a maker.
    static std::shared_ptr<ZQCFrsGoodAreaModel> make();

    virtual ~ZQCFrsGoodAreaModel() = default;

    // The request model: completion block, loading, error, toast switch.
    virtual ZQCBaseModel& requestModel() = 0;
    virtual void setBaName(std::optional<std::string> name) = 0;
    virtual void setDelegate(std::weak_ptr<ZQCFrsGoodAreaModelDelegate> delegate) = 0;
    // Page 1 of the class; nothing while a load runs.
    virtual void getGoodWithCid(const std::optional<std::string>& cid, const std::optional<std::string>& name) = 0;
    virtual void mergeNextPage() = 0;

    virtual std::shared_ptr<ZQCFrsDataListItem> frsData() const = 0;
    // Threads and adverts in display order.
    virtual std::shared_ptr<base::Array> frsList() const = 0;
    virtual bool hasMore() const = 0;
    virtual double removedItemsHeight() const = 0;
    virtual void setRemovedItemsHeight(double height) = 0;
    virtual std::shared_ptr<ZQCForumManagerSettings> managerSetting() const = 0;

    // Manager steps find their thread by id at every step.
    virtual std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const std::string& id) const = 0;
    virtual std::vector<std::string> managerSheetTitles(const ZQCFrsDataItem& thread) const = 0;
    // The action (0 delete, 1 ban, 2 top, 3 good) of a sheet button.
    virtual long sheetAction(const ZQCFrsDataItem& thread, long buttonIndex) const = 0;
    // The forum's good classes as fresh items for the class sheet.
    virtual std::shared_ptr<base::Array> goodClassCopies() const = 0;
    // The token manager commands send: the account's own.
    virtual std::optional<std::string> managerCommandToken() const = 0;
    struct ManagerOutcome {
        // A changed pin: the class is asked for again; else the list is
        // rebuilt from what the model holds.
        bool reloadClass = false;
    };
    // Applies a command's answer to the thread of `threadId`, shows the
    // outcome's toast; nothing for a failed command (its toast shown).
    virtual std::optional<ManagerOutcome> applyManagerAnswer(const base::Notification& answer,
                                                             const std::string& threadId) = 0;

    // What the forum pages do alike.
    virtual bool openThread(ZQCBaseViewController& page, const ZQCFrsDataItem& thread) = 0;
    virtual bool openPromotion(ZQCBaseViewController& page, const std::shared_ptr<ZQCPromotionItem>& promotion,
                               int32_t adLogType) = 0;
    virtual void loadImagesAfterScrolling(ui::TableView& list, std::shared_ptr<ZQCImagePrefetch>& prefetch) = 0;
};
