// The region function of the library's public interface.
#include "library/include/quillfen/library.h"

#include "library/src/lib/settings.h"

extern "C" void set_wg_region(const char* region) {
  quillfen::library::set_wg_region_setting(
      quillfen::library::wg_region_named(region == nullptr ? "" : region));
}
