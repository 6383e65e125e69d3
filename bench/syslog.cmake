velqor_add_bench(bench_syslog SOURCES syslog/SysLogBench.cpp DEPENDS log common platform_sys)
