# The change writer joins the database library: it defines GNewDeltaHandler, so the tables
# with change tracking get a TDeltaHandler (db/QRNkbmMemTable.h).
list(APPEND DB_SOURCES DeltaHandler.cpp)
