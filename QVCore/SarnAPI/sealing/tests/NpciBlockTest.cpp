#include <gtest/gtest.h>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/NpciBlock.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

TEST(NpciPacking, De63CarriesTotalTagLengthAndText) {
  EXPECT_EQ(PackDe63(std::string(996, 'A'))->substr(0, 10), "1002001996");
  EXPECT_EQ(PackDe63(std::string(812, 'A'))->substr(0, 9), "818001812");
  EXPECT_EQ(*PackDe63("QUJD"), "10001004QUJD");
  EXPECT_EQ(PackDe63(std::string(998, 'A'))->size(), 4u + 6u + 998u);
  EXPECT_FALSE(PackDe63(std::string(999, 'A')).has_value());
}

TEST(NpciPacking, De127OfA2048BitKeyIs434Characters) {
  const std::string key(344, 'K');
  const std::string hmac(64, 'H');
  const auto de127 = PackDe127(key, "20270305", hmac);
  ASSERT_TRUE(de127.has_value());
  EXPECT_EQ(de127->size(), 434u);
  EXPECT_EQ(*de127, "001344" + key + "002008" + "20270305" + "003064" + hmac);
  EXPECT_TRUE(PackDe127(std::string(999, 'K'), "20270305", hmac).has_value());
  EXPECT_FALSE(PackDe127(std::string(1000, 'K'), "20270305", hmac).has_value());
}

// One sub-field: three tag digits, three length digits, the value.
struct SubField {
  std::string tag;
  std::string value;
};

std::vector<SubField> ParseSubFields(std::string_view element) {
  std::vector<SubField> fields;
  while (element.size() >= 6) {
    const std::size_t length = std::stoul(std::string(element.substr(3, 3)));
    if (element.size() < 6 + length) return {};
    fields.push_back({std::string(element.substr(0, 3)), std::string(element.substr(6, length))});
    element.remove_prefix(6 + length);
  }
  return element.empty() ? fields : std::vector<SubField>{};
}

class NpciBlock : public SealingTest {};

TEST_F(NpciBlock, ElementsCarryTheUidaiResultsAndTheFieldsTheyPackedAreCleared) {
  const ByteString tpl = MakeTemplate(300);
  PutTemplate(tpl);
  ASSERT_EQ(SealNpciBlock(*state_, *fields_, environment_), kSealOk);

  const std::string de63(fields_->de63.View());
  const std::size_t totalDigits = de63.find("001");
  ASSERT_NE(totalDigits, std::string::npos);
  EXPECT_EQ(std::stoul(de63.substr(0, totalDigits)), de63.size() - totalDigits);
  const auto data = ParseSubFields(std::string_view(de63).substr(totalDigits));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].tag, "001");
  const std::string pid = OpenText(data[0].value);
  Secret(pid);
  EXPECT_EQ(pid.rfind("<Pid ts=\"" + TimeStamp() + "\" ver=\"2.0\"><Bios><Bio type = \"FMR\" posh = \"RIGHT_INDEX\">", 0),
            0u);

  const auto parts = ParseSubFields(fields_->de127.View());
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].tag + parts[1].tag + parts[2].tag, "001002003");
  EXPECT_EQ(fields_->de127.Length(), 434u);
  EXPECT_EQ(OpenSessionKey(parts[0].value, Keys().uidai.privateKey), SessionKey());
  EXPECT_EQ(parts[1].value, ExpectedExpiryDate());
  EXPECT_EQ(testkit::BytesOf(OpenText(parts[2].value)), ExpectedHmacPlain(pid));

  EXPECT_TRUE(fields_->dataXml.Empty());
  EXPECT_TRUE(fields_->hmacXml.Empty());
  EXPECT_TRUE(fields_->cCertificateExpiryDate.Empty());
  EXPECT_EQ(fields_->uidaiSessionKey.View(), parts[0].value);
  EXPECT_EQ(OpenSessionKey(fields_->cxSessionKey.View(), Keys().partner.privateKey), SessionKey());
  EXPECT_EQ(fields_->terminalId.View(), "public");
}

TEST_F(NpciBlock, EmptyTemplateRunsNoStep) {
  EXPECT_EQ(SealNpciBlock(*state_, *fields_, environment_), kTemplateEmpty);
  EXPECT_TRUE(fields_->terminalId.Empty());
  ExpectNoSealedResults();
}

TEST_F(NpciBlock, DataXmlOf999CharactersOrMoreIsRefusedAndEmptied) {
  PutTemplate(MakeTemplate(600));  // its sealed PID text is well over 998 Base64 characters
  fields_->de63.Assign("earlier de63");
  fields_->de127.Assign("earlier de127");
  EXPECT_EQ(SealNpciBlock(*state_, *fields_, environment_), kNpciTooLong);
  EXPECT_TRUE(fields_->dataXml.Empty());
  EXPECT_EQ(fields_->de63.View(), "earlier de63");
  EXPECT_EQ(fields_->de127.View(), "earlier de127");
  EXPECT_FALSE(fields_->uidaiSessionKey.Empty());
  EXPECT_FALSE(fields_->hmacXml.Empty());
  const auto lines = LogLines(CoreErrorLogFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].find(']') + 1), "NPCI Data size exit the max limit");
}

TEST_F(NpciBlock, UidaiFailureLeavesBothElements) {
  PutTemplate(MakeTemplate(100));
  fields_->de63.Assign("earlier");
  state_->settings.certificatePath.Assign("");
  EXPECT_EQ(SealNpciBlock(*state_, *fields_, environment_), crypto::kCertificateNotOpenedForRsa);
  EXPECT_EQ(fields_->de63.View(), "earlier");
  EXPECT_TRUE(fields_->de127.Empty());
}

}  // namespace
}  // namespace sarn::core::sealing::testing
