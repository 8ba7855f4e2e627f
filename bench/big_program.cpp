/*
 * Builds one large 8051 assembly program as text: a definition file, a main source and an included
 * file, plus the counts expected from assembling them. Run() writes the definitions first, then
 * the preamble, then numbered units, each a label with a body of statements. Bodies are chosen as
 * text with a byte size and perhaps an open jump target; Render() fills in the target once the
 * addresses are known, and Line() writes the result to the current file. The methods share one
 * random sequence, the running address location_ and the lists of names declared so far, so the
 * order of calls shapes the output.
 */
#include "big_program.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tevron::bench {
namespace {

// How big the program is; every kind has the same mix of lines.
struct Shape {
  // A unit is one label with the statements up to the next label, and its number is also the index
  // of its address in labelAddress_.
  int units;        // one label each
  int sourceEqus;
  int topEqus;      // declared above the code; the rest is spread through it
  // Goal for the bytes of code and data, interrupt vectors included. CodeBody() steers towards it,
  // so the result can end a little above it.
  std::size_t codeTarget;
  int includeFirst;  // units [first, end) go to the included file
  int includeEnd;
  // Units that begin with an ORG. Their label does not follow the unit before directly, so that
  // unit gets no forward jump to it.
  std::set<int> orgUnits;
  bool commentEveryStatement;
};

// The two limit kinds must keep equal numbers, since only the comments may tell them apart. In
// both, ORG unit 2200 falls within the included units 2000 to 2399, so one ORG stands in the
// included file.
Shape ShapeOf(ProgramKind kind) {
  switch (kind) {
    case ProgramKind::kTypical: return {170, 170, 50, 2048, 70, 84, {100}, false};
    case ProgramKind::kLimitsCommented: return {4900, 4900, 1500, std::size_t{60} * 1024, 2000, 2400, {1000, 2200, 3000, 4000}, true};
    case ProgramKind::kLimits: break;
  }
  return {4900, 4900, 1500, std::size_t{60} * 1024, 2000, 2400, {1000, 2200, 3000, 4000}, false};
}

constexpr std::uint32_t kCodeStart = 0x30;
constexpr std::size_t kLineLimit = 255;  // the reader cuts a longer line

// The comment of the commented kind: 64 characters with the semicolon, in
// lower case as people write them. No quote and none of the words the line
// tests look for, so it changes no line's meaning.
const char* const kLongComments[] = {
    "; licznik petli wskazuje nastepny bajt bufora odbiorczego portu.",
    "; save the registers, then wait for the serial flag before write",
    "; odczyt stanu portu P1 i zapis do pamieci zewnetrznej, bez DPTR",
    "; keep the carry for the next add, then read the table top down.",
};
// LabelName() gives the long form to units 3, 100, 197 and so on.
constexpr int kLongLabelEvery = 97;
// EquName() gives the long form to constants 7, 218, 429 and so on.
constexpr int kLongEquEvery = 211;

// Definition-file names: the 21 SFRs and 79 bit names of an 8051, 100 in all.
struct DefinitionName {
  const char* name;
  std::uint8_t value;
};

// Gives the names with their addresses in a fixed order: 55 from the list, then 32 port bits, 8
// accumulator bits and 5 bits of B, which makes 100. WriteDefinitions() also relies on the names
// being distinct.
std::vector<DefinitionName> DefinitionNames() {
  std::vector<DefinitionName> names = {
      {"P0", 0x80},   {"SP", 0x81},   {"DPL", 0x82},  {"DPH", 0x83},  {"PCON", 0x87}, {"TCON", 0x88},
      {"TMOD", 0x89}, {"TL0", 0x8A},  {"TL1", 0x8B},  {"TH0", 0x8C},  {"TH1", 0x8D},  {"P1", 0x90},
      {"SCON", 0x98}, {"SBUF", 0x99}, {"P2", 0xA0},   {"IE", 0xA8},   {"P3", 0xB0},   {"IP", 0xB8},
      {"PSW", 0xD0},  {"ACC", 0xE0},  {"B", 0xF0},    {"CY", 0xD7},   {"AC", 0xD6},   {"F0", 0xD5},
      {"RS1", 0xD4},  {"RS0", 0xD3},  {"OV", 0xD2},   {"P", 0xD0},    {"TF1", 0x8F},  {"TR1", 0x8E},
      {"TF0", 0x8D},  {"TR0", 0x8C},  {"IE1", 0x8B},  {"IT1", 0x8A},  {"IE0", 0x89},  {"IT0", 0x88},
      {"SM0", 0x9F},  {"SM1", 0x9E},  {"SM2", 0x9D},  {"REN", 0x9C},  {"TB8", 0x9B},  {"RB8", 0x9A},
      {"TI", 0x99},   {"RI", 0x98},   {"EA", 0xAF},   {"ES", 0xAC},   {"ET1", 0xAB},  {"EX1", 0xAA},
      {"ET0", 0xA9},  {"EX0", 0xA8},  {"PS", 0xBC},   {"PT1", 0xBB},  {"PX1", 0xBA},  {"PT0", 0xB9},
      {"PX0", 0xB8},
  };
  static const char* const kPortNames[] = {"P0_0", "P0_1", "P0_2", "P0_3", "P0_4", "P0_5", "P0_6", "P0_7",
                                           "P1_0", "P1_1", "P1_2", "P1_3", "P1_4", "P1_5", "P1_6", "P1_7",
                                           "P2_0", "P2_1", "P2_2", "P2_3", "P2_4", "P2_5", "P2_6", "P2_7",
                                           "P3_0", "P3_1", "P3_2", "P3_3", "P3_4", "P3_5", "P3_6", "P3_7"};
  for (int n = 0; n < 32; ++n) {
    // Ports lie 10H apart and their bits follow one another from the port's address. For n = 26,
    // P3_2, this gives 80H + 3 * 10H + 2 = 0B2H.
    names.push_back({kPortNames[n], static_cast<std::uint8_t>(0x80 + (n / 8) * 0x10 + n % 8)});
  }
  static const char* const kAccBits[] = {"ACC_0", "ACC_1", "ACC_2", "ACC_3", "ACC_4", "ACC_5", "ACC_6", "ACC_7"};
  for (int n = 0; n < 8; ++n) names.push_back({kAccBits[n], static_cast<std::uint8_t>(0xE0 + n)});
  static const char* const kBBits[] = {"B_0", "B_1", "B_2", "B_3", "B_4"};
  // Stopping at B_4 keeps the total at 100; more names here would also change definitionEquCount
  // and each later draw from byteEqus_.
  for (int n = 0; n < 5; ++n) names.push_back({kBBits[n], static_cast<std::uint8_t>(0xF0 + n)});
  return names;
}

// Dir() draws an index below 21, the number of entries, so the two must change together.
const char* const kSfrOperands[] = {"ACC", "B",    "PSW",  "SP",  "DPL", "DPH", "P0",  "P1",  "P2",  "P3", "TCON",
                                    "TMOD", "TL0", "TL1", "TH0", "TH1", "SCON", "SBUF", "IE", "IP", "PCON"};
// Bit() draws an index below 40, the number of entries here.
const char* const kBitOperands[] = {"P1_0", "P1_7", "P3_2", "P0_5", "P2_1", "CY",  "AC",  "F0",  "RS1", "RS0",
                                    "OV",   "P",    "TF1",  "TR1",  "TF0",  "TR0", "IE1", "IT1", "IE0", "IT0",
                                    "SM0",  "SM1",  "SM2",  "REN",  "TB8",  "RB8", "TI",  "RI",  "EA",  "ES",
                                    "ET1",  "EX1",  "ET0",  "EX0",  "PS",   "PT1", "PX1", "PT0", "PX0", "ACC_7"};
// Definition-file names an EQU may take its value from: no H and no B in
// them, since those letters are taken as number suffixes first.
const char* const kAliasableDefinitionNames[] = {"ACC", "PSW", "SP",  "DPL", "P0", "P1",   "P2",
                                                 "P3",  "TCON", "TMOD", "TL0", "IE", "IP", "PCON"};
// Comment() draws from these 16. They hold no quote, because Render() takes a quote in a line as a
// sign that the line must keep its case.
const char* const kComments[] = {"licznik petli",   "wyslij bajt",    "czekaj na flage", "tablica znakow",
                                 "next byte",       "save registers", "restore state",   "check the flag",
                                 "timer reload",    "serial out",     "odczyt portu",    "zapis do pamieci",
                                 "keep the carry",  "bit test",       "skip if zero",    "call the routine"};
// DataBody() puts these between single quotes, so an entry must not contain one. Commas and
// semicolons are welcome: inside the quotes they must not split the item or start a comment.
const char* const kStrings[] = {"Hello, world; ok",
                                "Tevron 8051 test",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                "lower case, kept as written",
                                "0123456789",
                                "Temperatura: ",
                                "Blad czujnika; sprawdz polaczenie",
                                "a,b;c",
                                "Wartosc = ",
                                "Menu glowne: 1) start  2) stop  3) ustawienia"};
// Draws use Below(62), which leaves out the terminating zero of the array.
const char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string Dec(long value) { return std::to_string(value); }

// The leading zero makes the number begin with a digit even when its first hex digit is a letter:
// 255 becomes 0FFH.
std::string Hex2(unsigned value) {  // 0..FF as 0XXH
  char text[8];
  std::snprintf(text, sizeof text, "0%02XH", value & 0xFF);
  return text;
}

std::string Hex4(unsigned value) {  // 0..FFFF as 0XXXXH
  char text[10];
  std::snprintf(text, sizeof text, "0%04XH", value & 0xFFFF);
  return text;
}

std::string Bin8(unsigned value) {
  std::string text;
  // Highest bit first, always eight digits: 5 becomes 00000101B.
  for (int bit = 7; bit >= 0; --bit) text += (value >> bit) & 1 ? '1' : '0';
  return text + "B";
}

std::string Lower(std::string text) {
  // tolower() is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The name depends on the unit number alone, so a jump can name a unit that has not been written
// yet.
std::string LabelName(int unit) {
  char text[24];
  if (unit % kLongLabelEvery == 3) {
    // The eight digits end at the tenth character, so long names still differ if the tail is
    // ignored: unit 100 is LG00000100_TAIL.
    std::snprintf(text, sizeof text, "LG%08d_TAIL", unit);  // 10 significant characters
  } else {
    std::snprintf(text, sizeof text, "L%04d", unit);
  }
  return text;
}

std::string ShortEquName(int index) {
  char text[24];
  std::snprintf(text, sizeof text, "K%04d", index);
  return text;
}

std::string EquName(int index) {
  // The index stays within the first ten characters here as well, so constants 7 and 218 remain
  // distinct without their tails.
  if (index % kLongEquEvery != 7) return ShortEquName(index);
  char text[24];
  std::snprintf(text, sizeof text, "KL%08d_LONG", index);  // 10 significant characters
  return text;
}

class Rng {
 public:
  std::uint32_t Next() {
    // Unsigned arithmetic wraps at 32 bits, which is the modulus of this generator. Its low bits
    // repeat after short periods, so Next() drops eight of them and returns values below 2 to the
    // power of 24.
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Gives 0 to n - 1. n must be above 0, so a list has to hold an entry before an index into it is
  // drawn.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_ = 20240501u;
};

enum class Target {
  kNone,
  kOwnLabel,      // relative, back to the unit's own label
  kPreviousLabel, // relative, back to the label before it when in reach
  kNextLabel,     // relative, forward to the next unit's label
  kNextLabelAbs,  // AJMP/ACALL forward to the next unit's label when in the same 2 KB block
  kSameBlock,     // AJMP/ACALL to an earlier label or an address in the same 2 KB block
};

// One line of a unit before its addresses are known. The size has to be the number of bytes the
// assembler produces, because later addresses and the reach of jumps are computed from it.
struct Statement {
  std::string text;  // with a target: everything in front of the label name
  int size = 0;
  Target target = Target::kNone;
};

struct Equ {
  std::string name;
  std::uint16_t value;
};

class Generator {
 public:
  explicit Generator(ProgramKind kind) : shape_(ShapeOf(kind)) {}
  BigProgram Run();

 private:
  void Line(const std::string& text);
  std::string Indent();
  std::string Comment();

  void WriteDefinitions();
  std::string EmitEqu(bool forcedValue = false, std::uint16_t value = 0);
  void EmitOrg();
  void Preamble();
  void Unit(int unit);
  std::vector<Statement> CodeBody(int unit, bool forwardAllowed);
  std::vector<Statement> DataBody();
  void Render(int unit, const std::vector<Statement>& body);

  Statement Filler();
  Statement RelativeJump(Target target);
  std::string Imm();
  std::string Dir();
  std::string Bit();
  std::string Far();
  std::string SameBlockTarget(int unit, std::uint32_t start, std::uint32_t next);
  std::string ByteEqu();
  std::string WordEqu();
  std::string Reg() { return std::string("R") + Dec(rng_.Below(8)); }
  std::string Ri() { return "@R" + Dec(rng_.Below(2)); }

  const Shape shape_;
  BigProgram program_;
  // Points into this object's own program_; Unit() turns it to the included file and back. A
  // copied Generator would go on writing into the original.
  std::string* out_ = &program_.source;
  const char* lineEnd_ = "\r\n";
  Rng rng_;
  // Address of the next byte. It only grows, by the size of each unit and by the gaps that
  // EmitOrg() leaves.
  std::uint32_t location_ = 0;
  // Indexed by unit and ascending, which the binary search in SameBlockTarget() needs.
  std::vector<std::uint32_t> labelAddress_;
  // Names with values up to 255, starting with the 100 from the definition file. They serve as
  // immediate values, direct addresses and bit addresses alike.
  std::vector<Equ> byteEqus_;
  // Names with values above 255. The first comes from form 7 of EmitEqu(), so WordEqu() may be
  // called only after the constants of the preamble.
  std::vector<Equ> wordEqus_;
  std::vector<Equ> aliasable_;  // EQUs another EQU may name as its value
  int equCount_ = 0;
  int orgCount_ = 0;
  bool endWritten_ = false;  // the lines after END are never read
};

// False for an empty line, one of blanks and tabs alone, and one whose first visible character is
// a semicolon.
bool IsStatementLine(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  return first != std::string::npos && text[first] != ';';
}

void Generator::Line(const std::string& text) {
  std::string line = text;
  // Lines after END stay as they are; the END line itself still gets its comment, since the flag
  // is set after it.
  if (shape_.commentEveryStatement && !endWritten_ && IsStatementLine(text)) {
    // The comment is chosen by line number and not by a draw from rng_, so the commented kind goes
    // through the same random sequence as kLimits and differs by nothing else.
    line += " " + std::string(kLongComments[program_.lineCount % 4]);
  }
  // Checked with the added comment included. A cut statement would change the program, so
  // generation stops; an overlong comment line, such as the 300-character one in the preamble, is
  // let through.
  if (line.size() > kLineLimit && IsStatementLine(line)) throw std::logic_error("statement line too long: " + line);
  *out_ += line;
  *out_ += lineEnd_;
  // Counts lines of both files, since both are written through here. The definition file is not,
  // and stays out of the count.
  ++program_.lineCount;
}

std::string Generator::Indent() {
  static const char* const kIndents[] = {"        ", "\t", "    \t", "  ", "        ", "\t\t"};
  // Eight blanks stand in the table twice, so they come up in two of six draws.
  return kIndents[rng_.Below(6)];
}

std::string Generator::Comment() { return kComments[rng_.Below(16)]; }

void Generator::WriteDefinitions() {
  std::string& d = program_.definitions;
  d += "Zbior definicyjny do pomiaru szybkosci: Intel 8051\r\n";
  d += "Nazwy rejestrow i bitow, po gwiazdce jeden wiersz na nazwe.\r\n";
  d += "*\r\n";
  int written = 0;
  for (const DefinitionName& entry : DefinitionNames()) {
    // A heading and an empty line before names 0, 25, 50 and 75, numbered 1 to 4.
    if (written % 25 == 0) d += "; grupa " + Dec(written / 25 + 1) + "\r\n\r\n";
    std::string line = entry.name;
    // Pads the name to 11 characters, so that EQU starts in the same column on each line. The
    // longest names have five.
    line.resize(11, ' ');
    line += "EQU " + Hex2(entry.value) + "    ; sfr lub bit\r\n";
    d += line;
    ++written;
    // From here on the name can be drawn as an operand or a data byte.
    byteEqus_.push_back({entry.name, entry.value});
  }
  // Puts the permitted names into aliasable_ before the first source EQU, so form 5 of EmitEqu()
  // has something to choose from.
  for (const char* name : kAliasableDefinitionNames) {
    for (const DefinitionName& entry : DefinitionNames()) {
      if (std::string(entry.name) == name) aliasable_.push_back({entry.name, entry.value});
    }
  }
  program_.definitionEquCount = static_cast<std::size_t>(written);
}

// One source EQU line in one of ten spellings; gives the name declared.
std::string Generator::EmitEqu(bool forcedValue, std::uint16_t value) {
  // Taking the index here counts the constant at once, also when EmitOrg() asks for it, so the
  // quota in Unit() includes it.
  int index = equCount_++;
  std::string name = forcedValue ? ShortEquName(index) : EquName(index);
  // Ordinary constants go through the ten spellings in turn by the last digit of the index; 10
  // leads to the default case and keeps the caller's value.
  int form = forcedValue ? 10 : index % 10;
  std::string text;
  switch (form) {
    case 0:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + " EQU " + Dec(value);
      break;
    case 1:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + "  EQU  " + Hex2(value);
      break;
    case 2:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + " EQU " + Bin8(value);
      break;
    case 3: {
      char c = kAlnum[rng_.Below(62)];
      // The value is the character code, so 'A' records 65.
      value = static_cast<unsigned char>(c);
      text = name + " EQU '" + std::string(1, c) + "'";
      break;
    }
    case 4:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + ": EQU " + Dec(value);
      break;
    case 5: {
      // The alias may be a name from the definition file or an earlier constant, so chains of
      // aliases can arise. Its value is copied, and may be above 255.
      const Equ& other = aliasable_[static_cast<std::size_t>(rng_.Below(static_cast<int>(aliasable_.size())))];
      value = other.value;
      text = name + " EQU " + other.name;
      break;
    }
    case 6:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      // The line declares the name in lower case, while the lists keep it in upper case. Later
      // uses therefore rely on names matching without regard to case.
      text = Lower(name + " equ " + Dec(value) + " ; written in lower case");
      break;
    case 7:
      // 256 to 65535, so this form fills wordEqus_.
      value = static_cast<std::uint16_t>(256 + rng_.Below(65536 - 256));
      text = name + "\tEQU\t" + Hex4(value);
      break;
    case 8:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + " EQU " + Dec(value) + " ITEMS IN TABLE";
      break;
    case 9:
      value = static_cast<std::uint16_t>(rng_.Below(256));
      text = name + " EQU " + Hex2(value) + "  ; with a comment";
      break;
    default:  // a value chosen by the caller, as a plain decimal
      text = name + " EQU " + Dec(value);
      break;
  }
  Line(text);
  // Recorded only after the line is written, so a later line can name the constant but its own
  // line cannot.
  Equ equ{name, value};
  (value <= 255 ? byteEqus_ : wordEqus_).push_back(equ);
  aliasable_.push_back(equ);
  return name;
}

// Moves the code on to the next 256-byte boundary and one page further.
void Generator::EmitOrg() {
  // Rounds up to a page and adds one more: 1234H goes to 1400H, and 1200H, already on a boundary,
  // to 1300H. The gap is thus 256 to 511 bytes.
  std::uint32_t address = ((location_ + 0xFF) & ~0xFFu) + 0x100;
  // The four spellings take turns. The limit kinds have four ORG units and use each once; the
  // typical kind has one and uses the first.
  switch (orgCount_++ % 4) {
    case 0:
      Line(Indent() + "ORG " + Hex4(address));
      break;
    case 1:
      Line(Indent() + "ORG " + Dec(address) + "   ; decimal address");
      break;
    case 2: {
      // The constant has to be written on its own line before the ORG that names it.
      std::string name = EmitEqu(true, static_cast<std::uint16_t>(address));
      Line(Indent() + "ORG " + name);
      break;
    }
    default:
      Line(Indent() + "ORG " + Hex4(address) + ";comment without a blank");
      break;
  }
  // Only the address moves. The skipped bytes count in imageSize but not in codeBytes.
  location_ = address;
}

void Generator::Preamble() {
  Line("CPU 8051.DEF            ; Intel 8051");
  Line("; Program of the speed and memory benchmark: the limits of labels, EQU");
  Line("; constants and code size, with every kind of line.");
  Line(";" + std::string(299, '-'));  // longer than a line can be; cut when read
  Line("");
  for (int n = 0; n < shape_.topEqus; ++n) {
    if (n % 100 == 0) Line("; constants " + Dec(n) + " to " + Dec(n + 99));
    if (n % 250 == 0) Line("");
    EmitEqu();
  }
  Line("");
  // Interrupt vectors in front of the code.
  Line(Indent() + "ORG 0");
  Line(Indent() + "LJMP " + LabelName(0) + "       ; forward, far");
  Line(Indent() + "ORG 0003H");
  Line(Indent() + "RETI");
  Line(Indent() + "ORG 00001011B         ; timer 0 vector at 0BH");
  Line(Indent() + "LJMP " + LabelName(shape_.units - 1));
  Line(Indent() + "ORG 13H");
  Line(Indent() + "RETI");
  Line(Indent() + "ORG 1BH");
  // AJMP reaches only its own 2 KB block. This works because unit 0 is short, which keeps label 1
  // in the first block.
  Line(Indent() + "AJMP " + LabelName(1));
  Line(Indent() + "ORG 23H");
  Line(Indent() + "RETI");
  // Must name the same address as kCodeStart, from which the unit addresses are counted.
  Line(Indent() + "ORG 30H ; main program");
  // The six vector instructions in order: LJMP, RETI, LJMP, RETI, AJMP, RETI, 11 bytes in all. The
  // gaps between the vectors are not counted.
  program_.codeBytes = 3 + 1 + 3 + 1 + 2 + 1;
  location_ = kCodeStart;
  Line("");
}

std::string Generator::ByteEqu() {
  return byteEqus_[static_cast<std::size_t>(rng_.Below(static_cast<int>(byteEqus_.size())))].name;
}

std::string Generator::WordEqu() {
  return wordEqus_[static_cast<std::size_t>(rng_.Below(static_cast<int>(wordEqus_.size())))].name;
}

std::string Generator::Imm() {
  // Cases 5 and 6 both fall to the default, so a named constant comes up in two of seven draws.
  switch (rng_.Below(7)) {
    case 0: return Dec(rng_.Below(256));
    case 1: return Hex2(static_cast<unsigned>(rng_.Below(256)));
    case 2: return Bin8(static_cast<unsigned>(rng_.Below(256)));
    case 3: return "-" + Dec(1 + rng_.Below(128));
    case 4: return "'" + std::string(1, kAlnum[rng_.Below(62)]) + "'";
    default: return ByteEqu();
  }
}

std::string Generator::Dir() {
  switch (rng_.Below(4)) {
    case 0: return kSfrOperands[rng_.Below(21)];
    case 1: {
      char text[8];
      // 20H to 7FH. The first digit is 2 to 7, so no leading zero is needed.
      std::snprintf(text, sizeof text, "%02XH", 0x20 + rng_.Below(0x60));
      return text;
    }
    case 2: return Dec(rng_.Below(128));
    default: return ByteEqu();
  }
}

std::string Generator::Bit() {
  switch (rng_.Below(3)) {
    case 0: return kBitOperands[rng_.Below(40)];
    case 1: return Hex2(static_cast<unsigned>(rng_.Below(128)));
    default: return ByteEqu();
  }
}

std::string Generator::Far() {
  // Labels take three of the five outcomes. They may belong to units not yet written, which gives
  // the assembler forward references.
  switch (rng_.Below(5)) {
    case 3: return WordEqu();
    case 4: return Hex4(rng_.Next());
    default: return LabelName(rng_.Below(shape_.units));  // forward or backward
  }
}

// AJMP and ACALL reach the 2 KB block of the address behind them: an
// address in it, or a label defined in it so far (the unit's own included).
std::string Generator::SameBlockTarget(int unit, std::uint32_t start, std::uint32_t next) {
  // Clears the low 11 bits: a next address of 0A12H gives block 0800H, which runs to 0FFFH.
  std::uint32_t block = next & ~0x7FFu;
  if (rng_.Below(3) == 0) {
    std::uint32_t address = block | static_cast<std::uint32_t>(rng_.Below(0x800));
    if (block == 0 && rng_.Below(2) == 0) return ByteEqu();  // every byte value lies in block 0
    return Hex4(address);
  }
  // First unit whose label is at or above the start of the block. The labels from there up to the
  // unit's own cannot lie beyond the block, because next is in it and they come before next.
  std::size_t first = static_cast<std::size_t>(
      std::lower_bound(labelAddress_.begin(), labelAddress_.end(), block) - labelAddress_.begin());
  std::size_t own = static_cast<std::size_t>(unit);  // labelAddress_[unit] == start
  // When the unit started in the block before, no label written so far lies in this one, and a
  // plain address takes its place.
  if (start < block || first > own) return Hex4(block | static_cast<std::uint32_t>(rng_.Below(0x800)));
  // Even choice from first to own, both included. With labels of units 7, 8 and 9 at 07F8H, 0805H
  // and 0811H and block 0800H, first is 8 and the choice is between 8 and 9.
  return LabelName(static_cast<int>(first + static_cast<std::size_t>(rng_.Below(static_cast<int>(own - first + 1)))));
}

Statement Generator::Filler() {
  // One of 49 kinds with equal chance; the default is the last. The number beside each text is the
  // length of the 8051 instruction in bytes and must stay right when a text is changed.
  switch (rng_.Below(49)) {
    // Arithmetic, logic and bit instructions.
    case 0: return {"ADD A,#" + Imm(), 2};
    case 1: return {"ADDC A," + Ri(), 1};
    case 2: return {"SUBB A," + Reg(), 1};
    case 3: return {"ADD A," + Dir(), 2};
    case 4: return {"ANL A,#" + Imm(), 2};
    case 5: return {"ORL A," + Ri(), 1};
    case 6: return {"XRL A," + Reg(), 1};
    case 7: return {"ORL A," + Dir(), 2};
    case 8: return {"ANL C,/" + Bit(), 2};
    case 9: return {"ORL C," + Bit(), 2};
    case 10: return {"XRL " + Dir() + ",A", 2};
    case 11: return {(rng_.Below(2) ? "ANL " : "ORL ") + Dir() + ",#" + Imm(), 3};
    case 12: return {"INC DPTR", 1};
    case 13: return {rng_.Below(2) ? "INC A" : "DEC A", 1};
    case 14: return {(rng_.Below(2) ? "INC " : "DEC ") + Ri(), 1};
    case 15: return {(rng_.Below(2) ? "INC " : "DEC ") + Reg(), 1};
    case 16: return {(rng_.Below(2) ? "INC " : "DEC ") + Dir(), 2};
    case 17: {
      static const char* const kFixed[] = {"DA A", "MUL AB", "DIV AB", "RL A", "RLC A", "RR A", "RRC A", "SWAP A"};
      return {kFixed[rng_.Below(8)], 1};
    }
    case 18: {
      static const char* const kOneByte[] = {"CLR A", "CLR C", "CPL A", "CPL C", "SETB C"};
      return {kOneByte[rng_.Below(5)], 1};
    }
    case 19: {
      static const char* const kBitOps[] = {"CLR ", "CPL ", "SETB "};
      return {kBitOps[rng_.Below(3)] + Bit(), 2};
    }
    // Data transfer.
    case 20: return {"MOV " + Ri() + ",A", 1};
    case 21: return {"MOV " + Ri() + ",#" + Imm(), 2};
    case 22: return {"MOV " + Ri() + "," + Dir(), 2};
    case 23: return {"MOV A,#" + Imm(), 2};
    case 24: return {"MOV A," + Ri(), 1};
    case 25: return {"MOV A," + Reg(), 1};
    case 26: return {"MOV A," + Dir(), 2};
    case 27: return {"MOV C," + Bit(), 2};
    case 28: return {"MOV DPTR,#" + Far(), 3};
    case 29: return {"MOV " + Reg() + ",A", 1};
    case 30: return {"MOV " + Reg() + ",#" + Imm(), 2};
    case 31: return {"MOV " + Reg() + "," + Dir(), 2};
    case 32: return {"MOV " + Bit() + ",C", 2};
    case 33: return {"MOV " + Dir() + ",A", 2};
    case 34: return {"MOV " + Dir() + "," + Ri(), 2};
    case 35: return {"MOV " + Dir() + ",#" + Imm(), 3};
    case 36: return {"MOV " + Dir() + "," + Reg(), 2};
    case 37: return {"MOV " + Dir() + "," + Dir(), 3};
    case 38: return {rng_.Below(2) ? "MOVC A,@A+DPTR" : "MOVC A,@A+PC", 1};
    case 39: {
      switch (rng_.Below(4)) {
        case 0: return {"MOVX @DPTR,A", 1};
        case 1: return {"MOVX " + Ri() + ",A", 1};
        case 2: return {"MOVX A,@DPTR", 1};
        default: return {"MOVX A," + Ri(), 1};
      }
    }
    case 40: return {(rng_.Below(2) ? "PUSH " : "POP ") + Dir(), 2};
    case 41: {
      switch (rng_.Below(3)) {
        case 0: return {"XCH A," + Ri(), 1};
        case 1: return {"XCHD A," + Ri(), 1};
        default: return {"XCH A," + Reg(), 1};
      }
    }
    case 42: return {"XCH A," + Dir(), 2};
    case 43: return {"NOP", 1};
    // Branches and calls.
    case 44: return {rng_.Below(2) ? "AJMP " : "ACALL ", 2, Target::kSameBlock};
    case 45: return {(rng_.Below(2) ? "LJMP " : "LCALL ") + Far(), 3};
    case 46: return {"JMP @A+DPTR", 1};
    case 47: return {rng_.Below(2) ? "RET" : "RETI", 1};
    default: {
      // A number as a relative target is the displacement itself.
      switch (rng_.Below(3)) {
        case 0: return {"SJMP " + Dec(rng_.Below(100)), 2};
        case 1: return {"JNC 0FEH", 2};
        default: return {"DJNZ " + Reg() + "," + Hex2(static_cast<unsigned>(rng_.Below(256))), 2};
      }
    }
  }
}

Statement Generator::RelativeJump(Target target) {
  static const char* const kConditions[] = {"JZ ", "JNZ ", "JC ", "JNC ", "SJMP "};
  static const char* const kBitJumps[] = {"JB ", "JNB ", "JBC "};
  // Cases 0 and 1 share the plain conditions, so they come up twice as often as each other form.
  // Each text ends where the label name is to follow.
  switch (rng_.Below(9)) {
    case 0:
    case 1: return {kConditions[rng_.Below(5)], 2, target};
    case 2: return {kBitJumps[rng_.Below(3)] + Bit() + ",", 3, target};
    case 3: return {"DJNZ " + Reg() + ",", 2, target};
    case 4: return {"DJNZ " + Dir() + ",", 3, target};
    case 5: return {"CJNE A,#" + Imm() + ",", 3, target};
    case 6: return {"CJNE A," + Dir() + ",", 3, target};
    case 7: return {"CJNE " + Ri() + ",#" + Imm() + ",", 3, target};
    default: return {"CJNE " + Reg() + ",#" + Imm() + ",", 3, target};
  }
}

std::vector<Statement> Generator::CodeBody(int unit, bool forwardAllowed) {
  // The total that should be reached by the end of this unit, not the size of the unit. For the
  // typical kind, unit 84 gives 2048 * 85 / 170 = 1024. An excess in one unit is thus made up by
  // shorter ones after it.
  std::size_t target =
      shape_.codeTarget * static_cast<std::size_t>(unit + 1) / static_cast<std::size_t>(shape_.units);
  std::vector<Statement> body;
  std::size_t size = 0;
  auto add = [&](Statement statement) {
    size += static_cast<std::size_t>(statement.size);
    body.push_back(std::move(statement));
  };
  // The jump forward comes first in the body and has to pass over the rest of it, which stays
  // short because the target rises by only 12 or 13 bytes a unit.
  if (forwardAllowed && rng_.Below(3) == 0) add(RelativeJump(Target::kNextLabel));
  if (forwardAllowed && rng_.Below(6) == 0) {
    add({rng_.Below(2) ? "AJMP " : "ACALL ", 2, Target::kNextLabelAbs});
  }
  if (unit % 3 == 0) {
    static const char* const kFar[] = {"LJMP ", "LCALL ", "MOV DPTR,#"};
    int form = rng_.Below(3);
    // A 16-bit operand reaches the whole address space, so the label can be any unit's, written or
    // not.
    add({kFar[form] + LabelName(rng_.Below(shape_.units)), 3});
  }
  while (program_.codeBytes + size < target || body.empty()) add(Filler());
  // Half of the units end with a jump backward, to their own label or the one before.
  if (rng_.Below(2) == 0) add(RelativeJump(rng_.Below(2) ? Target::kOwnLabel : Target::kPreviousLabel));
  return body;
}

std::vector<Statement> Generator::DataBody() {
  std::vector<Statement> body;
  // A string with its line end.
  std::string text = kStrings[rng_.Below(10)];
  // One byte a character, plus carriage return, line feed and zero: "Hello, world; ok" has 16
  // characters and takes 19 bytes.
  body.push_back({"DB '" + text + "',0DH,0AH,0", static_cast<int>(text.size()) + 3});
  // Numbers of every spelling and byte EQUs.
  int count = 4 + rng_.Below(9);
  std::string items;
  for (int n = 0; n < count; ++n) {
    if (n > 0) items += rng_.Below(2) ? "," : ", ";
    switch (rng_.Below(6)) {
      case 0: items += Dec(rng_.Below(256)); break;
      case 1: items += Hex2(static_cast<unsigned>(rng_.Below(256))); break;
      case 2: items += Bin8(static_cast<unsigned>(rng_.Below(256))); break;
      case 3: items += "-" + Dec(1 + rng_.Below(128)); break;
      case 4: items += "'" + std::string(1, kAlnum[rng_.Below(62)]) + "'"; break;
      default: items += ByteEqu(); break;
    }
  }
  // Each item is one byte in whatever spelling, so the size is the number of items.
  body.push_back({"DB " + items, count});
  // Strings and numbers mixed.
  body.push_back({"DB 'AB',0,'a,b;c',1", 2 + 1 + 5 + 1});
  // Words.
  count = 3 + rng_.Below(6);
  items.clear();
  for (int n = 0; n < count; ++n) {
    if (n > 0) items += ",";
    switch (rng_.Below(7)) {
      case 0: items += Hex4(rng_.Next()); break;
      case 1: items += WordEqu(); break;
      case 2: items += ByteEqu(); break;
      case 3: items += "'" + std::string(1, kAlnum[rng_.Below(62)]) + std::string(1, kAlnum[rng_.Below(62)]) + "'"; break;
      case 4: items += "-1"; break;
      case 5: items += "65535"; break;
      default: items += Dec(rng_.Below(65536)); break;
    }
  }
  // Each item takes two bytes, also a byte constant or a pair of characters.
  body.push_back({"DW " + items, 2 * count});
  body.push_back({"DW 1, 2, 300", 6});  // a decimal item may keep its leading blank
  // Double words.
  count = 2 + rng_.Below(4);
  items.clear();
  for (int n = 0; n < count; ++n) {
    if (n > 0) items += ",";
    char hex[16];
    switch (rng_.Below(4)) {
      case 0:
        // A draw has only 24 bits; the multiplication, wrapping at 32, spreads it over the whole
        // double word.
        std::snprintf(hex, sizeof hex, "%08XH", rng_.Next() * 7919u);
        items += hex;
        break;
      case 1:
        // No leading zero here, so an item may begin with a letter: 4095 is written FFFH.
        std::snprintf(hex, sizeof hex, "%XH", rng_.Below(4096));
        items += hex;
        break;
      case 2: items += Dec(static_cast<long>(rng_.Next() & 0x7FFFFFFF)); break;
      default: items += Dec(rng_.Below(1000)); break;
    }
  }
  body.push_back({"DD " + items, 4 * count});
  return body;
}

// An AJMP or ACALL whose next address starts a new 2 KB block reaches that
// block, as the chip does; sdld checks the block of the instruction's own
// address instead and fails on it. So that all three assemblers can be
// compared on one program, such a statement gives way to a 2-byte stand-in
// (after its target is drawn, so that the rest of the program stays as it was).
bool EndsOnBlockBoundary(std::uint32_t at, std::uint32_t next) { return (at ^ next) >= 0x800; }
// Must have the size of AJMP and ACALL, since the addresses behind it are already fixed.
const char* const kBoundaryStandIn = "MOV A,#0AAH";

// Turns the body into lines in two passes: first the targets are filled in while the address is
// followed, then the lines are written in one of eight label layouts. The body must not be empty.
void Generator::Render(int unit, const std::vector<Statement>& body) {
  std::uint32_t start = location_;
  std::uint32_t total = 0;
  // Summed before the loop, because start + total is the address of the next unit's label, which
  // the forward targets need.
  for (const Statement& statement : body) total += static_cast<std::uint32_t>(statement.size);
  std::string name = LabelName(unit);
  // Has to come before the targets are resolved: SameBlockTarget() may choose this unit's own
  // label.
  labelAddress_.push_back(start);

  std::vector<std::string> texts;
  std::uint32_t at = start;
  for (const Statement& statement : body) {
    std::string text = statement.text;
    std::uint32_t next = at + static_cast<std::uint32_t>(statement.size);
    switch (statement.target) {
      case Target::kNone: break;
      case Target::kOwnLabel:
        // The displacement counts from the next instruction and is a signed byte, so backward it
        // reaches 128 bytes and forward, below, 127.
        if (next - start > 128) throw std::logic_error("backward jump out of reach");
        text += name;
        break;
      case Target::kPreviousLabel:
        // The previous label can be too far away after an ORG gap or a long data unit; then the
        // jump goes to the unit's own label. Unit 0 has no label before it.
        if (unit > 0 && next - labelAddress_[static_cast<std::size_t>(unit - 1)] <= 128) {
          text += LabelName(unit - 1);
        } else {
          if (next - start > 128) throw std::logic_error("backward jump out of reach");
          text += name;
        }
        break;
      case Target::kNextLabel:
        if (start + total - next > 127) throw std::logic_error("forward jump out of reach");
        text += LabelName(unit + 1);
        break;
      case Target::kNextLabelAbs:
        // Two addresses lie in the same 2 KB block when they differ only in the low 11 bits, that
        // is, when their XOR is below 800H.
        if (((start + total) ^ next) < 0x800) {
          text += LabelName(unit + 1);
        } else {
          text += SameBlockTarget(unit, start, next);
        }
        // Example: for an instruction at 07FEH the next address is 0800H, their XOR is 0FFEH, and
        // the text is replaced.
        if (EndsOnBlockBoundary(at, next)) text.assign(kBoundaryStandIn);
        break;
      case Target::kSameBlock:
        text += SameBlockTarget(unit, start, next);
        if (EndsOnBlockBoundary(at, next)) text.assign(kBoundaryStandIn);
        break;
    }
    if (rng_.Below(6) == 0) text += "   ; " + Comment();
    texts.push_back(std::move(text));
    at = next;
  }

  std::size_t first = 1;  // texts[0] goes on the label's line unless the form puts the label alone
  // The label is written with and without a colon, with blanks, a tab or nothing before the
  // statement, and alone on its line.
  switch (unit % 8) {
    case 0: Line(name + ":"); first = 0; break;
    case 1: Line(name + "   " + texts[0]); break;
    case 2: Line(name + ":  " + texts[0]); break;
    case 3: Line(name + ":" + texts[0]); break;
    case 4: Line(name + "   ; " + Comment()); first = 0; break;
    case 5: {
      std::string line = name + ":\t" + texts[0];
      // A line with a quote keeps its case, since lower case would change the assembled bytes: 'A'
      // is 65 and 'a' is 97.
      Line(line.find('\'') == std::string::npos ? Lower(line) : line);
      break;
    }
    case 6: Line(name); first = 0; break;
    default: Line(name + "\t" + texts[0]); break;
  }
  for (std::size_t n = first; n < texts.size(); ++n) {
    std::string line = Indent() + texts[n];
    if (n % 9 == 4 && line.find('\'') == std::string::npos) line = Lower(line);
    Line(line);
  }

  // Only now, after the lines are out, do the address and the byte count move on, ready for the
  // next unit.
  location_ += total;
  program_.codeBytes += total;
}

void Generator::Unit(int unit) {
  if (unit == shape_.includeFirst) {
    // Written while out_ is still the main source; the lines after it go to the included file
    // until includeEnd. That unit has to exist, or END would land in the included file.
    Line("INCLUDE " + program_.includeName + "   ; tables and routines");
    out_ = &program_.include;
    lineEnd_ = "\n";  // the included file has Unix line ends
    Line("; included file: units " + Dec(shape_.includeFirst) + " to " + Dec(shape_.includeEnd - 1));
  } else if (unit == shape_.includeEnd) {
    out_ = &program_.source;
    lineEnd_ = "\r\n";
    Line("; back in the main source");
  }
  if (unit % 5 == 0) Line("");
  if (unit % 50 == 0) {
    Line(";");
    Line("; ---- section " + Dec(unit / 50));
    Line(";");
  }
  if (unit % 13 == 6) Line(Indent() + "; indented comment: " + Comment());
  if (unit % 29 == 11) Line("\t; " + Comment());
  // Before the label, so that Render() takes the new address as the start of the unit, and before
  // the quota below, because one form of ORG declares a constant itself.
  if (shape_.orgUnits.count(unit) != 0) EmitOrg();
  // The constants not declared on top are spread evenly over the units. For the typical kind, unit
  // 16 gives 50 + 17 * 120 / 170 = 62; the last unit reaches sourceEqus.
  int due = shape_.topEqus + static_cast<int>(static_cast<long>(unit + 1) * (shape_.sourceEqus - shape_.topEqus) /
                                              shape_.units);
  while (equCount_ < due) EmitEqu();

  // A jump to the next label needs that unit to exist and to follow without a gap. In the typical
  // kind, unit 99 gets none, because unit 100 begins with an ORG.
  bool forwardAllowed = unit + 1 < shape_.units && shape_.orgUnits.count(unit + 1) == 0;
  // Units 17, 54, 91 and so on hold data instead of instructions.
  bool data = unit % 37 == 17;
  Render(unit, data ? DataBody() : CodeBody(unit, forwardAllowed));
}

BigProgram Generator::Run() {
  // Has to come first: the preamble's constants and the operands draw from the lists it fills.
  WriteDefinitions();
  Preamble();
  for (int unit = 0; unit < shape_.units; ++unit) Unit(unit);
  while (equCount_ < shape_.sourceEqus) EmitEqu();
  Line("");
  Line(Indent() + "END");
  endWritten_ = true;
  Line("; after the END statement nothing is read");
  Line("        this line would not assemble");

  // An ORG that declares its own constant adds to the count outside the quota, so the total is
  // checked.
  if (equCount_ != shape_.sourceEqus) throw std::logic_error("EQU count");
  if (location_ > 0x10000) throw std::logic_error("code above 64 KB");
  program_.labelCount = labelAddress_.size();
  program_.sourceEquCount = static_cast<std::size_t>(equCount_);
  // The last unit ends here and nothing after it emits bytes, so this is the last address plus 1,
  // with the ORG gaps included.
  program_.imageSize = location_;
  // program_ is a member, so without the move the large texts would be copied. The Generator is
  // used up afterwards.
  return std::move(program_);
}

}  // namespace

// A new Generator for each call starts again from the same random state and with empty lists, so
// earlier calls have no effect on the result.
BigProgram GenerateProgram(ProgramKind kind) { return Generator(kind).Run(); }

}  // namespace tevron::bench
