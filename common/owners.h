// Move-only owners of operating-system resources: every handle the program takes
// is released by exactly one of these, never by a bare CloseHandle/DeleteObject.
//
// UniqueResource<Traits> holds a value of Traits::type; Traits::invalid() is the
// "holds nothing" value and Traits::close(v) releases a held one. The Win32 owners
// below are defined only in the Windows build, the file descriptor's only in the
// native one; other backends (libcurl, WinHTTP)
// define their traits beside their code and use the same template.
#pragma once

#include <utility>

namespace quillfen {

template <typename Traits>
class UniqueResource {
 public:
  using value_type = typename Traits::type;

  UniqueResource() noexcept : value_(Traits::invalid()) {}
  explicit UniqueResource(value_type value) noexcept : value_(value) {}
  ~UniqueResource() { reset(); }

  UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  value_type get() const noexcept { return value_; }
  bool valid() const noexcept { return value_ != Traits::invalid(); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives up ownership without releasing.
  value_type release() noexcept { return std::exchange(value_, Traits::invalid()); }

  // Releases what is held (if anything) and takes `value`.
  void reset(value_type value = Traits::invalid()) noexcept {
    value_type old = std::exchange(value_, value);
    if (old != Traits::invalid()) Traits::close(old);
  }

 private:
  value_type value_;
};

}  // namespace quillfen

#ifdef _WIN32
#include <windows.h>

namespace quillfen {

namespace owner_traits {
// Kernel handles whose failure value is null (threads, events, mutexes, mappings).
struct Handle {
  using type = HANDLE;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::CloseHandle(h); }
};
// CreateFileW reports failure as INVALID_HANDLE_VALUE.
struct FileHandle {
  using type = HANDLE;
  static type invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(type h) noexcept { ::CloseHandle(h); }
};
// FindFirstChangeNotificationW: the same failure value, its own release.
struct ChangeNotification {
  using type = HANDLE;
  static type invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(type h) noexcept { ::FindCloseChangeNotification(h); }
};
struct FindHandle {
  using type = HANDLE;
  static type invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(type h) noexcept { ::FindClose(h); }
};
struct Window {
  using type = HWND;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::DestroyWindow(h); }
};
// A device context from CreateCompatibleDC.
struct MemoryDc {
  using type = HDC;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::DeleteDC(h); }
};
template <typename GdiHandle>
struct GdiObject {
  using type = GdiHandle;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::DeleteObject(h); }
};
struct GlobalMemory {
  using type = HGLOBAL;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::GlobalFree(h); }
};
struct Module {
  using type = HMODULE;
  static type invalid() noexcept { return nullptr; }
  static void close(type h) noexcept { ::FreeLibrary(h); }
};
}  // namespace owner_traits

using UniqueHandle = UniqueResource<owner_traits::Handle>;
using UniqueFileHandle = UniqueResource<owner_traits::FileHandle>;
using UniqueFindHandle = UniqueResource<owner_traits::FindHandle>;
using UniqueChangeNotification = UniqueResource<owner_traits::ChangeNotification>;
using UniqueWindow = UniqueResource<owner_traits::Window>;
using UniqueMemoryDc = UniqueResource<owner_traits::MemoryDc>;
using UniqueFont = UniqueResource<owner_traits::GdiObject<HFONT>>;
using UniqueBitmap = UniqueResource<owner_traits::GdiObject<HBITMAP>>;
using UniqueBrush = UniqueResource<owner_traits::GdiObject<HBRUSH>>;
using UniquePen = UniqueResource<owner_traits::GdiObject<HPEN>>;
using UniqueRegion = UniqueResource<owner_traits::GdiObject<HRGN>>;
using UniqueGlobalMemory = UniqueResource<owner_traits::GlobalMemory>;
using UniqueModule = UniqueResource<owner_traits::Module>;

// A DC obtained with GetDC(hwnd), released with ReleaseDC against the same window.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects a GDI object into a DC for one scope and puts the previous one back.
class SelectObjectScope {
 public:
  SelectObjectScope(HDC dc, HGDIOBJ object) noexcept
      : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectObjectScope() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  SelectObjectScope(const SelectObjectScope&) = delete;
  SelectObjectScope& operator=(const SelectObjectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A registered global hotkey, unregistered with the same thread-level id.
class HotkeyRegistration {
 public:
  HotkeyRegistration() noexcept = default;
  HotkeyRegistration(int id, UINT modifiers, UINT key) noexcept
      : id_(id), key_(key), registered_(::RegisterHotKey(nullptr, id, modifiers, key) != FALSE) {}
  ~HotkeyRegistration() {
    if (registered_) ::UnregisterHotKey(nullptr, id_);
  }
  HotkeyRegistration(HotkeyRegistration&& other) noexcept
      : id_(other.id_), key_(other.key_), registered_(std::exchange(other.registered_, false)) {}
  HotkeyRegistration& operator=(HotkeyRegistration&& other) noexcept {
    if (this != &other) {
      if (registered_) ::UnregisterHotKey(nullptr, id_);
      id_ = other.id_;
      key_ = other.key_;
      registered_ = std::exchange(other.registered_, false);
    }
    return *this;
  }
  HotkeyRegistration(const HotkeyRegistration&) = delete;
  HotkeyRegistration& operator=(const HotkeyRegistration&) = delete;
  bool registered() const noexcept { return registered_; }
  int id() const noexcept { return id_; }
  UINT key() const noexcept { return key_; }  // the virtual key asked for

 private:
  int id_ = 0;
  UINT key_ = 0;
  bool registered_ = false;
};

// A mutex this thread owns (a wait on it succeeded), released by the same thread
// when the owner ends, then closed. A thread that ends while owning one, by a crash
// or ExitProcess, leaves it abandoned: the kernel hands it to the next waiter, so
// no stale lock outlives a process.
class MutexOwnership {
 public:
  MutexOwnership() noexcept = default;
  explicit MutexOwnership(UniqueHandle owned_mutex) noexcept : mutex_(std::move(owned_mutex)) {}
  ~MutexOwnership() { release(); }
  MutexOwnership(MutexOwnership&& other) noexcept = default;
  MutexOwnership& operator=(MutexOwnership&& other) noexcept {
    if (this != &other) {
      release();
      mutex_ = std::move(other.mutex_);
    }
    return *this;
  }
  MutexOwnership(const MutexOwnership&) = delete;
  MutexOwnership& operator=(const MutexOwnership&) = delete;
  bool owned() const noexcept { return mutex_.valid(); }

 private:
  void release() noexcept {
    if (mutex_) ::ReleaseMutex(mutex_.get());
    mutex_.reset();
  }

  UniqueHandle mutex_;
};

}  // namespace quillfen
#else  // the native build
#include <unistd.h>

namespace quillfen {

namespace owner_traits {
struct FileDescriptor {
  using type = int;
  static type invalid() noexcept { return -1; }
  static void close(type fd) noexcept { ::close(fd); }
};
}  // namespace owner_traits

using UniqueFileDescriptor = UniqueResource<owner_traits::FileDescriptor>;

}  // namespace quillfen
#endif  // _WIN32
