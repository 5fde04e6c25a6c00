#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

class BestFingerBlock : public SealingTest {
 protected:
  void SetUp() override {
    SealingTest::SetUp();
    record_ = std::make_unique<BfdRecord>();
    std::memset(record_.get(), 0, sizeof(BfdRecord));
  }

  ByteString AddFinger(int position, std::size_t size, int nfiq, int attempts) {
    const ByteString tpl = MakeTemplate(size);
    std::memcpy(record_->templates[position - 1], tpl.data(), tpl.size());
    record_->lengths[position] = static_cast<std::int32_t>(size);
    record_->nfiq[position] = nfiq;
    record_->attempts[position] = attempts;
    return tpl;
  }

  static std::string Bio(int nfiq, int attempts, std::string_view name, const ByteString& tpl) {
    return "<Bio nfiq = \"" + std::to_string(nfiq) + "\" na =\"" + std::to_string(attempts) + "\" pos=\"" +
           std::string(name) + "\">" + Base64Of(tpl) + "</Bio>";
  }

  std::unique_ptr<BfdRecord> record_;
};

TEST_F(BestFingerBlock, FingersAreSealedInPositionOrderWithTheCoreFolderKey) {
  const ByteString index7 = AddFinger(7, 400, 2, 1);
  const ByteString index2 = AddFinger(2, 1024, 1, 3);
  const ByteString little10 = AddFinger(10, 33, 5, 2);
  record_->lengths[5] = -4;  // skipped, whatever its NFIQ says
  record_->nfiq[5] = 9;
  fields_->pidVersion.Assign("2.5");
  ASSERT_EQ(SealBestFingerBlock(*state_, *fields_, environment_, *record_), kSealOk);

  const std::string rbd = "<Rbd ts=\"" + TimeStamp() + "\" ver=\"2.5\"><Bios>" + Bio(1, 3, "RIGHT_INDEX", index2) +
                          Bio(2, 1, "LEFT_INDEX", index7) + Bio(5, 2, "LEFT_LITTLE", little10) + "</Bios></Rbd>";
  Secret(rbd);
  EXPECT_EQ(OpenText(fields_->dataXml.View()), rbd);
  EXPECT_EQ(testkit::BytesOf(OpenText(fields_->hmacXml.View())), ExpectedHmacPlain(rbd));
  EXPECT_EQ(OpenSessionKey(fields_->uidaiSessionKey.View(), Keys().uidai.privateKey), SessionKey());
  EXPECT_EQ(OpenSessionKey(fields_->cxSessionKey.View(), Keys().core.privateKey), SessionKey());
  EXPECT_EQ(fields_->cCertificateExpiryDate.View(), ExpectedExpiryDate());
  EXPECT_EQ(fields_->terminalId.View(), "public");
  EXPECT_TRUE(fields_->bfdXml.Empty());
}

TEST_F(BestFingerBlock, RecordWithoutFingersSealsEmptyBios) {
  ASSERT_EQ(SealBestFingerBlock(*state_, *fields_, environment_, *record_), kSealOk);
  EXPECT_EQ(OpenText(fields_->dataXml.View()), "<Rbd ts=\"" + TimeStamp() + "\" ver=\"2.0\"><Bios></Bios></Rbd>");
}

TEST_F(BestFingerBlock, EntryOver1024BytesIsRefusedBeforeAnyStep) {
  AddFinger(3, 100, 1, 1);
  record_->lengths[4] = 1025;
  EXPECT_EQ(SealBestFingerBlock(*state_, *fields_, environment_, *record_), kOutsideLimits);
  EXPECT_EQ(fields_->terminalId.View(), "public");
  ExpectNoSealedResults();
}

TEST_F(BestFingerBlock, NoCoreFolderMeansNoKeyFile) {
  state_->settings.coreFolder.Assign("");
  EXPECT_EQ(SealBestFingerBlock(*state_, *fields_, environment_, *record_), crypto::kKeyFileNotOpened);
  const auto lines = LogLines(CoreErrorLogFile());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(lines.back().find(']') + 1), "formCorvexEncryptedSessionKey failed");
  EXPECT_TRUE(fields_->dataXml.Empty());
}

TEST(BestFingerRecord, TemplateAccessorTakesPositionsOneToTen) {
  auto record = std::make_unique<BfdRecord>();
  std::memset(record.get(), 0, sizeof(BfdRecord));
  record->lengths[1] = 5;
  record->lengths[10] = 1024;
  record->lengths[0] = 7;
  EXPECT_EQ(BestFingerTemplate(*record, 1)->size(), 5u);
  EXPECT_EQ(BestFingerTemplate(*record, 10)->data(), record->templates[9]);
  EXPECT_FALSE(BestFingerTemplate(*record, 0).has_value());
  EXPECT_FALSE(BestFingerTemplate(*record, 11).has_value());
  EXPECT_FALSE(BestFingerTemplate(*record, 2).has_value());
}

}  // namespace
}  // namespace sarn::core::sealing::testing
