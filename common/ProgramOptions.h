#pragma once
// The options every program of the product answers the same way: --help (usage and a short
// description on standard output, exit code 0) and --version (program, product and version on
// standard output, exit code 0), in the form that help2man turns into the manual pages. A
// program's own arguments stay its own business; this only takes the two standard options
// off the front of that work and gives one shape to the usage line of a bad command line.

#include <optional>
#include <string>

// Exit code of a command line that the program cannot use.
inline constexpr int PROGRAM_EXIT_USAGE = 2;

// Texts end with a line end; an empty text leaves its part out.
struct TProgramHelp {
  const char* pszProgram;      // "dedudor"
  const char* pszSynopsis;     // what follows the program name on the usage line: "[--run f]"
  const char* pszDescription;  // what the program does
  const char* pszOptions;      // the program's own options, listed before --help and --version
  const char* pszEpilogue;     // after the options: exit status, files
};

// Looks for --help or --version among the arguments in front of a "--" (a "--help" after it is
// an operand). Returns the exit code the program ends with when one was found: alone on the
// command line it is answered on standard output (exit code 0); next to any other argument the
// command line is a usage error (GUsageError, exit code 2, nothing on standard output), since a
// script that passes "extra --help" has got its command line wrong and must not read success.
// Returns nothing, and prints nothing, when neither is there: the program goes on.
std::optional<int> GAnswerStandardOption(int argc, const char* const* argv,
                                         const TProgramHelp& help);

// The product's version as the build was given it ("1.0.0").
const char* GProductVersion();

// For a command line the program cannot use: sProblem (when not empty, without the
// arguments themselves, which may be anything) and the usage line on standard error; returns
// PROGRAM_EXIT_USAGE.
int GUsageError(const TProgramHelp& help, const std::string& sProblem);
