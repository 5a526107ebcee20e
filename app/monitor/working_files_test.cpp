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

}  // namespace
}  // namespace quillfen::monitor
