// The tank-database functions of the library's public interface.
#include "library/src/context/tank_db_entry.h"

#include "library/include/quillfen/library.h"
#include "library/src/tanks/tank_database.h"
#include "library/src/context/library_log.h"

extern "C" void tank_db_init_all(void) {
  try {
    quillfen::context::log_line("[tank_db] initializing all databases at startup");
    quillfen::tanks::load_tank_databases();
    quillfen::context::log_line("[tank_db] initialization complete");
  } catch (...) {
    // A failed load already left an empty database; nothing may escape.
  }
}

extern "C" void set_client_kind(int32_t kind) {
  quillfen::tanks::select_tank_database(kind);
}

namespace quillfen::context {

std::thread tank_db_init_all_in_background() {
  // Counted before the thread starts, so that no export can miss it.
  tanks::begin_tank_loading();
  try {
    return std::thread([] {
      tank_db_init_all();
      tanks::end_tank_loading();
    });
  } catch (...) {
    tank_db_init_all();
    tanks::end_tank_loading();
    return {};
  }
}

}  // namespace quillfen::context
