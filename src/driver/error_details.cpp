/*
 * Composes the Polish explanation that goes with a fatal error, from the error's subject and what
 * the run had gathered when it stopped. ErrorDetail chooses a helper by error code, and several
 * helpers first ask OperandHint whether the operand is spelled as another assembler would spell
 * it, since that hint says more than a bare "unknown name". The symbol tables may be absent, so
 * they are tested before a lookup. An empty result means there is nothing to add.
 */
#include "driver/error_details.h"

#include <algorithm>
#include <cctype>

#include "common/hex.h"
#include "common/text.h"
#include "symbols/numbers.h"
#include "encoder/encoder.h"

namespace tevron {
namespace {

// Empty text has to be ruled out separately, since all_of accepts it. The cast keeps std::isxdigit
// defined for bytes above 127, which are negative where char is signed.
bool IsHexDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 1F as this language writes it: 1FH, with a 0 in front of a letter.
std::string HexWritten(std::string_view digits) {
  std::string number(digits);
  // The 0 tells a number from a name: 1F becomes 1FH, while FF becomes 0FFH. The digits must not
  // be empty, which OperandHint sees to.
  if (!(number[0] >= '0' && number[0] <= '9')) number = "0" + number;
  return number + "H";
}

// Expects an operand with a dot in it, as OperandHint checks. P1.0 is rewritten as P1_0, and that
// name is recommended only if the EQU table holds it; otherwise, or without tables, the advice
// stays general.
std::string BitHint(const std::string& operand, const SymbolTables* symbols) {
  std::size_t dot = operand.find('.');
  std::string name = operand.substr(0, dot) + "_" + operand.substr(dot + 1);
  if (symbols != nullptr && symbols->equs.Find(NameKey::Cut(name))) {
    return "bit rejestru pisz przez podkreslnik: " + name + " (nazwa z pliku definicyjnego)";
  }
  return "bit rejestru pisz przez podkreslnik, np. P1_0, albo jako adres bitu (liczbe lub stala EQU)";
}

std::string FoundIn(const std::vector<std::string>& places) {
  std::string text;
  for (const std::string& place : places) text += (text.empty() ? "" : ", ") + place;
  return text;
}

std::string UndefinedDetail(const std::string& name, const RunState& run) {
  std::string detail = "nieznana nazwa: " + name;
  std::string hint = OperandHint(name, run.symbols.get());
  if (!hint.empty()) return detail + "; " + hint;
  // The # is dropped for the label lookup, so #TAB finds the label TAB and gets the advice on
  // where a label may stand.
  std::string operand = !name.empty() && name[0] == '#' ? name.substr(1) : name;
  if (run.symbols && run.symbols->labels.Find(NameKey::Cut(operand))) {
    return "nazwa " + operand +
           " jest etykieta: etykieta moze byc tylko celem skoku lub wywolania albo argumentem MOV DPTR,#; "
           "jako dana zadeklaruj stala EQU";
  }
  if (name.size() > kSymbolNameLength) {
    detail += "; liczy sie tylko 10 pierwszych znakow: " + name.substr(0, kSymbolNameLength);
  }
  return detail;
}

std::string SearchedPlaces(const std::string& name, const SearchFolders& folders) {
  std::vector<std::string> places;
  for (const NamedPlace& place : PlacesOf(name, folders)) places.push_back(place.Joined());
  return "szukano (bez rozrozniania wielkosci liter): " + FoundIn(places);
}

// A duplicate needs just its name, the text up to the first blank, or the whole line if there is
// none. Another bad line is quoted in full, with the offending value added when the error carries
// one.
std::string DefinitionLineDetail(const FatalError& error) {
  const std::string& line = error.definitionText();
  if (error.code() == ErrorCode::kDuplicateDefinition) {
    return "nazwa " + line.substr(0, line.find(' ')) + " jest juz zdefiniowana wyzej w pliku definicyjnym";
  }
  std::string detail = "wiersz: " + line + "; oczekiwano: NAZWA EQU WARTOSC";
  if (!error.subject().empty()) detail += "; wartosc " + error.subject() + " nie jest liczba ani nazwa zdefiniowana wyzej";
  return detail;
}

// Directives and mnemonics of other 8051 assemblers, and what this
// language writes instead.
struct ForeignWord {
  const char* word;
  const char* hint;
};

constexpr ForeignWord kForeignWords[] = {
    {"CALL", "CALL nie istnieje: pisz LCALL albo ACALL"},
    {"JMP", "JMP nie istnieje: pisz LJMP, AJMP albo SJMP"},
    {"DEFB", "pisz DB"},
    {".DB", "pisz DB"},
    {".BYTE", "pisz DB"},
    {"DEFW", "pisz DW"},
    {".DW", "pisz DW"},
    {".WORD", "pisz DW"},
    {".ORG", "pisz ORG"},
    {".EQU", "pisz NAZWA EQU WARTOSC od kolumny 1"},
    {"DS", "DS nie istnieje: zarezerwuj miejsce przez ORG albo DB 0,0,..."},
    {"DBIT", "DBIT nie istnieje: bity adresuj liczba lub stala EQU"},
    {"BIT", "BIT nie istnieje: zadeklaruj NAZWA EQU adres_bitu"},
    {"SET", "SET nie istnieje: zadeklaruj NAZWA EQU WARTOSC"},
    {"USING", "USING nie istnieje: banki rejestrow ustawiaj w PSW (RS0, RS1)"},
    {"MACRO", "makr nie ma"},
    {"IF", "kompilacji warunkowej nie ma"},
    {"CSEG", "segmentow nie ma: adres ustaw przez ORG"},
    {"DSEG", "segmentow nie ma: adresy danych deklaruj przez EQU"},
};

// An unknown mnemonic: another assembler's word, or a label that does not
// stand in column 1.
std::string MnemonicDetail(const std::string& statement) {
  std::size_t end = statement.find(' ');
  std::string word = statement.substr(0, end);
  std::string detail = "nieznany mnemonik: " + word;
  for (const ForeignWord& foreign : kForeignWords) {
    if (word == foreign.word) return detail + "; " + foreign.hint;
  }
  if (word == "INCLUDE" || word == "CPU") return detail + "; " + word + " pisz od kolumny 1 (bez spacji przed nim)";
  std::size_t next = statement.find_first_not_of(' ', end);
  // A known mnemonic in second place suggests that the first word was meant as a label: in "TU
  // SJMP TU" next is 3, the blank after it is at 7, and the 4 characters between are SJMP. With no
  // later blank the huge count is clamped by substr.
  if (next != std::string::npos && IsMnemonicOrData(statement.substr(next, statement.find(' ', next) - next))) {
    return detail + "; etykieta " + word + " musi stac w kolumnie 1 (bez spacji przed nia)";
  }
  return detail;
}

std::string DuplicateDetail(const std::string& name) {
  std::string detail = "nazwa " + name + " jest juz etykieta, stala EQU albo nazwa z pliku definicyjnego";
  // The 10 is written out in the message, so it has to follow any change of kSymbolNameLength.
  if (name.size() > kSymbolNameLength) {
    detail += "; liczy sie tylko 10 pierwszych znakow: " + name.substr(0, kSymbolNameLength);
  }
  return detail;
}

// An operand out of its range: its value as the run took it, and the
// ranges of the operands.
std::string RangeDetail(const std::string& operand, const RunState& run) {
  if (operand.empty()) return {};
  std::string hint = OperandHint(operand, run.symbols.get());
  if (!hint.empty()) return hint;
  std::string value;
  // One key serves both tables. Numbers are tried first, then EQU names, then labels, and an
  // operand that is none of these gets no detail.
  NameKey key = NameKey::Cut(operand);
  if (std::optional<std::int32_t> number = ParseNumber(operand)) {
    // A plain decimal operand is shown as it is; another spelling gets its value beside it, as in
    // "12CH to 300".
    value = operand == std::to_string(*number) ? operand : operand + " to " + std::to_string(*number);
  } else if (std::optional<std::uint16_t> equ = run.symbols ? run.symbols->equs.Find(key) : std::nullopt) {
    value = "stala " + operand + " = " + std::to_string(*equ);
  } else if (std::optional<std::uint16_t> label = run.symbols ? run.symbols->labels.Find(key) : std::nullopt) {
    value = "etykieta " + operand + " pod adresem " + Hex2(*label >> 8) + Hex2(*label) + "H";
  } else {
    return {};
  }
  return value + "; zakresy: bajt 0..255, slowo DW 0..65535, skok wzgledny -128..+127 bajtow od nastepnego "
                 "rozkazu, AJMP i ACALL w bloku 2 KB nastepnego rozkazu";
}

// The value of an EQU or ORG line that is no number and no EQU name.
std::string ValueDetail(const std::string& value, const RunState& run) {
  if (value.empty()) return {};
  std::string hint = OperandHint(value, run.symbols.get());
  if (!hint.empty()) return "wartosc " + value + "; " + hint;
  return "wartosc " + value + " nie jest liczba ani nazwa stalej EQU zdefiniowanej wyzej";
}

}  // namespace

// The first test that matches decides, so their order matters: a bit such as P1.0 is looked for
// before an expression. The # is dropped beforehand, which makes #0X1F count like 0X1F.
std::string OperandHint(const std::string& operand, const SymbolTables* symbols) {
  std::string text = operand;
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (!text.empty() && text[0] == '"') return "tekst i znak pisz w apostrofach ('ABC'), nie w cudzyslowie";
  if (text == "$") return "$ (biezacy adres) nie istnieje: postaw etykiete przy instrukcji, np. TU: SJMP TU";
  if (text.size() > 2 && text[0] == '0' && text[1] == 'X' && IsHexDigits(text.substr(2))) {
    return "liczbe szesnastkowa pisz z H na koncu: " + HexWritten(text.substr(2));
  }
  if (StartsWith(text, "HIGH") || StartsWith(text, "LOW")) {
    return "HIGH i LOW nie istnieja: zdefiniuj stala EQU o wartosci tego bajtu";
  }
  std::size_t dot = text.find('.');
  // The dot must have something before it and digits alone after it, so ACC.7 is a bit while .DB
  // is not.
  if (dot != std::string::npos && dot > 0 && IsDigits(text.substr(dot + 1))) return BitHint(text, symbols);
  // The search starts at the second character so that a leading sign, as in -5, does not count as
  // an expression, while TAB+1 does. On empty text it finds nothing.
  if (text.find_first_of("+-*/()", 1) != std::string::npos) {
    return "wyrazenia nie istnieja: zdefiniuj stala EQU albo etykiete o tej wartosci";
  }
  return {};
}

// A code without a case here gives empty text, for which GnuText prints no brackets. Cases that
// build on the error's subject also give empty text when they need one and it is missing.
std::string ErrorDetail(const FatalError& error, const RunState& run) {
  switch (error.code()) {
    case ErrorCode::kNoCpuDeclaration:
      return "pierwszy wiersz programu (poza komentarzami) to deklaracja CPU w kolumnie 1, np. CPU AT89S52.DEF";
    case ErrorCode::kBadCpuDeclaration: return "po CPU brakuje nazwy pliku definicyjnego, np. CPU AT89S52.DEF";
    case ErrorCode::kDefinitionNotFound:
      return "plik definicyjny \"" + error.subject() + "\"; " + SearchedPlaces(error.subject(), run.definitionSearch);
    case ErrorCode::kNoDefinitions:
      return "plik definicyjny \"" + run.definitionPath + "\" nie ma po wierszu \"*\" zadnej deklaracji EQU";
    case ErrorCode::kBadDefinitionEqu:
    case ErrorCode::kDuplicateDefinition: return DefinitionLineDetail(error);
    case ErrorCode::kUndefinedLabel: return error.subject().empty() ? "" : UndefinedDetail(error.subject(), run);
    case ErrorCode::kIncludeNotFound:
      if (!run.source) return {};
      return "zbior dolaczony \"" + run.source->IncludeFileName() + "\"; " +
             SearchedPlaces(run.source->IncludeFileName(), run.source->IncludeSearch());
    case ErrorCode::kNoEnd: return "program konczy wiersz END, wciety (END w kolumnie 1 jest etykieta)";
    case ErrorCode::kUnknownMnemonic: return error.subject().empty() ? "" : MnemonicDetail(error.subject());
    case ErrorCode::kDuplicateLabel: return error.subject().empty() ? "" : DuplicateDetail(error.subject());
    case ErrorCode::kBadEqu:
    case ErrorCode::kBadOrg: return ValueDetail(error.subject(), run);
    case ErrorCode::kOutOfRange: return RangeDetail(error.subject(), run);
    case ErrorCode::kSyntax: return error.subject().empty() ? "" : OperandHint(error.subject(), run.symbols.get());
    default: return {};
  }
}

}  // namespace tevron
