/*
 * Turns a fault and a source place into the ErrorStop that ends a run, and both parts of it into
 * printable text. A caller either passes the place to raise_error or relies on the one last stored
 * by note_statement, which is kept per thread.
 */
#include "console/error_stop.hpp"

#include <cstdio>
#include <string_view>

namespace console {

namespace {
thread_local std::source_location last_statement{};
}

Text fault_message(Fault fault) {
  switch (fault) {
    case Fault::division_by_zero: return "Division durch Null"_cp;
    case Fault::overflow: return "Überlauf"_cp;
    case Fault::illegal_function_call: return "Unzulässiger Funktionsaufruf"_cp;
    case Fault::type_mismatch: return "Unverträgliche Datentypen"_cp;
    case Fault::out_of_memory: return "Speicherkapazität reicht nicht aus"_cp;
    case Fault::none: break;
  }
  return "Unbekannter Fehler"_cp;
}

StatementAddress address_of(const std::source_location& loc) {
  // Only the file's own name counts, not the folder it was built in.
  std::string_view file = loc.file_name();
  if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos)
    file = file.substr(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (char ch : file) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 16777619u;
  }
  const std::uint32_t place = loc.line() * 64u + (loc.column() & 63u);
  return {static_cast<std::uint16_t>(hash ^ (hash >> 16)), static_cast<std::uint16_t>(place)};
}

Text address_text(StatementAddress address) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X:%04X", static_cast<unsigned>(address.segment),
                static_cast<unsigned>(address.offset));
  return buf;
}

void raise_error(Fault fault, std::source_location loc) { throw ErrorStop{fault, address_of(loc)}; }

void note_statement(const std::source_location& loc) { last_statement = loc; }

void raise_error_at_last_statement(Fault fault) {
  throw ErrorStop{fault, address_of(last_statement)};
}

}  // namespace console
