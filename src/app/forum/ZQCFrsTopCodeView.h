#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Label;
} // namespace ui
class ZQCFrsTopCode;
class ZQCImageView;

// The gift-code row: the game's picture, the offer's summary, the button
// text of its kind ("领号" to take a code, "淘号" to look for one) and the
// gifts left and their worth.
class ZQCFrsTopCodeView final : public ui::View {
public:
    static std::shared_ptr<ZQCFrsTopCodeView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCImageView>& codeImageView() const { return codeImageView_; }
    const std::shared_ptr<ui::Label>& summaryLabel() const { return summaryLabel_; }
    const std::shared_ptr<ui::Label>& getTypeLabel() const { return getTypeLabel_; }
    const std::shared_ptr<ui::Label>& giftLabel() const { return giftLabel_; }

    // Every part from the block; a part it lacks shows empty.
    void bindData(const ZQCFrsTopCode& topCode);

private:
    explicit ZQCFrsTopCodeView(const ui::Rect& frame) : ui::View(frame) {}
    void build();

    std::shared_ptr<ZQCImageView> codeImageView_;
    std::shared_ptr<ui::Label> summaryLabel_;
    std::shared_ptr<ui::Label> getTypeLabel_;
    std::shared_ptr<ui::Label> giftLabel_;
};
