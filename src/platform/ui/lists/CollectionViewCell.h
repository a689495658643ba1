#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {

// One item of a collection view. Subclasses put their views into
// contentView(), which fills the cell; the collection view keeps cells for
// reuse under their identifier and calls prepareForReuse() before handing
// one out again.
class CollectionViewCell : public View {
public:
    static std::shared_ptr<CollectionViewCell> create(std::string reuseIdentifier, const Rect& frame = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Made on first use.
    const std::shared_ptr<View>& contentView();

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<View>& view);
    // Shown behind the content while the cell is selected or highlighted.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    virtual void prepareForReuse() {}

    void layoutSubviews() override;

protected:
    CollectionViewCell(std::string reuseIdentifier, const Rect& frame);

private:
    void updateBackgrounds();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace ui
