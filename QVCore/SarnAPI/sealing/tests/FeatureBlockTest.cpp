#include <gtest/gtest.h>

#include <algorithm>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/FeatureTlv.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

TEST(DecimalToHexadecimal, BigEndianWithinItsWidth) {
  EXPECT_EQ(DecimalToHexadecimal(0, 2), (crypto::Bytes{0x00, 0x00}));
  EXPECT_EQ(DecimalToHexadecimal(0xFFFF, 2), (crypto::Bytes{0xFF, 0xFF}));
  EXPECT_EQ(DecimalToHexadecimal(0x01CE, 2), (crypto::Bytes{0x01, 0xCE}));
  EXPECT_EQ(DecimalToHexadecimal(0x10000, 2), std::nullopt);
  EXPECT_EQ(DecimalToHexadecimal(-1, 2), (crypto::Bytes{0xFF, 0xFF}));
  EXPECT_EQ(DecimalToHexadecimal(0x2A, 1), (crypto::Bytes{0x2A}));
  EXPECT_EQ(DecimalToHexadecimal(0x100, 1), std::nullopt);
}

TEST(DeviceOfKind, ModelsAndDefaultSerials) {
  EXPECT_EQ(DeviceOfKind(0).model, "CSD200");
  EXPECT_EQ(DeviceOfKind(1).serial, "SA0000000");
  EXPECT_EQ(DeviceOfKind(4).serial, "00000000");
  EXPECT_EQ(DeviceOfKind(5).model, "eikonTOUCH");
  EXPECT_EQ(DeviceOfKind(2).model, "");
  EXPECT_EQ(DeviceOfKind(-1).serial, "");
}

// A block read back element by element.
class TlvReader {
 public:
  explicit TlvReader(ByteString bytes) : bytes_(std::move(bytes)) {}
  std::size_t Number16() {
    const std::size_t value = static_cast<std::size_t>(bytes_.at(at_) << 8 | bytes_.at(at_ + 1));
    at_ += 2;
    return value;
  }
  ByteString Element(std::uint8_t tag) {
    EXPECT_EQ(bytes_.at(at_), tag);
    ++at_;
    const std::size_t length = Number16();
    const ByteString value(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + length));
    at_ += length;
    return value;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  ByteString bytes_;
  std::size_t at_ = 0;
};

ByteString Concat(std::initializer_list<ByteString> parts) {
  ByteString all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class FeatureBlock : public SealingTest {
 protected:
  void SetUp() override {
    SealingTest::SetUp();
    state_->settings.dataRequestMode = state::kModeFeature;
    state_->results.scannerKindShown = 0;
    fields_->userId.Assign("ab123");
    fields_->appTimeStamp = "2027-03-05T14:07:09";
    fields_->appSessionId = "123e4567-e89b-12d3-a456-426614174000";
  }

  // The expected inner block of the mode-1 example, written out byte by byte.
  static ByteString ExampleInnerBlock(const ByteString& tpl, std::string_view user, std::string_view model,
                                      std::string_view serial) {
    auto header = [](std::uint8_t tag, std::size_t length) {
      return ByteString{tag, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    };
    auto text = [](std::string_view value) { return testkit::BytesOf(value); };
    const std::string ts = "2027-03-05T14:07:09";
    const std::string sid = "123e4567-e89b-12d3-a456-426614174000";
    return Concat({header(0x0B, 12 + 11 + tpl.size()), header(0x15, 3), text("FMR"), header(0x16, 11),
                   text("RIGHT_INDEX"), header(0x17, tpl.size()), tpl, header(0x0C, 9 + user.size() + 19 + 36),
                   header(0x1F, user.size()), text(user), header(0x20, 19), text(ts), header(0x21, 36), text(sid),
                   header(0x0D, 6 + model.size() + serial.size()), header(0x29, model.size()), text(model),
                   header(0x2A, serial.size()), text(serial)});
  }

  // Opens a mode-1 outer block: checks its total, its key and its digest, returns the inner block.
  ByteString OpenFeatureBlock(const ByteString& block) {
    TlvReader reader(block);
    EXPECT_EQ(reader.Number16(), block.size());
    EXPECT_EQ(testkit::RsaDecrypt(Keys().partner.privateKey, reader.Element(1)), SessionKey());
    const ByteString ciphertext = reader.Element(2);
    const ByteString hash = reader.Element(3);
    EXPECT_TRUE(reader.AtEnd());
    const ByteString inner = testkit::AesDecrypt(SessionKey(), ciphertext);
    Secret(inner);
    EXPECT_EQ(hash, testkit::Digest("sha512", inner));
    return inner;
  }

  static ByteString Copy(std::span<const std::uint8_t> bytes) { return ByteString(bytes.begin(), bytes.end()); }
};

TEST_F(FeatureBlock, TemplateBlockOfTheWorkedExampleIsByteExact) {
  const ByteString tpl = MakeTemplate(462);
  PutTemplate(tpl);
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kTemplateEmpty);  // one-capture session: no image record
  EXPECT_EQ(result.outcome, kSealOk);

  const ByteString block = Copy(state_->results.encryptedTemplate.Bytes());
  ASSERT_EQ(block.size(), 923u);
  EXPECT_EQ(ByteString(block.begin(), block.begin() + 5), (ByteString{0x03, 0x9B, 0x01, 0x01, 0x00}));
  EXPECT_EQ(ByteString(block.begin() + 261, block.begin() + 264), (ByteString{0x02, 0x02, 0x50}));
  EXPECT_EQ(ByteString(block.begin() + 856, block.begin() + 859), (ByteString{0x03, 0x00, 0x40}));

  const ByteString expectedInner = ExampleInnerBlock(tpl, "ab123", "CSD200", "000000000");
  ASSERT_EQ(expectedInner.size(), 584u);
  EXPECT_EQ(ByteString(expectedInner.begin(), expectedInner.begin() + 6),
            (ByteString{0x0B, 0x01, 0xE5, 0x15, 0x00, 0x03}));
  EXPECT_EQ(OpenFeatureBlock(block), expectedInner);
  EXPECT_EQ(ByteString(block.begin() + 264, block.begin() + 856), testkit::AesEncrypt(SessionKey(), expectedInner));

  EXPECT_EQ(state_->results.templateData.Length(), 462u);
  EXPECT_EQ(Copy(state_->results.templateData.Bytes()), ByteString(462, 0));
  EXPECT_TRUE(fields_->userId.Empty());
  EXPECT_TRUE(fields_->serialNumber.Empty());
  EXPECT_EQ(state_->results.encryptedImage.Length(), 0u);
}

TEST_F(FeatureBlock, ScannerKindsGiveTheirModelAndSerial) {
  struct Case {
    int kind;
    std::string_view model;
    std::string_view serial;
  };
  for (const Case& c : {Case{4, "FM220", "00000000"}, Case{2, "", ""}, Case{1, "QV100", "SA0000000"}}) {
    SetUp();
    const ByteString tpl = MakeTemplate(200);
    PutTemplate(tpl);
    state_->results.scannerKindShown = c.kind;
    SealFeatureBlocks(*state_, *fields_, environment_);
    EXPECT_EQ(OpenFeatureBlock(Copy(state_->results.encryptedTemplate.Bytes())),
              ExampleInnerBlock(tpl, "ab123", c.model, c.serial))
        << c.kind;
  }
}

TEST_F(FeatureBlock, ThreeCaptureModeAlsoSealsTheImageRecordWithoutTheUserId) {
  state_->settings.threeCaptureMode = true;
  PutTemplate(MakeTemplate(300));
  ByteString record = MakeTemplate(20000, false);
  ASSERT_TRUE(state_->results.imageRecord.Assign(record));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kSealOk);
  EXPECT_EQ(result.outcome, kSealOk);
  const ByteString inner = OpenFeatureBlock(Copy(state_->results.encryptedImage.Bytes()));
  TlvReader reader(inner);
  TlvReader data(reader.Element(0x0B));
  EXPECT_EQ(data.Element(0x15), testkit::BytesOf("FIR"));
  data.Element(0x16);
  EXPECT_EQ(data.Element(0x17), record);
  TlvReader person(reader.Element(0x0C));
  EXPECT_TRUE(person.Element(0x1F).empty());  // the template block has cleared the user id
  EXPECT_EQ(Copy(state_->results.imageRecord.Bytes()), record);
}

TEST_F(FeatureBlock, BlocksOverTheirLimitsChangeNothing) {
  const ByteString tpl = MakeTemplate(700);  // X = 822, block 1,163 bytes: over the 1,024-byte buffer
  PutTemplate(tpl);
  ASSERT_TRUE(state_->results.encryptedTemplate.Assign(ByteString(10, 0xEE)));
  state_->settings.threeCaptureMode = true;
  const ByteString record = MakeTemplate(65500, false);  // its block exceeds 16-bit lengths
  ASSERT_TRUE(state_->results.imageRecord.Assign(record));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kOutsideLimits);
  EXPECT_EQ(result.outcome, kOutsideLimits);
  EXPECT_EQ(Copy(state_->results.templateData.Bytes()), tpl);
  EXPECT_EQ(Copy(state_->results.encryptedTemplate.Bytes()), ByteString(10, 0xEE));
  EXPECT_EQ(state_->results.encryptedImage.Length(), 0u);
  EXPECT_EQ(Copy(state_->results.imageRecord.Bytes()), record);
  EXPECT_EQ(fields_->userId.View(), "ab123");
  EXPECT_TRUE(fields_->serialNumber.Empty());
}

TEST_F(FeatureBlock, LargestTemplateThatFitsTheBuffer) {
  // 256 + C + 75 <= 1,024 leaves C = 688 at most, so X <= 687: a template of 565 bytes.
  PutTemplate(MakeTemplate(565));
  EXPECT_EQ(SealFeatureBlocks(*state_, *fields_, environment_).outcome, kSealOk);
  EXPECT_EQ(state_->results.encryptedTemplate.Length(), 1019u);
  SetUp();
  PutTemplate(MakeTemplate(566));
  EXPECT_EQ(SealFeatureBlocks(*state_, *fields_, environment_).outcome, kOutsideLimits);
}

TEST_F(FeatureBlock, FailuresOfTheSteps) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::int32_t code;
  };
  const Case cases[] = {
      {"no template", [] {}, kTemplateEmpty},
      {"position 11", [this] { fields_->fingerId = 11; }, kOutsideLimits},
      {"missing key file", [this] { state_->settings.partnerKeyFile.Assign("/nonexistent/public.key"); },
       crypto::kKeyFileNotOpened},
      {"failed draw", [this] { environment_.random = [](auto) { return false; }; }, crypto::kRandomDrawFailed},
  };
  for (const Case& c : cases) {
    SetUp();
    if (std::string_view(c.what) != "no template") PutTemplate(MakeTemplate(100));
    c.spoil();
    EXPECT_EQ(SealFeatureBlocks(*state_, *fields_, environment_).outcome, c.code) << c.what;
    EXPECT_EQ(state_->results.encryptedTemplate.Length(), 0u) << c.what;
  }
}

TEST_F(FeatureBlock, ThreeCaptureOutcomeIsTheFirstFailingBlock) {
  state_->settings.threeCaptureMode = true;
  ASSERT_TRUE(state_->results.imageRecord.Assign(MakeTemplate(1000, false)));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);  // no template
  EXPECT_EQ(result.formValue, kSealOk);
  EXPECT_EQ(result.outcome, kTemplateEmpty);
  EXPECT_GT(state_->results.encryptedImage.Length(), 0u);
}

TEST_F(FeatureBlock, OtherModesBuildNothing) {
  PutTemplate(MakeTemplate(100));
  state_->settings.dataRequestMode = 3;
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, -1);
  EXPECT_EQ(result.outcome, -1);
  EXPECT_EQ(state_->results.encryptedTemplate.Length(), 0u);
}

class GdxBlock : public FeatureBlock {
 protected:
  void SetUp() override {
    FeatureBlock::SetUp();
    state_->settings.dataRequestMode = state::kModeFeatureGdx;
  }

  // Opens a mode-6 block: total, the session element with key, id and time stamp; returns the plaintext.
  ByteString OpenGdxBlock(const ByteString& block) {
    TlvReader reader(block);
    EXPECT_EQ(reader.Number16(), block.size());
    const ByteString session = testkit::RsaDecrypt(Keys().partner.privateKey, reader.Element(1));
    TlvReader element(session);
    EXPECT_EQ(element.Element(11), SessionKey());
    EXPECT_EQ(element.Element(12), testkit::BytesOf(fields_->appSessionId));
    EXPECT_EQ(element.Element(13), testkit::BytesOf(fields_->appTimeStamp));
    EXPECT_TRUE(element.AtEnd());
    const ByteString ciphertext = reader.Element(2);
    EXPECT_TRUE(reader.AtEnd());
    return testkit::AesDecrypt(SessionKey(), ciphertext);
  }
};

TEST_F(GdxBlock, OneCaptureModeSealsTheTemplateAndLeavesTheRecord) {
  const ByteString tpl = MakeTemplate(400);
  PutTemplate(tpl);
  const ByteString record = MakeTemplate(5000, false);
  ASSERT_TRUE(state_->results.imageRecord.Assign(record));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kSealOk);
  const ByteString block = Copy(state_->results.encryptedTemplate.Bytes());
  EXPECT_EQ(block.size(), 256u + 416u + 8u);
  EXPECT_EQ(OpenGdxBlock(block), tpl);
  EXPECT_EQ(Copy(state_->results.imageRecord.Bytes()), record);
  EXPECT_EQ(Copy(state_->results.templateData.Bytes()), tpl);
}

TEST_F(GdxBlock, ThreeCaptureModeReplacesTheImageRecord) {
  state_->settings.threeCaptureMode = true;
  PutTemplate(MakeTemplate(400));
  const ByteString record = MakeTemplate(30000, false);
  ASSERT_TRUE(state_->results.imageRecord.Assign(record));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kSealOk);
  EXPECT_EQ(result.outcome, kSealOk);
  const ByteString block = Copy(state_->results.imageRecord.Bytes());
  EXPECT_EQ(block.size(), 256u + 30016u + 8u);
  EXPECT_EQ(OpenGdxBlock(block), record);
}

TEST_F(GdxBlock, RecordOverSixteenBitLengthsIsLeftAsItIs) {
  state_->settings.threeCaptureMode = true;
  const ByteString tpl = MakeTemplate(100);
  PutTemplate(tpl);
  const ByteString record = MakeTemplate(65520, false);  // ciphertext 65,536 bytes
  ASSERT_TRUE(state_->results.imageRecord.Assign(record));
  const FeatureSealing result = SealFeatureBlocks(*state_, *fields_, environment_);
  EXPECT_EQ(result.formValue, kOutsideLimits);
  EXPECT_EQ(result.outcome, kOutsideLimits);
  EXPECT_EQ(Copy(state_->results.imageRecord.Bytes()), record);
  EXPECT_EQ(OpenGdxBlock(Copy(state_->results.encryptedTemplate.Bytes())), tpl);
}

TEST_F(GdxBlock, OverLongSessionElementFailsInTheRsaStep) {
  PutTemplate(MakeTemplate(100));
  fields_->appSessionId = std::string(300, 's');
  EXPECT_EQ(SealFeatureBlocks(*state_, *fields_, environment_).outcome, crypto::kRsaEncryptFailed);
  EXPECT_EQ(state_->results.encryptedTemplate.Length(), 0u);
}

}  // namespace
}  // namespace sarn::core::sealing::testing
