#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZQCFrsGoodClassifyItem;

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// Hears which good-area class was chosen. Held weakly.
class ZQCFrsGoodViewDelegate {
public:
    virtual ~ZQCFrsGoodViewDelegate() = default;
    virtual void goodClick(const std::shared_ptr<ZQCFrsGoodClassifyItem>& /*item*/) {}
};

// A horizontal bar of a forum's good-area classes, "全部" first, 81 points a
// class; a tap selects a class and reports it. The selection survives new
// bindings. Main thread.
class ZQCFrsGoodView : public ui::View {
public:
    static constexpr double kClassWidth = 81;

    static std::shared_ptr<ZQCFrsGoodView> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCFrsGoodViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // An array of ZQCFrsGoodClassifyItem; classes with id "0" are replaced
    // by the bar's own "全部".
    void bindData(const std::shared_ptr<base::Array>& data);
    void click(const ui::Button& button);
    void setBtnsEnabled(bool enabled);

    int64_t curIndex() const { return curIndex_; }
    const std::vector<std::shared_ptr<ZQCFrsGoodClassifyItem>>& goodList() const { return goodList_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    std::vector<std::shared_ptr<ui::Button>> buttons() const;

    void layoutSubviews() override;

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<base::Array> data_;
    std::vector<std::shared_ptr<ZQCFrsGoodClassifyItem>> goodList_;
    std::weak_ptr<ZQCFrsGoodViewDelegate> delegate_;
    int64_t curIndex_ = 0;
    bool needsButtons_ = false;
};
