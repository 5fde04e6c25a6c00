// A COM client of the public API library, with the kit's COM layer and ICorvex.h only: registration by
// sarn-regsvr into a private registry, activation by ProgID, every member by vtable (C++ and C forms) and by
// Invoke, the members' own rules, unregistration and DllCanUnloadNow. The library sits beside the fake core.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeCoreControl.h"
#include "ICorvex.h"
#include "platform/com.h"
#include "platform/testing/ScopedEnvironment.h"

namespace fs = std::filesystem;
namespace com = sarn::platform::com;
namespace fake = sarn::api::fakecore;
using sarn::platform::testing::ScopedEnvironment;
using sarn::platform::testing::TestScratchFolder;

namespace {

struct BstrFree {
  void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

Bstr MakeBstr(std::u16string_view text) { return Bstr(SysAllocStringLen(text.data(), text.size())); }
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

int RunRegsvr(const std::string& arguments) {
  const std::string command = std::string("'") + std::getenv("SARN_REGSVR") + "' " + arguments + " >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CalledAny(const std::string& prefix) { return fake::CountCalls(prefix) > 0; }

// The library copy beside the fake core and its key files, registered into a registry of the test's own.
class CorvexClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    fs::create_directories(registryFolder_);
    fs::permissions(registryFolder_, fs::perms::owner_all);
    fs::copy_file(std::getenv("SARN_TEST_API_LIBRARY"), module_, fs::copy_options::overwrite_existing);
    fs::copy_file(std::getenv("SARN_TEST_FAKE_CORE"), folder_ / "libQVCore.so", fs::copy_options::overwrite_existing);
    const fs::path keys = std::getenv("SARN_TEST_KEY_FOLDER");
    for (const char* name : {"public.key", "uidai_auth_stage.cer"})
      fs::copy_file(keys / name, folder_ / name, fs::copy_options::overwrite_existing);
    fake::ResetScript();
    ASSERT_EQ(RunRegsvr("'" + module_.string() + "'"), 0);
  }

  void TearDown() override {
    if (object_) object_->Release();
  }

  ICorvex* Create() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"SARN_API.Corvex", &clsid), S_OK);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ICorvex, &object), S_OK);
    return static_cast<ICorvex*>(object);
  }

  ICorvex& Object() {
    if (!object_) object_ = Create();
    return *object_;
  }

  // An export of the loaded library, as the C family sees it.
  template <typename F>
  F Export(const char* name) {
    Object();
    void* handle = dlopen(module_.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (handle) dlclose(handle);
    return reinterpret_cast<F>(symbol);
  }

  int ErrorCode() {
    INT code = 0;
    EXPECT_EQ(Object().get_ErrorCode(&code), S_OK);
    return code;
  }

  fs::path folder_ = TestScratchFolder() / "api";
  fs::path module_ = folder_ / "libSARN_API.so";
  fs::path registryFolder_ = TestScratchFolder() / "registry";
  ScopedEnvironment registry_{"SARN_COM_REGISTRY", (registryFolder_ / "com-registry").string()};
  ICorvex* object_ = nullptr;
};

TEST_F(CorvexClientTest, RegistrationWritesTheGoldenRegistry) {
  const std::string golden = ReadFile(std::getenv("SARN_TEST_REGISTRY_GOLDEN"));
  EXPECT_EQ(ReadFile(registryFolder_ / "com-registry"), Replaced(golden, "%MODULE%", fs::canonical(module_).string()));
  // Registering again changes nothing.
  ASSERT_EQ(RunRegsvr("'" + module_.string() + "'"), 0);
  EXPECT_EQ(ReadFile(registryFolder_ / "com-registry"), Replaced(golden, "%MODULE%", fs::canonical(module_).string()));
}

TEST_F(CorvexClientTest, BothProgIdsGiveTheClass) {
  for (const char16_t* progId : {u"SARN_API.Corvex", u"SARN_API.Corvex.1", u"sarn_api.corvex"}) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_Corvex));
  }
}

TEST_F(CorvexClientTest, UnregistrationLeavesTheRootsAndForeignKeys) {
  ASSERT_EQ(com::UpdateRegistry([](com::Registry& r) { return r.SetValue("Foreign.Class", "", "kept"); }), S_OK);
  ASSERT_EQ(RunRegsvr("-u '" + module_.string() + "'"), 0);
  const auto text = ReadFile(registryFolder_ / "com-registry");
  auto registry = com::Registry::Parse(text);
  ASSERT_TRUE(registry);
  com::Registry expected;
  for (const char* root : {"AppID", "CLSID", "TypeLib", "Interface"}) expected.CreateKey(root);
  expected.SetValue("Foreign.Class", "", "kept");
  EXPECT_EQ(registry->Serialize(), expected.Serialize());
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"SARN_API.Corvex", &clsid), CO_E_CLASSSTRING);
  // Unregistering what is absent succeeds.
  EXPECT_EQ(RunRegsvr("-u '" + module_.string() + "'"), 0);
}

// Every member through the C++ form or the C vtable form, with arguments the fake core accepts.
#define SARN_EVERY_MEMBER(CALL, text, number, bstrOut, intOut)                                          \
  CALL(put_IsGUIRequired, 0) CALL(GetFeatureUIDAIData, 1) CALL(GetFeatureNPCIData, 1)                    \
  CALL(GetFeatureBFDData, 1) CALL(GetFeature, text, 1) CALL(GetFeatureAccrual, text, 1)                  \
  CALL(GetFeatureTFAData, 1, 1) CALL(FormBFDXML) CALL(ClearBFDData) CALL(get_Feature, bstrOut)            \
  CALL(get_LocalFilePath, bstrOut) CALL(put_LocalFilePath, text) CALL(get_StringImage, bstrOut)           \
  CALL(get_TerminalID, bstrOut) CALL(get_VersionNumber, bstrOut) CALL(put_DemoXML, text)                  \
  CALL(get_DE127PartialData, bstrOut) CALL(put_SessionID, text) CALL(get_SaveImage, intOut)               \
  CALL(put_SaveImage, 0) CALL(get_SavedImagePath, bstrOut) CALL(put_EnableLog, 0)                         \
  CALL(get_DataXML, bstrOut) CALL(get_UIDAIEncSessionKey, bstrOut) CALL(get_CXEncSessionKey, bstrOut)     \
  CALL(get_HmacXML, bstrOut) CALL(get_UIDAICertExpiryDate, bstrOut) CALL(put_PVXML, text)                 \
  CALL(get_DE63Data, bstrOut) CALL(put_EnableEncryption, 0) CALL(get_CaptureAttempt, intOut)              \
  CALL(get_NFIQValue, intOut) CALL(put_UIDAIXMLVersion, text) CALL(get_BFDCaptureStatus, intOut)          \
  CALL(get_SerialNumber, bstrOut) CALL(get_TimeStamp, bstrOut) CALL(put_TimeStamp, text)                  \
  CALL(put_UIDAICertFile, text) CALL(put_UIDAICert, text) CALL(get_ComputerMacID, bstrOut)                \
  CALL(GeneralizeTemplate, text, text, text, intOut) CALL(IsScannerConnected, intOut)                     \
  CALL(get_GetBMPImageData, bstrOut) CALL(get_ErrorCode, intOut) CALL(put_WindowTitle, text)              \
  CALL(BioCompare, text, text, intOut)

TEST_F(CorvexClientTest, EveryMemberByTheCppAndTheCVtable) {
  const Bstr text = MakeBstr(u"text");
  ICorvex& object = Object();
  int calls = 0;
  for (const bool cForm : {false, true}) {
    auto* c = reinterpret_cast<ICorvexC*>(&object);
    BSTR out = nullptr;
    INT number = 0;
#define SARN_CALL_MEMBER(name, ...)                                                                     \
  {                                                                                                     \
    out = nullptr;                                                                                      \
    const HRESULT hr = cForm ? c->lpVtbl->name(c __VA_OPT__(, ) __VA_ARGS__) : object.name(__VA_ARGS__); \
    EXPECT_TRUE(SUCCEEDED(hr)) << #name << (cForm ? " (C form): " : ": ") << std::hex << hr;            \
    SysFreeString(out);                                                                                 \
    ++calls;                                                                                            \
  }
    SARN_EVERY_MEMBER(SARN_CALL_MEMBER, text.get(), 1, &out, &number)
#undef SARN_CALL_MEMBER
  }
  EXPECT_EQ(calls, 2 * kCorvexMemberCount);
}

// The member list of ICorvex.h as a client sees it.
struct MemberRow {
  const char* name;
  WORD flags;
  DISPID id;
  const char* types;
};

#define SARN_CLIENT_ROW(kind, name, id, parameters, types) {#name, Flags_##kind, id, types},
constexpr WORD Flags_Method = DISPATCH_METHOD;
constexpr WORD Flags_Get = DISPATCH_PROPERTYGET;
constexpr WORD Flags_Put = DISPATCH_PROPERTYPUT;
constexpr MemberRow kMemberRows[] = {SARN_CORVEX_MEMBERS(SARN_CLIENT_ROW)};
#undef SARN_CLIENT_ROW

std::u16string Shouted(const char* name, bool upper) {
  std::u16string out;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

TEST_F(CorvexClientTest, EveryMemberByNameAndInvoke) {
  ICorvex& object = Object();
  const Bstr text = MakeBstr(u"text");
  int invoked = 0;
  for (const MemberRow& row : kMemberRows) {
    for (const bool upper : {false, true}) {
      std::u16string name = Shouted(row.name, upper);
      LPOLESTR names[] = {name.data()};
      DISPID id = 0;
      EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << row.name;
      EXPECT_EQ(id, row.id) << row.name;
    }
    std::vector<VARIANT> arguments;
    const std::string_view types = row.types;
    for (const char type : types.substr(0, types.find(':'))) {
      VARIANT v;
      VariantInit(&v);
      if (type == 's') {
        v.vt = VT_BSTR;
        v.bstrVal = text.get();
      } else {
        v.vt = VT_I4;
        v.lVal = 1;
      }
      arguments.insert(arguments.begin(), v);  // last first
    }
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = row.flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{arguments.data(), put ? &named : nullptr, static_cast<UINT>(arguments.size()), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = object.Invoke(row.id, IID_NULL, 0, row.flags, &params, &result, nullptr, nullptr);
    EXPECT_TRUE(SUCCEEDED(hr)) << row.name << ": " << std::hex << hr;
    if (types.find(':') != std::string_view::npos) {
      EXPECT_EQ(result.vt, types.back() == 's' ? VT_BSTR : VT_INT) << row.name;
    }
    VariantClear(&result);
    ++invoked;
  }
  EXPECT_EQ(invoked, kCorvexMemberCount);
}

TEST_F(CorvexClientTest, CaptureMethodsAnswerOneForARefusedArgument) {
  ICorvex& object = Object();
  fake::ClearCalls();
  EXPECT_EQ(object.GetFeatureUIDAIData(0), 1);
  EXPECT_EQ(ErrorCode(), -501);
  EXPECT_EQ(object.GetFeatureNPCIData(0), 1);
  EXPECT_EQ(object.GetFeatureTFAData(1, 5), 1);
  EXPECT_EQ(ErrorCode(), -502);
  const Bstr longId = MakeBstr(u"12345678901234567");
  EXPECT_EQ(object.GetFeature(longId.get(), 1), 1);
  EXPECT_EQ(ErrorCode(), -502);  // no code of its own
  const Bstr unpaired = MakeBstr(u"ab\xD800");
  EXPECT_EQ(object.GetFeatureAccrual(unpaired.get(), 1), 1);
  EXPECT_FALSE(CalledAny("ImageCapturingProcess"));
  const Bstr accented = MakeBstr(u"\u00e9l\u00e8ve");
  EXPECT_EQ(object.GetFeature(accented.get(), 1), S_OK);
  EXPECT_EQ(fake::CountCalls("SetUserID 1 \u00e9l\u00e8ve") + fake::CountCalls("SetUserID 2 \u00e9l\u00e8ve"), 1);
}

struct FolderCase {
  const char* name;
  HRESULT (*capture)(ICorvex&);
  int save;
  bool defaultFolder;
};

HRESULT Uidai(ICorvex& o) { return o.GetFeatureUIDAIData(1); }
HRESULT Npci(ICorvex& o) { return o.GetFeatureNPCIData(1); }
HRESULT BestFinger(ICorvex& o) { return o.GetFeatureBFDData(1); }
HRESULT TwoFinger(ICorvex& o) { return o.GetFeatureTFAData(1, 1); }
HRESULT Plain(ICorvex& o) {
  const Bstr user = MakeBstr(u"user");
  return o.GetFeature(user.get(), 1);
}
HRESULT Accrual(ICorvex& o) {
  const Bstr user = MakeBstr(u"user");
  return o.GetFeatureAccrual(user.get(), 1);
}

TEST_F(CorvexClientTest, DefaultFolderRuleOfTheComMembers) {
  const FolderCase cases[] = {
      {"UIDAI saving", Uidai, 2, true},           {"UIDAI not saving", Uidai, 0, false},
      {"NPCI saving", Npci, 1, true},             {"best finger, flag 1", BestFinger, 1, true},
      {"best finger, flag 2", BestFinger, 2, false}, {"two-finger", TwoFinger, 1, false},
      {"GetFeature", Plain, 1, false},            {"GetFeatureAccrual", Accrual, 1, true},
  };
  ICorvex& object = Object();
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(object.put_SaveImage(c.save), S_OK);
    fake::ClearCalls();
    ASSERT_EQ(c.capture(object), S_OK);
    bool defaulted = false;
    for (const std::string& call : fake::Calls())
      defaulted = defaulted || (call.rfind("SetLocalFilePath ", 0) == 0 && call.ends_with("/CORVEX/"));
    EXPECT_EQ(defaulted, c.defaultFolder);
  }
}

TEST_F(CorvexClientTest, ReadOnceGettersEmptyTheirBufferForEveryFamily) {
  ICorvex& object = Object();
  ASSERT_EQ(object.GetFeatureUIDAIData(1), S_OK);
  ASSERT_EQ(ErrorCode(), 0);
  BSTR first = nullptr;
  BSTR second = nullptr;
  ASSERT_EQ(object.get_DataXML(&first), S_OK);
  ASSERT_EQ(object.get_DataXML(&second), S_OK);
  EXPECT_EQ(TextOf(first), u"DATA-XML");
  EXPECT_EQ(TextOf(second), u"");
  SysFreeString(first);
  SysFreeString(second);
  EXPECT_STREQ(Export<char* (*)()>("DataXML")(), "");
  // DE63Data of a capture that made none is a null BSTR; StringImage keeps its buffer.
  BSTR de63 = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(object.get_DE63Data(&de63), S_OK);
  EXPECT_EQ(de63, nullptr);
}

TEST_F(CorvexClientTest, GetterOfTheNullPointerAndInvokeWithoutResultReadNothing) {
  ICorvex& object = Object();
  ASSERT_EQ(object.GetFeatureUIDAIData(1), S_OK);
  EXPECT_EQ(object.get_DataXML(nullptr), E_POINTER);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(object.Invoke(0x14, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr), E_POINTER);
  BSTR data = nullptr;
  ASSERT_EQ(object.get_DataXML(&data), S_OK);
  EXPECT_EQ(TextOf(data), u"DATA-XML");
  SysFreeString(data);
}

TEST_F(CorvexClientTest, TextsOutAreUtf16WithReplacementsForBadBytes) {
  fake::CurrentScript().serialNumber = "A\xff" "B\xe4\xb8\xad\xf0\x9f\x98\x80";
  ICorvex& object = Object();
  ASSERT_EQ(object.GetFeatureUIDAIData(1), S_OK);
  BSTR serial = nullptr;
  ASSERT_EQ(object.get_SerialNumber(&serial), S_OK);
  EXPECT_EQ(TextOf(serial), u"A\uFFFDB\u4e2d\U0001F600");
  SysFreeString(serial);
}

struct PutCase {
  const char* name;
  std::u16string first;   // put, then captured
  std::optional<std::u16string> second;  // put after it (nullopt: a null BSTR)
  HRESULT secondResult;
  std::string handedOn;  // what the core gets with the capture
};

TEST_F(CorvexClientTest, PutsKeepTheirLimits) {
  const std::string stamp32(32, 't');
  const PutCase cases[] = {
      {"TimeStamp of 33", u"2026", std::u16string(33, u't'), S_OK, "SetAppTimeStamp 2026 4"},
      {"TimeStamp of 32", u"2026", std::u16string(32, u't'), S_OK, "SetAppTimeStamp " + stamp32 + " 32"},
      {"TimeStamp lone surrogate", u"2026", u"\xDC00", E_INVALIDARG, "SetAppTimeStamp 2026 4"},
      {"TimeStamp null", u"2026", std::nullopt, E_POINTER, "SetAppTimeStamp 2026 4"},
      {"WindowTitle of 20", u"Title", std::u16string(20, u'w'), S_OK, "SetWindowTitle Title"},
      {"WindowTitle of 19", u"Title", std::u16string(19, u'w'), S_OK, "SetWindowTitle " + std::string(19, 'w')},
      {"WindowTitle null", u"Title", std::nullopt, S_OK, "SetWindowTitle"},
      {"WindowTitle 7 two-byte characters", u"Title", std::u16string(10, u'\u00e9'), S_OK, "SetWindowTitle Title"},
  };
  ICorvex& object = Object();
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool title = std::string(c.name).rfind("WindowTitle", 0) == 0;
    auto put = [&](BSTR value) { return title ? object.put_WindowTitle(value) : object.put_TimeStamp(value); };
    const Bstr first = MakeBstr(c.first);
    ASSERT_EQ(put(first.get()), S_OK);
    const Bstr second = c.second ? MakeBstr(*c.second) : Bstr();
    EXPECT_EQ(put(second.get()), c.secondResult);
    const Bstr session = MakeBstr(u"session");
    ASSERT_EQ(object.put_SessionID(session.get()), S_OK);
    ASSERT_EQ(object.put_EnableEncryption(title ? 0 : 1), S_OK);
    fake::ClearCalls();
    ASSERT_EQ(object.GetFeature(session.get(), 1), S_OK);
    bool found = false;
    for (const std::string& call : fake::Calls()) {
      const auto space = call.find(' ');
      const auto rest = call.find(' ', space + 1);
      const std::string withoutInstance =
          call.substr(0, space) + (rest == std::string::npos ? "" : call.substr(rest));
      found = found || withoutInstance == c.handedOn;
    }
    EXPECT_TRUE(found) << c.handedOn;
  }
}

TEST_F(CorvexClientTest, TextTooLongForItsFieldRefusesTheNextCapture) {
  ICorvex& object = Object();
  const Bstr fits = MakeBstr(u"<Demo/>");
  const Bstr tooLong = MakeBstr(std::u16string(1024, u'd'));
  ASSERT_EQ(object.put_DemoXML(fits.get()), S_OK);
  ASSERT_EQ(object.put_DemoXML(tooLong.get()), S_OK);
  EXPECT_EQ(ErrorCode(), -518);
  fake::ClearCalls();
  ASSERT_EQ(object.GetFeatureUIDAIData(1), S_OK);
  EXPECT_EQ(ErrorCode(), -518);
  EXPECT_FALSE(CalledAny("ImageCapturingProcess"));
  // 512 three-byte characters are 1,536 bytes: too long as well, though fewer than 1,024 characters.
  const Bstr wide = MakeBstr(std::u16string(512, u'\u4e2d'));
  ASSERT_EQ(object.put_DemoXML(wide.get()), S_OK);
  EXPECT_EQ(ErrorCode(), -518);
  ASSERT_EQ(object.put_DemoXML(fits.get()), S_OK);
  ASSERT_EQ(object.GetFeatureUIDAIData(1), S_OK);
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(fake::CountCalls("SetDemoXML 1 <Demo/>") + fake::CountCalls("SetDemoXML 2 <Demo/>"), 1);
}

TEST_F(CorvexClientTest, NonAsciiLocalFolderRoundTrips) {
  const fs::path folder = TestScratchFolder() / "caf\u00e9-\u4e2d-\U0001F600";
  fs::create_directories(folder);
  std::u16string units;
  for (const char16_t unit : folder.u16string()) units.push_back(unit);
  ICorvex& object = Object();
  const Bstr given = MakeBstr(units);
  ASSERT_EQ(object.put_LocalFilePath(given.get()), S_OK);
  BSTR back = nullptr;
  ASSERT_EQ(object.get_LocalFilePath(&back), S_OK);
  // An existing folder is kept with its closing separator, which the saved file's name follows.
  EXPECT_EQ(TextOf(back), units + u"/");
  SysFreeString(back);
  ASSERT_EQ(object.put_SaveImage(1), S_OK);
  fake::ClearCalls();
  const Bstr user = MakeBstr(u"user");
  ASSERT_EQ(object.GetFeatureAccrual(user.get(), 1), S_OK);
  bool handedOn = false;
  for (const std::string& call : fake::Calls())
    handedOn = handedOn || (call.rfind("SetLocalFilePath ", 0) == 0 && call.ends_with(" " + folder.string() + "/"));
  EXPECT_TRUE(handedOn);
  // A folder that does not exist becomes the default one; an unpaired surrogate is refused.
  const Bstr missing = MakeBstr(u"/no/such/folder");
  ASSERT_EQ(object.put_LocalFilePath(missing.get()), S_OK);
  BSTR fallback = nullptr;
  ASSERT_EQ(object.get_LocalFilePath(&fallback), S_OK);
  EXPECT_TRUE(TextOf(fallback).ends_with(u"/CORVEX/"));
  SysFreeString(fallback);
  const Bstr unpaired = MakeBstr(u"/tmp/\xD800");
  EXPECT_EQ(object.put_LocalFilePath(unpaired.get()), E_INVALIDARG);
}

TEST_F(CorvexClientTest, CompareAndGeneraliseGuardTheirArguments) {
  ICorvex& object = Object();
  const Bstr db = MakeBstr(u"REJEREQ==");
  const Bstr empty = MakeBstr(u"");
  INT result = 7;
  EXPECT_EQ(object.BioCompare(db.get(), empty.get(), &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(object.BioCompare(db.get(), nullptr, &result), S_OK);  // a null BSTR is an empty text
  EXPECT_EQ(result, 0);
  fake::ClearCalls();
  EXPECT_EQ(object.BioCompare(db.get(), db.get(), nullptr), E_POINTER);
  EXPECT_EQ(object.GeneralizeTemplate(db.get(), db.get(), db.get(), nullptr), E_POINTER);
  EXPECT_EQ(object.IsScannerConnected(nullptr), E_POINTER);
  EXPECT_TRUE(fake::Calls().empty());
  const Bstr unpaired = MakeBstr(u"\xDBFF");
  result = 7;
  EXPECT_EQ(object.BioCompare(db.get(), unpaired.get(), &result), E_INVALIDARG);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(object.GeneralizeTemplate(db.get(), unpaired.get(), db.get(), &result), E_INVALIDARG);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(object.GeneralizeTemplate(db.get(), empty.get(), db.get(), &result), S_OK);
  EXPECT_EQ(result, -5);
}

TEST_F(CorvexClientTest, InvokeConvertsArgumentsAndNamesTheBadOne) {
  ICorvex& object = Object();
  DISPID named = DISPID_PROPERTYPUT;
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  DISPPARAMS put{&flag, &named, 1, 1};
  EXPECT_EQ(object.Invoke(0x29, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(object.Invoke(0x11, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  INT save = 0;
  ASSERT_EQ(object.get_SaveImage(&save), S_OK);
  EXPECT_EQ(save, -1);  // VT_BOOL true

  VARIANT real;
  VariantInit(&real);
  real.vt = VT_R8;
  real.dblVal = 1.5;
  DISPPARAMS textPut{&real, &named, 1, 1};
  UINT bad = 99;
  EXPECT_EQ(object.Invoke(0x0e, IID_NULL, 0, DISPATCH_PROPERTYPUT, &textPut, nullptr, nullptr, &bad),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(bad, 0u);
  DISPPARAMS unnamed{&flag, nullptr, 1, 0};
  EXPECT_EQ(object.Invoke(0x11, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTFOUND);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  for (const DISPID unused : {0x24, 0x27, 0x2d, 0x2e, 0x30}) {
    EXPECT_EQ(object.Invoke(unused, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result, nullptr,
                            nullptr),
              DISP_E_MEMBERNOTFOUND)
        << unused;
  }
  // A refused capture argument comes back as the success code 1, a failing put as DISP_E_EXCEPTION.
  VARIANT finger;
  VariantInit(&finger);
  finger.vt = VT_INT;
  finger.intVal = 0;
  DISPPARAMS capture{&finger, nullptr, 1, 0};
  EXPECT_EQ(object.Invoke(0x01, IID_NULL, 0, DISPATCH_METHOD, &capture, &result, nullptr, nullptr), 1);
  VARIANT nullText;
  VariantInit(&nullText);
  nullText.vt = VT_BSTR;
  nullText.bstrVal = nullptr;
  DISPPARAMS nullPut{&nullText, &named, 1, 1};
  EXCEPINFO exception{};
  EXPECT_EQ(object.Invoke(0x10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &nullPut, nullptr, &exception, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_POINTER);
  EXPECT_EQ(object.Invoke(0x01, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  DISPID stray = 5;
  DISPPARAMS namedMethod{&finger, &stray, 1, 1};
  EXPECT_EQ(object.Invoke(0x01, IID_NULL, 0, DISPATCH_METHOD, &namedMethod, &result, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  EXPECT_EQ(object.Invoke(0x01, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(object.Invoke(0x01, IID_ICorvex, 0, DISPATCH_METHOD, &capture, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  std::u16string unknown = u"NoSuchMember";
  std::u16string member = u"biocompare";
  std::u16string parameter = u"strDBTemplate";
  LPOLESTR names[] = {member.data(), parameter.data()};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 0x2f);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  names[0] = unknown.data();
  EXPECT_EQ(object.GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(object.GetIDsOfNames(IID_ICorvex, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
  UINT count = 9;
  EXPECT_EQ(object.GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(object.GetTypeInfo(0, 0, nullptr), DISP_E_BADINDEX);
}

TEST_F(CorvexClientTest, ObjectsShareStateAndRefuseOtherInterfaces) {
  ICorvex& first = Object();
  ICorvex* second = Create();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, &first);
  ASSERT_EQ(first.put_SaveImage(2), S_OK);
  INT save = 0;
  ASSERT_EQ(second->get_SaveImage(&save), S_OK);
  EXPECT_EQ(save, 2);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(second->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  void* dispatch = nullptr;
  ASSERT_EQ(second->QueryInterface(IID_IDispatch, &dispatch), S_OK);
  EXPECT_EQ(dispatch, second);
  static_cast<IDispatch*>(dispatch)->Release();
  second->Release();
}

// An outer object that aggregates Corvex and counts its own references.
struct Outer final : IUnknown {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = this;
    ++references;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  ULONG references = 1;
};

TEST_F(CorvexClientTest, AggregationHandsTheOuterObjectTheInnerUnknown) {
  Outer outer;
  void* inner = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Corvex, &outer, CLSCTX_INPROC_SERVER, IID_ICorvex, &inner),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(inner, nullptr);
  ASSERT_EQ(CoCreateInstance(CLSID_Corvex, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &inner), S_OK);
  auto* unknown = static_cast<IUnknown*>(inner);
  void* corvex = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ICorvex, &corvex), S_OK);
  EXPECT_EQ(outer.references, 2u);  // the interface's references go to the outer object
  static_cast<ICorvex*>(corvex)->Release();
  EXPECT_EQ(outer.references, 1u);
  EXPECT_EQ(unknown->Release(), 0u);
}

TEST_F(CorvexClientTest, ServerUnloadsOnlyWithNothingAlive) {
  auto canUnload = Export<HRESULT (*)()>("DllCanUnloadNow");
  auto getClassObject = Export<DllGetClassObjectFunction>("DllGetClassObject");
  ASSERT_TRUE(canUnload && getClassObject);
  EXPECT_EQ(canUnload(), S_FALSE);  // the object of Export
  object_->Release();
  object_ = nullptr;
  EXPECT_EQ(canUnload(), S_OK);
  void* factory = nullptr;
  EXPECT_EQ(getClassObject(IID_ICorvex, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(getClassObject(CLSID_Corvex, IID_IClassFactory, &factory), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  auto* classFactory = static_cast<IClassFactory*>(factory);
  ASSERT_EQ(classFactory->LockServer(1), S_OK);
  classFactory->Release();
  EXPECT_EQ(canUnload(), S_FALSE);
  ASSERT_EQ(getClassObject(CLSID_Corvex, IID_IClassFactory, &factory), S_OK);
  classFactory = static_cast<IClassFactory*>(factory);
  ASSERT_EQ(classFactory->LockServer(0), S_OK);
  classFactory->Release();
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
