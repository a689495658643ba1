#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/base/Value.h"

#include <memory>

class ZQCPersonFavBarsModel;

// "选择分享的吧": the user's liked forums, 50 a page, for a share that names
// no forum; choosing one opens the edit page for it. "取消" goes back to the
// application that shared.
class ZQCShareToFourmViewController final : public ZQCTableViewController {
public:
    static constexpr const char* kTitle = "选择分享的吧";

    static std::shared_ptr<ZQCShareToFourmViewController> create();
    ~ZQCShareToFourmViewController() override;

    // The share parameters; set before the view loads.
    std::shared_ptr<base::Dictionary> param;

    const std::shared_ptr<ZQCPersonFavBarsModel>& model() const { return model_; }

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationDidSelectObject; }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    void pullDownToRefreshAction() override { loadFirstPage(); }
    void pullUpToRefreshAction() override { loadNextPage(); }

    void loadFavBar();
    void loadFirstPage();
    void loadNextPage();
    void onRequestFinished(ZQCPersonFavBarsModel& model);
    void disMissButtonPressed();

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void layoutUI();

    std::shared_ptr<ZQCPersonFavBarsModel> model_;
};
