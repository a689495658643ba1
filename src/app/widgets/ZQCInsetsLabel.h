#pragma once

#include "platform/ui/text/Label.h"

#include <memory>

// A label that draws its text inside insets of its bounds (forum
// organisation headers and cells).
class ZQCInsetsLabel : public ui::Label {
public:
    static std::shared_ptr<ZQCInsetsLabel> create(const ui::Rect& frame, const ui::EdgeInsets& insets);
    static std::shared_ptr<ZQCInsetsLabel> create(const ui::EdgeInsets& insets) { return create({}, insets); }

    const ui::EdgeInsets& insets() const { return insets_; }
    void setInsets(const ui::EdgeInsets& insets);
    // The bounds less the insets: where the text is laid out and drawn.
    ui::Rect textDrawingRect() const;

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    ZQCInsetsLabel(const ui::Rect& frame, const ui::EdgeInsets& insets) : ui::Label(frame), insets_(insets) {}

private:
    ui::EdgeInsets insets_;
};
