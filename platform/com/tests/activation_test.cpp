#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/com.h"
#include "platform/module.h"
#include "platform/testing/ScopedEnvironment.h"

namespace com = sarn::platform::com;
namespace fs = std::filesystem;
using sarn::platform::testing::FreshFolder;
using sarn::platform::testing::ScopedEnvironment;

namespace {

constexpr const char16_t* kProgId = u"SarnTest.Counter";
constexpr const char* kClsidText = "{5A1E0C3B-8F21-4D6A-9B10-3372C45E01A9}";

// The test server, loaded as a host would load it to call its registration entries.
class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(folder_, fs::perms::owner_all);
    const char* path = std::getenv("SARN_COM_TEST_SERVER");
    ASSERT_NE(path, nullptr);
    std::string error;
    server_ = sarn::platform::module::Module::Open(path, error);
    ASSERT_TRUE(server_.IsOpen()) << error;
    registerServer_ = server_.Function<HRESULT (*)()>("DllRegisterServer", error);
    unregisterServer_ = server_.Function<HRESULT (*)()>("DllUnregisterServer", error);
    canUnloadNow_ = server_.Function<HRESULT (*)()>("DllCanUnloadNow", error);
    ASSERT_TRUE(registerServer_ && unregisterServer_ && canUnloadNow_);
    ASSERT_EQ(registerServer_(), S_OK);
  }

  CLSID Clsid() { return *com::ParseGuid(kClsidText); }

  fs::path folder_ = FreshFolder("com-activation");
  ScopedEnvironment registry_{"SARN_COM_REGISTRY", (folder_ / "registry").string()};
  sarn::platform::module::Module server_;
  HRESULT (*registerServer_)() = nullptr;
  HRESULT (*unregisterServer_)() = nullptr;
  HRESULT (*canUnloadNow_)() = nullptr;
};

HRESULT PutCount(IDispatch* object, int value) {
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_INT;
  argument.intVal = value;
  DISPID putName = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &putName, 1, 1};
  return object->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

TEST_F(ActivationTest, ProgIdThroughCurVerAndVersionedNameGiveTheClass) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kProgId, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, Clsid()));
  CLSID versioned{};
  ASSERT_EQ(CLSIDFromProgID(u"sarntest.counter.1", &versioned), S_OK);
  EXPECT_TRUE(IsEqualGUID(versioned, Clsid()));
  EXPECT_EQ(CLSIDFromProgID(u"SarnTest.Unknown", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ActivationTest, CreatedObjectAnswersThroughInvokeAndHoldsTheServer) {
  IDispatch* object = nullptr;
  ASSERT_EQ(CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(PutCount(object, 41), S_OK);

  OLECHAR name[] = u"count";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  VARIANT result;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_INT);
  EXPECT_EQ(result.intVal, 41);

  // The server loaded by CoCreateInstance is the module the test opened: one copy, one count.
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  object->Release();
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(ActivationTest, RefusedRequests) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(Clsid(), nullptr, 0x4 /* local server */, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, nullptr), E_POINTER);
  EXPECT_EQ(CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object), E_NOINTERFACE);
}

TEST_F(ActivationTest, UnregisteringForgetsTheProgIdAndTheClass) {
  ASSERT_EQ(unregisterServer_(), S_OK);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(kProgId, &clsid), CO_E_CLASSSTRING);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  com::Registry registry;
  ASSERT_EQ(com::ReadRegistry(registry), S_OK);
  EXPECT_TRUE(registry.HasKey("CLSID"));
}

// A registry that names code to load is trusted only as far as its files are.
TEST_F(ActivationTest, ModulesThatCannotBeTrustedOrUsedAreNotLoaded) {
  const std::string classKey = std::string("CLSID\\") + kClsidText + "\\InprocServer32";
  const fs::path writable = folder_ / "writable.so";
  fs::copy_file(std::getenv("SARN_COM_TEST_SERVER"), writable);
  fs::permissions(writable, fs::perms::others_write, fs::perm_options::add);
  const fs::path empty = folder_ / "empty.so";
  { std::FILE* f = std::fopen(empty.c_str(), "w"); std::fclose(f); }
  fs::permissions(empty, fs::perms::owner_read | fs::perms::owner_write);

  struct Case {
    std::string module;
    HRESULT expected;
  };
  const Case cases[] = {
      {writable.string(), E_ACCESSDENIED},
      {"relative/server.so", E_ACCESSDENIED},
      {(folder_ / "missing.so").string(), CO_E_DLLNOTFOUND},
      {empty.string(), CO_E_DLLNOTFOUND},
      {std::getenv("SARN_COM_TEST_OTHER_LIBRARY"), CO_E_ERRORINDLL},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(com::UpdateRegistry([&](com::Registry& r) { return r.SetValue(classKey, "", c.module); }), S_OK);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(Clsid(), nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object), c.expected)
        << c.module;
    EXPECT_EQ(object, nullptr);
  }
}

}  // namespace
