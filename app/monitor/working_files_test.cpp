#include "app/monitor/working_files.h"

#include <gtest/gtest.h>

namespace quillfen::monitor {
namespace {

TEST(WorkingFiles, NamesAreRecognisedWhateverTheirLetterCase) {
  EXPECT_TRUE(is_captured_recording_name(L"data_13300000000000.wotreplay"));
  EXPECT_TRUE(is_captured_recording_name(L"DATA_1.WOTREPLAY"));
  EXPECT_FALSE(is_captured_recording_name(L"data_1.wotreplay.tmp"));
  EXPECT_FALSE(is_captured_recording_name(L"mydata_1.wotreplay"));
  EXPECT_TRUE(is_players_file_name(L"Players_1.JSON"));
  EXPECT_FALSE(is_players_file_name(L"players_1.json.tmp"));
  EXPECT_TRUE(is_temporary_capture_name(L"data_1.wotreplay.TMP"));
  EXPECT_FALSE(is_temporary_capture_name(L"config.json.tmp"));
}

TEST(WorkingFiles, MagicIsReadLittleEndian) {
  const unsigned char right[] = {0x78, 0x56, 0x34, 0x12};
  const unsigned char reversed[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(leading_u32(right), kRecordingMagic);
  EXPECT_NE(leading_u32(reversed), kRecordingMagic);
}

TEST(WorkingFiles, TimestampsAreWholeMilliseconds) {
  EXPECT_EQ(milliseconds_text(0), L"0");
  EXPECT_EQ(milliseconds_text(9999), L"0");
  EXPECT_EQ(milliseconds_text(133'000'000'123'456'789ULL), L"13300000012345");
}

// The players file to keep survives a purge even when its identity cannot be read
// (a file being replaced, a share that refuses the query): only a file known to be
// another one is deleted.
TEST(WorkingFiles, PlayersFileToKeepIsKeptWhenAnIdentityIsUnknown) {
  const FileIdentity a{1, 10};
  const FileIdentity b{1, 11};
  const std::optional<FileIdentity> unknown;
  struct Case {
    const wchar_t* name;
    std::optional<FileIdentity> identity;
    const wchar_t* keep_name;
    std::optional<FileIdentity> keep_identity;
    bool kept;
  };
  const Case cases[] = {
      {L"players_1.json", a, L"players_1.json", a, true},
      {L"players_1.json", a, L"players_2.json", a, true},   // another spelling, same file
      {L"players_1.json", b, L"players_1.json", a, false},  // replaced meanwhile: another file
      {L"players_1.json", a, L"players_1.json", unknown, true},
      {L"PLAYERS_1.JSON", unknown, L"players_1.json", a, true},
      {L"players_1.json", unknown, L"players_1.json", unknown, true},
      {L"players_2.json", a, L"players_1.json", unknown, false},
      {L"players_2.json", unknown, L"players_1.json", unknown, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_kept_players_file(c.name, c.identity, c.keep_name, c.keep_identity), c.kept)
        << static_cast<int>(&c - cases);
  }
}

}  // namespace
}  // namespace quillfen::monitor
