#pragma once

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <memory>

namespace base {
class Object;
}

namespace ui {
class View;
}

class ZQCTableViewSectionObject;

// The optional list operations whose absence changes what the list does.
// A class declares once, in answeredOperations(), which of them it answers;
// the list asks that per row, which costs one virtual call.
enum ZQCTableOperation : uint32_t {
    // ZQCTableViewDataSource: apply an edit or a move to the model.
    ZQCTableOperationCommitEditingStyleForObject = 1u << 0,
    ZQCTableOperationMoveObject = 1u << 1,
    // ZQCTableViewDelegate: a tap reports the row object (and the row is
    // deselected); section headers and footers come from section objects.
    ZQCTableOperationDidSelectObject = 1u << 2,
    ZQCTableOperationHeaderViewHeightForSectionObject = 1u << 3,
    ZQCTableOperationFooterViewHeightForSectionObject = 1u << 4,
    ZQCTableOperationHeaderViewForSectionObject = 1u << 5,
    ZQCTableOperationFooterViewForSectionObject = 1u << 6,
};
using ZQCTableOperations = uint32_t;

// What a list view passes on to its screen: the platform delegate's
// questions, and the list's own in terms of row and section objects.
//
//   ZQCTableOperations answeredOperations() const override {
//       return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject;
//   }
//   void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) override { ... }
class ZQCTableViewDelegate : public ui::TableViewDelegate {
public:
    virtual ZQCTableOperations answeredOperations() const { return 0; }
    bool answers(ZQCTableOperation operation) const { return (answeredOperations() & operation) != 0; }

    virtual void didSelectObject(const std::shared_ptr<base::Object>& /*object*/, const ui::IndexPath& /*indexPath*/) {}
    // After the data source applied an edit or a move to the model.
    virtual void didEditObject(const std::shared_ptr<base::Object>& /*object*/, const ui::IndexPath& /*indexPath*/,
                               ui::TableViewCellEditingStyle /*style*/) {}
    virtual void didMoveObject(const std::shared_ptr<base::Object>& /*fromObject*/, const ui::IndexPath& /*from*/,
                               const std::shared_ptr<base::Object>& /*toObject*/, const ui::IndexPath& /*to*/) {}
    // The user pulled down to refresh (or a refresh was triggered), or
    // pulled up to load more.
    virtual void pullDownToRefreshAction() {}
    virtual void pullUpToRefreshAction() {}
    // The section object is null for a section the data source lacks.
    virtual double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/,
                                                    long /*index*/) {
        return 0;
    }
    virtual double footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/,
                                                    long /*index*/) {
        return 0;
    }
    virtual std::shared_ptr<ui::View>
    headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/, long /*index*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ui::View>
    footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& /*section*/, long /*index*/) {
        return nullptr;
    }
};
