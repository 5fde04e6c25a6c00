// The export surface without a session: settings and their rules, texts that do not fit, NULL buffers, the key
// and certificate checks, matching, version, instances.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QVCore.h"
#include "image/ProcessingSeam.h"
#include "instance/CoreModule.h"
#include "instance/Registry.h"
#include "logging/Logger.h"
#include "platform/clock.h"
#include "platform/netinfo.h"
#include "platform/window.h"
#include "sealing/PartnerKeyPath.h"
#include "session/CaptureSession.h"
#include "testkit/Openssl.h"

namespace sarn::core {
namespace {

namespace fs = std::filesystem;

class Exports : public ::testing::Test {
 protected:
  void SetUp() override { core_ = CreateCoreInstance(); }
  void TearDown() override { ReleaseCoreInstance(core_); }
  CoreHandle core_ = nullptr;
  platform::window::ScopedBoxRecorder boxes_;
};

TEST_F(Exports, WindowTitleTakesNineteenCharactersAndKeepsTheOldOneOtherwise) {
  SetWindowTitle(core_, "1234567890123456789");
  EXPECT_EQ(instance::Module().state.settings.windowTitle.View(), "1234567890123456789");
  SetWindowTitle(core_, "12345678901234567890");
  SetWindowTitle(core_, nullptr);
  EXPECT_EQ(instance::Module().state.settings.windowTitle.View(), "1234567890123456789");
}

TEST_F(Exports, LoggerTypes) {
  struct Case {
    int type;
    int mask;
  };
  for (const Case& c : {Case{1, 15}, Case{3, 15}, Case{2, 8}, Case{0, 0}}) {
    SetCoreLogger(core_, c.type);
    EXPECT_EQ(logging::Logger::Mask(), c.mask) << c.type;
  }
}

TEST_F(Exports, GeneralisationModeOnlyOneIsThreeCaptures) {
  for (const auto& [mode, expected] : std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {0, 1}, {1, 3}, {-1, 1}}) {
    SetGeneralizationMode(core_, mode);
    EXPECT_EQ(instance::Module().state.settings.capturesExpected, expected) << mode;
  }
}

TEST_F(Exports, OverLongTextsEmptyTheFieldAndNeverCut) {
  const std::string longPath(1024, 'p');
  SetLocalFilePath(core_, "/kept/");
  SetLocalFilePath(core_, longPath.c_str());
  char out[2048] = "x";
  EXPECT_STREQ(GetLocalFilePath(core_, out), "");
  SetUserID(core_, "1234567890123456");
  SetUserID(core_, "12345678901234567");
  EXPECT_TRUE(instance::Module().state.settings.localFolder.Empty());
  SetMessageHeader(core_, "Caption");
  EXPECT_STREQ(GetMessageHeader(core_), "Caption");
  SetMessageHeader(core_, longPath.c_str());
  EXPECT_STREQ(GetMessageHeader(core_), "");
}

TEST_F(Exports, NullBuffersGiveNull) {
  EXPECT_EQ(GetTemplateData(core_, nullptr), nullptr);
  EXPECT_EQ(GetBMPImageData(core_, nullptr), nullptr);
  EXPECT_EQ(GetDataXmlData(core_, nullptr), nullptr);
  EXPECT_EQ(SavedImagePath(core_, nullptr), nullptr);
  EXPECT_EQ(GetLocalFilePath(core_, nullptr), nullptr);
  EXPECT_EQ(GetComputerMacID(core_, nullptr), nullptr);
  EXPECT_EQ(GetVersionNumber(nullptr), nullptr);
  EXPECT_EQ(GetBMPImageDataSize(core_, nullptr), 0);
}

TEST_F(Exports, VersionAndNewInstance) {
  char out[32] = {};
  EXPECT_STREQ(GetVersionNumber(out), "3.0.15.1");
  EXPECT_STREQ(GetDLLVersionNumber(core_, out), "3.0.15.1");
  EXPECT_EQ(GetFingerprintCapturedAttempt(core_), 0);
  std::vector<char> text(200000, 'x');
  EXPECT_STREQ(GetBFDDataXMLData(core_), "");
  EXPECT_STREQ(GetDataXmlData(core_, text.data()), "");
}

TEST_F(Exports, InstancesAreDistinctAndReleaseLeavesNoCurrentOne) {
  CoreHandle second = CreateCoreInstance();
  EXPECT_NE(second, core_);
  EXPECT_EQ(instance::Current().get(), second);
  ReleaseCoreInstance(core_);
  EXPECT_EQ(instance::Current(), nullptr);
  EXPECT_EQ(GetImageQuality(core_), -1) << "a released handle is not read";
  EXPECT_EQ(GetImageQuality(second), 0);
  core_ = second;
}

TEST_F(Exports, NewInstanceDiscardsTheResults) {
  instance::Module().state.results.templateData.Assign(std::vector<std::uint8_t>(10, 1));
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 10);
  CoreHandle second = CreateCoreInstance();
  EXPECT_EQ(GetTemplateDataSize(core_, nullptr), 0);
  ReleaseCoreInstance(second);
}

TEST_F(Exports, PublicKeyChecks) {
  const fs::path folder = std::getenv("SARN_TEST_DIR");
  const fs::path present = folder / "present.pem";
  testkit::WriteScratchFile("present.pem", "key");
  struct Case {
    const char* key;
    const char* partner;
    int result;
    const char* box;
  };
  const std::string missing = (folder / "missing.pem").string();
  const std::string here = (testkit::ScratchFolder() / "present.pem").string();
  const Case cases[] = {
      {"", "", -1, nullptr},
      {"", here.c_str(), 0, nullptr},
      {here.c_str(), "", 0, nullptr},
      {missing.c_str(), here.c_str(), -611, "Public key not found"},
      {here.c_str(), missing.c_str(), -611, "Corvex Public key not found"},
  };
  for (const Case& c : cases) {
    platform::window::ScopedBoxRecorder recorder;
    auto& settings = instance::Module().state.settings;
    settings.keyFile.Assign(c.key);
    settings.partnerKeyFile.Assign(c.partner);
    EXPECT_EQ(IsPublicKeyFileExist(core_), c.result) << c.key << " | " << c.partner;
    const auto boxes = recorder.Boxes();
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes[0].request.text, c.box);
    }
  }
}

TEST_F(Exports, CertificateContentIsWrittenPrivatelyAndUsed) {
  const auto pair = testkit::MakeRsaKeyPair("content");
  const auto pem = testkit::ReadBytes(pair.certificate);
  std::string text(pem.begin(), pem.end());
  EXPECT_EQ(IsCertificateFileExist(core_), -604);
  SetCertificateContent(core_, text.c_str());
  const fs::path file = fs::path(std::getenv("SARN_TEMP_DIR")) / "certContent.cer";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), text.size());
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(IsCertificateFileExist(core_), 0);
  EXPECT_EQ(IsCertificateFileExpired(core_), 0);
  EXPECT_EQ(instance::Module().state.settings.certificatePath.View(), file.string());
  EXPECT_FALSE(instance::Module().state.settings.coreFolder.Empty());
  SetCertificateFileName(core_, "/no/such.cer");
  EXPECT_EQ(IsCertificateFileExpired(core_), -612);
  const auto boxes = boxes_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].request.text, "Uidai Certificate not found");
  EXPECT_EQ(boxes[1].request.text, "Invalid Certificate File");
}

TEST_F(Exports, AdapterAddressAndSavedName) {
  platform::netinfo::ScopedAdapterAddress address(platform::netinfo::AdapterAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  char out[32] = {};
  EXPECT_STREQ(GetComputerMacID(core_, out), "00:1A:2B:3C:4D:5E");
  platform::clock::ScopedFixedClock clock(platform::clock::TimePoint(std::chrono::seconds(1700000000)));
  EXPECT_EQ("/img/" + session::SavedImageName(".png"), "/img/1700000000001A2B3C4D5E.png");
  platform::netinfo::ScopedAdapterAddress none(std::nullopt);
  char unchanged[32] = "unchanged";
  EXPECT_STREQ(GetComputerMacID(core_, unchanged), "unchanged");
  EXPECT_EQ(session::SavedImageName(".bmp"), "1700000000000000000000.bmp");
}

// Matching: the score's threshold and refused inputs, which never reach the matcher.
class CountingScore : public image::ProcessingCalls {
 public:
  int score = 0;
  int calls = 0;
  int Score(std::span<const std::uint8_t>, std::span<const std::uint8_t>) override {
    ++calls;
    return score;
  }
};

TEST_F(Exports, CompareFingerprintsThresholdAndRefusals) {
  CountingScore calls;
  image::ScopedProcessingCalls scoped(calls);
  const std::vector<unsigned char> tpl(40, 1);
  for (const auto& [score, result] : std::vector<std::pair<int, int>>{{35, 1}, {34, 0}, {200, 1}, {-3, 0}}) {
    calls.score = score;
    EXPECT_EQ(CompareFingerprints(tpl.data(), 40, tpl.data(), 40), result) << score;
  }
  const int before = calls.calls;
  EXPECT_EQ(CompareFingerprints(nullptr, 40, tpl.data(), 40), -11);
  EXPECT_EQ(CompareFingerprints(tpl.data(), -1, tpl.data(), 40), -11);
  EXPECT_EQ(GeneralizeTemplate(core_, nullptr, 4, tpl.data(), 40, tpl.data(), 40), -1);
  EXPECT_EQ(GeneralizeTemplate(core_, tpl.data(), 40, tpl.data(), -2, tpl.data(), 40), -1);
  EXPECT_EQ(calls.calls, before);
  calls.score = 10;
  EXPECT_EQ(GeneralizeTemplate(core_, tpl.data(), 40, tpl.data(), 40, tpl.data(), 40), -901);
}

TEST_F(Exports, FeatureKeyFolderAndCaptureImageOff) {
  const fs::path folder = testkit::ScratchFolder();
  fs::path keyFile;
  EXPECT_EQ(sealing::setFeatureKeyFolder(folder, keyFile), -611);
  EXPECT_EQ(keyFile, folder / "public.key");
  testkit::WriteScratchFile("public.key", "key");
  EXPECT_EQ(sealing::setFeatureKeyFolder(folder, keyFile), 0);

  EXPECT_EQ(session::CaptureImageOff(), 0);
  instance::Module().state.results.initialisationStatus = 1;
  EXPECT_EQ(session::CaptureImageOff(), 4);
}

TEST_F(Exports, SerialNumberOnlyWhenReady) {
  char out[128] = "unchanged";
  EXPECT_STREQ(GetscnrSerialNumber(core_, out), "unchanged");
  SetMaxImageToRecog(core_, 7);
  EXPECT_EQ(GetMaxImageToRecog(core_), 7);
}

}  // namespace
}  // namespace sarn::core
