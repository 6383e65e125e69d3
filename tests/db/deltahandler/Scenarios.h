#pragma once
// Edits that the change writer's tests make through more than one client.

#include "db/QRNkbmMemTable.h"

// PZVAR3ST (rows 1 "Bild" and 2 "Leer") opened into q with DeltaLog, row 1 renamed and a new
// row appended with the taken number 2: the update succeeds, the insert that follows fails.
inline void EditWithTakenKey(TQRNkbmMemTable& q) {
  q.SetDeltaLog(true);
  q.SqlOpen("select * from PZVAR3ST order by NR");
  q.First();
  q.Edit();
  q.FieldByName("BEZ").SetAsString("neu");
  q.Post();
  q.Append();
  q.FieldByName("NR").SetAsInteger(2);
  q.Post();
}
