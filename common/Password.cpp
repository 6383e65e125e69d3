#include "common/Password.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/text/Text.h"

namespace {

// Values of our own choosing; changing any of them makes every stored password unreadable.
constexpr int SEED_MODULUS = 977;
constexpr int SEED_OFFSET = 131;
constexpr const char* BUILTIN_PASSWORD_KEY =
    "Vq7#Lm2$Zx9!Rt4%Kp8&Wn3*Hd6(Jf1)Gs5-Bc0=Ye_§Qa[Xu]Oi{Ev}Tl;Mr:Pz,Nw.Äk?/";
constexpr const char* BUILTIN_DEFAULT_PASSWORD = "qalmoserv";

// The process-wide generator: a linear congruential generator with a 31-bit state that gives
// the 15 upper bits of the state.
class CScrambleRandom {
public:
  void Seed(int32_t iSeed) { m_uState = static_cast<uint32_t>(iSeed); }
  int Next() {
    m_uState = (m_uState * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return static_cast<int>(m_uState >> 16);
  }

private:
  uint32_t m_uState = 0;
};

std::mutex g_csRandom;
CScrambleRandom g_Random;

int Code(char c) { return static_cast<unsigned char>(c); }

// Adds iAmount to the code and brings it back into 32 ... 255 in steps of 224.
char Shift(char c, int iAmount) {
  const int iValue = ((Code(c) - 32 + iAmount) % 224 + 224) % 224;
  return static_cast<char>(iValue + 32);
}

// Sequence amounts of the characters after the first: 1 ... 127.
int NextAmount() {
  const int iAmount = g_Random.Next() & 0x7F;
  return iAmount == 0 ? 1 : iAmount;
}

std::string FromEnvironment(const char* pszName, const char* pszBuiltIn) {
  const char* psz = std::getenv(pszName);
  return Cp1252((psz != nullptr && *psz != '\0') ? psz : pszBuiltIn);
}

}  // namespace

std::string GEncodeString(const std::string& sText, const std::string& sKey, int iNumber) {
  if (sText.empty()) return sText;
  std::lock_guard<std::mutex> lock(g_csRandom);
  std::string s = sText;
  const int iRest = iNumber % SEED_MODULUS;
  g_Random.Seed(iRest + SEED_OFFSET);
  s[0] = Shift(s[0], g_Random.Next());
  g_Random.Seed(iRest + Code(s[0]) + SEED_OFFSET);
  for (size_t i = 1; i < s.size(); ++i) s[i] = Shift(s[i], NextAmount());
  if (!sKey.empty())
    for (size_t i = 0; i < s.size(); ++i) s[i] = Shift(s[i], Code(sKey[i % sKey.size()]));
  return s;
}

std::string GDecodeString(const std::string& sText, const std::string& sKey, int iNumber) {
  if (sText.empty()) return sText;
  std::lock_guard<std::mutex> lock(g_csRandom);
  std::string s = sText;
  if (!sKey.empty())
    for (size_t i = 0; i < s.size(); ++i) s[i] = Shift(s[i], -Code(sKey[i % sKey.size()]));
  const int iRest = iNumber % SEED_MODULUS;
  g_Random.Seed(iRest + SEED_OFFSET);
  const int iFirst = g_Random.Next();
  g_Random.Seed(iRest + Code(s[0]) + SEED_OFFSET);
  s[0] = Shift(s[0], -iFirst);
  for (size_t i = 1; i < s.size(); ++i) s[i] = Shift(s[i], -NextAmount());
  return s;
}

std::string GEncodePassword(const std::string& sUser, const std::string& sPassword,
                            const std::string& sKey) {
  constexpr size_t LEN = 16;
  int32_t iSeed = 0;
  for (char c : sUser) iSeed += static_cast<int8_t>(c);
  const std::string sUser16 = sUser.substr(0, LEN);
  const std::string sPassword16 = sPassword.substr(0, LEN);
  if (sKey.size() != LEN) return "Fehler bei GEncodePassword";

  unsigned char U[LEN] = {}, P[LEN] = {}, K[LEN] = {};
  for (size_t i = 0; i < LEN && !sUser16.empty(); ++i) U[i] = sUser16[i % sUser16.size()];
  for (size_t i = 0; i < LEN; ++i) {
    P[i] = i < sPassword16.size() ? static_cast<unsigned char>(sPassword16[i]) : 127;
    if (P[i] < 32) P[i] = 32;
    K[i] = static_cast<unsigned char>(sKey[i]);
  }
  for (size_t i = 0; i < LEN; ++i) K[i] = Shift(K[i], U[i]);

  std::lock_guard<std::mutex> lock(g_csRandom);
  g_Random.Seed(iSeed);
  for (size_t i = 1; i < LEN; ++i) P[i] = Shift(P[i], g_Random.Next() & 0x7F);
  static const char HEX[] = "0123456789ABCDEF";
  std::string sHex;
  for (size_t i = 0; i < LEN; ++i) {
    const unsigned char b = Shift(P[i], K[i]);
    sHex += HEX[b >> 4];
    sHex += HEX[b & 0x0F];
  }
  return sHex;
}

const std::string& GPasswordKey() {
  static const std::string s = FromEnvironment("VELQOR_PASSWORD_KEY", BUILTIN_PASSWORD_KEY);
  return s;
}

const std::string& GDefaultPassword() {
  static const std::string s = FromEnvironment("VELQOR_DEFAULT_PASSWORD", BUILTIN_DEFAULT_PASSWORD);
  return s;
}
