/*
 * Locates one named member of a ZIP file and works out where its data bytes start, without
 * decompressing them. The search runs backwards from the file's end: the end records give the
 * central directory, the matching directory entry gives the sizes and the local header's offset,
 * and the local header gives the start of the data. Offsets and lengths come from the file, so
 * they are bounds-checked before use, and each region must end before the next begins: member
 * data, directory, end records.
 */
#include "library/src/recording/zip_directory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "library/src/recording/byte_order.h"

namespace quillfen::recording::zip {
namespace {

// Signatures are compared after a little-endian load, so 0x06054b50 stands on disk as the bytes 50
// 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::uint16_t kZip64ExtraId = 1;

// Leaves read_end_records with offset + size no larger than limit, which is why find_in_directory
// can add the two without wrapping.
struct Directory {
  std::uint64_t entries = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t limit = 0;  // where the directory must end (the first end record)
};

// a + b <= limit without overflow.
bool fits(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
  // Subtracting after the first test keeps the sum from wrapping: with a = 2^64 - 1 and b = 2, a +
  // b would become 1 and pass.
  return a <= limit && b <= limit - a;
}

Result<Directory> read_end_records(ArchiveFile& file) {
  const std::uint64_t size = file.size();
  if (size < kEndSize) return fail("too small to be an archive");
  // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
  const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndSize + 0xFFFF));
  std::vector<std::byte> tail(tail_size);
  const std::uint64_t tail_start = size - tail_size;
  if (!file.read_at(tail_start, tail)) return fail("cannot read the archive's end");

  std::size_t found = tail_size;
  // Scans from the back, so the record nearest the end wins. The condition tests before it
  // decrements: a 22-byte file starts with i = 1 and checks just offset 0.
  for (std::size_t i = tail_size - kEndSize + 1; i-- > 0;) {
    if (load_le32(tail.data() + i) != kEndSignature) continue;
    const std::size_t comment = load_le16(tail.data() + i + 20);
    // The declared comment must fit in what follows, which weeds out chance matches of the
    // signature. Extra bytes after the comment are accepted.
    if (i + kEndSize + comment <= tail_size) {
      found = i;
      break;
    }
  }
  if (found == tail_size) return fail("no end of central directory record");
  const std::byte* end = tail.data() + found;
  const std::uint64_t end_offset = tail_start + found;

  Directory dir;
  const std::uint16_t disk = load_le16(end + 4);
  const std::uint16_t cd_disk = load_le16(end + 6);
  const std::uint16_t disk_entries = load_le16(end + 8);
  dir.entries = load_le16(end + 10);
  dir.size = load_le32(end + 12);
  dir.offset = load_le32(end + 16);
  dir.limit = end_offset;

  std::byte locator[kLocatorSize];
  // The ZIP64 locator has no pointer to it; it is recognised by its signature in the 20 bytes
  // right before the end record.
  const bool has_locator = end_offset >= kLocatorSize &&
                           file.read_at(end_offset - kLocatorSize, locator) &&
                           load_le32(locator) == kZip64LocatorSignature;
  if (has_locator) {
    const std::uint64_t record_offset = load_le64(locator + 8);
    if (load_le32(locator + 4) != 0 || load_le32(locator + 16) > 1) {
      return fail("multi-disk archives are not supported");
    }
    std::byte record[kZip64EndSize];
    // The ZIP64 record has to end at or before the locator, so it cannot overlap the records
    // behind it.
    if (!fits(record_offset, kZip64EndSize, end_offset - kLocatorSize) ||
        !file.read_at(record_offset, record) || load_le32(record) != kZip64EndSignature) {
      return fail("bad ZIP64 end of central directory record");
    }
    if (load_le32(record + 16) != 0 || load_le32(record + 20) != 0 ||
        load_le64(record + 24) != load_le64(record + 32)) {
      return fail("multi-disk archives are not supported");
    }
    // These 64-bit values replace the narrow ones read earlier, and the limit moves down to the
    // ZIP64 record because the directory must now end before that.
    dir.entries = load_le64(record + 32);
    dir.size = load_le64(record + 40);
    dir.offset = load_le64(record + 48);
    dir.limit = record_offset;
  } else if (disk != 0 || cd_disk != 0 || disk_entries != dir.entries) {
    return fail("multi-disk archives are not supported");
  }
  if (!fits(dir.offset, dir.size, dir.limit)) return fail("central directory outside the archive");
  return dir;
}

// Fills the values that the 32-bit fields mark as "in the ZIP64 extra field".
bool apply_zip64_extra(std::span<const std::byte> extra, std::uint64_t& usize,
                       std::uint64_t& csize, std::uint64_t& offset, std::uint32_t& disk) {
  // The marks are noted before anything is overwritten, as a real 64-bit value could itself equal
  // the marker.
  const bool need_u = usize == 0xFFFFFFFF;
  const bool need_c = csize == 0xFFFFFFFF;
  const bool need_o = offset == 0xFFFFFFFF;
  const bool need_d = disk == 0xFFFF;
  if (!need_u && !need_c && !need_o && !need_d) return true;
  std::size_t pos = 0;
  while (extra.size() - pos >= 4) {
    const std::uint16_t id = load_le16(extra.data() + pos);
    const std::uint16_t len = load_le16(extra.data() + pos + 2);
    pos += 4;
    if (extra.size() - pos < len) return false;
    if (id == kZip64ExtraId) {
      std::span<const std::byte> f = extra.subspan(pos, len);
      std::size_t at = 0;
      auto take64 = [&](std::uint64_t& v) {
        if (f.size() - at < 8) return false;
        v = load_le64(f.data() + at);
        at += 8;
        return true;
      };
      // The block holds just the marked values, packed in this fixed order. If the offset alone is
      // marked, the first eight bytes are the offset, so reordering these lines would misread the
      // block.
      if (need_u && !take64(usize)) return false;
      if (need_c && !take64(csize)) return false;
      if (need_o && !take64(offset)) return false;
      if (need_d) {
        if (f.size() - at < 4) return false;
        disk = load_le32(f.data() + at);
      }
      return true;
    }
    pos += len;
  }
  // A value was marked but no ZIP64 block turned up, so the real number is unknown and the entry
  // is refused.
  return false;
}

}  // namespace

ArchiveFile::ArchiveFile(std::istream& file) : file_(file) {
  file_.seekg(0, std::ios::end);
  const auto end = file_.tellg();
  // A stream that cannot report its position counts as empty, and find_member then fails with "too
  // small to be an archive".
  size_ = end < 0 ? 0 : static_cast<std::uint64_t>(end);
  file_.clear();
}

bool ArchiveFile::read_at(std::uint64_t offset, std::span<std::byte> dst) {
  if (!fits(offset, dst.size(), size_)) return false;
  seek(offset);
  return read_some(dst) == dst.size();
}

void ArchiveFile::seek(std::uint64_t offset) {
  // A read that hit the end leaves the fail bit set, and seekg does nothing while it is set.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
}

std::size_t ArchiveFile::read_some(std::span<std::byte> dst) {
  file_.read(reinterpret_cast<char*>(dst.data()), static_cast<std::streamsize>(dst.size()));
  return static_cast<std::size_t>(file_.gcount());
}

namespace {

constexpr const char* kMemberNotFound = "member not found";

// Walks the entries in order and settles on the first one with the right name: if that one is
// unusable, the search fails without trying a later duplicate.
Result<MemberLocation> find_in_directory(ArchiveFile& file, const Directory& dir, std::string_view name) {
  const std::uint64_t cd_end = dir.offset + dir.size;
  std::uint64_t pos = dir.offset;
  std::vector<std::byte> variable;
  for (std::uint64_t i = 0; i < dir.entries; ++i) {
    std::byte h[kCentralSize];
    if (!fits(pos, kCentralSize, cd_end) || !file.read_at(pos, h) ||
        load_le32(h) != kCentralSignature) {
      return fail("bad central directory entry");
    }
    const std::uint16_t name_len = load_le16(h + 28);
    const std::uint16_t extra_len = load_le16(h + 30);
    const std::uint16_t comment_len = load_le16(h + 32);
    const std::uint64_t var_len = std::uint64_t{name_len} + extra_len;
    if (!fits(pos + kCentralSize, var_len + comment_len, cd_end)) {
      return fail("central directory entry runs past the directory");
    }
    const std::uint64_t next = pos + kCentralSize + var_len + comment_len;
    // Comparing lengths first avoids a file read for names that cannot match.
    if (name_len != name.size()) {
      pos = next;
      continue;
    }
    // Name and extra field are adjacent, so one read fetches both; the extra field is needed for
    // ZIP64 values.
    variable.resize(static_cast<std::size_t>(var_len));
    if (!file.read_at(pos + kCentralSize, variable)) return fail("cannot read a directory entry");
    if (std::string_view(reinterpret_cast<const char*>(variable.data()), name_len) != name) {
      pos = next;
      continue;
    }

    const std::uint16_t flags = load_le16(h + 8);
    const std::uint16_t method = load_le16(h + 10);
    if ((flags & kEncryptedFlag) != 0) return fail("member is encrypted");
    if (method != static_cast<std::uint16_t>(Method::stored) &&
        method != static_cast<std::uint16_t>(Method::deflated)) {
      return fail("member uses compression method " + std::to_string(method));
    }
    MemberLocation m;
    m.method = static_cast<Method>(method);
    m.crc32 = load_le32(h + 16);
    m.compressed_size = load_le32(h + 20);
    m.uncompressed_size = load_le32(h + 24);
    std::uint32_t disk = load_le16(h + 34);
    std::uint64_t local = load_le32(h + 42);
    if (!apply_zip64_extra(std::span<const std::byte>(variable).subspan(name_len),
                           m.uncompressed_size, m.compressed_size, local, disk)) {
      return fail("bad ZIP64 extra field");
    }
    if (disk != 0) return fail("member on another disk");
    if (m.method == Method::stored && m.compressed_size != m.uncompressed_size) {
      return fail("stored member with differing sizes");
    }

    std::byte l[kLocalSize];
    if (!fits(local, kLocalSize, dir.offset) || !file.read_at(local, l) ||
        load_le32(l) != kLocalSignature) {
      return fail("bad local header");
    }
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the directory's cannot be used here. A header at 0 with an 8-byte name and no extra field
    // puts the data at 0 + 30 + 8 = 38.
    m.data_offset = local + kLocalSize + load_le16(l + 26) + load_le16(l + 28);
    if (!fits(m.data_offset, m.compressed_size, dir.offset)) {
      return fail("member data outside the archive");
    }
    return m;
  }
  return fail(kMemberNotFound);
}

}  // namespace

MemberSearch find_member(ArchiveFile& file, std::string_view name) {
  MemberSearch search;
  auto dir = read_end_records(file);
  if (!dir) {
    search.member = fail(dir.error());
    return search;
  }
  search.is_archive = true;
  search.member = find_in_directory(file, dir.value(), name);
  // Tells a plain absence from damage by comparing the error text, so find_in_directory must keep
  // returning this same constant for a name it did not find.
  search.missing = !search.member && search.member.error() == kMemberNotFound;
  return search;
}

}  // namespace quillfen::recording::zip
