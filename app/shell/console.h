// The fixed elements of the console screens: clearing, the banner, the credits,
// numbered menu rows, ON/OFF rows, sort rows and reading one line of input.
//
// Everything is written as UTF-16 with WriteConsoleW, so Cyrillic needs no code
// page. Each routine uses the process's standard handles and does nothing when
// there is no console; the row routines then pass the row as one text to
// logging::log_screen_line, which still reaches the debugger output. Coloured parts
// keep the background of the current attribute; the attribute read first is always
// restored. Screens are not log lines: status lines go through the log
// (i18n::say), these routines only draw. Before drawing, each lets the log lines
// queued so far reach the console, so the order on screen is the order of calls.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::shell {

// True when the process has a standard output handle to draw on.
bool has_console_output();

// Writes text as it is, without a line break or colour.
void write_console(std::wstring_view text);

// One line of a screen (a title, a prompt, a paragraph of the about screen) and
// CRLF, in the current colours; also recorded by logging::log_screen_line, so that
// log.txt shows what the player was asked.
void print_line(std::wstring_view text);

// Writes text in `foreground` (background kept) and restores the attribute.
void write_console_colored(std::wstring_view text, unsigned short foreground);

// Blanks every cell of the screen buffer (not only the visible window) with the
// current attribute and puts the cursor at the top left.
void clear_console();

void print_banner();

// "Author: <name>" and "<channel label> <link>" with the name and link in light
// cyan, then an empty line.
void print_credits();

// Two spaces, the tag in light green, a space and the text.
void print_menu_option(std::wstring_view tag, std::wstring_view text);
void print_menu_option(int n, std::wstring_view text);

// "[n] label - ON" with the state word in light green (ON) or light red (OFF); the
// words come from the string table.
void print_toggle_row(int n, std::wstring_view label, bool on);

// "[n] text" where text loses its own numbering; the current mode's text is green.
void print_sort_option(int n, std::wstring_view text, int current_mode);

// True when standard input is a console that read_console_line can read. Redirected
// from a file, a pipe or NUL it is not: each read would then return at once.
bool input_is_console();

// One line of console input without its line end; empty when nothing could be read.
// Reads at most 511 characters; the rest of a longer line is returned by the next call.
std::wstring read_console_line();

// Sets the console font face (at most 31 characters) and height in pixels, weight 400.
// A refusal by the console is ignored.
void set_console_font(std::wstring_view face, short height);

// The face name of the current console font, empty when it cannot be read.
std::wstring current_console_font_face();

}  // namespace quillfen::shell
