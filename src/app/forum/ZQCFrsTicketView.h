#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The star forum's ticket row: a ticket icon, the label, an arrow and a red
// point that shows until the user has opened the ticket page.
class ZQCFrsTicketView final : public ui::View {
public:
    static constexpr double kRedPointSize = 10;

    static std::shared_ptr<ZQCFrsTicketView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& ticketLabel() const { return ticketLabel_; }
    // The label's frame before any text narrowed it.
    ui::Rect fullLabelFrame() const;
    const std::shared_ptr<ui::ImageView>& redPointIcon() const { return redPointIcon_; }

private:
    explicit ZQCFrsTicketView(const ui::Rect& frame) : ui::View(frame) {}
    void build();

    std::shared_ptr<ui::ImageView> ticketIcon_;
    std::shared_ptr<ui::Label> ticketLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::ImageView> redPointIcon_;
};
