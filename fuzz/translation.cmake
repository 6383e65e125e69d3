velqor_add_fuzzer(fuzz_translate
  SOURCES translation/FuzzTranslate.cpp DEPENDS common log calendar)
velqor_add_fuzzer(fuzz_read_language_file
  SOURCES translation/FuzzReadLanguageFile.cpp DEPENDS common log calendar)
