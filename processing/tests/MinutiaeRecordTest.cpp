#include "processing/MinutiaeRecord.h"

#include <gtest/gtest.h>

#include "TestRecords.h"

namespace sarn::processing {
namespace {

using namespace testing;

TEST(MinutiaeRecord, FortyMinutiaeGiveTheGolden270ByteRecord) {
  auto compact = MakeCompact(40);
  FMRBuffer* raw = nullptr;
  ASSERT_EQ(FMRecordCreateFromCXFRecord(compact.get(), &raw), 0);
  BufferPtr buffer(raw);
  ASSERT_EQ(buffer->length, 270);
  const std::uint8_t* b = buffer->data;
  EXPECT_EQ(Hex(b, 24), "46 4D 52 00 20 32 30 00 00 00 01 0E 00 00 01 90 01 F4 00 C5 00 C5 01 00");
  EXPECT_EQ(Hex(b + 24, 4), "00 00 00 28");
  // First minutia: ridge ending at (10, 20), angle 0, quality 25.
  EXPECT_EQ(Hex(b + 28, 6), "40 0A 00 14 00 19");
  // Second: bifurcation at (11, 20), compact angle 1 gives byte 1, quality 26.
  EXPECT_EQ(Hex(b + 34, 6), "80 0B 00 14 01 1A");
  EXPECT_EQ(Hex(b + 268, 2), "00 00");
  int ppi = 0;
  EXPECT_EQ(FMRecordGetXResolution(buffer.get(), &ppi), 0);
  EXPECT_EQ(ppi, 500);
}

TEST(MinutiaeRecord, NoMinutiaeGiveThirtyBytes) {
  auto bytes = MakeFmrBytes(0);
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(Hex(bytes.data() + 8, 4), "00 00 00 1E");
  EXPECT_EQ(bytes[27], 0);
}

TEST(MinutiaeRecord, BuiltFromTheTextFormLikeFromTheRecord) {
  auto compact = MakeCompact(3, 400, 500, 500);
  std::uint8_t* text = nullptr;
  int length = 0;
  ASSERT_EQ(SerializeCXFRecord(compact.get(), 0, &text, &length), 0);
  FMRBuffer* fromText = nullptr;
  ASSERT_EQ(FMRecordCreateFromCXFData(text, length, &fromText), 0);
  BufferPtr owned(fromText);
  EXPECT_EQ(fromText->length, 48);
  EXPECT_EQ(Hex(fromText->data + 14, 8), "01 90 01 F4 00 C5 00 C5");
  EXPECT_EQ(FMRecordCreateFromCXFData(text, 19, &fromText), -102);
  std::free(text);
}

TEST(MinutiaeRecord, WriteParseWriteGivesEqualBytes) {
  auto bytes = MakeFmrBytes(40);
  FMRBuffer in = ViewOf(bytes);
  FMRecord* record = nullptr;
  ASSERT_EQ(FMRCreateFromMemory(&in, &record), 0);
  FMRBuffer* out = nullptr;
  ASSERT_EQ(FMRSaveToMemory(record, &out), 0);
  BufferPtr owned(out);
  FMRecordFree(record);
  EXPECT_EQ(BytesOf(out), bytes);
  EXPECT_EQ(FMRSaveToMemory(nullptr, &out), -1);
}

TEST(MinutiaeRecord, FieldConversions) {
  struct AngleCase {
    int compact;
    int byte;
  };
  for (AngleCase c : {AngleCase{0, 0}, {1, 1}, {2, 3}, {45, 64}, {90, 128}, {179, 255}}) {
    EXPECT_EQ(CompactAngleToByte(c.compact), c.byte) << c.compact;
  }
  for (AngleCase c : {AngleCase{179, 255}, {90, 128}, {0, 1}}) {
    EXPECT_EQ(ByteToCompactAngle(static_cast<std::uint8_t>(c.byte)), c.compact) << c.byte;
  }
  auto compact = MakeCompact(4);
  compact->minutiae[0]->x = 300;
  compact->minutiae[0]->type = 1;
  compact->minutiae[1]->x = 300;
  compact->minutiae[1]->type = 0;
  compact->minutiae[2]->type = 3;
  compact->minutiae[3]->y = 400;
  FMRBuffer* raw = nullptr;
  ASSERT_EQ(FMRecordCreateFromCXFRecord(compact.get(), &raw), 0);
  BufferPtr buffer(raw);
  EXPECT_EQ(Hex(raw->data + 28, 2), "41 2C");
  EXPECT_EQ(Hex(raw->data + 34, 2), "81 2C");
  EXPECT_EQ(raw->data[40] >> 6, 2);
  EXPECT_EQ(Hex(raw->data + 48, 2), "01 90");
}

TEST(MinutiaeRecord, MoreThan255MinutiaeKeepTheFirst255) {
  auto compact = MakeCompact(300);
  FMRBuffer* raw = nullptr;
  ASSERT_EQ(FMRecordCreateFromCXFRecord(compact.get(), &raw), 0);
  BufferPtr buffer(raw);
  EXPECT_EQ(raw->length, 30 + 6 * 255);
  EXPECT_EQ(raw->data[27], 255);
  int length = 0;
  FMRecordGetRecordLength(raw, &length);
  EXPECT_EQ(length, raw->length);
}

TEST(MinutiaeRecord, CompactRecordReadsBack) {
  auto bytes = MakeFmrBytes(40);
  FMRBuffer in = ViewOf(bytes);
  CXFRecord* raw = nullptr;
  ASSERT_EQ(CXFRecordCreateFromFMRecord(&in, &raw), 0);
  CompactPtr back(raw);
  auto original = MakeCompact(40);
  EXPECT_EQ(back->width, 400);
  EXPECT_EQ(back->xResolution, 500);
  ASSERT_EQ(back->minutiaeCount, 40);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(back->minutiae[i]->x, original->minutiae[i]->x);
    EXPECT_EQ(back->minutiae[i]->type, original->minutiae[i]->type);
    EXPECT_EQ(back->minutiae[i]->angle, ByteToCompactAngle(CompactAngleToByte(original->minutiae[i]->angle))) << i;
  }
}

TEST(MinutiaeRecord, ViewAccessorsAndAppend) {
  auto first = MakeFmrBytes(40);
  auto second = MakeFmrBytes(10);
  second[24] = 7;  // finger position of the second record's view
  FMRBuffer a = ViewOf(first);
  FMRBuffer b = ViewOf(second);
  int out = 0;
  EXPECT_EQ(FMRecordGetFingerPosition(&a, 1, &out), -102);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(FMRecordGetFingerPosition(&a, -1, &out), -102);
  EXPECT_EQ(out, -1);
  FMRBuffer* raw = nullptr;
  ASSERT_EQ(FMRecordAppendView(&a, &b, &raw), 0);
  BufferPtr joined(raw);
  EXPECT_EQ(raw->length, 336);
  FMRecordGetRecordLength(raw, &out);
  EXPECT_EQ(out, 336);
  FMRecordGetViewCount(raw, &out);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(FMRecordGetViewNumber(raw, 1, &out), 0);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(FMRecordGetFingerPosition(raw, 1, &out), 0);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(FMRecordGetMinutiaeCount(raw, 1, &out), 0);
  EXPECT_EQ(out, 10);
}

TEST(MinutiaeRecord, HeaderGettersAndSetters) {
  auto bytes = MakeFmrBytes(2);
  bytes[12] = 0x01;
  bytes[13] = 0x02;
  FMRBuffer buffer = ViewOf(bytes);
  int out = 0;
  FMRecordGetCaptureEquipmentId(&buffer, &out);
  EXPECT_EQ(out, 258);
  FMRecordGetFormatIdentifier(&buffer, &out);
  EXPECT_EQ(out, 0x464D5200);
  EXPECT_EQ(FMRecordSetFormatIdentifier(&buffer, 0x464D5200), &buffer);
  EXPECT_EQ(Hex(bytes.data(), 4), "00 52 4D 46");
  FMRecordSetImageWidth(&buffer, 512);
  EXPECT_EQ(Hex(bytes.data() + 14, 2), "02 00");
  FMRecordSetQuality(&buffer, 3);
  EXPECT_EQ(bytes[26], 60);
}

TEST(MinutiaeRecord, MinutiaGetters) {
  auto bytes = MakeFmrBytes(3);
  FMRBuffer buffer = ViewOf(bytes);
  CXFMinutia* minutia = reinterpret_cast<CXFMinutia*>(1);
  EXPECT_EQ(FMRecordGetMinutia(&buffer, -1, &minutia), -6);
  EXPECT_EQ(minutia, nullptr);
  EXPECT_EQ(FMRecordGetMinutia(&buffer, 3, &minutia), -6);
  ASSERT_EQ(FMRecordGetMinutia(&buffer, 1, &minutia), 0);
  EXPECT_EQ(minutia->x, 11);
  EXPECT_EQ(minutia->type, 2);
  EXPECT_EQ(minutia->angle, 1);
  std::free(minutia);
  CXFMinutia** all = nullptr;
  ASSERT_EQ(FMRecordGetMinutiae(&buffer, &all), 0);
  EXPECT_EQ(all[2]->x, 12);
  CXFMinutiaeFree(all, 3);
}

// Every reader on a record cut short, or whose counts run past its end, answers with a code and reads
// nothing beyond the bytes it was given (the test runs under AddressSanitizer).
TEST(MinutiaeRecord, TruncatedOrInflatedRecordsAreRefused) {
  const auto whole = MakeFmrBytes(40);
  auto probeAll = [](std::vector<std::uint8_t> bytes) {
    // A heap copy of exactly this size, so that any read past it is caught.
    FMRBuffer* buffer = FMRBufferCreate(bytes.data(), static_cast<int>(bytes.size()));
    BufferPtr owned(buffer);
    FMRecord* record = nullptr;
    const int parsed = FMRCreateFromMemory(buffer, &record);
    FMRecordFree(record);
    int out = 0;
    const int view = FMRecordGetMinutiaeCount(buffer, 0, &out);
    int header = 0;
    FMRecordGetYResolution(buffer, &header);
    CXFMinutia** all = nullptr;
    if (FMRecordGetMinutiae(buffer, &all) == 0) CXFMinutiaeFree(all, buffer->data[27]);
    CXFMinutia* one = nullptr;
    if (FMRecordGetMinutia(buffer, 39, &one) == 0) std::free(one);
    CXFRecord* compact = nullptr;
    if (CXFRecordCreateFromFMRecord(buffer, &compact) == 0) CXFRecordDestroy(compact);
    FMRBuffer* joined = nullptr;
    if (FMRecordAppendView(buffer, buffer, &joined) == 0) FMRBufferFree(joined);
    FMRecordSetQuality(buffer, 1);
    return std::pair{parsed, view};
  };
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    auto [parsed, view] = probeAll(std::vector<std::uint8_t>(whole.begin(), whole.begin() + cut));
    EXPECT_EQ(parsed, -1) << cut;
    EXPECT_EQ(view, -102) << cut;
  }
  auto countRaised = whole;
  countRaised[27] = 41;
  EXPECT_EQ(probeAll(countRaised).first, -1);
  auto viewsRaised = whole;
  viewsRaised[22] = 2;
  EXPECT_EQ(probeAll(viewsRaised).first, -1);
  auto extended = whole;
  extended[268] = 0x7F;
  EXPECT_EQ(probeAll(extended).first, -1);
}

TEST(MinutiaeRecord, NonEmptyExtendedDataIsSkippedAndKept) {
  auto bytes = MakeFmrBytes(2);
  bytes[bytes.size() - 1] = 3;
  bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
  FMRBuffer in = ViewOf(bytes);
  FMRecord* record = nullptr;
  ASSERT_EQ(FMRCreateFromMemory(&in, &record), 0);
  FMRBuffer* out = nullptr;
  ASSERT_EQ(FMRSaveToMemory(record, &out), 0);
  FMRecordFree(record);
  BufferPtr owned(out);
  EXPECT_EQ(BytesOf(out), bytes);
}

TEST(MinutiaeRecord, ReductionKeepsTheFirstMinutiaeAndTheirAngleBytes) {
  auto bytes = MakeFmrBytes(40);
  FMRBuffer in = ViewOf(bytes);
  CXFRecord* raw = nullptr;
  ASSERT_EQ(FMRecordReadForReduction(&in, &raw), 0);
  CompactPtr compact(raw);
  FMRBuffer* out = nullptr;
  ASSERT_EQ(FMRecordWriteReduced(compact.get(), 10, &out), 0);
  BufferPtr reduced(out);
  ASSERT_EQ(out->length, 90);
  EXPECT_EQ(std::vector<std::uint8_t>(out->data + 28, out->data + 88),
            std::vector<std::uint8_t>(bytes.begin() + 28, bytes.begin() + 88));
  EXPECT_EQ(FMRecordWriteReduced(compact.get(), -1, &out), -102);
}

TEST(MinutiaeRecord, FileWriter) {
  auto bytes = MakeFmrBytes(1);
  FMRBuffer in = ViewOf(bytes);
  const std::string path = std::string(std::getenv("SARN_TEST_DIR")) + "/record.iso";
  EXPECT_EQ(FMRSaveToFile(path.c_str(), &in), 0);
  EXPECT_EQ(FMRSaveToFile((path + "/missing/x").c_str(), &in), -1);
}

}  // namespace
}  // namespace sarn::processing
