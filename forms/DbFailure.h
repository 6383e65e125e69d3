#pragma once
// A failed step on the database as a window reports it to a person: first a German sentence
// that says what failed and what to do about it, then the text of the database driver (English
// as a rule) as the detail for whoever has to look further. Every window builds its messages
// here so that the same kind of failure reads the same everywhere. No display needed; texts
// are Windows-1252.

#include <string>

#include "platform/errors/Errors.h"

struct TDbFailure {
  std::string sText;    // what failed, why in plain words, and what to do
  std::string sDetail;  // "Meldung der Datenbank: ..." or "Meldung: ...", empty without one

  // Text and detail on one line, for a status line.
  std::string Line() const;
  // Text and detail on lines of their own ("|"), for a message box.
  std::string BoxText() const;
};

// sWhat says what did not happen ("Nicht gespeichert, die Änderungen bleiben offen."); the
// advice follows from the kind of e: another user's change (ERecordChanged), a lock held by
// another program (ESqlLockConflict), data that does not fit (EConvertError, EDatasetError),
// or any other failure, which counts as one of the database (the query layer raises its
// errors as Exception with the driver's text in its own). The text of e becomes the detail.
TDbFailure GDbFailure(const std::string& sWhat, const Exception& e);

// A failure without an exception: sWhat and sAdvice as the text, sDriverText (may be empty)
// as the database's detail.
TDbFailure GDbFailure(const std::string& sWhat, const std::string& sAdvice,
                      const std::string& sDriverText);
