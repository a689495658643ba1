#pragma once

#include "app/widgets/LoadingRefreshView.h"

#include <memory>

// The member list's load-more footer: as large as the table, its spinner
// 20 points below its top edge.
class ZQCIMGroupListLoadingRefreshView : public LoadingRefreshView {
public:
    static constexpr double kSpinnerTop = 20;

    static std::shared_ptr<ZQCIMGroupListLoadingRefreshView> create(const ui::Rect& frame);
    void layoutSubviews() override;

protected:
    explicit ZQCIMGroupListLoadingRefreshView(const ui::Rect& frame) : LoadingRefreshView(frame, false) {}
};
