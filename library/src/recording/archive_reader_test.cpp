/*
 * Builds ZIP archives around a small recording made in code, writes them to disk and checks what
 * read_archive_recording makes of them. Each expectation separates three outcomes: the strict
 * reader took the member, the lenient reader took it with strict_refusal saying why, or no stream
 * came back, with is_archive telling a non-archive from an archive whose member is unusable.
 * Damage is made by editing finished bytes or entry fields, so each case differs from a readable
 * archive in one respect.
 */
#include "library/src/recording/archive_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::recording {
namespace {

using test::ZipEntry;
using test::ZipMethod;

// Gives two packets: number 0 is 3000 filler bytes of type 31, number 1 the arena update naming
// the player. The filler is long enough for a changed byte to land in it without touching packet
// framing, and the last packet is the one lost when the end is cut.
std::string recording() {
  test::Player p;
  p.account_id = 42;
  p.nickname = "Zipped";
  p.team_number = 1;
  test::RecordingBuilder rec;
  rec.header("{}").packet(31, std::string(3000, 'x')).arena_update({p});
  return rec.bytes();
}

// Goes through the path overload, so opening the file is covered too. The result owns its packets
// and bytes and stays usable after the directory object is gone.
ArchiveRecording read_archive_bytes(const std::string& bytes) {
  test::TempDir dir;
  test::write_file(dir / "replay.wotreplay", bytes);
  return read_archive_recording(dir / "replay.wotreplay");
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, so the
// calling loop still runs its remaining cases.
void expect_recording(const ArchiveRecording& r) {
  EXPECT_TRUE(r.is_archive);
  ASSERT_TRUE(r.stream) << r.stream.error();
  // An empty refusal together with the strict reader kind proves that the lenient fallback was not
  // used.
  EXPECT_FALSE(r.strict_refusal);
  EXPECT_EQ(r.stream->reader, ReaderKind::strict);
  ASSERT_EQ(r.stream->packets.size(), 2u);
  const auto* m = r.stream->arena_update(r.stream->packets[1]);
  // Each pointer and optional is tested before the next line dereferences them; arena_update gives
  // null for a packet without a decoded update.
  ASSERT_TRUE(m && m->roster && m->roster->players);
  EXPECT_EQ(m->roster->players->at(0).nickname, "Zipped");
}

TEST(ArchiveReader, ReadsTheMemberStoredDeflatedOrZip64) {
  const std::string rec = recording();
  // Placed ahead of the recording in each archive, so a reader that took the first directory entry
  // without comparing names would fail.
  const ZipEntry other{"meta.json", "{\"x\":1}", ZipMethod::deflated};
  struct Case {
    const char* what;
    ZipMethod method;
    test::ZipOptions options;
  };
  // The last case puts the end record's own signature inside the archive comment, which follows
  // the real record. A backward search meets the false one first and has to reject it.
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
  // Halving this archive loses the end of central directory record, which comes last in a ZIP, so
  // that case expects is_archive to be false even though the member's first bytes remain.
  const std::string good = test::zip_archive({{"data.wotreplay", rec, ZipMethod::stored}});
  std::string bad_stream = recording();
  // Breaks the magic number that opens the stream. The lenient reader checks it as well, so
  // neither reader can return a stream.
  bad_stream[0] = 'X';

  // This entry and the next carry a readable recording, so only the flag or the method number can
  // cause the refusal.
  ZipEntry encrypted{"data.wotreplay", rec, ZipMethod::stored};
  encrypted.encrypted_flag = true;
  ZipEntry bzip2{"data.wotreplay", rec, ZipMethod::stored};
  bzip2.method_override = 12;

  struct Case {
    const char* what;
    std::string bytes;
    bool is_archive;
  };
  const Case cases[] = {
      {"a bare recording stream", rec, false},
      {"an empty file", "", false},
      {"archive cut short", good.substr(0, good.size() / 2), false},
      {"member name in capitals", test::zip_archive({{"DATA.WOTREPLAY", rec}}), true},
      {"member inside a folder", test::zip_archive({{"replay/data.wotreplay", rec}}), true},
      {"encrypted member", test::zip_archive({encrypted}), true},
      {"unsupported method", test::zip_archive({bzip2}), true},
      {"member is not a recording", test::zip_archive({{"data.wotreplay", bad_stream}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveRecording r = read_archive_bytes(c.bytes);
    EXPECT_EQ(r.is_archive, c.is_archive);
    EXPECT_FALSE(r.stream);
  }
  test::TempDir dir;
  // A path that was never written gives the same answer as a file that is no archive, without
  // throwing.
  const ArchiveRecording missing = read_archive_recording(dir / "missing.zip");
  EXPECT_FALSE(missing.is_archive);
  EXPECT_FALSE(missing.stream);
}

// What the strict reader refuses, or bytes that are not whole, go to the lenient reader.
TEST(ArchiveReader, LenientReaderReadsWhatTheStrictOneRefuses) {
  const std::string rec = recording();
  const std::string good = test::zip_archive({{"data.wotreplay", rec, ZipMethod::stored}});
  std::string corrupt_data = good;
  // The local header takes 30 bytes and the name 14, so offset 200 is well past both and falls in
  // the filler. Lengths and types stay intact, which is why both packets are still expected.
  corrupt_data[200] ^= 0x01;  // inside the stored member: CRC mismatch
  // Packet 1 now announces one byte more than is left. The lenient reader stops there and keeps
  // packet 0, hence a count of 1.
  const std::string cut = rec.substr(0, rec.size() - 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* refusal;
    std::size_t packets;
  };
  const Case cases[] = {
      {"member data changed", corrupt_data, "member is damaged, cut short or larger than recorded", 2},
      {"stream cut inside its last payload", test::zip_archive({{"data.wotreplay", cut}}),
       "packet 1: payload cut short", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveRecording r = read_archive_bytes(c.bytes);
    EXPECT_TRUE(r.is_archive);
    ASSERT_TRUE(r.stream) << r.stream.error();
    EXPECT_EQ(r.stream->reader, ReaderKind::lenient);
    // An empty strict_refusal compares unequal to the text, so this also checks that a reason was
    // recorded.
    EXPECT_EQ(r.strict_refusal, c.refusal);
    EXPECT_EQ(r.stream->packets.size(), c.packets);
  }
}

// Patches the uncompressed size recorded in both headers of a one-member archive.
std::string with_recorded_size(std::string zip, std::uint32_t size) {
  const std::string local_sig("PK\x03\x04", 4);
  const std::string central_sig("PK\x01\x02", 4);
  // The uncompressed size sits 22 bytes into a local header and 24 into a central one, which has
  // an extra two-byte version field. Four bytes replace four, so the offsets stored in the archive
  // stay right.
  zip.replace(zip.find(local_sig) + 22, 4, test::le32(size));
  zip.replace(zip.find(central_sig) + 24, 4, test::le32(size));
  return zip;
}

TEST(ArchiveReader, RefusesMembersLargerThanRecorded) {
  // A deflated member that inflates to far more than its directory entry says is cut
  // off as soon as it passes that size.
  test::RecordingBuilder big;
  big.header();
  // Each packet takes 12 + 1000 bytes, about 2 MB in all. A recorded size of 5000 has room for
  // only four whole packets.
  for (int i = 0; i < 2000; ++i) big.packet(31, std::string(1000, 'z'));
  const std::string zip = test::zip_archive({{"data.wotreplay", big.bytes()}});
  EXPECT_TRUE(read_archive_bytes(zip).stream);
  // The lenient reader gets what was inflated up to there.
  const ArchiveRecording larger = read_archive_bytes(with_recorded_size(zip, 5000));
  ASSERT_TRUE(larger.stream);
  EXPECT_EQ(larger.stream->reader, ReaderKind::lenient);
  EXPECT_LT(larger.stream->packets.size(), 2000u);
  // A recorded size beyond any recording is refused before anything is inflated.
  const ArchiveRecording huge = read_archive_bytes(
      with_recorded_size(zip, static_cast<std::uint32_t>(kMaxArchiveMemberSize + 1)));
  // The limit plus one is 268,435,457, which fits the 32-bit size field unchanged. The directory
  // itself is intact, so the file still counts as an archive.
  EXPECT_TRUE(huge.is_archive);
  EXPECT_FALSE(huge.stream);
}

}  // namespace
}  // namespace quillfen::recording
