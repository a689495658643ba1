/*
 * Puts the tail list on screen as a specialised table controller. Callers enter through the static
 * push function with a list, a request to load one, or both; ZQCTailPanel passes the list it
 * already holds and false. The base class then reaches this class through the overrides for
 * loading, row taps, edits, headers and footers, while the private methods divide setup, loading
 * and the reactions to answers and notifications. The pointers start out null and the flag false.
 */
#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>

class ZQCEditTailView;
class ZQCTailListDataSource;
class ZQCTailListIDL;
class ZQCTailModel;
namespace base {
class Notification;
} // namespace base
namespace ui {
class Button;
class NavigationController;
} // namespace ui

// "编辑小尾巴": one row per tail in its own font and colour, an add row while
// fewer than three exist, deletion by swipe or in edit mode, and a tap that
// opens the tail editor for that tail or a new one.
class ZQCTailListViewController final : public ZQCTableViewController {
public:
    static constexpr const char* kTitle = "编辑小尾巴";

    // Nothing without a navigation controller, or with neither a list nor
    // needLoad.
    static void pushTailListViewController(const std::shared_ptr<ZQCTailListIDL>& tailIDL, bool needLoad,
                                           const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCTailListViewController() override;

    bool needLoad() const { return needLoad_; }
    // These getters return references to the members themselves. A caller that may outlive the
    // screen has to copy the shared_ptr, or it is left with a dangling reference.
    const std::shared_ptr<ZQCTailListIDL>& tailIDL() const { return tailIDL_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ZQCEditTailView>& editTailView() const { return editTailView_; }
    const std::shared_ptr<ZQCTailModel>& tailModel() const { return tailModel_; }
    std::shared_ptr<ZQCTailListDataSource> tableDataSource() const;

    void editTail();
    void resetTable();

    void createDataSource() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    void didEditObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath,
                       ui::TableViewCellEditingStyle style) override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    double footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;
    std::shared_ptr<ui::View> footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;
    // The same yes for the whole table; the style for a given row is left to editingStyleForRow.
    bool answersEditingStyleForRow() const override { return true; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // Lets code of the base class use the private and protected members declared here.
    friend class ZQCTableViewController;

private:
    void setUpTableView();
    void layoutNavigationBar();
    void setupModel();
    void observe();
    void beginLoadTail();
    void onGetTailsSuccess();
    void onDeleteTailSuccess();
    void tailChange(const base::Notification& notification);
    bool isLastSection(long index) const;

    bool needLoad_ = false;
    // ZQCTailPanel hands over the pointer to its own list, not a copy of the tails.
    std::shared_ptr<ZQCTailListIDL> tailIDL_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ZQCEditTailView> editTailView_;
    // Runs one command at a time: a delete asked while the list still loads is dropped, not
    // queued.
    std::shared_ptr<ZQCTailModel> tailModel_;
};
