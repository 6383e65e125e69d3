#pragma once
// Lines of a message: "|" and line breaks, and word wrap; shared by the message box model and
// its views.

#include <functional>
#include <string>
#include <vector>

// Every "|" becomes CR LF: the messages log stores line breaks as "|", and a "|" typed into a
// message is a line break too.
std::string GBarsToLineBreaks(const std::string& sText);

// The text as the messages log stores it: every CR becomes "|", every LF is dropped.
std::string GLineBreaksToBars(const std::string& sText);

// Word wrap: the lines that sText (lines ended by CR LF, CR or LF; a final line end adds no
// line) takes at iMaxWidth, fnWidth measuring a piece of text. A line breaks after the last
// blank that fits; a word longer than a line is broken inside it. An empty text is one empty
// line, as an empty memo still shows one.
std::vector<std::string> GWrapText(const std::string& sText, int iMaxWidth,
                                   const std::function<int(const std::string&)>& fnWidth);
