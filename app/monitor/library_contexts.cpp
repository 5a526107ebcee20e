/*
 * Makes one library context per publisher row, stores it under the row's publisher value and frees
 * them all at the end.
 */
#include "app/monitor/library_contexts.h"

namespace quillfen::monitor {

// The rows name the library's publishers by their values in its header.
static_assert(config::kWargaming.library_publisher == QUILLFEN_PUBLISHER_WARGAMING);
static_assert(config::kLesta.library_publisher == QUILLFEN_PUBLISHER_LESTA);
// contexts_ has one slot per row and is indexed by publisher value, so the values must be 0 and 1;
// their matching the row order also sets the order in which load_tank_data hands them over.
static_assert(config::kPublisherRows[0]->library_publisher == 0 &&
              config::kPublisherRows[1]->library_publisher == 1);

LibraryContexts::LibraryContexts() {
  for (const config::PublisherRow* publisher : config::kPublisherRows) {
    contexts_[static_cast<std::size_t>(publisher->library_publisher)] =
        quillfen_context_from_environment(publisher->library_publisher);
  }
}

LibraryContexts::~LibraryContexts() {
  for (quillfen_context* context : contexts_) quillfen_context_free(context);
}

void LibraryContexts::load_tank_data() const {
  quillfen_load_tank_data(contexts_.data(), static_cast<std::int32_t>(contexts_.size()));
}

}  // namespace quillfen::monitor
