#include "processing/ProcessingApi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeSeams.h"
#include "TestRecords.h"
#include "platform/folders.h"
#include "processing/GrayPng.h"
#include "processing/ImageRecord.h"

namespace sarn::processing {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::vector<std::uint8_t> Gradient(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(x + 3 * y);
    }
  }
  return pixels;
}

std::string ReadSystemLog(const char* name) {
  std::ifstream in(platform::folders::SystemFolder() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProcessingApiTest : public ::testing::Test {
 protected:
  void SetUp() override { Script(40, 3); }
  void Script(int minutiae, int nfiq) {
    counters_ = FakeCounters{};
    BindFakes(counters_, ScriptedMinutiae(minutiae), nfiq);
  }

  // The compact route with the plug-in's arguments.
  int Template(std::span<std::uint8_t> out, int* size, int nfiq = 3, int maxMinutiae = 0, int fingerJet = 0) {
    return GetTemplateFromRaw(out, size, image_.data(), 320, 480, 8, 500, 0, 0, nfiq, maxMinutiae, fingerJet);
  }

  ScopedSeams seams_;
  FakeCounters counters_;
  std::vector<std::uint8_t> image_ = Gradient(320, 480);
  const std::vector<std::uint8_t> original_ = image_;
  std::vector<std::uint8_t> out_ = std::vector<std::uint8_t>(300000, 0xEE);
  int size_ = -7;
};

TEST_F(ProcessingApiTest, SizeWindowComesFirst) {
  struct Size {
    int width, height;
    bool accepted;
  };
  const Size sizes[] = {{149, 480, false}, {1001, 480, false}, {320, 165, false}, {320, 1001, false},
                        {150, 166, true},  {1000, 1000, true}};
  out_.resize(1100000, 0xEE);
  for (const Size& s : sizes) {
    const auto image = Gradient(s.width, s.height);
    int size = -7;
    int nfiq = -7;
    const int expected = s.accepted ? 0 : -105;
    EXPECT_EQ(GetTemplateFromRaw(out_, &size, image.data(), s.width, s.height, 8, 500, 0, 0, 3, 0, 0), expected);
    EXPECT_EQ(GetFIRFromRaw(out_, &size, image.data(), s.width, s.height, 8, 500, 0, 0, 0, 0), expected);
    EXPECT_EQ(CXGetNFIQValue(&nfiq, image.data(), s.width, s.height, 8, 500), expected);
    if (!s.accepted) {
      EXPECT_EQ(size, -7);
      EXPECT_EQ(nfiq, -7);
      EXPECT_EQ(out_[0], 0xEE);
    }
  }
  EXPECT_EQ(GetTemplateFromRaw(out_, &size_, nullptr, 320, 480, 8, 500, 0, 0, 3, 0, 0), -14);
  EXPECT_EQ(GetTemplateFromRaw(out_, nullptr, image_.data(), 320, 480, 8, 500, 0, 0, 3, 0, 0), -14);
  EXPECT_EQ(GetFIRFromRaw(out_, nullptr, image_.data(), 320, 480, 8, 500, 0, 0, 0, 0), -14);
  EXPECT_EQ(CXGetNFIQValue(nullptr, image_.data(), 320, 480, 8, 500), -14);
}

TEST_F(ProcessingApiTest, TemplateFromRawResults) {
  struct Case {
    const char* name;
    int minutiae;
    int nfiq;          // the fake NFIQ routine's value; negative fails
    int callerNfiq;    // the NFIQ argument
    int maxMinutiae;
    std::size_t capacity;
    int expected;
    int length;        // expected tplSize
    int quality;       // expected byte 26
    int nfiqCalls;
  };
  const Case cases[] = {
      {"nfiq given", 40, 1, 3, 0, 1024, 0, 270, 60, 0},
      {"nfiq 0 computed", 40, 1, 0, 0, 1024, 0, 270, 100, 1},
      {"nfiq 6 computed", 40, 5, 6, 0, 1024, 0, 270, 20, 1},
      {"failing nfiq reads as 5", 40, -1, 0, 0, 1024, 0, 270, 20, 1},
      {"cap of 10", 40, 1, 3, 10, 1024, 0, 90, 60, 0},
      {"cap above count", 40, 1, 3, 50, 1024, 0, 270, 60, 0},
      {"300 minutiae", 300, 1, 3, 0, 2000, 0, 30 + 6 * 255, 60, 0},
      {"1,024 bytes hold 165", 300, 1, 3, 165, 1024, 0, 1020, 60, 0},
      {"no minutiae", 0, 1, 3, 0, 1024, -103, 0, -1, 0},
      {"capacity 100 for 40", 40, 1, 3, 0, 100, -120, 0, -1, 0},
  };
  for (const Case& c : cases) {
    Script(c.minutiae, c.nfiq);
    counters_.nfiqCalls = 0;
    std::vector<std::uint8_t> out(c.capacity, 0xEE);
    int size = -7;
    EXPECT_EQ(Template(out, &size, c.callerNfiq, c.maxMinutiae), c.expected) << c.name;
    EXPECT_EQ(size, c.length) << c.name;
    EXPECT_EQ(counters_.nfiqCalls, c.nfiqCalls) << c.name;
    if (c.quality >= 0) {
      EXPECT_EQ(out[26], c.quality) << c.name;
      EXPECT_EQ(out[8] << 24 | out[9] << 16 | out[10] << 8 | out[11], c.length) << c.name;
    } else {
      EXPECT_EQ(out[0], 0xEE) << c.name << ": nothing written";
    }
    EXPECT_EQ(image_, original_) << c.name;
    EXPECT_EQ(counters_.engineUsers, 0) << c.name;
  }
  EXPECT_EQ(Template({}, &size_), -102);
  EXPECT_EQ(size_, 0);
}

TEST_F(ProcessingApiTest, TemplateFromRawEngineAndDetectorFailures) {
  struct Case {
    const char* name;
    std::function<void(ProcessingSeams&)> script;
    int expected;
    const char* logged;
  };
  const Case cases[] = {
      {"engine held elsewhere", [](ProcessingSeams& s) { s.engineInit = [] { return 1; }; }, -1,
       "Failed to Initialize the Library"},
      {"enhancement fails", [](ProcessingSeams& s) { s.enhanceImage = [](auto...) { return -102; }; }, -1,
       "Error in EnhanceImage function Call"},
      {"foreground measure accepted",
       [](ProcessingSeams& s) { s.enhanceImage = [](auto...) { return -103; }; }, 0, nullptr},
      {"detector fails",
       [](ProcessingSeams& s) {
         s.detectMinutiae = [](auto&&...) { return core::Result<nbis::Detection>::Failure(-1); };
       },
       -103, nullptr},
      {"engine still used at the end", [](ProcessingSeams& s) { s.engineTerminate = [] { return 1; }; }, -102,
       "Error in Setting Minutiae Count"},
  };
  for (const Case& c : cases) {
    Script(40, 3);
    c.script(Seams());
    int size = -7;
    EXPECT_EQ(Template(out_, &size), c.expected) << c.name;
    if (c.expected != 0) {
      EXPECT_EQ(size, 0) << c.name;
    }
    if (c.logged != nullptr) {
      EXPECT_NE(ReadSystemLog("SarnCXFLog.log").find(c.logged), std::string::npos) << c.name;
    }
    EXPECT_EQ(image_, original_) << c.name;
  }
}

TEST_F(ProcessingApiTest, ExtractionWorksOnAPrivateCopy) {
  Seams().enhanceImage = [](core::MutableGreyView image) {
    for (std::uint8_t& pixel : image.Bytes()) pixel = 0;
    return 0;
  };
  EXPECT_EQ(Template(out_, &size_), 0);
  Template(out_, &size_, 3, 0, 1);
  EXPECT_EQ(image_, original_);
}

TEST_F(ProcessingApiTest, DetectorMinutiaeAreConvertedAndFiltered) {
  constexpr auto kEnding = core::MinutiaKind::kRidgeEnding;
  constexpr auto kBifurcation = core::MinutiaKind::kBifurcation;
  std::vector<core::Minutia> minutiae = {
      DetectorMinutia(300, 200, 0, 0.25, kEnding), DetectorMinutia(10, 11, 8, 0.24, kEnding),
      DetectorMinutia(12, 13, 16, 0.99, kBifurcation), DetectorMinutia(14, 15, 24, 0.5, kEnding)};
  BindFakes(counters_, minutiae, 3);
  ASSERT_EQ(Template(out_, &size_), 0);
  ASSERT_EQ(size_, 30 + 6 * 3);
  // 300 x 200 ending, direction 0: compact 45, byte 64, quality 25.
  EXPECT_EQ(Hex(out_.data() + 28, 6), "41 2C 00 C8 40 19");
  // Direction 16: compact 135, byte 192; bifurcation, quality 99.
  EXPECT_EQ(Hex(out_.data() + 34, 6), "80 0C 00 0D C0 63");
  // Direction 24: compact 90, byte 128.
  EXPECT_EQ(out_[44], 128);
}

struct KitScript {
  unsigned context = FJX_OK;
  unsigned featureSet = FJX_OK;
  unsigned exported = FJX_OK;
  int closes = 0;
  int opens = 0;
};

void BindKit(KitScript& kit) {
  auto& s = Seams();
  static FjxObject* const kObject = reinterpret_cast<FjxObject*>(0x1000);
  s.fingerJetCreateContext = [&kit](FjxObject** out) {
    if (kit.context == FJX_OK) { *out = kObject; ++kit.opens; }
    return kit.context;
  };
  s.fingerJetCreateFeatureSet = [&kit](FjxObject*, const std::uint8_t*, std::size_t, unsigned, unsigned,
                                       FjxObject** out) {
    if (kit.featureSet == FJX_OK) { *out = kObject; ++kit.opens; }
    return kit.featureSet;
  };
  s.fingerJetExport = [&kit](const FjxObject*, std::uint32_t format, const FjxParameters* p, std::uint8_t* buffer,
                             std::size_t* size) {
    if (kit.exported != FJX_OK) return kit.exported;
    EXPECT_EQ(format, 0x01018001u);
    EXPECT_EQ(p->length, 24u);
    EXPECT_EQ(p->tag, 0x00550200u);
    EXPECT_EQ(p->xResolution, 197);
    buffer[0] = 'F';
    buffer[1] = p->quality;
    *size = 42;
    return static_cast<unsigned>(FJX_OK);
  };
  s.fingerJetClose = [&kit](FjxObject*) { ++kit.closes; };
}

TEST_F(ProcessingApiTest, FingerJetRouteMapsTheKitsCodes) {
  struct Case {
    const char* name;
    unsigned context, featureSet, exported;
    int width;
    int expected;
  };
  const Case cases[] = {
      {"success", FJX_OK, FJX_OK, FJX_OK, 320, 0},
      {"size not supported (1)", FJX_OK, FJX_OK, FJX_OK, 900, -117},
      {"no context (2)", FJX_FAILED, FJX_OK, FJX_OK, 320, -118},
      {"feature set fails (2)", FJX_OK, FJX_FAILED, FJX_OK, 320, -118},
      {"no minutia (3)", FJX_OK, FJX_NO_MINUTIAE, FJX_OK, 320, -110},
      {"export fails (2)", FJX_OK, FJX_OK, FJX_BUFFER_TOO_SMALL, 320, -118},
  };
  for (const Case& c : cases) {
    KitScript kit{c.context, c.featureSet, c.exported};
    BindKit(kit);
    const auto image = Gradient(c.width, 480);
    std::vector<std::uint8_t> out(1570, 0xEE);
    int size = -7;
    EXPECT_EQ(GetTemplateFromRaw(out, &size, image.data(), c.width, 480, 8, 500, 0, 0, 2, 0, 1), c.expected)
        << c.name;
    EXPECT_EQ(kit.closes, kit.opens) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(size, 42);
      EXPECT_EQ(out[1], 80) << "quality (6 - 2) x 20";
      EXPECT_EQ(out[1569], 0) << "the 1,570 bytes are cleared";
    } else {
      EXPECT_EQ(size, 0) << c.name;
    }
  }
  // Kit code 8: a record buffer under 1,570 bytes.
  std::uint8_t record[100];
  int small = 100;
  EXPECT_EQ(CreateFmdFromRaw(320, 480, image_.data(), 60, 0, 0, record, &small), 8);
  KitScript kit;
  BindKit(kit);
  std::vector<std::uint8_t> tiny(20, 0xEE);
  EXPECT_EQ(GetTemplateFromRaw(tiny, &size_, image_.data(), 320, 480, 8, 500, 0, 0, 2, 0, 1), -120);
  EXPECT_EQ(size_, 0);
  EXPECT_EQ(CreateFmdFromRaw(320, 480, image_.data(), 60, 0, 0, nullptr, &small), 2);
  EXPECT_EQ(CreateFmdFromRaw(320, 480, nullptr, 60, 0, 0, record, &small), 3);
  // The enhancement's failure ends the route.
  Seams().enhanceImage = [](auto...) { return -101; };
  EXPECT_EQ(GetTemplateFromRaw(out_, &size_, image_.data(), 320, 480, 8, 500, 0, 0, 2, 0, 1), -101);
  EXPECT_EQ(size_, 0);
  Seams().engineInit = [] { return 1; };
  EXPECT_EQ(GetTemplateFromRaw(out_, &size_, image_.data(), 320, 480, 8, 500, 0, 0, 2, 0, 1), 1);
}

TEST_F(ProcessingApiTest, NfiqValue) {
  struct Case {
    int routine;
    int expected;
  };
  for (Case c : {Case{1, 1}, {4, 4}, {5, 5}, {-1, 5}, {0, 5}, {7, 5}}) {
    Script(40, c.routine);
    int nfiq = 0;
    EXPECT_EQ(CXGetNFIQValue(&nfiq, image_.data(), 320, 480, 8, 500), 0);
    EXPECT_EQ(nfiq, c.expected) << c.routine;
  }
}

class ImageRecordApiTest : public ProcessingApiTest {
 protected:
  int Fir(std::span<std::uint8_t> out, int* size, int compression, int certified = 0) {
    return GetFIRFromRaw(out, size, image_.data(), 320, 480, 8, 500, compression, 3, 0, certified);
  }
};

TEST_F(ImageRecordApiTest, RecordsOfEachCompression) {
  ASSERT_EQ(Fir(out_, &size_, 0), 0);
  ASSERT_EQ(size_, 46 + 320 * 480);
  EXPECT_EQ(out_[29], 0);
  EXPECT_EQ(out_[32 + 7], 60);
  EXPECT_TRUE(std::equal(original_.begin(), original_.end(), out_.begin() + 46));

  ASSERT_EQ(Fir(out_, &size_, 2), 0);
  EXPECT_EQ(out_[29], 2);
  const auto stream = FakeWsqStream(original_.data(), 320, 480, 500);
  ASSERT_EQ(static_cast<std::size_t>(size_), 46 + stream.size());
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), out_.begin() + 46));

  const fs::path folder = fs::path(std::getenv("SARN_TEST_DIR")) / "cwd";
  fs::create_directories(folder);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  std::ofstream(folder / "temp.png") << "keep me";
  ASSERT_EQ(Fir(out_, &size_, 5), 0);
  EXPECT_EQ(out_[29], 5);
  const std::string png = (folder / "saved.png").string();
  ASSERT_EQ(SavePngFile(png.c_str(), 320, 480, original_.data()), 0);
  std::ifstream saved(png, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(saved)), {});
  ASSERT_EQ(static_cast<std::size_t>(size_), 46 + file.size());
  EXPECT_TRUE(std::equal(file.begin(), file.end(), out_.begin() + 46));
  std::ifstream kept(folder / "temp.png");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "keep me");
  fs::remove(png);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
  EXPECT_EQ(image_, original_);
}

TEST_F(ImageRecordApiTest, FailureCodes) {
  for (int compression : {1, 3, 4, -1, 6}) {
    int size = -7;
    EXPECT_EQ(Fir(out_, &size, compression), -13);
    EXPECT_EQ(size, -7);
    EXPECT_EQ(out_[0], 0xEE);
  }
  // The WSQ encoder fails, or its data do not fit width x height bytes: -1 with the outputs untouched.
  Seams().wsqEncode = [](auto&&...) { return core::Result<std::vector<std::uint8_t>>::Failure(-1); };
  EXPECT_EQ(Fir(out_, &size_, 2), -1);
  EXPECT_EQ(size_, -7);
  Seams().wsqEncode = [](core::GreyView image, float, const char*) -> core::Result<std::vector<std::uint8_t>> {
    return std::vector<std::uint8_t>(image.PixelCount() + 1, 1);
  };
  EXPECT_EQ(Fir(out_, &size_, 2), -1);
  EXPECT_EQ(out_[0], 0xEE);
  // The record step fails: "FIR is empty".
  EXPECT_EQ(Fir(out_, &size_, 0, 2), -1);
  EXPECT_EQ(out_[0], 0);
  EXPECT_EQ(size_, 0);
  // The PNG writer's codes. The branch writes to memory, so -106 (not a PNG), -107 (file not created) and the
  // readers' -111 .. -113 have no path here.
  struct PngCase {
    int writer;
    int expected;
  };
  for (PngCase c : {PngCase{-3, -108}, {-4, -109}, {-5, -110}, {-9, -114}}) {
    Seams().pngWriteMemory = [c](std::uint8_t**, int*, int, int, const std::uint8_t*, int) { return c.writer; };
    out_[0] = 0xEE;
    size_ = -7;
    EXPECT_EQ(Fir(out_, &size_, 5), c.expected);
    EXPECT_EQ(out_[0], 0xEE);
  }
  // A capacity of 200,000 for a raw 400 x 500 record.
  const auto big = Gradient(400, 500);
  std::vector<std::uint8_t> small(200000, 0xEE);
  EXPECT_EQ(GetFIRFromRaw(small, &size_, big.data(), 400, 500, 8, 500, 0, 1, 0, 0), -120);
  EXPECT_EQ(size_, 0);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

TEST_F(ImageRecordApiTest, FailingNfiqGivesQuality20) {
  Script(40, -1);
  ASSERT_EQ(Fir(out_, &size_, 0), 0);
  EXPECT_EQ(out_[39], 20);
  ASSERT_EQ(Template(out_, &size_, 0), 0);
  EXPECT_EQ(out_[26], 20);
}

TEST_F(ImageRecordApiTest, TemplateAndImageFromRecords) {
  ASSERT_EQ(Fir(out_, &size_, 2), 0);
  std::vector<std::uint8_t> wsqRecord(out_.begin(), out_.begin() + size_);
  std::vector<std::uint8_t> tpl(1024);
  int tplSize = 0;
  EXPECT_EQ(GetTemplateFromFIR(tpl, &tplSize, wsqRecord.data(), size_, 0, 3, 0, 0), 0);
  EXPECT_EQ(tplSize, 270);
  EXPECT_EQ(tpl[24], 3) << "the record's finger position";
  std::vector<std::uint8_t> pixels(320 * 480);
  int w = 0, h = 0, d = 0, r = 0;
  EXPECT_EQ(GetRawFromFIR(pixels, &w, &h, &d, &r, wsqRecord.data(), size_), 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(r, 500);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 1000, original_.begin()));

  ASSERT_EQ(Fir(out_, &size_, 0), 0);
  std::vector<std::uint8_t> rawRecord(out_.begin(), out_.begin() + size_);
  EXPECT_EQ(GetTemplateFromFIR(tpl, &tplSize, rawRecord.data(), size_, 0, 3, 0, 0), -1);
  EXPECT_EQ(tplSize, 0);
  EXPECT_EQ(GetRawFromFIR(pixels, &w, &h, &d, &r, rawRecord.data(), size_), -1);
  EXPECT_EQ(w + h + d + r, 0);
  rawRecord[0] = 0;
  EXPECT_EQ(GetTemplateFromFIR(tpl, &tplSize, rawRecord.data(), size_, 0, 3, 0, 0), -14);
  // A decoded image outside the size window fails at the template step.
  Seams().wsqDecode = [](std::span<const std::uint8_t>) -> core::Result<WsqImage> {
    WsqImage image;
    image.image = core::GreyImage{std::vector<std::uint8_t>(1200 * 200, 9), 1200, 200, 500};
    return image;
  };
  EXPECT_EQ(GetTemplateFromFIR(tpl, &tplSize, wsqRecord.data(), static_cast<int>(wsqRecord.size()), 0, 3, 0, 0),
            -1);
}

TEST_F(ProcessingApiTest, MinutiaeCountAndReduction) {
  auto record = MakeFmrBytes(40);
  record[26] = 80;
  int count = -7;
  EXPECT_EQ(CXGetMinutiaeCount(record.data(), static_cast<int>(record.size()), &count), 0);
  EXPECT_EQ(count, 40);
  auto noView = record;
  noView[22] = 0;
  EXPECT_EQ(CXGetMinutiaeCount(noView.data(), static_cast<int>(noView.size()), &count), -102);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(CXGetMinutiaeCount(record.data(), 27, &count), -102);
  EXPECT_EQ(CXGetMinutiaeCount(record.data(), 270, nullptr), -14);

  struct Case {
    int maxCount;
    int expected;
    int length;
  };
  for (Case c : {Case{0, 0, 30}, {10, 0, 90}, {40, 0, 270}, {99, 0, 270}, {-1, -102, 0}}) {
    std::vector<std::uint8_t> out(1024, 0xEE);
    int size = -7;
    EXPECT_EQ(ReduceMinutiaeCount(out, &size, record.data(), static_cast<int>(record.size()), c.maxCount),
              c.expected);
    EXPECT_EQ(size, c.length);
    if (c.expected == 0) {
      EXPECT_EQ(out[26], 80);
      EXPECT_EQ(out[27], std::min(c.maxCount, 40));
      EXPECT_TRUE(std::equal(out.begin() + 28, out.begin() + size - 2, record.begin() + 28));
    }
  }
  std::vector<std::uint8_t> garbage(20, 1);
  EXPECT_EQ(ReduceMinutiaeCount(out_, &size_, garbage.data(), 20, 5), -1);
  EXPECT_EQ(size_, 0);
  std::vector<std::uint8_t> small(100);
  EXPECT_EQ(ReduceMinutiaeCount(small, &size_, record.data(), 270, 40), -120);
}

TEST_F(ProcessingApiTest, TemplateFromMinutiaeCopiesTheCallersArray) {
  auto compact = MakeCompact(40);
  std::vector<CXFMinutia> before;
  for (int i = 0; i < 40; ++i) before.push_back(*compact->minutiae[i]);
  EXPECT_EQ(GetTemplateFromMinutiae(out_, &size_, 320, 480, 500, compact->minutiae, 0), -103);
  ASSERT_EQ(GetTemplateFromMinutiae(out_, &size_, 320, 480, 500, compact->minutiae, 40), 0);
  EXPECT_EQ(size_, 270);
  EXPECT_EQ(out_[24], 0);
  EXPECT_EQ(out_[26], 0);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(std::memcmp(compact->minutiae[i], &before[static_cast<std::size_t>(i)], sizeof(CXFMinutia)), 0);
  }
  std::vector<std::uint8_t> small(100, 0xEE);
  EXPECT_EQ(GetTemplateFromMinutiae(small, &size_, 320, 480, 500, compact->minutiae, 40), -120);
  EXPECT_EQ(small[0], 0xEE);
  EXPECT_EQ(GetTemplateFromMinutiae({}, &size_, 320, 480, 500, compact->minutiae, 40), -102);
  EXPECT_EQ(GetTemplateFromMinutiae(out_, &size_, 320, 480, 500, nullptr, 4), -14);
}

TEST_F(ProcessingApiTest, WsqEntryPoints) {
  std::vector<std::uint8_t> stream(200000, 0xEE);
  int length = 0;
  ASSERT_EQ(GetWsqFromRaw(stream, &length, image_.data(), 320, 480, 500), 0);
  EXPECT_EQ(length, 10 + 320 * 480 / 2);
  std::vector<std::uint8_t> pixels(320 * 480);
  int w = 0, h = 0, d = 0, p = 0, l = 0;
  EXPECT_EQ(GetRawFromWsq(pixels, &w, &h, &d, &p, &l, stream.data(), length), 0);
  EXPECT_EQ(w * h, 320 * 480);
  EXPECT_EQ(l, 1);
  EXPECT_EQ(GetRawFromWsq(pixels, &w, &h, &d, &p, &l, image_.data(), 100), -1);
  EXPECT_EQ(w + h + d + p + l, 0);
  std::vector<std::uint8_t> small(5000, 0xEE);
  EXPECT_EQ(GetWsqFromRaw(small, &length, image_.data(), 320, 480, 500), -120);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == 0; }));
  Seams().wsqEncode = [](auto&&...) { return core::Result<std::vector<std::uint8_t>>::Failure(-1); };
  EXPECT_EQ(GetWsqFromRaw(stream, &length, image_.data(), 320, 480, 500), -1);
}

TEST_F(ImageRecordApiTest, PlainEntryPoints) {
  std::vector<std::uint8_t> tpl(kMaxTemplateBytes);
  int tplSize = 0;
  ASSERT_EQ(CXGetTemplateFromRaw(tpl.data(), &tplSize, image_.data(), 320, 480, 8, 500, 0, 0, 3, 0, 0), 0);
  EXPECT_EQ(tplSize, 270);
  int count = 0;
  EXPECT_EQ(CXGetMinutiaeCount(tpl.data(), tplSize, &count), 0);
  EXPECT_EQ(count, 40);
  std::vector<std::uint8_t> reduced(kMaxTemplateBytes);
  int reducedSize = 0;
  EXPECT_EQ(CXReduceMinutiaeCount(reduced.data(), &reducedSize, tpl.data(), tplSize, 5), 0);
  EXPECT_EQ(reducedSize, 60);
  std::vector<std::uint8_t> fir(46 + 320 * 480);
  int firSize = 0;
  ASSERT_EQ(CXGetFIRFromRaw(fir.data(), &firSize, image_.data(), 320, 480, 8, 500, 0.75f, 2, 1, 0, 0), 0);
  EXPECT_EQ(CXGetTemplateFromFIR(tpl.data(), &tplSize, fir.data(), firSize, 0, 3, 10, 0), 0);
  EXPECT_EQ(tplSize, 90);
  std::vector<std::uint8_t> pixels(320 * 480);
  int w = 0, h = 0, d = 0, r = 0, l = 0;
  EXPECT_EQ(CXGetRawFromFIR(pixels.data(), &w, &h, &d, &r, fir.data(), firSize), 0);
  std::vector<std::uint8_t> wsq(320 * 480);
  int wsqLength = 0;
  EXPECT_EQ(CXGetWsqFromRaw(wsq.data(), &wsqLength, image_.data(), 320, 480, 500), 0);
  EXPECT_EQ(CXGetRawFromWsq(pixels.data(), &w, &h, &d, &r, &l, wsq.data(), wsqLength), 0);
  auto compact = MakeCompact(4);
  EXPECT_EQ(CXGetTemplateFromMinutiae(tpl.data(), &tplSize, 320, 480, 500, 9, 9, compact->minutiae, 4), 0);
  EXPECT_EQ(tplSize, 54);
  KitScript kit;
  BindKit(kit);
  std::vector<std::uint8_t> record(kFingerJetRecordBytes);
  int recordSize = 0;
  EXPECT_EQ(CXFExtract(record.data(), &recordSize, image_.data(), 320, 480, 8, 500, 0, 0, 60), 0);
  EXPECT_EQ(recordSize, 42);
  EXPECT_EQ(image_, original_);
}

}  // namespace
}  // namespace sarn::processing
