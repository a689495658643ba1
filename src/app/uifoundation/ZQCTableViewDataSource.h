#pragma once

#include "app/uifoundation/ZQCTableViewDelegate.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/view/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Object;
}

namespace ui {
class Image;
}

class ZQCTableViewCellClass;
class ZQCTableViewController;

// The model of a list: its sections of row objects, the platform's
// data-source answers, and the choice of cell class per row object.
//
// A screen's data source derives from this one, fills `sections` (or the
// first section's items) and maps its item classes to its cell classes,
// handing anything else to the inherited choice:
//
//   const ZQCTableViewCellClass& cellClassForObject(ui::TableView& table, const base::Object* object) override {
//       if (object && object->isKindOf<ZQCForumItem>())
//           return ZQCForumCell::cellClass();
//       return ZQCTableViewDataSource::cellClassForObject(table, object);
//   }
//
// The cell class of a row both draws it and gives its height.
class ZQCTableViewDataSource : public ui::TableViewDataSource {
public:
    using Sections = std::vector<std::shared_ptr<ZQCTableViewSectionObject>>;

    static std::shared_ptr<ZQCTableViewDataSource> create() { return std::make_shared<ZQCTableViewDataSource>(); }
    ~ZQCTableViewDataSource() override = default;

    // Which of the optional operations this class answers (the edit and
    // move hooks).
    virtual ZQCTableOperations answeredOperations() const { return 0; }
    bool answers(ZQCTableOperation operation) const { return (answeredOperations() & operation) != 0; }

    const Sections& sections() const { return sections_; }
    Sections& mutableSections() { return sections_; }
    void setSections(Sections sections) { sections_ = std::move(sections); }
    // The last section with that identifier.
    std::shared_ptr<ZQCTableViewSectionObject> sectionForIdentifier(const std::string& identifier) const;
    // The first section's items; null without sections.
    std::shared_ptr<ZQCTableItems> firstSectionItems() const;
    // Makes the one section when there is none, then holds `items` as its
    // items.
    void setFirstSectionItems(std::shared_ptr<ZQCTableItems> items);

    std::shared_ptr<ZQCTableViewController> tableViewController() const { return tableViewController_.lock(); }
    void setTableViewController(std::weak_ptr<ZQCTableViewController> controller) {
        tableViewController_ = std::move(controller);
    }
    const std::optional<ui::IndexPath>& currentAnimationMaxIndex() const { return currentAnimationMaxIndex_; }
    void setCurrentAnimationMaxIndex(std::optional<ui::IndexPath> indexPath) {
        currentAnimationMaxIndex_ = std::move(indexPath);
    }

    // The row object at the index path; null outside the sections.
    virtual std::shared_ptr<base::Object> objectForRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath);
    // ZQCTableViewCell for every object.
    virtual const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object);
    // A hook for data sources that adjust a cell before it shows; the list
    // itself never calls it.
    virtual void cellWillAppear(ui::TableView& /*tableView*/, ui::TableViewCell& /*cell*/,
                                const ui::IndexPath& /*indexPath*/) {}
    // Answered with ZQCTableOperationCommitEditingStyleForObject: apply an
    // edit (the object is null when the path lies outside the sections).
    virtual void commitEditingStyleForObject(ui::TableView& /*tableView*/, ui::TableViewCellEditingStyle /*style*/,
                                             const std::shared_ptr<base::Object>& /*object*/,
                                             const ui::IndexPath& /*indexPath*/) {}
    // Answered with ZQCTableOperationMoveObject: rearrange the model.
    virtual void moveObject(ui::TableView& /*tableView*/, const std::shared_ptr<base::Object>& /*fromObject*/,
                            const ui::IndexPath& /*from*/, const std::shared_ptr<base::Object>& /*toObject*/,
                            const ui::IndexPath& /*to*/) {}

    // The empty state the screen shows on request: none by default.
    virtual std::shared_ptr<const ui::Image> imageForEmpty() { return nullptr; }
    virtual ui::Rect imageForEmptyRect() { return ui::Rect::null(); }
    virtual std::optional<std::string> titleForEmpty() { return std::nullopt; }
    virtual ui::Rect titleForEmptyRect() { return ui::Rect::null(); }

    // The platform's questions.
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::optional<std::string> titleForHeader(ui::TableView& tableView, long section) override;
    std::optional<std::string> titleForFooter(ui::TableView& tableView, long section) override;
    // Makes or reuses the cell of the row object's class and binds it.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersCommitEditingStyle() const override { return answers(ZQCTableOperationCommitEditingStyleForObject); }
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    bool answersMoveRow() const override { return answers(ZQCTableOperationMoveObject); }
    void moveRow(ui::TableView& tableView, const ui::IndexPath& from, const ui::IndexPath& to) override;

private:
    std::shared_ptr<ZQCTableViewSectionObject> sectionAt(long section) const;

    Sections sections_;
    std::weak_ptr<ZQCTableViewController> tableViewController_;
    std::optional<ui::IndexPath> currentAnimationMaxIndex_;
};
