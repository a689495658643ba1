/*
 * Feeds the picker of the endless prefix wheel, using the row arithmetic of ZQCThreadPrefixes to
 * turn each row into one of the entries given at construction.
 */
#include "app/sendthread/ZQCThreadPrefixWheel.h"

#include "app/sendthread/ZQCThreadPrefixes.h"
#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

long ZQCThreadPrefixWheel::numberOfComponents(ui::PickerView&) {
    return 1;
}

long ZQCThreadPrefixWheel::numberOfRows(ui::PickerView&, long) {
    return ZQCThreadPrefixes::kWheelRows;
}

std::shared_ptr<ui::View> ZQCThreadPrefixWheel::viewForRow(ui::PickerView& picker, long row, long,
                                                           const std::shared_ptr<ui::View>&) {
    auto label = ui::Label::create({0, 0, picker.bounds().width(), 30});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(18));
    label->setTextColor(ZQCResColor::contColorForKey("B"));
    label->setBackgroundColor(ui::Color::clear());
    // An empty list or a negative row gives no entry and leaves the label without text; otherwise
    // the index is below entries_.size(). With 3 entries, row 7 shows entry 1.
    if (const auto entry = ZQCThreadPrefixes::entryOfRow(entries_.size(), row))
        label->setText(entries_[*entry]);
    return label;
}

std::optional<double> ZQCThreadPrefixWheel::rowHeightForComponent(ui::PickerView&, long) {
    return ZQCThreadPrefixes::kRowHeight;
}
