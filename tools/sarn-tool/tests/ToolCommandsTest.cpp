// sarn-tool run as a program on image files.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ImageFiles.h"
#include "fpgen/patterns.h"
#include "nbis/nbis.h"
#include "processing/ProcessingApi.h"

namespace sarn::tool {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

fs::path Work() { return fs::path(std::getenv("SARN_TEST_DIR")); }

ToolRun RunTool(const std::string& arguments) {
  const fs::path out = Work() / "stdout.txt";
  const fs::path err = Work() / "stderr.txt";
  // "--bounded-by-timeout" first runs the tool under a 20 s bound.
  std::string rest = arguments;
  std::string bound;
  if (rest.rfind("--bounded-by-timeout ", 0) == 0) {
    rest = rest.substr(std::string("--bounded-by-timeout ").size());
    bound = "timeout 20 ";
  }
  const std::string command = bound + std::string(SARN_TOOL_PATH) + " " + rest + " >" + out.string() + " 2>" +
                              err.string();
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out), e(err);
  std::stringstream so, se;
  so << o.rdbuf();
  se << e.rdbuf();
  run.out = so.str();
  run.err = se.str();
  return run;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

fpgen::GreyImage Finger(double rotation = 0.0) {
  std::vector<fpgen::patterns::MinutiaRequest> requests;
  for (int i = 0; i < 35; ++i) {
    requests.push_back({45.0 + 56.0 * (i % 5), 50.0 + 62.0 * (i / 5),
                        i % 2 == 0 ? fpgen::patterns::MinutiaType::Ending : fpgen::patterns::MinutiaType::Bifurcation,
                        1});
  }
  auto pattern = fpgen::patterns::Minutiae(320, 480, 30.0, 9.0, requests);
  return rotation == 0.0 ? pattern.image : fpgen::patterns::Rotate(pattern.image, rotation, 255);
}

fs::path WritePgm(const fpgen::GreyImage& finger, const char* name) {
  GreyImage image{finger.pixels, finger.width, finger.height};
  const fs::path file = Work() / name;
  WriteBytes(file, EncodePgm(image));
  return file;
}

bool RealDetectorLinked(const fpgen::GreyImage& image) {
  std::vector<unsigned char> pixels(image.pixels);
  MINUTIAE* minutiae = nullptr;
  int *q = nullptr, *d = nullptr, *lc = nullptr, *lf = nullptr, *hc = nullptr;
  int mw = 0, mh = 0, bw = 0, bh = 0, bd = 0;
  unsigned char* binarised = nullptr;
  const int result = get_minutiae(&minutiae, &q, &d, &lc, &lf, &hc, &mw, &mh, &binarised, &bw, &bh, &bd,
                                  pixels.data(), image.width, image.height, 8, 19.68503937007874, &lfsparms_V2);
  free_minutiae(minutiae);
  for (int* map : {q, d, lc, lf, hc}) std::free(map);
  std::free(binarised);
  return result == 0;
}

// An ISO/IEC 19794-2:2005 record as the kit writes it, checked field by field.
void CheckMinutiaeRecord(const std::vector<std::uint8_t>& r, int width, int height, int nfiq) {
  ASSERT_GE(r.size(), 30u);
  EXPECT_EQ(std::string(r.begin(), r.begin() + 8), std::string("FMR\0 20\0", 8));
  const std::size_t length = static_cast<std::size_t>(r[8]) << 24 | r[9] << 16 | r[10] << 8 | r[11];
  EXPECT_EQ(length, r.size());
  const int n = r[27];
  EXPECT_EQ(r.size(), 30u + 6u * n);
  EXPECT_EQ(r[14] << 8 | r[15], width);
  EXPECT_EQ(r[16] << 8 | r[17], height);
  EXPECT_EQ(r[18] << 8 | r[19], 197);
  EXPECT_EQ(r[20] << 8 | r[21], 197);
  EXPECT_EQ(r[22], 1);
  EXPECT_EQ(r[26], 120 - 20 * nfiq);
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* m = r.data() + 28 + 6 * i;
    const int type = m[0] >> 6;
    EXPECT_TRUE(type == 1 || type == 2) << i;
    EXPECT_LT((m[0] & 0x3F) << 8 | m[1], width) << i;
    EXPECT_LT((m[2] & 0x3F) << 8 | m[3], height) << i;
  }
  EXPECT_EQ(r[r.size() - 2], 0);
  EXPECT_EQ(r[r.size() - 1], 0);
}

TEST(ToolCommands, RefusedInputLeavesNoOutputFile) {
  const fs::path raw = Work() / "image.raw";
  WriteBytes(raw, std::vector<std::uint8_t>(320 * 480 - 1, 128));
  const fs::path out = Work() / "out.iso";
  ToolRun run = RunTool("template " + raw.string() + " " + out.string() + " --size 320 480");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(out));
  std::string pgm = "P5\n320 480\n65535\n" + std::string(320 * 480 * 2, 'x');
  const fs::path deep = Work() / "deep.pgm";
  std::ofstream(deep, std::ios::binary) << pgm;
  run = RunTool("fir " + deep.string() + " " + out.string() + " --compression 0");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("maxval"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));
  run = RunTool("fir " + WritePgm(Finger(), "f.pgm").string() + " " + out.string() + " --compression 1");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("CXGetFIRFromRaw failed: -13"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));
}

TEST(ToolCommands, ImageRecordsOfEachCompression) {
  const auto finger = Finger();
  const fs::path image = WritePgm(finger, "finger.pgm");
  const ToolRun nfiq = RunTool("nfiq " + image.string());
  ASSERT_EQ(nfiq.exitCode, 0) << nfiq.err;
  const int value = std::atoi(nfiq.out.c_str());
  ASSERT_GE(value, 1);
  ASSERT_LE(value, 5);

  const fs::path raw = Work() / "raw.fir";
  ASSERT_EQ(RunTool("fir " + image.string() + " " + raw.string() + " --compression 0").exitCode, 0);
  auto record = ReadBytes(raw);
  ASSERT_EQ(record.size(), 46u + 320 * 480);
  EXPECT_EQ(record[29], 0);
  EXPECT_EQ(record[39], 120 - 20 * value);
  EXPECT_TRUE(std::equal(finger.pixels.begin(), finger.pixels.end(), record.begin() + 46));

  const fs::path png = Work() / "png.fir";
  ASSERT_EQ(RunTool("fir " + image.string() + " " + png.string() + " --compression 5").exitCode, 0);
  record = ReadBytes(png);
  EXPECT_EQ(record[29], 5);
  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, record.data() + 46, record.size() - 46));
  decoded.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoded));
  ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels, finger.pixels);

#ifdef SARN_TOOL_HAVE_WSQ
  const fs::path wsq = Work() / "wsq.fir";
  ASSERT_EQ(RunTool("fir " + image.string() + " " + wsq.string()).exitCode, 0);
  record = ReadBytes(wsq);
  EXPECT_EQ(record[29], 2);
  std::vector<std::uint8_t> out(320 * 480);
  int w = 0, h = 0, d = 0, r = 0;
  ASSERT_EQ(CXGetRawFromFIR(out.data(), &w, &h, &d, &r, record.data(), static_cast<int>(record.size())), 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(r, 500);
#endif
}

TEST(ToolCommands, EnhanceWritesAPgmOfTheImageSize) {
  const fs::path out = Work() / "enhanced.pgm";
  const fs::path raw = Work() / "image.raw";
  WriteBytes(raw, Finger().pixels);
  const ToolRun run = RunTool("enhance " + raw.string() + " " + out.string() + " --size 320 480");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  GreyImage image;
  std::string error;
  ASSERT_TRUE(ReadImageFile(out.string(), std::nullopt, image, error)) << error;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 480);
}

TEST(ToolCommands, TemplatesMinutiaeAndComparison) {
  const auto finger = Finger();
  if (!RealDetectorLinked(finger)) {
    GTEST_SKIP() << "the NBIS detector is not linked yet";
  }
  const fs::path image = WritePgm(finger, "finger.pgm");
  const int nfiq = std::atoi(RunTool("nfiq " + image.string()).out.c_str());
  for (const char* route : {"", " --fingerjet"}) {
    const fs::path out = Work() / "finger.iso";
    const ToolRun run = RunTool("template " + image.string() + " " + out.string() + route);
    ASSERT_EQ(run.exitCode, 0) << route << run.err;
    CheckMinutiaeRecord(ReadBytes(out), 320, 480, nfiq);
  }
  const ToolRun minutiae = RunTool("minutiae " + image.string());
  ASSERT_EQ(minutiae.exitCode, 0);
  EXPECT_FALSE(minutiae.out.empty());

  const fs::path probe = Work() / "probe.iso";
  const fs::path gallery = Work() / "gallery.iso";
  ASSERT_EQ(RunTool("template " + image.string() + " " + probe.string()).exitCode, 0);
  ASSERT_EQ(RunTool("template " + WritePgm(Finger(4.0), "second.pgm").string() + " " + gallery.string()).exitCode,
            0);
  const ToolRun compare = RunTool("compare " + probe.string() + " " + gallery.string() + " " + probe.string());
  ASSERT_EQ(compare.exitCode, 0);
  std::istringstream scores(compare.out);
  int genuine = 0, self = 0;
  scores >> genuine >> self;
  EXPECT_GE(genuine, 35);
  EXPECT_GE(self, genuine);
}

// A one-view record of 20 minutiae as the kit writes it: 400 x 500 pixels at 197 pixels per centimetre.
std::vector<std::uint8_t> HandMadeRecord() {
  std::vector<std::uint8_t> r(28, 0);
  std::memcpy(r.data(), "FMR\0 20\0", 8);
  const std::uint8_t geometry[] = {0x01, 0x90, 0x01, 0xF4, 0, 197, 0, 197, 1};
  std::memcpy(r.data() + 14, geometry, sizeof geometry);
  r[27] = 20;
  for (int i = 0; i < 20; ++i) {
    const int x = 20 + 17 * i, y = 30 + 21 * i;
    r.insert(r.end(), {static_cast<std::uint8_t>(0x40 | x >> 8), static_cast<std::uint8_t>(x),
                       static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                       static_cast<std::uint8_t>(i * 11), 60});
  }
  r.insert(r.end(), {0, 0});
  r[10] = static_cast<std::uint8_t>(r.size() >> 8);
  r[11] = static_cast<std::uint8_t>(r.size());
  return r;
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

TEST(ToolCommands, ComparePictureShowsBothImagesAndTheComparisonsScore) {
  const auto finger = Finger();
  if (!RealDetectorLinked(finger)) {
    GTEST_SKIP() << "the NBIS detector is not linked yet";
  }
  const fs::path a = WritePgm(finger, "picture-a.pgm");
  const fs::path b = WritePgm(Finger(4.0), "picture-b.pgm");
  const fs::path picture = Work() / "comparison.png";
  const ToolRun run = RunTool("compare-picture " + a.string() + " " + b.string() + " " + picture.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The score printed is the kit's comparison of the two images' templates.
  const fs::path probe = Work() / "picture-a.iso", gallery = Work() / "picture-b.iso";
  ASSERT_EQ(RunTool("template " + a.string() + " " + probe.string()).exitCode, 0);
  ASSERT_EQ(RunTool("template " + b.string() + " " + gallery.string()).exitCode, 0);
  const int score = std::atoi(RunTool("compare " + probe.string() + " " + gallery.string()).out.c_str());
  EXPECT_GE(score, 35);
  int printed = -1, pairs = -1;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "score %d, %d correspondences", &printed, &pairs), 2) << run.out;
  EXPECT_EQ(printed, score);
  EXPECT_GE(pairs, 10);
  // An 8-bit RGB PNG of both images side by side on a contact sheet (8-pixel margins and gap).
  const std::vector<std::uint8_t> png = ReadBytes(picture);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(BigEndian32(png, 16), 8u + 320u + 8u + 320u + 8u);
  EXPECT_EQ(BigEndian32(png, 20), 8u + 480u + 8u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);

  const fs::path refused = Work() / "refused.png";
  EXPECT_NE(RunTool("compare-picture " + a.string() + " " + (Work() / "missing.pgm").string() + " " +
                    refused.string()).exitCode, 0);
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_NE(RunTool("compare-picture " + a.string() + " " + b.string()).exitCode, 0);
}

TEST(ToolCommands, CompareReportsFailureCodesAsScores) {
  const fs::path shortRecord = Work() / "short.iso";
  WriteBytes(shortRecord, std::vector<std::uint8_t>(27, 0));
  const ToolRun run = RunTool("compare " + shortRecord.string() + " " + shortRecord.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(shortRecord.string() + ": GetScore failed: -101"), std::string::npos) << run.err;
}

// Each destroyed header field makes a gallery file that is not a record: -101 for it, and exit 1 when no
// gallery file scored.
TEST(ToolCommands, CompareRefusesRecordsWithADestroyedHeader) {
  const auto good = HandMadeRecord();
  const fs::path probe = Work() / "probe.iso";
  WriteBytes(probe, good);
  const ToolRun intact = RunTool("compare " + probe.string() + " " + probe.string());
  ASSERT_EQ(intact.exitCode, 0) << intact.err;
  EXPECT_GE(std::atoi(intact.out.c_str()), 0);
  struct Case {
    const char* field;
    std::size_t offset;
    std::uint8_t value;
  };
  const std::vector<Case> cases = {{"magic", 1, 'X'},      {"version", 5, '3'}, {"length", 10, 0x7F},
                                   {"view count", 22, 0},  {"width", 14, 0},    {"height", 16, 0},
                                   {"resolution", 19, 0}};
  std::string galleries;
  for (const Case& c : cases) {
    auto bad = good;
    bad[c.offset] = c.value;
    if (c.offset == 14 || c.offset == 16) bad[c.offset + 1] = 0;
    if (c.offset == 19) bad[18] = 0;
    const fs::path file = Work() / (std::string("bad-") + std::to_string(c.offset) + ".iso");
    WriteBytes(file, bad);
    galleries += " " + file.string();
    const ToolRun run = RunTool("compare " + probe.string() + " " + file.string());
    EXPECT_EQ(run.out, "-101\n") << c.field;
    EXPECT_EQ(run.exitCode, 1) << c.field;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << c.field;
  }
  // Random bytes are no record either; one good gallery among bad ones is enough for success.
  std::mt19937 random(5);
  for (int i = 0; i < 5; ++i) {
    std::vector<std::uint8_t> bytes(200 + 37 * i);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const fs::path file = Work() / ("random-" + std::to_string(i) + ".iso");
    WriteBytes(file, bytes);
    galleries += " " + file.string();
  }
  const ToolRun none = RunTool("compare " + probe.string() + galleries);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, [&] {
    std::string lines;
    for (std::size_t i = 0; i < cases.size() + 5; ++i) lines += "-101\n";
    return lines;
  }());
  EXPECT_EQ(RunTool("compare " + probe.string() + galleries + " " + probe.string()).exitCode, 0);
}

// Inputs that are not regular files are refused at once, each failure once, naming the file and the reason.
TEST(ToolCommands, InputsThatAreNotRegularFilesAreRefusedWithTheirReason) {
  const fs::path fifo = Work() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = Work() / "folder";
  fs::create_directories(folder);
  const fs::path missing = Work() / "missing.pgm";
  const fs::path out = Work() / "out.any";
  struct Case {
    std::string arguments;
    fs::path input;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"nfiq " + fifo.string(), fifo, "not a regular file"},
      {"compare " + fifo.string() + " " + fifo.string(), fifo, "not a regular file"},
      {"wsq-decode " + fifo.string() + " " + out.string(), fifo, "not a regular file"},
      {"template " + folder.string() + " " + out.string(), folder, "not a regular file"},
      {"wsq-encode " + missing.string() + " " + out.string(), missing, "No such file or directory"},
  };
  for (const Case& c : cases) {
    // Bounded, so that a tool that waits on the FIFO fails the test rather than hanging it.
    const ToolRun run = RunTool("--bounded-by-timeout " + c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.err, "sarn-tool: " + c.input.string() + ": " + c.reason + "\n") << c.arguments;
    EXPECT_FALSE(fs::exists(out));
  }
}

// One message and one code for each kind of fault, from every command it concerns.
TEST(ToolCommands, MessagesAndCodesAreTheSameFromEveryCommand) {
  GreyImage tiny{std::vector<std::uint8_t>(64, 100), 8, 8};
  const fs::path small = Work() / "small.pgm";
  WriteBytes(small, EncodePgm(tiny));
  const std::string window = small.string() + ": an image of 8 x 8 is outside the size window";
  const fs::path out = Work() / "out.any";
  for (const std::string command : {"nfiq S", "minutiae S", "enhance S O", "fir S O", "template S O"}) {
    std::string arguments = command;
    arguments.replace(arguments.find('S'), 1, small.string());
    if (const auto o = arguments.find(" O"); o != std::string::npos) arguments.replace(o + 1, 1, out.string());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.err.rfind("sarn-tool: " + window, 0), 0u) << command << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << command;
  }
  const fs::path raw = Work() / "image.raw";
  WriteBytes(raw, std::vector<std::uint8_t>(64, 1));
  const ToolRun sized = RunTool("nfiq " + raw.string() + " --size 65535 65535");
  EXPECT_EQ(sized.exitCode, 1);
  EXPECT_NE(sized.err.find(raw.string() + ": an image of 65535 x 65535 is outside the size window"),
            std::string::npos) << sized.err;
  const fs::path wide = Work() / "wide.pgm";
  std::ofstream(wide, std::ios::binary) << "P5 65535 65535 255\n" << std::string(100, 'x');
  const ToolRun header = RunTool("nfiq " + wide.string());
  EXPECT_EQ(header.exitCode, 1);
  EXPECT_EQ(header.err.find("malformed"), std::string::npos) << header.err;
  EXPECT_NE(header.err.find(wide.string() + ": PGM pixel data is not 65535 x 65535 bytes"), std::string::npos)
      << header.err;

  const ToolRun badImage = RunTool("wsq-encode " + raw.string() + " " + out.string());
  EXPECT_EQ(badImage.exitCode, 1) << "a bad image is no usage error";
  EXPECT_NE(badImage.err.find(raw.string()), std::string::npos);
  const fs::path wsq = Work() / "bad.wsq";
  WriteBytes(wsq, std::vector<std::uint8_t>(64, 0xFF));
  const ToolRun badStream = RunTool("wsq-decode " + wsq.string() + " " + out.string());
  EXPECT_EQ(badStream.exitCode, 1);
  EXPECT_NE(badStream.err.find(wsq.string() + ": DecodeWsq failed"), std::string::npos) << badStream.err;

  const fs::path nowhere = Work() / "no-such-folder" / "out.pgm";
  const ToolRun unwritable = RunTool("enhance " + WritePgm(Finger(), "f.pgm").string() + " " + nowhere.string());
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
  EXPECT_NE(unwritable.err.find("cannot write " + nowhere.string()), std::string::npos) << unwritable.err;
  EXPECT_EQ(RunTool("nfiq").exitCode, 2);
  EXPECT_EQ(RunTool("nfiq " + raw.string() + " --size 0 8").exitCode, 2);
}

}  // namespace
}  // namespace sarn::tool
