// A config.json or log.txt found beside the exe may be anything another program
// left there: telling ours from theirs must never crash or hang, and a file taken
// for our settings must read as settings.
#include "app/config/config_store.h"
#include "app/config/legacy_migration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::config;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool settings = is_our_settings_file(bytes);
  if (settings && !parse_settings_text(bytes)) std::abort();
  (void)is_our_log_file(bytes);
  return 0;
}
