# The change writer: its statements as texts, and resolves against embedded SQLite files and,
# through the odbc client, against Debian's SQLite ODBC driver.
velqor_add_test(test_db_deltahandler
  SOURCES deltahandler/StatementsTest.cpp deltahandler/ResolveTest.cpp
  DEPENDS db db_test_support)
velqor_add_test(test_db_deltahandler_odbc
  SOURCES deltahandler/OdbcResolveTest.cpp
  DEPENDS db db_test_support
  TIMEOUT 300)
