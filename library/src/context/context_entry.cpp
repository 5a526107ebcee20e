// The context functions of the library's public interface: making and freeing
// contexts, loading their tank data, and what the player chose (region,
// application ids). Each call that works for a context logs through its sink.
#include "quillfen/library.h"

#include "library/src/context/context_handle.h"
#include "library/src/publisher_api/application_id_check.h"

#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using quillfen::context::Context;
using quillfen::context::ScopedLogSink;

static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::api_error) ==
              QUILLFEN_FAILURE_API_ERROR);
static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::no_application_id) ==
              QUILLFEN_FAILURE_NO_APPLICATION_ID);
static_assert(QUILLFEN_PUBLISHER_WARGAMING == 0 && QUILLFEN_PUBLISHER_LESTA == 1,
              "the rows' kinds are the C interface's publisher numbers");

std::vector<quillfen_context*> present(quillfen_context* const* contexts, int32_t count) {
  std::vector<quillfen_context*> list;
  for (int32_t i = 0; contexts != nullptr && i < count; ++i) {
    if (contexts[i] != nullptr) list.push_back(contexts[i]);
  }
  return list;
}

// The whole load, its two lines (in the first context's log) around the
// contexts' own (each in its own).
void load_tank_data(const std::vector<quillfen_context*>& contexts) {
  if (contexts.empty()) return;
  const ScopedLogSink sink(contexts.front()->context.environment().log);
  try {
    quillfen::context::log_line("[tank_db] initializing all databases at startup");
    std::vector<quillfen::tanks::TankLoad> loads;
    for (quillfen_context* handle : contexts) {
      loads.push_back({&handle->context.tanks(), handle->context.tank_source(),
                       &handle->context.environment().log});
    }
    quillfen::tanks::load_tank_databases(loads);
    quillfen::context::log_line("[tank_db] initialization complete");
  } catch (...) {
    // A failed load already left an empty database; nothing may escape.
  }
}

}  // namespace

struct quillfen_tank_data_load {
  std::vector<quillfen_context*> contexts;
  std::thread thread;
};

namespace quillfen::context {

ContextHandle make_context(const publisher_api::Publisher& publisher, Settings settings,
                           Environment environment) {
  return ContextHandle(new quillfen_context(publisher, std::move(settings), std::move(environment)));
}

}  // namespace quillfen::context

extern "C" quillfen_context* quillfen_context_from_environment(int32_t publisher) {
  try {
    const quillfen::publisher_api::Publisher* row = quillfen::publisher_api::find_publisher(publisher);
    if (row == nullptr) return nullptr;
    quillfen::context::Settings settings = quillfen::context::settings_from_environment(*row);
    quillfen::context::Environment environment = quillfen::context::real_environment(settings);
    return new quillfen_context(*row, std::move(settings), std::move(environment));
  } catch (...) {
    return nullptr;
  }
}

extern "C" void quillfen_context_free(quillfen_context* context) { delete context; }

extern "C" int32_t quillfen_context_publisher(const quillfen_context* context) {
  return context == nullptr ? -1 : context->context.publisher().interface_value;
}

extern "C" int32_t quillfen_tester_marks_available(const quillfen_context* context) {
  return context != nullptr && !context->context.settings().tanks_db_base.empty() ? 1 : 0;
}

extern "C" void quillfen_load_tank_data(quillfen_context* const* contexts, int32_t count) {
  try {
    load_tank_data(present(contexts, count));
  } catch (...) {
    // Only allocation can fail here; nothing was loaded.
  }
}

extern "C" quillfen_tank_data_load* quillfen_start_tank_data_load(quillfen_context* const* contexts,
                                                                  int32_t count) {
  quillfen_tank_data_load* load = nullptr;
  try {
    load = new quillfen_tank_data_load{present(contexts, count), {}};
  } catch (...) {
    return nullptr;
  }
  // Counted before the thread starts, so that no export can miss it.
  for (quillfen_context* handle : load->contexts) handle->context.tanks().begin_loading();
  const auto run = [load] {
    load_tank_data(load->contexts);
    for (quillfen_context* handle : load->contexts) handle->context.tanks().end_loading();
  };
  try {
    load->thread = std::thread(run);
  } catch (...) {
    run();
  }
  return load;
}

extern "C" void quillfen_finish_tank_data_load(quillfen_tank_data_load* load) {
  if (load == nullptr) return;
  if (load->thread.joinable()) load->thread.join();
  delete load;
}

extern "C" void quillfen_set_region(quillfen_context* context, const char* region) {
  if (context == nullptr) return;
  context->context.set_region(quillfen::publisher_api::region_named(region == nullptr ? "" : region));
}

extern "C" void quillfen_prepare_connection(quillfen_context* context) {
  if (context == nullptr) return;
  try {
    context->context.prepare_connection();
  } catch (...) {
    // Only allocation can fail; the export then connects as it goes.
  }
}

extern "C" void quillfen_set_application_ids(quillfen_context* context, const char* ids) {
  if (context == nullptr) return;
  try {
    context->context.set_player_application_ids(ids == nullptr ? "" : ids);
  } catch (...) {
    // Only allocation can fail; the old ids then stay.
  }
}

extern "C" int32_t quillfen_has_application_ids(quillfen_context* context) {
  if (context == nullptr) return 0;
  try {
    return context->context.application_ids().empty() ? 0 : 1;
  } catch (...) {
    return 0;
  }
}

extern "C" int32_t quillfen_check_application_id(quillfen_context* context, const char* id) {
  if (context == nullptr) return QUILLFEN_FAILURE_OTHER;
  try {
    if (id == nullptr) return QUILLFEN_FAILURE_NO_APPLICATION_ID;
    const ScopedLogSink sink(context->context.environment().log);
    return static_cast<int32_t>(
        quillfen::publisher_api::check_application_id(context->context.api_target(), id));
  } catch (...) {
    return QUILLFEN_FAILURE_API_ERROR;
  }
}
