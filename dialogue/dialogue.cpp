/*
 * Builds the shared dialogue steps from console calls. A question is a begin, one typed read into
 * the caller's target and an end, in that order. Lines with numbers print piece by piece, so
 * whatever precedes a failing number is already on the screen. Both program ends set the colours
 * first and then leave through program_end, which does not come back.
 */
#include "dialogue/dialogue.hpp"

namespace dialogue {

using namespace console;

void ask_number(std::string_view question, Single& target, bool question_mark) {
  console_input_begin(question, question_mark);
  console_input_single(target);
  console_input_end();
}

void ask_integer(std::string_view question, Integer& target, bool question_mark) {
  console_input_begin(question, question_mark);
  console_input_integer(target);
  console_input_end();
}

void ask_text(std::string_view question, Text& target, bool question_mark) {
  console_input_begin(question, question_mark);
  console_input_text(target);
  console_input_end();
}

void value_line(std::string_view label, Extended value, std::string_view unit, Here loc) {
  console_print_text(label);
  console_print_single(Single(value, loc));
  console_print_text_line(unit);
}

void value_line(std::string_view label, Extended value, std::string_view between, Extended second,
                std::string_view unit, Here loc) {
  console_print_text(label);
  console_print_single(Single(value, loc));
  console_print_text(between);
  console_print_single(Single(second, loc));
  console_print_text_line(unit);
}

void end_if(const Text& answer, std::string_view stop) {
  if (string_equal(answer, stop)) end_cleared();
}

void end_cleared() {
  console_color(7, 0);
  // Clearing fills the cells with the current colours, so the colour call has to come first.
  console_clear();
  program_end();
}

void end_keeping_screen() {
  console_color(7, 0);
  program_end();
}

void star_rule(int color, int background, Here loc) {
  console_print_text_line();
  // May stop on a bad colour; the empty line above is out by then.
  console_color(color, background, loc);
  console_print_text_line(" ********************************************************************");
  console_color(15, background, loc);
  console_print_text_line();
}

}  // namespace dialogue
