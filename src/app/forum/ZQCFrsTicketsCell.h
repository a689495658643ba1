#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>
#include <string>

class ZQCFrsTicketView;

// A star forum's ticket row (a ZQCStarInfo): "<forum>吧巡演票务" and a red
// point while the newest ticket announcement of the forum has not been
// opened. What was announced and opened is kept per forum name in the
// settings namespace "TicketInfo", so it survives restarts.
class ZQCFrsTicketsCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsTicketsCell)

public:
    static constexpr double kHeight = 40;
    static constexpr double kRedPointGap = 6;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    const std::shared_ptr<ZQCFrsTicketView>& ticketView() const { return ticketView_; }
    const std::string& ticketAccessedKey() const { return ticketAccessedKey_; }
    const std::string& ticketTimeKey() const { return ticketTimeKey_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    // The user opened the ticket page: the red point goes until a newer
    // announcement.
    void touchEndTicketView();

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFrsTicketView> ticketView_;
    std::string ticketAccessedKey_;
    std::string ticketTimeKey_;
    std::string forumName_;
};
