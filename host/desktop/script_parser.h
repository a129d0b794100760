#pragma once
// Parses a driver script: one command a line, `#` (outside double quotes) starts a comment.
// The commands, points and values are those of docs/driver.md.

#include <optional>
#include <string>

#include "script_command.h"

namespace stablestyle::desktop {

// The script, or the first error (line number and problem).
std::optional<Script> parseScript(const std::string& text, ScriptError& error);

// The word that names a command in a script ("tap" for CommandKind::tap).
const char* commandName(CommandKind kind);

// The key code a script's key name stands for: back and escape 6, backspace 7, enter/return
// 13, space 32, tab 9, delete 127, a single character its code, a number of two or more
// digits that code; nothing for other names.
std::optional<int> keyCodeForName(const std::string& name);

}  // namespace stablestyle::desktop
