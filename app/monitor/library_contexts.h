// The library's contexts of one program run, one per publisher, made from the
// environment when the program starts and freed when it ends. The menus hand
// them what the player chose (region, application ids); each fetch exports
// with the one of its publisher.
#pragma once

#include <array>
#include <cstddef>

#include "app/config/publishers.h"

#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

class LibraryContexts {
 public:
  LibraryContexts();
  ~LibraryContexts();
  LibraryContexts(const LibraryContexts&) = delete;
  LibraryContexts& operator=(const LibraryContexts&) = delete;

  // Null only when the library could not make it (out of memory); every library
  // call takes null and does nothing or fails.
  quillfen_context* of(const config::PublisherRow& publisher) const {
    return contexts_[static_cast<std::size_t>(publisher.library_publisher)];
  }

  // Whether exports mark testers: only tank lists from a configured base carry test
  // flags (the publishers' encyclopedia has none), and the contexts share the base.
  bool tester_marks_available() const {
    return quillfen_tester_marks_available(contexts_[0]) == 1;
  }

  // Both publishers' tank data, Wargaming first; each loads at most once.
  void load_tank_data() const;

 private:
  // Indexed by the library's publisher value, in the order of config::kPublisherRows.
  std::array<quillfen_context*, config::kPublisherRows.size()> contexts_{};
};

}  // namespace quillfen::monitor
