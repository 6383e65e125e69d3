velqor_add_fuzzer(fuzz_date_input SOURCES calendar/FuzzDateInput.cpp DEPENDS calendar)
velqor_add_fuzzer(fuzz_hour_str SOURCES calendar/FuzzHourStr.cpp DEPENDS calendar)
velqor_add_fuzzer(fuzz_encode_roundtrip SOURCES calendar/FuzzEncodeRoundtrip.cpp DEPENDS common)
