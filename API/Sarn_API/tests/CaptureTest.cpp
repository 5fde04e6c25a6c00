// Capture calls against the fake core: what each mode hands to the core and reads back, the argument checks and
// their boxes, the early returns, the inputs cleared after a capture, and the core's loading.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FakeCoreTest.h"
#include "platform/folders.h"

namespace sarn::api::testing {
namespace {

namespace fs = std::filesystem;
using fakecore::CurrentScript;
using fakecore::Script;

class CaptureTest : public FakeCoreTest {};

struct ModeCase {
  const char* name;
  std::function<void(ApiLibrary&)> capture;
  int mode;
  int generalise;
  bool sealingInputs;  // key, certificate and PID fragments handed over
};

TEST_F(CaptureTest, EachEntryRunsItsModeWithItsInputs) {
  const ModeCase cases[] = {
      {"feature", [](ApiLibrary& api) { api.GetFeature("user-1", 2); }, 0, 0, false},
      {"accrual", [](ApiLibrary& api) { api.GetFeatureAccrual("user-1", 2); }, 0, 1, false},
      {"encrypted",
       [](ApiLibrary& api) {
         api.EnableEncryption(1);
         api.SessionID("session");
         api.TimeStamp("stamp");
         api.GetFeature("user-1", 2);
       },
       1, 0, false},
      {"npci", [](ApiLibrary& api) { api.GetFeatureNPCIData(2); }, 2, 0, true},
      {"uidai", [](ApiLibrary& api) { api.GetFeatureUIDAIData(2); }, 3, 0, true},
      {"best finger", [](ApiLibrary& api) { api.GetFeatureBFDData(2); }, 4, 1, true},
      {"two finger", [](ApiLibrary& api) { api.GetFeatureTFAData(2, 1); }, 5, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ClearCalls();
    ApiLibrary api;
    c.capture(api);
    EXPECT_EQ(api.ErrorCode(), 0);
    EXPECT_EQ(LastArgument("SetDataRequestParameter"), std::to_string(c.mode));
    EXPECT_EQ(LastArgument("SetGeneralizationMode"), std::to_string(c.generalise));
    EXPECT_EQ(LastArgument("SetImageCompressionType"), "2");
    EXPECT_EQ(LastArgument("SetMessageHeader"), "SARN_API");
    EXPECT_EQ(LastArgument("SetFingerID"), "2");
    EXPECT_EQ(LastArgument("SetCalibrationCount"), "5");
    EXPECT_EQ(Called("SetKeyFileName"), c.sealingInputs);
    EXPECT_EQ(Called("SetCertificateFileName"), c.sealingInputs);
    EXPECT_EQ(Called("SetPidXMLVersion"), c.sealingInputs);
    EXPECT_EQ(Called("SetDemoXML"), c.sealingInputs);
    EXPECT_EQ(Called("ImageCapturingProcess"), true);
    EXPECT_STREQ(api.SerialNumber(), "FAKE-SERIAL-01");
    EXPECT_STREQ(api.ComputerMacID(), "02:00:00:00:00:01");
    EXPECT_STREQ(api.EncTimeStamp(), "2026-01-02T03:04:05");
    EXPECT_EQ(api.NFIQValue(), 2);
    if (c.sealingInputs) {
      EXPECT_EQ(LastArgument("SetKeyFileName"), (api.Folder() / "public.key").string());
      EXPECT_EQ(LastArgument("SetCertificateFileName"), (api.Folder() / "uidai_auth_stage.cer").string());
    }
  }
}

TEST_F(CaptureTest, EachModeFetchesWhatItProduced) {
  const Script& script = CurrentScript();
  {
    ApiLibrary api;
    api.GetFeature("user-1", 1);
    EXPECT_EQ(api.Feature(), Base64Of(script.templateBytes));
    EXPECT_STREQ(api.StringImage(), "");
    EXPECT_EQ(LastArgument("SetUserID"), "user-1");
  }
  {
    ApiLibrary api;
    api.GetFeatureAccrual("user-1", 1);
    EXPECT_EQ(api.Feature(), Base64Of(script.templateBytes));
    EXPECT_EQ(api.StringImage(), Base64Of(script.isoRecord));
    EXPECT_STREQ(api.SavedImagePath(), "/fake/saved.png");
  }
  {
    ApiLibrary api;
    api.EnableEncryption(1);
    api.SessionID("123456789012345678901234567890123456");
    api.TimeStamp("12345678901234567890123456789012");
    api.GetFeature("user-1", 1);
    EXPECT_EQ(api.ErrorCode(), 0);
    EXPECT_EQ(api.Feature(), Base64Of(script.encryptedTemplate));
    EXPECT_EQ(LastArgument("SetAppSessionID"), "123456789012345678901234567890123456 36");
    EXPECT_EQ(LastArgument("SetAppTimeStamp"), "12345678901234567890123456789012 32");
    EXPECT_EQ(LastArgument("SetCorvexKeyFileName"), (api.Folder() / "public.key").string());
  }
  {
    ApiLibrary api;
    api.GetFeatureNPCIData(1);
    EXPECT_STREQ(api.DE63Data(), "DE63");
    EXPECT_STREQ(api.DE127PartialData(), "DE127");
    EXPECT_STREQ(api.CXSessionKey(), "CX-KEY");
    EXPECT_STREQ(api.DataXML(), "");
  }
  {
    ApiLibrary api;
    api.GetFeatureUIDAIData(1);
    EXPECT_STREQ(api.DataXML(), "DATA-XML");
    EXPECT_STREQ(api.HmacXML(), "HMAC");
    EXPECT_STREQ(api.UIDAIEncSessionKey(), "UIDAI-KEY");
    EXPECT_STREQ(api.CXSessionKey(), "CX-KEY");
    EXPECT_STREQ(api.TerminalID(), "public");
    EXPECT_STREQ(api.UIDAICertExpiryDate(), "20301231");
    EXPECT_STREQ(api.Feature(), "");
  }
}

TEST_F(CaptureTest, TemplatesOutsideTheirSizeCountAsNone) {
  struct Case {
    int reported;
    bool fetched;
  } const cases[] = {{0, false}, {1, true}, {1024, true}, {1025, false}, {-3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    fakecore::ResetScript();
    fakecore::ClearCalls();
    CurrentScript().templateBytes = fakecore::TaggedTemplate('T', static_cast<std::size_t>(std::max(c.reported, 0)));
    CurrentScript().reportedTemplateSize = c.reported;
    ApiLibrary api;
    api.GetFeature("user-1", 1);
    EXPECT_EQ(std::string(api.Feature()).empty(), !c.fetched);
    EXPECT_EQ(Called("GetTemplateData "), c.fetched);  // the size is asked first
  }
}

TEST_F(CaptureTest, SecondCaptureReusesTheLoadedCoreAndReleasesTheOldInstance) {
  ApiLibrary api;
  api.GetFeature("user-1", 1);
  api.GetFeature("user-1", 1);
  EXPECT_EQ(Count("load"), 1);
  EXPECT_EQ(Count("unload"), 0);
  EXPECT_EQ(Count("SetCalibrationCount 1 5"), 1);
  EXPECT_EQ(Count("SetCalibrationCount 2 6"), 1);
  const int released = IndexOf("ReleaseCoreInstance 1");
  ASSERT_GE(released, 0);
  EXPECT_LT(released, IndexOf("CreateCoreInstance -> 2"));
  EXPECT_EQ(fakecore::LiveInstances(), 1);
}

TEST_F(CaptureTest, CaptureClearsItsInputsButKeepsWindowTitleAndSaveFlag) {
  ApiLibrary api;
  const fs::path folder = api.Folder() / "images";
  fs::create_directories(folder);
  const fs::path certificate = api.Folder() / "given.cer";
  std::ofstream(certificate) << "certificate\n";
  api.UIDAIXMLVersion("2.0");
  api.DemoXML("<Demo/>");
  api.PVXML("<Pv/>");
  api.UIDAICertFile(certificate.c_str());
  api.LocalFilePath(folder.c_str());
  api.WindowTitle("Title");
  api.SaveImage(2);
  api.IsGUIRequired(0);
  api.EnableLog(1);
  api.GetFeatureUIDAIData(4);
  ASSERT_EQ(api.ErrorCode(), 0);
  EXPECT_EQ(LastArgument("SetDemoXML"), "<Demo/>");
  EXPECT_EQ(LastArgument("SetCertificateFileName"), certificate.string());
  EXPECT_EQ(LastArgument("SetLocalFilePath"), folder.string() + "/");

  fakecore::ClearCalls();
  api.GetFeatureBFDData(5);
  EXPECT_EQ(LastArgument("SetPidXMLVersion"), "");
  EXPECT_EQ(LastArgument("SetDemoXML"), "");
  EXPECT_EQ(LastArgument("SetPvXML"), "");
  EXPECT_EQ(LastArgument("SetCertificateFileName"), (api.Folder() / "uidai_auth_stage.cer").string());
  EXPECT_EQ(LastArgument("SetLocalFilePath"), "");
  EXPECT_EQ(LastArgument("SetCoreLogger"), "0");
  EXPECT_EQ(LastArgument("SetFingerID"), "5");
  EXPECT_EQ(LastArgument("SetWindowTitle"), "Title");
  EXPECT_EQ(LastArgument("SetSaveImageMode"), "2");
  EXPECT_EQ(LastArgument("IsGUIRequired"), "0");

  api.EnableEncryption(1);
  api.SessionID("session");
  api.TimeStamp("stamp");
  api.GetFeature("user-1", 1);
  ASSERT_EQ(api.ErrorCode(), 0);
  api.EnableEncryption(1);
  api.GetFeature("user-1", 1);
  EXPECT_EQ(api.ErrorCode(), SARN_API_SESSION_ID_EMPTY);  // the session ID went with the capture
}

TEST_F(CaptureTest, SessionTextChecksReturnEarlyAndKeepTheInputs) {
  const std::string id36(36, 's');
  const std::string stamp32(32, 't');
  struct Case {
    std::string sessionId;
    std::string timeStamp;
    int code;
  } const cases[] = {
      {"", stamp32, SARN_API_SESSION_ID_EMPTY},       {id36 + "s", stamp32, SARN_API_SESSION_ID_TOO_LONG},
      {id36, "", SARN_API_TIME_STAMP_EMPTY},          {id36, stamp32 + "t", SARN_API_TIME_STAMP_TOO_LONG},
      {std::string(1023, 's'), stamp32, SARN_API_SESSION_ID_TOO_LONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    fakecore::ClearCalls();
    ApiLibrary api;
    api.EnableEncryption(1);
    api.SessionID(c.sessionId.c_str());
    api.TimeStamp(c.timeStamp.c_str());
    api.GetFeature("user-1", 1);
    EXPECT_EQ(api.ErrorCode(), c.code);
    EXPECT_FALSE(Called("load"));
    // The inputs stay: mending the one that failed lets the next capture run in the encrypted mode.
    api.SessionID(id36.c_str());
    api.TimeStamp(stamp32.c_str());
    api.GetFeature("user-1", 1);
    EXPECT_EQ(api.ErrorCode(), 0);
    EXPECT_EQ(LastArgument("SetDataRequestParameter"), "1");
  }
}

struct RefusalCase {
  const char* name;
  std::function<void(ApiLibrary&)> call;
  int code;
};

TEST_F(CaptureTest, RefusedArgumentsSetTheirCodeAndBoxWithoutTheCore) {
  const RefusalCase cases[] = {
      {"feature finger 11", [](ApiLibrary& a) { a.GetFeature("u", 11); }, SARN_API_INVALID_FINGER},
      {"feature finger -1", [](ApiLibrary& a) { a.GetFeature("u", -1); }, SARN_API_INVALID_FINGER},
      {"feature empty user", [](ApiLibrary& a) { a.GetFeature("", 2); }, SARN_API_INVALID_USER_ID},
      {"feature no user", [](ApiLibrary& a) { a.GetFeature(nullptr, 2); }, SARN_API_INVALID_USER_ID},
      {"feature user of 17", [](ApiLibrary& a) { a.GetFeature("12345678901234567", 2); }, SARN_API_INVALID_USER_ID},
      {"accrual empty user", [](ApiLibrary& a) { a.GetFeatureAccrual("", 2); }, SARN_API_INVALID_USER_ID},
      {"uidai finger 11", [](ApiLibrary& a) { a.GetFeatureUIDAIData(11); }, SARN_API_INVALID_FINGER},
      {"npci finger -1", [](ApiLibrary& a) { a.GetFeatureNPCIData(-1); }, SARN_API_INVALID_FINGER},
      {"best finger 0", [](ApiLibrary& a) { a.GetFeatureBFDData(0); }, SARN_API_INVALID_FINGER},
      {"two finger 0", [](ApiLibrary& a) { a.GetFeatureTFAData(0, 1); }, SARN_API_INVALID_FINGER},
      {"two finger attempt 5", [](ApiLibrary& a) { a.GetFeatureTFAData(3, 5); }, SARN_API_INVALID_ATTEMPT},
      {"two finger attempt 0", [](ApiLibrary& a) { a.GetFeatureTFAData(3, 0); }, SARN_API_INVALID_ATTEMPT},
      {"setter over its field", [](ApiLibrary& a) { a.DemoXML(std::string(1024, 'x').c_str()); },
       SARN_API_INPUT_TOO_LONG},
  };
  for (const bool gui : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (gui ? " with window" : " without window"));
      fakecore::ClearCalls();
      const std::size_t before = ApiLibrary::Boxes().size();
      ApiLibrary api;
      api.IsGUIRequired(gui ? 1 : 0);
      c.call(api);
      EXPECT_EQ(api.ErrorCode(), c.code);
      EXPECT_FALSE(Called("CreateCoreInstance"));
      const auto boxes = ApiLibrary::Boxes();
      if (gui) {
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), BoxOf(c.code));
      } else {
        EXPECT_EQ(boxes.size(), before);
      }
    }
  }
}

TEST_F(CaptureTest, FingerZeroIsTheUnknownPositionWhereTheRangeStartsAtZero) {
  ApiLibrary api;
  api.GetFeatureUIDAIData(0);
  EXPECT_EQ(api.ErrorCode(), 0);
  EXPECT_EQ(LastArgument("SetFingerID"), "0");
}

TEST_F(CaptureTest, MissingKeysAndCoreStopTheCaptureWithInformationBoxes) {
  struct Case {
    const char* name;
    CoreKind core;
    ApiFiles files;
    std::function<void(ApiLibrary&)> capture;
    int code;
    bool instanceMade;
  } const cases[] = {
      {"uidai without public key", CoreKind::kFake, {false, true, {}}, [](ApiLibrary& a) { a.GetFeatureUIDAIData(1); },
       SARN_API_PUBLIC_KEY_MISSING, true},
      {"encrypted without public key", CoreKind::kFake, {false, true, {}},
       [](ApiLibrary& a) {
         a.EnableEncryption(1);
         a.SessionID("s");
         a.TimeStamp("t");
         a.GetFeature("u", 1);
       },
       SARN_API_PUBLIC_KEY_MISSING, true},
      {"npci without certificate", CoreKind::kFake, {true, false, {}}, [](ApiLibrary& a) { a.GetFeatureNPCIData(1); },
       SARN_API_CERTIFICATE_MISSING, true},
      {"no core", CoreKind::kNone, {}, [](ApiLibrary& a) { a.GetFeature("u", 1); }, SARN_API_CORE_NOT_LOADED, false},
      {"core without capture", CoreKind::kWithoutCapture, {}, [](ApiLibrary& a) { a.GetFeatureUIDAIData(1); },
       SARN_API_CORE_NOT_LOADED, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ResetScript();
    fakecore::ClearCalls();
    const std::size_t before = ApiLibrary::Boxes().size();
    ApiLibrary api(c.core, c.files);
    c.capture(api);
    EXPECT_EQ(api.ErrorCode(), c.code);
    EXPECT_FALSE(Called("ImageCapturingProcess"));
    EXPECT_EQ(Called("CreateCoreInstance"), c.instanceMade);
    const auto boxes = ApiLibrary::Boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back(), BoxOf(c.code));
  }
}

TEST_F(CaptureTest, KeyAndCertificatePathsLongerThanTheirFieldsCountAsMissing) {
  fs::path deep;
  while (deep.string().size() < 1000) deep /= std::string(200, 'd');
  ApiLibrary api(CoreKind::kFake, {true, true, deep});
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(api.ErrorCode(), SARN_API_PUBLIC_KEY_MISSING);
  EXPECT_FALSE(Called("SetKeyFileName"));
  EXPECT_FALSE(Called("ImageCapturingProcess"));
}

TEST_F(CaptureTest, CoreLackingAnEntryIsUnloadedAgain) {
  ApiLibrary api(CoreKind::kWithoutCapture);
  api.GetFeature("u", 1);
  EXPECT_EQ(api.ErrorCode(), SARN_API_CORE_NOT_LOADED);
  EXPECT_EQ(Count("load"), 1);
  EXPECT_EQ(Count("unload"), 1);
}

TEST_F(CaptureTest, WindowSwitchReachesTheCoreOnlyAsZeroOrOne) {
  for (const int flag : {1, 0, 2, -1}) {
    SCOPED_TRACE(flag);
    fakecore::ClearCalls();
    ApiLibrary api;
    api.IsGUIRequired(flag);
    api.GetFeature("u", 1);
    EXPECT_EQ(LastArgument("IsGUIRequired"), flag == 1 ? "1" : "0");
  }
}

TEST_F(CaptureTest, CertificateTextIsWrittenPrivatelyOverWhateverHeldItsName) {
  const auto temporary = platform::folders::TemporaryFolder();
  ASSERT_TRUE(temporary);
  const fs::path file = *temporary / "certContent.cer";
  const fs::path target = *temporary / "elsewhere.txt";
  fs::remove_all(file);
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, file);

  ApiLibrary api;
  const std::string text = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
  api.UIDAICert(text.c_str());
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(api.ErrorCode(), 0);
  EXPECT_EQ(LastArgument("SetCertificateFileName"), file.string());
  ASSERT_FALSE(fs::is_symlink(file));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

TEST_F(CaptureTest, CertificateTextThatCannotBeWrittenIsAMissingCertificate) {
  const auto temporary = platform::folders::TemporaryFolder();
  ASSERT_TRUE(temporary);
  fs::remove_all(*temporary / "certContent.cer");
  fs::create_directories(*temporary / "certContent.cer" / "blocked");
  ApiLibrary api;
  api.UIDAICert("certificate text");
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(api.ErrorCode(), SARN_API_CERTIFICATE_MISSING);
  EXPECT_FALSE(Called("SetCertificateFileName"));
  EXPECT_FALSE(Called("ImageCapturingProcess"));
}

TEST_F(CaptureTest, GivenCertificatePathIsUsedAsItStands) {
  ApiLibrary api;
  const fs::path missing = api.Folder() / "absent.cer";
  api.UIDAICertFile(missing.c_str());
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(LastArgument("SetCertificateFileName"), missing.string());
  EXPECT_EQ(api.ErrorCode(), SARN_API_CERTIFICATE_MISSING);
}

TEST_F(CaptureTest, OverlongSetterTextRefusesCapturesUntilOneFits) {
  struct Case {
    const char* name;
    decltype(&::DemoXML) ApiLibrary::*setter;
    std::size_t longest;
  } const cases[] = {
      {"SessionID", &ApiLibrary::SessionID, 1023},         {"TimeStamp", &ApiLibrary::TimeStamp, 1023},
      {"UIDAIXMLVersion", &ApiLibrary::UIDAIXMLVersion, 1023}, {"DemoXML", &ApiLibrary::DemoXML, 1023},
      {"PVXML", &ApiLibrary::PVXML, 1023},                 {"UIDAICertFile", &ApiLibrary::UIDAICertFile, 1023},
      {"UIDAICert", &ApiLibrary::UIDAICert, 3071},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ClearCalls();
    ApiLibrary api;
    (api.*c.setter)(std::string(c.longest + 1, 'x').c_str());
    EXPECT_EQ(api.ErrorCode(), SARN_API_INPUT_TOO_LONG);
    api.GetFeatureBFDData(1);
    EXPECT_EQ(api.ErrorCode(), SARN_API_INPUT_TOO_LONG);
    EXPECT_FALSE(Called("CreateCoreInstance"));
    (api.*c.setter)(std::string(c.longest, 'x').c_str());
    api.GetFeatureBFDData(1);
    EXPECT_TRUE(Called("CreateCoreInstance"));
  }
}

TEST_F(CaptureTest, OverlongWindowTitleIsOnlyRefused) {
  ApiLibrary api;
  api.WindowTitle("First");
  api.WindowTitle(std::string(1024, 't').c_str());
  api.GetFeature("u", 1);
  EXPECT_EQ(api.ErrorCode(), 0);
  EXPECT_EQ(LastArgument("SetWindowTitle"), "First");
  api.WindowTitle("");
  api.GetFeature("u", 1);
  EXPECT_EQ(LastArgument("SetWindowTitle"), "");
}

TEST_F(CaptureTest, EmptySetterTextKeepsThePreviousOne) {
  ApiLibrary api;
  api.DemoXML("<Demo a=\"1\"/>");
  api.DemoXML("");
  api.DemoXML(nullptr);
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(LastArgument("SetDemoXML"), "<Demo a=\"1\"/>");
}

TEST_F(CaptureTest, LocalFolderTakesExistingFoldersAndFallsBackToTheDefault) {
  ApiLibrary api;
  const std::string corvex = (platform::folders::SystemFolder() / "CORVEX").string() + "/";
  EXPECT_EQ(api.LocalFilePath(nullptr), nullptr);
  // The saved file's name follows the folder text directly: the folder is kept with its closing separator.
  const fs::path bare = api.Folder().has_filename() ? api.Folder() : api.Folder().parent_path();
  const std::string folder = bare.string() + "/";
  EXPECT_STREQ(api.LocalFilePath(bare.c_str()), folder.c_str());
  EXPECT_STREQ(api.LocalFilePath(folder.c_str()), folder.c_str());
  EXPECT_STREQ(api.LocalFilePath(""), folder.c_str());
  EXPECT_STREQ(api.LocalFilePath(std::string(1024, 'f').c_str()), folder.c_str());
  EXPECT_STREQ(api.LocalFilePath((api.Folder() / "absent").c_str()), corvex.c_str());
}

TEST_F(CaptureTest, LocalFolderThatCannotTakeItsSeparatorChangesNothing) {
  ApiLibrary api;
  // A real folder whose path is 1,023 characters long, without and with its separator.
  const fs::path bare = api.Folder().has_filename() ? api.Folder() : api.Folder().parent_path();
  fs::path deep = bare;
  while (deep.string().size() < 1023 - 201) deep /= std::string(100, 'd');
  deep /= std::string(1023 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 1023u);
  fs::create_directories(deep);
  const std::string kept = bare.string() + "/";
  api.LocalFilePath(bare.c_str());
  EXPECT_STREQ(api.LocalFilePath(deep.c_str()), kept.c_str());
  const std::string within = deep.parent_path().string() + "/";
  EXPECT_STREQ(api.LocalFilePath(within.c_str()), within.c_str());
}

TEST_F(CaptureTest, SavingWithoutFolderUsesTheDefaultFolderWhereTheEntryApplies) {
  const std::string corvex = (platform::folders::SystemFolder() / "CORVEX").string() + "/";
  ApiLibrary api;
  api.SaveImage(1);
  api.GetFeatureAccrual("u", 1);
  EXPECT_EQ(LastArgument("SetLocalFilePath"), corvex);
  EXPECT_TRUE(fs::is_directory(corvex));
  api.GetFeatureBFDData(1);
  EXPECT_EQ(LastArgument("SetLocalFilePath"), "");
}

TEST_F(CaptureTest, FailedSessionStillReadsTheCoreAndClearsTheInputs) {
  CurrentScript().sessionResult = -851;
  ApiLibrary api;
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(api.ErrorCode(), -851);
  EXPECT_TRUE(Called("GetscnrSerialNumber"));
  EXPECT_TRUE(Called("GetEncTimeStamp"));
  fakecore::ClearCalls();
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(LastArgument("SetCalibrationCount"), "6");
}

TEST_F(CaptureTest, BmpImageOfTheLastCaptureIsANewText) {
  ApiLibrary api;
  char* none = api.GetBMPImageData();
  EXPECT_STREQ(none, "");
  std::free(none);
  api.GetFeature("u", 1);
  char* text = api.GetBMPImageData();
  EXPECT_EQ(text, Base64Of(CurrentScript().bmp));
  std::free(text);
  EXPECT_LT(IndexOf("GetBMPImageDataSize"), IndexOf("GetBMPImageData "));
}

TEST_F(CaptureTest, VersionIsTheLibrarysOwn) {
  ApiLibrary api;
  EXPECT_STREQ(api.VersionNumber(), "3.10.4.1");
  EXPECT_EQ(api.ErrorCode(), -1);
}

}  // namespace
}  // namespace sarn::api::testing
