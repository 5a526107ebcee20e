// What the C interface's quillfen_context is: one Context. The library's own
// tests make handles with settings and an environment of their choosing.
#pragma once

#include "library/include/quillfen/library.h"
#include "library/src/context/context.h"

#include <memory>
#include <utility>

struct quillfen_context {
  quillfen_context(const quillfen::publisher_api::Publisher& publisher,
                   quillfen::context::Settings settings,
                   quillfen::context::Environment environment)
      : context(publisher, std::move(settings), std::move(environment)) {}
  quillfen::context::Context context;
};

namespace quillfen::context {

struct ContextFree {
  void operator()(quillfen_context* context) const noexcept { quillfen_context_free(context); }
};
using ContextHandle = std::unique_ptr<quillfen_context, ContextFree>;

// A handle as quillfen_context_from_environment makes one, with these settings
// and this environment instead of the process's.
ContextHandle make_context(const publisher_api::Publisher& publisher, Settings settings,
                           Environment environment);

}  // namespace quillfen::context
