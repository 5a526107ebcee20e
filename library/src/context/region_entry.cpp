// The region function of the library's public interface.
#include "library/include/quillfen/library.h"

#include "library/src/context/settings.h"

extern "C" void set_wg_region(const char* region) {
  quillfen::context::set_wg_region_setting(
      quillfen::context::wg_region_named(region == nullptr ? "" : region));
}
