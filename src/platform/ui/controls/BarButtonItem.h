#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/ToolbarItem.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Image;
class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

// A button in a navigation bar or toolbar: a title or an image, or a view of
// the caller's own. The action's owner is held weakly: once it is gone, the
// item does nothing when tapped.
class BarButtonItem : public ToolbarItem, public base::SharedRoot {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> create(std::string title = {},
                                                 BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> createWithImage(std::shared_ptr<const Image> image,
                                                          BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
    // Spacers for toolbars: a flexible one shares out the width left over, a
    // fixed one takes `width` points.
    static std::shared_ptr<BarButtonItem> createFlexibleSpace();
    static std::shared_ptr<BarButtonItem> createFixedSpace(double width);

    const std::string& title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<const Image>& image() const override { return image_; }
    void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    // Shown in place of a title or an image; the item's action is then the
    // view's business.
    const std::shared_ptr<View>& customView() const override { return customView_; }
    void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // Zero lets the bar choose.
    double width() const override { return width_; }
    void setWidth(double width) { width_ = width; }

    // Replaces the action. A null owner clears it.
    void setAction(const std::weak_ptr<void>& owner, Action action);
    bool hasAction() const;
    // What a tap on the item does: the action, when the item is enabled and
    // the action's owner is still alive. True when an action ran.
    bool sendAction() override;
    bool isFlexibleSpace() const override { return flexibleSpace_; }

    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

protected:
    BarButtonItem() = default;

private:
    std::string title_;
    std::shared_ptr<const Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    long tag_ = 0;
    double width_ = 0;
    bool flexibleSpace_ = false;
    std::weak_ptr<void> owner_;
    Action action_;
};

} // namespace ui
