// The program's own version block, read from the built Report as from any
// library.
#include <gtest/gtest.h>

#include <set>

#include "platform/version_block.h"
#include "process/run_report.h"

namespace {

TEST(ProgramVersionBlock, CarriesTheProgramsVersionAndDescription) {
  const platform::VersionInfo info = platform::ReadVersionInfo((ReportBinDir() + "/Report").toStdString());
  ASSERT_EQ(info.failedStep, platform::VersionStep::None);
  EXPECT_EQ(info.translation, "040704E4") << "German (Germany), code page 1252";
  EXPECT_EQ(info.texts.at("FileVersion"), "1.6.0.0");
  EXPECT_EQ(info.texts.at("ProductVersion"), "1.6.0.0");
  EXPECT_EQ(info.texts.at("FileDescription"), "Interface to the Report Print Engine for Java Applications");
  // The company name, legal notice and comments are present; every other text is empty.
  const std::set<std::string> filled{"FileVersion",  "ProductVersion", "FileDescription",
                                     "CompanyName",  "LegalCopyright", "Comments"};
  for (const std::string& key : filled) EXPECT_TRUE(info.texts.count(key)) << key;
  for (const auto& [key, text] : info.texts) EXPECT_EQ(text.empty(), !filled.count(key)) << key;
}

}  // namespace
