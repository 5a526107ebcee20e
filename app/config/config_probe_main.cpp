// What every start of the program does with its own folder, as a separate process
// the tests can start from a folder of their choosing: move the legacy files into
// the application folder, empty the log, then log and store the one argument.
#include "app/config/config_store.h"
#include "app/config/legacy_migration.h"
#include "app/log/log.h"
#include "app/paths/paths.h"

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string text = argv[1];  // ASCII from the tests
  quillfen::config::move_legacy_files(quillfen::paths::legacy_folders());
  quillfen::logging::reset_log_file();
  quillfen::logging::log_to_file(std::wstring(text.begin(), text.end()));
  return quillfen::config::write_config_string("probe", text) ? 0 : 1;
}
