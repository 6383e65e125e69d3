#pragma once

#include <string>

// Everything from a pipe or socket up to its end, then closes it.
std::string ReadToEnd(int iFd);
