# The query layer against plain sqlite3 calls on the same embedded database file.
find_package(SQLite3 REQUIRED)
velqor_add_bench(bench_db
  SOURCES db/QueryLayerBench.cpp
  DEPENDS db SQLite::SQLite3)
