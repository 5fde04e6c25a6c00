#include "processing/ImageRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "TestRecords.h"
#include "platform/folders.h"

namespace sarn::processing {
namespace {

using testing::Hex;

struct RecordDeleter {
  void operator()(FIRecord* r) const { FIRecordFree(r); }
};
using RecordPtr = std::unique_ptr<FIRecord, RecordDeleter>;

std::vector<std::uint8_t> Pixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 251);
  return pixels;
}

RecordPtr FromImage(int width, int height, int finger = 1, int certified = 0) {
  auto pixels = Pixels(width, height);
  FIRecord* record = nullptr;
  EXPECT_EQ(FIRecordCreateFromImage(&record, height, width, finger, 0, certified, pixels.data(),
                                    static_cast<int>(pixels.size())),
            0);
  return RecordPtr(record);
}

std::vector<std::uint8_t> Save(FIRecord* record) {
  std::uint8_t* bytes = nullptr;
  int length = 0;
  EXPECT_EQ(FIRSaveToMemory(&bytes, &length, record), 0);
  std::vector<std::uint8_t> out(bytes, bytes + length);
  std::free(bytes);
  return out;
}

int Parse(const std::vector<std::uint8_t>& bytes) {
  // A heap copy of exactly this size, so that any read past it is caught.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), copy.get());
  FIRecord* record = nullptr;
  const int result = FIRCreateFromMemory(&record, copy.get(), static_cast<unsigned>(bytes.size()));
  if (result == 0) FIRecordFree(record);
  return result;
}

std::string FirLog() {
  std::ifstream in(platform::folders::SystemFolder() / "SarnFIRLog.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ImageRecord, RawImageGivesTheGoldenRecord) {
  auto record = FromImage(400, 500);
  auto bytes = Save(record.get());
  ASSERT_EQ(bytes.size(), 200046u);
  EXPECT_EQ(Hex(bytes.data(), 8), "46 49 52 00 30 31 30 00");
  EXPECT_EQ(Hex(bytes.data() + 8, 6), "00 00 00 03 0D 6E");
  EXPECT_EQ(Hex(bytes.data() + 16, 2), "00 1E");
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 1);
  EXPECT_EQ(Hex(bytes.data() + 20, 8), "01 F4 01 F4 01 F4 01 F4");
  EXPECT_EQ(bytes[28], 8);
  EXPECT_EQ(bytes[29], 2);
  EXPECT_EQ(Hex(bytes.data() + 32, 14), "00 03 0D 4E 01 01 01 00 00 01 90 01 F4 00");
  auto pixels = Pixels(400, 500);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes.begin() + 46));
  // Write, parse, write gives equal bytes.
  FIRecord* parsed = nullptr;
  ASSERT_EQ(FIRCreateFromMemory(&parsed, bytes.data(), static_cast<unsigned>(bytes.size())), 0);
  RecordPtr owned(parsed);
  EXPECT_EQ(Save(parsed), bytes);
}

TEST(ImageRecord, BuilderValues) {
  auto certified = FromImage(256, 512, 1, 1);
  auto bytes = Save(certified.get());
  EXPECT_EQ(Hex(bytes.data() + 16, 2), "00 1F");
  EXPECT_EQ(Hex(bytes.data() + 41, 4), "01 00 02 00");
  auto small = FromImage(15, 16);  // record length 32 + 14 + 240 = 286
  EXPECT_EQ(Hex(Save(small.get()).data() + 8, 6), "00 00 00 00 01 1E");
  std::uint8_t pixel = 0;
  FIRecord* record = nullptr;
  EXPECT_EQ(FIRecordCreateFromImage(&record, 1, 1, 1, 0, 2, &pixel, 1), -101);
  for (int finger : {11, 12, -1, 16}) {
    EXPECT_EQ(FIRecordCreateFromImage(&record, 1, 1, finger, 0, 0, &pixel, 1), -1) << finger;
  }
  for (int finger : {13, 14, 15}) {
    ASSERT_EQ(FIRecordCreateFromImage(&record, 1, 1, finger, 0, 0, &pixel, 1), 0) << finger;
    FIRecordFree(record);
  }
  EXPECT_EQ(FIRecordCreateFromImage(&record, 1, 1, 1, 4, 0, &pixel, 1), -1);
  EXPECT_EQ(FIRecordCreateFromImage(&record, 1, 1, 1, 0, 0, nullptr, 1), -6);
  EXPECT_EQ(FIRecordCreateFromImage(&record, 1, 70000, 1, 0, 0, &pixel, 1), -101);
  EXPECT_NE(FirLog().find("Cannot Processed: Invalid value to Finger Position\n"), std::string::npos);
}

TEST(ImageRecord, ParserChecksEveryHeaderField) {
  const auto good = Save(FromImage(20, 20).get());
  struct Case {
    const char* name;
    int offset;
    std::uint8_t value;
    int expected;
  };
  const Case cases[] = {
      {"format", 0, 'X', -101},          {"version", 5, '2', -101},       {"level", 17, 32, -1},
      {"scale units", 19, 3, -13},       {"scan resolution", 21, 0xF5, -13}, {"pixel depth", 28, 7, -13},
      {"compression", 29, 6, -101},      {"reserved", 31, 1, -101},        {"finger position", 36, 11, -101},
      {"view count", 37, 0, -12},        {"view number", 38, 0, -12},      {"quality 101", 39, 101, -12},
      {"quality 100", 39, 100, 0},       {"impression", 40, 4, -101},      {"finger reserved", 45, 1, -101},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    bytes[static_cast<std::size_t>(c.offset)] = c.value;
    EXPECT_EQ(Parse(bytes), c.expected) << c.name;
  }
  auto centimetres = good;
  centimetres[19] = 2;
  for (int at : {20, 22, 24, 26}) {
    centimetres[static_cast<std::size_t>(at)] = 0x00;
    centimetres[static_cast<std::size_t>(at + 1)] = 197;
  }
  EXPECT_EQ(Parse(centimetres), 0);
}

TEST(ImageRecord, ParserRefusesLengthsThatDoNotFit) {
  const auto good = Save(FromImage(20, 20).get());
  auto oneAbove = good;
  oneAbove[13] = static_cast<std::uint8_t>(oneAbove[13] + 1);
  EXPECT_EQ(Parse(oneAbove), -102);
  auto headerOnly = std::vector<std::uint8_t>(good.begin(), good.begin() + 32);
  headerOnly[13] = 32;
  headerOnly[12] = 0;
  EXPECT_EQ(Parse(headerOnly), -102);
  EXPECT_NE(FirLog().find("Cannot Processed: No finger image exist \n"), std::string::npos);
  auto thirteen = good;
  thirteen[32] = thirteen[33] = thirteen[34] = 0;
  thirteen[35] = 13;
  EXPECT_EQ(Parse(thirteen), -102);
  auto pastEnd = good;
  pastEnd[35] = static_cast<std::uint8_t>(pastEnd[35] + 1);
  EXPECT_EQ(Parse(pastEnd), -102);
  auto hugeFinger = good;
  hugeFinger[32] = 0xFF;
  EXPECT_EQ(Parse(hugeFinger), -102);
  // A short tail after the last finger record.
  auto tail = good;
  tail.insert(tail.end(), {1, 2, 3});
  tail[13] = static_cast<std::uint8_t>(tail[13] + 3);
  EXPECT_EQ(Parse(tail), -102);
  EXPECT_NE(FirLog().find("Cannot Processed: Attempt to read the buffer or memory after its size\n"),
            std::string::npos);
  // Every cut, with the length field mended to match, is refused without a read past the end.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<std::uint8_t> part(good.begin(), good.begin() + cut);
    if (cut >= 14) {
      part[12] = static_cast<std::uint8_t>(cut >> 8);
      part[13] = static_cast<std::uint8_t>(cut);
    }
    EXPECT_NE(Parse(part), 0) << cut;
  }
}

TEST(ImageRecord, FingerAndViewEditing) {
  auto record = FromImage(10, 10);
  auto pixels = Pixels(8, 8);
  FIRFinger* second = nullptr;
  ASSERT_EQ(FIRAddfinger(&second, record.get(), 8, 8, 2, pixels.data(), 64), 0);
  int count = 0;
  FIRGetFingerCount(&count, record.get());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(record->recordLength, 32u + 114 + 78);
  FIRFinger* first = nullptr;
  ASSERT_EQ(FIRecordGetFinger(&first, record.get(), 1), 0);
  ASSERT_EQ(FIRAddfingerview(first, 8, 8, 1, pixels.data(), 64), 0);
  EXPECT_EQ(first->viewCount, 2);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->viewCount, 2);
  EXPECT_EQ(first->next->viewNumber, 2);
  EXPECT_EQ(first->next->impressionType, 8);
  EXPECT_EQ(Save(record.get()).size(), 32u + 114 + 78 + 78);
  EXPECT_EQ(FIRSetImageQuality(record.get(), 0, 50), -12);
  EXPECT_EQ(FIRSetImageQuality(record.get(), 1, 101), -12);
  EXPECT_EQ(FIRSetImageQuality(record.get(), 3, 50), -12);
  EXPECT_EQ(FIRSetImageQuality(record.get(), 2, 80), 0);
  EXPECT_EQ(second->quality, 80);
  EXPECT_EQ(FIRSetFingerViewImageQuality(first, 0, 50), -101);
  EXPECT_EQ(FIRSetFingerViewImpressionType(first, 0, 1), -13);
  EXPECT_EQ(FIRSetFingerViewImpressionType(first, 2, 4), -101);
  EXPECT_EQ(FIRSetFingerViewImpressionType(first, 2, 9), 0);
  std::uint8_t* data = nullptr;
  int length = 0;
  ASSERT_EQ(FIRecordGetFingerview(&data, &length, first, 2), 0);
  EXPECT_EQ(length, 64);
  std::free(data);
  // Removing the only view of the second finger removes the finger.
  ASSERT_EQ(FIRRemoveFingerView(record.get(), 2, 1), 0);
  FIRGetFingerCount(&count, record.get());
  EXPECT_EQ(count, 1);
  ASSERT_EQ(FIRRemoveFingerView(record.get(), 1, 1), 0);
  EXPECT_EQ(record->first->viewNumber, 1);
  EXPECT_EQ(record->first->viewCount, 1);
  EXPECT_EQ(record->first->data.size(), 64u);
  EXPECT_EQ(FIRRemoveFingerView(record.get(), 1, 2), -13);
  EXPECT_EQ(FIRRemoveFinger(record.get(), 0), -13);
}

TEST(ImageRecord, RemoveFingerTwiceAndGetImageData) {
  auto record = FromImage(4, 4, 1);
  for (int finger : {2, 3}) {
    auto pixels = std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(finger));
    ASSERT_EQ(FIRAddfinger(nullptr, record.get(), 4, 4, finger, pixels.data(), 16), 0);
  }
  auto bytes = Save(record.get());
  std::uint8_t* data = nullptr;
  int length = 0;
  int position = 0;
  ASSERT_EQ(FIRGetImageData(&data, &length, &position, bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(length, 16);
  EXPECT_EQ(data[0], 3);
  std::free(data);
  ASSERT_EQ(FIRRemoveFinger(record.get(), 1), 0);
  EXPECT_EQ(record->first->position, 2);
  ASSERT_EQ(FIRRemoveFinger(record.get(), 1), 0);
  EXPECT_EQ(record->first->position, 3);
  EXPECT_EQ(record->fingerCount, 1);
  EXPECT_EQ(record->recordLength, 32u + 30);
  // A header that counts more fingers than there are: the walk stops at the end of the list.
  auto twoCounted = Save(FromImage(4, 4).get());
  twoCounted[18] = 2;
  EXPECT_EQ(FIRGetImageData(&data, &length, &position, twoCounted.data(), static_cast<int>(twoCounted.size())),
            -1);
}

TEST(ImageRecord, OtherCodes) {
  FIRecord* empty = nullptr;
  ASSERT_EQ(FIRecordCreate(&empty), 0);
  RecordPtr owned(empty);
  std::uint8_t* bytes = nullptr;
  int length = 0;
  EXPECT_EQ(FIRSaveToMemory(&bytes, &length, empty), -6);
  EXPECT_EQ(FIRSetCompressionAlgorithm(empty, 6), -101);
  EXPECT_EQ(FIRSetCompressionAlgorithm(empty, 5), 0);
  EXPECT_EQ(FIRSetAcquisitionLevel(empty, 33, 1), -101);
  EXPECT_EQ(FIRSetAcquisitionLevel(empty, 35, 3), -101);
  EXPECT_EQ(FIRSetAcquisitionLevel(empty, 35, 2), 0);
  EXPECT_EQ(empty->horizontalImageResolution, 295);
  EXPECT_EQ(FIRSetCaptureDeviceId(empty, nullptr), -14);
  EXPECT_EQ(FIRecordFree(nullptr), -14);
}

}  // namespace
}  // namespace sarn::processing
