/*
 * Builds small ZIP archives in memory, writes them to a temporary file and runs
 * read_archive_recording on that path. One recording is accepted in several archive layouts, then
 * refused once the archive, the member's name or flags, its bytes or its recorded size are wrong.
 * The refusals check only that the read fails, not which message it gives.
 */
#include "library/src/models/data/archive_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::data {
namespace {

using test::ZipEntry;
using test::ZipMethod;

// Holds two packets, a raw one of 3000 equal bytes and then the arena update. expect_recording
// counts on this order, because it looks for the roster at index 1.
std::string recording() {
  test::Player p;
  p.account_id = 42;
  p.nickname = "Zipped";
  p.team_number = 1;
  test::RecordingBuilder rec;
  rec.header("{}").packet(31, std::string(3000, 'x')).arena_update({p});
  return rec.bytes();
}

Result<DecodedStream> read_archive_bytes(const std::string& bytes) {
  test::TempDir dir;
  test::write_file(dir / "replay.wotreplay", bytes);
  return read_archive_recording(dir / "replay.wotreplay");
}

// The ASSERT macros return from this helper alone, so a failed case does not stop the caller's
// loop. They also guard the dereferences that follow them.
void expect_recording(const Result<DecodedStream>& r) {
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->reader, ReaderKind::strict);
  ASSERT_EQ(r->packets.size(), 2u);
  const auto* m = r->arena_update(r->packets[1]);
  ASSERT_TRUE(m && m->roster && m->roster->players);
  EXPECT_EQ(m->roster->players->at(0).nickname, "Zipped");
}

TEST(ArchiveReader, ReadsTheMemberStoredDeflatedOrZip64) {
  const std::string rec = recording();
  // This member comes first in the archive, so the reader has to search by name instead of taking
  // the first entry.
  const ZipEntry other{"meta.json", "{\"x\":1}", ZipMethod::deflated};
  struct Case {
    const char* what;
    ZipMethod method;
    test::ZipOptions options;
  };
  // The last comment contains the signature of the end-of-central-directory record. A backward
  // search that trusts the first match would stop inside the comment and miss the real record.
  const Case cases[] = {
      {"deflated", ZipMethod::deflated, {}},
      {"stored", ZipMethod::stored, {}},
      {"ZIP64 records", ZipMethod::deflated, {true, ""}},
      {"archive comment", ZipMethod::stored, {false, "a comment with PK\x05\x06 inside"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_recording(read_archive_bytes(
        test::zip_archive({other, {"data.wotreplay", rec, c.method}}, c.options)));
  }
}

TEST(ArchiveReader, Failures) {
  const std::string rec = recording();
  const std::string good = test::zip_archive({{"data.wotreplay", rec, ZipMethod::stored}});
  std::string corrupt_data = good;
  // Flipping one bit leaves the sizes as recorded.
  corrupt_data[200] ^= 0x01;  // inside the stored member: CRC mismatch
  std::string bad_stream = recording();
  // Damages the magic before the archive is built, so the ZIP layer has nothing to object to and
  // the refusal has to come from the stream reader.
  bad_stream[0] = 'X';

  ZipEntry encrypted{"data.wotreplay", rec, ZipMethod::stored};
  encrypted.encrypted_flag = true;
  ZipEntry bzip2{"data.wotreplay", rec, ZipMethod::stored};
  // Method 12 is bzip2 in the ZIP format. The number alone has to cause the refusal, as no bzip2
  // data is produced here.
  bzip2.method_override = 12;

  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cut archive loses its central directory, which a ZIP file keeps at the end.
  const Case cases[] = {
      {"a bare recording stream", rec},
      {"an empty file", ""},
      {"member name in capitals", test::zip_archive({{"DATA.WOTREPLAY", rec}})},
      {"member inside a folder", test::zip_archive({{"replay/data.wotreplay", rec}})},
      {"encrypted member", test::zip_archive({encrypted})},
      {"unsupported method", test::zip_archive({bzip2})},
      {"member data changed", corrupt_data},
      {"archive cut short", good.substr(0, good.size() / 2)},
      {"member is not a recording", test::zip_archive({{"data.wotreplay", bad_stream}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(read_archive_bytes(c.bytes));
  }
  test::TempDir dir;
  EXPECT_FALSE(read_archive_recording(dir / "missing.zip"));
}

// Patches the uncompressed size recorded in both headers of a one-member archive.
std::string with_recorded_size(std::string zip, std::uint32_t size) {
  const std::string local_sig("PK\x03\x04", 4);
  const std::string central_sig("PK\x01\x02", 4);
  // The uncompressed size lies 22 bytes into a local header but 24 bytes into a central one. Both
  // are patched so that they agree with each other, and find() takes the first match, hence the
  // limit to one member.
  zip.replace(zip.find(local_sig) + 22, 4, test::le32(size));
  zip.replace(zip.find(central_sig) + 24, 4, test::le32(size));
  return zip;
}

TEST(ArchiveReader, RefusesMembersLargerThanRecorded) {
  // A deflated member that inflates to far more than its directory entry says is cut
  // off as soon as it passes that size.
  test::RecordingBuilder big;
  big.header();
  for (int i = 0; i < 2000; ++i) big.packet(31, std::string(1000, 'z'));
  const std::string zip = test::zip_archive({{"data.wotreplay", big.bytes()}});
  // The unpatched archive must read well first, which shows that the refusals below come from the
  // patched size. The member holds over 2,000,000 bytes against a recorded 5000.
  EXPECT_TRUE(read_archive_bytes(zip));
  EXPECT_FALSE(read_archive_bytes(with_recorded_size(zip, 5000)));
  // A recorded size beyond any recording is refused before anything is inflated.
  EXPECT_FALSE(read_archive_bytes(
      with_recorded_size(zip, static_cast<std::uint32_t>(kMaxArchiveMemberSize + 1))));
}

}  // namespace
}  // namespace quillfen::data
