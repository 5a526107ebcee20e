#include "app/monitor/library_contexts.h"

namespace quillfen::monitor {

LibraryContexts::LibraryContexts()
    : wargaming_(quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING)),
      lesta_(quillfen_context_from_environment(QUILLFEN_PUBLISHER_LESTA)) {}

LibraryContexts::~LibraryContexts() {
  quillfen_context_free(lesta_);
  quillfen_context_free(wargaming_);
}

void LibraryContexts::load_tank_data() const {
  quillfen_context* const both[] = {wargaming_, lesta_};
  quillfen_load_tank_data(both, 2);
}

}  // namespace quillfen::monitor
