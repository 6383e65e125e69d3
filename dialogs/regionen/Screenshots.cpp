/*
 * Renders PNG screenshots into a directory: the regions dialog on region "BA", the same dialog
 * with its name edit emptied, and a separate sheet of data-bound controls on a one-record
 * in-memory table. Save processes pending events before grabbing, so layouts and paints are
 * current, and throws Exception when a file cannot be written. GMakeScreenshots runs the holiday
 * check only when saving is allowed, takes both dialog pictures, cancels the regions data set and
 * hides the dialog, then builds the sheet.
 */
#include "dialogs/regionen/Screenshots.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "dialogs/regionen/RegionenDialog.h"
#include "forms/QtText.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "forms/dbcontrols/QRNDBMemo.h"
#include "platform/dataset/DataLink.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

void Save(QWidget& widget, const QString& sDir, const char* pszName) {
  // Lets pending layout and paint events run, so the grab shows the widget as it is now laid out.
  QApplication::processEvents();
  const QString sFile = sDir + "/" + GSourceText(pszName);
  if (!widget.grab().save(sFile, "PNG"))
    throw Exception("Bild kann nicht geschrieben werden: " + GFromQString(sFile));
}

// A sheet of the controls on a one-record table: mandatory fields empty and filled, a number
// that must be above zero, a memo and a Ja/Nein box.
void ControlsSheet(const QString& sDir) {
  // LEER is never assigned, so it shows a required field left empty. ANZAHL holds "0" for the edit
  // that must be above zero.
  TMemTable table;
  table.AddField("NAME", ftString, 30);
  table.AddField("ANZAHL", ftString, 10);
  table.AddField("LEER", ftString, 30);
  table.AddField("NOTIZ", ftMemo);
  table.AddField("KALENDER", ftString, 1);
  table.Open();
  table.Append();
  table.FieldByName("NAME").SetAsString("Bayern");
  table.FieldByName("ANZAHL").SetAsString("0");
  table.FieldByName("NOTIZ").SetAsString(
      Cp1252("Feiertage nach Landesrecht,\r\nMariä Himmelfahrt nur in Teilen."));
  table.FieldByName("KALENDER").SetAsString("1");
  table.Post();
  TDataSource source(&table);

  // Declared after table and source, so the sheet and its controls are destroyed before the data
  // source and table they are bound to.
  QWidget sheet;
  sheet.setWindowTitle(GSourceText("Datensensitive Eingabefelder"));
  auto* pForm = new QFormLayout(&sheet);
  const auto AddEdit = [&](const char* pszLabel, const char* pszField, bool bGtZero) {
    auto* pEdit = new TQRNDBEdit(&sheet);
    pEdit->RequiredField = true;
    pEdit->RequiredGtZero = bGtZero;
    pEdit->SetDataSource(&source);
    pEdit->SetDataField(pszField);
    pForm->addRow(GSourceText(pszLabel), pEdit);
  };
  AddEdit("Pflichtfeld, gefüllt:", "NAME", false);
  AddEdit("Pflichtfeld, leer:", "LEER", false);
  AddEdit("Anzahl größer 0, hier 0:", "ANZAHL", true);
  auto* pMemo = new TQRNDBMemo(&sheet);
  pMemo->SetDataSource(&source);
  pMemo->SetDataField("NOTIZ");
  pMemo->setFixedHeight(pMemo->fontMetrics().height() * 3 + 12);
  pForm->addRow(GSourceText("Notiz:"), pMemo);
  auto* pCombo = new TDBValComboBox(&sheet);
  pCombo->addItems({GSourceText("Ja"), GSourceText("Nein")});
  pCombo->SetValues({"1", "0"});
  pCombo->SetDataSource(&source);
  pCombo->SetDataField("KALENDER");
  pCombo->RequiredField = true;
  pForm->addRow(GSourceText("Kalender gewünscht (speichert 1/0):"), pCombo);
  // The sheet is made 120 pixels wider than its size hint, at its hinted height.
  sheet.resize(sheet.sizeHint().width() + 120, sheet.sizeHint().height());
  sheet.show();
  Save(sheet, sDir, "dbcontrols.png");
}

}  // namespace

void GMakeScreenshots(TRegionenDialog& dialog, const QString& sDir) {
  // Skipped without save rights, so the picture then shows only the holidays already stored.
  if (dialog.MaySave()) dialog.CheckHolidays();
  dialog.SelectRegion("BA");
  dialog.resize(dialog.sizeHint());
  dialog.show();
  Save(dialog, sDir, "regionen.png");

  dialog.NameEdit().clear();  // shown only: the field is not touched
  Save(dialog, sDir, "regionen-pflichtfeld.png");
  // Cancels the regions data set before hiding, so the dialog is left without a pending edit.
  dialog.Regions().Cancel();
  dialog.hide();

  ControlsSheet(sDir);
}
