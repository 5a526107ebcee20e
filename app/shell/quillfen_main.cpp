// quillfen.exe: the statistics overlay for the two tank games. It takes no
// command-line options; arguments are ignored.
#include "app/shell/program_win.h"
#include "app/shell/single_instance_win.h"

int wmain(int /*argc*/, wchar_t** /*argv*/) {
  // Before anything else: a second copy must not touch the first one's files.
  const quillfen::shell::OneCopyClaim one_copy = quillfen::shell::claim_one_copy();
  if (one_copy.another_runs) return quillfen::shell::say_already_running();
  return quillfen::shell::run_program();
}
