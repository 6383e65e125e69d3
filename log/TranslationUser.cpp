// GSetUserTranslation: a site's own wording of one text, stored in the user file.

#include "log/TranslationLoad.h"

#include <algorithm>

#include "common/Translation.h"
#include "common/TranslationFiles.h"
#include "log/HostServices.h"
#include "log/InputPrompt.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"

using namespace TranslationFiles;

namespace {

const std::string CR_LF = "\r\n";

std::string NameText(const std::string& sFileName) {
  return " " + GTranslate("Name") + ": " + sFileName;
}

// The language lines of a new user file: the languages known from the main file, else asked.
std::string AskLanguageLines() {
  std::string sLines;
  if (g_slLanguages.Count() > 0) {
    for (const std::string& sName : g_slLanguages) sLines += "SPRACHE;" + sName + CR_LF;
    return sLines;
  }
  std::string sAnswer;
  int iCount = 0;
  if (GInputTextQuery(GTranslate("Anzahl Sprachen eingeben"), "1", "", sAnswer))
    iCount = LeadingInt(sAnswer);
  for (int j = 1; j <= iCount; ++j) {
    const std::string sPrompt =
        GTranslate("Sprache") + " " + IntToStr(j) + " " + GTranslate("eingeben");
    if (GInputTextQuery(sPrompt, "Sprache", "", sAnswer)) sLines += "SPRACHE;" + sAnswer + CR_LF;
  }
  return sLines;
}

// The content of the user file, from g_sStartDir or its parent; asks to create the file when
// it is in neither. False when there is no user file to work on (already reported).
bool ReadUserFile(const TNames& names, std::string& sContent) {
  const std::string sUser = InStartDir(names.sUser);
  if (TryReadWholeFile(sUser, sContent)) return true;

  const std::string sParentUser = InParentDir(names.sUser);
  const std::string sParentBackup = InParentDir(names.sBackup);
  if (!FileExists(sParentBackup) && FileExists(sParentUser)) GCopyFile(sParentUser, sParentBackup);
  if (TryReadWholeFile(sParentUser, sContent)) return true;

  const int iAnswer =
      GMessageBox(GTranslate("Datei kann nicht gefunden werden!") + NameText(names.sUser) + CR_LF +
                      GTranslate("Soll eine neue erzeugt werden?"),
                  0x24);
  if (iAnswer == 6) {
    sContent = AskLanguageLines();
    try {
      WriteFileAtomic(sUser, sContent);
      return true;
    } catch (const Exception&) {
      // Reported below like a file that cannot be opened.
    }
  }
  GMessageBox(GTranslate(Cp1252("Datei kann nicht geöffnet werden!")) + NameText(names.sUser),
              0x40);
  return false;
}

// key;f0;...;f(n-1);translation;<what followed field n>
std::string ReplaceField(const std::string& sKey, const std::string& sRest, int iLanguage,
                         const std::string& sTranslation) {
  std::vector<std::string> fields = SplitFields(sRest);
  if (fields.size() < static_cast<size_t>(iLanguage) + 1) fields.resize(iLanguage + 1);
  std::string sLine = sKey + ";";
  for (int i = 0; i < iLanguage; ++i) sLine += fields[i] + ";";
  sLine += sTranslation + ";";
  for (size_t i = iLanguage + 1; i < fields.size(); ++i)
    sLine += fields[i] + (i + 1 < fields.size() ? ";" : "");
  return sLine;
}

}  // namespace

int GSetUserTranslation(const std::string& sMainFileName, const std::string& sGerman,
                        const std::string& sTranslation, int iLanguage) {
  // The file keeps one text per line and separates the languages by ";": a wording holding
  // either would move the other languages' wordings to wrong fields or start an entry of its
  // own, so it is refused before anything is touched.
  if (sTranslation.find_first_of(";\r\n") != std::string::npos) {
    GMessageBox(GTranslate("Eine Beschriftung darf kein Semikolon und keinen Zeilenumbruch "
                           "enthalten.") +
                    " " + GTranslate("Sie wurde nicht gespeichert."),
                0x40);
    return 0;
  }
  const TNames names = NamesOf(sMainFileName);
  if (iLanguage < 0) iLanguage = 0;
  const std::string sUser = InStartDir(names.sUser);
  const std::string sBackup = InStartDir(names.sBackup);
  if (!FileExists(sBackup) && FileExists(sUser)) GCopyFile(sUser, sBackup);

  std::string sContent;
  if (!ReadUserFile(names, sContent)) return 0;

  std::string sWork;
  int iLanguageCount = 0;
  bool bFound = false;
  for (const std::string& sLine : SplitLines(sContent)) {
    if (IsComment(sLine)) {
      sWork += sLine + CR_LF;
      continue;
    }
    const size_t iSemi = sLine.find(';');
    if (iSemi == std::string::npos) continue;
    const std::string sKey = sLine.substr(0, iSemi);
    if (sKey == "SPRACHE") {
      ++iLanguageCount;
      sWork += sLine + CR_LF;
    } else if (sKey == sGerman) {
      bFound = true;
      sWork += ReplaceField(sKey, sLine.substr(iSemi + 1), iLanguage, sTranslation) + CR_LF;
    } else {
      sWork += sLine + CR_LF;
    }
  }
  if (!bFound) {
    // A file without language lines still gets a field for the language asked for, or the
    // translation would be written where no reader looks for it.
    const int iFields = std::max(iLanguageCount, iLanguage + 1);
    sWork += CR_LF + sGerman;
    for (int t = 0; t < iFields; ++t) sWork += ";" + (t == iLanguage ? sTranslation : sGerman);
  }

  bool bCopied = false;
  try {
    WriteFileAtomic(InStartDir(names.sWork), sWork);
  } catch (const Exception&) {
    // Falls through to the parent directory's work file, as a failed write did before.
  }
  if (FileExists(InStartDir(names.sWork)))
    bCopied = GCopyFile(InStartDir(names.sWork), sUser) != 0;
  else if (FileExists(InParentDir(names.sWork)))
    bCopied = GCopyFile(InParentDir(names.sWork), InParentDir(names.sUser)) != 0;
  if (bCopied) {
    GLoadCatalogue(sMainFileName);
    return 1;
  }
  GMessageBox(GTranslate("Datei kann nicht geschrieben werden!") + NameText(names.sUser), 0x40);
  return 0;
}
