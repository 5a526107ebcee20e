// The application-id functions of the library's public interface.
#include "library/include/quillfen/library.h"

#include "library/src/publisher_api/application_id_check.h"
#include "library/src/context/settings.h"
#include "library/src/net/http_client.h"

#include <string>

namespace {

// The same rule as set_client_kind: only 1 is Lesta.
bool is_lesta(int32_t kind) { return kind == 1; }

// Until the context hands in its target: the publisher, origin and client the
// settings describe (the two region enumerations list the regions in the same order).
quillfen::publisher_api::ApiTarget settings_api_target(bool lesta) {
  namespace api = quillfen::publisher_api;
  namespace context = quillfen::context;
  api::ApiTarget target;
  target.publisher = lesta ? &api::lesta() : &api::wargaming();
  target.origin = api::api_origin_for(
      *target.publisher, lesta ? context::lesta_api_base_setting() : context::wg_api_base_setting(),
      static_cast<api::Region>(context::wg_region_setting()));
  target.make_http_client = &quillfen::net::make_http_client;
  return target;
}

static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::api_error) ==
              QUILLFEN_FAILURE_API_ERROR);
static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::no_application_id) ==
              QUILLFEN_FAILURE_NO_APPLICATION_ID);

}  // namespace

extern "C" void set_application_ids(int32_t kind, const char* ids) {
  try {
    quillfen::context::set_player_application_ids(is_lesta(kind), ids == nullptr ? "" : ids);
  } catch (...) {
    // Only allocation can fail; the old ids then stay.
  }
}

extern "C" int32_t has_application_ids(int32_t kind) {
  try {
    return quillfen::context::application_ids_setting(is_lesta(kind)).empty() ? 0 : 1;
  } catch (...) {
    return 0;
  }
}

extern "C" int32_t check_application_id(int32_t kind, const char* id) {
  try {
    if (id == nullptr) return QUILLFEN_FAILURE_NO_APPLICATION_ID;
    return static_cast<int32_t>(
        quillfen::publisher_api::check_application_id(settings_api_target(is_lesta(kind)), id));
  } catch (...) {
    return QUILLFEN_FAILURE_API_ERROR;
  }
}
