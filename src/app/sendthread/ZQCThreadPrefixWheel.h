#pragma once

#include "platform/ui/controls/PickerView.h"

#include <string>
#include <vector>

// Rows of the endless prefix wheel: row r shows entry r mod n, one label a
// row, as wide as the wheel.
class ZQCThreadPrefixWheel final : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    explicit ZQCThreadPrefixWheel(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    long numberOfComponents(ui::PickerView& picker) override;
    long numberOfRows(ui::PickerView& picker, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, long component) override;

private:
    std::vector<std::string> entries_;
};
