#include "app/i18n/failure_texts.h"

namespace quillfen::i18n {

std::wstring_view failure_key(std::int32_t cause) {
  // The numbers of the library's public header; the library's own tests pin them.
  switch (cause) {
    case 2: return keys::failure_no_application_id;
    case 3: return keys::failure_application_id_refused;
    case 4: return keys::failure_request_limit;
    case 5: return keys::failure_api_unreachable;
    case 6: return keys::failure_api_error;
    default: return keys::fetch_failed;
  }
}

}  // namespace quillfen::i18n
