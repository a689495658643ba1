#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>

class ZQCFrsModel;

// The rows of the forum page's thread tab, made from its model: the forum's
// service rows on top (gift code, news, forum game, tickets, star
// activities, notice and pinned threads, lucky bag and service account),
// then the thread list, then a filler that keeps a short list as tall as the
// screen. Every bind rebuilds the one section whole.
class ZQCBaOrgDataSource : public ZQCTableViewDataSource {
public:
    // Each thread row is reckoned this tall when the filler is sized.
    static constexpr double kThreadRowHeight = 150;

    // What a row object is shown as; cellClassForObject() maps each kind to
    // its cell class in one place.
    enum class RowKind {
        TopCode,
        News,
        Tickets,
        StarActivity,
        ForumGame,
        TopEmpty,
        PlainRow,
        Top,
        Service,
        ActivityThread,
        Thread,
        Promotion,
        FeedForums,
        Filler,
        Other,
    };

    static std::shared_ptr<ZQCBaOrgDataSource> create() { return std::make_shared<ZQCBaOrgDataSource>(); }

    // Nothing changes without a model.
    void bindBaOrgData(const std::shared_ptr<ZQCFrsModel>& model);
    void clearBaOrgData();
    // A filler row of the height at the end of the first section, unless the
    // height is not above 0 or the last row already is a filler.
    void appendEmptyBaOrgData(double height);

    static RowKind rowKindForObject(const base::Object* object);
    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;

    // The row at which the model's thread list starts, below the service
    // rows (0 while nothing is bound).
    long firstListRow() const { return firstListRow_; }

    ui::Point recordContentOffset() const { return recordContentOffset_; }
    void setRecordContentOffset(ui::Point offset) { recordContentOffset_ = offset; }
    bool isShowCache() const { return isShowCache_; }

private:
    ui::Point recordContentOffset_;
    bool isShowCache_ = false;
    long firstListRow_ = 0;
};
