#include "app/i18n/localization.h"

#include <optional>
#include <string>

#include "app/config/config_store.h"

namespace quillfen::i18n {

namespace {

int select_from(const std::optional<std::string>& stored) {
  const int index = language_from_setting(stored ? &*stored : nullptr);
  load_language(index);
  return index;
}

}  // namespace

int select_language_at_start() { return select_from(config::read_config_string("lang")); }

int select_language_at_start(const std::filesystem::path& config_file) {
  return select_from(config::read_config_string(config_file, "lang"));
}

void set_language(int index) {
  load_language(index);
  // A failed write is logged by the store; the language still applies to this run.
  (void)config::write_config_string("lang", language_code(index));
}

void set_language(int index, const std::filesystem::path& config_file) {
  load_language(index);
  (void)config::write_config_string(config_file, "lang", language_code(index));
}

}  // namespace quillfen::i18n
