// The program dedudor: the service console of the product (console/DeduDor.h).

#include <cstdlib>
#include <exception>

#include "console/DeduDor.h"
#include "platform/sys/Terminal.h"

namespace {

// Until the library's own handler is installed (host set-up, step 14), an exception that
// nobody catches still ends the program with the code of an unhandled failure rather than
// with an abort signal.
[[noreturn]] void StartupTerminate() {
  WriteStderr("DeduDor: Ungehandelte Exception, das Programm wird beendet!\n");
  std::_Exit(CONSOLE_EXIT_UNHANDLED);
}

}  // namespace

int main() {
  std::set_terminate(StartupTerminate);
  return GDeduDorMain();
}
