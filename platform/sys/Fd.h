#pragma once
// The owner of one descriptor (a file, a socket): it is closed exactly once, on every way out,
// and two owners never hold the same one. Move-only; moving hands the descriptor over.
//
// Closing on the way out keeps errno as it was, so that a routine may return a failure after
// the call that failed and its caller still reads that call's errno. Reset is the close whose
// own failure matters (a failed close can mean lost data): it reports it, with errno.

class CFd {
public:
  explicit CFd(int iFd = -1) noexcept : m_iFd(iFd) {}
  ~CFd() { Close(); }
  CFd(CFd&& other) noexcept : m_iFd(other.Release()) {}
  CFd& operator=(CFd&& other) noexcept;
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;

  int Get() const noexcept { return m_iFd; }
  bool Valid() const noexcept { return m_iFd >= 0; }
  // Hands the descriptor over: it is no longer closed here.
  int Release() noexcept {
    const int iFd = m_iFd;
    m_iFd = -1;
    return iFd;
  }
  // Closes now, when open, and leaves errno alone.
  void Close() noexcept;
  // Closes now; false (errno set) when the close failed. True when nothing was open.
  bool Reset() noexcept;

private:
  int m_iFd;
};
