/*
 * Checks the emitter follower calculation at two levels. The PairfolDialogue tests run the entry
 * function in a Session and read rows, colours and recorded commands directly after each answer.
 * The PairfolBinary tests start the built executable on a terminal or with pipes, where the
 * drawing program is really looked up, so they first narrow PATH with ScratchPath. Both give the
 * four numbers in the fixed order supply, collector current, gain of T1, gain of T2, and then
 * answer the question for another pass.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Must match name and namespace of the definition, as no header supplies it.
void pairfol_main();
}

namespace {

using console::testing::colors_from;
using console::testing::ended_cleared;
using console::testing::error_stop_ends;
using console::testing::exits_cleared;
using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::Session;

// Includes the "?" that the prompt shows on the screen but the program's own label does not
// contain.
constexpr const char* kAgain = "                   Möchten Sie nochmal (j/n)?";

// The order is that of the questions. Afterwards the session stands at the question for another
// pass, or at an error stop if the calculation failed.
void answer_design(Session& s, const char* ub, const char* ic2, const char* b1, const char* b2) {
  s.line(ub);
  s.line(ic2);
  s.line(b1);
  s.line(b2);
}

TEST(PairfolDialogue, WorkedExampleFillsTheWindow) {
  Session s("pairfol", programs::pairfol_main);
  answer_design(s, "12", "10", "100", "50");

  // Worked through: Re = 6 / 10 = .6, Ic1 = 10 / 50 = .2, Ib1 = .2 / 100 = .002 and the cross
  // current is ten times that, .02. Ub1 = 1.4 + 6 = 7.4, so Rbo = 4.6 / .022 = 209.0909 and Rbu =
  // 7.4 / .02 = 370. With S = 10.2 * 40 = 408 the gain is 244.8 / 245.8 = .9959316.
  const std::vector<std::string> expected = {
      "          BERECHNUNG EINES EMITTERFOLGERS MIT DARLINGTON-TRANSISTOR",
      "            ------------------------------------------------------",
      "                    Wie hoch ist die Speisespannung (Volt)? 12",
      "         Wie hoch soll der Kollektorstrom von T2 (mA) sein? 10",
      "     Wie hoch ist der min. Stromverstaerkungsfaktor von T1? 100",
      "     Wie hoch ist der min. Stromverstaerkungsfaktor von T2? 50",
      "",
      " ********************************************************************",
      "",
      " Emitterwiderstand in kOhm....................................: .6",
      " Kollektorstrom von T1 in mA..................................: .2",
      " Basisstrom von von T1 in mA..................................: .002",
      " Basisspannung von T1 (in Ruhe) in Volt.......................: 7.4",
      " Der obere Widerstand Rbo des Basisspannungsteilers in kOhm...: 209.0909",
      " Der untere Widerstand Rbu des Basisspannungsteilers in kOhm..: 370",
      " Die beiden Basisspannungsteilerwiderstaende parallel in kOhm.: 133.595",
      " Der differentielle Eingangswiderstand ohne Rbo//Rbu in kOhm..: 3000",
      " Der diff. Eingangswiderstand mit Rbo//Rbu in kOhm............: 127.8994",
      " Eingangskoppelkondensator in nF fuer fgu=30 Hz...............: 39.09322",
      " Spannungsverstaerkung (dimensionslos)........................: .9959316",
      " ungefährer Ausgangswiderstand in Ohm.........................: 28.03086",
      " maximale Ausgangsspannnung in Volt Spitze....................: 4.3",
      "",
      kAgain,
  };
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 47);
  // The sign place of every number stands right behind the colon in column 63.
  EXPECT_EQ(s.full_row(10).substr(62, 5), ": .6 ");
}

TEST(PairfolDialogue, ColoursOnTheBlueScreen) {
  Session s("pairfol", programs::pairfol_main);
  answer_design(s, "12", "10", "100", "50");

  // Background 9 shows as blue across the cleared window; row 25 stays black.
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.background_row(r), std::string(80, '1')) << r;
  EXPECT_EQ(s.background_row(25), std::string(80, '0'));
  // The clear leaves yellow (14), the colour of the questions. The title with its two trailing
  // blanks, the rule with its one, the star rule and the prompt are light red (12), the results
  // white up to the trailing blank of their numbers.
  struct Expect {
    // Screen row, its text colour, and how many columns carry it; from the next column on the row
    // must show 14. Row 10, for example, has 63 columns of label and four for " .6 ", hence 67.
    int row, fg, width;
  };
  for (const Expect e :
       {Expect{1, 12, 69}, Expect{2, 12, 67}, Expect{8, 12, 69}, Expect{10, 15, 67},
        Expect{11, 15, 67}, Expect{12, 15, 69}, Expect{13, 15, 68}, Expect{14, 15, 73},
        Expect{15, 15, 68}, Expect{16, 15, 72}, Expect{17, 15, 69}, Expect{18, 15, 73},
        Expect{19, 15, 73}, Expect{20, 15, 73}, Expect{21, 15, 73}, Expect{22, 15, 68},
        Expect{24, 12, 46}}) {
    EXPECT_EQ(s.foreground_row(e.row), colors_from({{1, e.fg}, {e.width + 1, 14}}))
        << "row " << e.row;
  }
  for (int r : {3, 4, 5, 6, 7, 9, 23}) {
    // One hexadecimal digit stands for each column, so 'e' is colour 14.
    EXPECT_EQ(s.foreground_row(r), std::string(80, 'e')) << "row " << r;
  }
}

TEST(PairfolDialogue, InputResistanceGrowsWithEmitterResistorAndGains) {
  Session s("pairfol", programs::pairfol_main);
  // By hand: Re = 12 / 5 = 2.4, the input resistance is 200 * 100 * 2.4 = 48000, and the peak
  // voltage is 12 - 1.7 = 10.3.
  answer_design(s, "24", "5", "200", "100");
  EXPECT_EQ(s.row(10), " Emitterwiderstand in kOhm....................................: 2.4");
  EXPECT_EQ(s.row(17), " Der differentielle Eingangswiderstand ohne Rbo//Rbu in kOhm..: 48000");
  EXPECT_EQ(s.row(22), " maximale Ausgangsspannnung in Volt Spitze....................: 10.3");
}

TEST(PairfolDialogue, EveryAnswerButLowerNStartsAFreshPass) {
  // "nein" is in the list because the whole answer is compared, not its first letter, and "N"
  // because case counts.
  for (const char* answer : {"j", "N", "", "nein"}) {
    Session s("pairfol", programs::pairfol_main);
    answer_design(s, "12", "10", "100", "50");
    s.line(answer);
    EXPECT_FALSE(s.ended()) << answer;
    EXPECT_TRUE(s.commands().empty()) << answer;
    EXPECT_EQ(s.row(3), "                    Wie hoch ist die Speisespannung (Volt)?") << answer;
    EXPECT_EQ(s.row(4), "") << answer;
    EXPECT_EQ(s.cursor_row(), 3);
    // The new pass uses the new answers only.
    answer_design(s, "24", "5", "200", "100");
    EXPECT_EQ(s.row(10), " Emitterwiderstand in kOhm....................................: 2.4");
  }
}

TEST(PairfolDialogue, EndRunsTheFigureProgramThenClearsInNormalColours) {
  Session s("pairfol", programs::pairfol_main);
  answer_design(s, "12", "10", "100", "50");
  s.line("n");
  // The commands are looked at only once the program has ended, since the drawing program is
  // started on the way out.
  ASSERT_TRUE(s.ended()) << s.dump();
  EXPECT_EQ(s.commands(), std::vector<std::string>{"cpfigure"});
  EXPECT_TRUE(ended_cleared(s));
}

TEST(PairfolDialogue, ComputationStopsBeforeAnyResult) {
  struct Case {
    const char *ub, *ic2, *b1, *b2, *message;
  };
  // The calculation is finished before the star rule is printed, so a failure leaves no result
  // behind. 6 / 0 reports a division by zero, but 0 / 0 an overflow. With a supply of 0 the first
  // divisions still work; Re = 0 then makes the input resistance 0 and the capacitor formula
  // divides by it. 0.5E30 / 1E-30 exceeds single precision already in Re.
  for (const Case c : {Case{"12", "0", "100", "50", "Division durch Null"},
                       Case{"0", "0", "100", "50", "Überlauf"},
                       Case{"12", "10", "100", "0", "Division durch Null"},
                       Case{"12", "10", "0", "50", "Division durch Null"},
                       Case{"0", "10", "100", "50", "Division durch Null"},
                       Case{"1E30", "1E-30", "100", "50", "Überlauf"}}) {
    Session s("pairfol", programs::pairfol_main);
    answer_design(s, c.ub, c.ic2, c.b1, c.b2);
    SCOPED_TRACE(std::string(c.ub) + " " + c.ic2 + " " + c.b1 + " " + c.b2);
    EXPECT_EQ(find_row(s, "Emitterwiderstand"), 0) << s.dump();
    EXPECT_EQ(find_row(s, "****"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, c.message, "PAIRFOL"));
    // An error stop does not pass through the regular end, so the drawing program is not started.
    EXPECT_TRUE(s.commands().empty());
  }
}

TEST(PairfolDialogue, NegativeValuesAreComputedLikeAnyOther) {
  Session s("pairfol", programs::pairfol_main);
  answer_design(s, "-12", "10", "100", "50");
  // Re = -6 / 10, Ub1 = 1.4 - 6, Umax = -6 - 1.7.
  EXPECT_EQ(s.row(10), " Emitterwiderstand in kOhm....................................:-.6");
  EXPECT_EQ(s.row(13), " Basisspannung von T1 (in Ruhe) in Volt.......................:-4.6");
  EXPECT_EQ(s.row(22), " maximale Ausgangsspannnung in Volt Spitze....................:-7.7");
}

TEST(PairfolDialogue, ALineThatIsNotOneNumberIsAskedAgain) {
  Session s("pairfol", programs::pairfol_main);
  // A decimal comma does not make one number. The question is put again below the message, and the
  // next valid line moves on to the second question.
  s.line("1,5");
  EXPECT_EQ(s.row(3), "                    Wie hoch ist die Speisespannung (Volt)? 1,5");
  EXPECT_EQ(s.row(4), "");
  EXPECT_EQ(s.row(5), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(6), "                    Wie hoch ist die Speisespannung (Volt)?");
  s.line("12");
  EXPECT_EQ(s.row(7), "         Wie hoch soll der Kollektorstrom von T2 (mA) sein?");
}

// The binary looks for the drawing program along a PATH that holds only what the test puts
// there, and with the platform's own interpreter (no COMSPEC).
class ScratchPath {
 public:
  // Create it before the program under test, because a child process takes over the environment as
  // it is when started. mkdtemp writes the final name into the pattern itself, so dir_ is set only
  // after the call. The old values are copied before setenv replaces them.
  ScratchPath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pairfol_path_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    dir_ = pattern;
    if (const char* p = std::getenv("PATH")) old_path_ = p;
    if (const char* c = std::getenv("COMSPEC")) old_comspec_ = c;
    setenv("PATH", dir_.c_str(), 1);
    unsetenv("COMSPEC");
  }
  // Objects declared after this one, such as the terminal program, are destroyed first, so the
  // directory is removed only when they are gone.
  ~ScratchPath() {
    if (old_path_) setenv("PATH", old_path_->c_str(), 1);
    if (old_comspec_) setenv("COMSPEC", old_comspec_->c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  // Empty if the variable was not set at all, which is different from a variable set to an empty
  // text.
  std::optional<std::string> old_path_;
  std::optional<std::string> old_comspec_;
};

// Leaves the program at the question for another pass. A failed ASSERT returns from this helper
// only, so the caller's own checks still run.
void run_one_pass(PtyProgram& p) {
  ASSERT_TRUE(p.wait_for("Speisespannung (Volt)?")) << p.screen_text();
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("von T2 (mA) sein?")) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("von T1?")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for("von T2?")) << p.screen_text();
  p.send("50\r");
  ASSERT_TRUE(p.wait_for("nochmal (j/n)?")) << p.screen_text();
}

TEST(PairfolBinary, MissingFigureProgramStillEndsClearedWithStatusZero) {
  // The directory stays empty, so the interpreter cannot find the drawing program.
  ScratchPath path;
  PtyProgram p(PROGRAM_BINARY);
  run_one_pass(p);
  EXPECT_EQ(p.row(1), "          BERECHNUNG EINES EMITTERFOLGERS MIT DARLINGTON-TRANSISTOR");
  EXPECT_EQ(p.row(14), " Der obere Widerstand Rbo des Basisspannungsteilers in kOhm...: 209.0909");
  EXPECT_EQ(p.row(21), " ungefährer Ausgangswiderstand in Ohm.........................: 28.03086");
  EXPECT_EQ(p.row(24), "                   Möchten Sie nochmal (j/n)?");
  // The terminal uses ANSI numbers, where blue is 4; in the background rows of a Session the same
  // blue is the digit 1.
  EXPECT_EQ(p.bg(1, 1), 4);   // background 9 shows as blue
  EXPECT_EQ(p.fg(1, 11), 9);  // light red

  p.send("n\r");
  EXPECT_TRUE(exits_cleared(p));
}

TEST(PairfolBinary, FigureProgramGetsTheTerminalInNormalMode) {
  ScratchPath path;
  // A stand-in that notes the terminal mode it finds and leaves text behind on the screen.
  const auto note = path.dir() / "mode.txt";
  const auto stand_in = path.dir() / "cpfigure";
  {
    std::ofstream script(stand_in);
    // "command -p" finds stty along the system's default path, which is needed because PATH holds
    // nothing but the scratch directory. The enclosing block closes the file, so the script is
    // completely written before anything starts it.
    script << "#!/bin/sh\ncommand -p stty -a > '" << note.string() << "'\necho FIGURE SHOWN\n";
  }
  std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);

  PtyProgram p(PROGRAM_BINARY);
  run_one_pass(p);
  p.send("n\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);

  std::ifstream in(note);
  std::stringstream mode;
  mode << in.rdbuf();
  ASSERT_FALSE(mode.str().empty()) << "the stand-in did not run";
  // The blank in front lets a setting at the very start be found too. It also tells the modes
  // apart: stty writes a disabled one as "-icanon", which " icanon" does not match, and " echo "
  // does not match "echoe".
  const std::string text = " " + mode.str();
  EXPECT_NE(text.find(" icanon"), std::string::npos) << text;
  EXPECT_NE(text.find(" echo "), std::string::npos) << text;
  // What it left on the screen is cleared afterwards.
  EXPECT_TRUE(exits_cleared(p));
}

TEST(PairfolBinary, RedirectedRunEndsAfterTheInterpreterReturns) {
  ScratchPath path;
  // The "N" starts a second pass, so the transcript must hold the results of both, .6 and 2.4
  // kOhm. The lower-case "n" then ends the run with status 0, although no drawing program is
  // there.
  const auto result =
      console::testing::run_with_pipes(PROGRAM_BINARY, "12\n10\n100\n50\nN\n24\n5\n200\n100\nn\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(
      result.output.find(" Emitterwiderstand in kOhm....................................: .6 \n"),
      std::string::npos)
      << result.output;
  EXPECT_NE(
      result.output.find(" Emitterwiderstand in kOhm....................................: 2.4 \n"),
      std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("                   Möchten Sie nochmal (j/n)? n"),
            std::string::npos)
      << result.output;
}

}  // namespace
