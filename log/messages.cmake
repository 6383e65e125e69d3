list(APPEND LOG_SOURCES
  MessageBox.cpp
  GlobalMessageBox.cpp
  MessageText.cpp
  MessageBoxView.cpp
  TerminalMessageView.cpp
  InputPrompt.cpp)
# GInputDate completes typed dates with the date texts of calendar/, which report through
# GMessageBox in turn: the static libraries depend on each other, resolved on the link line.
list(APPEND LOG_DEPENDS common calendar platform_sys platform_datetime platform_text platform_errors)
