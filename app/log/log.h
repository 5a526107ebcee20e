// The front end's status lines: on the console (coloured by their severity), in the
// debugger output and in log.txt of the application data folder. The battle export
// library appends its own lines to the same log.txt; every write here is an
// operating-system append, so neither side overwrites the other's lines.
// None of these functions fails visibly or throws; a line that cannot be written is lost.
#pragma once

#include "app/log/log_severity.h"

#include <chrono>
#include <string_view>

namespace quillfen::logging {

// Sends "[hh:mm:ss] message" to the debugger output; then, when the process has a
// standard output handle, appends the time-stamped line to log.txt and queues the
// message alone for the console, where the console writer's thread writes it with
// CRLF, in order, in the colour of `severity`. Returns without waiting for the
// console, which a player's selection in QuickEdit mode can hold up for minutes.
// Without a standard output handle only the debugger sees the line.
// A text of the string table takes its row's severity (i18n::say does that); a line
// of its own, such as a path or a number, is info.
void log_message(std::wstring_view message, Severity severity = Severity::info,
                 LineTint tint = {}) noexcept;

// A line of a console screen (a menu's title or prompt, the about text), which the
// screen writes to the console itself: it goes to the debugger output and, when the
// process has a standard output handle, to log.txt, as a log line would (log.txt
// then shows what the player was asked), but never to the console queue.
void log_screen_line(std::wstring_view text) noexcept;

// Appends "[hh:mm:ss] message" CRLF (UTF-8) to log.txt only. Takes the file lock.
void log_to_file(std::wstring_view message) noexcept;

// Waits until every line that log_message handed to the console so far is on it,
// for at most `limit`. True when they all are.
bool wait_for_console_log(std::chrono::milliseconds limit) noexcept;

// Empties log.txt; called once at start, after the application data folder exists.
void reset_log_file() noexcept;

}  // namespace quillfen::logging
