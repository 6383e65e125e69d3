/*
 * Loads the product catalogue and, when the language is German, adds Qt's German translator to the
 * running application.
 */
#include "forms/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/Translation.h"
#include "log/TranslationLoad.h"

void GStartGuiLanguage() {
  GLoadCatalogue("Qalmo.txt");
  if (GLanguageIsGerman()) GInstallQtGerman();
}

bool GInstallQtGerman() {
  QCoreApplication* pApp = QCoreApplication::instance();
  if (pApp == nullptr) return false;
  // Owned by the application, which outlives every window that asks it for a text.
  auto* pTranslator = new QTranslator(pApp);
  // Looks for the German qtbase file, falling back to shorter locale names, in Qt's translations
  // folder; when none loads, the translator is deleted at once rather than left with the
  // application.
  if (!pTranslator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete pTranslator;
    return false;
  }
  QCoreApplication::installTranslator(pTranslator);
  return true;
}
