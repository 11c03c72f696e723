// Generated whole sessions: whatever is typed, the program ends normally or
// with one fatal fault and its message, never crashes, hangs or grows
// without bound, and leaves every file closed with whole lines.
//
// RINGFOCUS_GENERATED_SESSIONS sets the number of sessions per test (the
// default is smaller in sanitizer and unoptimised builds);
// RINGFOCUS_GENERATED_SEED changes the seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "answer_generator.h"
#include "checked_session.h"

#if defined(__SANITIZE_ADDRESS__)
#define RINGFOCUS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RINGFOCUS_SANITIZED 1
#endif
#endif

namespace ringfocus::testing {
namespace {

int sessionCount() {
  if (const char* text = std::getenv("RINGFOCUS_GENERATED_SESSIONS"))
    return std::atoi(text);
#if defined(RINGFOCUS_SANITIZED)
  return 500;
#elif !defined(NDEBUG)
  return 800;
#else
  return 2500;
#endif
}

std::uint64_t baseSeed() {
  const char* text = std::getenv("RINGFOCUS_GENERATED_SEED");
  return text ? std::strtoull(text, nullptr, 10) : 20240601u;
}

const std::vector<std::string> kArguments[] = {
    {}, {"arg.txt"}, {"  ", "e2.txt"}};

class GeneratedSessionTest : public ::testing::Test {
 protected:
  // Runs one generated session; false (with the failure reported) when it
  // ended in a way the program may not end.
  bool runOne(std::uint64_t seed, double garbageScale) {
    std::mt19937_64 random(seed);
    const SessionStyle style = drawStyle(random, garbageScale);
    TailBuffer display(kDisplayLimit);
    AnswerStream answers(random(), style, display);
    MemoryFileSystem files = preparedFiles();
    const CheckedSession session = runCheckedSession(
        answers, display, files, kArguments[seed % 3], style.echoInput);
    for (const auto& [prompt, count] : answers.prompts())
      prompts[prompt] += count;
    ++outcomes[session.exitStatus == 0
                   ? "normal end"
                   : session.errors.substr(
                         0, session.errors.find_first_of(":\n", 11))];
    if (session.exitStatus == 0 && answers.typed().size() > 0)
      transcripts.push_back(answers.typed());
    if (session.violation.empty()) return true;
    std::ostringstream story;
    for (const std::string& entry : answers.transcript())
      story << entry << "\n";
    ADD_FAILURE() << "seed " << seed << ": " << session.violation
                  << "\nerrors: " << session.errors << "\nanswers:\n"
                  << story.str() << "display ends:\n"
                  << session.consoleTail;
    return false;
  }

  // Runs a fixed answer text (a mutated transcript).
  bool runText(const std::string& text, std::uint64_t seed) {
    std::stringbuf input(text);
    TailBuffer display(kDisplayLimit);
    MemoryFileSystem files = preparedFiles();
    const CheckedSession session =
        runCheckedSession(input, display, files, {}, seed % 2 == 0);
    if (session.violation.empty()) return true;
    ADD_FAILURE() << "mutation seed " << seed << ": " << session.violation
                  << "\nerrors: " << session.errors << "\nanswers:\n"
                  << text;
    return false;
  }

  static constexpr std::size_t kDisplayLimit = 512u << 20;
  static constexpr int kReportedFailures = 3;
  std::map<std::string, int> prompts;
  std::map<std::string, int> outcomes;
  std::vector<std::string> transcripts;
};

TEST_F(GeneratedSessionTest, SteeredSessionsReachEveryQuestionAndEndCleanly) {
  const int count = sessionCount();
  int failures = 0;
  for (int i = 0; i < count && failures < kReportedFailures; ++i)
    failures += !runOne(baseSeed() + static_cast<std::uint64_t>(i), 0.2);
  // The generator has to take sessions deep, or the test proves little.
  const std::set<std::string> kDeepPrompts = {
      "Enter diameter  start,stop,step ",
      "Enter diameter  start,stop,# ",
      "Enter length units: 1 in., 2 ft., 3 mm, 4 m ",
      "CHAMP main reflector spline w/ variable Z? ",
      "Enter beamwidth, level (dB) ",
      "Enter U (sin(theta)*dia/wavel)  start,stop,step ",
      "Enter angle  start,stop,step ",
      "Normalized pattern? ",
      "Vary: 1 beamwidth, 2 beamwidth level ",
      "Enter feed beamwidth  start, stop, step ",
      "Enter beamwidth level dB  start, stop, step ",
  };
  for (const std::string& prompt : kDeepPrompts) {
    std::cout << "  " << prompts[prompt] << " x '" << prompt << "'\n";
    if (count >= 100) {
      EXPECT_GE(prompts[prompt], 3) << "seldom asked: '" << prompt << "'";
    }
  }
  EXPECT_GT(outcomes["normal end"], 0);
  for (const auto& [outcome, times] : outcomes)
    std::cout << "  " << times << " x " << outcome << "\n";
}

TEST_F(GeneratedSessionTest, GarbageHeavySessionsEndCleanly) {
  const int count = sessionCount();
  int failures = 0;
  for (int i = 0; i < count && failures < kReportedFailures; ++i)
    failures +=
        !runOne(baseSeed() + 1000003u + static_cast<std::uint64_t>(i), 2.5);
}

// Valid transcripts cut, spliced and with bytes changed reach deep states
// with answers out of place.
TEST_F(GeneratedSessionTest, MutatedTranscriptsEndCleanly) {
  const int count = sessionCount();
  for (int i = 0; i < count && transcripts.size() < 50; ++i)
    runOne(baseSeed() + 2000003u + static_cast<std::uint64_t>(i), 0);
  ASSERT_FALSE(transcripts.empty());
  std::mt19937_64 random(baseSeed());
  int failures = 0;
  for (int i = 0; i < count && failures < kReportedFailures; ++i) {
    std::string text = transcripts[random() % transcripts.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          text.erase(at, random() % 12);
          break;
        case 2:
          text.insert(at, text.substr(random() % text.size(), random() % 30));
          break;
        default:
          text.resize(at);
          break;  // input ends here
      }
    }
    failures += !runText(text, static_cast<std::uint64_t>(i));
  }
}

}  // namespace
}  // namespace ringfocus::testing
