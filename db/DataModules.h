#pragma once
// The eight data modules that every program of the product creates at start-up, each held in
// a process-wide pointer named after its class without the leading T. They hold the memory
// tables and queries that the other parts use by name, and QalmoDS holds the one database
// connection m_dbExpressQalmo (db/DbConnect.h).
//
// The console creates them in the order GlobalDS, QalmoDS, SysZeDS, SysDS, SysGetDS,
// SysUrlaubDS, SysTermUtilsDS, SysTermLadenDS (GCreateDataModule per step, or
// GCreateDataModules) and frees QalmoDS, GlobalDS, SysZeDS, SysDS and SysTermUtilsDS in this
// order (GFreeDataModules); the other three live until the process ends.
// Main thread; the shared tables (m_qDiverse ...) are not re-entrant.

#include "db/QRNkbmMemTable.h"
#include "db/SqlConnection.h"

class TGlobalDS {
public:
  TGlobalDS();
  TSQLQuery m_qExceptionTestDbx;  // the connection check's query (GDbConnectCheck)
  TSQLQuery m_qMemTableLoad;
  TSQLQuery m_qTableToFile;
  TkbmMemTable m_qDiverse;
  TkbmMemTable m_qDiverse2;
  TkbmMemTable m_qGetSysDate;
};

class TQalmoDS {
public:
  // Registers GAlarmInsert as message reporting's alarm writer; m_qDiverseWrite gets a
  // change writer.
  TQalmoDS();
  // Removes the alarm writer again and closes the connection.
  ~TQalmoDS();
  TQalmoDS(const TQalmoDS&) = delete;
  TQalmoDS& operator=(const TQalmoDS&) = delete;

  TSQLConnection m_dbExpressQalmo;  // the process's only connection
  TSQLQuery m_qRegenerateFields;
  // memory tables with command text
  TQRNkbmMemTable m_qDiverse;
  TQRNkbmMemTable m_qDiverseWrite;
  TQRNkbmMemTable m_qLEDRzSetClick;
  TQRNkbmMemTable m_qBCheckPerm;
  // plain memory tables
  TkbmMemTable m_qDiverse2;
  TkbmMemTable m_qDiverse3;
  TkbmMemTable m_qPzstamm;
  TkbmMemTable m_qPzanwesendCheck;
  TkbmMemTable m_qConfigCache;
  TkbmMemTable m_qConfigDbCache;
  TkbmMemTable m_qMJDiv;
  TkbmMemTable m_qPzanwesendDiverse;
};

class TSysZeDS {
public:
  // m_qPzbuchun: change writer, delta table "PZBUCHUN", key field "LFD".
  TSysZeDS();
  TQRNkbmMemTable m_qPzbuchun;
  TQRNkbmMemTable m_qDiverse;
  TQRNkbmMemTable m_qDiverse2;
};

class TSysDS {
public:
  // m_qDiverseWrite, m_qDBUpdatePictureBlob, m_qDBUpdatePictureBlob2, m_qPzvar3st: change
  // writers; m_qPzvar3st starts with the command text "       Select * from PZVAR3ST  ".
  TSysDS();
  TQRNkbmMemTable m_qDiverse;   // holiday calendar: the region list
  TQRNkbmMemTable m_qDiverse2;  // holiday calendar: the counts
  TQRNkbmMemTable m_qDiverseWrite;
  TQRNkbmMemTable m_qDBUpdatePictureBlob;
  TQRNkbmMemTable m_qDBUpdatePictureBlob2;
  TQRNkbmMemTable m_qPzvar3st;
};

class TSysGetDS {
public:
  TQRNkbmMemTable m_qDiverse;
  TQRNkbmMemTable m_qDiverse2;
};

class TSysUrlaubDS {
public:
  TQRNkbmMemTable m_qDiverse;
  TQRNkbmMemTable m_qDiverse2;
};

class TSysTermUtilsDS {
public:
  TQRNkbmMemTable m_qPztermlesefilter;  // the terminal read filters
  TQRNkbmMemTable m_qDiverse2;          // their sub-entries
};

class TSysTermLadenDS {
public:
  TQRNkbmMemTable m_qDiverse;
  TQRNkbmMemTable m_qDiverse2;
};

extern TGlobalDS* GlobalDS;
extern TQalmoDS* QalmoDS;
extern TSysZeDS* SysZeDS;
extern TSysDS* SysDS;
extern TSysGetDS* SysGetDS;
extern TSysUrlaubDS* SysUrlaubDS;
extern TSysTermUtilsDS* SysTermUtilsDS;
extern TSysTermLadenDS* SysTermLadenDS;

// Creates the module into its pointer unless it exists. A constructor's exception leaves the
// pointer empty.
template <class TModule>
void GCreateDataModule(TModule*& pModule) {
  if (!pModule) pModule = new TModule();
}
// Frees the module if it exists and empties the pointer.
template <class TModule>
void GFreeDataModule(TModule*& pModule) {
  delete pModule;
  pModule = nullptr;
}

// All eight, in the start-up order.
void GCreateDataModules();
// The console's shut-down: QalmoDS, GlobalDS, SysZeDS, SysDS, SysTermUtilsDS.
void GFreeDataModules();
// All eight (tests, tools that end cleanly).
void GFreeAllDataModules();
