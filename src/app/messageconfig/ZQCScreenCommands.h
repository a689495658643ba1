#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class MXPMessageManager;

// The message bus's screen commands: 3000xxx open a screen with the
// parameter class named, 3001xxx ask an open screen a question with a plain
// base object whose dictionary holds the values.
namespace ZQCScreenCommands {

struct Command {
    int64_t cmd;
    // The screen class that registers the command.
    std::string_view screen;
    // The parameter object's class the task reads.
    std::string_view parameterClass;
};

std::span<const Command> commands();
// The row of a command, or nullptr.
const Command* find(int64_t cmd);

// Registers, for every command of the table, a task that opens nothing and
// says in the log which screen is not built yet. The start-up list then
// registers the built screens' own tasks, which replace these.
void registerUnbuiltScreens(MXPMessageManager& bus);

} // namespace ZQCScreenCommands
