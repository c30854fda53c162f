// The transcript of redirected output, driven through the screen model: what a run prints, and
// the plain text that a pipe receives for it.
#include "console/transcript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::Screen;
using console::Transcript;

// One action of a run. chars matters for text, row and col for locate; the other kinds leave them
// unused. Rows and columns count from 1, so at(1, 1) is the top left cell.
struct Step {
  enum Kind { text, line_end, locate, clear, wait } kind;
  std::string chars;
  int row = 0;
  int col = 0;
};

Step text(std::string s) { return {Step::text, std::move(s)}; }
// The line end travels inside chars as '\n' and run turns it into screen.line_end(), so line()
// without an argument is a bare line end.
Step line(std::string s = "") { return {Step::text, std::move(s) + "\n"}; }
Step at(int row, int col) { return {Step::locate, "", row, col}; }
Step clear() { return {Step::clear, ""}; }
// The program waits for an answer.
Step wait() { return {Step::wait, ""}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string expected;  // after the end of the run
};

// Text goes to the screen character by character, or as whole pieces between line ends (as
// the console prints items).
enum class Writing { by_character, as_runs };

// Neither finishes the transcript nor takes its output, so a test can call it again on the same
// screen and go on at the cursor where the last call stopped.
void run(Screen& screen, Transcript& transcript, const std::vector<Step>& steps,
         Writing writing = Writing::by_character) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::text:
        if (writing == Writing::as_runs) {
          std::string_view rest = step.chars;
          for (;;) {
            // For "abc\n" the first turn puts "abc" and ends the line; the second finds no '\n',
            // puts an empty run and leaves the loop. With npos as the length, substr takes the
            // whole rest.
            const std::size_t end = rest.find('\n');
            screen.put_text(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            screen.line_end();
            rest.remove_prefix(end + 1);
          }
          break;
        }
        // The cast below keeps codes above 0x7F, such as the umlauts, from turning negative where
        // char is signed.
        for (char ch : step.chars) {
          if (ch == '\n')
            screen.line_end();
          else
            screen.put_char(static_cast<std::uint8_t>(ch));
        }
        break;
      case Step::line_end: screen.line_end(); break;
      case Step::locate: screen.locate(step.row, step.col); break;
      case Step::clear: screen.clear(); break;
      // Waiting goes to the transcript, not the screen: the cells and the cursor stay as they are.
      case Step::wait: transcript.commit(); break;
    }
  }
}

// Plays the steps on a fresh screen. finish comes before take_output because a line still open is
// held back until then: text("Frage? ") alone yields "Frage? \n".
std::string transcript_of(const std::vector<Step>& steps, Writing writing = Writing::by_character) {
  Screen screen;
  Transcript transcript(screen);
  // Must precede run, or the transcript would not hear of the writes.
  screen.set_observer(&transcript);
  run(screen, transcript, steps, writing);
  transcript.finish();
  return transcript.take_output();
}

std::string numbered_lines(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

// The steps whose transcript is numbered_lines of the same range, as long as nothing is written
// over.
std::vector<Step> numbered_steps(int from, int to) {
  std::vector<Step> steps;
  for (int i = from; i <= to; ++i) steps.push_back(line("line " + std::to_string(i)));
  return steps;
}

// Columns explain most of the blanks. In MoveWithinTheRowKeepsTheLine, "ab" fills columns 1 and 2
// and "cd" starts at 5, so 3 and 4 come out blank. In BlanksBehindThePromptWaitForTheAnswer,
// "Frage?" and six blanks fill columns 1 to 12; the wait gives out what stands before the cursor
// at 8, "12" takes 8 and 9, and three blanks remain behind it. A row is rewritten in place while
// it is the last one written and not yet given out; otherwise, new text in it becomes a line of
// its own.
const Case kCases[] = {
    {"PlainLines", {line("abc"), line("de")}, "abc\nde\n"},
    {"EmptyLinesStay", {line("a"), line(), line(), line("b")}, "a\n\n\nb\n"},
    {"TrailingBlanksStay", {line("Wert 4.7 "), line("  ")}, "Wert 4.7 \n  \n"},
    {"ClearBetweenOutputIsOneEmptyLine", {line("abc"), clear(), line("x")}, "abc\n\nx\n"},
    {"ClearFollowedByAnEmptyLineAddsNoOther",
     {line("abc"), clear(), line(), line("x")},
     "abc\n\nx\n"},
    {"ClearAfterAnEmptyLineAddsNoOther", {line("abc"), line(), clear(), line("x")}, "abc\n\nx\n"},
    {"ClearAtTheStartAddsNothing", {clear(), line("x")}, "x\n"},
    {"ClearAtTheEndAddsNothing", {line("x"), clear()}, "x\n"},
    {"TwoClearsAreOneEmptyLine", {line("x"), clear(), clear(), line("y")}, "x\n\ny\n"},
    {"ClearEndsAnOpenLine", {text("x"), clear(), line("y")}, "x\n\ny\n"},
    {"OpenLineEndedAtTheEnd", {text("Frage? ")}, "Frage? \n"},
    {"TextAtAColumnStartsWhereItIsWritten", {at(3, 10), line("ab")}, "ab\n"},
    {"MoveToAnotherRowEndsTheLine", {text("ab"), at(5, 1), text("cd")}, "ab\ncd\n"},
    {"MoveWithinTheRowKeepsTheLine", {text("ab"), at(1, 5), text("cd")}, "ab  cd\n"},
    {"RowRewrittenInPlaceAppearsOnceAsItStoodLast",
     {line("Bitte warten"), at(2, 3), line("12345"), at(2, 3), line("67890"), clear(), line("R")},
     "Bitte warten\n67890\n\nR\n"},
    {"EmptyLineWrittenOverInPlace", {line(), at(1, 4), text("x")}, "x\n"},
    {"RewriteKeepsTheCellsNotWrittenAgain",
     {at(4, 3), text("12345"), at(4, 3), text("678")},
     "67845\n"},
    {"RowWrittenAgainAfterOthersIsALineOfItsOwn",
     {line("r1"), line("r-2"), line("r3"), at(2, 2), text("?"), at(5, 1), text("Q? "), wait(),
      line("7")},
     "r1\nr-2\nr3\n?\nQ? 7\n"},
    {"LineEndAndMoveBackKeepTheRowInPlace",
     {at(16, 1), line(std::string(10, ' ')), at(16, 1), line("Frage?"), at(16, 8), wait(),
      line("12")},
     "Frage? 12 \n"},
    {"AnswerFollowsItsPrompt",
     {text("Frage? "), wait(), line("12"), line("weiter")},
     "Frage? 12\nweiter\n"},
    {"BlanksBehindThePromptWaitForTheAnswer",
     {text("Frage?"), text("      "), at(1, 8), wait(), line("12")},
     "Frage? 12   \n"},
    {"TextAlreadyOutIsNotRewritten", {text("abc"), wait(), at(1, 1), text("x")}, "abc\nx\n"},
    {"WritingBehindTextAlreadyOutContinuesIt",
     {text("abc"), wait(), at(1, 6), text("x")},
     "abc  x\n"},
    {"WrapStartsANewLine", {text(std::string(80, 'a') + "bc")}, std::string(80, 'a') + "\nbc\n"},
    {"ExactlyEightyLeavesNoEmptyLine",
     {line(std::string(80, 'a')), line("b")},
     std::string(80, 'a') + "\nb\n"},
    {"RowTwentyFive", {at(25, 1), line("z"), line("y")}, "z\ny\n"},
};

// The name is in the test's name already: shows how many steps lead to which text, the text
// cut short (never inside a UTF-8 character) and its line ends written as \n.
void PrintTo(const Case& c, std::ostream* os) {
  constexpr std::size_t kShown = 24;
  // UTF-8 continuation bytes have the form 10xxxxxx. If the cut falls between the two bytes of
  // "ä", end moves one byte on; the size test in the loop runs first, so the index stays in range.
  const auto continues = [&](std::size_t i) { return (c.expected[i] & 0xC0) == 0x80; };
  std::size_t end = std::min(c.expected.size(), kShown);
  while (end < c.expected.size() && continues(end)) ++end;
  *os << c.steps.size() << (c.steps.size() == 1 ? " step" : " steps") << " -> \"";
  for (std::size_t i = 0; i < end; ++i)
    *os << (c.expected[i] == '\n' ? std::string("\\n") : std::string(1, c.expected[i]));
  *os << (end < c.expected.size() ? "\"..." : "\"");
}

class TranscriptCases : public ::testing::TestWithParam<Case> {};

TEST_P(TranscriptCases, Text) { EXPECT_EQ(transcript_of(GetParam().steps), GetParam().expected); }

// The expected text is the same as for single characters, so put_text has to wrap, overwrite and
// hold back exactly as a series of put_char calls does.
TEST_P(TranscriptCases, TextWrittenAsRuns) {
  EXPECT_EQ(transcript_of(GetParam().steps, Writing::as_runs), GetParam().expected);
}

// GoogleTest builds the test names from these, so a new case needs a unique name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Transcript, TranscriptCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// Sixty lines are far more than the screen holds, so early rows leave at the top while later ones
// are written. A row given out both on scrolling and at the end would show up twice here.
TEST(Transcript, ScrolledLinesAppearOnceInOrder) {
  EXPECT_EQ(transcript_of(numbered_steps(1, 60)), numbered_lines(1, 60));
}

TEST(Transcript, RowRewrittenAfterScrollingStaysInPlace) {
  // Thirty lines scroll the window by seven; line 30 stands on row 23. Rewritten there before
  // anything else is written, it appears once.
  std::vector<Step> steps = numbered_steps(1, 30);
  steps.push_back(at(23, 1));
  steps.push_back(text("LINE"));
  EXPECT_EQ(transcript_of(steps), numbered_lines(1, 29) + "LINE 30\n");
}

TEST(Transcript, PromptIsGivenOutWhenTheProgramWaits) {
  Screen screen;
  Transcript transcript(screen);
  screen.set_observer(&transcript);
  run(screen, transcript, {line("Titel"), text("Frage? ")});
  // Only the finished row is out; the prompt's row is still open and could be rewritten.
  EXPECT_EQ(transcript.take_output(), "Titel\n");
  // Gives out the open row without a line end, so that a reader of the pipe sees the question
  // before answering.
  transcript.commit();
  EXPECT_EQ(transcript.take_output(), "Frage? ");
  // Continues behind the prompt. take_output returns just what is new since the last call, so the
  // prompt does not come again.
  run(screen, transcript, {line("3")});
  transcript.finish();
  EXPECT_EQ(transcript.take_output(), "3\n");
}

TEST(Transcript, ALineGoesOutOnceTheOutputMovesOn) {
  Screen screen;
  Transcript transcript(screen);
  screen.set_observer(&transcript);
  run(screen, transcript, {line("a"), text("b")});
  EXPECT_EQ(transcript.take_output(), "a\n");
  // "b" stays held back although the cursor has left its row: a later step could move back and
  // change it, as the cases rewritten in place do.
  run(screen, transcript, {at(10, 1)});
  EXPECT_EQ(transcript.take_output(), "") << "a move alone writes nothing";
}

// Each escaped byte is one cell on the screen but several bytes in the output: "ä" takes two, "─"
// three.
TEST(Transcript, UmlautsAndLinesGoOutAsUtf8) {
  EXPECT_EQ(transcript_of({line("\x84\x94\x81\xe1 \xea \xc4\xc4")}), "äöüß Ω ──\n");
}

TEST(Transcript, ProgressRewrittenThousandsOfTimesStaysSmall) {
  std::vector<Step> steps = {line("B I T T E   W A R T E N")};
  // Each number ends its line and the next move returns to row 4, so neither may give the row out.
  // " 5000 " fills columns 3 to 8 and " 1 " covers just 3 to 5; the blanks that " 10 ", " 100 "
  // and " 1000 " left in 6 to 8 make the four blanks behind the 1.
  for (int i = 5000; i > 0; --i) {
    steps.push_back(at(4, 3));
    steps.push_back(line(" " + std::to_string(i) + " "));
  }
  // Ends the progress row, but adds no empty line because nothing is written after it.
  steps.push_back(clear());
  EXPECT_EQ(transcript_of(steps), "B I T T E   W A R T E N\n 1    \n");
}

}  // namespace
