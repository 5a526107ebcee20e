/*
 * Builds ZIP local headers and members as byte strings and runs the scanner over them through an
 * in-memory reader. Each layout is scanned with one or more block sizes, since the scanner must
 * give the same answer wherever a block happens to end. Expected offsets are sums of header, name
 * and extra lengths, counted from the start of the whole string.
 */
#include "app/monitor/archive_entry_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quillfen::monitor {
namespace {

// Low byte first, as ZIP stores its integers; the scanner's le16 and le32 read them back.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& s, unsigned v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A ZIP local file header followed by the member's bytes.
std::string member(std::string_view name, std::string_view data, unsigned method = 0,
                   std::string_view extra = "", bool size_known = true) {
  // The fixed fields add up to 30 bytes, so the name starts at offset 30, followed by the extra
  // field and the data. Changing the width of one field shifts the offsets the scanner reads.
  std::string s;
  put32(s, 0x04034b50);
  put16(s, 20);      // version needed
  put16(s, 0);       // flags
  put16(s, method);  // offset 8
  // One 32-bit write fills two 16-bit fields.
  put32(s, 0);       // time, date
  put32(s, 0);       // crc
  // A zero here stands for a streamed entry whose header does not give the size; the data is
  // appended all the same.
  put32(s, size_known ? static_cast<unsigned>(data.size()) : 0);  // offset 18
  put32(s, static_cast<unsigned>(data.size()));
  put16(s, static_cast<unsigned>(name.size()));   // offset 26
  put16(s, static_cast<unsigned>(extra.size()));  // offset 28
  s += name;
  s += extra;
  s += data;
  return s;
}

// `pos` lives across the reader's calls, so each block continues where the last one ended. At the
// end n is 0, which tells the scanner to stop.
std::optional<ArchiveEntry> scan(const std::string& file, std::size_t block) {
  std::size_t pos = 0;
  const ArchiveBlockReader reader = [&](std::span<std::byte> into) {
    const std::size_t n = std::min(into.size(), file.size() - pos);
    std::memcpy(into.data(), file.data() + pos, n);
    pos += n;
    return n;
  };
  return find_archive_entry(reader, "data.wotreplay", block);
}

TEST(ArchiveEntryScan, FindsTheMemberWhateverTheBlockBoundaries) {
  const std::string before = member("meta.json", "{\"a\":1}", 0, "xx");
  const std::string file = "junk" + before + member("data.wotreplay", "\x78\x56\x34\x12rest", 0,
                                                    std::string(40, 'e')) + "tail";
  // Junk, the first member (30 + 9 + 2 + 7 = 48), then the second header, its name and its extra
  // field: 4 + 48 + 30 + 14 + 40 = 136.
  const std::uint64_t expected = 4 + before.size() + 30 + 14 + 40;
  // Sizes below the 4-byte signature split it, those around 30 cut next to a header's length, and
  // the last takes the whole file in one read.
  for (std::size_t block : {1u, 2u, 3u, 7u, 29u, 30u, 31u, 64u, 4u << 20}) {
    SCOPED_TRACE(block);
    const auto entry = scan(file, block);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->data_offset, expected);
    EXPECT_EQ(entry->compressed_size, 8u);
    EXPECT_EQ(entry->method, 0u);
  }
}

TEST(ArchiveEntryScan, ReportsMethodAndUnknownSize) {
  // The data is not really deflated; the scanner only reports the method and never unpacks
  // anything.
  const auto entry = scan(member("data.wotreplay", "zz", 8, "", false), 5);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->method, 8u);
  EXPECT_EQ(entry->compressed_size, 0u);
}

TEST(ArchiveEntryScan, OtherNamesAndCutFilesFindNothing) {
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"upper case", member("DATA.WOTREPLAY", "x")},
      {"in a folder", member("replay/data.wotreplay", "x")},
      {"longer name", member("data.wotreplay.bak", "x")},
      {"name cut off", member("data.wotreplay", "x").substr(0, 40)},
      {"header cut off", member("data.wotreplay", "x").substr(0, 20)},
  };
  for (const auto& c : cases) {
    // The cut files keep 40 bytes, which is the header and 10 of the 14 name bytes, or 20 bytes,
    // less than a header. Both leave a pending header that no further block completes.
    for (std::size_t block : {1u, 16u, 4096u}) {
      EXPECT_FALSE(scan(c.file, block).has_value()) << c.what << " block " << block;
    }
  }
}

TEST(ArchiveEntryScan, AHeaderHiddenInAnotherMembersDataIsFound) {
  // The scan goes on at the data start of a skipped member, so a stored archive
  // inside another member is looked through too.
  const std::string inner = member("data.wotreplay", "abcd");
  const auto entry = scan(member("outer.zip", inner), 3);
  ASSERT_TRUE(entry.has_value());
  // The outer data starts at 30 + 9 = 39, and the inner header and name take 44 more, giving 83.
  // The offset counts from the start of the outer file, not of the inner archive.
  EXPECT_EQ(entry->data_offset, 30u + 9 + 30 + 14);
}

}  // namespace
}  // namespace quillfen::monitor
