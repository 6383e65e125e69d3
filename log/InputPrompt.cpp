/*
 * Asks questions on the terminal. Prompt and default are cleaned of control bytes and written to
 * standard error, and one line is read from standard input. The text and date prompts both build
 * on GInputTextQuery, and the date prompt asks again until the typed text converts.
 */
#include "log/InputPrompt.h"

#include "common/DateTexts.h"
#include "common/Translation.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"

namespace {

// A prompt may hold CR LF between its lines; other control bytes must not reach the terminal.
std::string PromptText(const std::string& sPrompt) {
  std::string sText;
  for (size_t i = 0; i < sPrompt.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sPrompt[i]);
    // A CR LF pair becomes one line break, and a lone CR becomes one too: "a", CR, LF, "b" gives
    // "a", LF, "b".
    if (c == '\r') {
      sText += '\n';
      if (i + 1 < sPrompt.size() && sPrompt[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      sText += '\n';
    } else {
      sText += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
    }
  }
  return sText;
}

}  // namespace

bool GInputTextQuery(const std::string& sPrompt, const std::string& sDefault,
                     const std::string& sPasswordChar, std::string& sAnswer) {
  const bool bHidden = !sPasswordChar.empty();
  // The masked default shows only its length: a six-character default with "*" appears as six
  // stars, while Enter still returns the real default.
  const std::string sShownDefault =
      bHidden ? std::string(sDefault.size(), sPasswordChar[0]) : sDefault;
  WriteStderr(PromptText(sPrompt) + " [" + PromptText(sShownDefault) + "]: ");
  std::string sLine;
  if (!StdinIsTerminal() || !ReadTerminalLine(sLine, !bHidden)) {
    WriteStderr("\n");
    return false;
  }
  sAnswer = sLine.empty() ? sDefault : sLine;
  return true;
}

std::string GInputText(const std::string& sPrompt, const std::string& sDefault,
                       const std::string& sPasswordChar) {
  std::string sAnswer;
  if (GInputTextQuery(GTranslate(sPrompt), sDefault, sPasswordChar, sAnswer)) return sAnswer;
  return sDefault;
}

TDateTime GInputDate(const std::string& sPrompt, TDateTime dtDefault) {
  std::string sText = DateToStr(dtDefault);
  for (;;) {
    // sText is both the default and the answer, so a rejected text comes back as the next default,
    // ready to be corrected.
    if (!GInputTextQuery(sPrompt, sText, "", sText)) return 0;
    try {
      return StrToDateTime(GDateInput(sText, -1));
    } catch (const EConvertError& e) {
      // As the dialog did: the error is shown and the question stays open.
      WriteStderr(e.Message() + "\n");
    }
  }
}
