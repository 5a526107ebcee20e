/*
 * Answers the overlay's questions about DPI and monitors through the Windows API. Functions that
 * older systems lack are looked up at run time, and a null pointer leads to a device context's DPI
 * or to 96. desktop_monitors gathers its list through the add_monitor callback, which receives a
 * MonitorList through its LPARAM.
 */
#include "app/overlay/screen_dpi_win.h"

#include "common/owners.h"

namespace quillfen::overlay {

namespace {

template <typename Function>
Function function_of(HMODULE module, const char* name) {
  // GetProcAddress with a null module would search the program's own executable, so a library that
  // failed to load is answered here.
  if (module == nullptr) return nullptr;
  const FARPROC proc = ::GetProcAddress(module, name);
  return proc == nullptr ? nullptr
                         : reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

int system_dpi() {
  WindowDc screen(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
  return dpi >= 1 ? dpi : 96;
}

struct MonitorList {
  std::vector<MonitorArea> monitors;
  // GetDpiForMonitor (shcore.dll, Windows 8.1 and later); null on older systems.
  using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  GetDpiForMonitor dpi_for_monitor = nullptr;
  int fallback_dpi = 96;
};

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* list = reinterpret_cast<MonitorList*>(data);
  MONITORINFO info{};
  // GetMonitorInfoW fails unless cbSize holds the structure's size.
  info.cbSize = sizeof info;
  // Returning TRUE continues the enumeration, so one monitor that cannot be queried is left out
  // without losing the rest.
  if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
  MonitorArea area{screen_rect(info.rcMonitor), screen_rect(info.rcWork), list->fallback_dpi};
  UINT dpi_x = 0, dpi_y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  // An HRESULT of zero or more means success; otherwise the area keeps the fallback DPI set above.
  if (list->dpi_for_monitor != nullptr &&
      list->dpi_for_monitor(monitor, kEffectiveDpi, &dpi_x, &dpi_y) >= 0 && dpi_x >= 1) {
    area.dpi = static_cast<int>(dpi_x);
  }
  list->monitors.push_back(area);
  return TRUE;
}

}  // namespace

ScreenRect screen_rect(const RECT& rect) {
  return {static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
          static_cast<int>(rect.bottom)};
}

int window_dpi(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up once, on the first call, and reused afterwards. user32.dll stays loaded, so the
  // pointer remains valid.
  static const auto dpi_for_window =
      function_of<GetDpiForWindow>(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
  if (dpi_for_window != nullptr) {
    if (const UINT dpi = dpi_for_window(window); dpi >= 1) return static_cast<int>(dpi);
  }
  WindowDc dc(window);
  const int dpi = dc ? ::GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
  return dpi >= 1 ? dpi : 96;
}

std::vector<MonitorArea> desktop_monitors() {
  MonitorList list;
  list.fallback_dpi = system_dpi();
  // Must stay loaded until the enumeration is over, because add_monitor calls into it;
  // EnumDisplayMonitors returns only after its last callback.
  UniqueModule shcore(::LoadLibraryW(L"shcore.dll"));
  list.dpi_for_monitor =
      function_of<MonitorList::GetDpiForMonitor>(shcore.get(), "GetDpiForMonitor");
  ::EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&list));
  if (list.monitors.empty()) {
    // Only when the system cannot tell: the primary monitor's work area.
    RECT work{0, 0, 1920, 1080};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Keeps the list non-empty, which nearest_monitor relies on. The 1920 by 1080 rectangle
    // remains if the work area query fails too.
    list.monitors.push_back({screen_rect(work), screen_rect(work), list.fallback_dpi});
  }
  return list.monitors;
}

ScreenRect work_area_near(const RECT& rect) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // MONITOR_DEFAULTTONEAREST gives a monitor even for a rectangle that lies off every screen.
  HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  if (monitor != nullptr && ::GetMonitorInfoW(monitor, &info)) return screen_rect(info.rcWork);
  RECT work{0, 0, 1920, 1080};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return screen_rect(work);
}

}  // namespace quillfen::overlay
