#pragma once
// Units of work: what must reach the database whole (the records of one save with their audit
// rows, the holidays of one region-year), for code that writes through the query layer
// (db/SqlLayer.h).
//
// The database is shared with other programs, windows and consoles, so a unit meets lock
// conflicts and deadlocks. SQL Server and PostgreSQL roll back the whole transaction of a
// deadlock victim (Oracle only the statement), so the unit, not the statement, is what is
// repeated: GSqlRunUnit rolls it back and runs it again from its start.
// Main thread, like the layer's transaction depth.

#include <functional>

// Runs fnUnit in one layer transaction of its own and commits it. A lock conflict or deadlock
// anywhere in the unit (its begin, a statement, its commit; an ESqlLockConflict of GSqlExec or
// a database error that GSqlIsLockConflict recognises) rolls the unit back, is shown with
// "Deadlock oder Timeout, wiederhole..." and runs fnUnit again after 100 ms, up to 10 times;
// then the last conflict is raised as ESqlLockConflict with nothing of the unit written. Any
// other error rolls the unit back and propagates unchanged. fnUnit must therefore start afresh
// each time (recount, rebuild) and keep nothing of a rolled-back run.
// Inside a caller's transaction (GSqlInTransaction) the unit is part of that one: fnUnit runs
// once, and a conflict propagates to the owner of the outer unit.
void GSqlRunUnit(const std::function<void()>& fnUnit);

// A layer transaction around a unit of work, for callers that repeat the unit themselves (or
// need not): it opens a transaction only when the caller has none, neither through
// GSqlTransactionStart nor on the connection; inside a caller's transaction the work is part
// of that one and the caller decides. A transaction that cannot begin raises the database's
// error with nothing written and the depth as it was. Commit() ends it (a failing commit
// raises and leaves the rollback to Rollback() or the destructor); destroyed without Commit()
// it rolls back. Neither Rollback() nor the destructor raises.
class CSqlTransaction {
public:
  CSqlTransaction();
  ~CSqlTransaction();
  CSqlTransaction(const CSqlTransaction&) = delete;
  CSqlTransaction& operator=(const CSqlTransaction&) = delete;

  void Commit();
  // Undoes the work of an owned transaction now; a rollback that fails has nothing left to
  // undo.
  void Rollback() noexcept;
  // True while this object holds a transaction of its own.
  bool Owned() const { return m_bOwned; }

private:
  bool m_bOwned = false;
};
