#include "app/monitor/recording_capture_win.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/log/log.h"
#include "app/i18n/keyed_lines.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/working_files.h"
#include "common/file_write.h"
#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlockSize = 4u << 20;
constexpr DWORD kWaitForContentMs = 15000;
constexpr DWORD kReadRetryMs = 10000;
constexpr DWORD kPollMs = 100;
// The game creates the data file empty and writes its first bytes a moment later,
// often the roster with them: a finer pace here shows the roster sooner, and a
// size query every 20 ms for a few seconds at most costs nothing.
constexpr DWORD kContentPollMs = 20;
constexpr std::uint64_t kEnoughToStart = 8;

void note(std::wstring_view text) { logging::log_to_file(text); }

bool regular_file_exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool create_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

std::optional<std::uint64_t> file_size(HANDLE file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

UniqueFileHandle create_temporary(const fs::path& path) {
  return UniqueFileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Bytes read so far and the first of them, for the magic test.
struct CopyResult {
  std::uint64_t bytes = 0;
  std::array<unsigned char, 8> head{};
  std::size_t head_size = 0;
  bool write_failed = false;

  void keep_head(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n && head_size < head.size(); ++i) {
      head[head_size++] = static_cast<unsigned char>(data[i]);
    }
  }
  bool has_magic() const { return head_size >= 4 && leading_u32(head) == kRecordingMagic; }
};

void delete_file(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

fs::path temporary_of(const fs::path& destination) {
  fs::path tmp = destination;
  tmp += L".tmp";
  return tmp;
}

std::wstring hex(std::uint32_t value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%X", static_cast<unsigned>(value));
  return text;
}

bool is_set(const std::atomic<bool>* flag) { return flag != nullptr && flag->load(); }

// Before a folder capture copies: the game creates data.wotreplay before it writes
// anything; wait (at most 15 s, less once the fetch is abandoned) until it holds
// the stream header's first 8 bytes, or until the other name turns up with content.
void wait_for_content(UniqueFileHandle& source, fs::path& source_path, const fs::path& other,
                      const std::atomic<bool>* abandoned) {
  const ULONGLONG start = ::GetTickCount64();
  while (::GetTickCount64() - start < kWaitForContentMs && !is_set(abandoned)) {
    if (file_size(source.get()).value_or(0) >= kEnoughToStart) return;
    if (regular_file_exists(other)) {
      UniqueFileHandle candidate = open_recording_shared(other);
      if (candidate && file_size(candidate.get()).value_or(0) >= kEnoughToStart) {
        source = std::move(candidate);
        source_path = other;
        i18n::say_with(i18n::keys::switched_to_file, other.wstring());
        return;
      }
    }
    ::Sleep(kContentPollMs);
  }
}

// Copies what the game has written so far. Before the first byte a failing or empty
// read is retried for a while (the file may be between writes); after it, the first
// such read ends the snapshot.
CopyResult copy_snapshot(HANDLE source, HANDLE target, const std::atomic<bool>* abandoned) {
  CopyResult result;
  std::vector<char> buffer(kBlockSize);
  LARGE_INTEGER zero{};
  ::SetFilePointerEx(source, zero, nullptr, FILE_BEGIN);
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    DWORD got = 0;
    const BOOL ok = ::ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                               nullptr);
    if (!ok || got == 0) {
      if (result.bytes > 0 || ::GetTickCount64() - start >= kReadRetryMs || is_set(abandoned)) {
        break;
      }
      ::Sleep(kPollMs);
      continue;
    }
    result.keep_head(buffer.data(), got);
    if (!write_all(target, std::string_view(buffer.data(), got))) {
      result.write_failed = true;
      break;
    }
    result.bytes += got;
  }
  return result;
}

std::optional<fs::path> capture_from_folder(const fs::path& folder, const fs::path& destination,
                                            const std::atomic<bool>* abandoned) {
  const fs::path wotreplay = folder / L"data.wotreplay";
  const fs::path replay = folder / L"data.replay";
  fs::path source_path = regular_file_exists(wotreplay) ? wotreplay : replay;
  fs::path other = source_path == wotreplay ? replay : wotreplay;
  note(i18n::localized_with(i18n::keys::trying_open_file, source_path.wstring()));

  UniqueFileHandle source = open_recording_shared(source_path);
  if (!source) {
    std::swap(source_path, other);
    note(i18n::localized_with(i18n::keys::retry_open_file, source_path.wstring()));
    source = open_recording_shared(source_path);
  }
  if (!source) {
    i18n::say_with(i18n::keys::open_recording_failed, std::to_wstring(::GetLastError()));
    return std::nullopt;
  }
  note(i18n::localized(i18n::keys::file_opened_for_read));

  wait_for_content(source, source_path, other, abandoned);
  if (is_set(abandoned)) return std::nullopt;

  const fs::path temporary = temporary_of(destination);
  UniqueFileHandle target = create_temporary(temporary);
  if (!target) return std::nullopt;
  const CopyResult copied = copy_snapshot(source.get(), target.get(), abandoned);
  source.reset();
  ::FlushFileBuffers(target.get());
  target.reset();
  note(i18n::localized_with(i18n::keys::bytes_read, std::to_wstring(copied.bytes)));

  if (copied.write_failed) {
    // A full disk or a vanished working folder: the copy is not the recording.
    i18n::say(i18n::keys::finalize_error);
    delete_file(temporary);
    return std::nullopt;
  }
  if (copied.head_size < 4) {
    i18n::say(i18n::keys::insufficient_data_for_magic);
    delete_file(temporary);
    return std::nullopt;
  }
  note(i18n::localized(i18n::keys::magic_number) + hex(leading_u32(copied.head)));
  if (!copied.has_magic()) {
    i18n::say(i18n::keys::invalid_magic);
    delete_file(temporary);
    return std::nullopt;
  }
  note(i18n::localized(i18n::keys::magic_number_ok));
  if (!finalize_capture(temporary, destination)) {
    i18n::say(i18n::keys::finalize_error);
    delete_file(temporary);
    return std::nullopt;
  }
  note(i18n::localized_with(i18n::keys::file_saved, destination.filename().wstring()));
  return destination;
}

}  // namespace

std::wstring timestamp_ms_string() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  return milliseconds_text((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

bool enable_backup_privileges() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) {
    return false;
  }
  UniqueHandle token(raw);
  for (const wchar_t* name : {SE_BACKUP_NAME, SE_RESTORE_NAME}) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (::LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) {
      ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
    }
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_SUCCESS || error == ERROR_NOT_ALL_ASSIGNED;
}

UniqueFileHandle open_recording_shared(const fs::path& path) {
  enable_backup_privileges();
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
  UniqueFileHandle file(
      ::CreateFileW(path.c_str(), FILE_READ_DATA, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr));
  if (!file) {
    file.reset(
        ::CreateFileW(path.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr));
  }
  return file;
}

std::optional<fs::path> capture_recording(const fs::path& source, const fs::path& working_folder,
                                          const std::atomic<bool>* abandoned) {
  const fs::path destination = working_folder / (L"data_" + timestamp_ms_string() + L".wotreplay");
  if (!create_folder(working_folder)) {
    i18n::say_with(i18n::keys::cannot_create_working_folder, working_folder.wstring());
    return std::nullopt;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    i18n::say_with(i18n::keys::cannot_read_recording_status, source.wstring());
    return std::nullopt;
  }
  if (fs::is_directory(status)) return capture_from_folder(source, destination, abandoned);

  UniqueFileHandle archive = open_recording_shared(source);
  if (!archive) return std::nullopt;
  if (!copy_finished_archive(archive.get(), destination, abandoned)) return std::nullopt;
  return destination;
}

bool copy_finished_archive(HANDLE archive, const fs::path& destination,
                           const std::atomic<bool>* abandoned) {
  if (!create_folder(destination.parent_path())) return false;
  const fs::path temporary = temporary_of(destination);
  UniqueFileHandle target = create_temporary(temporary);
  if (!target) return false;
  const CopyResult copied = copy_snapshot(archive, target.get(), abandoned);
  ::FlushFileBuffers(target.get());
  target.reset();
  // The library reads the copy as the export will. An archive the game is still
  // writing has no end record yet: it reads as no recording, and the capture is
  // tried again later rather than handing on half an archive.
  if (copied.write_failed || is_set(abandoned) ||
      quillfen_recording_has_roster(temporary.u16string().c_str()) != 1 ||
      !finalize_capture(temporary, destination)) {
    delete_file(temporary);
    return false;
  }
  return true;
}

bool finalize_capture(const fs::path& temporary, const fs::path& destination) {
  create_folder(destination.parent_path());
  if (::MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  if (!::CopyFileW(temporary.c_str(), destination.c_str(), FALSE)) return false;
  ::DeleteFileW(temporary.c_str());
  return true;
}

}  // namespace quillfen::monitor
