#include "processing/CompactRecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestRecords.h"

namespace sarn::processing {
namespace {

using namespace testing;

TEST(CompactRecord, TextFormRoundTrip) {
  auto record = MakeCompact(3, 400, 500, 500);
  record->minutiae[0]->x = 300;
  record->fingerPosition = 7;
  std::uint8_t* bytes = nullptr;
  int length = 0;
  ASSERT_EQ(SerializeCXFRecord(record.get(), 0, &bytes, &length), 0);
  ASSERT_EQ(length, 35);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 20), "CXF10070400500500500");
  EXPECT_EQ(bytes[20], 44);  // low 8 bits of 300
  EXPECT_EQ(CXFDataCheck(bytes, length), 0);
  CXFRecord* parsed = nullptr;
  char* header = nullptr;
  ASSERT_EQ(ParseCXFRecord(bytes, length, 0, &header, &parsed), 0);
  CompactPtr owned(parsed);
  EXPECT_STREQ(header, "CXF10070400500500500");
  EXPECT_EQ(parsed->minutiaeCount, 3);
  EXPECT_EQ(parsed->minutiae[0]->x, 44);
  EXPECT_EQ(parsed->fingerPosition, 7);
  std::int32_t impression = 5;
  EXPECT_EQ(CXFDataGetImpressionType(bytes, length, &impression), -14);
  EXPECT_EQ(impression, 5);
  std::int16_t width = 0;
  EXPECT_EQ(CXFDataGetWidth(bytes, length, &width), 0);
  EXPECT_EQ(width, 400);
  std::free(header);
  std::free(bytes);
}

TEST(CompactRecord, TextFormRefusesWhatDoesNotFit) {
  auto wide = MakeCompact(1, 1000, 500, 500);
  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(1);
  int length = 9;
  EXPECT_EQ(SerializeCXFRecord(wide.get(), 0, &bytes, &length), -14);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(length, 0);
  auto negative = MakeCompact(1);
  negative->fingerPosition = -1;
  EXPECT_EQ(SerializeCXFRecord(negative.get(), 0, &bytes, &length), -14);

  const std::uint8_t shortText[19] = {'C', 'X', 'F'};
  CXFRecord* parsed = nullptr;
  EXPECT_EQ(ParseCXFRecord(shortText, 19, 0, nullptr, &parsed), -102);
  EXPECT_EQ(CXFDataCheck(shortText, 19), -102);
  std::int16_t width = 0;
  EXPECT_EQ(CXFDataGetWidth(shortText, 19, &width), -14);
  EXPECT_EQ(CXFDataCheck(nullptr, 20), -14);
  std::uint8_t wrongMagic[24];
  std::memcpy(wrongMagic, "ABC10000400500500500xxxx", 24);
  EXPECT_EQ(CXFDataCheck(wrongMagic, 24), -101);
  // A partial minutia group is not read.
  ASSERT_EQ(ParseCXFRecord(wrongMagic, 24, 0, nullptr, &parsed), 0);
  EXPECT_EQ(parsed->minutiaeCount, 0);
  CXFRecordDestroy(parsed);
}

TEST(CompactRecord, AccessorsAndCopy) {
  auto record = MakeCompact(2);
  std::int32_t value = 9;
  EXPECT_EQ(CXFRecordGetImpressionType(record.get(), &value), -14);
  EXPECT_EQ(value, 9);
  int dataLength = 0;
  EXPECT_EQ(CXFRecordGetDataLength(record.get(), 0, &dataLength), 0);
  EXPECT_EQ(dataLength, 30);
  CXFMinutia* minutia = nullptr;
  EXPECT_EQ(CXFRecordGetMinutia(record.get(), 2, &minutia), -6);
  EXPECT_EQ(CXFRecordGetMinutia(record.get(), -1, &minutia), -6);
  EXPECT_EQ(CXFRecordSetMinutiae(record.get(), 3, nullptr), -14);
  EXPECT_EQ(CXFRecordSetMinutiae(record.get(), -1, record->minutiae), -14);
  EXPECT_EQ(record->minutiaeCount, 2);
  CXFRecord* copy = nullptr;
  ASSERT_EQ(CXFRecordCopy(record.get(), &copy), 0);
  CompactPtr owned(copy);
  EXPECT_NE(copy->minutiae, record->minutiae);
  EXPECT_EQ(copy->minutiae[1]->x, record->minutiae[1]->x);
  EXPECT_STREQ(copy->magic, "CXF");
}

TEST(CompactRecord, BmpLayouts) {
  const std::uint8_t eight[6] = {1, 2, 3, 4, 5, 6};
  auto bmp = EncodeBmp(eight, 3, 2, 8);
  ASSERT_EQ(bmp.size(), 1086u);
  EXPECT_EQ(bmp[2] | bmp[3] << 8, 1086);
  EXPECT_EQ(bmp[10] | bmp[11] << 8, 1078);
  EXPECT_EQ(Hex(bmp.data() + 1078, 8), "04 05 06 00 01 02 03 00");
  EXPECT_EQ(Hex(bmp.data() + 54 + 4 * 200, 4), "C8 C8 C8 C8");
  std::uint8_t bits[10] = {0, 0, 0, 0, 0, 0, 0, 0, 9, 1};
  auto one = EncodeBmp(bits, 10, 1, 1);
  ASSERT_EQ(one.size(), 62u + 4);
  EXPECT_EQ(Hex(one.data() + 62, 4), "00 C0 00 00");
  const std::string path = std::string(std::getenv("SARN_TEST_DIR")) + "/image.bmp";
  EXPECT_EQ(WriteBmpFile(path.c_str(), eight, 3, 2, 4), -101);
  EXPECT_EQ(WriteBmpFile(path.c_str(), eight, 3, 2, 8), 0);
  EXPECT_EQ(WriteBmpFile((path + "/no/such").c_str(), eight, 3, 2, 8), -102);
  EXPECT_EQ(WriteRawFile((path + "/no/such").c_str(), eight, 6), -1);
}

}  // namespace
}  // namespace sarn::processing
