// The library's contexts of one program run, one per publisher, made from the
// environment when the program starts and freed when it ends. The menus hand
// them what the player chose (region, application ids); each fetch exports
// with the one of its publisher.
#pragma once

#include "app/monitor/run_context.h"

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
  quillfen_context* of(Publisher publisher) const {
    return publisher == Publisher::lesta ? lesta_ : wargaming_;
  }

  // Both publishers' tank data, Wargaming first; each loads at most once.
  void load_tank_data() const;

 private:
  quillfen_context* wargaming_;
  quillfen_context* lesta_;
};

}  // namespace quillfen::monitor
