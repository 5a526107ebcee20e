// quillfen.exe: the statistics overlay for the two tank games. It takes no
// command-line options; arguments are ignored.
#include "app/shell/program_win.h"

int wmain(int /*argc*/, wchar_t** /*argv*/) { return quillfen::shell::run_program(); }
