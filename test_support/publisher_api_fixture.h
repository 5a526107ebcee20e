// Shared set-up of the tests that talk to the stand-in publisher API: both API
// origins point at a fresh stand-in session, eight Wargaming and five Lesta test
// application ids are configured, the library log is captured and pauses are
// recorded instead of slept.
#pragma once

#include "library/src/publisher_api/api_timing.h"
#include "library/src/export/player_record.h"

#include "test_support/environment.h"
#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace quillfen::publisher_api {

class PublisherApiTest : public ::testing::Test {
 protected:
  test::StandinApi api;
  test::LibraryLogCapture log;
  test::ScopedEnvironment wg_base{"QUILLFEN_WG_API_BASE", api.base_url()};
  test::ScopedEnvironment lesta_base{"QUILLFEN_LESTA_API_BASE", api.base_url()};
  test::ScopedEnvironment wg_ids{"QUILLFEN_WG_APPLICATION_IDS", "wg0,wg1,wg2,wg3,wg4,wg5,wg6,wg7"};
  test::ScopedEnvironment lesta_ids{"QUILLFEN_LESTA_APPLICATION_IDS", "ls0, ls1 ,ls2,ls3,ls4"};
  std::vector<long long> pauses_ms;
  ApiTiming timing{std::chrono::milliseconds(2000),
                   [this](std::chrono::milliseconds pause) { pauses_ms.push_back(pause.count()); }};

  // `count` records with account ids first, first + 1, ...
  static PlayersList players(std::size_t count, std::uint32_t first = 1000) {
    PlayersList list(count);
    for (std::size_t i = 0; i < count; ++i) list[i].account_id = first + static_cast<std::uint32_t>(i);
    return list;
  }

  bool logged(const std::string& line) const {
    const auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace quillfen::publisher_api
