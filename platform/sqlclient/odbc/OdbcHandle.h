#pragma once
// Owns one ODBC handle (environment, connection or statement) and frees it once.

#include <sql.h>

#include <utility>

class TOdbcHandle {
public:
  TOdbcHandle() = default;
  TOdbcHandle(SQLSMALLINT iType, SQLHANDLE h) : m_iType(iType), m_h(h) {}
  ~TOdbcHandle() { Reset(); }
  TOdbcHandle(TOdbcHandle&& other) noexcept
      : m_iType(other.m_iType), m_h(std::exchange(other.m_h, nullptr)) {}
  TOdbcHandle& operator=(TOdbcHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      m_iType = other.m_iType;
      m_h = std::exchange(other.m_h, nullptr);
    }
    return *this;
  }
  TOdbcHandle(const TOdbcHandle&) = delete;
  TOdbcHandle& operator=(const TOdbcHandle&) = delete;

  SQLHANDLE Get() const { return m_h; }
  SQLSMALLINT Type() const { return m_iType; }
  void Reset() {
    if (m_h != nullptr) SQLFreeHandle(m_iType, std::exchange(m_h, nullptr));
  }

private:
  SQLSMALLINT m_iType = 0;
  SQLHANDLE m_h = nullptr;
};
