#pragma once
// Account type resolution: the accounts of PZKONTO are numbered by each installation; the
// program refers to them by four-letter account type codes, and to the two vacation accounts
// by their vacation kind (URLBART 0 "Urlaub", 1 "Sonderurlaub"). GReadKontoArten looks the
// account number of each once up into g_KontoArten (-1 when no account carries the code; 0
// before the first resolution) and reports every code that no account carries.
// Uses QalmoDS->m_qDiverse; main thread.

#include <string>

struct TKontoArten {
  int KAPP = 0, PAUS = 0, PAUK = 0, ARBZ = 0, GLZP = 0, GLZM = 0, FZUU = 0, SOLL = 0, MEMI = 0,
      MEOH = 0, FEIE = 0, FZAV = 0;
  int URLAUB = 0;        // the vacation account (URLBART 0, on older databases code FUGT)
  int SONDERURLAUB = 0;  // the special vacation account (URLBART 1, or code FSGT)
  int STAB = 0, ANFT = 0, KMKT = 0, DGNG = 0, TEMP = 0, ARBT = 0, FZTT = 0;
};
extern TKontoArten g_KontoArten;

// KTONR of the first account with PZKTOART = sKtoArt, or -1 after reporting "Konto mit der
// Kontoart <code> muss definiert werden!". A failing query is shown by the query layer and
// ends in EAbort.
int GGetKontoByArt(const std::string& sKtoArt);
// KTONR of the first account with that vacation kind, or -1; shows nothing; a failing query
// (a database without URLBART) raises Exception with the query layer's text.
int GGetKontoByUrlbArt(int iUrlbArt);
// Resolves every code in its order (see TKontoArten). An EAbort of GGetKontoByArt leaves the
// remaining codes unresolved.
void GReadKontoArten();
