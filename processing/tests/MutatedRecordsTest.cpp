// Every reader on records with random bytes changed: a code or a result, never a read past the bytes given
// (the tests run under AddressSanitizer in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "TestRecords.h"
#include "processing/GrayPng.h"
#include "processing/ImageRecord.h"
#include "processing/MinutiaeRecord.h"
#include "processing/TemplateComparison.h"

namespace sarn::processing {
namespace {

constexpr int kMutations = 1500;

// A heap copy of exactly the mutated bytes.
std::unique_ptr<std::uint8_t[]> Mutate(const std::vector<std::uint8_t>& bytes, std::mt19937& random,
                                       std::size_t& length) {
  std::vector<std::uint8_t> changed = bytes;
  const int flips = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < flips; ++i) {
    changed[random() % changed.size()] = static_cast<std::uint8_t>(random());
  }
  length = random() % 8 == 0 ? random() % changed.size() : changed.size();
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length > 0 ? length : 1]);
  std::copy(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
  return copy;
}

TEST(MutatedRecords, MinutiaeRecordReaders) {
  const auto record = testing::MakeFmrBytes(20);
  std::mt19937 random(1);
  for (int i = 0; i < kMutations; ++i) {
    std::size_t length = 0;
    auto bytes = Mutate(record, random, length);
    FMRBuffer buffer{bytes.get(), static_cast<int>(length)};
    FMRecord* parsed = nullptr;
    if (FMRCreateFromMemory(&buffer, &parsed) == 0) FMRecordFree(parsed);
    int out = 0;
    FMRecordGetMinutiaeCount(&buffer, 0, &out);
    CXFMinutia** minutiae = nullptr;
    if (FMRecordGetMinutiae(&buffer, &minutiae) == 0) CXFMinutiaeFree(minutiae, buffer.data[27]);
    CXFRecord* compact = nullptr;
    if (CXFRecordCreateFromFMRecord(&buffer, &compact) == 0) CXFRecordDestroy(compact);
    GetScore(bytes.get(), static_cast<int>(length), bytes.get(), static_cast<int>(length));
  }
}

TEST(MutatedRecords, ImageRecordParser) {
  std::vector<std::uint8_t> pixels(40 * 30, 128);
  FIRecord* record = nullptr;
  ASSERT_EQ(FIRecordCreateFromImage(&record, 30, 40, 1, 0, 0, pixels.data(), static_cast<int>(pixels.size())), 0);
  ASSERT_EQ(FIRAddfinger(nullptr, record, 30, 40, 2, pixels.data(), static_cast<int>(pixels.size())), 0);
  const auto bytes = SerializeFir(*record);
  FIRecordFree(record);
  std::mt19937 random(2);
  for (int i = 0; i < kMutations; ++i) {
    std::size_t length = 0;
    auto mutated = Mutate(bytes, random, length);
    FIRecord* parsed = nullptr;
    if (FIRCreateFromMemory(&parsed, mutated.get(), static_cast<unsigned>(length)) == 0) FIRecordFree(parsed);
    std::uint8_t* data = nullptr;
    int dataLength = 0;
    int position = 0;
    if (FIRGetImageData(&data, &dataLength, &position, mutated.get(), static_cast<int>(length)) == 0) {
      std::free(data);
    }
  }
}

TEST(MutatedRecords, PngReader) {
  std::vector<std::uint8_t> pixels(24 * 24);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13);
  std::uint8_t* png = nullptr;
  int pngLength = 0;
  ASSERT_EQ(WriteGrayPngMemory(&png, &pngLength, 24, 24, pixels.data(), 8), 0);
  const std::vector<std::uint8_t> bytes(png, png + pngLength);
  std::free(png);
  std::mt19937 random(3);
  for (int i = 0; i < kMutations; ++i) {
    std::size_t length = 0;
    auto mutated = Mutate(bytes, random, length);
    int width = 0, height = 0;
    std::uint8_t* out = nullptr;
    if (ReadGrayPngMemory(mutated.get(), static_cast<int>(length), &width, &height, &out) == 0) std::free(out);
  }
}

}  // namespace
}  // namespace sarn::processing
