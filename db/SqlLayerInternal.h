#pragma once
// Pieces shared by the files of the query layer; not for other subsystems.

#include <string>

#include "platform/errors/Errors.h"

class TSQLConnection;

// "Exception " + class name + ", " + message.
std::string GSqlExceptionText(const Exception& e);

// The end of the error convention (db/SqlLayer.h) once the text T is built: the "Abort" test,
// then bRaise, then showing T; raises EAbort or Exception(T) where the flags ask for it.
void GSqlHandleError(const std::string& sText, bool bRaise, bool bQuiet);

// The connection of QalmoDS, or nullptr when the module does not exist.
TSQLConnection* GSqlConnection();

// SQL Server (types 0 and 2) gets the statement adaptations.
bool GSqlIsSqlServer();
