// Whole sessions without the window through the exports, against SarnSvc with the CSD200 plug-in and the
// simulated scanner.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "BmpChecks.h"
#include "SessionFixture.h"
#include "TemplateChecks.h"
#include "instance/CoreModule.h"
#include "processing/GrayPng.h"
#include "processing/ProcessingApi.h"
#include "testkit/Openssl.h"

namespace sarn::core::session::testing {
namespace {

namespace fs = std::filesystem;

class Csd200Session : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    StartCsd200();
  }
};

int NfiqOf(const ByteString& pixels, int width, int height) {
  int nfiq = 0;
  EXPECT_EQ(CXGetNFIQValue(&nfiq, pixels.data(), width, height, 8, 500), kCxOk);
  return nfiq;
}

TEST_F(Csd200Session, SingleCaptureKeepsTheImpressionItsTemplateNfiqAndBmp) {
  NoWindow();
  ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();
  ASSERT_EQ(Width(), kCsdWidth);
  ASSERT_EQ(Height(), kCsdHeight);
  const ByteString image = Image();
  EXPECT_TRUE(std::ranges::equal(image, Impression(0)));
  csd200::testing_support::ExpectLibraryTemplate(Template(), image, kCsdWidth, kCsdHeight);
  EXPECT_EQ(GetImageQuality(core_), NfiqOf(image, kCsdWidth, kCsdHeight));
  ExpectBmpOf(Bmp(), image, kCsdWidth, kCsdHeight);
  EXPECT_EQ(GetISOImageDataSize(core_, nullptr), 0);
  EXPECT_EQ(IsExtractionFinish(core_), 1);
  char serial[128] = "untouched";
  EXPECT_STREQ(GetscnrSerialNumber(core_, serial), "CSD200-SIM-0001");
  EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Csd200Session, ThreeCapturesKeepTheChosenImpressionItsRecordAndSavedPng) {
  NoWindow(0, true);
  const fs::path folder = service::testing::FreshFolder("saved");
  SetSaveImageMode(core_, 2);
  SetLocalFilePath(core_, (folder.string() + "/").c_str());
  ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();
  const ByteString image = Image();
  int chosen = -1;
  for (int n = 0; n < 3; ++n) {
    if (std::ranges::equal(image, Impression(n))) chosen = n;
  }
  ASSERT_GE(chosen, 0) << "the kept image is none of the three impressions";
  EXPECT_EQ(GetImageQuality(core_), NfiqOf(image, kCsdWidth, kCsdHeight));
  csd200::testing_support::ExpectLibraryTemplate(Template(), image, kCsdWidth, kCsdHeight);
  ExpectBmpOf(Bmp(), image, kCsdWidth, kCsdHeight);

  const ByteString record = ImageRecord();
  ASSERT_GT(record.size(), 46u);
  ByteString decoded(200000);
  int width = 0, height = 0, depth = 0, ppi = 0;
  ASSERT_EQ(CXGetRawFromFIR(decoded.data(), &width, &height, &depth, &ppi, record.data(),
                            static_cast<int>(record.size())),
            kCxOk);
  EXPECT_EQ(width, kCsdWidth);
  EXPECT_EQ(height, kCsdHeight);

  char path[1536] = {};
  SavedImagePath(core_, path);
  const fs::path saved = path;
  EXPECT_EQ(saved.parent_path(), folder);
  EXPECT_TRUE(std::regex_match(saved.filename().string(), std::regex("[0-9]+[0-9A-F]{12}\\.png")));
  struct stat info {};
  ASSERT_EQ(stat(saved.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  int pngWidth = 0, pngHeight = 0;
  std::uint8_t* pixels = nullptr;
  ASSERT_EQ(ReadGrayPngFile(saved.c_str(), &pngWidth, &pngHeight, &pixels), kPngOk);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), pixels));
  std::free(pixels);
}

TEST_F(Csd200Session, ThreeCapturesSaveABmpFile) {
  NoWindow(0, true);
  const fs::path folder = service::testing::FreshFolder("saved");
  SetSaveImageMode(core_, 1);
  SetLocalFilePath(core_, (folder.string() + "/").c_str());
  ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();
  char path[1536] = {};
  SavedImagePath(core_, path);
  ASSERT_TRUE(fs::exists(path)) << path;
  struct stat info {};
  ASSERT_EQ(stat(path, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const ByteString file = testkit::ReadBytes(path);
  ASSERT_EQ(file.size(), 1078u + kCsdWidth * kCsdHeight);
  EXPECT_EQ(Le(file, 34, 4), 0u);  // the file leaves the image size out
  EXPECT_EQ(Le(file, 54 + 4 * 200, 4), 0x00C8C8C8u);
}

// Mode 3: the UIDAI block, opened with the openssl command line.
TEST_F(Csd200Session, UidaiBlockOfTheCaptureOpensWithOpenssl) {
  const auto uidai = testkit::MakeRsaKeyPair("uidai");
  const auto partner = testkit::MakeRsaKeyPair("partner");
  NoWindow(3);
  SetCertificateFileName(core_, uidai.certificate.c_str());
  SetKeyFileName(core_, partner.publicPem.c_str());
  SetFingerID(core_, 2);
  ASSERT_EQ(IsCertificateFileExist(core_), 0);
  ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();

  std::vector<char> text(200000);
  const auto field = [&](char* (*getter)(CoreHandle, char*)) { return std::string(getter(core_, text.data())); };
  const ByteString uidaiKey = testkit::RsaDecrypt(uidai.privateKey, testkit::Base64Decode(field(GetUidaiSessionKeyData)));
  const ByteString partnerKey = testkit::RsaDecrypt(partner.privateKey, testkit::Base64Decode(field(GetCXSessionKeyData)));
  ASSERT_EQ(uidaiKey.size(), 32u);
  EXPECT_EQ(uidaiKey, partnerKey);
  const ByteString pid = testkit::AesDecrypt(uidaiKey, testkit::Base64Decode(field(GetDataXmlData)));
  const std::string pidText(pid.begin(), pid.end());
  std::smatch bio;
  ASSERT_TRUE(std::regex_search(pidText, bio, std::regex("<Bio[^>]*>([^<]+)</Bio>"))) << pidText;
  EXPECT_EQ(testkit::Base64Decode(bio[1].str()), Template());
  const ByteString hmac = testkit::AesDecrypt(uidaiKey, testkit::Base64Decode(field(GetHmacXmlData)));
  const fs::path pidFile = testkit::WriteScratchFile("pid.xml", pidText);
  const auto digest = testkit::RunOpenssl({"dgst", "-sha256", "-binary", "-out", "pid.sha", pidFile.string()});
  ASSERT_EQ(digest.exitCode, 0);
  EXPECT_EQ(hmac, testkit::ReadBytes(testkit::ScratchFolder() / "pid.sha"));
}

TEST_F(Csd200Session, SecondSessionOnOneInstanceSealsAgain) {
  const auto uidai = testkit::MakeRsaKeyPair("uidai");
  NoWindow(3);
  SetCertificateFileName(core_, uidai.certificate.c_str());
  SetKeyFileName(core_, uidai.publicPem.c_str());
  std::vector<char> text(200000);
  std::vector<std::string> sealed;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();
    sealed.push_back(GetDataXmlData(core_, text.data()));
    const ByteString key = testkit::RsaDecrypt(uidai.privateKey,
                                               testkit::Base64Decode(GetUidaiSessionKeyData(core_, text.data())));
    const ByteString pid = testkit::AesDecrypt(key, testkit::Base64Decode(sealed.back()));
    EXPECT_NE(std::string(pid.begin(), pid.end()).find("<Bios>"), std::string::npos);
  }
  EXPECT_NE(sealed[0], sealed[1]) << "the second session sealed its own capture";
}

TEST_F(Csd200Session, BestFingerModeSealsNothingUntilFormBfdEncryption) {
  const auto core = testkit::MakeRsaKeyPair("core");
  const fs::path folder = service::testing::FreshFolder("core");
  fs::copy_file(core.publicPem, folder / "public.key");
  instance::Module().state.settings.coreFolder.Assign(folder.string());
  const auto uidai = testkit::MakeRsaKeyPair("uidai");
  SetCertificateFileName(core_, uidai.certificate.c_str());
  NoWindow(4);
  SetFingerID(core_, 2);
  ASSERT_EQ(ImageCapturingProcess(core_), 0) << service_->LogText();
  std::vector<char> text(200000);
  EXPECT_STREQ(GetDataXmlData(core_, text.data()), "");
  const ByteString tpl = Template();
  BfdRecord record{};
  std::copy(tpl.begin(), tpl.end(), record.templates[1]);
  record.lengths[2] = static_cast<int>(tpl.size());
  record.nfiq[2] = GetImageQuality(core_);
  record.attempts[2] = 1;
  ASSERT_EQ(FormBFDEncryption(core_, record), 0);
  const std::string data = GetDataXmlData(core_, text.data());
  ASSERT_FALSE(data.empty());
  const ByteString key = testkit::RsaDecrypt(core.privateKey,
                                             testkit::Base64Decode(GetCXSessionKeyData(core_, text.data())));
  const ByteString rbd = testkit::AesDecrypt(key, testkit::Base64Decode(data));
  EXPECT_EQ(std::string(rbd.begin(), rbd.end()).rfind("<Rbd", 0), 0u) << std::string(rbd.begin(), rbd.end());
}

TEST_F(Csd200Session, UidaiModeWithoutCertificateReportsTheBuilder) {
  NoWindow(3);
  const int result = ImageCapturingProcess(core_);
  EXPECT_EQ(result, -425) << service_->LogText();
}

}  // namespace
}  // namespace sarn::core::session::testing
