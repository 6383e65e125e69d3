#pragma once
// The exception classes of the platform. Every failure inside the library is one of these;
// many user-visible texts quote the class name ("Exception EDatabaseError, ..."), so each class
// answers ClassName() with its own name.

#include <stdexcept>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string sMessage) : m_sMessage(std::move(sMessage)) {}
  ~Exception() override = default;

  const std::string& Message() const noexcept { return m_sMessage; }
  void SetMessage(std::string sMessage) { m_sMessage = std::move(sMessage); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const char* what() const noexcept override { return m_sMessage.c_str(); }

private:
  std::string m_sMessage;
};

#define VELQOR_EXCEPTION_CLASS(Name, Base)                            \
  class Name : public Base {                                          \
  public:                                                             \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// The silent exception: ends the caller's operation after the error was already reported.
// Handlers that report errors must let it pass without a message.
VELQOR_EXCEPTION_CLASS(EAbort, Exception);
VELQOR_EXCEPTION_CLASS(EConvertError, Exception);
VELQOR_EXCEPTION_CLASS(EInOutError, Exception);
VELQOR_EXCEPTION_CLASS(EOSError, Exception);
VELQOR_EXCEPTION_CLASS(EListError, Exception);
VELQOR_EXCEPTION_CLASS(EStringListError, EListError);
VELQOR_EXCEPTION_CLASS(EVariantError, Exception);
VELQOR_EXCEPTION_CLASS(EInvalidOperation, Exception);
VELQOR_EXCEPTION_CLASS(EDatasetError, Exception);

// A failure reported by a database client, with the driver's own message text. The native
// error code and SQLSTATE are kept for callers that classify errors (deadlock, lock timeout,
// lost connection) without parsing the text.
class EDatabaseError : public Exception {
public:
  explicit EDatabaseError(std::string sMessage, int iNativeCode = 0, std::string sSqlState = {})
      : Exception(std::move(sMessage)),
        m_iNativeCode(iNativeCode),
        m_sSqlState(std::move(sSqlState)) {}
  const char* ClassName() const noexcept override { return "EDatabaseError"; }
  int NativeCode() const noexcept { return m_iNativeCode; }
  const std::string& SqlState() const noexcept { return m_sSqlState; }

private:
  int m_iNativeCode;
  std::string m_sSqlState;
};

// Raised by Abort(): the silent end of an operation.
[[noreturn]] inline void Abort() { throw EAbort("Operation aborted"); }
