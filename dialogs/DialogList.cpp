#include "dialogs/DialogList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

#include "db/DbConnect.h"
#include "db/SqlConnection.h"
#include "dialogs/SampleDialog.h"
#include "dialogs/konfig/SystemKonfigDialog.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "forms/Eingabe.h"
#include "forms/InputModes.h"
#include "forms/Kalender.h"
#include "forms/QtText.h"
#include "log/InputPrompt.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"

namespace {

// The input dialog in one of its modes, as a program of the product opens it.
void OpenEingabe(const char* pszPrompt, int iMode, int iDecimals, const char* pszText, bool bNein) {
  auto pForm = std::make_unique<TEingabe>();
  Eingabe = pForm.get();
  pForm->SetPrompt(Cp1252(pszPrompt));
  pForm->m_iMode = iMode;
  pForm->m_iDecimals = iDecimals;
  pForm->Edit1->setText(GSourceText(pszText));
  pForm->Nein->setVisible(bNein);
  pForm->ShowModal();
  Eingabe = nullptr;
}

void Message(const char* pszText, int iFlags, const char* pszButtons = "") {
  GMessageBox(Cp1252(pszText), iFlags, Cp1252(pszButtons));
}

// Windows on the database need the one the program connected to at its start (qalmo.ini).
bool Connected(const char* pszWhat) {
  if (GDbConnected()) return true;
  Message((std::string("Keine Datenbank verbunden: ") + pszWhat +
           "|Bitte dialogs in einem Verzeichnis mit qalmo.ini starten.")
              .c_str(),
          0x30);
  return false;
}

void OpenRegionen() {
  if (!Connected("Regionen können nicht gepflegt werden.")) return;
  TRegionenDialog dialog;
  dialog.LoadRegions();
  dialog.ShowModal();
}

void OpenSystemKonfig() {
  if (!Connected("die Systemkonfiguration kann nicht gezeigt werden.")) return;
  TSystemKonfigDialog dialog;
  dialog.LoadKeys();
  dialog.ShowModal();
}

}  // namespace

std::vector<TDialogEntry> GDialogEntries() {
  return {
      {"eingabe-text", "Eingabe: Text",
       [] {
         GInputText(Cp1252("Bitte den Datenbankhost bzw. die Oracle-SID eingeben:"), "Servername",
                    "");
       }},
      {"eingabe-passwort", "Eingabe: Passwort",
       [] { GInputText("Bitte das Passwort eingeben:", "geheim", "*"); }},
      {"eingabe-datum", "Eingabe: Datum",
       [] { GInputDate(Cp1252("Änderung im Feld: \r\nTagesgrenze\r\n ab:"), Date()); }},
      {"eingabe-stunden", "Eingabe: Stunden",
       [] { OpenEingabe("Sollzeit (Stunden):", INPUT_HOURS, 0, "7:30", false); }},
      {"eingabe-zahl", "Eingabe: Ganze Zahl",
       [] { OpenEingabe("Anzahl der Tage:", INPUT_INTEGER, 0, "42", false); }},
      {"eingabe-dezimal", "Eingabe: Dezimalzahl mit Nein",
       [] { OpenEingabe("Betrag übernehmen?", INPUT_DECIMAL, 2, "3.50", true); }},
      {"kalender", "Kalender",
       [] {
         TDateTime dtDate = EncodeDate(2026, 12, 13);
         GCalendarDialog(dtDate, nullptr, "");
       }},
      {"dialog-beispiel", "Dialog mit Umbenennen",
       [] {
         TSampleDialog dialog;
         dialog.ShowModal();
       }},
      {"regionen-pflegen", "Regionen pflegen", OpenRegionen},
      {"systemkonfiguration-pflegen", "Systemkonfiguration", OpenSystemKonfig},
      {"mitteilung-ok", "Mitteilung (0x40)",
       [] { Message("Es wird eine MS-SQL-Datenbank benutzt.", 0x40); }},
      {"mitteilung-ok-abbruch", "OK / Abbruch (0x41)",
       [] { Message("Feiertagskalender wird überprüft und ggf. generiert.", 0x41); }},
      {"mitteilung-abbruch-wiederholen-ignorieren", "Abbruch / Wiederholen / Ignorieren (0x12)",
       [] { Message("Datei kann nicht geschrieben werden! Name: QalmoUser.txt", 0x12); }},
      {"frage-ja-nein-abbruch", "Ja / Nein / Abbruch (0x23)",
       [] { Message("Sollen neuere Änderungen des Wertes überschrieben werden?", 0x23); }},
      {"frage-ja-nein", "Ja / Nein (0x24)",
       [] { Message("Soll eine Oracledatenbank benutzt werden?", 0x24); }},
      {"warnung-wiederholen-abbruch", "Wiederholen / Abbruch (0x35)",
       [] { Message("Die Datenbank ist gesperrt.|Bitte später noch einmal versuchen.", 0x35); }},
      {"mitteilung-eigene-knoepfe", "Eigene Knöpfe",
       [] { Message("Wie soll weiter verfahren werden?", 0x20, "Übernehmen|Verwerfen|Später"); }},
      {"mitteilungsprotokoll", "Mitteilungsprotokoll", [] { Message("", 0x40); }},
  };
}
