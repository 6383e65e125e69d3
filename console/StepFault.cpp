#include "console/StepFault.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

struct TStepFault {
  int iStep = 0;
  bool bOtherKind = false;
};

TStepFault ReadStepFault() {
  TStepFault fault;
  const char* pszValue = std::getenv("VELQOR_FAIL_AT_STEP");
  if (pszValue == nullptr) return fault;
  const std::string sValue = pszValue;
  const size_t iColon = sValue.find(':');
  if (!TryStrToInt(sValue.substr(0, iColon), fault.iStep)) fault.iStep = 0;
  fault.bOtherKind = iColon != std::string::npos && sValue.substr(iColon + 1) == "other";
  return fault;
}

}  // namespace

void GConsoleStepFault(int iStep) {
  static const TStepFault fault = ReadStepFault();
  if (fault.iStep == 0 || fault.iStep != iStep) return;
  const std::string sText = "Testfehler in Schritt " + IntToStr(iStep);
  if (fault.bOtherKind) throw std::runtime_error(sText);
  throw Exception(sText);
}
