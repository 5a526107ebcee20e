// Everything in which the two publishers differ for the front end, as one row
// each: their config.json member, the environment variable that overrides it, the
// developer room that hands out application ids, the name the player reads, the
// key of their lists in the version manifest and the library's name for them.
// Code branches on a row's fields, never on which publisher it is.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillfen::config {

struct PublisherRow {
  // The library's QUILLFEN_PUBLISHER_* value (checked against the library's header
  // where the contexts are made).
  std::int32_t library_publisher;
  std::wstring_view display_name;               // "Wargaming"
  std::string_view application_ids_member;      // of config.json
  std::wstring_view application_ids_variable;   // overrides the member when set
  std::wstring_view developer_room;             // where a player gets an id
  std::string_view manifest_key;                // of the manifest's per-publisher lists
  // Of config.json: the region of its API's hosts; empty for a publisher without
  // regions.
  std::string_view region_member;
};

inline constexpr PublisherRow kWargaming{
    0, L"Wargaming", "wg_application_ids", L"QUILLFEN_WG_APPLICATION_IDS",
    L"https://developers.wargaming.net/applications/", "wg", "wg_region"};
inline constexpr PublisherRow kLesta{
    1, L"Lesta", "lesta_application_ids", L"QUILLFEN_LESTA_APPLICATION_IDS",
    L"https://developers.lesta.ru/applications/", "lesta", ""};

// Every row, Wargaming first (the order of the settings screen and the manifest).
inline constexpr std::array<const PublisherRow*, 2> kPublisherRows{&kWargaming, &kLesta};

}  // namespace quillfen::config
