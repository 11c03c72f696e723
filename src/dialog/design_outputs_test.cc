/*
 * Offers each design output in turn, once declined and once accepted, and checks what reaches the
 * console and the files.
 */
#include "dialog/design_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile_test_dialog.h"

namespace ringfocus {
namespace {

using DesignOutputsTest = ProfileDialogTest;

// Cases match designOutputs() by position, so a new or moved output needs the same change in
// kOutputCases.
struct OutputCase {
  const char* question;  // as the console shows it
  const char* answers;   // after the yes
  const char* file;      // where the output goes
  const char* marker;    // a line only this output writes
};

// In the order they are offered; the markers tell the five writers apart.
const OutputCase kOutputCases[] = {
    {"Output subreflector machining dimensions?", "0 1 1\n", "report.txt",
     " Subreflector dimensions"},
    {"Ticra output of subreflector?", "t.txt\n0 1 2\n", "t.txt",
     " Displaced axis subreflector inner dia:    0.000 outer:    1.000"},
    {"CHAMP subreflector spline w/ variable Z?", "c.txt\n3\n0 1 2\n", "c.txt",
     "ring_focus_sub_reflector  spline_circ_sym_reflector"},
    {"Ticra output of main reflector?", "t.txt\n0 1 2\n", "t.txt",
     " Displaced axis reflector inner dia:    0.000 outer:    1.000"},
    {"CHAMP main reflector spline w/ variable Z?", "c.txt\n3\n0 1 2\n", "c.txt",
     "ring_focus_main_reflector  spline_circ_sym_reflector"},
};

TEST_F(DesignOutputsTest, DecliningWritesNothingAndAsksNothingMore) {
  // Stops before the loop if the counts differ, as the index is used on both lists.
  ASSERT_EQ(designOutputs().size(), std::size(kOutputCases));
  for (std::size_t i = 0; i < designOutputs().size(); ++i) {
    const OutputCase& test = kOutputCases[i];
    SCOPED_TRACE(test.question);
    files = MemoryFileSystem();
    const DesignOutput& output = designOutputs()[i];
    // Alternates between "n" and "no", so that both spellings are tried as a refusal.
    run([&](Dialog& dialog) { offerDesignOutput(dialog, output); },
        i % 2 == 0 ? "n\n" : "no\n");
    EXPECT_EQ(files.files().size(), 1u);  // the report alone
    EXPECT_EQ(files.content(kReport), "");
    // The whole display is the question and its echoed answer, which proves that nothing more was
    // asked.
    EXPECT_EQ(shown,
              std::string(test.question) + (i % 2 == 0 ? " n\n" : " no\n"));
  }
}

TEST_F(DesignOutputsTest, YesWritesThatOutput) {
  for (std::size_t i = 0; i < designOutputs().size(); ++i) {
    const OutputCase& test = kOutputCases[i];
    SCOPED_TRACE(test.question);
    // Needed because t.txt and c.txt each serve two cases; an earlier file must not supply the
    // marker.
    files = MemoryFileSystem();
    const DesignOutput& output = designOutputs()[i];
    run([&](Dialog& dialog) { offerDesignOutput(dialog, output); },
        std::string("y\n") + test.answers);
    EXPECT_TRUE(shown.starts_with(std::string(test.question) + " y\n"))
        << shown;
    const std::vector<std::string> written = lines(test.file);
    // The marker must equal a complete line, column padding included. Finding it shows that this
    // question leads to its own writer and not to another of the five.
    EXPECT_NE(std::find(written.begin(), written.end(), test.marker),
              written.end());
  }
}

}  // namespace
}  // namespace ringfocus
