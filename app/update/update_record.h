// The process-wide result of the run's update check, read by the overlay.
//
// The record is published once by a successful check (on the main thread, before
// the worker and overlay threads exist) and only read afterwards; a failed check
// leaves it unavailable and the lookups then find nothing. Safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/config/publishers.h"
#include "app/update/manifest.h"

namespace quillfen::update {

// Makes `info` the record (replacing an earlier one) and marks it available.
void publish_update_info(const UpdateInfo& info);

// Forgets the record; the lookups find nothing until the next publish.
void clear_update_info();

// The replacement of the first entry of the publisher's list whose original
// equals `nickname` with ASCII letters compared case-insensitively; empty when
// none matches or no record is available.
std::string nick_replacement_for(std::string_view nickname,
                                 const config::PublisherRow& publisher);

// The reason of the first entry of the publisher's blocked list with this account
// id; empty when none is listed or no record is available.
std::string blocked_reason_for(std::uint64_t account_id, const config::PublisherRow& publisher);

}  // namespace quillfen::update
