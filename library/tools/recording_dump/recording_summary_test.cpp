/*
 * Pins the exact summary of a recording that the strict reader refuses and the lenient one can
 * read. The bytes are built in memory, written to a temporary folder and read back through
 * read_recording_traced, first as a bare stream, then as the member of an archive.
 */
#include "library/tools/recording_dump/recording_summary.h"

#include <gtest/gtest.h>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::recording_dump {
namespace {

std::string dump(const std::string& name, const std::string& bytes) {
  test::TempDir dir;
  test::write_file(dir / name, bytes);
  const auto read = recording::read_recording_traced(dir / name);
  EXPECT_TRUE(read) << read.error();
  // A failed EXPECT_TRUE does not leave the function, so a failed read has to return something:
  // empty text, which fails the caller's comparison too.
  return read ? describe_recording(read.value()) : "";
}

TEST(RecordingSummary, NamesTheFirstPacketTheStrictReaderRefused) {
  test::PickleWriter w;
  w.empty_dict().mark();
  w.text("playersBattleCategoriesIds").empty_dict().mark().integer(1001).integer(13).integer(5).pair().setitems();
  // Text where a list is expected causes the refusal; the categories written before it still reach
  // the summary.
  w.text("accountDatabaseIds").text("1001");
  test::RecordingBuilder rec;
  rec.header("{}").packet(31, "x").packet(31, "y").base_player_create("Author", w.setitems().finish());
  test::Player p;
  p.account_id = 1001;
  p.nickname = "Author";
  p.team_number = 1;
  rec.arena_update({p});

  // Packets count from 0: the two of type 31 are 0 and 1, so the login is packet 2, and the roster
  // makes 4 in all.
  const std::string refusal =
      "strict reader refused: packet 2 (type 0): BasePlayerCreate arguments: "
      "accountDatabaseIds is not a list\n"
      "header text: {}\n";  // the game version, whichever reader read it
  EXPECT_EQ(dump("data_1.wotreplay", rec.bytes()),
            "read by: lenient reader\n" + refusal +
                "packets: 4\n"
                "author: Author\n"
                "arguments partly read: BasePlayerCreate arguments: accountDatabaseIds is not a list\n"
                "battle categories: 1001=other\n"
                "players: 1\n"
                "  1001  Author  team 1  tank none\n");
  const std::string archived =
      dump("replay.wotbreplay", test::zip_archive({test::ZipEntry{"data.wotreplay", rec.bytes()}}));
  EXPECT_EQ(archived.substr(0, archived.find("packets")),
            "read by: archive member data.wotreplay, lenient reader\n" + refusal);
}

}  // namespace
}  // namespace quillfen::recording_dump
