// Golden bytes of the socket's records: every field at its offset, little-endian, filler zero.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/PipeCodec.h"

namespace sarn::protocol {
namespace {

using Patch = std::pair<std::size_t, std::vector<std::uint8_t>>;

// A buffer of `size` zero bytes with the given bytes placed at their offsets.
std::vector<std::uint8_t> Golden(std::size_t size, const std::vector<Patch>& patches) {
  std::vector<std::uint8_t> bytes(size, 0);
  for (const auto& [offset, patch] : patches) std::memcpy(bytes.data() + offset, patch.data(), patch.size());
  return bytes;
}

TEST(ImageReplyCodec, EncodesEveryFieldAtItsOffset) {
  auto reply = std::make_unique<ImageReply>();
  reply->status = -861;
  reply->image[0] = 0xAB;
  reply->image[kImageBytes - 1] = 0xCD;
  reply->isoTemplate[0] = 0x46;
  reply->isoTemplate[kIsoTemplateBytes - 1] = 0x52;
  reply->width = 0x01020304;
  reply->height = 400;
  reply->stride = 8;
  reply->horizontalResolution = 500.0f;
  reply->verticalResolution = -1.5f;
  reply->isoTemplateSize = 1024;
  reply->captureStatus = 1;
  std::vector<std::uint8_t> out(kImageReplyBytes, 0xEE);
  EncodeImageReply(*reply, std::span<std::uint8_t, kImageReplyBytes>(out));

  const auto expected = Golden(kImageReplyBytes, {
      {0, {0xA3, 0xFC, 0xFF, 0xFF}},
      {4, {0xAB}},
      {200003, {0xCD}},
      {200004, {0x46}},
      {201027, {0x52}},
      {201028, {0x04, 0x03, 0x02, 0x01}},
      {201032, {0x90, 0x01, 0x00, 0x00}},
      {201036, {0x08, 0x00, 0x00, 0x00}},
      {201040, {0x00, 0x00, 0xFA, 0x43}},
      {201044, {0x00, 0x00, 0xC0, 0xBF}},
      {201048, {0x00, 0x04, 0x00, 0x00}},
      {201052, {0x01, 0x00, 0x00, 0x00}},
  });
  EXPECT_EQ(out, expected);

  auto back = std::make_unique<ImageReply>();
  ASSERT_TRUE(DecodeImageReply(out, *back));
  EXPECT_EQ(back->status, -861);
  EXPECT_EQ(back->image, reply->image);
  EXPECT_EQ(back->isoTemplate, reply->isoTemplate);
  EXPECT_EQ(back->width, reply->width);
  EXPECT_EQ(back->height, 400);
  EXPECT_EQ(back->stride, 8);
  EXPECT_EQ(back->horizontalResolution, 500.0f);
  EXPECT_EQ(back->verticalResolution, -1.5f);
  EXPECT_EQ(back->isoTemplateSize, 1024);
  EXPECT_EQ(back->captureStatus, 1);
}

TEST(StatusReplyCodec, EncodesEveryFieldAtItsOffset) {
  ScannerStatusReply reply{};
  reply.scannerKind = -1;
  std::memcpy(reply.serialNumber, "SN42", 4);
  reply.connectionState = -851;
  reply.dbSensorName[0] = 'S';
  reply.dbSensorName[1023] = 'Z';  // not necessarily terminated
  reply.vendorId = 7717;
  reply.deviceId = 2140;
  std::memcpy(reply.make, "3M", 2);
  std::memcpy(reply.model, "CSD200", 6);
  std::vector<std::uint8_t> out(kStatusReplyBytes, 0xEE);
  EncodeStatusReply(reply, std::span<std::uint8_t, kStatusReplyBytes>(out));

  const auto expected = Golden(kStatusReplyBytes, {
      {0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {4, {'S', 'N', '4', '2'}},
      {132, {0xAD, 0xFC, 0xFF, 0xFF}},
      {136, {'S'}},
      {1159, {'Z'}},
      {1160, {0x25, 0x1E, 0x00, 0x00}},
      {1164, {0x5C, 0x08, 0x00, 0x00}},
      {1168, {'3', 'M'}},
      {1218, {'C', 'S', 'D', '2', '0', '0'}},
  });
  EXPECT_EQ(out, expected);

  ScannerStatusReply back{};
  ASSERT_TRUE(DecodeStatusReply(out, back));
  EXPECT_EQ(std::memcmp(&back, &reply, sizeof reply), 0);
}

TEST(StorageRecordCodec, EncodesEveryFieldAtItsOffset) {
  auto record = std::make_unique<StorageRecord>();
  std::memcpy(record->data.data(), "hello", 5);
  record->data[kStorageDataBytes - 1] = 'x';
  record->size = 5;
  record->dataIdOrResult = -858;
  std::vector<std::uint8_t> out(kStorageRecordBytes, 0xEE);
  EncodeStorageRecord(*record, std::span<std::uint8_t, kStorageRecordBytes>(out));

  const auto expected = Golden(kStorageRecordBytes, {
      {0, {'h', 'e', 'l', 'l', 'o'}},
      {49999, {'x'}},
      {50000, {0x05, 0x00, 0x00, 0x00}},
      {50004, {0xA6, 0xFC, 0xFF, 0xFF}},
  });
  EXPECT_EQ(out, expected);

  auto back = std::make_unique<StorageRecord>();
  ASSERT_TRUE(DecodeStorageRecord(out, *back));
  EXPECT_EQ(back->data, record->data);
  EXPECT_EQ(back->size, 5);
  EXPECT_EQ(back->dataIdOrResult, -858);
}

// A record message one byte short or long is refused and the destination keeps what it held.
TEST(RecordDecoding, RefusesMessagesOfAnyOtherSize) {
  for (const std::size_t delta : {std::size_t{1}, std::size_t{0}}) {
    std::vector<std::uint8_t> shortStatus(kStatusReplyBytes - 1 + 2 * delta, 0x11);
    ScannerStatusReply status{};
    status.connectionState = 7;
    EXPECT_FALSE(DecodeStatusReply(shortStatus, status));
    EXPECT_EQ(status.connectionState, 7);
    EXPECT_EQ(status.serialNumber[0], 0);

    std::vector<std::uint8_t> image(kImageReplyBytes - 1 + 2 * delta, 0x11);
    auto reply = std::make_unique<ImageReply>();
    EXPECT_FALSE(DecodeImageReply(image, *reply));
    EXPECT_EQ(reply->status, 0);

    std::vector<std::uint8_t> storage(kStorageRecordBytes - 1 + 2 * delta, 0x11);
    auto record = std::make_unique<StorageRecord>();
    EXPECT_FALSE(DecodeStorageRecord(storage, *record));
    EXPECT_EQ(record->data[0], 0);
  }
}

TEST(CommandBlock, HoldsTheWordItsNulAndZeros) {
  const auto block = EncodeCommandBlock("SCNISCON");
  ASSERT_TRUE(block.has_value());
  std::vector<std::uint8_t> expected(kCommandBlockBytes, 0);
  std::memcpy(expected.data(), "SCNISCON", 8);
  EXPECT_EQ(std::vector<std::uint8_t>(block->begin(), block->end()), expected);

  EXPECT_FALSE(EncodeCommandBlock(std::string(kCommandBlockBytes, 'A')).has_value());
  EXPECT_TRUE(EncodeCommandBlock(std::string(kCommandBlockBytes - 1, 'A')).has_value());
  EXPECT_FALSE(EncodeCommandBlock(std::string_view("A\0B", 3)).has_value());
}

TEST(CommandBlock, InvalidReplyIsTheTextItsNulAndZeros) {
  const auto block = InvalidCommandBlock();
  std::vector<std::uint8_t> expected(kInvalidBlockBytes, 0);
  std::memcpy(expected.data(), "CMDINVALID", 10);
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), expected);
}

TEST(ImageReplyFailure, KeepsOnlyTheCaptureStatus) {
  auto reply = std::make_unique<ImageReply>();
  reply->image[5] = 1;
  reply->width = 3;
  reply->horizontalResolution = 500;
  reply->isoTemplateSize = 9;
  reply->captureStatus = 1;
  reply->SetFailure(11);
  EXPECT_EQ(reply->status, 11);
  EXPECT_EQ(reply->image[5], 0);
  EXPECT_EQ(reply->width, 0);
  EXPECT_EQ(reply->horizontalResolution, 0.0f);
  EXPECT_EQ(reply->isoTemplateSize, 0);
  EXPECT_EQ(reply->captureStatus, 1);
  reply->ClearAfterSend();
  EXPECT_EQ(reply->status, 11);
  EXPECT_EQ(reply->captureStatus, 0);
}

}  // namespace
}  // namespace sarn::protocol
