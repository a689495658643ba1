#pragma once

#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// Alerts that need no delegate: each shows at once, and the alert owns the
// block that runs when it goes away, so the caller keeps nothing.
namespace MXPDelegateFree {

// The alert and the index of the button that dismissed it (cancel first).
using OnDismiss = std::function<void(ui::AlertView& alert, int64_t buttonIndex)>;
// A further button title, or the block that ends the list.
using ButtonOrOnDismiss = std::variant<std::string, OnDismiss>;

// `cancelButtonTitle` (empty: none), then a button per title of
// `buttonsAndOnDismiss` up to its first block, which runs with the index of
// the button pressed.
void showWithTitleButtonsAndOnDismiss(std::string title, std::string message, std::string cancelButtonTitle,
                                      std::vector<ButtonOrOnDismiss> buttonsAndOnDismiss);
// One button, "确定"; `onDismiss` runs (when given) whatever closes it.
void showWithTitle(std::string title, std::string message, std::function<void()> onDismiss);
// Cancel, then button 1 and button 2 (an empty title leaves a button out; an
// empty button 1 leaves both out).
void showWithTitle(std::string title, std::string message, std::string cancelButtonTitle, std::string button1Title,
                   std::string button2Title, OnDismiss onDismiss);
// No buttons: after `delay` seconds (2 when 0 or less) the alert closes as
// if button 0 was pressed, then `onDismiss` runs (when given).
void showWithTitle(std::string title, std::string message, float delay, std::function<void()> onDismiss);

} // namespace MXPDelegateFree
