velqor_add_bench(bench_dataset
  SOURCES dataset/LoadBench.cpp
  DEPENDS platform_dataset)
