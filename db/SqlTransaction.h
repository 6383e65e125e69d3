#pragma once
// A layer transaction around a unit of work that must reach the database whole (the records
// of one save, with their audit rows), for code that writes through the query layer's
// transaction routines (db/SqlLayer.h).
//
// It opens a transaction only when the caller has none, neither through GSqlTransactionStart
// nor on the connection: inside a caller's transaction the work is part of that one and the
// caller decides. A transaction that cannot begin (another program holds the lock past the
// busy timeout, the connection is gone) raises the database's error with nothing written and
// the depth as it was, rather than letting the work run statement by statement; work that
// is better written statement by statement than not at all asks for RunWithout instead.
// Commit() ends it (a failing commit raises and leaves the rollback to Rollback() or the
// destructor); destroyed without Commit() it rolls back. Neither Rollback() nor the
// destructor raises.
// Main thread, like the layer's transaction depth.

// What a transaction that cannot begin does: raise its error, or leave the work to run
// statement by statement (Owned() false).
enum class TBeginFailure { Raise, RunWithout };

class CSqlTransaction {
public:
  explicit CSqlTransaction(TBeginFailure eFailure = TBeginFailure::Raise);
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
