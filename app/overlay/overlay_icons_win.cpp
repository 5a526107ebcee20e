#include "app/overlay/overlay_icons_win.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>
#include <map>
#include <tuple>
#include <memory>
#include <new>
#include <string>

#include "app/log/log.h"
#include "app/overlay/icon_choice.h"
#include "app/overlay/resources/overlay_resource_ids.h"
#include "common/owners.h"

namespace quillfen::overlay {

namespace {

using quillfen::logging::log_to_file;

// A COM stream, released with Release.
struct StreamTraits {
  using type = IStream*;
  static type invalid() noexcept { return nullptr; }
  static void close(type s) noexcept { s->Release(); }
};
using UniqueStream = UniqueResource<StreamTraits>;

struct IconTables {
  ULONG_PTR gdiplus_token = 0;
  bool gdiplus_started = false;
  bool startup_logged = false;
  bool small_summary_logged = false;
  bool header_summary_logged = false;
  std::unique_ptr<Gdiplus::Image> platoon[3];
  std::unique_ptr<Gdiplus::Image> gunmark[3];
  std::unique_ptr<Gdiplus::Image> header[5];
};

// Never destroyed: GDI+ is never shut down either, and images must not be freed
// during process exit after the GDI+ machinery may already be gone.
IconTables& tables() {
  static IconTables* instance = new IconTables();
  return *instance;
}

struct SmallIconTexts {
  const wchar_t* not_found;
  const wchar_t* load_failed;
  const wchar_t* empty;
  const wchar_t* decode_failed;
  const wchar_t* loaded;
};

constexpr SmallIconTexts kPlatoonTexts{
    L"Platoon icon resource not found", L"LoadResource failed for platoon icon",
    L"Platoon icon resource empty", L"GDI+ failed to decode platoon icon",
    L"Loaded platoon icon from resource"};
constexpr SmallIconTexts kGunmarkTexts{
    L"Gunmark icon resource not found", L"LoadResource failed for gunmark icon",
    L"Gunmark icon resource empty", L"GDI+ failed to decode gunmark icon",
    L"Loaded gunmark icon from resource"};

// The resource's bytes, or nothing; `size` is set when the resource was found.
struct ResourceBytes {
  enum class Result { ok, not_found, load_failed, empty } result = Result::not_found;
  const void* data = nullptr;
  DWORD size = 0;
};

ResourceBytes find_resource_bytes(int id) {
  ResourceBytes out;
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /*RT_RCDATA*/);
  if (info == nullptr) return out;
  HGLOBAL loaded = ::LoadResource(module, info);
  if (loaded == nullptr) {
    out.result = ResourceBytes::Result::load_failed;
    return out;
  }
  out.size = ::SizeofResource(module, info);
  out.data = ::LockResource(loaded);
  out.result = (out.data == nullptr || out.size == 0) ? ResourceBytes::Result::empty
                                                       : ResourceBytes::Result::ok;
  return out;
}

enum class StreamResult { ok, alloc_failed, stream_failed };

// Copies the bytes into movable global memory owned by a new stream.
StreamResult make_stream(const ResourceBytes& bytes, UniqueStream& stream) {
  UniqueGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, bytes.size));
  if (!memory) return StreamResult::alloc_failed;
  void* target = ::GlobalLock(memory.get());
  if (target == nullptr) return StreamResult::alloc_failed;
  std::memcpy(target, bytes.data, bytes.size);
  ::GlobalUnlock(memory.get());
  IStream* raw = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(memory.get(), TRUE, &raw)) || raw == nullptr) {
    return StreamResult::stream_failed;  // `memory` frees the copy
  }
  memory.release();  // the stream frees it now
  stream.reset(raw);
  return StreamResult::ok;
}

// The decoded image, or null with the GDI+ status (-1: no image object at all).
std::unique_ptr<Gdiplus::Image> decode(IStream* stream, int& status) {
  // GDI+ objects come from GdipAlloc, which answers null instead of throwing.
  std::unique_ptr<Gdiplus::Image> image(new Gdiplus::Image(stream));
  if (!image) {
    status = -1;
    return nullptr;
  }
  status = static_cast<int>(image->GetLastStatus());
  if (status != Gdiplus::Ok) return nullptr;
  return image;
}

void load_small_icon(int id, std::unique_ptr<Gdiplus::Image>& slot, const SmallIconTexts& texts) {
  const ResourceBytes bytes = find_resource_bytes(id);
  switch (bytes.result) {
    case ResourceBytes::Result::not_found: return log_to_file(texts.not_found);
    case ResourceBytes::Result::load_failed: return log_to_file(texts.load_failed);
    case ResourceBytes::Result::empty: return log_to_file(texts.empty);
    case ResourceBytes::Result::ok: break;
  }
  UniqueStream stream;
  if (make_stream(bytes, stream) != StreamResult::ok) return;
  int status = 0;
  slot = decode(stream.get(), status);
  log_to_file(slot ? texts.loaded : texts.decode_failed);
}

// The header pictures are stored 1200 pixels square and drawn at most S(24) at the
// largest scale on a 500 % screen (240 px). Decoded, each takes 5.5 MiB, and GDI+
// keeps more beside it: a copy at this size stands in for the original, so the
// overlay does not carry some 60 MiB through every battle for pixels it never draws.
constexpr UINT kKeptHeaderPicture = 256;

// `image` drawn into a new bitmap of the given size with high-quality bicubic
// filtering; null when GDI+ could not make or fill it.
std::unique_ptr<Gdiplus::Bitmap> resampled(Gdiplus::Image* image, int width, int height) {
  std::unique_ptr<Gdiplus::Bitmap> bitmap(
      new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(bitmap.get());
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
  if (graphics.DrawImage(image, 0, 0, width, height) != Gdiplus::Ok) return nullptr;
  return bitmap;
}

// A copy of `image` no larger than `limit` square, reduced as the painter would; the
// image itself when it is that small already or the copy cannot be made.
std::unique_ptr<Gdiplus::Image> reduced_copy(std::unique_ptr<Gdiplus::Image> image, UINT limit) {
  const UINT width = image->GetWidth(), height = image->GetHeight();
  if (width <= limit && height <= limit) return image;
  const double factor = static_cast<double>(limit) / std::max(width, height);
  std::unique_ptr<Gdiplus::Bitmap> copy =
      resampled(image.get(), std::max(1, static_cast<int>(width * factor + 0.5)),
                std::max(1, static_cast<int>(height * factor + 0.5)));
  if (!copy) return image;
  return copy;
}

void load_header_icon(int id, const wchar_t* name, std::unique_ptr<Gdiplus::Image>& slot) {
  const std::wstring n = name;
  log_to_file(L"[ICON] Attempting to load header icon: " + n + L" (ID=" + std::to_wstring(id) +
              L")");
  const ResourceBytes bytes = find_resource_bytes(id);
  switch (bytes.result) {
    case ResourceBytes::Result::not_found:
      return log_to_file(L"[ICON] ERROR: Header icon resource not found: " + n);
    case ResourceBytes::Result::load_failed:
      return log_to_file(L"[ICON] ERROR: LoadResource failed for header icon: " + n);
    case ResourceBytes::Result::empty:
      return log_to_file(L"[ICON] ERROR: Header icon resource empty: " + n + L" (size=" +
                         std::to_wstring(bytes.size) + L")");
    case ResourceBytes::Result::ok: break;
  }
  log_to_file(L"[ICON] Resource found: " + n + L" (size=" + std::to_wstring(bytes.size) +
              L" bytes)");
  UniqueStream stream;
  switch (make_stream(bytes, stream)) {
    case StreamResult::alloc_failed:
      return log_to_file(L"[ICON] ERROR: GlobalAlloc failed for: " + n);
    case StreamResult::stream_failed:
      return log_to_file(L"[ICON] ERROR: CreateStreamOnHGlobal failed for: " + n);
    case StreamResult::ok: break;
  }
  int status = 0;
  slot = decode(stream.get(), status);
  if (slot) {
    slot = reduced_copy(std::move(slot), kKeptHeaderPicture);
    log_to_file(L"[ICON] SUCCESS: Loaded header icon: " + n);
  } else {
    log_to_file(L"[ICON] ERROR: GDI+ failed to decode header icon: " + n + L" (status=" +
                std::to_wstring(status) + L")");
  }
}

bool all_filled(const std::unique_ptr<Gdiplus::Image> (&slots)[3]) {
  return slots[0] && slots[1] && slots[2];
}

}  // namespace

void ensure_overlay_icons() {
  IconTables& t = tables();
  if (!t.gdiplus_started) {
    Gdiplus::GdiplusStartupInput input;  // version 1, everything else zero
    t.gdiplus_started = Gdiplus::GdiplusStartup(&t.gdiplus_token, &input, nullptr) == Gdiplus::Ok;
    if (!t.startup_logged) {
      t.startup_logged = true;
      log_to_file(t.gdiplus_started ? L"GDI+ started for PNG icons"
                                    : L"GDI+ failed to start; platoon icons disabled");
    }
  }

  for (int i = 0; i < 3; ++i) {
    if (!t.platoon[i]) load_small_icon(IDR_PLATOON_ICON_1 + i, t.platoon[i], kPlatoonTexts);
  }
  for (int i = 0; i < 3; ++i) {
    if (!t.gunmark[i]) load_small_icon(IDR_GUNMARK_ICON_1 + i, t.gunmark[i], kGunmarkTexts);
  }
  if (!t.small_summary_logged) {
    t.small_summary_logged = true;
    log_to_file(all_filled(t.platoon) ? L"Platoon icons loaded: 3/3"
                                      : L"Platoon icons loaded: partial; missing one or more PNGs");
    log_to_file(all_filled(t.gunmark) ? L"Gunmark icons loaded: 3/3"
                                      : L"Gunmark icons loaded: partial; missing one or more PNGs");
  }

  static constexpr const wchar_t* kHeaderNames[5] = {L"player", L"battle", L"tank", L"winrate",
                                                      L"damage"};
  for (int i = 0; i < 5; ++i) {
    if (!t.header[i]) load_header_icon(IDR_HEADER_ICON_PLAYER + i, kHeaderNames[i], t.header[i]);
  }
  if (!t.header_summary_logged) {
    t.header_summary_logged = true;
    int loaded = 0;
    for (const auto& slot : t.header) loaded += slot ? 1 : 0;
    if (loaded == 5) {
      log_to_file(L"[ICON] Header icons loaded: 5/5 \u2713");
    } else {
      log_to_file(L"[ICON] WARNING: Header icons loaded: " + std::to_wstring(loaded) +
                  L"/5 - missing " + std::to_wstring(5 - loaded) + L" icon(s)");
    }
  }
}

Icon platoon_icon(int number) {
  if (number < 1 || number > 3) return {};
  return {IDR_PLATOON_ICON_1 + number - 1, tables().platoon[number - 1].get()};
}

Icon gunmark_icon(int marks) {
  if (marks < 1 || marks > 3) return {};
  return {IDR_GUNMARK_ICON_1 + marks - 1, tables().gunmark[marks - 1].get()};
}

Icon header_icon(HeaderIcon which) {
  const int i = static_cast<int>(which);
  return {IDR_HEADER_ICON_PLAYER + i, tables().header[i].get()};
}

bool gdiplus_started() { return tables().gdiplus_started; }

namespace {

struct ScaledKey {
  Gdiplus::Image* image;
  int width, height;
  friend bool operator<(const ScaledKey& a, const ScaledKey& b) {
    return std::tie(a.image, a.width, a.height) < std::tie(b.image, b.width, b.height);
  }
};

// Reducing a 1200-pixel picture with bicubic filtering costs milliseconds, and the
// tables are repainted every 150 ms; each icon is therefore reduced once per size
// and the result drawn unscaled. Sizes follow the overlay scale, so the cache stays
// small. Process-wide and never released, like the icons themselves.
Gdiplus::Bitmap* scaled_icon(Gdiplus::Image* image, int width, int height) {
  static auto* cache = new std::map<ScaledKey, std::unique_ptr<Gdiplus::Bitmap>>();
  const ScaledKey key{image, width, height};
  if (auto it = cache->find(key); it != cache->end()) return it->second.get();
  std::unique_ptr<Gdiplus::Bitmap> bitmap = resampled(image, width, height);
  if (!bitmap) return nullptr;
  return cache->emplace(key, std::move(bitmap)).first->second.get();
}

// The sized pictures of one icon, loaded on its first draw. A missing one is
// logged once and never looked for again; the others and the original stand in.
struct SizedPictures {
  std::array<std::unique_ptr<Gdiplus::Image>, kIconFactors.size()> images;
};

const SizedPictures& sized_pictures(int resource_id) {
  static auto* loaded = new std::map<int, SizedPictures>();
  if (auto it = loaded->find(resource_id); it != loaded->end()) return it->second;
  SizedPictures pictures;
  int missing = 0;
  for (std::size_t rung = 0; rung < kIconFactors.size(); ++rung) {
    const ResourceBytes bytes = find_resource_bytes(icon_variant_resource_id(resource_id, rung));
    UniqueStream stream;
    int status = 0;
    if (bytes.result == ResourceBytes::Result::ok &&
        make_stream(bytes, stream) == StreamResult::ok) {
      pictures.images[rung] = decode(stream.get(), status);
    }
    if (!pictures.images[rung]) ++missing;
  }
  if (missing > 0) {
    log_to_file(L"[ICON] WARNING: " + std::to_wstring(missing) +
                L" sized picture(s) missing for icon ID=" + std::to_wstring(resource_id));
  }
  return loaded->emplace(resource_id, std::move(pictures)).first->second;
}

PictureSize size_of(Gdiplus::Image* image) {
  if (image == nullptr) return {};
  return {static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())};
}

}  // namespace

bool draw_icon_at(HDC dc, Icon icon, int x, int y, int width, int height) {
  if (icon.resource_id == 0 || !gdiplus_started() || width <= 0 || height <= 0) return false;
  const SizedPictures& sized = sized_pictures(icon.resource_id);
  std::vector<Gdiplus::Image*> images;
  std::vector<PictureSize> sizes;
  for (const auto& image : sized.images) {
    images.push_back(image.get());
    sizes.push_back(size_of(image.get()));
  }
  images.push_back(icon.original);
  sizes.push_back(size_of(icon.original));
  const std::optional<std::size_t> pick = pick_icon_picture({width, height}, sizes);
  if (!pick) return false;
  Gdiplus::Image* image = images[*pick];
  Gdiplus::Bitmap* reduced = scaled_icon(image, width, height);
  if (reduced == nullptr) return false;
  Gdiplus::Graphics graphics(dc);
  return graphics.DrawImage(reduced, x, y, width, height) == Gdiplus::Ok;
}

}  // namespace quillfen::overlay
