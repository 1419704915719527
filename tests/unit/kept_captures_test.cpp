/*
 * Checks the byte form that keeps captured gamma ramps per display. Each entry is a 64-bit display
 * id followed by 768 16-bit ramp words (red, green, blue, 256 each), all little-endian. The file
 * form puts an 8-byte magic, a version word and a count word before the same bytes. Decoding
 * returns an empty list for any length or header that does not fit. A lone ramp with no id is read
 * as display 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filter/gamma_table.h"
#include "platform/captured_ramp_keeper.h"

namespace tavimora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KeptCapturesTest : public ::testing::Test {
 protected:
  // Word `i` of `bytes`, little-endian, read without the code under test.
  static unsigned WordAt(const std::string& bytes, std::size_t i) {
    // Byte 2i is the low half and byte 2i+1 the high half, so the bytes 0x3e, 0x00 give 0x3e.
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i]) |
                                 static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }

  // A filtered ramp, so its words differ from the identity's and a wrong channel or index would
  // show.
  GammaRamp ramp = FilterRamp(IdentityRamp(), 37);
  std::vector<KeptCapture> captured = {{0x3e, ramp}, {0x1234'5678'9abc'def0, IdentityRamp()}};
};

TEST_F(KeptCapturesTest, EachDisplayIsItsIdAndItsRampLittleEndian) {
  const std::string bytes = EncodeKeptCaptures(captured);
  // Two entries of 8 + 1536 bytes each make 3088 bytes.
  ASSERT_EQ(bytes.size(), 2 * (8u + 1536u));
  EXPECT_EQ(WordAt(bytes, 0), 0x3eu);
  // The 64-bit id fills words 0 to 3, so 0x3e leaves words 1 to 3 zero.
  EXPECT_EQ(WordAt(bytes, 1) | WordAt(bytes, 2) | WordAt(bytes, 3), 0u);
  EXPECT_EQ(WordAt(bytes, 4 + 255), ramp.red[255]);
  EXPECT_EQ(WordAt(bytes, 4 + 256 + 100), ramp.green[100]);
  EXPECT_EQ(WordAt(bytes, 4 + 767), ramp.blue[255]);
  const std::size_t second = 4 + 768;
  // The second entry starts 772 words in. Its id's lowest word comes first, and its highest word,
  // 0x1234, is word 3 of the entry.
  EXPECT_EQ(WordAt(bytes, second), 0xdef0u);
  EXPECT_EQ(WordAt(bytes, second + 3), 0x1234u);
  EXPECT_EQ(WordAt(bytes, second + 4 + 1), 257u) << "index 1 of the identity's red";
  EXPECT_EQ(DecodeKeptCaptures(bytes), captured);
  EXPECT_THAT(DecodeKeptCaptures(EncodeKeptCaptures({})), IsEmpty());
}

TEST_F(KeptCapturesTest, TheFileFormPutsAHeaderBeforeTheSameBytes) {
  const std::string bytes = EncodeKeptCaptureFile(captured);
  EXPECT_EQ(bytes.substr(0, 8), std::string("TVMRAMP\0", 8));
  // Bytes 8-9 hold the version and bytes 10-11 the count, so the entries begin at byte 12.
  EXPECT_EQ(WordAt(bytes, 4), 2u) << "version";
  EXPECT_EQ(WordAt(bytes, 5), 2u) << "displays";
  EXPECT_EQ(bytes.substr(12), EncodeKeptCaptures(captured));
  EXPECT_EQ(DecodeKeptCaptureFile(bytes), captured);
}

TEST_F(KeptCapturesTest, TheOneRampOfAnEarlierVersionIsReadForNoDisplayInParticular) {
  // Dropping the first 8 bytes removes the display id and leaves one bare ramp of 1536 bytes.
  const std::string alone = EncodeKeptCaptures({{0, ramp}}).substr(8);  // the 768 words
  ASSERT_EQ(alone.size(), 1536u);
  EXPECT_THAT(DecodeKeptCaptures(alone), ElementsAre(KeptCapture{0, ramp}));
  // Version 1 of the file: the magic, the version and the ramp, with no count between.
  const std::string file = std::string("TVMRAMP\0\1\0", 10) + alone;
  EXPECT_THAT(DecodeKeptCaptureFile(file), ElementsAre(KeptCapture{0, ramp}));
  // One byte more than a version-1 file may hold is refused.
  EXPECT_THAT(DecodeKeptCaptureFile(file + '\0'), IsEmpty());
}

TEST_F(KeptCapturesTest, ForeignOrDamagedBytesAreNotTrusted) {
  const std::string good = EncodeKeptCaptures(captured);
  // 1535 and 1537 bytes are one off a bare ramp, and 1545 bytes are one past a single 1544-byte
  // entry.
  for (const std::string& bytes : {std::string(1535, 1), std::string(1537, 1), std::string(1545, 1),
                                   good.substr(0, good.size() - 1), good + '\0'}) {
    EXPECT_THAT(DecodeKeptCaptures(bytes), IsEmpty()) << bytes.size() << " bytes";
  }
  const std::string file = EncodeKeptCaptureFile(captured);
  std::string other_magic = file;
  other_magic[0] = 'X';
  // Version 3 is unknown to the decoder.
  std::string other_version = file;
  other_version[8] = 3;
  // The count claims three entries where the bytes hold two.
  std::string more_than_there = file;
  more_than_there[10] = 3;
  for (const std::string& bytes :
       {std::string(), file.substr(0, file.size() - 1), file + '\0', other_magic, other_version,
        more_than_there, std::string(file.size(), '\0'), good}) {
    EXPECT_THAT(DecodeKeptCaptureFile(bytes), IsEmpty()) << bytes.size() << " bytes";
  }
}

TEST_F(KeptCapturesTest, AtMost64DisplaysAreKeptThePrimaryFirst) {
  std::vector<KeptCapture> many;
  // 65 displays go in; the decoded list must hold only the first 64.
  for (DisplayId display = 1; display <= 65; ++display) many.push_back({display, ramp});
  const std::vector<KeptCapture> first_64(many.begin(), many.begin() + 64);
  EXPECT_EQ(DecodeKeptCaptures(EncodeKeptCaptures(many)), first_64);
  EXPECT_EQ(DecodeKeptCaptureFile(EncodeKeptCaptureFile(many)), first_64);
  // Bytes of more than 64 are nobody's that this program wrote.
  EXPECT_THAT(DecodeKeptCaptures(EncodeKeptCaptures(first_64) + EncodeKeptCaptures({{65, ramp}})),
              IsEmpty());
}

}  // namespace
}  // namespace tavimora
