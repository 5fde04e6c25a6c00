#include <gtest/gtest.h>

#include <algorithm>

#include "SealingFixture.h"
#include "sealing/Dispatchers.h"
#include "sealing/SealResult.h"

namespace sarn::core::sealing::testing {
namespace {

std::string Bio(std::string_view type, std::string_view name, const ByteString& tpl) {
  return "<Bio type = \"" + std::string(type) + "\" posh = \"" + std::string(name) + "\">" + Base64Of(tpl) +
         "</Bio>";
}

class TwoFingerBlock : public SealingTest {
 protected:
  std::string Pid(const std::string& bios) {
    const std::string pid = "<Pid ts=\"" + TimeStamp() + "\" ver=\"2.0\"><Bios>" + bios + "</Bios></Pid>";
    Secret(pid);
    return pid;
  }
};

TEST_F(TwoFingerBlock, WithoutPreviousAttemptOneBio) {
  const ByteString current = MakeTemplate(250);
  const TwoFingerInput input{current.data(), 250, nullptr, 0, 7};
  ASSERT_EQ(SealTwoFingerBlock(*state_, *fields_, environment_, input), kSealOk);
  const std::string pid = Pid(Bio("FMR", "RIGHT_INDEX", current));
  EXPECT_EQ(OpenText(fields_->dataXml.View()), pid);
  EXPECT_EQ(testkit::BytesOf(OpenText(fields_->hmacXml.View())), ExpectedHmacPlain(pid));
  EXPECT_EQ(OpenSessionKey(fields_->uidaiSessionKey.View(), Keys().uidai.privateKey), SessionKey());
  EXPECT_EQ(OpenSessionKey(fields_->cxSessionKey.View(), Keys().core.privateKey), SessionKey());
  EXPECT_EQ(fields_->cCertificateExpiryDate.View(), ExpectedExpiryDate());
  EXPECT_EQ(fields_->terminalId.View(), "public");
}

TEST_F(TwoFingerBlock, PreviousAttemptFollowsTheCurrentOneEvenAtTheSamePosition) {
  const ByteString current = MakeTemplate(120);
  const ByteString previous = MakeTemplate(90, false);
  for (const int previousFinger : {2, 6}) {
    const TwoFingerInput input{current.data(), 120, previous.data(), 90, previousFinger};
    ASSERT_EQ(SealTwoFingerBlock(*state_, *fields_, environment_, input), kSealOk);
    const std::string name = previousFinger == 2 ? "RIGHT_INDEX" : "LEFT_THUMB";
    EXPECT_EQ(OpenText(fields_->dataXml.View()), Pid(Bio("FMR", "RIGHT_INDEX", current) + Bio("FIR", name, previous)));
  }
}

TEST_F(TwoFingerBlock, RefusedInputs) {
  const ByteString tpl = MakeTemplate(80);
  struct Case {
    const char* what;
    TwoFingerInput input;
    int fingerId;
    std::int32_t code;
  };
  const Case cases[] = {
      {"no current template", {nullptr, 80, nullptr, 0, 0}, 2, kTemplateEmpty},
      {"empty current template", {tpl.data(), 0, nullptr, 0, 0}, 2, kTemplateEmpty},
      {"previous missing for its length", {tpl.data(), 80, nullptr, 10, 3}, 2, kOutsideLimits},
      {"previous position 11", {tpl.data(), 80, tpl.data(), 80, 11}, 2, kOutsideLimits},
      {"current position -1", {tpl.data(), 80, nullptr, 0, 0}, -1, kOutsideLimits},
      {"current over 2000 bytes", {tpl.data(), 2001, nullptr, 0, 0}, 2, kOutsideLimits},
  };
  for (const Case& c : cases) {
    SetUp();
    fields_->fingerId = c.fingerId;
    EXPECT_EQ(SealTwoFingerBlock(*state_, *fields_, environment_, c.input), c.code) << c.what;
    ExpectNoSealedResults();
  }
}

TEST_F(TwoFingerBlock, PreviousPositionIsIgnoredWithoutAPreviousTemplate) {
  const ByteString tpl = MakeTemplate(80);
  EXPECT_EQ(SealTwoFingerBlock(*state_, *fields_, environment_, {tpl.data(), 80, nullptr, 0, 42}), kSealOk);
}

TEST_F(TwoFingerBlock, StepFailureWritesTheRunsLoggerLine) {
  const ByteString tpl = MakeTemplate(80);
  state_->settings.coreFolder.Assign("");
  EXPECT_EQ(SealTwoFingerBlock(*state_, *fields_, environment_, {tpl.data(), 80, nullptr, 0, 0}),
            crypto::kKeyFileNotOpened);
  const auto lines = LogLines(LoggerFile());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("ERROR   ::=> $QVCore$ formCorvexEncryptedSessionKey function failed") !=
                                   std::string::npos;
                          }),
            1);
}

}  // namespace
}  // namespace sarn::core::sealing::testing
