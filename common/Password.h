#pragma once
// The product's two character scramblers. GEncodeString/GDecodeString keep passwords that are
// stored in settings readable for the program (not secret from anyone who has the program);
// GEncodePassword turns user name and password into the comparison value stored for a user.
// Both are deterministic and share one process-wide pseudo-random generator, which every call
// reseeds; a lock keeps two threads from interleaving on it.

#include <string>

// Scrambles sText (any bytes) with sKey and the sequence number iNumber; the result has the
// same length and only codes 32 ... 255. An empty text comes back unchanged. An empty key
// leaves out the key step rather than failing. Codes below 32 cannot come back from
// GDecodeString: each returns as its code + 224 (the scrambled text cannot tell them apart).
std::string GEncodeString(const std::string& sText, const std::string& sKey, int iNumber);
// The inverse of GEncodeString for the same key and number; codes 32 ... 255 come back exactly.
std::string GDecodeString(const std::string& sText, const std::string& sKey, int iNumber);

// 32 upper-case hexadecimal digits computed from the user name (all of it for the seed, its
// first 16 characters otherwise), the first 16 characters of the password and a key of exactly
// 16 characters; any other key length gives "Fehler bei GEncodePassword".
std::string GEncodePassword(const std::string& sUser, const std::string& sPassword,
                            const std::string& sKey);

// The key text of the stored settings passwords (72 characters built in). The environment
// variable VELQOR_PASSWORD_KEY, when set and not empty, replaces it (UTF-8, stored as
// Windows-1252); every program that shares the stored texts must then use the same value.
// Read once, at the first call.
const std::string& GPasswordKey();
// The database password assumed before the settings file gives one (nine lower-case letters
// built in); VELQOR_DEFAULT_PASSWORD replaces it when set and not empty. Read once.
const std::string& GDefaultPassword();
