/*
 * Compares what a line was taken for with what its text seems to say, and reports each difference
 * to the sink as a warning. The check of the kind needs only the line and the source, while the
 * check of the content also looks names up in the symbol tables. Definitions and operands both end
 * in NoteSpelling, whose map lives as long as the object and so links names from distant lines.
 * The check after END reads the source further, so it has to come when nothing else needs those
 * lines.
 */
#include "passes/warnings.h"

#include "common/error.h"
#include "common/hex.h"
#include "encoder/encoder.h"
#include "encoder/operands.h"
#include "encoder/statement.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

// The first word from `from` on: up to a blank, ":" or ";".
std::string_view WordAt(std::string_view text, std::size_t from) {
  std::size_t begin = text.find_first_not_of(' ', from);
  if (begin == std::string_view::npos) return {};
  // With no delimiter left the length is huge and substr stops at the end of the text. A text that
  // starts with ":" or ";" gives an empty word.
  return text.substr(begin, text.find_first_of(" :;", begin) - begin);
}

// True when " WORD " stands in the line before its comment and outside
// quotes: in the part the user meant as code.
bool InCode(std::string_view text, std::string_view word) {
  bool inQuotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '\'') inQuotes = !inQuotes;
    if (inQuotes) continue;
    if (c == ';') return false;
    std::string_view rest = text.substr(i);
    // The size test keeps the index of the closing blank inside the text: for ORG at least 5
    // characters must be left, the two blanks included.
    if (c == ' ' && rest.size() > word.size() + 1 && rest.substr(1, word.size()) == word &&
        rest[word.size() + 1] == ' ') {
      return true;
    }
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The items of a DB or DW list, split at the commas outside quotes.
template <typename Item>
void ForEachItem(std::string_view list, Item item) {
  bool inQuotes = false;
  std::size_t start = 0;
  // Runs one step past the last character, so that the item after the last comma is handed over
  // too. The list 1,'a,b',2 gives 1, then 'a,b', then 2; an empty list gives one empty item, which
  // the callback has to expect.
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] == '\'') inQuotes = !inQuotes;
    if (i == list.size() || (list[i] == ',' && !inQuotes)) {
      item(Trimmed(list.substr(start, i - start)));
      start = i + 1;
    }
  }
}

std::string Cut(std::string_view name) { return std::string(name.substr(0, kSymbolNameLength)); }

}  // namespace

void Warnings::Warn(WarningCode code, std::string detail, const SourceInput& source) {
  SourceLocation at = source.Location();
  Diagnostic diagnostic;
  diagnostic.severity = Severity::kWarning;
  diagnostic.code = static_cast<int>(code);
  // A source without a path is shown by its name alone.
  diagnostic.file = at.path.empty() ? at.fileName : at.path;
  diagnostic.line = at.lineNumber;
  diagnostic.text = WarningText(code);
  diagnostic.sourceLine = at.rawLine;
  diagnostic.detail = std::move(detail);
  // An includeLine of 0 means the line is not from an included file. Otherwise the INCLUDE stands
  // in the main source, since OpenIncludeFile refuses nested ones.
  if (at.includeLine != 0) diagnostic.includedFrom = FileLine{source.InputFileName(), at.includeLine};
  sink_.Report(diagnostic);
}

// The whole line's text is asked for only where a check reads it: making
// it folds the rest of the line, a comment too, which the run itself
// mostly never looks at.
void Warnings::CheckLineContent(const ScannedLine& line, const SourceInput& source, const SymbolTables& symbols) {
  switch (line.Kind()) {
    case LineKind::kEqu: {
      // An EQU without a label field has no name to check here; CheckLineKind warns about it.
      if (!line.HasLabelField()) break;
      std::string_view name = WordAt(line.Text(), 0);
      CheckDefinition(name, source);
      if (symbols.labels.Find(NameKey::Cut(name))) {
        Warn(WarningCode::kEquNamesALabel,
             "skoki wzgledne ida pod adres etykiety " + std::string(name) +
                 ", a AJMP, ACALL, LJMP, LCALL i MOV DPTR,# biora wartosc stalej; nadaj stalej inna nazwe",
             source);
      }
      break;
    }
    case LineKind::kStatement:
      if (line.HasLabelField()) {
        std::string_view label = line.LabelField();
        CheckDefinition(label, source);
        std::string_view text = line.Text();
        // A colon right after the word shows that a label was meant. MOV A,B in column 1 is warned
        // about, MOV: is not.
        bool colon = label.size() < text.size() && text[label.size()] == ':';
        if (!colon && (IsMnemonicOrData(label) || label == "END" || label == "ORG")) {
          Warn(WarningCode::kKeywordAsLabel,
               std::string(label) + " w kolumnie 1 definiuje etykiete " + std::string(label) +
                   "; rozkaz lub dyrektywe poprzedz spacja albo TAB",
               source);
        }
      }
      if (!line.Statement().empty()) CheckStatement(line.Statement(), source, symbols);
      break;
    default: break;
  }
}

void Warnings::CheckLineKind(const ScannedLine& line, const SourceInput& source) {
  if (source.LineCut()) Warn(WarningCode::kLineCut, "znaki od 256. do konca wiersza nie sa czytane", source);
  switch (line.Kind()) {
    case LineKind::kEnd: {
      std::string_view word = WordAt(line.Text(), 0);
      // The word ends at a blank, ":" or ";", so END;x gives END and stays silent, while ENDLOOP:
      // gives ENDLOOP and is warned about.
      if (word != "END") {
        Warn(WarningCode::kEndByPrefix,
             "pierwsze slowo " + std::string(word) + " zaczyna sie od END: tu konczy sie program; koniec pisz samym END",
             source);
      }
      break;
    }
    case LineKind::kOrg:
      if (!InCode(line.Text(), "ORG")) {
        Warn(WarningCode::kDirectiveInComment,
             "slowo ORG stoi w komentarzu lub w apostrofach: caly wiersz jest dyrektywa ORG, reszta nie jest tlumaczona",
             source);
      }
      if (line.Raw()[0] != ' ' && line.Raw()[0] != '\t') {
        std::string label(WordAt(line.Text(), 0));
        Warn(WarningCode::kLabelOnOrg, "etykieta " + label + " nie powstaje; postaw ja w osobnym wierszu za ORG",
             source);
      }
      break;
    case LineKind::kEqu:
      // This test needs EQU in the code part and the next one needs it outside, so a line gets at
      // most one of the two warnings.
      if (!line.HasLabelField() && InCode(line.Text(), "EQU")) {
        Warn(WarningCode::kEquIndented,
             "nazwa " + std::string(WordAt(line.Text(), 0)) +
                 " nie zostaje zdefiniowana (wiersz definiuje nazwe pusta, drugi taki wiersz to blad 11); "
                 "NAZWA EQU WARTOSC pisz od kolumny 1",
             source);
      }
      if (!InCode(line.Text(), "EQU")) {
        Warn(WarningCode::kDirectiveInComment,
             "slowo EQU stoi w komentarzu lub w apostrofach: caly wiersz jest deklaracja EQU, reszta nie jest "
             "tlumaczona",
             source);
      }
      break;
    default: break;
  }
}

// Serves labels and EQU names alike. The tests do not exclude one another, so one name can give
// several warnings; it is checked as written, not as cut.
void Warnings::CheckDefinition(std::string_view name, const SourceInput& source) {
  if (name.size() > kSymbolNameLength) {
    Warn(WarningCode::kLongName, "nazwa " + std::string(name) + " liczy sie jako " + Cut(name), source);
  }
  if (KindOf(name) != OperandKind::kValue) {
    Warn(WarningCode::kNameIsRegister,
         std::string(name) + " w argumentach rozkazow nie jest ta nazwa, tylko rejestrem albo zapisem adresowania",
         source);
  }
  if (std::optional<std::int32_t> value = ParseNumber(name)) {
    Warn(WarningCode::kNameReadAsNumber,
         std::string(name) + " w argumentach rozkazow to liczba " + std::to_string(*value) +
             ", a nie ta nazwa; wybierz nazwe zaczynajaca sie od litery, ktora nie jest liczba (np. z _ na koncu)",
         source);
  }
  NoteSpelling(name, source);
}

void Warnings::CheckStatement(std::string_view statement, const SourceInput& source, const SymbolTables& symbols) {
  // ScanMnemonic has to fill the split first: the list branch starts at its mnemonicEnd, and
  // ScanOperands goes on in the same object.
  SplitStatement split;
  ScanMnemonic(statement, split);
  std::string_view mnemonic = split.mnemonic.View();
  if (mnemonic == "DD") return;  // hexadecimal and decimal digits only: no name, no surprise
  if (mnemonic == "DB" || mnemonic == "DW") {
    // Quoted text holds no names or numbers to check. The empty place leaves the operand number at
    // 0, which turns off the jump check.
    ForEachItem(statement.substr(split.mnemonicEnd), [&](std::string_view item) {
      if (!item.empty() && item[0] != '\'') CheckOperand(item, {}, source, symbols);
    });
    return;
  }
  // The encoder has cut these operands already; should it ever have taken
  // a statement that this cut refuses, a warning is no reason to stop.
  try {
    ScanOperands(statement, split);
  } catch (const FatalError&) {
    return;
  }
  for (int k = 0; k < split.operandCount; ++k) {
    // Places count from 1, because 0 stands for a list item.
    CheckOperand(split.operands[static_cast<std::size_t>(k)].View(), {mnemonic, k + 1}, source, symbols);
  }
}

void Warnings::CheckOperand(std::string_view operand, OperandPlace place, const SourceInput& source,
                            const SymbolTables& symbols) {
  OperandKind kind = KindOf(operand);
  if (kind == OperandKind::kImmediate || kind == OperandKind::kComplement) {
    // Drops the one-character prefix, so that #300 is checked as 300.
    operand.remove_prefix(1);
  } else if (kind != OperandKind::kValue) {
    return;  // a register
  }
  // The prefix may have been all there was; the tests below read the first character and rely on
  // this return.
  if (operand.empty() || operand[0] == '\'') return;
  std::optional<std::int32_t> number = ParseNumber(operand);
  if (!number) {
    NoteSpelling(operand, source);
    return;
  }
  // Whether a number is a jump's target is asked of the mnemonic's forms
  // only here: most operands are no number.
  std::string written(operand);
  // A written sign shows that a distance was meant, so +5 as a jump's target gives no warning.
  // Only the operand that is the target counts: if that is the third, the 10 in CJNE A,#5,10 is
  // warned about and the 5 is not.
  bool withSign = operand[0] == '+' || operand[0] == '-';
  if (!withSign && place.number != 0 && RelativeTargetOperand(place.mnemonic) == place.number) {
    Warn(WarningCode::kJumpToNumber,
         written + " to odleglosc od nastepnego rozkazu, a nie adres celu; cel oznacz etykieta", source);
  }
  if (*number > 0xFFFF) {
    // The message shows the low 16 bits, high byte first: 70000 is 11170H, so it names 1170H.
    Warn(WarningCode::kValueBeyond16Bits,
         written + " nie miesci sie w 0..0FFFFH: zapisane zostaje " +
             Hex2(static_cast<std::uint32_t>(*number) >> 8) + Hex2(static_cast<std::uint32_t>(*number)) + "H",
         source);
  }
  std::string otherwise = NumberReadOtherwise(operand);
  if (!otherwise.empty()) Warn(WarningCode::kNumberReadOtherwise, otherwise, source);
  // Only an operand that begins with a letter can be mistaken for a name. Both tables are searched
  // by the cut name, as they stand after this line was handled.
  if (operand[0] >= 'A' && operand[0] <= 'Z' && (symbols.equs.Find(NameKey::Cut(operand)) || symbols.labels.Find(NameKey::Cut(operand)))) {
    Warn(WarningCode::kNameReadAsNumber,
         written + " to tu liczba " + std::to_string(*number) + ", a nie nazwa " + written + " zdefiniowana w programie",
         source);
  }
}

void Warnings::NoteSpelling(std::string_view name, const SourceInput& source) {
  // A shorter name is its own cut, which no other spelling can share.
  if (name.size() < kSymbolNameLength) return;
  std::string cut = Cut(name);
  // The first spelling stays in the map and later ones are compared with it. COUNTER_LOW and
  // COUNTER_LOOP are both cut to COUNTER_LO, so the second is reported with the place of the
  // first. A differing spelling is not stored, so it is reported again each time it comes.
  auto first = spellings_.find(cut);
  if (first == spellings_.end()) {
    const std::string& file = source.FromInclude() ? source.IncludePath() : source.InputFileName();
    spellings_.emplace(std::move(cut), Spelling{std::string(name), {file, source.LineNumber()}});
    return;
  }
  const Spelling& noted = first->second;
  if (noted.name == name) return;
  Warn(WarningCode::kNamesCutAlike,
       std::string(name) + " i " + noted.name + " (" + noted.place.file + ", linia " +
           std::to_string(noted.place.line) + ") to jedna nazwa " + Cut(name),
       source);
}

void Warnings::CheckAfterEnd(SourceInput& source) {
  // The place of END is put into words before the loop reads on, since reading moves the source's
  // file and line.
  std::string end = source.InputFileName() + ", linia " + std::to_string(source.LineNumber());
  if (source.FromInclude()) end = source.IncludeFileName() + ", linia " + std::to_string(source.LineNumber());
  // Reading on may fail where the run itself read no further: that is no
  // concern of a warning.
  try {
    while (!source.Exhausted()) {
      const ScannedLine& line = source.ReadLine();
      // Empty lines, comments, directives and lines with only a label do not count; the first real
      // statement ends the search.
      if (line.Kind() == LineKind::kStatement && !line.Statement().empty()) {
        Warn(WarningCode::kCodeAfterEnd, "program konczy END (" + end + "); dalsze wiersze nie sa tlumaczone", source);
        return;
      }
      // Closes an included file once its lines are used up, so that the search goes on in the main
      // source.
      source.CloseExhaustedInclude();
    }
  } catch (const FatalError&) {
  }
}

}  // namespace tevron
