// The tank-database functions of the library's public interface.
#include "library/include/quillfen/library.h"
#include "library/src/commands/export_players/tank_database.h"
#include "library/src/lib/library_log.h"

extern "C" void tank_db_init_all(void) {
  try {
    quillfen::library::log_line("[tank_db] initializing all databases at startup");
    quillfen::export_players::load_tank_databases();
    quillfen::library::log_line("[tank_db] initialization complete");
  } catch (...) {
    // A failed load already left an empty database; nothing may escape.
  }
}

extern "C" void set_client_kind(int32_t kind) {
  quillfen::export_players::select_tank_database(kind);
}
