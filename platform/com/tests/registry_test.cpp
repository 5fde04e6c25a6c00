#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/com.h"
#include "platform/testing/ScopedEnvironment.h"

namespace com = sarn::platform::com;
namespace fs = std::filesystem;
using sarn::platform::testing::FreshFolder;
using sarn::platform::testing::ScopedEnvironment;

namespace {

constexpr std::string_view kGolden =
    "; class registry of the talvenic-morvane kit\n"
    "\n[HKEY_CLASSES_ROOT\\CLSID]\n"
    "\n[HKEY_CLASSES_ROOT\\CLSID\\{AB}]\n"
    "@=\"Corvex Class\"\n"
    "\n[HKEY_CLASSES_ROOT\\CLSID\\{AB}\\InprocServer32]\n"
    "@=\"/opt/kit/lib \\\"x\\\"\\\\y.so\"\n"
    "\"ThreadingModel\"=\"Apartment\"\n"
    "\n[HKEY_CLASSES_ROOT\\CLSID\\{AB}\\Programmable]\n";

TEST(Registry, SerialisesSortedWithTheDefaultValueFirstAndEscapes) {
  com::Registry registry;
  ASSERT_TRUE(registry.SetValue("CLSID\\{AB}\\InprocServer32", "ThreadingModel", "Apartment"));
  ASSERT_TRUE(registry.SetValue("CLSID\\{AB}\\InprocServer32", "", "/opt/kit/lib \"x\"\\y.so"));
  registry.CreateKey("CLSID\\{AB}\\Programmable");
  ASSERT_TRUE(registry.SetValue("clsid\\{ab}", "", "Corvex Class"));
  EXPECT_EQ(registry.Serialize(), kGolden);

  const auto reread = com::Registry::Parse(kGolden);
  ASSERT_TRUE(reread.has_value());
  EXPECT_EQ(reread->Serialize(), kGolden);
  EXPECT_EQ(reread->Value("clsid\\{AB}\\inprocserver32", "threadingmodel"), "Apartment");
  EXPECT_EQ(reread->Value("CLSID\\{AB}\\InprocServer32"), "/opt/kit/lib \"x\"\\y.so");
}

TEST(Registry, DeleteTreeTakesTheKeyAndWhatIsBelowOnly) {
  auto registry = com::Registry::Parse(kGolden);
  ASSERT_TRUE(registry.has_value());
  registry->SetValue("CLSID\\{ABC}", "", "neighbour");
  registry->DeleteTree("clsid\\{ab}");
  EXPECT_TRUE(registry->HasKey("CLSID"));
  EXPECT_FALSE(registry->HasKey("CLSID\\{AB}\\Programmable"));
  EXPECT_EQ(registry->Value("CLSID\\{ABC}"), "neighbour");
}

TEST(Registry, RefusesMalformedTextAndControlCharacters) {
  const char* malformed[] = {
      "@=\"value before any key\"\n",
      "[HKEY_LOCAL_MACHINE\\Software]\n",
      "[HKEY_CLASSES_ROOT\\CLSID\n",
      "[HKEY_CLASSES_ROOT\\CLSID]\n@=unquoted\n",
      "[HKEY_CLASSES_ROOT\\CLSID]\n@=\"bad escape \\n\"\n",
      "[HKEY_CLASSES_ROOT\\CLSID]\n@=\"unterminated\n",
      "[HKEY_CLASSES_ROOT\\CLSID]\n\"\"=\"empty name\"\n",
      "[HKEY_CLASSES_ROOT\\CLSID]\n@=\"tab\there\"\n",
      "[HKEY_CLASSES_ROOT\\CLSID\\\\x]\n",
  };
  for (const char* text : malformed) EXPECT_FALSE(com::Registry::Parse(text).has_value()) << text;

  com::Registry registry;
  EXPECT_FALSE(registry.SetValue("CLSID", "", "line\nbreak"));
  EXPECT_FALSE(registry.SetValue("CL\x01SID", "", "x"));
  EXPECT_FALSE(registry.HasKey("CLSID"));
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class RegistryFileTest : public ::testing::Test {
 protected:
  fs::path folder_ = FreshFolder("com-registry");
  fs::path file_ = folder_ / "registry";
  ScopedEnvironment registry_{"SARN_COM_REGISTRY", file_.string()};

  void SetUp() override { fs::permissions(folder_, fs::perms::owner_all); }
};

const com::RegistryEntry kTable[] = {
    {"CLSID", {}, false},
    {"CLSID\\{AB}", {{"", "Corvex Class"}}, true},
    {"CLSID\\{AB}\\InprocServer32", {{"", "/lib/x.so"}, {"ThreadingModel", "Apartment"}}, true},
    {"Sample.Class", {{"", "Corvex Class"}}, true},
};

TEST_F(RegistryFileTest, RegisterTwiceThenUnregisterKeepsRootsAndForeignKeys) {
  ASSERT_EQ(com::UpdateRegistry([](com::Registry& r) { return r.SetValue("CLSID\\{FOREIGN}", "", "theirs"); }),
            S_OK);
  ASSERT_EQ(com::RegisterTable(kTable), S_OK);
  const std::string once = Contents(file_);
  ASSERT_EQ(com::RegisterTable(kTable), S_OK);
  EXPECT_EQ(Contents(file_), once);

  struct stat info {};
  ASSERT_EQ(stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ASSERT_EQ(com::UnregisterTable(kTable), S_OK);
  ASSERT_EQ(com::UnregisterTable(kTable), S_OK);  // what is absent unregisters too
  com::Registry after;
  ASSERT_EQ(com::ReadRegistry(after), S_OK);
  EXPECT_TRUE(after.HasKey("CLSID"));
  EXPECT_EQ(after.Value("CLSID\\{FOREIGN}"), "theirs");
  EXPECT_FALSE(after.HasKey("CLSID\\{AB}"));
  EXPECT_FALSE(after.HasKey("Sample.Class"));
}

TEST_F(RegistryFileTest, AMalformedFileIsNeverOverwritten) {
  { std::ofstream(file_) << "not a registry\n"; }
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(com::RegisterTable(kTable), SELFREG_E_CLASS);
  EXPECT_EQ(Contents(file_), "not a registry\n");
  com::Registry registry;
  EXPECT_EQ(com::ReadRegistry(registry), REGDB_E_READREGDB);
}

TEST_F(RegistryFileTest, AFileOrFolderOthersMayWriteIsRefused) {
  ASSERT_EQ(com::RegisterTable(kTable), S_OK);
  fs::permissions(file_, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
  com::Registry registry;
  EXPECT_EQ(com::ReadRegistry(registry), E_ACCESSDENIED);
  EXPECT_EQ(com::UnregisterTable(kTable), SELFREG_E_CLASS);

  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(folder_, fs::perms::others_write, fs::perm_options::add);
  EXPECT_EQ(com::ReadRegistry(registry), E_ACCESSDENIED);
}

TEST_F(RegistryFileTest, AbsentFileReadsAsEmpty) {
  com::Registry registry;
  EXPECT_EQ(com::ReadRegistry(registry), S_OK);
  EXPECT_FALSE(registry.HasKey("CLSID"));
}

TEST(RegistryLocation, ConfigFolderUnlessOverridden) {
  ScopedEnvironment noOverride{"SARN_COM_REGISTRY", std::nullopt};
  ScopedEnvironment config{"XDG_CONFIG_HOME", "/home/u/.cfg"};
  EXPECT_EQ(com::RegistryFile(), fs::path("/home/u/.cfg/talvenic-morvane/com-registry"));
  ScopedEnvironment noConfig{"XDG_CONFIG_HOME", std::nullopt};
  ScopedEnvironment home{"HOME", "/home/u"};
  EXPECT_EQ(com::RegistryFile(), fs::path("/home/u/.config/talvenic-morvane/com-registry"));
}

}  // namespace
