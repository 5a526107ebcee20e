#include "app/update/update_record.h"

#include "common/ascii.h"

#include <memory>
#include <mutex>

namespace quillfen::update {

namespace {

// The record is immutable once published; readers take a reference under the
// lock and search it outside, so a lookup never waits on another lookup's search.
struct Record {
  std::mutex mutex;
  std::shared_ptr<const UpdateInfo> info;  // guarded by mutex; null: unavailable
};

Record& record() {
  static Record instance;
  return instance;
}

std::shared_ptr<const UpdateInfo> current() {
  Record& r = record();
  std::lock_guard lock(r.mutex);
  return r.info;
}

}  // namespace

void publish_update_info(const UpdateInfo& info) {
  auto copy = std::make_shared<const UpdateInfo>(info);
  Record& r = record();
  std::lock_guard lock(r.mutex);
  r.info = std::move(copy);
}

void clear_update_info() {
  Record& r = record();
  std::lock_guard lock(r.mutex);
  r.info.reset();
}

// The publisher's lists in the record; null when there are none.
const PublisherLists* lists_of(const UpdateInfo* info, const config::PublisherRow& publisher) {
  if (info == nullptr) return nullptr;
  const auto found = info->lists.find(publisher.manifest_key);
  return found == info->lists.end() ? nullptr : &found->second;
}

std::string nick_replacement_for(std::string_view nickname,
                                 const config::PublisherRow& publisher) {
  std::shared_ptr<const UpdateInfo> info = current();
  const PublisherLists* lists = lists_of(info.get(), publisher);
  if (!lists) return {};
  for (const NickReplacement& entry : lists->replacements) {
    if (ascii::equal_ignoring_case(entry.original, nickname)) return entry.replacement;
  }
  return {};
}

std::string blocked_reason_for(std::uint64_t account_id, const config::PublisherRow& publisher) {
  std::shared_ptr<const UpdateInfo> info = current();
  const PublisherLists* lists = lists_of(info.get(), publisher);
  if (!lists) return {};
  for (const BlockedUser& entry : lists->blocked) {
    if (entry.account_id == account_id) return entry.reason;
  }
  return {};
}

}  // namespace quillfen::update
