#include "app/update/update_notice.h"

namespace quillfen::update {

// The notice is drawn only by the Windows console shell; native builds have no
// console of that kind.
void show_update_notice(const UpdateInfo&) {}

}  // namespace quillfen::update
