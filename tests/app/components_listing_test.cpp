/*
 * Checks the listing of component types, with their fields and operations, first by calling the
 * function that writes it and then through the command line entry point. The second test runs in
 * this process, so it captures the standard streams to see what a subcommand prints. It also
 * checks the statuses returned for a good call, a missing script file and a missing argument.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli.h"
#include "app/components_listing.h"

namespace sp {
namespace {

TEST(ComponentsListing, ShowsFieldsWithTheirKindsAndOperationsWithTheirArguments) {
  std::ostringstream out;
  listComponents(out);
  const std::string text = out.str();
  // One unbroken search text fixes the order and completeness of the block as well as its lines. A
  // field or operation added to ScriptProbe has to be added here in its place.
  EXPECT_NE(text.find("ScriptProbe (tests/app/script_test_types.cpp)\n"
                      "  field count int\n"
                      "  field speed float\n"
                      "  field flag bool\n"
                      "  field label text\n"
                      "  field panel object\n"
                      "  field caption component\n"
                      "  field bar component\n"
                      "  field partner component\n"
                      "  field items object[]\n"
                      "  field updates int\n"
                      "  field online bool\n"
                      "  field adsNoFill bool\n"
                      "  op bump\n"
                      "  op add int\n"
                      "  op say text\n"
                      "  op setUp text int bool\n"
                      "  op quitGame\n"
                      "  op loadOther\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ScriptState (tests/app/script_test_types.cpp)\n  field level int\n  field "
                      "title text\n  op nextLevel\n"),
            std::string::npos)
      << text;
  // Arrays of values that only scene files can wire still name their element kind.
  EXPECT_NE(text.find("Button (src/platform/engine/ui.cpp)\n  field interactable bool\n  field "
                      "onClick binding[]\n"),
            std::string::npos)
      << text;
  // Operations of the game that take several arguments.
  EXPECT_NE(text.find("  op LogEvent text text float\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  op changeAnimatorBool text bool\n"), std::string::npos) << text;
}

TEST(CommandLine, SubcommandsRunAndReportTheirStatus) {
  // The arguments are arrays because argv takes pointers to modifiable characters, which string
  // literals do not give.
  char program[] = "saddle-patrol";
  char components[] = "components";
  char* listArgs[] = {program, components};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(runCommandLine(2, listArgs), 0);
  // The leading line break ties "Text" to the start of a line, so a type whose name merely ends in
  // "Text" cannot match. In "field text text" the name comes first, then the kind.
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                "\nText (src/platform/engine/ui.cpp)\n  field text text\n"),
            std::string::npos);

  char script[] = "script";
  char missing[] = "/nonexistent/folder/none.sps";
  char* scriptArgs[] = {program, script, missing};
  ::testing::internal::CaptureStdout();
  // A script that cannot be found returns 2, and its message is looked for on standard output.
  EXPECT_EQ(runCommandLine(3, scriptArgs), 2);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("none.sps: no such file\n"),
            std::string::npos);

  char* noFile[] = {program, script};
  ::testing::internal::CaptureStderr();
  // Only a failure is required, not a particular status. The captured error text is thrown away to
  // keep it out of the test's output.
  EXPECT_NE(runCommandLine(2, noFile), 0);
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace sp
