// The manifest comes from the network: any body must give a result, never a
// crash, and a successful one must hold only entries the lookups may use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/update/manifest.h"
#include "app/update/version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillfen::update::UpdateInfo info = quillfen::update::parse_manifest(text);
  if (info.failed != !info.error.empty()) std::abort();
  for (const auto* list : {&info.lists["wg"].replacements, &info.lists["lesta"].replacements}) {
    for (const auto& entry : *list) {
      if (entry.original.empty()) std::abort();
    }
  }
  for (const auto* list : {&info.lists["wg"].blocked, &info.lists["lesta"].blocked}) {
    for (const auto& entry : *list) {
      if (entry.account_id == 0) std::abort();
    }
  }
  (void)quillfen::update::compare_versions(info.version, text);
  return 0;
}
