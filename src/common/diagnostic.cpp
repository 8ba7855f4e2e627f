/*
 * Maps a warning's number to its fixed Polish text by searching a constant table, so the wording
 * stands apart from the code that reports it.
 */
#include "common/diagnostic.h"

namespace tevron {
namespace {

struct WarningEntry {
  WarningCode code;
  // Points at a string literal, which lives as long as the program, so callers may keep the
  // pointer and must not free it.
  const char* text;
};

// Rows are matched by code, not by position, so their order is free; a new WarningCode needs a row
// here, in plain ASCII and on one line.
constexpr WarningEntry kWarnings[] = {
    {WarningCode::kEndByPrefix, "Wiersz uznany za END: jego pierwsze slowo tylko zaczyna sie od END"},
    {WarningCode::kDirectiveInComment, "Wiersz uznany za deklaracje przez slowo w komentarzu lub w cudzyslowie"},
    {WarningCode::kLongName, "Nazwa dluzsza niz 10 znakow: liczy sie tylko 10 pierwszych"},
    {WarningCode::kNamesCutAlike, "Dwie rozne nazwy sa jedna nazwa po obcieciu do 10 znakow"},
    {WarningCode::kKeywordAsLabel, "Mnemonik lub dyrektywa w kolumnie 1 jest etykieta"},
    {WarningCode::kJumpToNumber, "Skok wzgledny do liczby: liczba jest przesunieciem, nie adresem"},
    {WarningCode::kNumberReadOtherwise, "Liczba odczytana inaczej, niz wyglada"},
    {WarningCode::kLineCut, "Wiersz dluzszy niz 255 znakow: reszta pominieta"},
    {WarningCode::kCodeAfterEnd, "Kod po END nie zostanie zasemblowany"},
    {WarningCode::kNameReadAsNumber, "Nazwa, ktora w argumentach jest liczba"},
    {WarningCode::kLabelOnOrg, "Etykieta w wierszu ORG nie jest definiowana"},
    {WarningCode::kEquNamesALabel, "Stala EQU o nazwie etykiety"},
    {WarningCode::kValueBeyond16Bits, "Wartosc nie miesci sie w 16 bitach: liczy sie 16 mlodszych"},
    {WarningCode::kNameIsRegister, "Nazwa, ktora w argumentach jest rejestrem"},
    {WarningCode::kEquIndented, "Deklaracja EQU nie zaczyna sie w kolumnie 1"},
};

}  // namespace

const char* WarningText(WarningCode code) {
  for (const WarningEntry& entry : kWarnings) {
    // The first match wins: kLineCut (8) passes seven rows and returns the eighth's text.
    if (entry.code == code) return entry.text;
  }
  return "";  // every code has its entry
}

}  // namespace tevron
