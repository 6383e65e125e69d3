// Account numbers by account type code and by vacation kind.

#include "config/KontoArten.h"

#include <utility>

#include "db/DataModules.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

TKontoArten g_KontoArten;

namespace {

int FirstKtoNr(const std::string& sSql, bool bRaise) {
  TQRNkbmMemTable& q = GQalmoDiverse();
  int iKtoNr = -1;
  GWithSharedTable(q, sSql, bRaise, false, [&] {
    if (!q.IsEmpty()) iKtoNr = q.FieldByName("KTONR").AsInteger();
  });
  return iKtoNr;
}

// A vacation account by its kind; on databases without URLBART by its fallback code.
int ResolveVacationAccount(int iUrlbArt, const char* pszFallbackCode, const char* pszMissing) {
  try {
    const int iKtoNr = GGetKontoByUrlbArt(iUrlbArt);
    if (iKtoNr <= 0) GMessageBox(Cp1252(pszMissing), 0x40);
    return iKtoNr;
  } catch (const Exception&) {
    return GGetKontoByArt(pszFallbackCode);
  }
}

}  // namespace

int GGetKontoByArt(const std::string& sKtoArt) {
  const int iKtoNr = FirstKtoNr(
      "select KTONR from PZKONTO where" + GSqlCondition("PZKTOART", "=", sKtoArt), false);
  if (iKtoNr < 0) {
    GMessageBox("Konto mit der Kontoart " + sKtoArt + " muss definiert werden!", 0x40);
  }
  return iKtoNr;
}

int GGetKontoByUrlbArt(int iUrlbArt) {
  return FirstKtoNr("select KTONR from PZKONTO where" + GSqlCondition("URLBART", "=", iUrlbArt),
                    true);
}

void GReadKontoArten() {
  TKontoArten& k = g_KontoArten;
  const std::pair<const char*, int*> before[] = {
      {"KAPP", &k.KAPP}, {"PAUS", &k.PAUS}, {"PAUK", &k.PAUK}, {"ARBZ", &k.ARBZ},
      {"GLZP", &k.GLZP}, {"GLZM", &k.GLZM}, {"FZUU", &k.FZUU}, {"SOLL", &k.SOLL},
      {"MEMI", &k.MEMI}, {"MEOH", &k.MEOH}, {"FEIE", &k.FEIE}, {"FZAV", &k.FZAV}};
  for (const auto& [pszCode, piKtoNr] : before) *piKtoNr = GGetKontoByArt(pszCode);

  k.URLAUB = ResolveVacationAccount(
      0, "FUGT",
      "Es wurde kein Urlaubskonto gefunden. Stellen Sie sicher, dass mindestens eins der Konten "
      "die Urlaubsart 'Urlaub' eingestellt hat. Andernfalls kann die Urlaubsberechnung nicht "
      "richtig funktionieren!");
  k.SONDERURLAUB = ResolveVacationAccount(
      1, "FSGT",
      "Es wurde kein Sonderurlaubskonto gefunden. Stellen Sie sicher, dass mindestens eins der "
      "Konten die Urlaubsart 'Sonderurlaub' eingestellt hat. Andernfalls kann die "
      "Urlaubsberechnung nicht richtig funktionieren!");

  const std::pair<const char*, int*> after[] = {
      {"STAB", &k.STAB}, {"ANFT", &k.ANFT}, {"KMKT", &k.KMKT}, {"DGNG", &k.DGNG},
      {"TEMP", &k.TEMP}, {"ARBT", &k.ARBT}, {"FZTT", &k.FZTT}};
  for (const auto& [pszCode, piKtoNr] : after) *piKtoNr = GGetKontoByArt(pszCode);
}
