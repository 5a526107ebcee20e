#include "library/src/recording/read_recording.h"

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillfen::recording {
namespace {

using test::RecordingBuilder;
using test::ZipEntry;
using test::ZipMethod;

test::Player make_player(std::uint32_t account, std::string nick, std::uint32_t team) {
  test::Player p;
  p.account_id = account;
  p.nickname = std::move(nick);
  p.team_number = team;
  p.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A};
  return p;
}

// Header, an unknown packet, the login packet and one roster of two players.
std::string sample_stream() {
  test::BasePlayerCreateArgsContent args;
  args.accounts = {{1001, 1002}};
  RecordingBuilder rec;
  rec.header("{}")
      .packet(31, "\x01\x02\x03")
      .base_player_create("Author", test::pickle_base_player_create_args(args))
      .arena_update({make_player(1001, "Author", 1), make_player(1002, "Other", 2)});
  return rec.bytes();
}

TEST(ReadRecording, ChoosesTheReaderByNameAndContent) {
  const std::string stream = sample_stream();
  const std::string cut = stream.substr(0, stream.size() - 3);  // inside the last payload
  const auto zip = [](std::string name, std::string data, ZipMethod method) {
    return test::zip_archive({ZipEntry{std::move(name), std::move(data), method}});
  };
  const struct {
    const char* name;
    std::string bytes;
    // A reader and the number of packets it kept, or the lenient reader's failure.
    std::optional<recording::ReaderKind> reader;
    std::size_t packets;
    std::string error;
  } cases[] = {
      {"DATA.WOTREPLAY", stream, recording::ReaderKind::strict, 3, ""},
      {"Data.Replay", stream, recording::ReaderKind::strict, 3, ""},
      {"data_1700000000000.wotreplay", stream, recording::ReaderKind::strict, 3, ""},
      {"battle.wotbreplay", zip("data.wotreplay", stream, ZipMethod::deflated),
       recording::ReaderKind::strict, 3, ""},
      {"battle.wotbreplay", zip("data.wotreplay", stream, ZipMethod::stored),
       recording::ReaderKind::strict, 3, ""},
      {"data_1.wotreplay", cut, recording::ReaderKind::lenient, 2, ""},
      // A stream-like name is never opened as an archive.
      {"data.wotreplay", zip("data.wotreplay", stream, ZipMethod::stored), std::nullopt, 0,
       "invalid magic in data.wotreplay"},
      // An archive's member that the strict reader refuses is read by the lenient one.
      {"battle.wotbreplay", zip("data.wotreplay", cut, ZipMethod::deflated),
       recording::ReaderKind::lenient, 2, ""},
      // The member's name must match exactly, without a folder; an archive is never
      // read as a bare stream.
      {"battle.wotbreplay", zip("DATA.WOTREPLAY", stream, ZipMethod::deflated), std::nullopt, 0,
       "replay archive: member not found"},
      {"battle.wotbreplay", zip("replay/data.wotreplay", stream, ZipMethod::deflated),
       std::nullopt, 0, "replay archive: member not found"},
      {"battle.wotbreplay", zip("data.wotreplay", "PK" + stream, ZipMethod::stored), std::nullopt,
       0, "replay archive: invalid magic in data.wotreplay"},
      {"data.wotreplay", "\x78\x56\x34", std::nullopt, 0, "failed to fill whole buffer"},
      {"data_2.wotreplay", "ABCDEFGHIJKLMNOPQRST", std::nullopt, 0,
       "invalid magic in data.wotreplay"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / c.name;
    test::write_file(path, c.bytes);
    const auto result = read_recording(path);
    if (c.reader) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_EQ(result->reader, *c.reader);
      EXPECT_EQ(result->packets.size(), c.packets);
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error(), c.error);
    }
    std::filesystem::remove(path);
  }
  EXPECT_FALSE(read_recording(dir / "missing.wotreplay"));
}

// Which route a recording took, and why the strict reader refused it: the same for
// an archive's member and for the bare stream that the front end captures.
TEST(ReadRecording, TellsTheRouteAndTheStrictReadersRefusal) {
  test::PickleWriter w;
  w.empty_dict().mark().text("accountDatabaseIds").text("1001").setitems();
  RecordingBuilder rec;
  rec.header("{}").packet(31, "x").base_player_create("Author", w.finish());
  const std::string refused = rec.bytes();
  const std::string refusal = "packet 1 (type 0): BasePlayerCreate arguments: accountDatabaseIds is not a list";
  const struct {
    const char* name;
    std::string bytes;
    bool from_archive;
    std::optional<std::string> strict_refusal;
  } cases[] = {
      {"battle.wotbreplay", test::zip_archive({ZipEntry{"data.wotreplay", refused}}), true, refusal},
      {"data_1.wotreplay", refused, false, refusal},
      {"data.wotreplay", refused, false, refusal},
      {"battle.wotbreplay", test::zip_archive({ZipEntry{"data.wotreplay", sample_stream()}}), true,
       std::nullopt},
      {"data_2.wotreplay", sample_stream(), false, std::nullopt},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::write_file(dir / c.name, c.bytes);
    const auto read = read_recording_traced(dir / c.name);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->from_archive, c.from_archive);
    EXPECT_EQ(read->strict_refusal, c.strict_refusal);
    EXPECT_EQ(read->stream.reader, c.strict_refusal ? recording::ReaderKind::lenient : recording::ReaderKind::strict);
    ASSERT_FALSE(read->stream.logins.empty());
    EXPECT_EQ(read->stream.logins[0].author_nickname, "Author");
    std::filesystem::remove(dir / c.name);
  }
}

}  // namespace
}  // namespace quillfen::recording
