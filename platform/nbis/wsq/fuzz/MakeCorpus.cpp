// Writes the seed corpus of the decoder fuzz target: our streams at small sizes, the grammar variants a
// conforming encoder may write, and malformed streams. Run by hand when the stream layout changes:
//   ninja -C build nbis_wsq_make_corpus && build/bin/nbis_wsq_make_corpus platform/nbis/wsq/fuzz/corpus
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "EncoderCore.h"
#include "StreamSegments.h"
#include "TestImages.h"
#include "nbis/wsq.h"

namespace {

using namespace sarn::wsq;
using test::Segment;

std::filesystem::path folder;

void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder / (name + ".wsq"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Encode(const test::TestImage& image, const EncodeOptions& options = {}) {
  return EncodeWsq(image.pixels, image.width, image.height, 500, options, 1u << 24).bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  folder = argv[1];
  std::filesystem::create_directories(folder);
  const auto ridges = test::RidgeImage(48, 40);
  const auto plain = Encode(ridges);
  Write("ridges-48x40", plain);
  Write("ridges-32x32", Encode(test::RidgeImage(32, 32)));
  Write("ridges-33x47", Encode(test::RidgeImage(33, 47)));
  Write("noise-40x36", Encode(test::RandomImage(40, 36)));
  Write("constant-32x32", Encode(test::ConstantImage(32, 32, 90)));
  Write("gradient-64x32", Encode(test::GradientImage(64, 32)));
  EncodeOptions restarts;
  restarts.restartInterval = 1;
  Write("restart-1", Encode(ridges, restarts));
  restarts.restartInterval = 7;
  Write("restart-7", Encode(ridges, restarts));
  EncodeOptions rich;
  rich.bitRate = 4.0;
  Write("rate-4", Encode(ridges, rich));

  auto segments = test::SplitSegments(plain);
  auto reordered = segments;
  std::swap(reordered[3], reordered[5]);  // frame header before the transform table
  Write("tables-after-frame", test::JoinSegments(reordered));
  auto oneTable = segments;
  for (auto& s : oneTable) {
    if (s.marker == 0xA3 || s.marker == 0xA6) s.bytes[4] = 0;
  }
  Write("table-redefined", test::JoinSegments(oneTable));
  auto noNist = segments;
  noNist.erase(noNist.begin() + 1);
  Write("no-nistcom", test::JoinSegments(noNist));

  const double s = std::sqrt(2.0);
  const double h = 1.0 / s;
  QuantisationTable fine;
  fine.binCentre = kBinCentreStored;
  for (int k = 0; k < kSubbandCount; ++k) {
    fine.binWidth[k] = ScaledNumber{1, 5};
    fine.zeroBin[k] = ScaledNumber{1, 6};
  }
  const std::pair<const char*, TransformTable> pairs[] = {
      {"filters-5-3", MakeTransformTable({-s / 8, s / 4, 3 * s / 4, s / 4, -s / 8}, {-s / 4, s / 2, -s / 4})},
      {"filters-2-6", MakeTransformTable({h, h}, {h / 8, h / 8, -h, h, -h / 8, -h / 8})},
  };
  for (const auto& [name, transform] : pairs) {
    Write(name, EncodeWithTables(ridges.pixels, ridges.width, ridges.height, 500, {}, 1u << 24,
                                 EncoderTables{transform, fine})
                    .bytes);
  }

  Write("truncated-half", std::vector<std::uint8_t>(plain.begin(), plain.begin() + plain.size() / 2));
  Write("truncated-no-eoi", std::vector<std::uint8_t>(plain.begin(), plain.end() - 2));
  auto badTable = segments;
  badTable[6].bytes[4] = 9;
  Write("bad-table-id", test::JoinSegments(badTable));
  auto badFilter = segments;
  badFilter[3].bytes[5] = 8;
  Write("bad-filter-parity", test::JoinSegments(badFilter));
  std::printf("corpus written to %s\n", folder.c_str());
  return 0;
}
